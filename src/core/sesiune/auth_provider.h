#pragma once

#include "core/sesiune/holder.h"
#include "core/sesiune/user_session.h"

#include <optional>

#include <qcoro/qcorotask.h>

class ApiConturi;
class ApiService;

// The session holder's state: the session (none when signed out), a sign-in under way,
// and the last sign-in failure.
struct AuthState
{
    std::optional<UserSession> session;
    bool isLoading = false;
    std::optional<QString> error;

    bool signedIn() const { return session.has_value(); }
    // The session is kept when none is given; the error is replaced (none clears it).
    AuthState copyWith(bool loading, std::optional<UserSession> newSession = std::nullopt,
                       std::optional<QString> newError = std::nullopt) const;
};

// Signs every account kind in and out. Sign-in hands the token to the server client,
// keeps it in the protected credential store and the county and account kind in the
// settings; nothing reads them back, so every start begins signed out.
class AuthNotifier final : public Holder<AuthState>
{
public:
    AuthNotifier();                        // around the one ApiService
    explicit AuthNotifier(ApiConturi &api); // tests

    // True when signed in; the reason of a failure is in state().error.
    QCoro::Task<bool> loginDirect(QString utilizator, QString parola, QString judetCod, UserType tip,
                                  Veridan3Mod mod = Veridan3Mod::secretar);
    QCoro::Task<> logout();

    // The home path of a signed-in account ("/meniu" for a secretariat account).
    static QString homePath(const UserSession &session);

    static QString userTypeWire(UserType tip);
    // The texts of the failures of a sign-in request.
    static QString eroareLogin(const std::exception &failure);

private:
    QCoro::Task<QJsonObject> _cereLogin(QString utilizator, QString parola, QString judetCod, UserType tip,
                                        Veridan3Mod mod);
    QCoro::Task<> _salveaza(UserSession session);

    ApiConturi &m_api;
};

ApiService &apiServiceProvider();
AuthNotifier &authProvider();

inline const QString kTextParolaGresita = QStringLiteral("Utilizator sau parolă incorectă!");
