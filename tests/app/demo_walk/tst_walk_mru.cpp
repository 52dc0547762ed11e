/*
 * Drives the /mru pages in the running app the way a user would: sign in, push a route, find
 * widgets by object name, act on them and save a screenshot at each stage. Every slot begins with
 * its own login and then waits with the QTRY macros, which keep the event loop turning while
 * replies arrive. Progress is read from the stare() of the screens and panels, not from fixed
 * delays. The router, the login and the app window are shared by the slots, so a step depends on
 * the page the previous step left in front.
 */
#include "demo_walk.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include "core/api_service.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "screens/elev/elev_ui.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/mru/machete_minister_unitate_screen.h"
#include "screens/mru/mru_blocare_panel.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_incadrari_panel.h"
#include "screens/mru/mru_rapoarte.h"
#include "screens/mru/mru_screen.h"
#include "screens/mru/mru_unitate_cont.h"
#include "screens/mru/mru_unitate_date.h"
#include "screens/mru/mru_unitate_dialog.h"
#include "screens/mru/mru_unitate_structuri.h"
#include "screens/mru/semnatari_card.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_bife.h"

using namespace Qt::StringLiterals;

// Qt Test runs the private slots in the order they are declared. A failed QVERIFY or QCOMPARE
// returns from its slot at once, so the lines after it, including a closing logout, don't run.
class TstWalkMru : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    void walkMru()
    {
        // The school's own check from the ISJ group, then the county's templates at /mru.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // The school year is loaded explicitly and waited for, because the next line checks the
        // selected id once, without retrying.
        awaitVoid(anScolarProvider().load());
        QVERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_incadrare_machete"_s);
        QTRY_COMPARE(top()->objectName(), u"macheteMinisterUnitate"_s);
        auto *unitate = qobject_cast<MacheteMinisterUnitateScreen *>(top());
        // The screenshot needs the loaded page; taken straight after the push it could catch the
        // loading state. The limit is 10 seconds instead of the 5 that QTRY_VERIFY allows by
        // default.
        QTRY_VERIFY_WITH_TIMEOUT(!unitate->incarcare(), 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_unitate"_s);
        // The return to the group menu is confirmed before the logout, so the change of account
        // starts from a known page.
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        awaitVoid(authProvider().logout());
        // The same county and user type as before, but another user and another Veridan3Mod; this
        // is the login the other slots use from the start.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        // rezultate is an optional, and has_value() only tells that it has been filled. It says
        // nothing of how many results it holds.
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        // The tabs are rebuilt from the reply one event-loop pass later.
        QTRY_VERIFY(mru->findChild<QTabWidget *>(u"taburiMachete"_s) != nullptr
                    && mru->findChild<QTabWidget *>(u"taburiMachete"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_mru"_s);
        awaitVoid(authProvider().logout());
    }

    void walkMruUnitati()
    {
        // The HR service finds a unit, reads its allocation, prints it; then locks and signs.
        QStringList deschise;
        // Stands in for the desktop opener: the local path is recorded and true is returned, so no
        // viewer starts during the test. The lambda keeps a reference to deschise, which therefore
        // has to outlive it.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Clears the opener on every way out of the slot, an early return from a failed check
        // included. The guard is declared after deschise, so it runs before that list is destroyed
        // and the opener never refers to a dead object. It needs a name; an unnamed guard would
        // fire on this very line.
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        // The sections are picked by their position in the rail: row 1 brings up
        // MruIncadrariPanel, row 2 MruBlocarePanel and row 3 MruRapoartePanel. Reordering the rail
        // means changing these numbers in every slot.
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(1);
        MruIncadrariPanel *inc = nullptr;
        // The assignment sits inside the condition so that each retry searches again, as the panel
        // may not exist yet. The && keeps stare() from being read while inc is still null.
        QTRY_VERIFY_WITH_TIMEOUT((inc = mru->findChild<MruIncadrariPanel *>()) && !inc->stare().incarcare, 10000);
        QTest::keyClicks(inc->findChild<QLineEdit *>(u"cauta"_s), u"iasi"_s);
        // randCuId() turns an id into a row and is negative while the id is not in the list. The
        // row is asked for again in the click below, so the click uses the position of that
        // moment.
        QTRY_VERIFY(inc->lista()->model()->randCuId(104) >= 0);
        lista_fixture::clic(inc->lista(), inc->lista()->model()->randCuId(104));
        QTRY_VERIFY_WITH_TIMEOUT(inc->ecranIncadrare() && !inc->ecranIncadrare()->stare().incarcare, 10000);
        inc->findChild<QPushButton *>(u"print_incadrare_proiect"_s)->click();
        // Two conditions together: printing has ended and exactly one file reached the opener. The
        // exact 1 would also catch a document opened twice.
        QTRY_VERIFY_WITH_TIMEOUT(!inc->stare().print && deschise.size() == 1, 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_incadrari"_s);
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(2);
        MruBlocarePanel *bl = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bl = mru->findChild<MruBlocarePanel *>()) && !bl->stare().incarcare, 10000);
        // A unit was chosen in the previous section. The walk waits here until ApiService no
        // longer holds a working unit, and only then goes on with the locking section.
        QTRY_VERIFY(!ApiService::instance().idUnitateLucru);
        QTRY_VERIFY_WITH_TIMEOUT(!bl->semnatari()->stare().incarcare, 10000);
        // The click on the header has to unfold the card immediately, since deschis() is checked
        // once on the next line. The sizes further down are polled, because layouts settle in
        // later passes of the event loop.
        QVERIFY(test_fixture::clicAntetCard(bl->semnatari()->card()));
        QVERIFY(bl->semnatari()->card()->deschis());
        QTRY_VERIFY(bl->tabel()->isVisible() && bl->tabel()->modelBife()->randCuId(101) >= 0);
        QTRY_VERIFY(bl->findChild<QWidget *>(u"cutieSemnatari"_s)->height() > 200);
        // The table keeps rows in view beside the unfolded card.
        QTRY_VERIFY(bl->tabel()->viewport()->height() >= bl->tabel()->verticalHeader()->defaultSectionSize());
        saveScreenshot(m_app.face.get(), u"walk_mru_blocare"_s);
        awaitVoid(authProvider().logout());
    }

    // One long story whose steps feed one another. Saving the data tab yields the id that the list
    // is searched for at the end, and the three structures added in the second tab are the 3 in
    // both later messages. The dialog stays open from the creation to the click on "inchide", so d
    // and date are used all the way through.
    void walkMruRegistruUnitati()
    {
        // The inspector creates a unit, gives it structures and its account, then takes it
        // out of use and back; the list then shows it chosen.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(1);
        MruIncadrariPanel *inc = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((inc = mru->findChild<MruIncadrariPanel *>()) && !inc->stare().incarcare, 10000);
        // Picks an entry by the id stored as its data, not by its position. setCurrentIndex() does
        // not emit activated(), which Qt keeps for a choice made by the user, so the signal is
        // emitted by hand. An id that is not in the combo gives -1, which leaves nothing selected.
        const auto alege = [](QWidget *root, const QString &nume, int id) {
            auto *a = root->findChild<mru_formular::Alegere *>(nume);
            const int i = a->combo()->findData(id);
            a->combo()->setCurrentIndex(i);
            Q_EMIT a->combo()->activated(i);
        };
        // The message on screen: a newer one hides the older, which may stay a while hidden
        // (the account's stands on the dialog, the data tab's inside it).
        const auto snack = [this]() -> QString {
            // With several messages visible the last of the list is taken. With none the result is
            // an empty string, which equals no expected text, so a waiting comparison simply tries
            // again.
            const QStringList vizibile = test_fixture::snackuri(m_app.face->window(), test_fixture::Snackuri::Vizibile);
            return vizibile.isEmpty() ? QString() : vizibile.constLast();
        };
        test_fixture::apasa(inc, u"mru_unitate_noua"_s);
        MruUnitateDialog *d = nullptr;
        // The dialog is looked for under the window, not under the panel that opened it. The
        // fields are filled only after its data tab has stopped loading.
        QTRY_VERIFY_WITH_TIMEOUT((d = m_app.face->window()->findChild<MruUnitateDialog *>()) != nullptr
                                     && !d->tabDate()->stare().incarcare,
                                 10000);
        TabDateUnitate *date = d->tabDate();
        date->camp(u"UNITATEA_PJ"_s)->setText(u"Școala Gimnazială Nr. 20 Demo"_s);
        date->camp(u"siiir"_s)->setText(u"1261100120"_s);
        date->camp(u"email"_s)->setText(u"scoala20@demo.ro"_s);
        alege(date, u"alegere_mediul"_s, 1);
        alege(date, u"alegere_finantare"_s, 1);
        // Typed and not saved: Esc on the dialog and leaving the page both ask first.
        QVERIFY(intreabaLaPlecare(d, [&] { QTest::keyClick(date->camp(u"siiir"_s)->linie(), Qt::Key_Escape); }));
        // Both attempts to leave must end with the dialog still open and its text intact, because
        // the save that follows works on the same fields.
        QVERIFY(intreabaLaPlecare(d, [] { routerProvider().pop(); }));
        test_fixture::apasa(date, u"salveaza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(d->findChild<QWidget *>(u"mru_unitate_creata"_s) && !date->stare().ocupat, 10000);
        // value_or(0) makes a missing id fail the check for a positive one, so the later steps can
        // use a plain int.
        const int id = d->id().value_or(0);
        QVERIFY(id > 0);
        // The notice has to show the county code followed by the id: id 57 would be looked for as
        // "dd57".
        QVERIFY(d->findChild<QWidget *>(u"mru_unitate_creata"_s)->findChild<QLabel *>()->text().contains(
            u"dd"_s + QString::number(id)));
        QTRY_VERIFY_WITH_TIMEOUT(d->findChild<QWidget *>(u"panouStare"_s), 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_unitate_noua"_s);

        // Three structures, one made invalid and valid again.
        d->taburi()->setCurrentIndex(1);
        TabStructuri *st = nullptr;
        // qobject_cast gives null for a missing page as well as for one of another type, so both
        // cases are retried until the right tab is there and loaded.
        QTRY_VERIFY_WITH_TIMEOUT((st = qobject_cast<TabStructuri *>(d->pagina(1))) && !st->stare().incarcare, 10000);
        for (const QString &nume : {u"Școala Gimnazială Nr. 20 Demo"_s, u"Grădinița Nr. 20 Demo"_s,
                                    u"Școala Primară Nr. 20 Valea"_s}) {
            // The count before the addition serves three purposes: it marks the first round, it
            // numbers the code and it gives the size to wait for.
            const qsizetype inainte = st->stare().structuri.size();
            test_fixture::apasa(st, u"adaugaStructura"_s);
            auto *f = test_fixture::dialogDeschis<StructuraDialog>(st, u"structuraDialog"_s);
            QVERIFY(f);
            f->camp(u"Denumire"_s)->setText(nume);
            // Only the first round tries Esc on an unsaved name. The form must survive it, since
            // the same f is filled in further and saved.
            if (inainte == 0)
                QVERIFY(intreabaLaPlecare(f, [f] { QTest::keyClick(f, Qt::Key_Escape); }));
            // With 0, 1 and 2 structures already present the codes end in 20, 21 and 22, so the
            // first is 1261100120, the same code that was typed for the unit itself.
            f->camp(u"Cod_siiir"_s)->setText(u"12611001"_s + QString::number(20 + inainte));
            for (const QString &k : {u"Statut"_s, u"Mod_functionare"_s, u"Forma_de_finantare"_s,
                                     u"Forma_de_proprietate"_s})
                alege(f, u"alegere_"_s + k, 1);
            test_fixture::apasa(f, u"salveaza"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!st->stare().incarcare && st->stare().structuri.size() == inainte + 1, 10000);
        }
        QCOMPARE(st->findChild<QLabel *>(u"totalStructuri"_s)->text(), u"3 structuri"_s);
        // The second structure out of use and back, by its row's links.
        const int prima = st->stare().structuri.at(1).value(u"is_structuri"_s).toInt();
        // Column 5 shows the action on offer, not the present state: "Invalidează" stands on a
        // valid structure and "Reactivează" on one out of use. A missing row gives an empty
        // string, so a wait for either word goes on.
        const auto stareStructura = [st, prima] {
            const int r = st->tabel()->modelBife()->randCuId(prima);
            return r < 0 ? QString() : st->tabel()->modelBife()->rand(r).celule.at(5).text;
        };
        const auto clicStare = [st, prima] {
            kit::TabelBife *t = st->tabel();
            // Item views take mouse events on their viewport, so the click is sent there, to the
            // middle of the cell.
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->zonaCelula(t->modelBife()->randCuId(prima), 5).center());
        };
        QCOMPARE(stareStructura(), u"Invalidează"_s);
        clicStare();
        test_fixture::apasa(test_fixture::dialogDeschis(st, u"confirmaActiune"_s), u"confirma"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!st->stare().incarcare && stareStructura() == u"Reactivează", 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_structuri"_s);
        // Only taking a structure out of use goes through a confirmation here. Bringing it back
        // needs just the click.
        clicStare();
        QTRY_VERIFY_WITH_TIMEOUT(!st->stare().incarcare && stareStructura() == u"Invalidează", 10000);

        // The account: an empty password keeps it, three letters are refused.
        d->taburi()->setCurrentIndex(2);
        TabContUnitate *cont = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cont = qobject_cast<TabContUnitate *>(d->pagina(2))) && !cont->stare().incarcare,
                                 10000);
        QVERIFY(cont->stare().exista);
        cont->camp(u"numele"_s)->setText(u"Popescu"_s);
        // The changed name is what makes the close button ask. The dialog has to stay open for the
        // password steps.
        QVERIFY(intreabaLaPlecare(d, [&] { d->findChild<QToolButton *>(u"inchide"_s)->click(); }));
        cont->camp(u"parola_noua"_s)->setText(u"abc"_s);
        test_fixture::apasa(cont, u"salveaza"_s);
        // Compared without waiting, because the refusal must appear within the click on save
        // itself.
        QCOMPARE(cont->camp(u"parola_noua"_s)->eroare(), u"Minimum 4 caractere"_s);
        cont->camp(u"parola_noua"_s)->setText(QString());
        test_fixture::apasa(cont, u"salveaza"_s);
        QTRY_COMPARE_WITH_TIMEOUT(snack(), u"Contul unității a fost salvat."_s, 10000);
        // The message alone is not the end of the save; the tab must be idle and no request may be
        // in flight before the walk moves to another tab.
        QTRY_VERIFY_WITH_TIMEOUT(!cont->stare().ocupat && net::HttpClient::requestsInFlight() == 0, 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_cont"_s);

        // Out of use with its structures, then back with them.
        d->taburi()->setCurrentIndex(0);
        test_fixture::apasa(date, u"mru_invalideaza_unitatea"_s);
        test_fixture::apasa(test_fixture::dialogDeschis(date, u"intrebareUnitate"_s), u"confirma"_s);
        // The 3 counts the structures added above; the second of them was made valid again before
        // this point.
        QTRY_COMPARE_WITH_TIMEOUT(snack(), u"Unitatea a fost trecută ca invalidă, împreună cu 3 structuri."_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(date->findChild<QPushButton *>(u"mru_reactiveaza_unitatea"_s) && !date->stare().ocupat,
                                 10000);
        test_fixture::apasa(date, u"mru_reactiveaza_unitatea"_s);
        QDialog *q = test_fixture::dialogDeschis(date, u"intrebareUnitate"_s);
        // The box must come ticked without any click, so confirming brings the structures back
        // along with the unit.
        QVERIFY(q && q->findChild<QCheckBox *>(u"cuStructuri"_s)->isChecked());
        saveScreenshot(q, u"walk_mru_reactivare"_s);
        test_fixture::apasa(q, u"confirma"_s);
        QTRY_COMPARE_WITH_TIMEOUT(snack(), u"Unitatea a fost reactivată (și 3 structuri)."_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!date->stare().ocupat && net::HttpClient::requestsInFlight() == 0, 10000);

        d->findChild<QToolButton *>(u"inchide"_s)->click();
        // The expected value is wrapped in std::optional<int> so that both sides of the comparison
        // have the same type.
        QTRY_COMPARE_WITH_TIMEOUT(inc->stare().ales, std::optional<int>(id), 10000);
        QTRY_VERIFY(inc->lista()->model()->randCuId(id) >= 0);
        // The wait above makes sure the row exists. Without it, a missing id and an empty
        // selection could both be negative and pass as equal.
        QCOMPARE(inc->lista()->randCurent(), inc->lista()->model()->randCuId(id));
        QTRY_VERIFY_WITH_TIMEOUT(inc->ecranIncadrare() && !inc->ecranIncadrare()->stare().incarcare, 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_unitate_aleasa"_s);
        awaitVoid(authProvider().logout());
    }

    void walkMruRapoarte()
    {
        // The HR service's reports section: the catalogue, then one report read.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(3);
        MruRapoartePanel *panou = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panou = mru->findChild<MruRapoartePanel *>()) && !panou->stare().catalog.isEmpty(),
                                 10000);
        // The catalogue being filled does not mean that its cards are already built, so the card
        // gets a wait of its own.
        QTRY_VERIFY(panou->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s));
        QTest::mouseClick(panou->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(panou->vizualizare() && !panou->vizualizare()->stare().incarca, 10000);
        // Loading can also end in failure, so the error is checked apart from the end of loading.
        QVERIFY(!panou->vizualizare()->stare().eroare);
        saveScreenshot(m_app.face.get(), u"walk_mru_rapoarte"_s);
    }
};

// Generates main() for this class. The .moc include after it is needed because a Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TstWalkMru)
#include "tst_walk_mru.moc"
