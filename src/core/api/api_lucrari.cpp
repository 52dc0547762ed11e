/*
 * Serves two sides of the data-collection works with different reading paths. The school reads
 * send their own GET and pass the reply through `_refuzScoalaLucrari` before taking anything from
 * its data, so a refusal surfaces as an exception. Most inspectorate calls leave sending and
 * reading to `_bibGet` and `_bibPost`. Requests that need their own status rule or time limit are
 * built by hand, then read by `_bibParse` or, for the two downloads, `_bibFisier`.
 */
#include "core/api/api_lucrari.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace {

// Shared by the calls that need nothing but the work's id, the school's structure read and both
// downloads included, so the key is spelled in one place.
net::Query interogareLucrare(int idLucrare)
{
    return net::Query{{u"id_lucrare"_s, idLucrare}};
}

} // namespace

// Gives back the very reference it received, so it can be wrapped around the reply inside the
// expression that extracts the data. The reply must therefore outlive that expression, which is
// why callers hold it in a local.
const net::HttpReply &ApiLucrari::_refuzScoalaLucrari(const net::HttpReply &reply)
{
    if (reply.isObject()) {
        const QJsonObject body = reply.object();
        const QJsonValue success = body.value(u"success"_s);
        // Only a JSON boolean false is a refusal. A missing "success", or a 0 or "false" in its
        // place, lets the reply through to the caller's extraction.
        if (success.isBool() && !success.toBool()) {
            const QJsonValue mesaj = body.value(u"message"_s);
            // A message that is not text, such as a number, is still shown in its text form; the
            // general wording is used only when there is none.
            throw ApiMesajError(json::isAbsent(mesaj) ? u"Eroare server"_s : json::textForm(mesaj));
        }
    }
    return reply;
}

QCoro::Task<QList<QJsonObject>> ApiLucrari::getLucrari(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    net::HttpRequest request = _getCerere(u"lucrari"_s, std::move(query));
    const net::HttpReply reply = co_await _trimite(std::move(request));
    co_return _dataListaMapuri(_refuzScoalaLucrari(reply), u"lucrari"_s);
}

QCoro::Task<QJsonObject> ApiLucrari::getLucrareStructura(int idLucrare)
{
    net::HttpRequest request = _getCerere(u"lucrare_structura"_s, interogareLucrare(idLucrare));
    const net::HttpReply reply = co_await _trimite(std::move(request));
    co_return _date(_raspunsIntreg(_refuzScoalaLucrari(reply)));
}

QCoro::Task<QStringList> ApiLucrari::getListele(int idBaza0)
{
    net::Query query{{u"id_baza0"_s, idBaza0}};
    net::HttpRequest request = _getCerere(u"listele"_s, std::move(query));
    const net::HttpReply reply = co_await _trimite(std::move(request));
    QStringList valori;
    for (const QJsonValue &item : _dataLista(_refuzScoalaLucrari(reply), u"items"_s)) {
        const QJsonValue lista = item.toObject().value(u"lista"_s);
        // Each item gives exactly one text, so the result is as long as the server's list. " A "
        // becomes "A", and an item without "lista", or one that is not an object, becomes the word
        // "null" instead of being dropped.
        valori.append(json::isAbsent(lista) ? u"null"_s : json::textForm(lista).trimmed());
    }
    co_return valori;
}

QCoro::Task<QList<QJsonObject>> ApiLucrari::getLucrareDate(int idLucrare, int idUnitate)
{
    net::Query query{{u"id_lucrare"_s, idLucrare}, {u"id_unitate"_s, idUnitate}};
    net::HttpRequest request = _getCerere(u"lucrare_date"_s, std::move(query));
    const net::HttpReply reply = co_await _trimite(std::move(request));
    co_return _dataListaMapuri(_refuzScoalaLucrari(reply), u"rows"_s);
}

QCoro::Task<> ApiLucrari::saveLucrareDate(int idLucrare, int idUnitate, QList<QJsonObject> rows)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}, {u"id_unitate"_s, idUnitate}, {u"rows"_s, json::arrayOf(rows)}};
    net::HttpRequest request = _postCerere(u"lucrare_date"_s, std::move(body));
    // Lets a reply such as 422 or 500 reach `_bibParse`, so that an envelope sent with an error
    // status is read instead of being rejected on the status alone.
    request.statusRule = net::status::below(600);
    // The parsed envelope is not passed on: the caller learns only that the save ended, and a
    // failure can reach it only as an exception.
    _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrari(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"mru_lucrari"_s, std::move(query));
}

QCoro::Task<QList<QJsonObject>> ApiLucrari::mruLucrariModele()
{
    const QJsonObject data = co_await _bibGet(u"mru_lucrari_modele"_s);
    QList<QJsonObject> modele;
    // An item that is not an object becomes an empty map rather than being skipped, and a missing
    // "modele" gives an empty list.
    for (const QJsonValue &m : data.value(u"modele"_s).toArray())
        modele.append(m.toObject());
    co_return modele;
}

QCoro::Task<int> ApiLucrari::mruLucrareSalveaza(QJsonObject lucrare)
{
    const QJsonObject data = co_await _bibPost(u"mru_lucrare_salveaza"_s, std::move(lucrare));
    // Reads a JSON whole number only; a missing key, a text or a value such as 17.5 gives 0.
    co_return data.value(u"id_lucrare"_s).toInt();
}

QCoro::Task<> ApiLucrari::mruLucrareStare(int idLucrare, QString camp, bool valoare)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}, {u"camp"_s, camp}, {u"valoare"_s, valoare ? 1 : 0}};
    co_await _bibPost(u"mru_lucrare_stare"_s, std::move(body));
}

QCoro::Task<> ApiLucrari::mruLucrareSterge(int idLucrare)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}};
    co_await _bibPost(u"mru_lucrare_sterge"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareArhiveaza(int idLucrare)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}};
    // Built by hand because the archiving needs its own receive limit; any status is accepted so
    // that `_bibParse` sees the reply whatever its code.
    net::HttpRequest request = _postCerere(u"mru_lucrare_arhiveaza"_s, std::move(body));
    request.statusRule = net::status::any();
    request.receiveTimeout = limiteFisiere.arhivare;
    co_return _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QByteArray> ApiLucrari::mruLucrareArhiva(int idLucrare)
{
    net::HttpRequest request = _getCerere(u"mru_lucrare_arhiva"_s, interogareLucrare(idLucrare));
    // Only the wait for the reply is changed. The download has a limit separate from the one used
    // while the archive is being written.
    request.receiveTimeout = limiteFisiere.arhivaDescarcare;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, La200::FaraRefuz);
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareStructura(int idLucrare)
{
    co_return co_await _bibGet(u"mru_lucrare_structura"_s, interogareLucrare(idLucrare));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareStructuraSalveaza(int idLucrare, QJsonArray coloane)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}, {u"coloane"_s, coloane}};
    co_return co_await _bibPost(u"mru_lucrare_structura_salveaza"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareListaAdauga(int idLucrare, int idBaza0, QStringList valori)
{
    // The values go in the order given, repeats included; nothing is trimmed or filtered here.
    QJsonObject body{{u"id_lucrare"_s, idLucrare},
                     {u"id_baza0"_s, idBaza0},
                     {u"valori"_s, QJsonArray::fromStringList(valori)}};
    co_return co_await _bibPost(u"mru_lucrare_lista_adauga"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareDate(int idLucrare)
{
    co_return co_await _bibGet(u"mru_lucrare_date"_s, interogareLucrare(idLucrare));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareUnitati(int idLucrare)
{
    co_return co_await _bibGet(u"mru_lucrare_unitati"_s, interogareLucrare(idLucrare));
}

QCoro::Task<QByteArray> ApiLucrari::mruLucrareXlsx(int idLucrare)
{
    net::HttpRequest request = _getCerere(u"mru_lucrare_xlsx"_s, interogareLucrare(idLucrare));
    // The workbook has its own limit, apart from those of the archive, so changing one does not
    // affect the other.
    request.receiveTimeout = limiteFisiere.dateXlsx;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, La200::FaraRefuz);
}
