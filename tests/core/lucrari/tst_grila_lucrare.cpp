/*
 * Checks the rules of a fill grid as plain functions and small state objects, mostly through
 * tables of input and expected result. Dates and times are passed in, so results do not depend on
 * the day of the run. Two objects keep state between calls, the keyboard navigation and the save
 * queue, and their tests are sequences in which each step builds on the one before. The queue test
 * also needs the event loop, since it holds a coroutine suspended and resumes it from a timer.
 */
#include "core/lucrari/coada_salvare.h"
#include "core/lucrari/grila_lucrare.h"
#include "foundation/api_errors.h"
#include "platform/docs/xlsx_reader.h"
#include "support/sample_file.h"

#include <QTimer>

#include <coroutine>
#include <utility>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using lucrari::NavigareGrila;
using lucrari::TipColoanaGrila;

namespace {

// 24 characters with matching check digits; the tests below shorten it or change single digits to
// reach each kind of refusal.
const QString kIbanBunGrila = u"RO49AAAA1B31007593840000"_s;

// An answer the test releases by hand; the awaiter may be copied, the waiting handle is not.
struct PoartaGrila
{
    // Points at a variable of the test, which must outlive the suspended coroutine. There is room
    // for one handle: a second suspension before the first is resumed would overwrite it.
    std::coroutine_handle<> *asteapta;
    // Never ready, so a send stops here even if the test releases the gate straight away.
    bool await_ready() const noexcept { return false; }
    // Returning void leaves the coroutine suspended and gives control back to whoever started or
    // resumed it.
    void await_suspend(std::coroutine_handle<> h) const noexcept { *asteapta = h; }
    void await_resume() const noexcept {}
};

// Gives both sides of a QCOMPARE the type std::optional<QString>.
std::optional<QString> niciunMesajGrila()
{
    return std::nullopt;
}

// Two text columns, a list column between them, and a last text column.
QList<lucrari::ColoanaScoala> coloaneNavigareGrila()
{
    // The first value is the number in the cell's key (1 for "D1"), and the third is nonzero on
    // the list column. The navigation tests use positions in this list, so the list column is 1
    // and the last text column 2.
    return {{1, u"A"_s, 0, u"Text"_s}, {2, u"L"_s, 4, u"Lista"_s}, {3, u"B"_s, 0, u"Text"_s}};
}

} // namespace

// The fill grid's rules without a window: checks, filters, keys, dates, the check before
// saving, the export and the keyboard's moves.
class TstGrilaLucrare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checksEachKind_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mesaj");
        const QString forma = u"IBAN RO invalid (ex: RO49AAAA1B31007593840000)"_s;
        const QString control = u"IBAN invalid (cifre control)"_s;
        const QString numeric = u"Numeric invalid (max 4 zecimale, ex: -1234.5678)"_s;
        QTest::newRow("iban example") << u"Cont_Bancar"_s << kIbanBunGrila << QString();
        QTest::newRow("iban in groups, small letters") << u"cont_bancar"_s << u"ro49 aaaa 1b31 0075 9384 0000"_s << QString();
        QTest::newRow("iban empty") << u"CONT_BANCAR"_s << QString() << QString();
        // Blanks are not the same as empty: an empty account passes, but a text of blanks is
        // checked and fails on its form.
        QTest::newRow("iban blanks only") << u"Cont_Bancar"_s << u"   "_s << forma;
        QTest::newRow("iban 23 characters") << u"Cont_Bancar"_s << kIbanBunGrila.left(23) << forma;
        // The form still fits, so the check digits are what refuses it. The two messages keep the
        // cases apart.
        QTest::newRow("iban one digit changed") << u"Cont_Bancar"_s << u"RO49AAAA1B31007593840001"_s << control;
        QTest::newRow("iban check digits changed") << u"Cont_Bancar"_s << u"RO48AAAA1B31007593840000"_s << control;
        QTest::newRow("iban not RO") << u"Cont_Bancar"_s << u"DE49AAAA1B31007593840000"_s << forma;
        QTest::newRow("numeric comma") << u"Numeric"_s << u"12,5"_s << QString();
        QTest::newRow("numeric negative point") << u"numeric"_s << u"-3.1415"_s << QString();
        QTest::newRow("numeric five decimals") << u"Numeric"_s << u"1.23456"_s << numeric;
        QTest::newRow("numeric exponent") << u"Numeric"_s << u"1e5"_s << numeric;
        QTest::newRow("numeric plus") << u"Numeric"_s << u"+4"_s << numeric;
        QTest::newRow("numeric lone minus") << u"Numeric"_s << u"-"_s << numeric;
        // A separator needs at least one decimal after it, although the typing filter lets "5,"
        // through.
        QTest::newRow("numeric trailing comma") << u"Numeric"_s << u"5,"_s << numeric;
        QTest::newRow("cnp empty") << u"CNP"_s << QString() << QString();
        QTest::newRow("text anything") << u"Text"_s << u"1e5 ,,"_s << QString();
        QTest::newRow("date in another case is text") << u"data_CALENDARISTICA"_s << u"xx"_s << QString();
    }
    void checksEachKind()
    {
        QFETCH(QString, tip);
        QFETCH(QString, text);
        QFETCH(QString, mesaj);
        const std::optional<QString> m = lucrari::Validator::pentru(lucrari::TipColoanaExt::fromString(tip), text);
        // No message is compared as an empty string, so the empty entries in the table mean that
        // the text is accepted.
        QCOMPARE(m.value_or(QString()), mesaj);
    }

    void cnpCheckFollowsTheSharedValidator()
    {
        // Asks only whether there is a message, so its wording can change without breaking this
        // test.
        QVERIFY(lucrari::Validator::cnp(u"12345"_s).has_value());
        QCOMPARE(lucrari::Validator::cnp(QString()), niciunMesajGrila());
    }

    void mapsTypeKeysToKinds_data()
    {
        QTest::addColumn<QString>("cheie");
        // The kind travels as an int; both sides are cast, and a failure prints the number.
        QTest::addColumn<int>("tip");
        QTest::newRow("Numeric") << u"Numeric"_s << int(TipColoanaGrila::numeric);
        QTest::newRow("cnp") << u"cnp"_s << int(TipColoanaGrila::cnp);
        QTest::newRow("Cont_BANCAR") << u"Cont_BANCAR"_s << int(TipColoanaGrila::contBancar);
        QTest::newRow("Lista") << u"Lista"_s << int(TipColoanaGrila::lista);
        QTest::newRow("data lower") << u"data_calendaristica"_s << int(TipColoanaGrila::data);
        QTest::newRow("Text") << u"Text"_s << int(TipColoanaGrila::text);
        QTest::newRow("unknown") << u"Altceva"_s << int(TipColoanaGrila::text);
        // Case is ignored for the keys above, but blanks are not trimmed, so a padded key falls
        // back to text as an unknown one does.
        QTest::newRow("padded") << u" Numeric"_s << int(TipColoanaGrila::text);
    }
    void mapsTypeKeysToKinds()
    {
        QFETCH(QString, cheie);
        QFETCH(int, tip);
        QCOMPARE(int(lucrari::TipColoanaExt::fromString(cheie)), tip);
    }

    void filtersTypedAndPastedText_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("intrare");
        QTest::addColumn<QString>("iesire");
        // The filter removes characters and does not judge the form: "12,5-." is no number, yet it
        // stays until the validator refuses it.
        QTest::newRow("numeric drops letters and blanks") << int(TipColoanaGrila::numeric) << u"1 2a,5-x."_s << u"12,5-."_s;
        // Dropping the letter leaves 15 digits, of which the first 13 are kept.
        QTest::newRow("cnp digits, 13 at most") << int(TipColoanaGrila::cnp) << u"19a0101123456789"_s << u"1901011234567"_s;
        QTest::newRow("iban capitals, 29 at most")
            << int(TipColoanaGrila::contBancar) << u"ro49 aaaa 1b31 0075 9384 0000 99-9"_s << u"RO49 AAAA 1B31 0075 9384 0000 "_s.left(29);
        // The letter with a diacritic is removed, not replaced by a plain S.
        QTest::newRow("iban drops diacritics") << int(TipColoanaGrila::contBancar) << u"roș1"_s << u"RO1"_s;
        QTest::newRow("text keeps all") << int(TipColoanaGrila::text) << u"Ștefan 1,2"_s << u"Ștefan 1,2"_s;
    }
    void filtersTypedAndPastedText()
    {
        QFETCH(int, tip);
        QFETCH(QString, intrare);
        QFETCH(QString, iesire);
        lucrari::FiltruCelula filtru(static_cast<TipColoanaGrila>(tip));
        QString text = intrare;
        int pos = int(text.size());
        // validate() rewrites the text in place and accepts the result, so pasted text is cleaned
        // instead of refused. The caret starts at the end of the raw input and has to be pulled
        // back when the text gets shorter.
        QCOMPARE(filtru.validate(text, pos), QValidator::Acceptable);
        QCOMPARE(text, iesire);
        QVERIFY(pos <= text.size());
    }

    void keepsTheCaretAmongTheCharactersThatStay()
    {
        lucrari::FiltruCelula filtru(TipColoanaGrila::cnp);
        QString text = u"1a2b3"_s;
        int pos = 3; // after "1a2"
        filtru.validate(text, pos);
        QCOMPARE(text, u"123"_s);
        // Of the three characters before the caret, "1" and "2" stay, so it moves from 3 to 2.
        // Leaving it at 3 would put it after the "3".
        QCOMPARE(pos, 2);
        lucrari::UpperCaseFormatter mari;
        QString t = u"ab"_s;
        int p = 1;
        mari.validate(t, p);
        QCOMPARE(t, u"AB"_s);
        // Changing "ab" to capitals keeps the length, so the caret does not move.
        QCOMPARE(p, 1);
    }

    void readsTheLockOfTheSchoolList_data()
    {
        QTest::addColumn<QJsonValue>("blocat");
        QTest::addColumn<bool>("asteptat");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("text 1") << QJsonValue(u"1"_s) << true;
        QTest::newRow("TRUE") << QJsonValue(u"TRUE"_s) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        // A number locks only when it is 1; other nonzero values do not count as true.
        QTest::newRow("2") << QJsonValue(2) << false;
        QTest::newRow("text 0") << QJsonValue(u"0"_s) << false;
        QTest::newRow("other word") << QJsonValue(u"da"_s) << false;
        // Undefined is what QJsonObject::value() returns for a missing key, so a work without the
        // field is unlocked.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void readsTheLockOfTheSchoolList()
    {
        QFETCH(QJsonValue, blocat);
        QFETCH(bool, asteptat);
        QCOMPARE(lucrari::esteBlocatScoala(blocat), asteptat);
    }

    void startsThePickerOnTheCellsDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("start");
        // Must be the same day as the one passed to dataDeStart() in the test below, since the
        // unreadable texts fall back to it.
        const QDate azi(2026, 12, 16);
        QTest::newRow("one-digit parts") << u"5.3.2024"_s << QDate(2024, 3, 5);
        // February 2024 has 29 days, so day 31 runs two days over and gives 2 March.
        QTest::newRow("day carried over") << u"31.02.2024"_s << QDate(2024, 3, 2);
        QTest::newRow("month carried over") << u"01.13.2024"_s << QDate(2025, 1, 1);
        QTest::newRow("not a date") << u"mâine"_s << azi;
        QTest::newRow("two parts") << u"5.3"_s << azi;
        // The year is read as 24, not 2024, and lies below the range. The whole date becomes the
        // lower limit, so day and month are lost too.
        QTest::newRow("two-digit year opens at 1900") << u"5.3.24"_s << QDate(1900, 1, 1);
        // The upper limit is 1 January 2100, not the end of that year.
        QTest::newRow("after 2100 opens at its end") << u"5.3.2200"_s << QDate(2100, 1, 1);
        QTest::newRow("year 0 opens at 1900") << u"1.1.0"_s << QDate(1900, 1, 1);
    }
    void startsThePickerOnTheCellsDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, start);
        QCOMPARE(lucrari::dataDeStart(text, QDate(2026, 12, 16)), start);
        QCOMPARE(lucrari::textData(QDate(2025, 1, 9)), u"09.01.2025"_s);
    }

    void renamesTheServersCellKeys_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("nume");
        QTest::newRow("d3") << u"d3"_s << u"D3"_s;
        QTest::newRow("d150") << u"d150"_s << u"D150"_s;
        QTest::newRow("D3 kept") << u"D3"_s << u"D3"_s;
        QTest::newRow("d3x kept") << u"d3x"_s << u"d3x"_s;
        QTest::newRow("dd3 kept") << u"dd3"_s << u"dd3"_s;
        QTest::newRow("d03") << u"d03"_s << u"D03"_s;
        QTest::newRow("d alone kept") << u"d"_s << u"d"_s;
        QTest::newRow("d3 5 kept") << u"d3 5"_s << u"d3 5"_s;
        // A single line break at the end does not prevent the rename, and it is kept in the new
        // key.
        QTest::newRow("d3 then a line break") << u"d3\n"_s << u"D3\n"_s;
        // The character is a digit in Unicode, but only 0 to 9 count here.
        QTest::newRow("Arabic-Indic digit kept") << u"d\u0663"_s << u"d\u0663"_s;
        QTest::newRow("other key") << u"trimis"_s << u"trimis"_s;
    }
    void renamesTheServersCellKeys()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, nume);
        const QJsonObject rand = lucrari::redenumesteChei(QJsonObject{{cheie, u"v"_s}});
        // Compares the full key list, so the old key must be gone and not merely copied under the
        // new name.
        QCOMPARE(rand.keys(), QStringList{nume});
        QCOMPARE(rand.value(nume).toString(), u"v"_s);
    }

    // Messages in row order, then column order; list columns and other kinds are not checked.
    void validatesEveryCellBeforeSaving()
    {
        // The last column is numeric by type but has list 7, so its "abc" in the first row must
        // give no message.
        const QList<lucrari::ColoanaScoala> coloane{{1, u"Nume"_s, 0, u"Text"_s},
                                                     {2, u"CNP"_s, 0, u"cnp"_s},
                                                     {3, u"Cont"_s, 0, u"Cont_Bancar"_s},
                                                     {4, u"Suma"_s, 0, u"Numeric"_s},
                                                     {5, u"Funcția"_s, 7, u"Numeric"_s}};
        // The first row gives nothing: its empty CNP and account are allowed and "1,5" is a
        // number. The second gives three messages, for "123", the blank account and the five
        // decimals. Its missing "D5" is no error.
        const QList<QJsonObject> randuri{
            {{u"D1"_s, u"x"_s}, {u"D2"_s, u""_s}, {u"D3"_s, u""_s}, {u"D4"_s, u"1,5"_s}, {u"D5"_s, u"abc"_s}},
            {{u"D1"_s, u""_s}, {u"D2"_s, u"123"_s}, {u"D3"_s, u" "_s}, {u"D4"_s, u"1.23456"_s}},
        };
        const QStringList mesaje = lucrari::validateAll(coloane, randuri);
        QCOMPARE(mesaje.size(), 3);
        // Rows are numbered from 1 in the messages, so index 1 reads as "Rândul 2". The rest of
        // the CNP message is left open.
        QVERIFY(mesaje[0].startsWith(u"Rândul 2, \"CNP\": "_s));
        QCOMPARE(mesaje[1], u"Rândul 2, \"Cont\": IBAN RO invalid (ex: RO49AAAA1B31007593840000)"_s);
        QCOMPARE(mesaje[2], u"Rândul 2, \"Suma\": Numeric invalid (max 4 zecimale, ex: -1234.5678)"_s);
        QVERIFY(lucrari::validateAll(coloane, {}).isEmpty());
    }

    void namesTheExport_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("nume");
        // Each character outside the plain set becomes one underscore, with no merging: the final
        // "ș" gives one and the time stamp brings its own, hence the two in a row.
        QTest::newRow("diacritics, blanks, slashes") << u"Situație 1/2 aș"_s << u"Situa_ie_1_2_a__20261216_0905.xlsx"_s;
        // The cut applies to the title alone; the stamp and extension are added after it and are
        // never shortened.
        QTest::newRow("cut at 50 first") << QString(60, u'ș') << QString(50, u'_') + u"_20261216_0905.xlsx"_s;
        QTest::newRow("empty") << QString() << u"_20261216_0905.xlsx"_s;
    }
    void namesTheExport()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, nume);
        QCOMPARE(lucrari::numeFisierExport(titlu, QDateTime(QDate(2026, 12, 16), QTime(9, 5))), nume);
        QCOMPARE(lucrari::cuExtensieXlsx(u"raport"_s), u"raport.xlsx"_s);
        // An extension already there is recognised in any case and left as written.
        QCOMPARE(lucrari::cuExtensieXlsx(u"RAPORT.XLSX"_s), u"RAPORT.XLSX"_s);
    }

    void fallsBackToTheFirstFolderThatCanBeMade()
    {
        QTemporaryDir dir;
        // A plain file in the place of a folder makes "fisier/sub" impossible to create, without
        // relying on access rights.
        QFile blocaj(dir.filePath(u"fisier"_s));
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        const QString nou = dir.filePath(u"a/b"_s);
        // The empty entry and the blocked one are passed over. The third does not exist yet, so it
        // has to be created together with its parent "a".
        const QString cale = lucrari::caleRezerva({QString(), dir.filePath(u"fisier/sub"_s), nou}, u"x.xlsx"_s);
        QCOMPARE(cale, QDir::toNativeSeparators(nou + u"/x.xlsx"_s));
        QVERIFY(QDir(nou).exists());
        // With no folder to try, the result is an empty path, which the caller has to check for.
        QVERIFY(lucrari::caleRezerva({}, u"x.xlsx"_s).isEmpty());
    }

    void exportsCaptionsAndCellsAsText()
    {
        // The columns have numbers 1 and 4 but sit side by side in the sheet: position follows the
        // list, while the number only selects the cell, "D4" for "Suma".
        const QList<lucrari::ColoanaScoala> coloane{{1, u"Nume"_s, 0, u"Text"_s}, {4, u"Suma"_s, 0, u"Numeric"_s}};
        const QByteArray gol = lucrari::xlsxGrila(coloane, {});
        // An xlsx file is a ZIP archive, which starts with these two letters.
        QVERIFY(gol.startsWith("PK"));
        const QByteArray plin = lucrari::xlsxGrila(coloane, {{{u"D1"_s, u"Ana"_s}, {u"D4"_s, u"007"_s}}});
        saveSample(u"Lucrare_grila.xlsx"_s, plin);
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromBytes(plin).readSheet();
        QCOMPARE(foaie.name, u"Sheet1"_s);
        QCOMPARE(foaie.cell(0, 1).toString(), u"Suma"_s);
        QVERIFY(foaie.cell(0, 1).bold);
        // Even a numeric column is written as text; as a number, "007" would lose its zeros.
        QCOMPARE(foaie.cell(1, 1).type, platform::XlsxCellType::Text);
        QCOMPARE(foaie.cell(1, 1).toString(), u"007"_s);
        // A grid without rows still exports its captions, so one row is expected.
        QCOMPARE(platform::XlsxReader::fromBytes(gol).readSheet().rows.size(), 1);
    }

    void movesWithTheArrows()
    {
        NavigareGrila nav;
        nav.setColoane(coloaneNavigareGrila());
        QCOMPARE(nav.sageata(true).tratat, false); // no rows
        nav.setNrRanduri(3);
        // True means down. With nothing selected it goes to the first row and the first column
        // that can take focus, and asks for a save.
        NavigareGrila::Mutare m = nav.sageata(true);
        QVERIFY(m.tratat && m.autoSalvare);
        QCOMPARE(m.rand, 0);
        QCOMPARE(m.coloana, 0);
        nav.selectat.reset();
        QCOMPARE(nav.sageata(false).rand, 2); // up with none selected: the last row
        // Builds on the move above, which selected row 2 of 3. A move not handled leaves the
        // selection alone, as the next check shows.
        QCOMPARE(nav.sageata(true).tratat, false); // down on the last row
        QCOMPARE(nav.selectat, std::optional<int>(2));
        nav.selectat = 0;
        QCOMPARE(nav.sageata(false).tratat, false); // up on the first row
        // The current column on a list column: the next focusable one to its right.
        nav.coloanaCurenta = 1;
        QCOMPARE(nav.sageata(true).coloana, 2);
    }

    void movesToTheNextCellOnEnter()
    {
        NavigareGrila nav;
        nav.setColoane(coloaneNavigareGrila());
        nav.setNrRanduri(2);
        // Arguments are row and column. Staying in the same row asks for no save; the move below
        // from column 2 to the next row does.
        NavigareGrila::Mutare m = nav.urmatoareaCelula(0, 0);
        QCOMPARE(m.coloana, 2); // the list column is passed by
        QVERIFY(!m.autoSalvare);
        m = nav.urmatoareaCelula(0, 2);
        QCOMPARE(m.rand, 1);
        QCOMPARE(m.coloana, 0);
        QVERIFY(m.autoSalvare);
        m = nav.urmatoareaCelula(1, 2); // the last cell of the last row
        // Column -1 means there is nowhere to go. Enter on the last cell must not add a row, which
        // the count below confirms.
        QCOMPARE(m.coloana, -1);
        QVERIFY(!m.autoSalvare);
        QCOMPARE(nav.nrRanduri(), 2);

        NavigareGrila liste;
        // With list columns alone no cell can take focus, so even an existing second row is not
        // entered and the selection stays.
        liste.setColoane({{1, u"L"_s, 3, u"Lista"_s}});
        liste.setNrRanduri(2);
        liste.selectat = 0;
        m = liste.urmatoareaCelula(0, 0);
        QCOMPARE(m.coloana, -1);
        QCOMPARE(liste.selectat, std::optional<int>(0));
    }

    void selectsAfterADelete()
    {
        NavigareGrila nav;
        nav.setNrRanduri(3);
        nav.selectat = 3; // the last of four was removed
        // The new row count has to be set first, because the selection is limited against it:
        // index 3 with three rows left becomes 2, and with no rows it is cleared.
        nav.dupaStergere();
        QCOMPARE(nav.selectat, std::optional<int>(2));
        nav.setNrRanduri(0);
        nav.dupaStergere();
        QVERIFY(!nav.selectat);
        QVERIFY(nav.selecteaza(1));
        // The result tells whether the selection changed, so choosing the same row again gives
        // false.
        QVERIFY(!nav.selecteaza(1));
    }

    // A held key starts many sends while the first hangs: the first goes, only the latest
    // waits, and it is the last one sent; a failure stays shown until a send succeeds.
    void sendsOneAtATimeAndTheLatestLast()
    {
        // Holds the number of rows of each send that started; the sends have different sizes, so a
        // size identifies a send.
        QList<int> trimise;
        // The server's answer: a send waits at the gate until the test lets it through.
        std::coroutine_handle<> asteapta;
        QObject context;
        const auto elibereaza = [&] {
            QTimer::singleShot(0, &context, [&] {
                // The slot is emptied before resuming, because the resumed send may end and start
                // the next one at once, which stores its own handle here. Clearing it afterwards
                // would lose that handle and the next send would hang.
                if (const std::coroutine_handle<> h = std::exchange(asteapta, {}))
                    h.resume();
            });
        };
        bool esueaza = false;
        // The captures are references to the test's variables, and the coroutine still reads them
        // after it was suspended, so they are declared before the queue and outlive it.
        lucrari::CoadaSalvare coada([&](QList<QJsonObject> r) -> QCoro::Task<> {
            trimise.append(int(r.size()));
            co_await PoartaGrila{&asteapta};
            // Read after the gate, so the value set just before a release decides how that send
            // ends.
            if (esueaza)
                throw ApiMesajError(u"Server oprit"_s);
        });
        coada.marcheazaModificare();
        coada.trimite(QList<QJsonObject>(1));
        // The first send is still at the gate. Sizes 2 to 6 replace one another in the waiting
        // place, so 2 to 5 are never sent.
        for (int n = 2; n <= 6; ++n)
            coada.trimite(QList<QJsonObject>(n));
        // Compared without a turn of the event loop: the first send must have started inside
        // trimite() itself.
        QCOMPARE(trimise, QList<int>{1});
        QVERIFY(coada.activa() && coada.areInAsteptare());
        esueaza = true;
        elibereaza();
        // A failed send does not stop the queue; the waiting one follows. QTRY_COMPARE runs the
        // event loop, which the timer in elibereaza needs.
        QTRY_COMPARE(trimise, (QList<int>{1, 6}));
        QCOMPARE(coada.eroare(), std::optional<QString>(u"Server oprit"_s));
        // The send of 6 is now at the gate, so the changes still count as unsaved and the first
        // failure remains visible.
        QVERIFY(coada.nesalvate());
        esueaza = false;
        // Releases the second send, which succeeds and clears both the error and the unsaved mark.
        elibereaza();
        QTRY_VERIFY(!coada.activa());
        QVERIFY(!coada.eroare());
        QVERIFY(!coada.nesalvate());
    }
};

// A core application is enough: the validators are used without a widget, and the timer needs no
// more than an event loop.
QTEST_GUILESS_MAIN(TstGrilaLucrare)
#include "tst_grila_lucrare.moc"
