/*
 * Compares template figures with the recalculated allocation and handles the people's rows behind
 * a cell, both read from JSON units. Numbers are read through machete::valoare, so unreadable ones
 * count as 0, and difera is the one test of a difference that the filter, the count and
 * textDiferenta share. Searches go through contineDetalii. The copied lists take the units as
 * passed in, without filtering them again, and build their lines with linieTsv.
 */
#include "core/mru/detalii_logic.h"

#include "foundation/json_util.h"
#include "core/mru/machete_logic.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace detalii {

namespace {

// Every text contains an empty search, so callers test isEmpty first and decide themselves what no
// search means.
bool contineDetalii(const QString &text, const QString &cautare)
{
    return text.toLower().contains(cautare.toLower());
}

// Each cell is cleaned before the join, since a tab or line break inside a name would shift the
// columns or split the line.
QString linieTsv(const QStringList &celule)
{
    QStringList curate;
    curate.reserve(celule.size());
    for (const QString &c : celule)
        curate.append(machete::celulaTsv(c));
    return curate.join(u'\t') + u'\n';
}

} // namespace

bool difera(double macheta, double incadrare)
{
    return std::abs(macheta - incadrare) > kToleranta;
}

bool diferaT4(const QJsonObject &elem)
{
    return difera(machete::valoare(elem.value(u"macheta")), machete::valoare(elem.value(u"incadrare")));
}

// With three chairs each 0.004 apart, every chair matches, yet a unit 0.012 apart differs, so this
// gives true. A differing unit without chairs gives true as well.
bool doarRotunjiri(const QJsonObject &unitate)
{
    if (!diferaT4(unitate))
        return false;
    for (const QJsonObject &c : machete::mapuri(unitate.value(u"catedre"))) {
        if (diferaT4(c))
            return false;
    }
    return true;
}

QString textDiferenta(double macheta, double incadrare)
{
    // Allocation minus template: 18 against 18.5 gives "+0,50" and 18 against 17 gives "-1". The
    // number brings its own minus, so only the plus is added.
    const double d = incadrare - macheta;
    if (!difera(macheta, incadrare))
        return {};
    return (d > 0 ? u"+"_s : QString()) + machete::nr(machete::rotunjit2(d));
}

SumeT4 sumeT4(const QList<QJsonObject> &unitati)
{
    SumeT4 s;
    for (const QJsonObject &u : unitati) {
        s.macheta += machete::valoare(u.value(u"macheta"));
        s.incadrare += machete::valoare(u.value(u"incadrare"));
    }
    return s;
}

// Tests unit by unit, so differences that cancel out in sumeT4 still count: one unit at +1 and
// another at -1 give 2 here.
int unitatiCuDiferente(const QList<QJsonObject> &unitati)
{
    return int(std::count_if(unitati.begin(), unitati.end(), diferaT4));
}

QList<CategorieT4> categoriiT4(const QList<QJsonObject> &unitati)
{
    // Keyed by number, the map merges a category across units and hands the categories back in
    // ascending order. A "cat" that does not read as an integer is summed under 0.
    std::map<int, CategorieT4> dupaNumar;
    for (const QJsonObject &u : unitati) {
        for (const QJsonObject &c : machete::mapuri(u.value(u"categorii"))) {
            const int n = machete::numar(c.value(u"cat"));
            CategorieT4 &cat = dupaNumar[n];
            cat.cat = n;
            cat.eticheta = json::text(c, u"eticheta");
            cat.sume.macheta += machete::valoare(c.value(u"macheta"));
            cat.sume.incadrare += machete::valoare(c.value(u"incadrare"));
        }
    }
    QList<CategorieT4> rezultat;
    for (const auto &[n, cat] : dupaNumar)
        rezultat.append(cat);
    return rezultat;
}

QList<QJsonObject> filtreazaT4(const QList<QJsonObject> &unitati, bool doarDiferente, const QString &cautare)
{
    QList<QJsonObject> rezultat;
    for (const QJsonObject &u : unitati) {
        if (doarDiferente && !diferaT4(u))
            continue;
        if (!cautare.isEmpty() && !contineDetalii(json::text(u, u"unitate"), cautare))
            continue;
        rezultat.append(u);
    }
    return rezultat;
}

QString tsvT4(const QList<QJsonObject> &listate)
{
    QString t = linieTsv({u"Unitatea"_s, u"Mediu"_s, u"Machetă"_s, u"Încadrare"_s, u"Diferență"_s});
    for (const QJsonObject &u : listate) {
        const double m = machete::valoare(u.value(u"macheta"));
        const double i = machete::valoare(u.value(u"incadrare"));
        // Rounding first makes a difference of 0.004 read "0", where nr alone would write "0,00".
        // Unlike textDiferenta, this column has no plus sign and is filled within the tolerance
        // too.
        t += linieTsv({json::text(u, u"unitate"), json::text(u, u"mediu"), machete::nr(m), machete::nr(i),
                       machete::nr(machete::rotunjit2(i - m))});
    }
    return t;
}

// An empty search gives false here but true in potrivireSursa: without a search every unit is
// listed and nobody is tinted.
bool numePotrivit(const QJsonObject &rand, const QString &cautare)
{
    return !cautare.isEmpty() && contineDetalii(json::text(rand, u"nume"), cautare);
}

bool potrivireSursa(const QJsonObject &unitate, const QString &cautare)
{
    if (cautare.isEmpty() || contineDetalii(json::text(unitate, u"unitate"), cautare))
        return true;
    const QList<QJsonObject> randuri = machete::mapuri(unitate.value(u"randuri"));
    return std::any_of(randuri.begin(), randuri.end(), [&](const QJsonObject &r) { return numePotrivit(r, cautare); });
}

// Expects a unit that already passed potrivireSursa. If its own name lacks the search, one of its
// people matched, and the open line shows who.
bool deschisLaStart(const QJsonObject &unitate, const QString &cautare, bool singura)
{
    return singura || (!cautare.isEmpty() && !contineDetalii(json::text(unitate, u"unitate"), cautare));
}

int randuriTotale(const QList<QJsonObject> &unitati)
{
    int n = 0;
    for (const QJsonObject &u : unitati)
        n += int(u.value(u"randuri").toArray().size());
    return n;
}

// The column steers the cell: "k" names the key to read from the row, and "n" picks the figure
// format only when it is the JSON value true.
QString celulaSursa(const QJsonObject &rand, const QJsonObject &coloana)
{
    const QJsonValue v = rand.value(json::text(coloana, u"k"));
    return coloana.value(u"n").toBool() ? machete::nr(v) : json::textForm(v);
}

QString tsvSursa(const QList<QJsonObject> &listate, const QList<QJsonObject> &coloane)
{
    QStringList cap{u"Unitatea"_s, u"Mediu"_s};
    for (const QJsonObject &c : coloane)
        cap.append(json::text(c, u"e"));
    QString t;
    // Without columns every line still ends with the tab after the area.
    const auto linie = [&](QStringList celule) -> QString {
        if (coloane.isEmpty())
            celule.append(QString());
        return linieTsv(celule);
    };
    t += linie(cap);
    for (const QJsonObject &u : listate) {
        // Unit and area are repeated on each person's line, so a unit without rows adds no line.
        for (const QJsonObject &r : machete::mapuri(u.value(u"randuri"))) {
            QStringList celule{json::text(u, u"unitate"), json::text(u, u"mediu")};
            for (const QJsonObject &c : coloane)
                celule.append(celulaSursa(r, c));
            t += linie(celule);
        }
    }
    return t;
}

} // namespace detalii
