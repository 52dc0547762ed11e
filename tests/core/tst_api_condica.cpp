/*
 * Checks the client for the attendance book against the demo server: what is sent to the
 * secretary, admin and PDF scripts, and how replies are judged. The data-driven tests pair a call
 * with its expected request, or with an injected reply and the error text it must produce. Other
 * tests let the server answer from its own data and compare counts before and after a write. Which
 * HTTP statuses an operation reads itself and which end as a transport error differs between
 * operations, and much of the code pins down that difference. One client with a session for unit
 * 101 is shared throughout.
 */
#include "core/api/api_condica.h"
#include "demo_server/handlers/handlers.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class TestApiCondica final : public ApiCondica
{
public:
    // Passes the address straight to the virtual base ApiCore, which the most derived class has to
    // construct.
    explicit TestApiCondica(QString base) : ApiCore(std::move(base)) {}
};

using ApelCondica = std::function<void(TestApiCondica &)>;

// Folds the outcome of a call into one string: the message of an AppError, "<invalid>" for a reply
// of the wrong shape, or the marker for no failure. The tests expect "<invalid>" as a result, so
// ApiRaspunsInvalid must not be caught by the first handler, which would return its message
// instead.
QString mesajCondica(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AppError &error) {
        return error.message();
    } catch (const ApiRaspunsInvalid &) {
        return u"<invalid>"_s;
    }
    return u"<fără eșec>"_s;
}

// Two teachers who are in the book of unit 101; the scope test uses a third number that is not.
const QString kAlbu = u"1780312400010"_s;
const QString kBratu = u"2800715400024"_s;

} // namespace

Q_DECLARE_METATYPE(ApelCondica)
Q_DECLARE_METATYPE(OptiuniPdfCondica)

class TstApiCondica : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiCondica> m_api;
    // The path that the rows of requests() expect; the admin and PDF scripts are matched
    // separately.
    const QString m_cale = demo::scriptPath(u"condica_electronica/condica_secretar_api.php");

    // Asks the server for the current number of fills, so tests can compare against a starting
    // count instead of a hard-coded one. Each use also adds a motivari_lista request to the
    // recording.
    int nrMotivari() { return int(await(m_api->condicaSecMotivariLista(5)).size()); }

private Q_SLOTS:
    // The session comes ready-made from the fixture for unit 101, so no login request is sent.
    // Unit and county have to fit together, as the scope checks below depend on them.
    void initTestCase()
    {
        m_api = std::make_unique<TestApiCondica>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // What each operation sends.
    void requests_data()
    {
        // Conventions of the rows: query lists the pairs to look for besides action, and body is
        // JSON text. An empty body means that nothing is compared, as for the reads.
        QTest::addColumn<ApelCondica>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        const auto rand = [](const char *nume, ApelCondica apel, const QString &action, bool post, const QString &query,
                             const QString &body) { QTest::newRow(nume) << apel << action << post << query << body; };
        rand("cadre", [](TestApiCondica &a) { await(a.condicaSecCadre(5)); }, u"cadre_lista"_s, false,
             u"id_an_scolar=5"_s, QString());
        rand("motivari", [](TestApiCondica &a) { await(a.condicaSecMotivariLista(5)); }, u"motivari_lista"_s, false,
             u"id_an_scolar=5"_s, QString());
        rand("situatie", [](TestApiCondica &a) { await(a.condicaSecSituatie(u"2025-10-01"_s, u"2025-10-31"_s, 5)); },
             u"situatie"_s, false, u"id_an_scolar=5&data_start=2025-10-01&data_stop=2025-10-31"_s, QString());
        rand("ore zi", [](TestApiCondica &a) { await(a.condicaSecCadruOreZi(kAlbu, u"2025-10-06"_s, 5)); },
             u"cadru_ore_zi"_s, false, u"id_an_scolar=5&cnp=1780312400010&data=2025-10-06"_s, QString());
        rand("sarbatori", [](TestApiCondica &a) { await(a.condicaSecSarbatoriLista(5)); }, u"sarbatori_lista"_s, false,
             u"id_an_scolar=5"_s, QString());
        // In period mode the two dates are sent and zile is absent. The null reason and document
        // number leave no key behind, so the body has no motivare or nr_document.
        rand("bulk period", [](TestApiCondica &a) {
            await(a.condicaSecMotivariBulk({kAlbu}, u"2025-03-03"_s, u"2025-03-07"_s, 5, u"perioada"_s, QString(),
                                           QString(), u"invoire"_s, std::nullopt));
        }, u"motivari_bulk"_s, true, QString(),
             uR"({"id_an_scolar":5,"cnps":["1780312400010"],"tip":"invoire","mod":"perioada","data_start":"2025-03-03","data_stop":"2025-03-07"})"_s);
        // In day mode the period keys disappear and zile is sent instead. The days are
        // deliberately out of order, 12, 5, 20 May, and must go out in the order given, without
        // sorting.
        rand("bulk days", [](TestApiCondica &a) {
            await(a.condicaSecMotivariBulk({kAlbu, kBratu}, std::nullopt, std::nullopt, 5, u"zile"_s, u"Olimpiadă"_s,
                                           u"12"_s, u"delegatie"_s,
                                           QStringList{u"2025-05-12"_s, u"2025-05-05"_s, u"2025-05-20"_s}));
        }, u"motivari_bulk"_s, true, QString(),
             uR"({"id_an_scolar":5,"cnps":["1780312400010","2800715400024"],"tip":"delegatie","mod":"zile","zile":["2025-05-12","2025-05-05","2025-05-20"],"nr_document":"12","motivare":"Olimpiadă"})"_s);
        // Hour 0 with an empty reason stands for the whole day: id_orar and motiv are both left
        // out. The next row sends 502 and a reason, and both keys appear.
        rand("interventie day", [](TestApiCondica &a) {
            await(a.condicaSecInterventie(kAlbu, u"2025-10-06"_s, 5, 0, QString()));
        }, u"interventie"_s, true, QString(), uR"({"id_an_scolar":5,"cnp_cadru":"1780312400010","data":"2025-10-06"})"_s);
        rand("interventie hour", [](TestApiCondica &a) {
            await(a.condicaSecInterventie(kAlbu, u"2025-10-06"_s, 5, 502, u"a semnat fals"_s));
        }, u"interventie"_s, true, QString(),
             uR"({"id_an_scolar":5,"cnp_cadru":"1780312400010","data":"2025-10-06","id_orar":502,"motiv":"a semnat fals"})"_s);
        rand("semnatura", [](TestApiCondica &a) {
            await(a.condicaSecSemnaturaManuala(kBratu, u"2025-10-06"_s, 5, std::nullopt, std::nullopt));
        }, u"semnatura_manuala"_s, true, QString(), uR"({"id_an_scolar":5,"cnp_cadru":"2800715400024","data":"2025-10-06"})"_s);
        rand("sarbatoare", [](TestApiCondica &a) {
            awaitVoid(a.condicaSecSarbatoareSalveaza(u"2026-01-24"_s, u"2026-01-24"_s, u"Mica Unire"_s, 5));
        }, u"sarbatori_salveaza"_s, true, QString(),
             uR"({"id_an_scolar":5,"data_start":"2026-01-24","data_stop":"2026-01-24","denumire":"Mica Unire"})"_s);
    }
    void requests()
    {
        QFETCH(ApelCondica, apel);
        QFETCH(QString, action);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QString, body);
        apel(*m_api);
        const demo::RecordedRequest r = m_demo.server.last(action);
        QCOMPARE(r.path, m_cale);
        QCOMPARE(r.method, post ? QByteArray("POST") : QByteArray("GET"));
        QCOMPARE(r.query.queryItemValue(u"action"_s), action);
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        // Pairs are looked up one at a time, so their order in the query does not matter here.
        for (const QString &kv : query.split(u'&', Qt::SkipEmptyParts))
            QCOMPARE(r.query.queryItemValue(kv.section(u'=', 0, 0)), kv.section(u'=', 1));
        // QJsonObject does not keep the order in which keys were written, so this comparison
        // covers content alone; the raw text check below adds the order.
        if (!body.isEmpty())
            QCOMPARE(r.json.toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
        // The fills go out with their keys in the stated order, byte for byte.
        if (action == u"motivari_bulk")
            QCOMPARE(QString::fromUtf8(r.body), body);
    }

    // The book staff and locations: script, method, keys sent.
    void staffAndLocationRequests_data()
    {
        // The script is a column of its own here because the rows alternate between the secretary
        // and the admin script.
        QTest::addColumn<ApelCondica>("apel");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        const QString sec = u"condica_secretar_api.php"_s;
        const QString adm = u"condica_admin_api.php"_s;
        const auto rand = [](const char *nume, ApelCondica apel, const QString &script, const QString &action, bool post,
                             const QString &query, const QString &body) {
            QTest::newRow(nume) << apel << script << action << post << query << body;
        };
        rand("print options", [](TestApiCondica &a) { await(a.condicaSecPrintOptiuni(5)); }, sec, u"print_optiuni"_s,
             false, u"id_an_scolar=5"_s, QString());
        rand("staff list", [](TestApiCondica &a) { await(a.condicaSecPersonalLista(5)); }, sec, u"personal_lista"_s,
             false, u"id_an_scolar=5"_s, QString());
        // The record arrives with year 9, but the year passed as argument wins. The expected text
        // has id_an_scolar once, with 5 and at the end, although it was set first; the raw
        // comparison in the test makes that position count.
        rand("save replaces the year", [](TestApiCondica &a) {
            JsonOrdonat persoana = JsonOrdonat::obiect();
            persoana.set(u"id_an_scolar"_s, 9).set(u"categorie"_s, u"auxiliar"_s);
            persoana.set(u"cnp"_s, u"1990730400097"_s).set(u"nume_prenume"_s, u"POP ION"_s);
            awaitVoid(a.condicaSecPersonalSalveaza(5, std::move(persoana)));
        }, sec, u"personal_salveaza"_s, true, QString(),
             uR"({"categorie":"auxiliar","cnp":"1990730400097","nume_prenume":"POP ION","id_an_scolar":5})"_s);
        rand("name by CNP", [](TestApiCondica &a) {
            QCOMPARE(await(a.condicaSecPersonalNumeDupaCnp(5, u"2910431400108"_s)), std::optional<QString>(u"RADU IRINA"_s));
        }, sec, u"personal_sugestii"_s, false, u"id_an_scolar=5&cnp=2910431400108"_s, QString());
        // The source year comes first in the call, the target second: (3, 5) is sent as din_an 3
        // and id_an_scolar 5. The demo server copies nothing and answers 0.
        rand("copy year", [](TestApiCondica &a) { QCOMPARE(await(a.condicaSecPersonalCopiazaAn(3, 5)), 0); }, sec,
             u"personal_copiaza_an"_s, true, QString(), uR"({"id_an_scolar":5,"din_an":3})"_s);
        // The switch is sent as the number 0, not as a JSON false.
        rand("settings", [](TestApiCondica &a) { awaitVoid(a.condicaSetariSalveaza(false, 250)); }, adm,
             u"setari_salveaza"_s, true, QString(), uR"({"gps_obligatoriu":0,"raza_default":250})"_s);
        // The two nullopt arguments add no key to the body, and the leading true becomes
        // "activ":1. The coordinates are sent both as the typed text and as two numbers.
        rand("new location", [](TestApiCondica &a) {
            await(a.condicaLocatieSalveaza(true, std::nullopt, u"46.5, 26.9"_s, u"Corp B"_s, std::nullopt, 46.5, 26.9, 300));
        }, adm, u"locatii_salveaza"_s, true, QString(),
             uR"({"denumire":"Corp B","coordonate":"46.5, 26.9","gps_lat":46.5,"gps_lng":26.9,"raza_metri":300,"activ":1})"_s);
        rand("whoami", [](TestApiCondica &a) { QCOMPARE(await(a.condicaLocatiiWhoami()).value(u"id_unit_sc"_s).toInt(), 101); },
             adm, u"whoami"_s, false, QString(), QString());
    }
    void staffAndLocationRequests()
    {
        QFETCH(ApelCondica, apel);
        QFETCH(QString, script);
        QFETCH(QString, action);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QString, body);
        apel(*m_api);
        const demo::RecordedRequest r = m_demo.server.last(action);
        QVERIFY(r.path.endsWith(script));
        QCOMPARE(r.method, post ? QByteArray("POST") : QByteArray("GET"));
        for (const QString &kv : query.split(u'&', Qt::SkipEmptyParts))
            QCOMPARE(r.query.queryItemValue(kv.section(u'=', 0, 0)), kv.section(u'=', 1));
        if (!body.isEmpty())
            QCOMPARE(r.json.toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
        if (action == u"personal_salveaza")
            QCOMPARE(QString::fromUtf8(r.body), body);
    }

    // The staff rows read every status below 600; the locations keep the client's rule.
    void staffStatusesAndEmptyReplies()
    {
        // For staff operations a 500 with a JSON body is still read, so the server's message
        // reaches the user. The 404 that follows has no message and falls back to the operation's
        // own text.
        m_demo.server.injectFault(u"personal_sterge"_s, fault(500, R"({"success":false,"message":"Blocat."})"));
        QCOMPARE(mesajCondica([&] { awaitVoid(m_api->condicaSecPersonalSterge(1)); }), u"Blocat."_s);
        m_demo.server.injectFault(u"personal_lista"_s, fault(404, R"({"success":false})"));
        QCOMPARE(mesajCondica([&] { await(m_api->condicaSecPersonalLista(5)); }), u"Eroare la listarea personalului."_s);
        // Suggestions are optional help, so even a refusal with status 500 gives an empty list.
        // Likewise a name lookup with an empty data map gives nullopt and no error.
        m_demo.server.injectFault(u"personal_sugestii"_s, fault(500, R"({"success":false})"));
        QVERIFY(await(m_api->condicaSecPersonalSugestii(5)).isEmpty());
        m_demo.server.injectFault(u"personal_sugestii"_s, fault(200, R"({"success":true,"data":{}})"));
        QCOMPARE(await(m_api->condicaSecPersonalNumeDupaCnp(5, u"2850304400014"_s)), std::nullopt);
        // A count has to be a whole number: 1.5 is rejected as a broken reply and not rounded.
        m_demo.server.injectFault(u"personal_copiaza_an"_s, fault(200, R"({"success":true,"data":{"nr":1.5}})"));
        QCOMPARE(mesajCondica([&] { await(m_api->condicaSecPersonalCopiazaAn(4, 5)); }), u"<invalid>"_s);
        // The same 500 with the same message as for the staff, but on a location: here the message
        // must not come through, since the status is judged before the body.
        m_demo.server.injectFault(u"locatii_sterge"_s, fault(500, R"({"success":false,"message":"Blocat."})"));
        QVERIFY(mesajCondica([&] { awaitVoid(m_api->condicaLocatieSterge(1)); }) != u"Blocat."_s);
        // success must be the JSON value true; the number 1 counts as a refusal.
        m_demo.server.injectFault(u"setari_salveaza"_s, fault(200, R"({"success":1})"));
        QCOMPARE(mesajCondica([&] { awaitVoid(m_api->condicaSetariSalveaza(true, 300)); }), u"Eroare la salvarea setărilor."_s);
        QVERIFY(await(m_api->condicaLocatiiLista()).size() >= 2);
    }

    // The book by level: its query, the unit and county checked by the stand-in.
    void bookByLevelQueryAndScope()
    {
        // The two optional arguments are told apart in the query: a nullopt structure leaves
        // id_structura out, whereas the empty director is still sent as an empty value.
        const QByteArray pdf = await(m_api->getCondicaPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, QString(), 5, std::nullopt,
                                                               101, u"Gimnazial"_s, u"auxiliar"_s));
        QVERIFY(pdf.startsWith("%PDF"));
        demo::RecordedRequest r;
        // These requests have no action to search by, so the loop goes through the recording and
        // keeps the last one whose path ends in the PDF script.
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            if (q.path.endsWith(u"/condica_pdf.php"_s))
                r = q;
        QCOMPARE(r.query.toString(),
                 u"id_an_scolar=5&id_unitate=101&judet=dd&data_start=2025-10-01&data_stop=2025-10-31&nivel=Gimnazial"
                 u"&director=&tip=auxiliar&output=inline"_s);
        // Another unit named in the query is refused.
        QVERIFY(mesajCondica([&] {
                    await(m_api->getCondicaPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, QString(), 5, 2, 401, u"Primar"_s,
                                                    u"cadre"_s));
                }) != u"<fără eșec>"_s);
        // Without a county the client sends "bc".
        TestApiCondica faraJudet(m_demo.baseUrl());
        faraJudet.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), QString(), UserType::veridan3);
        // The outcome is dropped on purpose: the session belongs to a unit of county dd, and just
        // the query that went out is of interest. mesajCondica keeps a refusal from ending the
        // test.
        mesajCondica([&] {
            await(faraJudet.getCondicaPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, QString(), 5, 2, 101, u"Primar"_s, u"cadre"_s));
        });
        // Running through the whole recording again makes r the newest PDF request, replacing the
        // one found earlier.
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            if (q.path.endsWith(u"/condica_pdf.php"_s))
                r = q;
        QCOMPARE(r.query.queryItemValue(u"judet"_s), u"bc"_s);
        QCOMPARE(r.query.queryItemValue(u"id_structura"_s), u"2"_s);
    }

    // The stand-in keeps what is written: a row per teacher and period or day.
    void fillsAreKeptAndCancelled()
    {
        const int inainte = nrMotivari();
        const int nr = await(m_api->condicaSecMotivariBulk({kAlbu, kBratu}, std::nullopt, std::nullopt, 5, u"zile"_s,
                                                           QString(), QString(), u"invoire"_s,
                                                           QStringList{u"2025-11-03"_s, u"2025-11-05"_s}));
        // Two teachers times two days gives 4 rows, one per pair.
        QCOMPARE(nr, 4);
        const QList<QJsonObject> motivari = await(m_api->condicaSecMotivariLista(5));
        QCOMPARE(motivari.size(), inainte + 4);
        // Rows are appended teacher by teacher in the order given, so the last belongs to the
        // second teacher. Name and time of entry were not sent; the server adds them.
        const QJsonObject ultim = motivari.last();
        QCOMPARE(ultim.value(u"cnp_cadru"_s).toString(), kBratu);
        QCOMPARE(ultim.value(u"nume"_s).toString(), u"Bratu Ștefania"_s);
        QVERIFY(!ultim.value(u"adaugat_la"_s).toString().isEmpty());
        awaitVoid(m_api->condicaSecMotivareAnuleaza(ultim.value(u"id"_s).toInt()));
        QCOMPARE(nrMotivari(), inainte + 3);
        // Gone already: the script's JSON 404 counts as done.
        awaitVoid(m_api->condicaSecMotivareAnuleaza(ultim.value(u"id"_s).toInt()));
        QCOMPARE(m_demo.server.last(u"motivari_anuleaza"_s).json.toObject(),
                 QJsonObject({{u"id"_s, ultim.value(u"id"_s).toInt()}}));
    }

    void cancelReplies_data()
    {
        // Each row is a complete reply and the text the cancel must end with. A 404 counts as done
        // whatever its body is, because the fill is gone either way; other replies need success to
        // be true.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<QString>("mesaj");
        const QByteArray js = "application/json";
        QTest::newRow("JSON 404 is done") << 404 << QByteArray(R"({"success":false,"message":"nu"})") << js
                                          << u"<fără eșec>"_s;
        QTest::newRow("HTML 404 is done") << 404 << QByteArray("<html>Not Found</html>") << QByteArray("text/html")
                                          << u"<fără eșec>"_s;
        QTest::newRow("empty 404 is done") << 404 << QByteArray() << QByteArray("text/plain") << u"<fără eșec>"_s;
        // The page cannot be read as JSON, so the text is built from the status alone.
        QTest::newRow("405 is no 404") << 405 << QByteArray("<html>Method</html>") << QByteArray("text/html")
                                       << u"Eroare la anulare (HTTP 405)."_s;
        QTest::newRow("400 without message") << 400 << QByteArray(R"({"success":false})") << js
                                             << u"Eroare la anulare (HTTP 400)."_s;
        // A message from the server takes precedence over the text with the status.
        QTest::newRow("403 with message") << 403 << QByteArray(R"({"success":false,"message":"Interzis."})") << js
                                          << u"Interzis."_s;
        QTest::newRow("200 not JSON") << 200 << QByteArray("ok") << QByteArray("text/plain")
                                      << u"Eroare la anulare (HTTP 200)."_s;
        // Status 200 is not enough: success has to be the value true, and the resulting text still
        // quotes the 200.
        QTest::newRow("success 1 is not true") << 200 << QByteArray(R"({"success":1})") << js
                                               << u"Eroare la anulare (HTTP 200)."_s;
    }
    void cancelReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, tip);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(status, body, tip));
        QCOMPARE(mesajCondica([this] { awaitVoid(m_api->condicaSecMotivareAnuleaza(11)); }), mesaj);
    }
    void cancelAt502IsTransport()
    {
        // The cancel judges 400, 403, 404 and 405 itself, but 502 is left to the transport layer,
        // so the message in this body is never shown.
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(502, R"({"success":false,"message":"x"})"));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, awaitVoid(m_api->condicaSecMotivareAnuleaza(11)));
    }

    // Plain reads: "success": false is a failure with its message, never an empty book; a reply
    // without "data" reads as empty; a "data", list or element of the wrong kind is a broken reply.
    void plainReads_data()
    {
        QTest::addColumn<ApelCondica>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("cheie");   // the list read from "data"; empty: "data" itself
        const QString sec = demo::scriptPath(u"condica_electronica/condica_secretar_api.php");
        const QString adm = demo::scriptPath(u"condica_electronica/condica_admin_api.php");
        // Wraps a read so that it also checks for an empty result. The parameter is generic
        // because some reads return a list and others a map; both have isEmpty(). A failed QVERIFY
        // returns from the lambda only, but still marks the test as failed.
        const auto lista = [](auto op) {
            return ApelCondica([op](TestApiCondica &a) { QVERIFY(op(a).isEmpty()); });
        };
        QTest::newRow("cadre") << lista([](TestApiCondica &a) { return await(a.condicaSecCadre(5)); })
                               << u"cadre_lista"_s << sec << u"cadre"_s;
        QTest::newRow("motivari") << lista([](TestApiCondica &a) { return await(a.condicaSecMotivariLista(5)); })
                                  << u"motivari_lista"_s << sec << u"motivari"_s;
        QTest::newRow("situatie") << lista([](TestApiCondica &a) {
            return await(a.condicaSecSituatie(u"2025-10-01"_s, u"2025-10-31"_s, 5));
        }) << u"situatie"_s << sec << QString();
        QTest::newRow("ore") << lista([](TestApiCondica &a) {
            return await(a.condicaSecCadruOreZi(kAlbu, u"2025-10-06"_s, 5));
        }) << u"cadru_ore_zi"_s << sec << u"ore"_s;
        QTest::newRow("sarbatori") << lista([](TestApiCondica &a) { return await(a.condicaSecSarbatoriLista(5)); })
                                   << u"sarbatori_lista"_s << sec << u"sarbatori"_s;
        QTest::newRow("whoami") << lista([](TestApiCondica &a) { return await(a.condicaLocatiiWhoami()); })
                                << u"whoami"_s << adm << QString();
        QTest::newRow("setari") << lista([](TestApiCondica &a) { return await(a.condicaSetariGet()); })
                                << u"setari_get"_s << adm << QString();
        QTest::newRow("locatii") << lista([](TestApiCondica &a) { return await(a.condicaLocatiiLista()); })
                                 << u"locatii_lista"_s << adm << u"locatii"_s;
    }
    void plainReads()
    {
        QFETCH(ApelCondica, apel);
        QFETCH(QString, action);
        QFETCH(QString, script);
        QFETCH(QString, cheie);
        // The fault is tied to script and action together, so a read that went to the wrong script
        // would miss it.
        const auto raspuns = [&](int status, const QByteArray &corp, const QByteArray &tip = "application/json") {
            m_demo.server.injectFault(script, action, fault(status, corp, tip));
        };
        raspuns(200, R"({"success":false,"message":"Anul nu are condică."})");
        QCOMPARE(mesajCondica([&] { apel(*m_api); }), u"Anul nu are condică."_s);
        raspuns(200, R"({"success":false})");
        QCOMPARE(mesajCondica([&] { apel(*m_api); }), u"Eroare server"_s);
        // gol says whether the reply must read as empty without an error. Missing data, null and
        // {} do, even without a success key; a list or a string in place of the map is a broken
        // reply.
        const struct
        {
            QByteArray corp;
            bool gol;
        } cazuri[] = {
            {R"({"success":true})", true},
            {R"({"success":true,"data":null})", true},
            {R"({"data":{}})", true},
            {R"({"success":1,"data":{}})", true},   // only false refuses
            {R"({"success":true,"data":[]})", false},
            {R"({"success":true,"data":"nimic"})", false},
        };
        for (const auto &caz : cazuri) {
            raspuns(200, caz.corp);
            QCOMPARE(mesajCondica([&] { apel(*m_api); }), caz.gol ? u"<fără eșec>"_s : u"<invalid>"_s);
        }
        raspuns(200, "Fatal error", "text/html");
        QCOMPARE(mesajCondica([&] { apel(*m_api); }), u"<invalid>"_s);
        // Reads that take a named list from data get two more cases: a map where the list belongs,
        // and a list whose second element is the number 7. One bad element spoils the reply; the
        // good one is not returned.
        if (!cheie.isEmpty()) {
            raspuns(200, uR"({"success":true,"data":{"%1":{"id":1}}})"_s.arg(cheie).toUtf8());
            QCOMPARE(mesajCondica([&] { apel(*m_api); }), u"<invalid>"_s);
            raspuns(200, uR"({"success":true,"data":{"%1":[{"id":1},7]}})"_s.arg(cheie).toUtf8());
            QCOMPARE(mesajCondica([&] { apel(*m_api); }), u"<invalid>"_s);
        }
        // Unlike the staff operations above, these reads do not look into the body of a 500.
        raspuns(500, R"({"success":false})");
        QVERIFY_THROWS_EXCEPTION(net::TransportError, apel(*m_api));
    }

    void writesFailWithTheirText_data()
    {
        QTest::addColumn<ApelCondica>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("textFix");
        QTest::newRow("bulk") << ApelCondica([](TestApiCondica &a) {
            await(a.condicaSecMotivariBulk({kAlbu}, u"2025-03-03"_s, u"2025-03-03"_s, 5, u"perioada"_s, {}, {},
                                           u"invoire"_s, std::nullopt));
        }) << u"motivari_bulk"_s << u"Eroare la completare."_s;
        QTest::newRow("interventie") << ApelCondica([](TestApiCondica &a) {
            await(a.condicaSecInterventie(kAlbu, u"2025-10-06"_s, 5, 0, {}));
        }) << u"interventie"_s << u"Eroare la intervenție."_s;
        QTest::newRow("semnatura") << ApelCondica([](TestApiCondica &a) {
            await(a.condicaSecSemnaturaManuala(kAlbu, u"2025-10-06"_s, 5, 0, {}));
        }) << u"semnatura_manuala"_s << u"Eroare la semnătură manuală."_s;
        QTest::newRow("sarbatoare") << ApelCondica([](TestApiCondica &a) {
            awaitVoid(a.condicaSecSarbatoareSalveaza(u"2026-01-24"_s, u"2026-01-24"_s, u"x"_s, 5));
        }) << u"sarbatori_salveaza"_s << u"Eroare la salvarea sărbătorii."_s;
        QTest::newRow("sterge") << ApelCondica([](TestApiCondica &a) { awaitVoid(a.condicaSecSarbatoareSterge(1)); })
                                << u"sarbatori_sterge"_s << u"Eroare la ștergere."_s;
    }
    void writesFailWithTheirText()
    {
        QFETCH(ApelCondica, apel);
        QFETCH(QString, action);
        QFETCH(QString, textFix);
        // The first refusal is silent and must give the operation's own text, the second brings a
        // message that replaces it. The order matters little, but each fault covers one call.
        m_demo.server.injectFault(action, fault(200, R"({"success":false})"));
        QCOMPARE(mesajCondica([&] { apel(*m_api); }), textFix);
        m_demo.server.injectFault(action, fault(200, R"({"success":false,"message":"Refuzat."})"));
        QCOMPARE(mesajCondica([&] { apel(*m_api); }), u"Refuzat."_s);
    }

    void countsAndRecords()
    {
        // A reply without a count reads as 0. The fault is used up by this call, so the next one
        // is answered from the demo server's own data.
        m_demo.server.injectFault(u"interventie"_s, fault(200, R"({"success":true,"data":{}})"));
        QCOMPARE(await(m_api->condicaSecInterventie(kAlbu, u"2025-10-06"_s, 5, 0, {})), 0);
        // Monday: Albu has two hours; one chosen hour changes one record.
        QCOMPARE(await(m_api->condicaSecInterventie(kAlbu, u"2025-10-13"_s, 5, 0, u"lipsă"_s)), 2);
        // Hour 502 is one of the two just marked, so the manual signature changes a single record
        // and leaves the other absent.
        QCOMPARE(await(m_api->condicaSecSemnaturaManuala(kAlbu, u"2025-10-13"_s, 5, 502, {})), 1);
        const QJsonObject sit = await(m_api->condicaSecSituatie(u"2025-10-13"_s, u"2025-10-13"_s, 5));
        QList<QString> stari;
        for (const QJsonValue &v : sit.value(u"inregistrari"_s).toArray()) {
            QCOMPARE(v.toObject().value(u"operator"_s).toString(), u"secretariat"_s);
            stari.append(v.toObject().value(u"status"_s).toString());
        }
        // Sorted because the order of the records is not part of the check: what matters is that
        // one is absent and one asistat.
        std::sort(stari.begin(), stari.end());
        QCOMPARE(stari, (QList<QString>{u"absent"_s, u"asistat"_s}));
        // A vacation day has one in-school row.
        const QList<QJsonObject> ore = await(m_api->condicaSecCadruOreZi(kAlbu, u"2025-10-27"_s, 5));
        QCOMPARE(ore.size(), 1);
        QCOMPARE(ore.first().value(u"vacanta"_s).toBool(), true);
    }

    void holidaysAreAddedAndDeleted()
    {
        // Starting count, so that the test holds whatever holidays are already stored.
        const qsizetype inainte = await(m_api->condicaSecSarbatoriLista(5)).size();
        awaitVoid(m_api->condicaSecSarbatoareSalveaza(u"2026-01-24"_s, u"2026-01-24"_s, u"Mica Unire"_s, 5));
        const QList<QJsonObject> dupa = await(m_api->condicaSecSarbatoriLista(5));
        QCOMPARE(dupa.size(), inainte + 1);
        // The name is sent as denumire but comes back under motivare.
        QCOMPARE(dupa.last().value(u"motivare"_s).toString(), u"Mica Unire"_s);
        const QJsonObject sit = await(m_api->condicaSecSituatie(u"2026-01-20"_s, u"2026-01-30"_s, 5));
        // A holiday applies to everyone: in the report it is a fill whose teacher is "*". The
        // period 20 to 30 January is chosen to contain the 24th.
        QCOMPARE(sit.value(u"motivari"_s).toArray().first().toObject().value(u"cnp_cadru"_s).toString(), u"*"_s);
        // Deleting by the id from the list also returns the server to its earlier count.
        awaitVoid(m_api->condicaSecSarbatoareSterge(dupa.last().value(u"id"_s).toInt()));
        QCOMPARE(await(m_api->condicaSecSarbatoriLista(5)).size(), inainte);
        QCOMPARE(m_demo.server.last(u"sarbatori_sterge"_s).json.toObject().value(u"id"_s).toInt(),
                 dupa.last().value(u"id"_s).toInt());
    }

    void pdfOptions_data()
    {
        QTest::addColumn<bool>("pix");
        QTest::addColumn<OptiuniPdfCondica>("optiuni");
        QTest::addColumn<QString>("query");
        // Default options add nothing to the query; the period and the year are all that is sent.
        QTest::newRow("hub: period only") << false << OptiuniPdfCondica{} << u"id_an_scolar=5&data_start=2025-10-01&data_stop=2025-10-31"_s;
        // Sets every option away from its default. fataVerso is turned off and appears as
        // fata_verso=0, while the other switches appear as 1; the sections are joined with commas.
        OptiuniPdfCondica toate;
        toate.tip = u"auxiliar"_s;
        toate.sectiuni = {u"a"_s, u"b"_s};
        toate.structuri = {u"3"_s};
        toate.peOre = true;
        toate.vacantaText = true;
        toate.alfabetic = true;
        toate.legare = 15;
        toate.fataVerso = false;
        toate.director = u"Ion Pop"_s;
        QTest::newRow("every option") << true << toate
            << u"id_an_scolar=5&data_start=2025-10-01&data_stop=2025-10-31&pix=1&vacanta_text=1&tip=auxiliar&sectiuni=a,b&structuri=3&pe_ore=1&alfabetic=1&legare=15&fata_verso=0&director=Ion Pop"_s;
        // vacantaText has an effect only together with pix, so without it the query equals the one
        // for default options.
        OptiuniPdfCondica faraPix;
        faraPix.vacantaText = true;
        QTest::newRow("vacation text needs the pen") << false << faraPix
                                                     << u"id_an_scolar=5&data_start=2025-10-01&data_stop=2025-10-31"_s;
    }
    void pdfOptions()
    {
        QFETCH(bool, pix);
        QFETCH(OptiuniPdfCondica, optiuni);
        QFETCH(QString, query);
        const QByteArray pdf = await(m_api->condicaSecPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, 5, pix, optiuni));
        QVERIFY(pdf.startsWith("%PDF"));
        const demo::RecordedRequest r = m_demo.server.last();
        QCOMPARE(r.path, demo::scriptPath(u"condica_electronica/condica_secretar_pdf.php"));
        QStringList primite;
        for (const auto &[k, v] : r.query.queryItems(QUrl::FullyDecoded))
            primite.append(k + u'=' + v);
        // Both sides are sorted, so order is ignored, but the full lists are compared: an extra or
        // missing parameter fails the row.
        QStringList asteptate = query.split(u'&');
        std::sort(primite.begin(), primite.end());
        std::sort(asteptate.begin(), asteptate.end());
        QCOMPARE(primite, asteptate);
    }

    // The printed book comes back as the server sent it, whatever it holds.
    void pdfBytesUnchecked_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("tip");
        // Status 200 with content that is not a refusal is passed on byte for byte, including an
        // HTML page, plain JSON and an empty body. Callers must not assume that they hold a PDF.
        QTest::newRow("four bytes") << QByteArray("%PDF") << QByteArray("application/pdf");
        QTest::newRow("JSON without a refusal") << QByteArray(R"({"success":true})") << QByteArray("application/json");
        QTest::newRow("HTML page") << QByteArray("<html>eroare</html>") << QByteArray("text/html");
        QTest::newRow("empty") << QByteArray() << QByteArray("application/pdf");
    }
    void pdfBytesUnchecked()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, tip);
        const QString cale = demo::scriptPath(u"condica_electronica/condica_secretar_pdf.php");
        // The PDF script is called without an action, so the path alone selects the fault.
        m_demo.server.injectFault(cale, QString(), fault(200, body, tip));
        QCOMPARE(await(m_api->condicaSecPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, 5, false)), body);
    }
    // A refusal is no document: its message is the failure.
    void pdfRefusalIsAFailure()
    {
        const QString cale = demo::scriptPath(u"condica_electronica/condica_secretar_pdf.php");
        m_demo.server.injectFault(cale, QString(),
                                  fault(200, R"({"success":false,"message":"Perioada lipsește."})", "application/json"));
        QCOMPARE(mesajCondica([this] { static_cast<void>(await(m_api->condicaSecPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, 5, false))); }),
                 u"Perioada lipsește."_s);
    }
    void pdfOutside2xxIsTransport()
    {
        const QString cale = demo::scriptPath(u"condica_electronica/condica_secretar_pdf.php");
        m_demo.server.injectFault(cale, QString(), fault(404, R"({"success":false,"message":"Lipsă."})"));
        // Outside 2xx the status decides, so the message in the JSON body does not become the
        // error text as it does with status 200.
        QVERIFY_THROWS_EXCEPTION(net::TransportError,
                                 await(m_api->condicaSecPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, 5, false)));
    }

    // Another unit's token, a teacher outside the book, another unit's fill: 403.
    void scope()
    {
        TestApiCondica alta(m_demo.baseUrl());
        // A second client with a session for unit 401 in county bc. The calls after it go through
        // m_api again and test the reverse: unit 101 reaching for a teacher outside its book.
        alta.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 401, u"bc"_s), u"bc"_s, UserType::veridan3);
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(alta.condicaSecCadre(5)));
        QVERIFY_THROWS_EXCEPTION(net::TransportError,
                                 await(m_api->condicaSecCadruOreZi(u"2710908400069"_s, u"2025-10-06"_s, 5)));
        QVERIFY_THROWS_EXCEPTION(net::TransportError,
                                 await(m_api->condicaSecMotivariBulk({u"2710908400069"_s}, u"2025-10-06"_s,
                                                                     u"2025-10-06"_s, 5, u"perioada"_s, {}, {},
                                                                     u"invoire"_s, std::nullopt)));
        // Cancelling reads a 403 itself, so the script's message can be compared here, whereas the
        // calls above end as TransportError.
        QCOMPARE(mesajCondica([this] { awaitVoid(m_api->condicaSecMotivareAnuleaza(91)); }),
                 u"Cadrul sau completarea nu aparține condicii unității dvs."_s);
        // The other unit's fill is not listed either.
        for (const QJsonObject &m : await(m_api->condicaSecMotivariLista(5)))
            QVERIFY(m.value(u"id"_s).toInt() != 91);
    }
};

// A console main is enough, since the tests need an event loop for the requests but no windows.
QTEST_GUILESS_MAIN(TstApiCondica)
#include "tst_api_condica.moc"
