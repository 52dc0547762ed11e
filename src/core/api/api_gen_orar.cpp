/*
 * Turns each timetable operation into one request named by its action word. Reads pass through
 * _genOrarGet, with any extra parameters in a net::Query, and writes pass through _genOrarPost
 * with a JSON body; both take the school year's id beside the action. Operations that answer a
 * list hand the data on to _genOrarLista with the key to read. Sending e-mail is the exception: it
 * builds its own request, sets its own limits and judges the reply itself. The methods here keep
 * no state between calls.
 */
#include "core/api/api_gen_orar.h"

#include "foundation/json_util.h"

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Gives a JSON number, so true travels as 1 and false as 0, not as the JSON words true and false.
int flagGenOrar(bool on)
{
    return on ? 1 : 0;
}

} // namespace

QList<QJsonObject> ApiGenOrar::_genOrarLista(const QJsonObject &data, const QString &cheie)
{
    // The key goes in twice: once to find the value and once as a name handed to json::objects
    // beside it.
    return json::objects(data.value(cheie), cheie);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarClopotelCalendar(int idAnScolar)
{
    co_return co_await _genOrarGet(u"clopotel_calendar"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarWhoami(int idAnScolar)
{
    co_return co_await _genOrarGet(u"whoami"_s, idAnScolar);
}

QCoro::Task<QList<QJsonObject>> ApiGenOrar::genOrarClase(int idAnScolar)
{
    // The action and the key differ: "clase_lista" is asked for, the list sits under "clase". The
    // inner await finishes before the list is read.
    co_return _genOrarLista(co_await _genOrarGet(u"clase_lista"_s, idAnScolar), u"clase"_s);
}

QCoro::Task<QList<QJsonObject>> ApiGenOrar::genOrarPropuneriUnitate(int idAnScolar)
{
    co_return _genOrarLista(co_await _genOrarGet(u"propuneri_unitate"_s, idAnScolar), u"propuneri"_s);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarPropunereGet(int idAnScolar, int codClasa)
{
    // The class is chosen by "cod_clasa_siiir" here, while genOrarCatalogRepara sends "id_clasa".
    // Both are plain ints, so the compiler will not notice one passed for the other.
    net::Query q{{u"cod_clasa_siiir"_s, codClasa}};
    co_return co_await _genOrarGet(u"propunere_get"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarDisciplineClasa(int idAnScolar, int codClasa)
{
    net::Query q{{u"cod_clasa_siiir"_s, codClasa}};
    co_return co_await _genOrarGet(u"discipline_clasa"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarCatalogDiferente(int idAnScolar)
{
    co_return co_await _genOrarGet(u"catalog_diferente"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarCatalogRepara(int idAnScolar, int idClasa)
{
    QJsonObject corp{{u"id_clasa"_s, idClasa}};
    co_return co_await _genOrarPost(u"catalog_repara"_s, idAnScolar, std::move(corp));
}

// The slot is taken by value because a coroutine can resume after the caller's arguments are gone;
// a reference could then dangle. It becomes the body as it is, with no check of its keys here.
QCoro::Task<QJsonObject> ApiGenOrar::genOrarSlotSalveaza(int idAnScolar, QJsonObject slot)
{
    co_return co_await _genOrarPost(u"slot_salveaza"_s, idAnScolar, std::move(slot));
}

QCoro::Task<> ApiGenOrar::genOrarSlotSterge(int idAnScolar, int idSlot)
{
    QJsonObject corp{{u"id"_s, idSlot}};
    // The reply's data is dropped. A Task<> carries no value, so a failure can reach the caller
    // only as an exception.
    co_await _genOrarPost(u"slot_sterge"_s, idAnScolar, std::move(corp));
}

QCoro::Task<> ApiGenOrar::genOrarSlotPlataCuOra(int idAnScolar, int idSlot, bool plataCuOra)
{
    // A false flag is sent as an explicit 0 and not left out, so the body has both keys whichever
    // way the flag is set.
    QJsonObject corp{{u"id"_s, idSlot}, {u"plata_cu_ora"_s, flagGenOrar(plataCuOra)}};
    co_await _genOrarPost(u"slot_plata_cu_ora"_s, idAnScolar, std::move(corp));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarCadrePentruSlot(int idAnScolar, int idSlot)
{
    // The lesson's id is named "id_slot" in this action, but "id" when deleting a lesson or
    // setting its pay flag.
    QJsonObject corp{{u"id_slot"_s, idSlot}};
    co_return co_await _genOrarPost(u"cadre_pentru_slot"_s, idAnScolar, std::move(corp));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarStergeToate(int idAnScolar, bool siCondica)
{
    QJsonObject corp{{u"si_condica"_s, flagGenOrar(siCondica)}};
    co_return co_await _genOrarPost(u"propuneri_sterge_toate"_s, idAnScolar, std::move(corp));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarChecklist(int idAnScolar)
{
    co_return co_await _genOrarGet(u"generare_checklist"_s, idAnScolar);
}

QCoro::Task<QList<QJsonObject>> ApiGenOrar::genOrarGenereaza(int idAnScolar, QJsonArray clase, bool completeazaDinPlan)
{
    // "pastreaza_fixate" is fixed at 1 and callers have no argument to change it; only the classes
    // and the completion from the plan vary.
    QJsonObject corp{{u"clase"_s, clase},
                     {u"pastreaza_fixate"_s, 1},
                     {u"completeaza_din_plan"_s, flagGenOrar(completeazaDinPlan)}};
    co_return _genOrarLista(co_await _genOrarPost(u"genereaza"_s, idAnScolar, std::move(corp)), u"rezumat"_s);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarValideaza(int idAnScolar, int idPropunere)
{
    net::Query q{{u"id_propunere"_s, idPropunere}};
    co_return co_await _genOrarGet(u"valideaza"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarIncarcaCondica(int idAnScolar, QJsonArray clase, bool confirmat)
{
    // "confirmat" is always in the body. With the declaration's default it goes out as 0, so a
    // caller has to pass true explicitly to send 1.
    QJsonObject corp{{u"clase"_s, clase}, {u"confirmat"_s, flagGenOrar(confirmat)}};
    co_return co_await _genOrarPost(u"incarca_condica"_s, idAnScolar, std::move(corp));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarInformativ(int idAnScolar)
{
    co_return co_await _genOrarGet(u"orar_informativ"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarHeaderLookups(int idAnScolar)
{
    co_return co_await _genOrarGet(u"header_lookups"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarHeaderGet(int idAnScolar, int codClasa)
{
    net::Query q{{u"cod_clasa_siiir"_s, codClasa}};
    co_return co_await _genOrarGet(u"header_get"_s, idAnScolar, std::move(q));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarHeaderSalveaza(int idAnScolar, QJsonObject header)
{
    co_return co_await _genOrarPost(u"header_salveaza"_s, idAnScolar, std::move(header));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarProgramLista(int idAnScolar)
{
    co_return co_await _genOrarGet(u"program_lista"_s, idAnScolar);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarProgramSalveaza(int idAnScolar, QJsonArray clase, int margineJos,
                                                            int margineSus, int nrProfServiciu, double marimeLitera,
                                                            QJsonArray program)
{
    // The signature takes the bottom margin before the top one, and both are ints, so swapped
    // arguments still compile. Arguments 10, 15, 2, 9.5 after the classes give "margine_jos" 10,
    // "margine_sus" 15, "nr_prof_serviciu" 2 and "marime_litera" 9.5.
    QJsonObject corp{{u"program"_s, program},
                     {u"clase"_s, clase},
                     {u"nr_prof_serviciu"_s, nrProfServiciu},
                     {u"margine_sus"_s, margineSus},
                     {u"margine_jos"_s, margineJos},
                     {u"marime_litera"_s, marimeLitera}};
    co_return co_await _genOrarPost(u"program_salveaza"_s, idAnScolar, std::move(corp));
}

QCoro::Task<QList<QJsonObject>> ApiGenOrar::genOrarActivitatiLista(int idAnScolar)
{
    co_return _genOrarLista(co_await _genOrarGet(u"activitati_lista"_s, idAnScolar), u"activitati"_s);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarActivitateSalveaza(int idAnScolar, QJsonObject activitate)
{
    co_return co_await _genOrarPost(u"activitati_salveaza"_s, idAnScolar, std::move(activitate));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarActivitateSterge(int idAnScolar, int idActivitate)
{
    QJsonObject corp{{u"id"_s, idActivitate}};
    co_return co_await _genOrarPost(u"activitati_sterge"_s, idAnScolar, std::move(corp));
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarImportAnalizeaza(int idAnScolar, QJsonObject cerere)
{
    co_return co_await _genOrarPost(u"import_analizeaza"_s, idAnScolar, std::move(cerere));
}

QCoro::Task<QList<QJsonObject>> ApiGenOrar::genOrarImportExtern(int idAnScolar, QJsonValue clase)
{
    // The classes are a QJsonValue, so whatever JSON type the caller holds goes out unchanged,
    // while the source's name is the same on every call.
    QJsonObject corp{{u"clase"_s, clase}, {u"sursa_nume"_s, u"aSc Orare"_s}};
    co_return _genOrarLista(co_await _genOrarPost(u"import_extern"_s, idAnScolar, std::move(corp)), u"rezumat"_s);
}

QCoro::Task<QList<QJsonObject>> ApiGenOrar::genOrarEmailStatus(int idAnScolar)
{
    co_return _genOrarLista(co_await _genOrarGet(u"email_status"_s, idAnScolar), u"profesori"_s);
}

QCoro::Task<QJsonObject> ApiGenOrar::genOrarEmailTrimite(int idAnScolar, QString mod)
{
    QJsonObject corp{{u"mod"_s, mod}};
    // Built with _postCerere instead of _genOrarPost, so that the limits and the status rule can
    // be changed before sending. They must be set before _trimite, which takes the request by
    // move.
    net::HttpRequest request =
        _postCerere(u"email_trimite"_s, std::move(corp), {{u"id_an_scolar"_s, idAnScolar}}, _genOrarBase());
    request.sendTimeout = 60s;
    request.receiveTimeout = 600s;
    request.statusRule = net::status::success();
    const net::HttpReply reply = co_await _trimite(std::move(request));
    // A reply that is not an object becomes an empty one, which then fails the test below and ends
    // in the default message.
    const QJsonObject body = reply.isObject() ? reply.object() : QJsonObject{};
    // Only the JSON value true passes: a "success" of 1 or "true", or a missing one, counts as a
    // failure.
    if (body.value(u"success"_s) == QJsonValue(true))
        co_return _date(body);
    // Trimming only decides whether there is a message at all. Three spaces give the default text,
    // while " x " is thrown with its spaces kept.
    const QString message = json::textForm(body.value(u"message"_s));
    throw ApiMesajError(message.trimmed().isEmpty() ? u"Eroare trimitere email."_s : message);
}
