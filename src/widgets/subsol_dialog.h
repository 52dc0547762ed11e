#pragma once

#include <QDialogButtonBox>

class QBoxLayout;
class QDialog;

namespace kit {

// The footer of every dialog: its buttons in the client's one order (the declining action left
// of the proceeding one, which ends the row), the proceeding one filled in the primary colour
// and a destructive one in red once the dialog shows; the standard buttons in Romanian.
QDialogButtonBox *subsolDialog(QWidget *dialog);
QDialogButtonBox *subsolDialog(QDialogButtonBox::StandardButtons butoane, QWidget *dialog);
// The same footer added at the foot of `layout`; the screen adds its buttons with their roles.
QDialogButtonBox *subsolDialog(QWidget *dialog, QBoxLayout *layout);

// A footer's button in its role, named for the tests and the walk.
QPushButton *butonSubsol(QDialogButtonBox *subsol, const QString &text, QDialogButtonBox::ButtonRole rol,
                         const QString &nume = QString());

// A footer whose declining button is "Renunță" (named "renunta"), closing `dialog` rejected;
// the screen adds its proceeding buttons with their roles and places the footer.
struct SubsolRenunta
{
    QDialogButtonBox *subsol;
    QPushButton *renunta;
};
SubsolRenunta subsolRenunta(QDialog *dialog);

} // namespace kit
