#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's icon set: the Material Icons font carried in the resources, drawn by
// name ("account_balance", "print", ...) in one colour at one size.
namespace kit {

// Whether the set has a glyph of that name.
bool arePictograma(const QString &nume);

// The glyph drawn in `culoare`, `marime` logical pixels square, sharp on the primary
// screen. An unknown name gives a null pixmap or icon, so a typo shows as no icon
// rather than as a wrong one.
QPixmap pixmapPictograma(const QString &nume, const QColor &culoare, int marime);
QIcon pictograma(const QString &nume, const QColor &culoare, int marime);

} // namespace kit
