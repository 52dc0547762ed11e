/*
 * Turns the attendance book's JSON rows into the groups, labels and sentences the administration
 * shows. Fill rows are sorted by writing time and chained into operations, and the card, subtitle
 * and cancellation texts are then built from those operations or from the rows a search leaves.
 * The same row readers serve the grouping and the texts, so a change in how a moment or a key is
 * read shifts both. The remaining functions word the wizard's summary and filter its teachers, and
 * describe a teacher's hours for one day. Nothing is kept between calls except the constant table
 * of kinds.
 */
#include "core/condica/condica_logica.h"
#include "core/format_ro.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <QSet>
#include <QStringList>

#include <optional>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace condica_admin {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<TipCompletare> &tipuriCompletare()
{
    static const QList<TipCompletare> tipuri{
        {u"invoire"_s, u"Învoire"_s},
        {u"concediu_odihna"_s, u"Concediu de odihnă"_s},
        {u"concediu_medical"_s, u"Concediu medical"_s},
        {u"delegatie"_s, u"Delegație"_s},
        {u"activitate_vacanta"_s, u"În activitate (în vacanță)"_s},
        {u"absent_nemotivat"_s, u"Absent nemotivat"_s},
        {u"concediu_maternal"_s, u"Concediu maternal"_s},
        {u"concediu_paternal"_s, u"Concediu paternal"_s},
        {u"doliu"_s, u"Doliu"_s},
        {u"sarbatoare_religioasa"_s, u"Sărbătoare religioasă"_s},
        {u"altele"_s, u"Altele"_s},
    };
    return tipuri;
}

QString etichetaTip(const QString &tip)
{
    for (const TipCompletare &t : tipuriCompletare())
        if (t.tip == tip)
            return t.eticheta;
    return tip;
}

QString fmtData(const QJsonValue &valoare)
{
    if (json::isAbsent(valoare))
        return {};
    return fmtData(json::textForm(valoare));
}

QString fmtData(const QString &text)
{
    // A date begins "YYYY-MM-DD", its parts moved as they stand.
    if (!format_ro::incepeCuZiIso(text))
        return text;
    // Digits are picked by position, with no calendar check: "2024-03-15 08:00" becomes
    // "15.03.2024", and whatever follows the tenth character is dropped.
    const QChar *z = text.constData();
    const QChar zi[] = {z[8], z[9], u'.', z[5], z[6], u'.', z[0], z[1], z[2], z[3]};
    return QString(zi, std::size(zi));
}

QString fmtRo(const QDate &zi)
{
    return zi.toString(u"dd.MM.yyyy"_s);
}

// Zero padding keeps the width fixed, so 5 March 2024 gives "2024-03-05" and such texts sort in
// date order.
QString fmtApi(const QDate &zi)
{
    return u"%1-%2-%3"_s.arg(zi.year(), 4, 10, QChar(u'0')).arg(zi.month(), 2, 10, QChar(u'0')).arg(zi.day(), 2, 10,
                                                                                                     QChar(u'0'));
}

QString numeCadru(const QJsonObject &rand)
{
    const QString nume = json::text(rand, u"nume");
    return nume.isEmpty() ? json::text(rand, u"cnp") : nume;
}

// ---- fills list

namespace {

// A space between date and time is replaced by "T" before parsing, so both spellings are read
// alike. An empty result lets callers tell an unreadable moment from a real one, which the
// fallback in _t hides.
std::optional<QDateTime> momentCondica(const QJsonObject &rand)
{
    QString text = json::text(rand, u"adaugat_la").trimmed();
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

// Rows can share an operation only when this whole key is equal; the remark is compared exactly,
// including case and spaces.
QString cheieCondica(const QJsonObject &rand)
{
    return json::text(rand, u"tip") + u'|' + json::text(rand, u"nr_document") + u'|' + json::text(rand, u"motivare");
}

QString cuiCondica(const QJsonObject &rand)
{
    const QString nume = json::text(rand, u"nume");
    return nume.isEmpty() ? u"CNP "_s + json::text(rand, u"cnp_cadru") : nume;
}

// Counts distinct people, not rows: three days filled for one teacher count as 1.
int nrCnpCondica(const QList<QJsonObject> &randuri)
{
    QSet<QString> cnp;
    for (const QJsonObject &r : randuri)
        cnp.insert(json::text(r, u"cnp_cadru"));
    return int(cnp.size());
}

QString cadreCondica(int k)
{
    return QString::number(k) + (k == 1 ? u" cadru"_s : u" cadre"_s);
}

QString inregistrariCondica(int n)
{
    return QString::number(n) + (n == 1 ? u" înregistrare"_s : u" înregistrări"_s);
}

} // namespace

// The fixed fallback gives undated rows a place in the sort, ahead of those written after 2000,
// and puts them zero seconds apart from each other. Check areMoment before showing this value as a
// real time.
QDateTime _t(const QJsonObject &rand)
{
    return momentCondica(rand).value_or(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
}

bool areMoment(const QJsonObject &rand)
{
    return momentCondica(rand).has_value();
}

QString _interval(const QJsonObject &rand)
{
    const QString a = fmtData(rand.value(u"data_start"_s));
    const QString b = fmtData(rand.value(u"data_stop"_s));
    return a == b ? a : a + u" – "_s + b;
}

QString _faraDiacritice(const QString &text)
{
    return pliazaRo(text);
}

// Name and CNP are joined into one text, and both it and the search are folded the same way, so
// either field can match. A blank search keeps the row.
bool _potriveste(const QJsonObject &rand, const QString &cautare)
{
    const QString q = cautare.trimmed();
    if (q.isEmpty())
        return true;
    const QString unde = json::text(rand, u"nume") + u' ' + json::text(rand, u"cnp_cadru");
    return _faraDiacritice(unde).contains(_faraDiacritice(q));
}

// Relies on the sort: each row is compared only with the last row of the last operation. The gap
// is therefore measured from row to row, and equal-key rows at 0, 4 and 9 seconds form one
// operation although 9 seconds separate the ends. A row with another key in between splits the
// run: A, B, A one second apart gives three operations.
QList<Operatie> _grupeaza(QList<QJsonObject> randuri)
{
    std::stable_sort(randuri.begin(), randuri.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QDateTime ta = _t(a);
        const QDateTime tb = _t(b);
        if (ta != tb)
            return ta < tb;
        // The id settles equal times; where that ties too, the stable sort keeps the incoming
        // order.
        return json::looseInt(a.value(u"id"_s)) < json::looseInt(b.value(u"id"_s));
    });
    QList<Operatie> operatii;
    for (const QJsonObject &rand : std::as_const(randuri)) {
        if (!operatii.isEmpty()) {
            const QJsonObject &ultim = operatii.last().randuri.last();
            // Division drops the fraction, so a gap of 5900 ms counts as 5 and still joins, while
            // 6000 ms counts as 6 and starts a new operation.
            const qint64 secunde = (_t(rand).toMSecsSinceEpoch() - _t(ultim).toMSecsSinceEpoch()) / 1000;
            if (cheieCondica(rand) == cheieCondica(ultim) && secunde >= -5 && secunde <= 5) {
                operatii.last().randuri.append(rand);
                continue;
            }
        }
        operatii.append(Operatie{{rand}});
    }
    // Only the operations are reversed; the rows inside each one stay oldest first, which prim()
    // depends on.
    std::reverse(operatii.begin(), operatii.end());
    return operatii;
}

// The kind comes from the whole operation, while the people and days are counted over the shown
// rows, so a search narrows the header's numbers.
QString antetOperatie(const Operatie &op, const QList<QJsonObject> &afisate)
{
    QStringList perechi;
    for (const QJsonObject &r : afisate) {
        const QString p = json::text(r, u"data_start") + u'|' + json::text(r, u"data_stop");
        if (!perechi.contains(p))
            perechi.append(p);
    }
    // Sorting the pairs as text puts ISO dates in calendar order, by start and then by end.
    std::sort(perechi.begin(), perechi.end());
    QString zile;
    if (perechi.size() == 1) {
        zile = _interval(afisate.first());
    } else {
        QStringList primele;
        // At most five periods are written out, and the ellipsis appears from the sixth. With
        // seven pairs the text gives the count 7, five periods and the ellipsis.
        for (qsizetype i = 0; i < std::min<qsizetype>(5, perechi.size()); ++i) {
            const QStringList d = perechi[i].split(u'|');
            primele.append(_interval(QJsonObject{{u"data_start"_s, d.value(0)}, {u"data_stop"_s, d.value(1)}}));
        }
        zile = QString::number(perechi.size()) + u" zile/perioade: "_s + primele.join(u", "_s)
            + (perechi.size() >= 6 ? u", …"_s : QString());
    }
    return etichetaTip(json::text(op.prim(), u"tip")) + u" · "_s + cadreCondica(nrCnpCondica(afisate)) + u" · "_s + zile;
}

// Counts all the operation's rows, whatever the search shows, and leaves out an unreadable moment,
// a blank document number or a blank remark.
QString subtitluOperatie(const Operatie &op)
{
    QStringList parti;
    if (areMoment(op.prim()))
        parti.append(u"completată pe "_s + _t(op.prim()).toString(u"dd.MM.yyyy, HH:mm"_s));
    parti.append(inregistrariCondica(int(op.randuri.size())));
    const QString doc = json::text(op.prim(), u"nr_document").trimmed();
    if (!doc.isEmpty())
        parti.append(u"doc. "_s + doc);
    const QString motivare = json::text(op.prim(), u"motivare").trimmed();
    if (!motivare.isEmpty())
        parti.append(motivare);
    return parti.join(u" • "_s);
}

// A single row gets the singular title even when it makes up the whole operation.
QString titluAnulare(int nrRanduri, bool intreaga)
{
    if (nrRanduri == 1)
        return u"Anulează înregistrarea"_s;
    return intreaga ? u"Anulează operația"_s : u"Anulează înregistrările afișate"_s;
}

// The list must not be empty, because the first row is read at once; its kind stands for the whole
// selection.
QString textAnulare(const QList<QJsonObject> &randuri)
{
    const QJsonObject &prim = randuri.first();
    QString text = u"„"_s + etichetaTip(json::text(prim, u"tip")) + u"\" — "_s;
    if (randuri.size() == 1)
        text += cuiCondica(prim) + u", "_s + _interval(prim);
    else
        text += QString::number(randuri.size()) + u" înregistrări, pentru "_s + cadreCondica(nrCnpCondica(randuri));
    return text
        + u".\n\nDupă anulare, zilele respective redevin necompletate în condică — în tabel, în PDF și în aplicația "
          u"cadrelor —, ca și cum completarea n-ar fi avut loc."_s;
}

// One failure is enough for the mixed message, which carries only the last error; the plain
// success text needs zero failures.
QString mesajAnulare(int reusite, int esuate, const QString &ultimaEroare)
{
    if (esuate > 0)
        return u"%1 anulate, %2 nereușite (%3). Apăsați din nou „Anulează\" pentru cele rămase."_s.arg(reusite)
            .arg(esuate)
            .arg(ultimaEroare);
    return QString::number(reusite) + (reusite == 1 ? u" înregistrare anulată."_s : u" înregistrări anulate."_s);
}

// ---- wizard, hub

QString textCompletareSalvata(int n)
{
    return u"Completare salvată în condică: "_s + QString::number(n) + (n == 1 ? u" înregistrare"_s : u" înregistrări"_s)
        + u". Dacă ați greșit, o anulați de aici."_s;
}

QString rezumatWizard(const QString &tip, int nrCadre, const QString &mod, int nrZile)
{
    // Any mode other than "zile" is worded as a continuous period, and nrZile is then ignored.
    const QString cand = mod == u"zile" ? QString::number(nrZile) + u" zile separate"_s : u"pe perioadă continuă"_s;
    return u"Se va completa „"_s + etichetaTip(tip) + u"\" pentru "_s + QString::number(nrCadre) + u" cadru(e), "_s
        + cand + u".\nDacă ați greșit, operația se anulează din „2. Vezi / anulează completările\"."_s;
}

// Unlike _potriveste, this neither trims the search nor folds diacritics. Rows without a name stay
// in the unfiltered list but drop out once something is typed.
QList<QJsonObject> cadreFiltrate(const QList<QJsonObject> &cadre, const QString &cautare)
{
    if (cautare.isEmpty())
        return cadre;
    const QString q = cautare.toLower();
    QList<QJsonObject> rezultat;
    for (const QJsonObject &c : cadre) {
        const QJsonValue nume = c.value(u"nume"_s);
        if (!json::isAbsent(nume) && json::textForm(nume).toLower().contains(q))
            rezultat.append(c);
    }
    return rezultat;
}

// ---- intervention and assisted signature

namespace {

// Cuts a stored time such as "08:00:00" to "08:00"; a text under five characters gives an empty
// part.
QString cinciCondica(const QJsonObject &ora, QStringView cheie)
{
    const QString t = json::text(ora, cheie);
    return t.size() < 5 ? QString() : t.left(5);
}

} // namespace

QString etichetaOra(const QJsonObject &ora)
{
    QString text = cinciCondica(ora, u"ora_start") + u"–"_s + cinciCondica(ora, u"ora_stop") + u" · "_s
        + json::text(ora, u"disciplina");
    // Only a JSON true marks a holiday row; a missing value or the text "true" still gets the
    // class appended.
    if (ora.value(u"vacanta"_s) != QJsonValue(true))
        text += u" · cls "_s + json::text(ora, u"id_clasa");
    return text;
}

// The empty list is handled first because any_of would report no holiday for it and yield Normal.
// One holiday row is enough to make the day a holiday.
IndiciuOre felIndiciu(const QList<QJsonObject> &ore)
{
    if (ore.isEmpty())
        return IndiciuOre::FaraOre;
    const bool vacanta = std::any_of(ore.cbegin(), ore.cend(),
                                     [](const QJsonObject &o) { return o.value(u"vacanta"_s) == QJsonValue(true); });
    return vacanta ? IndiciuOre::Vacanta : IndiciuOre::Normal;
}

QString indiciuOre(const QList<QJsonObject> &ore)
{
    switch (felIndiciu(ore)) {
    case IndiciuOre::FaraOre:
        return u"Cadrul nu are ore în orar în această zi."_s;
    case IndiciuOre::Vacanta:
        return u"Zi de vacanță (în afara modulelor de curs): se marchează rândul „Activitate în școală\" al zilei."_s;
    case IndiciuOre::Normal:
        break;
    }
    return u"Lasă „Toată ziua\" pentru toate orele, sau alege o singură oră."_s;
}

} // namespace condica_admin
