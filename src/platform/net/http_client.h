#pragma once

#include "platform/net/http_types.h"

#include <QObject>
#include <QSslConfiguration>

#include <memory>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace net {

// Stops a running download from outside (a "Renunță" button). Copies share one state; a
// token cancelled before the download starts stops it before anything is sent.
class CancelToken
{
public:
    void cancel() const;
    bool isCancelled() const { return m_state->cancelled; }

private:
    friend class HttpClient;
    struct State
    {
        bool cancelled = false;
        std::function<void()> onCancel;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

struct DownloadOptions
{
    // Bytes received so far and the total (-1 while the server has not said); on the UI loop.
    std::function<void(qint64 received, qint64 total)> progress;
    CancelToken cancel;
};

// One HTTP client over its own connection pool: a base address, separate connect,
// send and receive time-outs, default headers, one request hook and a status rule.
// Every client of the process takes its TLS settings from one process-wide factory.
//
//     net::HttpClient client({.baseUrl = u"https://host/api.php"_s});
//     const net::HttpReply reply = co_await client.send({.query = {{u"action"_s, u"an_scolar"_s}}});
//
// Failures of the request itself are thrown as `net::TransportError`.
class HttpClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)
public:
    struct Options
    {
        QString baseUrl;
        std::chrono::milliseconds connectTimeout{15000};
        std::chrono::milliseconds receiveTimeout{30000};
        std::optional<std::chrono::milliseconds> sendTimeout;
        QList<std::pair<QByteArray, QByteArray>> defaultHeaders;
        std::function<void(QNetworkRequest &)> hook;
        StatusRule statusRule;   // empty: 200 to 299
    };

    explicit HttpClient(Options options, QObject *parent = nullptr);
    ~HttpClient() override;

    QCoro::Task<HttpReply> send(HttpRequest request);

    // Streams the body of an accepted reply into `targetPath`, a path the program chose (a
    // name from the server goes through platform::safeServerFileName first). The bytes go to
    // a temporary file beside the target, which takes the target's name only once the whole
    // body is in, replacing a file that was there; a failed or cancelled download removes its
    // temporary file and leaves the target as it was. Returns the target's path.
    // Throws TransportError (Cancel when cancelled; BadResponse with the server's reply for a
    // refused status, nothing written) or AppError when the file cannot be written.
    // No default for `options`: GCC 12 frees a defaulted coroutine argument too early (the
    // sanitizer caught a use after free of the cancel token's state).
    QCoro::Task<QString> download(HttpRequest request, QString targetPath, DownloadOptions options);

    const QString &baseUrl() const { return m_options.baseUrl; }
    void setBaseUrl(const QString &url) { m_options.baseUrl = url; }
    const Options &options() const { return m_options; }

    // The TLS settings every client uses; the factory runs once, when the first request leaves.
    static void setSslConfigurationFactory(std::function<QSslConfiguration()> factory);
    static QSslConfiguration processSslConfiguration();

    // Requests of every client of the process that have left and not yet ended (tests wait
    // for a late reply to have been read).
    static int requestsInFlight();

    // The full address of a request, query included (for tests and error texts).
    static QUrl requestUrl(const QString &base, const HttpRequest &request);

    // Ends every client's requests (each awaiting caller gets a Cancel failure) and stops their
    // connection pools and network threads; later requests fail the same way. Runs by itself
    // when the application object goes, so no network thread outlives it.
    static void closeAll();

    // The connection pool and the requests in flight over it. A client that goes while requests
    // are in flight aborts them and leaves its pool to them: each awaiting coroutine still
    // resumes (with a Cancel failure), and the last one to end takes the pool with it.
    struct Pool;

private:
    // Builds the request with the client's headers, hook and TLS settings, and sends it.
    QNetworkReply *_start(const HttpRequest &request, bool *hasBody);

    Options m_options;
    std::shared_ptr<Pool> m_pool;
};

// A reply read as bytes decoded as `ResponseType::Auto` would have decoded it, for a caller
// that reads the bytes itself when it can and falls back to the usual reading.
HttpReply decodedBytes(HttpReply reply);
// Whether the server declares the body as JSON (the condition of that decoding).
bool declaresJson(const HttpReply &reply);

} // namespace net
