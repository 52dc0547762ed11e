/*
 * Sends the isjAdmin calls of an API client to a demo server, then checks both the request the
 * server recorded and the value the client made of the reply. One client, one server and one copy
 * of the starting document are shared by all tests. The document is put back and the recorded
 * requests and faults are dropped before each test, so the expected counts and ids hold whatever
 * ran earlier. Refusals reach the tests as AppError and are compared by their message text.
 */
#include "core/api/api_isj_admin.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class TestApiIsjAdmin final : public ApiIsjAdmin
{
public:
    // ApiCore is a virtual base, so this most derived class has to construct it itself; an
    // initializer in ApiIsjAdmin would be ignored here.
    explicit TestApiIsjAdmin(QString base) : ApiCore(std::move(base)) {}
};

// Opens the session directly on the server, without a login request, and returns its token for
// setAuth. The defaults give the accepted administrator; the refusal tests pass another mod or
// judet.
QString sesiuneIsjAdmin(demo::DemoServer &server, const QString &mod = u"isjAdmin"_s, const QString &judet = u"dd"_s)
{
    demo::Session s;
    s.judet = judet;
    s.tip = u"veridan3"_s;
    s.mod = mod;
    return server.openSession(s).token;
}

// Awaits the task, drops its result and returns the message of the AppError it throws. Without an
// error it returns a fixed text, so a comparison with an expected refusal fails readably. Other
// exceptions pass through.
template<typename T>
QString mesajApiIsj(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

} // namespace

// The administrator's requests as they leave, and how their replies are read, against the stand-in.
class TstApiIsjAdmin : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed before the server it talks to.
    std::unique_ptr<TestApiIsjAdmin> m_api;
    QJsonObject m_doc;

    demo::RecordedRequest ultima(const QString &action) { return m_demo.server.last(action); }

private Q_SLOTS:
    // The document is copied before any test has written to it; init() relies on that copy being
    // the untouched state.
    void initTestCase()
    {
        m_api = std::make_unique<TestApiIsjAdmin>(m_demo.baseUrl());
        m_api->setAuth(sesiuneIsjAdmin(m_demo.server), u"dd"_s, UserType::veridan3);
        m_doc = m_demo.server.store().document(u"isj_admin"_s);
    }
    // Qt Test calls this before each test function and again for each data row, so a fault
    // injected for one row can't answer the next.
    void init()
    {
        m_demo.server.store().setDocument(u"isj_admin"_s, m_doc);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void listsAndSavesAccounts()
    {
        const QList<QJsonObject> conturi = await(m_api->isjAdminUtilizatori());
        QCOMPARE(conturi.size(), 5);
        QCOMPARE(conturi.first().value(u"este_admin"_s).toString(), u"1"_s);
        // Id 0 asks for a new account. Five exist, so the reply is expected to carry id 6. The
        // flags leave as numbers but are listed back as text: curriculum 1 returns as "1".
        QJsonObject nou{{u"id_users2"_s, 0}, {u"userul2"_s, u"nou@isj.ro"_s}, {u"numele"_s, u"Pop"_s},
                        {u"prenumele"_s, u"Ana"_s}, {u"parola"_s, u"secret1"_s}, {u"valid"_s, 1},
                        {u"mru"_s, 0}, {u"curriculum"_s, 1}, {u"conta"_s, 0}};
        const int id = await(m_api->isjAdminSalveaza(nou));
        QCOMPARE(id, 6);
        const demo::RecordedRequest r = ultima(u"isj_admin_salveaza"_s);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.json.toObject().value(u"parola"_s).toString(), u"secret1"_s);
        // The stand-in keeps no password and sends none back.
        const QList<QJsonObject> dupa = await(m_api->isjAdminUtilizatori());
        QCOMPARE(dupa.last().value(u"curriculum"_s).toString(), u"1"_s);
        QVERIFY(!dupa.last().contains(u"parola"_s));
    }

    // Text "14" and number 14 must both give 14, while "14b" and a missing id must give 0 rather
    // than a partial 14 or an error.
    void readsTheAccountIdThroughItsText_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<int>("id");
        QTest::newRow("text") << QByteArray(R"({"success":true,"data":{"id_users2":"14"}})") << 14;
        QTest::newRow("number") << QByteArray(R"({"success":true,"data":{"id_users2":14}})") << 14;
        QTest::newRow("not whole") << QByteArray(R"({"success":true,"data":{"id_users2":"14b"}})") << 0;
        QTest::newRow("absent") << QByteArray(R"({"success":true,"data":{}})") << 0;
    }
    void readsTheAccountIdThroughItsText()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(int, id);
        // The injected reply replaces the server's own answer, so only the client's reading of the
        // id is under test.
        m_demo.server.injectFault(u"isj_admin_salveaza"_s, fault(200, raspuns));
        QCOMPARE(await(m_api->isjAdminSalveaza(QJsonObject{{u"id_users2"_s, 2}})), id);
    }

    void theAdminAccountIsNeitherRenamedNorInvalidated()
    {
        const QJsonObject admin = await(m_api->isjAdminUtilizatori()).first();
        QJsonObject corp = admin;
        corp.insert(u"userul2"_s, u"altul"_s);
        QCOMPARE(mesajApiIsj(m_api->isjAdminSalveaza(corp)), u"Contul „admin” nu se redenumește."_s);
        // Starts again from the listed record, so the second refusal comes from valid alone and
        // not from the changed name.
        corp = admin;
        corp.insert(u"valid"_s, 0);
        QCOMPARE(mesajApiIsj(m_api->isjAdminSalveaza(corp)), u"Contul „admin” rămâne valid."_s);
    }

    void readsMonthsUnitsAndChildren()
    {
        const QJsonArray luni = await(m_api->isjAdminAjpisLuni());
        QCOMPARE(luni.size(), 3);
        const QJsonArray unitati = await(m_api->isjAdminAjpisUnitati(5, 10));
        QCOMPARE(ultima(u"isj_admin_ajpis_unitati"_s).query.queryItemValue(u"id_anull"_s), u"5"_s);
        QCOMPARE(ultima(u"isj_admin_ajpis_unitati"_s).query.queryItemValue(u"luna"_s), u"10"_s);
        QCOMPARE(unitati.size(), 3);
        QVERIFY(!unitati.last().toObject().contains(u"id_unit_sc"_s));

        const QJsonArray elevi = await(m_api->isjAdminAjpisElevi(5, 10, 101));
        QCOMPARE(elevi.size(), 4);
        const QUrlQuery q = ultima(u"isj_admin_ajpis_elevi"_s).query;
        QCOMPARE(q.queryItemValue(u"id_unit_sc"_s), u"101"_s);
        // The anexa2 parameter is left out entirely unless the last argument is true.
        QVERIFY(!q.hasQueryItem(u"anexa2"_s));

        await(m_api->isjAdminAjpisElevi(5, 10, 0, u"DD0907"_s));
        QCOMPARE(ultima(u"isj_admin_ajpis_elevi"_s).query.queryItemValue(u"cod"_s), u"DD0907"_s);
    }

    void theAnnexAsksTheWholeMonth()
    {
        // Unit -1 is sent as it stands, together with the flag, and brings nine rows where unit
        // 101 alone brought four.
        const QJsonArray elevi = await(m_api->isjAdminAjpisElevi(5, 10, -1, QString(), true));
        const QUrlQuery q = ultima(u"isj_admin_ajpis_elevi"_s).query;
        QCOMPARE(q.queryItemValue(u"anexa2"_s), u"1"_s);
        QCOMPARE(q.queryItemValue(u"id_unit_sc"_s), u"-1"_s);
        QCOMPARE(elevi.size(), 9);
        QCOMPARE(elevi.first().toObject().value(u"luna_text"_s).toString(), u"Octombrie 2025"_s);
    }

    void locksSendABooleanAndAUnitOnlyWhenGiven()
    {
        const int unitate = await(m_api->isjAdminAjpisBlocheaza(5, 10, true, 101));
        QJsonObject corp = ultima(u"isj_admin_ajpis_blocheaza"_s).json.toObject();
        // QJsonValue comparison is strict about type, so a 1 sent in place of true would fail
        // here.
        QCOMPARE(corp.value(u"blocat"_s), QJsonValue(true));
        QCOMPARE(corp.value(u"id_unit_sc"_s), QJsonValue(101));
        QVERIFY(unitate > 0);
        const int luna = await(m_api->isjAdminAjpisBlocheaza(5, 10, true));
        corp = ultima(u"isj_admin_ajpis_blocheaza"_s).json.toObject();
        QVERIFY(!corp.contains(u"id_unit_sc"_s));
        // Of the month's nine, the unit's four and one more were locked already.
        QCOMPARE(luna, 4);
        // The result counts only rows whose state changed: locking again gives 0, and unlocking
        // then gives all nine.
        QCOMPARE(await(m_api->isjAdminAjpisBlocheaza(5, 10, true)), 0);
        QCOMPARE(await(m_api->isjAdminAjpisBlocheaza(5, 10, false)), 9);
        QCOMPARE(ultima(u"isj_admin_ajpis_blocheaza"_s).json.toObject().value(u"blocat"_s), QJsonValue(false));
    }

    void modulesAreAddedLockedAndDeleted()
    {
        QJsonObject lista = await(m_api->isjAdminAlocLista());
        QCOMPARE(lista.value(u"randuri"_s).toArray().size(), 2);
        QJsonObject nou{{u"id"_s, 0}, {u"anull"_s, 5}, {u"semestrul"_s, 3}, {u"blocat"_s, false}};
        await(m_api->isjAdminAlocSalveaza(nou));
        QCOMPARE(mesajApiIsj(m_api->isjAdminAlocSalveaza(nou)), u"Modulul este deja în listă."_s);
        // Id 3 is the module just added after the two listed ones, so this save updates it and
        // isn't refused as a duplicate. The year and semester go as text this time, and are
        // accepted too.
        QJsonObject lacat{{u"id"_s, 3}, {u"anull"_s, u"5"_s}, {u"semestrul"_s, u"3"_s}, {u"blocat"_s, true}};
        await(m_api->isjAdminAlocSalveaza(lacat));
        lista = await(m_api->isjAdminAlocLista());
        QCOMPARE(lista.value(u"randuri"_s).toArray().last().toObject().value(u"blocat"_s), QJsonValue(true));
        await(m_api->isjAdminAlocSterge(3));
        // Compares the whole body, so any key besides id would fail.
        QCOMPARE(ultima(u"isj_admin_aloc_sterge"_s).json.toObject(), (QJsonObject{{u"id"_s, 3}}));
        QCOMPARE(await(m_api->isjAdminAlocLista()).value(u"randuri"_s).toArray().size(), 2);
    }

    // Each row changes one thing, the mod or the county, so each condition is shown to refuse by
    // itself.
    void onlyTheCountysAdministratorIsAnswered_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("judet");
        QTest::newRow("HR service") << u"mru"_s << u"dd"_s;
        QTest::newRow("another county") << u"isjAdmin"_s << u"bc"_s;
    }
    void onlyTheCountysAdministratorIsAnswered()
    {
        QFETCH(QString, mod);
        QFETCH(QString, judet);
        // A separate client keeps the shared one signed in as the proper administrator.
        TestApiIsjAdmin altul(m_demo.baseUrl());
        altul.setAuth(sesiuneIsjAdmin(m_demo.server, mod, judet), judet, UserType::veridan3);
        const QString refuz = u"Doar administratorul ISJ al județului are acces."_s;
        QCOMPARE(mesajApiIsj(altul.isjAdminUtilizatori()), refuz);
        QCOMPARE(mesajApiIsj(altul.isjAdminAjpisBlocheaza(5, 10, true)), refuz);
        QCOMPARE(mesajApiIsj(altul.isjAdminAlocSterge(1)), refuz);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included after the class;
// without it the meta-object code would be missing at link time.
QTEST_MAIN(TstApiIsjAdmin)
#include "tst_api_isj_admin.moc"
