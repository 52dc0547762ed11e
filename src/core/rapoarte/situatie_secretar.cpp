/*
 * Finds a class's id, fetches that class's observations through ApiService and shapes the reply
 * into the view's header. The year, county and unit come from the shared session and school-year
 * state, read when incarca runs.
 */
#include "core/rapoarte/situatie_secretar.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"

using namespace Qt::StringLiterals;

namespace situatie_secretar {

QString idClasa(const std::optional<QJsonObject> &clasa)
{
    return clasa ? json::text(*clasa, u"id_clasa_siiir") : QString();
}

QCoro::Task<QJsonObject> incarca(QString idClasa)
{
    const std::optional<UserSession> sesiune = authProvider().state().session;
    // Because this is a coroutine, the exception is kept in the task and reaches the caller when
    // it awaits the result.
    if (!sesiune)
        throw ApiMesajError(u"Sesiunea a expirat. Reconectați-vă."_s);
    const int idAn = anScolarProvider().state().idSelectat;
    co_return co_await ApiService::instance().getSituatieObservatiiClasa(idAn, std::move(idClasa), sesiune->idJudet,
                                                                          sesiune->idUnitate);
}

SituatieAntet antet(const QJsonObject &date, const QJsonObject &clasa)
{
    return {json::text(date, u"unitate"), json::text(date, u"diriginte"), json::text(date, u"an_scolar"),
            json::text(clasa, u"denumire_clasa")};
}

} // namespace situatie_secretar
