#include "platform/ui/print_pdf.h"

#include "platform/system/app_error.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

namespace platform {
namespace {

// QPdfDocument reads from the device while it lives; both stay together here.
struct LoadedPdf
{
    explicit LoadedPdf(const QByteArray &bytes) : data(bytes), buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
    bool ok() const { return document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0; }

    QByteArray data;
    QBuffer buffer;
    QPdfDocument document;
};

QImage render(QPdfDocument &doc, int page, qreal dpi)
{
    const QSizeF points = doc.pagePointSize(page);
    const QSize pixels = (points * dpi / 72.0).toSize();
    if (pixels.isEmpty())
        return {};
    const QImage rendered = doc.render(page, pixels);
    if (rendered.isNull())
        return {};
    // Pages come transparent where nothing is drawn; paper is white.
    QImage image(rendered.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, rendered);
    painter.end();
    {
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    return image;
}

} // namespace

int pdfPageCount(const QByteArray &pdf)
{
    LoadedPdf loaded(pdf);
    return loaded.ok() ? loaded.document.pageCount() : 0;
}

QImage rasterizePdfPage(const QByteArray &pdf, int page, qreal dpi)
{
    LoadedPdf loaded(pdf);
    if (!loaded.ok() || page < 0 || page >= loaded.document.pageCount() || dpi <= 0)
        return {};
    return render(loaded.document, page, dpi);
}

QImage rasterizeReadablePdfPage(const QByteArray &pdf, int page, qreal dpi)
{
    LoadedPdf loaded(pdf);
    // QtPdf reports a document without pages as an error with no reason; only a reason means
    // bytes it could not read.
    if (loaded.document.error() != QPdfDocument::Error::None)
        throw AppError(QStringLiteral("Documentul PDF primit nu poate fi citit."));
    if (!loaded.ok() || page < 0 || page >= loaded.document.pageCount() || dpi <= 0)
        return {};
    return render(loaded.document, page, dpi);
}

bool printPdf(const QByteArray &pdf, QPrinter *printer)
{
    LoadedPdf loaded(pdf);
    if (!printer || !loaded.ok())
        return false;
    QPdfDocument &doc = loaded.document;
    printer->setFullPage(true);
    auto orientationOf = [&](int page) {
        const QSizeF s = doc.pagePointSize(page);
        return s.width() > s.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    };
    int from = 0;
    int to = doc.pageCount() - 1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::clamp(printer->fromPage() - 1, 0, to);
        to = std::clamp(printer->toPage() > 0 ? printer->toPage() - 1 : to, from, to);
    }
    printer->setPageOrientation(orientationOf(from));
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Printer drivers take a bitmap of the page; 300 dpi keeps text sharp and memory modest.
    const qreal dpi = std::min<qreal>(printer->resolution(), 300);
    for (int page = from; page <= to; ++page) {
        if (page > from) {
            printer->setPageOrientation(orientationOf(page));
            if (!printer->newPage()) {
                painter.end();
                return false;
            }
        }
        const QImage image = render(doc, page, dpi);
        const QSizeF points = doc.pagePointSize(page);
        const qreal scale = printer->resolution() / 72.0;
        painter.drawImage(QRectF(0, 0, points.width() * scale, points.height() * scale), image);
    }
    return painter.end();
}

} // namespace platform
