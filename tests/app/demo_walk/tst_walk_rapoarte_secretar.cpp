/*
 * Walks the secretary's report, document and statistics screens through the running interface:
 * each test slot logs in, reaches its screen by clicks or a pushed route, and drives the real
 * widgets. Loading and exporting are followed by polling the screen's state or the size of a list
 * of opened paths, so a step starts after the one before has shown its result. Openers that only
 * record paths stand in for launching a program. Three of the slots redirect the user folders to a
 * temporary directory, a setting shared by the process that a scope guard puts back on exit.
 */
#include "demo_walk.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/diriginte/situatie_elevi_model.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/diriginte/raport_consiliu_dialog.h"
#include "screens/diriginte/situatie_elevi_view.h"
#include "screens/rapoarte/absente_scoala_screen.h"
#include "screens/rapoarte/absente_zi_intreaga_screen.h"
#include "screens/diriginte/carnet_raport_screen.h"
#include "screens/rapoarte/rapoarte_secretar_screen.h"
#include "screens/rapoarte/situatie_elevi_secretar_screen.h"
#include "screens/secretariat/secretariat_documente_dialogs.h"
#include "screens/secretariat/secretariat_documente_screen.h"
#include "screens/statistici/import_bac_screen.h"
#include "screens/statistici/import_stat400_screen.h"
#include "screens/statistici/situatii_statistice_screen.h"
#include "screens/statistici/statistici_ui.h"
#include "support/lista_fixture.h"
#include "support/registre_statistici.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"

using namespace Qt::StringLiterals;

// The check macros leave the enclosing function with a bare return, so the helper and the lambdas
// that use them must return void; a value-returning helper would not compile with them inside.
class TstWalkRapoarteSecretar : public DemoWalk
{
    Q_OBJECT

private:
    // The record-book report opened from the hub's tile: a class loaded, the detail filtered
    // and its workbook, the absences statement and one pupil's record book saved and opened.
    void walkCarnetRaport(const std::function<bool(const QString &, QString *)> &deschide)
    {
        // The caller must have clicked the tile already: the screen is taken from the top of the
        // navigation stack, not opened here.
        auto *ecran = qobject_cast<CarnetRaportScreen *>(top());
        QVERIFY(ecran);
        QStringList fisiere;
        // Each path is counted in this walk's own list and then passed to the caller's opener,
        // whose list grows by the same five files. The local list is captured by reference, so no
        // export may run after this method returns; the caller pops the screen right afterwards.
        ecran->deschizator = [&fisiere, deschide](const QString &cale, QString *motiv) {
            fisiere.append(cale);
            return deschide(cale, motiv);
        };
        QVERIFY(test_fixture::alegeInLista(w<QComboBox>(u"comboClasa"_s), u"Clasa a V-a A"_s));
        click(u"incarca"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        test_fixture::tasteaza(w<QLineEdit>(u"filtruNume"_s), u"vasile"_s);
        click(u"exportExcel"_s);
        // The next export is clicked once the previous path has arrived. This fixes the order in
        // the list: detail workbook at 0, absences at 1, record book at 2, yearly averages at 3,
        // summary at 4.
        QTRY_COMPARE(fisiere.size(), 1);
        click(u"exportAbsente"_s);
        QTRY_COMPARE(fisiere.size(), 2);
        QVERIFY(lista_fixture::apasaInTabel(ecran->findChild<QTableView *>(u"tabelSumar"_s), 0, u"carnet"_s, 1));
        QTRY_COMPARE(fisiere.size(), 3);
        click(u"exportMedii"_s);
        QTRY_COMPARE(fisiere.size(), 4);
        click(u"exportSumar"_s);
        QTRY_COMPARE(fisiere.size(), 5);
        // The file name drops the "Clasa" of the combo box entry and turns spaces into
        // underscores: "Clasa a V-a A" gives "a_V-a_A".
        QVERIFY(fisiere[3].endsWith(u"/Medii_anuale_a_V-a_A.pdf"_s));
        QVERIFY(fisiere[4].endsWith(u"/Sumar_elevi_a_V-a_A.pdf"_s));
        // A date filter chosen in its calendar by the keyboard: Enter takes the day it opens on.
        click(u"filtruDataDe"_s);
        QCalendarWidget *calendar = nullptr;
        // The lookup is repeated inside the wait because the calendar may not exist or be shown at
        // once after the click.
        QTRY_VERIFY((calendar = ecran->findChild<QCalendarWidget *>()) && calendar->isVisible());
        // QCalendarWidget draws its days in an inner table view, and that view handles the keys,
        // so the focus and Enter go there and not to the calendar itself.
        auto *zile = calendar->findChild<QTableView *>();
        zile->setFocus();
        QTest::keyClick(zile, Qt::Key_Return);
        // The clear button becoming visible is the proof that a date was really set; clicking it
        // removes the filter again.
        QTRY_VERIFY(w<QPushButton>(u"stergeDatele"_s)->isVisible());
        click(u"stergeDatele"_s);
        for (const QString &cale : std::as_const(fisiere))
            QVERIFY(QFile::exists(cale));
        saveScreenshot(m_app.face.get(), u"walk_carnet_raport"_s);
    }

private Q_SLOTS:
    // The secretary opens the menu's "Secretariat" tile, picks a class and a pupil, fills
    // each dialog and gets both papers opened from the documents folder.
    void walkSecretariatDocumente()
    {
        QTemporaryDir acasa;
        platform::setUserFoldersRootForTests(acasa.path());   // the papers land in a home of the walk's own
        // Declared after the temporary directory, so it runs before that directory is deleted and
        // the override never points at a removed folder.
        const auto inapoi = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        click(u"menu_admin_catalog"_s);
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
        click(u"menu_secretariat_documente"_s);
        QCOMPARE(routerProvider().location(), u"/secretariat-documente"_s);
        auto *ecran = qobject_cast<SecretariatDocumenteScreen *>(top());
        QVERIFY(ecran);
        QStringList deschise;
        // Reports success without starting any program; the list size then tells when a paper is
        // ready.
        ecran->deschizator = [&deschise](const QString &cale, QString *) {
            deschise.append(cale);
            return true;
        };
        // Rows are looked up once, without retry, so the class list must be filled before the
        // lookup below. The pupil list gets the same wait after the class is picked.
        QTRY_VERIFY(!ecran->stare().claseLoading);
        // Finds the row by its title, not by a fixed position, so a changed order in the demo data
        // does no harm. A missing title fails with that title in the message.
        const auto alegeRand = [ecran](const QString &lista, const QString &titlu) {
            kit::ListaCarduri *l = lista_fixture::lista(ecran, lista);
            const int rand = lista_fixture::rand(l, titlu);
            QVERIFY2(rand >= 0, qPrintable(titlu));
            lista_fixture::clic(l, rand);
        };
        alegeRand(u"listaClase"_s, u"a V-a A"_s);
        QTRY_VERIFY(!ecran->stare().eleviLoading);
        alegeRand(u"listaElevi"_s, u"Georgescu Ana"_s);

        click(u"adeverinta"_s);
        auto *adeverinta = ecran->findChild<AdeverintaDialog *>();
        QVERIFY(adeverinta);
        QTest::keyClicks(adeverinta->campNr(), u"2841"_s);
        adeverinta->campScop()->setPlainText(u"la Casa de Cultură"_s);
        // Escape on a filled dialog must raise the leave question, and the dialog has to stay open
        // with its fields afterwards, because the next step generates the paper from it.
        QVERIFY(intreabaLaPlecare(adeverinta, [adeverinta] { QTest::keyClick(adeverinta, Qt::Key_Escape); }));
        QTest::mouseClick(adeverinta->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 1);
        // Waits for the generating state to clear as well as for the path, so the second paper is
        // not requested while the first is still being finished.
        QTRY_VERIFY(!ecran->stare().generating);

        click(u"situatie"_s);
        auto *situatie = ecran->findChild<SituatieDialog *>();
        QVERIFY(situatie);
        QTest::mouseClick(situatie->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 2);
        // Only the fixed part of the name is compared, since more text follows the pupil's name;
        // the full path is printed on failure.
        QVERIFY2(deschise[0].contains(u"/veridan3_secretariat/ADEVERINTA_Georgescu_Ana_"_s), qPrintable(deschise[0]));
        QVERIFY(deschise[1].contains(u"/veridan3_secretariat/SITUATIE_SCOLARA_Georgescu_Ana_"_s));
        QVERIFY(deschise[0].startsWith(acasa.path()));
        for (const QString &cale : deschise)
            QVERIFY(QFile::exists(cale));
        saveScreenshot(m_app.face.get(), u"walk_secretariat_documente"_s);
        click(u"iesireEcran"_s);
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // The secretary opens "Rapoarte secretar" from the group menu, gets a class report saved
    // and opened, then loads and exports both absence screens and opens a screen still to come.
    void walkRapoarteSecretar()
    {
        QTemporaryDir acasa;
        // The temporary home starts empty, and the class report is expected in this folder.
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        const auto inapoi = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        click(u"menu_admin_catalog"_s);
        click(u"menu_rapoarte_secretar"_s);
        QCOMPARE(routerProvider().location(), u"/rapoarte-secretar"_s);
        auto *hub = qobject_cast<RapoarteSecretarScreen *>(top());
        QVERIFY(hub);
        QStringList deschise;
        // One list serves the hub, both absence screens and the record book. It holds 1 path after
        // the class report, 2 and 3 after the absence exports, and 8 once the record book has
        // added its five.
        const auto deschide = [&deschise](const QString &cale, QString *) {
            deschise.append(cale);
            return true;
        };
        hub->deschizator = deschide;
        QTRY_VERIFY(!hub->stare().claseLoading);
        auto *clasa = w<QComboBox>(u"comboClasa"_s);
        clasa->setCurrentIndex(clasa->findText(u"a V-a A"_s));
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand.
        Q_EMIT clasa->activated(clasa->currentIndex());
        click(u"genereaza"_s);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise[0].endsWith(u"/Downloads/Raport_toti_elevii_a_V-a_A_5.xlsx"_s));
        saveScreenshot(m_app.face.get(), u"walk_rapoarte_secretar"_s);

        // The tiles share one object name and are told apart by their "cheie" property. An unknown
        // key clicks nothing, and the cast that follows then fails the walk.
        const auto tile = [hub](const QString &cheie) {
            for (auto *t : hub->findChildren<kit::CardClic *>(u"tile"_s))
                if (t->property("cheie").toString() == cheie)
                    QTest::mouseClick(t, Qt::LeftButton);
        };
        // Each absence screen: opened from its tile, loaded for the whole year, exported, closed.
        const auto absente = [&](const QString &cheie, auto *ecran, qsizetype fisiere) {
            tile(cheie);
            // The argument only carries the screen's type: callers pass a typed null pointer, and
            // the generic lambda reads the class from it to cast the screen now on top.
            ecran = qobject_cast<std::remove_pointer_t<decltype(ecran)> *>(top());
            QVERIFY(ecran);
            ecran->deschizator = deschide;
            click(u"incarca"_s);
            QTRY_VERIFY(ecran->stare().loaded);
            // Under the program's style "Export Excel" stands level with the search field.
            QCOMPARE(w<QPushButton>(u"exportExcel"_s)->geometry().center().y(),
                     w<QLineEdit>(u"cautare"_s)->geometry().center().y());
            click(u"exportExcel"_s);
            QTRY_COMPARE(deschise.size(), fisiere);
            saveScreenshot(m_app.face.get(), u"walk_"_s + cheie);
            // Popping must bring back the very same hub object, not a new one, since later steps
            // go on using its pointer.
            routerProvider().pop();
            QCOMPARE(top(), hub);
        };
        // The last argument is the running total of opened files. The class report is already in
        // the list, so the first absence export makes 2 and the second 3.
        absente(u"absente_scoala"_s, static_cast<AbsenteScoalaScreen *>(nullptr), 2);
        absente(u"absente_zi_intreaga"_s, static_cast<AbsenteZiIntreagaScreen *>(nullptr), 3);
        for (const QString &cale : deschise)
            QVERIFY(cale.startsWith(acasa.path()) && QFile::exists(cale));

        tile(u"carnet_note"_s);
        walkCarnetRaport(deschide);
        routerProvider().pop();
        QCOMPARE(top(), hub);
        // Visiting the other screens through their tiles must leave the hub's own report choice as
        // it was.
        QCOMPARE(hub->stare().raport, u"toti_elevii"_s);
        click(u"iesireEcran"_s);
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // The secretary opens the statistics from the group menu, imports a BAC and a report-400
    // workbook, reloads the chapters that count them, picks a structure, exports a chapter and
    // deletes the report-400 import.
    void walkSituatiiStatistice()
    {
        QTemporaryDir dir;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        click(u"menu_admin_catalog"_s);
        click(u"menu_statistici"_s);
        QCOMPARE(routerProvider().location(), u"/situatii-statistice"_s);
        auto *forme = qobject_cast<SituatiiStatisticeScreen *>(top());
        QVERIFY(forme);
        // A chapter counts as settled whether it ended with data or with an error, so loading is
        // over when the two sizes add up to 12. It therefore cannot tell that a given chapter has
        // data.
        const auto gata = [forme] { return forme->stare()._date.size() + forme->stare()._erori.size() == 12; };
        QTRY_VERIFY(gata());
        // Serves both imports and the later deletion, because it searches the screen on top at the
        // moment of the call. The dialog may appear after the click, hence the wait.
        const auto confirma = [this] {
            statistici_ui::DialogStatistici *d = nullptr;
            QTRY_VERIFY((d = top()->findChild<statistici_ui::DialogStatistici *>()) != nullptr);
            d->findChild<QAbstractButton *>(u"confirma"_s)->click();
        };

        click(u"importBac"_s);
        QTRY_COMPARE(top()->objectName(), u"importBacScreen"_s);
        // Holds the scripted answers in the order the walk needs them: BAC workbook, report-400
        // workbook, export path. The screens get a pointer to this local object, so it has to
        // outlive every import and export below.
        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/bac.xlsx"_s, u"bac.xlsx"_s, test_fixture::registruBacDemo(8)}});
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/r400.xlsx"_s, u"r400.xlsx"_s, test_fixture::registru400Demo(12)}});
        // Given without an extension; the export has to add ".xlsx", as the check on the finished
        // file shows.
        dialoguri.pathAnswers.append(dir.filePath(u"Sc22_Cap2"_s));
        auto *bac = qobject_cast<ImportBacScreen *>(top());
        bac->setFileDialogs(&dialoguri);
        click(u"importa"_s);
        confirma();
        // The demo workbook was built with 8 entries, and all of them must be counted as imported.
        QTRY_COMPARE(bac->stare().total, 8);
        saveScreenshot(m_app.face.get(), u"walk_import_bac"_s);
        routerProvider().pop();

        QTRY_COMPARE(top()->objectName(), u"situatiiStatisticeScreen"_s);
        click(u"importRaport400"_s);
        QTRY_COMPARE(top()->objectName(), u"importStat400Screen"_s);
        auto *r400 = qobject_cast<ImportStat400Screen *>(top());
        r400->setFileDialogs(&dialoguri);
        click(u"importa"_s);
        confirma();
        QTRY_COMPARE(r400->_nrImportat(), 12);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"situatiiStatisticeScreen"_s);

        // Coming back reloads nothing: the secretary reloads the chapters that now have data.
        QTabBar *taburi = forme->findChild<QTabWidget *>()->tabBar();
        // A tab is not a widget of its own, so the click is sent to the tab bar at the centre of
        // the tab's rectangle. Index 2 is the third tab.
        QTest::mouseClick(taburi, Qt::LeftButton, {}, taburi->tabRect(2).center());
        for (QWidget *corp : forme->findChildren<QWidget *>(u"corpCapitol"_s)) {
            const QString cheie = corp->property("cheie").toString();
            if (cheie == u"dim|nationalitate|primargimn|sfarsit" || cheie == u"bac_cap5")
                QTest::mouseClick(corp->findChild<QAbstractButton *>(u"reincarca"_s), Qt::LeftButton);
        }
        // Looks for each chapter's data by key, because the combined count of 12 would also be
        // satisfied by a chapter that ended in an error.
        QTRY_VERIFY(forme->stare()._date.contains(u"dim|nationalitate|primargimn|sfarsit"_s));
        QTRY_VERIFY(forme->stare()._date.contains(u"bac_cap5"_s));
        QCOMPARE(forme->stare()._date.value(u"dim|nationalitate|primargimn|sfarsit"_s).value(u"total"_s).toObject()
                     .value(u"total"_s).toInt(), 12);
        saveScreenshot(m_app.face.get(), u"walk_situatii_statistice"_s);

        QVERIFY(test_fixture::alegeInLista(w<QComboBox>(u"structura"_s), u"Structura Sat Nou"_s));
        QTRY_VERIFY(gata());
        // The same 12 imported entries are now narrowed to the chosen structure, which holds 4 of
        // them.
        QCOMPARE(forme->stare()._date.value(u"dim|nationalitate|primargimn|sfarsit"_s).value(u"total"_s).toObject()
                     .value(u"total"_s).toInt(), 4);
        forme->setFileDialogs(&dialoguri);
        for (QWidget *corp : forme->findChildren<QWidget *>(u"corpCapitol"_s))
            if (corp->property("cheie").toString() == u"dim|nationalitate|primargimn|sfarsit"_s)
                QTest::mouseClick(corp->parentWidget()->findChild<QAbstractButton *>(u"exportExcel"_s), Qt::LeftButton);
        // Checked without waiting, so the export must have written its file by the time the click
        // returns.
        QVERIFY(QFile::exists(dir.filePath(u"Sc22_Cap2.xlsx"_s)));
        saveScreenshot(m_app.face.get(), u"walk_situatii_statistice_structura"_s);

        click(u"importRaport400"_s);
        QTRY_COMPARE(top()->objectName(), u"importStat400Screen"_s);
        // Fetched again because the earlier import screen was popped. The count of 12 on the
        // reopened screen shows that the import outlives the screen that made it.
        r400 = qobject_cast<ImportStat400Screen *>(top());
        QTRY_COMPARE(r400->_nrImportat(), 12);
        click(u"stergeImport"_s);
        confirma();
        QTRY_COMPARE(r400->_nrImportat(), 0);
        saveScreenshot(m_app.face.get(), u"walk_import_stat400"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"situatiiStatisticeScreen"_s);
    }

    // The secretary picks a class, filters its pupils, changes class to see the filters reset,
    // then returns to the first class and opens its council report from the PDF preview.
    void walkSituatieEleviSecretar()
    {
        QTemporaryDir acasa;
        QDir(acasa.path()).mkpath(u"Documents"_s);
        platform::setUserFoldersRootForTests(acasa.path());
        QStringList deschise;
        // This screen's file is caught at the process-wide URL opener, where the other walks
        // replace the opener of a single screen. The URL is turned back into a local path for the
        // checks.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Both overrides are undone together, and before the path list they write to is destroyed,
        // since the guard is declared after it.
        const auto inapoi = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/rapoarte-secretar"_s);
        auto *hub = qobject_cast<RapoarteSecretarScreen *>(top());
        QVERIFY(hub);
        for (auto *t : hub->findChildren<kit::CardClic *>(u"tile"_s))
            if (t->property("cheie").toString() == u"situatie_observatii"_s)
                QTest::mouseClick(t, Qt::LeftButton);
        auto *ecran = qobject_cast<SituatieEleviSecretarScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading);
        // Gives the event loop a moment to lay out and paint before the picture is taken.
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_situatie_secretar_alegeti"_s);
        auto *clasa = w<QComboBox>(u"comboClasa"_s);
        const auto alege = [&](const QString &nume) {
            clasa->setCurrentIndex(clasa->findText(nume));
            Q_EMIT clasa->activated(clasa->currentIndex());
        };
        alege(u"a V-a A"_s);
        // The view is asked for again after each class change instead of keeping the old pointer,
        // as the screen may hold a different one by then.
        SituatieEleviView *view = ecran->view();
        QVERIFY(view);
        QTRY_VERIFY(!view->seIncarca() && view->situatie().has_value());
        QTest::mouseClick(view->findChild<QToolButton *>(u"tip_negativ"_s), Qt::LeftButton);
        QTRY_COMPARE(view->tip(), u"negativ"_s);
        QVERIFY(test_fixture::alegeInLista(view->findChild<QComboBox *>(u"minNegative"_s), u"Cel puțin 1 negative"_s));
        QTRY_COMPARE(view->minNegative(), 1);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_situatie_secretar_filtre"_s);
        // The demo class must have at least one pupil left after both filters, so the picture does
        // not show an empty table.
        QVERIFY(view->model()->rowCount() > 0);

        alege(u"a VI-a A"_s);
        QVERIFY(ecran->view());
        QTRY_VERIFY(!ecran->view()->seIncarca());
        // Neither filter may carry over to another class: the type returns to "toate" and the
        // minimum from 1 to 0.
        QCOMPARE(ecran->view()->tip(), u"toate"_s);
        QCOMPARE(ecran->view()->minNegative(), 0);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_situatie_secretar_alta_clasa"_s);

        alege(u"a V-a A"_s);
        view = ecran->view();
        QTRY_VERIFY(!view->seIncarca() && view->situatie().has_value());
        view->findChild<QPushButton *>(u"raportPdf"_s)->click();
        RaportConsiliuDialog *optiuni = nullptr;
        QTRY_VERIFY((optiuni = view->findChild<RaportConsiliuDialog *>()) && optiuni->isVisible());
        optiuni->findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        // Producing the PDF can take longer than the default wait of the polling macros, so up to
        // 20 seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(view->previzualizare() && view->previzualizare()->isVisible(), 20000);
        view->previzualizare()->findChild<QPushButton *>(u"actiune"_s)->click();
        // Compared at once, so the preview's button must call the opener before its click returns.
        QCOMPARE(deschise.size(), 1);
        // Here the class name is also lower-cased and its hyphen replaced: "a V-a A" becomes
        // "a_v_a_a", unlike the "a_V-a_A" of the other reports.
        QVERIFY(deschise.first().startsWith(acasa.path() + u"/Documents/Secretariat/Situatia_elevilor_a_v_a_a_"_s));
        QVERIFY(QFile::exists(deschise.first()));
        // The report lies in a temporary directory that vanishes with this walk, so it is copied
        // next to the pictures when a folder for them is set in the environment.
        if (const QByteArray dir = qgetenv("VERIDAN_SCREENSHOTS"); !dir.isEmpty())
            QFile::copy(deschise.first(), QString::fromLocal8Bit(dir) + u"/walk_raport_consiliu_secretar.pdf"_s);
        view->previzualizare()->close();
        // Generation counts as running until the preview is closed, so its end is awaited before
        // the screen is popped.
        QTRY_VERIFY(!view->genereaza());
        routerProvider().pop();
        QCOMPARE(top(), hub);
        QCOMPARE(hub->stare().raport, u"toti_elevii"_s);
        routerProvider().pop();
    }
};

// Creates the application and runs the private slots; walkCarnetRaport is an ordinary method and
// runs only when the reports walk calls it. The moc output is included below because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TstWalkRapoarteSecretar)
#include "tst_walk_rapoarte_secretar.moc"
