// Where the session's headers may travel: only to the server they were meant for.

#include "core/server_config.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"
#include "platform/system/app_settings.h"
#include "support/demo_fixture.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A bare HTTP server on 127.0.0.1 that answers each request by its path and keeps the
// heads of the requests it received.
class Raspunzator final : public QTcpServer
{
public:
    using Raspuns = std::function<QByteArray(const QByteArray &path)>;
    explicit Raspunzator(Raspuns raspuns) : m_raspuns(std::move(raspuns))
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_buffer[socket] += socket->readAll();
                    if (!m_buffer[socket].contains("\r\n\r\n"))
                        return;
                    const QByteArray head = m_buffer.take(socket);
                    cereri.append(head);
                    socket->write(m_raspuns(head.split(' ').value(1)));
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString &path) const { return u"http://127.0.0.1:%1%2"_s.arg(serverPort()).arg(path); }

    QList<QByteArray> cereri;

private:
    Raspuns m_raspuns;
    QHash<QTcpSocket *, QByteArray> m_buffer;
};

QByteArray raspunsRedirect(const QString &location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

const QByteArray kRaspunsOk = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

} // namespace

class TestServerAddress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A redirect to another origin (here another port) is refused before anything is sent
    // there, so the token never reaches it; one on the same origin is followed.
    void redirectsStayOnTheOrigin()
    {
        Raspunzator strain([](const QByteArray &) { return kRaspunsOk; });
        Raspunzator server([&strain](const QByteArray &path) {
            return path.startsWith("/api.php")    ? raspunsRedirect(strain.url(u"/furat"_s))
                   : path.startsWith("/pe-loc") ? raspunsRedirect(u"/alta"_s)
                                                  : kRaspunsOk;
        });
        net::HttpClient client({.baseUrl = server.url(u"/api.php"_s),
                                .defaultHeaders = {{"Authorization", "Bearer secret-token"}}});
        bool refuzat = false;
        try {
            await(client.send({}));
        } catch (const net::TransportError &) {
            refuzat = true;
        }
        QVERIFY(refuzat);
        QCOMPARE(server.cereri.size(), 1);
        QVERIFY(strain.cereri.isEmpty());

        client.setBaseUrl(server.url(u"/pe-loc"_s));
        const net::HttpReply reply = await(client.send({}));
        QCOMPARE(reply.status, 200);
        QCOMPARE(server.cereri.size(), 3);
        QVERIFY(server.cereri[2].startsWith("GET /alta "));
        QVERIFY(server.cereri[2].contains("Bearer secret-token"));
    }

    void serverSetting_data()
    {
        QTest::addColumn<QString>("setare");
        QTest::addColumn<bool>("acceptata");
        QTest::newRow("https") << u"https://scoala.example.ro"_s << true;
        QTest::newRow("http to 127.0.0.1") << u"http://127.0.0.1:8080"_s << true;
        QTest::newRow("http to another loopback address") << u"http://127.0.0.2:8080"_s << true;
        QTest::newRow("http to localhost") << u"http://LOCALHOST:8080"_s << true;
        QTest::newRow("http to ::1") << u"http://[::1]:8080"_s << true;
        QTest::newRow("http across the network") << u"http://scoala.example.ro"_s << false;
        QTest::newRow("http to a private address") << u"http://192.168.1.10"_s << false;
        QTest::newRow("loopback-looking name") << u"http://127.0.0.1.example.ro"_s << false;
        QTest::newRow("localhost-looking name") << u"http://localhost.example.ro"_s << false;
        QTest::newRow("another scheme") << u"ftp://127.0.0.1"_s << false;
        QTest::newRow("no host") << u"https://"_s << false;
    }
    void serverSetting()
    {
        QFETCH(QString, setare);
        QFETCH(bool, acceptata);
        QTemporaryDir dir;
        platform::setAppSettingsFile(dir.filePath(u"setari.ini"_s));
        const QString implicit = server_config::baseUrl();
        platform::appSettings().setValue(u"server_base_url"_s, QString(setare + u'/'));
        QCOMPARE(server_config::adresaAcceptata(setare), acceptata);
        QCOMPARE(server_config::baseUrl(), acceptata ? setare : implicit);
        platform::setAppSettingsFile({});
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_server_address.moc"
