/*
 * Holds the rules of the staffing screens without widgets: lenient reading of JSON values, CNP
 * checking, searching and sorting, the cascade of dependent choices, display formats and the chair
 * dialog's state. intSauNul, zecimal and textNormalizat are the base the rest builds on, so a
 * change in them reaches ids, norms and searches alike. A chair goes from its JSON row through
 * stareDialogCatedra into an editable state, and inregistrare turns that back into a record.
 * Inputs are not modified and the results are copies.
 */
#include "core/incadrare/incadrare_logic.h"

#include "foundation/json_util.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace incadrare {

namespace {

// The two strings are read in parallel: the character at a position in the first becomes the one
// at the same position in the second. They must keep equal lengths, or at() would go out of range.
// The comma and the cedilla forms of s and t are both listed, so either spelling matches.
const QString kInainteIncadrare = u"ăâîșşțţáàéèíóúüöĂÂÎȘŞȚŢ"_s;
const QString kDupaIncadrare = u"aaissttaaeeiouuoaaisstt"_s;

QString textLiber(const QJsonValue &value)
{
    return json::textForm(value);
}

// Just a JSON true counts; a number 1 or a text "true" is false here.
bool esteAdevarat(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

std::optional<int> trunchiat(double v)
{
    // Converting a double outside the int range is undefined in C++, so infinities, NaN and larger
    // values are refused before the cast. What remains is cut toward zero: 3.9 gives 3 and -3.9
    // gives -3.
    if (!std::isfinite(v) || std::abs(v) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(std::trunc(v));
}

// The number of a date-like CNP field, read from two digits.
int douaCifre(const QString &cnp, int poz)
{
    return cnp.mid(poz, 2).toInt();
}

} // namespace

// Reads an id or count whether it came as a number or as text. " 12 " gives 12, "18.7" gives 18,
// and an empty text or "abc" gives nothing.
std::optional<int> intSauNul(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return std::nullopt;
    if (value.isDouble())
        return trunchiat(value.toDouble());
    const QString text = textLiber(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int whole = text.toInt(&ok);
    if (ok)
        return whole;
    // A text that is no plain int gets a second try as a decimal. "99999999999" parses here but is
    // then refused by trunchiat as too large.
    const double decimal = text.toDouble(&ok);
    if (ok)
        return trunchiat(decimal);
    return std::nullopt;
}

// An empty result means accepted; otherwise the text is the message to show. The checks run from
// shape to control digit, so the first failure is the one reported.
std::optional<QString> validareCnp(const QString &text)
{
    const QString cnp = text.trimmed();
    // These are the CNPs of the vacant and reserved posts that postFictiv looks for, so they skip
    // the checks meant for people.
    if (cnp == u"1" || cnp == u"2")
        return std::nullopt;
    if (cnp.isEmpty())
        return u"CNP-ul este obligatoriu."_s;
    static const QRegularExpression treisprezece(u"^[0-9]{13}$"_s);
    // From here on the text is exactly 13 ASCII digits, which the fixed positions and digitValue
    // below rely on.
    if (!treisprezece.match(cnp).hasMatch())
        return u"CNP-ul trebuie să aibă exact 13 cifre."_s;
    // Positions count from 0: the month is at 3 and 4, the day at 5 and 6, the county at 7 and 8.
    const int luna = douaCifre(cnp, 3);
    const int zi = douaCifre(cnp, 5);
    const int judet = douaCifre(cnp, 7);
    if (zi == 0 || zi > 31)
        return u"CNP greşit: ziua ("_s + QString::number(zi) + u")."_s;
    if (luna == 0 || luna > 12)
        return u"CNP greşit: luna ("_s + QString::number(luna) + u")."_s;
    if (judet == 0 || judet > 82)
        return u"CNP greşit: judeţul ("_s + QString::number(judet) + u")."_s;
    static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += cnp.at(i).digitValue() * ponderi[i];
    // The weighted sum of the first twelve digits gives the thirteenth. A sum of 82 leaves 5 and
    // asks for 5; a sum of 120 leaves 10, which is no single digit, and asks for 1.
    const int rest = suma % 11;
    const int asteptat = rest == 10 ? 1 : rest;
    if (cnp.at(12).digitValue() != asteptat)
        return u"CNP greşit: cifra de control nu se potriveşte."_s;
    return std::nullopt;
}

// Lower-cases first and then replaces the listed letters, so "Ștefan" and "stefan" compare equal.
// Both sides of a comparison must pass through here.
QString textNormalizat(const QString &text)
{
    QString out = text.toLower();
    for (QChar &c : out) {
        const qsizetype poz = kInainteIncadrare.indexOf(c);
        if (poz >= 0)
            c = kDupaIncadrare.at(poz);
    }
    return out;
}

QString textNormalizat(const QJsonValue &value)
{
    return textNormalizat(textLiber(value));
}

namespace {

// The search's words, split at any blank: a blank search has none. Not split by a regular
// expression, whose first use compiles it in the frame the list is drawn in.
QStringList cuvinteCautareIncadrare(const QString &query)
{
    return textNormalizat(query).simplified().split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// The words may stand anywhere and in any order, also inside longer words: "5a mate" finds
// "Matematică 5A". A blank search has no words and matches everything.
bool potrivesteCuvinte(const QString &text, const QString &query)
{
    const QString t = textNormalizat(text);
    const QStringList cuvinte = cuvinteCautareIncadrare(query);
    return std::all_of(cuvinte.begin(), cuvinte.end(), [&t](const QString &c) { return t.contains(c); });
}

QList<QJsonObject> ordonatAlfabetic(const QList<QJsonObject> &rows)
{
    // Each row travels with its normalised text, so the key is made once and not in every
    // comparison. The order is by character code after folding, not by locale, and rows with equal
    // texts keep their incoming order.
    QList<std::pair<QString, QJsonObject>> chei;
    chei.reserve(rows.size());
    for (const QJsonObject &row : rows)
        chei.append({textNormalizat(row.value(u"text"_s)), row});
    std::stable_sort(chei.begin(), chei.end(), [](const auto &a, const auto &b) {
        return QStringView(a.first).compare(QStringView(b.first), Qt::CaseSensitive) < 0;
    });
    QList<QJsonObject> out;
    out.reserve(chei.size());
    for (auto &pereche : chei)
        out.append(std::move(pereche.second));
    return out;
}

// ---- cascade

std::optional<QJsonObject> randPe(const RanduriNiveluri &niveluri, int nivel, std::optional<int> id)
{
    if (nivel < 0 || nivel >= niveluri.size())
        return std::nullopt;
    // Two empty optionals are equal, so an empty id would match a row whose id cannot be read.
    // deduLant passes a present id.
    for (const QJsonObject &row : niveluri.at(nivel))
        if (intSauNul(row.value(u"id"_s)) == id)
            return row;
    return std::nullopt;
}

// Rebuilds the choices above a stored value by climbing from the deepest level to level 0. With
// three levels, value 30 whose parent is 7, whose parent is 2, gives the selection 2, 7, 30.
LantCascada deduLant(const RanduriNiveluri &niveluri, std::optional<int> valoare)
{
    const int n = int(niveluri.size());
    LantCascada lant;
    lant.sel = QList<std::optional<int>>(n, std::nullopt);
    if (!valoare || n == 0)
        return lant;
    std::optional<int> a = valoare;
    for (int i = n - 1; i >= 0; --i) {
        lant.sel[i] = a;
        // The top level has no parent, so the climb ends before a lookup; the id there comes from
        // the row below it.
        if (i == 0)
            break;
        const std::optional<QJsonObject> rand = randPe(niveluri, i, a);
        const std::optional<int> parinte = rand ? intSauNul(rand->value(u"parinte"_s)) : std::nullopt;
        // A row that is not found and a row without a parent end the same way: the levels reached
        // stay selected, those above stay empty, and the chain is marked as orphan.
        if (!parinte) {
            lant.orfan = true;
            return lant;
        }
        a = parinte;
    }
    return lant;
}

QList<QJsonObject> optiuniNivel(const RanduriNiveluri &niveluri, const QList<std::optional<int>> &sel, int nivel)
{
    if (nivel < 0 || nivel >= niveluri.size())
        return {};
    if (nivel == 0)
        return niveluri.at(0);
    // The selection may be shorter than the list of levels, so a missing entry is treated like one
    // not chosen. Without a choice above, a lower level offers nothing.
    const std::optional<int> sus = nivel - 1 < sel.size() ? sel.at(nivel - 1) : std::nullopt;
    if (!sus)
        return {};
    QList<QJsonObject> out;
    for (const QJsonObject &row : niveluri.at(nivel))
        if (intSauNul(row.value(u"parinte"_s)) == sus)
            out.append(row);
    return out;
}

// ---- lookups

QList<QJsonObject> lk(const QJsonObject &lookups, const QString &cheie)
{
    QList<QJsonObject> out;
    // A missing key gives an empty list, and an entry that is no object becomes an empty one, so
    // the list keeps its length.
    for (const QJsonValue &row : lookups.value(cheie).toArray())
        out.append(row.toObject());
    return out;
}

// Returns the id of the row whose hours are 20, not the number 20. The hours are compared as
// numbers, so "20.00" is found as well.
std::optional<int> implicit20(const QJsonObject &lookups)
{
    for (const QJsonObject &row : lk(lookups, u"ore_norma_completa"_s)) {
        bool ok = false;
        const double ore = textLiber(row.value(u"ore"_s)).trimmed().toDouble(&ok);
        if (ok && ore == 20.0)
            return intSauNul(row.value(u"id"_s));
    }
    return std::nullopt;
}

QString notaCompletare(const QJsonObject &lookups, const QString &cheie)
{
    // A note that came with the lookups wins over the built-in text; a blank one counts as
    // missing. Keys other than the two below have no built-in text and give an empty one.
    const QJsonValue note = lookups.value(u"note_completare"_s);
    if (note.isObject()) {
        const QString t = textLiber(note.toObject().value(cheie)).trimmed();
        if (!t.isEmpty())
            return t;
    }
    if (cheie == u"catedra")
        return u"Director / director adjunct — bifați „Funcție de conducere”:\n"
               u"• are ore la această unitate: treceți orele la clase (ex. 8) și alegeți la „Ore normă întreagă” "
               u"același număr (8) ⇒ norma = 1;\n"
               u"• nu are nicio oră la această unitate: nu treceți nicio clasă și alegeți „Ore normă întreagă” = 0 "
               u"⇒ norma = 1.\n"
               u"Post rezervat (ex. concediu pentru creșterea copilului): nu treceți titularul cu normă 0 — treceți "
               u"persoana care vine în locul lui, iar la „Observații post” alegeți statutul REZERVAT."_s;
    if (cheie == u"obs_post")
        return u"Post rezervat (ex. concediu pentru creșterea copilului): titularul care nu vine la școală NU se "
               u"trece în încadrare cu normă 0. Pe acest post se trece persoana care vine în locul lui, iar aici "
               u"alegeți statutul REZERVAT și scrieți la „Detalii” pentru cine este rezervat postul, din ce motiv și "
               u"pe ce perioadă."_s;
    return {};
}

// ---- display rules

double zecimal(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double v = textLiber(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString fmt(const QJsonValue &value)
{
    const double v = zecimal(value);
    // Whole numbers are written without decimals and others with two: 18.0 gives "18" and 0.5
    // gives "0.50".
    if (v == std::trunc(v))
        return QString::number(v, 'f', 0);
    return QString::number(v, 'f', 2);
}

quint32 culoareNorma(const QJsonValue &norma)
{
    const double v = zecimal(norma);
    if (v == 0.0)
        return 0x61000000;
    if (v > 1.0001)
        return 0xFFE65100;
    if (v >= 0.9999)
        return 0xFF2E7D32;
    return 0xFF42A5F5;
}

QString dataRo(const QJsonValue &value)
{
    const QString t = textLiber(value).trimmed();
    // "0000-00-00" stands for no date and gives an empty text, as does a value that is no ISO
    // date.
    if (t.isEmpty() || t.startsWith(u"0000"))
        return {};
    // The first ten characters are the date, so a time after it is dropped: "2025-09-01 08:00:00"
    // gives "01.09.2025".
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString();
}

QString valoareInfo(const QJsonValue &value)
{
    const QString t = textLiber(value).trimmed();
    // The literal text "null" is shown as a dash too, like an empty one.
    return t.isEmpty() || t == u"null" ? u"—"_s : t;
}

QStringList lipsuri(const QJsonObject &catedra)
{
    QStringList out;
    for (const QJsonValue &v : catedra.value(u"lipsuri"_s).toArray())
        out.append(textLiber(v));
    return out;
}

QString etichetaLipsa(const QString &cheie)
{
    static const QHash<QString, QString> etichete{
        {u"mod"_s, u"modul de încadrare"_s},       {u"functie"_s, u"funcţia didactică"_s},
        {u"nivel"_s, u"nivelul de învăţământ"_s},  {u"decizia"_s, u"numărul deciziei"_s},
        {u"data"_s, u"data deciziei"_s},           {u"emitent"_s, u"emitentul deciziei"_s},
        {u"studii"_s, u"studiile (specializările)"_s}, {u"statut"_s, u"statutul postului"_s},
        {u"viabilitate"_s, u"viabilitatea"_s}};
    // An unknown key is returned as it is, so a new kind of gap still shows up in the list.
    return etichete.value(cheie, cheie);
}

QString textLipsuri(const QStringList &chei)
{
    QStringList etichete;
    for (const QString &c : chei)
        etichete.append(etichetaLipsa(c));
    return etichete.join(u", "_s);
}

// No record at all is incomplete. In a record, an id of 0 or below means not chosen, the same as a
// missing one.
bool obsIncomplet(const std::optional<QJsonObject> &obs)
{
    if (!obs)
        return true;
    const std::optional<int> statut = intSauNul(obs->value(u"id_statut"_s));
    const std::optional<int> viab = intSauNul(obs->value(u"viabilitate"_s));
    return !statut || *statut <= 0 || !viab || *viab <= 0;
}

bool editabil(bool vedereInspectorat, const QJsonObject &stare)
{
    // The state must say true outright: without the key the screen stays read-only.
    return !vedereInspectorat && esteAdevarat(stare.value(u"editabil"_s));
}

bool estePost(const QJsonObject &record)
{
    return esteAdevarat(record.value(u"post_vacant"_s)) || esteAdevarat(record.value(u"post_rezervat"_s));
}

// The post flags come before the names, so a flagged row shows its label even if it also carries a
// name. After them comes the short name, then the full one where the caller allows it, and last
// the caller's own text.
QString numeAfisat(const QJsonObject &record, bool cuNumeleIntreg, const QString &gol)
{
    if (esteAdevarat(record.value(u"post_vacant"_s)))
        return u"POST VACANT"_s;
    if (esteAdevarat(record.value(u"post_rezervat"_s)))
        return u"POST REZERVAT"_s;
    const QJsonValue scurt = record.value(u"doar_nume_si_prenume"_s);
    if (!json::isAbsent(scurt))
        return textLiber(scurt);
    if (cuNumeleIntreg && !json::isAbsent(record.value(u"numele_prenumele"_s)))
        return textLiber(record.value(u"numele_prenumele"_s));
    return gol;
}

// ---- chair list

QList<QJsonObject> catedreFiltrate(const QList<QJsonObject> &catedre, const FiltruCatedre &filtru)
{
    // Vacant and reserved posts get their labels as names here, so a search for "vacant" finds
    // them. Rows without a name give an empty key and sort first in ascending order.
    const auto numeText = [](const QJsonObject &r) { return textNormalizat(numeAfisat(r, false, {})); };
    const auto catedraText = [](const QJsonObject &r) { return textNormalizat(r.value(u"catedra_completa"_s)); };

    const QStringList cuvinte = cuvinteCautareIncadrare(filtru.cautare);
    // Each kept row's sort keys are made once, not again in every comparison of the sort.
    struct Rand
    {
        // Points into the caller's list, which is not changed while this function runs; the rows
        // are copied once, into the result.
        const QJsonObject *rand;
        QString nume;
        // Filled when the order is by chair; otherwise left empty.
        QString catedra;
        // Filled when the order is by norm; otherwise 0.
        double norma = 0;
    };
    std::vector<Rand> pastrate;
    pastrate.reserve(static_cast<std::size_t>(catedre.size()));
    for (const QJsonObject &r : catedre) {
        // The name is needed whatever the options, because it breaks ties in every order.
        QString nume = numeText(r);
        QString catedra;
        if (!cuvinte.isEmpty()) {
            QString unde;
            switch (filtru.unde) {
            case UndeCaut::cadru: unde = nume; break;
            case UndeCaut::catedra: unde = catedra = catedraText(r); break;
            // The chair text is kept aside for the sort. The blank between the two texts stops a
            // word from matching across their border.
            case UndeCaut::ambele: unde = nume + u' ' + (catedra = catedraText(r)); break;
            }
            if (!std::all_of(cuvinte.begin(), cuvinte.end(), [&unde](const QString &c) { return unde.contains(c); }))
                continue;
        }
        if (filtru.doarLipsuri && lipsuri(r).isEmpty())
            continue;
        // The name is moved out here, so the search above must come first.
        Rand rand{&r, std::move(nume), {}, 0};
        if (filtru.ordine == Ordine::catedra)
            rand.catedra = catedra.isNull() ? catedraText(r) : std::move(catedra);
        else if (filtru.ordine == Ordine::norma)
            rand.norma = zecimal(r.value(u"norma"_s));
        pastrate.push_back(std::move(rand));
    }

    const auto cmp = [&](const Rand &a, const Rand &b) -> int {
        int c = 0;
        switch (filtru.ordine) {
        case Ordine::cadru: c = a.nume.compare(b.nume); break;
        case Ordine::catedra: c = a.catedra.compare(b.catedra); break;
        case Ordine::norma: c = a.norma < b.norma ? -1 : (a.norma > b.norma ? 1 : 0); break;
        }
        // Equal chairs or norms are put in order by name.
        if (c == 0)
            c = a.nume.compare(b.nume);
        return c;
    };
    std::stable_sort(pastrate.begin(), pastrate.end(), [&](const Rand &a, const Rand &b) { return cmp(a, b) < 0; });
    QList<QJsonObject> out;
    out.reserve(static_cast<qsizetype>(pastrate.size()));
    for (const Rand &r : pastrate)
        out.append(*r.rand);
    // Reverses the finished list, so the names within equal chairs or norms run backwards too.
    if (filtru.descrescator)
        std::reverse(out.begin(), out.end());

    // Pinning comes after the reversal, which would otherwise send the row to the end. It looks
    // among the kept rows, so a row the filters removed is not brought back.
    if (filtru.fixat) {
        const auto it = std::find_if(out.begin(), out.end(), [&](const QJsonObject &r) {
            return intSauNul(r.value(u"id_cadre_did"_s)) == filtru.fixat;
        });
        if (it != out.end() && it != out.begin()) {
            // The row is copied before the erase, which removes it and makes the iterator invalid.
            const QJsonObject primul = *it;
            out.erase(it);
            out.prepend(primul);
        }
    }
    return out;
}

// ---- chair dialog

std::optional<int> StareDialogCatedra::idCadre() const
{
    // No person chosen and a person without a readable id give the same empty result.
    return cadruAles ? intSauNul(cadruAles->value(u"id_cadre"_s)) : std::nullopt;
}

bool StareDialogCatedra::lipsesteObligatoriu() const
{
    // The full norm is not among these, because inregistrare has a default for it.
    return !idFuncDidactica || !idNivelInvPost || !idModIncadrare;
}

// Gives finished labels to show, unlike lipsuri, which gives keys that still need etichetaLipsa.
// When fictiv() holds, no decision is asked for.
QStringList StareDialogCatedra::lipsuriDecizie() const
{
    if (fictiv())
        return {};
    QStringList out;
    if (decizia.trimmed().isEmpty())
        out.append(u"numărul deciziei"_s);
    if (!dataEm)
        out.append(u"data deciziei"_s);
    if (emite.trimmed().isEmpty())
        out.append(u"emitentul deciziei"_s);
    return out;
}

// Builds the record to send. Choices not made go as 0, a missing person as null and a missing date
// as an empty text, so the keys are present either way; "id_cadre_did" is added when editing.
QJsonObject StareDialogCatedra::inregistrare() const
{
    const auto id = [](const std::optional<int> &v) { return v ? QJsonValue(*v) : QJsonValue(0); };
    QJsonObject r;
    if (editare)
        r.insert(u"id_cadre_did"_s, idCadreDid);
    r.insert(u"id_cadre"_s, idCadre() ? QJsonValue(*idCadre()) : QJsonValue(QJsonValue::Null));
    r.insert(u"id_FUNC_DIDACTICA"_s, id(idFuncDidactica));
    r.insert(u"id_MOD_INCADRARE"_s, id(idModIncadrare));
    r.insert(u"id_nivel_inv_post"_s, id(idNivelInvPost));
    // No full norm chosen leaves the server's default row, 1.
    r.insert(u"ore_norma_completa"_s, oreNormaCompleta ? QJsonValue(*oreNormaCompleta) : QJsonValue(1));
    r.insert(u"functie_de_conducere"_s, functieConducere ? 1 : 0);
    r.insert(u"DECIZIA"_s, decizia);
    r.insert(u"EMITE_DECIZIA"_s, emite);
    r.insert(u"CLASA_DIRIGINTE"_s, dirig);
    r.insert(u"MENTIUNI_SPECIALE"_s, mentiuni);
    r.insert(u"DATA_EM"_s, dataEm ? dataEm->toString(u"yyyy-MM-dd"_s) : QString());
    return r;
}

// Without a chair the dialog starts empty but for the full norm, preset to the 20-hour row. With
// one, its values are read leniently, and a missing full norm gets the same preset.
StareDialogCatedra stareDialogCatedra(const std::optional<QJsonObject> &catedra, const QJsonObject &lookups)
{
    StareDialogCatedra s;
    if (!catedra) {
        s.oreNormaCompleta = implicit20(lookups);
        return s;
    }
    const QJsonObject &c = *catedra;
    s.editare = true;
    // Kept as raw JSON, so the id goes back to the server in the form in which it came.
    s.idCadreDid = c.contains(u"id_cadre_did"_s) ? c.value(u"id_cadre_did"_s) : QJsonValue(QJsonValue::Null);
    if (!json::isAbsent(c.value(u"id_cadre"_s))) {
        QJsonObject ales;
        // Copies just the keys that describe the person. An undefined value is turned into null,
        // because inserting undefined into a QJsonObject would remove the key.
        for (const QString &k : {u"id_cadre"_s, u"CNP"_s, u"numele_prenumele"_s, u"doar_nume_si_prenume"_s,
                                 u"post_vacant"_s, u"post_rezervat"_s})
            ales.insert(k, c.value(k).isUndefined() ? QJsonValue(QJsonValue::Null) : c.value(k));
        s.cadruAles = ales;
    }
    s.idFuncDidactica = intSauNul(c.value(u"id_FUNC_DIDACTICA"_s));
    s.idModIncadrare = intSauNul(c.value(u"id_MOD_INCADRARE"_s));
    s.idNivelInvPost = intSauNul(c.value(u"id_nivel_inv_post"_s));
    s.oreNormaCompleta = intSauNul(c.value(u"ore_norma_completa"_s));
    if (!s.oreNormaCompleta)
        s.oreNormaCompleta = implicit20(lookups);
    // Just the value 1 sets the flag; an absent value leaves it off.
    s.functieConducere = intSauNul(c.value(u"functie_de_conducere"_s)) == 1;
    s.decizia = textLiber(c.value(u"DECIZIA"_s));
    s.emite = textLiber(c.value(u"EMITE_DECIZIA"_s));
    s.dirig = textLiber(c.value(u"CLASA_DIRIGINTE"_s));
    s.mentiuni = textLiber(c.value(u"MENTIUNI_SPECIALE"_s));
    const QJsonValue data = c.value(u"DATA_EM"_s);
    if (data.isString()) {
        const QString t = data.toString().trimmed();
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        // The same rule as in dataRo: an empty, zero or invalid date leaves the field without a
        // date.
        if (!t.isEmpty() && !t.startsWith(u"0000") && d.isValid())
            s.dataEm = d;
    }
    return s;
}

// ---- persons

std::optional<QJsonObject> postFictiv(const QList<QJsonObject> &randuri, bool vacant)
{
    // The county's fictive posts are known by their CNP alone.
    const QString cnp = vacant ? u"1"_s : u"2"_s;
    // The first row with that CNP is taken; a list without one gives nothing.
    for (const QJsonObject &r : randuri)
        if (textLiber(r.value(u"CNP"_s)) == cnp)
            return r;
    return std::nullopt;
}

// Digits alone are taken as the start of a CNP and fill the second field unchanged. Other text,
// "12a" included, goes into the first field in capitals.
StartCadruNou startCadruNou(const QString &textCautat)
{
    static const QRegularExpression cifre(u"^[0-9]+$"_s);
    if (cifre.match(textCautat).hasMatch())
        return {QString(), textCautat};
    return {textCautat.toUpper(), QString()};
}

// The fields typed as free text. The key spellings are mixed-case and must stay exact, because
// JSON keys are case-sensitive.
const QStringList &cheiTextDatePersonale()
{
    static const QStringList chei{
        u"NUMELE"_s, u"I_TATA"_s, u"PRENUMELE"_s, u"CNP"_s, u"LOCUL_NASTERII"_s, u"VEC_TOTALA"_s,
        u"VEC_INV_CALIFICAT"_s, u"ANUL_TITULARIZARII"_s, u"SPEC_GRADULUI"_s, u"ANUL_OB_GR_DIDACTIC"_s,
        u"NR_CREDITE_PERF_PE_ULT_5_ANI"_s, u"ULTIMUL_CURS_PERFEC_CU_CREDITE"_s, u"ANUL_ABS_ULTIM_CURS_PERFEC"_s,
        u"NR_COPII"_s, u"NR_COPII_INTRETINERE"_s, u"ADRESA_CORESPONDENTA"_s, u"TEL_FIX"_s, u"TEL_MOBIL"_s,
        u"EMAIL"_s, u"OBSERVATII"_s, u"loc_dom"_s, u"sector_dom"_s, u"str_dom"_s, u"nr_str_dom"_s, u"bloc_dom"_s,
        u"sc_bloc_dom"_s, u"etaj_bloc_dom"_s, u"ap_dom"_s};
    return chei;
}

// The fields filled by choosing from a list; none of them is also in cheiTextDatePersonale.
const QStringList &cheiAlegereDatePersonale()
{
    static const QStringList chei{u"JUD_NASTERII"_s, u"NIVELUL_STUDIILOR"_s, u"FORMA_INV_ABSOLVITA"_s,
                                  u"TIPUL_INVATAMANT"_s, u"ULTIMUL_GR_DID_OBTINUT"_s, u"STAREA_CIVILA"_s,
                                  u"NATIONALITATEA"_s, u"jud_dom"_s};
    return chei;
}

} // namespace incadrare
