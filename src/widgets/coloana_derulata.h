#pragma once

#include <QMargins>

class QVBoxLayout;
class QWidget;

namespace kit {

// A scrolling column without a sideways bar or a frame, added to `in` with `intindere`; gives
// its rows' layout: `margini` inside, rows 8 px apart.
QVBoxLayout *coloanaDerulata(QVBoxLayout *in, QWidget *parent, const QMargins &margini, int intindere = 0);

} // namespace kit
