/*
 * Downloads from a small local server and checks both what the caller is told and what is left in
 * the folder. Before each test or table row, init() empties the folder, picks the target path and
 * puts the server back to a complete reply. A test then changes the server's mode if it needs to,
 * and starts the download directly or through failure(), which turns a thrown transport error into
 * its kind. The folder listing afterwards shows whether a partial or temporary file stayed.
 */
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using Kind = net::TransportError::Kind;

namespace {

// A file server on 127.0.0.1 that answers each request as the case wants: the whole file,
// a slow trickle (Qt reports progress at most every 350 ms), a part and then a dropped
// connection, or a refused status.
class FileServer : public QObject
{
public:
    // Read once a request's head is complete, so a test has to set it before it starts the
    // download.
    enum class Mode { Complete, Trickle, Drop, NotFound };

    FileServer()
    {
        // Without a port argument the system picks a free one, which url() reads back. The server
        // lives in the test's thread and answers only while an event loop runs there.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString url() const { return u"http://127.0.0.1:%1/descarca/registru.pdf"_s.arg(m_server.serverPort()); }

    Mode mode = Mode::Complete;
    QByteArray body;
    qsizetype partial = 64 * 1024; // what Drop sends before it drops
    int requests = 0;
    QByteArray lastRequest;

private:
    void answer(QTcpSocket *socket)
    {
        // A request's head may arrive in several reads. The bytes are collected per socket until
        // the blank line that ends the head.
        m_pending[socket] += socket->readAll();
        if (!m_pending[socket].contains("\r\n\r\n"))
            return;
        // Taking the entry out lets a next request on the same connection start from an empty
        // buffer.
        lastRequest = m_pending.take(socket);
        ++requests;
        if (mode == Mode::NotFound) {
            // The literal is UTF-8 and size() counts bytes, as Content-Length requires: "ș" counts
            // as two.
            const QByteArray json = R"({"success":false,"message":"Fișier inexistent"})";
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(json.size()) + "\r\n\r\n" + json);
            return;
        }
        // The length announced is that of the whole body in each of the remaining modes, so a
        // client can tell that a dropped or trickled reply is incomplete.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n");
        if (mode == Mode::Complete) {
            socket->write(body);
            return;
        }
        if (mode == Mode::Drop) {
            socket->write(body.left(partial));
            // The pause gives the client time to receive the part, so the failure comes midway and
            // not before the first byte. With the socket as context, the call is dropped if the
            // socket goes first.
            QTimer::singleShot(100, socket, [socket] { socket->disconnectFromHost(); });
            return;
        }
        // 4 KiB every 50 ms, for far longer than the test waits; the timer ends with the socket.
        auto *trickle = new QTimer(socket);
        // Stops at half the body, so the reply can never complete. With the 3 MiB body that takes
        // 384 ticks of 4096 bytes, about 19 seconds.
        connect(trickle, &QTimer::timeout, socket, [this, socket, sent = qsizetype(0)]() mutable {
            if (sent < body.size() / 2)
                sent += socket->write(body.mid(sent, 4096));
        });
        trickle->start(50);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Writes each number at the offset it names: "9 " follows the 9 bytes of the header line, then "11
// ", then "14 ". A lost, repeated or swapped block therefore changes the content. The last number
// may overshoot, so the result is cut to exactly the size asked for.
QByteArray pdfBody(qsizetype size)
{
    QByteArray b("%PDF-1.4\n");
    while (b.size() < size)
        b += QByteArray::number(b.size()) + ' ';
    return b.left(size);
}

} // namespace

class TstHttpDownload : public QObject
{
    Q_OBJECT

    FileServer m_server;
    QTemporaryDir m_dir;
    QString m_target;

    // The base URL is the file's own address, so the tests can pass an empty request to
    // download(). The hook's header lets a test see that the download went through the same
    // request preparation.
    std::unique_ptr<net::HttpClient> client()
    {
        return std::make_unique<net::HttpClient>(net::HttpClient::Options{
            .baseUrl = m_server.url(), .hook = [](QNetworkRequest &r) { r.setRawHeader("X-Judet", "dd"); }});
    }
    // Hidden files are listed too, or a temporary file with a leading dot would go unnoticed.
    QStringList folder() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // A missing file and an empty one both give empty bytes; folder() tells them apart.
    QByteArray targetBytes() const
    {
        QFile f(m_target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file is closed on return, so it is flushed and no longer held open when the download
    // starts.
    void writeTarget(const QByteArray &bytes)
    {
        QFile f(m_target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    // A download that succeeds gives Unknown, which none of the callers expects, so it shows as a
    // mismatch. Exceptions other than TransportError pass through to the test.
    Kind failure(net::DownloadOptions options = {})
    {
        auto c = client();
        try {
            await(c->download({}, m_target, std::move(options)));
        } catch (const net::TransportError &error) {
            return error.kind();
        }
        return Kind::Unknown;
    }

private Q_SLOTS:
    void init()
    {
        for (const QString &name : folder())
            QFile::remove(m_dir.filePath(name));
        m_target = m_dir.filePath(u"Registru_matricol.pdf"_s);
        m_server.mode = FileServer::Mode::Complete;
        // The 17 extra bytes keep the size off any round block boundary, so the last block is a
        // short one.
        m_server.body = pdfBody(3 * 1024 * 1024 + 17);
        m_server.requests = 0;
    }

    void completeDownloadTakesTheName()
    {
        QList<std::pair<qint64, qint64>> progress;
        auto c = client();
        const QString path = await(c->download(
            {}, m_target, {.progress = [&progress](qint64 got, qint64 total) { progress.append({got, total}); }}));
        QCOMPARE(path, m_target);
        QCOMPARE(targetBytes(), m_server.body);
        QCOMPARE(folder(), QStringList{u"Registru_matricol.pdf"_s});
        // Through the client's own request layer: its hook went with the request.
        QVERIFY(m_server.lastRequest.startsWith("GET /descarca/registru.pdf "));
        QVERIFY(m_server.lastRequest.contains("X-Judet: dd\r\n"));
        QVERIFY(!progress.isEmpty());
        // The final report has to reach the full size on both sides, received and total.
        QCOMPARE(progress.last(), std::make_pair(qint64(m_server.body.size()), qint64(m_server.body.size())));
    }

    // Every way a download can fail leaves no partial file under the final name and no
    // temporary file beside it, and a file that was there before stays as it was.
    void failuresLeaveNothingBehind_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("cancelMidway");
        QTest::addColumn<bool>("existedBefore");
        QTest::addColumn<int>("kind");
        const auto add = [](const char *name, FileServer::Mode mode, bool cancel, Kind kind) {
            // Doubles each case, once with an empty folder and once with an older file under the
            // target name; three calls give six rows.
            for (const bool existed : {false, true})
                QTest::addRow("%s%s", name, existed ? ", target there before" : "")
                    << int(mode) << cancel << existed << int(kind);
        };
        add("cancelled midway", FileServer::Mode::Trickle, true, Kind::Cancel);
        add("server drops the connection midway", FileServer::Mode::Drop, false, Kind::ConnectionError);
        add("HTTP error status", FileServer::Mode::NotFound, false, Kind::BadResponse);
    }
    void failuresLeaveNothingBehind()
    {
        QFETCH(int, mode);
        QFETCH(bool, cancelMidway);
        QFETCH(bool, existedBefore);
        QFETCH(int, kind);
        m_server.mode = FileServer::Mode(mode);
        if (existedBefore)
            writeTarget("vechi");
        net::DownloadOptions options;
        qint64 seen = 0;
        if (cancelMidway) {
            // The lambda holds its own copy of the token, and cancelling that copy has to stop the
            // download that was given the options. Waiting for got > 0 skips a report made before
            // any byte came.
            options.progress = [&seen, token = options.cancel](qint64 got, qint64) {
                seen = got;
                if (got > 0)
                    token.cancel();
            };
        }
        QCOMPARE(int(failure(options)), kind);
        if (cancelMidway)
            QVERIFY(seen > 0 && seen < m_server.body.size()); // it did stop midway
        // An exact comparison of the listing: it catches a leftover temporary file as well as a
        // target that should not exist.
        QCOMPARE(folder(), existedBefore ? QStringList{u"Registru_matricol.pdf"_s} : QStringList{});
        if (existedBefore)
            QCOMPARE(targetBytes(), QByteArray("vechi"));
    }

    void refusedStatusCarriesTheServersMessage()
    {
        m_server.mode = FileServer::Mode::NotFound;
        auto c = client();
        try {
            await(c->download({}, m_target, net::DownloadOptions{}));
            QFAIL("404 is refused");
        } catch (const net::TransportError &error) {
            QCOMPARE(error.status(), 404);
            // The body of a refused reply is still decoded, so the server's own explanation
            // reaches the caller through the error.
            QCOMPARE(error.reply()->object().value(u"message"_s).toString(), u"Fișier inexistent"_s);
        }
    }

    void completeDownloadReplacesAnOlderFile()
    {
        writeTarget("vechi");
        auto c = client();
        await(c->download({}, m_target, net::DownloadOptions{}));
        QCOMPARE(targetBytes(), m_server.body);
        QCOMPARE(folder(), QStringList{u"Registru_matricol.pdf"_s});
    }

    void cancelledBeforeTheStartSendsNothing()
    {
        net::DownloadOptions options;
        // The token is already cancelled when the download begins. It has to fail before a request
        // leaves and before a file is created.
        options.cancel.cancel();
        QCOMPARE(failure(options), Kind::Cancel);
        QCOMPARE(m_server.requests, 0);
        QVERIFY(folder().isEmpty());
    }

    void unwritableTargetIsAnAppError()
    {
        auto c = client();
        // The subfolder is never created, so no file can be opened there.
        const QString inMissingFolder = m_dir.filePath(u"nu_exista/Registru.pdf"_s);
        try {
            await(c->download({}, inMissingFolder, net::DownloadOptions{}));
            QFAIL("the folder does not exist");
        } catch (const net::TransportError &) {
            QFAIL("not a transport failure");
        } catch (const AppError &error) {
            // The message has to name the path as the platform writes it, for example with
            // backslashes on Windows.
            QVERIFY(error.message().contains(QDir::toNativeSeparators(inMissingFolder)));
        }
        // The target problem is found before the network is used: the server saw no request.
        QCOMPARE(m_server.requests, 0);
    }
};

QTEST_GUILESS_MAIN(TstHttpDownload)
#include "tst_http_download.moc"
