#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace net {
class HttpClient;
}

// The teacher's portfolio service, rebuilt from the session (county, token, CNP).
// For now it carries the support message sent from the portfolio.
class PortofoliuApiService
{
    Q_DISABLE_COPY_MOVE(PortofoliuApiService)
public:
    PortofoliuApiService(QString baseUrl, QString judetCod, QString token, QString cnp);
    ~PortofoliuApiService();

    static constexpr char16_t kScript[] = u"/cataloage/api_cadre/portofoliu_api.php";

    // The reply when its "success" is true; any other outcome throws AppError with a Romanian text.
    QCoro::Task<QJsonObject> trimiteContact(std::optional<QString> atasamentBase64, std::optional<QString> atasamentNume,
                                            QString email, QString mesaj, QString nume, QString prenume,
                                            QString scoala);

private:
    QString m_judet;
    QString m_token;
    QString m_cnp;
    std::unique_ptr<net::HttpClient> m_http;
};
