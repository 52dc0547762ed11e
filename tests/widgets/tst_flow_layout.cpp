#include "widgets/flow_layout.h"

#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// Widgets side by side that wrap: the layout's margins hold around them, as a bar's padding.
class TestFlowLayout : public QObject
{
    Q_OBJECT

    static QWidget *bucata(QWidget *parinte, int latime)
    {
        auto *w = new QWidget(parinte);
        w->setFixedSize(latime, 30);
        return w;
    }

private Q_SLOTS:
    void marginsHoldAroundTheRows_data()
    {
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("inaltime");
        QTest::addColumn<QPoint>("altreilea");
        // Margins 12 at the sides leave 260 of 284: three 80 wide pieces and two gaps of 10.
        QTest::newRow("one row") << 284 << 30 + 16 << QPoint(192, 8);
        QTest::newRow("a pixel less wraps the third") << 283 << 30 + 10 + 30 + 16 << QPoint(12, 48);
        QTest::newRow("one piece a row") << 150 << 3 * 30 + 2 * 10 + 16 << QPoint(12, 88);
    }
    void marginsHoldAroundTheRows()
    {
        QFETCH(int, latime);
        QFETCH(int, inaltime);
        QFETCH(QPoint, altreilea);
        QWidget gazda;
        auto *flux = new kit::FlowLayout(&gazda, 10);
        flux->setContentsMargins(12, 8, 12, 8);
        QList<QWidget *> bucati;
        for (int i = 0; i < 3; ++i) {
            bucati.append(bucata(&gazda, 80));
            flux->addWidget(bucati.last());
        }
        QCOMPARE(flux->heightForWidth(latime), inaltime);
        flux->setGeometry(QRect(0, 0, latime, inaltime));
        QCOMPARE(bucati.first()->geometry().topLeft(), QPoint(12, 8));
        QCOMPARE(bucati.last()->geometry().topLeft(), altreilea);
        for (QWidget *w : std::as_const(bucati))
            QVERIFY(w->geometry().right() < latime - 12 && w->geometry().bottom() < inaltime - 8);
        QCOMPARE(flux->minimumSize(), QSize(80 + 24, 30 + 16));
    }
};

QTEST_MAIN(TestFlowLayout)
#include "tst_flow_layout.moc"
