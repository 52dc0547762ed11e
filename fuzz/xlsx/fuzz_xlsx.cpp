// The workbook reader. An input whose first byte is odd is a whole file as a user might pick
// it; otherwise the rest is a sheet's XML, the shared strings and the styles, split at lines
// "--" and packed into a well-formed workbook.
#include "../common/fuzz_input.h"

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_reader.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz_input::Input input = fuzz_input::split(data, size);
    if (size == 0)
        return 0;
    try {
        const auto reader = platform::XlsxReader::fromBytes(fuzz_input::workbookFrom(input));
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
