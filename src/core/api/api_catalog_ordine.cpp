/*
 * Reads and writes the catalogue headers and columns of a school year, one server action per
 * operation. Reads put their arguments in a query and go through `_bibGet`; most writes send a
 * small JSON body through `_bibPost`, and whatever those return is handed on unchanged. Where the
 * order of the keys matters, the body is written through `JsonOrdonat` after one of the lists
 * below, because a `QJsonObject` keeps its keys sorted and cannot carry an order of its own.
 */
#include "core/api/api_catalog_ordine.h"

#include "foundation/json_ordonat.h"

using namespace Qt::StringLiterals;

namespace {

// The header's and the column's bodies go with their keys in the order the server's forms
// list them; a key outside that order follows, sorted.
const QStringList kOrdineAntet{u"id"_s, u"nivel_studiu"_s, u"id_filiera"_s, u"id_profil"_s,
                               u"id_specializare_calificare"_s, u"id_domeniu"_s, u"denumire_minister"_s,
                               u"unitatea_de_invatamant"_s, u"localitatea"_s, u"judet"_s, u"localitatea_si_judetul"_s,
                               u"denumire_clasa"_s, u"nivel_inv"_s, u"anul_scolar"_s, u"director"_s, u"diriginte"_s,
                               u"secretar"_s, u"siiir_unitate"_s};
// A save that names its columns differently still sends them: this list decides only the place of
// a key, not whether it travels.
const QStringList kOrdineColoana{u"id_catalog_ordine_discipline_predate"_s, u"ordine"_s, u"cadru_disciplina"_s,
                                 u"numele_prenumele"_s, u"disci_standard"_s, u"cds_optional"_s};

// The uniformised fields, in the order of the dialog's rows.
const QStringList kOrdineUniform{u"denumire_minister"_s, u"unitatea_de_invatamant"_s, u"localitatea"_s, u"judet"_s,
                                 u"localitatea_si_judetul"_s, u"anul_scolar"_s, u"director"_s, u"secretar"_s,
                                 u"siiir_unitate"_s};

} // namespace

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

// The ordered counterpart of `_bibPost`, for writes whose result is not used. `ordine` comes by
// reference, unlike the other parameters; it is read before the first suspension, and both callers
// pass lists that live as long as the program.
QCoro::Task<void> ApiCatalogOrdine::_bibPostInOrdine(QString action, QJsonObject body, const QStringList &ordine)
{
    // Begun as a GET for the action's address, then turned into a POST by hand, since the body is
    // already written text and not a `QJsonObject`.
    net::HttpRequest request = _getCerere(std::move(action));
    request.method = net::HttpRequest::Method::Post;
    request.rawBody = JsonOrdonat::inOrdinea(body, ordine).scrie();
    request.rawContentType = "application/json";
    // Every status is let through, so that the reply's body reaches `_bibParse` whatever the HTTP
    // code.
    request.statusRule = net::status::any();
    // The parsed value is dropped but the call has to stay: with every status accepted, nothing
    // else here looks at the reply.
    static_cast<void>(_bibParse(co_await _trimite(std::move(request))));
}

QCoro::Task<void> ApiCatalogOrdine::catOrdineSaveHeader(QJsonObject header)
{
    co_await _bibPostInOrdine(u"catord_save_header"_s, std::move(header), kOrdineAntet);
}

QCoro::Task<void> ApiCatalogOrdine::catOrdineSaveProfesor(QJsonObject coloana)
{
    co_await _bibPostInOrdine(u"catord_save_profesor"_s, std::move(coloana), kOrdineColoana);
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

// `nivelStudiu` is a `QJsonValue` and not an int so that null can be sent as a value. An undefined
// value is different: `QJsonObject` drops its key, and "nivel_studiu" would not travel at all.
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

// The year-wide form of `catOrdineSetBlocare`: the body names the year instead of one catalogue.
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

// Sends one set of header values for the whole year. The body has two levels, so it is built here
// and not in `_bibPostInOrdine`, which orders a single flat object.
QCoro::Task<QJsonObject> ApiCatalogOrdine::catOrdineAntetUniformizeaza(int idAnScolar, QJsonObject valori)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"id_an_scolar"_s, idAnScolar);
    // Only the inner object needs the list; the outer keys keep the order of these two calls, the
    // year first.
    body.set(u"valori"_s, JsonOrdonat::inOrdinea(valori, kOrdineUniform));
    net::HttpRequest request = _getCerere(u"catord_antet_uniform"_s);
    request.method = net::HttpRequest::Method::Post;
    request.rawBody = body.scrie();
    request.rawContentType = "application/json";
    request.statusRule = net::status::any();
    co_return _bibParse(co_await _trimite(std::move(request)));
}
