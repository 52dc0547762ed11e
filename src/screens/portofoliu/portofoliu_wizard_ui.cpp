/*
 * Reads the county code from the current session; an absent session and an empty code both give
 * "bc".
 */
#include "screens/portofoliu/portofoliu_wizard_ui.h"

#include "core/sesiune/auth_provider.h"

using namespace Qt::StringLiterals;

namespace portofoliu_ui {

QString judetCodSesiune()
{
    const std::optional<UserSession> &sesiune = authProvider().state().session;
    return sesiune && !sesiune->judetCod.isEmpty() ? sesiune->judetCod : u"bc"_s;
}

} // namespace portofoliu_ui
