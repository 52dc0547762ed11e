#pragma once

#include "app/router_view.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/demo_server.h"
#include "platform/system/desktop_opener.h"
#include "support/demo_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QList>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <utility>

// What the canteen's screen tests share: how many requests of an action the stand-in got,
// and the newest snack bar's text with its colour.
namespace cantina_test {

inline int cereri(const demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

// The refusal that the open edit dialog of this name shows in red, once it shows one.
inline QString refuzDialog(QWidget *root, const QString &nume)
{
    auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(root, nume);
    if (!d)
        return {};
    static_cast<void>(QTest::qWaitFor([d] { return !d->eroare().isEmpty(); }, 5000));
    return d->eroare();
}

// Types into a field of the open dialog as a person does: select all, then the keys.
inline void tasteazaInDialog(QWidget *root, const QString &dialog, const QString &camp, const QString &text)
{
    auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(root, dialog);
    QVERIFY2(d, qPrintable(dialog));
    auto *c = d->findChild<QLineEdit *>(camp);
    QVERIFY2(c, qPrintable(camp));
    c->setFocus();
    QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(c, text);
}

inline std::pair<QString, QString> snack(QWidget *root)
{
    const QList<QLabel *> toate = root->findChildren<QLabel *>(QStringLiteral("snack"));
    if (toate.isEmpty())
        return {};
    const QString stil = toate.last()->styleSheet();
    return {toate.last()->text(), stil.mid(stil.indexOf(u'#'), 7)};
}

// Signs the canteen's account in and shows the router's view at this size; the files that
// the screens open are recorded instead of launched.
inline bool pornesteSesiune(std::unique_ptr<RouterView> &view, QList<QUrl> &deschise, QSize marime)
{
    QStandardPaths::setTestModeEnabled(true);
    platform::setUrlOpenerForTests([&deschise](const QUrl &u) {
        deschise.append(u);
        return true;
    });
    if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"), QStringLiteral("dd"),
                                          UserType::veridan3, Veridan3Mod::cantina)))
        return false;
    view = std::make_unique<RouterView>(routerProvider());
    view->resize(marime);
    view->show();
    return true;
}

inline void opresteSesiune(std::unique_ptr<RouterView> &view)
{
    view.reset();
    platform::setUrlOpenerForTests({});
}

// A case begins on 15 December 2026 (the program's clock and the stand-in's), with the demo
// records afresh, no faults, the hub on top and nothing asked or opened yet.
inline void ziDeTest(demo::DemoServer &server, QList<QUrl> &deschise)
{
    // What a case left unsaved is given up, as a user would answer the question.
    for (QWidget *fereastra : QApplication::topLevelWidgets())
        for (kit::GardaModificari *garda : fereastra->findChildren<kit::GardaModificari *>())
            garda->elibereaza();
    server.clearFaults();
    server.store() = demo::DemoStore();
    server.store().setAzi(QDate(2026, 12, 15));
    ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    routerProvider().go(QStringLiteral("/cantina"));
    server.clearRequests();
    deschise.clear();
}

} // namespace cantina_test
