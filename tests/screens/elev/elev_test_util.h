#pragma once

#include "app/router_view.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "widgets/snack_bar.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <memory>

// What the pupil screens' tests share: the router's view, the demo pupil signed in, and
// the messages shown with their colour.
namespace elev_test {

inline const QString kCnpElev = QStringLiteral("6090315047891");

// The messages shown below `host`, each as "<colour> <text>" ("#c62828 Parolele noi nu coincid").
inline QStringList mesaje(QWidget *host)
{
    QStringList out;
    for (kit::SnackBar *bar : host->findChildren<kit::SnackBar *>()) {
        const QString stil = bar->styleSheet();
        const qsizetype i = stil.indexOf(QStringLiteral("background:#"));
        out.append(stil.mid(i + 11, 7) + QLatin1Char(' ') + bar->text());
    }
    return out;
}

// The visible labels of this object name below `root`, in creation order.
inline QStringList vizibile(QWidget *root, const QString &name)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        if (label->isVisibleTo(root))
            out.append(label->text());
    return out;
}

// The view of the router, shown, with the demo pupil signed in.
struct FixturaElev
{
    DemoFixture demo;
    std::unique_ptr<RouterView> view;

    demo::DemoServer &server() { return demo.server; }
    QWidget *top() const { return view->currentWidget(); }

    bool porneste()
    {
        QStandardPaths::setTestModeEnabled(true);
        view = std::make_unique<RouterView>(routerProvider());
        view->resize(900, 760);
        view->show();
        return intra();
    }

    bool intra()
    {
        return await(authProvider().loginDirect(kCnpElev, QStringLiteral("demo1234"), QStringLiteral("dd"), UserType::elev));
    }

    // Back to the start: signed in, the router shows the pupil's home of its own accord;
    // its loads have ended and are forgotten, so a case counts only its own requests.
    void curata()
    {
        server().clearFaults();
        server().store().setAzi(std::nullopt);
        if (!authProvider().state().signedIn())
            intra();
        routerProvider().go(QStringLiteral("/login"));
        QCoreApplication::processEvents();
        [[maybe_unused]] const bool quiet = QTest::qWaitFor([] { return net::HttpClient::requestsInFlight() == 0; }, 10000);
        server().clearRequests();
    }

    int cereri(const QString &action) const
    {
        int n = 0;
        for (const demo::RecordedRequest &r : demo.server.requests())
            n += r.action == action ? 1 : 0;
        return n;
    }
};

} // namespace elev_test
