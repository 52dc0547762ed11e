// The checks of documents the server sends before they are written or opened: the canteen's
// e-invoice (Base64 of XML inside the reply), the scholarships' and the secretariat reports'
// files, and the contracts' and the portfolio's readings of a reply. The reply is built as for
// the school server's shapes (the first byte picks status and body kind). An e-invoice let
// through is well-formed XML under a name that is safe to create.
#include "../common/fuzz_raspuns.h"

#include "core/burse/burse_taburi.h"
#include "core/cantina/cantina_factura_logic.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/rapoarte/rapoarte_secretar.h"
#include "core/sesiune/auth_provider.h"

#include <QXmlStreamReader>

#include <cstdlib>

using namespace Qt::StringLiterals;

// The session is not read here.
AuthNotifier &authProvider()
{
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto [input, r] = fuzz_input::cuRaspuns(data, size);
    using fuzz_input::citeste;

    const cantina::XmlDescarcat xml = cantina::xmlDinRaspuns(r.object());
    if (xml.eroare.isEmpty()) {
        QXmlStreamReader cititor(xml.bytes);
        while (!cititor.atEnd())
            cititor.readNext();
        fuzz_input::require(!cititor.hasError() && !xml.fisier.contains(u'/') && !xml.fisier.contains(u'\\'));
    }
    for (const burse::FelDocument fel : {burse::FelDocument::Pdf, burse::FelDocument::Xlsx, burse::FelDocument::Xml})
        burse::verificaDocument(input.rest, fel);
    static_cast<void>(rapoarte_secretar::verificaBytes(input.rest));
    citeste([&] { contracte::ContracteAdminService::_unwrap(r); });
    citeste([&] { PortofoliuApiService::textRaspunsInvalid(r); });
    return 0;
}
