#pragma once

#include <QIcon>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

class QDialog;
class QJsonObject;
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

// The account's requests, each answering with the server's message.
struct CereriCont
{
    std::function<QCoro::Task<QJsonObject>()> profil;   // holds the address on file in "email"
    std::function<QCoro::Task<QString>(QString veche, QString noua)> schimbaParola;
    std::function<QCoro::Task<QString>(QString email)> salveazaEmail;
};
// The server's answer (ok) or the failure's text, told while the screen still exists.
using ArataRaspunsCont = std::function<void(const QString &text, bool ok)>;

// The password dialog over `ecran`, then the change sent.
void schimbaParolaCont(QWidget *ecran, CereriCont cereri, ArataRaspunsCont arata, const QIcon &icon = {});
// The address on file read first (empty when that fails: one may still be typed), then its
// dialog, then the new address sent.
void emailRecuperareCont(QWidget *ecran, CereriCont cereri, ArataRaspunsCont arata, const QIcon &icon = {});

} // namespace kit
