#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What the SCIM screen and its dialogs draw alike.
namespace scim_ui {

// A modal edit dialog of the SCIM screen: its frame and, in `col`, the title row with an icon
// in the screen's blue. Gives the dialog's column.
QVBoxLayout *cadruDialog(QDialog *dialog, const QString &nume, const QString &icon, const QString &titlu);

// "Renunță" and the filled "Salvează" with its save icon, added at the end of `col`.
struct Butoane
{
    QPushButton *renunta;
    QPushButton *salveaza;
};
Butoane butoaneSalvare(QDialog *dialog, QVBoxLayout *col);

} // namespace scim_ui
