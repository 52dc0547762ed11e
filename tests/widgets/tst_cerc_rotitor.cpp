/*
 * Checks that kit::cercRotitor redraws a button's icon while it turns, keeps a single animation
 * when started twice, and on stopping clears the icon only if the circle had been started.
 */
#include "widgets/cerc_rotitor.h"

#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

class TstCercRotitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void turnsWhileBusyAndStops()
    {
        QPushButton buton(u"Generare..."_s);
        kit::cercRotitor(&buton, true, Qt::white, 16);
        kit::cercRotitor(&buton, true, Qt::white, 16);   // a second call keeps the one circle
        QCOMPARE(buton.findChildren<QVariantAnimation *>(u"cercRotitor"_s).size(), 1);
        QVERIFY(!buton.icon().isNull());
        const qint64 inainte = buton.icon().cacheKey();
        QTRY_VERIFY(buton.icon().cacheKey() != inainte);   // redrawn as it turns

        kit::cercRotitor(&buton, false);
        // Searched without running the event loop, so the animation must have left the button's
        // children by the time the stopping call returns.
        QVERIFY(!buton.findChild<QVariantAnimation *>(u"cercRotitor"_s));
        QVERIFY(buton.icon().isNull());
    }

    void stoppingAButtonThatNeverTurnedKeepsItsIcon()
    {
        QPushButton buton(u"Înainte"_s);
        QPixmap p(8, 8);
        p.fill(Qt::red);
        buton.setIcon(QIcon(p));
        kit::cercRotitor(&buton, false);
        QVERIFY(!buton.icon().isNull());
    }
};

QTEST_MAIN(TstCercRotitor)
#include "tst_cerc_rotitor.moc"
