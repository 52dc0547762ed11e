#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The canteen stand-in's amounts in whole bani (1/100 lei), read from the text of a wire
// value and written back as a number of lei, so that its sums never go through a double.
namespace demo::cantina_bani {

// A wire value in whole units of 10^-zecimale: with 2, "12,5", "12.50" and 12.5 give 1250;
// a further decimal rounds half away from zero; anything unreadable gives nothing.
inline std::optional<qint64> fix(const QJsonValue &value, int zecimale)
{
    QString t = value.isDouble() ? QString::number(value.toDouble(), 'f', 6) : value.toString().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool negativ = t.startsWith(QLatin1Char('-'));
    if (negativ || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype punct = t.indexOf(QLatin1Char('.'));
    const QString intreg = punct < 0 ? t : t.left(punct);
    QString fractie = punct < 0 ? QString() : t.mid(punct + 1);
    bool okI = !intreg.isEmpty() && intreg.size() <= 15;
    for (const QChar c : intreg)
        okI = okI && c.isDigit();
    bool okZ = true;
    for (const QChar c : fractie)
        okZ = okZ && c.isDigit();
    if (!okI || !okZ)
        return std::nullopt;
    const bool sus = fractie.size() > zecimale && fractie.at(zecimale) >= QLatin1Char('5');
    fractie = QString(fractie + QString(zecimale, QLatin1Char('0'))).left(zecimale);
    qint64 scala = 1;
    for (int i = 0; i < zecimale; ++i)
        scala *= 10;
    qint64 v = intreg.toLongLong() * scala + (zecimale > 0 ? fractie.toLongLong() : 0) + (sus ? 1 : 0);
    return negativ ? -v : v;
}

inline std::optional<qint64> bani(const QJsonValue &value)
{
    return fix(value, 2);
}

inline QJsonValue lei(qint64 bani)
{
    // Exact for every amount below 2^53 bani.
    return QJsonValue(static_cast<double>(bani) / 100.0);
}

} // namespace demo::cantina_bani
