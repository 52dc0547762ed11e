/*
 * Checks how ApiCore builds requests and reads replies, mostly against the demo server that the
 * fixture holds. A typical test plants a reply under an action name, calls a family method with
 * the same name, then compares the returned data or the thrown error, and sometimes the request
 * the server recorded. Other tests skip the network and pass a hand-built reply to a static
 * checker. One API object and one server serve the whole run, so init() has to wipe credentials,
 * working unit, recorded requests and planted replies before every test function and data row.
 */
#include "core/api/api_core.h"
#include "support/demo_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The core with its families opened up for the tests.
class TestApi final : public virtual ApiCore
{
public:
    // ApiCore is a virtual base, so the most derived class has to construct it. The using lines
    // after this constructor make names of the core callable from the test class.
    explicit TestApi(QString base) : ApiCore(std::move(base)) {}
    using ApiCore::_bibGet;
    using ApiCore::_bibPost;
    using ApiCore::_catalogPdfBase;
    using ApiCore::_catalogRapoarteBase;
    using ApiCore::_clBase;
    using ApiCore::_clPdfBase;
    using ApiCore::_condicaOpt;
    using ApiCore::_fisierNumit;
    using ApiCore::_genOrarGet;
    using ApiCore::_getCerere;
    using ApiCore::_incGet;
    using ApiCore::_incOptiuni;
    using ApiCore::_incPost;
    using ApiCore::_incUnit;
    using ApiCore::_rmlReq;
    using ApiCore::_trimite;
    using ApiCore::_verificaPdf;
    using ApiCore::_verificaPdfSauXlsx;
    using ApiCore::_dataLista;
    using ApiCore::_verificat;
    using ApiCore::DacaNuEObiect;
};

// The three endings a family call may have here: a returned object, an ApiMesajError that carries
// a text, or an ApiRaspunsInvalid. Any other exception leaves outcomeOf uncaught and fails the
// test.
enum class Outcome { Data, Message, Malformed };

using test_fixture::fault;

// Stands for a connection that breaks instead of a reply with a status. The rows that use it
// expect the family to turn the break into its own message, not to let some other exception
// through.
demo::Fault dropped()
{
    demo::Fault f;
    f.drop = true;
    f.times = 3;
    return f;
}

// Runs a family call and tells how it ended.
template<typename Call>
std::pair<Outcome, QString> outcomeOf(Call call)
{
    // The call is made inside the try, so an error thrown while the task is created is caught just
    // like one thrown while it is awaited.
    try {
        // Data is compared as compact JSON text, which is why rows write {"a":1} without blanks.
        // QJsonObject keeps its keys sorted, so the text does not depend on the order in which the
        // server sent them.
        const QJsonObject data = await(call());
        return {Outcome::Data, QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))};
    } catch (const ApiMesajError &error) {
        return {Outcome::Message, error.message()};
    } catch (const ApiRaspunsInvalid &) {
        // The text stays a null QString. Rows write "" for it, and the two compare equal because
        // QString's == does not tell null from empty.
        return {Outcome::Malformed, {}};
    }
}

// Builds a reply without any server, for the static checkers. The headers stay empty until the
// caller appends some, and the body goes into raw because the kind is Bytes.
net::HttpReply bytesReply(int status, const QByteArray &bytes)
{
    net::HttpReply reply;
    reply.status = status;
    reply.kind = net::HttpReply::BodyKind::Bytes;
    reply.raw = bytes;
    return reply;
}

} // namespace

// The macro specialises a Qt template, so it must stand at global scope, outside the unnamed
// namespace that holds the enum. It lets Outcome travel as a test data column.
Q_DECLARE_METATYPE(Outcome)

class TestApiCore : public QObject
{
    Q_OBJECT
private:
    // Declared before m_api and therefore destroyed after it, so the server outlives the client
    // that talks to it.
    DemoFixture m_demo;
    std::unique_ptr<TestApi> m_api;

    // Shared by the tests that pair a planted reply with an ending. Rows must stream their values
    // in this order, and the QFETCH names and types must match. A plain literal streamed into a
    // row is stored as a QString, which suits the last column.
    void addFaultColumns()
    {
        QTest::addColumn<demo::Fault>("fault");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("expected");
    }

private slots:
    void initTestCase() { m_api = std::make_unique<TestApi>(m_demo.baseUrl()); }
    // QtTest runs this before every data row too, not just once per test function, so the rows
    // cannot influence each other through the shared API object or the planted replies.
    void init()
    {
        m_api->clearAuth();
        // The working unit is a setting apart from the credentials. unitOnBehalf counts on finding
        // it unset, and incQueryOrderAndOverride leaves 55 behind.
        m_api->idUnitateLucru.reset();
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // Sends the same request three times, before sign-in, signed in and after sign-out, to show
    // that the headers are worked out from the credentials held at the time of sending and are not
    // fixed when the client is built.
    void headersFollowTheCredentials()
    {
        // Uses the bare _trimite, with no family reading the body, so that nothing but the headers
        // is under test. A reply is planted before every send.
        auto send = [this] { await(m_api->_trimite(TestApi::_getCerere(u"probe"_s))); };
        m_demo.server.injectFault(u"probe"_s, fault(200, "{}"));
        send();
        auto first = m_demo.server.last(u"probe"_s);
        QVERIFY(!first.hasHeader("X-Judet"));
        QVERIFY(!first.hasHeader("Authorization"));
        QCOMPARE(first.header("Content-Type"), QByteArray("application/json"));

        // The token is stored bare and gains its prefix on the way out: tok-123 arrives as "Bearer
        // tok-123". The county goes into a header of its own.
        m_api->setAuth(u"tok-123"_s, u"bc"_s, UserType::cadre);
        m_demo.server.injectFault(u"probe"_s, fault(200, "{}"));
        send();
        auto second = m_demo.server.last(u"probe"_s);
        QCOMPARE(second.header("X-Judet"), QByteArray("bc"));
        QCOMPARE(second.header("Authorization"), QByteArray("Bearer tok-123"));

        m_api->clearAuth();
        m_demo.server.injectFault(u"probe"_s, fault(200, "{}"));
        send();
        auto third = m_demo.server.last(u"probe"_s);
        QVERIFY(!third.hasHeader("X-Judet"));
        QVERIFY(!third.hasHeader("Authorization"));
    }

    // The county does not depend on a token: setJudet alone is enough for X-Judet, and no
    // Authorization header may appear beside it.
    void countyStoredAloneStillTravels()
    {
        m_api->setJudet(u"cj"_s);
        m_demo.server.injectFault(u"probe"_s, fault(200, "{}"));
        await(m_api->_trimite(TestApi::_getCerere(u"probe"_s)));
        QCOMPARE(m_demo.server.last(u"probe"_s).header("X-Judet"), QByteArray("cj"));
        QVERIFY(!m_demo.server.last(u"probe"_s).hasHeader("Authorization"));
    }

    // Compares addresses, since the point is which client object is picked and not whether two
    // clients look alike. With no account the school client is the default, which is also the one
    // a veridan3 account gets; the first check relies on init() having signed out.
    void activeClientFollowsTheAccountKind()
    {
        QCOMPARE(&m_api->activeDio(), &m_api->scoalaDio());
        m_api->setAuth(u"t"_s, u"bc"_s, UserType::elev);
        QCOMPARE(&m_api->activeDio(), &m_api->elevDio());
        m_api->setAuth(u"t"_s, u"bc"_s, UserType::cadre);
        QCOMPARE(&m_api->activeDio(), &m_api->cadreDio());
        m_api->setAuth(u"t"_s, u"bc"_s, UserType::veridan3);
        QCOMPARE(&m_api->activeDio(), &m_api->scoalaDio());
    }

    // The certificate kind is matched exactly. "strain" and "digital" have their own scripts,
    // while "Strain" with a capital and a null string both fall through to the cert_lingvistic
    // one.
    void scriptAddresses()
    {
        const QString folder = m_demo.baseUrl() + u"/cataloage/api/veridan3/"_s;
        QCOMPARE(m_api->_catalogPdfBase(), folder + u"catalog_pdf.php"_s);
        QCOMPARE(m_api->_catalogRapoarteBase(), m_api->_catalogPdfBase());
        QCOMPARE(m_api->_clBase(u"strain"_s), folder + u"cert_limba_moderna/cert_limba_moderna_api.php"_s);
        QCOMPARE(m_api->_clBase(u"digital"_s), folder + u"cert_competente_digitale/cert_competente_digitale_api.php"_s);
        QCOMPARE(m_api->_clBase(u"Strain"_s), folder + u"cert_lingvistic/cert_lingvistic_api.php"_s);
        QCOMPARE(m_api->_clBase(QString()), folder + u"cert_lingvistic/cert_lingvistic_api.php"_s);
        QCOMPARE(m_api->_clPdfBase(u"digital"_s), folder + u"cert_competente_digitale/cert_competente_digitale_pdf.php"_s);
    }

    void unitOnBehalf()
    {
        QVERIFY(m_api->_incUnit().isEmpty());
        // Zero is a set value, not a missing one: it must still produce id_unit_sc=0. An unset
        // optional is what leaves the key out.
        m_api->idUnitateLucru = 0;
        QCOMPARE(m_api->_incUnit().value(u"id_unit_sc"_s), std::optional<QString>(u"0"_s));
    }

    // Both functions return a predicate that takes a status and tells whether it is accepted. The
    // first accepts 404 but not 500, the second accepts 500, and neither accepts 0. Being turned
    // down does not lose the body: incFamily has a 500 whose message still reaches the caller.
    void statusRules()
    {
        QVERIFY(TestApi::_incOptiuni()(404));
        QVERIFY(!TestApi::_incOptiuni()(500));
        QVERIFY(!TestApi::_incOptiuni()(0));
        QVERIFY(TestApi::_condicaOpt()(500));
        QVERIFY(!TestApi::_condicaOpt()(0));
    }

    // The rows fix the order of the decisions: find a JSON object in the body, refuse on an exact
    // false, then take data, with null or absent data read as an empty object. The status matters
    // just for the wording when no object can be found.
    void bibParse_data()
    {
        addFaultColumns();
        // Made longer than the 300 characters that the message may quote. The page has 12 + 400 +
        // 14 = 426 characters, so the expected text holds the opening tags and 288 of the x's,
        // with the closing tags cut off.
        const QByteArray html = "<html><body>" + QByteArray(400, 'x') + "</body></html>";
        QTest::newRow("success") << fault(200, R"({"success":true,"data":{"a":1}})") << Outcome::Data << R"({"a":1})";
        // The object is cut out of the text around it, so a warning printed before the JSON does
        // not spoil the reply, even when it is labelled as text/html.
        QTest::newRow("object inside text") << fault(200, R"(Warning: x {"success":true,"data":{"a":2}} end)", "text/html")
                                            << Outcome::Data << R"({"a":2})";
        QTest::newRow("html page") << fault(200, html, "text/html") << Outcome::Message
                                   << u"Eroare server: "_s + QString::fromUtf8(html.left(300));
        QTest::newRow("empty 502") << fault(502, "", "text/html") << Outcome::Message << "Eroare server (HTTP 502).";
        // Only an exact false is a refusal: a reply without it is the server's answer.
        QTest::newRow("nulls") << fault(200, R"({"success":null,"data":null})") << Outcome::Data << "{}";
        QTest::newRow("no success") << fault(200, R"({"data":{"a":1}})") << Outcome::Data << R"({"a":1})";
        QTest::newRow("no success, message") << fault(200, R"({"message":"Sesiune invalidă"})") << Outcome::Data << "{}";
        QTest::newRow("success 0") << fault(200, R"({"success":0,"data":{}})") << Outcome::Data << "{}";
        QTest::newRow("success \"0\"") << fault(200, R"({"success":"0","data":{}})") << Outcome::Data << "{}";
        QTest::newRow("success \"false\"") << fault(200, R"({"success":"false","message":"Refuzat"})")
                                           << Outcome::Data << "{}";
        QTest::newRow("success \"true\"") << fault(200, R"({"success":"true","data":{}})") << Outcome::Data << "{}";
        QTest::newRow("empty object") << fault(200, "{}") << Outcome::Data << "{}";
        QTest::newRow("false without message") << fault(200, R"({"success":false})") << Outcome::Message << "Eroare server";
        QTest::newRow("false with message") << fault(200, R"({"success":false,"message":"Nu există."})")
                                            << Outcome::Message << "Nu există.";
        // A message that is not text is turned into text instead of being dropped: the number 42
        // becomes "42", not the general "Eroare server".
        QTest::newRow("numeric message") << fault(200, R"({"success":false,"message":42})") << Outcome::Message << "42";
        // Null data passes as an empty object, but data of another type does not. A list where an
        // object is due counts as a malformed reply, not as a refusal with a message.
        QTest::newRow("list data") << fault(200, R"({"success":true,"data":[1,2]})") << Outcome::Malformed << "";
        QTest::newRow("success 1") << fault(200, R"({"success":1,"data":{"b":1}})") << Outcome::Data << R"({"b":1})";
        QTest::newRow("any status with success") << fault(500, R"({"success":true,"data":{}})") << Outcome::Data << "{}";
        // The status is not looked at: only the body refuses.
        QTest::newRow("error status without success") << fault(500, R"({"data":{"a":1}})") << Outcome::Data << R"({"a":1})";
        QTest::newRow("error status with message") << fault(404, R"({"message":"Lipsă"})") << Outcome::Data << "{}";
        QTest::newRow("error status, success 1") << fault(503, R"({"success":1,"data":{}})") << Outcome::Data << "{}";
        QTest::newRow("error status, refusal") << fault(503, R"({"success":false,"message":"Oprit"})") << Outcome::Message
                                               << "Oprit";
        // Valid JSON is not enough: a list at the top level is handled as if no object had been
        // found, so the text names the status.
        QTest::newRow("a list body") << fault(404, "[1]") << Outcome::Message << "Eroare server (HTTP 404).";
    }
    void bibParse()
    {
        QFETCH(demo::Fault, fault);
        QFETCH(Outcome, outcome);
        QFETCH(QString, expected);
        // Reads and writes share the reading: both must end the same way.
        m_demo.server.injectFault(u"bib"_s, fault);
        const auto [got, text] = outcomeOf([this] { return m_api->_bibGet(u"bib"_s); });
        QCOMPARE(got, outcome);
        QCOMPARE(text, expected);
        // The same reply is planted again under another action name, so the write is answered by
        // its own copy and the read cannot have used it up.
        m_demo.server.injectFault(u"bib_scrie"_s, fault);
        const auto [gotPost, textPost] = outcomeOf([this] { return m_api->_bibPost(u"bib_scrie"_s, {{u"id"_s, 1}}); });
        QCOMPARE(gotPost, outcome);
        QCOMPARE(textPost, expected);
    }

    // This family is stricter than the one in bibParse: success must be a real true, so 1 is
    // refused even with status 200. A message from the server wins over the built-in texts;
    // without one, 401 and 404 have texts of their own and other statuses get the general one with
    // the number in it.
    void incFamily_data()
    {
        addFaultColumns();
        QTest::newRow("success") << fault(200, R"({"success":true,"data":{"x":1}})") << Outcome::Data << R"({"x":1})";
        QTest::newRow("401 with message") << fault(401, R"({"message":"Token expirat"})") << Outcome::Message << "Token expirat";
        QTest::newRow("401 empty") << fault(401, "", "text/plain") << Outcome::Message << "Sesiune expirată. Reconectaţi-vă.";
        QTest::newRow("404 empty") << fault(404, "", "text/plain") << Outcome::Message
                                   << "Serviciul de încadrare nu răspunde (404). Verificaţi că fişierele au fost urcate pe server.";
        QTest::newRow("503 empty") << fault(503, "", "text/plain") << Outcome::Message << "Eroare la serverul de încadrare (503).";
        QTest::newRow("500 with message") << fault(500, R"({"message":"boom"})") << Outcome::Message << "boom";
        // A message of nothing but blanks counts as missing, so the general text with 400 in it is
        // used and the user never sees an empty error.
        QTest::newRow("blank message") << fault(400, R"({"message":"  "})") << Outcome::Message
                                       << "Eroare la serverul de încadrare (400).";
        QTest::newRow("success is 1") << fault(200, R"({"success":1,"data":{}})") << Outcome::Message
                                      << "Eroare la serverul de încadrare (200).";
        QTest::newRow("dropped") << dropped() << Outcome::Message << "Nu se poate contacta serverul. Verificaţi conexiunea.";
        // The envelope is accepted here and the failure lies in the type of data, hence a
        // malformed ending and not a message.
        QTest::newRow("data not object") << fault(200, R"({"success":true,"data":"x"})") << Outcome::Malformed << "";
    }
    void incFamily()
    {
        QFETCH(demo::Fault, fault);
        QFETCH(Outcome, outcome);
        QFETCH(QString, expected);
        m_demo.server.injectFault(u"inc"_s, fault);
        const auto [got, text] = outcomeOf([this] { return m_api->_incGet(u"inc"_s, 7); });
        QCOMPARE(got, outcome);
        QCOMPARE(text, expected);
    }

    // Pins the order of the query as well as its content. The working unit 55 puts id_unit_sc
    // third; the caller's own id_unit_sc then replaces the value with 3 but keeps the place, and
    // the remaining extra key comes last. That makes four items, not five with a repeated key.
    void incQueryOrderAndOverride()
    {
        m_api->idUnitateLucru = 55;
        // The reply has no data at all, and the call must still succeed.
        m_demo.server.injectFault(u"inc_q"_s, fault(200, R"({"success":true})"));
        await(m_api->_incGet(u"inc_q"_s, 9, {{u"extra"_s, u"a+b"_s}, {u"id_unit_sc"_s, 3}}));
        const auto request = m_demo.server.last(u"inc_q"_s);
        QCOMPARE(request.path, u"/cataloage/api/veridan3/incadrare/incadrare_api.php"_s);
        const auto items = request.query.queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0], qMakePair(u"action"_s, u"inc_q"_s));
        QCOMPARE(items[1], qMakePair(u"id_an_scolar"_s, u"9"_s));
        QCOMPARE(items[2], qMakePair(u"id_unit_sc"_s, u"3"_s));
        // The plus sign must come back as a plus sign and not as a blank.
        QCOMPARE(items[3], qMakePair(u"extra"_s, u"a+b"_s));
    }

    // A refusal without a message names the status, as in the 500 row. A body that holds no object
    // has a different text, so the two cases can be told apart even when the status is 200.
    void genOrarFamily_data()
    {
        addFaultColumns();
        QTest::newRow("success") << fault(200, R"({"success":true,"data":{"o":1}})") << Outcome::Data << R"({"o":1})";
        QTest::newRow("500 false") << fault(500, R"({"success":false})") << Outcome::Message << "Eroare generator orar (HTTP 500).";
        QTest::newRow("message") << fault(200, R"({"success":false,"message":"Conflict"})") << Outcome::Message << "Conflict";
        QTest::newRow("not an object") << fault(200, "oops", "text/html") << Outcome::Message
                                       << "Eroare server (HTTP 200) la generatorul de orar.";
    }
    void genOrarFamily()
    {
        QFETCH(demo::Fault, fault);
        QFETCH(Outcome, outcome);
        QFETCH(QString, expected);
        m_demo.server.injectFault(u"orar"_s, fault);
        const auto [got, text] = outcomeOf([this] { return m_api->_genOrarGet(u"orar"_s, 3); });
        QCOMPARE(got, outcome);
        QCOMPARE(text, expected);
        // The timetable generator has its own script, so the path is checked along with the
        // ending.
        QCOMPARE(m_demo.server.last(u"orar"_s).path, u"/cataloage/api/veridan3/gen_orar/gen_orar_api.php"_s);
    }

    // Errors without a readable body are named by their cause: the status, as in (404), or the
    // word connectionError when there was no reply. An empty message from the server is kept as it
    // is, unlike the blank one in incFamily, which is replaced.
    void rmlReq_data()
    {
        addFaultColumns();
        QTest::newRow("ok") << fault(200, R"({"success":true})") << Outcome::Data << "{}";
        QTest::newRow("no connection") << dropped() << Outcome::Message << "Eroare de rețea (connectionError).";
        QTest::newRow("404 without body") << fault(404, "", "text/plain") << Outcome::Message << "Eroare de rețea (404).";
        QTest::newRow("empty message kept") << fault(400, R"({"message":""})") << Outcome::Message << "";
    }
    void rmlReq()
    {
        QFETCH(demo::Fault, fault);
        QFETCH(Outcome, outcome);
        QFETCH(QString, expected);
        m_demo.server.injectFault(u"rml"_s, fault);
        // outcomeOf wants a task that yields a QJsonObject, so this coroutine awaits the request,
        // drops its result and returns an empty object; hence the "{}" in the row that succeeds. A
        // coroutine lambda reads its captures from the closure, which outcomeOf keeps alive until
        // the await is over.
        const auto [got, text] = outcomeOf([this]() -> QCoro::Task<QJsonObject> {
            auto cerere = m_api->_rmlReq([this] { return m_api->_trimite(TestApi::_getCerere(u"rml"_s)); });
            co_await std::move(cerere);
            co_return QJsonObject{};
        });
        QCOMPARE(got, outcome);
        QCOMPARE(text, expected);
    }

    // Guards against loose conversion in both directions. In a reply, 1 must stay a number and
    // "true" and "12" must stay text; in a sent body, a flag must leave as a boolean and an id as
    // a number.
    void jsonKeepsItsTypes()
    {
        m_demo.server.injectFault(u"types"_s,
                                  fault(200, R"({"success":true,"data":{"t":true,"one":1,"txt":"true","r":12.0,"n":"12"}})"));
        const QJsonObject data = await(m_api->_bibGet(u"types"_s));
        QVERIFY(data.value(u"t"_s).isBool());
        QVERIFY(data.value(u"one"_s).isDouble());
        QVERIFY(data.value(u"txt"_s).isString());
        QVERIFY(data.value(u"n"_s).isString());
        // Qt reads 12.0 as the number 12: there is no telling it apart from 12.
        QCOMPARE(data.value(u"r"_s).toInt(), 12);

        m_demo.server.injectFault(u"body"_s, fault(200, R"({"success":true})"));
        await(m_api->_bibPost(u"body"_s, {{u"flag"_s, true}, {u"id"_s, 5}, {u"nume"_s, u"Ană"_s}}));
        const QJsonObject sent = m_demo.server.last(u"body"_s).json.toObject();
        QVERIFY(sent.value(u"flag"_s).isBool());
        QVERIFY(sent.value(u"id"_s).isDouble());
        QCOMPARE(sent.value(u"nume"_s).toString(), u"Ană"_s);
        QCOMPARE(m_demo.server.last(u"body"_s).method, QByteArray("POST"));
        // The action travels in the address even for a POST; the body carries just the caller's
        // fields.
        QCOMPARE(m_demo.server.last(u"body"_s).query.queryItemValue(u"action"_s), u"body"_s);
    }

    // _dataLista needs a data object but no success flag. Without data it throws
    // ApiRaspunsInvalid, even if the reply says success false; with data that lacks the named key
    // it gives an empty list.
    void plainShape()
    {
        m_demo.server.injectFault(u"plain"_s, fault(200, R"({"success":false})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid,
                                 TestApi::_dataLista(await(m_api->_trimite(TestApi::_getCerere(u"plain"_s))), u"ani"_s));
        m_demo.server.injectFault(u"plain"_s, fault(200, R"({"data":{}})"));
        QVERIFY(TestApi::_dataLista(await(m_api->_trimite(TestApi::_getCerere(u"plain"_s))), u"ani"_s).isEmpty());
    }

    // _verificat wants a boolean true: the text "true" is refused with the caller's own wording.
    // The call is repeated in a try block because the macro checks the type of the exception and
    // not its message.
    void testedShape()
    {
        net::HttpReply reply;
        reply.kind = net::HttpReply::BodyKind::Json;
        reply.json = QJsonObject{{u"success"_s, u"true"_s}};
        QVERIFY_THROWS_EXCEPTION(ApiMesajError, TestApi::_verificat(reply, u"Eroare la recuperare."_s));
        try {
            TestApi::_verificat(reply, u"Eroare la recuperare."_s);
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), u"Eroare la recuperare."_s);
        }
        // The json member still holds the object from before, so what changes the result is the
        // kind: a Text reply is not read as an object. By default that is a malformed reply, and
        // TextFix turns it into an error with the given text.
        reply.kind = net::HttpReply::BodyKind::Text;
        reply.text = u"x"_s;
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, TestApi::_verificat(reply, u"t"_s));
        QVERIFY_THROWS_EXCEPTION(ApiMesajError, TestApi::_verificat(reply, u"t"_s, TestApi::DacaNuEObiect::TextFix));
    }

    // A null message marks a body that must pass. The signature alone is not a document: the four
    // bytes %PDF are refused and come back as the error text. Plain text is trimmed and shown to
    // the user, while a web page or an empty body gets the fixed wording.
    void pdfCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("pdf") << QByteArray("%PDF-1.4 ...") << QString();
        QTest::newRow("only the magic") << QByteArray("%PDF") << u"%PDF"_s;
        QTest::newRow("plain error") << QByteArray("  Lipsesc date \n") << u"Lipsesc date"_s;
        QTest::newRow("web page") << QByteArray("<html>err</html>") << u"Răspuns invalid de la server (nu este PDF)."_s;
        QTest::newRow("empty") << QByteArray() << u"Răspuns invalid de la server (nu este PDF)."_s;
    }
    void pdfCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            // An accepted body is returned byte for byte. If the call returns although the row
            // expects an error, the next check catches it.
            QCOMPARE(TestApi::_verificaPdf(bytesReply(200, bytes)), bytes);
            QVERIFY(message.isNull());
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // A PDF or a workbook passes whichever kind was asked for; the caller names the file.
    void pdfOrWorkbookCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString retry = u"Raportul nu a putut fi generat. Încercaţi din nou peste câteva secunde."_s;
        // Six bytes: the letters PK, two control bytes and "xx". The x after \x04 is not a hex
        // digit, so the escape ends there. The row with four bytes has the signature and nothing
        // after it, and is refused.
        QTest::newRow("workbook") << 200 << QByteArray("PK\x03\x04xx") << QString();
        QTest::newRow("pdf") << 200 << QByteArray("%PDF-1.7") << QString();
        QTest::newRow("no status counts as 200") << 0 << QByteArray("PK\x03\x04xx") << QString();
        QTest::newRow("pdf with 399") << 399 << QByteArray("%PDF-1.7") << QString();
        QTest::newRow("workbook of 4 bytes") << 200 << QByteArray("PK\x03\x04") << retry;
        QTest::newRow("workbook with 404") << 404 << QByteArray("PK\x03\x04xx") << retry;
        // The limit lies between 399, which passes, and 400, which does not. From there on even a
        // well-formed PDF is turned down, and since it holds no JSON the retry text is shown.
        QTest::newRow("pdf with 400") << 400 << QByteArray("%PDF-1.7") << retry;
        QTest::newRow("lower-case signature") << 200 << QByteArray("pk\x03\x04xx") << retry;
        // The error key is read before message. When error is null the message is used, and when
        // both are missing the retry text is.
        QTest::newRow("error key") << 200 << QByteArray(R"({"error":"Fără date","message":"m"})") << u"Fără date"_s;
        QTest::newRow("message key") << 400 << QByteArray(R"({"message":"m"})") << u"m"_s;
        QTest::newRow("null error, message") << 200 << QByteArray(R"({"error":null,"message":"m"})") << u"m"_s;
        QTest::newRow("neither") << 200 << QByteArray("{}") << retry;
    }
    void pdfOrWorkbookCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            QCOMPARE(TestApi::_verificaPdfSauXlsx(bytesReply(status, bytes)), bytes);
            QVERIFY(message.isNull());
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The name is taken from the header and then cleaned: folders are cut off in either slash
    // style and the direction mark becomes an underscore. When nothing usable remains, the name is
    // built from the id passed in, so 12 gives template_12.docx.
    void namedFile_data()
    {
        QTest::addColumn<QByteArray>("disposition");
        QTest::addColumn<QString>("name");
        QTest::newRow("quoted") << QByteArray(R"(attachment; filename="Model ROF.docx")") << u"Model ROF.docx"_s;
        QTest::newRow("bare") << QByteArray("attachment; filename=a.docx; size=3") << u"a.docx"_s;
        QTest::newRow("bare, no blank before the next key") << QByteArray("attachment; filename=plan.docx;size=10")
                                                             << u"plan.docx"_s;
        // An empty value does not end the search; the next filename key is tried.
        QTest::newRow("empty first, later one") << QByteArray(R"(x; filename=""; filename=b.docx)") << u"b.docx"_s;
        QTest::newRow("missing") << QByteArray() << u"template_12.docx"_s;
        QTest::newRow("folders from the server") << QByteArray(R"(attachment; filename="../../Startup/ROF.docx")")
                                                 << u"ROF.docx"_s;
        QTest::newRow("windows folders") << QByteArray(R"(attachment; filename="C:\Users\x\a.docx")") << u"a.docx"_s;
        QTest::newRow("right-to-left override")
            << QByteArray("attachment; filename=\"Model\xE2\x80\xAExcod.docx\"") << u"Model_xcod.docx"_s;
        QTest::newRow("nothing usable") << QByteArray(R"(attachment; filename="..")") << u"template_12.docx"_s;
    }
    void namedFile()
    {
        QFETCH(QByteArray, disposition);
        QFETCH(QString, name);
        // An empty column leaves the header out altogether, so the "missing" row tests an absent
        // header and not a blank one.
        net::HttpReply reply = bytesReply(200, "PK..");
        if (!disposition.isEmpty())
            reply.headers.append({"Content-Disposition", disposition});
        QCOMPARE(TestApi::_fisierNumit(reply, 12).nume, name);
        // Success codes other than 200 are refused as well, here 204, before any name is worked
        // out for the caller.
        try {
            TestApi::_fisierNumit(bytesReply(204, "x"), 1);
            QFAIL("a status other than 200 must fail");
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), u"Descărcare eșuată: status 204"_s);
        }
    }
};

// The test class is declared in a .cpp, so the moc output has to be included after it. The guiless
// main creates a QCoreApplication, which is enough for the network calls.
QTEST_GUILESS_MAIN(TestApiCore)
#include "tst_api_core.moc"
