#include "app/startup.h"
#include "support/tooltip_fixture.h"
#include "widgets/taburi_scoli.h"

#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each page is a label naming the school it was built for.
QWidget *pagina(std::optional<int> id, QWidget *parent)
{
    return new QLabel(id ? u"scoala %1"_s.arg(*id) : u"toate"_s, parent);
}

QString textPagina(const TaburiScoli &t)
{
    return qobject_cast<QLabel *>(t.paginaCurenta())->text();
}

const QList<ScoalaTab> kDoua{{12, u"Liceul Ana"_s}, {40, u"Școala Bran"_s}};

// The columns of a tab where its icon and text put dark ink (its underline left out).
QList<int> coloaneCuCerneala(QTabBar *bara, int index)
{
    const QRect r = bara->tabRect(index);
    const QImage img = bara->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    QList<int> coloane;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height() - 5; ++y)
            if (img.pixelColor(x, y).lightness() < 110) {
                coloane.append(x);
                break;
            }
    return coloane;
}

} // namespace

class TstTaburiScoli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startup::applyTheme(*qApp); }

    void fewerThanTwoSchoolsShowTheUnfilteredView_data()
    {
        QTest::addColumn<QList<ScoalaTab>>("scoli");
        QTest::newRow("none") << QList<ScoalaTab>{};
        QTest::newRow("one") << QList<ScoalaTab>{{7, u"Unitatea 7"_s}};
    }
    void fewerThanTwoSchoolsShowTheUnfilteredView()
    {
        QFETCH(QList<ScoalaTab>, scoli);
        TaburiScoli t(scoli, pagina);
        QCOMPARE(textPagina(t), u"toate"_s);
        QVERIFY(!t.findChild<QWidget *>(u"bandaScoli"_s)->isVisibleTo(&t));
        QCOMPARE(t.tabSelectat(), -1);
    }

    void oneTabAndOnePagePerSchool()
    {
        TaburiScoli t(kDoua, pagina);
        QCOMPARE(t.cheie(), u"scoli-12-40"_s);
        QCOMPARE(t.tabBar()->count(), 2);
        QCOMPARE(t.tabBar()->tabText(1), u"Școala Bran"_s);
        QCOMPARE(textPagina(t), u"scoala 12"_s);
        t.tabBar()->setCurrentIndex(1);
        QCOMPARE(textPagina(t), u"scoala 40"_s);
    }

    void sameSchoolsKeepTheTabOthersStartAgain()
    {
        TaburiScoli t(kDoua, pagina);
        t.tabBar()->setCurrentIndex(1);
        t.reconstruieste(kDoua);
        QCOMPARE(t.tabSelectat(), 1);
        QCOMPARE(textPagina(t), u"scoala 40"_s);

        QList<ScoalaTab> trei = kDoua;
        trei.append({55, u"Școala Zorilor"_s});
        t.reconstruieste(trei);
        QCOMPARE(t.tabSelectat(), 0);
        QCOMPARE(t.tabBar()->count(), 3);
        QCOMPARE(textPagina(t), u"scoala 12"_s);

        t.reconstruieste({{55, u"Școala Zorilor"_s}});
        QCOMPARE(textPagina(t), u"toate"_s);
        QCOMPARE(t.tabBar()->count(), 0);
    }

    // A school's tab shows its name in the tab's weight, on up to two lines, with a gap between
    // the school icon and the first letter and no letter cut at the tab's edge; a name too long
    // for two lines ends in "…" (its tooltip has it whole).
    void tabShowsTheNameBesideItsIcon_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("aratat");
        QTest::newRow("one line") << u"Școala Bran"_s << u"Școala Bran"_s;
        QTest::newRow("one full line") << u"Liceul Tehnologic Demo"_s << u"Liceul Tehnologic Demo"_s;
        QTest::newRow("two lines, diacritic first")
            << u"Școala Gimnazială Nr. 1 Demo"_s << u"Școala Gimnazială Nr. 1 Demo"_s;
        QTest::newRow("cut") << u"Școala Gimnazială „Alexandru Ioan Cuza” Nr. 1 Demo, structura Vânători-Neamț"_s
                             << QString();
    }
    void tabShowsTheNameBesideItsIcon()
    {
        QFETCH(QString, nume);
        QFETCH(QString, aratat);
        TaburiScoli t({{12, u"Liceul Teoretic „Mihai Eminescu”"_s}, {40, nume}}, pagina);
        t.resize(900, 300);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QTabBar *bara = t.tabBar();
        QTest::mouseClick(bara, Qt::LeftButton, {}, bara->tabRect(1).center());
        QCOMPARE(t.tabSelectat(), 1);
        QCOMPARE(test_fixture::tooltipVazut(bara->tabToolTip(1)), nume);
        const QStringList randuri = bara->tabText(1).split(u'\n');
        QVERIFY(randuri.size() <= 2);
        if (aratat.isEmpty())
            QVERIFY(randuri.last().endsWith(u'…'));
        else
            QCOMPARE(randuri.join(u' '), aratat);
        QVERIFY(bara->tabRect(1).width() <= 230);

        const QList<int> cerneala = coloaneCuCerneala(bara, 1);
        QVERIFY(!cerneala.isEmpty());
        // The icon comes first, then a gap of a few clear columns, then the text.
        int inceputText = -1;
        for (int i = 1; i < cerneala.size(); ++i)
            if (cerneala[i] - cerneala[i - 1] > 1) {
                inceputText = i;
                break;
            }
        QVERIFY(inceputText > 0);
        const int spatiu = cerneala[inceputText] - cerneala[inceputText - 1] - 1;
        QVERIFY2(spatiu >= 5, qPrintable(QString::number(spatiu)));
        int cerut = 0;
        for (const QString &rand : randuri)
            cerut = qMax(cerut, bara->fontMetrics().horizontalAdvance(rand));
        const int latimeText = cerneala.last() - cerneala[inceputText] + 1;
        // (Ink starts and ends a little inside the advance: a cut letter loses far more.)
        QVERIFY2(latimeText >= cerut - 6, qPrintable(u"%1 < %2"_s.arg(latimeText).arg(cerut)));
        // Inside the tab: its right padding is left clear.
        QVERIFY(cerneala.last() < bara->tabRect(1).width() - 8);
    }

    void longNameShortenedInTheDrawnFont()
    {
        // The bar shortens a name by its own font; it must be the 12 pt semibold the tabs draw in.
        TaburiScoli t({{1, u"Școala Gimnazială Nr. 1 Demo cu nume foarte lung"_s}, {2, u"Liceul"_s}}, pagina);
        t.resize(900, 400);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QTabBar *bara = t.tabBar();
        // Shortened by the font the bar draws in: each drawn line fits its tab, which keeps to 230 px.
        QVERIFY(bara->tabRect(0).width() <= 230);
        for (const QString &rand : bara->tabText(0).split(u'\n'))
            QVERIFY2(bara->fontMetrics().horizontalAdvance(rand) < bara->tabRect(0).width(), qPrintable(rand));
        QVERIFY(bara->tabText(0).endsWith(u'…') || bara->tabText(0).contains(u'\n'));
    }

    void schoolHeaderShowsTheName()
    {
        QWidget parent;
        QWidget *antet = antetScoala(u"Liceul „Ion Creangă”"_s, &parent);
        QCOMPARE(antet->findChild<QLabel *>(u"antetScoala"_s)->text(), u"Liceul „Ion Creangă”"_s);
    }

    // A long name keeps two lines, the second cut with "…", and says the whole name as its tip.
    void longSchoolHeaderIsCutOnTheSecondLine()
    {
        QWidget parent;
        auto *layout = new QVBoxLayout(&parent);
        const QString nume = u"Școala Gimnazială „Mihai Eminescu” structura Liceului Tehnologic "
                             u"„Ion Creangă” din comuna Vânători-Neamț, județul Neamț"_s;
        layout->addWidget(antetScoala(nume, &parent));
        parent.resize(260, 200);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        auto *text = parent.findChild<QLabel *>(u"antetScoala"_s);
        QTRY_VERIFY(text->text() != nume);
        const QStringList randuri = text->text().split(u'\n');
        QCOMPARE(randuri.size(), 2);
        QVERIFY(randuri.last().endsWith(u'…'));
        QVERIFY(text->fontMetrics().horizontalAdvance(randuri.last()) <= text->contentsRect().width());
        QVERIFY(text->toolTip().contains(u"Vânători-Neamț"_s));
    }
};

QTEST_MAIN(TstTaburiScoli)
#include "tst_taburi_scoli.moc"
