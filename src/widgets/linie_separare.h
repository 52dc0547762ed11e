#pragma once

class QFrame;
class QWidget;

namespace kit {

// A horizontal separator in the theme's line tone.
QFrame *linieSeparare(QWidget *parent);

} // namespace kit
