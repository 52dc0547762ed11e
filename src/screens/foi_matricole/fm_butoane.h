#pragma once

#include <QString>

class QColor;
class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QIcon;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace fm_ui {

// A label that shows its text as it is, never as markup.
QLabel *text(const QString &continut, QWidget *parent);

// The footer of the transcript dialogs: "Renunță" (Rejected) and the green save button at the right.
struct ButoaneDialog
{
    QDialogButtonBox *subsol = nullptr;
    QPushButton *renunta = nullptr;
    QPushButton *salveaza = nullptr;
};
ButoaneDialog butoaneDialog(const QString &textSalvare, QDialog *dialog);
// "Renunță" (Rejected) and the red delete button (Accepted) of a delete confirmation.
QDialogButtonBox *butoaneStergere(const QIcon &icon, const QString &textSterge, QDialog *dialog);
// A modal delete confirmation begun with the red warning sign over its bold red title; the
// caller adds what is deleted and the buttons to `layout`.
struct DialogStergere
{
    QDialog *dialog = nullptr;
    QVBoxLayout *layout = nullptr;
};
DialogStergere dialogStergere(const QString &titluFereastra, const QString &titlu, QWidget *parent);
// The save icon, or a small white ring in its place while a save runs.
void arataSalvarea(QPushButton *salveaza, bool saving);
// A dialog's heading row added to `layout`: the icon in its colour and size, then the bold
// title (named "titlu") taking the rest of the row.
QLabel *antetDialog(QVBoxLayout *layout, const QString &icon, const QColor &culoare, int marime, const QString &titlu,
                    QWidget *dialog);
// A flat button with the blue plus that adds a row to a grid or list, named `nume`.
QPushButton *butonAdaugaRand(const QString &text, const QString &nume, QWidget *parent);
// The focus in `w`; a control just put in a shown table shows on the next turn of the loop,
// and the focus waits for it.
void focusCandAfisat(QWidget *w);

} // namespace fm_ui
