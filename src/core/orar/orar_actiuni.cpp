/*
 * Turns the server's replies for the timetable builder into values, texts and table rows, and the
 * edited school programme back into a request. The functions keep no state between calls: each
 * works from its arguments alone. The programme makes a round trip, read and corrected by
 * `stareProgramDin` and written by `corpProgram`. A hand-over reply goes first to
 * `ceresteConfirmareCondica`, whose list `textConfirmareCondica` words, while `rezultatCondica`
 * sorts the outcome by class. Catalogue differences are grouped by `diferenteDinRaspuns`, then
 * summed up in the bar's text or shown one by one through `randDiferenta`.
 */
#include "core/orar/orar_actiuni.h"

#include "foundation/json_util.h"
#include "core/orar/orar_logic.h"
#include "platform/system/document_names.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace orar {

namespace {

QList<QJsonObject> mapuriActiuni(const QJsonValue &lista)
{
    return json::looseObjects(lista);
}

// The id stands in only when the name is missing or null; an empty name is used as it is.
QString numeClasaRezultat(const QJsonObject &r)
{
    return r.contains(u"nume_clasa"_s) && !r.value(u"nume_clasa"_s).isNull() ? json::text(r, u"nume_clasa")
                                                                             : json::text(r, u"id_clasa");
}

} // namespace

// One unmet blocking condition is enough, and an empty list blocks nothing. "cataloage" is passed
// over before its flags are read, so with the flag set it cannot block even with `blocant` 1 and
// `ok` 0.
bool checklistBlocat(const QList<QJsonObject> &conditii, bool completeazaDinPlan)
{
    for (const QJsonObject &c : conditii) {
        if (completeazaDinPlan && json::text(c, u"cheie") == u"cataloage")
            continue;
        if (toInt(c.value(u"blocant"_s)) == 1 && toInt(c.value(u"ok"_s)) != 1)
            return true;
    }
    return false;
}

int numarClaseReale(const QList<QJsonObject> &clase)
{
    int n = 0;
    for (const QJsonObject &c : clase)
        if (toInt(c.value(u"cod_clasa_siiir"_s)) < 1000)
            ++n;
    return n;
}

QStringList liniiAvertismenteGenerare(const QList<QJsonObject> &rezumat)
{
    QStringList r;
    for (const QJsonObject &c : rezumat)
        for (const QJsonValue &a : c.value(u"avertismente"_s).toArray())
            r.append(json::text(c, u"denumire") + u": "_s + json::textForm(a));
    return r;
}

// The count of hours deleted from the book is read only when the book was included; otherwise the
// text says it was left untouched.
QString mesajStergereGenerari(const QJsonObject &raspuns, bool siCondica)
{
    return u"Șterse "_s + QString::number(toInt(raspuns.value(u"sterse"_s))) + u" propuneri"_s
        + (siCondica ? QString(u", "_s + QString::number(toInt(raspuns.value(u"ore_condica_sterse"_s)))
                               + u" ore din condică + evidența email resetată"_s)
                     : u" (condica neatinsă)"_s)
        + u"."_s;
}

// Any state other than the three known ones falls to the last line and shows as unmapped.
StareValidareText stareValidare(const QJsonValue &stare)
{
    const QString s = json::textForm(stare);
    if (s == u"ok")
        return {u"✓"_s, 0xFF2E7D32};
    if (s == u"sub")
        return {u"sub plan"_s, 0xFFB71C1C};
    if (s == u"peste")
        return {u"peste plan"_s, 0xFFB71C1C};
    return {u"nemapat"_s, 0xFFE65100};
}

// A list of pairs is used instead of a map so that the reply's order survives. Codes 12, 15, 12
// give two entries, 12 with its second list and then 15.
DiferenteCatalog diferenteDinRaspuns(const QJsonObject &raspuns)
{
    DiferenteCatalog r;
    for (const QJsonObject &c : mapuriActiuni(raspuns.value(u"clase"_s))) {
        const int cod = toInt(c.value(u"id_clasa"_s));
        const QJsonArray lista = c.value(u"diferente"_s).toArray();
        bool gasit = false;
        // The pair is bound by reference, so the assignment changes the stored entry. Codes in the
        // result are unique, so at most one entry matches.
        for (auto &[k, v] : r)
            if (k == cod) {
                v = lista;
                gasit = true;
            }
        if (!gasit)
            r.append({cod, lista});
    }
    return r;
}

// The first number counts class entries, not differences. The one in brackets covers only
// `profesor_schimbat`, while `diferenteReparabile` also includes `profesor_lipsa`, so the two can
// differ for the same reply.
QString textBaraDiferente(const DiferenteCatalog &diferente)
{
    if (diferente.isEmpty())
        return {};
    int schimbari = 0;
    for (const auto &[cod, lista] : diferente)
        for (const QJsonValue &d : lista)
            if (json::text(d.toObject(), u"tip") == u"profesor_schimbat")
                ++schimbari;
    const qsizetype n = diferente.size();
    return u"Catalogul s-a modificat după generare: "_s + QString::number(n) + u" "_s + (n == 1 ? u"clasă are"_s : u"clase au"_s)
        + u" diferențe"_s
        + (schimbari >= 1 ? QString(u" ("_s + QString::number(schimbari) + u" schimbări de profesor, reparabile pe loc)"_s) : QString())
        + u"."_s;
}

int diferenteReparabile(const QJsonArray &diferente)
{
    int n = 0;
    for (const QJsonValue &d : diferente) {
        const QString tip = json::text(d.toObject(), u"tip");
        if (tip == u"profesor_schimbat" || tip == u"profesor_lipsa")
            ++n;
    }
    return n;
}

// Each kind reads its own fields: a change needs `de_la` and `la`, a missing teacher only `la`,
// the other two `profesor`. Any kind not tested here ends in the last row, as a discipline new in
// the catalogue.
RandDiferenta randDiferenta(const QJsonObject &d)
{
    const QString tip = json::text(d, u"tip");
    const QString disc = json::text(d, u"disciplina");
    const QString ore = json::text(d, u"ore");
    if (tip == u"profesor_lipsa")
        return {u"person_add"_s, 0xFF2E7D32,
                disc + u": fără cadru → "_s + json::text(d, u"la") + u"  ("_s + ore + u" ore, completare din catalog)"_s};
    // The pinned hours are mentioned only when there is at least one.
    if (tip == u"profesor_schimbat")
        return {u"swap_horiz"_s, 0xFFEF6C00,
                disc + u": "_s + json::text(d, u"de_la") + u" → "_s + json::text(d, u"la") + u"  ("_s + ore + u" ore"_s
                    + (toInt(d.value(u"fixate"_s)) >= 1 ? QString(u", "_s + json::text(d, u"fixate") + u" fixate"_s) : QString())
                    + u")"_s};
    if (tip == u"disciplina_scoasa")
        return {u"remove_circle"_s, 0xFFB71C1C,
                disc + u" ("_s + json::text(d, u"profesor") + u") nu mai e în catalog — "_s + ore
                    + u" ore rămase în orar. Ștergeți-le manual."_s};
    return {u"add_circle"_s, 0xFF607D8B,
            disc + u" ("_s + json::text(d, u"profesor") + u") e nouă în catalog — nu are ore în orar. Generați clasa sau puneți-le manual."_s};
}

namespace {

// The result is an element of the list, which must not be empty because the search starts from its
// first element. The strict comparison keeps the earlier of two equally near values: for 11 in
// `kMarginiSus`, 10 and 12 are both 1 away and 10 wins; for 8.25 in `kMarimiLitera`, listed
// downwards, 8.5 wins over 8.0.
template<typename T>
T apropiatDin(T valoare, const QList<T> &permise)
{
    T ales = permise.first();
    for (T p : permise)
        if (std::abs(p - valoare) < std::abs(ales - valoare))
            ales = p;
    return ales;
}

} // namespace

int apropiat(int valoare, const QList<int> &permise)
{
    return apropiatDin(valoare, permise);
}

double apropiat(double valoare, const QList<double> &permise)
{
    return apropiatDin(valoare, permise);
}

// The pattern also refuses blanks around the number, so callers with typed text trim it first.
std::optional<int> intStrict(const QJsonValue &valoare)
{
    static const QRegularExpression intreg(u"^[+-]?\\d+$"_s);
    QString t = json::textForm(valoare);
    // A JSON real such as 12.5 has a text form with a point and is refused; 12.0 reads as 12 (Qt).
    if (!intreg.match(t).hasMatch())
        return std::nullopt;
    // The pattern does not limit the length, so a numeral too large for an int, such as
    // 3000000000, is refused here.
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Makes any reply usable by the screen. A missing or unreadable number takes its default, and a
// readable one is brought into range: 14 teachers on duty become 10, and a top margin of 13
// becomes 12, the nearest in its list.
StareProgram stareProgramDin(const QJsonObject &r)
{
    StareProgram s;
    s.nrProfServiciu = std::clamp(intStrict(r.value(u"nr_prof_serviciu"_s)).value_or(1), 1, 10);
    s.margineSus = apropiat(intStrict(r.value(u"margine_sus"_s)).value_or(12), kMarginiSus);
    s.margineJos = apropiat(intStrict(r.value(u"margine_jos"_s)).value_or(22), kMarginiJos);
    bool ok = false;
    double litera = json::textForm(r.value(u"marime_litera"_s)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(litera))
        litera = 9.0;
    s.marimeLitera = apropiat(litera, kMarimiLitera);
    // The empty text goes in first and by hand, because `adauga` refuses empty names. This keeps
    // the main building at the head of the list.
    s.structuri.append(QString());
    const auto adauga = [&s](const QString &n) {
        if (!n.isEmpty() && !s.structuri.contains(n))
            s.structuri.append(n);
    };
    // The reply's own list comes first; the classes then add any structure it does not name, so
    // each class's structure can be found in the list.
    for (const QJsonValue &v : r.value(u"structuri"_s).toArray())
        adauga(json::textForm(v));
    s.program = mapuriActiuni(r.value(u"program"_s));
    s.clase = mapuriActiuni(r.value(u"clase"_s));
    for (const QJsonObject &c : std::as_const(s.clase))
        adauga(json::text(c, u"structura"));
    // The programme never comes out empty: without entries it starts with one for the first shift.
    if (s.program.isEmpty())
        s.program.append(programNou(1));
    return s;
}

// Only the start time depends on the shift: 12:00 for 2 and 08:00 for any other value. The
// structure is the empty text, which stands for the main building.
QJsonObject programNou(int schimb)
{
    return {{u"structura"_s, QString()},           {u"schimb"_s, schimb},
            {u"ora_start"_s, schimb == 2 ? u"12:00"_s : u"08:00"_s},
            {u"durata_ora"_s, 50},                 {u"pauza_min"_s, 10},
            {u"pauza_mare_dupa_ora"_s, 3},         {u"pauza_mare_min"_s, 20},
            {u"nr_ore_max"_s, 7}};
}

int schimbProgramNou(const QList<QJsonObject> &program)
{
    for (const QJsonObject &p : program)
        if (json::text(p, u"schimb") == u"2")
            return 1;
    return 2;
}

// Blank and unreadable texts are kept apart. Blank gives null where the field may be empty and 0
// where it may not; text that is not an integer gives null in both cases. So " 45 " gives 45 and
// "4x" gives null.
QJsonValue valoareCampNumeric(const QString &text, bool goalPermis)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return goalPermis ? QJsonValue(QJsonValue::Null) : QJsonValue(0);
    const std::optional<int> v = intStrict(t);
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Keeps the first five characters, so "08:00:00" shows as "08:00". The default applies only to a
// missing or null value; an empty text stays empty.
QString textOraStart(const QJsonObject &program)
{
    if (!program.contains(u"ora_start"_s) || program.value(u"ora_start"_s).isNull())
        return u"08:00"_s;
    return json::text(program, u"ora_start").left(5);
}

// Only 2 gives the second shift; a missing value, 0, 3 or a text all give 1.
int schimbDin(const QJsonValue &v)
{
    return intStrict(v).value_or(1) == 2 ? 2 : 1;
}

// Uses the same keys `stareProgramDin` reads, except `structuri`, which is not sent. The values go
// out as they stand, without another correction, so whatever edits the state must keep them in
// range.
QJsonObject corpProgram(const StareProgram &s)
{
    QJsonArray program;
    for (const QJsonObject &p : s.program)
        program.append(p);
    QJsonArray clase;
    for (const QJsonObject &c : s.clase)
        clase.append(c);
    return {{u"program"_s, program},           {u"clase"_s, clase},
            {u"nr_prof_serviciu"_s, s.nrProfServiciu}, {u"margine_sus"_s, s.margineSus},
            {u"margine_jos"_s, s.margineJos},   {u"marime_litera"_s, s.marimeLitera}};
}

// Only a JSON true counts as loaded, so a reply without `incarcat` still asks when it lists
// classes.
bool ceresteConfirmareCondica(const QJsonObject &raspuns)
{
    return raspuns.value(u"incarcat"_s) != QJsonValue(true) && !raspuns.value(u"necesita_confirmare"_s).toArray().isEmpty();
}

QString textConfirmareCondica(const QJsonObject &raspuns)
{
    QStringList linii;
    for (const QJsonObject &c : mapuriActiuni(raspuns.value(u"necesita_confirmare"_s)))
        linii.append(u"• "_s + numeClasaRezultat(c) + u" — "_s + json::text(c, u"ore_existente") + u" ore în condică"_s);
    return linii.join(u"\n"_s) + u"\n\nSemnăturile din trecut NU sunt afectate."_s;
}

// A class that loaded with a message is counted in `incarcate` and also listed in `partiale`; one
// that loaded without a message is only counted. A class that did not load goes to `neincarcate`
// alone, even when its message is empty.
RezultatCondica rezultatCondica(const QJsonObject &raspuns)
{
    RezultatCondica r;
    for (const QJsonObject &c : mapuriActiuni(raspuns.value(u"rezultat"_s))) {
        const bool ok = c.value(u"ok"_s) == QJsonValue(true);
        const QString mesaj = json::text(c, u"mesaj");
        if (ok)
            ++r.incarcate;
        if (!ok)
            r.neincarcate.append(numeClasaRezultat(c) + u": "_s + mesaj);
        else if (!mesaj.isEmpty())
            r.partiale.append(numeClasaRezultat(c) + u": "_s + mesaj);
    }
    return r;
}

// Changed timetables are counted only among teachers with an address, so `modificati` never
// exceeds `cuEmail`. Together, `cuEmail` and the names in `faraEmail` make up `profesori`.
NumaratoareEmail numaraEmail(const QList<QJsonObject> &profesori)
{
    NumaratoareEmail n;
    n.profesori = static_cast<int>(profesori.size());
    for (const QJsonObject &p : profesori) {
        const bool areEmail = !json::text(p, u"email").isEmpty();
        if (areEmail) {
            ++n.cuEmail;
            if (p.value(u"modificat"_s) == QJsonValue(true))
                ++n.modificati;
        } else {
            n.faraEmail.append(json::text(p, u"nume"));
        }
    }
    return n;
}

// The number sent is shown even when it is zero; the other two parts appear only from 1 up.
// `fara_email` is a list, and its length is what the text gives.
QString mesajEmailTrimis(const QJsonObject &r)
{
    QString m = u"Emailuri trimise: "_s + json::text(r, u"trimise");
    if (toInt(r.value(u"nemodificati"_s)) >= 1)
        m += u" · fără modificări (sărite): "_s + json::text(r, u"nemodificati");
    const QJsonArray fara = r.value(u"fara_email"_s).toArray();
    if (!fara.isEmpty())
        m += u" · fără email: "_s + QString::number(fara.size());
    return m;
}

QStringList liniiEmailEsuate(const QJsonObject &raspuns)
{
    QStringList r;
    for (const QJsonValue &v : raspuns.value(u"esuate"_s).toArray())
        r.append(json::textForm(v));
    return r;
}

QString fmtDataOra(const QJsonValue &valoare)
{
    const QString t = json::textForm(valoare);
    // Anchored at the start only, so seconds and anything after the minutes are dropped. The
    // digits are rearranged as text, with no check of the date and no time zone conversion.
    static const QRegularExpression forma(u"^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2})"_s);
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        return t;
    return m.captured(3) + u"."_s + m.captured(2) + u"."_s + m.captured(1) + u" "_s + m.captured(4) + u":"_s + m.captured(5);
}

// The school year's part is left out when the label is empty. Numbering starts at 1, and an empty
// list leaves just the heading and the blank line.
QString textCopiereAvertismente(const QString &titlu, const QString &anScolar, const QStringList &linii,
                                const QDateTime &acum)
{
    QString t = titlu + u" — "_s;
    if (!anScolar.isEmpty())
        t += u"an școlar "_s + anScolar + u" — "_s;
    t += acum.toString(u"yyyy-MM-dd HH:mm"_s) + u"\n\n"_s;
    QStringList numerotate;
    for (qsizetype i = 0; i < linii.size(); ++i)
        numerotate.append(QString::number(i + 1) + u". "_s + linii[i]);
    return t + numerotate.join(u"\n"_s);
}

QString numeFisierOrar(const QString &prefix, const QString &anScolar)
{
    return prefix + anScolar + u".pdf"_s;
}

// The extension is taken off first so that the time stamp lands before it: "a/b.pdf" becomes
// "a-b_<stamp>.pdf". The comparison is case-sensitive, so a name ending in ".PDF" keeps that
// ending inside the base.
QString caleSalvareOrar(const QString &folder, const QString &numeFisier, const QDateTime &acum)
{
    QString baza = numeFisier;
    if (baza.endsWith(u".pdf"_s))
        baza.chop(4);
    // The year label may hold a "/"; a backslash would be a folder where Windows reads it.
    baza.replace(u'/', u'-');
    baza.replace(u'\\', u'_');
    // Tested after the extension is gone, so a name that is just ".pdf" also gets the default.
    if (baza.isEmpty())
        baza = u"orar"_s;
    const QString nume = baza + u"_"_s + acum.toString(u"yyyyMMdd_HHmmss"_s) + u".pdf"_s;
    // Only the file name goes through `serverFileNameAsSent`; the folder is used as given and must
    // not be empty, or the path would start at the root.
    return folder + u"/"_s + platform::serverFileNameAsSent(nume, nume);
}

} // namespace orar
