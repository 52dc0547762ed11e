#include "app/startup.h"
#include "widgets/taburi_scoli.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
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

    void longNameShortenedInTheDrawnFont()
    {
        // The bar shortens a name by its own font; it must be the 12 pt semibold the tabs draw in.
        TaburiScoli t({{1, u"Școala Gimnazială Nr. 1 Demo cu nume foarte lung"_s}, {2, u"Liceul"_s}}, pagina);
        t.resize(900, 400);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QTabBar *bara = t.tabBar();
        const QFontInfo font(bara->font());
        QCOMPARE(font.pointSize(), 12);
        QVERIFY(font.weight() >= QFont::DemiBold);
    }

    void schoolHeaderShowsTheName()
    {
        QWidget parent;
        QWidget *antet = antetScoala(u"Liceul „Ion Creangă”"_s, &parent);
        QCOMPARE(antet->findChild<QLabel *>(u"antetScoala"_s)->text(), u"Liceul „Ion Creangă”"_s);
    }
};

QTEST_MAIN(TstTaburiScoli)
#include "tst_taburi_scoli.moc"
