#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace kit {

// A modal question with "Renunță" and one filled button (red when `pericol`); true only when
// that button was pressed. Opened with open(); a dialog gone with its screen answers no.
QCoro::Task<bool> confirmaActiune(QWidget *parinte, QString titlu, QString text, QString buton, bool pericol = false);

} // namespace kit
