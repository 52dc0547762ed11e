#pragma once

class QScrollArea;
class QWidget;

namespace kit {

// A scrolling area without a frame or a sideways bar, its page as wide as the area; the
// screen sets its page.
QScrollArea *zonaDerulata(QWidget *parent);

} // namespace kit
