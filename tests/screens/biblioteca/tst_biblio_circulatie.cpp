/*
 * Drives the library's screens with Qt Test against an in-process demo server: the hub, the search
 * sheet, the circulation tabs, the set and roster dialogs and the readers' screen. A typical test
 * injects a reply under an action name, operates widgets found by object name, waits with the QTRY
 * macros, then checks the widgets, the screen's stare() and the request the server recorded. The
 * injection has to come before the step that sends the request. One login and one server store
 * serve the whole run; faults and recorded requests are cleared before each test, but the store is
 * not, so tests compare with counts taken beforehand or undo what they add.
 */
#include "app/startup.h"
#include "core/api_service.h"
#include "core/router.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/sesiune/auth_provider.h"
#include "screens/biblioteca/biblio_circulatie_screen.h"
#include "screens/biblioteca/biblio_clienti_screen.h"
#include "screens/biblioteca/biblio_ui.h"
#include "screens/biblioteca/biblioteca_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/font_test.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_salvare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QFrame>

#include <QJsonArray>
#include <QScrollBar>
#include <QScrollArea>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <qcoro/qcorotimer.h>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// The newest message shown on a widget.
QString ultimulMesaj(QWidget *host)
{
    return test_fixture::ultimulSnack(host);
}

// Picks the first row the search sheet finds for `text`.
void alegeDinFoaie(QWidget *host, const QString &text)
{
    auto *foaie = test_fixture::dialogDeschis<biblio_ui::FoaieCautareBiblio>(host, u"foaieCautare"_s);
    // A failed QVERIFY returns from this helper, not from the test that called it; here it stops
    // the null sheet from being used below.
    QVERIFY(foaie);
    foaie->findChild<QLineEdit *>(u"cautare"_s)->setText(text);
    // Searching directly, instead of waiting for the typing delay, makes the helper independent of
    // the sheet's timer.
    foaie->doSearch();
    // Both halves matter: the sheet must have finished its search, and alege(0) needs at least one
    // row to pick.
    QTRY_VERIFY(!foaie->ocupat() && !foaie->rezultate().isEmpty());
    foaie->alege(0);
}

// Picks the first row the search sheet finds for `text`, as a person does: typing, Tab to
// the results, Enter.
void alegeLaTaste(QWidget *host, const QString &text)
{
    auto *foaie = test_fixture::dialogDeschis<biblio_ui::FoaieCautareBiblio>(host, u"foaieCautare"_s);
    QVERIFY(foaie);
    auto *camp = foaie->findChild<QLineEdit *>(u"cautare"_s);
    // The Tab walk below starts from this field, so the sheet must have given it the focus first.
    QTRY_VERIFY(camp->hasFocus());
    QTest::keyClicks(camp, text);
    QTRY_VERIFY(!foaie->ocupat() && !foaie->rezultate().isEmpty());
    auto *randuri = foaie->findChild<QListWidget *>(u"rezultate"_s);
    QVERIFY(lista_fixture::tabPana(camp, randuri));
    // Home makes the first row current whatever row the list had chosen on getting the focus, so
    // Return picks a known one.
    QTest::keyClick(randuri, Qt::Key_Home);
    QTest::keyClick(randuri, Qt::Key_Return);
    // Callers may open another sheet with the same object name straight away, as the set editor's
    // test does three times in a row. Waiting until this one is hidden keeps the next lookup from
    // meeting it.
    QTRY_VERIFY(!foaie->isVisible());
}

} // namespace

// Qt Test runs the private slots in the order they are declared, calls initTestCase once before
// them and init before each test function and each data row, and feeds a function from the slot of
// the same name ending in _data. Since m_demo and the login last for the whole run, a test that
// changes either must put it back: hubSignOut logs in again, the desk test returns the copy it
// lent, and the set tests delete the sets they made.
class TstBiblioCirculatie : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Switches the circulation screen to a tab and returns it as its own type, or null when the
    // tab at that index is of another class. In these tests 0 is the desk, 1 the loans, 2 the sets
    // and 3 the reservations. The tab is asked for after the switch, and callers must fetch it
    // again after leaving and coming back, because the desk does not keep its earlier contents.
    template<typename Tab>
    Tab *arataTab(BiblioCirculatieScreen &ecran, int index)
    {
        ecran.taburi()->setCurrentIndex(index);
        return qobject_cast<Tab *>(ecran.tabCurent());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard paths to test locations before anything asks for them, so the run
        // does not touch the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // Pins the server's day, so that what depends on the date does not change with the day of
        // the run. On 2026-01-10 a loan due on 2026-01-01 is nine days late, the same figure the
        // loans list test uses.
        m_demo.server.store().setAzi(QDate(2026, 1, 10));
        // The screens below work within this session. A failure here ends the run, since Qt Test
        // skips the test functions when initTestCase fails.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
    }
    // An injected reply that nobody consumed would otherwise answer the next test's request, and
    // an old request would spoil the checks that an action was not sent. Those checks rely on an
    // empty record: last() then has an empty action and count() gives 0.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // The hub: the unit in the title, nine tiles of one size, later screens still to come.
    void hubTiles()
    {
        BibliotecaScreen hub;
        hub.resize(900, 700);
        hub.show();
        QCOMPARE(hub.titlu(), u"Bibliotecă — Școala Gimnazială Nr. 1 Demo"_s);
        // The kit's home bar: one line, no back arrow, the sign-out button on it.
        auto *bara = hub.findChild<QFrame *>(u"appBar"_s);
        QVERIFY(bara);
        QCOMPARE(bara->height(), kit::kInaltimeBara);
        QVERIFY(!bara->findChild<QToolButton *>(u"inapoi"_s));
        QVERIFY(bara->findChild<QToolButton *>(u"iesire"_s));
        QVERIFY(bara->isAncestorOf(hub.findChild<QLabel *>(u"titluBiblioteca"_s)));
        QStringList titluri;
        const QList<_BibCard *> carduri = hub.findChildren<_BibCard *>();
        for (_BibCard *c : carduri) {
            titluri << c->property("titluTile").toString();
            // The one size is checked on each tile, because the row arithmetic further down counts
            // on 220 pixels per tile.
            QCOMPARE(c->size(), QSize(220, 118));
        }
        QCOMPARE(titluri, (QStringList{u"Catalog"_s, u"Circulație"_s, u"Clienți"_s, u"Gestiuni"_s, u"Locații"_s,
                                       u"Etichete"_s, u"Rapoarte"_s, u"Setări"_s, u"Contul meu"_s}));
        // Rows centred in their column, the spare width split on both sides.
        QWidget *coloana = carduri.first()->parentWidget();
        // Three tiles and the two gaps between them: 660 + 32 = 692 pixels.
        const int rand = 3 * 220 + 2 * 16;
        // More than 20 spare pixels are required, so that a row pushed to the left edge could not
        // pass for a centred one: at 713 pixels the margin is already about 10.
        QTRY_VERIFY(coloana->width() > rand + 20);
        // The first tile starts at half of the spare width. In a column 900 wide that is (900 -
        // 692) / 2 = 104; one pixel of difference is allowed for integer rounding.
        QTRY_VERIFY(qAbs(carduri.first()->x() - (coloana->width() - rand) / 2) <= 1);
        // Index 3 is the first tile of the second row, so it must line up with index 0.
        QCOMPARE(carduri.at(3)->x(), carduri.first()->x());
        AuthState faraUnitate;
        faraUnitate.session = authProvider().state().session;
        faraUnitate.session->unitateNume.clear();
        // An empty unit name and a state without a session both give the bare title, with no dash
        // left hanging after it.
        QCOMPARE(BibliotecaScreen::titluPentru(faraUnitate), u"Bibliotecă"_s);
        QCOMPARE(BibliotecaScreen::titluPentru(AuthState{}), u"Bibliotecă"_s);

        // Each tile opens its screen above the hub, by a click or by Enter on the focused tile.
        const qsizetype inainte = routerProvider().stack().size();
        // Index 8 is left out because that tile goes by a path and not by a page builder. Even
        // indexes are clicked and odd ones opened with Enter, so each way is tried on four tiles.
        const std::pair<int, const char16_t *> deschise[] = {
            {0, u"biblioCatalogScreen"},  {1, u"biblioCirculatieScreen"}, {2, u"biblioClientiScreen"},
            {3, u"biblioGestiuniScreen"}, {4, u"biblioLocatiiScreen"},    {5, u"biblioEticheteScreen"},
            {6, u"biblioRapoarteScreen"}, {7, u"biblioSetariScreen"}};
        for (const auto &[index, nume] : deschise) {
            if (index % 2 == 0) {
                QTest::mouseClick(carduri.at(index), Qt::LeftButton);
            } else {
                carduri.at(index)->setFocus();
                QTest::keyClick(carduri.at(index), Qt::Key_Return);
            }
            QCOMPARE(routerProvider().stack().size(), inainte + 1);
            // These entries carry a function that builds the page; calling it is how the test
            // learns which screen the tile leads to.
            QVERIFY(routerProvider().stack().last().direct);
            // The page is built without a parent, so the unique_ptr owns it and frees it at the
            // end of each turn. It has to be built before pop() takes the entry off the stack.
            std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
            QCOMPARE(pagina->objectName(), QString::fromUtf16(nume));
            routerProvider().pop();
            QCOMPARE(routerProvider().stack().size(), inainte);
        }
        // "Contul meu" goes to the unit's own account by its path.
        QTest::mouseClick(carduri.at(8), Qt::LeftButton);
        // Here the entry is recognised by its location, since this tile names a route instead of
        // handing over a builder.
        QCOMPARE(routerProvider().stack().size(), inainte + 1);
        QCOMPARE(routerProvider().stack().last().location, u"/parole-acces"_s);
        routerProvider().pop();
        saveScreenshot(&hub, u"biblioteca_hub"_s);
    }

    // "Ieșire" signs out at once, without a question, and the stack starts again at "/login".
    void hubSignOut()
    {
        // Starting from the library's own route makes the later "/login" a result of signing out
        // and not a leftover.
        routerProvider().go(u"/biblioteca"_s);
        BibliotecaScreen hub;
        hub.show();
        QTest::mouseClick(hub.findChild<QToolButton *>(u"iesire"_s), Qt::LeftButton);
        QTRY_VERIFY(!authProvider().state().signedIn());
        // QCOMPARE wants both sides of one type and the stack's size is a qsizetype, hence the
        // written conversion.
        QTRY_COMPARE(routerProvider().stack().size(), qsizetype(1));
        QCOMPARE(routerProvider().stack().last().location, u"/login"_s);
        // Signs in again with the same account, because the tests that follow use the shared
        // session and initTestCase does not run a second time.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
    }

    // Typing then clearing within the delay schedules nothing; closing drops a scheduled search.
    void pickerDelay()
    {
        QWidget gazda;
        int cautari = 0;
        QStringList texte;
        // The fake search returns its own query as the title, which lets the test see what text
        // reached it, and counts its calls. The coroutine reads its captures by reference, so the
        // counters must outlive any sheet that can still call it.
        biblio_ui::CautareFn cauta = [&](QString q) -> QCoro::Task<QList<QJsonObject>> {
            ++cautari;
            texte << q;
            co_return QList<QJsonObject>{QJsonObject{{u"titlu"_s, q}}};
        };
        auto *foaie = new biblio_ui::FoaieCautareBiblio(cauta, [](const QJsonObject &r) { return r.value(u"titlu"_s).toString(); },
                                                        u"hint"_s, u"titlu"_s, &gazda);
        foaie->open();
        auto *camp = foaie->findChild<QLineEdit *>(u"cautare"_s);
        QTest::keyClicks(camp, u"ab"_s);
        QVERIFY(foaie->cautareProgramata());
        camp->clear();
        // Checked with no wait in between: emptying the field cancels the scheduled search at once
        // instead of letting it run with an empty text.
        QVERIFY(!foaie->cautareProgramata());
        QCoreApplication::processEvents();
        QCOMPARE(cautari, 0);
        QVERIFY(foaie->findChild<QLabel *>(u"textGol"_s)->isVisible());

        QTest::keyClicks(camp, u"  ion "_s);
        // Six keys, three of them blanks, end in a single search, because each key puts the search
        // off again; the text that arrives is trimmed to "ion".
        QTRY_COMPARE(cautari, 1);
        QCOMPARE(texte.last(), u"ion"_s);
        QTRY_COMPARE(foaie->rezultate().size(), 1);

        camp->clear();
        // Clearing the field empties the rows immediately, without asking for anything.
        QVERIFY(foaie->rezultate().isEmpty());
        // Enter does search with an empty field, and at once: the count is already 2 on the next
        // line, with no wait.
        QTest::keyClick(camp, Qt::Key_Return);
        QCOMPARE(cautari, 2);
        // Qt compares a null and an empty QString as equal, so this accepts either one.
        QCOMPARE(texte.last(), QString());

        QTest::keyClicks(camp, u"x"_s);
        QVERIFY(foaie->cautareProgramata());
        foaie->reject();
        QVERIFY(!foaie->cautareProgramata());
        // A sheet closed without a choice leaves ales() empty, which is how a caller tells
        // cancelling from picking.
        QVERIFY(!foaie->ales());
        // Deleted by hand because gazda was declared first and is therefore destroyed last; left
        // to its parent, the sheet would outlive the counters that its search refers to.
        delete foaie;
    }

    // A long label takes two lines and no more; a short one one line; a click on the cut row
    // still returns its whole record.
    void pickerRowsTwoLines()
    {
        QWidget gazda;
        // Eight repeats make the title far too long for two lines, so the row has to be cut and
        // not merely wrapped.
        const QString lung = u"Amintiri din copilărie, ediție ilustrată și adnotată "_s.repeated(8);
        biblio_ui::CautareFn cauta = [lung](QString) -> QCoro::Task<QList<QJsonObject>> {
            co_return QList<QJsonObject>{QJsonObject{{u"titlu"_s, lung}}, QJsonObject{{u"titlu"_s, u"Ion"_s}}};
        };
        auto eticheta = [](const QJsonObject &r) { return r.value(u"titlu"_s).toString(); };
        biblio_ui::FoaieCautareBiblio foaie(cauta, eticheta, u"hint"_s, u"Alege titlul"_s, &gazda);
        foaie.open();
        // Row heights depend on the real width of the list, so the sheet must be on screen before
        // they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&foaie));
        QTest::keyClick(foaie.findChild<QLineEdit *>(u"cautare"_s), Qt::Key_Return);
        auto *randuri = foaie.findChild<QListWidget *>(u"rezultate"_s);
        QTRY_VERIFY(randuri->isVisible() && randuri->count() == 2);
        const int linie = randuri->fontMetrics().lineSpacing();
        const QRect cut = randuri->visualItemRect(randuri->item(0));
        const QRect scurt = randuri->visualItemRect(randuri->item(1));
        // The bounds are in text lines, to hold for any font: with a line spacing of 16 pixels the
        // cut row must measure from 32 to 47, and the short one less than 32. The measured height
        // is printed when the check fails.
        QVERIFY2(cut.height() >= 2 * linie && cut.height() < 3 * linie, qPrintable(QString::number(cut.height())));
        QVERIFY2(scurt.height() < 2 * linie, qPrintable(QString::number(scurt.height())));
        // An item view receives its mouse events on the viewport, and visualItemRect() is in that
        // widget's coordinates.
        QTest::mouseClick(randuri->viewport(), Qt::LeftButton, {}, cut.center());
        QTRY_VERIFY(!foaie.isVisible());
        QVERIFY(foaie.ales());
        // The chosen record must carry the full title; the cut is a matter of painting and may not
        // leak into the data.
        QCOMPARE(foaie.ales()->value(u"titlu"_s).toString(), lung);
    }

    // The sheet from the keyboard: type, Tab into the rows, Down and Enter choose the second;
    // a search still running when "Renunță" closes the sheet leaves the closed sheet as it was.
    void pickerByKeys()
    {
        QWidget gazda;
        // One lambda serves both sheets: lent turns on the slow answer, and raspunsLent tells the
        // test that the slow search has got past its wait.
        bool lent = false;
        bool raspunsLent = false;
        int cautari = 0;
        biblio_ui::CautareFn cauta = [&](QString q) -> QCoro::Task<QList<QJsonObject>> {
            ++cautari;
            if (lent) {
                QTimer t;
                t.setSingleShot(true);
                t.start(150);
                // The coroutine gives the control back to the event loop here and goes on when the
                // timer fires, 150 ms later; that gap is the time in which the test closes the
                // sheet.
                co_await t;
                raspunsLent = true;
            }
            // Two rows derived from the query, so that the second can be told from the first:
            // "ion" gives "ion1" and "ion2".
            co_return QList<QJsonObject>{QJsonObject{{u"titlu"_s, QString(q + u"1"_s)}}, QJsonObject{{u"titlu"_s, QString(q + u"2"_s)}}};
        };
        auto eticheta = [](const QJsonObject &r) { return r.value(u"titlu"_s).toString(); };
        {
            // The inner block destroys the first sheet before the second one is opened on the same
            // host.
            biblio_ui::FoaieCautareBiblio foaie(cauta, eticheta, u"hint"_s, u"Alege titlul"_s, &gazda);
            foaie.open();
            QVERIFY(QTest::qWaitForWindowExposed(&foaie));
            auto *camp = foaie.findChild<QLineEdit *>(u"cautare"_s);
            QTRY_VERIFY(camp->hasFocus());
            QTest::keyClicks(camp, u"ion"_s);
            QTRY_COMPARE(foaie.rezultate().size(), 2);
            auto *randuri = foaie.findChild<QListWidget *>(u"rezultate"_s);
            QVERIFY(lista_fixture::tabPana(camp, randuri));
            QTest::keyClick(randuri, Qt::Key_Home);
            QTest::keyClick(randuri, Qt::Key_Down);
            QTest::keyClick(randuri, Qt::Key_Return);
            QTRY_VERIFY(!foaie.isVisible());
            // The dialog's result and the stored choice are checked apart, as a caller may rely on
            // either.
            QCOMPARE(foaie.result(), int(QDialog::Accepted));
            QVERIFY(foaie.ales());
            QCOMPARE(foaie.ales()->value(u"titlu"_s).toString(), u"ion2"_s);
        }
        lent = true;
        biblio_ui::FoaieCautareBiblio foaie(cauta, eticheta, u"hint"_s, u"Alege titlul"_s, &gazda);
        foaie.open();
        QVERIFY(QTest::qWaitForWindowExposed(&foaie));
        auto *camp = foaie.findChild<QLineEdit *>(u"cautare"_s);
        QTest::keyClicks(camp, u"x"_s);
        // Enter starts the search without the typing delay, so that it is already running when the
        // sheet is closed.
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY(foaie.ocupat());
        QTest::mouseClick(foaie.findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        QVERIFY(!foaie.isVisible());
        // Without this wait the checks below would pass merely because the answer had not come
        // yet. The events processed next let the sheet's side of the coroutine run as well.
        QTRY_VERIFY(raspunsLent);
        QCoreApplication::processEvents();
        QVERIFY(foaie.rezultate().isEmpty());
        QVERIFY(!foaie.ales());
        // One search for "ion" and one for "x": Enter replaced the scheduled search and did not
        // add to it.
        QCOMPARE(cautari, 2);
    }

    // A failed search only empties the results.
    void pickerFailureIsSilent()
    {
        QWidget gazda;
        biblio_ui::CautareFn cauta = [](QString) -> QCoro::Task<QList<QJsonObject>> {
            throw ApiMesajError(u"Eroare server"_s);
            // Never reached, but needed: a co_return in the body is what makes the lambda a
            // coroutine. Without it the exception would fly out of the call itself instead of
            // being delivered through the task.
            co_return QList<QJsonObject>{};
        };
        biblio_ui::FoaieCautareBiblio foaie(cauta, [](const QJsonObject &) { return QString(); }, {}, {}, &gazda);
        foaie.open();
        foaie.doSearch();
        // Being busy must end after a failure too, or the sheet could not search again.
        QTRY_VERIFY(!foaie.ocupat());
        QVERIFY(foaie.rezultate().isEmpty());
        QVERIFY(foaie.findChild<QLabel *>(u"textGol"_s)->isVisible());
        QVERIFY(foaie.findChildren<kit::SnackBar *>().isEmpty());
    }

    // The desk: the reader first, then a whole number; blanks and zeros around it are fine.
    void deskChecksAndLends()
    {
        BiblioCirculatieScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        auto *birou = qobject_cast<_TabImprumutRetur *>(ecran.tabCurent());
        QVERIFY(birou);
        auto *inventar = birou->findChild<QLineEdit *>(u"inventar"_s);
        // awaitVoid runs the coroutine to its end, so its message can be compared directly,
        // without a retrying macro.
        awaitVoid(birou->_imprumuta());
        // Both the reader and the number are missing here, and the reader is the one asked for
        // first.
        QCOMPARE(ultimulMesaj(birou), u"Alege întâi cititorul."_s);

        birou->findChild<QPushButton *>(u"alegeCititor"_s)->click();
        alegeDinFoaie(birou, u"georgescu"_s);
        // The sheet returns its choice through a coroutine, so the reader reaches the desk's state
        // a little after the pick.
        QTRY_VERIFY(birou->stare().cititor.has_value());
        QCOMPARE(birou->findChild<QPushButton *>(u"alegeCititor"_s)->text(), u"Schimbă"_s);

        // A letter is marked under the field as it is typed; lending sends nothing.
        inventar->setFocus();
        QTest::keyClicks(inventar, u"12a"_s);
        QVERIFY(birou->findChild<QLabel *>(u"inventar_eroare"_s) && birou->findChild<QLabel *>(u"inventar_eroare"_s)->isVisible());
        QCOMPARE(birou->findChild<QLabel *>(u"inventar_eroare"_s)->text(), u"„12a” nu este un număr întreg."_s);
        awaitVoid(birou->_imprumuta());
        // The bad number counts as no number at all when lending. The empty action on the next
        // line proves that the request was stopped on this side.
        QCOMPARE(ultimulMesaj(birou), u"Introdu nr. de inventar."_s);
        QCOMPARE(m_demo.server.last(u"biblio_imprumut_nou"_s).action, QString());

        // Blanks are trimmed and the leading zeros go when the text becomes a number: "  00111 "
        // is sent as 111, a JSON number and not a string.
        inventar->setText(u"  00111 "_s);
        QTest::keyClick(inventar, Qt::Key_Return);
        QTRY_COMPARE(ultimulMesaj(birou), u"Împrumut înregistrat."_s);
        QCOMPARE(m_demo.server.last(u"biblio_imprumut_nou"_s).json.toObject().value(u"inventar"_s).toInt(), 111);
        QTRY_COMPARE(birou->stare().imprumuturi.size(), 1);
        // A successful loan empties the field for the next copy, while the reader stays chosen and
        // the list of loans reloads.
        QVERIFY(inventar->text().isEmpty());

        // A refused loan keeps the number for a correction.
        inventar->setText(u"104"_s);
        awaitVoid(birou->_imprumuta());
        // The text comes from the server, which knows copy 104 as withdrawn; the desk sends the
        // number and shows the reply.
        QCOMPARE(ultimulMesaj(birou), u"Exemplarul 104 este casat."_s);
        QCOMPARE(inventar->text(), u"104"_s);
        saveScreenshot(&ecran, u"biblioteca_birou"_s);

        // Another tab and back: the desk starts again empty.
        arataTab<_TabImprumuturi>(ecran, 1);
        birou = arataTab<_TabImprumutRetur>(ecran, 0);
        QVERIFY(!birou->stare().cititor);
        // The earlier pointer belonged to the desk as it was before the switch, so the field has
        // to be looked up in the new one.
        inventar = birou->findChild<QLineEdit *>(u"inventar"_s);
        inventar->setText(u"111"_s);
        // A return needs no reader: this desk has none chosen, and the number alone is accepted.
        awaitVoid(birou->_returneaza());
        QCOMPARE(ultimulMesaj(birou), u"Retur înregistrat."_s);
        // The whole body is compared, which also rules out extra fields. This return frees copy
        // 111 in the shared store, where the loan above had left it taken.
        QCOMPARE(m_demo.server.last(u"biblio_retur"_s).json.toObject(), (QJsonObject{{u"inventar"_s, 111}}));
    }

    // On a short window the desk scrolls as one column, the card and the reader's loans in it,
    // the loans without a scroll bar of their own.
    void deskScrollsAsAColumn()
    {
        // Eight loans, numbered 101 to 108, are more than a window 380 pixels high can show. They
        // are injected before the reader is picked, because the pick is what asks for that
        // reader's loans.
        QJsonArray imprumuturi;
        for (int i = 1; i <= 8; ++i)
            imprumuturi.append(QJsonObject{{u"id_imprumut"_s, i}, {u"denumire_titlu"_s, u"Titlu %1"_s.arg(i)},
                                           {u"inventar"_s, 100 + i}, {u"data_scadenta"_s, u"2026-02-01"_s},
                                           {u"stare"_s, u"activ"_s}});
        m_demo.server.injectFault(
            u"biblio_imprumuturi"_s,
            fault(200, QJsonDocument(QJsonObject{{u"success"_s, true},
                                                 {u"data"_s, QJsonObject{{u"imprumuturi"_s, imprumuturi}}}})
                           .toJson()));
        BiblioCirculatieScreen ecran;
        ecran.resize(800, 380);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        auto *birou = qobject_cast<_TabImprumutRetur *>(ecran.tabCurent());
        QTest::mouseClick(birou->findChild<QPushButton *>(u"alegeCititor"_s), Qt::LeftButton);
        alegeDinFoaie(birou, u"georgescu"_s);
        QTRY_COMPARE(birou->stare().imprumuturi.size(), 8);
        auto *derulare = birou->findChild<QScrollArea *>(u"derulareBirou"_s);
        QVERIFY(derulare);
        kit::ListaCarduri *lista = lista_fixture::lista(birou, u"listaImprumuturiCititor"_s);
        QVERIFY(derulare->widget()->isAncestorOf(birou->findChild<QFrame *>(u"cardBirou"_s)));
        QVERIFY(derulare->widget()->isAncestorOf(lista));
        // A maximum above 0 means that the content is taller than the view; the inner list must
        // then show no bar, or there would be two scrolled areas one inside the other.
        QTRY_VERIFY(derulare->verticalScrollBar()->maximum() > 0);
        QVERIFY(!lista->vedere()->verticalScrollBar()->isVisible());
        // The window is 800 wide, so a limit of 720 shows that the column does not simply stretch
        // with it.
        QVERIFY(derulare->widget()->findChild<QWidget *>()->width() <= 720);
        // The last loan is reached by scrolling the column.
        derulare->verticalScrollBar()->setValue(derulare->verticalScrollBar()->maximum());
        // Index 7 is the eighth and last loan. Its rectangle is in the list's own viewport, so it
        // must be mapped to the outer one before it can be compared with the visible height.
        const QRect ultimul = lista->vedere()->visualRect(lista->model()->index(7));
        const QPoint jos = lista->vedere()->viewport()->mapTo(derulare->viewport(), ultimul.bottomLeft());
        // A bottom edge no lower than the view's height means the last row is fully scrolled up
        // into sight; a list given too little height in the column would fail here.
        QVERIFY2(jos.y() <= derulare->viewport()->height(), qPrintable(QString::number(jos.y())));
        saveScreenshot(&ecran, u"biblioteca_birou_derulat"_s);
    }

    // A loan or a return the server refuses, or that never gets an answer, shows its text in
    // red and keeps the number for a correction; the desk's buttons come back once it ends.
    void deskFailuresKeepTheNumber_data()
    {
        // Two buttons by two kinds of failure give four rows. The button column is an object name
        // and the action column is the request that button sends, so the test body needs no branch
        // for them.
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<bool>("cazut");   // the connection closed without an answer
        QTest::newRow("loan refused") << u"imprumuta"_s << u"biblio_imprumut_nou"_s << false;
        QTest::newRow("loan unanswered") << u"imprumuta"_s << u"biblio_imprumut_nou"_s << true;
        QTest::newRow("return refused") << u"returneaza"_s << u"biblio_retur"_s << false;
        QTest::newRow("return unanswered") << u"returneaza"_s << u"biblio_retur"_s << true;
    }
    void deskFailuresKeepTheNumber()
    {
        QFETCH(QString, buton);
        QFETCH(QString, actiune);
        QFETCH(bool, cazut);
        BiblioCirculatieScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        auto *birou = qobject_cast<_TabImprumutRetur *>(ecran.tabCurent());
        QVERIFY(birou);
        QTest::mouseClick(birou->findChild<QPushButton *>(u"alegeCititor"_s), Qt::LeftButton);
        alegeDinFoaie(birou, u"georgescu"_s);
        QTRY_VERIFY(birou->stare().cititor.has_value());
        auto *inventar = birou->findChild<QLineEdit *>(u"inventar"_s);
        inventar->setFocus();
        QTest::keyClicks(inventar, u"111"_s);
        demo::Fault f;
        if (cazut) {
            f.drop = true;
            // Set for more than one request, so that an attempt made again would also meet a
            // closed connection and not a normal answer.
            f.times = 3;
        } else {
            // The reply is held for 300 ms to leave the test time to see the busy state; an
            // instant refusal could come and go between two checks.
            f = fault(200, R"({"success":false,"message":"Exemplarul nu e la cititor."})", 300);
        }
        m_demo.server.injectFault(actiune, f);
        auto *apasat = birou->findChild<QPushButton *>(buton);
        QTest::mouseClick(apasat, Qt::LeftButton);
        // First the busy state is awaited, then its end. Waiting only for the end could succeed
        // before the request had even started.
        QTRY_VERIFY(birou->stare().ocupat);
        QVERIFY(!apasat->isEnabled());
        QVERIFY(!birou->findChild<QPushButton *>(u"cautaCarte"_s)->isEnabled());
        QTRY_VERIFY(!birou->stare().ocupat);
        QVERIFY(apasat->isEnabled());
        const QString mesaj = ultimulMesaj(birou);
        // With no answer there is no fixed wording to compare, so that case asks for some text,
        // without the raw "Exception" prefix and different from both success messages. The refused
        // case also compares the server's exact text.
        QVERIFY(!mesaj.isEmpty() && !mesaj.startsWith(u"Exception"_s));
        if (!cazut)
            QCOMPARE(mesaj, u"Exemplarul nu e la cititor."_s);
        QVERIFY(mesaj != u"Împrumut înregistrat."_s && mesaj != u"Retur înregistrat."_s);
        // The number must survive each failure, so that the person at the desk can correct it or
        // try again without typing it anew.
        QCOMPARE(inventar->text(), u"111"_s);
    }

    // Typing two digits within the delay asks once, for both; a suggestion fills the field.
    void deskSuggestions()
    {
        // One copy on the shelf (in the reading room: the regime leaves it green), one lent.
        m_demo.server.injectFault(u"biblio_exemplar_cauta"_s, fault(200, R"({"success":true,"data":{"exemplare":[
            {"inventar":110,"titlu":"Ion","stare":"disponibil","casat":0,"regim":"sala_lectura"},
            {"inventar":111,"titlu":"Baltagul","stare":"imprumutat","casat":0,"regim":"imprumut"}]}})"));
        BiblioCirculatieScreen ecran;
        ecran.resize(800, 560);
        ecran.show();
        auto *birou = qobject_cast<_TabImprumutRetur *>(ecran.tabCurent());
        auto *inventar = birou->findChild<QLineEdit *>(u"inventar"_s);
        QTest::keyClicks(inventar, u"11"_s);
        QTRY_VERIFY(!birou->stare().sugestii.isEmpty());
        int cereri = 0;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            cereri += r.action == u"biblio_exemplar_cauta" ? 1 : 0;
        // The requests are counted by action, as other actions may be among those recorded. A
        // count of 2 would mean that "1" had been asked for before the second key.
        QCOMPARE(cereri, 1);
        QCOMPARE(m_demo.server.last(u"biblio_exemplar_cauta"_s).query.queryItemValue(u"q"_s), u"11"_s);
        // Each row: the code icon and the line in the text's colour; under it the state at 11 px,
        // grey for a copy shown green and red for any other.
        kit::ListaCarduri *sugestii = lista_fixture::lista(birou, u"sugestii"_s);
        QTRY_VERIFY(sugestii->isVisible());
        QCOMPARE(lista_fixture::titluri(sugestii),
                 (QStringList{u"Inv. 110  ·  Ion"_s, u"Inv. 111  ·  Baltagul"_s}));
        // The reading room regime is written after the state, since it limits the copy's use; the
        // plain lending regime of the second copy adds nothing to its line.
        QCOMPARE(lista_fixture::subtitluri(sugestii), (QStringList{u"disponibil  ·  sală lectură"_s, u"imprumutat"_s}));
        const kit::RandCard &verde = sugestii->model()->rand(0);
        const kit::RandCard &rosu = sugestii->model()->rand(1);
        // The colours are compared as opaque ARGB values: a green icon for the copy on the shelf,
        // a grey one for the lent copy.
        QCOMPARE(verde.culoareIcon.rgb(), 0xFF2E7D32u);
        QCOMPARE(rosu.culoareIcon.rgb(), 0xFF9E9E9Eu);
        // An invalid colour in the row means that none was set, so the title is drawn in the
        // view's ordinary text colour.
        QVERIFY(!verde.culoareTitlu.isValid() && !rosu.culoareTitlu.isValid());
        QCOMPARE(verde.culoareSubtitlu.rgb(), 0xFF757575u);
        QCOMPARE(rosu.culoareSubtitlu.rgb(), 0xFFB71C1Cu);
        QCOMPARE(verde.marimeSubtitlu, 11.0);
        QCOMPARE(rosu.marimeSubtitlu, 11.0);
        saveScreenshot(&ecran, u"biblioteca_sugestii"_s);
        m_demo.server.clearRequests();
        lista_fixture::clic(sugestii, 0);
        QTRY_VERIFY(birou->stare().sugestii.isEmpty());
        QVERIFY(!sugestii->isVisible());
        // Filling the field from a suggestion changes its text just as typing would, yet it must
        // not schedule a new suggestion search, or the list would open again. It is checked once
        // more after the pending events have run.
        QVERIFY(!birou->sugestieProgramata());
        QCOMPARE(inventar->text(), u"110"_s);
        QCoreApplication::processEvents();
        QVERIFY(!birou->sugestieProgramata());
    }

    // A slow "Toate" that lands after "Întârziate" is dropped.
    void staleLoansReplyDropped()
    {
        BiblioCirculatieScreen ecran;
        ecran.show();
        auto *lista = arataTab<_TabImprumuturi>(ecran, 1);
        // The tab loads by itself when shown. That first load must be over, or it could take the
        // delayed reply injected below.
        QTRY_VERIFY(!lista->stare().incarca);
        // The default filter is expressed by leaving "stare" out of the query, not by sending a
        // value for it.
        QVERIFY(!m_demo.server.last(u"biblio_imprumuturi"_s).query.hasQueryItem(u"stare"_s));
        m_demo.server.injectFault(
            u"biblio_imprumuturi"_s,
            fault(200, R"({"success":true,"data":{"imprumuturi":[{"id_imprumut":1},{"id_imprumut":2}]}})", 600));
        lista->findChild<QPushButton *>(u"chip_toate"_s)->click();
        // The slow request must have reached the server before the second chip is pressed.
        // Otherwise the two could arrive in the other order and the delayed reply would go to the
        // wrong one.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        lista->findChild<QPushButton *>(u"chip_intarziat"_s)->click();
        // The late reply has to land before the checks, because the test is about what the tab
        // does with it then.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!lista->stare().incarca);
        QCOMPARE(lista->stare().filtru, u"intarziat"_s);
        // The injected reply holds two loans and the late filter finds none in the store, so even
        // one row here would come from the dropped reply.
        QVERIFY(lista->stare().imprumuturi.isEmpty());
        QCOMPARE(m_demo.server.last(u"biblio_imprumuturi"_s).query.queryItemValue(u"stare"_s), u"intarziat"_s);
    }

    // A set whose titles cannot be read opens no editor, so nothing empty can be saved.
    void unreadableSetOpensNoEditor()
    {
        BiblioCirculatieScreen ecran;
        ecran.show();
        auto *seturi = arataTab<_TabSeturi>(ecran, 2);
        QJsonObject set{{u"id_set"_s, 4242}, {u"nume"_s, u"Manuale"_s}};
        // The failure is injected for the request that reads the set's titles, which the editor
        // needs before it can open.
        m_demo.server.injectFault(u"biblio_set_get"_s, fault(200, R"({"success":false,"message":"Set indisponibil."})"));
        // Run to its end, so that the missing editor below means that none opened and not that one
        // was still on its way.
        awaitVoid(seturi->_editorSet(set));
        QCOMPARE(ultimulMesaj(seturi), u"Set indisponibil."_s);
        QVERIFY(!seturi->findChild<DialogSetBiblio *>());
    }

    // A set made, edited, lent and deleted by hand: titles picked by keys (a second pick of
    // one is ignored), a blank name refused, the name sent trimmed, the cross taking a title
    // out; an edit sends the set's "id_set"; lending is green when every title went out and
    // orange naming those without a free copy; the bin deletes it.
    void setEditor()
    {
        BiblioCirculatieScreen ecran;
        ecran.show();
        auto *seturi = arataTab<_TabSeturi>(ecran, 2);
        QTRY_VERIFY(!seturi->stare().incarca);
        kit::ListaCarduri *lista = lista_fixture::lista(seturi, u"listaSeturi"_s);
        // Earlier tests may have left sets in the store, so the checks below are relative to this
        // number.
        const qsizetype inainte = seturi->stare().seturi.size();
        QTest::mouseClick(seturi->findChild<QPushButton *>(u"setNou"_s), Qt::LeftButton);
        // Freed once it closes.
        QPointer<DialogSetBiblio> editor = test_fixture::dialogDeschis<DialogSetBiblio>(seturi, u"editorSet"_s);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), u"Set nou"_s);
        auto *nume = editor->findChild<QLineEdit *>(u"numeSet"_s);
        // Captures editor by reference: the pointer is set again further down, and the same lambda
        // then adds titles in the second editor.
        const auto adauga = [&](const QString &cauta) {
            QTest::mouseClick(editor->findChild<QPushButton *>(u"adaugaTitlu"_s), Qt::LeftButton);
            alegeLaTaste(editor, cauta);
        };
        adauga(u"manual de matematica"_s);
        adauga(u"manual de matematica"_s);
        adauga(u"moara"_s);
        kit::ListaCarduri *titluriSet = lista_fixture::lista(editor, u"titluriSet"_s);
        QTRY_COMPARE(lista_fixture::titluri(titluriSet),
                     (QStringList{u"Manual de matematică clasa a V-a"_s, u"Moara cu noroc"_s}));
        QTest::keyClicks(nume, u"   "_s);
        // A count taken before the blank name, to show that the refusal happens in the dialog and
        // no save is sent.
        const int salvari = m_demo.server.count(u"biblio_set_save"_s);
        QTest::mouseClick(editor->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimulMesaj(editor), u"Numele setului e obligatoriu."_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(m_demo.server.count(u"biblio_set_save"_s), salvari);
        // Row 1 is the second title, so this takes out "Moara cu noroc" and leaves the manual.
        QVERIFY(lista_fixture::apasaActiune(titluriSet, 1, u"scoateTitlu"_s));
        QCOMPARE(lista_fixture::titluri(titluriSet), QStringList{u"Manual de matematică clasa a V-a"_s});
        nume->clear();
        QTest::keyClicks(nume, u"  Clasa a V-a "_s);
        QTest::mouseClick(editor->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The dialog frees itself after closing, so the QPointer may already be null by the time
        // this looks; either state counts as closed.
        QTRY_VERIFY(!editor || !editor->isVisible());
        QJsonObject trimis = m_demo.server.last(u"biblio_set_save"_s).json.toObject();
        QCOMPARE(trimis.value(u"nume"_s), QJsonValue(u"Clasa a V-a"_s));
        // A new set is recognised by the missing id; the edit further down sends one.
        QVERIFY(!trimis.contains(u"id_set"_s));
        // Titles travel as their ids: the manual is 6, and Moara, added later in the edit, is 3.
        QCOMPARE(trimis.value(u"titluri"_s).toArray(), QJsonArray{6});
        QTRY_VERIFY(!seturi->stare().incarca && seturi->stare().seturi.size() == inainte + 1);
        int rand = lista_fixture::rand(lista, u"Clasa a V-a"_s);
        QVERIFY(rand >= 0);
        // The id given by the server is read from the reloaded row, so the test does not depend on
        // which number comes next in the store.
        const int idSet = lista->model()->rand(rand).id.toInt();
        QVERIFY(idSet > 0);

        // The pencil opens it with its titles; the save names the set.
        QVERIFY(lista_fixture::apasaActiune(lista, rand, u"editeazaSet"_s));
        editor = nullptr;
        // The assignment sits inside the retried condition, so each try looks the editor up again
        // until one is visible; a closed editor that is not freed yet would be found hidden and
        // passed over.
        QTRY_VERIFY((editor = seturi->findChild<DialogSetBiblio *>(u"editorSet"_s)) && editor->isVisible());
        QCOMPARE(editor->windowTitle(), u"Editează set"_s);
        titluriSet = lista_fixture::lista(editor, u"titluriSet"_s);
        QCOMPARE(lista_fixture::titluri(titluriSet), QStringList{u"Manual de matematică clasa a V-a"_s});
        adauga(u"moara"_s);
        QTRY_COMPARE(titluriSet->model()->rowCount(), 2);
        QTest::mouseClick(editor->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!editor || !editor->isVisible());
        trimis = m_demo.server.last(u"biblio_set_save"_s).json.toObject();
        QCOMPARE(trimis.value(u"id_set"_s), QJsonValue(idSet));
        // The ids keep the order of the list on screen: the title the set already had, then the
        // one just added.
        QCOMPARE(trimis.value(u"titluri"_s).toArray(), (QJsonArray{6, 3}));
        // The size is the same as after the creation, so the save changed the set and did not add
        // another.
        QTRY_VERIFY(!seturi->stare().incarca && seturi->stare().seturi.size() == inainte + 1);

        // Lending: green with every title lent, orange naming those without a free copy.
        const struct
        {
            const char *raspuns;
            QString mesaj;
            QRgb culoare;
        } imprumuturi[] = {
            {R"({"success":true,"data":{"imprumutate":2,"lipsa":[]}})",
             u"2 titluri împrumutate către Țurcanu Ștefan."_s, biblioteca::kVerde},
            {R"({"success":true,"data":{"imprumutate":1,"lipsa":["Moara cu noroc"]}})",
             u"1 împrumutate. Fără exemplar liber: Moara cu noroc"_s, biblioteca::kPortocaliu},
        };
        for (const auto &caz : imprumuturi) {
            // The injected reply stands for the loan, so no copy is really lent in the store and
            // both cases can use the same reader and the same set.
            m_demo.server.injectFault(u"biblio_imprumut_set"_s, fault(200, caz.raspuns));
            // The row is looked up again in each turn, as its position need not survive a reload.
            rand = lista_fixture::rand(lista, u"Clasa a V-a"_s);
            QVERIFY(lista_fixture::apasaActiune(lista, rand, u"imprumutaSet"_s));
            // Typed without diacritics, and still it finds "Țurcanu Ștefan", whose id is the 2
            // compared below.
            alegeLaTaste(seturi, u"turcanu"_s);
            QTRY_COMPARE(ultimulMesaj(seturi), caz.mesaj);
            QCOMPARE(m_demo.server.last(u"biblio_imprumut_set"_s).json.toObject(),
                     (QJsonObject{{u"id_set"_s, idSet}, {u"id_client"_s, 2}}));
            const QList<kit::SnackBar *> bare = seturi->findChildren<kit::SnackBar *>();
            // Child widgets are kept in the order they were created, so the last bar is the
            // newest. QColor::name() gives the "#rrggbb" form that is looked for in its style
            // sheet.
            QVERIFY(bare.constLast()->styleSheet().contains(QColor::fromRgba(caz.culoare).name()));
        }

        // The bin deletes it and the list reloads without it.
        QVERIFY(lista_fixture::apasaActiune(lista, lista_fixture::rand(lista, u"Clasa a V-a"_s), u"stergeSet"_s));
        QTRY_COMPARE(m_demo.server.last(u"biblio_set_del"_s).json.toObject().value(u"id_set"_s), QJsonValue(idSet));
        QTRY_VERIFY(!seturi->stare().incarca && seturi->stare().seturi.size() == inainte);
        // The lookup gives -1 when no row has the title.
        QCOMPARE(lista_fixture::rand(lista, u"Clasa a V-a"_s), -1);
    }

    // A list that cannot be read says why; a refused delete says why and keeps the row.
    void setFailures()
    {
        // Injected before the screen exists, because the tab asks for the sets as soon as it is
        // shown.
        m_demo.server.injectFault(u"biblio_seturi"_s, fault(200, R"({"success":false,"message":"Seturile nu se pot citi."})"));
        BiblioCirculatieScreen ecran;
        ecran.show();
        auto *seturi = arataTab<_TabSeturi>(ecran, 2);
        QTRY_COMPARE(ultimulMesaj(seturi), u"Seturile nu se pot citi."_s);
        QTRY_VERIFY(!seturi->stare().incarca);
        QVERIFY(seturi->stare().seturi.isEmpty());

        // Made here so that there is a row to delete.
        QTest::mouseClick(seturi->findChild<QPushButton *>(u"setNou"_s), Qt::LeftButton);
        // Freed once it closes.
        QPointer<DialogSetBiblio> editor = test_fixture::dialogDeschis<DialogSetBiblio>(seturi, u"editorSet"_s);
        QVERIFY(editor);
        QTest::keyClicks(editor->findChild<QLineEdit *>(u"numeSet"_s), u"Set vechi"_s);
        QTest::mouseClick(editor->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        kit::ListaCarduri *lista = lista_fixture::lista(seturi, u"listaSeturi"_s);
        // The injected failure was used up by the first load, so the reload after the save reads
        // the real store and brings the new row.
        QTRY_VERIFY(!seturi->stare().incarca && lista_fixture::rand(lista, u"Set vechi"_s) >= 0);
        const qsizetype randuri = lista->model()->rowCount();
        m_demo.server.injectFault(u"biblio_set_del"_s, fault(200, R"({"success":false,"message":"Setul e folosit."})"));
        QVERIFY(lista_fixture::apasaActiune(lista, lista_fixture::rand(lista, u"Set vechi"_s), u"stergeSet"_s));
        QTRY_COMPARE(ultimulMesaj(seturi), u"Setul e folosit."_s);
        QCOMPARE(lista->model()->rowCount(), randuri);
        // The same press again, now without an injected refusal, deletes the set. This shows that
        // the kept row still works and leaves no "Set vechi" for other tests.
        QVERIFY(lista_fixture::apasaActiune(lista, lista_fixture::rand(lista, u"Set vechi"_s), u"stergeSet"_s));
        QTRY_COMPARE(lista_fixture::rand(lista, u"Set vechi"_s), -1);
    }

    // Reservations: the first load asks the active ones, "Toate" all; honour only with a copy.
    void reservations()
    {
        BiblioCirculatieScreen ecran;
        ecran.show();
        auto *rez = arataTab<_TabRezervari>(ecran, 3);
        QTRY_VERIFY(!rez->stare().incarca);
        // As with the loans, the default choice leaves "stare" out; "Toate" sends the word "toate"
        // instead.
        QVERIFY(!m_demo.server.last(u"biblio_rezervari"_s).query.hasQueryItem(u"stare"_s));
        m_demo.server.injectFault(u"biblio_rezervari"_s,
                                  fault(200, R"({"success":true,"data":{"rezervari":[{"id_rezervare":1,"stare":"activa"},
                                              {"id_rezervare":2,"stare":"disponibila","disp":1,"nume_client":"Ana"}]}})"));
        rez->findChild<QPushButton *>(u"chipToate"_s)->click();
        QTRY_COMPARE(rez->stare().rezervari.size(), 2);
        QCOMPARE(m_demo.server.last(u"biblio_rezervari"_s).query.queryItemValue(u"stare"_s), u"toate"_s);
        kit::ListaCarduri *lista = lista_fixture::lista(rez, u"listaRezervari"_s);
        QCOMPARE(lista->model()->rowCount(), 2);
        // Fields missing from the reply become an empty client and a count of 0, so the line keeps
        // its shape: nothing, then the state, then "0 disp.".
        QCOMPARE(lista->model()->rand(0).subtitlu, u"  ·  activa  ·  0 disp."_s);
        QCOMPARE(lista->model()->rand(0).icon, u"bookmark"_s);
        QCOMPARE(lista->model()->rand(1).icon, u"notifications_active"_s);
        // Without a free copy "Onorează" is only a mark: a click on it sends nothing.
        QVERIFY(lista->model()->rand(0).actiuni.at(0).semn);
        QVERIFY(!lista->model()->rand(1).actiuni.at(0).semn);
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"onoreaza"_s));
        QCoreApplication::processEvents();
        QCOMPARE(m_demo.server.last(u"biblio_rezervare_onoreaza"_s).action, QString());

        // By keys: the menu key on the free one offers "Onorează (împrumută)".
        QVERIFY(lista_fixture::tabPana(rez->findChild<QPushButton *>(u"chipToate"_s), lista->vedere()));
        QVERIFY(lista_fixture::dinMeniu(lista, 1, u"Onorează (împrumută)"_s));
        QTRY_COMPARE(m_demo.server.last(u"biblio_rezervare_onoreaza"_s).json.toObject().value(u"id_rezervare"_s).toInt(), 2);
        // The stand-in knows neither: its refusal shows and the rows stay.
        QTRY_COMPARE(ultimulMesaj(rez), u"Rezervare inexistentă."_s);
        // A refused honouring leaves the list as it was; both reservations exist only in the
        // injected reply.
        QCOMPARE(lista->model()->rowCount(), 2);
        // A click on the first one's bin cancels that one.
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"anuleaza"_s));
        QTRY_COMPARE(m_demo.server.last(u"biblio_rezervare_anuleaza"_s).json.toObject().value(u"id_rezervare"_s).toInt(), 1);
    }

    // A failed load shows its text; cancelling either choice of a new reservation sends
    // nothing; a refused reservation or cancellation shows the server's text and keeps the rows.
    void reservationFailures()
    {
        m_demo.server.injectFault(u"biblio_rezervari"_s, fault(200, R"({"success":false,"message":"Serviciu oprit"})"));
        BiblioCirculatieScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        auto *rez = arataTab<_TabRezervari>(ecran, 3);
        QTRY_COMPARE(ultimulMesaj(rez), u"Serviciu oprit"_s);
        QTRY_VERIFY(!rez->stare().incarca);
        QVERIFY(rez->stare().rezervari.isEmpty());

        auto *nou = rez->findChild<QPushButton *>(u"rezervareNoua"_s);
        // Waits until the sheet is hidden, because the sheets for the reader and for the title
        // share one object name and the next lookup must not find the old one.
        const auto renunta = [rez] {
            auto *foaie = test_fixture::dialogDeschis<biblio_ui::FoaieCautareBiblio>(rez, u"foaieCautare"_s);
            QVERIFY(foaie);
            QTest::keyClick(foaie, Qt::Key_Escape);
            QTRY_VERIFY(!foaie->isVisible());
        };
        QTest::mouseClick(nou, Qt::LeftButton);
        renunta();
        // The first round was cancelled at the reader's choice; this one picks a reader and is
        // cancelled at the title.
        QTest::mouseClick(nou, Qt::LeftButton);
        alegeDinFoaie(rez, u"popa"_s);
        renunta();
        QCoreApplication::processEvents();
        // Counted from zero, as init() emptied the record, so neither cancelled round sent a
        // reservation.
        QCOMPARE(m_demo.server.count(u"biblio_rezervare_nou"_s), 0);

        m_demo.server.injectFault(u"biblio_rezervare_nou"_s,
                                  fault(200, R"({"success":false,"message":"Cititorul are deja o rezervare."})"));
        QTest::mouseClick(nou, Qt::LeftButton);
        alegeDinFoaie(rez, u"popa"_s);
        alegeDinFoaie(rez, u"moara"_s);
        QTRY_COMPARE(ultimulMesaj(rez), u"Cititorul are deja o rezervare."_s);
        QCOMPARE(m_demo.server.count(u"biblio_rezervare_nou"_s), 1);

        m_demo.server.injectFault(u"biblio_rezervari"_s, fault(200, R"({"success":true,"data":{"rezervari":[
            {"id_rezervare":7,"stare":"activa","denumire_titlu":"Ion","nume_client":"Popa Ana","disp":0}]}})"));
        QTest::mouseClick(rez->findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        kit::ListaCarduri *lista = lista_fixture::lista(rez, u"listaRezervari"_s);
        QTRY_COMPARE(lista->model()->rowCount(), 1);
        // An HTTP error whose body is not JSON, unlike the refusals above that come with status
        // 200.
        m_demo.server.injectFault(u"biblio_rezervare_anuleaza"_s, fault(500, "oprit"));
        QVERIFY(lista_fixture::dinMeniu(lista, 0, u"Anulează"_s));
        // A lower bound and not an exact count, since the test sets no rule on how often a failed
        // request is tried.
        QTRY_VERIFY(m_demo.server.count(u"biblio_rezervare_anuleaza"_s) >= 1);
        // The wording for this error is not fixed here, so the check is that a newer message has
        // replaced the previous one.
        QTRY_VERIFY(ultimulMesaj(rez) != u"Cititorul are deja o rezervare."_s);
        QCOMPARE(lista->model()->rowCount(), 1);
        QCOMPARE(rez->stare().rezervari.size(), 1);
    }

    // The loans list: rows by the model, a late loan's line in red, a returned loan without
    // extend and return; the buttons and the menu key act on their loan; a refused extension
    // shows the server's text and keeps the row.
    void loansListWorks()
    {
        // The first loan is "activ" by its stored state and "intarziat" by its effective one, and
        // the row must follow the effective state. The second one is returned and carries a return
        // date.
        m_demo.server.injectFault(
            u"biblio_imprumuturi"_s,
            fault(200, R"({"success":true,"data":{"imprumuturi":[
                {"id_imprumut":31,"denumire_titlu":"Ion","nume_client":"Popa Ana","inventar":100,
                 "data_scadenta":"2026-01-01","stare":"activ","stare_efectiva":"intarziat","zile_diferenta":9},
                {"id_imprumut":32,"denumire_titlu":"Enigma Otiliei","nume_client":"Stan Ilie","inventar":101,
                 "data_scadenta":"2026-01-20","stare":"returnat","data_retur":"2026-01-05"}]}})"));
        BiblioCirculatieScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        auto *tab = arataTab<_TabImprumuturi>(ecran, 1);
        kit::ListaCarduri *lista = lista_fixture::lista(tab, u"listaImprumuturi"_s);
        QTRY_COMPARE(lista->model()->rowCount(), 2);
        QCOMPARE(lista_fixture::titluri(lista), (QStringList{u"Ion"_s, u"Enigma Otiliei"_s}));
        QCOMPARE(lista->model()->rand(0).culoareSubtitlu, QColor::fromRgba(biblioteca::kRosuCirculatie));
        QVERIFY(lista->model()->rand(0).subtitlu.contains(u"întârziat 9 zile"_s));
        // Actions are compared as complete lists, so an extra button on a returned loan would fail
        // the next check as well.
        QCOMPARE(lista_fixture::actiuni(lista, 0), (QStringList{u"prelungeste"_s, u"retur"_s, u"sterge"_s}));
        QCOMPARE(lista_fixture::actiuni(lista, 1), QStringList{u"sterge"_s});
        QCOMPARE(lista->model()->rand(1).icon, u"check_circle"_s);

        m_demo.server.injectFault(u"biblio_prelungire"_s,
                                  fault(200, R"({"success":false,"message":"Limita de prelungiri atinsă."})"));
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"prelungeste"_s));
        QTRY_COMPARE(ultimulMesaj(tab), u"Limita de prelungiri atinsă."_s);
        QCOMPARE(m_demo.server.last(u"biblio_prelungire"_s).json.toObject().value(u"id_imprumut"_s).toInt(), 31);
        QCOMPARE(lista->model()->rowCount(), 2);

        // The menu key on the returned loan: "Șterge…" asks first; "Nu" sends nothing.
        QVERIFY(lista_fixture::dinMeniu(lista, 1, u"Șterge împrumutul (corecție greșeală)"_s));
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaSterge"_s);
        QVERIFY(intrebare);
        // Rejecting the question has the same meaning as "Nu": the deletion must not be sent.
        intrebare->reject();
        QCoreApplication::processEvents();
        QCOMPARE(m_demo.server.last(u"biblio_imprumut_sterge"_s).action, QString());
    }

    // The loans tab by keys and clicks: typing waits 350 ms, clearing drops "q", Enter, the
    // selected chip and refresh load at once; a failed load keeps the rows; a return whose
    // reload fails shows both messages; "Nu" deletes nothing, "Șterge" deletes and reloads.
    void loansSearchAndActions()
    {
        // The second loan has no inventory number and no client, which exercises the dash shown in
        // place of a missing number.
        const QByteArray doua = R"({"success":true,"data":{"imprumuturi":[
            {"id_imprumut":41,"denumire_titlu":"Ion","nume_client":"Popa Ana","inventar":100,"stare":"activ"},
            {"id_imprumut":42,"denumire_titlu":"Baltagul","stare":"activ"}]}})";
        // The "Exception: " prefix is there on purpose; the message shown later must come without
        // it.
        const QByteArray refuz = R"({"success":false,"message":"Exception: Baza de date nu răspunde."})";
        m_demo.server.injectFault(u"biblio_imprumuturi"_s, fault(200, doua));
        BiblioCirculatieScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        auto *tab = arataTab<_TabImprumuturi>(ecran, 1);
        kit::ListaCarduri *lista = lista_fixture::lista(tab, u"listaImprumuturi"_s);
        QTRY_COMPARE(lista->model()->rowCount(), 2);
        QTRY_VERIFY(!tab->stare().incarca);
        QVERIFY(lista->model()->rand(1).subtitlu.startsWith(u"inv. —"_s));
        const QString cheie = u"biblio_imprumuturi"_s;
        // Reads the newest request at each call, so the checks below look at the request just made
        // and not at a stored copy.
        auto cerere = [&] { return m_demo.server.last(cheie).query; };
        auto *cautare = tab->findChild<QLineEdit *>(u"cautareImprumuturi"_s);
        QVERIFY(cautare);

        // Several keys make one request, 350 ms after the last, with the trimmed text.
        int n = m_demo.server.count(cheie);
        m_demo.server.injectFault(cheie, fault(200, doua));
        QTest::mouseClick(cautare, Qt::LeftButton);
        QTest::keyClicks(cautare, u" Popa "_s);
        // No request may leave while the delay is running, so the count is compared right after
        // the keys and only then awaited.
        QCOMPARE(m_demo.server.count(cheie), n);
        QTRY_COMPARE(m_demo.server.count(cheie), n + 1);
        QTRY_VERIFY(!tab->stare().incarca);
        QCOMPARE(cerere().queryItemValue(u"q"_s), u"Popa"_s);
        QVERIFY(!cerere().hasQueryItem(u"stare"_s));

        // Emptying the field reloads later, without "q".
        m_demo.server.injectFault(cheie, fault(200, doua));
        // Select all and delete empty the field by keys. This goes through the same 350 ms delay
        // as typing, whereas Enter, below, skips it.
        QTest::keyClick(cautare, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cautare, Qt::Key_Backspace);
        QCOMPARE(m_demo.server.count(cheie), n + 1);
        QTRY_COMPARE(m_demo.server.count(cheie), n + 2);
        QTRY_VERIFY(!tab->stare().incarca);
        QVERIFY(!cerere().hasQueryItem(u"q"_s));

        // Enter loads at once: one request, the timer stopped.
        m_demo.server.injectFault(cheie, fault(200, doua));
        QTest::keyClicks(cautare, u"Ion"_s);
        QTest::keyClick(cautare, Qt::Key_Return);
        // One more request and not two: had the delayed search stayed scheduled after Enter, the
        // later exact counts would be off by one.
        QTRY_COMPARE(m_demo.server.count(cheie), n + 3);
        QTRY_VERIFY(!tab->stare().incarca);
        QCOMPARE(cerere().queryItemValue(u"q"_s), u"Ion"_s);

        // The chip already chosen reloads too and stays chosen; "Returnate" sends its state.
        m_demo.server.injectFault(cheie, fault(200, doua));
        auto *active = tab->findChild<QPushButton *>(u"chip_active"_s);
        QTest::mouseClick(active, Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(cheie), n + 4);
        QTRY_VERIFY(!tab->stare().incarca);
        QVERIFY(active->isChecked());
        QVERIFY(!cerere().hasQueryItem(u"stare"_s));
        QCOMPARE(m_demo.server.count(cheie), n + 4);
        // A reload shows its bar over the rows it keeps, until the reply.
        m_demo.server.injectFault(cheie, fault(200, doua, 400));
        QTest::mouseClick(active, Qt::LeftButton);
        auto *bara = lista->findChild<QWidget *>(u"progresLista"_s);
        QVERIFY(bara);
        QTRY_VERIFY(tab->stare().incarca && bara->isVisible());
        QCOMPARE(lista->model()->rowCount(), 2);
        QTRY_VERIFY(!tab->stare().incarca);
        QVERIFY(!bara->isVisible());
        // Accounts for the held reload just made, so the next expectation stays n + 5. From a
        // start of 1 the count was 5 after the chip and 6 after the held reload; n is now 2 and
        // "Returnate" makes it 7.
        ++n;
        m_demo.server.injectFault(cheie, fault(200, doua));
        QTest::mouseClick(tab->findChild<QPushButton *>(u"chip_returnat"_s), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(cheie), n + 5);
        QTRY_VERIFY(!tab->stare().incarca);
        QCOMPARE(cerere().queryItemValue(u"stare"_s), u"returnat"_s);
        // The search text stays in force when the chip changes; both conditions go into one query.
        QCOMPARE(cerere().queryItemValue(u"q"_s), u"Ion"_s);
        QVERIFY(!active->isChecked());

        // A failed refresh shows the reason and keeps the two loans.
        m_demo.server.injectFault(cheie, fault(200, refuz));
        QTest::mouseClick(tab->findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimulMesaj(tab), u"Baza de date nu răspunde."_s);
        QTRY_VERIFY(!tab->stare().incarca);
        QCOMPARE(lista->model()->rowCount(), 2);

        // A return sends only the loan's id; its reload fails: the green message, then the red one.
        m_demo.server.injectFault(u"biblio_retur"_s, fault(200, R"({"success":true,"data":{}})"));
        m_demo.server.injectFault(cheie, fault(200, R"({"success":false,"message":"Lista nu se poate citi."})"));
        // Taken just before the press, so that the check below proves exactly one reload after the
        // return.
        const int inainteRetur = m_demo.server.count(cheie);
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"retur"_s));
        QTRY_COMPARE(ultimulMesaj(tab), u"Lista nu se poate citi."_s);
        QCOMPARE(m_demo.server.count(cheie), inainteRetur + 1);
        QStringList mesaje;
        // The bars are gathered because the newest message is the reload's failure; the success of
        // the return has to be looked for among the earlier ones.
        for (const kit::SnackBar *b : tab->findChildren<kit::SnackBar *>())
            mesaje << b->text();
        QVERIFY(mesaje.contains(u"Retur înregistrat."_s));
        // From this list a return names the loan by its id, while the desk names the copy by its
        // inventory number.
        QCOMPARE(m_demo.server.last(u"biblio_retur"_s).json.toObject(), (QJsonObject{{u"id_imprumut"_s, 41}}));
        QTRY_VERIFY(!tab->stare().incarca);
        QCOMPARE(lista->model()->rowCount(), 2);

        // The delete button asks; "Nu" sends nothing, "Șterge" deletes the loan and reloads.
        for (const QString &raspuns : {u"anuleaza"_s, u"confirma"_s}) {
            QVERIFY(lista_fixture::apasaActiune(lista, 1, u"sterge"_s));
            auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaSterge"_s);
            QVERIFY(intrebare);
            QCOMPARE(intrebare->windowTitle(), u"Șterge împrumutul?"_s);
            QVERIFY(intrebare->text().startsWith(u"Ștergi definitiv înregistrarea pentru „Baltagul\" (inv. —)?"_s));
            m_demo.server.injectFault(u"biblio_imprumut_sterge"_s, fault(200, R"({"success":true,"data":{}})"));
            m_demo.server.injectFault(cheie, fault(200, doua));
            const int inainte = m_demo.server.count(cheie);
            QTest::mouseClick(intrebare->findChild<QPushButton *>(raspuns), Qt::LeftButton);
            if (raspuns == u"anuleaza") {
                QTRY_VERIFY(!intrebare->isVisible());
                QCOMPARE(m_demo.server.count(u"biblio_imprumut_sterge"_s), 0);
                // On "Nu" the two injected replies are not consumed; left in place, they would be
                // there beside those of the next turn.
                m_demo.server.clearFaults();
                continue;
            }
            QTRY_COMPARE(m_demo.server.count(cheie), inainte + 1);
            QTRY_VERIFY(!tab->stare().incarca);
            QCOMPARE(m_demo.server.last(u"biblio_imprumut_sterge"_s).json.toObject().value(u"id_imprumut"_s).toInt(),
                     42);
            QTRY_COMPARE(ultimulMesaj(tab), u"Împrumut șters."_s);
        }
    }

    // The roster: an enrolled person is marked and cannot be enrolled again, Enter on another
    // enrols that one, a failed search shows its text in place of the rows.
    void rosterByKeys()
    {
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        // The arguments ask for pupils in school year 5, the same year id that the readers' screen
        // reports from the session. The host is a plain widget, and the enrolment's message is
        // looked for on it.
        auto *roster = new DialogRosterBiblio(ApiService::instance(), u"elev"_s, 5, &gazda);
        roster->open();
        m_demo.server.injectFault(u"biblio_roster_cauta"_s, fault(200, R"({"success":true,"data":{"roster":[
            {"nume_complet":"Vasile Matei","cnp":"5090315047891","clasa":"a V-a A","inrolat":1},
            {"nume_complet":"Ionescu Ana","cnp":"6090315047892","clasa":"a V-a A","inrolat":0}]}})"));
        QTest::keyClick(roster->findChild<QLineEdit *>(u"cautareRoster"_s), Qt::Key_Return);
        kit::ListaCarduri *lista = lista_fixture::lista(roster, u"listaRoster"_s);
        QTRY_COMPARE(lista->model()->rowCount(), 2);
        // The enrolled one: the small grey word at the row's end, a mark and no button.
        QVERIFY(lista->model()->rand(0).dreapta.isEmpty());
        QCOMPARE(lista->model()->rand(0).actiuni.size(), 1);
        const kit::ActiuneRand &marca = lista->model()->rand(0).actiuni.first();
        // An enrolled person has an action that is only a mark, so pressing it and pressing Enter
        // on the row must both stay without a request.
        QVERIFY(marca.semn);
        QCOMPARE(marca.eticheta, u"înrolat"_s);
        QCOMPARE(marca.culoare.rgb(), 0xFF9E9E9Eu);
        QCOMPARE(marca.fond.qt().alpha(), 0);
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"inrolat"_s));
        // The client has to be at rest before the count of 0 means anything; a request still on
        // its way would not be recorded yet.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"biblio_client_inroleaza"_s), 0);
        QCOMPARE(lista_fixture::actiuni(lista, 1), QStringList{u"inroleaza"_s});

        QVERIFY(lista_fixture::tabPana(roster->findChild<QLineEdit *>(u"cautareRoster"_s), lista->vedere()));
        lista->setRandCurent(0);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // Enter on the enrolled person in row 0 does nothing; Down then moves to row 1, whose
        // national number is the one expected in the request.
        QCOMPARE(m_demo.server.last(u"biblio_client_inroleaza"_s).action, QString());
        m_demo.server.injectFault(u"biblio_client_inroleaza"_s, fault(200, R"({"success":false,"message":"Deja cititor."})"));
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_COMPARE(m_demo.server.last(u"biblio_client_inroleaza"_s).json.toObject().value(u"cnp"_s).toString(),
                     u"6090315047892"_s);
        QTRY_COMPARE(ultimulMesaj(&gazda), u"Deja cititor."_s);
        // A refused enrolment leaves the roster open, so another person can be chosen.
        QVERIFY(roster->isVisible());

        m_demo.server.injectFault(u"biblio_roster_cauta"_s, fault(200, R"({"success":false,"message":"An închis."})"));
        QTest::keyClick(roster->findChild<QLineEdit *>(u"cautareRoster"_s), Qt::Key_Return);
        QTRY_VERIFY(roster->findChild<QLabel *>(u"eroareLista"_s)->isVisible());
        // A failed search writes its reason inside the dialog, while the refusal of an enrolment
        // went to the host's message bar.
        QCOMPARE(roster->findChild<QLabel *>(u"eroareLista"_s)->text(), u"An închis."_s);
        roster->inchide();
    }

    // The set editor and the roster's enrolment hold through their write: Esc and the close
    // button wait while the stand-in holds the reply; a success closes them, a refusal or an
    // HTTP error keeps them open (the set's name as typed) with the server's text.
    void setAndRosterWaitForTheirWrite_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        // Two dialogs by three outcomes give six rows. A refusal with status 200 and an HTTP 500
        // are apart because they reach the dialog by different ways.
        for (const QString &d : {u"set"_s, u"roster"_s}) {
            QTest::newRow(qPrintable(d + u" accepted"_s)) << d << 200 << true;
            QTest::newRow(qPrintable(d + u" refused"_s)) << d << 200 << false;
            QTest::newRow(qPrintable(d + u" HTTP 500"_s)) << d << 500 << false;
        }
    }
    void setAndRosterWaitForTheirWrite()
    {
        QFETCH(QString, dialog);
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        const bool set = dialog == u"set"_s;
        const QString actiune = set ? u"biblio_set_save"_s : u"biblio_client_inroleaza"_s;
        const QString refuz = u"Biblioteca e închisă la inventar."_s;
        // A dialog that accepts may free itself, and the QPointer then turns null instead of
        // dangling.
        QPointer<QDialog> d;
        QWidget *camp = nullptr;
        if (set) {
            d = new DialogSetBiblio(ApiService::instance(), std::nullopt, {}, &gazda);
            d->open();
            auto *nume = d->findChild<QLineEdit *>(u"numeSet"_s);
            test_fixture::tasteaza(nume, u"Clasa a VI-a"_s);
            // camp is the widget that had the focus before the save: the name field for the set,
            // the list for the roster. The check made during the write receives it too.
            camp = nume;
        } else {
            auto *roster = new DialogRosterBiblio(ApiService::instance(), u"elev"_s, 5, &gazda);
            d = roster;
            d->open();
            m_demo.server.injectFault(u"biblio_roster_cauta"_s, fault(200, R"({"success":true,"data":{"roster":[
                {"nume_complet":"Ionescu Ana","cnp":"6090315047892","clasa":"a V-a A","inrolat":0}]}})"));
            QTest::keyClick(d->findChild<QLineEdit *>(u"cautareRoster"_s), Qt::Key_Return);
            kit::ListaCarduri *lista = lista_fixture::lista(d, u"listaRoster"_s);
            QTRY_COMPARE(lista->model()->rowCount(), 1);
            lista->vedere()->setFocus();
            lista->setRandCurent(0);
            camp = lista->vedere();
        }
        // Each reply is held for 400 ms, which is the window for trying to close the dialog during
        // its write. The refusal and the HTTP error share one body and differ in status.
        m_demo.server.injectFault(actiune, acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                                    : fault(status, u"{\"success\":false,\"message\":\"%1\"}"_s.arg(refuz).toUtf8(), 400));
        const int inainte = m_demo.server.count(actiune);
        if (set)
            QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        else
            QTest::keyClick(camp, Qt::Key_Return);
        // The attempts to close must begin after the request has arrived; before that the dialog
        // would not yet be in its write.
        QTRY_COMPARE(m_demo.server.count(actiune), inainte + 1);
        test_fixture::verificaTinutInSalvare(d, camp);
        // A failed check inside the helper returns only from the helper, so the test has to ask
        // and stop here by itself.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!d || !d->isVisible());
            return;
        }
        // The set editor shows the message on itself, the roster on its host, so the place to look
        // depends on the dialog.
        QTRY_VERIFY(!ultimulMesaj(set ? static_cast<QWidget *>(d) : &gazda).isEmpty());
        // The exact text is required only for status 200; for the HTTP error it is enough that
        // some message appears.
        if (status == 200)
            QCOMPARE(ultimulMesaj(set ? static_cast<QWidget *>(d) : &gazda), refuz);
        QVERIFY(d->isVisible());
        if (set)
            QCOMPARE(static_cast<QLineEdit *>(camp)->text(), u"Clasa a VI-a"_s);
        d->reject();
    }

    // The reader form stays open with what was typed until the server accepts.
    void readerFormKeepsTypingOnRefusal()
    {
        BiblioClientiScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca && !ecran.stare().clienti.isEmpty());
        QCOMPARE(ecran.stare().idAnScolar, 5);
        // Started in the background and not awaited, because the test itself has to fill in and
        // save the form while _edit is running.
        kit::ruleazaFundal(ecran._edit(std::nullopt, u"extern"_s));
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(&ecran, u"formularClient"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"nume"_s)->setText(u" Stan "_s);
        m_demo.server.injectFault(u"biblio_client_save"_s, fault(200, R"({"success":false,"message":"CNP invalid."})"));
        form->butonSalveaza()->click();
        QTRY_COMPARE(form->eroare(), u"CNP invalid."_s);
        QVERIFY(form->isVisible());
        // The blanks are still in the field: trimming happens in what is sent, " Stan " becoming
        // "Stan", and the person's typing is left alone.
        QCOMPARE(form->findChild<QLineEdit *>(u"nume"_s)->text(), u" Stan "_s);
        QPointer<kit::DialogSalvare> deschis(form);
        // The injected refusal was used up by the first save, so this one is answered by the demo
        // server itself and closes the form.
        form->butonSalveaza()->click();
        QTRY_VERIFY(!deschis || !deschis->isVisible());
        const QJsonObject trimis = m_demo.server.last(u"biblio_client_save"_s).json.toObject();
        QCOMPARE(trimis.value(u"nume"_s).toString(), u"Stan"_s);
        QCOMPARE(trimis.value(u"tip"_s).toString(), u"extern"_s);
        // A new reader goes without an id; its absence is what tells the request apart from an
        // edit.
        QVERIFY(!trimis.contains(u"id_client"_s));
    }

    // Failed loads of the readers and of the years; then a pupil enrolled from the roster,
    // all through the screen's own controls.
    void readersFailuresAndEnrolment()
    {
        m_demo.server.injectFault(u"an_scolar"_s, fault(200, R"({"success":false,"message":"Ani indisponibili"})"));
        m_demo.server.injectFault(u"biblio_clienti"_s, fault(200, R"({"success":false,"message":"Exception: Baza oprită"})"));
        BiblioClientiScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        // Allows 10 seconds instead of the macro's usual 5, and expects the text without its
        // "Exception: " prefix.
        QTRY_COMPARE_WITH_TIMEOUT(ultimulMesaj(&ecran), u"Baza oprită"_s, 10000);
        QTRY_VERIFY(!ecran.stare().incarca);
        QVERIFY(ecran.stare().clienti.isEmpty());
        // The years' failure says nothing: no year row, the session's year stands.
        QVERIFY(!ecran.findChild<QComboBox *>(u"anScolar"_s)->isVisible());
        QCOMPARE(ecran.stare().idAnScolar, 5);

        QTest::mouseClick(ecran.findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        // The single injected failure is spent, so the refresh button reads the real list and the
        // screen recovers without being opened again.
        QTRY_VERIFY(!ecran.stare().incarca && !ecran.stare().clienti.isEmpty());
        const int liste = m_demo.server.count(u"biblio_clienti"_s);

        QTest::mouseClick(ecran.findChild<QPushButton *>(u"adaugaClient"_s), Qt::LeftButton);
        auto *alegere = test_fixture::dialogDeschis(&ecran, u"adaugaCititor"_s);
        QVERIFY(alegere);
        QTest::mouseClick(alegere->findChild<QWidget *>(u"alege_elev"_s), Qt::LeftButton);
        auto *roster = test_fixture::dialogDeschis<DialogRosterBiblio>(&ecran, u"rosterDialog"_s);
        QVERIFY(roster);
        QCOMPARE(roster->windowTitle(), u"Elev din catalog"_s);
        QTest::mouseClick(roster->findChild<QToolButton *>(u"cautaRoster"_s), Qt::LeftButton);
        kit::ListaCarduri *lista = lista_fixture::lista(roster, u"listaRoster"_s);
        // All three are needed: the request was made, it has ended, and it brought rows to choose
        // from.
        QTRY_VERIFY(m_demo.server.count(u"biblio_roster_cauta"_s) == 1 && !roster->ocupat() && lista->model()->rowCount() > 0);
        const QUrlQuery cerere = m_demo.server.last(u"biblio_roster_cauta"_s).query;
        QCOMPARE(cerere.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        // An empty search field sends no "q" at all, and the roster then lists people without a
        // filter.
        QVERIFY(!cerere.hasQueryItem(u"q"_s));
        int liber = -1;
        for (int i = 0; i < lista->model()->rowCount() && liber < 0; ++i)
            if (lista_fixture::actiuni(lista, i) == QStringList{u"inroleaza"_s})
                liber = i;
        QVERIFY(liber >= 0);
        // The name and the number are read before the press, since enrolling changes the row or
        // closes the dialog.
        const QString nume = lista->model()->rand(liber).titlu;
        const QString cnp = lista->model()->rand(liber).id.toString();
        QVERIFY(lista_fixture::apasaActiune(lista, liber, u"inroleaza"_s));
        QTRY_COMPARE(ultimulMesaj(&ecran), u"„"_s + nume + u"\" înrolat în bibliotecă."_s);
        // Exactly one reload of the readers must follow the enrolment, and it has to be finished
        // before the test ends.
        QTRY_VERIFY(m_demo.server.count(u"biblio_clienti"_s) == liste + 1 && !ecran.stare().incarca);
        const QJsonObject inrolare = m_demo.server.last(u"biblio_client_inroleaza"_s).json.toObject();
        QCOMPARE(inrolare.value(u"tip"_s).toString(), u"elev"_s);
        QCOMPARE(inrolare.value(u"cnp"_s).toString(), cnp);
    }

    // The readers by keys: type-ahead without diacritics finds "Țurcanu Ștefan", Enter opens
    // the reader's form; the row's pencil is the same.
    void readersByKeys()
    {
        BiblioClientiScreen ecran;
        ecran.resize(900, 700);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QTRY_VERIFY(!ecran.stare().incarca && !ecran.stare().clienti.isEmpty());
        // The year drop-down and its list of years at 13 px.
        auto *an = ecran.findChild<QComboBox *>(u"anScolar"_s);
        QTRY_VERIFY(an->isVisible() && an->count() > 0);
        // The helper describes the difference in size as text, so an empty string means that the
        // widget is at 13 pixels. The drop-down's list is a separate view and is measured on its
        // own.
        QCOMPARE(test_fixture::diferaDeMarime(an, 13), QString());
        QCOMPARE(QFontInfo(an->view()->font()).pixelSize(), 13);
        kit::ListaCarduri *lista = lista_fixture::lista(&ecran, u"listaClienti"_s);
        QCOMPARE(lista->model()->rowCount(), ecran.stare().clienti.size());
        const int turcanu = lista_fixture::rand(lista, u"Țurcanu Ștefan"_s);
        QVERIFY(turcanu >= 0);
        QCOMPARE(lista->model()->rand(turcanu).icon, u"person"_s);
        lista->vedere()->setFocus();
        // Item views join keys into one search text only when they come within this interval. A
        // minute keeps "turc" whole on a slow machine, where a pause could restart the search in
        // the middle of the word. The setting belongs to the application and stays in force
        // afterwards.
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(lista->vedere(), u"turc"_s);
        // "turc" has no diacritics and still leads to "Țurcanu Ștefan", so the list compares
        // simplified text.
        QCOMPARE(lista->randCurent(), turcanu);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(&ecran, u"formularClient"_s);
        QVERIFY(form);
        QCOMPARE(form->findChild<QLineEdit *>(u"nume"_s)->text(), u"Țurcanu"_s);
        form->reject();
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(lista_fixture::dinMeniu(lista, turcanu, u"Editează"_s));
        QVERIFY(test_fixture::dialogDeschis<kit::DialogSalvare>(&ecran, u"formularClient"_s));
    }

    // A late reader list of an older search is dropped.
    void staleReadersReplyDropped()
    {
        BiblioClientiScreen ecran;
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca && !ecran.stare().clienti.isEmpty());
        m_demo.server.injectFault(u"biblio_clienti"_s,
                                  fault(200, R"({"success":true,"data":{"clienti":[{"id_client":1},{"id_client":2}]}})", 600));
        auto *cautare = ecran.findChild<QLineEdit *>(u"cautareClienti"_s);
        // Not awaited, because the reply is held for 600 ms and the second load has to start
        // before it comes.
        kit::ruleazaFundal(ecran._load());
        // Makes sure that the delayed reply belongs to the first load; the second then gets the
        // server's own answer.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        cautare->setText(u"turcanu"_s);
        kit::ruleazaFundal(ecran._load());
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran.stare().incarca);
        // The real search finds one reader while the held reply carries two, so the size alone
        // shows which one was kept.
        QCOMPARE(ecran.stare().clienti.size(), 1);
        QCOMPARE(ecran.stare().clienti.first().value(u"nume_complet"_s).toString(), u"Țurcanu Ștefan"_s);
    }
};

// Supplies main() with a QApplication, which the widgets need and initTestCase already uses
// through qApp. The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be
// included after it.
QTEST_MAIN(TstBiblioCirculatie)
#include "tst_biblio_circulatie.moc"
