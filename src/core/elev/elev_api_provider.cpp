/*
 * Sends the pupil's requests over HTTP and turns the checked replies into records, objects or
 * message texts. The reads other than the profile go through `_post`, which puts action, county
 * and token in one JSON body; the changes go through `_scrie`, which puts the action in the
 * address. Both, like `getProfile`, send through `_trimite` and take nothing from a reply before
 * it has passed `cadre_raspuns::strict`. County and token are fixed when the service is built, so
 * a new session is met by asking `elevApiProvider()` again.
 */
#include "core/elev/elev_api_provider.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "core/sesiune/session_bound.h"
#include "platform/net/http_client.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using net::HttpReply;

namespace {

const QString kEroareElev = u"Eroare"_s;

// One record per element of a list; an element that is not an object fails the call,
// anything but a list gives none.
template<typename Record>
QList<Record> randuriElev(const QJsonValue &data)
{
    // A missing "data" arrives here as an undefined value, so it too becomes an empty list and not
    // a failure.
    if (!data.isArray())
        return {};
    return json::records<Record>(data, u"data"_s);
}

} // namespace

// An empty county becomes "bc", so `m_judet` is never empty once the service is built.
ElevApiService::ElevApiService(QString judet, std::optional<QString> token)
    : m_judet(judet.isEmpty() ? u"bc"_s : std::move(judet)), m_token(std::move(token))
{
}

std::shared_ptr<ElevApiService> elevApiProvider()
{
    // The factory must accept a null session, which gives a service without a token. Callers hold
    // the shared pointer until their task ends, because `_scrie` and `getProfile` still call a
    // member after they resume.
    static SessionBound<ElevApiService> bound([](const UserSession *s) {
        if (!s)
            return std::make_shared<ElevApiService>(u"bc"_s, std::nullopt);
        return std::make_shared<ElevApiService>(s->judetCod, s->token);
    });
    return bound.get();
}

QCoro::Task<HttpReply> ElevApiService::_trimite(net::HttpRequest request)
{
    co_return co_await ApiService::instance().activeDio().send(std::move(request));
}

QJsonObject ElevApiService::_verificat(const HttpReply &reply) const
{
    return cadre_raspuns::strict(reply, kEroareElev);
}

QCoro::Task<QJsonValue> ElevApiService::_post(QString action, QJsonObject extra)
{
    // The endpoint reads its keys in this order; an extra key replaces a common one in place.
    json::PerechiOrdonate corp{{u"action"_s, action}, {u"judet"_s, m_judet}};
    // Without a token the key is left out, not sent as null.
    if (m_token)
        corp.append({u"token"_s, *m_token});
    // `QJsonObject` walks its keys in sorted order, so new ones land after the common ones in that
    // order. With a token and "an_scolar" the body runs action, judet, token, an_scolar.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it) {
        const auto gasit = std::find_if(corp.begin(), corp.end(), [&](const auto &p) { return p.first == it.key(); });
        if (gasit != corp.end())
            gasit->second = it.value();
        else
            corp.append({it.key(), it.value()});
    }
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    // Serialised from the ordered pairs, since a `QJsonObject` would sort the keys and lose the
    // order built above.
    request.rawBody = json::obiectOrdonat(corp);
    request.rawContentType = "application/json";
    const HttpReply reply = co_await _trimite(std::move(request));
    const QJsonObject body = cadre_raspuns::strict(reply, u"Eroare necunoscută"_s);
    co_return body.value(u"data"_s);
}

QCoro::Task<QJsonObject> ElevApiService::getSituatieAzi()
{
    const QJsonValue data = co_await _post(u"situatieAzi"_s);
    if (!data.isObject())
        co_return QJsonObject{{u"note"_s, QJsonArray()}, {u"absente"_s, QJsonArray()}};
    // An object is handed on unchecked, so either key may still be missing or of another type;
    // `grupeazaZiua` copes with that.
    co_return data.toObject();
}

QCoro::Task<QList<AnScolar>> ElevApiService::getAniScolari()
{
    co_return randuriElev<AnScolar>(co_await _post(u"aniScolari"_s));
}

QCoro::Task<DetaliiElev> ElevApiService::getDetaliiElev(int idAnScolar)
{
    QJsonObject extra{{u"an_scolar"_s, idAnScolar}};
    const QJsonValue data = co_await _post(u"detaliiElev"_s, std::move(extra));
    // Null or missing data throws here, unlike in the list reads, where it means an empty list.
    if (!data.isObject())
        throw ApiRaspunsInvalid(u"\"data\" nu este un obiect"_s);
    co_return DetaliiElev::fromJson(data.toObject());
}

QCoro::Task<QList<CarnetEntry>> ElevApiService::getCarnetElev(int idAnScolar)
{
    QJsonObject extra{{u"an_scolar"_s, idAnScolar}};
    co_return randuriElev<CarnetEntry>(co_await _post(u"carnetElev"_s, std::move(extra)));
}

QCoro::Task<QList<NotaCatalog>> ElevApiService::getNoteAbsente(int idAnScolar)
{
    QJsonObject extra{{u"an_scolar"_s, idAnScolar}};
    co_return randuriElev<NotaCatalog>(co_await _post(u"noteAbsente"_s, std::move(extra)));
}

// The caller must already have put "judet" in `corp`; this method adds only the token after it and
// the copy in the address.
QCoro::Task<QString> ElevApiService::_scrie(net::HttpRequest::Method metoda, QString action, json::PerechiOrdonate corp,
                                            QString implicit)
{
    // The county travels twice, in the address and in the body, beside the token.
    if (m_token)
        corp.append({u"token"_s, *m_token});
    net::HttpRequest request;
    request.method = metoda;
    request.query.set({u"action"_s, std::move(action)});
    request.query.set({u"judet"_s, m_judet});
    request.rawBody = json::obiectOrdonat(corp);
    request.rawContentType = "application/json";
    const HttpReply reply = co_await _trimite(std::move(request));
    // The check runs first and throws on a refusal, so `implicit` matters only for a reply that
    // passed.
    co_return cadre_raspuns::mesajSau(_verificat(reply), implicit);
}

QCoro::Task<QString> ElevApiService::changePassword(QString parolaVeche, QString parolaNoua)
{
    json::PerechiOrdonate corp{{u"parola_veche"_s, parolaVeche}, {u"parola_noua"_s, parolaNoua}, {u"judet"_s, m_judet}};
    co_return co_await _scrie(net::HttpRequest::Method::Post, u"change_password"_s, std::move(corp),
                              u"Parola a fost schimbată"_s);
}

QCoro::Task<QJsonObject> ElevApiService::getProfile()
{
    // No method, body or token is set here: the request keeps the default method and relies on the
    // connection's header for the token.
    net::HttpRequest request;
    request.query.set({u"action"_s, u"profile"_s});
    request.query.set({u"judet"_s, m_judet});
    const HttpReply reply = co_await _trimite(std::move(request));
    co_return cadre_raspuns::date(_verificat(reply));
}

QCoro::Task<QString> ElevApiService::updateEmail(QString email)
{
    json::PerechiOrdonate corp{{u"email"_s, email}, {u"judet"_s, m_judet}};
    // The same "profile" action as in `getProfile`; the PUT method is what makes it a change.
    co_return co_await _scrie(net::HttpRequest::Method::Put, u"profile"_s, std::move(corp), u"Email actualizat"_s);
}
