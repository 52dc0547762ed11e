#pragma once

#include "demo_server/demo_server.h"

#include <optional>

// Who reaches the canteen's records: a school unit's own account only (not the inspectorate,
// a teacher or a pupil).
namespace demo::cantina_acces {

inline std::optional<Reply> refuz(const Request &request)
{
    const Session &s = *request.session;
    if (s.tip != QStringLiteral("veridan3") || s.idUnitate <= 0)
        return Reply::fail(QString::fromUtf16(u"Cantina este disponibilă doar unităților școlare."), 403);
    return std::nullopt;
}

} // namespace demo::cantina_acces
