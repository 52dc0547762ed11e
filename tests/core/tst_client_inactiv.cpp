/*
 * Fires one request at a local demo server, either directly or at the end of a chain of queued
 * events, and compares what clientInactiv reports with whether the reply has really been read. The
 * server can hold its answer back, so the wait is tried both within its limit and past it.
 */
#include "platform/net/http_client.h"
#include "support/demo_fixture.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

// The tests' wait for an idle client, on which every "nothing was sent" check rests: it must not
// come back while a request the action makes is still to be sent or answered.
class TestClientInactiv : public QObject
{
    Q_OBJECT
private:
    DemoFixture m_demo;

    QString endpoint() const { return m_demo.baseUrl() + u"/cataloage/api/veridan3/api.php"_s; }

private slots:
    void waitsForWhatTheActionSends_data()
    {
        QTest::addColumn<int>("postari");
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<int>("limitaMs");
        QTest::addColumn<bool>("inactiv");
        QTest::newRow("sent at once") << 0 << 0 << 10000 << true;
        QTest::newRow("sent after a chain of posted events") << 12 << 0 << 10000 << true;
        QTest::newRow("held by the server") << 0 << 300 << 10000 << true;
        // The answer is held for 3000 ms but the wait may last only 200 ms, so it must report a
        // busy client while the reply is still unread.
        QTest::newRow("held past the limit") << 0 << 3000 << 200 << false;
    }
    void waitsForWhatTheActionSends()
    {
        QFETCH(int, postari);
        QFETCH(int, stallMs);
        QFETCH(int, limitaMs);
        QFETCH(bool, inactiv);
        // The server is shared by the rows; without clearing, the count of 1 below would include
        // requests from earlier rows.
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"corp"_s, test_fixture::fault(200, R"({"success":true})", stallMs));
        net::HttpClient client({.baseUrl = endpoint()});
        bool citit = false;
        // The coroutine reaches client and citit through the lambda's captures, so the lambda and
        // both locals must outlive the request.
        auto trimite = [&]() -> QCoro::Task<> {
            net::HttpRequest cerere{.query = {{u"action"_s, u"corp"_s}}};
            co_await client.send(std::move(cerere));
            citit = true;
        };
        std::optional<QCoro::Task<>> sarcina;
        // Each call queues the next one, so 12 means twelve passes through the event loop before
        // anything is sent. A wait that looked just at requests already under way would return too
        // early. With 0 the request starts before the wait does.
        std::function<void(int)> posteaza = [&](int ramase) {
            if (ramase == 0)
                sarcina.emplace(trimite());
            else
                QMetaObject::invokeMethod(QCoreApplication::instance(), [&posteaza, ramase] { posteaza(ramase - 1); }, Qt::QueuedConnection);
        };
        posteaza(postari);

        QCOMPARE(test_fixture::clientInactiv(m_demo.server, limitaMs), inactiv);
        QCOMPARE(citit, inactiv);
        if (inactiv)
            QCOMPARE(m_demo.server.count(u"corp"_s), 1);
        // In the row past the limit the reply is still on its way here. It has to arrive before
        // the locals it writes to go out of scope.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(citit);
    }
};

QTEST_GUILESS_MAIN(TestClientInactiv)
#include "tst_client_inactiv.moc"
