#include "core/api/api_catalog_ordine.h"

using namespace Qt::StringLiterals;

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineSimultanLista(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"catord_simultan_lista"_s, std::move(query));
}
