/*
 * Drives the teacher's home screen and the class detail screen against a demo server, checking
 * what they show, what they send and how they recover from failed calls. One sign-in serves the
 * whole run, and server faults and two stored switches are reset before each test and each data
 * row. A test then builds its own screen, waits for loading to end, acts through clicks, keys or
 * direct calls, and reads back screen state, widgets, signals or the server's request log. The
 * server, the settings and the router outlive the single test, so tests that open pages take them
 * off the router again.
 */
#include "app/startup.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "screens/cadre/class_detail_screen.h"
#include "screens/cadre/home_cadre_screen.h"
#include "support/demo_fixture.h"
#include "widgets/comutator.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QStandardPaths>
#include <QTest>
#include <QScrollBar>
#include <QScrollArea>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

using test_fixture::texte;

// The cards of one kind share an object name, so the "nume" property tells them apart. The first
// match wins, and nullptr means there is no such card, which the tests also use to prove absence.
QWidget *cardCuNume(QWidget *root, const QString &objectName, const QString &nume)
{
    for (QWidget *w : root->findChildren<QWidget *>(objectName))
        if (w->property("nume").toString() == nume)
            return w;
    return nullptr;
}

// Collects titles in the order findChildren meets the tiles, leaving out untitled ones. Visibility
// is not looked at: a hidden tile still counts, so a missing title means no tile in the tree bears
// it.
QStringList titluriTiles(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>(u"tile"_s))
        if (!w->property("titlu").toString().isEmpty() && w->parent())
            out.append(w->property("titlu").toString());
    return out;
}

} // namespace

// The teacher home and the class detail against the stand-in, with the demo teacher signed in.
class TstHomeCadreScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

    demo::DemoServer &server() { return fixture.server; }

    // Gives back a shown home screen, owned by the caller, once loading has ended and both the
    // hourly-pay and form-tutor results are in. Tests that read those tiles or the orange card
    // depend on the two extra conditions, not just on the loading flag.
    std::unique_ptr<HomeCadreScreen> deschideHome()
    {
        auto home = std::make_unique<HomeCadreScreen>();
        home->resize(900, 1400);
        home->show();
        const HomeCadreScreen *h = home.get();
        // A timeout does not stop the test here: QVERIFY returns without a value, so it has no
        // place in a function that returns one. A load that never completes shows up in the
        // caller's own checks, after up to five seconds.
        [[maybe_unused]] const bool gata = QTest::qWaitFor([h] { return !h->stare().loading && h->stare().plataCuOra && h->stare().diriginte; }, 5000);
        QCoreApplication::processEvents();
        return home;
    }

private slots:
    // Runs once, before the tests. Test mode comes first so that standard paths looked up
    // afterwards lead to test locations. If the sign-in fails, Qt Test runs none of the test
    // functions, since they all rely on this session.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
    }

    // Runs before every test function and every data row. Tests here store "show_grupe" and
    // "show_forum" as off; left in place, those values would hide the group card that later tests
    // click.
    void init()
    {
        server().clearFaults();
        for (const QString &key : {u"show_grupe"_s, u"show_forum"_s})
            platform::appSettings().remove(key);
    }

    void homeOfTheDemoTeacher()
    {
        const auto home = deschideHome();
        QCOMPARE(texte(home.get(), u"titluClase"_s), QStringList{u"Clasele mele (3) și grupele de lucru (2)"_s});
        QCOMPARE(texte(home.get(), u"claseAlocate"_s), QStringList{u"5 clase alocate"_s});
        // Two schools: two sections ordered by name.
        const QStringList antete = texte(home.get(), u"antetScoala"_s);
        // Checked before the two at() calls below, which need both entries to exist; a mismatch
        // leaves the test here.
        QCOMPARE(antete.size(), 2);
        QVERIFY(antete.at(0).contains(u"Liceul Tehnologic Demo"));
        QVERIFY(antete.at(1).contains(u"Școala Gimnazială Nr. 1 Demo"));
        QVERIFY(cardCuNume(home.get(), u"cardGrupa"_s, u"Engleză avansați"_s));
        // Form tutor with sixteen unexcused absences in the class (the catalogue's and the
        // tutor's alike): orange card and the timetable tile.
        QCOMPARE(texte(home.get(), u"subtitluDiriginte"_s), QStringList{u"16 absențe nemotivate"_s});
        const QStringList tiles = titluriTiles(home.get());
        QVERIFY(tiles.contains(u"Orar clasă (condică)"_s));
        QVERIFY(tiles.contains(u"Fișa mea — plata cu ora"_s));
        QVERIFY(!tiles.contains(u"Disciplinele mele"_s));
        QTRY_VERIFY(home->findChild<QWidget *>(u"bandaMesaj"_s)->isVisible());
        // Class cards are 1.6 times as wide as they are high.
        QWidget *card = cardCuNume(home.get(), u"cardClasa"_s, u"a V-a A"_s);
        // The card may not have been laid out yet, so the width is polled. Without this a card of
        // 0x0 would satisfy the ratio check below, as 0 / 1.6 - 0 is 0.
        QTRY_VERIFY(card->width() > 0);
        // The two pixels allow for rounding: a card 240 wide should be 150 high, and 148 to 152
        // pass.
        QVERIFY2(qAbs(card->width() / 1.6 - card->height()) <= 2,
                 qPrintable(u"%1x%2"_s.arg(card->width()).arg(card->height())));
        saveScreenshot(home.get(), u"home_cadre"_s);
    }

    // Hiding the groups has to change the heading, the cards and the tiles at once, and must still
    // hold for a screen built later.
    void groupsSwitchOffAndPersists()
    {
        {
            // The inner block destroys this screen before the second one is made, so the second
            // can learn of the switch only from what was stored.
            const auto home = deschideHome();
            home->setModuleVisibility(u"show_grupe"_s, false);
            QCoreApplication::processEvents();
            QCOMPARE(texte(home.get(), u"titluClase"_s), QStringList{u"Clasele mele (3)"_s});
            // The allocated count stays at 5 while the heading loses its groups: it does not
            // follow the switch.
            QCOMPARE(texte(home.get(), u"claseAlocate"_s), QStringList{u"5 clase alocate"_s});
            QVERIFY(!cardCuNume(home.get(), u"cardGrupa"_s, u"Engleză avansați"_s));
            QVERIFY(!titluriTiles(home.get()).contains(u"Grupe de lucru"_s));
        }
        const auto again = deschideHome();
        QVERIFY(!again->stare().module.value(u"show_grupe"_s));
        QCOMPARE(texte(again.get(), u"titluClase"_s), QStringList{u"Clasele mele (3)"_s});
    }

    // Every tile leads with its module's icon; only the AI modules carry the "AI" badge.
    void tilesCarryTheirIconAndTheAiBadge()
    {
        const auto home = deschideHome();
        QStringList cuInsigna;
        const QList<QWidget *> tiles = home->findChildren<QWidget *>(u"tile"_s);
        // Keeps the loop below from passing with few or no tiles to look at.
        QVERIFY(tiles.size() >= 5);
        for (QWidget *tile : tiles) {
            auto *icon = tile->findChild<QLabel *>(u"iconModul"_s);
            // The tile's title is the failure message, so a missing or empty icon names its tile.
            QVERIFY2(icon && !icon->pixmap().isNull(), qPrintable(tile->property("titlu").toString()));
            if (QWidget *insigna = tile->findChild<QWidget *>(u"insignaAi"_s)) {
                QVERIFY(texte(insigna, QString()).contains(u"AI"_s));
                cuInsigna.append(tile->property("titlu").toString());
            }
        }
        // The whole list is compared, in the order the tiles are found: an extra badge, a missing
        // one or a swapped pair of tiles fails.
        QCOMPARE(cuInsigna, (QStringList{u"Chestionare"_s, u"Portofoliu Cadru Didactic"_s}));
    }

    // The switch acts at once, with no confirming button: a single click has to reach the screen's
    // state, the stored settings and the tiles behind the dialog while the dialog is still open.
    void aboutDialogSwitches()
    {
        const auto home = deschideHome();
        home->showAboutDialog();
        auto *dialog = home->findChild<QDialog *>(u"despreDialog"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChildren<QCheckBox *>().size(), 9);   // a form tutor sees the timetable switch
        auto *forum = dialog->findChild<kit::Comutator *>(u"show_forum"_s);
        QVERIFY(forum);   // a switch, named by its line
        QCOMPARE(forum->accessibleName(), u"Forum"_s);
        // The stored value was removed before the test, so this is the default: the forum is on
        // until switched off.
        QVERIFY(forum->isChecked());
        QTest::mouseClick(forum, Qt::LeftButton);
        QTRY_VERIFY(!forum->isChecked());
        QCOMPARE(home->stare().module.value(u"show_forum"_s), false);
        QCOMPARE(platform::appSettings().value(u"show_forum"_s).toBool(), false);
        QVERIFY2(!titluriTiles(home.get()).contains(u"Forum Discuții"_s), qPrintable(titluriTiles(home.get()).join(u'|')));
        saveScreenshot(dialog, u"home_cadre_despre"_s);
        dialog->close();
    }

    // The screen is built directly because the usual helper waits for results beyond the end of
    // loading. The injected fault is spent on the first load, so the retry gets the server's
    // normal answer. Page 1 of the stack holds the error, page 2 the content.
    void failedLoadShowsRetry()
    {
        server().injectFault(u"classes"_s, fault(500, R"({"success": false})"));
        HomeCadreScreen home;
        home.show();
        QTRY_VERIFY_WITH_TIMEOUT(!home.stare().loading, 5000);
        QVERIFY(home.stare().eroare);
        auto *stack = home.findChild<QStackedWidget *>();
        QCOMPARE(stack->currentIndex(), 1);
        // Either outcome is accepted: no tiles were built, or they exist but are hidden behind the
        // error page.
        QVERIFY(titluriTiles(&home).isEmpty() || !home.findChild<QWidget *>(u"tile"_s)->isVisible());
        home.findChild<QPushButton *>(u"reincearca"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!home.stare().loading && !home.stare().eroare, 5000);
        QCOMPARE(stack->currentIndex(), 2);
    }

    // Each row types three values and states the message expected in the dialog and whether the
    // dialog closes. A closed dialog means the new password went to the server.
    void passwordDialogChecks_data()
    {
        QTest::addColumn<QString>("actuala");
        QTest::addColumn<QString>("noua");
        QTest::addColumn<QString>("confirmare");
        QTest::addColumn<QString>("snack");   // empty: nothing shown
        QTest::addColumn<bool>("inchis");
        QTest::newRow("three characters") << u"demo1234"_s << u"abc"_s << u"abc"_s
                                          << u"Parola nouă trebuie să aibă minim 4 caractere"_s << false;
        // Both rules are broken here, three characters and no match, so the message shows which is
        // tested first: the comparison.
        QTest::newRow("mismatch before length") << u"demo1234"_s << u"abc"_s << u"abd"_s << u"Parolele noi nu coincid"_s << false;
        // An empty current password stops the change without a message, and the dialog stays open.
        QTest::newRow("current empty") << QString() << u"abcd"_s << u"abcd"_s << QString() << false;
        // An empty confirmation is not passed over in silence like an empty current password:
        // "abcd" against nothing counts as a mismatch.
        QTest::newRow("only confirmation empty") << u"x"_s << u"abcd"_s << QString() << u"Parolele noi nu coincid"_s << false;
        // Four is the lowest accepted length; the first row shows three being refused.
        QTest::newRow("four characters are sent") << u"demo1234"_s << u"abcd"_s << u"abcd"_s << QString() << true;
    }
    void passwordDialogChecks()
    {
        QFETCH(QString, actuala);
        QFETCH(QString, noua);
        QFETCH(QString, confirmare);
        QFETCH(QString, snack);
        QFETCH(bool, inchis);
        const auto home = deschideHome();
        home->showChangePasswordDialog();
        // The dialog may be deleted when it closes. QPointer then turns null, which the closing
        // check below accepts as closed, where a plain pointer would dangle.
        QPointer<QDialog> dialog = home->findChild<QDialog *>(u"parolaDialog"_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"parolaActuala"_s), actuala);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"parolaNoua"_s), noua);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"confirmare"_s), confirmare);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"schimba"_s), Qt::LeftButton);
        if (inchis) {
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            // The success message is looked for on the home screen, since the dialog that sent the
            // request has gone by then.
            QTRY_VERIFY_WITH_TIMEOUT(texte(home.get(), u"snack"_s).contains(u"Parola a fost schimbată cu succes"_s), 5000);
            QCOMPARE(server().last(u"change_password"_s).json.toObject().value(u"parola_noua"_s).toString(), noua);
            return;
        }
        QVERIFY(dialog->isVisible());
        // A refusal is reported inside the dialog, and the full list is compared, so a second
        // message would fail as well.
        QCOMPARE(texte(dialog, u"snack"_s), snack.isEmpty() ? QStringList{} : QStringList{snack});
        saveScreenshot(dialog, u"home_cadre_parola"_s);
        dialog->close();
    }

    // In a low window the fields scroll under the title; the buttons stay in view, and Tab
    // brings the last field into sight.
    void passwordDialogScrollsWhenLow()
    {
        const auto home = deschideHome();
        home->showChangePasswordDialog();
        QPointer<QDialog> dialog = home->findChild<QDialog *>(u"parolaDialog"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto *zona = dialog->findChild<QScrollArea *>(u"campuriParola"_s);
        QVERIFY(zona);
        // Only the height shrinks, down to the least the layout allows, which forces the fields to
        // overflow their scroll area.
        dialog->resize(dialog->width(), dialog->minimumSizeHint().height());
        // Without an overflow there would be no scroll range, and the check after the Tab keys
        // could not be met.
        QTRY_VERIFY(zona->verticalScrollBar()->maximum() > 0);
        auto *schimba = dialog->findChild<QPushButton *>(u"schimba"_s);
        QVERIFY(schimba->isVisible());
        // isVisible() stays true for a widget pushed outside its parent's rectangle, so the
        // button's own rectangle is mapped into the dialog and must lie wholly within it.
        QVERIFY(dialog->rect().contains(QRect(schimba->mapTo(dialog, QPoint(0, 0)), schimba->size())));
        auto *actuala = dialog->findChild<QLineEdit *>(u"parolaActuala"_s);
        auto *confirmare = dialog->findChild<QLineEdit *>(u"confirmare"_s);
        auto *noua = dialog->findChild<QLineEdit *>(u"parolaNoua"_s);
        actuala->setFocus();
        // Real Tab keys are sent so that both the focus order, current to new to confirmation, and
        // the scrolling that follows focus are exercised; setting focus directly would skip the
        // order.
        QTest::keyClick(actuala, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(noua));
        QTest::keyClick(noua, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(confirmare));
        QTRY_VERIFY(zona->verticalScrollBar()->value() > 0);
        // A scroll value above 0 shows only that something moved; this asks for the whole field,
        // not just an edge of it, to be in view.
        QVERIFY(zona->viewport()->rect().contains(
            QRect(confirmare->mapTo(zona->viewport(), QPoint(0, 0)), confirmare->size())));
        dialog->close();
    }

    // Follows one loaded class through its list: the contents of the rows, then which clicks open
    // a pupil and which open the summary. The spies keep counting across the steps, so later
    // expected counts include earlier clicks.
    void classDetailLoadsPupils()
    {
        ClassRoom clasa{11, u"a V-a A"_s, 101, 5, 99, 5011, 4, u"Școala Gimnazială Nr. 1 Demo"_s};
        ClassDetailScreen screen(clasa);
        screen.resize(600, 700);
        screen.show();
        QTRY_VERIFY_WITH_TIMEOUT(!screen.stare().loading, 5000);
        QCOMPARE(screen.stare().elevi.size(), 4);
        QCOMPARE(screen.stare().discipline.size(), 2);
        QCOMPARE(screen.stare().note.size(), 15);
        kit::ListaCarduri *lista = screen.lista();
        const kit::ModelCarduri *model = lista->model();
        QCOMPARE(model->rowCount(), 4);
        // The blocked pupil keeps its number, has no eye button and does not open.
        const kit::RandCard &blocat = model->rand(2);
        QVERIFY(blocat.titluTaiat);
        QCOMPARE(blocat.subtitlu, u"Blocat de administrator"_s);
        QCOMPARE(blocat.insigna, u"3"_s);
        QVERIFY(blocat.actiuni.isEmpty());
        QVERIFY(!blocat.sageata);
        QVERIFY(model->rand(0).sageata);
        QCOMPARE(model->rand(3).insigna, u"4"_s);
        QCOMPARE(model->rand(0).titlu, screen.stare().elevi.at(0).displayName());
        QSignalSpy opened(&screen, &ClassDetailScreen::elevDeschis);
        lista_fixture::clic(lista, 2);
        QCOMPARE(opened.count(), 0);
        lista_fixture::clic(lista, 0);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<Student>().id_elevi_siiir, 1);
        // Opening a pupil leaves a page on the shared router; it is taken off so that the next
        // click starts from the same place.
        routerProvider().pop();
        // The chevron at the right end is part of the card: it opens the pupil too.
        const QRect ultimul = lista->vedere()->visualRect(model->index(3));
        // visualRect() is in viewport coordinates, and an item view takes its mouse events on the
        // viewport, so the click goes there. The point lies 21 pixels in from the right edge,
        // halfway down the row.
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {}, QPoint(ultimul.right() - 21, ultimul.center().y()));
        QCOMPARE(opened.count(), 2);
        routerProvider().pop();
        saveScreenshot(&screen, u"class_detail"_s);

        QSignalSpy summary(&screen, &ClassDetailScreen::sumarAfisat);
        const QRect primul = lista->vedere()->visualRect(model->index(0));
        // The delegate is asked where it places the first action of row 0, so the click keeps
        // hitting the eye button if the card's layout changes.
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(lista->model()->rand(0), primul, 0).center());
        QTRY_COMPARE_WITH_TIMEOUT(summary.count(), 1, 5000);
        QVERIFY(summary.at(0).at(0).toString().contains(u"Limba engleză: 10"_s));
        // Still 2: the click on the eye button asked for the summary and did not open the pupil
        // too.
        QCOMPARE(opened.count(), 2);
    }

    // By keys alone: Enter opens the pupil under the keyboard's row, not a blocked one; the
    // menu key offers the summary; a reload keeps the row.
    void classDetailByKeys()
    {
        ClassRoom clasa{11, u"a V-a A"_s, 101, 5, 99, 5011, 4, u"Școala Gimnazială Nr. 1 Demo"_s};
        ClassDetailScreen screen(clasa);
        screen.resize(600, 700);
        screen.show();
        // Keyboard focus needs a window that is really on screen, so exposure is awaited before
        // any key is sent.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.stare().loading, 5000);
        kit::ListaCarduri *lista = screen.lista();
        QWidget *reincarca = screen.findChild<QToolButton *>(u"reincarca"_s);
        reincarca->setFocus();
        // Tab goes to whichever widget has focus at the time, up to four times, so the test does
        // not fix how many controls lie between the reload button and the list.
        for (int i = 0; i < 4 && !lista->vedere()->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(lista->vedere()->hasFocus());
        QCOMPARE(lista->randCurent(), 0);   // the focus lands on the first row
        QSignalSpy opened(&screen, &ClassDetailScreen::elevDeschis);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        // Two steps down from row 0 land on the blocked pupil, the one for whom Enter must do
        // nothing.
        QCOMPARE(lista->randCurent(), 2);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QCOMPARE(opened.count(), 0);
        QTest::keyClick(lista->vedere(), Qt::Key_Up);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<Student>().id_elevi_siiir, screen.stare().elevi.at(1).id_elevi_siiir);
        routerProvider().pop();

        QSignalSpy summary(&screen, &ClassDetailScreen::sumarAfisat);
        QVERIFY(lista_fixture::dinMeniu(lista, 1, u"Vizualizare note"_s));
        QTRY_COMPARE_WITH_TIMEOUT(summary.count(), 1, 5000);

        // Emptying the log makes a count of 1 below mean this reload and not the first load.
        // Waiting for the request as well as for loading to end keeps the check from passing
        // before the reload has reached the server.
        server().clearRequests();
        QTest::mouseClick(reincarca, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(server().count(u"students"_s) == 1 && !screen.stare().loading, 5000);
        // Row 1 was current before the reload; falling back to row 0 would lose the keyboard
        // user's place.
        QCOMPARE(lista->randCurent(), 1);
    }

    // A work-group card and the work-groups tile reload the classes when their screen is
    // closed by going back, not while it is open; a replaced stack reloads nothing.
    void groupScreensReloadAfterClosing_data()
    {
        // A row chooses the way in (tile or card), the way out (back or a replaced stack) and how
        // many reloads must follow.
        QTest::addColumn<bool>("dinTile");
        QTest::addColumn<bool>("inapoi");
        QTest::addColumn<int>("reincarcari");
        QTest::newRow("card, back") << false << true << 1;
        QTest::newRow("tile, back") << true << true << 1;
        QTest::newRow("card, stack replaced") << false << false << 0;
    }
    void groupScreensReloadAfterClosing()
    {
        QFETCH(bool, dinTile);
        QFETCH(bool, inapoi);
        QFETCH(int, reincarcari);
        const auto home = deschideHome();
        Router &router = routerProvider();
        // Depth is measured relative to this value, so the test does not assume how many pages the
        // router holds at the start.
        const qsizetype adancime = router.stack().size();
        // Attached after the first load has finished, so only reloads are counted.
        QSignalSpy incarcat(home.get(), &HomeCadreScreen::incarcat);
        QWidget *tinta = dinTile ? nullptr : cardCuNume(home.get(), u"cardGrupa"_s, u"Engleză avansați"_s);
        // For the tile case the search starts from nullptr and this loop fills it in; for the card
        // case the loop changes nothing.
        for (QWidget *w : home->findChildren<QWidget *>(u"tile"_s))
            if (dinTile && w->property("titlu").toString() == u"Grupe de lucru")
                tinta = w;
        QVERIFY(tinta);
        QTest::mouseClick(tinta, Qt::LeftButton);
        QCOMPARE(router.stack().size(), adancime + 1);
        // The client is left to settle before the zero is checked, otherwise a reload wrongly
        // started by opening the page could arrive after the check.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(incarcat.count(), 0);
        if (inapoi) {
            router.pop();
        } else {
            // A further page is put on top before going to the bottom page's location, so the
            // group screen goes away with the stack and not through a step back.
            router.pushPage([](QWidget *parent) { return new QWidget(parent); });
            router.go(router.stack().first().location);
        }
        // Where no reload is expected there is nothing to wait for; the settling and the exact
        // count below prove that none came, and in the other rows that there was not a second one.
        if (reincarcari > 0)
            QTRY_COMPARE_WITH_TIMEOUT(incarcat.count(), reincarcari, 5000);
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(incarcat.count(), reincarcari);
        // The router is shared by the tests, so pages still on it are removed.
        while (router.canPop())
            router.pop();
    }

    // The screen is not itself on the router, so a blank page is pushed to give the back button
    // something to remove. The depth is taken after that push, so the expected result is one less.
    void classDetailBackReturns()
    {
        Router &router = routerProvider();
        router.pushPage([](QWidget *parent) { return new QWidget(parent); });
        const qsizetype adancime = router.stack().size();
        ClassDetailScreen screen(ClassRoom{11, u"a V-a A"_s, 101, 5, 99, 5011, 4, QString()});
        auto *inapoi = screen.findChild<QToolButton *>(u"inapoi"_s);
        QVERIFY(inapoi);
        QCOMPARE(inapoi->toolTip(), u"Înapoi"_s);
        inapoi->click();
        QCOMPARE(router.stack().size(), adancime - 1);
        // Building the screen has already started a load; it is waited out so that the screen is
        // not destroyed in the middle of its requests.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.stare().loading, 5000);
    }

    // Neither screen is shown, as loading starts with construction. One failed call turns the
    // whole load into an error, while a refused pupil list counts as a class without pupils.
    void classDetailFailuresAndEmpty()
    {
        ClassRoom clasa{11, u"a V-a A"_s, 101, 5, 99, 5011, 4, QString()};
        server().injectFault(u"subjects"_s, fault(500, R"({"success": false})"));
        ClassDetailScreen failed(clasa);
        QTRY_VERIFY_WITH_TIMEOUT(!failed.stare().loading, 5000);
        QVERIFY(failed.stare().eroare);
        QVERIFY(failed.stare().elevi.isEmpty());   // the other calls' results are dropped
        failed.findChild<QPushButton *>(u"reincearca"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!failed.stare().loading && !failed.stare().eroare, 5000);
        QCOMPARE(failed.stare().elevi.size(), 4);

        // Status 200 with success false is a refusal, not a transport failure: no error is set and
        // page 2, the empty one, is shown.
        server().injectFault(u"students"_s, fault(200, R"({"success": false, "message": "x"})"));
        ClassDetailScreen empty(clasa);
        QTRY_VERIFY_WITH_TIMEOUT(!empty.stare().loading, 5000);
        QVERIFY(!empty.stare().eroare);
        QCOMPARE(empty.findChild<QStackedWidget *>()->currentIndex(), 2);
    }

    // The eye button of a pupil: a refused or blank summary shows the dialog's own text, a
    // failed one closes the waiting dialog and says why; the list stays as it was.
    void classDetailSummaryStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cadere");
        QTest::addColumn<QString>("text");   // the dialog's text, or the start of the message
        const QString gol = u"Nu există note înregistrate pentru acest elev."_s;
        // The reply carries a text alongside the refusal; the dialog has to ignore it and show its
        // own.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success": false, "data": {"notare": "x"}})") << false << gol;
        // Nothing but spaces, line breaks and a non-breaking space counts as blank, even though
        // the string is not empty.
        QTest::newRow("blank") << 200 << QByteArray(R"({"success": true, "data": {"notare": " <br><br>&nbsp;<br> "}})")
                               << false << gol;
        // A single break gives one new line and a double one an empty line between subjects; the
        // non-breaking space reads as a normal one and the trailing space is gone.
        QTest::newRow("broken lines") << 200
            << QByteArray(R"({"success": true, "data": {"notare": "Româna: 9<br><br>Engleză: 8<br>Teză:&nbsp;7 "}})")
            << false << u"Româna: 9\n\nEngleză: 8\nTeză: 7"_s;
        // Status and body are not used in this case, because the connection is dropped instead of
        // answered.
        QTest::newRow("connection lost") << 0 << QByteArray() << true << u"Eroare: "_s;
    }
    void classDetailSummaryStates()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, cadere);
        QFETCH(QString, text);
        ClassDetailScreen screen(ClassRoom{11, u"a V-a A"_s, 101, 5, 99, 5011, 4, QString()});
        screen.resize(600, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.stare().loading, 5000);
        if (cadere) {
            demo::Fault f;
            f.drop = true;
            f.times = 3;   // the network layer may send again
            server().injectFault(u"student_all_grades"_s, f);
        } else {
            server().injectFault(u"student_all_grades"_s, fault(status, body));
        }
        kit::ListaCarduri *lista = screen.lista();
        const QRect primul = lista->vedere()->visualRect(lista->model()->index(0));
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaActiune(lista->model()->rand(0), primul, 0).center());
        // The waiting dialog has to be gone from the object tree, not merely hidden, before either
        // outcome is examined.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.findChild<QDialog *>(u"progresSumar"_s), 5000);
        auto *sumar = screen.findChild<QDialog *>(u"sumarNote"_s);
        if (cadere) {
            QVERIFY(!sumar);
            QTRY_VERIFY(!texte(&screen, u"snack"_s).isEmpty());
            QVERIFY(texte(&screen, u"snack"_s).last().startsWith(text));
            // Longer than the prefix alone, so a reason follows it; its wording is left open.
            QVERIFY(texte(&screen, u"snack"_s).last().size() > text.size());
        } else {
            QVERIFY(sumar);
            QCOMPARE(sumar->windowTitle(), screen.stare().elevi.at(0).displayName());
            QTextDocument aratat;   // what the label draws
            aratat.setHtml(sumar->findChild<QLabel *>(u"textSumar"_s)->text());
            // The label holds rich text, so it is compared as rendered. toPlainText() gives
            // non-breaking spaces as ordinary ones, and line separators are turned into newlines
            // to match the expected text.
            QCOMPARE(aratat.toPlainText().replace(QChar::LineSeparator, u'\n'), text);
            QTest::mouseClick(sumar->findChild<QDialogButtonBox *>()->buttons().first(), Qt::LeftButton);
            QTRY_VERIFY(!screen.findChild<QDialog *>(u"sumarNote"_s));
        }
        // Page 3 is the filled list: neither a refused nor a failed summary may replace it with
        // the error or empty page.
        QCOMPARE(screen.findChild<QStackedWidget *>()->currentIndex(), 3);
        QCOMPARE(lista->model()->rowCount(), 4);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstHomeCadreScreen)
#include "tst_home_cadre_screen.moc"
