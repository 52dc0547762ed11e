/*
 * Drives the canteen's settings, products, receipts and cash register screens through their
 * widgets and compares what the user sees with the requests the demo server recorded. init() gives
 * each case a new store, no faults and an empty request log, while the sign-in is kept from case
 * to case. A typical case shows a screen, waits for its first load, acts by mouse or keys, waits
 * for the signal that ends the action, then checks the snack bar, the list and the JSON body.
 * Failures are produced by injecting a fault for one action before the step that calls it.
 */
#include "screens/cantina/cantina_casa_screen.h"
#include "screens/cantina/cantina_hub_screen.h"
#include "screens/cantina/cantina_produse_screen.h"
#include "screens/cantina/cantina_setari_screen.h"

#include "cantina_test_fixture.h"
#include "core/ceas.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"
#include "support/lista_fixture.h"
#include "support/pauza_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_salvare.h"
#include "widgets/ruleaza_fundal.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// Builds the expected text and colour to compare with snack(). A braced pair cannot stand inside
// QCOMPARE, because the macro would split it at the comma.
std::pair<QString, QString> parCasa(const QString &text, const QString &culoare)
{
    return {text, culoare};
}

// Fills the open edit dialog's fields by name and presses one of its buttons.
void completeazaDialogCasa(QWidget *root, const QString &dialog, const QList<std::pair<QString, QString>> &campuri,
                           const QString &buton = u"salveaza"_s)
{
    // A failed QVERIFY2 returns from this helper only. The calling case goes on to its next line
    // with the failure already recorded.
    auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(root, dialog);
    QVERIFY2(d, qPrintable(dialog));
    // Fields not named in the list keep their value, and an empty list just presses the button.
    // setText replaces the old content without key events, so cases about typing use
    // tasteazaInDialog instead.
    for (const auto &[nume, text] : campuri) {
        auto *camp = d->findChild<QLineEdit *>(nume);
        QVERIFY2(camp, qPrintable(nume));
        camp->setText(text);
    }
    d->findChild<QPushButton *>(buton)->click();
}

// Answers a question box that is already open. The button is found by its object name, so the text
// on it may change without touching the cases.
void raspundeCasa(QWidget *root, const QString &dialog, const QString &buton)
{
    auto *d = test_fixture::dialogDeschis<QMessageBox>(root, dialog);
    QVERIFY(d);
    d->findChild<QAbstractButton *>(buton)->click();
}

} // namespace

// The issuer's settings, the products for sale, the receipts and the cash register,
// offscreen against the stand-in, signed in as the demo secretary in the canteen mode.
class TstCantinaCasaScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // The widget is shown here, so a load tied to showing has its chance to start. Callers pass
    // nullptr as the parent, which leaves the returned unique_ptr as the only owner.
    template<typename T, typename... Args>
    std::unique_ptr<T> arataCasa(Args &&...args)
    {
        auto w = std::make_unique<T>(std::forward<Args>(args)...);
        w->resize(900, 760);
        w->show();
        return w;
    }
    std::unique_ptr<CantinaSetariScreen> setari()
    {
        auto s = arataCasa<CantinaSetariScreen>(nullptr);
        // QTRY_VERIFY contains a plain return on failure, which does not compile in a function
        // that returns a value. The lambda gives it a void function to leave; after a timeout the
        // screen is still returned and the failure is recorded.
        [&] { QTRY_VERIFY(!s->stare().loading); }();
        return s;
    }
    std::unique_ptr<CantinaProduseScreen> produse()
    {
        auto p = arataCasa<CantinaProduseScreen>(nullptr);
        [&] { QTRY_VERIFY(!p->stare().loading); }();
        return p;
    }

private Q_SLOTS:
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.store() = demo::DemoStore();
        // The session outlives a case, so only the first one signs in. The request log is cleared
        // after this, otherwise the sign-in's own requests would be in it.
        if (!authProvider().state().signedIn())
            QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                     Veridan3Mod::cantina)));
        m_demo.server.clearRequests();
    }
    // Gives the real clock back. Qt Test runs cleanup() after a failed case too, so a fixed date
    // cannot leak into the next one.
    void cleanup() { ceas::setAcumPentruTeste(std::nullopt); }

    // ---- Settings

    void settingsLoadIntoTheFormAndSave()
    {
        auto s = setari();
        QCOMPARE(s->camp(u"furnizor_iban"_s)->text(), u"RO49AAAA1B31007593840000"_s);
        QCOMPARE(s->banca()->text(), u"Banca Demo"_s);
        QCOMPARE(s->camp(u"tva_implicit"_s)->text(), u"21"_s);
        // isHidden() reads the widget's own flag, whatever the state of its parents, so the answer
        // does not depend on the window being exposed.
        QVERIFY(s->findChild<QWidget *>(u"bandaEroare"_s)->isHidden());
        QVERIFY(s->findChild<QLabel *>(u"notaTrezorerie"_s)->isHidden());
        kit::ListaCarduri *serii = lista_fixture::lista(s.get(), u"listaSerii"_s);
        QCOMPARE(lista_fixture::titluri(serii), (QStringList{u"CANT"_s, u"VECHE"_s}));
        QCOMPARE(serii->model()->rand(1).subtitlu, u"Următorul număr: 41 · inactivă"_s);
        QVERIFY(serii->model()->rand(1).titluTaiat);
        QVERIFY(!serii->model()->rand(0).titluTaiat);
        // Inside the scrolling form the list is as tall as its two rows.
        QCOMPARE(serii->vedere()->height(),
                 serii->vedere()->sizeHintForRow(0) + serii->vedere()->sizeHintForRow(1));

        // A Treasury account typed in groups and small letters: the note, and it saves as typed.
        s->camp(u"furnizor_iban"_s)->setText(u" ro94 trez 7005 0690 0001 2345 "_s);
        // The note follows the text at once, before any save, and the account is recognised in
        // spite of its spaces and small letters.
        QVERIFY(!s->findChild<QLabel *>(u"notaTrezorerie"_s)->isHidden());
        // An empty rate is left on purpose, to see below how it is sent.
        s->camp(u"tva_implicit"_s)->clear();
        saveScreenshot(s.get(), u"cantina_setari"_s);
        // The spy exists before the press, so the end of the save cannot be missed. The same spy
        // counts the later saves in this case.
        QSignalSpy gata(s.get(), &CantinaSetariScreen::salvareTerminata);
        apasa(s.get(), u"salveazaSetari"_s);
        // While it saves: off, the ring for its icon, its label kept.
        auto *salveaza = s->findChild<QPushButton *>(u"salveazaSetari"_s);
        // Read straight after the press, while the reply is still outstanding. The disabled button
        // is what stops a second press from sending the settings twice.
        QVERIFY(!salveaza->isEnabled());
        QVERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QCOMPARE(salveaza->text(), u"Salvează setările"_s);
        QVERIFY(gata.wait());
        // The ring may go a moment after the signal, hence the retry.
        QTRY_VERIFY(!salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QCOMPARE(cantina_test::snack(s.get()), parCasa(u"Setări salvate."_s, u"#4caf50"_s));
        const QJsonObject corp = m_demo.server.last(u"cantina_setari_set"_s).json.toObject();
        // The whole form is sent, not just what changed. The IBAN loses its outer blanks but keeps
        // the inner ones and its small letters, and the cleared rate goes as an empty string,
        // which QJsonValue tells apart from null or a missing key.
        QCOMPARE(corp.size(), 8);
        QCOMPARE(corp.value(u"furnizor_iban"_s).toString(), u"ro94 trez 7005 0690 0001 2345"_s);
        QCOMPARE(corp.value(u"tva_implicit"_s), QJsonValue(u""_s));
        QCOMPARE(corp.value(u"furnizor_banca"_s).toString(), u"Banca Demo"_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari"_s), 1);   // saving reloads nothing

        // A bad IBAN stops in orange before anything is sent.
        s->camp(u"furnizor_iban"_s)->setText(u"RO49AAAA1B3100759384000"_s);
        apasa(s.get(), u"salveazaSetari"_s);
        // The signal is emitted for a refused save as well, so the count reaches 2 although the
        // server still has one save request.
        QTRY_COMPARE(gata.count(), 2);
        QCOMPARE(cantina_test::snack(s.get()), parCasa(u"IBAN RO trebuie să aibă 24 de caractere (are 23)."_s, u"#ff9800"_s));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari_set"_s), 1);

        // Pasted from a bank's page, grouped by no-break and thin spaces: valid, saved as pasted.
        const QString lipit = u"RO49\u00A0AAAA\u20091B31\u00A00075\u00A09384\u20090000"_s;
        // Goes through the clipboard to test the field's own paste handling. The text has 24
        // characters and five separators, 29 in all, so a length limit of 24 on the field would
        // cut it and break the comparison below.
        QLineEdit *iban = s->camp(u"furnizor_iban"_s);
        iban->setFocus();
        iban->selectAll();
        QApplication::clipboard()->setText(lipit);
        QTest::keyClick(iban, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(iban->text(), lipit);
        apasa(s.get(), u"salveazaSetari"_s);
        QTRY_COMPARE(gata.count(), 3);
        QCOMPARE(cantina_test::snack(s.get()), parCasa(u"Setări salvate."_s, u"#4caf50"_s));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari_set"_s), 2);
        // The special spaces reach the server unchanged: they are ignored when the length is
        // checked but not removed from the value.
        QCOMPARE(m_demo.server.last(u"cantina_setari_set"_s).json.toObject().value(u"furnizor_iban"_s).toString(), lipit);
    }

    // A failed load never lets empty fields overwrite the stored data.
    void aFailedLoadLocksSavingUntilARetry()
    {
        // The status is 200 and the failure is told only by "success": false, so the screen has to
        // look at the body to notice it.
        m_demo.server.injectFault(u"cantina_setari"_s, fault(200, R"({"success":false,"message":"DB oprită"})"));
        auto s = setari();
        QCOMPARE(cantina_test::snack(s.get()), parCasa(u"DB oprită"_s, u"#f44336"_s));
        // The form page is shown even after a failure, with the error band over it, instead of
        // leaving the user on a waiting page.
        QCOMPARE(s->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"form"_s);
        QVERIFY(!s->findChild<QWidget *>(u"bandaEroare"_s)->isHidden());
        QVERIFY(s->camp(u"furnizor_denumire"_s)->text().isEmpty());
        QVERIFY(!s->findChild<QPushButton *>(u"salveazaSetari"_s)->isEnabled());
        // The series are asked for only after the settings have arrived, so a failure there leaves
        // no request for them.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_serii"_s), 0);
        // Calls the save directly, past the disabled button. The method has its own guard, and
        // without it empty fields could still reach the server by another path.
        awaitVoid(s->_salveaza());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari_set"_s), 0);
        saveScreenshot(s.get(), u"cantina_setari_eroare"_s);

        m_demo.server.clearFaults();
        // Made after the first load, so the signal waited for below can only come from the retry.
        QSignalSpy incarcat(s.get(), &CantinaSetariScreen::incarcat);
        apasa(s.get(), u"reincearca"_s);
        QVERIFY(incarcat.wait());
        QVERIFY(s->findChild<QWidget *>(u"bandaEroare"_s)->isHidden());
        QCOMPARE(s->camp(u"furnizor_cui"_s)->text(), u"RO12345678"_s);
        QVERIFY(s->findChild<QPushButton *>(u"salveazaSetari"_s)->isEnabled());
    }

    // Only the series failing: the fields are filled and may be saved; the list stays empty.
    void onlyTheSeriesFailing()
    {
        // A plain text body with status 500 also checks that a reply which is not JSON is handled
        // as an ordinary failure.
        m_demo.server.injectFault(u"cantina_serii"_s, fault(500, "x", "text/plain"));
        auto s = setari();
        QCOMPARE(s->camp(u"furnizor_oras"_s)->text(), u"Demo"_s);
        QVERIFY(s->stare().serii.isEmpty());
        QCOMPARE(texte(s.get(), u"textGol"_s), QStringList{u"Nicio serie încă."_s});
        // Saving depends on the settings load alone. The series are stored by requests of their
        // own, so their absence puts nothing in the form at risk.
        QVERIFY(s->findChild<QPushButton *>(u"salveazaSetari"_s)->isEnabled());
    }

    // An empty settings map is a first setup: the form can be filled in and saved.
    void anEmptySettingsMapCanBeFilledIn()
    {
        // A successful reply with an empty object has to be told apart from a failed load: both
        // leave the fields blank, but only the failure locks the button.
        m_demo.server.injectFault(u"cantina_setari"_s, fault(200, R"({"success":true,"data":{}})"));
        auto s = setari();
        QVERIFY(s->findChild<QWidget *>(u"bandaEroare"_s)->isHidden());
        QVERIFY(s->findChild<QPushButton *>(u"salveazaSetari"_s)->isEnabled());
    }

    void bankComesFromThePicker()
    {
        auto s = setari();
        // Started without waiting for it. The picker ends when somebody chooses or closes it, and
        // here that is the case itself, a few lines below; waiting at this point would block it.
        kit::ruleazaFundal(s->_alegeBanca());
        auto *p = test_fixture::dialogDeschis<QDialog>(s.get(), u"bancaPicker"_s);
        QVERIFY(p);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(p, u"listaPicker"_s), u"CEC Bank"_s));
        QTRY_COMPARE(s->banca()->text(), u"CEC Bank"_s);
        // Dismissed: nothing changes.
        kit::ruleazaFundal(s->_alegeBanca());
        p = test_fixture::dialogDeschis<QDialog>(s.get(), u"bancaPicker"_s);
        QVERIFY(p);
        p->reject();
        // The count below means something only once the client has nothing under way; a request
        // just about to leave would otherwise be missed. Other checks that nothing was sent wait
        // in the same way.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(s->banca()->text(), u"CEC Bank"_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari_set"_s), 0);   // saved only with the button
    }

    // A save that cannot reach the server keeps the dialog open with what was typed; the same
    // dialog then saves once the server answers.
    void editDialogsKeepTheTypingWhenTheSaveFails_data()
    {
        // Three dialogs from three screens go through one body. "camp" is the field that is typed
        // into and, in each row, also the key under which its text is sent.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("action");
        QTest::newRow("series") << u"dialogSerie"_s << u"serie"_s << u"cantina_serie_save"_s;
        QTest::newRow("product") << u"dialogProdus"_s << u"denumire"_s << u"cantina_produs_save"_s;
        QTest::newRow("payment") << u"dialogPlata"_s << u"descriere"_s << u"cantina_casa_plata_save"_s;
    }
    void editDialogsKeepTheTypingWhenTheSaveFails()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, camp);
        QFETCH(QString, action);
        // Holds any of the three screens until the case ends, since the dialog belongs to it.
        // Moving the unique_ptr after the dialog was started is fine: the widget itself stays at
        // the same address.
        std::unique_ptr<QWidget> ecran;
        if (dialog == u"dialogSerie") {
            auto s = setari();
            kit::ruleazaFundal(s->_editSerie(std::nullopt));
            ecran = std::move(s);
        } else if (dialog == u"dialogProdus") {
            auto p = produse();
            kit::ruleazaFundal(p->_form(std::nullopt));
            ecran = std::move(p);
        } else {
            auto t = std::make_unique<_RegistruTab>();
            t->show();
            // Waits for the register's own first load, so that its requests do not mix with those
            // of the dialog.
            QTRY_VERIFY(!t->loading());
            kit::ruleazaFundal(t->_adaugaPlata());
            ecran = std::move(t);
        }
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(ecran.get(), dialog);
        QVERIFY(d);
        cantina_test::tasteazaInDialog(ecran.get(), dialog, camp, u"Zeta"_s);
        // A payment and a product need an amount as well, while a series can be saved with just
        // its name because its number starts filled in.
        if (dialog == u"dialogPlata")
            cantina_test::tasteazaInDialog(ecran.get(), dialog, u"suma"_s, u"3"_s);
        else if (dialog == u"dialogProdus")
            cantina_test::tasteazaInDialog(ecran.get(), dialog, u"pret"_s, u"3"_s);
        // The connection is dropped instead of answered. Three times, so that a request repeated
        // by the client would fail as well.
        demo::Fault cazut;
        cazut.drop = true;
        cazut.times = 3;
        m_demo.server.injectFault(action, cazut);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The wording of a connection error is not fixed here, so any text will do. The call also
        // serves as the wait for the failed save to end.
        QVERIFY(!cantina_test::refuzDialog(ecran.get(), dialog).isEmpty());
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(camp)->text(), u"Zeta"_s);
        QVERIFY(d->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());

        m_demo.server.clearFaults();
        // The same dialog object is used again, with nothing retyped. "Zeta" in the last request
        // therefore proves that the text survived the failure.
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // Looks for the dialog's absence from the screen, not just for a hidden one, and so leaves
        // time for a deletion put off to the event loop.
        QTRY_VERIFY(ecran->findChildren<kit::DialogSalvare *>(dialog).isEmpty());
        const QJsonObject trimis = m_demo.server.last(action).json.toObject();
        QCOMPARE(trimis.value(camp == u"serie" ? u"serie"_s : camp).toString(), u"Zeta"_s);
    }

    void seriesDialogAddsEditsAndRefuses()
    {
        auto s = setari();
        // serieTerminata marks a dialog that ended, so a refused attempt must not emit it; the
        // waits below would then be satisfied too early.
        QSignalSpy gata(s.get(), &CantinaSetariScreen::serieTerminata);

        kit::ruleazaFundal(s->_editSerie(std::nullopt));
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(s.get(), u"dialogSerie"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Serie nouă"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"nextNr"_s)->text(), u"1"_s);
        QVERIFY(d->findChild<QCheckBox *>(u"activa"_s)->isChecked());
        // Refused inside the dialog, which stays open for the correction.
        completeazaDialogCasa(s.get(), u"dialogSerie"_s, {{u"serie"_s, u"  "_s}});
        // refuzDialog() waits up to five seconds for the text. The zero count after it shows that
        // a name made of blanks is stopped before it is sent.
        QCOMPARE(cantina_test::refuzDialog(s.get(), u"dialogSerie"_s), u"Seria e obligatorie."_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_serie_save"_s), 0);
        QVERIFY(d->isVisible());

        // " B " is sent as "B" and an empty number as 1. A new series carries no id_serie, and
        // that is how its body differs from an edit.
        completeazaDialogCasa(s.get(), u"dialogSerie"_s, {{u"serie"_s, u" B "_s}, {u"nextNr"_s, u""_s}});
        QVERIFY(gata.wait());
        QCOMPARE(m_demo.server.last(u"cantina_serie_save"_s).json.toObject(),
                 test_fixture::obj(R"({"serie":"B","next_nr":1,"activ":true})"));
        QCOMPARE(lista_fixture::titluri(lista_fixture::lista(s.get(), u"listaSerii"_s)),
                 (QStringList{u"CANT"_s, u"VECHE"_s, u"B"_s}));

        // Turned off: struck through with " · inactivă".
        kit::ruleazaFundal(s->_editSerie(s->stare().serii.at(2).toObject()));
        // The old pointer belonged to the dialog that has ended, so the new one has to be looked
        // up again.
        d = test_fixture::dialogDeschis<kit::DialogSalvare>(s.get(), u"dialogSerie"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează seria"_s);
        d->findChild<QCheckBox *>(u"activa"_s)->setChecked(false);
        d->findChild<QPushButton *>(u"salveaza"_s)->click();
        QVERIFY(gata.wait());
        // The id, taken from the record given to the dialog, makes the server change the row
        // instead of adding a fourth.
        QVERIFY(m_demo.server.last(u"cantina_serie_save"_s).json.toObject().contains(u"id_serie"_s));
        kit::ListaCarduri *serii = lista_fixture::lista(s.get(), u"listaSerii"_s);
        // The row count is tested first, so row 2 is read only when it exists.
        QTRY_VERIFY(serii->model()->rowCount() == 3 && serii->model()->rand(2).titluTaiat);
        QCOMPARE(serii->model()->rand(2).subtitlu, u"Următorul număr: 1 · inactivă"_s);
        saveScreenshot(s.get(), u"cantina_setari_serii"_s);

        // A number already issued is refused inside the dialog, which keeps it; the list keeps what it had.
        kit::ruleazaFundal(s->_editSerie(s->stare().serii.at(0).toObject()));
        completeazaDialogCasa(s.get(), u"dialogSerie"_s, {{u"nextNr"_s, u"2"_s}});
        // This series has issued up to number 2 and would go on with 3. The typed 2 is not above
        // the last issued, so it is refused by the server's rule, and the list still shows 3
        // below.
        QCOMPARE(cantina_test::refuzDialog(s.get(), u"dialogSerie"_s),
                 u"Următorul număr din seria CANT trebuie să fie peste ultimul emis (2)."_s);
        d = test_fixture::dialogDeschis<kit::DialogSalvare>(s.get(), u"dialogSerie"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"nextNr"_s)->text(), u"2"_s);
        QCOMPARE(serii->model()->rand(0).subtitlu, u"Următorul număr: 3"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d->isVisible());

        // Cancelled: nothing sent.
        const int trimise = cantina_test::cereri(m_demo.server, u"cantina_serie_save"_s);
        kit::ruleazaFundal(s->_editSerie(std::nullopt));
        completeazaDialogCasa(s.get(), u"dialogSerie"_s, {{u"serie"_s, u"C"_s}}, u"anuleaza"_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_serie_save"_s), trimise);
    }

    // ---- Products

    // While the first load runs: the bar, and the empty list's text under it.
    void productsFirstLoadShowsTheEmptyText()
    {
        // The reply is held back so that the loading state lasts long enough to be seen. It is
        // empty too, so the same text is right before and after it arrives.
        m_demo.server.injectFault(u"cantina_produse"_s, fault(200, R"({"success":true,"data":{"produse":[]}})", 600));
        auto p = arataCasa<CantinaProduseScreen>(nullptr);
        // Waits for the load to begin. Straight after show() the flag may still be false, and the
        // checks on the progress bar would then come too early.
        QTRY_VERIFY(p->stare().loading);
        QVERIFY(p->findChild<QProgressBar *>(u"progres"_s)->isVisible());
        kit::ListaCarduri *lista = lista_fixture::lista(p.get(), u"listaProduse"_s);
        QCOMPARE(texte(lista, u"textGol"_s), QStringList{u"Niciun produs. Apasă „Produs\"."_s});
        QVERIFY(lista->findChild<QLabel *>(u"textGol"_s)->isVisible());
        QTRY_VERIFY(!p->stare().loading);
        QCOMPARE(texte(lista, u"textGol"_s), QStringList{u"Niciun produs. Apasă „Produs\"."_s});
    }

    void productsListLockAndSearch()
    {
        auto p = produse();
        QCOMPARE(m_demo.server.last(u"cantina_produse"_s).json.toObject(), QJsonObject());
        kit::ListaCarduri *lista = lista_fixture::lista(p.get(), u"listaProduse"_s);
        QTRY_COMPARE(lista->model()->rowCount(), 3);
        // "Masă prânz" and "Abonament lunar" are on issued invoices: locked, no buttons.
        const kit::RandCard &blocatRand = lista->model()->rand(0);
        // A locked row has one entry in its actions, and that one is a sign with a text instead of
        // a button; an open row begins with the edit action.
        QCOMPARE(blocatRand.actiuni.size(), 1);
        QVERIFY(blocatRand.actiuni.first().semn);
        QCOMPARE(blocatRand.actiuni.first().text, u"Facturat — blocat"_s);
        QCOMPARE(lista->model()->rand(1).actiuni.first().cheie, u"editeaza"_s);
        QCOMPARE(lista->model()->rand(1).subtitlu, u"4.00 RON / buc · TVA 9%"_s);
        // A locked row opens nothing, neither by a click, nor by Enter, nor from a menu.
        lista_fixture::clic(lista, 0);
        lista->vedere()->setFocus();
        lista->setRandCurent(0);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTest::keyClick(lista->vedere(), Qt::Key_Menu);
        QVERIFY(!QApplication::activePopupWidget());
        // No snack bar either: the row ignores the click entirely, instead of trying to open the
        // form and being refused.
        QCOMPARE(cantina_test::snack(p.get()).first, QString());
        saveScreenshot(p.get(), u"cantina_produse"_s);

        QSignalSpy gata(p.get(), &CantinaProduseScreen::formTerminat);
        const QJsonObject blocat = p->stare().produse.at(0).toObject();
        // Calls the two methods directly, past the locked row. Each checks the record itself and
        // answers in orange before opening a dialog, so the text can be compared without waiting.
        kit::ruleazaFundal(p->_form(blocat));
        QCOMPARE(cantina_test::snack(p.get()),
                 parCasa(u"Produs facturat — nu mai poate fi modificat. Creează unul nou."_s, u"#ff9800"_s));
        kit::ruleazaFundal(p->_sterge(blocat));
        QCOMPARE(cantina_test::snack(p.get()), parCasa(u"Produs facturat — nu poate fi șters."_s, u"#ff9800"_s));
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(p->findChildren<QDialog *>(u"dialogProdus"_s).isEmpty());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_produs_save"_s) + cantina_test::cereri(m_demo.server, u"cantina_produs_sterge"_s), 0);

        // Every change searches at once; clearing sends an empty body.
        QTest::keyClick(p->cautare(), u'g');
        // The first load was request 1 and this single letter makes it 2. A search that waited for
        // more letters, or for Enter, would stay at 1.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_produse"_s), 2);
        QCOMPARE(m_demo.server.last(u"cantina_produse"_s).json.toObject(), test_fixture::obj(R"({"q":"g"})"));
        QTRY_VERIFY(!p->stare().loading);
        // The letter is small and the match is "Gustare", the only one of the three names with a
        // "g" in it, so the search does not depend on case.
        QCOMPARE(p->stare().produse.size(), 1);
        p->cautare()->clear();
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_produse"_s), 3);
        QCOMPARE(m_demo.server.last(u"cantina_produse"_s).json.toObject(), QJsonObject());
        QTRY_COMPARE(p->stare().produse.size(), 3);
    }

    void productDialogAddsAndEdits()
    {
        auto p = produse();
        // formTerminat is emitted both when a form is saved and when it is cancelled. Each opened
        // form is therefore followed by one wait; leaving one out would let a later wait return
        // for the wrong form.
        QSignalSpy gata(p.get(), &CantinaProduseScreen::formTerminat);
        auto *nou = p->findChild<QPushButton *>(u"produsNou"_s);
        QTest::mouseClick(nou, Qt::LeftButton);
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(p.get(), u"dialogProdus"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Produs nou"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"tva"_s)->text(), u"21"_s);
        completeazaDialogCasa(p.get(), u"dialogProdus"_s,
                              {{u"denumire"_s, u" Ceai "_s}, {u"um"_s, u"cană"_s}, {u"pret"_s, u"2,5"_s}, {u"tva"_s, u""_s}});
        QVERIFY(gata.wait());
        // The name is trimmed, the comma is read as a decimal sign so "2,5" becomes the number
        // 2.5, and the empty rate falls back to 21.
        QCOMPARE(m_demo.server.last(u"cantina_produs_save"_s).json.toObject(),
                 test_fixture::obj(R"({"denumire":"Ceai","um":"cană","pret":2.5,"cota_tva":21})"));
        // The list is loaded again after the save: the three demo products and the new one make
        // four.
        QTRY_COMPARE(p->stare().produse.size(), 4);

        // A name of blanks is refused inside the dialog; cancelled, nothing is sent.
        QTest::mouseClick(nou, Qt::LeftButton);
        completeazaDialogCasa(p.get(), u"dialogProdus"_s, {{u"denumire"_s, u"   "_s}, {u"pret"_s, u"3"_s}});
        // A refusal does not end the form, so formTerminat is still to come and the cancel below
        // is what brings it.
        QCOMPARE(cantina_test::refuzDialog(p.get(), u"dialogProdus"_s), u"Denumirea e obligatorie."_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_produs_save"_s), 1);
        completeazaDialogCasa(p.get(), u"dialogProdus"_s, {}, u"anuleaza"_s);
        QVERIFY(gata.wait());

        // Editing an open product, from its edit button, starts from its values and sends its id.
        kit::ListaCarduri *lista = lista_fixture::lista(p.get(), u"listaProduse"_s);
        // The row is found by its title, because its position may differ now that a product was
        // added.
        QVERIFY(lista_fixture::apasaActiune(lista, lista_fixture::rand(lista, u"Gustare"_s), u"editeaza"_s));
        d = test_fixture::dialogDeschis<kit::DialogSalvare>(p.get(), u"dialogProdus"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează produs"_s);
        // The field shows the price in its shortest form, "4", while the list prints the same
        // value as "4.00".
        QCOMPARE(d->findChild<QLineEdit *>(u"pret"_s)->text(), u"4"_s);
        completeazaDialogCasa(p.get(), u"dialogProdus"_s, {{u"pret"_s, u"12,5"_s}});
        QVERIFY(gata.wait());
        // Only the price was changed. The name, the unit and the rate come from the record, so a
        // field the form failed to fill would show up here.
        QCOMPARE(m_demo.server.last(u"cantina_produs_save"_s).json.toObject(),
                 test_fixture::obj(R"({"id_produs":2,"denumire":"Gustare","um":"buc","pret":12.5,"cota_tva":9})"));

        // A refused save, from a click on the row, is told in the dialog, which keeps what was typed.
        m_demo.server.injectFault(u"cantina_produs_save"_s,
                                  fault(200, R"({"success":false,"message":"Produs facturat — nu mai poate fi modificat."})"));
        // "Ceai" is open as far as the list knows, so the dialog appears and the refusal comes
        // from the server. That is what happens when a product gets invoiced after the list was
        // loaded.
        QVERIFY(lista_fixture::clicPeTitlu(lista, u"Ceai"_s));
        completeazaDialogCasa(p.get(), u"dialogProdus"_s, {{u"pret"_s, u"3"_s}});
        QCOMPARE(cantina_test::refuzDialog(p.get(), u"dialogProdus"_s), u"Produs facturat — nu mai poate fi modificat."_s);
        d = test_fixture::dialogDeschis<kit::DialogSalvare>(p.get(), u"dialogProdus"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"pret"_s)->text(), u"3"_s);
        completeazaDialogCasa(p.get(), u"dialogProdus"_s, {}, u"anuleaza"_s);
        QVERIFY(gata.wait());
    }

    void productDeletionAsksAndRefusalsAreOrange()
    {
        auto p = produse();
        QSignalSpy gata(p.get(), &CantinaProduseScreen::stergereTerminata);
        kit::ListaCarduri *lista = lista_fixture::lista(p.get(), u"listaProduse"_s);
        // The row is looked up again at each call, as its index holds only until the list is
        // loaded again.
        const auto stergeGustare = [&] {
            return lista_fixture::apasaActiune(lista, lista_fixture::rand(lista, u"Gustare"_s), u"sterge"_s);
        };
        QVERIFY(stergeGustare());
        auto *box = test_fixture::dialogDeschis<QMessageBox>(p.get(), u"confirmaStergere"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"„Gustare\""_s);
        raspundeCasa(p.get(), u"confirmaStergere"_s, u"anuleaza"_s);
        // Cancelling also has to leave the client idle; only then does the zero below prove that
        // no deletion was sent.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_produs_sterge"_s), 0);

        // Refused by the server: orange, the list as it was.
        m_demo.server.injectFault(u"cantina_produs_sterge"_s,
                                  fault(200, R"({"success":false,"message":"Produs facturat — nu poate fi șters."})"));
        QVERIFY(stergeGustare());
        raspundeCasa(p.get(), u"confirmaStergere"_s, u"confirma"_s);
        QVERIFY(gata.wait());
        // The colour carries meaning here: a refused deletion is a warning in orange, while a
        // failed load is an error in red.
        QCOMPARE(cantina_test::snack(p.get()), parCasa(u"Produs facturat — nu poate fi șters."_s, u"#ff9800"_s));
        QCOMPARE(p->stare().produse.size(), 3);

        QVERIFY(stergeGustare());
        raspundeCasa(p.get(), u"confirmaStergere"_s, u"confirma"_s);
        QVERIFY(gata.wait());
        QCOMPARE(m_demo.server.last(u"cantina_produs_sterge"_s).json.toObject(), test_fixture::obj(R"({"id_produs":2})"));
        // The signal may come before the new list, hence the retry: three products less the
        // deleted one.
        QTRY_COMPARE(p->stare().produse.size(), 2);
    }

    // A failed load is told in red and the list keeps what it showed.
    void aFailedProductsLoadKeepsTheList()
    {
        auto p = produse();
        QCOMPARE(p->stare().produse.size(), 3);
        m_demo.server.injectFault(u"cantina_produse"_s, fault(200, R"({"success":false,"message":"Baza oprită"})"));
        p->cautare()->setFocus();
        QTest::keyClick(p->cautare(), u'g');
        QTRY_VERIFY(!p->stare().loading);
        // Just after the key the loading flag may not be set yet, so the check before this one can
        // pass at once. The message is what shows that the failed reply has arrived.
        QTRY_COMPARE(cantina_test::snack(p.get()), parCasa(u"Baza oprită"_s, u"#f44336"_s));
        // Still the three old products, although the search box now holds "g": a failure leaves
        // both the data and the rows as they were.
        QCOMPARE(p->stare().produse.size(), 3);
        QCOMPARE(lista_fixture::lista(p.get(), u"listaProduse"_s)->model()->rowCount(), 3);
    }

    // ---- Receipts

    void receiptsTabLoadsWhenShownAndFilters()
    {
        auto casa = arataCasa<CantinaCasaScreen>(nullptr);
        auto *tab = casa->findChild<_IncasariTab *>();
        QVERIFY(tab);
        // Both conditions are needed: before the load starts the flag is false as well, but the
        // list is then empty.
        QTRY_VERIFY(!tab->stare().loading && !tab->stare().incasari.isEmpty());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_registru_casa"_s), 0);   // the hidden tab waits
        QCOMPARE(m_demo.server.last(u"cantina_incasari"_s).json.toObject(), QJsonObject());
        kit::ListaCarduri *incasari = lista_fixture::lista(tab, u"listaIncasari"_s);
        QTRY_COMPARE(incasari->model()->rowCount(), 2);
        QCOMPARE(lista_fixture::titluri(incasari).value(0), u"100.00 RON · Demo Catering SRL"_s);
        // Newest first. The subtitle joins the date, the channel with its document number and the
        // linked invoice, so a bank receipt shows "OP 418" where a cash one shows its own "CH 1".
        QCOMPARE(lista_fixture::subtitluri(incasari),
                 (QStringList{u"2026-12-03 · Bancă (OP 418) · fact. CANT 2"_s, u"2026-11-05 · Numerar (CH 1) · fact. CANT 1"_s}));
        QCOMPARE(incasari->model()->rand(1).icon, u"payments"_s);
        // The receipt's delete, by the menu key, asks first.
        QVERIFY(lista_fixture::dinMeniu(incasari, 0, u"Șterge"_s));
        QDialog *intrebare = test_fixture::dialogDeschis(tab, u"confirmaStergere"_s);
        QVERIFY(intrebare);
        // Closing the question counts as a no. The list must stay whole, because the filter below
        // expects to find its rows.
        intrebare->reject();
        QTRY_VERIFY(!intrebare->isVisible());
        saveScreenshot(casa.get(), u"cantina_incasari"_s);

        auto *canal = tab->findChild<QComboBox *>(u"filtruCanal"_s);
        QVERIFY(test_fixture::alegeInLista(canal, u"Bancă"_s));
        QTRY_VERIFY(!tab->stare().loading);
        // The filter sends the code "banca" and not the label "Bancă". With no channel chosen the
        // body was empty, as checked above.
        QCOMPARE(m_demo.server.last(u"cantina_incasari"_s).json.toObject(), test_fixture::obj(R"({"canal":"banca"})"));
        QCOMPARE(tab->stare().incasari.size(), 1);

        auto *taburi = casa->findChild<QTabWidget *>(u"taburi"_s);
        // A real click in the middle of the second tab. Showing the register for the first time is
        // what starts its load.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(1).center());
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_registru_casa"_s), 1);

        // A failed load keeps the list and says so in red.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(0).center());
        // The receipts must be visible again before the filter is used, as the list box is
        // operated the way a user would.
        QTRY_VERIFY(tab->isVisible());
        m_demo.server.injectFault(u"cantina_incasari"_s, fault(200, R"({"success":false,"message":"Oprit"})"));
        QVERIFY(test_fixture::alegeInLista(canal, u"Numerar"_s));
        QTRY_VERIFY(!tab->stare().loading);
        QCOMPARE(cantina_test::snack(tab), parCasa(u"Oprit"_s, u"#f44336"_s));
        // The bank receipt from the last good load stays on screen, even though the filter now
        // says "Numerar".
        QCOMPARE(tab->stare().incasari.size(), 1);
    }

    // The row's delete asks with the amount and the date; a confirmed one reloads without a
    // message, a refused one says so in red and keeps the list.
    void receiptDeletionAsksAndReloads()
    {
        auto casa = arataCasa<CantinaCasaScreen>(nullptr);
        auto *tab = casa->findChild<_IncasariTab *>();
        // The size is part of the wait because the rows are addressed by index below: 0 is the
        // bank receipt and 1 the cash one.
        QTRY_VERIFY(!tab->stare().loading && tab->stare().incasari.size() == 2);
        kit::ListaCarduri *incasari = lista_fixture::lista(tab, u"listaIncasari"_s);
        QSignalSpy gata(tab, &_IncasariTab::stergereTerminata);

        m_demo.server.injectFault(u"cantina_incasare_sterge"_s,
                                  fault(200, R"({"success":false,"message":"Încasarea e în registrul închis."})"));
        QVERIFY(lista_fixture::apasaActiune(incasari, 1, u"sterge"_s));
        auto *d = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaStergere"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Șterge încasarea?"_s);
        QCOMPARE(d->text(), u"272.50 RON din 2026-11-05"_s);
        raspundeCasa(tab, u"confirmaStergere"_s, u"confirma"_s);
        QVERIFY(gata.wait());
        // The red text is the server's own. Unlike the products screen, this tab shows a refused
        // deletion as an error.
        QCOMPARE(cantina_test::snack(tab), parCasa(u"Încasarea e în registrul închis."_s, u"#f44336"_s));
        QCOMPARE(tab->stare().incasari.size(), 2);

        const int incarcari = cantina_test::cereri(m_demo.server, u"cantina_incasari"_s);
        QVERIFY(lista_fixture::apasaActiune(incasari, 0, u"sterge"_s));
        raspundeCasa(tab, u"confirmaStergere"_s, u"confirma"_s);
        QVERIFY(gata.wait());
        QCOMPARE(m_demo.server.last(u"cantina_incasare_sterge"_s).json.toObject(), test_fixture::obj(R"({"id_incasare":2})"));
        // One request more than before the confirmed deletion, so the list is loaded again exactly
        // once.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_incasari"_s), incarcari + 1);
        // Compared without a retry, so stergereTerminata has to come after the reload. Emitting it
        // earlier would make this line see the old two rows.
        QCOMPARE(tab->stare().incasari.size(), 1);
    }

    void receiptFormOpensFromARecord()
    {
        // The record has the shape of a row from the receipts list, with the invoice's series and
        // number under "f_serie" and "f_numar"; together they make the title "Factura CANT 2".
        CantinaIncasareForm f(test_fixture::obj(R"({"id_incasare":2,"suma":100,"canal":"banca","data":"2026-12-03",
                                                   "doc_extern":"OP 418","id_client":3,"client_denumire":"Demo Catering SRL",
                                                   "id_factura":2,"f_serie":"CANT","f_numar":2})"));
        f.resize(700, 700);
        f.show();
        QCOMPARE(texte(&f, u"titluForm"_s).value(0), u"Încasare"_s);
        QCOMPARE(texte(&f, u"titluFactura"_s).value(0), u"Factura CANT 2"_s);
        QVERIFY(!f.findChild<QToolButton *>(u"dezleagaFactura"_s)->isHidden());
        // The document field is hidden along with its label through the parent widget, so the flag
        // to read is the parent's.
        QVERIFY(!f.docExtern()->parentWidget()->isHidden());
        QVERIFY(f.findChild<QLabel *>(u"notaChitanta"_s)->isHidden());
        QCOMPARE(f.suma()->text(), u"100"_s);
        QCOMPARE(f.data()->text(), u"2026-12-03"_s);
        // The channel decides which of two parts is shown: the document field for the bank, the
        // note about the receipt for cash. Both have to change with one click.
        QTest::mouseClick(f.findChild<QPushButton *>(u"canalNumerar"_s), Qt::LeftButton);
        QVERIFY(f.docExtern()->parentWidget()->isHidden());
        QVERIFY(!f.findChild<QLabel *>(u"notaChitanta"_s)->isHidden());
        QTest::mouseClick(f.findChild<QToolButton *>(u"dezleagaFactura"_s), Qt::LeftButton);
        QCOMPARE(texte(&f, u"titluFactura"_s).value(0), u"Leagă de o factură (opțional)"_s);
        // Unlinking removes the invoice but keeps the payer: the name and client id 3 stay, so the
        // receipt can still be saved for the same client.
        QCOMPARE(texte(&f, u"clientFactura"_s).value(0), u"Demo Catering SRL"_s);
        QCOMPARE(f.stare().idClient, 3);
        QVERIFY(f.findChild<QToolButton *>(u"dezleagaFactura"_s)->isHidden());
    }

    void receiptFormRefusesANonPositiveAmount_data()
    {
        QTest::addColumn<QString>("suma");
        // Zero, a negative, nothing and text that is no number all end in the same message, so an
        // amount that cannot be read is treated like one that is not positive.
        QTest::newRow("0") << u"0"_s;
        QTest::newRow("-3") << u"-3"_s;
        QTest::newRow("empty") << u""_s;
        QTest::newRow("letters") << u"abc"_s;
    }
    void receiptFormRefusesANonPositiveAmount()
    {
        QFETCH(QString, suma);
        // Set before the form is made, because the date field takes the current day when it is
        // filled in. Set later, the field would show the real date.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        CantinaIncasareForm f(std::nullopt);
        f.show();
        QCOMPARE(texte(&f, u"titluForm"_s).value(0), u"Încasare nouă"_s);
        QCOMPARE(f.data()->text(), u"2026-12-15"_s);   // today
        test_fixture::tasteaza(f.suma(), suma);
        QTest::mouseClick(f.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The answer comes within the click, without waiting, since the amount is checked before
        // anything is sent.
        QCOMPARE(cantina_test::snack(&f), parCasa(u"Introdu o sumă pozitivă."_s, u"#ff9800"_s));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_incasare_save"_s), 0);
    }

    // An invoice chosen in the picker: linked with its payer, an empty amount takes its rest,
    // a typed one stays. Saved as cash with a comma amount, the receipt number in green.
    void aCashReceiptForAnInvoiceIsSaved()
    {
        CantinaIncasareForm f(std::nullopt);
        f.resize(700, 700);
        f.show();
        QCOMPARE(texte(&f, u"titluFactura"_s).value(0), u"Leagă de o factură (opțional)"_s);
        // The document field is shown only for the bank, so the channel is switched there to type
        // and then back to cash. The text has to survive while the field is hidden.
        QTest::mouseClick(f.findChild<QPushButton *>(u"canalBanca"_s), Qt::LeftButton);
        test_fixture::tasteaza(f.docExtern(), u" OP 77 "_s);
        QTest::mouseClick(f.findChild<QPushButton *>(u"canalNumerar"_s), Qt::LeftButton);
        QTest::mouseClick(f.findChild<QWidget *>(u"cardFactura"_s), Qt::LeftButton);
        auto *p = test_fixture::dialogDeschis<_FacturaPicker>(&f, u"facturaPicker"_s);
        QVERIFY(p);
        // The search field gets the focus by itself, so a user can start typing as soon as the
        // picker opens.
        QTRY_VERIFY(p->cautare()->hasFocus());
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(p, u"listaFacturiPicker"_s), u"CANT 2 · Demo Catering SRL"_s));
        QTRY_COMPARE(texte(&f, u"titluFactura"_s).value(0), u"Factura CANT 2"_s);
        QCOMPARE(texte(&f, u"clientFactura"_s).value(0), u"Demo Catering SRL"_s);
        // The amount was empty, so it took what is left to pay on the invoice, 234. A later choice
        // must not replace an amount that the user typed.
        QCOMPARE(f.suma()->text(), u"234"_s);

        // Typed first: the amount stays.
        test_fixture::tasteaza(f.suma(), u"12,5"_s);
        QTest::mouseClick(f.findChild<QWidget *>(u"cardFactura"_s), Qt::LeftButton);
        p = test_fixture::dialogDeschis<_FacturaPicker>(&f, u"facturaPicker"_s);
        QVERIFY(p);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(p, u"listaFacturiPicker"_s), u"CANT 2 · Demo Catering SRL"_s));
        // The title already reads "Factura CANT 2" from the first choice, so it cannot show that
        // the second one is done. The closing of the picker does.
        QTRY_VERIFY(!p->isVisible());
        QCOMPARE(f.suma()->text(), u"12,5"_s);
        auto *observatii = f.observatii();
        observatii->setFocus();
        QTest::keyClicks(observatii, u" avans "_s);

        QSignalSpy gata(&f, &CantinaIncasareForm::salvareTerminata);
        QTest::mouseClick(f.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(gata.wait());
        const QJsonObject corp = m_demo.server.last(u"cantina_incasare_save"_s).json.toObject();
        // Compared as a number: "12,5" is turned into 12.5 before sending, not passed on as text.
        QCOMPARE(corp.value(u"suma"_s), QJsonValue(12.5));
        QCOMPARE(corp.value(u"canal"_s).toString(), u"numerar"_s);
        QCOMPARE(corp.value(u"id_factura"_s).toInt(), 2);
        // The client was never chosen by hand. It comes with the invoice, and the server gets both
        // ids.
        QCOMPARE(corp.value(u"id_client"_s).toInt(), 3);
        QCOMPARE(corp.value(u"doc_extern"_s).toString(), u"OP 77"_s);   // typed under "Bancă", still sent
        QCOMPARE(corp.value(u"observatii"_s).toString(), u"avans"_s);
        QVERIFY(!corp.contains(u"id_incasare"_s));
        // The number comes from the server's reply. The demo data already holds CH 1, so the next
        // cash receipt is CH 2.
        QCOMPARE(cantina_test::snack(&f), parCasa(u"Încasare salvată. Chitanță CH 2."_s, u"#4caf50"_s));
    }

    // A refusal of the server reaches the form in red; the form stays with what was typed.
    void aRefusedReceiptKeepsTheForm()
    {
        CantinaIncasareForm f(std::nullopt);
        f.resize(700, 700);
        f.show();
        QTest::mouseClick(f.findChild<QPushButton *>(u"canalBanca"_s), Qt::LeftButton);
        QTest::mouseClick(f.findChild<QWidget *>(u"cardFactura"_s), Qt::LeftButton);
        auto *p = test_fixture::dialogDeschis<_FacturaPicker>(&f, u"facturaPicker"_s);
        QVERIFY(p);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(p, u"listaFacturiPicker"_s), u"CANT 2 · Demo Catering SRL"_s));
        QTRY_COMPARE(texte(&f, u"titluFactura"_s).value(0), u"Factura CANT 2"_s);
        // 300 is positive, so the form sends it; the server compares it with the remaining 234.00
        // and refuses.
        test_fixture::tasteaza(f.suma(), u"300"_s);
        QSignalSpy gata(&f, &CantinaIncasareForm::salvareTerminata);
        QTest::mouseClick(f.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(gata.wait());
        QCOMPARE(cantina_test::snack(&f), parCasa(u"Suma depășește restul de plată al facturii (234.00 RON)."_s, u"#f44336"_s));
        // The flag and the button have to be released after a failure too, otherwise the user
        // could not correct the amount and save again.
        QVERIFY(!f.stare().saving);
        QCOMPARE(f.suma()->text(), u"300"_s);
        QVERIFY(f.findChild<QPushButton *>(u"salveaza"_s)->isEnabled());

        // HTTP 500: the same.
        m_demo.server.injectFault(u"cantina_incasare_save"_s, fault(500, "x", "text/plain"));
        // 200 is below the remaining 234 and would be accepted, so only the injected fault can
        // make this save fail.
        test_fixture::tasteaza(f.suma(), u"200"_s);
        QTest::mouseClick(f.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(gata.wait());
        QCOMPARE(cantina_test::snack(&f).second, u"#f44336"_s);
        QCOMPARE(f.suma()->text(), u"200"_s);
        QVERIFY(f.isVisible());
    }

    void invoicePickerMarksPauseAndClose()
    {
        // The host is declared first and the picker is its child. The picker is deleted by hand at
        // the end, which also takes it off the host's list of children, so it is not deleted
        // twice.
        QWidget gazda;
        gazda.resize(800, 700);
        gazda.show();
        // Two invoices on either side of one cent paid. The second has its amounts as strings, so
        // both ways of writing numbers in JSON are covered.
        m_demo.server.injectFault(u"cantina_facturi"_s, fault(200, R"({"success":true,"data":{"facturi":[
            {"id_factura":1,"serie":"A","numar":1,"total":10,"incasat":0.004,"rest":9.996},
            {"id_factura":2,"serie":"A","numar":2,"total":10,"incasat":"0.01","rest":"9.99"}]}})"));
        auto *p = new _FacturaPicker(&gazda);
        p->open();
        // Made after open(), but still in time: the reply can be handled only when the event loop
        // runs, and that happens in the wait below.
        QSignalSpy incarcat(p, &_FacturaPicker::incarcat);
        QVERIFY(incarcat.wait());
        QCOMPARE(m_demo.server.last(u"cantina_facturi"_s).json.toObject(),
                 test_fixture::obj(R"({"stare":"emisa","doar_neincasate":true})"));
        kit::ListaCarduri *lista = lista_fixture::lista(p, u"listaFacturiPicker"_s);
        QCOMPARE(lista->model()->rowCount(), 2);
        // 9.996 is shown with two decimals as 10.00. The 0.004 paid is under a cent, so the row
        // keeps its plain colour, while 0.01 is enough to mark the second one as partly paid.
        QCOMPARE(lista->model()->rand(0).dreapta, u"Rest: 10.00"_s);
        QCOMPARE(lista->model()->rand(0).culoareDreapta, QColor(Qt::black));
        QCOMPARE(lista->model()->rand(1).culoareDreapta, QColor(0xE6, 0x4A, 0x19));
        // The reply has no client name and a dash takes its place. The paid part is added only
        // when it counts, as here.
        QCOMPARE(lista->model()->rand(1).subtitlu, u"— · total 10.00 RON · încasat 0.01"_s);
        // The searches below have to be answered from the demo store and not by the two invoices
        // above.
        m_demo.server.clearFaults();

        // One request 300 ms after the last keystroke, with the trimmed text.
        QTest::keyClicks(p->cautare(), u" ca "_s);
        // Four keys were typed and the count is still 1. Each key starts the pause again, so the
        // whole burst ends in a single request.
        QVERIFY(p->cautareInAsteptare());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_facturi"_s), 1);
        QVERIFY(incarcat.wait());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_facturi"_s), 2);
        QCOMPARE(m_demo.server.last(u"cantina_facturi"_s).json.toObject().value(u"q"_s).toString(), u"ca"_s);
        QCOMPARE(p->stare().facturi.size(), 1);   // CANT 2 of Demo Catering
        QCOMPARE(lista->model()->rowCount(), 1);
        // Enter on the keyboard's row chooses it.
        QVERIFY(lista_fixture::tabPana(p->cautare(), lista->vedere()));
        lista->setRandCurent(0);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        // Enter closes the picker at once. The object stays alive, so its choice can be read below
        // and the same picker can be opened again.
        QVERIFY(!p->isVisible());
        QCOMPARE(p->ales()->value(u"numar"_s).toInt(), p->stare().facturi.at(0).toObject().value(u"numar"_s).toInt());
        saveScreenshot(p, u"cantina_factura_picker"_s);

        // Closing within the pause sends nothing.
        p->open();
        QTest::keyClick(p->cautare(), u'x');
        QVERIFY(p->cautareInAsteptare());
        p->reject();
        // Closing has to stop the pending search. A timer left running would send a request for a
        // picker that nobody sees.
        QVERIFY(!p->cautareInAsteptare());
        QVERIFY(!test_fixture::Pauza(p, cantina_ui::PauzaCautare::kPicker).ruleaza());
        // Gives a request sent by mistake the time to arrive, so that the count below would show
        // it. The total of 2 also means that opening the picker again loaded nothing.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_facturi"_s), 2);
        delete p;
    }

    // ---- The cash register

    void emptyRegisterAndMovements()
    {
        // The reply has none of the sums and no movements, so each missing value has to be shown
        // as zero.
        m_demo.server.injectFault(u"cantina_registru_casa"_s, fault(200, R"({"success":true,"data":{}})"));
        _RegistruTab t;
        t.resize(800, 700);
        t.show();
        // The flag alone is not enough, because it is false before the load starts as well. The
        // request count shows that the load has taken place.
        QTRY_VERIFY(!t.loading() && cantina_test::cereri(m_demo.server, u"cantina_registru_casa"_s) == 1);
        QCOMPARE(texte(&t, u"sumaSumar"_s), QStringList(4, u"0.00 RON"_s));
        QCOMPARE(texte(lista_fixture::lista(&t, u"listaMiscari"_s), u"textGol"_s),
                 QStringList{u"Nicio mișcare de casă în interval."_s});
        m_demo.server.clearFaults();

        // The period is read only on refresh: typing does not reload.
        test_fixture::tasteaza(t.deLa(), u"2026-11-01"_s);
        // The end date is replaced by a blank, which counts as no limit: the body sent on refresh
        // has only "de_la".
        test_fixture::tasteaza(t.panaLa(), u" "_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_registru_casa"_s), 1);
        QSignalSpy incarcat(&t, &_RegistruTab::incarcat);
        // The period typed above takes effect here, so half-typed dates never reach the server by
        // themselves.
        QTest::mouseClick(t.findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        QVERIFY(incarcat.wait());
        QCOMPARE(m_demo.server.last(u"cantina_registru_casa"_s).json.toObject(),
                 test_fixture::obj(R"({"de_la":"2026-11-01"})"));
        QCOMPARE(texte(&t, u"etichetaSumar"_s),
                 (QStringList{u"Sold inițial"_s, u"Total încasări (+)"_s, u"Total plăți (−)"_s, u"Sold final"_s}));
        kit::ListaCarduri *miscari = lista_fixture::lista(&t, u"listaMiscari"_s);
        QTRY_COMPARE(miscari->model()->rowCount(), 2);
        QCOMPARE(lista_fixture::titluri(miscari), (QStringList{u"+272.50 RON · CH 1"_s, u"−45.50 RON · DP 1"_s}));
        QCOMPARE(miscari->model()->rand(1).subtitlu, u"2026-11-20 · Detergenți bucătărie — Magazin Demo"_s);
        // The figure on the right is the balance after that movement: 272.50 received less 45.50
        // paid leaves 227.00. It is the last row, so the final balance below is the same.
        QCOMPARE(miscari->model()->rand(1).dreapta, u"227.00"_s);
        QCOMPARE(texte(&t, u"sumaSumar"_s).value(3), u"227.00 RON"_s);
        saveScreenshot(&t, u"cantina_registru"_s);

        // A failed load keeps the register shown.
        m_demo.server.injectFault(u"cantina_registru_casa"_s, fault(500, "x", "text/plain"));
        apasa(&t, u"reincarca"_s);
        QVERIFY(incarcat.wait());
        QCOMPARE(cantina_test::snack(&t).second, u"#f44336"_s);
        // The old total stays next to the red message, so a failed refresh is not mistaken for an
        // empty register.
        QCOMPARE(texte(&t, u"sumaSumar"_s).value(3), u"227.00 RON"_s);
    }

    // "Plată casă" by mouse, the fields typed: the register reloads for the period in the
    // fields, without a message. A refusal shows in the dialog, which keeps what was typed;
    // "Anulează" sends nothing.
    void aPayoutIsRecordedAndTheBalancesFollow()
    {
        // The payment dialog suggests the current day as its date, and the comparison with
        // 2026-12-15 below needs that day fixed.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        _RegistruTab t;
        t.resize(800, 700);
        t.show();
        QTRY_VERIFY(!t.loading() && cantina_test::cereri(m_demo.server, u"cantina_registru_casa"_s) == 1);
        // Typed but not refreshed. The reload after the payment has to read these fields itself,
        // and the body checked further down shows that it does.
        test_fixture::tasteaza(t.deLa(), u"2026-11-01"_s);
        test_fixture::tasteaza(t.panaLa(), u"2026-12-31"_s);
        QSignalSpy gata(&t, &_RegistruTab::plataTerminata);
        QTest::mouseClick(t.findChild<QPushButton *>(u"plataCasa"_s), Qt::LeftButton);
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(&t, u"dialogPlata"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Plată din casă (ieșire numerar)"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"data"_s)->text(), u"2026-12-15"_s);
        QVERIFY(d->findChild<QLineEdit *>(u"beneficiar"_s)->text().isEmpty());
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"descriere"_s), u" Pâine "_s);
        cantina_test::tasteazaInDialog(&t, u"dialogPlata"_s, u"suma"_s, u"12,5"_s);
        // The suggested date is replaced by an earlier one, so the request shows that the field's
        // text is sent and not the current day.
        cantina_test::tasteazaInDialog(&t, u"dialogPlata"_s, u"data"_s, u"2026-12-05"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(gata.wait());
        // The empty beneficiary is sent as an empty string and not left out, unlike the empty end
        // of a period.
        QCOMPARE(m_demo.server.last(u"cantina_casa_plata_save"_s).json.toObject(),
                 test_fixture::obj(R"({"suma":12.5,"descriere":"Pâine","beneficiar":"","data":"2026-12-05"})"));
        QCOMPARE(m_demo.server.last(u"cantina_registru_casa"_s).json.toObject(),
                 test_fixture::obj(R"({"de_la":"2026-11-01","pana_la":"2026-12-31"})"));
        // Payments were 45.50 and the new 12.50 brings them to 58.00; 272.50 less 58.00 leaves
        // 214.50, which is also the balance on the new last row.
        QCOMPARE(texte(&t, u"sumaSumar"_s), (QStringList{u"0.00 RON"_s, u"272.50 RON"_s, u"58.00 RON"_s, u"214.50 RON"_s}));
        kit::ListaCarduri *miscari = lista_fixture::lista(&t, u"listaMiscari"_s);
        QTRY_COMPARE(miscari->model()->rowCount(), 3);
        QCOMPARE(miscari->model()->rand(2).dreapta, u"214.50"_s);
        QVERIFY(cantina_test::snack(&t).first.isEmpty());

        // An empty amount is sent as 0 and the stand-in's refusal shows in red; nothing reloads.
        const int incarcari = cantina_test::cereri(m_demo.server, u"cantina_registru_casa"_s);
        QTest::mouseClick(t.findChild<QPushButton *>(u"plataCasa"_s), Qt::LeftButton);
        QVERIFY(test_fixture::dialogDeschis<kit::DialogSalvare>(&t, u"dialogPlata"_s));
        cantina_test::tasteazaInDialog(&t, u"dialogPlata"_s, u"descriere"_s, u"Nimic"_s);
        apasa(test_fixture::dialogDeschis<kit::DialogSalvare>(&t, u"dialogPlata"_s), u"salveaza"_s);
        QCOMPARE(cantina_test::refuzDialog(&t, u"dialogPlata"_s), u"Suma plății trebuie să fie pozitivă."_s);
        // Unlike the receipt form, this dialog does not check the amount first: the empty field
        // goes out as the number 0 and the rule is applied by the server.
        QCOMPARE(m_demo.server.last(u"cantina_casa_plata_save"_s).json.toObject().value(u"suma"_s), QJsonValue(0));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_registru_casa"_s), incarcari);
        QCOMPARE(test_fixture::dialogDeschis<kit::DialogSalvare>(&t, u"dialogPlata"_s)->findChild<QLineEdit *>(u"descriere"_s)->text(),
                 u"Nimic"_s);
        // Taken after the refused attempt, which is counted as sent. Only a request caused by the
        // cancel button could change the number from here on.
        const int trimise = cantina_test::cereri(m_demo.server, u"cantina_casa_plata_save"_s);
        apasa(test_fixture::dialogDeschis<kit::DialogSalvare>(&t, u"dialogPlata"_s), u"anuleaza"_s);
        QTRY_VERIFY(t.findChildren<kit::DialogSalvare *>(u"dialogPlata"_s).isEmpty());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_casa_plata_save"_s), trimise);
    }

    // The period starts on the first of the month and ends today.
    void periodStartsAtTheMonthsFirstDay()
    {
        // On the first of the month both ends of the period fall on the same day. The clock is set
        // before the tab is made, and the tab is not shown, so the dates have to be there from its
        // construction.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        _RegistruTab t;
        QCOMPARE(t.deLa()->text(), u"2026-03-01"_s);
        QCOMPARE(t.panaLa()->text(), u"2026-03-01"_s);
    }
};

// Makes the application object and runs the private slots in the order they are declared. The
// class has Q_OBJECT inside a source file, so the generated moc code has to be included after it.
QTEST_MAIN(TstCantinaCasaScreens)
#include "tst_cantina_casa_screens.moc"
