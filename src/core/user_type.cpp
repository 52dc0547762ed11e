/*
 * Translates account modes to and from their words. The two directions differ for `isjAdmin`,
 * which is sent under one spelling and received under another.
 */
#include "core/user_type.h"

#include <array>

namespace {
// Indexed by the enum's value, so the order must follow `Veridan3Mod`; a mode added there needs
// its name at the same place.
constexpr std::array kModNames = {u"secretar", u"catalog", u"biblioteca", u"cantina", u"mru", u"curriculum",
                                  u"contabilitate", u"isjAdmin"};
} // namespace

QString veridan3ModName(Veridan3Mod mod)
{
    return QString::fromUtf16(kModNames[static_cast<size_t>(mod)]);
}

Veridan3Mod veridan3ModFromWire(const QString &word)
{
    if (word == u"isj_admin")
        return Veridan3Mod::isjAdmin;
    // Stops before the last name, `isjAdmin`, whose received word is handled above; the spelling
    // "isjAdmin" therefore falls through to `secretar`.
    for (size_t i = 0; i + 1 < kModNames.size(); ++i) {
        if (word == QStringView(kModNames[i]))
            return static_cast<Veridan3Mod>(i);
    }
    return Veridan3Mod::secretar;
}

bool modInspectorat(Veridan3Mod mod)
{
    return mod == Veridan3Mod::mru || mod == Veridan3Mod::curriculum || mod == Veridan3Mod::contabilitate
        || mod == Veridan3Mod::isjAdmin;
}
