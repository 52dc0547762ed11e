#include "core/cert_prefs.h"

#include "platform/system/app_settings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

bool CertPrefs::getUpperCertificat()
{
    return platform::appSettings().value(u"cert_upper_certificat"_s, false).toBool();
}

void CertPrefs::setUpperCertificat(bool on)
{
    platform::appSettings().setValue(u"cert_upper_certificat"_s, on);
}

bool CertPrefs::getUpperSupliment()
{
    return platform::appSettings().value(u"cert_upper_supliment"_s, false).toBool();
}

void CertPrefs::setUpperSupliment(bool on)
{
    platform::appSettings().setValue(u"cert_upper_supliment"_s, on);
}
