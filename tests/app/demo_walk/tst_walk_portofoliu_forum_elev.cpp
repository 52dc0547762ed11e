/*
 * Plays through the portfolio, the forum and the pupil's pages with the teacher, secretary and
 * pupil accounts. The walks mix real input (typing, clicks, keys) with direct calls on the
 * screens, and check the result in the stare() of the screen, in list models, in files on disk and
 * in requests the demo server received. File dialogs and the desktop opener are replaced by fakes,
 * and the pupil's walk also fixes the date and the clock. Because the demo server's data can be
 * changed by one walk and read by another, walkElev sets its account up first and puts the
 * password back at the end.
 */
#include "demo_walk.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/ceas.h"
#include "core/elev/elev_api_provider.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cadre/home_cadre_screen.h"
#include "widgets/progres_preview_screen.h"
#include "screens/elev/an_scolar_detail_screen.h"
#include "screens/elev/home_elev_screen.h"
#include "screens/forum/forum_creare_tema_screen.h"
#include "screens/forum/forum_screen.h"
#include "screens/forum/forum_tema_detail_screen.h"
#include "screens/forum/forum_ui.h"
#include "screens/portofoliu/portofoliu_cadre_detalii_screen.h"
#include "screens/portofoliu/portofoliu_cadre_search_screen.h"
#include "screens/portofoliu/portofoliu_document_wizard.h"
#include "screens/portofoliu/portofoliu_document_wizard_dynamic.h"
#include "screens/portofoliu/portofoliu_elev_detalii_screen.h"
#include "screens/portofoliu/portofoliu_elev_search_screen.h"
#include "screens/portofoliu/portofoliu_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/deschide_pagina.h"
#include "widgets/lista_carduri.h"
#include "widgets/taburi_scoli.h"

using namespace Qt::StringLiterals;

// Each slot is a complete walk through one area. Inside a slot the order matters, since later
// counts of documents, opened files and messages include what the earlier steps produced.
class TstWalkPortofoliuForumElev : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    void walkPortofoliu()
    {
        // Holds the scan to be uploaded and both exported archives; the folder is deleted with the
        // object when the slot ends.
        QTemporaryDir dirPf;
        QList<QUrl> deschisePf;
        // Each address opened is added to one list for the whole slot, so the later checks count
        // on: 1 after the OPIS, 2 after the document opened by the secretary.
        platform::setUrlOpenerForTests([&deschisePf](const QUrl &url) {
            deschisePf.append(url);
            return true;
        });
        // Restores the opener even when a check fails and the slot returns early. Without it the
        // opener would keep a reference to a list that no longer exists.
        const auto refacePf = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QWidget *tile = nullptr;
        // All the tiles share the object name "tile", so the right one is recognised by its titlu
        // property.
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Portofoliu Cadru Didactic")
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"portofoliuScreen"_s);
        auto *pf = qobject_cast<PortofoliuScreen *>(top());
        QTRY_VERIFY(!pf->stare().loading);
        // One fake serves three screens in turn: the portfolio and the two detail pages.
        // pathAnswers is set before each click that asks for a path.
        platform::FakeFileDialogs fisierePf;
        pf->setFileDialogs(&fisierePf);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_home"_s);

        pf->findChild<QLineEdit *>(u"cautareSabloane"_s)->setText(u"Plan"_s);
        QVERIFY(pf->findChild<kit::CardClic *>(u"sablon_plan_remedial"_s));
        auto *an = pf->findChild<QComboBox *>(u"filtruAn"_s);
        // alegeInLista() is given a text, so the year is first found by its data and then turned
        // into the label shown for it.
        QVERIFY(test_fixture::alegeInLista(an, an->itemText(an->findData(u"2026-2027"_s))));
        auto *sortare = pf->findChild<QComboBox *>(u"sortare"_s);
        QVERIFY(test_fixture::alegeInLista(sortare, sortare->itemText(2)));
        // Compared without waiting: the filters have to work at once on the documents already
        // loaded.
        QCOMPARE(pf->stare().filtrate.size(), 4);
        // The year goes back to the first entry, so the steps below don't work on a list narrowed
        // to one year.
        QVERIFY(test_fixture::alegeInLista(an, an->itemText(0)));

        // A scan with its registration number.
        const QString scan = dirPf.filePath(u"diploma.pdf"_s);
        {
            // The inner block closes the file, which writes the buffered bytes to disk before the
            // upload reads them. The content is just a PDF header and some text, enough for an
            // upload that is never displayed here.
            QFile f(scan);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 diploma scanata");
        }
        fisierePf.pathAnswers = {scan};
        pf->findChild<QPushButton *>(u"adaugaScan"_s)->click();
        QDialog *upload = nullptr;
        // Visibility is checked as well as existence, because findChild() also returns hidden
        // dialogs.
        QTRY_VERIFY((upload = pf->findChild<QDialog *>(u"dialogUpload"_s)) && upload->isVisible());
        auto *tip = upload->findChild<QComboBox *>(u"tipUpload"_s);
        QVERIFY(test_fixture::alegeInLista(tip, tip->itemText(0)));
        upload->findChild<QLineEdit *>(u"nrInregistrare"_s)->setText(u"312"_s);
        upload->findChild<QLineEdit *>(u"dataInregistrare"_s)->setText(u"14.10.2026"_s);
        // The number and the date typed above are the unsaved work that Esc must ask about. The
        // dialog has to stay open for the confirmation.
        QVERIFY(intreabaLaPlecare(upload, [upload] { QTest::keyClick(upload, Qt::Key_Escape); }));
        saveScreenshot(upload, u"walk_portofoliu_upload"_s);
        upload->findChild<QPushButton *>(u"confirma"_s)->click();
        // Start of a running count: 7 documents after the upload, 6 after the delete, 7 after the
        // first wizard and 8 after the second. A step added or removed in between shifts all the
        // later numbers.
        QTRY_COMPARE(pf->stare().documente.size(), 7);

        // The date of the CV edited.
        QJsonObject cv;
        for (const QJsonObject &d : pf->stare().documente)
            if (d.value(u"id_doc"_s).toInt() == 501)
                cv = d;
        kit::ListaCarduri *documente = lista_fixture::lista(pf, u"listaDocumente"_s);
        // Rows are found by document id, since their positions change with the sorting and with
        // each reload.
        QVERIFY(lista_fixture::apasaActiune(documente, documente->model()->randCuId(501), u"inregistrare"_s));
        QDialog *reg = nullptr;
        QTRY_VERIFY((reg = pf->findChild<QDialog *>(u"dialogInregistrare"_s)) && reg->isVisible());
        reg->findChild<QLineEdit *>(u"dataInregistrare"_s)->setText(u"09.09.2026"_s);
        QVERIFY(intreabaLaPlecare(reg, [reg] { QTest::keyClick(reg, Qt::Key_Escape); }));
        reg->findChild<QPushButton *>(u"confirma"_s)->click();
        // Only the date was typed, so the number 1234 in the expected line must have survived the
        // edit. The row is checked before it is read, because the list is refilled while this wait
        // is running.
        QTRY_VERIFY(!pf->stare().loading && documente->model()->randCuId(501) >= 0
                    && documente->model()->rand(documente->model()->randCuId(501)).linii.last().text
                           == u"📋 Nr.înreg: 1234 din 09.09.2026"_s);

        // The OPIS, opened from the temporary folder.
        pf->findChild<QToolButton *>(u"opis"_s)->click();
        // The file goes to the fake opener, and the name is checked only at its end, since the
        // temporary folder in front of it varies.
        QTRY_COMPARE(deschisePf.size(), 1);
        QVERIFY(deschisePf.first().toLocalFile().endsWith(u"OPIS_portofoliu.pdf"_s));

        // A delete.
        QVERIFY(lista_fixture::apasaActiune(documente, documente->model()->randCuId(505), u"sterge"_s));
        QMessageBox *intrebare = nullptr;
        QTRY_VERIFY((intrebare = pf->findChild<QMessageBox *>(u"confirmareStergere"_s)) && intrebare->isVisible());
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        // Both sides are checked: the state has one document fewer and the list no longer has a
        // row for it.
        QTRY_VERIFY(!pf->stare().loading && pf->stare().documente.size() == 6 && documente->model()->randCuId(505) < 0);

        // One document through each wizard; each shows in the list.
        pf->findChild<QLineEdit *>(u"cautareSabloane"_s)->clear();
        // The template search was emptied just before, because "Plan" typed earlier could keep
        // this card out of view.
        pf->findChild<kit::CardClic *>(u"sablon_cv_europass"_s)->findChild<QToolButton *>(u"genereaza"_s)->click();
        QTRY_VERIFY(qobject_cast<PortofoliuDocumentWizard *>(top()));
        auto *fix = qobject_cast<PortofoliuDocumentWizard *>(top());
        QTRY_VERIFY(!fix->stare().seIncarcaClase);
        // This wizard is driven through its own methods rather than its widgets. The order is
        // fixed: the pupils are loaded for the chosen class, so a pupil can be picked only after
        // that load has ended with a list that is not empty.
        fix->_alegeClasa(0);
        QTRY_VERIFY(!fix->stare().seIncarcaElevi && !fix->stare().elevi.isEmpty());
        fix->_alegeElev(0);
        // Goes on to the last step, whose index is one less than the number of steps: with 4 steps
        // _inainte() runs three times, from 0 to 3. The loop relies on each call raising pasCurent
        // before it returns.
        while (fix->stare().pasCurent < fix->pasi().size() - 1)
            fix->_inainte();
        awaitVoid(fix->_genereaza());
        QTRY_VERIFY_WITH_TIMEOUT(fix->stare().rezultat.has_value(), 15000);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_wizard_fix"_s);
        QVERIFY(kit::inchidePagina(fix, true));
        // Nothing here asks the portfolio to reload. Closing the wizard with a result has to be
        // enough for the new document to appear.
        QTRY_VERIFY(top() == pf && !pf->stare().loading && pf->stare().documente.size() == 7);

        // Here the card itself is clicked, while the CV above was started from the button on its
        // card. Both ways have to open a wizard.
        QTest::mouseClick(pf->findChild<kit::CardClic *>(u"sablon_proiect_lectie"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PortofoliuDocumentWizardDynamic *>(top()));
        auto *dinamic = qobject_cast<PortofoliuDocumentWizardDynamic *>(top());
        QTRY_VERIFY(!dinamic->stare().seIncarcaClase);
        // Takes the second entry of a combo named "dropdown" when there is one and the first entry
        // in every other case: "dropdown" with 3 entries gives index 1, "clasa" with 3 gives 0. A
        // failed QVERIFY in a lambda leaves only the lambda; the test is marked as failed but the
        // slot goes on.
        const auto alegeDinamic = [](QWidget *root, const QString &nume) {
            QComboBox *combo = test_fixture::listaAratata(root, nume);
            QVERIFY(combo);
            QVERIFY(test_fixture::alegeInLista(combo, combo->itemText(1 < combo->count() && nume == u"dropdown" ? 1 : 0)));
        };
        alegeDinamic(dinamic, u"clasa"_s);
        // The disciplines depend on the class, so they are awaited before one is chosen.
        QTRY_VERIFY(!dinamic->stare().discipline.isEmpty());
        alegeDinamic(dinamic, u"disciplina"_s);
        dinamic->_next();
        // The step is awaited after each _next(), because the fields used next belong to the new
        // step.
        QTRY_COMPARE(dinamic->stare().pasCurent, 1);
        dinamic->findChild<QWidget *>(u"camp_tema"_s)->findChild<QLineEdit *>(u"text"_s)->setText(u"Textul descriptiv"_s);
        // The search starts from the field's own container, as the name "dropdown" does not say
        // which field it belongs to.
        alegeDinamic(dinamic->findChild<QWidget *>(u"camp_tip_lectie"_s), u"dropdown"_s);
        for (const QString &chip : {u"chip_conversatia"_s, u"chip_jocul"_s})
            dinamic->findChild<QAbstractButton *>(chip)->click();
        dinamic->_next();
        QTRY_COMPARE(dinamic->stare().pasCurent, 2);
        dinamic->_next();
        QTRY_COMPARE(dinamic->stare().pasCurent, 3);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_wizard_schema"_s);
        // On the last step the main button starts the generation, which ends when rezultat is
        // filled.
        dinamic->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(dinamic->stare().rezultat.has_value(), 15000);
        QVERIFY(kit::inchidePagina(dinamic, true));
        QTRY_VERIFY(top() == pf && !pf->stare().loading && pf->stare().documente.size() == 8);

        // The secretary: both views, a document opened, both archives saved.
        m_app.reset();
        // The app was reset just before this login, and none of the earlier screen pointers is
        // used from here on. The fake dialogs, the temporary folder and the list of opened
        // addresses belong to the slot and carry on.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_portofolii_cadre"_s);
        QTRY_COMPARE(top()->objectName(), u"portofoliuCadreSearchScreen"_s);
        auto *cadre = qobject_cast<PortofoliuCadreSearchScreen *>(top());
        QTest::keyClicks(cadre->findChild<QLineEdit *>(u"cautare"_s), u"ionescu"_s);
        // Typing letter by letter can start searches for shorter texts. Comparing ultimaCautare
        // with the full word makes sure that the rows belong to the whole name and not to a part
        // of it.
        QTRY_VERIFY(!cadre->stare().cautareInAsteptare && !cadre->stare().loading && cadre->stare().ultimaCautare == u"ionescu");
        // The volume's staff has more Ionescus, after the demo's own.
        const bool volum = qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM");
        // One exact result with the ordinary data; with the large set any number above zero will
        // do.
        QVERIFY(volum ? !cadre->stare().randuri.isEmpty() : cadre->stare().randuri.size() == 1);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_cadre"_s);
        // The (first) row opened by keys: the arrow onto it, Enter.
        kit::ListaCarduri *listaCadre = lista_fixture::lista(cadre, u"listaRezultate"_s);
        // The size is cast because QCOMPARE wants the same type on both sides, and rowCount() is
        // an int.
        QCOMPARE(listaCadre->model()->rowCount(), int(cadre->stare().randuri.size()));
        QTest::keyClick(listaCadre->vedere(), Qt::Key_Down);
        QTest::keyClick(listaCadre->vedere(), Qt::Key_Return);
        QTRY_COMPARE(top()->objectName(), u"portofoliuCadreDetaliiScreen"_s);
        auto *detaliiCadru = qobject_cast<PortofoliuCadreDetaliiScreen *>(top());
        QTRY_VERIFY(!detaliiCadru->stare().loading);
        // The first subsection unfolded by a click, its first document reached and opened by keys.
        kit::ListaCarduri *documenteCadru = lista_fixture::lista(detaliiCadru, u"listaDocumente"_s);
        lista_fixture::clic(documenteCadru, 1);
        QTest::keyClick(documenteCadru->vedere(), Qt::Key_Right);
        QTest::keyClick(documenteCadru->vedere(), Qt::Key_Return);
        // The second address of the slot, the first being the OPIS. No wait is used, so the
        // document must be opened within the key press.
        QCOMPARE(deschisePf.size(), 2);
        fisierePf.pathAnswers = {dirPf.filePath(u"cadru.zip"_s)};
        detaliiCadru->setFileDialogs(&fisierePf);
        detaliiCadru->findChild<QPushButton *>(u"exportZip"_s)->click();
        // The file may appear on disk before the export is over, so the end of the export is
        // awaited too.
        QTRY_VERIFY(QFile::exists(dirPf.filePath(u"cadru.zip"_s)) && !detaliiCadru->stare().exporta);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_cadre_detalii"_s);
        routerProvider().pop();
        // Two pages are stacked here, the details and the search. Both must go before the group
        // menu can take the next click.
        routerProvider().pop();

        click(u"menu_portofoliu_elev"_s);
        QTRY_COMPARE(top()->objectName(), u"portofoliuElevSearchScreen"_s);
        auto *elevi = qobject_cast<PortofoliuElevSearchScreen *>(top());
        QTest::keyClicks(elevi->findChild<QLineEdit *>(u"cautare"_s), u"georgescu"_s);
        QTRY_VERIFY(!elevi->stare().cautareInAsteptare && !elevi->stare().loading && elevi->stare().ultimaCautare == u"georgescu");
        kit::ListaCarduri *listaElevi = lista_fixture::lista(elevi, u"listaRezultate"_s);
        int cuDocumente = -1;
        // Looks for the first row with the folder icon, which marks a pupil with documents; the
        // loop stops as soon as one is found.
        for (int i = 0; i < listaElevi->model()->rowCount() && cuDocumente < 0; ++i)
            if (listaElevi->model()->rand(i).icon == u"folder")
                cuDocumente = i;
        QVERIFY(cuDocumente >= 0);
        lista_fixture::clic(listaElevi, cuDocumente);
        QTRY_COMPARE(top()->objectName(), u"portofoliuElevDetaliiScreen"_s);
        auto *detaliiElev = qobject_cast<PortofoliuElevDetaliiScreen *>(top());
        QTRY_VERIFY(!detaliiElev->stare().loading);
        // A new answer for the same fake, so the second archive gets a file of its own beside the
        // first.
        fisierePf.pathAnswers = {dirPf.filePath(u"elev.zip"_s)};
        detaliiElev->setFileDialogs(&fisierePf);
        detaliiElev->findChild<QPushButton *>(u"exportZip"_s)->click();
        QTRY_VERIFY(QFile::exists(dirPf.filePath(u"elev.zip"_s)) && !detaliiElev->stare().exporta);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_elev_detalii"_s);
    }

    void walkForum()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QWidget *tile = nullptr;
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Forum Discuții")
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"forumScreen"_s);
        auto *forum = qobject_cast<ForumScreen *>(top());
        QTRY_VERIFY(!forum->stare().loading);
        auto *taburi = forum->findChild<TaburiScoli *>();
        QVERIFY(taburi);
        // Two tabs are required because the walk switches between index 0 and index 1 further
        // down.
        QCOMPARE(taburi->tabBar()->count(), 2);
        saveScreenshot(m_app.face.get(), u"walk_forum_lista"_s);

        // A new topic for "a V-a A".
        forum->findChild<QAbstractButton *>(u"temaNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"forumCreareTemaScreen"_s);
        auto *form = qobject_cast<ForumCreareTemaScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        auto *clasa = form->findChild<QComboBox *>(u"clasa"_s);
        QVERIFY(test_fixture::alegeInLista(clasa, clasa->itemText(0)));
        form->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Vizită la muzeu"_s);
        form->findChild<QPlainTextEdit *>(u"continut"_s)->setPlainText(u"Joi, la ora 10, la intrare."_s);
        // The title and the text are unsaved at this point, so going back must ask. The form has
        // to remain, since the topic is opened from it afterwards.
        QVERIFY(intreabaLaPlecare(form, [this] { click(u"inapoi"_s); }));
        saveScreenshot(m_app.face.get(), u"walk_forum_tema_noua"_s);
        form->findChild<QAbstractButton *>(u"deschideTema"_s)->click();
        // The topic is not created by the button alone; this question has to be confirmed first.
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(form, u"confirmareCreare"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"forumScreen"_s);
        // Several lists may share the name "listaTeme", so the visible one is taken, or null when
        // none is shown.
        const auto listaTemeWalk = [this]() -> kit::ListaCarduri * {
            for (kit::ListaCarduri *l : top()->findChildren<kit::ListaCarduri *>(u"listaTeme"_s))
                if (l->isVisible())
                    return l;
            return nullptr;
        };
        // Unlike the lambda above, this looks through hidden lists as well, so the new topic is
        // found whichever tab is in front.
        QTRY_VERIFY([this] {
            for (kit::ListaCarduri *l : top()->findChildren<kit::ListaCarduri *>(u"listaTeme"_s))
                if (lista_fixture::titluri(l).contains(u"Vizită la muzeu"_s))
                    return true;
            return false;
        }());

        // Opens a topic from the list on screen, so the tab that holds it must be selected first.
        // It returns only when the topic's page is in front and loaded.
        const auto deschideTema = [this, listaTemeWalk](int idTema) {
            kit::ListaCarduri *l = listaTemeWalk();
            QVERIFY(l);
            const int rand = l->model()->randCuId(idTema);
            QVERIFY(rand >= 0);
            lista_fixture::clic(l, rand);
            QTRY_COMPARE(top()->objectName(), u"forumTemaDetailScreen"_s);
            QTRY_VERIFY(!qobject_cast<ForumTemaDetailScreen *>(top())->stare().loading);
        };
        // Runs an entry of the topic's menu without opening the menu, then waits for the page to
        // hold its details again. The page is fetched before the trigger, so the wait stays on the
        // topic even when the command, like "participanti", puts another page on top.
        const auto comanda = [this](const QString &actiune) {
            auto *detaliu = qobject_cast<ForumTemaDetailScreen *>(top());
            detaliu->findChild<QToolButton *>(u"meniuTema"_s)->menu()->findChild<QAction *>(actiune)->trigger();
            QTRY_VERIFY(!detaliu->stare().loading && detaliu->stare().detaliu);
        };

        // Pins one topic of the first school and locks another.
        taburi = top()->findChild<TaburiScoli *>();
        // The topics are tied to their tabs: 5 and 1 are opened from tab 1, and 3 from tab 0.
        taburi->tabBar()->setCurrentIndex(1);
        deschideTema(5);
        comanda(u"pin"_s);
        // The flag is read from the topic's details as they stand after the command, not from the
        // look of the menu.
        QTRY_VERIFY(qobject_cast<ForumTemaDetailScreen *>(top())->stare().detaliu->tema.fixat);
        routerProvider().pop();
        // The list is awaited before the tabs are touched again.
        QTRY_VERIFY(!qobject_cast<ForumScreen *>(top())->stare().loading);
        top()->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(0);
        deschideTema(3);
        comanda(u"lock"_s);
        QTRY_VERIFY(qobject_cast<ForumTemaDetailScreen *>(top())->stare().detaliu->tema.blocat);
        routerProvider().pop();
        QTRY_VERIFY(!qobject_cast<ForumScreen *>(top())->stare().loading);

        // Hides the reported reply, then attaches a picture and zooms it.
        top()->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(1);
        deschideTema(1);
        auto *detaliu = qobject_cast<ForumTemaDetailScreen *>(top());
        saveScreenshot(m_app.face.get(), u"walk_forum_raportare"_s);
        // Finds the first visible reply that offers the given action and returns its list and row,
        // or null and -1. The offered action tells the state: "decizie_ascunde" on a reply still
        // shown and "decizie_reafiseaza" on one already hidden.
        const auto raportat = [detaliu](const QString &cheie) {
            for (kit::ListaCarduri *l : detaliu->findChildren<kit::ListaCarduri *>(u"listaContributii"_s))
                for (int i = 0; l->isVisible() && i < l->model()->rowCount(); ++i)
                    if (lista_fixture::actiuni(l, i).contains(cheie))
                        return std::pair(l, i);
            return std::pair(static_cast<kit::ListaCarduri *>(nullptr), -1);
        };
        QTRY_VERIFY(raportat(u"decizie_ascunde"_s).second >= 0);
        QVERIFY(lista_fixture::apasaActiune(raportat(u"decizie_ascunde"_s).first, raportat(u"decizie_ascunde"_s).second,
                                            u"decizie_ascunde"_s));
        // Both halves are needed: the way back is on offer, and no visible reply can still be
        // hidden.
        QTRY_VERIFY(raportat(u"decizie_reafiseaza"_s).second >= 0 && raportat(u"decizie_ascunde"_s).second < 0);
        QTemporaryDir dir;
        // A picture with a frame, a diagonal and a disc, so the viewer's shots show where it
        // sits and how far it is zoomed (a flat fill looked like an empty pane).
        QImage schema(320, 200, QImage::Format_RGB32);
        schema.fill(QColor(0x42, 0xA5, 0xF5));
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&schema);
            p.setPen(QPen(Qt::white, 6));
            // A pen 6 wide is centred on its line, so half of it falls outside. Moving the
            // rectangle in by 3 on each side keeps the whole frame inside the 320 by 200 picture.
            p.drawRect(schema.rect().adjusted(3, 3, -3, -3));
            p.drawLine(0, 0, 320, 200);
            p.setBrush(QColor(0xFF, 0xB3, 0x00));
            // The point is the centre and both radii are 40, so the disc covers x from 180 to 260
            // and y from 30 to 110, well off the middle of the picture.
            p.drawEllipse(QPoint(220, 70), 40, 40);
        }
        const QString cale = dir.filePath(u"schema.png"_s);
        QVERIFY(schema.save(cale, "PNG"));
        platform::FakeFileDialogs dialoguri;
        dialoguri.pathAnswers = {cale};
        detaliu->setFileDialogs(&dialoguri);
        detaliu->findChild<QAbstractButton *>(u"incarcaLaTema"_s)->click();
        // With the picture added the topic has 2 files.
        QTRY_VERIFY(!detaliu->stare().loading && detaliu->stare().detaliu
                    && detaliu->stare().detaliu->fisiereTema.size() == 2);
        QWidget *tileImagine = nullptr;
        for (QWidget *f : detaliu->findChildren<QWidget *>(u"fisier"_s))
            if (f->property("numeFisier").toString() == u"schema.png")
                tileImagine = f;
        QVERIFY(tileImagine);
        // The tile exists before its picture has arrived, so the loading of the image is awaited
        // separately, here and again in the viewer.
        QTRY_VERIFY(tileImagine->findChild<forum_ui::ImagineForum *>()->incarcata());
        tileImagine->findChild<QToolButton *>(u"mareste"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"imageViewerScreen"_s);
        auto *viewer = qobject_cast<ImageViewerScreen *>(top());
        QTRY_VERIFY(viewer->findChild<forum_ui::ImagineForum *>()->incarcata());
        saveScreenshot(m_app.face.get(), u"walk_forum_imagine"_s);
        QTest::mouseDClick(viewer->vedere(), Qt::LeftButton, {}, QPoint(100, 40));
        // The scale changes through an animation. Read before its end, it would be some value on
        // the way to 2.5.
        QTRY_VERIFY(!viewer->animatieInCurs());
        QCOMPARE(viewer->transformare().scala(), 2.5);
        saveScreenshot(m_app.face.get(), u"walk_forum_imagine_marita"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"forumTemaDetailScreen"_s);

        // Deactivates a participant, then brings the pupil back.
        comanda(u"participanti"_s);
        QTRY_COMPARE(top()->objectName(), u"participantiScreen"_s);
        auto *participanti = qobject_cast<ParticipantiScreen *>(top());
        // The same action switches the pupil off and on. The list is awaited first, because a
        // second call comes right after a change.
        const auto comutaMatei = [participanti] {
            QTRY_VERIFY(!participanti->stare().loading);
            kit::ListaCarduri *lista = lista_fixture::lista(participanti, u"listaParticipanti"_s);
            QVERIFY(lista_fixture::apasaActiune(lista, lista->model()->randCuId(u"5081112043216"_s), u"comuta"_s));
        };
        // Gives false for an inactive pupil and for one not in the list. The last wait asks for
        // true, so it also shows that the pupil is still listed.
        const auto mateiActiv = [participanti] {
            for (const ForumParticipant &p : participanti->stare().participanti)
                if (p.elevCnp == u"5081112043216")
                    return p.activ;
            return false;
        };
        comutaMatei();
        QTRY_VERIFY(!participanti->stare().loading && !mateiActiv());
        saveScreenshot(m_app.face.get(), u"walk_forum_participanti"_s);
        comutaMatei();
        QTRY_VERIFY(!participanti->stare().loading && mateiActiv());
        routerProvider().pop();
        // The second pop closes the topic; the first closed the participants on top of it.
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"forumScreen"_s);
    }

    void walkElev()
    {
        const QDate zi(2026, 12, 3);
        // Fixes the server's idea of today. The app's own clock is separate and is set further
        // down, to the same day.
        m_app.demo.server.store().setAzi(zi);
        // Earlier walks may have changed the pupil's account (catalogue administration).
        QJsonArray conturiElevi = m_app.demo.server.store().list(u"conturi"_s, u"elevi"_s);
        // toObject() returns a copy, so the changed account has to be put back into the array and
        // the array back into the store. The first entry is taken to be the pupil who signs in
        // below.
        QJsonObject contAna = conturiElevi.at(0).toObject();
        contAna.insert(u"parola"_s, u"demo1234"_s);
        conturiElevi.replace(0, contAna);
        m_app.demo.server.store().setList(u"conturi"_s, u"elevi"_s, conturiElevi);
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Signs in through the real login form, unlike the other walks, which call loginDirect().
        // The password is a parameter because the walk comes back here after changing it.
        const auto intraElev = [this](const QString &parola) {
            click(u"rowElev"_s);
            auto *judet = w<QComboBox>(u"judetCombo"_s);
            QVERIFY(test_fixture::alegeInLista(judet, judet->itemText(judet->findData(u"dd"_s))));
            type(u"userField"_s, u"6090315047891"_s);
            type(u"parolaField"_s, parola);
            click(u"loginButton"_s);
            QTRY_COMPARE(routerProvider().location(), u"/elev"_s);
        };
        intraElev(u"demo1234"_s);
        auto *home = qobject_cast<HomeElevScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->situatieAzi()->stare().loading);
        // The group is awaited, and the mark is then checked at once, as both belong to the same
        // loaded day.
        QTRY_VERIFY(test_fixture::texte(home, u"grupDisciplina"_s).contains(u"Limba engleză"_s));
        QVERIFY(test_fixture::texte(home, u"titluElement"_s).contains(u"Nota 8"_s));
        saveScreenshot(m_app.face.get(), u"walk_elev_azi"_s);

        // A school year, a discipline, the record book built and saved.
        home->taburi()->setCurrentIndex(1);
        // The cards of the years appear only some time after the tab is opened, and first() needs
        // a list that is not empty.
        QTRY_VERIFY(!home->findChildren<kit::CardClic *>(u"cardAn"_s).isEmpty());
        QTest::mouseClick(home->findChildren<kit::CardClic *>(u"cardAn"_s).first(), Qt::LeftButton);
        QTRY_COMPARE(top()->objectName(), u"anScolarDetailScreen"_s);
        auto *an = qobject_cast<AnScolarDetailScreen *>(top());
        QTRY_VERIFY(!an->carnet()->findChildren<kit::CardPliabil *>(u"cardCarnet"_s).isEmpty());
        // Unfolds the first card through its arrow button so that the screenshot shows its
        // contents.
        QTest::mouseClick(an->carnet()->findChildren<kit::CardPliabil *>(u"cardCarnet"_s).first()->findChild<QToolButton *>(u"sageataCard"_s), Qt::LeftButton);
        saveScreenshot(m_app.face.get(), u"walk_elev_carnet"_s);
        an->findChild<QPushButton *>(u"genereazaPdfCarnet"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), u"carnetElevPdfPreviewScreen"_s, 15000);
        // The saved file's name carries the time, so the clock must be fixed before the click on
        // save. Noon gives the ending _120000 that is checked below.
        ceas::setAcumPentruTeste(QDateTime(zi, QTime(12, 0)));
        auto *preview = qobject_cast<ProgresPreviewScreen *>(top());
        QTRY_VERIFY(preview->pageCount() >= 1);
        // The spy has to exist before the click, or the signal would be missed. The count is
        // compared without waiting, so saving must finish within the click.
        QSignalSpy salvat(preview, &ProgresPreviewScreen::salvat);
        preview->findChild<QToolButton *>(u"salveazaDeschide"_s)->click();
        QCOMPARE(salvat.count(), 1);
        // The first argument of the signal is the path. On Windows its backslashes become slashes,
        // so that the folder part below can be compared on every platform.
        const QString cale = QDir::fromNativeSeparators(salvat.at(0).at(0).toString());
        // Earlier walks may have renamed the pupil; the folder, prefix and stamp stay.
        QVERIFY2(cale.contains(u"/Documents/Rapoarte/carnet_GEORGESCU_"_s) && cale.endsWith(u"_20261203_120000.pdf"_s),
                 qPrintable(cale));
        QVERIFY(QFile::exists(cale));
        // The opener must have received this very file, once, and nothing else during the slot.
        QCOMPARE(deschise, QStringList{cale});
        // The clock runs normally again as soon as the name has been checked.
        ceas::setAcumPentruTeste(std::nullopt);
        asteaptaPdfDesenat(m_app.face.get());
        saveScreenshot(m_app.face.get(), u"walk_elev_carnet_pdf"_s);
        routerProvider().pop();
        // The preview and the school year page are both closed, which must bring back the same
        // home screen object.
        routerProvider().pop();
        QTRY_COMPARE(top(), home);

        // The recovery e-mail, seen again on reopening.
        home->showEditEmailDialog();
        QDialog *email = test_fixture::dialogDeschis(home, u"emailDialog"_s);
        QVERIFY(email);
        email->findChild<QLineEdit *>(u"email"_s)->setText(u"ana.georgescu@demo.ro"_s);
        // This spy stays for the password step too: the e-mail message is number 1 and the
        // password message number 2.
        QSignalSpy mesaje(home, &HomeElevScreen::mesajAfisat);
        email->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(mesaje.count(), 1);
        home->showEditEmailDialog();
        // The old dialog may take a moment to go, so the pointer is fetched anew until a dialog is
        // open again.
        QTRY_VERIFY((email = test_fixture::dialogDeschis(home, u"emailDialog"_s)));
        QCOMPARE(email->findChild<QLineEdit *>(u"email"_s)->text(), u"ana.georgescu@demo.ro"_s);
        email->reject();

        // A new password, then signed out and in with it.
        home->showChangePasswordDialog();
        QDialog *parola = test_fixture::dialogDeschis(home, u"parolaDialog"_s);
        QVERIFY(parola);
        // Works only with the password put into the store at the start of the walk.
        parola->findChild<QLineEdit *>(u"parolaActuala"_s)->setText(u"demo1234"_s);
        parola->findChild<QLineEdit *>(u"parolaNoua"_s)->setText(u"ana2026demo"_s);
        parola->findChild<QLineEdit *>(u"confirmare"_s)->setText(u"ana2026demo"_s);
        parola->findChild<QPushButton *>(u"schimba"_s)->click();
        QTRY_COMPARE(mesaje.count(), 2);
        // The second message is taken, and its second argument must be true, so a message alone is
        // not enough.
        QVERIFY(mesaje.at(1).at(1).toBool());
        home->confirmLogout();
        QDialog *iesire = test_fixture::dialogDeschis(home, u"deconectareDialog"_s);
        QVERIFY(iesire);
        iesire->findChild<QPushButton *>(u"confirmaDeconectare"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
        intraElev(u"ana2026demo"_s);
        // The earlier home screen belonged to the session that was closed, so the pointer is
        // renewed before it is used again.
        home = qobject_cast<HomeElevScreen *>(top());

        // A reply in the class forum.
        home->taburi()->setCurrentIndex(2);
        QTRY_VERIFY(!home->forum()->stare().loading);
        kit::ListaCarduri *teme = nullptr;
        QTRY_VERIFY((teme = home->forum()->findChild<kit::ListaCarduri *>(u"listaTeme"_s)) && teme->isVisible()
                    && teme->model()->rowCount() > 1);
        // Row 0 may be a heading, in which case the first topic is row 1. The wait above asks for
        // more than one row, so both choices exist.
        lista_fixture::clic(teme, teme->model()->esteTitlu(0) ? 1 : 0);
        QTRY_COMPARE(top()->objectName(), u"forumTemaDetailScreen"_s);
        auto *detaliu = qobject_cast<ForumTemaDetailScreen *>(top());
        QTRY_VERIFY(!detaliu->stare().loading);
        QPlainTextEdit *camp = nullptr;
        QTRY_VERIFY((camp = detaliu->findChild<QPlainTextEdit *>(u"textRaspuns"_s)));
        camp->setPlainText(u"Am terminat tema."_s);
        // The unsent reply makes the back button ask. The text must stay in the field, since it is
        // sent next.
        QVERIFY(intreabaLaPlecare(detaliu, [this] { click(u"inapoi"_s); }));
        detaliu->findChild<QAbstractButton *>(u"trimite"_s)->click();
        // Checks what the server received: the text in the last request recorded under this name,
        // not what the page shows.
        QTRY_COMPARE(m_app.demo.server.last(u"raspuns_postare"_s).json.toObject().value(u"continut"_s).toString(),
                     u"Am terminat tema."_s);
        // Sending makes the page load again, and the screenshot waits until that is over.
        QTRY_VERIFY_WITH_TIMEOUT(!seIncarca(top()), 20000);
        saveScreenshot(m_app.face.get(), u"walk_elev_forum"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), home);

        // The demo's password back for the other walks.
        QVERIFY(await(elevApiProvider()->changePassword(u"ana2026demo"_s, u"demo1234"_s)).size() > 0);
        platform::setUrlOpenerForTests({});
        // The app's clock and then the server's date go back to normal; an empty optional removes
        // the fixed value.
        ceas::setAcumPentruTeste(std::nullopt);
        m_app.demo.server.store().setAzi(std::nullopt);
    }
};

QTEST_MAIN(TstWalkPortofoliuForumElev)
#include "tst_walk_portofoliu_forum_elev.moc"
