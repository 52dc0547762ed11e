// libFuzzer target for the workbook reader. Built and run by ./run, not by CMake.
//
// An input whose first byte is odd is a whole file as a user might pick it. Otherwise the
// rest is split at "\n--\n" into a sheet's XML, the shared strings and the styles, packed
// into a well-formed workbook: random bytes rarely survive ZIP's checksums, so this mode
// reaches the XML readers.
#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/docs/zip_archive.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray workbookFrom(const QByteArray &input)
{
    const QList<QByteArray> parts = input.split('\n');
    QList<QByteArray> sections{QByteArray()};
    for (const QByteArray &line : parts) {
        if (line == "--" && sections.size() < 3)
            sections.append(QByteArray());
        else
            sections.last() += line + '\n';
    }
    while (sections.size() < 3)
        sections.append(QByteArray());

    platform::ZipWriter zip;
    zip.add(u"_rels/.rels"_s,
            "<Relationships><Relationship Id=\"r1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "</Relationships>");
    zip.add(u"xl/workbook.xml"_s,
            "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"F\" r:id=\"r1\"/></sheets></workbook>");
    zip.add(u"xl/_rels/workbook.xml.rels"_s,
            "<Relationships><Relationship Id=\"r1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "</Relationships>");
    zip.add(u"xl/worksheets/sheet1.xml"_s, sections[0]);
    zip.add(u"xl/sharedStrings.xml"_s, sections[1]);
    zip.add(u"xl/styles.xml"_s, sections[2]);
    return zip.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    try {
        const QByteArray bytes = (data[0] & 1) ? rest : workbookFrom(rest);
        const auto reader = platform::XlsxReader::fromBytes(bytes);
        for (const QString &name : reader.sheetNames()) {
            const auto sheet = reader.readSheet(name);
            for (const auto &row : sheet.rows) {
                for (const auto &cell : row)
                    (void)cell.toString();
            }
        }
    } catch (const DocumentError &) {
        // A clear refusal is the expected outcome for most inputs.
    }
    return 0;
}
