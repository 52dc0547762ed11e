#pragma once

#include "demo_server/demo_store.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSslConfiguration>
#include <QUrlQuery>

#include <functional>

class QSslCertificate;
class QSslKey;

namespace demo {

// A signed-in account of the stand-in, keyed by the bearer token it issued.
struct Session
{
    QString token;
    QString judet;       // the county code the account signed in with
    QString tip;         // "veridan3", "cadre", "elev", "registru", "contracte"
    QString mod;         // working mode of a veridan3 account
    int idUnitate = 0;   // the account's school unit (0: the inspectorate)
    QString cnp;         // teachers and pupils
    QJsonObject cont;    // the account record
};

// What a handler sees of one request.
struct Request
{
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonValue json;     // the body when it is JSON
    QString action;
    const Session *session = nullptr;
    DemoStore *store = nullptr;

    QByteArray header(const QByteArray &name) const;
    // A parameter from the query, else from the JSON body.
    QString param(const QString &key) const;
    QJsonObject object() const { return json.toObject(); }
};

struct Reply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QList<std::pair<QByteArray, QByteArray>> headers;
    int delayMs = 0;   // written this much later, the server's loop free meanwhile (a long job)

    static Reply json(const QJsonValue &value, int status = 200);
    // The reply envelope.
    static Reply ok(const QJsonValue &data = QJsonObject{});
    static Reply fail(const QString &message, int status = 200);
    static Reply bytes(QByteArray content, QByteArray contentType, QString fileName = {});
};

// A request the stand-in received, as tests read it back.
struct RecordedRequest
{
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QJsonValue json;
    QByteArray body;
    QString action;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// What goes wrong with the next request of an action.
struct Fault
{
    int status = 0;                  // answer with this status, and
    QByteArray body;                 // this body,
    QByteArray contentType = "application/json; charset=utf-8";
    int stallMs = 0;                 // after waiting this long,
    bool drop = false;               // or close the connection without an answer;
    int times = 1;                   // for this many requests (the network layer may resend once)
    bool handler = false;            // or the handler's own answer, held back stallMs (a slow success)
};

using Handler = std::function<Reply(Request &)>;
enum class Access { Public, Session };

// The stand-in for the school server: a real HTTP server on loopback, routed by path and
// by "action" (query or JSON body) through a handler table that each module extends.
class DemoServer final : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit DemoServer(QObject *parent = nullptr);
    ~DemoServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    // Serve HTTPS with this certificate; call before start().
    void useTls(const QSslCertificate &certificate, const QSslKey &key);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    // An empty action matches requests of that path that carry none.
    void on(const QString &path, const QString &action, Handler handler, Access access = Access::Session);
    // Every path below `prefix` that no route names (files published under names of their own).
    void onPrefix(const QString &prefix, Handler handler, Access access = Access::Public);

    void injectFault(const QString &action, Fault fault);
    // Only for requests to `path` with this action (an empty action: those of that path that carry none).
    void injectFault(const QString &path, const QString &action, Fault fault);
    void clearFaults() { m_faults.clear(); }
    // Stalled and delayed requests received whose late reply has not been sent yet.
    int pendingStalls() const { return m_pendingStalls; }
    // Every stall injected has been used and its reply sent: a late reply has come and gone.
    bool stallsOver() const;
    QList<RecordedRequest> requests() const { return m_requests; }
    // The last request of an action (an empty action: the last of all).
    RecordedRequest last(const QString &action = {}) const;
    // How many requests carried this action, or went to this path.
    int count(const QString &action) const;
    int countPath(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    DemoStore &store() { return m_store; }
    // Whether the version gate demands an update of every build.
    void setUpdateDemanded(bool on);
    const Session &openSession(Session session);
    const Session *session(const QString &token) const;

signals:
    // Every request as it arrives, before its handler or fault answers it.
    void received(const QString &path, const QString &action);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        Handler handler;
        Access access;
    };
    void respond(const QHttpServerRequest &request, QTcpSocket *socket, const Reply &reply);
    void respondLater(QTcpSocket *socket, const Reply &reply, int delayMs);
    Reply authorize(const Request &request, const Route &route, const Session **session) const;

    quint16 m_port = 0;
    bool m_tls = false;
    QSslConfiguration m_tlsConfiguration;
    DemoStore m_store;
    QHash<QString, Route> m_routes;
    QList<std::pair<QString, Route>> m_prefixRoutes;
    QHash<QString, QList<Fault>> m_faults;
    QHash<QString, Session> m_sessions;
    QList<RecordedRequest> m_requests;
    int m_tokenCounter = 0;
    int m_pendingStalls = 0;
};

} // namespace demo

Q_DECLARE_METATYPE(demo::Fault)
