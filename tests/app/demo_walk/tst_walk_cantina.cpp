#include "demo_walk.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/api_service.h"
#include "core/cantina/cantina_comun.h"
#include "core/ceas.h"
#include "foundation/cnp_validator.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "screens/cantina/cantina_casa_screen.h"
#include "screens/cantina/cantina_clienti_screen.h"
#include "screens/cantina/cantina_facturi_screen.h"
#include "screens/cantina/cantina_furnizori_screen.h"
#include "screens/cantina/cantina_meniu_screen.h"
#include "screens/cantina/cantina_pickers.h"
#include "screens/cantina/cantina_produse_screen.h"
#include "screens/cantina/cantina_rapoarte_screen.h"
#include "screens/cantina/cantina_setari_screen.h"
#include "screens/cantina/cantina_stoc_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"

using namespace Qt::StringLiterals;

namespace {

// A card list's row of this title below `root`, once shown: the list and the row (the
// first of the title, the lists being newest first).
struct CardWalk
{
    kit::ListaCarduri *lista = nullptr;
    // Stays -1 until a row is found, and `lista` can still be null then. Test the object as a bool
    // before calling `card()`, which uses both without checking. The index describes the list at
    // the moment of the search, so look the row up again after a reload.
    int rand = -1;
    explicit operator bool() const { return rand >= 0; }
    const kit::RandCard &card() const { return lista->model()->rand(rand); }
};

// Polls for up to five seconds, looking the list up again on every pass, so a list that is created
// or filled late is still found. The wait's own result is dropped on purpose: on a timeout the
// returned object is false, and the caller's QVERIFY reports it at the line that needed the row.
CardWalk cardWalk(QWidget *root, const QString &lista, const QString &titlu)
{
    CardWalk c;
    static_cast<void>(QTest::qWaitFor([&] {
        c.lista = lista_fixture::lista(root, lista);
        // A view that was explicitly hidden counts as having no rows, so a row left in the model
        // behind a loading or empty state is not taken for one on display.
        c.rand = c.lista && !c.lista->vedere()->isHidden() ? lista_fixture::rand(c.lista, titlu) : -1;
        return c.rand >= 0;
    }, 5000));
    return c;
}

// A click on the row, or on its button `buton` of `butoane`.
void clicWalk(const CardWalk &c, int buton = -1, int butoane = 0)
{
    QListView *v = c.lista->vedere();
    const QModelIndex i = c.lista->model()->index(c.rand);
    // Scroll before asking for the rectangle: `visualRect` is relative to the viewport, and a row
    // outside it would give a point the click could not reach.
    v->scrollTo(i);
    const QRect r = v->visualRect(i);
    // The buttons of a card are areas computed by the delegate, not child widgets, so the click
    // goes to the viewport at the right point. `butoane` must match the number of buttons on the
    // row, because the areas depend on it: 0 of 1 is the only button. A negative `buton` clicks
    // the middle of the card instead.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      buton < 0 ? r.center() : kit::DelegatCard::zonaActiune(r, butoane, buton).center());
}

// The page's back arrow, for the question about unsaved changes.
void inapoiWalk(QWidget *pagina)
{
    QTest::mouseClick(pagina->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
}

} // namespace

// Each private slot below is a test of its own. QVERIFY and QCOMPARE return from the function they
// stand in, so a failure ends that walk at once and leaves its later steps, sign-out included,
// undone.
class TstWalkCantina : public DemoWalk
{
    Q_OBJECT

private:
    // Undoes what intraInCantinaWalk set: the opener, the clock and the stand-in's day.
    auto refaceCantinaWalk()
    {
        // The guard works only while the caller holds it in a named variable; an unnamed result
        // would undo everything at once. Take it before `intraInCantinaWalk`, so that an early
        // return still restores the opener and both days, and declare it after the list of URLs,
        // so that the opener is dropped before the list it refers to is destroyed.
        return qScopeGuard([this] {
            platform::setUrlOpenerForTests({});
            ceas::setAcumPentruTeste(std::nullopt);
            m_app.demo.server.store().setAzi(std::nullopt);
        });
    }

    // The canteen's account on 16 December 2026 (the clock and the stand-in), the files it
    // opens recorded, then the hub's tile of this title.
    void intraInCantinaWalk(QList<QUrl> &deschise, const QString &tile)
    {
        // The opener keeps a reference to the caller's list, which must live until the opener is
        // replaced. Returning true reports the file as opened, without starting a program outside
        // the test.
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        // Both days are set before signing in, so that the screens and the server agree from the
        // first request on. With only one of them moved, defaults such as the first day of the
        // month would not match the server's data.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        m_app.demo.server.store().setAzi(QDate(2026, 12, 16));
        // A failure here returns only from this helper, not from the test that called it. That is
        // why callers look at `QTest::currentTestFailed()` right after the call.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        // The tiles share one object name and are told apart by their `titlu` property. If no
        // title matches, nothing is clicked, and the caller notices when the expected screen does
        // not appear.
        for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == tile)
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
    }

private Q_SLOTS:
    // Clients from start to end: a person with linked pupils, a company, search, filter and
    // deletion, then the suggestions page and sign-out. The expected counts are relative to
    // `inainte`, taken before the first addition, so they do not depend on how many clients the
    // demo data holds.
    void walkCantina()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_hub"_s);
        const auto tileCantina = [this](const QString &titlu) {
            for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == titlu)
                    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        };
        tileCantina(u"Clienți"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaClientiScreen"_s);
        auto *lista = qobject_cast<CantinaClientiScreen *>(top());
        QTRY_VERIFY(!lista->stare().loading);
        const qsizetype inainte = lista->stare().randuri.size();

        // Clears the field first, since typed keys are added to what is already there. Keys are
        // used rather than `setText` so that the field goes through its validator and its
        // `textEdited` signal, as it does for a user.
        const auto scrie = [this](const QString &camp, const QString &text) {
            auto *e = top()->findChild<QLineEdit *>(u"camp_"_s + camp);
            e->clear();
            QTest::keyClicks(e, text);
        };
        // Opens the picker, searches, and clicks the pupil's row once the search has brought it. A
        // failed check leaves only the lambda, and the count of linked pupils checked after both
        // calls then fails as well. Waiting for the picker to close keeps the next call from
        // finding the previous dialog under the same name.
        const auto alegeElev = [this](const QString &cautare, const QString &nume) {
            top()->findChild<QAbstractButton *>(u"adaugaElev"_s)->click();
            auto *picker = test_fixture::dialogDeschis<_ElevPicker>(top(), u"elevPicker"_s);
            QVERIFY(picker);
            QTest::keyClicks(picker->cautare(), cautare);
            kit::ListaCarduri *elevi = lista_fixture::lista(picker, u"listaEleviPicker"_s);
            QTRY_VERIFY(lista_fixture::rand(elevi, nume) >= 0);
            saveScreenshot(picker, u"walk_cantina_picker"_s);   // the picker is a dialog of its own
            QVERIFY(lista_fixture::clicPeTitlu(elevi, nume));
            QTRY_VERIFY(!picker->isVisible());
        };

        lista->findChild<QAbstractButton *>(u"clientNou"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaClientFormScreen"_s);
        scrie(u"nume"_s, u"Moraru"_s);
        // One field is enough to make the form count as changed. The answer must leave the form
        // open, since the next lines go on filling the same page.
        QVERIFY(intreabaLaPlecare(top(), [this] { inapoiWalk(top()); }));
        scrie(u"prenume"_s, u"Ilinca"_s);
        // The last digit of a CNP is a control digit: the first twelve are multiplied by
        // 279146358279 digit by digit, summed, and the sum is taken modulo 11. Here the sum is
        // 228, which leaves 8, so the number ending in 9 is refused and the one ending in 8, typed
        // further down, is accepted.
        scrie(u"cnp"_s, u"2880415041129"_s);
        scrie(u"adresa"_s, u"Str. Plopilor 7, Demo"_s);
        top()->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        // `value(0)` gives an empty string while there is no error label yet, so the wait goes on
        // instead of failing on an empty list.
        QTRY_VERIFY(!test_fixture::texte(top(), u"eroare_cnp"_s).value(0).isEmpty());
        // The expected text comes from the validator itself, so the check follows any change of
        // wording. `value()` also requires the validator to refuse this number, because an empty
        // optional would throw.
        QCOMPARE(test_fixture::texte(top(), u"eroare_cnp"_s).value(0), CnpValidator::valideaza(u"2880415041129"_s).value());
        scrie(u"cnp"_s, u"2880415041128"_s);
        alegeElev(u"Georg"_s, u"Georgescu M. Ana"_s);
        alegeElev(u"Munt"_s, u"Munteanu D. Elena"_s);
        QTRY_COMPARE(test_fixture::texte(top(), u"numeElevLegat"_s).size(), 2);
        saveScreenshot(m_app.face.get(), u"walk_cantina_client_pf"_s);
        top()->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        // Compares the pointer, not just the name: the form must return to the same list page it
        // was opened from. The larger count after it shows that this page loaded its rows again
        // without being reopened.
        QTRY_COMPARE(top(), lista);
        QTRY_COMPARE(lista->stare().randuri.size(), inainte + 1);

        lista->findChild<QAbstractButton *>(u"clientNou"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaClientFormScreen"_s);
        top()->findChild<QAbstractButton *>(u"tipPJ"_s)->click();
        scrie(u"denumire"_s, u"Gustul Bun SRL"_s);
        QVERIFY(intreabaLaPlecare(top(), [this] { inapoiWalk(top()); }));
        // Typed in lower case and with a space, as people write it. The form must accept it, which
        // shows when saving leads back to the list with one more row.
        scrie(u"cui"_s, u"ro 12345678"_s);
        scrie(u"adresa"_s, u"Str. Morii 3, Demo"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_client_pj"_s);
        top()->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top(), lista);
        QTRY_COMPARE(lista->stare().randuri.size(), inainte + 2);

        QTest::keyClicks(lista->findChild<QLineEdit *>(u"cautare"_s), u"Moraru"_s);
        QTRY_COMPARE(lista->stare().randuri.size(), 1);
        QTRY_VERIFY(!lista->stare().loading);
        // The subtitle is built from what the server returned, so it proves that the corrected CNP
        // and both pupil links were saved, not just shown in the form.
        QCOMPARE(lista_fixture::subtitluri(lista_fixture::lista(lista, u"listaClienti"_s)).value(0),
                 u"CNP 2880415041128 · 2 elevi"_s);
        lista->findChild<QLineEdit *>(u"cautare"_s)->clear();
        // The search starts a little after the last key, so right after `clear()` nothing is
        // loading yet. Checking `loading` alone could pass with the old, filtered rows still in
        // place; both conditions are needed.
        QTRY_VERIFY(!lista->cautareInAsteptare() && !lista->stare().loading);
        auto *tip = lista->findChild<QComboBox *>(u"filtruTip"_s);
        tip->setCurrentIndex(2);
        // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the
        // user, so the signal is sent by hand to make the filter apply.
        Q_EMIT tip->activated(2);
        QTRY_VERIFY(!lista->stare().loading);
        QVERIFY(std::any_of(lista->stare().randuri.cbegin(), lista->stare().randuri.cend(), [](const QJsonValue &c) {
            return c.toObject().value(u"denumire"_s).toString() == u"Gustul Bun SRL";
        }));
        // Counted while the company filter is on, because the list is still filtered when the
        // deletion is checked. The total from the start of the walk would not fit here.
        const qsizetype firme = lista->stare().randuri.size();
        const CardWalk gustul = cardWalk(lista, u"listaClienti"_s, u"Gustul Bun SRL"_s);
        QVERIFY(gustul);
        saveScreenshot(m_app.face.get(), u"walk_cantina_clienti_pj"_s);
        clicWalk(gustul, 0, 1);
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergere"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(lista->stare().randuri.size(), firme - 1);
        QTRY_VERIFY(!lista->stare().loading);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        tileCantina(u"Propuneri & observații"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaPropuneriScreen"_s);
        top()->findChild<QPlainTextEdit *>(u"mesaj"_s)->setPlainText(u"Vă rog adăugați Banca Demo în listă."_s);
        QVERIFY(intreabaLaPlecare(top(), [this] { inapoiWalk(top()); }));
        top()->findChild<QAbstractButton *>(u"trimite"_s)->click();
        // The emptied field is the sign that the message was sent. The wait is needed because the
        // answer comes after the click returns.
        QTRY_VERIFY(top()->findChild<QPlainTextEdit *>(u"mesaj"_s)->toPlainText().isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_cantina_propuneri"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        tileCantina(u"Rapoarte"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaRapoarteScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
        QVERIFY(!authProvider().state().signedIn());
    }

    // An invoice from draft to reversal: two lines, one from the catalogue and one typed, saved as
    // a draft, issued, exported as PDF and XML, then reversed. It also tries to delete an older
    // issued invoice and expects it to remain.
    void walkCantinaFacturi()
    {
        QList<QUrl> deschiseFact;
        platform::setUrlOpenerForTests([&deschiseFact](const QUrl &url) {
            deschiseFact.append(url);
            return true;
        });
        // Declared after `deschiseFact`, so it runs first on the way out and the opener is gone
        // before the list it writes to. It also covers the early returns of failed checks.
        const auto refaceFact = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Facturi & e-Factura")
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturiScreen"_s);
        auto *lista = qobject_cast<CantinaFacturiScreen *>(top());
        QTRY_VERIFY(!lista->stare().loading);
        QTRY_VERIFY(lista_fixture::lista(lista, u"listaFacturi"_s)->model()->rowCount() > 0);
        saveScreenshot(m_app.face.get(), u"walk_cantina_facturi"_s);

        lista->findChild<QAbstractButton *>(u"facturaNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturaFormScreen"_s);
        auto *form = qobject_cast<CantinaFacturaFormScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        // The client card is a plain widget without a `click()` of its own, so it gets a real
        // mouse press near its corner.
        QTest::mouseClick(form->findChild<QWidget *>(u"cardClient"_s), Qt::LeftButton, {}, QPoint(10, 10));
        auto *clienti = test_fixture::dialogDeschis<_ClientPicker>(form, u"clientPicker"_s);
        QVERIFY(clienti);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(clienti, u"listaClientiPicker"_s), u"Vasilescu Elena"_s));
        QTRY_COMPARE(form->stare().numeClient, u"Vasilescu Elena"_s);

        form->findChild<QAbstractButton *>(u"alegeProdus"_s)->click();
        auto *produse = test_fixture::dialogDeschis<CantinaProdusPicker>(form, u"produsPicker"_s);
        QVERIFY(produse);
        kit::ListaCarduri *listaProduse = lista_fixture::lista(produse, u"listaPicker"_s);
        QTRY_VERIFY(lista_fixture::rand(listaProduse, u"Masă prânz"_s) >= 0);
        saveScreenshot(produse, u"walk_cantina_produs_picker"_s);
        QVERIFY(lista_fixture::clicPeTitlu(listaProduse, u"Masă prânz"_s));
        // A new form already has one line, and the chosen product goes into it. The wait makes
        // sure the choice has arrived before the quantity is typed and a second line is added.
        QTRY_COMPARE(form->stare().linii.at(0).idProdus, 1);
        form->findChild<QLineEdit *>(u"cantitate"_s)->setText(u"20"_s);
        form->findChild<QAbstractButton *>(u"adaugaLinie"_s)->click();
        QWidget *tastata = nullptr;
        // The size check comes first so that `at(1)` is read only when there are two cards. The
        // pointer is taken inside the wait, from the same look-up that found both, rather than
        // from cards that existed before the line was added.
        QTRY_VERIFY(form->findChildren<QWidget *>(u"linie"_s).size() == 2
                    && (tastata = form->findChildren<QWidget *>(u"linie"_s).at(1)));
        QTest::keyClicks(tastata->findChild<QLineEdit *>(u"denumire"_s), u"Gustare extra"_s);
        // A decimal comma is how users write it, and it must be read as 2.5; a value cut to 2
        // would change the total checked below.
        tastata->findChild<QLineEdit *>(u"cantitate"_s)->setText(u"2,5"_s);
        QTest::keyClicks(tastata->findChild<QLineEdit *>(u"pret"_s), u"10"_s);
        // Fixed dates keep the texts below stable whatever day the test runs. The first one comes
        // back in the list row as 15.12.2026.
        form->setDate(u"2026-12-15"_s, u"2026-12-30"_s);
        QCOMPARE(test_fixture::texte(form, u"total"_s).value(0), u"332.75 RON"_s);
        QVERIFY(intreabaLaPlecare(form, [form] { inapoiWalk(form); }));
        // The picture waits until the line cards are laid out at their full height.
        const auto cardurileIncap = [&form] {
            // `form` is captured by reference, so after the variable is pointed at the reopened
            // invoice the same lambda measures the cards of that page. An empty list counts as not
            // ready, because `all_of` over nothing would be true.
            const QList<QWidget *> linii = form->findChildren<QWidget *>(u"linie"_s);
            return !linii.isEmpty() && std::all_of(linii.begin(), linii.end(), [](QWidget *l) {
                return l->isVisible() && l->height() >= l->minimumSizeHint().height();
            });
        };
        QTRY_VERIFY(cardurileIncap());
        saveScreenshot(m_app.face.get(), u"walk_cantina_factura_noua"_s);
        form->findChild<QAbstractButton *>(u"salveazaCiorna"_s)->click();
        QTRY_COMPARE(top(), lista);
        QTRY_VERIFY(!lista->stare().loading);

        const CardWalk ciorna = cardWalk(lista, u"listaFacturi"_s, u"(ciornă) · Vasilescu Elena"_s);
        QVERIFY(ciorna);
        // The same total as in the form, this time from the saved draft, so it shows that the date
        // and both lines reached the server.
        QCOMPARE(ciorna.card().subtitlu, u"15.12.2026 · 332.75 RON"_s);
        clicWalk(ciorna);
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturaFormScreen"_s);
        form = qobject_cast<CantinaFacturaFormScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        // Both lines must come back from the server, the typed one included, although it was not
        // picked from the product catalogue.
        QCOMPARE(form->stare().linii.size(), 2);
        form->findChild<QAbstractButton *>(u"emite"_s)->click();
        QTRY_COMPARE(top(), lista);
        QTRY_VERIFY(!lista->stare().loading);
        // A draft has no number and gets one when it is issued. The demo invoices already use 1
        // and 2 of this series, so this one becomes 3. The title changes with it, which is why the
        // row is searched again under the new title.
        CardWalk emisa = cardWalk(lista, u"listaFacturi"_s, u"CANT 3 · Vasilescu Elena"_s);
        QVERIFY(emisa);

        // The issued invoice: its PDF, then its e-invoice.
        clicWalk(emisa);
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturaFormScreen"_s);
        form = qobject_cast<CantinaFacturaFormScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        QVERIFY(form->findChild<QAbstractButton *>(u"emite"_s)->isEnabled());
        QTRY_VERIFY(cardurileIncap());
        saveScreenshot(m_app.face.get(), u"walk_cantina_factura_emisa"_s);
        // One spy serves both exports. `wait` returns true only for a signal that arrives while it
        // is waiting, so the exports have to finish after the click returns, and the first signal
        // cannot satisfy the second wait.
        QSignalSpy exportat(form, &CantinaFacturaFormScreen::exportTerminat);
        form->findChild<QAbstractButton *>(u"exportPdf"_s)->click();
        QVERIFY(exportat.wait(20000));
        QCOMPARE(deschiseFact.size(), 1);
        QCOMPARE(QFileInfo(deschiseFact.at(0).toLocalFile()).fileName(), u"Factura_CANT_3.pdf"_s);
        QTemporaryDir dirFact;
        platform::FakeFileDialogs dialogFact;
        // The answer has no extension, while the file looked for below ends in .xml: saving has to
        // add it. The fake dialog is handed over by address, so it must outlive the page's use of
        // it; here it lasts until the test ends.
        dialogFact.pathAnswers.append(dirFact.filePath(u"efactura_CANT_3"_s));
        form->setFileDialogs(&dialogFact);
        form->findChild<QAbstractButton *>(u"descarcaXml"_s)->click();
        QVERIFY(exportat.wait(10000));
        QVERIFY(QFileInfo::exists(dirFact.filePath(u"efactura_CANT_3.xml"_s)));
        routerProvider().pop();
        QTRY_COMPARE(top(), lista);

        // Reversed from the list; the first issued one is not the last, so it stays.
        QSignalSpy actiune(lista, &CantinaFacturiScreen::actiuneTerminata);
        // The list was loaded again in the meantime, so the old row index may point to another
        // invoice. The row is looked up afresh before its menu is used.
        emisa = cardWalk(lista, u"listaFacturi"_s, u"CANT 3 · Vasilescu Elena"_s);
        QVERIFY(emisa);
        QVERIFY(lista_fixture::dinMeniu(emisa.lista, emisa.rand, u"Stornează"_s));
        auto *storno = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStorno"_s);
        QVERIFY(storno);
        storno->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QVERIFY(actiune.wait(10000));
        // A reversal does not remove the invoice; it adds another one with the next number of the
        // series, 4 after 3.
        QVERIFY(cardWalk(lista, u"listaFacturi"_s, u"CANT 4 · Vasilescu Elena"_s));
        const CardWalk prima = cardWalk(lista, u"listaFacturi"_s, u"CANT 1 · Ionescu C. Andrei"_s);
        QVERIFY(prima);
        QVERIFY(lista_fixture::dinMeniu(prima.lista, prima.rand, u"Șterge"_s));
        auto *sterge = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergere"_s);
        QVERIFY(sterge);
        sterge->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QVERIFY(actiune.wait(10000));
        // The signal says only that the action has ended, not that it succeeded, so the row itself
        // is looked for to show that the deletion was refused.
        QVERIFY(cardWalk(lista, u"listaFacturi"_s, u"CANT 1 · Ionescu C. Andrei"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_facturi_storno"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    // The money side of the canteen: issuer settings and series, products, receipts and the cash
    // register. The last part returns to the invoices to see that a receipt entered on one screen
    // changes the state shown on another.
    void walkCantinaCasa()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        const auto tileCasa = [this](const QString &titlu) {
            for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == titlu)
                    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        };
        // Several messages can be on the window at the same time, so the texts of all its snack
        // bars are returned and callers ask whether theirs is among them.
        const auto snackCasa = [](QWidget *host) {
            QStringList out;
            for (kit::SnackBar *b : host->window()->findChildren<kit::SnackBar *>())
                out << b->text();
            return out;
        };
        // Fills an open dialog, checks that Escape asks before dropping the changes, then saves.
        // It returns false instead of using QVERIFY, which would leave only the lambda; the
        // caller's QVERIFY then stops the walk. At least one field must really change, or there
        // would be nothing to ask about. It does not wait for the save to finish, so callers wait
        // for its effect.
        const auto dialogCasa = [](QWidget *root, const QString &nume, const QList<std::pair<QString, QString>> &campuri) {
            auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(root, nume);
            if (!d)
                return false;
            for (const auto &[camp, text] : campuri)
                d->findChild<QLineEdit *>(camp)->setText(text);
            if (!intreabaLaPlecare(d, [d] { QTest::keyClick(d, Qt::Key_Escape); }))
                return false;
            d->findChild<QPushButton *>(u"salveaza"_s)->click();
            return true;
        };

        // The issuer's settings from the invoices list: a Treasury account typed in groups.
        tileCasa(u"Facturi & e-Factura"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturiScreen"_s);
        auto *facturi = qobject_cast<CantinaFacturiScreen *>(top());
        QTRY_VERIFY(!facturi->stare().loading);
        facturi->findChild<QAbstractButton *>(u"setari"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaSetariScreen"_s);
        auto *setari = qobject_cast<CantinaSetariScreen *>(top());
        QTRY_VERIFY(!setari->stare().loading);
        setari->camp(u"furnizor_iban"_s)->clear();
        QTest::keyClicks(setari->camp(u"furnizor_iban"_s), u"ro94 trez 7005 0690 0001 2345"_s);
        QVERIFY(intreabaLaPlecare(setari, [setari] { inapoiWalk(setari); }));
        QTRY_VERIFY(setari->findChild<QLabel *>(u"notaTrezorerie"_s)->isVisible());
        // The call is started in the background and not awaited. It has to wait for a choice in
        // the picker, and that choice is made by the lines below, so awaiting it here would block
        // the walk.
        kit::ruleazaFundal(setari->_alegeBanca());
        auto *banci = test_fixture::dialogDeschis<CantinaBancaPicker>(setari, u"bancaPicker"_s);
        QVERIFY(banci);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(banci, u"listaPicker"_s), u"Trezoreria Statului"_s));
        QTRY_COMPARE(setari->banca()->text(), u"Trezoreria Statului"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_setari"_s);
        setari->findChild<QAbstractButton *>(u"salveazaSetari"_s)->click();
        QTRY_VERIFY(snackCasa(setari).contains(u"Setări salvate."_s));
        setari->findChild<QAbstractButton *>(u"serieNoua"_s)->click();
        QVERIFY(dialogCasa(setari, u"dialogSerie"_s, {{u"serie"_s, u"B"_s}}));
        kit::ListaCarduri *serii = lista_fixture::lista(setari, u"listaSerii"_s);
        QTRY_VERIFY(lista_fixture::rand(serii, u"B"_s) >= 0);
        // By keys: the series list's row of "B", then Enter edits it.
        serii->vedere()->setFocus();
        // The current row is set directly and Enter is sent to the view, so this checks the
        // keyboard path to the same dialog that a click opens.
        serii->setRandCurent(lista_fixture::rand(serii, u"B"_s));
        QTest::keyClick(serii->vedere(), Qt::Key_Return);
        auto *dialogSerie = test_fixture::dialogDeschis<kit::DialogSalvare>(setari, u"dialogSerie"_s);
        QVERIFY(dialogSerie);
        dialogSerie->findChild<QCheckBox *>(u"activa"_s)->setChecked(false);
        dialogSerie->findChild<QPushButton *>(u"salveaza"_s)->click();
        // Both parts matter: the series has issued nothing yet, so its next number is still 1, and
        // unticking the box marks it as inactive without removing it from the list.
        QTRY_VERIFY(lista_fixture::subtitluri(serii).contains(u"Următorul număr: 1 · inactivă"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_serii"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), facturi);

        // Products: one added and edited; an invoiced one is locked.
        facturi->findChild<QAbstractButton *>(u"produse"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaProduseScreen"_s);
        auto *produse = qobject_cast<CantinaProduseScreen *>(top());
        QTRY_VERIFY(!produse->stare().loading);
        produse->findChild<QAbstractButton *>(u"produsNou"_s)->click();
        QVERIFY(dialogCasa(produse, u"dialogProdus"_s, {{u"denumire"_s, u"Ceai"_s}, {u"um"_s, u"cană"_s}, {u"pret"_s, u"2,5"_s}}));
        CardWalk ceai = cardWalk(produse, u"listaProduse"_s, u"Ceai"_s);
        QVERIFY(ceai);
        // The tax rate was not typed, so 21% is what the dialog offers by default. The price 2,5
        // is shown with two decimals and a point.
        QCOMPARE(ceai.card().subtitlu, u"2.50 RON / cană · TVA 21%"_s);
        clicWalk(ceai);
        QVERIFY(dialogCasa(produse, u"dialogProdus"_s, {{u"pret"_s, u"3"_s}}));
        // The title stays the same after the edit, so `cardWalk` alone could return the row as it
        // was before. The wait repeats until the subtitle shows the new price, and takes a fresh
        // row on each pass.
        QTRY_VERIFY((ceai = cardWalk(produse, u"listaProduse"_s, u"Ceai"_s))
                    && ceai.card().subtitlu == u"3.00 RON / cană · TVA 21%");
        const CardWalk masa = cardWalk(produse, u"listaProduse"_s, u"Masă prânz"_s);
        // `value(0)` gives a default action when the card has none, so a row without the mark
        // fails the check instead of stopping on an index.
        QVERIFY(masa && masa.card().actiuni.value(0).semn);
        clicWalk(masa);
        // Nothing happening can be checked only after there has been time for it. The walk first
        // waits for the requests to settle, so a dialog that opens late is not missed.
        QVERIFY(test_fixture::clientInactiv(m_app.demo.server));
        QVERIFY(produse->findChildren<QDialog *>(u"dialogProdus"_s).isEmpty());   // a locked row does nothing
        saveScreenshot(m_app.face.get(), u"walk_cantina_produse"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), facturi);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        // A bank receipt against the partly paid invoice (its rest fills the amount), then a cash one.
        tileCasa(u"Încasări & registru casă"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaCasaScreen"_s);
        QWidget *casa = top();
        auto *incasari = casa->findChild<_IncasariTab *>();
        QTRY_VERIFY(!incasari->stare().loading && !incasari->stare().incasari.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_cantina_incasari"_s);
        incasari->findChild<QAbstractButton *>(u"incasareNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaIncasareForm"_s);
        auto *form = qobject_cast<CantinaIncasareForm *>(top());
        form->findChild<QAbstractButton *>(u"canalBanca"_s)->click();
        QTest::mouseClick(form->findChild<QWidget *>(u"cardFactura"_s), Qt::LeftButton, {}, QPoint(10, 10));
        auto *picker = test_fixture::dialogDeschis<_FacturaPicker>(form, u"facturaPicker"_s);
        QVERIFY(picker);
        kit::ListaCarduri *facturiPicker = lista_fixture::lista(picker, u"listaFacturiPicker"_s);
        QTRY_VERIFY(lista_fixture::rand(facturiPicker, u"CANT 2 · Demo Catering SRL"_s) >= 0);
        saveScreenshot(picker, u"walk_cantina_factura_picker"_s);
        QVERIFY(lista_fixture::clicPeTitlu(facturiPicker, u"CANT 2 · Demo Catering SRL"_s));
        // The amount is filled from what is left to pay, not from the invoice's total: 334.00 less
        // the 100.00 already received gives 234.
        QTRY_COMPARE(form->suma()->text(), u"234"_s);
        form->docExtern()->setText(u"OP 512"_s);
        QVERIFY(intreabaLaPlecare(form, [form] { inapoiWalk(form); }));
        saveScreenshot(m_app.face.get(), u"walk_cantina_incasare"_s);
        form->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top(), casa);
        QVERIFY(cardWalk(incasari, u"listaIncasari"_s, u"234.00 RON · Demo Catering SRL"_s));
        incasari->findChild<QAbstractButton *>(u"incasareNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaIncasareForm"_s);
        form = qobject_cast<CantinaIncasareForm *>(top());
        // The second receipt is entered without choosing an invoice or touching the channel, so it
        // also checks the form's defaults, which must give a cash receipt with a number.
        QTest::keyClicks(form->suma(), u"15,5"_s);
        QVERIFY(intreabaLaPlecare(form, [form] { inapoiWalk(form); }));
        form->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top(), casa);
        QTRY_VERIFY(snackCasa(casa).contains(u"Încasare salvată. Chitanță CH 2."_s));

        // The cash register of the month: a payout, and the balances follow.
        auto *taburi = casa->findChild<QTabWidget *>(u"taburi"_s);
        taburi->setCurrentIndex(1);
        auto *registru = casa->findChild<_RegistruTab *>();
        QTRY_VERIFY(!registru->loading() && !registru->registru().isEmpty());
        // The fourth of the summary amounts is the balance that a payout lowers. It is kept as
        // text, with its currency, to compare it before and after.
        const QString soldInainte = test_fixture::texte(registru, u"sumaSumar"_s).value(3);
        registru->findChild<QAbstractButton *>(u"plataCasa"_s)->click();
        QVERIFY(dialogCasa(registru, u"dialogPlata"_s, {{u"descriere"_s, u"Pâine"_s}, {u"suma"_s, u"5,5"_s}}));
        // First wait for the text to change, since the old balance stays on display until the
        // register is loaded again; only then compare the exact value.
        QTRY_VERIFY(test_fixture::texte(registru, u"sumaSumar"_s).value(3) != soldInainte);
        // The expected balance is worked out in decimals from the old text, so no amount from the
        // demo data is written here: 100.00 RON would have to become 94.50 RON. `remove` changes
        // the string in place, hence the copy of the constant one.
        QCOMPARE(test_fixture::texte(registru, u"sumaSumar"_s).value(3),
                 _bani(Zecimal::citeste(QString(soldInainte).remove(u" RON"_s)) - Zecimal::citeste(u"5.5"_s)) + u" RON"_s);
        // The title uses the typographic minus sign, not the hyphen from the keyboard. Retyping it
        // with a hyphen would make the row impossible to find.
        QVERIFY(cardWalk(registru, u"listaMiscari"_s, u"−5.50 RON · DP 2"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_registru"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        // The invoice's mark in the list follows the receipt.
        tileCasa(u"Facturi & e-Factura"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturiScreen"_s);
        const CardWalk achitata = cardWalk(top(), u"listaFacturi"_s, u"CANT 2 · Demo Catering SRL"_s);
        QVERIFY(achitata);
        QCOMPARE(achitata.card().subtitlu, u"01.12.2026 · 334.00 RON · achitată"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    // Suppliers, ingredients, deliveries and recipes, tied together by the stock of one
    // ingredient. Its quantity is followed through the whole walk: 2 at first, 12 after a
    // delivery, 9.5 after editing it, 2 after deleting it, and 0.4 after production.
    void walkCantinaStoc()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        const auto tileStoc = [this](const QString &titlu) {
            for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == titlu)
                    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        };
        // Asks the server directly, so the stock is checked apart from what the screens show. The
        // value for a missing ingredient is far from the quantities expected here, so it cannot
        // pass for one of them.
        const auto ingredientStoc = [](int id) {
            const QJsonArray toate = await(apiServiceProvider().cantinaIngrediente());
            for (const QJsonValue &v : toate)
                if (v.toObject().value(u"id_ingredient"_s).toInt() == id)
                    return v.toObject().value(u"stoc_curent"_s).toDouble();
            return -1000.0;
        };

        // Suppliers: a company and a person, then a search and the kind filter.
        tileStoc(u"Furnizori"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaFurnizoriScreen"_s);
        auto *furnizori = qobject_cast<CantinaFurnizoriScreen *>(top());
        QTRY_VERIFY(!furnizori->stare().loading);
        const qsizetype inainte = furnizori->stare().randuri.size();
        furnizori->findChild<QAbstractButton *>(u"furnizorNou"_s)->click();
        auto *pj = test_fixture::dialogDeschis<FurnizorForm>(furnizori, u"furnizorForm"_s);
        QVERIFY(pj);
        pj->camp(u"denumire"_s)->setText(u"Brutăria Demo SRL"_s);
        QTest::keyClicks(pj->camp(u"cui"_s), u"RO30000033"_s);
        QVERIFY(intreabaLaPlecare(pj, [pj] { QTest::keyClick(pj, Qt::Key_Escape); }));
        saveScreenshot(pj, u"walk_cantina_furnizor_pj"_s);
        pj->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(furnizori->stare().randuri.size(), inainte + 1);
        furnizori->findChild<QAbstractButton *>(u"furnizorNou"_s)->click();
        auto *pf = test_fixture::dialogDeschis<FurnizorForm>(furnizori, u"furnizorForm"_s);
        QVERIFY(pf);
        // The kind is chosen before typing, because the name and CNP fields used next belong to a
        // person, not to a company.
        pf->findChild<QPushButton *>(u"tipPF"_s)->click();
        QTest::keyClicks(pf->camp(u"nume"_s), u"Ilie"_s);
        QTest::keyClicks(pf->camp(u"prenume"_s), u"Sorin"_s);
        QTest::keyClicks(pf->camp(u"cnp"_s), u"1800101041131"_s);
        QVERIFY(intreabaLaPlecare(pf, [pf] { QTest::keyClick(pf, Qt::Key_Escape); }));
        pf->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(furnizori->stare().randuri.size(), inainte + 2);
        QTest::keyClicks(furnizori->findChild<QLineEdit *>(u"cautare"_s), u"Brut"_s);
        QTRY_COMPARE(furnizori->stare().randuri.size(), 1);
        furnizori->findChild<QLineEdit *>(u"cautare"_s)->clear();
        // Clearing the box does not bring the rows back at once. The walk waits until no search is
        // pending and the full count has returned, so the kind filter starts from the whole list.
        QTRY_VERIFY(!furnizori->cautareInAsteptare() && furnizori->stare().randuri.size() == inainte + 2);
        test_fixture::apasa(furnizori, u"tipPF"_s);
        // Two people: the one just added and one that the demo data already has.
        QTRY_VERIFY(!furnizori->stare().loading && furnizori->stare().randuri.size() == 2);
        QVERIFY(cardWalk(furnizori, u"listaFurnizori"_s, u"Ilie Sorin"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_furnizori_pf"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        // An ingredient with an initial stock.
        tileStoc(u"Cheltuieli & rețetar"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaStocScreen"_s);
        QWidget *stoc = top();
        auto *ingrediente = stoc->findChild<_IngredienteTab *>();
        QTRY_VERIFY(ingrediente->stare().randuri.size() >= 3 && !ingrediente->stare().loading);
        const qsizetype ingInainte = ingrediente->stare().randuri.size();
        ingrediente->findChild<QAbstractButton *>(u"ingredientNou"_s)->click();
        auto *dIng = test_fixture::dialogDeschis<kit::DialogSalvare>(ingrediente, u"dialogIngredient"_s);
        QVERIFY(dIng);
        dIng->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Orez"_s);
        dIng->findChild<QLineEdit *>(u"pret"_s)->setText(u"5"_s);
        dIng->findChild<QLineEdit *>(u"stoc"_s)->setText(u"2"_s);
        QVERIFY(intreabaLaPlecare(dIng, [dIng] { QTest::keyClick(dIng, Qt::Key_Escape); }));
        dIng->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(ingrediente->stare().randuri.size(), ingInainte + 1);
        // Takes the id from the last row, which relies on a new ingredient being placed at the end
        // of the list. The stock checks that follow all use this id, and the next line confirms
        // that the ingredient is in the list.
        const int idOrez = ingrediente->stare().randuri.last().toObject().value(u"id_ingredient"_s).toInt();
        QVERIFY(cardWalk(ingrediente, u"listaIngrediente"_s, u"Orez (kg)"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_ingrediente"_s);

        // A delivery of two lines from a supplier added through "Nou".
        auto *taburi = stoc->findChild<QTabWidget *>(u"taburi"_s);
        taburi->setCurrentIndex(1);
        auto *intrari = stoc->findChild<_IntrariTab *>();
        QTRY_VERIFY(!intrari->stare().loading && !intrari->stare().randuri.isEmpty());
        const qsizetype intrariInainte = intrari->stare().randuri.size();
        intrari->findChild<QAbstractButton *>(u"intrareNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaIntrareForm"_s);
        auto *intrare = qobject_cast<CantinaIntrareForm *>(top());
        test_fixture::apasa(intrare, u"furnizor"_s);
        auto *sheet = test_fixture::dialogDeschis<_FurnizorPickerSheet>(intrare, u"furnizorPicker"_s);
        QVERIFY(sheet);
        test_fixture::apasa(sheet, u"furnizorNou"_s);
        // Three levels are open now: the delivery page, the supplier sheet and the new supplier's
        // form. The form is looked for under the sheet, its parent, and saving it returns to the
        // sheet, where the new supplier still has to be picked.
        auto *nou = test_fixture::dialogDeschis<FurnizorForm>(sheet, u"furnizorForm"_s);
        QVERIFY(nou);
        nou->camp(u"denumire"_s)->setText(u"Orezăria Demo SRL"_s);
        QVERIFY(intreabaLaPlecare(nou, [nou] { QTest::keyClick(nou, Qt::Key_Escape); }));
        nou->findChild<QPushButton *>(u"salveaza"_s)->click();
        kit::ListaCarduri *furnizoriPicker = lista_fixture::lista(sheet, u"listaFurnizoriPicker"_s);
        QTRY_VERIFY(lista_fixture::rand(furnizoriPicker, u"Orezăria Demo SRL"_s) >= 0);
        saveScreenshot(sheet, u"walk_cantina_furnizor_sheet"_s);
        QVERIFY(lista_fixture::clicPeTitlu(furnizoriPicker, u"Orezăria Demo SRL"_s));
        QTRY_COMPARE(intrare->findChild<QPushButton *>(u"furnizor"_s)->text(), u"Orezăria Demo SRL"_s);
        test_fixture::apasa(intrare, u"adaugaLinie"_s);
        for (const auto &[i, nume, cant] : {std::tuple{0, u"Orez (kg)"_s, u"10"_s}, std::tuple{1, u"Lapte (l)"_s, u"4"_s}}) {
            QList<QPushButton *> butoane;
            // The buttons and, further down, the quantity fields are looked up again on each pass,
            // so no pointer from before a choice is used after it. Requiring two of them also
            // waits for the added line to appear.
            QTRY_COMPARE((butoane = intrare->findChildren<QPushButton *>(u"alegeIngredient"_s)).size(), 2);
            butoane.at(i)->click();
            auto *picker = test_fixture::dialogDeschis<_IngredientPicker>(intrare, u"ingredientPicker"_s);
            QVERIFY(picker);
            QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(picker, u"listaPicker"_s), nume));
            // Wait for the choice to reach the form's state before typing the quantity, so that
            // the two changes to the line are not mixed.
            QTRY_VERIFY(intrare->stare().form.linii.at(i).idIngredient.has_value());
            QList<QLineEdit *> cantitati;
            QTRY_COMPARE((cantitati = intrare->findChildren<QLineEdit *>(u"cantitate"_s)).size(), 2);
            cantitati.at(i)->setText(cant);
        }
        QCOMPARE(intrare->stare().form.linii.at(0).pretUnitar, u"5"_s);   // the reference price filled it
        // Rice gives 10 × 5 = 50.00, and the 4 litres of milk bring the other 24.80, at 6.20 a
        // litre.
        QCOMPARE(intrare->textTotal(), u"Total: 74.80 RON"_s);
        QVERIFY(intreabaLaPlecare(intrare, [intrare] { inapoiWalk(intrare); }));
        QTRY_VERIFY(intrare->findChildren<QLineEdit *>(u"cantitate"_s).at(1)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_cantina_intrare"_s);
        test_fixture::apasa(intrare, u"salveaza"_s);
        QTRY_COMPARE(top(), stoc);
        QTRY_COMPARE(intrari->stare().randuri.size(), intrariInainte + 1);
        // The delivery is added to the initial stock: 2 + 10 = 12.
        QCOMPARE(ingredientStoc(idOrez), 12.0);

        // Edit it: the stock follows the difference; then delete it.
        CardWalk randIntrare = cardWalk(intrari, u"listaIntrari"_s, cantina::_azi() + u" · 74.80 RON"_s);
        QVERIFY(randIntrare);
        clicWalk(randIntrare);
        QTRY_COMPARE(top()->objectName(), u"cantinaIntrareForm"_s);
        intrare = qobject_cast<CantinaIntrareForm *>(top());
        QList<QLineEdit *> cantitati;
        QTRY_COMPARE((cantitati = intrare->findChildren<QLineEdit *>(u"cantitate"_s)).size(), 2);
        // Only the first line changes, from 10 to 7,5. That takes 2.5 × 5 = 12.50 off the total,
        // so the row is found below at 62.30 instead of 74.80.
        cantitati.at(0)->setText(u"7,5"_s);
        QVERIFY(intreabaLaPlecare(intrare, [intrare] { inapoiWalk(intrare); }));
        test_fixture::apasa(intrare, u"salveaza"_s);
        QTRY_COMPARE(top(), stoc);
        QTRY_VERIFY(!intrari->stare().loading);
        // The edit must apply only the difference: 12 − 2.5 = 9.5. Adding the new quantity on top
        // of the old one would give 19.5.
        QCOMPARE(ingredientStoc(idOrez), 9.5);
        QVERIFY((randIntrare = cardWalk(intrari, u"listaIntrari"_s, cantina::_azi() + u" · 62.30 RON"_s)));
        // The total is part of the title, so the row had to be found again after the edit. The
        // deletion takes back the 7.5 of the edited delivery, not the 10 first entered, and the
        // stock returns to its initial 2.
        clicWalk(randIntrare, 0, 1);
        QTRY_COMPARE(intrari->stare().randuri.size(), intrariInainte);
        QCOMPARE(ingredientStoc(idOrez), 2.0);

        // A recipe for 10 portions, then 20 portions produced.
        taburi->setCurrentIndex(2);
        auto *retete = stoc->findChild<_ReteteTab *>();
        QTRY_VERIFY(!retete->stare().loading && !retete->stare().randuri.isEmpty());
        retete->findChild<QAbstractButton *>(u"retetaNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaRetetaForm"_s);
        auto *reteta = qobject_cast<CantinaRetetaForm *>(top());
        reteta->denumire()->setText(u"Orez cu lapte"_s);
        reteta->portiiBaza()->setText(u"10"_s);
        reteta->findChildren<QPushButton *>(u"alegeIngredient"_s).at(0)->click();
        auto *pickerR = test_fixture::dialogDeschis<_IngredientPicker>(reteta, u"ingredientPicker"_s);
        QVERIFY(pickerR);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(pickerR, u"listaPicker"_s), u"Orez (kg)"_s));
        QTRY_VERIFY(reteta->stare().form.linii.at(0).idIngredient.has_value());
        reteta->findChildren<QLineEdit *>(u"cantitate"_s).at(0)->setText(u"0,8"_s);
        QVERIFY(intreabaLaPlecare(reteta, [reteta] { inapoiWalk(reteta); }));
        test_fixture::apasa(reteta, u"salveaza"_s);
        QTRY_COMPARE(top(), stoc);
        const CardWalk randReteta = cardWalk(retete, u"listaRetete"_s, u"Orez cu lapte (10 porții)"_s);
        QVERIFY(randReteta);
        // The recipe uses 0.8 × 5 = 4.00 for its 10 portions, so one portion costs 0.40.
        QCOMPARE(randReteta.card().subtitlu, u"Cost/porție: 0.40 RON · total 4.00"_s);
        clicWalk(randReteta);
        QTRY_COMPARE(top()->objectName(), u"cantinaRetetaForm"_s);
        reteta = qobject_cast<CantinaRetetaForm *>(top());
        // Production is offered only once the saved recipe has loaded, so the button's state tells
        // when the page is ready.
        QTRY_VERIFY(reteta->findChild<QToolButton *>(u"productie"_s)->isEnabled());
        saveScreenshot(m_app.face.get(), u"walk_cantina_reteta"_s);
        reteta->findChild<QToolButton *>(u"productie"_s)->click();
        auto *dProd = test_fixture::dialogDeschis<kit::DialogSimplu>(reteta, u"dialogProductie"_s);
        QVERIFY(dProd);
        dProd->findChild<QLineEdit *>(u"portii"_s)->setText(u"20"_s);
        dProd->findChild<QPushButton *>(u"produc"_s)->click();
        QTRY_VERIFY(!test_fixture::texte(reteta, u"snack"_s).isEmpty());
        // Twenty portions are twice the base of ten, so the cost doubles from 4.00 to 8.00.
        QCOMPARE(test_fixture::texte(reteta, u"snack"_s).last(), u"Producție: 20 porții, cost 8.00 RON. Stoc consumat."_s);
        // Twice 0.8 is 1.6, and 2 − 1.6 leaves 0.4. That subtraction is not exact in binary, but
        // QCOMPARE compares doubles with a small relative tolerance, so the literal can be used.
        QCOMPARE(ingredientStoc(idOrez), 0.4);
        saveScreenshot(m_app.face.get(), u"walk_cantina_productie"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), stoc);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        awaitVoid(authProvider().logout());
    }

    // A menu for today with an attached act, a price change followed back into the menu's total, a
    // deletion and the printed notice. `deschise` counts the files handed to the opener: first the
    // act, then the notice.
    void walkCantinaMeniu()
    {
        QList<QUrl> deschise;
        // A fixed day, so that today's new price is the latest whatever the machine's date.
        const auto refaceMeniu = refaceCantinaWalk();
        intraInCantinaWalk(deschise, u"Meniu & avizier"_s);
        // The helper's failed checks do not stop this function, so without this return the walk
        // would go on from the wrong screen.
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuScreen"_s);
        auto *tab = top()->findChild<_MeniuriTab *>();
        // At the stand-in's volume its menus come too; the walk counts from what it finds.
        QTRY_VERIFY(!tab->stare().loading && !tab->stare().randuri.isEmpty());
        const qsizetype meniuri = tab->stare().randuri.size();
        // The exact number is known only for the small demo data. With the variable set there are
        // more menus, and just the changes from the starting count are checked.
        if (!qEnvironmentVariableIsSet("VERIDAN_DEMO_VOLUM"))
            QCOMPARE(meniuri, 2);

        // Today's menu from two catalogue components and a new one with its price, with an act.
        QTemporaryDir dir;
        const QString caleAct = dir.filePath(u"Hotarare CA 4.pdf"_s);
        {
            // The block closes the file when it ends, so the content is on disk before the form
            // reads it.
            QFile f(caleAct);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 hotarare");
        }
        platform::FakeFileDialogs dialoguri;
        dialoguri.pathAnswers = {caleAct};
        test_fixture::apasa(tab, u"meniuNou"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuForm"_s);
        auto *form = qobject_cast<CantinaMeniuForm *>(top());
        form->setFileDialogs(&dialoguri);
        QTRY_VERIFY(!form->stare().loading && !form->stare().catalog.isEmpty());
        form->titlu()->setText(u"Meniul de azi"_s);
        form->nrHotarare()->setText(u"4/2026"_s);
        kit::ListaCarduri *componente = lista_fixture::lista(form, u"listaComponente"_s);
        QVERIFY(lista_fixture::clicPeTitlu(componente, u"Supă de legume (porție)"_s));
        // By keys: the apple's row, then Space on its check box ticks it.
        componente->vedere()->setFocus();
        componente->setRandCurent(lista_fixture::rand(componente, u"Măr (buc)"_s));
        QTest::keyClick(componente->vedere(), Qt::Key_Space);
        // One component was ticked with the mouse and the other with the keyboard; both must end
        // up in the same set of ids.
        QTRY_COMPARE(form->stare().form.bife.ids().size(), 2);
        test_fixture::apasa(form, u"componentaNoua"_s);
        auto *dComp = test_fixture::dialogDeschis<kit::DialogSalvare>(form, u"dialogComponenta"_s);
        QVERIFY(dComp);
        dComp->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Tocăniță de legume"_s);
        dComp->findChild<QLineEdit *>(u"um"_s)->setText(u"porție"_s);
        dComp->findChild<QLineEdit *>(u"pret"_s)->setText(u"9,5"_s);
        QVERIFY(intreabaLaPlecare(dComp, [dComp] { QTest::keyClick(dComp, Qt::Key_Escape); }));
        dComp->findChild<QPushButton *>(u"salveaza"_s)->click();
        // The third tick comes without a click: a component created from the menu is chosen for it
        // as soon as it is saved.
        QTRY_COMPARE(form->stare().form.bife.ids().size(), 3);
        // The new component brings 9.50 and the two from the catalogue the other 6.70.
        QTRY_COMPARE(form->textTotal(), u"Total meniu: 16.20 Lei"_s);
        test_fixture::apasa(form, u"act"_s);
        QCOMPARE(form->findChild<QPushButton *>(u"act"_s)->text(), u"Hotarare CA 4.pdf"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_meniu_nou"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuScreen"_s);
        QTRY_VERIFY(!tab->stare().loading && tab->stare().randuri.size() == meniuri + 1);
        const QString titluAzi = cantina::_fmtRo(QJsonValue(cantina::_azi())) + u" · Meniul de azi"_s;
        const CardWalk meniuAzi = cardWalk(tab, u"carduriMeniuri"_s, titluAzi);
        QVERIFY(meniuAzi);
        saveScreenshot(m_app.face.get(), u"walk_cantina_meniuri"_s);

        // Opened again: the act is viewed, a price changes in the history and the total follows.
        clicWalk(meniuAzi);
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuForm"_s);
        form = qobject_cast<CantinaMeniuForm *>(top());
        QTRY_VERIFY(!form->stare().loading && form->stare().form.areAct);
        QSignalSpy act(form, &CantinaMeniuForm::actDescarcat);
        test_fixture::apasa(form, u"veziAct"_s);
        QVERIFY(act.wait(10000));
        // The act went in with spaces in its name and comes back with underscores, so the file
        // name is adapted when it is saved.
        QCOMPARE(QFileInfo(act.at(0).at(0).toString()).fileName(), u"Hotarare_CA_4.pdf"_s);
        QCOMPARE(deschise.size(), 1);
        componente = lista_fixture::lista(form, u"listaComponente"_s);
        QTRY_VERIFY(lista_fixture::rand(componente, u"Măr (buc)"_s) >= 0);
        QVERIFY(lista_fixture::apasaActiune(componente, lista_fixture::rand(componente, u"Măr (buc)"_s), u"istoricPret"_s));
        QTRY_COMPARE(top()->objectName(), u"cantinaComponentaPreturi"_s);
        auto *preturi = qobject_cast<CantinaComponentaPreturiScreen *>(top());
        // The count goes from one to two further down: a new price is added to the history and the
        // old one stays in it.
        QTRY_VERIFY(!preturi->stare().loading && preturi->stare().randuri.size() == 1);
        test_fixture::apasa(preturi, u"pretNou"_s);
        auto *dPret = test_fixture::dialogDeschis<kit::DialogSalvare>(preturi, u"dialogPret"_s);
        QVERIFY(dPret);
        dPret->findChild<QLineEdit *>(u"pret"_s)->setText(u"2,00"_s);
        QVERIFY(intreabaLaPlecare(dPret, [dPret] { QTest::keyClick(dPret, Qt::Key_Escape); }));
        dPret->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(!preturi->stare().loading && preturi->stare().randuri.size() == 2);
        saveScreenshot(m_app.face.get(), u"walk_cantina_preturi"_s);
        routerProvider().pop();
        // The same form is still there below the price page. Its total must change on return,
        // without the menu being opened again.
        QTRY_COMPARE(top(), form);
        // Only the apple's price changed, to 2.00, and the total rose by 0.50 from 16.20, so the
        // old price was 1.50.
        QTRY_COMPARE(form->textTotal(), u"Total meniu: 16.70 Lei"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuScreen"_s);

        // Another menu deleted for good.
        const CardWalk vechi = cardWalk(tab, u"carduriMeniuri"_s, u"14.12.2026"_s);
        QVERIFY(vechi);
        clicWalk(vechi, 0, 1);
        auto *confirmare = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaStergere"_s);
        QVERIFY(confirmare);
        confirmare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        // One menu added and one deleted bring the count back to where it started.
        QTRY_VERIFY(!tab->stare().loading && tab->stare().randuri.size() == meniuri);

        // Today's notice, found in Downloads.
        QSignalSpy avizier(tab->avizier(), &_AvizierButton::terminat);
        tab->avizier()->click();
        QVERIFY(avizier.wait(20000));
        const QString caleAvizier = avizier.at(0).at(0).toString();
        QCOMPARE(QFileInfo(caleAvizier).fileName(), u"Avizier_"_s + cantina::_azi() + u".pdf"_s);
        // Both sides are made absolute by QFileInfo, so the comparison does not depend on how the
        // folder's path is written.
        QCOMPARE(QFileInfo(caleAvizier).absolutePath(), QFileInfo(platform::downloadsOrTemporaryFolder()).absoluteFilePath());
        QVERIFY(QFileInfo::exists(caleAvizier));
        QCOMPARE(deschise.size(), 2);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        awaitVoid(authProvider().logout());
    }

    // Runs the reports over a chosen month and checks the file each one writes, then the report
    // that first asks for a client. The clock is fixed, so the default period, and with it the
    // first check, are known in advance.
    void walkCantinaRapoarte()
    {
        QList<QUrl> deschise;
        const auto refaceRapoarte = refaceCantinaWalk();
        intraInCantinaWalk(deschise, u"Rapoarte"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(top()->objectName(), u"cantinaRapoarteScreen"_s);
        auto *rapoarte = qobject_cast<CantinaRapoarteScreen *>(top());
        QCOMPARE(rapoarte->findChild<QPushButton *>(u"deLa"_s)->text(), u"01.12.2026"_s);

        // Last month, picked in the calendar.
        for (const auto &[camp, zi] : {std::pair{u"deLa"_s, QDate(2026, 11, 1)}, std::pair{u"panaLa"_s, QDate(2026, 11, 30)}}) {
            rapoarte->findChild<QPushButton *>(camp)->click();
            auto *picker = test_fixture::dialogDeschis<kit::DialogData>(rapoarte, u"alegeData"_s);
            QVERIFY(picker);
            picker->camp()->setData(zi);
            picker->findChild<QAbstractButton *>(u"ok"_s)->click();
            // Both fields open a dialog of the same name. Waiting for the first to close keeps the
            // second pass from setting its day in the old one.
            QTRY_VERIFY(!picker->isVisible());
        }
        QTRY_COMPARE(rapoarte->stare().panaLa, u"2026-11-30"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_rapoarte"_s);
        // The return type is written out because the two returns, a pointer and `nullptr`, would
        // not give the lambda a single deduced type. A missing card comes back as null for the
        // caller to check.
        const auto cardRapoarteWalk = [rapoarte](const QString &titlu) -> kit::CardClic * {
            for (kit::CardClic *c : rapoarte->carduri())
                if (c->property("titlu").toString() == titlu)
                    return c;
            return nullptr;
        };
        const QDir descarcari(platform::downloadsOrTemporaryFolder());
        // One spy collects the signals of the four reports, so the newest result is read with
        // `last()` and not with a fixed index.
        QSignalSpy terminat(rapoarte, &CantinaRapoarteScreen::raportTerminat);
        const QList<std::pair<QString, QString>> deRulat{
            {u"Registru de casă (cod 14-4-7A)"_s, u"Registru_casa_2026-11-01_2026-11-30.pdf"_s},
            {u"Registru facturi & încasări"_s, u"Registru_facturi_2026-11-01_2026-11-30.pdf"_s},
            {u"Situația stocurilor"_s, u"Stocuri.pdf"_s}};
        // The two registers carry the chosen period in their file names, while the stock report
        // has none. Each name is expected exactly as written, in the folder for downloads.
        for (const auto &[titlu, fisier] : deRulat) {
            kit::CardClic *c = cardRapoarteWalk(titlu);
            QVERIFY2(c, qPrintable(titlu));
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, c->height() / 2));
            QVERIFY(terminat.wait(20000));
            QCOMPARE(terminat.last().at(0).toString(), descarcari.filePath(fisier));
            QVERIFY(QFileInfo::exists(descarcari.filePath(fisier)));
            // The cards become usable again after the signal, not necessarily together with it. A
            // click on a disabled card would be lost, and the next wait would run out.
            QTRY_VERIFY(rapoarte->carduri().first()->isEnabled());
        }
        saveScreenshot(m_app.face.get(), u"walk_cantina_rapoarte_salvat"_s);

        // The pupils of one payer, chosen by part of its CNP.
        QTest::mouseClick(cardRapoarteWalk(u"Elevi pe plătitori (clienți)"_s), Qt::LeftButton, {}, QPoint(20, 20));
        auto *platitori = test_fixture::dialogDeschis<_ClientPickerDialog>(rapoarte, u"clientPicker"_s);
        QVERIFY(platitori);
        QTRY_VERIFY(!platitori->stare().loading);
        QTest::keyClicks(platitori->cautare(), u"vasi"_s);
        // Compared without waiting: the clients are already loaded, and typing narrows them within
        // the dialog.
        QCOMPARE(platitori->vizibili().size(), 1);
        saveScreenshot(platitori, u"walk_cantina_rapoarte_platitor"_s);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(platitori, u"listaClientiRaport"_s), u"Vasilescu Elena"_s));
        QVERIFY(terminat.wait(20000));
        QCOMPARE(QFileInfo(terminat.last().at(0).toString()).fileName(), u"Elevi_pe_clienti.pdf"_s);
        // The report's name does not say whom it is about, so the recorded request is read to
        // confirm that the chosen client's id was sent.
        QCOMPARE(m_app.demo.server.last(u"cantina_raport_clienti_elevi"_s).json.toObject().value(u"id_client"_s).toInt(), 2);
        // Three reports from the loop and this one; each was handed to the opener once.
        QCOMPARE(deschise.size(), 4);
        // When a folder for screenshots is given, the reports are copied next to the pictures with
        // the same prefix, so they can be looked at together.
        if (qEnvironmentVariableIsSet("VERIDAN_SCREENSHOTS"))
            for (const QString &fisier : {u"Registru_casa_2026-11-01_2026-11-30.pdf"_s,
                                          u"Registru_facturi_2026-11-01_2026-11-30.pdf"_s, u"Stocuri.pdf"_s,
                                          u"Elevi_pe_clienti.pdf"_s})
                QFile::copy(descarcari.filePath(fisier), QDir(qEnvironmentVariable("VERIDAN_SCREENSHOTS")).filePath(u"walk_"_s + fisier));
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        awaitVoid(authProvider().logout());
    }
};

// Creates the application object and runs the private slots in the order they are declared. The
// include below is needed because the class with Q_OBJECT is defined in a source file, so its
// generated code has to be compiled here.
QTEST_MAIN(TstWalkCantina)
#include "tst_walk_cantina.moc"
