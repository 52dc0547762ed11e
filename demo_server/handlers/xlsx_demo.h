#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace demo {

// A stored (uncompressed) zip of these files, enough for the programs that open them.
QByteArray zipDemo(const QList<std::pair<QString, QByteArray>> &intrari);
// A one-sheet workbook of text rows (inline strings).
QByteArray xlsxRanduri(const QList<QStringList> &randuri);
// The same with typed cells: a number is a number ("0" whole, "0.00" otherwise), a text that
// is in whole a day ("yyyy-MM-dd") a date ("dd.mm.yyyy"), any other text stays text.
QByteArray xlsxCelule(const QList<QJsonArray> &randuri);

extern const QByteArray kTipXlsxDemo;

} // namespace demo
