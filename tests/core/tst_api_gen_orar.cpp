/*
 * Checks the genOrar* operations of ApiGenOrar against the demo server: what each one sends, how
 * replies turn into data or errors, and that another unit is kept out. A table pairs each call
 * with its expected action, method, query and body. Many actions get a fixed stub reply in
 * initTestCase(), while the rest, such as saving or deleting a slot, reach the demo server's own
 * handlers and its data. The client and server are shared by all slots, with requests and faults
 * cleared before each row.
 */
#include "core/api/api_gen_orar.h"
#include "demo_server/handlers/handlers.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class TestApiGenOrar final : public ApiGenOrar
{
public:
    // ApiCore is a virtual base here too, so this class has to pass it the address itself.
    explicit TestApiGenOrar(QString base) : ApiCore(std::move(base)) {}
};

using ApelGenOrar = std::function<void(TestApiGenOrar &)>;

// Runs a call and returns its outcome as one text: the message of an AppError, or a marker for a
// malformed reply or for no failure. Other exceptions, TransportError among them unless it derives
// from these two, pass through to the test.
QString mesajGenOrar(const std::function<void()> &call)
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

} // namespace

// Lets the std::function be stored as a test data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(ApelGenOrar)

class TstApiGenOrar : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiGenOrar> m_api;
    // Serves both for registering the stubs and for comparing the path of each request, so the two
    // can't drift apart.
    const QString m_cale = demo::scriptPath(u"gen_orar/gen_orar_api.php");

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiGenOrar>(m_demo.baseUrl());
        // The token must be set before any slot runs, because requests() expects a Bearer header
        // on every call.
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
        // The actions that later parts of the builder serve answer plainly here.
        for (const QString &a : {u"catalog_diferente"_s, u"catalog_repara"_s, u"propuneri_sterge_toate"_s,
                                 u"generare_checklist"_s, u"genereaza"_s, u"valideaza"_s, u"incarca_condica"_s,
                                 u"orar_informativ"_s, u"header_lookups"_s, u"header_get"_s, u"header_salveaza"_s,
                                 u"program_lista"_s, u"program_salveaza"_s, u"activitati_lista"_s,
                                 u"activitati_salveaza"_s, u"activitati_sterge"_s, u"import_analizeaza"_s,
                                 u"import_extern"_s, u"email_status"_s, u"email_trimite"_s})
            m_demo.server.on(m_cale, a, [](demo::Request &) { return demo::Reply::ok(QJsonObject{{u"x"_s, 1}}); });
    }
    // Keeps last(action) from finding a request of an earlier row, and drops faults no call has
    // used up. The stubs set in initTestCase() are still in effect afterwards, as the later rows
    // rely on them.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // What each operation sends: method, action, query and body.
    void requests_data()
    {
        QTest::addColumn<ApelGenOrar>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        // Shortens the rows below to one call each. An empty query or body text means that
        // requests() does not check that part.
        const auto rand = [](const char *nume, ApelGenOrar apel, const QString &action, bool post, const QString &query,
                             const QString &body) {
            QTest::newRow(nume) << apel << action << post << query << body;
        };
        rand("whoami", [](TestApiGenOrar &a) { await(a.genOrarWhoami(7)); }, u"whoami"_s, false, QString(), QString());
        rand("clase", [](TestApiGenOrar &a) { await(a.genOrarClase(7)); }, u"clase_lista"_s, false, QString(), QString());
        rand("propuneri", [](TestApiGenOrar &a) { await(a.genOrarPropuneriUnitate(7)); }, u"propuneri_unitate"_s, false,
             QString(), QString());
        rand("propunere", [](TestApiGenOrar &a) { await(a.genOrarPropunereGet(7, 501)); }, u"propunere_get"_s, false,
             u"cod_clasa_siiir=501"_s, QString());
        rand("discipline", [](TestApiGenOrar &a) { await(a.genOrarDisciplineClasa(7, 501)); }, u"discipline_clasa"_s,
             false, u"cod_clasa_siiir=501"_s, QString());
        rand("diferente", [](TestApiGenOrar &a) { await(a.genOrarCatalogDiferente(7)); }, u"catalog_diferente"_s, false,
             QString(), QString());
        rand("repara", [](TestApiGenOrar &a) { await(a.genOrarCatalogRepara(7, 33)); }, u"catalog_repara"_s, true,
             QString(), uR"({"id_clasa":33})"_s);
        rand("sterge", [](TestApiGenOrar &a) { awaitVoid(a.genOrarSlotSterge(7, 5009)); }, u"slot_sterge"_s, true,
             QString(), uR"({"id":5009})"_s);
        // The flag travels as 1 or 0, not as true or false; this row and the next cover both
        // values.
        rand("plata on", [](TestApiGenOrar &a) { awaitVoid(a.genOrarSlotPlataCuOra(7, 5001, true)); },
             u"slot_plata_cu_ora"_s, true, QString(), uR"({"id":5001,"plata_cu_ora":1})"_s);
        rand("plata off", [](TestApiGenOrar &a) { awaitVoid(a.genOrarSlotPlataCuOra(7, 5001, false)); },
             u"slot_plata_cu_ora"_s, true, QString(), uR"({"id":5001,"plata_cu_ora":0})"_s);
        rand("cadre", [](TestApiGenOrar &a) { await(a.genOrarCadrePentruSlot(7, 5001)); }, u"cadre_pentru_slot"_s, true,
             QString(), uR"({"id_slot":5001})"_s);
        rand("sterge toate", [](TestApiGenOrar &a) { await(a.genOrarStergeToate(7, true)); },
             u"propuneri_sterge_toate"_s, true, QString(), uR"({"si_condica":1})"_s);
        rand("checklist", [](TestApiGenOrar &a) { await(a.genOrarChecklist(7)); }, u"generare_checklist"_s, false,
             QString(), QString());
        // The call passes a single flag, yet the body must state both settings.
        rand("genereaza", [](TestApiGenOrar &a) { await(a.genOrarGenereaza(7, QJsonArray{501}, false)); },
             u"genereaza"_s, true, QString(),
             uR"({"clase":[501],"pastreaza_fixate":1,"completeaza_din_plan":0})"_s);
        rand("valideaza", [](TestApiGenOrar &a) { await(a.genOrarValideaza(7, 901)); }, u"valideaza"_s, false,
             u"id_propunere=901"_s, QString());
        // Without the last argument the body says "confirmat":0; only the explicit true in the
        // next row turns it into 1.
        rand("condica first", [](TestApiGenOrar &a) { await(a.genOrarIncarcaCondica(7, QJsonArray{})); },
             u"incarca_condica"_s, true, QString(), uR"({"clase":[],"confirmat":0})"_s);
        rand("condica confirmed", [](TestApiGenOrar &a) { await(a.genOrarIncarcaCondica(7, QJsonArray{1}, true)); },
             u"incarca_condica"_s, true, QString(), uR"({"clase":[1],"confirmat":1})"_s);
        rand("informativ", [](TestApiGenOrar &a) { await(a.genOrarInformativ(7)); }, u"orar_informativ"_s, false,
             QString(), QString());
        rand("lookups", [](TestApiGenOrar &a) { await(a.genOrarHeaderLookups(7)); }, u"header_lookups"_s, false,
             QString(), QString());
        rand("header", [](TestApiGenOrar &a) { await(a.genOrarHeaderGet(7, 501)); }, u"header_get"_s, false,
             u"cod_clasa_siiir=501"_s, QString());
        rand("header save", [](TestApiGenOrar &a) { await(a.genOrarHeaderSalveaza(7, QJsonObject{{u"a"_s, 1}})); },
             u"header_salveaza"_s, true, QString(), uR"({"a":1})"_s);
        rand("program", [](TestApiGenOrar &a) { await(a.genOrarProgramLista(7)); }, u"program_lista"_s, false,
             QString(), QString());
        // The values all differ, so arguments in the wrong order are caught: the classes come
        // before the program, and the lower margin (10) before the upper one (15).
        rand("program save",
             [](TestApiGenOrar &a) { await(a.genOrarProgramSalveaza(7, QJsonArray{2}, 10, 15, 3, 11.5, QJsonArray{1})); },
             u"program_salveaza"_s, true, QString(),
             uR"({"program":[1],"clase":[2],"nr_prof_serviciu":3,"margine_sus":15,"margine_jos":10,"marime_litera":11.5})"_s);
        rand("activitati", [](TestApiGenOrar &a) { await(a.genOrarActivitatiLista(7)); }, u"activitati_lista"_s, false,
             QString(), QString());
        rand("activitate save", [](TestApiGenOrar &a) { await(a.genOrarActivitateSalveaza(7, QJsonObject{{u"id"_s, 2}})); },
             u"activitati_salveaza"_s, true, QString(), uR"({"id":2})"_s);
        rand("activitate sterge", [](TestApiGenOrar &a) { await(a.genOrarActivitateSterge(7, 2)); },
             u"activitati_sterge"_s, true, QString(), uR"({"id":2})"_s);
        rand("analizeaza", [](TestApiGenOrar &a) { await(a.genOrarImportAnalizeaza(7, QJsonObject{{u"clase"_s, 1}})); },
             u"import_analizeaza"_s, true, QString(), uR"({"clase":1})"_s);
        // The call gives only the classes; the source's name in the body is filled in by the
        // operation.
        rand("import", [](TestApiGenOrar &a) { await(a.genOrarImportExtern(7, QJsonArray{3})); }, u"import_extern"_s,
             true, QString(), uR"({"clase":[3],"sursa_nume":"aSc Orare"})"_s);
        rand("email status", [](TestApiGenOrar &a) { await(a.genOrarEmailStatus(7)); }, u"email_status"_s, false,
             QString(), QString());
        rand("email", [](TestApiGenOrar &a) { await(a.genOrarEmailTrimite(7, u"toti"_s)); }, u"email_trimite"_s, true,
             QString(), uR"({"mod":"toti"})"_s);
    }
    void requests()
    {
        QFETCH(ApelGenOrar, apel);
        QFETCH(QString, action);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QString, body);
        // The call is awaited inside apel, so the request has been recorded by the time it
        // returns. A failed reply would throw here and fail the row.
        apel(*m_api);
        const demo::RecordedRequest r = m_demo.server.last(action);
        QCOMPARE(r.path, m_cale);
        QCOMPARE(r.method, post ? QByteArray("POST") : QByteArray("GET"));
        QCOMPARE(r.query.queryItemValue(u"action"_s), action);
        // The first argument of every operation is the school year, and it goes in the query even
        // for a POST.
        QCOMPARE(r.query.queryItemValue(u"id_an_scolar"_s), u"7"_s);
        QCOMPARE(r.header("Authorization").startsWith("Bearer "), true);
        if (!query.isEmpty()) {
            // The expected query holds one pair at most: "cod_clasa_siiir=501" splits into key and
            // value. A second pair would be ignored.
            const QStringList kv = query.split(u'=');
            QCOMPARE(r.query.queryItemValue(kv[0]), kv[1]);
        }
        // Compared as parsed objects, so the key order in the table does not matter, but types do:
        // 1 is not equal to true.
        if (!body.isEmpty())
            QCOMPARE(r.json.toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
    }

    // Saves through the demo server's own handler, since slot_salveaza has no stub, and checks
    // that the record arrives unchanged and a new id comes back.
    void saveSendsTheRecordAndReadsTheReply()
    {
        const QJsonObject rec{{u"id_propunere"_s, 901}, {u"ziua"_s, u"luni"_s}, {u"ordine_ora"_s, 8},
                              {u"cnp_profesor"_s, QString()}, {u"denumire_disciplina"_s, u"Cerc"_s},
                              {u"saptamana"_s, u"toate"_s}};
        const QJsonObject data = await(m_api->genOrarSlotSalveaza(7, rec));
        QVERIFY(data.value(u"id"_s).toInt() > 0);
        QCOMPARE(m_demo.server.last(u"slot_salveaza"_s).json.toObject(), rec);
        const QList<QJsonObject> clase = await(m_api->genOrarClase(7));
        QVERIFY(clase.size() >= 10);
        // Class 501 heads the list, and it is the class that the table and the other tests ask
        // for.
        QCOMPARE(await(m_api->genOrarPropuneriUnitate(7)).first().value(u"id_clasa"_s).toInt(), 501);
    }

    void replyRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        // The server's own message is used even with status 500; the status appears only in the
        // fallback texts.
        QTest::newRow("server message at 500") << 500 << QByteArray(R"({"success":false,"message":"Nu."})") << u"Nu."_s;
        QTest::newRow("no message") << 200 << QByteArray(R"({"success":false})") << u"Eroare generator orar (HTTP 200)."_s;
        // Only the JSON value true counts as success, so a 1 fails like a missing message would,
        // with the fallback text.
        QTest::newRow("success as 1 is not true") << 200 << QByteArray(R"({"success":1})") << u"Eroare generator orar (HTTP 200)."_s;
        QTest::newRow("not an object") << 502 << QByteArray("<html>")
                                       << u"Eroare server (HTTP 502) la generatorul de orar."_s;
        // The envelope is fine but the list holds a number, which makes it a malformed reply and
        // not a server error.
        QTest::newRow("list of non-objects") << 200 << QByteArray(R"({"success":true,"data":{"clase":[1]}})")
                                             << u"<invalid>"_s;
    }
    void replyRules()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"clase_lista"_s, fault(status, body));
        QCOMPARE(mesajGenOrar([this] { await(m_api->genOrarClase(7)); }), mesaj);
        // An operation without a result still fails on a failed reply.
        m_demo.server.injectFault(u"slot_sterge"_s, fault(200, R"({"success":false,"message":"Ora nu există."})"));
        // The operation returns nothing, so the exception is the only sign that the deletion was
        // refused.
        QCOMPARE(mesajGenOrar([this] { awaitVoid(m_api->genOrarSlotSterge(7, 1)); }), u"Ora nu există."_s);
    }

    // Sending mail has its own fallback text and treats the HTTP status differently from the rules
    // in replyRules().
    void emailReadsItsOwnReply()
    {
        m_demo.server.injectFault(u"email_trimite"_s, fault(200, R"({"success":false})"));
        QCOMPARE(mesajGenOrar([this] { await(m_api->genOrarEmailTrimite(7, u"modificati"_s)); }),
                 u"Eroare trimitere email."_s);
        m_demo.server.injectFault(u"email_trimite"_s, fault(200, R"({"success":false,"message":"SMTP oprit"})"));
        QCOMPARE(mesajGenOrar([this] { await(m_api->genOrarEmailTrimite(7, u"toti"_s)); }), u"SMTP oprit"_s);
        // "success" is true here, and the call must still fail: for this operation status 500 is a
        // transport error whatever the body says.
        m_demo.server.injectFault(u"email_trimite"_s, fault(500, R"({"success":true,"data":{}})"));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->genOrarEmailTrimite(7, u"toti"_s)));
        // Each injected fault answers one call, so this one reaches the stub again and reads its
        // x.
        QCOMPARE(await(m_api->genOrarEmailTrimite(7, u"toti"_s)).value(u"x"_s).toInt(), 1);
    }

    // Another unit's token reaches none of the demo unit's records.
    void otherUnitsAreRefused()
    {
        TestApiGenOrar alta(m_demo.baseUrl());
        alta.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 202), u"dd"_s, UserType::veridan3);
        // A list just comes back empty for the other unit, while naming a foreign class or slot is
        // refused with a message.
        QVERIFY(await(alta.genOrarClase(7)).isEmpty());
        QVERIFY(mesajGenOrar([&alta] { await(alta.genOrarPropunereGet(7, 501)); }).contains(u"nu aparține"_s));
        QVERIFY(mesajGenOrar([&alta] { awaitVoid(alta.genOrarSlotSterge(7, 5001)); }).contains(u"nu aparține"_s));
        // Shows that the delete was really sent, so the refusal came from the server and not from
        // a check in the client.
        QCOMPARE(m_demo.server.last(u"slot_sterge"_s).query.queryItemValue(u"action"_s), u"slot_sterge"_s);
    }
};

QTEST_MAIN(TstApiGenOrar)
#include "tst_api_gen_orar.moc"
