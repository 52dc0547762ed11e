/*
 * Opens the detail and preview pages of letters and minutes as real widgets and checks both what
 * they show and the JSON requests that reach the demo server. A test fetches its record through
 * the service, opens a screen with detaliu() or preview(), which wait for loading to end, then
 * acts through the screen's own methods or through mouse and key events. The server's "adrese_pv"
 * document is shared by the tests, so init() puts its first state back before each one. The
 * request log is emptied there as well, because count() and last() read from it. URLs opened by a
 * screen are read from m_deschise.
 */
#include "screens/adrese_pv/adresa_detail_screen.h"
#include "screens/adrese_pv/adresa_preview_screen.h"
#include "screens/adrese_pv/proces_verbal_detail_screen.h"
#include "screens/adrese_pv/proces_verbal_preview_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"
#include "core/contracte/platform_paths.h"
#include "core/router.h"
#include "platform/docs/zip_archive.h"
#include "screens/contracte/contracte_test_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_crescator.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QScopeGuard>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Keeps the order of the sent array, so one comparison checks values and order together. A field
// that is absent or not an integer reads as 0, and a body without "module" gives an empty list.
QList<int> trimiseAdrPv(const QJsonObject &corp, const QString &cheie)
{
    QList<int> out;
    for (const QJsonValue &v : corp.value(u"module"_s).toArray())
        out.append(v.toObject().value(cheie).toInt());
    return out;
}

// Prefers "modul_id" and falls back to "id" only when that key is absent: {"modul_id":2,"id":7}
// gives 2, and {"id":2} gives 2 as well. The choice rests on the key being present, so a null
// "modul_id" gives 0 instead of falling back.
QList<int> atasateAdrPv(const QList<QJsonObject> &atasate)
{
    QList<int> out;
    for (const QJsonObject &o : atasate)
        out.append(o.contains(u"modul_id"_s) ? o.value(u"modul_id"_s).toInt() : o.value(u"id"_s).toInt());
    return out;
}

// Opens `buton`'s menu with a click and clicks its entry `text`; the menu runs its own loop,
// so the entry is clicked from a timer.
bool alegeDinMeniuAdrPv(QToolButton *buton, const QString &text)
{
    bool gasit = false;
    QTimer pas;
    // The timer is also the connection's context object, so the connection ends with it and the
    // lambda cannot reach `gasit` or `buton` after this function returns.
    QObject::connect(&pas, &QTimer::timeout, &pas, [&] {
        // The popup may not be up at the first tick; returning without stopping the timer makes
        // the next tick look again.
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m)
            return;
        // Stopped before the click, because the entry's handler may run events of its own, and
        // another tick would then click a second time.
        pas.stop();
        for (QAction *a : m->actions())
            if (a->text() == text) {
                gasit = true;
                QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
                return;
            }
        // Without an entry of that text the menu has to be closed here, or its loop would keep the
        // caller waiting. `gasit` stays false, so the caller sees a failure.
        m->close();
    });
    // Has to start before the click below: while the menu's own loop runs, that click does not
    // return, and only the timer can act.
    pas.start(20);
    QTest::mouseClick(buton, Qt::LeftButton);
    // Both halves are needed: the popup must be gone within 3 seconds, and the entry must have
    // been found. A menu closed for want of the entry passes the first half alone.
    return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 3000) && gasit;
}

// Flattens the rows to "label=value" in child order, so that a missing, extra or moved row fails a
// single comparison. Each row must hold both labels, since neither lookup is checked before use.
QStringList randuriAdrPv(QWidget *ecran)
{
    QStringList out;
    for (QWidget *r : ecran->findChildren<QWidget *>(u"randDetaliu"_s))
        out.append(r->findChild<QLabel *>(u"etichetaDetaliu"_s)->text() + u'='
                   + r->findChild<QLabel *>(u"valoareDetaliu"_s)->text());
    return out;
}

} // namespace

// A letter's and a minutes' pages and previews, offscreen against the stand-in.
class TstAdresePvDetaliu final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Copy of the server's document from before the first test; init() writes it back, so it must
    // not change after initTestCase().
    QJsonObject m_documentInitial;
    // Filled through the pointer given to pornesteSesiune(), so it has to live as long as the
    // session; init() empties it to keep one test's URLs out of the next.
    QList<QUrl> m_deschise;
    // Title read between construction and the end of loading; each call of preview() overwrites
    // it, so compare it before opening another screen.
    QString m_titluIncarcare;

    // Reads the list from the server on each call, so the record carries whatever was saved
    // earlier in the same test. An unknown id gives a default Adresa, which must not go to
    // preview(), since that dereferences the id.
    Adresa adresaId(qint64 id)
    {
        for (const Adresa &a : await(contracte::AdreseService::getAdrese()).items)
            if (a.id == id)
                return a;
        return {};
    }

    // Fetches afresh as adresaId() does. Tests that save use this to see the stored status, apart
    // from the copy held by the screen. An unknown id gives a default record.
    ProcesVerbal pvId(qint64 id)
    {
        for (const ProcesVerbal &p : await(contracte::ProceseVerbaleService::getProceseVerbale()).items)
            if (p.id == id)
                return p;
        return {};
    }

    // Returns a shown page whose module list has finished loading, so callers can read rows and
    // counts at once. The caller owns the page, and it is destroyed when the pointer leaves scope.
    template<typename Ecran, typename Inregistrare>
    std::unique_ptr<Ecran> detaliu(const Inregistrare &r)
    {
        auto w = std::make_unique<Ecran>(r);
        w->resize(900, 700);
        w->show();
        // QTRY_VERIFY leaves its function with a plain return, which does not compile where a
        // value is returned; the lambda gives it a void function. On a timeout the failure is
        // recorded, yet the page is still handed back.
        [&] { QTRY_VERIFY(!w->module()->incarca()); }();
        return w;
    }

    // Fetches the record's modules first, because the preview takes them ready in its constructor,
    // then waits until its content is in. The record needs an id. Without a client the screen gets
    // an empty optional, which is how tests open a record whose client is unknown.
    template<typename Ecran, typename Inregistrare>
    std::unique_ptr<Ecran> preview(const Inregistrare &r, std::optional<Client> client = std::nullopt)
    {
        // Both branches compile for either record type, as they use nothing but the id, so a plain
        // conditional is enough to pick the service.
        const QJsonObject raspuns = std::is_same_v<Inregistrare, Adresa>
                                        ? await(contracte::AdreseService::getAdresaModule(*r.id))
                                        : await(contracte::ProceseVerbaleService::getPvModule(*r.id));
        QList<QJsonObject> module;
        for (const QJsonValue &v : raspuns.value(u"data"_s).toArray())
            module.append(v.toObject());
        auto w = std::make_unique<Ecran>(r, module, std::move(client));
        // Until the content is in, the bar carries the short title.
        m_titluIncarcare = w->template findChild<QLabel *>(u"titlu"_s)->text();
        w->resize(900, 800);
        w->show();
        [&] { QTRY_VERIFY(!w->stare().loading); }();
        return w;
    }

    // A module's round mark: indigo figures on a pale indigo disc.
    static void cercIndigo(QLabel *badge)
    {
        // A failed check leaves this helper alone: the failure is recorded, but the calling test
        // carries on with its next line.
        QVERIFY(badge);
        // Polishing applies the style, so the palette read next holds the final text colour even
        // on a label that has not been painted yet.
        badge->ensurePolished();
        QCOMPARE(badge->palette().color(QPalette::WindowText), QColor(0x30, 0x3F, 0x9F));
        const QImage img = badge->grab().toImage();
        // Samples the middle column three pixels from the top: inside the disc, yet above the
        // figures. A corner would lie outside the circle, and the centre could hit a digit.
        QCOMPARE(img.pixelColor(img.width() / 2, 3), QColor(0xE8, 0xEA, 0xF6));
    }

    // Changes one key and writes the whole document back, so the rest of the data stays as it was.
    // Tests use it to switch on the server's refusals; init() undoes it before the next test.
    void seteaza(const QString &cheie, const QJsonValue &valoare)
    {
        QJsonObject doc = m_demo.server.store().document(u"adrese_pv"_s);
        doc.insert(cheie, valoare);
        m_demo.server.store().setDocument(u"adrese_pv"_s, doc);
    }

    // Carries an id and a name and leaves the other fields at their defaults. The name is what the
    // previews put into texts such as "Către Demo Consult SRL".
    static Client clientAdrPv(qint64 id, const QString &denumire)
    {
        Client c;
        c.id = id;
        c.denumire = denumire;
        return c;
    }

private Q_SLOTS:
    // The copy is taken before the session starts, so that no test or session request can have
    // touched the document yet.
    void initTestCase()
    {
        m_documentInitial = m_demo.server.store().document(u"adrese_pv"_s);
        contracte_test::pornesteSesiune(&m_deschise);
    }

    void cleanupTestCase()
    {
        contracte_test::opresteSesiune();
    }

    // Qt Test runs this before each test function. Clearing the faults keeps one left unused from
    // hitting the next test, and clearing the requests lets counts start from 0, as the check for
    // zero "update" requests in letterPreviewByMouse() needs.
    void init()
    {
        m_demo.server.store().setDocument(u"adrese_pv"_s, m_documentInitial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
    }

    void letterPage()
    {
        auto ecran = detaliu<AdresaDetailScreen>(adresaId(1));
        QCOMPARE(ecran->taburi()->count(), 2);
        QCOMPARE(ecran->taburi()->tabText(1), u"Module"_s);
        // The recipient equals the client's name: one row for both.
        QCOMPARE(randuriAdrPv(ecran.get()),
                 (QStringList{u"Număr adresă=9"_s, u"Data=2026-03-10"_s, u"Subiect=Solicitare ofertă formare"_s,
                              u"Destinatar=Demo Consult SRL"_s, u"Categorie=Prestări servicii"_s, u"Status=Ciornă"_s}));
        // Both the ids and their order matter here; reorderRefused() relies on the same starting
        // order 1, 2.
        QCOMPARE(atasateAdrPv(ecran->moduleAtasate()), (QList<int>{1, 2}));
        QCOMPARE(ecran->findChild<QLabel *>(u"numarModule"_s)->text(), u"2 module"_s);
        // Proves that the page asked for the modules of this very letter, and not for some list
        // that happens to match.
        QCOMPARE(m_demo.server.last(u"get_module"_s).query.queryItemValue(u"adresa_id"_s), u"1"_s);
        saveScreenshot(ecran.get(), u"adresa_detaliu"_s);
        ecran->taburi()->setCurrentIndex(1);
        saveScreenshot(ecran.get(), u"adresa_detaliu_module"_s);
    }

    // Links that name their module by "id" alone are shown, matched and sent by it.
    void idOnlyEntries()
    {
        auto ecran = detaliu<AdresaDetailScreen>(adresaId(2));
        QCOMPARE(atasateAdrPv(ecran->moduleAtasate()), (QList<int>{2, 1}));
        QCOMPARE(ecran->moduleAtasate().at(0).value(u"titlu"_s).toString(), u"Formulă de încheiere"_s);
        // Both library modules are attached already, so nothing is left to offer. The call
        // therefore ends without a dialog and can be awaited directly, unlike in
        // attachAndRemove().
        awaitVoid(ecran->module()->_adaugaModul());
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Toate modulele sunt deja atașate"_s));
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogAdaugaModul"_s));
        // The target row counts positions before the move, so 2 means "after the last of two
        // rows": [2, 1] becomes [1, 2]. A target of 1 would leave the row where it is.
        ecran->module()->lista()->model()->moveRow({}, 0, {}, 2);
        // The save is set off by the change in the list's model and not by a call made here, so
        // the request has to be waited for. The count of 1 also shows that one move sends one
        // request.
        QTRY_COMPARE(m_demo.server.count(u"set_module"_s), 1);
        const QJsonObject corp = m_demo.server.last(u"set_module"_s).json.toObject();
        QCOMPARE(corp.value(u"adresa_id"_s).toInt(), 2);
        // The links came with "id" alone but go out under "modul_id", with "ordine" numbered from
        // 0 in the new order.
        QCOMPARE(trimiseAdrPv(corp, u"modul_id"_s), (QList<int>{1, 2}));
        QCOMPARE(trimiseAdrPv(corp, u"ordine"_s), (QList<int>{0, 1}));
    }

    // A refused order is said in red and the back office's order comes back.
    void reorderRefused()
    {
        auto ecran = detaliu<AdresaDetailScreen>(adresaId(1));
        seteaza(u"refuza_set_module"_s, true);
        // Asks for the second module to go first, which would give [2, 1]. The refusal is switched
        // on after the page has loaded, so only this save meets it.
        awaitVoid(ecran->module()->_reordoneazaModule(1, 0));
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Modulele nu au putut fi salvate."_s));
        // The old order returns with a reload, so the list is compared only once loading has
        // ended.
        QTRY_VERIFY(!ecran->module()->incarca());
        QCOMPARE(atasateAdrPv(ecran->moduleAtasate()), (QList<int>{1, 2}));
    }

    // Builds up a module list through the dialog, takes one module off again and opens the
    // preview, checking after each step what was sent and what the page then shows.
    void attachAndRemove()
    {
        const Adresa a = adresaId(3);   // no modules, no client
        auto ecran = detaliu<AdresaDetailScreen>(a);
        QVERIFY(ecran->findChild<QLabel *>(u"numarModule"_s)->text().isEmpty());
        QCOMPARE(ecran->findChild<QLabel *>(u"golModuleAtasate"_s)->text(),
                 u"Niciun modul atașat.\nAdaugă module din biblioteca de adrese."_s);
        // With nothing attached there is nothing to preview, so the call ends in a message.
        awaitVoid(ecran->_previzualizeaza());
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Adăugați module pentru a previzualiza adresa"_s));

        // Each value is the row to click, and the candidates number one more. First two are
        // offered and row 1 (module 2) is picked; then one is left and row 0 (module 1) is picked.
        // Picking them backwards makes the attached order [2, 1] differ from the library's, so a
        // list sorted by id would fail.
        for (const int ales : {1, 0}) {
            const qsizetype atasate = ecran->moduleAtasate().size();
            // Started in the background because it cannot finish until the dialog is answered;
            // awaiting it here would leave nobody to click the candidate.
            kit::ruleazaFundal(ecran->module()->_adaugaModul());
            auto *dialog = dialogDeschis<QDialog>(ecran.get(), u"dialogAdaugaModul"_s);
            QVERIFY(dialog);
            auto *candidati = dialog->findChild<QListWidget *>(u"candidatiModul"_s);
            QCOMPARE(candidati->count(), ales + 1);
            cercIndigo(candidati->itemWidget(candidati->item(0))->findChild<QLabel *>(u"ordineCandidat"_s));
            // Taken before the click, since the log still holds the request of the first pass; the
            // check below looks for exactly one more.
            const int trimise = m_demo.server.count(u"set_module"_s);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTest::mouseClick(candidati->viewport(), Qt::LeftButton, {},
                              candidati->visualItemRect(candidati->item(ales)).center());
            QTRY_COMPARE(m_demo.server.count(u"set_module"_s), trimise + 1);
            // The next add offers what is not attached yet: wait for the reload to show this one.
            QTRY_COMPARE(ecran->moduleAtasate().size(), atasate + 1);
            // The row count can be right while the page is still loading, and the next pass should
            // start from a page at rest.
            QTRY_VERIFY(!ecran->module()->incarca());
        }
        const QJsonObject corp = m_demo.server.last(u"set_module"_s).json.toObject();
        // A save sends the whole list and not just the new module: the second request carries both
        // ids, in the order they were attached.
        QCOMPARE(trimiseAdrPv(corp, u"modul_id"_s), (QList<int>{2, 1}));
        QCOMPARE(trimiseAdrPv(corp, u"ordine"_s), (QList<int>{0, 1}));
        QTRY_COMPARE(ecran->findChild<QLabel *>(u"numarModule"_s)->text(), u"2 module"_s);
        const QList<QLabel *> pozitii = ecran->findChildren<QLabel *>(u"pozitieModul"_s);
        QCOMPARE(pozitii.size(), 2);
        for (QLabel *p : pozitii)
            cercIndigo(p);

        // Takes off row 0, a position and not an id: [2, 1] loses module 2 and leaves [1].
        awaitVoid(ecran->module()->_stergeModul(0));
        QCOMPARE(trimiseAdrPv(m_demo.server.last(u"set_module"_s).json.toObject(), u"modul_id"_s), (QList<int>{1}));
        QTRY_VERIFY(!ecran->module()->incarca());
        QCOMPARE(atasateAdrPv(ecran->moduleAtasate()), (QList<int>{1}));
        QCOMPARE(ecran->findChild<QLabel *>(u"numarModule"_s)->text(), u"1 module"_s);

        // The preview needs no client lookup for a letter without one.
        const int liste = m_demo.server.count(u"list"_s);
        // The router's stack outlives this test, so the check counts relative to the present size.
        const qsizetype pagini = routerProvider().stack().size();
        awaitVoid(ecran->_previzualizeaza());
        QCOMPARE(m_demo.server.count(u"list"_s), liste);
        QCOMPARE(routerProvider().stack().size(), pagini + 1);
        // Takes the pushed preview off again, so the shared router is left as it was found.
        routerProvider().pop();
    }

    // An empty library gets its own message, apart from the one for a library whose modules are
    // all attached, as in idOnlyEntries(). The list is emptied before the page opens, and init()
    // brings it back for the next test.
    void emptyLibrary()
    {
        m_demo.server.store().setList(u"adrese_pv"_s, u"module_pv"_s, {});
        auto ecran = detaliu<ProcesVerbalDetailScreen>(pvId(3));
        awaitVoid(ecran->module()->_adaugaModul());
        QVERIFY(contracte_test::snackuri(ecran.get())
                    .contains(u"Nu există module în biblioteca PV. Adaugă-le întâi din meniul \"Module PV\"."_s));
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogAdaugaModul"_s));
    }

    void minutesPage()
    {
        auto ecran = detaliu<ProcesVerbalDetailScreen>(pvId(2));
        // A category that is not set shows as "-". The amount has one decimal here, "1500.0 RON",
        // while the generated text checked in minutesSaveStatus() writes "1500.00 RON".
        QCOMPARE(randuriAdrPv(ecran.get()),
                 (QStringList{u"Număr PV=PV-1"_s, u"Data PV=2026-01-31"_s, u"Client=Demo Consult SRL"_s,
                              u"Contract referință=1/2026 — Servicii de formare 2026"_s, u"Categorie=-"_s,
                              u"Perioada referință=Ianuarie 2026"_s, u"Status=Ciornă"_s, u"Valoare=1500.0 RON"_s}));
        QCOMPARE(ecran->findChild<QLabel *>(u"numarModule"_s)->text(), u"2 module"_s);
        // Minutes always look their client up.
        const qsizetype pagini = routerProvider().stack().size();
        awaitVoid(ecran->_previzualizeaza());
        // Several endpoints share the action name "list", so the path is what shows that clients
        // were asked for.
        QCOMPARE(m_demo.server.last(u"list"_s).path, u"/contracte_admin/api/clienti.php"_s);
        QCOMPARE(routerProvider().stack().size(), pagini + 1);
        routerProvider().pop();
        saveScreenshot(ecran.get(), u"pv_detaliu"_s);
    }

    // Built from the modules, edited, saved with the signer entry, then the letter itself
    // with its status kept; read back as saved.
    void letterPreviewSave()
    {
        const Adresa a = adresaId(1);
        {
            // The inner block destroys this screen before the next one opens, so the saved texts
            // seen there can come only from the server.
            auto ecran = preview<AdresaPreviewScreen>(a, clientAdrPv(2, u"Demo Consult SRL"_s));
            QCOMPARE(m_titluIncarcare, u"Vizionare adresă"_s);
            QCOMPARE(ecran->findChild<QLabel *>(u"titlu"_s)->text(), u"Vizionare adresă"_s);
            QVERIFY(ecran->stare().editing);
            QCOMPARE(ecran->textStatus(), u"Ciornă"_s);
            // The template's fields are filled from the client and the record: number 9 and the
            // date 2026-03-10 become "Nr. 9 din 10.03.2026".
            QCOMPARE(ecran->moduleEditate().at(0).value(u"continut"_s).toString(),
                     u"Către Demo Consult SRL\nNr. 9 din 10.03.2026"_s);
            QCOMPARE(ecran->findChild<QLabel *>(u"numarFoaie"_s)->text(), u"Nr. 9"_s);
            QCOMPARE(ecran->findChild<QLabel *>(u"dataFoaie"_s)->text(), u"din 10.03.2026"_s);
            QCOMPARE(ecran->findChild<QLabel *>(u"destinatarFoaie"_s)->text(), u"Destinatar:\nDemo Consult SRL"_s);
            QCOMPARE(ecran->findChild<QLineEdit *>(u"functie"_s)->text(), u"Director,"_s);
            // No signer is known yet, so the field shows its hint and holds no text, whereas the
            // function beside it starts with a default.
            QCOMPARE(ecran->findChild<QLineEdit *>(u"semnatar"_s)->placeholderText(), u"Nume semnatar"_s);
            ecran->findChild<QLineEdit *>(u"semnatar"_s)->setText(u"Ana Pop"_s);
            // Text that looks like markup has to come through literally, neither rendered nor
            // escaped; the saved JSON is compared with the same string.
            ecran->campuri().at(1)->setText(u"Cu stimă <b>&</b>"_s);
            saveScreenshot(ecran.get(), u"adresa_preview_ciorna"_s);
            awaitVoid(ecran->_salveaza());
            const QJsonObject continut = m_demo.server.last(u"save_content"_s).json.toObject();
            QCOMPARE(continut.value(u"adresa_id"_s).toInt(), 1);
            const QJsonArray lista = continut.value(u"continut"_s).toArray();
            // Two modules plus the signer entry, which is stored last in the same array and marked
            // by "_semnatari".
            QCOMPARE(lista.size(), 3);
            QCOMPARE(lista.at(1).toObject().value(u"continut"_s).toString(), u"Cu stimă <b>&</b>"_s);
            QCOMPARE(lista.at(2).toObject(),
                     QJsonObject({{u"_semnatari"_s, true}, {u"semnatar"_s, u"Ana Pop"_s}, {u"functie"_s, u"Director,"_s},
                                  {u"aplica_semnatura"_s, false}, {u"aplica_stampila"_s, false}}));
            const QJsonObject update = m_demo.server.last(u"update"_s).json.toObject();
            QCOMPARE(update.value(u"id"_s).toInt(), 1);
            // Saving a letter leaves a draft a draft, while minutes become "finalizat", as
            // minutesSaveStatus() checks.
            QCOMPARE(update.value(u"status"_s).toString(), u"draft"_s);
            QCOMPARE(update.value(u"subiect"_s).toString(), a.subiect);
            QCOMPARE(update.value(u"aplica_semnatura"_s), QJsonValue(false));
            QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Conținut salvat"_s));
            QCOMPARE(ecran->textStatus(), u"Salvat"_s);
        }
        // Opened without a client on purpose: saved content is shown as it stands, with no need to
        // fill in the recipient's name again.
        auto reluat = preview<AdresaPreviewScreen>(a);
        QVERIFY(reluat->stare().saved && !reluat->stare().editing);
        QCOMPARE(reluat->semnatari().beneficiar, u"Ana Pop"_s);
        // Three entries were saved and two blocks come back, because the signer entry is taken out
        // of the list and read into semnatari().
        QCOMPARE(reluat->moduleEditate().size(), 2);
        QVERIFY(reluat->campuri().at(0)->isReadOnly());
        saveScreenshot(reluat.get(), u"adresa_preview_salvat"_s);
    }

    // By mouse and keys: no signature image, so its entry only warns; typed text survives a
    // refused save (the server's message, else "Eroare la salvare"); a save accepted leaves
    // edit mode and the pencil brings it back.
    void letterPreviewByMouse()
    {
        // Set before the screen opens, since the signature is fetched as part of opening; a fault
        // injected later would miss that request.
        m_demo.server.injectFault(u"get_semnatura"_s, fault(200, R"({"success":false})"));
        auto ecran = preview<AdresaPreviewScreen>(adresaId(1), clientAdrPv(2, u"Demo Consult SRL"_s));
        auto *salveaza = ecran->findChild<QToolButton *>(u"salveazaContinut"_s);
        auto *editeaza = ecran->findChild<QToolButton *>(u"editeazaContinut"_s);
        auto *chip = ecran->findChild<QLabel *>(u"statusContinut"_s);
        QVERIFY(salveaza->isVisible() && !editeaza->isVisible());
        QCOMPARE(chip->text(), u"Ciornă"_s);
        // The images may arrive after the content, so the end of loading does not mean that the
        // stamp is there. Without this wait its menu entry could find nothing to apply.
        QTRY_VERIFY(ecran->stampila().has_value());
        QVERIFY(alegeDinMeniuAdrPv(ecran->findChild<QToolButton *>(u"meniuSemnatura"_s), u"Aplică semnătura"_s));
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Încărcați semnătura din meniul principal (✏️)"_s));
        QVERIFY(!ecran->semnatari().aplicaSemnatura);
        // The stamp is there: its entry turns it on, without marking the text changed.
        QVERIFY(alegeDinMeniuAdrPv(ecran->findChild<QToolButton *>(u"meniuSemnatura"_s), u"Aplică ștampila"_s));
        QVERIFY(ecran->semnatari().aplicaStampila);
        QVERIFY(!ecran->stare().modified);

        auto *nume = ecran->findChild<QLineEdit *>(u"semnatar"_s);
        QTest::mouseClick(nume, Qt::LeftButton);
        QTest::keyClicks(nume, u"Ana Pop"_s);
        kit::TextCrescator *bloc = ecran->campuri().at(1);
        // Gives the block keyboard focus; where the cursor lands does not matter, as Ctrl+End then
        // moves it to the end. That is why the saved text can be checked with endsWith().
        QTest::mouseClick(bloc->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClick(bloc, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(bloc, u" Semnat."_s);
        QVERIFY(ecran->stare().modified);

        // The refusal comes with status 200 and is told only by "success" in the body, so the
        // screen must read the answer and not just the HTTP status.
        m_demo.server.injectFault(u"save_content"_s, fault(200, R"({"success":false,"message":"Refuzat de server"})"));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Refuzat de server"_s));
        QVERIFY(ecran->stare().editing && !ecran->stare().saving);
        QCOMPARE(chip->text(), u"Ciornă"_s);
        QCOMPARE(nume->text(), u"Ana Pop"_s);
        // The content goes first and the record after it: a refused content save must stop there,
        // or the record would be updated for texts that were not stored.
        QCOMPARE(m_demo.server.count(u"update"_s), 0);
        m_demo.server.injectFault(u"save_content"_s, fault(200, R"({"success":false})"));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Eroare la salvare"_s));
        QVERIFY(ecran->stare().editing);

        // An injected fault is spent on one request, so this third click meets none and the save
        // goes through with the text typed before both refusals.
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).contains(u"Conținut salvat"_s));
        const QJsonArray lista = m_demo.server.last(u"save_content"_s).json.toObject().value(u"continut"_s).toArray();
        QVERIFY(lista.at(1).toObject().value(u"continut"_s).toString().endsWith(u" Semnat."_s));
        // The signer entry is the last in the list; the name typed and the stamp switched on
        // before the refusals are both still in it.
        QCOMPARE(lista.last().toObject().value(u"semnatar"_s).toString(), u"Ana Pop"_s);
        QCOMPARE(lista.last().toObject().value(u"aplica_stampila"_s), QJsonValue(true));
        QCOMPARE(chip->text(), u"Salvat"_s);
        QVERIFY(editeaza->isVisible() && !salveaza->isVisible());
        QVERIFY(bloc->isReadOnly() && nume->isReadOnly());
        QTest::mouseClick(editeaza, Qt::LeftButton);
        QVERIFY(salveaza->isVisible() && !bloc->isReadOnly());
        QCOMPARE(chip->text(), u"Ciornă"_s);

        // Content that cannot be read back: built from the modules again, in edit mode.
        m_demo.server.injectFault(u"get_content"_s, fault(500, "<html>eroare</html>"));
        auto reluat = preview<AdresaPreviewScreen>(adresaId(1), clientAdrPv(2, u"Demo Consult SRL"_s));
        QVERIFY(reluat->stare().editing && !reluat->stare().saved);
        QCOMPARE(reluat->moduleEditate().at(0).value(u"continut"_s).toString(),
                 u"Către Demo Consult SRL\nNr. 9 din 10.03.2026"_s);
        // The name was saved with the content that could not be read, and the modules hold no
        // signer, so the field starts empty again.
        QCOMPARE(reluat->semnatari().beneficiar, QString());
    }

    // A desktop file that cannot be written: said in red, nothing opened.
    void outputUnwritable()
    {
        auto ecran = preview<AdresaPreviewScreen>(adresaId(1));
        QDir desktop(contracte::PlatformPaths::ensureDesktop());
        // A directory that bears the file's name makes the write fail whatever rights the user
        // has, which a read-only folder would not do for an administrator.
        QVERIFY(desktop.mkpath(u"Adresa_9.pdf"_s));
        QVERIFY(desktop.mkpath(u"Adresa_9.docx"_s));
        // A failed check returns from the test early, and the guard still takes the directories
        // off the desktop. rmdir() removes only empty ones, so it cannot delete anything else.
        const auto curata = qScopeGuard([&desktop] {
            desktop.rmdir(u"Adresa_9.pdf"_s);
            desktop.rmdir(u"Adresa_9.docx"_s);
        });
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"printeazaPdf"_s), Qt::LeftButton);
        // The message ends with a reason that depends on the system. Joining the list makes
        // contains() search for a piece of text, whereas on the list itself it would compare whole
        // messages.
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).join(u'|').contains(u"Eroare print: "_s));
        QVERIFY(m_deschise.isEmpty());
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"exportaWord"_s), Qt::LeftButton);
        QTRY_VERIFY(contracte_test::snackuri(ecran.get()).join(u'|').contains(u"Eroare Word: "_s));
        QVERIFY(!contracte_test::snackuri(ecran.get()).join(u'|').contains(u"Word salvat pe Desktop"_s));
    }

    // Saved content of the signer entry alone: no modules, "Salvat", its texts; a missing
    // "aplica_stampila" turns the stamp off though the record applies its signature.
    void minutesSignerEntryOnly()
    {
        // A local copy, changed below without being stored, so the record given to the screen can
        // differ from the one on the server.
        ProcesVerbal p = pvId(2);
        // The outer object is the stored row, tied to its minutes by "pv_id"; the inner "continut"
        // is the saved array, here with a single entry. It leaves out "beneficiar_functie" and
        // "aplica_stampila" to show what absent keys turn into.
        QJsonArray continut{QJsonObject{{u"pv_id"_s, 2},
                                        {u"continut"_s, QJsonArray{QJsonObject{{u"_semnatari"_s, true},
                                                                              {u"prestator"_s, u"P SRL,"_s},
                                                                              {u"beneficiar"_s, u"B"_s},
                                                                              {u"aplica_semnatura"_s, true}}}}}};
        m_demo.server.store().setList(u"adrese_pv"_s, u"pv_continut"_s, continut);
        p.aplicaSemnatura = true;
        auto ecran = preview<ProcesVerbalPreviewScreen>(p, clientAdrPv(2, u"Demo Consult SRL"_s));
        // The saved content wins although it has no modules: an empty block list is not taken as a
        // reason to build the text again.
        QVERIFY(ecran->moduleEditate().isEmpty());
        QCOMPARE(ecran->findChild<QLabel *>(u"statusContinut"_s)->text(), u"Salvat"_s);
        QCOMPARE(ecran->findChild<QLineEdit *>(u"prestator"_s)->text(), u"P SRL,"_s);
        QCOMPARE(ecran->findChild<QLineEdit *>(u"beneficiar"_s)->text(), u"B"_s);
        // The saved entry has no such key, so the default text appears, unlike the two fields
        // above, which show what was saved.
        QCOMPARE(ecran->findChild<QLineEdit *>(u"beneficiarFunctie"_s)->text(), u"Director,"_s);
        QVERIFY(ecran->semnatari().aplicaSemnatura);
        QVERIFY(!ecran->semnatari().aplicaStampila);
        QVERIFY(ecran->findChild<QLineEdit *>(u"prestator"_s)->isReadOnly());
    }

    // A draft minutes becomes "finalizat", in the list too; a sent one stays sent.
    void minutesSaveStatus()
    {
        {
            auto ecran = preview<ProcesVerbalPreviewScreen>(pvId(2), clientAdrPv(2, u"Demo Consult SRL"_s));
            QCOMPARE(m_titluIncarcare, u"Vizionare PV"_s);
            QCOMPARE(ecran->findChild<QLabel *>(u"titlu"_s)->text(), u"Vizionare proces verbal"_s);
            QCOMPARE(ecran->findChild<QToolButton *>(u"editeazaContinut"_s)->toolTip(), u"Editează PV-ul"_s);
            QCOMPARE(ecran->findChild<QLineEdit *>(u"prestator"_s)->text(), u"PRESTATORUL,"_s);
            QCOMPARE(ecran->findChild<QLineEdit *>(u"beneficiar"_s)->text(), u"Demo Consult SRL"_s);
            QCOMPARE(ecran->findChild<QLabel *>(u"numarFoaie"_s)->text(), u"Nr. PV-1 din 31-01-2026"_s);
            // The record's period "Ianuarie 2026" is split into month and year for the module's
            // text.
            QVERIFY(ecran->moduleEditate().at(1).value(u"continut"_s).toString().contains(u"lunii Ianuarie / 2026"_s));
            QVERIFY(ecran->moduleEditate().at(1).value(u"continut"_s).toString().contains(u"1500.00 RON"_s));
            awaitVoid(ecran->_salveaza());
            const QJsonArray lista = m_demo.server.last(u"save_content"_s).json.toObject().value(u"continut"_s).toArray();
            QCOMPARE(lista.last().toObject().value(u"beneficiar_functie"_s).toString(), u"Director,"_s);
            QCOMPARE(lista.last().toObject().value(u"prestator"_s).toString(), u"PRESTATORUL,"_s);
            QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"status"_s).toString(), u"finalizat"_s);
            QCOMPARE(ecran->procesVerbal().status, u"finalizat"_s);
        }
        // Reads the record from the server again; the check above sees only the screen's own copy,
        // which could change without the store doing so.
        QCOMPARE(pvId(2).status, u"finalizat"_s);

        auto trimis = preview<ProcesVerbalPreviewScreen>(pvId(3));
        QVERIFY(trimis->stare().saved);
        QCOMPARE(trimis->moduleEditate().size(), 10);
        QCOMPARE(trimis->semnatari().beneficiar, u"Școala Gimnazială Exemplu"_s);
        // Saved content opens read-only with the save button hidden, so edit mode comes first, as
        // it would for a user.
        trimis->_editeaza();
        awaitVoid(trimis->_salveaza());
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"status"_s).toString(), u"trimis"_s);
    }

    // Saved, but the update refused: said in red with the note; the screen's copy unchanged.
    void updateRefused()
    {
        seteaza(u"refuza_update"_s, true);
        auto ecran = preview<ProcesVerbalPreviewScreen>(pvId(2));
        // Two requests go out here: the content is accepted, then the update of the record is
        // refused. The screen therefore counts as saved and leaves edit mode, while the status
        // stays "draft" both in its copy and on the server.
        awaitVoid(ecran->_salveaza());
        QVERIFY(contracte_test::snackuri(ecran.get())
                    .contains(u"Conținut salvat, dar procesul verbal nu a fost actualizat: "
                              u"Înregistrarea nu a putut fi actualizată."_s));
        QVERIFY(ecran->stare().saved && !ecran->stare().editing);
        QCOMPARE(ecran->procesVerbal().status, u"draft"_s);
        QCOMPARE(pvId(2).status, u"draft"_s);
    }

    // The letter's PDF with the signature, opened; the Word file in the writer's frame.
    void letterOutput()
    {
        auto ecran = preview<AdresaPreviewScreen>(adresaId(5), clientAdrPv(3, u"Stoica Ioana"_s));
        // The signature arrives on its own, so wait for it before switching it on; without an
        // image the switch only gives a warning, as letterPreviewByMouse() shows.
        QTRY_VERIFY(ecran->semnatura());
        ecran->_comuta(u"semnatura"_s);
        const QString pdf = ecran->_printeaza();
        // The letter's number is "2024/7". A slash would split the path, so it becomes "_" in the
        // file name, while the text inside keeps it.
        QCOMPARE(QFileInfo(pdf).fileName(), u"Adresa_2024_7.pdf"_s);
        QCOMPARE(QFileInfo(pdf).absolutePath(), QFileInfo(contracte::PlatformPaths::desktopDir()).absoluteFilePath());
        QCOMPARE(m_deschise, (QList<QUrl>{QUrl::fromLocalFile(pdf)}));
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"PDF deschis — folosiți Ctrl+P pentru print"_s));
        pdf::Document doc;
        // Lays the same data out once more in memory, so boxes and page texts can be examined
        // without parsing the written PDF.
        contracte::construiestePdfAdresa(doc, ecran->documentPdf());
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QCOMPARE(info.tagged(u"casetaSemnatura"_s).size(), 1);
        QVERIFY(info.pageText(1).contains(u"Destinatar:\nStoica Ioana"_s));

        const QString word = ecran->_exportaWord();
        QCOMPARE(QFileInfo(word).fileName(), u"Adresa_2024_7.docx"_s);
        QVERIFY(contracte_test::snackuri(ecran.get()).contains(u"Word salvat pe Desktop: Adresa_2024_7.docx"_s));
        QCOMPARE(m_deschise.size(), 1);   // the Word file is not opened
        // A .docx file is a ZIP archive, with the body of the text in word/document.xml.
        const QString xml = QString::fromUtf8(platform::ZipReader::fromFile(word).read(u"word/document.xml"_s));
        QVERIFY(xml.contains(u"Contract prestări servicii informatice"_s));
        QVERIFY(xml.contains(u"NR: 2024/7 din "_s));   // an empty date stays empty
        QVERIFY(xml.contains(u"Stoica Ioana"_s));
        QVERIFY(!xml.contains(u"Adeverință participare"_s));
        QFile::remove(pdf);
        QFile::remove(word);
    }

    // Three pages of minutes: "PV nr. " from the second, the stamp on the provider's side.
    void minutesOutput()
    {
        // Minutes 3 have ten saved modules, enough to fill several pages, which the checks on page
        // headings and numbering need.
        auto ecran = preview<ProcesVerbalPreviewScreen>(pvId(3));
        // As with the signature in letterOutput(), the stamp must have arrived before it can be
        // switched on.
        QTRY_VERIFY(ecran->stampila());
        ecran->_comuta(u"stampila"_s);
        pdf::Document doc;
        contracte::construiestePdfPv(doc, ecran->documentPdf());
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QCOMPARE(info.pageCount, 3);
        // The first page carries the full heading with number and date, so the short "PV nr. 3"
        // line starts only on page 2.
        QVERIFY(!info.pageText(1).contains(u"PV nr."_s));
        QVERIFY(info.pageText(1).contains(u"Nr. 3 din 05.02.2026"_s));
        QVERIFY(info.pageText(2).startsWith(u"PV nr. 3"_s));
        QVERIFY(info.pageText(3).contains(u"Pagina 3 din 3"_s));
        // One box and not two: switching on the stamp marks a single side of the signature block.
        QCOMPARE(info.tagged(u"casetaSemnatura"_s).size(), 1);
        const QString pdf = ecran->_printeaza();
        QCOMPARE(QFileInfo(pdf).fileName(), u"PV_3.pdf"_s);
        const QString word = ecran->_exportaWord();
        QCOMPARE(QFileInfo(word).fileName(), u"PV_3.docx"_s);
        const QString xml = QString::fromUtf8(platform::ZipReader::fromFile(word).read(u"word/document.xml"_s));
        // The Word file writes the date with dashes, 05-02-2026, where the PDF above has dots,
        // 05.02.2026.
        QVERIFY(xml.contains(u"NR: 3 din 05-02-2026"_s));
        QVERIFY(xml.contains(u"Capitolul 10. Predarea: servere"_s));
        saveScreenshot(ecran.get(), u"pv_preview_salvat"_s);
        // With this variable set, the PDF is kept beside the screenshots before the original is
        // removed below. QFile::copy() does not overwrite, so a PV_3.pdf already there stays as it
        // is.
        const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
        if (!dir.isEmpty())
            QFile::copy(pdf, QDir(dir).filePath(u"PV_3.pdf"_s));
        QFile::remove(pdf);
        QFile::remove(word);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(TstAdresePvDetaliu)
#include "tst_adrese_pv_detaliu.moc"
