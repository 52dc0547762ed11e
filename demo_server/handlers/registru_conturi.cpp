/*
 * Answers the registry's administration requests: role accounts, temporary passwords, value lists
 * and yearly registers. registerRegistruConturiHandlers binds each action name to a lambda wrapped
 * in registruGata, and the handlers that administer start with ctRefuz, which turns a missing
 * right into a ready 403 reply. A writing handler then checks the body, edits a local copy of the
 * JSON taken from request.store and puts the whole list or document back, so a refusal on the way
 * leaves the stored data as it was. Accounts, lists and years share the document named by kCtDoc;
 * registru_documente is only read here, to count entries and to find list items in use.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/registru_demo.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

namespace demo {

namespace {

QString ct(const char16_t *text)
{
    // No length is passed, so fromUtf16 reads up to the terminating zero; text has to be a
    // terminated string such as a u"" literal.
    return QString::fromUtf16(text);
}

const QString kCtDoc = QStringLiteral("registru_conturi");
const QString kCtConturi = QStringLiteral("conturi");

// One slot of the registry. The code is what accounts store under "rol", so changing a cod here
// would detach the accounts already saved with it; nume is display text, copied into an account by
// ctPuneRol.
struct CtRol
{
    const char16_t *cod;
    const char16_t *nume;
};

// The fixed slots, in the order the panel shows them.
const CtRol kCtRoluri[] = {{u"secretar", u"Secretar-șef"},         {u"secretar2", u"Secretar 2"},
                           {u"director", u"Director"},             {u"director_adjunct", u"Director adjunct"},
                           {u"contabil", u"Contabil"},             {u"administrator", u"Administrator"}};

// Linear search over the fixed slots. An unknown or empty code gives an empty string, which
// registru_cont_salveaza uses as its test for a slot that does not exist.
QString ctNumeRol(const QString &cod)
{
    for (const CtRol &r : kCtRoluri)
        if (cod == ct(r.cod))
            return ct(r.nume);
    return {};
}

// Hands back a copy of the nested object, empty when the key is missing. A caller that changes it
// must insert it into the account again, as ctPuneRol and ctPuneDate do.
QJsonObject ctUtilizator(const QJsonObject &cont)
{
    return cont.value(ct(u"utilizator")).toObject();
}

// A missing or non-numeric id reads as 0, so two accounts without an id compare as equal.
int ctIdUsers(const QJsonObject &cont)
{
    return ctUtilizator(cont).value(ct(u"id_users")).toInt();
}

int ctUnitate(const Session &session)
{
    return session.cont.value(ct(u"id_unitate")).toInt();
}

// An explicit entry in "drepturi" wins, even when it is false; the "secretar" flag decides only
// when the key is absent. A director saved by ctPuneRol has just vede_tot, so asking for
// administreaza falls back to secretar = false and is denied.
bool ctDrept(const Session &session, const char16_t *cheie)
{
    const QJsonObject user = ctUtilizator(session.cont);
    const QJsonObject drepturi = user.value(ct(u"drepturi")).toObject();
    const QJsonValue v = drepturi.contains(ct(cheie)) ? drepturi.value(ct(cheie)) : user.value(ct(u"secretar"));
    // The flag may be stored as true, 1 or "1". The QJsonValue conversions do not cross types, so
    // each form needs its own test.
    return v.toBool() || v.toInt() == 1 || v.toString() == ct(u"1");
}

// Every action here administers the registry; a presentation account only looks.
std::optional<Reply> ctRefuz(const Session &session, bool scrie)
{
    // The right is tested before the presentation flag, so a presentation account without it gets
    // this message even for a write.
    if (!ctDrept(session, u"administreaza"))
        return Reply::fail(ct(u"Doar secretarul-șef administrează registrul."), 403);
    // Handlers that store something must pass scrie = true, otherwise a presentation account would
    // get through to the write.
    if (scrie && ctUtilizator(session.cont).value(ct(u"demo")).toBool())
        return Reply::fail(ct(u"Cont de prezentare: nu se pot face modificări."), 403);
    return std::nullopt;
}

// Temporary passwords: random, without the letters that read alike, never logged.
QString ctParolaTemporara()
{
    // 23 small letters, 24 capitals and 8 digits make 55 characters; i, l, o, I, O, 0 and 1 are
    // left out.
    static const QString litere = QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString parola;
    // bounded(55) yields 0 to 54, so at() stays inside the string whatever the draw. The system
    // generator draws from the operating system's random source rather than a seeded sequence.
    for (int i = 0; i < 10; ++i)
        parola += litere.at(int(QRandomGenerator::system()->bounded(quint32(litere.size()))));
    return parola;
}

int ctNrDocumente(const Request &request, int idUsers)
{
    int n = 0;
    // The comparison adds 1 or 0 per document. The whole document list is walked for each account
    // shown, and a document without id_users counts for id 0.
    for (const QJsonValue &d : request.store->document(ct(u"registru_documente")).value(ct(u"documente")).toArray())
        n += d.toObject().value(ct(u"id_users")).toInt() == idUsers;
    return n;
}

QJsonObject ctContAfisat(const Request &request, const QJsonObject &cont, const QString &rol)
{
    const QJsonObject user = ctUtilizator(cont);
    // Fields are picked one by one instead of copying the account, which keeps "parola" out of the
    // reply; the panel learns only whether the password is temporary. An account that has no
    // "valid" key counts as valid.
    QJsonObject out{{ct(u"rol"), rol},
                    {ct(u"rol_nume"), ctNumeRol(rol)},
                    {ct(u"id_users"), user.value(ct(u"id_users"))},
                    {ct(u"activat"), true},
                    {ct(u"email"), cont.value(ct(u"email"))},
                    {ct(u"nume"), user.value(ct(u"nume"))},
                    {ct(u"prenume"), user.value(ct(u"prenume"))},
                    {ct(u"telefon"), cont.value(ct(u"telefon")).toString()},
                    {ct(u"valid"), cont.value(ct(u"valid")).toBool(true)},
                    {ct(u"parola_temporara"), cont.value(ct(u"schimba_parola")).toBool()},
                    {ct(u"ultima_logare"), cont.value(ct(u"ultima_logare"))},
                    {ct(u"ultima_aplicatie"), cont.value(ct(u"ultima_aplicatie"))},
                    {ct(u"nr_documente"), ctNrDocumente(request, ctIdUsers(cont))}};
    // A missing key reads as undefined, and a QJsonObject drops a key given an undefined value.
    // The explicit null keeps ultima_logare present in the reply for an account without a recorded
    // login.
    if (!cont.contains(ct(u"ultima_logare")))
        out.insert(ct(u"ultima_logare"), QJsonValue::Null);
    return out;
}

// The role's rights as the registry gives them to the account.
void ctPuneRol(QJsonObject &cont, const QString &rol)
{
    cont.insert(ct(u"rol"), rol);
    QJsonObject user = ctUtilizator(cont);
    user.insert(ct(u"rol_nume"), ctNumeRol(rol));
    // Written for every role, so an account moved from secretar to another slot loses the flag
    // that ctDrept falls back on.
    user.insert(ct(u"secretar"), rol == ct(u"secretar"));
    // The chief secretary's rights come from the flag alone: with "drepturi" gone, ctDrept falls
    // back to secretar = true for each key. The other roles get a fresh object, which also wipes
    // rights left from an earlier role.
    if (rol == ct(u"secretar"))
        user.remove(ct(u"drepturi"));
    else if (rol == ct(u"director"))
        user.insert(ct(u"drepturi"), QJsonObject{{ct(u"vede_tot"), true}});
    else
        user.insert(ct(u"drepturi"), QJsonObject{});
    cont.insert(ct(u"utilizator"), user);
}

void ctPuneDate(QJsonObject &cont, const QJsonObject &body)
{
    const QString email = body.value(ct(u"email")).toString().trimmed();
    // The e-mail is kept twice, on the account and inside "utilizator". ctIndexEmail searches the
    // outer one, so both have to change together.
    cont.insert(ct(u"email"), email);
    cont.insert(ct(u"telefon"), body.value(ct(u"telefon")).toString().trimmed());
    QJsonObject user = ctUtilizator(cont);
    // Inserting into the existing object leaves id_users, unitate and the rights in place. A field
    // absent from the body is stored as an empty string, so callers check the names and the e-mail
    // first.
    user.insert(ct(u"email"), email);
    user.insert(ct(u"nume"), body.value(ct(u"nume")).toString().trimmed());
    user.insert(ct(u"prenume"), body.value(ct(u"prenume")).toString().trimmed());
    cont.insert(ct(u"utilizator"), user);
}

// Compares without case or outer spaces and looks through accounts of every unit, with or without
// a role, so callers must check the unit themselves. Returns the first match or -1.
qsizetype ctIndexEmail(const QJsonArray &conturi, const QString &email)
{
    for (qsizetype i = 0; i < conturi.size(); ++i)
        if (conturi.at(i).toObject().value(ct(u"email")).toString().trimmed().compare(email.trimmed(),
                                                                                        Qt::CaseInsensitive)
            == 0)
            return i;
    return -1;
}

// The search is not limited to a unit either; the caller compares id_unitate before touching the
// account found.
qsizetype ctIndexId(const QJsonArray &conturi, int idUsers)
{
    for (qsizetype i = 0; i < conturi.size(); ++i)
        if (ctIdUsers(conturi.at(i).toObject()) == idUsers)
            return i;
    return -1;
}

QString ctNumeComplet(const QJsonObject &cont)
{
    const QJsonObject user = ctUtilizator(cont);
    // The outer trim removes the joining space when one of the two names is empty.
    return QString(user.value(ct(u"nume")).toString() + u' ' + user.value(ct(u"prenume")).toString()).trimmed();
}

// ---- the value lists ----

const char16_t *ctCampDocument(const QString &tip)
{
    // Links a list to the field through which a document refers to it. The null result doubles as
    // the test for an unknown list, so a new list needs a branch here and an entry in the loop of
    // ctListe.
    if (tip == u"compartimente")
        return u"compartmentul";
    if (tip == u"mod_rezolvare")
        return u"modul_de_rezolvare";
    if (tip == u"destinatar")
        return u"destinatar";
    return nullptr;
}

// An item is in use when some document holds its id in the matching field, whichever unit the
// document belongs to. A document lacking the field reads as 0, which would mark an item with id 0
// as used.
bool ctFolosit(const Request &request, const QString &tip, int id)
{
    const QString camp = ct(ctCampDocument(tip));
    for (const QJsonValue &d : request.store->document(ct(u"registru_documente")).value(ct(u"documente")).toArray())
        if (d.toObject().value(camp).toInt() == id)
            return true;
    return false;
}

QJsonObject ctListe(const Request &request)
{
    // Works on a copy: nothing is stored here, and a missing list comes out as an empty array.
    QJsonObject liste = request.store->document(kCtDoc).value(ct(u"liste")).toObject();
    for (const char16_t *tip : {u"compartimente", u"mod_rezolvare", u"destinatar"}) {
        QJsonArray lista = liste.value(ct(tip)).toArray();
        for (qsizetype i = 0; i < lista.size(); ++i) {
            QJsonObject e = lista.at(i).toObject();
            // The mark is worked out again at each read and replaces any stored value, so the copy
            // of "folosit" that ctSalveazaLista writes along with a list cannot go stale for
            // readers that come through here.
            e.insert(ct(u"folosit"), ctFolosit(request, ct(tip), e.value(ct(u"id")).toInt()) ? 1 : 0);
            lista.replace(i, e);
        }
        liste.insert(ct(tip), lista);
    }
    return liste;
}

void ctSalveazaLista(Request &request, const QString &tip, const QJsonArray &lista)
{
    // Reads the document afresh and swaps a single list, so the other lists, the years and
    // whatever else it holds are written back unchanged.
    QJsonObject doc = request.store->document(kCtDoc);
    QJsonObject liste = doc.value(ct(u"liste")).toObject();
    liste.insert(tip, lista);
    doc.insert(ct(u"liste"), liste);
    request.store->setDocument(kCtDoc, doc);
}

} // namespace

void registerRegistruConturiHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    DemoServer *srv = &server;

    server.on(scoala, ct(u"registru_conturi"), registruGata(srv, [](Request &request, const Session &session) {
        // Passing false lets a presentation account with the right see the panel.
        if (std::optional<Reply> refuz = ctRefuz(session, false))
            return *refuz;
        const QJsonArray toate = request.store->list(kCtDoc, kCtConturi);
        QJsonArray conturi;
        QJsonArray faraRol;
        // Each slot gives at least one row. Several accounts with the same role give a row each:
        // two chief secretaries and five empty slots make seven rows. Order follows kCtRoluri, not
        // the stored list.
        for (const CtRol &r : kCtRoluri) {
            bool ocupat = false;
            for (const QJsonValue &v : toate) {
                const QJsonObject c = v.toObject();
                if (c.value(ct(u"id_unitate")).toInt() == ctUnitate(session) && c.value(ct(u"rol")).toString() == ct(r.cod)) {
                    conturi.append(ctContAfisat(request, c, ct(r.cod)));
                    ocupat = true;
                }
            }
            // A free slot is recognised by id_users = null; it has no "activat" key.
            if (!ocupat)
                conturi.append(QJsonObject{{ct(u"rol"), ct(r.cod)}, {ct(u"rol_nume"), ct(r.nume)},
                                           {ct(u"id_users"), QJsonValue::Null}});
        }
        // Accounts that lost their slot stay in the store and are listed apart, under an empty
        // role.
        for (const QJsonValue &v : toate) {
            const QJsonObject c = v.toObject();
            if (c.value(ct(u"id_unitate")).toInt() == ctUnitate(session) && c.value(ct(u"rol")).toString().isEmpty())
                faraRol.append(ctContAfisat(request, c, QString()));
        }
        return Reply::ok(QJsonObject{{ct(u"conturi"), conturi}, {ct(u"fara_rol"), faraRol}});
    }), Access::Public);

    // Four cases follow from slot and persoanaNoua: a taken slot is edited in place, or passes to
    // a new person; a free slot is activated, or refused when the request speaks of a new person.
    // The accounts are a local copy until setList, and the positions found stay valid because
    // elements are replaced or appended, never removed.
    server.on(scoala, ct(u"registru_cont_salveaza"), registruGata(srv, [](Request &request, const Session &session) {
        if (std::optional<Reply> refuz = ctRefuz(session, true))
            return *refuz;
        const QJsonObject body = request.object();
        const QString rol = body.value(ct(u"rol")).toString();
        const QString email = body.value(ct(u"email")).toString().trimmed();
        const bool persoanaNoua = body.value(ct(u"persoana_noua")).toBool();
        // Asks for one @, no spaces, and a dot with text on both sides after the @. Being static,
        // the pattern is built once.
        static const QRegularExpression kCtEmail(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
        if (ctNumeRol(rol).isEmpty())
            return Reply::fail(ct(u"Locul cerut nu există."));
        if (body.value(ct(u"nume")).toString().trimmed().isEmpty()
            || body.value(ct(u"prenume")).toString().trimmed().isEmpty())
            return Reply::fail(ct(u"Completați numele și prenumele."));
        if (!kCtEmail.match(email).hasMatch())
            return Reply::fail(ct(u"Adresa de email nu este corectă."));
        const int unitate = ctUnitate(session);
        QJsonArray conturi = request.store->list(kCtDoc, kCtConturi);
        // The slot's account: the chief secretary changes only their own; the other slots hold one each.
        qsizetype slot = -1;
        for (qsizetype i = 0; i < conturi.size(); ++i) {
            const QJsonObject c = conturi.at(i).toObject();
            if (c.value(ct(u"id_unitate")).toInt() != unitate || c.value(ct(u"rol")).toString() != rol)
                continue;
            // Another chief secretary's account is passed over, so the slot stays -1 and the
            // request is refused further down instead of changing a colleague's data.
            if (rol != u"secretar" || ctIdUsers(c) == ctIdUsers(session.cont))
                slot = i;
        }
        const qsizetype cuEmail = ctIndexEmail(conturi, email);
        if (slot >= 0 && !persoanaNoua) {
            // Keeping one's own e-mail finds the slot itself, hence the comparison with slot; any
            // other hit means a second account would share the address.
            if (cuEmail >= 0 && cuEmail != slot)
                return Reply::fail(ct(u"Emailul este deja folosit de alt cont."));
            QJsonObject c = conturi.at(slot).toObject();
            ctPuneDate(c, body);
            // The chief secretary's own "valid" is left alone, so they cannot switch themselves
            // off here. For the other roles a body without the key means valid.
            if (rol != u"secretar")
                c.insert(ct(u"valid"), body.value(ct(u"valid")).toBool(true));
            conturi.replace(slot, c);
            request.store->setList(kCtDoc, kCtConturi, conturi);
            return Reply::json(QJsonObject{{ct(u"success"), true}, {ct(u"message"), ct(u"Datele contului au fost salvate.")},
                                           {ct(u"data"), QJsonObject{}}});
        }
        if (persoanaNoua && slot < 0)
            return Reply::fail(ct(u"Locul nu are încă o persoană: activați-l."));
        if (slot < 0 && rol == u"secretar")
            return Reply::fail(ct(u"Locul secretarului-șef nu se activează de aici."));
        // An old account of this unit with the e-mail comes back onto the slot, password and entries kept.
        const bool vechi = cuEmail >= 0 && cuEmail != slot
                           && conturi.at(cuEmail).toObject().value(ct(u"id_unitate")).toInt() == unitate
                           && conturi.at(cuEmail).toObject().value(ct(u"rol")).toString().isEmpty();
        // Also refuses a new person given the e-mail of the slot's present holder, since cuEmail
        // == slot makes vechi false.
        if (cuEmail >= 0 && !vechi)
            return Reply::fail(ct(u"Emailul este deja folosit de alt cont."));
        // Only the role is removed: the previous holder's account and id remain, so their
        // documents still have an owner. It then shows under fara_rol and can return later by its
        // e-mail.
        if (slot >= 0) {
            QJsonObject inchis = conturi.at(slot).toObject();
            inchis.remove(ct(u"rol"));
            conturi.replace(slot, inchis);
        }
        QString mesaj;
        QJsonObject data;
        // A returning account gets the role and becomes valid again; ctPuneDate is not called, so
        // the stored names and phone stay, not those in the body.
        if (vechi) {
            QJsonObject c = conturi.at(cuEmail).toObject();
            ctPuneRol(c, rol);
            c.insert(ct(u"valid"), true);
            conturi.replace(cuEmail, c);
            mesaj = ct(u"Contul lui ") + ctNumeComplet(c) + ct(u" a trecut pe locul „") + ctNumeRol(rol)
                    + ct(u"”, cu parola și înregistrările lui.");
        } else {
            const QString parola = ctParolaTemporara();
            // "utilizator" must exist before the next two calls, which read it, add to it and put
            // it back; setting it after them would wipe the names and the rights.
            QJsonObject c{{ct(u"parola"), parola}, {ct(u"schimba_parola"), true}, {ct(u"id_unitate"), unitate},
                          {ct(u"valid"), true},
                          {ct(u"utilizator"),
                           QJsonObject{{ct(u"id_users"), request.store->nextId(ct(u"registru_id_users"), conturi, ct(u"id_users"), 1101)},
                                       {ct(u"unitate"), ctUtilizator(session.cont).value(ct(u"unitate"))}}}};
            ctPuneDate(c, body);
            ctPuneRol(c, rol);
            conturi.append(c);
            mesaj = ct(u"Contul „") + ctNumeRol(rol) + ct(u"” a fost activat pentru ") + ctNumeComplet(c) + u'.';
            // The reply carries the temporary password only for a newly made account; a returning
            // one keeps its own and gets an empty data object.
            data.insert(ct(u"parola_temporara"), parola);
        }
        // Emptying the slot and filling it again are stored in one write, so no state with the
        // slot vacant is saved in between.
        request.store->setList(kCtDoc, kCtConturi, conturi);
        return Reply::json(QJsonObject{{ct(u"success"), true}, {ct(u"message"), mesaj}, {ct(u"data"), data}});
    }), Access::Public);

    server.on(scoala, ct(u"registru_utilizator_parola"), registruGata(srv, [](Request &request, const Session &session) {
        if (std::optional<Reply> refuz = ctRefuz(session, true))
            return *refuz;
        QJsonArray conturi = request.store->list(kCtDoc, kCtConturi);
        const qsizetype i = ctIndexId(conturi, request.object().value(ct(u"id_users")).toInt());
        // The i < 0 test has to come first, as at() needs a valid index. Accounts of another unit
        // and accounts without a slot get the same answer as unknown ids.
        if (i < 0 || conturi.at(i).toObject().value(ct(u"id_unitate")).toInt() != ctUnitate(session)
            || conturi.at(i).toObject().value(ct(u"rol")).toString().isEmpty())
            return Reply::fail(ct(u"Contul nu există în acest registru."));
        if (ctIdUsers(conturi.at(i).toObject()) == ctIdUsers(session.cont))
            return Reply::fail(ct(u"Parola proprie se schimbă din „Contul meu”."));
        const QString parola = ctParolaTemporara();
        QJsonObject c = conturi.at(i).toObject();
        c.insert(ct(u"parola"), parola);
        // Marks the password as temporary; ctContAfisat shows this flag as parola_temporara.
        c.insert(ct(u"schimba_parola"), true);
        conturi.replace(i, c);
        request.store->setList(kCtDoc, kCtConturi, conturi);
        return Reply::ok(QJsonObject{{ct(u"parola_temporara"), parola}});
    }), Access::Public);

    // The session is not used: the lists are common to the units, and "folosit" is filled in by
    // ctListe on the way out.
    server.on(scoala, ct(u"registru_liste"), registruGata(srv, [](Request &request, const Session &) {
        return Reply::ok(ctListe(request));
    }), Access::Public);

    server.on(scoala, ct(u"registru_lista_salveaza"), registruGata(srv, [](Request &request, const Session &session) {
        if (std::optional<Reply> refuz = ctRefuz(session, true))
            return *refuz;
        const QJsonObject body = request.object();
        const QString tip = body.value(ct(u"tip")).toString();
        // An id of 0, also the result of a missing or non-numeric one, asks for a new item; any
        // other id renames an existing one.
        const int id = body.value(ct(u"id")).toInt();
        const QString denumire = body.value(ct(u"denumire")).toString().trimmed();
        if (!ctCampDocument(tip))
            return Reply::fail(ct(u"Lista cerută nu există."));
        // The length is taken after trimming and counts UTF-16 units, so a character outside the
        // basic plane counts as two.
        if (denumire.isEmpty() || denumire.size() > 145)
            return Reply::fail(ct(u"Denumirea trebuie să aibă între 1 și 145 de caractere."));
        // Read through ctListe and not straight from the store, because the check below needs a
        // current "folosit".
        QJsonArray lista = ctListe(request).value(tip).toArray();
        qsizetype gasit = -1;
        // The item being renamed is left out of the duplicate test, so "arhiva" can become
        // "Arhiva", while adding "Arhiva" beside it is refused.
        for (qsizetype i = 0; i < lista.size(); ++i) {
            const QJsonObject e = lista.at(i).toObject();
            if (e.value(ct(u"id")).toInt() == id)
                gasit = i;
            else if (e.value(ct(u"denumire")).toString().compare(denumire, Qt::CaseInsensitive) == 0)
                return Reply::fail(ct(u"Lista are deja „") + denumire + ct(u"”."));
        }
        if (id != 0) {
            if (gasit < 0)
                return Reply::fail(ct(u"Elementul nu mai există în listă."));
            // Documents hold the id and not the text, so renaming a used item would change what
            // existing entries say.
            if (lista.at(gasit).toObject().value(ct(u"folosit")).toInt() == 1)
                return Reply::fail(ct(u"Elementul este folosit în registru și nu se mai poate schimba."));
            QJsonObject e = lista.at(gasit).toObject();
            e.insert(ct(u"denumire"), denumire);
            lista.replace(gasit, e);
        } else {
            // 1 stands for "not filled" in an entry.
            const int nou = request.store->nextId(ct(u"registru_lista_") + tip, lista, ct(u"id"), 2);
            lista.append(QJsonObject{{ct(u"id"), nou}, {ct(u"denumire"), denumire}, {ct(u"folosit"), 0}});
        }
        ctSalveazaLista(request, tip, lista);
        return Reply::ok();
    }), Access::Public);

    server.on(scoala, ct(u"registru_lista_sterge"), registruGata(srv, [](Request &request, const Session &session) {
        if (std::optional<Reply> refuz = ctRefuz(session, true))
            return *refuz;
        const QJsonObject body = request.object();
        const QString tip = body.value(ct(u"tip")).toString();
        const int id = body.value(ct(u"id")).toInt();
        if (!ctCampDocument(tip))
            return Reply::fail(ct(u"Lista cerută nu există."));
        QJsonArray lista = ctListe(request).value(tip).toArray();
        for (qsizetype i = 0; i < lista.size(); ++i) {
            if (lista.at(i).toObject().value(ct(u"id")).toInt() != id)
                continue;
            // Removing a used item would leave documents pointing to an id that is no longer in
            // the list.
            if (lista.at(i).toObject().value(ct(u"folosit")).toInt() == 1)
                return Reply::fail(ct(u"Elementul este folosit în registru și nu se poate șterge."));
            // Changing the list inside the loop does no harm, as the handler returns before the
            // index is used again.
            lista.removeAt(i);
            ctSalveazaLista(request, tip, lista);
            return Reply::ok();
        }
        return Reply::fail(ct(u"Elementul nu mai există în listă."));
    }), Access::Public);

    server.on(scoala, ct(u"registru_an_salveaza"), registruGata(srv, [](Request &request, const Session &session) {
        if (std::optional<Reply> refuz = ctRefuz(session, true))
            return *refuz;
        const QJsonObject body = request.object();
        QJsonObject doc = request.store->document(kCtDoc);
        QJsonArray ani = doc.value(ct(u"ani")).toArray();
        for (qsizetype i = 0; i < ani.size(); ++i) {
            QJsonObject an = ani.at(i).toObject();
            if (an.value(ct(u"id_anul")).toInt() != body.value(ct(u"id_anul")).toInt()
                || an.value(ct(u"id_unitate")).toInt() != ctUnitate(session))
                continue;
            // toBool accepts only a JSON true: a missing key, 1 or "1" is stored as 0, unlike the
            // looser reading in ctDrept.
            an.insert(ct(u"valid"), body.value(ct(u"valid")).toBool() ? 1 : 0);
            // The JSON values are copies, so the year goes back into the array, the array into the
            // document and the document into the store; skipping one step loses the change.
            ani.replace(i, an);
            doc.insert(ct(u"ani"), ani);
            request.store->setDocument(kCtDoc, doc);
            return Reply::ok();
        }
        return Reply::fail(ct(u"Registrul cerut nu aparține unității dumneavoastră."));
    }), Access::Public);

    server.on(scoala, ct(u"registru_an_deschide"), registruGata(srv, [](Request &request, const Session &session) {
        if (std::optional<Reply> refuz = ctRefuz(session, true))
            return *refuz;
        const QJsonObject body = request.object();
        QJsonObject doc = request.store->document(kCtDoc);
        const int anul = body.value(ct(u"anul")).toInt();
        const int nrStart = body.value(ct(u"nr_start")).toInt();
        QJsonArray ani = doc.value(ct(u"ani")).toArray();
        bool deschis = false;
        // Only this unit's years count, so units open the same year independently. The same
        // request sent twice is refused the second time, as the first has added the year.
        for (const QJsonValue &v : ani) {
            deschis = deschis
                      || (v.toObject().value(ct(u"id_unitate")).toInt() == ctUnitate(session)
                          && v.toObject().value(ct(u"anul")).toInt() == anul);
        }
        // The test for 0 matters when the document has no an_de_deschis: both sides would then
        // read as 0 and be equal.
        if (anul == 0 || anul != doc.value(ct(u"an_de_deschis")).toInt() || deschis)
            return Reply::fail(ct(u"Anul acesta nu se poate deschide acum."));
        // toInt gives 0 for a missing value, a text or a fraction such as 12.5, so those are
        // refused here together with 0 and negative numbers.
        if (nrStart < 1)
            return Reply::fail(ct(u"Numărul de start trebuie să fie un număr întreg, cel puțin 1."));
        ani.append(QJsonObject{{ct(u"id_anul"), request.store->nextId(ct(u"registru_an"), ani, ct(u"id_anul"), 1)}, {ct(u"anul"), anul}, {ct(u"valid"), 1},
                               {ct(u"nr_start"), nrStart}, {ct(u"id_unitate"), ctUnitate(session)}});
        doc.insert(ct(u"ani"), ani);
        request.store->setDocument(kCtDoc, doc);
        return Reply::ok();
    }), Access::Public);
}

} // namespace demo
