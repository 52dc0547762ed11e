/*
 * Holds the arithmetic behind the layout editor. A field type becomes a placed JSON object in
 * campNou, muta shifts that object, and deSalvat turns the placed list into ordered objects for a
 * save. Numbers in those loosely typed records are read through citesteD and citesteI, while
 * Glisor maps style values to whole slider steps and back.
 */
#include "core/overprint/overprint_layout.h"

#include "foundation/json_util.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace overprint {

double citesteD(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double d = json::textForm(value).trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

int citesteI(const QJsonValue &value)
{
    // Truncates toward zero, so the number 11.7 gives 11; the text "11.7" fails toInt below and
    // gives 0.
    if (value.isDouble())
        return static_cast<int>(std::trunc(value.toDouble()));
    bool ok = false;
    const int i = json::textForm(value).trimmed().toInt(&ok);
    return ok ? i : 0;
}

double rotunjit1(double value)
{
    return QString::number(value, 'f', 1).toDouble();
}

double pxInMm(double px, double paginaPx, double paginaMm)
{
    // A page not yet drawn has width 0; this avoids dividing by it.
    return paginaPx > 0 ? px * paginaMm / paginaPx : 0.0;
}

double mmInPx(double mm, double paginaPx, double paginaMm)
{
    return mm / paginaMm * paginaPx;
}

void muta(QJsonObject &camp, double dxMm, double dyMm)
{
    // Clamped before rounding; both limits are whole millimetres, so rounding cannot push the
    // field off the page. 296.8 moved by 0.5 stops at 297.
    const double x = std::clamp(citesteD(camp.value(u"xl"_s)) + dxMm, 0.0, kLatimeMm);
    const double y = std::clamp(citesteD(camp.value(u"yl"_s)) + dyMm, 0.0, kInaltimeMm);
    camp.insert(u"xl"_s, rotunjit1(x));
    camp.insert(u"yl"_s, rotunjit1(y));
}

QJsonObject campNou(const QJsonObject &tip)
{
    const double size = citesteD(tip.value(u"size"_s));
    // The fixed start is close to the centre of the 297 by 210 page.
    return QJsonObject{{u"camp"_s, tip.value(u"camp"_s)},
                       {u"eticheta"_s, tip.value(u"eticheta"_s)},
                       {u"tip"_s, tip.value(u"tip"_s)},
                       {u"xl"_s, 150.0},
                       {u"yl"_s, 105.0},
                       {u"size"_s, size == 0 ? 11.0 : size},
                       {u"bold"_s, 0},
                       {u"italic"_s, 0},
                       {u"maxw"_s, citesteD(tip.value(u"maxw"_s))},
                       {u"pitch"_s, citesteD(tip.value(u"pitch"_s))},
                       {u"wrap"_s, 0}};
}

QList<JsonOrdonat> deSalvat(const QList<QJsonObject> &plasate)
{
    QList<JsonOrdonat> campuri;
    campuri.reserve(plasate.size());
    for (const QJsonObject &p : plasate) {
        // Marks the value as a real, so a whole number such as 150 keeps its decimal point in the
        // output.
        const auto real = [&p](const QString &cheie) { return JsonOrdonat::real(citesteD(p.value(cheie))); };
        JsonOrdonat c = JsonOrdonat::obiect();
        c.set(u"camp"_s, json::textForm(p.value(u"camp"_s)));
        c.set(u"xl"_s, real(u"xl"_s));
        c.set(u"yl"_s, real(u"yl"_s));
        c.set(u"size"_s, real(u"size"_s));
        c.set(u"bold"_s, citesteI(p.value(u"bold"_s)));
        c.set(u"italic"_s, citesteI(p.value(u"italic"_s)));
        c.set(u"maxw"_s, real(u"maxw"_s));
        c.set(u"pitch"_s, real(u"pitch"_s));
        c.set(u"wrap"_s, citesteI(p.value(u"wrap"_s)));
        campuri.append(std::move(c));
    }
    return campuri;
}

// On kGlisorPas, 6.0 gives (6 - 3) / 9 * 45 = step 15. max must exceed min.
int Glisor::treapta(double value) const
{
    const double v = std::clamp(value, min, max);
    return static_cast<int>(std::lround((v - min) / (max - min) * pasi));
}

double Glisor::valoare(int t) const
{
    // Step 16 of kGlisorPas gives 3 + 9 * 16 / 45 = 6.2. The product is already a double, so
    // dividing by pasi loses nothing.
    const double v = min + (max - min) * std::clamp(t, 0, pasi) / pasi;
    const double f = std::pow(10.0, zecimale);
    return std::round(v * f) / f;
}

double pasAfisat(double pitch)
{
    return pitch == 0 ? 6.0 : pitch;
}

} // namespace overprint
