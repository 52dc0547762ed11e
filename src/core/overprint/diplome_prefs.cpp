/*
 * Keeps two switches in the application settings. The defaults are supplied at each read, so a key
 * that was never written gives grid on and capitals off.
 */
#include "core/overprint/diplome_prefs.h"

#include "platform/system/app_settings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

bool DiplomePrefs::getCaroiaj()
{
    return platform::appSettings().value(u"diplome_caroiaj"_s, true).toBool();
}

void DiplomePrefs::setCaroiaj(bool on)
{
    platform::appSettings().setValue(u"diplome_caroiaj"_s, on);
}

bool DiplomePrefs::getMajuscule()
{
    return platform::appSettings().value(u"diplome_print_majuscule"_s, false).toBool();
}

void DiplomePrefs::setMajuscule(bool on)
{
    platform::appSettings().setValue(u"diplome_print_majuscule"_s, on);
}
