#include "widgets/segmente.h"

#include "app/startup.h"
#include "core/app_theme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// A segmented choice under the program's theme: joined, one chosen and tinted, a user's choice
// reported and a program's not.
class TestSegmente : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }

    void oneJoinedRowWithOneChosen()
    {
        QWidget gazda;
        gazda.resize(700, 100);
        auto *s = new kit::Segmente(&gazda);
        s->move(20, 20);
        QList<QPushButton *> b;
        for (const QString &t : {u"Unu"_s, u"Doi"_s, u"Trei"_s})
            b.append(s->adauga(t, t.toLower()));
        QCOMPARE(s->ales(), 0);
        QSignalSpy alegeri(s, &kit::Segmente::alegere);
        s->alege(2);
        QCOMPARE(s->ales(), 2);
        QCOMPARE(alegeri.count(), 0);
        gazda.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gazda));
        QTest::mouseClick(b.at(1), Qt::LeftButton);
        QCOMPARE(s->ales(), 1);
        QCOMPARE(alegeri.count(), 1);
        QCOMPARE(alegeri.at(0).at(0).toInt(), 1);
        QVERIFY(!b.at(0)->isChecked() && !b.at(2)->isChecked());
        // Joined: each starts where the one before ends, with one line between them.
        QCOMPARE(b.at(1)->x(), b.at(0)->geometry().right() + 1);
        QCOMPARE(b.at(2)->x(), b.at(1)->geometry().right() + 1);
        const QImage img = gazda.grab(s->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const int y = img.height() / 2;
        const auto fond = [&](QPushButton *x) { return img.pixelColor(x->x() + 6, y).rgb(); };
        QCOMPARE(fond(b.at(1)), AppTheme::primaryContainer.rgb());
        QCOMPARE(fond(b.at(2)), QColor(Qt::white).rgb());
        // The outer ends are rounded: the first one's top-left corner shows what lies beneath.
        QVERIFY(img.pixelColor(1, 1).rgb() != img.pixelColor(b.at(1)->x() + 1, 1).rgb());
    }
};

QTEST_MAIN(TestSegmente)
#include "tst_segmente.moc"
