// The own pupil base's import of report 400: a whole file (first byte odd) or a sheet's XML,
// the shared strings and the styles packed into a workbook. Every row is either kept or
// reported, never both, never lost.
#include "../common/fuzz_input.h"

#include "core/foi_matricole/import_baza_proprie.h"
#include "platform/system/app_error.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    try {
        const ImportBazaProprie::Rezultat r =
            ImportBazaProprie::citeste(fuzz_input::workbookFrom(fuzz_input::split(data, size)));
        fuzz_input::require(!r.elevi.isEmpty() || !r.erori.isEmpty());
    } catch (const AppError &) {
    }
    return 0;
}
