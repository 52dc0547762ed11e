#include "widgets/raspuns_dialog.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <utility>

namespace {

// Carries the answer out of a dialog that may be destroyed with its screen.
class RaspunsDialog final : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void dat(int rezultat);
};

} // namespace

namespace kit {

QCoro::Task<int> raspunsDialog(QDialog *dialog)
{
    RaspunsDialog raspuns;
    bool dat = false;
    const auto raspunde = [&raspuns, &dat](int rezultat) {
        if (!std::exchange(dat, true))
            Q_EMIT raspuns.dat(rezultat);
    };
    QObject::connect(dialog, &QDialog::finished, &raspuns, raspunde);
    QObject::connect(dialog, &QObject::destroyed, &raspuns, [raspunde] { raspunde(QDialog::Rejected); });
    dialog->open();
    const int rezultat = co_await qCoro(&raspuns, &RaspunsDialog::dat);
    co_return rezultat;
}

} // namespace kit

#include "raspuns_dialog.moc"
