/*
 * Sends ApiScim's reads, saves and downloads over HTTP to the demo server and checks both the
 * request that arrives and the way the reply is read. The cases share one demo server, except the
 * header variants, which start their own. Before each case init() puts the stored "scim" document
 * back and drops recorded requests and injected faults, so a save or a fault in one case does not
 * reach the next. The reads are listed once, in randuriCitiri(), and run through two tests, one
 * for the query and one for the reply. Failures are compared as short strings that mesajScim()
 * makes from the exceptions.
 */
#include "core/api/api_scim.h"
#include "demo_server/handlers/handlers.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// ApiCore is a virtual base of ApiScim, so the most derived class has to construct it; that is why
// the base URL goes straight to ApiCore here.
class TestApiScim final : public ApiScim
{
public:
    explicit TestApiScim(QString base) : ApiCore(std::move(base)) {}
};

// A read, its result as a JSON value.
using CitireScim = std::function<QJsonValue(ApiScim &)>;

// Turns the outcome of a call into a string a table can hold: empty when nothing was thrown,
// otherwise "transport", "invalid" or the AppError's own text. The handlers are tried in order, so
// an exception matching both TransportError and AppError comes out as "transport". Exception types
// not listed here pass through to the caller.
QString mesajScim(const std::function<void()> &apel)
{
    try {
        apel();
    } catch (const net::TransportError &) {
        return u"transport"_s;
    } catch (const AppError &e) {
        return e.message();
    } catch (const ApiRaspunsInvalid &) {
        return u"invalid"_s;
    }
    return {};
}

} // namespace

// The test tables carry the callable through Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CitireScim)

// The eight SCIM operations against the stand-in, signed in as the demo school (unit 101).
class TstApiScim : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed first and the server outlives its client.
    std::unique_ptr<TestApiScim> m_api;
    // The "scim" document as it was before any case ran; init() writes it back.
    QJsonObject m_docInitial;

    // Column names are the contract with the two tests that fetch them: a test may leave a column
    // unread, as readsReadTheirReply() does with "query". "lista" is true where the operation
    // yields an array and false where it yields an object. Each lambda awaits its call itself, so
    // a failure is thrown while the lambda runs and can be caught around it.
    static void randuriCitiri()
    {
        QTest::addColumn<CitireScim>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("lista");
        QTest::newRow("compartments") << CitireScim([](ApiScim &a) { return QJsonValue(await(a.getScimCompartimente())); })
                                      << u"scim_compartimente"_s << u"action=scim_compartimente"_s << true;
        QTest::newRow("categories") << CitireScim([](ApiScim &a) { return QJsonValue(await(a.getScimCategorii(1))); })
                                    << u"scim_categorii"_s << u"action=scim_categorii&compartiment_id=1"_s << true;
        QTest::newRow("templates") << CitireScim([](ApiScim &a) { return QJsonValue(await(a.getScimTemplateLista(10))); })
                                   << u"scim_template_lista"_s << u"action=scim_template_lista&categorie_id=10"_s << true;
        // The caller passes just the search text; the status part of the expected query is added
        // by the client.
        QTest::newRow("search") << CitireScim([](ApiScim &a) { return QJsonValue(await(a.getScimTemplateSearch(u"decizie"_s))); })
                                << u"scim_template_search"_s
                                << u"action=scim_template_search&q=decizie&status=gata_utilizare"_s << true;
        QTest::newRow("detail") << CitireScim([](ApiScim &a) { return QJsonValue(await(a.getScimTemplateDetaliu(101))); })
                                << u"scim_template_detaliu"_s << u"action=scim_template_detaliu&template_id=101"_s << false;
        QTest::newRow("settings") << CitireScim([](ApiScim &a) { return QJsonValue(await(a.getScimSetariUnitate())); })
                                  << u"scim_unitate_setari"_s << u"action=scim_unitate_setari"_s << false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiScim>(m_demo.baseUrl());
        // The token comes from a session opened on this same server for unit 101, so the client
        // acts as that school.
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
        m_docInitial = m_demo.server.store().document(u"scim"_s);
    }
    void init()
    {
        // Saving settings changes this document on the server. Without the restore, the counts in
        // savedLevelsChooseTheTemplates() would depend on which cases ran before it.
        m_demo.server.store().setDocument(u"scim"_s, m_docInitial);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void readsSendTheirQuery_data() { randuriCitiri(); }
    void readsSendTheirQuery()
    {
        QFETCH(CitireScim, apel);
        QFETCH(QString, action);
        QFETCH(QString, query);
        QFETCH(bool, lista);
        const QJsonValue rezultat = apel(*m_api);
        // The kind of JSON value tells the list operations from the object ones; the next check
        // also needs the demo data to hold something for the ids used in the table.
        QCOMPARE(rezultat.isArray(), lista);
        QVERIFY(lista ? !rezultat.toArray().isEmpty() : !rezultat.toObject().isEmpty());
        const demo::RecordedRequest cerere = m_demo.server.last(action);
        QCOMPARE(cerere.method, QByteArray("GET"));
        // Comparing the whole decoded query catches an extra, missing or reordered parameter, not
        // just a wrong value.
        QCOMPARE(cerere.query.toString(QUrl::FullyDecoded), query);
        QCOMPARE(cerere.header("Authorization").left(7), QByteArray("Bearer "));
        QCOMPARE(cerere.header("X-Judet"), QByteArray("dd"));
    }

    // "data" missing or null reads as empty; of the other kind, or a body that is no object,
    // as a malformed reply; a refusal with a message fails with it; other statuses are transport errors.
    void readsReadTheirReply_data() { randuriCitiri(); }
    void readsReadTheirReply()
    {
        QFETCH(CitireScim, apel);
        QFETCH(QString, action);
        QFETCH(bool, lista);
        // A status and body with the outcome expected of every read. An empty mesaj means that the
        // call succeeds with an empty result. Thus a bare "success":false with status 200 reads as
        // empty, and the same body with status 500 is a transport error, because there the status
        // decides.
        const struct
        {
            int status;
            QByteArray corp;
            QString mesaj;
        } cazuri[] = {
            {200, R"({"success":true})", {}},
            {200, R"({"success":true,"data":null})", {}},
            {200, R"({"success":false})", {}},
            {200, R"({"success":false,"message":"Acces interzis pentru cont"})", u"Acces interzis pentru cont"_s},
            {200, "Fatal error", u"invalid"_s},
            {200, R"({"success":true,"data":"text"})", u"invalid"_s},
            {500, R"({"success":false})", u"transport"_s},
        };
        for (const auto &caz : cazuri) {
            m_demo.server.injectFault(action, fault(caz.status, caz.corp));
            // Fresh for each reply, so a value left from the previous one cannot meet the check
            // below.
            QJsonValue rezultat;
            QCOMPARE(mesajScim([&] { rezultat = apel(*m_api); }), caz.mesaj);
            if (caz.mesaj.isEmpty())
                QVERIFY(lista ? rezultat.toArray().isEmpty() : rezultat.toObject().isEmpty());
        }
        // The other kind of "data": a map where a list is read, a list where a map is.
        m_demo.server.injectFault(action, fault(200, lista ? R"({"data":{}})" : R"({"data":[]})"));
        QCOMPARE(mesajScim([&] { apel(*m_api); }), u"invalid"_s);
    }

    void templateDocxNamesItsFile()
    {
        const ApiScim::ScimDocx cu = await(m_api->getScimTemplateDocx(101));
        // A .docx file is a ZIP archive, and these four bytes open one.
        QVERIFY(cu.bytes.startsWith("PK\x03\x04"));
        // The name has letters outside ASCII, so this also checks that they come through the
        // response header intact.
        QCOMPARE(cu.filename, u"Decizie comisie SCIM ședință.docx"_s);
        const demo::RecordedRequest cerere = m_demo.server.last(u"scim_template_descarca"_s);
        QCOMPARE(cerere.query.toString(QUrl::FullyDecoded), u"action=scim_template_descarca&template_id=101"_s);
        // No Content-Disposition: the name made from the id.
        QCOMPARE(await(m_api->getScimTemplateDocx(105)).filename, u"template_105.docx"_s);
    }

    // The file name from Content-Disposition, served by a stand-in of its own that sends the headers given.
    void templateDocxHeaderVariants_data()
    {
        // One Content-Disposition header is sent for each entry; an empty list sends none.
        QTest::addColumn<QByteArrayList>("antete");
        QTest::addColumn<QString>("nume");   // "invalid": a broken reply
        QTest::newRow("quoted, with a blank") << QByteArrayList{R"(attachment; filename="Plan de lucru.docx")"}
                                              << u"Plan de lucru.docx"_s;
        QTest::newRow("ends at a semicolon") << QByteArrayList{"attachment; filename=plan.docx;size=10"} << u"plan.docx"_s;
        QTest::newRow("without attachment") << QByteArrayList{"filename=plan.docx"} << u"plan.docx"_s;
        // An empty name does not end the search: the next filename parameter is taken.
        QTest::newRow("empty name, then one") << QByteArrayList{R"(attachment; filename=""; filename=b.docx)"}
                                              << u"b.docx"_s;
        QTest::newRow("comma inside the quotes") << QByteArrayList{R"(attachment; filename="Plan, anexa.docx")"}
                                                 << u"Plan, anexa.docx"_s;
        QTest::newRow("leading dot kept") << QByteArrayList{R"(attachment; filename=".Plan SCIM.docx")"}
                                          << u".Plan SCIM.docx"_s;
        QTest::newRow("long name kept whole")
            << QByteArrayList{"attachment; filename=\"" + QByteArray(200, 'p') + ".docx\""}
            << QString(200, u'p') + u".docx"_s;
        // Just the last part of a path is kept, so "../x/plan.docx" becomes "plan.docx" and the
        // name cannot point to another folder.
        QTest::newRow("a folder dropped") << QByteArrayList{R"(attachment; filename="../x/plan.docx")"} << u"plan.docx"_s;
        // The parameter name is matched in lower case only. FILENAME is therefore not found, and
        // the name is built from the requested id, 42.
        QTest::newRow("case counts") << QByteArrayList{"attachment; FILENAME=plan.docx"} << u"template_42.docx"_s;
        QTest::newRow("no header") << QByteArrayList{} << u"template_42.docx"_s;
        QTest::newRow("two headers") << QByteArrayList{"attachment; filename=a.docx", "attachment; filename=b.docx"}
                                     << u"invalid"_s;
    }
    void templateDocxHeaderVariants()
    {
        QFETCH(QByteArrayList, antete);
        QFETCH(QString, nume);
        // A server for this row alone: init() does not remove handlers, so one registered on
        // m_demo would last into later cases.
        DemoFixture local;
        local.server.on(QString::fromUtf16(demo::kScoala), u"scim_template_descarca"_s, [antete](demo::Request &) {
            demo::Reply r;
            // The literal is split on purpose. A hex escape takes as many hex digits as follow, so
            // in one piece the "d" of "docx" would be read as part of \x04.
            r.body = "PK\x03\x04" "docx";
            r.contentType = "application/octet-stream";
            for (const QByteArray &antet : antete)
                r.headers.append({"Content-Disposition", antet});
            return r;
        }, demo::Access::Public);
        // No setAuth() here: the handler is registered with public access.
        TestApiScim api(local.baseUrl());
        ApiScim::ScimDocx docx;
        // "invalid" in the name column is an expected failure; any other name expects a call that
        // throws nothing, hence the empty string.
        QCOMPARE(mesajScim([&] { docx = await(api.getScimTemplateDocx(42)); }), nume == u"invalid" ? nume : QString());
        if (nume != u"invalid") {
            QCOMPARE(docx.filename, nume);
            QCOMPARE(docx.bytes, QByteArray("PK\x03\x04" "docx"));
        }
    }

    void templateDocxFailures_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("status");   // 0: the stand-in's own answer
        QTest::addColumn<QString>("mesaj");
        // Outside 200-299 the client's own status rule fails first.
        QTest::newRow("unknown id") << 999 << 0 << u"transport"_s;
        QTest::newRow("no file") << 106 << 0 << u"transport"_s;
        // 204 lies inside the accepted range, so the download's own check rejects it, with a text
        // that carries the status.
        QTest::newRow("204") << 101 << 204 << u"Descărcare eșuată: status 204"_s;
    }
    void templateDocxFailures()
    {
        QFETCH(int, id);
        QFETCH(int, status);
        QFETCH(QString, mesaj);
        // With 0 nothing is injected, and the server answers for the id itself.
        if (status != 0)
            m_demo.server.injectFault(u"scim_template_descarca"_s, fault(status, {}));
        QCOMPARE(mesajScim([&] { await(m_api->getScimTemplateDocx(id)); }), mesaj);
    }

    // Unlike the reads, a save does not throw on a 500: the body decides ok and mesaj. A body that
    // is not JSON gives ok false with an empty message, and "success" counts only as the JSON
    // boolean, so the text "true" is a refusal.
    void saveReadsEveryStatusBut401_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("saved") << 200 << QByteArray(R"({"success":true,"message":"Salvat"})") << true << u"Salvat"_s;
        QTest::newRow("500 refusal") << 500 << QByteArray(R"({"success":false,"message":"Eroare DB"})") << false
                                     << u"Eroare DB"_s;
        QTest::newRow("plain text") << 500 << QByteArray("Internal Server Error") << false << QString();
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true"})") << false << QString();
    }
    void saveReadsEveryStatusBut401()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(bool, ok);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"scim_unitate_setari_salveaza"_s, fault(status, corp));
        const ApiScim::ScimSalvare r = await(m_api->saveScimSetariUnitate(QJsonObject{{u"tip_unitate"_s, u"stat"_s}}));
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.mesaj, mesaj);
        // The injected fault replaces the reply, yet the request is still recorded, so its method
        // and body can be checked in the refused cases too.
        const demo::RecordedRequest cerere = m_demo.server.last(u"scim_unitate_setari_salveaza"_s);
        QCOMPARE(cerere.method, QByteArray("POST"));
        QCOMPARE(cerere.query.queryItemValue(u"action"_s), u"scim_unitate_setari_salveaza"_s);
        QCOMPARE(cerere.json.toObject().value(u"tip_unitate"_s).toString(), u"stat"_s);
    }
    // 401 is the one status the save leaves to the transport layer, so it surfaces as an exception
    // and not as a ScimSalvare with ok false.
    void saveFailsOn401()
    {
        m_demo.server.injectFault(u"scim_unitate_setari_salveaza"_s, fault(401, R"({"success":false})"));
        QCOMPARE(mesajScim([&] { await(m_api->saveScimSetariUnitate({})); }), u"transport"_s);
    }

    // The stand-in: the unit's saved levels choose the templates of its lists and counts.
    void savedLevelsChooseTheTemplates()
    {
        // Reads the template count of category 12 in compartment 1. The -1 keeps a category that
        // is missing apart from one whose count is 0.
        const auto nrRegistre = [&] {
            for (const QJsonValue &v : await(m_api->getScimCategorii(1)))
                if (v.toObject().value(u"id"_s).toInt() == 12)
                    return v.toObject().value(u"nr_template"_s).toInt();
            return -1;
        };
        QCOMPARE(nrRegistre(), 4);
        const QJsonObject setari{{u"tip_unitate"_s, u"stat"_s}, {u"niveluri"_s, QJsonArray{u"liceal"_s}}};
        QVERIFY(await(m_api->saveScimSetariUnitate(setari)).ok);
        QCOMPARE(nrRegistre(), 2);   // the high school's register and the one for every level
        QCOMPARE(await(m_api->getScimSetariUnitate()).value(u"setari"_s).toObject().value(u"niveluri"_s).toArray(),
                 QJsonArray{u"liceal"_s});
        QCOMPARE(mesajScim([&] { await(m_api->getScimTemplateDetaliu(107)); }), u"transport"_s);   // primary only now
    }

    void onlySchoolUnitsAreServed()
    {
        // The session is valid but its unit id is 0, so it belongs to no school.
        demo::Session s;
        s.judet = u"dd"_s;
        s.tip = u"veridan3"_s;
        s.mod = u"mru"_s;
        s.idUnitate = 0;
        TestApiScim inspectorat(m_demo.baseUrl());
        inspectorat.setAuth(m_demo.server.openSession(s).token, u"dd"_s, UserType::veridan3);
        QCOMPARE(mesajScim([&] { await(inspectorat.getScimCompartimente()); }), u"transport"_s);
        // The request reached the server, so the refusal came from there and not from a check in
        // the client.
        QCOMPARE(m_demo.server.last(u"scim_compartimente"_s).action, u"scim_compartimente"_s);
    }
};

QTEST_GUILESS_MAIN(TstApiScim)
#include "tst_api_scim.moc"
