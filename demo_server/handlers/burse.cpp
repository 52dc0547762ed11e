/*
 * Answers the requests of a school unit's scholarship screens from one JSON document per unit.
 * refuzBs admits the account, citesteBs loads the document or seeds a first state, the handler
 * works on that copy, and cuStareBs writes it back when the reply has status 200. A month has to
 * be opened before scholarships can be granted in it, and only the month opened last can be
 * cancelled. Payroll, payment orders and their XML are derived from the rows at each request; just
 * the file's name and number are stored.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// The scholarships script of a school unit: calendar years, months opened once with their
// working days, the month's scholarship rows, the register of scholars and the values of
// the scholarship types. The state of each unit is its own document in the store.
namespace demo {
namespace {

// One scholarship of one pupil in one month. stareInitialaBs, citesteBs and acordaBs fill it by
// position, so adding or moving a field means changing all three lists.
struct RandBs
{
    int id = 0;
    int an = 0;
    int luna = 0;
    // The id_elevi_bursieri of a scholar in StareBs::bursieri, which bursierBs resolves; it is not
    // the id of a row.
    int elev = 0;
    // An id_tip_burse from tipuriBs. For an id that is not there the calculated value is 0.
    int tip = 0;
    // Text rather than a number because it may be empty. lunaDeschideBs promotes it in September
    // only if it reads as a number.
    QString clasa;
    QString litera;
    // The pupil's own days. They may exceed the month's working days; valoareCalculataBs then pays
    // the whole month and no more.
    int zile = 0;
    double valoare = 0;
    // Set by setValoareBs, after which recalculeazaBs and clasaMutaBs keep the value. setZileBs
    // clears it, and so does the copy into a newly opened month.
    bool manual = false;
};

// A month is open when zileLuna has its key, while deschise holds the same months as a stack. The
// two must change together, as they do in lunaDeschideBs and lunaAnuleazaBs.
struct StareBs
{
    // Kept in the order added; aniLuniBs sorts a copy for its reply.
    QList<int> ani;
    QList<std::pair<int, int>> deschise;   // in the order opened
    QHash<QString, int> zileLuna;          // "an-luna" → working days
    // New rows go to the end, and ultimaBursaBs depends on that: of two rows in the same month the
    // later one wins.
    QList<RandBs> burse;
    // Scholars stay in the JSON form the client receives. Their id_elevi_bursieri must remain a
    // JSON number, because it is read with toInt, which gives 0 for a string.
    QList<QJsonObject> bursieri;
    // One counter for scholarship rows, added scholars and council values. It only rises, also
    // after deletions, so the numbers within each kind have gaps but do not repeat.
    int urmatorId = 1;
    QList<QJsonObject> valoriCl;   // the local council's values
    QJsonObject xml;               // "an-luna" → the month's Treasury file {denumire, nr}
    int urmatorNr = 1;             // the next document number suggested
    QJsonObject trezorerie;        // the Treasury heading of the unit
};

// Used in the explanation text of the payment orders. A number outside 1 to 12 comes back as
// digits, so the list is not read past its ends.
QString burseNumeLunaBs(int luna)
{
    static const QStringList luni{u"Ianuarie"_s, u"Februarie"_s, u"Martie"_s,     u"Aprilie"_s,
                                  u"Mai"_s,      u"Iunie"_s,      u"Iulie"_s,      u"August"_s,
                                  u"Septembrie"_s, u"Octombrie"_s, u"Noiembrie"_s, u"Decembrie"_s};
    return luna >= 1 && luna <= 12 ? luni.at(luna - 1) : QString::number(luna);
}

// February 2025 gives "2025-2", without zero padding. The same key is used in zileLuna and in xml
// and is stored with them, so another format would no longer find the months already saved.
QString cheieLunaBs(int an, int luna)
{
    return u"%1-%2"_s.arg(an).arg(luna);
}

// The ids are strings and the amounts numbers, and tipBs reads the ids accordingly. The two
// amounts are for a full month and are added: type 1 pays 450 + 50 = 500.
const QList<QJsonObject> &tipuriBs()
{
    static const QList<QJsonObject> tipuri{
        {{u"id_tip_burse"_s, u"1"_s}, {u"denumire"_s, u"Bursă de merit"_s}, {u"nationala"_s, 450.0}, {u"local"_s, 50.0}},
        {{u"id_tip_burse"_s, u"2"_s}, {u"denumire"_s, u"Bursă de studiu"_s}, {u"nationala"_s, 300.0}, {u"local"_s, 0.0}},
        {{u"id_tip_burse"_s, u"3"_s}, {u"denumire"_s, u"Bursă de ajutor social"_s}, {u"nationala"_s, 200.0}, {u"local"_s, 25.0}}};
    return tipuri;
}

// Serves both as a lookup and as the test that a type exists: an unknown id gives an empty
// optional, which callers must check before using the value.
std::optional<QJsonObject> tipBs(int id)
{
    for (const QJsonObject &t : tipuriBs())
        if (t.value(u"id_tip_burse"_s).toString().toInt() == id)
            return t;
    return std::nullopt;
}

// National value plus the local council's share, in proportion to the days.
double valoareCalculataBs(int tip, int zileElev, int zileLuna)
{
    const std::optional<QJsonObject> t = tipBs(tip);
    // An unknown type is worth 0, and so is a month without working days. setZileBs and
    // clasaMutaBs pass 0 days when the month is not in zileLuna, and the test keeps that 0 out of
    // the division below.
    if (!t || zileLuna < 1)
        return 0;
    const double lunar = t->value(u"nationala"_s).toDouble() + t->value(u"local"_s).toDouble();
    // Days beyond the month count as the whole month, and the result is rounded to two decimals.
    // Type 1 with 17 of 18 days: 500 * 17 / 18 = 472.222, stored as 472.22; with 25 of 20 days it
    // is 500.
    return std::round(lunar * std::min(zileElev, zileLuna) / zileLuna * 100.0) / 100.0;
}

// Check digit of a CNP from its first twelve digits, each multiplied by its weight. The argument
// must have at least twelve characters, all digits, since the loop reads positions 0 to 11 without
// a test.
QString cifraControlBs(const QString &douasprezece)
{
    static const int ponderi[] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += douasprezece.at(i).digitValue() * ponderi[i];
    // For 510011240111 the sum is 71 and 71 modulo 11 is 5, so the digit is 5. A remainder of 10
    // does not fit in one digit and becomes 1.
    const int rest = suma % 11;
    return QString::number(rest == 10 ? 1 : rest);
}

QString cnpSinteticBs(int n)
{
    // The parts are the digit 5, a six-digit date, 40 and a serial number. For n = 11 they are 5,
    // 100112, 40 and 111. The day runs from 01 to 28, which exists in any month.
    const QString baza = u"5%1%2%3"_s.arg(100101 + n % 28, 6, 10, QChar(u'0')).arg(40).arg(100 + n, 3, 10, QChar(u'0'));
    return baza + cifraControlBs(baza);
}

QString ibanSinteticBs(int n)
{
    // Four letters and sixteen digits make the twenty characters that follow the country code and
    // check digits; n makes the account distinct.
    const QString cont = u"BTRL%1"_s.arg(qint64(1000000000000000LL + n), 16, 10, QChar(u'0'));
    // Check digits: the account, then "RO00", letters as numbers, modulo 97.
    QString numeric;
    // A letter becomes two digits, A giving 10 and B giving 11, so the text grows longer than the
    // 24 characters it came from.
    for (const QChar c : QString(cont + u"RO00"_s))
        numeric += c.isDigit() ? QString(c) : QString::number(c.unicode() - u'A' + 10);
    int rest = 0;
    // The number is far too long for an integer type, so the remainder is carried digit by digit.
    // It is at most 96 before each step, hence no value here exceeds 969.
    for (const QChar c : numeric)
        rest = (rest * 10 + c.digitValue()) % 97;
    // The remainder lies between 0 and 96, so the check number lies between 2 and 98 and is padded
    // to two digits. The whole has 24 characters, the length ibanBunBs asks for.
    return u"RO%1"_s.arg(98 - rest, 2, 10, QChar(u'0')) + cont;
}

// Creates the same keys as bursierAddBs, so code that reads the register need not tell seeded
// scholars from added ones. The number n only varies the synthetic CNP and account.
QJsonObject bursierNouBs(int id, const QString &numele, const QString &prenume, int n)
{
    return {{u"id_elevi_bursieri"_s, id}, {u"numele"_s, numele}, {u"initiala"_s, u"I"_s},
            {u"prenumele1"_s, prenume}, {u"prenumele2"_s, QString()}, {u"prenumele3"_s, QString()},
            {u"cnp"_s, cnpSinteticBs(n)}, {u"cont_bancar"_s, ibanSinteticBs(n)}, {u"banca"_s, 1},
            {u"cnp_titular"_s, QString()}, {u"nume_prenume_titular"_s, QString()}, {u"fara_cnp"_s, u"0"_s}};
}

// A unit starts with 2025, January and February open, four scholars of three classes. The
// scholars carry the CNPs of the unit's catalogue pupils where it has some, so that the
// catalogue's absences reach them.
StareBs stareInitialaBs(int idUnitate, const QStringList &cnpCatalog = {})
{
    StareBs s;
    s.ani = {2025};
    // Scholar ids start from ten times the unit: unit 3 gets 31 to 34. The seed rows below refer
    // to them by the offsets 1 to 4.
    const int baza = idUnitate * 10;
    s.bursieri = {bursierNouBs(baza + 1, u"Ionescu"_s, u"Andrei"_s, baza + 1),
                  bursierNouBs(baza + 2, u"Marin"_s, u"Ioana"_s, baza + 2),
                  bursierNouBs(baza + 3, u"Dinu"_s, u"Vlad"_s, baza + 3),
                  bursierNouBs(baza + 4, u"Stoica"_s, u"Elena"_s, baza + 4)};
    // The loop stops at the shorter list, so with two catalogue pupils the third and fourth
    // scholars keep their synthetic CNPs.
    for (int i = 0; i < s.bursieri.size() && i < cnpCatalog.size(); ++i)
        s.bursieri[i].insert(u"cnp"_s, cnpCatalog.at(i));
    const struct { int elev; int tip; const char16_t *clasa; const char16_t *litera; } seed[] = {
        {1, 1, u"5", u"A"}, {2, 1, u"5", u"B"}, {3, 3, u"8", u"A"}, {4, 2, u"10", u"A"}};
    // January has 18 working days and February 20. They are added in calendar order, which makes
    // February the month that lunaAnuleazaBs accepts first.
    for (const auto &[luna, zile] : {std::pair{1, 18}, std::pair{2, 20}}) {
        s.deschise.append({2025, luna});
        s.zileLuna.insert(cheieLunaBs(2025, luna), zile);
        for (const auto &r : seed) {
            // Row ids are the unit times 1000 plus the counter. Unit 3 gets 3001 to 3008 for its
            // eight seed rows, and the counter is left at 9.
            RandBs rand{idUnitate * 1000 + s.urmatorId++, 2025, luna, baza + r.elev, r.tip,
                        QString::fromUtf16(r.clasa), QString::fromUtf16(r.litera), zile, 0, false};
            // The same number is passed as the pupil's and the month's days, so each row has its
            // full value: 500, 500, 225 and 300, together 1525 a month.
            rand.valoare = valoareCalculataBs(rand.tip, zile, zile);
            s.burse.append(rand);
        }
    }
    return s;
}

// Unit 7 has the document "burse_u7". The callers take the unit from the session and not from a
// request parameter, which keeps a request within its own unit's data.
QString numeDocBs(int idUnitate)
{
    return u"burse_u%1"_s.arg(idUnitate);
}

// The CNPs of the unit's pupils in the teachers' catalogue, in its order.
QStringList cnpCatalogBs(const Request &r, int unitate)
{
    QStringList cnp;
    for (const QJsonValue &v : r.store->list(u"cadre_catalog"_s, u"elevi"_s))
        if (v.toObject().value(u"id_unit_sc"_s).toInt() == unitate)
            cnp << v.toObject().value(u"cnp"_s).toString();
    return cnp;
}

// Rebuilds the unit's state from its document. The keys here and in scrieBs must match one for
// one.
StareBs citesteBs(const Request &r)
{
    const int unitate = r.session->idUnitate;
    const QJsonObject doc = r.store->document(numeDocBs(unitate));
    // The seeded state is not stored at this point. cuStareBs writes it with the first reply of
    // status 200; until then it is built again at each request.
    if (doc.isEmpty())
        return stareInitialaBs(unitate, cnpCatalogBs(r, unitate));
    StareBs s;
    for (const QJsonValue &v : doc.value(u"ani"_s).toArray())
        s.ani << v.toInt();
    for (const QJsonValue &v : doc.value(u"deschise"_s).toArray())
        s.deschise.append({v.toArray().at(0).toInt(), v.toArray().at(1).toInt()});
    const QJsonObject zile = doc.value(u"zile"_s).toObject();
    for (auto it = zile.begin(); it != zile.end(); ++it)
        s.zileLuna.insert(it.key(), it.value().toInt());
    for (const QJsonValue &v : doc.value(u"burse"_s).toArray()) {
        const QJsonObject o = v.toObject();
        // The values follow the field order of RandBs: id, year, month, pupil, type, class,
        // letter, days, value, manual.
        s.burse.append({o.value(u"id"_s).toInt(), o.value(u"an"_s).toInt(), o.value(u"luna"_s).toInt(),
                        o.value(u"elev"_s).toInt(), o.value(u"tip"_s).toInt(), o.value(u"clasa"_s).toString(),
                        o.value(u"litera"_s).toString(), o.value(u"zile"_s).toInt(), o.value(u"valoare"_s).toDouble(),
                        o.value(u"manual"_s).toBool()});
    }
    for (const QJsonValue &v : doc.value(u"bursieri"_s).toArray())
        s.bursieri << v.toObject();
    s.urmatorId = doc.value(u"urmator"_s).toInt();
    for (const QJsonValue &v : doc.value(u"valori_cl"_s).toArray())
        s.valoriCl << v.toObject();
    s.xml = doc.value(u"xml"_s).toObject();
    // Without the key the suggestion starts at 1. A plain toInt would give 0, a number that
    // xmlGenereazaBs refuses.
    s.urmatorNr = doc.value(u"urmator_nr"_s).toInt(1);
    s.trezorerie = doc.value(u"trezorerie"_s).toObject();
    return s;
}

// Replaces the unit's whole document. A field of StareBs that is left out here is lost at the next
// request, even if citesteBs reads it.
void scrieBs(const Request &r, const StareBs &s)
{
    QJsonArray ani, deschise, burse, bursieri;
    for (int an : s.ani)
        ani << an;
    for (const auto &[an, luna] : s.deschise)
        deschise << QJsonArray{an, luna};
    QJsonObject zile;
    for (auto it = s.zileLuna.begin(); it != s.zileLuna.end(); ++it)
        zile.insert(it.key(), it.value());
    for (const RandBs &b : s.burse)
        burse << QJsonObject{{u"id"_s, b.id},         {u"an"_s, b.an},         {u"luna"_s, b.luna},
                             {u"elev"_s, b.elev},     {u"tip"_s, b.tip},       {u"clasa"_s, b.clasa},
                             {u"litera"_s, b.litera}, {u"zile"_s, b.zile},     {u"valoare"_s, b.valoare},
                             {u"manual"_s, b.manual}};
    for (const QJsonObject &b : s.bursieri)
        bursieri << b;
    QJsonArray valori;
    for (const QJsonObject &v : s.valoriCl)
        valori << v;
    r.store->setDocument(numeDocBs(r.session->idUnitate),
                         {{u"ani"_s, ani}, {u"deschise"_s, deschise}, {u"zile"_s, zile}, {u"burse"_s, burse},
                          {u"bursieri"_s, bursieri}, {u"urmator"_s, s.urmatorId}, {u"valori_cl"_s, valori},
                          {u"xml"_s, s.xml}, {u"urmator_nr"_s, s.urmatorNr}, {u"trezorerie"_s, s.trezorerie}});
}

// The common answer for an id or CNP that is not among the unit's own data; ce names the thing
// refused and becomes the subject of the sentence.
Reply interzisBs(const QString &ce)
{
    return Reply::fail(u"Acces interzis: %1 nu aparține unității dvs."_s.arg(ce), 403);
}

// A school account only; the unit, the county id and the county code it sends must be its own.
std::optional<Reply> refuzBs(const Request &r)
{
    const Session *s = r.session;
    // The session has to be tested first, because the checks below and the handlers read the unit
    // from it without another test.
    if (!s || s->tip != u"veridan3" || s->idUnitate <= 0)
        return Reply::fail(u"Modulul de burse este doar pentru conturile unităților."_s, 403);
    // The parameter may be missing, but if it is sent it must match. Text that is not a number
    // reads as 0 and is refused, since the session's unit is positive here.
    const QString unitate = r.param(u"id_unitate"_s);
    if (!unitate.isEmpty() && unitate.toInt() != s->idUnitate)
        return interzisBs(u"unitatea"_s);
    const QString idJudet = r.param(u"id_judet"_s);
    if (!idJudet.isEmpty() && idJudet.toInt() != s->cont.value(u"judet_id"_s).toInt())
        return interzisBs(u"județul"_s);
    // The county code is compared without regard to case, so "cj" and "CJ" are the same county.
    const QString judet = r.param(u"judet"_s);
    if (!judet.isEmpty() && judet.compare(s->judet, Qt::CaseInsensitive) != 0)
        return interzisBs(u"județul"_s);
    return std::nullopt;
}

// Takes an id sent either as 12 or as "12". Anything that is not a whole number in one of these
// forms gives 0.
int intBs(const QJsonValue &v)
{
    return v.isDouble() ? v.toInt() : v.toString().trimmed().toInt();
}

// Text that is not a number gives 0, so callers either reject 0 through a range or lookup, or give
// it a meaning, as listaBs does for the whole year.
int paramIntBs(const Request &r, const QString &cheie)
{
    return r.param(cheie).trimmed().toInt();
}

// The row ids come from the JSON body. A missing or malformed list ends up empty, which
// verificaIdsBs refuses; an unreadable entry becomes 0.
QList<int> idsBs(const Request &r)
{
    QList<int> ids;
    for (const QJsonValue &v : r.object().value(u"ids"_s).toArray())
        ids << intBs(v);
    return ids;
}

// The pointer leads into s.bursieri: it is valid only while the state lives and the list is not
// changed. nullptr means that the id is not in the unit's register.
const QJsonObject *bursierBs(const StareBs &s, int id)
{
    for (const QJsonObject &b : s.bursieri)
        if (b.value(u"id_elevi_bursieri"_s).toInt() == id)
            return &b;
    return nullptr;
}

// Gives "5 A", or "5" when the letter is empty, and a dash when both are. clasaMutaBs compares
// these labels to decide whether a pupil still has the old class, so the format matters beyond
// display.
QString etichetaBs(const RandBs &b)
{
    const QString e = QString(b.clasa + u' ' + b.litera).trimmed();
    return e.isEmpty() ? u"—"_s : e;
}

// The row as the client sees it, joined with its type and its scholar. Row and type ids go out as
// strings and the value as text with two decimals, while the pupil, year and month stay numbers.
QJsonObject randJsonBs(const StareBs &s, const RandBs &b)
{
    QJsonObject o{{u"id_burse_scolare"_s, QString::number(b.id)}, {u"id_elev_bursier"_s, b.elev},
                  {u"id_anul"_s, b.an},                          {u"id_luna_anul"_s, b.luna},
                  {u"clasa"_s, b.clasa},                         {u"litera"_s, b.litera},
                  {u"clasa_eticheta"_s, etichetaBs(b)},          {u"id_tip_bursa"_s, QString::number(b.tip)},
                  {u"numar_zile"_s, b.zile},                     {u"valoare"_s, QString::number(b.valoare, 'f', 2)},
                  {u"valid_corectie_manuala"_s, b.manual ? u"1"_s : u"0"_s}};
    // With an unknown type the name is left out of the object; likewise the name and CNP keys
    // below when the scholar is not in the register.
    if (const std::optional<QJsonObject> t = tipBs(b.tip))
        o.insert(u"tip_bursa"_s, t->value(u"denumire"_s));
    if (const QJsonObject *e = bursierBs(s, b.elev))
        for (const QString &k : {u"numele"_s, u"prenumele1"_s, u"prenumele2"_s, u"cnp"_s})
            o.insert(k, e->value(k));
    return o;
}

// Every id must be a row of the unit; otherwise nothing is changed.
std::optional<Reply> verificaIdsBs(const StareBs &s, const QList<int> &ids)
{
    // An empty selection is refused outright; the loop below would otherwise let it pass.
    if (ids.isEmpty())
        return Reply::fail(u"Nicio bursă selectată."_s);
    for (int id : ids)
        if (std::none_of(s.burse.begin(), s.burse.end(), [id](const RandBs &b) { return b.id == id; }))
            return interzisBs(u"bursa %1"_s.arg(id));
    return std::nullopt;
}

// Sums the rows that the filter accepts, so callers can use one condition both for the listing and
// for its total.
double totalBs(const QList<RandBs> &burse, const std::function<bool(const RandBs &)> &filtru)
{
    double total = 0;
    for (const RandBs &b : burse)
        if (filtru(b))
            total += b.valoare;
    // Doubles do not hold most decimal amounts exactly, so the sum is brought back to two decimals
    // after adding.
    return std::round(total * 100.0) / 100.0;
}

// The frame of most handlers: check the account, load the state, run fn on it, store it. fn gets a
// private copy by reference, and its changes last only if the reply has status 200.
template<typename F>
Reply cuStareBs(Request &r, F &&fn)
{
    if (auto refuz = refuzBs(r))
        return *refuz;
    StareBs s = citesteBs(r);
    Reply reply = fn(s);
    // Handlers that merely list also pass here and store the state they read. The decision rests
    // on the status alone, so a handler must finish its checks before its first change to the
    // state, as the ones below do.
    if (reply.status == 200)
        scrieBs(r, s);
    return reply;
}

Reply aniLuniBs(Request &r)
{
    return cuStareBs(r, [](StareBs &s) {
        // Sorting a copy keeps the stored years in the order they were added; the reply has the
        // newest first.
        QList<int> ani = s.ani;
        std::sort(ani.begin(), ani.end(), std::greater<>());
        QJsonArray lista;
        for (int an : ani)
            lista << QJsonObject{{u"id_anul"_s, an}};
        return Reply::ok(QJsonObject{{u"ani"_s, lista}});
    });
}

Reply lookupsBs(Request &r)
{
    // The lists are fixed, so the state is neither loaded nor stored; the account check must
    // therefore be called here directly.
    if (auto refuz = refuzBs(r))
        return *refuz;
    QJsonArray tipuri;
    for (const QJsonObject &t : tipuriBs())
        tipuri << QJsonObject{{u"id_tip_burse"_s, t.value(u"id_tip_burse"_s)}, {u"denumire"_s, t.value(u"denumire"_s)}};
    // The ids 1 to 3 must stay in step with bancaBs, which finds the name by position in its own
    // list.
    const QJsonArray banci{QJsonObject{{u"id_banci"_s, u"1"_s}, {u"banca"_s, u"Banca Transilvania"_s}},
                           QJsonObject{{u"id_banci"_s, u"2"_s}, {u"banca"_s, u"BCR"_s}},
                           QJsonObject{{u"id_banci"_s, u"3"_s}, {u"banca"_s, u"CEC Bank"_s}}};
    return Reply::ok(QJsonObject{{u"banci"_s, banci},
                                 {u"tip_burse"_s, tipuri},
                                 {u"facilitati"_s, QJsonArray{u"luna_recalc_valori"_s, u"luna_anuleaza"_s, u"clasa_muta"_s}}});
}

Reply listaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        QJsonArray burse;
        // Month 0, which is also what a missing or unreadable month gives, selects the whole year.
        // The rows and the total share this condition and so cannot disagree.
        const auto inLista = [&](const RandBs &b) { return b.an == an && (luna == 0 || b.luna == luna); };
        for (const RandBs &b : s.burse)
            if (inLista(b))
                burse << randJsonBs(s, b);
        QJsonObject data{{u"burse"_s, burse}, {u"total_valoare"_s, totalBs(s.burse, inLista)}};
        // Working days belong to a single open month, so for a whole year or a month not opened
        // both keys are absent.
        if (luna > 0 && s.zileLuna.contains(cheieLunaBs(an, luna))) {
            data.insert(u"zile_lucratoare"_s, s.zileLuna.value(cheieLunaBs(an, luna)));
            // True exactly for the month that lunaAnuleazaBs would accept.
            data.insert(u"ultima_deschisa"_s, !s.deschise.isEmpty() && s.deschise.last() == std::pair{an, luna});
        }
        return Reply::ok(data);
    });
}

Reply anAddBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        if (an < 2018 || an > 2100)
            return Reply::fail(u"An invalid."_s);
        // Adding a year that is already there succeeds and leaves the list as it is.
        if (!s.ani.contains(an))
            s.ani << an;
        return Reply::ok();
    });
}

// Opening copies the previous month's scholars; September promotes them (class + 1) and
// lets the graduates (8th and 12th grade) go.
Reply lunaDeschideBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        const int zile = paramIntBs(r, u"zile_lucratoare"_s);
        // The year must have been added through anAddBs first. For January this concerns the new
        // year only; the year before is not checked.
        if (!s.ani.contains(an))
            return Reply::fail(u"Anul %1 nu este configurat."_s.arg(an));
        if (luna < 1 || luna > 12 || zile < 1 || zile > 31)
            return Reply::fail(u"Luna sau zilele lucrătoare sunt invalide."_s);
        // Opening twice would copy the rows a second time. After lunaAnuleazaBs removes the key
        // the month can be opened again.
        if (s.zileLuna.contains(cheieLunaBs(an, luna)))
            return Reply::fail(u"Luna este deja deschisă."_s);
        // January 2026 looks back to December 2025. If the month before has no rows, the new month
        // opens empty.
        const int anPrec = luna == 1 ? an - 1 : an;
        const int lunaPrec = luna == 1 ? 12 : luna - 1;
        int copiati = 0, promovati = 0, absolventi = 0;
        // The loop appends to s.burse, which could move its elements and break the iteration, so
        // it walks over a copy of the list.
        const QList<RandBs> precedente = s.burse;
        for (const RandBs &p : precedente) {
            if (p.an != anPrec || p.luna != lunaPrec)
                continue;
            RandBs b = p;
            // With pupils of classes 5, 5, 8 and 10 in August, September gets 6, 6 and 11: copiati
            // is 3, promovati 3 and absolventi 1. A class that is empty or not a number is copied
            // unchanged.
            if (luna == 9) {
                bool ok = false;
                const int clasa = b.clasa.toInt(&ok);
                if (ok && (clasa == 8 || clasa == 12)) {
                    ++absolventi;
                    continue;
                }
                if (ok) {
                    b.clasa = QString::number(clasa + 1);
                    ++promovati;
                }
            }
            // The copy needs an id of its own, because deletion and the value changes select rows
            // by id alone.
            b.id = r.session->idUnitate * 1000 + s.urmatorId++;
            b.an = an;
            b.luna = luna;
            b.zile = zile;
            // A value set by hand is not carried over: the new row starts as automatic, with the
            // full days and the full value of the new month.
            b.manual = false;
            b.valoare = valoareCalculataBs(b.tip, zile, zile);
            s.burse.append(b);
            ++copiati;
        }
        s.zileLuna.insert(cheieLunaBs(an, luna), zile);
        s.deschise.append({an, luna});
        QJsonObject data{{u"copiati"_s, copiati}};
        // Sent for September even if both counts are 0, and for no other month.
        if (luna == 9)
            data.insert(u"promovare"_s, QJsonObject{{u"promovati"_s, promovati}, {u"absolventi"_s, absolventi}});
        return Reply::ok(data);
    });
}

Reply lunaAnuleazaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const std::pair luna{paramIntBs(r, u"id_anul"_s), paramIntBs(r, u"id_luna_anul"_s)};
        // Last means last opened, not latest in the calendar. If March was opened after April,
        // March has to go first. The empty test must precede last(), which needs an element.
        if (s.deschise.isEmpty() || s.deschise.last() != luna)
            return Reply::fail(u"Se poate anula doar ultima lună deschisă."_s);
        const auto inLuna = [&](const RandBs &b) { return b.an == luna.first && b.luna == luna.second; };
        const int burse = int(std::count_if(s.burse.begin(), s.burse.end(), inLuna));
        // The preview counts what would be deleted and returns before anything is changed.
        if (paramIntBs(r, u"simulare"_s) == 1) {
            // A pupil may hold several types in the month, so pupils are counted through a set
            // while burse counts rows.
            QSet<int> elevi;
            for (const RandBs &b : s.burse)
                if (inLuna(b))
                    elevi.insert(b.elev);
            Reply reply = Reply::ok(QJsonObject{{u"burse"_s, burse}, {u"elevi"_s, int(elevi.size())},
                                                {u"total"_s, totalBs(s.burse, inLuna)}});
            reply.status = 200;
            return reply;
        }
        // The rows, the entry in deschise and the working days go together. The month opened
        // before this one then becomes the last and can be cancelled next.
        s.burse.removeIf(inLuna);
        s.deschise.removeLast();
        s.zileLuna.remove(cheieLunaBs(luna.first, luna.second));
        return Reply::ok(QJsonObject{{u"burse_sterse"_s, burse}});
    });
}

// Recomputes the month's automatic rows; manual values stay. With new working days the
// pupils who had the whole month get the new count.
Reply recalculeazaBs(Request &r, bool cuZile)
{
    return cuStareBs(r, [&r, cuZile](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        const QString cheie = cheieLunaBs(an, luna);
        // Keeps the insert further down from opening a month that lunaDeschideBs has not opened.
        if (!s.zileLuna.contains(cheie))
            return Reply::fail(u"Luna nu este deschisă."_s);
        const int vechi = s.zileLuna.value(cheie);
        // Without new days the old count is used again, so the same loop only refreshes the
        // values.
        const int nou = cuZile ? paramIntBs(r, u"zile_lucratoare"_s) : vechi;
        if (nou < 1 || nou > 31)
            return Reply::fail(u"Zile lucrătoare invalide."_s);
        const auto inLuna = [&](const RandBs &b) { return b.an == an && b.luna == luna; };
        // Has to be taken before the loop overwrites the values, since it is the first half of the
        // comparison in the reply.
        const double inainte = totalBs(s.burse, inLuna);
        int recalculate = 0, schimbate = 0, manuale = 0;
        for (RandBs &b : s.burse) {
            if (!inLuna(b))
                continue;
            if (b.manual) {
                ++manuale;
                continue;
            }
            // From 20 days to 18, a row with 20 gets 18, while one with 10 keeps 10 and, for type
            // 1, goes from 250 to 500 * 10 / 18 = 277.78. The days must change before the value is
            // computed from them.
            if (b.zile >= vechi)
                b.zile = nou;
            const double valoare = valoareCalculataBs(b.tip, b.zile, nou);
            ++recalculate;
            // Amounts have two decimals, so a difference under half of the last one is taken as
            // floating-point noise and not as a change.
            if (std::abs(valoare - b.valoare) >= 0.005)
                ++schimbate;
            b.valoare = valoare;
        }
        // Stored after the loop. setZileBs, acordaBs and clasaMutaBs take the month's days from
        // here, so later values match the recalculated ones.
        s.zileLuna.insert(cheie, nou);
        QJsonObject data{{u"recalculate"_s, recalculate}, {u"schimbate"_s, schimbate}, {u"manuale"_s, manuale},
                         {u"total_inainte"_s, inainte}, {u"total_dupa"_s, totalBs(s.burse, inLuna)}};
        if (cuZile) {
            data.insert(u"zile_vechi"_s, vechi);
            data.insert(u"zile_nou"_s, nou);
        }
        return Reply::ok(data);
    });
}

Reply stergeBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        // The ids were all checked above, so either the whole selection goes or nothing does. An
        // id sent twice makes no difference.
        s.burse.removeIf([&ids](const RandBs &b) { return ids.contains(b.id); });
        return Reply::ok();
    });
}

Reply setValoareBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        // The value must be a JSON number: a missing one or a text falls back to -1 and is
        // refused. Zero is accepted.
        const double valoare = r.object().value(u"valoare"_s).toDouble(-1);
        if (valoare < 0)
            return Reply::fail(u"Valoare invalidă."_s);
        for (RandBs &b : s.burse)
            if (ids.contains(b.id)) {
                // The days stay as they were, so on a manual row the value need not follow from
                // them.
                b.valoare = valoare;
                b.manual = true;
            }
        return Reply::ok();
    });
}

Reply setZileBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        // Up to 31 is allowed even if the month has fewer working days; with 25 in a month of 20
        // the row keeps 25 and is paid in full.
        const int zile = intBs(r.object().value(u"zile"_s));
        if (zile < 1 || zile > 31)
            return Reply::fail(u"Zile invalide."_s);
        for (RandBs &b : s.burse)
            if (ids.contains(b.id)) {
                b.zile = zile;
                // Setting the days returns the row to automatic calculation, replacing a value
                // typed by hand.
                b.manual = false;
                // The month is looked up per row, because the selected ids may belong to different
                // months.
                b.valoare = valoareCalculataBs(b.tip, zile, s.zileLuna.value(cheieLunaBs(b.an, b.luna)));
            }
        return Reply::ok();
    });
}

// The pupils of the given rows move with all their scholarships of the month, and with
// "urmatoare" also in the later open months where they still have the old class.
Reply clasaMutaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        // Taken before any change, so that the comparison with later months uses the old labels.
        // If the chosen ids give a pupil several labels, the last row decides.
        QHash<int, QString> clasaVeche;   // pupil → label in the month
        for (const RandBs &b : s.burse)
            if (ids.contains(b.id))
                clasaVeche.insert(b.elev, etichetaBs(b));
        // Selects by pupil and not by row id: one selected scholarship brings along the pupil's
        // others in that month.
        const auto inLuna = [&](const RandBs &b) { return b.an == an && b.luna == luna && clasaVeche.contains(b.elev); };
        const auto ulterior = [&](const RandBs &b) {
            // A pupil who is not in the map gets a newline as the old label, which no label can
            // equal because etichetaBs trims. A pupil moved from 5 A who has 5 B in March and 5 A
            // in April is changed in April only.
            return (b.an > an || (b.an == an && b.luna > luna)) && clasaVeche.value(b.elev, u"\n"_s) == etichetaBs(b);
        };
        // The preview counts the later months whether or not "urmatoare" was sent, so the client
        // can offer the choice.
        if (paramIntBs(r, u"simulare"_s) == 1) {
            // The map is ordered by year and then month, so the list comes out in calendar order.
            QMap<std::pair<int, int>, int> urmatoare;
            for (const RandBs &b : s.burse)
                if (ulterior(b))
                    ++urmatoare[{b.an, b.luna}];
            QJsonArray luni;
            for (auto it = urmatoare.begin(); it != urmatoare.end(); ++it)
                luni << QJsonObject{{u"luna"_s, it.key().second}, {u"burse"_s, it.value()}};
            QStringList vechi(clasaVeche.begin(), clasaVeche.end());
            vechi.removeDuplicates();
            std::sort(vechi.begin(), vechi.end());
            return Reply::ok(QJsonObject{{u"elevi"_s, int(clasaVeche.size())},
                                         {u"burse_luna"_s, int(std::count_if(s.burse.begin(), s.burse.end(), inLuna))},
                                         {u"clase_vechi"_s, QJsonArray::fromStringList(vechi)},
                                         {u"luni_urmatoare"_s, luni}});
        }
        // Either part may be left empty and then stays as it is; sending only the letter B turns 5
        // A into 5 B.
        const QString clasa = r.param(u"clasa"_s).trimmed();
        const QString litera = r.param(u"litera"_s).trimmed().toUpper();
        const bool urmatoare = r.object().value(u"urmatoare"_s).toBool();
        int modificate = 0;
        // Used as an ordered set of the months touched; the bool has no meaning.
        QMap<std::pair<int, int>, bool> luni;
        double inainte = 0, dupa = 0;
        for (RandBs &b : s.burse) {
            // ulterior is evaluated before the row's class is changed below. The other way round
            // the row would no longer match its old label.
            if (!inLuna(b) && !(urmatoare && ulterior(b)))
                continue;
            inainte += b.valoare;
            const QString eticheta = etichetaBs(b);
            if (!clasa.isEmpty())
                b.clasa = clasa;
            if (!litera.isEmpty())
                b.litera = litera;
            // Counts real changes only: moving a pupil into the class it already has leaves
            // modificate at 0.
            if (etichetaBs(b) != eticheta) {
                ++modificate;
                luni.insert({b.an, b.luna}, true);
            }
            // The class plays no part in the value, but an automatic row is brought up to date
            // with its days, so the total may differ after a move. Manual values stay.
            if (!b.manual)
                b.valoare = valoareCalculataBs(b.tip, b.zile, s.zileLuna.value(cheieLunaBs(b.an, b.luna)));
            dupa += b.valoare;
        }
        // Read back from the rows, which yields the full label even when only the class or the
        // letter was sent. With several pupils it is that of the last row.
        QString clasaNoua;
        for (const RandBs &b : s.burse)
            if (inLuna(b))
                clasaNoua = etichetaBs(b);
        QJsonArray luniJson;
        for (auto it = luni.begin(); it != luni.end(); ++it)
            luniJson << QJsonObject{{u"an"_s, it.key().first}, {u"luna"_s, it.key().second}};
        return Reply::ok(QJsonObject{{u"modificate"_s, modificate}, {u"clasa_noua"_s, clasaNoua}, {u"luni"_s, luniJson},
                                     {u"total_inainte"_s, std::round(inainte * 100) / 100},
                                     {u"total_dupa"_s, std::round(dupa * 100) / 100}});
    });
}

// Only the token's unit's register is searched: a CNP never reveals another unit's scholar.
Reply bursierCautaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QString cnp = r.param(u"cnp"_s).trimmed();
        // An empty CNP must not search, because scholars registered without one would match it.
        for (const QJsonObject &b : s.bursieri)
            if (!cnp.isEmpty() && b.value(u"cnp"_s).toString() == cnp) {
                QJsonObject elev = b;
                elev.insert(u"nume_complet"_s, QString(b.value(u"numele"_s).toString() + u' ' + b.value(u"prenumele1"_s).toString()).trimmed());
                return Reply::ok(QJsonObject{{u"gasit"_s, true}, {u"elev"_s, elev}});
            }
        return Reply::ok(QJsonObject{{u"gasit"_s, false}});
    });
}

Reply bursierAddBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QJsonObject corp = r.object();
        const QString cnp = corp.value(u"cnp"_s).toString().trimmed();
        // Two scholars may not share a CNP, but any number may have none, so the test is skipped
        // for an empty one.
        if (!cnp.isEmpty() && std::any_of(s.bursieri.begin(), s.bursieri.end(),
                                          [&cnp](const QJsonObject &b) { return b.value(u"cnp"_s).toString() == cnp; }))
            return Reply::fail(u"Există deja un bursier cu acest CNP."_s);
        // Copies named keys only; other keys in the request do not reach the register.
        QJsonObject nou;
        for (const QString &k : {u"numele"_s, u"initiala"_s, u"prenumele1"_s, u"prenumele2"_s, u"prenumele3"_s,
                                 u"cnp"_s, u"cont_bancar"_s, u"cnp_titular"_s, u"nume_prenume_titular"_s})
            nou.insert(k, corp.value(k).toString());
        nou.insert(u"banca"_s, intBs(corp.value(u"banca"_s)));
        nou.insert(u"fara_cnp"_s, corp.value(u"fara_cnp"_s).toBool() ? u"1"_s : u"0"_s);
        // Unit 3 with the counter at 9 gives 30 + 100 + 9 = 139, above the seeded 31 to 34. The
        // counter is the one used for scholarship rows too.
        nou.insert(u"id_elevi_bursieri"_s, r.session->idUnitate * 10 + 100 + s.urmatorId++);
        s.bursieri << nou;
        return Reply::ok(QJsonObject{{u"id_elev_bursier"_s, nou.value(u"id_elevi_bursieri"_s)}});
    });
}

Reply acordaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        const int elev = paramIntBs(r, u"id_elev_bursier"_s);
        const int tip = paramIntBs(r, u"id_tip_bursa"_s);
        // The scholar has to be in this unit's register first, through the seed or bursierAddBs.
        if (!bursierBs(s, elev))
            return interzisBs(u"bursierul"_s);
        if (!tipBs(tip))
            return Reply::fail(u"Tip de bursă necunoscut."_s);
        const QString cheie = cheieLunaBs(an, luna);
        if (!s.zileLuna.contains(cheie))
            return Reply::fail(u"Luna nu este deschisă."_s);
        bool clasaOk = false;
        const QString clasa = r.param(u"clasa"_s).trimmed();
        const int nivel = clasa.toInt(&clasaOk);
        // An empty class is allowed; otherwise it must be a whole number from 0 to 14.
        if (!clasa.isEmpty() && (!clasaOk || nivel < 0 || nivel > 14))
            return Reply::fail(u"Clasa nu există în unitate."_s);
        const int zileLuna = s.zileLuna.value(cheie);
        const QString zileText = r.param(u"numar_zile"_s).trimmed();
        // No days means the whole month. Text that is not a number becomes 0 and is refused by the
        // next test.
        const int zile = zileText.isEmpty() ? zileLuna : zileText.toInt();
        if (zile < 1 || zile > 31)
            return Reply::fail(u"Număr de zile invalid."_s);
        // One row per pupil, type and month. A second scholarship of another type in the same
        // month is allowed, and ordineBs adds the two up.
        if (std::any_of(s.burse.begin(), s.burse.end(),
                        [&](const RandBs &b) { return b.an == an && b.luna == luna && b.elev == elev && b.tip == tip; }))
            return Reply::fail(u"Elevul are deja o bursă de acest tip în luna aleasă."_s);
        // The counter moves only after all the checks have passed. The value uses the pupil's days
        // over the month's: 9 of 18 days of type 2 give 150.
        RandBs b{r.session->idUnitate * 1000 + s.urmatorId++, an, luna, elev, tip, clasa,
                 r.param(u"litera"_s).trimmed().toUpper(), zile, valoareCalculataBs(tip, zile, zileLuna), false};
        s.burse.append(b);
        return Reply::ok(QJsonObject{{u"id_burse_scolare"_s, b.id}});
    });
}

// ---- personal data, absences, values

QString prenumeBs(const QJsonObject &b)
{
    // Blank first names are skipped, which avoids double spaces in the joined name.
    QStringList parti;
    for (const QString &k : {u"prenumele1"_s, u"prenumele2"_s, u"prenumele3"_s})
        if (!b.value(k).toString().trimmed().isEmpty())
            parti << b.value(k).toString();
    return parti.join(u' ');
}

QString numeCompletBs(const QJsonObject &b)
{
    return QString(b.value(u"numele"_s).toString() + u' ' + prenumeBs(b)).trimmed();
}

// Ids start at 1 and the list at 0. An id out of range, such as 0 for a bank not chosen, gives an
// empty name.
QString bancaBs(int id)
{
    static const QStringList banci{u"Banca Transilvania"_s, u"BCR"_s, u"CEC Bank"_s};
    return id >= 1 && id <= banci.size() ? banci.at(id - 1) : QString();
}

// The pupil's class in the year: that of the latest month it holds a scholarship in.
std::optional<RandBs> ultimaBursaBs(const StareBs &s, int elev, int an)
{
    std::optional<RandBs> ultima;
    // With >= instead of > the later row wins a tie, so a pupil with two scholarships in the last
    // month shows the class of the one added last.
    for (const RandBs &b : s.burse)
        if (b.elev == elev && b.an == an && (!ultima || b.luna >= ultima->luna))
            ultima = b;
    return ultima;
}

// The scholars with at least one scholarship in the year, in the register's order.
QList<std::pair<QJsonObject, RandBs>> bursieriAnBs(const StareBs &s, int an)
{
    QList<std::pair<QJsonObject, RandBs>> lista;
    // A scholar without a scholarship in the year is left out. The list holds copies, so it does
    // not depend on the state staying unchanged.
    for (const QJsonObject &b : s.bursieri)
        if (const std::optional<RandBs> u = ultimaBursaBs(s, b.value(u"id_elevi_bursieri"_s).toInt(), an))
            lista.append({b, *u});
    return lista;
}

Reply eleviBursieriBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        QJsonArray elevi;
        // The register has no class of its own, so the label comes from the pupil's latest
        // scholarship of the year.
        for (const auto &[b, ultima] : bursieriAnBs(s, paramIntBs(r, u"id_anul"_s))) {
            QJsonObject o = b;
            o.insert(u"clasa_eticheta"_s, etichetaBs(ultima));
            o.insert(u"banca_nume"_s, bancaBs(intBs(b.value(u"banca"_s))));
            elevi << o;
        }
        return Reply::ok(QJsonObject{{u"elevi"_s, elevi}});
    });
}

Reply elevDetaliiBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QString cnp = r.param(u"cnp"_s).trimmed();
        const int id = paramIntBs(r, u"id_elev_bursier"_s);
        // The id takes precedence. The CNP is tried only when there is no id or the register does
        // not have it, and an empty CNP matches nobody.
        const QJsonObject *gasit = id > 0 ? bursierBs(s, id) : nullptr;
        for (const QJsonObject &b : s.bursieri)
            if (!gasit && !cnp.isEmpty() && b.value(u"cnp"_s).toString() == cnp)
                gasit = &b;
        if (!gasit)
            return Reply::fail(u"Elevul nu a fost găsit în registrul unității."_s, 404);
        // A copy, so the keys added for the reply do not get into the stored register.
        QJsonObject elev = *gasit;
        elev.insert(u"nume_complet"_s, numeCompletBs(elev));
        elev.insert(u"banca_nume"_s, bancaBs(intBs(elev.value(u"banca"_s))));
        const int an = paramIntBs(r, u"id_anul"_s);
        QJsonArray burse;
        double total = 0;
        for (const RandBs &b : s.burse)
            if (b.elev == elev.value(u"id_elevi_bursieri"_s).toInt() && b.an == an) {
                burse << randJsonBs(s, b);
                total += b.valoare;
            }
        return Reply::ok(QJsonObject{{u"elev"_s, elev}, {u"burse"_s, burse}, {u"total"_s, std::round(total * 100) / 100}});
    });
}

// An empty account is accepted, as not everyone has one. Otherwise it must be 24 characters
// without separators: grouped by fours with spaces it would have 29 and be refused.
bool ibanBunBs(const QString &iban)
{
    if (iban.isEmpty())
        return true;
    if (iban.size() != 24)
        return false;
    // isLetterOrNumber also accepts letters with diacritics, so the limit of 128 restricts it to
    // ASCII.
    return std::all_of(iban.begin(), iban.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

Reply elevUpdateBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QJsonObject corp = r.object();
        const int id = intBs(corp.value(u"id_elev_bursier"_s));
        auto it = std::find_if(s.bursieri.begin(), s.bursieri.end(), [id](const QJsonObject &b) {
            return b.value(u"id_elevi_bursieri"_s).toInt() == id;
        });
        if (it == s.bursieri.end())
            return interzisBs(u"elevul"_s);
        // Checked before the first insert, so that a wrong account leaves the scholar wholly
        // unchanged. If the key is missing the text is empty and passes.
        if (!ibanBunBs(corp.value(u"cont_bancar"_s).toString().trimmed()))
            return Reply::fail(u"IBAN invalid."_s);
        for (const QString &k : {u"numele"_s, u"initiala"_s, u"prenumele1"_s, u"prenumele2"_s, u"prenumele3"_s,
                                 u"cnp"_s, u"cont_bancar"_s, u"cnp_titular"_s, u"nume_prenume_titular"_s})
            if (corp.contains(k))
                it->insert(k, corp.value(k).toString().trimmed());
        if (corp.contains(u"banca"_s))
            it->insert(u"banca"_s, intBs(corp.value(u"banca"_s)));
        if (corp.contains(u"fara_cnp"_s))
            it->insert(u"fara_cnp"_s, corp.value(u"fara_cnp"_s).toBool() ? u"1"_s : u"0"_s);
        return Reply::ok();
    });
}

// The catalogue's absences of the unit's pupils, counted by CNP over the interval.
Reply absenteCatalogBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QDate de = QDate::fromString(r.param(u"data_start"_s), Qt::ISODate);
        const QDate pana = QDate::fromString(r.param(u"data_stop"_s), Qt::ISODate);
        if (!de.isValid() || !pana.isValid())
            return Reply::fail(u"Interval invalid."_s);
        // Absences carry the catalogue's pupil id while the register knows only the CNP, so this
        // map links the two. It holds this unit's pupils alone.
        QHash<int, QString> cnpElev;
        for (const QJsonValue &v : r.store->list(u"cadre_catalog"_s, u"elevi"_s))
            if (v.toObject().value(u"id_unit_sc"_s).toInt() == r.session->idUnitate)
                cnpElev.insert(v.toObject().value(u"id_elevi_siiir"_s).toInt(), v.toObject().value(u"cnp"_s).toString());
        QHash<QString, std::pair<int, int>> numarate;   // CNP → excused, unexcused
        for (const QJsonValue &v : r.store->list(u"cadre_catalog"_s, u"absente"_s)) {
            const QJsonObject a = v.toObject();
            const QDate zi = QDate::fromString(a.value(u"data"_s).toString(), Qt::ISODate);
            const QString cnp = cnpElev.value(a.value(u"id_elevi_siiir"_s).toInt());
            // An absence of a pupil from another unit finds no CNP and is skipped. Both ends of
            // the interval count.
            if (cnp.isEmpty() || zi < de || zi > pana)
                continue;
            // The first absence of a CNP creates its pair at zero; the reference then lets the
            // next line raise one of the two counters in place.
            auto &[motivate, nemotivate] = numarate[cnp];
            ++(a.value(u"motivat"_s).toInt() == 1 ? motivate : nemotivate);
        }
        QJsonArray elevi;
        int total = 0, totalMot = 0, totalNemot = 0;
        for (const auto &[b, ultima] : bursieriAnBs(s, paramIntBs(r, u"id_anul"_s))) {
            // A scholar without absences is listed too, with zeros, since a missing entry yields a
            // pair of zeros.
            const auto [motivate, nemotivate] = numarate.value(b.value(u"cnp"_s).toString());
            total += motivate + nemotivate;
            totalMot += motivate;
            totalNemot += nemotivate;
            elevi << QJsonObject{{u"nume"_s, numeCompletBs(b)},           {u"cnp"_s, b.value(u"cnp"_s)},
                                 {u"clasa_eticheta"_s, etichetaBs(ultima)}, {u"an_studiu"_s, ultima.clasa},
                                 {u"total_absente"_s, motivate + nemotivate}, {u"motivate"_s, motivate},
                                 {u"nemotivate"_s, nemotivate}};
        }
        return Reply::ok(QJsonObject{
            {u"elevi"_s, elevi},
            {u"totaluri"_s, QJsonObject{{u"total"_s, total}, {u"motivate"_s, totalMot}, {u"nemotivate"_s, totalNemot}}}});
    });
}

Reply valoriListaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        QJsonArray nationale, locale;
        // National values are the same for any year and cover months 1 to 12; the year only
        // filters the council's values below.
        for (const QJsonObject &t : tipuriBs())
            nationale << QJsonObject{{u"id_tip_bursa"_s, t.value(u"id_tip_burse"_s)}, {u"tip_bursa"_s, t.value(u"denumire"_s)},
                                     {u"luna_start"_s, u"1"_s}, {u"luna_stop"_s, u"12"_s},
                                     {u"valoare"_s, QString::number(t.value(u"nationala"_s).toDouble(), 'f', 2)}};
        for (const QJsonObject &v : s.valoriCl)
            if (v.value(u"id_anul"_s).toInt() == an)
                locale << v;
        return Reply::ok(QJsonObject{{u"nationale"_s, nationale}, {u"locale"_s, locale}});
    });
}

Reply valoareClSaveBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QJsonObject corp = r.object();
        const int id = intBs(corp.value(u"id_valoare"_s));
        const int tip = intBs(corp.value(u"id_tip_bursa"_s));
        const double valoare = corp.value(u"valoare"_s).toDouble(-1);
        const int start = intBs(corp.value(u"luna_start"_s));
        const int stop = intBs(corp.value(u"luna_stop"_s));
        const std::optional<QJsonObject> t = tipBs(tip);
        if (!t)
            return Reply::fail(u"Tip de bursă necunoscut."_s);
        if (valoare < 0 || start < 1 || start > 12 || stop < 1 || stop > 12)
            return Reply::fail(u"Valoare sau luni invalide."_s);
        // id_anul is stored as a number because valoriListaBs reads it with toInt. The other ids
        // are strings and are read through toString, so the two kinds must not be swapped.
        QJsonObject rand{{u"id_anul"_s, intBs(corp.value(u"id_anul"_s))}, {u"id_tip_bursa"_s, QString::number(tip)},
                         {u"tip_bursa"_s, t->value(u"denumire"_s)},         {u"luna_start"_s, QString::number(start)},
                         {u"luna_stop"_s, QString::number(stop)},           {u"valoare"_s, QString::number(valoare, 'f', 2)}};
        // No id means a new value. With an id the whole row is replaced in place, keeping its id
        // and its position in the list.
        if (id <= 0) {
            rand.insert(u"id_burse_valori_cl"_s, QString::number(r.session->idUnitate * 1000 + s.urmatorId++));
            s.valoriCl << rand;
            return Reply::ok();
        }
        for (QJsonObject &v : s.valoriCl)
            if (v.value(u"id_burse_valori_cl"_s).toString().toInt() == id) {
                rand.insert(u"id_burse_valori_cl"_s, QString::number(id));
                v = rand;
                return Reply::ok();
            }
        return interzisBs(u"valoarea"_s);
    });
}

Reply valoareClDeleteBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int id = intBs(r.object().value(u"id_valoare"_s));
        const qsizetype inainte = s.valoriCl.size();
        s.valoriCl.removeIf([id](const QJsonObject &v) { return v.value(u"id_burse_valori_cl"_s).toString().toInt() == id; });
        // An unchanged size shows that no value had the id, which is answered as one not belonging
        // to the unit.
        return s.valoriCl.size() == inainte ? interzisBs(u"valoarea"_s) : Reply::ok();
    });
}

// ---- payroll, Treasury orders and the county check

QString descriereBs(const RandBs &b)
{
    // Gives for example "Bursă de studiu • 20 zile"; with an unknown type just "Bursă" and the
    // days.
    const std::optional<QJsonObject> t = tipBs(b.tip);
    return (t ? t->value(u"denumire"_s).toString() : u"Bursă"_s) + u" • %1 zile"_s.arg(b.zile);
}

QList<RandBs> randuriLunaBs(const StareBs &s, int an, int luna)
{
    QList<RandBs> randuri;
    for (const RandBs &b : s.burse)
        if (b.an == an && b.luna == luna)
            randuri << b;
    return randuri;
}

QJsonArray statBs(const StareBs &s, int an, int luna)
{
    // One line per scholarship, so a pupil with two types appears twice here but has a single
    // order in ordineBs. If the scholar is missing from the register the line stays, with an empty
    // name.
    QJsonArray rows;
    for (const RandBs &b : randuriLunaBs(s, an, luna)) {
        const QJsonObject *e = bursierBs(s, b.elev);
        rows << QJsonObject{{u"nume_prenume"_s, e ? numeCompletBs(*e) : QString()},
                            {u"clasa"_s, etichetaBs(b)},
                            {u"cnp"_s, e ? e->value(u"cnp"_s) : QJsonValue()},
                            {u"descriere"_s, descriereBs(b)},
                            {u"valoare"_s, QString::number(b.valoare, 'f', 2)}};
    }
    return rows;
}

// One order per scholar with an account and a positive amount in the month.
QList<QJsonObject> ordineBs(const StareBs &s, int an, int luna)
{
    QMap<int, double> sume;
    // sume is sorted by pupil id, so this list remembers the order in which the pupils first
    // appear among the rows.
    QList<int> ordine;
    QHash<int, QString> explicatii;
    for (const RandBs &b : randuriLunaBs(s, an, luna)) {
        // Must come before the sum, because sume[b.elev] creates the entry and the pupil would no
        // longer look new.
        if (!sume.contains(b.elev))
            ordine << b.elev;
        sume[b.elev] += b.valoare;
        // For a pupil with several scholarships the amounts are added, 500 + 225 = 725.00, but the
        // explanation is that of the last row.
        explicatii[b.elev] = descriereBs(b) + u" " + burseNumeLunaBs(luna);
    }
    QList<QJsonObject> lista;
    const QString obs = s.trezorerie.value(u"xml_obs"_s).toString();
    for (int elev : ordine) {
        const QJsonObject *e = bursierBs(s, elev);
        if (!e || e->value(u"cont_bancar"_s).toString().isEmpty() || sume.value(elev) <= 0)
            continue;
        const QString titular = e->value(u"nume_prenume_titular"_s).toString().trimmed();
        // Numbered from the orders already made, so scholars skipped above leave no gap in the
        // sequence.
        lista << QJsonObject{{u"nr_op"_s, QString::number(lista.size() + 1)},
                             {u"den_beneficiar"_s, titular.isEmpty() ? numeCompletBs(*e) : titular},
                             {u"cui_beneficiar"_s, e->value(u"cnp_titular"_s).toString().isEmpty() || titular.isEmpty()
                                                       ? e->value(u"cnp"_s) : e->value(u"cnp_titular"_s)},
                             {u"iban_beneficiar"_s, e->value(u"cont_bancar"_s)},
                             {u"suma_op"_s, QString::number(std::round(sume.value(elev) * 100) / 100, 'f', 2)},
                             {u"xml_obs"_s, obs.isEmpty() ? explicatii.value(elev) : obs}};
    }
    return lista;
}

Reply statPlataBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        return Reply::ok(QJsonObject{{u"rows"_s, statBs(s, paramIntBs(r, u"id_anul"_s), paramIntBs(r, u"id_luna_anul"_s))}});
    });
}

Reply xmlStatusBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QJsonObject fisier = s.xml.value(cheieLunaBs(paramIntBs(r, u"id_anul"_s), paramIntBs(r, u"id_luna_anul"_s))).toObject();
        // The next number goes out whether or not the month has a file, so the client can fill in
        // the form for a new one.
        QJsonObject data{{u"exista"_s, !fisier.isEmpty()}, {u"urmator_nr"_s, s.urmatorNr}};
        if (!fisier.isEmpty())
            data.insert(u"info"_s, QJsonObject{{u"denumire"_s, fisier.value(u"denumire"_s)},
                                               {u"xml_nr_document"_s, fisier.value(u"nr"_s)}});
        return Reply::ok(data);
    });
}

Reply xmlListaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        QJsonArray ordine;
        for (const QJsonObject &o : ordineBs(s, paramIntBs(r, u"id_anul"_s), paramIntBs(r, u"id_luna_anul"_s)))
            ordine << o;
        return Reply::ok(QJsonObject{{u"ordine"_s, ordine}});
    });
}

// One file per unit, year and month: a new one only after the old one is deleted.
Reply xmlGenereazaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        const int nr = intBs(r.object().value(u"nr_document"_s));
        const QString cheie = cheieLunaBs(an, luna);
        if (nr < 1)
            return Reply::fail(u"Număr document invalid."_s);
        if (s.xml.contains(cheie))
            return Reply::fail(u"Fișierul XML al lunii există deja; șterge-l ca să-l generezi din nou."_s);
        const QList<QJsonObject> ordine = ordineBs(s, an, luna);
        // A month with rows may still have no orders, if no scholar has both an account and a
        // positive sum.
        if (ordine.isEmpty())
            return Reply::fail(u"Nicio ordine de plată în luna aleasă."_s);
        double total = 0;
        for (const QJsonObject &o : ordine)
            total += o.value(u"suma_op"_s).toString().toDouble();
        // Only the name and number are kept. xmlFisierBs builds the content at each download from
        // the rows as they are then. Unit 3 in February 2025 gets OPME_3_2025_02.xml.
        s.xml.insert(cheie, QJsonObject{{u"denumire"_s, u"OPME_%1_%2_%3.xml"_s.arg(r.session->idUnitate).arg(an).arg(luna, 2, 10, QChar(u'0'))},
                                        {u"nr"_s, nr}});
        // The suggestion does not go back: using 7 when 3 was suggested makes the next one 8, and
        // using 2 afterwards leaves it at 8.
        s.urmatorNr = std::max(s.urmatorNr, nr + 1);
        return Reply::ok(QJsonObject{{u"numar"_s, int(ordine.size())}, {u"total"_s, std::round(total * 100) / 100}});
    });
}

Reply xmlStergeBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QString cheie = cheieLunaBs(paramIntBs(r, u"id_anul"_s), paramIntBs(r, u"id_luna_anul"_s));
        if (!s.xml.contains(cheie))
            return Reply::fail(u"Nu există fișier XML pentru luna aleasă."_s);
        // Frees the month for a new file. urmatorNr is not lowered, so the deleted file's number
        // is not suggested again.
        s.xml.remove(cheie);
        return Reply::ok();
    });
}

// The one list of heading fields for reading, saving and the XML. Each key must begin with the
// four characters "xml_", which xmlOrdineBs cuts off to get the element name.
const QStringList &cheiTrezorerieBs()
{
    static const QStringList chei{u"xml_nume_ip"_s,     u"xml_adresa_ip"_s,      u"xml_cui_ip"_s,
                                  u"xml_iban_platitor"_s, u"xml_cod_program"_s, u"xml_cod_angajament"_s,
                                  u"xml_ind_angajament"_s, u"xml_obs"_s};
    return chei;
}

Reply trezConfigGetBs(Request &r)
{
    return cuStareBs(r, [](StareBs &s) {
        QJsonObject config;
        // Fields not saved yet go out as empty texts, so the form always receives all eight keys.
        for (const QString &k : cheiTrezorerieBs())
            config.insert(k, s.trezorerie.value(k).toString());
        return Reply::ok(QJsonObject{{u"config"_s, config}});
    });
}

Reply trezConfigSaveBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QJsonObject corp = r.object();
        if (corp.value(u"xml_obs"_s).toString().size() > 45)
            return Reply::fail(u"Explicațiile au cel mult 45 de caractere."_s);
        if (!ibanBunBs(corp.value(u"xml_iban_platitor"_s).toString().trimmed()))
            return Reply::fail(u"IBAN plătitor invalid (24 de caractere)."_s);
        // Saves the form as a whole: a key missing from the request is stored empty, unlike in
        // elevUpdateBs, where it stays as it was.
        for (const QString &k : cheiTrezorerieBs())
            s.trezorerie.insert(k, corp.value(k).toString().trimmed());
        return Reply::ok();
    });
}

// The county's other demo unit: it pays a scholarship to the second scholar of this unit too.
struct BursierVecinBs
{
    QString cnp;
    double valoare = 0;
};

Reply verificareBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        // The starting state is built again only to learn the second scholar's CNP. The register
        // may have changed since, and without a scholar who has that CNP the reply has no rows.
        const StareBs initial = stareInitialaBs(r.session->idUnitate, cnpCatalogBs(r, r.session->idUnitate));
        const QList<BursierVecinBs> vecini{{initial.bursieri.value(1).value(u"cnp"_s).toString(), 180.0}};
        const QString unitate = r.session->cont.value(u"unitate_nume"_s).toString();
        QJsonArray rows;
        for (const auto &[b, ultima] : bursieriAnBs(s, an))
            for (const BursierVecinBs &v : vecini)
                if (!v.cnp.isEmpty() && b.value(u"cnp"_s).toString() == v.cnp) {
                    // The unit's own side is the sum of the pupil's scholarships over the whole
                    // year, while the other unit's amount is the fixed 180.
                    double valoare = 0;
                    for (const RandBs &x : s.burse)
                        if (x.elev == ultima.elev && x.an == an)
                            valoare += x.valoare;
                    rows << QJsonObject{{u"nume_prenume"_s, numeCompletBs(b)}, {u"cnp"_s, v.cnp},
                                        {u"clasa"_s, etichetaBs(ultima)},      {u"UNITATEA_PJ"_s, unitate},
                                        {u"valoare"_s, std::round(valoare * 100) / 100},
                                        {u"UNITATEA_PJ_2"_s, u"Liceul Teoretic Demo"_s},
                                        {u"valoare2"_s, v.valoare}};
                }
        return Reply::ok(QJsonObject{{u"rows"_s, rows}});
    });
}

// ---- documents

QByteArray fisierDemoBs(bool pdf)
{
    // Both files are in the program's Qt resources. If one cannot be opened the result is empty
    // bytes, the same as for a document without rows.
    QFile f(pdf ? u":/demo/raport_demo.pdf"_s : u":/demo/raport_demo.xlsx"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Reply documentBs(bool pdf, bool gol)
{
    // The demo file is the same for all reports; gol, meaning no rows to print, gives an empty
    // body under the same content type.
    return Reply::bytes(gol ? QByteArray() : fisierDemoBs(pdf),
                        pdf ? QByteArray("application/pdf")
                            : QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
}

// The client's rows name only which pupils and in what order: every CNP must be one the unit
// holds for that year (and month); the amounts come from the unit's own records.
std::optional<Reply> cnpStraineBs(const QJsonValue &randuri, const QSet<QString> &permise)
{
    // One foreign CNP refuses the whole request. An empty list passes, and the document then comes
    // out empty.
    for (const QJsonValue &v : randuri.toArray())
        if (!permise.contains(v.toObject().value(u"cnp"_s).toString()))
            return interzisBs(u"CNP-ul %1"_s.arg(v.toObject().value(u"cnp"_s).toString()));
    return std::nullopt;
}

Reply documenteBs(Request &r)
{
    if (auto refuz = refuzBs(r))
        return *refuz;
    // Nothing is changed here, so the state is read directly and, unlike in cuStareBs, not stored
    // again.
    const StareBs s = citesteBs(r);
    const QJsonObject corp = r.object();
    const QString raport = corp.value(u"raport"_s).toString();
    const QString format = corp.value(u"format"_s).toString();
    if (format != u"pdf" && format != u"xlsx")
        return Reply::fail(u"Format necunoscut."_s, 400);
    const bool pdf = format == u"pdf";
    // For this script the year and month are taken from the JSON body, not from the request
    // parameters as in most other handlers.
    const int an = intBs(corp.value(u"id_anul"_s));
    const int luna = intBs(corp.value(u"id_luna_anul"_s));
    // Filled differently by each report below, then compared with the list the client sent under
    // that report's own key.
    QSet<QString> permise;
    const auto adaugaCnp = [&](const RandBs &b) {
        if (const QJsonObject *e = bursierBs(s, b.elev))
            permise.insert(e->value(u"cnp"_s).toString());
    };
    if (raport == u"burse") {
        for (const RandBs &b : s.burse)
            if (b.an == an && (luna == 0 || b.luna == luna))
                adaugaCnp(b);
        if (auto refuz = cnpStraineBs(corp.value(u"burse"_s), permise))
            return *refuz;
        return documentBs(pdf, corp.value(u"burse"_s).toArray().isEmpty());
    }
    if (raport == u"absente") {
        // Absences are listed for a year, so any scholar with a scholarship in it is permitted,
        // whatever the month.
        for (const auto &[b, ultima] : bursieriAnBs(s, an))
            permise.insert(b.value(u"cnp"_s).toString());
        if (auto refuz = cnpStraineBs(corp.value(u"elevi"_s), permise))
            return *refuz;
        return documentBs(pdf, corp.value(u"elevi"_s).toArray().isEmpty());
    }
    if (raport == u"stat_plata") {
        for (const RandBs &b : randuriLunaBs(s, an, luna))
            adaugaCnp(b);
        if (auto refuz = cnpStraineBs(corp.value(u"stat"_s), permise))
            return *refuz;
        return documentBs(pdf, corp.value(u"stat"_s).toArray().isEmpty());
    }
    // The client sends no rows for this report; whether it is empty depends on the unit's own
    // orders.
    if (raport == u"xml")
        return documentBs(pdf, ordineBs(s, an, luna).isEmpty());
    if (raport == u"verificare")
        return documentBs(pdf, false);
    return Reply::fail(u"Raport necunoscut."_s, 400);
}

// The month's payment-order file, built from the unit's heading and its orders. Every value
// goes through the writer, so names with "&", "<" or diacritics stay well-formed text.
QByteArray xmlOrdineBs(const StareBs &s, int an, int luna, int nr)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(u"OPME"_s);
    w.writeAttribute(u"nr_document"_s, QString::number(nr));
    // Here the month has two digits, "2025-02", unlike the key from cheieLunaBs.
    w.writeAttribute(u"luna"_s, u"%1-%2"_s.arg(an).arg(luna, 2, 10, QChar(u'0')));
    w.writeStartElement(u"platitor"_s);
    for (const QString &k : cheiTrezorerieBs())
        if (k != u"xml_obs")
            w.writeTextElement(k.mid(4), s.trezorerie.value(k).toString());
    w.writeEndElement();
    for (const QJsonObject &o : ordineBs(s, an, luna)) {
        w.writeStartElement(u"op"_s);
        w.writeAttribute(u"nr"_s, o.value(u"nr_op"_s).toString());
        w.writeTextElement(u"beneficiar"_s, o.value(u"den_beneficiar"_s).toString());
        w.writeTextElement(u"cui"_s, o.value(u"cui_beneficiar"_s).toString());
        w.writeTextElement(u"iban"_s, o.value(u"iban_beneficiar"_s).toString());
        w.writeTextElement(u"suma"_s, o.value(u"suma_op"_s).toString());
        w.writeTextElement(u"explicatii"_s, o.value(u"xml_obs"_s).toString());
        w.writeEndElement();
    }
    // Closes OPME. The elements must be ended in reverse order of opening: each op inside the
    // loop, platitor before it, the root last.
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

Reply xmlFisierBs(Request &r)
{
    if (auto refuz = refuzBs(r))
        return *refuz;
    const StareBs s = citesteBs(r);
    const int an = paramIntBs(r, u"id_anul"_s);
    const int luna = paramIntBs(r, u"id_luna_anul"_s);
    // The stored entry decides whether there is a file; the orders alone are not enough, since the
    // document number comes from it.
    const QJsonObject fisier = s.xml.value(cheieLunaBs(an, luna)).toObject();
    if (fisier.isEmpty())
        return Reply::fail(u"Nu există fișier XML pentru luna aleasă."_s, 404);
    return Reply::bytes(xmlOrdineBs(s, an, luna, fisier.value(u"nr"_s).toInt()), "application/xml; charset=utf-8",
                        fisier.value(u"denumire"_s).toString());
}

} // namespace

// Binds the action names of the main script to their handlers. The two document scripts at the end
// have one handler each, and those call refuzBs themselves.
void registerBurseHandlers(DemoServer &server)
{
    const QString cale = scriptPath(u"burse/burse_api.php");
    server.on(cale, u"ani_luni"_s, aniLuniBs);
    server.on(cale, u"lookups"_s, lookupsBs);
    server.on(cale, u"lista"_s, listaBs);
    server.on(cale, u"an_add"_s, anAddBs);
    server.on(cale, u"luna_deschide"_s, lunaDeschideBs);
    server.on(cale, u"luna_anuleaza"_s, lunaAnuleazaBs);
    // Both actions share one handler; the flag tells whether new working days are read from the
    // request.
    server.on(cale, u"luna_recalc"_s, [](Request &r) { return recalculeazaBs(r, true); });
    server.on(cale, u"luna_recalc_valori"_s, [](Request &r) { return recalculeazaBs(r, false); });
    server.on(cale, u"burse_sterge"_s, stergeBs);
    server.on(cale, u"burse_set_valoare"_s, setValoareBs);
    server.on(cale, u"burse_set_zile"_s, setZileBs);
    server.on(cale, u"clasa_muta"_s, clasaMutaBs);
    server.on(cale, u"bursier_cauta"_s, bursierCautaBs);
    server.on(cale, u"bursier_add"_s, bursierAddBs);
    server.on(cale, u"acorda"_s, acordaBs);
    server.on(cale, u"elevi_bursieri"_s, eleviBursieriBs);
    server.on(cale, u"elev_detalii"_s, elevDetaliiBs);
    server.on(cale, u"elev_update"_s, elevUpdateBs);
    server.on(cale, u"absente_catalog"_s, absenteCatalogBs);
    server.on(cale, u"valori_lista"_s, valoriListaBs);
    server.on(cale, u"valoare_cl_save"_s, valoareClSaveBs);
    server.on(cale, u"valoare_cl_delete"_s, valoareClDeleteBs);
    server.on(cale, u"stat_plata"_s, statPlataBs);
    server.on(cale, u"xml_status"_s, xmlStatusBs);
    server.on(cale, u"xml_lista"_s, xmlListaBs);
    server.on(cale, u"xml_genereaza"_s, xmlGenereazaBs);
    server.on(cale, u"xml_sterge"_s, xmlStergeBs);
    server.on(cale, u"trez_config_get"_s, trezConfigGetBs);
    server.on(cale, u"trez_config_save"_s, trezConfigSaveBs);
    server.on(cale, u"verificare"_s, verificareBs);
    server.on(scriptPath(u"burse/burse_pdf.php"), QString(), documenteBs);
    server.on(scriptPath(u"burse/burse_xml.php"), QString(), xmlFisierBs);
}

} // namespace demo
