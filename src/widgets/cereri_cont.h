#pragma once

#include "widgets/dialoguri_cont.h"

#include <memory>
#include <utility>

namespace kit {

// The account dialogs' requests from a role's service (its profile, password and recovery
// address calls), the service held for as long as the dialogs need it.
template<typename Api>
CereriCont cereriCont(std::shared_ptr<Api> api)
{
    return {[api] { return api->getProfile(); },
            [api](QString veche, QString noua) { return api->changePassword(std::move(veche), std::move(noua)); },
            [api](QString email) { return api->updateEmail(std::move(email)); }};
}

} // namespace kit
