/*
 * Talks to two endpoints with two different credentials. Back-office requests go through the
 * long-lived `m_http`, whose hook adds the held token; school requests go through a client made
 * for each call, carrying the main session's token and the county. `ensureLoggedIn` has to
 * complete before `syncCadrePf`, which relies on that hook. The token, the subscriber and the main
 * token they came from are set together by a login and dropped together by `clearAuth`. Replies on
 * both paths are unwrapped to an object, checked for "success" and then read for "data".
 */
#include "core/contracte/contracte_admin_service.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/server_config.h"
#include "core/sesiune/auth_provider.h"
#include "platform/net/http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

const QString kCaleContracteAdmin = u"/contracte_admin/api"_s;

QByteArray bearerContracte(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

// "message" when it is a text, else the fallback.
QString mesajSauContracte(const QJsonObject &body, const QString &fallback)
{
    // An empty message is treated like a missing one, so the user gets the fallback and not a
    // blank error.
    const QJsonValue m = body.value(u"message"_s);
    return m.isString() && !m.toString().isEmpty() ? m.toString() : fallback;
}

bool succesContracte(const QJsonObject &body)
{
    // Only the JSON value true passes: a missing key, 1 or "true" all count as a refusal.
    return body.value(u"success"_s) == QJsonValue(true);
}

QJsonObject dataObiectContracte(const QJsonObject &body)
{
    // Stricter than `_citesteScoala`: a missing, null or array "data" throws here, where that one
    // goes on with an empty object.
    const QJsonValue data = body.value(u"data"_s);
    if (!data.isObject())
        throw ApiRaspunsInvalid(u"„data” nu este un obiect."_s);
    return data.toObject();
}

} // namespace

ContracteAdminService &ContracteAdminService::_instance()
{
    static ContracteAdminService *instance = new ContracteAdminService;   // lives for the process
    return *instance;
}

ContracteAdminService::ContracteAdminService()
{
    net::HttpClient::Options options;
    options.connectTimeout = std::chrono::milliseconds(15000);
    options.receiveTimeout = std::chrono::milliseconds(30000);
    options.defaultHeaders = {{"Content-Type", "application/json"}};
    // The token is read when a request is made, so a login or a logout takes effect without
    // rebuilding the client. A request that brings its own Authorization keeps it; the login needs
    // this, as it must present the main session's token.
    options.hook = [this](QNetworkRequest &request) {
        if (m_token && !request.hasRawHeader("Authorization"))
            request.setRawHeader("Authorization", bearerContracte(*m_token));
    };
    m_http = std::make_unique<net::HttpClient>(std::move(options));
    // The held session belongs to one main session: it goes when that one ends or changes.
    authProvider().watch(this, [this](const AuthState &state) {
        // With a token obtained for main token A, a state without a session or with token B drops
        // it, while a new state that still has A keeps it.
        if (m_token && (!state.session || state.session->token != m_mainToken))
            clearAuth();
    });
}

// Defined here and not in the header, where `net::HttpClient` is only declared: destroying the
// `unique_ptr` needs the complete type.
ContracteAdminService::~ContracteAdminService() = default;

QString ContracteAdminService::baseUrl()
{
    // Worked out at each call and not stored, so a changed server setting applies to the next
    // request.
    return server_config::baseUrl() + kCaleContracteAdmin;
}

bool ContracteAdminService::areTokenPentru(const QString &mainToken) const
{
    // An empty main token never matches, even though `m_mainToken` is itself empty while nobody is
    // logged in.
    return m_token.has_value() && !mainToken.isEmpty() && m_mainToken == mainToken;
}

void ContracteAdminService::clearAuth()
{
    // The three fields describe one login and must change together; a token left without its main
    // token could not be matched to a session.
    m_token.reset();
    m_abonat.reset();
    m_mainToken.clear();
}

QCoro::Task<> ContracteAdminService::ensureLoggedIn(QString mainToken, QString judet)
{
    // Repeated calls with the same main token cost no request.
    if (areTokenPentru(mainToken))
        co_return;
    // Cleared before the login, so that a refused login for another session leaves nothing of the
    // previous one behind.
    clearAuth();
    co_await _loginFromVeridan3(std::move(mainToken), std::move(judet));
}

QCoro::Task<> ContracteAdminService::_loginFromVeridan3(QString mainToken, QString judet)
{
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.url = baseUrl() + u"/auth.php"_s;
    request.query = {{u"action"_s, u"login_from_veridan3"_s}};
    request.json = QJsonObject{{u"judet"_s, judet}};
    // Set explicitly, which keeps the hook from putting a held back-office token in its place.
    request.headers = {{"Authorization", bearerContracte(mainToken)}};
    m_http->setBaseUrl(baseUrl());
    net::HttpReply reply;
    // A failed transport is turned into a message that can be shown, with the server's own text
    // when there is one. Later failures in this method are already `ApiMesajError`s or an
    // invalid-reply error.
    try {
        reply = co_await m_http->send(std::move(request));
    } catch (const net::TransportError &error) {
        throw ApiMesajError(_extractMessage(error).value_or(u"Eroare bridge VERIDAN3 → contracte_admin"_s));
    }
    const QJsonObject body = _unwrap(reply);
    if (!succesContracte(body))
        throw ApiMesajError(mesajSauContracte(body, u"Bridge eșuat"_s));
    const QJsonObject data = dataObiectContracte(body);
    const QJsonValue token = data.value(u"token"_s);
    // Taken as text: a numeric token is its digits.
    const QString text = token.isString() ? token.toString()
                         : token.isDouble() ? QJsonValue(token).toVariant().toString()
                                            : QString();
    // Any other type (missing, null, true or false, an object) has become an empty text above and
    // is refused here.
    if (text.isEmpty())
        throw ApiMesajError(u"Token contracte_admin lipsă din răspuns"_s);
    // Stored only once every check has passed, and with no suspension in between, so no other
    // coroutine on this thread sees a token without its main token. A missing subscriber does not
    // fail the login; it is just left unset.
    m_token = text;
    const QJsonValue abonat = data.value(u"abonat"_s);
    m_abonat = abonat.isObject() ? std::optional<QJsonObject>(abonat.toObject()) : std::nullopt;
    m_mainToken = mainToken;
}

QJsonObject ContracteAdminService::_unwrap(const net::HttpReply &reply)
{
    // Catches replies such as an HTML error page; the HTTP status goes into the text, for example
    // "Răspuns API non-JSON (502)".
    if (!reply.isObject())
        throw ApiMesajError(u"Răspuns API non-JSON (%1)"_s.arg(reply.status));
    return reply.object();
}

std::optional<QString> ContracteAdminService::_extractMessage(const net::TransportError &error)
{
    // The server's "message" comes before the transport's own text. None is returned when neither
    // exists, which lets each caller supply its fallback through `value_or`.
    if (error.reply() && error.reply()->isObject()) {
        const QJsonValue m = error.reply()->object().value(u"message"_s);
        if (m.isString())
            return m.toString();
    }
    if (error.message().isEmpty())
        return std::nullopt;
    return error.message();
}

QCoro::Task<QJsonObject> ContracteAdminService::_postScoala(QString action, QJsonObject body, QString mainToken,
                                                            QString judet)
{
    // A client of its own, without the hook of `m_http`, so the back-office token is never sent to
    // the school endpoint.
    net::HttpClient::Options options;
    options.baseUrl = server_config::baseUrl() + QString::fromUtf16(server_config::kScoalaPath);
    options.connectTimeout = std::chrono::milliseconds(15000);
    options.receiveTimeout = std::chrono::milliseconds(30000);
    options.defaultHeaders = {{"Content-Type", "application/json"},
                              {"X-Judet", judet.toUtf8()},
                              {"Authorization", bearerContracte(mainToken)}};
    // Held in the coroutine's frame, so it outlives the suspension below and is released once the
    // reply has been read.
    const auto http = std::make_unique<net::HttpClient>(std::move(options));
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.query = {{u"action"_s, action}};
    request.json = body;
    // A `TransportError` is not caught here: `_citesteScoala` turns it into a message, while
    // `fetchDateUnitateRaw` and `updateDateUnitate` pass it on to their caller.
    const net::HttpReply reply = co_await http->send(std::move(request));
    co_return _unwrap(reply);
}

QCoro::Task<QJsonObject> ContracteAdminService::fetchDateUnitateRaw(QString mainToken, QString judet)
{
    const QJsonObject body = co_await _postScoala(u"date_unitate_raw"_s, {}, mainToken, judet);
    if (!succesContracte(body))
        throw ApiMesajError(mesajSauContracte(body, u"Fetch raw eșuat"_s));
    co_return dataObiectContracte(body);
}

QCoro::Task<QJsonObject> ContracteAdminService::updateDateUnitate(QMap<QString, std::optional<QString>> valori,
                                                                  QString mainToken, QString judet)
{
    QJsonObject corp;
    // An unset value is sent as JSON null and an empty text as "", so the server can tell them
    // apart. Keys not in the map are not sent at all.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it)
        corp.insert(it.key(), it.value() ? QJsonValue(*it.value()) : QJsonValue(QJsonValue::Null));
    const QJsonObject body = co_await _postScoala(u"date_unitate_update"_s, corp, mainToken, judet);
    if (!succesContracte(body))
        throw ApiMesajError(mesajSauContracte(body, u"Update date_unitate eșuat"_s));
    co_return dataObiectContracte(body);
}

QMap<QString, QString> ContracteAdminService::_valoriText(const QJsonObject &data)
{
    QMap<QString, QString> out;
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        // Every key is kept, whatever its type. For example {"an": 2024, "activ": true, "nota":
        // null} gives "2024", "true" and ""; arrays and objects become compact JSON text.
        const QJsonValue v = it.value();
        QString text;
        if (v.isString())
            text = v.toString();
        else if (v.isDouble())
            text = QJsonValue(v).toVariant().toString();
        else if (v.isBool())
            text = v.toBool() ? u"true"_s : u"false"_s;
        else if (v.isArray())
            text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
        else if (v.isObject())
            text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        out.insert(it.key(), text);
    }
    return out;
}

QCoro::Task<QJsonObject> ContracteAdminService::_citesteScoala(QString action, QString mainToken, QString judet,
                                                               QString faraTransport, QString refuzat)
{
    QJsonObject body;
    try {
        body = co_await _postScoala(std::move(action), {}, std::move(mainToken), std::move(judet));
    } catch (const net::TransportError &error) {
        throw ApiMesajError(_extractMessage(error).value_or(faraTransport));
    }
    if (!succesContracte(body))
        throw ApiMesajError(mesajSauContracte(body, refuzat));
    // A missing "data" or one that is not an object gives an empty object, so a successful reply
    // without data does not throw here.
    co_return body.value(u"data"_s).toObject();
}

QCoro::Task<QMap<QString, QString>> ContracteAdminService::fetchDateUnitatePentruDocumente(QString mainToken,
                                                                                        QString judet)
{
    const QJsonObject data = co_await _citesteScoala(u"date_unitate_pentru_documente"_s, std::move(mainToken),
                                                     std::move(judet), u"Eroare fetch date unitate"_s,
                                                     u"Fetch date unitate eșuat"_s);
    co_return _valoriText(data);
}

QCoro::Task<QList<QJsonObject>> ContracteAdminService::fetchCadreFromVeridan3(QString mainToken, QString judet)
{
    const QJsonObject data = co_await _citesteScoala(u"cadre_pentru_contracte"_s, std::move(mainToken),
                                                     std::move(judet), u"Eroare fetch cadre VERIDAN3"_s,
                                                     u"Fetch cadre eșuat"_s);
    co_return json::asObjects(data.value(u"cadre"_s));
}

QCoro::Task<QJsonObject> ContracteAdminService::syncCadrePf(QList<QJsonObject> cadre)
{
    // The whole list goes out in one request. Its Authorization comes from the hook alone, so
    // without a held token it is sent without one. A failed transport reaches the caller as
    // `TransportError`.
    const QJsonArray lista = json::arrayOf(cadre);
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.url = baseUrl() + u"/clienti.php"_s;
    request.query = {{u"action"_s, u"sync_cadre_pf"_s}};
    request.json = QJsonObject{{u"cadre"_s, lista}};
    const net::HttpReply reply = co_await m_http->send(std::move(request));
    const QJsonObject body = _unwrap(reply);
    if (!succesContracte(body))
        throw ApiMesajError(mesajSauContracte(body, u"Sync eșuat"_s));
    co_return dataObiectContracte(body);
}

} // namespace contracte
