// The reading shapes of the school server's replies. The first byte picks the status and
// whether the body comes as JSON (as the client decodes it when the server declares JSON),
// as text or as bytes; the rest is the body. Each shape either reads the reply or fails with
// one of the client's own exceptions.
#include "../common/fuzz_raspuns.h"

#include "core/api/api_core.h"

using namespace Qt::StringLiterals;

namespace {

class Forme : public ApiCore
{
public:
    using ApiCore::_bibParse;
    using ApiCore::_dataLista;
    using ApiCore::_dataListaMapuri;
    using ApiCore::_dataMap;
    using ApiCore::_date;
    using ApiCore::_fisierNumit;
    using ApiCore::_genOrarRaspuns;
    using ApiCore::_incArunca;
    using ApiCore::_raspunsIntreg;
    using ApiCore::_refuzInOcteti;
    using ApiCore::_verificaPdf;
    using ApiCore::_verificaPdfSauXlsx;
    using ApiCore::_verificat;
    using ApiCore::DacaNuEObiect;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const net::HttpReply r = fuzz_input::raspuns(fuzz_input::split(data, size));
    using fuzz_input::citeste;
    citeste([&] { Forme::_bibParse(r); });
    citeste([&] { Forme::_verificat(r, u"Eroare."_s); });
    citeste([&] { Forme::_verificat(r, u"Eroare."_s, Forme::DacaNuEObiect::TextFix); });
    citeste([&] { Forme::_date(r.object()); });
    citeste([&] { Forme::_dataLista(r, u"ani"_s); });
    citeste([&] { Forme::_dataListaMapuri(r, u"ani"_s); });
    citeste([&] { Forme::_dataMap(r); });
    citeste([&] { Forme::_raspunsIntreg(r); });
    citeste([&] { Forme::_raspunsIntreg(r, true); });
    citeste([&] { Forme::_verificaPdf(r); });
    citeste([&] { Forme::_verificaPdfSauXlsx(r); });
    citeste([&] { Forme::_refuzInOcteti(r.raw); });
    citeste([&] { Forme::_fisierNumit(r, 7); });
    citeste([&] { Forme::_genOrarRaspuns(r); });
    citeste([&] { Forme::_incArunca(r); });
    return 0;
}
