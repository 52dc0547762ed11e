/*
 * Awaits a dialog's result, with a second form that also deletes the dialog.
 */
#include "widgets/raspuns_dialog.h"

#include "platform/ui/await_dialog.h"

#include <QDialog>
#include <QPointer>

namespace kit {

QCoro::Task<int> raspunsDialog(QDialog *dialog)
{
    return platform::awaitDialog(dialog);
}

QCoro::Task<int> raspunsDialogEliberat(QDialog *dialog)
{
    // The dialog may be destroyed during the wait; this pointer then turns null.
    QPointer<QDialog> pastrat(dialog);
    const int rezultat = co_await raspunsDialog(dialog);
    if (pastrat)
        pastrat->deleteLater();
    co_return rezultat;
}

} // namespace kit
