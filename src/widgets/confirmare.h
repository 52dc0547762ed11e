#pragma once

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace kit {

// A question with a button that declines (`nu`) and one that proceeds (`da`, in its colour
// when given); true only for the latter. Closing it otherwise declines. With `plin` the proceeding
// button is filled (in its colour, else the primary one) instead of reading as text. With `latime`
// the dialog is that many pixels wide whatever its text, which wraps inside it. `iconTitlu` stands
// beside the question in place of the question mark, `iconDa` on the proceeding button (both Material
// icons, in the proceeding colour; white on a filled button).
QCoro::Task<bool> confirma(QWidget *parinte, QString nume, QString titlu, QString text, QString da, QString nu,
                           QColor culoareDa = {}, bool plin = false, int latime = 0, QString iconTitlu = {},
                           QString iconDa = {});

} // namespace kit
