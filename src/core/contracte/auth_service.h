#pragma once

#include "models/contracte_models.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace contracte {

// The module's headers and subscriber, read afresh from the back-office client each time.
class AuthService
{
public:
    // "Content-Type" and, while a back-office token is held, "Authorization".
    static QList<std::pair<QByteArray, QByteArray>> authHeaders();
    // None when no subscriber is held, or when its record cannot be read.
    static std::optional<Abonat> abonat();
    static std::optional<QString> token();
    static void logout();
};

} // namespace contracte
