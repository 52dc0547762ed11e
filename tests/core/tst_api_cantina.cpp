/*
 * Drives the canteen client calls against the demo server and checks both directions: the request
 * that was recorded and the value or error text that comes back. A table pairs the operations with
 * their expected body and reading, and one loop runs it twice per row, with a full reply and with
 * an empty one. The remaining tests feed canned replies for omitted filters, failure texts, the
 * two ways of reading the payers' list, and id conversion. They share one signed-in client, made
 * in initTestCase, while recorded requests and injected faults are cleared before each run.
 */
#include "core/api/api_cantina.h"
#include "core/api/api_conturi.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Joins the login calls and the canteen calls in one object. Both sides share a single ApiCore, so
// the token set after signing in through ApiConturi also serves the canteen requests.
class ApiCantinaTest final : public ApiConturi, public ApiCantina
{
public:
    // ApiCore is a virtual base, so the most derived class has to construct it. The base URL
    // therefore goes straight to ApiCore and not through either parent.
    explicit ApiCantinaTest(QString base) : ApiCore(std::move(base)) {}
};

// How an operation reads "data": the list, map or id under a key, the whole map, or nothing.
enum class CitireCantina { Lista, Map, Id, Data, Nimic };

// One row of the operations table: the call with its arguments fixed, the body those arguments
// must produce, and the way its reply is read. The loop builds both the canned reply and the
// expected result from citire and cheie, so a wrong pair here makes the row fail even when the
// client is right.
struct OperatieCantina
{
    // Used three times per row: as the name under which the fault is injected, as the key for
    // finding the recorded request, and as the expected "action" in the query.
    QString action;
    // Takes the client as a parameter, so the table can be built without holding on to one.
    std::function<QJsonValue(ApiCantinaTest &)> apel;
    // Expected JSON body. An operation without parameters leaves it as {}, which still means an
    // object must be sent.
    QJsonObject body;
    CitireCantina citire;
    // Key inside "data" for Lista, Map and Id. It stays empty for Data and Nimic, whose branches
    // do not look at it.
    QString cheie;
};

// Waits for the task and wraps its result, so lists, maps and ids fit the one return type that the
// table's calls share. T must be something QJsonValue can be built from.
template<typename T>
QJsonValue caJson(QCoro::Task<T> &&task)
{
    return QJsonValue(await(std::move(task)));
}

// Counterpart for operations that return nothing. It gives an explicit null, which the Nimic rows
// expect for both replies; reaching it at all shows that the call did not throw.
QJsonValue caJsonVoid(QCoro::Task<> &&task)
{
    awaitVoid(std::move(task));
    return QJsonValue(QJsonValue::Null);
}

using ApiCt = ApiCantinaTest;
using test_fixture::obj;

// Builds the whole table. An operation added here also needs the row count in
// everyOperationSendsItsActionAndReadsItsKey raised. Arguments differ within a call where they
// could be swapped: the two dates of cantina_facturi are the first and last of January, so
// exchanging them would change the body.
QList<OperatieCantina> operatiiCantina()
{
    // Shared argument of the save calls. It must arrive as the body unchanged, so its keys need no
    // meaning. The lambdas capture it by value because they outlive this function.
    const QJsonObject rec = obj(R"({"x":"y","n":1})");
    using C = CitireCantina;
    return {
        {u"cantina_clienti"_s, [](ApiCt &a) { return caJson(a.cantinaClienti(u"pop"_s, u"PF"_s)); }, obj(R"({"q":"pop","tip":"PF"})"), C::Lista, u"clienti"_s},
        {u"cantina_client_get"_s, [](ApiCt &a) { return caJson(a.cantinaClientGet(7)); }, obj(R"({"id_client":7})"), C::Data, {}},
        {u"cantina_client_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaClientSave(rec)); }, rec, C::Id, u"id_client"_s},
        {u"cantina_client_del"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaClientDel(7)); }, obj(R"({"id_client":7})"), C::Nimic, {}},
        {u"cantina_elevi_cauta"_s, [](ApiCt &a) { return caJson(a.cantinaEleviCauta(u"ion"_s)); }, obj(R"({"q":"ion"})"), C::Lista, u"elevi"_s},
        {u"cantina_banci"_s, [](ApiCt &a) { return caJson(a.cantinaBanci()); }, {}, C::Lista, u"banci"_s},
        {u"cantina_banca_cerere"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaBancaCerere(u"Banca X"_s)); }, obj(R"({"banca":"Banca X"})"), C::Nimic, {}},
        {u"cantina_facturi"_s, [](ApiCt &a) { return caJson(a.cantinaFacturi(u"emisa"_s, u"2026-01-01"_s, u"2026-01-31"_s, u"abc"_s, true)); },
         obj(R"({"stare":"emisa","de_la":"2026-01-01","pana_la":"2026-01-31","q":"abc","doar_neincasate":true})"), C::Lista, u"facturi"_s},
        {u"cantina_factura_get"_s, [](ApiCt &a) { return caJson(a.cantinaFacturaGet(3)); }, obj(R"({"id_factura":3})"), C::Data, {}},
        {u"cantina_factura_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaFacturaSave(rec)); }, rec, C::Data, {}},
        {u"cantina_factura_sterge"_s, [](ApiCt &a) { return caJson(a.cantinaFacturaSterge(3)); }, obj(R"({"id_factura":3})"), C::Data, {}},
        {u"cantina_factura_storno"_s, [](ApiCt &a) { return caJson(a.cantinaFacturaStorno(3)); }, obj(R"({"id_factura":3})"), C::Data, {}},
        {u"cantina_factura_xml"_s, [](ApiCt &a) { return caJson(a.cantinaFacturaXml(3)); }, obj(R"({"id_factura":3})"), C::Data, {}},
        {u"cantina_serii"_s, [](ApiCt &a) { return caJson(a.cantinaSerii()); }, {}, C::Lista, u"serii"_s},
        {u"cantina_serie_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaSerieSave(rec)); }, rec, C::Id, u"id_serie"_s},
        {u"cantina_incasari"_s, [](ApiCt &a) { return caJson(a.cantinaIncasari(u"banca"_s, u"2026-01-01"_s, u"2026-01-31"_s)); },
         obj(R"({"canal":"banca","de_la":"2026-01-01","pana_la":"2026-01-31"})"), C::Lista, u"incasari"_s},
        {u"cantina_incasare_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaIncasareSave(rec)); }, rec, C::Data, {}},
        {u"cantina_incasare_sterge"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaIncasareSterge(4)); }, obj(R"({"id_incasare":4})"), C::Nimic, {}},
        {u"cantina_registru_casa"_s, [](ApiCt &a) { return caJson(a.cantinaRegistruCasa(u"2026-01-01"_s, u"2026-01-31"_s)); },
         obj(R"({"de_la":"2026-01-01","pana_la":"2026-01-31"})"), C::Data, {}},
        {u"cantina_casa_plata_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaCasaPlataSave(rec)); }, rec, C::Id, u"id_plata"_s},
        {u"cantina_furnizori"_s, [](ApiCt &a) { return caJson(a.cantinaFurnizori(u"lapte"_s, u"PJ"_s)); }, obj(R"({"q":"lapte","tip":"PJ"})"), C::Lista, u"furnizori"_s},
        {u"cantina_furnizor_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaFurnizorSave(rec)); }, rec, C::Id, u"id_furnizor"_s},
        {u"cantina_furnizor_del"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaFurnizorDel(5)); }, obj(R"({"id_furnizor":5})"), C::Nimic, {}},
        {u"cantina_produse"_s, [](ApiCt &a) { return caJson(a.cantinaProduse(u"meniu"_s)); }, obj(R"({"q":"meniu"})"), C::Lista, u"produse"_s},
        {u"cantina_produs_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaProdusSave(rec)); }, rec, C::Data, {}},
        {u"cantina_produs_sterge"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaProdusSterge(6)); }, obj(R"({"id_produs":6})"), C::Nimic, {}},
        {u"cantina_ingrediente"_s, [](ApiCt &a) { return caJson(a.cantinaIngrediente(u"ulei"_s)); }, obj(R"({"q":"ulei"})"), C::Lista, u"ingrediente"_s},
        {u"cantina_ingredient_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaIngredientSave(rec)); }, rec, C::Id, u"id_ingredient"_s},
        {u"cantina_ingredient_sterge"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaIngredientSterge(8)); }, obj(R"({"id_ingredient":8})"), C::Nimic, {}},
        {u"cantina_intrari"_s, [](ApiCt &a) { return caJson(a.cantinaIntrari(u"2026-01-01"_s, u"2026-01-31"_s)); },
         obj(R"({"de_la":"2026-01-01","pana_la":"2026-01-31"})"), C::Lista, u"intrari"_s},
        {u"cantina_intrare_get"_s, [](ApiCt &a) { return caJson(a.cantinaIntrareGet(9)); }, obj(R"({"id_intrare":9})"), C::Data, {}},
        {u"cantina_intrare_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaIntrareSave(rec)); }, rec, C::Id, u"id_intrare"_s},
        {u"cantina_intrare_sterge"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaIntrareSterge(9)); }, obj(R"({"id_intrare":9})"), C::Nimic, {}},
        {u"cantina_retete"_s, [](ApiCt &a) { return caJson(a.cantinaRetete()); }, {}, C::Lista, u"retete"_s},
        {u"cantina_reteta_get"_s, [](ApiCt &a) { return caJson(a.cantinaRetetaGet(10)); }, obj(R"({"id_reteta":10})"), C::Data, {}},
        {u"cantina_reteta_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaRetetaSave(rec)); }, rec, C::Id, u"id_reteta"_s},
        {u"cantina_reteta_produce"_s, [](ApiCt &a) { return caJson(a.cantinaRetetaProduce(10, 25, u"2026-02-03"_s)); },
         obj(R"({"id_reteta":10,"portii":25,"data":"2026-02-03"})"), C::Data, {}},
        {u"cantina_meniuri"_s, [](ApiCt &a) { return caJson(a.cantinaMeniuri(u"2026-02-03"_s, u"2026-02-03"_s)); },
         obj(R"({"de_la":"2026-02-03","pana_la":"2026-02-03"})"), C::Lista, u"meniuri"_s},
        {u"cantina_meniu_get"_s, [](ApiCt &a) { return caJson(a.cantinaMeniuGet(11)); }, obj(R"({"id_meniu":11})"), C::Data, {}},
        {u"cantina_meniu_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaMeniuSave(rec)); }, rec, C::Id, u"id_meniu"_s},
        {u"cantina_meniu_sterge"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaMeniuSterge(11)); }, obj(R"({"id_meniu":11})"), C::Nimic, {}},
        {u"cantina_meniu_act"_s, [](ApiCt &a) { return caJson(a.cantinaMeniuAct(11)); }, obj(R"({"id_meniu":11})"), C::Data, {}},
        {u"cantina_componente"_s, [](ApiCt &a) { return caJson(a.cantinaComponente()); }, {}, C::Lista, u"componente"_s},
        {u"cantina_componenta_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaComponentaSave(rec)); }, rec, C::Id, u"id_componenta"_s},
        {u"cantina_componenta_preturi"_s, [](ApiCt &a) { return caJson(a.cantinaComponentaPreturi(12)); }, obj(R"({"id_componenta":12})"), C::Data, {}},
        {u"cantina_componenta_pret_save"_s, [rec](ApiCt &a) { return caJson(a.cantinaComponentaPretSave(rec)); }, rec, C::Id, u"id_cpret"_s},
        {u"cantina_componenta_pret_sterge"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaComponentaPretSterge(13)); }, obj(R"({"id_cpret":13})"), C::Nimic, {}},
        {u"cantina_antet"_s, [](ApiCt &a) { return caJson(a.cantinaAntet()); }, {}, C::Map, u"antet"_s},
        {u"cantina_raport_clienti_elevi"_s, [](ApiCt &a) { return caJson(a.cantinaRaportClientiElevi(14)); }, obj(R"({"id_client":14})"), C::Data, {}},
        {u"cantina_setari"_s, [](ApiCt &a) { return caJson(a.cantinaSetari()); }, {}, C::Map, u"setari"_s},
        {u"cantina_setari_set"_s, [rec](ApiCt &a) { return caJsonVoid(a.cantinaSetariSet(rec)); }, rec, C::Nimic, {}},
        {u"cantina_propunere"_s, [](ApiCt &a) { return caJsonVoid(a.cantinaPropunere(u"Altă propunere"_s, u"text"_s)); },
         obj(R"({"subiect":"Altă propunere","mesaj":"text"})"), C::Nimic, {}},
    };
}

// Wraps data in the success envelope the client unpacks, as the bytes of a canned reply.
QByteArray plicCantina(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, data}}).toJson(QJsonDocument::Compact);
}

} // namespace

// The canteen's operations against the stand-in: what each sends and how it reads the reply.
class TstApiCantina : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Created in initTestCase, once the fixture can give its base URL, and kept for all tests
    // together with its token.
    std::unique_ptr<ApiCantinaTest> m_api;

    // Runs a call and turns an AppError into its message, so a failure can be compared as plain
    // text. An empty string stands for a call that did not throw. Other exception types pass
    // through and fail the test.
    QString esec(const std::function<void()> &apel)
    {
        try {
            apel();
        } catch (const AppError &e) {
            return e.message();
        }
        return {};
    }

private Q_SLOTS:
    // Signs in once for the whole class. If the login throws, no test can run meaningfully, since
    // the later calls rely on this token.
    void initTestCase()
    {
        m_api = std::make_unique<ApiCantinaTest>(m_demo.baseUrl());
        // loginVeridan3 gives back the whole envelope here, which is why the token is dug out of
        // "data" on the next line.
        const QJsonObject r = await(m_api->loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"cantina"_s));
        m_api->setAuth(r.value(u"data"_s).toObject().value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
    }
    // Qt Test runs this before each test function and before each data row. Without it, last()
    // could return a request recorded by an earlier row, and a leftover fault could answer the
    // wrong call.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // Every operation: one POST of its action with its body, and its reading of a full reply
    // and of a reply whose "data" lacks the key.
    void everyOperationSendsItsActionAndReadsItsKey()
    {
        const QList<OperatieCantina> operatii = operatiiCantina();
        // Guards against rows lost by accident: the loop alone would pass just as happily over a
        // shorter table.
        QCOMPARE(operatii.size(), 52);
        for (const OperatieCantina &op : operatii) {
            // The unrelated key makes the readings prove themselves: a list, map or id has to be
            // picked out from beside it, while a Data operation must hand it back too.
            QJsonObject data{{u"altceva"_s, 1}};
            QJsonValue asteptat;
            // What the same call must give when "data" is {}: an empty list, an empty map, 0 or
            // null, depending on the reading.
            QJsonValue implicit;
            switch (op.citire) {
            case CitireCantina::Lista:
                // The reply and the expectation hold the same single element, so the list must
                // come back whole and without the wrapping key.
                data.insert(op.cheie, QJsonArray{QJsonObject{{u"id"_s, 1}}});
                asteptat = QJsonArray{QJsonObject{{u"id"_s, 1}}};
                implicit = QJsonArray();
                break;
            case CitireCantina::Map:
                data.insert(op.cheie, QJsonObject{{u"denumire"_s, u"Școala"_s}});
                asteptat = QJsonObject{{u"denumire"_s, u"Școala"_s}};
                implicit = QJsonObject();
                break;
            case CitireCantina::Id:
                // Rounding would give 43 here, so the expected 42 tells the two apart.
                data.insert(op.cheie, 42.9);   // truncated, not rounded
                asteptat = 42;
                implicit = 0;
                break;
            case CitireCantina::Data:
                // Copied while data holds only "altceva", so the expected result is {"altceva":1},
                // the full map with no key taken out.
                asteptat = data;
                implicit = QJsonObject();
                break;
            case CitireCantina::Nimic:
                asteptat = QJsonValue::Null;
                implicit = QJsonValue::Null;
                break;
            }
            // The fault has status 200, so it is simply a chosen reply: the result depends on this
            // envelope and not on what the demo data holds.
            m_demo.server.injectFault(op.action, test_fixture::fault(200, plicCantina(data)));
            QCOMPARE(op.apel(*m_api), asteptat);
            const demo::RecordedRequest sent = m_demo.server.last(op.action);
            QVERIFY2(sent.method == "POST", qPrintable(op.action));
            QCOMPARE(sent.path, u"/cataloage/api/veridan3/api.php"_s);
            // Exactly one query item means that the arguments travel in the body alone; a filter
            // that slipped into the URL would raise the count.
            QCOMPARE(sent.query.queryItems().size(), 1);
            QCOMPARE(sent.query.queryItemValue(u"action"_s), op.action);
            // Needed before the comparison below: toObject() turns a missing body or an array into
            // {}, which would pass for the rows that expect an empty object.
            QVERIFY2(sent.json.isObject(), qPrintable(op.action));
            // Objects compare by content, so the order of the keys on the wire plays no part here.
            QCOMPARE(sent.json.toObject(), op.body);

            // Second pass with nothing under the key. The call must fall back to its default and
            // not throw.
            m_demo.server.injectFault(op.action, test_fixture::fault(200, R"({"success":true,"data":{}})"));
            QCOMPARE(op.apel(*m_api), implicit);
        }
    }

    // Empty filters stay out of the body; the pupil search always sends "q".
    void emptyFiltersStayOut_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("payers without filters") << u"cantina_clienti"_s << QJsonObject();
        // The switch goes out as a JSON true on its own, without the four empty text filters.
        QTest::newRow("invoices: only the switch") << u"cantina_facturi"_s << obj(R"({"doar_neincasate":true})");
        // A switch that is off is left out, not sent as false, so only "stare" remains.
        QTest::newRow("invoices: switch off") << u"cantina_facturi"_s << obj(R"({"stare":"emisa"})");
        QTest::newRow("receipts without channel") << u"cantina_incasari"_s << obj(R"({"pana_la":"2026-01-31"})");
        QTest::newRow("register without period") << u"cantina_registru_casa"_s << QJsonObject();
        // The exception to the rule: an empty search text is still sent, as "q":"".
        QTest::newRow("pupils with an empty text") << u"cantina_elevi_cauta"_s << obj(R"({"q":""})");
        QTest::newRow("products without text") << u"cantina_produse"_s << QJsonObject();
        QTest::newRow("suppliers without kind") << u"cantina_furnizori"_s << obj(R"({"q":"x"})");
        // This row and the next two expect the same body for 0, -3 and an omitted argument:
        // "id_client" is left out. A positive id such as the table's 14 is sent.
        QTest::newRow("report for payer 0") << u"cantina_raport_clienti_elevi"_s << QJsonObject();
        QTest::newRow("report for a negative payer") << u"cantina_raport_clienti_elevi"_s << QJsonObject();
        QTest::newRow("report for every payer") << u"cantina_raport_clienti_elevi"_s << QJsonObject();
    }
    // Calls the operation that belongs to the tag, then looks only at the recorded body. The
    // returned value is ignored because the canned reply has empty data.
    void emptyFiltersStayOut()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        // The comparisons below need the exact tag text. A tag that matches none of them ends in
        // the last branch, the report without an argument, so renaming a row means changing it
        // here as well.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        m_demo.server.injectFault(action, test_fixture::fault(200, R"({"success":true,"data":{}})"));
        ApiCantinaTest &a = *m_api;
        if (tag == u"payers without filters")
            await(a.cantinaClienti(QString(), QString()));
        else if (tag == u"invoices: only the switch")
            await(a.cantinaFacturi(QString(), QString(), QString(), QString(), true));
        else if (tag == u"invoices: switch off")
            await(a.cantinaFacturi(u"emisa"_s, QString(), QString(), QString(), false));
        else if (tag == u"receipts without channel")
            await(a.cantinaIncasari(QString(), QString(), u"2026-01-31"_s));
        else if (tag == u"register without period")
            await(a.cantinaRegistruCasa(QString(), QString()));
        else if (tag == u"pupils with an empty text")
            await(a.cantinaEleviCauta(QString()));
        else if (tag == u"products without text")
            await(a.cantinaProduse(QString()));
        else if (tag == u"suppliers without kind")
            await(a.cantinaFurnizori(u"x"_s));
        else if (tag == u"report for payer 0")
            await(a.cantinaRaportClientiElevi(0));
        else if (tag == u"report for a negative payer")
            await(a.cantinaRaportClientiElevi(-3));
        else
            await(a.cantinaRaportClientiElevi());
        QCOMPARE(m_demo.server.last(action).json.toObject(), body);
    }

    // Failures as the family reads them, whatever the status.
    void failuresCarryTheServersText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<QString>("mesaj");
        const QByteArray json = "application/json";
        QTest::newRow("500 with an envelope") << 500 << QByteArray(R"({"success":false,"message":"Baza de date indisponibilă"})") << json
                                              << u"Baza de date indisponibilă"_s;
        // A refusal can come with status 200. With no message to show, the generic text is used,
        // without a status number.
        QTest::newRow("refusal without a message") << 200 << QByteArray(R"({"success":false})") << json << u"Eroare server"_s;
        // An empty body gives nothing to quote, so here the text names the status instead.
        QTest::newRow("500 without a body") << 500 << QByteArray() << json << u"Eroare server (HTTP 500)."_s;
        // The JSON does not start at the first byte and the content type is text/html, yet the
        // message inside it must still be found.
        QTest::newRow("a PHP warning around the JSON")
            << 200 << QByteArray(R"(Warning: x {"success":false,"message":"Serie inactivă"})") << QByteArray("text/html")
            << u"Serie inactivă"_s;
        // A body with no JSON in it is quoted after the generic prefix.
        QTest::newRow("not JSON") << 502 << QByteArray("Bad gateway") << QByteArray("text/plain") << u"Eroare server: Bad gateway"_s;
    }
    void failuresCarryTheServersText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, tip);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"cantina_serie_save"_s, test_fixture::fault(status, body, tip));
        // The empty argument does not matter, since the reply is injected. The lambda lets esec
        // catch whatever the awaited call throws; without an exception the result would be empty
        // and differ from mesaj.
        QCOMPARE(esec([&] { await(m_api->cantinaSerieSave(QJsonObject())); }), mesaj);
    }

    // The payers' list read from the reply's bytes an element at a time gives what the whole
    // reply gave: the list, the refusals' texts, and the whole reading of anything less plain.
    // So does the list kept as text, whose reader sees every payer once, in order, with the count.
    void payersReadAsTheWholeReplyReads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<QString>("rezultat");   // the list as compact JSON, or the failure's text
        const QByteArray json = "application/json";
        // The name contains escaped quotes and square brackets, so a reader that merely counted
        // brackets would end the list too soon. "d" precedes "id" in the expected text because
        // QJsonObject keeps its keys sorted.
        QTest::newRow("payers among other keys")
            << 200 << QByteArray("{\"success\":true,\"data\":{\"n\":2,\"clienti\":[{\"id\":1,\"d\":\"S.C. \\\"[A]\\\" SRL\"},{\"id\":2}]},\"x\":[]}")
            << json << u"[{\"d\":\"S.C. \\\"[A]\\\" SRL\",\"id\":1},{\"id\":2}]"_s;
        QTest::newRow("no payers") << 200 << QByteArray(R"({"success":true,"data":{"clienti":[]}})") << json << u"[]"_s;
        // The bare 7 must survive in the list; it is neither dropped nor treated as an error.
        QTest::newRow("an element not an object") << 200 << QByteArray(R"({"success":true,"data":{"clienti":[{"id":1},7]}})")
                                                  << json << uR"([{"id":1},7])"_s;
        // success:false wins over the list beside it, so a refusal cannot be mistaken for data.
        QTest::newRow("refusal beside a list")
            << 500 << QByteArray(R"({"success":false,"message":"Baza de date indisponibilă","data":{"clienti":[{"id":1}]}})")
            << json << u"Baza de date indisponibilă"_s;
        // A missing "success" is accepted, unlike one that is false.
        QTest::newRow("a list without success") << 200 << QByteArray(R"({"data":{"clienti":[{"id":1}]}})") << json
                                                << uR"([{"id":1}])"_s;
        // The trailing comma makes the JSON invalid although the first payer is readable. The
        // result must be the error quoting the whole body, not a list of one.
        QTest::newRow("broken reply") << 200 << QByteArray(R"({"success":true,"data":{"clienti":[{"id":1},]}})") << json
                                      << uR"(Eroare server: {"success":true,"data":{"clienti":[{"id":1},]}})"_s;
        QTest::newRow("a PHP warning around the JSON")
            << 200 << QByteArray(R"(Warning: x {"success":true,"data":{"clienti":[{"id":3}]}})") << QByteArray("text/html")
            << uR"([{"id":3}])"_s;
        // The three bytes EF BB BF before the brace must be skipped, not reported as broken JSON.
        QTest::newRow("byte-order mark") << 200 << QByteArray("\xEF\xBB\xBF{\"success\":true,\"data\":{\"clienti\":[{\"id\":4}]}}")
                                         << json << uR"([{"id":4}])"_s;
        // A value of the wrong kind under "clienti" reads as an empty list, not as a failure.
        QTest::newRow("payers as a map") << 200 << QByteArray(R"({"success":true,"data":{"clienti":{"id":1}}})") << json
                                         << u"[]"_s;
        // "data" itself of the wrong kind is a failure, unlike the row above. Its text is the
        // detail of an ApiRaspunsInvalid, not the message of an AppError.
        QTest::newRow("data as a list") << 200 << QByteArray(R"({"success":true,"data":[{"clienti":[]}]})") << json
                                        << u"\"data\" nu este un obiect"_s;
    }
    // Reads the same reply twice, through cantinaClienti and through cantinaClientiText, and holds
    // both against the same expected text. For lists it also checks what the per-record callback
    // was given.
    void payersReadAsTheWholeReplyReads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, tip);
        // Brings the possible outcomes to one string: the list as compact JSON, or the text of
        // either exception type. That is what lets a single column hold both.
        const auto citeste = [](const std::function<QJsonArray()> &citire) {
            try {
                return QString::fromUtf8(QJsonDocument(citire()).toJson(QJsonDocument::Compact));
            } catch (const AppError &e) {
                return e.message();
            } catch (const ApiRaspunsInvalid &e) {
                return e.detail();
            }
        };
        // The reply is injected again before the second reading, so both get the same bytes.
        m_demo.server.injectFault(u"cantina_clienti"_s, test_fixture::fault(status, body, tip));
        // QTEST compares with the column of that name directly, so "rezultat" needs no QFETCH.
        QTEST(citeste([this] { return await(m_api->cantinaClienti()); }), "rezultat");

        m_demo.server.injectFault(u"cantina_clienti"_s, test_fixture::fault(status, body, tip));
        QJsonArray vazute;
        // Drops to false at the first wrong index and stays there, as later calls are joined to it
        // with &&.
        bool numarBun = true;
        ApiCantina::PeInregistrare fiecare = [&](const QJsonObject &client, qsizetype i, qsizetype numar) {
            // Index 0 starts the collection afresh, so if the records are gone through again from
            // the beginning, only the last pass counts.
            if (i == 0)
                vazute = QJsonArray();
            // The index must equal the number of records already collected and lie below the
            // announced count. For two payers the calls are 0 of 2 and 1 of 2; a repeated index 1
            // would meet a size of 2 and fail.
            numarBun = numarBun && i == vazute.size() && i < numar;
            vazute.append(client);
        };
        // The list's elements as the callback would see them. The callback takes objects, so in
        // the row with the bare 7 that element counts here as {}, while toate keeps it as 7.
        QJsonArray obiecte;
        const QString text = citeste([&] {
            const cantina::Inregistrari lista = await(m_api->cantinaClientiText({}, {}, fiecare));
            QJsonArray toate;
            for (const QJsonValue &v : lista) {
                toate.append(v);
                obiecte.append(v.toObject());
            }
            return toate;
        });
        QTEST(text, "rezultat");
        // Only a list begins with a bracket; the failure texts in the table begin with a letter or
        // a quote. After a failure the callback may already have seen some records, so there is
        // nothing to compare.
        if (text.startsWith(u'[')) {
            QCOMPARE(vazute, obiecte);
            QVERIFY(numarBun);
        }
    }

    // An id that is not a number reads as 0; a whole number in text is read.
    void idsReadAsWholeNumbers_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("id");
        QTest::newRow("number") << QJsonValue(17) << 17;
        // Truncated towards zero: rounding down would give -3.
        QTest::newRow("negative fraction") << QJsonValue(-2.7) << -2;
        QTest::newRow("text") << QJsonValue(u"23"_s) << 23;
        QTest::newRow("not a number") << QJsonValue(u"abc"_s) << 0;
        QTest::newRow("null") << QJsonValue() << 0;
        // A boolean is not a number here, so true gives 0 and not 1.
        QTest::newRow("true") << QJsonValue(true) << 0;
        // 1e12 does not fit a 32-bit int. It reads as 0 instead of being cut to the largest int.
        QTest::newRow("too large") << QJsonValue(1e12) << 0;
    }
    // Calls the static conversion directly, without a request. The Id rows of the operations table
    // cover it only with 42.9 and with a missing key.
    void idsReadAsWholeNumbers()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(int, id);
        QCOMPARE(ApiCantina::_cantinaId(QJsonObject{{u"id_client"_s, valoare}}, u"id_client"_s), id);
    }
};

QTEST_MAIN(TstApiCantina)
#include "tst_api_cantina.moc"
