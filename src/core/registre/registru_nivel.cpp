/*
 * Turns class names and archive records into the data of a matriculation register, for classes 0
 * to 8 or 9 to 13. NivelRegistru carries what differs between the two: year keys, class reader,
 * row builder and API member pointers, so the shared functions take it as a parameter and need no
 * branch of their own. Archive marks flow through randuriDinBrute into rows and through sitJson
 * into stored text, which citesteSituatie reads back. The list functions work on JSON entries and
 * read their fields through textIntrare. The rest compares edited fields, checks typed figures and
 * builds the ledger and the file names.
 */
#include "core/registre/registru_nivel.h"

#include "core/valori_tastate.h"

#include "core/foi_matricole/fm_brute_processor.h"
#include "foundation/json_util.h"
#include "core/registre/registru_matricol_helpers.h"
#include "platform/docs/xlsx_writer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Only ASCII letters, digits and the underscore belong to a word. Spaces, hyphens, dots and also
// accented letters end one, so "VII-A" holds the word "VII".
bool separatorRegistru(QChar c)
{
    const char16_t u = c.unicode();
    return !((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_');
}

// Tests both neighbours of an occurrence, the text's ends counting as separators. "XI" is not
// found in "XII A" because an "I" follows it.
bool cuvantIntreg(const QString &text, const QString &cuvant)
{
    // The search goes on one character after a failed occurrence, since a later one may still
    // stand alone: in "XII XI" the first "XI" fails and the second passes.
    for (qsizetype at = text.indexOf(cuvant); at >= 0; at = text.indexOf(cuvant, at + 1)) {
        const qsizetype dupa = at + cuvant.size();
        if ((at == 0 || separatorRegistru(text.at(at - 1))) && (dupa >= text.size() || separatorRegistru(text.at(dupa))))
            return true;
    }
    return false;
}

// The runs of ASCII digits of a text, in order.
QStringList numereIzolate(const QString &text)
{
    QStringList numere;
    QString curent;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            curent += c;
        } else if (!curent.isEmpty()) {
            numere.append(curent);
            curent.clear();
        }
    }
    // A run that reaches the end of the text has no closing character, so it is added here.
    if (!curent.isEmpty())
        numere.append(curent);
    return numere;
}

// The processed record keeps classes 1 to 4 under another name than the later ones: "3" reads
// "3_media", while "6" reads "6_media_numeric".
QString coloanaGimnazial(const QString &cheie)
{
    return cheie.toInt() <= 4 ? cheie + u"_media"_s : cheie + u"_media_numeric"_s;
}

QString coloanaLiceal(const QString &cheie)
{
    return cheie + u"_media_numeric"_s;
}

// Builds one row per discipline, then adds the conduct and general average rows if they are
// missing, so that completeazaPurtareSiMediaGenerala has cells to fill. The column function maps a
// class key to its field name in the record.
QList<RandSituatieAnuala> construiesteRanduri(const QJsonObject &procesat, const QStringList &chei,
                                        QString (*coloana)(const QString &))
{
    const QJsonValue lista = procesat.value(u"discipline"_s);
    QList<RandSituatieAnuala> randuri;
    for (const QJsonValue &v : lista.toArray()) {
        const QJsonObject element = v.toObject();
        const QJsonValue medii = element.value(u"medii"_s);
        // The marks may sit in a nested "medii" object or directly on the discipline; both shapes
        // are read with the same column names.
        const QJsonObject sursa = medii.isObject() ? medii.toObject() : element;
        RandSituatieAnuala rand;
        rand.insert(u"disc"_s, json::textForm(element.value(u"disciplina"_s)));
        for (const QString &cheie : chei)
            rand.insert(cheie, json::textForm(sursa.value(coloana(cheie))));
        rand.insert(u"dif"_s, QString());
        randuri.append(rand);
    }
    // Without disciplines the result stays empty. Adding the two closing rows first would make an
    // empty archive look like one with marks, and callers test for emptiness.
    if (randuri.isEmpty())
        return randuri;
    // Names are compared in upper case and trimmed, so " Purtarea " counts as present and gets no
    // second row.
    QSet<QString> nume;
    for (const RandSituatieAnuala &r : std::as_const(randuri))
        nume.insert(r.value(u"disc"_s).toUpper().trimmed());
    const auto randGol = [&chei](const QString &disc) {
        RandSituatieAnuala r;
        r.insert(u"disc"_s, disc);
        for (const QString &cheie : chei)
            r.insert(cheie, QString());
        r.insert(u"dif"_s, QString());
        return r;
    };
    if (!nume.contains(u"PURTAREA"_s))
        randuri.append(randGol(u"PURTAREA"_s));
    // A partial match is enough here, without the last letter, so the spellings with "Ă" and with
    // "A" both count as present.
    if (std::none_of(nume.cbegin(), nume.cend(), [](const QString &n) { return n.contains(u"MEDIA GENERAL"_s); }))
        randuri.append(randGol(u"MEDIA GENERALĂ"_s));
    return randuri;
}

// Both ends are included and the order is numeric: 9 to 13 gives "9", "10" up to "13", where a
// text sort would put "9" last.
QStringList cheiDe(int primul, int ultimul)
{
    QStringList chei;
    for (int i = primul; i <= ultimul; ++i)
        chei.append(QString::number(i));
    return chei;
}

// One JSON string, escaped as Qt writes it.
QString textJsonRegistru(const QString &text)
{
    // The text is wrapped in a one-element array so that Qt does the escaping; dropping the first
    // and last byte removes the brackets and leaves the quoted string.
    const QByteArray doc = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

// Precise to the minute, so two files named within the same minute with the same other parts get
// the same name.
QString zeroPad(const QDateTime &moment)
{
    return moment.toString(u"yyyyMMdd_HHmm"_s);
}

} // namespace

// The checks run from exclusions to matches and the first hit decides, so their order matters.
// Kindergarten and high school names are refused first, then come the preparatory class, Roman
// numerals and last digits. "a VII-a B" gives 7 and "Clasa 5 A" gives 5.
int nivelClasaGimnazial(const QString &clasa)
{
    const QString n = clasa.toUpper();
    for (const QString &s : {u"GRUP"_s, u"GRĂDIN"_s, u"GRADIN"_s, u"ANTEPRE"_s})
        if (n.contains(s))
            return -1;
    // Whole words are required, otherwise a name that merely contains the letter X would be
    // refused.
    for (const QString &s : {u"XIII"_s, u"XII"_s, u"XI"_s, u"IX"_s, u"X"_s})
        if (cuvantIntreg(n, s))
            return -1;
    if (n.contains(u"PREG"_s))
        return 0;
    if (cuvantIntreg(n, u"CP"_s) || cuvantIntreg(n, u"P"_s))
        return 0;
    const std::pair<const char16_t *, int> romane[] = {{u"VIII", 8}, {u"VII", 7}, {u"VI", 6}, {u"IV", 4},
                                                       {u"III", 3},  {u"II", 2},  {u"V", 5},  {u"I", 1}};
    for (const auto &[cifra, an] : romane)
        if (cuvantIntreg(n, QString::fromUtf16(cifra)))
            return an;
    // Digits are read only when no Roman numeral matched. Runs are compared whole, so "10" is
    // refused here and never taken for a 1 followed by a 0.
    const QStringList numere = numereIzolate(n);
    for (const QString &s : numere)
        if (s == u"9" || s == u"10" || s == u"11" || s == u"12" || s == u"13")
            return -1;
    if (numere.contains(u"0"_s))
        return 0;
    // One-digit runs alone count as a class, so a year or another long number in the name is
    // passed over.
    for (const QString &s : numere)
        if (s.size() == 1 && s.at(0) >= u'1' && s.at(0) <= u'8')
            return s.toInt();
    return -1;
}

// Reads Roman numerals only, so "10 A" gives -1 while "a X-a A" gives 10. Whole-word matching
// keeps "X" from being found inside "XII".
int nivelClasaLiceal(const QString &clasa)
{
    const QString n = clasa.toUpper();
    const std::pair<const char16_t *, int> romane[] = {{u"XIII", 13}, {u"XII", 12}, {u"XI", 11}, {u"IX", 9}, {u"X", 10}};
    for (const auto &[cifra, an] : romane)
        if (cuvantIntreg(n, QString::fromUtf16(cifra)))
            return an;
    return -1;
}

QString etichetaAnStudiu(int an)
{
    // The position in the list is the study year, 0 being the preparatory class, so entries can't
    // be reordered or left out.
    static const QStringList etichete{u"Pregătitoare"_s, u"Clasa I"_s, u"a II-a"_s,   u"a III-a"_s, u"a IV-a"_s,
                                      u"a V-a"_s,        u"a VI-a"_s,  u"a VII-a"_s,  u"a VIII-a"_s, u"a IX-a"_s,
                                      u"a X-a"_s,        u"a XI-a"_s,  u"a XII-a"_s,  u"a XIII-a"_s};
    return an >= 0 && an < etichete.size() ? etichete.at(an) : QString::number(an);
}

QList<RandSituatieAnuala> construiesteRanduriMediiGimnazial(const QJsonObject &procesat)
{
    return construiesteRanduri(procesat, cheiDe(1, 8), coloanaGimnazial);
}

QList<RandSituatieAnuala> construiesteRanduriMediiLiceal(const QJsonObject &procesat)
{
    return construiesteRanduri(procesat, cheiDe(9, 13), coloanaLiceal);
}

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// member pointers need an ApiRegistruMatricol object to be called on.
const NivelRegistru &NivelRegistru::pentruGimnazial()
{
    static const NivelRegistru nivel = [] {
        NivelRegistru n;
        n.liceal = false;
        n.nivelFm = NivelFM::combinat;
        n.chei = cheiDe(1, 8);
        // Year 0 is a valid study year for the list, yet the keys start at 1, so the preparatory
        // class has no column in the rows.
        n.primulAn = 0;
        n.ultimulAn = 8;
        n.nivelClasa = nivelClasaGimnazial;
        n.construiesteRanduri = construiesteRanduriMediiGimnazial;
        n.ani = &ApiRegistruMatricol::registruGimnazialAni;
        n.lista = &ApiRegistruMatricol::registruGimnazialLista;
        n.get = &ApiRegistruMatricol::registruGimnazialGet;
        n.save = &ApiRegistruMatricol::registruGimnazialSave;
        n.sterge = &ApiRegistruMatricol::registruGimnazialSterge;
        n.blocheaza = &ApiRegistruMatricol::registruGimnazialBlocheaza;
        n.refresh = &ApiRegistruMatricol::registruGimnazialRefresh;
        n.noteAuto = &ApiRegistruMatricol::registruGimnazialNoteAuto;
        n.importBorderou = &ApiRegistruMatricol::registruGimnazialImportBorderou;
        return n;
    }();
    return nivel;
}

// The high school twin of pentruGimnazial: the same fields are set, with keys and years both
// running from 9 to 13.
const NivelRegistru &NivelRegistru::pentruLiceal()
{
    static const NivelRegistru nivel = [] {
        NivelRegistru n;
        n.liceal = true;
        n.nivelFm = NivelFM::lic;
        n.chei = cheiDe(9, 13);
        n.primulAn = 9;
        n.ultimulAn = 13;
        n.nivelClasa = nivelClasaLiceal;
        n.construiesteRanduri = construiesteRanduriMediiLiceal;
        n.ani = &ApiRegistruMatricol::registruLicealAni;
        n.lista = &ApiRegistruMatricol::registruLicealLista;
        n.get = &ApiRegistruMatricol::registruLicealGet;
        n.save = &ApiRegistruMatricol::registruLicealSave;
        n.sterge = &ApiRegistruMatricol::registruLicealSterge;
        n.blocheaza = &ApiRegistruMatricol::registruLicealBlocheaza;
        n.refresh = &ApiRegistruMatricol::registruLicealRefresh;
        n.noteAuto = &ApiRegistruMatricol::registruLicealNoteAuto;
        n.importBorderou = &ApiRegistruMatricol::registruLicealImportBorderou;
        return n;
    }();
    return nivel;
}

// The level picks both the processor's mode and the row builder, which have to belong together.
QList<RandSituatieAnuala> randuriDinBrute(const QJsonObject &brut, const NivelRegistru &nivel)
{
    const FmBruteProcessor procesor(brut, nivel.nivelFm, std::nullopt, std::nullopt, u"FOAIE MATRICOLĂ"_s);
    QList<RandSituatieAnuala> randuri = nivel.construiesteRanduri(procesor.proceseaza());
    // Conduct is read from the raw record, not the processed one. With no rows this step is
    // skipped, and with it the AppError that reading conduct can throw.
    if (!randuri.isEmpty())
        completeazaPurtareSiMediaGenerala(randuri, nivel.chei, purtarePerClasaDinBrute(brut));
    return randuri;
}

// The object is put together by hand because QJsonObject sorts its keys as text, which would place
// "10" before "9" and "dif" before "disc".
QString sitJson(const QList<RandSituatieAnuala> &randuri, const QStringList &chei)
{
    QStringList ordine{u"disc"_s};
    ordine += chei;
    ordine.append(u"dif"_s);
    QStringList obiecte;
    for (const RandSituatieAnuala &rand : randuri) {
        QStringList perechi;
        bool ceva = false;
        for (const QString &cheie : std::as_const(ordine)) {
            const QString valoare = rand.value(cheie).trimmed();
            // The discipline's name counts as content too, so a row with a name and no marks is
            // kept; a row goes only when each of its cells is blank.
            ceva = ceva || !valoare.isEmpty();
            perechi.append(textJsonRegistru(cheie) + u':' + textJsonRegistru(valoare));
        }
        if (ceva)
            obiecte.append(u'{' + perechi.join(u',') + u'}');
    }
    if (obiecte.isEmpty())
        return {};
    return u"{\"discipline\":["_s + obiecte.join(u',') + u"]}"_s;
}

// An empty text or a missing "discipline" list is a valid situation without rows. Broken JSON, a
// list of another type or an element that is not an object clears completa, which tells the caller
// that the rows are not the whole text.
SituatieCitita citesteSituatie(const QString &text, const QStringList &chei)
{
    SituatieCitita rezultat;
    if (text.isEmpty())
        return rezultat;
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject()) {
        rezultat.completa = false;
        return rezultat;
    }
    const QJsonValue lista = doc.object().value(u"discipline"_s);
    if (json::isAbsent(lista))
        return rezultat;
    if (!lista.isArray()) {
        rezultat.completa = false;
        return rezultat;
    }
    for (const QJsonValue &v : lista.toArray()) {
        // Reading stops at the first bad element, and the rows before it stay in the result.
        if (!v.isObject()) {
            rezultat.completa = false;
            return rezultat;
        }
        const QJsonObject o = v.toObject();
        RandSituatieAnuala rand;
        rand.insert(u"disc"_s, json::textForm(o.value(u"disc"_s)));
        // Just the keys of the given level are taken over, so other fields of the stored object
        // don't reach the rows.
        for (const QString &cheie : chei)
            rand.insert(cheie, json::textForm(o.value(cheie)));
        rand.insert(u"dif"_s, json::textForm(o.value(u"dif"_s)));
        rezultat.randuri.append(rand);
    }
    return rezultat;
}

int idIntrare(const QJsonObject &e)
{
    return idIntrare(e.value(u"id"_s));
}

bool intrareBlocata(const QJsonObject &e)
{
    return intrareBlocata(e.value(u"blocat"_s));
}

// Accepts the id in text form, with blanks around it. Whatever is not an integer gives 0, which
// RefreshRegistru counts as an error because it needs an id of at least 1.
int idIntrare(const QJsonValue &id)
{
    bool ok = false;
    const int citit = json::textForm(id).trimmed().toInt(&ok);
    return ok ? citit : 0;
}

// A text that is not a number reads as 0, so the entry counts as unlocked unless the value reads
// as 1.
bool intrareBlocata(const QJsonValue &blocat)
{
    return json::textForm(blocat).trimmed().toInt() == 1;
}

QString textIntrare(const QJsonObject &e, const QString &cheie)
{
    return json::textForm(e.value(cheie));
}

namespace {

// A register's thousands of entries share a few dozen classes: each class's year of study is
// read from its name once a pass.
class AnStudiuPeClasa
{
public:
    // Keeps a reference to the level, which must outlive this object; the functions below create
    // it as a local for one pass.
    explicit AnStudiuPeClasa(const NivelRegistru &nivel) : m_nivel(nivel) {}
    int operator()(const QString &clasa)
    {
        // A result of -1 is stored like the others, so an unrecognised class is not parsed again
        // for each of its entries.
        auto it = m_ani.constFind(clasa);
        if (it == m_ani.cend())
            it = m_ani.insert(clasa, m_nivel.nivelClasa(clasa));
        return *it;
    }

private:
    const NivelRegistru &m_nivel;
    QHash<QString, int> m_ani;
};

} // namespace

// The filters that are set must all match, and one without a value lets everything through. A
// class filter holding an empty text is still set, and keeps the entries without a class. The
// order of the entries is preserved.
QList<QJsonObject> listaFiltrata(const QList<QJsonObject> &intrari, const FiltreRegistru &filtre,
                                 const NivelRegistru &nivel)
{
    QList<QJsonObject> rezultat;
    AnStudiuPeClasa anStudiu(nivel);
    for (const QJsonObject &e : intrari) {
        const QString clasa = textIntrare(e, u"ultima_clasa"_s);
        if (filtre.clasa && clasa != *filtre.clasa)
            continue;
        // Placed after the class comparison, so the year is worked out only for entries that
        // passed it.
        if (filtre.anStudiu && anStudiu(clasa) != *filtre.anStudiu)
            continue;
        if (filtre.status && textIntrare(e, u"status_elev"_s) != *filtre.status)
            continue;
        rezultat.append(e);
    }
    return rezultat;
}

QList<int> aniStudiuPrezenti(const QList<QJsonObject> &intrari, const NivelRegistru &nivel)
{
    QList<int> ani;
    AnStudiuPeClasa anStudiu(nivel);
    for (const QJsonObject &e : intrari) {
        const int an = anStudiu(textIntrare(e, u"ultima_clasa"_s));
        // Year 0, the preparatory class, is kept; only the -1 of an unrecognised class is left
        // out.
        if (an >= 0 && !ani.contains(an))
            ani.append(an);
    }
    std::sort(ani.begin(), ani.end());
    return ani;
}

QStringList clasePrezente(const QList<QJsonObject> &intrari)
{
    QStringList clase;
    for (const QJsonObject &e : intrari) {
        const QString clasa = textIntrare(e, u"ultima_clasa"_s);
        if (!clasa.isEmpty() && !clase.contains(clasa))
            clase.append(clasa);
    }
    return clase;
}

// A result holding nothing but "id" means that nothing was changed. A field the user emptied
// differs from its loaded text and is sent as an empty text.
QJsonObject campuriSchimbate(int id, const QList<std::pair<QString, QString>> &campuriActuale,
                             const QMap<QString, QString> &campuriIncarcate, const QString &sitActual,
                             const QString &sitIncarcat)
{
    QJsonObject record{{u"id"_s, id}};
    for (const auto &[cheie, text] : campuriActuale)
        if (text != campuriIncarcate.value(cheie))
            record.insert(cheie, text);
    if (sitActual != sitIncarcat)
        record.insert(u"note_anuale_json"_s, sitActual);
    return record;
}

// Names are compared as stored, without trimming or Romanian collation, so "Ș" sorts after "Z".
// Entries with the same name and first name keep their order from the list.
void sorteazaPentruVolum(QList<QJsonObject> &intrari)
{
    std::stable_sort(intrari.begin(), intrari.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QString numeA = textIntrare(a, u"nume"_s);
        const QString numeB = textIntrare(b, u"nume"_s);
        if (numeA != numeB)
            return numeA < numeB;
        return textIntrare(a, u"prenume"_s) < textIntrare(b, u"prenume"_s);
    });
}

// The ministry and heading come from the nested "date_unitate" object, while the unit's name sits
// at the top level of the record.
QMap<QString, QString> antetVolum(const QJsonObject &brut)
{
    const QJsonObject unitate = brut.value(u"date_unitate"_s).toObject();
    return {{u"minister"_s, json::textForm(unitate.value(u"minister"_s))},
            {u"antet"_s, json::textForm(unitate.value(u"antet"_s))},
            {u"unitate"_s, json::textForm(brut.value(u"unitate_pj"_s))}};
}

QByteArray borderouXlsx(const QList<QJsonObject> &intrari)
{
    platform::XlsxWriter writer;
    platform::XlsxSheet foaie = writer.addSheet(u"Borderou"_s);
    const QStringList antet{u"CNP"_s, u"Nume și prenume"_s, u"Seria"_s, u"Nr. diplomă"_s, u"Data eliberării"_s};
    for (int c = 0; c < antet.size(); ++c)
        foaie.writeText(0, c, antet.at(c));
    // Row 0 holds the headings, so the first entry goes on row 1.
    int rand = 1;
    for (const QJsonObject &e : intrari) {
        foaie.writeText(rand, 0, textIntrare(e, u"cnp"_s));
        // The outer trim removes the joining space when either name is missing: "Pop" with no
        // first name is written as "Pop".
        const QString nume = textIntrare(e, u"nume"_s).trimmed() + u' ' + textIntrare(e, u"prenume"_s).trimmed();
        foaie.writeText(rand, 1, nume.trimmed());
        for (int c = 2; c < 5; ++c)
            foaie.writeText(rand, c, QString());
        ++rand;
    }
    return writer.toBytes();
}

// Without a generation the year part is empty and the name becomes "borderou_diplome_.xlsx".
QString numeFisierBorderou(const NivelRegistru &nivel, std::optional<int> generatie)
{
    const QString an = generatie ? QString::number(*generatie) : QString();
    return (nivel.liceal ? u"borderou_diplome_"_s : u"borderou_diplome_gimnaziu_"_s) + an + u".xlsx"_s;
}

// Generation 2030 in high school, at 9:05, gives "Registru_matricol_liceal_2030_", then the day,
// "_0905" and ".pdf".
QString numeFisierVolum(const NivelRegistru &nivel, std::optional<int> generatie, const QDateTime &moment)
{
    const QString an = generatie ? QString::number(*generatie) : QString();
    return (nivel.liceal ? u"Registru_matricol_liceal_"_s : u"Registru_matricol_gimnazial_"_s) + an + u'_'
        + zeroPad(moment) + u".pdf"_s;
}

// A chosen class wins over the search text, which then plays no part in the name.
QString cuvantDomeniu(const std::optional<QString> &clasa, const QString &cautare)
{
    if (clasa) {
        QString cuvant;
        // Keeps slashes, blanks and accented letters out of the file name but leaves hyphens: "a
        // IX-a B" becomes "a_IX-a_B".
        for (QChar c : *clasa)
            cuvant += separatorRegistru(c) && c != u'-' ? u'_' : c;
        return cuvant;
    }
    return cautare.trimmed().isEmpty() ? u"toata_scoala"_s : u"filtrat"_s;
}

QString numeFisierRegistruMatricol(const std::optional<QString> &clasa, const QString &cautare,
                                   const QDateTime &moment)
{
    return u"Registru_matricol_"_s + cuvantDomeniu(clasa, cautare) + u'_' + zeroPad(moment) + u".pdf"_s;
}

QString motivCifraGresita(const QString &text)
{
    // The archive's words ("Scutit", "abs.", "fb") and a figure with words beside it pass.
    return valori_tastate::cifreCuLitere(text) ? u"„%1” amestecă cifre cu litere."_s.arg(text.trimmed()) : QString();
}

// Goes row by row and, within a row, through the class keys in order, stopping at the first bad
// cell. The "disc" and "dif" cells are not checked.
std::optional<GresealaSituatie> primaGresealaSituatie(const QList<RandSituatieAnuala> &randuri,
                                                      const QStringList &chei, const QStringList &antete)
{
    for (int r = 0; r < randuri.size(); ++r) {
        for (int c = 0; c < chei.size(); ++c) {
            const QString motiv = motivCifraGresita(randuri.at(r).value(chei.at(c)));
            if (motiv.isEmpty())
                continue;
            const QString disc = randuri.at(r).value(u"disc"_s).trimmed();
            // A row without a name is shown by its position counted from 1, while the returned row
            // index counts from 0.
            const QString rand = disc.isEmpty() ? u"Rândul "_s + QString::number(r + 1) : disc;
            // If there are fewer headings than keys, the key itself stands in. "1O" under heading
            // "IX" of Fizică gives a message starting with "Fizică, clasa IX: ".
            return GresealaSituatie{r, chei.at(c), rand + u", clasa "_s + antete.value(c, chei.at(c)) + u": "_s + motiv};
        }
    }
    return std::nullopt;
}

QString motivCampRegistru(const QString &cheie, const QString &text)
{
    static const QSet<QString> cifre{u"bac_nota_ea"_s,     u"bac_nota_eb"_s,         u"bac_nota_ec"_s,
                                     u"bac_nota_ed"_s,     u"bac_media"_s,           u"comp_prof_media"_s,
                                     u"atestat_media"_s,   u"comp_digitale_puncte"_s, u"pagina"_s,
                                     u"an_absolvire"_s};
    // The subset of the fields above that are marks out of ten. Points, page and year are left out
    // because they may exceed 10.
    static const QSet<QString> medii{u"bac_nota_ea"_s, u"bac_nota_eb"_s,     u"bac_nota_ec"_s,   u"bac_nota_ed"_s,
                                     u"bac_media"_s,   u"comp_prof_media"_s, u"atestat_media"_s};
    if (!cifre.contains(cheie))
        return {};
    if (const QString motiv = motivCifraGresita(text); !motiv.isEmpty())
        return motiv;
    // A mark above ten would print a wrong diploma figure.
    bool numar = false;
    const double valoare = QString(text.trimmed()).replace(u',', u'.').toDouble(&numar);
    if (medii.contains(cheie) && numar && valoare > 10.0)
        return u"„%1” nu este o medie: o medie e cel mult 10."_s.arg(text.trimmed());
    return {};
}
