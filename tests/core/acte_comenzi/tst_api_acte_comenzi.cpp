/*
 * Drives the orders' API clients against a demo server and checks both sides of an exchange. Two
 * clients share the server, one signed in for school unit 101 and one for the county's
 * administrator, so what one changes the other sees. A test awaits a call, then asks the server
 * for the last request recorded under that action, or lists the orders again to see the effect.
 * Refusals arrive as AppError and are turned into text for comparison. Before each test or data
 * row init puts the starting document back, so no test depends on another's changes.
 */
#include "core/api/api_isj_admin.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class TestApiActe final : public ApiIsjAdmin
{
public:
    // ApiCore is constructed here although the direct base is ApiIsjAdmin: it is a virtual base,
    // which the most derived class has to initialise.
    explicit TestApiActe(QString base) : ApiCore(std::move(base)) {}
};

// Opens a session on the server and returns its token, which the callers hand to setAuth together
// with the same county. The inspectorate's accounts use unit 0.
QString sesiuneActe(demo::DemoServer &server, int idUnitate, const QString &mod, const QString &judet = u"dd"_s)
{
    demo::Session s;
    s.judet = judet;
    s.tip = u"veridan3"_s;
    s.mod = mod;
    s.idUnitate = idUnitate;
    return server.openSession(s).token;
}

// Awaits the call and returns the refusal's message. A call that succeeds gives a fixed text that
// no test expects, so a missing refusal fails the comparison. Exceptions other than AppError pass
// through.
template<typename T>
QString mesajApiActe(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

QJsonObject dupaIdActe(const QJsonArray &comenzi, int id)
{
    for (const QJsonValue &v : comenzi)
        if (v.toObject().value(u"id"_s).toInt() == id)
            return v.toObject();
    // An empty object means not found; the deletion check relies on that.
    return {};
}

} // namespace

// The orders' requests as they leave, how the replies are read, and the stand-in's rules.
class TstApiActeComenzi : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Both clients are made in initTestCase, from the server's address. Declared after m_demo,
    // they are destroyed before it.
    std::unique_ptr<TestApiActe> m_scoala;
    std::unique_ptr<TestApiActe> m_isj;
    QJsonObject m_doc;

    demo::RecordedRequest ultima(const QString &action) { return m_demo.server.last(action); }
    QJsonArray comenziScoala() { return await(m_scoala->acteComenziLista()).value(u"comenzi"_s).toArray(); }
    QJsonArray comenziJudet() { return await(m_isj->isjAdminActeComenzi()).value(u"comenzi"_s).toArray(); }

private Q_SLOTS:
    // Runs once, ahead of the first init, so m_doc holds the document as it was before any test
    // changed it.
    void initTestCase()
    {
        m_scoala = std::make_unique<TestApiActe>(m_demo.baseUrl());
        m_scoala->setAuth(sesiuneActe(m_demo.server, 101, u"secretar"_s), u"dd"_s, UserType::veridan3);
        m_isj = std::make_unique<TestApiActe>(m_demo.baseUrl());
        m_isj->setAuth(sesiuneActe(m_demo.server, 0, u"isjAdmin"_s), u"dd"_s, UserType::veridan3);
        m_doc = m_demo.server.store().document(u"acte_comenzi"_s);
    }
    // Faults are cleared as well, so an injected reply that was not used up cannot answer a call
    // in the next test.
    void init()
    {
        m_demo.server.store().setDocument(u"acte_comenzi"_s, m_doc);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void theUnitSeesOnlyItsOwnOrders()
    {
        const QJsonObject data = await(m_scoala->acteComenziLista());
        QCOMPARE(ultima(u"actecom_lista"_s).method, QByteArray("GET"));
        const QJsonArray comenzi = data.value(u"comenzi"_s).toArray();
        QCOMPARE(comenzi.size(), 3);
        const QJsonObject a = comenzi.at(0).toObject();
        QCOMPARE(a.value(u"promotia"_s).toString(), u"2026"_s);
        QCOMPARE(a.value(u"id_tip"_s).toInt(), 1);
        // The type matters: ac::blocat counts nothing but the JSON value true, so a 1 sent by the
        // server would read as not sent.
        QVERIFY(a.value(u"blocat"_s).isBool());
        QVERIFY(!data.value(u"promotii"_s).toArray().isEmpty());
        QCOMPARE(data.value(u"tipuri"_s).toArray().size(), 5);
    }

    void savesDeletesAndTicks()
    {
        // Id 0 asks for a new order; after it come promotion, kind and number. The server gives
        // the new order its own id, here 10.
        const int id = await(m_scoala->acteComenziSalveaza(0, 2, 3, 12));
        QCOMPARE(id, 10);
        const demo::RecordedRequest r = ultima(u"actecom_salveaza"_s);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.json.toObject(), (QJsonObject{{u"id"_s, 0}, {u"promotia"_s, 2}, {u"tip"_s, 3}, {u"numarul"_s, 12}}));
        // A non-zero id changes that order and comes back the same. The kind goes out as an id and
        // is listed by name, so 2 is read back as „Diplomă de bacalaureat”.
        QCOMPARE(await(m_scoala->acteComenziSalveaza(id, 1, 2, 7)), id);
        QJsonObject noua = dupaIdActe(comenziScoala(), id);
        QCOMPARE(noua.value(u"tip"_s).toString(), u"Diplomă de bacalaureat"_s);
        QCOMPARE(noua.value(u"numarul"_s).toInt(), 7);

        await(m_scoala->acteComenziBlocat(id, true));
        QCOMPARE(ultima(u"actecom_blocat"_s).json.toObject(), (QJsonObject{{u"id"_s, id}, {u"blocat"_s, true}}));
        QCOMPARE(dupaIdActe(comenziScoala(), id).value(u"blocat"_s), QJsonValue(true));
        // A sent order is neither changed nor deleted until it is unticked.
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSalveaza(id, 1, 2, 8)),
                 u"Comanda este trimisă la ISJ: scoateți bifa „Blocat” ca s-o schimbați."_s);
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSterge(id)),
                 u"Comanda este trimisă la ISJ: scoateți bifa „Blocat” ca s-o schimbați."_s);
        await(m_scoala->acteComenziBlocat(id, false));
        QCOMPARE(ultima(u"actecom_blocat"_s).json.toObject().value(u"blocat"_s), QJsonValue(false));
        await(m_scoala->acteComenziSterge(id));
        QCOMPARE(ultima(u"actecom_sterge"_s).json.toObject(), (QJsonObject{{u"id"_s, id}}));
        QVERIFY(dupaIdActe(comenziScoala(), id).isEmpty());
    }

    void theServersIdIsReadThroughItsText_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<int>("id");
        QTest::newRow("number") << QByteArray(R"({"success":true,"data":{"id":14}})") << 14;
        QTest::newRow("text") << QByteArray(R"({"success":true,"data":{"id":"15"}})") << 15;
        // Without a usable id the client returns 0 and raises no error, so a caller cannot take 0
        // for a saved order's id.
        QTest::newRow("missing") << QByteArray(R"({"success":true,"data":{}})") << 0;
        QTest::newRow("not a number") << QByteArray(R"({"success":true,"data":{"id":"x"}})") << 0;
    }
    void theServersIdIsReadThroughItsText()
    {
        QFETCH(QByteArray, raspuns);
        // Status 200 makes this a successful reply with a chosen body, so the reading of the id is
        // tested and not the error path.
        m_demo.server.injectFault(u"actecom_salveaza"_s, fault(200, raspuns));
        QTEST(await(m_scoala->acteComenziSalveaza(0, 2, 3, 1)), "id");
    }

    void lockedOrdersAndOtherUnitsAreRefused()
    {
        const QString isj = u"Comanda este blocată de inspectorat și nu se mai poate schimba."_s;
        // Order 3 is locked by the inspectorate and order 4 is another unit's. Changing, deleting
        // and ticking are refused for both, even setting a tick on the locked one.
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSalveaza(3, 1, 1, 5)), isj);
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSterge(3)), isj);
        QCOMPARE(mesajApiActe(m_scoala->acteComenziBlocat(3, true)), isj);
        const QString alta = u"Comanda aparține altei unități."_s;
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSalveaza(4, 2, 4, 1)), alta);
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSterge(4)), alta);
        QCOMPARE(mesajApiActe(m_scoala->acteComenziBlocat(4, false)), alta);
        // Id 0 names no existing order, so these two calls reach the checks on the values: an
        // unknown promotion, then a number below 1.
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSalveaza(0, 99, 1, 1)), u"Promoția nu există."_s);
        QCOMPARE(mesajApiActe(m_scoala->acteComenziSalveaza(0, 2, 1, 0)),
                 u"Numărul de acte trebuie să fie cel puțin 1."_s);
        // The inspectorate's account has no orders of its own.
        QCOMPARE(mesajApiActe(m_isj->acteComenziLista()), u"Doar o unitate școlară își poate comanda acte de studii."_s);
    }

    void theCountysListAndItsLocks()
    {
        const QJsonObject data = await(m_isj->isjAdminActeComenzi());
        QCOMPARE(ultima(u"isj_admin_actecom_lista"_s).method, QByteArray("GET"));
        QCOMPARE(data.value(u"blocare_isj"_s), QJsonValue(true));
        const QJsonArray comenzi = data.value(u"comenzi"_s).toArray();
        // The other county's order is not listed.
        QCOMPARE(comenzi.size(), 8);
        QCOMPARE(dupaIdActe(comenzi, 4).value(u"unitate"_s).toString(), u"Liceul Tehnologic „Ion Creangă” Demo"_s);
        QVERIFY(!dupaIdActe(comenzi, 8).contains(u"numarul"_s));

        // Of 2, 3 and 9, only 2 changes: 3 is locked already, 9 is another county's.
        QCOMPARE(await(m_isj->isjAdminActeComenziBlocheaza({2, 3, 9}, true)), 1);
        const demo::RecordedRequest r = ultima(u"isj_admin_actecom_blocheaza"_s);
        QCOMPARE(r.method, QByteArray("POST"));
        // All three ids leave the client; passing over 3 and 9 is the server's doing, and the 1
        // returned above counts changes, not ids sent.
        QCOMPARE(r.json.toObject(),
                 (QJsonObject{{u"ids"_s, QJsonArray{2, 3, 9}}, {u"blocat_isj"_s, true}}));
        QCOMPARE(dupaIdActe(comenziJudet(), 2).value(u"blocat_isj"_s), QJsonValue(true));
        // The unit can no longer untick it.
        QCOMPARE(mesajApiActe(m_scoala->acteComenziBlocat(2, false)),
                 u"Comanda este blocată de inspectorat și nu se mai poate schimba."_s);
        // Both are locked by now, 2 through the call above and 3 from the start, so both change.
        // The unit can then untick order 2 again.
        QCOMPARE(await(m_isj->isjAdminActeComenziBlocheaza({2, 3}, false)), 2);
        QCOMPARE(ultima(u"isj_admin_actecom_blocheaza"_s).json.toObject().value(u"blocat_isj"_s), QJsonValue(false));
        await(m_scoala->acteComenziBlocat(2, false));
    }

    void changedCountIsReadThroughItsText_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<int>("schimbate");
        QTest::newRow("number") << QByteArray(R"({"success":true,"data":{"schimbate":3}})") << 3;
        QTest::newRow("text") << QByteArray(R"({"success":true,"data":{"schimbate":"3"}})") << 3;
        QTest::newRow("missing") << QByteArray(R"({"success":true,"data":{}})") << 0;
    }
    // A count sent as text must read like a number, and a missing one reads as 0, the same as
    // nothing changed.
    void changedCountIsReadThroughItsText()
    {
        QFETCH(QByteArray, raspuns);
        m_demo.server.injectFault(u"isj_admin_actecom_blocheaza"_s, fault(200, raspuns));
        QTEST(await(m_isj->isjAdminActeComenziBlocheaza({1}, true)), "schimbate");
    }

    void aCountyWithoutTheLockSaysSoAndRefusesIt()
    {
        // The change goes into a copy, so m_doc stays fit for the next init. Order 2 can be locked
        // in the starting document, so the refusal comes from this setting alone.
        QJsonObject doc = m_doc;
        doc.insert(u"blocare_isj"_s, false);
        m_demo.server.store().setDocument(u"acte_comenzi"_s, doc);
        QCOMPARE(await(m_isj->isjAdminActeComenzi()).value(u"blocare_isj"_s), QJsonValue(false));
        QCOMPARE(mesajApiActe(m_isj->isjAdminActeComenziBlocheaza({2}, true)),
                 u"Blocarea de către inspectorat nu este pregătită pe acest județ."_s);
    }

    void onlyTheCountysAdministratorIsAnswered_data()
    {
        QTest::addColumn<int>("unitate");
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("judet");
        // The first two rows have the right county but another mode; the last has the right mode
        // but another county.
        QTest::newRow("a school") << 101 << u"secretar"_s << u"dd"_s;
        QTest::newRow("HR service") << 0 << u"mru"_s << u"dd"_s;
        QTest::newRow("another county") << 0 << u"isjAdmin"_s << u"bc"_s;
    }
    void onlyTheCountysAdministratorIsAnswered()
    {
        QFETCH(int, unitate);
        QFETCH(QString, mod);
        QFETCH(QString, judet);
        TestApiActe altul(m_demo.baseUrl());
        // Session and client get the same county, so the refusal is about the account's rights and
        // not a mismatch between the two.
        altul.setAuth(sesiuneActe(m_demo.server, unitate, mod, judet), judet, UserType::veridan3);
        const QString refuz = u"Doar administratorul ISJ al județului are acces."_s;
        QCOMPARE(mesajApiActe(altul.isjAdminActeComenzi()), refuz);
        QCOMPARE(mesajApiActe(altul.isjAdminActeComenziBlocheaza({2}, true)), refuz);
        // Read through the administrator's own client: order 2 must still be unlocked, which shows
        // that the refused call changed nothing.
        QCOMPARE(dupaIdActe(comenziJudet(), 2).value(u"blocat_isj"_s), QJsonValue(false));
    }
};

QTEST_GUILESS_MAIN(TstApiActeComenzi)
#include "tst_api_acte_comenzi.moc"
