/*
 * Drives the contracts module through its widgets: an entry signs in over a bridge request and
 * ends in either an error card or a dashboard, and the dashboard opens the signature and stamp
 * dialog. The tests click real buttons, then check labels, colours and the requests that the demo
 * server recorded. The main session, the back-office session and the router are reached through
 * global accessors and carry over from one test to the next, so each test first arranges the
 * sign-in it needs. A reply that should differ from the server's own has to be injected before the
 * step that sends the request.
 */
#include "screens/contracte/categorii_screen.h"
#include "screens/contracte_modul/contracte_module_entry.h"
#include "screens/contracte_modul/dashboard_screen.h"
#include "screens/contracte/semnatura_stampila_dialog.h"

#include "core/contracte/contracte_admin_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/font_test.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/inel_progres.h"

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// Requests to this path are counted to tell an entry that bridged from one that reused the session
// it found.
const QString kCaleBridgeEcran = u"/contracte_admin/api/auth.php"_s;

// Gives the same service instance the module works with, so clearing its session here makes the
// next entry bridge again.
contracte::ContracteAdminService &adminEcran()
{
    return contracte::ContracteAdminService::_instance();
}

QStringList textePeButoane(QWidget *root, const QString &name)
{
    // isVisibleTo(root) asks whether a button would show once root does, so hidden buttons drop
    // out even if root itself is not on screen. The texts keep the order of findChildren, which
    // the callers compare.
    QStringList out;
    for (QToolButton *b : root->findChildren<QToolButton *>(name))
        if (b->isVisibleTo(root))
            out.append(b->text());
    return out;
}

// The rail's labels once it is laid out (a rebuilt rail shows one event-loop pass later).
QStringList itemeRail(QWidget *root)
{
    QStringList out;
    // Each pass starts from an empty list, so labels from an earlier pass are not counted twice.
    // The wait ends at the first pass that finds a visible label wider than 40 pixels. The result
    // is not needed: after 5 seconds without one, the list is returned empty and the caller's
    // comparison fails.
    [[maybe_unused]] const bool laidOut = QTest::qWaitFor([&] {
        out.clear();
        for (QLabel *l : root->findChildren<QLabel *>(u"textItemRail"_s))
            if (l->isVisible() && l->width() > 40)
                out.append(l->text());
        return !out.isEmpty();
    }, 5000);
    return out;
}

// Position of the first checked button among the buttons with that name, or -1 if none is checked.
// Hidden buttons count too. This is a place in the bar, not a section number: for the school,
// "Documentele mele" is button 3 but section 11.
int bifataEcran(QWidget *root, const QString &name)
{
    const QList<QToolButton *> butoane = root->findChildren<QToolButton *>(name);
    for (int i = 0; i < butoane.size(); ++i)
        if (butoane.at(i)->isChecked())
            return i;
    return -1;
}

QByteArray pngEcran()
{
    // A real encoded picture, since the upload test expects the server to refuse bytes that are
    // not PNG or JPEG. The buffer writes straight into `out`, so the bytes are there once save()
    // returns.
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::darkBlue);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return out;
}

// The turning ring shows under `root` and no progress bar does.
bool doarInel(QWidget *root)
{
    // One visible ring is enough, but a single visible progress bar makes the answer false even
    // when a ring was found. Hidden widgets of either kind are ignored.
    bool inel = false;
    for (kit::InelProgres *i : root->findChildren<kit::InelProgres *>())
        inel = inel || i->isVisible();
    for (QProgressBar *b : root->findChildren<QProgressBar *>())
        if (b->isVisible())
            return false;
    return inel;
}

QWidget *tileEcran(QWidget *dialog, const QString &tip)
{
    // `tip` completes the object name, so "stampila" finds "tile_stampila". Callers look the tile
    // up again for each check instead of keeping a pointer while the dialog changes.
    return dialog->findChild<QWidget *>(u"tile_"_s + tip);
}

} // namespace

// The module's entry, dashboard and signature dialog offscreen against the stand-in.
class TstContracteScreens final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Takes the place of the native file picker: it answers from openAnswers and records what was
    // asked in requests. Dashboards hold a pointer to it, so it is a member and outlives the
    // entries, which are local to the tests.
    platform::FakeFileDialogs m_dialoguri;

    // Keeps the current session if it already belongs to this user, and otherwise logs out before
    // logging in. Because a session may be kept, tests that need a fresh bridge also call
    // clearAuth(). A failed QVERIFY returns only from this helper; the calling test is marked
    // failed but runs on.
    void conecteaza(const QString &utilizator)
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        if (s && s->utilizator == utilizator)
            return;
        if (s)
            awaitVoid(authProvider().logout());
        QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
    }
    // Shows a new entry of the given width and returns once its loading has ended, whether in a
    // dashboard or an error card. Replies meant for the bridge must be injected before the call.
    // The caller owns the entry, and the dashboard pointer taken from it is good only while the
    // entry lives.
    std::unique_ptr<ContracteModuleEntry> intra(int latime)
    {
        auto entry = std::make_unique<ContracteModuleEntry>();
        entry->resize(latime, 640);
        entry->show();
        // QTRY_VERIFY contains a plain `return;`, which does not compile in a function that
        // returns a value. The lambda gives it a void function to leave; after a timeout the code
        // below still runs.
        [&] { QTRY_VERIFY(!entry->loading()); }();
        // There is no dashboard when the entry ended in its error card. Setting the picker here,
        // before any click, keeps a native file dialog from opening during a test.
        if (entry->dashboard())
            entry->dashboard()->setFileDialogs(&m_dialoguri);
        return entry;
    }

    // The firm's dashboard, entered 1000 wide.
    DashboardScreen *dashboardFirma(std::unique_ptr<ContracteModuleEntry> &entry)
    {
        // The entry goes into the caller's variable because the returned pointer belongs to it; a
        // local entry would be destroyed on return and take the dashboard with it. The result is
        // null if the bridge failed, so callers check it.
        conecteaza(u"firma"_s);
        entry = intra(1000);
        return entry->dashboard();
    }

    // The signature dialog opened from the dashboard's bar, once both reads are in.
    static SemnaturaStampilaDialog *deschideImagini(DashboardScreen *d)
    {
        // Replies for the two image reads must be injected before this click, since the helper
        // waits until both have been answered. The result is null if the dialog did not appear.
        QTest::mouseClick(d->findChild<QToolButton *>(u"semnaturaDash"_s), Qt::LeftButton);
        auto *dialog = test_fixture::dialogDeschis<SemnaturaStampilaDialog>(d, u"dialogSemnaturaStampila"_s);
        if (dialog)
            [&] { QTRY_VERIFY(!dialog->loading()); }();
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test and each data row. Request counts therefore start
        // at zero, and a reply or file answer left unused cannot reach the next test. Sessions are
        // not reset here.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.openAnswers.clear();
        m_dialoguri.requests.clear();
    }

    void withoutSessionShowsTheCard()
    {
        // Another test may have left a user signed in, so the missing session has to be created.
        if (authProvider().state().signedIn())
            awaitVoid(authProvider().logout());
        auto entry = intra(900);
        QCOMPARE(entry->eroare(), std::optional<QString>(u"Sesiune VERIDAN3 lipsă"_s));
        QCOMPARE(texte(entry.get(), u"textEroareContracte"_s), QStringList{u"Sesiune VERIDAN3 lipsă"_s});
        QVERIFY(!entry->dashboard());
        // Zero bridge requests show that the missing session is noticed before anything is sent.
        QCOMPARE(m_demo.server.countPath(kCaleBridgeEcran), 0);
    }

    // The secretariat lands on "Clienți" without a request for a section it cannot see.
    void schoolLandsOnClients()
    {
        conecteaza(u"secretar"_s);
        // Without this, a back-office session left by an earlier entry could be reused and the
        // bridge skipped.
        adminEcran().clearAuth();
        auto entry = intra(800);
        DashboardScreen *d = entry->dashboard();
        QVERIFY(d);
        QCOMPARE(d->selectata(), 3);
        QCOMPARE(texte(d, u"titluDashboard"_s), QStringList{u"Clienți"_s});
        QCOMPARE(texte(d, u"abonatDashboard"_s), QStringList{u"Școala Gimnazială Nr. 1 Demo"_s});
        QCOMPARE(m_demo.server.countPath(u"/contracte_admin/api/contracte.php"_s), 0);
        // 800 is narrow: the bottom bar with four destinations, "Clienți" highlighted.
        QVERIFY(!d->findChild<QScrollArea *>(u"railScroll"_s)->isVisible());
        QCOMPARE(textePeButoane(d, u"destinatieJos"_s),
                 (QStringList{u"Clienți"_s, u"Bibliotecă"_s, u"Biblioteca mea"_s, u"Documentele mele"_s}));
        QCOMPARE(bifataEcran(d, u"destinatieJos"_s), 0);
        QTRY_VERIFY(d->findChild<QWidget *>(u"clientiScreen"_s)->isVisible());
        saveScreenshot(entry.get(), u"contracte_dashboard_scoala_800"_s);
        d->findChildren<QToolButton *>(u"destinatieJos"_s).at(3)->click();
        // Section numbers run over the whole module, while button places count only what this role
        // sees: the fourth button, place 3, selects section 11.
        QCOMPARE(d->selectata(), 11);
        QCOMPARE(bifataEcran(d, u"destinatieJos"_s), 3);

        // 801 shows the rail with the school's two groups.
        entry->resize(801, 640);
        // One pixel more crosses the limit: 800 still has the bottom bar, 801 has the rail. The
        // check retries because the layout may change only after events are processed.
        QTRY_VERIFY(d->findChild<QScrollArea *>(u"railScroll"_s)->isVisible());
        QVERIFY(!d->findChild<QFrame *>(u"baraJosContracte"_s)->isVisible());
        QCOMPARE(texte(d, u"titluGrupRail"_s), (QStringList{u"CADRE"_s, u"BIBLIOTECĂ"_s}));
        QCOMPARE(itemeRail(d), (QStringList{u"Clienți"_s, u"Bibliotecă"_s, u"Biblioteca mea"_s, u"Documentele mele"_s}));
        saveScreenshot(entry.get(), u"contracte_dashboard_scoala_801"_s);

        // A second entry in the same main session needs no bridge.
        const int bridges = m_demo.server.countPath(kCaleBridgeEcran);
        // The main session is unchanged and clearAuth() is not called, so this entry must find the
        // back-office session that the first one obtained.
        auto iar = intra(900);
        QVERIFY(iar->dashboard());
        QCOMPARE(m_demo.server.countPath(kCaleBridgeEcran), bridges);
    }

    // While the bridge and the images load, the turning ring shows; the texts then take the
    // module's sizes in pixels.
    void loadingRingsAndTextSizes()
    {
        conecteaza(u"firma"_s);
        adminEcran().clearAuth();
        // The slow reply keeps the entry loading long enough for its ring to be seen. It has to be
        // in place before the entry is shown.
        m_demo.server.injectFault(u"login_from_veridan3"_s, test_fixture::raspunsLent(600));
        // Built by hand because intra() returns only after loading, when the ring is already gone.
        // That is also why the file picker is set separately below.
        auto entry = std::make_unique<ContracteModuleEntry>();
        entry->resize(1000, 640);
        entry->show();
        QVERIFY(entry->loading());
        QTRY_VERIFY(doarInel(entry.get()));
        QVERIFY(texte(entry.get(), {}).contains(u"Conectare la serviciul Contracte..."_s));
        QTRY_VERIFY(entry->dashboard());
        QVERIFY(!doarInel(entry.get()));
        DashboardScreen *d = entry->dashboard();
        d->setFileDialogs(&m_dialoguri);
        auto *abonat = d->findChild<QLabel *>(u"abonatDashboard"_s);
        QVERIFY(abonat->isVisible());
        QCOMPARE(test_fixture::diferaDeMarime(abonat, 13), QString());

        m_demo.server.injectFault(u"get_semnatura"_s, test_fixture::raspunsLent(600));
        QTest::mouseClick(d->findChild<QToolButton *>(u"semnaturaDash"_s), Qt::LeftButton);
        // deschideImagini() is not used here, as it would wait out the loading state that this
        // part checks.
        auto *dialog = test_fixture::dialogDeschis<SemnaturaStampilaDialog>(d, u"dialogSemnaturaStampila"_s);
        QVERIFY(dialog);
        QVERIFY(dialog->loading());
        auto *cutie = dialog->findChild<QWidget *>(u"incarcareImagini"_s);
        QVERIFY(cutie);
        QCOMPARE(cutie->height(), 200);
        QVERIFY(doarInel(cutie));
        QTRY_VERIFY(!dialog->loading());
        // findChild also finds hidden widgets, so this requires the loading box to be gone from
        // the dialog, not just hidden.
        QVERIFY(!dialog->findChild<QWidget *>(u"incarcareImagini"_s));
        QCOMPARE(test_fixture::diferaDeMarime(dialog->findChild<QLabel *>(u"notaImagini"_s), 13), QString());
        for (const QString &tip : {u"semnatura"_s, u"stampila"_s}) {
            QWidget *tile = tileEcran(dialog, tip);
            QCOMPARE(test_fixture::diferaDeMarime(tile->findChild<QLabel *>(u"etichetaImagine"_s), 15, QFont::Bold),
                     QString());
            QCOMPARE(test_fixture::diferaDeMarime(tile->findChild<QLabel *>(u"stareImagine"_s), 13), QString());
        }
        dialog->reject();
    }

    // A refused bridge shows the server's text; "Reîncearcă" signs in again.
    void refusedBridgeRetries()
    {
        conecteaza(u"secretar"_s);
        adminEcran().clearAuth();
        // The injected refusal is spent on the first bridge request. The retry gets the server's
        // normal answer, which is why two requests are counted below and the second ends in a
        // dashboard.
        m_demo.server.injectFault(u"login_from_veridan3"_s, fault(401, R"({"success":false,"message":"X"})"));
        auto entry = intra(900);
        QCOMPARE(texte(entry.get(), u"textEroareContracte"_s), QStringList{u"X"_s});
        saveScreenshot(entry.get(), u"contracte_eroare"_s);
        test_fixture::apasa(entry.get(), u"reincearcaContracte"_s);
        QTRY_VERIFY(entry->dashboard());
        QCOMPARE(m_demo.server.count(u"login_from_veridan3"_s), 2);

        // Opened without a page below, the card's back arrow goes to the menu.
        adminEcran().clearAuth();
        // Status 200 alone does not make a sign-in: a body that is not JSON still leads to the
        // card, and its message carries the status.
        m_demo.server.injectFault(u"login_from_veridan3"_s, fault(200, "<html>x</html>", QByteArray("text/html")));
        routerProvider().go(u"/meniu"_s);
        auto card = intra(900);
        QCOMPARE(card->eroare(), std::optional<QString>(u"Răspuns API non-JSON (200)"_s));
        card->findChild<QWidget *>(u"cardEroareContracte"_s)->findChild<QToolButton *>(u"inapoi"_s)->click();
        QCOMPARE(routerProvider().location(), u"/meniu"_s);
    }

    // The firm sees every section; it changes its stamp and leaves; re-entering bridges anew.
    void firmChangesItsStampAndLeaves()
    {
        conecteaza(u"firma"_s);
        auto entry = intra(1000);
        DashboardScreen *d = entry->dashboard();
        QVERIFY(d);
        QCOMPARE(d->selectata(), 0);
        QCOMPARE(texte(d, u"titluGrupRail"_s),
                 (QStringList{u"CONTRACTE"_s, u"DATE BAZĂ"_s, u"BLOCURI TEXT"_s, u"BIBLIOTECĂ"_s}));
        QCOMPARE(itemeRail(d).size(), 12);
        QTRY_VERIFY(d->findChild<QWidget *>(u"contracteListScreen"_s)->isVisible());
        // A click on a rail item selects its section.
        for (QWidget *item : d->findChildren<QWidget *>(u"itemRail"_s))
            if (item->property("pozitie").toInt() == 4)
                QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(20, 10));
        // Items are found by their "pozitie" property, which holds the same section number that
        // selectata() returns, so the loops do not depend on the order of the widgets.
        QCOMPARE(d->selectata(), 4);
        QCOMPARE(texte(d, u"titluDashboard"_s), QStringList{u"Categorii"_s});
        // Called only for its wait: the rail must be laid out again after the selection before its
        // colours are read.
        itemeRail(d);
        // The rail's indigo shades, as the module names them: headings, the selected item on its
        // fill, the others plain.
        for (QLabel *antet : d->findChildren<QLabel *>(u"titluGrupRail"_s)) {
            // Style sheet colours and fonts reach a widget when it is polished, so reading the
            // palette earlier could give the defaults.
            antet->ensurePolished();
            QCOMPARE(antet->palette().color(QPalette::WindowText), QColor(0x5C, 0x6B, 0xC0));
        }
        for (QWidget *item : d->findChildren<QWidget *>(u"itemRail"_s)) {
            const bool ales = item->property("pozitie").toInt() == 4;
            auto *text = item->findChild<QLabel *>(u"textItemRail"_s);
            text->ensurePolished();
            QCOMPARE(text->palette().color(QPalette::WindowText), ales ? QColor(0x3F, 0x51, 0xB5) : QColor(0x1A, 0x23, 0x7E));
            QCOMPARE(text->font().weight(), ales ? QFont::Bold : QFont::DemiBold);
            // geometry() is in the parent's coordinates, so the grab is made on the parent and
            // includes whatever it paints behind the item. The sample is taken at mid-width, 2
            // pixels below the top edge, to read the fill and not the text.
            const QColor fond = item->parentWidget()->grab(item->geometry()).toImage().pixelColor(item->width() / 2, 2);
            QCOMPARE(fond, ales ? QColor(0x9F, 0xA8, 0xDA) : QColor(0xE8, 0xEA, 0xF6));
        }
        // Selecting it again builds its screen anew, so its data reloads (counted once the
        // first load is in: on a busy machine its request can reach the stand-in late).
        QTRY_VERIFY(d->findChild<CategoriiScreen *>() && !d->findChild<CategoriiScreen *>()->stare().loading);
        // The baseline for the reload check. Going to section 3 and back to 4 must add exactly one
        // request, which would not happen if the old screen were kept.
        const int categorii = m_demo.server.countPath(u"/contracte_admin/api/categorii.php"_s);
        for (QWidget *item : d->findChildren<QWidget *>(u"itemRail"_s))
            if (item->property("pozitie").toInt() == 3)
                QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(d->selectata(), 3);
        for (QWidget *item : d->findChildren<QWidget *>(u"itemRail"_s))
            if (item->property("pozitie").toInt() == 4)
                QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(d->selectata(), 4);
        QTRY_COMPARE(m_demo.server.countPath(u"/contracte_admin/api/categorii.php"_s), categorii + 1);
        saveScreenshot(entry.get(), u"contracte_dashboard_firma"_s);

        SemnaturaStampilaDialog *dialog = deschideImagini(d);
        QVERIFY(dialog);
        // Opening the dialog reads each image once; the later count of 2 for the stamp relies on
        // this.
        QCOMPARE(m_demo.server.count(u"get_semnatura"_s), 1);
        QCOMPARE(m_demo.server.count(u"get_stampila"_s), 1);
        QCOMPARE(texte(tileEcran(dialog, u"stampila"_s), u"stareImagine"_s), QStringList{u"Încărcată"_s});
        saveScreenshot(dialog, u"contracte_semnatura_stampila"_s);

        // Deleted at once, no question asked.
        test_fixture::apasa(tileEcran(dialog, u"stampila"_s), u"stergeImagine"_s);
        // The label changes only after the server has answered, hence the retry.
        QTRY_COMPARE(texte(tileEcran(dialog, u"stampila"_s), u"stareImagine"_s), QStringList{u"Neîncărcată"_s});
        QCOMPARE(tileEcran(dialog, u"stampila"_s)->findChild<QPushButton *>(u"incarcaImagine"_s)->text(), u"Adaugă"_s);
        // An absent image has no delete button at all, so the lookup must return null.
        QVERIFY(!tileEcran(dialog, u"stampila"_s)->findChild<QPushButton *>(u"stergeImagine"_s));
        // Successes are announced on the dashboard behind the dialog, so they are looked up under
        // `d`. Refusals appear in the dialog's own error label.
        QTRY_VERIFY(texte(d, u"snack"_s).contains(u"Ștampilă ștearsă"_s));

        // Cancelled: nothing sent.
        test_fixture::apasa(tileEcran(dialog, u"stampila"_s), u"incarcaImagine"_s);
        // openAnswers is empty, which the picker treats as a cancelled choice. Waiting for the
        // recorded request first makes sure the picker was really asked before uploads are
        // counted.
        QTRY_COMPARE(m_dialoguri.requests.size(), 1);
        QCOMPARE(m_dialoguri.requests.at(0).title, u"Selectează Ștampilă"_s);
        QCOMPARE(m_demo.server.count(u"upload_stampila"_s), 0);

        // A file that is not an image goes to the server, whose refusal shows; a PNG is kept.
        m_dialoguri.openAnswers = {{{u"/tmp/x.png"_s, u"x.png"_s, QByteArray("nu este o imagine")}}};
        test_fixture::apasa(tileEcran(dialog, u"stampila"_s), u"incarcaImagine"_s);
        QTRY_COMPARE(texte(dialog, u"eroareImagine"_s), QStringList{u"Imagine invalidă: se acceptă doar PNG sau JPEG."_s});
        QCOMPARE(m_demo.server.count(u"upload_stampila"_s), 1);
        QCOMPARE(texte(tileEcran(dialog, u"stampila"_s), u"stareImagine"_s), QStringList{u"Neîncărcată"_s});
        // Kept in a variable so that the uploaded body can be compared with the exact bytes
        // chosen.
        const QByteArray png = pngEcran();
        m_dialoguri.openAnswers = {{{u"/tmp/s.png"_s, u"s.png"_s, png}}};
        test_fixture::apasa(tileEcran(dialog, u"stampila"_s), u"incarcaImagine"_s);
        QTRY_COMPARE(texte(tileEcran(dialog, u"stampila"_s), u"stareImagine"_s), QStringList{u"Încărcată"_s});
        // The image travels as base64 text in the "imagine" field of a JSON body, and the file's
        // bytes must arrive unchanged.
        QCOMPARE(m_demo.server.last(u"upload_stampila"_s).json.toObject().value(u"imagine"_s).toString(),
                 QString::fromLatin1(png.toBase64()));
        QTRY_VERIFY(texte(d, u"snack"_s).contains(u"Ștampilă salvată"_s));
        // The error label from the refused file stays in the dialog and is hidden by the later
        // success.
        QVERIFY(!dialog->findChild<QLabel *>(u"eroareImagine"_s)->isVisible());
        dialog->reject();

        // Opening again reads both again.
        QTest::mouseClick(d->findChild<QToolButton *>(u"semnaturaDash"_s), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(u"get_stampila"_s), 2);

        // Leaving forgets the back-office session and goes to the menu; the next entry bridges.
        const QString vechi = *adminEcran().token();
        const int bridges = m_demo.server.countPath(kCaleBridgeEcran);
        test_fixture::apasa(d, u"iesireDash"_s);
        QVERIFY(!adminEcran().token());
        QVERIFY(!adminEcran().abonat());
        QCOMPARE(routerProvider().location(), u"/meniu"_s);
        // No new login is made here: the main session survives leaving the module, and one more
        // bridge request is enough to return.
        auto iar = intra(1000);
        QVERIFY(iar->dashboard());
        QCOMPARE(m_demo.server.countPath(kCaleBridgeEcran), bridges + 1);
        QVERIFY(*adminEcran().token() != vechi);
    }

    // A read the back office refuses leaves that image absent; a read that cannot be decoded
    // leaves both absent, and the tiles offer "Adaugă" without "Șterge".
    void failedImageReads_data()
    {
        // "raspuns" replaces only the answer to the signature read; "stampila" is the state
        // expected of the other tile, whose own read is left alone.
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("stampila");
        QTest::newRow("refused") << QByteArray("<h1>Eroare</h1>") << u"Încărcată"_s;
        QTest::newRow("bad base64") << QByteArray(R"({"success":true,"data":{"imagine":"@@"}})") << u"Neîncărcată"_s;
    }
    void failedImageReads()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, stampila);
        // The first character picks the form of the reply: "<h1>..." goes out as an HTML page with
        // status 500, "{..." as a normal 200. It is injected before the dashboard opens, well
        // ahead of the read it is meant for.
        m_demo.server.injectFault(u"get_semnatura"_s,
                                  raspuns.startsWith('<') ? fault(500, raspuns, QByteArray("text/html")) : fault(200, raspuns));
        std::unique_ptr<ContracteModuleEntry> entry;
        DashboardScreen *d = dashboardFirma(entry);
        QVERIFY(d);
        SemnaturaStampilaDialog *dialog = deschideImagini(d);
        QVERIFY(dialog);
        QCOMPARE(texte(tileEcran(dialog, u"semnatura"_s), u"stareImagine"_s), QStringList{u"Neîncărcată"_s});
        QCOMPARE(tileEcran(dialog, u"semnatura"_s)->findChild<QPushButton *>(u"incarcaImagine"_s)->text(), u"Adaugă"_s);
        QVERIFY(!tileEcran(dialog, u"semnatura"_s)->findChild<QPushButton *>(u"stergeImagine"_s));
        QCOMPARE(texte(tileEcran(dialog, u"stampila"_s), u"stareImagine"_s), QStringList{stampila});
        // Failed reads are silent: the tile shows the image as absent and no message appears on
        // the dashboard.
        QVERIFY(texte(d, u"snack"_s).isEmpty());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"inchideImagini"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
    }

    // A stamp's upload holds the dialog: Esc, the close button and "Închide" wait for the
    // answer; a success shows the stamp, a refusal its reason, the dialog open either way.
    void stampUploadHoldsTheDialog_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        // An empty "refuz" marks the row whose upload is accepted; otherwise it is the exact text
        // the dialog must show.
        QTest::addColumn<QString>("refuz");
        QTest::newRow("accepted") << QByteArray(R"({"success":true})") << QString();
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Imaginea depășește 2 MB."})")
                                 << u"Imaginea depășește 2 MB."_s;
    }
    void stampUploadHoldsTheDialog()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, refuz);
        std::unique_ptr<ContracteModuleEntry> entry;
        DashboardScreen *d = dashboardFirma(entry);
        QVERIFY(d);
        SemnaturaStampilaDialog *dialog = deschideImagini(d);
        QVERIFY(dialog);
        // Injected after the dialog has loaded and before the upload. The answer is held back so
        // that the dialog can be examined while the upload is still running.
        m_demo.server.injectFault(u"upload_stampila"_s, fault(200, raspuns, 400));
        m_dialoguri.openAnswers = {{{u"/tmp/s.png"_s, u"s.png"_s, pngEcran()}}};
        QTest::mouseClick(tileEcran(dialog, u"stampila"_s)->findChild<QPushButton *>(u"incarcaImagine"_s),
                          Qt::LeftButton);
        // The request must have reached the server before the held state is checked; earlier, the
        // dialog might not be uploading yet.
        QTRY_COMPARE(m_demo.server.count(u"upload_stampila"_s), 1);
        test_fixture::verificaTinutInSalvare(dialog, dialog);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!dialog->findChild<QPushButton *>(u"inchideImagini"_s)->isEnabled());
        // Up to this line the upload is unanswered and the close button is disabled. From here on
        // the delayed reply is let in and its outcome checked.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (refuz.isEmpty()) {
            QTRY_VERIFY(texte(d, u"snack"_s).contains(u"Ștampilă salvată"_s));
            QCOMPARE(texte(tileEcran(dialog, u"stampila"_s), u"stareImagine"_s), QStringList{u"Încărcată"_s});
        } else {
            QTRY_VERIFY(dialog->findChild<QLabel *>(u"eroareImagine"_s)->isVisible());
            QCOMPARE(texte(dialog, u"eroareImagine"_s), QStringList{refuz});
        }
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->findChild<QPushButton *>(u"inchideImagini"_s)->isEnabled());
        // The same key that was ignored during the upload must close the dialog once the answer is
        // in.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
    }
};

QTEST_MAIN(TstContracteScreens)
#include "tst_contracte_screens.moc"
