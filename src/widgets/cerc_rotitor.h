#pragma once

#include <QColor>

class QAbstractButton;

namespace kit {

// Gives a busy button a small turning circle as its icon while `rotire` is true: an arc in
// `culoare`, `marime` px, turning once a second. The animation is the button's child named
// "cercRotitor"; called with `rotire` false it stops and the button is left without an icon.
void cercRotitor(QAbstractButton *buton, bool rotire, const QColor &culoare = {}, int marime = 16);

} // namespace kit
