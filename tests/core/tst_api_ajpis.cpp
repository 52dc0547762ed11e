/*
 * Drives the AJPIS client over HTTP against the demo server and checks what a request carries, how
 * a reply turns into a result or an AppError, and what the server's store holds after a save. One
 * client, signed in for unit 101, serves most tests, and tests about other units build their own.
 * The store document, the request log and the faults are put back before each test, so a test may
 * save freely. Within a test order matters: a fault has to be injected before the call it answers,
 * and last() is read after the call it describes.
 */
#include "core/api/api_ajpis.h"
#include "support/ajpis_fixture.h"
#include "support/demo_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class ApiAjpisTest final : public ApiAjpis
{
public:
    // ApiCore is a virtual base behind ApiAjpis, so the most derived class has to construct it; an
    // initialiser for it in ApiAjpis would be ignored here.
    explicit ApiAjpisTest(QString base) : ApiCore(std::move(base)) {}
};

// Gives the text of the AppError that apel throws, or an empty string when it finishes. An
// exception of another type passes through and fails the test.
QString mesajAjpis(const std::function<void()> &apel)
{
    try {
        apel();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

// Without a date the key is still sent, holding an empty string, because a null QString becomes an
// empty JSON string. That empty value is what clears a stored date.
QJsonObject randAjpisSalvat(int id, int total, int nemotivate, const QString &data = {})
{
    return {{u"id"_s, id}, {u"total"_s, total}, {u"nemotivate"_s, nemotivate}, {u"data_abandon"_s, data}};
}

} // namespace

// The five operations against the stand-in, signed in as the demo school (unit 101).
class TstApiAjpis : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed first, while the server it talks to still exists.
    std::unique_ptr<ApiAjpisTest> m_api;
    QJsonObject m_docInitial;

    // An unknown id gives an empty object, whose fields then read as 0 or as empty text.
    QJsonObject randStocat(int id)
    {
        for (const QJsonValue &v : m_demo.server.store().list(u"ajpis"_s, u"elevi"_s))
            if (v.toObject().value(u"id"_s).toInt() == id)
                return v.toObject();
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<ApiAjpisTest>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
        m_docInitial = m_demo.server.store().document(u"ajpis"_s);
    }
    void init()
    {
        // QtTest calls init before each data row as well. Without this step, a total of 4 saved on
        // row 9004 by one test would still be there for the next.
        m_demo.server.store().setDocument(u"ajpis"_s, m_docInitial);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void readsSendTheirKeysInTheQuery()
    {
        const QJsonObject ani = await(m_api->ajpisAni());
        QCOMPARE(ani.value(u"unitate"_s).toString(), u"Școala Gimnazială Nr. 1 Demo"_s);
        QCOMPARE(ani.value(u"ani"_s).toArray().size(), 2);
        QCOMPARE(m_demo.server.last(u"ajpis_ani"_s).method, QByteArray("GET"));

        const QJsonArray luni = await(m_api->ajpisLuni(5));
        QCOMPARE(m_demo.server.last(u"ajpis_luni"_s).query.queryItemValue(u"id_anull"_s), u"5"_s);
        QCOMPARE(luni.size(), 2);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE(luni.at(0).toObject(), (QJsonObject{{u"luna"_s, 11}, {u"denumire"_s, u"Noiembrie"_s},
                                                      {u"elevi"_s, 7}, {u"blocati"_s, 1}}));
        QCOMPARE(luni.at(1).toObject().value(u"blocati"_s).toInt(), 3);   // October wholly locked

        const QJsonObject elevi = await(m_api->ajpisElevi(5, 11));
        const demo::RecordedRequest cerere = m_demo.server.last(u"ajpis_elevi"_s);
        QCOMPARE(cerere.method, QByteArray("GET"));
        QCOMPARE(cerere.query.queryItemValue(u"id_anull"_s), u"5"_s);
        QCOMPARE(cerere.query.queryItemValue(u"luna"_s), u"11"_s);
        // The 7 pupils agree with the elevi count that ajpisLuni gave for November.
        QCOMPARE(elevi.value(u"elevi"_s).toArray().size(), 7);
        QVERIFY(elevi.value(u"catalog"_s).toBool());
        QVERIFY(!await(m_api->ajpisElevi(4, 6)).value(u"catalog"_s).toBool());   // no catalogue that year

        await(m_api->ajpisDinCatalog(5, 11));
        QCOMPARE(m_demo.server.last(u"ajpis_din_catalog"_s).query.queryItemValue(u"luna"_s), u"11"_s);
    }

    void missingListsReadAsEmpty()
    {
        m_demo.server.injectFault(u"ajpis_luni"_s, fault(200, R"({"success":true,"data":{}})"));
        QVERIFY(await(m_api->ajpisLuni(5)).isEmpty());
    }

    // The status is not looked at: a body without "success": false is an answer (empty here),
    // a refusal or a body that is not JSON fails whatever the status.
    void errorStatusesReadByTheBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        // Expected AppError text; an empty one means that the call must succeed.
        QTest::addColumn<QString>("mesaj");
        // No "success" key, so even a 401 is read as an answer and nothing is thrown. The "403
        // refusal" row differs from the "403 message" row only by that key, and it fails.
        QTest::newRow("401 error body") << 401 << QByteArray(R"({"error":"expirat"})") << QString();
        QTest::newRow("403 message") << 403 << QByteArray(R"({"message":"Interzis"})") << QString();
        QTest::newRow("403 refusal") << 403 << QByteArray(R"({"success":false,"message":"Interzis"})") << u"Interzis"_s;
        // A body that is not JSON is quoted after the general text, while a refusal without a
        // message, as in the next row, gives the general text alone.
        QTest::newRow("500 text") << 500 << QByteArray("Fatal error") << u"Eroare server: Fatal error"_s;
        QTest::newRow("200 refusal") << 200 << QByteArray(R"({"success":false})") << u"Eroare server"_s;
    }
    void errorStatusesReadByTheBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, mesaj);
        // The read and the save each get their own fault, as both must treat the same body alike.
        m_demo.server.injectFault(u"ajpis_elevi"_s, fault(status, corp));
        QCOMPARE(mesajAjpis([&] { await(m_api->ajpisElevi(5, 11)); }), mesaj);
        m_demo.server.injectFault(u"ajpis_salveaza"_s, fault(status, corp));
        QCOMPARE(mesajAjpis([&] { await(m_api->ajpisSalveaza({randAjpisSalvat(9001, 1, 0)})); }), mesaj);
    }

    // The catalogue's absences counted by CNP over November; the child missing from it has no row.
    void catalogueCountsTheMonthByCnp()
    {
        const QJsonObject data = await(m_api->ajpisDinCatalog(5, 11));
        QCOMPARE(data.value(u"de_la"_s).toString(), u"2026-11-01"_s);
        QCOMPARE(data.value(u"pana_la"_s).toString(), u"2026-11-30"_s);
        // Keyed by row id, with total first and nemotivate second, so the order of the rows in the
        // reply does not matter.
        QHash<int, std::pair<int, int>> numarate;
        for (const QJsonValue &v : data.value(u"randuri"_s).toArray())
            numarate.insert(v.toObject().value(u"id"_s).toInt(),
                            {v.toObject().value(u"total"_s).toInt(), v.toObject().value(u"nemotivate"_s).toInt()});
        // The teacher's absences and those the form tutor sees are the same records.
        const QHash<int, std::pair<int, int>> asteptat{{9001, {5, 3}}, {9002, {3, 2}}, {9003, {0, 0}},
                                                       {9004, {2, 2}}, {9005, {1, 1}}, {9006, {1, 1}}};
        QCOMPARE(numarate, asteptat);
        // 9007 must be left out, not reported as 0 and 0: that is the result for 9003, which has a
        // row but no absences.
        QVERIFY(!numarate.contains(9007));
    }

    // Open rows change, rows locked since the load stay and are counted, a date can be cleared.
    void saveLeavesLockedRowsAndCountsThem()
    {
        ajpis_test::blocheaza(m_demo.server, {9001, 9002});
        // Five rows go out and two of them are locked, so blocate must be 2 and the save still
        // succeeds for the others.
        const QJsonArray randuri{randAjpisSalvat(9001, 3, 1), randAjpisSalvat(9002, 2, 2),
                                 randAjpisSalvat(9004, 4, 1, u"2026-11-20"_s), randAjpisSalvat(9005, 1, 0),
                                 randAjpisSalvat(9006, 0, 0)};
        const QJsonObject data = await(m_api->ajpisSalveaza(randuri));
        QCOMPARE(data.value(u"blocate"_s).toInt(), 2);
        const demo::RecordedRequest cerere = m_demo.server.last(u"ajpis_salveaza"_s);
        QCOMPARE(cerere.method, QByteArray("POST"));
        QCOMPARE(cerere.query.queryItemValue(u"action"_s), u"ajpis_salveaza"_s);
        QCOMPARE(cerere.json.toObject(), (QJsonObject{{u"randuri"_s, randuri}}));
        // The locked row keeps its 0 although 3 was sent, while the open row 9004 takes its 4.
        QCOMPARE(randStocat(9001).value(u"total"_s).toInt(), 0);
        QCOMPARE(randStocat(9004).value(u"total"_s).toInt(), 4);
        QCOMPARE(randStocat(9004).value(u"data_abandon"_s).toString(), u"2026-11-20"_s);

        // Saving the same row with an empty date removes the key from the stored row; it is not
        // kept as an empty string.
        await(m_api->ajpisSalveaza({randAjpisSalvat(9004, 4, 1)}));
        QVERIFY(!randStocat(9004).contains(u"data_abandon"_s));
    }

    // A refused save changes nothing, not even the rows before the refused one.
    void saveRefusals_data()
    {
        QTest::addColumn<QJsonObject>("rand");
        QTest::addColumn<QString>("mesaj");
        // 1000 and -1 are the nearest values outside the accepted range of 0 to 999.
        QTest::newRow("1000") << randAjpisSalvat(9002, 1000, 0) << u"Numărul de absențe trebuie să fie între 0 și 999."_s;
        QTest::newRow("negative") << randAjpisSalvat(9002, -1, 0) << u"Numărul de absențe trebuie să fie între 0 și 999."_s;
        QTest::newRow("unmotivated above total")
            << randAjpisSalvat(9002, 1, 2) << u"Absențele nemotivate nu pot fi mai multe decât totalul absențelor."_s;
        QTest::newRow("bad date") << randAjpisSalvat(9002, 1, 0, u"2026-13-01"_s) << u"Data abandonării nu este validă."_s;
        QTest::newRow("another unit's row") << randAjpisSalvat(9101, 1, 0) << u"Rândul aparține altei unități."_s;
        QTest::newRow("unknown row") << randAjpisSalvat(1, 1, 0) << u"Rândul nu există."_s;
    }
    void saveRefusals()
    {
        QFETCH(QJsonObject, rand);
        QFETCH(QString, mesaj);
        // The valid row goes first on purpose: its total would become 9 if rows were written as
        // they were checked. Reading 0 afterwards shows that the whole list is checked before the
        // first write. Its 9 of 9 also shows that nemotivate may equal the total.
        QCOMPARE(mesajAjpis([&] { await(m_api->ajpisSalveaza({randAjpisSalvat(9001, 9, 9), rand})); }), mesaj);
        QCOMPARE(randStocat(9001).value(u"total"_s).toInt(), 0);
    }

    void onlyASchoolUnitReachesTheLists()
    {
        demo::Session inspectorat;
        inspectorat.judet = u"dd"_s;
        inspectorat.tip = u"veridan3"_s;
        inspectorat.mod = u"isjAdmin"_s;
        ApiAjpisTest isj(m_demo.baseUrl());
        // The client is given the same user type as a school, so the refusal comes from the mode
        // held in the server's session.
        isj.setAuth(m_demo.server.openSession(inspectorat).token, u"dd"_s, UserType::veridan3);
        QCOMPARE(mesajAjpis([&] { await(isj.ajpisAni()); }), u"Listele AJPIS sunt disponibile doar unităților școlare."_s);

        ApiAjpisTest alta(m_demo.baseUrl());
        alta.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 102), u"dd"_s, UserType::veridan3);
        const QJsonArray elevi = await(alta.ajpisElevi(5, 11)).value(u"elevi"_s).toArray();
        // The same year and month give 2 pupils here and 7 for unit 101, so the session selects
        // the rows, not the query.
        QCOMPARE(elevi.size(), 2);
        QCOMPARE(mesajAjpis([&] { await(alta.ajpisSalveaza({randAjpisSalvat(9001, 1, 0)})); }),
                 u"Rândul aparține altei unități."_s);
        ApiAjpisTest faraLista(m_demo.baseUrl());
        faraLista.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 401), u"dd"_s, UserType::veridan3);
        // A unit without lists gets an empty array of years, which is not a refusal.
        QVERIFY(await(faraLista.ajpisAni()).value(u"ani"_s).toArray().isEmpty());
    }
};

QTEST_MAIN(TstApiAjpis)
#include "tst_api_ajpis.moc"
