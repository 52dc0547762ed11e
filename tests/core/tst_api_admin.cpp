#include "core/api/api_admin.h"
#include "core/api/api_conturi.h"
#include "support/demo_fixture.h"

#include <QDate>
#include <QJsonArray>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Joins two API halves over one ApiCore. The constructor can initialise ApiCore directly only
// because it is a virtual base, so one base address and one setAuth() serve the admin calls and
// the account calls alike.
class TestApiAdmin final : public ApiAdmin, public ApiConturi
{
public:
    explicit TestApiAdmin(QString base) : ApiCore(std::move(base)) {}
};

using OperatieAdmin = std::function<void(TestApiAdmin &)>;

// Waits for a call and drops its value, so a table row can hold calls with different result types
// behind one signature. For a task without a value both overloads fit, and the non-template one
// below wins.
template<typename T>
void ruleazaAdmin(QCoro::Task<T> &&task)
{
    await(std::move(task));
}
inline void ruleazaAdmin(QCoro::Task<> &&task)
{
    awaitVoid(std::move(task));
}

// Turns a failed call into text that can be compared. Only ApiMesajError is caught, so a transport
// or malformed-reply exception still escapes and fails the test; a call that succeeds gives the
// placeholder below, which matches none of the expected messages.
QString mesajAdmin(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ApiMesajError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

} // namespace

// Lets the callable be stored as a test table column and fetched back by type. The macro has to
// stand at global scope, hence its place after the anonymous namespace.
Q_DECLARE_METATYPE(OperatieAdmin)

class TstApiAdmin : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed first and the client does not outlive the server
    // it talks to. It carries the session that intraCa() opened; tests needing another session
    // build their own client.
    std::unique_ptr<TestApiAdmin> m_api;

    demo::DemoServer &server() { return m_demo.server; }
    // Signs in and stores the token on the shared client. The mode matters later: parolaSchimba()
    // accepts only the mode word of the session, which is "catalog" with the default used here.
    void intraCa(const QString &utilizator, const QString &parola, const QString &judet, const QString &mod = u"catalog"_s)
    {
        const QJsonObject login = await(m_api->loginVeridan3(utilizator, parola, judet, mod));
        // On failure the macro returns from this helper alone, so setAuth() is skipped and no
        // empty token is installed.
        QVERIFY2(login.value(u"success"_s).toBool(), qPrintable(login.value(u"message"_s).toString()));
        m_api->setAuth(login.value(u"data"_s).toObject().value(u"token"_s).toString(), judet, UserType::veridan3);
    }
    // Reads the pupil straight from the store, bypassing the API, so a write can be confirmed
    // independently of the client's own reads. An unknown id gives an empty object, which is how
    // the delete test recognises that a pupil is gone.
    QJsonObject elevDinCatalog(int id)
    {
        for (const QJsonValue &e : server().store().list(u"cadre_catalog"_s, u"elevi"_s))
            if (e.toObject().value(u"id_elevi_siiir"_s).toInt() == id)
                return e.toObject();
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiAdmin>(m_demo.baseUrl());
        intraCa(u"secretar"_s, u"demo1234"_s, u"dd"_s);
    }
    // Qt Test runs this before every test function and every data row. Clearing requests keeps
    // last() from finding an older call, and clearing faults keeps an unused canned reply from
    // reaching the next row. The store is left as it is.
    void init()
    {
        server().clearRequests();
        server().clearFaults();
    }

    // Every write goes out with its keys in the documented order and yes/no as 1 or 0.
    void writesSendTheirKeysInOrder_data()
    {
        // The action is used twice by each row: as the key of the injected fault and as the
        // expected query value. The body is compared byte for byte, so spacing and key order count
        // too.
        QTest::addColumn<OperatieAdmin>("operatie");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("corp");
        // Converts each lambda to OperatieAdmin before it is streamed. The stream operator takes
        // the type from its argument and that type must equal the column's, so a bare lambda would
        // not fit.
        const auto r = [](OperatieAdmin f) { return f; };
        QTest::newRow("lock") << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminBlocatSet(4, true, 5)); })
                              << u"admin_blocat_set"_s << QByteArray(R"({"id_elevi_siiir":4,"blocat":1,"id_an_scolar":5})");
        // Argument order differs between the two lock calls: here it is year, class, flag, while
        // the single-pupil call above takes pupil, flag, year. Each body follows its own call.
        QTest::newRow("unlock class") << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminBlocatClasa(5, 5012, false)); })
                                      << u"admin_blocat_clasa"_s
                                      << QByteArray(R"({"id_an_scolar":5,"id_clasa":5012,"blocat":0})");
        QTest::newRow("rule") << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminSetAbsentOricand(true)); })
                              << u"admin_set_absent_oricand"_s << QByteArray(R"({"valoare":1})");
        // The spaces around "venit" must survive, so the client may not trim the remark. Empty
        // name parts are sent as empty strings, and "Ț" travels as UTF-8 rather than as an escape.
        QTest::newRow("entry") << r([](TestApiAdmin &a) {
            ruleazaAdmin(a.adminElevIntrare(5, 5011, u"5090610041239"_s, u"NOU"_s, u""_s, u"IONUȚ"_s, u""_s, u""_s,
                                            u"2025-12-01"_s, u" venit "_s));
        }) << u"admin_elev_intrare"_s
           << QByteArray(R"({"id_an_scolar":5,"id_clasa":5011,"cnp":"5090610041239","nume":"NOU","initiala_tatalui":"",)"
                         R"("prenume1":"IONUȚ","prenume2":"","prenume3":"","data_intrarii":"2025-12-01","mentiuni":" venit "})");
        QTest::newRow("exit") << r([](TestApiAdmin &a) {
            ruleazaAdmin(a.adminElevIesire(2, 1, u"2025-12-02"_s, u"Transfer"_s));
        }) << u"admin_elev_iesire"_s
           << QByteArray(R"({"id_elevi_siiir":2,"motivul_iesirii":1,"data_iesirii":"2025-12-02","mentiuni":"Transfer"})");
        // The arguments do not follow the body's order. After the remark come the exit date (empty
        // here), the entry date, the reason and last the status, while the body puts status and
        // entry date first. Swapping the two dates would compile and show up only here.
        QTest::newRow("mentions") << r([](TestApiAdmin &a) {
            ruleazaAdmin(a.adminElevMentiuni(2, u"Abandon .."_s, u""_s, u"2025-09-08"_s, 0, 0));
        }) << u"admin_elev_mentiuni"_s
           << QByteArray(R"({"id_elevi_siiir":2,"mentiuni":"Abandon ..","status_elev":0,"data_intrarii":"2025-09-08",)"
                         R"("data_iesirii":"","motivul_iesirii":0})");
        // With the last two arguments left out, the body has no email_corespondenta or
        // primesc_email key at all, so the request says nothing about notifications.
        QTest::newRow("data without notifications") << r([](TestApiAdmin &a) {
            ruleazaAdmin(a.adminElevDateSet(5, u"5091203044567"_s, u"DINU"_s, u"C"_s, u"ANDREI"_s, u""_s, u""_s));
        }) << u"admin_elev_date_set"_s
           << QByteArray(R"({"id_elevi_siiir":5,"cnp":"5091203044567","nume":"DINU","initiala_tatalui":"C",)"
                         R"("prenume1":"ANDREI","prenume2":"","prenume3":""})");
        // Giving an address adds both notification keys at the end, and false becomes 0 instead of
        // dropping the key.
        QTest::newRow("data with notifications off") << r([](TestApiAdmin &a) {
            ruleazaAdmin(a.adminElevDateSet(5, u"5091203044567"_s, u"DINU"_s, u"C"_s, u"ANDREI"_s, u""_s, u""_s,
                                            u"dinu@demo.ro"_s, false));
        }) << u"admin_elev_date_set"_s
           << QByteArray(R"({"id_elevi_siiir":5,"cnp":"5091203044567","nume":"DINU","initiala_tatalui":"C",)"
                         R"("prenume1":"ANDREI","prenume2":"","prenume3":"","email_corespondenta":"dinu@demo.ro","primesc_email":0})");
        // An empty address is still sent as an empty string; the key is not omitted.
        QTest::newRow("account e-mail") << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminContEmailSet(1, u""_s)); })
                                        << u"admin_cont_email_set"_s << QByteArray(R"({"id_elevi_siiir":1,"email":""})");
        QTest::newRow("reset") << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminContResetParola(1)); })
                               << u"admin_cont_reset_parola"_s << QByteArray(R"({"id_elevi_siiir":1})");
        QTest::newRow("delete") << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevSterge(4)); })
                                << u"admin_elev_sterge"_s << QByteArray(R"({"id_elevi_siiir":4})");
    }
    void writesSendTheirKeysInOrder()
    {
        QFETCH(OperatieAdmin, operatie);
        QFETCH(QString, action);
        QFETCH(QByteArray, corp);
        server().injectFault(action, fault(200, R"({"success":true,"data":{}})"));
        operatie(*m_api);
        const demo::RecordedRequest sent = server().last(action);
        QCOMPARE(sent.method, QByteArray("POST"));
        // The action goes in the URL query, not in the JSON body, which is why no expected body
        // mentions it.
        QCOMPARE(sent.query.queryItemValue(u"action"_s), action);
        // QJsonObject keeps its keys sorted, so a body built from one would put "blocat" ahead of
        // "id_elevi_siiir". Comparing raw bytes catches such a change, which a comparison of
        // parsed objects would miss.
        QCOMPARE(sent.body, corp);
        QVERIFY(sent.header("Content-Type").startsWith("application/json"));
        QCOMPARE(sent.header("Authorization").left(7), QByteArray("Bearer "));
    }

    void readsSendTheirQuery()
    {
        await(m_api->adminClase(5));
        QCOMPARE(server().last(u"admin_clase"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        await(m_api->adminElevi(5, 5011));
        const auto elevi = server().last(u"admin_elevi"_s);
        QCOMPARE(elevi.method, QByteArray("GET"));
        QCOMPARE(elevi.query.queryItemValue(u"id_clasa"_s), u"5011"_s);
        await(m_api->adminElevGet(1));
        QCOMPARE(server().last(u"admin_elev_get"_s).query.queryItemValue(u"id_elevi_siiir"_s), u"1"_s);
    }

    // A read whose "success" is false fails with the server's words instead of passing for
    // an empty list or the restricted rule.
    void plainReadsFailWhenSuccessIsFalse_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<OperatieAdmin>("operatie");
        QTest::newRow("classes") << u"admin_clase"_s << OperatieAdmin([](TestApiAdmin &a) { ruleazaAdmin(a.adminClase(5)); });
        QTest::newRow("pupils") << u"admin_elevi"_s << OperatieAdmin([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevi(5, 5011)); });
        QTest::newRow("reasons") << u"admin_motive_iesire"_s << OperatieAdmin([](TestApiAdmin &a) { ruleazaAdmin(a.adminMotiveIesire()); });
        QTest::newRow("rule") << u"admin_get_setari"_s << OperatieAdmin([](TestApiAdmin &a) { ruleazaAdmin(a.adminGetSetari()); });
    }
    void plainReadsFailWhenSuccessIsFalse()
    {
        QFETCH(QString, action);
        QFETCH(OperatieAdmin, operatie);
        // The reply carries a valid empty "data" as well, so a client that skipped the success
        // check would return an empty result or 0 and no message would appear.
        server().injectFault(action, fault(200, R"({"success":false,"message":"Sesiune expirată.","data":{}})"));
        QCOMPARE(mesajAdmin([&] { operatie(*m_api); }), u"Sesiune expirată."_s);
        // "success" that is not exactly false is not looked at.
        server().injectFault(action, fault(200, R"({"success":0,"data":{}})"));
        // Any exception here fails the row, so returning normally is the check. It also shows that
        // an empty "data" object is enough for all four reads.
        operatie(*m_api);
    }

    // Fixes how far a read tolerates gaps. For the setting, a missing value gives 0 and 1.7 is cut
    // to 1, not rounded to 2, but the string "1" is refused as malformed.
    void plainReadsReadMissingParts()
    {
        server().injectFault(u"admin_get_setari"_s, fault(200, R"({"success":true})"));
        QCOMPARE(await(m_api->adminGetSetari()), 0);
        server().injectFault(u"admin_get_setari"_s, fault(200, R"({"data":{"intro_absent_oricand":1.7}})"));
        QCOMPARE(await(m_api->adminGetSetari()), 1);
        server().injectFault(u"admin_get_setari"_s, fault(200, R"({"data":{"intro_absent_oricand":"1"}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->adminGetSetari()));
        // The reasons list accepts a reply without "data" and comes back empty. The class list
        // below is stricter: a null "clase" inside "data" is an empty list, but a missing "data"
        // is malformed.
        server().injectFault(u"admin_motive_iesire"_s, fault(200, R"({"success":true})"));
        QVERIFY(await(m_api->adminMotiveIesire()).isEmpty());
        server().injectFault(u"admin_clase"_s, fault(200, R"({"data":{"clase":null}})"));
        QVERIFY(await(m_api->adminClase(5)).isEmpty());
        server().injectFault(u"admin_clase"_s, fault(200, R"({"success":true})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->adminClase(5)));
        // A list element that is not an object spoils the whole reply; it is not skipped.
        server().injectFault(u"admin_elevi"_s, fault(200, R"({"data":{"elevi":[1]}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->adminElevi(5, 5011)));
    }

    // Pairs each call with the text shown when the server gives no message. adminElevGet() belongs
    // here although it reads, because it tests "success" like the writes. Empty arguments will do,
    // since the canned reply does not depend on them.
    void testedWritesUseTheirFixedTexts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<OperatieAdmin>("operatie");
        QTest::addColumn<QString>("text");
        const auto r = [](OperatieAdmin f) { return f; };
        QTest::newRow("lock") << u"admin_blocat_set"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminBlocatSet(1, true, 5)); }) << u"Eroare blocaj."_s;
        QTest::newRow("class") << u"admin_blocat_clasa"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminBlocatClasa(5, 5011, true)); }) << u"Eroare blocaj clasă."_s;
        QTest::newRow("get") << u"admin_elev_get"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevGet(1)); }) << u"Eroare la citire."_s;
        QTest::newRow("data") << u"admin_elev_date_set"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevDateSet(1, {}, {}, {}, {}, {}, {})); }) << u"Eroare la salvare date."_s;
        QTest::newRow("account") << u"admin_cont_email_set"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminContEmailSet(1, {})); }) << u"Eroare la salvare email."_s;
        QTest::newRow("reset") << u"admin_cont_reset_parola"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminContResetParola(1)); }) << u"Eroare la resetare parolă."_s;
        QTest::newRow("rule") << u"admin_set_absent_oricand"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminSetAbsentOricand(false)); }) << u"Eroare la salvare."_s;
        QTest::newRow("entry") << u"admin_elev_intrare"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevIntrare(5, 5011, {}, {}, {}, {}, {}, {}, {}, {})); }) << u"Eroare la adăugare elev."_s;
        QTest::newRow("exit") << u"admin_elev_iesire"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevIesire(1, 1, {}, {})); }) << u"Eroare la ieșire elev."_s;
        QTest::newRow("delete") << u"admin_elev_sterge"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevSterge(1)); }) << u"Eroare la ștergere."_s;
        QTest::newRow("mentions") << u"admin_elev_mentiuni"_s << r([](TestApiAdmin &a) { ruleazaAdmin(a.adminElevMentiuni(1, {}, {}, {}, 0, 1)); }) << u"Eroare la salvare."_s;
    }
    void testedWritesUseTheirFixedTexts()
    {
        QFETCH(QString, action);
        QFETCH(OperatieAdmin, operatie);
        QFETCH(QString, text);
        // The string "true" does not count as success: these calls need the boolean true, whereas
        // the plain reads fail only on an exact false. With no message in the reply, the fixed
        // text is used.
        server().injectFault(action, fault(200, R"({"success":"true"})"));
        QCOMPARE(mesajAdmin([&] { operatie(*m_api); }), text);
        // When the refusal has its own message, that message takes precedence over the fixed text.
        server().injectFault(action, fault(200, R"({"success":false,"message":"Refuzat de server."})"));
        QCOMPARE(mesajAdmin([&] { operatie(*m_api); }), u"Refuzat de server."_s);
    }

    void statusesAndBodies()
    {
        // Entry and personal data read every status below 600, so the refusal's own words arrive.
        server().injectFault(u"admin_elev_date_set"_s, fault(500, R"({"success":false,"message":"CNP duplicat."})"));
        QCOMPARE(mesajAdmin([&] { awaitVoid(m_api->adminElevDateSet(1, {}, {}, {}, {}, {}, {})); }), u"CNP duplicat."_s);
        // For personal data an HTML page at 200 ends in the fixed text. The lock call further down
        // treats unreadable text as a malformed reply, so the two kinds of write must not be
        // merged carelessly.
        server().injectFault(u"admin_elev_date_set"_s, fault(200, "<html>eroare</html>", "text/html"));
        QCOMPARE(mesajAdmin([&] { awaitVoid(m_api->adminElevDateSet(1, {}, {}, {}, {}, {}, {})); }),
                 u"Eroare la salvare date."_s);
        server().injectFault(u"admin_elev_intrare"_s, fault(409, R"({"success":false,"message":"Există deja."})"));
        QCOMPARE(mesajAdmin([&] { await(m_api->adminElevIntrare(5, 5011, {}, {}, {}, {}, {}, {}, {}, {})); }),
                 u"Există deja."_s);
        // Success without a new id is not an error; the id reads as 0. A caller therefore needs to
        // check for a positive id before using it.
        server().injectFault(u"admin_elev_intrare"_s, fault(200, R"({"success":true})"));
        QCOMPARE(await(m_api->adminElevIntrare(5, 5011, {}, {}, {}, {}, {}, {}, {}, {})), 0);
        // The other writes keep the 2xx rule: an error status is a transport failure.
        server().injectFault(u"admin_elev_iesire"_s, fault(500, R"({"success":false,"message":"x"})"));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, awaitVoid(m_api->adminElevIesire(1, 1, {}, {})));
        // Plain text at 200 is a malformed reply, not the fixed text.
        server().injectFault(u"admin_blocat_set"_s, fault(200, "ok", "text/plain"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->adminBlocatSet(1, true, 5)));
        // As with entry, a missing count of changed pupils reads as 0 and does not throw.
        server().injectFault(u"admin_blocat_set"_s, fault(200, R"({"success":true,"data":{}})"));
        QCOMPARE(await(m_api->adminBlocatSet(1, true, 5)), 0);
    }

    // ---- the stand-in, as the screens rely on it

    void standInKeepsTheCatalogue()
    {
        const QList<QJsonObject> clase = await(m_api->adminClase(5));
        QCOMPARE(clase.size(), 2);   // the unit's own classes of the year, no work group
        QCOMPARE(clase[0].value(u"denumire_clasa"_s).toString(), u"a V-a A"_s);
        QVERIFY(await(m_api->adminClase(4)).isEmpty());
        QCOMPARE(await(m_api->adminElevi(5, 5011)).size(), 5);   // with the pupil who left
        QCOMPARE(await(m_api->adminMotiveIesire()).size(), 5);

        // A lock lands on the teacher side's pupil.
        QCOMPARE(await(m_api->adminBlocatSet(2, true, 5)), 1);
        QCOMPARE(elevDinCatalog(2).value(u"blocat"_s).toInt(), 1);
        // The reply counts pupils whose lock changed, not the size of the class: five are listed
        // but 2 is returned. This relies on the lock set on pupil 2 just above.
        QCOMPARE(await(m_api->adminBlocatClasa(5, 5011, false)), 2);   // pupils 2 and 4 were locked
        QCOMPARE(elevDinCatalog(4).value(u"blocat"_s).toInt(), 0);

        // The setting is checked both in the store and through the API, then switched back on, so
        // later tests find it at 1.
        awaitVoid(m_api->adminSetAbsentOricand(false));
        QCOMPARE(server().store().document(u"cadre_catalog"_s).value(u"intro_absent_oricand"_s).toInt(), 0);
        QCOMPARE(await(m_api->adminGetSetari()), 0);
        awaitVoid(m_api->adminSetAbsentOricand(true));
        QCOMPARE(await(m_api->adminGetSetari()), 1);
    }

    void standInMovesPupils()
    {
        // The returned id is kept, since the rest of the test moves this same pupil through exit,
        // return and deletion.
        const int id = await(m_api->adminElevIntrare(5, 5012, u"5090610041239"_s, u"ALBU"_s, u""_s, u"IONUȚ"_s,
                                                     u"MIHAI"_s, u""_s, u"2025-12-01"_s, u""_s));
        QVERIFY(id > 0);
        // The store keeps one first-name field joined from the three parts. The empty third part
        // must not leave a trailing space.
        QCOMPARE(elevDinCatalog(id).value(u"prenume"_s).toString(), u"IONUȚ MIHAI"_s);
        QCOMPARE(mesajAdmin([&] {
                     await(m_api->adminElevIntrare(5, 5012, u"5090610041239"_s, u"ALBU"_s, {}, u"IONUȚ"_s, {}, {},
                                                   u"2025-12-01"_s, {}));
                 }),
                 u"Un elev cu acest CNP există deja în clasă."_s);
        // Only the last digit differs from the number accepted above. By the CNP rule the first
        // twelve digits, weighted 2 7 9 1 4 6 3 5 8 2 7 9, add up to 196, and 196 mod 11 is 9, so
        // a final 9 passes and a final 0 is refused.
        QCOMPARE(mesajAdmin([&] {
                     await(m_api->adminElevIntrare(5, 5012, u"5090610041230"_s, u"ALBU"_s, {}, u"ION"_s, {}, {},
                                                   u"2025-12-01"_s, {}));
                 }),
                 u"CNP invalid: cifra de control nu corespunde."_s);

        // Leaving does not remove the pupil: the row stays in the class list with status 0, and
        // reason 1 comes back as readable text.
        awaitVoid(m_api->adminElevIesire(id, 1, u"2025-12-10"_s, u"Plecat"_s));
        // Stays empty if the pupil is not listed. Status would then read as 0 as well, so it is
        // the reason text and the date below that prove the row was found.
        QJsonObject rand;
        for (const QJsonObject &e : await(m_api->adminElevi(5, 5012)))
            if (e.value(u"id_elevi_siiir"_s).toInt() == id)
                rand = e;
        QCOMPARE(rand.value(u"status_elev"_s).toInt(), 0);
        QCOMPARE(rand.value(u"motiv_iesire_text"_s).toString(), u"Transfer la altă unitate"_s);
        QCOMPARE(rand.value(u"data_iesirii"_s).toString(), u"2025-12-10"_s);

        // Status 1 with reason 0 and an empty exit date brings the pupil back. The empty date is
        // stored as null, and isNull() is false for a missing key, so the key itself must remain.
        awaitVoid(m_api->adminElevMentiuni(id, u"Revenit . ."_s, u""_s, u"2025-12-01"_s, 0, 1));
        QCOMPARE(elevDinCatalog(id).value(u"status_elev"_s).toInt(), 1);
        QVERIFY(elevDinCatalog(id).value(u"data_iesirii"_s).isNull());
        QCOMPARE(elevDinCatalog(id).value(u"mentiuni"_s).toString(), u"Revenit . ."_s);

        // A pupil with grades or absences stays; one without goes.
        QVERIFY(mesajAdmin([&] { awaitVoid(m_api->adminElevSterge(1)); }).startsWith(u"Elevul are note sau absențe"_s));
        // Works because this pupil was only just entered and has no grades or absences. It also
        // takes the added pupil out of the shared store again.
        awaitVoid(m_api->adminElevSterge(id));
        QVERIFY(elevDinCatalog(id).isEmpty());
    }

    void standInKeepsPersonalDataAndAccounts()
    {
        QJsonObject elev = await(m_api->adminElevGet(1));
        QCOMPARE(elev.value(u"cont"_s).toObject().value(u"exista"_s).toBool(), true);
        QCOMPARE(elev.value(u"email_corespondenta"_s).toString(), u"parinte.georgescu@demo.ro"_s);
        // Pupil 6 is the counterpart without an account; the reset at the end of this test is
        // refused for that reason.
        QCOMPARE(await(m_api->adminElevGet(6)).value(u"cont"_s).toObject().value(u"exista"_s).toBool(), false);

        QCOMPARE(mesajAdmin([&] {
                     awaitVoid(m_api->adminElevDateSet(1, u"6090315047890"_s, u"GEORGESCU"_s, u"M"_s, u"ANA"_s, {}, {}));
                 }),
                 u"CNP invalid: cifra de control nu corespunde."_s);
        // Shows that the request really went out, so the refusal came from the server and not from
        // a check in the client.
        QCOMPARE(server().requests().last().action, u"admin_elev_date_set"_s);
        // The same number with the right check digit: the weighted sum is 309, and 309 mod 11 is
        // 1. This call sets the correspondence address, while the next one sets the account's; the
        // reads below make sure the two stay separate.
        awaitVoid(m_api->adminElevDateSet(1, u"6090315047891"_s, u"GEORGESCU"_s, u"M"_s, u"ANA"_s, u"MARIA"_s, {},
                                          u"alt.parinte@demo.ro"_s, true));
        awaitVoid(m_api->adminContEmailSet(1, u"ana.elev@demo.ro"_s));
        awaitVoid(m_api->adminContResetParola(1));
        elev = await(m_api->adminElevGet(1));
        QCOMPARE(elev.value(u"prenume2"_s).toString(), u"MARIA"_s);
        QCOMPARE(elev.value(u"email_corespondenta"_s).toString(), u"alt.parinte@demo.ro"_s);
        QCOMPARE(elev.value(u"cont"_s).toObject().value(u"email"_s).toString(), u"ana.elev@demo.ro"_s);
        // adminContResetParola() returns no value, so the new password has to be read from the
        // store. Taking the first entry relies on pupil 1's account heading the list.
        const QJsonObject cont = server().store().list(u"conturi"_s, u"elevi"_s).first().toObject();
        QCOMPARE(cont.value(u"parola"_s).toString(), u"9898"_s);
        QVERIFY(mesajAdmin([&] { awaitVoid(m_api->adminContResetParola(6)); }).contains(u"nu are cont"_s));
    }

    void standInRefusesOtherUnits()
    {
        // A separate client, so the shared session is not replaced while this test tries out two
        // foreign ones.
        TestApiAdmin alta(m_demo.baseUrl());
        const QJsonObject login = await(alta.loginVeridan3(u"secretar"_s, u"test1234"_s, u"bc"_s, u"catalog"_s));
        alta.setAuth(login.value(u"data"_s).toObject().value(u"token"_s).toString(), u"bc"_s, UserType::veridan3);
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(alta.adminClase(5)));
        // Switches the same client to unit 102 in the main county. Its own classes are readable,
        // but class 5011 and pupil 1 belong to another unit, and both calls end in a transport
        // error.
        alta.setAuth(test_fixture::sesiuneUnitate(server(), 102), u"dd"_s, UserType::veridan3);
        QVERIFY(await(alta.adminClase(5)).isEmpty() == false);   // unit 102's own class
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(alta.adminElevi(5, 5011)));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(alta.adminBlocatSet(1, true, 5)));
        // Confirms in the store that the refused lock changed nothing.
        QCOMPARE(elevDinCatalog(1).value(u"blocat"_s).toInt(), 0);
    }

    // The own account: the mode word must be the session's, the new password is kept for the
    // next sign-in of that mode, the recovery address for the next read.
    void standInKeepsTheOwnAccount()
    {
        QCOMPARE(mesajAdmin([&] { awaitVoid(m_api->parolaSchimba(u"secretar"_s, u"demo1234"_s, u"noua12345"_s)); }),
                 u"Rolul cerut nu este cel al sesiunii."_s);
        QCOMPARE(mesajAdmin([&] { awaitVoid(m_api->parolaSchimba(u"catalog"_s, u"demo1234"_s, u"abc"_s)); }),
                 u"Parola nouă trebuie să aibă cel puțin 6 caractere."_s);
        // The shared client's session outlives its own password change: the calls after this one
        // go on using the old token.
        awaitVoid(m_api->parolaSchimba(u"catalog"_s, u"demo1234"_s, u"catalog99"_s));
        awaitVoid(m_api->parolaEmailSet(u"catalog@scoala1-demo.ro"_s));
        QCOMPARE(await(m_api->parolaEmailGet()).value(u"email_recuperare"_s).toString(), u"catalog@scoala1-demo.ro"_s);

        TestApiAdmin alt(m_demo.baseUrl());
        // A wrong password is an ordinary reply with "success" false, not an exception, so the
        // flag has to be examined.
        QVERIFY(!await(alt.loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"catalog"_s)).value(u"success"_s).toBool());
        QVERIFY(await(alt.loginVeridan3(u"secretar"_s, u"catalog99"_s, u"dd"_s, u"catalog"_s)).value(u"success"_s).toBool());
        // The secretariat's own password and address are untouched.
        const QJsonObject secretar = await(alt.loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        QVERIFY(secretar.value(u"success"_s).toBool());
        alt.setAuth(secretar.value(u"data"_s).toObject().value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
        QCOMPARE(await(alt.parolaEmailGet()).value(u"email_recuperare"_s).toString(), u"secretariat@scoala1-demo.ro"_s);
        // The store outlives this test, so the password is set back to the one initTestCase()
        // signs in with.
        awaitVoid(m_api->parolaSchimba(u"catalog"_s, u"catalog99"_s, u"demo1234"_s));
    }

    // The log and the use send the caller's keys as they stand, after the action.
    void reportReadsSendTheCallersKeys()
    {
        const net::Query filtre{{u"id_an_scolar"_s, 5}, {u"de_la"_s, u"2025-09-01"_s}, {u"pana_la"_s, u"2026-08-31"_s},
                                {u"id_clasa"_s, 0}, {u"stare"_s, u"netrimis"_s}};
        await(m_api->adminMailuri(filtre));
        const demo::RecordedRequest mail = server().last(u"admin_mailuri"_s);
        QCOMPARE(mail.method, QByteArray("GET"));
        // Five caller keys plus the action make 6, so nothing is added or dropped. The class id 0
        // counts too: a zero filter is sent, not treated as absent.
        QCOMPARE(mail.query.queryItems().size(), 6);
        QCOMPARE(mail.query.queryItems().first().second, u"admin_mailuri"_s);
        for (const net::QueryItem &item : filtre.items())
            QCOMPARE(mail.query.queryItemValue(item.key), item.value);
        const net::Query app{{u"id_an_scolar"_s, 5}, {u"id_clasa"_s, 5011}};
        await(m_api->adminAplicatie(app));
        QCOMPARE(server().last(u"admin_aplicatie"_s).query.queryItemValue(u"id_clasa"_s), u"5011"_s);
        await(m_api->adminAplicatieXlsx(app));
        QCOMPARE(server().last(u"admin_aplicatie_xlsx"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
    }

    // Only a ZIP passes as a workbook; any other status is read as an envelope, its body
    // decoded with replacement characters.
    void workbooksReadTheirStatusAndContent_data()
    {
        // An empty "asteptat" means the call must succeed and return the bytes unchanged;
        // otherwise it is the exact error message expected.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("asteptat");
        // "PK" followed by bytes 3 and 4 is the signature that opens a ZIP entry, and an .xlsx
        // file is a ZIP archive. The rest need not be a readable workbook.
        QTest::newRow("200 zip") << 200 << QByteArray("PK\x03\x04rest") << QString();
        QTest::newRow("200 empty") << 200 << QByteArray() << u"Serverul nu a trimis un fișier Excel."_s;
        QTest::newRow("200 envelope") << 200 << QByteArray(R"({"success":false,"message":"Sesiune expirată."})")
                                      << u"Sesiune expirată."_s;
        QTest::newRow("200 page") << 200 << QByteArray("<html>eroare</html>") << u"Serverul nu a trimis un fișier Excel."_s;
        QTest::newRow("404 envelope") << 404 << QByteArray(R"({"success":false,"message":"Nu există date."})")
                                      << u"Nu există date."_s;
        QTest::newRow("502 empty") << 502 << QByteArray() << u"Eroare server (HTTP 502)."_s;
        // At an error status "success": true does not rescue the reply; without a message the
        // generic text with the status number is used.
        QTest::newRow("500 success true") << 500 << QByteArray(R"({"success":true})") << u"Eroare server (HTTP 500)."_s;
        // Byte 0xFF cannot occur in UTF-8, so it decodes to U+FFFD while the rest of the envelope
        // stays readable. The literal is split because a raw string would not interpret the
        // escape.
        QTest::newRow("500 not UTF-8") << 500 << QByteArray(R"({"success":false,"message":"E)" "\xff" R"("})")
                                       << u"E\uFFFD"_s;
    }
    void workbooksReadTheirStatusAndContent()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, asteptat);
        const net::Query filtre{{u"id_an_scolar"_s, 5}, {u"id_clasa"_s, 0}};
        for (const QString &action : {u"admin_mailuri_xlsx"_s, u"admin_aplicatie_xlsx"_s}) {
            // Every row has the same content type, even the HTML and JSON ones, so the client has
            // to decide from the status and the bytes.
            server().injectFault(action, fault(status, corp, QByteArray("application/octet-stream")));
            const auto apel = [&] {
                return action == u"admin_mailuri_xlsx" ? await(m_api->adminMailuriXlsx(filtre))
                                                       : await(m_api->adminAplicatieXlsx(filtre));
            };
            if (asteptat.isEmpty())
                QCOMPARE(apel(), corp);
            else
                QCOMPARE(mesajAdmin([&] { apel(); }), asteptat);
        }
    }

    // The stand-in builds both from the unit's pupils and refuses another unit's class.
    void standInAnswersTheLogAndTheUse()
    {
        server().store().setAzi(QDate(2026, 3, 10));
        const net::Query unitate{{u"id_an_scolar"_s, 5}, {u"de_la"_s, u"2025-09-01"_s}, {u"pana_la"_s, u"2026-08-31"_s},
                                 {u"id_clasa"_s, 0}};
        const QJsonObject mail = await(m_api->adminMailuri(unitate));
        const QJsonArray elevi = mail.value(u"elevi"_s).toArray();
        QVERIFY(elevi.size() >= 6);
        // The total exceeds the limit, so this data exercises truncation: the list holds exactly
        // "limit" messages while "total" still reports them all.
        QVERIFY(mail.value(u"limita"_s).toInt() < mail.value(u"total"_s).toInt());
        QCOMPARE(mail.value(u"emailuri"_s).toArray().size(), mail.value(u"limita"_s).toInt());
        QCOMPARE(mail.value(u"stari"_s).toArray().size(), 6);
        QVERIFY(mail.value(u"istoric_activ"_s).toBool());
        bool iesit = false, faraAdresa = false;
        for (const QJsonValue &e : elevi) {
            // The default of 1 keeps a pupil without the status key from being counted as having
            // left. A missing address is recognised by the absent key, not by an empty string.
            iesit |= e.toObject().value(u"status_elev"_s).toInt(1) == 0;
            faraAdresa |= !e.toObject().contains(u"email"_s);
        }
        QVERIFY(iesit && faraAdresa);
        // Works on a copy, because the unfiltered query is needed again for the workbook below.
        net::Query doarReturnate = unitate;
        doarReturnate.set({u"stare"_s, u"returnat"_s});
        for (const QJsonValue &m : await(m_api->adminMailuri(doarReturnate)).value(u"emailuri"_s).toArray())
            QVERIFY(m.toObject().value(u"trimis"_s).toInt() >= 4);

        const QJsonObject app = await(m_api->adminAplicatie(net::Query{{u"id_an_scolar"_s, 5}, {u"id_clasa"_s, 0}}));
        QCOMPARE(app.value(u"stari"_s).toArray().size(), 5);
        QCOMPARE(app.value(u"prag_zile"_s).toInt(), 30);
        QVERIFY(!app.value(u"clase"_s).toArray().isEmpty());
        QVERIFY(await(m_api->adminMailuriXlsx(unitate)).startsWith("PK"));

        // Class 7021 belongs to another unit. The JSON read and the workbook fail with the same
        // server message, unlike the class and lock calls in standInRefusesOtherUnits(), which end
        // in a transport error.
        const net::Query straina{{u"id_an_scolar"_s, 5}, {u"id_clasa"_s, 7021}};
        QCOMPARE(mesajAdmin([&] { await(m_api->adminAplicatie(straina)); }), u"Clasa sau elevul nu aparține unității dvs."_s);
        QCOMPARE(mesajAdmin([&] { await(m_api->adminAplicatieXlsx(straina)); }),
                 u"Clasa sau elevul nu aparține unității dvs."_s);
        server().store().setAzi(std::nullopt);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include that follows is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstApiAdmin)
#include "tst_api_admin.moc"
