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
    // No declaration or instruction that could name a file is left whole (one left open makes
    // the document one no reader takes).
    static const QRegularExpression declaratie(QStringLiteral(R"(<!(DOCTYPE|ENTITY).*>|<\?xml-stylesheet.*\?>)"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
    fuzz_input::require(!declaratie.match(curat).hasMatch());
    // Every reference left (an attribute, so after a blank, as XML has them) is a data: value.
    static const QRegularExpression href(QStringLiteral(R"(\s(?:[A-Za-z_][\w.-]*:)?href\s*=\s*("[^"]*"|'[^']*'))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression esteData(QStringLiteral(R"(^["']\s*data:)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(curat); it.hasNext();)
        fuzz_input::require(esteData.match(it.next().captured(1)).hasMatch());
    PdfMartorService::_isSvg(svg);
    return 0;
}
