/*
 * Turns a text into a URL only when it is http or https with a host, and tells whether a URL has
 * the same scheme, host and port as a server's base address.
 */
#include "core/adrese_web.h"

#include "core/server_config.h"

using namespace Qt::StringLiterals;

namespace adrese_web {
namespace {

// A port left out counts as the scheme's default, so https with no port equals https with 443.
int portImplicitWeb(const QUrl &url)
{
    return url.port(url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

std::optional<QUrl> adresaWeb(const QString &text)
{
    const QString curat = text.trimmed();
    if (curat.isEmpty())
        return std::nullopt;
    // Strict mode refuses malformed text, where the default mode would try to correct it.
    const QUrl url(curat, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || (schema != u"http"_s && schema != u"https"_s) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool esteAdresaServer(const QUrl &url, const QString &baseUrl)
{
    const QUrl baza(baseUrl);
    return url.isValid() && baza.isValid() && !url.host().isEmpty()
        && url.scheme().compare(baza.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(baza.host(), Qt::CaseInsensitive) == 0 && portImplicitWeb(url) == portImplicitWeb(baza);
}

bool esteAdresaServer(const QUrl &url)
{
    return esteAdresaServer(url, server_config::baseUrl());
}

} // namespace adrese_web
