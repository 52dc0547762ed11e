/*
 * Answers the actions of two register scripts and one bulk listing on the demo server, keeping all
 * state in the request's store. The two scripts share one set of handlers, each bound to "gim" or
 * "lic", and both registers and every unit live in a single list, so entries are filtered by unit
 * and register after the session check. A refresh merges the pupil catalogue into that list, and
 * the other register actions read or edit it. Fields changed through save are noted in the entry's
 * "manual" list, which decides what refresh and note_auto may overwrite. The archive document is
 * built on the first refresh or bulk listing.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <variant>

// The two matriculation registers of a unit. "refresh" builds one entry per pupil of the
// catalogue (the school's records, scoala_comuna.h, and the archive pupils of foi_matricole.json for the lower register,
// a fixture for the upper one); locked entries are left alone and fields saved by hand
// survive. The pupils' archive records that "fm_brute_data" answers for the register live
// in the store's "registru_arhive" (one of them malformed on purpose). "registru_elevi" of
// the report script lists the end-of-year catalogue for the bulk register.
namespace demo {
namespace {

// No length is passed, so the text must end in a null character, as every literal does.
QString sRm(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Both registers share this document; an entry's "registru" and "id_unit" fields tell them apart.
const QString kDocRm = QStringLiteral("registru_matricol");

// A CNP with its control digit, from its first twelve digits.
QString cnpValidRm(const QString &doispe)
{
    // Each of the twelve digits is multiplied by its weight and the sum is reduced modulo 11. For
    // 608041240012 the sum is 157, the remainder 3, and the result 6080412400123. The input must
    // hold at least twelve characters, because they are read by index.
    static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += doispe.at(i).digitValue() * ponderi[i];
    // A remainder of 10 would take two digits, so it becomes 1 and the CNP keeps its thirteen
    // digits.
    const int rest = suma % 11;
    return doispe + QString::number(rest == 10 ? 1 : rest);
}

// Holds bare pointers to literals so that the table can be constexpr; eleviLicRm turns them into
// strings.
struct ElevFixRm
{
    const char16_t *nume;
    const char16_t *prenume;
    const char16_t *doispe; // the CNP without its control digit
    const char16_t *clasa;
    // Must agree with the numeral in clasa: it is used as given and not parsed from the name.
    int nivel;
};

// Upper-secondary pupils of the demo unit (synthetic names).
constexpr ElevFixRm kLiceuRm[] = {
    {u"Andrieș", u"Bianca", u"608041240012", u"a XII-a A", 12},
    {u"Bălan", u"Cosmin", u"507092240021", u"a XII-a A", 12},
    {u"Avram", u"Daria", u"608111540033", u"a XII-a B", 12},
    {u"Ștefănescu", u"Radu", u"507030340044", u"a XIII-a A", 13},
    {u"Ionescu", u"Teodora", u"609060640055", u"a XI-a A", 11},
    {u"Cazacu", u"Mihai", u"508121240066", u"a X-a A", 10},
};

// Reads the grade from a class name: "a VII-a A" is upper-cased, VII is the first whole numeral
// found, and the result is 7. A name without one gives -1, which refreshRm uses to leave the pupil
// out.
int romanRm(const QString &clasa)
{
    // The word boundaries demand a whole numeral, so "XIV" finds no match instead of being read as
    // XI.
    static const QRegularExpression re(QStringLiteral("\\b(XIII|XII|XI|IX|X|VIII|VII|VI|IV|III|II|V|I)\\b"));
    static const QHash<QString, int> valori{{sRm(u"I"), 1},   {sRm(u"II"), 2},  {sRm(u"III"), 3},  {sRm(u"IV"), 4},
                                            {sRm(u"V"), 5},   {sRm(u"VI"), 6},  {sRm(u"VII"), 7},  {sRm(u"VIII"), 8},
                                            {sRm(u"IX"), 9},  {sRm(u"X"), 10},  {sRm(u"XI"), 11},  {sRm(u"XII"), 12},
                                            {sRm(u"XIII"), 13}};
    const QRegularExpressionMatch m = re.match(clasa.toUpper());
    return m.hasMatch() ? valori.value(m.captured(1)) : -1;
}

// The stored "an" is the year in which a school year starts, so a current year of 2025 gives 2026.
// The fixed value answers when no year is flagged as current.
int anSfarsitRm(const Request &r)
{
    for (const QJsonValue &v : r.store->list(sRm(u"ani_scolari"), sRm(u"ani")))
        if (v.toObject().value(sRm(u"an_curent")).toInt() == 1)
            return v.toObject().value(sRm(u"an")).toInt() + 1;
    return 2026;
}

// One archive record shaped as the catalogue's "fm_brute_data" answers it.
QJsonObject arhivaRm(const QString &cnp, const QString &nume, const QString &prenume, int primaClasa, int clasa,
                     int anSfarsit, int idUnitate, const DemoStore &store)
{
    static const char16_t *disciplinePrimar[] = {u"Comunicare în limba română", u"Matematică și explorarea mediului",
                                                 u"Arte vizuale și abilități practice"};
    static const char16_t *disciplineGim[] = {u"Limba și literatura română", u"Matematică", u"Istorie",
                                              u"Educație fizică"};
    static const char16_t *calificative[] = {u"FB", u"B", u"FB", u"S"};
    // The three collections grow together, one element per grade, and describe the same class and
    // year. The CNP must not be empty, since its last digit varies the averages.
    QJsonArray arhiva, istoric;
    QJsonObject perArh;
    for (int c = primaClasa; c <= clasa; ++c) {
        // Counts back from the current school year, one year per grade. With anSfarsit 2026 and a
        // pupil now in grade 8, grade 8 falls in 2025 and grade 6 in 2023.
        const int an = anSfarsit - 1 - (clasa - c);
        const int idClasa = c * 100 + 1;
        // Joins the same four values that identify the row below, so each row can be paired with
        // its list of subjects. Unit 5, year 2025 and grade 8 give "5|2025|22|801".
        const QString cheie = QString::number(idUnitate) + u'|' + QString::number(an) + sRm(u"|22|")
            + QString::number(idClasa);
        QJsonObject rand{{sRm(u"id_unit_sc"), idUnitate}, {sRm(u"id_an_scol"), an}, {sRm(u"id_judetul"), 22},
                         {sRm(u"id_clasa_s"), idClasa}};
        QJsonArray discipline;
        const bool primar = c <= 4;
        // These counts must not exceed the lengths of the subject tables above, which are indexed
        // without a further check.
        const int n = primar ? 3 : 4;
        for (int i = 0; i < n; ++i) {
            discipline.append(QJsonObject{{sRm(u"ordine"), i + 1},
                                          {sRm(u"clasa_fm"), QString::number(c)},
                                          {sRm(u"disciplina"), sRm(primar ? disciplinePrimar[i] : disciplineGim[i])}});
            // Averages from 7,50 up to 10, the top of the scale.
            const int intreg = 7 + (i + c + cnp.back().digitValue()) % 4;
            // For i = 1, grade 6 and a CNP ending in 3, the whole part is 7 + 10 % 4 = 9 and the
            // average "9,50". A 10 gets no decimals, as it would pass the top of the scale.
            // Primary grades take a qualifier instead.
            const QString valoare = primar ? sRm(calificative[(i + c) % 4])
                                           : (intreg == 10 ? sRm(u"10") : QString::number(intreg) + sRm(u",50"));
            rand.insert(sRm(u"media") + QString::number(i + 1), valoare);
        }
        // This column is the same for every grade of a cycle and is not worked out from the
        // averages before it.
        rand.insert(sRm(u"media25"), primar ? sRm(u"FB") : sRm(u"10"));
        arhiva.append(rand);
        perArh.insert(cheie, discipline);
        istoric.append(QJsonObject{{sRm(u"anull"), an},
                                   {sRm(u"id_clasa"), idClasa},
                                   {sRm(u"id_unit_sc"), idUnitate},
                                   {sRm(u"NUME_CLASA"), QString(QString::number(c) + sRm(u" A"))},
                                   {sRm(u"an_scolar"), QString(QString::number(an) + u'-' + QString::number(an + 1))},
                                   {sRm(u"mentiuni"), QString()},
                                   {sRm(u"DENUMIRE_UNITATE_PJ"), identitateScoala(store).denumire.toUpper()}});
    }
    // The CNP is a number inside the record, while the callers key the record by its text.
    // Thirteen digits do not fit an int, hence the 64-bit conversion.
    return {{sRm(u"cnp"), cnp.toLongLong()},
            {sRm(u"nume_actualizat"),
             QJsonObject{{sRm(u"nume_prenume"), QString(nume.toUpper() + u' ' + prenume.toUpper())},
                         {sRm(u"NUME"), nume.toUpper()},
                         {sRm(u"PRENUME1"), prenume.toUpper()}}},
            {sRm(u"date_personale"),
             QJsonObject{{sRm(u"nationalitatea"), sRm(u"română")}, {sRm(u"tata"), sRm(u"Ion")},
                         {sRm(u"mama"), sRm(u"Maria")}, {sRm(u"locul_nasterii"), sRm(u"Localitatea Demo")}}},
            {sRm(u"date_unitate"), dateUnitateDocumente(store)},
            {sRm(u"unitate_pj"), identitateScoala(store).denumire.toUpper()},
            {sRm(u"istoric_clase"), istoric},
            {sRm(u"arhiva"), arhiva},
            {sRm(u"discipline_per_arh"), perArh}};
}

// A pupil the registers and the bulk register know of.
struct ElevCatalogRm
{
    QString nume, prenume, cnp, clasa;
    // Is -1 when the class name holds no recognised numeral.
    int nivel = 0;
};

// Joins two sources: the unit's own pupils, whose class name is looked up by class id, and the
// pupils of foi_matricole, who carry theirs. Duplicates are not removed, so callers must cope with
// a CNP that comes twice.
QList<ElevCatalogRm> eleviGimRm(const Request &r)
{
    QList<ElevCatalogRm> elevi;
    const QJsonObject unit = scoala::unitate(*r.store);
    QHash<int, QString> clase;
    for (const QJsonValue &v : unit.value(sRm(u"clase")).toArray())
        clase.insert(v.toObject().value(sRm(u"id_clasa_siiir")).toInt(), v.toObject().value(sRm(u"denumire")).toString());
    for (const QJsonValue &v : unit.value(sRm(u"elevi")).toArray()) {
        const QJsonObject e = v.toObject();
        // An unknown class id yields an empty name and therefore level -1.
        const QString clasa = clase.value(e.value(sRm(u"id_clasa_siiir")).toInt());
        elevi.append({e.value(sRm(u"nume")).toString(), e.value(sRm(u"prenume")).toString(),
                      e.value(sRm(u"cnp")).toString(), clasa, romanRm(clasa)});
    }
    for (const QJsonValue &v : r.store->list(sRm(u"foi_matricole"), sRm(u"elevi_catalog"))) {
        const QJsonObject e = v.toObject();
        const QString clasa = e.value(sRm(u"nume_clasa")).toString();
        // The CNP is read as a JSON number. Thirteen digits lie below 2^53, so the double holds
        // them exactly, and the cast to qint64 prints plain digits rather than an exponent.
        elevi.append({e.value(sRm(u"nume")).toString(), e.value(sRm(u"prenume1")).toString(),
                      QString::number(static_cast<qint64>(e.value(sRm(u"cnp")).toDouble())), clasa, romanRm(clasa)});
    }
    return elevi;
}

// Keeps the order of the fixture table, which asiguraArhiveRm relies on when it picks a pupil by
// position.
QList<ElevCatalogRm> eleviLicRm()
{
    QList<ElevCatalogRm> elevi;
    for (const ElevFixRm &f : kLiceuRm)
        elevi.append({sRm(f.nume), sRm(f.prenume), cnpValidRm(sRm(f.doispe)), sRm(f.clasa), f.nivel});
    return elevi;
}

// Archives for the pupils that the foi_matricole store does not already hold.
void asiguraArhiveRm(Request &r)
{
    QJsonObject arhive = r.store->document(sRm(u"registru_arhive"));
    // Archives are built only while the document is empty, so later calls are cheap and keep what
    // is stored. A pupil who joins the catalogue afterwards gets no archive from here.
    if (!arhive.isEmpty())
        return;
    const int an = anSfarsitRm(r);
    const int unit = scoala::unitate(*r.store).value(sRm(u"id_unitate")).toInt();
    // The CNPs are turned into text exactly as in eleviGimRm; otherwise the comparison below would
    // miss them.
    QSet<QString> existente;
    for (const QJsonValue &v : r.store->list(sRm(u"foi_matricole"), sRm(u"elevi_catalog")))
        existente.insert(QString::number(static_cast<qint64>(v.toObject().value(sRm(u"cnp")).toDouble())));
    // An unknown level of -1 is raised to 1 so that the archive has at least one row; grade 6 gets
    // six rows.
    for (const ElevCatalogRm &e : eleviGimRm(r))
        if (!existente.contains(e.cnp))
            arhive.insert(e.cnp, arhivaRm(e.cnp, e.nume, e.prenume, 1, std::max(1, e.nivel), an, unit, *r.store));
    const QList<ElevCatalogRm> liceu = eleviLicRm();
    // Upper-secondary archives start at grade 9, so a pupil in grade 12 gets four rows.
    for (const ElevCatalogRm &e : liceu)
        arhive.insert(e.cnp, arhivaRm(e.cnp, e.nume, e.prenume, 9, e.nivel, an, unit, *r.store));
    // One malformed record: the client counts it as an error and goes on.
    QJsonObject corupt = arhive.value(liceu.at(4).cnp).toObject();
    // Text takes the place of the array while the other fields stay intact. The position used here
    // needs at least five rows in the fixture table.
    corupt.insert(sRm(u"arhiva"), sRm(u"corupt"));
    arhive.insert(liceu.at(4).cnp, corupt);
    r.store->setDocument(sRm(u"registru_arhive"), arhive);
}

// Every handler calls this first, because the helpers below read r.session without testing it for
// null.
bool contScoalaRm(const Request &r)
{
    return r.session && r.session->tip == u"veridan3" && r.session->idUnitate > 0;
}

Reply refuzRm()
{
    return Reply::fail(sRm(u"Acces permis doar secretariatului unei unități."), 403);
}

Reply straineRm()
{
    return Reply::fail(sRm(u"Înregistrarea aparține altei unități."), 403);
}

// Returns the entries of both registers and of all units; callers filter with alUnitatiiRm.
QJsonArray intrariRm(const Request &r)
{
    return r.store->list(kDocRm, sRm(u"intrari"));
}

// Replaces the whole list, so the caller must pass the full array with its edits. Passing a
// filtered one would drop the other units' entries.
void salveazaRm(Request &r, const QJsonArray &items)
{
    r.store->setList(kDocRm, sRm(u"intrari"), items);
}

// An entry without "id_unit" reads as 0 and matches nobody, since contScoalaRm admits only units
// above 0.
bool alUnitatiiRm(const Request &r, const QJsonObject &e, const QString &registru)
{
    return e.value(sRm(u"id_unit")).toInt() == r.session->idUnitate && e.value(sRm(u"registru")).toString() == registru;
}

// The entry as the client sees it: without the stand-in's own bookkeeping.
QJsonObject vedereRm(QJsonObject e)
{
    // The entry was passed by value, so the stored one keeps these fields.
    e.remove(sRm(u"id_unit"));
    e.remove(sRm(u"registru"));
    e.remove(sRm(u"manual"));
    return e;
}

// Gives the position of the first entry with this id, or -1.
qsizetype pozitieRm(const QJsonArray &items, int id)
{
    static const QString kId = sRm(u"id");
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).toObject().value(kId).toInt() == id)
            return i;
    return -1;
}

// Finds the entry of the request's "id"; a refusal when it is unknown or another unit's.
std::variant<qsizetype, Reply> gasesteRm(const Request &r, const QString &registru, int id)
{
    const QJsonArray items = intrariRm(r);
    const qsizetype i = pozitieRm(items, id);
    if (i < 0)
        return Reply::fail(sRm(u"Elevul nu există în registru."), 404);
    if (!alUnitatiiRm(r, items.at(i).toObject(), registru))
        return straineRm();
    // The position refers to the full list and holds only until that list changes. Callers use it
    // on a fresh read within the same request, before any save.
    return i;
}

Reply aniRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    QList<int> ani;
    for (const QJsonValue &v : intrariRm(r)) {
        const QJsonObject e = v.toObject();
        const int an = e.value(sRm(u"an_absolvire")).toInt();
        if (alUnitatiiRm(r, e, registru) && !ani.contains(an))
            ani.append(an);
    }
    // The newest graduation year comes first.
    std::sort(ani.begin(), ani.end(), std::greater<>());
    QJsonArray out;
    for (int an : ani)
        out.append(an);
    return Reply::ok(QJsonObject{{sRm(u"ani"), out}});
}

Reply listaRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    // A missing or unreadable year becomes 0, which switches the year filter off.
    const int an = r.param(sRm(u"an_absolvire")).toInt();
    const QString q = r.param(sRm(u"q")).trimmed();
    QJsonArray out;
    for (const QJsonValue &v : intrariRm(r)) {
        const QJsonObject e = v.toObject();
        if (!alUnitatiiRm(r, e, registru) || (an > 0 && e.value(sRm(u"an_absolvire")).toInt() != an))
            continue;
        // Joining the fields lets one search match part of the CNP or the surname followed by the
        // first name.
        const QString text = e.value(sRm(u"cnp")).toString() + u' ' + e.value(sRm(u"nume")).toString() + u' '
            + e.value(sRm(u"prenume")).toString();
        if (!q.isEmpty() && !text.contains(q, Qt::CaseInsensitive))
            continue;
        QJsonObject vazut = vedereRm(e);
        // The yearly marks are left out of the list; getRm returns them for a single entry.
        vazut.remove(sRm(u"note_anuale_json"));
        out.append(vazut);
    }
    return Reply::ok(QJsonObject{{sRm(u"elevi"), out}});
}

Reply getRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    const auto gasit = gasesteRm(r, registru, r.param(sRm(u"id")).toInt());
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    return Reply::ok(QJsonObject{{sRm(u"elev"), vedereRm(intrariRm(r).at(std::get<qsizetype>(gasit)).toObject())}});
}

// Merges the sent fields into the entry, leaving absent ones as they were. Each sent key is also
// recorded in "manual", even when its value is unchanged.
Reply saveRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    const QJsonObject body = r.object();
    const auto gasit = gasesteRm(r, registru, body.value(sRm(u"id")).toInt());
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    QJsonArray items = intrariRm(r);
    const qsizetype i = std::get<qsizetype>(gasit);
    QJsonObject e = items.at(i).toObject();
    QJsonArray manual = e.value(sRm(u"manual")).toArray();
    for (auto it = body.begin(); it != body.end(); ++it) {
        // These keys hold identity, ownership and bookkeeping. Accepting them would let a save
        // move an entry to another unit or register, or change its lock, which goes through
        // blocheazaRm.
        static const QSet<QString> interzise{sRm(u"id"), sRm(u"action"), sRm(u"id_unit"), sRm(u"registru"),
                                             sRm(u"manual"), sRm(u"blocat")};
        if (interzise.contains(it.key()))
            continue;
        e.insert(it.key(), it.value());
        if (!manual.contains(it.key()))
            manual.append(it.key());
    }
    e.insert(sRm(u"manual"), manual);
    items.replace(i, e);
    salveazaRm(r, items);
    return Reply::ok();
}

// Removes the entry itself, not the pupil: if the catalogue still lists the CNP, the next refresh
// adds it again as a new entry.
Reply stergeRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    const auto gasit = gasesteRm(r, registru, r.param(sRm(u"id")).toInt());
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    QJsonArray items = intrariRm(r);
    items.removeAt(std::get<qsizetype>(gasit));
    salveazaRm(r, items);
    return Reply::ok();
}

Reply blocheazaRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    const QJsonObject body = r.object();
    // Anything other than 1 counts as unlocking.
    const int blocat = body.value(sRm(u"blocat")).toInt() == 1 ? 1 : 0;
    QJsonArray items = intrariRm(r);
    int afectati = 0;
    for (const QJsonValue &v : body.value(sRm(u"ids")).toArray()) {
        const qsizetype i = pozitieRm(items, v.toInt());
        if (i < 0)
            continue;
        QJsonObject e = items.at(i).toObject();
        // The list is saved only after the loop, so one foreign id refuses the request and leaves
        // the earlier ids unchanged too. Unknown ids are merely passed over.
        if (!alUnitatiiRm(r, e, registru))
            return straineRm();
        // Counts real changes only, so an id sent twice or already in the wanted state adds
        // nothing.
        if (e.value(sRm(u"blocat")).toInt() != blocat) {
            e.insert(sRm(u"blocat"), blocat);
            items.replace(i, e);
            ++afectati;
        }
    }
    salveazaRm(r, items);
    return Reply::ok(QJsonObject{{sRm(u"afectati"), afectati}});
}

// Works in two passes over one copy of the list: first it inserts or updates the catalogue's
// pupils, then it marks those who were not seen. Nothing is stored until both are done.
Reply refreshRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    asiguraArhiveRm(r);
    const bool liceu = registru == u"lic";
    const int anSfarsit = anSfarsitRm(r);
    const QList<ElevCatalogRm> catalog = liceu ? eleviLicRm() : eleviGimRm(r);
    QJsonArray items = intrariRm(r);
    int inserati = 0, actualizati = 0, plecati = 0, blocati = 0;
    QSet<QString> vazuti;
    // The register's entries of this unit by CNP (the last one of a CNP), so that a school's
    // catalogue is matched in one pass rather than a pass over the register per pupil.
    const QString kCnp = sRm(u"cnp");
    QHash<QString, qsizetype> dupaCnp;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject e = items.at(i).toObject();
        if (alUnitatiiRm(r, e, registru))
            dupaCnp.insert(e.value(kCnp).toString(), i);
    }
    for (const ElevCatalogRm &c : catalog) {
        // The upper register takes grades from 9 up, the lower one up to 8. Pupils with an unknown
        // level are skipped before they count as seen, so an existing entry of theirs can be
        // marked as left below.
        if (liceu ? c.nivel < 9 : (c.nivel < 0 || c.nivel > 8))
            continue;
        vazuti.insert(c.cnp);
        // These are the fields a refresh owns. The graduation year adds the grades still ahead: in
        // 2026 a pupil in grade 6 gets 2026 + 8 - 6 = 2028. Grade 13 is capped at 12 and gives
        // 2026, not a year already past.
        const QJsonObject automat{{sRm(u"nume"), c.nume},
                                  {sRm(u"prenume"), c.prenume},
                                  {sRm(u"ultima_clasa"), c.clasa},
                                  {sRm(u"status_elev"), sRm(u"activ")},
                                  {sRm(u"an_absolvire"), anSfarsit + (liceu ? 12 : 8) - std::min(c.nivel, liceu ? 12 : 8)},
                                  {sRm(u"nationalitatea"), sRm(u"română")},
                                  {sRm(u"nume_tata"), sRm(u"Ion")},
                                  {sRm(u"nume_mama"), sRm(u"Maria")}};
        // Positions start at 0, so -1 can stand for a CNP without an entry.
        const qsizetype gasit = dupaCnp.value(c.cnp, -1);
        if (gasit < 0) {
            QJsonObject e = automat;
            const int id = r.store->nextId(kDocRm, items, sRm(u"id"));
            e.insert(sRm(u"id"), id);
            e.insert(sRm(u"cnp"), c.cnp);
            e.insert(sRm(u"id_unit"), r.session->idUnitate);
            e.insert(sRm(u"registru"), registru);
            e.insert(sRm(u"blocat"), 0);
            // Derived from the id, so that id 1001 receives number 1.
            e.insert(sRm(u"nr_matricol"), QString::number(id - 1000));
            e.insert(sRm(u"volum"), sRm(u"I"));
            e.insert(sRm(u"note_anuale_json"), QString());
            // Must come before the append, while the size is still the new entry's position. A CNP
            // listed twice in the catalogue then updates this entry instead of adding another.
            dupaCnp.insert(c.cnp, items.size());
            items.append(e);
            ++inserati;
            continue;
        }
        QJsonObject e = items.at(gasit).toObject();
        // Checked before the merge, so a locked entry is counted but keeps all its values.
        if (e.value(sRm(u"blocat")).toInt() == 1) {
            ++blocati;
            continue;
        }
        // Keys saved by hand are passed over one by one and the rest are refreshed. Writing
        // "activ" also brings back a pupil who had been marked as left, unless the status was
        // saved by hand.
        const QJsonArray manual = e.value(sRm(u"manual")).toArray();
        for (auto it = automat.begin(); it != automat.end(); ++it)
            if (!manual.contains(it.key()))
                e.insert(it.key(), it.value());
        items.replace(gasit, e);
        ++actualizati;
    }
    // Pupils no longer in the catalogue stay, marked as left.
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject e = items.at(i).toObject();
        // Entries already marked as left are skipped, so "an_ultim" keeps the year in which the
        // departure was first noticed and the count covers new departures only.
        if (!alUnitatiiRm(r, e, registru) || vazuti.contains(e.value(sRm(u"cnp")).toString())
            || e.value(sRm(u"status_elev")).toString() == u"plecat" || e.value(sRm(u"blocat")).toInt() == 1)
            continue;
        e.insert(sRm(u"status_elev"), sRm(u"plecat"));
        e.insert(sRm(u"an_ultim"), QString(QString::number(anSfarsit - 1) + u'-' + QString::number(anSfarsit)));
        items.replace(i, e);
        ++plecati;
    }
    salveazaRm(r, items);
    return Reply::ok(QJsonObject{{sRm(u"inserati"), inserati},
                                 {sRm(u"actualizati"), actualizati},
                                 {sRm(u"plecati"), plecati},
                                 {sRm(u"blocati"), blocati}});
}

// Stores the yearly marks sent by the caller without adding the field to "manual", so a later call
// may replace them. Only saveRm makes them permanent.
Reply noteAutoRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    const QJsonObject body = r.object();
    const auto gasit = gasesteRm(r, registru, body.value(sRm(u"id")).toInt());
    if (const Reply *refuz = std::get_if<Reply>(&gasit))
        return *refuz;
    QJsonArray items = intrariRm(r);
    QJsonObject e = items.at(std::get<qsizetype>(gasit)).toObject();
    // Rows saved by hand are the secretariat's: the refresh may not replace them.
    if (e.value(sRm(u"manual")).toArray().contains(sRm(u"note_anuale_json")))
        return Reply::ok(QJsonObject{{sRm(u"skip"), true}});
    const QString text = body.value(sRm(u"note_anuale_json")).toString();
    // The text must parse as a JSON object; an empty text or an array is refused. It is stored as
    // text, not as the parsed object.
    if (!QJsonDocument::fromJson(text.toUtf8()).isObject())
        return Reply::fail(sRm(u"Situația școlară nu este un JSON valid."), 400);
    e.insert(sRm(u"note_anuale_json"), text);
    items.replace(std::get<qsizetype>(gasit), e);
    salveazaRm(r, items);
    return Reply::ok(QJsonObject{{sRm(u"skip"), false}});
}

Reply importBorderouRm(Request &r, const QString &registru)
{
    if (!contScoalaRm(r))
        return refuzRm();
    const QJsonObject body = r.object();
    const int an = body.value(sRm(u"an_absolvire")).toInt();
    const QByteArray fisier = QByteArray::fromBase64(body.value(sRm(u"fisier_base64")).toString().toLatin1());
    // An .xlsx file is a ZIP archive and begins with these two letters. Text that does not decode
    // to such bytes is refused here too.
    if (!fisier.startsWith("PK"))
        return Reply::fail(sRm(u"Fișierul nu este un registru .xlsx."), 400);
    // The stand-in does not read the workbook: it numbers the generation's diplomas that
    // have none yet and counts the others as skipped.
    QJsonArray items = intrariRm(r);
    int actualizati = 0, sarite = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject e = items.at(i).toObject();
        if (!alUnitatiiRm(r, e, registru) || e.value(sRm(u"an_absolvire")).toInt() != an)
            continue;
        // Existing numbers are never replaced, so repeating an import for the same year only
        // raises the skipped count.
        if (!e.value(sRm(u"elib_diploma_nr")).toString().isEmpty()) {
            ++sarite;
            continue;
        }
        e.insert(sRm(u"elib_diploma_serie"), registru == u"lic" ? sRm(u"B") : sRm(u"G"));
        // Built from the entry's id: id 1001 gives 4201, and the result stays between 4200 and
        // 5199.
        e.insert(sRm(u"elib_diploma_nr"), QString::number(4200 + e.value(sRm(u"id")).toInt() % 1000));
        items.replace(i, e);
        ++actualizati;
    }
    salveazaRm(r, items);
    return Reply::ok(QJsonObject{{sRm(u"actualizati"), actualizati}, {sRm(u"sarite"), sarite}});
}

// The end-of-year catalogue of a school year for the bulk register.
Reply registruEleviRm(Request &r)
{
    if (!contScoalaRm(r))
        return refuzRm();
    // The unit must be named in the request and equal the session's; a missing parameter reads as
    // 0 and is refused.
    if (r.param(sRm(u"id_unitate")).toInt() != r.session->idUnitate)
        return Reply::fail(sRm(u"Nu aveți acces la această unitate."), 403);
    asiguraArhiveRm(r);
    QJsonArray elevi;
    for (const ElevCatalogRm &e : eleviGimRm(r)) {
        // An unknown level of -1 also falls into the primary cycle here, whereas refreshRm leaves
        // such pupils out.
        const QString ciclu = e.nivel <= 4 ? sRm(u"primar") : sRm(u"gim");
        elevi.append(QJsonObject{{sRm(u"nume"), QString(e.nume + u' ' + e.prenume)},
                                 {sRm(u"cnp"), e.cnp},
                                 {sRm(u"clasa"), e.clasa},
                                 {sRm(u"ciclu"), ciclu},
                                 {sRm(u"cuxiii"), 0}});
    }
    for (const ElevCatalogRm &e : eleviLicRm())
        elevi.append(QJsonObject{{sRm(u"nume"), QString(e.nume + u' ' + e.prenume)},
                                 {sRm(u"cnp"), e.cnp},
                                 {sRm(u"clasa"), e.clasa},
                                 {sRm(u"ciclu"), sRm(u"lic")},
                                 {sRm(u"cuxiii"), e.nivel == 13 ? 1 : 0}});
    // A combined I–VIII pupil (the first lower-secondary one) and one without a usable CNP.
    QJsonObject combinat = elevi.at(0).toObject();
    // The first element always exists, because the fixture pupils are appended even when the unit
    // has none of its own.
    combinat.insert(sRm(u"ciclu"), sRm(u"combinat"));
    elevi.replace(0, combinat);
    elevi.append(QJsonObject{{sRm(u"nume"), sRm(u"Fără CNP")}, {sRm(u"cnp"), QString()}, {sRm(u"clasa"), sRm(u"a V-a A")},
                             {sRm(u"ciclu"), sRm(u"gim")}});
    return Reply::json(QJsonObject{{sRm(u"elevi"), elevi}});
}

// Binds every register action of one script to its handler. A new action needs a handler with the
// same signature and one more line below.
void registruScriptRm(DemoServer &server, const char16_t *script, const QString &registru)
{
    const QString cale = scriptPath(script);
    const auto pe = [&](const char16_t *actiune, Reply (*h)(Request &, const QString &)) {
        // The handler pointer and the register's name are copied into the lambda, because it is
        // called long after this function has returned.
        server.on(cale, sRm(actiune), [h, registru](Request &r) { return h(r, registru); });
    };
    pe(u"ani", aniRm);
    pe(u"lista", listaRm);
    pe(u"get", getRm);
    pe(u"save", saveRm);
    pe(u"sterge", stergeRm);
    pe(u"blocheaza", blocheazaRm);
    pe(u"refresh", refreshRm);
    pe(u"note_auto", noteAutoRm);
    pe(u"import_borderou", importBorderouRm);
}

} // namespace

void registerRegistruMatricolHandlers(DemoServer &server)
{
    registruScriptRm(server, u"registru_gimnazial/api_registru_gimnazial.php", sRm(u"gim"));
    registruScriptRm(server, u"registru_liceal/api_registru_liceal.php", sRm(u"lic"));
    // Bound directly, since the bulk listing covers both registers and needs no register name.
    server.on(scriptPath(u"catalog_pdf.php"), sRm(u"registru_elevi"), registruEleviRm);
}

} // namespace demo
