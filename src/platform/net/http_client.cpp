#include "platform/net/http_client.h"

#include "platform/net/transport_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QThread>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace net {
namespace {

std::function<QSslConfiguration()> &sslFactory()
{
    static std::function<QSslConfiguration()> factory;
    return factory;
}

QByteArray encodeJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare value: write it inside an array and drop the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// JSON of any kind (object, array or a bare value); nullopt when it does not parse.
std::optional<QJsonValue> decodeJson(const QByteArray &raw)
{
    QJsonParseError error{};
    // An object or array parses as it came: wrapping a list's body would copy all of it.
    qsizetype start = 0;
    while (start < raw.size() && (raw.at(start) == ' ' || raw.at(start) == '\t' || raw.at(start) == '\n' || raw.at(start) == '\r'))
        ++start;
    if (start < raw.size() && (raw.at(start) == '{' || raw.at(start) == '[')) {
        const QJsonDocument doc = QJsonDocument::fromJson(raw, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }
    // A bare value parses only inside an array.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + raw + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

bool isJsonContentType(const QByteArray &contentType)
{
    return contentType.toLower().contains("json");
}

int statusOf(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// A body the server declares as JSON decoded, any other as text.
void decodeAuto(HttpReply &out, const QByteArray &contentType)
{
    if (isJsonContentType(contentType) && !out.raw.trimmed().isEmpty()) {
        if (const auto value = decodeJson(out.raw)) {
            out.kind = HttpReply::BodyKind::Json;
            out.json = *value;
            return;
        }
    }
    out.kind = HttpReply::BodyKind::Text;
    out.text = QString::fromUtf8(out.raw);
}

// The reply with the body given (a download keeps the body of a refused status apart).
HttpReply readReply(QNetworkReply *reply, ResponseType type, QByteArray body)
{
    HttpReply out;
    out.status = statusOf(reply);
    out.headers = reply->rawHeaderPairs();
    out.raw = std::move(body);
    if (out.status == 0 && out.raw.isEmpty())
        return out;
    switch (type) {
    case ResponseType::Bytes:
        out.kind = HttpReply::BodyKind::Bytes;
        return out;
    case ResponseType::Text:
        out.kind = HttpReply::BodyKind::Text;
        out.text = QString::fromUtf8(out.raw);
        return out;
    case ResponseType::Auto:
        break;
    }
    decodeAuto(out, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    return out;
}

HttpReply readReply(QNetworkReply *reply, ResponseType type)
{
    return readReply(reply, type, reply->readAll());
}

// Failures of the network layer below HTTP (codes under 200 in QNetworkReply's table).
bool isNetworkLayerError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

TransportError::Kind kindOf(QNetworkReply::NetworkError error, bool sawSslErrors)
{
    using Kind = TransportError::Kind;
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return Kind::Cancel;
    case QNetworkReply::SslHandshakeFailedError:
        return sawSslErrors ? Kind::BadCertificate : Kind::ConnectionError;
    case QNetworkReply::TimeoutError:
        return Kind::ReceiveTimeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return Kind::ConnectionError;
    default:
        return Kind::Unknown;
    }
}

// Times the phases of one reply: connecting, sending the body, then waiting between
// two pieces of the answer. A phase that runs out aborts the reply and names itself.
class PhaseTimer : public QObject
{
public:
    PhaseTimer(QNetworkReply *reply, bool hasBody, std::chrono::milliseconds connect,
               std::optional<std::chrono::milliseconds> send, std::chrono::milliseconds receive,
               std::optional<std::chrono::milliseconds> total = std::nullopt)
        : QObject(reply), m_reply(reply), m_hasBody(hasBody), m_send(send), m_receive(receive)
    {
        m_timer.setSingleShot(true);
        if (total) {
            m_total.setSingleShot(true);
            QObject::connect(&m_total, &QTimer::timeout, this, [this] {
                m_expired = m_phase;
                m_reply->abort();
            });
            QObject::connect(reply, &QNetworkReply::finished, &m_total, &QTimer::stop);
            m_total.start(*total);
        }
        connect_(connect, TransportError::Kind::ConnectionTimeout);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_expired = m_phase;
            m_reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::encrypted, this, &PhaseTimer::connected);
        QObject::connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (sent <= 0)
                return;
            connected();
            if (sent >= total)
                this->sent();
            else if (m_phase == TransportError::Kind::SendTimeout)
                restart();
        });
        // Qt 6.4 signals requestSent once the first piece of a body is out, so for a
        // request with a body only the upload's end counts as sent.
        QObject::connect(reply, &QNetworkReply::requestSent, this, [this] {
            if (m_hasBody)
                connected();
            else
                sent();
        });
        // Only a real answer counts as received: Qt also signals progress before anything came.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                received();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 got, qint64) {
            if (got > 0)
                received();
        });
        QObject::connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
        QObject::connect(reply, &QNetworkReply::sslErrors, this, [this] { m_sslErrors = true; });
    }

    bool sawSslErrors() const { return m_sslErrors; }

    std::optional<TransportError::Kind> expired() const { return m_expired; }

private:
    void connect_(std::chrono::milliseconds limit, TransportError::Kind phase)
    {
        m_phase = phase;
        if (limit.count() > 0)
            m_timer.start(limit);
        else
            m_timer.stop();
    }
    void restart()
    {
        if (m_timer.isActive())
            m_timer.start();
    }
    void connected()
    {
        if (m_phase != TransportError::Kind::ConnectionTimeout)
            return;
        if (m_send)
            connect_(*m_send, TransportError::Kind::SendTimeout);
        else
            connect_(std::chrono::milliseconds{0}, TransportError::Kind::SendTimeout);
    }
    void sent()
    {
        connected();
        if (m_phase == TransportError::Kind::SendTimeout)
            connect_(m_receive, TransportError::Kind::ReceiveTimeout);
    }
    void received()
    {
        if (m_phase != TransportError::Kind::ReceiveTimeout)
            sent();
        else
            restart();
    }

    QNetworkReply *m_reply;
    bool m_hasBody;
    std::optional<std::chrono::milliseconds> m_send;
    std::chrono::milliseconds m_receive;
    QTimer m_timer;
    QTimer m_total;
    TransportError::Kind m_phase = TransportError::Kind::ConnectionTimeout;
    std::optional<TransportError::Kind> m_expired;
    bool m_sslErrors = false;
};

QHttpMultiPart *buildMultipart(const QList<FormPart> &parts, QObject *parent)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const FormPart &part : parts) {
        QHttpPart http;
        QByteArray disposition = "form-data; name=\"" + part.name.toUtf8() + '"';
        if (!part.fileName.isNull()) {
            disposition += "; filename=\"" + part.fileName.toUtf8() + '"';
            http.setHeader(QNetworkRequest::ContentTypeHeader,
                           part.contentType.isEmpty() ? QByteArray("application/octet-stream") : part.contentType);
            http.setBody(part.fileContent);
        } else {
            http.setBody(part.value.toUtf8());
        }
        http.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        multipart->append(http);
    }
    return multipart;
}

} // namespace

struct HttpClient::Pool
{
    Pool();
    ~Pool();
    Q_DISABLE_COPY_MOVE(Pool)

    // Aborts the requests in flight; each one's `finished` then resumes its coroutine on the
    // next turn of the event loop (QCoro resumes through a queued call to the reply).
    void abortAll() const
    {
        for (QNetworkReply *reply : std::vector<QNetworkReply *>(replies))
            reply->abort();
    }

    QNetworkAccessManager *manager = new QNetworkAccessManager;
    std::vector<QNetworkReply *> replies;   // in flight, each held by its request until it ends
};

namespace {

std::mutex g_poolsMutex;
std::vector<HttpClient::Pool *> &livePools()
{
    static std::vector<HttpClient::Pool *> pools;
    return pools;
}

} // namespace

HttpClient::Pool::Pool()
{
    const std::lock_guard lock(g_poolsMutex);
    livePools().push_back(this);
}

HttpClient::Pool::~Pool()
{
    {
        const std::lock_guard lock(g_poolsMutex);
        std::erase(livePools(), this);
    }
    // The last request of a client already gone ends inside a call queued to its reply, a child
    // of the manager: the manager goes on the next turn, after that call has returned.
    if (manager)
        manager->deleteLater();
}

HttpClient::HttpClient(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_pool(std::make_shared<Pool>())
{
    if (!m_options.statusRule)
        m_options.statusRule = status::success();
    // Before the application object goes, while its event loop can still resume coroutines.
    static const bool closesWithTheApp = [] {
        qAddPostRoutine(&HttpClient::closeAll);
        return true;
    }();
    Q_UNUSED(closesWithTheApp)
}

HttpClient::~HttpClient()
{
    // With nothing in flight the pool and its network thread go now. Otherwise deleting the
    // manager would delete the replies, and the coroutines awaiting them would never resume
    // (their resumption is a call queued to the reply): they are aborted instead, and the
    // pool stays until the last of them has ended.
    if (m_pool->replies.empty() && m_pool->manager) {
        delete m_pool->manager;
        m_pool->manager = nullptr;
        return;
    }
    m_pool->abortAll();
}

void HttpClient::closeAll()
{
    std::vector<Pool *> pools;
    {
        const std::lock_guard lock(g_poolsMutex);
        pools = livePools();
    }
    for (Pool *pool : pools) {
        {
            // A caller resumed by an earlier pool may have let go of its own client.
            const std::lock_guard lock(g_poolsMutex);
            if (std::find(livePools().cbegin(), livePools().cend(), pool) == livePools().cend())
                continue;
        }
        if (!pool->manager || pool->manager->thread() != QThread::currentThread())
            continue;
        // Each request's coroutine resumes here, with its Cancel failure, and lets go of its
        // reply before the manager takes the replies with it.
        const std::vector<QNetworkReply *> replies = pool->replies;
        pool->abortAll();
        for (QNetworkReply *reply : replies)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    }
    const std::lock_guard lock(g_poolsMutex);
    for (Pool *pool : livePools())
        if (pool->manager && pool->manager->thread() == QThread::currentThread()) {
            delete pool->manager;
            pool->manager = nullptr;
        }
}

void HttpClient::setSslConfigurationFactory(std::function<QSslConfiguration()> factory)
{
    sslFactory() = std::move(factory);
}

QSslConfiguration HttpClient::processSslConfiguration()
{
    static const QSslConfiguration configuration = [] {
        return sslFactory() ? sslFactory()() : QSslConfiguration::defaultConfiguration();
    }();
    return configuration;
}

QUrl HttpClient::requestUrl(const QString &base, const HttpRequest &request)
{
    QUrl url(request.url.isEmpty() ? base : request.url);
    if (request.query.isEmpty())
        return url;
    // Encoded by hand: a "+" must reach the server as "%2B", not as a blank.
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QueryItem &item : request.query.items()) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(item.key) + '=' + QUrl::toPercentEncoding(item.value);
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

namespace {
int g_inFlight = 0;

// Counts a request from its start to its end, whichever way it ends.
struct InFlight
{
    InFlight() { ++g_inFlight; }
    ~InFlight() { --g_inFlight; }
    Q_DISABLE_COPY_MOVE(InFlight)
};
} // namespace

int HttpClient::requestsInFlight()
{
    return g_inFlight;
}

QNetworkReply *HttpClient::_start(const HttpRequest &request, bool *hasBody)
{
    QNetworkRequest http(requestUrl(m_options.baseUrl, request));
    http.setSslConfiguration(processSslConfiguration());
    // The hook's headers (the session's token and county) go only where they were meant for:
    // a redirect to another scheme, host or port is refused.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const bool isMultipart = !request.multipart.isEmpty();
    for (const auto &[name, value] : m_options.defaultHeaders) {
        if (isMultipart && name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        http.setRawHeader(name, value);
    }
    for (const auto &[name, value] : request.headers)
        http.setRawHeader(name, value);
    if (request.rawBody && !request.rawContentType.isEmpty())
        http.setRawHeader("Content-Type", request.rawContentType);
    if (m_options.hook)
        m_options.hook(http);

    QByteArray body;
    if (request.json)
        body = encodeJson(*request.json);
    else if (request.rawBody)
        body = *request.rawBody;
    *hasBody = isMultipart || !body.isEmpty();

    QNetworkAccessManager *manager = m_pool->manager;
    if (!manager)
        throw TransportError(TransportError::Kind::Cancel, QStringLiteral("the application has ended"));
    QNetworkReply *reply = nullptr;
    using Method = HttpRequest::Method;
    if (isMultipart) {
        QHttpMultiPart *multipart = buildMultipart(request.multipart, nullptr);
        const QByteArray verb = request.method == Method::Put ? "PUT" : "POST";
        reply = manager->sendCustomRequest(http, verb, multipart);
        multipart->setParent(reply);
        return reply;
    }
    switch (request.method) {
    case Method::Get:
        return body.isEmpty() ? manager->get(http) : manager->sendCustomRequest(http, "GET", body);
    case Method::Post:
        return manager->post(http, body);
    case Method::Put:
        return manager->put(http, body);
    case Method::Delete:
        return manager->sendCustomRequest(http, "DELETE", body);
    }
    return reply;
}

namespace {

// One request's reply, from its start to its end, whichever way it ends: listed in flight on
// its pool, which it keeps alive, and deleted after the coroutine has let go of it. The
// coroutine touches nothing of its client after the reply finished: the client may be gone.
class ReplyOwner
{
public:
    ReplyOwner(std::shared_ptr<HttpClient::Pool> pool, QNetworkReply *reply) : m_pool(std::move(pool)), m_reply(reply)
    {
        m_pool->replies.push_back(reply);
    }
    ~ReplyOwner()
    {
        std::erase(m_pool->replies, m_reply.data());
        if (m_reply)
            m_reply->deleteLater();
    }
    Q_DISABLE_COPY_MOVE(ReplyOwner)

    QNetworkReply *get() const { return m_reply; }
    QNetworkReply *operator->() const { return m_reply; }

private:
    std::shared_ptr<HttpClient::Pool> m_pool;
    QPointer<QNetworkReply> m_reply;
};

PhaseTimer *timePhases(QNetworkReply *reply, bool hasBody, const HttpRequest &request, const HttpClient::Options &options)
{
    return new PhaseTimer(reply, hasBody, request.connectTimeout.value_or(options.connectTimeout),
                          request.sendTimeout ? request.sendTimeout : options.sendTimeout,
                          request.receiveTimeout.value_or(options.receiveTimeout), request.totalTimeout);
}

// Throws the failure of the request itself, when there was one.
void throwTransportFailure(QNetworkReply *reply, const PhaseTimer &phases)
{
    if (const auto expired = phases.expired())
        throw TransportError(*expired, reply->errorString());
    const QNetworkReply::NetworkError error = reply->error();
    if (isNetworkLayerError(error) || (error != QNetworkReply::NoError && statusOf(reply) == 0)) {
        const auto kind = kindOf(error, phases.sawSslErrors());
        QString cause = reply->errorString();
        if (error == QNetworkReply::SslHandshakeFailedError)
            cause = QStringLiteral("HandshakeException: ") + cause;
        throw TransportError(kind, cause);
    }
}

} // namespace

QCoro::Task<HttpReply> HttpClient::send(HttpRequest request)
{
    const InFlight inFlight;
    bool hasBody = false;
    const ReplyOwner reply(m_pool, _start(request, &hasBody));
    PhaseTimer *phases = timePhases(reply.get(), hasBody, request, m_options);
    const StatusRule rule = request.statusRule ? request.statusRule : m_options.statusRule;

    if (!reply->isFinished())
        co_await qCoro(reply.get()).waitForFinished();

    // An aborted reply (its client gone) is closed and has no body to read.
    throwTransportFailure(reply.get(), *phases);
    HttpReply out = readReply(reply.get(), request.responseType);
    if (!rule(out.status))
        throw TransportError(TransportError::Kind::BadResponse, reply->errorString(), std::move(out));
    co_return out;
}

HttpReply decodedBytes(HttpReply reply)
{
    if (reply.kind == HttpReply::BodyKind::Bytes)
        decodeAuto(reply, reply.header("content-type"));
    return reply;
}

bool declaresJson(const HttpReply &reply)
{
    return isJsonContentType(reply.header("content-type"));
}

void CancelToken::cancel() const
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    if (const auto onCancel = std::exchange(m_state->onCancel, {}))
        onCancel();
}

QCoro::Task<QString> HttpClient::download(HttpRequest request, QString targetPath, DownloadOptions options)
{
    const InFlight inFlight;
    const auto cannotWrite = [&targetPath](const QString &why) {
        return AppError(QStringLiteral("Fișierul %1 nu a putut fi scris: %2")
                            .arg(QDir::toNativeSeparators(targetPath), why));
    };
    // The temporary file sits beside the target and is removed unless committed.
    QSaveFile file(targetPath);
    file.setDirectWriteFallback(false);
    if (options.cancel.isCancelled())
        throw TransportError(TransportError::Kind::Cancel, QStringLiteral("cancelled before the start"));
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(file.errorString());

    bool hasBody = false;
    const ReplyOwner reply(m_pool, _start(request, &hasBody));
    PhaseTimer *phases = timePhases(reply.get(), hasBody, request, m_options);
    const StatusRule rule = request.statusRule ? request.statusRule : m_options.statusRule;

    // Only an accepted status streams into the file; the body of a refused one is kept for
    // the error, up to a limit, as `send` would give it.
    constexpr qsizetype kRefusedBodyLimit = 1 << 20;
    QByteArray refusedBody;
    QString writeError;
    qint64 written = 0;
    auto drain = [&] {
        if (!reply->isOpen()) // aborted
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        if (!rule(statusOf(reply.get()))) {
            refusedBody += chunk.left(kRefusedBodyLimit - refusedBody.size());
            return;
        }
        if (!writeError.isEmpty())
            return;
        if (file.write(chunk) != chunk.size()) {
            writeError = file.errorString();
            reply->abort();
            return;
        }
        written += chunk.size();
    };
    // Undone when the download ends, before the reply it watches goes.
    struct Hooks
    {
        std::vector<QMetaObject::Connection> connections;
        std::shared_ptr<CancelToken::State> cancel;
        ~Hooks()
        {
            for (const QMetaObject::Connection &c : connections)
                QObject::disconnect(c);
            cancel->onCancel = nullptr;
        }
    } hooks{{}, options.cancel.m_state};
    hooks.connections.push_back(QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain));
    if (options.progress)
        hooks.connections.push_back(
            QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), options.progress));
    // Queued: the caller's click handler returns first, and the download ends on the next turn.
    hooks.cancel->onCancel = [r = QPointer<QNetworkReply>(reply.get())] {
        if (r)
            QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    };

    if (!reply->isFinished())
        co_await qCoro(reply.get()).waitForFinished();
    drain();

    if (!writeError.isEmpty())
        throw cannotWrite(writeError);
    if (options.cancel.isCancelled())
        throw TransportError(TransportError::Kind::Cancel, reply->errorString());
    throwTransportFailure(reply.get(), *phases);
    HttpReply answer = readReply(reply.get(), request.responseType, refusedBody);
    if (!rule(answer.status))
        throw TransportError(TransportError::Kind::BadResponse, reply->errorString(), std::move(answer));
    // Qt resends a request once when a connection drops, and the second answer would follow
    // the first one's bytes: a body of another length than the server declared is broken.
    // (Qt drops the length of a body it decompresses, so that case is not caught here.)
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && declared.toLongLong() != written)
        throw TransportError(TransportError::Kind::ConnectionError,
                             QStringLiteral("received %1 of %2 bytes").arg(written).arg(declared.toLongLong()));
    if (!file.commit())
        throw cannotWrite(file.errorString());
    co_return targetPath;
}

} // namespace net
