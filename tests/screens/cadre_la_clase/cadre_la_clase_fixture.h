#pragma once

// The teachers-per-class screen over the stand-in, signed in as the demo unit's secretariat
// with the current year selected. Shared by this folder's tests.

#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "support/demo_fixture.h"

#include <QLabel>
#include <QStringList>
#include <QUrl>


namespace cadre_la_clase_test {

inline bool intraCaSecretar()
{
    if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"), QStringLiteral("dd"),
                                          UserType::veridan3)))
        return false;
    awaitVoid(anScolarProvider().load());
    return anScolarProvider().state().idSelectat > 0;
}

// The background of the message shown on `ecran` with this text ("background:#rrggbb"), or ""
// when none is shown.
inline QString fondMesaj(QWidget *ecran, const QString &text)
{
    for (QLabel *l : ecran->findChildren<QLabel *>(QStringLiteral("snack")))
        if (l->isVisible() && l->text() == text)
            return l->styleSheet().section(u';', 0, 0);
    return {};
}

// The files handed to the default application while it lives, none of them launched; with
// `reuseste` false the system answers that it could not open them, and none is recorded.
struct DeschideriInregistrate
{
    QStringList cai;
    bool reuseste = true;
    DeschideriInregistrate()
    {
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            if (reuseste)
                cai.append(url.toLocalFile());
            return reuseste;
        });
    }
    ~DeschideriInregistrate() { platform::setUrlOpenerForTests({}); }
    Q_DISABLE_COPY_MOVE(DeschideriInregistrate)
};

} // namespace cadre_la_clase_test
