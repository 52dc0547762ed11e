/*
 * Drives the reports hub through simulated clicks, typing and key presses against a demo server,
 * then checks the query keys the server recorded, the files in the downloads folder, the paths
 * handed to the opener and the last message shown. A typical test opens the screen, taps a tile,
 * picks a class and generates, waiting until the state says the run has ended. The fixture,
 * server, settings and folder are shared by the tests, so they are reset before each one, while
 * the screen is built anew. Faults have to be injected before the action that sends the matching
 * request.
 */
#include "screens/rapoarte/rapoarte_secretar_screen.h"

#include "rapoarte_fixture.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/bursa_prefs.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/standard_folders.h"
#include "screens/rapoarte/absente_scoala_screen.h"
#include "screens/rapoarte/absente_zi_intreaga_screen.h"
#include "screens/diriginte/carnet_raport_screen.h"
#include "screens/rapoarte/rapoarte_ecrane.h"
#include "screens/rapoarte/registru_matricol_screen.h"
#include "screens/rapoarte/situatie_elevi_secretar_screen.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/snack_bar.h"
#include "widgets/trimite_mesaj_dialog.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Values are compared fully decoded, so a list such as "5011,5012,5013" matches however its commas
// were encoded in the URL. A missing key also reads as an empty string, which is why absence is
// tested with hasQueryItem instead.
QString cheieHub(const demo::RecordedRequest &r, const QString &cheie)
{
    return r.query.queryItemValue(cheie, QUrl::FullyDecoded);
}

} // namespace

// The reports hub against the stand-in, signed in as the demo secretary, with the files in a
// home of the test's own and the opener replaced.
class TstRapoarteSecretarScreen : public QObject
{
    Q_OBJECT
    RapoarteFixture m_f;
    demo::DemoServer &m_server = m_f.demo.server;

    // Returns a screen whose class list load has ended, whether it succeeded or failed, so callers
    // can use the combo box at once. The caller owns the screen and closes it by letting the
    // pointer go.
    std::unique_ptr<RapoarteSecretarScreen> deschide()
    {
        auto ecran = m_f.deschide<RapoarteSecretarScreen>(QSize(1200, 800));
        // On a timeout QTRY_VERIFY executes a bare return, which would not compile in a function
        // that returns a pointer. The lambda absorbs it, so the failure is recorded and the screen
        // is still returned.
        [&] { QTRY_VERIFY(!ecran->stare().claseLoading); }();
        return ecran;
    }
    static void tap(RapoarteSecretarScreen *ecran, const QString &cheie)
    {
        // The tiles share one object name, so the report key is read from the dynamic property
        // "cheie" on each of them.
        for (auto *tile : ecran->findChildren<kit::CardClic *>(u"tile"_s)) {
            if (tile->property("cheie").toString() == cheie) {
                QTest::mouseClick(tile, Qt::LeftButton);
                return;
            }
        }
        // QFAIL leaves only this helper: the test is marked as failed, but the calling function
        // goes on to its next line.
        QFAIL(qPrintable(u"no tile "_s + cheie));
    }
    static void alegeIn(QComboBox *combo, const QString &text)
    {
        // Matching by prefix lets "a VI-a A" find an entry that carries a count after the class
        // name, as the lists of classes with failing pupils do.
        QVERIFY2(rapoarte_test::alege(combo, text, Qt::MatchStartsWith), qPrintable(text));
    }
    // Presses generate and waits for the run to end.
    static void genereaza(RapoarteSecretarScreen *ecran)
    {
        // The click sets the generating flag before it returns, as aLateReportIsWrittenSilently
        // checks, so the wait cannot pass before a run has begun. A press that stops without a
        // request, for example with no class chosen, satisfies the wait too.
        clic(ecran->findChild<QAbstractButton *>(u"genereaza"_s));
        QTRY_VERIFY(!ecran->stare().generating);
    }
    static void clic(QAbstractButton *b)
    {
        // findChild gives null when the name or the type does not match, and a hidden or disabled
        // button would not react to the click. Checking here makes either case a recorded failure
        // instead of a crash or a click with no effect.
        QVERIFY(b && b->isVisible() && b->isEnabled());
        QPoint unde = b->rect().center();
        // A check box answers on its box and label only, not on the rest of its row.
        if (auto *bifa = qobject_cast<QCheckBox *>(b)) {
            QStyleOptionButton opt;
            // The style works out the click area from the option's rectangle and state, so these
            // have to be copied from the widget first.
            opt.initFrom(bifa);
            unde = bifa->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, bifa).center();
        }
        QTest::mouseClick(b, Qt::LeftButton, {}, unde);
    }
    QString descarcari() const { return m_f.descarcari(); }
    // Lists plain files only, sorted by name, so a directory in the downloads folder does not
    // count as a saved report.
    QStringList fisiere() const { return QDir(descarcari()).entryList(QDir::Files); }

private Q_SLOTS:
    // Runs once for the whole class; if it fails, Qt Test skips the test functions.
    void initTestCase() { QVERIFY(m_f.porneste()); }
    void cleanupTestCase() { m_f.opreste(); }
    // Qt Test calls this before every test function and before every row of a data-driven one, so
    // each row also starts with an empty folder.
    void init()
    {
        m_f.reia();
        // Removing the folder and making it again drops files from the previous test; the exact
        // comparisons of fisiere() depend on that.
        QDir(descarcari()).removeRecursively();
        QDir().mkpath(descarcari());
        // Without stored thresholds the screen falls back to 2 and 20, the values later tests
        // expect. A 3 or 15 left by thresholdFieldsStoreOnlyWholeNumbers would otherwise carry
        // over.
        platform::appSettings().remove(u"bursa_prag_corig"_s);
        platform::appSettings().remove(u"bursa_prag_abs"_s);
    }

    void opensOnTheFirstReportAndAsksForAClass()
    {
        const auto ecran = deschide();
        QCOMPARE(ecran->stare().raport, u"toti_elevii"_s);
        QCOMPARE(ecran->stare().format, u"xlsx"_s);
        QVERIFY(!ecran->stare().scoala());
        QCOMPARE(ecran->findChild<QLabel *>(u"titluRaport"_s)->text(), u"Situația completă a elevilor"_s);
        QCOMPARE(m_server.last(u"clase"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(ecran->findChild<QComboBox *>(u"comboClasa"_s)->count(), 3);
        // The tile that asks for a new report has its own object name, "cereRaport", and is not
        // among these 16.
        QCOMPARE(ecran->findChildren<kit::CardClic *>(u"tile"_s).size(), 16);
        QTest::qWait(30);
        saveScreenshot(ecran.get(), u"rapoarte_secretar_hub"_s);
        genereaza(ecran.get());
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Selectează o clasă."_s);
        // For an action that was never requested, last() gives a record with an empty path, so
        // this proves that the missing class stopped the run before the server.
        QVERIFY(m_server.last(u"toti_elevii"_s).path.isEmpty());
    }

    void aClassReportIsSavedAndOpened()
    {
        const auto ecran = deschide();
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a V-a A"_s);
        genereaza(ecran.get());
        const demo::RecordedRequest r = m_server.last(u"toti_elevii"_s);
        QCOMPARE(r.path, u"/cataloage/api/veridan3/catalog_pdf.php"_s);
        QCOMPARE(cheieHub(r, u"format"_s), u"xlsx"_s);
        // A single class travels as id_clasa_siiir; the plural key clase belongs to the whole-unit
        // mode and must be absent, like the other keys in the loop below.
        QCOMPARE(cheieHub(r, u"id_clasa_siiir"_s), u"5011"_s);
        QCOMPARE(cheieHub(r, u"id_unitate"_s), u"101"_s);
        QCOMPARE(cheieHub(r, u"id_judet"_s), u"99"_s);
        QCOMPARE(cheieHub(r, u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(cheieHub(r, u"output"_s), u"download"_s);
        for (const QString &lipsa : {u"clase"_s, u"cnp"_s, u"momcor"_s, u"prag_corig"_s, u"doar_bursieri"_s})
            QVERIFY2(!r.query.hasQueryItem(lipsa), qPrintable(lipsa));
        // The name is built from the report key, the class label and the school year id, with
        // spaces turned into underscores and the hyphen kept: "toti_elevii", "a V-a A" and 5 give
        // Raport_toti_elevii_a_V-a_A_5.xlsx.
        QCOMPARE(fisiere(), QStringList{u"Raport_toti_elevii_a_V-a_A_5.xlsx"_s});
        QCOMPARE(m_f.deschise, QStringList{QDir(descarcari()).filePath(u"Raport_toti_elevii_a_V-a_A_5.xlsx"_s)});
        QVERIFY(QFile(m_f.deschise.first()).size() > 0);
        QVERIFY(ecran->findChildren<kit::SnackBar *>().first()->text() == u"Raport salvat: Raport_toti_elevii_a_V-a_A_5.xlsx");

        // The same report again replaces the file.
        genereaza(ecran.get());
        QCOMPARE(fisiere().size(), 1);
    }

    // Walks one screen through several kinds of report, so it also shows that keys needed by one
    // mode follow the tile chosen last. The order matters: later steps build on the choices made
    // earlier on the same screen.
    void theRequestKeysOfEachMode()
    {
        const auto ecran = deschide();
        clic(ecran->findChild<QCheckBox *>(u"toataScoala"_s));
        QVERIFY(ecran->stare().scoala());
        QCOMPARE(ecran->findChild<QLabel *>(u"liniaUnitate"_s)->text(),
                 u"Raport pe toată unitatea (3 clase)  •  An: 2025/2026"_s);
        genereaza(ecran.get());
        demo::RecordedRequest r = m_server.last(u"toti_elevii"_s);
        // In whole-unit mode the ids of the listed classes are joined with commas under clase,
        // replacing the single id, and the file name takes "scoala" where the class label would
        // stand.
        QCOMPARE(cheieHub(r, u"clase"_s), u"5011,5012,5013"_s);
        QVERIFY(!r.query.hasQueryItem(u"id_clasa_siiir"_s));
        QVERIFY(fisiere().contains(u"Raport_toti_elevii_scoala_5.xlsx"_s));

        tap(ecran.get(), u"bursa_risc"_s);
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"pragCorig"_s), u"1"_s);
        genereaza(ecran.get());
        r = m_server.last(u"bursa_risc"_s);
        QCOMPARE(cheieHub(r, u"prag_corig"_s), u"1"_s);
        // Only the other threshold was typed, so this one goes out with its default.
        QCOMPARE(cheieHub(r, u"prag_abs"_s), u"20"_s);

        tap(ecran.get(), u"centralizator"_s);
        clic(ecran->findChild<QPushButton *>(u"momentAn"_s));
        genereaza(ecran.get());
        QCOMPARE(cheieHub(m_server.last(u"centralizator"_s), u"momcor"_s), u"an"_s);

        // The teacher analysis: its own key, the CNP and the teacher's name in the file.
        tap(ecran.get(), u"ritmicitate"_s);
        // The teacher list is loaded when this tile is first tapped, so the combo box can be read
        // only after the load has ended.
        QTRY_VERIFY(ecran->stare().cadreLoaded);
        auto *cadru = ecran->findChild<QComboBox *>(u"comboCadru"_s);
        QCOMPARE(cadru->itemText(0), u"— Toți (sumar pe școală) —"_s);
        genereaza(ecran.get());
        // The first entry means all teachers: the action stays ritmicitate and no cnp is sent.
        // Choosing a teacher below changes the action itself to analiza_cadru and adds the cnp.
        QVERIFY(!m_server.last(u"ritmicitate"_s).query.hasQueryItem(u"cnp"_s));
        alegeIn(cadru, u"ŞTEFĂNESCU MIHAI"_s);
        genereaza(ecran.get());
        r = m_server.last(u"analiza_cadru"_s);
        QCOMPARE(cheieHub(r, u"cnp"_s), u"1790509041047"_s);
        // Letters with diacritics become underscores, as spaces do. "ŞTEFĂNESCU MIHAI" turns into
        // "_TEF_NESCU_MIHAI", and the separator before it makes the double underscore.
        QVERIFY2(fisiere().contains(u"Raport_analiza_cadru__TEF_NESCU_MIHAI_5.xlsx"_s), qPrintable(fisiere().join(u' ')));
        QCOMPARE(m_server.requests().size() > 0, true);
        // The requests for the teacher list are counted before leaving the tile and after coming
        // back; equal counts mean the second visit used the list already held.
        int cereriCadre = 0;
        for (const demo::RecordedRequest &c : m_server.requests())
            cereriCadre += c.action == u"lista_cadre" ? 1 : 0;
        tap(ecran.get(), u"date_elevi"_s);
        // Moving to another report drops the chosen teacher, so it cannot slip into a later
        // request.
        QVERIFY(!ecran->stare().cadru);
        tap(ecran.get(), u"ritmicitate"_s);   // loaded once while the screen lives
        int dupa = 0;
        for (const demo::RecordedRequest &c : m_server.requests())
            dupa += c.action == u"lista_cadre" ? 1 : 0;
        QCOMPARE(dupa, cereriCadre);
    }

    // These reports swap the ordinary class list for one holding only classes with failing pupils.
    // The class chosen earlier is therefore cleared on the way in and again on the way out, since
    // it may not exist in the other list.
    void failingSubjectReportsUseTheirOwnClasses()
    {
        const auto ecran = deschide();
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a V-a A"_s);
        tap(ecran.get(), u"corigente_catalog"_s);
        QVERIFY(!ecran->stare().clasa);
        // Tapping this tile moves the format from the initial xlsx to pdf without a click on the
        // format button.
        QCOMPARE(ecran->stare().format, u"pdf"_s);
        QTRY_VERIFY(ecran->stare().claseCorigLoaded);
        auto *combo = ecran->findChild<QComboBox *>(u"comboClasa"_s);
        QCOMPARE(combo->itemText(0), u"a V-a A  (1 corigenți)"_s);
        QCOMPARE(combo->count(), 2);
        alegeIn(combo, u"a VI-a A"_s);
        genereaza(ecran.get());
        QCOMPARE(cheieHub(m_server.last(u"corigente_catalog"_s), u"format"_s), u"pdf"_s);
        // The count shown in the combo entry is left out of the file name, which uses the bare
        // class label.
        QVERIFY(fisiere().contains(u"Raport_corigente_catalog_a_VI-a_A_5.pdf"_s));
        QVERIFY(QFile(QDir(descarcari()).filePath(u"Raport_corigente_catalog_a_VI-a_A_5.pdf"_s)).open(QIODevice::ReadOnly));
        clic(ecran->findChild<QCheckBox *>(u"toataScoala"_s));
        genereaza(ecran.get());
        // The whole unit here means the classes in this shorter list: 5011 and 5012 are sent,
        // while 5013, which an ordinary report includes, is not.
        QCOMPARE(cheieHub(m_server.last(u"corigente_catalog"_s), u"clase"_s), u"5011,5012"_s);
        // Back to an ordinary report: PDF stays chosen, the class is cleared.
        tap(ecran.get(), u"note_medii"_s);
        QCOMPARE(ecran->stare().format, u"pdf"_s);
        QVERIFY(!ecran->stare().clasa);
        QTest::qWait(30);
        saveScreenshot(ecran.get(), u"rapoarte_secretar_note_medii"_s);
    }

    void listFailuresSaySo()
    {
        // The fault answers one request only, which is why the second load further down succeeds
        // without anything being removed.
        m_server.injectFault(u"corigente_clase"_s, fault(500, R"({"success":false,"message":"Baza de date"})"));
        const auto ecran = deschide();
        tap(ecran.get(), u"corigente_pv"_s);
        QTRY_VERIFY(!ecran->stare().claseCorigLoading);
        QVERIFY(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare încărcare clase cu corigenți: "_s));
        QVERIFY(!ecran->stare().claseCorigLoaded);
        tap(ecran.get(), u"corigente_macheta"_s);   // asked again after a failure
        QTRY_VERIFY(ecran->stare().claseCorigLoaded);
    }

    // Only an empty reply or the script's own refusal is no file; the hub does not look inside
    // anything else, which is saved as it came.
    void repliesAreSavedUnlessRefused_data()
    {
        // Each row gives the reply body, its content type and the exact message expected. The
        // message also tells the test which outcome to check, so a row that expects a saved file
        // has to use the salvat text.
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<QString>("mesaj");
        const QString salvat = u"Raport salvat: Raport_note_medii_a_VI-a_A_5.xlsx"_s;
        QTest::newRow("a JSON refusal with 200")
            << QByteArray(R"({"success":false,"message":"Nu există note pentru clasă."})")
            << QByteArray("application/json") << u"Eroare generare raport: Nu există note pentru clasă."_s;
        QTest::newRow("a JSON error with 200")
            << QByteArray(R"({"error":"Sesiune invalidă"})") << QByteArray("application/json")
            << u"Eroare generare raport: Sesiune invalidă"_s;
        QTest::newRow("nothing") << QByteArray() << QByteArray("application/pdf")
                                 << u"Raportul a venit gol. Verifică datele clasei."_s;
        QTest::newRow("an HTML page") << QByteArray("<html><body>Raport</body></html>") << QByteArray("text/html")
                                      << salvat;
        QTest::newRow("a PDF when Excel was asked") << QByteArray("%PDF-1.4\n%%EOF") << QByteArray("application/pdf")
                                                    << salvat;
        QTest::newRow("JSON without success") << QByteArray(R"({"randuri":[]})") << QByteArray("application/json")
                                              << salvat;
    }
    void repliesAreSavedUnlessRefused()
    {
        QFETCH(QByteArray, corp);
        QFETCH(QByteArray, tip);
        QFETCH(QString, mesaj);
        // The fault can be set before the screen opens because opening asks for the class list,
        // not for this action, so it is still waiting when the report is generated.
        m_server.injectFault(u"note_medii"_s, fault(200, corp, tip));
        const auto ecran = deschide();
        tap(ecran.get(), u"note_medii"_s);
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a VI-a A"_s);
        genereaza(ecran.get());
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), mesaj);
        // A refusal must leave no trace: no file, nothing opened, and no success message among the
        // bars still on the screen.
        if (!mesaj.startsWith(u"Raport salvat: "_s)) {
            QVERIFY(fisiere().isEmpty());
            QVERIFY(m_f.deschise.isEmpty());
            for (auto *bar : ecran->findChildren<kit::SnackBar *>())
                QVERIFY(!bar->text().startsWith(u"Raport salvat"_s));
            return;
        }
        // The extension follows the format that was asked for, not the reply, so even the PDF and
        // HTML bodies land in an .xlsx file, byte for byte.
        QFile scris(QDir(descarcari()).filePath(u"Raport_note_medii_a_VI-a_A_5.xlsx"_s));
        QVERIFY(scris.open(QIODevice::ReadOnly));
        QCOMPARE(scris.readAll(), corp);
        QCOMPARE(m_f.deschise, QStringList{scris.fileName()});
    }

    // A Downloads folder the system names but that is gone is made again, not swapped for another.
    void aMissingDownloadsFolderIsMade()
    {
        // Undoes what init() has just prepared, so that the save itself has to create the folder.
        QVERIFY(QDir(descarcari()).removeRecursively());
        const auto ecran = deschide();
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a V-a A"_s);
        genereaza(ecran.get());
        const QString cale = QDir(descarcari()).filePath(u"Raport_toti_elevii_a_V-a_A_5.xlsx"_s);
        QVERIFY2(QFileInfo(cale).isFile(), qPrintable(rapoarte_test::ultimulMesaj(ecran.get())));
        QCOMPARE(m_f.deschise, QStringList{cale});
    }

    void aClassWithoutPupilsGetsNoFile()
    {
        // The class's pupils moved out of it for this case.
        demo::DemoStore &store = m_server.store();
        const QJsonArray elevi = store.list(u"cadre_catalog"_s, u"elevi"_s);
        // A failed check returns from the function early, and the store outlives this test. The
        // guard puts the pupils back on every way out.
        const auto restaurare = qScopeGuard([&] { store.setList(u"cadre_catalog"_s, u"elevi"_s, elevi); });
        QJsonArray fara;
        // Only the pupils of class 5013 are left out. The class itself stays in the list, so it
        // can still be chosen, and its report comes back empty.
        for (const QJsonValue &e : elevi)
            if (e.toObject().value(u"numar_clasa"_s).toInt() != 5013)
                fara.append(e);
        store.setList(u"cadre_catalog"_s, u"elevi"_s, fara);
        const auto ecran = deschide();
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a II-a B"_s);
        genereaza(ecran.get());
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Raportul a venit gol. Verifică datele clasei."_s);
        QVERIFY(fisiere().isEmpty());
    }

    void thresholdFieldsStoreOnlyWholeNumbers()
    {
        // Stored before the screen opens, since the screen takes its thresholds from the
        // preferences at that point. 15 differs from the default 20, so the next check proves the
        // value was read.
        BursaPrefs::setPragAbs(15);
        const auto ecran = deschide();
        QCOMPARE(ecran->stare().pragAbs, 15);
        tap(ecran.get(), u"bursa_risc"_s);
        auto *corig = ecran->findChild<QLineEdit *>(u"pragCorig"_s);
        QCOMPARE(corig->text(), u"2"_s);
        QCOMPARE(ecran->findChild<QLineEdit *>(u"pragAbs"_s)->text(), u"15"_s);
        // Negative, non-numeric and empty input each leave the threshold at 2 and write nothing to
        // the settings. The empty field alone is not marked as an error.
        for (const QString &rau : {u"-1"_s, u"abc"_s, QString()}) {
            test_fixture::tasteaza(corig, rau);
            QCOMPARE(ecran->stare().pragCorig, 2);
            QVERIFY(!platform::appSettings().contains(u"bursa_prag_corig"_s));
            QCOMPARE(corig->text(), rau);   // the field keeps what was typed
            QCOMPARE(corig->property("error").toBool(), !rau.isEmpty());   // marked only
            // The report goes with the last valid threshold.
            m_server.clearRequests();
            // No class is chosen in this test; this report runs without one.
            genereaza(ecran.get());
            QCOMPARE(m_f.cereri(u"bursa_risc"_s), 1);
            const demo::RecordedRequest cerere = m_server.last(u"bursa_risc"_s);
            QCOMPARE(cheieHub(cerere, u"prag_corig"_s), u"2"_s);
            QCOMPARE(cheieHub(cerere, u"prag_abs"_s), u"15"_s);
            QVERIFY(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Raport salvat: "_s));
        }
        // Surrounding spaces are accepted: " 3 " becomes 3 and is stored at once, without
        // generating a report.
        test_fixture::tasteaza(corig, u" 3 "_s);
        QCOMPARE(ecran->stare().pragCorig, 3);
        QCOMPARE(BursaPrefs::getPragCorig(), 3);
        // The next opening starts from the stored values.
        const auto altul = deschide();
        QCOMPARE(altul->stare().pragCorig, 3);
    }

    // Some tiles open a page of their own instead of selecting a report. Each must add exactly one
    // page to the router's stack and leave the hub's report and class as they were.
    void screenTilesPushAPageAndLeaveTheHub()
    {
        const auto ecran = deschide();
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a V-a A"_s);
        m_server.clearRequests();
        const qsizetype inainte = routerProvider().stack().size();
        for (const QString &cheie : {u"carnet_note"_s, u"absente_scoala"_s, u"absente_zi_intreaga"_s,
                                     u"situatie_observatii"_s, u"registru_matricol"_s}) {
            tap(ecran.get(), cheie);
            QCOMPARE(routerProvider().stack().size(), inainte + 1);
            routerProvider().pop();
        }
        QCOMPARE(ecran->stare().raport, u"toti_elevii"_s);
        QCOMPARE(json::text(*ecran->stare().clasa, u"id_clasa_siiir"), u"5011"_s);
        // The hub asks for nothing; only the observations screen may have asked for its class
        // list before it went.
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        for (const demo::RecordedRequest &r : m_server.requests())
            QCOMPARE(r.action, u"clase"_s);

        // The pages are created without a parent, so the unique_ptr is what deletes them.
        const std::unique_ptr<QWidget> scoala(rapoarte_ecrane::pagina(u"absente_scoala"_s, nullptr));
        QVERIFY(qobject_cast<AbsenteScoalaScreen *>(scoala.get()));
        const std::unique_ptr<QWidget> zi(rapoarte_ecrane::pagina(u"absente_zi_intreaga"_s, nullptr));
        QVERIFY(qobject_cast<AbsenteZiIntreagaScreen *>(zi.get()));
        // A key that pagina does not know, such as "altceva", gives the same page as
        // "carnet_note".
        for (const QString &cheie : {u"carnet_note"_s, u"altceva"_s}) {
            const std::unique_ptr<QWidget> carnet(rapoarte_ecrane::pagina(cheie, nullptr));
            QVERIFY2(qobject_cast<CarnetRaportScreen *>(carnet.get()), qPrintable(cheie));
        }
        const std::unique_ptr<QWidget> registru(rapoarte_ecrane::pagina(u"registru_matricol"_s, nullptr));
        QVERIFY(qobject_cast<RegistruMatricolScreen *>(registru.get()));
        const std::unique_ptr<QWidget> obs(rapoarte_ecrane::pagina(u"situatie_observatii"_s, nullptr));
        QVERIFY(qobject_cast<SituatieEleviSecretarScreen *>(obs.get()));
    }

    void theRequestTileOpensThePrefilledForm()
    {
        const auto ecran = deschide();
        QTest::mouseClick(ecran->findChild<kit::CardClic *>(u"cereRaport"_s), Qt::LeftButton);
        auto *dialog = ecran->findChild<TrimiteMesajDialog *>(u"trimiteMesajDialog"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"mesaj"_s)->toPlainText(),
                 u"Cerere raport nou (Rapoarte secretar):\n\nDescrieți raportul de care aveți nevoie (ce coloane, pe ce "
                 u"perioadă, pe clasă sau pe toată școala):\n\n"_s);
        dialog->reject();
    }

    // The overlay and the disabled button stay while the server works; a reply that comes
    // after the screen closed still writes its file, silently.
    void aLateReportIsWrittenSilently()
    {
        QFile pdf(u":/demo/raport_demo.pdf"_s);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        m_server.injectFault(u"note_medii"_s, fault(200, pdf.readAll(), 400));
        auto ecran = deschide();
        tap(ecran.get(), u"note_medii"_s);
        clic(ecran->findChild<QPushButton *>(u"formatPdf"_s));
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a VI-a A"_s);
        clic(ecran->findChild<QPushButton *>(u"genereaza"_s));
        // Checked with no wait, because the flag has to be set within the click itself; the
        // overlay and the disabled button below are checked before the reply can be handled.
        QVERIFY(ecran->stare().generating);
        QVERIFY(ecran->findChild<QWidget *>(u"stratGenerare"_s)->isVisible());
        QVERIFY(!ecran->findChild<QPushButton *>(u"genereaza"_s)->isEnabled());
        QCOMPARE(ecran->findChild<QLabel *>(u"progresGenerare"_s)->text(), u"Se generează raportul..."_s);
        saveScreenshot(ecran.get(), u"rapoarte_secretar_generare"_s);
        // Destroys the screen while its request is still open, so saving the file cannot depend on
        // the screen being alive.
        ecran.reset();
        VERIDAN_AWAIT_LATE_REPLIES(m_server);
        QTRY_COMPARE(fisiere(), QStringList{u"Raport_note_medii_a_VI-a_A_5.pdf"_s});
        // Writing the file goes on without the screen, but opening it does not.
        QVERIFY(m_f.deschise.isEmpty());
    }

    // Space on the generate button runs the report; while it runs the button shows a ring and
    // the focus waits on the screen, never on "Ieșire"; after, the button has it again, so a
    // second Space makes a second report instead of leaving.
    void keyboardGeneratesTwiceWithoutLeaving()
    {
        QFile pdf(u":/demo/raport_demo.pdf"_s);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        m_server.injectFault(u"note_medii"_s, fault(200, pdf.readAll(), 300));
        const auto ecran = deschide();
        tap(ecran.get(), u"note_medii"_s);
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a VI-a A"_s);
        ecran->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), ecran.get());   // the list's popup gone
        QCoreApplication::processEvents();   // the choice's redraw has put its focus back
        auto *buton = ecran->findChild<QPushButton *>(u"genereaza"_s);
        auto *iesire = ecran->findChild<QPushButton *>(u"iesireEcran"_s);
        buton->setFocus(Qt::TabFocusReason);
        const qsizetype stiva = routerProvider().stack().size();
        // The second round starts only if focus returned to the button by itself; nothing in the
        // loop sets it.
        for (int runda = 1; runda <= 2; ++runda) {
            QTRY_COMPARE(QApplication::focusWidget(), buton);
            QTest::keyClick(buton, Qt::Key_Space);
            QVERIFY(ecran->stare().generating);
            QCOMPARE(buton->text(), u"Se generează..."_s);
            QVERIFY(buton->findChild<QWidget *>(u"inelProgres"_s));
            QVERIFY(ecran->findChild<QWidget *>(u"cardGenerare"_s)->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
            QTRY_VERIFY(QApplication::focusWidget() != iesire);
            // Pressed again while it runs, where the keyboard is.
            QWidget *tinta = QApplication::focusWidget();
            // focusWidget() may be null while the button is disabled, in which case the key goes
            // to the screen.
            QTest::keyClick(tinta ? tinta : ecran.get(), Qt::Key_Space);
            QTRY_VERIFY(!ecran->stare().generating);
            QTRY_COMPARE(QApplication::focusWidget(), buton);
            QVERIFY(!buton->findChild<QWidget *>(u"inelProgres"_s));
            // The extra Space sent during the run must not start another one, so the number of
            // requests equals the round: 1, then 2.
            QCOMPARE(m_f.cereri(u"note_medii"_s), runda);
        }
        // An unchanged stack shows that none of the key presses triggered the exit button.
        QCOMPARE(routerProvider().stack().size(), stiva);
        QVERIFY(ecran->isVisible());
    }

    // The list loads that fail say so in red with the server's text; the hub stays usable.
    void classAndTeacherListFailures()
    {
        // Has to be in place before deschide(), which already loads the classes.
        m_server.injectFault(u"clase"_s, fault(500, R"({"success":false,"message":"Serverul nu răspunde"})"));
        m_server.injectFault(u"lista_cadre"_s, fault(500, R"({"success":false,"message":"Lista indisponibilă"})"));
        const auto ecran = deschide();
        // For a 500 reply the screen shows a general text with the status code; the message in the
        // reply body does not appear in it.
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Eroare încărcare clase: Serverul a răspuns cu eroare (HTTP 500)."_s);
        QCOMPARE(ecran->findChild<QComboBox *>(u"comboClasa"_s)->count(), 0);
        tap(ecran.get(), u"ritmicitate"_s);
        QTRY_VERIFY(!ecran->stare().cadreLoading);
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Eroare încărcare cadre: Serverul a răspuns cu eroare (HTTP 500)."_s);
        QVERIFY(!ecran->stare().cadreLoaded);
        // The whole unit without classes stops before the server.
        m_server.clearRequests();
        // This report covers the whole unit without the check box being ticked, so the empty class
        // list is what stops it, with a different message from the one for a class not chosen.
        genereaza(ecran.get());
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Nu există clase pentru anul selectat."_s);
        QCOMPARE(m_f.cereri(u"ritmicitate"_s), 0);
    }

    // A file that cannot be written is a red failure, nothing opens; a file the system does not
    // open is saved and the folder is named in blue-grey.
    void unwritableFileAndUnopenedFile()
    {
        const auto ecran = deschide();
        alegeIn(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"a V-a A"_s);
        const QString nume = u"Raport_toti_elevii_a_V-a_A_5.xlsx"_s;
        // A directory with the file's name makes the write fail without touching permissions. It
        // is removed afterwards so that the second run can write to the same path.
        QVERIFY(QDir(descarcari()).mkdir(nume));   // a folder where the file should go
        genereaza(ecran.get());
        QVERIFY2(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare generare raport: "_s),
                 qPrintable(rapoarte_test::ultimulMesaj(ecran.get())));
        QVERIFY(m_f.deschise.isEmpty());
        QVERIFY(QDir(descarcari()).rmdir(nume));

        // Returning false reports that the system did not open the file. The opener is looked up
        // when a report is saved, so it can be replaced on a screen that is already open.
        ecran->deschizator = [](const QString &, QString *) { return false; };
        genereaza(ecran.get());
        QVERIFY(QFileInfo(QDir(descarcari()).filePath(nume)).isFile());
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()),
                 u"Salvat în "_s + QDir::toNativeSeparators(descarcari()) + u". Deschide-l manual dacă nu s-a deschis."_s);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstRapoarteSecretarScreen)
#include "tst_rapoarte_secretar_screen.moc"
