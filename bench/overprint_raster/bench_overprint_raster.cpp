// The print screen's preview: the first page of an A4-landscape PDF (a grid, a tinted frame
// and a few dozen placed texts, like the server's overprint) rasterised at 130 dpi.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_overprint_raster && <build>/bench/overprint_raster/bench_overprint_raster [runs]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "platform/ui/print_pdf.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QByteArray paginaOverprint()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    writer.setResolution(72);
    QPainter p(&writer);
    const double mm = 72 / 25.4;
    p.fillRect(QRectF(0, 0, 297 * mm, 210 * mm), QColor(245, 237, 217));
    p.setPen(QPen(QColor(140, 115, 64), 2));
    p.drawRect(QRectF(8 * mm, 8 * mm, 281 * mm, 194 * mm));
    p.setPen(QPen(QColor(176, 200, 240), 0.4));
    for (int x = 0; x <= 297; x += 10)
        p.drawLine(QPointF(x * mm, 0), QPointF(x * mm, 210 * mm));
    for (int y = 0; y <= 210; y += 10)
        p.drawLine(QPointF(0, y * mm), QPointF(297 * mm, y * mm));
    p.setPen(Qt::black);
    for (int i = 0; i < 40; ++i)
        p.drawText(QPointF((20 + (i % 4) * 65) * mm, (20 + (i / 4) * 18) * mm), u"Câmp %1: Popescu Ștefan"_s.arg(i));
    p.end();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    const QByteArray pdf = paginaOverprint();
    const double cpu0 = bench::cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    QSize size;
    for (int i = 0; i < runs; ++i)
        size = platform::rasterizePdfPage(pdf, 0, 130).size();
    const double ms = double(timer.elapsed()) / runs;
    std::printf("A4 landscape at 130 dpi: %dx%d px, %.1f ms wall, %.1f ms CPU per page (%d runs), peak %ld KB\n",
                size.width(), size.height(), ms, (bench::cpuSeconds() - cpu0) * 1000 / runs, runs, bench::peakRssKb());
    return size.isEmpty() ? 1 : 0;
}
