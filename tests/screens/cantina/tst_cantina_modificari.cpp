/*
 * Opens the canteen's editors through a live router view backed by a demo server, types and clicks
 * in them, and compares the screen and the recorded requests with what is expected. A test names
 * an editor by a word, which one method turns into a route of tiles, tabs, buttons and dialogs,
 * waiting for loads on the way. The test then types, leaves or saves, and looks at the question,
 * the marks, the focus and the JSON that was sent. The view, the router stack and the server are
 * shared by all tests, so requests are cleared once an editor is ready wherever only later ones
 * should count.
 */
#include "screens/cantina/cantina_casa_screen.h"
#include "support/intrebare_plecare_fixture.h"
#include "screens/cantina/cantina_clienti_screen.h"
#include "screens/cantina/cantina_facturi_screen.h"
#include "screens/cantina/cantina_meniu_screen.h"
#include "screens/cantina/cantina_pickers.h"
#include "screens/cantina/cantina_stoc_screen.h"

#include "cantina_test_fixture.h"
#include "support/lista_fixture.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::tasteaza;

namespace {

// Looks the dialog up anew on every call, so null means that no question is open now. The tests
// rely on both answers, to wait for the question and to show that none came.
QDialog *intrebareModificari()
{
    return test_fixture::intrebarePlecare();
}

// The question about unsaved changes, once it is open, answered with this button.
bool raspundeModificari(const QString &buton)
{
    // Waiting first lets callers answer right after the click that raises the question. False
    // comes back if it does not open within 5 seconds.
    if (!QTest::qWaitFor([] { return intrebareModificari() != nullptr; }, 5000))
        return false;
    // A question without this button gives false rather than a null click, for instance when
    // salveazaSiPleaca is asked of a page that does not offer it.
    auto *b = intrebareModificari()->findChild<QPushButton *>(buton);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    // Returns only once the question is gone, so a second question later in the same test cannot
    // be confused with this one.
    return QTest::qWaitFor([] { return intrebareModificari() == nullptr; }, 5000);
}

// The text beside a field checked as it is typed: its own red line, shown, and its description.
QString motivAratat(QLineEdit *camp)
{
    // The message label is found by the field's own name, "cantitate" giving "cantitate_eroare".
    // The search stays under the field's parent widget because every line of a document repeats
    // the same names.
    auto *mesaj = camp->parentWidget()->findChild<QLabel *>(camp->objectName() + u"_eroare"_s);
    // Empty when the label is missing, hidden, or differs from the accessible description. A text
    // returned from here therefore proves both that the mark can be seen and that the field
    // carries the same words as its description.
    if (!mesaj || !mesaj->isVisible() || mesaj->text() != camp->accessibleDescription())
        return {};
    return mesaj->text();
}

// The refusal an open dialog shows in its red line.
QString refuzInDialog(QWidget *dialog)
{
    // The label has to exist when this is called, for it is looked up once and the wait only
    // watches it become visible. With no label the wait runs its full 5 seconds and the result is
    // empty.
    QLabel *eroare = dialog->findChild<QLabel *>(u"eroareDialog"_s);
    // The outcome of the wait is dropped on purpose: the next line reads the visibility again and
    // decides from that.
    static_cast<void>(QTest::qWaitFor([eroare] { return eroare && eroare->isVisible(); }, 5000));
    return eroare && eroare->isVisible() ? eroare->text() : QString();
}

// No save of any kind reached the stand-in (the lists' loads may).
bool nimicScris(const demo::DemoServer &server)
{
    // Saves are recognised by how the action ends, as in cantina_factura_save or
    // cantina_setari_set; cantina_propunere has neither ending and is matched whole. Actions such
    // as cantina_reteta_produce or cantina_factura_sterge are counted by name in the tests that
    // use them.
    for (const demo::RecordedRequest &r : server.requests()) {
        if (r.action.endsWith(u"_save") || r.action.endsWith(u"_set") || r.action == u"cantina_propunere") {
            qWarning() << "sent" << r.action;
            return false;
        }
    }
    return true;
}

// The place's field, for a line's field its first line's.
QLineEdit *campEditor(QWidget *editor, const QString &nume)
{
    // Null when the editor has no line edit of that name. theBackArrowAsksAboutAChange uses this
    // to tell the proposal page, whose "mesaj" is a plain text edit, from the others.
    return editor->findChild<QLineEdit *>(nume);
}

} // namespace

// The canteen's editing pages and dialogs as a user meets them through the hub: leaving one
// with a change unsaved asks first; a document's figure mistyped with a letter is marked where
// it is typed and stops the save, naming it, with nothing sent, while what the server judges
// goes as typed; a line goes at once, and the focus never lands on the next line's delete button.
class TstCantinaModificari : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so if the view is still held when the test object is destroyed it
    // goes before the server fixture does.
    std::unique_ptr<RouterView> m_view;
    // Only handed to the session helpers; no test here reads it.
    QList<QUrl> m_deschise;

    // Asked again at each use, since the widget on top changes with every navigation.
    QWidget *top() { return m_view->currentWidget(); }
    // Pages are recognised by object name. Null after 5 seconds without the page, which the
    // callers pass on or check with QVERIFY.
    QWidget *paginaNumita(const QString &nume)
    {
        return QTest::qWaitFor([&] { return top() && top()->objectName() == nume; }, 5000) ? top() : nullptr;
    }
    // All tiles share one object name, so the "titlu" property picks the one to click. If none
    // matches, nothing is clicked and the wait still succeeds when the wanted page is already on
    // top. Reopening an editor from the list page behind it, without going back to the hub, works
    // because of this.
    QWidget *tile(const QString &titlu, const QString &pagina)
    {
        for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == titlu)
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        return paginaNumita(pagina);
    }
    // A page reached by a button of `din`, once it is on top.
    QWidget *prin(QWidget *din, const QString &buton, const QString &pagina)
    {
        // Null is let through here, and likewise in dialog and tab, so a chain such as
        // prin(tile(...)) that fails early ends as null in the test's QVERIFY instead of crashing
        // halfway.
        if (!din)
            return nullptr;
        // click() acts on the button directly, without a mouse position, so it works even when the
        // button is scrolled out of view.
        din->findChild<QAbstractButton *>(buton)->click();
        return paginaNumita(pagina);
    }
    QWidget *dialog(QWidget *din, const QString &buton, const QString &nume)
    {
        if (!din)
            return nullptr;
        // Unlike prin, this does not wait for another page: the dialog opens over `din`, and the
        // dialog is what is returned.
        din->findChild<QAbstractButton *>(buton)->click();
        return test_fixture::dialogDeschis(din, nume);
    }
    QWidget *tab(QWidget *ecran, int index)
    {
        if (!ecran)
            return nullptr;
        // Indexes count from 0. On the stock screen deschide uses 0 for ingredients, 1 for entries
        // and 2 for recipes; on the cash screen 1 is the register.
        ecran->findChild<QTabWidget *>(u"taburi"_s)->setCurrentIndex(index);
        return ecran->findChild<QTabWidget *>(u"taburi"_s)->currentWidget();
    }
    void laHub()
    {
        // Needed before an editor is opened again from some deeper page, because tile looks for
        // its tile on whatever page is on top. A failed QVERIFY here records the failure but
        // returns only from this helper, and the calling test carries on.
        routerProvider().go(u"/cantina"_s);
        QVERIFY(paginaNumita(u"cantinaHubScreen"_s));
    }
    template<typename Form>
    QWidget *formIncarcat(QWidget *pagina)
    {
        // The cast gives null for a null page as well as for a page of another type, so a broken
        // route falls through to null here too. Waiting for the loading flag to drop keeps the
        // typing from starting while the form is still being filled.
        auto *form = qobject_cast<Form *>(pagina);
        return form && QTest::qWaitFor([form] { return !form->stare().loading; }, 5000) ? form : nullptr;
    }

    // The editor of this name, opened through the hub as a user opens it: a page on top, or
    // an edit dialog over its page.
    QWidget *deschide(const QString &editor)
    {
        // Each known name starts with a tile, directly or by opening another editor first: "serie"
        // goes through "setări", "plată" through "registru", "produs nou" through "factură". So
        // the hub, or the page the tile leads to, has to be on top when this is called. A new
        // editor needs a branch that gives null when a step fails.
        if (editor == u"plătitor")
            return prin(tile(u"Clienți"_s, u"cantinaClientiScreen"_s), u"clientNou"_s, u"cantinaClientFormScreen"_s);
        if (editor == u"factură")
            return formIncarcat<CantinaFacturaFormScreen>(prin(tile(u"Facturi & e-Factura"_s, u"cantinaFacturiScreen"_s),
                                                               u"facturaNoua"_s, u"cantinaFacturaFormScreen"_s));
        if (editor == u"produs nou") {
            QWidget *form = deschide(u"factură"_s);
            if (!form)
                return nullptr;
            form->findChild<QAbstractButton *>(u"alegeProdus"_s)->click();
            auto *picker = test_fixture::dialogDeschis<CantinaProdusPicker>(form, u"produsPicker"_s);
            if (!picker)
                return nullptr;
            // Typing does not start the search at once. Both conditions below are needed: just
            // after the last key nothing is loading yet, and only cautareInAsteptare tells that a
            // search is still to come.
            tasteaza(picker->cautare(), u"Ceai verde"_s);
            if (!QTest::qWaitFor([picker] { return !picker->cautareInAsteptare() && !picker->stare().loading; }, 5000))
                return nullptr;
            // For this search text the first row leads to the new product dialog, which opens over
            // the picker and not over the invoice.
            lista_fixture::clic(lista_fixture::lista(picker, u"listaPicker"_s), 0);
            return test_fixture::dialogDeschis(picker, u"dialogProdusNou"_s);
        }
        if (editor == u"setări")
            return formIncarcat<CantinaSetariScreen>(prin(tile(u"Facturi & e-Factura"_s, u"cantinaFacturiScreen"_s),
                                                          u"setari"_s, u"cantinaSetariScreen"_s));
        if (editor == u"serie")
            return dialog(deschide(u"setări"_s), u"serieNoua"_s, u"dialogSerie"_s);
        if (editor == u"produs")
            return dialog(prin(tile(u"Facturi & e-Factura"_s, u"cantinaFacturiScreen"_s), u"produse"_s,
                               u"cantinaProduseScreen"_s),
                          u"produsNou"_s, u"dialogProdus"_s);
        if (editor == u"încasare")
            return prin(tile(u"Încasări & registru casă"_s, u"cantinaCasaScreen"_s), u"incasareNoua"_s,
                        u"cantinaIncasareForm"_s);
        if (editor == u"registru") {
            // The register is a tab, not a form: it reports loading() itself and has no
            // stare().loading, so formIncarcat does not fit and the wait is written out.
            auto *registru = qobject_cast<_RegistruTab *>(tab(tile(u"Încasări & registru casă"_s, u"cantinaCasaScreen"_s), 1));
            return registru && QTest::qWaitFor([registru] { return !registru->loading(); }, 5000) ? registru : nullptr;
        }
        if (editor == u"plată")
            return dialog(deschide(u"registru"_s), u"plataCasa"_s, u"dialogPlata"_s);
        if (editor == u"furnizor")
            return dialog(tile(u"Furnizori"_s, u"cantinaFurnizoriScreen"_s), u"furnizorNou"_s, u"furnizorForm"_s);
        if (editor == u"ingredient")
            return dialog(tab(tile(u"Cheltuieli & rețetar"_s, u"cantinaStocScreen"_s), 0), u"ingredientNou"_s,
                          u"dialogIngredient"_s);
        if (editor == u"intrare")
            return prin(tab(tile(u"Cheltuieli & rețetar"_s, u"cantinaStocScreen"_s), 1), u"intrareNoua"_s,
                        u"cantinaIntrareForm"_s);
        if (editor == u"rețetă")
            return prin(tab(tile(u"Cheltuieli & rețetar"_s, u"cantinaStocScreen"_s), 2), u"retetaNoua"_s,
                        u"cantinaRetetaForm"_s);
        // Both names open the same stored recipe from the list; "producție" then goes one step
        // further, to the dialog opened from that recipe.
        if (editor == u"rețetă existentă" || editor == u"producție") {
            QWidget *retete = tab(tile(u"Cheltuieli & rețetar"_s, u"cantinaStocScreen"_s), 2);
            if (!retete || !lista_fixture::clicPeTitlu(lista_fixture::lista(retete, u"listaRetete"_s), u"Piure de cartofi (10 porții)"_s))
                return nullptr;
            QWidget *reteta = formIncarcat<CantinaRetetaForm>(paginaNumita(u"cantinaRetetaForm"_s));
            return editor == u"producție" ? dialog(reteta, u"productie"_s, u"dialogProductie"_s) : reteta;
        }
        if (editor == u"factură emisă" || editor == u"ciornă") {
            QWidget *lista = tile(u"Facturi & e-Factura"_s, u"cantinaFacturiScreen"_s);
            // The two invoices are found by their titles in the demo data: a draft shows
            // "(ciornă)" where an issued one shows its series and number.
            const QString titlu = editor == u"ciornă" ? u"(ciornă) · Vasilescu Elena"_s : u"CANT 1 · Ionescu C. Andrei"_s;
            if (!lista || !lista_fixture::clicPeTitlu(lista_fixture::lista(lista, u"listaFacturi"_s), titlu))
                return nullptr;
            return formIncarcat<CantinaFacturaFormScreen>(paginaNumita(u"cantinaFacturaFormScreen"_s));
        }
        if (editor == u"plătitor existent") {
            QWidget *lista = tile(u"Clienți"_s, u"cantinaClientiScreen"_s);
            if (!lista || !lista_fixture::clicPeTitlu(lista_fixture::lista(lista, u"listaClienti"_s), u"Vasilescu Elena"_s))
                return nullptr;
            auto *form = qobject_cast<CantinaClientFormScreen *>(paginaNumita(u"cantinaClientFormScreen"_s));
            // The payer's pupils load apart from the rest, so the wait is for their being loaded
            // and for no load of them running. A new payer is opened without such a wait.
            return form && QTest::qWaitFor([form] { return form->stare().eleviIncarcati && !form->stare().loadingElevi; }, 5000)
                       ? form
                       : nullptr;
        }
        if (editor == u"componentă" || editor == u"preț") {
            QWidget *form = formIncarcat<CantinaMeniuForm>(
                prin(tile(u"Meniu & avizier"_s, u"cantinaMeniuScreen"_s), u"meniuNou"_s, u"cantinaMeniuForm"_s));
            // A form that failed to open takes this way for "preț" as well, and dialog turns the
            // null into null.
            if (!form || editor == u"componentă")
                return dialog(form, u"componentaNoua"_s, u"dialogComponenta"_s);
            // A price belongs to a component that exists already: the first component's price
            // history is opened as a page of its own, and the dialog comes from a button there.
            kit::ListaCarduri *componente = lista_fixture::lista(form, u"listaComponente"_s);
            if (!componente || !lista_fixture::apasaActiune(componente, 0, u"istoricPret"_s))
                return nullptr;
            return dialog(paginaNumita(u"cantinaComponentaPreturi"_s), u"pretNou"_s, u"dialogPret"_s);
        }
        // The tile leads straight to the page where the proposal is written, so there is no
        // further button to press.
        if (editor == u"propunere")
            return tile(u"Propuneri & observații"_s, u"cantinaPropuneriScreen"_s);
        // An unknown name also ends as null, so a misspelt row of test data fails at the test's
        // first QVERIFY.
        return nullptr;
    }

    // The editor opened, the "field=text" pairs of `alte` typed, then `text` into `camp`:
    // the editor and that field (none when either is missing).
    std::pair<QWidget *, QLineEdit *> tasteazaIn(const QString &editor, const QStringList &alte, const QString &camp,
                                                 const QString &text)
    {
        QWidget *e = deschide(editor);
        if (!e)
            return {nullptr, nullptr};
        // The split is at the first "=" only: "camp_adresa=Str. Mică 1" types "Str. Mică 1" into
        // camp_adresa, and a later "=" would stay part of the text.
        for (const QString &pereche : alte)
            tasteaza(campEditor(e, pereche.section(u'=', 0, 0)), pereche.section(u'=', 1));
        // The field under test comes after the others, so it is the last one changed when the
        // caller looks at its mark or presses save.
        QLineEdit *tastat = campEditor(e, camp);
        if (tastat)
            tasteaza(tastat, text);
        // The editor may be there while the field is null. Callers check the field, which covers
        // both, since a field is never returned without its editor.
        return {e, tastat};
    }

private Q_SLOTS:
    // Runs once for the whole class, so the view and the session last across all tests.
    void initTestCase() { QVERIFY(cantina_test::pornesteSesiune(m_view, m_deschise, QSize(1000, 800))); }
    void cleanupTestCase() { cantina_test::opresteSesiune(m_view); }
    // Qt Test calls this before every test function and again before each data row, so rows do not
    // build on one another's requests.
    void init() { cantina_test::ziDeTest(m_demo.server, m_deschise); }

    // A page left by its back arrow with a change typed asks; "Rămâi" keeps the page and what
    // was typed, "Ieși fără salvare" leaves and sends nothing. A page that saves offers it.
    void theBackArrowAsksAboutAChange_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("camp");
        // Whether the question should offer salveazaSiPleaca; only the proposal expects it to be
        // missing.
        QTest::addColumn<bool>("salvare");
        QTest::newRow("new receipt") << u"încasare"_s << u"docExtern"_s << true;
        QTest::newRow("payer") << u"plătitor"_s << u"camp_nume"_s << true;
        QTest::newRow("payer with pupils") << u"plătitor existent"_s << u"camp_adresa"_s << true;
        QTest::newRow("invoice") << u"factură"_s << u"denumire"_s << true;
        QTest::newRow("issued invoice") << u"factură emisă"_s << u"cantitate"_s << true;
        QTest::newRow("settings") << u"setări"_s << u"furnizor_oras"_s << true;
        QTest::newRow("stock entry") << u"intrare"_s << u"document"_s << true;
        QTest::newRow("recipe") << u"rețetă"_s << u"denumire"_s << true;
        QTest::newRow("stored recipe") << u"rețetă existentă"_s << u"cantitate"_s << true;
        QTest::newRow("proposal") << u"propunere"_s << u"mesaj"_s << false;
    }
    void theBackArrowAsksAboutAChange()
    {
        QFETCH(QString, editor);
        QFETCH(QString, camp);
        QFETCH(bool, salvare);
        // A guarded pointer, because the page is left and may be destroyed during the test; it is
        // then pointed at the reopened one.
        QPointer<QWidget> pagina = deschide(editor);
        QVERIFY(pagina);
        auto *inapoi = pagina->findChild<QToolButton *>(u"inapoi"_s);
        // Unchanged, or changed and taken back: it leaves at once.
        if (QLineEdit *linie = campEditor(pagina, camp)) {
            const QString inainte = linie->text();
            // One letter more and then Backspace gives back the text the field had. The page must
            // then count as unchanged, so it has to compare values and not merely remember that a
            // key was pressed. The proposal has no such field and is left untouched.
            tasteaza(linie, inainte + u"x"_s);
            QTest::keyClick(linie, Qt::Key_Backspace);
            QCOMPARE(linie->text(), inainte);
        }
        const qsizetype adancime = routerProvider().stack().size();
        QTest::mouseClick(inapoi, Qt::LeftButton);
        // The stack one page shorter proves that the arrow worked without an answer; a page held
        // back by a question would still be on it.
        QTRY_COMPARE(routerProvider().stack().size(), adancime - 1);
        QVERIFY(!intrebareModificari());
        // The list page is on top now, or the hub in the case of the proposal, and deschide can
        // start from either.
        pagina = deschide(editor);
        QVERIFY(pagina);

        const QString tastat = u"Demo 7"_s;
        // Null for the editors with line edits, so only the proposal is typed into here, key by
        // key.
        if (auto *mesaj = pagina->findChild<QPlainTextEdit *>(camp)) {
            mesaj->setFocus();
            QTest::keyClicks(mesaj, tastat);
        } else {
            QLineEdit *linie = campEditor(pagina, camp);
            QVERIFY(linie);
            tasteaza(linie, tastat);
        }
        // Opening the page has already caused requests; from here on only what leaving it causes
        // is recorded.
        m_demo.server.clearRequests();
        const qsizetype cuPagina = routerProvider().stack().size();
        QTest::mouseClick(pagina->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QTRY_VERIFY(intrebareModificari());
        QCOMPARE(intrebareModificari()->findChild<QPushButton *>(u"salveazaSiPleaca"_s) != nullptr, salvare);
        QVERIFY(raspundeModificari(u"ramaiPePagina"_s));
        QCOMPARE(routerProvider().stack().size(), cuPagina);
        // The very same widget must still be on top: a page closed and rebuilt with the same name
        // would not do.
        QCOMPARE(top(), pagina.data());
        // Checked for line edits only, so the proposal's text is not compared here.
        if (QLineEdit *linie = campEditor(pagina, camp))
            QCOMPARE(linie->text(), tastat);

        // The same arrow must ask again, for choosing to stay does not make the change count as
        // settled.
        QTest::mouseClick(pagina->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QVERIFY(raspundeModificari(u"iesiFaraSalvare"_s));
        QTRY_COMPARE(routerProvider().stack().size(), cuPagina - 1);
        QVERIFY(nimicScris(m_demo.server));
    }

    // "Salvează" in the question saves the receipt as its own button does, then the page
    // leaves and the list behind it shows the receipt.
    void theQuestionSavesTheReceiptAndLeaves()
    {
        // Watched through a guarded pointer since the page leaves after the save; the variable is
        // used again for the second receipt.
        QPointer<QWidget> form = deschide(u"încasare"_s);
        QVERIFY(form);
        tasteaza(campEditor(form, u"suma"_s), u"12,5"_s);
        QTest::mouseClick(form->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QVERIFY(raspundeModificari(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(top()->objectName(), u"cantinaCasaScreen"_s);
        // The decimal comma is read as a number: "12,5" is sent as 12.5, and the list behind
        // formats it as 12.50.
        QCOMPARE(m_demo.server.last(u"cantina_incasare_save"_s).json.toObject().value(u"suma"_s).toDouble(), 12.5);
        auto *incasari = top()->findChild<_IncasariTab *>();
        // The wait is for the new row to turn up, as the page can be on top before its list has
        // been loaded again.
        QTRY_VERIFY(lista_fixture::rand(lista_fixture::lista(incasari, u"listaIncasari"_s), u"12.50 RON · —"_s) >= 0);

        // A refused save keeps the form, with what was typed.
        laHub();
        form = deschide(u"încasare"_s);
        QVERIFY(form);
        // Zero reads well as a number but is not positive, so the save is refused although the
        // text is no mistyped figure.
        tasteaza(campEditor(form, u"suma"_s), u"0"_s);
        QTest::mouseClick(form->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QVERIFY(raspundeModificari(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(test_fixture::ultimulSnack(form->window()), u"Introdu o sumă pozitivă."_s);
        // The refusal also cancels the leaving: the form is still the page on top, and its text is
        // checked next.
        QCOMPARE(top(), form.data());
        QCOMPARE(campEditor(form, u"suma"_s)->text(), u"0"_s);
    }

    // "Salvează" in the question keeps a stored invoice's state: an issued one stays issued,
    // its number kept, a draft stays a draft; then the list behind it is shown again.
    void theQuestionSavesAnInvoiceInItsState_data()
    {
        QTest::addColumn<QString>("editor");
        // The value expected under the key of the same name in the saved invoice.
        QTest::addColumn<QString>("stare");
        QTest::newRow("issued") << u"factură emisă"_s << u"emisa"_s;
        QTest::newRow("draft") << u"ciornă"_s << u"ciorna"_s;
    }
    void theQuestionSavesAnInvoiceInItsState()
    {
        QFETCH(QString, editor);
        QFETCH(QString, stare);
        // A plain pointer is enough, since the form is not touched again once the question has
        // been answered.
        QWidget *form = deschide(editor);
        QVERIFY(form);
        tasteaza(campEditor(form, u"cantitate"_s), u"3"_s);
        QTest::mouseClick(form->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QVERIFY(raspundeModificari(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturiScreen"_s);
        const QJsonObject corp = m_demo.server.last(u"cantina_factura_save"_s).json.toObject();
        QCOMPARE(corp.value(u"stare"_s).toString(), stare);
        // toString() gives an empty string for a JSON number, so this also proves that the
        // quantity travels as text.
        QCOMPARE(corp.value(u"linii"_s).toArray().at(0).toObject().value(u"cantitate"_s).toString(), u"3"_s);
    }

    // An edit dialog closed by Esc with a change typed asks; "Rămâi" keeps it open with the
    // text, "Ieși fără salvare" closes it and sends nothing. "Anulează" is the user's own word.
    void escOnAChangedDialogAsks_data()
    {
        QTest::addColumn<QString>("editor");
        // A field of that dialog which the test can change; the change alone has to raise the
        // question.
        QTest::addColumn<QString>("camp");
        QTest::newRow("supplier") << u"furnizor"_s << u"denumire"_s;
        QTest::newRow("product") << u"produs"_s << u"denumire"_s;
        QTest::newRow("series") << u"serie"_s << u"serie"_s;
        QTest::newRow("payout") << u"plată"_s << u"descriere"_s;
        QTest::newRow("ingredient") << u"ingredient"_s << u"denumire"_s;
        QTest::newRow("menu component") << u"componentă"_s << u"denumire"_s;
        QTest::newRow("component price") << u"preț"_s << u"pret"_s;
        QTest::newRow("product added from the picker") << u"produs nou"_s << u"um"_s;
    }
    void escOnAChangedDialogAsks()
    {
        QFETCH(QString, editor);
        QFETCH(QString, camp);
        // Closing may hide the dialog or destroy it. The guarded pointer covers both, and so the
        // checks after closing read "gone or not visible".
        QPointer<QWidget> d = deschide(editor);
        QVERIFY(d);
        tasteaza(campEditor(d, camp), u"Demo 7"_s);
        m_demo.server.clearRequests();
        // The key goes to the field, as it would for a user who is typing, and reaches the dialog
        // only because the field leaves Escape unhandled.
        QTest::keyClick(campEditor(d, camp), Qt::Key_Escape);
        QVERIFY(raspundeModificari(u"ramaiPePagina"_s));
        QVERIFY(d && d->isVisible());
        QCOMPARE(campEditor(d, camp)->text(), u"Demo 7"_s);
        // Staying has not cleared the change, so the second Escape must raise the question again.
        QTest::keyClick(campEditor(d, camp), Qt::Key_Escape);
        QVERIFY(raspundeModificari(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(nimicScris(m_demo.server));

        // Once more, left by "Anulează": no question.
        laHub();
        // A fresh dialog opened from the hub, as some of these routes end on a deeper page, such
        // as the component's price page.
        d = deschide(editor);
        QVERIFY(d);
        tasteaza(campEditor(d, camp), u"Demo 8"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        // Checked once the dialog has gone, with the text changed all the same: the button closes
        // without asking, where Escape asks.
        QVERIFY(!intrebareModificari());
    }

    // A quantity mistyped with a letter: 0 in the totals, marked beside the field at once, and
    // neither button issues or saves the invoice: the line and its field are named and nothing
    // is sent. A decimal comma stays a number; a word is no figure mistyped and goes as typed.
    void aLetterInAQuantityIssuesNothing()
    {
        QWidget *form = deschide(u"factură"_s);
        QVERIFY(form);
        // With the payer chosen and the line given a name and a price, the quantity is the one odd
        // value left when the buttons are pressed.
        QTest::mouseClick(form->findChild<QWidget *>(u"cardClient"_s), Qt::LeftButton);
        auto *clienti = test_fixture::dialogDeschis<_ClientPicker>(form, u"clientPicker"_s);
        QVERIFY(clienti);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(clienti, u"listaClientiPicker"_s), u"Vasilescu Elena"_s));
        QTRY_COMPARE(test_fixture::texte(form, u"numeClient"_s).value(0), u"Vasilescu Elena"_s);
        QLineEdit *cantitate = campEditor(form, u"cantitate"_s);
        tasteaza(campEditor(form, u"denumire"_s), u"Abonament"_s);
        tasteaza(campEditor(form, u"pret"_s), u"10"_s);
        tasteaza(cantitate, u"2,5"_s);
        QCOMPARE(motivAratat(cantitate), QString());
        // 2.5 × 10 = 25.00, and the line's starting rate of 21% adds 5.25, which makes 30.25.
        QCOMPARE(test_fixture::texte(form, u"total"_s).value(0), u"30.25 RON"_s);
        tasteaza(cantitate, u"15x"_s);
        QCOMPARE(motivAratat(cantitate), u"„15x” pare un număr tastat greșit."_s);
        // The letter makes the whole quantity count as 0. Reading just the digits would have given
        // 15 × 10 = 150, or 181.50 with the rate.
        QCOMPARE(test_fixture::texte(form, u"total"_s).value(0), u"0.00 RON"_s);
        m_demo.server.clearRequests();
        for (const QString &buton : {u"emite"_s, u"salveazaCiorna"_s}) {
            QTest::mouseClick(form->findChild<QPushButton *>(buton), Qt::LeftButton);
            QTRY_COMPARE(test_fixture::ultimulSnack(form->window()), u"Linia 1, Cant.: „15x” pare un număr tastat greșit."_s);
            // The click was on a button, so the focus has to be moved by the form back to the
            // field that stopped the save.
            QTRY_COMPARE(form->window()->focusWidget(), cantitate);
            QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_factura_save"_s), 0);
            QCOMPARE(top(), form);
        }
        // No digit in it, so it is not taken for a slip of the keyboard: no mark, still 0 in the
        // total, and the draft may be saved.
        tasteaza(cantitate, u"cincisprezece"_s);
        QCOMPARE(motivAratat(cantitate), QString());
        QCOMPARE(test_fixture::texte(form, u"total"_s).value(0), u"0.00 RON"_s);
        tasteaza(campEditor(form, u"pret"_s), u"2,5"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaCiorna"_s), Qt::LeftButton);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_factura_save"_s), 1);
        const QJsonObject linie =
            m_demo.server.last(u"cantina_factura_save"_s).json.toObject().value(u"linii"_s).toArray().at(0).toObject();
        // The word is sent unchanged, while the price typed as "2,5" goes out as "2.5". Both are
        // JSON strings, and the comparison would fail on a number.
        QCOMPARE(linie.value(u"cantitate"_s), QJsonValue(u"cincisprezece"_s));
        QCOMPARE(linie.value(u"pret_unitar"_s), QJsonValue(u"2.5"_s));
    }

    // A figure of a stock document or a cash payment mistyped with a letter is marked where it
    // is typed, and the save stops on it, naming its field, with nothing sent.
    void aMistypedFigureStopsTheDocument_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("alte");   // "field=text" typed first, all valid
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("text");
        // The refusal as the save words it, with the field's label, and the line's number where
        // there are lines. The part after the first ": " is what the mark beside the field says.
        QTest::addColumn<QString>("refuz");
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("actiune");
        QTest::newRow("stock entry quantity") << u"intrare"_s << QStringList() << u"cantitate"_s << u"2x"_s
                                              << u"Linia 1, Cantitate: „2x” pare un număr tastat greșit."_s
                                              << u"salveaza"_s << u"cantina_intrare_save"_s;
        // The last character is the letter O and not a zero, as in "2O" further down: a slip that
        // is hard to see on the screen.
        QTest::newRow("stock entry price") << u"intrare"_s << QStringList() << u"pretUnitar"_s << u"4,5O"_s
                                           << u"Linia 1, Preț unitar: „4,5O” pare un număr tastat greșit."_s
                                           << u"salveaza"_s << u"cantina_intrare_save"_s;
        QTest::newRow("recipe quantity") << u"rețetă"_s << QStringList{u"denumire=Ceai"_s} << u"cantitate"_s
                                         << u"0,8kg"_s << u"Linia 1, Cantitate: „0,8kg” pare un număr tastat greșit."_s
                                         << u"salveaza"_s << u"cantina_reteta_save"_s;
        QTest::newRow("payout amount") << u"plată"_s << QStringList{u"descriere=Pâine"_s} << u"suma"_s << u"5x"_s
                                       << u"Sumă (RON): „5x” pare un număr tastat greșit."_s << u"salveaza"_s
                                       << u"cantina_casa_plata_save"_s;
        // Nothing else is typed first, since the dialog opens from a stored recipe.
        QTest::newRow("portions produced") << u"producție"_s << QStringList() << u"portii"_s << u"2O"_s
                                           << u"Număr porții: „2O” pare un număr tastat greșit."_s << u"produc"_s
                                           << u"cantina_reteta_produce"_s;
    }
    void aMistypedFigureStopsTheDocument()
    {
        QFETCH(QString, editor);
        QFETCH(QStringList, alte);
        QFETCH(QString, camp);
        QFETCH(QString, text);
        QFETCH(QString, refuz);
        QFETCH(QString, buton);
        QFETCH(QString, actiune);
        const auto [e, gresit] = tasteazaIn(editor, alte, camp, text);
        // A field found implies an editor found, so one check covers both.
        QVERIFY(gresit);
        // For the payout, "Sumă (RON): „5x” pare un număr tastat greșit." leaves „5x” pare un
        // număr tastat greșit. to be matched.
        QCOMPARE(motivAratat(gresit), refuz.section(u": "_s, 1));
        m_demo.server.clearRequests();
        QTest::mouseClick(e->findChild<QAbstractButton *>(buton), Qt::LeftButton);
        // A dialog is a window of its own and shows the refusal in its red line. A page is
        // embedded in the view, so its refusal is looked for among the snacks of the window around
        // it.
        if (e->isWindow())
            QCOMPARE(refuzInDialog(e), refuz);
        else
            QTRY_COMPARE(test_fixture::ultimulSnack(e->window()), refuz);
        QTRY_COMPARE(e->window()->focusWidget(), gresit);
        QCOMPARE(cantina_test::cereri(m_demo.server, actiune), 0);
        // A refused save must not close the editor, be it page or dialog.
        QVERIFY(e->isVisible());
    }

    // What the forms leave to the server: a day in another form or that does not exist, and a
    // number that does not read (taken as its default), marked nowhere and sent.
    void aValueTheFormDoesNotCheckIsSent_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("alte");   // "field=text" typed first
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QString>("cheie");
        // Written as JSON so that a row also states the type: "\"21%\"" expects the string as
        // typed, while a bare 21 expects a number.
        QTest::addColumn<QString>("trimis");   // the value at `cheie`, as JSON
        QTest::newRow("receipt date") << u"încasare"_s << QStringList{u"suma=10"_s} << u"data"_s << u"2026-02-31"_s
                                      << u"salveaza"_s << u"cantina_incasare_save"_s << u"data"_s << u"\"2026-02-31\""_s;
        // Not a save but a reload: the day typed goes into the request that fetches the register,
        // under the key de_la.
        QTest::newRow("register period") << u"registru"_s << QStringList() << u"deLa"_s << u"2026-13-01"_s
                                         << u"reincarca"_s << u"cantina_registru_casa"_s << u"de_la"_s
                                         << u"\"2026-13-01\""_s;
        QTest::newRow("payer's id date")
            << u"plătitor"_s
            << QStringList{u"camp_nume=Pop"_s, u"camp_prenume=Ana"_s, u"camp_cnp=2880415041128"_s, u"camp_adresa=Str. Mică 1"_s}
            << u"camp_act_data"_s << u"31.12.2020"_s << u"salveaza"_s << u"cantina_client_save"_s << u"act_data"_s
            << u"\"31.12.2020\""_s;
        QTest::newRow("payout date") << u"plată"_s << QStringList{u"descriere=Pâine"_s, u"suma=5"_s} << u"data"_s
                                     << u"ieri"_s << u"salveaza"_s << u"cantina_casa_plata_save"_s << u"data"_s
                                     << u"\"ieri\""_s;
        QTest::newRow("payout amount unreadable") << u"plată"_s << QStringList{u"descriere=Pâine"_s} << u"suma"_s
                                                  << u"cinci"_s << u"salveaza"_s << u"cantina_casa_plata_save"_s
                                                  << u"suma"_s << u"0"_s;
        QTest::newRow("default rate") << u"setări"_s << QStringList() << u"tva_implicit"_s << u"21%"_s
                                      << u"salveazaSetari"_s << u"cantina_setari_set"_s << u"tva_implicit"_s
                                      << u"\"21%\""_s;
        QTest::newRow("product price") << u"produs"_s << QStringList{u"denumire=Ceai"_s} << u"pret"_s << u"12 lei"_s
                                       << u"salveaza"_s << u"cantina_produs_save"_s << u"pret"_s << u"0"_s;
        // The product's rate falls back to 21 when "9 %" does not read, whereas the default rate
        // in the settings row above is sent as the text typed.
        QTest::newRow("product rate") << u"produs"_s << QStringList{u"denumire=Ceai"_s, u"pret=3"_s} << u"tva"_s
                                      << u"9 %"_s << u"salveaza"_s << u"cantina_produs_save"_s << u"cota_tva"_s << u"21"_s;
        // "7a" does not become 7: the whole text fails to read, and the number falls back to 1.
        QTest::newRow("series number") << u"serie"_s << QStringList{u"serie=B"_s} << u"nextNr"_s << u"7a"_s
                                       << u"salveaza"_s << u"cantina_serie_save"_s << u"next_nr"_s << u"1"_s;
        QTest::newRow("initial stock") << u"ingredient"_s << QStringList{u"denumire=Orez"_s} << u"stoc"_s << u"2 kg"_s
                                       << u"salveaza"_s << u"cantina_ingredient_save"_s << u"stoc_curent"_s << u"0"_s;
        QTest::newRow("ingredient price") << u"ingredient"_s << QStringList{u"denumire=Orez"_s} << u"pret"_s
                                          << u"abc"_s << u"salveaza"_s << u"cantina_ingredient_save"_s
                                          << u"pret_referinta"_s << u"0"_s;
        // The price has a request of its own, cantina_componenta_pret_save, so this row can only
        // look at the name; the end of the test checks that no price request was made.
        QTest::newRow("component price") << u"componentă"_s << QStringList{u"denumire=Supă"_s} << u"pret"_s
                                         << u"9,5 lei"_s << u"salveaza"_s << u"cantina_componenta_save"_s
                                         << u"denumire"_s << u"\"Supă\""_s;
        // The same slip that stops a stock entry goes through here: with letters O for zeros the
        // price does not read and is sent as 0.
        QTest::newRow("price with a letter O") << u"preț"_s << QStringList() << u"pret"_s << u"2,OO"_s
                                               << u"salveaza"_s << u"cantina_componenta_pret_save"_s << u"pret"_s
                                               << u"0"_s;
        QTest::newRow("picker's new product") << u"produs nou"_s << QStringList() << u"tva"_s << u"9 %"_s
                                              << u"salveaza"_s << u"cantina_produs_save"_s << u"cota_tva"_s << u"21"_s;
        QTest::newRow("production date") << u"producție"_s << QStringList{u"portii=20"_s} << u"data"_s
                                         << u"16/12/2026"_s << u"produc"_s << u"cantina_reteta_produce"_s << u"data"_s
                                         << u"\"16/12/2026\""_s;
    }
    void aValueTheFormDoesNotCheckIsSent()
    {
        QFETCH(QString, editor);
        QFETCH(QStringList, alte);
        QFETCH(QString, camp);
        QFETCH(QString, text);
        QFETCH(QString, buton);
        QFETCH(QString, actiune);
        QFETCH(QString, cheie);
        QFETCH(QString, trimis);
        const auto [e, tastat] = tasteazaIn(editor, alte, camp, text);
        QVERIFY(tastat);
        // An empty answer here stands for no mark beside the field, and the save below has to go
        // through.
        QCOMPARE(motivAratat(tastat), QString());
        m_demo.server.clearRequests();
        QTest::mouseClick(e->findChild<QAbstractButton *>(buton), Qt::LeftButton);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, actiune), 1);
        // QJsonDocument parses only an array or an object at the top, so the bare value is
        // wrapped: 21 becomes [21], and its first element is compared.
        const QJsonValue asteptat = QJsonDocument::fromJson(QByteArray("[") + trimis.toUtf8() + QByteArray("]")).array().at(0);
        // QJsonValue compares types too, so the number 0 and the string "0" would not match.
        QCOMPARE(m_demo.server.last(actiune).json.toObject().value(cheie), asteptat);
        // An unreadable price adds the component without one.
        if (editor == u"componentă")
            QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_componenta_pret_save"_s), 0);
    }

    // A line's delete button takes it away at once, data and all, with no question (nothing
    // is written before the save). The focus goes to the next line's first field, where Space
    // deletes nothing.
    void spaceAfterALineWentDeletesNothing_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("card");
        // The field that gets a different text in each line, to tell which of the two survives.
        QTest::addColumn<QString>("camp");
        QTest::newRow("invoice") << u"factură"_s << u"linie"_s << u"denumire"_s;
        QTest::newRow("stock entry") << u"intrare"_s << u"linieIntrare"_s << u"cantitate"_s;
        QTest::newRow("recipe") << u"rețetă"_s << u"linieReteta"_s << u"cantitate"_s;
    }
    void spaceAfterALineWentDeletesNothing()
    {
        QFETCH(QString, editor);
        QFETCH(QString, card);
        QFETCH(QString, camp);
        QWidget *form = deschide(editor);
        QVERIFY(form);
        const auto carduri = [form, &card] {
            // A card removed with deleteLater() remains a child of the form until its deferred
            // delete is delivered. Delivering these first keeps findChildren from counting cards
            // that are already on their way out.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return form->findChildren<QWidget *>(card);
        };
        QTRY_COMPARE(carduri().size(), 1);
        apasa(form, u"adaugaLinie"_s);
        QTRY_COMPARE(carduri().size(), 2);
        // The cards are fetched again at each use, since pointers kept from before a deletion
        // could point at a destroyed card. The texts 3 and 4 mark the first and the second line.
        tasteaza(carduri().at(0)->findChild<QLineEdit *>(camp), u"3"_s);
        tasteaza(carduri().at(1)->findChild<QLineEdit *>(camp), u"4"_s);
        auto *sterge = carduri().at(0)->findChild<QToolButton *>(u"stergeLinie"_s);
        // The button is worked from the keyboard, so it holds the focus at the moment its line
        // goes, and the focus has to end up somewhere else.
        sterge->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sterge, Qt::Key_Space);
        QTRY_COMPARE(carduri().size(), 1);
        QLineEdit *ramasa = carduri().at(0)->findChild<QLineEdit *>(camp);
        // The 4 shows that the first line went and the second kept its data.
        QCOMPARE(ramasa->text(), u"4"_s);
        QTRY_COMPARE(form->window()->focusWidget(), ramasa);
        // A second Space, sent to whatever has the focus now. On a delete button it would take
        // away the last line too.
        QTest::keyClick(form->window()->focusWidget(), Qt::Key_Space);
        QCOMPARE(carduri().size(), 1);
        // A confirmation dialog may exist as long as it is not shown; with none at all the loop
        // passes.
        for (QDialog *d : form->findChildren<QDialog *>(u"confirmaActiune"_s))
            QVERIFY(!d->isVisible());
    }

    // A linked pupil goes at once, without a question; the focus moves to "Adaugă elev",
    // not to the next pupil's remove button.
    void aRemovedPupilLeavesTheFocusOffTheNextRemove()
    {
        QWidget *lista = tile(u"Clienți"_s, u"cantinaClientiScreen"_s);
        QVERIFY(lista);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(lista, u"listaClienti"_s), u"Vasilescu Elena"_s));
        auto *form = qobject_cast<CantinaClientFormScreen *>(paginaNumita(u"cantinaClientFormScreen"_s));
        QVERIFY(form);
        // The demo payer has two pupils. Waiting for both buttons as well as for the flag makes
        // sure that their rows have been built.
        QTRY_VERIFY(form->stare().eleviIncarcati && form->findChildren<QToolButton *>(u"scoateElev"_s).size() == 2);
        auto *scoate = form->findChildren<QToolButton *>(u"scoateElev"_s).at(0);
        scoate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(scoate, Qt::Key_Space);
        // The pupil leaves the form's state first; nothing is sent until the payer is saved, as
        // the count at the end confirms.
        QTRY_COMPARE(form->stare().elevi.size(), 1);
        QTRY_COMPARE(form->window()->focusWidget(), form->findChild<QWidget *>(u"adaugaElev"_s));
        // The pupil taken off is a change: leaving asks.
        QTest::mouseClick(form->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        QVERIFY(raspundeModificari(u"iesiFaraSalvare"_s));
        // The very list page the test started from, not another one like it.
        QTRY_COMPARE(top(), lista);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_client_save"_s), 0);
    }

    // A deletion's question never has its red button as the default: Enter does not delete.
    void enterDoesNotConfirmADeletion()
    {
        QWidget *lista = tile(u"Facturi & e-Factura"_s, u"cantinaFacturiScreen"_s);
        QVERIFY(lista);
        kit::ListaCarduri *facturi = lista_fixture::lista(lista, u"listaFacturi"_s);
        // The row has to be there before its menu is opened, as the list is filled after the page
        // is shown.
        QTRY_VERIFY(lista_fixture::rand(facturi, u"CANT 1 · Ionescu C. Andrei"_s) >= 0);
        QVERIFY(lista_fixture::dinMeniu(facturi, lista_fixture::rand(facturi, u"CANT 1 · Ionescu C. Andrei"_s), u"Șterge"_s));
        QDialog *intrebare = test_fixture::dialogDeschis(lista, u"confirmaStergere"_s);
        QVERIFY(intrebare);
        auto *sterge = intrebare->findChild<QPushButton *>(u"confirma"_s);
        // Both properties matter: in a QDialog a push button is autoDefault unless told otherwise,
        // and such a button becomes the default as soon as it has the focus.
        QVERIFY(!sterge->isDefault() && !sterge->autoDefault());
        // If Enter did confirm, the deletion would show up in the count below; Escape then closes
        // the question.
        QTest::keyClick(intrebare, Qt::Key_Return);
        QTest::keyClick(intrebare, Qt::Key_Escape);
        QTRY_VERIFY(!intrebare->isVisible());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_factura_sterge"_s), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it, in
// the line that follows.
QTEST_MAIN(TstCantinaModificari)
#include "tst_cantina_modificari.moc"
