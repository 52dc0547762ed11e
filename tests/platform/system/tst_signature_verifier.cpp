/*
 * Writes small files into a temporary folder and asks platform::verifyPublisherSignature() about
 * each one. An empty optional means the file is accepted; otherwise it holds the reason for
 * refusal. The accepted case is built on the spot: openssl makes a self-signed certificate,
 * osslsigncode signs a script with it, and the check gets that certificate as its third argument.
 */
#include "platform/system/signature_verifier.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/outside_tool.h"

using namespace Qt::StringLiterals;

// The check fails closed: whatever cannot be shown to carry the publisher's signature is refused.
class TestSignatureVerifier : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("publisher");
        QTest::newRow("unsigned executable") << QByteArray("MZ\x90\x00 not really signed") << u"VERIDAN SOFT SRL"_s;
        QTest::newRow("empty file") << QByteArray() << u"VERIDAN SOFT SRL"_s;
        QTest::newRow("no publisher configured") << QByteArray("MZ") << QString();
    }
    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, publisher);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"veridan3_update_v40.exe"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the bytes to disk; the check gets only the path and would otherwise see
        // an incomplete file.
        file.close();
        const auto failure = platform::verifyPublisherSignature(path, publisher);
        QVERIFY(failure.has_value());
        // A refusal must also carry a text, so an empty reason fails the test.
        QVERIFY(!failure->isEmpty());
    }

    // A file really signed by a certificate we trust passes only for that certificate's name.
    void signedFile()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath(u"k.pem"_s), cert = dir.filePath(u"c.pem"_s);
        // The certificate signs itself, so no system root vouches for it. The key has no
        // passphrase, which lets the signing below run without a prompt.
        VERIDAN_CHECK_TOOL(outside_tool::run(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                                           u"-keyout"_s, key, u"-out"_s, cert, u"-days"_s, u"2"_s,
                                                           u"-subj"_s, u"/CN=VERIDAN SOFT SRL/O=Veridan"_s, u"-addext"_s,
                                                           u"extendedKeyUsage=codeSigning"_s}));
        // The signed copy goes to a second file, leaving the plain one unsigned for the last
        // check.
        const QString plain = dir.filePath(u"setup.ps1"_s), signedPath = dir.filePath(u"signed.ps1"_s);
        QFile script(plain);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("Write-Host \"x\"\r\n");
        script.close();
        VERIDAN_CHECK_TOOL(outside_tool::run(u"osslsigncode"_s, {u"sign"_s, u"-certs"_s, cert, u"-key"_s, key, u"-in"_s,
                                                                plain, u"-out"_s, signedPath}));
        QCOMPARE(platform::verifyPublisherSignature(signedPath, u"VERIDAN SOFT SRL"_s, cert), std::nullopt);
        // Same file and same trusted certificate as above: only the expected name differs, so the
        // name alone causes this refusal.
        QVERIFY(platform::verifyPublisherSignature(signedPath, u"Alt Editor SRL"_s, cert).has_value());
        // Not chained to a trusted root: refused.
        QVERIFY(platform::verifyPublisherSignature(signedPath, u"VERIDAN SOFT SRL"_s).has_value());
        // Name and certificate are right here, but the script was never signed.
        QVERIFY(platform::verifyPublisherSignature(plain, u"VERIDAN SOFT SRL"_s, cert).has_value());
    }

    void missingFile()
    {
        // The whole text is compared, so rewording the message means changing it here too.
        QCOMPARE(platform::verifyPublisherSignature(u"/nonexistent/x.exe"_s, u"VERIDAN SOFT SRL"_s),
                 std::optional<QString>(u"Fișierul descărcat nu a fost găsit."_s));
    }
};

QTEST_GUILESS_MAIN(TestSignatureVerifier)
#include "tst_signature_verifier.moc"
