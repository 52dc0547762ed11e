// Loads a table's letters before its first frame.
#pragma once

#include <QFont>
#include <QList>
#include <QString>

class QWidget;

namespace kit {

// The letters, digits and signs of Romanian names, codes and dates.
const QString &litereUzuale();

// Draws `litere` in each face once, while a screen's request runs, in the form a view's cells
// later ask the glyph cache for: grey glyphs (an image with alpha, as a widget's backing store)
// at each place within a pixel a letter of a cell's text may fall at. The first frame after the
// reply then finds them rasterized instead of loading each one.
void incarcaLitereCelule(const QList<QFont> &fonturi, const QString &litere = litereUzuale());

// The same for every face the widgets under `radacina` draw their texts in, each polished
// first (its sheet sets its face), and for `alte`: the faces a sheet gives a part of a widget
// (a table's headings) or a delegate picks (a bold cell).
void incarcaLitereWidgeturi(QWidget *radacina, QList<QFont> alte = {}, const QString &litere = litereUzuale());

} // namespace kit
