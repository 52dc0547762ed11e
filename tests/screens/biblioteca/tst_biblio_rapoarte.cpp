/*
 * Exercises the library's report screen from choosing a report and its filters to the preview, the
 * Excel workbook and the PDF. Requests go to a demo server, save paths come from a fake file
 * dialog, and opened files are caught by a test opener instead of starting a program. The state
 * that ties the tests together is stare(): incarcat tells whether the loaded report still matches
 * the filters, and ocupat whether an action is running. Tests wait on these two before reading
 * results, since loading and exporting are asynchronous. init() clears the shared logs and
 * answers, while the temporary folder keeps its files between tests, so file names differ.
 */
#include "app/startup.h"
#include "biblio_fixture.h"
#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/biblioteca/biblio_rapoarte_screen.h"
#include "support/demo_fixture.h"
#include "support/sample_file.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Selects by the entry's data, not by its text or position, so a changed caption does not matter.
void alegeRp(QComboBox *c, const QVariant &valoare)
{
    const int i = c->findData(valoare);
    // findData() gives -1 for an unknown value, and setCurrentIndex(-1) would clear the list. The
    // check stops this helper first and names the value.
    QVERIFY2(i >= 0, qPrintable(valoare.toString()));
    c->setCurrentIndex(i);
}

// A canned report of n rows under three columns.
QByteArray raportRp(int n, const QString &titlu = u"Registru inventar"_s)
{
    // Inventory numbers are padded to six digits, so row 0 holds "000001" and row 249 holds
    // "000250". The price is text with a decimal comma, which the workbook export has to turn into
    // a number.
    QJsonArray randuri;
    for (int i = 0; i < n; ++i)
        randuri.append(QJsonObject{{u"inventar"_s, u"%1"_s.arg(i + 1, 6, 10, QChar(u'0'))},
                                   {u"titlu"_s, u"Titlu %1"_s.arg(i + 1)},
                                   {u"pret"_s, u"12,50"_s}});
    const QJsonArray coloane{QJsonObject{{u"k"_s, u"inventar"_s}, {u"e"_s, u"Nr."_s}},
                             QJsonObject{{u"k"_s, u"titlu"_s}, {u"e"_s, u"Titlu"_s}, {u"w"_s, 3}},
                             QJsonObject{{u"k"_s, u"pret"_s}, {u"e"_s, u"Preț"_s}}};
    const QJsonObject data{{u"coloane"_s, coloane}, {u"randuri"_s, randuri}, {u"titlu_raport"_s, titlu}};
    // Wrapped in the same success and data envelope that the screen reads from the server, so it
    // can serve as an injected reply.
    return QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, data}}).toJson(QJsonDocument::Compact);
}

} // namespace

class TstBiblioRapoarte : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Receives the workbooks the tests save and is deleted along with the test object.
    QTemporaryDir m_dir;
    platform::FakeFileDialogs m_dialoguri;
    // Local paths handed to the opener, in order; an export that opens its file adds one.
    QStringList m_deschise;
    // What the opener reports back; false plays a system where no program can open the file.
    bool m_deschideOk = true;

    std::unique_ptr<BiblioRapoarteScreen> ecran()
    {
        auto e = std::make_unique<BiblioRapoarteScreen>();
        // Set before any action, so that an export asks the fake and not a real dialog that would
        // block the test.
        e->setFileDialogs(&m_dialoguri);
        e->resize(900, 800);
        e->show();
        // QTRY_VERIFY returns nothing on failure, which does not compile in a function returning a
        // pointer; the lambda gives it a void body. A failure leaves only the lambda, so the
        // screen is returned anyway and the test goes on, already marked as failed.
        [&] { QTRY_VERIFY(e->stare().initGata); }();
        return e;
    }
    QComboBox *lista(QWidget *e, const QString &nume) { return e->findChild<QComboBox *>(nume); }
    // click() has no effect on a disabled button, so callers wait for ocupat to fall before the
    // next action.
    void apasa(QWidget *e, const QString &nume) { e->findChild<QPushButton *>(nume)->click(); }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // Fixes the demo store's current day, so that its data does not shift with the day of the
        // run.
        m_demo.server.store().setAzi(QDate(2026, 1, 10));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        // The lambda captures this, so cleanupTestCase() must replace it before the test object
        // goes away.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u.toLocalFile());
            return m_deschideOk;
        });
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    // Leftover path answers would be used by the next test's dialog, and leftover requests would
    // spoil its counts.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.pathAnswers.clear();
        m_dialoguri.requests.clear();
        m_deschise.clear();
        m_deschideOk = true;
    }

    // Follows one filter through several reports: a filter that the report does not use is hidden
    // and not sent, yet keeps its value for when it is shown again.
    void felulSchimbaFiltrele()
    {
        auto e = ecran();
        QCOMPARE(e->stare().alegere.tip, u"fise_catalog"_s);
        QCOMPARE(e->findChild<QPushButton *>(u"exportPdf"_s)->text(), u"Tipărește fișele (PDF)"_s);
        // The catalogue cards, chosen at the start, are exported only as PDF.
        QVERIFY(e->findChild<QPushButton *>(u"exportExcel"_s)->isHidden());
        QCOMPARE(lista(e.get(), u"gestiune"_s)->count(), 3);
        QCOMPARE(lista(e.get(), u"locatie"_s)->itemText(1), u"Sala 12 · 3 · A"_s);

        alegeRp(lista(e.get(), u"raport"_s), u"registru_inventar"_s);
        alegeRp(lista(e.get(), u"gestiune"_s), 2);
        alegeRp(lista(e.get(), u"raport"_s), u"catalog_autor"_s);
        // Checks the row around the list. isHidden() is about the widget itself, and a child of a
        // hidden parent does not report true.
        QVERIFY(lista(e.get(), u"gestiune"_s)->parentWidget()->isHidden());
        QVERIFY(!e->findChild<QWidget *>(u"cardFiltre"_s)->isHidden());
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_VERIFY(e->stare().incarcat);
        // Fund 2 is still chosen in the hidden list, but the request carries the report type
        // alone.
        QCOMPARE(biblio_fixture::cheiCerere(m_demo.server.last(u"biblio_raport"_s)), QStringList{u"tip=catalog_autor"_s});
        alegeRp(lista(e.get(), u"raport"_s), u"registru_inventar"_s);
        // Changing the report makes the loaded one stale at once, before any request.
        QVERIFY(!e->stare().incarcat);
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_VERIFY(e->stare().incarcat);
        // The fund chosen two switches ago comes back without being selected again. The extra
        // parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(biblio_fixture::cheiCerere(m_demo.server.last(u"biblio_raport"_s)),
                 (QStringList{u"tip=registru_inventar"_s, u"gestiune=2"_s}));

        alegeRp(lista(e.get(), u"raport"_s), u"fond_gestiune"_s);
        // This report takes no filters, so the whole card goes, and the ordering row with it.
        QVERIFY(e->findChild<QWidget *>(u"cardFiltre"_s)->isHidden());
        QVERIFY(lista(e.get(), u"ordonare"_s)->parentWidget()->isHidden());
        // The preview of the previous report must be gone as soon as the report changes, or its
        // rows would stand under the wrong name.
        QVERIFY(e->findChildren<QTableWidget *>().isEmpty());
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_VERIFY(e->stare().incarcat);
        QCOMPARE(biblio_fixture::cheiCerere(m_demo.server.last(u"biblio_raport"_s)), QStringList{u"tip=fond_gestiune"_s});
        QTRY_VERIFY(e->findChild<QTableWidget *>(u"tabelPreview"_s));
        saveScreenshot(e.get(), u"biblio_rapoarte_fond"_s);
    }

    // A bound holding a mistyped figure is marked beside it at once; no preview or export runs
    // from it, and the action names the field. A filter the report does not show stops nothing.
    void filtruGresit_data()
    {
        QTest::addColumn<QString>("raport");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mesaj");
        // Both rows mix digits with a letter; in the second one the character after the 1 is the
        // letter O.
        QTest::newRow("de la") << u"registru_inventar"_s << u"dela"_s << u"12x"_s
                               << u"Inventar de la: „12x” pare un număr tastat greșit."_s;
        QTest::newRow("până la") << u"registru_inventar"_s << u"panaLa"_s << u"1O"_s
                                 << u"Inventar până la: „1O” pare un număr tastat greșit."_s;
    }
    void filtruGresit()
    {
        QFETCH(QString, raport);
        QFETCH(QString, camp);
        QFETCH(QString, text);
        QFETCH(QString, mesaj);
        auto e = ecran();
        alegeRp(lista(e.get(), u"raport"_s), raport);
        auto *c = e->findChild<QLineEdit *>(camp);
        QVERIFY(c->isVisible());
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::keyClicks(c, text);
        // Checked without a wait, because the mark has to appear while the text is being typed.
        QVERIFY(e->findChild<QLabel *>(camp + u"_eroare"_s)->isVisible());
        // Both actions must refuse with the same message, which here carries the field's name in
        // front.
        for (const QString &buton : {u"previzualizeaza"_s, u"exportPdf"_s}) {
            apasa(e.get(), buton);
            QCOMPARE(test_fixture::ultimulSnack(e.get()), mesaj);
        }
        QVERIFY(!e->stare().ocupat);
        QCOMPARE(m_demo.server.count(u"biblio_raport"_s), 0);
        // An export that asked for a path before checking the filters would show up here.
        QVERIFY(m_dialoguri.requests.isEmpty());
        // Another report, without that filter: it loads.
        alegeRp(lista(e.get(), u"raport"_s), u"fond_gestiune"_s);
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_VERIFY(e->stare().incarcat);
    }

    // Other filters go to the server as typed, trimmed: the server judges them.
    void filtreCaTastate_data()
    {
        QTest::addColumn<QString>("raport");
        // Pairs in one flat list: the object name of a field, then the text for it.
        QTest::addColumn<QStringList>("tastat");   // field, text, field, text
        QTest::addColumn<QStringList>("trimis");
        QTest::newRow("zile în altă formă") << u"imprumuturi"_s
                                           << QStringList{u"dataDe"_s, u" 15.09.2024 "_s, u"dataLa"_s, u"ieri"_s}
                                           << QStringList{u"data_de=15.09.2024"_s, u"data_la=ieri"_s};
        // The label screen leaves out a bound such as 7.5; this one passes it on unchanged.
        QTest::newRow("limite fără cifre") << u"registru_inventar"_s
                                          << QStringList{u"dela"_s, u"7.5"_s, u"panaLa"_s, u"-3"_s}
                                          << QStringList{u"dela=7.5"_s, u"pana_la=-3"_s};
        QTest::newRow("un cuvânt") << u"registru_inventar"_s << QStringList{u"dela"_s, u"abc"_s, u"panaLa"_s, u"1 2"_s}
                                   << QStringList{u"dela=abc"_s, u"pana_la=1 2"_s};
    }
    void filtreCaTastate()
    {
        QFETCH(QString, raport);
        QFETCH(QStringList, tastat);
        QFETCH(QStringList, trimis);
        auto e = ecran();
        alegeRp(lista(e.get(), u"raport"_s), raport);
        // Two entries at a time: with four entries, i is 0 and then 2.
        for (qsizetype i = 0; i < tastat.size(); i += 2) {
            auto *c = e->findChild<QLineEdit *>(tastat[i]);
            QTest::mouseClick(c, Qt::LeftButton);
            QTest::keyClicks(c, tastat[i + 1]);
            // The field may have no error label at all; that is as good as a hidden one.
            const QLabel *mesaj = e->findChild<QLabel *>(tastat[i] + u"_eroare"_s);
            QVERIFY(!mesaj || !mesaj->isVisible());
        }
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_COMPARE(m_demo.server.count(u"biblio_raport"_s), 1);
        // Only the expected pairs are looked for, since the request also carries the report type.
        const QStringList chei = biblio_fixture::cheiCerere(m_demo.server.last(u"biblio_raport"_s));
        for (const QString &cheie : trimis)
            QVERIFY2(chei.contains(cheie), qPrintable(chei.join(u", "_s)));
        // Lets the reply arrive before the screen is destroyed at the end of the test.
        QTRY_VERIFY(!e->stare().ocupat);
    }

    // An export reuses the loaded report; one typed character makes the next one load again.
    void raportRefolosit()
    {
        auto e = ecran();
        alegeRp(lista(e.get(), u"raport"_s), u"registru_inventar"_s);
        // Used up one by one, an export taking the next. "a.XLSX" already has its extension, in
        // whatever case, and stays as it is; "b" becomes "b.xlsx".
        m_dialoguri.pathAnswers = {m_dir.filePath(u"a.XLSX"_s), m_dir.filePath(u"b"_s), m_dir.filePath(u"c"_s)};
        for (int i = 0; i < 2; ++i) {
            apasa(e.get(), u"exportExcel"_s);
            // The dialog request is awaited first: right after the click ocupat could still be
            // false, and waiting on it alone might pass too early.
            QTRY_COMPARE(m_dialoguri.requests.size(), i + 1);
            QTRY_VERIFY(!e->stare().ocupat);
        }
        // Two exports, one load: the second used the report already in memory.
        QCOMPARE(m_demo.server.count(u"biblio_raport"_s), 1);
        QCOMPARE(m_dialoguri.requests.first().title, u"Salvează raportul Excel"_s);
        QVERIFY(m_dialoguri.requests.first().awaited); // no nested event loop in the coroutine
        QVERIFY(m_dialoguri.requests.first().suggestedName.startsWith(u"registru_inventar_"_s));
        QVERIFY(QFile::exists(m_dir.filePath(u"a.XLSX"_s)));
        QVERIFY(QFile::exists(m_dir.filePath(u"b.xlsx"_s)));
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Salvat: "_s + QDir::toNativeSeparators(m_dir.filePath(u"b.xlsx"_s)));
        QCOMPARE(m_deschise.last(), m_dir.filePath(u"b.xlsx"_s));

        auto *czu = e->findChild<QLineEdit *>(u"czu"_s);
        czu->setFocus();
        // A real key press, so the change takes the same path as a user's typing.
        QTest::keyClick(czu, Qt::Key_8);
        QVERIFY(!e->stare().incarcat);
        apasa(e.get(), u"exportExcel"_s);
        QTRY_COMPARE(m_dialoguri.requests.size(), 3);
        QTRY_VERIFY(!e->stare().ocupat);
        // The third export found the report stale, loaded it again and sent the new filter along.
        QCOMPARE(m_demo.server.count(u"biblio_raport"_s), 2);
        QVERIFY(biblio_fixture::cheiCerere(m_demo.server.last(u"biblio_raport"_s)).contains(u"czu=8"_s));
    }

    // One report of 250 rows goes through the preview, the workbook and the PDF. The preview is
    // cut at 100 rows, while the exports must hold them all.
    void preview250()
    {
        m_demo.server.injectFault(u"biblio_raport"_s, fault(200, raportRp(250)));
        auto e = ecran();
        alegeRp(lista(e.get(), u"raport"_s), u"registru_inventar"_s);
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_VERIFY(e->findChild<QTableWidget *>(u"tabelPreview"_s));
        QCOMPARE(e->findChild<QTableWidget *>(u"tabelPreview"_s)->rowCount(), 100);
        // The caption gives the full count, so the reader knows that the table shows a part.
        QCOMPARE(e->findChild<QLabel *>(u"liniePreview"_s)->text(),
                 u"Registru inventar — 250 înregistrări (preview: primele 100)"_s);
        saveScreenshot(e.get(), u"biblio_rapoarte_preview"_s);

        m_dialoguri.pathAnswers = {m_dir.filePath(u"r250"_s)};
        apasa(e.get(), u"exportExcel"_s);
        // The path was given without an extension, so the file to wait for is the one with .xlsx
        // added.
        QTRY_VERIFY(QFile::exists(m_dir.filePath(u"r250.xlsx"_s)));
        QFile r250(m_dir.filePath(u"r250.xlsx"_s));
        QVERIFY(r250.open(QIODevice::ReadOnly));
        saveSample(u"biblio_registru_inventar.xlsx"_s, r250.readAll());
        const auto carte = platform::XlsxReader::fromFile(m_dir.filePath(u"r250.xlsx"_s));
        const platform::XlsxSheetData foaie = carte.readSheet(u"Registru inventar"_s);
        // One header row and 250 data rows make 251, so index 250 is the last record.
        QCOMPARE(foaie.rows.size(), 251);
        // The padded number must remain text; as a number it would lose its zeros and read 250.
        QCOMPARE(foaie.cell(250, 0).text, u"000250"_s);
        // Row 1 is the first record and column 2 the price: the text "12,50" has become the number
        // 12.5.
        QCOMPARE(foaie.cell(1, 2).number, 12.5);

        // The workbook can exist before the export has finished, so the next action waits for the
        // screen to be free.
        QTRY_VERIFY(!e->stare().ocupat);
        apasa(e.get(), u"exportPdf"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_deschise.size(), 2, 30000);   // two files written and opened
        QTRY_VERIFY(!e->stare().ocupat);
        QVERIFY(QFileInfo(e->ultimulPdf()).fileName().startsWith(u"registru_inventar_"_s));
        QFile pdf(e->ultimulPdf());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray octeti = pdf.readAll();
        QVERIFY(octeti.startsWith("%PDF-"));
        saveSample(u"biblio_raport_250.pdf"_s, octeti);
        // One preview and two exports together cost a single request.
        QCOMPARE(m_demo.server.count(u"biblio_raport"_s), 1);
    }

    // Two ways for a PDF export to end without an opened file: there are no rows to write, or the
    // file is written but no program opens it.
    void exportFaraRanduriSiNedeschis()
    {
        m_demo.server.injectFault(u"biblio_raport"_s, fault(200, raportRp(0)));
        auto e = ecran();
        alegeRp(lista(e.get(), u"raport"_s), u"cititori"_s);
        apasa(e.get(), u"exportPdf"_s);
        QTRY_COMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Nicio înregistrare pentru filtrele alese."_s);
        // No rows means no file at all, so the path stays empty.
        QVERIFY(e->ultimulPdf().isEmpty());
        QTRY_VERIFY(e->findChild<QWidget *>(u"cardGol"_s));

        m_deschideOk = false;
        // A new filter makes the empty report stale, so this export loads again and gets the demo
        // server's own rows, the injected reply being used up.
        alegeRp(lista(e.get(), u"tipClient"_s), u"elev"_s);
        apasa(e.get(), u"exportPdf"_s);
        // The report is written only to be opened: when no program does, its path and the way to it.
        QTRY_COMPARE(biblio_fixture::ultimulMesaj(e.get()),
                     u"PDF generat ("_s + QDir::toNativeSeparators(e->ultimulPdf())
                         + u"), dar nu s-a deschis automat: nicio aplicație nu a putut deschide "_s
                         + QDir::toNativeSeparators(e->ultimulPdf()));
        QCOMPARE(e->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Arată în folder"_s);
        // The file must survive the failed opening, since the message sends the user to it.
        QVERIFY(QFile::exists(e->ultimulPdf()));
    }

    // The cards are the starting choice, so no report is selected here. Their preview is a line of
    // text instead of a table.
    void fiseDeCatalog()
    {
        auto e = ecran();
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_VERIFY(e->findChild<QLabel *>(u"textFise"_s));
        QVERIFY(e->findChild<QLabel *>(u"textFise"_s)->text().startsWith(u"15 fișe de catalog pregătite"_s));
        apasa(e.get(), u"exportPdf"_s);
        // Fifteen A5 cards laid out under the sanitizers: seconds on a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(m_deschise.size(), 1, 30000);
        QVERIFY(QFileInfo(m_deschise.first()).fileName().startsWith(u"fise_catalog_"_s));
        {
            // The block closes the file as soon as the sample is taken.
            QFile fise(m_deschise.first());
            QVERIFY(fise.open(QIODevice::ReadOnly));
            saveSample(u"biblio_fise_catalog.pdf"_s, fise.readAll());
        }
        QTRY_VERIFY(!e->stare().ocupat);
        // The workbook is not offered for the cards.
        kit::ruleazaFundal(e->_exportaExcel());
        // The Excel button is hidden for this report, so the test ran the coroutine directly. The
        // message is read at once, so it must be shown before the coroutine first waits for
        // anything.
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Fișele de catalog se exportă doar ca PDF (format A5)."_s);
        // Covers the PDF too: it was written and opened without asking for a place to save.
        QVERIFY(m_dialoguri.requests.isEmpty());
    }

    // By keys and clicks: Down in "Raport" gives the inventory register; a workbook whose folder
    // does not exist shows why in red, opens nothing and frees the buttons; the next one saves.
    void registruNescris()
    {
        m_demo.server.injectFault(u"biblio_raport"_s, fault(200, raportRp(3)));
        auto e = ecran();
        auto *fel = lista(e.get(), u"raport"_s);
        fel->setFocus();
        QTest::keyClick(fel, Qt::Key_Down);
        // The key alone has to update the screen's state, without Enter or a mouse.
        QCOMPARE(e->stare().alegere.tip, u"registru_inventar"_s);
        auto *excel = e->findChild<QPushButton *>(u"exportExcel"_s);
        QVERIFY(excel->isVisible());
        // The folder is never created, so writing the workbook must fail.
        const QString lipsa = m_dir.filePath(u"nu-exista/raport"_s);
        // The first export takes the bad path and the second the good one, so the order matters.
        m_dialoguri.pathAnswers = {lipsa, m_dir.filePath(u"bun"_s)};
        QTest::mouseClick(excel, Qt::LeftButton);
        QTRY_VERIFY(biblio_fixture::ultimulMesaj(e.get()).startsWith(u"Fișierul nu a putut fi scris: "_s));
        QTRY_VERIFY(!e->stare().ocupat);
        QVERIFY(excel->isEnabled());
        QVERIFY(!QFile::exists(lipsa + u".xlsx"_s));
        // A failed write must not hand the opener a file that does not exist.
        QVERIFY(m_deschise.isEmpty());
        QTest::mouseClick(excel, Qt::LeftButton);
        QTRY_COMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Salvat: "_s + QDir::toNativeSeparators(m_dir.filePath(u"bun.xlsx"_s)));
        QTRY_VERIFY(!e->stare().ocupat);
        QVERIFY(QFile::exists(m_dir.filePath(u"bun.xlsx"_s)));
        // The failed write left the loaded report valid, so the second attempt did not load it
        // again.
        QCOMPARE(m_demo.server.count(u"biblio_raport"_s), 1);
    }

    // A failed load leaves the old rows on the screen but does not count them as current: the
    // filters have changed, so an export may not use them.
    void eroarePastreazaRaportul()
    {
        auto e = ecran();
        alegeRp(lista(e.get(), u"raport"_s), u"cititori"_s);
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_VERIFY(e->stare().incarcat);
        const qsizetype randuri = e->stare().raport.randuri.size();
        // With no rows at the start, the later comparison would prove nothing.
        QVERIFY(randuri > 0);
        alegeRp(lista(e.get(), u"tipClient"_s), u"cadru"_s);
        m_demo.server.injectFault(u"biblio_raport"_s,
                                  fault(200, R"({"success":false,"message":"Raport indisponibil"})"));
        apasa(e.get(), u"previzualizeaza"_s);
        QTRY_COMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Raport indisponibil"_s);
        QTRY_VERIFY(!e->stare().ocupat);
        QCOMPARE(e->stare().raport.randuri.size(), randuri);
        // The rows are kept for viewing only; incarcat stays false, which forces the next export
        // to load.
        QVERIFY(!e->stare().incarcat);
        // A cancelled save dialog ends the export without a word.
        apasa(e.get(), u"exportExcel"_s);
        // No path answer was prepared, so the fake dialog behaves as cancelled. That it was asked
        // at all shows that the new load succeeded.
        QTRY_COMPARE(m_dialoguri.requests.size(), 1);
        QTRY_VERIFY(!e->stare().ocupat);
        // The last message is still the earlier error, so neither the reload nor the cancelled
        // dialog added one.
        QCOMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Raport indisponibil"_s);
    }
};

QTEST_MAIN(TstBiblioRapoarte)
#include "tst_biblio_rapoarte.moc"
