/*
 * Holds a request up at one chosen point and checks which kind of failure the client reports.
 * Delayed replies come from the demo server; peers that trickle, stay silent or never read are
 * plain TCP servers made inside the test. Limits are set on the client, and a request may bring
 * its own. The remaining tests cover a refused connection, a refused status and the encoding of
 * the query.
 */
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Kind = net::TransportError::Kind;

namespace {

// A request that succeeds gives Unknown, so a limit that did not fire shows as a mismatch with the
// expected kind.
Kind failureKind(net::HttpClient &client, net::HttpRequest request)
{
    try {
        await(client.send(std::move(request)));
    } catch (const net::TransportError &error) {
        return error.kind();
    }
    return Kind::Unknown;
}

} // namespace

// Each phase of a request has its own limit; tests shorten them to milliseconds.
class TestHttpTimeouts : public QObject
{
    Q_OBJECT
private:
    DemoFixture m_demo;

    QString endpoint() const { return m_demo.baseUrl() + u"/cataloage/api/veridan3/api.php"_s; }

private slots:
    void receiveTimeoutWhenTheServerStalls()
    {
        demo::Fault stall;
        // Twenty times the client's receive limit, so the reply cannot win the race.
        stall.stallMs = 2000;
        stall.body = R"({"success":true})";
        m_demo.server.injectFault(u"slow"_s, stall);
        net::HttpClient client({.baseUrl = endpoint(), .receiveTimeout = 100ms});
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(failureKind(client, {.query = {{u"action"_s, u"slow"_s}}}), Kind::ReceiveTimeout);
        // Well before the reply, with room for a loaded machine.
        QVERIFY(timer.elapsed() < 1500);
    }

    // A peer that keeps trickling bytes never lets the receive limit run out; the whole
    // request's limit stops it all the same.
    void totalTimeoutStopsATrickle()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> sockets;
        QTimer picurator;
        connect(&peer, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *s = peer.nextPendingConnection();
            sockets.append(s);
            // The head is sent as soon as the connection opens. At one byte every 30 ms the
            // announced 100000 bytes would take about 50 minutes, so the reply never completes
            // during the test.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nContent-Type: image/png\r\n\r\n");
        });
        connect(&picurator, &QTimer::timeout, this, [&] {
            for (QTcpSocket *s : sockets)
                s->write("x");
        });
        picurator.start(30ms);
        // Each byte comes well inside these 200 ms, which leaves the request's 400 ms total as the
        // limit that ends it.
        net::HttpClient client({.receiveTimeout = 200ms});
        net::HttpRequest request{.url = u"http://127.0.0.1:%1/img"_s.arg(peer.serverPort()),
                                 .responseType = net::ResponseType::Bytes,
                                 .totalTimeout = 400ms};
        QElapsedTimer timer;
        timer.start();
        // Running out of the total limit is reported with the same kind as a stalled reply.
        QCOMPARE(failureKind(client, std::move(request)), Kind::ReceiveTimeout);
        QVERIFY(timer.elapsed() < 3000);
    }

    void anOperationMayWaitLonger()
    {
        demo::Fault stall;
        stall.stallMs = 150;
        stall.body = R"({"success":true})";
        m_demo.server.injectFault(u"slow_ok"_s, stall);
        net::HttpClient client({.baseUrl = endpoint(), .receiveTimeout = 50ms});
        // The reply takes 150 ms, three times the client's limit of 50 ms. It gets through only
        // because the request's own 2000 ms takes precedence.
        net::HttpRequest request{.query = {{u"action"_s, u"slow_ok"_s}}, .receiveTimeout = 2000ms};
        QCOMPARE(await(client.send(std::move(request))).status, 200);
    }

    // A peer that accepts the connection but never completes the TLS handshake.
    void connectTimeoutDuringTheHandshake()
    {
        // The TCP connection itself succeeds at once, so the connect limit has to cover the TLS
        // handshake as well.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        net::HttpClient client({.baseUrl = u"https://127.0.0.1:"_s + QString::number(silent.serverPort()) + u"/x"_s,
                                .connectTimeout = 150ms});
        QCOMPARE(failureKind(client, {}), Kind::ConnectionTimeout);
    }

    // A peer that never reads: the body cannot leave once the socket buffers are full.
    void sendTimeoutWhenTheBodyCannotLeave()
    {
        QTcpServer deaf;
        QVERIFY(deaf.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> kept;
        connect(&deaf, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = deaf.nextPendingConnection();
            // Qt stops reading from the system once its buffer holds one byte. With the small
            // system buffer below, the sender soon has nowhere to put its data.
            socket->setReadBufferSize(1);
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
            kept.append(socket);
        });
        net::HttpClient client({.baseUrl = u"http://127.0.0.1:"_s + QString::number(deaf.serverPort()) + u"/x"_s,
                                .connectTimeout = 2000ms, .sendTimeout = 200ms});
        // 64 << 20 bytes is 64 MiB, far more than the socket buffers on both sides take in. The
        // longer connect limit above keeps that phase from ending the request first.
        net::HttpRequest request{.method = net::HttpRequest::Method::Post, .rawBody = QByteArray(64 << 20, 'a'),
                                 .rawContentType = "application/octet-stream"};
        QCOMPARE(failureKind(client, std::move(request)), Kind::SendTimeout);
    }

    void refusedConnection()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // Listening and closing again yields a port that was free a moment ago. It has to be read
        // before close(), after which serverPort() returns 0.
        const quint16 port = closed.serverPort();
        closed.close();
        net::HttpClient client({.baseUrl = u"http://127.0.0.1:"_s + QString::number(port) + u"/x"_s});
        QCOMPARE(failureKind(client, {}), Kind::ConnectionError);
    }

    void refusedStatusCarriesTheReply()
    {
        m_demo.server.injectFault(u"gone"_s, {.status = 404, .body = R"({"message":"nu"})"});
        net::HttpClient client({.baseUrl = endpoint()});
        try {
            await(client.send({.query = {{u"action"_s, u"gone"_s}}}));
            QFAIL("404 is refused by the default rule");
        } catch (const net::TransportError &error) {
            QCOMPARE(error.kind(), Kind::BadResponse);
            // Checked before the reply is dereferenced below; a failed QVERIFY leaves the test
            // here.
            QVERIFY(error.reply().has_value());
            QCOMPARE(error.status(), 404);
            QCOMPARE(error.reply()->object().value(u"message"_s).toString(), u"nu"_s);
        }
    }

    void plusSignsSurviveTheQuery()
    {
        m_demo.server.injectFault(u"q"_s, {.status = 200, .body = "{}"});
        net::HttpClient client({.baseUrl = endpoint()});
        // The value mixes characters with a meaning in a query. A bare "&" would end the value and
        // start another parameter, and many servers read a bare "+" as a blank.
        await(client.send({.query = {{u"action"_s, u"q"_s}, {u"v"_s, u"a+b &c=d ș"_s}}}));
        // FullyDecoded undoes the percent-encoding and leaves a plus as it is, so the comparison
        // is with the exact text that was sent.
        QCOMPARE(m_demo.server.last(u"q"_s).query.queryItemValue(u"v"_s, QUrl::FullyDecoded), u"a+b &c=d ș"_s);
    }
};

QTEST_GUILESS_MAIN(TestHttpTimeouts)
#include "tst_http_timeouts.moc"
