// The reply shapes of the school server's modules beyond the common ones: the administration's
// workbooks, the attendance book's PDFs, the reports' text-or-file replies, the record sheets',
// the register's, the works', the inspection's, the scholarships' and the overprint's
// readings, and the canteen's lists split from the bytes (which must hold what the whole
// reply's list holds). The reply is built as for the common shapes (the first byte picks
// status and body kind).
#include "../common/fuzz_raspuns.h"

#include "core/api/api_admin.h"
#include "core/api/api_burse.h"
#include "core/api/api_cantina.h"
#include "core/api/api_condica.h"
#include "core/api/api_diplome.h"
#include "core/api/api_foi_matricole.h"
#include "core/api/api_lucrari.h"
#include "core/api/api_rapoarte.h"
#include "core/api/api_registru_matricol.h"
#include "core/api/api_scim.h"
#include "core/api/overprint_raspuns.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

// Only the overprint's requests write millimetres; none is made here.
QString ApiDiplome::mmInCerere(double)
{
    std::abort();
}

namespace {

class Forme : public ApiAdmin, public ApiBurse, public ApiCantina, public ApiCondica, public ApiFoiMatricole,
              public ApiLucrari, public ApiRapoarte, public ApiRegistruMatricol, public ApiScim
{
public:
    using ApiBurse::_burseArunca;
    using ApiCantina::_cantinaSepara;
    using ApiCantina::PeInregistrare;
    using ApiCondica::_condicaDate;
    using ApiCondica::_condicaLista;
    using ApiFoiMatricole::_fmCorp;
    using ApiFoiMatricole::_fmFlag;
    using ApiLucrari::_refuzScoalaLucrari;
    using ApiRegistruMatricol::_rmSimplu;
    using ApiScim::_scimData;
};

// The canteen's list split from the bytes holds what the whole reply's list holds.
void cantinaLaFel(const QByteArray &corp)
{
    net::HttpReply bytes;
    bytes.status = 200;
    bytes.kind = net::HttpReply::BodyKind::Bytes;
    bytes.raw = corp;
    bytes.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    QJsonArray bucati;
    QList<json::LocElement> locuri;
    const Forme::PeInregistrare fiecare = [&bucati](const QJsonObject &o, qsizetype, qsizetype) {
        bucati.append(QJsonValue(o));
    };
    if (!Forme::_cantinaSepara(bytes, u"data"_s, fiecare, &locuri))
        return;
    fuzz_input::require(bucati.size() == locuri.size());
    const QJsonDocument doc = QJsonDocument::fromJson(corp);
    if (doc.isObject() && doc.object().value(u"data"_s).isArray())
        fuzz_input::require(doc.object().value(u"data"_s).toArray() == bucati);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto [input, r] = fuzz_input::cuRaspuns(data, size);
    using fuzz_input::citeste;
    citeste([&] { Forme::_verificaXlsx(input.rest); });
    citeste([&] { Forme::_burseArunca(r, u"Eroare."_s); });
    citeste([&] { Forme::_condicaDate(r); });
    citeste([&] { Forme::_condicaLista(r, u"lista"_s); });
    citeste([&] { Forme::_textSauFisier(r); });
    citeste([&] { Forme::_fmCorp(r); });
    citeste([&] { Forme::_fmFlag(r); });
    citeste([&] { Forme::_rmSimplu(r); });
    citeste([&] { Forme::_scimData(r); });
    citeste([&] { Forme::_refuzScoalaLucrari(r); });
    citeste([&] { cantinaLaFel(input.rest); });
    citeste([&] {
        const QJsonObject date = overprint_raspuns::date(r);
        overprint_raspuns::mapuri(date, u"campuri"_s);
        overprint_raspuns::texte(date, u"fonturi"_s);
        overprint_raspuns::calibrare(date);
    });
    citeste([&] { overprint_raspuns::mesajServer(r); });
    citeste([&] { overprint_raspuns::judecaLayoutSave(r, u"Eroare."_s); });
    return 0;
}
