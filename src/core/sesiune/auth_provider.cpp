/*
 * Signs accounts in and out and publishes the outcome as one state value. A sign-in marks the
 * state as loading, sends the request that fits the account kind, checks the shape of the reply
 * and builds a session from it. The server client gets the token first, then the stores are
 * written, and only after that is the session published, so watchers that react to it find the
 * client already set. A sign-out goes the same way: client, stores, state.
 */
#include "core/sesiune/auth_provider.h"

#include "core/api_service.h"
#include "core/certificate_server.h"
#include "core/documente_word/word_editor.h"
#include "foundation/json_util.h"
#include "platform/system/app_settings.h"
#include "platform/system/credential_store.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Saving and sign-out share these keys; a key changed in one place only would leave its entry
// behind after sign-out.
const QString kToken = u"token"_s;
const QString kJudetCod = u"judet_cod"_s;
const QString kUserType = u"user_type"_s;

} // namespace

AuthState AuthState::copyWith(bool loading, std::optional<UserSession> newSession,
                              std::optional<QString> newError) const
{
    AuthState next;
    // During a sign-in from a signed-in state the old session stays, and it also survives a failed
    // attempt.
    next.session = newSession ? std::move(newSession) : session;
    next.isLoading = loading;
    next.error = std::move(newError);
    return next;
}

AuthNotifier::AuthNotifier() : AuthNotifier(ApiService::instance()) {}

// No session is restored at start: the stored token is never read back.
AuthNotifier::AuthNotifier(ApiConturi &api) : m_api(api) {}

QString AuthNotifier::userTypeWire(UserType tip)
{
    switch (tip) {
    case UserType::cadre: return u"cadre"_s;
    case UserType::elev: return u"elev"_s;
    case UserType::veridan3: break;
    }
    return u"veridan3"_s;
}

QString AuthNotifier::homePath(const UserSession &session)
{
    // The account kind is asked first because only veridan3 sessions get their mode from the
    // reply; the others keep the default, secretar, which would lead to /meniu.
    if (session.userType == UserType::cadre)
        return u"/cadre"_s;
    if (session.userType == UserType::elev)
        return u"/elev"_s;
    switch (session.mod) {
    case Veridan3Mod::catalog: return u"/administrare-catalog"_s;
    case Veridan3Mod::biblioteca: return u"/biblioteca"_s;
    case Veridan3Mod::cantina: return u"/cantina"_s;
    case Veridan3Mod::mru: return u"/mru"_s;
    case Veridan3Mod::curriculum: return u"/curriculum"_s;
    case Veridan3Mod::contabilitate: return u"/contabilitate"_s;
    case Veridan3Mod::isjAdmin: return u"/isj-admin"_s;
    case Veridan3Mod::secretar: break;
    }
    return u"/meniu"_s;
}

QString AuthNotifier::eroareLogin(const std::exception &failure)
{
    QString text;
    if (const auto *transport = dynamic_cast<const net::TransportError *>(&failure)) {
        const auto &reply = transport->reply();
        // A message in the reply's own JSON wins and is returned as it stands, before any code is
        // looked for.
        if (reply && reply->isObject()) {
            const QString message = json::textForm(reply->object().value(u"message"_s));
            if (!message.isEmpty())
                return message;
        }
        text = transport->message() + u' ' + transport->cause();
    } else if (const auto *appError = dynamic_cast<const AppError *>(&failure)) {
        text = appError->message();
    } else {
        text = QString::fromUtf8(failure.what());
    }
    // The codes are looked for in the words of the message, not in an address it quotes:
    // a port or a path such as ":40312" must not turn a lost connection into a wrong password.
    static const QRegularExpression adresa(u"\\S+://\\S*"_s);
    // Everything from the start of the word holding "://" to the next blank goes, port and path
    // included, while a text such as "error 401" keeps its code.
    text.remove(adresa);
    if (text.contains(u"401"_s) || text.contains(u"400"_s) || text.contains(u"403"_s))
        return kTextParolaGresita;
    if (CertificateServer::esteEroareCertificat(failure))
        return u"Legătura securizată cu serverul nu a putut fi verificată pe acest calculator. "
               u"Verificați data și ora calculatorului, apoi încercați din nou."_s;
    return u"Verificați conexiunea la internet."_s;
}

// The arguments come by value because the coroutine may go on after the caller's own strings are
// gone. Only the veridan3 request carries the mode.
QCoro::Task<QJsonObject> AuthNotifier::_cereLogin(QString utilizator, QString parola, QString judetCod,
                                                  UserType tip, Veridan3Mod mod)
{
    switch (tip) {
    case UserType::elev: co_return co_await m_api.loginElev(utilizator, parola, judetCod);
    case UserType::cadre: co_return co_await m_api.loginCadre(utilizator, parola, judetCod);
    case UserType::veridan3: break;
    }
    co_return co_await m_api.loginVeridan3(utilizator, parola, judetCod, veridan3ModName(mod));
}

QCoro::Task<bool> AuthNotifier::loginDirect(QString utilizator, QString parola, QString judetCod, UserType tip,
                                            Veridan3Mod mod)
{
    // The notifier lives for the process; the guard only matters for a test's own notifier.
    QPointer<AuthNotifier> self(this);
    publish(state().copyWith(true));
    QJsonObject reply;
    try {
        reply = co_await _cereLogin(utilizator, parola, judetCod, tip, mod);
    } catch (const std::exception &failure) {
        if (self)
            publish(state().copyWith(false, std::nullopt, eroareLogin(failure)));
        co_return false;
    }
    if (!self)
        co_return false;

    // Only a JSON true counts as success; 1 or "true" is handled as a refusal and shows the
    // server's message, or the wrong-password text when that is missing or null.
    const QJsonValue success = reply.value(u"success"_s);
    if (!(success.isBool() && success.toBool())) {
        const QJsonValue message = reply.value(u"message"_s);
        publish(state().copyWith(false, std::nullopt,
                                 reply.contains(u"message"_s) && !message.isNull() ? json::textForm(message)
                                                                                  : kTextParolaGresita));
        co_return false;
    }
    const QJsonValue data = reply.value(u"data"_s);
    // An absent or null user is accepted because the session is then read from data itself; a user
    // that is text or a list is refused.
    const QJsonValue user = data.toObject().value(u"user"_s);
    if (!data.isObject() || !(user.isUndefined() || user.isNull() || user.isObject())) {
        publish(state().copyWith(false, std::nullopt, u"Răspuns neașteptat de la server la autentificare."_s));
        co_return false;
    }

    UserSession session;
    switch (tip) {
    case UserType::elev: session = UserSession::fromElev(data.toObject(), judetCod); break;
    case UserType::cadre: session = UserSession::fromCadre(data.toObject(), judetCod); break;
    case UserType::veridan3: session = UserSession::fromVeridan3(data.toObject(), judetCod); break;
    }
    m_api.setAuth(session.token, judetCod, tip);
    co_await _salveaza(session);
    // The client already holds the token, so the sign-in counts even with no holder left to
    // publish it.
    if (!self)
        co_return true;
    // Queued for the event loop, so it runs after the publish below.
    QTimer::singleShot(0, this, [] { WordEditor::cleanupOldDocxFiles(); });
    publish(state().copyWith(false, session));
    co_return true;
}

// A store that fails or is missing does not fail the sign-in: the token is only kept
// for the operating system's sake and is never read back.
QCoro::Task<> AuthNotifier::_salveaza(UserSession session)
{
    co_await platform::credentialStore().write(kToken, session.token);
    QSettings &settings = platform::appSettings();
    settings.setValue(kJudetCod, session.judetCod);
    settings.setValue(kUserType, userTypeWire(session.userType));
    settings.sync();
}

QCoro::Task<> AuthNotifier::logout()
{
    QPointer<AuthNotifier> self(this);
    // The client is cleared before the first wait, so it does not keep the token while the store
    // is being emptied.
    m_api.clearAuth();
    co_await platform::credentialStore().remove(kToken);
    QSettings &settings = platform::appSettings();
    settings.remove(kJudetCod);
    settings.remove(kUserType);
    settings.sync();
    // A fresh state also clears an old error and the loading flag.
    if (self)
        publish(AuthState{});
}

ApiService &apiServiceProvider()
{
    return ApiService::instance();
}

AuthNotifier &authProvider()
{
    return appHolder<AuthNotifier>();
}
