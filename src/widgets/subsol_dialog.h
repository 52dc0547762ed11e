#pragma once

#include <QDialogButtonBox>

namespace kit {

// The footer of every dialog: its buttons in the client's one order (the declining action left
// of the proceeding one, which ends the row), the proceeding one filled in the primary colour
// and a destructive one in red once the dialog shows; the standard buttons in Romanian.
QDialogButtonBox *subsolDialog(QWidget *dialog);
QDialogButtonBox *subsolDialog(QDialogButtonBox::StandardButtons butoane, QWidget *dialog);

} // namespace kit
