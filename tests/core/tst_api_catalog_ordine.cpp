/*
 * Checks the catalogue-order client calls in two ways. With canned replies, a table compares the
 * verb, query and body of the requests, and a short test compares the refusal texts. Without them,
 * the demo server answers from its own store, so levels, columns and newly made catalogues can be
 * written and read back. Each test starts signed in as the same unit, and the last two depend on
 * that: one changes to another unit, the other edits the stored document.
 */
#include "core/api/api_catalog_ordine.h"
#include "core/api/api_conturi.h"
#include "support/demo_fixture.h"

#include <QTest>

#include <functional>
#include <type_traits>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Combines login and catalogue calls over one shared ApiCore, so that signing in through one
// parent authorises the requests of the other.
class ApiCatalogOrdineTest final : public ApiConturi, public ApiCatalogOrdine
{
public:
    // As a virtual base, ApiCore is constructed here and not by the two parents.
    explicit ApiCatalogOrdineTest(QString base) : ApiCore(std::move(base)) {}
};

} // namespace

// The catalogue-order rows against the stand-in, signed in as the demo unit's secretariat:
// what each sends, flags as 1/0, the level passed through, and the stand-in's scope and store.
class TstApiCatalogOrdine : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiCatalogOrdineTest> m_api;

    // Signs in and puts the new token, unit and user type on the client, replacing the earlier
    // ones. Calling it again is how a test changes unit.
    void intra(const QString &utilizator, const QString &parola, const QString &judet)
    {
        const QJsonObject r = await(m_api->loginVeridan3(utilizator, parola, judet, u"secretar"_s));
        m_api->setAuth(r.value(u"data"_s).toObject().value(u"token"_s).toString(), judet, UserType::veridan3);
    }
    // Waits for a task and gives the message of the AppError it ends with, or an empty string on
    // success. A result is thrown away, so this suits only calls whose failure is of interest. The
    // compile-time branch is needed because tasks without a value are awaited through awaitVoid.
    template<typename T>
    QString esec(QCoro::Task<T> &&task)
    {
        try {
            if constexpr (std::is_void_v<T>)
                awaitVoid(std::move(task));
            else
                await(std::move(task));
        } catch (const AppError &e) {
            return e.message();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<ApiCatalogOrdineTest>(m_demo.baseUrl()); }
    // Signing in again for every test undoes the change of unit made by
    // anotherUnitsCatalogueIsRefused. The login comes after the clearing, so its own request stays
    // recorded; the tests look requests up by action and are not disturbed by it.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        intra(u"secretar"_s, u"demo1234"_s, u"dd"_s);
    }

    // Runs one table of calls and compares the recorded requests with it. The reads carry their
    // ids in the query with GET, the writes carry theirs in a JSON body with POST.
    void rowsSendTheirActionAndKeys()
    {
        // One call with its expected request. query lists what must stand beside "action", as
        // text, because that is how it arrives in a URL.
        struct RandCatord
        {
            QString action;
            std::function<void()> apel;
            QByteArray metoda;
            QList<std::pair<QString, QString>> query;
            QJsonObject body;
        };
        ApiCatalogOrdineTest &api = *m_api;
        // Passed to both the header save and the column save, and expected back as the body:
        // neither may add, drop or convert a key.
        const QJsonObject antet{{u"id"_s, 301}, {u"director"_s, u"X"_s}};
        // Some actions appear more than once on purpose. The lock is sent with true and false to
        // show 1 and 0, and the level with 7, null and "7" to show that its JSON type is kept. The
        // lambdas capture by reference, so the rows must not outlive this function.
        const QList<RandCatord> randuri{
            {u"catord_lista"_s, [&] { await(api.catOrdineLista(5)); }, "GET", {{u"id_an_scolar"_s, u"5"_s}}, {}},
            {u"catord_lookups"_s, [&] { await(api.catOrdineLookups()); }, "GET", {}, {}},
            {u"catord_get"_s, [&] { await(api.catOrdineGet(301)); }, "GET", {{u"id"_s, u"301"_s}}, {}},
            {u"catord_propune_coloane"_s, [&] { await(api.catOrdinePropuneColoane(301)); }, "GET", {{u"id"_s, u"301"_s}}, {}},
            {u"catord_antet_valori"_s, [&] { await(api.catOrdineAntetValori(5)); }, "GET", {{u"id_an_scolar"_s, u"5"_s}}, {}},
            {u"catord_save_header"_s, [&] { awaitVoid(api.catOrdineSaveHeader(antet)); }, "POST", {}, antet},
            {u"catord_save_profesor"_s, [&] { awaitVoid(api.catOrdineSaveProfesor(antet)); }, "POST", {}, antet},
            {u"catord_del_profesor"_s, [&] { awaitVoid(api.catOrdineDelProfesor(3101)); }, "POST", {},
             QJsonObject{{u"id"_s, 3101}}},
            {u"catord_set_blocare"_s, [&] { await(api.catOrdineSetBlocare(301, true)); }, "POST", {},
             QJsonObject{{u"id"_s, 301}, {u"blocat"_s, 1}}},
            {u"catord_set_blocare"_s, [&] { await(api.catOrdineSetBlocare(301, false)); }, "POST", {},
             QJsonObject{{u"id"_s, 301}, {u"blocat"_s, 0}}},
            {u"catord_set_nivel"_s, [&] { awaitVoid(api.catOrdineSetNivel(301, 7)); }, "POST", {},
             QJsonObject{{u"id"_s, 301}, {u"nivel_studiu"_s, 7}}},
            {u"catord_set_nivel"_s, [&] { awaitVoid(api.catOrdineSetNivel(301, QJsonValue())); }, "POST", {},
             QJsonObject{{u"id"_s, 301}, {u"nivel_studiu"_s, QJsonValue()}}},
            {u"catord_set_nivel"_s, [&] { awaitVoid(api.catOrdineSetNivel(301, u"7"_s)); }, "POST", {},
             QJsonObject{{u"id"_s, 301}, {u"nivel_studiu"_s, u"7"_s}}},
            {u"catord_creaza"_s, [&] { await(api.catOrdineCreaza(5, 5012)); }, "POST", {},
             QJsonObject{{u"id_an_scolar"_s, 5}, {u"cod_clasa_siiir"_s, 5012}}},
            {u"catord_blocare_toate"_s, [&] { await(api.catOrdineBlocareToate(5, true)); }, "POST", {},
             QJsonObject{{u"id_an_scolar"_s, 5}, {u"blocat"_s, 1}}},
            {u"catord_auto"_s, [&] { await(api.catOrdineAuto(5)); }, "POST", {}, QJsonObject{{u"id_an_scolar"_s, 5}}},
            {u"catord_antet_uniform"_s, [&] { await(api.catOrdineAntetUniformizeaza(5, QJsonObject{{u"director"_s, u"D"_s}})); },
             "POST", {}, QJsonObject{{u"id_an_scolar"_s, 5}, {u"valori"_s, QJsonObject{{u"director"_s, u"D"_s}}}}},
        };
        for (const RandCatord &rand : randuri) {
            m_demo.server.injectFault(rand.action, fault(200, R"({"success":true,"data":{}})"));
            rand.apel();
            // Gives the latest request of that action, so a repeated action is compared with its
            // own row and not with the earlier one.
            const demo::RecordedRequest sent = m_demo.server.last(rand.action);
            QVERIFY2(sent.method == rand.metoda, qPrintable(rand.action));
            QCOMPARE(sent.path, u"/cataloage/api/veridan3/api.php"_s);
            for (const auto &[cheie, valoare] : rand.query)
                QCOMPARE(sent.query.queryItemValue(cheie), valoare);
            // The extra one is "action". For a POST the count must therefore be 1, which proves
            // that no argument is in the URL.
            QCOMPARE(sent.query.queryItems().size(), rand.query.size() + 1);
            if (rand.metoda == "POST") {
                QCOMPARE(sent.json.toObject(), rand.body);
                // A flag is a number on the wire, never a JSON boolean.
                if (sent.json.toObject().contains(u"blocat"_s))
                    QVERIFY(sent.json.toObject().value(u"blocat"_s).isDouble());
            }
        }
    }

    // Both refusals arrive with status 200, so it is success:false that makes the call throw.
    // Without a message the generic text takes its place.
    void refusalsCarryTheServersMessage()
    {
        m_demo.server.injectFault(u"catord_get"_s, fault(200, R"({"success":false,"message":"Nu există."})"));
        QCOMPARE(esec(m_api->catOrdineGet(1)), u"Nu există."_s);
        m_demo.server.injectFault(u"catord_save_profesor"_s, fault(200, R"({"success":false})"));
        QCOMPARE(esec(m_api->catOrdineSaveProfesor({})), u"Eroare server"_s);
    }

    // Both sides read one store: a level set by the secretariat reaches every column, and the
    // tutor's script would show it; a column is written by its number.
    void theStoreKeepsWhatIsWritten()
    {
        awaitVoid(m_api->catOrdineSetNivel(301, 6));
        QJsonObject c = await(m_api->catOrdineGet(301));
        QCOMPARE(c.value(u"header"_s).toObject().value(u"nivel_studiu"_s).toInt(), 6);
        for (const QJsonValue &v : c.value(u"profesori"_s).toArray())
            QCOMPARE(v.toObject().value(u"clasa_fm"_s).toInt(), 6);
        // Kept for the check after the save: writing column 2 must replace that column, so the
        // number of columns may not grow.
        const qsizetype inainte = c.value(u"profesori"_s).toArray().size();
        // QJsonObject sorts its keys, so the order written here is lost at once. The client has to
        // restore it when it builds the body, which is why the raw bytes are compared below: a
        // parsed object would hide the order.
        awaitVoid(m_api->catOrdineSaveProfesor(QJsonObject{{u"id_catalog_ordine_discipline_predate"_s, 301}, {u"ordine"_s, 2},
                                                       {u"cadru_disciplina"_s, u"9105"_s},
                                                       {u"numele_prenumele"_s, u"ŞTEFĂNESCU MIHAI / Geografie"_s},
                                                       {u"disci_standard"_s, u"Geografie"_s}, {u"cds_optional"_s, u""_s}}));
        // The column's keys go in the form's order, not sorted.
        QCOMPARE(m_demo.server.last(u"catord_save_profesor"_s).body,
                 u"{\"id_catalog_ordine_discipline_predate\":301,\"ordine\":2,\"cadru_disciplina\":\"9105\","
                 u"\"numele_prenumele\":\"ŞTEFĂNESCU MIHAI / Geografie\",\"disci_standard\":\"Geografie\","
                 u"\"cds_optional\":\"\"}"_s.toUtf8());
        c = await(m_api->catOrdineGet(301));
        QCOMPARE(c.value(u"profesori"_s).toArray().size(), inainte);
        for (const QJsonValue &v : c.value(u"profesori"_s).toArray())
            if (v.toObject().value(u"ordine"_s).toInt() == 2)
                QCOMPARE(v.toObject().value(u"disci_standard"_s).toString(), u"Geografie"_s);
        // 14 is the first value above the allowed range, and the refusal text names both limits.
        QCOMPARE(esec(m_api->catOrdineSetNivel(301, 14)), u"Anul de studiu trebuie să fie între 0 și 13."_s);

        // The first request creates the catalogue and reports existent 0. Asking again for the
        // same year and class must give the same id with existent 1, not a second catalogue.
        const QJsonObject creat = await(m_api->catOrdineCreaza(5, 5012));
        QCOMPARE(creat.value(u"existent"_s).toInt(), 0);
        QCOMPARE(await(m_api->catOrdineCreaza(5, 5012)).value(u"id"_s), creat.value(u"id"_s));
        QCOMPARE(await(m_api->catOrdineCreaza(5, 5012)).value(u"existent"_s).toInt(), 1);
    }

    // The uniformised fields go in the order of the dialog's rows, not sorted.
    void uniformisedFieldsKeepTheRowsOrder()
    {
        // The three keys are given in an order that is neither the expected one nor the
        // alphabetical one. Sorted, "anul_scolar" would come first; the body must begin with
        // "denumire_minister".
        await(m_api->catOrdineAntetUniformizeaza(5, QJsonObject{{u"siiir_unitate"_s, u"1234"_s},
                                                                {u"anul_scolar"_s, u"2025-2026"_s},
                                                                {u"denumire_minister"_s, u"M"_s}}));
        QCOMPARE(m_demo.server.last(u"catord_antet_uniform"_s).body,
                 QByteArray(R"({"id_an_scolar":5,"valori":{"denumire_minister":"M","anul_scolar":"2025-2026","siiir_unitate":"1234"}})"));
    }

    // Catalogue 301 and its column 3101 are used by the other tests under unit dd. Signed in under
    // bc, reading, locking and deleting must all be refused. Only the start of the message is
    // compared, so its ending may vary.
    void anotherUnitsCatalogueIsRefused()
    {
        intra(u"secretar"_s, u"test1234"_s, u"bc"_s);
        QVERIFY(esec(m_api->catOrdineGet(301)).startsWith(u"Acces interzis"_s));
        QVERIFY(esec(m_api->catOrdineSetBlocare(301, true)).startsWith(u"Acces interzis"_s));
        QVERIFY(esec(m_api->catOrdineDelProfesor(3101)).startsWith(u"Acces interzis"_s));
        // The request was recorded, so the refusal followed a call that reached the server and was
        // not decided in the client beforehand.
        QCOMPARE(m_demo.server.last(u"catord_get"_s).method, QByteArray("GET"));
    }

    // Edits the store directly to switch both features off, then checks that the list reports it.
    // Nothing here puts the flags back, and the slots run in the order of declaration, so tests
    // that need locking or levels belong above this one.
    void theFlagsCanBeSwitchedOff()
    {
        demo::DemoStore &store = m_demo.server.store();
        QJsonObject doc = store.document(u"cataloage"_s);
        // The nested object is a copy. The change takes effect only after it is inserted back into
        // doc and doc is handed back to the store.
        QJsonObject set = doc.value(u"catalog_ordine"_s).toObject();
        set.insert(u"has_nivel"_s, false);
        set.insert(u"has_blocare"_s, false);
        doc.insert(u"catalog_ordine"_s, set);
        store.setDocument(u"cataloage"_s, doc);
        const QJsonObject lista = await(m_api->catOrdineLista(5));
        QCOMPARE(lista.value(u"has_nivel"_s), QJsonValue(false));
        QCOMPARE(lista.value(u"has_blocare"_s).toInt(), 0);
        // With the feature off, locking must fail; the wording is left open and only an error text
        // is required.
        QVERIFY(!esec(m_api->catOrdineSetBlocare(301, true)).isEmpty());
    }
};

// Uses a QCoreApplication, so no display is needed, while the event loop that the awaited network
// calls depend on is still there.
QTEST_GUILESS_MAIN(TstApiCatalogOrdine)
#include "tst_api_catalog_ordine.moc"
