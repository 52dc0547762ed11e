/*
 * Walks a secretary through the teachers at the classes, mail to the staff, announcements to
 * classes and the PDF catalogues, using the real screens over the demo server. Steps are driven in
 * two ways: by clicking widgets, or by calling a screen's method, answering the dialog it opens
 * and only then awaiting the task it returned. A replaced URL opener records the local path of
 * each file instead of opening it, so a slot can check the file and delete it. Files to attach
 * come from a fake file dialog that is given its answers in advance.
 */
#include "demo_walk.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cadre_la_clase/cadre_la_clase_screen.h"
#include "screens/cadre_la_clase/corespondenta_email_screen.h"
#include "screens/cadre_la_clase/informare_elevi_screen.h"
#include "screens/cataloage/cataloage_screen.h"
#include "screens/cataloage/simultan_cataloage_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"

using namespace Qt::StringLiterals;

// What one slot stores can still be there for the next, such as the teacher added by the first
// one. Counts that depend on the demo's data are therefore mostly lower bounds, or are computed
// from the screen's own state.
class TstWalkCadreLaClase : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // The demo secretary works on the teachers at the classes: associates, renames, marks a
    // tutor and switches access, is refused a deletion, adds teachers, prints and mails.
    void walkCadreLaClase()
    {
        using test_fixture::apasa;
        using test_fixture::dialogDeschis;
        // Filled by the opener below, which holds a reference to it; the opener must be taken away
        // before this list is gone.
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // The login does not by itself guarantee a selected school year, so the walk waits for a
        // positive id before opening screens.
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cadre_la_clase"_s), Qt::LeftButton);
        auto *ecran = qobject_cast<CadreLaClaseScreen *>(top());
        QVERIFY(ecran);
        // The demo's five teachers, more at volume.
        QTRY_VERIFY(ecran->stare().lista.size() >= 5);

        // Associate VLAD GHEORGHE, found by search, with a class; rename it, mark him tutor, switch access off.
        awaitVoid(ecran->_cautaSiSelecteaza(u"vlad"_s, std::nullopt));
        // The search narrows the list first, so its first entry is the teacher looked for.
        awaitVoid(ecran->_selecteaza(ecran->stare().lista.first().toObject()));
        // The task stays pending while its dialog is open. It is awaited only after the button is
        // pressed, because awaiting it here would wait for an answer that nobody gives. The other
        // dialog methods below follow the same order.
        auto asociaza = ecran->_asociaza();
        auto *d = dialogDeschis(ecran, u"dialogAsociere"_s);
        QVERIFY(d);
        d->findChild<QComboBox *>(u"clasa"_s)->setCurrentIndex(3);
        apasa(d, u"asociaza"_s);
        awaitVoid(std::move(asociaza));
        QCOMPARE(ecran->stare().asocieri.size(), 1);
        // A copy from before the rename. It is passed to all three changes below, while their
        // results are read from a fresh copy taken afterwards.
        const QJsonObject asociere = ecran->stare().asocieri.first().toObject();
        auto redenumeste = ecran->_editDenumire(asociere);
        d = dialogDeschis(ecran, u"dialogDenumire"_s);
        d->findChild<QLineEdit *>(u"denumire"_s)->setText(u"VIII B"_s);
        // The changed name is not saved yet, so Esc must raise the question and leave the dialog
        // open for the save that follows.
        QVERIFY(intreabaLaPlecare(d, [d] { QTest::keyClick(d, Qt::Key_Escape); }));
        apasa(d, u"salveaza"_s);
        awaitVoid(std::move(redenumeste));
        awaitVoid(ecran->_setDiriginte(asociere, true));
        awaitVoid(ecran->_toggleValid(asociere, false));
        // The three changes are checked together: name VIII B, tutor flag 1, valid flag 0. A later
        // change that undid an earlier one would show here.
        const QJsonObject dupa = ecran->stare().asocieri.first().toObject();
        QCOMPARE(dupa.value(u"clasa"_s).toString(), u"VIII B"_s);
        QCOMPARE(dupa.value(u"diriginte"_s).toInt(), 1);
        QCOMPARE(dupa.value(u"valid"_s).toInt(), 0);
        saveScreenshot(m_app.face.get(), u"walk_cadre_la_clase_asociere"_s);

        // The association with grades cannot be deleted.
        awaitVoid(ecran->_cautaSiSelecteaza(u"1750314041014"_s, std::nullopt));
        awaitVoid(ecran->_selecteaza(ecran->stare().lista.first().toObject()));
        // The spy is set before the deletion starts, so the refusal is caught whenever it is
        // emitted. The refusal comes after the confirmation, as a message from the screen.
        QSignalSpy mesaje(ecran, &CadreLaClaseScreen::mesaj);
        auto sterge = ecran->_sterge(ecran->stare().asocieri.first().toObject());
        apasa(dialogDeschis(ecran, u"dialogConfirmare"_s), u"confirma"_s);
        awaitVoid(std::move(sterge));
        QVERIFY(mesaje.last().first().toString().contains(u"note în catalog"_s));

        // Adding a teacher: a CNP on record selects that teacher; a namesake asks first.
        const auto adauga = [&](const QString &cnp, const QString &numele, const QString &prenumele) {
            // The form must already be opening, so each caller starts _adaugaCadru first. The
            // helper only fills in and submits; the dialog that follows differs from case to case
            // and is left to the caller.
            auto *f = dialogDeschis(ecran, u"dialogCadruNou"_s);
            f->findChild<QLineEdit *>(u"cnp"_s)->setText(cnp);
            f->findChild<QLineEdit *>(u"numele"_s)->setText(numele);
            f->findChild<QLineEdit *>(u"prenumele"_s)->setText(prenumele);
            apasa(f, u"adauga"_s);
        };
        auto dublura = ecran->_adaugaCadru();
        adauga(u"2850130041058"_s, u"Dumitru"_s, u"Elena"_s);
        apasa(dialogDeschis(ecran, u"dialogInfo"_s), u"amInteles"_s);
        awaitVoid(std::move(dublura));
        // The selection is the teacher already on record, id 205, and not a second entry with the
        // same CNP.
        QCOMPARE(ecran->stare().selectat->value(u"id_cadre"_s).toInt(), 205);
        auto omonim = ecran->_adaugaCadru();
        adauga(u"1860808041119"_s, u"Popa"_s, u"Ion"_s);
        apasa(dialogDeschis(ecran, u"dialogNumeDuplicat"_s), u"adaugAltaPersoana"_s);
        awaitVoid(std::move(omonim));
        // Compared by CNP, because the name would not tell the new teacher from the namesake.
        QCOMPARE(ecran->stare().selectat->value(u"cnp"_s).toString(), u"1860808041119"_s);

        // The staff PDF with and without CNPs.
        for (const bool cuCnp : {true, false}) {
            auto raport = ecran->_raportPdf();
            auto *o = dialogDeschis(ecran, u"dialogOptiuniRaport"_s);
            // The option starts ticked, so it is clicked only in the second pass, to take the CNPs
            // out.
            if (!cuCnp)
                o->findChild<QAbstractButton *>(u"cuCnp"_s)->click();
            apasa(o, u"confirma"_s);
            awaitVoid(std::move(raport));
            // The file name tells the two variants apart, which shows that the option reached the
            // report.
            QVERIFY(QFileInfo(deschise.last()).fileName().startsWith(cuCnp ? u"cadre_pe_clase_cu_cnp_"_s : u"cadre_pe_clase_fara_cnp_"_s));
            // The opener only recorded the path, so the generated file is still on disk and is
            // deleted here.
            QFile::remove(deschise.last());
        }

        // Mail the tutor of the class that can be sent to, and see each message's outcome.
        auto mail = ecran->_raportPdf();
        auto *o = dialogDeschis(ecran, u"dialogOptiuniRaport"_s);
        // Clicks flip the options from their starting values; the two reports above left both as
        // they were.
        o->findChild<QAbstractButton *>(u"deschide"_s)->click();
        o->findChild<QAbstractButton *>(u"trimite"_s)->click();
        apasa(o, u"confirma"_s);
        auto *verificare = dialogDeschis(ecran, u"dialogVerificareTrimitere"_s);
        QVERIFY(verificare);
        // Two classes can be sent in the demo: the old tutor's and the one just marked. At
        // volume so can every class of the school whose tutor has an address: each class that
        // can be sent is ticked, and only those; the others show their box unticked.
        qsizetype trimise = 0;
        // A box without a value would mean a row that shows no box at all, which is not accepted
        // here. Ticked rows add 1 and unticked ones 0, so the sum is the number of mails expected
        // below.
        for (const kit::RandCard &r : lista_fixture::lista(verificare, u"listaVerificare"_s)->model()->randuri()) {
            QVERIFY(r.bifa.has_value());
            trimise += *r.bifa ? 1 : 0;
        }
        // Only the presence of the variable counts, not its value. Without it the demo data is
        // fixed and the count can be exact; with it only the lower bound holds.
        if (!qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM"))
            QCOMPARE(trimise, 2);
        QVERIFY(trimise >= 2);
        // The button must announce the same number as the ticks: 2 ticked rows give "Trimite 2
        // emailuri".
        QCOMPARE(verificare->findChild<QAbstractButton *>(u"trimiteEmailuri"_s)->text(),
                 u"Trimite %1 emailuri"_s.arg(trimise));
        apasa(verificare, u"trimiteEmailuri"_s);
        // Each class's PDF is made, then the mails go one by one: at volume that takes longer
        // than a dialog's usual wait.
        QDialog *rezultate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((rezultate = dialogDeschis(ecran, u"dialogRezultateTrimitere"_s)), 120000);
        // Every ticked class must end as sent: with 2 ticks the line reads 2 sent, 0 failed and 0
        // skipped.
        QCOMPARE(test_fixture::texte(rezultate, u"sumarTrimitere"_s).first(),
                 u"Trimise: %1   ·   Eșuate: 0   ·   Sărite (fără email): 0"_s.arg(trimise));
        saveScreenshot(rezultate, u"walk_cadre_la_clase_rezultate"_s);
        apasa(rezultate, u"inchideRezultate"_s);
        // The task begun with the report options spans all three dialogs, so it is awaited only
        // after the last one is closed.
        awaitVoid(std::move(mail));
        platform::setUrlOpenerForTests({});
    }

    // The secretary writes to the staff: a 1 MB attachment, the test message, the mailing,
    // then both mailings in the history and one attachment downloaded.
    void walkCorespondenta()
    {
        using test_fixture::apasa;
        using test_fixture::dialogDeschis;
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Declared after the list and so destroyed before it: the opener is dropped while the list
        // it refers to still exists, even when a check fails and returns early.
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QTemporaryDir dir;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cadre_la_clase"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CadreLaClaseScreen *>(top()));
        click(u"corespondenta"_s);
        QTRY_COMPARE(routerProvider().location(), u"/corespondenta-email"_s);
        auto *ecran = qobject_cast<CorespondentaEmailScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().destinatari.size() >= 5);
        // Given to the screen before the attach button is pressed, so that no real file dialog
        // opens and blocks the walk.
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);

        click(u"selTot"_s);
        QFile fisier(dir.filePath(u"regulament.pdf"_s));
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.write("%PDF-1.4\n");
        // Only the header is written; resize stretches the file to exactly 1048576 bytes. Closing
        // it flushes the content before the screen reads it.
        fisier.resize(1024 * 1024);
        fisier.close();
        // The answer must be in place before the click, since the fake hands it over when the
        // screen asks for a path.
        dialoguri.pathAnswers = {fisier.fileName()};
        click(u"ataseaza"_s);
        // Read straight after the click, so the attachment must be in the state by then, with its
        // full size.
        QCOMPARE(ecran->stare().atasament->marime, 1024 * 1024);
        w<QLineEdit>(u"subiect"_s)->setText(u"Regulamentul școlii"_s);
        w<QPlainTextEdit>(u"text"_s)->setPlainText(u"Vă rugăm să citiți regulamentul atașat."_s);
        // Going back with an unsent message must ask first. The walk then continues on the same
        // screen, so the question must not end in leaving it.
        QVERIFY(intreabaLaPlecare(ecran, [this] { click(u"inapoi"_s); }));
        saveScreenshot(m_app.face.get(), u"walk_corespondenta"_s);

        click(u"mesajProba"_s);
        auto *proba = dialogDeschis(top(), u"dialogProba"_s);
        QVERIFY(proba);
        apasa(proba, u"trimiteProba"_s);
        // Waits until the server has recorded the test message, so that it is not still under way
        // when the mailing to everyone starts.
        QTRY_COMPARE(m_app.demo.server.last(u"email_test"_s).action, u"email_test"_s);

        click(u"trimite"_s);
        apasa(dialogDeschis(top(), u"dialogConfirmaTrimitere"_s), u"confirmaTrimite"_s);
        // Sent one by one: a school at volume takes longer than the dialog's usual wait.
        QDialog *rezultate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((rezultate = dialogDeschis(top(), u"dialogRezultateTrimitere"_s)), 120000);
        // Every teacher with a valid address, the one added by the walk before included.
        QVERIFY(test_fixture::texte(rezultate, u"sumarTrimitere"_s).first().endsWith(
            u"Eșuate: 0   ·   Sărite (fără email): 0"_s));
        apasa(rezultate, u"inchideRezultate"_s);
        // The screen must have finished the first mailing before the form is changed for the
        // second.
        QTRY_VERIFY(!ecran->stare().sending);

        // A second mailing, without an attachment, to the form tutors.
        ecran->_scoateAtasament();
        click(u"selDiriginti"_s);
        w<QLineEdit>(u"subiect"_s)->setText(u"Ședința diriginților"_s);
        click(u"trimite"_s);
        apasa(dialogDeschis(top(), u"dialogConfirmaTrimitere"_s), u"confirmaTrimite"_s);
        apasa(dialogDeschis(top(), u"dialogRezultateTrimitere"_s), u"inchideRezultate"_s);
        QTRY_VERIFY(!ecran->stare().sending);

        click(u"istoric"_s);
        auto *istoric = dialogDeschis(top(), u"dialogIstoricEmail"_s);
        QVERIFY(istoric);
        // Both mailings must be listed, which shows that the second did not replace the first.
        kit::ListaCarduri *loturi = lista_fixture::lista(istoric, u"listaLoturi"_s);
        QVERIFY(loturi);
        const QStringList titluri = lista_fixture::titluri(loturi);
        QVERIFY(titluri.contains(u"Regulamentul școlii"_s));
        QVERIFY(titluri.contains(u"Ședința diriginților"_s));
        saveScreenshot(istoric, u"walk_corespondenta_istoric"_s);
        // Opened by title and not by row, so the order of the history does not matter.
        QVERIFY(lista_fixture::clicPeTitlu(loturi, u"Regulamentul școlii"_s));
        // Looked up under the history dialog, which stays open beneath it; the two are closed
        // below from the inside out.
        auto *lot = dialogDeschis(istoric, u"dialogLot"_s);
        QVERIFY(lot);
        lot->findChild<QAbstractButton *>(u"atasamentLot"_s)->click();
        // Nothing else in this slot has called the opener, so the single path is the downloaded
        // attachment.
        QTRY_COMPARE(deschise.size(), 1);
        // The same 1048576 bytes that were attached must come back, so a cut or empty download
        // fails here.
        QCOMPARE(QFileInfo(deschise.first()).size(), 1024 * 1024);
        QFile::remove(deschise.first());
        apasa(lot, u"inchide"_s);
        apasa(istoric, u"inchide"_s);
    }

    // An announcement with a PDF to two classes, then its PDF opened from the history.
    void walkInformare()
    {
        using test_fixture::apasa;
        using test_fixture::dialogDeschis;
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Drops the opener before the list it fills is destroyed, on early returns as well.
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QTemporaryDir dir;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_informare_elevi"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/informare-elevi"_s);
        auto *ecran = qobject_cast<InformareEleviScreen *>(top());
        QVERIFY(ecran);
        // The demo's four classes, more at volume.
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().clase.size() >= 4);
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);
        // Every class with pupils starts ticked; one is taken out (of the demo's three, two stay).
        QVERIFY(ecran->stare().selectie.contains(13));
        // Worked out before the class is removed: 3 ticked classes give 2. The same number is
        // expected again in the history, so the check also holds for larger data.
        const qsizetype clase = ecran->stare().selectie.size() - 1;
        if (!qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM"))
            QCOMPARE(clase, 2);
        // Calls the screen's own toggle with the class id and false, meaning unticked; the
        // selection must shrink by exactly one.
        ecran->_comuta(13, false);
        QCOMPARE(ecran->stare().selectie.size(), clase);
        QFile pdf(dir.filePath(u"serbare.pdf"_s));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n% programul serbării\n");
        pdf.close();
        // Set before the attach button is pressed, because the fake file dialog answers from this
        // list.
        dialoguri.pathAnswers = {pdf.fileName()};
        click(u"ataseazaPdf"_s);
        w<QLineEdit>(u"titluInformare"_s)->setText(u"Serbarea de Crăciun"_s);
        w<QPlainTextEdit>(u"text"_s)->setPlainText(u"Vineri, la ora 10, în sala de sport."_s);
        // The title, text and PDF are unsent, so going back must raise the question and leave the
        // form as it is for the sending below.
        QVERIFY(intreabaLaPlecare(ecran, [this] { click(u"inapoi"_s); }));
        saveScreenshot(m_app.face.get(), u"walk_informare"_s);
        click(u"trimite"_s);
        apasa(dialogDeschis(top(), u"dialogConfirmaInformare"_s), u"confirmaTrimite"_s);
        auto *trimisa = dialogDeschis(top(), u"dialogInformareTrimisa"_s);
        QVERIFY(trimisa);
        apasa(trimisa, u"inchide"_s);
        // Sending is over only when the flag has dropped and the attached PDF has been cleared
        // from the form.
        QTRY_VERIFY(!ecran->stare().sending && !ecran->stare().pdf);

        click(u"istoric"_s);
        auto *istoric = dialogDeschis(top(), u"dialogIstoricInformari"_s);
        QVERIFY(istoric);
        // Found by its title, so announcements already in the history do not disturb the walk.
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(istoric, u"listaInformari"_s), u"Serbarea de Crăciun"_s));
        auto *detaliu = dialogDeschis(istoric, u"dialogDetaliuInformare"_s);
        QVERIFY(detaliu);
        // One row for each class the announcement went to; the class taken out above must not
        // appear.
        QCOMPARE(lista_fixture::lista(detaliu, u"claseInformare"_s)->model()->rowCount(), clase);
        saveScreenshot(detaliu, u"walk_informare_detaliu"_s);
        detaliu->findChild<QAbstractButton *>(u"pdfInformare"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        // The opened file carries a prefix before the attached name, so only the ending,
        // "_serbare.pdf", is compared.
        QVERIFY(deschise.first().endsWith(u"_serbare.pdf"_s));
        QFile::remove(deschise.first());
        apasa(detaliu, u"inchide"_s);
        apasa(istoric, u"inchide"_s);
    }

    // A class's catalogue generated, A4 and A3 viewed; then a simultaneous group's catalogues.
    void walkCataloage()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        // Takes the recording opener away before its list is destroyed, whichever way the slot
        // ends.
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cataloage_pdf"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/cataloage"_s);
        auto *ecran = qobject_cast<CataloageScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loadingClase && !ecran->stare().clase.isEmpty());
        lista_fixture::clic(lista_fixture::lista(top(), u"listaClase"_s), 0);
        // The value is empty until the screen knows whether a PDF exists. Here either answer will
        // do; after generating, it must be true.
        QTRY_VERIFY(ecran->stare().pdf.exista.has_value());
        click(u"genereaza"_s);
        QTRY_VERIFY(!ecran->stare().busy && ecran->stare().pdf.exista.value_or(false));
        // The 270-wide right column shows its buttons' labels whole.
        for (const QString &nume : {u"genereaza"_s, u"vizA4"_s, u"vizA3"_s}) {
            // A button narrower than its size hint would cut its label. The failure message names
            // the button, since the loop checks three.
            auto *b = w<QPushButton>(nume);
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(nume));
        }
        saveScreenshot(m_app.face.get(), u"walk_cataloage"_s);
        click(u"vizA4"_s);
        QTRY_COMPARE(deschise.size(), 1);
        // The path is recorded before the screen is necessarily idle again, so the walk waits
        // before asking for the A3 version.
        QTRY_VERIFY(!ecran->stare().busy);
        click(u"vizA3"_s);
        QTRY_COMPARE(deschise.size(), 2);
        // The A3 version is told from the A4 one by the "_bis" at the end of its file name.
        QVERIFY(deschise.last().endsWith(u"_bis.pdf"_s));

        click(u"simultane"_s);
        SimultanCataloageScreen *simultan = nullptr;
        // The cast gives null while another screen is on top, so the lookup is repeated until the
        // simultaneous one is there.
        QTRY_VERIFY((simultan = qobject_cast<SimultanCataloageScreen *>(top())));
        QTRY_VERIFY(!simultan->stare().loading && !simultan->stare().grupe.isEmpty());
        // Connected before the click so that the signal cannot be missed; generating may take up
        // to 10 seconds.
        QSignalSpy generat(simultan, &SimultanCataloageScreen::generat);
        top()->findChildren<QAbstractButton *>(u"genereazaGrupa"_s).first()->click();
        QVERIFY(generat.wait(10000));
        // The signal may come while the screen is still loading, so the groups are read only once
        // that has ended.
        QTRY_VERIFY(!simultan->stare().loading);
        QCOMPARE(simultan->stare().grupe.first().toObject().value(u"sim_a3_exista"_s).toInt(), 1);
        saveScreenshot(m_app.face.get(), u"walk_cataloage_simultan"_s);
        click(u"vizA4Comun"_s);
        // Two paths came from the class catalogue, so the shared A4 is the third. All three files
        // are then deleted.
        QTRY_COMPARE(deschise.size(), 3);
        for (const QString &f : deschise)
            QFile::remove(f);
    }
};

QTEST_MAIN(TstWalkCadreLaClase)
#include "tst_walk_cadre_la_clase.moc"
