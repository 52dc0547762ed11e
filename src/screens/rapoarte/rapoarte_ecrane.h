#pragma once

#include <QString>

class QWidget;

// The report screens that the hub's screen tiles open, by tile key. A new screen takes its
// key's line in the table of rapoarte_ecrane.cpp.
namespace rapoarte_ecrane {

// A fresh page for the tile's key; any key without a line gives the record-book report.
QWidget *pagina(const QString &cheie, QWidget *parent);
// Pushes that page above the current one; back returns to it.
void deschide(const QString &cheie);

} // namespace rapoarte_ecrane
