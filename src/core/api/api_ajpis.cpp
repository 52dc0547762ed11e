/*
 * Sends each AJPIS request under its action name and returns the data object from `_bibGet` or
 * `_bibPost`; only the months are unpacked here.
 */
#include "core/api/api_ajpis.h"

using namespace Qt::StringLiterals;

QCoro::Task<QJsonObject> ApiAjpis::ajpisAni()
{
    co_return co_await _bibGet(u"ajpis_ani"_s);
}

QCoro::Task<QJsonArray> ApiAjpis::ajpisLuni(int idAnull)
{
    net::Query query{{u"id_anull"_s, idAnull}};
    const QJsonObject data = co_await _bibGet(u"ajpis_luni"_s, std::move(query));
    // A "luni" that is not an array also becomes an empty one through `toArray()`.
    co_return data.value(u"luni"_s).toArray();
}

QCoro::Task<QJsonObject> ApiAjpis::ajpisElevi(int idAnull, int luna)
{
    net::Query query{{u"id_anull"_s, idAnull}, {u"luna"_s, luna}};
    co_return co_await _bibGet(u"ajpis_elevi"_s, std::move(query));
}

QCoro::Task<QJsonObject> ApiAjpis::ajpisDinCatalog(int idAnull, int luna)
{
    net::Query query{{u"id_anull"_s, idAnull}, {u"luna"_s, luna}};
    co_return co_await _bibGet(u"ajpis_din_catalog"_s, std::move(query));
}

QCoro::Task<QJsonObject> ApiAjpis::ajpisSalveaza(QJsonArray randuri)
{
    // Wrapped under "randuri" because the body must be an object, not an array.
    QJsonObject body{{u"randuri"_s, randuri}};
    co_return co_await _bibPost(u"ajpis_salveaza"_s, std::move(body));
}
