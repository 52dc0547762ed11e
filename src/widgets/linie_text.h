#pragma once

#include <QTextLayout>

class QFont;
class QString;

namespace kit {

// Lays `text` out in `asezare` as QPainter::drawText lays out a single line (in `directie`,
// unbounded, at the top), for a painter that keeps the layout and draws it again. Returns
// the line; it is invalid when the text made none.
QTextLine asezaPeOLinie(QTextLayout &asezare, const QString &text, const QFont &font,
                        Qt::LayoutDirection directie = Qt::LeftToRight);

} // namespace kit
