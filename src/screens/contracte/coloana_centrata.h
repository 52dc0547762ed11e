#pragma once

#include <QMargins>

class QVBoxLayout;
class QWidget;

namespace contracte_ui {

// A column at most `latimeMaxima` wide, centred in `exterior` within `margini`; gives the column's
// layout (no margins of its own). Stretches, not an alignment: wrapped texts in it get their
// height only this way.
QVBoxLayout *coloanaCentrata(QWidget *exterior, int latimeMaxima, const QMargins &margini);

} // namespace contracte_ui
