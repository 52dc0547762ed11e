// A 200-page table document (25 rows × 8 columns a page, repeated heading row, "Pagina n / N"
// footers) timed with our layout engine and with reportlab in the same run.
//
// Not a test and not run by CI. Needs Debian's reportlab for the comparison:
//     apt-get install python3-reportlab     (it installs for /usr/bin/python3 only)
// Build and run:
//     cmake --build <build> --target bench_pdf_table && <build>/bench/pdf_table/bench_pdf_table [pages [ours]]
// (a Release build without sanitizers gives the meaningful figures; "ours" skips reportlab.)

#include "../bench_masuri.h"
#include "platform/pdf/pdf_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRowsPerPage = 25;

// Keep in step with reportlab_table.py.
QList<pdf::Cell> cells(int i)
{
    return {QString::number(i + 1),
            u"Elev Școlărescu %1"_s.arg(i + 1),
            QString::number(5010101000000LL + qint64(i) * 7919).rightJustified(13, u'0'),
            u"a %1-a %2"_s.arg(i % 2 ? u"IX"_s : u"X"_s).arg(QChar(u"ABCD"[i % 4])),
            u"%1.%2.2026"_s.arg(1 + i % 28, 2, 10, QChar(u'0')).arg(1 + i % 12, 2, 10, QChar(u'0')),
            QString::number(5 + i % 6),
            QString::number(i % 9),
            u"Țară, județ, oraș"_s};
}

void buildDocument(pdf::Document &doc, int pages)
{
    doc.setTitle(u"Tabel"_s);
    doc.setFonts(pdf::Fonts::roboto());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(36));
    flow.setFooter([](const pdf::PageInfo &p) {
        return pdf::Column({pdf::VSpace(8), pdf::Text(u"Pagina %1 / %2"_s.arg(p.number).arg(p.count))
                                                .size(8).color(QColor(0x9E, 0x9E, 0x9E)).align(pdf::Align::End)});
    });
    using pdf::TableColumn;
    pdf::Table table({TableColumn::fixed(34), TableColumn::fixed(114), TableColumn::fixed(80), TableColumn::fixed(50),
                      TableColumn::fixed(58), TableColumn::fixed(34), TableColumn::fixed(44), TableColumn::flex()});
    table.grid(pdf::GridStyle::Full, 0.5, QColor(0xE0, 0xE0, 0xE0))
        .zebra(QColor(0xFA, 0xFA, 0xFA))
        .headingStyle(QColor(0x0D, 0x47, 0xA1), Qt::white)
        .textStyle(9)
        .cellPadding(QMarginsF(4, 8.25, 4, 8.25));
    table.heading({u"Nr."_s, u"Nume și prenume"_s, u"CNP"_s, u"Clasa"_s, u"Data"_s, u"Nota"_s, u"Absențe"_s,
                   u"Localitate"_s});
    for (int i = 0; i < pages * kRowsPerPage; ++i)
        table.row(cells(i));
    flow.add(table);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    const QString dir = QDir::tempPath();

    // One small warm-up so font registration is not counted.
    {
        pdf::Document warm;
        buildDocument(warm, 1);
        warm.toPdf();
    }
    const long rssBefore = bench::peakRssKb();
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = bench::cpuSeconds();
    pdf::Document doc;
    buildDocument(doc, pages);
    const QByteArray ours = doc.toPdf();
    const double ourWall = timer.nsecsElapsed() / 1e9;
    const double ourSeconds = bench::cpuSeconds() - cpuBefore;
    const long rssAfter = bench::peakRssKb();
    const int count = doc.layout().pageCount;
    QFile out(dir + u"/bench_pdf_table_ours.pdf"_s);
    if (out.open(QIODevice::WriteOnly))
        out.write(ours);
    out.close();
    std::printf("ours:      %d pages (asked %d), %.3f s CPU (%.3f s wall), %lld bytes, peak RSS +%ld KiB\n", count,
                pages, ourSeconds, ourWall, static_cast<long long>(ours.size()), rssAfter - rssBefore);

    if (argc > 2 && QByteArray(argv[2]) == "ours")
        return 0; // for profiling our side alone
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {QStringLiteral(BENCH_REPORTLAB_SCRIPT), dir + u"/bench_pdf_table_reportlab.pdf"_s,
                                         QString::number(pages), QStringLiteral(BENCH_FONTS_DIR)});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::printf("reportlab: not run (%s)\n", python.readAllStandardError().constData());
        std::printf("           install it with: apt-get install python3-reportlab\n");
        return 0;
    }
    const QStringList parts = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u' ');
    // Timed inside the script, from font registration to the written file, like ours.
    const double theirWall = parts.value(0).toDouble();
    const double theirSeconds = parts.value(1).toDouble();
    const double theirBytes = parts.value(2).toDouble();
    std::printf("reportlab: %.3f s CPU (%.3f s wall), %.0f bytes\n", theirSeconds, theirWall,
                theirBytes);
    std::printf("speed: %.2fx faster (goal >= 3)   size: %.2fx reportlab's (goal <= 1.5)\n", theirSeconds / ourSeconds,
                ours.size() / theirBytes);
    return 0;
}
