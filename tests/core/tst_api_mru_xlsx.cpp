#include "core/api/api_mru.h"
#include "core/api/api_conturi.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class TestApiMruXlsx final : public ApiMru
{
public:
    explicit TestApiMruXlsx(QString base) : ApiCore(std::move(base)) {}
};

QString mesajMruXlsx(TestApiMruXlsx &api, const QJsonObject &tabel)
{
    try {
        await(api.mruRaportXlsx(tabel));
    } catch (const ApiMesajError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

} // namespace

// The server-built workbook: the table goes out as the POST body, and only a workbook
// comes back; anything else is read as the server's error.
class TstApiMruXlsx : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiMruXlsx> m_api;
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
        m_api->limiteFisiere = {};
    }

    void sendsTheTableAsThePostBody()
    {
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(200, "PK\x03\x04rest"));
        QCOMPARE(await(m_api->mruRaportXlsx(m_tabel)), QByteArray("PK\x03\x04rest"));
        const demo::RecordedRequest cerere = m_demo.server.last(u"mru_raport_xlsx"_s);
        QCOMPARE(cerere.method, QByteArray("POST"));
        QCOMPARE(cerere.query.queryItemValue(u"action"_s), u"mru_raport_xlsx"_s);
        QCOMPARE(cerere.json.toObject(), m_tabel);
    }

    void readsEveryOtherReplyAsAnError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("200 envelope refused") << 200 << QByteArray(R"({"success":false,"message":"Tabel gol."})")
                                              << u"Tabel gol."_s;
        QTest::newRow("200 neither workbook nor envelope") << 200 << QByteArray(R"({"success":true,"data":{}})")
                                                           << u"Eroare server (HTTP 200)."_s;
        QTest::newRow("200 empty") << 200 << QByteArray() << u"Eroare server (HTTP 200)."_s;
        QTest::newRow("500 envelope") << 500 << QByteArray(R"({"success":false,"message":"Coloane lipsă."})")
                                      << u"Coloane lipsă."_s;
        QTest::newRow("404 empty") << 404 << QByteArray() << u"Eroare server (HTTP 404)."_s;
        QTest::newRow("502 text") << 502 << QByteArray("Bad gateway") << u"Eroare server: Bad gateway"_s;
    }
    void readsEveryOtherReplyAsAnError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(status, corp));
        QCOMPARE(mesajMruXlsx(*m_api, m_tabel), mesaj);
    }

    void stopsAtItsReceiveLimit()
    {
        m_api->limiteFisiere.raportXlsx = std::chrono::milliseconds(300);
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(200, "PK", 3000));
        try {
            await(m_api->mruRaportXlsx(m_tabel));
            QFAIL("a stalled workbook must time out");
        } catch (const net::TransportError &e) {
            QCOMPARE(e.kind(), net::TransportError::Kind::ReceiveTimeout);
        }
        QTRY_VERIFY(m_demo.server.stallsOver());
    }
};

QTEST_GUILESS_MAIN(TstApiMruXlsx)
#include "tst_api_mru_xlsx.moc"
