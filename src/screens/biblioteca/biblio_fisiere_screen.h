#pragma once

#include <QByteArray>
#include <QFrame>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;
namespace platform {
class BackgroundWorker;
class FileDialogs;
}

// One digital file: its line and, expanded, its access codes (loaded at the first
// expansion; a failed load shows its error here and the next expansion tries again).
class _FisierTile final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_FisierTile)
public:
    _FisierTile(ApiBiblioteca &api, QJsonObject fisier, std::function<void()> sterge, QWidget *parent);

    int _idFisier() const;
    void seteazaExtins(bool extins);
    bool extins() const { return m_extins; }
    QCoro::Task<> _loadCoduri();
    QCoro::Task<> _emiteCod();
    QCoro::Task<> revoca(QJsonObject cod);

    const std::optional<QList<QJsonObject>> &coduri() const { return m_coduri; }
    bool incarca() const { return m_incarca; }
    QString eroare() const { return m_eroare; }

private:
    void _arataCoduri();

    ApiBiblioteca &m_api;
    QJsonObject m_fisier;
    std::optional<QList<QJsonObject>> m_coduri;
    bool m_incarca = false;
    bool m_extins = false;
    QString m_eroare;
    QWidget *m_detalii = nullptr;
    QVBoxLayout *m_listaCoduri = nullptr;
};

// The digital files of one title: upload, delete, and each file's access codes.
class BiblioFisiereScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioFisiereScreen)
public:
    BiblioFisiereScreen(int idTitlu, QString titlu, QWidget *parent = nullptr);
    ~BiblioFisiereScreen() override;

    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QCoro::Task<> _reload();
    // Picks a file, reads it in the background and uploads it.
    void _incarca();
    QCoro::Task<> _sterge(QJsonObject fisier);

    const QList<QJsonObject> &fisiere() const { return m_fisiere; }
    bool incarca() const { return m_incarca; }
    bool urca() const { return m_urca; }
    QList<_FisierTile *> tiles() const;

private:
    void _arata();
    void _arataButon();
    QCoro::Task<> _trimite(QString nume, QByteArray bytes);

    ApiBiblioteca &m_api;
    int m_idTitlu;
    QList<QJsonObject> m_fisiere;
    bool m_incarca = true;
    bool m_urca = false;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
    platform::BackgroundWorker *m_cititor = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QPushButton *m_butonIncarca = nullptr;
    QProgressBar *m_progresIncarcare = nullptr;
};
