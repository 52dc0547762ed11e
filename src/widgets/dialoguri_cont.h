#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// The account dialogs of the teacher's and the pupil's homes, opened with `open()` and
// deleted on close. The typed texts live only while a dialog is open.
namespace kit {

// Three masked fields; "Schimbă" makes the checks of `verificaParolaNoua`, shows a refusal
// in red inside the dialog, else closes it and hands over the passwords as typed.
QDialog *dialogSchimbaParola(QWidget *parent, std::function<void(QString veche, QString noua)> laSchimbare,
                             const QIcon &icon = {});
// The recovery address, filled with `adresa`; "Salvează" hands over the trimmed text, and
// does nothing when only blanks were typed.
QDialog *dialogEmailRecuperare(QWidget *parent, const QString &adresa, std::function<void(QString email)> laSalvare,
                               const QIcon &icon = {});
// The sign-out question: "Deconectare" starts the sign-out and goes to "/login" at once.
QDialog *dialogDeconectare(QWidget *parent);

} // namespace kit
