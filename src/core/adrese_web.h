#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Addresses that come from the server (a syllabus's official page, a document's link): the
// one check every screen uses before it hands an address to the system's opener.
namespace adrese_web {

// The address as a URL only when it is http or https with a host; nothing otherwise
// (file:, javascript:, a bare path, an empty text).
std::optional<QUrl> adresaWeb(const QString &text);
// Scheme, host and port are the configured server's (or those of `baseUrl` when given).
bool esteAdresaServer(const QUrl &url);
bool esteAdresaServer(const QUrl &url, const QString &baseUrl);

} // namespace adrese_web
