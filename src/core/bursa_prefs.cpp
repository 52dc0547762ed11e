/*
 * Reads and writes two whole numbers straight through the application settings on each call; the
 * setters store what they are given, so typed text has to pass citestePrag first.
 */
#include "core/bursa_prefs.h"

#include "platform/system/app_settings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

int BursaPrefs::getPragCorig()
{
    return platform::appSettings().value(u"bursa_prag_corig"_s, 2).toInt();
}

void BursaPrefs::setPragCorig(int prag)
{
    platform::appSettings().setValue(u"bursa_prag_corig"_s, prag);
}

int BursaPrefs::getPragAbs()
{
    return platform::appSettings().value(u"bursa_prag_abs"_s, 20).toInt();
}

void BursaPrefs::setPragAbs(int prag)
{
    platform::appSettings().setValue(u"bursa_prag_abs"_s, prag);
}

std::optional<int> BursaPrefs::citestePrag(const QString &text)
{
    bool ok = false;
    const int prag = text.trimmed().toInt(&ok);
    // Zero is a valid threshold: " 0 " gives 0, while "-1", "2.5" and an empty field give nothing.
    if (!ok || prag < 0)
        return std::nullopt;
    return prag;
}
