/*
 * Drives the canteen menu screens as a user would: a test pushes a page through the router, clicks
 * and types in its widgets, then checks what the page shows, what its state holds and which JSON
 * bodies reached the demo server. The session and its window are made once for the class, while
 * the server data, the test day and the list of opened files are prepared before each test.
 * Expected dates and totals therefore rest on 15.12.2026 being today. Pages work asynchronously,
 * so a signal spy is normally set up before the click that starts the work, and results are
 * compared after its signal. Failures are provoked by injecting a fault for one server action just
 * before the step that calls it.
 */
#include "screens/cantina/cantina_meniu_screen.h"

#include "app/router_view.h"
#include "cantina_test_fixture.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/selector_data.h"
#include "widgets/ruleaza_fundal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::texte;

namespace {

// A card list below `root` whose rows include the title `titlu`, and that row.
std::pair<kit::ListaCarduri *, int> cardMeniu(QWidget *root, const QString &nume, const QString &titlu)
{
    // Both are set afresh on every poll, so the list and the row that come back belong to the same
    // look-up.
    kit::ListaCarduri *l = nullptr;
    int rand = -1;
    // The list may not exist yet, or may still be loading, hence the polling for up to 5 seconds.
    // The wait's own result is dropped: a timeout shows as a row of -1, possibly with a null list,
    // and the caller has to check for it.
    static_cast<void>(QTest::qWaitFor([&] {
        l = lista_fixture::lista(root, nume);
        rand = l ? lista_fixture::rand(l, titlu) : -1;
        return rand >= 0;
    }, 5000));
    return {l, rand};
}

// Clicks the delete action of a card found by cardMeniu. The click point is worked out from the
// row's rectangle and the delegate's action zone, in viewport coordinates, so the row must already
// be in view. A failed QVERIFY leaves this helper but not the test that called it.
void stergeCardMeniu(const std::pair<kit::ListaCarduri *, int> &c)
{
    QVERIFY(c.first && c.second >= 0);
    const QRect r = c.first->vedere()->visualRect(c.first->model()->index(c.second));
    QTest::mouseClick(c.first->vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(r, 1, 0).center());
}

// A click on the check box of the row titled `titlu`.
void bifeazaComponenta(kit::ListaCarduri *l, const QString &titlu)
{
    const int rand = lista_fixture::rand(l, titlu);
    QVERIFY(rand >= 0);
    QListView *v = l->vedere();
    // Scrolled to first: visualRect is relative to the viewport, and for a row outside it the
    // click would land on nothing.
    v->scrollTo(l->model()->index(rand));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      kit::DelegatCard::zonaBifa(v->visualRect(l->model()->index(rand))).center());
}


// The body of the latest request for this action, so an earlier request of the same kind is no
// longer seen here. A body that is not a JSON object gives an empty object, and the comparison
// then fails instead of crashing.
QJsonObject corpMeniuTrimis(const demo::DemoServer &server, const QString &action)
{
    return server.last(action).json.toObject();
}

// A file of this many bytes that starts as a PDF.
QString fisierPdfMeniu(const QTemporaryDir &dir, const QString &nume, qint64 octeti)
{
    // An empty path is returned if the file cannot be created.
    const QString cale = dir.filePath(nume);
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Five bytes of signature plus filler give the exact size: for 2097152 that is 5 + 2097147.
    // The size asked for must be at least 5. The file is closed, and so flushed, when this
    // function returns.
    f.write(QByteArray("%PDF-").append(QByteArray(octeti - 5, 'x')));
    return cale;
}

} // namespace

// The menus, the menu form with its catalogue, ACT and new components, the price history
// and the notice board, offscreen against the stand-in and through the router.
class TstCantinaMeniuScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<RouterView> m_view;
    // Every address the application asks the desktop to open while the recording opener is in
    // place. Tests count the entries to prove that a file was opened once, or not at all.
    QList<QUrl> m_deschise;

    // Asked anew each time, because a push or a pop changes which page is on top.
    QWidget *top() { return m_view->currentWidget(); }

    // Pushes the menus page and returns its tab once the first load has ended, or null if another
    // page is on top. A load that takes over 5 seconds is not reported here; the caller's checks
    // show it.
    _MeniuriTab *deschideMeniuri()
    {
        routerProvider().pushPage([](QWidget *parent) { return new CantinaMeniuScreen(parent); });
        auto *s = qobject_cast<CantinaMeniuScreen *>(top());
        if (!s)
            return nullptr;
        // The spy exists before the loading flag is read, so an end of loading after that moment
        // cannot be missed.
        QSignalSpy incarcat(s->tab(), &_MeniuriTab::incarcat);
        if (s->tab()->stare().loading)
            static_cast<void>(incarcat.wait(5000));
        return s->tab();
    }

    // Opens the form for a new menu when there is no id, or for the stored menu with that id. The
    // file dialogs stay owned by the caller, and are handed over before any button can ask for a
    // file.
    CantinaMeniuForm *deschideForm(std::optional<int> id, platform::FileDialogs *dialoguri = nullptr)
    {
        routerProvider().pushPage([id](QWidget *parent) { return new CantinaMeniuForm(id, parent); });
        auto *f = qobject_cast<CantinaMeniuForm *>(top());
        if (!f)
            return nullptr;
        if (dialoguri)
            f->setFileDialogs(dialoguri);
        // No events run between this check and the creation of the spy, so the signal cannot slip
        // through in between. A form that has already finished is returned without waiting, as its
        // signal would not come again.
        if (f->stare().loading) {
            QSignalSpy gata(f, &CantinaMeniuForm::initTerminat);
            static_cast<void>(gata.wait(5000));
        }
        return f;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(cantina_test::pornesteSesiune(m_view, m_deschise, QSize(900, 760))); }
    void cleanupTestCase() { cantina_test::opresteSesiune(m_view); }
    // Runs before each test. The tests count on what it leaves behind: 15.12.2026 as today, the
    // demo data in its starting state, request counts from zero and an empty list of opened files.
    void init() { cantina_test::ziDeTest(m_demo.server, m_deschise); }
    void cleanup()
    {
        // The application and the demo server each have their own idea of today. Both overrides
        // are dropped, so that neither side keeps a fixed day that the other has lost.
        ceas::setAcumPentruTeste(std::nullopt);
        m_demo.server.store().setAzi(std::nullopt);
    }

    // Three deletions in a row: one declined, one confirmed, one refused by the server. The list
    // goes from two menus to one and then stays at one.
    void menusListAndADefinitiveDeletion()
    {
        _MeniuriTab *tab = deschideMeniuri();
        QVERIFY(tab);
        // Waiting for the row of 14.12.2026 means the list is filled before all its titles are
        // compared.
        kit::ListaCarduri *meniuri = cardMeniu(tab, u"carduriMeniuri"_s, u"14.12.2026"_s).first;
        QVERIFY(meniuri);
        // The newest menu comes first. A menu without a title of its own shows just its date.
        QCOMPARE(lista_fixture::titluri(meniuri), (QStringList{u"15.12.2026 · Meniul zilei"_s, u"14.12.2026"_s}));
        QCOMPARE(lista_fixture::subtitluri(meniuri), (QStringList{u"3 componente"_s, u"2 componente"_s}));
        QStringList totaluri;
        for (const kit::RandCard &r : meniuri->model()->randuri())
            totaluri << r.dreapta;
        QCOMPARE(totaluri, (QStringList{u"19.45 Lei"_s, u"1.50 Lei"_s}));
        QCOMPARE(tab->avizier()->toolTip(), u"Avizier PDF (azi)"_s);
        saveScreenshot(m_view.get(), u"cantina_meniuri"_s);

        // Declined: nothing sent. The delete reached by the menu key.
        QSignalSpy gata(tab, &_MeniuriTab::operatieTerminata);
        // The row is looked up again for each deletion, since its number is valid only until the
        // list changes.
        QVERIFY(lista_fixture::dinMeniu(meniuri, cardMeniu(tab, u"carduriMeniuri"_s, u"14.12.2026"_s).second, u"Șterge"_s));
        auto *d = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaStergere"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"ȘTERGERE MENIU — DEFINITIVĂ"_s);
        QVERIFY(d->text().startsWith(u"Meniul „din 14.12.2026\" și TOATĂ compunerea lui"_s));
        QVERIFY(d->text().endsWith(u"Acțiunea NU poate fi anulată.\n\nEști sigur?"_s));
        QVERIFY(!d->iconPixmap().isNull());   // the red warning sign
        QCOMPARE(d->findChild<QAbstractButton *>(u"anuleaza"_s)->text(), u"Renunță"_s);
        QCOMPARE(d->findChild<QAbstractButton *>(u"confirma"_s)->text(), u"Șterge definitiv"_s);
        saveScreenshot(d, u"cantina_meniu_stergere"_s);
        QTest::mouseClick(d->findChild<QAbstractButton *>(u"anuleaza"_s), Qt::LeftButton);
        // The signal also comes when the user declines. Waiting for it makes the zero below
        // meaningful: the operation is over, not merely slow to send.
        QVERIFY(gata.wait(5000));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_meniu_sterge"_s), 0);

        stergeCardMeniu(cardMeniu(tab, u"carduriMeniuri"_s, u"14.12.2026"_s));
        d = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaStergere"_s);
        QVERIFY(d);
        d->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QVERIFY(gata.wait(5000));
        // Only the id travels; 2 is the menu of 14.12.2026.
        QCOMPARE(corpMeniuTrimis(m_demo.server, u"cantina_meniu_sterge"_s), test_fixture::obj(R"({"id_meniu":2})"));
        // Compared without another wait: the row must already be gone when the signal arrives.
        QCOMPARE(tab->stare().randuri.size(), 1);

        // A refused deletion leaves the menu in the list.
        m_demo.server.injectFault(u"cantina_meniu_sterge"_s,
                                  {.status = 200, .body = R"({"success":false,"message":"Meniul e blocat."})"});
        stergeCardMeniu(cardMeniu(tab, u"carduriMeniuri"_s, u"15.12.2026 · Meniul zilei"_s));
        d = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaStergere"_s);
        d->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QVERIFY(gata.wait(5000));
        // Still the one menu that was left after the confirmed deletion.
        QCOMPARE(tab->stare().randuri.size(), 1);
        QCOMPARE(cantina_test::snack(tab->window()).second, u"#f44336"_s);
    }

    // Builds a menu from nothing to the saved request. The ticks are followed through the form,
    // the new component and the final body, where their order must be unchanged.
    void newMenuFromThreeComponentsOneNewWithAnAct()
    {
        QTemporaryDir dir;
        // 2 MB is 2 × 1024 × 1024 = 2097152 bytes, so this file is one byte too large and the next
        // one exactly at the limit.
        const QString mare = fisierPdfMeniu(dir, u"mare.pdf"_s, 2097153);
        const QString exact = fisierPdfMeniu(dir, u"hotarare CA.pdf"_s, 2097152);
        platform::FakeFileDialogs dialoguri;
        // Answers are taken in order: the first click on the ACT button gets the file that is too
        // large, the second the one that fits.
        dialoguri.pathAnswers = {mare, exact};

        CantinaMeniuForm *f = deschideForm(std::nullopt, &dialoguri);
        QVERIFY(f);
        QCOMPARE(f->findChild<QLabel *>(u"titluForm"_s)->text(), u"Meniu nou"_s);
        // A new menu starts with today as its date, while the date of the decision stays unset and
        // its button shows a prompt.
        QCOMPARE(f->findChild<QPushButton *>(u"data"_s)->text(), u"15.12.2026"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"caData"_s)->text(), u"Alege data"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"act"_s)->text(), u"Atașează ACT (PDF, max 2MB)"_s);
        QVERIFY(!f->findChild<QToolButton *>(u"veziAct"_s)->isVisible());
        QCOMPARE(f->textTotal(), u"Total meniu: 0.00 Lei"_s);

        // Ticking follows the rows; a component without a price adds nothing.
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(f, u"listaComponente"_s), u"Măr (buc)"_s));
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(f, u"listaComponente"_s), u"Pâine"_s));
        bifeazaComponenta(lista_fixture::lista(f, u"listaComponente"_s), u"Supă de legume (porție)"_s);
        // The ids stand in the order of ticking, 3, 4, 1, not in the order of the catalogue.
        QCOMPARE(f->stare().form.bife.ids(), (QList<int>{3, 4, 1}));
        // 1.50 for the apple and 5.20 for the soup make 6.70; the bread has no price.
        QCOMPARE(f->textTotal(), u"Total meniu: 6.70 Lei"_s);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(f, u"listaComponente"_s), u"Pâine"_s));
        // Unticking the bread changes nothing in the total, for the same reason.
        QCOMPARE(f->textTotal(), u"Total meniu: 6.70 Lei"_s);
        // A ticked component's name in semi-bold, never plain bold.
        for (const kit::RandCard &r : lista_fixture::lista(f, u"listaComponente"_s)->model()->randuri()) {
            QCOMPARE(r.titluSemiBold, r.bifa);
            QVERIFY(!r.titluBold);
        }

        // A new component with its first price, ticked at once.
        apasa(f, u"componentaNoua"_s);
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(f, u"dialogComponenta"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Adaugă"_s);
        // The spaces around the name are there to be trimmed: the request below must carry it
        // without them.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u" Ciorbă de legume "_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"um"_s), u"porție"_s);
        // A decimal comma, as typed by a Romanian user; it must arrive as the number 12.5.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"pret"_s), u"12,5"_s);
        // One signal covers the whole chain: the component saved, its price saved and the
        // catalogue loaded again. Both request bodies can be read once it has come.
        QSignalSpy catalog(f, &CantinaMeniuForm::catalogReincarcat);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(catalog.wait(5000));
        QCOMPARE(corpMeniuTrimis(m_demo.server, u"cantina_componenta_save"_s),
                 test_fixture::obj(R"({"denumire":"Ciorbă de legume","um":"porție"})"));
        // The price goes in a request of its own, after the component, because it needs the id
        // that the server has just given. The test learns the id from here.
        const QJsonObject pret = corpMeniuTrimis(m_demo.server, u"cantina_componenta_pret_save"_s);
        QCOMPARE(pret.value(u"pret"_s).toDouble(), 12.5);
        QCOMPARE(pret.value(u"data_aplicare"_s).toString(), u"2026-12-15"_s);
        const int idNou = pret.value(u"id_componenta"_s).toInt();
        // The bread (4) was unticked, so the new component follows 3 and 1.
        QCOMPARE(f->stare().form.bife.ids(), (QList<int>{3, 1, idNou}));
        // 1.50 + 5.20 + 12.50 = 19.20.
        QCOMPARE(f->textTotal(), u"Total meniu: 19.20 Lei"_s);

        // The ACT: one byte over the limit is refused, the limit itself is taken.
        apasa(f, u"act"_s);
        QCOMPARE(cantina_test::snack(f), (std::pair{u"ACT peste 2 MB."_s, u"#f44336"_s}));
        QVERIFY(!f->stare().form.act);
        apasa(f, u"act"_s);
        QVERIFY(f->stare().form.act);
        QCOMPARE(f->findChild<QPushButton *>(u"act"_s)->text(), u"hotarare CA.pdf"_s);

        test_fixture::tasteaza(f->titlu(), u"  Meniul zilei "_s);
        test_fixture::tasteaza(f->nrHotarare(), u"4/2026"_s);
        QSignalSpy salvat(f, &CantinaMeniuForm::salvareTerminata);
        // The page closes itself after a successful save. The guarded pointer turns null when that
        // happens, while f would be left dangling and must not be used afterwards.
        QPointer<CantinaMeniuForm> pagina(f);
        apasa(f, u"salveaza"_s);
        QVERIFY(salvat.wait(10000));
        const QJsonObject corp = corpMeniuTrimis(m_demo.server, u"cantina_meniu_save"_s);
        // The order of ticking is what gets stored, down to the component created a moment ago.
        QCOMPARE(corp.value(u"componente"_s).toArray(), (QJsonArray{3, 1, idNou}));
        QCOMPARE(corp.value(u"titlu"_s).toString(), u"Meniul zilei"_s);
        QCOMPARE(corp.value(u"ca_nr"_s).toString(), u"4/2026"_s);
        QCOMPARE(corp.value(u"observatii"_s).toString(), QString());
        QCOMPARE(corp.value(u"act_nume"_s).toString(), u"hotarare CA.pdf"_s);
        QCOMPARE(corp.value(u"act_mime"_s).toString(), u"application/pdf"_s);
        // Decoded back to its full size, which shows that the ACT was sent whole.
        QCOMPARE(QByteArray::fromBase64(corp.value(u"act_base64"_s).toString().toLatin1()).size(), 2097152);
        // A new menu carries no id; a stored one sends its own, as
        // storedMenuKeepsItsOrderAndViewsItsAct checks.
        QVERIFY(!corp.contains(u"id_meniu"_s));
        // Polled, as the page is deleted some time after the signal.
        QTRY_VERIFY(!pagina);
    }

    // A failed load of the list says so in red; the list stays as it was.
    void aFailedListLoadSaysSoInRed()
    {
        // Injected before the page is pushed, because the list starts loading as soon as the page
        // is opened.
        m_demo.server.injectFault(u"cantina_meniuri"_s, test_fixture::fault(500, "x", "text/plain"));
        _MeniuriTab *tab = deschideMeniuri();
        QVERIFY(tab);
        QTRY_VERIFY(!tab->stare().loading);
        QCOMPARE(cantina_test::snack(tab->window()).second, u"#f44336"_s);
        QVERIFY(tab->stare().randuri.isEmpty());
        // With no rows the list falls back to its text for an empty list, the same as if there
        // were no menus.
        QCOMPARE(texte(lista_fixture::lista(tab, u"carduriMeniuri"_s), u"textGol"_s), QStringList{u"Niciun meniu."_s});
    }

    // The dates from the calendar inside 2020–2100; a new component needs a name and gets no
    // price entry for a price of 0; a failed save keeps the form as typed.
    void datesNewComponentChecksAndAFailedSave()
    {
        CantinaMeniuForm *f = deschideForm(std::nullopt);
        QVERIFY(f);
        QTest::mouseClick(f->findChild<QPushButton *>(u"caData"_s), Qt::LeftButton);
        auto *zi = test_fixture::dialogDeschis<kit::DialogData>(f, u"alegeData"_s);
        QVERIFY(zi);
        QCOMPARE(zi->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(zi->calendar()->maximumDate(), QDate(2100, 1, 1));
        QCOMPARE(zi->calendar()->selectedDate(), QDate(2026, 12, 15));   // an empty date opens at today
        // One day before the lower limit of 01.01.2020: the date is well formed, but OK stays
        // disabled.
        test_fixture::tasteaza(zi->camp()->camp(), u"31.12.2019"_s);
        QVERIFY(!zi->findChild<QPushButton *>(u"ok"_s)->isEnabled());
        test_fixture::tasteaza(zi->camp()->camp(), u"02.09.2026"_s);
        apasa(zi, u"ok"_s);
        QTRY_COMPARE(f->findChild<QPushButton *>(u"caData"_s)->text(), u"02.09.2026"_s);

        apasa(f, u"componentaNoua"_s);
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(f, u"dialogComponenta"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Componentă nouă"_s);
        // Spaces alone count as no name. The dialog refuses before sending anything and stays
        // open, so the same dialog is filled in properly below.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u"   "_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QCOMPARE(cantina_test::refuzDialog(f, u"dialogComponenta"_s), u"Denumirea e obligatorie."_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_componenta_save"_s), 0);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u"Compot"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"pret"_s), u"0"_s);
        QSignalSpy catalog(f, &CantinaMeniuForm::catalogReincarcat);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(catalog.wait(5000));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_componenta_save"_s), 1);
        // A price of 0 skips the second request altogether: one component saved, no price entry.
        // The catalogue then shows the component at 0.00 Lei, and it is ticked like any other new
        // one.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_componenta_pret_save"_s), 0);
        kit::ListaCarduri *componente = lista_fixture::lista(f, u"listaComponente"_s);
        const int compot = lista_fixture::rand(componente, u"Compot"_s);
        QVERIFY(compot >= 0);
        QVERIFY(componente->model()->rand(compot).bifa);
        QCOMPARE(componente->model()->rand(compot).dreapta, u"0.00 Lei"_s);

        test_fixture::tasteaza(f->titlu(), u"Meniu de probă"_s);
        m_demo.server.injectFault(u"cantina_meniu_save"_s,
                                  test_fixture::fault(200, R"({"success":false,"message":"Data lipsește."})"));
        QSignalSpy salvat(f, &CantinaMeniuForm::salvareTerminata);
        QTest::mouseClick(f->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // Checked straight after the click, while the reply is still pending: the button is
        // disabled so that a second click cannot save the menu twice.
        QVERIFY(!f->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QVERIFY(salvat.wait(5000));
        QCOMPARE(cantina_test::snack(f), (std::pair{u"Data lipsește."_s, u"#f44336"_s}));
        // After a refusal the page stays on top with its text intact, unlike after a successful
        // save, when it closes itself.
        QCOMPARE(top(), f);
        QCOMPARE(f->titlu()->text(), u"Meniu de probă"_s);
        QVERIFY(f->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        // The server records the body even though it answers with a fault. 02.09.2026 on the
        // button travels as 2026-09-02.
        QCOMPARE(corpMeniuTrimis(m_demo.server, u"cantina_meniu_save"_s).value(u"ca_data"_s).toString(), u"2026-09-02"_s);
        // The failed save left the form open, so the test takes it off the router itself.
        routerProvider().pop();
    }

    // Opens menu 1, fetches its ACT, rejects two bad answers for it, then changes the order of the
    // ticks and saves.
    void storedMenuKeepsItsOrderAndViewsItsAct()
    {
        CantinaMeniuForm *f = deschideForm(1);
        QVERIFY(f);
        QCOMPARE(f->findChild<QLabel *>(u"titluForm"_s)->text(), u"Meniu"_s);
        QCOMPARE(f->titlu()->text(), u"Meniul zilei"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"caData"_s)->text(), u"28.08.2025"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"act"_s)->text(), u"Înlocuiește ACT"_s);
        QVERIFY(f->findChild<QToolButton *>(u"veziAct"_s)->isVisible());
        QCOMPARE(f->stare().form.bife.ids(), (QList<int>{1, 2, 3}));
        // 5.20 + 12.75 + 1.50 = 19.45, the same total that the list of menus shows for this menu.
        QCOMPARE(f->textTotal(), u"Total meniu: 19.45 Lei"_s);
        saveScreenshot(m_view.get(), u"cantina_meniu_form"_s);

        // The act as the server sent it, under a name that is safe.
        QSignalSpy act(f, &CantinaMeniuForm::actDescarcat);
        apasa(f, u"veziAct"_s);
        QVERIFY(act.wait(5000));
        const QString cale = act.at(0).at(0).toString();
        QCOMPARE(QFileInfo(cale).fileName(), u"Act_nr_3_2025.pdf"_s);
        QCOMPARE(QFileInfo(cale).absolutePath(), QFileInfo(platform::downloadsOrTemporaryFolder()).absoluteFilePath());
        QFile scris(cale);
        QVERIFY(scris.open(QIODevice::ReadOnly));
        QVERIFY(scris.read(5) == "%PDF-");
        QCOMPARE(m_deschise.size(), 1);
        QCOMPARE(m_deschise.at(0).toLocalFile(), cale);
        // Opened without a word.
        QVERIFY(cantina_test::snack(f).first.isEmpty());

        // Bytes that are not a PDF, or a program's name: nothing written, nothing opened.
        for (const QByteArray &raspuns :
             {QByteArray(R"({"success":true,"data":{"continut_base64":"TVqQAA==","fisier":"act.pdf"}})"),
              QByteArray(R"({"success":true,"data":{"continut_base64":"JVBERi0xLjQ=","fisier":"act.exe"}})")}) {
            m_demo.server.injectFault(u"cantina_meniu_act"_s, {.status = 200, .body = raspuns});
            apasa(f, u"veziAct"_s);
            QVERIFY(act.wait(5000));
            // The spy keeps the earlier successful download too, so the latest entry is the one to
            // look at. The count of opened files likewise stays at the 1 left by that download.
            QCOMPARE(act.last().at(0).toString(), QString());
            QCOMPARE(cantina_test::snack(f).second, u"#f44336"_s);
            QCOMPARE(m_deschise.size(), 1);
            QVERIFY(!QFileInfo::exists(QDir(platform::downloadsOrTemporaryFolder()).filePath(u"act.exe"_s)));
        }

        // Unticked and ticked again: the id moves to the end; the free text goes back as it was.
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(f, u"listaComponente"_s), u"Supă de legume (porție)"_s));
        // 19.45 without the soup at 5.20 leaves 14.25.
        QCOMPARE(f->textTotal(), u"Total meniu: 14.25 Lei"_s);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(f, u"listaComponente"_s), u"Supă de legume (porție)"_s));
        QSignalSpy salvat(f, &CantinaMeniuForm::salvareTerminata);
        apasa(f, u"salveaza"_s);
        QVERIFY(salvat.wait(5000));
        const QJsonObject corp = corpMeniuTrimis(m_demo.server, u"cantina_meniu_save"_s);
        QCOMPARE(corp.value(u"id_meniu"_s).toInt(), 1);
        // The stored order was 1, 2, 3. Unticking removes 1 and ticking it again appends it, which
        // gives 2, 3, 1.
        QCOMPARE(corp.value(u"componente"_s).toArray(), (QJsonArray{2, 3, 1}));
        QCOMPARE(corp.value(u"observatii"_s).toString(), u"Fără alergeni declarați."_s);
        // The ACT was viewed but not replaced, so its content is not sent again.
        QVERIFY(!corp.contains(u"act_base64"_s));
    }

    // A form whose menu did not load holds no real data, and saving it would overwrite the stored
    // menu with blanks. The test checks that both the button and the save itself are closed off
    // until a retry succeeds.
    void aFailedLoadOfAStoredMenuCannotBeSaved()
    {
        m_demo.server.injectFault(u"cantina_meniu_get"_s,
                                  {.status = 200, .body = R"({"success":false,"message":"Meniu indisponibil"})"});
        CantinaMeniuForm *f = deschideForm(1);
        QVERIFY(f);
        QVERIFY(f->stare().incarcareEsuata);
        auto *pagini = f->findChild<QStackedWidget *>();
        // Page 1 of the stack shows the error with its retry button; page 2, seen after the retry,
        // is the form itself.
        QCOMPARE(pagini->currentIndex(), 1);
        QVERIFY(texte(f, u"textEroare"_s).value(0).contains(u"Meniu indisponibil"_s));
        QVERIFY(!f->findChild<QPushButton *>(u"salveaza"_s)->isVisible());
        // Called directly, past the hidden button, to show that the save method has its own guard
        // and does not depend on the button being out of reach.
        kit::ruleazaFundal(f->_salveaza());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_meniu_save"_s), 0);

        QSignalSpy gata(f, &CantinaMeniuForm::initTerminat);
        // The fault served a single request, so this second attempt gets the normal answer. The
        // form is reloaded in place, not opened again.
        apasa(f, u"reincearca"_s);
        QVERIFY(gata.wait(5000));
        QVERIFY(!f->stare().incarcareEsuata);
        QCOMPARE(pagini->currentIndex(), 2);
        QCOMPARE(f->stare().form.bife.ids(), (QList<int>{1, 2, 3}));
        QVERIFY(f->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
    }

    // Goes from the form to the price history of the soup, adds a price there and returns. The
    // form stays below the history page in the router, so f and its list remain valid throughout.
    void priceHistoryMarksTheCurrentPriceAndTheFormFollows()
    {
        CantinaMeniuForm *f = deschideForm(1);
        QVERIFY(f);
        kit::ListaCarduri *componente = lista_fixture::lista(f, u"listaComponente"_s);
        QVERIFY(lista_fixture::apasaActiune(componente, lista_fixture::rand(componente, u"Supă de legume (porție)"_s),
                                            u"istoricPret"_s));
        QTRY_COMPARE(top()->objectName(), u"cantinaComponentaPreturi"_s);
        auto *p = qobject_cast<CantinaComponentaPreturiScreen *>(top());
        // Component 1 starts with two prices, listed newest first.
        QTRY_VERIFY(!p->stare().loading && p->stare().randuri.size() == 2);
        QCOMPARE(p->findChild<QLabel *>(u"titluPreturi"_s)->text(), u"Preț: Supă de legume"_s);
        kit::ListaCarduri *preturi = lista_fixture::lista(p, u"carduriPreturi"_s);
        // The current price is the latest one already in force: on 15.12.2026 that is the 5.20
        // from 01.09.2026.
        QCOMPARE(lista_fixture::titluri(preturi),
                 (QStringList{u"5.20 Lei · de la 01.09.2026  (curent)"_s, u"4.50 Lei · de la 01.09.2025"_s}));
        QCOMPARE(preturi->model()->rand(0).culoareIcon.name(), u"#2e7d32"_s);
        QVERIFY(p->findChild<QLabel *>(u"indiciuPret"_s)->isVisible());

        // "7,80" from today is saved as 7.8 and becomes the current price.
        QSignalSpy gata(p, &CantinaComponentaPreturiScreen::operatieTerminata);
        apasa(p, u"pretNou"_s);
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(p, u"dialogPret"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Preț nou"_s);
        // A new price is proposed from today; editing a record further down shows the record's own
        // date instead.
        QCOMPARE(d->findChild<QPushButton *>(u"dataAplicare"_s)->text(), u"15.12.2026"_s);
        d->findChild<QLineEdit *>(u"pret"_s)->setText(u"7,80"_s);
        d->findChild<QPushButton *>(u"salveaza"_s)->click();
        QVERIFY(gata.wait(5000));
        const QJsonObject corp = corpMeniuTrimis(m_demo.server, u"cantina_componenta_pret_save"_s);
        QCOMPARE(corp, test_fixture::obj(R"({"id_componenta":1,"pret":7.8,"data_aplicare":"2026-12-15"})"));
        QCOMPARE(corp.value(u"pret"_s).toDouble(), 7.8);
        // Polled until the reloaded list shows it. From 15.12.2026 the new price is in force the
        // same day, so it takes over the current mark from 5.20.
        QTRY_COMPARE(lista_fixture::titluri(preturi).value(0), u"7.80 Lei · de la 15.12.2026  (curent)"_s);
        saveScreenshot(m_view.get(), u"cantina_meniu_preturi"_s);

        // Editing a record keeps its id and shows its date.
        lista_fixture::clic(preturi, lista_fixture::rand(preturi, u"4.50 Lei · de la 01.09.2025"_s));
        d = test_fixture::dialogDeschis<kit::DialogSalvare>(p, u"dialogPret"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează preț"_s);
        // The field holds the plain number, 4.5, where the list shows it with two decimals as
        // 4.50.
        QCOMPARE(d->findChild<QLineEdit *>(u"pret"_s)->text(), u"4.5"_s);
        QCOMPARE(d->findChild<QPushButton *>(u"dataAplicare"_s)->text(), u"01.09.2025"_s);
        // Refused: the dialog keeps the typed price; corrected, the same dialog saves.
        cantina_test::tasteazaInDialog(p, u"dialogPret"_s, u"pret"_s, u"4,75"_s);
        m_demo.server.injectFault(u"cantina_componenta_pret_save"_s,
                                  test_fixture::fault(200, R"({"success":false,"message":"Preț invalid."})"));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QCOMPARE(cantina_test::refuzDialog(p, u"dialogPret"_s), u"Preț invalid."_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"pret"_s)->text(), u"4,75"_s);
        // The refused edit concerned the record of 01.09.2025, which is no longer the current
        // price, so the total checked below rests on 7.80 alone.
        d->findChild<QPushButton *>(u"anuleaza"_s)->click();

        // Back in the form, the catalogue and the total follow the history.
        QSignalSpy reincarcat(f, &CantinaMeniuForm::catalogReincarcat);
        routerProvider().pop();
        QVERIFY(reincarcat.wait(5000));
        // 19.45 - 5.20 + 7.80 = 22.05: the same ticks, with the soup at its new price.
        QCOMPARE(f->textTotal(), u"Total meniu: 22.05 Lei"_s);
        QCOMPARE(componente->model()->rand(lista_fixture::rand(componente, u"Supă de legume (porție)"_s)).dreapta,
                 u"7.80 Lei"_s);
    }

    // The catalogue asked again after the price history fails: red, the catalogue as it was.
    void aFailedCatalogueReloadKeepsTheCatalogue()
    {
        CantinaMeniuForm *f = deschideForm(1);
        QVERIFY(f);
        kit::ListaCarduri *componente = lista_fixture::lista(f, u"listaComponente"_s);
        QVERIFY(lista_fixture::apasaActiune(componente, lista_fixture::rand(componente, u"Pâine"_s), u"istoricPret"_s));
        QTRY_COMPARE(top()->objectName(), u"cantinaComponentaPreturi"_s);
        // Injected once the history page is open, so that it hits the reload on return and not the
        // first load of the form.
        m_demo.server.injectFault(u"cantina_componente"_s, test_fixture::fault(500, "x", "text/plain"));
        QSignalSpy reincarcat(f, &CantinaMeniuForm::catalogReincarcat);
        routerProvider().pop();
        // The signal comes after a failed reload as well, so it marks the end of the attempt and
        // not its success.
        QVERIFY(reincarcat.wait(5000));
        QCOMPARE(cantina_test::snack(f).second, u"#f44336"_s);
        QCOMPARE(f->textTotal(), u"Total meniu: 19.45 Lei"_s);
        QCOMPARE(componente->model()->rowCount(), f->stare().catalog.size());
        // Keeps the comparison above honest: two empty lists would also have equal sizes.
        QVERIFY(!f->stare().catalog.isEmpty());
        routerProvider().pop();
    }

    // A failed load and a refused deletion say so in red and leave the list; an empty price
    // is sent as 0, the day as the dialog holds it.
    void priceFailuresKeepTheListAndAnEmptyPriceIsZero()
    {
        m_demo.server.injectFault(u"cantina_componenta_preturi"_s, test_fixture::fault(500, "x", "text/plain"));
        routerProvider().pushPage([](QWidget *parent) { return new CantinaComponentaPreturiScreen(1, u"Supă"_s, parent); });
        auto *p = qobject_cast<CantinaComponentaPreturiScreen *>(top());
        QVERIFY(p);
        // Waits for the end of loading and the red message together, as they need not appear in
        // the same instant.
        QTRY_VERIFY(!p->stare().loading && cantina_test::snack(p).second == u"#f44336"_s);
        QVERIFY(p->stare().randuri.isEmpty());

        QSignalSpy gata(p, &CantinaComponentaPreturiScreen::operatieTerminata);
        QTest::mouseClick(p->findChild<QPushButton *>(u"pretNou"_s), Qt::LeftButton);
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(p, u"dialogPret"_s);
        QVERIFY(d);
        QVERIFY(d->findChild<QLineEdit *>(u"pret"_s)->text().isEmpty());
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(gata.wait(5000));
        // An empty field is accepted here and goes out as 0, whereas the dialog for a new
        // component sends no price entry for 0.
        QCOMPARE(corpMeniuTrimis(m_demo.server, u"cantina_componenta_pret_save"_s),
                 test_fixture::obj(R"({"id_componenta":1,"pret":0,"data_aplicare":"2026-12-15"})"));
        // The two stored prices plus the new one. This successful reload also brings back the rows
        // that the failed first load could not show.
        QTRY_COMPARE(p->stare().randuri.size(), 3);

        m_demo.server.injectFault(u"cantina_componenta_pret_sterge"_s,
                                  test_fixture::fault(200, R"({"success":false,"message":"Preț folosit."})"));
        // Unlike the deletion of a menu, this one asks for no confirmation: the click sends the
        // request directly. The title is read from the list, since any existing row will do for a
        // refusal.
        stergeCardMeniu(cardMeniu(p, u"carduriPreturi"_s, lista_fixture::titluri(lista_fixture::lista(p, u"carduriPreturi"_s)).value(1)));
        QVERIFY(gata.wait(5000));
        QCOMPARE(cantina_test::snack(p), (std::pair{u"Preț folosit."_s, u"#f44336"_s}));
        QCOMPARE(p->stare().randuri.size(), 3);
        routerProvider().pop();
    }

    // Component 3 has a single price, so one deletion is enough to reach the empty list and its
    // hint.
    void deletingTheOnlyPriceShowsTheEmptyHint()
    {
        routerProvider().pushPage([](QWidget *parent) { return new CantinaComponentaPreturiScreen(3, u"Măr"_s, parent); });
        auto *p = qobject_cast<CantinaComponentaPreturiScreen *>(top());
        QVERIFY(p);
        QTRY_VERIFY(!p->stare().loading && p->stare().randuri.size() == 1);
        QCOMPARE(lista_fixture::titluri(lista_fixture::lista(p, u"carduriPreturi"_s)),
                 QStringList{u"1.50 Lei · de la 15.01.2026  (curent)"_s});
        QSignalSpy gata(p, &CantinaComponentaPreturiScreen::operatieTerminata);
        stergeCardMeniu(cardMeniu(p, u"carduriPreturi"_s, u"1.50 Lei · de la 15.01.2026  (curent)"_s));
        QVERIFY(gata.wait(5000));
        QCOMPARE(corpMeniuTrimis(m_demo.server, u"cantina_componenta_pret_sterge"_s), test_fixture::obj(R"({"id_cpret":4})"));
        QTRY_COMPARE(texte(lista_fixture::lista(p, u"carduriPreturi"_s), u"textGol"_s),
                     QStringList{u"Niciun preț. Adaugă primul."_s});
    }

    // Three runs of the same button: a normal one, one where no program opens the file, and one
    // where the server fails. The signal brings the path of the PDF, or an empty string on
    // failure.
    void noticeBoardOfTodayGoesToDownloads()
    {
        _MeniuriTab *tab = deschideMeniuri();
        QVERIFY(tab);
        QSignalSpy gata(tab->avizier(), &_AvizierButton::terminat);
        tab->avizier()->click();
        QVERIFY(gata.wait(20000));
        const QString cale = gata.at(0).at(0).toString();
        QCOMPARE(QFileInfo(cale).fileName(), u"Avizier_2026-12-15.pdf"_s);
        QCOMPARE(m_deschise.size(), 1);
        QFile pdf(cale);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        // Today's menus only, each asked one after the other; no "Salvat" message.
        const QJsonObject perioada = corpMeniuTrimis(m_demo.server, u"cantina_meniuri"_s);
        QCOMPARE(perioada, test_fixture::obj(R"({"de_la":"2026-12-15","pana_la":"2026-12-15"})"));
        // Of the two menus only the one of 15.12.2026 falls on today, so one menu is fetched.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_meniu_get"_s), 1);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_antet"_s), 1);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_setari"_s), 1);
        QVERIFY(cantina_test::snack(tab->window()).first.isEmpty());

        // No program opens it: still no message, the file is there.
        QFile::remove(cale);
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        tab->avizier()->click();
        QVERIFY(gata.wait(20000));
        // The opener is global and outlives this test, so the recording one is put back: later
        // tests count what lands in m_deschise.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return true;
        });
        // The name depends only on the day, so both runs give the same path.
        QCOMPARE(gata.last().at(0).toString(), cale);
        QVERIFY(QFileInfo::exists(cale));
        QVERIFY(cantina_test::snack(tab->window()).first.isEmpty());

        // A failure ends the run in red, with nothing written.
        QFile::remove(cale);
        m_demo.server.injectFault(u"cantina_antet"_s, {.status = 500, .body = "x", .contentType = "text/plain"});
        tab->avizier()->click();
        QVERIFY(gata.wait(20000));
        QCOMPARE(gata.last().at(0).toString(), QString());
        QCOMPARE(cantina_test::snack(tab->window()).second, u"#f44336"_s);
        QVERIFY(!QFileInfo::exists(cale));
    }

    // A notice board that cannot be written ends in red and opens nothing.
    void aNoticeBoardThatCannotBeWritten()
    {
        _MeniuriTab *tab = deschideMeniuri();
        QVERIFY(tab);
        const QString blocat = QDir(platform::downloadsOrTemporaryFolder()).filePath(u"Avizier_2026-12-15.pdf"_s);
        // A PDF left by an earlier test has the same name and would keep the folder from being
        // created.
        QFile::remove(blocat);
        QVERIFY(QDir().mkpath(blocat));   // a folder where the file should go
        QSignalSpy gata(tab->avizier(), &_AvizierButton::terminat);
        QTest::mouseClick(tab->avizier(), Qt::LeftButton);
        QVERIFY(gata.wait(20000));
        // The folder is cleared away before the comparisons, since a failed one ends the test and
        // the folder would go on blocking this name.
        QVERIFY(QDir(blocat).removeRecursively());
        QCOMPARE(gata.last().at(0).toString(), QString());
        const std::pair<QString, QString> refuz = cantina_test::snack(tab->window());
        QVERIFY2(refuz.first.startsWith(u"Fișierul nu a putut fi scris"_s), qPrintable(refuz.first));
        QCOMPARE(refuz.second, u"#f44336"_s);
        QVERIFY(m_deschise.isEmpty());
    }

    // The notice board must be finished even when its page is closed halfway through. The order
    // matters: the header request has to be under way before the user leaves.
    void noticeBoardIsMadeWhenItsScreenIsLeft()
    {
        _MeniuriTab *tab = deschideMeniuri();
        QVERIFY(tab);
        QWidget *pagina = top();
        // The header comes late; the user goes back before it does.
        m_demo.server.injectFault(u"cantina_antet"_s, {.stallMs = 800, .handler = true});
        QTest::mouseClick(tab->avizier(), Qt::LeftButton);
        // Once this request has arrived the run is known to be waiting for the header, and the 800
        // ms delay leaves time to go back.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_antet"_s), 1);
        QTest::mouseClick(pagina->findChild<QToolButton *>(u"inapoi"_s), Qt::LeftButton);
        // The old pointer is only compared, not followed, as the page may already be deleted.
        QTRY_VERIFY(top() != pagina);
        // No spy on the button here, because it goes away with its page. The opened file is the
        // sign that the work has ended.
        QTRY_COMPARE_WITH_TIMEOUT(m_deschise.size(), 1, 20000);
        const QString cale = m_deschise.constFirst().toLocalFile();
        QCOMPARE(QFileInfo(cale).fileName(), u"Avizier_2026-12-15.pdf"_s);
        QFile pdf(cale);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }
};

// Supplies main() and runs the private slots as tests. The moc output is included after it because
// a Q_OBJECT class declared in a .cpp file needs its generated code in the same translation unit,
// below the class.
QTEST_MAIN(TstCantinaMeniuScreens)
#include "tst_cantina_meniu_screens.moc"
