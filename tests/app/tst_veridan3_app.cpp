#include "app/main_window.h"
#include "app/veridan3_app.h"
#include "foundation/api_errors.h"
#include "screens/update/update_screen.h"
#include "support/demo_fixture.h"
#include "app/startup.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestVeridan3App : public QObject
{
    Q_OBJECT
private:
    DemoFixture m_demo;

private slots:
    void initTestCase() { startup::applyTheme(*qApp); }

    void readingTheGateReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("needsUpdate");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("message");
        QTest::newRow("update") << QByteArray(R"({"needs_update":true,"versiune_server":40,"mesaj":"Nou"})") << true
                                << true << 40 << u"Nou"_s;
        QTest::newRow("one is not true") << QByteArray(R"({"needs_update":1,"versiune_server":40})") << true << false
                                         << 40 << QString();
        QTest::newRow("text true") << QByteArray(R"({"needs_update":"true"})") << true << false << 0 << QString();
        QTest::newRow("no version") << QByteArray(R"({"needs_update":true})") << true << true << 0 << QString();
        QTest::newRow("version as text") << QByteArray(R"({"needs_update":true,"versiune_server":"40"})") << false
                                         << false << 0 << QString();
        QTest::newRow("version with fraction") << QByteArray(R"({"needs_update":true,"versiune_server":40.5})")
                                               << false << false << 0 << QString();
        QTest::newRow("numeric message") << QByteArray(R"({"needs_update":true,"mesaj":7})") << true << true << 0
                                         << u"7"_s;
    }
    void readingTheGateReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, valid);
        const QJsonObject data = QJsonDocument::fromJson(reply).object();
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, Veridan3AppState::fromVersionReply(data));
            return;
        }
        const Veridan3AppState state = Veridan3AppState::fromVersionReply(data);
        QVERIFY(!state.checking);
        QTEST(state.needsUpdate, "needsUpdate");
        QTEST(state.serverVersion, "version");
        QTEST(state.serverMessage, "message");
    }

    void startsAtTheRouterWhenNoUpdateIsNeeded()
    {
        m_demo.server.setUpdateDemanded(false);
        Veridan3App app;
        QCOMPARE(app.face(), u"checking"_s);
        QSignalSpy changed(&app, &Veridan3App::faceChanged);
        QVERIFY(changed.wait(3000));
        QCOMPARE(app.face(), u"router"_s);
        QVERIFY(app.findChild<QWidget *>(u"routerFace"_s));
        QVERIFY(!app.findChild<UpdateScreen *>());
    }

    void showsOnlyTheUpdateScreenWhenDemanded()
    {
        m_demo.server.setUpdateDemanded(true);
        Veridan3App app;
        app.resize(1000, 700);
        QSignalSpy changed(&app, &Veridan3App::faceChanged);
        QVERIFY(changed.wait(3000));
        QCOMPARE(app.face(), u"update"_s);
        QVERIFY(app.findChild<UpdateScreen *>());
        QVERIFY(!app.findChild<QWidget *>(u"routerFace"_s));
        saveScreenshot(&app, u"update_screen"_s);
    }

    void aFailingGateLetsTheProgramRun()
    {
        Veridan3App app(nullptr, [](int) -> QCoro::Task<QJsonObject> {
            throw ApiMesajError(u"x"_s);
            co_return QJsonObject{};
        });
        QCOMPARE(app.face(), u"router"_s);
    }

    void lateReplyAfterTheViewIsGone()
    {
        demo::Fault slow;
        slow.stallMs = 100;
        slow.body = R"({"success":true,"data":{"needs_update":true}})";
        m_demo.server.injectFault(u"check_versiune"_s, slow);
        auto *app = new Veridan3App;
        delete app;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server); // the reply arrives and must not touch the dead view
    }

    void windowMinimumAndTitle()
    {
        MainWindow window(new QWidget, 50ms);
        QCOMPARE(window.minimumSize(), QSize(800, 600));
        QCOMPARE(window.windowTitle(), u"VERIDAN III — v1.11.20 (build 38)"_s);
        window.resize(300, 200);
        QVERIFY(window.width() >= 800 && window.height() >= 600);
    }

    void aMinimisedWindowIsNotMaximised()
    {
        MainWindow window(new QWidget, 50ms);
        window.showMinimized();
        QVERIFY(test_fixture::dupaPauza(std::chrono::milliseconds(50)));
        QVERIFY(!window.isMaximized());
    }

    void anOrdinaryWindowIsMaximised()
    {
        MainWindow window(new QWidget, 50ms);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), 1000);
    }
};

QTEST_MAIN(TestVeridan3App)
#include "tst_veridan3_app.moc"
