#pragma once

#include "core/mru/unitati_mru.h"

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
class QStackedWidget;
class QVBoxLayout;
class SemnatariCard;
namespace kit {
class TabelBife;
}

// Locking and verification of the units' allocations for a year: one tick at a time, or
// one flag on every unit the list shows after a question. The signatories' card sits above.
class MruBlocarePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruBlocarePanel)
public:
    struct Stare
    {
        QList<QJsonObject> unitati;
        bool incarcare = true;
        std::optional<QString> eroare;
        QString cautare;
        bool inactive = false;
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

    QCoro::Task<> incarca();
    QCoro::Task<> seteazaUna(QJsonObject unitate, QString camp, bool valoare);
    QCoro::Task<> seteazaToate(QString camp, bool valoare);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void _redeseneaza();
    void _lista();
    void _randuri(const QList<QJsonObject> &lista);
    void _construiesteBanda();
    void _banda(qsizetype afisate);
    void _inaltimeSemnatari();

    int m_idAn;
    bool m_doarCitire;
    Stare m_stare;
    QStringList m_chei;   // the units' folded search texts, made with each read
    bool m_pornit = false;
    int m_cerere = 0;

    QStackedWidget *m_stiva = nullptr;
    QLabel *m_textEroare = nullptr;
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
