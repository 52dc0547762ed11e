/*
 * Fills the demo server's handler table from one place and builds the paths of area scripts.
 * registerAllHandlers passes the same DemoServer by reference to one module's registration
 * function after another, and each is expected to add its own entries. scriptPath holds the shared
 * directory prefix, so a module supplies just the part that differs.
 */
#include "demo_server/handlers/handlers.h"

#include <QString>

namespace demo {

// Declared here only: the shared header, included by every handler, stays as it is.
void registerMruRapoarteHandlers(DemoServer &server);
// Signature and namespace must match the definitions: a mismatch still compiles here and surfaces
// as an unresolved symbol at link time.
void registerCurriculumHandlers(DemoServer &server);
void registerActeComenziHandlers(DemoServer &server);

QString scriptPath(const char16_t *script)
{
    // The prefix ends in a slash, so the argument must not begin with one. fromUtf16 gets no
    // length here and reads up to the terminating null.
    return QStringLiteral("/cataloage/api/veridan3/") + QString::fromUtf16(script);
}

// A new module needs its call in this list; declaring its function alone does not bring its
// handlers into the table.
void registerAllHandlers(DemoServer &server)
{
    registerVersiuneHandlers(server);
    registerConturiHandlers(server);
    registerTenantHandlers(server);
    registerRegistruHandlers(server);
    registerContactHandlers(server);
    registerCadreHandlers(server);
    registerCadreGrupeHandlers(server);
    registerCadreStatisticiHandlers(server);
    registerCadreExameneHandlers(server);
    registerRapoarteHandlers(server);
    registerClopotelHandlers(server);
    registerFoiMatricoleHandlers(server);
    registerCadreClaseHandlers(server);
    registerDiplomeHandlers(server);
    registerAdministrareHandlers(server);
    registerRapoarteCatalogHandlers(server);
    registerRegistruMatricolHandlers(server);
    registerStatisticiHandlers(server);
    registerCadreDiriginteHandlers(server);
    registerInformareHandlers(server);
    registerCataloageHandlers(server);
    registerCatalogOrdineHandlers(server);
    registerCertCompetenteHandlers(server);
    registerGenOrarHandlers(server);
    registerIncadrareHandlers(server);
    registerMruHandlers(server);
    registerMruRapoarteHandlers(server);
    registerCurriculumHandlers(server);
    registerMruUnitatiHandlers(server);
    registerPortofoliuHandlers(server);
    registerForumHandlers(server);
    registerElevHandlers(server);
    registerCondicaHandlers(server);
    registerInvoiriHandlers(server);
    registerPontajHandlers(server);
    registerChestionareHandlers(server);
    registerBurseHandlers(server);
    registerCantinaHandlers(server);
    registerCantinaFacturiHandlers(server);
    registerCantinaCasaHandlers(server);
    registerCantinaStocHandlers(server);
    registerCantinaMeniuHandlers(server);
    registerBibliotecaHandlers(server);
    registerAjpisHandlers(server);
    registerContracteHandlers(server);
    registerLucrariHandlers(server);
    registerIsjAdminHandlers(server);
    registerContabilitateHandlers(server);
    registerActeComenziHandlers(server);
    registerScimHandlers(server);
}

} // namespace demo
