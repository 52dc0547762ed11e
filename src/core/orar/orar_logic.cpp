/*
 * Holds the timetable's rules as functions over JSON lessons: reading values, working out hours,
 * finding teacher clashes, deciding what a drop means and building the records to save. A drop is
 * first judged by alaturare against the lessons already in the cell, and its record is then built
 * by inregistrareDrop or one of its siblings. Clashes, drops and sorting all read a lesson's week
 * through saptA, so they agree that a lesson without one runs every week. MapaOcupare is filled
 * once in its constructor and then only queried. CuloriProfesori keeps chosen colours under salted
 * hashes of the CNP, so its salt has to be in place before a key is hashed.
 */
#include "core/orar/orar_logic.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace orar {

namespace {

QJsonValue caPrimitOrar(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

QJsonValue sauImplicitOrar(const QJsonObject &o, const QString &key, const QJsonValue &implicit)
{
    const QJsonValue v = o.value(key);
    return json::isAbsent(v) ? implicit : v;
}

QString oraTextOrar(int h, int m)
{
    return u"%1:%2:00"_s.arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
}

int parteOraOrar(const QString &text, int implicit)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : implicit;
}

// Draws 16 random bytes, the smallest length that _asiguraSare accepts when it reads a stored salt
// back.
QByteArray sareNouaCulori()
{
    QByteArray sare(16, '\0');
    for (char &c : sare)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return sare;
}

// Tells a key that is already hashed from a raw one: SHA-256 in hex is exactly 64 lowercase
// digits, the form _cheie produces.
bool eHashCuloare(const QString &cheie)
{
    static const QRegularExpression hex(u"^[0-9a-f]{64}$"_s);
    return hex.match(cheie).hasMatch();
}

} // namespace

// The order matters: pozitieZi returns indexes into this list, numeZi uses them on its own
// parallel list, and listaConflicte sorts by them.
const QStringList &zileOrar()
{
    static const QStringList zile{u"luni"_s, u"marti"_s, u"miercuri"_s, u"joi"_s, u"vineri"_s};
    return zile;
}

QString numeZi(const QString &zi)
{
    static const QStringList nume{u"Luni"_s, u"Marți"_s, u"Miercuri"_s, u"Joi"_s, u"Vineri"_s};
    const int i = pozitieZi(zi);
    return i < 0 ? zi : nume[i];
}

int pozitieZi(const QString &zi)
{
    return static_cast<int>(zileOrar().indexOf(zi));
}

// Whatever doesn't read as a whole number, including one too large for int, becomes 0. Callers
// rely on this when they treat codes and ordinals below 1 as not set.
int toInt(const QJsonValue &value)
{
    bool ok = false;
    const int v = json::textForm(value).trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// Gives a form for comparing names: after pliazaRo each run of characters other than a-z and 0-9
// becomes one space, so "limba romana - l1" and "limba romana l1" come out equal.
QString fold(const QString &text)
{
    QString t = pliazaRo(text);
    static const QRegularExpression altceva(u"[^a-z0-9]+"_s);
    t.replace(altceva, u" "_s);
    return t.trimmed();
}

QString fmtOre(double ore)
{
    // The finite check comes first because converting an infinity to qint64 is undefined. Whole
    // values print without decimals (3 gives "3"), others with one decimal and a comma (2.5 gives
    // "2,5").
    if (std::isfinite(ore) && ore == std::floor(ore))
        return QString::number(static_cast<qint64>(ore));
    return QString::number(ore, 'f', 1).replace(u'.', u',');
}

// Text must use a decimal point; "2,5" gives none, and so does any value that is neither a number
// nor text.
std::optional<double> citesteReal(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double v = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString saptA(const QJsonObject &slot)
{
    const QJsonValue v = slot.value(u"saptamana"_s);
    return json::isAbsent(v) ? u"toate"_s : json::textForm(v);
}

QString badgeSapt(const QJsonObject &slot)
{
    const QString s = saptA(slot);
    if (s == u"impara")
        return u"S1"_s;
    if (s == u"para")
        return u"S2"_s;
    return {};
}

// Two lessons miss each other only when one is "impara" and the other "para"; "toate" meets both.
bool paritatiSeSuprapun(const QString &a, const QString &b)
{
    return a == u"toate" || b == u"toate" || a == b;
}

// A lesson held every other week counts as half an hour per week.
double oreAsezate(const QJsonObject &slot)
{
    const QString s = saptA(slot);
    return s == u"impara" || s == u"para" ? 0.5 : 1.0;
}

// Words shorter than three characters are dropped, then the initials of up to three words are
// used: "Limba și literatura română" gives "LLR". A single remaining word gives its first four
// letters ("Fizică" gives "FIZI"), and if none remains the whole text is kept.
QString abrev(const QString &nume)
{
    const QString t = nume.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression blancuri(u"\\s+"_s);
    QStringList pastrate;
    for (const QString &cuvant : t.split(blancuri, Qt::SkipEmptyParts))
        if (cuvant.size() >= 3)
            pastrate.append(cuvant);
    QString rezultat;
    if (pastrate.isEmpty())
        rezultat = t;
    else if (pastrate.size() == 1)
        rezultat = pastrate.first().left(4);
    else
        for (qsizetype i = 0; i < std::min<qsizetype>(3, pastrate.size()); ++i)
            rezultat += pastrate[i].front();
    return rezultat.toUpper();
}

bool numeEgale(const QString &a, const QString &b)
{
    const QString fa = fold(a);
    // Names that fold to nothing are never equal, otherwise two missing names would match each
    // other.
    return !fa.isEmpty() && fa == fold(b);
}

// The size of 16 is repeated as the modulus in culoareProfesor and culoareDinIndex, so the three
// have to change together.
const std::array<quint32, 16> &paletaProfesori()
{
    static const std::array<quint32, 16> paleta{0xFF1565C0, 0xFF2E7D32, 0xFFE65100, 0xFF6A1B9A, 0xFF00838F, 0xFFC62828,
                                                0xFF4527A0, 0xFF00695C, 0xFF9E9D24, 0xFFAD1457, 0xFF283593, 0xFF558B2F,
                                                0xFFD84315, 0xFF0277BD, 0xFF7B1FA2, 0xFF37474F};
    return paleta;
}

quint32 culoareProfesor(const QString &cheie)
{
    if (cheie.isEmpty())
        return 0xFF607D8B;
    // The same key always gets the same colour. The mask keeps the hash within 31 bits; for "12"
    // it is 49 * 31 + 50 = 1569, and 1569 % 16 = 1 picks the second colour.
    quint32 h = 0;
    for (const QChar c : cheie)
        h = (h * 31u + c.unicode()) & 0x7FFFFFFFu;
    return paletaProfesori()[h % 16];
}

quint32 culoareDinIndex(int index)
{
    // The double modulus brings negative indexes into range too: -1 gives 15 and 17 gives 1.
    return paletaProfesori()[static_cast<size_t>(((index % 16) + 16) % 16)];
}

// Works out the times of lesson k from where the slot stands now, with lessons one hour apart and
// 50 minutes long. A slot with ordinal 3 at 10:00 puts the first lesson at 10 + 1 - 3 = 8, so k =
// 5 runs from 12:00 to 12:50. Without a usable start the day begins at 08:00.
OreLectie oreDinSlot(const QJsonObject &slot, int k)
{
    const QStringList parti = json::textForm(slot.value(u"ora_start"_s)).split(u':');
    int baza = 8;
    int m = 0;
    if (parti.size() >= 2) {
        baza = parteOraOrar(parti[0], 8) + 1 - toInt(slot.value(u"ordine_ora"_s));
        m = parteOraOrar(parti[1], 0);
    }
    const int h = baza + k - 1;
    // Past the full hour the end moves to the next one: a start at 12:15 ends at 13:05, since 15 +
    // 50 - 60 equals 15 - 10.
    return {oraTextOrar(h, m), m + 50 < 60 ? oraTextOrar(h, m + 50) : oraTextOrar(h + 1, m - 10)};
}

// Takes the first lesson that has both a start and a valid ordinal as the anchor for the whole
// day: lesson 2 at 09:00 puts lesson 4 at 9 - 2 + 4 = 11:00. With no anchor, lesson 1 starts at
// 08:00.
QString oraStartPt(const QList<QJsonObject> &lectii, int n)
{
    for (const QJsonObject &l : lectii) {
        const QJsonValue nr = l.value(u"ordine_ora"_s);
        const QJsonValue start = l.value(u"ora_start"_s);
        if (json::isAbsent(start) || toInt(nr) < 1)
            continue;
        const QStringList parti = json::textForm(start).split(u':');
        // A start without a colon ends the search, and the default hours below apply.
        if (parti.size() < 2)
            break;
        return oraTextOrar(parteOraOrar(parti[0], 8) - toInt(nr) + n, parteOraOrar(parti[1], 0));
    }
    return oraTextOrar(7 + n, 0);
}

QString oraStopPt(const QList<QJsonObject> &lectii, int n)
{
    // Indexing parts 0 and 1 needs no check because oraStartPt returns hh:mm:00 on every path.
    const QStringList parti = oraStartPt(lectii, n).split(u':');
    const int h = parti[0].toInt();
    const int m = parti[1].toInt();
    return m + 50 < 60 ? oraTextOrar(h, m + 50) : oraTextOrar(h + 1, m - 10);
}

QList<QJsonObject> sloturiLa(const QList<QJsonObject> &lectii, const QString &zi, int ora)
{
    QList<QJsonObject> celula;
    for (const QJsonObject &l : lectii)
        if (json::text(l, u"ziua") == zi && toInt(l.value(u"ordine_ora"_s)) == ora)
            celula.append(l);
    return celula;
}

// The result is never below minim, so an empty timetable still gets its rows.
int numarRanduri(const QList<QJsonObject> &lectii, int minim)
{
    int randuri = minim;
    for (const QJsonObject &l : lectii)
        randuri = std::max(randuri, toInt(l.value(u"ordine_ora"_s)));
    return randuri;
}

double latimeCelulaAnsamblu(double latime, int randuri)
{
    // The max keeps the divisor above zero when there are no rows. A width of 1586 with 8 rows
    // gives 1440 / 24 = 60, which is inside the limits and stays as it is.
    return std::clamp((latime - 118 - 28) / (std::max(1, randuri) * 3.0), 34.0, 170.0);
}

void sorteazaDupaParitate(QList<QJsonObject> &lectii)
{
    // Plain text order is enough here, as "impara" < "para" < "toate" puts the odd week first and
    // the every-week lessons last. Equal weeks keep their order.
    std::stable_sort(lectii.begin(), lectii.end(),
                     [](const QJsonObject &a, const QJsonObject &b) { return saptA(a) < saptA(b); });
}

// Compares by character code and not by Romanian collation, unlike the teacher list, which uses
// comparaNumeRo.
void sorteazaDupaDisciplina(QList<QJsonObject> &lectii)
{
    std::stable_sort(lectii.begin(), lectii.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return json::text(a, u"denumire_disciplina") < json::text(b, u"denumire_disciplina");
    });
}

// ---- occupancy

QString MapaOcupare::cheie(const QJsonObject &slot)
{
    return json::text(slot, u"cnp_profesor") + u'|' + json::text(slot, u"ziua") + u'|'
        + QString::number(toInt(slot.value(u"ordine_ora"_s)));
}

// Groups the lessons of all proposals by teacher, day and hour. m_index gives the position of a
// key's group in m_intrari, and m_ordine receives the keys in the same first-seen order, so a new
// key has to be added to all three.
MapaOcupare::MapaOcupare(const QList<QJsonObject> &propuneri)
{
    for (const QJsonObject &p : propuneri) {
        const QString numeClasa = json::text(p, u"nume_clasa");
        const int idPropunere = toInt(p.value(u"id"_s));
        for (const QJsonValue &v : p.value(u"sloturi"_s).toArray()) {
            const QJsonObject slot = v.toObject();
            // Lessons without a teacher stay out, otherwise those at the same hour would look like
            // one person teaching them all.
            if (json::text(slot, u"cnp_profesor").trimmed().isEmpty())
                continue;
            const QString k = cheie(slot);
            auto it = m_index.constFind(k);
            if (it == m_index.constEnd()) {
                it = m_index.insert(k, m_intrari.size());
                m_intrari.append(QList<Intrare>());
                m_ordine.append(k);
            }
            m_intrari[*it].append(Intrare{numeClasa, idPropunere, toInt(slot.value(u"id"_s)), saptA(slot), slot});
        }
    }
}

bool MapaOcupare::eConflict(const QJsonObject &slot) const
{
    const auto it = m_index.constFind(cheie(slot));
    if (it == m_index.constEnd() || m_intrari[*it].size() < 2)
        return false;
    const QString sapt = saptA(slot);
    const int id = toInt(slot.value(u"id"_s));
    // The slot is normally in the map itself, so its own id is skipped; any other lesson of the
    // same teacher in an overlapping week is a clash.
    for (const Intrare &e : m_intrari[*it])
        if (e.idSlot != id && paritatiSeSuprapun(sapt, e.sapt))
            return true;
    return false;
}

// Lists the class of each lesson at that hour, the slot's own included and whatever the week, so
// it is meant to be read once eConflict has said yes.
QString MapaOcupare::claseleConflictului(const QJsonObject &slot) const
{
    const auto it = m_index.constFind(cheie(slot));
    if (it == m_index.constEnd())
        return {};
    QStringList clase;
    for (const Intrare &e : m_intrari[*it])
        clase.append(e.numeClasa);
    return clase.join(u", "_s);
}

QList<QJsonObject> MapaOcupare::listaConflicte() const
{
    QList<QJsonObject> lista;
    // One record is made per teacher and hour as soon as any two lessons overlap. With weeks
    // "impara", "para", "para" the last two clash, and the record names all three classes.
    for (const QList<Intrare> &intrari : m_intrari) {
        bool numara = false;
        for (qsizetype i = 0; i < intrari.size() && !numara; ++i)
            for (qsizetype j = i + 1; j < intrari.size() && !numara; ++j)
                numara = paritatiSeSuprapun(intrari[i].sapt, intrari[j].sapt);
        if (!numara)
            continue;
        const QJsonObject &prima = intrari.first().slot;
        const QJsonValue nume = prima.value(u"nume_profesor"_s);
        QStringList clase;
        for (const Intrare &e : intrari)
            clase.append(e.numeClasa);
        lista.append(QJsonObject{{u"profesor"_s, json::textForm(json::isAbsent(nume) ? prima.value(u"cnp_profesor"_s) : nume)},
                                 {u"ziua"_s, json::text(prima, u"ziua")},
                                 {u"ordine"_s, toInt(prima.value(u"ordine_ora"_s))},
                                 {u"clase"_s, clase.join(u", "_s)}});
    }
    // Orders by day, then by lesson. A day that isn't in zileOrar has position -1 and comes first.
    std::stable_sort(lista.begin(), lista.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int za = pozitieZi(json::text(a, u"ziua"));
        const int zb = pozitieZi(json::text(b, u"ziua"));
        if (za != zb)
            return za < zb;
        return a.value(u"ordine"_s).toInt() < b.value(u"ordine"_s).toInt();
    });
    return lista;
}

// ---- drops

Alaturare alaturare(const QList<QJsonObject> &celula, const QJsonObject &payload, bool pseudoClasa)
{
    Alaturare a;
    const bool eSlot = json::text(payload, u"tip") == u"slot";
    const QJsonObject tras = payload.value(u"slot"_s).toObject();
    const int idTras = toInt(tras.value(u"id"_s));
    // A slot dropped back on its own cell must not count as its own neighbour.
    for (const QJsonObject &l : celula)
        if (!eSlot || toInt(l.value(u"id"_s)) != idTras)
            a.altele.append(l);
    a.paritate = eSlot ? saptA(tras) : u"toate"_s;
    const qsizetype k = a.altele.size();
    if (k == 0)
        return a;
    // The limit applies before weeks are compared, so a cell with ten other lessons is full even
    // for a free week.
    if (k >= 10) {
        a.fel = FelAlaturare::Plina;
        return a;
    }
    const bool coincide = std::any_of(a.altele.cbegin(), a.altele.cend(), [&a](const QJsonObject &l) {
        return paritatiSeSuprapun(saptA(l), a.paritate);
    });
    if (!coincide)
        return a;
    // The question is raised only for an ordinary class with exactly one other lesson; a
    // pseudo-class or a cell that already holds two or more goes straight to parallel.
    a.fel = pseudoClasa || k >= 2 ? FelAlaturare::Paralel : FelAlaturare::Intreaba;
    return a;
}

// Picks the week for the newcomer: the opposite of the other lesson's, or "para" when the other
// runs every week, a case marked by true in the first field.
Bisaptamanal bisaptamanal(const QJsonObject &alta)
{
    const QString s = saptA(alta);
    if (s == u"toate")
        return {true, u"para"_s};
    return {false, s == u"impara" ? u"para"_s : u"impara"_s};
}

// Checks the length alone; the digits are not looked at.
bool areCnpValid(const QJsonObject &disciplina)
{
    return json::text(disciplina, u"cnp_profesor").size() == 13;
}

// Builds the record for a drop by the payload's "tip". The place, hours and week come from the
// arguments; the rest depends on what was dragged.
QJsonObject inregistrareDrop(const QJsonObject &payload, int idPropunere, const QString &zi, int ora,
                             const OreLectie &ore, const QString &paritate, bool paralel)
{
    QJsonObject r{{u"id_propunere"_s, idPropunere}, {u"ziua"_s, zi},           {u"ordine_ora"_s, ora},
                  {u"ora_start"_s, ore.start},      {u"ora_stop"_s, ore.stop}, {u"saptamana"_s, paritate}};
    const QString tip = json::text(payload, u"tip");
    if (tip == u"slot") {
        // An existing lesson keeps its id, and its teacher, group and other details travel with
        // it. Missing ones are sent as null, except the three below, which have defaults.
        const QJsonObject l = payload.value(u"slot"_s).toObject();
        for (const QString &k : {u"id"_s, u"id_disciplina"_s, u"cnp_profesor"_s, u"denumire_disciplina"_s,
                                 u"nume_profesor"_s, u"grupa"_s, u"id_pc_disciplina"_s})
            r.insert(k, caPrimitOrar(l, k));
        r.insert(u"participare_obligatorie"_s, sauImplicitOrar(l, u"participare_obligatorie"_s, 1));
        r.insert(u"sursa"_s, sauImplicitOrar(l, u"sursa"_s, u"manual"_s));
        r.insert(u"fixat"_s, sauImplicitOrar(l, u"fixat"_s, 0));
    } else if (tip == u"paleta") {
        // A palette item names its subject under "disciplina", which becomes "denumire_disciplina"
        // in the record. It has no id, as it isn't a lesson yet.
        const QJsonObject x = payload.value(u"disciplina"_s).toObject();
        r.insert(u"id_disciplina"_s, caPrimitOrar(x, u"id_disciplina"_s));
        r.insert(u"cnp_profesor"_s, caPrimitOrar(x, u"cnp_profesor"_s));
        r.insert(u"denumire_disciplina"_s, caPrimitOrar(x, u"disciplina"_s));
        r.insert(u"nume_profesor"_s, caPrimitOrar(x, u"nume_profesor"_s));
        r.insert(u"sursa"_s, u"manual"_s);
        r.insert(u"id_pc_disciplina"_s, caPrimitOrar(x, u"id_pc_disciplina"_s));
    } else {
        // Every other "tip" is handled as an activity. Both kinds go in without a teacher, and
        // only "lipsa" carries a link to id_pc_disciplina.
        const bool lipsa = tip == u"lipsa";
        const QJsonObject y = payload.value(lipsa ? u"lipsa"_s : u"activitate"_s).toObject();
        r.insert(u"id_disciplina"_s, 0);
        r.insert(u"cnp_profesor"_s, u""_s);
        r.insert(u"denumire_disciplina"_s, caPrimitOrar(y, u"denumire"_s));
        r.insert(u"nume_profesor"_s, u"FĂRĂ CADRU"_s);
        r.insert(u"sursa"_s, lipsa ? u"manual"_s : u"activitate"_s);
        if (lipsa)
            r.insert(u"id_pc_disciplina"_s, caPrimitOrar(y, u"id_pc_disciplina"_s));
    }
    if (paralel)
        r.insert(u"permite_suprapunere"_s, 1);
    return r;
}

// Writes the whole lesson again, so a field the slot lacks goes out as null or its default. The
// two optional arguments replace only the week and the fixed flag.
QJsonObject inregistrareSalvare(const QJsonObject &slot, int idPropunere, std::optional<QString> saptamana,
                                std::optional<int> fixat)
{
    QJsonObject r{{u"id"_s, caPrimitOrar(slot, u"id"_s)}, {u"id_propunere"_s, idPropunere}};
    for (const QString &k : {u"ziua"_s, u"ordine_ora"_s, u"ora_start"_s, u"ora_stop"_s, u"id_disciplina"_s,
                             u"cnp_profesor"_s, u"denumire_disciplina"_s, u"nume_profesor"_s, u"grupa"_s,
                             u"id_pc_disciplina"_s})
        r.insert(k, caPrimitOrar(slot, k));
    r.insert(u"saptamana"_s, saptamana.value_or(saptA(slot)));
    r.insert(u"participare_obligatorie"_s, sauImplicitOrar(slot, u"participare_obligatorie"_s, 1));
    r.insert(u"sursa"_s, sauImplicitOrar(slot, u"sursa"_s, u"manual"_s));
    r.insert(u"fixat"_s, fixat ? QJsonValue(*fixat) : sauImplicitOrar(slot, u"fixat"_s, 0));
    return r;
}

QJsonObject inregistrareMutare(const QJsonObject &slot, int idPropunere, const QString &zi, int ora)
{
    QJsonObject r = inregistrareSalvare(slot, idPropunere);
    // The hours come from the untouched slot, whose old ordinal and start anchor the day; the
    // inserts below then replace the old place.
    const OreLectie ore = oreDinSlot(slot, ora);
    r.insert(u"ziua"_s, zi);
    r.insert(u"ordine_ora"_s, ora);
    r.insert(u"ora_start"_s, ore.start);
    r.insert(u"ora_stop"_s, ore.stop);
    return r;
}

// Walks the list once and returns the first discipline that matches by id_pc_disciplina or by
// folded name, so an earlier match by name comes before a later one by id.
std::optional<QJsonObject> disciplinaPotrivita(const QJsonObject &slot, const QList<QJsonObject> &discipline)
{
    const QJsonValue idPc = slot.value(u"id_pc_disciplina"_s);
    const QString numeFold = fold(json::text(slot, u"denumire_disciplina"));
    for (const QJsonObject &d : discipline) {
        const QJsonValue idPcD = d.value(u"id_pc_disciplina"_s);
        if (!json::isAbsent(idPc) && !json::isAbsent(idPcD) && toInt(idPc) == toInt(idPcD))
            return d;
        if (!numeFold.isEmpty() && numeFold == fold(json::text(d, u"disciplina")))
            return d;
    }
    return std::nullopt;
}

// Makes a new lesson, without an id, for another proposal: the week and hours follow the slot,
// while subject and teacher come from the given discipline.
QJsonObject inregistrareIntreClase(const QJsonObject &slot, const QJsonObject &disciplina, int idPropunere,
                                   const QString &zi, int ora)
{
    const OreLectie ore = oreDinSlot(slot, ora);
    return QJsonObject{{u"id_propunere"_s, idPropunere},
                       {u"ziua"_s, zi},
                       {u"ordine_ora"_s, ora},
                       {u"ora_start"_s, ore.start},
                       {u"ora_stop"_s, ore.stop},
                       {u"id_disciplina"_s, caPrimitOrar(disciplina, u"id_disciplina"_s)},
                       {u"cnp_profesor"_s, caPrimitOrar(disciplina, u"cnp_profesor"_s)},
                       {u"nume_profesor"_s, caPrimitOrar(disciplina, u"nume_profesor"_s)},
                       {u"denumire_disciplina"_s, caPrimitOrar(disciplina, u"disciplina"_s)},
                       {u"saptamana"_s, saptA(slot)},
                       {u"sursa"_s, u"manual"_s},
                       {u"id_pc_disciplina"_s, caPrimitOrar(disciplina, u"id_pc_disciplina"_s)}};
}

// An activity without a discipline stays at 0 whoever is assigned, and a candidate without a valid
// id leaves the slot's own discipline in place.
QJsonValue idDisciplinaAtribuire(const QJsonObject &slot, const QJsonObject &candidat)
{
    if (json::text(slot, u"sursa") == u"activitate" && toInt(slot.value(u"id_disciplina"_s)) == 0)
        return 0;
    if (toInt(candidat.value(u"id_disciplina"_s)) < 1)
        return caPrimitOrar(slot, u"id_disciplina"_s);
    return candidat.value(u"id_disciplina"_s);
}

QJsonObject inregistrareAtribuire(const QJsonObject &slot, const QJsonObject &candidat, int idPropunere)
{
    QJsonObject r = inregistrareSalvare(slot, idPropunere);
    r.insert(u"id_disciplina"_s, idDisciplinaAtribuire(slot, candidat));
    r.insert(u"cnp_profesor"_s, caPrimitOrar(candidat, u"cnp"_s));
    r.insert(u"nume_profesor"_s, caPrimitOrar(candidat, u"nume"_s));
    // Set for every assignment, whether or not the candidate is busy at that hour.
    r.insert(u"permite_suprapunere"_s, 1);
    return r;
}

bool flagCandidat(const QJsonObject &candidat, const QString &cheie)
{
    bool ok = false;
    return json::textForm(candidat.value(cheie)).trimmed().toInt(&ok) == 1 && ok;
}

// ---- colours

QString CuloriProfesori::_cheie(const QString &cnp) const
{
    // A cached hash holds only for the salt it was made with, which is why _asiguraSare empties
    // the cache when it changes the salt.
    auto it = m_cache.constFind(cnp);
    if (it != m_cache.constEnd())
        return *it;
    const QString h = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(m_sare + cnp.toUtf8()), QCryptographicHash::Sha256).toHex());
    m_cache.insert(cnp, h);
    return h;
}

void CuloriProfesori::_asiguraSare(QSettings &setari)
{
    const QByteArray stocata = QByteArray::fromHex(setari.value(QString::fromLatin1(kCheieSare)).toString().toLatin1());
    // A stored salt of at least 16 bytes wins over the one in memory, because the saved map was
    // hashed with it.
    if (stocata.size() >= 16) {
        if (stocata != m_sare)
            m_cache.clear();
        m_sare = stocata;
        return;
    }
    // A salt already in memory is kept and stored, since the entries of m_harta may depend on it;
    // a new one is drawn only when there is none.
    if (m_sare.isEmpty()) {
        m_sare = sareNouaCulori();
        m_cache.clear();
    }
    setari.setValue(QString::fromLatin1(kCheieSare), QString::fromLatin1(m_sare.toHex()));
}

bool CuloriProfesori::citeste(QSettings &setari)
{
    // Has to come first, because raw keys found below are hashed with this salt.
    _asiguraSare(setari);
    const QString text = setari.value(QString::fromLatin1(kCheie)).toString();
    if (text.isEmpty())
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return false;
    QHash<QString, int> harta;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        // An older map keyed by the CNP itself is hashed here and written hashed at the next save.
        harta.insert(eHashCuloare(it.key()) ? it.key() : _cheie(it.key()), toInt(it.value()));
    // The map is replaced only after the text has parsed, so a read that returns false leaves the
    // current colours alone.
    m_harta = std::move(harta);
    return true;
}

void CuloriProfesori::salveaza(QSettings &setari) const
{
    QJsonObject o;
    for (auto it = m_harta.begin(); it != m_harta.end(); ++it)
        o.insert(it.key(), it.value());
    // The salt is saved together with the map, whose hashed keys can't be found again without it.
    setari.setValue(QString::fromLatin1(kCheieSare), QString::fromLatin1(m_sare.toHex()));
    setari.setValue(QString::fromLatin1(kCheie), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

std::optional<int> CuloriProfesori::index(const QString &cnp) const
{
    if (cnp.isEmpty())
        return std::nullopt;
    const auto it = m_harta.constFind(_cheie(cnp));
    return it == m_harta.constEnd() ? std::nullopt : std::optional<int>(*it);
}

void CuloriProfesori::seteaza(const QString &cnp, int index)
{
    // The salt has to exist before hashing, as an entry is found again only under the same salt.
    if (m_sare.isEmpty())
        m_sare = sareNouaCulori();
    m_harta.insert(_cheie(cnp), index);
}

// Changes the map in memory only; the stored copy follows at the next salveaza.
void CuloriProfesori::sterge(const QString &cnp)
{
    m_harta.remove(_cheie(cnp));
}

// A chosen colour wins; otherwise the colour is derived from the CNP, so a teacher looks the same
// each time without anything being saved.
quint32 CuloriProfesori::culoare(const QString &cnp) const
{
    const std::optional<int> i = index(cnp);
    return i ? culoareDinIndex(*i) : culoareProfesor(cnp);
}

} // namespace orar
