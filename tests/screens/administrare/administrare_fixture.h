#pragma once

// The catalogue administration over the stand-in, signed in in the catalogue mode with the
// current year selected. Shared by this folder's tests.

#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "support/widget_fixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

namespace administrare_test {

inline bool intraCaCatalog()
{
    if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"), QStringLiteral("dd"),
                                          UserType::veridan3, Veridan3Mod::catalog)))
        return false;
    awaitVoid(anScolarProvider().load());
    return anScolarProvider().state().idSelectat == 5;
}

// The last message bar shown below `root`.
inline QString ultimulSnack(QWidget *root)
{
    const QStringList t = test_fixture::texte(root, QStringLiteral("snack"));
    return t.isEmpty() ? QString() : t.last();
}

inline int cereriAdmin(const demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

// Presses the named button of the open dialog of this name.
inline void raspundeDialog(QWidget *root, const QString &dialog, const QString &buton)
{
    QDialog *d = test_fixture::dialogDeschis(root, dialog);
    QVERIFY2(d, qPrintable(dialog));
    test_fixture::apasa(d, buton);
}

} // namespace administrare_test
