/*
 * Chooses the server's base address: the stored setting when it passes the check, else the
 * built-in default.
 */
#include "core/server_config.h"

#include "core/build_info.h"
#include "platform/system/app_settings.h"

#include <QHostAddress>
#include <QSettings>
#include <QUrl>

namespace server_config {

bool adresaAcceptata(const QString &url)
{
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    if (parsed.scheme() == u"https")
        return true;
    if (parsed.scheme() != u"http")
        return false;
    // Plain http only to this machine: the demo's stand-in, never a server across a network.
    const QString host = parsed.host();
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString baseUrl()
{
    QString url = platform::appSettings().value(QStringLiteral("server_base_url")).toString().trimmed();
    if (url.isEmpty() || !adresaAcceptata(url))
        url = QStringLiteral(VERIDAN_DEFAULT_SERVER_BASE_URL);
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace server_config
