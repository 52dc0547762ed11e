/*
 * Drives the contracts part of the application through its real screens against the demo server
 * and checks what a user would see and what the server received. Each slot logs in with a demo
 * account, reaches the contracts dashboard, works through a chain of screens and dialogs, saves
 * screenshots and logs out at the end. Most steps start an action, poll until the screen or the
 * list has settled, then compare list sizes or the last request sent. Steps within a slot build on
 * earlier ones, since added, edited and deleted records change the counts checked later. Tasks
 * that open a dialog are started in the background, so the test itself can answer the dialog.
 */
#include "demo_walk.h"

#include <QAbstractAnimation>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonObject>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/contracte/contract_pdf.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/print_dialog.h"
#include "screens/cadre/statistici_clasa_screen.h"
#include "screens/contracte/categorii_screen.h"
#include "screens/contracte/client_form_dialog.h"
#include "screens/contracte/clienti_screen.h"
#include "screens/contracte/contract_detail_screen.h"
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/contract_preview_screen.h"
#include "screens/contracte/contracte_help_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte_modul/contracte_module_entry.h"
#include "screens/contracte_modul/dashboard_screen.h"
#include "screens/contracte/date_unitate_screen.h"
#include "screens/contracte/module_screen.h"
#include "screens/contracte/semnatura_stampila_dialog.h"
#include "screens/contracte/servicii_screen.h"
#include "screens/documente_word/biblioteca_mea_screen.h"
#include "screens/documente_word/documente_mele_screen.h"
#include "screens/documente_word/file_picker_helper.h"
#include "screens/contracte/genereaza_document_screen.h"
#include "screens/meniu/menu_btn.h"
#include "support/card_document_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/camp_cautare.h"
#include "widgets/dialog_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/lista_carduri.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/selector_data.h"
#include "widgets/text_crescator.h"

using namespace Qt::StringLiterals;

// The application under test, the current top page and the leave-question helper come from
// DemoWalk. The slots are private because Qt Test runs private slots as test functions, in the
// order they are declared. A failed check leaves its slot at once, so anything that must be undone
// regardless sits in a scope guard, not at the end of the slot.
class TstWalkContracte : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // Enters the module from the menu button as a school and then as a firm, and checks that the
    // two accounts land on different sections. It also checks that the firm's login to the
    // contracts server is made again when the module is entered a second time.
    void walkContracte()
    {
        // Used for both accounts and for the second entry, so it starts by waiting for the menu.
        // Two waits are needed after the click: the entry page comes to the top first, and its
        // dashboard exists only some time later.
        const auto deschideContracte = [this] {
            QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
            MenuBtn *buton = nullptr;
            // The button is found by its menu key, not by its text or place, so a change of label
            // or order in the menu does not break the walk. The pointer stays null when no button
            // has the key, and the check after the loop reports that.
            for (MenuBtn *b : top()->findChildren<MenuBtn *>())
                if (b->cheieMeniu() == u"contracte")
                    buton = b;
            QVERIFY(buton);
            buton->click();
            QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
            QTRY_VERIFY(qobject_cast<ContracteModuleEntry *>(top())->dashboard());
        };
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        deschideContracte();
        DashboardScreen *scoala = qobject_cast<ContracteModuleEntry *>(top())->dashboard();
        // A school starts on section 3, while the firm further down starts on section 0. Both are
        // checked before anything is selected, so they are the dashboard's own choice.
        QCOMPARE(scoala->selectata(), 3);
        // The wait may take up to 20 seconds, longer than the default of the other waits here.
        QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);   // the shot shows the loaded counts
        saveScreenshot(m_app.face.get(), u"walk_contracte_scoala"_s);
        test_fixture::apasa(scoala, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        // Logging out ends the school's session before the firm logs in within the same running
        // application.
        awaitVoid(authProvider().logout());

        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        deschideContracte();
        DashboardScreen *firma = qobject_cast<ContracteModuleEntry *>(top())->dashboard();
        QCOMPARE(firma->selectata(), 0);
        QVERIFY(!firma->_eScoala());
        // The dialog opens before its images are there, hence the wait on loading() before the
        // signature is read. A missing signature fails the slot here, ahead of the screenshot.
        firma->_arataSemnaturaStampila();
        auto *dialog = test_fixture::dialogDeschis<SemnaturaStampilaDialog>(firma, u"dialogSemnaturaStampila"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(!dialog->loading());
        QVERIFY(dialog->imagine(SemnaturaStampilaDialog::Imagine::semnatura).has_value());
        saveScreenshot(dialog, u"walk_contracte_semnatura"_s);
        dialog->reject();
        // The count is taken while the firm is already inside, so its first login is part of it.
        // Leaving and entering once more must add exactly one: with a count of 1 here, 2 is
        // expected below. No new request would mean that the old session was reused, and two would
        // mean that it was asked for twice.
        const int bridges = m_app.demo.server.count(u"login_from_veridan3"_s);
        test_fixture::apasa(firma, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        deschideContracte();
        QCOMPARE(m_app.demo.server.count(u"login_from_veridan3"_s), bridges + 1);
        test_fixture::apasa(qobject_cast<ContracteModuleEntry *>(top())->dashboard(), u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    // Edits the firm's own data, its clients and its categories and reads the guide, then logs in
    // as the school and refreshes its staff list.
    void walkContracteSectiuni()
    {
        // Returns the dashboard, or null when the login fails or a wait runs out after 10 seconds.
        // The checking macros expand to a plain return, which a lambda with a result cannot use,
        // so the caller checks the pointer instead. The route is pushed directly, since the menu
        // button is covered by walkContracte().
        const auto intraContracte = [this](const QString &utilizator) -> DashboardScreen * {
            if (!await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                  Veridan3Mod::secretar)))
                return nullptr;
            if (!QTest::qWaitFor([this] { return top()->objectName() == u"meniuScreen"; }, 10000))
                return nullptr;
            routerProvider().push(u"/contracte"_s);
            auto *entry = qobject_cast<ContracteModuleEntry *>(top());
            if (!entry || !QTest::qWaitFor([entry] { return entry->dashboard() != nullptr; }, 10000))
                return nullptr;
            return entry->dashboard();
        };
        DashboardScreen *firma = intraContracte(u"firma"_s);
        QVERIFY(firma);

        // The page fills its fields once its data has been read, so the phone is typed only after
        // loading has ended. Typing earlier could be overwritten by the values that arrive.
        test_fixture::apasa(firma, u"dateUnitateDash"_s);
        QTRY_COMPARE(top()->objectName(), u"dateUnitateScreen"_s);
        auto *unitate = qobject_cast<DateUnitateScreen *>(top());
        QTRY_VERIFY(!unitate->stare().loading);
        auto *telefon = unitate->findChild<QLineEdit *>(u"camp_telefon"_s);
        QTest::mouseClick(telefon, Qt::LeftButton);
        // Selecting the old text first makes the typed number replace it instead of being added to
        // it. The spaces around the number are deliberate: the request checked below must carry
        // "0722111222" without them.
        telefon->selectAll();
        QTest::keyClicks(telefon, u" 0722111222 "_s);
        // With an unsaved change, going back must ask first. The walk then goes on with the same
        // page, so the question has to end with the user staying on it.
        QVERIFY(intreabaLaPlecare(unitate, [&] { click(u"inapoi"_s); }));
        saveScreenshot(m_app.face.get(), u"walk_contracte_date_unitate"_s);
        test_fixture::apasa(unitate, u"salveazaUnitate"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        // The message stays on the dashboard the page closed back to.
        QTRY_VERIFY(test_fixture::snackuri(m_app.face.get()).contains(u"✓ Datele unității au fost actualizate"_s));
        QCOMPARE(m_app.demo.server.last(u"date_unitate_update"_s).json.toObject().value(u"telefon"_s).toString(),
                 u"0722111222"_s);
        // Its page result: true after a save, false for "Anulează", which sends nothing.
        std::optional<PageResult> rezultatUnitate;
        // Opens the page by hand to get at its result, which the dashboard's own button would keep
        // to itself. The stored result is emptied first, so the wait for has_value() cannot be
        // satisfied by the previous opening. The key from pushPage() ties the callback to this one
        // page.
        const auto deschideUnitate = [&] {
            rezultatUnitate.reset();
            const quint64 cheie = routerProvider().pushPage([](QWidget *parent) { return new DateUnitateScreen(parent); });
            routerProvider().whenClosed(cheie, firma, [&](PageResult r) { rezultatUnitate = r; });
        };
        deschideUnitate();
        QTRY_VERIFY(qobject_cast<DateUnitateScreen *>(top()) && !qobject_cast<DateUnitateScreen *>(top())->stare().loading);
        // Nothing was changed this time, yet saving still has to close the page with true.
        test_fixture::apasa(top(), u"salveazaUnitate"_s);
        QTRY_VERIFY(rezultatUnitate.has_value());
        QCOMPARE(*rezultatUnitate, PageResult(QVariant(true)));
        // Taken after both saves. The cancelled page must leave it as it is, which proves that the
        // false result was not preceded by a request.
        const int salvari = m_app.demo.server.count(u"date_unitate_update"_s);
        deschideUnitate();
        QTRY_VERIFY(qobject_cast<DateUnitateScreen *>(top()) && !qobject_cast<DateUnitateScreen *>(top())->stare().loading);
        test_fixture::apasa(top(), u"anuleazaUnitate"_s);
        QTRY_VERIFY(rezultatUnitate.has_value());
        QCOMPARE(*rezultatUnitate, PageResult(QVariant(false)));
        QCOMPARE(m_app.demo.server.count(u"date_unitate_update"_s), salvari);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);

        // The firm starts on section 0, so the client list has to be selected before it is used.
        firma->selecteaza(3);
        ClientiScreen *clienti = firma->findChild<ClientiScreen *>();
        QVERIFY(clienti);
        QTRY_VERIFY(!clienti->stare().loading);
        // Clients are counted relative to this number, so the walk does not depend on how many the
        // demo holds: the person makes it one more, the company two more.
        const qsizetype inainte = clienti->stare().toti.size();
        ClientFormDialog *pf = clienti->_deschideFormular(std::nullopt);
        // The person segment must be chosen by hand. The second form below fills in its tax code
        // without touching a segment, so a new form opens for a company.
        pf->findChild<QPushButton *>(u"segmentPf"_s)->click();
        QTest::keyClicks(pf->linie(u"denumire"_s), u"Avram Irina"_s);
        // The birth date and the county are worked out from the personal number as it is typed. In
        // 2850315041234 the leading 2 stands for a woman born in the 1900s, 850315 gives
        // 1985-03-15, and the next two digits, 04, are the code of Bacău.
        QTest::keyClicks(pf->linie(u"cnp"_s), u"2850315041234"_s);
        QCOMPARE(pf->dataNastere(), std::optional<QString>(u"1985-03-15"_s));
        QCOMPARE(pf->linie(u"judet"_s)->text(), u"Bacău"_s);
        QTRY_VERIFY(pf->linie(u"cnp"_s)->height() >= pf->linie(u"cnp"_s)->sizeHint().height());   // laid out again
        // Escape must ask as well once something has been typed, and the dialog must survive the
        // question, because it is saved just after.
        QVERIFY(intreabaLaPlecare(pf, [&] { QTest::keyClick(pf->linie(u"denumire"_s), Qt::Key_Escape); }));
        saveScreenshot(pf, u"walk_contracte_client_pf"_s);
        test_fixture::apasa(pf, u"salveazaClient"_s);
        QTRY_COMPARE(clienti->stare().toti.size(), inainte + 1);
        ClientFormDialog *pj = clienti->_deschideFormular(std::nullopt);
        QTest::keyClicks(pj->linie(u"denumire"_s), u"Tipografia Demo SRL"_s);
        QTest::keyClicks(pj->linie(u"cif"_s), u"RO777"_s);
        test_fixture::apasa(pj, u"salveazaClient"_s);
        QTRY_COMPARE(clienti->stare().toti.size(), inainte + 2);
        saveScreenshot(m_app.face.get(), u"walk_contracte_clienti"_s);

        firma->selecteaza(4);
        CategoriiScreen *categorii = firma->findChild<CategoriiScreen *>();
        QVERIFY(categorii);
        QTRY_VERIFY(!categorii->stare().loading);
        // This is a copy taken before the edit, and the check below makes sure that it is a
        // category already shared with schools. Without that, the test of keeping the flag would
        // prove nothing.
        const CategorieContract partajata = categorii->stare().toate.at(1);
        QVERIFY(partajata.partajatUnitatiScolare);
        const int actualizari = m_app.demo.server.count(u"update"_s);
        // The form is saved with nothing changed. The request must still carry the sharing flag as
        // true, because an update that dropped it would stop the sharing without the user having
        // asked for it.
        kit::DialogSalvare *formCat = categorii->_formular(partajata);
        test_fixture::apasa(formCat, u"salveaza"_s);
        QTRY_COMPARE(m_app.demo.server.count(u"update"_s), actualizari + 1);
        QCOMPARE(m_app.demo.server.last(u"update"_s).json.toObject().value(u"partajat_unitati_scolare"_s), QJsonValue(true));
        // Loading and flag are tested together, so the wait ends on the list read back after the
        // save and not on the one shown before it.
        QTRY_VERIFY(!categorii->stare().loading && categorii->stare().toate.at(1).partajatUnitatiScolare);

        // The guarded pointer turns null when the guide is destroyed. That is what the wait after
        // "amInteles" relies on; a plain pointer would be left dangling.
        QPointer<ContracteHelpScreen> ghid = firma->_showHelp();
        QTRY_VERIFY(ghid->isVisible());
        // The tenth line of the contents lies far enough down that the guide has to scroll to it.
        // The scroll position is read only once the animation has stopped, since during the move
        // it could still be 0.
        QTest::mouseClick(ghid->findChildren<QWidget *>(u"linieCuprins"_s).at(9), Qt::LeftButton, {}, QPoint(20, 5));
        QTRY_COMPARE(ghid->animatie()->state(), QAbstractAnimation::Stopped);
        QVERIFY(ghid->derulare()->verticalScrollBar()->value() > 0);
        saveScreenshot(m_app.face.get(), u"walk_contracte_ghid"_s);
        // The link in the chapter starts another animated scroll. It too must come to rest before
        // the closing button is pressed.
        test_fixture::apasa(ghid->card(u"intrebari"_s), u"cuprinsCapitol"_s);
        QTRY_COMPARE(ghid->animatie()->state(), QAbstractAnimation::Stopped);
        test_fixture::apasa(ghid.data(), u"amInteles"_s);
        QTRY_VERIFY(!ghid);
        test_fixture::apasa(firma, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());

        DashboardScreen *scoala = intraContracte(u"secretar"_s);
        QVERIFY(scoala);
        // No section is selected here: the school's dashboard already opens on section 3, the one
        // the firm had to choose by number.
        ClientiScreen *cadre = scoala->findChild<ClientiScreen *>();
        QVERIFY(cadre);
        QTRY_VERIFY(!cadre->stare().loading);
        test_fixture::apasa(cadre, u"refreshCadre"_s);
        // The result dialog appears after the refresh has run, so its title shows how the refresh
        // ended. The list loads again once the dialog is accepted, and the walk waits for that
        // before it leaves the dashboard.
        QDialog *rezultat = test_fixture::dialogDeschis(cadre, u"rezultatSync"_s);
        QVERIFY(rezultat);
        QCOMPARE(test_fixture::texte(rezultat, u"titluRezultat"_s), QStringList{u"Sincronizare completă"_s});
        saveScreenshot(rezultat, u"walk_contracte_refresh_cadre"_s);
        test_fixture::apasa(rezultat, u"okRezultat"_s);
        QTRY_VERIFY(!cadre->stare().loading);
        test_fixture::apasa(scoala, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    // Contracte → "Biblioteca mea" and "Documentele mele" as the demo secretary.
    void walkContracteDocumente()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();
        // Stands in for the system's file dialogs, which a test could not operate. Answers are put
        // into it just before the action that will ask for them.
        platform::FakeFileDialogs dialoguri;
        contracte::FilePickerHelper::setDialogsForTests(&dialoguri);
        QStringList deschise;
        // Files that would be handed to the desktop are only noted down here, so no outside
        // program starts. Returning true tells the caller that the opening worked.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url.toLocalFile();
            return true;
        });
        // Both hooks refer to local variables of this slot, so they must be taken down before
        // those go out of scope. The guard is declared after them and is therefore destroyed
        // first, also when a failed check leaves the slot early.
        const auto curata = qScopeGuard([] {
            contracte::FilePickerHelper::setDialogsForTests(nullptr);
            platform::setUrlOpenerForTests({});
        });
        QTemporaryDir dir;

        dash->selecteaza(10);
        auto *bib = dash->findChild<BibliotecaMeaScreen *>();
        QVERIFY(bib);
        QTRY_VERIFY(!bib->loading());
        QCOMPARE(bib->taburi()->count(), 2);
        QTRY_VERIFY(lista_fixture::lista(bib, u"listaBiblioteca"_s)->isVisible()
                    && lista_fixture::lista(bib, u"listaBiblioteca"_s)->model()->rowCount() > 0);
        saveScreenshot(m_app.face.get(), u"walk_contracte_biblioteca_mea"_s);
        bib->taburi()->setCurrentIndex(1);
        kit::ListaCarduri *scoli = lista_fixture::lista(bib, u"listaBibliotecaScoli"_s);
        // The first row is the sharing school's heading, the second its first template.
        QTRY_VERIFY(scoli->isVisible() && scoli->model()->rowCount() > 1);
        // Row 1 is used because row 0 is a heading and has no template to clone.
        QVERIFY(lista_fixture::apasaActiune(scoli, 1, u"cloneaza"_s));
        auto *clonare = test_fixture::dialogDeschis<QMessageBox>(bib, u"confirmaClonare"_s);
        QVERIFY(clonare);
        test_fixture::apasa(clonare, u"confirma"_s);
        // A confirmed clone brings the screen back to the first tab, where the copy belongs.
        QTRY_COMPARE(bib->taburi()->currentIndex(), 0);
        QTRY_VERIFY(!bib->loading());
        // Counted after the clone has been loaded, so the copy is included. The deletion further
        // down is measured against this number.
        const int inainte = bib->templateuri().size();
        // Looks the template up afresh at each call, because the list is read again after changes
        // and an older copy would miss them. An unknown id gives an empty template, so a wait on
        // one of its flags simply goes on until it times out.
        const auto dupaId = [bib](qint64 id) {
            for (const contracte::TemplatePersonal &t : bib->templateuri())
                if (t.id == id)
                    return t;
            return contracte::TemplatePersonal{};
        };
        // The task is started without being waited for: it stays open until its dialog is
        // answered, and that happens in the lines that follow. Waiting for it here would block the
        // walk.
        kit::ruleazaFundal(bib->_editeazaMeta(dupaId(3)));
        QDialog *meta = test_fixture::dialogDeschis(bib, u"proprietatiDialog"_s);
        QVERIFY(meta);
        meta->findChild<QCheckBox *>(u"partajatTemplate"_s)->setChecked(true);
        test_fixture::apasa(meta, u"salveaza"_s);
        QTRY_VERIFY(dupaId(3).partajatUnitatiScolare);
        // The destination has to be queued before the download starts, since the download asks for
        // it. The file in the temporary folder is the proof that the answer was used.
        dialoguri.pathAnswers = {dir.filePath(u"contract.docx"_s)};
        kit::ruleazaFundal(bib->_descarca(dupaId(1)));
        QTRY_VERIFY(QFile::exists(dir.filePath(u"contract.docx"_s)));
        kit::ruleazaFundal(bib->_sterge(dupaId(4)));
        auto *stergere = test_fixture::dialogDeschis<QMessageBox>(bib, u"confirmaStergereTemplate"_s);
        QVERIFY(stergere);
        test_fixture::apasa(stergere, u"confirma"_s);
        QTRY_COMPARE(bib->templateuri().size(), inainte - 1);
        kit::ruleazaFundal(bib->_editeaza(dupaId(2)));
        QDialog *lipsa = test_fixture::dialogDeschis(bib, u"dialogWordLipsa"_s);
        QVERIFY(lipsa);
        // With the word processor reported as missing, the user can still choose the system's
        // default program. That choice leads to the editing dialog and passes the local copy to
        // the opener set above.
        test_fixture::apasa(lipsa, u"wordLipsa_default"_s);
        QDialog *editare = test_fixture::dialogDeschis(bib, u"dialogEditareWord"_s);
        QVERIFY(editare);
        // One file in all by this point, which also shows that the download above was not opened.
        QCOMPARE(deschise.size(), 1);
        {
            // Plays the part of the outside editor by rewriting the opened copy. The old
            // modification time is read first, because opening for writing empties the file and
            // changes it. The new time is set 3 seconds later than the old one, so the change
            // shows even where file times are coarse. The braces close the file before the dialog
            // reads it.
            QFile f(deschise.first());
            const QDateTime t = QFileInfo(f).lastModified();
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK editat in demo");
            QVERIFY(f.setFileTime(t.addSecs(3), QFileDevice::FileModificationTime));
        }
        saveScreenshot(editare, u"walk_contracte_editare_word"_s);
        test_fixture::apasa(editare, u"salveazaInAplicatie"_s);
        QTRY_COMPARE(m_app.demo.server.count(u"upload_blob"_s), 1);
        // The stand-in's receipt is not yet the client's: closing before the reply asks about the copy.
        QTRY_VERIFY(editare->findChild<QWidget *>(u"notaSalvatWord"_s)->isVisible());
        // Closing the editor must also remove the local copy, and the next check waits for the
        // file to disappear.
        test_fixture::apasa(editare, u"inchideEditare"_s);
        QTRY_VERIFY(!QFile::exists(deschise.first()));

        dash->selecteaza(11);
        // The same dashboard serves the second half of the walk. The fake dialogs and the opener
        // stay in place, and deschise keeps the earlier entry.
        auto *docs = dash->findChild<DocumenteMeleScreen *>();
        QVERIFY(docs);
        QTRY_VERIFY(!docs->loading());
        QTRY_VERIFY(docs->findChild<kit::ListaCarduri *>(u"listaDocumente"_s)->isVisible()
                    && docs->findChild<kit::ListaCarduri *>(u"listaDocumente"_s)->model()->rowCount() > 0);
        saveScreenshot(m_app.face.get(), u"walk_contracte_documente_mele"_s);
        // The demo's four documents; the volume's own besides them, as first read.
        const qsizetype toateDocumentele =
            qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM") ? docs->documente().size() : 4;
        auto *cautare = docs->findChild<QLineEdit *>(u"cautareDocumente"_s);
        QTest::keyClicks(cautare, u"adeverin"_s);
        // Return starts the search at once. The text is part of a word, so the match has to work
        // on fragments of the title.
        QTest::keyClick(cautare, Qt::Key_Return);
        QTRY_COMPARE(docs->documente().size(), 1);
        cautare->clear();
        // Clearing the field from code is followed by an explicit reload, after which the full
        // number of documents must be back.
        docs->findChild<QToolButton *>(u"reincarcaDocumente"_s)->click();
        QTRY_COMPARE(docs->documente().size(), toateDocumentele);
        docs->findChild<QToolButton *>(u"chipTip_cerere"_s)->click();
        QTRY_COMPARE(docs->filtre().tip, std::optional<QString>(u"cerere"_s));
        QTRY_VERIFY(!docs->loading());
        // The type filter is taken off before the interval is set. Left on, it would narrow the
        // two results expected for March.
        docs->findChild<QToolButton *>(u"chipToate"_s)->click();
        QTRY_VERIFY(!docs->loading());
        kit::ruleazaFundal(docs->_selecteazaInterval());
        auto *interval = test_fixture::dialogDeschis<kit::DialogInterval>(docs, u"dialogIntervalDocumente"_s);
        QVERIFY(interval);
        // The dates are typed as day, month, year, and the interval covers the whole of March
        // 2026. Two documents of the demo fall within it.
        interval->interval()->de()->camp()->setText(u"01.03.2026"_s);
        interval->interval()->pana()->camp()->setText(u"31.03.2026"_s);
        saveScreenshot(interval, u"walk_contracte_documente_interval"_s);
        test_fixture::apasa(interval, u"ok"_s);
        QTRY_VERIFY(docs->filtre().interval.has_value());
        QTRY_VERIFY(!docs->loading());
        QCOMPARE(docs->documente().size(), 2);
        // Without this the new document would be counted against a filtered list, and the total
        // expected below would not be reached.
        docs->findChild<QToolButton *>(u"stergeInterval"_s)->click();
        QTRY_VERIFY(!docs->loading());

        kit::ruleazaFundal(docs->_formular(std::nullopt));
        QDialog *form = test_fixture::dialogDeschis(docs, u"formularDocument"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"titluDocumentForm"_s)->setText(u"Cerere transfer elev"_s);
        // One answer holding one file. The path is left empty and the content is given directly,
        // so the form has to work from the name and the bytes.
        dialoguri.openAnswers = {{platform::PickedFile{QString(), u"transfer.docx"_s, "PK transfer"}}};
        test_fixture::apasa(form, u"alegeFisierDocument"_s);
        saveScreenshot(form, u"walk_contracte_document_nou"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        QTRY_COMPARE(docs->documente().size(), toateDocumentele + 1);
        // The id is given when the document is saved, so the new record is found again by its
        // title. This is a copy: later reloads of the list do not change it.
        contracte::DocumentMeu nou;
        for (const contracte::DocumentMeu &d : docs->documente())
            if (d.titlu == u"Cerere transfer elev")
                nou = d;
        kit::ruleazaFundal(docs->_editeazaInWord(nou));
        lipsa = test_fixture::dialogDeschis(docs, u"dialogWordLipsa"_s);
        QVERIFY(lipsa);
        test_fixture::apasa(lipsa, u"wordLipsa_default"_s);
        editare = test_fixture::dialogDeschis(docs, u"dialogEditareWord"_s);
        QVERIFY(editare);
        // The editor is closed without a change this time, so only the way in and out is covered
        // for documents.
        test_fixture::apasa(editare, u"inchideEditare"_s);
        kit::ruleazaFundal(docs->_toggleStatus(nou));
        QTRY_COMPARE(m_app.demo.server.last(u"update"_s).json.toObject().value(u"status"_s).toString(), u"finalizat"_s);
        QTRY_VERIFY(!docs->loading());
        // The local copy still holds the status from before the first toggle. It is set by hand to
        // what the server now has, because the toggle works from the record it is given:
        // "finalizat" must lead back to "draft".
        nou.status = u"finalizat"_s;
        kit::ruleazaFundal(docs->_toggleStatus(nou));
        QTRY_COMPARE(m_app.demo.server.last(u"update"_s).json.toObject().value(u"status"_s).toString(), u"draft"_s);
        QTRY_VERIFY(!docs->loading());
        kit::ruleazaFundal(docs->_sterge(nou));
        auto *sterge = test_fixture::dialogDeschis<QMessageBox>(docs, u"confirmaStergereDocument"_s);
        QVERIFY(sterge);
        test_fixture::apasa(sterge, u"confirma"_s);
        // Back to the number from before the new document, so the deletion took exactly one away.
        QTRY_COMPARE(docs->documente().size(), toateDocumentele);
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    // Works on the firm's contract list: filtering, copying, deleting, creating two kinds of
    // contract and opening one. It then edits modules and a service. The total taken at the start
    // is the base for the counts that follow.
    void walkContracteLista()
    {
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();
        auto *lista = dash->findChild<ContracteListScreen *>();
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().loading);
        const qsizetype toate = lista->stare().toate.size();
        // The chip filters what is shown by afisate(), while stare().toate keeps the whole list.
        // That is why the totals below are compared with toate.
        test_fixture::apasa(lista, u"chip_lunare"_s);
        for (const Contract &c : lista->afisate())
            QCOMPARE(c.tipPeriodicitate, u"lunar"_s);
        saveScreenshot(m_app.face.get(), u"walk_contracte_lunare"_s);
        // Gives the position among the contracts now shown, which is the row the card helper
        // needs. It depends on the active chip and on the last load, so it is asked for again
        // before each click and never kept. A contract that is not shown gives -1.
        const auto randDupaNumar = [lista](const QString &numar) {
            const QList<Contract> afisate = lista->afisate();
            for (int i = 0; i < afisate.size(); ++i)
                if (afisate.at(i).numarContract == numar)
                    return i;
            return -1;
        };

        // The 31 January contract carried into March from its card's copy icon, its modules with it.
        QVERIFY(card_document_fixture::apasa(lista->lista(), randDupaNumar(u"CTR-15"_s), card_document_fixture::Icon::duplica));
        auto *dup = test_fixture::dialogDeschis<DialogDuplicare>(lista, u"dialogDuplicare"_s);
        QVERIFY(dup);
        QCOMPARE(dup->windowTitle(), u"Duplică contract pe Martie 2026"_s);
        test_fixture::apasa(dup, u"confirmaDuplicare"_s);
        // The copy raises the total by one, and the request for its modules must list two of them.
        // A copy that lost its modules would pass the first check but not the second.
        QTRY_COMPARE(lista->stare().toate.size(), toate + 1);
        QCOMPARE(m_app.demo.server.last(u"set_module"_s).json.toObject().value(u"module"_s).toArray().size(), 2);

        // A draft deleted.
        test_fixture::apasa(lista, u"chip_toate"_s);
        // The chip is switched back to all contracts first, and the wait makes sure that the draft
        // has a row before its icon is pressed. A row of -1 has no card to click.
        QTRY_VERIFY(randDupaNumar(u"007"_s) >= 0);
        QVERIFY(card_document_fixture::apasa(lista->lista(), randDupaNumar(u"007"_s), card_document_fixture::Icon::sterge));
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergeContract"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        // The copy added one and this takes one away, so the total is back at its starting value.
        QTRY_COMPARE(lista->stare().toate.size(), toate);

        // An employment contract, then an inspection one, each from "+".
        const auto contractNou = [&](const QString &categorie, const QString &client,
                                     const QString &numar) -> ContractFormScreen * {
            lista->findChild<QToolButton *>(u"plusContract"_s)->click();
            ContractFormScreen *form = nullptr;
            // The form is looked up again at each poll, because the page comes to the top first
            // and finishes loading later. The pointer is set inside the condition, and null goes
            // back to the caller when 10 seconds pass.
            if (!QTest::qWaitFor([&] { return (form = qobject_cast<ContractFormScreen *>(top())) && !form->loading(); }, 10000))
                return nullptr;
            // Both fields are filled by searching: part of the name is typed and the first match
            // is taken. The category goes first; the two sections checked below, for employment
            // and for inspection, depend on which one was picked.
            for (const auto &[camp, text] : {std::pair(u"categorieContract"_s, categorie), std::pair(u"clientContract"_s, client)}) {
                auto *c = form->findChild<kit::CampCautare *>(camp);
                QTest::keyClicks(c, text);
                c->alege(0);
            }
            form->findChild<QLineEdit *>(u"numar_contract"_s)->setText(numar);
            return form;
        };
        ContractFormScreen *cim = contractNou(u"individual"_s, u"Stoica"_s, u"CIM-7"_s);
        QVERIFY(cim);
        QVERIFY(cim->findChild<QWidget *>(u"sectiuneCim"_s)->isVisible());
        // The filled form asks before it is left and must still be open afterwards, because it is
        // saved two steps later.
        QVERIFY(intreabaLaPlecare(cim, [&] { click(u"inapoi"_s); }));
        saveScreenshot(m_app.face.get(), u"walk_contracte_formular_cim"_s);
        test_fixture::apasa(cim, u"salveazaContract"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_COMPARE(lista->stare().toate.size(), toate + 1);
        ContractFormScreen *inspectie = contractNou(u"civil"_s, u"Demo Consult"_s, u"INS-7"_s);
        QVERIFY(inspectie);
        QVERIFY(inspectie->findChild<QWidget *>(u"sectiuneInspectie"_s)->isVisible());
        auto *cadru = inspectie->findChild<kit::CampCautare *>(u"cadruContract"_s);
        // The inspected staff member is picked from the matches for "Ene". The request checked
        // below must carry that person's id, 5, and not only the name that was typed.
        QTest::keyClicks(cadru, u"Ene"_s);
        cadru->alege(0);
        inspectie->findChild<kit::TextCrescator *>(u"titlu"_s)->setText(u"Inspecție curentă — Ene Cristina"_s);
        test_fixture::apasa(inspectie, u"salveazaContract"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        // The second new contract on top of the first: the starting total plus two.
        QTRY_COMPARE(lista->stare().toate.size(), toate + 2);
        QCOMPARE(m_app.demo.server.last(u"add"_s).json.toObject().value(u"cadru_inspectat_id"_s).toInt(), 5);

        // A row opens the contract's page; the list reloads when it closes.
        QTRY_VERIFY(!lista->stare().loading);
        QListView *vedere = lista->lista();
        // The click goes to the viewport because visualRect() is given in its coordinates. The
        // offset puts it inside the first card, away from the corner.
        QTest::mouseClick(vedere->viewport(), Qt::LeftButton, {}, vedere->visualRect(vedere->model()->index(0, 0)).topLeft() + QPoint(80, 30));
        QTRY_COMPARE(top()->objectName(), u"contractDetailScreen"_s);
        // The page reads its documents and the module library; counted once both are in.
        auto *pagina = qobject_cast<ContractDetailScreen *>(top());
        QTRY_VERIFY(!pagina->incarcaModule() && !pagina->incarcaDocumente());
        const int incarcari = m_app.demo.server.count(u"list"_s);
        routerProvider().pop();
        QTRY_COMPARE(m_app.demo.server.count(u"list"_s), incarcari + 1);

        // Modules: ordered here, edited and deleted; a service edited.
        dash->selecteaza(6);
        auto *module = dash->findChild<ModuleScreen *>();
        QVERIFY(module);
        QTRY_VERIFY(!module->stare().loading);
        // Moves a module within the list shown. The form opened next takes whichever module is
        // first after the move.
        module->_muta(0, 2);
        saveScreenshot(m_app.face.get(), u"walk_contracte_module"_s);
        kit::DialogSalvare *formModul = module->_formular(module->afisate().at(0));
        QTRY_VERIFY(formModul->isVisible());
        formModul->findChild<QLineEdit *>(u"titluModul"_s)->setText(u"Obiectul contractului (revizuit)"_s);
        saveScreenshot(formModul, u"walk_contracte_formular_modul"_s);
        formModul->butonSalveaza()->click();
        // Waits until the form is gone from the screen's children, not merely hidden. A form still
        // there would mean that the save has not gone through.
        QTRY_VERIFY(!module->findChild<kit::DialogSalvare *>());
        const qsizetype nrModule = module->stare().module.size();
        // The last module of the loaded list is deleted. The question is answered in the next line
        // while the task is still waiting for it.
        kit::ruleazaFundal(module->_sterge(module->stare().module.last()));
        test_fixture::dialogDeschis<QMessageBox>(module, u"confirmaStergeModul"_s)->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(module->stare().module.size(), nrModule - 1);

        dash->selecteaza(5);
        auto *servicii = dash->findChild<ServiciiScreen *>();
        QVERIFY(servicii);
        QTRY_VERIFY(!servicii->stare().loading);
        kit::DialogSalvare *formServiciu = servicii->_formular(servicii->stare().servicii.at(0));
        QTRY_VERIFY(formServiciu->isVisible());
        formServiciu->findChild<QLineEdit *>(u"pretServiciu"_s)->setText(u"130"_s);
        saveScreenshot(formServiciu, u"walk_contracte_formular_serviciu"_s);
        formServiciu->butonSalveaza()->click();
        QTRY_VERIFY(!servicii->findChild<kit::DialogSalvare *>());
        // The price is compared exactly, which is fine here because 130 has an exact
        // floating-point value. Testing it together with loading keeps the wait from ending on the
        // old list.
        QTRY_VERIFY(!servicii->stare().loading && servicii->stare().servicii.at(0).pretUnitar == 130.0);
        QTRY_VERIFY(servicii->findChild<kit::ListaCarduri *>(u"listaServicii"_s)->model()->rowCount() > 0
                    && servicii->findChild<kit::ListaCarduri *>(u"listaServicii"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_servicii"_s);
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkContractDetaliu()
    {
        // A firm attaches, orders and removes modules on a draft, adds a document, prepares
        // the text, saves it (the draft becomes active), signs, stamps, prints and exports.
        QStringList deschise;
        // Collects the files that printing would open. The guard below removes the hook before the
        // list it writes to is destroyed.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        auto *lista = entry->dashboard()->findChild<ContracteListScreen *>();
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().loading);
        // Returns a copy from the list as it is loaded now, so calling it again after a reload
        // shows the new status of the same contract. An unknown number gives an empty contract,
        // whose status matches none of those expected.
        const auto dupaNumar = [lista](const QString &numar) {
            for (const Contract &c : lista->stare().toate)
                if (c.numarContract == numar)
                    return c;
            return Contract{};
        };
        QCOMPARE(dupaNumar(u"CTR-20"_s).status, u"draft"_s);
        kit::ruleazaFundal(lista->_deschideDetaliu(dupaNumar(u"CTR-20"_s)));
        ContractDetailScreen *detaliu = nullptr;
        // The page is looked up again at each poll and kept as soon as it is on top. Its modules
        // must have been read before new ones are added, or the sizes checked in the loop would
        // not hold.
        QTRY_VERIFY((detaliu = qobject_cast<ContractDetailScreen *>(top())) && !detaliu->incarcaModule());
        // The contract ends up with three modules. Each round waits until the list has grown, to
        // 1, 2 and then 3, before the next dialog opens, so two additions are never under way at
        // once.
        for (int i = 0; i < 3; ++i) {
            kit::ruleazaFundal(detaliu->_adaugaModul());
            auto *dialog = test_fixture::dialogDeschis<QDialog>(detaliu, u"dialogAdaugaModul"_s);
            QVERIFY(dialog);
            auto *candidati = dialog->findChild<QListWidget *>(u"candidatiModul"_s);
            // The signal is sent directly, as if the first candidate had been clicked, so the
            // dialog's own handler does the rest.
            Q_EMIT candidati->itemClicked(candidati->item(0));
            QTRY_VERIFY(!detaliu->incarcaModule() && detaliu->moduleAtasate().size() == i + 1);
        }
        // The drop is sent after the view has finished its move: wait for that request.
        const int trimiteri = m_app.demo.server.count(u"set_module"_s);
        // Qt counts the target as the row before which the item lands, with the item still in its
        // old place. Moving row 0 to 3 in a list of three therefore puts it last: A, B, C becomes
        // B, C, A.
        detaliu->listaModule()->model()->moveRow({}, 0, {}, 3);
        QTRY_COMPARE(m_app.demo.server.count(u"set_module"_s), trimiteri + 1);
        QTRY_VERIFY(!detaliu->incarcaModule());
        // The page must show the order that was sent: the first module attached is compared with
        // the first one in the request, so neither side relies on fixed ids.
        QCOMPARE(detaliu->moduleAtasate().first().value(u"modul_id"_s).toInt(),
                 m_app.demo.server.last(u"set_module"_s).json.toObject().value(u"module"_s).toArray().first()
                     .toObject().value(u"modul_id"_s).toInt());
        // This one can be waited for directly, since no question has to be answered along the way.
        // Two modules remain, the number the preview expects later.
        awaitVoid(detaliu->_stergeModul(2));
        QTRY_VERIFY(!detaliu->incarcaModule() && detaliu->moduleAtasate().size() == 2);
        detaliu->taburi()->setCurrentIndex(1);
        saveScreenshot(m_app.face.get(), u"walk_contract_detaliu_module"_s);
        kit::ruleazaFundal(detaliu->_adaugaDocument());
        auto *doc = test_fixture::dialogDeschis<kit::DialogSalvare>(detaliu, u"dialogDocumentNou"_s);
        QVERIFY(doc);
        doc->findChild<QLineEdit *>(u"titluDocumentNou"_s)->setText(u"Proces verbal de recepție"_s);
        doc->findChild<QLineEdit *>(u"numarDocumentNou"_s)->setText(u"PV-1"_s);
        doc->butonSalveaza()->click();
        // The contract had no documents before this, so the new one must be the only one.
        QTRY_COMPARE(detaliu->documente().size(), 1);
        detaliu->taburi()->setCurrentIndex(2);
        saveScreenshot(m_app.face.get(), u"walk_contract_detaliu_documente"_s);

        test_fixture::apasa(detaliu, u"vizionareContract"_s);
        ContractPreviewScreen *preview = nullptr;
        QTRY_VERIFY((preview = qobject_cast<ContractPreviewScreen *>(top())) && !preview->stare().loading);
        // The preview takes over the two modules left on the contract. Their text must be filled
        // in by then: a "{{" still present would be a placeholder shown to the client.
        QCOMPARE(preview->moduleEditate().size(), 2);
        for (const QJsonObject &m : preview->moduleEditate())
            QVERIFY(!m.value(u"continut"_s).toString().contains(u"{{"_s));
        QCOMPARE(preview->semnatari().beneficiar, dupaNumar(u"CTR-20"_s).clientDenumire.value_or(QString()));
        // Text is added to the first module's field so that the save carries a real change. The
        // save is waited for, so the status text can be checked straight after it.
        preview->campuri().first()->setText(preview->campuri().first()->text() + u" Revizuit."_s);
        awaitVoid(preview->_salveaza());
        QCOMPARE(preview->textStatus(), u"Salvat"_s);
        // The images are loaded apart from the text, so both must be there before they are
        // applied.
        QTRY_VERIFY(preview->semnatura() && preview->stampila());
        // _comuta() flips the setting. It is called only when the setting is off, because on a
        // contract that already has it the call would take the signature away.
        if (!preview->semnatari().aplicaSemnatura)
            preview->_comuta(u"semnatura"_s);
        if (!preview->semnatari().aplicaStampila)
            preview->_comuta(u"stampila"_s);
        saveScreenshot(m_app.face.get(), u"walk_contract_preview"_s);
        // Printing returns the path of the file it made. The opener must have been given that one
        // file and nothing else up to now.
        const QString pdf = preview->_printeaza();
        QCOMPARE(deschise, QStringList{pdf});
        QVERIFY(!preview->_exportaWord().isEmpty());
        // Two pages are closed, the preview and then the contract, each checked in turn. The list
        // must then show the contract as active, a change made by the save in the preview.
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliu);
        routerProvider().pop();
        QTRY_VERIFY(!lista->stare().loading && dupaNumar(u"CTR-20"_s).status == u"activ"_s);
        QCOMPARE(dupaNumar(u"CTR-20"_s).statusLabel(), u"Activ"_s);

        // Forty modules run over two pages, each past the first under the heading.
        kit::ruleazaFundal(lista->_deschideDetaliu(dupaNumar(u"12"_s)));
        QTRY_VERIFY((detaliu = qobject_cast<ContractDetailScreen *>(top())) && !detaliu->incarcaModule());
        test_fixture::apasa(detaliu, u"vizionareContract"_s);
        QTRY_VERIFY((preview = qobject_cast<ContractPreviewScreen *>(top())) && !preview->stare().loading);
        // The same preparation as for the short contract, so the long document also carries the
        // signature and the stamp.
        QTRY_VERIFY(preview->semnatura() && preview->stampila());
        if (!preview->semnatari().aplicaSemnatura)
            preview->_comuta(u"semnatura"_s);
        if (!preview->semnatari().aplicaStampila)
            preview->_comuta(u"stampila"_s);
        // The document is built here from the preview's own data and laid out without being
        // written to a file, so the text of each page can be examined. Pages are numbered from 1.
        pdf::Document lung;
        contracte::construiestePdf(lung, preview->documentPdf());
        const pdf::LayoutInfo info = lung.layout(pdf::Document::Record::Items);
        QVERIFY(info.pageCount >= 2);
        // The footer must know the final number of pages already on page 1; a document of two
        // pages reads "Pagina 1 din 2". The heading with the contract number has to come back on
        // page 2.
        QVERIFY(info.pageText(1).contains(u"Pagina 1 din %1"_s.arg(info.pageCount)));
        QVERIFY(info.pageText(2).contains(u"Contract nr. 12"_s));
        // The signature box must appear once in the whole document, not once on each page.
        QCOMPARE(info.tagged(u"casetaSemnatura"_s).size(), 1);
        QVERIFY(!preview->_printeaza().isEmpty());
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliu);

        // The template wizard with this contract, then the edit form: its save closes the contract's page.
        test_fixture::apasa(detaliu, u"genereazaDinTemplate"_s);
        QTRY_VERIFY(qobject_cast<GenereazaDocumentScreen *>(top()));
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliu);
        test_fixture::apasa(detaliu, u"editeazaContract"_s);
        ContractFormScreen *form = nullptr;
        QTRY_VERIFY((form = qobject_cast<ContractFormScreen *>(top())) && !form->loading());
        // Taken before the save, since the list is read again once the contract's page has closed.
        // Only an increase is asked for, not an exact number.
        const int incarcari = m_app.demo.server.count(u"list"_s);
        test_fixture::apasa(form, u"salveazaContract"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_VERIFY(m_app.demo.server.count(u"list"_s) > incarcari);
        awaitVoid(authProvider().logout());
    }
};

// Supplies main() with the application object that the widgets need. The include that follows
// brings in the meta-object code for a Q_OBJECT class declared in a source file; without it the
// program would not link.
QTEST_MAIN(TstWalkContracte)
#include "tst_walk_contracte.moc"
