/*
 * Drives the hourly-pay screen through its real widgets and checks three outcomes: its state, the
 * texts it shows and the query that reached the demo server. Clock, login, school year and URL
 * opener are set once for the run, and the tests share one server whose faults and request log are
 * emptied before each test. A test normally starts from a screen that has finished its opening
 * loads, presses buttons by object name, then waits on the state before asserting, because replies
 * arrive asynchronously. PDF tests also watch the router's stack, since a successful PDF pushes a
 * preview page.
 */
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/pontaj_plata_cu_ora_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::alegeInLista;
using test_fixture::apasa;
using test_fixture::fault;
using test_fixture::texte;

namespace {

QStringList itemePp(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// The page pushed last, built for the test.
std::unique_ptr<QWidget> ultimaPaginaPp()
{
    // The builder gets no parent, so the returned pointer is the page's only owner. The stack must
    // not be empty.
    return std::unique_ptr<QWidget>(routerProvider().stack().last().direct(nullptr));
}

} // namespace

// The secretariat's hourly-pay sheet over the stand-in: the school's setting, the computed
// table, the PDFs and their previews.
class TstPontajPlataCuOraScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Filled by the opener installed in initTestCase instead of opening anything on the desktop; a
    // test clears it before counting.
    QList<QUrl> m_deschise;

    // Returns a screen whose setting and four-or-more entry list are not guessed at: it waits
    // until the setting is known and exactly five teachers are loaded. A test that makes these
    // loads fail can't use it.
    std::unique_ptr<PontajPlataCuOraScreen> ecranPp()
    {
        auto ecran = std::make_unique<PontajPlataCuOraScreen>();
        ecran->resize(1000, 760);
        ecran->show();
        // QTRY_VERIFY leaves with a bare return, which a function returning a value can't contain,
        // hence the void lambda. A timeout therefore leaves only the lambda: the failure is
        // recorded, but the screen is still returned.
        [&] { QTRY_VERIFY(ecran->stare().doarSemnate.has_value() && ecran->stare().cadre.size() == 5); }();
        return ecran;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixed moment decides the month and year the screen opens on, and the time stamp in
        // the saved PDF's name.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 1, 10), QTime(9, 30, 5)));
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
        routerProvider().go(u"/meniu"_s);
    }
    void cleanupTestCase()
    {
        // The opener's lambda captures this object, so it is removed before the object goes away.
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
    }
    void init()
    {
        // A fault left unused by one test would otherwise hit the next one's first request, and
        // request counts would include earlier traffic.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void opensOnThisMonth()
    {
        auto ecran = ecranPp();
        QCOMPARE(ecran->findChild<QComboBox *>(u"luna"_s)->currentText(), u"ianuarie"_s);
        QCOMPARE(itemePp(ecran->findChild<QComboBox *>(u"anul"_s)),
                 (QStringList{u"2024"_s, u"2025"_s, u"2026"_s, u"2027"_s}));
        QCOMPARE(ecran->findChild<QComboBox *>(u"anul"_s)->currentText(), u"2026"_s);
        QCOMPARE(ecran->findChild<QComboBox *>(u"cadru"_s)->itemText(0), u"Toate cadrele"_s);
        // Five teachers plus the entry for all of them at index 0, so teacher n sits at index n.
        QCOMPARE(ecran->findChild<QComboBox *>(u"cadru"_s)->count(), 6);
        QCOMPARE(texte(ecran.get(), u"indiciuRezultat"_s).value(0),
                 u"Alegeți luna și apăsați „Calculează” sau „PDF pontaj”."_s);
    }

    // Ticking saves the school's setting, clears a computed table, and the next computation
    // reads the signed hours.
    void settingAndComputation()
    {
        auto ecran = ecranPp();
        auto *luna = ecran->findChild<QComboBox *>(u"luna"_s);
        // List indexes start at 0 while the query's months start at 1: index 9 is sent as luna=10.
        // Index 1 of the years is 2025.
        QVERIFY(alegeInLista(luna, luna->itemText(9)));
        auto *an = ecran->findChild<QComboBox *>(u"anul"_s);
        QVERIFY(alegeInLista(an, an->itemText(1)));
        apasa(ecran.get(), u"calculeaza"_s);
        QTRY_VERIFY(ecran->findChild<QTableWidget *>(u"tabelPontaj"_s));
        QUrlQuery q = m_demo.server.last().query;
        // With the setting read and off, the source is sent explicitly as orar; with all teachers
        // chosen, no teacher parameter appears.
        QCOMPARE(q.toString(QUrl::FullyDecoded), u"id_an_scolar=5&an=2025&luna=10&out=json&sursa=orar"_s);
        auto *tabel = ecran->findChild<QTableWidget *>(u"tabelPontaj"_s);
        QCOMPARE(tabel->rowCount(), 5);
        QCOMPARE(tabel->item(0, 1)->text(), u"Albu Dorin"_s);
        QCOMPARE(tabel->item(0, 2)->text(), u"Matematică — a VII-a A (1)\nMatematică — a VI-a B (2)"_s);
        QCOMPARE(tabel->item(2, 1)->text(), u"1751120400036"_s);   // no name: the CNP
        QCOMPARE(tabel->item(4, 1)->text(), u"TOTAL"_s);
        // Bold marks the hours that count: column 3 for the timetable, column 4 once only signed
        // hours are paid.
        QVERIFY(tabel->item(0, 3)->font().bold());
        QVERIFY(!tabel->item(0, 4)->font().bold());
        QCOMPARE(texte(ecran.get(), u"liniaSursa"_s).value(0), u"Orele din orar, fără condica electronică."_s);
        QCOMPARE(texte(ecran.get(), u"liniaZile"_s).value(0), u"Zile de vacanță (în afara modulelor): 5."_s);
        saveScreenshot(ecran.get(), u"pontaj_plata_cu_ora"_s);

        ecran->findChild<QLabel *>(u"textDoarSemnate"_s)->setFocus();
        // Clicking the text must toggle the setting just as the box does.
        QTest::mouseClick(ecran->findChild<QLabel *>(u"textDoarSemnate"_s), Qt::LeftButton);
        // Waits for the new value and for the end of the save; an unset value counts as not yet
        // changed.
        QTRY_VERIFY(ecran->stare().doarSemnate.value_or(false) && !ecran->stare().salvareSetare);
        QCOMPARE(m_demo.server.last().query.queryItemValue(u"doar_semnate"_s), u"1"_s);
        QVERIFY(!ecran->stare().rezultat);
        QVERIFY(texte(ecran.get(), u"snack"_s).value(0).startsWith(u"Salvat: se numără doar orele semnate"_s));
        QVERIFY(ecran->findChild<QCheckBox *>(u"doarSemnate"_s)->isChecked());
        apasa(ecran.get(), u"calculeaza"_s);
        QTRY_VERIFY(ecran->findChild<QTableWidget *>(u"tabelPontaj"_s));
        tabel = ecran->findChild<QTableWidget *>(u"tabelPontaj"_s);
        QVERIFY(tabel->item(0, 4)->font().bold());
        QCOMPARE(tabel->item(0, 4)->text(), u"11"_s);
        QCOMPARE(texte(ecran.get(), u"liniaSursa"_s).value(0),
                 u"S-a ținut cont de semnăturile din condica electronică: se plătesc doar orele semnate."_s);

        // Choosing a teacher clears the table; the box goes back through the server.
        auto *cadru = ecran->findChild<QComboBox *>(u"cadru"_s);
        QVERIFY(alegeInLista(cadru, cadru->itemText(2)));
        QVERIFY(!ecran->stare().rezultat);
        // Switches the setting back off, so the tests that follow on the same server find it as
        // this one did.
        ecran->findChild<QCheckBox *>(u"doarSemnate"_s)->click();
        QTRY_VERIFY(!ecran->stare().doarSemnate.value_or(true) && !ecran->stare().salvareSetare);
        QCOMPARE(m_demo.server.last().query.queryItemValue(u"doar_semnate"_s), u"0"_s);
    }

    void unreadSettingSendsNoSource()
    {
        // Both opening loads fail: the teachers' list and the setting.
        demo::Fault esec = fault(500, "x");
        // One failure for each opening request; the computation further down is then answered
        // normally.
        esec.times = 2;
        m_demo.server.injectFault(QString(), esec);
        auto ecran = std::make_unique<PontajPlataCuOraScreen>();
        ecran->show();
        // The count comes first, because zero requests in flight is also true before any has been
        // sent.
        QTRY_COMPARE(m_demo.server.requests().size(), 2);
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        QVERIFY(texte(ecran.get(), u"snack"_s).value(0).startsWith(u"Nu am putut încărca lista cadrelor: "_s));
        QVERIFY(!ecran->stare().doarSemnate);
        QCOMPARE(ecran->findChild<QCheckBox *>(u"doarSemnate"_s)->toolTip(),
                 u"Setarea școlii nu a putut fi citită — orele se iau din orar."_s);
        // Unread, the box does nothing.
        m_demo.server.clearRequests();
        ecran->findChild<QCheckBox *>(u"doarSemnate"_s)->click();
        QVERIFY(!ecran->findChild<QCheckBox *>(u"doarSemnate"_s)->isChecked());
        apasa(ecran.get(), u"calculeaza"_s);
        // Exactly one request since the log was cleared proves that the click on the box sent
        // nothing.
        QTRY_VERIFY(!ecran->stare().calcul && m_demo.server.requests().size() == 1);
        QVERIFY(!m_demo.server.last().query.hasQueryItem(u"sursa"_s));
    }

    void failedComputationShowsTheHintAgain()
    {
        auto ecran = ecranPp();
        // The refusal comes in the body of a 200 reply, so the screen must look at the success
        // field and not only at the status.
        m_demo.server.injectFault(QString(), fault(200, R"({"success":false,"message":"Orarul nu este în condică."})"));
        apasa(ecran.get(), u"calculeaza"_s);
        QTRY_VERIFY(!ecran->stare().calcul);
        QCOMPARE(texte(ecran.get(), u"snack"_s).value(0), u"Orarul nu este în condică."_s);
        QVERIFY(!texte(ecran.get(), u"indiciuRezultat"_s).isEmpty());
    }

    // The individual sheets of March 2025: the preview's title and the saved file's name.
    void individualSheetsPreview()
    {
        auto ecran = ecranPp();
        auto *luna = ecran->findChild<QComboBox *>(u"luna"_s);
        QVERIFY(alegeInLista(luna, luna->itemText(2)));
        auto *an = ecran->findChild<QComboBox *>(u"anul"_s);
        QVERIFY(alegeInLista(an, an->itemText(1)));
        // Depth is compared with the value before the press, so pages pushed earlier don't matter.
        const qsizetype pagini = routerProvider().stack().size();
        apasa(ecran.get(), u"fiseIndividuale"_s);
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        QTRY_VERIFY(!ecran->stare().pdf);
        QCOMPARE(m_demo.server.last().query.queryItemValue(u"fise"_s), u"1"_s);
        std::unique_ptr<QWidget> pagina = ultimaPaginaPp();
        auto *preview = qobject_cast<CondicaPdfPreview *>(pagina.get());
        QVERIFY(preview);
        QCOMPARE(preview->titlu(), u"Fișe individuale plata cu ora — martie 2025"_s);
        preview->show();
        m_deschise.clear();
        apasa(preview, u"deschidePdf"_s);
        QCOMPARE(m_deschise.size(), 1);
        const QFileInfo fisier(m_deschise.first().toLocalFile());
        // Chosen year and two-digit month, 2025_03, followed by the fixed clock, 20260110_093005.
        QCOMPARE(fisier.fileName(), u"fise_plata_cu_ora_2025_03_20260110_093005.pdf"_s);
        QCOMPARE(fisier.dir().dirName(), u"Condica"_s);
        routerProvider().pop();
    }

    // A JSON refusal in place of a PDF must end in a message, with no preview pushed.
    void pdfRefusalIsShown()
    {
        auto ecran = ecranPp();
        m_demo.server.injectFault(QString(), fault(200, R"({"success":false,"message":"Nicio oră în luna aleasă."})"));
        const qsizetype pagini = routerProvider().stack().size();
        apasa(ecran.get(), u"pdfPontaj"_s);
        QTRY_VERIFY(!ecran->stare().pdf);
        QCOMPARE(texte(ecran.get(), u"snack"_s).value(0), u"Nicio oră în luna aleasă."_s);
        QCOMPARE(routerProvider().stack().size(), pagini);
    }
};

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstPontajPlataCuOraScreen)
#include "tst_pontaj_plata_cu_ora_screen.moc"
