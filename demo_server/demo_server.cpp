/*
 * Runs a small HTTP or HTTPS server on the loopback address that answers a client from registered
 * handlers and an in-memory store. Each request is parsed, recorded, checked against the queued
 * faults, matched to a route and authorized, and then its handler's reply goes out at once or
 * after a delay. The constructor registers the handlers; useTls() must come before start(), and
 * routes that aren't public need a session from openSession(). The recorded requests and the count
 * of pending delayed replies let a caller see what arrived and when the stalls have ended.
 */
#include "demo_server/demo_server.h"

#include "demo_server/handlers/handlers.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace demo {
namespace {

// Shared by the route table and the path-specific faults, so both must build keys here: "/a.php"
// with action "x" gives "/a.php#x", and without an action "/a.php#".
QString routeKey(const QString &path, const QString &action)
{
    return path + QLatin1Char('#') + action;
}

// Header names compare without regard to case, as HTTP requires, and the first match wins. A
// missing header and an empty one both give an empty result; hasHeader() tells them apart.
QByteArray findHeader(const QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    default: return "OTHER";
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Used for delayed replies, which are written straight to the socket. "Connection: close" matches
// respondLater(), which disconnects after writing.
QByteArray rawResponse(const Reply &reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[key, value] : reply.headers)
        out += key + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + reply.body;
}

} // namespace

QByteArray Request::header(const QByteArray &name) const
{
    return findHeader(headers, name);
}

// The query string wins over the JSON body, even when its value is empty. Nulls, arrays and
// objects in the body come back as an empty string.
QString Request::param(const QString &key) const
{
    if (query.hasQueryItem(key))
        return query.queryItemValue(key, QUrl::FullyDecoded);
    const QJsonValue value = json.toObject().value(key);
    if (value.isString())
        return value.toString();
    // With 15 significant digits a 13-digit number such as 5010101000000 keeps all its digits
    // instead of turning into exponent form.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    return findHeader(headers, name);
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Only arrays and objects survive at the top level: a bare string or number would be sent as {}.
// ok() can carry such values because it wraps them in an object.
Reply Reply::json(const QJsonValue &value, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

Reply Reply::ok(const QJsonValue &data)
{
    return json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
}

Reply Reply::fail(const QString &message, int status)
{
    return json(QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}}, status);
}

Reply Reply::bytes(QByteArray content, QByteArray contentType, QString fileName)
{
    Reply reply;
    reply.body = std::move(content);
    reply.contentType = std::move(contentType);
    if (!fileName.isEmpty())
        reply.headers.append({"Content-Disposition", "attachment; filename=\"" + fileName.toUtf8() + '"'});
    return reply;
}

DemoServer::DemoServer(QObject *parent) : QAbstractHttpServer(parent)
{
    registerAllHandlers(*this);
}

DemoServer::~DemoServer() = default;

// Returns the port actually bound, or 0 when listening fails. Passing 0 lets the system choose a
// free port, hence the read of serverPort() after listen().
quint16 DemoServer::start(quint16 port)
{
    QTcpServer *server = nullptr;
    // The kind of server is fixed here. Calling useTls() afterwards would change baseUrl() to
    // https while the listening socket still spoke plain HTTP.
    if (m_tls) {
        auto *tls = new QSslServer(this);
        tls->setSslConfiguration(m_tlsConfiguration);
        server = tls;
    } else {
        server = new QTcpServer(this);
    }
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return 0;
    }
    bind(server);
    m_port = server->serverPort();
    return m_port;
}

void DemoServer::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_tlsConfiguration = QSslConfiguration::defaultConfiguration();
    m_tlsConfiguration.setLocalCertificate(certificate);
    m_tlsConfiguration.setPrivateKey(key);
    m_tls = true;
}

// Meaningful only after start() has succeeded, since the port is stored there.
QString DemoServer::baseUrl() const
{
    return (m_tls ? QStringLiteral("https://localhost:") : QStringLiteral("http://127.0.0.1:")) + QString::number(m_port);
}

void DemoServer::on(const QString &path, const QString &action, Handler handler, Access access)
{
    m_routes.insert(routeKey(path, action), Route{std::move(handler), access});
}

// Registration order matters: among prefixes that match the same path, the one added first is
// used.
void DemoServer::onPrefix(const QString &prefix, Handler handler, Access access)
{
    m_prefixRoutes.append({prefix, Route{std::move(handler), access}});
}

// Applies to the action on any path; an empty action makes the fault a fallback for every request.
// Faults under one key queue up and are used in the order added.
void DemoServer::injectFault(const QString &action, Fault fault)
{
    m_faults[action].append(std::move(fault));
}

void DemoServer::injectFault(const QString &path, const QString &action, Fault fault)
{
    m_faults[routeKey(path, action)].append(std::move(fault));
}

// True once no queued fault still has a stall to apply and no delayed reply is waiting. Replies
// delayed by a handler's own delayMs count as pending too.
bool DemoServer::stallsOver() const
{
    for (const QList<Fault> &faults : m_faults)
        for (const Fault &fault : faults)
            if (fault.stallMs > 0)
                return false;
    return m_pendingStalls == 0;
}

// Searches from the newest request back. An empty action matches any request, and no match gives a
// default record.
RecordedRequest DemoServer::last(const QString &action) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (action.isEmpty() || it->action == action)
            return *it;
    }
    return {};
}

// Unlike in last(), an empty action here counts only the requests that carried no action.
int DemoServer::count(const QString &action) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&](const RecordedRequest &r) { return r.action == action; }));
}

int DemoServer::countPath(const QString &path) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&](const RecordedRequest &r) { return r.path == path; }));
}

void DemoServer::setUpdateDemanded(bool on)
{
    QJsonObject versiune = m_store.document(QStringLiteral("versiune"));
    versiune.insert(QStringLiteral("actualizare_obligatorie"), on);
    m_store.setDocument(QStringLiteral("versiune"), versiune);
}

// Replaces any token the caller set. The counter before the dot keeps tokens distinct even if two
// random parts coincide. The returned reference is to the stored session, not to the argument.
const Session &DemoServer::openSession(Session session)
{
    // Tokens are random and never printed.
    session.token = QString::number(++m_tokenCounter) + QLatin1Char('.')
        + QString::number(QRandomGenerator::system()->generate64(), 36);
    return *m_sessions.insert(session.token, session);
}

const Session *DemoServer::session(const QString &token) const
{
    const auto it = m_sessions.constFind(token);
    return it == m_sessions.cend() ? nullptr : &*it;
}

// A default reply, status 200, means the request may go on; anything else is the refusal to send.
// The session stays null for public routes and for refusals.
Reply DemoServer::authorize(const Request &request, const Route &route, const Session **session) const
{
    *session = nullptr;
    if (route.access == Access::Public)
        return {};
    QByteArray bearer = request.header("Authorization");
    QString token = bearer.startsWith("Bearer ") ? QString::fromUtf8(bearer.mid(7)) : QString();
    // The body's token is the fallback when the header is missing, uses another scheme or has
    // nothing after "Bearer ".
    if (token.isEmpty())
        token = request.json.toObject().value(QStringLiteral("token")).toString();
    const Session *found = this->session(token);
    // A contracts back-office token is good for the back office only.
    if (!found || found->tip == QStringLiteral("contracte"))
        return Reply::fail(QStringLiteral("Sesiune invalidă. Autentificați-vă din nou."), 401);
    QString judet = QString::fromUtf8(request.header("X-Judet"));
    if (judet.isEmpty())
        judet = request.param(QStringLiteral("judet"));
    // Case is ignored, so "DD" matches a session for "dd". A request that names no judet fails
    // too, unless the session's own is empty.
    if (judet.compare(found->judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(QStringLiteral("Acces interzis pentru acest județ."), 403);
    *session = found;
    return {};
}

// Every path returns true, the 404 included, because by then a reply or an abort has been sent or
// scheduled.
bool DemoServer::handleRequest(const QHttpServerRequest &http, QTcpSocket *socket)
{
    Request request;
    request.method = methodName(http.method());
    request.path = http.url().path();
    request.query = http.query();
    request.headers = http.headers();
    request.body = http.body();
    request.store = &m_store;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    // A body that isn't JSON leaves the value unset, so later lookups find nothing; handlers can
    // still read the raw body.
    if (parseError.error == QJsonParseError::NoError)
        request.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    request.action = request.query.hasQueryItem(QStringLiteral("action"))
        ? request.query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded)
        : request.json.toObject().value(QStringLiteral("action")).toString();
    // The catalogue report script names its report in "raport".
    if (request.path.endsWith(QStringLiteral("/catalog_pdf.php")) && request.action.isEmpty())
        request.action = request.query.queryItemValue(QStringLiteral("raport"), QUrl::FullyDecoded);

    // Recorded before faults, routing and authorization, so dropped and refused requests also show
    // up in last() and count().
    m_requests.append({request.method, request.path, request.query, request.headers, request.json, request.body,
                       request.action});
    // A directly connected slot already finds this request through last(), and a fault it injects
    // can still hit this same request.
    emit received(request.path, request.action);

    int heldMs = 0;
    // Keys run from narrowest to widest: path with action, action alone, then any request. The
    // first key with a queued fault wins, and at most one fault is used per request.
    for (const QString &faultKey : {routeKey(request.path, request.action), request.action, QString()}) {
        auto it = m_faults.find(faultKey);
        if (it == m_faults.end() || it->isEmpty())
            continue;
        // Copied because the next step may remove the queue entry. With times at 2, the first
        // request lowers it to 1 and the second removes the fault; 0 also serves one request.
        const Fault fault = it->first();
        if (--it->first().times <= 0)
            it->removeFirst();
        // Here the real handler still answers and only its reply is held back. A 404 or an
        // authorization refusal further down goes out without the delay.
        if (fault.handler) {
            heldMs = fault.stallMs;
            break;
        }
        if (fault.drop) {
            // The abort waits for the event loop, after this call has returned to the server code
            // using the socket. The client sees the connection end with no response.
            QTimer::singleShot(0, socket, [socket] { socket->abort(); });
            return true;
        }
        Reply reply;
        reply.status = fault.status == 0 ? 200 : fault.status;
        reply.body = fault.body;
        reply.contentType = fault.contentType;
        if (fault.stallMs > 0) {
            respondLater(socket, reply, fault.stallMs);
            return true;
        }
        respond(http, socket, reply);
        return true;
    }

    const Route *route = nullptr;
    if (auto exact = m_routes.constFind(routeKey(request.path, request.action)); exact != m_routes.cend())
        route = &*exact;
    // Prefixes are tried only when no exact route matched.
    for (const auto &[prefix, prefixRoute] : m_prefixRoutes)
        if (!route && request.path.startsWith(prefix))
            route = &prefixRoute;
    if (!route) {
        respond(http, socket,
                Reply::fail(QStringLiteral("Acțiune necunoscută: ") + request.action, 404));
        return true;
    }
    const Reply refused = authorize(request, *route, &request.session);
    if (refused.status != 200) {
        respond(http, socket, refused);
        return true;
    }
    // A copy: a handler may add routes.
    const Handler handler = route->handler;
    const Reply reply = handler(request);
    // The longer delay applies, not the sum: 200 ms from the handler and 500 ms from the fault
    // give 500 ms.
    if (reply.delayMs > 0 || heldMs > 0)
        respondLater(socket, reply, std::max(reply.delayMs, heldMs));
    else
        respond(http, socket, reply);
    return true;
}

// The request object can't be relied on once the timer fires, so the reply is copied and later
// written as raw HTTP. The guarded pointer covers a socket destroyed in the meantime.
void DemoServer::respondLater(QTcpSocket *socket, const Reply &reply, int delayMs)
{
    QPointer<QTcpSocket> guard(socket);
    ++m_pendingStalls;
    QTimer::singleShot(delayMs, this, [this, guard, reply] {
        // Lowered before the socket check, so a client that has left doesn't keep stallsOver()
        // false.
        --m_pendingStalls;
        if (guard && guard->state() == QAbstractSocket::ConnectedState) {
            guard->write(rawResponse(reply));
            guard->disconnectFromHost();
        }
    });
}

void DemoServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    respond(request, socket, Reply::fail(QStringLiteral("Adresă necunoscută."), 404));
}

void DemoServer::respond(const QHttpServerRequest &request, QTcpSocket *socket, const Reply &reply)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    // The length tells a client on a kept-alive connection where the body ends.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto &[key, value] : reply.headers)
        responder.writeHeader(key, value);
    responder.writeBody(reply.body);
}

} // namespace demo
