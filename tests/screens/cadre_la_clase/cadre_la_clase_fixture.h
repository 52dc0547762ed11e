#pragma once

// The teachers-per-class screen over the stand-in, signed in as the demo unit's secretariat
// with the current year selected. Shared by this folder's tests.

#include "core/providers/an_scolar_provider.h"
#include "core/providers/auth_provider.h"
#include "support/demo_fixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace cadre_la_clase_test {

inline bool intraCaSecretar()
{
    if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"), QStringLiteral("dd"),
                                          UserType::veridan3)))
        return false;
    awaitVoid(anScolarProvider().load());
    return anScolarProvider().state().idSelectat > 0;
}

// The open dialog of this object name over `ecran`, once it has opened.
template<typename D = QDialog>
D *dialogDeschis(QWidget *ecran, const QString &nume)
{
    D *gasit = nullptr;
    const bool ok = QTest::qWaitFor([&] {
        for (D *d : ecran->findChildren<D *>(nume))
            if (d->isVisible())
                gasit = d;
        return gasit != nullptr;
    }, 5000);
    return ok ? gasit : nullptr;
}

inline void apasa(QWidget *radacina, const QString &nume)
{
    auto *b = radacina->findChild<QAbstractButton *>(nume);
    QVERIFY2(b, qPrintable(nume));
    QVERIFY2(b->isEnabled(), qPrintable(nume));
    b->click();
}

} // namespace cadre_la_clase_test
