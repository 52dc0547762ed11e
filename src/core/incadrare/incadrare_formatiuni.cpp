/*
 * Turns the JSON of study formations, framework plans and allocations into display texts, and
 * carries a formation through its edit form. Counts go through numarFormatiune and hours through
 * textOra, so missing values are shown in one way throughout. For editing, din fills the form from
 * a record, text and denumire read it, and inregistrare builds the record to send; cheiText is the
 * key list that din and inregistrare share. Apart from constant tables nothing is kept between
 * calls.
 */
#include "core/incadrare/incadrare_formatiuni.h"

#include "core/incadrare/incadrare_logic.h"
#include "foundation/json_util.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace incadrare {

namespace {

constexpr quint32 kVerdeFormatiuni = 0xFF2E7D32;
constexpr quint32 kPortocaliuFormatiuni = 0xFFE65100;
constexpr quint32 kGriFormatiuni = 0xFF757575;
constexpr quint32 kAlbastruFormatiuni = 0xFF0D47A1;

// The fallback serves absent values and also texts that are no number, because intSauNul gives
// nothing for both.
int numarFormatiune(const QJsonObject &o, const QString &cheie, int absent)
{
    return intSauNul(o.value(cheie)).value_or(absent);
}

// Writes one hour value: 2.0 becomes "2", 1.5 becomes "1,5", and a text that is no number passes
// unchanged.
QString textOra(const QJsonValue &v)
{
    if (json::isAbsent(v))
        return u"—"_s;
    const QString text = json::textForm(v);
    const std::optional<double> d = json::real(v);
    if (!d)
        return text;
    // The bound keeps the cast within qint64 and in the range where a double still holds whole
    // numbers exactly.
    if (std::floor(*d) == *d && std::abs(*d) < 9.0e15)
        return QString::number(static_cast<qint64>(*d));
    return QString::number(*d, 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
}

} // namespace

QString descriere(const QJsonObject &f)
{
    QStringList parti;
    const QString ani = json::text(f, u"ani_studiu").trimmed();
    // A "+" marks several years taught together: "1+3+4" becomes "SIMULTAN — anii 1, 3, 4". That
    // list takes the place of "an_studiu", which is then not read.
    if (ani.contains(u'+'))
        parti.append(u"SIMULTAN — anii "_s + QString(ani).replace(u"+"_s, u", "_s));
    else if (!json::isAbsent(f.value(u"an_studiu"_s)))
        parti.append(u"anul "_s + json::text(f, u"an_studiu"));
    for (const char16_t *cheie : {u"filiera", u"profil", u"specializare"}) {
        const QString t = json::text(f, cheie).trimmed();
        if (!t.isEmpty())
            parti.append(t);
    }
    const QString forma = json::text(f, u"forma").trimmed();
    // The day form is the ordinary one and is left out, however it is capitalised.
    if (!forma.isEmpty() && forma.toLower() != u"zi")
        parti.append(forma);
    return parti.isEmpty() ? u"—"_s : parti.join(u" · "_s);
}

QList<EtichetaStare> eticheteStare(const QJsonObject &f)
{
    QList<EtichetaStare> e;
    const int legate = numarFormatiune(f, u"nr_clase"_s, 0);
    const int nelegate = numarFormatiune(f, u"nr_clase_nelegate"_s, 0);
    // Linked classes win over unlinked ones: with 2 linked and 1 unlinked the label is just "2 în
    // încadrare". The unlinked count still enters totalNelegate.
    if (legate >= 1)
        e.append({QString::number(legate) + u" în încadrare"_s, kVerdeFormatiuni});
    else if (nelegate >= 1)
        e.append({QString::number(nelegate) + u" nelegate"_s, kPortocaliuFormatiuni});
    else
        e.append({u"nefolosită"_s, kGriFormatiuni});
    if (json::text(f, u"sursa") == u"promovat")
        e.append({u"promovată"_s, kAlbastruFormatiuni});
    // An absent "activ" counts as 1, so a row without the key is not marked inactive. The edit
    // form reads it the same way.
    if (numarFormatiune(f, u"activ"_s, 1) == 0)
        e.append({u"inactivă"_s, kGriFormatiuni});
    return e;
}

int totalNelegate(const QList<QJsonObject> &formatiuni)
{
    int total = 0;
    for (const QJsonObject &f : formatiuni)
        total += numarFormatiune(f, u"nr_clase_nelegate"_s, 0);
    return total;
}

QString ore(const QJsonValue &minim, const QJsonValue &maxim)
{
    const QString a = textOra(minim);
    const QString b = textOra(maxim);
    // The texts are compared, not the values, so 2 and 2.0 collapse to "2" and two absent values
    // to a single "—".
    return a == b ? a : a + u"–"_s + b;
}

// TC and TOTAL are present in the line even without values, then shown as "—"; CD and CDS join
// when their hours are above 0.
BandaTotaluri bandaTotaluri(const QJsonObject &t)
{
    const auto peste0 = [&t](const char16_t *cheie) { return json::real(t.value(cheie)).value_or(0) > 0; };
    QStringList parti{u"TC "_s + ore(t.value(u"tc_ore"_s), t.value(u"tc_ore"_s))};
    if (peste0(u"cd_ore"))
        parti.append(u"CD "_s + ore(t.value(u"cd_ore"_s), t.value(u"cd_ore"_s)));
    BandaTotaluri b;
    // The maximum alone decides on the CDS part, so a range such as "0–3" is still shown. The same
    // text goes into the line and the note, which keeps the two in agreement.
    if (peste0(u"cds_max")) {
        const QString cds = ore(t.value(u"cds_min"_s), t.value(u"cds_max"_s));
        parti.append(u"CDS "_s + cds);
        b.notaCds = u"CDS-ul se alege în limita a "_s + cds
            + u" ore. Valorile de pe fiecare arie, mai jos, sunt plafonul acelei arii — nu se adună între ele."_s;
    }
    parti.append(u"TOTAL "_s + ore(t.value(u"total_min"_s), t.value(u"total_max"_s)) + u" ore/săpt."_s);
    b.linie = parti.join(u"   ·   "_s);
    return b;
}

QString etichetaTabPlan(const QJsonObject &intrare)
{
    const QJsonValue an = intrare.value(u"an_studiu"_s);
    if (json::isAbsent(an))
        return u"—"_s;
    // An empty optional does not equal 0, so a year that cannot be read falls through to "anul"
    // with its own text.
    if (intSauNul(an) == 0)
        return u"preg."_s;
    return u"anul "_s + json::textForm(an);
}

QString textAct(const QJsonObject &intrare)
{
    const QJsonValue planV = intrare.value(u"plan"_s);
    if (!planV.isObject())
        return {};
    const QJsonObject plan = planV.toObject();
    QString t = json::text(plan, u"emitent") + u' ' + json::text(plan, u"numar") + u'/' + json::text(plan, u"an_act");
    if (plan.contains(u"specializare"_s))
        t += u" — "_s + json::text(plan, u"specializare");
    return t;
}

QString textOriginePlan(const QJsonObject &intrare)
{
    const QString s = json::text(intrare, u"sursa_plan");
    if (s == u"formatiune")
        return u"confirmat pe formaţiune"_s;
    if (s == u"manual")
        return u"ales acum"_s;
    if (s == u"potrivire")
        return u"dedus din filieră/profil/specializare"_s;
    // An unknown or missing source gives an empty text, not a guess at the origin.
    return {};
}

bool oferaSelectorPlan(const QJsonObject &intrare, bool oSinguraIntrare)
{
    // toArray is empty for a missing list, so such an entry offers no selector.
    return oSinguraIntrare && intrare.value(u"candidati"_s).toArray().size() >= 2;
}

QString textCandidat(const QJsonObject &c)
{
    QStringList parti;
    for (const char16_t *cheie : {u"filiera", u"profil", u"specializare"}) {
        const QString t = json::text(c, cheie).trimmed();
        if (!t.isEmpty())
            parti.append(t);
    }
    // Unlike descriere, a candidate with none of the three gives an empty text and no dash.
    return parti.join(u" · "_s);
}

bool poateConfirmaPlan(bool ocupat, std::optional<int> curent, std::optional<int> initial)
{
    // With no initial plan any choice differs from it and can be confirmed; choosing the resolved
    // plan again cannot.
    return !ocupat && curent.has_value() && curent != initial;
}

// A row without a name is a slot the school fills. Its remark then becomes the title and is left
// out of the subtitle; with a name, the remark closes the subtitle after area and type.
RandAlocare randAlocare(const QJsonObject &a)
{
    const QString denumire = json::text(a, u"denumire").trimmed();
    const QString aria = json::text(a, u"aria").trimmed();
    const QString tip = json::text(a, u"tip").trimmed();
    const QString obs = json::text(a, u"observatii").trimmed();
    RandAlocare r;
    QStringList sub;
    const auto adauga = [&sub](const QString &t) {
        if (!t.isEmpty())
            sub.append(t);
    };
    adauga(aria);
    adauga(tip);
    if (denumire.isEmpty()) {
        r.laAlegere = true;
        r.titlu = obs.isEmpty() ? u"La alegerea şcolii"_s : obs;
    } else {
        r.titlu = denumire;
        adauga(obs);
    }
    r.subtitlu = sub.join(u"  ·  "_s);
    r.ore = ore(a.value(u"ore_min"_s), a.value(u"ore_max"_s));
    return r;
}

// A missing list in the answer leaves the matching field empty, since toArray gives an empty
// array.
PreluareSimulata preluareSimulata(const QJsonObject &raspuns)
{
    PreluareSimulata p;
    for (const QJsonValue &v : raspuns.value(u"adaugate"_s).toArray())
        p.adaugate.append(v.toObject());
    for (const QJsonValue &v : raspuns.value(u"sarite"_s).toArray())
        p.sarite.append(json::textForm(v));
    for (const QJsonValue &v : raspuns.value(u"ignorate"_s).toArray())
        p.ignorate.append(json::textForm(v));
    return p;
}

// Mentions the added and skipped formations; the ignored ones stay in "ignorate" for the caller to
// show.
QString textRezumatPreluare(const PreluareSimulata &p)
{
    QString t = QString::number(p.adaugate.size()) + u" formaţiuni de adăugat"_s;
    if (!p.sarite.isEmpty())
        t += u", "_s + QString::number(p.sarite.size()) + u" există deja (se sar)"_s;
    return t + u'.';
}

// A key added here is read by din and sent by inregistrare without further change, as text unless
// it is also named in their numeric tests.
const QStringList &FormularFormatiune::cheiText()
{
    static const QStringList chei{u"tip_formatiune"_s, u"nume_clasa"_s, u"ani_studiu"_s,   u"forma"_s,
                                  u"alternativa"_s,    u"limba"_s,      u"filiera"_s,      u"profil"_s,
                                  u"specializare"_s,   u"domeniu"_s,    u"intensiv"_s,     u"bilingv"_s,
                                  u"dual"_s,           u"efectiv"_s,    u"cod_clasa_siiir"_s, u"observatii"_s};
    return chei;
}

FormularFormatiune FormularFormatiune::din(const std::optional<QJsonObject> &f)
{
    FormularFormatiune form;
    // All keys start as empty texts, so a new form and an edited one have the same shape.
    for (const QString &cheie : cheiText())
        form.texte.insert(cheie, QString());
    if (!f)
        return form;
    form.idFormatiune = intSauNul(f->value(u"id_formatiune"_s));
    for (const QString &cheie : cheiText()) {
        const QJsonValue v = f->value(cheie);
        const bool numeric = cheie == u"efectiv" || cheie == u"cod_clasa_siiir";
        // A number below 1 means not filled in and leaves the field empty. inregistrare writes 0
        // for an empty field, so 0 survives opening and saving.
        if (numeric && intSauNul(v).value_or(0) < 1)
            continue;
        form.texte.insert(cheie, json::textForm(v));
    }
    form.activ = numarFormatiune(*f, u"activ"_s, 1) == 1;
    return form;
}

QString FormularFormatiune::denumire() const
{
    static const QRegularExpression spatii(u"\\s+"_s);
    const QString t = text(u"tip_formatiune"_s).trimmed() + u' ' + text(u"nume_clasa"_s).trimmed();
    // The outer trim removes the joining blank when one part is empty. With both empty the result
    // is empty too, and poateSalva refuses the form.
    return t.trimmed().replace(spatii, u" "_s);
}

QJsonObject FormularFormatiune::inregistrare() const
{
    QJsonObject r;
    // The id is present when an existing record is edited; a new one goes without the key.
    if (idFormatiune)
        r.insert(u"id_formatiune"_s, *idFormatiune);
    for (const QString &cheie : cheiText()) {
        const QString t = text(cheie).trimmed();
        const bool numeric = cheie == u"efectiv" || cheie == u"cod_clasa_siiir";
        if (numeric && t.isEmpty())
            r.insert(cheie, 0);
        else
            r.insert(cheie, t);
    }
    r.insert(u"activ"_s, activ ? 1 : 0);
    return r;
}

} // namespace incadrare
