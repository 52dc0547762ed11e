/*
 * Checks the burse client from both sides: the script, method, query and JSON body it sends, and
 * what it makes of different replies. A catch-all success is armed before each test, so the ids
 * and actions used need not exist in the demo data. Tests that want another reply clear it first
 * and inject their own. Two tables, one of calls and one of replies, feed short generic tests, so
 * a new case is usually just a new row.
 */
#include "core/api/api_burse.h"
#include "demo_server/handlers/handlers.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class TestApiBurse final : public ApiBurse
{
public:
    // ApiCore is a virtual base, so the address has to be handed to it here, by the most derived
    // class.
    explicit TestApiBurse(QString base) : ApiCore(std::move(base)) {}
};

using ApelBurse = std::function<void(TestApiBurse &)>;

// The data is an object with one known field, so it satisfies the calls that insist on a map and
// can also be recognised in a result.
const QByteArray kOkBurse = R"({"success":true,"data":{"x":1}})";

// Turns the outcome of a call into one comparable text: the status tag for a transport error, the
// message for another AppError, or a fixed marker for success. Handlers are tried in order, so the
// transport one has to stay first to keep a failed status apart from a refusal.
QString mesajBurse(const std::function<void()> &call)
{
    try {
        call();
    } catch (const net::TransportError &error) {
        return u"<transport %1>"_s.arg(error.status());
    } catch (const AppError &error) {
        return error.message();
    }
    // A visible marker, not an empty string, so success cannot be mistaken for a failure with no
    // text. replies() swaps it for the JSON that came back.
    return u"<fără eșec>"_s;
}

QJsonObject jsonBurse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// Lets the function type be used as a column of test data. The macro has to stand at global scope,
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(ApelBurse)

class TstApiBurse : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiBurse> m_api;

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiBurse>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        m_demo.server.clearRequests();
        // Clearing comes before injecting; the other way round would drop the catch-all reply set
        // just below.
        m_demo.server.clearFaults();
        // Every request answers a success; an empty action catches the documents too.
        m_demo.server.injectFault(QString(), fault(200, kOkBurse));
    }

    // What each operation sends: the script, the query or body, "judet" from the client.
    void requests_data()
    {
        QTest::addColumn<ApelBurse>("apel");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");   // exactly these keys
        QTest::addColumn<QJsonObject>("body");
        // Fills the columns in their declared order and turns the short script name into the path
        // that the server records. The body of a GET row is left empty because requests() compares
        // bodies only for POST.
        const auto rand = [](const char *nume, ApelBurse apel, const char16_t *script, bool post, const QString &query,
                             const QJsonObject &body) {
            QTest::newRow(nume) << apel << demo::scriptPath(script) << post << query << body;
        };
        // The values fill ArgBurse by position, and the expected query shows where each one goes:
        // 7 becomes id_judet, 3 becomes id_luna_anul and 44 becomes id_elev_bursier. The client
        // itself puts action and judet in front.
        rand("getBurse all", [](TestApiBurse &a) {
            ArgBurse args{101, 7, 2025, 3, u"2025-03-01"_s, u"2025-03-31"_s, u"5010101400011"_s, 44};
            await(a.getBurse(u"lista"_s, args));
        }, u"burse/burse_api.php", false,
             u"action=lista&judet=dd&id_unitate=101&id_judet=7&id_anul=2025&id_luna_anul=3&data_start=2025-03-01&data_stop=2025-03-31&cnp=5010101400011&id_elev_bursier=44"_s,
             {});
        // A month or pupil of 0 and null texts leave their keys out altogether; they are not sent
        // as "0" or as empty values.
        rand("getBurse zeros and empties left out", [](TestApiBurse &a) {
            ArgBurse args{101, 7, 2025, 0, QString(), QString(), QString(), 0};
            await(a.getBurse(u"lista"_s, args));
        }, u"burse/burse_api.php", false, u"action=lista&judet=dd&id_unitate=101&id_judet=7&id_anul=2025"_s, {});
        // An action inside the map replaces the one given as an argument, so an_add never reaches
        // the body, while judet is still added by the client.
        rand("bursePost map wins", [](TestApiBurse &a) {
            await(a.bursePost(u"an_add"_s, {{u"action"_s, u"luna_deschide"_s}, {u"id_anul"_s, 2026}}));
        }, u"burse/burse_api.php", true, QString(),
             {{u"action"_s, u"luna_deschide"_s}, {u"judet"_s, u"dd"_s}, {u"id_anul"_s, 2026}});
        // The ids come in the order pupil, county, unit, the reverse of ArgBurse, which starts
        // with the unit. All three are plain integers, so the compiler would not notice a swap.
        rand("elev_update", [](TestApiBurse &a) {
            awaitVoid(a.burseElevUpdate({{u"numele"_s, u"Pop"_s}}, 44, 7, 101));
        }, u"burse/burse_api.php", true, QString(),
             {{u"action"_s, u"elev_update"_s}, {u"judet"_s, u"dd"_s}, {u"id_unitate"_s, 101}, {u"id_judet"_s, 7},
              {u"id_elev_bursier"_s, 44}, {u"numele"_s, u"Pop"_s}});
        // Document requests carry no action: the report goes in raport, and format and output
        // travel beside it in a POST body.
        rand("document bare", [](TestApiBurse &a) {
            await(a.getBurseBytes(u"pdf"_s, 2025, 7, 101, u"verificare"_s));
        }, u"burse/burse_pdf.php", true, QString(),
             {{u"raport"_s, u"verificare"_s}, {u"format"_s, u"pdf"_s}, {u"output"_s, u"download"_s},
              {u"judet"_s, u"dd"_s}, {u"id_unitate"_s, 101}, {u"id_judet"_s, 7}, {u"id_anul"_s, 2025}});
        // The member set to std::nullopt has no key in the expected body, while the optional
        // values that are set do appear.
        rand("document full", [](TestApiBurse &a) {
            ArgBurseDocument args{5, u"2025-05-01"_s, u"2025-05-31"_s, QJsonArray{1, 2}, std::nullopt, QJsonObject{{u"t"_s, 1}}};
            await(a.getBurseBytes(u"xlsx"_s, 2025, 7, 101, u"stat_plata"_s, args));
        }, u"burse/burse_pdf.php", true, QString(),
             {{u"raport"_s, u"stat_plata"_s}, {u"format"_s, u"xlsx"_s}, {u"output"_s, u"download"_s},
              {u"judet"_s, u"dd"_s}, {u"id_unitate"_s, 101}, {u"id_judet"_s, 7}, {u"id_anul"_s, 2025},
              {u"id_luna_anul"_s, 5}, {u"data_start"_s, u"2025-05-01"_s}, {u"data_stop"_s, u"2025-05-31"_s},
              {u"elevi"_s, QJsonArray{1, 2}}, {u"stat"_s, QJsonObject{{u"t"_s, 1}}}});
        rand("xml", [](TestApiBurse &a) { await(a.getBurseXmlBytes(2025, 7, 101, 4)); }, u"burse/burse_xml.php", false,
             u"judet=dd&id_unitate=101&id_judet=7&id_anul=2025&id_luna_anul=4"_s, {});
    }
    void requests()
    {
        QFETCH(ApelBurse, apel);
        QFETCH(QString, script);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QJsonObject, body);
        apel(*m_api);
        // Called without an action, since document and XML requests have none to look up; it gives
        // the latest request.
        const demo::RecordedRequest r = m_demo.server.last();
        QCOMPARE(r.path, script);
        QCOMPARE(r.method, post ? QByteArray("POST") : QByteArray("GET"));
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        QStringList trimise;
        // Joining the decoded pairs into one string checks their order as well as their number, so
        // an extra key fails the row. For a POST the expected text is null, which demands an empty
        // query.
        for (const auto &[cheie, valoare] : r.query.queryItems(QUrl::FullyDecoded))
            trimise << cheie + u'=' + valoare;
        QCOMPARE(trimise.join(u'&'), query);
        if (post) {
            // Compared as JSON objects: key order is free, but the number 101 and the string "101"
            // would differ.
            QCOMPARE(r.json.toObject(), body);
            QVERIFY(r.header("Content-Type").startsWith("application/json"));
        }
    }

    // Without a stored county none of the five sends "judet".
    void noCountyNoJudet()
    {
        // A new client on which setAuth is not called, so it holds no county to send.
        TestApiBurse api(m_demo.baseUrl());
        const ApelBurse apeluri[] = {
            [](TestApiBurse &a) { await(a.getBurse(u"lookups"_s)); },
            [](TestApiBurse &a) { await(a.bursePost(u"an_add"_s, {})); },
            [](TestApiBurse &a) { awaitVoid(a.burseElevUpdate({}, 1, 2, 3)); },
            [](TestApiBurse &a) { await(a.getBurseBytes(u"pdf"_s, 2025, 2, 3, u"verificare"_s)); },
            [](TestApiBurse &a) { await(a.getBurseXmlBytes(2025, 2, 3, 1)); },
        };
        for (const ApelBurse &apel : apeluri) {
            // Armed again before each call, so that all five find a success waiting.
            m_demo.server.injectFault(QString(), fault(200, kOkBurse));
            apel(api);
            const demo::RecordedRequest r = m_demo.server.last();
            // Both places are checked for each call, because the GET calls would carry the county
            // in the query and the POST calls in the body.
            QVERIFY(!r.query.hasQueryItem(u"judet"_s));
            QVERIFY(!r.json.toObject().contains(u"judet"_s));
        }
    }

    // How the reads and the writes take a reply.
    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("citire");   // getBurse: data or failure text
        QTest::addColumn<QString>("scriere");  // bursePost
        QTest::addColumn<QString>("elev");     // burseElevUpdate
        // burseElevUpdate returns no value, so its success shows only as the marker, whatever the
        // data holds.
        QTest::newRow("data map") << 200 << QByteArray(R"({"success":true,"data":{"a":1}})") << uR"({"a":1})"_s
                                  << uR"({"a":1})"_s << u"<fără eșec>"_s;
        // The three differ when data is not an object: the read fails, bursePost gives an empty
        // object, and the pupil update looks at success alone.
        QTest::newRow("data list") << 200 << QByteArray(R"({"success":true,"data":[1]})") << u"Eroare necunoscută"_s
                                   << u"{}"_s << u"<fără eșec>"_s;
        QTest::newRow("data missing") << 200 << QByteArray(R"({"success":true})") << u"Eroare necunoscută"_s
                                      << u"{}"_s << u"<fără eșec>"_s;
        QTest::newRow("refused with message") << 200 << QByteArray(R"({"success":false,"message":"Lună închisă."})")
                                              << u"Lună închisă."_s << u"Lună închisă."_s << u"Lună închisă."_s;
        // Without a message each operation falls back on its own text, and the pupil update has a
        // different one from the other two.
        QTest::newRow("refused bare") << 200 << QByteArray(R"({"success":false})") << u"Eroare necunoscută"_s
                                      << u"Eroare necunoscută"_s << u"Eroare salvare"_s;
        // Only JSON true counts as success; the number 1 is refused even though data is present.
        QTest::newRow("success 1 is not true") << 200 << QByteArray(R"({"success":1,"data":{}})")
                                               << u"Eroare necunoscută"_s << u"Eroare necunoscută"_s
                                               << u"Eroare salvare"_s;
        // The status decides before the body is read, so the message "x" does not appear in the
        // expected texts.
        QTest::newRow("403 is transport") << 403 << QByteArray(R"({"success":false,"message":"x"})")
                                          << u"<transport 403>"_s << u"<transport 403>"_s << u"<transport 403>"_s;
    }
    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, citire);
        QFETCH(QString, scriere);
        QFETCH(QString, elev);
        // The catch-all from init has to go first, or it could answer in place of the reply under
        // test.
        m_demo.server.clearFaults();
        m_demo.server.injectFault(QString(), fault(status, body));
        const auto compact = [](const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); };
        QString gasit;
        // On success the lambda fills gasit before replace() runs, so the marker turns into, for
        // example, {"a":1}. On failure the text holds no marker and gasit has no effect.
        QCOMPARE(mesajBurse([&] { gasit = compact(await(m_api->getBurse(u"lista"_s))); }).replace(u"<fără eșec>"_s, gasit), citire);
        m_demo.server.injectFault(QString(), fault(status, body));
        QCOMPARE(mesajBurse([&] { gasit = compact(await(m_api->bursePost(u"an_add"_s, {}))); }).replace(u"<fără eșec>"_s, gasit), scriere);
        m_demo.server.injectFault(QString(), fault(status, body));
        QCOMPARE(mesajBurse([&] { awaitVoid(m_api->burseElevUpdate({}, 1, 2, 3)); }), elev);
    }

    // Documents come back as they arrive; a refusal is the transport error with its body.
    void documentBytes()
    {
        m_demo.server.clearFaults();
        m_demo.server.injectFault(QString(), fault(200, "%PDF-1.4 x", QByteArray("application/pdf")));
        QCOMPARE(await(m_api->getBurseBytes(u"pdf"_s, 2025, 7, 101, u"verificare"_s)), QByteArray("%PDF-1.4 x"));
        // Neither the content type nor the content is checked: plain text comes back from the XML
        // call unchanged.
        m_demo.server.injectFault(QString(), fault(200, "nu e xml", QByteArray("text/plain")));
        QCOMPARE(await(m_api->getBurseXmlBytes(2025, 7, 101, 4)), QByteArray("nu e xml"));
        m_demo.server.injectFault(QString(), fault(422, R"({"message":"Fără date."})"));
        try {
            await(m_api->getBurseBytes(u"pdf"_s, 2025, 7, 101, u"verificare"_s));
            // Reached only when the call above does not throw.
            QFAIL("no failure");
        } catch (const net::TransportError &error) {
            // The reply is tested before it is dereferenced. Its raw body is where a caller can
            // find the server's reason for refusing the document.
            QVERIFY(error.reply());
            QCOMPARE(error.reply()->raw, QByteArray(R"({"message":"Fără date."})"));
        }
    }

    // The time-outs come from the one table; a long write given the long time-out waits for it.
    void timeoutsFromTable()
    {
        TimpiBurse &timpi = TimpiBurse::curent();
        // A copy, not a reference: timpi refers to the shared table, and these values are put back
        // at the end.
        const TimpiBurse inainte = timpi;
        // 300 ms is well under the 1500 ms stall injected below, so the write must time out.
        timpi.scriere = std::chrono::milliseconds(300);
        m_demo.server.clearFaults();
        m_demo.server.injectFault(QString(), fault(200, kOkBurse, 1500));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->bursePost(u"burse_sterge"_s, {})));
        // The client has given up, but the stalled reply is still on its way; it is waited for
        // before another fault is armed.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // The same stall inside a longer time-out given by the caller answers.
        m_demo.server.injectFault(QString(), fault(200, kOkBurse, 300));
        // The third argument replaces the table's 300 ms for this call alone, so a stall of 300 ms
        // fits easily within 5000 ms.
        QCOMPARE(await(m_api->bursePost(u"luna_recalc"_s, {}, std::chrono::milliseconds(5000))),
                 jsonBurse(R"({"x":1})"));
        timpi = inainte;
        // 600000 ms is ten minutes, the limit for long operations, which this test leaves
        // unchanged.
        QCOMPARE(timpi.lung, std::chrono::milliseconds(600000));
    }
};

QTEST_MAIN(TstApiBurse)
#include "tst_api_burse.moc"
