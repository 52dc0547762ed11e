/*
 * Works out the months, years, titles, file names and summary lines of the hourly-pay sheets. The
 * functions keep no state: dates come in as arguments and the computed results as JSON.
 * `etichetaLuna` feeds both file-name builders and `numeLuna` both titles, so a change to either
 * shows in the secretariat's documents and in the teacher's own sheet.
 */
#include "core/condica/pontaj_logica.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace pontaj {

const QStringList &luni()
{
    static const QStringList nume{u"ianuarie"_s, u"februarie"_s, u"martie"_s,     u"aprilie"_s,
                                  u"mai"_s,      u"iunie"_s,     u"iulie"_s,      u"august"_s,
                                  u"septembrie"_s, u"octombrie"_s, u"noiembrie"_s, u"decembrie"_s};
    return nume;
}

// Months count from 1 and the list from 0, so 3 gives "martie". A number outside 1–12 gives empty
// text instead of an index out of range.
QString numeLuna(int luna)
{
    return luna >= 1 && luna <= 12 ? luni().at(luna - 1) : QString();
}

LunaAn lunaSecretariat(QDate azi)
{
    return {azi.year(), azi.month()};
}

QList<int> aniSecretariat(QDate azi)
{
    return {azi.year() - 2, azi.year() - 1, azi.year(), azi.year() + 1};
}

// Going back from the first of the month carries the year along: 15 January 2025 gives December
// 2024.
LunaAn lunaCadru(QDate azi)
{
    const QDate prima = QDate(azi.year(), azi.month(), 1).addMonths(-1);
    return {prima.year(), prima.month()};
}

// Last year has to be offered because in January `lunaCadru` opens on December of that year.
QList<int> aniCadru(QDate azi)
{
    return {azi.year() - 1, azi.year()};
}

// The zero padding makes names sort by month, with "2025_09" before "2025_10".
QString etichetaLuna(int an, int luna)
{
    return QString::number(an) + u'_' + QStringLiteral("%1").arg(luna, 2, 10, QLatin1Char('0'));
}

QString titluPdf(bool fise, int an, int luna)
{
    return (fise ? u"Fișe individuale plata cu ora"_s : u"Pontaj plata cu ora"_s) + u" — "_s + numeLuna(luna)
        + u' ' + QString::number(an);
}

// Returns the base name without an extension.
QString bazaPdf(bool fise, int an, int luna)
{
    return (fise ? u"fise_plata_cu_ora_"_s : u"pontaj_plata_cu_ora_"_s) + etichetaLuna(an, luna);
}

QString titluFisaCadru(int an, int luna)
{
    return u"Fișa mea plata cu ora — "_s + numeLuna(luna) + u' ' + QString::number(an);
}

QString bazaFisaCadru(int an, int luna)
{
    return u"fisa_plata_cu_ora_"_s + etichetaLuna(an, luna);
}

// Any source other than "semnate", a missing one included, counts as the plain timetable.
bool dinSemnate(const QJsonObject &rezultat)
{
    return json::text(rezultat, u"sursa") == u"semnate"_s;
}

QString liniaSursa(const QJsonObject &rezultat)
{
    return dinSemnate(rezultat)
        ? u"S-a ținut cont de semnăturile din condica electronică: se plătesc doar orele semnate."_s
        : u"Orele din orar, fără condica electronică."_s;
}

// Legal days off are listed one by one, vacation days are only counted, and other kinds are
// skipped. Two vacation days and no day off give "Zile de vacanță (în afara modulelor): 2."
QString liniaZile(const QJsonArray &zile)
{
    QStringList libere;
    int vacanta = 0;
    for (const QJsonValue &v : zile) {
        const QJsonObject z = v.toObject();
        const QString tip = json::text(z, u"tip");
        if (tip == u"liber"_s)
            libere.append(json::text(z, u"zi") + u" ("_s + json::text(z, u"eticheta") + u')');
        else if (tip == u"vacanta"_s)
            ++vacanta;
    }
    QString linie;
    if (!libere.isEmpty())
        linie += u"Zile libere legale: "_s + libere.join(u", "_s) + u". "_s;
    if (vacanta > 0)
        linie += u"Zile de vacanță (în afara modulelor): "_s + QString::number(vacanta) + u'.';
    return linie;
}

// One line per discipline, with the weekly hours in brackets; no disciplines give empty text.
QString disciplineRand(const QJsonObject &cadru)
{
    QStringList linii;
    for (const QJsonValue &v : cadru.value(u"discipline"_s).toArray()) {
        const QJsonObject d = v.toObject();
        linii.append(json::text(d, u"denumire") + u" ("_s + json::text(d, u"ore_sapt") + u')');
    }
    return linii.join(u'\n');
}

} // namespace pontaj
