/*
 * Checks how a popup menu paints entries marked with a text colour. Each test fills a menu, shows
 * it, and counts red in the text of single entries through the shared fixture, because a stored
 * colour alone does not prove what was painted. The menu must be exposed before anything is
 * measured.
 */
#include "widgets/meniu_actiuni.h"

#include "support/meniu_fixture.h"
#include "widgets/pictograme.h"

#include <QAction>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;

class TstMeniuActiuni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Only the marked entry is red, its icon or not; selected, it takes the highlight's text;
    // disabled, the greyed text of any other.
    void onlyTheMarkedEntryIsRed()
    {
        const QColor rosu(0xF4, 0x43, 0x36);
        kit::MeniuActiuni meniu;
        // The black icon gives an entry with no red at all, while "Doar iconul" below has a red
        // icon and unmarked text, so a count that took in the icon would show up there.
        meniu.addAction(kit::pictograma(u"edit"_s, Qt::black, 18), u"Editează"_s);
        kit::textInCuloare(meniu.addAction(kit::pictograma(u"delete"_s, rosu, 18), u"Șterge"_s), rosu);
        meniu.addAction(kit::pictograma(u"delete"_s, rosu, 18), u"Doar iconul"_s);
        QAction *inactiva = meniu.addAction(u"Șterge imagine"_s);
        kit::textInCuloare(inactiva, rosu);
        inactiva->setEnabled(false);
        meniu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&meniu));
        QCOMPARE(kit::culoareText(test_fixture::intrareMeniu(&meniu, u"Șterge"_s)), rosu);
        // An unmarked entry gives back an invalid colour, not black.
        QVERIFY(!kit::culoareText(test_fixture::intrareMeniu(&meniu, u"Editează"_s)).isValid());

        const int rosii = test_fixture::rosuInTextulIntrarii(&meniu, u"Șterge"_s);
        // Only a lower bound, since the exact amount depends on the font and its smoothing; the
        // message prints the count on failure.
        QVERIFY2(rosii > 20, qPrintable(QString::number(rosii)));
        QCOMPARE(test_fixture::rosuInTextulIntrarii(&meniu, u"Editează"_s), 0);
        QCOMPARE(test_fixture::rosuInTextulIntrarii(&meniu, u"Doar iconul"_s), 0);
        QCOMPARE(test_fixture::rosuInTextulIntrarii(&meniu, u"Șterge imagine"_s), 0);

        // Down twice from nothing chosen: the red entry is the selected one.
        QTest::keyClick(&meniu, Qt::Key_Down);
        // The first Down picks "Editează", the second "Șterge".
        QTest::keyClick(&meniu, Qt::Key_Down);
        QTRY_COMPARE(meniu.activeAction(), test_fixture::intrareMeniu(&meniu, u"Șterge"_s));
        QCOMPARE(test_fixture::rosuInTextulIntrarii(&meniu, u"Șterge"_s), 0);
        meniu.close();
    }

    // Tall entries keep the marked entry red and a separator thin; the icons draw at the size asked.
    void tallEntriesKeepTheirColours()
    {
        const QColor rosu(0xF4, 0x43, 0x36);
        kit::MeniuActiuni meniu;
        // The first number is the entry height and the second the icon size, as the checks below
        // read them back; the separator must not grow to 48.
        meniu.setIntrari(48, 18);
        QAction *edit = meniu.addAction(kit::pictograma(u"edit"_s, Qt::black, 18), u"Editează"_s);
        QAction *sep = meniu.addSeparator();
        kit::textInCuloare(meniu.addAction(kit::pictograma(u"delete"_s, rosu, 18), u"Șterge"_s), rosu);
        meniu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&meniu));
        QCOMPARE(meniu.actionGeometry(edit).height(), 48);
        QVERIFY(meniu.actionGeometry(sep).height() < 20);
        QCOMPARE(meniu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &meniu), 18);
        QVERIFY(test_fixture::rosuInTextulIntrarii(&meniu, u"Șterge"_s) > 20);
        QCOMPARE(test_fixture::rosuInTextulIntrarii(&meniu, u"Editează"_s), 0);
        meniu.close();
    }
};

QTEST_MAIN(TstMeniuActiuni)
#include "tst_meniu_actiuni.moc"
