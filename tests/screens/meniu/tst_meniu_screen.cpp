/*
 * Drives the main menu and the two group menus as a signed-in secretary against the demo server,
 * and checks which entries are shown, enabled and sized, and where their clicks lead. Navigation
 * stays inside the test: the screens get callbacks that write paths into a list or count calls,
 * and the checks read those. The session and the year provider are shared by the whole run, so the
 * methods that need a certain year select it first. The first method waits for the years to load,
 * and later ones take ani.first() without waiting.
 */
#include "screens/meniu/meniu_grup_screen.h"
#include "screens/meniu/meniu_screen.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/meniu/menu_btn.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// The fixture is a member, so it exists before initTestCase and outlives the test methods. Qt Test
// runs the private slots in the order they are declared, which lets years loaded by an early
// method serve the later ones.
class TestMeniuScreen : public QObject
{
    Q_OBJECT

    DemoFixture fixture;

    // Builds a group menu's callbacks so that navigation lands in the caller's variables. The
    // pointers are captured as they are and must outlive the screen. Null for cai or paginiDirecte
    // is allowed only where no click leads to push or pushPage, which write through them
    // unchecked; idMachete may stay null.
    static MeniuGrupScreen::Deps grupDeps(QStringList *cai, int *paginiDirecte, int *idMachete = nullptr)
    {
        MeniuGrupScreen::Deps deps;
        // The path is stored with the "tip" of its extra data, if there is one, so a single string
        // tells both target and mode: /incadrare with tip incadrare_fisa becomes
        // "/incadrare?incadrare_fisa".
        deps.push = [cai](const QString &path, const QVariant &extra) {
            *cai << path + (extra.toMap().contains(u"tip"_s) ? u"?"_s + extra.toMap().value(u"tip"_s).toString() : QString());
        };
        // The builder runs with a null parent, so the widget it returns has no owner and has to be
        // deleted here. Building it is enough to count the page and exercise its construction
        // without showing it.
        deps.pushPage = [paginiDirecte](std::function<QWidget *(QWidget *)> build) {
            ++*paginiDirecte;
            delete build(nullptr);
        };
        deps.back = [] {};
        // The id is kept so that a test can compare it with the selected year; a plain widget
        // takes the place of the real page.
        deps.macheteMinister = [idMachete](int id, QWidget *parent) {
            if (idMachete)
                *idMachete = id;
            return new QWidget(parent);
        };
        return deps;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt then answers with locations meant for tests, which keeps the user's own files out of
        // the run.
        QStandardPaths::setTestModeEnabled(true);
        // The methods measure sizes and read pixels from rendered widgets, so the theme has to be
        // in place before the first screen is built.
        startup::applyTheme(*qApp);
        ApiService::instance(); // after the fixture pointed the settings at the stand-in
        // The methods below start from this session; those that sign out sign in again before they
        // end.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
    }

    void mainMenuLoadsYearsAndSelects()
    {
        MeniuScreen::Deps deps;
        QStringList cai;
        deps.push = [&cai](const QString &p) { cai << p; };
        // The "go:" prefix tells a replaced route from a pushed one, so comparing the whole list
        // at the end also proves that no entry used go.
        deps.go = [&cai](const QString &p) { cai << u"go:"_s + p; };
        MeniuScreen screen(deps, nullptr);
        screen.resize(900, 760);
        screen.show();
        // Both halves are needed: a provider that is idle and has no years yet would satisfy the
        // first one alone.
        QTRY_VERIFY(!anScolarProvider().state().isLoading && !anScolarProvider().state().ani.isEmpty());
        auto *combo = screen.findChild<QComboBox *>(u"anCombo"_s);
        QCOMPARE(combo->count(), anScolarProvider().state().ani.size());
        QVERIFY(screen.findChild<QLabel *>(u"titlu"_s)->text().startsWith(u"VERIDAN III - DD - "_s));
        QCOMPARE(screen.findChild<QLabel *>(u"subtitlu"_s)->text(), u"Popescu Maria"_s);
        // The kit's home bar, as on the teacher's and the pupil's homes: no back arrow, the name
        // in 12 points under the title.
        auto *bara = screen.findChild<QFrame *>(u"appBar"_s);
        QVERIFY(bara);
        QCOMPARE(bara->height(), kit::kInaltimeBara);
        QVERIFY(!bara->findChild<QToolButton *>(u"inapoi"_s));
        QCOMPARE(screen.findChild<QLabel *>(u"subtitlu"_s)->font().pointSize(), 12);
        QVERIFY(bara->isAncestorOf(screen.findChild<QToolButton *>(u"iesireBar"_s)));

        QCOMPARE(screen.findChild<QLabel *>(u"anLabel"_s)->text(), u"An școlar"_s);

        // Outlined in black, 1 wide, with small rounded corners; the focus ring in the primary colour.
        const auto margine = [combo](int x, int y) { return combo->grab().toImage().pixelColor(x, y); };
        // With focus the pixel row at y = 1 turns from white to the primary colour, as checked
        // further down, so the plain outline can be measured only without it.
        QVERIFY(!combo->hasFocus());
        QCOMPARE(margine(combo->width() / 2, 0), QColor(Qt::black));
        QCOMPARE(margine(combo->width() / 2, 1), QColor(Qt::white));
        QCOMPARE(margine(0, combo->height() / 2), QColor(Qt::black));
        QVERIFY(margine(0, 0) != QColor(Qt::black)); // the corner is rounded

        // An empty object means no year: the selection is cleared while the list stays loaded, so
        // the selector has rows but no current one.
        anScolarProvider().selectAn({});
        QCOMPARE(combo->currentIndex(), -1); // the hint "Selectează"
        QCOMPARE(combo->placeholderText(), u"Selectează"_s);
        // Down from the hint picks the first year, a second Down the next one.
        screen.activateWindow();
        // A widget shows focus only in an active window, so without this wait the ring might never
        // be drawn.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        combo->setFocus();
        QTRY_COMPARE(margine(combo->width() / 2, 1), AppTheme::primary);
        QTest::keyClick(combo, Qt::Key_Down);
        // Each row carries the id of its year as item data, which ties the selector's position to
        // the provider's selection.
        QCOMPARE(anScolarProvider().state().idSelectat, combo->itemData(0).toInt());
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(anScolarProvider().state().idSelectat, combo->itemData(1).toInt());

        QTest::mouseClick(screen.findChild<MenuBtn *>(u"menu_isj"_s), Qt::LeftButton);
        QTest::mouseClick(screen.findChild<MenuBtn *>(u"menu_scim"_s), Qt::LeftButton);
        QCOMPARE(cai, (QStringList{u"/grup-isj"_s, u"/scim"_s}));
        saveScreenshot(&screen, u"meniu_screen"_s);
    }

    // The wording object decides by key which entries are hidden. A hidden entry still exists as a
    // widget, so findChild finds it and its visibility is what has to be checked.
    void tenantHidesEntries()
    {
        MeniuScreen::Deps deps;
        deps.etichete.ascuns = [](const QString &cheie) { return cheie == u"isj" || cheie == u"contracte"; };
        deps.push = [](const QString &) {};
        MeniuScreen screen(deps, nullptr);
        screen.resize(900, 760);
        screen.show();
        QVERIFY(!screen.findChild<MenuBtn *>(u"menu_isj"_s)->isVisible());
        QVERIFY(screen.findChild<MenuBtn *>(u"menu_scim"_s)->isVisible());
        auto *admin = screen.findChild<MenuBtn *>(u"menu_admin_catalog"_s);
        // The width is polled because the layout settles after the show. Half of the 900 wide
        // window is 450, so a width above 500 cannot belong to an entry that shares its row
        // equally.
        QTRY_VERIFY(admin->width() > 500); // alone in its row, spread over it
        // The rows stand 12 apart.
        const QRect sus = admin->geometry();
        const QRect jos = screen.findChild<MenuBtn *>(u"menu_scim"_s)->geometry();
        // QRect::bottom() is top + height - 1, hence the extra 1: an entry covering rows 0 to 83
        // followed by one that starts at 96 gives 96 - 83 - 1 = 12. Both geometries must be
        // relative to the same parent.
        QCOMPARE(jos.top() - sus.bottom() - 1, 12);
    }

    void yearRowWithoutTextShowsId()
    {
        // The id may arrive as text: "7" gives 7, while text that is no number and a missing key
        // both give 0.
        QCOMPARE(MeniuScreen::idAn(QJsonObject{{u"id_an_scolar"_s, u"7"_s}}), 7);
        QCOMPARE(MeniuScreen::idAn(QJsonObject{{u"id_an_scolar"_s, u"x"_s}}), 0);
        QCOMPARE(MeniuScreen::idAn(QJsonObject{}), 0);
    }

    // Lists the entries that stay on with no year selected. The third row expects for an unknown
    // group name just what administrare gives, which pins down the fallback.
    void groupEnabledWithoutYear_data()
    {
        QTest::addColumn<QString>("grup");
        QTest::addColumn<QStringList>("activate");
        QTest::newRow("isj") << u"isj"_s << QStringList{u"menu_ajpis"_s, u"menu_acte_comenzi"_s};
        QTest::newRow("administrare") << u"administrare"_s
                                      << QStringList{u"menu_foi_matricole"_s, u"menu_registru_liceal"_s,
                                                     u"menu_registru_gimnazial"_s, u"menu_portofoliu_elev"_s,
                                                     u"menu_portofolii_cadre"_s, u"menu_clopotel"_s,
                                                     u"menu_burse"_s, u"menu_cont"_s};
        QTest::newRow("any other name") << u"altceva"_s << QStringList{u"menu_foi_matricole"_s, u"menu_registru_liceal"_s,
                                                                       u"menu_registru_gimnazial"_s, u"menu_portofoliu_elev"_s,
                                                                       u"menu_portofolii_cadre"_s, u"menu_clopotel"_s,
                                                                       u"menu_burse"_s, u"menu_cont"_s};
    }
    void groupEnabledWithoutYear()
    {
        QFETCH(QString, grup);
        QFETCH(QStringList, activate);
        // Cleared here because an earlier method may have left a year selected.
        anScolarProvider().selectAn({});
        QStringList cai;
        int directe = 0;
        MeniuGrupScreen screen(grup, grupDeps(&cai, &directe), nullptr);
        screen.resize(900, 1000);
        screen.show();
        QVERIFY(screen.findChild<QLabel *>(u"hintAn"_s));
        QStringList enabled;
        for (MenuBtn *b : screen.findChildren<MenuBtn *>())
            if (b->isEnabled())
                enabled << b->objectName();
        // Both lists are sorted, since findChildren follows the widget tree and not the order of
        // the table.
        enabled.sort();
        activate.sort();
        QCOMPARE(enabled, activate);
        // The total takes in the disabled entries too: 9 for isj, 21 for the other names.
        QCOMPARE(screen.findChildren<MenuBtn *>().size(), grup == u"isj" ? 9 : 21);

        // Choosing a year enables everything at once.
        anScolarProvider().selectAn(anScolarProvider().state().ani.first());
        // Looked up right after selectAn, with no event loop in between, so the screen must have
        // taken the hint out at once; a label merely hidden or waiting for its deletion would
        // still be found.
        QVERIFY(!screen.findChild<QLabel *>(u"hintAn"_s));
        for (MenuBtn *b : screen.findChildren<MenuBtn *>())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QCoreApplication::processEvents();
        saveScreenshot(&screen, u"meniu_grup_"_s + grup);
    }

    // Every entry is 84 high whatever the application's sheet says, and a long label is
    // drawn smaller in a narrow entry instead of losing its ends.
    void entriesKeepHeightAndWholeLabels()
    {
        anScolarProvider().selectAn(anScolarProvider().state().ani.first());
        // Null pointers will do for grupDeps, as no entry is clicked here.
        MeniuGrupScreen screen(u"administrare"_s, grupDeps(nullptr, nullptr), nullptr);
        screen.resize(900, 1000);
        screen.show();
        QCoreApplication::processEvents();
        for (MenuBtn *b : screen.findChildren<MenuBtn *>()) {
            QCOMPARE(b->height(), MenuBtn::kInaltime);
            QFont f = b->font();
            // The label is measured the way the entry draws it: in bold, at the size the entry has
            // settled on and line by line, because the widest line is the one that must fit.
            f.setBold(true);
            f.setPointSizeF(b->marimeEticheta());
            const QFontMetricsF metrics(f);
            for (const QString &linie : b->label().split(u'\n'))
                QVERIFY2(metrics.horizontalAdvance(linie) <= b->width() - 12, qPrintable(linie));
        }
        // Rows keep their 12 of space between them.
        const QRect sus = screen.findChild<MenuBtn *>(u"menu_cataloage_pdf"_s)->geometry();
        const QRect jos = screen.findChild<MenuBtn *>(u"menu_cadre_la_clase"_s)->geometry();
        QCOMPARE(jos.top() - sus.bottom() - 1, 12);
        auto *lung = screen.findChild<MenuBtn *>(u"menu_registru_gimnazial"_s);
        // In the 900 wide window this label has had to shrink below the full size of 12.5; at 1400
        // the entry checked below shows that full size.
        QVERIFY(lung->marimeEticheta() < 12.5);
        screen.resize(1400, 1000);
        QCoreApplication::processEvents();
        QCOMPARE(screen.findChild<MenuBtn *>(u"menu_foi_matricole"_s)->marimeEticheta(), 12.5);
    }

    // Every entry of the three menus names an icon that the program's set draws, and the
    // menu's sign-out control is an icon with its tooltip.
    void everyEntryDrawsItsIcon()
    {
        // The menus are not shown here: the entries exist once the constructors have run, so names
        // and icons can be read without a layout.
        MeniuScreen meniu(MeniuScreen::Deps{}, nullptr);
        MeniuGrupScreen isj(u"isj"_s, grupDeps(nullptr, nullptr), nullptr);
        MeniuGrupScreen administrare(u"administrare"_s, grupDeps(nullptr, nullptr), nullptr);
        int intrari = 0;
        // The casts give the list a single element type; three different pointer types in braces
        // would not compile.
        for (QWidget *ecran : {static_cast<QWidget *>(&meniu), static_cast<QWidget *>(&isj),
                               static_cast<QWidget *>(&administrare)}) {
            for (MenuBtn *b : ecran->findChildren<MenuBtn *>()) {
                QVERIFY2(kit::arePictograma(b->pictograma()), qPrintable(b->objectName() + u' ' + b->pictograma()));
                QVERIFY(!kit::pixmapPictograma(b->pictograma(), Qt::white, 24).isNull());
                ++intrari;
            }
        }
        // Pins the number of entries visited, so that a menu that came up empty could not slip
        // through the loop: 4 in the main menu, 9 in isj and 21 in administrare, 34 together.
        QCOMPARE(intrari, 4 + 9 + 21);
        // Two ISJ entries are drawn in outline: the outlined glyphs, not the filled ones.
        for (const auto &[intrare, pictograma] : {std::pair{u"menu_incadrare_machete"_s, u"table_chart"_s},
                                                  std::pair{u"menu_acte_comenzi"_s, u"inventory"_s}}) {
            auto *b = isj.findChild<MenuBtn *>(intrare);
            QVERIFY(b);
            QCOMPARE(b->pictograma(), pictograma + u"_outlined"_s);
            // A differing name would not prove that another glyph is drawn, so the rendered pixels
            // are compared.
            QVERIFY(kit::pixmapPictograma(b->pictograma(), Qt::white, 24).toImage()
                    != kit::pixmapPictograma(pictograma, Qt::white, 24).toImage());
        }
        auto *iesire = meniu.findChild<QToolButton *>(u"iesireBar"_s);
        QCOMPARE(iesire->toolTip(), u"Ieșire"_s);
        QVERIFY(iesire->text().isEmpty());
        QVERIFY(!iesire->icon().isNull());
        QVERIFY(!meniu.findChild<QPushButton *>(u"iesireButton"_s)->icon().isNull());
    }

    void isjEntriesOpenTheirTargets()
    {
        // Year-bound entries are disabled without a year and would ignore the clicks below.
        anScolarProvider().selectAn(anScolarProvider().state().ani.first());
        const int id = anScolarProvider().state().idSelectat;
        QStringList cai;
        int directe = 0;
        int idMachete = 0;
        MeniuGrupScreen screen(u"isj"_s, grupDeps(&cai, &directe, &idMachete), nullptr);
        screen.show();
        for (const QString &name : {u"menu_lucrari"_s, u"menu_incadrare_fisa"_s, u"menu_incadrare_machete"_s, u"menu_ajpis"_s})
            QTest::mouseClick(screen.findChild<MenuBtn *>(name), Qt::LeftButton);
        // Two of the four clicks push a path, listed in click order; the other two build their
        // page directly, which gives the count of 2.
        QCOMPARE(cai, (QStringList{u"/lucrari"_s, u"/incadrare?incadrare_fisa"_s}));
        QCOMPARE(directe, 2);
        QCOMPARE(idMachete, id);
    }

    void tenantWordingAndHiddenEntry()
    {
        MeniuGrupScreen::Deps deps = grupDeps(nullptr, nullptr);
        // Keys other than elev.pl come back unchanged, which is enough as only one label is
        // compared.
        deps.etichete.t = [](const QString &cheie) { return cheie == u"elev.pl" ? u"sportivi"_s : cheie; };
        deps.etichete.ascuns = [](const QString &cheie) { return cheie == u"cataloage_pdf"; };
        MeniuGrupScreen screen(u"administrare"_s, deps, nullptr);
        screen.resize(900, 1000);
        screen.show();
        QVERIFY(screen.findChild<MenuBtn *>(u"menu_informare_elevi"_s)->label().startsWith(u"Informare sportivi"_s));
        QVERIFY(!screen.findChild<MenuBtn *>(u"menu_cataloage_pdf"_s)->isVisible());
        // A rebuild (a new year) leaves one entry per key behind, hidden ones included.
        anScolarProvider().selectAn(anScolarProvider().state().ani.first());
        anScolarProvider().selectAn({});
        QCOMPARE(screen.findChildren<MenuBtn *>(u"menu_cataloage_pdf"_s).size(), 1);
        QCoreApplication::processEvents();
        // Looked up only after the two changes of year, because a rebuild replaces the entries and
        // pointers taken before it would be left dangling.
        auto *statistici = screen.findChild<MenuBtn *>(u"menu_statistici"_s);
        auto *rapoarte = screen.findChild<MenuBtn *>(u"menu_rapoarte_secretar"_s);
        auto *diplome = screen.findChild<MenuBtn *>(u"menu_diplome_bac"_s);
        QTRY_VERIFY(statistici->width() > 0);
        QCOMPARE(statistici->width(), rapoarte->width());
        QVERIFY(statistici->width() > diplome->width() * 1.3); // half a row against a third
        // The lone entry of a second row keeps a third of the width.
        auto *portofoliu = screen.findChild<MenuBtn *>(u"menu_portofoliu_elev"_s);
        // The two pixels of tolerance absorb the rounding when a row is split in three.
        QVERIFY(qAbs(portofoliu->width() - diplome->width()) <= 2);
    }

    // The years cannot be read: the selector shows its hint over an empty list, the menu
    // reports nothing and the group menus keep their year-bound entries off.
    void failedYearLoadLeavesTheHint()
    {
        // Signing out keeps the loaded years, so the provider is reset separately; otherwise the
        // old years would still fill the selector after the failed load.
        awaitVoid(authProvider().logout());
        anScolarProvider().reset(); // as at a first start: no years read yet
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // Cleared after the sign-in, so the count below sees only what the menu itself asks for.
        fixture.server.clearRequests();
        fixture.server.injectFault(u"an_scolar"_s, test_fixture::fault(500, R"({"success":false})"));
        MeniuScreen::Deps deps;
        deps.push = [](const QString &) {};
        deps.go = [](const QString &) {};
        MeniuScreen screen(deps, nullptr);
        screen.resize(900, 760);
        screen.show();
        // The request has to be seen first: isLoading can also be false before the load begins,
        // and the next wait would then end too early.
        QTRY_COMPARE(fixture.server.count(u"an_scolar"_s), 1);
        QTRY_VERIFY(!anScolarProvider().state().isLoading);
        auto *combo = screen.findChild<QComboBox *>(u"anCombo"_s);
        QTRY_VERIFY(combo->isVisible());
        QCOMPARE(combo->count(), 0);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->placeholderText(), u"Selectează"_s);

        QStringList cai;
        int directe = 0;
        MeniuGrupScreen grup(u"isj"_s, grupDeps(&cai, &directe), nullptr);
        grup.show();
        QVERIFY(!grup.findChild<MenuBtn *>(u"menu_lucrari"_s)->isEnabled());
        QTest::mouseClick(grup.findChild<MenuBtn *>(u"menu_lucrari"_s), Qt::LeftButton);
        QVERIFY(cai.isEmpty());
        // The server is shared with the methods that follow, so no fault is left behind.
        fixture.server.clearFaults();
    }

    // Both "Ieșire" controls sign out and then replace the stack with the sign-in page.
    void signOutButtonsGoToLogin_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::newRow("title bar") << u"iesireBar"_s;
        QTest::newRow("body") << u"iesireButton"_s;
    }
    void signOutButtonsGoToLogin()
    {
        QFETCH(QString, buton);
        QStringList cai;
        MeniuScreen::Deps deps;
        deps.push = [](const QString &) {};
        deps.go = [&cai](const QString &p) { cai << p; };
        MeniuScreen screen(deps, nullptr);
        screen.resize(900, 760);
        screen.show();
        // One control is a QToolButton and the other a QPushButton; their common base class lets
        // one lookup serve both rows.
        QTest::mouseClick(screen.findChild<QAbstractButton *>(buton), Qt::LeftButton);
        // Once the path has arrived the sign-out is over, so the two checks after it need no
        // waiting.
        QTRY_COMPARE(cai, QStringList{u"/login"_s});
        QVERIFY(!authProvider().state().signedIn());
        QVERIFY(!ApiService::instance().esteAutentificat());
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
    }

    // Signing out leaves the loaded years in place; the next menu loads them again and
    // selects the current year afresh.
    void signOutKeepsTheYearUntilTheMenuLoads()
    {
        awaitVoid(anScolarProvider().load());
        const int inainte = anScolarProvider().state().idSelectat;
        QVERIFY(inainte > 0);
        const qsizetype ani = anScolarProvider().state().ani.size();
        awaitVoid(authProvider().logout());
        QCOMPARE(anScolarProvider().state().idSelectat, inainte);
        QCOMPARE(anScolarProvider().state().ani.size(), ani);

        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // The reply lists year 8 before year 9, yet 9 must end up selected, with 8 in the second
        // row of the selector. Neither the order nor the selection can therefore be a leftover of
        // the years loaded before.
        fixture.server.injectFault(
            u"an_scolar"_s,
            test_fixture::fault(200, R"({"success":true,"data":{"ani":[{"id_an_scolar":8,"an":2028},{"id_an_scolar":9,"an":2029,"an_scolar":"2029-2030"}]}})"));
        MeniuScreen::Deps deps;
        deps.push = [](const QString &) {};
        deps.go = [](const QString &) {};
        MeniuScreen screen(deps, nullptr);
        screen.resize(900, 760);
        screen.show();
        QTRY_COMPARE(anScolarProvider().state().idSelectat, 9);
        QCOMPARE(anScolarProvider().state().ani.size(), 2);
        auto *combo = screen.findChild<QComboBox *>(u"anCombo"_s);
        QTRY_COMPARE(combo->currentText(), u"2029-2030"_s);
        // A row without "an_scolar" is listed by its id.
        QCOMPARE(combo->itemText(1), u"8"_s);
        fixture.server.clearFaults();
        // With the fault gone, one more load brings the demo years back into the shared provider.
        awaitVoid(anScolarProvider().load());
    }
};

// Supplies main(), which creates the application and runs the slots. The moc file is included
// after it because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestMeniuScreen)
#include "tst_meniu_screen.moc"
