/*
 * Drives the form tutor's screen, its shared widgets and the life of its pages against one demo
 * server, which the fixture holds for the whole run. The tutor is logged in once, and faults are
 * cleared before each test. The first tests build single widgets under a plain host and read their
 * labels by object name. The later ones show a whole screen, change tabs through the bar or by
 * selecteaza, and follow the current page by name, type or pointer, since a page can be deleted as
 * soon as its tab is left.
 */
#include "app/startup.h"
#include "diriginte_test_util.h"
#include "screens/diriginte/adrese_elevi_tab.h"
#include "screens/diriginte/diriginte_screen.h"
#include "screens/diriginte/diriginte_ui.h"
#include "screens/diriginte/registru_matricol_tab.h"
#include "support/json_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/pictograme.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;
using test_fixture::obj;

} // namespace

// The form tutor's screen: its nine tabs, pages built when shown and dropped when left,
// and the pieces the tabs share.
class TstDiriginteScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

private slots:
    // Test mode is set first, so that paths asked of QStandardPaths from then on are the test ones
    // and not the user's. A failed login here stops the run before any test starts.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
    }
    // Qt Test calls this before each data row as well as before each plain test.
    void init() { fixture.server.clearFaults(); }

    // The status counts as "left" when it is 0, written as a number or as text; a missing status
    // must not be read as 0. The class is trimmed, so "a V-a B " becomes "a V-a B" and a class of
    // blanks alone gives no text.
    void titluElev_data()
    {
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<bool>("iesit");
        QTest::addColumn<QString>("clasa");
        QTest::newRow("left, as a number") << QByteArray(R"({"status_elev":0})") << true << QString();
        QTest::newRow("left, as text") << QByteArray(R"({"status_elev":"0","clasa":"a V-a B "})") << true << u"a V-a B"_s;
        QTest::newRow("status 2") << QByteArray(R"({"status_elev":2,"clasa":"   "})") << false << QString();
        QTest::newRow("no status") << QByteArray(R"({"clasa":"a V-a A"})") << false << u"a V-a A"_s;
    }
    void titluElev()
    {
        QFETCH(QByteArray, elev);
        QFETCH(bool, iesit);
        QFETCH(QString, clasa);
        QWidget host;
        QWidget *rand = diriginte_ui::titluElev(u" POP ANA"_s, obj(elev.constData()), &host);
        auto *nume = rand->findChild<QLabel *>(u"numeElev"_s);
        // The name is shown as given, its leading space included; only the class is trimmed.
        QCOMPARE(nume->text(), u" POP ANA"_s);
        QCOMPARE(nume->property("ton").toString() == u"secundar"_s, iesit);
        auto *tagIesit = rand->findChild<QLabel *>(u"tagIesit"_s);
        QCOMPARE(tagIesit != nullptr, iesit);
        if (tagIesit)
            QCOMPARE(tagIesit->text(), u"ieșit din clasă"_s);
        auto *tagClasa = rand->findChild<QLabel *>(u"tagClasa"_s);
        // A missing class label reads as an empty string here, which is what the rows with an
        // empty clasa expect.
        QCOMPARE(tagClasa ? tagClasa->text() : QString(), clasa);
    }

    // One class gives no selector but a null pointer, so a caller must be ready for it. With two
    // classes, the unknown id 99 falls back to the first class, while the known id 2 is selected.
    void selectorClasa()
    {
        QWidget host;
        const QList<QJsonObject> una{obj(R"({"clasa_siiir":1,"clasa_denumire":"a V-a A","nr_elevi":5})")};
        QVERIFY(!diriginte_ui::selectorClasa(una, 1, {}, &host));
        // The second class has its id as text and no pupil count: "2" must still be read as the
        // number 2, and the count is shown as a question mark.
        const QList<QJsonObject> doua{una.first(), obj(R"({"clasa_siiir":"2","clasa_denumire":"a V-a B"})")};
        int ales = 0;
        QWidget *banda = diriginte_ui::selectorClasa(doua, 99, [&ales](int id) { ales = id; }, &host);
        QVERIFY(banda);
        auto *combo = banda->findChild<QComboBox *>(u"clasaCombo"_s);
        QCOMPARE(combo->currentData().toInt(), 1);
        QCOMPARE(combo->itemText(1), u"a V-a B  (? elevi)"_s);
        QVERIFY(test_fixture::texte(banda, QString()).contains(u"Clasa (2 clase simultan):"_s));
        // Setting the index from code does not emit activated, which Qt keeps for the user's own
        // choice, so the signal is emitted by hand. The callback gets the class id 2, not the
        // index 1.
        combo->setCurrentIndex(1);
        Q_EMIT combo->activated(1);
        QCOMPARE(ales, 2);
        QCOMPARE(diriginte_ui::selectorClasa(doua, 2, {}, &host)->findChild<QComboBox *>()->currentData().toInt(), 2);
    }

    // The chip's text is rich text, so the value must be escaped: "<3>" goes in as "&lt;3&gt;", or
    // the label would take it for a tag and not show it.
    void statChip()
    {
        QWidget host;
        QWidget *chip = diriginte_ui::statChip(u"email"_s, u"Cu email"_s, u"<3>"_s, Qt::blue, &host);
        QCOMPARE(chip->findChild<QLabel *>(u"textChip"_s)->text(), u"Cu email: <b>&lt;3&gt;</b>"_s);
    }

    // The other tests pick tabs by index (2 addresses, 3 register, 8 the last), so a new order has
    // to be carried into them too.
    void noueTaburiInOrdine()
    {
        DiriginteScreen ecran;
        QStringList etichete;
        for (const DiriginteScreen::Tab &t : DiriginteScreen::taburi())
            etichete.append(t.eticheta);
        QCOMPARE(etichete, (QStringList{u"Motivare Absențe"_s, u"Carnet Elev"_s, u"Adrese"_s, u"Matricol"_s, u"Contact Părinți"_s,
                                        u"Catalog"_s, u"Mențiuni"_s, u"Situația elevilor"_s, u"Statistici"_s}));
        // The first page exists as soon as the screen is constructed, before it is shown.
        QCOMPARE(ecran.tabCurent(), 0);
        QCOMPARE(ecran.pagina()->objectName(), u"absenteNemotivateTab"_s);
        ecran.resize(1000, 700);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(ecran.bara()->currentIndex(), 0);
        QCOMPARE(ecran.bara()->tabText(4), u"Contact Părinți"_s);
        QVERIFY(test_fixture::apasaTab(ecran.bara(), 5));
        QCOMPARE(ecran.pagina()->objectName(), u"catalogOrdineTab"_s);
        for (const auto &[index, nume] : {std::pair{1, u"carnetElevTab"_s}, std::pair{7, u"situatieEleviTab"_s},
                                         std::pair{8, u"statisticiTab"_s}}) {
            QVERIFY(test_fixture::apasaTab(ecran.bara(), index));
            QCOMPARE(ecran.pagina()->objectName(), nume);
        }
        for (const QString &icon : {u"edit_calendar"_s, u"contact_phone"_s, u"checklist"_s})
            QVERIFY2(kit::arePictograma(icon), qPrintable(icon));
    }

    // A screen reader announces the row as the page's tabs, the open one selected; Qt alone
    // reads them as check boxes.
    void taburileSeCitescCaTaburi()
    {
        DiriginteScreen ecran;
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QVERIFY(test_fixture::apasaTab(ecran.bara(), 3));
        QCOMPARE(ecran.tabCurent(), 3);
        QCOMPARE(ecran.bara()->currentIndex(), 3);
        QAccessibleInterface *bara = QAccessible::queryAccessibleInterface(ecran.bara());
        QVERIFY(bara);
        // The loop counts the entries of taburi() and not the bar's accessible children, so
        // further children, such as scroll buttons, do not matter.
        for (int i = 0; i < DiriginteScreen::taburi().size(); ++i) {
            QAccessibleInterface *tab = bara->child(i);
            QVERIFY(tab);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), DiriginteScreen::taburi().at(i).eticheta);
        }
    }

    // Leaving a tab drops its page; coming back builds it again, and it loads again.
    void tabulParasitEsteDistrus()
    {
        DiriginteScreen ecran;
        ecran.resize(1000, 700);
        ecran.show();
        ecran.selecteaza(2);
        // The QPointer turns null when the page is deleted, which is how the test sees that
        // leaving the tab destroyed it and did not just hide it.
        QPointer<QWidget> adrese = ecran.pagina();
        QVERIFY(qobject_cast<AdreseEleviTab *>(adrese.data()));
        QVERIFY(diriginte_test::asteaptaIncarcarea(qobject_cast<AdreseEleviTab *>(adrese.data())));
        QTest::qWait(50);
        saveScreenshot(&ecran, u"diriginte_adrese"_s);
        QVERIFY(test_fixture::apasaTab(ecran.bara(), 3));
        QVERIFY(adrese.isNull());
        ecran.selecteaza(2);
        QVERIFY(ecran.pagina() && ecran.pagina() != adrese);
        // Checked right after the choice, with no wait between: building the page is what starts
        // its load.
        QVERIFY(qobject_cast<AdreseEleviTab *>(ecran.pagina())->seIncarca());
    }

    // A tab whose entry keeps it is hidden, not dropped, and comes back as it was.
    void tabPastratAscuns()
    {
        // The fourth field, true for A and left out for B, is what keeps a page. The counter shows
        // that A is built once although it is chosen twice.
        int create = 0;
        QList<DiriginteScreen::Tab> taburi{
            {u"A"_s, u"home"_s, [&create](QWidget *p) { ++create; return new QLabel(u"a"_s, p); }, true},
            {u"B"_s, u"home"_s, [](QWidget *p) { return new QLabel(u"b"_s, p); }}};
        DiriginteScreen ecran(taburi, nullptr);
        ecran.show();
        QPointer<QWidget> a = ecran.pagina();
        ecran.selecteaza(1);
        QVERIFY(a && !a->isVisible());
        ecran.selecteaza(0);
        QCOMPARE(ecran.pagina(), a.data());
        QVERIFY(a->isVisible());
        QCOMPARE(create, 1);
    }

    void stripulDeruleazaLaIngust()
    {
        DiriginteScreen ecran;
        ecran.resize(420, 600);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        // Narrower than the nine tabs: the last lies beyond the strip's arrows until it is chosen.
        QTabBar *strip = ecran.bara();
        QVERIFY(strip->tabRect(8).right() > strip->width());
        ecran.selecteaza(8);
        // Choosing the last tab scrolls the strip until that tab ends inside it, which pushes the
        // first one past the left edge. The scroll may settle after a few events, hence the
        // repeated check.
        QTRY_VERIFY(strip->tabRect(8).right() <= strip->width());
        QVERIFY(strip->tabRect(0).left() < 0);
    }

    // A reply that comes after its tab was left finds no page and changes nothing.
    void raspunsDupaParasire()
    {
        DiriginteScreen ecran;
        ecran.resize(1000, 700);
        ecran.show();
        // The reply is a valid one with a name of its own, so if it reached the screen it would be
        // seen in a pupil's label.
        fixture.server.injectFault(u"adrese"_s, fault(200, R"({"success":true,"data":{"elevi":[{"nume":"TÂRZIU"}]}})", 600));
        ecran.selecteaza(2);
        QPointer<QWidget> adrese = ecran.pagina();
        ecran.selecteaza(3);
        QVERIFY(adrese.isNull());
        auto *registru = qobject_cast<RegistruMatricolTab *>(ecran.pagina());
        QVERIFY(diriginte_test::asteaptaIncarcarea(registru));
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        // Handles whatever the late reply left in the event queue before the page is looked at
        // again.
        QCoreApplication::processEvents();
        QCOMPARE(ecran.pagina(), registru);
        QVERIFY(!test_fixture::texte(&ecran, u"numeElev"_s).contains(u"TÂRZIU"_s));
        QVERIFY(!registru->elevi().isEmpty());
    }
};

// The macro creates the application before the test object, so the fixture member is built with an
// application already running.
QTEST_MAIN(TstDiriginteScreen)
#include "tst_diriginte_screen.moc"
