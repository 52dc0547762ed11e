/*
 * Walks a signed-in secretary through the transcripts, the own pupil base and the matriculation
 * registers by clicking and typing in the real screens, then checks the screens' state and the
 * files they produce. The steps follow one pattern: act on a widget found by object name, poll
 * with a QTRY macro until the screen reports that it has settled, and only then read counts or act
 * again. Produced files are caught by an opener hook that records the path, so the length of that
 * list tells how many documents came out. Counts taken early in a walk serve as baselines for
 * later ones, which makes the order of steps inside a walk significant.
 */
#include "demo_walk.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QUrl>

#include "foundation/json_util.h"
#include "core/registre/registru_nivel.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/acte_comenzi/acte_comenzi_screen.h"
#include "screens/foi_matricole/adauga_document_dialog.h"
#include "screens/foi_matricole/baza_proprie_screen.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "screens/foi_matricole/edit_elev_dialog.h"
#include "screens/foi_matricole/foaie_matricola_editor_screen.h"
#include "screens/foi_matricole/foi_matricole_lista_screen.h"
#include "screens/foi_matricole/grila_discipline_fm.h"
#include "screens/foi_matricole/template_editor_dialog.h"
#include "screens/foi_matricole/template_manager_screen.h"
#include "screens/rapoarte/registru_matricol_screen.h"
#include "screens/registre/registru_editor_screen.h"
#include "screens/registre/registru_lista_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/text_crescator.h"

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a separate test function. Every walk here signs in by itself
// and navigates from there, so none takes over an open screen or a widget pointer from the walk
// before it.
class TstWalkRegistreFoiMatricole : public DemoWalk
{
    Q_OBJECT

    // At volume (VERIDAN_DEMO_VOLUM) the synthetic records stand beside the demo's: a count is
    // the demo's at least, and the walk goes on from what it found.
    static bool laVolum() { return qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM"); }
    // With 60 expected, a find of 63 passes at volume and fails otherwise, while 59 fails in both
    // modes. Use it for totals that synthetic records may raise; a count that must be exact in
    // both modes is compared directly.
    static bool numarDemo(qsizetype gasit, qsizetype demo) { return laVolum() ? gasit >= demo : gasit == demo; }

    // The registers' walk comes in three parts, each well inside a test function's time at volume
    // (a refresh there fetches every entry's archive, a volume prints hundreds of pupils). The
    // files a part opens are counted, then removed.
    struct FisiereDeschise
    {
        // Paths in the order in which they were opened, so last() is the newest document. The
        // walks keep a reference to this list and wait on its size.
        QStringList cai;
        // The hook captures this, so the object has to stay at one address for as long as the hook
        // is installed; that is why copying and moving are disabled below.
        FisiereDeschise()
        {
            platform::setUrlOpenerForTests([this](const QUrl &url) {
                cai.append(url.toLocalFile());
                return true;
            });
        }
        // Runs on an early exit too: a failed QVERIFY returns from the test function, and the
        // files opened up to then are still removed. Clearing the hook matters as much, because it
        // points into this object.
        ~FisiereDeschise()
        {
            for (const QString &f : std::as_const(cai))
                QFile::remove(f);
            platform::setUrlOpenerForTests({});
        }
        Q_DISABLE_COPY_MOVE(FisiereDeschise)
    };

    // The secretary's catalogue administration group, signed in.
    void laGrupulAdministrare()
    {
        // The login asks for the secretary mode explicitly, and the menu entry clicked below is
        // looked up by name, so the account has to be one that is shown the catalogue
        // administration group.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        // Polled rather than compared once, since the menu may come up only on a later turn of the
        // event loop.
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
    }

private Q_SLOTS:
    // The demo secretary opens the transcripts from the administration menu, switches levels
    // and kinds, searches, pages, deletes a document, prints a combined I-VIII transcript
    // after the averages warning and edits the unit's data.
    void walkFoiMatricole()
    {
        QStringList deschise;
        // Nothing is launched on the desktop: the hook notes the local path and answers true, and
        // the walk later takes the PDF from that path.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_foi_matricole"_s);
        // The cast gives null when another screen is on top, and the check after it stops the walk
        // before the pointer is used. The list stays on top for the whole walk, so the same
        // pointer serves to the end.
        auto *lista = qobject_cast<FoiMatricoleListaScreen *>(top());
        QVERIFY(lista);
        // A predicate rather than a stored value, because the QTRY macros evaluate their
        // expression again at each poll and must see the current flag.
        const auto incarcat = [lista] { return !lista->lista().state().loading; };
        QTRY_VERIFY(incarcat());
        // Baseline for the rest of the walk: the same total must return after the search is
        // cleared, and one less after the deletion.
        const int total = lista->lista().state().total;
        QVERIFY2(numarDemo(total, 60), qPrintable(QString::number(total)));

        // The order matters: the loop ends on nivel_gim, and the total seen after the search is
        // cleared is compared with the one read on opening. The last level therefore has to be the
        // one that the baseline was counted on.
        for (const QString &nivel : {u"nivel_primar"_s, u"nivel_lic"_s, u"nivel_gim"_s}) {
            click(nivel);
            QTRY_VERIFY(incarcat());
            QVERIFY(!lista->lista().state().rows.isEmpty());
        }
        click(u"tip_adeverinta"_s);
        QTRY_VERIFY(incarcat());
        QVERIFY(numarDemo(lista->lista().state().total, 30));
        // Back to all kinds before searching; with the certificates filter left on, the baseline
        // total could not come back.
        click(u"tip_toate"_s);
        QTRY_VERIFY(incarcat());
        type(u"cautare"_s, u"AVRAM"_s);
        // The query is awaited before the loading flag. Just after typing, the flag can still be
        // down from the previous load, and the total read then would belong to the old list.
        QTRY_COMPARE(lista->lista().state().query, u"AVRAM"_s);
        QTRY_VERIFY(incarcat());
        QVERIFY(lista->lista().state().total >= 1);
        w<QLineEdit>(u"cautare"_s)->clear();
        QTRY_COMPARE(lista->lista().state().total, total);
        QTRY_VERIFY(incarcat());
        click(u"paginaUrmatoare"_s);
        // A second page must exist, so the list has to hold more documents than fit on one page.
        QTRY_COMPARE(lista->lista().state().page, 2);
        QTRY_VERIFY(incarcat());

        // The same view is used again after the switch to the combined level, so the screen has to
        // keep this widget and only change its contents.
        auto *tabel = w<QTableView>(u"tabel"_s);
        // Row 0 is counted on the page shown, so this deletes the first document of page 2.
        QVERIFY(lista_fixture::apasaInTabel(tabel, 0, u"sterge"_s));
        QDialog *confirmare = nullptr;
        // The assignment sits inside the polled expression, so the pointer is set by the very poll
        // that finds the dialog. The inner parentheses make the assignment happen before the
        // comparison with nullptr.
        QTRY_VERIFY((confirmare = lista->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        QTest::mouseClick(confirmare->findChild<QAbstractButton *>(u"confirmaStergere"_s), Qt::LeftButton);
        QTRY_COMPARE(lista->lista().state().total, total - 1);
        QTRY_VERIFY(incarcat());

        click(u"nivel_combinat"_s);
        // Rows are required as well as a finished load, since the next step presses an action in
        // row 0.
        QTRY_VERIFY(incarcat() && !lista->lista().state().rows.isEmpty());
        QVERIFY(lista_fixture::apasaInTabel(tabel, 0, u"pdfCombinat"_s));
        QDialog *avertizare = nullptr;
        // The PDF comes only after this warning is accepted, so the pupil in the first combined
        // row must have averages that differ.
        QTRY_VERIFY((avertizare = lista->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
        saveScreenshot(avertizare, u"walk_foi_matricole_diferente"_s);   // the differences are a dialog of their own
        QTest::mouseClick(avertizare->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().endsWith(u".pdf"_s));
        // Done before the file is removed on the next line, as it works from the file on disk.
        pastreazaPdf(deschise.first(), u"walk_foi_matricole_combinat"_s);
        QFile::remove(deschise.first());

        click(u"dateUnitate"_s);
        DateUnitateDialog *date = nullptr;
        QTRY_VERIFY((date = lista->findChild<DateUnitateDialog *>()) != nullptr);
        // The walk takes the enabled save button as the sign that the dialog is ready for input,
        // and types nothing earlier.
        QTRY_VERIFY(date->findChild<QAbstractButton *>(u"salveaza"_s)->isEnabled());
        QTest::keyClicks(date->findChild<QLineEdit *>(u"director"_s), u"Prof. Marinescu Ioan"_s);
        QTest::keyClicks(date->findChild<QLineEdit *>(u"secretar"_s), u"Popescu Maria"_s);
        // With text typed and not saved, Escape has to raise a question. The walk goes on filling
        // the same dialog afterwards, so the answer given must leave it open with its text.
        QVERIFY(intreabaLaPlecare(date, [date] { QTest::keyClick(date->findChild<QLineEdit *>(u"secretar"_s), Qt::Key_Escape); }));
        // setPlainText replaces what the field held, while the key clicks above insert at the
        // cursor and keep any text already there.
        date->findChild<QPlainTextEdit *>(u"antet"_s)->setPlainText(u"Str. Școlii nr. 1, Demo"_s);
        saveScreenshot(date, u"walk_foi_matricole_date_unitate"_s);
        QTest::mouseClick(date->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        // The dialog is a child of the list screen, so its absence among the children shows that
        // the save went through and the dialog was destroyed, not just hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!lista->findChild<DateUnitateDialog *>(), 5000);
        saveScreenshot(m_app.face.get(), u"walk_foi_matricole"_s);
        platform::setUrlOpenerForTests({});
    }

    // The demo secretary adds three transcripts: a transferred lower-secondary pupil from the
    // catalogue (with the empty primary document), a pupil of the own base and a bare CNP,
    // and finds them in the list.
    void walkFoiMatricoleAdauga()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_foi_matricole"_s);
        auto *lista = qobject_cast<FoiMatricoleListaScreen *>(top());
        QVERIFY(lista);
        const auto incarcat = [lista] { return !lista->lista().state().loading; };
        QTRY_VERIFY(incarcat());
        // The three additions are checked as this count plus 1, plus 2 and plus 3, which holds for
        // the demo data and at volume alike.
        const int inainte = lista->lista().state().total;

        // Types into the search field camp, waits until the result list caseta has rows and is
        // visible, then clicks the first one. Clicking before both hold would hit an empty or
        // hidden view.
        const auto alege = [](AdaugaDocumentDialog *d, const QString &camp, const QString &caseta, const QString &text) {
            QTest::keyClicks(d->findChild<QLineEdit *>(camp), text);
            kit::ListaCarduri *gasiti = lista_fixture::lista(d, caseta);
            QTRY_VERIFY(gasiti->model()->rowCount() > 0 && gasiti->vedere()->isVisible());
            lista_fixture::clic(gasiti, 0);
        };
        // The QPointer turns null when the dialog is destroyed, which is how a completed save is
        // recognised without touching a pointer that may already dangle. The list's reload is
        // awaited after that, so the caller can read the new total.
        const auto salveaza = [&](AdaugaDocumentDialog *d) {
            QPointer<AdaugaDocumentDialog> p(d);
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!p, 5000);
            QTRY_VERIFY(incarcat());
        };

        AdaugaDocumentDialog *d = nullptr;
        click(u"adaugaDocument"_s);
        QTRY_VERIFY_WITH_TIMEOUT((d = lista->findChild<AdaugaDocumentDialog *>()) != nullptr, 5000);
        // No source button is pressed first, as the catalogue is the one the dialog opens on; the
        // two later additions have to choose theirs.
        alege(d, u"cautareCatalog"_s, u"rezultateCatalog"_s, u"SEBAS"_s);
        // The chosen pupil must be one that brings up both the history warning and the missing
        // primary document notice. Another pupil matching the search text first would fail here.
        QVERIFY(d->findChild<QWidget *>(u"avertizareIstoric"_s)->isVisible());
        QVERIFY(d->findChild<QWidget *>(u"faraPrimar"_s)->isVisible());
        // A short turn of the event loop, so that the layout changed by the choice is painted
        // before the picture is taken.
        QTest::qWait(50);
        saveScreenshot(d, u"walk_foi_matricole_adauga_catalog"_s);
        salveaza(d);
        QTRY_COMPARE(lista->lista().state().total, inainte + 1);

        click(u"adaugaDocument"_s);
        // findChild would return the previous dialog if it were still alive; this is why salveaza
        // waits for its destruction before the next one is opened.
        QTRY_VERIFY_WITH_TIMEOUT((d = lista->findChild<AdaugaDocumentDialog *>()) != nullptr, 5000);
        QTest::mouseClick(d->findChild<QAbstractButton *>(u"sursa_baza"_s), Qt::LeftButton);
        alege(d, u"cautareBaza"_s, u"rezultateBaza"_s, u"FLOREA"_s);
        salveaza(d);
        QTRY_COMPARE(lista->lista().state().total, inainte + 2);

        click(u"adaugaDocument"_s);
        QTRY_VERIFY_WITH_TIMEOUT((d = lista->findChild<AdaugaDocumentDialog *>()) != nullptr, 5000);
        QTest::mouseClick(d->findChild<QAbstractButton *>(u"sursa_manual"_s), Qt::LeftButton);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cnpManual"_s), u"5100101400035"_s);
        // The typed CNP must survive the question, because the save below uses it.
        QVERIFY(intreabaLaPlecare(d, [d] { QTest::keyClick(d->findChild<QLineEdit *>(u"cnpManual"_s), Qt::Key_Escape); }));
        QTest::qWait(50);
        saveScreenshot(d, u"walk_foi_matricole_adauga_manual"_s);
        salveaza(d);
        QTRY_COMPARE(lista->lista().state().total, inainte + 3);

        // The searches follow one another without clearing the field, and each query is compared
        // as a whole, so type has to replace the old text rather than add to it.
        type(u"cautare"_s, u"SEBASTIAN"_s);
        QTRY_COMPARE(lista->lista().state().query, u"SEBASTIAN"_s);
        QTRY_VERIFY(incarcat() && lista->lista().state().total >= 1);
        type(u"cautare"_s, u"FLOREA"_s);
        QTRY_COMPARE(lista->lista().state().query, u"FLOREA"_s);
        QTRY_VERIFY(incarcat() && lista->lista().state().total >= 1);
        click(u"nivel_primar"_s);
        QTRY_VERIFY(incarcat());
        // Searched by CNP, which singles out one pupil where a name could match several. Exactly
        // one primary document is required, at volume too, so the direct comparison is used
        // instead of numarDemo.
        type(u"cautare"_s, u"5120109405032"_s);
        QTRY_COMPARE(lista->lista().state().query, u"5120109405032"_s);
        QTRY_VERIFY(incarcat());
        QCOMPARE(lista->lista().state().total, 1);
        saveScreenshot(m_app.face.get(), u"walk_foi_matricole_adaugate"_s);
    }

    // The demo secretary lists, searches and pages the own pupil base, adds, edits and
    // deletes a pupil, and imports a small "raport 400" workbook.
    void walkBazaProprie()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // Opened by route instead of through the menu. The list stays underneath the base screen,
        // and the pop at the end of the walk must come back to it.
        routerProvider().push(u"/foi-matricole"_s);
        QTRY_COMPARE(top()->objectName(), u"foiMatricoleListaScreen"_s);
        click(u"bazaProprie"_s);
        QTRY_COMPARE(top()->objectName(), u"bazaProprieScreen"_s);
        auto *baza = qobject_cast<BazaProprieScreen *>(top());
        // Names the page of the stacked widget that is showing: tabel when there are rows, gol
        // when a search finds nothing. It is looked up anew on each call, so it can be polled.
        const auto pagina = [this] { return w<QStackedWidget>(u"continut"_s)->currentWidget()->objectName(); };
        QTRY_COMPARE(pagina(), u"tabel"_s);
        QVERIFY(w<QWidget>(u"pager"_s)->isVisible());
        click(u"paginaUrmatoare"_s);
        // The page number alone is not enough, since it says nothing about what is on view; the
        // table must be showing before the next click.
        QTRY_VERIFY(baza->stare().pagina == 2 && pagina() == u"tabel");
        click(u"paginaAnterioara"_s);
        QTRY_VERIFY(baza->stare().pagina == 1 && pagina() == u"tabel");
        type(u"cautare"_s, u"FLOREA"_s);
        // The matches fit on one page, so the pager must hide; clearing the search must bring it
        // back.
        QTRY_VERIFY(pagina() == u"tabel" && !w<QWidget>(u"pager"_s)->isVisible());
        w<QLineEdit>(u"cautare"_s)->clear();
        QTRY_VERIFY(pagina() == u"tabel" && w<QWidget>(u"pager"_s)->isVisible());

        click(u"adaugaElev"_s);
        EditElevDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = baza->findChild<EditElevDialog *>()) != nullptr);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"cnp"_s), u"6100202400041"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"nume"_s), u"MARINESCU"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"prenume1"_s), u"ELENA"_s);
        QVERIFY(intreabaLaPlecare(dialog, [dialog] {
            QTest::keyClick(dialog->findChild<QLineEdit *>(u"prenume1"_s), Qt::Key_Escape);
        }));
        // The raw pointer cannot tell that the dialog is gone. This one becomes null at its
        // destruction, which marks the end of the save.
        QPointer<EditElevDialog> deschis(dialog);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!deschis);
        // Narrows the table to the pupil just added, so that row 0 in the edit and in the deletion
        // below is certainly that one. The surname must therefore not occur elsewhere in the base.
        type(u"cautare"_s, u"MARINESCU"_s);
        auto *tabel = w<QTableView>(u"tabel"_s);
        QTRY_VERIFY(pagina() == u"tabel" && tabel->model()->rowCount() == 1);
        QVERIFY(lista_fixture::apasaInTabel(tabel, 0, u"editeaza"_s));
        QTRY_VERIFY((dialog = baza->findChild<EditElevDialog *>()) != nullptr);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"loc"_s), u"Demo"_s);
        // Set before the click, as the save may destroy the dialog and the pointer has to be
        // watching by then.
        deschis = dialog;
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!deschis);
        // The index is requested again at each poll, because an index kept from before the reload
        // may no longer be valid. Column 6 is where the locality just typed must appear.
        QTRY_VERIFY(pagina() == u"tabel" && tabel->model()->index(0, 6).data().toString() == u"Demo");
        QVERIFY(lista_fixture::apasaInTabel(tabel, 0, u"sterge"_s));
        QDialog *confirmare = nullptr;
        QTRY_VERIFY((confirmare = baza->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        QTest::mouseClick(confirmare->findChild<QAbstractButton *>(u"confirmaStergere"_s), Qt::LeftButton);
        // The search still holds the deleted surname, so an empty page is expected here, not the
        // full table; clearing the field brings the table back.
        QTRY_COMPARE(pagina(), u"gol"_s);
        w<QLineEdit>(u"cautare"_s)->clear();
        QTRY_COMPARE(pagina(), u"tabel"_s);

        platform::XlsxWriter writer;
        platform::XlsxSheet sheet = writer.addSheet(u"Raport 400"_s);
        // A title row, a header row and four pupils, so the importer has to find the header on the
        // second row. The four must split into 2 imported, 1 skipped as a duplicate and 1
        // validation error; the last row, whose CNP is only 123, is the invalid one.
        const QList<QStringList> randuri{{u"RAPORT 400 — Elevi"_s},
                                         {u"CNP"_s, u"Nume"_s, u"Inițiala tatălui"_s, u"Prenume"_s, u"Data nașterii"_s},
                                         {u"5100101400019"_s, u"IONESCU"_s, u"M"_s, u"ANDREI"_s, u"01.01.2010"_s},
                                         {u"5100101400027"_s, u"POPESCU"_s, u"D"_s, u"MIHAI"_s, u"01.01.2010"_s},
                                         {u"6080101406002"_s, u"AVRAM"_s, u"G"_s, u"IOANA"_s, u"01.01.2008"_s},
                                         {u"123"_s, u"GREȘIT"_s, u""_s, u"CNP"_s, u""_s}};
        // Empty strings are left out instead of written as empty text, so the last row has no cell
        // at all for the father's initial or the birth date.
        for (int r = 0; r < randuri.size(); ++r)
            for (int c = 0; c < randuri.at(r).size(); ++c)
                if (!randuri.at(r).at(c).isEmpty())
                    sheet.writeText(r, c, randuri.at(r).at(c));
        platform::FakeFileDialogs fisiere;
        // The answer carries the workbook's bytes along with its name, so the content comes from
        // the writer above and no file is saved beforehand.
        fisiere.openAnswers.append({platform::PickedFile{u"/demo/raport400.xlsx"_s, u"raport400.xlsx"_s, writer.toBytes()}});
        baza->setFileDialogs(&fisiere);
        click(u"importExcel"_s);
        QDialog *raport = nullptr;
        QTRY_VERIFY((raport = baza->findChild<QDialog *>(u"raportImportDialog"_s)) != nullptr);
        QCOMPARE(raport->findChild<QLabel *>(u"importati"_s)->text(), u"2 elevi importați cu succes"_s);
        QCOMPARE(raport->findChild<QLabel *>(u"sariti"_s)->text(), u"1 duplicate sărite (CNP existent în școală)"_s);
        QCOMPARE(raport->findChild<QLabel *>(u"erori"_s)->text(), u"1 erori de validare"_s);
        saveScreenshot(raport, u"walk_baza_proprie_raport"_s);   // the report is a dialog of its own
        QTest::mouseClick(raport->findChild<QAbstractButton *>(u"ok"_s), Qt::LeftButton);
        // The fake dialogs are a local object, so they are detached from the screen only once the
        // import has ended.
        QTRY_VERIFY(!baza->stare().busy);
        baza->setFileDialogs(nullptr);
        type(u"cautare"_s, u"IONESCU"_s);
        QTRY_VERIFY(pagina() == u"tabel" && tabel->model()->rowCount() >= 1);
        saveScreenshot(m_app.face.get(), u"walk_baza_proprie"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"foiMatricoleListaScreen"_s);
    }

    // The secretary fills the primary and lower-secondary register from the catalogue,
    // searches, edits an entry, locks, prints the generation's volume, exchanges the diploma
    // ledger and deletes an entry.
    void walkRegistruGimnazial()
    {
        // Declared before anything else in the walk, so it is destroyed last and the reference
        // taken on the next line stays valid throughout.
        FisiereDeschise fisiere;
        QStringList &deschise = fisiere.cai;
        laGrupulAdministrare();
        // A failed check inside the helper returns from the helper alone. Without this test the
        // walk would go on clicking in the wrong screen and bury the first failure under later
        // ones.
        if (QTest::currentTestFailed())
            return;
        click(u"menu_registru_gimnazial"_s);
        QTRY_COMPARE(top()->objectName(), u"registruGimnazialScreen"_s);
        auto *gim = qobject_cast<RegistruListaScreen *>(top());
        QTRY_VERIFY(!gim->stare().incarca);
        // The register has to start empty, so that the entries counted after the refresh are known
        // to have come from it.
        QVERIFY(gim->stare().intrari.isEmpty());
        click(u"refresh"_s);
        // The busy flag must be seen to rise before its fall is awaited. Otherwise the next wait
        // could succeed at once, before the refresh had started.
        QTRY_VERIFY(gim->stare().ocupat);
        QTRY_VERIFY_WITH_TIMEOUT(!gim->stare().ocupat, (laVolum() ? 120000 : 20000));
        QVERIFY(gim->stare().intrari.size() >= 4);
        auto *generatieGim = w<QComboBox>(u"generatie"_s);
        // The year comes from an existing entry, so the filter chosen below is sure to match at
        // least that one.
        const int an = json::looseInt(gim->stare().intrari.first().value(u"an_absolvire"_s));
        generatieGim->setCurrentIndex(generatieGim->findData(an));
        // Qt emits activated only when the user picks an item, not on setCurrentIndex, so the walk
        // emits it by hand to make the screen apply the filter.
        Q_EMIT generatieGim->activated(generatieGim->currentIndex());
        QTRY_VERIFY(!gim->stare().incarca && gim->stare().generatie == an);
        saveScreenshot(m_app.face.get(), u"walk_registru_gimnazial"_s);

        // Size of the chosen generation, needed again after the editor to show that saving an
        // entry neither added nor lost one.
        const int cuGeneratia = static_cast<int>(gim->stare().intrari.size());
        kit::ListaCarduri *randuriGim = lista_fixture::lista(gim, u"listaRegistru"_s);
        QCOMPARE(randuriGim->model()->rowCount(), cuGeneratia);
        // A demo pupil, found by name: at volume the first rows are synthetic pupils, who have no
        // archive for the refresh to bring a situation from.
        type(u"cautareRegistru"_s, u"georgescu"_s);
        // True only when there are titles and all of them contain the name. With three titles of
        // which two match, 2 differs from 3 and it stays false; an empty list does not count as a
        // match.
        const auto doarGeorgescu = [randuriGim] {
            const QStringList t = lista_fixture::titluri(randuriGim);
            return !t.isEmpty() && t.filter(u"Georgescu"_s, Qt::CaseInsensitive).size() == t.size();
        };
        // Checks the state and the cards on view together, as the click that follows needs the
        // filtered cards to be there already.
        QTRY_VERIFY(!gim->stare().incarca && numarDemo(gim->stare().intrari.size(), 1) && doarGeorgescu());

        // The editor: the situation brought by the refresh, one field changed, saved.
        QVERIFY(lista_fixture::clicPeTitlu(randuriGim, u"Georgescu Ana"_s));
        QTRY_COMPARE(top()->objectName(), u"registruEditorScreen"_s);
        auto *editor = qobject_cast<RegistruEditorScreen *>(top());
        QTRY_VERIFY(!editor->stare().incarca);
        // An empty situation would mean that the refresh had created the entry without bringing
        // the pupil's results.
        QVERIFY(!editor->stare().sit.isEmpty());
        QCoreApplication::processEvents(); // the new rows show on the next turn of the loop
        saveScreenshot(m_app.face.get(), u"walk_registru_editor"_s);
        type(u"camp_pagina"_s, u"17"_s);
        click(u"salveazaRegistru"_s);
        // Saving closes the editor by itself; there is no pop here. The register screen was
        // underneath all along, so gim and randuriGim are still the same objects.
        QTRY_COMPARE(top()->objectName(), u"registruGimnazialScreen"_s);
        QTRY_VERIFY(!gim->stare().incarca);
        w<QLineEdit>(u"cautareRegistru"_s)->clear();
        QTRY_VERIFY(!gim->stare().incarca && gim->stare().intrari.size() == cuGeneratia);
        QTRY_COMPARE(randuriGim->model()->rowCount(), cuGeneratia);

        // Lock the first entry, then print every one of the generation.
        QVERIFY(lista_fixture::dinMeniu(randuriGim, 0, u"Blochează (registru listat)"_s));
        // The menu was opened on card 0 and the check reads the first entry, which relies on the
        // cards following the order of the state.
        QTRY_VERIFY(!gim->stare().incarca && intrareBlocata(gim->stare().intrari.first()));
        click(u"selecteazaTot"_s);
        QVERIFY(!gim->stare().selectie.isEmpty());
        click(u"pdfVolum"_s);
        // At volume the generation is some hundred pupils, each fetched in turn before the volume is
        // drawn: minutes in the sanitizer build on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 1, (laVolum() ? 300000 : 20000));
        QVERIFY(deschise.last().endsWith(u".pdf"_s));
        pastreazaPdf(deschise.last(), u"walk_registru_gimnazial_volum"_s);
        // The file may be reported while the screen is still finishing, so the next action waits
        // for the busy flag to drop.
        QTRY_VERIFY(!gim->stare().ocupat);

        click(u"sablonBorderou"_s);
        QTRY_COMPARE(deschise.size(), 2);
        QVERIFY(deschise.last().endsWith(u".xlsx"_s));
        platform::FakeFileDialogs dialoguri;
        // The ledger template just produced is read back and offered as the file to import, so the
        // export and the import must agree on the same layout.
        QFile sablon(deschise.last());
        QVERIFY(sablon.open(QIODevice::ReadOnly));
        dialoguri.openAnswers.append({platform::PickedFile{deschise.last(), u"borderou.xlsx"_s, sablon.readAll()}});
        gim->setFileDialogs(&dialoguri);
        click(u"importBorderou"_s);
        QTRY_VERIFY(!gim->stare().ocupat && !gim->stare().incarca);
        // Importing the ledger exactly as it was written must leave the first entry with a diploma
        // number; its value does not matter here.
        QTRY_VERIFY(!json::textForm(gim->stare().intrari.first().value(u"elib_diploma_nr"_s)).isEmpty());
        gim->setFileDialogs(nullptr);

        const int inainte = static_cast<int>(gim->stare().intrari.size());
        const int ultimul = randuriGim->model()->rowCount() - 1;
        // visualRect works in viewport coordinates, so the last card has to be scrolled into view
        // before its action can be hit with the mouse.
        randuriGim->vedere()->scrollTo(randuriGim->model()->index(ultimul));
        // The action is found by geometry, not by object name: zonaActiune gives its area within
        // the card's rectangle, and the click goes to the centre of it. The confirmation awaited
        // next shows that it was the delete action.
        QTest::mouseClick(randuriGim->vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaActiune(randuriGim->vedere()->visualRect(randuriGim->model()->index(ultimul)), 3, 2)
                              .center());
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = top()->findChild<QMessageBox *>(u"confirmaStergereRegistru"_s)));
        box->findChild<QAbstractButton *>(u"confirmaSterge"_s)->click();
        QTRY_COMPARE(gim->stare().intrari.size(), inainte - 1);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
    }

    // The upper-secondary register: filled from the catalogue, a generation's volume printed.
    void walkRegistruLiceal()
    {
        FisiereDeschise fisiere;
        QStringList &deschise = fisiere.cai;
        laGrupulAdministrare();
        if (QTest::currentTestFailed())
            return;
        click(u"menu_registru_liceal"_s);
        QTRY_COMPARE(top()->objectName(), u"registruLicealScreen"_s);
        auto *lic = qobject_cast<RegistruListaScreen *>(top());
        QTRY_VERIFY(!lic->stare().incarca);
        click(u"refresh"_s);
        // As in the other register, the rise of the busy flag is awaited first, so that its fall
        // means a finished refresh.
        QTRY_VERIFY(lic->stare().ocupat);
        QTRY_VERIFY_WITH_TIMEOUT(!lic->stare().ocupat, (laVolum() ? 120000 : 20000));
        QVERIFY(!lic->stare().intrari.isEmpty());
        auto *generatie = w<QComboBox>(u"generatie"_s);
        generatie->setCurrentIndex(0);
        // Emitted even though index 0 may already be current, a case in which setCurrentIndex
        // changes nothing and signals nothing.
        Q_EMIT generatie->activated(0);
        QTRY_VERIFY(!lic->stare().incarca && lic->stare().intrari.size() >= 5);
        click(u"selecteazaTot"_s);
        click(u"pdfVolum"_s);
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 1, 20000);
        pastreazaPdf(deschise.last(), u"walk_registru_liceal_volum"_s);
        QTRY_VERIFY(!lic->stare().ocupat);
        QCoreApplication::processEvents(); // the new rows show on the next turn of the loop
        saveScreenshot(m_app.face.get(), u"walk_registru_liceal"_s);
        routerProvider().pop();
    }

    // The year's bulk register, as the reports hub opens it.
    void walkRegistruMatricolBulk()
    {
        FisiereDeschise fisiere;
        QStringList &deschise = fisiere.cai;
        laGrupulAdministrare();
        if (QTest::currentTestFailed())
            return;
        // The router supplies the parent, and the screen is built only when the page is pushed. No
        // route path is involved.
        routerProvider().pushPage([](QWidget *parent) { return new RegistruMatricolScreen(parent); });
        QTRY_COMPARE(top()->objectName(), u"registruMatricolScreen"_s);
        auto *bulk = qobject_cast<RegistruMatricolScreen *>(top());
        click(u"incarcaElevii"_s);
        // Before the load starts, incarca is false as well, so it proves nothing alone;
        // incarcatOdata adds that a load has really taken place.
        QTRY_VERIFY(bulk->stare().incarcatOdata && !bulk->stare().incarca);
        QVERIFY(bulk->_filtrate().size() >= 8);
        // The cards must show exactly the filtered pupils, since the walk relies on that filter to
        // decide who is printed.
        QCOMPARE(lista_fixture::lista(bulk, u"eleviRegistru"_s)->model()->rowCount(), bulk->_filtrate().size());
        if (laVolum()) {
            // The whole school asks first; declined, the walk prints one of the demo's classes.
            click(u"genereazaRegistru"_s);
            QMessageBox *mare = nullptr;
            QTRY_VERIFY((mare = bulk->findChild<QMessageBox *>(u"registruMare"_s)) && mare->isVisible());
            // The question has to state the number of pupils currently filtered, for example 300
            // pupils give a text starting with "Ai 300 elevi.".
            QVERIFY(mare->text().startsWith(u"Ai "_s + QString::number(bulk->_filtrate().size()) + u" elevi."_s));
            // The decline button is picked by its caption, so a change to that text must be made
            // here too; otherwise no button is clicked and the box stays open.
            for (QAbstractButton *b : mare->buttons())
                if (b->text() == u"Renunță")
                    b->click();
            QTRY_VERIFY(!bulk->findChild<QMessageBox *>(u"registruMare"_s));
            QVERIFY(!bulk->stare().genereaza);
            // Narrowing to one class of at most 60 pupils lets the next click print directly, as
            // the walk has no step to answer the question a second time.
            QVERIFY(test_fixture::alegeInLista(w<QComboBox>(u"clasaRegistru"_s), u"a V-a A"_s));
            QTRY_VERIFY(!bulk->_filtrate().isEmpty() && bulk->_filtrate().size() <= 60);
        }
        click(u"genereazaRegistru"_s);
        // Exactly one file: at volume this also shows that the declined request produced none.
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 1, 60000);
        QTRY_VERIFY(!bulk->stare().genereaza);
        QCoreApplication::processEvents(); // the new rows show on the next turn of the loop
        saveScreenshot(m_app.face.get(), u"walk_registru_matricol"_s);
    }

    // Creates a template, applies it to the first transcript in the list, fills in grades and
    // reorders the disciplines, saves, then reopens the document by its route to compare what was
    // stored. It ends by printing both PDF variants of another document.
    void walkFoaieMatricolaEditor()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_foi_matricole"_s);
        auto *lista = qobject_cast<FoiMatricoleListaScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->lista().state().loading && !lista->lista().state().rows.isEmpty());

        click(u"templates"_s);
        auto *manager = qobject_cast<TemplateManagerScreen *>(top());
        QVERIFY(manager);
        QTRY_VERIFY(!manager->lista().state().loading);
        click(u"adaugaTemplate"_s);
        TemplateEditorDialog *sablon = nullptr;
        QTRY_VERIFY((sablon = manager->findChild<TemplateEditorDialog *>()) != nullptr);
        sablon->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Gimnaziu demo"_s);
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"nivel_gim"_s), Qt::LeftButton);
        // The dialog opens with one discipline row, so two clicks give the three rows, 0 to 2,
        // that are filled in below.
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        sablon->rand(0)->setText(u"Limba și literatura română"_s);
        sablon->rand(1)->setText(u"Matematică"_s);
        sablon->rand(2)->setText(u"Istorie"_s);
        QVERIFY(intreabaLaPlecare(sablon, [sablon] { QTest::keyClick(sablon->rand(2), Qt::Key_Escape); }));
        saveScreenshot(m_app.face.get(), u"walk_template_editor"_s);
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!manager->findChild<TemplateEditorDialog *>());
        // The value is tested before it is dereferenced, as it can be absent until a load has
        // succeeded. Four templates are expected with the new one, so the demo must bring three.
        QTRY_VERIFY(!manager->lista().state().loading && manager->lista().state().valoare
                    && manager->lista().state().valoare->size() == 4);
        saveScreenshot(m_app.face.get(), u"walk_template_manager"_s);
        routerProvider().pop();
        // The pop must uncover the very same list screen, not a new one.
        QCOMPARE(top(), lista);

        auto *tabel = w<QTableView>(u"tabel"_s);
        QVERIFY(lista_fixture::apasaInTabel(tabel, 0, u"editeaza"_s));
        auto *editor = qobject_cast<FoaieMatricolaEditorScreen *>(top());
        QVERIFY(editor);
        // Kept so that the same document can be opened again after the save, in a new editor.
        const QString cale = routerProvider().location();
        // The walk types only after the editor has been filled, so that the loaded data cannot
        // overwrite its input.
        QTRY_VERIFY(editor->umplut());
        type(u"nr_registru"_s, u"123"_s);
        w<kit::TextCrescator>(u"mentiuni"_s)->setPlainText(u"Transferat în clasa a VII-a"_s);
        click(u"adaugaRandPag1"_s);
        // The new row is added at the end, so its index is the size minus one: with four rows
        // after the click, anNou is 3 and the field is named pag1_3_4. Column 4 holds the school
        // year, as the comparison after reopening shows.
        const int anNou = int(editor->editor().pag1.size()) - 1;
        QTest::keyClicks(w<kit::TextCrescator>(u"pag1_%1_4"_s.arg(anNou)), u"2024-2025"_s);
        // There are two ways out, the app bar's arrow and the button back to the list, and both
        // must ask while there are unsaved changes. The editor has to remain open after each.
        QVERIFY(intreabaLaPlecare(editor, [this] { click(u"appBarInapoi"_s); }));
        QVERIFY(intreabaLaPlecare(editor, [this] { click(u"inapoiLaLista"_s); }));

        click(u"aplicaTemplate"_s);
        QDialog *alege = nullptr;
        QTRY_VERIFY((alege = editor->findChild<QDialog *>(u"alegeTemplate"_s)) != nullptr);
        QPushButton *ales = nullptr;
        // The template's name is on a label inside the button, not in the button's own text, so
        // the search goes through each button's child labels.
        for (QPushButton *b : alege->findChildren<QPushButton *>())
            for (QLabel *l : b->findChildren<QLabel *>())
                if (l->text() == u"Gimnaziu demo")
                    ales = b;
        QVERIFY(ales);
        QTest::mouseClick(ales, Qt::LeftButton);
        QDialog *inlocuire = nullptr;
        QTRY_VERIFY((inlocuire = editor->findChild<QDialog *>(u"inlocuireDiscipline"_s)) != nullptr);
        QTest::mouseClick(inlocuire->findChild<QPushButton *>(u"inlocuieste"_s), Qt::LeftButton);
        // Exactly three shows that the template replaced the old disciplines rather than being
        // added after them.
        QTRY_COMPARE(editor->editor().discipline.size(), 3);

        GrilaDisciplineFm *grila = editor->grila();
        // A widget has keyboard focus only in an active window, so without this the focus checks
        // below could fail although the grid works.
        editor->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor->window()));
        grila->celula(0, 1)->setFocus();
        QTRY_VERIFY(grila->celula(0, 1)->hasFocus());
        QTest::keyClicks(grila->celula(0, 1), u"9,50"_s);
        // Down keeps the column and goes to the next discipline; Right keeps the discipline and
        // goes to the next column. The path is (0,1), (1,1), (1,2), with 9,50, 8 and 10 typed on
        // the way.
        QTest::keyClick(grila->celula(0, 1), Qt::Key_Down);
        QTRY_VERIFY(grila->celula(1, 1)->hasFocus());
        QTest::keyClicks(grila->celula(1, 1), u"8"_s);
        QTest::keyClick(grila->celula(1, 1), Qt::Key_Right);
        QTRY_VERIFY(grila->celula(1, 2)->hasFocus());
        QTest::keyClicks(grila->celula(1, 2), u"10"_s);
        // Istorie dragged above the first row.
        QWidget *maner = grila->maner(2);
        // Mouse positions are given in the coordinates of the widget that receives them, so a
        // point 2 pixels below the top of row 0 is converted through global coordinates to the
        // handle's own. Being that close to the top edge, the drop lands above the row.
        const QPoint sus = maner->mapFromGlobal(grila->linie(0)->mapToGlobal(QPoint(10, 2)));
        QTest::mousePress(maner, Qt::LeftButton, {}, QPoint(5, 5));
        // No move event is sent between press and release, so the new place has to follow from the
        // release position alone.
        QTest::mouseRelease(maner, Qt::LeftButton, {}, sus);
        QCOMPARE(editor->editor().discipline.first().disciplina, u"Istorie"_s);
        saveScreenshot(m_app.face.get(), u"walk_foaie_matricola_editor"_s);
        click(u"salveaza"_s);
        QTRY_VERIFY(!editor->seSalveaza());
        bool reusit = false;
        // Several messages may be showing at once, so one of them with the success text is enough.
        // The search takes direct children only, which leaves out labels deeper in the pages.
        for (QLabel *l : editor->findChild<QWidget *>(u"pagini"_s)->findChildren<QLabel *>(u"snack"_s, Qt::FindDirectChildrenOnly))
            reusit = reusit || l->text() == u"✓ Salvare reușită";
        QVERIFY(reusit);

        click(u"inapoiLaLista"_s);
        QTRY_VERIFY(qobject_cast<FoiMatricoleListaScreen *>(top()));
        // Going back must leave the list as the only page, with no editor or second list beneath
        // it.
        QVERIFY(!routerProvider().canPop() || routerProvider().stack().size() == 1);
        routerProvider().push(cale);
        // The pointer is taken again because this is a new editor, which shows what was loaded
        // after the save and not what was left in memory.
        editor = qobject_cast<FoaieMatricolaEditorScreen *>(top());
        QVERIFY(editor);
        QTRY_VERIFY(editor->umplut());
        QCOMPARE(w<QLineEdit>(u"nr_registru"_s)->text(), u"123"_s);
        QCOMPARE(w<kit::TextCrescator>(u"mentiuni"_s)->text(), u"Transferat în clasa a VII-a"_s);
        QCOMPARE(editor->editor().pag1.last().anulScolar, u"2024-2025"_s);
        const EditorFm &ed = editor->editor();
        QCOMPARE(ed.discipline.size(), 3);
        QCOMPARE(ed.discipline.at(0).disciplina, u"Istorie"_s);
        // Grades travel with their discipline. The 9,50 typed in row 0 is now at index 1, after
        // Istorie, and the 10 from row 1 is at index 2. Grid columns 1 and 2 correspond to the
        // keys beginning with 5 and 6.
        QCOMPARE(medieDin(ed.discipline.at(1).medii, u"5_media_numeric"_s), u"9,50"_s);
        QCOMPARE(medieDin(ed.discipline.at(2).medii, u"6_media_numeric"_s), u"10"_s);
        QCOMPARE(editor->grila()->celula(1, 1)->text(), u"9,50"_s);

        // This document must exist in the demo data and have differing averages, since each print
        // below waits for the warning.
        routerProvider().go(u"/foi-matricole/878?nivel=lic"_s);
        editor = qobject_cast<FoaieMatricolaEditorScreen *>(top());
        QVERIFY(editor);
        QTRY_VERIFY(editor->umplut());
        for (const QString &buton : {u"pdfCuXiii"_s, u"pdfFaraXiii"_s}) {
            click(buton);
            QDialog *avertizare = nullptr;
            QTRY_VERIFY((avertizare = editor->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
            QTest::mouseClick(avertizare->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
            // The first warning has to be gone before the next print, or findChild could return it
            // again in place of the new one.
            QTRY_VERIFY(!editor->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
        }
        QTRY_COMPARE(deschise.size(), 2);
        for (const QString &fisier : std::as_const(deschise)) {
            QVERIFY(fisier.endsWith(u".pdf"_s));
            // The base name of each PDF goes into the name it is kept under, so the two variants
            // do not overwrite one another.
            pastreazaPdf(fisier, u"walk_foaie_matricola_"_s + QFileInfo(fisier).completeBaseName());
            QFile::remove(fisier);
        }
    }
};

// Supplies main with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstWalkRegistreFoiMatricole)
#include "tst_walk_registre_foi_matricole.moc"
