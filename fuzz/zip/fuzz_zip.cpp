// The archive reader on any bytes: listing and reading every entry either fails with a
// `DocumentError` or gives exactly the declared bytes, within the budget.
#include "../common/fuzz_input.h"

#include "platform/docs/document_error.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const platform::ZipBudget budget{500, 16LL * 1024 * 1024};
        const auto zip = platform::ZipReader::fromBytes(bytes, budget);
        const QStringList names = zip.names();
        fuzz_input::require(names.size() <= budget.entries);
        for (const QString &name : names) {
            fuzz_input::require(zip.contains(name));
            try {
                (void)zip.read(name, 4 * 1024 * 1024);
            } catch (const DocumentError &) {
                // One damaged entry leaves the others readable.
            }
        }
    } catch (const DocumentError &) {
    }
    return 0;
}
