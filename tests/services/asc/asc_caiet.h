#pragma once

#include "platform/docs/xlsx_writer.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <utility>

// Small aSc-like workbooks written in the test. A cell is a QVariant: text, integer, real,
// bool, QTime, QDateTime or QDate (written as numbers with a time or date format), or
// invalid for a cell left empty.
namespace asc_caiet {

using Rand = QList<QVariant>;
using Foaie = std::pair<QString, QList<Rand>>;

inline void scrieCelula(platform::XlsxSheet &s, int r, int c, const QVariant &v)
{
    platform::XlsxFormat f;
    switch (v.typeId()) {
    case QMetaType::QTime:
        f.numberFormat = QStringLiteral("hh:mm");
        s.writeReal(r, c, v.toTime().msecsSinceStartOfDay() / 86400000.0, f);
        return;
    case QMetaType::QDateTime: {
        f.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm");
        const QDateTime dt = v.toDateTime();
        s.writeReal(r, c, QDate(1899, 12, 30).daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0, f);
        return;
    }
    case QMetaType::QDate:
        f.numberFormat = QStringLiteral("dd.mm.yyyy");
        s.writeReal(r, c, static_cast<double>(QDate(1899, 12, 30).daysTo(v.toDate())), f);
        return;
    default:
        if (v.isValid())
            s.write(r, c, v);
    }
}

inline QByteArray caiet(const QList<Foaie> &foi)
{
    platform::XlsxWriter w;
    for (const auto &[nume, randuri] : foi) {
        platform::XlsxSheet s = w.addSheet(nume);
        for (qsizetype r = 0; r < randuri.size(); ++r)
            for (qsizetype c = 0; c < randuri[r].size(); ++c)
                scrieCelula(s, static_cast<int>(r), static_cast<int>(c), randuri[r][c]);
    }
    return w.toBytes();
}

inline Foaie discipline(const QStringList &nume)
{
    QList<Rand> r{{QStringLiteral("Disciplina")}};
    for (const QString &n : nume)
        r.append({n});
    return {QStringLiteral("Discipline"), r};
}

inline Rand antetOre()
{
    return {QStringLiteral("Profesor"), QStringLiteral("Clasa"), QStringLiteral("Disciplina"),
            QStringLiteral("Ore/săptămână"), QStringLiteral("Ciclu")};
}

inline Foaie ore(const QList<Rand> &randuri)
{
    QList<Rand> r{antetOre()};
    r.append(randuri);
    return {QStringLiteral("Ore"), r};
}

// A discipline's grid: each entry is day, hour and the cells.
inline Foaie grila(const QString &nume, const QList<Rand> &randuri)
{
    QList<Rand> r{{QStringLiteral("Ziua"), QStringLiteral("Ora"), QStringLiteral("1"), QStringLiteral("2")}};
    r.append(randuri);
    return {nume, r};
}

} // namespace asc_caiet
