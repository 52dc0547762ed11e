/*
 * Checks the download of PDF files from an address handed out by a server: which addresses are
 * accepted, how the file is named, when it is written and when old files go. Address and name
 * rules are tested as plain functions; the download tests first store a file on the demo server
 * with publica, then run descarcaPdf against its base address. One DemoFixture serves all slots
 * and files stay in the temporary folder between tests, so a test that looks for a file has to set
 * up its state first.
 */
#include "core/descarcare_pdf.h"
#include "support/demo_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using descarcare_pdf::DescarcareRefuzata;
using test_fixture::fault;

Q_DECLARE_METATYPE(DescarcareRefuzata::Motiv)

// Server-given PDF addresses: only from the configured server, only a PDF, the name given in
// the temporary sub-folder, no session headers.
class TstDescarcarePdf : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Downloads under the fixed name x.pdf and gives the reason of a refusal, or no value if it
    // succeeded. Exceptions of other types pass through and fail the test.
    std::optional<DescarcareRefuzata::Motiv> refuz(const QString &adresa)
    {
        try {
            await(descarcare_pdf::descarcaPdf(adresa, u"x.pdf"_s, m_demo.baseUrl()));
        } catch (const DescarcareRefuzata &e) {
            return e.motiv();
        }
        return std::nullopt;
    }
    // Adds the file to the stored document and writes the whole document back, so entries under
    // other paths stay. The bytes go in as Base64 because a JSON string cannot hold raw binary.
    // The path is fixed: a second call replaces the first file.
    QString publica(const QByteArray &bytes)
    {
        QJsonObject fisiere = m_demo.server.store().document(u"fisiere_publice"_s);
        const QString cale = u"/cataloage/fisiere/test123/f.pdf"_s;
        fisiere.insert(cale, QString::fromLatin1(bytes.toBase64()));
        m_demo.server.store().setDocument(u"fisiere_publice"_s, fisiere);
        return m_demo.baseUrl() + cale;
    }

private Q_SLOTS:
    // Any web address, resolved against the server's; never a local file.
    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("descarcat");
        QTest::newRow("same server") << u"https://scoala.example.ro/f/a.pdf"_s << true;
        QTest::newRow("relative") << u"/f/a.pdf"_s << true;
        // The base address serves to complete relative ones; it does not limit the host or the
        // port.
        QTest::newRow("other host") << u"https://altul.example.ro/f/a.pdf"_s << true;
        QTest::newRow("plain http") << u"http://scoala.example.ro/a.pdf"_s << true;
        QTest::newRow("other port") << u"https://scoala.example.ro:8443/a.pdf"_s << true;
        QTest::newRow("a file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("another scheme") << u"ftp://scoala.example.ro/a.pdf"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, adresa);
        QFETCH(bool, descarcat);
        QCOMPARE(descarcare_pdf::adresaDescarcare(adresa, u"https://scoala.example.ro"_s).has_value(), descarcat);
    }

    // The server's name is kept but for its folders and what a file system refuses; only a
    // name of a kind that would be run gets ".pdf".
    void namesAreKeptAsSent_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("primit");
        QTest::newRow("plain") << u"Catalog_a_V-a_A.pdf"_s << u"Catalog_a_V-a_A.pdf"_s;
        QTest::newRow("folders") << u"../../x/raport.pdf"_s << u"raport.pdf"_s;
        QTest::newRow("a backslash") << u"C:\\x\\raport.pdf"_s << u"raport.pdf"_s;
        QTest::newRow("no extension") << u"raport"_s << u"raport"_s;
        QTest::newRow("a document's kind") << u"tabel.xlsx"_s << u"tabel.xlsx"_s;
        // The ending is appended, not swapped: setup.exe becomes setup.exe.pdf and so is no longer
        // of a kind that is run, while raport and tabel.xlsx stay as they are.
        QTest::newRow("a program") << u"setup.exe"_s << u"setup.exe.pdf"_s;
        QTest::newRow("a script") << u"x.bat"_s << u"x.bat.pdf"_s;
        QTest::newRow("upper case") << u"A.PDF"_s << u"A.PDF"_s;
        QTest::newRow("leading dot kept") << u"1700_.raport.pdf"_s << u"1700_.raport.pdf"_s;
        QTest::newRow("refused characters") << u"a:b?.pdf"_s << u"a_b_.pdf"_s;
        QTest::newRow("long name not cut") << QString(200, u'a') + u".pdf"_s << QString(200, u'a') + u".pdf"_s;
        QTest::newRow("empty") << QString() << u"document.pdf"_s;
        QTest::newRow("only folders") << u"x/"_s << u"document.pdf"_s;
    }
    void namesAreKeptAsSent()
    {
        QFETCH(QString, nume);
        QFETCH(QString, primit);
        QCOMPARE(descarcare_pdf::numeFisierPrimit(nume), primit);
    }

    void onlyAPdfAnsweredWith200IsWritten_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<std::optional<DescarcareRefuzata::Motiv>>("motiv");
        QTest::newRow("a PDF") << 200 << QByteArray("%PDF-1.4 x") << std::optional<DescarcareRefuzata::Motiv>();
        QTest::newRow("an HTML page") << 200 << QByteArray("<html>login</html>")
                                      << std::optional(DescarcareRefuzata::Motiv::Continut);
        // An empty body with status 200 gives Raspuns, as the 404 does; Continut is for a body
        // that is there but is not a PDF.
        QTest::newRow("empty") << 200 << QByteArray() << std::optional(DescarcareRefuzata::Motiv::Raspuns);
        QTest::newRow("404 with a PDF") << 404 << QByteArray("%PDF-1.4") << std::optional(DescarcareRefuzata::Motiv::Raspuns);
    }
    void onlyAPdfAnsweredWith200IsWritten()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(std::optional<DescarcareRefuzata::Motiv>, motiv);
        const QString url = publica("%PDF-1.4 original");
        // The injected answer stands in for the file just published. Its content type is
        // application/pdf in each row, even for the HTML page, so the verdict has to come from the
        // bytes and not from the header.
        m_demo.server.injectFault({}, fault(status, corp, QByteArray("application/pdf")));
        const QString tinta = QDir(descarcare_pdf::folderTemporar()).filePath(u"x.pdf"_s);
        // The first row leaves x.pdf behind on success; without this removal the existence check
        // of the next rows would find that file. The name has to match the one refuz passes.
        QFile::remove(tinta);
        QCOMPARE(refuz(url), motiv);
        QCOMPARE(QFileInfo::exists(tinta), !motiv.has_value());
    }

    void theFileLandsInTheTemporarySubFolderWithoutTheSession()
    {
        const QString url = publica("%PDF-1.4 continut");
        // The query belongs to the address only; the name is given separately and loses its ../ so
        // that the file stays in the temporary folder.
        const QString cale = await(descarcare_pdf::descarcaPdf(url + u"?t=1"_s, u"../Catalog.pdf"_s, m_demo.baseUrl()));
        QCOMPARE(QFileInfo(cale).fileName(), u"Catalog.pdf"_s);
        QCOMPARE(QFileInfo(cale).absolutePath(), QFileInfo(descarcare_pdf::folderTemporar()).absoluteFilePath());
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("%PDF-1.4 continut"));
        const demo::RecordedRequest sent = m_demo.server.last();
        QVERIFY(!sent.hasHeader("Authorization"));
        QVERIFY(!sent.hasHeader("X-Judet"));
        QCOMPARE(refuz(u"file:///tmp/x.pdf"_s), std::optional(DescarcareRefuzata::Motiv::Adresa));
    }

    // The name comes from the path's last segment, never from the query.
    void theNameOfAnAddress_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QString>("nume");
        QTest::newRow("plain") << u"http://h/x/abc.pdf"_s << u"Catalog_abc.pdf"_s;
        QTest::newRow("a query") << u"http://h/x/abc.pdf?f=../../evil.exe"_s << u"Catalog_abc.pdf"_s;
        // %5C is an encoded backslash. ultimulSegment has to decode it and cut there, giving
        // b.pdf, before the prefix is added; if it kept the a, numeFisierPrimit would cut the
        // joined name at the backslash and lose Catalog_ as well.
        QTest::newRow("a backslash") << u"http://h/x/a%5Cb.pdf"_s << u"Catalog_b.pdf"_s;
        QTest::newRow("no extension") << u"http://h/x/raport"_s << u"Catalog_raport"_s;
    }
    void theNameOfAnAddress()
    {
        QFETCH(QString, adresa);
        QFETCH(QString, nume);
        QCOMPARE(descarcare_pdf::numeFisierPrimit(u"Catalog_"_s + descarcare_pdf::ultimulSegment(adresa)), nume);
    }

    // The catalogue's name is the address's segment as it is: no ".pdf" added.
    void aNameKeptAsItIs()
    {
        const QString url = publica("%PDF-1.4 continut");
        const QString cale = await(descarcare_pdf::descarcaPdf(url, u"Catalog_raport"_s, m_demo.baseUrl()));
        QCOMPARE(QFileInfo(cale).fileName(), u"Catalog_raport"_s);
        QCOMPARE(QFileInfo(await(descarcare_pdf::descarcaPdf(url, u"../Catalog_x"_s, m_demo.baseUrl())))
                     .fileName(),
                 u"Catalog_x"_s);
    }

    void oldFilesOfTheTemporaryFolderGo()
    {
        const QString folder = descarcare_pdf::folderTemporar();
        QFile vechi(QDir(folder).filePath(u"vechi.pdf"_s));
        QVERIFY(vechi.open(QIODevice::WriteOnly));
        vechi.write("%PDF-");
        vechi.close();
        // setFileTime needs an open file. The content is written and closed first, so that a late
        // flush cannot set the modification time back to now, and ReadWrite reopens the file
        // without emptying it.
        QVERIFY(vechi.open(QIODevice::ReadWrite));
        QVERIFY(vechi.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        vechi.close();
        QFile nou(QDir(folder).filePath(u"nou.pdf"_s));
        QVERIFY(nou.open(QIODevice::WriteOnly));
        nou.close();
        descarcare_pdf::curataFolderTemporar();
        // Two days is old enough to be removed and a file just made is not; the limit lies in
        // between, and this test does not pin it down.
        QVERIFY(!QFileInfo::exists(vechi.fileName()));
        QVERIFY(QFileInfo::exists(nou.fileName()));
    }
};

QTEST_MAIN(TstDescarcarePdf)
#include "tst_descarcare_pdf.moc"
