/*
 * Hosts the pupils' situation view and gives it two sources, one coroutine for the observations
 * and one for the report's header. The header comes from a separate request: incarcaAntet fetches
 * the catalogue list and antetDin takes the header's fields out of it.
 */
#include "screens/diriginte/situatie_elevi_tab.h"

#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "screens/diriginte/situatie_elevi_view.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SituatieEleviTab::SituatieEleviTab(QWidget *parent)
    : QWidget(parent)
    , m_view(new SituatieEleviView([]() { return cadreApiProvider()->getDiriginteObservatii(); },
                                   &SituatieEleviTab::incarcaAntet, u"Diriginte"_s, this))
{
    setObjectName(u"situatieEleviTab"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

SituatieAntet SituatieEleviTab::antetDin(const QJsonObject &lista)
{
    const QJsonValue info = lista.value(u"diriginte_info"_s);
    // A missing key gives an undefined value, which is not an object either, so both cases end in
    // the empty header.
    if (!info.isObject())
        return situatie_raport::kAntetGol;
    const QJsonObject o = info.toObject();
    return {json::text(o, u"unitate"), json::text(o, u"nume"), json::text(o, u"an_scolar"),
            json::text(o, u"denumire_clasa")};
}

QCoro::Task<SituatieAntet> SituatieEleviTab::incarcaAntet(QJsonObject)
{
    // The tutor's own header names the unit, the tutor and the year; the data is not needed.
    const QJsonObject lista = co_await cadreApiProvider()->getCatalogOrdineLista();
    co_return antetDin(lista);
}
