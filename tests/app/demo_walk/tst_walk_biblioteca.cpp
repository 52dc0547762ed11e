/*
 * Drives the library module from login to logout through its real screens, clicking widgets by
 * object name and checking what the demo server then gives back. Each slot logs in for itself,
 * enters a screen from a tile on the hub, and pops back to the hub before taking the next tile.
 * Within a slot the steps build on each other: a loan, reservation or set made early fixes the
 * counts and row numbers checked later, so moving a step changes the expectations after it. Server
 * work is waited for with the QTRY macros, while plain QCOMPARE is kept for results that must
 * already be there.
 */
#include "demo_walk.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/print_dialog.h"
#include "screens/biblioteca/biblio_catalog_screen.h"
#include "screens/biblioteca/biblio_circulatie_screen.h"
#include "screens/biblioteca/biblio_clienti_screen.h"
#include "screens/biblioteca/biblio_etichete_screen.h"
#include "screens/biblioteca/biblio_fisiere_screen.h"
#include "screens/biblioteca/biblio_gestiuni_screen.h"
#include "screens/biblioteca/biblio_rapoarte_screen.h"
#include "screens/biblioteca/biblio_setari_screen.h"
#include "screens/biblioteca/biblio_titlu_editor_screen.h"
#include "screens/biblioteca/biblio_ui.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

using namespace Qt::StringLiterals;

class TstWalkBiblioteca : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // Follows a few copies through lending, reservation, return, deletion and a set, then adds two
    // readers and reopens circulation to check that the changes were kept. Most list sizes are
    // recorded before a step and compared as "before + 1", so the same walk runs on the small demo
    // data and on the larger volume.
    void walkBiblioteca()
    {
        // The store's day is pinned before login, so that nothing in the walk that depends on the
        // date varies with the day the test is run.
        m_app.demo.server.store().setAzi(QDate(2026, 1, 12));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_hub"_s);
        // The tile is looked up under whatever screen is on top at the moment of the call, so this
        // works only while the hub is the top screen.
        const auto tile = [this](const QString &nume) { top()->findChild<kit::CardClic *>(nume)->onClick(); };
        // Called inside QTRY_COMPARE, which evaluates it again on every poll, so a message that
        // appears late is still picked up.
        const auto mesaj = [](QWidget *host) {
            return test_fixture::ultimulSnack(host);
        };
        // Expects the search sheet to be open already, so a click on the button that opens it must
        // come first. It then takes the first result, which means the search text has to put the
        // wanted row on top. The lambda must return void because QVERIFY expands to a bare return.
        const auto alege = [](QWidget *host, const QString &text) {
            auto *foaie = test_fixture::dialogDeschis<biblio_ui::FoaieCautareBiblio>(host, u"foaieCautare"_s);
            QVERIFY(foaie);
            foaie->findChild<QLineEdit *>(u"cautare"_s)->setText(text);
            foaie->doSearch();
            // Both halves are needed: a sheet that is merely idle may have no rows yet, and
            // alege(0) needs a row to take.
            QTRY_VERIFY(!foaie->ocupat() && !foaie->rezultate().isEmpty());
            foaie->alege(0);
        };
        tile(u"tileCirculatie"_s);
        QTRY_COMPARE(top()->objectName(), u"biblioCirculatieScreen"_s);
        auto *circ = qobject_cast<BiblioCirculatieScreen *>(top());
        // Captures circ by reference, because the walk later opens a second circulation screen and
        // assigns it to the same variable; the lambda then works on the new one. The indexes used
        // here are 0 for the desk, 1 for loans, 2 for sets and 3 for reservations.
        const auto tab = [&circ](int index) {
            circ->taburi()->setCurrentIndex(index);
            return circ->tabCurent();
        };

        // The desk: a scanned number, then a copy found by its title.
        auto *birou = qobject_cast<_TabImprumutRetur *>(circ->tabCurent());
        // The reader is chosen first, and the walk waits until the desk holds one, since the
        // number scanned next is lent to that reader.
        birou->findChild<QPushButton *>(u"alegeCititor"_s)->click();
        alege(birou, u"georgescu"_s);
        QTRY_VERIFY(birou->stare().cititor.has_value());
        auto *inventar = birou->findChild<QLineEdit *>(u"inventar"_s);
        // The spaces and leading zeros are deliberate: the desk has to accept " 00100 " as a scan,
        // and the Return key alone must create the loan.
        inventar->setText(u" 00100 "_s);
        QTest::keyClick(inventar, Qt::Key_Return);
        QTRY_COMPARE(birou->stare().imprumuturi.size(), 1);
        birou->findChild<QPushButton *>(u"cautaCarte"_s)->click();
        alege(birou, u"moara"_s);
        // Finding a copy by title only fills in its inventory number, here 105. The loan is made
        // by the separate click on "imprumuta", which takes the count from 1 to 2.
        QTRY_COMPARE(inventar->text(), u"105"_s);
        birou->findChild<QPushButton *>(u"imprumuta"_s)->click();
        QTRY_COMPARE(birou->stare().imprumuturi.size(), 2);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_birou"_s);

        // A reservation on the lent title wakes at its return. The volume's records come before
        // the walk's own, which the stand-in keeps last.
        const bool volum = qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM");
        auto *rezervari = qobject_cast<_TabRezervari *>(tab(3));
        QTRY_VERIFY(!rezervari->stare().incarca);
        const qsizetype rezInainte = rezervari->stare().rezervari.size();
        if (!volum)
            QCOMPARE(rezInainte, 0);
        rezervari->findChild<QPushButton *>(u"rezervareNoua"_s)->click();
        // A reservation asks two questions in a row, the reader and then the title, each in its
        // own search sheet. The title is the one whose copy 105 was lent a moment ago.
        alege(rezervari, u"popa"_s);
        alege(rezervari, u"moara"_s);
        QTRY_COMPARE(rezervari->stare().rezervari.size(), rezInainte + 1);
        birou = qobject_cast<_TabImprumutRetur *>(tab(0));
        birou->findChild<QLineEdit *>(u"inventar"_s)->setText(u"105"_s);
        birou->findChild<QPushButton *>(u"returneaza"_s)->click();
        QTRY_COMPARE(mesaj(birou), u"Retur ok — există o rezervare în așteptare pe titlu!"_s);
        rezervari = qobject_cast<_TabRezervari *>(tab(3));
        // The return announces the reservation but does not use it up, so the list must still hold
        // the extra entry until it is honoured by hand.
        QTRY_VERIFY(!rezervari->stare().incarca && rezervari->stare().rezervari.size() == rezInainte + 1);
        kit::ListaCarduri *listaRez = lista_fixture::lista(rezervari, u"listaRezervari"_s);
        QTRY_COMPARE(listaRez->model()->rowCount(), int(rezInainte) + 1);
        // The walk's reservation is the last row, and rows count from zero, so the old size is its
        // index: with 0 earlier reservations it is row 0 of 1, with 7 it would be row 7 of 8.
        const int aWalkului = int(rezInainte);
        QVERIFY(!listaRez->model()->rand(aWalkului).actiuni.at(0).semn);
        QVERIFY(lista_fixture::apasaActiune(listaRez, aWalkului, u"onoreaza"_s));
        QTRY_COMPARE(mesaj(rezervari), u"Rezervare onorată — împrumut creat."_s);
        // An honoured reservation leaves the list and becomes a loan, so the size falls back to
        // the starting count. Copy 105 is now out again, which the loan counts and the set below
        // rely on.
        QTRY_COMPARE(rezervari->stare().rezervari.size(), rezInainte);
        // A second reservation is cancelled.
        rezervari->findChild<QPushButton *>(u"rezervareNoua"_s)->click();
        alege(rezervari, u"turcanu"_s);
        alege(rezervari, u"enigma"_s);
        QTRY_COMPARE(rezervari->stare().rezervari.size(), rezInainte + 1);
        QTRY_COMPARE(listaRez->model()->rowCount(), int(rezInainte) + 1);
        // Seen with the new reservation listed, before it is cancelled.
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_rezervari"_s);
        QVERIFY(lista_fixture::apasaActiune(listaRez, aWalkului, u"anuleaza"_s));
        QTRY_VERIFY(!rezervari->stare().incarca && rezervari->stare().rezervari.size() == rezInainte);

        // The loans: extend one, delete one made by mistake, filter. The demo's own loan of
        // "Enigma Otiliei" is listed before the walk's two.
        auto *lista = qobject_cast<_TabImprumuturi *>(tab(1));
        // The 3 is the demo's own loan plus the walk's two: copy 100 from the desk and the loan
        // made from the reservation. The desk loan of 105 was returned, so it is not in this list.
        QTRY_VERIFY(!lista->stare().incarca && (volum ? lista->stare().imprumuturi.size() >= 2
                                                      : lista->stare().imprumuturi.size() == 3));
        const qsizetype active = lista->stare().imprumuturi.size();
        kit::ListaCarduri *listaImp = lista_fixture::lista(lista, u"listaImprumuturi"_s);
        QTRY_COMPARE(listaImp->model()->rowCount(), int(active));
        // With 3 loans listed this gives row 1: row 0 is the demo's, rows 1 and 2 are the walk's.
        // The row is copy 100, the loan that is extended and then deleted.
        const int primulAlWalkului = int(active) - 2;
        QVERIFY(lista_fixture::apasaActiune(listaImp, primulAlWalkului, u"prelungeste"_s));
        QTRY_COMPARE(mesaj(lista), u"Prelungit."_s);
        // The row number is used again for the deletion, so the list has to finish reloading after
        // the extension first.
        QTRY_VERIFY(!lista->stare().incarca);
        QVERIFY(lista_fixture::apasaActiune(listaImp, primulAlWalkului, u"sterge"_s));
        auto *confirmare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaSterge"_s);
        QVERIFY(confirmare);
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(mesaj(lista), u"Împrumut șters."_s);
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().imprumuturi.size() == active - 1);
        lista->findChild<QPushButton *>(u"chip_returnat"_s)->click();
        // The filter is checked along with the loading flag, because before the request starts the
        // old list is also "not loading". The single returned loan is the first loan of copy 105.
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().filtru == u"returnat"
                    && (volum ? !lista->stare().imprumuturi.isEmpty() : lista->stare().imprumuturi.size() == 1));
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_imprumuturi"_s);

        // A set: one title with a free copy, one without.
        auto *seturi = qobject_cast<_TabSeturi *>(tab(2));
        QTRY_VERIFY(!seturi->stare().incarca);
        const qsizetype seturiInainte = seturi->stare().seturi.size();
        if (!volum)
            QCOMPARE(seturiInainte, 0);
        seturi->findChild<QPushButton *>(u"setNou"_s)->click();
        auto *editor = test_fixture::dialogDeschis<DialogSetBiblio>(seturi, u"editorSet"_s);
        QVERIFY(editor);
        editor->findChild<QLineEdit *>(u"numeSet"_s)->setText(u"Manuale clasa a V-a"_s);
        editor->findChild<QPushButton *>(u"adaugaTitlu"_s)->click();
        alege(editor, u"manual de matematica"_s);
        editor->findChild<QPushButton *>(u"adaugaTitlu"_s)->click();
        alege(editor, u"moara"_s);
        QTRY_COMPARE(editor->titluri().size(), 2);
        // The unsaved set must raise a question when Escape is pressed. The gesture is passed as a
        // callable so that the helper can trigger it itself, and the editor has to stay open
        // afterwards because it is saved next.
        QVERIFY(intreabaLaPlecare(editor, [&] { QTest::keyClick(editor->findChild<QLineEdit *>(u"numeSet"_s), Qt::Key_Escape); }));
        saveScreenshot(editor, u"walk_biblioteca_set_editor"_s);
        editor->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(!seturi->stare().incarca && seturi->stare().seturi.size() == seturiInainte + 1);
        // The set's "Împrumută", reached by the menu key.
        QVERIFY(lista_fixture::dinMeniu(lista_fixture::lista(seturi, u"listaSeturi"_s), int(seturiInainte), u"Împrumută"_s));
        alege(seturi, u"turcanu"_s);
        // The set holds two titles. The mathematics manual has a free copy and is lent, giving the
        // 1; the other title has none free, since copy 105 went out again with the honoured
        // reservation. A set is therefore lent in part, and the message names what was missed.
        QTRY_COMPARE(mesaj(seturi), u"1 împrumutate. Fără exemplar liber: Moara cu noroc"_s);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_seturi"_s);

        // The readers: a pupil from the roster and an outside reader.
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        tile(u"tileClienti"_s);
        QTRY_COMPARE(top()->objectName(), u"biblioClientiScreen"_s);
        auto *clienti = qobject_cast<BiblioClientiScreen *>(top());
        QTRY_VERIFY(!clienti->stare().incarca && !clienti->stare().clienti.isEmpty());
        // The base for both additions below: without the volume there are 4 readers, then 5 after
        // the pupil is enrolled and 6 after the outside reader is saved.
        const qsizetype cititori = clienti->stare().clienti.size();
        if (!volum)
            QCOMPARE(cititori, 4);
        clienti->findChild<QPushButton *>(u"adaugaClient"_s)->click();
        auto *alegere = test_fixture::dialogDeschis(clienti, u"adaugaCititor"_s);
        QVERIFY(alegere);
        alegere->findChild<kit::CardClic *>(u"alege_elev"_s)->onClick();
        auto *roster = test_fixture::dialogDeschis<DialogRosterBiblio>(clienti, u"rosterDialog"_s);
        QVERIFY(roster);
        roster->findChild<QLineEdit *>(u"cautareRoster"_s)->setText(u"vasile"_s);
        // The search is awaited to its end instead of being started by a key, so the result count
        // can be checked at once with QCOMPARE.
        awaitVoid(roster->cauta());
        QCOMPARE(roster->rezultate().size(), 1);
        saveScreenshot(roster, u"walk_biblioteca_roster"_s);
        QVERIFY(lista_fixture::apasaActiune(lista_fixture::lista(roster, u"listaRoster"_s), 0, u"inroleaza"_s));
        QTRY_COMPARE(mesaj(clienti), u"„Vasile Matei\" înrolat în bibliotecă."_s);
        QTRY_VERIFY(!clienti->stare().incarca && clienti->stare().clienti.size() == cititori + 1);
        clienti->findChild<QPushButton *>(u"adaugaClient"_s)->click();
        // The first choice dialog was used up by the pupil, so the pointer must be fetched again
        // for the new one.
        alegere = test_fixture::dialogDeschis(clienti, u"adaugaCititor"_s);
        alegere->findChild<kit::CardClic *>(u"alege_extern"_s)->onClick();
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(clienti, u"formularClient"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"nume"_s)->setText(u"Iordache"_s);
        form->findChild<QLineEdit *>(u"prenume"_s)->setText(u"Paula"_s);
        form->findChild<QLineEdit *>(u"cnp"_s)->setText(u"2991231400031"_s);
        // Escape is pressed in a filled field to show that the form asks before dropping typed
        // data; it must still be open for the save that follows.
        QVERIFY(intreabaLaPlecare(form, [&] { QTest::keyClick(form->findChild<QLineEdit *>(u"cnp"_s), Qt::Key_Escape); }));
        form->butonSalveaza()->click();
        QTRY_VERIFY(!clienti->stare().incarca && clienti->stare().clienti.size() == cititori + 2);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_clienti"_s);

        // A reload shows it all.
        routerProvider().pop();
        tile(u"tileCirculatie"_s);
        QTRY_COMPARE(top()->objectName(), u"biblioCirculatieScreen"_s);
        // The earlier screen was popped, so circ and the tab pointers taken from it must be
        // replaced before use. Assigning circ also redirects the tab lambda.
        circ = qobject_cast<BiblioCirculatieScreen *>(top());
        lista = qobject_cast<_TabImprumuturi *>(tab(1));
        QTRY_VERIFY(!lista->stare().incarca);
        lista->findChild<QPushButton *>(u"chip_toate"_s)->click();
        // The demo's own loan, Ana's returned copy, Popa's honoured reservation and Ștefan's set
        // title; the deleted loan is gone.
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().filtru == u"toate"
                    && (volum ? lista->stare().imprumuturi.size() >= 4 : lista->stare().imprumuturi.size() == 4));
        auto *seturiDinNou = qobject_cast<_TabSeturi *>(tab(2));
        QTRY_VERIFY(!seturiDinNou->stare().incarca && seturiDinNou->stare().seturi.size() == seturiInainte + 1);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
    }

    // Creates a title, classifies it, gives it a copy and a digital file with an access code, then
    // adds a fund. The catalogue and the editor stay underneath on the route stack, and the walk
    // comes back through them in reverse order.
    void walkBibliotecaCatalog()
    {
        m_app.demo.server.store().setAzi(QDate(2026, 1, 12));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        top()->findChild<kit::CardClic *>(u"tileCatalog"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioCatalogScreen"_s);
        auto *catalog = qobject_cast<BiblioCatalogScreen *>(top());
        QTRY_VERIFY(!catalog->incarca() && !catalog->titluri().isEmpty());
        // Recorded before the new title exists and compared only after the editor and the files
        // screen have been left.
        const qsizetype titluri = catalog->titluri().size();
        catalog->findChild<QPushButton *>(u"titluNou"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"biblioTitluEditorScreen"_s);
        auto *editor = qobject_cast<BiblioTitluEditorScreen *>(top());
        QTRY_VERIFY(!editor->incarca());
        editor->setCamp(u"titlu"_s, u"Istoria românilor"_s);
        editor->setCamp(u"autorul"_s, u"Neagu Djuvara"_s);
        QVERIFY(intreabaLaPlecare(editor, [&] { click(u"inapoi"_s); }));
        editor->findChild<QPushButton *>(u"alegeCzu"_s)->click();
        auto *czu = test_fixture::dialogDeschis<_CzuPicker>(editor, u"czuPicker"_s);
        QVERIFY(czu);
        czu->findChild<QLineEdit *>(u"cautareCzu"_s)->setText(u"romaniei"_s);
        // Typing only schedules the search, so an idle picker may not have started yet. Checking
        // the scheduled flag, the busy flag and the single match together ensures that entry 0 is
        // a result of this text.
        QTRY_VERIFY(!czu->ocupat() && !czu->cautareProgramata() && czu->intrari().size() == 1);
        czu->alege(0);
        // Picking the class also fills the title's "cota" field, which the walk never types.
        QTRY_COMPARE(editor->camp(u"cota"_s), u"94(498)"_s);
        editor->findChild<QPushButton *>(u"adaugaExemplar"_s)->click();
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(editor, u"formularExemplar"_s);
        QVERIFY(form);
        auto *loc = form->findChild<QComboBox *>(u"id_locatie"_s);
        loc->setCurrentIndex(1);
        form->butonSalveaza()->click();
        QTRY_COMPARE(editor->exemplare().size(), 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_titlu"_s);

        QTemporaryDir dir;
        const QString cale = dir.filePath(u"capitol.pdf"_s);
        {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'p'));
        }
        editor->findChild<QToolButton *>(u"fisiereDigitale"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"biblioFisiereScreen"_s);
        auto *fisiere = qobject_cast<BiblioFisiereScreen *>(top());
        platform::FakeFileDialogs dialoguri;
        // The answer is queued before the upload button is clicked, since the screen asks this
        // object for a path instead of opening a real dialog.
        dialoguri.pathAnswers << cale;
        fisiere->setFileDialogs(&dialoguri);
        QTRY_VERIFY(!fisiere->incarca());
        fisiere->findChild<QPushButton *>(u"incarcaFisier"_s)->click();
        // The uploading flag is also false before an upload starts, so the tile count is what
        // proves that the file arrived.
        QTRY_VERIFY(!fisiere->urca() && fisiere->tiles().size() == 1);
        _FisierTile *tile = fisiere->tiles().first();
        auto *listaFisiere = fisiere->findChild<kit::ListaCarduri *>(u"listaFisiere"_s);
        QTRY_COMPARE(listaFisiere->model()->rowCount(), 1);
        // Clicking the file's row opens it and loads its codes. The list had one row before; the
        // "emite" action used next is on row 1, which appears only once the file is open.
        lista_fixture::clic(listaFisiere, 0);
        QTRY_VERIFY(tile->coduri().has_value());
        QVERIFY(lista_fixture::apasaActiune(listaFisiere, 1, u"emite"_s));
        QDialog *emite = test_fixture::dialogDeschis(fisiere, u"emiteCodDialog"_s);
        QVERIFY(emite);
        // The dialog's confirm button has the same object name as the list action, so it is looked
        // up inside the dialog.
        QTest::mouseClick(emite->findChild<QPushButton *>(u"emite"_s), Qt::LeftButton);
        QTRY_COMPARE(tile->coduri()->size(), 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_fisiere"_s);
        routerProvider().pop();
        // Compares pointers, not object names: the editor must be the very instance left
        // underneath, not a new one built on the way back. The same holds for the catalogue below.
        QTRY_COMPARE(top(), editor);
        routerProvider().pop();
        QTRY_COMPARE(top(), catalog);
        // The walk never presses a save button for the title itself, yet the catalogue must have
        // reloaded with one title more by the time it is shown again.
        QTRY_VERIFY(!catalog->incarca() && catalog->titluri().size() == titluri + 1);
        routerProvider().pop();

        top()->findChild<kit::CardClic *>(u"tileGestiuni"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioGestiuniScreen"_s);
        auto *gestiuni = qobject_cast<BiblioGestiuniScreen *>(top());
        QTRY_VERIFY(!gestiuni->incarca() && !gestiuni->lista().isEmpty());
        const qsizetype fonduri = gestiuni->lista().size();
        gestiuni->findChild<QPushButton *>(u"adauga"_s)->click();
        auto *fond = test_fixture::dialogDeschis<kit::DialogSalvare>(gestiuni, u"formularEvidenta"_s);
        QVERIFY(fond);
        fond->findChild<QLineEdit *>(u"gestiune"_s)->setText(u"Donații 2026"_s);
        QVERIFY(intreabaLaPlecare(fond, [&] { QTest::keyClick(fond->findChild<QLineEdit *>(u"gestiune"_s), Qt::Key_Escape); }));
        fond->butonSalveaza()->click();
        QTRY_COMPARE(gestiuni->lista().size(), fonduri + 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_gestiuni"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        // Releases the day pinned at the start of this walk.
        m_app.demo.server.store().setAzi(std::nullopt);
    }

    // Checks what leaves the application: exported files, a print job and a settings request. The
    // opener and the print dialog are replaced first, so nothing is opened on the desktop or sent
    // to a printer.
    void walkBibliotecaRapoarte()
    {
        QStringList deschise;
        // Records the local path of each file the application tries to open and reports success.
        // The size of this list is how the walk learns that an export has finished.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        platform::FakePrintDialog tipar;
        platform::setPrintDialogForTests(&tipar);
        // Both hooks refer to locals of this slot. Locals are destroyed in reverse order, so the
        // guard removes the hooks before tipar and deschise go away, also when a failed check
        // returns early.
        const auto curata = qScopeGuard([] {
            platform::setUrlOpenerForTests({});
            platform::setPrintDialogForTests(nullptr);
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);

        // Reports: the register previewed, then as PDF and as a workbook; the cards as PDF.
        top()->findChild<kit::CardClic *>(u"tileRapoarte"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioRapoarteScreen"_s);
        auto *rapoarte = qobject_cast<BiblioRapoarteScreen *>(top());
        QTRY_VERIFY(rapoarte->stare().initGata);
        auto *fel = rapoarte->findChild<QComboBox *>(u"raport"_s);
        // The report is selected by its data key, so the test does not depend on the order or the
        // wording of the entries.
        fel->setCurrentIndex(fel->findData(u"registru_inventar"_s));
        rapoarte->findChild<QPushButton *>(u"previzualizeaza"_s)->click();
        QTRY_VERIFY(rapoarte->findChild<QTableWidget *>(u"tabelPreview"_s));
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_rapoarte"_s);
        rapoarte->findChild<QPushButton *>(u"exportPdf"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 1, 30000);   // the volume's register runs to many pages
        QTRY_VERIFY(!rapoarte->stare().ocupat);
        QTemporaryDir dirRap;
        platform::FakeFileDialogs dialogRap;
        // The chosen path has no extension, while the file waited for is registru.xlsx: the screen
        // has to add the ending itself.
        dialogRap.pathAnswers.append(dirRap.filePath(u"registru"_s));
        rapoarte->setFileDialogs(&dialogRap);
        rapoarte->findChild<QPushButton *>(u"exportExcel"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dirRap.filePath(u"registru.xlsx"_s)), 30000);
        QTRY_VERIFY(!rapoarte->stare().ocupat);
        // The cards are the third file opened: the register's PDF was the first, the workbook the
        // second. The busy flag was waited for above so that this export does not start while the
        // previous one is running.
        fel->setCurrentIndex(fel->findData(u"fise_catalog"_s));
        rapoarte->findChild<QPushButton *>(u"exportPdf"_s)->click();
        // The volume's cards run to hundreds of pages, over a minute in a sanitizer build.
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 3, 180000);
        QVERIFY(QFileInfo(deschise.last()).fileName().startsWith(u"fise_catalog_"_s));
        QTRY_VERIFY(!rapoarte->stare().ocupat);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);

        // Labels of a range, printed through the dialog.
        top()->findChild<kit::CardClic *>(u"tileEtichete"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioEticheteScreen"_s);
        auto *etichete = qobject_cast<BiblioEticheteScreen *>(top());
        etichete->findChild<QPushButton *>(u"dupaInterval"_s)->click();
        etichete->findChild<QLineEdit *>(u"dela"_s)->setText(u"100"_s);
        etichete->findChild<QLineEdit *>(u"panaLa"_s)->setText(u"110"_s);
        etichete->findChild<QPushButton *>(u"incarcaExemplare"_s)->click();
        // Both ends of the range count: 110 - 100 + 1 = 11 copies.
        QTRY_COMPARE(etichete->exemplare().size(), 11);
        etichete->findChild<QPushButton *>(u"genereazaEtichete"_s)->click();
        // There is no waiting here, so the click itself must build the labels and hand the job to
        // the print dialog before it returns.
        QCOMPARE(tipar.jobs.size(), 1);
        QVERIFY(tipar.jobs.first().pdf.startsWith("%PDF-"));
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_etichete"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);

        // Settings: one loan period changed and saved.
        top()->findChild<kit::CardClic *>(u"tileSetari"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioSetariScreen"_s);
        auto *setari = qobject_cast<BiblioSetariScreen *>(top());
        QTRY_VERIFY(!setari->incarca());
        QCOMPARE(setari->text(u"zile_imprumut_elev"_s), u"14"_s);
        // The new value has to differ from the loaded 14, otherwise there would be no unsaved
        // change for the back button to ask about.
        setari->setText(u"zile_imprumut_elev"_s, u"21"_s);
        QVERIFY(intreabaLaPlecare(setari, [&] { click(u"inapoi"_s); }));
        setari->findChild<QPushButton *>(u"salveazaSetari"_s)->click();
        QTRY_VERIFY(!setari->salveaza());
        // Looks at the request the server received, not at the screen. The field holds the text
        // "21", but it must be sent as a JSON number.
        QCOMPARE(m_app.demo.server.last(u"biblio_setari_set"_s).json.toObject().value(u"zile_imprumut_elev"_s),
                 QJsonValue(21));
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_setari"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        // Looked up by the base class, since only the click matters and not the kind of button.
        // Leaving must end the session's screens and land on the login route.
        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }
};

// Supplies main() and the application object, then runs the slots in the order they are declared.
// The moc include below is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(TstWalkBiblioteca)
#include "tst_walk_biblioteca.moc"
