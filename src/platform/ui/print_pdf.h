#pragma once

#include <QtGlobal>

class QByteArray;
class QImage;
class QPrinter;

namespace platform {

// Pages of a PDF held in memory, for previews, printing and thumbnails of server PDFs.
int pdfPageCount(const QByteArray &pdf);
// One page (from 0) at `dpi`; a null image when the bytes are not a PDF or the page is missing.
QImage rasterizePdfPage(const QByteArray &pdf, int page, qreal dpi);
// The same for a preview that must tell the two apart: bytes the reader cannot load throw
// AppError; a readable document without that page gives a null image.
QImage rasterizeReadablePdfPage(const QByteArray &pdf, int page, qreal dpi);
// Prints every page at its own size (100 %, no fitting to the paper) in the printer's
// orientation per page. False when the bytes are not a PDF or the printer refused.
bool printPdf(const QByteArray &pdf, QPrinter *printer);

} // namespace platform
