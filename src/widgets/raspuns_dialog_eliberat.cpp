/*
 * Awaits the dialog's result, then deletes the dialog if it outlived the wait.
 */
#include "widgets/raspuns_dialog_eliberat.h"

#include "widgets/raspuns_dialog.h"

#include <QDialog>
#include <QPointer>

namespace kit {

QCoro::Task<int> raspunsDialogEliberat(QDialog *dialog)
{
    QPointer<QDialog> pastrat(dialog);
    const int rezultat = co_await raspunsDialog(dialog);
    // Deferred to the event loop, so dialog code still running can finish.
    if (pastrat)
        pastrat->deleteLater();
    co_return rezultat;
}

} // namespace kit
