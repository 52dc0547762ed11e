/*
 * Builds a modal busy dialog whose usual ways out, Esc and a close request, are overridden to do
 * nothing.
 */
#include "widgets/dialog_asteptare.h"

#include <QCloseEvent>
#include <QDialog>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

class DialogBlocat final : public QDialog
{
public:
    using QDialog::QDialog;
    // QDialog sends Esc through reject(), so an empty override keeps the dialog up.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

QDialog *dialogAsteptare(QWidget *parent)
{
    auto *d = new DialogBlocat(parent);
    d->setObjectName(u"progresSumar"_s);
    d->setWindowTitle(u"Se încarcă…"_s);
    d->setModal(true);
    d->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(d);
    auto *bar = new QProgressBar(d);
    // Minimum and maximum both 0 make the bar show busy motion instead of a percentage.
    bar->setRange(0, 0);
    layout->addWidget(bar);
    return d;
}

} // namespace kit
