/*
 * Exercises the timetable page at /creare-orar as the school secretary: placing lessons by drop,
 * generating all classes with a PDF preview, then adding activities and importing a workbook.
 * Lessons reach the grid as JSON packed in MIME data and handed to the grid model, just as a drag
 * would deliver them. Results are read from the page's stare(), whose loading, class and busy
 * fields must settle before the next step. The dialogs are found as children of the page or of the
 * dialog that opened them.
 */
#include "demo_walk.h"

#include <algorithm>

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "core/orar/orar_models.h"
#include "platform/ui/file_dialogs.h"
#include "screens/chestionare/teste_pdf_preview_screen.h"
#include "screens/mru/mru_unitate_date.h"
#include "screens/orar/creare_orar_screen.h"
#include "screens/orar/import_asc_dialog.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "screens/orar/orar_dialoguri.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "widgets/tabel_bife.h"

using namespace Qt::StringLiterals;

// Every slot signs in again, waits for a selected school year and fetches the page anew through
// top(), so no widget pointer passes from one slot to the next.
class TstWalkOrar : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // The secretary opens "Creare Orar" from the administration menu, drags a discipline
    // into a free hour of the first class, looks at the overview with its conflicts and
    // goes back to the class.
    void walkOrar()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // Nothing here loads the school year explicitly, so its arrival is polled instead of being
        // checked once.
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_orar"_s);
        QCOMPARE(routerProvider().location(), u"/creare-orar"_s);
        auto *ecran = qobject_cast<CreareOrarScreen *>(top());
        QVERIFY(ecran);
        // Two separate loads have to finish: that of the page and those of the class, which
        // incarcariClasa counts. Reading the lessons before both are done could give a count that
        // changes by itself.
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().incarcariClasa == 0);
        QVERIFY(!ecran->stare().eroare);
        saveScreenshot(m_app.face.get(), u"walk_orar_clasa"_s);
        orar::GrilaClasaModel *grila = ecran->modelGrila();
        // "tip" tells the grid what is being dropped. Here it is a palette entry with its
        // discipline; the activity dropped in walkOrarNormaSiImport uses another type and another
        // key. first() needs a list of disciplines that is not empty.
        const QJsonObject payload{{u"tip"_s, u"paleta"_s}, {u"disciplina"_s, ecran->stare().discipline.first()}};
        // dropMimeData() only reads the data and does not take it over, so the unique_ptr keeps
        // ownership and frees it.
        std::unique_ptr<QMimeData> mime(orar::mimeDinPayload(payload));
        const qsizetype inainte = ecran->stare().lectii.size();
        // Row and column -1 with a valid parent are Qt's way of saying that the drop fell right on
        // that item. The target is therefore the cell itself, row 6 and column 0, counted from
        // zero.
        grila->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, grila->index(6, 0));
        QTRY_COMPARE(ecran->stare().lectii.size(), inainte + 1);
        click(u"modAnsamblu"_s);
        // mod is 1 for the overview and 0 for the single class. Both switches are compared without
        // waiting, so they have to take effect within the click.
        QCOMPARE(ecran->stare().mod, 1);
        saveScreenshot(m_app.face.get(), u"walk_orar_ansamblu"_s);
        click(u"modPeClasa"_s);
        QCOMPARE(ecran->stare().mod, 0);
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // The secretary generates every class (after ticking the complete-from-plan box),
    // reads the warnings, validates the class and previews the class timetables.
    void walkOrarGenerare()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/creare-orar"_s);
        auto *ecran = qobject_cast<CreareOrarScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().incarcariClasa == 0);
        click(u"genereazaTot"_s);
        orar_ui::DialogChecklist *lista = nullptr;
        QTRY_VERIFY((lista = ecran->findChild<orar_ui::DialogChecklist *>()) && lista->isVisible());
        // The button starts disabled, and click() does nothing on a disabled button. Ticking the
        // box has to enable it, or the warnings awaited below would never come.
        QVERIFY(!lista->findChild<QPushButton *>(u"genereaza"_s)->isEnabled());
        lista->findChild<QCheckBox *>(u"completeazaDinPlan"_s)->click();
        lista->findChild<QPushButton *>(u"genereaza"_s)->click();
        orar_ui::DialogAvertismente *av = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((av = ecran->findChild<orar_ui::DialogAvertismente *>()) && av->isVisible(), 15000);
        saveScreenshot(m_app.face.get(), u"walk_orar_generare"_s);
        av->findChild<QPushButton *>(u"amInteles"_s)->click();
        // The page must stop being busy after the warnings are closed, before the class is
        // validated.
        QTRY_VERIFY(!ecran->stare().busy);
        click(u"valideaza"_s);
        orar_ui::DialogValidare *val = nullptr;
        QTRY_VERIFY((val = ecran->findChild<orar_ui::DialogValidare *>()) && val->isVisible());
        val->findChild<QPushButton *>(u"inchide"_s)->click();
        auto *meniu = ecran->findChild<QMenu *>(u"meniuPdf"_s);
        QVERIFY(meniu);
        // The action is triggered directly, without opening the menu. It is picked by position,
        // index 2 being the class timetables, so a new entry above it would change what is
        // previewed.
        meniu->actions().at(2)->trigger();
        orar_ui::PdfPreviewScreen *pagina = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((pagina = ecran->findChild<orar_ui::PdfPreviewScreen *>()) != nullptr, 20000);
        // A lower bound, so a longer document passes too.
        QVERIFY(pagina->pagini() >= 9);
        // A page can exist before its contents are drawn, hence this wait before the screenshot.
        asteaptaPdfDesenat(m_app.face.get());
        saveScreenshot(m_app.face.get(), u"walk_orar_pdf_clase"_s);
        pagina->findChild<QToolButton *>(u"inapoi"_s)->click();
        // Going back has to remove the preview from the page altogether, not just hide it:
        // findChild() would still find a hidden one.
        QTRY_VERIFY(!ecran->findChild<orar_ui::PdfPreviewScreen *>());
        routerProvider().pop();
    }

    void walkOrarNormaSiImport()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/creare-orar"_s);
        auto *ecran = qobject_cast<CreareOrarScreen *>(top());
        QVERIFY(ecran);
        platform::FakeFileDialogs fisiere;
        // From here on the page asks this object for files instead of opening a system dialog. Its
        // answer is set just before the import is clicked.
        ecran->setFileDialogs(&fisiere);
        // The page is ready when all three hold: no page load, no class load and no running
        // operation. The walk comes back to this test after each step that changes the timetable.
        const auto gata = [ecran] { return !ecran->stare().loading && ecran->stare().incarcariClasa == 0 && !ecran->stare().busy; };
        QTRY_VERIFY_WITH_TIMEOUT(gata(), 15000);

        click(u"activitatiNorma"_s);
        orar_ui::DialogActivitati *act = nullptr;
        QTRY_VERIFY((act = ecran->findChild<orar_ui::DialogActivitati *>()) && act->isVisible());
        // The list must be filled before it is counted. A count of 0 taken too early would make
        // the wait for one more meaningless.
        QTRY_VERIFY(!act->activitati().isEmpty());
        const qsizetype inainte = act->activitati().size();
        act->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Ore remediale — matematică"_s);
        // The hours are typed with a decimal comma, as is usual in Romanian.
        act->findChild<QLineEdit *>(u"ore"_s)->setText(u"1,5"_s);
        // Esc is sent to the field that has just been filled, and the question must leave the
        // dialog open, because the activity is saved from it next.
        QVERIFY(intreabaLaPlecare(act, [&] { QTest::keyClick(act->findChild<QLineEdit *>(u"ore"_s), Qt::Key_Escape); }));
        act->findChild<QPushButton *>(u"salveazaActivitate"_s)->click();
        QTRY_COMPARE(act->activitati().size(), inainte + 1);
        saveScreenshot(act, u"walk_orar_activitati"_s);
        act->findChild<QPushButton *>(u"inchide"_s)->click();
        // The palette of the selected class offers it once the screen has reloaded.
        QJsonObject activitate;
        // The lambda is called again on each retry. It copies the matching activity out of the
        // current state and ends only when that was found and the page is ready, so the drop below
        // uses data from after the reload.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (const QJsonObject &a : ecran->stare().activitati)
                if (a.value(u"denumire"_s).toString() == u"Ore remediale — matematică"_s)
                    activitate = a;
            return !activitate.isEmpty() && gata();
        }(), 15000);
        const qsizetype lectii = ecran->stare().lectii.size();
        // The whole activity object travels in the payload, not only its name or an id.
        std::unique_ptr<QMimeData> mime(orar::mimeDinPayload(QJsonObject{{u"tip"_s, u"activitate"_s}, {u"activitate"_s, activitate}}));
        // Same row as the drop in walkOrar but column 4 instead of 0, so the two walks aim at
        // different cells.
        ecran->modelGrila()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, ecran->modelGrila()->index(6, 4));
        QTRY_COMPARE_WITH_TIMEOUT(ecran->stare().lectii.size(), lectii + 1, 15000);
        QDialog *cadru = nullptr;
        // Here the class of the dialog does not matter: any visible dialog under the page will do,
        // and the last one found is kept. The activities dialog was closed before, so it does not
        // get in the way.
        QTRY_VERIFY([&] {
            for (QDialog *d : ecran->findChildren<QDialog *>())
                if (d->isVisible())
                    cadru = d;
            return cadru != nullptr;
        }());
        // The lesson has already been counted, so the dialog is only dismissed before the page
        // settles again.
        cadru->reject();
        QTRY_VERIFY_WITH_TIMEOUT(gata(), 15000);

        click(u"profesoriCulori"_s);
        orar_ui::DialogProfesori *prof = nullptr;
        QTRY_VERIFY((prof = ecran->findChild<orar_ui::DialogProfesori *>()) && prof->isVisible());
        saveScreenshot(prof, u"walk_orar_profesori"_s);
        prof->close();

        // The class is addressed by its code, 1101, and the same code is used below to find it in
        // the reloaded list.
        QVERIFY(lista_fixture::apasaActiune(ecran->listaClase(), ecran->listaClase()->model()->randCuId(1101),
                                            u"primaPagina"_s));
        orar_ui::DialogPrimaPagina *pp = nullptr;
        QTRY_VERIFY((pp = ecran->findChild<orar_ui::DialogPrimaPagina *>()) && pp->isVisible());
        auto *filiera = pp->findChild<QComboBox *>(u"filiera"_s);
        filiera->setCurrentIndex(1);
        // Changing the index from code does not emit activated(), so the signal a user's choice
        // would give is sent by hand, here and for the specialisation.
        Q_EMIT filiera->activated(1);
        auto *spec = pp->findChild<QComboBox *>(u"specializare"_s);
        spec->setCurrentIndex(3);
        Q_EMIT spec->activated(3);
        saveScreenshot(pp, u"walk_orar_prima_pagina"_s);
        pp->findChild<QPushButton *>(u"salveaza"_s)->click();
        // Proof that the first page was stored: the class with code 1101 now carries are_header 1
        // in the page's list.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(ecran->stare().clase.cbegin(), ecran->stare().clase.cend(), [](const QJsonObject &c) {
            return c.value(u"cod_clasa_siiir"_s).toInt() == 1101 && c.value(u"are_header"_s).toInt() == 1;
        }), 15000);

        // The workbook is found relative to the test's source directory: one level up, then
        // demo_server/data. The test therefore needs the source tree when it runs.
        QFile caiet(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../demo_server/data/orar_asc_demo.xlsx"));
        QVERIFY(caiet.open(QIODevice::ReadOnly));
        // The outer list holds the answers and the inner one the files of a single answer, so this
        // is one answer with one file. It must be in place before the click that asks for it.
        fisiere.openAnswers = {{platform::PickedFile{u"orar_asc_demo.xlsx"_s, u"orar_asc_demo.xlsx"_s, caiet.readAll()}}};
        click(u"importAsc"_s);
        orar_ui::ImportAscDialog *imp = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((imp = ecran->findChild<orar_ui::ImportAscDialog *>()) && imp->isVisible(), 20000);
        auto *taburi = imp->findChild<QTabWidget *>(u"taburi"_s);
        saveScreenshot(imp, u"walk_orar_import_clase"_s);
        using ColAsc = orar_ui::ImportAscDialog;
        // Finds the row by the exact name from the workbook and returns the first match, or -1,
        // which the callers check before using it.
        const auto randAsc = [](kit::TabelBife *t, const QString &nume) {
            for (int r = 0; r < t->modelBife()->rowCount(); ++r)
                if (t->modelBife()->rand(r).celule.at(ColAsc::ColNumeAsc).text == nume)
                    return r;
            return -1;
        };
        // The class: "7 B" is a VII-a A, as the analysis guessed. The volume's school has
        // several seventh classes and none is a B, so there it guesses none: the class is then
        // chosen in the row's drop-down, as a user would.
        kit::TabelBife *clase = imp->tabelClase();
        const int r7b = randAsc(clase, u"7 B"_s);
        QVERIFY(r7b >= 0);
        // The correction is made only for the large data set. Otherwise a wrong guess is left as
        // it is and fails the comparison after this block.
        if (qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM")
            && clase->modelBife()->rand(r7b).celule.at(ColAsc::ColAlegere).text != u"a VII-a A") {
            QTest::mouseClick(clase->viewport(), Qt::LeftButton, {}, clase->zonaCelula(r7b, ColAsc::ColAlegere).center());
            QComboBox *alegere = nullptr;
            // Qt places the editor of a cell inside the viewport, which is why the combo is
            // searched there and not under the table.
            QTRY_VERIFY((alegere = clase->viewport()->findChild<QComboBox *>()) && alegere->view()->isVisible());
            const int a7 = alegere->findText(u"a VII-a A"_s);
            // findText() gives -1 for a missing text. 0 is refused as well, so the wanted entry
            // has to come after the first one.
            QVERIFY(a7 > 0);
            // The entry is marked in the open list and then taken with Return, so the choice goes
            // through the drop-down as it would for a user.
            alegere->view()->setCurrentIndex(alegere->model()->index(a7, 0));
            QTest::keyClick(alegere->view(), Qt::Key_Return);
            QTRY_VERIFY(!imp->ocupat());
        }
        QTRY_COMPARE(clase->modelBife()->rand(r7b).celule.at(ColAsc::ColAlegere).text, u"a VII-a A"_s);
        // The teacher nobody knew: chosen from the unit's staff in the row's drop-down, then
        // analysed again.
        taburi->setCurrentIndex(1);
        kit::TabelBife *profesori = imp->tabelProfesori();
        const int rNecunoscut = randAsc(profesori, u"Ionescu Paul"_s);
        QVERIFY(rNecunoscut >= 0);
        QTest::mouseClick(profesori->viewport(), Qt::LeftButton, {},
                          profesori->zonaCelula(rNecunoscut, ColAsc::ColAlegere).center());
        QComboBox *necunoscut = nullptr;
        QTRY_VERIFY((necunoscut = profesori->viewport()->findChild<QComboBox *>()) && necunoscut->view()->isVisible());
        const int marin = necunoscut->findText(u"Marin Ștefan"_s);
        QVERIFY(marin > 0);
        necunoscut->view()->setCurrentIndex(necunoscut->model()->index(marin, 0));
        QTest::keyClick(necunoscut->view(), Qt::Key_Return);
        QTRY_COMPARE(profesori->modelBife()->rand(rNecunoscut).celule.at(ColAsc::ColAlegere).text, u"Marin Ștefan"_s);
        saveScreenshot(imp, u"walk_orar_import_profesori"_s);
        // The choice of a teacher only changes the row. The analysis has to run again and finish
        // before the cells still to be settled are read in the next tab.
        imp->findChild<QPushButton *>(u"reanalizeaza"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!imp->ocupat(), 15000);
        // The ambiguous English cell goes to its second candidate.
        taburi->setCurrentIndex(2);
        kit::ListaCarduri *deLamurit = imp->listaDeLamurit();
        QTRY_VERIFY(deLamurit->isVisible() && deLamurit->model()->rowCount() > 0);
        // The id is remembered because the card may change place once it is settled; the check
        // below finds its row again by this id.
        const QVariant ambigua = deLamurit->model()->rand(0).id;
        deLamurit->vedere()->setFocus();
        deLamurit->setRandCurent(0);
        auto [alegeri, texte] = lista_fixture::meniuLaTasta(deLamurit->vedere());
        QVERIFY(alegeri && texte.size() > 1);
        // The first Down lands on the first entry and the second on the next one, which is
        // texts.at(1), the text the card must then show. That is why more than one entry is
        // required above.
        QTest::keyClick(alegeri, Qt::Key_Down);
        QTest::keyClick(alegeri, Qt::Key_Down);
        QTest::keyClick(alegeri, Qt::Key_Return);
        QTRY_COMPARE(deLamurit->model()->rand(deLamurit->model()->randCuId(ambigua)).chip, texte.at(1));
        saveScreenshot(imp, u"walk_orar_import_de_lamurit"_s);
        taburi->setCurrentIndex(3);
        kit::ListaCarduri *rezumat = nullptr;
        // The summary must list exactly 5 rows before the import may start.
        QTRY_VERIFY((rezumat = imp->findChild<kit::ListaCarduri *>(u"claseRezumat"_s)) && rezumat->isVisible()
                    && rezumat->model()->rowCount() == 5);
        saveScreenshot(imp, u"walk_orar_import_rezumat"_s);
        imp->findChild<QPushButton *>(u"importa"_s)->click();
        QMessageBox *confirmare = nullptr;
        QTRY_VERIFY((confirmare = imp->findChild<QMessageBox *>(u"confirmareImport"_s)) && confirmare->isVisible());
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        orar_ui::DialogAvertismente *raport = nullptr;
        // The import reports through the same dialog class as the generation, here with up to 20
        // seconds to appear.
        QTRY_VERIFY_WITH_TIMEOUT((raport = ecran->findChild<orar_ui::DialogAvertismente *>()) && raport->isVisible(), 20000);
        saveScreenshot(m_app.face.get(), u"walk_orar_import_raport"_s);
        raport->findChild<QPushButton *>(u"amInteles"_s)->click();
        // The import changes the timetable, so the walk leaves the page only after it has settled.
        QTRY_VERIFY_WITH_TIMEOUT(gata(), 15000);
        routerProvider().pop();
    }
};

QTEST_MAIN(TstWalkOrar)
#include "tst_walk_orar.moc"
