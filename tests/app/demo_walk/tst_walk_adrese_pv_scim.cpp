/*
 * Walks letters, minutes, document templates and the SCIM library through their real screens,
 * signed in as the firm or as the secretary. A walk enters its module, takes a count or a status,
 * acts, and waits until the list, the page or the demo server's request log shows the change. Most
 * counts are compared with one read just before, so the size of the demo data matters little.
 * Where files would be chosen or opened, hooks answer in place of the system, and scope guards
 * remove them when the walk ends, also after a failed check.
 */
#include "demo_walk.h"

#include <algorithm>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "support/card_document_fixture.h"

#include "core/contracte/contracte_service.h"
#include "core/documente_word/word_editor.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/word_processors.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/print_dialog.h"
#include "screens/adrese_pv/adresa_detail_screen.h"
#include "screens/adrese_pv/adresa_form_screen.h"
#include "screens/adrese_pv/adresa_preview_screen.h"
#include "screens/adrese_pv/adrese_list_screen.h"
#include "screens/adrese_pv/module_adresa_pv_screen.h"
#include "screens/adrese_pv/proces_verbal_detail_screen.h"
#include "screens/adrese_pv/proces_verbal_form_screen.h"
#include "screens/adrese_pv/proces_verbal_preview_screen.h"
#include "screens/adrese_pv/procese_verbale_list_screen.h"
#include "screens/cadre/statistici_clasa_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte_modul/contracte_module_entry.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte_modul/dashboard_screen.h"
#include "screens/contracte/module_screen.h"
#include "screens/documente_word/biblioteca_mea_screen.h"
#include "screens/documente_word/dialog_antet_documente.h"
#include "screens/documente_word/dialog_date_unitate.h"
#include "screens/documente_word/document_din_template.h"
#include "screens/documente_word/documente_mele_screen.h"
#include "screens/documente_word/file_picker_helper.h"
#include "screens/contracte/genereaza_document_screen.h"
#include "screens/documente_word/scim_screen.h"
#include "screens/documente_word/template_admin_screen.h"
#include "screens/documente_word/template_library_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/camp_cautare.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_crescator.h"

using namespace Qt::StringLiterals;

class TstWalkAdresePvScim : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    void walkAdresePv()
    {
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        // The entry page is there at once, but its dashboard stays null until the module has
        // loaded.
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();

        // Letters: the drafts, a search, a draft deleted, a letter from "+" for a client.
        dash->selecteaza(2);
        // Found straight after the section is selected, so selecteaza() must build its screen
        // without delay; its data comes later, hence the wait on loading().
        auto *adrese = dash->findChild<AdreseListScreen *>();
        QVERIFY(adrese);
        QTRY_VERIFY(!adrese->loading());
        test_fixture::apasa(adrese, u"chip_draft"_s);
        for (const Adresa &a : adrese->afisate())
            QCOMPARE(a.status, u"draft"_s);
        // Read with the drafts filter on, so the deletion below is measured among the drafts
        // alone.
        const qsizetype ciorne = adrese->afisate().size();
        saveScreenshot(m_app.face.get(), u"walk_adrese_ciorne"_s);
        // Started without waiting for its end: the deletion goes on once the confirmation has been
        // answered, and the next line does that.
        kit::ruleazaFundal(adrese->_sterge(0));
        test_fixture::dialogDeschis<QMessageBox>(adrese, u"confirmaStergeAdresa"_s)->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(adrese->afisate().size(), ciorne - 1);
        test_fixture::apasa(adrese, u"chip_toate"_s);
        // Taken after the deletion and with the filter lifted, so the letter saved below makes it
        // exactly one more.
        const qsizetype toate = adrese->toate().size();
        adrese->findChild<QToolButton *>(u"plusAdrese"_s)->click();
        AdresaFormScreen *formAdresa = nullptr;
        // The assignment sits in the condition so that each try looks at the page now on top; the
        // form must be there and done loading before its fields are filled.
        QTRY_VERIFY((formAdresa = qobject_cast<AdresaFormScreen *>(top())) && !formAdresa->loading());
        auto *client = formAdresa->findChild<kit::CampCautare *>(u"clientAdresa"_s);
        QTest::keyClicks(client, u"Demo Consult"_s);
        // Picks the first client that matches the typed text; the recipient must then be filled
        // from that client, without being typed.
        client->alege(0);
        QCOMPARE(formAdresa->findChild<kit::TextCrescator *>(u"destinatar"_s)->text(), u"Demo Consult SRL"_s);
        formAdresa->findChild<QLineEdit *>(u"numar"_s)->setText(u"11"_s);
        formAdresa->findChild<kit::TextCrescator *>(u"subiect"_s)->setText(u"Ofertă de colaborare"_s);
        QVERIFY(intreabaLaPlecare(formAdresa, [&] { click(u"inapoi"_s); }));
        saveScreenshot(m_app.face.get(), u"walk_adresa_formular"_s);
        // One height per row of boxes; a line of subject or recipient as high as a line field.
        const auto adresa = [formAdresa](const QString &nume) { return formAdresa->findChild<QWidget *>(nume)->height(); };
        // The first height is waited for, as the layout settles only after events have run; the
        // next comparison can then be made directly.
        QTRY_COMPARE(adresa(u"statusAdresa"_s), adresa(u"dataAdresa"_s));
        QCOMPARE(adresa(u"numar"_s), adresa(u"dataAdresa"_s));
        QTRY_VERIFY(adresa(u"subiect"_s) >= formAdresa->findChild<QLineEdit *>(u"numar"_s)->sizeHint().height());
        QVERIFY(adresa(u"destinatar"_s) >= adresa(u"subiect"_s));
        test_fixture::apasa(formAdresa, u"salveazaJos"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        // Closing the form is not enough: the list behind it must have been read again with the
        // new letter in it.
        QTRY_COMPARE(adrese->toate().size(), toate + 1);

        // Minutes: December onto January, then minutes for one of a client's contracts.
        dash->selecteaza(1);
        auto *pv = dash->findChild<ProceseVerbaleListScreen *>();
        QVERIFY(pv);
        QTRY_VERIFY(!pv->loading());
        // The base for both additions below: the duplicate makes it one more, the minutes from the
        // form two more.
        const qsizetype procese = pv->toate().size();
        // Becomes the position in the shown list, which is also the row pressed below; with
        // several December minutes the last one is taken.
        int decembrie = -1;
        const QList<ProcesVerbal> afisatePv = pv->afisate();
        for (int i = 0; i < afisatePv.size(); ++i)
            if (afisatePv.at(i).perioadaReferintaLuna == 12)
                decembrie = i;
        QVERIFY(decembrie >= 0);
        QVERIFY(card_document_fixture::apasa(pv->findChild<QListView *>(u"listaProceseVerbale"_s), decembrie,
                                             card_document_fixture::Icon::duplica));
        auto *dup = test_fixture::dialogDeschis<DialogDuplicare>(pv, u"dialogDuplicare"_s);
        QVERIFY(dup);
        // The month after December is January of the next year: month 12 must become 1 with the
        // year raised, so the dialog offers 15 January 2026.
        QCOMPARE(dup->inceput()->data(), std::optional(QDate(2026, 1, 15)));
        saveScreenshot(dup, u"walk_pv_duplicare"_s);
        test_fixture::apasa(dup, u"confirmaDuplicare"_s);
        QTRY_COMPARE(pv->toate().size(), procese + 1);
        saveScreenshot(m_app.face.get(), u"walk_procese_verbale"_s);
        pv->findChild<QToolButton *>(u"plusProceseVerbale"_s)->click();
        ProcesVerbalFormScreen *formPv = nullptr;
        QTRY_VERIFY((formPv = qobject_cast<ProcesVerbalFormScreen *>(top())) && !formPv->loading());
        auto *beneficiar = formPv->findChild<kit::CampCautare *>(u"clientPv"_s);
        QTest::keyClicks(beneficiar, u"Demo Consult"_s);
        beneficiar->alege(0);
        auto *contract = formPv->findChild<kit::CampCautare *>(u"contractPv"_s);
        QTest::keyClicks(contract, u"2026"_s);
        // The next line takes the first contract offered, so there must be one for the chosen
        // client and the typed text.
        QVERIFY(!formPv->contracteOferite().isEmpty());
        contract->alege(0);
        formPv->findChild<QLineEdit *>(u"numar"_s)->setText(u"PV-9"_s);
        formPv->findChild<kit::TextCrescator *>(u"titlu"_s)->setText(u"Proces verbal de recepție martie"_s);
        formPv->findChild<QLineEdit *>(u"valoarePv"_s)->setText(u"1500,50"_s);
        // Back with a filled form must ask first; after the answer to stay, the same form is used
        // for the checks below.
        QVERIFY(intreabaLaPlecare(formPv, [&] { click(u"inapoi"_s); }));
        saveScreenshot(m_app.face.get(), u"walk_pv_formular"_s);
        const auto campPv = [formPv](const QString &nume) { return formPv->findChild<QWidget *>(nume)->height(); };
        // The bar's title is named "titlu" too: the field is the growing text.
        QTRY_COMPARE(formPv->findChild<kit::TextCrescator *>(u"titlu"_s)->height(), campPv(u"numar"_s));
        QTRY_COMPARE(campPv(u"lunaPv"_s), campPv(u"dataPv"_s));
        QCOMPARE(campPv(u"anPv"_s), campPv(u"dataPv"_s));
        QCOMPARE(campPv(u"monedaPv"_s), campPv(u"valoarePv"_s));
        // A mistyped year shows nothing while typed; the save names it under the field, and
        // the row's boxes keep one height.
        QLineEdit *an = formPv->findChild<QLineEdit *>(u"anPv"_s);
        QTest::keyClicks(an, u"20x"_s);
        auto *eroareAn = formPv->findChild<QLabel *>(u"eroare_an"_s);
        QVERIFY(eroareAn->isHidden());
        // Read before the refused save, so that the unchanged count afterwards shows that nothing
        // was sent, not merely that an error appeared.
        const int adaugate = m_app.demo.server.count(u"add"_s);
        test_fixture::apasa(formPv, u"salveazaJos"_s);
        QTRY_VERIFY(eroareAn->isVisible());
        QCOMPARE(eroareAn->text(), u"Număr invalid"_s);
        QCOMPARE(m_app.demo.server.count(u"add"_s), adaugate);
        QCOMPARE(campPv(u"anPv"_s), campPv(u"dataPv"_s));
        // An empty year is accepted where "20x" was not, so the same save now goes through and
        // closes the form.
        an->clear();
        test_fixture::apasa(formPv, u"salveazaJos"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_COMPARE(pv->toate().size(), procese + 2);
        // The comma is the decimal mark: "1500,50" typed in the field goes out as the number
        // 1500.5.
        QCOMPARE(m_app.demo.server.last(u"add"_s).json.toObject().value(u"valoare_totala"_s).toDouble(), 1500.5);

        // Both libraries: one module added, one edited.
        for (const int pozitie : {8, 7}) {
            // Position 8 holds the modules of letters and 7 those of minutes; the same steps run
            // on both.
            dash->selecteaza(pozitie);
            // The casts give both branches the shared base type, without which the conditional
            // expression would not compile.
            ModuleScreen *biblioteca = pozitie == 8 ? static_cast<ModuleScreen *>(dash->findChild<ModuleAdresaScreen *>())
                                                    : static_cast<ModuleScreen *>(dash->findChild<ModulePvScreen *>());
            QVERIFY(biblioteca);
            QTRY_VERIFY(!biblioteca->stare().loading);
            const qsizetype inainte = biblioteca->stare().module.size();
            // Without a module the form adds a new one; given a module, as further down, it edits
            // that one.
            kit::DialogSalvare *nou = biblioteca->_formular(std::nullopt);
            QTRY_VERIFY(nou->isVisible());
            nou->findChild<QLineEdit *>(u"titluModul"_s)->setText(u"Semnături"_s);
            nou->butonSalveaza()->click();
            QTRY_COMPARE(biblioteca->stare().module.size(), inainte + 1);
            kit::DialogSalvare *editat = biblioteca->_formular(biblioteca->stare().module.at(0));
            QTRY_VERIFY(editat->isVisible());
            editat->findChild<QLineEdit *>(u"titluModul"_s)->setText(u"Antet (revizuit)"_s);
            saveScreenshot(editat, pozitie == 8 ? u"walk_module_adrese_formular"_s : u"walk_module_pv_formular"_s);
            editat->butonSalveaza()->click();
            // Waits until no save dialog is left under the library, neither the adding nor the
            // editing one, so that the comparison is not made while a save is still open.
            QTRY_VERIFY(!biblioteca->findChild<kit::DialogSalvare *>());
            QTRY_COMPARE(biblioteca->afisate().at(0).titlu, u"Antet (revizuit)"_s);
        }
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    // The secretary copies a template from the global library, generates a document from the
    // personal one and another for a contract; then the firm, which can manage the global library,
    // adds, edits and deletes a template there.
    void walkContracteBibliotecaGlobala()
    {
        platform::FakeFileDialogs dialoguri;
        contracte::FilePickerHelper::setDialogsForTests(&dialoguri);
        QStringList deschise;
        // Notes the path instead of starting a program; returning true tells the caller that the
        // file was opened.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url.toLocalFile();
            return true;
        });
        // Declared after the fake dialogs and the list, so it runs before they are destroyed, and
        // no hook is left pointing to a dead local. It also runs when a QVERIFY leaves the walk
        // early.
        const auto curata = qScopeGuard([] {
            contracte::FilePickerHelper::setDialogsForTests(nullptr);
            platform::setUrlOpenerForTests({});
        });
        QTemporaryDir dir;
        // Signs in and opens the dashboard, or gives null at the first step that fails. QVERIFY
        // and QTRY_ return without a value, so they cannot be used in a function that returns one;
        // the caller checks the pointer.
        const auto intra = [this](const QString &utilizator) -> DashboardScreen * {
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
        DashboardScreen *dash = intra(u"secretar"_s);
        QVERIFY(dash);
        dash->selecteaza(9);
        auto *lib = dash->findChild<TemplateLibraryScreen *>();
        QVERIFY(lib);
        QTRY_VERIFY(!lib->loading());
        kit::ListaCarduri *globale = lista_fixture::lista(lib, u"listaBibliotecaGlobala"_s);
        // The template is followed by its id, as the filter and the reloads below change its row.
        QTRY_VERIFY(globale->isVisible() && globale->model()->randCuId(4) >= 0);
        saveScreenshot(m_app.face.get(), u"walk_contracte_biblioteca_globala"_s);
        test_fixture::apasa(lib, u"chip_decizie"_s);
        QTRY_COMPARE(lib->categorieAleasa().value_or(QString()), u"decizie"_s);
        QVERIFY(lista_fixture::apasaActiune(globale, globale->model()->randCuId(4), u"adauga"_s));
        // After the copy the card offers "deja" in its actions. The row is asked for again on each
        // try, because the list is reloaded meanwhile.
        QTRY_VERIFY(!lib->loading() && globale->model()->randCuId(4) >= 0
                    && lista_fixture::actiuni(globale, globale->model()->randCuId(4)).contains(u"deja"_s));
        // The answer is put in before the press, since the fake dialog gives it as soon as the
        // download asks for a path.
        dialoguri.pathAnswers = {dir.filePath(u"decizie.docx"_s)};
        QVERIFY(lista_fixture::apasaActiune(globale, globale->model()->randCuId(4), u"descarca"_s));
        QTRY_VERIFY(QFile::exists(dir.filePath(u"decizie.docx"_s)));
        test_fixture::apasa(lib, u"chipToate"_s);
        QTRY_VERIFY(globale->model()->randCuId(4) >= 0);
        // A click on the card itself opens the details, while its actions are pressed by their
        // key.
        lista_fixture::clic(globale, globale->model()->randCuId(4));
        QDialog *detalii = test_fixture::dialogDeschis(lib, u"detaliiTemplate"_s);
        QVERIFY(detalii);
        saveScreenshot(detalii, u"walk_contracte_biblioteca_detalii"_s);
        test_fixture::apasa(detalii, u"inchide"_s);

        dash->selecteaza(10);
        auto *bib = dash->findChild<BibliotecaMeaScreen *>();
        QVERIFY(bib);
        QTRY_VERIFY(!bib->loading());
        kit::ListaCarduri *personale = lista_fixture::lista(bib, u"listaBiblioteca"_s);
        QTRY_VERIFY(personale->isVisible() && personale->model()->randCuId(10) >= 0);
        QVERIFY(lista_fixture::apasaActiune(personale, personale->model()->randCuId(10), u"foloseste"_s));
        auto *gen = test_fixture::dialogDeschis<contracte::DialogGenerareDocument>(bib, u"dialogGenerare"_s);
        QVERIFY(gen);
        test_fixture::apasa(gen, u"selecteazaClient"_s);
        // The client picker opens over the generating dialog and is searched under it, not under
        // the library.
        auto *picker = test_fixture::dialogDeschis<contracte::PickerClientDialog>(gen, u"pickerClient"_s);
        QVERIFY(picker);
        kit::ListaCarduri *clientiPicker = lista_fixture::lista(picker, u"listaPicker"_s);
        QTRY_VERIFY(clientiPicker->isVisible() && clientiPicker->model()->rowCount() > 0);
        saveScreenshot(picker, u"walk_contracte_picker_client"_s);
        QTest::keyClicks(picker->findChild<QLineEdit *>(u"cautarePicker"_s), u"dobre"_s);
        // The volume's clients hold more Dobres, after the demo's one: every one shown is one.
        if (qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM")) {
            // An empty list must not pass: all_of is true for no elements, so the list is first
            // required to hold some client.
            const auto totiDobre = [picker] {
                const QList<Client> afisati = picker->afisati();
                return !afisati.isEmpty() && std::all_of(afisati.cbegin(), afisati.cend(), [](const Client &c) {
                    return c.denumire.contains(u"dobre", Qt::CaseInsensitive);
                });
            };
            QTRY_VERIFY(totiDobre());
        } else {
            QTRY_COMPARE(picker->afisati().size(), 1);
        }
        lista_fixture::clic(clientiPicker, 0);
        QTRY_VERIFY(gen->client().has_value());
        // This number also finds the document again below, among the saved ones.
        gen->findChild<QLineEdit *>(u"manual_nr_inregistrare"_s)->setText(u"120"_s);
        saveScreenshot(gen, u"walk_contracte_generare_document"_s);
        test_fixture::apasa(gen, u"genereaza"_s);
        // The generated file must have reached the opener, and once: the list was empty until now,
        // as downloading a template does not open it.
        QTRY_COMPARE(deschise.size(), 1);

        dash->selecteaza(11);
        auto *docs = dash->findChild<DocumenteMeleScreen *>();
        QVERIFY(docs);
        QTRY_VERIFY(!docs->loading());
        // Found by the number typed in the dialog, which shows that the document was also saved
        // and not just opened.
        QTRY_VERIFY(std::any_of(docs->documente().cbegin(), docs->documente().cend(),
                                [](const contracte::DocumentMeu &d) { return d.numarDocument == u"120"_s; }));

        // Stays a default contract when no number matches; the check on its id then stops the walk
        // before the wizard is opened with it.
        Contract cim;
        for (const Contract &c : await(contracte::ContracteService::getContracte()).items)
            if (c.numarContract == u"15/2026")
                cim = c;
        QVERIFY(cim.id);
        // The contract is captured by value, so the page can be built from it whenever the router
        // calls the function. The returned key names this page in whenClosed().
        const quint64 cheie = routerProvider().pushPage([cim](QWidget *p) { return new GenereazaDocumentScreen(cim, p); });
        auto *wizard = qobject_cast<GenereazaDocumentScreen *>(top());
        QVERIFY(wizard);
        QTRY_VERIFY(!wizard->loading());
        saveScreenshot(m_app.face.get(), u"walk_contracte_genereaza_pas1"_s);
        // Two layers: the outer is empty until the page closes, the inner is empty when it closes
        // without giving a result. Both must be filled, and the value true, for the save to count.
        std::optional<PageResult> rezultat;
        routerProvider().whenClosed(cheie, dash, [&rezultat](PageResult r) { rezultat = r; });
        kit::ListaCarduri *sabloane = lista_fixture::lista(wizard, u"listaTemplateContract"_s);
        QVERIFY(sabloane);
        const int randCim = sabloane->model()->randCuId(qint64(10));
        QVERIFY(randCim >= 0);
        lista_fixture::clic(sabloane, randCim);
        QTRY_COMPARE(wizard->pas(), 2);
        // The field belongs to the second step and is waited for, since the step number may change
        // before its fields are shown.
        QTRY_VERIFY(wizard->findChild<QLineEdit *>(u"camp_nume_salariat"_s)
                    && wizard->findChild<QLineEdit *>(u"camp_nume_salariat"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_genereaza_pas2"_s);
        test_fixture::apasa(wizard, u"genereazaSalveaza"_s);
        QTRY_VERIFY(rezultat.has_value());
        QVERIFY(rezultat->has_value() && (*rezultat)->toBool());
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());

        dash = intra(u"firma"_s);
        QVERIFY(dash);
        dash->selecteaza(9);
        lib = dash->findChild<TemplateLibraryScreen *>();
        QVERIFY(lib);
        QTRY_VERIFY(!lib->loading());
        // Visibility is checked apart, because click() on a hidden but enabled button would still
        // work.
        QTRY_VERIFY(lib->findChild<QToolButton *>(u"gestionareBiblioteca"_s)->isVisible());
        lib->findChild<QToolButton *>(u"gestionareBiblioteca"_s)->click();
        QTRY_VERIFY(qobject_cast<TemplateAdminScreen *>(top()));
        auto *admin = qobject_cast<TemplateAdminScreen *>(top());
        QTRY_VERIFY(!admin->loading());
        const qsizetype inainte = admin->templateuri().size();
        saveScreenshot(m_app.face.get(), u"walk_contracte_admin_template"_s);
        test_fixture::apasa(admin, u"adaugaTemplateGlobal"_s);
        auto *form = test_fixture::dialogDeschis<FormularTemplateDialog>(admin, u"formularTemplateGlobal"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"denumireGlobal"_s)->setText(u"Cerere de transfer"_s);
        // Queued before the button asks for it. The picked file carries a name and its bytes, so
        // nothing has to exist on disk.
        dialoguri.openAnswers = {{platform::PickedFile{QString(), u"transfer.docx"_s, "PK transfer"}}};
        test_fixture::apasa(form, u"alegeFisierGlobal"_s);
        // The key goes to a field inside the form; a line edit does not use Esc, so it rises to
        // the dialog, which must ask.
        QVERIFY(intreabaLaPlecare(form, [&] { QTest::keyClick(form->findChild<QLineEdit *>(u"denumireGlobal"_s), Qt::Key_Escape); }));
        saveScreenshot(form, u"walk_contracte_admin_formular"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        QTRY_COMPARE(admin->templateuri().size(), inainte + 1);
        // The new template is taken as the last one in the list; from here its id is used, as its
        // row may move.
        const qint64 nou = admin->templateuri().constLast().id;
        kit::ListaCarduri *listaAdmin = lista_fixture::lista(admin, u"listaAdminTemplate"_s);
        QVERIFY(lista_fixture::apasaActiune(listaAdmin, listaAdmin->model()->randCuId(nou), u"editeazaGlobal"_s));
        form = test_fixture::dialogDeschis<FormularTemplateDialog>(admin, u"formularTemplateGlobal"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"tagsGlobal"_s)->setText(u"transfer, elev"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        // Waiting for the end of loading and for the new tags keeps the old list from being read,
        // and the deletion from starting during the reload.
        QTRY_VERIFY(!admin->loading() && admin->templateuri().constLast().tags == u"transfer, elev"_s);
        QVERIFY(lista_fixture::apasaActiune(listaAdmin, listaAdmin->model()->randCuId(nou), u"stergeGlobal"_s));
        auto *confirm = test_fixture::dialogDeschis<QMessageBox>(admin, u"confirmaStergereGlobal"_s);
        QVERIFY(confirm);
        test_fixture::apasa(confirm, u"confirma"_s);
        // Back to the count read before adding, so the global library ends with as many templates
        // as it had.
        QTRY_COMPARE(admin->templateuri().size(), inainte);
        routerProvider().pop();
        // Returning must show the very library screen left before, which then loads again.
        QTRY_VERIFY(top()->findChild<TemplateLibraryScreen *>() == lib);
        QTRY_VERIFY(!lib->loading());
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkAdresePvDetalii()
    {
        // The firm attaches modules to a letter and orders them, previews it with the client's
        // data, edits, saves, signs and prints it; saves a draft minutes (then "Finalizat"),
        // prints the three-page one and exports both to Word.
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        // Signs out a session that is still open, so that the walk starts from a fresh sign-in as
        // the firm.
        if (authProvider().state().session)
            awaitVoid(authProvider().logout());
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();
        const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
        // Keeps a printed file beside the screenshots when their folder is set: Adresa_AB-10.pdf
        // becomes walk_Adresa_AB-10.pdf there.
        const auto pastreaza = [&dir](const QString &cale) {
            if (!dir.isEmpty())
                QFile::copy(cale, QDir(dir).filePath(u"walk_"_s + QFileInfo(cale).fileName()));
        };

        dash->selecteaza(2);
        auto *adrese = dash->findChild<AdreseListScreen *>();
        QVERIFY(adrese);
        QTRY_VERIFY(!adrese->loading());
        test_fixture::apasa(adrese, u"chip_toate"_s);
        // The place in the shown list is what _deschide() takes, so the letter's number is turned
        // into a row first; -1 means that it is not listed.
        int rand = -1;
        const QList<Adresa> afisateAdrese = adrese->afisate();
        for (int i = 0; i < afisateAdrese.size(); ++i)
            if (afisateAdrese.at(i).numarAdresa == u"AB-10")
                rand = i;
        QVERIFY(rand >= 0);
        // Run in the background, as the walk has to go on working in the page that this call
        // opens.
        kit::ruleazaFundal(adrese->_deschide(rand));
        AdresaDetailScreen *adresa = nullptr;
        QTRY_VERIFY((adresa = qobject_cast<AdresaDetailScreen *>(top())) && !adresa->module()->incarca());
        saveScreenshot(m_app.face.get(), u"walk_adresa_detalii"_s);
        adresa->taburi()->setCurrentIndex(1);
        // Each pass attaches the first module offered and waits for the count, 1 and then 2, so
        // the second dialog is opened after the first module has been stored and reloaded.
        for (int i = 0; i < 2; ++i) {
            test_fixture::apasa(adresa, u"adaugaModul"_s);
            auto *dialog = test_fixture::dialogDeschis<QDialog>(adresa, u"dialogAdaugaModul"_s);
            QVERIFY(dialog);
            if (i == 0)
                saveScreenshot(dialog, u"walk_adresa_adauga_modul"_s);
            auto *candidati = dialog->findChild<QListWidget *>(u"candidatiModul"_s);
            // The list's own signal is emitted for the first entry, as a click on it would do.
            Q_EMIT candidati->itemClicked(candidati->item(0));
            QTRY_VERIFY(!adresa->module()->incarca() && adresa->moduleAtasate().size() == i + 1);
        }
        // Dragged: the closing formula first, the request awaited.
        const int trimiteri = m_app.demo.server.count(u"set_module"_s);
        // Row 1 is moved before row 0 through the model, as a drop would do it. The new order must
        // go out as one more "set_module" request, without a save button.
        adresa->module()->lista()->model()->moveRow({}, 1, {}, 0);
        QTRY_COMPARE(m_app.demo.server.count(u"set_module"_s), trimiteri + 1);
        QCOMPARE(adresa->moduleAtasate().first().value(u"titlu"_s).toString(), u"Formulă de încheiere"_s);
        saveScreenshot(m_app.face.get(), u"walk_adresa_module"_s);

        test_fixture::apasa(adresa, u"vizionareDocument"_s);
        AdresaPreviewScreen *previewAdresa = nullptr;
        QTRY_VERIFY((previewAdresa = qobject_cast<AdresaPreviewScreen *>(top())) && !previewAdresa->stare().loading);
        // Place 1 now holds the module that was first before the move. Its text must come with the
        // data already filled in, such as "Nr. AB-10 din 20.02.2026", and not with the template's
        // fields.
        QVERIFY(previewAdresa->moduleEditate().at(1).value(u"continut"_s).toString().startsWith(
            u"Către Asociația Părinților Exemplu\nNr. AB-10 din 20.02.2026"_s));
        // Signed by the subscriber's head, as its unit data names him.
        previewAdresa->findChild<QLineEdit *>(u"functie"_s)->setText(u"Administrator,"_s);
        previewAdresa->findChild<QLineEdit *>(u"semnatar"_s)->setText(u"Tudor Andrei"_s);
        // Adds to the existing text, so the save below has an edit of a module to store as well as
        // the signatory.
        previewAdresa->campuri().first()->setText(previewAdresa->campuri().first()->text() + u" Cu stimă."_s);
        // Awaited to its end, which is why the status can be compared on the next line without a
        // retry.
        awaitVoid(previewAdresa->_salveaza());
        QCOMPARE(previewAdresa->textStatus(), u"Salvat"_s);
        // The signature and the stamp are loaded apart from the page; they are switched on once
        // both are there.
        QTRY_VERIFY(previewAdresa->semnatura() && previewAdresa->stampila());
        previewAdresa->_comuta(u"semnatura"_s);
        previewAdresa->_comuta(u"stampila"_s);
        saveScreenshot(m_app.face.get(), u"walk_adresa_preview"_s);
        const QString pdfAdresa = previewAdresa->_printeaza();
        QCOMPARE(QFileInfo(pdfAdresa).fileName(), u"Adresa_AB-10.pdf"_s);
        // Printing writes the file and hands it to the opener, so the list holds just this path.
        // The Word export below writes its file without opening it, and the list stays at one.
        QCOMPARE(deschise, QStringList{pdfAdresa});
        pastreaza(pdfAdresa);
        const QString wordAdresa = previewAdresa->_exportaWord();
        QCOMPARE(QFileInfo(wordAdresa).fileName(), u"Adresa_AB-10.docx"_s);
        QCOMPARE(deschise.size(), 1);
        routerProvider().pop();
        // Closing the preview must uncover the same letter page, which the next step uses again.
        QTRY_VERIFY(top() == adresa);
        // Edited and saved in its form: the letter's page closes with it and the list reloads.
        test_fixture::apasa(adresa, u"editeazaDocument"_s);
        AdresaFormScreen *formAdresa = nullptr;
        QTRY_VERIFY((formAdresa = qobject_cast<AdresaFormScreen *>(top())) && !formAdresa->loading());
        // Read before saving: a higher count afterwards shows that the list was asked for again,
        // since the old one would also report that it is not loading.
        const int citiri = m_app.demo.server.count(u"list"_s);
        test_fixture::apasa(formAdresa, u"salveazaJos"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_VERIFY(m_app.demo.server.count(u"list"_s) > citiri && !adrese->loading());

        // Minutes: the draft saved becomes "Finalizat"; the long one printed over three pages.
        dash->selecteaza(1);
        auto *pv = dash->findChild<ProceseVerbaleListScreen *>();
        QVERIFY(pv);
        QTRY_VERIFY(!pv->loading());
        // Gives the row of the minutes with this number in the list as shown now, or -1. It is
        // called again before each use, as a reload may put the row elsewhere.
        const auto randPv = [pv](const QString &numar) {
            const QList<ProcesVerbal> afisate = pv->afisate();
            for (int i = 0; i < afisate.size(); ++i)
                if (afisate.at(i).numarPv == numar)
                    return i;
            return -1;
        };
        QVERIFY(randPv(u"PV-1"_s) >= 0);
        // Must be a draft to begin with, or the change to "finalizat" below would prove nothing.
        QCOMPARE(pv->afisate().at(randPv(u"PV-1"_s)).status, u"draft"_s);
        kit::ruleazaFundal(pv->_deschide(randPv(u"PV-1"_s)));
        ProcesVerbalDetailScreen *detaliuPv = nullptr;
        QTRY_VERIFY((detaliuPv = qobject_cast<ProcesVerbalDetailScreen *>(top())) && !detaliuPv->module()->incarca());
        saveScreenshot(m_app.face.get(), u"walk_pv_detalii"_s);
        test_fixture::apasa(detaliuPv, u"vizionareDocument"_s);
        ProcesVerbalPreviewScreen *previewPv = nullptr;
        QTRY_VERIFY((previewPv = qobject_cast<ProcesVerbalPreviewScreen *>(top())) && !previewPv->stare().loading);
        QCOMPARE(previewPv->semnatari().beneficiar, u"Demo Consult SRL"_s);
        // Saving the preview is what turns the draft into final minutes; the status is read from
        // the preview first and from the reloaded list later.
        awaitVoid(previewPv->_salveaza());
        QCOMPARE(previewPv->procesVerbal().status, u"finalizat"_s);
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliuPv);
        // Two pages lie over the list, the preview and the details; once this second one closes,
        // the list must show the new status.
        routerProvider().pop();
        // The row is tested before it is used as an index, because the number can be missing while
        // the list is reloaded.
        QTRY_VERIFY(!pv->loading() && randPv(u"PV-1"_s) >= 0
                    && pv->afisate().at(randPv(u"PV-1"_s)).status == u"finalizat"_s);
        // The stored status stays in lower case; the label shown to the user is made from it.
        QCOMPARE(ProcesVerbal::statusLabel(pv->afisate().at(randPv(u"PV-1"_s)).status), u"Finalizat"_s);
        saveScreenshot(m_app.face.get(), u"walk_pv_finalizat"_s);

        kit::ruleazaFundal(pv->_deschide(randPv(u"3"_s)));
        // Both pointers are taken again, since the pages of the first minutes were closed and
        // these are new ones.
        QTRY_VERIFY((detaliuPv = qobject_cast<ProcesVerbalDetailScreen *>(top())) && !detaliuPv->module()->incarca());
        test_fixture::apasa(detaliuPv, u"vizionareDocument"_s);
        QTRY_VERIFY((previewPv = qobject_cast<ProcesVerbalPreviewScreen *>(top())) && !previewPv->stare().loading);
        QTRY_VERIFY(previewPv->stampila());
        previewPv->_comuta(u"stampila"_s);
        saveScreenshot(m_app.face.get(), u"walk_pv_preview"_s);
        // Builds the same document as the preview, from its own data, and lays it out in memory so
        // that the text of each page can be read. Pages are numbered from 1: page 2 must repeat
        // the heading and page 3, the last, must say "Pagina 3 din 3".
        pdf::Document trei;
        contracte::construiestePdfPv(trei, previewPv->documentPdf());
        const pdf::LayoutInfo info = trei.layout(pdf::Document::Record::Items);
        QCOMPARE(info.pageCount, 3);
        QVERIFY(info.pageText(2).startsWith(u"PV nr. 3"_s));
        QVERIFY(info.pageText(3).contains(u"Pagina 3 din 3"_s));
        const QString pdfPv = previewPv->_printeaza();
        QCOMPARE(QFileInfo(pdfPv).fileName(), u"PV_3.pdf"_s);
        // The last opened path is compared, as the letter printed earlier is still in the list.
        QCOMPARE(deschise.last(), pdfPv);
        pastreaza(pdfPv);
        QCOMPARE(QFileInfo(previewPv->_exportaWord()).fileName(), u"PV_3.docx"_s);
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliuPv);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        awaitVoid(authProvider().logout());
    }

    void walkScim()
    {
        // The secretary browses the SCIM library, searches, reads a detail, opens a ready template
        // (the default application stands in) and saves the unit's settings and the header.
        const QJsonObject docScim = m_app.demo.server.store().document(u"scim"_s);
        // The settings and the header saved below change the server's data. The three documents
        // are copied here and put back by the guard, so that the next sign-in finds them as they
        // were.
        const QJsonObject docContracte = m_app.demo.server.store().document(u"contracte"_s);
        const QJsonObject docFm = m_app.demo.server.store().document(u"foi_matricole"_s);
        QTemporaryDir temporar;
        // Working copies of the templates go into a folder that disappears with the walk; the
        // guard, declared later, lets go of it first.
        WordEditor::setTempDirForTests(temporar.path());
        // Answers that no program is installed, whatever the machine has, so opening a template
        // takes the way through the default application and reaches the opener below.
        platform::setProgramProbeForTests([](const QString &) { return false; });
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Captures by reference, so the copies must be declared before it; it then runs while they
        // still exist, also after a failed check.
        const auto restaurare = qScopeGuard([&] {
            WordEditor::setTempDirForTests({});
            platform::setProgramProbeForTests({});
            platform::setUrlOpenerForTests({});
            m_app.demo.server.store().setDocument(u"scim"_s, docScim);
            m_app.demo.server.store().setDocument(u"contracte"_s, docContracte);
            m_app.demo.server.store().setDocument(u"foi_matricole"_s, docFm);
        });
        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(top()->findChild<QWidget *>(u"menu_scim"_s));
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_scim"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/scim"_s);
        auto *scimEcran = qobject_cast<ScimScreen *>(top());
        QVERIFY(scimEcran);
        // Three things must be over: the library loaded, a category chosen by the screen itself,
        // and the templates of that category loaded.
        QTRY_VERIFY(!scimEcran->stare().loading && scimEcran->stare().categorieSelectata
                    && !scimEcran->stare().templateIncarcare);
        saveScreenshot(m_app.face.get(), u"walk_scim"_s);
        kit::ListaCarduri *compartimente = lista_fixture::lista(scimEcran, u"listaCompartimente"_s);
        lista_fixture::clic(compartimente, compartimente->model()->randCuId(2));
        // Choosing compartment 2 must also choose its category 20, without a second click, and
        // load the templates of that category.
        QTRY_VERIFY(scimEcran->stare().categorieSelectata == 20 && !scimEcran->stare().templateIncarcare);
        saveScreenshot(m_app.face.get(), u"walk_scim_management"_s);

        QTest::keyClicks(scimEcran->campCautare(), u"decizie"_s);
        // Search mode is required as well, because before the search starts nothing is loading and
        // the second test alone would pass too early.
        QTRY_VERIFY(scimEcran->stare().modCautare && !scimEcran->stare().cautareIncarcare);
        kit::ListaCarduri *rezultate = lista_fixture::lista(scimEcran, u"panouRezultateLista"_s);
        QTRY_VERIFY(rezultate->isVisible() && rezultate->model()->randCuId(101) >= 0);
        saveScreenshot(m_app.face.get(), u"walk_scim_cautare"_s);
        lista_fixture::clic(rezultate, rezultate->model()->randCuId(101));
        QDialog *detaliu = test_fixture::dialogDeschis(scimEcran, u"detaliuTemplate"_s);
        QVERIFY(detaliu);
        // Gives the dialog a moment to be drawn before the shot.
        QTest::qWait(50);
        saveScreenshot(detaliu, u"walk_scim_detaliu"_s);
        detaliu->findChild<QPushButton *>(u"deschideDinDetaliu"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.constFirst().endsWith(u".docx"_s));
        // The template is no longer marked as being opened, so the screen is free again when the
        // shot is taken.
        QTRY_VERIFY(!scimEcran->stare().deschis);
        saveScreenshot(m_app.face.get(), u"walk_scim_deschis"_s);
        // Emptying the search box is what leads back from the results to the compartments.
        scimEcran->campCautare()->clear();
        QTRY_VERIFY(!scimEcran->stare().modCautare);

        click(u"butonDateUnitate"_s);
        auto *date = test_fixture::dialogDeschis<_DialogDateUnitate>(scimEcran, u"dialogDateUnitate"_s);
        QVERIFY(date);
        QTRY_VERIFY(!date->incarca());
        date->findChild<QPushButton *>(u"nivel_liceal"_s)->click();
        QVERIFY(intreabaLaPlecare(date, [&] { QTest::keyClick(date, Qt::Key_Escape); }));
        saveScreenshot(date, u"walk_scim_date_unitate"_s);
        // Read before saving, since the settings must make the screen ask for the compartments
        // again; a higher count sets that reload apart from the first load.
        const int incarcari = m_app.demo.server.count(u"scim_compartimente"_s);
        date->butonSalveaza()->click();
        QTRY_VERIFY(scimEcran->stare().setari.has_value());
        // After the reload the screen must again have a category chosen and its templates read, as
        // on the first opening.
        QTRY_VERIFY(m_app.demo.server.count(u"scim_compartimente"_s) > incarcari && !scimEcran->stare().loading
                    && scimEcran->stare().categorieSelectata && !scimEcran->stare().templateIncarcare);
        // The body of the last save is compared, not the dialog: the one level pressed must go out
        // as an array with "liceal" alone.
        QCOMPARE(m_app.demo.server.last(u"scim_unitate_setari_salveaza"_s).json.toObject().value(u"niveluri"_s).toArray(),
                 QJsonArray{u"liceal"_s});
        saveScreenshot(m_app.face.get(), u"walk_scim_dupa_setari"_s);

        click(u"butonAntet"_s);
        auto *antet = test_fixture::dialogDeschis<_DialogAntetDocumente>(scimEcran, u"dialogAntetDocumente"_s);
        QVERIFY(antet);
        QTRY_VERIFY(!antet->incarca());
        antet->findChild<QLineEdit *>(u"telefon"_s)->setText(u"0234 111 222"_s);
        antet->findChild<QLineEdit *>(u"secretar"_s)->setText(u"Popescu Maria"_s);
        // Esc is sent from the field last filled, as if the user were still in it; the dialog must
        // ask before dropping the header.
        QVERIFY(intreabaLaPlecare(antet, [&] { QTest::keyClick(antet->findChild<QLineEdit *>(u"secretar"_s), Qt::Key_Escape); }));
        saveScreenshot(antet, u"walk_scim_antet"_s);
        antet->butonSalveaza()->click();
        QTRY_COMPARE(m_app.demo.server.count(u"fm_date_suplimentare_save"_s), 1);
        // The notice is searched under the SCIM screen, not in the dialog, so it is still found
        // after the dialog has closed.
        QTRY_VERIFY(!scimEcran->findChildren<QLabel *>(u"snack"_s).isEmpty());
        click(u"appBarInapoi"_s);
        // The route is compared here, since the back arrow must leave the module for the menu and
        // not merely close a layer of it.
        QTRY_COMPARE(routerProvider().location(), u"/meniu"_s);
        awaitVoid(authProvider().logout());
    }
};

QTEST_MAIN(TstWalkAdresePvScim)
#include "tst_walk_adrese_pv_scim.moc"
