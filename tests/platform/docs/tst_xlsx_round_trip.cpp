#include <QStandardPaths>
#include <QTest>

#include <QTemporaryDir>

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/docs/zip_archive.h"

#include <QDate>

using namespace Qt::StringLiterals;
using platform::XlsxCellType;
using platform::XlsxFormat;
using platform::XlsxReader;
using platform::XlsxWriter;

// What the writer writes, the reader gives back with the same types.
class TestXlsxRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cellTypes_data();
    void cellTypes();
    void formats();
    void dateCells();
    void refusesDatesAWorkbookCannotCount_data();
    void refusesDatesAWorkbookCannotCount();
    void mergedRangesAndLayout();
    void sheetNames();
    void savesToFile();
    void refusesWhatDoesNotFit_data();
    void refusesWhatDoesNotFit();
    void refusesWritingAfterSave();
};

void TestXlsxRoundTrip::cellTypes_data()
{
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<XlsxCellType>("type");
    QTest::addColumn<QString>("shown");

    QTest::newRow("text") << QVariant(u"Popescu Ana"_s) << XlsxCellType::Text << u"Popescu Ana"_s;
    QTest::newRow("diacritics") << QVariant(u"Știință și Țară"_s) << XlsxCellType::Text << u"Știință și Țară"_s;
    QTest::newRow("CNP stays text") << QVariant(u"5010101223344"_s) << XlsxCellType::Text << u"5010101223344"_s;
    QTest::newRow("leading zeros stay") << QVariant(u"007"_s) << XlsxCellType::Text << u"007"_s;
    QTest::newRow("blanks kept") << QVariant(u"  a\tb  "_s) << XlsxCellType::Text << u"  a\tb  "_s;
    QTest::newRow("line break") << QVariant(u"rând 1\nrând 2"_s) << XlsxCellType::Text << u"rând 1\nrând 2"_s;
    QTest::newRow("escape look-alike") << QVariant(u"_x000D_"_s) << XlsxCellType::Text << u"_x000D_"_s;
    QTest::newRow("integer") << QVariant(42) << XlsxCellType::Integer << u"42"_s;
    QTest::newRow("negative integer") << QVariant(qint64(-1234567890123)) << XlsxCellType::Integer
                                      << u"-1234567890123"_s;
    QTest::newRow("real") << QVariant(9.75) << XlsxCellType::Real << u"9.75"_s;
    QTest::newRow("real, many digits") << QVariant(1234567.891) << XlsxCellType::Real << u"1234567.891"_s;
    QTest::newRow("small real") << QVariant(-0.000125) << XlsxCellType::Real << u"-0.000125"_s;
    QTest::newRow("tenth") << QVariant(0.1) << XlsxCellType::Real << u"0.1"_s;
    QTest::newRow("boolean") << QVariant(true) << XlsxCellType::Boolean << u"ADEVĂRAT"_s;
    QTest::newRow("date") << QVariant(QDate(2025, 9, 1)) << XlsxCellType::Date << u"01.09.2025"_s;
    QTest::newRow("leap day") << QVariant(QDate(2024, 2, 29)) << XlsxCellType::Date << u"29.02.2024"_s;
    // Excel's count holds a 29 February 1900 that never was: the days around it must not shift.
    QTest::newRow("first day of the count") << QVariant(QDate(1900, 1, 1)) << XlsxCellType::Date << u"01.01.1900"_s;
    QTest::newRow("after the false leap day") << QVariant(QDate(1900, 3, 1)) << XlsxCellType::Date << u"01.03.1900"_s;
    QTest::newRow("last day of the count") << QVariant(QDate(9999, 12, 31)) << XlsxCellType::Date << u"31.12.9999"_s;
    QTest::newRow("invalid date") << QVariant(QDate()) << XlsxCellType::Empty << QString();
    QTest::newRow("null") << QVariant() << XlsxCellType::Empty << QString();
    QTest::newRow("empty text") << QVariant(u""_s) << XlsxCellType::Empty << QString();
}

void TestXlsxRoundTrip::cellTypes()
{
    QFETCH(QVariant, written);
    QFETCH(XlsxCellType, type);
    QFETCH(QString, shown);

    XlsxWriter writer;
    auto sheet = writer.addSheet(u"Date"_s);
    sheet.writeText(0, 0, u"înainte"_s);
    sheet.write(0, 1, written);
    sheet.writeText(0, 2, u"după"_s);
    const auto data = XlsxReader::fromBytes(writer.toBytes()).readSheet();

    QCOMPARE(data.cell(0, 1).type, type);
    QCOMPARE(data.cell(0, 1).toString(), shown);
    // The neighbours tell a cell left out from one shifted.
    QCOMPARE(data.cell(0, 0).text, u"înainte"_s);
    QCOMPARE(data.cell(0, 2).text, u"după"_s);
    if (type == XlsxCellType::Integer)
        QCOMPARE(data.cell(0, 1).toInteger(), written.toLongLong());
    if (type == XlsxCellType::Real)
        QCOMPARE(data.cell(0, 1).number, written.toDouble());
    if (type == XlsxCellType::Date)
        QCOMPARE(data.cell(0, 1).toDate(), written.toDate());
}

// A date is a number a spreadsheet sorts and counts, shown dd.mm.yyyy unless the format asks
// for another form; the format's other parts stay.
void TestXlsxRoundTrip::dateCells()
{
    XlsxWriter writer;
    auto sheet = writer.addSheet(u"Zile"_s);
    sheet.writeDate(0, 0, QDate(2025, 9, 1));
    XlsxFormat yellow;
    yellow.fill = QColor(0xFFFF00);
    sheet.writeDate(1, 0, QDate(2025, 9, 2), yellow);
    XlsxFormat ownForm;
    ownForm.numberFormat = u"d mmmm yyyy"_s;
    sheet.writeDate(2, 0, QDate(2025, 9, 3), ownForm);
    sheet.writeDate(3, 0, QDate(), yellow);
    const QByteArray bytes = writer.toBytes();

    const auto data = XlsxReader::fromBytes(bytes).readSheet();
    QCOMPARE(data.cell(0, 0).type, XlsxCellType::Date);
    QCOMPARE(data.cell(0, 0).number, 45901.0);
    QCOMPARE(data.cell(1, 0).toDate(), QDate(2025, 9, 2));
    QCOMPARE(data.cell(1, 0).fill, qRgb(0xFF, 0xFF, 0x00));
    QCOMPARE(data.cell(2, 0).toDate(), QDate(2025, 9, 3));
    QCOMPARE(data.cell(3, 0).type, XlsxCellType::Empty);
    QCOMPARE(data.cell(3, 0).fill, qRgb(0xFF, 0xFF, 0x00));

    const QByteArray styles = platform::ZipReader::fromBytes(bytes).read(u"xl/styles.xml"_s);
    QVERIFY(styles.contains(R"(formatCode="dd.mm.yyyy")"));
    QVERIFY(styles.contains(R"(formatCode="d mmmm yyyy")"));
}

void TestXlsxRoundTrip::refusesDatesAWorkbookCannotCount_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("before 1900") << QDate(1899, 12, 31);
    QTest::newRow("after 9999") << QDate(10000, 1, 1);
}

void TestXlsxRoundTrip::refusesDatesAWorkbookCannotCount()
{
    QFETCH(QDate, date);
    XlsxWriter writer;
    auto sheet = writer.addSheet(u"F"_s);
    QVERIFY_THROWS_EXCEPTION(DocumentError, sheet.writeDate(0, 0, date));
    QVERIFY_THROWS_EXCEPTION(DocumentError, sheet.write(0, 0, date));
    QVERIFY_THROWS_EXCEPTION(DocumentError, sheet.writeDate(-1, 0, QDate(2025, 1, 1)));
}

void TestXlsxRoundTrip::formats()
{
    XlsxWriter writer;
    auto sheet = writer.addSheet(u"Antet"_s);
    XlsxFormat heading;
    heading.bold = true;
    heading.fill = QColor(0x0D47A1);
    heading.fontColor = Qt::white;
    heading.border = true;
    sheet.writeText(0, 0, u"Nume"_s, heading);
    XlsxFormat yellow;
    yellow.fill = QColor(0xFFFF00);
    sheet.writeEmpty(1, 0, yellow);
    sheet.writeInteger(1, 1, 10, yellow);
    XlsxFormat twoDecimals;
    twoDecimals.numberFormat = u"0.00"_s;
    sheet.writeReal(2, 0, 8.5, twoDecimals);
    sheet.writeEmpty(3, 0); // no format: nothing is written
    XlsxFormat slanted;
    slanted.italic = true;
    sheet.writeText(0, 1, u"notă"_s, slanted);
    XlsxFormat slantedBold = slanted;
    slantedBold.bold = true;
    sheet.writeText(0, 2, u"titlu"_s, slantedBold);

    const auto data = XlsxReader::fromBytes(writer.toBytes()).readSheet();
    QVERIFY(data.cell(0, 0).bold);
    QVERIFY(!data.cell(0, 0).italic);
    QVERIFY(data.cell(0, 1).italic && !data.cell(0, 1).bold);
    QVERIFY(data.cell(0, 2).italic && data.cell(0, 2).bold);
    QCOMPARE(data.cell(0, 0).fill, qRgb(0x0D, 0x47, 0xA1));
    QCOMPARE(data.cell(1, 0).type, XlsxCellType::Empty);
    QCOMPARE(data.cell(1, 0).fill, qRgb(0xFF, 0xFF, 0x00));
    QVERIFY(!data.cell(1, 0).bold);
    QCOMPARE(data.cell(1, 1).fill, qRgb(0xFF, 0xFF, 0x00));
    QCOMPARE(data.cell(1, 1).toInteger(), 10);
    // A number format that is not a date keeps the cell a number.
    QCOMPARE(data.cell(2, 0).type, XlsxCellType::Real);
    QCOMPARE(data.cell(2, 0).fill, QRgb(0));
    QCOMPARE(data.rows.size(), 3);
}

void TestXlsxRoundTrip::mergedRangesAndLayout()
{
    XlsxWriter writer;
    auto sheet = writer.addSheet(u"Raport"_s);
    sheet.merge(0, 0, 0, 3, u"Situația școlară"_s);
    sheet.merge(2, 1, 4, 2, u"Bloc"_s);
    sheet.merge(5, 5, 5, 5, u"O singură celulă"_s);
    sheet.setColumnWidth(0, 3, 18);
    sheet.freezeRows(1);
    sheet.writeText(1, 0, u"sub titlu"_s);

    const auto data = XlsxReader::fromBytes(writer.toBytes()).readSheet();
    QCOMPARE(data.merged.size(), 2);
    QCOMPARE(data.merged[0], (platform::XlsxRange{0, 0, 0, 3}));
    QCOMPARE(data.merged[1], (platform::XlsxRange{2, 1, 4, 2}));
    QCOMPARE(data.cell(0, 0).text, u"Situația școlară"_s);
    QCOMPARE(data.cell(2, 1).text, u"Bloc"_s);
    QCOMPARE(data.cell(5, 5).text, u"O singură celulă"_s);
    QCOMPARE(data.cell(1, 0).text, u"sub titlu"_s);
}

void TestXlsxRoundTrip::sheetNames()
{
    XlsxWriter writer;
    writer.addSheet(u"Clasa a IX-a A"_s).writeText(0, 0, u"prima"_s);
    writer.addSheet(u"IX/B: [2024]?"_s).writeText(0, 0, u"a doua"_s);
    writer.addSheet(u"clasa a ix-a a"_s).writeText(0, 0, u"a treia"_s);
    writer.addSheet(u"Un nume mult prea lung pentru o foaie de calcul"_s);
    writer.addSheet(u"'"_s);

    const QStringList expected{u"Clasa a IX-a A"_s, u"IX_B_ _2024__"_s, u"clasa a ix-a a (2)"_s,
                               u"Un nume mult prea lung pentru o"_s, u"Foaie5"_s};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(writer.sheetName(i), expected[i]);

    const auto reader = XlsxReader::fromBytes(writer.toBytes());
    // No stray default sheet, in the order added.
    QCOMPARE(reader.sheetNames(), expected);
    QCOMPARE(reader.readSheet(u"IX_B_ _2024__"_s).cell(0, 0).text, u"a doua"_s);
    QCOMPARE(reader.readSheet().cell(0, 0).text, u"prima"_s);
    QCOMPARE(reader.readSheet(u"CLASA A IX-A A (2)"_s).cell(0, 0).text, u"a treia"_s);
}

void TestXlsxRoundTrip::savesToFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Situație școlară.xlsx"_s);
    {
        XlsxWriter writer;
        writer.addSheet(u"Foaie"_s).writeInteger(3, 2, 7);
        writer.save(path);
    }
    const auto data = XlsxReader::fromFile(path).readSheet();
    QCOMPARE(data.rows.size(), 4);
    QVERIFY(data.rows[0].isEmpty());
    QCOMPARE(data.cell(3, 2).toInteger(), 7);

    // A workbook with no sheet added still opens, with one empty sheet.
    XlsxWriter empty;
    QCOMPARE(XlsxReader::fromBytes(empty.toBytes()).sheetNames().size(), 1);

    XlsxWriter unwritable;
    QVERIFY_THROWS_EXCEPTION(DocumentError, unwritable.save(dir.filePath(u"lipsă/x.xlsx"_s)));
}

void TestXlsxRoundTrip::refusesWhatDoesNotFit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("length");

    QTest::newRow("negative row") << -1 << 0 << 1;
    QTest::newRow("past last row") << 1048576 << 0 << 1;
    QTest::newRow("past last column") << 0 << 16384 << 1;
    QTest::newRow("text too long") << 0 << 0 << 32768;
}

void TestXlsxRoundTrip::refusesWhatDoesNotFit()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, length);

    XlsxWriter writer;
    auto sheet = writer.addSheet(u"F"_s);
    QVERIFY_THROWS_EXCEPTION(DocumentError, sheet.writeText(row, column, QString(length, u'x')));
    // The last cell and the longest text that fit are accepted.
    sheet.writeText(1048575, 16383, QString(32767, u'y'));
    const auto reader = XlsxReader::fromBytes(writer.toBytes());
    int seen = 0;
    reader.forEachRow({}, [&](int index, const QList<platform::XlsxCell> &cells) {
        ++seen;
        return index == 1048575 && cells.size() == 16384 && cells.last().text.size() == 32767;
    });
    QCOMPARE(seen, 1);
}

void TestXlsxRoundTrip::refusesWritingAfterSave()
{
    XlsxWriter writer;
    auto sheet = writer.addSheet(u"F"_s);
    writer.toBytes();
    QVERIFY_THROWS_EXCEPTION(DocumentError, sheet.writeInteger(0, 0, 1));
    QVERIFY_THROWS_EXCEPTION(DocumentError, writer.addSheet(u"G"_s));
    QVERIFY_THROWS_EXCEPTION(DocumentError, writer.toBytes());
}

QTEST_GUILESS_MAIN(TestXlsxRoundTrip)
#include "tst_xlsx_round_trip.moc"
