/*
 * Builds small .xlsx packages in memory, feeds them to XlsxReader and compares the resulting
 * cells, merged ranges, sheet names and failure messages with expected values. A test fills a
 * Package with XML fragments, build() wraps them in the fixed parts of a workbook and zips them,
 * and readFirst() or the reader itself parses the bytes. Expected failures go through failureOf(),
 * which turns a DocumentError into its message so that it can be compared like any other value.
 * Two tests read workbook files from the data directory instead, to cover what real programs
 * write. The tests share no state, so they can run singly or in a different order.
 */
#include <QStandardPaths>
#include <QTest>

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/docs/zip_archive.h"

using namespace Qt::StringLiterals;
using platform::XlsxCell;
using platform::XlsxCellType;
using platform::XlsxReader;

namespace {

// The variable parts of a test workbook. build() splices the fields into the surrounding XML
// exactly as they are, so a test must escape its own markup, and can also pass broken XML on
// purpose. A default Package gives a readable workbook whose first sheet has no rows.
struct Package
{
    QByteArray sheet;          // the rows, inside <sheetData>
    QByteArray afterSheetData; // e.g. <mergeCells>
    QByteArray sharedStrings;  // <si> elements
    QByteArray styles;         // the whole styleSheet body
    QByteArray workbookPr;     // attributes of <workbookPr>
    QByteArray theme;          // the <a:clrScheme> body
};

// Returns the bytes of a complete two-sheet workbook. Only the first sheet, the shared strings,
// the styles, the theme and the workbookPr attributes depend on `p`; the second sheet is fixed, so
// tests of sheet lookup can rely on its name and content.
QByteArray build(const Package &p)
{
    platform::ZipWriter zip;
    zip.add(u"[Content_Types].xml"_s, "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    zip.add(u"_rels/.rels"_s,
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    // The r:id values here must match the Id values in workbook.xml.rels below, since that is the
    // link from a sheet name to its part. The second sheet is marked hidden, which lets
    // sheetsByName() check that it is still listed and readable.
    zip.add(u"xl/workbook.xml"_s,
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr "
                + p.workbookPr
                + "/><sheets><sheet name=\"Elevi\" sheetId=\"1\" r:id=\"rId1\"/>"
                  "<sheet name=\"Ascunsă\" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/></sheets></workbook>");
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The targets are written in different ways deliberately. rId1 is relative to xl/, while rId2
    // starts at the package root and contains "..", so it has to be resolved to
    // xl/worksheets/sheet2.xml before the entry can be found. rId6 is external and names no entry
    // of the archive. rId3 to rId5 are declared even when the parts they name are not added below.
    zip.add(u"xl/_rels/workbook.xml.rels"_s,
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"" + rel + "worksheet\" Target=\"/xl/worksheets/../worksheets/sheet2.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "<Relationship Id=\"rId4\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId5\" Type=\"" + rel + "theme\" Target=\"theme/theme1.xml\"/>"
            "<Relationship Id=\"rId6\" Type=\"" + rel + "hyperlink\" Target=\"https://exemplu.ro\" TargetMode=\"External\"/>"
            "</Relationships>");
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    zip.add(u"xl/worksheets/sheet1.xml"_s,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet " + ns + "><sheetData>" + p.sheet
                + "</sheetData>" + p.afterSheetData + "</worksheet>");
    // The text is inline, so this sheet reads the same whatever shared strings a test supplies.
    zip.add(u"xl/worksheets/sheet2.xml"_s,
            "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ascuns</t></is></c></row>"
                                 "</sheetData></worksheet>");
    // An empty field leaves its part out of the archive altogether instead of writing an empty
    // element. Tests that set only `sheet` therefore also show that the reader manages without
    // shared strings, styles or a theme.
    if (!p.sharedStrings.isEmpty())
        zip.add(u"xl/sharedStrings.xml"_s, "<sst " + ns + ">" + p.sharedStrings + "</sst>");
    if (!p.styles.isEmpty())
        zip.add(u"xl/styles.xml"_s, "<styleSheet " + ns + ">" + p.styles + "</styleSheet>");
    if (!p.theme.isEmpty())
        zip.add(u"xl/theme/theme1.xml"_s,
                "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
                "<a:clrScheme name=\"Office\">" + p.theme + "</a:clrScheme></a:themeElements></a:theme>");
    return zip.finish();
}

// Reads without a sheet name, which selects the first sheet, "Elevi". A DocumentError passes
// through to the caller, so tests that expect one wrap this call in failureOf().
platform::XlsxSheetData readFirst(const Package &p)
{
    return XlsxReader::fromBytes(build(p)).readSheet();
}

// One cell A1 with number `value` in style 1, whose number format is `formatId`
// (with `formatCode` when it is a custom one).
Package numberPackage(int formatId, const QByteArray &formatCode, const QByteArray &value)
{
    Package p;
    // s="1" is a zero-based index into cellXfs, so it picks the second <xf> written below, the one
    // carrying formatId.
    p.sheet = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + value + "</v></c></row>";
    QByteArray numFmts;
    // The code goes into an XML attribute, so & and quotes are escaped, and & has to come first:
    // the other way round, the & of each &quot; would itself be escaped. For example, 0" days"
    // becomes 0&quot; days&quot;. With an empty code no numFmt is declared, and the reader must
    // know formatId as a built-in one.
    if (!formatCode.isEmpty())
        numFmts = "<numFmts count=\"1\"><numFmt numFmtId=\"" + QByteArray::number(formatId) + "\" formatCode=\""
            + QByteArray(formatCode).replace("&", "&amp;").replace("\"", "&quot;")
            + "\"/></numFmts>";
    p.styles = numFmts + "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"" + QByteArray::number(formatId)
        + "\" applyNumberFormat=\"1\"/></cellXfs>";
    return p;
}

// One bold cell at the last column (XFD) of each of `rows` rows: a small file that, read
// whole, holds 16,384 cells a row.
Package lastColumnPackage(int rows)
{
    Package p;
    // XFD is column 24*26*26 + 6*26 + 4 = 16,384. The cell has a style but no value, so a row
    // takes a few dozen bytes in the file yet spans the full width once it is read into a list.
    for (int r = 1; r <= rows; ++r)
        p.sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\" s=\"1\"/></row>";
    p.styles = "<fonts count=\"2\"><font/><font><b/></font></fonts>"
               "<cellXfs count=\"2\"><xf fontId=\"0\"/><xf fontId=\"1\" applyFont=\"1\"/></cellXfs>";
    return p;
}

// Runs the action and returns the message of the DocumentError it throws. Other exception types
// are not caught here. When nothing is thrown the result is a fixed text, so a comparison with an
// expected message fails and shows that the action succeeded.
QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DocumentError &error) {
        return error.message();
    }
    return u"(no failure)"_s;
}

} // namespace

// Qt Test runs each private slot as a test, except that initTestCase() runs once before the others
// and a slot ending in _data supplies the rows for the slot of the same name without that ending.
// The QFETCH names and types in a test must therefore match the columns its _data slot adds.
class TestXlsxReader : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points the writable standard locations at separate test directories, so a run
    // leaves the user's own settings and data alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void textAndValueCells();
    void valuesInLessUsualForms_data();
    void valuesInLessUsualForms();
    void wholeNumbersWrittenAsReals_data();
    void wholeNumbersWrittenAsReals();
    void numberFormats_data();
    void numberFormats();
    void dateSystems_data();
    void dateSystems();
    void isoDateCells();
    void boldAndFills();
    void mergedRanges();
    void sheetsByName();
    void streamingStops();
    void rowsWithoutReferences();
    void foreignAndDamagedFiles_data();
    void foreignAndDamagedFiles();
    void workbookFromLibreOffice();
    void memoryBudget_data();
    void memoryBudget();
    void budgetLeavesOrdinarySheetsAlone();
    void workbookFromOpenpyxl();
};

// Covers the cell types in one row: shared, inline and formula text, errors, booleans, whole and
// fractional numbers, and an empty value. The cells are then checked by type, by shown text and
// through the conversions.
void TestXlsxReader::textAndValueCells()
{
    Package p;
    // The second entry has two formatted runs that are joined to "Maria Elena", while its phonetic
    // text is left out. In the third, _xHHHH_ stands for a character code: _x000D__x000A_ gives a
    // carriage return and line feed. _x005F_ is an escaped underscore, so _x005F_x0041_ must end
    // as the literal _x0041_ and not be decoded a second time to "A".
    p.sharedStrings = "<si><t>Ionescu</t></si>"
                      "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">Maria </t></r><r><t>Elena</t></r>"
                      "<rPh sb=\"0\" eb=\"1\"><t>fonetic</t></rPh></si>"
                      "<si><t>linia 1_x000D__x000A_linia 2 _x005F_x0041_</t></si>"
                      "<si><t>5010101223344</t></si>";
    p.sheet = "<row r=\"2\">"
              "<c r=\"A2\" t=\"s\"><v>0</v></c>"
              "<c r=\"B2\" t=\"s\"><v>1</v></c>"
              "<c r=\"C2\" t=\"s\"><v>2</v></c>"
              "<c r=\"D2\" t=\"inlineStr\"><is><r><t>în</t></r><r><t>line</t></r></is></c>"
              "<c r=\"E2\" t=\"str\"><f>A2&amp;\"!\"</f><v>Ionescu!</v></c>"
              "<c r=\"F2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
              "<c r=\"G2\" t=\"b\"><v>1</v></c>"
              "<c r=\"H2\" t=\"b\"><v>0</v></c>"
              "<c r=\"I2\"><v>4.2E+1</v></c>"
              "<c r=\"J2\"><v>-0.5</v></c>"
              "<c r=\"K2\"><f>1+1</f><v>2</v></c>"
              "<c r=\"L2\"><v></v></c>"
              "<c r=\"M2\" t=\"s\"><v>3</v></c>"
              "<c r=\"N2\"><v>1234567890123</v></c>"
              "<c r=\"AA2\" t=\"n\"><v>1e-7</v></c>"
              "</row>";
    const auto data = readFirst(p);

    // The only row in the file is number 2, and rows are zero-based in the result, so it sits at
    // index 1 with an empty row in front of it.
    QCOMPARE(data.rows.size(), 2);
    QVERIFY(data.rows[0].isEmpty());
    // Columns are zero-based, so AA is 26. Whether a number is Integer or Real depends on its
    // value and not its spelling: 4.2E+1 is the integer 42. A long run of digits stored as text
    // stays Text, which keeps identifiers from turning into numbers.
    const struct {
        int column;
        XlsxCellType type;
        QString shown;
    } expected[] = {
        {0, XlsxCellType::Text, u"Ionescu"_s},
        {1, XlsxCellType::Text, u"Maria Elena"_s},
        {2, XlsxCellType::Text, u"linia 1\r\nlinia 2 _x0041_"_s},
        {3, XlsxCellType::Text, u"înline"_s},
        {4, XlsxCellType::Text, u"Ionescu!"_s},
        {5, XlsxCellType::Text, u"#DIV/0!"_s},
        {6, XlsxCellType::Boolean, u"ADEVĂRAT"_s},
        {7, XlsxCellType::Boolean, u"FALS"_s},
        {8, XlsxCellType::Integer, u"42"_s},
        {9, XlsxCellType::Real, u"-0.5"_s},
        {10, XlsxCellType::Integer, u"2"_s},
        {11, XlsxCellType::Empty, QString()},
        {12, XlsxCellType::Text, u"5010101223344"_s},
        {13, XlsxCellType::Integer, u"1234567890123"_s},
        {26, XlsxCellType::Real, u"1e-07"_s},
    };
    for (const auto &e : expected) {
        const XlsxCell &cell = data.cell(1, e.column);
        // The column number is printed on failure because the check runs in a loop and the line
        // alone would not tell which cell was wrong.
        QVERIFY2(cell.type == e.type, qPrintable(QString::number(e.column)));
        QCOMPARE(cell.toString(), e.shown);
    }
    // A row reaches to its last cell, here AA, so it holds 27 entries, and the gap from O to Z is
    // filled with empty cells.
    QCOMPARE(data.rows[1].size(), 27);
    QCOMPARE(data.cell(1, 6).toVariant(), QVariant(true));
    QCOMPARE(data.cell(1, 8).toVariant(), QVariant(qint64(42)));
    // The cell is Text, yet toInteger() still reads the number from its digits.
    QCOMPARE(data.cell(1, 12).toInteger(), 5010101223344);
    // An empty cell gives an invalid QVariant, which keeps it distinct from a zero or an empty
    // string.
    QVERIFY(!data.cell(1, 11).toVariant().isValid());
    // Outside what the sheet holds.
    QVERIFY(data.cell(1, 30).isEmpty());
    // Indexes outside the sheet, negative ones included, give an empty cell, so callers may probe
    // a column or row without checking sizes first.
    QVERIFY(data.cell(9, 0).isEmpty());
    QVERIFY(data.cell(-1, -1).isEmpty());
}

// Values most writers never produce but the format allows: the same cell whether its text
// comes in one piece or several, with spaces, signs, prefixes or nested elements.
void TestXlsxReader::valuesInLessUsualForms_data()
{
    QTest::addColumn<QByteArray>("cell"); // one <c> element at A1
    QTest::addColumn<XlsxCellType>("type");
    QTest::addColumn<QString>("shown"); // or the failure's message

    const QString tooLong = u"Registrul de calcul conține o valoare prea lungă (peste 32.767 de caractere) și nu "
                            u"poate fi citit."_s;
    const QString damaged = u"Registrul de calcul este deteriorat și nu poate fi citit."_s;
    QTest::newRow("number in spaces") << QByteArray("<c r=\"A1\"><v> 12 </v></c>") << XlsxCellType::Integer << u"12"_s;
    QTest::newRow("plus sign") << QByteArray("<c r=\"A1\"><v>+3.5</v></c>") << XlsxCellType::Real << u"3.5"_s;
    QTest::newRow("CDATA") << QByteArray("<c r=\"A1\"><v><![CDATA[7]]></v></c>") << XlsxCellType::Integer << u"7"_s;
    // &#48; is the digit 0, so the value is "10". An XML parser may hand over such text in pieces,
    // and keeping only the first or last piece would give 1 or 0.
    QTest::newRow("character reference") << QByteArray("<c r=\"A1\"><v>1&#48;</v></c>") << XlsxCellType::Integer
                                         << u"10"_s;
    QTest::newRow("lower-case reference") << QByteArray("<c r=\"a1\"><v>4</v></c>") << XlsxCellType::Integer << u"4"_s;
    QTest::newRow("largest real") << QByteArray("<c r=\"A1\"><v>1.7976931348623157E+308</v></c>")
                                  << XlsxCellType::Real << u"1.7976931348623157e+308"_s;
    // A double ends near 1.8E+308, so 1e400 cannot be held. The file is refused as damaged instead
    // of producing an infinite or empty value.
    QTest::newRow("number past a double") << QByteArray("<c r=\"A1\"><v>1e400</v></c>") << XlsxCellType::Empty << damaged;
    QTest::newRow("number with a tail") << QByteArray("<c r=\"A1\"><v>12abc</v></c>") << XlsxCellType::Empty << damaged;
    // One digit plus 32,767 zeros makes 32,768 characters, one over the limit. This number is also
    // far beyond a double, so the "too long" message shows that the length is checked before the
    // text is parsed as a number.
    QTest::newRow("number longer than a value") << "<c r=\"A1\"><v>1" + QByteArray(32767, '0') + "</v></c>"
                                                << XlsxCellType::Empty << tooLong;
    // Only a <v> directly under <c> is the cell's value. This one is nested in <f>, so the cell is
    // empty, and that is not an error.
    QTest::newRow("value inside another child") << QByteArray("<c r=\"A1\"><f><v>9</v></f></c>") << XlsxCellType::Empty
                                                << QString();
    QTest::newRow("last value wins") << QByteArray("<c r=\"A1\"><v>1</v><v>2</v></c>") << XlsxCellType::Integer
                                     << u"2"_s;
    QTest::newRow("boolean word") << QByteArray("<c r=\"A1\" t=\"b\"><v> TRUE </v></c>") << XlsxCellType::Boolean
                                  << u"ADEVĂRAT"_s;
    // &#49; is the digit 1, so the index picks the second shared string. The reference must be
    // resolved before the index is parsed.
    QTest::newRow("shared index as a reference") << QByteArray("<c r=\"A1\" t=\"s\"><v>&#49;</v></c>")
                                                 << XlsxCellType::Text << u"Școală"_s;
    // The test supplies two shared strings, with indexes 0 and 1, so 2 is the first index past the
    // end.
    QTest::newRow("shared index past the table") << QByteArray("<c r=\"A1\" t=\"s\"><v>2</v></c>")
                                                 << XlsxCellType::Empty << damaged;
    // The prefix is bound to the same namespace as the default one, so x:c and x:v must be
    // recognised as <c> and <v>; comparing qualified names would miss them.
    QTest::newRow("prefixed elements")
        << QByteArray("<x:c xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" r=\"A1\" t=\"s\">"
                      "<x:v>0</x:v></x:c>")
        << XlsxCellType::Text << u"unu"_s;
    // Runs and plain <t> elements are joined in document order, and the <t> inside <rPh> is
    // skipped because it is a pronunciation hint and not part of the text.
    QTest::newRow("inline text with a phonetic hint")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><r><t>Ana</t></r><rPh><t>a-na</t></rPh><t> Maria</t></is></c>")
        << XlsxCellType::Text << u"Ana Maria"_s;
    QTest::newRow("inline text with an escape")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>a_x0009_ă</t></is></c>") << XlsxCellType::Text << u"a\tă"_s;
    QTest::newRow("formula text with an escape")
        << QByteArray("<c r=\"A1\" t=\"str\"><f>B1</f><v>x_x0041_</v></c>") << XlsxCellType::Text << u"xA"_s;
}

void TestXlsxReader::valuesInLessUsualForms()
{
    QFETCH(QByteArray, cell);
    QFETCH(XlsxCellType, type);
    QFETCH(QString, shown);

    Package p;
    p.sharedStrings = "<si><t>unu</t></si><si><t>Școală</t></si>";
    p.sheet = "<row r=\"1\">" + cell + "</row>";
    // Empty with a text in `shown` marks a row that must fail with that message. Empty without a
    // text means that the read succeeds and the cell is empty, so that case goes on to the checks
    // below.
    if (type == XlsxCellType::Empty && !shown.isEmpty()) {
        QCOMPARE(failureOf([&] { readFirst(p); }), shown);
        return;
    }
    const auto data = readFirst(p);
    QCOMPARE(data.cell(0, 0).type, type);
    QCOMPARE(data.cell(0, 0).toString(), shown);
}

// The rows with true contain a decimal point or an exponent although the value is whole.
// 5.081112043216E12, for instance, is the 13-digit number 5081112043216. The rows with spaces and
// character references check that the mark is taken from the complete, decoded text.
void TestXlsxReader::wholeNumbersWrittenAsReals_data()
{
    QTest::addColumn<QByteArray>("value"); // inside <v> at A1
    QTest::addColumn<bool>("scrisReal");
    QTest::newRow("plain digits") << QByteArray("9") << false;
    QTest::newRow("a point") << QByteArray("9.0") << true;
    QTest::newRow("an exponent") << QByteArray("5.081112043216E12") << true;
    QTest::newRow("a point in blanks") << QByteArray(" 12.0 ") << true;
    QTest::newRow("a point behind a reference") << QByteArray("1&#48;.0") << true;
    QTest::newRow("digits behind a reference") << QByteArray("1&#48;") << false;
}

void TestXlsxReader::wholeNumbersWrittenAsReals()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, scrisReal);
    Package p;
    p.sheet = "<row r=\"1\"><c r=\"A1\"><v>" + value + "</v></c></row>";
    const XlsxCell cell = readFirst(p).cell(0, 0);
    // Still a whole number to everyone who reads it; only the mark tells.
    QCOMPARE(cell.type, XlsxCellType::Integer);
    QCOMPARE(cell.scrisReal, scrisReal);
    // The shown text comes from the whole value, so 9.0 must not bring its point along.
    QVERIFY(!cell.toString().contains(u'.'));
}

// Each row gives a number format and a stored number. The format decides whether the number is a
// date, a time or both, but not how it is shown: mmm-yy still gives the full 15.03.2024. Serial
// 45366 is 15 March 2024, and the fraction is the part of the day, so 0.75 is 18:00 and 0.3125 is
// 07:30. Seconds appear only when they are not zero.
void TestXlsxReader::numberFormats_data()
{
    QTest::addColumn<int>("formatId");
    QTest::addColumn<QByteArray>("formatCode");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<XlsxCellType>("type");
    QTest::addColumn<QString>("shown");

    QTest::newRow("General") << 0 << QByteArray() << QByteArray("5") << XlsxCellType::Integer << u"5"_s;
    QTest::newRow("built-in 0.00") << 2 << QByteArray() << QByteArray("5") << XlsxCellType::Integer << u"5"_s;
    QTest::newRow("built-in date 14") << 14 << QByteArray() << QByteArray("45366") << XlsxCellType::Date
                                      << u"15.03.2024"_s;
    QTest::newRow("built-in mmm-yy 17") << 17 << QByteArray() << QByteArray("45366") << XlsxCellType::Date
                                        << u"15.03.2024"_s;
    QTest::newRow("built-in time 20") << 20 << QByteArray() << QByteArray("0.75") << XlsxCellType::Time
                                      << u"18:00"_s;
    QTest::newRow("built-in time 21, seconds") << 21 << QByteArray() << QByteArray("0.5000115740740741")
                                               << XlsxCellType::Time << u"12:00:01"_s;
    // 0.001 of a day is 86.4 seconds, shown as 00:01:26 with the remaining fraction dropped from
    // the text.
    QTest::newRow("built-in mm:ss 45") << 45 << QByteArray() << QByteArray("0.001") << XlsxCellType::Time
                                       << u"00:01:26"_s;
    QTest::newRow("built-in date-time 22") << 22 << QByteArray() << QByteArray("45366.5") << XlsxCellType::DateTime
                                           << u"15.03.2024 12:00"_s;
    QTest::newRow("custom dd.mm.yyyy") << 164 << QByteArray("dd.mm.yyyy") << QByteArray("45366")
                                       << XlsxCellType::Date << u"15.03.2024"_s;
    // The bracketed locale tag and the ;@ section for text must not hide the date letters between
    // them.
    QTest::newRow("custom with locale tag") << 165 << QByteArray("[$-418]d mmmm yyyy;@") << QByteArray("45366")
                                            << XlsxCellType::Date << u"15.03.2024"_s;
    QTest::newRow("custom month only") << 166 << QByteArray("mmmm") << QByteArray("45366") << XlsxCellType::Date
                                       << u"15.03.2024"_s;
    QTest::newRow("custom hh:mm") << 167 << QByteArray("hh:mm") << QByteArray("0.3125") << XlsxCellType::Time
                                  << u"07:30"_s;
    // Brackets around h mean elapsed hours, so this bracket counts as a time, unlike the colour
    // and currency brackets further down.
    QTest::newRow("custom elapsed [h]:mm") << 168 << QByteArray("[h]:mm") << QByteArray("0.25")
                                           << XlsxCellType::Time << u"06:00"_s;
    QTest::newRow("custom AM/PM") << 169 << QByteArray("h AM/PM") << QByteArray("0.75") << XlsxCellType::Time
                                  << u"18:00"_s;
    QTest::newRow("custom date and time") << 170 << QByteArray("yyyy-mm-dd hh:mm:ss") << QByteArray("45366.25")
                                          << XlsxCellType::DateTime << u"15.03.2024 06:00"_s;
    // The fraction comes to about 0.9999997 seconds, so the time has to be rounded to the nearest
    // second. Cutting it off would show midnight.
    QTest::newRow("custom date-time seconds") << 170 << QByteArray("yyyy-mm-dd hh:mm:ss")
                                              << QByteArray("45366.00001157407") << XlsxCellType::DateTime
                                              << u"15.03.2024 00:00:01"_s;
    // The letters of "days" would pass for day, year and second codes if quoted text were not
    // skipped. The next row does the same with a backslash, and the colour row with the d in
    // [Red].
    QTest::newRow("quoted letters") << 171 << QByteArray("0\" days\"") << QByteArray("3") << XlsxCellType::Integer
                                    << u"3"_s;
    QTest::newRow("escaped letters") << 172 << QByteArray("0\\d") << QByteArray("3.5") << XlsxCellType::Real
                                     << u"3.5"_s;
    QTest::newRow("colour tag") << 173 << QByteArray("[Red]0.00;[Blue]-0.00") << QByteArray("2.25")
                                << XlsxCellType::Real << u"2.25"_s;
    QTest::newRow("currency") << 174 << QByteArray("#,##0.00 [$lei-418]") << QByteArray("1500")
                              << XlsxCellType::Integer << u"1500"_s;
    // A date format does not help when the number has no date. Negative values and serials past 31
    // December 9999, which is 2958465, stay numbers instead of failing the read.
    QTest::newRow("date format, negative value") << 14 << QByteArray() << QByteArray("-3") << XlsxCellType::Integer
                                                 << u"-3"_s;
    QTest::newRow("date format, past year 9999") << 14 << QByteArray() << QByteArray("3000000")
                                                 << XlsxCellType::Integer << u"3000000"_s;
}

void TestXlsxReader::numberFormats()
{
    QFETCH(int, formatId);
    QFETCH(QByteArray, formatCode);
    QFETCH(QByteArray, value);
    QFETCH(XlsxCellType, type);
    QFETCH(QString, shown);

    const XlsxCell cell = readFirst(numberPackage(formatId, formatCode, value)).cell(0, 0);
    QCOMPARE(cell.type, type);
    QCOMPARE(cell.toString(), shown);
}

// The same day has different serials in the two systems: 1904 counts from 0 on 1 January 1904,
// 1462 days behind the other, so 43904 + 1462 = 45366. The 1900 system counts a 29 February 1900
// that never existed as serial 60, so 59 is 28 February but 61 is 1 March, and the conversion
// needs a different offset on each side.
void TestXlsxReader::dateSystems_data()
{
    QTest::addColumn<QByteArray>("workbookPr");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("uses1904");

    QTest::newRow("1900") << QByteArray() << QByteArray("45366") << QDate(2024, 3, 15) << false;
    QTest::newRow("1900, first day") << QByteArray() << QByteArray("1") << QDate(1900, 1, 1) << false;
    QTest::newRow("1900, before the false leap day") << QByteArray() << QByteArray("59") << QDate(1900, 2, 28) << false;
    QTest::newRow("1900, after the false leap day") << QByteArray() << QByteArray("61") << QDate(1900, 3, 1) << false;
    QTest::newRow("1904") << QByteArray("date1904=\"1\"") << QByteArray("43904") << QDate(2024, 3, 15) << true;
    QTest::newRow("1904 as true") << QByteArray("date1904=\"true\"") << QByteArray("0") << QDate(1904, 1, 1) << true;
    QTest::newRow("1904 switched off") << QByteArray("date1904=\"false\"") << QByteArray("45366")
                                       << QDate(2024, 3, 15) << false;
    QTest::newRow("1904 switched off as 0") << QByteArray("date1904=\"0\"") << QByteArray("45366")
                                            << QDate(2024, 3, 15) << false;
}

void TestXlsxReader::dateSystems()
{
    QFETCH(QByteArray, workbookPr);
    QFETCH(QByteArray, value);
    QFETCH(QDate, date);
    QFETCH(bool, uses1904);

    // Format 14 is a built-in date, so the number is read as a date and only the workbook's date
    // system varies.
    Package p = numberPackage(14, {}, value);
    p.workbookPr = workbookPr;
    const auto reader = XlsxReader::fromBytes(build(p));
    QCOMPARE(reader.uses1904DateSystem(), uses1904);
    const XlsxCell cell = reader.readSheet().cell(0, 0);
    QCOMPARE(cell.type, XlsxCellType::Date);
    QCOMPARE(cell.toDate(), date);
    QCOMPARE(cell.toVariant(), QVariant(date));
}

// Cells with t="d" hold ISO text instead of a serial. Their style is General, so the type follows
// from the parts present in the text: a date, a time, or both joined by T. Date-times come back in
// UTC, which keeps them independent of the machine's time zone.
void TestXlsxReader::isoDateCells()
{
    Package p;
    p.sheet = "<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2024-03-15</v></c>"
              "<c r=\"B1\" t=\"d\"><v>2024-03-15T08:30:00</v></c>"
              "<c r=\"C1\" t=\"d\"><v>08:30:15</v></c></row>";
    p.styles = "<cellXfs count=\"1\"><xf numFmtId=\"0\"/></cellXfs>";
    const auto data = readFirst(p);
    QCOMPARE(data.cell(0, 0).type, XlsxCellType::Date);
    QCOMPARE(data.cell(0, 0).toDate(), QDate(2024, 3, 15));
    QCOMPARE(data.cell(0, 1).type, XlsxCellType::DateTime);
    QCOMPARE(data.cell(0, 1).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(8, 30), Qt::UTC));
    QCOMPARE(data.cell(0, 2).type, XlsxCellType::Time);
    QCOMPARE(data.cell(0, 2).toTime(), QTime(8, 30, 15));
}

// Checks the path from a cell's s index through cellXfs to a font and a fill, with the fill colour
// given as RGB, as a palette index, and as a theme colour with and without a tint.
void TestXlsxReader::boldAndFills()
{
    Package p;
    // Theme indexes do not follow the order of these elements for the first entries: theme 0 is
    // lt1, the window colour, and not dk1. Index 4 is accent1. The system colours carry their
    // actual value in lastClr.
    p.theme = "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
              "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
              "<a:dk2><a:srgbClr val=\"44546A\"/></a:dk2><a:lt2><a:srgbClr val=\"E7E6E6\"/></a:lt2>"
              "<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1>";
    // The third font has <b val="0"/>, so the mere presence of <b> must not count as bold. Fill 1
    // is a pattern that is not solid and is expected to give no colour. The rgb value has alpha
    // first, so FFFFFF00 is opaque yellow.
    p.styles = "<fonts count=\"3\"><font><sz val=\"11\"/></font><font><b/><sz val=\"11\"/></font>"
               "<font><b val=\"0\"/></font></fonts>"
               "<fills count=\"6\"><fill><patternFill patternType=\"none\"/></fill>"
               "<fill><patternFill patternType=\"gray125\"/></fill>"
               "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/>"
               "</patternFill></fill>"
               "<fill><patternFill patternType=\"solid\"><fgColor indexed=\"10\"/></patternFill></fill>"
               "<fill><patternFill patternType=\"solid\"><fgColor theme=\"4\"/></patternFill></fill>"
               "<fill><patternFill patternType=\"solid\"><fgColor theme=\"0\" tint=\"-0.5\"/></patternFill></fill>"
               "</fills>"
               // Cell-style records and differential formats must not shift the cell formats.
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\"/></cellStyleXfs>"
               "<cellXfs count=\"7\"><xf fontId=\"0\" fillId=\"0\"/><xf fontId=\"1\" fillId=\"0\"/>"
               "<xf fontId=\"2\" fillId=\"1\"/><xf fontId=\"0\" fillId=\"2\"/><xf fontId=\"1\" fillId=\"3\"/>"
               "<xf fontId=\"0\" fillId=\"4\"/><xf fontId=\"0\" fillId=\"5\"/></cellXfs>"
               "<dxfs count=\"1\"><dxf><font><b/></font><fill><patternFill><bgColor rgb=\"FF00FF00\"/>"
               "</patternFill></fill></dxf></dxfs>";
    // D1, F1 and G1 have a style but no value. They must still be kept, because their fill is the
    // only thing they carry. H1 has a style index far past the seven formats.
    p.sheet = "<row r=\"1\"><c r=\"A1\" s=\"0\" t=\"inlineStr\"><is><t>simplu</t></is></c>"
              "<c r=\"B1\" s=\"1\" t=\"inlineStr\"><is><t>aldin</t></is></c>"
              "<c r=\"C1\" s=\"2\"><v>1</v></c><c r=\"D1\" s=\"3\"/><c r=\"E1\" s=\"4\"><v>2</v></c>"
              "<c r=\"F1\" s=\"5\"/><c r=\"G1\" s=\"6\"/><c r=\"H1\" s=\"99\"><v>3</v></c></row>";
    const auto data = readFirst(p);

    QVERIFY(!data.cell(0, 0).bold);
    // QRgb(0) means no fill. It cannot be confused with a black fill, since qRgb() sets the alpha
    // to 255.
    QCOMPARE(data.cell(0, 0).fill, QRgb(0));
    QVERIFY(data.cell(0, 1).bold);
    QVERIFY(!data.cell(0, 2).bold);
    QCOMPARE(data.cell(0, 2).fill, QRgb(0));
    QCOMPARE(data.cell(0, 3).type, XlsxCellType::Empty);
    QCOMPARE(data.cell(0, 3).fill, qRgb(0xFF, 0xFF, 0x00));
    QVERIFY(data.cell(0, 4).bold);
    QCOMPARE(data.cell(0, 4).fill, qRgb(0xFF, 0x00, 0x00));
    QCOMPARE(data.cell(0, 5).fill, qRgb(0x44, 0x72, 0xC4));
    // Theme 0 is white, and a tint of -0.5 halves its brightness: 255 * 0.5 = 127.5, rounded to
    // 0x80.
    QCOMPARE(data.cell(0, 6).fill, qRgb(0x80, 0x80, 0x80));
    // A style index past the list reads as the plain style.
    QCOMPARE(data.cell(0, 7).fill, QRgb(0));
    QCOMPARE(data.cell(0, 7).toInteger(), 3);
}

// Ranges are read from the part of the sheet after the rows. The order in XlsxRange is first row,
// first column, last row, last column, all zero-based, so B3:C10 is {2, 1, 9, 2}.
void TestXlsxReader::mergedRanges()
{
    Package p;
    p.sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Titlu</t></is></c></row>";
    // There are four elements although count says 3. The one that cannot be parsed is skipped
    // without failing the read, and a single cell such as E5 is a range that starts and ends on
    // itself.
    p.afterSheetData = "<mergeCells count=\"3\"><mergeCell ref=\"A1:D1\"/><mergeCell ref=\"B3:C10\"/>"
                       "<mergeCell ref=\"nonsens\"/><mergeCell ref=\"E5\"/></mergeCells>";
    const auto data = readFirst(p);
    QCOMPARE(data.merged.size(), 3);
    QCOMPARE(data.merged[0], (platform::XlsxRange{0, 0, 0, 3}));
    QCOMPARE(data.merged[1], (platform::XlsxRange{2, 1, 9, 2}));
    QCOMPARE(data.merged[2], (platform::XlsxRange{4, 4, 4, 4}));
}

// Names are matched without regard to case, non-ASCII letters included, and the result carries the
// name as the workbook spells it. Hidden sheets are listed and read like the others, and an
// unknown name fails with a message that quotes it.
void TestXlsxReader::sheetsByName()
{
    Package p;
    p.sheet = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const auto reader = XlsxReader::fromBytes(build(p));
    QCOMPARE(reader.sheetNames(), (QStringList{u"Elevi"_s, u"Ascunsă"_s}));
    QCOMPARE(reader.readSheet(u"ascunsă"_s).name, u"Ascunsă"_s);
    QCOMPARE(reader.readSheet(u"Ascunsă"_s).cell(0, 0).text, u"ascuns"_s);
    QCOMPARE(reader.readSheet().name, u"Elevi"_s);
    QCOMPARE(failureOf([&] { reader.readSheet(u"Profesori"_s); }),
             u"Foaia „Profesori” nu există în registrul de calcul."_s);
    // The reader can read the same sheet again.
    QCOMPARE(reader.readSheet(u"Elevi"_s).cell(0, 0).toInteger(), 1);
}

// forEachRow() hands over one row at a time and stops when the callback returns false. It returns
// the merged ranges, which stand after the rows in the file and are known only if reading gets
// that far.
void TestXlsxReader::streamingStops()
{
    Package p;
    for (int r = 1; r <= 50; ++r)
        p.sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"B" + QByteArray::number(r) + "\"><v>"
            + QByteArray::number(r * 10) + "</v></c></row>";
    p.afterSheetData = "<mergeCells count=\"1\"><mergeCell ref=\"A1:B2\"/></mergeCells>";
    const auto reader = XlsxReader::fromBytes(build(p));

    QList<int> seen;
    // Column B has index 1, and value() returns an empty cell for a shorter row. The values run
    // 10, 20, 30, so the third call returns false after its row has been recorded, and rows 0 to 2
    // are seen.
    const auto merged = reader.forEachRow({}, [&](int row, const QList<XlsxCell> &cells) {
        seen.append(row);
        return cells.value(1).toInteger() < 30;
    });
    QCOMPARE(seen, (QList<int>{0, 1, 2}));
    QVERIFY(merged.isEmpty());

    int rows = 0;
    // The condition always holds, so the same reader now goes through the whole sheet: 50 rows,
    // and this time the merged range behind them.
    QCOMPARE(reader.forEachRow({}, [&](int, const QList<XlsxCell> &) { return ++rows > 0; }).size(), 1);
    QCOMPARE(rows, 50);
}

// A cell without r goes one column after the previous cell, and a row without r goes one after the
// previous row. After E1, the next cell is therefore F1, index 5. Row 2 comes again after row 5,
// and its C2 joins the 7 already in A2 instead of replacing the row.
void TestXlsxReader::rowsWithoutReferences()
{
    Package p;
    // Some writers leave out r on rows and cells: they follow each other. A row may also
    // come twice; its cells add up.
    p.sheet = "<row><c><v>1</v></c><c><v>2</v></c><c r=\"E1\"><v>5</v></c><c><v>6</v></c></row>"
              "<row><c><v>7</v></c></row>"
              "<row r=\"5\"><c><v>8</v></c></row>"
              "<row r=\"2\"><c r=\"C2\"><v>9</v></c></row>"
              "<row r=\"9\"/>";
    const auto data = readFirst(p);
    // Row 9 has no cells and does not lengthen the result, which ends with row 5.
    QCOMPARE(data.rows.size(), 5);
    QCOMPARE(data.cell(0, 0).toInteger(), 1);
    QCOMPARE(data.cell(0, 1).toInteger(), 2);
    QVERIFY(data.cell(0, 2).isEmpty());
    QCOMPARE(data.cell(0, 4).toInteger(), 5);
    QCOMPARE(data.cell(0, 5).toInteger(), 6);
    QCOMPARE(data.cell(1, 0).toInteger(), 7);
    QCOMPARE(data.cell(1, 2).toInteger(), 9);
    QCOMPARE(data.cell(4, 0).toInteger(), 8);
}

// Separates two kinds of failure. Bytes that cannot be opened as a workbook get the "not valid"
// message, while a workbook whose contents cannot be read gets the "damaged" one. Old .xls files
// have a message of their own, which tells the user how to convert them.
void TestXlsxReader::foreignAndDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString notWorkbook = u"Fișierul nu este un registru de calcul .xlsx valid."_s;
    const QString damaged = u"Registrul de calcul este deteriorat și nu poate fi citit."_s;

    QTest::newRow("empty file") << QByteArray() << notWorkbook;
    QTest::newRow("text file") << QByteArray("Nume,Prenume\nPop,Ana\n") << notWorkbook;
    QTest::newRow("old xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(512, '\0'))
                             << u"Fișierul este în formatul vechi .xls sau este protejat cu parolă. "
                                u"Salvați-l din Excel ca .xlsx, fără parolă, și încercați din nou."_s;
    {
        // A well-formed ZIP archive, but with no workbook in it, so opening the archive alone is
        // not enough to accept the file.
        platform::ZipWriter docx;
        docx.add(u"word/document.xml"_s, "<w:document/>");
        QTest::newRow("a DOCX") << docx.finish() << notWorkbook;
    }
    // A readable workbook that the cases below copy. Each copy changes only the sheet, so the
    // failure can be put down to that change.
    Package good;
    good.sheet = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    good.sharedStrings = "<si><t>x</t></si>";
    const QByteArray whole = build(good);
    // A ZIP archive keeps its directory at the end, so half a file has none and cannot be opened
    // at all. That is why this gives the "not valid" message and the next case does not.
    QTest::newRow("cut short") << whole.left(whole.size() / 2) << notWorkbook;
    QByteArray flipped = whole;
    // The first occurrence of the name is in the entry's own header, since the directory comes
    // last. The name has 24 characters, so an offset of 40 lands beyond it, in the entry's data.
    // The directory stays intact, and the damage shows only when the sheet is unpacked.
    const qsizetype at = flipped.indexOf("xl/worksheets/sheet1.xml") + 40;
    for (qsizetype i = at; i < at + 20; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    QTest::newRow("damaged entry") << flipped << damaged;

    Package badIndex = good;
    badIndex.sheet = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>";
    QTest::newRow("shared string past the list") << build(badIndex) << damaged;
    Package badXml = good;
    badXml.sheet = "<row r=\"1\"><c r=\"A1\"><v>1</v></row>";
    QTest::newRow("malformed XML") << build(badXml) << damaged;
    Package badNumber = good;
    badNumber.sheet = "<row r=\"1\"><c r=\"A1\"><v>unu</v></c></row>";
    QTest::newRow("number that is not one") << build(badNumber) << damaged;
    // XFE is column 16,385, one past the last column XFD. The row case below likewise uses
    // 1,048,577, one past the last row.
    Package badRef = good;
    badRef.sheet = "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>";
    QTest::newRow("column past the sheet") << build(badRef) << damaged;
    Package badRow = good;
    badRow.sheet = "<row r=\"1048577\"><c><v>1</v></c></row>";
    QTest::newRow("row past the sheet") << build(badRow) << damaged;
    // &xxe; is declared nowhere in the document, so the XML is in error. It must fail the read and
    // not leave the cell empty.
    Package entity = good;
    entity.sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&xxe;</t></is></c></row>";
    QTest::newRow("undeclared entity") << build(entity) << damaged;
}

void TestXlsxReader::foreignAndDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    // Opening and reading are both inside the action, because some of these files fail when they
    // are opened and others only when the sheet is read.
    QCOMPARE(failureOf([&] { XlsxReader::fromBytes(bytes).readSheet(); }), message);
}

// Written by LibreOffice Calc 7.4 from a CSV (see data/README.md): its own shared strings,
// styles and date formats.
void TestXlsxReader::workbookFromLibreOffice()
{
    const QString path = QStringLiteral(QT_TESTCASE_SOURCEDIR "/platform/docs/data/libreoffice_elevi.xlsx");
    QVERIFY(!path.isEmpty());
    const auto reader = XlsxReader::fromFile(path);
    QCOMPARE(reader.sheetNames().size(), 1);
    const auto data = reader.readSheet();
    QCOMPARE(data.cell(0, 0).text, u"Nume"_s);
    QCOMPARE(data.cell(1, 0).text, u"Țăranu Ștefan"_s);
    // The 13 digits come from a text cell and must stay Text, while the numbers, dates and times
    // of the same row have their own types. The expected values belong to the stored file, so
    // replacing that file means updating them.
    QCOMPARE(data.cell(1, 1).type, XlsxCellType::Text);
    QCOMPARE(data.cell(1, 1).text, u"5010101223344"_s);
    QCOMPARE(data.cell(1, 2).type, XlsxCellType::Date);
    QCOMPARE(data.cell(1, 2).toDate(), QDate(2001, 1, 1));
    QCOMPARE(data.cell(1, 3).type, XlsxCellType::Real);
    QCOMPARE(data.cell(1, 3).number, 9.75);
    QCOMPARE(data.cell(1, 4).type, XlsxCellType::Integer);
    QCOMPARE(data.cell(1, 4).toInteger(), 12);
    QCOMPARE(data.cell(1, 5).type, XlsxCellType::DateTime);
    QCOMPARE(data.cell(1, 5).toString(), u"15.09.2024 08:30"_s);
    QCOMPARE(data.cell(1, 6).type, XlsxCellType::Time);
    QCOMPARE(data.cell(1, 6).toTime(), QTime(13, 45));
    QCOMPARE(data.cell(2, 0).text, u"Popescu Ana-Maria"_s);
    QVERIFY(data.cell(2, 3).isEmpty());
    QCOMPARE(data.cell(2, 2).toDate(), QDate(2000, 2, 29));
}

// Written by Python's openpyxl 3.0: inline strings, a formula with no cached value, fills.
void TestXlsxReader::workbookFromOpenpyxl()
{
    const QString path = QStringLiteral(QT_TESTCASE_SOURCEDIR "/platform/docs/data/openpyxl_foaie.xlsx");
    QVERIFY(!path.isEmpty());
    const auto data = XlsxReader::fromFile(path).readSheet(u"Foaie"_s);
    QCOMPARE(data.cell(0, 0).text, u"text"_s);
    QVERIFY(data.cell(0, 0).bold);
    QCOMPARE(data.cell(0, 0).fill, qRgb(0xFF, 0xFF, 0x00));
    QCOMPARE(data.cell(0, 1).type, XlsxCellType::Integer);
    QCOMPARE(data.cell(0, 2).type, XlsxCellType::Real);
    QCOMPARE(data.cell(0, 3).toDate(), QDate(2000, 2, 29));
    QCOMPARE(data.cell(0, 4).toTime(), QTime(13, 45));
    // A formula without a stored result has no value to show. The reader does not calculate
    // formulas, so the cell is empty.
    QVERIFY(data.cell(0, 5).isEmpty());
    // {2, 0, 3, 1} is the range A3:B4.
    QCOMPARE(data.merged, (QList<platform::XlsxRange>{{2, 0, 3, 1}}));
}

// Generates a main() with a QCoreApplication, so the tests need no display. The moc include after
// it is required because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsx_reader.moc"

// A small workbook must not make the reader hold hundreds of megabytes: each limit stops it
// with a message that says which.
void TestXlsxReader::memoryBudget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A qint64 column accepts only values of that exact type, which is why the rows write 0LL and
    // 4096LL instead of plain int literals.
    QTest::addColumn<qint64>("partBytes"); // 0: the reader's own budget
    QTest::addColumn<QString>("message");
    const QString prea = u"Foaia „Elevi” are prea multe celule pentru a fi citită (peste 2.000.000). Ștergeți "
                         u"rândurile și coloanele goale de după date sau împărțiți foaia și încercați din nou."_s;
    const QString lunga = u"Registrul de calcul conține o valoare prea lungă (peste 32.767 de caractere) și nu poate "
                          u"fi citit."_s;
    // 200 rows of 16,384 cells would make 3,276,800. The limit of 2,000,000 is passed at row 123,
    // where the total is 2,015,232, although the cells have no values and the file is small.
    QTest::newRow("a bold cell at the last column of every row") << build(lastColumnPackage(200)) << 0LL << prea;
    Package inlineText;
    // 32,768 characters, one more than a value may have.
    inlineText.sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(32768, 'x')
        + "</t></is></c></row>";
    QTest::newRow("one huge inline value") << build(inlineText) << 0LL << lunga;
    Package shared;
    shared.sheet = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    shared.sharedStrings = "<si><t>" + QByteArray(40000, 'y') + "</t></si>";
    QTest::newRow("one huge shared string") << build(shared) << 0LL << lunga;
    Package multe;
    multe.sheet = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    // The strings are empty, so neither their length nor their text can trip a limit. Only their
    // number does, at one over a million.
    multe.sharedStrings = QByteArray("<si/>").repeated(1'000'001);
    QTest::newRow("a million and one empty shared strings")
        << build(multe) << 0LL
        << u"Registrul de calcul are prea multe texte distincte pentru a fi citit (peste 1.000.000). Împărțiți-l în "
           u"mai multe fișiere și încercați din nou."_s;
    Package numar;
    // The length limit applies to numbers as well as text, so this is reported as too long and not
    // as a damaged number.
    numar.sheet = "<row r=\"1\"><c r=\"A1\"><v>" + QByteArray(40000, '7') + "</v></c></row>";
    QTest::newRow("one huge number") << build(numar) << 0LL << lunga;
    Package mare;
    // A row takes about 40 bytes of XML, so 300 of them make roughly 12 KB, well over the 4096
    // given below. The repeated markup compresses well, which is why the limit has to apply to the
    // unpacked size. The message shows the limit in force, 4 KB.
    for (int r = 1; r <= 300; ++r)
        mare.sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    QTest::newRow("a part past its size") << build(mare) << 4096LL
                                          << u"Registrul de calcul este prea mare pentru a fi citit: o parte a lui "
                                             u"are peste 4 KB după dezarhivare."_s;
}

void TestXlsxReader::memoryBudget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, partBytes);
    QFETCH(QString, message);
    // Starts from the reader's default limits, and only a positive partBytes replaces one of them.
    // The other limits stay in force in that case too.
    platform::XlsxBudget budget;
    if (partBytes > 0)
        budget.partBytes = partBytes;
    QCOMPARE(failureOf([&] { XlsxReader::fromBytes(bytes, budget).readSheet(); }), message);
}

// The limits sit where real sheets do not reach them: a value of exactly 32,767 characters,
// and streaming the last-column workbook row by row, are read.
void TestXlsxReader::budgetLeavesOrdinarySheetsAlone()
{
    Package p;
    // Exactly at the limit, as the counterpart to the 32,768 characters that memoryBudget()
    // expects to be refused.
    p.sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(32767, 'x') + "</t></is></c></row>";
    QCOMPARE(XlsxReader::fromBytes(build(p)).readSheet().cell(0, 0).text.size(), 32767);
    Package milion;
    milion.sheet = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>999999</v></c></row>";
    // 999,999 empty strings and one with text make exactly 1,000,000, the most allowed. The text
    // comes last, at index 999999, so reading it also shows that the empty entries keep their
    // places in the table.
    milion.sharedStrings = QByteArray("<si/>").repeated(999'999) + "<si><t>ultimul</t></si>";
    QCOMPARE(XlsxReader::fromBytes(build(milion)).readSheet().cell(0, 0).text, u"ultimul"_s);
    int randuri = 0;
    // readSheet() refuses this same workbook in memoryBudget(), because it would keep all the
    // cells. Here each row is handed over in turn, so the limit on the sheet's total does not stop
    // it.
    XlsxReader::fromBytes(build(lastColumnPackage(200))).forEachRow({}, [&](int, const QList<XlsxCell> &row) {
        // Adds 1 for a row that has its full 16,384 cells and a bold last one, so the final 200
        // means that no row was cut short or lost its style.
        randuri += row.size() == 16384 && row.last().bold;
        return true;
    });
    QCOMPARE(randuri, 200);
}
