#include "support/demo_fixture.h"

#include "platform/system/app_settings.h"

#include <QSettings>
#include <QStandardPaths>

DemoFixture::DemoFixture()
{
    QStandardPaths::setTestModeEnabled(true);
    server.start(0);
    platform::setAppSettingsFile(settingsFile());
    platform::appSettings().setValue(QStringLiteral("server_base_url"), server.baseUrl());
}

DemoFixture::~DemoFixture()
{
    platform::setAppSettingsFile({});
}

QString DemoFixture::settingsFile() const
{
    return m_dir.filePath(QStringLiteral("veridan3.ini"));
}
