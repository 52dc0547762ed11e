#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
namespace kit {
class ListaCarduri;
}

// What the funds and locations screens share: a list loaded from the server, a form that
// stays open until the server accepts, a delete after "Șterge". Each screen names its texts
// and its records' keys.
class BiblioEvidentaScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioEvidentaScreen)
public:
    QCoro::Task<> _load();
    QCoro::Task<> _edit(std::optional<QJsonObject> record);
    QCoro::Task<> _del(QJsonObject record);

    const QList<QJsonObject> &lista() const { return m_lista; }
    bool incarca() const { return m_incarca; }

protected:
    struct Texte
    {
        QString nume;          // object name
        QString titlu;
        QString buton;
        QString gol;
        QString icon;
        QString titluNou;
        QString titluEditat;
        QString titluSterge;
        QString cheieId;
    };
    struct Camp
    {
        QString cheie;
        QString eticheta;
    };
    BiblioEvidentaScreen(Texte texte, QList<Camp> campuri, QWidget *parent);

    virtual QString titluRand(const QJsonObject &record) const = 0;
    virtual QString subtitluRand(const QJsonObject &record) const = 0;
    // Throws to refuse; the form shows the message and stays open.
    virtual QCoro::Task<> salveaza(std::optional<QJsonObject> existent, QJsonObject campuri) = 0;
    virtual QCoro::Task<QList<QJsonObject>> incarcaLista() = 0;
    virtual QCoro::Task<> sterge(int id) = 0;

    ApiBiblioteca &m_api;

private:
    void _arata();

    Texte m_texte;
    QList<Camp> m_campuri;
    QList<QJsonObject> m_lista;
    bool m_incarca = false;
    kit::ListaCarduri *m_randuri = nullptr;
};

// The library's funds: named stocks of copies, each with an optional person in charge.
class BiblioGestiuniScreen final : public BiblioEvidentaScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioGestiuniScreen)
public:
    explicit BiblioGestiuniScreen(QWidget *parent = nullptr);

protected:
    QString titluRand(const QJsonObject &record) const override;
    QString subtitluRand(const QJsonObject &record) const override;
    QCoro::Task<> salveaza(std::optional<QJsonObject> existent, QJsonObject campuri) override;
    QCoro::Task<QList<QJsonObject>> incarcaLista() override;
    QCoro::Task<> sterge(int id) override;
};

// The places where copies stand: room, bookcase, shelf, side and remarks.
class BiblioLocatiiScreen final : public BiblioEvidentaScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioLocatiiScreen)
public:
    explicit BiblioLocatiiScreen(QWidget *parent = nullptr);

    static QString _eticheta(const QJsonObject &locatie);

protected:
    QString titluRand(const QJsonObject &record) const override;
    QString subtitluRand(const QJsonObject &record) const override;
    QCoro::Task<> salveaza(std::optional<QJsonObject> existent, QJsonObject campuri) override;
    QCoro::Task<QList<QJsonObject>> incarcaLista() override;
    QCoro::Task<> sterge(int id) override;
};
