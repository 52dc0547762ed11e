// The questionnaire exchange file as a teacher imports it: read, then the lines the remapping
// dialog shows from it.
#include "../common/fuzz_input.h"

#include "core/chestionare/teste_schimb.h"

#include <variant>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto citit = teste::citesteFisierSchimb(bytes);
    if (const JsonOrdonat *fisier = std::get_if<JsonOrdonat>(&citit)) {
        (void)teste::linieSursa(*fisier);
        (void)teste::titluImplicit(*fisier);
        (void)teste::textSchimb(*fisier, u"format"_s);
    } else {
        fuzz_input::require(!std::get<QString>(citit).isEmpty());
    }
    return 0;
}
