/*
 * Holds no state of its own: the calls go to `ContracteAdminService::_instance()`, and this code
 * only shapes the answers, a token into a Bearer header and a JSON record into an `Abonat`.
 */
#include "core/contracte/auth_service.h"

#include "core/contracte/contracte_admin_service.h"

#include <exception>

namespace contracte {

QList<std::pair<QByteArray, QByteArray>> AuthService::authHeaders()
{
    QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
    if (const std::optional<QString> &t = ContracteAdminService::_instance().token())
        headers.append({"Authorization", "Bearer " + t->toUtf8()});
    return headers;
}

std::optional<Abonat> AuthService::abonat()
{
    const std::optional<QJsonObject> &map = ContracteAdminService::_instance().abonat();
    if (!map)
        return std::nullopt;
    // `fromJson` may throw on a bad record; caught here, callers have a single optional to test.
    try {
        return Abonat::fromJson(*map);
    } catch (const std::exception &) {
        return std::nullopt;   // a record that cannot be read counts as none held
    }
}

std::optional<QString> AuthService::token()
{
    return ContracteAdminService::_instance().token();
}

void AuthService::logout()
{
    ContracteAdminService::_instance().clearAuth();
}

} // namespace contracte
