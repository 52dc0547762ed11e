/*
 * Walks the school secretary's work with the attendance register, teachers' leave and hourly-paid
 * sheets, and ends with a teacher opening a sheet of their own. Each slot signs in, waits for a
 * school year to be selected and then moves by menu clicks, hub cards or direct routes, checking
 * screen state and taking screenshots. Every pushed screen is popped again before the next part,
 * so the pointers to the screens underneath stay usable. Generated PDFs are seen either in the
 * app's preview or through a fake opener that records their URLs.
 */
#include "demo_walk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "screens/cadre/home_cadre_screen.h"
#include "screens/condica/condica_admin_screen.h"
#include "screens/condica/condica_completari_screen.h"
#include "screens/condica/condica_locatii_screen.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/condica_personal_screen.h"
#include "screens/condica/condica_print_screen.h"
#include "screens/condica/condica_sarbatori_screen.h"
#include "screens/condica/condica_screen.h"
#include "screens/condica/condica_situatie_screen.h"
#include "screens/condica/condica_wizard_screen.h"
#include "screens/condica/pontaj_plata_cu_ora_screen.h"
#include "screens/invoiri/invoire_noua_dialog.h"
#include "screens/invoiri/invoiri_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"

using namespace Qt::StringLiterals;

// Holds two independent walks over the same hub: one fills in the register and looks at the
// outcome, the other prints and goes on to leave and hourly pay. Helpers such as top, click and w
// are inherited from DemoWalk.
class TstWalkCondica : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // Records attendance for two people through the wizard, then checks it in the list of entries,
    // which is reached from the button on the confirmation message. The hub stays beneath each
    // screen opened from its cards.
    void walkCondicaAdmin()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        // The screens opened next work within a school year, so the walk goes on only once an id
        // above 0 has been selected.
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_condica"_s);
        QCOMPARE(routerProvider().location(), u"/condica-admin"_s);
        auto *hub = qobject_cast<CondicaAdminScreen *>(top());
        QVERIFY(hub);
        QTRY_VERIFY(!hub->stare().incarcare);
        QVERIFY(hub->stare().cadre.size() >= 5);   // the demo's five, 120 at volume
        saveScreenshot(m_app.face.get(), u"walk_condica_hub"_s);
        hub->findChild<kit::CardClic *>(u"intrare1"_s)->onClick();
        auto *wizard = qobject_cast<WizardCompletareScreen *>(top());
        QVERIFY(wizard);
        auto *lista = wizard->findChild<QListWidget *>(u"listaCadre"_s);
        lista->item(0)->setCheckState(Qt::Checked);
        lista->item(1)->setCheckState(Qt::Checked);
        QVERIFY(intreabaLaPlecare(wizard, [&] { click(u"appBarInapoi"_s); }));
        click(u"continua"_s);
        click(u"modZile"_s);
        // Days are handed to the wizard directly instead of being clicked in a calendar, and they
        // are fixed dates, so the result doesn't depend on the day the test runs. Two people
        // ticked times these three days gives the 6 rows expected in the first entry later on.
        for (const QDate &zi : {QDate(2025, 11, 3), QDate(2025, 11, 5), QDate(2025, 11, 7)})
            wizard->adaugaZi(zi);
        click(u"continua"_s);
        saveScreenshot(m_app.face.get(), u"walk_condica_wizard"_s);
        click(u"salveaza"_s);
        QTRY_COMPARE(top(), hub);
        QTRY_VERIFY(hub->findChild<QPushButton *>(u"actiuneSnack"_s));
        saveScreenshot(m_app.face.get(), u"walk_condica_salvat"_s);
        QTest::mouseClick(hub->findChild<QPushButton *>(u"actiuneSnack"_s), Qt::LeftButton);
        auto *completari = qobject_cast<CompletariScreen *>(top());
        QVERIFY(completari);
        QTRY_VERIFY(!completari->operatii().isEmpty());
        QCOMPARE(completari->operatii().first().randuri.size(), 6);
        saveScreenshot(m_app.face.get(), u"walk_condica_completari"_s);
        routerProvider().pop();
        hub->findChild<kit::CardClic *>(u"intrare3"_s)->onClick();
        // The cast is tested first, and && stops there while another screen is still on top, so
        // the list is only asked for once the right screen is in front.
        QTRY_VERIFY(qobject_cast<SituatieCondicaScreen *>(top())
                    && qobject_cast<SituatieCondicaScreen *>(top())->lista()->model()->rowCount() > 0);
        saveScreenshot(m_app.face.get(), u"walk_condica_situatie"_s);
        routerProvider().pop();
        hub->findChild<kit::CardClic *>(u"intrare6"_s)->onClick();
        auto *sarbatori = qobject_cast<SarbatoriScreen *>(top());
        QVERIFY(sarbatori);
        QTRY_VERIFY(!sarbatori->sarbatori().isEmpty());
        routerProvider().pop();
        hub->findChild<kit::CardClic *>(u"intrare7"_s)->onClick();
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        QCOMPARE(qobject_cast<CondicaPdfPreview *>(top())->pageCount(), 1);
        asteaptaPdfDesenat(m_app.face.get());
        saveScreenshot(m_app.face.get(), u"walk_condica_pdf"_s);
        routerProvider().pop();
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // A long chain in which the parts lean on each other: printing from the hub, locations, the
    // level screen, leave, hourly pay, and last the teacher's own sheet after a second sign-in. A
    // part left without its matching pops would put the next click on the wrong screen.
    void walkCondicaTiparire()
    {
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/condica-admin"_s);
        auto *hub = qobject_cast<CondicaAdminScreen *>(top());
        QVERIFY(hub);
        QTRY_VERIFY(!hub->stare().incarcare);
        hub->findChild<kit::CardClic *>(u"intrare8"_s)->onClick();
        auto *print = qobject_cast<CondicaPrintScreen *>(top());
        QVERIFY(print);
        QTRY_VERIFY(!print->stare().incarcare);
        saveScreenshot(m_app.face.get(), u"walk_condica_print"_s);
        click(u"genereazaCadre"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        routerProvider().pop();
        QTRY_COMPARE(top(), print);
        click(u"personalEducatori"_s);
        auto *personal = qobject_cast<CondicaPersonalScreen *>(top());
        QVERIFY(personal);
        QTRY_VERIFY(!personal->persoane().isEmpty());
        // The two floating buttons stand apart.
        QVERIFY(w<QPushButton>(u"adaugaPersoana"_s)->geometry().left()
                    - w<QPushButton>(u"dinIncadrare"_s)->geometry().right() > 8);
        saveScreenshot(m_app.face.get(), u"walk_condica_personal"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), print);
        QTRY_VERIFY(!print->stare().incarcare);
        click(u"genereazaAuxiliar"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        routerProvider().pop();
        routerProvider().pop();
        QTRY_COMPARE(top(), hub);

        routerProvider().push(u"/condica-locatii"_s);
        auto *locatii = qobject_cast<CondicaLocatiiScreen *>(top());
        QVERIFY(locatii);
        QVERIFY(!locatii->embedded());
        QTRY_VERIFY(!locatii->stare().incarcare);
        QCOMPARE(locatii->stare().locatii.size(), 2);
        saveScreenshot(m_app.face.get(), u"walk_condica_locatii"_s);
        routerProvider().pop();

        routerProvider().push(u"/condica"_s);
        auto *nivel = qobject_cast<CondicaScreen *>(top());
        QVERIFY(nivel);
        QTRY_VERIFY(nivel->stare().nivel.has_value());
        saveScreenshot(m_app.face.get(), u"walk_condica_nivel"_s);
        click(u"printCadre"_s);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().toLocalFile().endsWith(u"condica_cadre_2025-2026_dd.pdf"_s));
        // The PDF was written to disk for the opener, so the walk deletes it after checking its
        // name.
        QFile::remove(deschise.first().toLocalFile());
        click(u"iesireCondica"_s);
        QTRY_COMPARE(routerProvider().location(), u"/condica-admin"_s);
        routerProvider().pop();

        // Teachers' leave: a new leave with two context pairs and a manual one, its warning,
        // a filter, a cancellation, a refused deletion, a journal and the statement.
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_invoiri"_s);
        QCOMPARE(routerProvider().location(), u"/invoiri-cadre"_s);
        auto *invoiri = qobject_cast<InvoiriScreen *>(top());
        QVERIFY(invoiri);
        QTRY_VERIFY(!invoiri->stare().incarcare && !invoiri->stare().invoiri.isEmpty());
        click(u"invoireNoua"_s);
        InvoireNouaDialog *nou = nullptr;
        QTRY_VERIFY((nou = invoiri->findChild<InvoireNouaDialog *>()) && nou->isVisible());
        // Typing the start of the identifier narrows the list, and the first row left is taken.
        // The filter further down selects the same person by the full value. itemClicked is sent
        // by hand, as no mouse click takes place on the row.
        QTest::keyClicks(nou->findChild<QLineEdit *>(u"cautaTitular"_s), u"1750314"_s);
        auto *titulari = nou->findChild<QListWidget *>(u"listaTitular"_s);
        Q_EMIT titulari->itemClicked(titulari->item(0));
        // The pairs offered for ticking come from the context loaded for the chosen person, so the
        // check boxes are searched for only after it has arrived.
        QTRY_VERIFY(nou->stare().context.has_value());
        const QList<QCheckBox *> perechi = nou->findChildren<QCheckBox *>(u"pereche"_s);
        QVERIFY(perechi.size() >= 2);
        perechi.at(0)->click();
        perechi.at(1)->click();
        QTest::mouseClick(nou->findChild<QPushButton *>(u"adaugaManual"_s), Qt::LeftButton);
        QDialog *manual = nullptr;
        QTRY_VERIFY((manual = nou->findChild<QDialog *>(u"adaugaManualDialog"_s)) && manual->isVisible());
        manual->findChild<QComboBox *>(u"clasaManual"_s)->setCurrentIndex(0);
        auto *disciplina = manual->findChild<QComboBox *>(u"disciplinaManual"_s);
        disciplina->setCurrentIndex(disciplina->findText(u"Informatică"_s));
        QTest::mouseClick(manual->findChild<QPushButton *>(u"adaugaPereche"_s), Qt::LeftButton);
        // Two pairs ticked above and one added by hand make 3. This shows that the manual pair
        // joined the ticked ones and didn't replace them.
        QTRY_COMPARE(nou->stare().bifate.size(), 3);
        auto *inlocuitori = nou->findChild<QListWidget *>(u"listaInlocuitor"_s);
        Q_EMIT inlocuitori->itemClicked(inlocuitori->item(1));
        saveScreenshot(nou, u"walk_invoire_noua"_s);   // the form and the journal are dialogs of their own
        // Escape must not lose the form: the next line saves from the same dialog, and only then
        // is it expected to disappear.
        QVERIFY(intreabaLaPlecare(nou, [&] { QTest::keyClick(nou, Qt::Key_Escape); }));
        QTest::mouseClick(nou->findChild<QPushButton *>(u"salveazaInvoirea"_s), Qt::LeftButton);
        QTRY_VERIFY(!invoiri->findChild<InvoireNouaDialog *>());
        QTRY_VERIFY(!test_fixture::texte(invoiri, u"snack"_s).filter(u"salvat"_s, Qt::CaseInsensitive).isEmpty());
        QTRY_VERIFY(!invoiri->stare().incarcare && invoiri->stare().invoiri.size() >= 5);
        auto *filtruTitular = invoiri->findChild<QComboBox *>(u"filtruTitular"_s);
        filtruTitular->setCurrentIndex(filtruTitular->findData(u"1750314041014"_s));
        Q_EMIT filtruTitular->activated(filtruTitular->currentIndex());
        saveScreenshot(m_app.face.get(), u"walk_invoiri"_s);
        // Waits for the named message box to be visible, then presses the button by its object
        // name, so the wording and the order of the buttons are free to change.
        const auto confirmaWalk = [&](const QString &nume) {
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = invoiri->findChild<QMessageBox *>(nume)) && box->isVisible());
            for (QAbstractButton *b : box->buttons())
                if (b->objectName() == u"confirma"_s)
                    b->click();
        };
        kit::ListaCarduri *randuri = lista_fixture::lista(invoiri, u"listaInvoiri"_s);
        // Presses the action on the first row that offers it, since not every leave allows each
        // action, and the row may differ from one call to the next. Rows are counted anew at each
        // call. If no row has the action it returns false, and the QVERIFY around it fails.
        const auto apasaPeRand = [randuri](const QString &cheie) {
            for (int i = 0; i < randuri->model()->rowCount(); ++i)
                if (lista_fixture::actiuni(randuri, i).contains(cheie))
                    return lista_fixture::apasaActiune(randuri, i, cheie);
            return false;
        };
        QVERIFY(apasaPeRand(u"anuleaza"_s));
        confirmaWalk(u"confirmaAnuleaza"_s);
        // Earlier snacks may still be up: look through all of them.
        QTRY_VERIFY(test_fixture::texte(invoiri, u"snack"_s).contains(u"Învoirea a fost anulată."_s));
        QTRY_VERIFY(!invoiri->stare().incarcare);
        QVERIFY(apasaPeRand(u"sterge"_s));
        confirmaWalk(u"confirmaSterge"_s);
        // Here the deletion is expected to be turned down, and the message giving the reason is
        // the proof. Only part of its text is matched.
        QTRY_VERIFY(!test_fixture::texte(invoiri, u"snack"_s).filter(u"Înlocuitorul a operat deja"_s).isEmpty());
        QVERIFY(apasaPeRand(u"jurnal"_s));
        QDialog *jurnal = nullptr;
        QTRY_VERIFY((jurnal = invoiri->findChild<QDialog *>(u"jurnalInvoire"_s)) && jurnal->isVisible());
        saveScreenshot(jurnal, u"walk_invoiri_jurnal"_s);
        QTest::mouseClick(jurnal->findChild<QPushButton *>(u"inchideJurnal"_s), Qt::LeftButton);
        // The register's PDF left one URL in the list. Emptying it lets the next check count from
        // zero.
        deschise.clear();
        QTest::mouseClick(invoiri->findChild<QToolButton *>(u"raportPdf"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(QFileInfo(deschise.first().toLocalFile()).fileName().startsWith(u"invoiri_"_s));
        QFile::remove(deschise.first().toLocalFile());
        routerProvider().pop();

        // Hourly-paid sheets: the school's setting, a month computed, the summary and the sheets.
        click(u"menu_pontaj_plata_cu_ora"_s);
        QCOMPARE(routerProvider().location(), u"/pontaj-plata-cu-ora"_s);
        auto *pontaj = qobject_cast<PontajPlataCuOraScreen *>(top());
        QVERIFY(pontaj);
        QTRY_VERIFY(pontaj->stare().doarSemnate.has_value());
        click(u"doarSemnate"_s);
        // An unset value reads as false here and as true in the matching check near the end. In
        // both places an empty optional thus counts as "not there yet", and the wait can't pass on
        // it. That later click also puts the setting back as it was before this one.
        QTRY_VERIFY(pontaj->stare().doarSemnate.value_or(false) && !pontaj->stare().salvareSetare);
        auto *luna = pontaj->findChild<QComboBox *>(u"luna"_s);
        // Combo indexes start at 0, so 9 is the tenth month, which agrees with "octombrie 2025" in
        // the title checked below. The year is found by its text, because its position depends on
        // which years are listed.
        luna->setCurrentIndex(9);
        Q_EMIT luna->activated(9);
        auto *an = pontaj->findChild<QComboBox *>(u"anul"_s);
        an->setCurrentIndex(an->findText(u"2025"_s));
        Q_EMIT an->activated(an->currentIndex());
        click(u"calculeaza"_s);
        QTRY_VERIFY(pontaj->findChild<QTableWidget *>(u"tabelPontaj"_s));
        saveScreenshot(m_app.face.get(), u"walk_pontaj"_s);
        click(u"pdfPontaj"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        asteaptaPdfDesenat(m_app.face.get());
        saveScreenshot(m_app.face.get(), u"walk_pontaj_pdf"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), pontaj);
        // Returning to this screen is not enough: the state's pdf flag has to drop before the
        // second document is asked for.
        QTRY_VERIFY(!pontaj->stare().pdf);
        click(u"fiseIndividuale"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        QCOMPARE(qobject_cast<CondicaPdfPreview *>(top())->titlu(), u"Fișe individuale plata cu ora — octombrie 2025"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), pontaj);
        click(u"doarSemnate"_s);
        QTRY_VERIFY(!pontaj->stare().doarSemnate.value_or(true) && !pontaj->stare().salvareSetare);
        routerProvider().pop();

        // The demo teacher opens last month's own sheet from the home.
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre,
                                                 Veridan3Mod::secretar)));
        routerProvider().go(u"/cadre"_s);
        HomeCadreScreen *homeCadru = nullptr;
        QTRY_VERIFY((homeCadru = qobject_cast<HomeCadreScreen *>(top())));
        QWidget *tile = nullptr;
        // The search is a lambda called on the spot, so each retry looks through the tiles again
        // until the wanted one exists. Its return type is written out because QWidget * and
        // nullptr would not deduce to one type.
        QTRY_VERIFY((tile = [&]() -> QWidget * {
            for (QWidget *t : homeCadru->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == u"Fișa mea — plata cu ora"_s)
                    return t;
            return nullptr;
        }()));
        QTest::mouseClick(tile, Qt::LeftButton);
        auto *fisa = qobject_cast<FisaPlataCuOraCadruScreen *>(top());
        QVERIFY(fisa);
        saveScreenshot(m_app.face.get(), u"walk_fisa_plata_cu_ora"_s);
        click(u"deschideFisa"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        // The month in the title follows the current date, so only the fixed beginning is
        // compared.
        QVERIFY(qobject_cast<CondicaPdfPreview *>(top())->titlu().startsWith(u"Fișa mea plata cu ora — "_s));
        routerProvider().pop();
        QTRY_COMPARE(top(), fisa);
        routerProvider().pop();
        platform::setUrlOpenerForTests({});
    }
};

QTEST_MAIN(TstWalkCondica)
#include "tst_walk_condica.moc"
