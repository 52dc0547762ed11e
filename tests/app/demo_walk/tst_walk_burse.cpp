/*
 * Drives the scholarship and allowance screens as a logged-in secretary against the demo server,
 * checking both the state of each screen and what reached the server or the printer. Each slot
 * logs in, pushes a menu route, clicks a tile and works on the widget that top() then returns.
 * Answers arrive through the event loop, so most steps wait on a busy flag before the next one
 * starts. The print dialog and the URL opener are replaced through global setters, and the slot
 * that replaces one also puts it back.
 */
#include "demo_walk.h"

#include <algorithm>

#include <QComboBox>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QUrl>

#include "core/burse/burse_intro_model.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/print_dialog.h"
#include "screens/ajpis/ajpis_screen.h"
#include "screens/burse/burse_screen.h"
#include "support/ajpis_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

using namespace Qt::StringLiterals;

// Qt Test runs the slots in the order they are declared. They reach the demo server's store
// through m_app, so a slot that depends on a document resets or restores it itself.
class TstWalkBurse : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // Scholarships: from the administration group, a month opened and a ticked row's days set.
    void walkBurse()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_burse"_s);
        QCOMPARE(routerProvider().location(), u"/burse"_s);
        auto *burse = qobject_cast<BurseScreen *>(top());
        QVERIFY(burse);
        QTRY_VERIFY(!burse->stare().incarca && !burse->stare().facilitati.isEmpty());
        QCOMPARE(burse->stare().anSelectat, std::optional<int>(2025));
        burse->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabIntro);
        // Months count from 1 and combo rows from 0, so month 3 picks row 2. The wait at the end
        // keeps later checks from reading the state of the month shown before.
        const auto alegeLunaBurse = [burse](int luna) {
            QComboBox *combo = test_fixture::listaAratata(burse, u"burseLunaIntro"_s, luna - 1);
            QVERIFY(combo);
            QVERIFY(test_fixture::alegeInLista(combo, combo->itemText(luna - 1)));
            QTRY_VERIFY(!burse->stare().incarcaIntro);
        };
        alegeLunaBurse(3);
        // The day count is still empty here, which proves that the 21 seen below comes from
        // opening the month.
        QVERIFY(!burse->stare().zileLuna);
        burse->findChild<QLineEdit *>(u"burseZile"_s)->setText(u"21"_s);
        burse->findChild<QPushButton *>(u"deschideLuna"_s)->click();
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(burse, u"burseConfirm"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(burse->stare().zileLuna, std::optional<int>(21));
        // The day count alone is not enough: the rows must be in the model before one of them can
        // be clicked.
        QTRY_VERIFY(!burse->stare().ocupat && burse->modelIntro().randuri().size() == 4);

        auto *tabel = burse->findChild<QTableView *>(u"tabelIntro"_s);
        QVERIFY(tabel);
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table. A click on the name cell is enough to tick the row.
        QTest::mouseClick(tabel->viewport(), Qt::LeftButton, {},
                          tabel->visualRect(tabel->model()->index(0, BurseIntroModel::Nume)).center());
        QCOMPARE(burse->modelIntro().bifate().size(), 1);
        QPushButton *zile = nullptr;
        // The lookup is repeated at every try, because the bulk button may be missing or hidden
        // until the tick has been taken in.
        QTRY_VERIFY((zile = burse->findChild<QPushButton *>(u"bulkZile"_s)) && zile->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_burse_introducere"_s);
        zile->click();
        auto *dialog = test_fixture::dialogDeschis(burse, u"dialogZile"_s);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(u"camp"_s)->setText(u"15"_s);
        dialog->findChild<QPushButton *>(u"aplica"_s)->click();
        QTRY_VERIFY(!burse->stare().ocupat && !burse->stare().incarcaIntro);
        // Any row may hold the new value, so the check does not rely on the order after the
        // reload. textForm compares the day count as text.
        QTRY_VERIFY(std::any_of(burse->modelIntro().randuri().cbegin(), burse->modelIntro().randuri().cend(),
                                [](const QJsonObject &r) { return json::textForm(r.value(u"numar_zile"_s)) == u"15"; }));
        // A grant begun and left with Esc: the dialog asks before dropping the CNP typed.
        burse->findChild<QPushButton *>(u"adaugaBursier"_s)->click();
        auto *acorda = test_fixture::dialogDeschis(burse, u"dialogAcordaBursa"_s);
        QVERIFY(acorda);
        QTest::keyClicks(acorda->findChild<QLineEdit *>(u"cnp"_s), u"5100315041234"_s);
        // The dialog has to survive the question, since the next step presses its own close
        // button.
        QVERIFY(intreabaLaPlecare(acorda, [&] { QTest::keyClick(acorda->findChild<QLineEdit *>(u"cnp"_s), Qt::Key_Escape); }));
        acorda->findChild<QPushButton *>(u"inchide"_s)->click();
        QTRY_VERIFY(!acorda->isVisible());
        burse->findChild<QPushButton *>(u"burseIesire"_s)->click();
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // The support-allowance lists: the tile, a count typed, the catalogue fill, a save with a
    // row locked meanwhile, the printout through the fake dialog, and back to the group menu.
    void walkAjpis()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // Taken before anything is changed, so that the guard below can put the same document
        // back.
        const QJsonObject docAjpis = m_app.demo.server.store().document(u"ajpis"_s);
        platform::FakePrintDialog tipar;
        platform::setPrintDialogForTests(&tipar);
        // Runs on an early return from a failed check too. It is declared after the fake dialog
        // and so is destroyed first, which clears the global pointer while the fake still exists.
        const auto restaurare = qScopeGuard([&] {
            platform::setPrintDialogForTests(nullptr);
            m_app.demo.server.store().setDocument(u"ajpis"_s, docAjpis);
        });
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_ajpis"_s);
        QTRY_COMPARE(top()->objectName(), u"ajpisScreen"_s);
        auto *ajpis = qobject_cast<AjpisScreen *>(top());
        QTRY_VERIFY(!ajpis->stare().loading && !ajpis->stare().ocupat);
        QCOMPARE(ajpis->model().lista().randuri().size(), 7);
        click(u"preiaCatalog"_s);
        QTRY_VERIFY(!ajpis->stare().ocupat && ajpis->stare().mesaj.startsWith(u"Am completat"_s));
        saveScreenshot(m_app.face.get(), u"walk_ajpis"_s);
        // The row is locked on the server after the screen has loaded. The save therefore meets
        // the lock only in the answer: 4 rows saved and 1 reported apart.
        ajpis_test::blocheaza(m_app.demo.server, {9002});
        click(u"salveaza"_s);
        QTRY_VERIFY(!ajpis->stare().ocupat && ajpis->stare().mesaj.startsWith(u"Am salvat 4 rânduri. 1 rând"_s));
        click(u"tiparire"_s);
        // There is no waiting here: the print job must be recorded by the time the click returns.
        QCOMPARE(tipar.jobs.size(), 1);
        QCOMPARE(tipar.jobs.first().name, u"AJPIS_noiembrie_5"_s);
        click(u"appBarInapoi"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
    }

    void walkBurseRapoarte()
    {
        // Replaced before the login and the first load, so whatever was stored under this key
        // earlier does not reach the counts checked below.
        m_app.demo.server.store().setDocument(u"burse_u101"_s, {});
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // Reports success without launching anything, so the export can run to its end.
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_burse"_s);
        auto *burse = qobject_cast<BurseScreen *>(top());
        QVERIFY(burse);
        QTRY_VERIFY(!burse->stare().incarca && !burse->stare().incarcaAcordate && burse->stare().burseAcordate.size() == 8);
        // A rebuilt tab shows one pass after it is laid in.
        QTRY_VERIFY(burse->findChild<QTableView *>(u"tabelBurse"_s)
                    && burse->findChild<QTableView *>(u"tabelBurse"_s)->isVisible());
        auto *taburi = burse->findChild<QTabBar *>(u"burseTaburi"_s);
        saveScreenshot(m_app.face.get(), u"walk_burse_acordate"_s);

        taburi->setCurrentIndex(BurseScreen::TabStat);
        // Both halves are needed: before the load starts, the busy flag alone would already look
        // finished.
        QTRY_VERIFY(burse->stare().incarcate.stat && !burse->stare().incarcaStat);
        QComboBox *luna = nullptr;
        QTRY_VERIFY((luna = burse->findChildren<QComboBox *>(u"lunaStat"_s).value(0)) && luna->isVisible());
        // Several combos can carry this name, so the visible one is taken; with more than one
        // visible, the last wins.
        for (QComboBox *c : burse->findChildren<QComboBox *>(u"lunaStat"_s))
            if (c->isVisible())
                luna = c;
        QVERIFY(test_fixture::alegeInLista(luna, luna->itemText(0)));
        QTRY_VERIFY(!burse->stare().incarcaStat && burse->stare().stat.size() == 4);
        QPushButton *pdf = nullptr;
        // The lambda is called anew at each try and searches again, until an export button is both
        // visible and enabled.
        QTRY_VERIFY([&] {
            for (QPushButton *b : burse->findChildren<QPushButton *>(u"exportStat_pdf"_s))
                if (b->isVisible() && b->isEnabled())
                    pdf = b;
            return pdf != nullptr;
        }());
        saveScreenshot(m_app.face.get(), u"walk_burse_stat"_s);
        // Counted before the click, so that growth proves a request was sent. An idle flag alone
        // would also hold before the export began. The last request is then read to see which
        // report was asked for.
        const int inainte = m_app.demo.server.requests().size();
        pdf->click();
        QTRY_VERIFY(!burse->stare().ocupat && m_app.demo.server.requests().size() > inainte);
        QCOMPARE(m_app.demo.server.requests().constLast().json.toObject().value(u"raport"_s).toString(), u"stat_plata"_s);

        taburi->setCurrentIndex(BurseScreen::TabXml);
        QTRY_VERIFY(burse->stare().incarcate.xml && !burse->stare().incarcaXml);
        taburi->setCurrentIndex(BurseScreen::TabVerif);
        QTRY_VERIFY(burse->stare().incarcate.verif && burse->stare().verificare.size() == 1);
        saveScreenshot(m_app.face.get(), u"walk_burse_verificare"_s);
        burse->findChild<QPushButton *>(u"burseIesire"_s)->click();
        // An empty function takes the replacement opener away again.
        platform::setUrlOpenerForTests({});
    }
};

QTEST_MAIN(TstWalkBurse)
#include "tst_walk_burse.moc"
