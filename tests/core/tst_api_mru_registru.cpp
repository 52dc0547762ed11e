/*
 * Drives the unit register's client calls against a demo server and checks both the requests that
 * leave and the state they leave behind. init() builds a new server and a new client signed in
 * with an "mru" session, so a case may change units without disturbing the next one. A case calls
 * a client method, waits for its coroutine with await or awaitVoid, then inspects the recorded
 * request or reads the register back with a second call. Refusals arrive as AppError, and two
 * helpers turn them into text that can be compared.
 */
#include "foundation/api_errors.h"
#include "core/api/api_mru.h"
#include "core/mru/registru_unitati.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
namespace ru = registru_unitati;

namespace {

class TestApiRegUnit final : public ApiMru
{
public:
    // Names ApiCore directly although the class derives from ApiMru: ApiCore is a virtual base, so
    // the most derived class has to construct it.
    explicit TestApiRegUnit(QString base) : ApiCore(std::move(base)) {}
    // Sends a body exactly as the test wrote it, bypassing the 0/1 conversion that mruUnitateValid
    // applies to its bool arguments.
    QCoro::Task<QJsonObject> postBrut(QString action, QJsonObject corp) { return _bibPost(action, corp); }
};

// Opens the session on the server object itself, without a login request, and hands back just its
// token. The default unit id 0 is used for county accounts; the school account in the access table
// passes 101.
QString sesiuneRegUnit(demo::DemoServer &server, const QString &mod, int idUnitate = 0)
{
    demo::Session s;
    s.judet = u"dd"_s;
    s.tip = u"veridan3"_s;
    s.mod = mod;
    s.idUnitate = idUnitate;
    return server.openSession(s).token;
}

// Runs the task to its end and returns the refusal's text. A call that succeeds yields the
// sentinel at the end, which matches no expected message, so an unexpected success fails the
// comparison visibly. Exceptions other than AppError pass through and fail the test.
template<typename T>
QString mesajRegUnit(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

// The same for a task without a result, which is waited on with awaitVoid.
QString mesajVoidRegUnit(QCoro::Task<> &&task)
{
    try {
        awaitVoid(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

// Each structure's id with its validity, as the stand-in now lists them.
QMap<int, int> valideRegUnit(const QJsonObject &raspuns)
{
    // QMap keeps its keys sorted, so values() follows the structure ids whatever order the reply
    // used. A repeated id would overwrite its first entry, so comparing with a list of nine values
    // also proves nine distinct ids.
    QMap<int, int> m;
    for (const QJsonValue &v : raspuns.value(u"structuri"_s).toArray())
        m.insert(v.toObject().value(u"is_structuri"_s).toInt(), v.toObject().value(u"valid"_s).toInt());
    return m;
}

} // namespace

// The unit register's requests as they leave and the stand-in's register behind them.
class TstApiMruRegistru : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoFixture> m_demo;
    // Declared after the fixture because it talks to that fixture's server; members are destroyed
    // in reverse order.
    std::unique_ptr<TestApiRegUnit> m_api;

    demo::RecordedRequest ultima(const QString &action) { return m_demo->server.last(action); }

private Q_SLOTS:
    // A fresh stand-in per case: the cases change the register.
    void init()
    {
        // The server has to exist first: the client needs its base URL and the session is opened
        // on it.
        m_demo = std::make_unique<DemoFixture>();
        m_api = std::make_unique<TestApiRegUnit>(m_demo->baseUrl());
        m_api->setAuth(sesiuneRegUnit(m_demo->server, u"mru"_s), u"dd"_s, UserType::veridan3);
    }
    void cleanup()
    {
        // Drops the client before the server it is connected to.
        m_api.reset();
        m_demo.reset();
    }

    void readsAUnitWithItsCountsAndLists()
    {
        const QJsonObject d = await(m_api->mruUnitateGet(101));
        QCOMPARE(ultima(u"mru_unitate_get"_s).query.queryItemValue(u"id_unit_sc"_s), u"101"_s);
        QCOMPARE(d.value(u"unitate"_s).toObject().value(u"UNITATEA_PJ"_s).toString(), u"Școala Gimnazială Nr. 1 Demo"_s);
        const QJsonObject numar = d.value(u"numar"_s).toObject();
        QCOMPARE(numar.value(u"structuri"_s).toInt(), 9);
        // One of the nine structures is invalid from the start; the invalidation case below
        // depends on the same numbers.
        QCOMPARE(numar.value(u"structuri_valide"_s).toInt(), 8);
        QCOMPARE(numar.value(u"catedre"_s).toInt(), 6);
        // A unit not yet created still gets the two lists.
        const QJsonObject nou = await(m_api->mruUnitateGet(0));
        // Id 0 asks for a blank unit: its object is empty rather than an error.
        QVERIFY(nou.value(u"unitate"_s).toObject().isEmpty());
        QVERIFY(!nou.value(u"mediu"_s).toArray().isEmpty());
        QVERIFY(!nou.value(u"finantare"_s).toArray().isEmpty());
    }

    void validitySendsOneOrZeroInItsOrder_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("structuri");
        QTest::addColumn<QByteArray>("corp");
        // The body is compared byte for byte, so the order of the keys counts and a bool must
        // leave as the digit 0 or 1, not as false or true.
        QTest::newRow("invalidate") << false << false << QByteArray(R"({"id_unit_sc":104,"valid":0,"structuri":0})");
        QTest::newRow("reactivate with structures")
            << true << true << QByteArray(R"({"id_unit_sc":104,"valid":1,"structuri":1})");
    }
    void validitySendsOneOrZeroInItsOrder()
    {
        QFETCH(bool, valid);
        QFETCH(bool, structuri);
        QFETCH(QByteArray, corp);
        await(m_api->mruUnitateValid(104, valid, structuri));
        QCOMPARE(ultima(u"mru_unitate_valid"_s).body, corp);
        await(m_api->mruStructuraValid(104, 10, valid));
        QCOMPARE(ultima(u"mru_structura_valid"_s).body,
                 QByteArray(R"({"id_unit_sc":104,"is_structuri":10,"valid":)") + (valid ? "1}" : "0}"));
    }

    void invalidationTakesEveryStructureReactivationOnlyWhenAsked()
    {
        // 101: nine structures, the last one invalid.
        QJsonObject r = await(m_api->mruUnitateValid(101, false, true));
        // The count covers structures whose validity really flips: nine less the one already
        // invalid gives 8.
        QCOMPARE(r.value(u"structuri_schimbate"_s).toInt(), 8);   // "structuri" does not hold them back
        QJsonObject s = await(m_api->mruStructuri(101));
        // This flag is a JSON boolean and is compared as one, while the unit's own "valid" is a
        // number read with toInt().
        QCOMPARE(s.value(u"unitate_valida"_s), QJsonValue(false));
        QCOMPARE(valideRegUnit(s).values(), QList<int>(9, 0));

        // Without the flag the unit comes back alone: no structure changes, all nine stay at 0,
        // yet the unit reads 1.
        r = await(m_api->mruUnitateValid(101, true, false));
        QCOMPARE(r.value(u"structuri_schimbate"_s).toInt(), 0);
        QCOMPARE(valideRegUnit(await(m_api->mruStructuri(101))).values(), QList<int>(9, 0));
        QCOMPARE(await(m_api->mruUnitateGet(101)).value(u"unitate"_s).toObject().value(u"valid"_s).toInt(), 1);

        // Back to invalid, then reactivated with its structures.
        await(m_api->mruUnitateValid(101, false, false));
        // All nine are at 0 by now, so this time the count is 9, including the one that was
        // invalid at the start.
        r = await(m_api->mruUnitateValid(101, true, true));
        QCOMPARE(r.value(u"structuri_schimbate"_s).toInt(), 9);
        QCOMPARE(valideRegUnit(await(m_api->mruStructuri(101))).values(), QList<int>(9, 1));

        // The stand-in reads JSON booleans as well.
        const QJsonObject boolean{{u"id_unit_sc"_s, 104}, {u"valid"_s, false}, {u"structuri"_s, false}};
        // Unit 104 reports one changed structure, and reading the unit back shows that false was
        // taken as 0.
        r = await(m_api->postBrut(u"mru_unitate_valid"_s, boolean));
        QCOMPARE(r.value(u"structuri_schimbate"_s).toInt(), 1);
        QCOMPARE(await(m_api->mruUnitateGet(104)).value(u"unitate"_s).toObject().value(u"valid"_s).toInt(), 0);
    }

    void aStructureOfAnInvalidUnitIsNotReactivated()
    {
        // 102 is invalid with its two structures.
        QCOMPARE(mesajRegUnit(m_api->mruStructuraValid(102, 20, true)),
                 u"Unitatea este invalidă: reactivați întâi unitatea."_s);
        QCOMPARE(valideRegUnit(await(m_api->mruStructuri(102))).value(20), 0);
        // Invalidating one stays possible.
        await(m_api->mruStructuraValid(101, 2, false));
        QCOMPARE(valideRegUnit(await(m_api->mruStructuri(101))).value(2), 0);
    }

    void aCreatedUnitGetsAnIdAnAccountAndAOneTimePassword()
    {
        // Seven texts matched by position; the first is the name, which comes back as "unitate" in
        // the year's list.
        const QStringList texte{u"Școala Nouă"_s, u""_s, u"1261100999"_s, u""_s, u""_s, u""_s, u""_s};
        const QJsonObject r = await(m_api->mruUnitateSalveaza(ru::corpUnitate(0, texte, 1, 1)));
        // Sixteen characters are exactly the text {"id_unit_sc":0, so the id must be the first
        // key, and its 0 is what asks for a creation.
        QCOMPARE(ultima(u"mru_unitate_salveaza"_s).body.left(16), QByteArray(R"({"id_unit_sc":0,)"));
        QVERIFY(ru::creata(r));
        // A reply without an id becomes 0 here and fails the next check.
        const int id = ru::idCreat(r).value_or(0);
        QVERIFY(id > 112);
        // The account name is the county code followed by the new id, so id 113 would give dd113.
        QCOMPARE(r.value(u"userul"_s).toString(), u"dd"_s + QString::number(id));
        const QString parola = r.value(u"parola"_s).toString();
        QVERIFY(parola.size() >= 8);
        QVERIFY(parola != u"9898"_s);
        // Another creation, another password; the new unit stands in the year's list.
        const QJsonObject r2 = await(m_api->mruUnitateSalveaza(ru::corpUnitate(0, texte, 1, 1)));
        QVERIFY(ru::idCreat(r2).value_or(0) != id);
        QVERIFY(r2.value(u"parola"_s).toString() != parola);
        // The id and the name must match on the same row, not on two different ones.
        bool listata = false;
        for (const QJsonObject &u : await(m_api->mruUnitati(5)))
            listata = listata || (u.value(u"id_unit_sc"_s).toInt() == id && u.value(u"unitate"_s) == u"Școala Nouă"_s);
        QVERIFY(listata);
        // Its account is there, the password never read back.
        const QJsonObject user = await(m_api->mruUserGet(id)).value(u"user"_s).toObject();
        QCOMPARE(user.value(u"userul"_s).toString(), u"dd"_s + QString::number(id));
        // Searching the whole serialised object finds the password under whatever key it might
        // appear, nested ones included.
        const QByteArray tot = QJsonDocument(user).toJson();
        QVERIFY(!tot.contains(parola.toUtf8()));
        QVERIFY(!user.contains(u"parola_hash"_s) && !user.contains(u"sare"_s));

        // A plain save is not a creation.
        const QJsonObject salvat = await(m_api->mruUnitateSalveaza(ru::corpUnitate(id, texte, 2, 1)));
        QVERIFY(!ru::creata(salvat));
    }

    void aStructureIsAddedAndEditedWithItsFlag()
    {
        const QStringList texte{u"1261100555"_s, u"Școala Nr. 5"_s, u"Demo"_s, u""_s, u""_s, u""_s};
        awaitVoid(m_api->mruStructuraSalveaza(ru::corpStructura(103, 0, texte, {1, 1, 1, 1}, true)));
        // The true passed to corpStructura must leave as the number 1, not as a JSON boolean.
        QCOMPARE(ultima(u"mru_structura_salveaza"_s).json.toObject().value(u"valid"_s), QJsonValue(1));
        const QJsonObject s = await(m_api->mruStructuri(103));
        QCOMPARE(s.value(u"structuri"_s).toArray().size(), 1);
        // Unit 103 had no structures, as the size of 1 after one addition shows, so the first
        // entry is the new one and its id can be reused for the edit.
        const int id = s.value(u"structuri"_s).toArray().at(0).toObject().value(u"is_structuri"_s).toInt();
        QVERIFY(id > 0);
        // The first of the four choices goes from 1 to 2 and is read back as "Statut"; the false
        // comes back as 0.
        awaitVoid(m_api->mruStructuraSalveaza(ru::corpStructura(103, id, texte, {2, 1, 1, 1}, false)));
        const QJsonObject dupa = await(m_api->mruStructuri(103)).value(u"structuri"_s).toArray().at(0).toObject();
        QCOMPARE(dupa.value(u"Statut"_s).toInt(), 2);
        QCOMPARE(dupa.value(u"valid"_s).toInt(), 0);
        // A choice not in its list is refused.
        QVERIFY(mesajVoidRegUnit(m_api->mruStructuraSalveaza(ru::corpStructura(103, 0, texte, {9, 1, 1, 1}, true)))
                    .startsWith(u"Alegeți o valoare"_s));
    }

    void accountIsCreatedKeptOrRefused()
    {
        // 103 has no account.
        QVERIFY(!await(m_api->mruUserGet(103)).contains(u"user"_s));
        // Nine texts matched by position: the first is the user name, the second the password that
        // the steps below vary.
        QStringList texte{u"dd103"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s};
        QCOMPARE(mesajVoidRegUnit(m_api->mruUserSalveaza(ru::corpCont(103, texte, true, std::nullopt))),
                 u"Contul nou are nevoie de o parolă."_s);
        texte[1] = u"parola1"_s;
        awaitVoid(m_api->mruUserSalveaza(ru::corpCont(103, texte, true, 2)));
        const QJsonObject user = await(m_api->mruUserGet(103)).value(u"user"_s).toObject();
        QCOMPARE(user.value(u"userul"_s).toString(), u"dd103"_s);
        QCOMPARE(user.value(u"uat"_s).toInt(), 2);
        // Looks through the serialised reply, so the password may not come back under another key
        // either.
        QVERIFY(!QJsonDocument(user).toJson().contains("parola1"));
        // An existing account keeps its password on an empty one, refuses three letters.
        texte[1] = QString();
        awaitVoid(m_api->mruUserSalveaza(ru::corpCont(103, texte, false, std::nullopt)));
        // The 0 proves that the save with an empty password took effect rather than being refused.
        QCOMPARE(await(m_api->mruUserGet(103)).value(u"user"_s).toObject().value(u"valid"_s).toInt(), 0);
        texte[1] = u"abc"_s;
        QCOMPARE(mesajVoidRegUnit(m_api->mruUserSalveaza(ru::corpCont(103, texte, true, std::nullopt))),
                 u"Parola are minimum 4 caractere."_s);
    }

    void onlyTheCountysMruAccountForItsUnits_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<int>("idUnitate");
        QTest::addColumn<int>("cerut");
        QTest::addColumn<QString>("mesaj");
        const QString doarMru = u"Doar serviciul MRU al județului are acces."_s;
        // The first two rows fail on the account's service, although unit 101 belongs to the
        // county. The last has the right service and fails on the unit, hence its different
        // message.
        QTest::newRow("a school") << u"secretar"_s << 101 << 101 << doarMru;
        QTest::newRow("another inspectorate service") << u"curriculum"_s << 0 << 101 << doarMru;
        QTest::newRow("a unit outside the county") << u"mru"_s << 0 << 999 << u"Unitatea nu este a județului."_s;
    }
    void onlyTheCountysMruAccountForItsUnits()
    {
        QFETCH(QString, mod);
        QFETCH(int, idUnitate);
        QFETCH(int, cerut);
        QFETCH(QString, mesaj);
        // Replaces the session that init() set.
        m_api->setAuth(sesiuneRegUnit(m_demo->server, mod, idUnitate), u"dd"_s, UserType::veridan3);
        QCOMPARE(mesajRegUnit(m_api->mruUnitateGet(cerut)), mesaj);
        QCOMPARE(mesajRegUnit(m_api->mruUserGet(cerut)), mesaj);
        // For the first two rows this targets unit 101, so a write that slipped past the refusal
        // would show in the final check.
        QCOMPARE(mesajRegUnit(m_api->mruUnitateValid(cerut, false, false)), mesaj);
        QCOMPARE(mesajRegUnit(m_api->mruStructuri(cerut)), mesaj);
        // Nothing changed behind the refusals.
        m_api->setAuth(sesiuneRegUnit(m_demo->server, u"mru"_s), u"dd"_s, UserType::veridan3);
        QCOMPARE(await(m_api->mruUnitateGet(101)).value(u"unitate"_s).toObject().value(u"valid"_s).toInt(), 1);
    }
};

// Runs the test with a QCoreApplication, without a GUI. The .moc include follows because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstApiMruRegistru)
#include "tst_api_mru_registru.moc"
