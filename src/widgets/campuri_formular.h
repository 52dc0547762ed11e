#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The pieces forms and dialogs build their labelled fields from.
namespace kit {

// The small grey label a field reads by, its text shown as it is.
QLabel *etichetaCamp(const QString &text, QWidget *parent);
// A field: the small grey label above the control, in a box of its own. Gives the box's layout,
// where a message line may follow; `titlu` receives the label.
QVBoxLayout *cutieCamp(const QString &eticheta, QWidget *control, QWidget *parent, QLabel **titlu = nullptr);
// The red message line under a field, hidden until the form shows a message.
QLabel *eroareCamp(const QString &nume, QWidget *parent);
// A field with its message line "eroare_<cheie>" (given in `eroare`); beside a taller neighbour
// it stays at the top. `titlu` receives the label.
QWidget *campCuEroare(const QString &eticheta, QWidget *control, const QString &cheie, QWidget *parent,
                      QLabel **eroare, QLabel **titlu = nullptr);
// Fields side by side, each with its share of the width; a negative share is a fixed width.
QWidget *randCampuri(QWidget *parent, std::initializer_list<std::pair<QWidget *, int>> campuri);
// Typing into the field starts the text and every sentence with a capital (a name field).
void majusculeDePropozitie(QLineEdit *camp);

} // namespace kit
