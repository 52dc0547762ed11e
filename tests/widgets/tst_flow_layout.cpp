#include "widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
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

    // Pieces of different heights in a row are centred in its height, row by row: a bar's text,
    // fields and icon on one line.
    void piecesAreCentredInTheirRow()
    {
        QWidget gazda;
        auto *flux = new kit::FlowLayout(&gazda, 10);
        flux->setContentsMargins(12, 8, 12, 8);
        QList<QWidget *> bucati;
        for (const int inaltime : {30, 40, 20, 24, 10}) {
            bucati.append(bucata(&gazda, 80));
            bucati.last()->setFixedHeight(inaltime);
            flux->addWidget(bucati.last());
        }
        // Three a row in 284: rows of 40 and 24.
        QCOMPARE(flux->heightForWidth(284), 40 + 10 + 24 + 16);
        flux->setGeometry(QRect(0, 0, 284, 40 + 10 + 24 + 16));
        const QList<int> sus{8 + 5, 8, 8 + 10, 8 + 40 + 10, 8 + 40 + 10 + 7};
        for (int i = 0; i < bucati.size(); ++i)
            QCOMPARE(bucati[i]->y(), sus[i]);
        QCOMPARE(bucati[3]->x(), 12);
    }

    // Pieces aligned at the top (cards of different heights) start level with the row; the
    // others in the same row stay centred.
    void piecesAlignedAtTheTopStayThere()
    {
        QWidget gazda;
        auto *flux = new kit::FlowLayout(&gazda, 10);
        QList<QWidget *> bucati;
        for (const int inaltime : {30, 60, 20}) {
            bucati.append(bucata(&gazda, 80));
            bucati.last()->setFixedHeight(inaltime);
            flux->addWidget(bucati.last());
        }
        flux->setAlignment(bucati[0], Qt::AlignTop);
        flux->setAlignment(bucati[1], Qt::AlignTop);
        flux->setGeometry(QRect(0, 0, 260, 60));
        QCOMPARE(bucati[0]->geometry(), QRect(0, 0, 80, 30));
        QCOMPARE(bucati[1]->y(), 0);
        QCOMPARE(bucati[2]->y(), 20);
    }

    // Centred rows with their own gap between rows: each row's spare width split on both sides.
    void centredRowsWithTheirOwnGap()
    {
        QWidget gazda;
        auto *flux = new kit::FlowLayout(&gazda, 8);
        flux->setSpatiuRanduri(6);
        flux->setCentrat(true);
        QList<QWidget *> bucati;
        for (int i = 0; i < 3; ++i) {
            bucati.append(bucata(&gazda, 80));
            flux->addWidget(bucati.last());
        }
        // 80 + 8 + 80 fit in 200, the third wraps.
        QCOMPARE(flux->heightForWidth(200), 30 + 6 + 30);
        flux->setGeometry(QRect(0, 0, 200, 66));
        QCOMPARE(bucati[0]->geometry().topLeft(), QPoint(16, 0));
        QCOMPARE(bucati[1]->geometry().topLeft(), QPoint(104, 0));
        QCOMPARE(bucati[2]->geometry().topLeft(), QPoint(60, 36));
    }

    // A hidden piece takes neither its place nor the gap after it.
    void hiddenPiecesTakeNoPlace()
    {
        QWidget gazda;
        auto *flux = new kit::FlowLayout(&gazda, 10);
        QWidget *prima = bucata(&gazda, 80);
        QWidget *ascunsa = bucata(&gazda, 80);
        QWidget *ultima = bucata(&gazda, 80);
        for (QWidget *w : {prima, ascunsa, ultima})
            flux->addWidget(w);
        ascunsa->hide();
        QCOMPARE(flux->heightForWidth(170), 30);
        flux->setGeometry(QRect(0, 0, 170, 30));
        QCOMPARE(ultima->geometry().topLeft(), QPoint(90, 0));
    }

    // Beside a text in a bar: one row while the bar has room for it, wrapping (never cut, never
    // widening the bar past its window) when the bar is narrow.
    void besideATextItKeepsOneRowWhileItFits_data()
    {
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("randuri");
        QTest::newRow("wide") << 900 << 1;
        QTest::newRow("narrow") << 380 << 3;
    }
    void besideATextItKeepsOneRowWhileItFits()
    {
        QFETCH(int, latime);
        QFETCH(int, randuri);
        QWidget bara;
        auto *rand = new QHBoxLayout(&bara);
        rand->setContentsMargins(0, 0, 0, 0);
        rand->setSpacing(0);
        rand->addWidget(new QLabel(u"a V-a A"_s, &bara), 1);
        auto *butoane = new QWidget(&bara);
        auto *flux = new kit::FlowLayout(butoane, 10);
        flux->setPreferaUnRand(true);
        QList<QWidget *> bucati;
        for (int i = 0; i < 3; ++i) {
            bucati.append(bucata(butoane, 200));
            flux->addWidget(bucati.last());
        }
        rand->addWidget(butoane);
        QCOMPARE(flux->sizeHint(), QSize(3 * 200 + 2 * 10, 30));
        QVERIFY(bara.minimumSizeHint().width() <= 380);
        bara.resize(latime, bara.heightForWidth(latime));
        bara.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bara));
        QTRY_COMPARE(bucati.last()->y(), (randuri - 1) * 40);
        for (QWidget *w : std::as_const(bucati))
            QVERIFY(w->mapTo(&bara, QPoint(w->width(), 0)).x() <= latime);
        QCOMPARE(bara.heightForWidth(latime), randuri * 30 + (randuri - 1) * 10);
    }
};

QTEST_MAIN(TestFlowLayout)
#include "tst_flow_layout.moc"
