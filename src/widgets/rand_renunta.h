#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace kit {

// A dialog's row of buttons: space first, then "Renunță", which closes the dialog rejected and
// is never the button Enter presses; the caller adds its own buttons after it.
struct RandRenunta
{
    QHBoxLayout *rand;
    QPushButton *renunta;
};
RandRenunta randRenunta(QDialog *dialog);

} // namespace kit
