#include "widgets/comutator.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The switch is a check box underneath: the mouse anywhere on it and the keyboard turn it;
// disabled, neither does.
class TestComutator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void turnsByMouseAndKeyboardOnlyWhenEnabled()
    {
        QWidget gazda;
        auto *c = new kit::Comutator(&gazda);
        c->setAccessibleName(u"Clopoțel pornit"_s);
        c->move(10, 10);
        gazda.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gazda));
        QVERIFY(c->text().isEmpty());
        QVERIFY(c->width() >= 40 && c->height() >= 22);
        QSignalSpy comutari(c, &QCheckBox::toggled);
        // The knob's end and the track's other end both turn it.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 4, c->height() / 2));
        QVERIFY(c->isChecked());
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
        QVERIFY(!c->isChecked());
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
        QVERIFY(c->isChecked());
        QCOMPARE(comutari.size(), 3);
        c->setEnabled(false);
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::keyClick(c, Qt::Key_Space);
        QVERIFY(c->isChecked());
        QCOMPARE(comutari.size(), 3);
    }
};

QTEST_MAIN(TestComutator)
#include "tst_comutator.moc"
