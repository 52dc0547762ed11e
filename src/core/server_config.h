#pragma once

#include <QString>

// Where the school server lives. The build gives the default; the settings key
// "server_base_url" overrides it (the demo points it at the stand-in).
namespace server_config {

// The setting is used only when it is https, or plain http to a loopback host; otherwise,
// and when it is empty, the build's default.
QString baseUrl();
bool adresaAcceptata(const QString &url);

inline constexpr char16_t kScoalaPath[] = u"/cataloage/api/veridan3/api.php";
inline constexpr char16_t kCadrePath[] = u"/cataloage/api_cadre/api.php";
inline constexpr char16_t kElevPath[] = u"/cataloage/api_elev/api.php";
inline constexpr char16_t kTenantPath[] = u"/cataloage/api/tenant.php";

} // namespace server_config
