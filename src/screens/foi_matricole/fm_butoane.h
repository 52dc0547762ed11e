#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QIcon;
class QPushButton;
class QWidget;

// The last row of the transcript dialogs: "Renunță" and the green save button at the right.
namespace fm_ui {

struct ButoaneDialog
{
    QHBoxLayout *rand = nullptr;
    QPushButton *renunta = nullptr;
    QPushButton *salveaza = nullptr;
};
ButoaneDialog butoaneDialog(const QString &textSalvare, QWidget *dialog);
// "Renunță" (Rejected) and the red delete button (Accepted) of a delete confirmation.
QHBoxLayout *butoaneStergere(const QIcon &icon, const QString &textSterge, QDialog *dialog);
// The save icon, or the hourglass while a save runs.
void arataSalvarea(QPushButton *salveaza, bool saving);

} // namespace fm_ui
