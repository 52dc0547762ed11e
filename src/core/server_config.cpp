#include "core/server_config.h"

#include "core/build_info.h"
#include "platform/system/app_settings.h"

#include <QSettings>

namespace server_config {

QString baseUrl()
{
    QString url = platform::appSettings().value(QStringLiteral("server_base_url")).toString().trimmed();
    if (url.isEmpty())
        url = QStringLiteral(VERIDAN_DEFAULT_SERVER_BASE_URL);
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace server_config
