#pragma once

#include <QColor>
#include <QString>

class QHeaderView;
class QStyle;

namespace kit {

// The program's style: Fusion with the look of its tables, which the palette alone does not
// give. A table's cells keep their content at the style's margin, or as far in as
// kit::setSpatiuCelule sets (their ground and selection fill the whole cell), and a column sized
// to its cells keeps 12 px to spare either side. A heading is a flat band in its palette's
// button colour with a faint line between headings, its titles bold in the button text colour,
// 12 px in from either side and 8 px above and below, cut with an ellipsis (a heading whose
// own sheet styles its sections takes its room from that sheet). One check box for forms and
// lists, and one order of a dialog's buttons. A new style each call, for QApplication::setStyle.
QStyle *stilAplicatie();

// A heading's own sheet: the theme's band (its blue and white, bold 12 px titles, its room and
// the line between headings) under a screen's own `reguli` for type or padding, which win;
// `fond` where a table's band is another blue than the theme's.
QString foaieAntet(const QString &reguli, const QColor &fond = {});
// The same band on `antet` with its titles at `marime` (as `fontLaMarime` takes it, 11.5 too),
// bold; `reguli` carry no font-size.
void antetLaMarime(QHeaderView *antet, qreal marime, const QString &reguli, const QColor &fond = {});

} // namespace kit
