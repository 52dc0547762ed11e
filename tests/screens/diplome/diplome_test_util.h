#pragma once

#include "app/startup.h"
#include "core/api_service.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"

#include <QApplication>
#include <QStandardPaths>

// The demo secretariat signed in, school year 5 selected, and the demo workbook imported
// under "august 2025" (the stand-in adds its four demo diplomas).
namespace diplome_test {

inline bool pregateste()
{
    QStandardPaths::setTestModeEnabled(true);
    startup::applyTheme(*qApp);
    ApiService::instance();
    if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"), QStringLiteral("dd"),
                                          UserType::veridan3)))
        return false;
    awaitVoid(anScolarProvider().load());
    return anScolarProvider().state().idSelectat == 5;
}

inline QList<QJsonObject> importaDemo()
{
    const QString xlsx = QString::fromLatin1(QByteArray("PK\x03\x04 demo").toBase64());
    await(ApiService::instance().diplomeImport(xlsx, 5, QStringLiteral("august 2025")));
    return await(ApiService::instance().diplomeLista(5)).inregistrari;
}

} // namespace diplome_test
