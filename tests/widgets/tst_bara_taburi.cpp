#include "app/startup.h"
#include "core/app_theme.h"
#include "widgets/bara_taburi.h"
#include "widgets/pictograme.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool aproape(const QColor &a, const QColor &b, int toleranta = 24)
{
    return std::abs(a.red() - b.red()) < toleranta && std::abs(a.green() - b.green()) < toleranta
           && std::abs(a.blue() - b.blue()) < toleranta;
}

// The share of a picture's pixels that are (nearly) this colour.
double parteDinCuloare(const QImage &img, const QColor &c)
{
    int gasite = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (aproape(img.pixelColor(x, y), c))
                ++gasite;
    return double(gasite) / (img.width() * img.height());
}

QImage imagineTab(QTabBar *bara, int index)
{
    return bara->grab(bara->tabRect(index)).toImage().convertToFormat(QImage::Format_RGB32);
}

// The columns of a picture (its bottom `fara` rows left out) that hold something else than `fond`.
QList<int> coloaneCuCerneala(const QImage &img, const QColor &fond, int fara = 0)
{
    QList<int> coloane;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height() - fara; ++y)
            if (!aproape(img.pixelColor(x, y), fond, 40)) {
                coloane.append(x);
                break;
            }
    return coloane;
}

// The rows that hold something else than `fond` between the columns [x0, x1).
QList<int> randuriCuCerneala(const QImage &img, const QColor &fond, int x0, int x1, int fara = 0)
{
    QList<int> randuri;
    for (int y = 0; y < img.height() - fara; ++y)
        for (int x = x0; x < x1; ++x)
            if (!aproape(img.pixelColor(x, y), fond, 40)) {
                randuri.append(y);
                break;
            }
    return randuri;
}

// The gaps (runs of clear columns) between the ink of a tab.
QList<int> goluri(const QList<int> &coloane)
{
    QList<int> out;
    for (int i = 1; i < coloane.size(); ++i)
        if (coloane[i] - coloane[i - 1] > 1)
            out.append(coloane[i] - coloane[i - 1] - 1);
    return out;
}

QAccessibleInterface *accesibil(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

} // namespace

class TstBaraTaburi : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_gazda;

    kit::BaraTaburi *bara(kit::LocTaburi loc, const QStringList &texte, bool cuIcon = false)
    {
        auto *b = new kit::BaraTaburi(loc, m_gazda.get());
        for (const QString &t : texte) {
            if (cuIcon)
                b->addTab(kit::pictograma(u"folder"_s, Qt::black, 18), t);
            else
                b->addTab(t);
        }
        return b;
    }

    void arata()
    {
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }
    void init()
    {
        m_gazda = std::make_unique<QWidget>();
        m_gazda->resize(900, 300);
    }
    void cleanup() { m_gazda.reset(); }

    // Under the app bar the row takes the bar's colour and the chosen tab is white; on the page
    // the chosen tab is the primary colour and the others carry none of it.
    void culoareaTabuluiAlesDupaLoc_data()
    {
        QTest::addColumn<int>("loc");
        QTest::addColumn<QColor>("fond"); // invalid: the page's own
        QTest::addColumn<QColor>("ales");
        QTest::newRow("bara") << int(kit::LocTaburi::bara) << AppTheme::primary << QColor(Qt::white);
        QTest::newRow("pagina") << int(kit::LocTaburi::pagina) << QColor() << AppTheme::primary;
    }
    void culoareaTabuluiAlesDupaLoc()
    {
        QFETCH(int, loc);
        QFETCH(QColor, fond);
        QFETCH(QColor, ales);
        if (!fond.isValid())
            fond = m_gazda->palette().color(QPalette::Window);

        auto *b = bara(kit::LocTaburi(loc), {u"Lucrarea"_s, u"Date colectate"_s});
        (new QVBoxLayout(m_gazda.get()))->addWidget(b);
        arata();
        const QImage curent = imagineTab(b, 0);
        const QImage altul = imagineTab(b, 1);
        QVERIFY(aproape(curent.pixelColor(2, 2), fond));
        // The 3 px line under the chosen tab alone.
        QVERIFY(aproape(curent.pixelColor(curent.width() / 2, curent.height() - 2), ales));
        QVERIFY(!aproape(altul.pixelColor(altul.width() / 2, altul.height() - 2), ales));
        QVERIFY(parteDinCuloare(curent, ales) > 0.03);
        QVERIFY(parteDinCuloare(altul, ales) < 0.005);
        // The ground runs under the whole row, beyond the last tab.
        const QImage rand = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(aproape(rand.pixelColor(rand.width() - 5, 5), fond));
    }

    // In a tab wider than its content (an expanding row), the icon stays beside its label and the
    // pair sits in the middle: no icon at one edge and the text far away.
    void iconulLangaEticheta()
    {
        auto *b = bara(kit::LocTaburi::bara, {u"Creare"_s, u"Bibliotecă"_s}, true);
        b->setExpanding(true);
        (new QVBoxLayout(m_gazda.get()))->addWidget(b);
        arata();
        QVERIFY(b->tabRect(0).width() > 300);
        const QImage img = imagineTab(b, 1);
        const QList<int> cerneala = coloaneCuCerneala(img, AppTheme::primary, 4);
        QVERIFY(!cerneala.isEmpty());
        const QList<int> g = goluri(cerneala);
        QVERIFY(!g.isEmpty());
        QVERIFY2(*std::max_element(g.begin(), g.end()) <= 12, qPrintable(QString::number(g.first())));
        const int stanga = cerneala.first();
        const int dreapta = img.width() - 1 - cerneala.last();
        QVERIFY2(std::abs(stanga - dreapta) <= 6, qPrintable(u"%1 / %2"_s.arg(stanga).arg(dreapta)));
    }

    // The icon stands over its label where the look asks for it.
    void iconulDeasupraEtichetei()
    {
        kit::AspectTaburi aspect = kit::aspectTaburi(kit::LocTaburi::bara);
        aspect.iconSus = true;
        auto *b = new kit::BaraTaburi(aspect, m_gazda.get());
        b->setIconSize(QSize(22, 22));
        b->addTab(kit::pictograma(u"folder"_s, Qt::white, 22), u"Motivare absențe"_s);
        b->addTab(kit::pictograma(u"home"_s, Qt::white, 22), u"Adrese"_s);
        (new QVBoxLayout(m_gazda.get()))->addWidget(b);
        arata();
        const QImage img = imagineTab(b, 1);
        const int mijloc = img.width() / 2;
        // The middle columns hold the icon and the label's middle letters, one band over the other.
        const QList<int> randuri = randuriCuCerneala(img, AppTheme::primary, mijloc - 4, mijloc + 4, 4);
        QVERIFY(!randuri.isEmpty());
        int benzi = 1;
        for (int i = 1; i < randuri.size(); ++i)
            if (randuri[i] - randuri[i - 1] > 1)
                ++benzi;
        QCOMPARE(benzi, 2);
        // The tab is narrower than an icon beside the label would make it.
        QVERIFY(b->tabRect(0).width() < b->fontMetrics().horizontalAdvance(u"Motivare absențe"_s) + 22 + 40);
    }

    // Every tab is measured in the chosen tab's weight: choosing one moves no tab and cuts no label.
    void alegereaNuMutaTaburile()
    {
        auto *b = bara(kit::LocTaburi::pagina, {u"Împrumut / Retur"_s, u"Împrumuturi"_s, u"Rezervări"_s}, true);
        (new QVBoxLayout(m_gazda.get()))->addWidget(b);
        arata();
        QList<QRect> inainte;
        for (int i = 0; i < b->count(); ++i)
            inainte.append(b->tabRect(i));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(2).center());
        QCOMPARE(b->currentIndex(), 2);
        for (int i = 0; i < b->count(); ++i)
            QCOMPARE(b->tabRect(i), inainte.at(i));
        QFont aldin = b->font();
        aldin.setWeight(QFont::DemiBold);
        QVERIFY(b->tabRect(2).width() > QFontMetrics(aldin).horizontalAdvance(u"Rezervări"_s) + 18);
    }

    // The arrows move between tabs; Ctrl+Tab and Ctrl+Shift+Tab turn them from a field of the
    // zone, going round and passing over a tab that cannot be chosen.
    void tastatura()
    {
        auto *camp = new QLineEdit(m_gazda.get());
        auto *b = bara(kit::LocTaburi::pagina, {u"A"_s, u"B"_s, u"C"_s, u"D"_s});
        b->setTabEnabled(2, false);
        auto *l = new QVBoxLayout(m_gazda.get());
        l->addWidget(b);
        l->addWidget(camp);
        arata();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Right);
        QCOMPARE(b->currentIndex(), 1);
        QTest::keyClick(b, Qt::Key_Left);
        QCOMPARE(b->currentIndex(), 0);

        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(b->currentIndex(), 1);
        QTest::keyClick(camp, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(b->currentIndex(), 3);
        QTest::keyClick(camp, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(b->currentIndex(), 0);
        QTest::keyClick(camp, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(b->currentIndex(), 3);
        // The key still types nothing into the field.
        QVERIFY(camp->text().isEmpty());
    }

    // A row of tabs inside a tab's page turns its own tabs first; the outer row keeps its tab.
    void tabulInteriorIaTastaPrimul()
    {
        auto *exterior = new kit::PaginiTaburi(kit::LocTaburi::bara, m_gazda.get());
        auto *pagina = new QWidget;
        auto *interior = new kit::BaraTaburi(kit::LocTaburi::pagina, pagina);
        interior->addTab(u"Unități"_s);
        interior->addTab(u"Situații"_s);
        auto *camp = new QLineEdit(pagina);
        auto *pl = new QVBoxLayout(pagina);
        pl->addWidget(interior);
        pl->addWidget(camp);
        exterior->addTab(pagina, u"Proiecte"_s);
        exterior->addTab(new QLabel(u"lucrări"_s), u"Lucrări"_s);
        (new QVBoxLayout(m_gazda.get()))->addWidget(exterior);
        arata();
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(interior->currentIndex(), 1);
        QCOMPARE(exterior->currentIndex(), 0);

        // From the outer row itself, the outer tabs turn.
        exterior->bara()->setFocus();
        QTest::keyClick(exterior->bara(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(exterior->currentIndex(), 1);
        QCOMPARE(interior->currentIndex(), 1);
    }

    // The chosen tab shows a ring once Tab brings the keyboard to the bar.

    void focusVizibil()
    {
        auto *b = bara(kit::LocTaburi::pagina, {u"Lucrarea"_s, u"Date colectate"_s});
        auto *camp = new QLineEdit(m_gazda.get());
        auto *l = new QVBoxLayout(m_gazda.get());
        l->addWidget(b);
        l->addWidget(camp);
        arata();
        camp->setFocus();
        QTRY_VERIFY(camp->hasFocus());
        const QImage fara = imagineTab(b, 0);
        QTest::keyClick(camp, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(b->hasFocus());

        const QImage cu = imagineTab(b, 0);
        QVERIFY(parteDinCuloare(cu, AppTheme::primary) > parteDinCuloare(fara, AppTheme::primary) + 0.02);
        // The other tab draws no ring.
        QVERIFY(parteDinCuloare(imagineTab(b, 1), AppTheme::primary) < 0.005);
    }

    // Screen readers read every tab as a page tab, named by its label.
    void cititCaFileDePagina()
    {
        auto *b = bara(kit::LocTaburi::bara, {u"Note"_s, u"Absențe"_s}, true);
        (new QVBoxLayout(m_gazda.get()))->addWidget(b);
        arata();
        QAccessibleInterface *rand = accesibil(b);
        QVERIFY(rand);
        QCOMPARE(rand->role(), QAccessible::PageTabList);
        int taburi = 0;
        for (int i = 0; i < rand->childCount(); ++i) {
            QAccessibleInterface *copil = rand->child(i);
            if (copil->role() != QAccessible::PageTab)
                continue;
            QCOMPARE(copil->text(QAccessible::Name), b->tabText(taburi));
            ++taburi;
        }
        QCOMPARE(taburi, 2);
    }

    // A tab that stands out keeps its own colour whether chosen or not, its icon too.
    void tabEvidentiatInCuloareaLui()
    {
        auto *b = bara(kit::LocTaburi::pagina, {u"Discipline TC (3)"_s, u"Observaţii post"_s});
        const QColor rosu(0xB7, 0x1C, 0x1C);
        b->setTabIcon(1, kit::pictograma(u"error"_s, rosu, 16));
        b->setTabEvidentiat(1, rosu);
        (new QVBoxLayout(m_gazda.get()))->addWidget(b);
        arata();
        QVERIFY(parteDinCuloare(imagineTab(b, 1), rosu) > 0.02);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
        QCOMPARE(b->currentIndex(), 1);
        QVERIFY(parteDinCuloare(imagineTab(b, 1), rosu) > 0.02);
        QVERIFY(parteDinCuloare(imagineTab(b, 1), AppTheme::primary) < 0.01);
        // Taken off again, the tab reads as the others.
        b->setTabEvidentiat(1, QColor());
        QVERIFY(parteDinCuloare(imagineTab(b, 1), rosu) < 0.005);
    }

    // A page of tabs: the bar's ground runs across the whole row, the pages have no frame, and a
    // click on a tab shows its page.
    void paginiCuBaraPeToataLatimea()
    {
        auto *taburi = new kit::PaginiTaburi(kit::LocTaburi::bara, m_gazda.get());
        auto *unu = new QLabel(u"unu"_s);
        auto *doi = new QLabel(u"doi"_s);
        taburi->addTab(unu, u"Unu"_s);
        taburi->addTab(doi, u"Doi"_s);
        (new QVBoxLayout(m_gazda.get()))->addWidget(taburi);
        arata();
        QTabBar *b = taburi->tabBar();
        QCOMPARE(b, taburi->bara());

        const QImage img = taburi->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(aproape(img.pixelColor(taburi->width() - 10, b->height() / 2), AppTheme::primary));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
        QCOMPARE(taburi->currentWidget(), doi);
        QVERIFY(doi->isVisible() && !unu->isVisible());
    }

    // Where the row is narrower than its tabs, scroll arrows bring the rest; choosing a tab by the
    // keyboard brings it into view.
    void randIngustDerulat()
    {
        QStringList texte;
        for (int i = 1; i <= 8; ++i)
            texte.append(u"Formularul statistic %1"_s.arg(i));
        auto *b = bara(kit::LocTaburi::pagina, texte);
        m_gazda->resize(400, 200);
        (new QVBoxLayout(m_gazda.get()))->addWidget(b);
        arata();
        QVERIFY(b->tabRect(7).right() > b->width());
        b->setFocus();
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(b, Qt::Key_Right);
        QCOMPARE(b->currentIndex(), 7);
        QTRY_VERIFY(b->tabRect(7).right() <= b->width());
    }
};

QTEST_MAIN(TstBaraTaburi)
#include "tst_bara_taburi.moc"
