#include "widgets/bare_derulare.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

class TestBareDerulare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The bars follow the rows at once, before the queued call Qt leaves them to or a paint,
    // and they stay as Qt would have put them.
    void barsFollowTheRowsAtOnce_data()
    {
        QTest::addColumn<int>("randuriInainte");
        QTest::addColumn<int>("randuriDupa");
        QTest::addColumn<bool>("bara");
        QTest::newRow("more rows than fit") << 1 << 500 << true;
        QTest::newRow("few rows again") << 500 << 1 << false;
    }
    void barsFollowTheRowsAtOnce()
    {
        QFETCH(int, randuriInainte);
        QFETCH(int, randuriDupa);
        QFETCH(bool, bara);
        QTableView tabel;
        tabel.resize(300, 200);
        QStandardItemModel model(randuriInainte, 1);
        tabel.setModel(&model);
        tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabel));
        QTRY_COMPARE(tabel.verticalScrollBar()->isVisible(), !bara);

        model.setRowCount(randuriDupa);
        tabel.doItemsLayout();
        // Qt alone leaves the change to a queued call.
        QCOMPARE(tabel.verticalScrollBar()->isVisible(), !bara);
        kit::aseazaBareleDerulare(&tabel);
        QCOMPARE(tabel.verticalScrollBar()->isVisible(), bara);
        QCOMPARE(tabel.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCoreApplication::processEvents();
        QCOMPARE(tabel.verticalScrollBar()->isVisible(), bara);
    }

    // An area not shown yet is left to its first show; its policy stays its own.
    void aHiddenAreaIsLeftAlone()
    {
        QScrollArea zona;
        zona.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *continut = new QWidget;
        continut->setFixedSize(100, 2000);
        zona.setWidget(continut);
        kit::aseazaBareleDerulare(&zona);
        QCOMPARE(zona.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!zona.verticalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TestBareDerulare)
#include "tst_bare_derulare.moc"
