/*
 * Turns stored JSON rows into the editable state of the class, post-remarks and discipline
 * dialogs, and turns that state back into records to save. For a class, stareDialogClasa reads the
 * row and picks one of four naming modes; the step methods then rewrite the name, years and
 * formation id, and return whether the caller should follow with cerePlan. That method decides
 * between a plan request and a fixed note. The name in litera is the hub: the parsing functions
 * read years and letters out of it, and the composing functions write it back in a form they can
 * read. The remaining functions format plan lines, remarks and discipline rows for display.
 */
#include "core/incadrare/incadrare_clasa.h"

#include "core/incadrare/incadrare_logic.h"
#include "foundation/json_util.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace incadrare {

namespace {

// Position plus one is the school year, and both numeralRoman and anNumeral count on it, so the
// order must not change.
const QStringList kNumeraleClasa{u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s, u"VII"_s,
                                 u"VIII"_s, u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s, u"XIII"_s};
// Shown by cerePlan when the chosen option has no year and brings no note of its own.
const QString kNotaGradinita = u"La creșă și la grădiniță nu se aplică un plan-cadru pe discipline. "
                               "Treceți direct orele pe săptămână la această grupă."_s;

QString textClasa(const QJsonValue &v)
{
    return json::textForm(v);
}

// Leaves exactly one blank between words, which potrivesteAnLitera needs because it compares
// lengths: "V   A" becomes "V A".
QString strans(const QString &t)
{
    static const QRegularExpression blancuri(u"\\s+"_s);
    return QString(t).replace(blancuri, u" "_s).trimmed();
}

// An unknown numeral gives indexOf -1 and so 0, which is also the preparatory year. Callers
// therefore pass only what their patterns captured from the listed numerals.
int anNumeral(const QString &numeral)
{
    return int(kNumeraleClasa.indexOf(numeral)) + 1;
}

QString cuPunct(QString t)
{
    return t.replace(u',', u'.');
}

bool areId(const QList<QJsonObject> &randuri, const QString &cheie, int id)
{
    // An id that cannot be read is an empty optional, which never equals a number, so such rows
    // are passed over.
    return std::any_of(randuri.begin(), randuri.end(),
                       [&](const QJsonObject &r) { return intSauNul(r.value(cheie)) == id; });
}

std::optional<QJsonObject> formatiuneCuId(const QList<QJsonObject> &formatiuni, int id)
{
    for (const QJsonObject &f : formatiuni)
        if (intSauNul(f.value(u"id_formatiune"_s)) == id)
            return f;
    return std::nullopt;
}

// The years of a name or formation: kept only when there are two or more.
void aniPentruPlan(StareDialogClasa &s, const QList<int> &ani)
{
    // A single year is not kept, because the plan request names a year only for classes that join
    // several. The other branch clears both fields so that years from an earlier name do not
    // linger: "V+VI" sets 5, 6 and year 5, then "V" empties them.
    if (ani.size() >= 2) {
        s.aniClasa = ani;
        s.anStudiu = ani.first();
    } else {
        s.aniClasa.clear();
        s.anStudiu.reset();
    }
}

} // namespace

// ---- year options and class names

QList<OptiuneAn> OptiuneAn::din(const QList<QJsonObject> &randuri)
{
    QList<OptiuneAn> out;
    QStringList vazute;
    for (const QJsonObject &r : randuri) {
        const QString nume = textClasa(r.value(u"denumire"_s)).trimmed();
        // The name is the key by which optiuneAleasa finds an option, so blank and repeated names
        // are dropped; of two rows with the same name the first one stays.
        if (nume.isEmpty() || nume.startsWith(QChar(0)) || vazute.contains(nume))
            continue;
        vazute.append(nume);
        OptiuneAn o;
        o.denumire = nume;
        const QString eticheta = textClasa(r.value(u"eticheta"_s)).trimmed();
        o.eticheta = eticheta.isEmpty() ? nume : eticheta;
        o.detaliu = textClasa(r.value(u"detaliu"_s)).trimmed();
        o.grup = textClasa(r.value(u"grup"_s)).trimmed();
        o.nota = textClasa(r.value(u"nota"_s)).trimmed();
        const std::optional<int> an = intSauNul(r.value(u"an"_s));
        // A year outside 0..13 is left unset, and cerePlan then treats the option like a group
        // without a plan.
        if (an && *an >= 0 && *an <= 13)
            o.an = an;
        out.append(o);
    }
    // The dialog thus has options to choose from even when no row was usable.
    return out.isEmpty() ? optiuniAnRezerva() : out;
}

QList<OptiuneAn> optiuniAnRezerva()
{
    // Year 0 is the preparatory class throughout this code. It has no roman numeral, so it is
    // added by hand before the loop; for year 5 the loop gives the name "V" and the label "a V-a".
    QList<OptiuneAn> out{{u"Pregătitoare"_s, u"Pregătitoare"_s, {}, {}, 0, {}}};
    for (int an = 1; an <= 13; ++an)
        out.append({numeralRoman(an), u"a "_s + numeralRoman(an) + u"-a"_s, {}, {}, an, {}});
    const QString gradinita = u"Grădiniță (preșcolar)"_s;
    const QString cresa = u"Creșă (antepreșcolar)"_s;
    // These groups have no year, which is what makes cerePlan answer with a note instead of a
    // request. The crèche names carry an extra word so that they differ from the kindergarten
    // ones, since options are found by name.
    out.append({u"Grupa mică"_s, u"Grupa mică"_s, u"3–4 ani"_s, gradinita, std::nullopt, {}});
    out.append({u"Grupa mijlocie"_s, u"Grupa mijlocie"_s, u"4–5 ani"_s, gradinita, std::nullopt, {}});
    out.append({u"Grupa mare"_s, u"Grupa mare"_s, u"5–6 ani"_s, gradinita, std::nullopt, {}});
    out.append({u"Grupa mixtă"_s, u"Grupa mixtă"_s, u"vârste diferite"_s, gradinita, std::nullopt, {}});
    out.append({u"Grupa mică creșă"_s, u"Grupa mică — creșă"_s, u"0–12 luni"_s, cresa, std::nullopt, {}});
    out.append({u"Grupa mijlocie creșă"_s, u"Grupa mijlocie — creșă"_s, u"13–24 luni"_s, cresa, std::nullopt, {}});
    out.append({u"Grupa mare creșă"_s, u"Grupa mare — creșă"_s, u"25–36 luni"_s, cresa, std::nullopt, {}});
    out.append({u"Grupa mixtă creșă"_s, u"Grupa mixtă — creșă"_s, u"vârste diferite"_s, cresa, std::nullopt, {}});
    return out;
}

QString numeralRoman(int an)
{
    // The range is checked first because QList::at must not be given an index outside the list.
    return an >= 1 && an <= 13 ? kNumeraleClasa.at(an - 1) : QString();
}

QString normDenumire(const QString &text)
{
    // The two strings pair up by position and must stay equally long. Both the comma-below and the
    // cedilla forms of the letters are listed, so names typed either way compare equal: "Grupa
    // mică" and "GRUPA MICA" both give "GRUPA MICA".
    static const QString din = u"ĂÂÎȘŞȚŢ"_s;
    static const QString in = u"AAISSTT"_s;
    QString t = strans(text).toUpper();
    for (QChar &c : t) {
        const qsizetype p = din.indexOf(c);
        if (p >= 0)
            c = in.at(p);
    }
    return t;
}

QList<int> aniDinDenumire(const QString &nume)
{
    static const QRegularExpression separatori(u"[+/&]"_s);
    // The lookahead accepts a numeral only as a whole word, so "V A" gives 5 while a part such as
    // "ISTORIE" does not count as year 1.
    static const QRegularExpression numeral(u"^(XIII|XII|XI|IX|VIII|VII|VI|IV|III|II|I|V|X)(?![A-Za-z0-9_])"_s);
    QList<int> ani;
    // Parts without a recognised year are skipped and do not fail the whole name, unlike
    // potrivesteSimultan, which wants each part to fit.
    for (const QString &bucata : strans(nume.toUpper()).split(separatori)) {
        const QString parte = bucata.trimmed();
        if (parte.isEmpty())
            continue;
        if (parte.startsWith(u"PREG"_s)) {
            ani.append(0);
            continue;
        }
        const QRegularExpressionMatch m = numeral.match(parte);
        if (m.hasMatch())
            ani.append(anNumeral(m.captured(1)));
    }
    return ani;
}

std::optional<PartiSimultan> potrivesteSimultan(const QString &nume)
{
    static const QRegularExpression separatori(u"[+/&]"_s);
    // The pattern is anchored at both ends: a part is a year with at most one letter after a
    // blank, so "V A" fits and "V AB" or "V A sport" does not.
    static const QRegularExpression parteSim(
        u"^(PREG[ĂA]TITOARE|PREG\\.?|XIII|XII|XI|IX|VIII|VII|VI|IV|III|II|I|V|X)(?:\\s+([A-Z]))?$"_s);
    const QString t = strans(nume);
    if (!t.contains(separatori))
        return std::nullopt;
    const QStringList parti = t.split(separatori);
    if (parti.size() < 2 || parti.size() > 3)
        return std::nullopt;
    PartiSimultan out;
    for (const QString &p : parti) {
        const QRegularExpressionMatch m = parteSim.match(p.trimmed().toUpper());
        if (!m.hasMatch())
            return std::nullopt;
        const QString an = m.captured(1);
        out.ani.append(an.startsWith(u"PREG"_s) ? 0 : anNumeral(an));
        out.litere.append(m.captured(2).isEmpty() ? std::nullopt : std::optional<QChar>(m.captured(2).at(0)));
    }
    // A letter written only after the last year belongs to the whole class: "V+VI A" becomes V A
    // and VI A. With "V A+VI" the last part has no letter, so the second year stays without one.
    const bool doarUltima = out.litere.last()
        && std::all_of(out.litere.begin(), out.litere.end() - 1, [](const auto &l) { return !l; });
    if (doarUltima)
        std::fill(out.litere.begin(), out.litere.end(), out.litere.last());
    return out;
}

std::optional<AnLitera> potrivesteAnLitera(const QString &nume, const QList<OptiuneAn> &optiuni)
{
    const QString t = strans(nume);
    // A blank name counts as recognised with nothing chosen, which is different from no match;
    // this is how a new class opens in the year and letter mode.
    if (t.isEmpty())
        return AnLitera{};
    const QString n = normDenumire(t);
    for (const OptiuneAn &o : optiuni) {
        const QString d = normDenumire(o.denumire);
        if (n == d)
            return AnLitera{o.denumire, std::nullopt};
        // n cannot be empty here, since t was checked above, so back() has a character to return.
        const QChar ultima = n.back();
        // The name must be the option plus one blank and one letter. For "v b" and the option "V",
        // n is "V B" with 3 characters against 1 + 2, and the letter is B. The length test keeps
        // "Grupa mică" from matching "Grupa mică creșă".
        if (n.size() == d.size() + 2 && n.startsWith(d + u' ') && ultima >= u'A' && ultima <= u'Z')
            return AnLitera{o.denumire, ultima};
    }
    return std::nullopt;
}

std::optional<int> limbaImplicita(const QList<QJsonObject> &limbi)
{
    static const QString din = u"ăâîșşțţ"_s;
    static const QString in = u"aaisstt"_s;
    for (const QJsonObject &r : limbi) {
        QString t = textClasa(r.value(u"text"_s)).toLower();
        // Folding after toLower means the pairs need only small letters: "Română" becomes
        // "romana", which holds "roman". The search stops at the first such row, even if its id
        // cannot be read.
        for (QChar &c : t) {
            const qsizetype p = din.indexOf(c);
            if (p >= 0)
                c = in.at(p);
        }
        if (t.contains(u"roman"_s))
            return intSauNul(r.value(u"id"_s));
    }
    return std::nullopt;
}

QString compuneDenumire(const QString &denumire, std::optional<QChar> litera)
{
    return litera ? QString(denumire + u' ' + *litera).trimmed() : denumire;
}

QString compuneSimultan(const PartiSimultan &parti)
{
    QStringList ani;
    QStringList litere;
    for (qsizetype i = 0; i < parti.ani.size(); ++i) {
        // Slots where no year was chosen yet are left out together with their letters, so ani and
        // litere stay in step.
        if (!parti.ani.at(i))
            continue;
        const int an = *parti.ani.at(i);
        ani.append(an == 0 ? u"Pregătitoare"_s : numeralRoman(an));
        const auto l = i < parti.litere.size() ? parti.litere.at(i) : std::nullopt;
        litere.append(l ? QString(*l).trimmed() : QString());
    }
    // Fewer than two years do not make a joined class; the empty result is what aplicaSimultan
    // tests for.
    if (ani.size() < 2)
        return {};
    // A letter common to the parts is written once at the end, the form potrivesteSimultan spreads
    // back over them: 5 and 6 with A give "V+VI A". Different letters stay with their years, as in
    // "V A+VI B".
    if (std::all_of(litere.begin(), litere.end(), [&](const QString &l) { return l == litere.first(); }))
        return litere.first().isEmpty() ? ani.join(u'+') : QString(ani.join(u'+') + u' ' + litere.first());
    QStringList bucati;
    for (qsizetype i = 0; i < ani.size(); ++i)
        bucati.append(litere.at(i).isEmpty() ? ani.at(i) : QString(ani.at(i) + u' ' + litere.at(i)));
    return bucati.join(u'+');
}

// ---- the class dialog's state

const OptiuneAn *StareDialogClasa::optiuneAleasa() const
{
    if (!anAles)
        return nullptr;
    // The pointer goes into optiuni, so it is valid only while that list is unchanged.
    for (const OptiuneAn &o : optiuni)
        if (o.denumire == *anAles)
            return &o;
    return nullptr;
}

QStringList StareDialogClasa::lipsuri() const
{
    QStringList out;
    if (litera.trimmed().isEmpty())
        out.append(u"clasa"_s);
    bool ok = false;
    const double h = cuPunct(ore.trimmed()).toDouble(&ok);
    // Written as a negation so that a not-a-number value is refused along with zero and negative
    // hours.
    if (!ok || !(h > 0))
        out.append(u"orele pe săptămână"_s);
    // The structure is asked for only when there are structures to choose from.
    if (!structuri.isEmpty() && !(idStructuri && *idStructuri >= 1))
        out.append(u"structura"_s);
    if (!(limba && *limba >= 1))
        out.append(u"limba de predare"_s);
    return out;
}

QJsonObject StareDialogClasa::inregistrare() const
{
    QJsonObject r;
    // An edited class is identified by its own id alone; a new one needs the discipline it goes
    // under, and cds decides which id field names it.
    if (rand) {
        r.insert(u"id_clase"_s, rand->value(u"id_clase"_s));
    } else {
        r.insert(u"cds"_s, cds);
        r.insert(cds ? u"id_cds"_s : u"id_curs"_s, idDisciplina);
    }
    if (idFormatiune)
        r.insert(u"id_formatiune"_s, *idFormatiune);
    r.insert(u"litera"_s, litera.trimmed());
    r.insert(u"ore_tc"_s, cuPunct(ore));
    // Choices not made and a code that is not a number go into the record as 0.
    r.insert(u"id_structuri"_s, idStructuri.value_or(0));
    r.insert(u"limba"_s, limba.value_or(0));
    bool ok = false;
    const int siiir = cod.trimmed().toInt(&ok);
    r.insert(u"siiir"_s, ok ? siiir : 0);
    return r;
}

// Ends in one of three states: everything cleared for a blank name, a note for a group without a
// year, or loading with a request to send. Only the last returns a value, so the caller must not
// wait for an answer otherwise.
std::optional<CererePlan> StareDialogClasa::cerePlan()
{
    const QString n = litera.trimmed();
    if (n.isEmpty()) {
        plan.reset();
        eroarePlan.reset();
        notaPlan.reset();
        seIncarcaPlan = false;
        return std::nullopt;
    }
    // The chosen option counts only in the year and letter mode; in the others anAles may still
    // hold an earlier choice.
    const OptiuneAn *o = mod == ModClasa::anLitera ? optiuneAleasa() : nullptr;
    if (o && !o->an) {
        plan.reset();
        eroarePlan.reset();
        seIncarcaPlan = false;
        notaPlan = o->nota.isEmpty() ? kNotaGradinita : o->nota;
        return std::nullopt;
    }
    // The plan already held is not cleared here, so it stays in the state while the new one is
    // loading. The old error and note are dropped.
    seIncarcaPlan = true;
    eroarePlan.reset();
    notaPlan.reset();
    bool ok = false;
    const int c = cod.trimmed().toInt(&ok);
    return CererePlan{n, ok ? c : 0, anStudiu};
}

bool StareDialogClasa::linkMod(ModClasa nou)
{
    // Kept because the simultaneous branch below needs to know which mode the user came from after
    // mod has changed.
    const ModClasa vechi = mod;
    mod = nou;
    if (nou != ModClasa::formatiune)
        idFormatiune.reset();
    if (nou == ModClasa::formatiune || nou == ModClasa::anLitera) {
        aniClasa.clear();
        anStudiu.reset();
    }
    if (nou == ModClasa::anLitera) {
        // A name this mode can express is kept and split into its choices. Another name, such as
        // "V+VI", is cleared with its plan, since the year and letter fields could not show it.
        if (const auto al = potrivesteAnLitera(litera, optiuni)) {
            anAles = al->an;
            literaAleasa = al->litera;
        } else {
            anAles.reset();
            literaAleasa.reset();
            litera.clear();
            plan.reset();
            notaPlan.reset();
        }
        const OptiuneAn *o = optiuneAleasa();
        // True only for a group without a year, so that the caller runs cerePlan and its note
        // appears.
        return o && !o->an;
    }
    if (nou == ModClasa::simultan) {
        if (const auto p = potrivesteSimultan(litera)) {
            sim = *p;
            return false;
        }
        // Starts again with two empty slots, then carries over what the previous mode had: coming
        // from "V A", the first slot becomes 5 with A and the second waits for the user. The name
        // is emptied because one year is not yet a joined class.
        sim = PartiSimultan{{std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}};
        const OptiuneAn *o = vechi == ModClasa::anLitera ? optiuneAleasa() : nullptr;
        if (o) {
            sim.ani[0] = o->an;
            if (o->an)
                sim.litere[0] = literaAleasa;
        }
        litera.clear();
        plan.reset();
        notaPlan.reset();
        aniClasa.clear();
        anStudiu.reset();
    }
    return false;
}

bool StareDialogClasa::alegeFormatiune(int id)
{
    idFormatiune = id;
    const std::optional<QJsonObject> f = formatiuneCuId(formatiuni, id);
    litera = f ? textClasa(f->value(u"denumire"_s)) : QString();
    const std::optional<int> codF = f ? intSauNul(f->value(u"cod_clasa_siiir"_s)) : std::nullopt;
    // The formation's code only fills an empty field; a code already typed is left alone.
    if (codF && *codF > 0 && cod.trimmed().isEmpty())
        cod = QString::number(*codF);
    // Unlike aniPentruPlan, this keeps a single year in aniClasa, but anStudiu is still set only
    // for two or more: "5+6" gives year 5, "5" gives none.
    aniClasa = f ? aniFormatiune(f->value(u"ani_studiu"_s)) : QList<int>{};
    if (aniClasa.size() >= 2)
        anStudiu = aniClasa.first();
    else
        anStudiu.reset();
    return true;
}

bool StareDialogClasa::aplicaAnLitera()
{
    litera = compuneDenumire(anAles.value_or(QString()), literaAleasa);
    // The name now comes from the year and letter, so the link to a formation must go or the
    // record would still carry its id.
    idFormatiune.reset();
    aniClasa.clear();
    anStudiu.reset();
    return true;
}

bool StareDialogClasa::aplicaSimultan()
{
    litera = compuneSimultan(sim);
    idFormatiune.reset();
    // The years are read back from the composed name, so litera has to be set before this call.
    aniPentruPlan(*this, aniDinDenumire(litera));
    if (litera.trimmed().isEmpty()) {
        // With fewer than two years there is no name to ask a plan for, so the old plan is removed
        // and no request follows.
        plan.reset();
        return false;
    }
    return true;
}

bool StareDialogClasa::reciteste()
{
    aniPentruPlan(*this, aniDinDenumire(litera));
    return true;
}

StareDialogClasa stareDialogClasa(const std::optional<QJsonObject> &rand, int idDisciplina, bool cds,
                                  const QList<QJsonObject> &structuri, const QList<QJsonObject> &limbi,
                                  const QList<QJsonObject> &formatiuni, const QList<QJsonObject> &aniStudiu)
{
    StareDialogClasa s;
    s.rand = rand;
    s.idDisciplina = idDisciplina;
    s.cds = cds;
    s.structuri = structuri;
    s.limbi = limbi;
    s.formatiuni = formatiuni;
    s.optiuni = OptiuneAn::din(aniStudiu);
    // A new class is read as an empty object, so the lines below serve both cases.
    const QJsonObject r = rand.value_or(QJsonObject{});
    s.litera = textClasa(r.value(u"litera"_s));
    s.ore = rand ? fmt(r.value(u"ore_tc"_s)) : QString();
    const std::optional<int> siiir = intSauNul(r.value(u"siiir"_s));
    s.cod = siiir && *siiir >= 1 ? QString::number(*siiir) : QString();
    s.idStructuri = intSauNul(r.value(u"id_structuri"_s));
    s.limba = intSauNul(r.value(u"limba"_s));
    s.idFormatiune = intSauNul(r.value(u"id_formatiune"_s));
    const QString nume = s.litera.trimmed();
    // A row without a formation id is still linked to one when its name is the same after
    // trimming; the first match wins.
    if (!s.idFormatiune && !nume.isEmpty()) {
        for (const QJsonObject &f : formatiuni) {
            if (textClasa(f.value(u"denumire"_s)).trimmed() == nume) {
                s.idFormatiune = intSauNul(f.value(u"id_formatiune"_s));
                break;
            }
        }
    }
    // The order of the tests sets the mode: a formation comes before the name, the joined form
    // before year and letter, and free text takes what neither recognises.
    if (s.idFormatiune) {
        s.mod = ModClasa::formatiune;
    } else if (const auto p = potrivesteSimultan(s.litera)) {
        s.mod = ModClasa::simultan;
        s.sim = *p;
    } else if (const auto al = potrivesteAnLitera(s.litera, s.optiuni)) {
        s.mod = ModClasa::anLitera;
        s.anAles = al->an;
        s.literaAleasa = al->litera;
    } else {
        s.mod = ModClasa::text;
    }
    if (s.mod == ModClasa::text || s.mod == ModClasa::simultan) {
        const QList<int> ani = aniDinDenumire(s.litera);
        if (ani.size() >= 2) {
            s.aniClasa = ani;
            s.anStudiu = ani.first();
        }
    }
    // With no formations to list, that mode would have nothing to choose, so the dialog opens on
    // year and letter; the name and the formation id stay in the state.
    if (formatiuni.isEmpty() && s.mod == ModClasa::formatiune)
        s.mod = ModClasa::anLitera;
    // A new class, or a saved language missing from the list, gets the default one. This may still
    // be none, and lipsuri then reports it.
    if (!s.limba || !areId(limbi, u"id"_s, *s.limba))
        s.limba = limbaImplicita(limbi);
    // The formation's own years are used instead of years guessed from its name.
    if (s.idFormatiune) {
        if (const auto f = formatiuneCuId(formatiuni, *s.idFormatiune)) {
            s.aniClasa = aniFormatiune(f->value(u"ani_studiu"_s));
            if (s.aniClasa.size() >= 2)
                s.anStudiu = s.aniClasa.first();
        }
    }
    return s;
}

QList<int> aniFormatiune(const QJsonValue &aniStudiu)
{
    QList<int> out;
    for (const QString &p : textClasa(aniStudiu).split(u'+')) {
        bool ok = false;
        const int an = p.trimmed().toInt(&ok);
        // Zero is kept because it stands for the preparatory year: "0+1" gives 0 and 1.
        if (ok && an >= 0)
            out.append(an);
    }
    return out;
}

QString textFormatiune(const QJsonObject &formatiune)
{
    const QString ani = textClasa(formatiune.value(u"ani_studiu"_s));
    const QString nume = textClasa(formatiune.value(u"denumire"_s));
    // Decided by the plus sign in the stored text, not by how many years can be read from it.
    return ani.contains(u'+') ? QString(nume + u"  (simultan "_s + ani + u')') : nume;
}

// ---- framework-plan view

QList<LiniePlan> liniiPlan(const QJsonObject &raspuns)
{
    QList<LiniePlan> out;
    const QJsonArray linii = raspuns.value(u"comparatie"_s).toObject().value(u"linii"_s).toArray();
    if (!linii.isEmpty()) {
        for (const QJsonValue &v : linii) {
            const QJsonObject l = v.toObject();
            out.append({textClasa(l.value(u"disciplina"_s)), textClasa(l.value(u"tip"_s)), l.value(u"ore_min"_s),
                        l.value(u"ore_max"_s), json::real(l.value(u"ore_repartizate"_s)),
                        textClasa(l.value(u"stare"_s))});
        }
        return out;
    }
    for (const QJsonValue &v : raspuns.value(u"alocari"_s).toArray()) {
        const QJsonObject a = v.toObject();
        QString nume = textClasa(a.value(u"denumire"_s));
        if (nume.isEmpty())
            nume = textClasa(a.value(u"denumire_scurta"_s));
        // Allocations carry no distributed hours and no state, so marcaPlan gives these lines no
        // mark.
        out.append({nume, textClasa(a.value(u"tip"_s)), a.value(u"ore_min"_s), a.value(u"ore_max"_s), std::nullopt, {}});
    }
    return out;
}

QString fPlan(const QJsonValue &valoare)
{
    // A value that is not a number counts as 0 and is shown as "0". Finer fractions are rounded to
    // one decimal, so 1.33 gives "1.3".
    const double v = json::real(valoare).value_or(0.0);
    return v == std::trunc(v) ? QString::number(v, 'f', 0) : QString::number(v, 'f', 1);
}

QString orePlan(const LiniePlan &linie)
{
    const double mn = json::real(linie.oreMin).value_or(0.0);
    const double mx = json::real(linie.oreMax).value_or(0.0);
    return mn == mx ? fPlan(linie.oreMin) : fPlan(linie.oreMin) + u"–"_s + fPlan(linie.oreMax);
}

bool tipAfisat(const QString &tip)
{
    return !tip.isEmpty() && tip != u"TC";
}

MarcaPlan marcaPlan(const QString &stare)
{
    if (stare == u"ok")
        return MarcaPlan::ok;
    if (stare == u"lipsa")
        return MarcaPlan::lipsa;
    if (stare == u"sub")
        return MarcaPlan::sub;
    if (stare == u"peste")
        return MarcaPlan::peste;
    // A state not known here gets its own mark, apart from an empty one, though neither has a
    // colour or a description.
    return stare.isEmpty() ? MarcaPlan::nimic : MarcaPlan::alta;
}

quint32 culoareMarca(MarcaPlan marca)
{
    // There is no default case, so a compiler that checks switches over enums can point out a mark
    // added later.
    switch (marca) {
    case MarcaPlan::ok:
        return 0xFF2E7D32;
    case MarcaPlan::lipsa:
        return 0x42000000;
    case MarcaPlan::sub:
        return 0xFF42A5F5;
    case MarcaPlan::peste:
        return 0xFFE65100;
    case MarcaPlan::alta:
    case MarcaPlan::nimic:
        break;
    }
    return 0;
}

// The mark's number is the index into the table, so a mark added to MarcaPlan needs its text at
// the same position; without it the read would go past the end.
QString descriereMarca(MarcaPlan marca)
{
    // In the order of MarcaPlan; an unknown state and none say nothing.
    static const char16_t *const texte[] = {u"Conform planului", u"Nerepartizată", u"Sub orele din plan",
                                            u"Peste orele din plan", u"", u""};
    return QString::fromUtf16(texte[int(marca)]);
}

QString titluPlan(const QJsonObject &plan)
{
    return textClasa(plan.value(u"emitent"_s)) + u" nr. "_s + textClasa(plan.value(u"numar"_s)) + u'/'
        + textClasa(plan.value(u"an_act"_s));
}

QString scopPlan(const QJsonObject &raspuns)
{
    QStringList parti;
    if (!json::isAbsent(raspuns.value(u"an_studiu"_s)))
        parti.append(u"anul "_s + textClasa(raspuns.value(u"an_studiu"_s)));
    const QJsonObject plan = raspuns.value(u"plan"_s).toObject();
    for (const QString &k : {u"nivel"_s, u"filiera"_s, u"profil"_s, u"specializare"_s}) {
        const QString t = textClasa(plan.value(k));
        // Only the test is trimmed: blank fields leave no empty place between the dots, and the
        // others are joined as stored.
        if (!t.trimmed().isEmpty())
            parti.append(t);
    }
    return parti.join(u" · "_s);
}

// ---- post remarks

const QList<CheieObsPost> &cheiObsPost()
{
    // Each key is a field name both in the row read by stareObsPost and in the record written by
    // inregistrare, so its spelling must stay as it is. The list is built once, and its order is
    // the order of bife.
    static const QList<CheieObsPost> chei{
        {u"complet"_s, u"Complet"_s, u"Complet"_s},
        {u"transferabil"_s, u"Transferabil"_s, u"Transferabil"_s},
        {u"sedinta_pub"_s, u"Şedinţă publică"_s, u"Şedinţă publică"_s},
        {u"inspectie_clasa"_s, u"Inspecţie la clasă"_s, u"Inspecţie la clasă"_s},
        {u"probe_ex_orale"_s, u"Probe examen oral"_s, u"Probe examen oral"_s},
        {u"aviz_culte"_s, u"Aviz culte"_s, u"Culte"_s},
        {u"aviz_alternativa"_s, u"Aviz educaţie alternativă"_s, u"Educaţie alternativă"_s},
        {u"aviz_unitate"_s, u"Aviz unitate"_s, u"Unitate"_s},
        {u"aziz_seminar_teo"_s, u"Aviz seminar teologic"_s, u"Seminar teologic"_s},
        {u"aviz_igp_arr"_s, u"Aviz I.G. Penitenciare"_s, u"I.G. Penitenciare"_s},
        {u"aviz_ed_speciala"_s, u"Aviz educaţie specială"_s, u"Educaţie specială"_s},
        {u"aviz_hiv"_s, u"Aviz HIV"_s, u"HIV"_s},
        {u"aviz_pedag"_s, u"Aviz liceu pedagogic"_s, u"Liceu pedagogic"_s},
        {u"aviz_nevaz"_s, u"Aviz preparator nevăzători"_s, u"Preparator nevăzători"_s},
        {u"aviz_particulari"_s, u"Aviz învăţământ particular"_s, u"Învăţământ particular"_s},
    };
    return chei;
}

QJsonObject StareObsPost::inregistrare() const
{
    QJsonObject r{{u"id_cadre_did"_s, idCadreDid},
                  {u"id_statut"_s, idStatut.value_or(0)},
                  {u"viabilitate"_s, viabilitate.value_or(0)},
                  {u"ore_tc"_s, cuPunct(oreTc)},
                  {u"ore_opt"_s, cuPunct(oreOpt)},
                  {u"proba_pract"_s, probaPract},
                  {u"detalii"_s, detalii},
                  {u"perioada"_s, perioada}};
    const QList<CheieObsPost> &chei = cheiObsPost();
    // The ticks are matched to keys by position. A list shorter than the keys gives empty texts
    // for the rest, so the record still holds each key.
    for (qsizetype i = 0; i < chei.size(); ++i)
        r.insert(chei.at(i).cheie, i < bife.size() ? bife.at(i) : QString());
    return r;
}

StareObsPost stareObsPost(const std::optional<QJsonObject> &obs, int idCadreDid, const QList<QJsonObject> &statut,
                          const QList<QJsonObject> &viabilitate)
{
    const QJsonObject r = obs.value_or(QJsonObject{});
    StareObsPost s;
    s.idCadreDid = idCadreDid;
    s.idStatut = intSauNul(r.value(u"id_statut"_s));
    // An id no longer in the list is dropped, since it could not be shown as a choice; completa()
    // then stays false until the user picks another.
    if (s.idStatut && !areId(statut, u"id"_s, *s.idStatut))
        s.idStatut.reset();
    s.viabilitate = intSauNul(r.value(u"viabilitate"_s));
    if (s.viabilitate && !areId(viabilitate, u"id"_s, *s.viabilitate))
        s.viabilitate.reset();
    s.oreTc = textClasa(r.value(u"ore_tc"_s));
    s.oreOpt = textClasa(r.value(u"ore_opt"_s));
    s.detalii = textClasa(r.value(u"detalii"_s));
    s.perioada = textClasa(r.value(u"perioada"_s));
    s.probaPract = textClasa(r.value(u"proba_pract"_s));
    for (const CheieObsPost &c : cheiObsPost())
        s.bife.append(textClasa(r.value(c.cheie)).trimmed());
    return s;
}

bool textOreValid(const QString &text)
{
    // This limits characters, not form: an empty text and "1.2.3" both pass. The latter is caught
    // by motivOreGresite.
    static const QRegularExpression ore(u"^[0-9.,]*$"_s);
    return ore.match(text).hasMatch();
}

QString motivOreGresite(const QString &text)
{
    const QString t = text.trimmed();
    // The two lookaheads ask for a digit and a letter in the same unbroken word, so "2o" is caught
    // while "2 ore" is left alone as a remark.
    static const QRegularExpression cifreSiLitere(u"^(?=\\S*\\d)(?=\\S*\\p{L})\\S+$"_s);
    // Two or more separators are needed, so "1,5" passes and "1.2.3" is reported.
    static const QRegularExpression separatoare(u"^[0-9]*([.,][0-9]*){2,}$"_s);
    if (t.isEmpty() || !(cifreSiLitere.match(t).hasMatch() || separatoare.match(t).hasMatch()))
        return {};
    return u"„%1” nu este un număr."_s.arg(t);
}

// ---- disciplines

StareDisciplina stareDisciplina(const std::optional<QJsonObject> &disciplina, bool cds)
{
    StareDisciplina s;
    if (!disciplina)
        return s;
    if (cds) {
        bool ok = false;
        const int id = textClasa(disciplina->value(u"CDS_OPTIONAL"_s)).trimmed().toInt(&ok);
        // When the text is not a whole number the discipline stays unset, and corpDisciplina later
        // sends null for it.
        if (ok)
            s.idDisciplina = id;
        s.normaCds = fmt(disciplina->value(u"CDS_ORE_NORMA_1"_s));
    } else {
        s.idDisciplina = intSauNul(disciplina->value(u"id_disciplina"_s));
    }
    // An absent or unreadable value compares unequal to 1 and so means not tenured.
    s.titular = intSauNul(disciplina->value(u"tit"_s)) == 1;
    return s;
}

QJsonObject corpDisciplina(const StareDisciplina &stare, const std::optional<QJsonObject> &disciplina, bool cds,
                           int idCadreDid)
{
    QJsonObject b{{u"id_cadre_did"_s, idCadreDid},
                  {u"id_disciplina"_s, stare.idDisciplina ? QJsonValue(*stare.idDisciplina) : QJsonValue()},
                  {u"tit"_s, stare.titular}};
    if (cds)
        b.insert(u"CDS_ORE_NORMA_1"_s, cuPunct(stare.normaCds));
    // The row's own id is sent only for an existing discipline; a body without it stands for a new
    // one.
    if (disciplina)
        b.insert(cds ? u"id_cds"_s : u"id_curs"_s, disciplina->value(cds ? u"id_cds"_s : u"id_curs"_s));
    return b;
}

QString intrebareStergereDisciplina(const QJsonObject &disciplina, bool)
{
    const qsizetype n = disciplina.value(u"clase_lista"_s).toArray().size();
    QString t = u"Ştergeţi „"_s + textClasa(disciplina.value(u"disciplina"_s)) + u'"';
    // The classes are mentioned only when there are some: with two, the question adds " împreună
    // cu cele 2 clase ale ei".
    if (n > 0)
        t += u" împreună cu cele "_s + QString::number(n) + u" clase ale ei"_s;
    return t + u'?';
}

QString subtitluDisciplina(const QJsonObject &disciplina, bool cds)
{
    const QJsonValue ore = disciplina.value(cds ? u"CDS_ORE_PLATA_ORA_1"_s : u"ORE_NORMA"_s);
    return fmt(ore) + u" ore · "_s + QString::number(disciplina.value(u"clase_lista"_s).toArray().size())
        + u" clase"_s;
}

QString detaliiClasa(const QJsonObject &clasa)
{
    QStringList parti;
    for (const QString &k : {u"structura"_s, u"limba_predare"_s}) {
        const QString t = textClasa(clasa.value(k)).trimmed();
        if (!t.isEmpty())
            parti.append(t);
    }
    const std::optional<int> siiir = intSauNul(clasa.value(u"siiir"_s));
    // A class record stores 0 when it has no code, so only positive codes are shown.
    if (siiir && *siiir > 0)
        parti.append(u"cod "_s + QString::number(*siiir));
    return parti.join(u" · "_s);
}

QList<QJsonObject> sugestiiDisciplina(const QList<QJsonObject> &randuri, const QString &text)
{
    // Case is ignored but diacritics are not, so "romana" does not find "Română".
    const QString q = text.trimmed().toLower();
    QList<QJsonObject> out;
    if (q.size() < 2)
        return out;
    for (const QJsonObject &r : randuri) {
        if (textClasa(r.value(u"text"_s)).toLower().contains(q))
            out.append(r);
        // Tested after each row, so the search ends as soon as the sixtieth match is added.
        if (out.size() >= 60)
            break;
    }
    return out;
}

} // namespace incadrare
