#pragma once

#include <qcoro/qcorotask.h>

class QDialog;

namespace kit {

// A dialog's result as kit::raspunsDialog gives it, the dialog then released (if it still
// exists) for a caller that reads nothing more from it.
QCoro::Task<int> raspunsDialogEliberat(QDialog *dialog);

} // namespace kit
