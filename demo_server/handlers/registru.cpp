/*
 * Answers the registru_* requests of the demo server: sign-in, password changes, and a numbered
 * register of entries with search, reservation, cancellation, attached PDFs and printouts. Data
 * requests go through registruGata, which checks the bearer token and a pending password change,
 * and the handlers then test rights and unit themselves. A change loads the whole entry array with
 * regDocs, edits a copy of one entry, stores the array with regSetDocs and only then shapes the
 * reply with regOut, which drops the owner's id. Entries and attached files share one stored
 * document, while accounts, years and list names live in registru_conturi.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/handlers/registru_demo.h"
#include "demo_server/handlers/xlsx_demo.h"
#include "demo_server/multipart.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>

#include <algorithm>

namespace demo {

namespace {

// Builds a new QString from a UTF-16 literal on each call, so JSON keys and Romanian texts with
// diacritics go through the same path.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Counted in UTF-16 units, because it is compared with QString::size(). Both the password change
// and the reset use it, and their messages spell out the 6, so a new value means editing those
// texts as well.
constexpr int kMinimParola = 6;

// Gives null in three cases that callers treat alike: no bearer header, a token the server does
// not know, or a session of another kind. The tip test keeps a valid token from elsewhere in the
// server out of the register.
const Session *registrySession(const DemoServer &server, const Request &request)
{
    const QByteArray bearer = request.header("Authorization");
    // The prefix is matched with its case and its single space; its 7 characters are what mid(7)
    // cuts off below.
    if (!bearer.startsWith("Bearer "))
        return nullptr;
    const Session *found = server.session(QString::fromUtf8(bearer.mid(7)));
    return found && found->tip == s(u"registru") ? found : nullptr;
}

// Returns the first match, ignoring case, or an empty object, which callers test with isEmpty().
// Only the argument is trimmed; the stored address is compared as it stands.
QJsonObject accountByEmail(const Request &request, const QString &email)
{
    for (const QJsonValue &item : request.store->list(s(u"registru_conturi"), s(u"conturi"))) {
        const QJsonObject account = item.toObject();
        if (account.value(s(u"email")).toString().compare(email.trimmed(), Qt::CaseInsensitive) == 0)
            return account;
    }
    return {};
}

// Applies the change to a copy of each matching account, puts the copy back and writes the whole
// list once. Unlike accountByEmail it does not trim the address, so callers pass either the stored
// spelling or a trimmed one. Without a match the list is written back unchanged.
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


// ---- the register's entries, per unit and year ----

const QString kRegDoc = QStringLiteral("registru_documente");
// Its presence in the stored document tells regDocs that the register was already seeded, so an
// array that is present but empty stays empty.
const QString kRegKey = QStringLiteral("documente");

// Taken from the account held in the session, not from the store. Each check of an entry or a year
// compares against this id.
int regUnitOf(const Session &session)
{
    return session.cont.value(s(u"id_unitate")).toInt();
}

// The rights as the client reads them: a missing key takes the chief secretary's flag.
bool regRight(const Session &session, const char16_t *key)
{
    // A key that is present wins even when it is false or null, so a right can be withheld from
    // the chief secretary too. The value may be true, the number 1 or the string "1"; anything
    // else, such as 2 or "true", denies.
    const QJsonObject user = session.cont.value(s(u"utilizator")).toObject();
    const QJsonObject rights = user.value(s(u"drepturi")).toObject();
    const QString k = s(key);
    const QJsonValue v = rights.contains(k) ? rights.value(k) : user.value(s(u"secretar"));
    return v.toBool() || v.toInt() == 1 || v.toString() == s(u"1");
}

// The trim removes the joining space when either part of the name is missing.
QString regUserName(const Session &session)
{
    const QJsonObject user = session.cont.value(s(u"utilizator")).toObject();
    return QString(user.value(s(u"nume")).toString() + u' ' + user.value(s(u"prenume")).toString()).trimmed();
}

// The owner id written into new entries and compared with id_users wherever a user is limited to
// their own.
int regUserId(const Session &session)
{
    return session.cont.value(s(u"utilizator")).toObject().value(s(u"id_users")).toInt();
}

// Synthetic entries: 142 in unit 1's 2026 (two reserved and one cancelled), a few in 2025
// and in the second unit's year.
QJsonArray regSeed()
{
    // Both tables have 8 rows because they are indexed modulo 8 below; a table of another length
    // needs its modulus changed with it.
    static const char16_t *emitenti[] = {u"Inspectoratul Școlar Județean Demo", u"Primăria Comunei Demo",
                                         u"Direcția de Sănătate Publică Demo", u"Părinte (demo) Ionel Pop",
                                         u"Casa Corpului Didactic Demo", u"Ministerul Educației (demo)",
                                         u"Asociația de Părinți Demo", u"Furnizor Demo SRL"};
    static const char16_t *continuturi[] = {u"Adresă privind situația statistică", u"Cerere de transfer elev",
                                            u"Invitație la consfătuire", u"Solicitare adeverință de elev",
                                            u"Factură utilități", u"Notă privind calendarul examenelor",
                                            u"Raport de activitate", u"Ofertă de cursuri de formare"};
    QJsonArray docs;
    int id = 0;
    // Derives every field from the entry's number, so the seed comes out the same on each run for
    // the same dates. Number 12 gives issuer row 4 (12 % 8), content row 4 (36 % 8), issuer's
    // number 1084, compartment 3, resolution 1, recipient 2 and a file. Ids run on across all
    // years through the shared counter, and the returned index lets the caller adjust the entry
    // just added.
    auto add = [&](int idAnul, int numar, QDate data, int autor, const QString &autorNume) {
        const int k = numar % 8;
        QJsonObject d{{s(u"id_document"), ++id}, {s(u"id_anul"), idAnul}, {s(u"numarul"), numar},
                      {s(u"data"), data.toString(Qt::ISODate)}, {s(u"emitent"), s(emitenti[k])},
                      {s(u"numar_emitent"), QString::number(1000 + numar * 7)},
                      {s(u"data_emitent"), data.addDays(-2).toString(Qt::ISODate)},
                      {s(u"continut_pe_scurt"), s(continuturi[(numar * 3) % 8])},
                      {s(u"compartmentul"), numar % 3 == 0 ? 3 : 2}, {s(u"data_expedierii"), QString()},
                      {s(u"modul_de_rezolvare"), numar % 4 == 0 ? 1 : 2}, {s(u"destinatar"), numar % 5 == 0 ? 1 : 2},
                      {s(u"nr_de_conexare"), QString()}, {s(u"anulat"), false}, {s(u"rezervat"), false},
                      {s(u"motiv_anulare"), QJsonValue()}, {s(u"id_users"), autor},
                      {s(u"utilizator_nume"), autorNume}, {s(u"are_fisier"), numar % 6 == 0},
                      {s(u"istoric"), QJsonArray{QJsonObject{{s(u"actiune"), s(u"Înregistrare")},
                                                             {s(u"la"), QString(data.toString(Qt::ISODate) + s(u" 09:00:00"))},
                                                             {s(u"cine"), autorNume}}}}};
        docs.append(d);
        return docs.size() - 1;
    };
    // The multiplication comes before the division by 141 so that the integer steps spread evenly:
    // n = 1 gives day 0 and n = 142 gives exactly ziuaSeedului(). Dividing first would lose the
    // fraction and bunch the dates.
    const QDate start(2026, 1, 5);
    for (int n = 1; n <= 142; ++n) {
        // Every fifth entry belongs to user 3 and the others to user 1, so that a user who sees
        // only their own entries gets a part of the list.
        const bool alUtilizatorului = n % 5 == 0;
        // Spread from the year's first working day to the demo's day, none after it.
        const qsizetype i = add(9, n, start.addDays((n - 1) * start.daysTo(ziuaSeedului()) / 141), alUtilizatorului ? 3 : 1,
                                alUtilizatorului ? s(u"Ionescu Elena") : s(u"Popescu Maria"));
        // QJsonArray hands out copies, so the changed entry has to be put back with replace()
        // after the special cases.
        QJsonObject d = docs.at(i).toObject();
        if (n >= 141) { // reserved, not yet filled
            d.insert(s(u"rezervat"), true);
            for (const char16_t *key : {u"emitent", u"numar_emitent", u"data_emitent", u"continut_pe_scurt"})
                d.insert(s(key), QString());
            // Id 1 stands for a blank choice in these three fields: registru_rezerva and
            // registru_anuleaza write the same value and regOldValue shows it as empty text.
            d.insert(s(u"compartmentul"), 1);
            d.insert(s(u"modul_de_rezolvare"), 1);
            d.insert(s(u"destinatar"), 1);
            d.insert(s(u"are_fisier"), false);
        } else if (n == 57) {
            // Number 57 has no file, since 57 is not a multiple of 6, which matches what
            // registru_anuleaza leaves behind.
            d.insert(s(u"anulat"), true);
            d.insert(s(u"motiv_anulare"), s(u"Înregistrare greșită"));
        }
        docs.replace(i, d);
    }
    // Dates run from 21 February to 29 September 2025 in steps of 20 days. The second unit's
    // entries below run from 29 January to 6 March 2026 in steps of 9.
    for (int n = 1; n <= 12; ++n)
        add(5, n, QDate(2025, 2, 1).addDays(n * 20), 1, s(u"Popescu Maria"));
    for (int n = 1; n <= 5; ++n)
        add(11, n, QDate(2026, 1, 20).addDays(n * 9), 4, s(u"Stan Ioana"));
    return docs;
}

// Reading may write: the first call seeds the register and stores it, and later calls return the
// stored array. The result is a copy, so changes to it last only after regSetDocs.
QJsonArray regDocs(Request &request)
{
    QJsonObject doc = request.store->document(kRegDoc);
    if (!doc.contains(kRegKey)) {
        // Written on first use, after the seed's dates were moved: moved here the same way.
        doc.insert(kRegKey, request.store->panaAzi(mutaDatele(regSeed(), request.store->aniMutati()).toArray(), s(u"data")));
        request.store->setDocument(kRegDoc, doc);
    }
    return doc.value(kRegKey).toArray();
}

// Rereads the stored document and replaces only the entries, because the attached files sit in the
// same document under kRegFiles. Building a fresh object here would drop them.
void regSetDocs(Request &request, const QJsonArray &docs)
{
    QJsonObject doc = request.store->document(kRegDoc);
    doc.insert(kRegKey, docs);
    request.store->setDocument(kRegDoc, doc);
}

// Above every entry held, the volume's included.
int regNewId(Request &request, const QJsonArray &docs)
{
    // The id is worked out from the array passed in, so an entry must be appended to docs before
    // the id of the next one is requested.
    return request.store->nextId(s(u"registru_document"), docs, s(u"id_document"), 2001);
}

// Searches the years of all units and does not look at the session, so the caller must compare
// id_unitate before using the result. An unknown id gives an empty object.
QJsonObject regYear(const Request &request, int idAnul)
{
    for (const QJsonValue &y : request.store->document(s(u"registru_conturi")).value(s(u"ani")).toArray())
        if (y.toObject().value(s(u"id_anul")).toInt() == idAnul)
            return y.toObject();
    return {};
}

// One above the highest number used in the year, but not below nr_start, which counts as 1 when
// missing. With entries 1 to 142 and a start of 1 the result is 143; an empty year starting at 50
// gives 50. Cancelled and reserved entries count too, so their numbers are not handed out again,
// and gaps are not filled.
int regNextNumber(const QJsonArray &docs, const QJsonObject &year)
{
    const int idAnul = year.value(s(u"id_anul")).toInt();
    int next = year.value(s(u"nr_start")).toInt(1);
    for (const QJsonValue &d : docs)
        if (d.toObject().value(s(u"id_anul")).toInt() == idAnul)
            next = std::max(next, d.toObject().value(s(u"numarul")).toInt() + 1);
    return next;
}

// The year with its counts as they stand now.
QJsonObject regYearWithCounts(const QJsonArray &docs, QJsonObject year)
{
    const int idAnul = year.value(s(u"id_anul")).toInt();
    int count = 0;
    int reserved = 0;
    for (const QJsonValue &v : docs) {
        const QJsonObject d = v.toObject();
        if (d.value(s(u"id_anul")).toInt() != idAnul)
            continue;
        // Cancelled and reserved entries are part of the total. The reserved count skips cancelled
        // ones, because cancelling leaves the rezervat flag as it was. The seeded 2026 of the
        // first unit gives 142 and 2.
        ++count;
        if (d.value(s(u"rezervat")).toBool() && !d.value(s(u"anulat")).toBool())
            ++reserved;
    }
    year.insert(s(u"nr_nou"), regNextNumber(docs, year));
    year.insert(s(u"nr_documente"), count);
    year.insert(s(u"rezervate"), reserved);
    // The unit id serves only the checks on the server and is left out of the reply.
    year.remove(s(u"id_unitate"));
    return year;
}

// Resolves an id in one of the named lists of registru_conturi. An unknown id gives an empty
// string, not an error, so a row with an old id can still be shown.
QString regListName(const Request &request, const char16_t *list, int id)
{
    const QJsonObject liste = request.store->document(s(u"registru_conturi")).value(s(u"liste")).toObject();
    for (const QJsonValue &e : liste.value(s(list)).toArray())
        if (e.toObject().value(s(u"id")).toInt() == id)
            return e.toObject().value(s(u"denumire")).toString();
    return {};
}

// An entry as this user receives it: the list names and what the user may do with it.
QJsonObject regOut(const Request &request, const Session &session, QJsonObject d)
{
    // Works on its own copy, so the names and flags added here do not reach the store. Handlers
    // must store the entry before calling this, because the result no longer has id_users and
    // later ownership checks would fail on it.
    d.insert(s(u"compartiment"), regListName(request, u"compartimente", d.value(s(u"compartmentul")).toInt()));
    d.insert(s(u"mod_rezolvare"), regListName(request, u"mod_rezolvare", d.value(s(u"modul_de_rezolvare")).toInt()));
    d.insert(s(u"destinatar_nume"), regListName(request, u"destinatar", d.value(s(u"destinatar")).toInt()));
    const bool own = d.value(s(u"id_users")).toInt() == regUserId(session);
    const bool open = !d.value(s(u"anulat")).toBool();
    // These flags tell the client which buttons to show; the handlers test the rights again on
    // their own.
    d.insert(s(u"poate_modifica"), open && regRight(session, u"modifica"));
    d.insert(s(u"poate_anula"), open && regRight(session, u"anuleaza"));
    // Without "modifica" a user attaches once, to their own entry.
    const bool areFisier = d.value(s(u"are_fisier")).toBool();
    // The same condition stands in registru_incarca and has to change together with this one. An
    // owner without "modifica" gets true while no file is attached and false afterwards, while a
    // user with "modifica" may also replace a file.
    d.insert(s(u"poate_atasa"), open && (regRight(session, u"modifica") || (own && !areFisier)));
    // Needs no test for a cancelled entry, because cancelling also clears are_fisier.
    d.insert(s(u"poate_sterge_fisier"), d.value(s(u"are_fisier")).toBool() && regRight(session, u"modifica"));
    d.remove(s(u"id_users"));
    return d;
}

// Lets a search typed without diacritics find text that has them, provided both sides are folded:
// "Ședință" becomes "sedinta". Lowercasing comes first because the map holds only small letters.
// Both the comma-below and the cedilla forms of ș and ț are listed, as they are different
// characters that look alike.
QString regFold(const QString &text)
{
    QString out = text.toLower();
    static const std::pair<char16_t, char16_t> map[] = {{u'ă', u'a'}, {u'â', u'a'}, {u'î', u'i'}, {u'ș', u's'},
                                                        {u'ş', u's'}, {u'ț', u't'}, {u'ţ', u't'}};
    for (const auto &[from, to] : map)
        out.replace(QChar(from), QChar(to));
    return out;
}

// A value before a change as the history shows it: list ids by their names.
QJsonValue regOldValue(const Request &request, const QString &key, const QJsonValue &value)
{
    // Only the list fields hold numbers, so the JSON type alone separates ids from text and dates,
    // which pass through as they are.
    if (!value.isDouble())
        return value;
    // The last branch catches each remaining key, so a new numeric field in kRegFields needs its
    // own case here or its id is looked up in mod_rezolvare.
    const char16_t *list = key == s(u"compartmentul") ? u"compartimente"
                           : key == s(u"destinatar")  ? u"destinatar"
                                                      : u"mod_rezolvare";
    // Id 1 is the blank choice and goes into the history as empty text; compartmentul 3, by
    // contrast, becomes the name of item 3 in compartimente.
    return value.toInt() == 1 ? QJsonValue(QString()) : QJsonValue(regListName(request, list, value.toInt()));
}

// The fields a client may write, shared by adding, changing and cancelling. The number, date,
// owner and state flags are absent, so the loops over this list cannot overwrite what the server
// decides.
const char16_t *const kRegFields[] = {u"emitent", u"numar_emitent", u"data_emitent", u"continut_pe_scurt",
                                      u"compartmentul", u"data_expedierii", u"modul_de_rezolvare",
                                      u"destinatar", u"nr_de_conexare"};

// Refusals for a missing right or a foreign unit share status 403, apart from the 401 for a lost
// session and the 404 for an unknown entry.
Reply regForbidden(const QString &message)
{
    return Reply::fail(message, 403);
}

// One entry the session may reach: its index in the list, or the refusal.
struct RegGasit
{
    // The index and the entry hold meaning only while refuz is empty; with a refusal the index
    // stays -1. Callers test refuz before anything else.
    qsizetype index = -1;
    QJsonObject doc;
    std::optional<Reply> refuz;
};

// Looks the entry up by id, then checks its unit through its year, then the owner if the user
// lacks "vede_tot". The index refers to the array passed in, so a caller that means to replace the
// entry must pass and later store that same array. Rights for a particular action are left to the
// caller.
RegGasit regFind(Request &request, const Session &session, const QJsonArray &docs, int idDocument)
{
    for (qsizetype i = 0; i < docs.size(); ++i) {
        const QJsonObject d = docs.at(i).toObject();
        if (d.value(s(u"id_document")).toInt() != idDocument)
            continue;
        const QJsonObject year = regYear(request, d.value(s(u"id_anul")).toInt());
        if (year.value(s(u"id_unitate")).toInt() != regUnitOf(session))
            return {-1, {}, regForbidden(s(u"Înregistrarea cerută nu aparține unității dumneavoastră."))};
        if (!regRight(session, u"vede_tot") && d.value(s(u"id_users")).toInt() != regUserId(session))
            return {-1, {}, regForbidden(s(u"Nu aveți acces la această înregistrare."))};
        return {i, d, std::nullopt};
    }
    return {-1, {}, Reply::fail(s(u"Înregistrarea nu există."), 404)};
}

// The attached files by entry id (base64); a seeded entry marked with a file gets a page.
const QString kRegFiles = QStringLiteral("fisiere");

// A stored upload wins; without one a page is composed from the entry's own fields. That happens
// for any entry without stored bytes, so the caller has to check are_fisier first.
QByteArray regFile(Request &request, const QJsonObject &d)
{
    const QString id = QString::number(d.value(s(u"id_document")).toInt());
    const QJsonObject files = request.store->document(kRegDoc).value(kRegFiles).toObject();
    if (files.contains(id))
        return QByteArray::fromBase64(files.value(id).toString().toLatin1());
    return pdfLinii({s(u"Document scanat (demo)"), s(u"Nr. ") + QString::number(d.value(s(u"numarul")).toInt()),
                     d.value(s(u"emitent")).toString(), d.value(s(u"continut_pe_scurt")).toString()});
}

// Passing no bytes removes the file, and removing one that was never stored changes nothing, as
// with seeded entries whose page is generated. The document is reread here so that the entries
// beside the files survive the write.
void regSetFile(Request &request, int idDocument, const std::optional<QByteArray> &bytes)
{
    QJsonObject doc = request.store->document(kRegDoc);
    QJsonObject files = doc.value(kRegFiles).toObject();
    if (bytes)
        files.insert(QString::number(idDocument), QString::fromLatin1(bytes->toBase64()));
    else
        files.remove(QString::number(idDocument));
    doc.insert(kRegFiles, files);
    request.store->setDocument(kRegDoc, doc);
}

// The limit may be stored as a number or as text. A missing one gives 0, and registru_incarca then
// refuses any PDF as too large.
int regLimitMb(const Session &session)
{
    const QJsonValue v = session.cont.value(s(u"utilizator")).toObject().value(s(u"unitate")).toObject().value(s(u"mb_fisier"));
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// The entries of a printout: a year of the unit and a range of dates or numbers, by number.
std::optional<QList<QJsonObject>> regRange(Request &request, const Session &session, const QJsonObject &body,
                                           QJsonObject *year)
{
    *year = regYear(request, body.value(s(u"id_anul")).toInt());
    // An unknown year and a year of another unit both give nullopt, which the caller turns into a
    // refusal. A valid year without matching entries gives an empty list instead, and the printout
    // then has only its heading.
    if (year->isEmpty() || year->value(s(u"id_unitate")).toInt() != regUnitOf(session))
        return std::nullopt;
    const QDate de = QDate::fromString(body.value(s(u"de_la")).toString(), Qt::ISODate);
    const QDate pana = QDate::fromString(body.value(s(u"pana_la")).toString(), Qt::ISODate);
    // The number filter is switched on by the presence of nr_de_la alone, so nr_pana_la must come
    // with it: a missing upper bound reads as 0 and shuts out all positive numbers.
    const bool numere = body.contains(s(u"nr_de_la"));
    const int nrDe = body.value(s(u"nr_de_la")).toInt();
    const int nrPana = body.value(s(u"nr_pana_la")).toInt();
    QList<QJsonObject> out;
    for (const QJsonValue &v : regDocs(request)) {
        const QJsonObject d = v.toObject();
        if (d.value(s(u"id_anul")).toInt() != year->value(s(u"id_anul")).toInt())
            continue;
        const int nr = d.value(s(u"numarul")).toInt();
        const QDate data = QDate::fromString(d.value(s(u"data")).toString(), Qt::ISODate);
        if (numere && (nr < nrDe || nr > nrPana))
            continue;
        // Dates filter only when both ends parse, and both ends are included. Number and date
        // ranges apply together if both are sent; with neither, the whole year is returned.
        if (de.isValid() && pana.isValid() && (data < de || data > pana))
            continue;
        out.append(d);
    }
    // Ascending, as a paper register reads, while the on-screen list in registru_documente runs
    // the other way.
    std::sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(s(u"numarul")).toInt() < b.value(s(u"numarul")).toInt();
    });
    return out;
}

// A cancelled entry gives 3 cells and any other gives 7, so code reading past the third cell must
// allow for a short row.
QStringList regPrintRow(const Request &request, const QJsonObject &d)
{
    if (d.value(s(u"anulat")).toBool())
        return {QString::number(d.value(s(u"numarul")).toInt()), d.value(s(u"data")).toString(),
                s(u"ANULAT: ") + d.value(s(u"motiv_anulare")).toString()};
    return {QString::number(d.value(s(u"numarul")).toInt()), d.value(s(u"data")).toString(),
            d.value(s(u"emitent")).toString(), d.value(s(u"numar_emitent")).toString(),
            d.value(s(u"continut_pe_scurt")).toString(),
            regListName(request, u"compartimente", d.value(s(u"compartmentul")).toInt()),
            regListName(request, u"destinatar", d.value(s(u"destinatar")).toInt())};
}

} // namespace

// Wraps a handler so that it runs only with a registry session and without a pending password
// change. The account is read from the store again, not from the session, so a temporary password
// set after sign-in takes effect on the next request. The server pointer is kept inside the
// returned handler, so the server must outlive it.
Handler registruGata(DemoServer *server, RegistruHandler handler)
{
    return [server, handler](Request &request) {
        const Session *session = registrySession(*server, request);
        if (!session)
            return Reply::fail(s(u"Sesiunea registrului a expirat. Autentificați-vă din nou."), 401);
        const QJsonObject account = accountByEmail(request, session->cont.value(s(u"email")).toString());
        // The schimba_parola flag in the data lets the client tell this 403 from a refusal over
        // rights and ask for a new password.
        if (account.value(s(u"schimba_parola")).toBool())
            return Reply::json(QJsonObject{{s(u"success"), false},
                                           {s(u"message"), s(u"Schimbați parola temporară înainte de a continua.")},
                                           {s(u"data"), QJsonObject{{s(u"schimba_parola"), true}}}},
                               403);
        return handler(request, *session);
    };
}

// Gives code outside this source access to the lookup, which sits in the unnamed namespace and
// cannot be linked from elsewhere.
QJsonObject registruContDupaEmail(const Request &request, const QString &email)
{
    return accountByEmail(request, email);
}

// The actions are registered as Access::Public, and those that need a session get their check from
// the ready or signedIn wrapper, so a new data action has to be wrapped too. The server is
// captured as a pointer and must outlive the handlers.
void registerRegistruHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    DemoServer *srv = &server;

    server.on(scoala, s(u"registru_login"), [srv](Request &request) {
        const QJsonObject body = request.object();
        const QJsonObject account = accountByEmail(request, body.value(s(u"email")).toString());
        // The test for an empty account has to stay first: a missing account and a missing
        // password both read as empty text and would compare equal. An unknown address and a wrong
        // password get the same message.
        if (account.isEmpty() || account.value(s(u"parola")).toString() != body.value(s(u"parola")).toString())
            return Reply::fail(s(u"Email sau parolă greșită."), 401);
        // A closed account (no slot) or a deactivated one no longer signs in.
        if (account.value(s(u"rol")).toString().isEmpty() || !account.value(s(u"valid")).toBool(true))
            return Reply::fail(s(u"Contul nu mai are acces la registru. Adresați-vă secretarului-șef."), 403);
        // The stored spelling is used from here on, because updateAccount does not trim what the
        // user typed.
        const QString email = account.value(s(u"email")).toString();
        updateAccount(request, email, [&](QJsonObject &a) {
            a.insert(s(u"ultima_logare"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss")));
            a.insert(s(u"ultima_aplicatie"), body.value(s(u"aplicatie")).toString());
        });
        Session session;
        session.tip = s(u"registru");
        // Read again after the update, so the session holds the account with its new sign-in time.
        session.cont = accountByEmail(request, email);
        const Session &opened = srv->openSession(session);
        return Reply::ok(QJsonObject{{s(u"token"), opened.token},
                                     {s(u"utilizator"), account.value(s(u"utilizator"))},
                                     {s(u"schimba_parola"), account.value(s(u"schimba_parola")).toBool()}});
    }, Access::Public);

    // Every other registry action needs the registry's own token; a pending new password blocks the data.
    auto signedIn = [srv](std::function<Reply(Request &, const Session &)> handler) {
        // Checks the session but not the pending password. The password change needs exactly this,
        // since under ready a user with a temporary password would be refused the one action that
        // can replace it.
        return [srv, handler](Request &request) {
            const Session *session = registrySession(*srv, request);
            if (!session)
                return Reply::fail(s(u"Sesiunea registrului a expirat. Autentificați-vă din nou."), 401);
            return handler(request, *session);
        };
    };
    // The handlers below capture by value with [=], because they run long after this function has
    // returned and its locals, this wrapper among them, are gone.
    auto ready = [srv](RegistruHandler handler) { return registruGata(srv, std::move(handler)); };

    server.on(scoala, s(u"registru_ani"), ready([=](Request &request, const Session &session) {
        const QJsonObject doc = request.store->document(s(u"registru_conturi"));
        const QJsonArray docs = regDocs(request);
        QJsonArray ani;
        QJsonValue deDeschis = doc.value(s(u"an_de_deschis"));
        const bool admin = regRight(session, u"administreaza");
        for (const QJsonValue &y : doc.value(s(u"ani")).toArray()) {
            const QJsonObject an = y.toObject();
            // Years of other units are skipped before the comparison with an_de_deschis, so
            // another unit opening a year does not hide the offer from this one.
            if (an.value(s(u"id_unitate")).toInt() != regUnitOf(session))
                continue;
            // Stands before the visibility test on purpose: a year that is hidden from this user
            // still counts as opened and must not be offered a second time.
            if (an.value(s(u"anul")).toInt() == deDeschis.toInt())
                deDeschis = QJsonValue::Null; // this unit has opened it already
            // A hidden year is the chief secretary's alone.
            if (admin || an.value(s(u"valid")).toInt() == 1)
                ani.append(regYearWithCounts(docs, an));
        }
        return Reply::ok(QJsonObject{{s(u"ani"), ani}, {s(u"an_de_deschis"), deDeschis}});
    }), Access::Public);

    // The hidden buttons are only hints: every right and the unit are checked here.
    auto yearOfUnit = [](const Request &request, const Session &session, int idAnul) {
        // A year that does not exist and one of another unit both come back empty, so handlers
        // answer them with the same refusal.
        const QJsonObject year = regYear(request, idAnul);
        return !year.isEmpty() && year.value(s(u"id_unitate")).toInt() == regUnitOf(session) ? year : QJsonObject{};
    };
    const QString kAltaUnitate = s(u"Registrul cerut nu aparține unității dumneavoastră.");

    server.on(scoala, s(u"registru_documente"), ready([=](Request &request, const Session &session) {
        const QJsonObject body = request.object();
        const QJsonObject year = yearOfUnit(request, session, body.value(s(u"id_anul")).toInt());
        if (year.isEmpty())
            return regForbidden(kAltaUnitate);
        // Folded once here, and each entry's text is folded in the loop below, so both sides
        // compare without case or diacritics.
        const QString cauta = regFold(body.value(s(u"cauta")).toString().trimmed());
        // The filter accepts ale_mele, rezervate and anulate; any other value, like the default
        // toate, narrows nothing.
        const QString stare = body.value(s(u"stare")).toString(s(u"toate"));
        const bool vedeTot = regRight(session, u"vede_tot");
        const int me = regUserId(session);
        const QJsonArray docs = regDocs(request);
        QList<QJsonObject> found;
        for (const QJsonValue &v : docs) {
            const QJsonObject d = v.toObject();
            if (d.value(s(u"id_anul")).toInt() != year.value(s(u"id_anul")).toInt())
                continue;
            const bool own = d.value(s(u"id_users")).toInt() == me;
            // Without "vede_tot" the list is limited to the user's own entries whatever filter was
            // sent.
            if ((!vedeTot || stare == s(u"ale_mele")) && !own)
                continue;
            if (stare == s(u"rezervate") && !(d.value(s(u"rezervat")).toBool() && !d.value(s(u"anulat")).toBool()))
                continue;
            if (stare == s(u"anulate") && !d.value(s(u"anulat")).toBool())
                continue;
            if (!cauta.isEmpty()) {
                // The line breaks between the parts keep a match from running from the end of one
                // field into the start of the next. The number is searched as text, so "12" finds
                // 12, 112 and 120 to 129.
                const QString text = regFold(d.value(s(u"emitent")).toString() + u'\n'
                                             + d.value(s(u"continut_pe_scurt")).toString() + u'\n'
                                             + QString::number(d.value(s(u"numarul")).toInt()));
                if (!text.contains(cauta))
                    continue;
            }
            found.append(d);
        }
        std::sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(s(u"numarul")).toInt() > b.value(s(u"numarul")).toInt();
        });
        // Out-of-range paging is pulled into range instead of refused: a page size of 500 becomes
        // 100 and page 0 becomes 1.
        const int perPage = std::clamp(body.value(s(u"pe_pagina")).toInt(100), 1, 100);
        const int page = std::max(1, body.value(s(u"pagina")).toInt(1));
        QJsonArray rows;
        // The index is widened before multiplying so that a huge page number cannot overflow int.
        // With 142 entries found and 100 per page, page 2 starts at index 100 and gives 42 rows; a
        // page past the end gives none.
        for (qsizetype i = qsizetype(page - 1) * perPage; i < found.size() && rows.size() < perPage; ++i)
            rows.append(regOut(request, session, found.at(i)));
        // The total counts all matches before paging, and nr_nou comes from the full array, so a
        // search or a limited view does not change the next number.
        return Reply::ok(QJsonObject{{s(u"total"), int(found.size())}, {s(u"pagina"), page},
                                     {s(u"an"), QJsonObject{{s(u"nr_nou"), regNextNumber(docs, year)}}},
                                     {s(u"documente"), rows}});
    }), Access::Public);

    server.on(scoala, s(u"registru_adauga"), ready([=](Request &request, const Session &session) {
        const QJsonObject body = request.object();
        const QJsonObject year = yearOfUnit(request, session, body.value(s(u"id_anul")).toInt());
        if (year.isEmpty())
            return regForbidden(kAltaUnitate);
        const QString dataText = body.value(s(u"data")).toString();
        // No date means today, but a date that fails to parse is refused below instead of being
        // replaced.
        const QDate data = dataText.isEmpty() ? request.store->azi() : QDate::fromString(dataText, Qt::ISODate);
        if (!data.isValid())
            return Reply::fail(s(u"Data de intrare nu este validă."));
        if (data > request.store->azi())
            return Reply::fail(s(u"Data de intrare nu poate fi după ziua de azi."));
        // One of the two texts is enough; the same pair decides in registru_modifica whether a
        // reserved number has been filled in.
        if (body.value(s(u"emitent")).toString().trimmed().isEmpty()
            && body.value(s(u"continut_pe_scurt")).toString().trimmed().isEmpty())
            return Reply::fail(s(u"Completați emitentul sau conținutul pe scurt."));
        QJsonArray docs = regDocs(request);
        // The id and the number are both worked out from the array before the entry joins it.
        // Neither is taken from the request.
        QJsonObject d{{s(u"id_document"), regNewId(request, docs)},
                      {s(u"id_anul"), year.value(s(u"id_anul"))}, {s(u"numarul"), regNextNumber(docs, year)},
                      {s(u"data"), data.toString(Qt::ISODate)}, {s(u"anulat"), false}, {s(u"rezervat"), false},
                      {s(u"motiv_anulare"), QJsonValue()}, {s(u"id_users"), regUserId(session)},
                      {s(u"utilizator_nume"), regUserName(session)}, {s(u"are_fisier"), false}};
        // A key missing from the request gives an undefined value, and inserting that into a
        // QJsonObject leaves the key out.
        for (const char16_t *key : kRegFields)
            d.insert(s(key), body.value(s(key)));
        d.insert(s(u"istoric"), QJsonArray{QJsonObject{
                                    {s(u"actiune"), s(u"Înregistrare")},
                                    {s(u"la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))},
                                    {s(u"cine"), regUserName(session)}}});
        docs.append(d);
        regSetDocs(request, docs);
        return Reply::ok(regOut(request, session, d));
    }), Access::Public);

    server.on(scoala, s(u"registru_modifica"), ready([=](Request &request, const Session &session) {
        if (!regRight(session, u"modifica"))
            return regForbidden(s(u"Nu aveți dreptul să modificați înregistrări."));
        const QJsonObject body = request.object();
        QJsonArray docs = regDocs(request);
        for (qsizetype i = 0; i < docs.size(); ++i) {
            QJsonObject d = docs.at(i).toObject();
            if (d.value(s(u"id_document")).toInt() != body.value(s(u"id_document")).toInt())
                continue;
            if (yearOfUnit(request, session, d.value(s(u"id_anul")).toInt()).isEmpty())
                return regForbidden(kAltaUnitate);
            // Collects only the fields that differ, with their old values, for the history. A
            // field that did not exist before has an undefined old value, and inserting that adds
            // nothing.
            QJsonObject vechi;
            for (const char16_t *key : kRegFields) {
                if (d.value(s(key)) != body.value(s(key)))
                    vechi.insert(s(key), regOldValue(request, s(key), d.value(s(key))));
                // The request must carry the whole form: an omitted key is undefined, and
                // inserting it removes the field from the entry. The old value has to be read
                // above, before this line overwrites it.
                d.insert(s(key), body.value(s(key)));
            }
            const bool completat = !body.value(s(u"emitent")).toString().trimmed().isEmpty()
                                   || !body.value(s(u"continut_pe_scurt")).toString().trimmed().isEmpty();
            // A reserved number becomes an ordinary entry once it gets an issuer or a content.
            // Saving only, say, a compartment keeps it reserved and is recorded as a plain change.
            const bool completare = d.value(s(u"rezervat")).toBool() && completat;
            if (completare)
                d.insert(s(u"rezervat"), false);
            QJsonArray istoric = d.value(s(u"istoric")).toArray();
            istoric.append(QJsonObject{{s(u"actiune"), completare ? s(u"completare") : s(u"modificare")},
                                       {s(u"la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))},
                                       {s(u"cine"), regUserName(session)}, {s(u"date_vechi"), vechi}});
            d.insert(s(u"istoric"), istoric);
            docs.replace(i, d);
            regSetDocs(request, docs);
            return Reply::ok(regOut(request, session, d));
        }
        return Reply::fail(s(u"Înregistrarea nu există."), 404);
    }), Access::Public);

    server.on(scoala, s(u"registru_rezerva"), ready([=](Request &request, const Session &session) {
        if (!regRight(session, u"rezerva"))
            return regForbidden(s(u"Nu aveți dreptul să rezervați numere."));
        const QJsonObject body = request.object();
        const QJsonObject year = yearOfUnit(request, session, body.value(s(u"id_anul")).toInt());
        if (year.isEmpty())
            return regForbidden(kAltaUnitate);
        const QJsonValue cateValue = body.value(s(u"cate"));
        // Only a whole JSON number gets through. The text "5" fails the type test and 2.5 makes
        // toInt() return 0, so both end in the refusal below.
        const int cate = cateValue.isDouble() ? cateValue.toInt() : 0;
        if (cate < 1 || cate > 20)
            return Reply::fail(s(u"Se pot rezerva între 1 și 20 de numere odată."));
        QJsonArray docs = regDocs(request);
        QJsonArray numere;
        for (int k = 0; k < cate; ++k) {
            // Recomputed on each pass from the array that already holds the previous reservation,
            // which is what makes the numbers consecutive: with 143 next and 3 requested, the
            // result is 143, 144 and 145. Moving the append out of the loop would repeat the same
            // number and id.
            const int numar = regNextNumber(docs, year);
            QJsonObject d{{s(u"id_document"), regNewId(request, docs)},
                          {s(u"id_anul"), year.value(s(u"id_anul"))}, {s(u"numarul"), numar},
                          {s(u"data"), request.store->azi().toString(Qt::ISODate)}, {s(u"anulat"), false},
                          {s(u"rezervat"), true}, {s(u"motiv_anulare"), QJsonValue()},
                          {s(u"id_users"), regUserId(session)}, {s(u"utilizator_nume"), regUserName(session)},
                          {s(u"are_fisier"), false}, {s(u"compartmentul"), 1}, {s(u"modul_de_rezolvare"), 1},
                          {s(u"destinatar"), 1},
                          {s(u"istoric"), QJsonArray{QJsonObject{{s(u"actiune"), s(u"Rezervare")},
                                                                 {s(u"la"), request.store->azi().toString(Qt::ISODate)},
                                                                 {s(u"cine"), regUserName(session)}}}}};
            docs.append(d);
            numere.append(numar);
        }
        // Stored once after the loop, so the requested numbers are saved together.
        regSetDocs(request, docs);
        return Reply::ok(QJsonObject{{s(u"numere"), numere}});
    }), Access::Public);

    server.on(scoala, s(u"registru_document"), ready([=](Request &request, const Session &session) {
        // Besides the unit, regFind applies the "vede_tot" rule, so an entry left out of the
        // user's list is refused here too.
        const RegGasit g = regFind(request, session, regDocs(request), request.object().value(s(u"id_document")).toInt());
        if (g.refuz)
            return *g.refuz;
        return Reply::ok(regOut(request, session, g.doc));
    }), Access::Public);

    server.on(scoala, s(u"registru_anuleaza"), ready([=](Request &request, const Session &session) {
        if (!regRight(session, u"anuleaza"))
            return regForbidden(s(u"Nu aveți dreptul să anulați numere."));
        const QJsonObject body = request.object();
        const QString motiv = body.value(s(u"motiv")).toString().trimmed();
        if (motiv.isEmpty())
            return Reply::fail(s(u"Scrieți motivul anulării."));
        QJsonArray docs = regDocs(request);
        // Searches the same array that is later changed, so g.index stays valid for the replace()
        // further down.
        const RegGasit g = regFind(request, session, docs, body.value(s(u"id_document")).toInt());
        if (g.refuz)
            return *g.refuz;
        QJsonObject d = g.doc;
        // A second cancellation would overwrite the first reason and add a history record of
        // already emptied fields.
        if (d.value(s(u"anulat")).toBool())
            return Reply::fail(s(u"Numărul este deja anulat."));
        // What was written moves into the history; the number stays, marked cancelled.
        QJsonObject vechi;
        for (const char16_t *key : kRegFields) {
            const QJsonValue v = d.value(s(key));
            // Only what was really filled in goes to the history: text that is not blank, or a
            // list id other than the blank choice 1.
            if (v.isString() ? !v.toString().trimmed().isEmpty() : (v.isDouble() && v.toInt() != 1))
                vechi.insert(s(key), regOldValue(request, s(key), v));
            // Emptied by type after the old value was saved: compartmentul 3 goes to the history
            // by name and becomes 1, while text becomes an empty string.
            d.insert(s(key), v.isDouble() ? QJsonValue(1) : QJsonValue(QString()));
        }
        // The rezervat flag is left alone, so a reserved number that is cancelled carries both
        // flags. This is why the counts and the rezervate filter test the two together.
        d.insert(s(u"anulat"), true);
        d.insert(s(u"motiv_anulare"), motiv);
        d.insert(s(u"are_fisier"), false);
        QJsonArray istoric = d.value(s(u"istoric")).toArray();
        istoric.append(QJsonObject{{s(u"actiune"), s(u"anulare")},
                                   {s(u"la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))},
                                   {s(u"cine"), regUserName(session)}, {s(u"date_vechi"), vechi}});
        d.insert(s(u"istoric"), istoric);
        docs.replace(g.index, d);
        regSetDocs(request, docs);
        // The stored bytes go together with the are_fisier flag. regSetFile rereads the document,
        // so the entries saved on the previous line are kept.
        regSetFile(request, d.value(s(u"id_document")).toInt(), std::nullopt);
        return Reply::ok(regOut(request, session, d));
    }), Access::Public);

    server.on(scoala, s(u"registru_incarca"), ready([=](Request &request, const Session &session) {
        const QList<FormField> form = parseMultipart(request.body, request.header("Content-Type"));
        const FormField *fisier = formFile(form, s(u"fisier"));
        if (!fisier)
            return Reply::fail(s(u"Alegeți fișierul PDF."));
        QJsonArray docs = regDocs(request);
        // A missing or non-numeric id field turns into 0 and is then looked up like any other id.
        const RegGasit g = regFind(request, session, docs, formText(form, s(u"id_document")).value_or(QString()).toInt());
        if (g.refuz)
            return *g.refuz;
        QJsonObject d = g.doc;
        const bool own = d.value(s(u"id_users")).toInt() == regUserId(session);
        const bool areFisier = d.value(s(u"are_fisier")).toBool();
        // Repeats the poate_atasa rule of regOut on the server's side, with the cancelled state
        // tested first.
        if (d.value(s(u"anulat")).toBool() || !(regRight(session, u"modifica") || (own && !areFisier)))
            return regForbidden(s(u"Nu puteți atașa un document la această înregistrare."));
        // Looks at the first bytes of the content, not at the file name or the type declared by
        // the client.
        if (!fisier->value.startsWith("%PDF-"))
            return Reply::fail(s(u"Fișierul trimis nu este un document PDF."));
        const int mb = regLimitMb(session);
        // A megabyte counts as 1,024,000 bytes here, so a limit of 5 allows 5,120,000. The
        // widening to 64 bits matters from 2098 MB on, where the product no longer fits in int.
        if (fisier->value.size() > qint64(mb) * 1024000)
            return Reply::fail(s(u"Fișierul depășește limita de ") + QString::number(mb) + s(u" MB."));
        // Writing under the same id replaces an earlier file. The entries saved next do not undo
        // this, because regSetDocs rereads the document and changes only its own key.
        regSetFile(request, d.value(s(u"id_document")).toInt(), fisier->value);
        d.insert(s(u"are_fisier"), true);
        docs.replace(g.index, d);
        regSetDocs(request, docs);
        return Reply::ok(regOut(request, session, d));
    }), Access::Public);

    server.on(scoala, s(u"registru_fisier"), ready([=](Request &request, const Session &session) {
        const RegGasit g = regFind(request, session, regDocs(request), request.object().value(s(u"id_document")).toInt());
        if (g.refuz)
            return *g.refuz;
        // Must come before regFile, which would otherwise compose a page for an entry that has no
        // document.
        if (!g.doc.value(s(u"are_fisier")).toBool())
            return Reply::fail(s(u"Înregistrarea nu are document atașat."), 404);
        return Reply::bytes(regFile(request, g.doc), "application/pdf; charset=binary");
    }), Access::Public);

    server.on(scoala, s(u"registru_fisier_sterge"), ready([=](Request &request, const Session &session) {
        if (!regRight(session, u"modifica"))
            return regForbidden(s(u"Nu aveți dreptul să ștergeți documentul atașat."));
        QJsonArray docs = regDocs(request);
        const RegGasit g = regFind(request, session, docs, request.object().value(s(u"id_document")).toInt());
        if (g.refuz)
            return *g.refuz;
        QJsonObject d = g.doc;
        if (!d.value(s(u"are_fisier")).toBool())
            return Reply::fail(s(u"Înregistrarea nu are document atașat."));
        // Clearing the flag matters as much as removing the bytes: with the flag still set,
        // registru_fisier would go on to serve the generated page.
        d.insert(s(u"are_fisier"), false);
        docs.replace(g.index, d);
        regSetDocs(request, docs);
        regSetFile(request, d.value(s(u"id_document")).toInt(), std::nullopt);
        return Reply::ok(regOut(request, session, d));
    }), Access::Public);

    // The printout and the export: the register in the paper layout, A4 across.
    auto printout = [=](bool pdf) {
        return ready([=](Request &request, const Session &session) {
            if (!regRight(session, u"printeaza"))
                return regForbidden(s(u"Nu aveți dreptul să tipăriți registrul."));
            QJsonObject year;
            const std::optional<QList<QJsonObject>> docs = regRange(request, session, request.object(), &year);
            if (!docs)
                return regForbidden(kAltaUnitate);
            // The heading is row 0, which is why both outputs below treat index 0 apart from the
            // entries.
            QList<QStringList> rows{{s(u"Nr."), s(u"Data"), s(u"Emitent"), s(u"Nr. emitent"), s(u"Conținut pe scurt"),
                                     s(u"Compartimentul"), s(u"Destinatar")}};
            for (const QJsonObject &d : *docs)
                rows.append(regPrintRow(request, d));
            if (!pdf) {
                // The entry's number and day typed; the rest is text (an issuer's number may be "12/A").
                QList<QJsonArray> celule;
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    QJsonArray rand = QJsonArray::fromStringList(rows.at(i));
                    // The heading stays text, and in the other rows the first cell is turned back
                    // into a number so that the sheet can sort and calculate with it.
                    if (i > 0)
                        rand.replace(0, rows.at(i).at(0).toInt());
                    celule.append(rand);
                }
                return Reply::bytes(xlsxCelule(celule), kTipXlsxDemo);
            }
            QStringList lines{s(u"Registrul de intrare-ieșire ") + QString::number(year.value(s(u"anul")).toInt())};
            // The page takes the number, the date, the issuer and the content.
            for (qsizetype i = 1; i < rows.size() && lines.size() < 24; ++i)
                lines.append(rows.at(i).mid(0, 3).join(s(u" | ")) + s(u" | ") + rows.at(i).value(4));
            // 842 by 595 are the sides of an A4 page in points, with the long side first.
            return Reply::bytes(pdfLinii(lines, 842, 595), "application/pdf");
        });
    };
    server.on(scoala, s(u"registru_pdf"), printout(true), Access::Public);
    server.on(scoala, s(u"registru_excel"), printout(false), Access::Public);

    server.on(scoala, s(u"registru_parola_schimba"), signedIn([srv](Request &request, const Session &session) {
        const QString email = session.cont.value(s(u"email")).toString();
        const QJsonObject account = accountByEmail(request, email);
        const QJsonObject body = request.object();
        // Tested before the old password, so the presentation account gets this answer whatever
        // was typed.
        if (account.value(s(u"utilizator")).toObject().value(s(u"demo")).toBool())
            return Reply::fail(s(u"În contul de prezentare parola nu se poate schimba."), 403);
        if (account.value(s(u"parola")).toString() != body.value(s(u"parola_veche")).toString())
            return Reply::fail(s(u"Parola veche nu este corectă."));
        const QString noua = body.value(s(u"parola_noua")).toString();
        if (noua.size() < kMinimParola)
            return Reply::fail(s(u"Parola nouă trebuie să aibă cel puțin 6 caractere."));
        // Clearing schimba_parola in the same update is what lets registruGata admit the user's
        // next data request.
        updateAccount(request, email, [&](QJsonObject &a) {
            a.insert(s(u"parola"), noua);
            a.insert(s(u"schimba_parola"), false);
        });
        // The session is const and still holds the account from before the change, so a copy gets
        // the reread account and is opened anew. The client receives that session's token in the
        // reply.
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
        // Trimmed here because the same address later goes to updateAccount, which compares it as
        // given.
        const QString email = body.value(s(u"email")).toString().trimmed();
        const QString cod = request.store->document(s(u"registru_conturi")).value(s(u"cod_resetare")).toString();
        // An unknown address and a wrong code share one message, in line with
        // registru_parola_recuperare, which does not reveal whether an account exists.
        if (accountByEmail(request, email).isEmpty() || body.value(s(u"cod")).toString() != cod)
            return Reply::fail(s(u"Codul nu este corect sau a expirat."));
        const QString noua = body.value(s(u"parola_noua")).toString();
        if (noua.size() < kMinimParola)
            return Reply::fail(s(u"Parola nouă trebuie să aibă cel puțin 6 caractere."));
        // Sets the password and lifts the pending change, but opens no session; the user signs in
        // afterwards through registru_login.
        updateAccount(request, email, [&](QJsonObject &a) {
            a.insert(s(u"parola"), noua);
            a.insert(s(u"schimba_parola"), false);
        });
        return Reply::ok();
    }, Access::Public);

    registerRegistruConturiHandlers(server);
}

// Returns a newly built seed without touching the store. Its dates are as regSeed wrote them; the
// shifting is done in regDocs, just before the seed is stored.
QJsonArray registruDocumenteDemo()
{
    return regSeed();
}

} // namespace demo
