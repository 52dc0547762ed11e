// The Word template readers and the placeholder filling. An input whose first byte is odd is a
// whole .docx as a user might upload it; otherwise the rest is the main part, a header and a
// footer, split at lines "--" and packed into a well-formed package. The filled package must
// open again and hold the same entries in the same order.
#include "../common/fuzz_input.h"

#include "platform/docs/document_error.h"
#include "services/docx_placeholder_service.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace {

QByteArray docxFrom(const fuzz_input::Input &input)
{
    if (input.wholeFile)
        return input.rest;
    const QList<QByteArray> p = fuzz_input::parts(input.rest, 3);
    platform::ZipWriter zip;
    zip.add(u"[Content_Types].xml"_s, "<Types/>");
    zip.add(u"word/document.xml"_s, p[0]);
    zip.add(u"word/header1.xml"_s, p[1]);
    zip.add(u"word/footer1.xml"_s, p[2]);
    zip.add(u"word/media/image1.png"_s, "\x89PNG{{nume}}");
    return zip.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const fuzz_input::Input input = fuzz_input::split(data, size);
    const QMap<QString, QString> valori{{u"nume"_s, u"Ana & <Ion> \u0001\"'"_s}, {u"gol"_s, QString()},
                                        {u"data"_s, u"01.09.2025"_s}};
    // The text rules alone, on the raw input as one part's XML.
    const QString xml = QString::fromUtf8(input.rest);
    (void)DocxPlaceholderService::_replacePlaceholders(DocxPlaceholderService::_normalizeRunsForPlaceholders(xml), valori);
    try {
        const QByteArray docx = docxFrom(input);
        (void)DocxPlaceholderService::extractPlaceholders(docx);
        (void)DocxPlaceholderService::extractPlaceholdersWithContext(docx);
        const QByteArray umplut = DocxPlaceholderService::substitute(docx, valori);
        fuzz_input::require(platform::ZipReader::fromBytes(umplut).names() == platform::ZipReader::fromBytes(docx).names());
    } catch (const DocumentError &) {
    }
    return 0;
}
