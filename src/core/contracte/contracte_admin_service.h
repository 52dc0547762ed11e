#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace net {
class HttpClient;
class TransportError;
struct HttpReply;
} // namespace net

namespace contracte {

// The one client of the contracts back office ("/contracte_admin/api" on the configured
// server). It trades the main session's token for a back-office token (the bridge) and keeps
// that token and the subscriber record in memory only: never written anywhere, never logged,
// forgotten on leaving the module and as soon as the main session ends or changes. It also
// makes the four school-endpoint calls that the module needs, with the main session's
// credentials. Failures are `ApiMesajError`s (or the HTTP client's own `TransportError`
// where no text of ours applies).
class ContracteAdminService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContracteAdminService)
public:
    static ContracteAdminService &_instance();

    // The back office's address, always derived from the configured server.
    static QString baseUrl();

    const std::optional<QString> &token() const { return m_token; }
    const std::optional<QJsonObject> &abonat() const { return m_abonat; }
    // A back-office token obtained with this main-session token is held.
    bool areTokenPentru(const QString &mainToken) const;

    QCoro::Task<> ensureLoggedIn(QString mainToken, QString judet);
    QCoro::Task<> _loginFromVeridan3(QString mainToken, QString judet);

    QCoro::Task<QJsonObject> fetchDateUnitateRaw(QString mainToken, QString judet);
    // Each value as text, or null for none.
    QCoro::Task<QJsonObject> updateDateUnitate(QMap<QString, std::optional<QString>> valori, QString mainToken,
                                               QString judet);
    QCoro::Task<QMap<QString, QString>> fetchDateUnitatePentruDocumente(QString mainToken, QString judet);
    QCoro::Task<QList<QJsonObject>> fetchCadreFromVeridan3(QString mainToken, QString judet);
    QCoro::Task<QJsonObject> syncCadrePf(QList<QJsonObject> cadre);

    static QJsonObject _unwrap(const net::HttpReply &reply);
    static std::optional<QString> _extractMessage(const net::TransportError &error);
    // "data" of a school-endpoint reply as a map of texts (a number as its text, null as "").
    static QMap<QString, QString> _valoriText(const QJsonObject &data);

    void clearAuth();

private:
    ContracteAdminService();
    ~ContracteAdminService() override;
    // The school endpoint's POST with the main session's headers; the reply unwrapped.
    QCoro::Task<QJsonObject> _postScoala(QString action, QJsonObject body, QString mainToken, QString judet);
    // A school-endpoint read's "data" (an object, else empty); a failed transport throws its
    // message or `faraTransport`, a refusal its message or `refuzat`.
    QCoro::Task<QJsonObject> _citesteScoala(QString action, QString mainToken, QString judet, QString faraTransport,
                                            QString refuzat);

    std::unique_ptr<net::HttpClient> m_http;
    std::optional<QString> m_token;
    std::optional<QJsonObject> m_abonat;
    QString m_mainToken;   // the main session's token the held one was obtained with
};

} // namespace contracte
