#include "core/api/api_catalog_ordine.h"

using namespace Qt::StringLiterals;

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineLista(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"catord_lista"_s, std::move(query));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineSimultanLista(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"catord_simultan_lista"_s, std::move(query));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineLookups()
{
    co_return co_await _bibGet(u"catord_lookups"_s);
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineGet(int id)
{
    net::Query query{{u"id"_s, id}};
    co_return co_await _bibGet(u"catord_get"_s, std::move(query));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdinePropuneColoane(int id)
{
    net::Query query{{u"id"_s, id}};
    co_return co_await _bibGet(u"catord_propune_coloane"_s, std::move(query));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineAntetValori(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"catord_antet_valori"_s, std::move(query));
}

QCoro::Task<void> ApiCatalogOrdine::catOrdineSaveHeader(QJsonObject header)
{
    co_await _bibPost(u"catord_save_header"_s, std::move(header));
}

QCoro::Task<void> ApiCatalogOrdine::catOrdineSaveProfesor(QJsonObject coloana)
{
    co_await _bibPost(u"catord_save_profesor"_s, std::move(coloana));
}

QCoro::Task<void> ApiCatalogOrdine::catOrdineDelProfesor(int idColoana)
{
    QJsonObject body{{u"id"_s, idColoana}};
    co_await _bibPost(u"catord_del_profesor"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineSetBlocare(int id, bool blocat)
{
    QJsonObject body{{u"id"_s, id}, {u"blocat"_s, blocat ? 1 : 0}};
    co_return co_await _bibPost(u"catord_set_blocare"_s, std::move(body));
}

QCoro::Task<void> ApiCatalogOrdine::catOrdineSetNivel(int id, QJsonValue nivelStudiu)
{
    QJsonObject body{{u"id"_s, id}, {u"nivel_studiu"_s, nivelStudiu}};
    co_await _bibPost(u"catord_set_nivel"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineCreaza(int idAnScolar, int codClasaSiiir)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}, {u"cod_clasa_siiir"_s, codClasaSiiir}};
    co_return co_await _bibPost(u"catord_creaza"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineBlocareToate(int idAnScolar, bool blocat)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}, {u"blocat"_s, blocat ? 1 : 0}};
    co_return co_await _bibPost(u"catord_blocare_toate"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineAuto(int idAnScolar)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibPost(u"catord_auto"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineAntetUniformizeaza(int idAnScolar, QJsonObject valori)
{
    QJsonObject body{{u"id_an_scolar"_s, idAnScolar}, {u"valori"_s, valori}};
    co_return co_await _bibPost(u"catord_antet_uniform"_s, std::move(body));
}
