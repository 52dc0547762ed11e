/*
 * Holds the decisions behind the screens that set up a class catalogue's header and columns:
 * reading loosely typed JSON rows, wording their status, searching teachers and disciplines, and
 * building request bodies. Values pass through ai, aiN and text, then through forms such as
 * FormAntet or AntetEditor, and leave through the matching corp functions. The tutor's forms and
 * the editor's have separate builders, because they treat empty fields differently. Column
 * proposals go through revizie and then scrieri, which pair rows by position. The only lasting
 * state is constant tables and patterns built on first use.
 */
#include "core/cataloage/catalog_ordine_logic.h"

#include "core/cadre_clase/cadre_clase_logic.h"
#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace catalog_ordine {

// Forwards to cadre_clase::ai, so both namespaces read wire values by one rule. The result is a
// plain int; use aiN where a missing value must stay apart from a number.
int ai(const QJsonValue &value)
{
    return cadre_clase::ai(value);
}

// Accepts a whole JSON number or a text that parses as an int, so 9 and "9" both give 9. A number
// such as 2.5 falls through to its text form, which does not parse, and gives nothing rather than
// a truncated 2.
std::optional<int> aiN(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return std::nullopt;
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == static_cast<double>(static_cast<int>(d)))
            return static_cast<int>(d);
    }
    const QString t = json::textForm(value);
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Only the JSON value true and the number 1 count as yes; the text "1" does not.
bool flagDa(const QJsonValue &value)
{
    return (value.isBool() && value.toBool()) || (value.isDouble() && value.toDouble() == 1.0);
}

QString text(const QJsonObject &o, const QString &cheie)
{
    return json::textForm(o.value(cheie));
}

// The position in the list equals the year number, and etichetaAn indexes by it. A new year must
// keep the order without gaps, and the range in eAnStudiu must change with it.
const QList<AnStudiu> &aniStudiu()
{
    static const QList<AnStudiu> ani{
        {0, u"Clasa pregătitoare"_s}, {1, u"Clasa I"_s},         {2, u"Clasa a II-a"_s},   {3, u"Clasa a III-a"_s},
        {4, u"Clasa a IV-a"_s},       {5, u"Clasa a V-a"_s},     {6, u"Clasa a VI-a"_s},   {7, u"Clasa a VII-a"_s},
        {8, u"Clasa a VIII-a"_s},     {9, u"Clasa a IX-a"_s},    {10, u"Clasa a X-a"_s},   {11, u"Clasa a XI-a"_s},
        {12, u"Clasa a XII-a"_s},     {13, u"Clasa a XIII-a (seral)"_s}};
    return ani;
}

// The bounds match the 14 entries of aniStudiu; a wider range would let etichetaAn index past the
// end of the list.
bool eAnStudiu(std::optional<int> an)
{
    return an && *an >= 0 && *an <= 13;
}

std::optional<QString> etichetaAn(std::optional<int> an)
{
    if (!eAnStudiu(an))
        return std::nullopt;
    return aniStudiu().at(*an).eticheta;
}

// Only the number 0 or the text "0" says there is no catalogue. A missing field counts as having
// one, so a reply without this field leaves the row usable.
bool areCatalog(const QJsonObject &rand)
{
    const QJsonValue v = rand.value(u"are_catalog"_s);
    return !((v.isDouble() && v.toDouble() == 0.0) || (v.isString() && v.toString() == u"0"));
}

bool eBlocat(const QJsonObject &rand)
{
    return catalog_ordine::ai(rand.value(u"editare_diriginte_blocata"_s)) == 1;
}

namespace {

// The smallest and largest year among the row's disciplines. When both are present and equal, the
// disciplines agree on one year; otherwise there is no common year.
std::optional<int> anComun(const QJsonObject &rand)
{
    const std::optional<int> min = aiN(rand.value(u"fm_min"_s));
    const std::optional<int> max = aiN(rand.value(u"fm_max"_s));
    if (min && max && *min == *max)
        return min;
    return std::nullopt;
}

} // namespace

// The stored year wins and the disciplines' common year only fills in for a missing one: with no
// nivel_studiu and both limits at 7, the row shows 7. A stored year outside 0 to 13 gives nothing
// and does not fall back to the common year.
std::optional<int> anAfisat(const QJsonObject &rand)
{
    std::optional<int> an = aiN(rand.value(u"nivel_studiu"_s));
    if (!an)
        an = anComun(rand);
    return eAnStudiu(an) ? an : std::nullopt;
}

// Needs at least one discipline, none without a year, and one year shared by them. The first
// condition keeps a class with no disciplines from counting as complete.
bool disciplineComplete(const QJsonObject &rand)
{
    return catalog_ordine::ai(rand.value(u"nr_prof"_s)) > 0 && catalog_ordine::ai(rand.value(u"nr_fm_null"_s)) == 0 && anComun(rand).has_value();
}

// Kept apart from anAfisat, so that a suggestion is not shown as the year already set.
std::optional<int> anSugerat(const QJsonObject &rand)
{
    const std::optional<int> an = aiN(rand.value(u"nivel_sugerat"_s));
    return eAnStudiu(an) ? an : std::nullopt;
}

// Zero or less gives no warning at all, and the singular wording is for exactly 1.
std::optional<QString> textColoaneGoale(const QJsonObject &rand)
{
    const int goale = catalog_ordine::ai(rand.value(u"nr_coloane_goale"_s));
    if (goale <= 0)
        return std::nullopt;
    return QString::number(goale) + u' ' + (goale == 1 ? u"coloană fără note/absențe"_s : u"coloane fără note/absențe"_s)
        + u" — verifică asocierile"_s;
}

// The first figure is the disciplines that have a year: 12 in all with 2 lacking one reads "10/12
// discipline".
QString textDiscipline(const QJsonObject &rand)
{
    const int prof = catalog_ordine::ai(rand.value(u"nr_prof"_s));
    return QString::number(prof - catalog_ordine::ai(rand.value(u"nr_fm_null"_s))) + u'/' + QString::number(prof) + u" discipline"_s;
}

// Errors in the reply decide the tone, whichever way the lock was switched, and their texts are
// added after the server's message. Without errors the colour follows the requested state.
Mesaj mesajBlocareToate(const QJsonObject &raspuns, bool blocat)
{
    QString t = text(raspuns, u"message"_s);
    const QJsonArray erori = raspuns.value(u"erori"_s).toArray();
    if (!erori.isEmpty()) {
        QStringList texte;
        for (const QJsonValue &e : erori)
            texte.append(json::textForm(e));
        t += u"  ·  "_s + QString::number(erori.size()) + u" erori: "_s + texte.join(u"; "_s);
        return {t, Mesaj::Ton::Portocaliu};
    }
    return {t, blocat ? Mesaj::Ton::PortocaliuInchis : Mesaj::Ton::Verde};
}

// The short default stands in when the server sends no message. The tone comes from the requested
// state, not from the reply.
Mesaj mesajBlocare(const QJsonObject &raspuns, bool blocat)
{
    QString t = text(raspuns, u"message"_s);
    if (t.isEmpty())
        t = blocat ? u"Blocat."_s : u"Deblocat."_s;
    return {t, blocat ? Mesaj::Ton::PortocaliuInchis : Mesaj::Ton::Verde};
}

QString mesajAuto(const QJsonObject &raspuns)
{
    return u"Reparat: "_s + QString::number(catalog_ordine::ai(raspuns.value(u"dedus"_s))) + u" deduse din denumire · "_s
        + QString::number(catalog_ordine::ai(raspuns.value(u"repropagat"_s))) + u" re-propagate · "_s
        + QString::number(catalog_ordine::ai(raspuns.value(u"skip"_s))) + u" nedeterminate."_s;
}

// ---- header uniformising

const QList<CampUniform> &campuriUniforme()
{
    // Each entry pairs the key used in the JSON with the label shown for it.
    static const QList<CampUniform> campuri{{u"denumire_minister"_s, u"Denumirea ministerului"_s},
                                            {u"unitatea_de_invatamant"_s, u"Unitatea de învățământ"_s},
                                            {u"localitatea"_s, u"Localitatea"_s},
                                            {u"judet"_s, u"Județul"_s},
                                            {u"localitatea_si_judetul"_s, u"Localitatea și județul"_s},
                                            {u"anul_scolar"_s, u"Anul școlar"_s},
                                            {u"director"_s, u"Director"_s},
                                            {u"secretar"_s, u"Secretar"_s},
                                            {u"siiir_unitate"_s, u"Cod SIIIR unitate"_s}};
    return campuri;
}

// Counts the distinct values the catalogues hold for one field. The flag is true only from two
// variants up, where unifying the field would change something. A field missing from the reply
// reads as no variants, the same as empty everywhere.
LinieVariante linieVariante(const QJsonObject &campuri, const QString &cheie)
{
    const qsizetype n = campuri.value(cheie).toObject().value(u"variante"_s).toArray().size();
    if (n == 0)
        return {u"gol peste tot"_s, false};
    if (n == 1)
        return {u"identic peste tot"_s, false};
    return {u"⚠ "_s + QString::number(n) + u" variante diferite în cataloage"_s, true};
}

QString majoritar(const QJsonObject &campuri, const QString &cheie)
{
    return text(campuri.value(cheie).toObject(), u"majoritar"_s);
}

// A field without a value is left out of the request, while a blank one is sent as an empty text.
// The two must stay distinct, or unselected fields would be sent along as blanks.
QJsonObject valoriUniforme(const QList<std::pair<QString, std::optional<QString>>> &campuri)
{
    QJsonObject out;
    for (const auto &[cheie, valoare] : campuri)
        if (valoare)
            out.insert(cheie, valoare->trimmed());
    return out;
}

// The reply's own counts are preferred. Testing contains and not the value keeps a reported 0 from
// being replaced by the number of fields sent.
QString mesajUniformizare(const QJsonObject &raspuns, int trimise, int nrCataloage)
{
    const int campuri = raspuns.contains(u"campuri"_s) ? catalog_ordine::ai(raspuns.value(u"campuri"_s)) : trimise;
    const int cataloage =
        raspuns.contains(u"cataloage_modificate"_s) ? catalog_ordine::ai(raspuns.value(u"cataloage_modificate"_s)) : nrCataloage;
    return QString::number(campuri) + u" câmp(uri) uniformizate pe "_s + QString::number(cataloage) + u" cataloage."_s;
}

// ---- columns

bool eColoana25(const QJsonObject &coloana, Citire citire)
{
    const QJsonValue ordine = coloana.value(u"ordine"_s);
    // The strict reading wants the JSON number 25, so the text "25" fails it. The other reading
    // goes through ai, like the rest of the numeric fields.
    if (citire == Citire::Stricta)
        return ordine.isDouble() && ordine.toDouble() == 25.0;
    return catalog_ordine::ai(ordine) == 25;
}

bool arataNumarare(const QJsonObject &coloana, Citire citire)
{
    // A missing or unreadable year counts as not 0.
    return !eColoana25(coloana, citire) && aiN(coloana.value(u"clasa_fm"_s)) != std::optional<int>(0);
}

// A column whose count is not displayed, such as column 25 or one for year 0, is not reported as
// empty either.
bool coloanaGoala(const QJsonObject &coloana, Citire citire)
{
    return arataNumarare(coloana, citire) && catalog_ordine::ai(coloana.value(u"nr_inreg"_s)) == 0;
}

// The first column strictly numbered 25 decides, and later ones are not looked at. The name is
// compared in capitals and by content, so "Purtare elevi" passes as well.
Avertisment25 regula25(const QJsonArray &coloane)
{
    for (const QJsonValue &v : coloane) {
        const QJsonObject c = v.toObject();
        if (!eColoana25(c, Citire::Stricta))
            continue;
        return text(c, u"disci_standard"_s).toUpper().contains(u"PURTARE"_s) ? Avertisment25::Niciunul
                                                                            : Avertisment25::NuEPurtare;
    }
    return Avertisment25::Lipseste;
}

QStringList problemeClasa(const QJsonObject &clasa)
{
    QStringList out;
    // Without a header the remaining checks are skipped, so the class gets this one problem and
    // not a list of its consequences.
    if (catalog_ordine::ai(clasa.value(u"are_antet"_s)) != 1) {
        out.append(u"fără antet"_s);
        return out;
    }
    const int coloane = catalog_ordine::ai(clasa.value(u"nr_coloane"_s));
    // The column 25 check applies only once there are columns; a class with none gets the first
    // message alone.
    if (coloane == 0)
        out.append(u"fără coloane"_s);
    else if (coloane > 0 && catalog_ordine::ai(clasa.value(u"are_purtare"_s)) != 1)
        out.append(u"lipsește coloana 25 (Purtare)"_s);
    return out;
}

// Nothing when no class lacks a header, which includes an empty list. With 3 of 8 lacking one, the
// button names the 3; when they all lack it, the wording offers a common setup.
std::optional<QString> textButonAntetToate(const QList<QJsonObject> &clase)
{
    int fara = 0;
    for (const QJsonObject &c : clase)
        fara += catalog_ordine::ai(c.value(u"are_antet"_s)) == 0 ? 1 : 0;
    if (fara == 0)
        return std::nullopt;
    if (fara == clase.size())
        return u"Configurează cataloagele (antet comun pentru toate clasele)"_s;
    return u"Creează antetul pentru cele "_s + QString::number(fara) + u" clase fără antet"_s;
}

QString liniaClasei(const QJsonObject &clasa)
{
    QString t = QString::number(catalog_ordine::ai(clasa.value(u"nr_elevi"_s))) + u" elevi  ·  antet: "_s
        + (catalog_ordine::ai(clasa.value(u"are_antet"_s)) == 1 ? u"da"_s : u"NU"_s) + u"  ·  coloane: "_s
        + QString::number(catalog_ordine::ai(clasa.value(u"nr_coloane"_s)));
    // The date is read only when the flag says a PDF exists, so a leftover date does not show by
    // itself.
    if (catalog_ordine::ai(clasa.value(u"pdf_exista"_s)) == 1)
        t += u"  ·  PDF generat "_s + text(clasa, u"pdf_data"_s);
    return t;
}

// The server's own text wins when it has more than blanks; otherwise the standard notice is used.
QString mesajBlocareDiriginte(const QJsonObject &catalog)
{
    const QString mesaj = text(catalog, u"mesaj_blocare"_s).trimmed();
    return mesaj.isEmpty() ? u"Editarea acestui catalog a fost preluată de secretariatul școlii. Pentru modificări "
                             u"adresați-vă secretariatului."_s
                           : mesaj;
}

// The pattern is anchored, so only a leading prefix goes: "Exception: x" becomes "x", and the same
// word later in the message stays. The work is done on a copy, since remove changes its string.
QString msgEroare(const QString &text)
{
    static const QRegularExpression prefix(u"^Exception:\\s*"_s);
    return QString(text).remove(prefix);
}

// ---- the fold and the searches

QString normCautare(const QString &text)
{
    // Candidates and typed words both pass through this fold. Folding only one side could make
    // equal names miss each other.
    return pliazaRo(text);
}

namespace {

// Folds before splitting, so the words can be compared directly with a folded candidate. A blank
// text gives an empty list.
QStringList cuvinte(const QString &cautare)
{
    static const QRegularExpression spatii(u"\\s+"_s);
    return normCautare(cautare).split(spatii, Qt::SkipEmptyParts);
}

// Each word may match anywhere, in any order and inside longer words. Both arguments must already
// be folded. An empty word list matches everything, so callers that want no suggestions for a
// blank search have to check first.
bool contineToate(const QString &candidatPliat, const QStringList &cuv)
{
    for (const QString &c : cuv)
        if (!candidatPliat.contains(c))
            return false;
    return true;
}

// Keeps the order of the list. A limit of 0 means no limit; otherwise the walk stops as soon as
// the limit is reached.
QList<QJsonObject> profesoriCare(const QJsonArray &lista, const QStringList &cuv, int limita)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : lista) {
        const QJsonObject o = v.toObject();
        if (contineToate(normCautare(text(o, u"numele_prenumele_disciplina"_s)), cuv)) {
            out.append(o);
            if (limita > 0 && out.size() >= limita)
                break;
        }
    }
    return out;
}

} // namespace

// A blank search matches any candidate, which suits filtering a list; the suggestion functions
// reject it before they get here.
bool potriveste(const QString &candidat, const QString &cautare)
{
    return contineToate(normCautare(candidat), cuvinte(cautare));
}

// Starts from two typed characters, blanks around them not counted, and returns the matches
// without a limit. The editor's variant starts from the first character and stops at kMaxSugestii.
QList<QJsonObject> sugestiiProfesorDiriginte(const QJsonArray &cadreDiscipline, const QString &cautare)
{
    if (cautare.trimmed().size() < 2)
        return {};
    return profesoriCare(cadreDiscipline, cuvinte(cautare), 0);
}

QStringList sugestiiDisciplinaDiriginte(const QStringList &discipline, const QString &cautare)
{
    if (cautare.trimmed().size() < 2)
        return {};
    QStringList out;
    for (const QString &d : discipline)
        if (potriveste(d, cautare))
            out.append(d);
    return out;
}

QList<QJsonObject> sugestiiProfesorEditor(const QJsonArray &cadreDiscipline, const QString &cautare)
{
    const QStringList cuv = cuvinte(cautare);
    if (cuv.isEmpty())
        return {};
    return profesoriCare(cadreDiscipline, cuv, kMaxSugestii);
}

// Looks for the typed text as one piece, unlike the tutor's search by separate words: "limba
// engleza" matches only where the two stand together in that order, and "engleza limba" does not
// find it.
QStringList sugestiiDisciplinaEditor(const QStringList &discipline, const QString &cautare)
{
    const QString bucata = normCautare(cautare.trimmed());
    if (bucata.isEmpty())
        return {};
    QStringList out;
    for (const QString &d : discipline) {
        if (normCautare(d).contains(bucata))
            out.append(d);
        if (out.size() >= kMaxSugestii)
            break;
    }
    return out;
}

// A value that is not an array gives an empty list, because toArray returns an empty array for it.
QStringList texteDin(const QJsonValue &lista)
{
    QStringList out;
    for (const QJsonValue &v : lista.toArray())
        out.append(json::textForm(v));
    return out;
}

// ---- the tutor's header form

namespace {

std::optional<int> idAntet(const QJsonObject &header, const QString &cheie)
{
    return aiN(header.value(cheie));
}

} // namespace

// Each text field takes the first source that has it: the stored header, or the prefill for a new
// one, then the matching field of info, then an empty text. Every key of cheiTextAntet therefore
// ends up in the form.
FormAntet formAntet(const std::optional<QJsonObject> &header, const QJsonObject &info)
{
    FormAntet f;
    const QJsonObject h = header.value_or(QJsonObject{});
    // A copy, so that the prefill can be added to it without touching the header itself.
    QJsonObject sursa = h;
    if (!header) {
        // A new header starts from the prefill's non-empty defaults.
        const QJsonObject prefill = info.value(u"prefill"_s).toObject();
        for (const char16_t *cheie :
             {u"denumire_minister", u"localitatea", u"judet", u"director", u"secretar", u"nivel_inv"}) {
            const QString t = text(prefill, QString::fromUtf16(cheie));
            if (!t.isEmpty())
                sursa.insert(QString::fromUtf16(cheie), t);
        }
    }
    // The same facts have other names in info: "diriginte" is filled from "nume" and
    // "unitatea_de_invatamant" from "unitate". These are used only when the source above lacks the
    // field.
    const QMap<QString, QString> dinInfo{{u"unitatea_de_invatamant"_s, u"unitate"_s},
                                         {u"denumire_clasa"_s, u"denumire_clasa"_s},
                                         {u"anul_scolar"_s, u"an_scolar"_s},
                                         {u"diriginte"_s, u"nume"_s}};
    for (const QString &cheie : cheiTextAntet()) {
        const QJsonValue v = sursa.value(cheie);
        if (!json::isAbsent(v))
            f.texte.insert(cheie, json::textForm(v));
        else if (dinInfo.contains(cheie))
            f.texte.insert(cheie, text(info, dinInfo.value(cheie)));
        else
            f.texte.insert(cheie, QString());
    }
    // The year and the classification ids come only from a stored header. A new one leaves them
    // unset, and corpAntet then omits them.
    if (header) {
        f.nivel = aiN(h.value(u"nivel_studiu"_s));
        f.filiera = idAntet(h, u"id_filiera"_s);
        f.profil = idAntet(h, u"id_profil"_s);
        f.specializare = idAntet(h, u"id_specializare_calificare"_s);
        f.domeniu = idAntet(h, u"id_domeniu"_s);
        // Kept as raw JSON and not as an int, so corpAntet sends it back in the type in which it
        // arrived.
        if (!json::isAbsent(h.value(u"id_catalog_ordine_discipline_predate"_s)))
            f.idCatalog = h.value(u"id_catalog_ordine_discipline_predate"_s);
    }
    if (!json::isAbsent(info.value(u"siiir_unitate"_s)))
        f.siiir = info.value(u"siiir_unitate"_s);
    return f;
}

// Text fields are sent even when empty, so clearing a field reaches the server. Ids without a
// value are left out entirely. With toate the year is left out too, even if the form holds one.
json::PerechiOrdonate corpAntet(const FormAntet &form, bool toate)
{
    json::PerechiOrdonate corp;
    for (const QString &cheie : cheiTextAntet())
        corp.append({cheie, form.texte.value(cheie).trimmed()});
    const auto pune = [&corp](const QString &cheie, std::optional<int> v) {
        if (v)
            corp.append({cheie, *v});
    };
    pune(u"id_filiera"_s, form.filiera);
    pune(u"id_profil"_s, form.profil);
    pune(u"id_specializare_calificare"_s, form.specializare);
    pune(u"id_domeniu"_s, form.domeniu);
    if (!toate)
        pune(u"nivel_studiu"_s, form.nivel);
    // Undefined marks a field that was not supplied; a JSON null would still be sent.
    if (!form.idCatalog.isUndefined())
        corp.append({u"id_catalog_ordine_discipline_predate"_s, form.idCatalog});
    if (!form.siiir.isUndefined())
        corp.append({u"siiir_unitate"_s, form.siiir});
    return corp;
}

QJsonObject infoPentruAntet(const QJsonObject &catalog, const QJsonObject &infoLista)
{
    QJsonObject info = catalog.value(u"diriginte_info"_s).toObject();
    // The list's prefill is only a fallback: one that came with the catalogue is kept as it is.
    if (!info.contains(u"prefill"_s) && infoLista.contains(u"prefill"_s))
        info.insert(u"prefill"_s, infoLista.value(u"prefill"_s));
    return info;
}

// ---- the tutor's column form

FormColoana formColoana(const std::optional<QJsonObject> &coloana)
{
    FormColoana f;
    // No column means a new one, and the form keeps its defaults.
    if (!coloana)
        return f;
    f.numar = text(*coloana, u"ordine"_s);
    // The pair stays unset when absent, which corpColoana turns into a JSON null; an empty text
    // would be sent as a text.
    if (!json::isAbsent(coloana->value(u"cadru_disciplina"_s)))
        f.pereche = text(*coloana, u"cadru_disciplina"_s);
    f.profesor = text(*coloana, u"numele_prenumele"_s);
    f.disciStandard = text(*coloana, u"disci_standard"_s);
    f.cds = text(*coloana, u"cds_optional"_s);
    return f;
}

// Serves both adding and editing; only the trailing id tells them apart. The catalogue id is
// written in either case, as null when the header has none.
json::PerechiOrdonate corpColoana(const FormColoana &form, const QJsonObject &header,
                                  const std::optional<QJsonObject> &coloana)
{
    json::PerechiOrdonate corp;
    const QJsonValue idCatalog = header.value(u"id_catalog_ordine_discipline_predate"_s);
    corp.append({u"id_catalog_ordine_discipline_predate"_s, json::isAbsent(idCatalog) ? QJsonValue() : idCatalog});
    // A text that is not a number becomes 0 here without any error, so the number has to be
    // checked beforehand, as numarColoana does.
    corp.append({u"ordine"_s, form.numar.trimmed().toInt()});
    corp.append({u"cadru_disciplina"_s, form.pereche ? QJsonValue(*form.pereche) : QJsonValue()});
    corp.append({u"numele_prenumele"_s, form.profesor.trimmed()});
    corp.append({u"disci_standard"_s, form.disciStandard.trimmed()});
    if (!form.cds.trimmed().isEmpty())
        corp.append({u"cds_optional"_s, form.cds.trimmed()});
    // Present only for a stored column, so the request refers to that row and does not describe a
    // new one.
    if (coloana && !json::isAbsent(coloana->value(u"id_catalog_ordine_profesori_la_catedra"_s)))
        corp.append({u"id"_s, coloana->value(u"id_catalog_ordine_profesori_la_catedra"_s)});
    return corp;
}

// ---- the editor

std::optional<int> numarColoana(const QString &t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    // Accepts 1 to 25 with blanks around the number: " 7 " gives 7, while "0", "26" and "7a" give
    // nothing.
    if (!ok || n < 1 || n > 25)
        return std::nullopt;
    return n;
}

namespace {

int idColoana(const QJsonObject &coloana)
{
    return catalog_ordine::ai(coloana.value(u"id_catalog_ordine_profesori_la_catedra"_s));
}

// Tries the teacher, then the discipline, then a general wording, so the message in coloanaOcupata
// always names something.
QString numeOcupant(const QJsonObject &coloana)
{
    QString nume = text(coloana, u"numele_prenumele"_s).trimmed();
    if (nume.isEmpty())
        nume = text(coloana, u"disci_standard"_s).trimmed();
    return nume.isEmpty() ? u"o altă disciplină"_s : nume;
}

} // namespace

// Returns a message for the first other column that holds the number, or nothing when it is free.
std::optional<QString> coloanaOcupata(const QJsonArray &coloane, int numar, const std::optional<QJsonObject> &editata)
{
    for (const QJsonValue &v : coloane) {
        const QJsonObject c = v.toObject();
        if (catalog_ordine::ai(c.value(u"ordine"_s)) != numar)
            continue;
        // The edited column is recognised by its id and skipped; otherwise saving it under its
        // unchanged number would be refused as taken by itself.
        if (editata && idColoana(c) == idColoana(*editata))
            continue;
        return u"Coloana "_s + QString::number(numar) + u" este deja ocupată de "_s + numeOcupant(c) + u'.';
    }
    return std::nullopt;
}

// Unlike corpColoana, it sends cds_optional even when empty, so an emptied field reaches the
// server, and it adds no column id.
QJsonObject corpColoanaEditor(int idCatalog, int numar, const std::optional<QString> &pereche, const QString &profesor,
                              const QString &disciStandard, const QString &cds)
{
    return QJsonObject{{u"id_catalog_ordine_discipline_predate"_s, idCatalog},
                       {u"ordine"_s, numar},
                       {u"cadru_disciplina"_s, pereche ? QJsonValue(*pereche) : QJsonValue()},
                       {u"numele_prenumele"_s, profesor.trimmed()},
                       {u"disci_standard"_s, disciStandard.trimmed()},
                       {u"cds_optional"_s, cds.trimmed()}};
}

// Both antetEditor and corpAntetEditor walk this list, so a key added here is read and sent back
// without further changes.
const QStringList &cheiTextEditor()
{
    static const QStringList chei{u"denumire_minister"_s, u"unitatea_de_invatamant"_s, u"localitatea"_s, u"judet"_s,
                                  u"localitatea_si_judetul"_s, u"denumire_clasa"_s, u"nivel_inv"_s, u"anul_scolar"_s,
                                  u"director"_s, u"diriginte"_s, u"secretar"_s, u"siiir_unitate"_s};
    return chei;
}

AntetEditor antetEditor(const QJsonObject &header)
{
    AntetEditor a;
    for (const QString &cheie : cheiTextEditor())
        a.texte.insert(cheie, text(header, cheie));
    a.nivel = aiN(header.value(u"nivel_studiu"_s));
    a.filiera = aiN(header.value(u"id_filiera"_s));
    a.profil = aiN(header.value(u"id_profil"_s));
    a.specializare = aiN(header.value(u"id_specializare_calificare"_s));
    a.domeniu = aiN(header.value(u"id_domeniu"_s));
    return a;
}

// Unset year and ids go out as null, where the tutor's corpAntet omits them. The request therefore
// names each field the editor handles, including those that were cleared.
QJsonObject corpAntetEditor(int idCatalog, const AntetEditor &antet)
{
    const auto sau = [](std::optional<int> v) { return v ? QJsonValue(*v) : QJsonValue(); };
    QJsonObject corp{{u"id"_s, idCatalog},
                     {u"nivel_studiu"_s, sau(antet.nivel)},
                     {u"id_filiera"_s, sau(antet.filiera)},
                     {u"id_profil"_s, sau(antet.profil)},
                     {u"id_specializare_calificare"_s, sau(antet.specializare)},
                     {u"id_domeniu"_s, sau(antet.domeniu)}};
    for (const QString &cheie : cheiTextEditor())
        corp.insert(cheie, antet.texte.value(cheie).trimmed());
    return corp;
}

// No id, or 0, shows as empty. An id not found in the list shows as its number, such as "#17", so
// a stored choice stays visible even when the lookup no longer offers it.
QString numeLookup(const QJsonObject &lookups, const QString &lista, const QString &cheieId, const QString &cheieNume,
                   std::optional<int> id)
{
    if (!id || *id == 0)
        return {};
    for (const QJsonValue &v : lookups.value(lista).toArray())
        if (catalog_ordine::ai(v.toObject().value(cheieId)) == *id)
            return text(v.toObject(), cheieNume);
    return u"#"_s + QString::number(*id);
}

QString mesajStergereEditor(const QJsonObject &coloana)
{
    // The choice depends on the key being there, not on its content, so a row with an empty
    // disci_standard does not fall back to the teacher's name.
    QString nume = coloana.contains(u"disci_standard"_s) ? text(coloana, u"disci_standard"_s)
                                                        : text(coloana, u"numele_prenumele"_s);
    return u"Ștergi coloana "_s + text(coloana, u"ordine"_s) + u" — "_s + nume + u'?';
}

// ---- column proposals

Cerinte cerinte(const std::optional<QJsonObject> &header)
{
    Cerinte c;
    if (!header)
        return c;
    c.an = aiN(header->value(u"nivel_studiu"_s));
    // Without a year this is false; from year 9 up it is true.
    c.liceu = c.an && *c.an >= 9;
    // Tests that the three ids are present, not what they are, so an id of 0 still counts as
    // filled in.
    c.clasificare = aiN(header->value(u"id_filiera"_s)) && aiN(header->value(u"id_profil"_s))
        && aiN(header->value(u"id_specializare_calificare"_s));
    return c;
}

// Decides which of the two name fields a row uses: revizie reads the discipline from it, and
// scrieri writes it back to the same one.
bool eRandCds(const QJsonObject &rand)
{
    return !json::isAbsent(rand.value(u"cds_optional"_s));
}

// Builds one entry for each row in the same order. scrieri pairs the two lists by index, so the
// result must not be sorted or filtered in between.
QList<RandRevizie> revizie(const QJsonArray &randuri)
{
    QList<RandRevizie> out;
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        RandRevizie rr;
        const QJsonValue bifat = r.value(u"bifat"_s);
        rr.bifat = bifat.isBool() && bifat.toBool();
        // -1 means that no candidate is chosen; other values are positions in the list given by
        // candidati.
        rr.ales = aiN(r.value(u"ales"_s)).value_or(-1);
        rr.numar = text(r, u"ordine"_s);
        rr.disciplina = eRandCds(r) ? text(r, u"cds_optional"_s) : text(r, u"disci_standard"_s);
        out.append(rr);
    }
    return out;
}

// Entries that are not objects stay in as empty objects, which keeps the positions that "ales"
// refers to.
QList<QJsonObject> candidati(const QJsonObject &rand)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : rand.value(u"candidati"_s).toArray())
        out.append(v.toObject());
    return out;
}

QString textCandidat(const QJsonObject &candidat)
{
    QString t = text(candidat, u"nume"_s) + u"  ("_s + text(candidat, u"disciplina_cadru"_s) + u')';
    const int note = catalog_ordine::ai(candidat.value(u"nr_note"_s));
    // The number of marks is added only from 1 up, as a sign that the teacher already graded this
    // discipline.
    if (note >= 1)
        t += u"  ✓ "_s + QString::number(note) + u" note"_s;
    return t;
}

// Gives one Scriere for each ticked row: either a body ready to send or an error text with the
// body left empty. Callers must look at eroare before sending. Nothing is sent from here.
QList<Scriere> scrieri(const QJsonArray &randuri, const QList<RandRevizie> &rev, int idCatalog,
                       const QJsonArray &coloane)
{
    QList<Scriere> out;
    QSet<int> ocupate;
    // Starts from the columns already in the catalogue; the rows accepted below are added as the
    // loop goes on.
    for (const QJsonValue &v : coloane)
        ocupate.insert(catalog_ordine::ai(v.toObject().value(u"ordine"_s)));
    for (qsizetype i = 0; i < randuri.size() && i < rev.size(); ++i) {
        if (!rev.at(i).bifat)
            continue;
        const QJsonObject rand = randuri.at(i).toObject();
        const QList<QJsonObject> cand = candidati(rand);
        Scriere s;
        s.disciplinaPlan = text(rand, u"disciplina_plan"_s);
        int ales = rev.at(i).ales;
        // With one candidate the row shows it; write that one when "ales" says nothing.
        if (cand.size() == 1 && ales < 0)
            ales = 0;
        // A position outside the list, including -1, counts as no choice. The column is still
        // written, with a null pair and an empty teacher.
        const std::optional<QJsonObject> ales_ =
            ales >= 0 && ales < cand.size() ? std::optional<QJsonObject>(cand.at(ales)) : std::nullopt;
        bool ok = false;
        s.numar = rev.at(i).numar.trimmed().toInt(&ok);
        if (!ok)
            s.numar = 0;
        // The range comes before the occupied check, so an unreadable number, set to 0 above, is
        // reported as outside 1-25.
        if (s.numar < 1 || s.numar > 25) {
            s.eroare = u"„"_s + s.disciplinaPlan + u"\": coloana trebuie 1-25"_s;
        } else if (ocupate.contains(s.numar)) {
            // Proposals only fill free columns; never write over one.
            s.eroare = u"„"_s + s.disciplinaPlan + u"\": coloana "_s + QString::number(s.numar) + u" este deja ocupată"_s;
        } else {
            // Reserves the number for the rows that follow: if two ticked rows both ask for a free
            // column 3, the first gets it and the second is reported as occupied.
            ocupate.insert(s.numar);
            const bool cds = eRandCds(rand);
            // The name as edited in the review, not the one in the proposal. It goes into exactly
            // one of the two fields below, and the other is sent empty.
            const QString disc = rev.at(i).disciplina.trimmed();
            s.corp = QJsonObject{
                {u"id_catalog_ordine_discipline_predate"_s, idCatalog},
                {u"ordine"_s, s.numar},
                {u"cadru_disciplina"_s, ales_ ? ales_->value(u"id_discipline_notare"_s) : QJsonValue()},
                {u"numele_prenumele"_s,
                 ales_ ? QString(text(*ales_, u"nume"_s) + u" / "_s + text(*ales_, u"disciplina_cadru"_s)) : QString()},
                {u"disci_standard"_s, cds ? QString() : disc},
                {u"cds_optional"_s, cds ? disc : QString()}};
        }
        out.append(s);
    }
    return out;
}

// Names the column and the planned discipline, so that errors joined into one line by mesajScrieri
// can still be told apart.
QString eroareScriere(const Scriere &scriere, const QString &mesaj)
{
    return u"col. "_s + QString::number(scriere.numar) + u" „"_s + scriere.disciplinaPlan + u"\": "_s + mesaj;
}

// A single error turns the whole message orange, but the number of columns written is still given,
// since part of the batch may have gone through.
Mesaj mesajScrieri(int scrise, const QStringList &erori)
{
    if (!erori.isEmpty())
        return {u"Scrise "_s + QString::number(scrise) + u" coloane; "_s + QString::number(erori.size()) + u" erori: "_s
                    + erori.join(u" · "_s),
                Mesaj::Ton::Portocaliu};
    return {u"Scrise "_s + QString::number(scrise) + u" coloane. Dirigintele le poate ajusta oricând."_s,
            Mesaj::Ton::Verde};
}

} // namespace catalog_ordine
