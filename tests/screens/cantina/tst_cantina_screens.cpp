/*
 * Drives the canteen screens with real key and mouse events, then checks three things against each
 * other: what the widgets show, what stare() holds, and which JSON bodies the demo server logged.
 * All tests share one server, one sign-in and one router through the fixture and the global
 * providers. init() clears the faults and the request log between tests, but does not itself put
 * back payers that a test deleted or added. Qt Test runs the slots in declaration order, so the
 * tests that expect three payers stand before the one that deletes a payer, and the sign-out
 * stands at the end.
 */
#include "screens/cantina/cantina_clienti_screen.h"
#include "screens/cantina/cantina_hub_screen.h"
#include "screens/cantina/cantina_propuneri_screen.h"

#include "cantina_test_fixture.h"
#include "core/api_service.h"
#include "foundation/cnp_validator.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"
#include "support/lista_fixture.h"
#include "support/pauza_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/ruleaza_fundal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// Takes the last of the snack texts found under root, and an empty string when there is none. The
// empty result lets QTRY_COMPARE keep polling until the snack appears.
QString ultimulSnackCantina(QWidget *root)
{
    const QStringList t = texte(root, u"snack"_s);
    return t.isEmpty() ? QString() : t.last();
}

// The payers' list and the row of this title, once shown.
kit::ListaCarduri *listaClienti(QWidget *root)
{
    return lista_fixture::lista(root, u"listaClienti"_s);
}

// Polls for up to five seconds, because rows arrive only after a load has finished. The lambda
// stores each lookup in gasit, so a timeout leaves -1 there and the flag from qWaitFor adds
// nothing. The index holds only until the next load rebuilds the rows, so look it up again after
// each reload.
int randClientCu(QWidget *root, const QString &titlu)
{
    int gasit = -1;
    const bool gata = QTest::qWaitFor([&] { return (gasit = lista_fixture::rand(listaClienti(root), titlu)) >= 0; }, 5000);
    Q_UNUSED(gata);
    return gasit;
}

// The delete button is not a widget that findChild could return, so the click is aimed at the area
// the card delegate computes inside the row's rectangle. visualRect() gives viewport coordinates,
// which is why the viewport gets the click and not the view. A failed QVERIFY leaves only this
// helper; the calling test goes on, so it must check the outcome itself.
void stergeClientCu(QWidget *root, const QString &titlu)
{
    kit::ListaCarduri *l = listaClienti(root);
    const int rand = randClientCu(root, titlu);
    QVERIFY(rand >= 0);
    const QRect r = l->vedere()->visualRect(l->model()->index(rand));
    QTest::mouseClick(l->vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(r, 1, 0).center());
}

// Looks at the rows in the state, not at the painted cards, and does not wait. Call it once
// loading has ended, or it answers for the list before the reload.
bool areClient(const CantinaClientiScreen &l, const QString &denumire)
{
    for (const QJsonValue &c : l.stare().randuri)
        if (c.toObject().value(u"denumire"_s).toString() == denumire)
            return true;
    return false;
}

// Types each value into its field, as a person does.
void completeaza(CantinaClientFormScreen &form, const QList<std::pair<QString, QString>> &valori)
{
    // Values are typed in the order given. Tests also retype a field that already has text, for
    // example a CNP ending in 9 and then in 8, so they rely on the typing helper replacing the old
    // text.
    for (const auto &[cheie, text] : valori)
        test_fixture::tasteaza(form.camp(cheie), text);
}

// The button must be enabled before the click. A click on a disabled button does nothing, and a
// test that expects no save request would then pass without the form having checked anything.
void apasaSalveazaClient(CantinaClientFormScreen &form)
{
    auto *b = form.findChild<QPushButton *>(u"salveaza"_s);
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

// "Adaugă elev", the query typed into the picker, then a click on the row of this title.
void leagaDinPicker(CantinaClientFormScreen &form, const QString &cauta, const QString &titlu)
{
    // Typing starts only when the search field has the focus, and the helper returns only when the
    // picker is hidden. Without that last wait, a second call could find the picker that is still
    // closing. The picker is expected to close on the click even when the form then refuses the
    // pupil.
    QTest::mouseClick(form.findChild<QPushButton *>(u"adaugaElev"_s), Qt::LeftButton);
    auto *picker = test_fixture::dialogDeschis<_ElevPicker>(&form, u"elevPicker"_s);
    QVERIFY(picker);
    QTRY_VERIFY(picker->cautare()->hasFocus());
    QTest::keyClicks(picker->cautare(), cauta);
    QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(picker, u"listaEleviPicker"_s), titlu));
    QTRY_VERIFY(!picker->isVisible());
}

const QJsonObject kElevMatei = test_fixture::obj(
    R"({"id_elev_siiir":1001,"nume":"Ionescu","initiala":"A.","prenume":"Matei","cnp":"5120110041231","clasa":"V A"})");
const QJsonObject kElevAna = test_fixture::obj(
    R"({"id_elev_siiir":1004,"nume":"Dumitru","initiala":"M.","prenume":"Ana","cnp":"6110518041264","clasa":"VI A"})");

} // namespace

// The canteen's home, payers and proposals, offscreen against the stand-in, signed in as
// the demo secretary in the canteen mode.
class TstCantinaScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Shows the screen at a fixed size, because clicks by position need a laid-out window and
    // isVisible() is true only under a shown parent. The caller owns the screen, so it is
    // destroyed at the end of the test or earlier by reset().
    template<typename T, typename... Args>
    std::unique_ptr<T> arata(Args &&...args)
    {
        auto w = std::make_unique<T>(std::forward<Args>(args)...);
        w->resize(900, 720);
        w->show();
        return w;
    }
    std::unique_ptr<CantinaClientiScreen> lista()
    {
        auto l = arata<CantinaClientiScreen>(nullptr);
        // QTRY_VERIFY contains a plain return, which does not compile in a function that returns a
        // pointer, so it sits in a lambda returning nothing. On a timeout the failure is recorded
        // but the list is still handed back.
        [&] { QTRY_VERIFY(!l->stare().loading); }();
        return l;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function. Signing in happens only when no one is signed
    // in, so later tests reuse the session. The request log is cleared last, so that requests made
    // by the sign-in do not count in tests such as the hub's, which expects none.
    void init()
    {
        m_demo.server.clearFaults();
        if (!authProvider().state().signedIn())
            QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                     Veridan3Mod::cantina)));
        m_demo.server.clearRequests();
    }

    void hubNamesTheUnitAndListsTheTiles()
    {
        auto hub = arata<CantinaHubScreen>(nullptr);
        QCOMPARE(texte(hub.get(), u"titluHub"_s).value(0), u"Administrator cantină — Școala Gimnazială Nr. 1 Demo"_s);
        const QStringList titluri = texte(hub.get(), u"titluTile"_s);
        // The whole list is compared, so a tile added, removed or moved fails here as well as a
        // renamed one.
        QCOMPARE(titluri, (QStringList{u"Clienți"_s, u"Facturi & e-Factura"_s, u"Încasări & registru casă"_s,
                                       u"Meniu & avizier"_s, u"Rapoarte"_s, u"Propuneri & observații"_s,
                                       u"Contul meu"_s, u"Furnizori"_s, u"Cheltuieli & rețetar"_s}));
        QVERIFY(m_demo.server.requests().isEmpty());   // the home asks the server nothing
        saveScreenshot(hub.get(), u"cantina_hub"_s);
    }

    // The shells' tabs come from their factories, in order, the first shown first.
    void shellsBuildTheirTabs()
    {
        auto casa = arata<CantinaCasaScreen>(nullptr);
        auto *taburi = casa->findChild<QTabWidget *>(u"taburi"_s);
        QCOMPARE(taburi->count(), 2);
        QCOMPARE(taburi->tabText(1), u"Registru de casă"_s);
        QCOMPARE(taburi->currentIndex(), 0);
        auto stoc = arata<CantinaStocScreen>(nullptr);
        // Tab indexes start at 0, so this is the third tab. tabText() returns an empty string for
        // an index that does not exist, so a missing tab fails the comparison too.
        QCOMPARE(stoc->findChild<QTabWidget *>(u"taburi"_s)->tabText(2), u"Rețete"_s);
    }

    void listShowsTheUnitsPayers()
    {
        auto l = lista();
        QCOMPARE(l->stare().randuri.size(), 3);
        // With no search text and no kind chosen the body is an empty object: neither q nor tip is
        // sent with a blank value.
        QCOMPARE(m_demo.server.last(u"cantina_clienti"_s).json.toObject(), QJsonObject());
        const kit::ModelCarduri *model = listaClienti(l.get())->model();
        const int firma = randClientCu(l.get(), u"Demo Catering SRL"_s);
        QVERIFY(firma >= 0);
        // The second line depends on the kind of payer: tax id and CAEN code for a company, CNP
        // and number of linked pupils for a person.
        QCOMPARE(model->rand(firma).subtitlu, u"CUI RO30000017 · CAEN 5629"_s);
        QCOMPARE(model->rand(firma).icon, u"business"_s);
        QCOMPARE(model->rand(randClientCu(l.get(), u"Vasilescu Elena"_s)).subtitlu, u"CNP 2880415041128 · 2 elevi"_s);
        QCOMPARE(model->rand(randClientCu(l.get(), u"Vasilescu Elena"_s)).icon, u"person"_s);

        // By keys: Enter on the keyboard's row opens that payer's form.
        Router &router = routerProvider();
        // The router is shared by the tests, so the depth is compared with the one found here and
        // not with a fixed number. The pop below puts the stack back for the tests that follow.
        const qsizetype inainte = router.stack().size();
        kit::ListaCarduri *randuri = listaClienti(l.get());
        randuri->vedere()->setFocus();
        randuri->setRandCurent(firma);
        QTest::keyClick(randuri->vedere(), Qt::Key_Return);
        QTRY_COMPARE(router.stack().size(), inainte + 1);
        router.pop();
        QTRY_COMPARE(router.stack().size(), inainte);
        saveScreenshot(l.get(), u"cantina_clienti"_s);
    }

    // One request 350 ms after the last keystroke, the text as typed; the kind at once.
    void searchWaitsForThePauseAndKindFiltersAtOnce()
    {
        auto l = lista();
        // Opening the list already sent one request. Clearing the log here lets the counts below
        // start from zero.
        m_demo.server.clearRequests();
        QTest::keyClicks(l->findChild<QLineEdit *>(u"cautare"_s), u"vas "_s);
        // The four keystrokes take far less than the pause, so at this point the search is still
        // waiting and no request has gone out. The count then reaches 1, not 4, since each key
        // starts the pause again.
        QVERIFY(l->cautareInAsteptare());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 0);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 1);
        QCOMPARE(m_demo.server.last(u"cantina_clienti"_s).json.toObject().value(u"q"_s).toString(), u"vas "_s);
        QTRY_VERIFY(!l->stare().loading);
        QCOMPARE(l->stare().randuri.size(), 1);

        auto *tip = l->findChild<QComboBox *>(u"filtruTip"_s);
        QVERIFY(test_fixture::alegeInLista(tip, u"Pers. juridice"_s));
        QVERIFY(l->stare().loading);   // at once, without a pause
        // The second request still carries the search text. "vas " matches only Vasilescu Elena,
        // who is a person, so together with the company filter the list comes back empty.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 2);
        QCOMPARE(m_demo.server.last(u"cantina_clienti"_s).json.toObject(),
                 test_fixture::obj(R"({"q":"vas ","tip":"PJ"})"));
        QTRY_VERIFY(!l->stare().loading);
        QVERIFY(texte(listaClienti(l.get()), u"textGol"_s).value(0).startsWith(u"Niciun client."_s));

        // A failed load says so in red and keeps the list it had.
        QVERIFY(test_fixture::alegeInLista(tip, u"Pers. fizice"_s));
        // The list gets one row back before the fault is set. If it were still empty, a list kept
        // after the failure could not be told from one that was wiped.
        QTRY_VERIFY(!l->stare().loading);
        QCOMPARE(l->stare().randuri.size(), 1);
        m_demo.server.injectFault(u"cantina_clienti"_s, fault(500, "x", "text/plain"));
        QVERIFY(test_fixture::alegeInLista(tip, u"Toate"_s));
        QTRY_VERIFY(!l->stare().loading);
        QCOMPARE(cantina_test::snack(l.get()).second, u"#f44336"_s);
        QCOMPARE(l->stare().randuri.size(), 1);
        QCOMPARE(lista_fixture::titluri(listaClienti(l.get())), QStringList{u"Vasilescu Elena"_s});
    }

    // Closing the list within the pause sends no search.
    void closingCancelsAPendingSearch()
    {
        auto l = lista();
        m_demo.server.clearRequests();
        QTest::keyClicks(l->findChild<QLineEdit *>(u"cautare"_s), u"i"_s);
        QVERIFY(l->cautareInAsteptare());
        l->close();
        QVERIFY(!l->cautareInAsteptare());
        // Asks the pause itself as well as the screen, since the flag alone could be cleared while
        // the timer kept running.
        QVERIFY(!test_fixture::Pauza(l.get(), cantina_ui::PauzaCautare::kLista).ruleaza());
        l.reset();
        // The screen is already destroyed here. Waiting before the count gives a search that
        // slipped out late the time to reach the log.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 0);
    }

    // An older reply that arrives after a newer one does not replace it.
    void theNewestReplyWins()
    {
        auto l = lista();
        // The fault answers the first load with the single payer "Vechi" after 800 ms. The tests
        // count on a fault being used up by one request, so the second load gets the normal reply
        // at once.
        m_demo.server.injectFault(u"cantina_clienti"_s,
                                  fault(200, R"({"success":true,"data":{"clienti":[{"denumire":"Vechi"}]}})", 800));
        m_demo.server.clearRequests();
        // Starts the load without waiting for its end, which is what lets the two loads overlap.
        kit::ruleazaFundal(l->_load());
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_clienti"_s), 1);   // the stalled one arrived first
        kit::ruleazaFundal(l->_load());
        QTRY_VERIFY(!l->stare().loading);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // Lets handlers still queued for the old reply run before the check. Had that reply been
        // taken, the list would hold 1 row and not 3.
        QCoreApplication::processEvents();
        QCOMPARE(l->stare().randuri.size(), 3);
    }

    void deleteAsksThenHidesThePayer()
    {
        auto l = lista();
        stergeClientCu(l.get(), u"Ionescu C. Andrei"_s);
        QDialog *d = test_fixture::dialogDeschis(l.get(), u"confirmaStergere"_s);
        QVERIFY(d);
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(ultimulSnackCantina(l.get()), u"Client șters."_s);
        QCOMPARE(m_demo.server.last(u"cantina_client_del"_s).json.toObject(), test_fixture::obj(R"({"id_client":1})"));
        // The count is read only when no load is running, so that it reflects the list after the
        // delete: three payers less one.
        QTRY_VERIFY(!l->stare().loading);
        QCOMPARE(l->stare().randuri.size(), 2);
        QVERIFY(!areClient(*l, u"Ionescu C. Andrei"_s));

        // A refusal arrives as HTTP 200 with success false, so the screen has to read the body and
        // not just the status.
        m_demo.server.injectFault(u"cantina_client_del"_s, fault(200, R"({"success":false,"message":"Are facturi"})"));
        // The same button from the row's menu, by keys.
        QVERIFY(lista_fixture::dinMeniu(listaClienti(l.get()), randClientCu(l.get(), u"Vasilescu Elena"_s), u"Șterge"_s));
        apasa(test_fixture::dialogDeschis(l.get(), u"confirmaStergere"_s), u"confirma"_s);
        QTRY_COMPARE(ultimulSnackCantina(l.get()), u"Are facturi"_s);   // the message alone
    }

    // A failed load of the linked pupils keeps "Salvează" off: a save would unlink them all.
    void failedPupilsLoadBlocksTheSaveUntilARetry()
    {
        // The fault has to be in place before the form is built, because the form asks for the
        // linked pupils as it opens.
        m_demo.server.injectFault(u"cantina_client_get"_s, fault(500, R"({"success":false,"message":"Timeout DB"})"));
        const QJsonObject client = test_fixture::obj(
            R"({"id_client":2,"tip":"PF","denumire":"Vasilescu Elena","nume":"Vasilescu","prenume":"Elena",
                "cnp":"2880415041128","adresa":"Bd. Unirii 10, Demo","nr_elevi":2})");
        auto form = arata<CantinaClientFormScreen>(client, nullptr);
        QTRY_VERIFY(!form->stare().loadingElevi);
        // Two flags are needed: loadingElevi says that the request is over, eleviIncarcati that it
        // brought the pupils. After a failure both are false, and that state must keep the save
        // off.
        QVERIFY(!form->stare().eleviIncarcati);
        auto *salveaza = form->findChild<QPushButton *>(u"salveaza"_s);
        QVERIFY(!salveaza->isEnabled());
        QVERIFY(form->findChild<QWidget *>(u"eroareElevi"_s)->isVisible());
        QCOMPARE(texte(form.get(), u"textEroareElevi"_s).value(0), u"Elevii legați nu s-au putut încărca: Timeout DB"_s);
        saveScreenshot(form.get(), u"cantina_client_elevi_esuat"_s);
        // Clicks directly and not through apasaSalveazaClient, which insists on an enabled button.
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_client_save"_s), 0);

        // The fault was used up by the first request, so the retry gets the real pupils, and the
        // same button comes back on.
        apasa(form.get(), u"reincearcaElevi"_s);
        QTRY_VERIFY(form->stare().eleviIncarcati);
        QCOMPARE(form->stare().elevi.size(), 2);
        QVERIFY(salveaza->isEnabled());
        QVERIFY(!form->findChild<QWidget *>(u"eroareElevi"_s)->isVisible());
        QCOMPARE(texte(form.get(), u"numeElevLegat"_s), (QStringList{u"Popa Ioana"_s, u"Țurcanu V. Ștefan"_s}));
    }

    // A new person: a wrong CNP is refused with the check's message, then two pupils from
    // the picker (a third time one already linked, once a result without an id) and a save.
    void newPersonWithTwoPupils()
    {
        auto form = arata<CantinaClientFormScreen>(std::nullopt, nullptr);
        QCOMPARE(texte(form.get(), u"titluForm"_s).value(0), u"Client nou"_s);
        QVERIFY(form->findChild<QPushButton *>(u"tipPF"_s)->isChecked());
        apasaSalveazaClient(*form);
        QCOMPARE(form->eroare(u"nume"_s), u"Obligatoriu"_s);
        QCOMPARE(form->eroare(u"prenume"_s), u"Obligatoriu"_s);
        QCOMPARE(form->eroare(u"adresa"_s), u"Obligatoriu"_s);
        QCOMPARE(form->eroare(u"cnp"_s), u"CNP obligatoriu"_s);
        // The initial is the one person field here that may stay empty.
        QCOMPARE(form->eroare(u"initiala"_s), QString());
        QCOMPARE(form->eroare(u"cui"_s), QString());   // a company's field is not checked for a person

        // The last digit of a CNP is a control digit. For 288041504112 the weighted sum is 228,
        // and 228 mod 11 is 8, so the number ending in 8 passes and the one ending in 9 does not.
        completeaza(*form, {{u"nume"_s, u"Stoica"_s}, {u"prenume"_s, u"Irina"_s}, {u"cnp"_s, u"2880415041129"_s},
                            {u"adresa"_s, u"  "_s}});
        apasaSalveazaClient(*form);
        // The expected text is taken from the validator, so rewording its message does not break
        // this test. value() also requires that the validator really returns an error.
        QCOMPARE(form->eroare(u"cnp"_s), CnpValidator::valideaza(u"2880415041129"_s).value());
        QCOMPARE(form->eroare(u"nume"_s), QString());
        QCOMPARE(form->eroare(u"adresa"_s), u"Obligatoriu"_s);   // blank counts as empty
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_client_save"_s), 0);

        completeaza(*form, {{u"cnp"_s, u"2880415041128"_s}, {u"adresa"_s, u"Str. Nouă 3"_s}});
        QCOMPARE(texte(form.get(), u"golEleviLegati"_s),
                 QStringList{u"Niciun elev legat. Apasă „Adaugă elev\" pentru a căuta în catalog."_s});
        leagaDinPicker(*form, u"Vasile"_s, u"Vasile I. Matei"_s);
        leagaDinPicker(*form, u"Georgescu"_s, u"Georgescu M. Ana"_s);
        leagaDinPicker(*form, u"Georgescu"_s, u"Georgescu M. Ana"_s);
        QTRY_COMPARE(ultimulSnackCantina(form.get()), u"Elevul este deja legat de acest client."_s);
        QCOMPARE(cantina_test::snack(form.get()).second, u"#607d8b"_s);
        m_demo.server.injectFault(u"cantina_elevi_cauta"_s,
                                  fault(200, R"({"success":true,"data":{"elevi":[{"nume":"Fără id"}]}})"));
        leagaDinPicker(*form, u"xy"_s, u"Fără id"_s);
        // Four picks leave two pupils: the repeated one is refused by its id, and the one without
        // an id is not linked.
        QCOMPARE(form->stare().elevi.size(), 2);
        QCOMPARE(texte(form.get(), u"numeElevLegat"_s), (QStringList{u"Vasile I. Matei"_s, u"Georgescu M. Ana"_s}));
        QCOMPARE(texte(form.get(), u"linieElevLegat"_s).value(1), u"CNP 6090315047891 · a V-a A"_s);
        // The spy is made before the click, so the signal cannot be missed.
        QSignalSpy salvat(form.get(), &CantinaClientFormScreen::salvat);
        apasaSalveazaClient(*form);
        // Read straight after the click, before the event loop can deliver the reply. The button
        // checks below depend on this too.
        QVERIFY(form->stare().saving);
        // While it saves: off, with the small ring in place of its symbol.
        auto *salveaza = form->findChild<QPushButton *>(u"salveaza"_s);
        QVERIFY(!salveaza->isEnabled());
        QVERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(salvat.wait());
        const QJsonObject corp = m_demo.server.last(u"cantina_client_save"_s).json.toObject();
        QCOMPARE(corp.value(u"tip"_s).toString(), u"PF"_s);
        // A new payer has no id to send. The edit of an existing one, in
        // aFailedSaveKeepsTheFormOpen, does send it.
        QVERIFY(!corp.contains(u"id_client"_s));
        QCOMPARE(corp.size(), 20);   // the kind, the eighteen fields and the pupils
        // For a person the name field goes out empty, and the server builds "Stoica Irina" from
        // the two name parts, as the list shows below.
        QCOMPARE(corp.value(u"denumire"_s).toString(), QString());
        QCOMPARE(corp.value(u"elevi"_s).toArray().at(1).toObject(),
                 test_fixture::obj(R"({"id_elev_siiir":1,"cnp":"6090315047891","nume":"Georgescu M. Ana","clasa":"a V-a A"})"));

        // A fresh list loads from the server, so this checks what was stored and not what the form
        // remembers.
        auto l = lista();
        const int rand = randClientCu(l.get(), u"Stoica Irina"_s);   // the server named the person
        QVERIFY(rand >= 0);
        QCOMPARE(listaClienti(l.get())->model()->rand(rand).subtitlu, u"CNP 2880415041128 · 2 elevi"_s);
    }

    // A linked pupil taken off in the form and the form left without saving: the server
    // still links it.
    void removingAPupilIsKeptOnlyBySaving()
    {
        const QJsonObject client = test_fixture::obj(
            R"({"id_client":2,"tip":"PF","denumire":"Vasilescu Elena","nume":"Vasilescu","prenume":"Elena",
                "cnp":"2880415041128","adresa":"Bd. Unirii 10, Demo","nr_elevi":2})");
        auto form = arata<CantinaClientFormScreen>(client, nullptr);
        // The pupils arrive after the form is shown; before that there is no remove button to
        // click.
        QTRY_VERIFY(form->stare().eleviIncarcati && !form->stare().loadingElevi);
        QCOMPARE(m_demo.server.last(u"cantina_client_get"_s).json.toObject(), test_fixture::obj(R"({"id_client":2})"));
        QCOMPARE(form->camp(u"nume"_s)->text(), u"Vasilescu"_s);
        // The first button belongs to Popa Ioana, so the other pupil remains in the form.
        QTest::mouseClick(form->findChildren<QToolButton *>(u"scoateElev"_s).value(0), Qt::LeftButton);
        QTRY_COMPARE(texte(form.get(), u"numeElevLegat"_s), QStringList{u"Țurcanu V. Ștefan"_s});
        form.reset();
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_client_save"_s), 0);
        // Asks the server directly, since the form is gone. Two pupils mean that the removal lived
        // only in the form's state.
        const QJsonObject data = await(apiServiceProvider().cantinaClientGet(2));
        QCOMPARE(data.value(u"elevi"_s).toArray().size(), 2);
    }

    // A company's tax id is checked without its prefix and saved as typed; switching kinds
    // keeps what was typed in the other kind's fields.
    void companyKeepsItsPrefixAndTheOtherKindsFields()
    {
        auto form = arata<CantinaClientFormScreen>(std::nullopt, nullptr);
        completeaza(*form, {{u"nume"_s, u"Typed"_s}});
        QTest::mouseClick(form->findChild<QPushButton *>(u"tipPJ"_s), Qt::LeftButton);
        QVERIFY(!form->camp(u"nume"_s)->isVisible());
        QVERIFY(form->camp(u"cui"_s)->isVisible());
        // Without its prefix this tax id is "12-34". Four digits would be enough for the 2 to 10
        // allowed, so it is the dash that makes it invalid.
        completeaza(*form, {{u"denumire"_s, u"Alfa Food SRL"_s}, {u"cui"_s, u"RO 12-34"_s}, {u"adresa"_s, u"Str. A 1"_s}});
        apasaSalveazaClient(*form);
        QCOMPARE(form->eroare(u"cui"_s), u"CUI invalid (2–10 cifre, opțional prefix RO)"_s);
        QCOMPARE(form->eroare(u"nume"_s), QString());   // a person's field is not checked for a company
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_client_save"_s), 0);
        // Outer blanks are trimmed, while the lower-case prefix and the blank after it are kept.
        // The check sees the eight digits 12345678, and the body carries "ro 12345678".
        completeaza(*form, {{u"cui"_s, u" ro 12345678 "_s}});
        QSignalSpy salvat(form.get(), &CantinaClientFormScreen::salvat);
        apasaSalveazaClient(*form);
        QVERIFY(salvat.wait());
        QCOMPARE(form->eroare(u"cui"_s), QString());
        const QJsonObject corp = m_demo.server.last(u"cantina_client_save"_s).json.toObject();
        QCOMPARE(corp.value(u"tip"_s).toString(), u"PJ"_s);
        QCOMPARE(corp.value(u"cui"_s).toString(), u"ro 12345678"_s);
        // The hidden person field still goes into the body, so switching kinds loses nothing on a
        // save either.
        QCOMPARE(corp.value(u"nume"_s).toString(), u"Typed"_s);
    }

    void aFailedSaveKeepsTheFormOpen()
    {
        const QJsonObject firma = test_fixture::obj(
            R"({"id_client":3,"tip":"PJ","denumire":"Demo Catering SRL","cui":"RO30000017","adresa":"Str. Fabricii 2"})");
        auto form = arata<CantinaClientFormScreen>(firma, nullptr);
        // Save stays off until the pupils have loaded, even for a company, so the form must be
        // ready before the click.
        QTRY_VERIFY(form->stare().eleviIncarcati && !form->stare().loadingElevi);
        QCOMPARE(texte(form.get(), u"titluForm"_s).value(0), u"Editează client"_s);
        QVERIFY(form->camp(u"cui"_s)->isVisible());
        completeaza(*form, {{u"cod_caen"_s, u"5629"_s}});
        m_demo.server.injectFault(u"cantina_client_save"_s, fault(200, R"({"success":false,"message":"CUI duplicat"})"));
        QSignalSpy salvat(form.get(), &CantinaClientFormScreen::salvat);
        apasaSalveazaClient(*form);
        QTRY_COMPARE(ultimulSnackCantina(form.get()), u"CUI duplicat"_s);
        QCOMPARE(cantina_test::snack(form.get()).second, u"#f44336"_s);
        // Checked after the error snack has appeared, when the reply has been handled. At the
        // moment of the click a count of zero would prove nothing.
        QCOMPARE(salvat.size(), 0);
        QTRY_VERIFY(!form->stare().saving);
        QVERIFY(form->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QCOMPARE(form->camp(u"cod_caen"_s)->text(), u"5629"_s);
        QCOMPARE(m_demo.server.last(u"cantina_client_save"_s).json.toObject().value(u"id_client"_s).toInt(), 3);
    }

    void pickerSearchesFromTwoCharacters()
    {
        QWidget gazda;
        gazda.resize(800, 600);
        gazda.show();
        // The host widget owns the picker and deletes it at the end of the test.
        auto *picker = new _ElevPicker(&gazda);
        picker->open();
        QSignalSpy cautat(picker, &_ElevPicker::cautat);
        QTest::keyClicks(picker->cautare(), u"e"_s);
        // The signal marks the end of a search attempt, also when the text is too short to be sent
        // or the request fails. That makes it the common point to wait for before reading the
        // results.
        QVERIFY(cautat.wait());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_elevi_cauta"_s), 0);
        kit::ListaCarduri *randuri = lista_fixture::lista(picker, u"listaEleviPicker"_s);
        QCOMPARE(texte(randuri, u"textGol"_s).value(0), u"Scrie cel puțin 2 caractere."_s);
        // Keys add to the text already there, so the searches below are for "ei", "ein" and
        // "einm".
        QTest::keyClicks(picker->cautare(), u"i"_s);
        QVERIFY(cautat.wait());
        QCOMPARE(m_demo.server.last(u"cantina_elevi_cauta"_s).json.toObject(), test_fixture::obj(R"({"q":"ei"})"));
        QCOMPARE(lista_fixture::titluri(randuri), (QStringList{u"Vasile I. Matei"_s, u"Dinu C. Andrei"_s}));
        QCOMPARE(randuri->model()->rand(1).subtitlu, u"CNP 5091203044567 · a V-a A"_s);
        // The picker takes six tenths of its host's height: 600 * 6 / 10 = 360.
        QCOMPARE(picker->height(), gazda.height() * 6 / 10);
        saveScreenshot(picker, u"cantina_elev_picker"_s);
        // A pupil without a class: the line names its CNP alone.
        m_demo.server.injectFault(u"cantina_elevi_cauta"_s,
                                  fault(200, R"({"success":true,"data":{"elevi":[{"id_elev_siiir":9,"nume":"Sandu",)"
                                             R"("prenume":"Sara","cnp":"6121111041286","clasa":""}]}})"));
        QTest::keyClicks(picker->cautare(), u"n"_s);
        QVERIFY(cautat.wait());
        QTRY_COMPARE(lista_fixture::titluri(randuri), QStringList{u"Sandu Sara"_s});
        QCOMPARE(randuri->model()->rand(0).subtitlu, u"CNP 6121111041286"_s);

        m_demo.server.injectFault(u"cantina_elevi_cauta"_s, fault(500, "x", "text/plain"));
        QTest::keyClicks(picker->cautare(), u"m"_s);
        QVERIFY(cautat.wait());
        // Unlike the payers' list, a failed search here drops the earlier results and reads as
        // nothing found.
        QVERIFY(picker->stare().rezultate.isEmpty());
        QCOMPARE(texte(randuri, u"textGol"_s).value(0), u"Niciun elev găsit."_s);

        // Starts one more pause and closes the picker within it, so that rejecting has a pending
        // search to cancel.
        QTest::keyClicks(picker->cautare(), u"x"_s);
        picker->reject();
        QVERIFY(!picker->cautareInAsteptare());
    }

    void proposalIsSentTrimmed()
    {
        auto p = arata<CantinaPropuneriScreen>(nullptr);
        auto *trimite = p->findChild<QPushButton *>(u"trimite"_s);
        p->mesaj()->setFocus();
        QTest::keyClicks(p->mesaj(), u"   "_s);
        QTest::mouseClick(trimite, Qt::LeftButton);
        // Compared without waiting, because a blank message is refused during the click itself and
        // nothing is sent.
        QCOMPARE(ultimulSnackCantina(p.get()), u"Scrie mesajul propunerii."_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_propunere"_s), 0);

        // Blank lines and blanks around the message go; the line break inside stays.
        QTest::keyClick(p->mesaj(), Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A has selected the three blanks, so Return replaces them with a line break. The
        // message then begins and ends with blank space that must be trimmed.
        QTest::keyClick(p->mesaj(), Qt::Key_Return);
        QTest::keyClicks(p->mesaj(), u"  Lipseste Banca Demo"_s);
        QTest::keyClick(p->mesaj(), Qt::Key_Return);
        QTest::keyClicks(p->mesaj(), u"din lista  "_s);
        QTest::keyClick(p->mesaj(), Qt::Key_Return);
        QTest::mouseClick(trimite, Qt::LeftButton);
        QTRY_COMPARE(ultimulSnackCantina(p.get()), u"Trimis administratorului. Mulțumim!"_s);
        QCOMPARE(m_demo.server.last(u"cantina_propunere"_s).json.toObject(),
                 test_fixture::obj(R"({"subiect":"Propunere bancă nouă","mesaj":"Lipseste Banca Demo\ndin lista"})"));
        // The field is emptied after a successful send; the refusal further down must leave it as
        // it is.
        QTRY_VERIFY(p->mesaj()->toPlainText().isEmpty());

        // Another subject by the keys; while it is sent the button is off with a ring for its
        // icon; a refusal keeps the message.
        auto *subiect = p->findChild<QComboBox *>(u"subiect"_s);
        subiect->setFocus();
        QTest::keyClick(subiect, Qt::Key_Down);
        QTest::keyClick(subiect, Qt::Key_Down);
        QCOMPARE(subiect->currentText(), u"Sugestie de îmbunătățire"_s);
        p->mesaj()->setFocus();
        QTest::keyClicks(p->mesaj(), u"Idee"_s);
        // The 600 ms delay keeps the request open long enough to look at the button while it is
        // sending.
        m_demo.server.injectFault(u"cantina_propunere"_s,
                                  fault(200, R"({"success":false,"message":"Serviciu e-mail oprit"})", 600));
        QTest::mouseClick(trimite, Qt::LeftButton);
        QTRY_VERIFY(p->stare().sending);
        QVERIFY(!trimite->isEnabled());
        QVERIFY(trimite->findChild<QWidget *>(u"inelProgres"_s));
        QTRY_VERIFY(!p->stare().sending);
        QCOMPARE(ultimulSnackCantina(p.get()), u"Serviciu e-mail oprit"_s);
        QVERIFY(trimite->isEnabled());
        // The ring must be gone and not just hidden, since findChild also finds hidden children.
        QVERIFY(!trimite->findChild<QWidget *>(u"inelProgres"_s));
        QCOMPARE(p->mesaj()->toPlainText(), u"Idee"_s);
        QCOMPARE(m_demo.server.last(u"cantina_propunere"_s).json.toObject().value(u"subiect"_s).toString(),
                 u"Sugestie de îmbunătățire"_s);
    }

    // Last: sign-out ends signed out and goes to the sign-in page; the title loses the unit.
    void signOutGoesToTheSignIn()
    {
        auto hub = arata<CantinaHubScreen>(nullptr);
        apasa(hub.get(), u"iesire"_s);
        QTRY_VERIFY(!authProvider().state().signedIn());
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
        // The hub is still alive after the sign-out, so the same widget's heading is read again.
        // It must follow the change of session and not keep the text it was built with.
        QCOMPARE(texte(hub.get(), u"titluHub"_s).value(0), u"Administrator cantină"_s);
    }
};

// Supplies main() with the application object that the widgets need. The include below it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstCantinaScreens)
#include "tst_cantina_screens.moc"
