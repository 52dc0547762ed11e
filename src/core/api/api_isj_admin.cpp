/*
 * Turns each administrator operation into one request through the inherited `_bibGet` or
 * `_bibPost`, then hands back the part of the reply the caller needs. Reads carry their arguments
 * in a query and writes carry them in a JSON body. Lists are taken out by their key, and ids or
 * counts that come back from writes pass through `intIsjAdmin`. The methods keep nothing between
 * calls, so this code imposes no order on them.
 */
#include "core/api/api_isj_admin.h"

#include "foundation/json_util.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// An id or a count the server may send as a number or as text; 0 when it is neither.
int intIsjAdmin(const QJsonValue &v)
{
    bool ok = false;
    // Going through text lets one conversion serve both forms: 12 and "12" give 12, while "abc" or
    // a missing value fails and gives 0. A caller cannot tell that 0 from a 0 the server sent.
    const int n = json::textForm(v).toInt(&ok);
    return ok ? n : 0;
}

// A missing key or a non-array gives an empty list. An item that is not an object becomes an empty
// map and keeps its place, so positions match the server's array.
QList<QJsonObject> mapuriIsjAdmin(const QJsonObject &data, const QString &cheie)
{
    QList<QJsonObject> rezultat;
    for (const QJsonValue &v : data.value(cheie).toArray())
        rezultat.append(v.toObject());
    return rezultat;
}

} // namespace

QCoro::Task<QList<QJsonObject>> ApiIsjAdmin::isjAdminUtilizatori()
{
    co_return mapuriIsjAdmin(co_await _bibGet(u"isj_admin_utilizatori"_s), u"utilizatori"_s);
}

QCoro::Task<int> ApiIsjAdmin::isjAdminSalveaza(QJsonObject cont)
{
    const QJsonObject data = co_await _bibPost(u"isj_admin_salveaza"_s, std::move(cont));
    co_return intIsjAdmin(data.value(u"id_users2"_s));
}

QCoro::Task<QJsonArray> ApiIsjAdmin::isjAdminAjpisLuni()
{
    co_return (co_await _bibGet(u"isj_admin_ajpis_luni"_s)).value(u"luni"_s).toArray();
}

QCoro::Task<QJsonArray> ApiIsjAdmin::isjAdminAjpisUnitati(int idAnull, int luna)
{
    net::Query q{{u"id_anull"_s, idAnull}, {u"luna"_s, luna}};
    co_return (co_await _bibGet(u"isj_admin_ajpis_unitati"_s, std::move(q))).value(u"unitati"_s).toArray();
}

QCoro::Task<QJsonArray> ApiIsjAdmin::isjAdminAjpisElevi(int idAnull, int luna, int idUnitSc, QString cod, bool anexa2)
{
    // The unit and the code are sent even at their defaults, as -1 and an empty text; only
    // "anexa2" is left out when not asked for.
    net::Query q{{u"id_anull"_s, idAnull}, {u"luna"_s, luna}, {u"id_unit_sc"_s, idUnitSc}, {u"cod"_s, std::move(cod)}};
    if (anexa2)
        q.set({u"anexa2"_s, 1});
    co_return (co_await _bibGet(u"isj_admin_ajpis_elevi"_s, std::move(q))).value(u"elevi"_s).toArray();
}

QCoro::Task<int> ApiIsjAdmin::isjAdminAjpisBlocheaza(int idAnull, int luna, bool blocat, std::optional<int> idUnitSc)
{
    QJsonObject corp{{u"id_anull"_s, idAnull}, {u"luna"_s, luna}, {u"blocat"_s, blocat}};
    // The test is whether a unit was given, not its value, so an id of 0 would still be sent.
    // Without the key the lock covers the whole month.
    if (idUnitSc)
        corp.insert(u"id_unit_sc"_s, *idUnitSc);
    const QJsonObject data = co_await _bibPost(u"isj_admin_ajpis_blocheaza"_s, std::move(corp));
    co_return intIsjAdmin(data.value(u"schimbate"_s));
}

QCoro::Task<QJsonObject> ApiIsjAdmin::isjAdminAlocLista()
{
    co_return co_await _bibGet(u"isj_admin_aloc_lista"_s);
}

QCoro::Task<QJsonObject> ApiIsjAdmin::isjAdminAlocSalveaza(QJsonObject intrare)
{
    co_return co_await _bibPost(u"isj_admin_aloc_salveaza"_s, std::move(intrare));
}

QCoro::Task<QJsonObject> ApiIsjAdmin::isjAdminAlocSterge(int id)
{
    QJsonObject corp{{u"id"_s, id}};
    co_return co_await _bibPost(u"isj_admin_aloc_sterge"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiIsjAdmin::acteComenziLista()
{
    co_return co_await _bibGet(u"actecom_lista"_s);
}

QCoro::Task<int> ApiIsjAdmin::acteComenziSalveaza(int id, int promotia, int tip, int numarul)
{
    QJsonObject corp{{u"id"_s, id}, {u"promotia"_s, promotia}, {u"tip"_s, tip}, {u"numarul"_s, numarul}};
    const QJsonObject data = co_await _bibPost(u"actecom_salveaza"_s, std::move(corp));
    co_return intIsjAdmin(data.value(u"id"_s));
}

QCoro::Task<QJsonObject> ApiIsjAdmin::acteComenziSterge(int id)
{
    QJsonObject corp{{u"id"_s, id}};
    co_return co_await _bibPost(u"actecom_sterge"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiIsjAdmin::acteComenziBlocat(int id, bool blocat)
{
    QJsonObject corp{{u"id"_s, id}, {u"blocat"_s, blocat}};
    co_return co_await _bibPost(u"actecom_blocat"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiIsjAdmin::isjAdminActeComenzi()
{
    co_return co_await _bibGet(u"isj_admin_actecom_lista"_s);
}

QCoro::Task<int> ApiIsjAdmin::isjAdminActeComenziBlocheaza(QList<int> ids, bool blocatIsj)
{
    // An empty `ids` still sends a request, with "ids" as an empty array.
    QJsonArray lista;
    for (int id : ids)
        lista.append(id);
    QJsonObject corp{{u"ids"_s, lista}, {u"blocat_isj"_s, blocatIsj}};
    const QJsonObject data = co_await _bibPost(u"isj_admin_actecom_blocheaza"_s, std::move(corp));
    co_return intIsjAdmin(data.value(u"schimbate"_s));
}
