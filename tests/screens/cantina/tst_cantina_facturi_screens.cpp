/*
 * Drives the canteen invoice list, the invoice form and the payer, bank and product pickers the
 * way a user would, then checks both ends: the JSON that reached the demo server and the state,
 * texts and notices the widgets show. The tests share one demo server, reset before each of them,
 * so the invoice ids and numbers they rely on start out the same. A typical test shows a screen,
 * waits for its load, injects a fault if it needs one, acts, waits on a signal or a state flag,
 * and then compares. Faults have to be injected before the request they are meant for, and signal
 * spies created before the action that ends in the signal. The helpers at the top look widgets up
 * by object name, so renaming a widget in a screen breaks the tests here.
 */
#include "screens/cantina/cantina_facturi_screen.h"
#include "screens/cantina/cantina_pickers.h"

#include "cantina_test_fixture.h"
#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"

#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/json_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// The text and colour of a notice, in the shape cantina_test::snack is compared with, so that one
// QCOMPARE covers both.
std::pair<QString, QString> parFact(const QString &text, const QString &culoare)
{
    return {text, culoare};
}

kit::ListaCarduri *listaFacturiDin(QWidget *root)
{
    return lista_fixture::lista(root, u"listaFacturi"_s);
}

// The invoice row of this title, once shown.
const kit::RandCard *randFacturaCu(QWidget *root, const QString &titlu)
{
    // The waiting lambda stores the index it finds here, so the row is not searched for a second
    // time. A row that never appears within 5000 ms gives nullptr, which callers check or
    // dereference at their own cost. The result points into the list's model and is not a copy, so
    // fetch it again after a reload.
    int gasit = -1;
    const bool aparut =
        QTest::qWaitFor([&] { return (gasit = lista_fixture::rand(listaFacturiDin(root), titlu)) >= 0; }, 5000);
    return aparut ? &listaFacturiDin(root)->model()->rand(gasit) : nullptr;
}

// The menu entries of a row in their order, so a comparison also fails on an extra or a moved
// entry. The row must not be null.
QStringList meniuFactura(const kit::RandCard *rand)
{
    QStringList out;
    for (const kit::ActiuneRand &a : rand->actiuniMeniu)
        out.append(a.text);
    return out;
}

// Answers an open confirmation box by clicking one of its buttons by object name. QVERIFY leaves
// only this helper when the box is missing: the failure is recorded, but the calling test carries
// on.
void raspundeFacturi(QWidget *root, const QString &dialog, const QString &buton)
{
    auto *d = test_fixture::dialogDeschis<QMessageBox>(root, dialog);
    QVERIFY(d);
    d->findChild<QAbstractButton *>(buton)->click();
}

QStringList liniiTrimise(const demo::DemoServer &server, const QString &cheie)
{
    QStringList out;
    for (const QJsonValue &l : server.last(u"cantina_factura_save"_s).json.toObject().value(u"linii"_s).toArray())
        out.append(QString::number(l.toObject().value(cheie).toDouble()));
    return out;
}

// Types a day into the form's open date dialog, as dd.MM.yyyy, and confirms it.
void alegeZiFactura(QWidget *form, const QString &camp, const QString &zi)
{
    QTest::mouseClick(form->findChild<QPushButton *>(camp), Qt::LeftButton);
    auto *d = test_fixture::dialogDeschis<kit::DialogData>(form, u"alegeData"_s);
    QVERIFY(d);
    test_fixture::tasteaza(d->camp()->camp(), zi);
    apasa(d, u"ok"_s);
    // The dialog has to be gone before returning, since the caller may open the same dialog again
    // at once for the other date.
    QTRY_VERIFY(!d->isVisible());
}

// The line card at this place, once drawn.
QWidget *cardLinie(QWidget *form, int i)
{
    // A card removed with deleteLater() stays a child of the form until its deferred deletion is
    // processed. Flushing those events first keeps old cards out of the search, so that index i
    // counts the cards still in use. Any pointer to a replaced card is dead after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QWidget *> carduri = form->findChildren<QWidget *>(u"linie"_s);
    return i < carduri.size() ? carduri.at(i) : nullptr;
}

// Looks the card up at each call instead of taking a pointer, so it still works after the form has
// redrawn its lines.
void tasteazaInLinie(QWidget *form, int i, const QString &camp, const QString &text)
{
    QWidget *card = cardLinie(form, i);
    QVERIFY(card);
    test_fixture::tasteaza(card->findChild<QLineEdit *>(camp), text);
}

void clicInLinie(QWidget *form, int i, const QString &buton)
{
    QWidget *card = cardLinie(form, i);
    QVERIFY(card);
    auto *b = card->findChild<QAbstractButton *>(buton);
    // The message names the button, because a card has different buttons depending on its state:
    // "detaseaza", for one, is there only while a product is attached.
    QVERIFY2(b, qPrintable(buton));
    QTest::mouseClick(b, Qt::LeftButton);
}

// A product picker opened over `gazda`, once its first search has answered.
CantinaProdusPicker *pickerProduseDeschis(QWidget *gazda)
{
    // The host widget is the parent and deletes the picker, so callers keep a plain pointer and
    // must not delete it themselves.
    auto *p = new CantinaProdusPicker(gazda);
    p->open();
    QSignalSpy cautat(p, &CantinaProdusPicker::cautat);
    // The result is dropped on purpose, as a function returning a value cannot use QVERIFY. If no
    // answer comes, the caller's own checks on the list have to show it.
    static_cast<void>(cautat.wait());
    return p;
}

} // namespace

// The invoices list, the invoice form and the two pickers, offscreen against the stand-in,
// signed in as the demo secretary in the canteen mode.
class TstCantinaFacturiScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Builds a screen as a top-level window and shows it, because isVisible() is false for any
    // child of a window that is not shown. The caller owns it, and it goes away at the end of the
    // test.
    template<typename T, typename... Args>
    std::unique_ptr<T> aratFact(Args &&...args)
    {
        auto w = std::make_unique<T>(std::forward<Args>(args)...);
        w->resize(900, 760);
        w->show();
        return w;
    }
    std::unique_ptr<CantinaFacturiScreen> listaFacturi()
    {
        auto l = aratFact<CantinaFacturiScreen>(nullptr);
        // QTRY_VERIFY leaves with a plain return on failure, which does not compile in a function
        // that returns a value, hence the lambda around it. After a timeout the failure is
        // recorded and the list is still returned.
        [&] { QTRY_VERIFY(!l->stare().loading); }();
        return l;
    }
    // No id opens a new invoice and an id opens a stored one. Returns once loading has ended,
    // whether it went well or not, so tests of failed loads use it too.
    std::unique_ptr<CantinaFacturaFormScreen> form(std::optional<int> id)
    {
        auto f = aratFact<CantinaFacturaFormScreen>(id, nullptr);
        [&] { QTRY_VERIFY(!f->stare().loading); }();
        return f;
    }

private Q_SLOTS:
    // Stands in for the desktop's opener during the whole run, so no test starts a real program;
    // true means the address was opened.
    void initTestCase() { platform::setUrlOpenerForTests([](const QUrl &) { return true; }); }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        // Runs before every test function and every data row. The new store brings back the
        // starting invoices and numbering, whatever the previous test saved, and faults nobody
        // used up are dropped.
        m_demo.server.clearFaults();
        m_demo.server.store() = demo::DemoStore();
        if (!authProvider().state().signedIn())
            QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                     Veridan3Mod::cantina)));
        // Comes last so that the requests made by the sign-in are not counted; the tests compare
        // request counts that start at zero.
        m_demo.server.clearRequests();
    }

    void listShowsRowsChipsAndMenus()
    {
        auto l = listaFacturi();
        // With no filter chosen the request carries an empty object, not an empty "stare".
        QCOMPARE(m_demo.server.last(u"cantina_facturi"_s).json.toObject(), QJsonObject());
        const kit::RandCard *ciorna = randFacturaCu(l.get(), u"(ciornă) · Vasilescu Elena"_s);
        QVERIFY(ciorna);
        QCOMPARE(ciorna->chip, u"ciorna"_s);
        QCOMPARE(ciorna->fondChip, cantina::_stareColor(u"ciorna"_s));
        // A draft can be deleted but not reversed, while the issued invoice checked below offers
        // both.
        QCOMPARE(meniuFactura(ciorna), QStringList{u"Șterge"_s});
        const kit::RandCard *partial = randFacturaCu(l.get(), u"CANT 2 · Demo Catering SRL"_s);
        QCOMPARE(partial->subtitlu, u"01.12.2026 · 334.00 RON · rest 234.00"_s);
        QCOMPARE(meniuFactura(partial), (QStringList{u"Stornează"_s, u"Șterge"_s}));
        QCOMPARE(randFacturaCu(l.get(), u"CANT 1 · Ionescu C. Andrei"_s)->subtitlu,
                 u"03.11.2026 · 272.50 RON · achitată"_s);
        saveScreenshot(l.get(), u"cantina_facturi"_s);

        auto *filtru = l->findChild<QComboBox *>(u"filtruStare"_s);
        filtru->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it to start the load.
        Q_EMIT filtru->activated(2);
        QTRY_VERIFY(!l->stare().loading);
        QCOMPARE(m_demo.server.last(u"cantina_facturi"_s).json.toObject(), test_fixture::obj(R"({"stare":"emisa"})"));
        QCOMPARE(l->stare().facturi.size(), 2);
        // No invoice matches this filter, which brings up the empty-list text. The empty list is
        // also the starting point of the failed load below.
        filtru->setCurrentIndex(3);
        Q_EMIT filtru->activated(3);
        QTRY_VERIFY(!l->stare().loading);
        QVERIFY(texte(listaFacturiDin(l.get()), u"textGol"_s).value(0).startsWith(u"Nicio factură."_s));

        // A failed load keeps what was shown.
        filtru->setCurrentIndex(0);
        // The refusal comes with HTTP 200 and sits in the body, so it is success:false that must
        // be noticed, not the status. The server's own message is what the user reads.
        m_demo.server.injectFault(u"cantina_facturi"_s, fault(200, R"({"success":false,"message":"DB oprită"})"));
        Q_EMIT filtru->activated(0);
        QTRY_VERIFY(!l->stare().loading);
        QCOMPARE(cantina_test::snack(l.get()), parFact(u"DB oprită"_s, u"#f44336"_s));
        // The unfiltered list has rows, so a list that is still empty shows that nothing was
        // replaced by the failed load.
        QVERIFY(l->stare().facturi.isEmpty());
    }

    // Two loads in flight: the list ends with the reply to the latest one.
    void theNewestLoadWins()
    {
        auto l = listaFacturi();
        m_demo.server.clearRequests();
        // The fault is used up by the first request, whose reply is made late and carries invoice
        // 77, an id that appears nowhere else. The second request gets the normal answer.
        m_demo.server.injectFault(u"cantina_facturi"_s, fault(200, R"({"success":true,"data":{"facturi":[{"id_factura":77}]}})", 600));
        auto *filtru = l->findChild<QComboBox *>(u"filtruStare"_s);
        Q_EMIT filtru->activated(0);
        // The first request must have reached the server before the second filter is chosen.
        // Otherwise the fault could land on the wrong one, or only one load might be under way.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_facturi"_s), 1);
        Q_EMIT filtru->activated(1);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_facturi"_s), 2);
        QTRY_VERIFY(!l->stare().loading);
        // Without waiting for the late reply the checks could pass before it arrives, and would
        // say nothing about whether it is ignored.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(l->stare().facturi.size(), 1);
        // Invoice 3 is the draft that the second filter selects; 77 here would mean that the older
        // reply had overwritten the newer one.
        QCOMPARE(l->stare().facturi.at(0).toObject().value(u"id_factura"_s).toInt(), 3);
    }

    void reversalAndRefusedDeletionFromTheMenu()
    {
        auto l = listaFacturi();
        QSignalSpy gata(l.get(), &CantinaFacturiScreen::actiuneTerminata);
        // A copy of invoice 2 as it was loaded, needed by the direct calls to _actiune below. It
        // is not refreshed after the reversal.
        QJsonObject emisa;
        for (const QJsonValue &v : l->stare().facturi)
            if (v.toObject().value(u"id_factura"_s).toInt() == 2)
                emisa = v.toObject();

        // Cancelling sends nothing. The row's menu by keys.
        kit::ListaCarduri *lista = listaFacturiDin(l.get());
        QVERIFY(lista_fixture::dinMeniu(lista, lista_fixture::rand(lista, u"CANT 2 · Demo Catering SRL"_s),
                                        u"Stornează"_s));
        raspundeFacturi(l.get(), u"confirmaStorno"_s, u"anuleaza"_s);
        // Counting zero requests proves something only once the client has nothing left to send.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_factura_storno"_s), 0);

        // Started without being awaited: the action goes on only after its confirmation box is
        // answered, which the next line does. Awaiting it here would never end.
        kit::ruleazaFundal(l->_actiune(u"storno"_s, emisa));
        raspundeFacturi(l.get(), u"confirmaStorno"_s, u"confirma"_s);
        QVERIFY(gata.wait());
        QCOMPARE(cantina_test::snack(l.get()), parFact(u"Stornare emisă: CANT 3."_s, u"#4caf50"_s));
        // The reversal is an invoice of its own and takes the next number in the series, 3 after
        // CANT 1 and CANT 2.
        const kit::RandCard *stornare = randFacturaCu(l.get(), u"CANT 3 · Demo Catering SRL"_s);
        QVERIFY(stornare);
        QVERIFY(stornare->subtitlu.contains(u" · STORNO"_s));
        QCOMPARE(meniuFactura(stornare), QStringList{u"Șterge"_s});
        // The reversed invoice offers no second reversal.
        QCOMPARE(meniuFactura(randFacturaCu(l.get(), u"CANT 2 · Demo Catering SRL"_s)), QStringList{u"Șterge"_s});

        // The reversal just added is CANT 3, so CANT 2 is no longer the last of its series and its
        // deletion is refused. The row count is noted to show that the refusal removes nothing.
        const int randuri = l->stare().facturi.size();
        kit::ruleazaFundal(l->_actiune(u"sterge"_s, emisa));
        raspundeFacturi(l.get(), u"confirmaStergere"_s, u"confirma"_s);
        // The same spy as for the reversal; wait() returns on the next emission, not on the one
        // already recorded.
        QVERIFY(gata.wait());
        QCOMPARE(cantina_test::snack(l.get()).second, u"#ff9800"_s);
        QVERIFY(cantina_test::snack(l.get()).first.startsWith(u"Factura nu este ultima din seria CANT"_s));
        QCOMPARE(l->stare().facturi.size(), randuri);
    }

    // A new form starts with one line of quantity 1, and with the series and the VAT rate that
    // come from the settings.
    void newInvoiceStartsFromTheSettings()
    {
        auto f = form(std::nullopt);
        QCOMPARE(f->stare().linii.size(), 1);
        QCOMPARE(f->stare().linii.at(0).cantitate, u"1"_s);
        QCOMPARE(f->stare().serie, u"CANT"_s);
        QCOMPARE(f->stare().cotaTva, Zecimal::intreg(21));
        // "urm. 3" is the next free number: the demo store already holds CANT 1 and CANT 2.
        QCOMPARE(f->findChild<QComboBox *>(u"serie"_s)->currentText(), u"CANT (urm. 3)"_s);
        QCOMPARE(f->findChild<QComboBox *>(u"cotaTva"_s)->currentText(), u"21%"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"dataFactura"_s)->text(), u"Alege data"_s);
        // isHidden() tells whether the button itself was hidden, whatever its parents do. There is
        // nothing to export before the invoice is stored.
        QVERIFY(f->findChild<QToolButton *>(u"exportPdf"_s)->isHidden());
        QVERIFY(f->findChild<QToolButton *>(u"descarcaXml"_s)->isHidden());

        // Saving without a payer sends nothing.
        awaitVoid(f->_salveaza(u"ciorna"_s));
        // The missing payer is found in the form before any request is made, as the count of zero
        // below confirms.
        QCOMPARE(cantina_test::snack(f.get()), parFact(u"Selectează un client."_s, u"#ff9800"_s));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_factura_save"_s), 0);
    }

    void aFailedSettingsLoadLeavesNoLine()
    {
        // Injected before the form is created, because the load starts with it and form() returns
        // only after it has ended.
        m_demo.server.injectFault(u"cantina_serii"_s, fault(200, R"({"success":false,"message":"Serii indisponibile"})"));
        auto f = form(std::nullopt);
        QCOMPARE(cantina_test::snack(f.get()).first, u"Serii indisponibile"_s);
        // A first line would need the default rate from the settings, so none is added when they
        // fail. The form page is still the one shown, unlike after a failed load of a stored
        // invoice.
        QVERIFY(f->stare().linii.isEmpty());
        QCOMPARE(f->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"form"_s);
    }

    // A stored invoice that did not load is never shown half filled, so never saved over.
    void aFailedInvoiceLoadShowsTheErrorPage()
    {
        // An HTTP error with a plain text body, so there is no JSON and no server message to lean
        // on.
        m_demo.server.injectFault(u"cantina_factura_get"_s, fault(500, "x", "text/plain"));
        auto f = form(2);
        QCOMPARE(f->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"paginaEroare"_s);
        QVERIFY(f->findChild<QToolButton *>(u"exportPdf"_s)->isHidden());
        // The fault was used up by the first load, so the retry gets the real invoice 2 with its
        // two lines. The spy is set before the click so that the reply cannot slip past it.
        QSignalSpy incarcat(f.get(), &CantinaFacturaFormScreen::incarcat);
        apasa(f.get(), u"reincearca"_s);
        QVERIFY(incarcat.wait());
        QCOMPARE(f->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"form"_s);
        QCOMPARE(f->stare().linii.size(), 2);
    }

    // Typed with a decimal comma, the line and the totals follow each key; a rate chosen in
    // the drop-down goes to every line; deleting the last line leaves an empty one. Each
    // field keeps its label once it is filled.
    void typedLinesFollowTheTotalsAndTheRate()
    {
        auto f = form(std::nullopt);
        // The same card pointer is used through the typing below, which also checks that a key
        // updates the card in place. A card rebuilt at each key would take the cursor away from
        // the user.
        QWidget *card = cardLinie(f.get(), 0);
        QCOMPARE(texte(card, u"eticheta_denumire"_s), QStringList{u"Denumire"_s});
        tasteazaInLinie(f.get(), 0, u"cantitate"_s, u"2,5"_s);
        tasteazaInLinie(f.get(), 0, u"pret"_s, u"10"_s);
        // Worked through: 2.5 x 10 = 25.00 without VAT, 21% of it is 5.25, and together they make
        // 30.25. With a single line the invoice totals are the same three numbers.
        QCOMPARE(texte(card, u"rezultatLinie"_s).value(0), u"= 30.25 RON (TVA 5.25)"_s);
        QCOMPARE(texte(f.get(), u"totFara"_s).value(0), u"25.00 RON"_s);
        QCOMPARE(texte(f.get(), u"totTva"_s).value(0), u"5.25 RON"_s);
        QCOMPARE(texte(f.get(), u"total"_s).value(0), u"30.25 RON"_s);
        for (const QString &camp : {u"cantitate"_s, u"um"_s, u"pret"_s}) {
            const QStringList eticheta = texte(card, u"eticheta_"_s + camp);
            QCOMPARE(eticheta.size(), 1);
            QTRY_VERIFY(card->findChild<QLabel *>(u"eticheta_"_s + camp)->isVisible());
            // The buddy ties the label to its own field, so a label placed by the wrong field
            // fails here even if its text is right.
            QCOMPARE(card->findChild<QLabel *>(u"eticheta_"_s + camp)->buddy(), card->findChild<QLineEdit *>(camp));
        }
        QCOMPARE(texte(card, u"eticheta_cantitate"_s), QStringList{u"Cant."_s});
        QCOMPARE(texte(card, u"eticheta_pret"_s), QStringList{u"Preț"_s});

        // Not a number: 0 in the amounts.
        tasteazaInLinie(f.get(), 0, u"pret"_s, u"zece"_s);
        QCOMPARE(texte(f.get(), u"total"_s).value(0), u"0.00 RON"_s);
        // Puts the price back, since the totals after the rate change are worked out from it.
        tasteazaInLinie(f.get(), 0, u"pret"_s, u"10"_s);

        QTest::mouseClick(f->findChild<QPushButton *>(u"adaugaLinie"_s), Qt::LeftButton);
        QTRY_VERIFY(cardLinie(f.get(), 1));
        QVERIFY(test_fixture::alegeInLista(f->findChild<QComboBox *>(u"cotaTva"_s), u"5%"_s));
        // Both lines take the new rate, the one filled before and the one just added.
        QCOMPARE(f->stare().linii.at(0).cotaTva, Zecimal::intreg(5));
        QCOMPARE(f->stare().linii.at(1).cotaTva, Zecimal::intreg(5));
        // 5% of 25.00 is 1.25; the second line has no price and adds nothing.
        QCOMPARE(texte(f.get(), u"totTva"_s).value(0), u"1.25 RON"_s);

        // A line goes at once, the one with amounts too (nothing is written before the save);
        // the last one gone leaves one empty line.
        clicInLinie(f.get(), 1, u"stergeLinie"_s);
        // The added line goes first, so the one left at index 0 is the one with amounts.
        QTRY_COMPARE(f->stare().linii.size(), 1);
        clicInLinie(f.get(), 0, u"stergeLinie"_s);
        // Waits for the price to become empty, as a card at index 0 exists both before and after
        // the deletion. The card is fetched twice because it may be replaced between two tries.
        QTRY_VERIFY(cardLinie(f.get(), 0) && cardLinie(f.get(), 0)->findChild<QLineEdit *>(u"pret"_s)->text().isEmpty());
        // No confirmation may have been opened for either deletion, so any such dialog found must
        // not be visible.
        for (QDialog *d : f->findChildren<QDialog *>(u"confirmaActiune"_s))
            QVERIFY(!d->isVisible());
        QCOMPARE(f->stare().linii.size(), 1);
        // The line put in place of the last one takes the rate chosen on the invoice, 5%, and not
        // the 21% from the settings.
        QCOMPARE(f->stare().linii.at(0).cotaTva, Zecimal::intreg(5));
        QCOMPARE(cardLinie(f.get(), 0)->findChild<QLineEdit *>(u"cantitate"_s)->text(), u"1"_s);
    }

    void productAttachAndDetach()
    {
        auto f = form(std::nullopt);
        // Goes straight to what follows the picker's choice. The product's rate, 9, differs from
        // the invoice's 21 on purpose, so that the check below can tell which of the two was used.
        f->aplicaProdus(0, test_fixture::obj(R"({"id_produs":1,"denumire":"Masă prânz","um":"porție","pret":12.5,"cota_tva":9})"));
        QWidget *card = f->findChild<QWidget *>(u"linie"_s);
        QVERIFY(card->findChild<QLineEdit *>(u"denumire"_s)->isReadOnly());
        QVERIFY(card->findChild<QLineEdit *>(u"pret"_s)->isReadOnly());
        // The quantity belongs to the invoice and not to the product, so it stays open while the
        // product's own fields are locked.
        QVERIFY(!card->findChild<QLineEdit *>(u"cantitate"_s)->isReadOnly());
        // "UM" and "Preț" filled light grey; the name only read-only.
        const auto gri = [card](const QString &nume) {
            QLineEdit *e = card->findChild<QLineEdit *>(nume);
            // Style sheet colours reach the palette only when the widget is polished, so reading
            // the palette earlier could give the default colour.
            e->ensurePolished();
            return e->palette().color(QPalette::Base) == QColor(0xF5, 0xF5, 0xF5);
        };
        QVERIFY(gri(u"um"_s) && gri(u"pret"_s));
        QVERIFY(!gri(u"denumire"_s) && !gri(u"cantitate"_s));
        QCOMPARE(card->findChild<QLineEdit *>(u"pret"_s)->text(), u"12.5"_s);
        QCOMPARE(f->stare().linii.at(0).cotaTva, Zecimal::intreg(21));   // the invoice's, not the product's
        apasa(card, u"detaseaza"_s);
        // The card is looked up again after the detach, as the old pointer may belong to a card
        // that was redrawn.
        card = f->findChild<QWidget *>(u"linie"_s);
        QVERIFY(!card->findChild<QLineEdit *>(u"denumire"_s)->isReadOnly());
        // Detaching keeps the name that came from the product and opens it for typing, while the
        // link to the product is dropped.
        QCOMPARE(card->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Masă prânz"_s);
        QVERIFY(!card->findChild<QToolButton *>(u"detaseaza"_s));
        QCOMPARE(f->stare().linii.at(0).idProdus, std::nullopt);
    }

    // The done-when road by mouse and keys: the payer from its picker, both dates from the
    // calendar dialog, a product line and a typed line, saved as a draft, then issued.
    void draftThenIssue()
    {
        auto f = form(std::nullopt);
        QTest::mouseClick(f->findChild<QWidget *>(u"cardClient"_s), Qt::LeftButton);
        auto *clienti = test_fixture::dialogDeschis<_ClientPicker>(f.get(), u"clientPicker"_s);
        QVERIFY(clienti);
        // The search field takes the focus after the dialog is shown, so the check has to wait for
        // it.
        QTRY_VERIFY(clienti->cautare()->hasFocus());
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(clienti, u"listaClientiPicker"_s), u"Vasilescu Elena"_s));
        QTRY_COMPARE(texte(f.get(), u"numeClient"_s).value(0), u"Vasilescu Elena"_s);
        alegeZiFactura(f.get(), u"dataFactura"_s, u"15.12.2026"_s);
        alegeZiFactura(f.get(), u"dataScadenta"_s, u"30.12.2026"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"dataScadenta"_s)->text(), u"30.12.2026"_s);

        clicInLinie(f.get(), 0, u"alegeProdus"_s);
        auto *produse = test_fixture::dialogDeschis<CantinaProdusPicker>(f.get(), u"produsPicker"_s);
        QVERIFY(produse);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(produse, u"listaPicker"_s), u"Gustare"_s));
        // The detach button is the sign that the product has reached the line. Typing a quantity
        // before that could go into a card about to be replaced.
        QTRY_VERIFY(cardLinie(f.get(), 0) && cardLinie(f.get(), 0)->findChild<QToolButton *>(u"detaseaza"_s));
        tasteazaInLinie(f.get(), 0, u"cantitate"_s, u"10"_s);
        QTest::mouseClick(f->findChild<QPushButton *>(u"adaugaLinie"_s), Qt::LeftButton);
        QTRY_VERIFY(cardLinie(f.get(), 1));
        // The spaces around the name, and around the notes below, are there to show that they are
        // trimmed before being sent.
        tasteazaInLinie(f.get(), 1, u"denumire"_s, u" Abonament "_s);
        tasteazaInLinie(f.get(), 1, u"cantitate"_s, u"2,5"_s);
        tasteazaInLinie(f.get(), 1, u"pret"_s, u"10"_s);
        auto *observatii = f->findChild<QPlainTextEdit *>(u"observatii"_s);
        observatii->setFocus();
        QTest::keyClicks(observatii, u" decembrie "_s);
        // The spy exists before the click, so the signal is seen even if the save ends quickly.
        QSignalSpy salvat(f.get(), &CantinaFacturaFormScreen::salvareTerminata);
        QTest::mouseClick(f->findChild<QPushButton *>(u"salveazaCiorna"_s), Qt::LeftButton);
        QVERIFY(salvat.wait());
        const QJsonObject corp = m_demo.server.last(u"cantina_factura_save"_s).json.toObject();
        QCOMPARE(corp.value(u"stare"_s).toString(), u"ciorna"_s);
        QCOMPARE(corp.value(u"id_client"_s).toInt(), 2);
        // An invoice that was never stored is sent without an id, which sets it apart from the
        // later save of the same draft.
        QVERIFY(!corp.contains(u"id_factura"_s));
        QCOMPARE(corp.value(u"serie"_s).toString(), u"CANT"_s);
        // Dates are typed and shown as dd.MM.yyyy but sent as yyyy-MM-dd.
        QCOMPARE(corp.value(u"data_factura"_s).toString(), u"2026-12-15"_s);
        QCOMPARE(corp.value(u"data_scadenta"_s).toString(), u"2026-12-30"_s);
        QCOMPARE(corp.value(u"observatii"_s).toString(), u"decembrie"_s);
        QCOMPARE(corp.value(u"linii"_s).toArray().at(0).toObject().value(u"id_produs"_s).toInt(), 2);
        QCOMPARE(corp.value(u"linii"_s).toArray().at(0).toObject().value(u"cantitate"_s).toString(), u"10"_s);
        // A typed line in full: the name trimmed, "2,5" sent as the string "2.5", the rate as a
        // number, and 0 in both ids because neither a product nor a pupil is linked.
        QCOMPARE(corp.value(u"linii"_s).toArray().at(1).toObject(),
                 test_fixture::obj(R"({"denumire":"Abonament","um":"","cantitate":"2.5","pret_unitar":"10","cota_tva":21,
                                       "id_elev_siiir":0,"id_produs":0})"));
        QCOMPARE(cantina_test::snack(f.get()), parFact(u"Factură salvată."_s, u"#4caf50"_s));

        // Asked of the server directly, as the form's notice gives no id. The demo store starts
        // with a draft for the same payer, so the new one is taken as the first row; the date
        // 15.12.2026 checked below tells the two apart.
        const QJsonArray ciorne = await(apiServiceProvider().cantinaFacturi(u"ciorna"_s));
        const int id = ciorne.at(0).toObject().value(u"id_factura"_s).toInt();
        auto g = form(id);
        QCOMPARE(g->stare().linii.size(), 2);
        QCOMPARE(g->stare().numeClient, u"Vasilescu Elena"_s);
        // The typed line comes back typed: no product, its fields open.
        QTRY_VERIFY(cardLinie(g.get(), 1));
        QCOMPARE(g->stare().linii.at(1).idProdus, std::nullopt);
        QVERIFY(!cardLinie(g.get(), 1)->findChild<QLineEdit *>(u"pret"_s)->isReadOnly());
        QVERIFY(!cardLinie(g.get(), 1)->findChild<QToolButton *>(u"detaseaza"_s));
        // The line with a product comes back locked, so the link was stored along with the copied
        // texts.
        QVERIFY(cardLinie(g.get(), 0)->findChild<QLineEdit *>(u"pret"_s)->isReadOnly());
        QCOMPARE(g->findChild<QPushButton *>(u"dataFactura"_s)->text(), u"15.12.2026"_s);
        // Now that the invoice is stored, the PDF export is offered.
        QVERIFY(!g->findChild<QToolButton *>(u"exportPdf"_s)->isHidden());
        QSignalSpy emisa(g.get(), &CantinaFacturaFormScreen::salvareTerminata);
        QTest::mouseClick(g->findChild<QPushButton *>(u"emite"_s), Qt::LeftButton);
        QVERIFY(emisa.wait());
        // The number is given when the invoice is issued: the draft was saved with no number in
        // its notice, and issuing it takes the next one, CANT 3.
        QCOMPARE(cantina_test::snack(g.get()), parFact(u"Factură salvată CANT 3."_s, u"#4caf50"_s));
        // Issuing sends the id of the draft, so the same invoice is updated and no second one is
        // created.
        QCOMPARE(m_demo.server.last(u"cantina_factura_save"_s).json.toObject().value(u"id_factura"_s).toInt(), id);
    }

    // A refused or failed save keeps the form open with all that was typed, both buttons back.
    void aFailedSaveKeepsWhatWasTyped_data()
    {
        // The reply is described by its status and body. An empty message means that only the red
        // colour of the notice is checked, since an HTTP error carries no text from the server.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Seria nu este activă."})")
                                 << u"Seria nu este activă."_s;
        QTest::newRow("HTTP 500") << 500 << QByteArray("x") << QString();
    }
    void aFailedSaveKeepsWhatWasTyped()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, mesaj);
        auto f = form(3);
        // A change that was not saved, so the check at the end can tell the typed 7 from a value
        // loaded again.
        tasteazaInLinie(f.get(), 0, u"cantitate"_s, u"7"_s);
        // The content type follows the status: the refusal is a JSON body under 200, the error a
        // plain text under 500.
        m_demo.server.injectFault(u"cantina_factura_save"_s, fault(status, raspuns, status == 200 ? "application/json" : "text/plain"));
        QSignalSpy salvat(f.get(), &CantinaFacturaFormScreen::salvareTerminata);
        QTest::mouseClick(f->findChild<QPushButton *>(u"emite"_s), Qt::LeftButton);
        // The signal comes at the end of a failed save as well, so it marks the end of the attempt
        // and not its success.
        QVERIFY(salvat.wait());
        QVERIFY(f->isVisible());
        QCOMPARE(cantina_test::snack(f.get()).second, u"#f44336"_s);
        if (!mesaj.isEmpty())
            QCOMPARE(cantina_test::snack(f.get()).first, mesaj);
        QCOMPARE(cardLinie(f.get(), 0)->findChild<QLineEdit *>(u"cantitate"_s)->text(), u"7"_s);
        // The attempt was to issue, but the form must go on treating the invoice as a draft until
        // the server accepts.
        QCOMPARE(f->stare().stare, u"ciorna"_s);
        QVERIFY(f->findChild<QPushButton *>(u"emite"_s)->isEnabled());
        QVERIFY(f->findChild<QPushButton *>(u"salveazaCiorna"_s)->isEnabled());
    }

    // Each line keeps the rate it was stored with; the drop-down shows the first line's.
    void aMixedRateInvoiceIsSavedUnchanged()
    {
        auto f = form(2);
        // The drop-down can show only one rate, so it says 21% although the second line has 9%.
        // Saving without touching it must not spread 21% over both lines, which would change the
        // VAT of a stored invoice.
        QCOMPARE(f->findChild<QComboBox *>(u"cotaTva"_s)->currentText(), u"21%"_s);
        QCOMPARE(texte(f.get(), u"totTva"_s).value(0), u"54.00 RON"_s);
        // Called directly, so no widget is touched between the load and the save, and what is sent
        // is what was loaded.
        awaitVoid(f->_salveaza(u"emisa"_s));
        QCOMPARE(liniiTrimise(m_demo.server, u"cota_tva"_s), (QStringList{u"21"_s, u"9"_s}));
        QCOMPARE(m_demo.server.last(u"cantina_factura_save"_s).json.toObject().value(u"serie"_s).toString(), u"CANT"_s);
    }

    // Issued: the series and the rate are locked, the lines stay editable, and both save
    // buttons are offered; going back to a draft is the server's to refuse.
    void anIssuedInvoiceLocksSeriesAndRateButOffersTheDraft()
    {
        auto f = form(1);
        QVERIFY(f->findChild<QLabel *>(u"cutieEmisa"_s)->isVisible());
        QVERIFY(!f->findChild<QComboBox *>(u"serie"_s)->isEnabled());
        QVERIFY(!f->findChild<QComboBox *>(u"cotaTva"_s)->isEnabled());
        QVERIFY(f->findChild<QPushButton *>(u"emite"_s)->isEnabled());
        // The e-invoice is offered for an issued invoice, while on a new one the same button is
        // hidden.
        QVERIFY(!f->findChild<QToolButton *>(u"descarcaXml"_s)->isHidden());
        QVERIFY(!f->findChild<QLineEdit *>(u"cantitate"_s)->isReadOnly());
        QCOMPARE(f->findChild<QComboBox *>(u"cotaTva"_s)->currentText(), u"9%"_s);
        // The line has to be on the screen before the picture is taken.
        QTRY_VERIFY(f->findChild<QWidget *>(u"linie"_s)->isVisible());
        saveScreenshot(f.get(), u"cantina_factura_emisa"_s);
        QSignalSpy salvat(f.get(), &CantinaFacturaFormScreen::salvareTerminata);
        QTest::mouseClick(f->findChild<QPushButton *>(u"salveazaCiorna"_s), Qt::LeftButton);
        QVERIFY(salvat.wait());
        // The form does send the request for a draft. The refusal and its text come from the
        // server, and the form only has to show them and stay open.
        QCOMPARE(m_demo.server.last(u"cantina_factura_save"_s).json.toObject().value(u"stare"_s).toString(), u"ciorna"_s);
        QCOMPARE(cantina_test::snack(f.get()), parFact(u"O factură emisă nu mai poate redeveni ciornă."_s, u"#f44336"_s));
        QVERIFY(f->isVisible());
        QVERIFY(f->findChild<QPushButton *>(u"salveazaCiorna"_s)->isEnabled());

        // A rate no longer offered is shown as stored.
        auto g = form(std::nullopt);
        // Sets the rate directly, as the drop-down does not list 19% to choose from. The rate then
        // becomes an entry of its own, so that the box can show it, and brings the count to 6.
        g->alegeCota(Zecimal::intreg(19));
        QCOMPARE(g->findChild<QComboBox *>(u"cotaTva"_s)->currentText(), u"19%"_s);
        QCOMPARE(g->findChild<QComboBox *>(u"cotaTva"_s)->count(), 6);
    }

    void eInvoiceIsSavedOnlyWhenItIsXml_data()
    {
        // How the columns work together: an empty "ales" stands for a cancelled dialog, an empty
        // "raspuns" leaves the server's normal answer in place, and an empty "mesaj" expects no
        // notice at all.
        QTest::addColumn<QString>("ales");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("scris");   // empty: nothing written
        QTest::addColumn<QString>("mesaj");
        // The chosen file by its full path (the test's folder's, added below).
        QTest::newRow("a name without an extension") << u"efactura"_s << QByteArray() << u"efactura.xml"_s
                                                     << u"e-Factura salvată: "_s;
        // The extension is recognised in any case, so F.XML is not turned into F.XML.xml.
        QTest::newRow("capitals kept") << u"F.XML"_s << QByteArray() << u"F.XML"_s << u"e-Factura salvată: "_s;
        QTest::newRow("cancelled") << QString() << QByteArray() << QString() << QString();
        // The document is fine here and only the writing fails, as the folder "lipsa" does not
        // exist and is not created.
        QTest::newRow("folder missing") << u"lipsa/a.xml"_s << QByteArray() << QString()
                                        << u"Fișierul nu a putut fi scris: "_s;
        // The reply says success but has no xml_base64 field.
        QTest::newRow("missing") << u"a.xml"_s << QByteArray(R"({"success":true,"data":{"fisier":"a.xml"}})") << QString()
                                 << u"Serverul nu a trimis documentul e-Factura."_s;
        // The percent sign is not part of the base64 alphabet, so the text must be refused and not
        // decoded to an empty document.
        QTest::newRow("bad base64") << u"a.xml"_s
                                    << QByteArray(R"({"success":true,"data":{"fisier":"a.xml","xml_base64":"%%%"}})")
                                    << QString() << u"Documentul e-Factura primit nu se poate decoda."_s;
        // This one passes the decoding and is stopped by the XML check that follows it.
        QTest::newRow("not xml") << u"a.xml"_s
                                 << QByteArray(R"({"success":true,"data":{"fisier":"a.xml","xml_base64":"PGE+PGI+"}})")
                                 << QString() << u"Documentul e-Factura primit nu este XML valid."_s;
    }
    void eInvoiceIsSavedOnlyWhenItIsXml()
    {
        QFETCH(QString, ales);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, scris);
        QFETCH(QString, mesaj);
        QTemporaryDir dir;
        // Declared before the form, which keeps a pointer to it: locals are destroyed in reverse
        // order, so the dialogs outlive the form.
        platform::FakeFileDialogs dialogs;
        // With no answer queued the dialog behaves as cancelled, which is what the "cancelled" row
        // needs.
        if (!ales.isEmpty())
            dialogs.pathAnswers.append(dir.filePath(ales));
        if (!raspuns.isEmpty())
            m_demo.server.injectFault(u"cantina_factura_xml"_s, fault(200, raspuns));
        auto f = form(1);
        f->setFileDialogs(&dialogs);
        awaitVoid(f->_descarcaXml());
        // The document is checked before the user is asked where to put it. Rows with a bad reply
        // therefore expect no dialog, and the others exactly one, with a name made of the series
        // and the number.
        if (raspuns.isEmpty()) {
            QCOMPARE(dialogs.requests.size(), 1);
            QCOMPARE(dialogs.requests.at(0).title, u"Salvează e-Factura XML"_s);
            QCOMPARE(dialogs.requests.at(0).suggestedName, u"efactura_CANT_1.xml"_s);
        } else {
            QVERIFY(dialogs.requests.isEmpty());   // nothing to save: no dialog
        }
        // Compares the whole folder, so an empty or half-written file left after a failure is
        // caught too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), scris.isEmpty() ? QStringList() : QStringList{scris});
        if (mesaj.isEmpty()) {
            QVERIFY(cantina_test::snack(f.get()).first.isEmpty());
        } else {
            QVERIFY2(cantina_test::snack(f.get()).first.startsWith(mesaj), qPrintable(cantina_test::snack(f.get()).first));
            QCOMPARE(cantina_test::snack(f.get()).second, scris.isEmpty() ? u"#f44336"_s : u"#4caf50"_s);
        }
        if (!scris.isEmpty()) {
            // The notice gives the full path with the extension that was added, written with the
            // system's own separators.
            QCOMPARE(cantina_test::snack(f.get()).first, mesaj + QDir::toNativeSeparators(dir.filePath(scris)));
            QCOMPARE(f->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Deschide"_s);
            QFile fisier(dir.filePath(scris));
            QVERIFY(fisier.open(QIODevice::ReadOnly));
            // Inside the document the series and the number are joined with nothing between them,
            // CANT1, while the suggested file name has CANT_1.
            QVERIFY(fisier.readAll().contains("<cbc:ID>CANT1</cbc:ID>"));
        }
    }

    void pdfIsSavedUnderItsNumberAndOpened()
    {
        // A temporary home folder with its own Downloads, so the test writes nothing into the real
        // one.
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        // A guard and not a last line, because a failed QVERIFY returns from the middle of the
        // test and the following tests must not inherit this folder.
        const auto faraAcasa = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        QList<QUrl> deschise;
        // Records what it is asked to open and reports failure, which leads the form to its
        // fallback of naming the folder.
        platform::setUrlOpenerForTests([&deschise](const QUrl &u) {
            deschise.append(u);
            return false;
        });
        const auto reface = qScopeGuard([] { platform::setUrlOpenerForTests([](const QUrl &) { return true; }); });
        auto f = form(3);
        QSignalSpy gata(f.get(), &CantinaFacturaFormScreen::exportTerminat);
        apasa(f.get(), u"exportPdf"_s);
        // A longer limit than the 5 seconds QSignalSpy waits by default, as the PDF has to be
        // built and written.
        QVERIFY(gata.wait(20000));
        QCOMPARE(deschise.size(), 1);
        // Invoice 3 is a draft without a number of its own, so the file name ends in its id.
        QCOMPARE(QFileInfo(deschise.at(0).toLocalFile()).fileName(), u"Factura__3.pdf"_s);
        QFile pdf(deschise.at(0).toLocalFile());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with these five characters, so this proves real content and not just
        // an existing file.
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(acasa.path()).filePath(u"Downloads"_s));
        // The opener failed: the folder's path, after the green notice with the file's.
        const QString descarcari = QDir::toNativeSeparators(QDir(acasa.path()).filePath(u"Downloads"_s));
        QCOMPARE(cantina_test::snack(f.get()), parFact(u"Salvat în "_s + descarcari, u"#607d8b"_s));
        // Two notices were shown and snack() returns the later one, so the earlier one is looked
        // for among them all.
        QVERIFY(test_fixture::snackuri(f.get()).contains(u"PDF salvat: "_s + descarcari + QDir::separator()
                                                         + u"Factura__3.pdf"_s));
        QCOMPARE(f->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Arată în folder"_s);

        // A file that cannot be written (a folder holds its name): red, nothing opened.
        const QString cale = QFileInfo(pdf).absoluteFilePath();
        // Windows does not remove a file that is still open, so it is closed first.
        pdf.close();
        QVERIFY(QFile::remove(cale));
        // A folder at the very path of the PDF makes opening it for writing fail on every
        // platform, with no need to change permissions.
        QVERIFY(QDir().mkpath(cale));
        const auto curata = qScopeGuard([cale] { QDir(cale).removeRecursively(); });
        apasa(f.get(), u"exportPdf"_s);
        QVERIFY(gata.wait(20000));
        // Still the one address from the first export, so the failed one did not try to open
        // anything.
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(cantina_test::snack(f.get()), parFact(u"Fișierul nu a putut fi scris: "_s + cale, u"#f44336"_s));
    }

    void payerPickerKeepsTheNewestReply()
    {
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        // The host widget is the parent and deletes the picker at the end of the test.
        auto *p = new _ClientPicker(&gazda);
        p->open();
        QSignalSpy cautat(p, &_ClientPicker::cautat);
        QVERIFY(cautat.wait());
        QCOMPARE(m_demo.server.last(u"cantina_clienti"_s).json.toObject(), QJsonObject());
        kit::ListaCarduri *randuri = lista_fixture::lista(p, u"listaClientiPicker"_s);
        // Two kinds of payer are told apart in the list: a person shows a CNP and a company a CUI.
        QCOMPARE(lista_fixture::subtitluri(randuri).value(0), u"CNP 1850305041122"_s);
        QVERIFY(lista_fixture::subtitluri(randuri).contains(u"CUI RO30000017"_s));
        // This late reply, with the name "Vechi", goes to the search for "v"; the search for "va"
        // that follows gets the normal answer.
        m_demo.server.injectFault(u"cantina_clienti"_s,
                                  fault(200, R"({"success":true,"data":{"clienti":[{"id_client":1,"denumire":"Vechi"}]}})", 500));
        QTest::keyClick(p->cautare(), u'v');
        // Each key is pressed only after the previous search has been sent. Typed faster, the two
        // letters could end in a single search and there would be no older reply to ignore.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 2);
        QTest::keyClick(p->cautare(), u'a');
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 3);
        QTRY_VERIFY(!p->loading());
        // The old reply must have arrived before the list is read, otherwise the check below
        // proves nothing.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(lista_fixture::titluri(randuri), QStringList{u"Vasilescu Elena"_s});
        saveScreenshot(p, u"cantina_client_picker"_s);
        // A failed search says nothing and keeps the list.
        m_demo.server.injectFault(u"cantina_clienti"_s, fault(500, "x", "text/plain"));
        QTest::keyClick(p->cautare(), u's');
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 4);
        QTRY_VERIFY(!p->loading());
        // The progress bar has to stop after a failure as well, or the picker would seem to be
        // searching forever.
        QVERIFY(!p->findChild<QProgressBar *>(u"progresClienti"_s)->isVisible());
        QCOMPARE(lista_fixture::titluri(randuri), QStringList{u"Vasilescu Elena"_s});
        QVERIFY(cantina_test::snack(p).first.isEmpty());
        QCOMPARE(m_demo.server.last(u"cantina_clienti"_s).json.toObject(), test_fixture::obj(R"({"q":"vas"})"));
        // Back to "va", this time with a normal answer, so the list again comes from a successful
        // search before a row is chosen.
        QTest::keyClick(p->cautare(), Qt::Key_Backspace);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 5);
        QTRY_VERIFY(!p->loading());
        // Enter on the row chooses the payer.
        QVERIFY(lista_fixture::tabPana(p->cautare(), randuri->vedere()));
        // The current row is set explicitly, as Enter acts on it and the reloaded list may have
        // none.
        randuri->setRandCurent(0);
        QTest::keyClick(randuri->vedere(), Qt::Key_Return);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->ales()->value(u"denumire"_s).toString(), u"Vasilescu Elena"_s);
    }

    void bankPickerFiltersHereAndAsksForAMissingBank()
    {
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        auto *p = new CantinaBancaPicker(&gazda);
        p->open();
        QSignalSpy incarcat(p, &CantinaBancaPicker::incarcat);
        QVERIFY(incarcat.wait());
        // All banks are loaded once and then filtered in the picker, so this is the number that an
        // empty search must show.
        const int toate = p->stare().banci.size();
        QCOMPARE(p->vizibile().size(), toate);
        QVERIFY(!p->cerereVizibila());
        // Spaces and case are ignored, so the text counts as the listed "ING Bank" and no request
        // for a new bank is offered.
        test_fixture::tasteaza(p->cautare(), u"  ing bank "_s);   // a listed name in another case
        QCOMPARE(p->vizibile().size(), 1);
        QVERIFY(!p->cerereVizibila());
        // Two names contain this text but none equals it. The request row is therefore offered
        // next to the matches, as the user may mean a third bank.
        test_fixture::tasteaza(p->cautare(), u"banca"_s);   // a part: matches and the request row
        QCOMPARE(p->vizibile().size(), 2);
        QVERIFY(p->cerereVizibila());
        // Still the first load: typing has sent nothing.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_banci"_s), 1);
        test_fixture::tasteaza(p->cautare(), u"Banca Nouă"_s);
        kit::ListaCarduri *randuri = lista_fixture::lista(p, u"listaPicker"_s);
        QCOMPARE(lista_fixture::titluri(randuri).value(0), u"Solicită banca „Banca Nouă\""_s);
        QCOMPARE(lista_fixture::subtitluri(randuri).value(0), u"Se trimite o cerere administratorului (verifică și adaugă)."_s);
        // Nothing matches, so the request row is the only one and stands at index 0, where the
        // clicks below expect it.
        QCOMPARE(randuri->model()->rowCount(), 1);
        saveScreenshot(p, u"cantina_banca_picker"_s);

        // The first click is refused and uses up the fault, so a second click on the same row
        // sends the request again and succeeds.
        m_demo.server.injectFault(u"cantina_banca_cerere"_s, fault(200, R"({"success":false,"message":"Prea multe cereri"})"));
        QSignalSpy trimis(p, &CantinaBancaPicker::trimis);
        lista_fixture::clic(randuri, 0);
        QVERIFY(trimis.wait());
        QVERIFY(p->isVisible());
        QCOMPARE(cantina_test::snack(p), parFact(u"Prea multe cereri"_s, u"#f44336"_s));
        // The sending flag has to be cleared after a refusal, or the second click would find the
        // picker still busy.
        QVERIFY(!p->stare().sending);
        lista_fixture::clic(randuri, 0);
        QVERIFY(trimis.wait());
        QVERIFY(!p->isVisible());
        // Asking for a bank is not choosing one: the picker closes with no result, since the bank
        // can be used only after it is approved.
        QCOMPARE(p->ales(), std::nullopt);
        // The notice is read from the host and not from the picker, which has just closed and
        // could not show it.
        QCOMPARE(cantina_test::snack(&gazda),
                 parFact(u"Cerere trimisă administratorului pentru „Banca Nouă\". Vei putea alege banca după validare."_s,
                         u"#4caf50"_s));
        QCOMPARE(m_demo.server.last(u"cantina_banca_cerere"_s).json.toObject(),
                 test_fixture::obj(R"({"banca":"Banca Nouă"})"));

        // A listed bank chosen by a click closes the picker with its name.
        auto *q = new CantinaBancaPicker(&gazda);
        q->open();
        QSignalSpy incarcatQ(q, &CantinaBancaPicker::incarcat);
        QVERIFY(incarcatQ.wait());
        QTRY_VERIFY(q->cautare()->hasFocus());
        QTest::keyClicks(q->cautare(), u"ing"_s);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(q, u"listaPicker"_s), u"ING Bank"_s));
        QTRY_VERIFY(!q->isVisible());
        QCOMPARE(q->ales(), std::optional<QString>(u"ING Bank"_s));

        // A failed load says nothing: an empty list.
        m_demo.server.injectFault(u"cantina_banci"_s, fault(500, "x", "text/plain"));
        auto *r = new CantinaBancaPicker(&gazda);
        r->open();
        QSignalSpy incarcatR(r, &CantinaBancaPicker::incarcat);
        QVERIFY(incarcatR.wait());
        QVERIFY(r->stare().banci.isEmpty());
        QVERIFY(!r->stare().loading);
        QVERIFY(cantina_test::snack(r).first.isEmpty());
        r->reject();
    }

    // By keys: Tab from the search to the list, the arrows to a product, Enter chooses it;
    // Enter on the add row opens the new product's dialog instead.
    void productPickerByKeys()
    {
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        CantinaProdusPicker *p = pickerProduseDeschis(&gazda);
        kit::ListaCarduri *lista = lista_fixture::lista(p, u"listaPicker"_s);
        // The Down key needs a second row to move to.
        QVERIFY(lista->model()->rowCount() >= 2);
        QVERIFY(lista_fixture::tabPana(p->cautare(), lista->vedere()));
        lista->setRandCurent(0);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QCOMPARE(lista->randCurent(), 1);
        // Copied before the choice, to be compared with the result. Nothing has been searched for,
        // so there is no add row on top and row 1 is product 1.
        const QJsonObject doilea = p->stare().produse.at(1).toObject();
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QVERIFY(!p->isVisible());
        QCOMPARE(p->ales(), std::optional<QJsonObject>(doilea));

        CantinaProdusPicker *q = pickerProduseDeschis(&gazda);
        QTest::keyClicks(q->cautare(), u"Ceai"_s);
        kit::ListaCarduri *listaQ = lista_fixture::lista(q, u"listaPicker"_s);
        listaQ->vedere()->setFocus();
        // No product is called "Ceai", so the add row is there at once and stands at index 0.
        listaQ->setRandCurent(0);
        QTest::keyClick(listaQ->vedere(), Qt::Key_Return);
        // The dialog may be deleted after it closes, so it is held in a QPointer, and the check
        // below accepts either a null pointer or a hidden dialog.
        QPointer<QDialog> d = test_fixture::dialogDeschis(q, u"dialogProdusNou"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Ceai"_s);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
        // Escape closes only the dialog on top, and the picker under it stays open for another
        // choice.
        QVERIFY(q->isVisible());
        q->reject();
    }

    // Typed into the add dialog: the name trimmed, "12,5" read as 12.5, an empty price 0, a
    // cleared VAT 21; a blank name closes the dialog and adds nothing; "Anulează" likewise.
    void productPickerSearchesAndAdds_data()
    {
        // The four texts go into the name, unit, price and VAT fields, in this order. An empty
        // list takes the cancel button and an empty body means that no request is expected.
        QTest::addColumn<QStringList>("texteDialog");   // empty: "Anulează"
        QTest::addColumn<QString>("corp");              // empty: nothing sent
        // The price is typed with a comma and sent as the number 12.5; the VAT field is emptied,
        // which replaces its prefilled 21 and must still send 21.
        QTest::newRow("VAT cleared sends 21, comma price") << QStringList{u" Ceai "_s, u"buc"_s, u"12,5"_s, u""_s}
                                                           << uR"({"denumire":"Ceai","um":"buc","pret":12.5,"cota_tva":21})"_s;
        // The unit is a single space and is sent as an empty string, an empty price is sent as 0,
        // and a VAT typed as 9 is sent as it is.
        QTest::newRow("empty price sends 0") << QStringList{u"Ceai"_s, u" "_s, u""_s, u"9"_s}
                                             << uR"({"denumire":"Ceai","um":"","pret":0,"cota_tva":9})"_s;
        QTest::newRow("a blank name does nothing") << QStringList{u"  "_s, u"buc"_s, u"1"_s, u"21"_s} << QString();
        QTest::newRow("cancelled") << QStringList() << QString();
    }
    void productPickerSearchesAndAdds()
    {
        QFETCH(QStringList, texteDialog);
        QFETCH(QString, corp);
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        auto *p = new CantinaProdusPicker(&gazda);
        p->open();
        QSignalSpy cautat(p, &CantinaProdusPicker::cautat);
        QVERIFY(cautat.wait());
        QCOMPARE(m_demo.server.last(u"cantina_produse"_s).json.toObject(), QJsonObject());
        QTRY_VERIFY(p->cautare()->hasFocus());
        kit::ListaCarduri *randuri = lista_fixture::lista(p, u"listaPicker"_s);
        QCOMPARE(lista_fixture::subtitluri(randuri).value(0), u"12.50 RON / porție · TVA 9%"_s);
        test_fixture::tasteaza(p->cautare(), u"GUSTARE"_s);   // listed in another case: no add row
        // The search is sent a little after the typing, so here it is still pending and the wait
        // below is for its answer.
        QVERIFY(p->cautareInAsteptare());
        QVERIFY(cautat.wait());
        QCOMPARE(m_demo.server.last(u"cantina_produse"_s).json.toObject(), test_fixture::obj(R"({"q":"GUSTARE"})"));
        QVERIFY(!p->adaugareVizibila());
        test_fixture::tasteaza(p->cautare(), u" Ceai "_s);
        // Whether the add row is shown depends on the typed text and the products at hand, so it
        // does not wait for the server. It must also still be there after the reply, which brings
        // no product.
        QVERIFY(p->adaugareVizibila());   // at once, before the reply
        QCOMPARE(lista_fixture::titluri(randuri).value(0), u"Adaugă „Ceai\" ca produs nou"_s);
        QVERIFY(cautat.wait());
        QVERIFY(p->stare().produse.isEmpty());
        QVERIFY(p->adaugareVizibila());

        lista_fixture::clic(randuri, 0);
        QPointer<QDialog> d = test_fixture::dialogDeschis(p, u"dialogProdusNou"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Produs nou"_s);
        // The name comes prefilled with the searched text, trimmed, so the user does not type it
        // twice.
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Ceai"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"tva"_s)->text(), u"21"_s);
        QSignalSpy adaugat(p, &CantinaProdusPicker::adaugat);
        if (texteDialog.isEmpty()) {
            QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        } else {
            // The same order as the texts in the data rows, since the two lists are walked by one
            // index.
            const QStringList campuri{u"denumire"_s, u"um"_s, u"pret"_s, u"tva"_s};
            for (int i = 0; i < campuri.size(); ++i)
                test_fixture::tasteaza(d->findChild<QLineEdit *>(campuri.at(i)), texteDialog.at(i));
            QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        }
        // Rows that send nothing end here: the dialog closes, the picker stays open and no notice
        // appears. The picker is then closed by hand.
        if (corp.isEmpty()) {
            QTRY_VERIFY(!d || !d->isVisible());
            QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_produs_save"_s), 0);
            QVERIFY(p->isVisible());
            QVERIFY(cantina_test::snack(p).first.isEmpty());
            p->reject();
            return;
        }
        QVERIFY(adaugat.wait());
        QCOMPARE(m_demo.server.last(u"cantina_produs_save"_s).json.toObject(), test_fixture::obj(corp.toUtf8().constData()));
        QVERIFY(!p->isVisible());
        QVERIFY(!p->stare().adding);
        // The id is given by the server, so a positive one shows that the result is the saved
        // product and not the JSON that was sent.
        QVERIFY(p->ales()->value(u"id_produs"_s).toInt() > 0);
    }

    // The picker's "new product" saves with its own dialog open: held while the stand-in holds
    // the reply, the four texts kept under a refusal or an HTTP error; once accepted the
    // picker closes with the saved product.
    void aNewProductWaitsForItsSave_data()
    {
        // Both columns must exist before the shared helper adds its rows to them, even though this
        // test reads only the second.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"new product"_s);
    }
    void aNewProductWaitsForItsSave()
    {
        QFETCH(int, raspuns);
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        // The picker closes by itself after a successful save, so it is held in a QPointer like
        // the dialog.
        QPointer<CantinaProdusPicker> p = pickerProduseDeschis(&gazda);
        QSignalSpy cautat(p.data(), &CantinaProdusPicker::cautat);
        QTest::keyClicks(p->cautare(), u"Ceai verde"_s);
        QVERIFY(cautat.wait());
        QVERIFY(p->adaugareVizibila());
        kit::ListaCarduri *lista = lista_fixture::lista(p, u"listaPicker"_s);
        lista->vedere()->setFocus();
        lista->setRandCurent(0);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QPointer<QDialog> d = test_fixture::dialogDeschis(p.data(), u"dialogProdusNou"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Ceai verde"_s);
        auto *pret = d->findChild<QLineEdit *>(u"pret"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"um"_s), u"buc"_s);
        test_fixture::tasteaza(pret, u"4,5"_s);
        // The shared helper does the saving by calling the lambda, and checks the open dialog and
        // its fields for the kind of reply in this row. It gets the price field and the request
        // name so that the same checks serve other dialogs.
        test_fixture::salveazaTinut(m_demo.server, d, pret, u"cantina_produs_save"_s, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton); });
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself before going on with a dialog in an unknown state.
        if (QTest::currentTestFailed())
            return;
        // The VAT was never touched, so it goes out with its prefilled 21, and "4,5" goes out as
        // 4.5.
        QCOMPARE(m_demo.server.last(u"cantina_produs_save"_s).json.toObject(),
                 test_fixture::obj(R"({"denumire":"Ceai verde","um":"buc","pret":4.5,"cota_tva":21})"));
        QTRY_VERIFY(!p->isVisible());
        QVERIFY(p->ales() && p->ales()->value(u"id_produs"_s).toInt() > 0);
    }

    // While the product is being added the picker's bar runs; a refusal shows inside the
    // dialog, which keeps the typing, and the picker stays with its list.
    void aFailedProductAddKeepsThePicker()
    {
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        CantinaProdusPicker *p = pickerProduseDeschis(&gazda);
        QSignalSpy cautat(p, &CantinaProdusPicker::cautat);
        QTest::keyClicks(p->cautare(), u"Ceai"_s);
        QVERIFY(cautat.wait());
        lista_fixture::clic(lista_fixture::lista(p, u"listaPicker"_s), 0);
        QPointer<QDialog> d = test_fixture::dialogDeschis(p, u"dialogProdusNou"_s);
        QVERIFY(d);
        // The refusal is made late so that the state in between, with the bar running, lasts long
        // enough to be seen.
        m_demo.server.injectFault(u"cantina_produs_save"_s, fault(200, R"({"success":false,"message":"Duplicat"})", 400));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(p->stare().adding);
        QVERIFY(p->findChild<QProgressBar *>(u"progres"_s)->isVisible());
        // Cleared after the refusal too, which stops the bar and lets the user correct the name
        // and try again.
        QTRY_VERIFY(!p->stare().adding);
        QVERIFY(d->isVisible());
        // Looked for inside the dialog, as that is where the user is typing; a notice on the
        // picker would be behind it.
        QVERIFY(test_fixture::textAfisat(d, u"Duplicat"_s));
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Ceai"_s);
        QVERIFY(p->isVisible());
        QVERIFY(!p->findChild<QProgressBar *>(u"progres"_s)->isVisible());
        QCOMPARE(p->stare().query, u"Ceai"_s);
        // Closed from the top down: the dialog was opened by the picker, so it goes first.
        d->reject();
        p->reject();
    }
};

// Writes a main() with a QApplication, which widgets need. The class with Q_OBJECT is declared in
// a .cpp, so the moc output has to be included below it or the test slots would not link.
QTEST_MAIN(TstCantinaFacturiScreens)
#include "tst_cantina_facturi_screens.moc"
