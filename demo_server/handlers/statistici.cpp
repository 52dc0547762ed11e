/*
 * Stores the BAC and report-400 lists that the secretariat sends and works out the statistics
 * tables from them on each request. An import passes through stImporta, which checks and trims the
 * rows and writes them under one composed key; stImporturiAn later gathers a year's imports by the
 * prefix of that key. The report-400 tables draw on stElevi400 and the BAC ones on stCandidati,
 * while the chapter-1 report reads class figures already held in the same document. Each handler
 * passes stRefuza before it touches stored data, and the code that builds keys relies on the
 * session which that check has proved to exist.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

// The secretariat's school statistics: the unit's structures, the chapter-1 counts of the
// catalogue ("sc42_cap1", "sc22_cap1" of the report script) and the BAC and report-400
// imports, kept per unit, year and session or moment in "statistici" → "importuri". Of an
// imported record only a fixed set of keys is kept; the counts read nothing else, and no
// key of a record ever names a stored field or goes into a log.
namespace demo {
namespace {

// Turns a UTF-16 literal into a QString. The text must end in a null character, since no length is
// passed.
QString st(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The keys of a BAC row that survive the import. A count that needs another key must have it added
// here, and imports stored earlier lack it until they are loaded again.
constexpr const char16_t *kCheiBacStat[] = {u"cnp", u"sex", u"specializare", u"forma_invatamant", u"rezultat_final",
                                           u"promotie"};
constexpr const char16_t *kChei400Stat[] = {u"cnp", u"sex", u"nationalitate", u"limba_predare", u"limba_moderna_1",
                                           u"limba_moderna_2", u"nivel_invatamant", u"denumire_unitate_formatiune",
                                           u"nume_clasa", u"varsta", u"data_nastere"};
// The fields stDim may group by. Each must also stand in kChei400Stat, otherwise the import would
// drop it and every pupil would fall under "Nedeclarat".
constexpr const char16_t *kDimensiuni400[] = {u"nationalitate", u"limba_predare", u"limba_moderna_1", u"limba_moderna_2"};

// Only the unit's own secretariat, in its county.
std::optional<Reply> stRefuza(const Request &r)
{
    const QJsonObject unit = scoala::unitate(*r.store);
    const Session *s = r.session;
    // The null test comes first because the other conditions read the session. The kind of
    // account, the unit and the county must all match; only the county ignores letter case.
    if (!s || s->tip != st(u"veridan3") || s->idUnitate != unit.value(st(u"id_unitate")).toInt()
        || s->judet.compare(unit.value(st(u"judet")).toString(), Qt::CaseInsensitive) != 0)
        return Reply::fail(st(u"Nu aveți acces la statisticile acestei unități."), 403);
    // An empty result means the caller may go on; a filled one is the reply it must return at
    // once.
    return std::nullopt;
}

QJsonObject stDoc(const Request &r)
{
    return r.store->document(st(u"statistici"));
}

// One import: {"elevi": [...], "ultim": "..."}, under "<unit>|<kind>|<year>|<session or moment>".
QString stCheieImport(const Request &r, const char16_t *tip, int an, const QString &parte)
{
    // Unit 7, kind "s400", year 3 and moment "inceput" give "7|s400|3|inceput". With an empty last
    // part the result is the prefix "7|s400|3|", whose closing bar keeps year 3 from also matching
    // year 30. The session is read without a null test, so stRefuza must have passed first.
    return QString::number(r.session->idUnitate) + u'|' + st(tip) + u'|' + QString::number(an) + u'|' + parte;
}

QJsonObject stImporturi(const Request &r)
{
    return stDoc(r).value(st(u"importuri")).toObject();
}

void stSetImporturi(Request &r, const QJsonObject &importuri)
{
    // The whole document is read again and only "importuri" is replaced, so that the other data in
    // it, such as "situatie_clase", survives the write.
    QJsonObject doc = stDoc(r);
    doc.insert(st(u"importuri"), importuri);
    r.store->setDocument(st(u"statistici"), doc);
}

// A missing or non-numeric parameter gives 0.
int stAn(const Request &r, const char16_t *cheie)
{
    return r.param(st(cheie)).toInt();
}

// Women and girls by the record's "sex", else by the CNP's first digit.
bool stFeminin(const QJsonObject &e)
{
    const QString sex = e.value(st(u"sex")).toString().trimmed().toUpper();
    // Any non-blank "sex" decides alone: "F" or "feminin" counts as female and anything else does
    // not, whatever the CNP says.
    if (!sex.isEmpty())
        return sex.startsWith(u'F');
    const QString cnp = e.value(st(u"cnp")).toString();
    // An even first digit marks a woman or girl, so a CNP starting with 6 counts and one starting
    // with 5 does not. Without a CNP the answer is false.
    return !cnp.isEmpty() && QStringLiteral("2468").contains(cnp.at(0));
}

QJsonObject stPastreaza(const QJsonObject &record, const auto &chei)
{
    QJsonObject out;
    // Values are copied as they came, with their JSON type. A key the record lacks stays absent
    // instead of becoming an empty value.
    for (const char16_t *cheie : chei)
        if (record.contains(st(cheie)))
            out.insert(st(cheie), record.value(st(cheie)));
    return out;
}

// Replaces one import with the rows received; a CNP seen twice is an error of that row.
Reply stImporta(Request &r, const char16_t *tip, const QString &parte, const auto &chei)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    const int an = body.value(st(u"anull")).toInt();
    // Year 0 stands for a missing or non-numeric one, and an empty session would produce the bare
    // prefix that stSterge and stImporturiAn search by.
    if (an <= 0 || parte.isEmpty())
        return Reply::fail(st(u"Lipsește anul școlar sau sesiunea."));
    QJsonArray pastrate;
    QJsonArray erori;
    QSet<QString> vazute;
    const QJsonArray elevi = body.value(st(u"elevi")).toArray();
    for (qsizetype i = 0; i < elevi.size(); ++i) {
        const QJsonObject e = elevi.at(i).toObject();
        const QString cnp = e.value(st(u"cnp")).toString();
        // Only the length of the CNP and its repetition are checked. The first row with a CNP is
        // kept and later ones are reported by their position counted from 1: if the third row
        // repeats the first, the reply has "imported" 2 and one error with "rand" 3. The good rows
        // are stored all the same.
        if (cnp.size() != 13 || vazute.contains(cnp)) {
            erori.append(QJsonObject{{st(u"rand"), i + 1}, {st(u"motiv"), st(u"CNP lipsă sau repetat")}});
            continue;
        }
        vazute.insert(cnp);
        pastrate.append(stPastreaza(e, chei));
    }
    QJsonObject importuri = stImporturi(r);
    // The day is the store's today, while the hour and minute come from the machine's clock.
    const QString ultim = QDateTime(r.store->azi(), QTime::currentTime()).toString(st(u"dd.MM.yyyy HH:mm"));
    // Inserting under the same key replaces the earlier import whole; nothing is merged. A list
    // without a single good row is stored too, and then counts as imported with no pupils, which
    // the readers tell apart from never imported.
    importuri.insert(stCheieImport(r, tip, an, parte), QJsonObject{{st(u"elevi"), pastrate}, {st(u"ultim"), ultim}});
    stSetImporturi(r, importuri);
    return Reply::ok(QJsonObject{{st(u"imported"), pastrate.size()}, {st(u"errors"), erori}});
}

// Deletes the year's imports of one session or moment, or of all when none is given.
Reply stSterge(Request &r, const char16_t *tip, const char16_t *cheieParte)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    const int an = body.value(st(u"anull")).toInt();
    const QString parte = body.value(st(cheieParte)).toString();
    // The unit, kind and year are always part of the match, so other years and the other kind stay
    // untouched even when no session or moment is named.
    const QString prefix = stCheieImport(r, tip, an, QString());
    QJsonObject importuri = stImporturi(r);
    int randuri = 0;
    // keys() returns a separate list, so removing entries from the object does not disturb the
    // loop.
    for (const QString &cheie : importuri.keys()) {
        if (!cheie.startsWith(prefix) || (!parte.isEmpty() && cheie != prefix + parte))
            continue;
        // The reply counts the pupils' rows removed, not the imports, and they must be counted
        // before the entry goes.
        randuri += static_cast<int>(importuri.value(cheie).toObject().value(st(u"elevi")).toArray().size());
        importuri.remove(cheie);
    }
    stSetImporturi(r, importuri);
    return Reply::ok(QJsonObject{{st(u"randuri"), randuri}});
}

// The year's imports of one kind: session or moment → import.
QMap<QString, QJsonObject> stImporturiAn(const Request &r, const char16_t *tip, int an)
{
    const QString prefix = stCheieImport(r, tip, an, QString());
    const QJsonObject importuri = stImporturi(r);
    QMap<QString, QJsonObject> out;
    for (auto it = importuri.begin(); it != importuri.end(); ++it)
        if (it.key().startsWith(prefix))
            out.insert(it.key().mid(prefix.size()), it.value().toObject());
    return out;
}

// ---- report 400

bool stNivel(const QJsonObject &e, const QString &nivel)
{
    // The level is found by looking for "LICEAL" inside the text, in any letter case. Any
    // requested level other than "liceal" takes all the remaining pupils, including those whose
    // level is blank.
    const bool liceal = e.value(st(u"nivel_invatamant")).toString().toUpper().contains(st(u"LICEAL"));
    return nivel == st(u"liceal") ? liceal : !liceal;
}

// The pupils of the year and moment at the level, in the structure when one is given; none
// when that moment was never imported.
std::optional<QList<QJsonObject>> stElevi400(const Request &r)
{
    const QMap<QString, QJsonObject> ale = stImporturiAn(r, u"s400", stAn(r, u"id_an_scolar"));
    const auto it = ale.constFind(r.param(st(u"moment")));
    // A moment never imported gives no list at all, which callers answer with an error. One that
    // was imported but has no pupil matching the filters gives an empty list, and so a table of
    // zeros.
    if (it == ale.cend())
        return std::nullopt;
    const QString nivel = r.param(st(u"nivel"));
    const QString formatiune = r.param(st(u"formatiune"));
    QList<QJsonObject> elevi;
    for (const QJsonValue &v : it->value(st(u"elevi")).toArray()) {
        const QJsonObject e = v.toObject();
        if (!stNivel(e, nivel))
            continue;
        if (!formatiune.isEmpty() && e.value(st(u"denumire_unitate_formatiune")).toString() != formatiune)
            continue;
        elevi.append(e);
    }
    return elevi;
}

Reply stFaraImport400()
{
    return Reply::fail(st(u"Raportul 400 nu a fost importat pentru acest an și moment."));
}

Reply stDim(Request &r)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const QString dim = r.param(st(u"dim"));
    // The requested name is only compared with the fixed list; the key used for reading records is
    // the constant itself, so no other field can be asked for.
    const char16_t *cheie = nullptr;
    for (const char16_t *d : kDimensiuni400)
        if (dim == st(d))
            cheie = d;
    if (!cheie)
        return Reply::fail(st(u"Dimensiune necunoscută."));
    const auto elevi = stElevi400(r);
    if (!elevi)
        return stFaraImport400();
    QMap<QString, std::pair<int, int>> grupe;
    int total = 0, feminin = 0;
    for (const QJsonObject &e : *elevi) {
        QString valoare = e.value(st(cheie)).toString().trimmed();
        if (valoare.isEmpty())
            valoare = st(u"Nedeclarat");
        // A value met for the first time starts from the pair 0, 0: first is the count of all
        // pupils, second that of the girls.
        auto &g = grupe[valoare];
        const bool f = stFeminin(e);
        ++g.first;
        g.second += f ? 1 : 0;
        ++total;
        feminin += f ? 1 : 0;
    }
    QList<std::pair<QString, std::pair<int, int>>> ordonate;
    for (auto it = grupe.cbegin(); it != grupe.cend(); ++it)
        ordonate.append({it.key(), it.value()});
    // The largest groups come first. The map already gave the values in order and the stable sort
    // keeps it among equals: counts of 5 for "Engleza", 9 for "Franceza" and 5 for "Germana" come
    // out as Franceza, Engleza, Germana.
    std::stable_sort(ordonate.begin(), ordonate.end(),
                     [](const auto &a, const auto &b) { return a.second.first > b.second.first; });
    QJsonArray randuri;
    for (const auto &[valoare, numar] : ordonate)
        randuri.append(QJsonObject{{st(u"valoare"), valoare}, {st(u"total"), numar.first}, {st(u"feminin"), numar.second}});
    return Reply::ok(QJsonObject{{st(u"randuri"), randuri},
                                 {st(u"total"), QJsonObject{{st(u"total"), total}, {st(u"feminin"), feminin}}}});
}

// The grade of a class name ("a IX-a B", "IX B", "Pregătitoare A"); empty when none.
QString stClasa(const QString &numeClasa, const QStringList &coloane)
{
    const QString text = numeClasa.toUpper();
    // The preparatory grade has no Roman numeral, so it is recognised by its name before the
    // search for one.
    if (text.contains(st(u"PREG")))
        return st(u"Preg.");
    static const QRegularExpression roman(st(u"\\b(XIII|XII|XI|X|IX|VIII|VII|VI|V|IV|III|II|I)\\b"));
    const QRegularExpressionMatch m = roman.match(text);
    // The first whole-word numeral wins: "a IX-a B" gives "IX", as the space and the hyphen bound
    // it. A grade outside the requested level's columns gives an empty string, so "IX B" is not
    // placed in the table of the lower grades.
    return m.hasMatch() && coloane.contains(m.captured(1)) ? m.captured(1) : QString();
}

int stVarsta(const Request &r, const QJsonObject &e)
{
    bool ok = false;
    // A stated age is used when it is text holding a whole number; otherwise the age is worked out
    // from the birth date.
    const int varsta = e.value(st(u"varsta")).toString().toInt(&ok);
    if (ok)
        return varsta;
    const QDate nastere = QDate::fromString(e.value(st(u"data_nastere")).toString(), st(u"yyyy-MM-dd"));
    if (!nastere.isValid())
        return -1;
    // The age on 31 December of the school year's first calendar year.
    int an = 0;
    for (const QJsonValue &v : r.store->list(st(u"ani_scolari"), st(u"ani")))
        if (v.toObject().value(st(u"id_an_scolar")).toInt() == stAn(r, u"id_an_scolar"))
            an = v.toObject().value(st(u"an")).toInt();
    // Only the years are subtracted, since by 31 December the birthday has passed: born in any
    // month of 2011, with a school year starting in 2025, gives 14. A year missing from the list
    // gives -1, the mark of an unknown age.
    return an > 0 ? an - nastere.year() : -1;
}

QJsonObject stCelula(const std::pair<int, int> &tf)
{
    return QJsonObject{{st(u"t"), tf.first}, {st(u"f"), tf.second}};
}

Reply stVarsteNivel(Request &r)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const auto elevi = stElevi400(r);
    if (!elevi)
        return stFaraImport400();
    // The order here is the order of the cells in every row and in the column totals, and the
    // names must be spelled as stClasa returns them.
    const QStringList coloane = r.param(st(u"nivel")) == st(u"liceal")
        ? QStringList{st(u"IX"), st(u"X"), st(u"XI"), st(u"XII"), st(u"XIII")}
        : QStringList{st(u"Preg."), st(u"I"), st(u"II"), st(u"III"), st(u"IV"), st(u"V"), st(u"VI"), st(u"VII"), st(u"VIII")};
    QMap<int, QList<std::pair<int, int>>> varste;
    QList<std::pair<int, int>> totalCol(coloane.size());
    std::pair<int, int> general;
    for (const QJsonObject &e : *elevi) {
        const qsizetype col = coloane.indexOf(stClasa(e.value(st(u"nume_clasa")).toString(), coloane));
        const int varsta = stVarsta(r, e);
        // A pupil without a recognised grade or age is left out of all the totals, so that rows,
        // columns and the grand total agree with each other. The grand total can therefore be
        // smaller than the one stDim gives for the same import.
        if (col < 0 || varsta < 0)
            continue;
        auto &rand = varste[varsta];
        // A new age gets a zero cell for each column before it is indexed. A girl of 15 in grade
        // IX then adds 1 to both numbers of cell 0 in row 15, of column total 0 and of the grand
        // total.
        if (rand.isEmpty())
            rand.resize(coloane.size());
        const int f = stFeminin(e) ? 1 : 0;
        ++rand[col].first;
        rand[col].second += f;
        ++totalCol[col].first;
        totalCol[col].second += f;
        ++general.first;
        general.second += f;
    }
    QJsonArray randuri;
    // The map is keyed by age, so the rows come out from the youngest to the oldest; ages without
    // pupils have no row.
    for (auto it = varste.cbegin(); it != varste.cend(); ++it) {
        QJsonArray celule;
        std::pair<int, int> total;
        for (const auto &c : it.value()) {
            celule.append(stCelula(c));
            total.first += c.first;
            total.second += c.second;
        }
        randuri.append(QJsonObject{{st(u"varsta"), it.key()}, {st(u"celule"), celule}, {st(u"total"), stCelula(total)}});
    }
    QJsonArray coloaneJson, totalColJson;
    for (qsizetype i = 0; i < coloane.size(); ++i) {
        coloaneJson.append(coloane.at(i));
        totalColJson.append(stCelula(totalCol.at(i)));
    }
    return Reply::ok(QJsonObject{{st(u"coloane"), coloaneJson}, {st(u"randuri"), randuri},
                                 {st(u"total_col"), totalColJson}, {st(u"total_general"), stCelula(general)}});
}

Reply stStatus400(Request &r)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const QMap<QString, QJsonObject> ale = stImporturiAn(r, u"s400", stAn(r, u"anull"));
    QJsonObject momente;
    for (const char16_t *moment : {u"inceput", u"sfarsit"}) {
        const auto it = ale.constFind(st(moment));
        // Both moments are listed even when not imported, with "nr" 0. The presence of "ultim" is
        // what tells an empty import from a missing one.
        QJsonObject m{{st(u"nr"), it == ale.cend() ? 0 : it->value(st(u"elevi")).toArray().size()}};
        if (it != ale.cend())
            m.insert(st(u"ultim"), it->value(st(u"ultim")));
        momente.insert(st(moment), m);
    }
    return Reply::ok(QJsonObject{{st(u"momente"), momente}});
}

// ---- BAC

// Each candidate once over both sessions: present in either, passed in either.
struct CandidatBac
{
    QJsonObject record;
    bool prezent = false;
    bool reusit = false;
};

std::optional<QList<CandidatBac>> stCandidati(const Request &r)
{
    const QMap<QString, QJsonObject> ale = stImporturiAn(r, u"bac", stAn(r, u"id_an_scolar"));
    if (ale.isEmpty())
        return std::nullopt;
    QMap<QString, CandidatBac> dupaCnp;
    for (const QJsonObject &import : ale) {
        for (const QJsonValue &v : import.value(st(u"elevi")).toArray()) {
            const QJsonObject e = v.toObject();
            const QString rezultat = e.value(st(u"rezultat_final")).toString().trimmed().toUpper();
            CandidatBac &c = dupaCnp[e.value(st(u"cnp")).toString()];
            // The record kept is the one from the first session in name order. Its sex,
            // specialisation and promotion are the ones counted, even if a later session states
            // others.
            if (c.record.isEmpty())
                c.record = e;
            // The flags only ever turn on. "NEPREZENTAT" in one session and "REUSIT" in the other
            // make one candidate, present and passed; "RESPINS" in both makes one present who did
            // not pass. A passing result also satisfies the test for presence, so whoever passed
            // was present.
            c.prezent = c.prezent || !(rezultat.isEmpty() || rezultat == st(u"NEPREZENTAT") || rezultat == st(u"ABSENT"));
            c.reusit = c.reusit || rezultat == st(u"REUSIT") || rezultat == st(u"PROMOVAT");
        }
    }
    return dupaCnp.values();
}

Reply stFaraBac()
{
    return Reply::fail(st(u"Nu există rezultate bac importate pe acest an."));
}

struct NumarBac
{
    int prezT = 0, prezF = 0, reusT = 0, reusF = 0;
    void adauga(const CandidatBac &c)
    {
        // The female counts receive this 0 or 1 under the same condition as the totals, so they
        // cannot exceed them.
        const int f = stFeminin(c.record) ? 1 : 0;
        prezT += c.prezent ? 1 : 0;
        prezF += c.prezent ? f : 0;
        reusT += c.reusit ? 1 : 0;
        reusF += c.reusit ? f : 0;
    }
};

Reply stBacDim(Request &r)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const QString dim = r.param(st(u"dim"));
    if (dim != st(u"specializare") && dim != st(u"forma"))
        return Reply::fail(st(u"Dimensiune necunoscută."));
    const auto candidati = stCandidati(r);
    if (!candidati)
        return stFaraBac();
    // The results workbook carries no structure: a chosen one counts the whole unit.
    const QString cheie = dim == st(u"forma") ? st(u"forma_invatamant") : st(u"specializare");
    QMap<QString, NumarBac> grupe;
    NumarBac total;
    for (const CandidatBac &c : *candidati) {
        QString valoare = c.record.value(cheie).toString().trimmed();
        // Blank values get a group of their own, so that the groups always add up to the total
        // row.
        if (valoare.isEmpty())
            valoare = st(u"Nedeclarat");
        grupe[valoare].adauga(c);
        total.adauga(c);
    }
    // The object is taken by value and filled in, so one lambda serves both the rows, which arrive
    // with "valoare" set, and the total, which starts empty.
    const auto obiect = [](const NumarBac &n, QJsonObject o) {
        o.insert(st(u"prezentati_t"), n.prezT);
        o.insert(st(u"prezentati_f"), n.prezF);
        o.insert(st(u"reusiti_t"), n.reusT);
        o.insert(st(u"reusiti_f"), n.reusF);
        return o;
    };
    QJsonArray randuri;
    for (auto it = grupe.cbegin(); it != grupe.cend(); ++it)
        randuri.append(obiect(it.value(), QJsonObject{{st(u"valoare"), it.key()}}));
    return Reply::ok(QJsonObject{{st(u"randuri"), randuri}, {st(u"total"), obiect(total, {})}});
}

Reply stBacCap5(Request &r)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const auto candidati = stCandidati(r);
    if (!candidati)
        return stFaraBac();
    NumarBac toti, curenti;
    for (const CandidatBac &c : *candidati) {
        toti.adauga(c);
        // The current year's graduates are counted a second time, apart from everyone. The test
        // takes any text beginning with "curent" in any letter case; a blank "promotie" counts
        // only among all the candidates.
        if (c.record.value(st(u"promotie")).toString().trimmed().toUpper().startsWith(st(u"CURENT")))
            curenti.adauga(c);
    }
    const auto pereche = [](int t, int f) { return QJsonObject{{st(u"total"), t}, {st(u"feminin"), f}}; };
    return Reply::ok(QJsonObject{{st(u"prezentati"), pereche(toti.prezT, toti.prezF)},
                                 {st(u"reusiti"), pereche(toti.reusT, toti.reusF)},
                                 {st(u"prezentati_curent"), pereche(curenti.prezT, curenti.prezF)},
                                 {st(u"reusiti_curent"), pereche(curenti.reusT, curenti.reusF)}});
}

Reply stStatusBac(Request &r)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const QMap<QString, QJsonObject> ale = stImporturiAn(r, u"bac", stAn(r, u"anull"));
    QJsonArray sesiuni;
    qsizetype total = 0;
    for (auto it = ale.cbegin(); it != ale.cend(); ++it) {
        const qsizetype nr = it.value().value(st(u"elevi")).toArray().size();
        sesiuni.append(QJsonObject{{st(u"sesiunea"), it.key()}, {st(u"nr"), nr}});
        // Rows are added up per session, so a candidate who sat both counts twice here, although
        // stCandidati merges the two.
        total += nr;
    }
    return Reply::ok(QJsonObject{{st(u"sesiuni"), sesiuni}, {st(u"total"), total}});
}

// ---- the catalogue's chapter 1

constexpr const char16_t *kColoaneCap1Stat[] = {u"inceput", u"veniti", u"transf", u"aband", u"alte", u"prom", u"rep"};

// Rows of the classes asked for, at the report's level and in the structure when one is
// given, then the TOTAL row ("cod" 1). No envelope, as the report script answers.
Reply stCap1(Request &r, bool liceal)
{
    if (auto refuz = stRefuza(r))
        return *refuz;
    const QJsonObject unit = scoala::unitate(*r.store);
    const QJsonObject doc = stDoc(r);
    const QJsonObject situatie = doc.value(st(u"situatie_clase")).toObject();
    const QString formatiune = r.param(st(u"formatiune"));
    // The ids are compared as text, and without any id in the parameter no class is selected. The
    // rows follow the unit's order of classes, not the order of the request.
    const QStringList cerute = r.param(st(u"clase")).split(u',', Qt::SkipEmptyParts);
    QJsonArray randuri;
    QJsonObject total{{st(u"clasa"), st(u"TOTAL")}, {st(u"cod"), 1}};
    for (const QJsonValue &v : unit.value(st(u"clase")).toArray()) {
        const QJsonObject clasa = v.toObject();
        const QString id = QString::number(clasa.value(st(u"id_clasa_siiir")).toInt());
        // The demo unit's levels: 1 primary, 2 lower-secondary; none is upper-secondary.
        if (!cerute.contains(id) || liceal != (clasa.value(st(u"nivel")).toInt() > 2))
            continue;
        if (!formatiune.isEmpty() && scoala::structuraClasei(*r.store, clasa) != formatiune)
            continue;
        QJsonObject rand{{st(u"clasa"), clasa.value(st(u"denumire"))}, {st(u"cod"), 0}};
        const QJsonObject numere = situatie.value(id).toObject();
        for (const char16_t *col : kColoaneCap1Stat) {
            const QJsonArray tf = numere.value(st(col)).toArray();
            for (int i = 0; i < 2; ++i) {
                const QString cheie = st(col) + (i == 0 ? st(u"_t") : st(u"_f"));
                // Each column holds a pair, all pupils and then girls: "veniti" as [3, 1] gives
                // "veniti_t" 3 and "veniti_f" 1. A class or column without figures reads as 0, so
                // each row still has all its keys.
                const int n = tf.at(i).toInt();
                rand.insert(cheie, n);
                // The total's key does not exist at the first class and reads as 0, so the sum
                // needs no preparation.
                total.insert(cheie, total.value(cheie).toInt() + n);
            }
        }
        randuri.append(rand);
    }
    // Without any matching class the list stays empty, with no lone TOTAL row.
    if (!randuri.isEmpty())
        randuri.append(total);
    return Reply::json(QJsonObject{{st(u"randuri"), randuri}});
}

} // namespace

void registerStatisticiHandlers(DemoServer &server)
{
    // This local shares its name with the namespace. In scoala::unitate below, a name before "::"
    // is looked up among namespaces and types only, so the call still reaches the namespace.
    const QString scoala = QString::fromUtf16(kScoala);
    const QString rapoarte = scriptPath(u"catalog_pdf.php");
    server.on(scoala, st(u"stat_structuri"), [](Request &r) {
        if (auto refuz = stRefuza(r))
            return *refuz;
        QJsonArray structuri;
        for (const QJsonValue &v : scoala::unitate(*r.store).value(st(u"structuri")).toArray())
            structuri.append(v.toObject().value(st(u"denumire")));
        return Reply::ok(QJsonObject{{st(u"structuri"), structuri}});
    });
    // The two reports differ only in this flag: true takes the classes above level 2, false the
    // others.
    server.on(rapoarte, st(u"sc42_cap1"), [](Request &r) { return stCap1(r, true); });
    server.on(rapoarte, st(u"sc22_cap1"), [](Request &r) { return stCap1(r, false); });

    server.on(scoala, st(u"stat_bac_status"), stStatusBac);
    server.on(scoala, st(u"stat_bac_import"), [](Request &r) {
        return stImporta(r, u"bac", r.object().value(st(u"sesiunea")).toString(), kCheiBacStat);
    });
    server.on(scoala, st(u"stat_bac_sterge"), [](Request &r) { return stSterge(r, u"bac", u"sesiunea"); });
    server.on(scoala, st(u"stat_bac_dim"), stBacDim);
    server.on(scoala, st(u"stat_bac_cap5"), stBacCap5);

    server.on(scoala, st(u"stat400_status"), stStatus400);
    server.on(scoala, st(u"stat400_import"), [](Request &r) {
        const QString moment = r.object().value(st(u"moment")).toString();
        // stStatus400 looks up just these two names, so an import under another one would be
        // stored but never shown there. The access check follows inside stImporta.
        if (moment != st(u"inceput") && moment != st(u"sfarsit"))
            return Reply::fail(st(u"Moment necunoscut."));
        return stImporta(r, u"s400", moment, kChei400Stat);
    });
    server.on(scoala, st(u"stat400_sterge_an"), [](Request &r) { return stSterge(r, u"s400", u"moment"); });
    server.on(scoala, st(u"stat_dim"), stDim);
    server.on(scoala, st(u"stat_varste_nivel"), stVarsteNivel);
}

} // namespace demo
