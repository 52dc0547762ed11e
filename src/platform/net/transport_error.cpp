/*
 * Turns a failure kind into two texts: a Romanian sentence, which the constructor passes to
 * AppError as the message, and a fixed English word from kindWord. Both switches name each kind
 * and have no default, so a compiler with switch warnings on reports a kind added to the enum but
 * not here.
 */
#include "platform/net/transport_error.h"

namespace net {
namespace {

QString messageFor(TransportError::Kind kind, const std::optional<HttpReply> &reply)
{
    using Kind = TransportError::Kind;
    switch (kind) {
    case Kind::ConnectionTimeout:
        return QStringLiteral("Conectarea la server a depășit timpul de așteptare.");
    case Kind::SendTimeout:
        return QStringLiteral("Trimiterea datelor către server a depășit timpul de așteptare.");
    case Kind::ReceiveTimeout:
        return QStringLiteral("Serverul nu a răspuns în timpul de așteptare.");
    case Kind::BadCertificate:
        return QStringLiteral("Certificatul serverului nu a putut fi verificat.");
    case Kind::BadResponse:
        // Without a reply the number shown is 0, the same value that status() returns then.
        return QStringLiteral("Serverul a răspuns cu eroare (HTTP %1).").arg(reply ? reply->status : 0);
    case Kind::Cancel:
        return QStringLiteral("Cererea a fost anulată.");
    case Kind::ConnectionError:
        return QStringLiteral("Nu se poate contacta serverul. Verificați conexiunea.");
    case Kind::Unknown:
        break;
    }
    // Reached for Unknown and for a value outside the enum.
    return QStringLiteral("Eroare de comunicare cu serverul.");
}

} // namespace

// The base class is built before the members, so messageFor reads the reply while it is still
// whole; the move into m_reply comes after.
TransportError::TransportError(Kind kind, QString cause, std::optional<HttpReply> reply)
    : AppError(messageFor(kind, reply)), m_kind(kind), m_cause(std::move(cause)), m_reply(std::move(reply))
{
}

QString TransportError::kindWord(Kind kind)
{
    switch (kind) {
    case Kind::ConnectionTimeout: return QStringLiteral("connectionTimeout");
    case Kind::SendTimeout: return QStringLiteral("sendTimeout");
    case Kind::ReceiveTimeout: return QStringLiteral("receiveTimeout");
    case Kind::BadCertificate: return QStringLiteral("badCertificate");
    case Kind::BadResponse: return QStringLiteral("badResponse");
    case Kind::Cancel: return QStringLiteral("cancel");
    case Kind::ConnectionError: return QStringLiteral("connectionError");
    case Kind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

} // namespace net
