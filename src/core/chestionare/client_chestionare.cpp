/*
 * Holds the session values given at construction and builds the request headers from them through
 * `chestionare_http::antete`, anew on each call, so every request carries the same identity.
 */
#include "core/chestionare/client_chestionare.h"

#include "core/chestionare/chestionare_http.h"

ClientChestionare::ClientChestionare(QString judet, std::optional<QString> token, std::optional<QString> cnp,
                                     std::optional<UserSession> session)
    : m_judet(std::move(judet)), m_token(std::move(token)), m_cnp(std::move(cnp)), m_session(std::move(session))
{
}

QList<std::pair<QByteArray, QByteArray>> ClientChestionare::authHeaders() const
{
    return chestionare_http::antete(m_judet, m_token, m_cnp);
}
