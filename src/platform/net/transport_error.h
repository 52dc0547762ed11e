#pragma once

#include "platform/net/http_types.h"
#include "platform/system/app_error.h"

namespace net {

// The failure of a request itself: a time-out, no connection, a refused certificate,
// or a status that the request's rule refuses. Carries the reply when the server answered.
class TransportError : public AppError
{
public:
    enum class Kind { ConnectionTimeout, SendTimeout, ReceiveTimeout, BadCertificate, BadResponse, Cancel,
                      ConnectionError, Unknown };

    TransportError(Kind kind, QString cause, std::optional<HttpReply> reply = std::nullopt);

    Kind kind() const { return m_kind; }
    // The kind as the wire's error texts name it ("connectionTimeout", "badResponse", ...).
    QString kindWord() const { return kindWord(m_kind); }
    static QString kindWord(Kind kind);
    // The underlying cause as the network layer worded it.
    const QString &cause() const { return m_cause; }
    const std::optional<HttpReply> &reply() const { return m_reply; }
    int status() const { return m_reply ? m_reply->status : 0; }

private:
    Kind m_kind;
    QString m_cause;
    std::optional<HttpReply> m_reply;
};

} // namespace net
