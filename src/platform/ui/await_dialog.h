#pragma once

#include <QDialog>

#include <qcoro/qcorotask.h>

namespace platform {

// Opens the dialog with open() and gives its result once it closes. A dialog destroyed
// with its parent before it finishes answers Rejected, so the caller is never left waiting.
QCoro::Task<int> awaitDialog(QDialog *dialog);

} // namespace platform
