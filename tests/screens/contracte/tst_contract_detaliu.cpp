/*
 * Drives the contract page and its preview through their widgets and coroutines, against a demo
 * server that keeps the contracts in one document. A test finds its contract with contractNr(),
 * opens it with detaliu() or preview(), which wait for loading to end, then clicks, types or
 * awaits a method and compares the screen, the recorded requests and the files written. seteaza()
 * and injectFault() make the server refuse or delay. init() puts back the document and empties the
 * faults, the request log and the opened URLs, so counts start from zero, while the session from
 * initTestCase() is shared.
 */
#include "screens/contracte/contract_detail_screen.h"
#include "screens/contracte/contract_preview_screen.h"

#include "contracte_test_fixture.h"

#include "core/ceas.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/platform_paths.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/zip_archive.h"
#include "platform/system/desktop_opener.h"
#include "support/demo_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_salvare.h"
#include "widgets/inel_progres.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/text_crescator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Reads one field from the entries of the "module" array in a sent body, in the order sent. An
// entry without the field gives 0 and is not skipped, so a missing key shows up in the comparison.
QList<int> moduleTrimiseDetaliu(const QJsonObject &corp, const QString &cheie)
{
    QList<int> out;
    for (const QJsonValue &v : corp.value(u"module"_s).toArray())
        out.append(v.toObject().value(cheie).toInt());
    return out;
}

// The same reading for the page's own list, so that what is shown can be compared with what was
// sent.
QList<int> idsAtasateDetaliu(const QList<QJsonObject> &atasate)
{
    QList<int> out;
    for (const QJsonObject &o : atasate)
        out.append(o.value(u"modul_id"_s).toInt());
    return out;
}

// Types `text` in place of what the field holds, as a person does (click, select all, type).
void tasteazaInLocDetaliu(QWidget *camp, const QString &text)
{
    // For a text edit the callers pass its viewport(), because that is the widget which receives
    // the mouse in a scroll area.
    QTest::mouseClick(camp, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(camp, text);
}

// Opens the signature menu with a click and picks its entry `text`.
void alegeDinMeniuSemnatura(QWidget *ecran, const QString &text)
{
    auto *buton = ecran->findChild<QToolButton *>(u"meniuSemnatura"_s);
    // Queued before the click, since an open menu may run its own event loop and keep the click
    // below from returning until it closes. The button is the timer's context, so the pick is
    // dropped if the button is destroyed first.
    QTimer::singleShot(0, buton, [text] {
        QMenu *m = nullptr;
        (void)QTest::qWaitFor([&m] { return (m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }, 3000);
        // No menu within three seconds: nothing is picked, and the caller's own check then fails.
        if (!m)
            return;
        for (QAction *a : m->actions())
            if (a->text() == text) {
                QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
                return;
            }
        // An entry that is not found must still close the menu, or the click that opened it could
        // stay blocked.
        m->close();
    });
    QTest::mouseClick(buton, Qt::LeftButton);
}

// Sends a real mouse click to the button with this object name. The name must exist on the screen,
// because the lookup's result is used unchecked.
void apasaInBaraDetaliu(QWidget *ecran, const QString &nume)
{
    QTest::mouseClick(ecran->findChild<QToolButton *>(nume), Qt::LeftButton);
}

} // namespace

// A contract's page and its preview, offscreen against the stand-in on 15 March 2026.
class TstContractDetaliu final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The contracts as they stood before the first test; init() writes them back, which also
    // undoes the switches set through seteaza().
    QJsonObject m_documentInitial;
    // The opener installed by the session appends to this list by address, so the list must
    // outlive it; cleanupTestCase() takes the opener away.
    QList<QUrl> m_deschise;

    // Reads the list from the server at every call, so it shows the stored state of that moment,
    // and its request is recorded like any other. An unknown number gives an empty Contract and no
    // failure here.
    Contract contractNr(const QString &numar)
    {
        const contracte::Lista<Contract> toate = await(contracte::ContracteService::getContracte());
        for (const Contract &c : toate.items)
            if (c.numarContract == numar)
                return c;
        return {};
    }

    // Returns the page only after both its reads, modules and documents, are over. The wait sits
    // in a lambda because the macro returns without a value; after a timeout the page is still
    // returned and the test is already marked failed.
    std::unique_ptr<ContractDetailScreen> detaliu(const QString &numar)
    {
        auto w = std::make_unique<ContractDetailScreen>(contractNr(numar));
        w->resize(900, 700);
        w->show();
        [&] { QTRY_VERIFY(!w->incarcaModule() && !w->incarcaDocumente()); }();
        return w;
    }

    // `module` is the draft shown when the server has no saved content for the contract. Without
    // `client` the placeholders about the client stay blank.
    std::unique_ptr<ContractPreviewScreen> preview(const Contract &c, QList<QJsonObject> module,
                                                   std::optional<Client> client = std::nullopt)
    {
        auto w = std::make_unique<ContractPreviewScreen>(c, std::move(module), std::move(client));
        w->resize(900, 800);
        w->show();
        [&] { QTRY_VERIFY(!w->stare().loading); }();
        return w;
    }

    // Changes one key and writes the whole document back, leaving the rest as it was. Some keys
    // are data, such as "imagini"; others, such as "refuza_update", make the server refuse an
    // operation.
    void seteaza(const QString &cheie, const QJsonValue &valoare)
    {
        QJsonObject doc = m_demo.server.store().document(u"contracte"_s);
        doc.insert(cheie, valoare);
        m_demo.server.store().setDocument(u"contracte"_s, doc);
    }

    // The two entries differ on purpose: one carries "modul_id" and the other only "id", and the
    // second holds markup, an ampersand, quotes and a placeholder with no value. The tests on
    // placeholders and on the Word file depend on these texts.
    static QList<QJsonObject> moduleDraft()
    {
        return {QJsonObject{{u"modul_id"_s, 2}, {u"titlu"_s, u"Obiectul"_s},
                            {u"continut"_s, u"Client {{client_denumire}}, valoare {{valoare_totala}} {{moneda}}."_s}},
                QJsonObject{{u"id"_s, 3}, {u"titlu"_s, u"Plata"_s}, {u"continut"_s, u"<b>Plata</b> & \"restul\" {{alt}}"_s}}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_documentInitial = m_demo.server.store().document(u"contracte"_s);
        // Signing in also fixes the clock at 15 March 2026, the date addDocument() expects in the
        // body it sends.
        contracte_test::pornesteSesiune(&m_deschise);
    }

    void cleanupTestCase()
    {
        contracte_test::opresteSesiune();
    }

    void init()
    {
        m_demo.server.store().setDocument(u"contracte"_s, m_documentInitial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
    }

    void detailTabs()
    {
        auto ecran = detaliu(u"1/2026"_s);
        QCOMPARE(ecran->taburi()->count(), 3);
        QCOMPARE(ecran->taburi()->tabText(2), u"Documente"_s);
        const QList<QWidget *> randuri = ecran->findChildren<QWidget *>(u"randDetaliu"_s);
        QCOMPARE(randuri.size(), 10);   // no observations: no row for them
        QStringList valori;
        for (QLabel *v : ecran->findChildren<QLabel *>(u"valoareDetaliu"_s))
            valori.append(v->text());
        QVERIFY(valori.contains(u"12000.0 RON"_s));
        QVERIFY(valori.contains(u"Activ"_s));
        QCOMPARE(idsAtasateDetaliu(ecran->moduleAtasate()), (QList<int>{1, 2, 3}));
        QCOMPARE(ecran->findChild<QLabel *>(u"numarModule"_s)->text(), u"3 module"_s);
        QCOMPARE(ecran->listaModule()->count(), 3);
        QCOMPARE(ecran->documente().size(), 2);
        QCOMPARE(ecran->findChild<QLabel *>(u"numarDocumente"_s)->text(), u"2 documente"_s);
        QCOMPARE(ecran->findChildren<QLabel *>(u"subtitluDocument"_s).first()->text(),
                 u"Act adițional • 1 • 2026-03-01"_s);
        saveScreenshot(ecran.get(), u"contract_detaliu_detalii"_s);
        ecran->taburi()->setCurrentIndex(1);
        auto *card = ecran->listaModule()->itemWidget(ecran->listaModule()->item(0));
        // Opening the card is what brings its remove button into view; focusAfterRemoving() finds
        // the right button by the same rule.
        card->findChild<QToolButton *>(u"deschideModul"_s)->click();
        QTRY_VERIFY(card->findChild<QPushButton *>(u"eliminaModul"_s)->isVisible());
        saveScreenshot(ecran.get(), u"contract_detaliu_module"_s);
        ecran->taburi()->setCurrentIndex(2);
        saveScreenshot(ecran.get(), u"contract_detaliu_documente"_s);

        // Only the copy in memory gets the observations, nothing is stored: the details are drawn
        // from the Contract handed to the page, and the row count goes from 10 to 11.
        Contract cuObservatii = ecran->contract();
        cuObservatii.observatii = u"Plata trimestrială"_s;
        ContractDetailScreen alt(cuObservatii);
        QCOMPARE(alt.findChildren<QWidget *>(u"randDetaliu"_s).size(), 11);
        // The second page starts its reads without being shown. Waiting for them keeps its replies
        // from arriving in the next test.
        QTRY_VERIFY(!alt.incarcaModule() && !alt.incarcaDocumente());
    }

    // A contract with nothing attached, whose document read is refused: both empty texts.
    void emptyTabs()
    {
        // The contract is found before the log is cleared and the fault is set, so this lookup is
        // neither refused nor counted below.
        const Contract c = contractNr(u"CTR-20"_s);
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"list"_s, fault(500, R"({"success":false,"message":"Nu"})"));
        ContractDetailScreen ecran(c);
        ecran.resize(800, 600);
        ecran.show();
        QTRY_VERIFY(!ecran.incarcaModule() && !ecran.incarcaDocumente());
        QVERIFY(ecran.moduleAtasate().isEmpty());
        QCOMPARE(ecran.findChild<QStackedWidget *>(u"corpModule"_s)->currentWidget()->objectName(),
                 u"golModuleAtasate"_s);
        QCOMPARE(ecran.findChild<QStackedWidget *>(u"paginiDocumente"_s)->currentWidget()->objectName(),
                 u"golDocumente"_s);
        // With no modules the counter is blank and does not read "0 module".
        QCOMPARE(ecran.findChild<QLabel *>(u"numarModule"_s)->text(), QString());
        kit::ruleazaFundal(ecran._previzualizeaza());
        QTRY_VERIFY(contracte_test::snackuri(&ecran).contains(u"Adăugați module pentru a previzualiza contractul"_s));
        QCOMPARE(m_demo.server.count(u"list"_s), 2);   // documents and the library; no client read
    }

    // Leaving the page while the preview's client list is on its way: the late reply finds it
    // gone and touches nothing of it.
    void previewLeftDuringClientRead()
    {
        auto ecran = detaliu(u"1/2026"_s);
        QVERIFY(!ecran->moduleAtasate().isEmpty());
        m_demo.server.clearRequests();
        // The reply is held for 300 ms, long enough for the page to be destroyed while it is on
        // its way.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":[{"id":1,"denumire":"Alfa"}]})", 300));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"vizionareContract"_s), Qt::LeftButton);
        // The page may go only after the request has reached the server; destroyed earlier, it
        // might leave no late reply to test.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        // Several services use the action name "list", so the file at the end of the path tells
        // that this is the client read.
        QCOMPARE(m_demo.server.last(u"list"_s).path.section(u'/', -1), u"clienti.php"_s);
        ecran.reset();
        // Lets the held reply arrive with the page gone, which is the moment a stale pointer would
        // be used.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"list"_s), 1);
    }

    // The first of three dragged to the end: 0, 1, 2 in the new order, and no reload.
    void reorder()
    {
        auto ecran = detaliu(u"1/2026"_s);
        const int citiri = m_demo.server.count(u"get_module"_s);
        QListWidget *lista = ecran->listaModule();
        // As a drop reports it: the row moved in the view, then the list follows.
        lista->model()->moveRow({}, 0, {}, 3);
        QTRY_COMPARE(m_demo.server.count(u"set_module"_s), 1);
        const QJsonObject corp = m_demo.server.last(u"set_module"_s).json.toObject();
        QCOMPARE(moduleTrimiseDetaliu(corp, u"modul_id"_s), (QList<int>{2, 3, 1}));
        QCOMPARE(moduleTrimiseDetaliu(corp, u"ordine"_s), (QList<int>{0, 1, 2}));
        QCOMPARE(idsAtasateDetaliu(ecran->moduleAtasate()), (QList<int>{2, 3, 1}));
        // The cards have to follow the move as well: module 1 now sits in the last one, whose
        // label counts from 1 and reads "3", while the "ordine" sent for it is 2.
        QTRY_COMPARE(lista->itemWidget(lista->item(2))->findChild<QLabel *>(u"titluModulAtasat"_s)->text(),
                     u"Părțile contractante"_s);
        QCOMPARE(lista->itemWidget(lista->item(2))->findChild<QLabel *>(u"pozitieModul"_s)->text(), u"3"_s);
        QCOMPARE(m_demo.server.count(u"get_module"_s), citiri);
    }

    // A refused order says so and shows the back office's order again.
    void reorderRefused()
    {
        auto ecran = detaliu(u"1/2026"_s);
        seteaza(u"refuza_set_module"_s, true);
        // Would bring the third module to the front, giving 3, 1, 2. The refusal makes the page
        // read the list again, so 1, 2, 3 proves that the local order was thrown away.
        awaitVoid(ecran->_reordoneazaModule(2, 0));
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Modulele nu au putut fi salvate."_s));
        QTRY_VERIFY(!ecran->incarcaModule());
        QCOMPARE(idsAtasateDetaliu(ecran->moduleAtasate()), (QList<int>{1, 2, 3}));
    }

    void removeAndAttach()
    {
        auto ecran = detaliu(u"1/2026"_s);
        // The argument is a position and not a module id: position 1 holds module 2, so 1 and 3
        // remain.
        awaitVoid(ecran->_stergeModul(1));
        QCOMPARE(moduleTrimiseDetaliu(m_demo.server.last(u"set_module"_s).json.toObject(), u"modul_id"_s),
                 (QList<int>{1, 3}));
        QTRY_VERIFY(!ecran->incarcaModule());
        QCOMPARE(idsAtasateDetaliu(ecran->moduleAtasate()), (QList<int>{1, 3}));

        // Started in the background because the coroutine waits for the dialog's answer; awaiting
        // it here would keep the test from ever reaching the dialog.
        kit::ruleazaFundal(ecran->_adaugaModul());
        auto *dialog = dialogDeschis<QDialog>(ecran.get(), u"dialogAdaugaModul"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), QSize(500, 400));
        auto *candidati = dialog->findChild<QListWidget *>(u"candidatiModul"_s);
        QCOMPARE(candidati->count(), 3);   // 2, 4 and 6, in the library's order
        QWidget *primul = candidati->itemWidget(candidati->item(0));
        QCOMPARE(primul->findChild<QLabel *>(u"ordineCandidat"_s)->text(), u"2"_s);
        QCOMPARE(primul->findChild<QLabel *>(u"titluCandidat"_s)->text(), u"Obiectul contractului"_s);
        QVERIFY(primul->findChild<QLabel *>(u"textCandidat"_s)->text().endsWith(u"..."_s));
        saveScreenshot(dialog, u"contract_detaliu_adauga_modul"_s);
        // The item's rectangle is used as a click position, so the dialog must be on screen and
        // laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(candidati->viewport(), Qt::LeftButton, {}, candidati->visualItemRect(candidati->item(2)).center());
        QTRY_COMPARE(m_demo.server.count(u"set_module"_s), 2);
        const QJsonObject corp = m_demo.server.last(u"set_module"_s).json.toObject();
        // The chosen module 6 goes to the end, and the places are numbered anew from 0 with no gap
        // left by the removed one.
        QCOMPARE(moduleTrimiseDetaliu(corp, u"modul_id"_s), (QList<int>{1, 3, 6}));
        QCOMPARE(moduleTrimiseDetaliu(corp, u"ordine"_s), (QList<int>{0, 1, 2}));
        QTRY_COMPARE(idsAtasateDetaliu(ecran->moduleAtasate()), (QList<int>{1, 3, 6}));

        seteaza(u"refuza_set_module"_s, true);
        awaitVoid(ecran->_stergeModul(0));
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Modulele nu au putut fi salvate."_s));
    }

    // "Elimină" pressed from the keyboard: once the list is read again the keyboard is on the
    // list, and a second Space takes nothing more away.
    void focusAfterRemoving()
    {
        auto ecran = detaliu(u"1/2026"_s);
        // Key focus works only in an active window, so without this the focus checks below would
        // say nothing about the page.
        ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ecran.get()));
        QTabBar *taburi = ecran->taburi()->tabBar();
        QTest::mouseClick(taburi, Qt::LeftButton, {}, taburi->tabRect(1).center());
        QListWidget *lista = ecran->listaModule();
        QTRY_VERIFY(lista->isVisible());
        auto *deschide = lista->findChildren<QToolButton *>(u"deschideModul"_s).value(0);
        QVERIFY(deschide);
        QTest::mouseClick(deschide, Qt::LeftButton);
        QPushButton *elimina = nullptr;
        // Remove buttons exist in closed cards too; the visible one belongs to the card just
        // opened.
        for (QPushButton *b : lista->findChildren<QPushButton *>(u"eliminaModul"_s))
            if (b->isVisible())
                elimina = b;
        QVERIFY(elimina);
        elimina->setFocus(Qt::TabFocusReason);
        QTest::keyClick(elimina, Qt::Key_Space);
        QTRY_COMPARE(m_demo.server.count(u"set_module"_s), 1);
        QTRY_VERIFY(!ecran->incarcaModule());
        QTRY_COMPARE(idsAtasateDetaliu(ecran->moduleAtasate()).size(), 2);
        // The pressed button disappears when the list is rebuilt. The focus must end on the list
        // itself: on another remove button, the next Space would take away a second module.
        QTRY_COMPARE(ecran->focusWidget(), lista);
        QTest::keyClick(ecran->focusWidget(), Qt::Key_Space);
        QCOMPARE(m_demo.server.count(u"set_module"_s), 1);
    }

    void allAttached()
    {
        auto ecran = detaliu(u"12"_s);   // forty entries over the whole library
        QCOMPARE(ecran->moduleAtasate().size(), 40);
        // Awaited directly, unlike in removeAndAttach(), because with nothing left to attach the
        // coroutine ends with a message and opens no dialog.
        awaitVoid(ecran->_adaugaModul());
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Toate modulele sunt deja atașate"_s));
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogAdaugaModul"_s));
    }

    // The dialog sends first and closes only when the back office took it.
    void addDocument()
    {
        auto ecran = detaliu(u"1/2026"_s);
        kit::ruleazaFundal(ecran->_adaugaDocument());
        auto *dialog = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"dialogDocumentNou"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->width(), 400);
        QCOMPARE(dialog->findChild<QComboBox *>(u"tipDocument"_s)->currentData().toString(), u"proces_verbal"_s);
        // Spaces alone do not count as a title, so the button stays off.
        dialog->findChild<QLineEdit *>(u"titluDocumentNou"_s)->setText(u"   "_s);
        QVERIFY(!dialog->butonSalveaza()->isEnabled());
        // Index 3 is the type sent as "anexa", checked in the body below.
        dialog->findChild<QComboBox *>(u"tipDocument"_s)->setCurrentIndex(3);
        dialog->findChild<QLineEdit *>(u"titluDocumentNou"_s)->setText(u" Anexa 2 "_s);
        m_demo.server.injectFault(u"add"_s, fault(200, R"({"success":false,"message":"Titlu duplicat"})"));
        dialog->butonSalveaza()->click();
        QTRY_COMPARE(dialog->eroare(), u"Titlu duplicat"_s);
        QVERIFY(dialog->isVisible());
        m_demo.server.clearFaults();
        // The same dialog sends again with what was typed, so a refusal costs the user nothing.
        dialog->butonSalveaza()->click();
        QTRY_COMPARE(ecran->documente().size(), 3);
        const QJsonObject trimis = m_demo.server.last(u"add"_s).json.toObject();
        QCOMPARE(trimis.value(u"contract_id"_s).toInt(), 1);
        QCOMPARE(trimis.value(u"tip_document"_s).toString(), u"anexa"_s);
        // The title was typed with a space at both ends and must be sent without them.
        QCOMPARE(trimis.value(u"titlu"_s).toString(), u"Anexa 2"_s);
        QCOMPARE(trimis.value(u"numar_document"_s).toString(), QString());
        QCOMPARE(trimis.value(u"data_document"_s).toString(), u"2026-03-15"_s);
        QCOMPARE(trimis.value(u"status"_s).toString(), u"draft"_s);
    }

    // A title cleared while a refused add was on its way keeps "Adaugă" off: nothing empty is sent.
    void refusedAddAfterTitleCleared()
    {
        auto ecran = detaliu(u"1/2026"_s);
        kit::ruleazaFundal(ecran->_adaugaDocument());
        auto *dialog = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"dialogDocumentNou"_s);
        QVERIFY(dialog);
        auto *titlu = dialog->findChild<QLineEdit *>(u"titluDocumentNou"_s);
        QTest::keyClicks(titlu, u"Anexa 3"_s);
        QVERIFY(dialog->butonSalveaza()->isEnabled());
        // The refusal is held for 400 ms so that the title can be cleared between the sending and
        // the answer.
        m_demo.server.injectFault(u"add"_s, fault(200, R"({"success":false,"message":"Titlu duplicat"})", 400));
        QTest::mouseClick(dialog->butonSalveaza(), Qt::LeftButton);
        // Waits until the add has arrived, so that clearing the title cannot affect what was sent.
        QTRY_COMPARE(m_demo.server.count(u"add"_s), 1);
        titlu->selectAll();
        QTest::keyClick(titlu, Qt::Key_Backspace);
        QTRY_COMPARE(dialog->eroare(), u"Titlu duplicat"_s);
        // When the refusal returns, the button's state must be worked out from the title as it is
        // now; simply switching it back on would allow an empty title.
        QVERIFY(!dialog->butonSalveaza()->isEnabled());
        // Return and the mouse are both tried, since either could send the form; the count must
        // stay at 1.
        QTest::keyClick(titlu, Qt::Key_Return);
        QTest::mouseClick(dialog->butonSalveaza(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_demo.server.count(u"add"_s), 1);
        QTest::keyClicks(titlu, u" "_s);
        QVERIFY(!dialog->butonSalveaza()->isEnabled());
        // What was typed is not saved: Esc asks first.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!ecran->findChild<QDialog *>(u"dialogDocumentNou"_s));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    void deleteDocument()
    {
        auto ecran = detaliu(u"1/2026"_s);
        // Taken by position, the second document; its id, 2, is what the delete request must carry
        // at the end.
        const DocumentConex doc = ecran->documente().at(1);
        m_demo.server.injectFault(u"delete"_s, fault(200, R"({"success":false,"message":"Document blocat"})"));
        kit::ruleazaFundal(ecran->_stergeDocument(doc));
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeDocument"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți \"Proces verbal de predare\"?"_s);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Document blocat"_s));
        // After a refusal the document stays in the list, because the row goes only when the
        // server has agreed.
        QCOMPARE(ecran->documente().size(), 2);
        m_demo.server.clearFaults();
        // The second attempt has to go through the question again; an earlier yes is not
        // remembered.
        kit::ruleazaFundal(ecran->_stergeDocument(doc));
        dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeDocument"_s)
            ->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(ecran->documente().size(), 1);
        QCOMPARE(m_demo.server.last(u"delete"_s).json.toObject().value(u"id"_s).toInt(), 2);
        // The shorter list is the answer: no notice of its own.
        QVERIFY(!contracte_test::snackuri(ecran.get()).contains(u"Document șters"_s));
    }

    // Built from the modules: placeholders filled, open for changes, not saved.
    void previewFromModules()
    {
        const Contract c = contractNr(u"3/2026"_s);
        Client client;
        client.id = c.clientId;
        client.denumire = u"Beta SA"_s;
        auto ecran = preview(c, moduleDraft(), client);
        QVERIFY(ecran->stare().editing);
        QVERIFY(!ecran->stare().saved);
        QCOMPARE(ecran->textStatus(), u"Ciornă"_s);
        QCOMPARE(ecran->moduleEditate().size(), 2);
        // This draft entry had only "id": 3, so the preview must have taken that as its
        // "modul_id".
        QCOMPARE(ecran->moduleEditate().at(1).value(u"modul_id"_s).toInt(), 3);
        QVERIFY(ecran->moduleEditate().at(0).value(u"continut"_s).toString().startsWith(u"Client Beta SA, valoare "_s));
        // A placeholder with no known value is kept as its name in square brackets, so {{alt}}
        // becomes [alt] and can be seen and filled by hand.
        QVERIFY(ecran->moduleEditate().at(1).value(u"continut"_s).toString().endsWith(u"[alt]"_s));
        QCOMPARE(ecran->semnatari().beneficiar, u"Beta SA"_s);
        QCOMPARE(ecran->findChild<QLabel *>(u"numarFoaie"_s)->text(), u"NR: 3/2026 din "_s
                     + contracte::dataDocument(c, u"dd-MM-yyyy"_s));
        QCOMPARE(m_demo.server.count(u"get_content"_s), 1);
        // Waited for, because the end of loading covers the content but not necessarily the stamp
        // and signature images.
        QTRY_COMPARE(m_demo.server.count(u"get_stampila"_s), 1);
        QCOMPARE(m_demo.server.count(u"get_semnatura"_s), 1);
        ecran->campuri().at(0)->setText(u"Text nou"_s);
        // The edited list follows the field at once, with no save needed, and the change also sets
        // `modified`.
        QCOMPARE(ecran->moduleEditate().at(0).value(u"continut"_s).toString(), u"Text nou"_s);
        QVERIFY(ecran->stare().modified);
        // Each module's title on a pale indigo label, in bold dark indigo.
        QLabel *titlu = ecran->findChild<QLabel *>(u"titluBloc"_s);
        // Style sheet colours and fonts reach a widget when it is polished; reading the palette
        // before that could give the defaults.
        titlu->ensurePolished();
        QCOMPARE(titlu->palette().color(QPalette::WindowText), QColor(0x28, 0x35, 0x93));
        QVERIFY(titlu->font().bold());
        QCOMPARE(titlu->grab().toImage().pixelColor(5, 3), QColor(0xE8, 0xEA, 0xF6));
        saveScreenshot(ecran.get(), u"contract_preview_ciorna"_s);
    }

    // A failed read of the saved content is the same as none.
    void previewContentReadFails()
    {
        // Neither the status nor the body is usable here, since the page gets HTML where JSON is
        // expected. It must fall back to the draft modules and stay open for changes.
        m_demo.server.injectFault(u"get_content"_s, fault(500, "<html>eroare</html>", QByteArray("text/html")));
        auto ecran = preview(contractNr(u"1/2026"_s), moduleDraft());
        QVERIFY(ecran->stare().editing);
        QCOMPARE(ecran->moduleEditate().size(), 2);
        QCOMPARE(ecran->semnatari().beneficiar, QString());   // no client
        // With no client the placeholder becomes a line of underscores to be filled in by hand,
        // not a bracketed name, since this one is known.
        QVERIFY(ecran->moduleEditate().at(0).value(u"continut"_s).toString().startsWith(u"Client ____________________"_s));
    }

    // Saved: the list with its signer entry, then the record as "activ"; read back as saved.
    void saveAndReload()
    {
        const Contract c = contractNr(u"3/2026"_s);
        QCOMPARE(c.status, u"draft"_s);
        {
            // The block destroys the first screen before the contract is read again, so the later
            // checks can rest only on what the server stored.
            auto ecran = preview(c, moduleDraft());
            tasteazaInLocDetaliu(ecran->findChild<QLineEdit *>(u"beneficiar"_s), u"Gamma SRL"_s);
            tasteazaInLocDetaliu(ecran->campuri().at(1)->viewport(), u"Plata in 30 de zile"_s);
            QVERIFY(ecran->stare().modified);
            // The save button gives its place to a white ring until the content is stored.
            m_demo.server.injectFault(u"save_content"_s, fault(200, R"({"success":true})", 600));
            apasaInBaraDetaliu(ecran.get(), u"salveazaContinut"_s);
            QTRY_VERIFY(ecran->findChild<kit::InelProgres *>(u"inelProgres"_s)->isVisible());
            QVERIFY(!ecran->findChild<QToolButton *>(u"salveazaContinut"_s)->isVisible());
            QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Conținut salvat"_s));
            QVERIFY(!ecran->findChild<kit::InelProgres *>(u"inelProgres"_s)->isVisible());
            m_demo.server.clearFaults();
            // Saved again, this time stored by the back office.
            apasaInBaraDetaliu(ecran.get(), u"editeazaContinut"_s);
            // Going back to editing drops the saved mark even before anything is typed.
            QVERIFY(!ecran->stare().saved);
            apasaInBaraDetaliu(ecran.get(), u"salveazaContinut"_s);
            QTRY_VERIFY(ecran->stare().saved);
            const QJsonObject continut = m_demo.server.last(u"save_content"_s).json.toObject();
            QCOMPARE(continut.value(u"contract_id"_s).toInt(), 3);
            const QJsonArray lista = continut.value(u"continut"_s).toArray();
            // Two modules and one closing entry for the signers, told apart by its "_semnatari"
            // mark.
            QCOMPARE(lista.size(), 3);
            QCOMPARE(lista.at(1).toObject().value(u"continut"_s).toString(), u"Plata in 30 de zile"_s);
            const QJsonObject semnatari = lista.at(2).toObject();
            QCOMPARE(semnatari.value(u"_semnatari"_s), QJsonValue(true));
            QCOMPARE(semnatari.value(u"beneficiar"_s).toString(), u"Gamma SRL"_s);
            // The stamp switch had not been touched, so it still has its starting value, which
            // comes from the contract's aplicaSemnatura.
            QCOMPARE(semnatari.value(u"aplica_stampila"_s), QJsonValue(c.aplicaSemnatura));
            const QJsonObject update = m_demo.server.last(u"update"_s).json.toObject();
            QCOMPARE(update.value(u"id"_s).toInt(), 3);
            QCOMPARE(update.value(u"status"_s).toString(), u"activ"_s);
            // The update carries the contract's other fields beside the new status, the number
            // among them.
            QCOMPARE(update.value(u"numar_contract"_s).toString(), u"3/2026"_s);
            QTRY_VERIFY(!ecran->stare().saving);
            QVERIFY(!ecran->stare().editing && ecran->stare().saved && !ecran->stare().modified);
            QCOMPARE(ecran->contract().status, u"activ"_s);
            QCOMPARE(ecran->textStatus(), u"Salvat"_s);
        }
        QCOMPARE(contractNr(u"3/2026"_s).status, u"activ"_s);
        // Opened with the old copy of the contract and no modules, so the texts and the signer
        // seen below can come only from the saved content.
        auto reluat = preview(c, {});
        QVERIFY(reluat->stare().saved);
        QVERIFY(!reluat->stare().editing);
        QVERIFY(!reluat->stare().modified);
        // The signer entry is taken out when the content is read: 3 entries were stored and 2
        // modules are shown.
        QCOMPARE(reluat->moduleEditate().size(), 2);
        QCOMPARE(reluat->semnatari().beneficiar, u"Gamma SRL"_s);
        QVERIFY(reluat->campuri().at(0)->isReadOnly());
        saveScreenshot(reluat.get(), u"contract_preview_salvat"_s);
        apasaInBaraDetaliu(reluat.get(), u"editeazaContinut"_s);
        QCOMPARE(reluat->textStatus(), u"Ciornă"_s);
        QVERIFY(!reluat->campuri().at(0)->isReadOnly());
    }

    // Saved, but the record's update refused: said in red, the screen's copy unchanged.
    void saveUpdateRefused()
    {
        seteaza(u"refuza_update"_s, true);
        auto ecran = preview(contractNr(u"3/2026"_s), moduleDraft());
        // A draft can be saved with no change made to it.
        apasaInBaraDetaliu(ecran.get(), u"salveazaContinut"_s);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get())
                    .contains(u"Conținut salvat, dar contractul nu a fost actualizat: Contractul nu a putut fi actualizat."_s));
        // The content and the record are two requests. The first succeeded, so the text counts as
        // saved, while the status keeps its old "draft".
        QVERIFY(ecran->stare().saved);
        QCOMPARE(ecran->contract().status, u"draft"_s);
    }

    void saveRefused()
    {
        // The refusal brings no message of its own, so the general text must be shown.
        m_demo.server.injectFault(u"save_content"_s, fault(200, R"({"success":false})"));
        auto ecran = preview(contractNr(u"3/2026"_s), moduleDraft());
        tasteazaInLocDetaliu(ecran->campuri().at(0)->viewport(), u"Schimbat"_s);
        apasaInBaraDetaliu(ecran.get(), u"salveazaContinut"_s);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Eroare la salvare"_s));
        QCOMPARE(ecran->campuri().at(0)->toPlainText(), u"Schimbat"_s);
        QVERIFY(ecran->stare().editing && ecran->stare().modified && !ecran->stare().saved);
        // The record is updated only after the content was stored; otherwise a contract could
        // become "activ" with no text behind it.
        QCOMPARE(m_demo.server.count(u"update"_s), 0);
    }

    void signatureMenu()
    {
        auto ecran = preview(contractNr(u"3/2026"_s), moduleDraft());
        // The switches depend on the images, as the second half of the test shows, so both must be
        // loaded before the menu is used.
        QTRY_VERIFY(ecran->semnatura() && ecran->stampila());
        const contracte::Semnatari inainte = ecran->semnatari();
        alegeDinMeniuSemnatura(ecran.get(), u"Aplică semnătura"_s);
        // Compared with the opposite of the starting value, because the menu entry toggles and the
        // start depends on the contract.
        QTRY_COMPARE(ecran->semnatari().aplicaSemnatura, !inainte.aplicaSemnatura);
        alegeDinMeniuSemnatura(ecran.get(), u"Aplică ștampila"_s);
        QTRY_COMPARE(ecran->semnatari().aplicaStampila, !inainte.aplicaStampila);
        QVERIFY(!ecran->stare().modified);   // switches do not count as changes

        seteaza(u"imagini"_s, QJsonArray());
        auto fara = preview(contractNr(u"3/2026"_s), moduleDraft());
        // One request from each of the two previews; the first page is still open.
        QTRY_COMPARE(m_demo.server.count(u"get_stampila"_s), 2);
        const contracte::Semnatari s = fara->semnatari();
        alegeDinMeniuSemnatura(fara.get(), u"Aplică ștampila"_s);
        QTRY_VERIFY(contracte_test::snackuri(fara.get()).contains(u"Încărcați ștampila din meniul principal (✏️)"_s));
        // With no image on the server the switch must not move, and the other signer fields stay
        // the same too.
        QCOMPARE(fara->semnatari(), s);
    }

    // The PDF on the desktop, opened; the Word file beside it with the modules escaped.
    void printAndWord()
    {
        Contract c = contractNr(u"3/2026"_s);
        auto ecran = preview(c, moduleDraft());
        QTRY_VERIFY(ecran->semnatura() && ecran->stampila());
        // The entry toggles, so it is chosen only when the switch is off; choosing it blindly
        // could turn the signature off.
        if (!ecran->semnatari().aplicaSemnatura)
            alegeDinMeniuSemnatura(ecran.get(), u"Aplică semnătura"_s);
        if (!ecran->semnatari().aplicaStampila)
            alegeDinMeniuSemnatura(ecran.get(), u"Aplică ștampila"_s);
        QTRY_VERIFY(ecran->semnatari().aplicaSemnatura && ecran->semnatari().aplicaStampila);
        apasaInBaraDetaliu(ecran.get(), u"printeazaPdf"_s);
        QTRY_COMPARE(m_deschise.size(), 1);
        const QString pdf = m_deschise.at(0).toLocalFile();
        QCOMPARE(QFileInfo(pdf).fileName(), u"Contract_3_2026.pdf"_s);
        QCOMPARE(QFileInfo(pdf).absolutePath(), QFileInfo(contracte::PlatformPaths::desktopDir()).absoluteFilePath());
        QCOMPARE(m_deschise, (QList<QUrl>{QUrl::fromLocalFile(pdf)}));
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"PDF deschis — folosiți Ctrl+P pentru print"_s));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        pdf::Document doc;
        // The same data is laid out again in memory, because the page text and the tagged boxes
        // can be checked there without parsing the PDF file.
        contracte::construiestePdf(doc, ecran->documentPdf());
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QCOMPARE(info.tagged(u"casetaSemnatura"_s).size(), 1);
        QVERIFY(info.pageText(1).contains(u"Pagina 1 din 1"_s));

        apasaInBaraDetaliu(ecran.get(), u"exportaWord"_s);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Word salvat pe Desktop: Contract_3_2026.docx"_s));
        const QString word = QDir(contracte::PlatformPaths::desktopDir()).filePath(u"Contract_3_2026.docx"_s);
        // Not opened, and the notice offers nothing to open it with.
        QCOMPARE(m_deschise.size(), 1);
        QVERIFY(!ecran->findChildren<kit::SnackBar *>().last()->buton());
        // A docx is a ZIP archive and its text is in word/document.xml. The module's <b> must
        // arrive there escaped, as characters to read; unescaped, it would become part of the XML.
        const QString xml = QString::fromUtf8(platform::ZipReader::fromFile(word).read(u"word/document.xml"_s));
        QVERIFY(xml.contains(u"&lt;b&gt;Plata&lt;/b&gt; &amp;"_s));
        QVERIFY(!xml.contains(u"<b>Plata"_s));
        QVERIFY(xml.contains(u"3/2026"_s));
        // Both files must go: outputUnwritable() makes folders with these same names, and mkpath()
        // fails where a file already has the name.
        QFile::remove(pdf);
        QFile::remove(word);
    }

    // No program for PDF files: the printout is never said to be open; its path on the desktop
    // and the way to its folder instead.
    void aPrintoutThatNoProgramOpens()
    {
        auto ecran = preview(contractNr(u"3/2026"_s), moduleDraft());
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"printeazaPdf"_s), Qt::LeftButton);
        // The recording opener is put back before any check, because a failing check leaves the
        // test at once and the refusing opener would stay for the tests after it. This relies on
        // the printout being finished when the click returns.
        contracte_test::pornesteDeschizator(&m_deschise);
        const QString pdf = QDir(contracte::PlatformPaths::desktopDir()).filePath(u"Contract_3_2026.pdf"_s);
        QVERIFY(QFile::exists(pdf));
        // Every bar shown, hidden ones too: none says the file is open.
        const QStringList mesaje = test_fixture::snackuri(ecran->window());
        QVERIFY2(!mesaje.join(u'|').contains(u"PDF deschis"_s), qPrintable(mesaje.join(u'|')));
        QCOMPARE(contracte_test::snackuri(ecran.get()).last(), u"Salvat: "_s + QDir::toNativeSeparators(pdf) + u"\nNiciun program nu l-a deschis."_s);
        // The last bar is the newest one, and its button leads to the folder since the file itself
        // could not be opened.
        QCOMPARE(ecran->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Arată în folder"_s);
        QFile::remove(pdf);
    }

    // A desktop file that cannot be written: said in red, nothing opened, nothing said saved.
    void outputUnwritable()
    {
        auto ecran = preview(contractNr(u"3/2026"_s), moduleDraft());
        QDir desktop(contracte::PlatformPaths::ensureDesktop());
        // Folders take the names of both output files, so neither can be opened for writing,
        // whatever the user's rights.
        QVERIFY(desktop.mkpath(u"Contract_3_2026.pdf"_s));
        QVERIFY(desktop.mkpath(u"Contract_3_2026.docx"_s));
        // Runs even when a check below fails and returns early; a folder left behind would break
        // the tests that write these files. rmdir() removes only empty folders, so it cannot
        // delete real output.
        const auto curata = qScopeGuard([&desktop] {
            desktop.rmdir(u"Contract_3_2026.pdf"_s);
            desktop.rmdir(u"Contract_3_2026.docx"_s);
        });
        apasaInBaraDetaliu(ecran.get(), u"printeazaPdf"_s);
        // The reason after the prefix depends on the system, so only the prefix is looked for in
        // the joined messages.
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).join(u'|').contains(u"Eroare print: "_s));
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(!contracte_test::snackuri(ecran.get()).join(u'|').contains(u"PDF deschis"_s));
        apasaInBaraDetaliu(ecran.get(), u"exportaWord"_s);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).join(u'|').contains(u"Eroare Word: "_s));
        QVERIFY(!contracte_test::snackuri(ecran.get()).join(u'|').contains(u"Word salvat pe Desktop"_s));
    }
};

QTEST_MAIN(TstContractDetaliu)
#include "tst_contract_detaliu.moc"
