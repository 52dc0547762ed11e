#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace demo {

// A stored (uncompressed) zip of these files, enough for the programs that open them.
QByteArray zipDemo(const QList<std::pair<QString, QByteArray>> &intrari);
// A one-sheet workbook of typed cells: a number is a number ("0" whole, "0.00" otherwise), a
// text that is in whole a day ("yyyy-MM-dd") a date ("dd.mm.yyyy"), any other text stays text,
// anything else (null, absent) is an empty cell. A number in a column of `cuZecimale` is
// always "0.00", so that an amount column reads alike.
QByteArray xlsxCelule(const QList<QJsonArray> &randuri, const QSet<int> &cuZecimale = {});
// The columns of a table whose "tip" is "nr" (amounts, hours): two decimals in the sheet.
QSet<int> coloaneCuZecimale(const QJsonArray &coloane);
// A table's rows for `xlsxCelule`: the columns' "t" as the heading, then per record the values
// under the columns' "k" as they came, so that a number stays a number.
QList<QJsonArray> randuriTabel(const QJsonArray &coloane, const QJsonArray &inregistrari);

extern const QByteArray kTipXlsxDemo;

} // namespace demo
