#pragma once

// The staff allocation over the stand-in, signed in as the demo secretariat with the
// current year selected. Shared by this folder's tests.

#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QAction>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QToolButton>

namespace incadrare_test {

inline bool intraCaSecretar()
{
    if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"), QStringLiteral("dd"),
                                          UserType::veridan3, Veridan3Mod::secretar)))
        return false;
    awaitVoid(anScolarProvider().load());
    return anScolarProvider().state().idSelectat == 5;
}

// The button a field draws for one of its actions (the clear control), as a person clicks it.
inline QToolButton *butonInCamp(QLineEdit *camp, const QString &actiune)
{
    for (QToolButton *b : camp->findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction()->objectName() == actiune)
            return b;
    return nullptr;
}

inline int cereri(const demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

// The demo unit's lock state, switched for a test.
inline void seteazaEditabil(demo::DemoServer &server, bool editabil, const QString &motiv = {})
{
    QJsonObject doc = server.store().document(QStringLiteral("incadrare"));
    QJsonObject stari = doc.value(QStringLiteral("stari")).toObject();
    QJsonObject s = stari.value(QStringLiteral("101")).toObject();
    s.insert(QStringLiteral("editabil"), editabil);
    s.insert(QStringLiteral("blocat"), editabil ? 0 : 1);
    s.insert(QStringLiteral("motiv"), motiv);
    stari.insert(QStringLiteral("101"), s);
    doc.insert(QStringLiteral("stari"), stari);
    server.store().setDocument(QStringLiteral("incadrare"), doc);
}

// The open dialog of this name, once shown; the named button pressed.
inline void raspunde(QWidget *root, const QString &dialog, const QString &buton)
{
    QDialog *d = test_fixture::dialogDeschis(root, dialog);
    QVERIFY2(d, qPrintable(dialog));
    auto *b = d->findChild<QAbstractButton *>(buton);
    QVERIFY2(b, qPrintable(buton));
    b->click();
}

// The screen rebuilds its parts and their layouts show them on the next event-loop pass:
// let that pass before the grab.
inline void poza(QWidget *widget, const QString &nume)
{
    QTest::qWait(100);
    saveScreenshot(widget, nume);
}

// A click on the chair's row of the staff list.
inline void clicCatedra(IncadrareIntroducereScreen *ecran, int id)
{
    const int rand = ecran->lista()->model()->randCuId(id);
    QVERIFY2(rand >= 0, qPrintable(QString::number(id)));
    lista_fixture::clic(ecran->lista(), rand);
}

} // namespace incadrare_test
