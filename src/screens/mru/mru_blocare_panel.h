/*
 * Declares a units panel that keeps its view state in one Stare object and shares it with its base
 * class. The public coroutines take a flag name and a value, for one unit or for many; a private
 * one takes the list of ids and answers with a bool. Both the base and this class work on the same
 * state, so a change made through either is seen by the other.
 */
#pragma once

#include "core/mru/unitati_mru.h"
#include "screens/mru/panou_unitati.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SemnatariCard;
namespace kit {
class TabelBife;
}

// Locking and verification of the units' allocations for a year: one tick at a time, or
// one flag on every unit the list shows after a question. The signatories' card sits above.
class MruBlocarePanel final : public mru_ui::PanouUnitati
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruBlocarePanel)
public:
    // Extends the base's state instead of standing beside it, so one object carries the filter,
    // the search for work in progress and whatever the base needs.
    struct Stare : mru_ui::StareUnitati
    {
        unitati_mru::Filtru filtru = unitati_mru::Filtru::toate;
        QSet<QString> inLucru;
        bool toateInLucru = false;
    };

    MruBlocarePanel(int idAn, bool doarCitire, QWidget *parent = nullptr);
    ~MruBlocarePanel() override;

    const Stare &stare() const { return m_stare; }
    QList<QJsonObject> vizibile() const;
    SemnatariCard *semnatari() const { return m_semnatari; }
    kit::TabelBife *tabel() const { return m_tabel; }

    // The arguments are taken by value because a coroutine can outlive the caller's expression:
    // copies live in its frame, while references could dangle after the first suspension.
    QCoro::Task<> seteazaUna(QJsonObject unitate, QString camp, bool valoare);
    QCoro::Task<> seteazaToate(QString camp, bool valoare);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    // Returns a reference to the base part of m_stare, so what the base writes lands in the
    // panel's own state and not in a copy.
    mru_ui::StareUnitati &_stareUnitati() override { return m_stare; }
    void _redeseneaza() override;
    // Sets one flag on the units at the server.
    QCoro::Task<bool> _trimite(QString camp, bool valoare, QList<int> ids);
    void _lista();
    void _randuri(const QList<QJsonObject> &lista);
    void _construiesteBanda();
    void _banda(qsizetype afisate);
    void _inaltimeSemnatari();

    bool m_doarCitire;
    Stare m_stare;

    QScrollArea *m_cutieSemnatari = nullptr;
    SemnatariCard *m_semnatari = nullptr;
    QLineEdit *m_cauta = nullptr;
    QComboBox *m_filtru = nullptr;
    QCheckBox *m_inactive = nullptr;
    QLabel *m_numaratori = nullptr;
    QVBoxLayout *m_bandaLoc = nullptr;
    QLabel *m_peToate = nullptr;
    QList<QPushButton *> m_butoaneToate;
    QWidget *m_inelToate = nullptr;
    kit::TabelBife *m_tabel = nullptr;
    QLabel *m_faraUnitati = nullptr;
    QList<QJsonObject> m_randuriAratate;
};
