#pragma once

#include <QDialog>

#include <qcoro/qcorotask.h>

namespace kit {

// Opens the dialog with open() and gives its result once it closes. A dialog destroyed
// with its screen before it finishes answers Rejected, so the caller is never left waiting.
QCoro::Task<int> raspunsDialog(QDialog *dialog);

// A dialog's result as kit::raspunsDialog gives it, the dialog then released (if it still
// exists) for a caller that reads nothing more from it.
QCoro::Task<int> raspunsDialogEliberat(QDialog *dialog);

} // namespace kit
