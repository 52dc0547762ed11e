/*
 * Drives the application's inspectorate-side screens end to end against a demo server, as a user
 * would, and keeps screenshots and saved workbooks along the way. A walk signs in, opens a route,
 * works the widgets found by object name, and uses the polling QTRY macros to wait for the loaded
 * state before it reads or clicks. File dialogs, the print dialog and the URL opener are replaced
 * through process-wide test hooks, which have to be cleared before the local objects behind them
 * go away. Exported workbooks are read back, so that cell types are checked as well as the file's
 * existence.
 */
#include "demo_walk.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "widgets/tabel_bife.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QUrl>

#include "core/lucrari/coada_salvare.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/print_dialog.h"
#include "screens/acte_comenzi/acte_comenzi_screen.h"
#include "screens/acte_comenzi/formular_comanda.h"
#include "screens/contabilitate/contabilitate_screen.h"
#include "screens/contabilitate/proiecte_panou.h"
#include "screens/contabilitate/proiecte_situatii.h"
#include "screens/curriculum/alege_discipline_dialog.h"
#include "screens/curriculum/curriculum_rapoarte.h"
#include "screens/curriculum/curriculum_screen.h"
#include "screens/isj_admin/isj_acte_comenzi_screen.h"
#include "screens/isj_admin/isj_admin_hub_screen.h"
#include "screens/isj_admin/isj_admin_screen.h"
#include "screens/lucrari/lucrare_detail_screen.h"
#include "screens/lucrari/lucrari_screen.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "support/sample_file.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "support/xlsx_coloane.h"
#include "widgets/banda_an.h"
#include "widgets/dialog_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/selector_data.h"

using namespace Qt::StringLiterals;

namespace {

// A workbook the walk saved, kept beside the screenshots and read back.
platform::XlsxSheetData foaieSalvata(const QString &cale, const QString &proba)
{
    // An unreadable file gives an empty sheet instead of a failure here, so the caller has to
    // check cells of the result to notice it.
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octeti = fisier.readAll();
    // The bytes are handed to saveSample before they are parsed, so a workbook that the reader
    // cannot make sense of has still been passed on for a person to open.
    saveSample(proba, octeti);
    return platform::XlsxReader::fromBytes(octeti).readSheet();
}

} // namespace

// QtTest runs each private slot as a separate test, in the order of declaration. The walks do not
// build on one another's session: each signs in by itself and logs out at its end. A failed
// QVERIFY, QCOMPARE or QTRY macro returns from the slot at once, so statements after it do not
// run, while scope guards and local destructors do.
class TstWalkInspectorat : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // Visits the hub's tabs in the order 0, 2, 3, 1. The hub swaps its content with the tab, so
    // continut() is asked again after each change and cast to the panel expected there; a null
    // cast means the new panel is not in place yet, and the QTRY around it keeps polling.
    void walkIsjAdmin()
    {
        // The temporary folder is deleted when this local goes out of scope, so the panel's
        // override must be reset before the end of the slot.
        QTemporaryDir dosar;
        IsjAjpisPanel::setDosarePentruTeste(std::pair{dosar.path(), dosar.path()});
        // The stub reports success without opening anything, so no desktop program starts during
        // the run.
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        QVERIFY(await(authProvider().loginDirect(u"isjadmin"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::isjAdmin)));
        routerProvider().push(u"/isj-admin"_s);
        QTRY_COMPARE(top()->objectName(), u"isjAdminHubScreen"_s);
        auto *hub = qobject_cast<IsjAdminHubScreen *>(top());
        auto *conturi = qobject_cast<IsjAdminScreen *>(hub->continut());
        QVERIFY(conturi);
        // Both the loaded accounts and the footer built from them are awaited, otherwise the
        // screenshot could catch a half-built page.
        QTRY_VERIFY(conturi->conturi().has_value() && hub->findChild<QWidget *>(u"subsolConturi"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_conturi"_s);

        hub->taburi()->setCurrentIndex(2);
        QTRY_VERIFY(qobject_cast<IsjAjpisPanel *>(hub->continut()));
        auto *ajpis = qobject_cast<IsjAjpisPanel *>(hub->continut());
        QTRY_VERIFY(ajpis->stare().unitati.has_value());
        QListWidget *luni = ajpis->findChild<QListWidget *>(u"luniAjpis"_s);
        // The signal is emitted by hand, which drives the month's handler without depending on
        // where the row lies on the screen. Index 1 is the second entry of the list.
        Q_EMIT luni->itemClicked(luni->item(1));
        kit::TabelBife *unitati = nullptr;
        // The table is looked up again on each poll because it may not exist yet, and the
        // assignment inside the condition keeps the last pointer found. At least one row is
        // required since cell (0, 0) is clicked next.
        QTRY_VERIFY(ajpis->stare().unitati.has_value() && (unitati = ajpis->findChild<kit::TabelBife *>(u"tabelUnitati"_s))
                    && unitati->isVisible() && unitati->modelBife()->rowCount() > 0);
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_ajpis"_s);
        // The mouse event goes to the viewport, which is the child widget that receives clicks
        // inside a scrolling view; an event sent to the table itself would miss the cells.
        QTest::mouseClick(unitati->viewport(), Qt::LeftButton, {}, unitati->zonaCelula(0, 0).center());
        QTRY_VERIFY(ajpis->stare().elevi.has_value() && ajpis->findChild<kit::TabelBife *>(u"tabelElevi"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_ajpis_elevi"_s);
        test_fixture::apasa(ajpis, u"anexa2"_s);
        // A file exists from the moment it is created, before its content is complete, so the wait
        // for the panel to stop being busy follows before the tab is changed.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(dosar.path()).filePath(u"ANEXA_2_Octombrie_2025.xlsx"_s)), 10000);
        QTRY_VERIFY(!ajpis->stare().ocupat);

        hub->taburi()->setCurrentIndex(3);
        QTRY_VERIFY(qobject_cast<IsjAlocModulePanel *>(hub->continut()));
        auto *module = qobject_cast<IsjAlocModulePanel *>(hub->continut());
        QTRY_VERIFY(module->raspuns().has_value() && module->findChild<QWidget *>(u"tabelModule"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_module"_s);

        hub->taburi()->setCurrentIndex(1);
        QTRY_VERIFY(qobject_cast<IsjLucrariPanel *>(hub->continut()));
        QTRY_VERIFY(qobject_cast<IsjLucrariPanel *>(hub->continut())->panou());
        // The panel is shown one event-loop pass after it is placed.
        QTRY_VERIFY(hub->findChild<QWidget *>(u"lucr-5-0"_s) && hub->findChild<QWidget *>(u"lucr-5-0"_s)->isVisible());
        // The works panel may still be loading after its first widget shows, so the screenshot
        // waits for the whole screen to settle, with up to 20 seconds allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_lucrari"_s);
        // The overrides outlive this slot unless they are removed: nullopt drops the temporary
        // folders and an empty function drops the opener stub.
        IsjAjpisPanel::setDosarePentruTeste(std::nullopt);
        platform::setUrlOpenerForTests({});
        awaitVoid(authProvider().logout());
    }

    // Goes from the list to the detail screen three times: to add a row, to see that it was
    // stored, and to see that the second work is read-only.
    void walkLucrariScoala()
    {
        // The secretary opens ISJ → Lucrări, fills work 1, saves, reopens it; work 2 is locked.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // The school year is loaded explicitly after the sign-in and before the menu is opened, so
        // the works list starts with a year in place.
        awaitVoid(anScolarProvider().load());
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_lucrari"_s);
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        // This pointer is used again after each return from a detail screen, which relies on the
        // list staying alive beneath the detail in the router's stack.
        auto *lista = qobject_cast<LucrariScreen *>(top());
        QTRY_VERIFY(!lista->stare().loading);
        saveScreenshot(m_app.face.get(), u"walk_lucrari_scoala"_s);
        lista->selecteaza(0);
        lista->butonDeschide()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrareDetailScreen"_s);
        auto *grila = qobject_cast<LucrareDetailScreen *>(top());
        QTRY_VERIFY(!grila->stare().loading);
        // The new row comes after the school's rows (two in the demo, more at volume).
        const int randNou = static_cast<int>(grila->stare().randuri.size());
        // Row indexes start at zero, so the old row count is the index of the added row: with two
        // rows before, the new editor is awaited at row 2, column 0.
        grila->butonAdaug()->click();
        QLineEdit *camp = nullptr;
        QTRY_VERIFY((camp = qobject_cast<QLineEdit *>(grila->editorCelula(randNou, 0))) != nullptr);
        QTest::keyClicks(camp, u"Ionescu Dan"_s);
        // Unsaved, the back arrow asks the grid's own question; "Renunță" stays.
        QTest::mouseClick(grila->findChild<QToolButton *>(u"appBarInapoi"_s), Qt::LeftButton);
        // The box may be deleted when it closes, and QPointer then turns null by itself. That is
        // why the wait for its closing accepts either a null pointer or a hidden box.
        QPointer<QMessageBox> intrebare;
        QTRY_VERIFY((intrebare = grila->findChild<QMessageBox *>(u"confirmaIesire"_s)) && intrebare->isVisible());
        QVERIFY(!intrebareNesalvate());
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!intrebare || !intrebare->isVisible());
        // The refusal to leave must keep the same screen object on top, since the pointers to the
        // grid and its editor are used again below.
        QCOMPARE(top(), grila);
        QTest::keyClick(camp, Qt::Key_Up);
        saveScreenshot(m_app.face.get(), u"walk_lucrare_grila"_s);
        // The save queue has to be idle before the save button is pressed, so that the button does
        // not meet a save still in progress.
        QTRY_VERIFY(!grila->coada().activa());
        grila->butonSalvare()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        lista->selecteaza(0);
        lista->butonDeschide()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrareDetailScreen"_s);
        // Opening the work again brings up a new detail screen, so the pointer is taken anew from
        // top(); the earlier one belonged to the screen that was closed.
        grila = qobject_cast<LucrareDetailScreen *>(top());
        QTRY_VERIFY(!grila->stare().loading);
        // The rows come from a fresh load, which shows that the save reached the server. With two
        // rows at first, randNou is 2 and three rows are expected.
        QCOMPARE(grila->stare().randuri.size(), randNou + 1);
        grila->butonIesire()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        lista->selecteaza(1);
        lista->butonDeschide()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrareDetailScreen"_s);
        grila = qobject_cast<LucrareDetailScreen *>(top());
        QTRY_VERIFY(!grila->stare().loading);
        QVERIFY(grila->readonly());
        saveScreenshot(m_app.face.get(), u"walk_lucrare_citire"_s);
        grila->butonIesire()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        awaitVoid(authProvider().logout());
    }

    // Follows one choice of disciplines from the picker into a report, its two files, another
    // year, the works section and a second instance of the screen.
    void walkCurriculum()
    {
        // The curriculum inspector: the picker opens by itself, a report is read, saved as a
        // PDF and a workbook, the past year warns, and the choice survives a restart.
        QTemporaryDir dosar;
        // The fake dialogs are declared before the guard below. Locals are destroyed in reverse
        // order, so the guard clears the global pointer while this object still exists.
        platform::FakeFileDialogs dialoguri;
        mru_lucrari::setDialoguriPentruTeste(&dialoguri);
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        // A guard is used because a failed check returns early; the hooks are reset on that way
        // out too.
        const auto curata = qScopeGuard([] {
            mru_lucrari::setDialoguriPentruTeste(nullptr);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"curriculum"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::curriculum)));
        routerProvider().push(u"/curriculum"_s);
        QTRY_COMPARE(top()->objectName(), u"curriculumScreen"_s);
        auto *ecran = qobject_cast<CurriculumScreen *>(top());
        AlegeDisciplineDialog *picker = nullptr;
        // The picker is not asked for by a click, so the walk polls for it, for up to 10 seconds
        // while the screen loads.
        QTRY_VERIFY_WITH_TIMEOUT((picker = ecran->picker()) && picker->isVisible(), 10000);
        QTest::keyClicks(picker->campCautare(), u"romana"_s);
        // The results must have narrowed to a single row before row 0 is ticked, or the tick could
        // land on another discipline.
        QTRY_COMPARE(picker->rezultate()->model()->rowCount(), 1);
        // The tick is written through the model's check-state role, so it needs no pixel position
        // of the checkbox.
        picker->rezultate()->model()->setData(picker->rezultate()->model()->index(0, 0), Qt::Checked,
                                              Qt::CheckStateRole);
        picker->campCautare()->clear();
        QTreeWidgetItem *national = picker->arbore()->topLevelItem(0);
        national->setExpanded(true);
        // The second child of the first branch is ticked as well, so the choice mixes a search
        // result with an item from the tree.
        national->child(1)->setCheckState(0, Qt::Checked);
        saveScreenshot(picker, u"walk_curriculum_discipline"_s);
        picker->aplica()->click();
        QTRY_VERIFY(ecran->panouRapoarte() && !ecran->panouRapoarte()->stare().catalog.isEmpty());
        ecran->panouRapoarte()->alege(u"ore_discipline"_s);
        // The view exists before its data does, hence the double wait: first for the object, then
        // for the end of its loading.
        QTRY_VERIFY_WITH_TIMEOUT(ecran->panouRapoarte()->vizualizare()
                                     && !ecran->panouRapoarte()->vizualizare()->stare().incarca, 10000);
        _RaportDiscipline *viz = ecran->panouRapoarte()->vizualizare();
        QVERIFY(viz->tabelSumar());
        QTRY_VERIFY(viz->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_curriculum_raport"_s);
        QTest::keyClicks(viz->findChild<QLineEdit *>(u"cautaRaport"_s), u"scoala"_s);
        viz->_cap(u"ore"_s);
        // The answers stand in the order of the two saves below, the PDF first and the workbook
        // second. Each save is awaited before the next starts, so the answers cannot be taken out
        // of turn.
        dialoguri.pathAnswers = {dosar.filePath(u"raport.pdf"_s), dosar.filePath(u"raport.xlsx"_s)};
        await(finishedTask(viz->_fisierul(u"pdf"_s)));
        await(finishedTask(viz->_fisierul(u"xlsx"_s)));
        QVERIFY(QFile::exists(dosar.filePath(u"raport.pdf"_s)));
        QVERIFY(QFile::exists(dosar.filePath(u"raport.xlsx"_s)));
        // The hours and the decisions' days reach the sheet as a number and a date.
        const platform::XlsxSheetData raport =
            foaieSalvata(dosar.filePath(u"raport.xlsx"_s), u"walk_curriculum_raport.xlsx"_s);
        // A number written as text would look the same in a screenshot; the cell's type is what
        // tells whether a spreadsheet can calculate with it.
        QVERIFY(test_fixture::celulaSubAntet(raport, u"Ore"_s).isNumber());
        QCOMPARE(test_fixture::celulaSubAntet(raport, u"Data deciziei"_s).type, platform::XlsxCellType::Date);
        // The year change is a task and is awaited before the warning band is looked for, so the
        // band belongs to the newly chosen year.
        await(finishedTask(ecran->alegeAnul(3)));
        QTRY_VERIFY(ecran->bandaAvertisment() && ecran->bandaAvertisment()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);
        saveScreenshot(m_app.face.get(), u"walk_curriculum_an_anterior"_s);
        await(finishedTask(ecran->schimbaSectiunea(1)));
        QTRY_VERIFY(ecran->panouLucrari() && !ecran->panouLucrari()->stare().incarca);
        saveScreenshot(m_app.face.get(), u"walk_curriculum_lucrari"_s);
        const QList<int> alese = ecran->stare().alese;

        // A restart of the screen finds the disciplines remembered and opens no picker.
        QPointer<CurriculumScreen> primul(ecran);
        // Leaving with go() has to destroy the screen, and the QPointer turning null proves it.
        // From here on ecran dangles; only the list copied out of its state may be used.
        routerProvider().go(u"/login"_s);
        QTRY_VERIFY(!primul);
        routerProvider().go(u"/curriculum"_s);
        QTRY_COMPARE(top()->objectName(), u"curriculumScreen"_s);
        auto *din = qobject_cast<CurriculumScreen *>(top());
        // The remembered choice is compared only after the new screen reports that it has started,
        // since before that the list may still be empty.
        QTRY_VERIFY_WITH_TIMEOUT(din->stare().pornit, 10000);
        QCOMPARE(din->stare().alese, alese);
        // That a picker is missing proves something only once nothing is pending. The client must
        // be idle first, or the check could pass just before a late picker opens.
        QVERIFY(test_fixture::clientInactiv(m_app.demo.server));
        QVERIFY(!din->picker());
        awaitVoid(authProvider().logout());
    }

    // Uses two accounts on the same stored orders: the school creates and locks one, then the
    // inspectorate locks the sent ones in bulk.
    void walkActeComenzi()
    {
        // The secretary orders forms and sends one; the inspectorate locks the sent ones.
        const QJsonObject docActe = m_app.demo.server.store().document(u"acte_comenzi"_s);
        platform::FakePrintDialog tipar;
        platform::setPrintDialogForTests(&tipar);
        QStringList deschise;
        // The opener records the local path of each file instead of opening it. It captures the
        // list by reference, so the list must outlive the hook, which the guard below clears.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Besides clearing the hooks, the guard puts back the copy of the orders document taken at
        // the start, so the order added and the locks set here do not stay in the demo store, even
        // after a failed check.
        const auto restaurare = qScopeGuard([&] {
            platform::setPrintDialogForTests(nullptr);
            platform::setUrlOpenerForTests({});
            m_app.demo.server.store().setDocument(u"acte_comenzi"_s, docActe);
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_acte_comenzi"_s);
        QTRY_COMPARE(top()->objectName(), u"acteComenziScreen"_s);
        auto *acte = qobject_cast<ActeComenziScreen *>(top());
        QTRY_VERIFY(!acte->stare().incarcare && acte->findChild<QWidget *>(u"tabelComenzi"_s));
        saveScreenshot(m_app.face.get(), u"walk_acte_comenzi"_s);
        click(u"comandaNoua"_s);
        auto *f = test_fixture::dialogDeschis<FormularComanda>(acte, u"formularComanda"_s);
        QVERIFY(f);
        auto *promotia = f->findChild<QComboBox *>(u"promotia"_s);
        promotia->setCurrentIndex(1);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand to trigger the handler.
        Q_EMIT promotia->activated(1);
        auto *tip = f->findChild<QLineEdit *>(u"tip"_s);
        tip->setText(u"Diplomă de bacalaureat"_s);   // key clicks carry ASCII only
        // An open completer popup would catch the keys meant for the number field typed into next.
        tip->completer()->popup()->hide();
        QTest::keyClicks(f->findChild<QLineEdit *>(u"numarul"_s), u"75"_s);
        // Escape on a changed form has to ask before it closes. The form must still be open
        // afterwards, because the screenshot and the save that follow use it.
        QVERIFY(intreabaLaPlecare(f, [f] { QTest::keyClick(f->findChild<QLineEdit *>(u"numarul"_s), Qt::Key_Escape); }));
        saveScreenshot(f, u"walk_acte_comenzi_formular"_s);
        f->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(acte->stare().mesaj, u"Comanda a fost adăugată."_s);
        // The new order's switch, in the row of the id the stand-in gave it.
        int idNou = 0;
        // The walk does not know the new id in advance, so it takes the largest one in the store
        // as that of the order just added.
        for (const QJsonValue &v : m_app.demo.server.store().list(u"acte_comenzi"_s, u"comenzi"_s))
            idNou = std::max(idNou, v.toObject().value(u"id"_s).toInt());
        // Minus one stands for not found, and the check after the loop stops the walk before it is
        // used as a row.
        int randNou = -1;
        QTRY_VERIFY(acte->tabel());
        // The position in the state's list is used as the row of the table, so the two must keep
        // the same order. An order found at position 3 is switched in row 3, column 4.
        for (int r = 0; r < acte->stare().comenzi.size(); ++r)
            if (acte->stare().comenzi.at(r).value(u"id"_s).toInt() == idNou)
                randNou = r;
        QVERIFY(randNou >= 0);
        lista_fixture::apasaBifaInTabel(acte->tabel(), acte->tabel()->model()->index(randNou, 4));
        QTRY_COMPARE(acte->stare().mesaj, u"Comanda 2026 — Diplomă de bacalaureat este blocată."_s);
        click(u"tiparire"_s);
        QCOMPARE(tipar.jobs.size(), 1);
        click(u"exportExcel"_s);
        // The list of opened files is never emptied: one entry is expected here and two after the
        // inspectorate's export further down.
        QCOMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().endsWith(u"Acte_de_studiu_comenzi.xlsx"_s));
        click(u"appBarInapoi"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);

        // The inspectorate's account signs in directly after the school's, with no logout between
        // the two.
        QVERIFY(await(authProvider().loginDirect(u"isjadmin"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::isjAdmin)));
        routerProvider().push(u"/isj-admin"_s);
        QTRY_COMPARE(top()->objectName(), u"isjAdminHubScreen"_s);
        auto *hub = qobject_cast<IsjAdminHubScreen *>(top());
        hub->taburi()->setCurrentIndex(4);
        IsjActeComenziScreen *isj = nullptr;
        QTRY_VERIFY((isj = qobject_cast<IsjActeComenziScreen *>(hub->continut())) && isj->stare().comenzi);
        QTRY_VERIFY(isj->findChild<QWidget *>(u"tabelComenziIsj"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_acte_comenzi"_s);
        auto *bloc = isj->findChild<QPushButton *>(u"blocheazaAfisate"_s);
        // The demo county's four sent orders, more at volume.
        const QString deBlocat = QString::number(acte_comenzi::deBlocat(isj->_vizibile()).size());
        // The count is taken before the click because locking changes it. It is then expected both
        // in the button's label and in the result message: four orders give "(4)" and "Am blocat 4
        // comenzi."
        QVERIFY(deBlocat.toInt() >= 4);
        QCOMPARE(bloc->text(), u"Blochează ISJ comenzile trimise afișate ("_s + deBlocat + u')');
        bloc->click();
        // The question is searched for from the top-level window, so it is found even if the panel
        // is not its parent.
        QDialog *intrebare = test_fixture::dialogDeschis(isj->window(), u"confirmaActiune"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(isj->stare().mesaj, u"Am blocat "_s + deBlocat + u" comenzi."_s);
        isj->findChild<QPushButton *>(u"excelIsj"_s)->click();
        QCOMPARE(deschise.size(), 2);
        QVERIFY(deschise.last().endsWith(u"Comenzi_acte_de_studii.xlsx"_s));
        awaitVoid(authProvider().logout());
    }

    // Unlike the other walks, this one goes through the visible login form, so it also checks that
    // the account is routed to its own screen without a push.
    void walkContabilitate()
    {
        // The accountant signs in and lands on the register: a unit is added, then its project
        // (a stop before the start refused in the dialog), a contract keeps its invalid agency,
        // a value is renamed, a used one made invalid, a delete refused; each kind of
        // situation is read and searched, its workbook saved; then the own works.
        QTemporaryDir dosar;
        platform::FakeFileDialogs dialoguri;
        mru_lucrari::setDialoguriPentruTeste(&dialoguri);
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        const auto curata = qScopeGuard([] {
            mru_lucrari::setDialoguriPentruTeste(nullptr);
            platform::setUrlOpenerForTests({});
        });
        click(u"rowIsj"_s);
        click(u"isjContabilitate"_s);
        auto *judet = w<QComboBox>(u"judetCombo"_s);
        // The county is found by its data code instead of its position, so the order of the list
        // does not matter. The signal is emitted by hand because a programmatic change does not
        // send activated.
        judet->setCurrentIndex(judet->findData(u"dd"_s));
        Q_EMIT judet->activated(judet->currentIndex());
        type(u"userField"_s, u"contabilitate"_s);
        type(u"parolaField"_s, u"demo1234"_s);
        click(u"loginButton"_s);
        QTRY_COMPARE(routerProvider().location(), u"/contabilitate"_s);
        QTRY_COMPARE(top()->objectName(), u"contabilitateScreen"_s);
        auto *ecran = qobject_cast<ContabilitateScreen *>(top());
        ProiectePanou *panou = ecran->proiecte();
        QTRY_VERIFY_WITH_TIMEOUT(panou->unitati(), 10000);
        _UnitatiProiecte *unitati = panou->unitati();

        // A unit added is chosen at once.
        unitati->findChild<QPushButton *>(u"pro_unitate_noua"_s)->click();
        _DialogUnitate *alegere = nullptr;
        QTRY_VERIFY((alegere = ecran->findChild<_DialogUnitate *>(u"dialogUnitate"_s)) && alegere->isVisible());
        QTest::keyClicks(alegere->cautare(), u"Colegiul"_s);
        QVERIFY(lista_fixture::clicPeTitlu(alegere->lista(), u"Colegiul Național Demo"_s));
        // The add button stays disabled until a unit is picked, so its becoming enabled confirms
        // that the click on the title was taken.
        QTRY_VERIFY(alegere->findChild<QPushButton *>(u"adaugaUnitatea"_s)->isEnabled());
        saveScreenshot(alegere, u"walk_contabilitate_unitate_noua"_s);
        alegere->findChild<QPushButton *>(u"adaugaUnitatea"_s)->click();
        QTRY_VERIFY(unitati->stare().mesaj && !unitati->stare().ocupat);
        // The state must name the id of the added unit, 505, as the selected one; the project
        // created next depends on that selection.
        QCOMPARE(unitati->stare().ales, std::optional<int>(505));

        // Its project: a stop before the start stays in the dialog.
        QTRY_VERIFY(unitati->findChild<QPushButton *>(u"pro_proiect_nou"_s));
        // One turn of the event loop lets queued work, such as deferred deletion of replaced
        // widgets, run before the button is looked up and clicked. The other zero waits in this
        // walk serve the same end.
        QTest::qWait(0);
        unitati->findChild<QPushButton *>(u"pro_proiect_nou"_s)->click();
        QPointer<kit::DialogSalvare> proiect;
        QTRY_VERIFY((proiect = ecran->findChild<kit::DialogSalvare *>(u"dialogProiect"_s)) && proiect->isVisible());
        QTest::keyClicks(proiect->findChild<QTextEdit *>(u"pro_denumire"_s), u"Laborator de robotica"_s);
        QVERIFY(intreabaLaPlecare(proiect, [&] {
            QTest::keyClick(proiect->findChild<QTextEdit *>(u"pro_denumire"_s), Qt::Key_Escape);
        }));
        // The dates are typed into their fields, as dd.MM.yyyy.
        const auto alegeZiWalk = [&](int pozitie, QDate zi) {
            // Fields are addressed by their position among the dialog's date fields: 0 is the
            // start and 1 the stop. Selecting the whole text first makes the typed date replace
            // the old one; 1 September 2025 is typed as 01.09.2025.
            QLineEdit *text = proiect->findChildren<_CampData *>().at(pozitie)->camp()->camp();
            QTest::mouseClick(text, Qt::LeftButton);
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(text, zi.toString(u"dd.MM.yyyy"_s));
        };
        // The stop of 1 August 2025 is a month before the start of 1 September 2025, so the save
        // must be refused and the dialog stay open. Only the stop is then corrected, to 31 August
        // 2026.
        alegeZiWalk(0, QDate(2025, 9, 1));
        alegeZiWalk(1, QDate(2025, 8, 1));
        // The field shows the date by day first but returns it in ISO form. Waiting for that value
        // makes sure the typed text was taken in before the save.
        QTRY_COMPARE(proiect->findChildren<_CampData *>().at(1)->text(), u"2025-08-01"_s);
        proiect->findChild<QPushButton *>(u"pro_salveaza"_s)->click();
        QTRY_COMPARE(proiect->eroare(), u"Data stop este înaintea datei de start."_s);
        saveScreenshot(proiect, u"walk_contabilitate_proiect_refuzat"_s);
        alegeZiWalk(1, QDate(2026, 8, 31));
        QTRY_COMPARE(proiect->findChildren<_CampData *>().at(1)->text(), u"2026-08-31"_s);
        proiect->findChild<QPushButton *>(u"pro_salveaza"_s)->click();
        // A successful save may delete the dialog, so the null pointer counts as no error.
        // Comparing texts, and not just a condition, puts the dialog's message in the test output
        // when it refuses.
        QTRY_COMPARE(proiect ? proiect->eroare() : QString(), QString());
        QTRY_VERIFY(!proiect || !proiect->isVisible());
        QTRY_COMPARE(unitati->stare().mesaj ? unitati->stare().mesaj->text : QString(),
                     u"Proiectul a fost adăugat. Adăugați contractul de finanțare."_s);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_proiect"_s);

        // A contract whose agency is no longer valid keeps it.
        unitati->alegeUnitatea(501);
        QTest::qWait(0);
        QWidget *randContract = nullptr;
        // More than one widget can carry this name, so the one visible within the screen is taken.
        // The lambda needs its written return type, because a QWidget pointer and nullptr would
        // not deduce to the same type.
        QTRY_VERIFY((randContract = [&]() -> QWidget * {
            for (QWidget *r : unitati->findChildren<QWidget *>(u"contract_102"_s))
                if (r->isVisibleTo(ecran))
                    return r;
            return nullptr;
        }()));
        randContract->findChild<QToolButton *>(u"modificaContract"_s)->click();
        QPointer<kit::DialogSalvare> contract;
        QTRY_VERIFY((contract = ecran->findChild<kit::DialogSalvare *>(u"dialogContract"_s)) && contract->isVisible());
        QCOMPARE(contract->findChild<QComboBox *>(u"pro_agent"_s)->currentText(), u"Agenția veche demo"_s);
        saveScreenshot(contract, u"walk_contabilitate_contract"_s);
        contract->findChild<QPushButton *>(u"pro_salveaza"_s)->click();
        QTRY_VERIFY(!contract || !contract->isVisible());
        // The contract is saved untouched, so the agent id in the last request shows that the
        // dialog sent back the agency it was given, 2, and did not swap it for a valid one.
        QCOMPARE(m_app.demo.server.last(u"contabilitate_proiecte_contract_salveaza"_s).json.toObject().value(u"agent"_s).toInt(),
                 2);

        // The nomenclatures: a rename, a used value made invalid, a refused delete.
        panou->taburi()->setCurrentIndex(2);
        _Nomenclatoare *nom = panou->nomenclatoare();
        // Finds the row of a value inside the visible container of its list. It returns null when
        // there is no match, and the callers use the result directly, so the list and id must name
        // a value now on the page.
        const auto valoare = [&](const QString &lista, int id) {
            QWidget *gasit = nullptr;
            for (QWidget *c : nom->findChildren<QWidget *>(u"lista_"_s + lista))
                if (c->isVisibleTo(ecran))
                    for (QWidget *r : c->findChildren<QWidget *>(u"valoare_"_s + QString::number(id)))
                        gasit = r;
            return gasit;
        };
        // Edits one value and waits for its success. An empty name leaves the text alone and
        // nullopt leaves the checkbox alone, so one call can change either or both.
        const auto editeaza = [&](const QString &lista, int id, const QString &nume, std::optional<bool> valid) {
            QTest::qWait(0);
            valoare(lista, id)->findChild<QToolButton *>(u"modificaValoare"_s)->click();
            QPointer<kit::DialogSalvare> d;
            QTRY_VERIFY((d = ecran->findChild<kit::DialogSalvare *>(u"dialogNomenclator"_s)) && d->isVisible());
            if (!nume.isEmpty())
                d->findChild<QLineEdit *>(u"nom_denumire"_s)->setText(nume);
            if (valid)
                d->findChild<QCheckBox *>(u"nom_valid"_s)->setChecked(*valid);
            d->findChild<QPushButton *>(u"nom_salveaza"_s)->click();
            QTRY_VERIFY(!d || !d->isVisible());
            // The dialog closing is not enough: the panel must also be idle and show a success
            // message before the next edit starts.
            QTRY_VERIFY(!nom->ocupata() && nom->mesaj() && nom->mesaj()->succes);
        };
        editeaza(u"fond"_s, 2, u"Fonduri europene (demo)"_s, std::nullopt);
        editeaza(u"agent"_s, 1, {}, false);
        // Meanwhile a unit's contract takes the local budget: the server refuses its delete.
        QJsonObject doc = m_app.demo.server.store().document(u"contabilitate"_s);
        // Qt's JSON classes are values, so these are copies. The change is made on the innermost
        // object and each level is put back into its parent; leaving out one insert would lose it.
        QJsonObject nomenclatoare = doc.value(u"nomenclatoare"_s).toObject();
        QJsonObject fond = nomenclatoare.value(u"fond"_s).toObject();
        QJsonArray valori = fond.value(u"valori"_s).toArray();
        // Array index 2 is the third entry, which the page lists under id 3. Only the server's
        // store is changed, so the page already loaded still offers the delete.
        QJsonObject local = valori.at(2).toObject();
        local.insert(u"folosit"_s, 1);
        valori.replace(2, local);
        fond.insert(u"valori"_s, valori);
        nomenclatoare.insert(u"fond"_s, fond);
        doc.insert(u"nomenclatoare"_s, nomenclatoare);
        m_app.demo.server.store().setDocument(u"contabilitate"_s, doc);
        QTest::qWait(0);
        valoare(u"fond"_s, 3)->findChild<QToolButton *>(u"stergeValoare"_s)->click();
        QDialog *intrebare = nullptr;
        QTRY_VERIFY((intrebare = ecran->window()->findChild<QDialog *>(u"confirmaActiune"_s)) && intrebare->isVisible());
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        // The message left by the last edit was a success, so waiting for a failed one tells the
        // server's refusal apart from it.
        QTRY_VERIFY(nom->mesaj() && !nom->mesaj()->succes);
        QCOMPARE(nom->mesaj()->text, u"Valoarea „Buget local demo” este folosită în contracte și nu se poate șterge."_s);
        // The refusal must be tied to the list it concerns, here the funding list.
        QCOMPARE(nom->mesaj()->zona, u"fond"_s);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_nomenclatoare"_s);

        // Each kind of situation, searched, and the workbook.
        panou->taburi()->setCurrentIndex(1);
        ProiecteSituatii *situatii = panou->situatii();
        // The kinds come from the application's own list, so one added there is walked too, and
        // its demo data must then yield at least one row.
        for (const contabilitate::Fel &fel : contabilitate::feluri()) {
            situatii->alegeFelul(fel.valoare);
            QTRY_VERIFY_WITH_TIMEOUT(situatii->tabel() && situatii->tabel()->date(), 10000);
            QVERIFY(!situatii->tabel()->date()->randuri().isEmpty());
        }
        // Taken after the loop, so this is the table of the last kind. The counts and headings
        // checked below belong to that one.
        TabelSituatie *tabel = situatii->tabel();
        QTRY_VERIFY(tabel->cautare() && tabel->cautare()->isVisible());
        // The total over all rows is kept before the search. With one row of three left, a
        // different total shows that the sum follows the filter.
        const QString totalToate = tabel->date()->textTotal(3);
        QTest::keyClicks(tabel->cautare(), u"cf-102"_s);
        QCOMPARE(tabel->numar()->text(), u"1 din 3 rânduri"_s);
        QVERIFY(tabel->date()->textTotal(3) != totalToate);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_situatie"_s);
        tabel->cautare()->clear();
        // The answer has no extension, while the file checked for is situatie.xlsx, so the save is
        // expected to add it.
        dialoguri.pathAnswers = {dosar.filePath(u"situatie"_s)};
        await(finishedTask(tabel->_salveazaExcel()));
        QVERIFY(QFile::exists(dosar.filePath(u"situatie.xlsx"_s)));
        const platform::XlsxSheetData situatie =
            foaieSalvata(dosar.filePath(u"situatie.xlsx"_s), u"walk_contabilitate_situatie.xlsx"_s);
        QVERIFY(test_fixture::celulaSubAntet(situatie, u"Buget aprobat"_s).isNumber());
        QVERIFY(test_fixture::celulaSubAntet(situatie, u"Diferență"_s).isNumber());

        // The own works, under the year choice.
        await(finishedTask(ecran->schimbaTabul(1)));
        QTRY_VERIFY_WITH_TIMEOUT(ecran->panouLucrari() && !ecran->panouLucrari()->stare().incarca, 10000);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_lucrari"_s);
        awaitVoid(authProvider().logout());
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstWalkInspectorat)
#include "tst_walk_inspectorat.moc"
