#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QTableView;
class QVBoxLayout;
class VeridanAppBar;

// The unit's orders of study documents: add, edit and delete those in work, tick "Blocat"
// to send one to the inspectorate, print the list and write it to a workbook.
class ActeComenziScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActeComenziScreen)
public:
    explicit ActeComenziScreen(QWidget *parent = nullptr);
    ~ActeComenziScreen() override;

    struct Stare
    {
        bool incarcare = true;
        QString eroare;
        QList<QJsonObject> comenzi;
        QList<QJsonObject> promotii;
        QList<QJsonObject> tipuri;
        QSet<int> ocupate;
        QString mesaj;
        bool mesajSucces = true;
    };
    const Stare &stare() const { return m_stare; }
    // The orders' table, while orders are shown.
    QTableView *tabel() const { return m_tabel; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _formular(std::optional<QJsonObject> comanda);
    QCoro::Task<> _sterge(QJsonObject comanda);
    QCoro::Task<> _blocheaza(QJsonObject comanda, bool valoare);
    void _arata(const QString &text, bool succes = true);
    void _tipareste();
    void _excel();

private:
    void _redeseneaza();
    QWidget *_tabel(QWidget *parent);

    Stare m_stare;
    VeridanAppBar *m_bara = nullptr;
    QVBoxLayout *m_zona = nullptr;
    QPointer<QWidget> m_continut;
    QPointer<QTableView> m_tabel;
    struct TabelPastrat
    {
        int rand = -1;
        int coloana = 0;
        int derulare = 0;
        bool focus = false;
        bool inAsteptare = false;
    };
    TabelPastrat m_tabelPastrat;
};
