/*
 * Sends the staffing operations, one request per call, mostly as an action word with the school
 * year's id. Reads go through _incGet with a query and writes through _incPost with a JSON body,
 * to which some saves add a list that fixes the order of the keys. Two methods build their
 * requests themselves: the printout, which returns bytes, and the staff list, whose "data" is a
 * list. The key orders are constants, except the one for a post's remarks, which is put together
 * at each call from a table shared with the rest of the program.
 */
#include "core/api/api_incadrare.h"

#include "core/incadrare/incadrare_clasa.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace {

// The dialogs' records go with their keys in the order the server's forms list them; a key
// outside that order follows, sorted.
const QStringList kOrdineCatedra{u"id_cadre_did"_s, u"id_cadre"_s, u"id_FUNC_DIDACTICA"_s, u"id_MOD_INCADRARE"_s,
                                 u"id_nivel_inv_post"_s, u"ore_norma_completa"_s, u"functie_de_conducere"_s,
                                 u"DECIZIA"_s, u"DATA_EM"_s, u"EMITE_DECIZIA"_s, u"CLASA_DIRIGINTE"_s,
                                 u"MENTIUNI_SPECIALE"_s};
// QJsonObject keeps its keys sorted by name, so the order in which a caller inserted them is lost.
// That is why these lists travel to _incPost beside the record.
const QStringList kOrdineClasa{u"id_clase"_s, u"cds"_s, u"id_cds"_s, u"id_curs"_s, u"id_formatiune"_s, u"litera"_s,
                               u"ore_tc"_s, u"id_structuri"_s, u"limba"_s, u"siiir"_s};
// Used only when saving a formation. A new field left out of this list is still sent, but after
// the listed ones.
const QStringList kOrdineFormatiune{u"id_formatiune"_s, u"tip_formatiune"_s, u"nume_clasa"_s, u"ani_studiu"_s,
                                    u"forma"_s, u"alternativa"_s, u"limba"_s, u"filiera"_s, u"profil"_s,
                                    u"specializare"_s, u"domeniu"_s, u"intensiv"_s, u"bilingv"_s, u"dual"_s,
                                    u"efectiv"_s, u"cod_clasa_siiir"_s, u"observatii"_s, u"activ"_s};
// Keys are case sensitive: "numele" would not match "NUMELE" and would count as a key outside the
// order.
const QStringList kOrdineCadru{u"NUMELE"_s, u"I_TATA"_s, u"PRENUMELE"_s, u"CNP"_s, u"NIVELUL_STUDIILOR"_s};
const QStringList kOrdineSpecializare{u"id_cadre"_s, u"id_specializari"_s, u"universitatea"_s, u"facultatea"_s,
                                      u"specializarea"_s, u"durata_studiilor"_s, u"anul_absolvirii"_s,
                                      u"forma_de_invatamant"_s, u"tip_invatamant"_s};

// The post's remarks, then its conditions in the table's order.
QStringList ordineObsPost()
{
    // Eight fixed keys come first; the loop below appends one key for each entry of the table.
    QStringList out{u"id_cadre_did"_s, u"id_statut"_s, u"viabilitate"_s, u"ore_tc"_s,
                    u"ore_opt"_s,      u"proba_pract"_s, u"detalii"_s,   u"perioada"_s};
    // Reading the table at each call means that a condition added there takes its place here
    // without an edit, and that nothing depends on the order in which static objects are
    // initialised.
    for (const incadrare::CheieObsPost &c : incadrare::cheiObsPost())
        out.append(c.cheie);
    return out;
}

} // namespace

QCoro::Task<QJsonObject> ApiIncadrare::incadrareLookups(int idAnScolar)
{
    co_return co_await _incGet(u"lookups"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCatedre(int idAnScolar)
{
    co_return co_await _incGet(u"catedre_lista"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCatedraGet(int idAnScolar, int idCadreDid)
{
    net::Query q{{u"id_cadre_did"_s, idCadreDid}};
    co_return co_await _incGet(u"catedra_get"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCatedraSalveaza(int idAnScolar, QJsonObject catedra)
{
    // The record is moved into the body and kOrdineCatedra gives only the order; no key is checked
    // or filled in here.
    co_return co_await _incPost(u"catedra_salveaza"_s, idAnScolar, std::move(catedra), kOrdineCatedra);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCatedraSterge(int idAnScolar, int idCadreDid, bool forta)
{
    QJsonObject body{{u"id_cadre_did"_s, idCadreDid}};
    // Without force the key is left out altogether, not sent as 0. Deleting a discipline or a
    // "cds" differs: those send "forta" on every call.
    if (forta)
        body.insert(u"forta"_s, 1);
    co_return co_await _incPost(u"catedra_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareNorme(int idAnScolar)
{
    co_return co_await _incGet(u"norme_unitate"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareFormatiuni(int idAnScolar, bool inclusivInactive)
{
    net::Query q;
    // Inactive formations are asked for by the presence of the parameter; false adds nothing to
    // the query.
    if (inclusivInactive)
        q.set({u"inclusiv_inactive"_s, 1});
    co_return co_await _incGet(u"formatiuni_lista"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareFormatiuniSurse(int idAnScolar)
{
    co_return co_await _incGet(u"formatiuni_surse"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareFormatiuneSalveaza(int idAnScolar, QJsonObject formatiune)
{
    co_return co_await _incPost(u"formatiune_salveaza"_s, idAnScolar, std::move(formatiune), kOrdineFormatiune);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareFormatiuneSterge(int idAnScolar, int idFormatiune)
{
    QJsonObject body{{u"id_formatiune"_s, idFormatiune}};
    co_return co_await _incPost(u"formatiune_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareFormatiunePlan(int idAnScolar, int idFormatiune)
{
    net::Query q{{u"id_formatiune"_s, idFormatiune}};
    co_return co_await _incGet(u"formatiune_plan"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareFormatiuniLeaga(int idAnScolar)
{
    // The operation has no fields of its own, so an empty object is the whole body given to
    // _incPost.
    QJsonObject gol;
    co_return co_await _incPost(u"formatiuni_leaga"_s, idAnScolar, std::move(gol));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareFormatiuniPreia(int idAnScolar, QString sursa, bool simulare)
{
    QJsonObject body{{u"sursa"_s, sursa}};
    // A trial run is marked by the key's presence. A call with false carries only "sursa", so
    // dropping this line would turn each trial into a plain request.
    if (simulare)
        body.insert(u"simulare"_s, 1);
    co_return co_await _incPost(u"formatiuni_preia"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareArhivaVerifica(int idAnScolar)
{
    // The check is tied to one kind of document; unlike incadrareArhivaPdf, the caller cannot
    // choose "tip".
    net::Query q{{u"tip"_s, u"incadrare_proiect"_s}};
    co_return co_await _incGet(u"arhiva_verifica"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareArhivaLista(int idAnScolar)
{
    co_return co_await _incGet(u"arhiva_lista"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareArhivaPdf(int idAnScolar, int idAnScolarCerut, QString tip)
{
    // Two school years travel here: idAnScolar goes to _incGet as for the other operations, and
    // idAnScolarCerut names the year whose document is wanted. Both are ints, so a swap compiles.
    net::Query q{{u"id_an_scolar_cerut"_s, idAnScolarCerut}, {u"tip"_s, tip}};
    co_return co_await _incGet(u"arhiva_pdf"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareArhivaSterge(int idAnScolar, int id)
{
    QJsonObject body{{u"id"_s, id}};
    co_return co_await _incPost(u"arhiva_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QByteArray> ApiIncadrare::getIncadrarePdfBytes(int idAnScolar, int idUnitate, QString tip, QString format)
{
    // This choice decides both the address and whether "tip" is sent. For "incadrare_detaliat"
    // with "xlsx" the query holds the year, the unit, the county, "output" and "format", but no
    // "tip".
    const bool detaliat = tip == u"incadrare_detaliat";
    net::HttpRequest cerere;
    cerere.url = detaliat ? _incadrareDetaliatBase() : _incadrarePdfBase();
    // No county at all is "bc"; an empty one is sent empty.
    cerere.query = net::Query{{u"id_an_scolar"_s, idAnScolar},
                              {u"id_unitate"_s, idUnitate},
                              {u"judet"_s, judet().isNull() ? u"bc"_s : judet()}};
    // The detailed printout has its own address, so only the shared one is told which kind to
    // produce.
    if (!detaliat)
        cerere.query.set({u"tip"_s, tip});
    cerere.query.set({u"output"_s, u"inline"_s});
    // The match is exact: any other word, "XLSX" included, leaves "format" out of the query and
    // raises no error here.
    const bool xlsx = format == u"xlsx";
    if (xlsx)
        cerere.query.set({u"format"_s, u"xlsx"_s});
    // The answer is a document and not JSON, so it is asked for as raw bytes. These settings must
    // come before _trimite, which takes the request by move.
    cerere.responseType = net::ResponseType::Bytes;
    cerere.receiveTimeout = std::chrono::seconds(90);
    cerere.statusRule = _incOptiuni();
    // The reply passes through _verificaPdfSauXlsx before any bytes reach the caller.
    co_return _verificaPdfSauXlsx(co_await _trimite(std::move(cerere)));
}

QCoro::Task<QList<QJsonObject>> ApiIncadrare::incadrareCadre(int idAnScolar, QString cauta, bool posturi)
{
    // "data" is a list here, so the family's map reading does not fit; the failures are its own.
    net::HttpRequest request = _getCerere(u"cadre_lista"_s, {{u"id_an_scolar"_s, idAnScolar}}, _incadrareBase());
    // The unit's parameters are merged by hand because this method does not go through _incGet.
    request.query.merge(_incUnit());
    // An empty search adds no "q" at all, so the server can tell no filter from a filter.
    if (!cauta.isEmpty())
        request.query.set({u"q"_s, cauta});
    if (posturi)
        request.query.set({u"posturi"_s, 1});
    const net::HttpReply reply = co_await _incTrimite(std::move(request));
    // A missing "data" reaches json::objects as an undefined value, with the key's name beside it.
    co_return json::objects(reply.object().value(u"data"_s), u"data"_s);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCadruGet(int idAnScolar, int idCadre)
{
    net::Query q{{u"id_cadre"_s, idCadre}};
    co_return co_await _incGet(u"cadru_get"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCadruSalveaza(int idAnScolar, QJsonObject date)
{
    // No key order is given here, unlike for incadrareCadruAdauga, which passes kOrdineCadru.
    co_return co_await _incPost(u"cadru_salveaza"_s, idAnScolar, std::move(date));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCadruAdauga(int idAnScolar, QJsonObject cadru)
{
    co_return co_await _incPost(u"cadru_adauga"_s, idAnScolar, std::move(cadru), kOrdineCadru);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareSpecSalveaza(int idAnScolar, QJsonObject specializare)
{
    co_return co_await _incPost(u"spec_salveaza"_s, idAnScolar, std::move(specializare), kOrdineSpecializare);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareSpecSterge(int idAnScolar, int idSpecializari)
{
    QJsonObject body{{u"id_specializari"_s, idSpecializari}};
    co_return co_await _incPost(u"spec_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCursSalveaza(int idAnScolar, QJsonObject curs)
{
    co_return co_await _incPost(u"curs_salveaza"_s, idAnScolar, std::move(curs));
}

// The discipline's classes go with it: "forta" always.
QCoro::Task<QJsonObject> ApiIncadrare::incadrareCursSterge(int idAnScolar, int idCurs)
{
    QJsonObject body{{u"id_curs"_s, idCurs}, {u"forta"_s, 1}};
    co_return co_await _incPost(u"curs_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCdsSalveaza(int idAnScolar, QJsonObject cds)
{
    co_return co_await _incPost(u"cds_salveaza"_s, idAnScolar, std::move(cds));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareCdsSterge(int idAnScolar, int idCds)
{
    // As for a discipline, "forta" is always 1, and the signature gives callers no way to ask for
    // an unforced delete.
    QJsonObject body{{u"id_cds"_s, idCds}, {u"forta"_s, 1}};
    co_return co_await _incPost(u"cds_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareClasaSalveaza(int idAnScolar, QJsonObject clasa)
{
    co_return co_await _incPost(u"clasa_salveaza"_s, idAnScolar, std::move(clasa), kOrdineClasa);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareClasaSterge(int idAnScolar, int idClase)
{
    QJsonObject body{{u"id_clase"_s, idClase}};
    co_return co_await _incPost(u"clasa_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrarePlanCadru(int idAnScolar, QString clasa, std::optional<int> anStudiu,
                                                          int codClasa)
{
    net::Query q{{u"clasa"_s, clasa}};
    // Zero or a negative code means that no code is known, and the class is then named by its text
    // alone.
    if (codClasa > 0)
        q.set({u"cod_clasa"_s, codClasa});
    // The year is tested for presence, not for value, so a given 0 would still be sent. With class
    // "5", code 0 and year 5 the query holds "clasa" and "an_studiu" but no "cod_clasa".
    if (anStudiu)
        q.set({u"an_studiu"_s, *anStudiu});
    co_return co_await _incGet(u"plan_cadru"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareComparaClasa(int idAnScolar, QString clasa, int codClasa)
{
    net::Query q{{u"clasa"_s, clasa}};
    // Follows the same rule as incadrarePlanCadru: only a positive code is sent.
    if (codClasa > 0)
        q.set({u"cod_clasa"_s, codClasa});
    co_return co_await _incGet(u"compara_clasa"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareObsPostSalveaza(int idAnScolar, QJsonObject obs)
{
    // The order is built afresh for this call, fixed remarks first and the table's conditions
    // after them.
    co_return co_await _incPost(u"obs_post_salveaza"_s, idAnScolar, std::move(obs), ordineObsPost());
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareObsPostSterge(int idAnScolar, int idCadreDid)
{
    QJsonObject body{{u"id_cadre_did"_s, idCadreDid}};
    co_return co_await _incPost(u"obs_post_sterge"_s, idAnScolar, std::move(body));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareMachete(int idAnScolar)
{
    co_return co_await _incGet(u"machete_mec"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareMacheteCelula(int idAnScolar, CelulaMacheta celula)
{
    // The cell's parameters come entirely from interogareCelula, so a change in how a cell is
    // addressed belongs there and not here.
    net::Query q = interogareCelula(celula);
    co_return co_await _incGet(u"machete_celula"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiIncadrare::incadrareMacheteT4(int idAnScolar, int rand)
{
    // The row number goes out as given, with no range check on this side.
    net::Query q{{u"rand"_s, rand}};
    co_return co_await _incGet(u"machete_t4_detaliu"_s, idAnScolar, std::move(q));
}
