#pragma once

#include "screens/mru/panou_unitati.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class IncadrareIntroducereScreen;
namespace kit {
class ListaCarduri;
}

// The units' allocations: the county's units on the left, the chosen unit's printouts and
// its allocation (read-only, on the unit's behalf) on the right. While it stands, the
// staff-allocation calls go out for the chosen unit; it gives them back to the account's
// own unit when it goes or shows no unit.
class MruIncadrariPanel final : public mru_ui::PanouUnitati
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruIncadrariPanel)
public:
    struct Stare : mru_ui::StareUnitati
    {
        std::optional<int> ales;
        std::optional<QString> print;
    };

    MruIncadrariPanel(int idAn, std::optional<int> idUnitate, bool doarCitire, QWidget *parent = nullptr);
    ~MruIncadrariPanel() override;

    const Stare &stare() const { return m_stare; }
    // The chosen unit's row: none without a choice, empty when it is not among the loaded.
    std::optional<QJsonObject> unitate() const;
    QList<QJsonObject> vizibile() const;
    kit::ListaCarduri *lista() const { return m_lista; }
    IncadrareIntroducereScreen *ecranIncadrare() const;

    void alege(int idUnitate);
    QCoro::Task<> print(QString tip, QString eticheta);

private:
    mru_ui::StareUnitati &_stareUnitati() override { return m_stare; }
    void _redeseneaza() override;
    void _unitatiPrimite() override;
    void _lista();
    void _detaliu();
    void _inlaturaEcranul();
    QWidget *_antet(const QJsonObject &u, QWidget *parent);

    std::optional<int> m_preselectat;
    bool m_doarCitire;
    Stare m_stare;

    QLineEdit *m_cauta = nullptr;
    QCheckBox *m_inactive = nullptr;
    QLabel *m_numar = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QVBoxLayout *m_antetLoc = nullptr;
    QVBoxLayout *m_dreapta = nullptr;
    QLabel *m_faraUnitate = nullptr;
    QPointer<IncadrareIntroducereScreen> m_ecran;
    QString m_cheieEcran;

public:
    // The unit register for a new unit (a click outside does not close it) or the chosen one;
    // the list reloads when it reports a change, and a new unit is chosen once listed.
    void unitateNoua();
    void editeaza();
    QCoro::Task<> dupaUnitateNoua(int idUnitate);
};
