// The cleaner of the server's SVG images before they are drawn into the answer sheet: what it
// gives back names no file, no other document and no entity, whatever it was given. The input
// is the image's bytes.
#include "../common/fuzz_input.h"

#include "services/pdf_martor_service.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray svg(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString curat = QString::fromUtf8(PdfMartorService::_svgFaraReferinte(svg));
    fuzz_input::require(!curat.contains(QStringLiteral("<!DOCTYPE"), Qt::CaseInsensitive));
    fuzz_input::require(!curat.contains(QStringLiteral("<!ENTITY"), Qt::CaseInsensitive));
    fuzz_input::require(!curat.contains(QStringLiteral("<?xml-stylesheet"), Qt::CaseInsensitive));
    // Every reference left is a data: value.
    static const QRegularExpression href(QStringLiteral(R"(href\s*=\s*("[^"]*"|'[^']*'))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression esteData(QStringLiteral(R"(^["']\s*data:)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(curat); it.hasNext();)
        fuzz_input::require(esteData.match(it.next().captured(1)).hasMatch());
    PdfMartorService::_isSvg(svg);
    return 0;
}
