#include "platform/ui/await_dialog.h"

#include <qcoro/qcorosignal.h>

#include <utility>

namespace {

// Carries the answer out of a dialog that may be destroyed with its parent.
class RaspunsDialogAsteptat final : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void dat(int rezultat);
};

} // namespace

namespace platform {

QCoro::Task<int> awaitDialog(QDialog *dialog)
{
    RaspunsDialogAsteptat raspuns;
    bool dat = false;
    const auto raspunde = [&raspuns, &dat](int rezultat) {
        if (!std::exchange(dat, true))
            Q_EMIT raspuns.dat(rezultat);
    };
    QObject::connect(dialog, &QDialog::finished, &raspuns, raspunde);
    QObject::connect(dialog, &QObject::destroyed, &raspuns, [raspunde] { raspunde(QDialog::Rejected); });
    dialog->open();
    const int rezultat = co_await qCoro(&raspuns, &RaspunsDialogAsteptat::dat);
    co_return rezultat;
}

} // namespace platform

#include "await_dialog.moc"
