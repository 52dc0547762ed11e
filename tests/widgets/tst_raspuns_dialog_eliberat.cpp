/*
 * Checks what awaiting a dialog's answer yields when a button accepts it and when its parent
 * widget is destroyed first. A small coroutine writes the awaited code into an optional owned by
 * the test, so an empty optional means that no answer has come yet.
 */
#include "widgets/raspuns_dialog.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

QCoro::Task<> rezultatIn(QDialog *dialog, std::optional<int> *rezultat)
{
    *rezultat = co_await kit::raspunsDialogEliberat(dialog);
}

} // namespace

class TestRaspunsDialogEliberat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The answer comes once the dialog closes; the dialog is gone after it.
    void theResultComesAndTheDialogIsReleased()
    {
        QWidget ecran;
        auto *dialog = new QDialog(&ecran);
        auto *da = new QPushButton(QStringLiteral("Da"), dialog);
        (new QVBoxLayout(dialog))->addWidget(da);
        connect(da, &QPushButton::clicked, dialog, &QDialog::accept);
        // Tells when the dialog is gone without owning it; the raw `dialog` pointer dangles from
        // that moment.
        QPointer<QDialog> urmarit(dialog);
        std::optional<int> rezultat;
        // The returned task is dropped and the coroutine runs on by itself, so `rezultat` has to
        // outlive it.
        rezultatIn(dialog, &rezultat);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!rezultat);
        QTest::mouseClick(da, Qt::LeftButton);
        QTRY_COMPARE(rezultat, std::optional<int>(QDialog::Accepted));
        QTRY_VERIFY(urmarit.isNull());
    }

    // A dialog destroyed with its screen answers Rejected and is not touched again.
    void aDialogDestroyedFirstAnswersRejected()
    {
        auto ecran = std::make_unique<QWidget>();
        auto *dialog = new QDialog(ecran.get());
        std::optional<int> rezultat;
        rezultatIn(dialog, &rezultat);
        // Deletes the dialog as a child of the screen, before any button has answered it.
        ecran.reset();
        QTRY_COMPARE(rezultat, std::optional<int>(QDialog::Rejected));
    }
};

QTEST_MAIN(TestRaspunsDialogEliberat)
#include "tst_raspuns_dialog_eliberat.moc"
