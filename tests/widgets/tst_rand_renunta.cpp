/*
 * Builds real dialogs around the row from kit::randRenunta, which hands back a layout for the
 * caller to extend and place, plus the button itself. One test follows a click through to the
 * dialog's rejected signal and result; the other shows that Return in a field leaves the button
 * alone.
 */
#include "widgets/rand_renunta.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestRandRenunta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // "Renunță" closes the dialog rejected and stands right, before the caller's own button.
    void renuntaRespingeDialogul()
    {
        QDialog dialog;
        auto *l = new QVBoxLayout(&dialog);
        const kit::RandRenunta rand = kit::randRenunta(&dialog);
        auto *da = new QPushButton(u"Salvează"_s, &dialog);
        rand.rand->addWidget(da);
        l->addLayout(rand.rand);
        dialog.resize(500, 120);
        // open() returns at once, unlike exec(), so the test can go on to click; positions are
        // compared after exposure, when the layout has placed the buttons.
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(rand.renunta->text(), u"Renunță"_s);
        QCOMPARE(rand.renunta->objectName(), u"renunta"_s);
        QVERIFY(rand.renunta->x() > dialog.width() / 2);
        QVERIFY(rand.renunta->x() < da->x());
        QSignalSpy respins(&dialog, &QDialog::rejected);
        QTest::mouseClick(rand.renunta, Qt::LeftButton);
        QTRY_COMPARE(respins.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    // Enter in a field of the dialog never presses "Renunță".
    void enterNuRenunta()
    {
        QDialog dialog;
        auto *l = new QVBoxLayout(&dialog);
        auto *camp = new QLineEdit(&dialog);
        l->addWidget(camp);
        const kit::RandRenunta rand = kit::randRenunta(&dialog);
        l->addLayout(rand.rand);
        QSignalSpy apasat(rand.renunta, &QPushButton::clicked);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Return);
        QCOMPARE(apasat.count(), 0);
        // QDialog clicks its default button on Return, and on showing it can promote an
        // auto-default one, so this button must not be default even as the dialog's only one.
        QVERIFY(!rand.renunta->isDefault());
    }
};

QTEST_MAIN(TestRandRenunta)
#include "tst_rand_renunta.moc"
