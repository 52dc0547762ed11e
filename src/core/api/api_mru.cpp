/*
 * Sends the HR service's requests along three routes. Plain reads and writes go through `_bibGet`
 * and `_bibPost`. Downloads and reports build the request first, because they set their own time
 * limits, and the reply is then read by `_bibFisier` or `_bibParse`. The writes of the unit
 * register go through `_mruPostOrdonat`, which keeps the body's keys in the order given. Lists
 * inside a reply are turned into maps by `mapuriMru`.
 */
#include "core/api/api_mru.h"

#include "foundation/json_util.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// A list of "data" as maps; a missing key or a non-list gives none, other items are skipped.
QList<QJsonObject> mapuriMru(const QJsonObject &data, const QString &cheie)
{
    return json::looseObjects(data.value(cheie));
}

} // namespace

net::Query interogareCelula(const CelulaMacheta &celula)
{
    net::Query q{{u"macheta"_s, celula.macheta},
                 {u"foaie"_s, celula.foaie},
                 {u"rand"_s, celula.rand}};
    // A key is left out only when its optional is empty; a value of 0 or an empty text that was
    // given is still sent. For row 3 with category 2 and area 1, the query holds "macheta",
    // "foaie", "rand"=3, "cat"=2 and "mediu"=1, with no "col".
    if (celula.col)
        q.set({u"col"_s, *celula.col});
    if (celula.cat)
        q.set({u"cat"_s, *celula.cat});
    if (celula.mediu)
        q.set({u"mediu"_s, *celula.mediu});
    return q;
}

QCoro::Task<QList<QJsonObject>> ApiMru::mruAni()
{
    co_return mapuriMru(co_await _bibGet(u"mru_ani"_s), u"ani"_s);
}

QCoro::Task<QJsonObject> ApiMru::mruRezultate(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"mru_rezultate"_s, std::move(q));
}

QCoro::Task<QByteArray> ApiMru::mruDescarca(int idAnScolar, QString fisier)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    // The absence of "fisier" is what asks for the zip of all templates, so an empty key must not
    // be sent as an empty value.
    if (!fisier.isEmpty())
        q.set({u"fisier"_s, std::move(fisier)});
    net::HttpRequest request = _getCerere(u"mru_descarca"_s, std::move(q));
    request.receiveTimeout = limiteFisiere.mruDescarca;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, La200::FaraRefuz);
}

QCoro::Task<QJsonObject> ApiMru::mruCelulaDetaliu(int idAnScolar, CelulaMacheta celula)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    // The cell's keys are added to the year's id; the two sets share no key, so neither replaces
    // the other's values.
    q.merge(interogareCelula(celula));
    co_return co_await _bibGet(u"mru_celula_detaliu"_s, std::move(q));
}

QCoro::Task<QJsonObject> ApiMru::mruT4Detaliu(int idAnScolar, int rand)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"rand"_s, rand}};
    co_return co_await _bibGet(u"mru_t4_detaliu"_s, std::move(q));
}

QCoro::Task<QList<QJsonObject>> ApiMru::mruRapoarte()
{
    co_return mapuriMru(co_await _bibGet(u"mru_rapoarte"_s), u"rapoarte"_s);
}

QCoro::Task<QJsonObject> ApiMru::mruRaport(int idAnScolar, QString cheie)
{
    // The branches choose only the action, the query and the base address. The status rule, the
    // time limit and the parsing below them apply to both kinds of report.
    net::HttpRequest request;
    if (cheie == u"c_plan_cadru") {
        // The county's framework plan: no report key and never the unit of the working session.
        net::Query q{{u"id_an_scolar"_s, idAnScolar}};
        request = _getCerere(u"mru_plan_cadru_judet"_s, std::move(q), _incadrareBase());
    } else {
        // The key can be moved from here because the comparison above is its last other use.
        net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"raport"_s, std::move(cheie)}};
        request = _getCerere(u"mru_raport"_s, std::move(q));
    }
    // Any status is accepted, so that an error reply is still read by `_bibParse` for what it
    // says.
    request.statusRule = net::status::any();
    request.receiveTimeout = limiteFisiere.mruRaport;
    co_return _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QList<QJsonObject>> ApiMru::mruRaportDetaliu(int idAnScolar, QString cnp)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"cnp"_s, std::move(cnp)}};
    co_return mapuriMru(co_await _bibGet(u"mru_raport_detaliu"_s, std::move(q)), u"catedre"_s);
}

QCoro::Task<QByteArray> ApiMru::mruRaportXlsx(QJsonObject tabel)
{
    net::HttpRequest request = _postCerere(u"mru_raport_xlsx"_s, std::move(tabel));
    // The table travels up in the request and the workbook comes back in the reply, so the same
    // limit is set for both directions.
    request.sendTimeout = limiteFisiere.raportXlsx;
    request.receiveTimeout = limiteFisiere.raportXlsx;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, La200::FaraRefuz);
}

QCoro::Task<QList<QJsonObject>> ApiMru::mruUnitati(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    co_return mapuriMru(co_await _bibGet(u"mru_unitati"_s, std::move(q)), u"unitati"_s);
}

QCoro::Task<QJsonObject> ApiMru::mruBlocareSeteaza(int idAnScolar, QString camp, bool valoare, QList<int> unitati)
{
    // An empty `unitati` is sent as an empty array; it is not turned into a choice of all units
    // here.
    QJsonArray ids;
    for (const int id : unitati)
        ids.append(id);
    // One request gives the same value to one flag of all the listed units: "blocat", true and
    // units 4 and 9 send "valoare" 1 with "unitati" [4, 9].
    QJsonObject corp{{u"id_an_scolar"_s, idAnScolar},
                     {u"camp"_s, camp},
                     {u"valoare"_s, valoare ? 1 : 0},
                     {u"unitati"_s, ids}};
    co_return co_await _bibPost(u"mru_blocare_seteaza"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiMru::mruDateAn(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"mru_date_an"_s, std::move(q));
}

QCoro::Task<> ApiMru::mruDateAnSalveaza(QJsonObject date)
{
    co_await _bibPost(u"mru_date_an_salveaza"_s, std::move(date));
}

// `QJsonObject` keeps its keys sorted, so a body whose order matters cannot pass through it. The
// pairs are written straight to bytes and sent raw, while the reply is read as an ordinary
// envelope.
QCoro::Task<QJsonObject> ApiMru::_mruPostOrdonat(QString action, json::PerechiOrdonate corp)
{
    // `_getCerere` supplies the address for the action; the method is then switched to POST, and
    // without that step the body would travel on a GET.
    net::HttpRequest request = _getCerere(std::move(action));
    request.method = net::HttpRequest::Method::Post;
    request.rawBody = json::obiectOrdonat(corp);
    // The raw bytes do not say what they are, so the type is stated along with them.
    request.rawContentType = "application/json";
    request.statusRule = net::status::any();
    co_return _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiMru::mruUnitateGet(int idUnitSc)
{
    net::Query q{{u"id_unit_sc"_s, idUnitSc}};
    co_return co_await _bibGet(u"mru_unitate_get"_s, std::move(q));
}

QCoro::Task<QJsonObject> ApiMru::mruUnitateSalveaza(json::PerechiOrdonate corp)
{
    co_return co_await _mruPostOrdonat(u"mru_unitate_salveaza"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiMru::mruUnitateValid(int idUnitSc, bool valid, bool structuri)
{
    // The order of these pairs is the order of the keys in the body that is sent.
    json::PerechiOrdonate corp{{u"id_unit_sc"_s, idUnitSc},
                               {u"valid"_s, valid ? 1 : 0},
                               {u"structuri"_s, structuri ? 1 : 0}};
    co_return co_await _mruPostOrdonat(u"mru_unitate_valid"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiMru::mruStructuri(int idUnitSc)
{
    net::Query q{{u"id_unit_sc"_s, idUnitSc}};
    co_return co_await _bibGet(u"mru_structuri"_s, std::move(q));
}

QCoro::Task<> ApiMru::mruStructuraSalveaza(json::PerechiOrdonate corp)
{
    // The reply's data is dropped; a failure reaches the caller only as an exception.
    co_await _mruPostOrdonat(u"mru_structura_salveaza"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiMru::mruStructuraValid(int idUnitSc, int isStructuri, bool valid)
{
    json::PerechiOrdonate corp{{u"id_unit_sc"_s, idUnitSc},
                               {u"is_structuri"_s, isStructuri},
                               {u"valid"_s, valid ? 1 : 0}};
    co_return co_await _mruPostOrdonat(u"mru_structura_valid"_s, std::move(corp));
}

QCoro::Task<QJsonObject> ApiMru::mruUserGet(int idUnitSc)
{
    net::Query q{{u"id_unit_sc"_s, idUnitSc}};
    co_return co_await _bibGet(u"mru_user_get"_s, std::move(q));
}

QCoro::Task<> ApiMru::mruUserSalveaza(json::PerechiOrdonate corp)
{
    co_await _mruPostOrdonat(u"mru_user_salveaza"_s, std::move(corp));
}
