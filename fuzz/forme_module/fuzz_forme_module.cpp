// The reply shapes of the teacher's, the registry's and the questionnaires' request layers,
// and the records the pupil's, the forum's and the questionnaires' lists are read into. The
// reply is built as for the school server's shapes (the first byte picks status and body
// kind). A list read in pieces from the bytes must hold as many records as its whole reading.
#include "../common/fuzz_raspuns.h"

#include "core/api/registru_api.h"
#include "core/api_service.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/chestionare/chestionare_http.h"
#include "core/forum/forum_api_provider.h"
#include "foundation/json_lista.h"
#include "foundation/json_util.h"
#include "models/elev_models.h"
#include "models/forum_models.h"
#include "core/sesiune/auth_provider.h"
#include "models/cadre_models.h"
#include "models/teste_models.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

// The teacher's service is built from the session; no request is made here.
ApiService &ApiService::instance()
{
    std::abort();
}
AuthNotifier &authProvider()
{
    std::abort();
}

namespace {

// The list under `cheie` read whole and, from the bytes, one element at a time.
template<typename Record>
void laFel(const QByteArray &corp, const QString &cheie)
{
    std::optional<QList<Record>> bucati;
    const QByteArray utf8 = cheie.toUtf8();
    if (const std::optional<json::ListaSeparata> lista = json::separaLista(corp, {QByteArrayView(utf8)}))
        bucati = json::inregistrari<Record>(corp, lista->elemente);
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(corp, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return;
    try {
        const QList<Record> intregi = json::records<Record>(doc.object().value(cheie), cheie);
        fuzz_input::require(!bucati || bucati->size() == intregi.size());
    } catch (const ApiRaspunsInvalid &) {
        fuzz_input::require(!bucati);   // what fails whole cannot read in pieces
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto [input, r] = fuzz_input::cuRaspuns(data, size);
    using fuzz_input::citeste;

    citeste([&] { cadre_raspuns::obiect(r); });
    citeste([&] { cadre_raspuns::lenient(r); });
    citeste([&] { cadre_raspuns::strict(r, u"Eroare."_s); });
    citeste([&] { cadre_raspuns::script(r); });
    citeste([&] { cadre_raspuns::listaDin(cadre_raspuns::date(cadre_raspuns::raw(r)), u"lista"_s); });
    citeste([&] { cadre_raspuns::mesajSau(cadre_raspuns::raw(r), u"x"_s); });

    citeste([&] { RegistruClient::_verifica(r); });
    citeste([&] { RegistruClient::_raspuns(r); });
    citeste([&] { RegistruClient::_document(r, u"application/pdf"_s); });

    citeste([&] { chestionare_http::jsonGol(r); });
    citeste([&] {
        const QJsonObject date = chestionare_http::dataObiect(r.object());
        chestionare_http::obiecteDin(date, u"lista"_s);
        chestionare_http::intregDin(date, u"id"_s);
    });

    laFel<AnScolar>(input.rest, u"data"_s);
    laFel<NotaCatalog>(input.rest, u"data"_s);
    laFel<CarnetEntry>(input.rest, u"data"_s);
    laFel<ForumTema>(input.rest, u"teme"_s);
    laFel<ForumRaspuns>(input.rest, u"raspunsuri"_s);
    laFel<ForumCategorie>(input.rest, u"categorii"_s);
    laFel<Chestionar>(input.rest, u"data"_s);
    laFel<IntrebareDB>(input.rest, u"data"_s);
    laFel<Trimitere>(input.rest, u"data"_s);
    laFel<Student>(input.rest, u"data"_s);
    laFel<Grade>(input.rest, u"note"_s);
    laFel<Subject>(input.rest, u"data"_s);
    citeste([&] { DetaliiElev::fromJson(r.object()); });
    ForumApiService::idDin(r.object().value(u"id_raspuns"_s));
    return 0;
}
