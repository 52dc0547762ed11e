#include "platform/ui/print_dialog.h"

#include "platform/ui/print_pdf.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

PrintDialog *gPrintDialogForTests = nullptr;

} // namespace

void SystemPrintDialog::print(QWidget *parent, const QString &jobName, Document document, Done done)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    auto *dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Tipărire"_s);
    QPointer<QWidget> owner(parent);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [printer, owner, hadOwner = parent != nullptr, document = std::move(document),
                      done = std::move(done)](int result) {
                         if (hadOwner && !owner)
                             return;
                         if (result != QDialog::Accepted) {
                             done(Outcome::Cancelled);
                             return;
                         }
                         bool ok = false;
                         try {
                             ok = printPdf(document(), printer.get());
                         } catch (const std::exception &) {
                             ok = false;
                         }
                         done(ok ? Outcome::Printed : Outcome::Failed);
                     });
    dialog->open();
}

void FakePrintDialog::print(QWidget *, const QString &jobName, Document document, Done done)
{
    ++opened;
    if (!confirm) {
        done(Outcome::Cancelled);
        return;
    }
    QByteArray pdf;
    try {
        pdf = document();
    } catch (const std::exception &) {
        done(Outcome::Failed);
        return;
    }
    jobs.append({jobName, pdf});
    done(Outcome::Printed);
}

PrintDialog &printDialog()
{
    static SystemPrintDialog system;
    return gPrintDialogForTests ? *gPrintDialogForTests : system;
}

void setPrintDialogForTests(PrintDialog *dialog)
{
    gPrintDialogForTests = dialog;
}

} // namespace platform
