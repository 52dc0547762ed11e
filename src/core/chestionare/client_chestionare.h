#pragma once

#include "core/sesiune/session_bound.h"
#include "core/sesiune/user_session.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// What the questionnaire and satisfaction scripts' clients share: the county, token and CNP
// of the session they were built from, never changed, and the headers sent with them.
class ClientChestionare
{
public:
    ClientChestionare(QString judet, std::optional<QString> token, std::optional<QString> cnp,
                      std::optional<UserSession> session);

    const QString &judet() const { return m_judet; }
    const std::optional<QString> &token() const { return m_token; }
    const std::optional<QString> &cnp() const { return m_cnp; }
    const std::optional<UserSession> &session() const { return m_session; }

    // Also for fetching the images.
    QList<std::pair<QByteArray, QByteArray>> authHeaders() const;

private:
    QString m_judet;
    std::optional<QString> m_token;
    std::optional<QString> m_cnp;
    std::optional<UserSession> m_session;
};

// The client of the session on show, a new one when the session changes; without a session,
// one for "bc" with no credentials.
template<typename Client>
std::shared_ptr<Client> clientSesiune()
{
    static SessionBound<Client> bound([](const UserSession *s) {
        if (!s)
            return std::make_shared<Client>(QStringLiteral("bc"), std::nullopt, std::nullopt, std::nullopt);
        return std::make_shared<Client>(s->judetCod, s->token, s->utilizator, *s);
    });
    return bound.get();
}
