#pragma once

#include <QString>

// The account kind, in the order the sign-in screen stores it.
enum class UserType { veridan3, cadre, elev };

// The working mode of a school-unit or inspectorate account.
enum class Veridan3Mod { secretar, catalog, biblioteca, cantina, mru, curriculum, contabilitate, isjAdmin };

// The inspectorate's modes (the rest are a school unit's).
bool modInspectorat(Veridan3Mod mod);
// The mode's own name, as a sign-in request sends it ("isjAdmin" for isjAdmin).
QString veridan3ModName(Veridan3Mod mod);
// A sign-in reply's word for the mode ("isj_admin" for isjAdmin); any other word means secretar.
Veridan3Mod veridan3ModFromWire(const QString &word);
