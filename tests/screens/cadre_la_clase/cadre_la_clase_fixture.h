#pragma once

// The teachers-per-class screen over the stand-in, signed in as the demo unit's secretariat
// with the current year selected. Shared by this folder's tests.

#include "core/providers/an_scolar_provider.h"
#include "core/providers/auth_provider.h"
#include "support/demo_fixture.h"


namespace cadre_la_clase_test {

inline bool intraCaSecretar()
{
    if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"), QStringLiteral("dd"),
                                          UserType::veridan3)))
        return false;
    awaitVoid(anScolarProvider().load());
    return anScolarProvider().state().idSelectat > 0;
}

} // namespace cadre_la_clase_test
