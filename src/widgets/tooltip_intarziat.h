#pragma once

#include <QString>

class QAbstractItemView;
class QHeaderView;

namespace kit {

// Shows a cell's ToolTipRole after the pointer has rested `ms` on it, as plain text (a
// server's text is never read as markup); Qt's own tooltips of the view are kept off.
void tooltipIntarziat(QAbstractItemView *view, int ms);
// The same for a header's sections: their ToolTipRole as the model gives it (a model makes its
// header tooltips plain itself).
void tooltipAntetIntarziat(QHeaderView *antet, int ms);
// A text as a tooltip that Qt shows literally, line breaks kept (`platform::plainTooltip`).
QString tooltipSimplu(const QString &text);

} // namespace kit
