/*
 * Drives the administration screens of a secretary through their real widgets, against the demo
 * server: the school bell, the class catalogue, and the mail and application reports. A walk signs
 * in, acts on a widget, then waits for the screen's state, a notice or the server's store to show
 * the result, because requests are answered later. The steps of a walk lean on the ones before
 * them, such as the pupil counts after one is added and one taken out. What outlives the screens,
 * such as settings, files, the password and the lock, is put back at the end.
 */
#include "demo_walk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>

#include "core/api_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "screens/administrare/administrare_aplicatie_tab.h"
#include "screens/administrare/administrare_catalog_screen.h"
#include "screens/administrare/administrare_mailuri_tab.h"
#include "screens/administrare/administrare_tabs.h"
#include "screens/administrare/clopotel_screen.h"
#include "screens/administrare/parole_acces_screen.h"
#include "screens/administrare/tab_miscari.h"
#include "services/clopotel_service.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"
#include "widgets/snack_bar.h"

using namespace Qt::StringLiterals;

class TstWalkAdministrare : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // The secretary opens the bell from the group menu, refreshes, switches it on, listens,
    // corrects a lesson, plays a track and downloads the stand-in's music.
    void walkClopotel()
    {
        // Set before the screen is opened, so that the music list is read from the demo server
        // from the start.
        platform::appSettings().setValue(ClopotelService::kCheieListaMuzica,
                                         QString(m_app.demo.baseUrl() + u"/muzica/lista.json"_s));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_clopotel"_s);
        auto *ecran = qobject_cast<ClopotelScreen *>(top());
        QVERIFY(ecran);
        ClopotelService &clopotel = ClopotelService::instanta();
        // Both are needed: the update must be over and a programme chosen before the texts below
        // are settled.
        QTRY_VERIFY(!ecran->state().seActualizeaza && clopotel.programAles());
        // The button is looked up again on each try, as the screen may rebuild it; while it is
        // missing the empty text makes the comparison wait instead of reading a null pointer.
        const auto textDescarca = [this] {
            auto *b = top()->findChild<QPushButton *>(u"descarcaMuzica"_s);
            return b ? b->text() : QString();
        };
        QTRY_COMPARE(textDescarca(), u"Descarcă muzică de relaxare (Set sintetic de probă, 81 min, 98 MB)"_s);
        click(u"actualizeaza"_s);
        // An earlier notice may still be in the tree, so the last label is the one read.
        auto snack = [this] {
            const QList<QLabel *> bare = top()->findChildren<QLabel *>(u"snack"_s);
            return bare.isEmpty() ? QString() : bare.last()->text();
        };
        QTRY_COMPARE(snack(), u"Programul și calendarul au fost actualizate."_s);
        QCOMPARE(clopotel.variante().size(), 2);

        click(u"comutatorActiv"_s);
        // Checked without waiting: the switch must change the setting and start the tick within
        // the click itself.
        QVERIFY(clopotel.setari.activ && clopotel.ticPornit());
        for (const QString &tip : {u"ora"_s, u"pauza"_s, u"avertizare"_s})
            click(u"asculta_"_s + tip);

        auto *camp = w<QLineEdit>(u"camp_o1s"_s);
        camp->setFocus();
        // With the old hour selected, the typed keys replace it; otherwise "8:05" would be added
        // to the text already there.
        camp->selectAll();
        QTest::keyClicks(camp, u"8:05"_s);
        // The hour is typed but not confirmed yet, which already counts as an unsaved change.
        QVERIFY(intreabaLaPlecare(ecran, [this] { click(u"appBarInapoi"_s); }));
        camp = w<QLineEdit>(u"camp_o1s"_s);   // the screen may have been drawn again meanwhile
        QTest::keyClick(camp, Qt::Key_Return);
        // Hours are kept as minutes from midnight: 8:05 is 8 * 60 + 5 = 485.
        QTRY_COMPARE(clopotel.ore().first().start, 8 * 60 + 5);

        click(u"descarcaMuzica"_s);
        QTRY_COMPARE(ecran->state().melodii.size(), 3);
        // The notice must own up to a partial download: three melodies are in the state, while two
        // pieces are reported as not fetched.
        QTRY_VERIFY(snack().startsWith(u"2 piese nu au putut fi descărcate."_s));
        click(u"ascultaUrmatoarea"_s);
        saveScreenshot(m_app.face.get(), u"walk_clopotel"_s);
        // Brings the lower part of the page into the second shot; a scroll bar cuts 900 down to
        // its maximum on a shorter page.
        if (auto *derulare = ecran->findChild<QScrollArea *>())
            derulare->verticalScrollBar()->setValue(900);
        saveScreenshot(m_app.face.get(), u"walk_clopotel_muzica"_s);

        click(u"revinoLaProgram"_s);
        click(u"comutatorActiv"_s);
        QVERIFY(!clopotel.ticPornit());
        // The sound is stopped and awaited before its folder is removed, so no track is still
        // playing from a file about to go.
        awaitVoid(clopotel.opresteSunetul());
        QDir(await(clopotel.folderMuzica())).removeRecursively();
        // The stored address belongs to this run's demo server and would mean nothing to a later
        // run.
        platform::appSettings().remove(ClopotelService::kCheieListaMuzica);
    }

    // The catalogue administrator lands on the class list, locks a pupil (the teacher's
    // catalogue has it), adds a pupil, takes one out, deletes the new one, forces and clears a
    // situation, corrects personal data, resets a pupil's password, switches the absence rule
    // and changes the own password.
    void walkAdministrareCatalog()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::catalog)));
        QTRY_COMPARE(top()->objectName(), u"administrareCatalogScreen"_s);
        auto *ecran = qobject_cast<AdministrareCatalogScreen *>(top());
        QTRY_VERIFY(ecran->stare().clase.size() >= 2);   // the demo's two, first, and the volume's after
        auto *clase = w<QComboBox>(u"clase"_s);
        // Setting the index in code does not emit activated(), which a combo box keeps for a
        // choice made by the user, so the walk emits it itself.
        clase->setCurrentIndex(0);
        Q_EMIT clase->activated(0);
        // A pupil's row of the movements tab, and its buttons.
        const auto lista = [this]() -> kit::ListaCarduri * {
            auto *tab = top()->findChild<TabMiscari *>();
            return tab && !tab->stare().loading && tab->lista() ? tab->lista() : nullptr;
        };
        const auto rand = [lista](const QString &nume) {
            return lista() ? lista_fixture::rand(lista(), nume) : -1;
        };
        // The row is found by name at the moment of the press, since adding, removing and
        // reloading move the rows. It does not wait, so the walk first waits for the name to be
        // listed.
        const auto actiune = [lista, rand](const QString &nume, const QString &cheie) {
            return lista_fixture::apasaActiune(lista(), rand(nume), cheie);
        };
        const auto snack = [this] {
            const QList<QLabel *> bare = top()->findChildren<QLabel *>(u"snack"_s);
            return bare.isEmpty() ? QString() : bare.last()->text();
        };
        // Reads the pupil from the server's store, which shows that a change was really sent. An
        // unknown id gives an empty object, whose fields read as 0 or an empty text.
        const auto elevCatalog = [this](int id) {
            for (const QJsonValue &e : m_app.demo.server.store().list(u"cadre_catalog"_s, u"elevi"_s))
                if (e.toObject().value(u"id_elevi_siiir"_s).toInt() == id)
                    return e.toObject();
            return QJsonObject();
        };
        const auto dialog = [this](const QString &nume) { return test_fixture::dialogDeschis(top(), nume); };

        // The lock, by the row's menu.
        TabBlocaj *blocaj = nullptr;
        // The pointer is assigned inside the condition, so each try looks for the tab again; the
        // order of the tests keeps a null tab or list from being used.
        QTRY_VERIFY((blocaj = top()->findChild<TabBlocaj *>()) && !blocaj->stare().loading && blocaj->lista()
                    && lista_fixture::rand(blocaj->lista(), u"VASILE MATEI"_s) >= 0);
        QVERIFY(lista_fixture::dinMeniu(blocaj->lista(), lista_fixture::rand(blocaj->lista(), u"VASILE MATEI"_s),
                                        u"Blochează"_s));
        QTRY_COMPARE(elevCatalog(2).value(u"blocat"_s).toInt(), 1);
        saveScreenshot(m_app.face.get(), u"walk_administrare_blocaj"_s);

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Miscari);
        QTRY_VERIFY(rand(u"POPA IOANA"_s) >= 0);
        click(u"adaugaElev"_s);
        auto *intrare = qobject_cast<DialogIntrare *>(dialog(u"dialogIntrare"_s));
        QVERIFY(intrare);
        intrare->camp(u"cnp"_s)->setText(u"6100228045671"_s);
        intrare->camp(u"nume"_s)->setText(u"RADU"_s);
        intrare->camp(u"prenume1"_s)->setText(u"SOFIA"_s);
        // Filling the fields from code must count as a change too: Esc has to ask before the new
        // pupil is lost.
        QVERIFY(intreabaLaPlecare(intrare, [intrare] { QTest::keyClick(intrare, Qt::Key_Escape); }));
        test_fixture::apasa(intrare, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Elev adăugat în clasă."_s);
        // The class has 5 pupils with the new one; taking another out below brings it to 4. These
        // fixed numbers hold for the demo's first class, chosen at the start.
        QTRY_COMPARE(ecran->stare().clase.first().value(u"nr_elevi"_s).toInt(), 5);
        // The count and the list may arrive separately, so the row is awaited before the next
        // action needs the list.
        QTRY_VERIFY(rand(u"RADU SOFIA"_s) >= 0);

        QVERIFY(actiune(u"POPA IOANA"_s, u"scoate"_s));
        auto *iesire = qobject_cast<DialogIesire *>(dialog(u"dialogIesire"_s));
        QVERIFY(iesire);
        // The same pair as for the class box: index first, then the activated() that a user's
        // choice would emit.
        iesire->motiv()->setCurrentIndex(0);
        Q_EMIT iesire->motiv()->activated(0);
        test_fixture::apasa(iesire, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Elev scos din clasă."_s);
        QTRY_COMPARE(ecran->stare().clase.first().value(u"nr_elevi"_s).toInt(), 4);

        // Taking a pupil out reloads the list, so the next row is awaited again before it is
        // pressed.
        QTRY_VERIFY(rand(u"RADU SOFIA"_s) >= 0);
        QVERIFY(actiune(u"RADU SOFIA"_s, u"stergeElev"_s));
        QDialog *stergere = dialog(u"dialogStergere"_s);
        QVERIFY(stergere);
        stergere->findChild<QCheckBox *>(u"bifaIreversibil"_s)->click();
        test_fixture::apasa(stergere, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Elev șters definitiv."_s);

        QTRY_VERIFY(rand(u"DINU ANDREI"_s) >= 0);
        QVERIFY(actiune(u"DINU ANDREI"_s, u"editeazaMentiuni"_s));
        auto *mentiuni = qobject_cast<DialogMentiuni *>(dialog(u"dialogMentiuni"_s));
        QVERIFY(mentiuni);
        mentiuni->chip(u"AMÂNAT"_s)->click();
        saveScreenshot(mentiuni, u"walk_administrare_mentiuni"_s);
        test_fixture::apasa(mentiuni, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Mișcare salvată."_s);
        // A forced situation is recognised by the " ..." at the end of the stored mentions;
        // clearing it below must remove that ending.
        QVERIFY(elevCatalog(5).value(u"mentiuni"_s).toString().endsWith(u" ..."_s));
        QTRY_VERIFY(rand(u"DINU ANDREI"_s) >= 0);
        QVERIFY(actiune(u"DINU ANDREI"_s, u"editeazaMentiuni"_s));
        // The first dialog was closed by its confirmation, so the pointer is taken again from the
        // newly opened one.
        mentiuni = qobject_cast<DialogMentiuni *>(dialog(u"dialogMentiuni"_s));
        QVERIFY(mentiuni && mentiuni->anuleazaFortarea()->isVisible());
        mentiuni->anuleazaFortarea()->click();
        test_fixture::apasa(mentiuni, u"confirma"_s);
        // The first save's notice may still be showing, so the store tells when the second save
        // has arrived.
        QTRY_VERIFY(!elevCatalog(5).value(u"mentiuni"_s).toString().endsWith(u"."_s));
        QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);
        saveScreenshot(m_app.face.get(), u"walk_administrare_miscari"_s);

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::DatePersonale);
        TabDatePersonale *date = nullptr;
        QTRY_VERIFY((date = top()->findChild<TabDatePersonale *>()) && date->lista()
                    && lista_fixture::rand(date->lista(), u"GEORGESCU ANA"_s) >= 0);
        lista_fixture::clic(date->lista(), lista_fixture::rand(date->lista(), u"GEORGESCU ANA"_s));
        auto *dateDialog = qobject_cast<DialogDatePersonale *>(dialog(u"dialogDatePersonale"_s));
        QVERIFY(dateDialog);
        test_fixture::apasa(dateDialog, u"reseteazaParola"_s);
        // The confirmation opens over the personal data dialog, so it is searched under that
        // dialog and not under the screen. The data dialog stays open for the edit that follows.
        QDialog *reset = test_fixture::dialogDeschis(dateDialog, u"confirmareResetare"_s);
        QVERIFY(reset);
        test_fixture::apasa(reset, u"da"_s);
        QTRY_COMPARE(snack(), u"Parola resetată la „9898\"."_s);
        dateDialog->camp(u"prenume2"_s)->setText(u"MARIA"_s);
        QVERIFY(intreabaLaPlecare(dateDialog, [dateDialog] { QTest::keyClick(dateDialog, Qt::Key_Escape); }));
        test_fixture::apasa(dateDialog, u"salveaza"_s);
        QTRY_COMPARE(snack(), u"Date personale salvate."_s);
        // The second first name joins the name in the list, so the pupil is now found as
        // "GEORGESCU ANA MARIA".
        QTRY_VERIFY(lista_fixture::rand(date->lista(), u"GEORGESCU ANA MARIA"_s) >= 0);

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Restrictii);
        QTRY_VERIFY(top()->findChild<QCheckBox *>(u"comutatorRegula"_s));
        top()->findChild<QCheckBox *>(u"comutatorRegula"_s)->click();
        QTRY_COMPARE(snack(), u"Editare absențe: RESTRICȚIONAT."_s);
        // The restriction is stored as 0 in this field. The second click below takes the rule back
        // to unrestricted, so the walk leaves it as it expected to find it.
        QCOMPARE(m_app.demo.server.store().document(u"cadre_catalog"_s).value(u"intro_absent_oricand"_s).toInt(), 0);
        saveScreenshot(m_app.face.get(), u"walk_administrare_restrictii"_s);
        top()->findChild<QCheckBox *>(u"comutatorRegula"_s)->click();
        QTRY_COMPARE(snack(), u"Editare absențe: NERESTRICȚIONAT."_s);

        click(u"contulMeu"_s);
        QTRY_COMPARE(top()->objectName(), u"paroleAccesScreen"_s);
        auto *cont = qobject_cast<ParoleAccesScreen *>(top());
        QTRY_VERIFY(!cont->stare().loading);
        click(u"schimbaParola"_s);
        auto *parola = qobject_cast<DialogSchimbaParola *>(dialog(u"dialogSchimbaParola"_s));
        QVERIFY(parola);
        parola->actuala()->setText(u"demo1234"_s);
        parola->noua()->setText(u"catalog2026"_s);
        parola->confirmare()->setText(u"catalog2026"_s);
        QVERIFY(intreabaLaPlecare(parola, [parola] { QTest::keyClick(parola, Qt::Key_Escape); }));
        test_fixture::apasa(parola, u"salveaza"_s);
        QTRY_COMPARE(snack(), u"Parola a fost schimbată."_s);
        saveScreenshot(m_app.face.get(), u"walk_parole_acces"_s);
        routerProvider().pop();
        // The same screen object must come back, not a new one built in its place; the cast gives
        // both sides of the comparison one type.
        QTRY_COMPARE(top(), static_cast<QWidget *>(ecran));
        // The demo's own password again, for whoever signs in next.
        awaitVoid(ApiService::instance().parolaSchimba(u"catalog"_s, u"catalog2026"_s, u"demo1234"_s));
        // Lifts the lock put on pupil 2 at the start of the walk.
        await(ApiService::instance().adminBlocatSet(2, false, 5));
    }

    // Goes down and up through the reports: from the unit's pupils to the mails of one and back to
    // all, then from the table of classes to the pupils of one class.
    void walkAdministrareRapoarte()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::catalog)));
        QTRY_COMPARE(top()->objectName(), u"administrareCatalogScreen"_s);
        auto *ecran = qobject_cast<AdministrareCatalogScreen *>(top());
        QTRY_VERIFY(ecran->stare().clase.size() >= 2);   // the demo's two, first, and the volume's after
        auto *clase = w<QComboBox>(u"clase"_s);
        clase->setCurrentIndex(0);
        Q_EMIT clase->activated(0);
        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Mailuri);
        // The cast is checked at once, so changing the index must put the tab in place without
        // delay; its data comes later and is awaited.
        auto *mail = qobject_cast<AdminMailuriTab *>(ecran->tabCurent());
        QVERIFY(mail);
        QTRY_VERIFY(!mail->stare().elevi.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_administrare_mailuri"_s);
        click(u"scopUnitate"_s);
        QTRY_VERIFY(!mail->stare().loading);
        // Calls the table's own clicked() signal with the first row, which saves working out where
        // the cell is on the screen.
        mail->tabel(AdminMailuriTab::PeElevi)->clicked(mail->tabel(AdminMailuriTab::PeElevi)->model()->index(0, 1));
        QTRY_COMPARE(mail->stare().vedere, int(AdminMailuriTab::Emailuri));
        QTRY_VERIFY(!mail->stare().loading);
        saveScreenshot(m_app.face.get(), u"walk_administrare_mailuri_elev"_s);
        click(u"totiElevii"_s);
        QTRY_VERIFY(!mail->stare().loading);
        // With no personal code in the state, the filter on one pupil is gone and the list is
        // again about all.
        QVERIFY(!mail->stare().cnp);

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Aplicatie);
        auto *app = qobject_cast<AdminAplicatieTab *>(ecran->tabCurent());
        QVERIFY(app);
        QTRY_VERIFY(!app->stare().elevi.isEmpty());
        click(u"vedereClase"_s);
        saveScreenshot(m_app.face.get(), u"walk_administrare_aplicatie"_s);
        QTableView *pe = app->tabel(AdminAplicatieTab::PeClase);
        pe->clicked(pe->model()->index(0, 0));
        // The view and its class filter are compared without waiting: both must be set by the
        // click itself, before any data is loaded.
        QCOMPARE(app->stare().vedere, int(AdminAplicatieTab::PeElevi));
        QVERIFY(app->stare().clasa.has_value());
    }
};

QTEST_MAIN(TstWalkAdministrare)
#include "tst_walk_administrare.moc"
