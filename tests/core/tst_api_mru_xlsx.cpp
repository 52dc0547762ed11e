/*
 * Checks the download of a workbook that the server builds from a table: the POST that asks for
 * it, how the reply is judged by status and body, and the time limit on receiving it. One server
 * and one client serve all the cases, and init() clears the recorded requests, the injected
 * replies and the changed limits between them. Most cases inject a canned reply, so the table's
 * content does not matter there. The typed-cells case signs in instead, lets the demo server build
 * a real workbook and reads it back cell by cell.
 */
#include "core/api/api_mru.h"
#include "core/api/api_conturi.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"
#include "support/sample_file.h"

#include <QDate>
#include <QJsonArray>
#include <QTest>
#include <QVariant>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class TestApiMruXlsx final : public ApiMru
{
public:
    explicit TestApiMruXlsx(QString base) : ApiCore(std::move(base)) {}
};

// The workbook as it came, or the message it failed with.
std::pair<QByteArray, QString> rezultatMruXlsx(TestApiMruXlsx &api, const QJsonObject &tabel)
{
    // Just ApiMesajError is turned into text; a transport failure passes through and fails the
    // test.
    try {
        return {await(api.mruRaportXlsx(tabel)), QString()};
    } catch (const ApiMesajError &e) {
        return {QByteArray(), e.message()};
    }
}

} // namespace

// The server-built workbook: the table goes out as the POST body; a 200 is the workbook
// unless it is the server's refusal, any other status is read as the server's error.
class TstApiMruXlsx : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiMruXlsx> m_api;
    // The smallest useful table: one column whose key "k" is "nume" and one row holding a value
    // under that same key.
    const QJsonObject m_tabel{{u"titlu"_s, u"Unități"_s},
                              {u"subtitlu"_s, u""_s},
                              {u"coloane"_s, QJsonArray{QJsonObject{{u"k"_s, u"nume"_s}, {u"t"_s, u"Nume"_s}}}},
                              {u"randuri"_s, QJsonArray{QJsonObject{{u"nume"_s, u"Școala 1"_s}}}}};

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<TestApiMruXlsx>(m_demo.baseUrl()); }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        // Assigning an empty value restores the default limits, so a limit shortened by one case
        // does not reach another.
        m_api->limiteFisiere = {};
    }

    void sendsTheTableAsThePostBody()
    {
        // An injected fault can also be a successful reply. The bytes begin with the ZIP
        // signature, and the "r" after \x04 is no hex digit, so the escape ends where it should.
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(200, "PK\x03\x04rest"));
        QCOMPARE(await(m_api->mruRaportXlsx(m_tabel)), QByteArray("PK\x03\x04rest"));
        const demo::RecordedRequest cerere = m_demo.server.last(u"mru_raport_xlsx"_s);
        QCOMPARE(cerere.method, QByteArray("POST"));
        QCOMPARE(cerere.query.queryItemValue(u"action"_s), u"mru_raport_xlsx"_s);
        // Compares parsed objects, so the order of the keys in the body plays no part here.
        QCOMPARE(cerere.json.toObject(), m_tabel);
    }

    // The stand-in's workbook keeps a number a number and a day a day; what only looks like
    // a number (a personal code, a code led by zeros) stays text.
    void theWorkbookHoldsTypedCells()
    {
        const QJsonArray coloane{QJsonObject{{u"k"_s, u"nume"_s}, {u"t"_s, u"Nume"_s}},
                                 QJsonObject{{u"k"_s, u"cnp"_s}, {u"t"_s, u"CNP"_s}},
                                 QJsonObject{{u"k"_s, u"ore"_s}, {u"t"_s, u"Ore"_s}},
                                 QJsonObject{{u"k"_s, u"norma"_s}, {u"t"_s, u"Normă"_s}},
                                 QJsonObject{{u"k"_s, u"data"_s}, {u"t"_s, u"Data deciziei"_s}},
                                 QJsonObject{{u"k"_s, u"cod"_s}, {u"t"_s, u"Cod"_s}}};
        // The two numbers are JSON numbers; the personal code, the day and the code 007 are all
        // JSON strings, so the workbook's builder has to tell the day from the other two.
        const QJsonObject rand{{u"nume"_s, u"Ionescu Andreea"_s}, {u"cnp"_s, u"2810309044566"_s}, {u"ore"_s, 18},
                               {u"norma"_s, 0.75},          {u"data"_s, u"2025-09-01"_s},      {u"cod"_s, u"007"_s}};
        demo::Session sesiune;
        sesiune.judet = u"dd"_s;
        sesiune.tip = u"veridan3"_s;
        sesiune.mod = u"mru"_s;
        // This case needs a session because the demo server itself answers; the others get
        // injected replies.
        m_api->setAuth(m_demo.server.openSession(sesiune).token, u"dd"_s, UserType::veridan3);
        const QByteArray xlsx = await(m_api->mruRaportXlsx(
            QJsonObject{{u"titlu"_s, u"Norme"_s}, {u"subtitlu"_s, u""_s}, {u"coloane"_s, coloane}, {u"randuri"_s, QJsonArray{rand}}}));
        saveSample(u"MRU_raport.xlsx"_s, xlsx);
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromBytes(xlsx).readSheet();
        // Rows and columns count from 0: the title is in row 0, the headings in row 2 and the
        // first data row is 3. Cell (3, 4) is thus the day of the first record.
        QCOMPARE(foaie.cell(0, 0).text, u"Norme"_s);
        QCOMPARE(foaie.cell(2, 3).text, u"Normă"_s);
        QCOMPARE(foaie.cell(3, 0).text, u"Ionescu Andreea"_s);
        QCOMPARE(foaie.cell(3, 1).type, platform::XlsxCellType::Text);
        QCOMPARE(foaie.cell(3, 1).text, u"2810309044566"_s);
        QVERIFY(foaie.cell(3, 2).isNumber());
        QCOMPARE(foaie.cell(3, 2).number, 18.0);
        QVERIFY(foaie.cell(3, 3).isNumber());
        QCOMPARE(foaie.cell(3, 3).number, 0.75);
        // "2025-09-01" was sent as text and must arrive as a date cell, unlike the digits of the
        // personal code.
        QCOMPARE(foaie.cell(3, 4).type, platform::XlsxCellType::Date);
        QCOMPARE(foaie.cell(3, 4).toVariant().toDate(), QDate(2025, 9, 1));
        QCOMPARE(foaie.cell(3, 5).type, platform::XlsxCellType::Text);
        QCOMPARE(foaie.cell(3, 5).text, u"007"_s);
    }

    // The rule every file download of the HR and works services shares.
    void readsAReplyByItsStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        // A null text marks a reply that counts as success; otherwise this is the exact message of
        // the failure.
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("200 workbook") << 200 << QByteArray("PK\x03\x04rest") << QString();
        QTest::newRow("200 envelope refused") << 200 << QByteArray(R"({"success":false,"message":"Tabel gol."})")
                                              << u"Tabel gol."_s;
        QTest::newRow("200 refused without a message") << 200 << QByteArray(R"({"success":false})")
                                                       << u"Eroare server"_s;
        // Blanks and line ends before the brace must not hide a refusal.
        QTest::newRow("200 refused after blanks") << 200 << QByteArray("\r\n  {\"success\":false,\"message\":\"Nu.\"}")
                                                  << u"Nu."_s;
        // Only a refusal is a failure at 200: any other body is handed back as it came.
        QTest::newRow("200 envelope of success") << 200 << QByteArray(R"({"success":true,"data":{}})") << QString();
        // The string "false" is not the boolean, so this is no refusal and the body is returned.
        QTest::newRow("200 \"false\" as text") << 200 << QByteArray(R"({"success":"false","message":"x"})")
                                               << QString();
        QTest::newRow("200 html") << 200 << QByteArray("<html>oops</html>") << QString();
        QTest::newRow("200 empty") << 200 << QByteArray() << QString();
        QTest::newRow("500 envelope") << 500 << QByteArray(R"({"success":false,"message":"Coloane lipsă."})")
                                      << u"Coloane lipsă."_s;
        // A success flag does not rescue a status other than 200. With no message to show, the
        // text falls back to the status code.
        QTest::newRow("403 envelope of success") << 403 << QByteArray(R"({"success":true})")
                                                 << u"Eroare server (HTTP 403)."_s;
        QTest::newRow("404 empty") << 404 << QByteArray() << u"Eroare server (HTTP 404)."_s;
        // A body that is not JSON is quoted after the fixed prefix.
        QTest::newRow("502 text") << 502 << QByteArray("Bad gateway") << u"Eroare server: Bad gateway"_s;
        QTest::newRow("500 workbook") << 500 << QByteArray("PK\x03\x04") << u"Eroare server: PK\x03\x04"_s;
    }
    void readsAReplyByItsStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(status, corp));
        const auto [octeti, esec] = rezultatMruXlsx(*m_api, m_tabel);
        QCOMPARE(esec, mesaj);
        // The bytes matter on success alone; on failure the helper returns an empty array.
        if (mesaj.isNull())
            QCOMPARE(octeti, corp);
    }

    void stopsAtItsReceiveLimit()
    {
        // The limit of 300 ms lies far below the stall of 3000 given to the reply, so the wait
        // must end first.
        m_api->limiteFisiere.raportXlsx = std::chrono::milliseconds(300);
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(200, "PK", 3000));
        try {
            await(m_api->mruRaportXlsx(m_tabel));
            // Reached just when the call returned without throwing.
            QFAIL("a stalled workbook must time out");
        } catch (const net::TransportError &e) {
            // The kind separates a reply that stalled from other transport failures, such as a
            // connection that could not be made.
            QCOMPARE(e.kind(), net::TransportError::Kind::ReceiveTimeout);
        }
        // Keeps the event loop running until the server has finished its stalled reply, so the
        // fixture is not torn down in the middle of it.
        QTRY_VERIFY(m_demo.server.stallsOver());
    }
};

QTEST_GUILESS_MAIN(TstApiMruXlsx)
#include "tst_api_mru_xlsx.moc"
