// Writes and reads a 20,000-row x 12-column workbook with our writer and reader, then runs
// Python's XlsxWriter (write) and openpyxl (read_only, values_only) on the same rows and
// prints the ratios. Goals: reading at least 10x faster than openpyxl, writing at least as
// fast as XlsxWriter. Build in Release for meaningful numbers.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/docs/xlsx_writer.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 20000;
constexpr int kColumns = 12;

double writeOurs(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    platform::XlsxWriter writer;
    auto sheet = writer.addSheet(u"Date"_s);
    for (int r = 0; r < kRows; ++r) {
        sheet.writeInteger(r, 0, r);
        sheet.writeText(r, 1, u"Nume%1"_s.arg(r));
        sheet.writeText(r, 2, u"Prenume %1"_s.arg(r % 97));
        sheet.writeText(r, 3, u"%1"_s.arg(5010101000000LL + r, 13, 10, QChar(u'0')));
        sheet.writeText(r, 4, u"IX-%1"_s.arg(r % 8));
        sheet.writeReal(r, 5, (r % 10) + 0.25);
        sheet.writeReal(r, 6, (r % 9) + 0.5);
        sheet.writeReal(r, 7, (r % 7) + 0.75);
        sheet.writeReal(r, 8, r * 1.5);
        sheet.writeInteger(r, 9, r % 30);
        sheet.writeInteger(r, 10, r % 365);
        sheet.writeText(r, 11, u"observație %1"_s.arg(r % 13));
    }
    writer.save(path);
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double readOurs(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const auto reader = platform::XlsxReader::fromFile(path);
    qint64 cells = 0;
    reader.forEachRow({}, [&](int, const QList<platform::XlsxCell> &row) {
        for (const platform::XlsxCell &cell : row)
            cells += !cell.isEmpty();
        return true;
    });
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (cells != qint64(kRows) * kColumns)
        std::fprintf(stderr, "read %lld cells, expected %d\n", static_cast<long long>(cells), kRows * kColumns);
    return seconds;
}

// Seconds the Python peer reports, or a negative number when it could not run.
double python(const QString &mode, const QString &path)
{
    QProcess process;
    process.start(u"/usr/bin/python3"_s, {QStringLiteral(BENCH_XLSX_DIR) + u"/peers.py"_s, mode, path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        std::fprintf(stderr, "python %s failed: %s\n", qPrintable(mode),
                     process.readAllStandardError().constData());
        return -1;
    }
    return process.readAllStandardOutput().trimmed().toDouble();
}

double best(int runs, const std::function<double()> &run)
{
    double fastest = run();
    for (int i = 1; i < runs; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ours = dir.filePath(u"ours.xlsx"_s);
    const QString theirs = dir.filePath(u"xlsxwriter.xlsx"_s);
    try {
        const int runs = 3;
        const double ourWrite = best(runs, [&] { return writeOurs(ours); });
        const double pyWrite = best(runs, [&] { return python(u"write"_s, theirs); });
        // Both readers read the same file, the one Python's XlsxWriter wrote.
        const double ourRead = best(runs, [&] { return readOurs(theirs); });
        const double pyRead = best(runs, [&] { return python(u"read"_s, theirs); });
        const double ourReadOwn = best(runs, [&] { return readOurs(ours); });

        std::printf("%d rows x %d columns, best of %d\n", kRows, kColumns, runs);
        std::printf("write: ours %.3f s, XlsxWriter %.3f s, ratio %.2fx (goal >= 1)\n", ourWrite, pyWrite,
                    pyWrite / ourWrite);
        std::printf("read:  ours %.3f s, openpyxl %.3f s, ratio %.2fx (goal >= 10)\n", ourRead, pyRead,
                    pyRead / ourRead);
        std::printf("read of our own file: %.3f s\n", ourReadOwn);
    } catch (const DocumentError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
