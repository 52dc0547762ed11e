#include "support/demo_fixture.h"

#include "demo_server/volum/volum.h"
#include "platform/system/app_settings.h"

#include <QSettings>
#include <QStandardPaths>

DemoFixture::DemoFixture()
{
    QStandardPaths::setTestModeEnabled(true);
    // VERIDAN_DEMO_VOLUM=N runs against the volume mode's records (the demo walk at a real size).
    if (const int n = qEnvironmentVariableIntValue("VERIDAN_DEMO_VOLUM"); n > 0)
        demo::seedVolum(server.store(), n);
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
