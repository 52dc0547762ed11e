#include "widgets/latime_continut.h"

#include "app/startup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum Coloana { Nr, Nume, Stare, Email, Obs };

// A register as screens show it: a number, a name, a state, an e-mail and a short last column.
std::unique_ptr<QStandardItemModel> registru()
{
    auto m = std::make_unique<QStandardItemModel>(0, 5);
    m->setHorizontalHeaderLabels({u"Nr."_s, u"Nume și prenume"_s, u"Stare"_s, u"Email"_s, u"Obs."_s});
    const QStringList nume{u"POPESCU Maria-Magdalena"_s, u"IONESCU Andrei"_s, u"VASILESCU-DOBRE Ștefan"_s};
    const QStringList email{u"maria.popescu@scoala-gimnaziala-1.ro"_s, u"a.ionescu@example.ro"_s, u"s.vd@ex.ro"_s};
    for (int i = 0; i < nume.size(); ++i)
        m->appendRow({new QStandardItem(QString::number(i + 1)), new QStandardItem(nume.at(i)),
                      new QStandardItem(u"activ"_s), new QStandardItem(email.at(i)), new QStandardItem(u"-"_s)});
    return m;
}

int continut(QTableView *t, int c)
{
    return std::max(static_cast<QAbstractItemView *>(t)->sizeHintForColumn(c), t->horizontalHeader()->sectionSizeHint(c));
}

} // namespace

class TestLatimeContinut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }

    // Every column keeps its content whole; the spare width goes to the column asked for, or
    // else to the widest text (the e-mails), never to the short last column.
    void coloaneleIauContinutulIntai_data()
    {
        QTest::addColumn<int>("ceruta");
        QTest::addColumn<int>("larga");
        QTest::newRow("widest text") << -1 << int(Email);
        QTest::newRow("named column") << int(Nume) << int(Nume);
    }
    void coloaneleIauContinutulIntai()
    {
        QFETCH(int, ceruta);
        QFETCH(int, larga);
        const auto model = registru();
        QTableView t;
        t.setModel(model.get());
        t.resize(1000, 300);
        kit::coloaneCaContinutul(&t, ceruta);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QHeaderView *h = t.horizontalHeader();
        QTRY_VERIFY(h->length() >= t.viewport()->width());
        for (int c = 0; c < model->columnCount(); ++c) {
            QVERIFY2(h->sectionSize(c) >= continut(&t, c), qPrintable(QString::number(c)));
            if (c != larga)
                QCOMPARE(h->sectionSize(c), continut(&t, c));
        }
        QVERIFY(h->sectionSize(larga) > continut(&t, larga) + 100);
        QCOMPARE(h->length(), t.viewport()->width());
    }

    // A longer name that arrives later widens its column, which, now the widest text, takes the
    // spare width from the e-mails; a table narrower than its content keeps every column whole
    // and scrolls sideways.
    void urmeazaDateleSiLatimea()
    {
        const auto model = registru();
        QTableView t;
        t.setModel(model.get());
        t.resize(1000, 300);
        kit::coloaneCaContinutul(&t);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QHeaderView *h = t.horizontalHeader();
        QTRY_VERIFY(h->sectionSize(Email) > continut(&t, Email));
        const int inainte = h->sectionSize(Nume);
        model->appendRow({new QStandardItem(u"4"_s),
                          new QStandardItem(u"CONSTANTINESCU-GHEORGHIU Alexandra-Ioana-Maria"_s),
                          new QStandardItem(u"activ"_s), new QStandardItem(u"x@y.ro"_s), new QStandardItem()});
        QTRY_VERIFY(h->sectionSize(Nume) > inainte);
        QVERIFY(h->sectionSize(Nume) > continut(&t, Nume));
        QCOMPARE(h->sectionSize(Email), continut(&t, Email));

        t.resize(420, 300);
        QTRY_COMPARE(h->sectionSize(Nume), continut(&t, Nume));
        QTRY_VERIFY(t.horizontalScrollBar()->maximum() > 0);
        for (int c = 0; c < model->columnCount(); ++c)
            QCOMPARE(h->sectionSize(c), continut(&t, c));
    }

    // A drop-down shows its longest item whole where the row has room; in a crowded row it
    // gives way, and its open list still shows every item whole.
    void comboulIaLatimeaTextului()
    {
        const QString lung = u"POPA ION  (Matematică) ✓ 9 note"_s;
        QWidget rand;
        auto *l = new QHBoxLayout(&rand);
        auto *camp = new QLineEdit(&rand);
        auto *combo = new QComboBox(&rand);
        combo->addItems({u"alege"_s, lung});
        kit::comboCaContinutul(combo);
        l->addWidget(camp, 1);
        l->addWidget(combo);
        rand.resize(900, 60);
        rand.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rand));
        const int text = QFontMetrics(combo->font()).horizontalAdvance(lung);
        QVERIFY2(combo->width() > text + 20, qPrintable(u"%1 vs %2"_s.arg(combo->width()).arg(text)));

        rand.resize(260, 60);
        QTRY_VERIFY(combo->width() < text);
        QVERIFY(combo->geometry().right() < rand.width());
        QVERIFY(combo->view()->minimumWidth() > text);
    }
};

QTEST_MAIN(TestLatimeContinut)
#include "tst_latime_continut.moc"
