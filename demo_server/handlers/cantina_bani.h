#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The canteen stand-in's amounts in whole bani (1/100 lei), read from the text of a wire
// value and written back as a number of lei, so that its sums never go through a double.
namespace demo::cantina_bani {

// "12,5", "12.50" and 12.5 give 1250; a third decimal rounds half away from zero; anything
// unreadable gives nothing.
inline std::optional<qint64> bani(const QJsonValue &value)
{
    QString t = value.isDouble() ? QString::number(value.toDouble(), 'f', 6) : value.toString().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool negativ = t.startsWith(QLatin1Char('-'));
    if (negativ || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype punct = t.indexOf(QLatin1Char('.'));
    const QString intreg = punct < 0 ? t : t.left(punct);
    QString zecimale = punct < 0 ? QString() : t.mid(punct + 1);
    bool okI = !intreg.isEmpty() && intreg.size() <= 15;
    for (const QChar c : intreg)
        okI = okI && c.isDigit();
    bool okZ = true;
    for (const QChar c : zecimale)
        okZ = okZ && c.isDigit();
    if (!okI || !okZ)
        return std::nullopt;
    const bool sus = zecimale.size() > 2 && zecimale.at(2) >= QLatin1Char('5');
    zecimale = QString(zecimale + QStringLiteral("00")).left(2);
    qint64 v = intreg.toLongLong() * 100 + zecimale.toLongLong() + (sus ? 1 : 0);
    return negativ ? -v : v;
}

inline QJsonValue lei(qint64 bani)
{
    // Exact for every amount below 2^53 bani.
    return QJsonValue(static_cast<double>(bani) / 100.0);
}

} // namespace demo::cantina_bani
