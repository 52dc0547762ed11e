/*
 * Formats template figures and works out a block's rows, totals and header texts from loosely
 * typed JSON. An unreadable value stays as its text in nr, and becomes 0 in valoare, which feeds
 * the sums, and in numar, which feeds the row bounds. randuriBloc cuts a block out of the sheet,
 * and randuriAfisate shortens such a list for display. The functions share no state.
 */
#include "core/mru/machete_logic.h"

#include "foundation/json_util.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace machete {

QString nr(const QJsonValue &valoare)
{
    if (json::isAbsent(valoare))
        return {};
    const std::optional<double> d = json::real(valoare);
    if (!d)
        return json::textForm(valoare);
    // Below 9.0e15 a double holds whole numbers exactly, so the cast loses nothing. The test sees
    // the unrounded value: 18.0 gives "18", 17.5 gives "17,50" and 17.999 gives "18,00".
    if (*d == std::round(*d) && std::abs(*d) < 9.0e15)
        return QString::number(static_cast<qint64>(*d));
    return QString::number(*d, 'f', 2).replace(u'.', u',');
}

double rotunjit2(double x)
{
    // Both conversions use the C locale, so the decimal point written here parses back whatever
    // the system's language.
    return QString::number(x, 'f', 2).toDouble();
}

double valoare(const QJsonValue &v)
{
    return json::real(v).value_or(0.0);
}

QString celulaTsv(const QString &text)
{
    QString t = text;
    for (QChar &c : t) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return t;
}

int numar(const QJsonValue &v)
{
    bool ok = false;
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

double totalRand(const QJsonObject &rand)
{
    return valoare(rand.value(u"total"));
}

int randuriCuDate(const QList<QJsonObject> &randuri)
{
    // A negative total counts as data too; only exactly 0, or a total that reads as no number,
    // does not.
    return int(std::count_if(randuri.begin(), randuri.end(), [](const QJsonObject &r) { return totalRand(r) != 0; }));
}

double totalBloc(const QList<QJsonObject> &randuri)
{
    double s = 0;
    for (const QJsonObject &r : randuri)
        s += totalRand(r);
    return s;
}

QList<QJsonObject> randuriAfisate(const QList<QJsonObject> &randuri, bool cuZero, bool totaluri)
{
    if (cuZero || totaluri)
        return randuri;
    QList<QJsonObject> rezultat;
    for (const QJsonObject &r : randuri) {
        if (totalRand(r) != 0)
            rezultat.append(r);
    }
    return rezultat;
}

QJsonValue totalFinal(const QList<QJsonObject> &randuri)
{
    // Scanning from the end makes the last marked row win. toBool accepts only a JSON true, so a
    // "final" of 1 does not mark a row.
    for (auto it = randuri.rbegin(); it != randuri.rend(); ++it) {
        if (it->value(u"final").toBool())
            return it->value(u"total");
    }
    return randuri.isEmpty() ? QJsonValue() : randuri.last().value(u"total");
}

int inaltimeZona(int inaltimeFereastra, int randuriAfisate)
{
    // A window of 1000 allows 550: 20 rows need 800 and get 550, while 2 rows get just 80. The row
    // height is applied after the clamp, so the area may fall under 200.
    const int maxim = std::clamp(int(0.55 * inaltimeFereastra), 200, 700);
    return std::min(maxim, randuriAfisate * kInaltimeRand);
}

QString textValoare(const QJsonObject &rand, const QString &mediu, int indexCategorie)
{
    const QJsonArray lista = rand.value(mediu).toArray();
    if (indexCategorie < 0 || indexCategorie >= lista.size())
        return {};
    const QString t = nr(lista.at(indexCategorie));
    // The formatted text is compared, so 0.001 still shows as "0,00".
    return t == u"0" ? u"·"_s : t;
}

QList<QJsonObject> randuriBloc(const QJsonArray &randuri, const QJsonObject &bloc)
{
    const int de = numar(bloc.value(u"de_la_rand"));
    const int la = numar(bloc.value(u"la_rand"));
    QList<QJsonObject> rezultat;
    for (const QJsonValue &v : randuri) {
        const int n = numar(v.toObject().value(u"rand"));
        // A non-object item also reads as row 0, so isObject is what keeps it out when the range
        // includes 0.
        if (v.isObject() && n >= de && n <= la)
            rezultat.append(v.toObject());
    }
    return rezultat;
}

QString titluBloc(const QJsonObject &bloc)
{
    return u"Rândurile "_s + json::text(bloc, u"de_la_rand") + u"–"_s + json::text(bloc, u"la_rand") + u": "_s
           + json::text(bloc, u"eticheta");
}

// Takes the block's full row list: with the zero rows already removed, the count of rows with data
// would equal the total count.
QString subtitluBloc(const QList<QJsonObject> &randuri)
{
    return u"Total bloc: "_s + nr(totalBloc(randuri)) + u" norme · "_s + QString::number(randuriCuDate(randuri))
           + u" din "_s + QString::number(randuri.size()) + u" rânduri cu date"_s;
}

QString subtitluTotaluri(const QList<QJsonObject> &randuri)
{
    return u"Totalul final: "_s + nr(totalFinal(randuri)) + u" norme · "_s + QString::number(randuri.size())
           + u" rânduri de total (subtotalurile pe niveluri / grupe și totalurile finale, îngroșate)"_s;
}

QString etichetaCopiere(const QJsonObject &bloc)
{
    // Joins column and row at both corners: "C", 12, "H" and 20 give "Copiază C12:H20".
    return u"Copiază "_s + json::text(bloc, u"de_la") + json::text(bloc, u"de_la_rand") + u":"_s
           + json::text(bloc, u"la") + json::text(bloc, u"la_rand");
}

QString locCopiere(const QJsonObject &bloc, const QString &foaie)
{
    return u"celula "_s + json::text(bloc, u"de_la") + json::text(bloc, u"de_la_rand") + u" din foaia "_s + foaie;
}

QList<QJsonObject> mapuri(const QJsonValue &lista)
{
    return json::looseObjects(lista);
}

} // namespace machete
