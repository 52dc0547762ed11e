#include "screens/rapoarte/situatie_elevi_secretar_screen.h"

#include "rapoarte_fixture.h"

#include "core/ceas.h"
#include "core/diriginte/situatie_raport.h"
#include "core/rapoarte/situatie_secretar.h"
#include "platform/system/desktop_opener.h"
#include "screens/diriginte/raport_consiliu_dialog.h"
#include "screens/diriginte/situatie_elevi_view.h"
#include "support/demo_fixture.h"
#include "support/outside_tool.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// The pages of the class row's field, in their order on the screen.
enum class CampSecretarTest { Incarcare, Eroare, Lista };

const QByteArray kClaseCuFaraId =
    R"({"success":true,"data":{"clase":[{"denumire_clasa":"Fără cod"},{"id_clasa_siiir":5011,"denumire_clasa":"a V-a A"}]}})";

} // namespace

// The secretary's observations screen against the stand-in: the class row, the view tied to
// the class's id, the school-side loaders and their failures.
class TstSituatieEleviSecretarScreen : public QObject
{
    Q_OBJECT
    RapoarteFixture m_f;
    demo::DemoServer &m_server = m_f.demo.server;
    QStringList m_deschise;

    std::unique_ptr<SituatieEleviSecretarScreen> deschide(bool asteaptaClase = true)
    {
        auto ecran = std::make_unique<SituatieEleviSecretarScreen>();
        ecran->resize(1100, 720);
        ecran->show();
        if (asteaptaClase)
            static_cast<void>(QTest::qWaitFor([&ecran] { return !ecran->stare().loading; }, 5000));
        return ecran;
    }
    static CampSecretarTest camp(SituatieEleviSecretarScreen *ecran)
    {
        return static_cast<CampSecretarTest>(ecran->findChild<QStackedWidget *>(u"campClasa"_s)->currentIndex());
    }
    static bool alegeClasaAfisata(SituatieEleviSecretarScreen *ecran)
    {
        return ecran->findChild<QLabel *>(u"alegetiClasa"_s)->isVisible() && !ecran->view();
    }
    // Picks the class as the secretary does and waits for its view to load, when one comes.
    static SituatieEleviView *alege(SituatieEleviSecretarScreen *ecran, const QString &clasa)
    {
        if (!rapoarte_test::alege(ecran->findChild<QComboBox *>(u"comboClasa"_s), clasa))
            return nullptr;
        SituatieEleviView *view = ecran->view();
        if (view)
            static_cast<void>(QTest::qWaitFor([view] { return !view->seIncarca(); }, 5000));
        return view;
    }
    int cereriObservatii() const { return m_f.cereri(u"observatii_clasa"_s); }
    static void faraMesajeProprii(QWidget *ecran) { QVERIFY(ecran->findChildren<kit::SnackBar *>().isEmpty()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_f.porneste());
        QVERIFY(QDir(m_f.acasa.path()).mkpath(u"Documents"_s));
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        m_f.opreste();
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
        m_server.store().setAzi(std::nullopt);
    }
    void init()
    {
        // Today is in the next school year, so a header year worked out from the dates
        // would read 2026-2027, the server's text 2025-2026 and the application's 2025/2026.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 10), QTime(12, 0)));
        m_server.store().setAzi(QDate(2026, 12, 10));
        m_f.reia();
        m_deschise.clear();
    }

    void opensWithTheClassListAndNoClass()
    {
        m_server.injectFault(u"clase"_s, fault(200, R"({"success":true,"data":{"clase":[]}})", 300));
        const auto ecran = deschide(false);
        QCOMPARE(camp(ecran.get()), CampSecretarTest::Incarcare);
        QVERIFY(alegeClasaAfisata(ecran.get()));
        QTRY_VERIFY(!ecran->stare().loading);
        QCOMPARE(camp(ecran.get()), CampSecretarTest::Lista);
        QCOMPARE(ecran->findChild<QComboBox *>(u"comboClasa"_s)->count(), 0);

        const auto plin = deschide();
        auto *combo = plin->findChild<QComboBox *>(u"comboClasa"_s);
        QStringList nume;
        for (int i = 0; i < combo->count(); ++i)
            nume.append(combo->itemText(i));
        QCOMPARE(nume, (QStringList{u"a V-a A"_s, u"a VI-a A"_s, u"a II-a B"_s}));
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->placeholderText(), u"Selectează clasa"_s);
        QCOMPARE(m_server.last(u"clase"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QVERIFY(alegeClasaAfisata(plin.get()));
        QCOMPARE(cereriObservatii(), 0);
    }

    // A class without its id keeps "Alegeți clasa." and asks for nothing, also after a
    // class with an id, whose view then goes.
    void aClassWithoutAnIdLoadsNothing()
    {
        m_server.injectFault(u"clase"_s, fault(200, kClaseCuFaraId));
        const auto ecran = deschide();
        QVERIFY(!alege(ecran.get(), u"Fără cod"_s));
        QVERIFY(alegeClasaAfisata(ecran.get()));
        QCOMPARE(cereriObservatii(), 0);
        QPointer<SituatieEleviView> view = alege(ecran.get(), u"a V-a A"_s);
        QVERIFY(view);
        QCOMPARE(cereriObservatii(), 1);
        alege(ecran.get(), u"Fără cod"_s);
        QVERIFY(!view);
        QVERIFY(alegeClasaAfisata(ecran.get()));
        QCOMPARE(cereriObservatii(), 1);
    }

    // The same class again keeps the view with its choices; another class gets a fresh view
    // with the defaults, which loads at once with the request's keys.
    void theViewIsTiedToTheClassId()
    {
        const auto ecran = deschide();
        QPointer<SituatieEleviView> prima = alege(ecran.get(), u"a V-a A"_s);
        QVERIFY(prima && prima->situatie());
        QCOMPARE(prima->eticheta(), u"Secretariat"_s);
        QCOMPARE(prima->situatie()->elevi.size(), 5);
        prima->alegeTip(u"negativ"_s);
        prima->alegePerioada(u"modul2"_s);
        prima->alegeMinNegative(1);
        QCOMPARE(alege(ecran.get(), u"a V-a A"_s), prima.data());
        QCOMPARE(cereriObservatii(), 1);
        QCOMPARE(prima->tip(), u"negativ"_s);
        QCOMPARE(prima->minNegative(), 1);

        SituatieEleviView *alta = alege(ecran.get(), u"a VI-a A"_s);
        QVERIFY(!prima);
        QVERIFY(alta && alta->situatie());
        QCOMPARE(cereriObservatii(), 2);
        QCOMPARE(alta->tip(), u"toate"_s);
        QCOMPARE(alta->cheiePerioada(), u"an"_s);
        QCOMPARE(alta->minNegative(), 0);
        QCOMPARE(alta->situatie()->elevi.size(), 2);
        const QUrlQuery q = m_server.last(u"observatii_clasa"_s).query;
        const QList<std::pair<QString, QString>> trimise{
            {u"raport"_s, u"observatii_clasa"_s}, {u"format"_s, u"json"_s}, {u"id_an_scolar"_s, u"5"_s},
            {u"id_clasa_siiir"_s, u"5012"_s},     {u"id_judet"_s, u"99"_s},  {u"id_unitate"_s, u"101"_s}};
        for (const auto &[cheie, valoare] : trimise)
            QCOMPARE(q.queryItemValue(cheie), valoare);
        faraMesajeProprii(ecran.get());
    }

    // The header's texts: the data's unit, tutor and year as the server wrote them, and the
    // chosen class's name; missing keys give empty texts.
    void theHeaderComesFromTheDataAndTheClass()
    {
        const QJsonObject clasa{{u"id_clasa_siiir"_s, 5011}, {u"denumire_clasa"_s, u"a V-a A"_s}};
        const QJsonObject date = await(situatie_secretar::incarca(u"5011"_s));
        QCOMPARE(situatie_secretar::antet(date, clasa),
                 (SituatieAntet{u"Școala Gimnazială Nr. 1 Demo"_s, u"Ionescu Andreea"_s, u"2025-2026"_s, u"a V-a A"_s}));
        QCOMPARE(anScolarProvider().state().labelSelectat(), u"2025/2026"_s);
        QCOMPARE(situatie_secretar::antet(QJsonObject{{u"an_scolar"_s, 2030}}, QJsonObject{}),
                 (SituatieAntet{QString(), QString(), u"2030"_s, QString()}));
        QCOMPARE(situatie_secretar::idClasa(clasa), u"5011"_s);
        QCOMPARE(situatie_secretar::idClasa(QJsonObject{{u"denumire_clasa"_s, u"X"_s}}), QString());
        QCOMPARE(situatie_secretar::idClasa(std::nullopt), QString());
    }

    // The whole road: a class, the council report, saved under Documents/Secretariat with
    // the server's year and the class's tutor in its header.
    void theCouncilReportIsSavedUnderSecretariat()
    {
        const auto ecran = deschide();
        SituatieEleviView *view = alege(ecran.get(), u"a V-a A"_s);
        QVERIFY(view && view->situatie());
        QTest::qWait(30);
        saveScreenshot(ecran.get(), u"situatie_elevi_secretar"_s);
        test_fixture::apasa(view, u"raportPdf"_s);
        auto *dialog = test_fixture::dialogDeschis<RaportConsiliuDialog>(view, u"raportConsiliuDialog"_s);
        QVERIFY(dialog);
        test_fixture::apasa(dialog, u"genereazaPdf"_s);
        QTRY_VERIFY_WITH_TIMEOUT(view->previzualizare() && view->previzualizare()->isVisible(), 20000);
        view->previzualizare()->findChild<QPushButton *>(u"actiune"_s)->click();
        QCOMPARE(m_deschise.size(), 1);
        const QFileInfo salvat(m_deschise.first());
        QVERIFY(salvat.exists());
        QCOMPARE(QDir::cleanPath(salvat.absolutePath()),
                 QDir::cleanPath(QDir(m_f.acasa.path()).filePath(u"Documents/Secretariat"_s)));
        view->previzualizare()->close();
        QTRY_VERIFY(!view->genereaza());

        QFile f(salvat.absoluteFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const outside_tool::Result r = outside_tool::run(u"pdftotext"_s, {u"-"_s, u"-"_s}, f.readAll());
        VERIDAN_CHECK_TOOL(r);
        const QString text = QString::fromUtf8(r.out);
        for (const QString &parte : {u"2025-2026"_s, u"Ionescu Andreea"_s, u"ȘCOALA GIMNAZIALĂ NR. 1 DEMO"_s, u"a V-a A"_s})
            QVERIFY2(text.contains(parte), qPrintable(parte));
        QVERIFY(!text.contains(u"2026-2027"_s));
        faraMesajeProprii(ecran.get());
    }

    // Any reply without "success" true and a "data" object reads as the fixed text, never
    // the server's message; a dropped connection is worded by its kind.
    void failuresShowInTheView_data()
    {
        QTest::addColumn<int>("status");   // 0: the connection is dropped
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("text");
        const QString fix = u"Situația nu a putut fi încărcată. Încercați din nou."_s;
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"SQLSTATE[42S22] coloana"})")
                                       << fix;
        QTest::newRow("HTTP 500 carrying data") << 500 << QByteArray(R"({"success":true,"data":{"elevi":[]}})") << fix;
        QTest::newRow("403 with a message") << 403 << QByteArray(R"({"success":false,"message":"Acces interzis."})")
                                            << fix;
        QTest::newRow("data is a list") << 200 << QByteArray(R"({"success":true,"data":[]})") << fix;
        QTest::newRow("success as 1") << 200 << QByteArray(R"({"success":1,"data":{}})") << fix;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>eroare</html>") << fix;
        QTest::newRow("connection dropped") << 0 << QByteArray()
                                            << u"Situația nu a putut fi încărcată. Verificați conexiunea."_s;
    }
    void failuresShowInTheView()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, text);
        demo::Fault defect = corp.startsWith('<') ? fault(status, corp, QByteArray("text/html")) : fault(status, corp);
        defect.drop = status == 0;
        defect.times = 2;   // the network layer may resend a dropped request once
        m_server.injectFault(u"observatii_clasa"_s, defect);
        const auto ecran = deschide();
        SituatieEleviView *view = alege(ecran.get(), u"a V-a A"_s);
        QVERIFY(view);
        QCOMPARE(view->eroare(), std::optional<QString>(text));
        QVERIFY(!view->situatie());
        faraMesajeProprii(ecran.get());
    }

    // A failed class list: the plain red text and "Reîncearcă", which shows the progress bar,
    // then the same error or the list.
    void aFailedClassListIsRetried()
    {
        m_server.injectFault(u"clase"_s, fault(500, R"({"success":false,"message":"Eroare internă SQL"})"));
        const auto ecran = deschide();
        QCOMPARE(camp(ecran.get()), CampSecretarTest::Eroare);
        auto *eroare = ecran->findChild<QLabel *>(u"eroareClase"_s);
        QCOMPARE(eroare->text(), u"Lista claselor nu a putut fi încărcată."_s);
        QCOMPARE(eroare->palette().color(QPalette::WindowText), QColor(0xD3, 0x2F, 0x2F));
        auto *reincearca = ecran->findChild<QPushButton *>(u"reincearca"_s);
        QVERIFY(reincearca->isVisible());
        QVERIFY(alegeClasaAfisata(ecran.get()));
        QTest::qWait(30);
        saveScreenshot(ecran.get(), u"situatie_elevi_secretar_eroare"_s);

        // By the keyboard: the focus stays in the field while the list loads and lands on what
        // comes back, the button again or the drop-down.
        ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ecran.get()));
        reincearca->setFocus(Qt::TabFocusReason);
        m_server.injectFault(u"clase"_s, fault(200, R"({"success":true})", 200));
        QTest::keyClick(reincearca, Qt::Key_Space);
        QCOMPARE(camp(ecran.get()), CampSecretarTest::Incarcare);
        QTRY_VERIFY(!ecran->stare().loading);
        QCOMPARE(camp(ecran.get()), CampSecretarTest::Eroare);
        QCOMPARE(eroare->text(), u"Lista claselor nu a putut fi încărcată."_s);
        QTRY_COMPARE(QApplication::focusWidget(), reincearca);

        QTest::keyClick(reincearca, Qt::Key_Space);
        QCOMPARE(camp(ecran.get()), CampSecretarTest::Incarcare);
        QTRY_COMPARE(camp(ecran.get()), CampSecretarTest::Lista);
        QTRY_COMPARE(QApplication::focusWidget(), ecran->findChild<QComboBox *>(u"comboClasa"_s));
        QCOMPARE(ecran->findChild<QComboBox *>(u"comboClasa"_s)->count(), 3);
        QCOMPARE(m_f.cereri(u"clase"_s), 3);
        faraMesajeProprii(ecran.get());
    }

    // The first class's reply, stalled until after a switch, reaches neither view.
    void aLateReplyForTheFirstClassChangesNothing()
    {
        const QByteArray vechi =
            R"({"success":true,"data":{"elevi":[{"cnp":"1","nume":"ELEV VECHI"}],"observatii":[],"module":[]}})";
        m_server.injectFault(u"observatii_clasa"_s, fault(200, vechi, 600));
        const auto ecran = deschide();
        rapoarte_test::alege(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a V-a A"_s);
        QPointer<SituatieEleviView> prima = ecran->view();
        QVERIFY(prima && prima->seIncarca());
        SituatieEleviView *alta = alege(ecran.get(), u"a II-a B"_s);
        QVERIFY(!prima);
        QVERIFY(alta && alta->situatie());
        QSignalSpy incarcari(alta, &SituatieEleviView::incarcat);
        VERIDAN_AWAIT_LATE_REPLIES(m_server);
        QVERIFY(test_fixture::clientInactiv(m_server));
        QCOMPARE(incarcari.size(), 0);
        QCOMPARE(ecran->view(), alta);
        QStringList nume;
        for (const ObsElev &e : alta->situatie()->elevi)
            nume.append(e.nume);
        QCOMPARE(nume, (QStringList{u"MARIN ALEX"_s, u"TOMA IRINA"_s}));
        QCOMPARE(m_server.last(u"observatii_clasa"_s).query.queryItemValue(u"id_clasa_siiir"_s), u"5013"_s);
    }

    // Signed out while the screen is open: the view shows the loader's message and nothing
    // is asked. Signs in again for the cases after it.
    void withoutASessionTheViewSaysSo()
    {
        const auto ecran = deschide();
        awaitVoid(authProvider().logout());
        const auto inapoi = qScopeGuard([] {
            QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
            awaitVoid(anScolarProvider().load());
        });
        SituatieEleviView *view = alege(ecran.get(), u"a V-a A"_s);
        QVERIFY(view);
        QCOMPARE(view->eroare(), std::optional<QString>(u"Sesiunea a expirat. Reconectați-vă."_s));
        QCOMPARE(cereriObservatii(), 0);
        faraMesajeProprii(ecran.get());
    }
};

QTEST_MAIN(TstSituatieEleviSecretarScreen)
#include "tst_situatie_elevi_secretar_screen.moc"
