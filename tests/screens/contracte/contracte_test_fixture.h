#pragma once

#include "core/ceas.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "support/demo_fixture.h"
#include "support/snack_fixture.h"
#include "widgets/snack_bar.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>

// What the contracts module's page tests share: the firm signed in to the back office on
// 15 March 2026, files "opened" into a list, and the messages shown.
namespace contracte_test {

// The opener the module's tests share: it records what was opened and opens it.
inline void pornesteDeschizator(QList<QUrl> *deschise)
{
    platform::setUrlOpenerForTests([deschise](const QUrl &url) {
        deschise->append(url);
        return true;
    });
}

inline void pornesteSesiune(QList<QUrl> *deschise)
{
    ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    QVERIFY(await(authProvider().loginDirect(QStringLiteral("firma"), QStringLiteral("demo1234"),
                                             QStringLiteral("dd"), UserType::veridan3)));
    const UserSession &sesiune = *authProvider().state().session;
    awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
    pornesteDeschizator(deschise);
}

inline void opresteSesiune()
{
    ceas::setAcumPentruTeste(std::nullopt);
    platform::setUrlOpenerForTests({});
}

// The message bars visible in `root`'s window.
inline QStringList snackuri(QWidget *root)
{
    return test_fixture::snackuri(root->window(), test_fixture::Snackuri::Vizibile);
}

} // namespace contracte_test
