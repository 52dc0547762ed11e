#pragma once

#include "platform/net/http_types.h"

#include <QObject>
#include <QSslConfiguration>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkRequest;

namespace net {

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

private:
    Options m_options;
    QNetworkAccessManager *m_manager;
};

} // namespace net
