/*
 * Drives the school absences screen through real clicks and keys, and checks what the user sees
 * against what the demo server was asked for. Each test opens its own screen, presses the load
 * button and reads back the visible page, the summary line, the table or the exported workbook.
 * The signed-in session, the server and the temporary Downloads folder are shared by the whole
 * run, while recorded requests, injected replies and opened paths are reset before each test. The
 * clock is fixed for the run, so default dates and workbook names are predictable.
 */
#include "screens/rapoarte/absente_scoala_screen.h"

#include "rapoarte_fixture.h"
#include "support/widget_fixture.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/standard_folders.h"
#include "widgets/bara_perioada.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "widgets/dialog_data.h"
#include "widgets/snack_bar.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// A reply with totals that no filter changes.
const QByteArray kRaspunsFixScoala = R"({"elevi":[
    {"clasa":"a V-a A","nume":"Georgescu Ana","cnp":"6090315047891","total":5,"motivate":5,"nemotivate":0},
    {"clasa":"a V-a A","nume":"Vasile Matei","cnp":"5081112043216","total":12,"motivate":1,"nemotivate":11},
    {"clasa":"a VI-a A","nume":"Țurcanu Ștefan","cnp":"5000229040052","total":25,"motivate":3,"nemotivate":22},
    {"clasa":"","nume":"Fără Clasă","cnp":"6100104047899","total":1,"motivate":0,"nemotivate":1}],
    "totaluri":{"total":99,"motivate":40,"nemotivate":59}})";

} // namespace

// The school absences screen against the stand-in: the period, the filters over fixed
// totals, the failure, and the workbook read back.
class TstAbsenteScoalaScreen : public QObject
{
    Q_OBJECT
    RapoarteFixture m_f;
    // Refers into m_f, so it must stay declared after it: members are initialised in declaration
    // order.
    demo::DemoServer &m_server = m_f.demo.server;

    std::unique_ptr<AbsenteScoalaScreen> deschide() { return m_f.deschide<AbsenteScoalaScreen>(QSize(1100, 700)); }
    static void incarca(AbsenteScoalaScreen *ecran) { rapoarte_test::incarca(ecran); }
    // The body is a stack of pages, and the object name of the current one tells the state:
    // "indiciu" before a load, "tabel" with rows, "gol" when the filters leave none, "eroare"
    // after a failure.
    static QString corp(AbsenteScoalaScreen *ecran)
    {
        return ecran->findChild<QStackedWidget *>()->currentWidget()->objectName();
    }
    static QString sumar(AbsenteScoalaScreen *ecran) { return ecran->findChild<QLabel *>(u"sumar"_s)->text(); }
    // QVERIFY2 returns only from this helper. A failed choice marks the test as failed, but the
    // calling test runs on to its next line.
    static void alege(QComboBox *combo, const QString &text) { QVERIFY2(rapoarte_test::alege(combo, text), qPrintable(text)); }
    int cereri() const { return m_f.cereri(u"absente_scoala"_s); }
    static void clic(QAbstractButton *b)
    {
        QVERIFY(b && b->isVisible() && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before anything reads the time. The calendar's default day and the "20260302_0905"
        // in the workbook names both depend on this moment.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 2), QTime(9, 5)));
        QVERIFY(m_f.porneste());
    }
    void cleanupTestCase()
    {
        m_f.opreste();
        ceas::setAcumPentruTeste(std::nullopt);
    }
    // Clearing the recorded requests lets a test count from zero, and clearing the faults keeps an
    // unused injected reply from reaching the next test.
    void init() { m_f.reia(); }

    void loadsOnlyWhenAskedAndSendsTheDatesThatAreSet()
    {
        const auto ecran = deschide();
        QCOMPARE(corp(ecran.get()), u"indiciu"_s);
        QVERIFY(!ecran->findChild<QWidget *>(u"cautare"_s)->isVisible());
        auto *totAnul = ecran->findChild<QPushButton *>(u"totAnul"_s);
        QVERIFY(!totAnul->isVisible());
        QCOMPARE(ecran->findChild<QPushButton *>(u"deLa"_s)->text(), u"De la: —"_s);
        QCOMPARE(cereri(), 0);

        incarca(ecran.get());
        demo::RecordedRequest r = m_server.last(u"absente_scoala"_s);
        QVERIFY(!r.query.hasQueryItem(u"data_start"_s));
        QVERIFY(!r.query.hasQueryItem(u"data_stop"_s));
        QCOMPARE(r.query.queryItemValue(u"format"_s), u"json"_s);
        // The stand-in counted the school's absences: the nine pupils of the year's three classes.
        QCOMPARE(sumar(ecran.get()), u"9 elevi • Total: 34 • motivate: 12 • nemotivate: 22"_s);
        QCOMPARE(corp(ecran.get()), u"tabel"_s);
        // Gives the event loop a moment to lay out and paint the table before the picture is
        // taken.
        QTest::qWait(30);
        saveScreenshot(ecran.get(), u"absente_scoala"_s);

        // The calendar sets the from date; only it is sent.
        clic(ecran->findChild<QPushButton *>(u"deLa"_s));
        auto *dialog = ecran->findChild<kit::DialogData *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 3, 2));   // today, as none is set
        // From 2 March, eight Page Downs reach 2 November, then one Left reaches the 1st.
        QVERIFY(rapoarte_test::alegeZi(dialog, QDate(2026, 11, 1)));
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(ecran->findChild<QPushButton *>(u"deLa"_s)->text(), u"De la: 01.11.2026"_s);
        QVERIFY(totAnul->isVisible());
        incarca(ecran.get());
        r = m_server.last(u"absente_scoala"_s);
        QCOMPARE(r.query.queryItemValue(u"data_start"_s), u"2026-11-01"_s);
        QVERIFY(!r.query.hasQueryItem(u"data_stop"_s));
        QCOMPARE(sumar(ecran.get()), u"9 elevi • Total: 19 • motivate: 6 • nemotivate: 13"_s);

        // Going back to the whole year clears the date and hides the button, but sends nothing:
        // new data comes only with the next press of the load button.
        const int inainte = cereri();
        clic(totAnul);
        QVERIFY(!totAnul->isVisible());
        QVERIFY(!ecran->perioada()->deLa());
        QCOMPARE(cereri(), inainte);
    }

    // The names take the room the counts leave.
    void theNamesTakeTheRoom()
    {
        const auto ecran = deschide();
        incarca(ecran.get());
        auto *tabel = ecran->findChild<QTableView *>(u"tabel"_s);
        QTRY_VERIFY(tabel->isVisible() && tabel->model()->rowCount() == 9);
        QHeaderView *h = tabel->horizontalHeader();
        const int nume = h->sectionSize(2);
        // Column 2 holds the names; it must be strictly wider than every other column.
        for (int c = 0; c < h->count(); ++c)
            if (c != 2)
                QVERIFY2(h->sectionSize(c) < nume, qPrintable(QString::number(c)));
        // "Nemotivate", a count, is no wider than its heading needs.
        QVERIFY(h->sectionSize(6) <= h->fontMetrics().horizontalAdvance(u"Nemotivate"_s) + 40);
    }

    void filtersKeepTheTotals()
    {
        // A fault with status 200 serves as a fixed, successful reply. It has to be in place
        // before the load that should receive it.
        m_server.injectFault(u"absente_scoala"_s, fault(200, kRaspunsFixScoala));
        const auto ecran = deschide();
        incarca(ecran.get());
        // The rows add up to 43 absences (5 + 12 + 25 + 1), not 99, so this line can pass only if
        // the totals come from the reply and not from a sum over the rows.
        QCOMPARE(sumar(ecran.get()), u"4 elevi • Total: 99 • motivate: 40 • nemotivate: 59"_s);
        auto *clasa = ecran->findChild<QComboBox *>(u"comboClasa"_s);
        QStringList clase;
        for (int i = 0; i < clasa->count(); ++i)
            clase.append(clasa->itemText(i));
        // A class shared by two pupils is listed once, and the pupil with an empty class adds no
        // entry.
        QCOMPARE(clase, (QStringList{u"Toate clasele"_s, u"a V-a A"_s, u"a VI-a A"_s}));

        alege(clasa, u"a V-a A"_s);
        QCOMPARE(sumar(ecran.get()), u"2 elevi • Total: 99 • motivate: 40 • nemotivate: 59"_s);
        // The threshold looks at unexcused absences: in this class Vasile has 11 and stays,
        // Georgescu has 0 and goes.
        alege(ecran->findChild<QComboBox *>(u"comboPrag"_s), u"10"_s);
        QCOMPARE(sumar(ecran.get()), u"1 elevi • Total: 99 • motivate: 40 • nemotivate: 59"_s);
        auto *tabel = ecran->findChild<QTableView *>(u"tabel"_s);
        QCOMPARE(tabel->model()->rowCount(), 1);
        QCOMPARE(tabel->model()->index(0, 2).data().toString(), u"Vasile Matei"_s);
        // Vasile is second in the reply but is numbered 1, as the numbering follows the rows
        // shown.
        QCOMPARE(tabel->model()->index(0, 0).data().toInt(), 1);

        // The search ignores case and adds to the other filters. Georgescu matches the text but
        // not the threshold of 10, so no row is left and there is nothing to export.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautare"_s), u"georgescu"_s);
        QCOMPARE(corp(ecran.get()), u"gol"_s);
        QVERIFY(!ecran->findChild<QPushButton *>(u"exportExcel"_s)->isEnabled());
        alege(clasa, u"Toate clasele"_s);
        alege(ecran->findChild<QComboBox *>(u"comboPrag"_s), u"orice"_s);
        QCOMPARE(sumar(ecran.get()), u"1 elevi • Total: 99 • motivate: 40 • nemotivate: 59"_s);
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"cautare"_s), QString());
        // A pupil without a class shows while every class is chosen.
        QCOMPARE(tabel->model()->rowCount(), 4);
        QCOMPARE(sumar(ecran.get()), u"4 elevi • Total: 99 • motivate: 40 • nemotivate: 59"_s);
    }

    void aFailedLoadHidesTheTableButKeepsTheFilters()
    {
        const auto ecran = deschide();
        incarca(ecran.get());
        // The injected reply answers one request only, which is why the third load below succeeds
        // without clearing it.
        m_server.injectFault(u"absente_scoala"_s, fault(500, R"({"success":false,"message":"Baza de date"})"));
        incarca(ecran.get());
        QCOMPARE(corp(ecran.get()), u"eroare"_s);
        QCOMPARE(ecran->findChild<QLabel *>(u"eroare"_s)->text(), u"Eroare: Serverul a răspuns cu eroare (HTTP 500)."_s);
        QVERIFY(ecran->findChild<QWidget *>(u"cautare"_s)->isVisible());
        // The error page covers the table, yet the nine rows of the earlier load stay in the
        // state.
        QCOMPARE(ecran->stare().randuri.size(), 9);
        incarca(ecran.get());
        QCOMPARE(corp(ecran.get()), u"tabel"_s);
    }

    void theWorkbookHoldsTheFilteredRows()
    {
        m_server.injectFault(u"absente_scoala"_s, fault(200, kRaspunsFixScoala));
        const auto ecran = deschide();
        incarca(ecran.get());
        // Drops only Georgescu, who has 5 absences but none unexcused. The pupil with exactly 1
        // stays, so the limit is inclusive.
        alege(ecran->findChild<QComboBox *>(u"comboPrag"_s), u"1"_s);
        clic(ecran->findChild<QPushButton *>(u"exportExcel"_s));
        // The 5 matches the school year id that porneste() insists on; the rest is the fixed date
        // and time.
        const QString nume = u"Absente_toti_elevii_5_20260302_0905.xlsx"_s;
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Excel salvat: "_s + nume + u" (3 elevi)"_s);
        // The fixture's opener records the path instead of launching a program. Comparing the
        // whole list also proves the file was opened once.
        QCOMPARE(m_f.deschise, QStringList{QDir(m_f.descarcari()).filePath(nume)});
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromFile(m_f.deschise.first()).readSheet(u"Absențe"_s);
        // One heading row and three pupils. Rows and columns count from 0, so row 1 is Vasile with
        // his 11 unexcused and row 3 is the pupil without a class.
        QCOMPARE(foaie.rows.size(), 4);
        QCOMPARE(foaie.cell(3, 0).toInteger(), 3);
        QCOMPARE(foaie.cell(3, 2).text, u"Fără Clasă"_s);
        QCOMPARE(foaie.cell(1, 6).toInteger(), 11);
        // Must be stored as text, not as a number.
        QCOMPARE(foaie.cell(1, 3).type, platform::XlsxCellType::Text);
    }

    // A workbook that cannot be written: "Eroare export: " in red, nothing opened.
    void anUnwritableWorkbookSaysSo()
    {
        m_server.injectFault(u"absente_scoala"_s, fault(200, kRaspunsFixScoala));
        const auto ecran = deschide();
        incarca(ecran.get());
        const QString nume = u"Absente_toti_elevii_5_20260302_0905.xlsx"_s;
        QDir descarcari(m_f.descarcari());
        // With the clock fixed, an earlier test may have left a workbook of this very name, and
        // mkpath cannot make a folder where a file stands.
        QFile::remove(descarcari.filePath(nume));
        QVERIFY(descarcari.mkpath(nume));   // a folder in the file's place
        // Runs even when a check below returns early; a folder left behind would block later
        // exports under the same name.
        auto curata = qScopeGuard([&] { descarcari.rmdir(nume); });
        clic(ecran->findChild<QPushButton *>(u"exportExcel"_s));
        QVERIFY2(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare export: "_s),
                 qPrintable(rapoarte_test::ultimulMesaj(ecran.get())));
        QVERIFY(!rapoarte_test::ultimulMesaj(ecran.get()).contains(u"Exception"_s));
        QVERIFY(m_f.deschise.isEmpty());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstAbsenteScoalaScreen)
#include "tst_absente_scoala_screen.moc"
