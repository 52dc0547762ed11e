// The BAC results and SIIIR report 400 imports, both on every input: a whole file (first byte
// odd) or a sheet's XML, the shared strings and the styles packed into a workbook.
#include "../common/fuzz_input.h"

#include "core/statistici/cititor_import.h"
#include "platform/system/app_error.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray workbook = fuzz_input::workbookFrom(fuzz_input::split(data, size));
    for (auto citeste : {&import_stat::citesteBac, &import_stat::citesteStat400}) {
        try {
            const import_stat::Citire citire = citeste(workbook);
            fuzz_input::require(citire.sarite >= 0);
        } catch (const AppError &) {
        }
    }
    return 0;
}
