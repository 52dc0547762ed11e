/*
 * Holds two headings, `AntetMasurat` and `AntetFix`, against Qt's own by showing one model in a
 * pair of tables and comparing what each heading reports or how it is laid out. The first two
 * cases share `DouaTabeleAntet`; the last builds its own pair, because it also counts
 * measurements. A change to a font or a model has to reach both tables of a pair, or they differ
 * for a reason that has nothing to do with the heading.
 */
#include "widgets/antet_fix.h"
#include "widgets/antet_masurat.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The same table twice, one with the measuring heading, one with Qt's own.
struct DouaTabeleAntet
{
    // Declared before the tables, so it is destroyed after them.
    QStandardItemModel model{3, 3};
    QTableView masurat;
    QTableView simplu;
    // Declared after `masurat`, whose address it takes as parent; the table deletes it.
    kit::AntetMasurat *antet = new kit::AntetMasurat(&masurat);

    DouaTabeleAntet()
    {
        model.setHorizontalHeaderLabels({u"Nr."_s, u"Nume"_s, u"Data"_s});
        masurat.setHorizontalHeader(antet);
        for (QTableView *t : {&masurat, &simplu}) {
            t->setModel(&model);
            t->resize(500, 300);
            t->show();
        }
    }
    // One entry for each column of `model`: the section's own width with the height of the whole
    // heading. A section without a positive width hint gives an invalid size.
    QList<QSize> marimi(const QTableView &t) const
    {
        QList<QSize> m;
        for (int c = 0; c < model.columnCount(); ++c)
            m.append(t.horizontalHeader()->sectionSizeHint(c) > 0
                         ? QSize(t.horizontalHeader()->sectionSizeHint(c), t.horizontalHeader()->sizeHint().height())
                         : QSize());
        return m;
    }
    // A failed QCOMPARE returns from this method only, so the calling case runs on with the
    // failure recorded.
    void verificaLaFel() const
    {
        QCOMPARE(marimi(masurat), marimi(simplu));
        QCOMPARE(masurat.horizontalHeader()->sizeHint(), simplu.horizontalHeader()->sizeHint());
    }
};

} // namespace

class TestAntetMasurat : public QObject
{
    Q_OBJECT

private slots:
    // Clickable and highlighting, as a table's own heading.
    void behavesAsTheTablesOwnHeading()
    {
        DouaTabeleAntet t;
        // QTableView switches these two on for the heading it creates itself, not for one set
        // later, so the replacement has to bring them along.
        QVERIFY(t.antet->sectionsClickable());
        QVERIFY(t.antet->highlightSections());
        QCOMPARE(t.antet->orientation(), Qt::Horizontal);
        t.verificaLaFel();
    }

    // What the sizes depend on changes: the titles are measured again, never kept stale.
    void measuresAgainWhenTitlesFontOrColumnsChange()
    {
        DouaTabeleAntet t;
        const QSize inainte = t.antet->sizeHint();
        t.model.setHeaderData(1, Qt::Horizontal, u"Numele și prenumele elevului, așa cum apar în registru"_s);
        t.verificaLaFel();
        QVERIFY(t.antet->sectionSizeHint(1) > 0);

        // The font is set on the headings themselves, at twice the size. The height check below
        // shows that the new font really counted, and not just that both headings agree.
        QFont mare = t.masurat.font();
        mare.setPointSizeF(mare.pointSizeF() * 2);
        for (QTableView *v : {&t.masurat, &t.simplu})
            v->horizontalHeader()->setFont(mare);
        t.verificaLaFel();
        QVERIFY(t.antet->sizeHint().height() > inainte.height());

        // Index 3 adds a fourth column at the end, which `marimi` then includes because it asks
        // the model for the count.
        t.model.insertColumn(3);
        t.model.setHeaderData(3, Qt::Horizontal, u"Localitatea nașterii"_s);
        t.verificaLaFel();

        // A model reset keeps nothing of the old titles either.
        QStandardItemModel altul(1, 2);
        altul.setHorizontalHeaderLabels({u"Un titlu mult mai lung decât primul"_s, u"B"_s});
        t.masurat.setModel(&altul);
        t.simplu.setModel(&altul);
        // Compared directly, since `verificaLaFel` counts the columns of `t.model`, which has four
        // by now, while the tables show the two of `altul`.
        QCOMPARE(t.antet->sizeHint(), t.simplu.horizontalHeader()->sizeHint());
        QCOMPARE(t.antet->sectionSizeHint(0), t.simplu.horizontalHeader()->sectionSizeHint(0));
    }

    // A fixed heading lays its table out as Qt's own heading held at that height does, before
    // and after a reset, whatever its titles would need; the titles are never measured.
    void aFixedHeadingLaysOutAsAHeldOne()
    {
        // Counts the calls to the virtual method through which QHeaderView measures a title. The
        // counter is mutable because that method is const.
        class Numarat final : public kit::AntetFix
        {
        public:
            using kit::AntetFix::AntetFix;
            mutable int masurari = 0;

        protected:
            QSize sectionSizeFromContents(int logicalIndex) const override
            {
                ++masurari;
                return kit::AntetFix::sectionSizeFromContents(logicalIndex);
            }
        };
        QStandardItemModel model(40, 3);
        model.setHorizontalHeaderLabels({u"Nr."_s, u"Numele și prenumele\nelevului\nîn registru"_s, u"Data"_s});
        QTableView fix;
        QTableView tinut;
        auto *antet = new Numarat(30, &fix);
        fix.setHorizontalHeader(antet);
        QFont mare = tinut.font();
        mare.setPointSizeF(mare.pointSizeF() * 1.5);
        for (QTableView *t : {&fix, &tinut}) {
            t->horizontalHeader()->setFont(mare);
            t->setModel(&model);
            t->resize(500, 300);
            t->show();
        }
        // Qt's heading gets by a fixed height the 30 pixels that the other one got in its
        // constructor.
        tinut.horizontalHeader()->setFixedHeight(30);
        QVERIFY(QTest::qWaitForWindowExposed(&fix));
        QVERIFY(QTest::qWaitForWindowExposed(&tinut));
        // The three-line title needs more than 30 pixels: the heading still has 30.
        QVERIFY(tinut.horizontalHeader()->QHeaderView::sizeHint().height() > 30);
        // The viewport begins below the heading, so a heading of another height would also show in
        // the viewport's geometry.
        const auto laFel = [&] {
            QCOMPARE(fix.viewport()->geometry(), tinut.viewport()->geometry());
            QCOMPARE(fix.horizontalHeader()->geometry(), tinut.horizontalHeader()->geometry());
            QCOMPARE(antet->height(), 30);
        };
        laFel();
        QVERIFY(antet->sectionsClickable());
        QVERIFY(antet->highlightSections());
        // Going from 40 rows to none and then to 2 makes both tables lay out again. Pending events
        // are delivered first, so that the comparison sees the settled geometry.
        model.setRowCount(0);
        model.setRowCount(2);
        QCoreApplication::sendPostedEvents();
        laFel();
        // Covers the whole case: the font change, the first showing and the new rows.
        QCOMPARE(antet->masurari, 0);
    }
};

QTEST_MAIN(TestAntetMasurat)
#include "tst_antet_masurat.moc"
