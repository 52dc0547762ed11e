#include "app/sign_in_probe.h"
#include "app/startup.h"
#include "app/veridan3_app.h"
#include "screens/login/login_screen.h"
#include "screens/update/update_screen.h"
#include "support/demo_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// The install check's proof that the program reached the sign-in screen.
class TestSignInProbe : public QObject
{
    Q_OBJECT
private:
    DemoFixture m_demo;

    static bool signInVisible(const QWidget &root)
    {
        const auto screens = root.findChildren<LoginScreen *>();
        return std::any_of(screens.begin(), screens.end(), [](const LoginScreen *s) { return s->isVisible(); });
    }

private slots:
    void initTestCase() { startup::applyTheme(*qApp); }
    void cleanup() { m_demo.server.setUpdateDemanded(false); }

    // Reported once, after the version gate, while the sign-in screen is on screen.
    void reportsTheSignInScreenOnceItShows()
    {
        QWidget window;
        auto *app = new Veridan3App(&window);
        int reports = 0;
        bool visibleWhenReported = false;
        startup::whenSignInShown(&window, [&] {
            ++reports;
            visibleWhenReported = signInVisible(window);
        });
        window.show();
        QCOMPARE(app->face(), u"checking"_s);
        QCOMPARE(reports, 0);
        QTRY_COMPARE(reports, 1);
        QVERIFY(visibleWhenReported);
        QCOMPARE(app->face(), u"router"_s);

        // Shown again (restored from the taskbar): still one report.
        window.hide();
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(reports, 1);
    }

    // A sign-in screen built inside a hidden window is not reached yet.
    void waitsForTheWindowToShow()
    {
        QWidget window;
        auto *app = new Veridan3App(&window);
        QTRY_COMPARE(app->face(), u"router"_s);
        QVERIFY(window.findChild<LoginScreen *>());
        int reports = 0;
        startup::whenSignInShown(&window, [&] { ++reports; });
        QCoreApplication::processEvents();
        QCOMPARE(reports, 0);
        window.show();
        QCOMPARE(reports, 1);
    }

    // Already on screen when the watch starts: reported at once.
    void reportsAScreenAlreadyShown()
    {
        QWidget window;
        auto *app = new Veridan3App(&window);
        window.show();
        QTRY_COMPARE(app->face(), u"router"_s);
        int reports = 0;
        startup::whenSignInShown(&window, [&] { ++reports; });
        QCOMPARE(reports, 1);
    }

    // The forced update is the only page: the program never reaches sign-in.
    void theUpdateScreenIsNotSignIn()
    {
        m_demo.server.setUpdateDemanded(true);
        QWidget window;
        auto *app = new Veridan3App(&window);
        int reports = 0;
        startup::whenSignInShown(&window, [&] { ++reports; });
        window.show();
        QTRY_COMPARE(app->face(), u"update"_s);
        QTRY_VERIFY(window.findChild<UpdateScreen *>() && window.findChild<UpdateScreen *>()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(reports, 0);
    }

    // A sign-in screen in another window does not count; the watch dies with its root.
    void onlyScreensInsideTheRoot()
    {
        int reports = 0;
        {
            QWidget root;
            startup::whenSignInShown(&root, [&] { ++reports; });
            root.show();
            LoginScreen elsewhere;
            elsewhere.show();
            QVERIFY(elsewhere.isVisible());
            QCoreApplication::processEvents();
        }
        LoginScreen later;
        later.show();
        QCoreApplication::processEvents();
        QCOMPARE(reports, 0);
    }
};

QTEST_MAIN(TestSignInProbe)
#include "tst_sign_in_probe.moc"
