/*
 * Turns the server's JSON records into the labels, colours, rows and lists shown for document
 * templates, and holds the two forms that go back to it. JSON fields are read mainly through
 * textScim, areScim and intScim, so a number sent as text counts the same as a number. The
 * functions are free of side effects and share only constant tables built on first use. The state
 * to edit lives in FormDateUnitate: dinRaspuns fills it, alegeTip and comutaNivel change it, and
 * corp turns it back into JSON.
 */
#include "core/documente_word/scim_logic.h"

#include "core/format_ro.h"
#include "foundation/json_util.h"
#include "core/limite_data.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace scim {
namespace {

// One row of the status table; the status key itself is the hash key.
struct StatusScim
{
    QString eticheta;
    QColor culoare;
};

// Statuses missing here, "neimplementat" among them, get their label and colour from the defaults
// in statusEticheta and statusCuloare.
const QHash<QString, StatusScim> &tabelStatusScim()
{
    // The colours are written 0xAARRGGBB, but this QColor constructor ignores the alpha byte and
    // makes each one opaque.
    static const QHash<QString, StatusScim> t{
        {u"gata_utilizare"_s, {u"gata de utilizare"_s, QColor(0xFF4CAF50)}},
        {u"in_lucru"_s, {u"în lucru"_s, QColor(0xFFFFC107)}},
        {u"model_identificat"_s, {u"model identificat"_s, QColor(0xFF2196F3)}},
        {u"arhivat"_s, {u"arhivat"_s, QColor(0xFF9E9E9E)}},
    };
    return t;
}

struct TipScim
{
    QString icon;
    QColor culoare;
};

// Keys are matched exactly, case included; tipIcon and tipCuloare supply the fallback for a type
// not listed here.
const QHash<QString, TipScim> &tabelTipScim()
{
    static const QHash<QString, TipScim> t{
        {u"procedura_operationala"_s, {u"task_alt"_s, QColor(0xFF3F51B5)}},
        {u"procedura_sistem"_s, {u"rule_folder"_s, QColor(0xFF673AB7)}},
        {u"document_managerial"_s, {u"description"_s, QColor(0xFF9E9E9E)}},
        {u"decizie"_s, {u"gavel"_s, QColor(0xFFFF9800)}},
        {u"hotarare"_s, {u"how_to_vote"_s, QColor(0xFFF44336)}},
        {u"proces_verbal"_s, {u"edit_note"_s, QColor(0xFF009688)}},
        {u"raport"_s, {u"assessment"_s, QColor(0xFF2196F3)}},
        {u"plan"_s, {u"event_note"_s, QColor(0xFF4CAF50)}},
        {u"regulament"_s, {u"menu_book"_s, QColor(0xFF795548)}},
        {u"fisa_post"_s, {u"badge"_s, QColor(0xFFE91E63)}},
        {u"fisa_evaluare"_s, {u"star_rate"_s, QColor(0xFF9C27B0)}},
        {u"adeverinta"_s, {u"verified"_s, QColor(0xFF00BCD4)}},
        {u"situatie_statistica"_s, {u"bar_chart"_s, QColor(0xFFFFC107)}},
        {u"formular_oficial"_s, {u"assignment"_s, QColor(0xFF1565C0)}},
        // The icon font carries no "edit_document"; its nearest glyph.
        {u"formular"_s, {u"note_alt"_s, QColor(0xFF03A9F4)}},
        {u"registru"_s, {u"menu_book"_s, QColor(0xFF607D8B)}},
        {u"contract"_s, {u"handshake"_s, QColor(0xFFFF5722)}},
    };
    return t;
}

// Takes a plain UTF-16 literal, so callers write u"tip" without the _s suffix.
QString textScim(const QJsonObject &o, const char16_t *cheie)
{
    return json::textForm(o.value(QString::fromUtf16(cheie)));
}

// Tells a missing value from one that is present, for the parts of a line that are left out
// together with their punctuation.
bool areScim(const QJsonObject &o, const char16_t *cheie)
{
    return !json::isAbsent(o.value(QString::fromUtf16(cheie)));
}

// Only a truly empty text becomes the dash; one made of blanks is kept.
QString sauLinie(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}

} // namespace

QString statusEticheta(const QString &status)
{
    // The default row carries just the label, because the colour of an unknown status is chosen
    // separately in statusCuloare.
    return tabelStatusScim().value(status, {u"neimplementat"_s, {}}).eticheta;
}

QColor statusCuloare(const QString &status)
{
    return tabelStatusScim().value(status, {{}, QColor(0xFFE0E0E0)}).culoare;
}

QString tipIcon(const QString &tip)
{
    return tabelTipScim().value(tip, {u"article"_s, {}}).icon;
}

QColor tipCuloare(const QString &tip)
{
    return tabelTipScim().value(tip, {{}, QColor(0xFF9E9E9E)}).culoare;
}

QString iconCompartiment(const QString &icon)
{
    // The list works as a filter: a name outside it would reach the icon font unverified, so it is
    // replaced by the folder.
    static const QStringList cunoscute{u"dashboard"_s,         u"school"_s,          u"folder_shared"_s,
                                       u"account_balance"_s,   u"shopping_cart"_s,   u"menu_book"_s,
                                       u"engineering"_s,       u"verified"_s,        u"child_care"_s,
                                       u"family_restroom"_s,   u"health_and_safety"_s, u"restaurant"_s,
                                       u"business"_s,          u"gavel"_s,           u"assignment"_s,
                                       u"groups"_s,            u"fact_check"_s,      u"shield"_s};
    return cunoscute.contains(icon) ? icon : u"folder"_s;
}

// A fractional number gives 0, as QJsonValue::toInt accepts only whole ones, and so does text that
// is not an integer: " 12 " gives 12, "12.5" gives 0. Booleans also give 0, so flags such as
// "are_docx" count only as 1 or "1".
int intScim(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInt();
    if (value.isString())
        return value.toString().trimmed().toInt();
    return 0;
}

// An empty status is given a name here, so that comparisons and the label table see the same value
// for it.
QString statusDin(const QJsonObject &t)
{
    const QString s = textScim(t, u"status_implementare");
    return s.isEmpty() ? u"neimplementat"_s : s;
}

bool poateDeschide(const QJsonObject &t)
{
    return intScim(t.value(u"are_docx"_s)) == 1 && statusDin(t) == u"gata_utilizare";
}

// An entry that is not an object becomes an empty one, reads as "neimplementat" and is dropped.
QList<QJsonObject> filtreazaLista(const QJsonArray &templateuri)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : templateuri) {
        const QJsonObject t = v.toObject();
        if (statusDin(t) == u"gata_utilizare" && intScim(t.value(u"necesita_revizuire"_s)) != 1)
            out.append(t);
    }
    return out;
}

// The status is not looked at, so unfinished templates can appear in a search; poateDeschide
// decides whether one may be opened.
QList<QJsonObject> filtreazaCautare(const QJsonArray &rezultate)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : rezultate)
        if (intScim(v.toObject().value(u"necesita_revizuire"_s)) != 1)
            out.append(v.toObject());
    return out;
}

// With "nume" Secretariat, 12 templates and 3 automatic ones the text is "Secretariat  (12 ·⚡3)";
// with none automatic it is "Secretariat  (12)".
QString etichetaCompartiment(const QJsonObject &c)
{
    QString text = textScim(c, u"nume") + u"  ("_s + QString::number(intScim(c.value(u"nr_template"_s)));
    const int automate = intScim(c.value(u"nr_auto"_s));
    if (automate >= 1)
        text += u" ·⚡"_s + QString::number(automate);
    return text + u')';
}

// For 12 templates of which 3 automatic the badge reads "12·⚡3", without the blank that
// etichetaCompartiment puts before the dot.
std::optional<QString> insignaCategorie(const QJsonObject &c)
{
    const int total = intScim(c.value(u"nr_template"_s));
    if (total < 1)
        return std::nullopt;
    const int automate = intScim(c.value(u"nr_auto"_s));
    return automate >= 1 ? QString::number(total) + u"·⚡"_s + QString::number(automate) : QString::number(total);
}

std::optional<int> primaCategorieCuTemplate(const QJsonArray &categorii)
{
    for (const QJsonValue &v : categorii)
        if (intScim(v.toObject().value(u"nr_template"_s)) >= 1)
            return intScim(v.toObject().value(u"id"_s));
    return std::nullopt;
}

QString textTip(const QString &tip)
{
    // replace edits in place, so it works on a copy of the constant argument.
    return QString(tip).replace(u'_', u' ');
}

// Rearranges text rather than converting a date: "2024-03-05T10:00" gives "05.03.2024". The three
// groups only have to read as integers; the separators and the calendar are not checked.
std::optional<QString> formatDataScurta(const QJsonValue &value)
{
    const QString text = json::textForm(value);
    if (json::isAbsent(value) || text.size() < 10)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    text.mid(0, 4).toInt(&ok1);
    text.mid(5, 2).toInt(&ok2);
    text.mid(8, 2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    // Built from the text and not from the parsed numbers, which keeps the leading zeros.
    return text.mid(8, 2) + u'.' + text.mid(5, 2) + u'.' + text.mid(0, 4);
}

// The fallback applies only when the legislative date is absent; one that is present but
// unreadable gives no date at all.
std::optional<QString> dataRand(const QJsonObject &t)
{
    const QJsonValue leg = t.value(u"data_ultima_actualizare_legislativa"_s);
    return formatDataScurta(json::isAbsent(leg) ? t.value(u"data_actualizare"_s) : leg);
}

// The order matters beyond display: FormDateUnitate::corp sends the chosen levels in this same
// order.
const QList<std::pair<QString, QString>> &niveluri()
{
    static const QList<std::pair<QString, QString>> n{
        {u"anteprescolar"_s, u"Antepreșcolar (creșă)"_s}, {u"prescolar"_s, u"Preșcolar (grădiniță)"_s},
        {u"primar"_s, u"Primar"_s},   {u"gimnazial"_s, u"Gimnazial"_s},
        {u"liceal"_s, u"Liceal"_s},   {u"profesional"_s, u"Profesional"_s},
        {u"postliceal"_s, u"Postliceal"_s}};
    return n;
}

// An unknown key is returned as it is, so a level the table does not know still shows up.
QString etichetaNivel(const QString &cheie)
{
    for (const auto &[k, nume] : niveluri())
        if (k == cheie)
            return nume;
    return cheie;
}

// Any type other than "particular" counts as a state unit. With the levels primar and gimnazial
// the result is "Unitate de stat · Primar, Gimnazial".
std::optional<QString> etichetaUnitate(const std::optional<QJsonObject> &setari)
{
    if (!setari)
        return std::nullopt;
    QString text = setari->value(u"tip_unitate"_s).toString() == u"particular" ? u"Unitate particulară"_s
                                                                                : u"Unitate de stat"_s;
    QStringList nume;
    for (const QJsonValue &v : setari->value(u"niveluri"_s).toArray())
        nume.append(etichetaNivel(json::textForm(v)));
    if (!nume.isEmpty())
        text += u" · "_s + nume.join(u", "_s);
    return text;
}

// Rows come in display order. "Model oficial" and "Observații" appear only when they have text;
// the other rows are always present, so some use a dash or "?" for a missing value.
QList<RandDetaliu> proprietatiDetaliu(const QJsonObject &d)
{
    QList<RandDetaliu> r;
    r.append({u"Compartiment"_s, textScim(d, u"compartiment_nume")});
    QString categorie;
    // The parent is put in front only when there is one, giving "Parent › Category" or just the
    // category.
    if (areScim(d, u"parinte_nume"))
        categorie = textScim(d, u"parinte_nume") + u" › "_s;
    r.append({u"Categorie"_s, categorie + textScim(d, u"categorie_nume")});
    r.append({u"Tip document"_s, textScim(d, u"tip")});
    if (!textScim(d, u"model_oficial").trimmed().isEmpty())
        r.append({u"Model oficial"_s, textScim(d, u"model_oficial")});
    r.append({u"Status"_s, statusEticheta(statusDin(d))});
    r.append({u"Versiune"_s, sauLinie(textScim(d, u"versiune_curenta"))});
    const bool areFisier = intScim(d.value(u"are_docx"_s)) == 1;
    const QString marime = areScim(d, u"docx_size") ? textScim(d, u"docx_size") : u"?"_s;
    r.append({u"Are docx"_s, areFisier ? u"DA ("_s + marime + u" bytes)"_s : u"NU"_s});
    r.append({u"Auto-populare"_s, intScim(d.value(u"auto_populare"_s)) == 1 ? u"DA ⚡"_s : u"nu"_s});
    r.append({u"Necesită revizuire"_s, intScim(d.value(u"necesita_revizuire"_s)) == 1 ? u"DA ⚠"_s : u"nu"_s});
    r.append({u"Sursă model"_s, sauLinie(textScim(d, u"sursa_model"))});
    // The server's dates as it sends them.
    r.append({u"Ultima act. formă"_s, sauLinie(textScim(d, u"data_ultima_actualizare_forma"))});
    r.append({u"Ultima act. legislativă"_s, sauLinie(textScim(d, u"data_ultima_actualizare_legislativa"))});
    if (!textScim(d, u"observatii_implementare").isEmpty())
        r.append({u"Observații"_s, textScim(d, u"observatii_implementare")});
    return r;
}

// A full line reads "• lege 5/2024 — Titlu  (art. 3)"; without a year the "/2024" goes, and
// without an article the bracket goes.
QStringList liniiReferinte(const QJsonArray &referinte)
{
    QStringList out;
    for (const QJsonValue &v : referinte) {
        const QJsonObject o = v.toObject();
        QString linie = u"• "_s + textScim(o, u"tip") + u' ' + textScim(o, u"numar");
        if (areScim(o, u"an"))
            linie += u'/' + textScim(o, u"an");
        linie += u" — "_s + textScim(o, u"titlu");
        if (areScim(o, u"articol"))
            linie += u"  ("_s + textScim(o, u"articol") + u')';
        out.append(linie);
    }
    return out;
}

QStringList liniiVersiuni(const QJsonArray &versiuni)
{
    QStringList out;
    for (const QJsonValue &v : versiuni) {
        const QJsonObject o = v.toObject();
        QString linie = u"• "_s + textScim(o, u"versiune") + u" — "_s
                        + textScim(o, u"data_creare") + u' ';
        if (areScim(o, u"motiv_upgrade"))
            linie += u'(' + textScim(o, u"motiv_upgrade") + u')';
        out.append(linie);
    }
    return out;
}

// A full line reads "• [mare] lege 5/2024 — descriere"; the slash is written only together with a
// year.
QStringList liniiImpacturi(const QJsonArray &impacturi)
{
    QStringList out;
    for (const QJsonValue &v : impacturi) {
        const QJsonObject o = v.toObject();
        QString linie = u"• ["_s + textScim(o, u"severitate") + u"] "_s + textScim(o, u"legislatie_tip") + u' '
                        + textScim(o, u"legislatie_numar");
        if (areScim(o, u"legislatie_an"))
            linie += u'/' + textScim(o, u"legislatie_an");
        out.append(linie + u" — "_s + textScim(o, u"descriere"));
    }
    return out;
}

// Values are copied as raw JSON, so their types survive, and a key missing from the detail stays
// missing. The two fields that poateDeschide reads are among those kept, so it gives the same
// answer for this record as for the full detail.
QJsonObject recordDinDetaliu(const QJsonObject &d)
{
    QJsonObject r;
    for (const QString &cheie : {u"id"_s, u"cod"_s, u"denumire"_s, u"are_docx"_s, u"status_implementare"_s})
        r.insert(cheie, d.value(cheie));
    return r;
}

// Matches anywhere and in lower case only: "a.docx.docx" gives "a", while "A.DOCX" stays.
QString numeFaraDocx(QString nume)
{
    return nume.remove(u".docx"_s, Qt::CaseSensitive);
}

// Compares just the four-byte signature of a ZIP entry header. Any other ZIP with entries passes
// too, and empty or shorter data fails.
bool pareDocx(const QByteArray &bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

// ---- unit settings

const QStringList &FormDateUnitate::cheiText()
{
    // dinRaspuns and corp both loop over this list, so a key added here is loaded and sent without
    // further changes.
    static const QStringList chei{u"director_act_nr"_s,       u"director_act_data"_s, u"director_act_emitent"_s,
                                  u"fondator_denumire"_s,     u"fondator_cui"_s,      u"fondator_sediu"_s,
                                  u"fondator_reprezentant"_s, u"mentiune_autorizare"_s};
    return chei;
}

// Saved settings win over suggestions as a whole: once they exist, a text field saved empty stays
// empty. Only the unit type falls back to the suggestion when the saved one is empty.
FormDateUnitate FormDateUnitate::dinRaspuns(const QJsonObject &data)
{
    FormDateUnitate f;
    const QJsonValue setariV = data.value(u"setari"_s);
    const std::optional<QJsonObject> salvate =
        setariV.isObject() ? std::optional<QJsonObject>(setariV.toObject()) : std::nullopt;
    const QJsonObject sugestii = data.value(u"sugestii"_s).toObject();
    QString tip = salvate ? textScim(*salvate, u"tip_unitate") : QString();
    if (tip.isEmpty())
        tip = textScim(sugestii, u"tip_unitate");
    // Reduces the type to one of two values, so the rest of the form can compare it directly.
    f.tip = tip == u"particular" ? u"particular"_s : u"stat"_s;
    f.emitentSugerat = textScim(sugestii, u"director_act_emitent");
    // Gives each key an entry first, since without saved settings only some of them are filled
    // below.
    for (const QString &cheie : cheiText())
        f.campuri.insert(cheie, QString());
    // Without saved settings, the act's number and date are the only texts suggested for both unit
    // types.
    for (const char16_t *cheie : {u"director_act_nr", u"director_act_data"})
        f.campuri[QString::fromUtf16(cheie)] = textScim(salvate ? *salvate : sugestii, cheie);
    if (salvate) {
        for (const QString &cheie : cheiText())
            f.campuri[cheie] = json::textForm(salvate->value(cheie));
        for (const QJsonValue &v : salvate->value(u"niveluri"_s).toArray())
            f.niveluri.append(json::textForm(v));
    } else if (f.tip == u"stat") {
        // The suggested issuer is filled in for state units only, the same rule alegeTip applies
        // when the type changes.
        f.campuri[u"director_act_emitent"_s] = f.emitentSugerat;
    }
    // Only an explicit false switches this off; a missing key compares unequal to false and leaves
    // it true.
    f.disponibil = data.value(u"disponibil"_s) != QJsonValue(false);
    return f;
}

// Swaps the suggested issuer in or out without losing typed text: it is cleared for a private unit
// only while it still equals the suggestion, and filled for a state unit only when blank.
void FormDateUnitate::alegeTip(const QString &tipNou)
{
    QString &emitent = campuri[u"director_act_emitent"_s];
    if (tipNou == u"particular") {
        tip = u"particular"_s;
        if (emitent.trimmed() == emitentSugerat)
            emitent.clear();
    } else {
        tip = u"stat"_s;
        if (emitent.trimmed().isEmpty())
            emitent = emitentSugerat;
    }
}

void FormDateUnitate::comutaNivel(const QString &cheie, bool ales)
{
    // Removing first prevents duplicates when a level is chosen twice. The chosen level moves to
    // the end, which does not affect corp, as that follows the table's order.
    niveluri.removeAll(cheie);
    if (ales)
        niveluri.append(cheie);
}

// Does not look at the unit type, so the caller decides when the preview applies. With both fields
// filled it reads "Fondator: X · Y".
QString FormDateUnitate::previzualizareAntet() const
{
    const QString fondator = campuri.value(u"fondator_denumire"_s).trimmed();
    const QString mentiune = campuri.value(u"mentiune_autorizare"_s).trimmed();
    QString text = fondator.isEmpty() ? u"UNITATE DE ÎNVĂȚĂMÂNT PARTICULAR"_s : u"Fondator: "_s + fondator;
    if (!mentiune.isEmpty())
        text += u" · "_s + mentiune;
    return text;
}

QJsonObject FormDateUnitate::corp() const
{
    QJsonArray alese;
    // The scim:: prefix is needed because the member niveluri hides the function of that name.
    // Walking the table also drops saved keys it does not contain.
    for (const auto &[cheie, nume] : scim::niveluri())
        if (niveluri.contains(cheie))
            alese.append(cheie);
    QJsonObject o{{u"tip_unitate"_s, tip}, {u"niveluri"_s, alese}};
    for (const QString &cheie : cheiText()) {
        const QString valoare = campuri.value(cheie);
        o.insert(cheie, cheie == u"director_act_data" ? valoare : valoare.trimmed());
    }
    return o;
}

namespace {

// The captures are day, month and year in that order. The anchors make the whole text match, and
// the two separators may differ, as in "1.9/2024".
const QRegularExpression &tiparDataScim()
{
    static const QRegularExpression r(uR"(^(\d{1,2})[./-](\d{1,2})[./-](\d{4})$)"_s);
    return r;
}

} // namespace

bool dataValida(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    const QRegularExpressionMatch m = tiparDataScim().match(t);
    // The pattern alone would let 31.02.2024 through; QDate's calendar check refuses it.
    return m.hasMatch() && QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// Both ends belong to the range, and the upper one moves with the year of azi.
std::pair<QDate, QDate> limitePicker(QDate azi)
{
    return {QDate(1990, 1, 1), QDate(azi.year() + 1, 12, 31)};
}

QDate dataInitialaPicker(const QString &text, QDate azi)
{
    QDate data = azi;
    const QRegularExpressionMatch m = tiparDataScim().match(text.trimmed());
    // Counting from 1 January lets an impossible date roll over instead of becoming invalid:
    // 31.02.2024 goes to 1 February plus 30 days, which is 2 March 2024, and month 13 lands in
    // January of the next year.
    if (m.hasMatch())
        data = QDate(m.captured(3).toInt(), 1, 1)
                   .addMonths(m.captured(2).toInt() - 1)
                   .addDays(m.captured(1).toInt() - 1);
    const auto [prima, ultima] = limitePicker(azi);
    // Brings a typed year such as 1850 back into the range the picker can show.
    return LimiteData(prima, ultima).limiteaza(data);
}

// ---- header

const QList<CampAntet> &campuriAntet()
{
    static const QList<CampAntet> c{
        {u"UNITATEA_PJ"_s, u"Denumirea unității de învățământ"_s, u"ex. Școala Gimnazială „…” Localitatea"_s},
        {u"adresa"_s, u"Adresa"_s, u"ex. Str. Școlii nr. 1, loc. …, jud. …"_s},
        {u"telefon"_s, u"Telefon"_s, {}},
        {u"email"_s, u"Email"_s, {}},
        {u"www"_s, u"Site"_s, {}},
        {u"cif"_s, u"CIF / cod fiscal"_s, {}},
        {u"sirues"_s, u"Cod SIRUES"_s, {}},
        {u"isj_denumire"_s, u"Inspectoratul (emitentul deciziei directorului)"_s,
         u"gol = Inspectoratul Școlar Județean …"_s},
    };
    return c;
}

// Only keys from campuriAntet are compared, so other entries in either map are ignored. A key
// missing from a map counts as empty, and a field the user emptied is returned with an empty text
// rather than left out.
QMap<QString, QString> antetSchimbat(const QMap<QString, QString> &incarcat, const QMap<QString, QString> &acum)
{
    QMap<QString, QString> out;
    for (const CampAntet &c : campuriAntet()) {
        const QString nou = acum.value(c.cheie).trimmed();
        // Trimming both sides means that blanks alone are no change: " 123 " loaded and "123" now
        // gives no entry.
        if (nou != incarcat.value(c.cheie).trimmed())
            out.insert(c.cheie, nou);
    }
    return out;
}

} // namespace scim
