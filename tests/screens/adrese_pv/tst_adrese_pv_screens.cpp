/*
 * Each test builds a screen, works it by clicks, keys or direct calls, and compares what the
 * widgets show with the requests the demo server recorded. initTestCase logs in once, pins the
 * clock and keeps the starting document; init puts that document back before each test, so
 * additions and deletions do not carry over. A server failure is queued with injectFault before
 * the action that is to meet it. Screens read asynchronously: lista, biblioteca and formular
 * return after the first load has ended, and later effects are awaited with the QTRY macros.
 */
#include "screens/adrese_pv/adresa_form_screen.h"
#include "screens/adrese_pv/adrese_list_screen.h"
#include "screens/adrese_pv/module_adresa_pv_screen.h"
#include "screens/adrese_pv/proces_verbal_form_screen.h"
#include "screens/adrese_pv/procese_verbale_list_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/contracte_ui.h"

#include "core/ceas.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "support/card_document_fixture.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/camp_cautare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/inel_progres.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/text_crescator.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// A refusal carried in the body: sent with status 200, it is told apart by success being false,
// and the tests expect its message word for word on screen.
const QByteArray kRefuzAp = R"({"success":false,"message":"Refuzat de server"})";

// Searches from the top-level window, not from the screen handed in, and asks for the visible
// snacks, so a hidden one does not satisfy a check.
QStringList snackuriAp(QWidget *root)
{
    return test_fixture::snackuri(root->window(), test_fixture::Snackuri::Vizibile);
}

// Looking things up through the current page keeps a label or button on a hidden page from
// matching. The screen must contain a QStackedWidget, since the result of findChild is used
// unchecked. Call it again after a page change rather than keeping the pointer.
QWidget *paginaCurentaAp(QWidget *ecran)
{
    return ecran->findChild<QStackedWidget *>()->currentWidget();
}

} // namespace

// The letters' and minutes' lists, forms and module libraries, offscreen against the
// stand-in on 15 March 2026.
class TstAdresePvScreens final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The adrese_pv document as it was before any test; init writes it back to the store.
    QJsonObject m_initial;

    // Shows the screen at a fixed size, which the isVisible checks, the clicks by position and the
    // screenshots need. The caller owns the screen, so it is destroyed when the test's variable
    // goes out of scope.
    template<typename W, typename... A>
    std::unique_ptr<W> arata(A &&...args)
    {
        auto w = std::make_unique<W>(std::forward<A>(args)...);
        w->resize(900, 700);
        w->show();
        return w;
    }

    template<typename W>
    std::unique_ptr<W> lista()
    {
        auto w = arata<W>();
        // On failure QTRY_VERIFY returns without a value, which a function returning a unique_ptr
        // cannot do, so it runs in a void lambda. A timeout marks the test as failed, but the
        // helper still returns the screen and the test body goes on.
        [&] { QTRY_VERIFY(!w->loading()); }();
        return w;
    }

    // The same wait as in lista, for the module screens, which tell of loading through stare().
    template<typename W>
    std::unique_ptr<W> biblioteca()
    {
        auto w = arata<W>();
        [&] { QTRY_VERIFY(!w->stare().loading); }();
        return w;
    }

    // std::nullopt opens a form for a new document, a record opens it for editing. Waiting for the
    // load matters because alege needs the entries to be there, and the load also ends when the
    // lists are refused.
    template<typename F, typename... A>
    std::unique_ptr<F> formular(A &&...args)
    {
        auto w = arata<F>(std::forward<A>(args)...);
        [&] { QTRY_VERIFY(!w->loading()); }();
        return w;
    }

    // Picks an entry as a user would: the typed text narrows the offer and the first one left is
    // taken. The text must therefore be narrow enough for entry 0 to be the wanted one.
    static void alege(QWidget *root, const QString &camp, const QString &text)
    {
        auto *c = root->findChild<kit::CampCautare *>(camp);
        c->setFocus();
        // Without this a second choice in the same field would be typed onto the text of the
        // first.
        c->clear();
        QTest::keyClicks(c, text);
        c->alege(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Taken before any screen exists, so it holds the untouched data.
        m_initial = m_demo.server.store().document(u"adrese_pv"_s);
        // New letters take their date from this clock: createLetter expects 2026-03-15 in the
        // request.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // The session may be dereferenced because the QVERIFY above leaves the function when the
        // login fails.
        const UserSession &s = *authProvider().state().session;
        // The contracts service has a login of its own, made from the session's token, and the
        // screens under test work through it.
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(s.token, s.judetCod));
    }

    // Releases the pinned clock.
    void cleanupTestCase() { ceas::setAcumPentruTeste(std::nullopt); }

    // A fault left over from a failed test would hit the next one's first read, and old requests
    // would spoil count() and last(), so both are cleared along with the data being put back.
    void init()
    {
        m_demo.server.store().setDocument(u"adrese_pv"_s, m_initial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // Order, chips and search, refiltered without asking again; the cards' lines.
    void lettersListed()
    {
        auto ecran = lista<AdreseListScreen>();
        QCOMPARE(ecran->afisate().size(), 5);
        QStringList numere;
        for (const Adresa &a : ecran->afisate())
            numere.append(a.numarAdresa);
        // The whole order is compared. AB-9 stands before AB-10, where a plain text sort would put
        // AB-10 first.
        QCOMPARE(numere, (QStringList{u"10"_s, u"9"_s, u"AB-9"_s, u"AB-10"_s, u"2024/7"_s}));
        // Row 2 is AB-9, archived. The keyboard and deletion tests also use this row as the one
        // that offers no deletion.
        const CardDocument fara = ecran->carduri().at(2);
        QCOMPARE(fara.linie3, u"Primăria Comunei Exemplu, Str. Principală nr. 1"_s);
        QCOMPARE(fara.eticheta, u"Arhivată"_s);
        QVERIFY(!fara.ciorna);
        QCOMPARE(ecran->carduri().at(1).linie2, u"9 • 10/03/2026"_s);
        saveScreenshot(ecran.get(), u"adrese_lista"_s);

        ecran->findChild<QToolButton *>(u"chip_draft"_s)->click();
        QCOMPARE(ecran->afisate().size(), 2);
        // Capitals, diacritics and a trailing blank: the search must still leave one of the two
        // drafts.
        ecran->findChild<QLineEdit *>(u"cautareAdrese"_s)->setText(u"PĂRINȚ "_s);
        QCOMPARE(ecran->afisate().size(), 1);
        // The search text stays in place while the chip changes, so the two conditions together
        // leave nothing and the empty page comes up.
        ecran->findChild<QToolButton *>(u"chip_arhivata"_s)->click();
        QTRY_VERIFY(paginaCurentaAp(ecran.get())->findChild<QLabel *>(u"golAdrese"_s));
        QCOMPARE(paginaCurentaAp(ecran.get())->findChild<QLabel *>(u"golAdrese"_s)->text(), u"Nicio adresă"_s);
        // The one request is the load made in lista.
        QCOMPARE(m_demo.server.count(u"list"_s), 1);
    }

    // By keys alone: Tab from the search to the cards, the arrows; the menu key offers the copy
    // and, for a draft only, the deletion; Enter opens the letter's page.
    void lettersByKeys()
    {
        auto ecran = lista<AdreseListScreen>();
        auto *v = ecran->findChild<QListView *>(u"listaAdrese"_s);
        QVERIFY(v);
        QVERIFY(lista_fixture::tabPana(ecran->findChild<QLineEdit *>(u"cautareAdrese"_s), v, 20));
        // Home first, so that Down lands on row 1 whatever row was current when the focus arrived.
        QTest::keyClick(v, Qt::Key_Home);
        QTest::keyClick(v, Qt::Key_Down);
        QCOMPARE(ecran->afisate().at(v->currentIndex().row()).numarAdresa, u"9"_s);   // a draft
        auto [m, texte] = lista_fixture::meniuLaTasta(v);
        QVERIFY(m);
        QCOMPARE(texte, (QStringList{u"Duplică"_s, u"Șterge ciornă"_s}));
        // The menu opens with no entry active: the first Down reaches "Duplică", the second
        // "Șterge ciornă".
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeAdresa"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți adresa \"Solicitare ofertă formare\" (9)?"_s);
        intrebare->findChild<QPushButton *>(u"anuleaza"_s)->click();
        QTRY_VERIFY(!intrebare->isVisible());

        // Archived: only the copy, whose dialog opens.
        // The offscreen window does not always take the focus back after a dialog.
        ecran->activateWindow();
        // The view needs the focus back before the next key, or Down would not reach it.
        v->setFocus();
        QTRY_VERIFY(v->hasFocus());
        // From row 1 to row 2, the archived AB-9.
        QTest::keyClick(v, Qt::Key_Down);
        QVERIFY(!ecran->carduri().at(v->currentIndex().row()).ciorna);
        // Assigns into the two names bound above, so m no longer points to the first menu.
        std::tie(m, texte) = lista_fixture::meniuLaTasta(v);
        QVERIFY(m);
        QCOMPARE(texte, QStringList{u"Duplică"_s});
        // One entry, so a single Down reaches it.
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        auto *d = dialogDeschis<DialogDuplicare>(ecran.get(), u"dialogDuplicare"_s);
        QVERIFY(d);
        d->findChild<QPushButton *>(u"anuleazaDuplicare"_s)->click();
        // findChild also finds hidden children, so this waits for the dialog to be destroyed, not
        // merely closed.
        QTRY_VERIFY(!ecran->findChild<DialogDuplicare *>());
        // Both dialogs were cancelled, so neither a deletion nor a copy may have been sent.
        QCOMPARE(m_demo.server.count(u"delete"_s) + m_demo.server.count(u"add"_s), 0);

        // Taken before Enter, as the page it opens changes both the stack and the number of list
        // requests.
        const qsizetype pagini = routerProvider().stack().size();
        const int citiri = m_demo.server.count(u"list"_s);
        ecran->activateWindow();
        v->setFocus();
        QTRY_VERIFY(v->hasFocus());
        QTest::keyClick(v, Qt::Key_Return);
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        routerProvider().pop();
        // Back on the list, the test ends with no read of the screen still running.
        QTRY_VERIFY(m_demo.server.count(u"list"_s) > citiri && !ecran->loading());
    }

    // A minutes record that cannot be read: its message and "Reîncearcă", not the empty text.
    void minutesUnreadable()
    {
        // The record has no client_id, so the answer says success but cannot be turned into
        // minutes. The snack checked below must name that field.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":[{"titlu":"fără client"}]})"));
        auto ecran = arata<ProceseVerbaleListScreen>();
        QTRY_VERIFY(!ecran->loading());
        QTRY_VERIFY(paginaCurentaAp(ecran.get())->findChild<QPushButton *>());
        QVERIFY(!paginaCurentaAp(ecran.get())->findChild<QLabel *>(u"golProceseVerbale"_s));
        QVERIFY(snackuriAp(ecran.get()).join(u' ').contains(u"client_id"_s));

        // This fault serves one request: it meets the direct _incarca call, and the read started
        // by the button then gets the real list.
        m_demo.server.injectFault(u"list"_s, fault(200, kRefuzAp));
        awaitVoid(ecran->_incarca());
        QCOMPARE(ecran->eroare().value_or(QString()), u"Refuzat de server"_s);
        paginaCurentaAp(ecran.get())->findChild<QPushButton *>()->click();
        QTRY_COMPARE(ecran->afisate().size(), 3);
        QVERIFY(!ecran->eroare());
        QCOMPARE(ecran->carduri().at(0).linie3, u"05/02/2026"_s);
        // Row 1 is tied to a contract, whose number follows the date; row 0 above shows the date
        // alone.
        QCOMPARE(ecran->carduri().at(1).linie3, u"31/01/2026 • Contract 1/2026"_s);
        saveScreenshot(ecran.get(), u"procese_verbale_lista"_s);
    }

    // Goes through the question twice: the first answer cancels and must send nothing, the second
    // confirms and must send one record's id.
    void deleteDraftLetter()
    {
        auto ecran = lista<AdreseListScreen>();
        const int rand = 1;   // "9", a draft
        QCOMPARE(ecran->afisate().at(rand).numarAdresa, u"9"_s);
        auto *v = ecran->findChild<QListView *>(u"listaAdrese"_s);
        QVERIFY(v);
        // Only a draft has the bin.
        QVERIFY(!card_document_fixture::apasa(v, 2, card_document_fixture::Icon::sterge));
        QVERIFY(card_document_fixture::apasa(v, rand, card_document_fixture::Icon::sterge));
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeAdresa"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți adresa \"Solicitare ofertă formare\" (9)?"_s);
        intrebare->findChild<QPushButton *>(u"anuleaza"_s)->click();
        QTRY_VERIFY(!intrebare->isVisible());
        QCOMPARE(m_demo.server.count(u"delete"_s), 0);
        QVERIFY(card_document_fixture::apasa(v, rand, card_document_fixture::Icon::sterge));
        dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeAdresa"_s)->findChild<QPushButton *>(u"confirma"_s)->click();
        // The snack tells that the deletion went through; the shorter list may come later, so it
        // is awaited separately.
        QTRY_VERIFY(snackuriAp(ecran.get()).contains(u"Adresă ștearsă"_s));
        QTRY_COMPARE(ecran->afisate().size(), 4);
        // The request names the record by its id, 1, not by the number on the card, 9.
        QCOMPARE(m_demo.server.last(u"delete"_s).json.toObject().value(u"id"_s).toInt(), 1);
    }

    // December's minutes onto January, the modules copied along.
    void duplicateDecemberMinutes()
    {
        auto ecran = lista<ProceseVerbaleListScreen>();
        const int rand = 2;   // "12", dated 2025-12-15
        QCOMPARE(ecran->afisate().at(rand).numarPv, u"12"_s);
        auto *v = ecran->findChild<QListView *>(u"listaProceseVerbale"_s);
        QVERIFY(v);
        QVERIFY(card_document_fixture::apasa(v, rand, card_document_fixture::Icon::duplica));
        auto *d = dialogDeschis<DialogDuplicare>(ecran.get(), u"dialogDuplicare"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Duplică proces verbal"_s);
        // The proposed number is the original's plus one, 12 to 13.
        QCOMPARE(d->numar()->text(), u"13"_s);
        // One month after the original, 15 December 2025 to 15 January 2026: the date comes from
        // the copied record, not from the pinned day in March.
        QCOMPARE(d->inceput()->data(), std::optional(QDate(2026, 1, 15)));
        QCOMPARE(d->findChild<QLabel *>(u"notaDuplicare"_s)->text(),
                 u"Perioadă referință: luna 1 / 2026 (auto-incrementat)"_s);
        saveScreenshot(d, u"procese_verbale_duplicare"_s);
        d->findChild<QPushButton *>(u"confirmaDuplicare"_s)->click();
        QTRY_VERIFY(snackuriAp(ecran.get()).contains(u"PV duplicat"_s));
        // The dialog's month and year go out with the date, and the copy starts as a draft.
        const QJsonObject b = m_demo.server.last(u"add"_s).json.toObject();
        QCOMPARE(b.value(u"data_pv"_s).toString(), u"2026-01-15"_s);
        QCOMPARE(b.value(u"perioada_referinta_luna"_s).toInt(), 1);
        QCOMPARE(b.value(u"perioada_referinta_an"_s).toInt(), 2026);
        QCOMPARE(b.value(u"status"_s).toString(), u"draft"_s);
        // The modules travel in a second request, set_module, whose pv_id says which minutes they
        // belong to; both modules must be carried over.
        const QJsonObject module = m_demo.server.last(u"set_module"_s).json.toObject();
        QCOMPARE(module.value(u"module"_s).toArray().size(), 2);
        QVERIFY(module.value(u"pv_id"_s).toInteger() > 1000);
        QTRY_COMPARE(ecran->afisate().size(), 4);

        // 31 January runs on past February to 3 March; no modules to copy, nothing set.
        m_demo.server.clearRequests();
        const int ianuarie = 1;   // "PV-1", after February's
        // The copy of 15 January has joined the list, so this confirms that row 1 is still the
        // record of 31 January before its icon is pressed.
        QCOMPARE(ecran->afisate().at(ianuarie).numarPv, u"PV-1"_s);
        QVERIFY(card_document_fixture::apasa(v, ianuarie, card_document_fixture::Icon::duplica));
        d = dialogDeschis<DialogDuplicare>(ecran.get(), u"dialogDuplicare"_s);
        // The day is kept and the overflow runs on: 31 February in a year with 28 days there is 31
        // - 28 = 3 March. QDate::addMonths would instead stop at 28 February.
        QCOMPARE(d->inceput()->data(), std::optional(QDate(2026, 3, 3)));
        // The digits at the end are raised and the prefix stays.
        QCOMPARE(d->numar()->text(), u"PV-2"_s);
        d->findChild<QPushButton *>(u"anuleazaDuplicare"_s)->click();
        QTRY_VERIFY(!ecran->findChild<DialogDuplicare *>());
        QCOMPARE(m_demo.server.count(u"add"_s), 0);
    }

    // A letter whose recipient comes from the chosen client.
    void createLetter()
    {
        auto form = formular<AdresaFormScreen>(std::nullopt);
        // Set up before the first click, so the count of 1 at the end also shows that the rejected
        // save did not emit salvat.
        QSignalSpy salvat(form.get(), &AdresaFormScreen::salvat);
        form->findChild<QPushButton *>(u"salveazaJos"_s)->click();
        // Compared without waiting: the check runs within the click, before anything is sent.
        QCOMPARE(form->findChild<QLabel *>(u"eroare_numar"_s)->text(), u"Obligatoriu"_s);
        QCOMPARE(m_demo.server.count(u"add"_s), 0);
        alege(form.get(), u"clientAdresa"_s, u"Demo Consult"_s);
        QCOMPARE(form->findChild<kit::TextCrescator *>(u"destinatar"_s)->text(), u"Demo Consult SRL"_s);
        alege(form.get(), u"clientAdresa"_s, u"Stoica"_s);
        // A recipient already filled in is not overwritten by a second choice of client. The
        // client itself does change, as the request shows below: client_id 3 next to the first
        // client's name.
        QCOMPARE(form->findChild<kit::TextCrescator *>(u"destinatar"_s)->text(), u"Demo Consult SRL"_s);
        form->findChild<QLineEdit *>(u"numar"_s)->setText(u"11"_s);
        form->findChild<kit::TextCrescator *>(u"subiect"_s)->setText(u"Ofertă <b>nouă</b>"_s);
        saveScreenshot(form.get(), u"adresa_formular"_s);
        form->findChild<QPushButton *>(u"salveazaJos"_s)->click();
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject b = m_demo.server.last(u"add"_s).json.toObject();
        QCOMPARE(b.value(u"client_id"_s).toInt(), 3);
        QCOMPARE(b.value(u"destinatar"_s).toString(), u"Demo Consult SRL"_s);
        QCOMPARE(b.value(u"data_adresa"_s).toString(), u"2026-03-15"_s);
        // QJsonValue compares by type as well, so a number 0 would not pass for false.
        QCOMPARE(b.value(u"aplica_semnatura"_s), QJsonValue(false));
        // isNull is true for a key sent as null and false for a missing key, whose value is
        // undefined, so this also proves the key was sent.
        QVERIFY(b.value(u"categorie_id"_s).isNull());
    }

    // Editing keeps the preview's signature choice; an unknown status is one more entry.
    void editLetter()
    {
        // The signature choice arrives as the number 1 and must leave as the boolean true.
        Adresa a = Adresa::fromJson(QJsonObject{{u"id"_s, 2}, {u"client_id"_s, 1}, {u"numar_adresa"_s, u"10"_s},
                                                {u"subiect"_s, u"S"_s}, {u"data_adresa"_s, u"2025-03-10"_s},
                                                {u"status"_s, u"expediata"_s}, {u"aplica_semnatura"_s, 1}});
        auto form = formular<AdresaFormScreen>(a);
        auto *status = form->findChild<QComboBox *>(u"statusAdresa"_s);
        // The three known statuses plus "expediata", which is added so that a save does not change
        // it.
        QCOMPARE(status->count(), 4);
        QCOMPARE(status->currentText(), u"expediata"_s);
        // The letter brings just the client's id; the name and code shown come from the client
        // list read by the form.
        QCOMPARE(form->findChild<kit::CampCautare *>(u"clientAdresa"_s)->text(), u"Școala Gimnazială Exemplu (40000101)"_s);
        // Clearing the field must reach the server as a null client_id, checked after the second
        // save.
        form->findChild<QToolButton *>(u"sterge_clientAdresa"_s)->click();
        m_demo.server.injectFault(u"update"_s, fault(200, kRefuzAp));
        form->findChild<QToolButton *>(u"salveazaSus"_s)->click();
        QTRY_VERIFY(snackuriAp(form.get()).contains(u"Refuzat de server"_s));
        QSignalSpy salvat(form.get(), &AdresaFormScreen::salvat);
        // The button is disabled while a save runs and a click on it would be lost, so the test
        // waits before trying again.
        QTRY_VERIFY(form->findChild<QToolButton *>(u"salveazaSus"_s)->isEnabled());
        form->findChild<QToolButton *>(u"salveazaSus"_s)->click();
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject b = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(b.value(u"id"_s).toInt(), 2);
        QVERIFY(b.value(u"client_id"_s).isNull());
        QCOMPARE(b.value(u"status"_s).toString(), u"expediata"_s);
        QCOMPARE(b.value(u"aplica_semnatura"_s), QJsonValue(true));
    }

    // Lists the back office would not give: the letter keeps its stored client and category
    // (shown by the names it came with), and a save sends them back rather than erasing them.
    void editLetterListsUnread()
    {
        demo::Fault refuz = fault(500, kRefuzAp);
        // Keeps the refusal up for four list requests, so that it is not used up by the first of
        // the form's reads.
        refuz.times = 4;
        m_demo.server.injectFault(u"list"_s, refuz);
        // Carries the names beside the ids; with the lists refused, they are all the form has to
        // show.
        Adresa a = Adresa::fromJson(QJsonObject{{u"id"_s, 2}, {u"client_id"_s, 1}, {u"categorie_id"_s, 5},
                                                {u"client_denumire"_s, u"Școala Veche"_s},
                                                {u"categorie_tip"_s, u"Servicii"_s}, {u"numar_adresa"_s, u"10"_s},
                                                {u"subiect"_s, u"S"_s}, {u"data_adresa"_s, u"2025-03-10"_s}});
        auto form = formular<AdresaFormScreen>(a);
        QCOMPARE(form->findChild<kit::CampCautare *>(u"clientAdresa"_s)->text(), u"Școala Veche"_s);
        QCOMPARE(form->findChild<kit::CampCautare *>(u"categorieAdresa"_s)->text(), u"Servicii"_s);
        // Drops any refusals still unused, so that they do not meet a read made after this point.
        m_demo.server.clearFaults();
        QSignalSpy salvat(form.get(), &AdresaFormScreen::salvat);
        QTest::mouseClick(form->findChild<QToolButton *>(u"salveazaSus"_s), Qt::LeftButton);
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject b = m_demo.server.last(u"update"_s).json.toObject();
        // No list entry could supply these ids: they must come from the letter as it was opened.
        QCOMPARE(b.value(u"client_id"_s).toInt(), 1);
        QCOMPARE(b.value(u"categorie_id"_s).toInt(), 5);
    }

    // Minutes tied to one of the client's contracts; nothing is checked before the save, which
    // then stops at a mistyped figure; a comma value; the ring in the button while it saves.
    void createMinutes()
    {
        auto form = formular<ProcesVerbalFormScreen>(std::nullopt);
        QSignalSpy salvat(form.get(), &ProcesVerbalFormScreen::salvat);
        auto *jos = form->findChild<QPushButton *>(u"salveazaJos"_s);
        // Everything missing: the messages under the fields, no separate client notice.
        QTest::mouseClick(jos, Qt::LeftButton);
        QCOMPARE(form->findChild<QLabel *>(u"eroare_numar"_s)->text(), u"Obligatoriu"_s);
        QCOMPARE(form->findChild<QLabel *>(u"eroare_client_id"_s)->text(), u"Selectați un client"_s);
        QVERIFY(!snackuriAp(form.get()).contains(u"Selectați un client"_s));
        QTest::keyClicks(form->findChild<QLineEdit *>(u"numar"_s), u"PV-7"_s);
        form->findChild<kit::TextCrescator *>(u"titlu"_s)->setText(u"Recepție"_s);
        // Only the client missing: it is announced as well.
        QTest::mouseClick(jos, Qt::LeftButton);
        // The same omission brought no snack on the first click, when other fields were empty too;
        // now that it stands alone the snack must come.
        QTRY_VERIFY(snackuriAp(form.get()).contains(u"Selectați un client"_s));
        QVERIFY(form->findChild<QLabel *>(u"eroare_numar"_s)->isHidden());
        alege(form.get(), u"clientPv"_s, u"Demo Consult"_s);
        auto *contract = form->findChild<kit::CampCautare *>(u"contractPv"_s);
        contract->setFocus();
        // Contract numbers such as 1/2026 contain a slash, so this brings up the offer without
        // naming a contract.
        QTest::keyClicks(contract, u"/"_s);
        for (const Contract &c : form->contracteOferite())
            QCOMPARE(c.clientId, 2);
        // The loop above passes on an empty list, so this check is what makes it count.
        QVERIFY(!form->contracteOferite().isEmpty());
        contract->alege(0);
        // Read from the form before the save, to be compared with the contract_id that is sent.
        const qint64 ales = *form->formular().contract->id;
        // Index 3 goes out as month 3, so index 0 is not a month.
        form->findChild<QComboBox *>(u"lunaPv"_s)->setCurrentIndex(3);
        auto *an = form->findChild<QLineEdit *>(u"anPv"_s);
        auto *valoare = form->findChild<QLineEdit *>(u"valoarePv"_s);
        auto *eroareAn = form->findChild<QLabel *>(u"eroare_an"_s);
        auto *eroareValoare = form->findChild<QLabel *>(u"eroare_valoare_totala"_s);
        // Typed figures with a letter: nothing shows while typing; the save names both.
        QTest::keyClicks(an, u"202O"_s);
        QTest::keyClicks(valoare, u"12a"_s);
        QVERIFY(eroareAn->isHidden() && eroareValoare->isHidden());
        QTest::mouseClick(jos, Qt::LeftButton);
        QCOMPARE(eroareAn->text(), u"Număr invalid"_s);
        QCOMPARE(eroareValoare->text(), u"Număr invalid"_s);
        // isVisible is also false when a parent is hidden, so this proves that the messages are
        // really on screen.
        QVERIFY(eroareAn->isVisible() && eroareValoare->isVisible());
        QCOMPARE(m_demo.server.count(u"add"_s), 0);
        // Replaces the text; keyClicks would add to the wrong figure already there.
        test_fixture::tasteaza(an, u"2026"_s);
        // The decimal comma must reach the server as the number 1500.5.
        test_fixture::tasteaza(valoare, u"1500,50"_s);
        saveScreenshot(form.get(), u"proces_verbal_formular"_s);
        demo::Fault lent;
        // The request is still handled by the server, but after a stall of 400 ms. That leaves
        // time to see the ring and the disabled button, and the save then succeeds.
        lent.handler = true;
        lent.stallMs = 400;
        m_demo.server.injectFault(u"add"_s, lent);
        QTest::mouseClick(jos, Qt::LeftButton);
        QTRY_VERIFY(jos->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!jos->isEnabled());
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject b = m_demo.server.last(u"add"_s).json.toObject();
        QCOMPARE(b.value(u"client_id"_s).toInt(), 2);
        QCOMPARE(b.value(u"contract_id"_s).toInteger(), ales);
        QCOMPARE(b.value(u"valoare_totala"_s).toDouble(), 1500.5);
        QCOMPARE(b.value(u"perioada_referinta_luna"_s).toInt(), 3);
        QCOMPARE(b.value(u"perioada_referinta_an"_s).toInt(), 2026);
        // The test never touches the currency, so this is the form's own default.
        QCOMPARE(b.value(u"moneda"_s).toString(), u"RON"_s);
    }

    // The reference year: a whole number is sent, an empty or wordy text as no year; only
    // digits mixed with letters stop the save. A refused save gives the icon back.
    void minutesYear_data()
    {
        QTest::addColumn<QString>("text");
        // Null means that the key is sent without a year. Undefined marks the row where the save
        // must stop and nothing is sent.
        QTest::addColumn<QJsonValue>("trimis");
        QTest::newRow("year with blanks") << u" 2027 "_s << QJsonValue(2027);
        QTest::newRow("empty") << QString() << QJsonValue(QJsonValue::Null);
        QTest::newRow("a word") << u"anul trecut"_s << QJsonValue(QJsonValue::Null);
        // Not a whole number, yet without a letter, so it goes out as no year instead of stopping
        // the save.
        QTest::newRow("a decimal") << u"2026.5"_s << QJsonValue(QJsonValue::Null);
        // The second character is the letter o, not a zero.
        QTest::newRow("letter among digits") << u"2o26"_s << QJsonValue(QJsonValue::Undefined);
    }
    void minutesYear()
    {
        QFETCH(QString, text);
        QFETCH(QJsonValue, trimis);
        auto form = formular<ProcesVerbalFormScreen>(std::nullopt);
        QSignalSpy salvat(form.get(), &ProcesVerbalFormScreen::salvat);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"numar"_s), u"PV-8"_s);
        form->findChild<kit::TextCrescator *>(u"titlu"_s)->setText(u"Predare"_s);
        alege(form.get(), u"clientPv"_s, u"Demo Consult"_s);
        QTest::keyClicks(form->findChild<QLineEdit *>(u"anPv"_s), text);
        auto *jos = form->findChild<QPushButton *>(u"salveazaJos"_s);
        // QCOMPARE and the early return keep this row away from the part below, which expects two
        // requests.
        if (trimis.isUndefined()) {
            QTest::mouseClick(jos, Qt::LeftButton);
            QCOMPARE(form->findChild<QLabel *>(u"eroare_an"_s)->text(), u"Număr invalid"_s);
            QCOMPARE(m_demo.server.count(u"add"_s), 0);
            return;
        }
        // The first save is refused and the second accepted, so one run covers both the button's
        // recovery and the value sent.
        m_demo.server.injectFault(u"add"_s, fault(200, kRefuzAp));
        QTest::mouseClick(jos, Qt::LeftButton);
        QTRY_VERIFY(snackuriAp(form.get()).contains(u"Refuzat de server"_s));
        // The enabled button marks the end of the refused save; the ring and the icon are looked
        // at after that.
        QTRY_VERIFY(jos->isEnabled());
        QVERIFY(!jos->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!jos->icon().isNull());
        QTest::mouseClick(jos, Qt::LeftButton);
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject b = m_demo.server.last(u"add"_s).json.toObject();
        // Tells a year sent as null from a key left out.
        QVERIFY(b.contains(u"perioada_referinta_an"_s));
        QCOMPARE(b.value(u"perioada_referinta_an"_s), trimis);
    }

    // Both libraries by mouse: the pencil opens the module, a refusal stays in the dialog, the
    // "+" adds one, the bin asks first; the minutes' texts.
    void moduleLibraries()
    {
        auto adrese = biblioteca<ModuleAdresaScreen>();
        QCOMPARE(adrese->afisate().size(), 2);
        saveScreenshot(adrese.get(), u"module_adrese"_s);
        QListView *lista = adrese->lista();
        // zonaButon takes the row and whether the bin is meant, so false gives the pencil. A list
        // view receives its mouse events on the viewport, hence the click goes there.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, adrese->zonaButon(1, false).center());
        auto *d = dialogDeschis<kit::DialogSalvare>(adrese.get(), u"formularModul"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează modul adresă"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"titluModul"_s)->text(), adrese->afisate().at(1).titlu);
        auto *ordine = d->findChild<QLineEdit *>(u"ordineModul"_s);
        // The field already holds the module's order, so it is selected for the typing to replace
        // it.
        ordine->selectAll();
        QTest::keyClicks(ordine, u"3"_s);
        m_demo.server.injectFault(u"update"_s, fault(200, kRefuzAp));
        QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
        QTRY_COMPARE(d->eroare(), u"Refuzat de server"_s);
        // A refusal must leave the dialog open with what was typed, so the next click can send the
        // same data again.
        QCOMPARE(ordine->text(), u"3"_s);
        QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
        QTRY_VERIFY(!adrese->findChild<kit::DialogSalvare *>());
        const QJsonObject b = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(b.value(u"ordine"_s).toInt(), 3);
        // The test does not touch the category, so the module's own must be sent back with the
        // change.
        QCOMPARE(b.value(u"categorie_id"_s).toInt(), 3);
        // The letters' and the minutes' modules use the same request names, so the path is what
        // tells the two libraries apart.
        QCOMPARE(m_demo.server.last(u"update"_s).path, u"/contracte_admin/api/module_adresa.php"_s);
        // Lets the read that follows the save finish, so that it is not counted among the minutes'
        // requests below.
        QTRY_VERIFY(!adrese->stare().loading);

        auto pv = biblioteca<ModulePvScreen>();
        // "Anulează" sends nothing and reads nothing again.
        m_demo.server.clearRequests();
        QTest::mouseClick(pv->findChild<QToolButton *>(u"plusModul"_s), Qt::LeftButton);
        auto *renunt = dialogDeschis<kit::DialogSalvare>(pv.get(), u"formularModul"_s);
        QVERIFY(renunt);
        QTest::mouseClick(renunt->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!pv->findChild<kit::DialogSalvare *>());
        // Counts requests of any kind, so a needless read after the cancel would fail here too.
        QCOMPARE(m_demo.server.requests().size(), 0);

        QTest::mouseClick(pv->findChild<QToolButton *>(u"plusModul"_s), Qt::LeftButton);
        auto *nou = dialogDeschis<kit::DialogSalvare>(pv.get(), u"formularModul"_s);
        QVERIFY(nou);
        QCOMPARE(nou->windowTitle(), u"Modul PV nou"_s);
        QCOMPARE(nou->findChild<QLineEdit *>(u"ordineModul"_s)->text(), u"0"_s);
        // The blanks at both ends must be gone from the saved title, checked below.
        QTest::keyClicks(nou->findChild<QLineEdit *>(u"titluModul"_s), u" Semnaturi "_s);
        auto *ordineNou = nou->findChild<QLineEdit *>(u"ordineModul"_s);
        ordineNou->selectAll();
        // Text that is no number does not stop the save: the order goes out as 0.
        QTest::keyClicks(ordineNou, u"abc"_s);
        QTest::keyClicks(nou->findChild<QPlainTextEdit *>(u"continutModul"_s), u"{{prestator}}"_s);
        QTest::mouseClick(nou->butonSalveaza(), Qt::LeftButton);
        QTRY_COMPARE(pv->afisate().size(), 3);
        QCOMPARE(pv->afisate().at(2).titlu, u"Semnaturi"_s);
        const demo::RecordedRequest add = m_demo.server.last(u"add"_s);
        QCOMPARE(add.path, u"/contracte_admin/api/module_pv.php"_s);
        // A new module has no id yet; sending one would make it look like an existing record.
        QVERIFY(!add.json.toObject().contains(u"id"_s));
        QCOMPARE(add.json.toObject().value(u"ordine"_s), QJsonValue(0));
        QVERIFY(add.json.toObject().value(u"categorie_id"_s).isNull());

        // The bin: "Nu" sends nothing; a refusal is said in red and the module stays.
        QTest::mouseClick(pv->lista()->viewport(), Qt::LeftButton, {}, pv->zonaButon(2, true).center());
        auto *intrebare = dialogDeschis<QMessageBox>(pv.get(), u"confirmaStergeModul"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->windowTitle(), u"Șterge modul PV"_s);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți modulul \"Semnaturi\"?"_s);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!intrebare->isVisible());
        QCOMPARE(m_demo.server.count(u"delete"_s), 0);
        m_demo.server.injectFault(u"delete"_s, fault(200, kRefuzAp));
        // Asked afresh, because the first question was answered with "Nu".
        QTest::mouseClick(pv->lista()->viewport(), Qt::LeftButton, {}, pv->zonaButon(2, true).center());
        intrebare = dialogDeschis<QMessageBox>(pv.get(), u"confirmaStergeModul"_s);
        QVERIFY(intrebare);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_VERIFY(snackuriAp(pv.get()).contains(u"Refuzat de server"_s));
        QCOMPARE(pv->afisate().size(), 3);

        // By keys: Enter on the current card edits it, Delete asks to delete it.
        pv->activateWindow();
        pv->lista()->setFocus();
        // The new module is last in the list, so End makes it the current card.
        QTest::keyClick(pv->lista(), Qt::Key_End);
        QTest::keyClick(pv->lista(), Qt::Key_Return);
        auto *editat = dialogDeschis<kit::DialogSalvare>(pv.get(), u"formularModul"_s);
        QVERIFY(editat);
        QCOMPARE(editat->windowTitle(), u"Editează modul PV"_s);
        QCOMPARE(editat->findChild<QLineEdit *>(u"titluModul"_s)->text(), u"Semnaturi"_s);
        QTest::mouseClick(editat->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!pv->findChild<kit::DialogSalvare *>());
        // The dialog took the focus, and the Delete key must reach the list.
        pv->activateWindow();
        pv->lista()->setFocus();
        QTest::keyClick(pv->lista(), Qt::Key_Delete);
        intrebare = dialogDeschis<QMessageBox>(pv.get(), u"confirmaStergeModul"_s);
        QVERIFY(intrebare);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_VERIFY(snackuriAp(pv.get()).contains(u"Modul șters"_s));
        QTRY_COMPARE(pv->afisate().size(), 2);

        // Emptied straight in the store, past the screen, so the screen must read again to notice.
        // init restores the modules for the next test.
        m_demo.server.store().setList(u"adrese_pv"_s, u"module_pv"_s, {});
        awaitVoid(pv->_incarca());
        QCOMPARE(paginaCurentaAp(pv.get())->findChild<QLabel *>(u"golModule"_s)->text(), u"Niciun modul PV"_s);
    }

    // A refused read is said with "Reîncearcă", which reads again; an unreadable one keeps
    // the modules shown; a drag moves a card on screen only.
    void moduleLibraryFailures()
    {
        m_demo.server.injectFault(u"list"_s, fault(200, kRefuzAp));
        auto adrese = biblioteca<ModuleAdresaScreen>();
        QWidget *pagina = paginaCurentaAp(adrese.get());
        QCOMPARE(test_fixture::texte(pagina, u"textEroare"_s), QStringList{u"Refuzat de server"_s});
        // The retry must meet the real list.
        m_demo.server.clearFaults();
        auto *reincearca = pagina->findChild<QPushButton *>(u"reincearca"_s);
        QVERIFY(reincearca);
        QTest::mouseClick(reincearca, Qt::LeftButton);
        QTRY_COMPARE(adrese->afisate().size(), 2);

        // Success, but data is an object where a list is expected, so the answer cannot be read.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":{"x":1}})"));
        awaitVoid(adrese->_incarca());
        QCOMPARE(adrese->afisate().size(), 2);
        // The cards stay on display: the current page is the list view itself, not the error page.
        QCOMPARE(paginaCurentaAp(adrese.get()), adrese->lista());

        const QString primul = adrese->afisate().at(0).titlu;
        // The target is a gap between cards, counted before the move: from 0 to gap 2 puts the
        // first of two modules last, at index 1.
        adrese->_muta(0, 2);
        QCOMPARE(adrese->afisate().at(1).titlu, primul);
        QCOMPARE(m_demo.server.count(u"update"_s), 0);
        m_demo.server.clearFaults();
        // The new order was not sent, so reading again brings the server's order back.
        awaitVoid(adrese->_incarca());
        QCOMPARE(adrese->afisate().at(0).titlu, primul);
    }
};

// Makes a QApplication, as the widgets need, and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAdresePvScreens)
#include "tst_adrese_pv_screens.moc"
