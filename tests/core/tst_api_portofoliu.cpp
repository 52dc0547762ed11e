/*
 * Checks the portfolio reads of a school's secretariat: lists, documents and ZIP archives of
 * teachers and pupils. A shared table of six calls feeds two data-driven cases, one for the
 * request and the data handed back, the other for refusals and absent data. The client is signed
 * in once for unit 101 and keeps that session, while init() clears requests and injected replies
 * before each case. The last case injects nothing and relies on the demo server's own answers.
 */
#include "core/api/api_portofoliu.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class TestApiPortofoliu final : public ApiPortofoliu
{
public:
    explicit TestApiPortofoliu(QString base) : ApiCore(std::move(base)) {}
};

using ApelPortofoliuSec = std::function<QJsonObject(ApiPortofoliu &)>;

} // namespace

// Lets the test table store the callable in a column. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ApelPortofoliuSec)

class TstApiPortofoliu : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiPortofoliu> m_api;

    // The rows for both data functions, so the two cases cover the same six calls. Each callable
    // awaits its own coroutine, which leaves the cases with a plain function returning an object.
    static void randuriOperatii()
    {
        QTest::addColumn<ApelPortofoliuSec>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("query");
        // The call passes just the search text; the client adds the limit, 200 for teachers and
        // 100 for pupils. The space in the text checks that it survives the encoding.
        QTest::newRow("teachers") << ApelPortofoliuSec([](ApiPortofoliu &a) { return await(a.getCadreLista(u"ion es"_s)); })
                                  << u"portofoliu_cadre_lista"_s << u"action=portofoliu_cadre_lista&q=ion es&limit=200"_s;
        QTest::newRow("teacher docs") << ApelPortofoliuSec([](ApiPortofoliu &a) { return await(a.getDocsCadru(u"2810309044566"_s)); })
                                      << u"portofoliu_cadre_docs"_s << u"action=portofoliu_cadre_docs&cnp_cadru=2810309044566"_s;
        QTest::newRow("teacher zip") << ApelPortofoliuSec([](ApiPortofoliu &a) { return await(a.getZipPortofoliuCadru(u"2810309044566"_s)); })
                                     << u"portofoliu_cadre_zip"_s << u"action=portofoliu_cadre_zip&cnp_cadru=2810309044566"_s;
        QTest::newRow("pupils") << ApelPortofoliuSec([](ApiPortofoliu &a) { return await(a.searchEleviPortofoliuSec(u"Ana"_s)); })
                                << u"portofoliu_sec_search_elevi"_s << u"action=portofoliu_sec_search_elevi&q=Ana&limit=100"_s;
        QTest::newRow("pupil docs") << ApelPortofoliuSec([](ApiPortofoliu &a) { return await(a.getDocsPortofoliuElev(u"6090315047891"_s)); })
                                    << u"portofoliu_sec_docs_elev"_s << u"action=portofoliu_sec_docs_elev&cnp_elev=6090315047891"_s;
        QTest::newRow("pupil zip") << ApelPortofoliuSec([](ApiPortofoliu &a) { return await(a.getZipPortofoliuElev(u"6090315047891"_s)); })
                                   << u"portofoliu_sec_zip_elev"_s << u"action=portofoliu_sec_zip_elev&cnp_elev=6090315047891"_s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiPortofoliu>(m_demo.baseUrl());
        // Done once: init() leaves the session alone, so every case runs as unit 101.
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // The GET, its query, the session's headers, and the reply's "data" passed through.
    void requestAndData_data() { randuriOperatii(); }
    void requestAndData()
    {
        QFETCH(ApelPortofoliuSec, apel);
        QFETCH(QString, action);
        QFETCH(QString, query);
        // The reply wraps the object in "data"; the call must return the inner object without the
        // envelope.
        m_demo.server.injectFault(action, fault(200, R"({"success":true,"data":{"cheie":"valoare"}})"));
        // The extra parentheses keep the commas inside the braces from being read as macro
        // arguments.
        QCOMPARE(apel(*m_api), (QJsonObject{{u"cheie"_s, u"valoare"_s}}));
        const demo::RecordedRequest r = m_demo.server.last(action);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path, u"/cataloage/api/veridan3/api.php"_s);
        // Decoding gives back the space in "ion es". Since the whole string is compared, the order
        // of the parameters is fixed too.
        QCOMPARE(r.query.toString(QUrl::FullyDecoded), query);
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        QCOMPARE(r.header("X-Judet"), QByteArray("dd"));
    }

    // A refusal is a failure with the server's words (or a fixed text), never an empty result;
    // a reply without "data" is an empty map.
    void refusalAndMissingData_data() { randuriOperatii(); }
    void refusalAndMissingData()
    {
        QFETCH(ApelPortofoliuSec, apel);
        QFETCH(QString, action);
        m_demo.server.injectFault(action, fault(200, R"({"success":false,"message":"Nu aveți drept."})"));
        // Stays empty if the call does not throw, and then the comparison below fails.
        QString mesaj;
        try {
            apel(*m_api);
        } catch (const ApiMesajError &e) {
            mesaj = e.message();
        }
        QCOMPARE(mesaj, u"Nu aveți drept."_s);
        m_demo.server.injectFault(action, fault(200, R"({"success":false})"));
        // Without a message the failure must still be thrown; its wording is not checked here.
        QVERIFY_THROWS_EXCEPTION(ApiMesajError, apel(*m_api));
        m_demo.server.injectFault(action, fault(200, R"({"success":true})"));
        QCOMPARE(apel(*m_api), QJsonObject{});
        m_demo.server.injectFault(action, fault(200, R"({"success":true,"data":null})"));
        QCOMPARE(apel(*m_api), QJsonObject{});
        // With status 500 the same kind of body surfaces as a TransportError, not as the server's
        // message.
        m_demo.server.injectFault(action, fault(500, R"({"success":false})"));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, apel(*m_api));
    }

    // "data" of another kind: malformed for every read but the pupil's file, which is empty.
    void dataOfAnotherKind()
    {
        // The list [1,2] is turned into an empty object for the pupil's documents, while the
        // teacher's documents below reject the same body.
        m_demo.server.injectFault(u"portofoliu_sec_docs_elev"_s, fault(200, R"({"success":true,"data":[1,2]})"));
        QCOMPARE(await(m_api->getDocsPortofoliuElev(u"1"_s)), QJsonObject{});
        m_demo.server.injectFault(u"portofoliu_cadre_docs"_s, fault(200, R"({"success":true,"data":[1,2]})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->getDocsCadru(u"1"_s)));
        // A plain-text reply has no envelope at all and is rejected as malformed too.
        m_demo.server.injectFault(u"portofoliu_cadre_lista"_s, fault(200, "text", "text/plain"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->getCadreLista({})));
    }

    // The archives wait on their own limit, the other reads on the client's.
    void archivesWaitTheirOwnLimit()
    {
        // The limit is a shared setting, not a member of this client, so its value is kept here
        // and put back at the end.
        const auto inainte = TimpiPortofoliuSec::curent().zip;
        TimpiPortofoliuSec::curent().zip = std::chrono::milliseconds(300);
        // The document read gets the same delay of 1500 as the two archives. It must succeed where
        // they time out at 300 ms, which shows that the short limit applies to archives alone.
        for (const QString &a : {u"portofoliu_cadre_zip"_s, u"portofoliu_sec_zip_elev"_s, u"portofoliu_cadre_docs"_s})
            m_demo.server.injectFault(a, fault(200, R"({"success":true,"data":{}})", 1500));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->getZipPortofoliuCadru(u"1"_s)));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->getZipPortofoliuElev(u"1"_s)));
        QCOMPARE(await(m_api->getDocsCadru(u"1"_s)), QJsonObject{});
        TimpiPortofoliuSec::curent().zip = inainte;
        // Both archive calls gave up while their replies were still on the way; these are waited
        // out before the next case.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // The stand-in: the unit's teachers and pupils only; a CNP of another unit is refused.
    void standInKeepsToTheUnit()
    {
        // An empty search lists the unit's teachers without a filter.
        const QJsonArray cadre = await(m_api->getCadreLista({})).value(u"cadre"_s).toArray();
        QVERIFY(!cadre.isEmpty());
        bool demo = false;
        for (const QJsonValue &c : cadre)
            demo = demo || c.toObject().value(u"cnp"_s) == u"2810309044566"_s;
        QVERIFY(demo);
        // The search ignores case: the lower-case text finds one pupil.
        QCOMPARE(await(m_api->searchEleviPortofoliuSec(u"georgescu"_s)).value(u"elevi"_s).toArray().size(), 1);
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->getDocsPortofoliuElev(u"5090505040127"_s)));
        // A CNP outside the unit is refused with an exception rather than answered with an empty
        // list.
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->getDocsCadru(u"1111111111111"_s)));
        const QJsonObject zip = await(m_api->getZipPortofoliuCadru(u"2810309044566"_s));
        // The archive travels as base64 text inside the JSON; once decoded it must begin with PK,
        // the start of a ZIP file.
        QVERIFY(QByteArray::fromBase64(zip.value(u"base64"_s).toString().toLatin1()).startsWith("PK"));
        // The archive's reply also lists what it lacks, here one entry.
        QCOMPARE(zip.value(u"lipsesc"_s).toArray().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstApiPortofoliu)
#include "tst_api_portofoliu.moc"
