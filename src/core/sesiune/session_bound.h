#pragma once

#include "core/sesiune/auth_provider.h"

#include <functional>
#include <memory>

// A per-area service (teachers, pupils, forum, portfolio, questionnaires) built from the
// session and rebuilt when the session has changed since it was built.
//
//     CadreApiService &cadreApi()
//     {
//         static SessionBound<CadreApiService> bound([](const UserSession *s) {
//             return std::make_shared<CadreApiService>(s ? s->judetCod : QString(), s ? s->token : QString());
//         });
//         return *bound.get();
//     }
template<typename Service>
class SessionBound
{
public:
    using Factory = std::function<std::shared_ptr<Service>(const UserSession *session)>;
    explicit SessionBound(Factory build) : m_build(std::move(build)) {}

    // Callers that keep the pointer across a co_await keep the service alive too.
    std::shared_ptr<Service> get()
    {
        const std::optional<UserSession> &session = authProvider().state().session;
        if (!m_service || session != m_session) {
            m_service = m_build(session ? &*session : nullptr);
            m_session = session;
        }
        return m_service;
    }

    // The next `get` builds anew.
    void reset() { m_service.reset(); }

private:
    Factory m_build;
    std::shared_ptr<Service> m_service;
    std::optional<UserSession> m_session;
};
