/*
 * Calls the satisfaction script to generate questions, save a questionnaire, and fetch a report or
 * the centralizing data for one `trimitere_id`. Each of these methods packs its arguments into
 * ordered fields and awaits `_post`, which returns the body only when "success" is true and
 * otherwise throws. "data" is read after that check, so a refusal arrives as `ApiMesajError` with
 * a text to show, and a malformed "data" as `ApiRaspunsInvalid`.
 */
#include "core/chestionare/satisfactie_api_provider.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/chestionare/chestionare_http.h"
#include "foundation/json_util.h"
#include "platform/net/http_client.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// A pointer kept across a session change still carries the old county, token and CNP; ask again to
// get the current ones.
std::shared_ptr<SatisfactieApiService> satisfactieApiProvider()
{
    return clientSesiune<SatisfactieApiService>();
}

QCoro::Task<QJsonObject> SatisfactieApiService::_post(QString action, QList<std::pair<QString, JsonOrdonat>> campuri)
{
    JsonOrdonat body = chestionare_http::corp(action, std::move(campuri));
    const QString url = ApiService::instance().baseUrl() + QString::fromUtf16(kScript);
    // The 180 s apply to sending and to receiving separately, not to the call as a whole.
    const net::HttpReply reply = co_await chestionare_http::posteaza(url, authHeaders(), 180s, std::move(body));
    // Must come before the kind check: an empty JSON reply is read as text and would otherwise end
    // as "Răspuns invalid: " with nothing after it.
    if (chestionare_http::jsonGol(reply))
        throw ApiMesajError(u"Server gol. Verifică conexiunea."_s);
    if (reply.kind != net::HttpReply::BodyKind::Json) {
        // Not JSON: the script is missing (the server's HTML page) or PHP printed a warning.
        const QString text = QString::fromUtf8(reply.raw).trimmed();
        if (text.startsWith(u'<'))
            throw ApiMesajError(u"Endpointul de satisfacție nu răspunde. Verifică dacă fișierul "
                                "ai_chestionar_satisfactie.php e publicat pe server."_s);
        throw ApiMesajError(u"Răspuns invalid: "_s + text);
    }
    if (!reply.json.isObject())
        throw ApiMesajError(u"Răspuns neașteptat de la server."_s);
    const QJsonObject object = reply.json.toObject();
    const QJsonValue success = object.value(u"success"_s);
    // Only a JSON true passes; a missing "success", 1 or "true" is a refusal. Refused HTTP
    // statuses with a JSON object have already been thrown by `posteaza`, so this covers refusals
    // sent with an accepted status.
    if (!success.isBool() || !success.toBool()) {
        const QString message = json::text(object, u"message");
        throw ApiMesajError(message.trimmed().isEmpty() ? u"Eroare server"_s : message);
    }
    co_return object;
}

QCoro::Task<QList<IntrebareAI>> SatisfactieApiService::genereaza(QString tema, QString nivel, QString disciplina,
                                                                 int nr_intrebari)
{
    QList<std::pair<QString, JsonOrdonat>> campuri{{u"tema"_s, tema},
                                                              {u"nivel"_s, nivel},
                                                              {u"disciplina"_s, disciplina},
                                                              {u"nr_intrebari"_s, nr_intrebari}};
    const QJsonObject body = co_await _post(u"genereaza"_s, std::move(campuri));
    QList<IntrebareAI> out;
    // One item that isn't an object fails the whole call, so no partial list is returned; an empty
    // list gives an empty result.
    for (const QJsonObject &item :
         chestionare_http::obiecteDin(chestionare_http::dataObiect(body), u"intrebari"_s))
        out.append(IntrebareAI::fromJson(item));
    co_return out;
}

QCoro::Task<int> SatisfactieApiService::salveaza(QString disciplina, QString capitol, QString titlu,
                                                 QList<IntrebareAI> intrebari)
{
    // Starting from a list keeps "intrebari" a list even when there are no questions.
    JsonOrdonat lista = JsonOrdonat::lista();
    for (const IntrebareAI &q : intrebari)
        lista.append(q.toJson());
    QList<std::pair<QString, JsonOrdonat>> campuri{{u"disciplina"_s, disciplina},
                                                             {u"capitol"_s, capitol},
                                                             {u"titlu"_s, titlu},
                                                             {u"intrebari"_s, lista}};
    const QJsonObject body = co_await _post(u"salveaza"_s, std::move(campuri));
    // The server has already reported success here, so a throw over a missing or non-integer id
    // doesn't mean that nothing was saved.
    co_return chestionare_http::intregDin(chestionare_http::dataObiect(body), u"chestionar_id"_s);
}

QCoro::Task<QJsonObject> SatisfactieApiService::genereazaRaport(int trimitere_id)
{
    QList<std::pair<QString, JsonOrdonat>> campuri{{u"trimitere_id"_s, trimitere_id}};
    // Only the outer shape is checked; the members of "data" are left for the caller to verify.
    co_return chestionare_http::dataObiect(co_await _post(u"genereaza_raport"_s, std::move(campuri)));
}

QCoro::Task<QJsonObject> SatisfactieApiService::getDateCentralizator(int trimitere_id)
{
    QList<std::pair<QString, JsonOrdonat>> campuri{{u"trimitere_id"_s, trimitere_id}};
    co_return chestionare_http::dataObiect(
        co_await _post(u"get_date_centralizator"_s, std::move(campuri)));
}
