/*
 * Drives the allocation, locking and signatory widgets, and the whole screen around them, through
 * clicks and key presses, then compares three things: what the demo server recorded, what the
 * widget's state holds and what its labels say. A case builds one widget in a shared host, or a
 * complete MruScreen of its own, waits for loading to end, and may inject a canned or delayed
 * reply before the step it concerns. Sign-in, recorded requests, faults and the list of opened
 * files start afresh for each case, but the demo server's stored data and the temporary folder
 * carry over, so the order of the cases matters. The chosen unit lives in the ApiService
 * singleton, and it must be empty again whenever a case ends.
 */
#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/mru/mru_blocare_panel.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_incadrari_panel.h"
#include "screens/mru/mru_lucrari_coloane.h"
#include "screens/mru/mru_lucrari_detaliu.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_screen.h"
#include "screens/mru/semnatari_card.h"
#include "support/demo_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/pictograme.h"
#include "widgets/inel_progres.h"
#include "widgets/selector_data.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_bife.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// The search starts from the window, so a panel or a card nested anywhere inside it can be passed.
QString snackUnitati(QWidget *host)
{
    return test_fixture::ultimulSnack(host->window());
}

// Keeps the order of the units, so a comparison checks the sorting as well as the selection. A
// missing or non-numeric id becomes 0 and shows up as a mismatch.
QList<int> idsUnitati(const QList<QJsonObject> &unitati)
{
    QList<int> ids;
    for (const QJsonObject &u : unitati)
        ids.append(u.value(u"id_unit_sc"_s).toInt());
    return ids;
}

// A value that is not an array gives an empty list, and an id sent as a string gives 0. Comparing
// with the expected numbers therefore checks the JSON types of the request too.
QList<int> idsCerere(const QJsonValue &lista)
{
    QList<int> ids;
    for (const QJsonValue &v : lista.toArray())
        ids.append(v.toInt());
    return ids;
}

// Every request to the staff-allocation script since the last clear.
QList<demo::RecordedRequest> cereriIncadrare(const demo::DemoServer &server)
{
    QList<demo::RecordedRequest> r;
    for (const demo::RecordedRequest &c : server.requests()) {
        // Matched by the end of the path, so the folder the script is served from plays no part.
        if (c.path.endsWith(u"incadrare_api.php"_s))
            r.append(c);
    }
    return r;
}

} // namespace

// The units' allocations, the locking panel and the signatories against the stand-in, and
// the works panel's leave guard in the HR service screen.
class TstMruUnitatiPanels : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Handed to MruScreen by pointer. As a member of the test object it outlives the screens,
    // which are local to their cases.
    platform::FakeFileDialogs m_dialoguri;
    // Receives the printouts. It is emptied only when the test object goes, so a file written by
    // one case is still there for the following ones.
    QTemporaryDir m_tmp;
    // Local paths given to the replaced opener, in the order they were asked for; cleared before
    // each case.
    QStringList m_deschise;
    // What the replaced opener answers. A case sets it to false to play a system that cannot open
    // the file.
    bool m_deschideReuseste = true;
    // The stored mru_machete document as it was before the first case, kept so that a case can
    // undo the locks set by earlier ones.
    QJsonObject m_macheteInitiale;
    // Owns the host window and, through Qt's parent links, the panel inside it. Resetting it
    // destroys the panel at once, which some cases do on purpose.
    std::unique_ptr<QWidget> m_gazda;

    // Builds a P from the given arguments plus the host as its parent, shows it and waits up to 10
    // seconds for its loading to end. The returned pointer belongs to m_gazda and must not be used
    // after that is reset.
    template<typename P, typename... A>
    P *deschide(A... a)
    {
        m_gazda = std::make_unique<QWidget>();
        m_gazda->resize(1300, 860);
        auto *l = new QVBoxLayout(m_gazda.get());
        auto *p = new P(a..., m_gazda.get());
        l->addWidget(p);
        m_gazda->show();
        // QTRY_VERIFY leaves the enclosing function with a bare return, which does not compile in
        // a function returning a pointer, hence the lambda. On a timeout the failure is recorded
        // but the panel is still returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!p->stare().incarcare, 10000); }();
        return p;
    }

    // Goes from the unit's id to its row, so the cases do not depend on the sorting. A failed
    // QVERIFY leaves just this helper, and the calling case runs on to its next check.
    static void alegeRand(MruIncadrariPanel *p, int id)
    {
        const int rand = p->lista()->model()->randCuId(id);
        QVERIFY(rand >= 0);
        lista_fixture::clic(p->lista(), rand);
    }

    // The row of the unit in the locking table, -1 when it is not listed.
    static int randBlocare(MruBlocarePanel *p, int id) { return p->tabel()->modelBife()->randCuId(id); }
    // A unit that is not listed gives a default cell instead of an access to row -1. The column
    // must exist in the table: the cases use 3 for "blocat" and 4 for "verificat".
    static kit::CelulaBife bifaBlocare(MruBlocarePanel *p, int id, int coloana)
    {
        const int r = randBlocare(p, id);
        return r < 0 ? kit::CelulaBife{} : p->tabel()->modelBife()->rand(r).celule.at(coloana);
    }
    // There is no check for row -1 here, so the caller must know that the unit is listed. The
    // click goes to the viewport because that is the widget of a scroll area that receives the
    // mouse.
    static void clicBlocare(MruBlocarePanel *p, int id, int coloana)
    {
        kit::TabelBife *t = p->tabel();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->zonaCelula(randBlocare(p, id), coloana).center());
    }

    // Waits first for the allocation screen to exist and finish loading, then for the HTTP client
    // to have nothing in flight. A case that clears the recorded requests afterwards sees just
    // what its own next step sends.
    static void asteaptaEcranul(MruIncadrariPanel *p)
    {
        QTRY_VERIFY_WITH_TIMEOUT(p->ecranIncadrare() && !p->ecranIncadrare()->stare().incarcare, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Taken before any case has run, since locking and ticking change the server's stored data
        // for good.
        m_macheteInitiale = m_demo.server.store().document(u"mru_machete"_s);
        QVERIFY(m_tmp.isValid());
        // On Unix Qt takes its temporary path from TMPDIR, so this comes before any case prints.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
        // The lambda reads m_deschideReuseste at the time of the call, so a case can change the
        // answer after this point. The paths are only noted, and no viewer starts during the run.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return m_deschideReuseste;
        });
    }
    // The opener is global and its lambda holds this object, so it is removed before the object
    // goes away.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        // Signing in again for each case matters because one of them ends signed in as a school
        // user. The requests are cleared after it, so the sign-in does not count among those of
        // the case.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
        m_deschideReuseste = true;
    }
    // The order matters. The widgets go first, then replies still on their way are waited for with
    // no panel behind them, then pending deleteLater calls are run. Only then must the chosen unit
    // be empty: left behind in the singleton, it would be attached to the requests of the next
    // case.
    void cleanup()
    {
        m_gazda.reset();
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ApiService::instance().idUnitateLucru);
    }

    // ---- allocations

    void findsAUnitAndOpensItsAllocationForThatUnit()
    {
        // The arguments are the school year's id, the unit to preselect, here none, and whether
        // the year is a past one.
        auto *p = deschide<MruIncadrariPanel>(5, std::optional<int>(), false);
        QCOMPARE(p->findChild<QLabel *>(u"numar"_s)->text(), u"11 unități"_s);   // 112: inactive, no chairs
        QVERIFY(p->findChild<QLabel *>(u"faraUnitate"_s)->isVisible());
        // Typed without diacritics and in lower case, it must still find „Iași” in the unit's
        // name.
        p->findChild<QLineEdit *>(u"cauta"_s)->setText(u"iasi"_s);
        QCOMPARE(idsUnitati(p->vizibile()), QList<int>{104});
        QCOMPARE(p->findChild<QLabel *>(u"numar"_s)->text(), u"1 unități"_s);
        // Cleared before the choice, so that the check below covers exactly the requests which the
        // choice of 104 causes.
        m_demo.server.clearRequests();
        alegeRand(p, 104);
        // Compared right after the click, without waiting: the unit must be set before the
        // allocation screen sends its first request.
        QCOMPARE(ApiService::instance().idUnitateLucru.value_or(-1), 104);
        asteaptaEcranul(p);
        QCOMPARE(p->ecranIncadrare()->objectName(), u"mru-104-5"_s);
        const QList<demo::RecordedRequest> cereri = cereriIncadrare(m_demo.server);
        // Without this the loop below would pass on an empty list and prove nothing.
        QVERIFY(!cereri.isEmpty());
        for (const demo::RecordedRequest &c : cereri)
            QCOMPARE(c.query.queryItemValue(u"id_unit_sc"_s), u"104"_s);
        QCOMPARE(p->findChild<QLabel *>(u"numeUnitate"_s)->text(), u"Colegiul Național „Iași” Demo"_s);
        QCOMPARE(p->findChild<QLabel *>(u"codUnitate"_s)->text(), u"SIIIR 1261100104 · urban"_s);
        QTRY_VERIFY(p->findChild<QLabel *>(u"numeUnitate"_s)->isVisible());
        saveScreenshot(m_gazda.get(), u"mru_incadrari"_s);

        // Another unit, by keys: Tab from the search to the list, up to the first unit, Enter.
        p->findChild<QLineEdit *>(u"cauta"_s)->clear();
        // The search was cleared first, so the full list is back and Home lands on 101 rather than
        // on the one match left from before.
        QVERIFY(lista_fixture::tabPana(p->findChild<QLineEdit *>(u"cauta"_s), p->lista()->vedere()));
        QTest::keyClick(p->lista()->vedere(), Qt::Key_Home);
        QCOMPARE(p->lista()->model()->rand(p->lista()->randCurent()).id.toInt(), 101);
        QTest::keyClick(p->lista()->vedere(), Qt::Key_Return);
        // The choice by Return must replace 104 in the singleton, and a new allocation screen
        // named after unit and year must take the place of the old one.
        QCOMPARE(ApiService::instance().idUnitateLucru.value_or(-1), 101);
        asteaptaEcranul(p);
        QCOMPARE(p->ecranIncadrare()->objectName(), u"mru-101-5"_s);
        QVERIFY(p->ecranIncadrare()->_mru());
    }

    // "ales" says whether the asked unit ends up chosen, "inactive" whether the box that shows
    // inactive units ends up ticked. Unit 112 is hidden by default, so preselecting it has to tick
    // the box as well; 999 was not loaded, so nothing is chosen.
    void preselectsOnlyALoadedUnit_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("ales");
        QTest::addColumn<bool>("inactive");
        QTest::newRow("active") << 103 << true << false;
        QTest::newRow("inactive without chairs") << 112 << true << true;
        QTest::newRow("not among the year's units") << 999 << false << false;
    }
    void preselectsOnlyALoadedUnit()
    {
        QFETCH(int, id);
        QFETCH(bool, ales);
        QFETCH(bool, inactive);
        auto *p = deschide<MruIncadrariPanel>(5, std::optional<int>(id), true);
        QCOMPARE(p->stare().ales.has_value(), ales);
        QCOMPARE(p->findChild<QCheckBox *>(u"inactive"_s)->isChecked(), inactive);
        // The label that stands in for a missing choice is the exact opposite of a chosen unit.
        QCOMPARE(p->findChild<QLabel *>(u"faraUnitate"_s)->isVisible(), !ales);
        // An id that was not loaded must not reach the singleton either, or later requests would
        // name a unit the panel does not show.
        QCOMPARE(ApiService::instance().idUnitateLucru.has_value(), ales);
        // With no unit chosen there is no row to look at and no allocation screen to wait for.
        if (!ales)
            return;
        const int rand = p->lista()->model()->randCuId(id);
        QVERIFY(rand >= 0);
        // The chosen unit must be both the current row and, below, the one with a bold title.
        QCOMPARE(p->lista()->randCurent(), rand);
        QVERIFY(p->lista()->model()->rand(rand).titluBold);
        QStringList insemne;
        for (const kit::InsignaCard &i : p->lista()->model()->rand(rand).insigne) {
            insemne.append(i.text);
            // A badge names its icon as text, so a name without a matching icon is caught here,
            // with the badge's text as the failure message.
            QVERIFY2(kit::arePictograma(i.icon), qPrintable(i.text));
        }
        QCOMPARE(insemne.contains(u"inactivă"_s), inactive);
        asteaptaEcranul(p);
    }

    // Follows one printout from click to file: buttons disabled while it runs, file written and
    // opened, request parameters, buttons enabled again. A second kind then prints with the
    // server's own answer.
    void printsEachKindOneAtATime()
    {
        auto *p = deschide<MruIncadrariPanel>(5, std::optional<int>(101), true);
        asteaptaEcranul(p);
        // A past year prints too.
        auto *fisa = p->findChild<QPushButton *>(u"print_incadrare_fisa"_s);
        // The 400 ms delay keeps the printout under way long enough for the disabled buttons to be
        // seen.
        m_demo.server.injectFault(QString(), fault(200, QByteArray("%PDF-1.4 demo bytes"), 400));
        fisa->click();
        QTRY_VERIFY(p->stare().print.has_value());
        // All three buttons must be disabled, not just the clicked one, since the panel holds a
        // single printout at a time.
        for (const char16_t *tip : {u"print_incadrare_proiect", u"print_incadrare_fisa", u"print_incadrare_vacante"})
            QVERIFY(!p->findChild<QPushButton *>(QString::fromUtf16(tip))->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!p->stare().print, 10000);
        // The name is made of the kind without its "print_" prefix, the county from the sign-in,
        // the year and the unit: incadrare_fisa, dd, 5 and 101.
        const QString cale = QDir(platform::privateTemporaryFolder()).filePath(u"incadrare_fisa_dd_5_101.pdf"_s);
        QCOMPARE(m_deschise, QStringList{cale});
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        // The printout is the last thing sent up to here, so its request is the last one recorded.
        const demo::RecordedRequest r = m_demo.server.requests().constLast();
        QVERIFY(r.path.endsWith(u"incadrare_pdf.php"_s));
        QCOMPARE(r.query.queryItemValue(u"tip"_s), u"incadrare_fisa"_s);
        QCOMPARE(r.query.queryItemValue(u"id_unitate"_s), u"101"_s);
        QVERIFY(!r.query.hasQueryItem(u"format"_s));
        for (const char16_t *tip : {u"print_incadrare_proiect", u"print_incadrare_fisa", u"print_incadrare_vacante"})
            QVERIFY(p->findChild<QPushButton *>(QString::fromUtf16(tip))->isEnabled());

        // The stand-in's own script answers the HR service for a county unit.
        p->findChild<QPushButton *>(u"print_incadrare_vacante"_s)->click();
        // The first file is still in the list, so the second printout brings the size to 2.
        QTRY_VERIFY_WITH_TIMEOUT(!p->stare().print && m_deschise.size() == 2, 10000);
        QVERIFY(m_deschise.last().endsWith(u"incadrare_vacante_dd_5_101.pdf"_s));
    }

    // When the usual name cannot be written, the panel adds "_2" before the extension and opens
    // that file, instead of giving up.
    void aLockedPrintoutIsWrittenBesideIt()
    {
        auto *p = deschide<MruIncadrariPanel>(5, std::optional<int>(102), false);
        asteaptaEcranul(p);
        // A directory in the way stands for a file a viewer keeps locked.
        QVERIFY(QDir().mkpath(QDir(platform::privateTemporaryFolder()).filePath(u"incadrare_proiect_dd_5_102.pdf"_s)));
        p->findChild<QPushButton *>(u"print_incadrare_proiect"_s)->click();
        // Both conditions are needed: the printout must be over, and something must have been
        // opened, before the path can be compared.
        QTRY_VERIFY_WITH_TIMEOUT(!p->stare().print && !m_deschise.isEmpty(), 10000);
        QCOMPARE(m_deschise.constFirst(), QDir(platform::privateTemporaryFolder()).filePath(u"incadrare_proiect_dd_5_102_2.pdf"_s));
    }

    // Leaving the panel while its printout is on its way: the late reply writes and opens nothing.
    void aPrintoutLeftWhileOnItsWayOpensNothing()
    {
        auto *p = deschide<MruIncadrariPanel>(5, std::optional<int>(101), false);
        asteaptaEcranul(p);
        m_demo.server.clearRequests();
        m_demo.server.injectFault(QString(), fault(200, QByteArray("%PDF-1.4 demo bytes"), 300));
        QTest::mouseClick(p->findChild<QPushButton *>(u"print_incadrare_proiect"_s), Qt::LeftButton);
        // The server is now holding the reply, so the panel is destroyed with its request
        // certainly under way, not before it was sent.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        m_gazda.reset();
        // The late reply must have come in before the checks below, otherwise finding nothing
        // opened would only mean that it was too early.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(m_deschise.isEmpty());
        // This relies on the order of the cases: the earlier ones print other kinds for unit 101,
        // and the next case is the first to write this very file into the shared folder.
        QVERIFY(!QFile::exists(QDir(platform::privateTemporaryFolder()).filePath(u"incadrare_proiect_dd_5_101.pdf"_s)));
    }

    // Two different failures. When the file was made but could not be opened, the message gives
    // its full path; when the server refuses, its own message is shown and nothing is opened.
    void reportsAPrintoutThatCannotBeOpenedOrMade()
    {
        auto *p = deschide<MruIncadrariPanel>(5, std::optional<int>(101), false);
        asteaptaEcranul(p);
        // init() sets it back to true, so the cases that follow are not affected.
        m_deschideReuseste = false;
        p->findChild<QPushButton *>(u"print_incadrare_proiect"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!p->stare().print && !m_deschise.isEmpty(), 10000);
        QCOMPARE(snackUnitati(p), u"Print proiect de încadrare generat. Deschideți manual: "_s
                                      + QDir(platform::privateTemporaryFolder()).filePath(u"incadrare_proiect_dd_5_101.pdf"_s));

        // The first printout left its path here, and the emptiness check at the end should speak
        // for the second one alone.
        m_deschise.clear();
        // The status is 200 and only the body tells that this is an error, so the panel has to
        // look at the content before it saves it as a PDF.
        m_demo.server.injectFault(QString(), fault(200, R"({"error":"Șablonul lipsește."})"));
        p->findChild<QPushButton *>(u"print_incadrare_fisa"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(snackUnitati(p), u"Șablonul lipsește."_s, 10000);
        QTRY_VERIFY(!p->stare().print);
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(p->findChild<QPushButton *>(u"print_incadrare_fisa"_s)->isEnabled());
    }

    // The injected reply is used up by the first load, so the retry gets the demo units. The error
    // text shown must be the server's message.
    void aFailedLoadOffersARetry()
    {
        m_demo.server.injectFault(u"mru_unitati"_s, fault(200, R"({"success":false,"message":"Baza e ocupată."})"));
        m_gazda = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(m_gazda.get());
        auto *p = new MruIncadrariPanel(5, std::nullopt, false, m_gazda.get());
        l->addWidget(p);
        m_gazda->show();
        QTRY_COMPARE_WITH_TIMEOUT(p->stare().eroare.value_or(QString()), u"Baza e ocupată."_s, 10000);
        QVERIFY(p->findChild<QLabel *>(u"eroare"_s)->isVisible());
        auto *b = p->findChild<QPushButton *>(u"reincearca"_s);
        QVERIFY(b);
        b->click();
        QTRY_VERIFY_WITH_TIMEOUT(!p->stare().incarcare && !p->stare().eroare, 10000);
        // The state holds all 12 loaded units, including the inactive one that the list leaves out
        // by default.
        QCOMPARE(p->stare().unitati.size(), 12);
    }

    // ---- the unit field leaves with the panel

    void theUnitFieldGoesWithTheSectionAndTheSession()
    {
        // Uses the whole screen, because changing the section there is what destroys the panel and
        // must empty the chosen unit with it.
        auto e = std::make_unique<MruScreen>(MruScreen::Deps{&m_dialoguri}, nullptr);
        e->resize(1400, 900);
        e->show();
        QTRY_VERIFY_WITH_TIMEOUT(e->stare().rezultate.has_value(), 10000);
        e->deschideUnitatea(101);
        MruIncadrariPanel *p = nullptr;
        // The screen creates the panel when the section opens, so the search is repeated on each
        // try and the pointer is tested before it is used.
        QTRY_VERIFY_WITH_TIMEOUT((p = e->findChild<MruIncadrariPanel *>()) && p->stare().ales == 101, 10000);
        QCOMPARE(ApiService::instance().idUnitateLucru.value_or(-1), 101);
        asteaptaEcranul(p);
        e->schimbaSectiunea(2);
        QTRY_VERIFY(!ApiService::instance().idUnitateLucru);

        e->schimbaSectiunea(1);
        // This is a new panel, since the one found before went away with its section; it starts
        // without a preselected unit.
        QTRY_VERIFY_WITH_TIMEOUT((p = e->findChild<MruIncadrariPanel *>()) && !p->stare().incarcare, 10000);
        alegeRand(p, 102);
        asteaptaEcranul(p);
        QCOMPARE(ApiService::instance().idUnitateLucru.value_or(-1), 102);
        // Signing out takes the screen and its panel away; the school then reads its own unit.
        e.reset();
        // The screen is destroyed before the sign-out, so no panel is left that could react to it
        // or set a unit again.
        awaitVoid(authProvider().logout());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ApiService::instance().idUnitateLucru);
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // Cleared so that exactly one allocation request can be expected from the call below.
        m_demo.server.clearRequests();
        const QJsonObject catedre = await(ApiService::instance().incadrareCatedre(5));
        QCOMPARE(catedre.value(u"catedre"_s).toArray().size(), 6);
        const QList<demo::RecordedRequest> cereri = cereriIncadrare(m_demo.server);
        QCOMPARE(cereri.size(), 1);
        // A unit left over from the HR service would be added here, and the school would read the
        // allocation of 102.
        QVERIFY(!cereri.constFirst().query.hasQueryItem(u"id_unit_sc"_s));
    }

    // ---- locking and verification

    void locksTheUnitsShownWhenAsked()
    {
        // Going through a filter, a search, the question and the reload, this shows that the
        // action covers the units shown at the moment of the click.
        auto *p = deschide<MruBlocarePanel>(5, false);
        auto *numaratori = p->findChild<QLabel *>(u"numaratori"_s);
        QCOMPARE(numaratori->text(), u"Blocate: 2 · Verificate: 3 · din 12"_s);
        auto *filtru = p->findChild<QComboBox *>(u"filtru"_s);
        filtru->setCurrentIndex(2);
        // setCurrentIndex() called from code does not emit activated(), which QComboBox keeps for
        // choices made by the user, so the signal is sent by hand.
        Q_EMIT filtru->activated(2);
        // The QPointer becomes null if the button is destroyed. Comparing it after the typing
        // proves that the band kept the same button and did not build a new one.
        const QPointer<QPushButton> blocheaza = p->findChild<QPushButton *>(u"toate_blocat_1"_s);
        QTest::keyClicks(p->findChild<QLineEdit *>(u"cauta"_s), u"liceul"_s);
        // The counts cover every loaded unit, whatever the list shows.
        QCOMPARE(numaratori->text(), u"Blocate: 2 · Verificate: 3 · din 12"_s);
        const QList<int> intrebate = idsUnitati(p->vizibile());
        // These are the units with "liceul" in their name that are still unlocked; the two ids are
        // compared again later with those sent.
        QCOMPARE(intrebate, (QList<int>{105, 110}));
        // Typing changes the band's count, not its buttons.
        QCOMPARE(p->findChild<QLabel *>(u"peToate"_s)->text(), u"Pe toate cele 2 unități afișate:"_s);
        QCOMPARE(p->findChildren<QPushButton *>(u"toate_blocat_1"_s).size(), 1);
        QCOMPARE(p->findChild<QPushButton *>(u"toate_blocat_1"_s), blocheaza.data());
        QCOMPARE(p->tabel()->modelBife()->rowCount(), 2);
        p->findChild<QPushButton *>(u"toate_blocat_1"_s)->click();
        QDialog *d = dialogDeschis(p->window(), u"confirmaActiune"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(u"text"_s)->text(),
                 u"Sigur le BLOCAȚI cele 2 unități afișate în listă?\n\nUnitățile blocate nu își mai pot modifica "
                 "încadrarea pe acest an."_s);
        // The list changes while the question is open: the units asked about are sent.
        p->findChild<QLineEdit *>(u"cauta"_s)->setText(u"liceul tehnologic"_s);
        d->findChild<QPushButton *>(u"confirma"_s)->click();
        // The count rises as soon as the server records the request, while the panel is still
        // waiting. The second condition waits until the reply has been handled as well.
        QTRY_VERIFY_WITH_TIMEOUT(m_demo.server.count(u"mru_blocare_seteaza"_s) == 1 && !p->stare().toateInLucru,
                                 10000);
        const QJsonObject corp = m_demo.server.last(u"mru_blocare_seteaza"_s).json.toObject();
        QCOMPARE(corp.value(u"camp"_s).toString(), u"blocat"_s);
        // A JSON true would fail here: the field must go out as the number 1.
        QVERIFY(corp.value(u"valoare"_s).isDouble());
        QCOMPARE(corp.value(u"valoare"_s).toInt(), 1);
        QCOMPARE(corp.value(u"id_an_scolar"_s).toInt(), 5);
        // The search has meanwhile become narrower, yet the ids are those counted in the question,
        // 105 and 110.
        QCOMPARE(idsCerere(corp.value(u"unitati"_s)), intrebate);
        QCOMPARE(snackUnitati(p), u"Aplicat pe 2 unități."_s);
        // Reloaded: the locked units leave the "Doar deblocate" list.
        QCOMPARE(numaratori->text(), u"Blocate: 4 · Verificate: 3 · din 12"_s);
        // The filter for unlocked units is still on, so a successful lock empties the list: 2
        // locked before plus 2 now gives the 4 above, and the label takes the place of the table.
        QVERIFY(p->vizibile().isEmpty());
        QVERIFY(p->findChild<QLabel *>(u"faraUnitati"_s)->isVisible());
        QVERIFY(!p->tabel()->isVisible());
    }

    // Two ways to send nothing: declining the question, and having no units in the list, in which
    // case no question comes up at all.
    void aBulkActionAsksFirstAndNeedsUnits()
    {
        auto *p = deschide<MruBlocarePanel>(5, false);
        p->findChild<QPushButton *>(u"toate_verificat_0"_s)->click();
        QDialog *d = dialogDeschis(p->window(), u"confirmaActiune"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(u"text"_s)->text(),
                 u"Sigur scoateți bifa „verificată” la cele 11 unități afișate în listă?"_s);
        d->findChild<QPushButton *>(u"renunta"_s)->click();
        // The dialog must be gone, or the search further down for one with the same name could
        // find this one.
        QTRY_VERIFY(!p->window()->findChild<QDialog *>(u"confirmaActiune"_s));
        QCOMPARE(m_demo.server.count(u"mru_blocare_seteaza"_s), 0);

        p->findChild<QLineEdit *>(u"cauta"_s)->setText(u"nicio unitate așa"_s);
        p->findChild<QPushButton *>(u"toate_blocat_1"_s)->click();
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(!p->window()->findChild<QDialog *>(u"confirmaActiune"_s));
        QCOMPARE(m_demo.server.count(u"mru_blocare_seteaza"_s), 0);
    }

    void aTickChangesOneUnitOrKeepsItsState()
    {
        // From the demo county as it starts, whatever the cases before locked.
        m_demo.server.store().setDocument(u"mru_machete"_s, m_macheteInitiale);
        auto *p = deschide<MruBlocarePanel>(5, false);
        // Counts the ticks in the loaded data itself, so the label's figures can be checked
        // against a second source.
        const auto verificate = [](MruBlocarePanel *panou) {
            return std::count_if(panou->stare().unitati.begin(), panou->stare().unitati.end(),
                                 [](const QJsonObject &u) { return unitati_mru::flag(u, u"verificat"); });
        };
        // The demo county: 12 units, 2 locked, 3 checked.
        QCOMPARE(verificate(p), 3);
        QCOMPARE(p->findChild<QLabel *>(u"numaratori"_s)->text(), u"Blocate: 2 · Verificate: 3 · din 12"_s);
        // Column positions in the table; the past-year case uses the same two numbers directly.
        constexpr int kBlocat = 3;
        constexpr int kVerificat = 4;
        // Unit 103 must start unchecked, so that the click takes the count from 3 to 4.
        QVERIFY(!bifaBlocare(p, 103, kVerificat).bifat);
        clicBlocare(p, 103, kVerificat);
        QTRY_VERIFY_WITH_TIMEOUT(p->stare().inLucru.isEmpty() && m_demo.server.count(u"mru_blocare_seteaza"_s) == 1,
                                 10000);
        // A single tick uses the same request as the bulk action, with one id in the list.
        const QJsonObject corp = m_demo.server.last(u"mru_blocare_seteaza"_s).json.toObject();
        QCOMPARE(corp.value(u"camp"_s).toString(), u"verificat"_s);
        QCOMPARE(idsCerere(corp.value(u"unitati"_s)), QList<int>{103});
        QCOMPARE(verificate(p), 4);
        QCOMPARE(p->findChild<QLabel *>(u"numaratori"_s)->text(), u"Blocate: 2 · Verificate: 4 · din 12"_s);
        QVERIFY(bifaBlocare(p, 103, kVerificat).bifat);
        // The clicked row stays the current one.
        QCOMPARE(p->tabel()->randCurent(), randBlocare(p, 103));
        // Kept as the reference: after two opposite toggles and a refused one, the label must read
        // the same again.
        const QString numaratori = p->findChild<QLabel *>(u"numaratori"_s)->text();

        // By keys: down to the next unit, Space on the current column (checked) ticks it.
        m_demo.server.clearRequests();
        p->tabel()->setFocus();
        // Taken from the current order of the rows, so the case needs no fixed id for the next
        // unit and no fixed start state for its tick.
        const int urmatorul = randBlocare(p, 103) + 1;
        const int idUrmator = p->tabel()->modelBife()->rand(urmatorul).id.toInt();
        const bool inainte = bifaBlocare(p, idUrmator, kVerificat).bifat;
        QTest::keyClick(p->tabel(), Qt::Key_Down);
        QTest::keyClick(p->tabel(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(p->stare().inLucru.isEmpty() && m_demo.server.count(u"mru_blocare_seteaza"_s) == 1,
                                 10000);
        QCOMPARE(idsCerere(m_demo.server.last(u"mru_blocare_seteaza"_s).json.toObject().value(u"unitati"_s)),
                 QList<int>{idUrmator});
        QCOMPARE(bifaBlocare(p, idUrmator, kVerificat).bifat, !inainte);
        // The second Space puts the tick back, so the request count reaches 2 and the counts
        // return to the stored text.
        QTest::keyClick(p->tabel(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(p->stare().inLucru.isEmpty() && m_demo.server.count(u"mru_blocare_seteaza"_s) == 2,
                                 10000);
        QCOMPARE(bifaBlocare(p, idUrmator, kVerificat).bifat, inainte);
        QCOMPARE(p->findChild<QLabel *>(u"numaratori"_s)->text(), numaratori);
        QCOMPARE(p->tabel()->randCurent(), urmatorul);

        // Refused after 300 ms: the delay makes the waiting state visible, and the refusal must
        // leave the tick as it was.
        m_demo.server.injectFault(u"mru_blocare_seteaza"_s,
                                  fault(200, R"({"success":false,"message":"Unitatea e în curs de mutare."})", 300));
        QVERIFY(randBlocare(p, 101) >= 0);
        clicBlocare(p, 101, kBlocat);
        // A change under way is noted as the unit's id and the field, "101:blocat", so two fields
        // of one unit are told apart.
        QTRY_VERIFY(p->stare().inLucru.contains(u"101:blocat"_s));
        QVERIFY(bifaBlocare(p, 101, kBlocat).inLucru);
        // While the request is out the cell cannot be toggled, which keeps a second click from
        // sending the opposite value.
        QVERIFY(!p->tabel()->modelBife()->comutabila(randBlocare(p, 101), kBlocat));
        QTRY_VERIFY_WITH_TIMEOUT(p->stare().inLucru.isEmpty(), 10000);
        QCOMPARE(snackUnitati(p), u"Unitatea e în curs de mutare."_s);
        QVERIFY(!bifaBlocare(p, 101, kBlocat).bifat);
        QVERIFY(!bifaBlocare(p, 101, kBlocat).inLucru);
        // The refused lock must not have moved the counts either.
        QCOMPARE(p->findChild<QLabel *>(u"numaratori"_s)->text(), numaratori);
        saveScreenshot(m_gazda.get(), u"mru_blocare"_s);
    }

    // For a past year the bulk buttons are not created, the ticks do not react, and the
    // signatories can be read but not changed.
    void aPastYearIsOnlyShown()
    {
        auto *p = deschide<MruBlocarePanel>(3, true);
        QCOMPARE(p->findChild<QLabel *>(u"anAnterior"_s)->text(),
                 u"An școlar anterior: blocarea și verificarea unităților se pot doar consulta."_s);
        QVERIFY(!p->findChild<QPushButton *>(u"toate_blocat_1"_s));
        const kit::ModelBife *bife = p->tabel()->modelBife();
        // Without rows the loop below would pass without checking anything.
        QVERIFY(bife->rowCount() > 0);
        for (int r = 0; r < bife->rowCount(); ++r)
            QVERIFY(!bife->comutabila(r, 3) && !bife->comutabila(r, 4));
        // The spy shows that the click is stopped in the table itself: the signal that asks for a
        // change is never emitted.
        QSignalSpy cerute(p->tabel(), &kit::TabelBife::bifaCeruta);
        clicBlocare(p, bife->rand(0).id.toInt(), 3);
        QCOMPARE(cerute.count(), 0);
        SemnatariCard *s = p->semnatari();
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().incarcare, 10000);
        QVERIFY(test_fixture::clicAntetCard(s->card()));
        QVERIFY(s->card()->deschis());
        QVERIFY(!s->findChild<QWidget *>(u"randSalvare"_s));
        QVERIFY(s->camp(u"presedinte"_s)->linie()->isReadOnly());
        QVERIFY(s->campData(1)->camp()->isReadOnly());
        // isHidden() is true only when the button itself was hidden, while a false isVisible()
        // could also come from a hidden parent.
        QVERIFY(s->campData(1)->butonCalendar()->isHidden());
        QVERIFY(s->campData(1)->butonGoleste()->isHidden());
        QCOMPARE(s->campData(1)->camp()->text(), u"01.09.2023"_s);
    }

    // ---- signatories

    void aYearWithoutARowIsCreatedBySaving()
    {
        // Built by hand rather than with deschide(), because the stretch under the card lets it
        // keep its own height in the host.
        m_gazda = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(m_gazda.get());
        auto *s = new SemnatariCard(6, false, m_gazda.get());
        l->addWidget(s);
        l->addStretch();
        m_gazda->resize(1100, 560);
        m_gazda->show();
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().incarcare, 10000);
        QCOMPARE(s->card()->subtitlu()->text(), u"necompletați — fișele ies fără nume la semnături"_s);
        QVERIFY(test_fixture::clicAntetCard(s->card()));
        QVERIFY(s->card()->deschis());
        auto *faraRand = s->findChild<QLabel *>(u"faraRand"_s);
        QVERIFY(faraRand->isVisible());
        QVERIFY(s->campData(1)->camp()->text().isEmpty());
        QCOMPARE(s->campData(1)->camp()->placeholderText(), u"—"_s);
        // The spaces around the name must be dropped both in the card's subtitle and in the
        // request. The field filled with spaces alone is sent as an empty text.
        s->camp(u"presedinte"_s)->setText(u"  Stan Mihai "_s);
        s->camp(u"mru"_s)->setText(u"   "_s);
        s->campData(1)->setData(QDate(2026, 9, 1));
        s->campData(2)->setData(QDate(2026, 10, 5));
        QTest::mouseClick(s->campData(2)->butonGoleste(), Qt::LeftButton);   // cleared again
        // Setting a date again after clearing it must win: the request carries 7 October, not the
        // 5th or nothing.
        s->campData(2)->setData(QDate(2026, 10, 7));
        QCOMPARE(s->campData(1)->camp()->text(), u"01.09.2026"_s);
        QCOMPARE(s->card()->subtitlu()->text(), u"ISG: — · Președinte comisie: Stan Mihai"_s);
        // Waits until the opened card has grown past 250 pixels, so that the picture shows its
        // fields.
        QTRY_VERIFY(s->card()->height() > 250);
        saveScreenshot(m_gazda.get(), u"mru_semnatari"_s);
        s->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_demo.server.count(u"mru_date_an_salveaza"_s) == 1 && !s->stare().salvare, 10000);
        const QJsonObject corp = m_demo.server.last(u"mru_date_an_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"id_an_scolar"_s).toInt(), 6);
        QCOMPARE(corp.value(u"presedinte"_s).toString(), u"Stan Mihai"_s);
        QCOMPARE(corp.value(u"mru"_s).toString(), QString());
        QCOMPARE(corp.value(u"general"_s).toString(), QString());
        // Dates are shown as 01.09.2026 but travel as 2026-09-01.
        QCOMPARE(corp.value(u"data1"_s).toString(), u"2026-09-01"_s);
        QCOMPARE(corp.value(u"data2"_s).toString(), u"2026-10-07"_s);
        // The notice about the missing row goes away with the save, without the card being built
        // again.
        QVERIFY(!faraRand->isVisible());
        QCOMPARE(snackUnitati(s), u"Semnatarii au fost salvați. Apar pe fișele și proiectele generate de acum încolo."_s);
        // The stand-in keeps the year's new row.
        const QJsonObject date = await(ApiService::instance().mruDateAn(6)).value(u"date"_s).toObject();
        QCOMPARE(date.value(u"data2"_s).toString(), u"2026-10-07"_s);
    }

    void aCardOpenedWhileLoadingShowsTheFieldsOnceLoaded()
    {
        // This fault carries a delay and no reply body. After 400 ms the card still loads its
        // data, which leaves time to open it while it is loading.
        demo::Fault lent;
        lent.handler = true;
        lent.stallMs = 400;
        m_demo.server.injectFault(u"mru_date_an"_s, lent);
        m_gazda = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(m_gazda.get());
        auto *s = new SemnatariCard(5, false, m_gazda.get());
        l->addWidget(s);
        l->addStretch();
        m_gazda->resize(1100, 560);
        m_gazda->show();
        // Must hold right after showing, before events are handled; otherwise the case would test
        // a card that is already loaded.
        QVERIFY(s->stare().incarcare);
        QTest::mouseClick(s->card()->findChild<QWidget *>(u"antetCard"_s), Qt::LeftButton);
        QTRY_VERIFY(s->card()->deschis());
        // A spinner and nothing else while loading; the tile keeps its pen icon.
        QVERIFY(s->card()->findChild<QLabel *>(u"iconSemnatari"_s)->isVisible());
        auto *bara = s->findChild<kit::InelProgres *>(u"incarcareSemnatari"_s);
        QVERIFY(bara);
        QTRY_VERIFY(bara->isVisible());
        // A field that is already visible could be typed into, and the loaded values would then
        // overwrite the text.
        QVERIFY(!s->camp(u"general"_s)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().incarcare, 10000);
        QVERIFY(!bara->isVisible());
        QVERIFY(s->camp(u"general"_s)->isVisible());
        QVERIFY(s->findChild<QPushButton *>(u"salveaza"_s)->isVisible());
    }

    void aDateOutsideThePickerIsKeptAsLoaded()
    {
        // Odd values on purpose: a number instead of a name, shown as "12"; an old date, shown as
        // 05.05.2019; and a text that is no date, shown as an empty field.
        m_demo.server.injectFault(
            u"mru_date_an"_s,
            fault(200, R"({"success":true,"data":{"date":{"general":"Popescu","presedinte":12,"data1":"2019-05-05",
                          "data2":"nu e o dată"}}})"));
        m_gazda = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(m_gazda.get());
        auto *s = new SemnatariCard(5, false, m_gazda.get());
        l->addWidget(s);
        m_gazda->show();
        QTRY_VERIFY_WITH_TIMEOUT(!s->stare().incarcare, 10000);
        QCOMPARE(s->card()->subtitlu()->text(), u"ISG: Popescu · Președinte comisie: 12"_s);
        QVERIFY(test_fixture::clicAntetCard(s->card()));
        QVERIFY(s->card()->deschis());
        QCOMPARE(s->campData(1)->camp()->text(), u"05.05.2019"_s);
        QVERIFY(s->campData(2)->camp()->text().isEmpty());
        QVERIFY(!s->findChild<QLabel *>(u"faraRand"_s)->isVisible());
        // The save is refused, so the message must appear under the form and the fields must keep
        // their content for another try.
        m_demo.server.injectFault(u"mru_date_an_salveaza"_s,
                                  fault(200, R"({"success":false,"message":"Anul este închis."})"));
        s->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(s->stare().eroare.value_or(QString()), u"Anul este închis."_s, 10000);
        QCOMPARE(s->findChild<QLabel *>(u"eroareSalvare"_s)->text(), u"Anul este închis."_s);
        QCOMPARE(s->camp(u"general"_s)->text(), u"Popescu"_s);
        // The date went into the field and out again unchanged. Moving it to the nearest date the
        // picker allows would alter the stored year without anyone having touched it.
        QCOMPARE(m_demo.server.last(u"mru_date_an_salveaza"_s).json.toObject().value(u"data1"_s).toString(),
                 u"2019-05-05"_s);
    }

    // Signatories typed and not saved: another section and another year ask the common
    // question; staying keeps them, "Salvează" saves them for their own year and goes on.
    // After a save by its button the focus is on that button again.
    void theSignatoriesAskBeforeTheyAreLeft()
    {
        // Needs the whole screen, since the section list and the year selector are what ask before
        // the card is left.
        auto e = std::make_unique<MruScreen>(MruScreen::Deps{&m_dialoguri}, nullptr);
        e->resize(1400, 900);
        e->show();
        QTRY_VERIFY_WITH_TIMEOUT(e->stare().rezultate.has_value(), 10000);
        e->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(2);
        MruBlocarePanel *p = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((p = e->findChild<MruBlocarePanel *>()) && !p->semnatari()->stare().incarcare, 10000);
        SemnatariCard *s = p->semnatari();
        QVERIFY(test_fixture::clicAntetCard(s->card()));
        QVERIFY(s->card()->deschis());
        QTRY_VERIFY(s->camp(u"general"_s)->isVisible());
        // Entered into the inner line edit, as a user would do, so the card counts as changed.
        test_fixture::tasteaza(s->camp(u"general"_s)->linie(), u"Ionescu Ion"_s);
        auto *salveaza = s->findChild<QPushButton *>(u"salveaza"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_demo.server.count(u"mru_date_an_salveaza"_s) == 1 && !s->stare().salvare, 10000);
        // The focus is looked up again on each try, because it returns to the button only some
        // time after the save ends.
        QTRY_VERIFY(e->focusWidget() && e->focusWidget()->objectName() == u"salveaza" && e->focusWidget()->isEnabled());
        // Saved: leaving asks nothing.
        e->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(3);
        QTRY_COMPARE(e->stare().sectiune, 3);
        QVERIFY(!test_fixture::intrebarePlecare());

        e->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(2);
        QTRY_VERIFY_WITH_TIMEOUT((p = e->findChild<MruBlocarePanel *>()) && !p->semnatari()->stare().incarcare, 10000);
        // The earlier card went away with its section, so the old pointer is replaced before it is
        // used again.
        s = p->semnatari();
        QVERIFY(test_fixture::clicAntetCard(s->card()));
        QVERIFY(s->card()->deschis());
        QTRY_VERIFY(s->camp(u"presedinte"_s)->isVisible());
        QCOMPARE(s->camp(u"general"_s)->text(), u"Ionescu Ion"_s);
        test_fixture::tasteaza(s->camp(u"presedinte"_s)->linie(), u"Stan Mihai"_s);
        e->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(3);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        // The list had already moved to row 3 by the time the question came, so staying has to
        // move it back to 2 as well as keep the section.
        QTRY_COMPARE(e->findChild<QListWidget *>(u"rail"_s)->currentRow(), 2);
        QCOMPARE(e->stare().sectiune, 2);
        QCOMPARE(s->camp(u"presedinte"_s)->text(), u"Stan Mihai"_s);
        QVERIFY(test_fixture::alegeValoareInLista(e->findChild<QComboBox *>(u"ani"_s), 6));
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(e->stare().idAles, 6);
        // One save came from the button and one from the question, so staying on the page has
        // saved nothing.
        QCOMPARE(m_demo.server.count(u"mru_date_an_salveaza"_s), 2);
        const QJsonObject corp = m_demo.server.last(u"mru_date_an_salveaza"_s).json.toObject();
        // Year 6 is already chosen in the selector, but the names belong to year 5 and must be
        // saved there.
        QCOMPARE(corp.value(u"id_an_scolar"_s).toInt(), 5);
        QCOMPARE(corp.value(u"presedinte"_s).toString(), u"Stan Mihai"_s);
        // The new year's requests are let through to the end before the screen is destroyed at the
        // end of the case.
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000);
    }

    // ---- form helpers

    void formFieldsAreCheckedOnlyOnValidation()
    {
        QWidget formular;
        auto *obligatoriu = mru_formular::camp(u"Denumire"_s, &formular, {.obligatoriu = true});
        // The extra check returns the error text, and an empty text means that the value is
        // accepted.
        auto *email = mru_formular::camp(u"Email"_s, &formular, {.extra = [](const QString &t) {
                                             return t.contains(u'@') ? QString() : u"Email invalid"_s;
                                         }});
        auto *cifre = mru_formular::camp(u"Cod"_s, &formular, {.cifre = true});
        // One id is a number and the other a string, because both forms must be matched against
        // the asked number: the 2 below finds "2".
        const QList<QJsonObject> lista{QJsonObject{{u"id"_s, 1}, {u"nume"_s, u"urban"_s}},
                                       QJsonObject{{u"id"_s, u"2"_s}, {u"nume"_s, u"rural"_s}}};
        // The value 7 is not in the list, so nothing is selected: the index is -1 and there is no
        // value, rather than a silent fall back to the first entry.
        auto *alegere = mru_formular::alegere(u"Mediu"_s, 7, lista, {}, &formular);
        auto *aleasa = mru_formular::alegere(u"Finanțare"_s, 2, lista, {}, &formular);
        // Spaces alone count as empty, so validation must report the required field.
        obligatoriu->setText(u"   "_s);
        email->setText(u"fara"_s);
        QVERIFY(obligatoriu->eroare().isEmpty());   // nothing while typing
        QVERIFY(!alegere->valoare());
        QCOMPARE(alegere->combo()->currentIndex(), -1);
        QCOMPARE(aleasa->valoare().value_or(-1), 2);
        // One call must mark every wrong field, not stop at the first: three errors are checked
        // after it, and the field with a good value stays clean.
        QVERIFY(!mru_formular::valideaza(&formular));
        QCOMPARE(obligatoriu->eroare(), u"Câmp obligatoriu"_s);
        QCOMPARE(email->eroare(), u"Email invalid"_s);
        QCOMPARE(alegere->eroare(), u"Alegeți o valoare"_s);
        QVERIFY(aleasa->eroare().isEmpty());
        // Typed key by key: the letter is dropped on the way and 12a3 becomes 123.
        QTest::keyClicks(cifre->linie(), u"12a3"_s);
        QCOMPARE(cifre->text(), u"123"_s);
        obligatoriu->setText(u"Liceul"_s);
        email->setText(u"a@b.ro"_s);
        alegere->combo()->setCurrentIndex(0);
        QVERIFY(mru_formular::valideaza(&formular));
        // A missing key gives an empty list and no error, so a form can be built from incomplete
        // data.
        QVERIFY(mru_formular::lista(QJsonObject{}, u"mediu"_s).isEmpty());
        QCOMPARE(mru_formular::lista(QJsonObject{{u"mediu"_s, QJsonArray{QJsonObject{{u"id"_s, 1}}}}}, u"mediu"_s).size(),
                 1);
    }

    // ---- the works panel's leave guard

    void theWorksAskBeforeTheyAreLeft()
    {
        // An added, unsaved column makes the panel dirty. The year, the reload button and the
        // section list are then each tried and refused, and a last change of section is accepted.
        auto e = std::make_unique<MruScreen>(MruScreen::Deps{&m_dialoguri}, nullptr);
        e->resize(1400, 900);
        e->show();
        QTRY_VERIFY_WITH_TIMEOUT(e->stare().rezultate.has_value(), 10000);
        e->schimbaSectiunea(4);
        MruLucrariPanel *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = e->findChild<MruLucrariPanel *>()) && !panel->stare().incarca, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(panel->lista()->isVisible() && panel->lista()->model()->randCuId(4) >= 0, 10000);
        lista_fixture::clic(panel->lista(), panel->lista()->model()->randCuId(4));
        QTRY_VERIFY_WITH_TIMEOUT(panel->detaliu(), 10000);
        panel->detaliu()->aratTab(LucrareDetaliu::TabColoaneIdx);
        // The cast gives null if the tab holds some other widget, and the check below stops the
        // case there.
        auto *col = qobject_cast<TabColoane *>(panel->detaliu()->continut(LucrareDetaliu::TabColoaneIdx));
        QVERIFY(col);
        QTRY_VERIFY_WITH_TIMEOUT(!col->incarca(), 10000);
        col->findChild<QPushButton *>(u"adaugaColoana"_s)->click();
        // Unsaved work is what the questions below depend on; without it the screen would be left
        // without asking.
        QVERIFY(panel->stare().murdar);

        // Answers the open question, true for leaving and false for staying. It then waits for the
        // dialog to disappear, because the next one has the same name and could be mistaken for
        // it.
        const auto raspunde = [&](bool da) {
            QDialog *d = dialogDeschis(e.get(), u"confirmaActiune"_s);
            QVERIFY(d);
            d->findChild<QPushButton *>(da ? u"confirma"_s : u"renunta"_s)->click();
            QTRY_VERIFY(!e->findChild<QDialog *>(u"confirmaActiune"_s));
        };
        QVERIFY(test_fixture::alegeValoareInLista(e->findChild<QComboBox *>(u"ani"_s), 6));
        raspunde(false);
        QCOMPARE(e->stare().idAles, 5);
        // The selector had already changed to 6, so refusing must put it back; otherwise it would
        // show a year other than the loaded one.
        QCOMPARE(e->findChild<QComboBox *>(u"ani"_s)->currentData().toInt(), 5);
        e->findChild<QToolButton *>(u"reincarca"_s)->click();
        raspunde(false);
        e->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(1);
        raspunde(false);
        QCOMPARE(e->stare().sectiune, 4);
        QCOMPARE(e->findChild<QListWidget *>(u"rail"_s)->currentRow(), 4);
        // The same object, not a rebuilt one: a new panel would have lost the added column.
        QCOMPARE(e->findChild<MruLucrariPanel *>(), panel);
        QVERIFY(panel->stare().murdar);
        // Asked through the method this time and not through the list, so the question must guard
        // this way too.
        e->schimbaSectiunea(1);
        raspunde(true);
        QCOMPARE(e->stare().sectiune, 1);
        QTRY_VERIFY(e->findChild<MruIncadrariPanel *>());
    }
};

// Creates the application object and runs the private slots in the order they are declared. The
// class with Q_OBJECT stands in this source file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TstMruUnitatiPanels)
#include "tst_mru_unitati_panels.moc"
