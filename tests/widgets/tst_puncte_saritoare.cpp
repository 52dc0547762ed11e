/*
 * Tests the dots twice: ridicare as a function of dot and phase, giving 0 at rest and 1 at the
 * top, and the widget as painted, by moving its animation to a phase and scanning the grabbed
 * image. Phase is a fraction of one cycle, and image rows count downwards, so a smaller row means
 * a higher dot.
 */
#include "widgets/puncte_saritoare.h"

#include <QImage>
#include <QTest>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// The painted height of dot `punct`: the topmost row of its column holding its colour.
int varfPictat(kit::PuncteSaritoare &puncte, int punct, qreal faza, const QColor &culoare)
{
    // Phase becomes milliseconds of a 1400 ms cycle: 0.25 gives 350. grab() then paints at once,
    // without waiting for the event loop.
    puncte.findChild<QVariantAnimation *>(u"miscare"_s)->setCurrentTime(int(faza * 1400));
    const QImage img = puncte.grab().toImage();
    const int x = qRound(puncte.centru(punct, faza).x());
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == culoare)
            return y;
    return -1;
}

} // namespace

class TestPuncteSaritoare : public QObject
{
    Q_OBJECT
private slots:
    void ridicare_data()
    {
        QTest::addColumn<int>("punct");
        QTest::addColumn<qreal>("faza");
        QTest::addColumn<qreal>("ridicare");
        QTest::newRow("first at rest at the start") << 0 << 0.0 << 0.0;
        QTest::newRow("first at the top") << 0 << 0.25 << 1.0;
        QTest::newRow("first down again") << 0 << 0.5 << 0.0;
        QTest::newRow("first rests late in the cycle") << 0 << 0.9 << 0.0;
        QTest::newRow("second waits its turn") << 1 << 0.1 << 0.0;
        // Each dot trails the one before by 0.16 of a cycle: the tops fall at 0.25, 0.41 and 0.57.
        QTest::newRow("second at the top") << 1 << 0.41 << 1.0;
        QTest::newRow("third at the top") << 2 << 0.57 << 1.0;
        QTest::newRow("third still in the air as the next cycle starts") << 2 << 0.0 << 0.0;
        QTest::newRow("next cycle repeats") << 0 << 1.25 << 1.0;
    }
    void ridicare()
    {
        QFETCH(int, punct);
        QFETCH(qreal, faza);
        QFETCH(qreal, ridicare);
        // An absolute tolerance, because the relative comparison of QCOMPARE on doubles would
        // reject a tiny rounding error against an expected 0.
        QVERIFY(qAbs(kit::PuncteSaritoare::ridicare(punct, faza) - ridicare) < 1e-9);
    }

    // One dot up at a time, drawn where it stands, inside the height given.
    void theDotsRiseInTurn()
    {
        const QColor culoare(0x15, 0x65, 0xC0);
        kit::PuncteSaritoare puncte(26, culoare);
        QCOMPARE(puncte.height(), 26);
        puncte.show();
        const int repaus = varfPictat(puncte, 2, 0.25, culoare);
        QVERIFY(repaus > 10);
        const int sus = varfPictat(puncte, 0, 0.25, culoare);
        QVERIFY(sus >= 0 && sus <= 2);
        // At 0.25 the second dot is only 0.09 into its own rise, so it must be painted between top
        // and rest.
        const int urca = varfPictat(puncte, 1, 0.25, culoare);
        QVERIFY(urca > sus && urca < repaus);
        QVERIFY(varfPictat(puncte, 2, 0.57, culoare) <= 2);
        QCOMPARE(varfPictat(puncte, 0, 0.57, culoare), repaus);
    }

    // It moves only while shown.
    void itMovesOnlyWhileShown()
    {
        kit::PuncteSaritoare puncte(26, Qt::black);
        auto *miscare = puncte.findChild<QVariantAnimation *>(u"miscare"_s);
        QCOMPARE(miscare->state(), QAbstractAnimation::Stopped);
        puncte.show();
        QCOMPARE(miscare->state(), QAbstractAnimation::Running);
        // -1 loops without end, so hiding is what stops it.
        QCOMPARE(miscare->loopCount(), -1);
        puncte.hide();
        QCOMPARE(miscare->state(), QAbstractAnimation::Stopped);
    }
};

QTEST_MAIN(TestPuncteSaritoare)
#include "tst_puncte_saritoare.moc"
