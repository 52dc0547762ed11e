/*
 * Turns pasted text into a latitude and longitude, trying the link pattern before the first two
 * plain decimals, and range-checks the pair last, so a result never holds both a value and an
 * error.
 */
#include "core/condica/condica_locatii_logica.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace condica_locatii {

CoordonateCitite _parseaza(const QString &text)
{
    CoordonateCitite r;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return r;
    static const QRegularExpression link(uR"([@!]3?d?(-?\d{1,3}\.\d+)[,!]+4?d?(-?\d{1,3}\.\d+))"_s);
    static const QRegularExpression numar(uR"(-?\d{1,3}\.\d+)"_s);
    std::optional<Coordonate> c;
    if (const QRegularExpressionMatch m = link.match(t); m.hasMatch()) {
        c = Coordonate{m.captured(1).toDouble(), m.captured(2).toDouble()};
    } else {
        QList<double> numere;
        for (auto it = numar.globalMatch(t); it.hasNext() && numere.size() < 2;)
            numere.append(it.next().captured(0).toDouble());
        // Both numbers need a decimal part: "46.5670, 26.9145" gives 46.567 and 26.9145, while
        // "46, 26" finds neither and gets the error below.
        if (numere.size() == 2)
            c = Coordonate{numere.at(0), numere.at(1)};
    }
    if (!c) {
        r.eroare = u"Nu am găsit coordonate. Lipiți „46.5670, 26.9145\"."_s;
        return r;
    }
    // The pair 0, 0 is refused although it lies within both ranges.
    if (c->lat < -90 || c->lat > 90 || c->lng < -180 || c->lng > 180 || (c->lat == 0 && c->lng == 0)) {
        r.eroare = u"Coordonate în afara intervalului valid."_s;
        return r;
    }
    r.coordonate = c;
    return r;
}

QString grade(double valoare)
{
    return QString::number(valoare, 'f', 6);
}

} // namespace condica_locatii
