#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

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

// A text led by one of the set's icons ("a lock icon and the text ..."): the row holding the
// icon (`marime` px in `culoare`) and `text`, which keeps its name, its text and its look. The
// row (with a box the screen gives it) shows and hides with the text, so the screen goes on
// driving the label alone.
QWidget *cuPictograma(const QString &nume, const QColor &culoare, int marime, QLabel *text);

// The name of a glyph icon made by kit::pictograma, empty for any other icon.
QString numePictograma(const QIcon &icon);
// The same glyph in another colour; any other icon comes back as it was.
QIcon pictogramaInCuloare(const QIcon &icon, const QColor &culoare);

} // namespace kit
