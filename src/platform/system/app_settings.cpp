/*
 * Creates the settings object on first use and keeps it for later calls. Changing the path drops
 * that object, so the next access opens the file then in force.
 */
#include "platform/system/app_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>

namespace platform {
namespace {

std::unique_ptr<QSettings> &holder()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

QString &overridePath()
{
    static QString path;
    return path;
}

} // namespace

QSettings &appSettings()
{
    auto &settings = holder();
    if (!settings) {
        if (overridePath().isEmpty())
            settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                   QStringLiteral("Veridan"), QStringLiteral("veridan3"));
        else
            settings = std::make_unique<QSettings>(overridePath(), QSettings::IniFormat);
    }
    return *settings;
}

void setAppSettingsFile(const QString &path)
{
    overridePath() = path;
    // References obtained earlier from appSettings() dangle after this, so callers must ask for it
    // again.
    holder().reset();
}

} // namespace platform
