/*
 * Runs the staffing API client against an in-process demo server and checks what it sends and how
 * it reads replies. One client, logged in as unit 101, serves nearly all the tests; init() puts
 * the server's "incadrare" document back before each test function and data row, so tests may
 * write freely. Data-driven tests carry each operation as a callable, run it, and inspect the
 * request the server recorded. Failures are turned into text by esecIncadrare(), which keeps the
 * server's refusals apart from other errors. Later tests follow state through several calls, where
 * order matters.
 */
#include "core/api/api_incadrare.h"
#include "core/incadrare/incadrare_clasa.h"
#include "demo_server/handlers/handlers.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// The constructor names ApiCore, which is not the direct base. C++ allows that only for a virtual
// base, which the most derived class must construct itself, so the server address has to be passed
// here and not through ApiIncadrare.
class TestApiIncadrare final : public ApiIncadrare
{
public:
    explicit TestApiIncadrare(QString base) : ApiCore(std::move(base)) {}
};

using ApelIncadrare = std::function<void(TestApiIncadrare &)>;

// What a failure was: "refuz: …" for the server's own refusal, "mesaj: …" otherwise.
QString esecIncadrare(const std::function<void()> &call)
{
    // Handlers are tried in the order written, so the narrower ApiRefuzServer has to stand before
    // AppError; swapped, a refusal that is also an AppError would come out as "mesaj". Exceptions
    // of other types pass through and fail the running test.
    try {
        call();
    } catch (const ApiRefuzServer &error) {
        return u"refuz: "_s + error.message();
    } catch (const AppError &error) {
        return u"mesaj: "_s + error.message();
    }
    // Reached only when the call returned normally. documentReplies() compares with this exact
    // text for the rows that should succeed, so the two must change together.
    return u"<fără eșec>"_s;
}

// A session with unit 0 has no school of its own. That is why inspectorateReadsOneUnitOnly() must
// set idUnitateLucru before a read can succeed, and why the county is the one thing the caller
// chooses.
demo::Session sesiuneInspectorat(const QString &judet)
{
    demo::Session s;
    s.judet = judet;
    s.tip = u"veridan3"_s;
    s.mod = u"mru"_s;
    s.idUnitate = 0;
    return s;
}

} // namespace

// QTest keeps column values by metatype, so the callable needs this declaration before addColumn
// and QFETCH can use it. The macro specialises a Qt template and therefore has to stay outside the
// unnamed namespace.
Q_DECLARE_METATYPE(ApelIncadrare)

class TstApiIncadrare : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Created in initTestCase(), once the server can give its address. Being declared after
    // m_demo, it is destroyed before it, so the client never outlives the server it talks to.
    std::unique_ptr<TestApiIncadrare> m_api;
    const QString m_cale = demo::scriptPath(u"incadrare/incadrare_api.php");
    // The "incadrare" document as it was before any test wrote to it. Qt's JSON objects have value
    // semantics, so a test can copy this, change the copy and store that without altering the
    // snapshot.
    QJsonObject m_initial;

    // Sets whether unit 101 may be edited, and the reason given when it may not;
    // lockedUnitRefusesEveryWrite() expects that reason word for word in the refusal. toObject()
    // returns copies, so each changed level is inserted back into its parent before the document
    // is stored. The change lasts until the next init().
    void deschide(bool editabil)
    {
        QJsonObject doc = m_demo.server.store().document(u"incadrare"_s);
        QJsonObject stari = doc.value(u"stari"_s).toObject();
        QJsonObject s = stari.value(u"101"_s).toObject();
        s.insert(u"editabil"_s, editabil);
        s.insert(u"motiv"_s, editabil ? QString() : u"Blocată de inspectorat."_s);
        stari.insert(u"101"_s, s);
        doc.insert(u"stari"_s, stari);
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
    }

private Q_SLOTS:
    // Runs once, before the first test. The session belongs to unit 101 in county "dd", the unit
    // whose chairs, formations and archive the later counts refer to. The snapshot has to be taken
    // here, before any test has written.
    void initTestCase()
    {
        m_api = std::make_unique<TestApiIncadrare>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
        m_initial = m_demo.server.store().document(u"incadrare"_s);
    }
    // Runs before each test function and again before each data row. It does not renew the session
    // or the county, so a test that changes those on m_api must put them back itself, as
    // documentsOnlyForTheTokensUnitAndCounty() does.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        // Several tests leave 101 or 102 in this field; without the reset the next test would send
        // a working unit it never asked for.
        m_api->idUnitateLucru.reset();
    }

    // What each operation sends, with and without the inspectorate's working unit.
    void requests_data()
    {
        // QFETCH in requests() looks these columns up by name and checks the type, so a renamed or
        // retyped column must change in both places. Values are streamed into a row in the order
        // the columns are added.
        QTest::addColumn<ApelIncadrare>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");   // k=v&k2=v2 beside action and year; "-k" must be absent
        QTest::addColumn<QString>("body");
        // Taking the callable as ApelIncadrare converts each lambda to std::function before it is
        // streamed. A bare lambda has its own unnamed type and would not match the column.
        const auto rand = [](const char *nume, ApelIncadrare apel, const QString &action, bool post,
                             const QString &query, const QString &body) {
            QTest::newRow(nume) << apel << action << post << query << body;
        };
        // The 5 passed first in each row is the school year; requests() expects it back as
        // id_an_scolar=5 every time, so a new row must use the same year.
        rand("lookups", [](TestApiIncadrare &a) { await(a.incadrareLookups(5)); }, u"lookups"_s, false, {}, {});
        rand("catedre", [](TestApiIncadrare &a) { await(a.incadrareCatedre(5)); }, u"catedre_lista"_s, false, {}, {});
        rand("catedra", [](TestApiIncadrare &a) { await(a.incadrareCatedraGet(5, 501)); }, u"catedra_get"_s, false,
             u"id_cadre_did=501"_s, {});
        rand("salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareCatedraSalveaza(5, QJsonObject{{u"id_cadre_did"_s, 501}, {u"id_cadre"_s, 10}}));
             }, u"catedra_salveaza"_s, true, {}, uR"({"id_cadre_did":501,"id_cadre":10})"_s);
        rand("sterge", [](TestApiIncadrare &a) { await(a.incadrareCatedraSterge(5, 505)); }, u"catedra_sterge"_s, true,
             {}, uR"({"id_cadre_did":505})"_s);
        // Set against the row above, this fixes how the flag travels: left at its default it is
        // absent from the body, and when true it is sent as the number 1, not as a JSON boolean.
        rand("sterge forta", [](TestApiIncadrare &a) { await(a.incadrareCatedraSterge(5, 501, true)); },
             u"catedra_sterge"_s, true, {}, uR"({"id_cadre_did":501,"forta":1})"_s);
        rand("norme", [](TestApiIncadrare &a) { await(a.incadrareNorme(5)); }, u"norme_unitate"_s, false, {}, {});
        rand("formatiuni", [](TestApiIncadrare &a) { await(a.incadrareFormatiuni(5)); }, u"formatiuni_lista"_s, false,
             u"-inclusiv_inactive"_s, {});
        rand("formatiuni inactive", [](TestApiIncadrare &a) { await(a.incadrareFormatiuni(5, true)); },
             u"formatiuni_lista"_s, false, u"inclusiv_inactive=1"_s, {});
        rand("surse", [](TestApiIncadrare &a) { await(a.incadrareFormatiuniSurse(5)); }, u"formatiuni_surse"_s, false,
             {}, {});
        rand("formatiune salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareFormatiuneSalveaza(5, QJsonObject{{u"id_formatiune"_s, 7}, {u"id_pc_plan"_s, 901}}));
             }, u"formatiune_salveaza"_s, true, {}, uR"({"id_formatiune":7,"id_pc_plan":901})"_s);
        rand("formatiune sterge", [](TestApiIncadrare &a) { await(a.incadrareFormatiuneSterge(5, 8)); },
             u"formatiune_sterge"_s, true, {}, uR"({"id_formatiune":8})"_s);
        rand("formatiune plan", [](TestApiIncadrare &a) { await(a.incadrareFormatiunePlan(5, 1)); },
             u"formatiune_plan"_s, false, u"id_formatiune=1"_s, {});
        // The expected body is an empty object, not an empty string. An empty string would switch
        // the body check off in requests(), while "{}" makes it insist that a JSON object was
        // really posted.
        rand("leaga", [](TestApiIncadrare &a) { await(a.incadrareFormatiuniLeaga(5)); }, u"formatiuni_leaga"_s, true,
             {}, u"{}"_s);
        // A trial run is marked by "simulare":1. The confirmed row below has no such key at all,
        // so the difference between previewing and writing is the key's presence.
        rand("preia simulat", [](TestApiIncadrare &a) { await(a.incadrareFormatiuniPreia(5, u"an_precedent"_s, true)); },
             u"formatiuni_preia"_s, true, {}, uR"({"sursa":"an_precedent","simulare":1})"_s);
        rand("preia confirmat", [](TestApiIncadrare &a) { await(a.incadrareFormatiuniPreia(5, u"incadrare"_s)); },
             u"formatiuni_preia"_s, true, {}, uR"({"sursa":"incadrare"})"_s);
        // The caller gives only the year, yet the request must name the document type, here the
        // project.
        rand("arhiva verifica", [](TestApiIncadrare &a) { await(a.incadrareArhivaVerifica(5)); },
             u"arhiva_verifica"_s, false, u"tip=incadrare_proiect"_s, {});
        rand("arhiva lista", [](TestApiIncadrare &a) { await(a.incadrareArhivaLista(5)); }, u"arhiva_lista"_s, false,
             {}, {});
        // Two years travel side by side: id_an_scolar stays the working year 5, and
        // id_an_scolar_cerut is the year of the archived document wanted, 4.
        rand("arhiva pdf", [](TestApiIncadrare &a) { await(a.incadrareArhivaPdf(5, 4, u"incadrare_proiect"_s)); },
             u"arhiva_pdf"_s, false, u"id_an_scolar_cerut=4&tip=incadrare_proiect"_s, {});
        rand("arhiva sterge", [](TestApiIncadrare &a) { await(a.incadrareArhivaSterge(5, 31)); }, u"arhiva_sterge"_s,
             true, {}, uR"({"id":31})"_s);
        rand("cadre", [](TestApiIncadrare &a) { await(a.incadrareCadre(5)); }, u"cadre_lista"_s, false,
             u"-q&-posturi"_s, {});
        rand("cadre cauta", [](TestApiIncadrare &a) { await(a.incadrareCadre(5, u"ion pop"_s)); }, u"cadre_lista"_s,
             false, u"q=ion pop&-posturi"_s, {});
        // An empty search text must leave "q" out altogether instead of sending it blank, and the
        // flag for posts goes out as 1. The two rows above check the other combinations.
        rand("cadre posturi", [](TestApiIncadrare &a) { await(a.incadrareCadre(5, {}, true)); }, u"cadre_lista"_s,
             false, u"posturi=1&-q"_s, {});
        rand("cadru", [](TestApiIncadrare &a) { await(a.incadrareCadruGet(5, 10)); }, u"cadru_get"_s, false,
             u"id_cadre=10"_s, {});
        rand("cadru salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareCadruSalveaza(5, QJsonObject{{u"id_cadre"_s, 10}, {u"NUMELE"_s, u"ŞTEFAN"_s},
                                                               {u"PRENUMELE"_s, u"ANDREI"_s}}));
             }, u"cadru_salveaza"_s, true, {}, uR"({"id_cadre":10,"NUMELE":"ŞTEFAN","PRENUMELE":"ANDREI"})"_s);
        // The empty I_TATA must still reach the server as "". A client that dropped empty fields
        // would fail this row, because the whole object is compared.
        rand("cadru adauga", [](TestApiIncadrare &a) {
                 await(a.incadrareCadruAdauga(5, QJsonObject{{u"NUMELE"_s, u"NOU"_s}, {u"I_TATA"_s, u""_s},
                                                             {u"PRENUMELE"_s, u"ION"_s}, {u"CNP"_s, u"1900228040051"_s}}));
             }, u"cadru_adauga"_s, true, {}, uR"({"NUMELE":"NOU","I_TATA":"","PRENUMELE":"ION","CNP":"1900228040051"})"_s);
        rand("spec salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareSpecSalveaza(5, QJsonObject{{u"id_cadre"_s, 10}, {u"specializarea"_s, u"Fizică"_s}}));
             }, u"spec_salveaza"_s, true, {}, uR"({"id_cadre":10,"specializarea":"Fizică"})"_s);
        rand("spec sterge", [](TestApiIncadrare &a) { await(a.incadrareSpecSterge(5, 100)); }, u"spec_sterge"_s, true,
             {}, uR"({"id_specializari":100})"_s);
        // "tit" stays the JSON boolean false that the caller put in. Record values are passed on
        // untouched, unlike the flags the client adds itself, which are numbers.
        rand("curs salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareCursSalveaza(5, QJsonObject{{u"id_cadre_did"_s, 501}, {u"id_disciplina"_s, 104},
                                                              {u"tit"_s, false}}));
             }, u"curs_salveaza"_s, true, {}, uR"({"id_cadre_did":501,"id_disciplina":104,"tit":false})"_s);
        // The body carries "forta":1 although the caller passes only an id, unlike the chair
        // delete, where force is a choice. The CDS delete below works the same way; the class
        // delete sends the id alone.
        rand("curs sterge", [](TestApiIncadrare &a) { await(a.incadrareCursSterge(5, 5011)); }, u"curs_sterge"_s, true,
             {}, uR"({"id_curs":5011,"forta":1})"_s);
        rand("cds salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareCdsSalveaza(5, QJsonObject{{u"id_cadre_did"_s, 501}, {u"id_disciplina"_s, 109},
                                                             {u"CDS_ORE_NORMA_1"_s, u""_s}}));
             }, u"cds_salveaza"_s, true, {}, uR"({"id_cadre_did":501,"id_disciplina":109,"CDS_ORE_NORMA_1":""})"_s);
        rand("cds sterge", [](TestApiIncadrare &a) { await(a.incadrareCdsSterge(5, 5022)); }, u"cds_sterge"_s, true,
             {}, uR"({"id_cds":5022,"forta":1})"_s);
        rand("clasa salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareClasaSalveaza(5, QJsonObject{{u"cds"_s, 0}, {u"id_curs"_s, 5011},
                                                               {u"litera"_s, u"IX A"_s}, {u"ore_tc"_s, u"1"_s}}));
             }, u"clasa_salveaza"_s, true, {}, uR"({"cds":0,"id_curs":5011,"litera":"IX A","ore_tc":"1"})"_s);
        rand("clasa sterge", [](TestApiIncadrare &a) { await(a.incadrareClasaSterge(5, 50111)); }, u"clasa_sterge"_s,
             true, {}, uR"({"id_clase":50111})"_s);
        // With no study year and a class code of 0, both parameters must be missing from the
        // query.
        rand("plan cadru", [](TestApiIncadrare &a) { await(a.incadrarePlanCadru(5, u"V A"_s, std::nullopt, 0)); },
             u"plan_cadru"_s, false, u"clasa=V A&-cod_clasa&-an_studiu"_s, {});
        // Here the study year is 0 and must be sent as an_studiu=0. Zero is a real year, the one
        // plansOfTheStandIn() gets for "Pregătitoare A", so only std::nullopt may mean "not
        // given". For the class code, by contrast, 0 is what leaves it out.
        rand("plan cadru an si cod", [](TestApiIncadrare &a) { await(a.incadrarePlanCadru(5, u"I+III"_s, 0, 7)); },
             u"plan_cadru"_s, false, u"clasa=I+III&cod_clasa=7&an_studiu=0"_s, {});
        // A code of -1 is left out of the query just as 0 is in the plan request, while 1001 in
        // the next row is sent.
        rand("compara", [](TestApiIncadrare &a) { await(a.incadrareComparaClasa(5, u"V A"_s, -1)); },
             u"compara_clasa"_s, false, u"clasa=V A&-cod_clasa"_s, {});
        rand("compara cod", [](TestApiIncadrare &a) { await(a.incadrareComparaClasa(5, u"V A"_s, 1001)); },
             u"compara_clasa"_s, false, u"cod_clasa=1001"_s, {});
        rand("obs salveaza", [](TestApiIncadrare &a) {
                 await(a.incadrareObsPostSalveaza(5, QJsonObject{{u"id_cadre_did"_s, 501}, {u"id_statut"_s, 1},
                                                                 {u"viabilitate"_s, 3}}));
             }, u"obs_post_salveaza"_s, true, {}, uR"({"id_cadre_did":501,"id_statut":1,"viabilitate":3})"_s);
        rand("obs sterge", [](TestApiIncadrare &a) { await(a.incadrareObsPostSterge(5, 501)); }, u"obs_post_sterge"_s,
             true, {}, uR"({"id_cadre_did":501})"_s);
    }
    void requests()
    {
        QFETCH(ApelIncadrare, apel);
        QFETCH(QString, action);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QString, body);
        // Each row runs twice, first as the school itself and then with a working unit set. The
        // only difference allowed between the two requests is id_unit_sc, which must be missing in
        // the first pass and 101 in the second.
        for (const bool inspectorat : {false, true}) {
            if (inspectorat)
                m_api->idUnitateLucru = 101;
            else
                m_api->idUnitateLucru.reset();
            // Both passes use the same action, so the log is emptied first; otherwise last(action)
            // could return the earlier pass's request and hide one that was never sent.
            m_demo.server.clearRequests();
            apel(*m_api);
            const demo::RecordedRequest r = m_demo.server.last(action);
            QCOMPARE(r.path, m_cale);
            QCOMPARE(r.method, post ? QByteArray("POST") : QByteArray("GET"));
            QCOMPARE(r.query.queryItemValue(u"action"_s), action);
            QCOMPARE(r.query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
            QCOMPARE(r.query.hasQueryItem(u"id_unit_sc"_s), inspectorat);
            if (inspectorat)
                QCOMPARE(r.query.queryItemValue(u"id_unit_sc"_s), u"101"_s);
            // Each part of the expected query is checked alone. "q=ion pop&-posturi" gives two
            // checks: "q" must equal "ion pop", and "posturi" must not exist. Parameters not
            // listed are not noticed, so a row has to name with "-" whatever must stay out.
            for (const QString &kv : query.split(u'&', Qt::SkipEmptyParts)) {
                if (kv.startsWith(u'-')) {
                    QVERIFY2(!r.query.hasQueryItem(kv.mid(1)), qPrintable(kv));
                    continue;
                }
                // A part without "-" must hold exactly one "=", since p[1] is read without a check
                // and anything after a second "=" would be ignored. The value is compared fully
                // decoded, so rows can be written in plain text.
                const QStringList p = kv.split(u'=');
                QCOMPARE(r.query.queryItemValue(p[0], QUrl::FullyDecoded), p[1]);
            }
            // An empty expectation means there is nothing to check, as in the GET rows. Otherwise
            // both sides are compared as parsed objects, which ignores key order; the order of the
            // bytes is the concern of recordKeysInOrder().
            if (!body.isEmpty()) {
                QVERIFY(r.json.isObject());
                QCOMPARE(r.json.toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
            }
            // init() runs once per row, not once per pass. Without this the second pass of
            // "sterge" would look for chair 505 after the first had already deleted it.
            m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        }
    }

    // The dialogs' records go out with their keys in the forms' order, whatever order Qt keeps;
    // a key outside that order follows.
    void recordKeysInOrder_data()
    {
        QTest::addColumn<ApelIncadrare>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("bytes");
        // Parsing into a QJsonObject loses the order of the text, because Qt keeps keys sorted.
        // The inputs are written back to front so that no one takes them for the source of the
        // expected order, which only the client can produce.
        const auto ob = [](const char *json) { return QJsonDocument::fromJson(json).object(); };
        const QJsonObject catedra = ob(R"({"MENTIUNI_SPECIALE":"m","CLASA_DIRIGINTE":"V A","EMITE_DECIZIA":"ISJ",
            "DATA_EM":"2025-09-01","DECIZIA":"12","functie_de_conducere":0,"ore_norma_completa":1,"id_nivel_inv_post":3,
            "id_MOD_INCADRARE":2,"id_FUNC_DIDACTICA":1,"id_cadre":10,"id_cadre_did":501})");
        QTest::newRow("chair") << ApelIncadrare([catedra](TestApiIncadrare &a) {
            await(a.incadrareCatedraSalveaza(5, catedra));
        }) << u"catedra_salveaza"_s
               << QByteArray(R"({"id_cadre_did":501,"id_cadre":10,"id_FUNC_DIDACTICA":1,"id_MOD_INCADRARE":2,)"
                             R"("id_nivel_inv_post":3,"ore_norma_completa":1,"functie_de_conducere":0,"DECIZIA":"12",)"
                             R"("DATA_EM":"2025-09-01","EMITE_DECIZIA":"ISJ","CLASA_DIRIGINTE":"V A",)"
                             R"("MENTIUNI_SPECIALE":"m"})");
        const QJsonObject clasa = ob(R"({"siiir":0,"limba":1,"id_structuri":0,"ore_tc":"2","litera":"IX A",
            "id_formatiune":4,"id_curs":5011,"cds":0})");
        QTest::newRow("class") << ApelIncadrare([clasa](TestApiIncadrare &a) { await(a.incadrareClasaSalveaza(5, clasa)); })
                               << u"clasa_salveaza"_s
                               << QByteArray(R"({"cds":0,"id_curs":5011,"id_formatiune":4,"litera":"IX A","ore_tc":"2",)"
                                             R"("id_structuri":0,"limba":1,"siiir":0})");
        QJsonObject obs = ob(R"({"perioada":"","detalii":"d","proba_pract":"","ore_opt":"1","ore_tc":"2.5",
            "viabilitate":3,"id_statut":1,"id_cadre_did":501})");
        // The text is left without its closing brace because the loop below appends more members;
        // the brace is added when the row is created.
        QByteArray obsBytes = R"({"id_cadre_did":501,"id_statut":1,"viabilitate":3,"ore_tc":"2.5","ore_opt":"1",)"
                              R"("proba_pract":"","detalii":"d","perioada":"")";
        // The same list fills the record and the expected bytes, so this row follows the list when
        // keys are added or moved. What it fixes is that these keys come after the eight ordinary
        // ones, in the list's own order.
        for (const incadrare::CheieObsPost &c : incadrare::cheiObsPost()) {
            obs.insert(c.cheie, u"NU"_s);
            obsBytes += ",\"" + c.cheie.toUtf8() + "\":\"NU\"";
        }
        QTest::newRow("post remarks") << ApelIncadrare([obs](TestApiIncadrare &a) {
            await(a.incadrareObsPostSalveaza(5, obs));
        }) << u"obs_post_salveaza"_s << obsBytes + "}";
        const QJsonObject formatiune = ob(R"({"activ":1,"observatii":"","cod_clasa_siiir":"","efectiv":20,"dual":0,
            "bilingv":0,"intensiv":0,"domeniu":0,"specializare":0,"profil":0,"filiera":0,"limba":1,"alternativa":0,
            "forma":1,"ani_studiu":"5","nume_clasa":"V B","tip_formatiune":"clasa","id_formatiune":7})");
        QTest::newRow("formation") << ApelIncadrare([formatiune](TestApiIncadrare &a) {
            await(a.incadrareFormatiuneSalveaza(5, formatiune));
        }) << u"formatiune_salveaza"_s
                                   << QByteArray(R"({"id_formatiune":7,"tip_formatiune":"clasa","nume_clasa":"V B",)"
                                                 R"("ani_studiu":"5","forma":1,"alternativa":0,"limba":1,"filiera":0,)"
                                                 R"("profil":0,"specializare":0,"domeniu":0,"intensiv":0,"bilingv":0,)"
                                                 R"("dual":0,"efectiv":20,"cod_clasa_siiir":"","observatii":"","activ":1})");
        const QJsonObject cadru = ob(R"({"NIVELUL_STUDIILOR":2,"CNP":"1900228040051","PRENUMELE":"ION","I_TATA":"",
            "NUMELE":"NOU"})");
        QTest::newRow("new teacher") << ApelIncadrare([cadru](TestApiIncadrare &a) {
            await(a.incadrareCadruAdauga(5, cadru));
        }) << u"cadru_adauga"_s
                                     << QByteArray(R"({"NUMELE":"NOU","I_TATA":"","PRENUMELE":"ION",)"
                                                   R"("CNP":"1900228040051","NIVELUL_STUDIILOR":2})");
        // "alta" is the key the form does not know. It sorts before all the others here, yet must
        // come out last, after "tip_invatamant".
        const QJsonObject spec = ob(R"({"tip_invatamant":0,"forma_de_invatamant":1,"anul_absolvirii":"2001",
            "durata_studiilor":"4","specializarea":"Fizică","facultatea":"F","universitatea":"U","id_specializari":100,
            "id_cadre":10,"alta":1})");
        QTest::newRow("specialisation") << ApelIncadrare([spec](TestApiIncadrare &a) {
            await(a.incadrareSpecSalveaza(5, spec));
        }) << u"spec_salveaza"_s
                                        << QByteArray(R"({"id_cadre":10,"id_specializari":100,"universitatea":"U",)"
                                                      R"("facultatea":"F","specializarea":"Fizică",)"
                                                      R"("durata_studiilor":"4","anul_absolvirii":"2001",)"
                                                      R"("forma_de_invatamant":1,"tip_invatamant":0,"alta":1})");
    }
    void recordKeysInOrder()
    {
        QFETCH(ApelIncadrare, apel);
        QFETCH(QString, action);
        QFETCH(QByteArray, bytes);
        try {
            apel(*m_api);
        } catch (const std::exception &) {
            // The stand-in may refuse the made-up record; what was sent is what counts here.
        }
        // The request is recorded even when the reply was a failure, so it can be read after the
        // exception was swallowed. If nothing had been sent, the comparison with the expected
        // bytes would fail.
        const demo::RecordedRequest r = m_demo.server.last(action);
        // Comparing bytes and not objects is the point: it fixes the key order and also the
        // compact form, with no spaces or line breaks.
        QCOMPARE(r.body, bytes);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    }

    // The stand-in's plans: one per year, a pre-school note, nothing for an unknown name, and
    // the comparison with every mark.
    void plansOfTheStandIn()
    {
        // With no study year given, it is worked out from the name: "a V-a B" gives 5. "V/VI"
        // names two years, so the argument 6 decides. "Pregătitoare A" gives 0, a proper answer
        // and not a sign of failure.
        QCOMPARE(await(m_api->incadrarePlanCadru(5, u"a V-a B"_s, std::nullopt, 0)).value(u"an_studiu"_s), QJsonValue(5));
        QCOMPARE(await(m_api->incadrarePlanCadru(5, u"V/VI"_s, 6, 0)).value(u"an_studiu"_s), QJsonValue(6));
        QCOMPARE(await(m_api->incadrarePlanCadru(5, u"Pregătitoare A"_s, std::nullopt, 0)).value(u"an_studiu"_s),
                 QJsonValue(0));
        // A pre-school group is not an error: the reply sets "prescolar" and explains itself in
        // "mesaj". A name that cannot be placed, such as "Cerc de şah", also gets a normal reply,
        // but its "plan" is not an object.
        const QJsonObject gradi = await(m_api->incadrarePlanCadru(5, u"Grupa mică"_s, std::nullopt, 0));
        QVERIFY(gradi.value(u"prescolar"_s).toBool());
        QVERIFY(!gradi.value(u"mesaj"_s).toString().isEmpty());
        QVERIFY(!await(m_api->incadrarePlanCadru(5, u"Cerc de şah"_s, std::nullopt, 0)).value(u"plan"_s).isObject());

        const QJsonObject cmp = await(m_api->incadrareComparaClasa(5, u"V A"_s, 0)).value(u"comparatie"_s).toObject();
        // Rows are keyed by discipline so the checks do not depend on their order. The four
        // disciplines below cover one mark each: "ok", "sub" for too few hours, "peste" for too
        // many and "lipsa" for none.
        QMap<QString, QString> stari;
        for (const QJsonValue &v : cmp.value(u"linii"_s).toArray())
            stari.insert(v.toObject().value(u"disciplina"_s).toString(), v.toObject().value(u"stare"_s).toString());
        QCOMPARE(stari.value(u"Limba şi literatura română"_s), u"ok"_s);
        QCOMPARE(stari.value(u"Limba franceză"_s), u"sub"_s);
        QCOMPARE(stari.value(u"Matematică"_s), u"peste"_s);
        QCOMPARE(stari.value(u"Istorie"_s), u"lipsa"_s);
        QCOMPARE(cmp.value(u"total_repartizat"_s).toDouble(), 13.0);
        QVERIFY(cmp.value(u"in_afara_planului"_s).toArray().isEmpty());
        // A discipline the plan lacks.
        QJsonObject doc = m_initial;
        // The first course of the first chair is renamed to something the plan does not contain.
        // Every value() or toArray() yields a copy, so the change is written back level by level,
        // from course to list, chair, chair list and document; skipping one step would lose it
        // silently.
        QJsonArray catedre = doc.value(u"catedre"_s).toArray();
        QJsonObject c = catedre.at(0).toObject();
        QJsonArray curs = c.value(u"curs"_s).toArray();
        QJsonObject ro = curs.at(0).toObject();
        ro.insert(u"disciplina"_s, u"Cerc de lectură"_s);
        curs.replace(0, ro);
        c.insert(u"curs"_s, curs);
        catedre.replace(0, c);
        doc.insert(u"catedre"_s, catedre);
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
        const QJsonObject cmp2 = await(m_api->incadrareComparaClasa(5, u"V A"_s, 0)).value(u"comparatie"_s).toObject();
        // The renamed course must now be listed as outside the plan, a list that was empty in the
        // first comparison.
        QCOMPARE(cmp2.value(u"in_afara_planului"_s).toArray().at(0).toObject().value(u"disciplina"_s),
                 QJsonValue(u"Cerc de lectură"_s));
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
    }

    // Reads the list and one chair in detail. Year 5 has six chairs, the number other tests count
    // from, and the second one reports "decizia" as missing. Year 4 has none and must answer with
    // an empty list instead of failing.
    void chairsRecordAndDetail()
    {
        const QJsonObject rec = await(m_api->incadrareCatedre(5));
        QCOMPARE(rec.value(u"stare"_s).toObject().value(u"editabil"_s), QJsonValue(true));
        const QJsonArray catedre = rec.value(u"catedre"_s).toArray();
        QCOMPARE(catedre.size(), 6);
        QCOMPARE(catedre.at(1).toObject().value(u"lipsuri"_s).toArray().first().toString(), u"decizia"_s);
        const QJsonObject d = await(m_api->incadrareCatedraGet(5, 501));
        QCOMPARE(d.value(u"catedra"_s).toObject().value(u"id_cadre_did"_s).toInt(), 501);
        QVERIFY(d.contains(u"obs_post"_s));
        QCOMPARE(d.value(u"curs"_s).toArray().size(), 1);
        QVERIFY(await(m_api->incadrareCatedre(4)).value(u"catedre"_s).toArray().isEmpty());
    }

    // Follows one chair through its life. The record has no id_cadre_did, so the server creates a
    // chair and the reply supplies the id; the list goes from 6 to 7 and back to 6 after the
    // delete. The delete needs no force because the new chair has no disciplines.
    void savingKeepsState()
    {
        const QJsonObject nou{{u"id_cadre"_s, 1}, {u"id_FUNC_DIDACTICA"_s, 1}, {u"id_MOD_INCADRARE"_s, 22},
                              {u"id_nivel_inv_post"_s, 3}, {u"ore_norma_completa"_s, 2}, {u"functie_de_conducere"_s, 0},
                              {u"DECIZIA"_s, u""_s}, {u"DATA_EM"_s, u""_s}, {u"EMITE_DECIZIA"_s, u""_s}};
        const QJsonObject d = await(m_api->incadrareCatedraSalveaza(5, nou));
        const int id = d.value(u"catedra"_s).toObject().value(u"id_cadre_did"_s).toInt();
        QVERIFY(id > 0);
        QCOMPARE(d.value(u"catedra"_s).toObject().value(u"post_vacant"_s), QJsonValue(true));
        QCOMPARE(await(m_api->incadrareCatedre(5)).value(u"catedre"_s).toArray().size(), 7);
        await(m_api->incadrareCatedraSterge(5, id));
        QCOMPARE(await(m_api->incadrareCatedre(5)).value(u"catedre"_s).toArray().size(), 6);
    }

    // A chair with disciplines is refused plainly, as the server's own refusal, and goes with "forta".
    void deleteWithDependants()
    {
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCatedraSterge(5, 501)); }),
                 u"refuz: Catedra are discipline, CDS sau observaţii de post şi nu poate fi ştearsă."_s);
        // Reading the chair afterwards is what proves the forced delete took effect: the same id
        // is now refused as not existing.
        await(m_api->incadrareCatedraSterge(5, 501, true));
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCatedraGet(5, 501)); }), u"refuz: Catedra nu există."_s);
    }

    // Only an ordinary answer with "success" false is a refusal the screen may offer a way past.
    void failuresTellRefusalApart_data()
    {
        // Each row is a raw reply and the text esecIncadrare() must make of it. The prefix matters
        // as much as the message, since it shows which exception type the client chose.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("esec");
        QTest::newRow("refusal") << 200 << QByteArray(R"({"success":false,"message":"Are discipline."})")
                                 << u"refuz: Are discipline."_s;
        // With no message from the server the client builds its own, ending in the HTTP status,
        // here 200. It is still a refusal, because "success" is false under an ordinary status.
        QTest::newRow("refusal without message") << 200 << QByteArray(R"({"success":false})")
                                                 << u"refuz: Eroare la serverul de încadrare (200)."_s;
        // The number 1 does not count as true, so the call fails; it is not false either, so the
        // failure is not a refusal.
        QTest::newRow("success 1 is no refusal") << 200 << QByteArray(R"({"success":1})")
                                                 << u"mesaj: Eroare la serverul de încadrare (200)."_s;
        QTest::newRow("401") << 401 << QByteArray() << u"mesaj: Sesiune expirată. Reconectaţi-vă."_s;
        // For 401 the status alone decides: the text is the same with an empty body and with
        // "success":false. The 404 row below also ignores its body.
        QTest::newRow("401 with false") << 401 << QByteArray(R"({"success":false})")
                                        << u"mesaj: Sesiune expirată. Reconectaţi-vă."_s;
        QTest::newRow("404") << 404 << QByteArray(R"({"success":false})")
                             << u"mesaj: Serviciul de încadrare nu răspunde (404). Verificaţi că fişierele au fost "
                                u"urcate pe server."_s;
        // For 403 and 500 the server's message is shown, but an error status can never make a
        // refusal, even with "success":false in the body.
        QTest::newRow("403 message") << 403 << QByteArray(R"({"success":false,"message":"Nu."})") << u"mesaj: Nu."_s;
        QTest::newRow("500 with false") << 500 << QByteArray(R"({"success":false,"message":"Căzut."})")
                                        << u"mesaj: Căzut."_s;
        QTest::newRow("503 empty") << 503 << QByteArray() << u"mesaj: Eroare la serverul de încadrare (503)."_s;
    }
    void failuresTellRefusalApart()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, esec);
        // The injected reply takes the place of the server's own for this one action. Chair 501
        // would otherwise be refused because of its disciplines, so the text compared shows that
        // the row's reply was the one read.
        m_demo.server.injectFault(u"catedra_sterge"_s, fault(status, body));
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCatedraSterge(5, 501)); }), esec);
    }

    // The fault is set for two connections, so a repeated attempt would be cut off too. If a
    // request did get through, chair 501 would bring a "refuz: " answer and the prefix check would
    // fail.
    void droppedConnectionIsNoRefusal()
    {
        demo::Fault f;
        f.drop = true;
        f.times = 2;
        m_demo.server.injectFault(u"catedra_sterge"_s, f);
        QVERIFY(esecIncadrare([this] { await(m_api->incadrareCatedraSterge(5, 501)); }).startsWith(u"mesaj: "_s));
    }

    // Tries four kinds of write on the locked unit: deleting and saving a chair, adding a person
    // and deleting a specialisation. Each must come back as a refusal with the lock's own reason,
    // while the list of six chairs can still be read.
    void lockedUnitRefusesEveryWrite()
    {
        deschide(false);
        const QString refuz = u"refuz: Blocată de inspectorat."_s;
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCatedraSterge(5, 506)); }), refuz);
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCatedraSalveaza(5, QJsonObject{{u"id_cadre"_s, 10}})); }),
                 refuz);
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCadruAdauga(5, QJsonObject{{u"CNP"_s, u"1"_s}})); }), refuz);
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareSpecSterge(5, 100)); }), refuz);
        QCOMPARE(await(m_api->incadrareCatedre(5)).value(u"catedre"_s).toArray().size(), 6);   // reads go on
    }

    // Starts with the search: "stefan" must find "ŞTEFAN ANDREI", so neither case nor diacritics
    // count. The steps after it build on each other, with person 10 as the one being changed.
    void personsOfTheCounty()
    {
        const QList<QJsonObject> stefan = await(m_api->incadrareCadre(5, u"stefan"_s));
        QCOMPARE(stefan.size(), 1);
        QCOMPARE(stefan.first().value(u"doar_nume_si_prenume"_s).toString(), u"ŞTEFAN ANDREI"_s);
        for (const QJsonObject &p : await(m_api->incadrareCadre(5)))
            QVERIFY(!p.contains(u"post_vacant"_s) && p.value(u"CNP"_s).toString() != u"1");
        // The entry that stands for a vacant post has CNP "1" and "post_vacant" set. The loop
        // above proves it is missing from the ordinary list, and this one that asking for posts
        // brings it in.
        bool areVacant = false;
        for (const QJsonObject &p : await(m_api->incadrareCadre(5, {}, true)))
            areVacant = areVacant || (p.value(u"CNP"_s).toString() == u"1" && p.value(u"post_vacant"_s).toBool());
        QVERIFY(areVacant);

        // Adding someone whose CNP is already known must not create a second person: the reply has
        // "existent" true and the old id 10, although the name sent is different. The CNP is read
        // from the server so the test does not depend on the demo data's value.
        const QJsonObject existent = await(m_api->incadrareCadruAdauga(
            5, QJsonObject{{u"NUMELE"_s, u"ALTUL"_s}, {u"PRENUMELE"_s, u"X"_s},
                           {u"CNP"_s, await(m_api->incadrareCadre(5, u"stefan"_s)).first().value(u"CNP"_s)}}));
        QCOMPARE(existent.value(u"existent"_s), QJsonValue(true));
        QCOMPARE(existent.value(u"id_cadre"_s).toInt(), 10);
        const QJsonObject nou = await(m_api->incadrareCadruAdauga(
            5, QJsonObject{{u"NUMELE"_s, u"NOU"_s}, {u"PRENUMELE"_s, u"ION"_s}, {u"CNP"_s, u"1900228040051"_s}}));
        QCOMPARE(nou.value(u"existent"_s), QJsonValue(false));
        QCOMPARE(await(m_api->incadrareCadre(5, u"nou ion"_s)).size(), 1);

        const QJsonObject p = await(m_api->incadrareCadruGet(5, 10));
        QCOMPARE(p.value(u"nr_unitati"_s).toInt(), 1);
        // The reply to a saved specialisation is the person's whole record, so the list can be
        // counted at once: 2 after adding, 1 after deleting. The new entry is taken from the end
        // of the list to learn the id the server gave it.
        const QJsonObject dupa = await(m_api->incadrareSpecSalveaza(
            5, QJsonObject{{u"id_cadre"_s, 10}, {u"specializarea"_s, u"Fizică"_s}, {u"forma_de_invatamant"_s, 1}}));
        QCOMPARE(dupa.value(u"specializari"_s).toArray().size(), 2);
        const int idSpec = dupa.value(u"specializari"_s).toArray().last().toObject().value(u"id_specializari"_s).toInt();
        QCOMPARE(await(m_api->incadrareSpecSterge(5, idSpec)).value(u"specializari"_s).toArray().size(), 1);
        const QJsonObject salvat = await(m_api->incadrareCadruSalveaza(
            5, QJsonObject{{u"id_cadre"_s, 10}, {u"NUMELE"_s, u"ŞTEFĂNESCU"_s}, {u"PRENUMELE"_s, u"ANDREI"_s}}));
        QCOMPARE(salvat.value(u"doar_nume_si_prenume"_s).toString(), u"ŞTEFĂNESCU ANDREI"_s);
    }

    // Chair 601 and person 90 lie outside the session's unit and county. The server answers in its
    // own words, but these must surface as "mesaj", not "refuz", so that no screen offers to force
    // them.
    void otherUnitsAndCountiesAre403()
    {
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCatedraGet(5, 601)); }),
                 u"mesaj: Catedra nu aparţine unităţii dvs."_s);
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareCadruGet(5, 90)); }),
                 u"mesaj: Persoana nu aparţine judeţului dvs."_s);
        QCOMPARE(esecIncadrare([this] {
                     await(m_api->incadrareCatedraSalveaza(5, QJsonObject{{u"id_cadre"_s, 90}}));
                 }), u"mesaj: Persoana nu aparţine judeţului dvs."_s);
        // A school's own "id_unit_sc" does not reach another unit.
        m_api->idUnitateLucru = 102;
        // Six chairs are still unit 101's. Unit 102 has one, as the inspectorate's test shows, so
        // the count tells the two apart.
        QCOMPARE(await(m_api->incadrareCatedre(5)).value(u"catedre"_s).toArray().size(), 6);
    }

    // Uses clients of its own, so the session and county of m_api stay as they were. Without a
    // working unit even reading fails; with 102 the list arrives with "blocat" 1, and a delete is
    // turned down even when forced.
    void inspectorateReadsOneUnitOnly()
    {
        TestApiIncadrare isj(m_demo.baseUrl());
        isj.setAuth(m_demo.server.openSession(sesiuneInspectorat(u"dd"_s)).token, u"dd"_s, UserType::veridan3);
        QVERIFY(esecIncadrare([&isj] { await(isj.incadrareCatedre(5)); }).startsWith(u"mesaj: "_s));
        isj.idUnitateLucru = 102;
        const QJsonObject rec = await(isj.incadrareCatedre(5));
        QCOMPARE(rec.value(u"catedre"_s).toArray().size(), 1);
        QCOMPARE(rec.value(u"stare"_s).toObject().value(u"blocat"_s).toInt(), 1);
        QCOMPARE(esecIncadrare([&isj] { await(isj.incadrareCatedraSterge(5, 601, true)); }),
                 u"mesaj: Inspectoratul vede încadrarea unităţii doar pentru citire."_s);
        // Unit 101 belongs to "dd", so an inspectorate logged in for "bc" must be stopped with a
        // message about the county, even though its session is valid.
        TestApiIncadrare altJudet(m_demo.baseUrl());
        altJudet.setAuth(m_demo.server.openSession(sesiuneInspectorat(u"bc"_s)).token, u"bc"_s, UserType::veridan3);
        altJudet.idUnitateLucru = 101;
        QVERIFY(esecIncadrare([&altJudet] { await(altJudet.incadrareCatedre(5)); }).contains(u"judeţ"_s));
    }

    // ---- formations

    QMap<QString, QJsonObject> formatiuniDupaNume(bool inactive = false)
    {
        // Although it stands among the slots, QTest does not run this helper as a test, because it
        // returns a value. Names are the keys, so two formations with the same name would count as
        // one in the size checks that use it.
        QMap<QString, QJsonObject> out;
        // The list from toArray() is a separate value that the loop keeps alive; the reply object
        // it was taken from may already be gone while the loop runs.
        for (const QJsonValue &v : await(m_api->incadrareFormatiuni(5, inactive)).value(u"formatiuni"_s).toArray())
            out.insert(v.toObject().value(u"denumire"_s).toString(), v.toObject());
        return out;
    }

    // Traces how class rows are tied to formations. V A starts with 0 linked and 5 unlinked rows,
    // VI A with 1 and 4. After the linking call both have 5 linked, so the rows have moved from
    // one count to the other and none was lost.
    void formationsCarryTheirCounts()
    {
        QMap<QString, QJsonObject> f = formatiuniDupaNume();
        QVERIFY(!f.contains(u"VIII B"_s));
        QVERIFY(formatiuniDupaNume(true).value(u"VIII B"_s).value(u"activ"_s) == QJsonValue(0));
        QCOMPARE(f.value(u"V A"_s).value(u"nr_clase"_s).toInt(), 0);
        QCOMPARE(f.value(u"V A"_s).value(u"nr_clase_nelegate"_s).toInt(), 5);
        QCOMPARE(f.value(u"VI A"_s).value(u"nr_clase"_s).toInt(), 1);
        QCOMPARE(f.value(u"VI A"_s).value(u"nr_clase_nelegate"_s).toInt(), 4);
        QCOMPARE(f.value(u"V/VI B"_s).value(u"sursa"_s).toString(), u"promovat"_s);

        await(m_api->incadrareFormatiuniLeaga(5));
        f = formatiuniDupaNume();
        QCOMPARE(f.value(u"V A"_s).value(u"nr_clase"_s).toInt(), 5);
        QCOMPARE(f.value(u"VI A"_s).value(u"nr_clase"_s).toInt(), 5);
        QCOMPARE(f.value(u"VI A"_s).value(u"nr_clase_nelegate"_s).toInt(), 0);

        // Deleting keeps the rows and drops the link.
        await(m_api->incadrareFormatiuneSterge(5, 4));
        QVERIFY(!formatiuniDupaNume().contains(u"V A"_s));
        // The name is sent with two spaces and comes back as "V A", which is what lets the five
        // rows left by the deleted formation be matched to the new one. They count as unlinked,
        // since creating a formation does not link rows by itself.
        const QJsonObject nou = await(m_api->incadrareFormatiuneSalveaza(
            5, QJsonObject{{u"tip_formatiune"_s, u""_s}, {u"nume_clasa"_s, u"V  A"_s}, {u"ani_studiu"_s, u""_s},
                           {u"efectiv"_s, 0}, {u"cod_clasa_siiir"_s, 0}, {u"activ"_s, 1}}));
        QCOMPARE(nou.value(u"denumire"_s).toString(), u"V A"_s);
        QCOMPARE(nou.value(u"ani_studiu"_s).toString(), u"5"_s);   // filled from the name
        QCOMPARE(formatiuniDupaNume().value(u"V A"_s).value(u"nr_clase_nelegate"_s).toInt(), 5);
    }

    // Formation 11 and document 40 belong elsewhere, so reading a plan, deleting and saving all
    // end in "mesaj". A blank name is a different matter, an ordinary refusal in the caller's own
    // unit, and the lock also covers the linking call.
    void formationWritesStayInTheUnit()
    {
        const QString strain = u"mesaj: Formaţiunea nu aparţine unităţii dvs."_s;
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareFormatiunePlan(5, 11)); }), strain);
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareFormatiuneSterge(5, 11)); }), strain);
        QCOMPARE(esecIncadrare([this] {
                     await(m_api->incadrareFormatiuneSalveaza(5, QJsonObject{{u"id_formatiune"_s, 11}, {u"nume_clasa"_s, u"X"_s}}));
                 }), strain);
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareArhivaSterge(5, 40)); }),
                 u"mesaj: Documentul nu aparţine unităţii dvs."_s);
        QCOMPARE(esecIncadrare([this] {
                     await(m_api->incadrareFormatiuneSalveaza(5, QJsonObject{{u"nume_clasa"_s, u" "_s}}));
                 }), u"refuz: Formaţiunea nu are denumire."_s);
        deschide(false);
        QCOMPARE(esecIncadrare([this] { await(m_api->incadrareFormatiuniLeaga(5)); }),
                 u"refuz: Blocată de inspectorat."_s);
    }

    // Follows a take-over from preview to result. The order of "surse" counts: last year's list is
    // offered with 2 formations, and the entry at index 1, with 0, is the online catalogue checked
    // again at the end.
    void sourcesAndTakeOver()
    {
        const QJsonObject surse = await(m_api->incadrareFormatiuniSurse(5));
        QCOMPARE(surse.value(u"fara_catalog"_s), QJsonValue(false));
        const QJsonArray lista = surse.value(u"surse"_s).toArray();
        QCOMPARE(lista.size(), 3);
        QCOMPARE(lista.at(0).toObject().value(u"nr"_s).toInt(), 2);
        QCOMPARE(lista.at(1).toObject().value(u"nr"_s).toInt(), 0);

        const QJsonObject sim = await(m_api->incadrareFormatiuniPreia(5, u"an_precedent"_s, true));
        QStringList adaugate;
        for (const QJsonValue &v : sim.value(u"adaugate"_s).toArray())
            adaugate.append(v.toObject().value(u"denumire"_s).toString());
        // The preview sorts the source into three lists: two formations to add, "V A" skipped
        // because the unit already has it, and "Cerc de şah" ignored.
        QCOMPARE(adaugate, (QStringList{u"Clasa a VII-a B"_s, u"Clasa a XI-a A"_s}));
        QCOMPARE(sim.value(u"sarite"_s).toArray(), (QJsonArray{u"V A"_s}));
        QCOMPARE(sim.value(u"ignorate"_s).toArray(), (QJsonArray{u"Cerc de şah"_s}));
        QCOMPARE(formatiuniDupaNume().size(), 7);   // the preview wrote nothing

        await(m_api->incadrareFormatiuniPreia(5, u"an_precedent"_s));
        const QMap<QString, QJsonObject> dupa = formatiuniDupaNume();
        // The 7 formations from before plus the 2 announced make 9. A further preview then finds
        // nothing to add, so repeating the take-over does not create duplicates.
        QCOMPARE(dupa.size(), 9);
        QCOMPARE(dupa.value(u"Clasa a XI-a A"_s).value(u"specializare"_s).toString(), u"matematică-informatică"_s);
        QCOMPARE(await(m_api->incadrareFormatiuniPreia(5, u"an_precedent"_s, true)).value(u"adaugate"_s).toArray().size(), 0);

        // Without an online catalogue the catalogue source says why it is empty.
        QJsonObject doc = m_demo.server.store().document(u"incadrare"_s);
        doc.insert(u"fara_catalog"_s, QJsonObject{{u"101"_s, true}});
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
        const QJsonObject fara = await(m_api->incadrareFormatiuniSurse(5));
        QCOMPARE(fara.value(u"fara_catalog"_s), QJsonValue(true));
        QCOMPARE(fara.value(u"surse"_s).toArray().at(1).toObject().value(u"motiv"_s).toString(), u"fara_catalog"_s);
    }

    void plansPerFormation()
    {
        // Asks the server afresh on each call, so planuri(7) after the save shows the new state
        // and not the earlier answer.
        const auto planuri = [this](int id) {
            return await(m_api->incadrareFormatiunePlan(5, id)).value(u"planuri"_s).toArray();
        };
        QCOMPARE(planuri(1).size(), 1);
        QCOMPARE(planuri(1).at(0).toObject().value(u"alocari"_s).toArray().isEmpty(), false);
        QCOMPARE(planuri(6).size(), 3);
        QVERIFY(planuri(3).isEmpty());   // a nursery group has none
        // Formation 7 has one entry with two candidate plans and none chosen. Saving id_pc_plan
        // 902 settles it, and "sursa_plan" then says the choice came from the formation. Plan 5
        // does not fit the formation and is refused.
        QJsonObject liceu = planuri(7).at(0).toObject();
        QCOMPARE(liceu.value(u"candidati"_s).toArray().size(), 2);
        QVERIFY(!liceu.value(u"plan"_s).isObject());
        await(m_api->incadrareFormatiuneSalveaza(5, QJsonObject{{u"id_formatiune"_s, 7}, {u"id_pc_plan"_s, 902}}));
        liceu = planuri(7).at(0).toObject();
        QCOMPARE(liceu.value(u"sursa_plan"_s).toString(), u"formatiune"_s);
        QCOMPARE(liceu.value(u"plan"_s).toObject().value(u"id"_s).toInt(), 902);
        QCOMPARE(esecIncadrare([this] {
                     await(m_api->incadrareFormatiuneSalveaza(5, QJsonObject{{u"id_formatiune"_s, 7}, {u"id_pc_plan"_s, 5}}));
                 }), u"refuz: Planul-cadru ales nu se potriveşte formaţiunii."_s);
    }

    // ---- documents and archive

    void documentQuery_data()
    {
        // The detailed report has a script of its own and therefore sends no "tip"; the other
        // documents share one script and are told apart by that parameter. Both scripts can give a
        // PDF or a workbook.
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("script");
        QTest::newRow("project pdf") << u"incadrare_proiect"_s << u"pdf"_s << u"incadrare_pdf.php"_s;
        QTest::newRow("sheet workbook") << u"incadrare_fisa"_s << u"xlsx"_s << u"incadrare_pdf.php"_s;
        QTest::newRow("detailed, no tip") << u"incadrare_detaliat"_s << u"pdf"_s << u"incadrare_pdf_detaliat.php"_s;
        QTest::newRow("detailed workbook") << u"incadrare_detaliat"_s << u"xlsx"_s << u"incadrare_pdf_detaliat.php"_s;
    }
    void documentQuery()
    {
        QFETCH(QString, tip);
        QFETCH(QString, format);
        QFETCH(QString, script);
        m_api->idUnitateLucru = 102;   // never sent with the documents
        const QByteArray b = await(m_api->getIncadrarePdfBytes(5, 101, tip, format));
        // The first bytes show the kind: a PDF starts with "%PDF", and an xlsx workbook is a zip
        // archive, which starts with "PK".
        QVERIFY(b.startsWith(format == u"pdf" ? "%PDF" : "PK"));
        const demo::RecordedRequest r = m_demo.server.last();
        QVERIFY2(r.path.endsWith(u'/' + script), qPrintable(r.path));
        QStringList chei;
        // The names are collected in the order sent and compared as a whole list, so an extra
        // parameter fails as surely as a missing one. For the project as PDF that is id_an_scolar,
        // id_unitate, judet, tip, output; "format" is added only for a workbook.
        for (const auto &[k, v] : r.query.queryItems())
            chei.append(k);
        QStringList asteptat{u"id_an_scolar"_s, u"id_unitate"_s, u"judet"_s};
        if (tip != u"incadrare_detaliat")
            asteptat.append(u"tip"_s);
        asteptat.append(u"output"_s);
        if (format == u"xlsx")
            asteptat.append(u"format"_s);
        QCOMPARE(chei, asteptat);
        QCOMPARE(r.query.queryItemValue(u"judet"_s), u"dd"_s);
        QCOMPARE(r.query.queryItemValue(u"output"_s), u"inline"_s);
        if (tip != u"incadrare_detaliat")
            QCOMPARE(r.query.queryItemValue(u"tip"_s), tip);
    }

    void documentReplies_data()
    {
        // An empty "esec" means the bytes must be accepted; any other value is the exact failure
        // text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("esec");
        const QString fix = u"mesaj: Raportul nu a putut fi generat. Încercaţi din nou peste câteva secunde."_s;
        // A signature alone is not a document: these 4 bytes are turned down, while the 8 bytes of
        // "%PDF-1.4" in a later row are accepted.
        QTest::newRow("4 bytes are too short") << 200 << QByteArray("%PDF") << u"pdf"_s << fix;
        // Either kind is the document, whichever was asked for: the bytes come back unchanged.
        QTest::newRow("a workbook asked as PDF") << 200 << QByteArray("PK\x03\x04zip") << u"pdf"_s << QString();
        QTest::newRow("a PDF asked as workbook") << 200 << QByteArray("%PDF-1.4") << u"xlsx"_s << QString();
        // Any success status will do, so 203 is accepted, while the same bytes under 404 are not.
        // The text after \x04 must not begin with a hex digit, or the compiler would read it as
        // part of the escape.
        QTest::newRow("a workbook under 203") << 203 << QByteArray("PK\x03\x04zip") << u"xlsx"_s << QString();
        QTest::newRow("a workbook under 404") << 404 << QByteArray("PK\x03\x04zip") << u"xlsx"_s << fix;
        QTest::newRow("plain text") << 200 << QByteArray("Eroare internă") << u"pdf"_s << fix;
        // A JSON object in place of a document is searched for a reason, first in "error" and
        // then, when that is null as in the next row, in "message". A JSON list or unreadable
        // bytes give only the general text.
        QTest::newRow("error under 200") << 200 << QByteArray(R"({"error":"Unitate fără încadrare."})") << u"pdf"_s
                                         << u"mesaj: Unitate fără încadrare."_s;
        QTest::newRow("null error gives the message") << 200 << QByteArray(R"({"error":null,"message":"Altceva."})")
                                                      << u"pdf"_s << u"mesaj: Altceva."_s;
        QTest::newRow("a PDF under 404") << 404 << QByteArray("%PDF-1.4") << u"pdf"_s << fix;
        QTest::newRow("a JSON list") << 200 << QByteArray("[1]") << u"pdf"_s << fix;
        QTest::newRow("bad UTF-8") << 200 << QByteArray("\xff\xfe{") << u"pdf"_s << fix;
    }
    void documentReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, format);
        QFETCH(QString, esec);
        // The fault is registered without an action name because document requests carry none, as
        // the parameter list in documentQuery() shows.
        m_demo.server.injectFault(QString(), fault(status, body));
        QByteArray primit;
        QCOMPARE(esecIncadrare([&] { primit = await(m_api->getIncadrarePdfBytes(5, 101, u"incadrare_fisa"_s, format)); }),
                 esec.isEmpty() ? u"<fără eșec>"_s : esec);
        if (esec.isEmpty())
            QCOMPARE(primit, body);
    }

    // An HTTP 500 must keep its transport exception type and not be turned into a message, even
    // though the body holds an "error" text. The type is caught directly because esecIncadrare()
    // would reduce it to a string.
    void documentServerFailureIsTheTransportError()
    {
        m_demo.server.injectFault(QString(), fault(500, QByteArray(R"({"error":"x"})")));
        bool transport = false;
        try {
            await(m_api->getIncadrarePdfBytes(5, 101, u"incadrare_fisa"_s));
        } catch (const net::TransportError &) {
            transport = true;
        }
        QVERIFY(transport);
    }

    void documentsOnlyForTheTokensUnitAndCounty()
    {
        QCOMPARE(esecIncadrare([this] { await(m_api->getIncadrarePdfBytes(5, 102, u"incadrare_fisa"_s)); }),
                 u"mesaj: Unitatea sau judeţul nu sunt ale contului."_s);
        // Only the county the client sends is changed; the session still belongs to "dd". It is
        // put back before the check, because QVERIFY2 leaves the function when it fails and init()
        // does not restore the county.
        m_api->setJudet(u"bc"_s);
        const QString e = esecIncadrare([this] { await(m_api->getIncadrarePdfBytes(5, 101, u"incadrare_fisa"_s)); });
        m_api->setJudet(u"dd"_s);
        QVERIFY2(e.startsWith(u"mesaj: "_s) && e.contains(u"jude"_s), qPrintable(e));
    }

    // Fetching the project PDF also files it in the archive, which is what this test follows. The
    // verdict is "prima_generare" at first and "rescriere" once a copy exists, when the reply also
    // describes that copy.
    void archiveKeepsOneProjectPerYear()
    {
        QCOMPARE(await(m_api->incadrareArhivaVerifica(5)).value(u"verdict"_s).toString(), u"prima_generare"_s);
        await(m_api->getIncadrarePdfBytes(5, 101, u"incadrare_proiect"_s));
        QJsonArray lista = await(m_api->incadrareArhivaLista(5)).value(u"arhiva"_s).toArray();
        QCOMPARE(lista.size(), 3);
        QCOMPARE(lista.at(0).toObject().value(u"an_scolar"_s).toString(), u"2025/2026"_s);
        const QJsonObject v = await(m_api->incadrareArhivaVerifica(5));
        QCOMPARE(v.value(u"verdict"_s).toString(), u"rescriere"_s);
        QVERIFY(v.value(u"arhiva"_s).isObject());
        await(m_api->getIncadrarePdfBytes(5, 101, u"incadrare_proiect"_s));
        await(m_api->getIncadrarePdfBytes(5, 101, u"incadrare_proiect"_s, u"xlsx"_s));   // a workbook is not archived
        // After a second PDF and one workbook the list still has 3 entries, and the project's
        // "nr_generari" is 2. The second PDF replaced the first, and the workbook was not counted.
        lista = await(m_api->incadrareArhivaLista(5)).value(u"arhiva"_s).toArray();
        QCOMPARE(lista.size(), 3);
        QCOMPARE(lista.at(0).toObject().value(u"nr_generari"_s).toInt(), 2);

        const QString b64 = await(m_api->incadrareArhivaPdf(5, 4, u"incadrare_proiect"_s)).value(u"pdf_base64"_s).toString();
        QVERIFY(QByteArray::fromBase64(b64.toLatin1()).startsWith("%PDF"));
        await(m_api->incadrareArhivaSterge(5, 31));
        QCOMPARE(await(m_api->incadrareArhivaLista(5)).value(u"arhiva"_s).toArray().size(), 2);

        // A verdict written into the stored document is returned as it stands, which lets the test
        // reach "pare_fisa" without building an archive that would lead to it.
        QJsonObject doc = m_demo.server.store().document(u"incadrare"_s);
        doc.insert(u"arhiva_verdict"_s, u"pare_fisa"_s);
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
        QCOMPARE(await(m_api->incadrareArhivaVerifica(5)).value(u"verdict"_s).toString(), u"pare_fisa"_s);
    }
};

// Provides main(), which runs the private slots as tests. The class with Q_OBJECT is defined in a
// .cpp file, so the moc output has to be included after it for the meta-object code to be
// compiled.
QTEST_MAIN(TstApiIncadrare)
#include "tst_api_incadrare.moc"
