#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QString>

// The tenant wording by county, from "tenant.json"; a county without an entry gets the
// default wording (an empty "data"), as the real endpoint does.
namespace demo {

void registerTenantHandlers(DemoServer &server)
{
    server.on(QString::fromUtf16(kTenant), QString(), [](Request &request) {
        const QString judet = request.param(QStringLiteral("judet")).trimmed().toLower();
        const QJsonObject tenants = request.store->document(QStringLiteral("tenant"));
        if (!tenants.contains(judet))
            return Reply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), QJsonValue()}});
        return Reply::ok(tenants.value(judet));
    }, Access::Public);
}

} // namespace demo
