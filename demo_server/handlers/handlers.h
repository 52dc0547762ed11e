/*
 * Gives the handler modules their common vocabulary: the fixed endpoint paths, the helper that
 * builds the other script paths, and the registration functions. Each registration function takes
 * the one DemoServer by reference, and registerAllHandlers is the entry point that runs them all.
 * primesteMesajContact is the exception among the functions: it answers a request directly, so
 * that two endpoints can share one implementation.
 */
#pragma once

#include <QString>

namespace demo {

// Forward declarations are enough because the types appear below just as references and as a
// return type. A file that calls primesteMesajContact or touches a member needs the full
// definitions.
class DemoServer;
struct Reply;
struct Request;

// The endpoints the stand-in answers.
inline constexpr char16_t kScoala[] = u"/cataloage/api/veridan3/api.php";
// Being inline constexpr, each path is one object shared by all the files that include this
// header. They are null-terminated UTF-16 arrays, the same form scriptPath takes;
// scriptPath(u"api.php") yields the same text as kScoala.
inline constexpr char16_t kCadre[] = u"/cataloage/api_cadre/api.php";
inline constexpr char16_t kElev[] = u"/cataloage/api_elev/api.php";
inline constexpr char16_t kTenant[] = u"/cataloage/api/tenant.php";
inline constexpr char16_t kForum[] = u"/cataloage/api/forum.php";
inline constexpr char16_t kPortofoliu[] = u"/cataloage/api_cadre/portofoliu_api.php";
// An area script beside the school endpoint ("burse/burse_api.php" → its full path).
QString scriptPath(const char16_t *script);

// One function per module fills its part of the handler table.
void registerVersiuneHandlers(DemoServer &server);
// A module added to this list must also be called in registerAllHandlers, or its handlers stay out
// of the table.
void registerConturiHandlers(DemoServer &server);
void registerTenantHandlers(DemoServer &server);
void registerRegistruHandlers(DemoServer &server);
void registerContactHandlers(DemoServer &server);
void registerCadreHandlers(DemoServer &server);
void registerCadreGrupeHandlers(DemoServer &server);
void registerCadreStatisticiHandlers(DemoServer &server);
void registerCadreExameneHandlers(DemoServer &server);
void registerRapoarteHandlers(DemoServer &server);
void registerClopotelHandlers(DemoServer &server);
void registerFoiMatricoleHandlers(DemoServer &server);
void registerCadreClaseHandlers(DemoServer &server);
void registerDiplomeHandlers(DemoServer &server);
void registerAdministrareHandlers(DemoServer &server);
void registerRapoarteCatalogHandlers(DemoServer &server);
void registerRegistruMatricolHandlers(DemoServer &server);
void registerStatisticiHandlers(DemoServer &server);
void registerCadreDiriginteHandlers(DemoServer &server);
void registerInformareHandlers(DemoServer &server);
void registerCataloageHandlers(DemoServer &server);
void registerCatalogOrdineHandlers(DemoServer &server);
void registerCertCompetenteHandlers(DemoServer &server);
void registerGenOrarHandlers(DemoServer &server);
void registerIncadrareHandlers(DemoServer &server);
void registerMruHandlers(DemoServer &server);
void registerMruUnitatiHandlers(DemoServer &server);
void registerPortofoliuHandlers(DemoServer &server);
void registerForumHandlers(DemoServer &server);
void registerElevHandlers(DemoServer &server);

// The support message of both sides (the school endpoint and the portfolio script).
Reply primesteMesajContact(Request &request);
void registerCondicaHandlers(DemoServer &server);
void registerInvoiriHandlers(DemoServer &server);
void registerPontajHandlers(DemoServer &server);
void registerChestionareHandlers(DemoServer &server);
void registerBurseHandlers(DemoServer &server);
void registerCantinaHandlers(DemoServer &server);
void registerCantinaFacturiHandlers(DemoServer &server);
void registerCantinaCasaHandlers(DemoServer &server);
void registerCantinaStocHandlers(DemoServer &server);
void registerCantinaMeniuHandlers(DemoServer &server);
void registerBibliotecaHandlers(DemoServer &server);
void registerAjpisHandlers(DemoServer &server);
void registerContracteHandlers(DemoServer &server);
void registerLucrariHandlers(DemoServer &server);
void registerIsjAdminHandlers(DemoServer &server);
void registerScimHandlers(DemoServer &server);
void registerContabilitateHandlers(DemoServer &server);

// Runs the registration functions one after another on the same server, which must outlive the
// call.
void registerAllHandlers(DemoServer &server);

} // namespace demo
