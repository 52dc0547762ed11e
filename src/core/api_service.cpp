/*
 * Gives the process its one school-server client and two requests that need no session: whether a
 * newer build exists, and the installer's bytes. The overloads without an address pass on the
 * configured one. The others build an HTTP client of their own, send one query and turn an
 * exception into a plain answer.
 */
#include "core/api_service.h"

#include "core/server_config.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

ApiService::ApiService() = default;

ApiService &ApiService::instance()
{
    static ApiService *service = new ApiService; // lives for the process, like its connections
    return *service;
}

namespace {

// The path is joined to the address as it stands, and fromUtf16 without a length needs a
// zero-terminated kScoalaPath.
net::HttpClient::Options gateOptions(const QString &baseUrl, std::chrono::milliseconds connect,
                                     std::chrono::milliseconds receive)
{
    net::HttpClient::Options options;
    options.baseUrl = baseUrl + QString::fromUtf16(server_config::kScoalaPath);
    options.connectTimeout = connect;
    options.receiveTimeout = receive;
    return options;
}

} // namespace

QCoro::Task<QJsonObject> ApiService::checkVersiune(int buildNumber)
{
    co_return co_await checkVersiune(server_config::baseUrl(), buildNumber);
}

QCoro::Task<std::optional<QByteArray>> ApiService::downloadUpdate()
{
    co_return co_await downloadUpdate(server_config::baseUrl());
}

// The address is taken by value: the coroutine suspends, and a reference to the caller's temporary
// could dangle.
QCoro::Task<QJsonObject> ApiService::checkVersiune(QString baseUrl, int buildNumber)
{
    const QJsonObject noUpdate{{u"needs_update"_s, false}};
    try {
        net::HttpClient client(gateOptions(baseUrl, 10s, 10s));
        net::HttpRequest request;
        request.query = {{u"action"_s, u"check_versiune"_s}, {u"judet"_s, u"bc"_s}, {u"versiune"_s, buildNumber}};
        const net::HttpReply reply = co_await client.send(std::move(request));
        if (!reply.isObject())
            co_return noUpdate;
        const QJsonValue data = reply.object().value(u"data"_s);
        // This answer has no needs_update key at all, while the other fallbacks carry it as false.
        if (data.isNull() || data.isUndefined())
            co_return QJsonObject{};
        co_return data.isObject() ? data.toObject() : noUpdate;
    } catch (...) {
        co_return noUpdate;
    }
}

QCoro::Task<std::optional<QByteArray>> ApiService::downloadUpdate(QString baseUrl)
{
    try {
        net::HttpClient client(gateOptions(baseUrl, 15s, 300s));
        net::HttpRequest request;
        request.query = {{u"action"_s, u"download_update"_s}, {u"judet"_s, u"bc"_s}, {u"platforma"_s, u"windows"_s}};
        request.responseType = net::ResponseType::Bytes;
        const net::HttpReply reply = co_await client.send(std::move(request));
        // An empty body still counts as a reply; only an exception gives nullopt.
        co_return reply.raw.isNull() ? QByteArray("") : reply.raw;
    } catch (...) {
        co_return std::nullopt;
    }
}
