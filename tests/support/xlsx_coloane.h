#pragma once

#include "platform/docs/xlsx_reader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>

namespace test_fixture {

// The first cell of a sheet whose kind is not its column's, as "rândul R, coloana C: kind", or
// empty when every cell agrees. Row 1 is the heading (text); an empty cell passes in a text
// column, since an absent value is written as empty text.
inline QString celulaAltfel(const platform::XlsxSheetData &foaie, const QList<platform::XlsxCellType> &tipuri)
{
    for (int r = 0; r < foaie.rows.size(); ++r) {
        for (int c = 0; c < tipuri.size(); ++c) {
            const platform::XlsxCell &celula = foaie.cell(r, c);
            const platform::XlsxCellType asteptat = r == 0 ? platform::XlsxCellType::Text : tipuri.at(c);
            if (celula.type == asteptat || (celula.isEmpty() && asteptat == platform::XlsxCellType::Text))
                continue;
            return QStringLiteral("rândul %1, coloana %2: %3").arg(r + 1).arg(c + 1).arg(int(celula.type));
        }
    }
    return {};
}

// The columns of a data-driven check of a workbook's cell kinds: the workbook's bytes, the
// sheet's name and the kind of each column; `coloaneAltfel` reads a row of them.
inline void coloaneTipuriXlsx()
{
    QTest::addColumn<QByteArray>("carte");
    QTest::addColumn<QString>("foaie");
    QTest::addColumn<QList<platform::XlsxCellType>>("tipuri");
}

// `celulaAltfel` of the current row's sheet, or why it cannot tell (no value row).
inline QString coloaneAltfel()
{
    QFETCH(QByteArray, carte);
    QFETCH(QString, foaie);
    QFETCH(QList<platform::XlsxCellType>, tipuri);
    const platform::XlsxSheetData date = platform::XlsxReader::fromBytes(carte).readSheet(foaie);
    if (date.rows.size() < 2)
        return QStringLiteral("foaia „%1” nu are rânduri de valori").arg(foaie);
    return celulaAltfel(date, tipuri);
}

// The cell right under the first cell whose text is `antet`: a table's first value in that
// column, wherever the table starts on the sheet. An empty cell when no such heading is there.
inline const platform::XlsxCell &celulaSubAntet(const platform::XlsxSheetData &foaie, const QString &antet)
{
    for (int r = 0; r < foaie.rows.size(); ++r)
        for (int c = 0; c < foaie.rows.at(r).size(); ++c)
            if (foaie.cell(r, c).text == antet)
                return foaie.cell(r + 1, c);
    return foaie.cell(-1, -1);
}

} // namespace test_fixture
