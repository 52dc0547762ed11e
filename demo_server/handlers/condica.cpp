/*
 * Answers the requests of the secretary, administration and PDF scripts from one JSON document of
 * the store, and registerCondicaHandlers binds each script path and action to its handler. Each
 * handler runs refuzCd first; only after it lets the request through may the session be
 * dereferenced, and its unit is then the book's own. Request values are read through intCd and
 * ziCd, so text and number ids both work and dates take one written form. A write reads a list,
 * changes the local copy and hands the whole list back to the store. Teachers' fills and the
 * unit's holidays share the list "motivari", told apart by the CNP "*".
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QStringList>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// The secretary's attendance book of the demo unit (condica.json): its teachers with their
// weekly hours and a vacation day, the book's records, the fills written by the wizard and
// the unit's holidays (fills of the whole unit, "*"). Every write is kept in the store.
namespace demo {
namespace {

// The one document name behind the reads and writes of the book; lists taken with listaCd must be
// saved back under the same name.
const QString kDocCondica = u"condica"_s;

// Returns the document by value, so a change to the result reaches the store only when a handler
// passes it to setList or setDocument.
QJsonObject docCd(const Request &r)
{
    return r.store->document(kDocCondica);
}

// Only the demo unit's own school accounts in the secretariat.
std::optional<Reply> refuzCd(const Request &r)
{
    // The book names its own unit and county, so access is decided by comparing the session with
    // the stored document and not with anything in the request.
    const QJsonObject doc = docCd(r);
    const Session *s = r.session;
    // The null test must stay first, since the other conditions read through the pointer. An empty
    // "mod" is let in like "secretar", while any other mode is refused. The county is compared
    // without regard to case, the unit by number.
    if (!s || s->tip != u"veridan3" || (s->mod != u"secretar" && !s->mod.isEmpty())
        || s->idUnitate != doc.value(u"id_unitate"_s).toInt()
        || s->judet.compare(doc.value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Nu aveți acces la condica acestei unități."_s, 403);
    // An empty optional means access is granted; callers return the contained reply only when
    // there is one.
    return std::nullopt;
}

// Shared refusal for a teacher who is not in the book and for a fill that belongs to another unit.
Reply interzisCd()
{
    return Reply::fail(u"Cadrul sau completarea nu aparține condicii unității dvs."_s, 403);
}

// Accepts an id sent as a JSON number or as text: 12 and " 12 " both give 12. Missing, null or
// unreadable values give 0, which the handlers treat as no id or as an invalid value.
int intCd(const QJsonValue &v)
{
    return v.isDouble() ? v.toInt() : v.toString().trimmed().toInt();
}

// Keeps only the first ten characters, so a date followed by a time is read as its day. A text in
// another form or an impossible day, such as the 30th of February, gives an empty optional, which
// callers must test before dereferencing.
std::optional<QDate> ziCd(const QString &text)
{
    const QDate d = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The year comes first and month and day are padded with zeros, so comparing two such texts gives
// the same order as comparing the dates. The period filters of situatieCd depend on this.
QString isoCd(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

// Looks the CNP up among the book's teachers ("cadre"), not among the staff list "personal". An
// empty CNP, or the "*" of the holidays, passes only if a teacher is listed under it.
bool inCarteCd(const Request &r, const QString &cnp)
{
    for (const QJsonValue &c : docCd(r).value(u"cadre"_s).toArray())
        if (c.toObject().value(u"cnp"_s).toString() == cnp)
            return true;
    return false;
}

// Gives the name written as "operator" on fills and attendance records; an account without a name
// is recorded as "secretariat". It reads the session without a test, so refuzCd has to run before
// it.
QString operatorCd(const Request &r)
{
    const QString nume = r.session->cont.value(u"nume_prenume"_s).toString();
    return nume.isEmpty() ? u"secretariat"_s : nume;
}

// The caller gets its own copy of the list, and setList with the same key is what saves the
// changes. Handlers that write use this full list, not a filtered one, so that other units' rows
// survive the save.
QJsonArray listaCd(const Request &r, const QString &cheie)
{
    return r.store->list(kDocCondica, cheie);
}

// The rows of the unit's fills; the other units' rows stay in the store, unseen.
QList<QJsonObject> motivariUnitateCd(const Request &r)
{
    // Both teachers' fills and holidays are returned here; a caller that wants only one kind has
    // to test "cnp_cadru" for "*".
    QList<QJsonObject> rows;
    for (const QJsonValue &v : listaCd(r, u"motivari"_s)) {
        const QJsonObject m = v.toObject();
        if (m.value(u"id_unitate"_s).toInt() == r.session->idUnitate)
            rows.append(m);
    }
    return rows;
}

// Takes the row by value, so removing the key leaves the caller's row and the stored one as they
// were. It is meant for replies: a row saved without its unit would no longer pass the unit
// checks.
QJsonObject faraUnitateCd(QJsonObject m)
{
    m.remove(u"id_unitate"_s);
    return m;
}

Reply cadreListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    return Reply::ok(QJsonObject{{u"cadre"_s, docCd(r).value(u"cadre"_s)}});
}

Reply motivariListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    QJsonArray rows;
    const QJsonArray cadre = docCd(r).value(u"cadre"_s).toArray();
    // Each row is a copy, so the teacher's name can be added for the reply without being stored. A
    // fill whose CNP is no longer among the teachers is still listed, without "nume".
    for (QJsonObject m : motivariUnitateCd(r)) {
        if (m.value(u"cnp_cadru"_s).toString() == u"*")
            continue;   // the holidays have their own screen
        for (const QJsonValue &c : cadre)
            if (c.toObject().value(u"cnp"_s) == m.value(u"cnp_cadru"_s))
                m.insert(u"nume"_s, c.toObject().value(u"nume"_s));
        rows.append(faraUnitateCd(m));
    }
    return Reply::ok(QJsonObject{{u"motivari"_s, rows}});
}

// Writes one fill for each pair of teacher and period. The whole request is checked before the
// list is touched, so one unknown teacher or bad day refuses it all and nothing is half written.
Reply motivariBulkCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const QString tip = b.value(u"tip"_s).toString();
    const QString mod = b.value(u"mod"_s).toString();
    const QJsonArray cnps = b.value(u"cnps"_s).toArray();
    if (tip.isEmpty() || cnps.isEmpty())
        return Reply::fail(u"Alegeți cadrele și atributul."_s);
    // This check also keeps holidays out of this path: "*" is refused unless the book lists a
    // teacher under that CNP.
    for (const QJsonValue &c : cnps)
        if (!inCarteCd(r, c.toString()))
            return interzisCd();
    // Both modes are brought to pairs of first and last day, so the writing loop below needs only
    // one form.
    QList<std::pair<QString, QString>> perioade;
    if (mod == u"perioada") {
        const auto a = ziCd(b.value(u"data_start"_s).toString());
        const auto z = ziCd(b.value(u"data_stop"_s).toString());
        // The order of the tests matters, because the dates may be dereferenced only once both are
        // known to be present. A period of a single day, with equal ends, is accepted.
        if (!a || !z || *z < *a)
            return Reply::fail(u"Perioada nu este validă."_s);
        perioade.append({isoCd(*a), isoCd(*z)});
    } else if (mod == u"zile") {
        // Each chosen day becomes a period that starts and ends on it, so days that are not
        // consecutive stay separate fills and can be cancelled one by one.
        for (const QJsonValue &zi : b.value(u"zile"_s).toArray()) {
            const auto d = ziCd(zi.toString());
            if (!d)
                return Reply::fail(u"O zi aleasă nu este validă."_s);
            perioade.append({isoCd(*d), isoCd(*d)});
        }
        if (perioade.isEmpty())
            return Reply::fail(u"Alegeți cel puțin o zi."_s);
    } else {
        return Reply::fail(u"Mod necunoscut."_s);
    }
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    // Taken once before the loop, so all the fills of one request carry the same time.
    const QString acum = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    int scrise = 0;
    // Three teachers and two chosen days give six rows and "nr" 6; three teachers and one period
    // give three rows, however long the period is.
    for (const QJsonValue &c : cnps)
        for (const auto &[de, pana] : std::as_const(perioade)) {
            // The growing list is passed to nextId, so the rows added earlier in this loop are in
            // it when the next id is chosen.
            motivari.append(QJsonObject{{u"id"_s, r.store->nextId(u"condica_motivari"_s, motivari, u"id"_s, 2001)},
                                        {u"id_unitate"_s, r.session->idUnitate},
                                        {u"tip"_s, tip},
                                        {u"nr_document"_s, b.value(u"nr_document"_s).toString()},
                                        {u"motivare"_s, b.value(u"motivare"_s).toString()},
                                        {u"adaugat_la"_s, acum},
                                        {u"cnp_cadru"_s, c.toString()},
                                        {u"data_start"_s, de},
                                        {u"data_stop"_s, pana},
                                        {u"operator"_s, operatorCd(r)}});
            ++scrise;
        }
    // Saved once, after all the rows are built.
    r.store->setList(kDocCondica, u"motivari"_s, motivari);
    return Reply::ok(QJsonObject{{u"nr"_s, scrise}});
}

// Cancels a single fill found by its id. The search runs over the unfiltered list, so a row of
// another unit is answered with a refusal and not as missing.
Reply motivareAnuleazaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const int id = intCd(r.object().value(u"id"_s));
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    for (qsizetype i = 0; i < motivari.size(); ++i) {
        const QJsonObject m = motivari.at(i).toObject();
        if (m.value(u"id"_s).toInt() != id)
            continue;
        if (m.value(u"id_unitate"_s).toInt() != r.session->idUnitate)
            return interzisCd();
        // Holidays live in the same list and would match by id, so they are turned away here;
        // sarbatoareStergeCd is the path that removes them.
        if (m.value(u"cnp_cadru"_s).toString() == u"*")
            return Reply::fail(u"Sărbătorile legale se șterg de la punctul 6."_s);
        // The handler returns right after the removal, so the shifted indexes are never used by
        // the loop.
        motivari.removeAt(i);
        r.store->setList(kDocCondica, u"motivari"_s, motivari);
        return Reply::ok();
    }
    return Reply::fail(u"Completarea nu mai există."_s, 404);
}

// Gathers all that the period view needs in one reply: attendance records, fills that touch the
// period, teacher names by CNP and vacation days.
Reply situatieCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const auto de = ziCd(r.param(u"data_start"_s));
    const auto pana = ziCd(r.param(u"data_stop"_s));
    if (!de || !pana)
        return Reply::fail(u"Perioada nu este validă."_s);
    // The bounds are written again from the parsed dates, so that they compare as text with the
    // stored days whatever followed the date in the request.
    const QString a = isoCd(*de);
    const QString z = isoCd(*pana);
    QJsonArray inregistrari;
    for (const QJsonValue &v : listaCd(r, u"inregistrari"_s)) {
        // The time is cut off before comparing. With it, a record at 08:00:00 on the last day
        // would sort after the bare date of that day and fall out of the period.
        const QString zi = v.toObject().value(u"data"_s).toString().left(10);
        if (zi >= a && zi <= z)
            inregistrari.append(v);
    }
    QJsonArray motivari;
    // Two periods overlap when each starts no later than the other ends. For the 4th to the 8th of
    // a month, a fill from the 7th to the 12th is kept, since 7 is not after 8 and 12 is not
    // before 4. Holidays are kept in too, with their "*".
    for (const QJsonObject &m : motivariUnitateCd(r))
        if (m.value(u"data_start"_s).toString() <= z && m.value(u"data_stop"_s).toString() >= a)
            motivari.append(faraUnitateCd(m));
    QJsonObject nume;
    for (const QJsonValue &c : docCd(r).value(u"cadre"_s).toArray())
        nume.insert(c.toObject().value(u"cnp"_s).toString(), c.toObject().value(u"nume"_s));
    QJsonObject vacanta;
    // The vacation days are an object keyed by date, so the same text comparison selects them and
    // the values pass through unchanged.
    const QJsonObject toate = docCd(r).value(u"zile_vacanta"_s).toObject();
    for (auto it = toate.begin(); it != toate.end(); ++it)
        if (it.key() >= a && it.key() <= z)
            vacanta.insert(it.key(), it.value());
    // The script sends an empty list, not an empty object, when there are none.
    const QJsonValue zile = vacanta.isEmpty() ? QJsonValue(QJsonArray{}) : QJsonValue(vacanta);
    return Reply::ok(QJsonObject{
        {u"inregistrari"_s, inregistrari}, {u"motivari"_s, motivari}, {u"nume"_s, nume}, {u"zile_vacanta"_s, zile}});
}

// A teacher's hours on a day: the weekly timetable, or one in-school row on a vacation day.
QList<QJsonObject> oreZiCd(const Request &r, const QString &cnp, const QDate &zi)
{
    QList<QJsonObject> ore;
    const QJsonObject vacanta = docCd(r).value(u"zile_vacanta"_s).toObject();
    // A vacation day replaces the timetable completely, and the single row is the same for every
    // teacher.
    if (vacanta.contains(isoCd(zi))) {
        // The id is built from the day of the month, the 24th giving 9024, so the value
        // cadruOreZiCd sends for a date is found again when ziCadruCd builds the hours of that
        // date.
        ore.append(QJsonObject{{u"id"_s, 9000 + zi.day()},
                               {u"ora_start"_s, u"08:00:00"_s},
                               {u"ora_stop"_s, u"12:00:00"_s},
                               {u"disciplina"_s, u"Activitate în școală"_s},
                               {u"vacanta"_s, true}});
        return ore;
    }
    for (const QJsonValue &v : docCd(r).value(u"orar"_s).toArray()) {
        QJsonObject o = v.toObject();
        // Qt numbers the days of the week from 1 for Monday to 7 for Sunday, and the stored "zi"
        // has to use the same numbers.
        if (o.value(u"cnp"_s).toString() != cnp || o.value(u"zi"_s).toInt() != zi.dayOfWeek())
            continue;
        // The teacher and weekday are already known to the caller, so they are dropped; "vacanta"
        // is added so that both kinds of row carry the flag.
        o.remove(u"cnp"_s);
        o.remove(u"zi"_s);
        o.insert(u"vacanta"_s, false);
        ore.append(o);
    }
    return ore;
}

// Lists the hours that can be chosen for a teacher on a day; the "id" of each row is what
// ziCadruCd expects back as "id_orar". A day without hours gives an empty list, not an error.
Reply cadruOreZiCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QString cnp = r.param(u"cnp"_s);
    if (!inCarteCd(r, cnp))
        return interzisCd();
    const auto zi = ziCd(r.param(u"data"_s));
    if (!zi)
        return Reply::fail(u"Ziua nu este validă."_s);
    QJsonArray ore;
    for (const QJsonObject &o : oreZiCd(r, cnp, *zi))
        ore.append(o);
    return Reply::ok(QJsonObject{{u"ore"_s, ore}});
}

// An intervention (absent and blocked) or an assisted signature on the chosen hour or on
// every hour of the day; a record already there for that hour is replaced.
Reply ziCadruCd(Request &r, bool interventie)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const QString cnp = b.value(u"cnp_cadru"_s).toString();
    if (!inCarteCd(r, cnp))
        return interzisCd();
    const auto zi = ziCd(b.value(u"data"_s).toString());
    if (!zi)
        return Reply::fail(u"Ziua nu este validă."_s);
    // A missing or zero id stands for all the hours of the day; only a positive one narrows the
    // list.
    const int idOrar = intCd(b.value(u"id_orar"_s));
    QList<QJsonObject> ore = oreZiCd(r, cnp, *zi);
    if (idOrar > 0) {
        ore.erase(std::remove_if(ore.begin(), ore.end(),
                                 [idOrar](const QJsonObject &o) { return o.value(u"id"_s).toInt() != idOrar; }),
                  ore.end());
        if (ore.isEmpty())
            return Reply::fail(u"Ora aleasă nu este în orarul cadrului în această zi."_s);
    }
    QJsonArray inregistrari = listaCd(r, u"inregistrari"_s);
    for (const QJsonObject &o : std::as_const(ore)) {
        // Day and start hour joined with a space, ending for example in "08:00:00", form the
        // record's time and, with the CNP, the key by which an earlier record is recognised.
        const QString data = isoCd(*zi) + u' ' + o.value(u"ora_start"_s).toString();
        // Walks backwards because removeAt shifts the later elements down; going forwards, the
        // element after a removed one would be skipped. All records with the same key go, not just
        // the first.
        for (qsizetype i = inregistrari.size() - 1; i >= 0; --i) {
            const QJsonObject e = inregistrari.at(i).toObject();
            if (e.value(u"cnp_cadru"_s).toString() == cnp && e.value(u"data"_s).toString() == data)
                inregistrari.removeAt(i);
        }
        QJsonObject rec{{u"id"_s, r.store->nextId(u"condica_inregistrari"_s, listaCd(r, u"inregistrari"_s), u"id"_s, 1101)},
                        {u"cnp_cadru"_s, cnp},
                        {u"data"_s, data},
                        {u"nr"_s, 1},
                        {u"id_orar"_s, o.value(u"id"_s)},
                        {u"status"_s, interventie ? u"absent"_s : u"asistat"_s},
                        {u"blocat_admin"_s, interventie ? 1 : 0},
                        {u"operator"_s, operatorCd(r)}};
        const QString motiv = b.value(u"motiv"_s).toString();
        // The reason is added only when given, so a record without one has no "motiv" key at all.
        if (!motiv.isEmpty())
            rec.insert(u"motiv"_s, motiv);
        inregistrari.append(rec);
    }
    r.store->setList(kDocCondica, u"inregistrari"_s, inregistrari);
    return Reply::ok(QJsonObject{{u"nr"_s, int(ore.size())}});
}

// Picks the holidays out of the shared list and sends only the fields named here, leaving out the
// unit, operator and time of adding.
Reply sarbatoriListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    QJsonArray rows;
    for (const QJsonObject &m : motivariUnitateCd(r))
        if (m.value(u"cnp_cadru"_s).toString() == u"*")
            rows.append(QJsonObject{{u"id"_s, m.value(u"id"_s)},
                                    {u"motivare"_s, m.value(u"motivare"_s)},
                                    {u"data_start"_s, m.value(u"data_start"_s)},
                                    {u"data_stop"_s, m.value(u"data_stop"_s)}});
    return Reply::ok(QJsonObject{{u"sarbatori"_s, rows}});
}

// Stores a holiday as a fill for "*", so situatieCd reports it together with the teachers' fills.
// Each call adds a new row; existing ones are not changed here.
Reply sarbatoareSalveazaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const auto a = ziCd(b.value(u"data_start"_s).toString());
    const auto z = ziCd(b.value(u"data_stop"_s).toString());
    if (!a || !z || *z < *a)
        return Reply::fail(u"Perioada sărbătorii nu este validă."_s);
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    // Uses the same id series and list as motivariBulkCd, because holidays and teachers' fills are
    // looked up by id in one list.
    motivari.append(QJsonObject{{u"id"_s, r.store->nextId(u"condica_motivari"_s, motivari, u"id"_s, 2001)},
                                {u"id_unitate"_s, r.session->idUnitate},
                                {u"tip"_s, u"altele"_s},
                                {u"nr_document"_s, QString()},
                                {u"motivare"_s, b.value(u"denumire"_s).toString()},
                                {u"adaugat_la"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                                {u"cnp_cadru"_s, u"*"_s},
                                {u"data_start"_s, isoCd(*a)},
                                {u"data_stop"_s, isoCd(*z)},
                                {u"operator"_s, operatorCd(r)}});
    r.store->setList(kDocCondica, u"motivari"_s, motivari);
    return Reply::ok();
}

// Removes one holiday by its id, the counterpart of motivareAnuleazaCd for the "*" rows.
Reply sarbatoareStergeCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const int id = intCd(r.object().value(u"id"_s));
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    for (qsizetype i = 0; i < motivari.size(); ++i) {
        const QJsonObject m = motivari.at(i).toObject();
        // A teacher's fill with this id is passed over, so the request ends as a missing holiday
        // and the fill stays.
        if (m.value(u"id"_s).toInt() != id || m.value(u"cnp_cadru"_s).toString() != u"*")
            continue;
        if (m.value(u"id_unitate"_s).toInt() != r.session->idUnitate)
            return interzisCd();
        motivari.removeAt(i);
        r.store->setList(kDocCondica, u"motivari"_s, motivari);
        return Reply::ok();
    }
    return Reply::fail(u"Sărbătoarea nu există."_s);
}

// Serves a fixed document from the application's resources. The period has to be valid but does
// not change the content.
Reply pdfCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    if (!ziCd(r.param(u"data_start"_s)) || !ziCd(r.param(u"data_stop"_s)))
        return Reply::fail(u"Perioada nu este validă."_s, 400);
    QFile fisier(u":/demo/condica_demo.pdf"_s);
    if (!fisier.open(QIODevice::ReadOnly))
        return Reply::fail(u"Fișierul demonstrativ lipsește."_s, 500);
    return Reply::bytes(fisier.readAll(), "application/pdf", u"condica.pdf"_s);
}

// ---- paper print options and the book's staff

bool alUnitatiiCd(const Request &r, const QJsonObject &rand)
{
    // Works on any row that carries "id_unitate"; call it on the stored row, before faraUnitateCd
    // has removed that key.
    return rand.value(u"id_unitate"_s).toInt() == r.session->idUnitate;
}

// Returns the unit's staff for one school year without the unit and year keys. A caller that
// stores such a row again has to put both back, as personalCopiazaAnCd does.
QJsonArray personalAnCd(const Request &r, int idAn)
{
    QJsonArray rows;
    for (const QJsonValue &v : listaCd(r, u"personal"_s)) {
        const QJsonObject p = v.toObject();
        if (alUnitatiiCd(r, p) && p.value(u"id_an_scolar"_s).toInt() == idAn) {
            QJsonObject faraAn = faraUnitateCd(p);
            faraAn.remove(u"id_an_scolar"_s);
            rows.append(faraAn);
        }
    }
    return rows;
}

// The unit's structures as the book prints them: the main one is the legal person (PJ),
// the others are its attached structures (ARL).
QJsonArray structuriCd(const DemoStore &store)
{
    QJsonArray out;
    for (const QJsonValue &v : scoala::unitate(store).value(u"structuri"_s).toArray()) {
        const QJsonObject s = v.toObject();
        // The numeric structure id is sent as text, and combinatiiCd passes this same code on as
        // "cod_structura".
        out.append(QJsonObject{{u"cod"_s, QString::number(s.value(u"id_structura"_s).toInt())},
                               {u"denumire"_s, s.value(u"denumire"_s)},
                               {u"statut"_s, s.value(u"principala"_s).toInt() == 1 ? u"PJ"_s : u"ARL"_s}});
    }
    return out;
}

// Every structure and level that has classes in the year, with the number of its classes
// and of those with a timetable, counted from the unit's classes.
QJsonArray combinatiiCd(const DemoStore &store, int idAn)
{
    const QJsonObject unitate = scoala::unitate(store);
    // Timetables are kept in another document, keyed by the class id written as text.
    const QJsonObject orare = store.document(u"rapoarte_catalog"_s).value(u"orar"_s).toObject();
    QJsonArray out;
    for (const QJsonValue &sv : structuriCd(store)) {
        const QJsonObject s = sv.toObject();
        for (const QJsonValue &nv : unitate.value(u"niveluri"_s).toArray()) {
            const QJsonObject n = nv.toObject();
            int clase = 0;
            int cuOrar = 0;
            for (const QJsonValue &cv : unitate.value(u"clase"_s).toArray()) {
                const QJsonObject c = cv.toObject();
                // A class counts only if year, level and structure all match. The structure is
                // matched by its name, so the names from structuriCd and scoala::structuraClasei
                // must agree exactly.
                if (c.value(u"id_an_scolar"_s).toInt() != idAn || c.value(u"nivel"_s) != n.value(u"id_nivel"_s)
                    || scoala::structuraClasei(store, c) != s.value(u"denumire"_s).toString())
                    continue;
                ++clase;
                // A class with no entry, or with an empty one, reads as an empty object and adds
                // 0. With eight classes of which five have entries, the row says "nr_clase" 8 and
                // "nr_clase_cu_orar" 5.
                cuOrar += orare.value(QString::number(c.value(u"id_clasa_siiir"_s).toInt())).toObject().isEmpty() ? 0 : 1;
            }
            // Pairs of structure and level without classes in that year are left out, so a year
            // with no classes gives an empty list.
            if (clase == 0)
                continue;
            const QString eticheta = n.value(u"denumire"_s).toString();
            out.append(QJsonObject{{u"cod_structura"_s, s.value(u"cod"_s)}, {u"nivel"_s, eticheta.toLower()},
                                   {u"nivel_label"_s, eticheta}, {u"statut"_s, s.value(u"statut"_s)},
                                   {u"structura"_s, s.value(u"denumire"_s)}, {u"nr_clase"_s, clase},
                                   {u"nr_clase_cu_orar"_s, cuOrar}});
        }
    }
    return out;
}

// Starts from the stored print options and adds the computed parts over them, so a stored key with
// one of the names inserted here is replaced in the reply. Nothing is written back.
Reply printOptiuniCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const int idAn = intCd(r.param(u"id_an_scolar"_s));
    QJsonObject data = docCd(r).value(u"print_optiuni"_s).toObject();
    data.insert(u"structuri"_s, structuriCd(*r.store));
    data.insert(u"combinatii"_s, combinatiiCd(*r.store, idAn));
    // The book's names are in capitals, the director's too.
    data.insert(u"director"_s, identitateScoala(*r.store).director.toUpper());
    data.insert(u"are_personal"_s, true);
    // The map counts, while this list keeps the order in which the pairs first appear, since QMap
    // iterates in key order. Rows educator, auxiliar, educator of one structure give educator 2,
    // then auxiliar 1.
    QList<std::pair<QString, QString>> chei;
    QMap<std::pair<QString, QString>, int> numar;
    for (const QJsonValue &v : personalAnCd(r, idAn)) {
        const QJsonObject p = v.toObject();
        const std::pair<QString, QString> cheie{p.value(u"categorie"_s).toString(), p.value(u"cod_structura"_s).toString()};
        if (!numar.contains(cheie))
            chei.append(cheie);
        // A key not yet in the map starts from 0, so the first row of a pair brings it to 1.
        ++numar[cheie];
    }
    QJsonArray rows;
    for (const auto &cheie : std::as_const(chei))
        rows.append(QJsonObject{{u"categorie"_s, cheie.first}, {u"cod_structura"_s, cheie.second}, {u"nr"_s, numar.value(cheie)}});
    data.insert(u"personal_numar"_s, rows);
    return Reply::ok(data);
}

Reply personalListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject doc = docCd(r);
    return Reply::ok(QJsonObject{{u"personal"_s, personalAnCd(r, intCd(r.param(u"id_an_scolar"_s)))},
                                 {u"structuri"_s, structuriCd(*r.store)},
                                 {u"functii"_s, doc.value(u"functii"_s)}});
}

Reply personalInterzisCd()
{
    return Reply::fail(u"Persoana nu aparține condicii unității dvs."_s, 403);
}

// Edits a person when the request has a positive id and adds one otherwise. The request object
// itself becomes the stored row, so an edit replaces the old row whole and must bring all its
// fields.
Reply personalSalveazaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    QJsonObject b = r.object();
    const QString categorie = b.value(u"categorie"_s).toString();
    if (!QStringList{u"educator"_s, u"auxiliar"_s, u"nedidactic"_s}.contains(categorie))
        return Reply::fail(u"Categoria nu este validă."_s, 400);
    const QString cnp = b.value(u"cnp"_s).toString();
    // Only the length of the CNP is checked, 13 characters, and the name needs at least three
    // after trimming.
    if (cnp.size() != 13 || b.value(u"nume_prenume"_s).toString().trimmed().size() < 3)
        return Reply::fail(u"CNP-ul și numele sunt obligatorii."_s, 400);
    const int idAn = intCd(b.value(u"id_an_scolar"_s));
    QJsonArray personal = listaCd(r, u"personal"_s);
    const int id = intCd(b.value(u"id"_s));
    // The unit comes from the session and overwrites whatever the request holds, so a row cannot
    // be saved under another unit. The year is stored as a number because personalAnCd reads it
    // with toInt.
    b.insert(u"id_unitate"_s, r.session->idUnitate);
    b.insert(u"id_an_scolar"_s, idAn);
    for (qsizetype i = 0; i < personal.size(); ++i) {
        const QJsonObject p = personal.at(i).toObject();
        // With an id, the row is matched by it alone. Without one, a match means the same CNP in
        // the same year, category and unit, so a person may appear again in another year or
        // category.
        const bool acelasi = id > 0 ? p.value(u"id"_s).toInt() == id
                                    : p.value(u"cnp"_s).toString() == cnp && p.value(u"id_an_scolar"_s).toInt() == idAn
                                          && p.value(u"categorie"_s).toString() == categorie && alUnitatiiCd(r, p);
        if (!acelasi)
            continue;
        // Can be true only for an edit, since the match used when adding already includes the
        // unit.
        if (!alUnitatiiCd(r, p))
            return personalInterzisCd();
        // Reaching a match without an id means the person is already listed, so the addition is
        // refused and the stored row stays.
        if (id <= 0)
            return Reply::fail(u"Persoana este deja în condică."_s, 409);
        // Written back as a number, because the request may have sent it as text and the lookups
        // read it with toInt.
        b.insert(u"id"_s, id);
        personal.replace(i, b);
        r.store->setList(kDocCondica, u"personal"_s, personal);
        return Reply::ok();
    }
    // An edit that found no row must stop here, or it would be added as a new person.
    if (id > 0)
        return Reply::fail(u"Persoana nu există."_s, 404);
    b.insert(u"id"_s, r.store->nextId(u"condica_personal"_s, personal, u"id"_s, 1101));
    personal.append(b);
    r.store->setList(kDocCondica, u"personal"_s, personal);
    return Reply::ok();
}

// Removes the row of this "id" from a list of the book; another unit's row is refused.
Reply stergeRandCd(Request &r, const QString &lista, const Reply &interzis, const QString &lipsa)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const int id = intCd(r.object().value(u"id"_s));
    QJsonArray randuri = listaCd(r, lista);
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        if (randuri.at(i).toObject().value(u"id"_s).toInt() != id)
            continue;
        if (!alUnitatiiCd(r, randuri.at(i).toObject()))
            return interzis;
        randuri.removeAt(i);
        r.store->setList(kDocCondica, lista, randuri);
        return Reply::ok();
    }
    return Reply::fail(lipsa, 404);
}

Reply personalStergeCd(Request &r)
{
    return stergeRandCd(r, u"personal"_s, personalInterzisCd(), u"Persoana nu există."_s);
}

// With "cnp": the name the unit's records know for it; without: the allocation's educators
// not yet in the book.
Reply personalSugestiiCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject doc = docCd(r);
    const QString cnp = r.param(u"cnp"_s);
    if (!cnp.isEmpty()) {
        // The general name list is only the starting value; a staff row of the requested year with
        // the same CNP replaces it. When neither knows the CNP the value stays undefined and an
        // empty object is sent.
        QJsonValue nume = doc.value(u"nume_dupa_cnp"_s).toObject().value(cnp);
        for (const QJsonValue &v : personalAnCd(r, intCd(r.param(u"id_an_scolar"_s))))
            if (v.toObject().value(u"cnp"_s).toString() == cnp)
                nume = v.toObject().value(u"nume_prenume"_s);
        return Reply::ok(nume.isUndefined() ? QJsonObject{} : QJsonObject{{u"nume"_s, nume}});
    }
    QSet<QString> inCarte;
    // Only educators count as already in the book, so someone listed as "auxiliar" with the same
    // CNP is still suggested.
    for (const QJsonValue &v : personalAnCd(r, intCd(r.param(u"id_an_scolar"_s))))
        if (v.toObject().value(u"categorie"_s).toString() == u"educator")
            inCarte.insert(v.toObject().value(u"cnp"_s).toString());
    QJsonArray sugestii;
    for (const QJsonValue &v : doc.value(u"sugestii_incadrare"_s).toArray())
        if (!inCarte.contains(v.toObject().value(u"cnp"_s).toString()))
            sugestii.append(v);
    return Reply::ok(QJsonObject{{u"sugestii"_s, sugestii}});
}

// Copies one year's staff into another, skipping those already there. With ten people in the
// source and three of them in the target, "nr" is 7; repeating the request then copies none.
Reply personalCopiazaAnCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const int tinta = intCd(b.value(u"id_an_scolar"_s));
    const int sursa = intCd(b.value(u"din_an"_s));
    if (tinta <= 0 || sursa <= 0 || tinta == sursa)
        return Reply::fail(u"Anii școlari nu sunt valizi."_s, 400);
    QSet<QString> existente;
    // Category and CNP together form the key, so a person present in the target under another
    // category is still copied.
    for (const QJsonValue &v : personalAnCd(r, tinta))
        existente.insert(v.toObject().value(u"categorie"_s).toString() + u'|' + v.toObject().value(u"cnp"_s).toString());
    QJsonArray personal = listaCd(r, u"personal"_s);
    int nr = 0;
    for (const QJsonValue &v : personalAnCd(r, sursa)) {
        QJsonObject p = v.toObject();
        const QString cheie = p.value(u"categorie"_s).toString() + u'|' + p.value(u"cnp"_s).toString();
        if (existente.contains(cheie))
            continue;
        // The copy gets its own id, otherwise the rows of both years would answer to the same one
        // when edited or deleted. Unit and year are put back because personalAnCd removed them.
        p.insert(u"id"_s, r.store->nextId(u"condica_personal"_s, personal, u"id"_s, 1101));
        p.insert(u"id_unitate"_s, r.session->idUnitate);
        p.insert(u"id_an_scolar"_s, tinta);
        personal.append(p);
        ++nr;
    }
    r.store->setList(kDocCondica, u"personal"_s, personal);
    return Reply::ok(QJsonObject{{u"nr"_s, nr}});
}

// ---- signing locations and the GPS check (the administration script)

Reply whoamiCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    return Reply::ok(QJsonObject{{u"id_unit_sc"_s, r.session->idUnitate},
                                 {u"denumire_unit"_s, identitateScoala(*r.store).denumire}});
}

// Settings are kept per unit under the unit id as text; a unit that has saved none gets an empty
// object.
Reply setariGetCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    return Reply::ok(docCd(r).value(u"setari_gps"_s).toObject().value(QString::number(r.session->idUnitate)).toObject());
}

Reply setariSalveazaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const int raza = intCd(b.value(u"raza_default"_s));
    // A missing or unreadable radius reads as 0 and is refused here too; 1 and 10000 are both
    // accepted.
    if (raza <= 0 || raza > 10000)
        return Reply::fail(u"Raza trebuie să fie între 1 și 10000 m."_s, 400);
    // The settings are a nested object and not a list, so the whole document is read, changed and
    // written back. Replacing only this unit's key leaves the others' settings in place.
    QJsonObject doc = docCd(r);
    QJsonObject setari = doc.value(u"setari_gps"_s).toObject();
    setari.insert(QString::number(r.session->idUnitate),
                  QJsonObject{{u"gps_obligatoriu"_s, intCd(b.value(u"gps_obligatoriu"_s)) == 1 ? 1 : 0}, {u"raza_default"_s, raza}});
    doc.insert(u"setari_gps"_s, setari);
    r.store->setDocument(kDocCondica, doc);
    return Reply::ok();
}

Reply locatiiListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    QJsonArray rows;
    for (const QJsonValue &v : listaCd(r, u"locatii"_s))
        if (alUnitatiiCd(r, v.toObject()))
            rows.append(faraUnitateCd(v.toObject()));
    return Reply::ok(QJsonObject{{u"locatii"_s, rows}});
}

Reply locatieInterzisaCd()
{
    return Reply::fail(u"Locația nu aparține unității dvs."_s, 403);
}

// Adds a location or, with a positive id, replaces the stored one whole, and answers with the
// saved row without its unit.
Reply locatieSalveazaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    QJsonObject b = r.object();
    const QJsonValue lat = b.value(u"gps_lat"_s);
    const QJsonValue lng = b.value(u"gps_lng"_s);
    if (!lat.isDouble() || !lng.isDouble() || std::abs(lat.toDouble()) > 90 || std::abs(lng.toDouble()) > 180)
        return Reply::fail(u"Coordonatele nu sunt valide."_s, 400);
    if (b.value(u"denumire"_s).toString().trimmed().isEmpty())
        return Reply::fail(u"Denumirea este obligatorie."_s, 400);
    // This field of the request is not stored; the position is kept in "gps_lat" and "gps_lng".
    b.remove(u"coordonate"_s);
    // Set from the session after the request is read, so it wins over a unit named by the client.
    b.insert(u"id_unitate"_s, r.session->idUnitate);
    QJsonArray locatii = listaCd(r, u"locatii"_s);
    const int id = intCd(b.value(u"id"_s));
    if (id > 0) {
        for (qsizetype i = 0; i < locatii.size(); ++i) {
            if (locatii.at(i).toObject().value(u"id"_s).toInt() != id)
                continue;
            if (!alUnitatiiCd(r, locatii.at(i).toObject()))
                return locatieInterzisaCd();
            locatii.replace(i, b);
            r.store->setList(kDocCondica, u"locatii"_s, locatii);
            return Reply::ok(faraUnitateCd(b));
        }
        // An unknown positive id is an error and not an addition, so a location deleted meanwhile
        // is not brought back by a late edit.
        return Reply::fail(u"Locația nu există."_s, 404);
    }
    b.insert(u"id"_s, r.store->nextId(u"condica_locatii"_s, locatii, u"id"_s, 1101));
    locatii.append(b);
    r.store->setList(kDocCondica, u"locatii"_s, locatii);
    return Reply::ok(faraUnitateCd(b));
}

Reply locatieStergeCd(Request &r)
{
    return stergeRandCd(r, u"locatii"_s, locatieInterzisaCd(), u"Locația nu există."_s);
}

// ---- the book by level (condica_pdf.php): the unit and county come from the token; a
// query naming others is refused.
Reply condicaPdfNivelCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    // A missing unit reads as 0 and a missing county as empty text, and both are compared with the
    // session like any other value.
    if (intCd(r.param(u"id_unitate"_s)) != r.session->idUnitate
        || r.param(u"judet"_s).compare(r.session->judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Nu aveți acces la condica altei unități."_s, 403);
    if (!ziCd(r.param(u"data_start"_s)) || !ziCd(r.param(u"data_stop"_s)) || r.param(u"nivel"_s).isEmpty())
        return Reply::fail(u"Parametri lipsă."_s, 400);
    const QString tip = r.param(u"tip"_s);
    // The values are compared exactly, capitals included, both here and for the level below.
    if (tip != u"cadre" && tip != u"auxiliar")
        return Reply::fail(u"Tipul condicii nu este valid."_s, 400);
    // The demo unit's teachers teach primary and lower secondary only.
    if (r.param(u"nivel"_s) != u"Primar" && r.param(u"nivel"_s) != u"Gimnazial")
        return Reply::fail(u"Nu există date pentru nivelul ales."_s);
    QFile fisier(u":/demo/condica_demo.pdf"_s);
    if (!fisier.open(QIODevice::ReadOnly))
        return Reply::fail(u"Fișierul demonstrativ lipsește."_s, 500);
    return Reply::bytes(fisier.readAll(), "application/pdf", u"condica.pdf"_s);
}

} // namespace

// Binds the handlers to their script paths and actions. An action added here needs a handler that
// calls refuzCd itself, since the access check is made in the handlers and not at registration.
void registerCondicaHandlers(DemoServer &server)
{
    const QString cale = scriptPath(u"condica_electronica/condica_secretar_api.php");
    server.on(cale, u"cadre_lista"_s, cadreListaCd);
    server.on(cale, u"motivari_lista"_s, motivariListaCd);
    server.on(cale, u"motivari_bulk"_s, motivariBulkCd);
    server.on(cale, u"motivari_anuleaza"_s, motivareAnuleazaCd);
    server.on(cale, u"situatie"_s, situatieCd);
    server.on(cale, u"cadru_ore_zi"_s, cadruOreZiCd);
    // Two actions share ziCadruCd; the lambdas only fix its flag.
    server.on(cale, u"interventie"_s, [](Request &r) { return ziCadruCd(r, true); });
    server.on(cale, u"semnatura_manuala"_s, [](Request &r) { return ziCadruCd(r, false); });
    server.on(cale, u"sarbatori_lista"_s, sarbatoriListaCd);
    server.on(cale, u"sarbatori_salveaza"_s, sarbatoareSalveazaCd);
    server.on(cale, u"sarbatori_sterge"_s, sarbatoareStergeCd);
    server.on(scriptPath(u"condica_electronica/condica_secretar_pdf.php"), QString(), pdfCd);
    server.on(cale, u"print_optiuni"_s, printOptiuniCd);
    server.on(cale, u"personal_lista"_s, personalListaCd);
    server.on(cale, u"personal_salveaza"_s, personalSalveazaCd);
    server.on(cale, u"personal_sterge"_s, personalStergeCd);
    server.on(cale, u"personal_sugestii"_s, personalSugestiiCd);
    server.on(cale, u"personal_copiaza_an"_s, personalCopiazaAnCd);
    const QString admin = scriptPath(u"condica_electronica/condica_admin_api.php");
    server.on(admin, u"whoami"_s, whoamiCd);
    server.on(admin, u"setari_get"_s, setariGetCd);
    server.on(admin, u"setari_salveaza"_s, setariSalveazaCd);
    server.on(admin, u"locatii_lista"_s, locatiiListaCd);
    server.on(admin, u"locatii_salveaza"_s, locatieSalveazaCd);
    server.on(admin, u"locatii_sterge"_s, locatieStergeCd);
    server.on(scriptPath(u"condica_pdf.php"), QString(), condicaPdfNivelCd);
}

} // namespace demo
