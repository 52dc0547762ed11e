/*
 * Checks which servers the application trusts and how it tells a certificate failure from other
 * errors. The built-in PEM roots are parsed and identified, then looked up in the TLS
 * configuration made from them, and sample errors are classified by kind and by text. The last
 * test joins these parts: it starts a local TLS server with a fresh self-signed certificate, which
 * needs the openssl program, and sends it a real request.
 */
#include "core/certificate_server.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"
#include "support/outside_tool.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = net::TransportError::Kind;

class TestCertificateServer : public QObject
{
    Q_OBJECT
private slots:
    void rootsAreTheTwoPublicOnes()
    {
        const auto roots = CertificateServer::radacini();
        QCOMPARE(roots.size(), 2);
        const auto comodo = QSslCertificate::fromData(roots[0], QSsl::Pem);
        const auto sectigo = QSslCertificate::fromData(roots[1], QSsl::Pem);
        // fromData returns an empty list for text it cannot parse, so the sizes are checked before
        // element 0 is read.
        QCOMPARE(comodo.size(), 1);
        QCOMPARE(sectigo.size(), 1);
        QCOMPARE(comodo[0].subjectInfo(QSslCertificate::CommonName).value(0), u"AAA Certificate Services"_s);
        // The DER length pins the certificate more tightly than its name, which a reissued root
        // could share.
        QCOMPARE(comodo[0].toDer().size(), 1078);
        QCOMPARE(sectigo[0].subjectInfo(QSslCertificate::CommonName).value(0),
                 u"Sectigo Public Server Authentication Root R46"_s);
        QCOMPARE(sectigo[0].toDer().size(), 1422);
    }

    void contextTrustsBothOnce()
    {
        const QSslConfiguration context = CertificateServer::context();
        const auto trusted = context.caCertificates();
        for (const QByteArray &pem : CertificateServer::radacini()) {
            // Compared as certificates, not as PEM text, so a copy from the system store matches
            // whatever its formatting. A count of 0 would mean a missing root, 2 a doubled one.
            const QSslCertificate root = QSslCertificate::fromData(pem, QSsl::Pem).first();
            QCOMPARE(trusted.count(root), 1); // already present in the system store or added once
        }
    }

    void certificateFailures_data()
    {
        // The kind travels as an int, a type QTest can already store in a column, and is cast back
        // in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("expected");
        QTest::newRow("bad certificate kind") << int(Kind::BadCertificate) << QString() << true;
        // For one and the same kind the cause text decides: ConnectionError counts with
        // "HandshakeException" in it and does not with "Connection refused".
        QTest::newRow("handshake text") << int(Kind::ConnectionError) << u"HandshakeException: aborted"_s << true;
        QTest::newRow("verify failed text") << int(Kind::Unknown) << u"CERTIFICATE_VERIFY_FAILED"_s << true;
        QTest::newRow("plain connection error") << int(Kind::ConnectionError) << u"Connection refused"_s << false;
        QTest::newRow("time-out") << int(Kind::ReceiveTimeout) << QString() << false;
    }
    void certificateFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, cause);
        QTEST(CertificateServer::esteEroareCertificat(net::TransportError(Kind(kind), cause)), "expected");
    }

    void otherErrorsByText()
    {
        // Errors of other types are judged by their message, and the marker word may stand in the
        // middle of it.
        QVERIFY(CertificateServer::esteEroareCertificat(AppError(u"x HandshakeException y"_s)));
        QVERIFY(!CertificateServer::esteEroareCertificat(AppError(u"Parolă greșită"_s)));
        QVERIFY(!CertificateServer::esteEroareCertificat(std::runtime_error("boom")));
    }

    // A server whose certificate no trusted root vouches for is refused as a certificate failure.
    void selfSignedServerIsRefused()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath(u"key.pem"_s);
        const QString cert = dir.filePath(u"cert.pem"_s);
        // -nodes leaves the key without a passphrase, so QSslKey can load it from the file as it
        // is.
        VERIDAN_CHECK_TOOL(outside_tool::run(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                                           u"-keyout"_s, key, u"-out"_s, cert, u"-days"_s, u"1"_s,
                                                           u"-subj"_s, u"/CN=localhost"_s}));
        QFile certFile(cert), keyFile(key);
        QVERIFY(certFile.open(QIODevice::ReadOnly));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));

        demo::DemoServer server;
        server.useTls(QSslCertificate(certFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Rsa));
        QVERIFY(server.start(0) != 0);

        // The application's own trust setup is in force before the client is made, so the refusal
        // is measured against it.
        CertificateServer::activeaza();
        net::HttpClient client({.baseUrl = server.baseUrl() + u"/cataloage/api/veridan3/api.php"_s});
        try {
            // QFAIL records the failure and returns without throwing, so the catch below cannot
            // hide it. An error of another type is not caught here and fails the test as well.
            await(client.send({}));
            QFAIL("the request must fail");
        } catch (const net::TransportError &error) {
            QVERIFY2(CertificateServer::esteEroareCertificat(error), qPrintable(error.cause()));
        }
    }
};

QTEST_GUILESS_MAIN(TestCertificateServer)
#include "tst_certificate_server.moc"
