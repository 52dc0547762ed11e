/*
 * Finds the class the form tutor leads and embeds that class's report in the tab. The constructor
 * and alegeClasa start a load through reincarca; _load awaits the tutor check, then the class list
 * that completes the data. Only a load that is still current reaches m_clasa and _deseneaza, whose
 * class selector leads back to alegeClasa.
 */
#include "screens/diriginte/statistici_tab.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "screens/diriginte/carnet_raport_screen.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

StatisticiTab::StatisticiTab(QWidget *parent) : TabDiriginte(parent)
{
    setObjectName(u"statisticiTab"_s);
    // An orange information icon of 56 points, 24 from the edges.
    pictogramaEroare(u"info"_s, diriginte_ui::kPortocaliu, 56, 24);
    reincarca();
}

// Looked up in the page on each call and not stored, because _deseneaza builds a new report each
// time; nullptr when the page holds none.
CarnetRaportScreen *StatisticiTab::raport() const
{
    return paginaContinut()->findChild<CarnetRaportScreen *>();
}

void StatisticiTab::alegeClasa(int id)
{
    m_idClasaAleasa = id;
    reincarca();
}

QCoro::Task<> StatisticiTab::_load()
{
    const quint64 cerere = incepeIncarcarea();
    // After an await the pointer is tested before the number, since esteCurenta is a member and
    // the tab may be gone by then.
    QPointer<StatisticiTab> self(this);
    std::optional<statistici_diriginte::ClasaRaport> clasa;
    try {
        const QJsonObject raspuns = co_await cadreApiProvider()->checkDiriginte();
        if (!self || !esteCurenta(cerere))
            co_return;
        clasa = statistici_diriginte::dinVerificare(raspuns, m_idClasaAleasa);
    } catch (const std::exception &e) {
        if (self && esteCurenta(cerere))
            arataEroare(u"Eroare: "_s + mesajEroare(e));
        co_return;
    }
    if (!clasa) {
        arataEroare(u"Nu sunteți diriginte — statisticile sunt disponibile doar dirigintelui clasei."_s);
        co_return;
    }
    // The class dinVerificare settled on is kept, so the next reload asks for that one again.
    m_idClasaAleasa = clasa->idClasaAleasa;
    try {
        const QList<ClassRoom> clase = co_await cadreApiProvider()->getClasses();
        if (!self || !esteCurenta(cerere))
            co_return;
        statistici_diriginte::completeaza(*clasa, clase);
    } catch (...) {
        // Without the teacher's classes the report takes the signed-in user's county.
    }
    if (!self || !esteCurenta(cerere))
        co_return;
    // Set before _deseneaza, which dereferences m_clasa without a test.
    m_clasa = std::move(clasa);
    _deseneaza();
    Q_EMIT incarcat();
}

void StatisticiTab::_deseneaza()
{
    arataContinut();
    const statistici_diriginte::ClasaRaport &c = *m_clasa;
    if (QWidget *selector = diriginte_ui::selectorClasa(c.clase, c.idClasaAleasa, [this](int id) { alegeClasa(id); },
                                                        paginaContinut()))
        continut()->addWidget(selector);
    CarnetRaportParams params;
    params.embedded = true;
    params.idUnitate = c.idUnitate;
    params.idAnScolar = c.idAnScolar;
    params.idJudet = c.idJudet;
    params.idClasaSiiir = c.siiirClasa.value_or(QString());
    params.denumireClasa = c.numeClasa;
    // A new report for every load: another class never sees the previous one's state.
    auto *raport = new CarnetRaportScreen(params, paginaContinut());
    raport->setObjectName(u"stat_"_s + params.idClasaSiiir);
    continut()->addWidget(raport, 1);
}
