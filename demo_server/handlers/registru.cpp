#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDebug>

namespace demo {

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

constexpr int kMinimParola = 6;

const Session *registrySession(const DemoServer &server, const Request &request)
{
    const QByteArray bearer = request.header("Authorization");
    if (!bearer.startsWith("Bearer "))
        return nullptr;
    const Session *found = server.session(QString::fromUtf8(bearer.mid(7)));
    return found && found->tip == s(u"registru") ? found : nullptr;
}

QJsonObject accountByEmail(const Request &request, const QString &email)
{
    for (const QJsonValue &item : request.store->list(s(u"registru_conturi"), s(u"conturi"))) {
        const QJsonObject account = item.toObject();
        if (account.value(s(u"email")).toString().compare(email.trimmed(), Qt::CaseInsensitive) == 0)
            return account;
    }
    return {};
}

void updateAccount(Request &request, const QString &email, const std::function<void(QJsonObject &)> &change)
{
    QJsonArray accounts = request.store->list(s(u"registru_conturi"), s(u"conturi"));
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        QJsonObject account = accounts.at(i).toObject();
        if (account.value(s(u"email")).toString().compare(email, Qt::CaseInsensitive) == 0) {
            change(account);
            accounts.replace(i, account);
        }
    }
    request.store->setList(s(u"registru_conturi"), s(u"conturi"), accounts);
}

} // namespace

void registerRegistruHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    DemoServer *srv = &server;

    server.on(scoala, s(u"registru_login"), [srv](Request &request) {
        const QJsonObject body = request.object();
        const QJsonObject account = accountByEmail(request, body.value(s(u"email")).toString());
        if (account.isEmpty() || account.value(s(u"parola")).toString() != body.value(s(u"parola")).toString())
            return Reply::fail(s(u"Email sau parolă greșită."), 401);
        Session session;
        session.tip = s(u"registru");
        session.cont = account;
        const Session &opened = srv->openSession(session);
        return Reply::ok(QJsonObject{{s(u"token"), opened.token},
                                     {s(u"utilizator"), account.value(s(u"utilizator"))},
                                     {s(u"schimba_parola"), account.value(s(u"schimba_parola")).toBool()}});
    }, Access::Public);

    // Every other registry action needs the registry's own token; a pending new password blocks the data.
    auto signedIn = [srv](std::function<Reply(Request &, const Session &)> handler) {
        return [srv, handler](Request &request) {
            const Session *session = registrySession(*srv, request);
            if (!session)
                return Reply::fail(s(u"Sesiunea registrului a expirat. Autentificați-vă din nou."), 401);
            return handler(request, *session);
        };
    };
    auto blockedByNewPassword = [](const Request &request, const Session &session) {
        const QJsonObject account = accountByEmail(request, session.cont.value(s(u"email")).toString());
        return account.value(s(u"schimba_parola")).toBool();
    };
    auto newPasswordReply = [] {
        return Reply::json(QJsonObject{{s(u"success"), false},
                                       {s(u"message"), s(u"Schimbați parola temporară înainte de a continua.")},
                                       {s(u"data"), QJsonObject{{s(u"schimba_parola"), true}}}},
                           403);
    };

    server.on(scoala, s(u"registru_ani"), signedIn([=](Request &request, const Session &session) {
        if (blockedByNewPassword(request, session))
            return newPasswordReply();
        const QJsonObject doc = request.store->document(s(u"registru_conturi"));
        return Reply::ok(QJsonObject{{s(u"ani"), doc.value(s(u"ani"))}, {s(u"an_de_deschis"), doc.value(s(u"an_de_deschis"))}});
    }), Access::Public);
    server.on(scoala, s(u"registru_liste"), signedIn([=](Request &request, const Session &session) {
        if (blockedByNewPassword(request, session))
            return newPasswordReply();
        return Reply::ok(request.store->document(s(u"registru_conturi")).value(s(u"liste")));
    }), Access::Public);
    server.on(scoala, s(u"registru_parola_schimba"), signedIn([srv](Request &request, const Session &session) {
        const QString email = session.cont.value(s(u"email")).toString();
        const QJsonObject account = accountByEmail(request, email);
        const QJsonObject body = request.object();
        if (account.value(s(u"parola")).toString() != body.value(s(u"parola_veche")).toString())
            return Reply::fail(s(u"Parola veche nu este corectă."));
        const QString noua = body.value(s(u"parola_noua")).toString();
        if (noua.size() < kMinimParola)
            return Reply::fail(s(u"Parola nouă trebuie să aibă cel puțin 6 caractere."));
        updateAccount(request, email, [&](QJsonObject &a) {
            a.insert(s(u"parola"), noua);
            a.insert(s(u"schimba_parola"), false);
        });
        Session fresh = session;
        fresh.cont = accountByEmail(request, email);
        const Session &opened = srv->openSession(fresh);
        return Reply::ok(QJsonObject{{s(u"token"), opened.token}, {s(u"utilizator"), account.value(s(u"utilizator"))}});
    }), Access::Public);

    server.on(scoala, s(u"registru_parola_recuperare"), [](Request &request) {
        const QString email = request.object().value(s(u"email")).toString().trimmed();
        if (!accountByEmail(request, email).isEmpty()) {
            // The demo sends no e-mail: the code is shown here.
            qInfo().noquote() << "registru: codul de resetare pentru" << email << "este"
                              << request.store->document(s(u"registru_conturi")).value(s(u"cod_resetare")).toString();
        }
        return Reply::ok(); // the same answer whether or not the address has an account
    }, Access::Public);
    server.on(scoala, s(u"registru_parola_reset"), [](Request &request) {
        const QJsonObject body = request.object();
        const QString email = body.value(s(u"email")).toString().trimmed();
        const QString cod = request.store->document(s(u"registru_conturi")).value(s(u"cod_resetare")).toString();
        if (accountByEmail(request, email).isEmpty() || body.value(s(u"cod")).toString() != cod)
            return Reply::fail(s(u"Codul nu este corect sau a expirat."));
        const QString noua = body.value(s(u"parola_noua")).toString();
        if (noua.size() < kMinimParola)
            return Reply::fail(s(u"Parola nouă trebuie să aibă cel puțin 6 caractere."));
        updateAccount(request, email, [&](QJsonObject &a) {
            a.insert(s(u"parola"), noua);
            a.insert(s(u"schimba_parola"), false);
        });
        return Reply::ok();
    }, Access::Public);
}

} // namespace demo
