/*
 * Drives the matricol-registry client against an in-process demo server and checks both
 * directions: what each operation puts on the wire, and how replies become values or error texts.
 * A shared table of operations supplies the rows for the request and failure tests, and member
 * pointers taken from a NivelRegistru let the same row run for the gimnazial and the liceal level.
 * A test first plants a canned reply under an action name if it needs one, then awaits the call
 * and compares the result or the recorded request. One client and one server serve the whole run,
 * so recorded requests and planted replies are wiped before each row.
 */
#include "core/api/api_registru_matricol.h"
#include "core/registre/registru_nivel.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// ApiCore is a virtual base, so the most derived class has to construct it; this type exists to
// hand it the base URL.
class ApiRmTest final : public ApiRegistruMatricol
{
public:
    explicit ApiRmTest(QString base) : ApiCore(std::move(base)) {}
};

using OperatieRm = std::function<QCoro::Task<>(ApiRmTest &, const NivelRegistru &)>;

// Wraps a call of any result type as a Task<>, so that operations returning lists, records or
// counts fit in one table. The result is dropped; only an exception gets through. The inner lambda
// is a coroutine that reads f from its closure and holds a and n by reference, so the OperatieRm
// and both arguments must outlive the task. Static table entries do, and so does a temporary
// awaited within the same full expression.
template<typename F>
OperatieRm opRm(F f)
{
    return [f](ApiRmTest &a, const NivelRegistru &n) -> QCoro::Task<> { co_await f(a, n); };
}

// One row of the operation table: the call to make, the request it must produce and the text it
// must fail with.
struct CerereRm
{
    const char *nume;
    OperatieRm operatie;
    QString action;
    QByteArray method;
    // Values are in the text form of valoareRm, so a JSON number 7 is written "7". Order does not
    // matter, since the test sorts both sides.
    QList<std::pair<QString, QString>> asteptat; // GET: the query besides "action"; POST: the body
    // Empty for the plain reads, ani and lista, which then must give the general refusal text.
    QString textFix;                             // the failure text when the server gives none
};

// Brings a body value to text so it can be compared with the table. The number 7 and the string
// "7" both give "7", so the comparison does not tell these types apart.
QString valoareRm(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(static_cast<qint64>(v.toDouble()));
    // Arrays become compact JSON, [3,4] for two ids. A boolean, null or object also lands here and
    // gives "[]", so sending true for blocat would not match the expected "1".
    return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
}

// The table is built once and lives until the program ends, which keeps the row indexes, the names
// and the references into it valid across tests. Several rows pin down what is left out: lista
// with generation 0 and a null search must send the same query as lista with no arguments, and get
// with 0 must send no id. The save row keeps the spaces in " Pop " to show that values are not
// trimmed.
const QList<CerereRm> &cereriRm()
{
    static const QList<CerereRm> cazuri{
        {"ani", opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.ani)(); }), u"ani"_s, "GET", {}, {}},
        {"lista without arguments",
         opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.lista)(std::nullopt, std::nullopt); }),
         u"lista"_s, "GET", {}, {}},
        {"lista with generation 0 and an empty search",
         opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.lista)(0, QString()); }), u"lista"_s, "GET",
         {}, {}},
        {"lista with generation and search",
         opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.lista)(2026, u"ion"_s); }), u"lista"_s, "GET",
         {{u"an_absolvire"_s, u"2026"_s}, {u"q"_s, u"ion"_s}}, {}},
        {"get 0 sends no id", opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.get)(0); }), u"get"_s,
         "GET", {}, u"Eroare la citire."_s},
        {"get", opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.get)(7); }), u"get"_s, "GET",
         {{u"id"_s, u"7"_s}}, u"Eroare la citire."_s},
        {"save sends the record unchanged",
         opRm([](ApiRmTest &a, const NivelRegistru &n) {
             return (a.*n.save)(QJsonObject{{u"id"_s, 7}, {u"nume"_s, u" Pop "_s}, {u"pagina"_s, u"12"_s}});
         }),
         u"save"_s, "POST", {{u"id"_s, u"7"_s}, {u"nume"_s, u" Pop "_s}, {u"pagina"_s, u"12"_s}}, u"Eroare la salvare."_s},
        {"sterge", opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.sterge)(7); }), u"sterge"_s, "POST",
         {{u"id"_s, u"7"_s}}, u"Eroare la ștergere."_s},
        {"blocheaza unlocks with 0",
         opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.blocheaza)(QList<int>{3, 4}, false); }),
         u"blocheaza"_s, "POST", {{u"ids"_s, u"[3,4]"_s}, {u"blocat"_s, u"0"_s}}, u"Eroare la blocare."_s},
        {"blocheaza locks with 1",
         opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.blocheaza)(QList<int>{5}, true); }),
         u"blocheaza"_s, "POST", {{u"ids"_s, u"[5]"_s}, {u"blocat"_s, u"1"_s}}, u"Eroare la blocare."_s},
        {"refresh sends an empty object", opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.refresh)(); }),
         u"refresh"_s, "POST", {}, u"Eroare la împrospătare."_s},
        {"note_auto",
         opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.noteAuto)(7, u"{\"discipline\":[]}"_s); }),
         u"note_auto"_s, "POST", {{u"id"_s, u"7"_s}, {u"note_anuale_json"_s, u"{\"discipline\":[]}"_s}}, u"Eroare."_s},
        {"import_borderou",
         opRm([](ApiRmTest &a, const NivelRegistru &n) { return (a.*n.importBorderou)(2026, u"UEsDBA=="_s); }),
         u"import_borderou"_s, "POST", {{u"an_absolvire"_s, u"2026"_s}, {u"fisier_base64"_s, u"UEsDBA=="_s}},
         u"Eroare la import borderou."_s},
    };
    return cazuri;
}

const NivelRegistru &nivelRm(bool liceal)
{
    return liceal ? NivelRegistru::pentruLiceal() : NivelRegistru::pentruGimnazial();
}

// The expected script paths are spelled out here, not read from the NivelRegistru, so a level
// wired to the other level's script makes the path comparison fail.
QString caleRm(bool liceal)
{
    return liceal ? u"/cataloage/api/veridan3/registru_liceal/api_registru_liceal.php"_s
                  : u"/cataloage/api/veridan3/registru_gimnazial/api_registru_gimnazial.php"_s;
}

QByteArray corpRm(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// m_demo is declared before m_api, so the client is destroyed before the server it talks to.
class TstApiRegistruMatricol final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiRmTest> m_api;

    demo::DemoServer &server() { return m_demo.server; }

    // Runs the task to its end and turns the outcome into a text. Success gives a marker that
    // equals none of the expected messages, so a call that should have failed but did not shows up
    // as a plain mismatch.
    QString esecRm(QCoro::Task<> &&task)
    {
        try {
            awaitVoid(std::move(task));
        } catch (const std::exception &e) {
            return mesajEroare(e);
        }
        return u"(fără eroare)"_s;
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the client and its session are shared by
    // all rows.
    void initTestCase()
    {
        m_api = std::make_unique<ApiRmTest>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(server(), 101), u"dd"_s, UserType::veridan3);
    }
    // Qt Test runs this before every data row. Without it, a planted reply or a recorded request
    // from one row could be picked up by the next.
    void init()
    {
        server().clearRequests();
        server().clearFaults();
    }

    void sendsEachRequestToItsScript_data()
    {
        QTest::addColumn<bool>("liceal");
        QTest::addColumn<int>("caz");
        // Rows carry an index into cereriRm(), and the level is part of the row name, so a failure
        // names both.
        for (bool liceal : {false, true})
            for (int i = 0; i < cereriRm().size(); ++i)
                QTest::addRow("%s: %s", liceal ? "liceal" : "gimnazial", cereriRm()[i].nume) << liceal << i;
    }
    void sendsEachRequestToItsScript()
    {
        QFETCH(bool, liceal);
        QFETCH(int, caz);
        const CerereRm &c = cereriRm()[caz];
        esecRm(c.operatie(*m_api, nivelRm(liceal))); // a refusal of the stand-in does not matter here
        const demo::RecordedRequest sent = server().last(c.action);
        QCOMPARE(sent.method, c.method);
        QCOMPARE(sent.path, caleRm(liceal));
        // The action travels in the URL for POST as well as for GET.
        QCOMPARE(sent.query.queryItemValue(u"action"_s), c.action);
        QCOMPARE(sent.header("Authorization").left(7), QByteArray("Bearer "));
        QList<std::pair<QString, QString>> primit;
        if (c.method == "GET") {
            // Decoding fully lets escaped characters compare as plain text. The action is skipped
            // because it has been checked above.
            for (const auto &[k, v] : sent.query.queryItems(QUrl::FullyDecoded))
                if (k != u"action")
                    primit.append({k, v});
        } else {
            // A POST must carry a JSON object even when it has nothing to say: refresh expects {}
            // and not an empty body.
            QVERIFY(sent.json.isObject());
            const QJsonObject body = sent.json.toObject();
            for (auto it = body.constBegin(); it != body.constEnd(); ++it)
                primit.append({it.key(), valoareRm(it.value())});
        }
        // Sorting makes parameter order irrelevant, while an extra, missing or repeated parameter
        // still breaks equality.
        std::sort(primit.begin(), primit.end());
        QList<std::pair<QString, QString>> asteptat = c.asteptat;
        std::sort(asteptat.begin(), asteptat.end());
        QCOMPARE(primit, asteptat);
    }

    // An error status with a message fails every operation with that text; a refusal
    // without one fails the tested rows with their own text.
    void failsWithServersMessageOrOwnText_data()
    {
        QTest::addColumn<bool>("liceal");
        QTest::addColumn<int>("caz");
        for (bool liceal : {false, true})
            for (int i = 0; i < cereriRm().size(); ++i)
                QTest::addRow("%s: %s", liceal ? "liceal" : "gimnazial", cereriRm()[i].nume) << liceal << i;
    }
    void failsWithServersMessageOrOwnText()
    {
        QFETCH(bool, liceal);
        QFETCH(int, caz);
        const CerereRm &c = cereriRm()[caz];
        const NivelRegistru &n = nivelRm(liceal);
        // Replies are planted by action name alone, so the same line works for either level. Here
        // the server's own message must win over the row's textFix.
        server().injectFault(c.action, fault(400, corpRm({{u"success"_s, false}, {u"message"_s, u"Refuzat de server"_s}})));
        QCOMPARE(esecRm(c.operatie(*m_api, n)), u"Refuzat de server"_s);
        // This body is not JSON and holds no message, so the text is built from the status code,
        // even for rows that have a textFix.
        server().injectFault(c.action, fault(502, "<html>gateway</html>"));
        QCOMPARE(esecRm(c.operatie(*m_api, n)), u"Eroare de rețea (502)."_s);
        server().injectFault(c.action, fault(200, corpRm({{u"success"_s, false}})));
        // The plain reads refuse too, with a text of their own: an empty list would hide it.
        QCOMPARE(esecRm(c.operatie(*m_api, n)), c.textFix.isEmpty() ? u"Serverul a refuzat operația."_s : c.textFix);
        // Operations with their own text need a boolean true in success. Plain reads are left out
        // because they accept a reply with no success field at all, as
        // readsYearsAsPositiveIntegersInServerOrder shows.
        if (!c.textFix.isEmpty()) {
            // 1 or "true" are no success.
            server().injectFault(c.action, fault(200, corpRm({{u"success"_s, 1}, {u"data"_s, QJsonObject()}})));
            QCOMPARE(esecRm(c.operatie(*m_api, n)), c.textFix);
        }
    }

    // Complements the refusal without a message: with status 200 and success false, the message
    // sent by the server is passed on instead of the general text.
    void plainReadsRefuseWithTheirMessage()
    {
        for (bool liceal : {false, true}) {
            const NivelRegistru &n = nivelRm(liceal);
            server().injectFault(u"ani"_s, fault(200, corpRm({{u"success"_s, false}, {u"message"_s, u"Fără drept"_s}})));
            QCOMPARE(esecRm(opRm([](ApiRmTest &a, const NivelRegistru &nv) { return (a.*nv.ani)(); })(*m_api, n)),
                     u"Fără drept"_s);
        }
    }

    void readsYearsAsPositiveIntegersInServerOrder()
    {
        // Numeric text counts as a year; "abc", 0, null and -3 are dropped. What remains is 2024,
        // 2023, in the order sent and not sorted ascending.
        const QJsonArray ani{u"2024"_s, 2023, u"abc"_s, 0, QJsonValue(), -3};
        for (bool liceal : {false, true}) {
            server().injectFault(u"ani"_s, fault(200, corpRm({{u"data"_s, QJsonObject{{u"ani"_s, ani}}}})));
            // std::unique_ptr has no ->* operator, hence get() before applying the member pointer.
            QCOMPARE(await((m_api.get()->*nivelRm(liceal).ani)()), (QList<int>{2024, 2023}));
            // A reply without the ani array is an empty list, not an error.
            server().injectFault(u"ani"_s, fault(200, corpRm({{u"data"_s, QJsonObject()}})));
            QVERIFY(await((m_api.get()->*nivelRm(liceal).ani)()).isEmpty());
        }
    }

    // One data object feeds two operations: blocheaza reads afectati, and noteAuto reads skip. A
    // count may come as 7 or "7", and anything unreadable or absent gives 0. noteAuto returns
    // false only for a boolean true in skip; 1, "true" or no skip at all still mean written.
    void readsCountsAndFlags_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<int>("afectati");
        QTest::addColumn<bool>("scris");
        QTest::newRow("text 7, skip true") << QJsonObject{{u"afectati"_s, u"7"_s}, {u"skip"_s, true}} << 7 << false;
        QTest::newRow("number 7, skip 1") << QJsonObject{{u"afectati"_s, 7}, {u"skip"_s, 1}} << 7 << true;
        QTest::newRow("nothing") << QJsonObject{} << 0 << true;
        QTest::newRow("not a number, skip \"true\"") << QJsonObject{{u"afectati"_s, u"x"_s}, {u"skip"_s, u"true"_s}} << 0
                                                     << true;
    }
    void readsCountsAndFlags()
    {
        QFETCH(QJsonObject, data);
        QFETCH(int, afectati);
        QFETCH(bool, scris);
        const QByteArray corp = corpRm({{u"success"_s, true}, {u"data"_s, data}});
        for (bool liceal : {false, true}) {
            const NivelRegistru &n = nivelRm(liceal);
            server().injectFault(u"blocheaza"_s, fault(200, corp));
            QCOMPARE(await((m_api.get()->*n.blocheaza)(QList<int>{1}, true)), afectati);
            server().injectFault(u"note_auto"_s, fault(200, corp));
            QCOMPARE(await((m_api.get()->*n.noteAuto)(1, u"{}"_s)), scris);
        }
    }

    // A successful reply with no "elev" in its data yields an empty object and does not throw, so
    // callers must test for emptiness.
    void getWithoutEntryGivesEmptyRecord()
    {
        for (bool liceal : {false, true}) {
            server().injectFault(u"get"_s, fault(200, corpRm({{u"success"_s, true}, {u"data"_s, QJsonObject()}})));
            QVERIFY(await((m_api.get()->*nivelRm(liceal).get)(5)).isEmpty());
        }
    }

    // The entry comes back whole as the server sent it under "elev", whichever id it carries.
    void getReadsTheEntryAsSent_data()
    {
        QTest::addColumn<bool>("liceal");
        QTest::addColumn<QJsonValue>("id");
        for (bool liceal : {false, true}) {
            const char *nivel = liceal ? "liceal" : "gimnazial";
            QTest::addRow("%s: another entry", nivel) << liceal << QJsonValue(8);
            QTest::addRow("%s: the entry, id as text", nivel) << liceal << QJsonValue(u"5"_s);
            // Undefined marks the row whose entry is sent without an id key.
            QTest::addRow("%s: no id", nivel) << liceal << QJsonValue(QJsonValue::Undefined);
        }
    }
    void getReadsTheEntryAsSent()
    {
        QFETCH(bool, liceal);
        QFETCH(QJsonValue, id);
        QJsonObject elev{{u"nume"_s, u"POP"_s}, {u"note"_s, QJsonArray{9, 10}}};
        if (!id.isUndefined())
            elev.insert(u"id"_s, id);
        server().injectFault(u"get"_s, fault(200, corpRm({{u"success"_s, true}, {u"data"_s, QJsonObject{{u"elev"_s, elev}}}})));
        // The call asks for id 5, yet an entry with id 8 is returned as it is: get does not
        // compare the ids.
        QCOMPARE(await((m_api.get()->*nivelRm(liceal).get)(5)), elev);
    }

    // Replies of the wrong shape must throw ApiRaspunsInvalid and not pass as empty results. The
    // three cases are a text where the elevi array belongs, an array whose item is a number and
    // not an object, and a whole body that is an array.
    void malformedBodiesAreNoResult()
    {
        server().injectFault(u"lista"_s, fault(200, corpRm({{u"data"_s, QJsonObject{{u"elevi"_s, u"x"_s}}}})));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->registruGimnazialLista()));
        server().injectFault(u"lista"_s, fault(200, corpRm({{u"data"_s, QJsonObject{{u"elevi"_s, QJsonArray{1}}}}})));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->registruLicealLista()));
        server().injectFault(u"get"_s, fault(200, "[1]"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->registruGimnazialGet(3)));
    }
};

// The guiless main creates a QCoreApplication, which gives the network calls an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TstApiRegistruMatricol)
#include "tst_api_registru_matricol.moc"
