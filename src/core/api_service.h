#pragma once

#include "core/api/api_core.h"
#include "core/api/api_admin.h"
#include "core/api/api_ajpis.h"
#include "core/api/api_burse.h"
#include "core/api/api_biblioteca.h"
#include "core/api/api_cadre_clase.h"
#include "core/api/api_cantina.h"
#include "core/api/api_catalog_ordine.h"
#include "core/api/api_condica.h"
#include "core/api/api_contabilitate.h"
#include "core/api/api_cert_competente.h"
#include "core/api/api_conturi.h"
#include "core/api/api_corespondenta.h"
#include "core/api/api_curriculum.h"
#include "core/api/api_foi_matricole.h"
#include "core/api/api_diplome.h"
#include "core/api/api_gen_orar.h"
#include "core/api/api_incadrare.h"
#include "core/api/api_isj_admin.h"
#include "core/api/api_lucrari.h"
#include "core/api/api_mru.h"
#include "core/api/api_portofoliu.h"
#include "core/api/api_rapoarte.h"
#include "core/api/api_registru_matricol.h"
#include "core/api/api_scim.h"

// The one client of the school server for the whole process. Each module's operations
// come from its own mixin; add a module by deriving from its mixin here (one line each).
class ApiService final : public virtual ApiCore,
                         public ApiConturi,
                         public ApiRapoarte,
                         public ApiGenOrar,
                         public ApiFoiMatricole,
                         public ApiCadreClase,
                         public ApiCorespondenta,
                         public ApiDiplome,
                         public ApiRegistruMatricol,
                         public ApiAdmin,
                         public ApiCatalogOrdine,
                         public ApiCertCompetente,
                         public ApiIncadrare,
                         public ApiCondica,
                         public ApiBurse,
                         public ApiCantina,
                         public ApiPortofoliu,
                         public ApiBiblioteca,
                         public ApiAjpis,
                         public ApiMru,
                         public ApiLucrari,
                         public ApiIsjAdmin,
                         public ApiCurriculum,
                         public ApiScim,
                         public ApiContabilitate
{
public:
    static ApiService &instance();

    // The version gate: asked before any session exists, by a client of its own
    // without the session's headers. Never fails: any failure means no update.
    static QCoro::Task<QJsonObject> checkVersiune(int buildNumber);
    // The Windows installer's bytes, or nothing when anything goes wrong.
    static QCoro::Task<std::optional<QByteArray>> downloadUpdate();

    // The same two against another server, for tests.
    static QCoro::Task<QJsonObject> checkVersiune(QString baseUrl, int buildNumber);
    static QCoro::Task<std::optional<QByteArray>> downloadUpdate(QString baseUrl);

private:
    ApiService();
};
