// The aSc Timetables workbook import: a whole file (first byte odd) or a sheet's XML, the
// shared strings and the styles packed into a workbook. Every failure is an `AppError`.
#include "../common/fuzz_input.h"

#include "core/orar/asc_import_service.h"
#include "platform/system/app_error.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    try {
        const AscOrar orar = AscImportService::parse(fuzz_input::workbookFrom(fuzz_input::split(data, size)));
        (void)orar.tripleteUnice();
    } catch (const AppError &) {
    }
    return 0;
}
