/*
 * Signs people in by matching a county and a key field against the stored account lists, opens a
 * session that holds the account, and answers with its token. Recovery finds accounts by the same
 * match and writes the new password into the same record, where the next sign-in reads it. One
 * function serves the five unit sign-ins, which differ only in the modes they accept, and another
 * serves teachers and pupils. The reads at the end take the school's data from the store, and the
 * pupil list adds its own check of the session.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QJsonArray>
#include <QString>

#include <functional>

// Sign-in for every account kind, account recovery, the support message and the general
// reads (the unit's own account is in administrare.cpp). Accounts live in "conturi.json"; years in "ani_scolari.json".
namespace demo {
namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Only this mode is spelled differently in the reply. The session and the account's "moduri" keep
// "isjAdmin"; other modes pass through unchanged.
QString modWire(const QString &mod)
{
    return mod == s(u"isjAdmin") ? s(u"isj_admin") : mod;
}

// The account of a kind ("veridan3", "cadre", "elev") whose key field matches in the county.
QJsonObject findAccount(const Request &request, const QString &kind, const QString &keyField, const QString &key)
{
    // Only the request's county is lowercased, so "Cluj" finds an account stored under "cluj";
    // stored counties must already be lowercase. The key itself must match exactly, including
    // case.
    const QString judet = request.param(s(u"judet")).toLower();
    for (const QJsonValue &item : request.store->list(s(u"conturi"), kind)) {
        const QJsonObject account = item.toObject();
        if (account.value(s(u"judet")).toString() == judet && account.value(keyField).toString() == key)
            return account;
    }
    // An empty object stands for "not found", so callers test isEmpty() before relying on any
    // field.
    return {};
}

// Changes the account that findAccount would give, in place; false when there is none.
bool updateAccount(const Request &request, const QString &kind, const QString &keyField, const QString &key,
                   const std::function<void(QJsonObject &)> &change)
{
    const QString judet = request.param(s(u"judet")).toLower();
    QJsonArray accounts = request.store->list(s(u"conturi"), kind);
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        QJsonObject account = accounts.at(i).toObject();
        // The test must stay the same as in findAccount; otherwise a reset could check one account
        // and change another.
        if (account.value(s(u"judet")).toString() != judet || account.value(keyField).toString() != key)
            continue;
        // The callback edits a copy, which has to be put back into the array and the array into
        // the store before the change counts.
        change(account);
        accounts.replace(i, account);
        request.store->setList(s(u"conturi"), kind, accounts);
        return true;
    }
    return false;
}

// An unknown user and a wrong password get the same answer, so the reply does not tell which of
// the two was wrong.
Reply wrongCredentials()
{
    return Reply::fail(s(u"Utilizator sau parolă incorectă."));
}

// Gives 0 when the document has no current year.
int currentYear(const Request &request)
{
    return request.store->document(s(u"conturi")).value(s(u"an_scolar_curent")).toInt();
}

// The parameter "allowed" holds the modes that the calling action accepts. The checks run from
// account to password to mode, and a session is opened only after all three.
Reply loginVeridan3(DemoServer &server, Request &request, const QStringList &allowed)
{
    const QJsonObject body = request.object();
    const QString mod = body.value(s(u"mod")).toString();
    QJsonObject account = findAccount(request, s(u"veridan3"), s(u"utilizator"),
                                            body.value(s(u"utilizator")).toString());
    // A mode whose password was changed on its own account screen keeps its own.
    const QString parola = account.value(s(u"parole")).toObject().value(mod).toString(account.value(s(u"parola")).toString());
    // The password compared is the mode's entry in "parole", or the general "parola" when there is
    // none. The isEmpty test is needed because an unknown user yields an empty password, which an
    // absent one in the body would equal.
    if (account.isEmpty() || parola != body.value(s(u"parola")).toString())
        return wrongCredentials();
    // The mode must be accepted by this action and also granted to the account. An account holding
    // "mru" is still refused by the plain login, whose list lacks that mode.
    const QJsonArray moduri = account.value(s(u"moduri")).toArray();
    if (!allowed.contains(mod) || !moduri.contains(mod))
        return Reply::fail(s(u"Contul nu are acces la modul ales."));

    // The school's accounts carry its one name, as every module that names the unit reads it.
    if (esteScoala(*request.store, account.value(s(u"id_unitate")).toInt()))
        account.insert(s(u"unitate_nume"), identitateScoala(*request.store).denumire);
    // The session is filled after the unit's name was set, so it carries the same name as the
    // reply. The stored account is not changed by this.
    Session session;
    session.judet = account.value(s(u"judet")).toString();
    session.tip = s(u"veridan3");
    session.mod = mod;
    session.idUnitate = account.value(s(u"id_unitate")).toInt();
    session.cont = account;
    // The token is read from the session that openSession returns, as the local one is never given
    // a token here.
    const Session &opened = server.openSession(session);

    // The reply is built key by key, so the password fields of the account stay out of it.
    QJsonObject user{{s(u"id_unitate"), session.idUnitate},
                     {s(u"utilizator"), account.value(s(u"utilizator"))},
                     {s(u"nume"), account.value(s(u"nume"))},
                     {s(u"prenume"), account.value(s(u"prenume"))},
                     {s(u"nume_prenume"), account.value(s(u"nume_prenume"))},
                     {s(u"unitate_nume"), account.value(s(u"unitate_nume"))},
                     {s(u"judet_id"), account.value(s(u"judet_id"))},
                     {s(u"id_an_scolar"), currentYear(request)},
                     {s(u"mod"), modWire(mod)}};
    // Sent only when the account has it, so a client must cope with its absence.
    if (account.contains(s(u"judet_denumire")))
        user.insert(s(u"judet_denumire"), account.value(s(u"judet_denumire")));
    return Reply::ok(QJsonObject{{s(u"token"), opened.token}, {s(u"user"), user}});
}

// Teachers and pupils sign in with the CNP; their reply carries the record without "user".
Reply loginCnp(DemoServer &server, Request &request, const QString &kind, const QString &tip)
{
    // The argument "kind" picks the account list and "tip" marks the session. They differ for
    // pupils: the list is "elevi", the session type "elev". The password key also differs from the
    // unit sign-in: "password", not "parola".
    const QJsonObject body = request.object();
    const QString cnp = body.value(s(u"cnp")).toString();
    const QJsonObject account = findAccount(request, kind, s(u"cnp"), cnp);
    if (account.isEmpty() || account.value(s(u"parola")).toString() != body.value(s(u"password")).toString())
        return wrongCredentials();

    // The unit comes from "id_unit_sc" here, not "id_unitate", and no mode is set. The CNP is kept
    // in the session, so later requests can tell whose they are.
    Session session;
    session.judet = account.value(s(u"judet")).toString();
    session.tip = tip;
    session.idUnitate = account.value(s(u"id_unit_sc")).toInt();
    session.cnp = cnp;
    session.cont = account;
    const Session &opened = server.openSession(session);
    return Reply::ok(QJsonObject{{s(u"token"), opened.token},
                                 {s(u"cnp"), cnp},
                                 {s(u"nume"), account.value(s(u"nume"))},
                                 {s(u"prenume"), account.value(s(u"prenume"))},
                                 {s(u"id_unit_sc"), session.idUnitate},
                                 {s(u"judet_id"), account.value(s(u"judet_id"))},
                                 {s(u"id_an_scolar"), currentYear(request)}});
}

// The address is trimmed and lowercased before the exact comparison, so stored addresses must be
// lowercase and without outer spaces.
QJsonObject accountByEmail(const Request &request, const QString &kind, const QString &email)
{
    return findAccount(request, kind, s(u"email"), email.trimmed().toLower());
}

// Teachers and pupils recover in two steps that differ only in endpoint and account list. Both
// steps need the county as well as the address, since findAccount reads it from the request.
void registerCnpRecovery(DemoServer &server, const QString &endpoint, const QString &kind)
{
    // This step only confirms that the account exists: it stores nothing and creates no code. The
    // next step compares with "cod_resetare" from the accounts document.
    server.on(endpoint, s(u"recover_password"), [kind](Request &request) {
        if (accountByEmail(request, kind, request.param(s(u"email"))).isEmpty())
            return Reply::fail(s(u"Nu există niciun cont cu această adresă de e-mail."));
        return Reply::json(QJsonObject{{s(u"success"), true},
                                       {s(u"message"), s(u"Codul de resetare a fost trimis pe e-mail.")}});
    }, Access::Public);
    server.on(endpoint, s(u"reset_password"), [kind](Request &request) {
        const QString cod = request.store->document(s(u"conturi")).value(s(u"cod_resetare")).toString();
        // Here "token" is the reset code typed by the user, not a session token. A wrong code and
        // an unknown address get the same message.
        if (accountByEmail(request, kind, request.param(s(u"email"))).isEmpty() || request.param(s(u"token")) != cod)
            return Reply::fail(s(u"Codul de resetare nu este valid."));
        const QString noua = request.param(s(u"parola_noua"));
        if (noua.size() < 6)
            return Reply::fail(s(u"Parola nouă trebuie să aibă cel puțin 6 caractere."));
        // The address is normalised again because updateAccount compares the key as given. Its
        // result can be ignored, since the same match has just succeeded above.
        updateAccount(request, kind, s(u"email"), request.param(s(u"email")).trimmed().toLower(),
                      [&](QJsonObject &account) { account.insert(s(u"parola"), noua); });
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Parola a fost schimbată.")}});
    }, Access::Public);
}

// Depends on the store alone, so every caller gets the same unit whatever its session; a read that
// must be limited has to check the session itself.
QJsonObject schoolData(const Request &request)
{
    return scoala::unitate(*request.store);
}

} // namespace

void registerConturiHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    const QString cadre = QString::fromUtf16(kCadre);
    const QString elev = QString::fromUtf16(kElev);
    // Captured by value in the handlers, which run long after this function has returned; the
    // server must outlive them.
    DemoServer *srv = &server;

    // The plain login takes these four modes; each of the others has its own action with a list of
    // one.
    const QStringList unitModes{s(u"secretar"), s(u"catalog"), s(u"biblioteca"), s(u"cantina")};
    server.on(scoala, s(u"login"), [srv, unitModes](Request &r) { return loginVeridan3(*srv, r, unitModes); },
              Access::Public);
    server.on(scoala, s(u"mru_login"), [srv](Request &r) { return loginVeridan3(*srv, r, {s(u"mru")}); },
              Access::Public);
    server.on(scoala, s(u"curriculum_login"),
              [srv](Request &r) { return loginVeridan3(*srv, r, {s(u"curriculum")}); }, Access::Public);
    server.on(scoala, s(u"contabilitate_login"),
              [srv](Request &r) { return loginVeridan3(*srv, r, {s(u"contabilitate")}); }, Access::Public);
    // The body must say "isjAdmin", while the "mod" in the reply reads "isj_admin".
    server.on(scoala, s(u"isj_admin_login"),
              [srv](Request &r) { return loginVeridan3(*srv, r, {s(u"isjAdmin")}); }, Access::Public);
    server.on(cadre, s(u"login"), [srv](Request &r) { return loginCnp(*srv, r, s(u"cadre"), s(u"cadre")); },
              Access::Public);
    server.on(elev, s(u"login"), [srv](Request &r) { return loginCnp(*srv, r, s(u"elevi"), s(u"elev")); },
              Access::Public);

    // The kinds must be the same list names as in the two sign-ins above, or a reset would change
    // a record that the login never reads.
    registerCnpRecovery(server, cadre, s(u"cadre"));
    registerCnpRecovery(server, elev, s(u"elevi"));

    server.on(scoala, s(u"parola_recuperare"), [](Request &request) {
        const QJsonObject account = findAccount(request, s(u"veridan3"), s(u"utilizator"),
                                                request.param(s(u"utilizator")));
        const QString email = account.value(s(u"email_recuperare")).toString();
        // An unknown user also ends here, since an empty account has no recovery address either.
        if (email.isEmpty())
            return Reply::fail(s(u"Contul nu are o adresă de recuperare."));
        // Shows the first two characters and everything from the @ on: a name "secretar" becomes
        // "se***" followed by the domain.
        return Reply::ok(QJsonObject{{s(u"email_mascat"), QString(email.left(2) + s(u"***") + email.mid(email.indexOf(u'@')))}});
    }, Access::Public);
    server.on(scoala, s(u"parola_reset_token"), [](Request &request) {
        const QString cod = request.store->document(s(u"conturi")).value(s(u"cod_resetare")).toString();
        const QString utilizator = request.param(s(u"utilizator"));
        if (request.param(s(u"cod")) != cod || findAccount(request, s(u"veridan3"), s(u"utilizator"), utilizator).isEmpty())
            return Reply::fail(s(u"Codul introdus nu este corect."));
        const QString noua = request.param(s(u"parola_noua"));
        // The minimum is 4 characters for unit accounts, against 6 for teachers and pupils.
        if (noua.size() < 4)
            return Reply::fail(s(u"Parola nouă trebuie să aibă cel puțin 4 caractere."));
        // The mode's own password, when it has one, is the one its sign-in reads.
        const QString rol = request.param(s(u"rol"));
        // The general password always changes; an entry in "parole" changes only if this role
        // already has one. With an entry for "catalog" alone, a reset for "secretar" leaves that
        // entry alone, so the catalog keeps its own password.
        updateAccount(request, s(u"veridan3"), s(u"utilizator"), utilizator, [&](QJsonObject &account) {
            account.insert(s(u"parola"), noua);
            QJsonObject parole = account.value(s(u"parole")).toObject();
            if (parole.contains(rol)) {
                parole.insert(rol, noua);
                account.insert(s(u"parole"), parole);
            }
        });
        return Reply::ok();
    }, Access::Public);

    // Unlike the actions above, this read and those below do not pass Access::Public, so they fall
    // under the default access of on().
    server.on(scoala, s(u"an_scolar"), [](Request &request) {
        return Reply::ok(QJsonObject{{s(u"ani"), request.store->list(s(u"ani_scolari"), s(u"ani"))}});
    });
    server.on(scoala, s(u"structuri"), [](Request &request) {
        return Reply::ok(QJsonObject{{s(u"structuri"), schoolData(request).value(s(u"structuri"))}});
    });
    server.on(scoala, s(u"niveluri"), [](Request &request) {
        return Reply::ok(QJsonObject{{s(u"niveluri"), schoolData(request).value(s(u"niveluri"))}});
    });
    server.on(scoala, s(u"clase"), [](Request &request) {
        // A missing or non-numeric year becomes 0, which normally matches no class, so the list
        // comes back empty.
        const int an = request.param(s(u"id_an_scolar")).toInt();
        QJsonArray clase;
        for (const QJsonValue &clasa : schoolData(request).value(s(u"clase")).toArray()) {
            QJsonObject record = clasa.toObject();
            if (record.value(s(u"id_an_scolar")).toInt() != an)
                continue;
            // The secretariat reads the class name under this key.
            record.insert(s(u"denumire_clasa"), record.value(s(u"denumire")));
            clase.append(record);
        }
        return Reply::ok(QJsonObject{{s(u"clase"), clase}});
    });
    server.on(scoala, s(u"elevi"), [](Request &request) {
        // The pupils' CNPs go only to the unit's own accounts, in its county.
        const QJsonObject data = schoolData(request);
        const Session *session = request.session;
        // The null test must come first, as the other conditions read the session. The type is
        // needed because teachers' and pupils' sessions carry a unit as well, and the counties are
        // compared without regard to case.
        if (!session || session->tip != s(u"veridan3") || session->idUnitate != data.value(s(u"id_unitate")).toInt()
            || session->judet.compare(data.value(s(u"judet")).toString(), Qt::CaseInsensitive) != 0)
            return Reply::fail(s(u"Nu aveți acces la elevii acestei unități."), 403);
        const int clasa = request.param(s(u"id_clasa_siiir")).toInt();
        QJsonArray elevi;
        for (const QJsonValue &elevItem : schoolData(request).value(s(u"elevi")).toArray()) {
            QJsonObject record = elevItem.toObject();
            // Inactive pupils are left out. The field must be a JSON boolean, since toBool() gives
            // false for a number such as 1.
            if (record.value(s(u"id_clasa_siiir")).toInt() != clasa || !record.value(s(u"activ")).toBool())
                continue;
            // Beside the teacher side's keys, the secretariat's.
            record.insert(s(u"nume_prenume"), QString(record.value(s(u"nume")).toString() + u' '
                                                       + record.value(s(u"prenume")).toString()));
            // The CNP is sent under both keys, because "cnp" stays in the record beside the added
            // one. The record is a copy, so neither added key is stored.
            record.insert(s(u"cnp_elev"), record.value(s(u"cnp")));
            elevi.append(record);
        }
        return Reply::ok(QJsonObject{{s(u"elevi"), elevi}});
    });
}

} // namespace demo
