/*
 * Gives the library screens one coroutine for each server action on titles, copies, clients,
 * loans, sets, reservations, stores, places, files and access codes. Reads go through `_bibGet`
 * with a query and changes through `_bibPost` with a JSON body; the data that comes back is then
 * narrowed to a list, an id or an object, or dropped. Optional filters are left out of the request
 * instead of being sent empty. The file upload alone builds its own multipart request and judges
 * the reply itself. Nothing is kept between calls.
 */
#include "core/api/api_biblioteca.h"

#include "foundation/api_errors.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace {

// A list of the reply's data; an element that is not a map is left out.
QList<QJsonObject> listaBiblio(const QJsonObject &date, const QString &cheie)
{
    return json::looseObjects(date.value(cheie));
}

// A number of the reply's data truncated to an integer (numeric text too).
int idBiblio(const QJsonObject &date, const QString &cheie, int implicit = 0)
{
    return biblioteca::numar(date, cheie, implicit);
}

// Gives a query with one key, or with none when the value is empty. Merging the result therefore
// adds a filter only if the user has set one, and the callers need no test of their own.
net::Query interogareText(const QString &cheie, const QString &valoare)
{
    net::Query q;
    if (!valoare.isEmpty())
        q.set({cheie, valoare});
    return q;
}

// Body of the actions that need nothing but a record's id; the key differs from one action to the
// next.
QJsonObject corpId(const QString &cheie, int id)
{
    QJsonObject corp;
    corp.insert(cheie, id);
    return corp;
}

} // namespace

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioTitluri(QString q, QString tip)
{
    // With q "Ion" and an empty tip only q=Ion is sent; with both empty the request carries no
    // filter at all.
    net::Query query = interogareText(u"q"_s, q);
    query.merge(interogareText(u"tip"_s, tip));
    co_return listaBiblio(co_await _bibGet(u"biblio_titluri"_s, std::move(query)), u"titluri"_s);
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioTitluGet(int idTitlu)
{
    net::Query query{{u"id_titlu"_s, idTitlu}};
    co_return co_await _bibGet(u"biblio_titlu_get"_s, std::move(query));
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioTitluSaveCheck(QJsonObject titlu)
{
    // Returns the whole data object, where the saves of copies, clients and sets reduce it to the
    // id, so the caller can read whatever else the server answered.
    co_return co_await _bibPost(u"biblio_titlu_save"_s, std::move(titlu));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioCzu(QString q)
{
    net::Query query = interogareText(u"q"_s, q);
    co_return listaBiblio(co_await _bibGet(u"biblio_czu"_s, std::move(query)), u"czu"_s);
}

QCoro::Task<int> ApiBiblioteca::biblioNextInventar()
{
    // Passes 1 as the fallback, where the ids read elsewhere in this file leave it at 0.
    co_return idBiblio(co_await _bibGet(u"biblio_next_inventar"_s), u"inventar"_s, 1);
}

QCoro::Task<int> ApiBiblioteca::biblioExemplarSave(QJsonObject exemplar)
{
    // The copy goes out exactly as the caller built it; nothing is validated or filled in here.
    // The same goes for the other saves that take a ready object.
    co_return idBiblio(co_await _bibPost(u"biblio_exemplar_save"_s, std::move(exemplar)), u"id_exemplar"_s);
}

QCoro::Task<> ApiBiblioteca::biblioExemplarDel(int idExemplar)
{
    QJsonObject corp = corpId(u"id_exemplar"_s, idExemplar);
    // The returned data is dropped, so completing without an exception is the only sign of
    // success. The other tasks without a value work the same way.
    co_await _bibPost(u"biblio_exemplar_del"_s, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioExemplarCauta(QString q)
{
    // Unlike the title and client searches, this one sends "q" even when it is empty.
    net::Query query{{u"q"_s, q}};
    co_return listaBiblio(co_await _bibGet(u"biblio_exemplar_cauta"_s, std::move(query)), u"exemplare"_s);
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioExemplareEtichete(std::optional<int> idTitlu,
                                                                       std::optional<int> dela,
                                                                       std::optional<int> panaLa)
{
    net::Query query;
    // A title id counts only when it is set and above 0, so a 0 from an empty selection means no
    // title filter.
    if (idTitlu && *idTitlu > 0)
        query.set({u"id_titlu"_s, *idTitlu});
    // The two limits travel whenever they are set, 0 included, and neither depends on the other.
    // An idTitlu of 0 with 100 and 120 sends only dela=100 and pana_la=120; their order is not
    // checked here.
    if (dela)
        query.set({u"dela"_s, *dela});
    if (panaLa)
        query.set({u"pana_la"_s, *panaLa});
    co_return listaBiblio(co_await _bibGet(u"biblio_exemplare_etichete"_s, std::move(query)), u"exemplare"_s);
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioClienti(QString q, QString tip)
{
    net::Query query = interogareText(u"q"_s, q);
    query.merge(interogareText(u"tip"_s, tip));
    co_return listaBiblio(co_await _bibGet(u"biblio_clienti"_s, std::move(query)), u"clienti"_s);
}

QCoro::Task<int> ApiBiblioteca::biblioClientSave(QJsonObject client)
{
    co_return idBiblio(co_await _bibPost(u"biblio_client_save"_s, std::move(client)), u"id_client"_s);
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioRosterCauta(QString tip, QString q, int idAnScolar)
{
    // The type and the year are sent every time, even when the type is empty; only the search text
    // is left out when blank.
    net::Query query{{u"tip"_s, tip}};
    query.merge(interogareText(u"q"_s, q));
    query.set({u"id_an_scolar"_s, idAnScolar});
    co_return listaBiblio(co_await _bibGet(u"biblio_roster_cauta"_s, std::move(query)), u"roster"_s);
}

QCoro::Task<> ApiBiblioteca::biblioClientInroleaza(QString tip, QString cnp, int idAnScolar)
{
    QJsonObject corp{{u"tip"_s, tip}, {u"cnp"_s, cnp}, {u"id_an_scolar"_s, idAnScolar}};
    co_await _bibPost(u"biblio_client_inroleaza"_s, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioImprumuturi(QString stare, std::optional<int> idClient, QString q)
{
    net::Query query = interogareText(u"stare"_s, stare);
    // As with the title id of the labels, 0 or a negative id lifts the filter, so the loans of all
    // clients are asked for.
    if (idClient && *idClient > 0)
        query.set({u"id_client"_s, *idClient});
    query.merge(interogareText(u"q"_s, q));
    co_return listaBiblio(co_await _bibGet(u"biblio_imprumuturi"_s, std::move(query)), u"imprumuturi"_s);
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioImprumutNou(int idClient, int inventar)
{
    // The copy is named by its inventory number, not by the `id_exemplar` that
    // `biblioExemplarSave` returns. Both are plain integers, so mixing them up would compile.
    QJsonObject corp{{u"id_client"_s, idClient}, {u"inventar"_s, inventar}};
    co_return co_await _bibPost(u"biblio_imprumut_nou"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioRetur(std::optional<int> idImprumut, std::optional<int> inventar)
{
    // A return can name the loan, the copy's inventory number or both. Nothing here demands one of
    // them: with both unset an empty object is posted, so the caller has to supply at least one.
    QJsonObject corp;
    if (idImprumut)
        corp.insert(u"id_imprumut"_s, *idImprumut);
    if (inventar)
        corp.insert(u"inventar"_s, *inventar);
    co_return co_await _bibPost(u"biblio_retur"_s, std::move(corp));
}

QCoro::Task<> ApiBiblioteca::biblioPrelungire(int idImprumut)
{
    QJsonObject corp = corpId(u"id_imprumut"_s, idImprumut);
    co_await _bibPost(u"biblio_prelungire"_s, std::move(corp));
}

QCoro::Task<> ApiBiblioteca::biblioImprumutSterge(int idImprumut)
{
    QJsonObject corp = corpId(u"id_imprumut"_s, idImprumut);
    co_await _bibPost(u"biblio_imprumut_sterge"_s, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioSeturi()
{
    co_return listaBiblio(co_await _bibGet(u"biblio_seturi"_s), u"seturi"_s);
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioSetGet(int idSet)
{
    net::Query query{{u"id_set"_s, idSet}};
    co_return co_await _bibGet(u"biblio_set_get"_s, std::move(query));
}

QCoro::Task<int> ApiBiblioteca::biblioSetSave(QJsonObject set)
{
    // The id comes from the reply, not from the object sent, so the caller learns the number of a
    // new set this way; a reply without one gives 0.
    co_return idBiblio(co_await _bibPost(u"biblio_set_save"_s, std::move(set)), u"id_set"_s);
}

QCoro::Task<> ApiBiblioteca::biblioSetDel(int idSet)
{
    QJsonObject corp = corpId(u"id_set"_s, idSet);
    co_await _bibPost(u"biblio_set_del"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioImprumutSet(int idSet, int idClient)
{
    // Lends a whole set in one request. The data is returned whole, as for a single loan, because
    // there is no single id to pick out.
    QJsonObject corp{{u"id_set"_s, idSet}, {u"id_client"_s, idClient}};
    co_return co_await _bibPost(u"biblio_imprumut_set"_s, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioRezervari(QString stare)
{
    net::Query query = interogareText(u"stare"_s, stare);
    co_return listaBiblio(co_await _bibGet(u"biblio_rezervari"_s, std::move(query)), u"rezervari"_s);
}

QCoro::Task<int> ApiBiblioteca::biblioRezervareNou(int idClient, int idTitlu)
{
    QJsonObject corp{{u"id_client"_s, idClient}, {u"id_titlu"_s, idTitlu}};
    // Only the new reservation's id is kept; it is what `biblioRezervareOnoreaza` and
    // `biblioRezervareAnuleaza` take later.
    co_return idBiblio(co_await _bibPost(u"biblio_rezervare_nou"_s, std::move(corp)), u"id_rezervare"_s);
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioRezervareOnoreaza(int idRezervare)
{
    QJsonObject corp = corpId(u"id_rezervare"_s, idRezervare);
    // Honouring returns the reply's data, whereas cancelling below drops it.
    co_return co_await _bibPost(u"biblio_rezervare_onoreaza"_s, std::move(corp));
}

QCoro::Task<> ApiBiblioteca::biblioRezervareAnuleaza(int idRezervare)
{
    QJsonObject corp = corpId(u"id_rezervare"_s, idRezervare);
    co_await _bibPost(u"biblio_rezervare_anuleaza"_s, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioGestiuni()
{
    co_return listaBiblio(co_await _bibGet(u"biblio_gestiuni"_s), u"gestiuni"_s);
}

QCoro::Task<int> ApiBiblioteca::biblioGestiuneSave(QJsonObject gestiune)
{
    co_return idBiblio(co_await _bibPost(u"biblio_gestiune_save"_s, std::move(gestiune)), u"id_gestiune"_s);
}

QCoro::Task<> ApiBiblioteca::biblioGestiuneDel(int idGestiune)
{
    QJsonObject corp = corpId(u"id_gestiune"_s, idGestiune);
    co_await _bibPost(u"biblio_gestiune_del"_s, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioLocatii()
{
    co_return listaBiblio(co_await _bibGet(u"biblio_locatii"_s), u"locatii"_s);
}

QCoro::Task<int> ApiBiblioteca::biblioLocatieSave(QJsonObject locatie)
{
    co_return idBiblio(co_await _bibPost(u"biblio_locatie_save"_s, std::move(locatie)), u"id_locatie"_s);
}

QCoro::Task<> ApiBiblioteca::biblioLocatieDel(int idLocatie)
{
    QJsonObject corp = corpId(u"id_locatie"_s, idLocatie);
    co_await _bibPost(u"biblio_locatie_del"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioRaport(net::Query parametri)
{
    // The caller's keys are passed on untouched, so choosing the report and its limits is up to
    // the caller.
    co_return co_await _bibGet(u"biblio_raport"_s, std::move(parametri));
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioSetari()
{
    // The parentheses are needed: `co_await` binds looser than a member call, so without them
    // `.value` would be applied to the task. A missing "setari" gives an empty object.
    co_return (co_await _bibGet(u"biblio_setari"_s)).value(u"setari"_s).toObject();
}

QCoro::Task<> ApiBiblioteca::biblioSetariSet(QJsonObject setari)
{
    // The settings are the body itself, not wrapped under "setari" as they are in the reply that
    // `biblioSetari` unwraps.
    co_await _bibPost(u"biblio_setari_set"_s, std::move(setari));
}

QCoro::Task<QJsonObject> ApiBiblioteca::biblioFisiere(int idTitlu)
{
    net::Query query{{u"id_titlu"_s, idTitlu}};
    co_return co_await _bibGet(u"biblio_fisiere"_s, std::move(query));
}

// Sends a file with its title id and display name as a form, which `_bibPost` does not do with its
// JSON body. It therefore builds the request from `_getCerere`, sends it through `_trimite` and
// has to read the envelope on its own.
QCoro::Task<QJsonObject> ApiBiblioteca::biblioFisierUpload(QByteArray continut, QString denumire, QString numeFisier,
                                                           int idTitlu)
{
    net::FormPart titlu;
    titlu.name = u"id_titlu"_s;
    // A form field holds text, so the id is written out in digits: 45 becomes "45".
    titlu.value = QString::number(idTitlu);
    net::FormPart nume;
    nume.name = u"denumire"_s;
    nume.value = denumire;
    net::FormPart fisier;
    fisier.name = u"fisier"_s;
    // The content may be large, so it is moved and not copied; `continut` must not be read after
    // this line.
    fisier.fileContent = std::move(continut);
    fisier.fileName = numeFisier;
    net::HttpRequest request = _getCerere(u"biblio_fisier_upload"_s);
    request.method = net::HttpRequest::Method::Post;
    request.multipart = {titlu, nume, fisier};
    request.statusRule = net::status::success();
    const net::HttpReply reply = co_await _trimite(std::move(request));
    // Has to come before `object()` is read, so that a page or a bare list is reported as an
    // invalid reply and not as a refusal by the server.
    if (!reply.isObject())
        throw ApiRaspunsInvalid(u"Răspuns neașteptat la încărcare."_s);
    const QJsonObject corp = reply.object();
    const QJsonValue success = corp.value(u"success"_s);
    // Only a boolean true is accepted. A missing "success", or the number 1, goes on to the error
    // below, even under a success status. A success without "data" gives an empty object.
    if (success.isBool() && success.toBool())
        co_return corp.value(u"data"_s).toObject();
    const QJsonValue mesaj = corp.value(u"message"_s);
    // The server's own message is preferred; the fixed text stands in only when there is none.
    throw ApiMesajError(json::isAbsent(mesaj) ? u"Eroare la încărcare."_s : json::textForm(mesaj));
}

QCoro::Task<> ApiBiblioteca::biblioFisierDel(int idFisier)
{
    QJsonObject corp = corpId(u"id_fisier"_s, idFisier);
    co_await _bibPost(u"biblio_fisier_del"_s, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiBiblioteca::biblioCoduriAcces(int idFisier)
{
    net::Query query{{u"id_fisier"_s, idFisier}};
    co_return listaBiblio(co_await _bibGet(u"biblio_coduri_acces"_s, std::move(query)), u"coduri"_s);
}

QCoro::Task<QString> ApiBiblioteca::biblioCodAccesNou(int idFisier, int zileValabil, std::optional<int> durataMin,
                                                      std::optional<int> maxAccesari)
{
    // The file and the days of validity are always sent; the two limits only when set. A call with
    // 30 days and no limits posts just id_fisier and zile_valabil, leaving the rest to the server.
    QJsonObject corp{{u"id_fisier"_s, idFisier}, {u"zile_valabil"_s, zileValabil}};
    if (durataMin)
        corp.insert(u"durata_min"_s, *durataMin);
    if (maxAccesari)
        corp.insert(u"max_accesari"_s, *maxAccesari);
    // The access code is made by the server and returned as text; the parentheses make `.value`
    // work on the awaited data, not on the task.
    co_return json::textForm((co_await _bibPost(u"biblio_cod_acces_nou"_s, std::move(corp))).value(u"cod"_s));
}

QCoro::Task<> ApiBiblioteca::biblioCodAccesRevoke(int idCod)
{
    // Revoking takes the code's record id, not the text that `biblioCodAccesNou` returns.
    QJsonObject corp = corpId(u"id_cod"_s, idCod);
    co_await _bibPost(u"biblio_cod_acces_revoke"_s, std::move(corp));
}
