/*
 * Checks the screen of statistical forms, whose twelve tables are requested separately and each
 * end with either data or an error. Tests open the screen, wait until all twelve are settled, then
 * look at its state, its widgets and the server's request log. They cover loading, heading
 * colours, the choice of a structure, reloading one table, replies that come too late, and the
 * export to a workbook, which is read back from disk. Faults are injected before the screen opens,
 * because opening it starts the requests.
 */
#include "screens/statistici/situatii_statistice_screen.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// The actions that fill the tables. There are six names for twelve tables, so some are requested
// more than once with other parameters. Requests for classes or structures are left out and do not
// disturb the counts.
const QStringList kActiuniStatistice{u"sc42_cap1"_s,     u"sc22_cap1"_s,    u"stat_dim"_s,
                                     u"stat_varste_nivel"_s, u"stat_bac_dim"_s, u"stat_bac_cap5"_s};

// The chapter bodies share one object name and are told apart by their "cheie" property. The tests
// look a body up again after a reload instead of keeping the pointer. An unknown key gives null.
QWidget *corpCheie(QWidget *ecran, const QString &cheie)
{
    for (QWidget *w : ecran->findChildren<QWidget *>(u"corpCapitol"_s))
        if (w->property("cheie").toString() == cheie)
            return w;
    return nullptr;
}

// Matches the whole "capitol" property, so the dash in "Sc.2.1 —" has to be passed too. This finds
// the card, while corpCheie() finds the table area of one key.
QWidget *cardCapitol(QWidget *ecran, const QString &capitol)
{
    for (QWidget *w : ecran->findChildren<QWidget *>(u"cardCapitol"_s))
        if (w->property("capitol").toString() == capitol)
            return w;
    return nullptr;
}

QString ultimulMesajStat(QWidget *ecran)
{
    return test_fixture::ultimulSnack(ecran);
}

// A mouse click on the shown, enabled button of this name below `root`.
void clicStat(QWidget *root, const QString &name)
{
    // The button need only exist and be enabled, as its chapter may lie in a tab that is not in
    // front.
    auto *b = root->findChild<QPushButton *>(name);
    QVERIFY2(b && b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// The export button is not inside the body but beside it, so the search starts one level up, at
// the body's parent. The key must belong to an existing body.
QPushButton *exportDin(QWidget *ecran, const QString &cheie)
{
    return corpCheie(ecran, cheie)->parentWidget()->findChild<QPushButton *>(u"exportExcel"_s);
}

// A settled table is in one of the two maps, so the sizes add up: 10 loaded and 2 failed counts as
// done just as 12 loaded does. Change the 12 if a table is added or removed.
bool toateGata(const SituatiiStatisticeScreen &ecran)
{
    return ecran.stare()._date.size() + ecran.stare()._erori.size() == 12;
}

} // namespace

// The statistical forms against the stand-in, signed in as the demo secretary.
class TstSituatiiStatisticeScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Returns straight after show(), with the requests still open, so the caller has to wait for
    // what it needs. The screen is destroyed when the test's pointer goes out of scope.
    std::unique_ptr<SituatiiStatisticeScreen> deschide()
    {
        auto ecran = std::make_unique<SituatiiStatisticeScreen>();
        ecran->resize(1100, 760);
        ecran->show();
        return ecran;
    }

    // Keeps the order of the log, so last() on the result is the latest table request.
    QList<demo::RecordedRequest> cereriStatistice() const
    {
        QList<demo::RecordedRequest> out;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            if (kActiuniStatistice.contains(r.action))
                out.append(r);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // The login comes first and the school year after it, so both are in place before a test
        // opens the screen.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void init()
    {
        // The tests compare exact numbers of requests, which holds only if the log starts empty.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // The plain case without faults: one request per table, and each table showing its own result,
    // whether rows, an empty table, an error or hints for filling in by hand.
    void everyTableLoadsOnItsOwn()
    {
        const auto ecran = deschide();
        QTRY_VERIFY(toateGata(*ecran));
        QCOMPARE(cereriStatistice().size(), 12);
        // Two structures: the row is there; nothing chosen, no request names one.
        QTRY_VERIFY(ecran->findChild<QWidget *>(u"randStructura"_s)->isVisible());
        // Three entries: the two structures and the choice for the whole unit.
        QCOMPARE(ecran->findChild<QComboBox *>(u"structura"_s)->count(), 3);
        for (const demo::RecordedRequest &r : cereriStatistice())
            QVERIFY2(!r.query.hasQueryItem(u"formatiune"_s), qPrintable(r.action));
        // The catalogue's chapter 1 of the lower-secondary form counts the demo classes.
        QCOMPARE(m_demo.server.last(u"sc22_cap1"_s).query.queryItemValue(u"clase"_s, QUrl::FullyDecoded), u"5011,5012,5013"_s);
        QCOMPARE(m_demo.server.last(u"sc22_cap1"_s).query.queryItemValue(u"moment"_s), u"sfarsit"_s);
        QVERIFY(corpCheie(ecran.get(), u"sc22_cap1"_s)->findChild<QWidget *>(u"tabelCapitol"_s));
        // This chapter loaded well but has no rows, so it shows the text for an empty table. That
        // differs from the error box checked below for tables without an import.
        QCOMPARE(corpCheie(ecran.get(), u"sc42_cap1"_s)->findChild<QLabel *>(u"tabelGol"_s)->text(), u"Nu sunt date."_s);
        // Without imports the report-400 and BAC tables say so in their own boxes.
        QCOMPARE(ecran->stare()._erori.value(u"bac_cap5"_s), u"Nu există rezultate bac importate pe acest an."_s);
        QVERIFY(corpCheie(ecran.get(), u"dim|nationalitate|liceal|inceput"_s)->findChild<QWidget *>(u"eroareCapitol"_s));
        // A chapter filled in by hand has its hints and no export.
        QWidget *manual = cardCapitol(ecran.get(), u"Sc.2.1 —"_s);
        // The hints are gathered first so that both their number and the text of the first one can
        // be checked.
        QStringList indicii;
        for (QLabel *l : manual->findChildren<QLabel *>(u"indiciuSursa"_s))
            indicii.append(l->text());
        QCOMPARE(indicii.size(), 2);
        QVERIFY(indicii.first().contains(u"raportul SIIIR 400"_s));
        QVERIFY(!manual->findChild<QPushButton *>(u"exportExcel"_s));
        // Every chapter's description is drawn at 12.5 points.
        const QList<QLabel *> descrieri = ecran->findChildren<QLabel *>(u"descriereCapitol"_s);
        QVERIFY(!descrieri.isEmpty());
        for (QLabel *d : descrieri) {
            // A font set by a style sheet is applied when the widget is polished, which may not
            // have happened yet for labels in tabs that were never shown.
            d->ensurePolished();
            QCOMPARE(d->font().pointSizeF(), 12.5);
        }
        auto *taburi = ecran->findChild<QTabWidget *>();
        // Clicks the middle of the third tab as a user would, instead of setting the index, so the
        // tab bar's own handling is tested too.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(2).center());
        QCOMPARE(taburi->currentIndex(), 2);
        QCOMPARE(taburi->tabText(2), u"Sc.2.2\nPrimar+Gimnazial"_s);
        saveScreenshot(ecran.get(), u"situatii_statistice_sc22"_s);
    }

    // A chapter table's headings are drawn in the model's colours: chapter 1's girls' columns
    // ("…\nf") pink, the totals' columns ("…\nT") not.
    void chapterHeadingsKeepTheirColours()
    {
        // Looks at the pixels of the drawn heading, because a colour offered by the model says
        // nothing about whether the header paints it.
        const auto ecran = deschide();
        QTRY_VERIFY(toateGata(*ecran));
        auto *taburi = ecran->findChild<QTabWidget *>();
        // The table lies in the third tab, which has to be in front before the header is laid out
        // and can be grabbed.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(2).center());
        auto *tabel = corpCheie(ecran.get(), u"sc22_cap1"_s)->findChild<QTableView *>(u"tabelCapitol"_s);
        QVERIFY(tabel);
        QTRY_VERIFY(tabel->isVisible());
        // Makes sure that section 2 really is a girls' column before its colour is judged.
        QVERIFY(tabel->model()->headerData(2, Qt::Horizontal).toString().endsWith(u"\nf"_s));
        QHeaderView *antet = tabel->horizontalHeader();
        const QImage imagine = antet->grab().toImage();
        // Counts the pixels of one heading section that satisfy a test. A section at x 120 that is
        // 80 wide covers x 120 to 199, and the scan stops at the image's edge if the section runs
        // past it.
        const auto pixeli = [&](int sectiune, const std::function<bool(const QColor &)> &cum) {
            int n = 0;
            const int x0 = antet->sectionViewportPosition(sectiune);
            for (int x = x0; x < x0 + antet->sectionSize(sectiune) && x < imagine.width(); ++x)
                for (int y = 0; y < imagine.height(); ++y)
                    n += cum(imagine.pixelColor(x, y)) ? 1 : 0;
            return n;
        };
        // Wide limits allow for smoothed letter edges. RGB 233, 30, 99 passes, while white fails
        // on green and a mid grey such as 128, 128, 128 fails on red.
        const auto roz = [](const QColor &c) { return c.red() > 150 && c.green() < 110 && c.blue() > 50 && c.blue() < 150; };
        const auto inchis = [](const QColor &c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };
        // Section 1 is a totals column and must hold no pink at all. Together with the two checks
        // below it shows that the colour goes by column.
        QCOMPARE(pixeli(1, roz), 0);
        QVERIFY(pixeli(1, inchis) > 0);   // the totals' heading is dark on the grey band, not lost
        QVERIFY(pixeli(2, roz) > 0);
        saveScreenshot(tabel, u"situatii_statistice_cap1_antet"_s);
    }

    // One structure, or none because their list failed (silently): no row, the whole unit.
    void oneStructureShowsNoRow_data()
    {
        // Each row gives the HTTP status and body of the structures reply, then the list the
        // screen should end up with.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QStringList>("structuri");
        QTest::newRow("one") << 200 << QByteArray(R"({"success":true,"data":{"structuri":["Unica"]}})")
                             << QStringList{u"Unica"_s};
        // A server error with an empty body must leave an empty list, treated like a unit without
        // structures.
        QTest::newRow("failed") << 500 << QByteArray() << QStringList();
    }
    void oneStructureShowsNoRow()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QStringList, structuri);
        // Injected before the screen opens, as the list of structures is requested along with the
        // tables.
        m_demo.server.injectFault(u"stat_structuri"_s, fault(status, raspuns));
        const auto ecran = deschide();
        QTRY_VERIFY(toateGata(*ecran));
        // The row is expected to stay hidden, which polling cannot prove. The test therefore lets
        // outstanding replies arrive first, since toateGata() counts tables and not the structures
        // reply.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(ecran->stare()._structuri, structuri);
        QVERIFY(ultimulMesajStat(ecran.get()).isEmpty());
        QVERIFY(!ecran->findChild<QWidget *>(u"randStructura"_s)->isVisible());
        for (const demo::RecordedRequest &r : cereriStatistice())
            QVERIFY(!r.query.hasQueryItem(u"formatiune"_s));
    }

    void failedTableReloadsAlone()
    {
        // One chapter fails while the others load. Its reload button must fetch that chapter again
        // and nothing else.
        m_demo.server.injectFault(u"sc22_cap1"_s, fault(500, R"({"success":false,"message":"Catalog indisponibil."})"));
        const auto ecran = deschide();
        QTRY_VERIFY(toateGata(*ecran));
        QWidget *corp = corpCheie(ecran.get(), u"sc22_cap1"_s);
        QVERIFY(corp->findChild<QWidget *>(u"eroareCapitol"_s));
        // Another chapter has its data in spite of the failure, so one error does not stop the
        // rest.
        QVERIFY(ecran->stare()._date.contains(u"sc42_cap1"_s));
        const qsizetype inainte = cereriStatistice().size();
        clicStat(corp, u"reincarca"_s);
        QTRY_VERIFY(ecran->stare()._date.contains(u"sc22_cap1"_s));
        // With twelve requests before the click there must be thirteen after it; a reload of all
        // the tables would give twenty-four.
        QCOMPARE(cereriStatistice().size(), inainte + 1);
        QCOMPARE(cereriStatistice().last().action, u"sc22_cap1"_s);
        // The body is looked up anew, since a table has taken the place of the error box.
        QVERIFY(corpCheie(ecran.get(), u"sc22_cap1"_s)->findChild<QWidget *>(u"tabelCapitol"_s));
    }

    void classesWithoutIdsAreLeftOutAndNoClassesSaySo()
    {
        // Two replies are queued for the same action and handed out in turn: the first class
        // request gets an empty list, the second gets two classes, one of them with a null id.
        m_demo.server.injectFault(u"clase"_s, fault(200, R"({"success":true,"data":{"clase":[]}})"));
        m_demo.server.injectFault(u"clase"_s, fault(200, R"({"success":true,"data":{"clase":[{"id_clasa_siiir":null},{"id_clasa_siiir":7}]}})"));
        const auto ecran = deschide();
        QTRY_VERIFY(toateGata(*ecran));
        // One chapter met the empty list, the other sent only the class with an id.
        const QString faraClase = u"Nu există clase pentru anul selectat. Selectează anul TRECUT (sfârșit de an), iar "
                                  u"catalogul acelui an trebuie să existe în VERIDAN."_s;
        // Either chapter may ask for its classes first, so the test accepts the message on one or
        // the other.
        QVERIFY(ecran->stare()._erori.value(u"sc42_cap1"_s) == faraClase
                || ecran->stare()._erori.value(u"sc22_cap1"_s) == faraClase);
        // Keeps the two chapter-1 actions. "stat_bac_cap5" does not end in "_cap1" and drops out.
        const QList<demo::RecordedRequest> cap1 = [this] {
            QList<demo::RecordedRequest> out;
            for (const demo::RecordedRequest &r : cereriStatistice())
                if (r.action.endsWith(u"_cap1"_s))
                    out.append(r);
            return out;
        }();
        // The chapter that met the empty list sends no table request, so one is left. It names
        // just class 7, because the null id is skipped.
        QCOMPARE(cap1.size(), 1);
        QCOMPARE(cap1.first().query.queryItemValue(u"clase"_s), u"7"_s);
    }

    // Switches the structure while a reply to the first round is still held back. That reply
    // belongs to an older choice and must not reach the tables of the new one.
    void structureChangeReloadsAndDropsLateReplies()
    {
        // The first BAC summary answers late, with counts no table may keep.
        m_demo.server.injectFault(u"stat_bac_cap5"_s,
                                  fault(200, R"({"success":true,"data":{"prezentati":{"total":77}}})", 400));
        const auto ecran = deschide();
        // Waits for the twelve requests and not for toateGata(), because the delayed reply would
        // have to arrive first and the case would be lost.
        QTRY_COMPARE(cereriStatistice().size(), 12);
        QTRY_VERIFY(ecran->findChild<QWidget *>(u"randStructura"_s)->isVisible());
        // The delayed table is in neither map yet, which proves that its reply is still on the way
        // when the structure changes.
        QVERIFY(!ecran->stare()._date.contains(u"bac_cap5"_s) && !ecran->stare()._erori.contains(u"bac_cap5"_s));
        // Clears the log so that the next count covers the reload alone.
        m_demo.server.clearRequests();
        auto *alegere = ecran->findChild<QComboBox *>(u"structura"_s);
        QVERIFY(test_fixture::alegeInLista(alegere, u"Structura Sat Nou"_s));
        QCOMPARE(ecran->stare()._structura, std::optional<QString>(u"Structura Sat Nou"_s));
        QTRY_VERIFY(toateGata(*ecran));
        // Lets the held reply come in before the checks below. Without this wait they could pass
        // simply because it had not arrived.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(cereriStatistice().size(), 12);
        for (const demo::RecordedRequest &r : cereriStatistice())
            QCOMPARE(r.query.queryItemValue(u"formatiune"_s, QUrl::FullyDecoded), u"Structura Sat Nou"_s);
        QVERIFY(!ecran->stare()._date.contains(u"bac_cap5"_s));
        // The table holds the answer to the second request, an error, and not the 77 candidates of
        // the late one.
        QCOMPARE(ecran->stare()._erori.value(u"bac_cap5"_s), u"Nu există rezultate bac importate pe acest an."_s);
        // The structure's classes only.
        QCOMPARE(ecran->stare()._date.value(u"sc22_cap1"_s).value(u"randuri"_s).toArray().size(), 2);

        // Back to the whole unit: every table once more, without a structure.
        m_demo.server.clearRequests();
        // For the whole unit the parameter must be left out of the request, not sent empty.
        QVERIFY(test_fixture::alegeInLista(alegere, u"Toate structurile (PJ)"_s));
        QTRY_VERIFY(toateGata(*ecran));
        QCOMPARE(cereriStatistice().size(), 12);
        for (const demo::RecordedRequest &r : cereriStatistice())
            QVERIFY(!r.query.hasQueryItem(u"formatiune"_s));
    }

    // The export works from data the screen already holds. It is tried before the reply, on an
    // empty table and on a filled one.
    void exportWritesTheKeptReply()
    {
        QTemporaryDir dir;
        platform::FakeFileDialogs dialoguri;
        // The path is given without an extension, so that the export has to add it.
        dialoguri.pathAnswers.append(dir.filePath(u"raport"_s));
        const auto ecran = deschide();
        ecran->setFileDialogs(&dialoguri);
        const statistici::_Form &sc22 = statistici::formulare().at(2);
        const statistici::_Form &sc42 = statistici::formulare().at(0);
        // Before its reply, the export does nothing.
        ecran->_exportChapter(sc22, sc22.capitole.first());
        // The screen has only just been opened and the test has not yet waited for replies, so
        // there is nothing to export and the picker must not open.
        QVERIFY(dialoguri.requests.isEmpty());
        QTRY_VERIFY(toateGata(*ecran));

        ecran->_exportChapter(sc42, sc42.capitole.first());
        // Once loaded, a table without rows gives a message instead of silence, and still no
        // picker.
        QCOMPARE(ultimulMesajStat(ecran.get()), u"Nu sunt date de exportat (încarcă întâi tabelul)."_s);
        QVERIFY(dialoguri.requests.isEmpty());

        QTest::mouseClick(exportDin(ecran.get(), u"sc22_cap1"_s), Qt::LeftButton);
        QCOMPARE(dialoguri.requests.size(), 1);
        // Title and file name use the same base, in which letters outside ASCII have become
        // underscores, as in "situa_ia". Just the suggested name carries the extension.
        QCOMPARE(dialoguri.requests.first().title, u"Salvează „Sc22_Cap1_Elevi_dup_situa_ia_colar_\""_s);
        QCOMPARE(dialoguri.requests.first().suggestedName, u"Sc22_Cap1_Elevi_dup_situa_ia_colar_.xlsx"_s);
        const QString cale = dir.filePath(u"raport.xlsx"_s);
        // The chosen file by its path, with the action that opens it.
        QCOMPARE(ultimulMesajStat(ecran.get()), u"Exportat: "_s + QDir::toNativeSeparators(cale));
        QCOMPARE(ecran->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Deschide"_s);
        // Reads the file back from disk, so the check covers what was written and not what the
        // screen holds.
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromFile(cale).readSheet();
        QCOMPARE(foaie.rows.size(), 5); // heading, three classes, the server's TOTAL
        // Rows count from 0: the heading is row 0, the classes are rows 1 to 3, and the total is
        // row 4.
        QCOMPARE(foaie.cell(4, 0).text, u"TOTAL"_s);
        QCOMPARE(foaie.cell(1, 1).toInteger(), 26);
    }

    // A table of three columns stays as wide as they are: its last column is not stretched
    // across the card.
    void aNarrowTableKeepsItsWidth()
    {
        // A fault answers one request, so six are queued to give all the "stat_dim" tables the
        // same single row, in whatever order they ask.
        for (int i = 0; i < 6; ++i)
            m_demo.server.injectFault(u"stat_dim"_s, fault(200, R"({"success":true,"data":{"randuri":[)"
                                                               R"({"valoare":"română","total":3,"feminin":1}],)"
                                                               R"("total":{"total":3,"feminin":1}}})"));
        const auto ecran = deschide();
        QTRY_VERIFY(toateGata(*ecran));
        auto *tabel = corpCheie(ecran.get(), u"dim|nationalitate|liceal|sfarsit"_s)->findChild<QTableView *>(u"tabelCapitol"_s);
        QVERIFY(tabel);
        QTRY_VERIFY(tabel->isVisible());
        // Three checks together: the table is no wider than it asks to be, its last column stays
        // under 200 pixels, and it fills less than half of its parent.
        QVERIFY2(tabel->width() <= tabel->sizeHint().width(), qPrintable(QString::number(tabel->width())));
        QVERIFY(tabel->columnWidth(2) < 200);
        QVERIFY(tabel->width() < tabel->parentWidget()->width() / 2);
    }

    void exportCancelledOrUnwritable()
    {
        // Every report-400 table imported without rows, its TOTAL filled.
        for (int i = 0; i < 6; ++i)
            m_demo.server.injectFault(u"stat_dim"_s, fault(200, R"({"success":true,"data":{"randuri":[],)"
                                                               R"("total":{"total":3,"feminin":1}}})"));
        QTemporaryDir dir;
        platform::FakeFileDialogs dialoguri;
        const auto ecran = deschide();
        ecran->setFileDialogs(&dialoguri);
        QTRY_VERIFY(toateGata(*ecran));
        const QString etnii = u"dim|nationalitate|liceal|sfarsit"_s;
        // An import without rows has its own text. It is not the error box shown when nothing was
        // imported.
        QCOMPARE(corpCheie(ecran.get(), etnii)->findChild<QLabel *>(u"tabelGol"_s)->text(),
                 u"Nu sunt date importate pe acest nivel."_s);
        // Cancelled: nothing written, nothing said.
        QTest::mouseClick(exportDin(ecran.get(), u"sc22_cap1"_s), Qt::LeftButton);
        // No path is queued, so the picker is cancelled. The one request shows that it did open,
        // which makes the silence checked next meaningful.
        QCOMPARE(dialoguri.requests.size(), 1);
        QVERIFY(ultimulMesajStat(ecran.get()).isEmpty());
        // A folder that is not there: the red message, and the table stays.
        const QString inLipsa = dir.filePath(u"nu_exista/raport.xlsx"_s);
        // The temporary folder exists but the subfolder does not, so the file cannot be created
        // there.
        dialoguri.pathAnswers.append(inLipsa);
        QTest::mouseClick(exportDin(ecran.get(), u"sc22_cap1"_s), Qt::LeftButton);
        QCOMPARE(ultimulMesajStat(ecran.get()), u"Eroare export: Fișierul nu a putut fi scris: "_s + inLipsa);
        // The snack's style sheet must carry the error red, so that a failed export looks
        // different from a finished one.
        QVERIFY(ecran->findChildren<kit::SnackBar *>().last()->styleSheet().contains(u"#f44336"_s));
        QVERIFY(corpCheie(ecran.get(), u"sc22_cap1"_s)->findChild<QWidget *>(u"tabelCapitol"_s));
        // The table without rows still exports its heading and TOTAL; an upper-case extension stays.
        const QString cale = dir.filePath(u"etnii.XLSX"_s);
        // The extension is recognised whatever its case: the file stays "etnii.XLSX" and does not
        // become "etnii.XLSX.xlsx".
        dialoguri.pathAnswers.append(cale);
        QTest::mouseClick(exportDin(ecran.get(), etnii), Qt::LeftButton);
        QCOMPARE(dialoguri.requests.last().suggestedName, u"Sc42_Cap2_Elevi_din_Rom_nia_pe_etnii.xlsx"_s);
        QCOMPARE(ultimulMesajStat(ecran.get()), u"Exportat: "_s + QDir::toNativeSeparators(cale));
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromFile(cale).readSheet();
        // Two rows, the heading and the total, as there is nothing between them. The 3 checked
        // below comes from the reply's "total" object.
        QCOMPARE(foaie.rows.size(), 2);
        QCOMPARE(foaie.cell(0, 2).text, u"din care feminin"_s);
        QCOMPARE(foaie.cell(1, 0).text, u"TOTAL"_s);
        QCOMPARE(foaie.cell(1, 1).toInteger(), 3);
    }
};

// Provides main() with a QApplication for the widgets. The moc include that follows is needed
// because the test class is defined in this source file.
QTEST_MAIN(TstSituatiiStatisticeScreen)
#include "tst_situatii_statistice_screen.moc"
