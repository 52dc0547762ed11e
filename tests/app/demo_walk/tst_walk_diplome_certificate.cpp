/*
 * Drives the secretary's diploma and certificate screens through whole tasks in a demo
 * application, from sign-in to a finished import, edit, print or export. Each slot signs in for
 * itself, reaches its page through the router or a menu, then acts on widgets found by object
 * name. Loading and saving finish later in the event loop, so a step waits on the state published
 * by stare() before the next one reads rows or opens a dialog. File choices, opened URLs and
 * direct printing go to test doubles, and screenshots are saved along the way.
 */
#include "demo_walk.h"

#include <algorithm>
#include <cstdlib>

#include <QComboBox>
#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include "core/api_service.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cert_competente/cert_competente_hub_screen.h"
#include "screens/cert_competente/cert_lega_elev_dialog.h"
#include "screens/cert_competente/cert_lingvistic_cap3_editor_screen.h"
#include "screens/cert_competente/cert_lingvistic_lista_screen.h"
#include "screens/diplome/atestat_profesional_screen.h"
#include "screens/diplome/dialog_adauga_elev_atestat.h"
#include "screens/diplome/dialog_formular_diploma.h"
#include "screens/diplome/diplome_bac_screen.h"
#include "screens/overprint/overprint_layout_editor_screen.h"
#include "screens/overprint/overprint_print_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"

using namespace Qt::StringLiterals;

// Has no fields of its own: what a slot needs is local to it or reached through the inherited
// m_app, whose face is the widget shot for page screenshots and whose demo.server can be asked for
// the last request of a given action. QtTest runs the slots in the order they are declared.
class TstWalkDiplomeCertificate : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // The secretary imports a workbook under a session, prints a diploma's faces with the
    // calibration pad, opens the layout editor and comes back.
    void walkDiplome()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // Awaited before the push, so the load of the school year has finished by the time the
        // list screen is built.
        awaitVoid(anScolarProvider().load());
        routerProvider().push(u"/diplome-bac"_s);
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
        auto *lista = qobject_cast<DiplomeBacScreen *>(top());
        // The QTRY macros keep the event loop running and test again until the condition holds or
        // five seconds pass. A plain QVERIFY would look once, while the list may still be loading.
        QTRY_VERIFY(!lista->stare().incarca);
        // Lives on this stack frame while the screen is handed only its address, so it must stay
        // in scope for as long as the import can ask for a file.
        platform::FakeFileDialogs dialoguri;
        // One queued answer holding one picked file. The content starts with the ZIP signature an
        // xlsx file has, but is no real workbook. The space after \x04 also ends the hex escape:
        // with "demo" directly behind it, the d and e would be read as further hex digits.
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/bac.xlsx"_s, u"bac.xlsx"_s, QByteArray("PK\x03\x04 demo")}});
        lista->setFileDialogs(&dialoguri);
        type(u"sesiuneImport"_s, u"august 2025"_s);
        click(u"importaXls"_s);
        QMessageBox *box = nullptr;
        // The box appears some time after the click, so the lookup is repeated on each poll and
        // the pointer assigned inside the condition. The doubled parentheses mark the assignment
        // as intended.
        QTRY_VERIFY((box = top()->findChild<QMessageBox *>(u"inainteDeImport"_s)));
        // The button is found by its visible text. If the wording changes, nothing is clicked here
        // and the wait for the records below is what fails.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Continuă importul")
                b->click();
        // A lower bound, not an exact count, so records that were already in the list do not
        // matter.
        QTRY_VERIFY(lista->stare().inregistrari.size() >= 4);
        // The session field and the import button beside it stand apart, as the filters below do.
        QVERIFY(w<QPushButton>(u"importaXls"_s)->geometry().left() - w<QLineEdit>(u"sesiuneImport"_s)->geometry().right() > 4);
        {
            QList<QComboBox *> filtre;
            QLineEdit *cautare = w<QLineEdit>(u"cautaDiplome"_s);
            // The filters are recognised by their position, not by name. Centres are mapped to the
            // screen's coordinates, because the widgets may sit in different containers.
            const int mijloc = cautare->mapTo(lista, cautare->rect().center()).y();
            for (QComboBox *c : lista->findChildren<QComboBox *>())
                if (c->isVisible() && std::abs(c->mapTo(lista, c->rect().center()).y() - mijloc) <= 3)
                    filtre.append(c);
            QVERIFY(filtre.size() >= 2);
            // findChildren follows the object tree, not the layout. Without sorting by x, the loop
            // below could compare boxes that are not neighbours.
            std::sort(filtre.begin(), filtre.end(),
                      [lista](QComboBox *a, QComboBox *b) { return a->mapTo(lista, QPoint()).x() < b->mapTo(lista, QPoint()).x(); });
            for (qsizetype i = 1; i < filtre.size(); ++i)
                QVERIFY(filtre[i]->mapTo(lista, QPoint()).x() - (filtre[i - 1]->mapTo(lista, QPoint()).x() + filtre[i - 1]->width()) > 4);
        }
        saveScreenshot(m_app.face.get(), u"walk_diplome_lista"_s);
        QVERIFY(lista_fixture::apasaActiune(qobject_cast<DiplomeBacScreen *>(top())->lista(), 0, u"tiparesteDiploma"_s));
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        click(u"fata2"_s);
        // The error is checked together with the loading flag, since a face that failed to load
        // also stops loading.
        QTRY_VERIFY(!print->stare().incarca && print->stare().eroare.isEmpty());
        click(u"padJos"_s);
        click(u"padJos"_s);
        QTRY_VERIFY(!print->stare().incarca);
        saveScreenshot(m_app.face.get(), u"walk_diplome_tiparire"_s);
        click(u"editeazaAsezarea"_s);
        QTRY_COMPARE(top()->objectName(), u"overprintLayoutEditor"_s);
        // The shot shows the face: its scan, its placed fields and the field list, once loaded.
        auto *editor = qobject_cast<OverprintLayoutEditorScreen *>(top());
        // The editor gets 20 seconds instead of the default five.
        QTRY_VERIFY_WITH_TIMEOUT(!editor->stare().incarca, 20000);
        // Checked once loading is over, so a failed load is reported as an error at this line and
        // not as a timeout above.
        QVERIFY(editor->stare().eroare.isEmpty());
        QVERIFY(!editor->stare().plasate.isEmpty());
        QTRY_VERIFY(editor->pagina()->isVisible() && !seIncarca(editor));
        saveScreenshot(m_app.face.get(), u"walk_diplome_editor"_s);
        // The editor was pushed over the print page and that one over the list, so two pops lead
        // back, each confirmed by the name of the page on top.
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
    }

    // The secretary opens the competence certificates from the menu, switches subtype and
    // session, filters, imports a workbook, links a pupil, edits one and the common data,
    // edits the chapter III grid, and opens the professional category.
    void walkCertCompetente()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // Nothing in this slot calls load(), so the selected year is waited for. The menu is used
        // only after a year has been chosen.
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_certificate"_s), Qt::LeftButton);
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
        QCOMPARE(top()->findChildren<_CardCategorie *>().size(), 3);
        saveScreenshot(m_app.face.get(), u"walk_cert_hub"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"card_lingvistic"_s), Qt::LeftButton);
        auto *lista = qobject_cast<CertLingvisticListaScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().incarca);
        click(u"subtip_strain"_s);
        // The loading flag alone could still be down from the previous load, so the new subtype
        // has to show in the state too.
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().subtip == u"strain");
        auto *sesiuni = w<QComboBox>(u"filtruSesiune"_s);
        sesiuni->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which QComboBox keeps for choices made by the
        // user, so the signal is sent by hand for the screen to react. The wait on sesiune
        // confirms that it did.
        Q_EMIT sesiuni->activated(1);
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().sesiune.has_value());
        click(u"filtruStatus0"_s);
        type(u"cautaCertificat"_s, u"xii"_s);
        saveScreenshot(m_app.face.get(), u"walk_cert_lista_filtre"_s);
        // The search text, the status and the session are put back, so the import count and the
        // row numbers below are taken without these filters. The subtype stays as chosen.
        type(u"cautaCertificat"_s, QString());
        click(u"filtruToate"_s);
        sesiuni->setCurrentIndex(0);
        Q_EMIT sesiuni->activated(0);
        QTRY_VERIFY(!lista->stare().incarca);

        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/competente.xlsx"_s, u"competente.xlsx"_s, QByteArray("PK\x03\x04 demo")}});
        lista->setFileDialogs(&dialoguri);
        type(u"sesiuneImport"_s, u"iunie 2026"_s);
        // Taken just before the import, which has to add exactly two certificates: a list of 5
        // must become 7.
        const qsizetype inainte = lista->stare().certificate.size();
        click(u"importaXlsx"_s);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = top()->findChild<QMessageBox *>(u"inainteDeImport"_s)));
        box->findChild<QAbstractButton *>(u"continuaImportul"_s)->click();
        QTRY_VERIFY(!lista->stare().ocupat && lista->stare().certificate.size() == inainte + 2);
        saveScreenshot(m_app.face.get(), u"walk_cert_import"_s);

        // Counts the rows in front of the first one marked "manual", which gives its index: auto,
        // auto, manual ends at 2. With no such row the counter equals the list size, which is no
        // row's index. The index suits the visible list only while that list shows _filtrate() in
        // the same order, one row each.
        int manual = 0;
        for (const QJsonObject &c : lista->_filtrate()) {
            if (c.value(u"match_status"_s).toString() == u"manual")
                break;
            ++manual;
        }
        QVERIFY(lista_fixture::apasaActiune(lista->lista(), manual, u"legaElev"_s));
        CertLegaElevDialog *lega = nullptr;
        // The order matters: the dialog is looked up first, and its list is touched only if it was
        // found. Rows must be loaded and visible before the click on row 0.
        QTRY_VERIFY((lega = top()->findChild<CertLegaElevDialog *>()) && lega->lista()->model()->rowCount() > 0
                    && !lega->lista()->vedere()->isHidden());
        saveScreenshot(lega, u"walk_cert_lega"_s);
        lista_fixture::clic(lega->lista(), 0);
        // The recorded request proves that the link was sent to the demo server, not merely that
        // the dialog went away. The later waits on "update", "template_apply" and "cap3_set" work
        // the same way.
        QTRY_VERIFY(!lista->stare().ocupat && !m_app.demo.server.last(u"resolve_match"_s).path.isEmpty());

        QVERIFY(lista->lista()->isEnabled());
        QVERIFY(lista_fixture::apasaActiune(lista->lista(), 0, u"editeaza"_s));
        QDialog *edit = nullptr;
        QTRY_VERIFY((edit = top()->findChild<QDialog *>(u"dialogEditeaza"_s)));
        saveScreenshot(edit, u"walk_cert_editeaza"_s);
        edit->findChild<QLineEdit *>(u"camp_serie_certificat"_s)->setText(u"LM"_s);
        // The serial is changed first, so that leaving by Escape has something to lose. The dialog
        // has to outlast the attempt, because the save below is clicked in it.
        QVERIFY(intreabaLaPlecare(edit, [&] { QTest::keyClick(edit, Qt::Key_Escape); }));
        edit->findChild<QAbstractButton *>(u"salveazaEditare"_s)->click();
        QTRY_VERIFY(!lista->stare().ocupat && !m_app.demo.server.last(u"update"_s).path.isEmpty());

        click(u"dateComune"_s);
        QDialog *comune = nullptr;
        QTRY_VERIFY((comune = top()->findChild<QDialog *>(u"dialogDateComune"_s)));
        comune->findChild<QLineEdit *>(u"comun_presedinte_comisie"_s)->setText(u"prof. Ion Vasilescu"_s);
        QVERIFY(intreabaLaPlecare(comune, [&] { QTest::keyClick(comune, Qt::Key_Escape); }));
        saveScreenshot(comune, u"walk_cert_date_comune"_s);
        comune->findChild<QAbstractButton *>(u"aplicaComune"_s)->click();
        QTRY_VERIFY(!lista->stare().ocupat && !m_app.demo.server.last(u"template_apply"_s).path.isEmpty());

        click(u"cap3"_s);
        auto *cap3 = qobject_cast<CertLingvisticCap3EditorScreen *>(top());
        QVERIFY(cap3);
        QTRY_VERIFY(!cap3->stare().incarca && cap3->stare().mesaj.isEmpty());
        top()->findChild<QPlainTextEdit *>(u"celula0_0"_s)->setPlainText(u"Poate înțelege expresii uzuale."_s);
        saveScreenshot(m_app.face.get(), u"walk_cert_cap3"_s);
        click(u"salveazaCap3"_s);
        QTRY_VERIFY(!cap3->stare().salveaza && !m_app.demo.server.last(u"cap3_set"_s).path.isEmpty());
        routerProvider().pop();
        // Compares pointers, not names: the same list instance must be back on top, not a newly
        // built one.
        QTRY_COMPARE(top(), lista);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"card_profesional"_s), Qt::LeftButton);
        // Only leaving the hub is required here, whatever page the card opens.
        QTRY_VERIFY(top()->objectName() != u"certCompetenteHubScreen");
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
    }

    // The secretary fills a diploma's empty placed fields and sees them on the preview, sets
    // the issue date by hand and looks at the full edit of the workbook's fields.
    void walkDiplomeEditori()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        // Imports only into an empty list, so the slot works alone or after another import without
        // doubling the records. It calls the API directly, with the file content sent as Base64
        // text, because the import dialog is not what is tested here.
        if (await(ApiService::instance().diplomeLista(5)).inregistrari.isEmpty())
            await(ApiService::instance().diplomeImport(QString::fromLatin1(QByteArray("PK\x03\x04 demo").toBase64()), 5,
                                                       u"august 2025"_s));
        routerProvider().push(u"/diplome-bac"_s);
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
        auto *lista = qobject_cast<DiplomeBacScreen *>(top());
        QTRY_VERIFY(!lista->stare().incarca && !lista->stare().inregistrari.isEmpty());
        // Gives the index of the first visible record with this surname, or -1. It is asked again
        // before each later action, because every save reloads the list and an index kept from
        // before could point to another row.
        const auto rand = [&](const QString &nume) {
            const QList<QJsonObject> f = lista->filtrate();
            for (qsizetype i = 0; i < f.size(); ++i)
                if (f.at(i).value(u"nume"_s).toString() == nume)
                    return static_cast<int>(i);
            return -1;
        };
        const int georgescu = rand(u"Georgescu"_s);
        QVERIFY(georgescu >= 0);

        QVERIFY(lista_fixture::apasaActiune(lista->lista(), georgescu, u"goluri"_s));
        auto *goluri = test_fixture::dialogDeschis<DialogCampuriOverprint>(lista, u"dialogCampuri"_s);
        QVERIFY(goluri);
        auto *loc = goluri->findChild<QLineEdit *>(u"camp_loc_judet"_s);
        QVERIFY(loc);
        // The name is already filled, so it must not be offered: the dialog is for empty fields
        // only.
        QVERIFY(!goluri->findChild<QLineEdit *>(u"camp_nume"_s));
        loc->setText(u"Sat Nou, jud. Demo"_s);
        QVERIFY(intreabaLaPlecare(goluri, [&] { QTest::keyClick(goluri, Qt::Key_Escape); }));
        saveScreenshot(goluri, u"walk_diplome_goluri"_s);
        goluri->findChild<QAbstractButton *>(u"salveazaDialog"_s)->click();
        // findChild also finds hidden dialogs, so this waits until the dialog has left the
        // screen's object tree, not just until it is closed.
        QTRY_VERIFY(!lista->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));
        QTRY_VERIFY(!lista->stare().incarca);

        QVERIFY(lista_fixture::apasaActiune(lista->lista(), rand(u"Georgescu"_s), u"manual"_s));
        auto *manual = test_fixture::dialogDeschis<DialogFormularDiploma>(lista, u"dialogFormular"_s);
        QVERIFY(manual);
        manual->findChild<QAbstractButton *>(u"data_data_eliberarii"_s)->click();
        auto *picker = test_fixture::dialogDeschis<kit::DialogData>(manual, u"alegeData"_s);
        QVERIFY(picker);
        // The date is delivered through the picker's own signal, which spares the test from
        // finding a day in the calendar. The picker is then closed explicitly.
        Q_EMIT picker->aleasa(QDate(2025, 7, 16));
        picker->close();
        QVERIFY(intreabaLaPlecare(manual, [&] { QTest::keyClick(manual, Qt::Key_Escape); }));
        saveScreenshot(manual, u"walk_diplome_manual"_s);
        manual->findChild<QAbstractButton *>(u"salveazaDialog"_s)->click();
        // The next form has the same object name. It may be opened only after this one is gone, or
        // the lookup could return the old dialog.
        QTRY_VERIFY(!lista->findChild<DialogFormularDiploma *>(u"dialogFormular"_s));
        QTRY_VERIFY(!lista->stare().incarca);

        QVERIFY(lista_fixture::apasaActiune(lista->lista(), rand(u"Georgescu"_s), u"dinExcel"_s));
        auto *excel = test_fixture::dialogDeschis<DialogFormularDiploma>(lista, u"dialogFormular"_s);
        QVERIFY(excel);
        // findChildren is recursive, so this counts the line edits at every depth of the form.
        // Adding or dropping a field changes the number.
        QCOMPARE(excel->findChildren<QLineEdit *>().size(), 97);
        saveScreenshot(excel, u"walk_diplome_excel"_s);
        // Nothing was edited, so the form is left without saving.
        excel->reject();

        QVERIFY(lista_fixture::apasaActiune(lista->lista(), rand(u"Georgescu"_s), u"tiparesteDiploma"_s));
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        saveScreenshot(m_app.face.get(), u"walk_diplome_goluri_preview"_s);
        click(u"fata2"_s);
        QTRY_VERIFY(!print->stare().incarca && print->stare().eroare.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_diplome_data_preview"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
    }

    // The professional certificates, pushed as the competence-certificates hub will push them:
    // a pupil added from the unit's base, a certificate's empty fields filled, and its print screen.
    void walkAtestatProfesional()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        // The page is built by a factory that gets its parent from the router, so no route path is
        // involved.
        routerProvider().pushPage([](QWidget *parent) { return new AtestatProfesionalScreen(parent); });
        QTRY_COMPARE(top()->objectName(), u"atestatProfesionalScreen"_s);
        auto *ecran = qobject_cast<AtestatProfesionalScreen *>(top());
        QTRY_VERIFY(!ecran->stare().incarca);
        const qsizetype inainte = ecran->stare().inregistrari.size();
        QVERIFY(inainte >= 3);
        saveScreenshot(m_app.face.get(), u"walk_atestat_lista"_s);

        type(u"sesiuneAdaugare"_s, u"iunie 2026"_s);
        click(u"adaugaElevAtestat"_s);
        auto *adauga = test_fixture::dialogDeschis<DialogAdaugaElevAtestat>(ecran, u"dialogAdaugaElev"_s);
        QVERIFY(adauga);
        // Typed key by key, so the field also emits textEdited, which setText would not do. The
        // search must narrow to exactly one pupil before row 0 is used.
        QTest::keyClicks(adauga->findChild<QLineEdit *>(u"cautaElev"_s), u"stan"_s);
        QTRY_COMPARE(adauga->lista()->model()->rowCount(), 1);
        saveScreenshot(adauga, u"walk_atestat_adauga"_s);
        // By keys: the row's menu offers "Adaugă".
        QVERIFY(lista_fixture::dinMeniu(adauga->lista(), 0, u"Adaugă"_s));
        QTRY_COMPARE(adauga->adaugati(), 1);
        // The dialog stays open after adding, so it is closed by its own button. The list behind
        // must then have grown by exactly one record.
        adauga->findChild<QAbstractButton *>(u"inchideAdauga"_s)->click();
        QTRY_COMPARE(ecran->stare().inregistrari.size(), inainte + 1);
        QTRY_VERIFY(!ecran->stare().incarca);

        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"goluriAtestat"_s));
        auto *goluri = test_fixture::dialogDeschis<DialogCampuriOverprint>(ecran, u"dialogCampuri"_s);
        QVERIFY(goluri);
        auto *an = goluri->findChild<QLineEdit *>(u"camp_an_examen"_s);
        QVERIFY(an);
        an->setText(u"26"_s);
        QVERIFY(intreabaLaPlecare(goluri, [&] { QTest::keyClick(goluri, Qt::Key_Escape); }));
        saveScreenshot(goluri, u"walk_atestat_goluri"_s);
        goluri->findChild<QAbstractButton *>(u"salveazaDialog"_s)->click();
        QTRY_VERIFY(!ecran->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));
        QTRY_VERIFY(!ecran->stare().incarca);

        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"tiparesteAtestat"_s));
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        saveScreenshot(m_app.face.get(), u"walk_atestat_tiparire"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"atestatProfesionalScreen"_s);
        routerProvider().pop();
    }

    // The secretary opens a certificate's supplement, then calibrates, prints and exports a
    // certificate, and adds a field in the layout editor. The saved layout and calibration are
    // reset on the server before the slot ends.
    void walkCertSuplimentSiTiparire()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QList<QUrl> deschise;
        // Collects the URLs that would have been opened; returning true reports success to the
        // caller. The list is captured by reference, so the hook is only valid while this slot
        // runs.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        routerProvider().push(u"/certificate-competente"_s);
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"card_lingvistic"_s), Qt::LeftButton);
        auto *lista = qobject_cast<CertLingvisticListaScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().incarca && !lista->stare().certificate.isEmpty());
        QVERIFY(lista_fixture::apasaActiune(lista->lista(), 0, u"supliment"_s));
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().toLocalFile().contains(u"Supliment_lingvistic_"_s));
        pastreazaPdf(deschise.first().toLocalFile(), u"walk_cert_supliment"_s);
        QTRY_VERIFY(!lista->stare().ocupat);

        QTRY_VERIFY(lista->lista()->isEnabled());
        QVERIFY(lista_fixture::apasaActiune(lista->lista(), 0, u"certificatPrint"_s));
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        // Quick calibration steps must be gathered into one preview request. With no wait between
        // the three clicks, a counter of 2 has to become 3, not 5.
        const int cereri = print->cereriPreview();
        for (int i = 0; i < 3; ++i)
            click(u"padSus"_s);
        QTRY_COMPARE(print->cereriPreview(), cereri + 1);
        QTRY_VERIFY(!print->stare().incarca);
        saveScreenshot(m_app.face.get(), u"walk_cert_tiparire"_s);
        click(u"salveazaCalibrare"_s);
        // Direct printing ends in this empty function, so the step needs no printer.
        print->setTiparire([](QWidget *, const QByteArray &, const QString &) {});
        click(u"tiparesteDirect"_s);
        // A click on a disabled button does nothing, so the export waits until its button is
        // enabled after the print run.
        QTRY_VERIFY(print->findChild<QPushButton *>(u"exportaPdf"_s)->isEnabled());
        click(u"exportaPdf"_s);
        // The supplement was the first URL opened and the exported PDF is the second, hence last()
        // below.
        QTRY_COMPARE(deschise.size(), 2);
        pastreazaPdf(deschise.last().toLocalFile(), u"walk_cert_export"_s);
        QTRY_VERIFY(print->findChild<QWidget *>(u"snackExport"_s));

        click(u"editeazaAsezarea"_s);
        QTRY_COMPARE(top()->objectName(), u"overprintLayoutEditor"_s);
        auto *editor = qobject_cast<OverprintLayoutEditorScreen *>(top());
        QTRY_VERIFY(!editor->stare().incarca);
        // first() needs a non-empty list, so the field types are read only after the editor has
        // loaded.
        editor->adauga(editor->stare().tipuri.first());
        click(u"nudgeJos"_s);
        saveScreenshot(m_app.face.get(), u"walk_cert_editor"_s);
        click(u"salveazaLayout"_s);
        QTRY_VERIFY(!editor->stare().ocupat);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        QTRY_VERIFY(!print->stare().incarca);
        // Undoes what this slot saved for "oral_ro", so a changed layout and offset are not
        // carried into later work on the same demo server.
        awaitVoid(ApiService::instance().certLingLayoutReset(u"oral_ro"_s));
        awaitVoid(ApiService::instance().certLingCalibrareSet(u"oral_ro"_s, 0, 0));
        // Three pages are still open: the print page, the list and the hub.
        routerProvider().pop();
        routerProvider().pop();
        routerProvider().pop();
        // An empty function takes the hook off again, since it refers to a local list of this
        // slot.
        platform::setUrlOpenerForTests({});
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TstWalkDiplomeCertificate)
#include "tst_walk_diplome_certificate.moc"
