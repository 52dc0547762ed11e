#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace demo {

// A stored (uncompressed) zip of these files, enough for the programs that open them.
QByteArray zipDemo(const QList<std::pair<QString, QByteArray>> &intrari);
// A one-sheet workbook of text rows (inline strings).
QByteArray xlsxRanduri(const QList<QStringList> &randuri);

extern const QByteArray kTipXlsxDemo;

} // namespace demo
