#include <QStandardPaths>
#include <QTest>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/docs/zip_archive.h"

using namespace Qt::StringLiterals;
using platform::ZipReader;
using platform::ZipWriter;

class TestZipArchive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void roundTrip();
    void toFileAndFromDisk();
    void readsOtherWriters();
    void refusals_data();
    void refusals();
    void limitsWhatIsUnpacked();
    void budgetRefusesOnOpening_data();
    void budgetRefusesOnOpening();
};

void TestZipArchive::roundTrip()
{
    QByteArray binary(70000, '\0');
    QRandomGenerator generator(7);
    for (char &c : binary)
        c = static_cast<char>(generator.bounded(256));
    const QByteArray repetitive = QByteArray("<w:p>text</w:p>").repeated(5000);

    ZipWriter writer;
    writer.add(u"[Content_Types].xml"_s, "<Types/>");
    writer.add(u"word/"_s, {});
    writer.add(u"word/document.xml"_s, repetitive);
    writer.add(u"Lucrări/Ștefan Țăranu.pdf"_s, binary);
    writer.add(u"gol.txt"_s, {});
    const QByteArray zip = writer.finish();
    // Deflate, not stored.
    QVERIFY(zip.size() < repetitive.size() / 10 + binary.size() + 2000);

    const auto reader = ZipReader::fromBytes(zip);
    QCOMPARE(reader.names(), (QStringList{u"[Content_Types].xml"_s, u"word/"_s, u"word/document.xml"_s,
                                          u"Lucrări/Ștefan Țăranu.pdf"_s, u"gol.txt"_s}));
    QCOMPARE(reader.read(u"word/document.xml"_s), repetitive);
    QCOMPARE(reader.read(u"Lucrări/Ștefan Țăranu.pdf"_s), binary);
    QCOMPARE(reader.read(u"gol.txt"_s), QByteArray());
    QVERIFY(reader.contains(u"word/"_s));
    QVERIFY(!reader.contains(u"WORD/DOCUMENT.XML"_s));
    // Entries read in any order, twice.
    QCOMPARE(reader.read(u"[Content_Types].xml"_s), QByteArray("<Types/>"));
    QCOMPARE(reader.read(u"word/document.xml"_s), repetitive);
}

void TestZipArchive::toFileAndFromDisk()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"sursă.bin"_s);
    QByteArray big = QByteArray("0123456789abcdef").repeated(40000); // several copy pieces
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(big);
    }
    const QString path = dir.filePath(u"arhivă.zip"_s);
    {
        ZipWriter writer(path);
        writer.addFile(u"date/sursă.bin"_s, source);
        writer.add(u"notă.txt"_s, "ok");
        QVERIFY(writer.finish().isEmpty());
    }
    const auto reader = ZipReader::fromFile(path);
    QCOMPARE(reader.read(u"date/sursă.bin"_s), big);
    QCOMPARE(reader.read(u"notă.txt"_s), QByteArray("ok"));

    // An archive abandoned half way leaves the older file as it was.
    {
        ZipWriter writer(path);
        writer.add(u"altceva.txt"_s, "x");
    }
    QCOMPARE(ZipReader::fromFile(path).names().size(), 2);

    ZipWriter writer;
    QVERIFY_THROWS_EXCEPTION(DocumentError, writer.addFile(u"x"_s, dir.filePath(u"lipsă"_s)));
    QVERIFY_THROWS_EXCEPTION(DocumentError, ZipReader::fromFile(dir.filePath(u"lipsă.zip"_s)));
    QVERIFY_THROWS_EXCEPTION(DocumentError, ZipWriter(dir.filePath(u"nu/există/a.zip"_s)));
}

void TestZipArchive::readsOtherWriters()
{
    // libxlsxwriter packs with its own minizip.
    platform::XlsxWriter xlsx;
    xlsx.addSheet(u"Foaie"_s).writeText(0, 0, u"x"_s);
    const auto reader = ZipReader::fromBytes(xlsx.toBytes());
    QVERIFY(reader.contains(u"xl/workbook.xml"_s));
    QVERIFY(reader.read(u"xl/workbook.xml"_s).contains("Foaie"));
}

void TestZipArchive::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("absolute") << u"/etc/passwd"_s;
    QTest::newRow("backslash") << u"..\\x.txt"_s;
}

void TestZipArchive::refusals()
{
    QFETCH(QString, name);
    ZipWriter writer;
    QVERIFY_THROWS_EXCEPTION(DocumentError, writer.add(name, "x"));
    writer.finish();
    QVERIFY_THROWS_EXCEPTION(DocumentError, writer.add(u"ok.txt"_s, "x"));
    QVERIFY_THROWS_EXCEPTION(DocumentError, writer.finish());
}

void TestZipArchive::limitsWhatIsUnpacked()
{
    ZipWriter writer;
    writer.add(u"mare.txt"_s, QByteArray(100000, 'a'));
    const QByteArray zip = writer.finish();
    const auto reader = ZipReader::fromBytes(zip);
    QVERIFY_THROWS_EXCEPTION(DocumentError, reader.read(u"mare.txt"_s, 99999));
    QCOMPARE(reader.read(u"mare.txt"_s, 100000).size(), 100000);
    QVERIFY_THROWS_EXCEPTION(DocumentError, reader.read(u"lipsă.txt"_s));

    try {
        ZipReader::fromBytes("nu este o arhivă");
        QFAIL("no failure");
    } catch (const DocumentError &error) {
        QCOMPARE(error.message(), u"Fișierul nu este o arhivă ZIP validă."_s);
    }
    QVERIFY_THROWS_EXCEPTION(DocumentError, ZipReader::fromBytes(zip.left(zip.size() - 10)));
    // A damaged entry fails on reading, never returns partial data.
    QByteArray damaged = zip;
    for (qsizetype i = 60; i < 80; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x33);
    QVERIFY_THROWS_EXCEPTION(DocumentError, ZipReader::fromBytes(damaged).read(u"mare.txt"_s));
}

namespace {

QByteArray zipCuIntrari(int intrari, qsizetype marime)
{
    ZipWriter writer;
    for (int i = 0; i < intrari; ++i)
        writer.add(u"parte%1.xml"_s.arg(i), QByteArray(marime, 'z'));
    return writer.finish();
}

// The archive's one entry claims `declarat` unpacked bytes in both of its headers.
QByteArray cuMarimeDeclarata(QByteArray zip, quint32 declarat)
{
    auto scrie = [&](qsizetype at) {
        for (int b = 0; b < 4; ++b)
            zip[at + b] = static_cast<char>((declarat >> (8 * b)) & 0xFF);
    };
    scrie(22); // the local header starts the archive
    const qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
    scrie(central + 24);
    return zip;
}

} // namespace

// Entries and unpacked bytes are counted from the archive's directory before anything is
// unpacked: a small file past a limit is refused as a whole, with the limit in its message.
void TestZipArchive::budgetRefusesOnOpening_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<qsizetype>("entries"); // 0: the reader's own budget
    QTest::addColumn<qint64>("totalBytes");
    QTest::addColumn<QString>("message"); // empty: opens and reads
    const QString multe = u"Fișierul are prea multe părți pentru a fi citit (peste %1)."_s;
    const QString mare = u"Fișierul este prea mare pentru a fi citit: conținutul lui are peste %1 după dezarhivare."_s;
    ZipWriter foldere;
    for (int i = 0; i <= 10'000; ++i)
        foldere.add(u"d%1/"_s.arg(i), {});
    QTest::newRow("10,001 entries") << foldere.finish() << qsizetype(0) << 0LL << multe.arg(u"10.000"_s);
    QTest::newRow("4 entries, budget 3") << zipCuIntrari(4, 1) << qsizetype(3) << 0LL << multe.arg(u"3"_s);
    QTest::newRow("3 entries, budget 3") << zipCuIntrari(3, 1) << qsizetype(3) << 0LL << QString();
    QTest::newRow("two parts past 1 MB together")
        << zipCuIntrari(2, 600 * 1024) << qsizetype(0) << 1024LL * 1024 << mare.arg(u"1 MB"_s);
    QTest::newRow("two parts of exactly 1 MB together")
        << zipCuIntrari(2, 512 * 1024) << qsizetype(0) << 1024LL * 1024 << QString();
    QTest::newRow("a part declaring 2 GB") << cuMarimeDeclarata(zipCuIntrari(1, 10), 0x7FFFFFFF) << qsizetype(0)
                                           << 0LL << mare.arg(u"1.024 MB"_s);
}

void TestZipArchive::budgetRefusesOnOpening()
{
    QFETCH(QByteArray, zip);
    QFETCH(qsizetype, entries);
    QFETCH(qint64, totalBytes);
    QFETCH(QString, message);
    platform::ZipBudget budget;
    if (entries > 0)
        budget.entries = entries;
    if (totalBytes > 0)
        budget.totalBytes = totalBytes;
    try {
        const auto reader = ZipReader::fromBytes(zip, budget);
        for (const QString &name : reader.names())
            reader.read(name);
        QCOMPARE(QString(), message);
    } catch (const DocumentError &error) {
        QCOMPARE(error.message(), message);
    }
}

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_zip_archive.moc"
