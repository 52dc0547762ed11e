#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Kind = net::TransportError::Kind;

namespace {

// A peer that reads requests and answers only when told to.
class Peer : public QObject
{
public:
    Peer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_received += socket->readAll();
                if (!m_answer.isEmpty() && m_received.contains("\r\n\r\n"))
                    socket->write(m_answer);
            });
        });
    }
    QString url() const { return u"http://127.0.0.1:%1/api"_s.arg(m_server.serverPort()); }
    // Whether a whole request's head has come.
    bool requestArrived() const { return m_received.contains("\r\n\r\n"); }
    void answerWith(const QByteArray &reply) { m_answer = reply; }

private:
    QTcpServer m_server;
    QByteArray m_received;
    QByteArray m_answer;
};

struct Outcome
{
    bool done = false;
    std::optional<Kind> failure;
    int status = 0;
};

// What an awaiting caller sees of a request, a send or a download into `target`.
QCoro::Task<> request(net::HttpClient &client, QString url, QString target, Outcome &out)
{
    try {
        net::HttpRequest cerere;
        cerere.url = url;
        if (target.isEmpty()) {
            const net::HttpReply reply = co_await client.send(cerere);
            out.status = reply.status;
        } else {
            const net::DownloadOptions optiuni;
            static_cast<void>(co_await client.download(cerere, target, optiuni));
            out.status = 200;
        }
    } catch (const net::TransportError &error) {
        out.failure = error.kind();
    }
    out.done = true;
}

// Deletes the client when the reply has finished and its coroutine's resumption is still
// queued: the moment between the last byte and the caller reading it.
class DeleteWhenFinished : public QObject
{
public:
    explicit DeleteWhenFinished(std::unique_ptr<net::HttpClient> &client) : m_client(client) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && m_client) {
            if (auto *reply = qobject_cast<QNetworkReply *>(watched); reply && reply->isFinished())
                m_client.reset();
        }
        return false;
    }

private:
    std::unique_ptr<net::HttpClient> &m_client;
};

constexpr QByteArrayView kOk = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n{\"ok\":true}";

} // namespace

// A client may go while its requests are in flight (a screen closed, a one-off client of a
// finished task, the application ending): every awaiting caller still hears how its request ended.
class TestHttpClientLifetime : public QObject
{
    Q_OBJECT
private slots:
    void clientGoneMidRequestFailsItsCaller_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("send") << false;
        QTest::newRow("download") << true;
    }
    void clientGoneMidRequestFailsItsCaller()
    {
        QFETCH(bool, download);
        QTemporaryDir dir;
        const QString target = download ? dir.filePath(u"raport.pdf"_s) : QString();
        if (download) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        Peer peer;
        auto client = std::make_unique<net::HttpClient>(net::HttpClient::Options{});
        Outcome out;
        const QCoro::Task<> running = request(*client, peer.url(), target, out);
        QTRY_VERIFY(peer.requestArrived());
        client.reset();
        QTRY_VERIFY(out.done);
        QCOMPARE(out.failure, std::optional(Kind::Cancel));
        QCOMPARE(net::HttpClient::requestsInFlight(), 0);
        if (download) {
            QFile kept(target);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), "older");
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"raport.pdf"_s});
        }
    }

    // The reply is in: its caller reads it although the client went before it could.
    void clientGoneAfterTheReplyCameStillGivesIt()
    {
        Peer peer;
        peer.answerWith(kOk.toByteArray());
        auto client = std::make_unique<net::HttpClient>(net::HttpClient::Options{});
        DeleteWhenFinished filter(client);
        QCoreApplication::instance()->installEventFilter(&filter);
        Outcome out;
        const QCoro::Task<> running = request(*client, peer.url(), {}, out);
        QTRY_VERIFY(!client);
        QCoreApplication::instance()->removeEventFilter(&filter);
        QTRY_VERIFY(out.done);
        QCOMPARE(out.failure, std::nullopt);
        QCOMPARE(out.status, 200);
        QCOMPARE(net::HttpClient::requestsInFlight(), 0);
    }

    // Several requests of one client: each caller is told, in any order they end.
    void everyRequestOfAGoneClientEnds()
    {
        Peer peer;
        auto client = std::make_unique<net::HttpClient>(net::HttpClient::Options{});
        Outcome first;
        Outcome second;
        const QCoro::Task<> a = request(*client, peer.url(), {}, first);
        const QCoro::Task<> b = request(*client, peer.url() + u"?b"_s, {}, second);
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 2);
        QTRY_VERIFY(peer.requestArrived());
        client.reset();
        QTRY_VERIFY(first.done && second.done);
        QCOMPARE(first.failure, std::optional(Kind::Cancel));
        QCOMPARE(second.failure, std::optional(Kind::Cancel));
        QCOMPARE(net::HttpClient::requestsInFlight(), 0);
    }

    // At the application's end no event loop runs any more: closing ends the requests at once,
    // and the client that outlives the application refuses new ones instead of starting a
    // network thread. Last here: it closes every client of the process.
    void closingEndsRequestsAtOnce()
    {
        Peer peer;
        net::HttpClient client({});
        Outcome out;
        const QCoro::Task<> running = request(client, peer.url(), {}, out);
        QTRY_VERIFY(peer.requestArrived());
        net::HttpClient::closeAll();
        QVERIFY(out.done);
        QCOMPARE(out.failure, std::optional(Kind::Cancel));
        QCOMPARE(net::HttpClient::requestsInFlight(), 0);

        Outcome later;
        const QCoro::Task<> refused = request(client, peer.url(), {}, later);
        QTRY_VERIFY(later.done);
        QCOMPARE(later.failure, std::optional(Kind::Cancel));
    }
};

QTEST_GUILESS_MAIN(TestHttpClientLifetime)
#include "tst_http_client_lifetime.moc"
