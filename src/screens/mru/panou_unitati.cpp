/*
 * Loads one year's units for a derived panel and picks the face its stack shows. The first show
 * and the callback given to `stivaPanou` both run `incarca`, which marks the state busy, redraws,
 * awaits the server and redraws with the outcome. The state belongs to the derived class, behind
 * `_stareUnitati()`.
 */
#include "screens/mru/panou_unitati.h"

#include "core/api_service.h"
#include "core/mru/unitati_mru.h"
#include "screens/mru/mru_ui.h"
#include "widgets/ruleaza_fundal.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

#include <utility>

namespace mru_ui {

PanouUnitati::PanouUnitati(int idAn, QWidget *parent) : QWidget(parent), m_idAn(idAn)
{
    const StivaPanou stiva = stivaPanou(this, [this] { kit::ruleazaFundal(incarca()); });
    m_stiva = stiva.stiva;
    m_textEroare = stiva.textEroare;
}

PanouUnitati::~PanouUnitati() = default;

void PanouUnitati::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pornit)
        return;
    m_pornit = true;
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(incarca()); });
}

QCoro::Task<> PanouUnitati::incarca()
{
    QPointer<PanouUnitati> eu(this);
    // With reads 1 and 2 both out, answer 1 finds `m_cerere` at 2 and returns, leaving `incarcare`
    // set for read 2 to clear.
    const int cerere = ++m_cerere;
    _stareUnitati().incarcare = true;
    _stareUnitati().eroare.reset();
    _redeseneaza();
    QList<QJsonObject> unitati;
    auto citire = ApiService::instance().mruUnitati(m_idAn);
    const std::optional<QString> eroare = co_await esecCerere(std::move(citire), &unitati);
    if (!eu || cerere != m_cerere)
        co_return;
    StareUnitati &stare = _stareUnitati();
    stare.incarcare = false;
    if (eroare) {
        stare.eroare = eroare;
    } else {
        stare.unitati = unitati;
        m_chei = unitati_mru::cheiCautare(stare.unitati);
    }
    _redeseneaza();
    if (!eroare)
        _unitatiPrimite();
}

bool PanouUnitati::_aratFata()
{
    const StareUnitati &stare = _stareUnitati();
    // Loading counts only while there are no units, so a reload keeps the units already read on
    // screen.
    return aratFata(m_stiva, m_textEroare, stare.incarcare && stare.unitati.isEmpty(), stare.eroare);
}

} // namespace mru_ui
