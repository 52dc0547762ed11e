/*
 * Sends the support message over HTTP and folds the replies and transport errors it handles into
 * one contract: a successful JSON object, or an AppError whose text can be shown. The constructor
 * prepares one client with the base address and session headers, and trimiteContact posts through
 * it.
 */
#include "core/providers/portofoliu_api_service.h"

#include "core/json_util.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"
#include "platform/system/app_error.h"

using namespace Qt::StringLiterals;

PortofoliuApiService::PortofoliuApiService(QString baseUrl, QString judetCod, QString token, QString cnp)
    : m_judet(std::move(judetCod)), m_token(std::move(token)), m_cnp(std::move(cnp))
{
    net::HttpClient::Options options;
    options.baseUrl = baseUrl + QString::fromUtf16(kScript);
    // The members are read here because the initialiser list has already moved the parameters out.
    options.defaultHeaders = {{"X-Judet", m_judet.toUtf8()}, {"Authorization", "Bearer " + m_token.toUtf8()}};
    m_http = std::make_unique<net::HttpClient>(std::move(options));
}

// Defined here, where HttpClient is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PortofoliuApiService::~PortofoliuApiService() = default;

QCoro::Task<QJsonObject> PortofoliuApiService::trimiteContact(std::optional<QString> atasamentBase64,
                                                              std::optional<QString> atasamentNume, QString email,
                                                              QString mesaj, QString nume, QString prenume,
                                                              QString scoala)
{
    QJsonObject body{{u"nume"_s, nume}, {u"prenume"_s, prenume}, {u"scoala"_s, scoala},
                     {u"email"_s, email}, {u"mesaj"_s, mesaj}};
    // The attachment goes in only as a pair: a name without content, or content without a name, is
    // left out and the message is still sent.
    if (atasamentBase64 && atasamentNume) {
        body.insert(u"atasament_nume"_s, *atasamentNume);
        body.insert(u"atasament_base64"_s, *atasamentBase64);
    }
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.query = net::Query{{u"action"_s, u"trimite_contact"_s}};
    request.json = QJsonValue(body);
    net::HttpReply reply;
    try {
        reply = co_await m_http->send(std::move(request));
    } catch (const net::TransportError &error) {
        // The server's own message, when it is not empty, wins over the generic texts below.
        if (error.reply() && error.reply()->isObject()) {
            const QString message = json::textForm(error.reply()->object().value(u"message"_s));
            if (!message.isEmpty())
                throw AppError(message);
        }
        // With a status the server did answer, so 503 gives "Eroare server (HTTP 503)."; otherwise
        // the text points to the connection.
        if (error.status() > 0)
            throw AppError(u"Eroare server (HTTP %1)."_s.arg(error.status()));
        throw AppError(u"Nu s-a putut contacta serverul. Verificați conexiunea la internet."_s);
    }
    if (!reply.isObject())
        throw AppError(u"Răspuns invalid de la server."_s);
    const QJsonObject data = reply.object();
    const QJsonValue success = data.value(u"success"_s);
    // Only a JSON true counts; 1 or "true" goes on to the error below.
    if (success.isBool() && success.toBool())
        co_return data;
    const QString message = json::textForm(data.value(u"message"_s));
    throw AppError(message.isEmpty() ? u"Eroare server"_s : message);
}
