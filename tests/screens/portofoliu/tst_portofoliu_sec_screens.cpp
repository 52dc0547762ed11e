/*
 * Runs the secretariat's search and detail screens as real widgets against a demo server held in
 * the test object. One sign-in serves the whole run, while faults, logged requests, opened
 * addresses and dialog answers are reset before each test. A test usually injects a reply, opens a
 * screen through a helper that waits for loading to end, then acts by keys, clicks or a direct
 * search call. It then checks the screen's state, its list rows, its message signal, and what
 * reached the server, the file dialogs or the address opener. A fault must be injected before the
 * action that asks for it, since opening a screen already sends a request.
 */
#include "screens/portofoliu/portofoliu_cadre_detalii_screen.h"
#include "screens/portofoliu/portofoliu_cadre_search_screen.h"
#include "screens/portofoliu/portofoliu_elev_detalii_screen.h"
#include "screens/portofoliu/portofoliu_elev_search_screen.h"

#include "core/api_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/pauza_fixture.h"
#include "support/screenshot.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// A list reply of n rows under `cheie`.
QByteArray randuriSec(const QString &cheie, int n, const QString &prefix = u"R"_s)
{
    // Rows are numbered from 0, with `cnp` counting up from 1000, so each row is distinct: n = 3
    // with prefix "Vechi" gives Vechi0 to Vechi2. With n = 0 the array is empty but the reply
    // still counts as a success.
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(QJsonObject{{u"cnp"_s, QString::number(1000 + i)}, {u"nume_complet"_s, QString(prefix + QString::number(i))},
                             {u"nr_documente_portofoliu"_s, 1}});
    return QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, QJsonObject{{cheie, a}}}}).toJson(QJsonDocument::Compact);
}

// A label that is not found reads as a null string, so a comparison with expected text fails
// instead of crashing on a null pointer.
QString textLabelSec(QWidget *w, const QString &nume)
{
    auto *l = w->findChild<QLabel *>(nume);
    return l ? l->text() : QString();
}

} // namespace

// The secretariat's portfolio views against the stand-in, signed in as the demo secretary.
class TstPortofoliuSecScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Holds the exported archives; the folder is removed with the test object.
    QTemporaryDir m_dir;
    // Answers the save dialogs in place of a user. Each export takes one entry of `pathAnswers`,
    // an empty path standing for a cancel, and what was asked is kept in `requests`.
    platform::FakeFileDialogs m_fisiere;
    // Addresses the screens asked to open, in order; the opener set in initTestCase() records them
    // here.
    QList<QUrl> m_deschise;
    // What the opener reports back; false lets a test see how a screen handles a failed opening.
    bool m_deschideReuseste = true;

    demo::DemoServer &server() { return m_demo.server; }

    // Returns copies in the order of the server's log, so `first()` is the oldest request since
    // the last clearRequests() and `last()` the newest.
    QList<demo::RecordedRequest> cereriSec(const QString &action)
    {
        QList<demo::RecordedRequest> l;
        for (const demo::RecordedRequest &r : server().requests())
            if (r.action == action)
                l.append(r);
        return l;
    }

    // Opens a search screen and returns once its first search is over. Not loading is not enough,
    // as that could also hold before the search has begun, so a logged request is required too. It
    // returns null after 10 seconds, which callers must check. The log is not cleared here: an
    // earlier request for the same action would already meet the second condition.
    template<typename S>
    std::unique_ptr<S> cautare()
    {
        auto s = std::make_unique<S>();
        s->resize(800, 700);
        s->show();
        if (!QTest::qWaitFor([&] { return !s->stare().loading && !cereriSec(actiuneCautare<S>()).isEmpty(); }, 10000))
            return nullptr;
        return s;
    }

    // The server action behind each search screen, chosen by type; any type other than the
    // teachers' screen gets the pupils' action.
    template<typename S>
    static QString actiuneCautare()
    {
        return std::is_same_v<S, PortofoliuCadreSearchScreen> ? u"portofoliu_cadre_lista"_s
                                                              : u"portofoliu_sec_search_elevi"_s;
    }

    // Opens a detail screen and returns it when loading ends, or null after 10 seconds. The screen
    // gets a plain pointer to the test's fake dialogs, which outlive it because callers keep the
    // screen in a local variable.
    template<typename D>
    std::unique_ptr<D> detalii(const QString &cnp, const QString &nume)
    {
        auto d = std::make_unique<D>(cnp, nume);
        d->setFileDialogs(&m_fisiere);
        d->resize(800, 700);
        d->show();
        if (!QTest::qWaitFor([&] { return !d->stare().loading; }, 10000))
            return nullptr;
        return d;
    }

private Q_SLOTS:
    // The order matters: test mode is set before the service is first created, so standard paths
    // looked up from then on lead to test locations and not to the user's own. The sign-in comes
    // before any screen is opened.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        ApiService::instance();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // Keeps the tests from starting a real browser; the address is recorded and the answer can
        // be changed per test.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return m_deschideReuseste;
        });
    }
    // The opener's lambda holds a pointer to this object, so it is taken out before the object
    // goes.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    // Runs before every test function and every data row, so counts such as `m_deschise.size()`
    // start from zero. The dialogs' `requests` and the router's stack are not reset: tests read
    // the last request, and compare the stack with its size at their start.
    void init()
    {
        server().clearFaults();
        server().clearRequests();
        m_deschise.clear();
        m_deschideReuseste = true;
        m_fisiere.pathAnswers.clear();
    }

    // Opening lists the unit at once; typing waits 350 ms and sends the last text as typed,
    // once; the clear button searches at once and drops the pending search.
    void searchDelayAndClear()
    {
        auto s = cautare<PortofoliuCadreSearchScreen>();
        QVERIFY(s);
        QCOMPARE(cereriSec(u"portofoliu_cadre_lista"_s).first().query.queryItemValue(u"q"_s), QString());
        QVERIFY(lista_fixture::lista(s.get(), u"listaRezultate"_s)->model()->rowCount() > 0);
        // Drops the opening search from the log, so the counts below cover only what typing
        // causes.
        server().clearRequests();
        auto *camp = s->findChild<QLineEdit *>(u"cautare"_s);
        // The three keys go in without a pause between them, so nothing may have left yet right
        // after. One request then follows, with the leading space kept: the text is not trimmed.
        QTest::keyClicks(camp, u" Io"_s);
        QVERIFY(cereriSec(u"portofoliu_cadre_lista"_s).isEmpty());
        QTRY_COMPARE(cereriSec(u"portofoliu_cadre_lista"_s).size(), 1);
        QCOMPARE(cereriSec(u"portofoliu_cadre_lista"_s).first().query.queryItemValue(u"q"_s), u" Io"_s);
        // The search must have ended before the log is cleared again, so that the next part starts
        // from an idle screen.
        QTRY_VERIFY(!s->stare().loading);
        server().clearRequests();
        // Makes the text " Ion" and leaves a search pending, which the clear button then has to
        // cancel.
        QTest::keyClick(camp, Qt::Key_N);
        QVERIFY(s->stare().cautareInAsteptare);
        // This is the name Qt itself gives the clear button's action inside a QLineEdit; the
        // screen does not set it.
        QAction *sterge = camp->findChild<QAction *>(u"_q_qlineeditclearaction"_s);
        QVERIFY(sterge);
        sterge->trigger();
        QCOMPARE(camp->text(), QString());
        QTRY_COMPARE(cereriSec(u"portofoliu_cadre_lista"_s).size(), 1);
        // The pause of the typed letter went with it: nothing else leaves.
        QVERIFY(!test_fixture::Pauza(s.get(), PortofoliuCautareSec::kIntarziereMs).ruleaza());
        VERIDAN_AWAIT_LATE_REPLIES(server());
        // Counted a second time after the wait, so a search for " Ion" slipping out behind the
        // empty one would show as 2.
        QCOMPARE(cereriSec(u"portofoliu_cadre_lista"_s).size(), 1);
        QCOMPARE(cereriSec(u"portofoliu_cadre_lista"_s).first().query.queryItemValue(u"q"_s), QString());
    }

    // A late reply of an older search never replaces the newer one.
    void lateReplyDropped()
    {
        auto s = cautare<PortofoliuElevSearchScreen>();
        QVERIFY(s);
        // The older search is to get three rows, and late; the newer gets the demo data's single
        // match, so the row count tells which reply won.
        server().injectFault(u"portofoliu_sec_search_elevi"_s, fault(200, randuriSec(u"elevi"_s, 3, u"Vechi"_s), 1200));
        auto vechi = s->_doSearch(u"a"_s);
        // Waits until the server is holding the first request. Otherwise the newer search could
        // arrive first and take the fault meant for the older one.
        QTRY_COMPARE(server().pendingStalls(), 1);
        // The newer search finishes while the older is still held. Only then is the older reply
        // let in and its coroutine awaited to the end, so the checks below run after it has had
        // its chance to overwrite the rows.
        awaitVoid(s->_doSearch(u"georgescu"_s));
        VERIDAN_AWAIT_LATE_REPLIES(server());
        awaitVoid(std::move(vechi));
        QCOMPARE(s->stare().ultimaCautare, u"georgescu"_s);
        QCOMPARE(s->stare().randuri.size(), 1);
    }

    // The caps' notes, the count wording and every row in the list.
    void capsAndCounts_data()
    {
        // The rows sit on both sides of each limit: the note shows at 200 teachers but not at 199,
        // and at 100 pupils but not at 99. Only pupils have a singular, "1 elev"; one teacher
        // still reads "1 cadre".
        QTest::addColumn<bool>("cadre");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("numar");
        QTest::addColumn<bool>("nota");
        QTest::newRow("200 teachers") << true << 200 << u"200 cadre"_s << true;
        QTest::newRow("199 teachers") << true << 199 << u"199 cadre"_s << false;
        QTest::newRow("one teacher") << true << 1 << u"1 cadre"_s << false;
        QTest::newRow("100 pupils") << false << 100 << u"100 elevi"_s << true;
        QTest::newRow("99 pupils") << false << 99 << u"99 elevi"_s << false;
        QTest::newRow("one pupil") << false << 1 << u"1 elev"_s << false;
    }
    void capsAndCounts()
    {
        QFETCH(bool, cadre);
        QFETCH(int, n);
        QFETCH(QString, numar);
        QFETCH(bool, nota);
        // Set before the screen exists, because the search it sends on opening is the one that
        // must get these n rows.
        server().injectFault(cadre ? u"portofoliu_cadre_lista"_s : u"portofoliu_sec_search_elevi"_s,
                             fault(200, randuriSec(cadre ? u"cadre"_s : u"elevi"_s, n)));
        // Held by the base class, which has all that the checks need, so both kinds of screen
        // share them.
        std::unique_ptr<PortofoliuCautareSec> s;
        if (cadre)
            s = cautare<PortofoliuCadreSearchScreen>();
        else
            s = cautare<PortofoliuElevSearchScreen>();
        QVERIFY(s);
        QCOMPARE(textLabelSec(s.get(), u"numar"_s), numar);
        // isVisibleTo() asks whether the note would show with its screen, whatever the state of
        // the window itself.
        QCOMPARE(s->findChild<QLabel *>(u"notaCap"_s)->isVisibleTo(s.get()), nota);
        QCOMPARE(lista_fixture::lista(s.get(), u"listaRezultate"_s)->model()->rowCount(), n);
    }

    // A failed search keeps the rows and says so; an empty one names the query.
    void failedAndEmptySearch()
    {
        auto s = cautare<PortofoliuCadreSearchScreen>();
        QVERIFY(s);
        const qsizetype inainte = s->stare().randuri.size();
        QSignalSpy mesaje(s.get(), &PortofoliuCautareSec::mesaj);
        // The refusal comes with HTTP status 200; `success` being false is what makes it a
        // failure, and the server's `message` ends up in the text shown.
        server().injectFault(u"portofoliu_cadre_lista"_s, fault(200, R"({"success":false,"message":"Sesiune expirată"})"));
        // Calls the search directly and waits for it, so the typing delay plays no part.
        awaitVoid(s->_doSearch(u"x"_s));
        QCOMPARE(mesaje.last().first().toString(), u"Eroare căutare: Sesiune expirată"_s);
        QCOMPARE(s->stare().randuri.size(), inainte);
        // The fault was used up by the search for "x", so this one reaches the demo data, where
        // nothing matches. The empty text quotes the query.
        awaitVoid(s->_doSearch(u"zzz"_s));
        QCOMPARE(textLabelSec(s.get(), u"gol"_s), u"Niciun cadru găsit pentru „zzz\"."_s);
    }

    // A teacher row opens the detail with the name encoded; a pupil without documents only
    // says so.
    void rowsOpenTheirDetail()
    {
        // The stack is shared by the whole run, so only the change from this size is checked.
        const qsizetype inainte = routerProvider().stack().size();
        // Both role flags are set, which gives three lines: CNP, class and leadership. The
        // document counts are left out and read as 0, and the missing second part of the CNP line
        // becomes a dash.
        server().injectFault(u"portofoliu_cadre_lista"_s,
                             fault(200, R"({"success":true,"data":{"cadre":[{"cnp":"2810309044566","nume_complet":"Ana & Co","este_conducere":true,"este_diriginte":true,"clasa_diriginte":"V A"}]}})"));
        auto s = cautare<PortofoliuCadreSearchScreen>();
        QVERIFY(s);
        kit::ListaCarduri *lista = lista_fixture::lista(s.get(), u"listaRezultate"_s);
        QCOMPARE(lista->model()->rowCount(), 1);
        const kit::RandCard &rand = lista->model()->rand(0);
        QCOMPARE(rand.icon, u"star"_s);
        QCOMPARE(rand.fondIcon, QColor(0xFF, 0xB3, 0x00));
        QCOMPARE(rand.linii.size(), 3);
        QCOMPARE(rand.linii.at(0).text, u"CNP: 2810309044566  ·  —"_s);
        QCOMPARE(rand.linii.at(1).text, u"Diriginte: V A"_s);
        QCOMPARE(rand.linii.at(2).text, u"Funcție de conducere"_s);
        QCOMPARE(rand.insigne.size(), 3);
        QCOMPARE(rand.insigne.at(2).text, u"Total: 0"_s);
        QVERIFY(rand.titluSemiBold && !rand.titluBold);
        // By keys: Tab from the search field to the list, Enter opens the row.
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        QVERIFY(lista_fixture::tabPana(s->findChild<QLineEdit *>(u"cautare"_s), lista->vedere()));
        // Down makes the row current; Return then acts on the current row.
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_COMPARE(qsizetype(routerProvider().stack().size()), qsizetype(inainte + 1));
        // The "&" in "Ana & Co" has to travel as %26: left bare it would end the `nume` value and
        // begin another parameter.
        QCOMPARE(routerProvider().stack().last().location, u"/secretariat-cadre/detalii?cnp=2810309044566&nume=Ana%20%26%20Co"_s);
        // Back to the starting size, which the pupils' checks below compare with.
        routerProvider().pop();

        // Three pupils with 0, -1 and 2 documents: the first two must not open, the third looks
        // normal.
        server().injectFault(u"portofoliu_sec_search_elevi"_s,
                             fault(200, R"({"success":true,"data":{"elevi":[{"cnp":"1","nume":"Pop","prenume1":"Ion","nr_documente_portofoliu":0},)"
                                        R"({"cnp":"2","nume":"Rus","prenume1":"Dan","nr_documente_portofoliu":-1},)"
                                        R"({"cnp":"3","nume":"Zah","prenume1":"Ana","nr_documente_portofoliu":2}]}})"));
        auto e = cautare<PortofoliuElevSearchScreen>();
        QVERIFY(e);
        QSignalSpy mesaje(e.get(), &PortofoliuCautareSec::mesaj);
        kit::ListaCarduri *elevi = lista_fixture::lista(e.get(), u"listaRezultate"_s);
        QCOMPARE(elevi->model()->rand(0).chip, u"0 docs"_s);
        QCOMPARE(elevi->model()->rand(0).icon, u"folder_off"_s);
        // No documents, or a negative count: greyed, and a click only says so.
        for (int i : {0, 1}) {
            QCOMPARE(elevi->model()->rand(i).culoareTitlu.qt(), QColor(0x9E, 0x9E, 0x9E));
            lista_fixture::clic(elevi, i);
            QCOMPARE(mesaje.last().first().toString(), u"Acest elev nu are documente în portofoliu."_s);
            QCOMPARE(qsizetype(routerProvider().stack().size()), qsizetype(inainte));
        }
        QVERIFY(elevi->model()->rand(2).culoareTitlu.qt() != QColor(0x9E, 0x9E, 0x9E));
        // The names in semi-bold, as in the staff list.
        QVERIFY(elevi->model()->rand(2).titluSemiBold && !elevi->model()->rand(2).titluBold);
    }

    // The demo teacher's portfolio: header and badges above the documents' list; a document
    // opens in the browser.
    void teacherDetail()
    {
        auto d = detalii<PortofoliuCadreDetaliiScreen>(u"2810309044566"_s, u"IONESCU ANDREEA"_s);
        QVERIFY(d);
        // The count comes from the demo server's own data, as no fault is injected here.
        QCOMPARE(textLabelSec(d.get(), u"badgeTotal"_s), u"Total: 6"_s);
        kit::ListaCarduri *l = lista_fixture::lista(d.get(), u"listaDocumente"_s);
        QVERIFY(l);
        QCOMPARE(l->model()->rand(0).titlu, u"SECȚIUNEA 1 — Portofoliu profesional propriu"_s);
        QCOMPARE(l->model()->rand(0).desfasurat, std::optional<bool>(true));
        // Section 2 is looked up by its title, as its row depends on how many subsections section
        // 1 has. An index above 1 proves that row 1 is a subsection of section 1, which the click
        // below relies on.
        const int s2 = lista_fixture::rand(l, u"SECȚIUNEA 2 — Portofoliu generat pentru elevi"_s);
        QVERIFY(s2 > 1);
        QCOMPARE(l->model()->rand(s2).desfasurat, std::optional<bool>(false));
        // The first subsection, unfolded by a click, shows its documents one level further in.
        lista_fixture::clic(l, 1);
        QCOMPARE(l->model()->rand(1).desfasurat, std::optional<bool>(true));
        // Levels count from 0: section 0, subsection 1, document 2.
        QCOMPARE(l->model()->rand(2).nivel, 2);
        QVERIFY(lista_fixture::apasaActiune(l, 2, u"pdf"_s));
        QCOMPARE(m_deschise.size(), 1);
        QVERIFY(m_deschise.first().toString().startsWith(u"http://"_s));
        saveScreenshot(d.get(), u"portofoliu_cadre_detalii"_s);
    }

    // The sections, halves, pupils, years and disciplines fold inside one another, all but
    // section 1 folded at first; the keys alone walk, fold and open them.
    void teacherTreeByKeys()
    {
        // A small tree with every kind of level. "Declarații" has no documents, the 2.b pupil has
        // no name, and "Test" has no address. Under 2.a a year holds documents directly, while
        // under 2.b it holds disciplines. The `\/` in the addresses is JSON's escaped slash and
        // reads as a plain one.
        server().injectFault(u"portofoliu_cadre_docs"_s, fault(200, R"({"success":true,"data":{
            "cadru":{"nume_complet":"IONESCU ANDREEA"},
            "stats":{"total":5,"propriu":1,"elev_diriginte":1,"elev_profesor":2},
            "sectiunea_1_propriu":[{"eticheta":"CV","docs":[{"titlu":"CV 2026","url_complet":"http:\/\/x/cv.pdf",
                "data_formatata":"01.09.2026","marime_bytes":2048,"este_ai":true}]},{"eticheta":"Declarații","docs":[]}],
            "sectiunea_2a_diriginte":{"5010101000001":{"nume_elev":"POP ION","ani":{"2025-2026":[{"tip_eticheta":"PEI"}]}}},
            "sectiunea_2b_profesor":{"5010101000002":{"ani":{"2025-2026":{"Matematică":[
                {"titlu":"Fișă","url_complet":"http:\/\/x/f.pdf"},{"titlu":"Test"}]}}}}}})"));
        auto d = detalii<PortofoliuCadreDetaliiScreen>(u"2810309044566"_s, u"IONESCU ANDREEA"_s);
        QVERIFY(d);
        kit::ListaCarduri *l = lista_fixture::lista(d.get(), u"listaDocumente"_s);
        // Four rows at first: section 1 open over its two subsections, and section 2 folded. The
        // line of section 2 adds its halves, 1 + 2 = 3.
        QCOMPARE(lista_fixture::titluri(l),
                 (QStringList{u"SECȚIUNEA 1 — Portofoliu profesional propriu"_s, u"CV"_s, u"Declarații"_s,
                              u"SECȚIUNEA 2 — Portofoliu generat pentru elevi"_s}));
        QCOMPARE(lista_fixture::subtitluri(l),
                 (QStringList{u"1 documente personale (CV, declarații, plan managerial, etc.)"_s, u"1 doc"_s,
                              u"0 docs"_s, u"3 documente (1 ca diriginte + 2 ca profesor)"_s}));
        // Tab must lead from the export button to the list, so that the rest works without a
        // mouse.
        QVERIFY(lista_fixture::tabPana(d->findChild<QPushButton *>(u"exportZip"_s), l->vedere()));
        QListView *v = l->vedere();
        const auto tasta = [v](Qt::Key k) { QTest::keyClick(v, k); };
        // Title of the current row, read anew at each call because folding moves the rows.
        const auto curent = [l] { return l->model()->rand(l->randCurent()).titlu; };
        tasta(Qt::Key_Home);
        QCOMPARE(curent(), u"SECȚIUNEA 1 — Portofoliu profesional propriu"_s);
        tasta(Qt::Key_Down);
        tasta(Qt::Key_Right);   // unfolds "CV"
        // The four rows plus the one document of "CV".
        QCOMPARE(l->model()->rowCount(), 5);
        tasta(Qt::Key_Right);   // onto its document
        QCOMPARE(curent(), u"CV 2026"_s);
        // Taken as a copy, so it does not depend on the row staying in the model.
        const kit::RandCard doc = l->model()->rand(l->randCurent());
        // 2048 bytes / 1024 = 2.0 KB.
        QCOMPARE(doc.subtitlu, u"01.09.2026  ·  2.0 KB"_s);
        QCOMPARE(doc.icon, u"auto_awesome"_s);
        QCOMPARE(doc.nivel, 2);
        tasta(Qt::Key_Return);
        QCOMPARE(m_deschise, (QList<QUrl>{QUrl(u"http://x/cv.pdf"_s)}));
        // Left on a document climbs to its heading; Left on an open heading folds it and stays
        // there, taking the rows from 5 back to 4.
        tasta(Qt::Key_Left);    // up to "CV"
        QCOMPARE(curent(), u"CV"_s);
        tasta(Qt::Key_Left);    // folds it
        QCOMPARE(l->model()->rowCount(), 4);
        QCOMPARE(curent(), u"CV"_s);

        // Section 2 by Enter, its second half by a click, then each level by Right.
        tasta(Qt::Key_End);
        tasta(Qt::Key_Return);
        QCOMPARE(lista_fixture::titluri(l).mid(4),
                 (QStringList{u"2.a) Ca DIRIGINTE"_s, u"2.b) Ca PROFESOR (non-diriginte)"_s}));
        QCOMPARE(lista_fixture::subtitluri(l).mid(4), (QStringList{u"1 elev"_s, u"1 elev"_s}));
        lista_fixture::clic(l, 5);
        QCOMPARE(l->randCurent(), 5);
        // Each round steps down to the row just revealed and unfolds it: the pupil at row 6, the
        // year at 7, the discipline at 8. The two documents end up at rows 9 and 10.
        for (int i = 0; i < 3; ++i) {
            tasta(Qt::Key_Down);
            tasta(Qt::Key_Right);
        }
        QCOMPARE(lista_fixture::titluri(l).mid(5),
                 (QStringList{u"2.b) Ca PROFESOR (non-diriginte)"_s, u"—"_s, u"An: 2025-2026"_s,
                              u"Disciplină: Matematică"_s, u"Fișă"_s, u"Test"_s}));
        // The pupil has no `nume_elev`, so the title is a dash and the CNP is what tells who it
        // is.
        QCOMPARE(l->model()->rand(6).subtitlu, u"CNP: 5010101000002"_s);
        QVERIFY(l->model()->rand(7).subtitlu.isEmpty());   // a 2.b year has no count line
        QCOMPARE(l->model()->rand(8).subtitlu, u"2 docs"_s);
        // Section 0, half 1, pupil 2, year 3, discipline 4, document 5.
        QCOMPARE(l->model()->rand(10).nivel, 5);
        // Without an address the PDF mark is grey and nothing opens, by Enter or by the menu.
        QVERIFY(l->model()->rand(10).actiuni.constFirst().semn);
        // Row 10 is "Test", without an address: the count stays at 1, the CV opened earlier. Row 9
        // has one, so its menu entry brings the count to 2.
        l->setRandCurent(10);
        tasta(Qt::Key_Return);
        QCOMPARE(m_deschise.size(), 1);
        QVERIFY(lista_fixture::dinMeniu(l, 9, u"Deschide PDF"_s));
        QTRY_COMPARE(m_deschise.size(), 2);
        QCOMPARE(m_deschise.last(), QUrl(u"http://x/f.pdf"_s));
        saveScreenshot(d.get(), u"portofoliu_cadre_arbore"_s);

        // Left folds a heading, then climbs a level.
        l->setRandCurent(8);
        // Folding the discipline hides its two documents, so 11 rows become 9. Being folded
        // already, the next Left goes up to the year at row 7.
        tasta(Qt::Key_Left);
        QCOMPARE(l->model()->rand(8).desfasurat, std::optional<bool>(false));
        QCOMPARE(l->model()->rowCount(), 9);
        tasta(Qt::Key_Left);
        QCOMPARE(curent(), u"An: 2025-2026"_s);
    }

    // The refused portfolio is an error, not an empty one; the empty one keeps the header.
    void teacherDetailFailureAndEmpty()
    {
        server().injectFault(u"portofoliu_cadre_docs"_s, fault(200, R"({"success":false,"message":"Cadrul nu aparține unității."})"));
        // Built by hand and not through detalii(), because the spy has to be connected before
        // show() for the message of the first load to be caught.
        auto d = std::make_unique<PortofoliuCadreDetaliiScreen>(u"1"_s, u"X"_s);
        QSignalSpy mesaje(d.get(), &PortofoliuDetaliiSec::mesaj);
        d->show();
        QTRY_VERIFY(!d->stare().loading);
        QCOMPARE(mesaje.last().first().toString(), u"Eroare încărcare: Cadrul nu aparține unității."_s);
        QVERIFY(d->findChild<QLabel *>(u"eroareDate"_s)->isVisibleTo(d.get()));

        // A success without any content; the CNP is empty too, and is still sent as an empty
        // parameter.
        server().injectFault(u"portofoliu_cadre_docs"_s, fault(200, R"({"success":true,"data":{}})"));
        auto gol = detalii<PortofoliuCadreDetaliiScreen>(QString(), u"Fără"_s);
        QVERIFY(gol);
        // The refused screen above sent the same action, so the newest request is the one to read.
        QCOMPARE(cereriSec(u"portofoliu_cadre_docs"_s).last().query.queryItemValue(u"cnp_cadru"_s), QString());
        kit::ListaCarduri *l = lista_fixture::lista(gol.get(), u"listaDocumente"_s);
        QCOMPARE(l->model()->rowCount(), 0);
        QCOMPARE(textLabelSec(l, u"textGol"_s), u"Acest cadru nu are documente în portofoliu."_s);
        QVERIFY(l->findChild<QLabel *>(u"textGol"_s)->isVisibleTo(gol.get()));
        // The reply has no name, so the header keeps the one given to the constructor.
        QCOMPARE(textLabelSec(gol.get(), u"numeAntet"_s), u"Fără"_s);
        QVERIFY(gol->findChild<QPushButton *>(u"exportZip"_s));
    }

    // The archive: saved where the dialog says, missing files in orange; a cancel is
    // silent; an empty archive or a refusal reads after "Eroare export ZIP: ".
    void teacherZip_data()
    {
        // An empty `raspuns` leaves the demo server to answer by itself; an empty `mesaj` means
        // that no message at all is expected.
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<bool>("anulat");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("stand-in, one missing") << QByteArray() << false << u"⚠ ZIP salvat cu 5 documente. 1 fișiere lipseau pe disk."_s;
        // The data is only a few bytes long, hence 0.0 KB after rounding to one decimal.
        QTest::newRow("complete") << QByteArray(R"({"success":true,"data":{"base64":"UEsFBg==","nr_docs":2,"lipsesc":[]}})")
                                  << false << u"✓ ZIP salvat (2 documente, 0.0 KB)"_s;
        QTest::newRow("cancelled") << QByteArray() << true << QString();
        QTest::newRow("empty") << QByteArray(R"({"success":true,"data":{"nr_docs":2}})") << false
                               << u"Eroare export ZIP: ZIP gol primit"_s;
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Fără drept de export"})") << false
                                 << u"Eroare export ZIP: Fără drept de export"_s;
        // A folder that does not exist: the message names the failure and nothing is written.
        QTest::newRow("unwritable") << QByteArray(R"({"success":true,"data":{"base64":"UEsFBg==","nr_docs":2}})")
                                    << false << u"Eroare export ZIP: "_s;
    }
    void teacherZip()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(bool, anulat);
        QFETCH(QString, mesaj);
        auto d = detalii<PortofoliuCadreDetaliiScreen>(u"2810309044566"_s, u"IONESCU ANDREEA"_s);
        QVERIFY(d);
        if (!raspuns.isEmpty())
            server().injectFault(u"portofoliu_cadre_zip"_s, fault(200, raspuns));
        // Decided by the row's tag, so the name here and the one in teacherZip_data() must change
        // together.
        const bool nescris = QByteArray(QTest::currentDataTag()) == "unwritable";
        // The folders "lipsa/alt" are never created, so writing the file there fails.
        const QString cale = QDir(m_dir.path()).filePath(nescris ? u"lipsa/alt/cadru.zip"_s : u"cadru.zip"_s);
        // The rows share one folder and file name; without this, a file left by an earlier row
        // would upset the checks that nothing was written.
        QFile::remove(cale);
        m_fisiere.pathAnswers = {anulat ? QString() : cale};
        QSignalSpy mesaje(d.get(), &PortofoliuDetaliiSec::mesaj);
        auto *buton = d->findChild<QPushButton *>(u"exportZip"_s);
        // The new text and the disabled state are checked right after the click, so the screen
        // must set them before it first waits for a reply. This also keeps a second click from
        // starting another export.
        QTest::mouseClick(buton, Qt::LeftButton);
        QCOMPARE(buton->text(), u"Se exportă..."_s);
        QVERIFY(!buton->isEnabled());
        // `exporta` has to fall back to false on every way out, a cancel and a failure included,
        // or the button would stay disabled.
        QTRY_VERIFY(!d->stare().exporta);
        QVERIFY(buton->isEnabled());
        if (mesaj.isEmpty()) {
            QCOMPARE(mesaje.count(), 0);
            QVERIFY(!QFile::exists(cale));
            return;
        }
        if (nescris) {
            QCOMPARE(mesaje.count(), 1);
            QVERIFY(mesaje.last().first().toString().startsWith(mesaj));
            // Longer than the bare prefix, so a reason follows it; the wording is left open
            // because it may differ between systems.
            QVERIFY(mesaje.last().first().toString().size() > mesaj.size());
            QVERIFY(!QFile::exists(cale));
            return;
        }
        QCOMPARE(mesaje.last().first().toString(), mesaj);
        // Only the messages for a saved archive get here, with or without missing files; then the
        // file must exist and start like a ZIP.
        if (!mesaj.startsWith(u"Eroare"_s)) {
            QCOMPARE(m_fisiere.requests.last().title, u"Salvează portofoliul cadrului"_s);
            QFile f(cale);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().startsWith("PK"));
        }
    }

    // The pupil's file: a year card per group; its document opens, or says it cannot; the
    // archive in green; a file without years shows neither header nor export.
    void pupilDetail()
    {
        auto d = detalii<PortofoliuElevDetaliiScreen>(u"6090315047891"_s, u"GEORGESCU ANA"_s);
        QVERIFY(d);
        QCOMPARE(textLabelSec(d.get(), u"badgeTotal"_s), u"2 documente"_s);
        // One heading per year, open, over its categories, folded.
        kit::ListaCarduri *l = lista_fixture::lista(d.get(), u"listaDocumente"_s);
        // The null check comes first, so a missing list fails the test instead of crashing it.
        QVERIFY(l && l->model()->rowCount() >= 2);
        QVERIFY(l->model()->rand(0).titlu.startsWith(u"An școlar: "_s));
        QCOMPARE(l->model()->rand(0).desfasurat, std::optional<bool>(true));
        QCOMPARE(l->model()->rand(1).desfasurat, std::optional<bool>(false));
        QCOMPARE(l->model()->rand(1).nivel, 1);
        QSignalSpy mesaje(d.get(), &PortofoliuDetaliiSec::mesaj);
        lista_fixture::clic(l, 1);
        // `desfasurat` is an optional: a document has no value there at all, unlike a folded
        // heading, which holds false. The `!` therefore tests that row 2 is not a heading.
        QVERIFY(l->model()->rowCount() > 2 && !l->model()->rand(2).desfasurat);
        QVERIFY(l->model()->rand(2).linii.last().text.endsWith(u" KB"_s));
        // From here the opener reports failure, so the screen has to name the address it could not
        // open.
        m_deschideReuseste = false;
        QVERIFY(lista_fixture::apasaActiune(l, 2, u"pdf"_s));
        QVERIFY(mesaje.last().first().toString().startsWith(u"Nu pot deschide URL: http://"_s));
        m_fisiere.pathAnswers = {QDir(m_dir.path()).filePath(u"elev.zip"_s)};
        d->findChild<QPushButton *>(u"exportZip"_s)->click();
        QTRY_VERIFY(!d->stare().exporta);
        QVERIFY(mesaje.last().first().toString().startsWith(u"✓ Arhivă salvată (2 documente, "_s));
        QCOMPARE(m_fisiere.requests.last().suggestedName, u"portofoliu_elev_6090315047891.zip"_s);
        // No file type filter is passed to the dialog.
        QCOMPARE(m_fisiere.requests.last().filters, QStringList{});
        QVERIFY(m_fisiere.requests.last().awaited); // no nested event loop in the coroutine

        // The server's name as sent but for its folders: its dots and its ending stay.
        const QList<std::pair<QByteArray, QString>> nume{
            {"../../.config/autostart/x.desktop", u"x.desktop"_s},
            {"C:\\\\Windows\\\\raport.ZIP", u"raport.ZIP"_s},
            {"/etc/passwd", u"passwd"_s},
            {".arhiva elev.zip", u".arhiva elev.zip"_s},
            {"a:b.zip", u"a_b.zip"_s},
            {"..", u"portofoliu_elev.zip"_s}};
        for (const auto &[dinServer, sugerat] : nume) {
            server().injectFault(u"portofoliu_sec_zip_elev"_s,
                                 fault(200, R"({"success":true,"data":{"nr_docs":1,"base64":"UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA==","nume_fisier":")"
                                                + dinServer + R"("}})"));
            // Each export uses up its answer, so every round needs a new one.
            m_fisiere.pathAnswers = {QDir(m_dir.path()).filePath(u"elev.zip"_s)};
            QTest::mouseClick(d->findChild<QPushButton *>(u"exportZip"_s), Qt::LeftButton);
            // The emptied answers prove that the dialog was asked in this round; `exporta` being
            // false could by itself also describe an export that never began.
            QTRY_VERIFY(!d->stare().exporta && m_fisiere.pathAnswers.isEmpty());
            QCOMPARE(m_fisiere.requests.last().suggestedName, sugerat);
        }

        // `total_docs` says 3 but there are no years: the screen must go by the groups and show
        // the empty text.
        server().injectFault(u"portofoliu_sec_docs_elev"_s,
                             fault(200, R"({"success":true,"data":{"total_docs":3,"ani_grupare":[]}})"));
        auto gol = detalii<PortofoliuElevDetaliiScreen>(u"1"_s, u"Gol"_s);
        QVERIFY(gol);
        QCOMPARE(textLabelSec(gol.get(), u"faraDocumente"_s), u"Acest elev nu are documente în portofoliul digital."_s);
        // The button must not exist at all, not just be hidden; an empty teacher's portfolio keeps
        // its own.
        QVERIFY(!gol->findChild<QPushButton *>(u"exportZip"_s));
    }
};

// Creates the QApplication that the widgets need and runs the private slots in the order they are
// declared. The .moc include after it is required because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TstPortofoliuSecScreens)
#include "tst_portofoliu_sec_screens.moc"
