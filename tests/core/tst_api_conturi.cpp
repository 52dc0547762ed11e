/*
 * Checks the account client's requests and reply handling against a demo server running beside the
 * test. A typical case calls the client, waits with await or awaitVoid, then inspects the request
 * the server recorded under its action name. Some cases first inject a canned reply for that
 * action, which fixes the body the client has to interpret; others let the demo server answer from
 * its own store. Server and client are shared by the whole run, and init() resets only requests,
 * faults and sign-in, so a case that changes stored data has to put it back.
 */
#include "core/api/api_conturi.h"
#include "support/demo_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TestApiConturi final : public ApiConturi
{
public:
    // ApiCore is named here although the direct base is ApiConturi: a virtual base is constructed
    // by the most derived class, so the base URL has to be passed from this constructor.
    explicit TestApiConturi(QString base) : ApiCore(std::move(base)) {}
};

// Builds a canned answer for injectFault(). With the default status 200 the HTTP exchange
// succeeds, so what a test sees comes from how the client reads the body.
demo::Fault reply(const QByteArray &body, int status = 200)
{
    demo::Fault f;
    f.status = status;
    f.body = body;
    return f;
}

} // namespace

class TstApiConturi : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed first and the client never outlives the server it
    // points to.
    std::unique_ptr<TestApiConturi> m_api;

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<TestApiConturi>(m_demo.baseUrl()); }
    // Qt Test runs this before each test function and again before each data row, so last() can't
    // pick up a request from an earlier row.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_api->clearAuth();
    }

    void loginVeridan3PicksActionByMode_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("action");
        QTest::newRow("secretar") << u"secretar"_s << u"login"_s;
        QTest::newRow("catalog") << u"catalog"_s << u"login"_s;
        QTest::newRow("mru") << u"mru"_s << u"mru_login"_s;
        QTest::newRow("curriculum") << u"curriculum"_s << u"curriculum_login"_s;
        QTest::newRow("contabilitate") << u"contabilitate"_s << u"contabilitate_login"_s;
        QTest::newRow("isjAdmin") << u"isjAdmin"_s << u"isj_admin_login"_s;
        // The mode is matched exactly: this spelling isn't recognised and falls back to plain
        // login, as secretar and catalog do.
        QTest::newRow("isj_admin is not the mode's name") << u"isj_admin"_s << u"login"_s;
    }
    void loginVeridan3PicksActionByMode()
    {
        QFETCH(QString, mod);
        QFETCH(QString, action);
        // The reply is registered under the expected action. If the client chose another one, the
        // message "x" wouldn't come back and the first comparison would fail. It also shows that
        // success:false is returned to the caller as a body, not thrown.
        m_demo.server.injectFault(action, reply(R"({"success":false,"message":"x"})"));
        const QJsonObject body = await(m_api->loginVeridan3(u"u"_s, u"p"_s, u"dd"_s, mod));
        QCOMPARE(body.value(u"message"_s).toString(), u"x"_s);
        const auto sent = m_demo.server.last(action);
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/api.php"_s);
        QCOMPARE(sent.query.queryItemValue(u"action"_s), action);
        // For this endpoint the county travels in the JSON body and the X-Judet header, but not in
        // the query, unlike the sign-ins and recovery calls that go to api_cadre and api_elev.
        QVERIFY(!sent.query.hasQueryItem(u"judet"_s));
        const QJsonObject json = sent.json.toObject();
        QCOMPARE(json.value(u"mod"_s).toString(), mod);
        QCOMPARE(json.value(u"utilizator"_s).toString(), u"u"_s);
        QCOMPARE(json.value(u"parola"_s).toString(), u"p"_s);
        QCOMPARE(json.value(u"judet"_s).toString(), u"dd"_s);
        QCOMPARE(sent.header("X-Judet"), QByteArray("dd"));
        QVERIFY(!sent.hasHeader("Authorization"));
    }

    void cnpSignInsDifferInTheBodyAction()
    {
        // The result is ignored because only the shape of the request is under test.
        await(m_api->loginCadre(u"2810309044566"_s, u"gresit"_s, u"dd"_s));
        auto sent = m_demo.server.last(u"login"_s);
        QCOMPARE(sent.path, u"/cataloage/api_cadre/api.php"_s);
        QCOMPARE(sent.query.queryItemValue(u"judet"_s), u"dd"_s);
        QVERIFY(!sent.json.toObject().contains(u"action"_s));
        QCOMPARE(sent.json.toObject().value(u"password"_s).toString(), u"gresit"_s);

        await(m_api->loginElev(u"6090315047891"_s, u"gresit"_s, u"dd"_s));
        // Both sign-ins are recorded under login, so the request has to be fetched again after the
        // second call; the earlier copy still describes the first.
        sent = m_demo.server.last(u"login"_s);
        QCOMPARE(sent.path, u"/cataloage/api_elev/api.php"_s);
        QCOMPARE(sent.json.toObject().value(u"action"_s).toString(), u"login"_s);
        QCOMPARE(sent.json.toObject().value(u"cnp"_s).toString(), u"6090315047891"_s);
    }

    void failedSignInKeepsTheCounty()
    {
        const QJsonObject body = await(m_api->loginVeridan3(u"secretar"_s, u"gresit"_s, u"bc"_s, u"secretar"_s));
        QVERIFY(!body.value(u"success"_s).toBool());
        m_demo.server.injectFault(u"probe"_s, reply("{}"));
        // Whether this call succeeds doesn't matter. It is made only to produce a request after
        // the failed sign-in, whose county header is read below.
        try {
            await(m_api->getAniScolari());
        } catch (...) {
        }
        QCOMPARE(m_demo.server.last().header("X-Judet"), QByteArray("bc"));
    }

    void signInReplyThatIsNotAnObjectIsMalformed()
    {
        // Valid JSON with status 200, but an array at the top level, so the error comes from the
        // shape check and not from parsing or transport.
        m_demo.server.injectFault(u"login"_s, reply("[1,2]"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->loginVeridan3(u"a"_s, u"b"_s, u"dd"_s, u"secretar"_s)));
    }

    void recoveryGoesToTheEndpointOfTheKind_data()
    {
        QTest::addColumn<UserType>("tip");
        QTest::addColumn<QString>("path");
        QTest::newRow("elev") << UserType::elev << u"/cataloage/api_elev/api.php"_s;
        QTest::newRow("cadre") << UserType::cadre << u"/cataloage/api_cadre/api.php"_s;
        QTest::newRow("veridan3 uses the teachers' endpoint") << UserType::veridan3 << u"/cataloage/api_cadre/api.php"_s;
    }
    void recoveryGoesToTheEndpointOfTheKind()
    {
        QFETCH(UserType, tip);
        QFETCH(QString, path);
        m_demo.server.injectFault(u"recover_password"_s, reply(R"({"success":true})"));
        awaitVoid(m_api->recoverPasswordCadreElev(tip, u"a@b.ro"_s, u"cj"_s));
        const auto sent = m_demo.server.last(u"recover_password"_s);
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.query.queryItemValue(u"judet"_s), u"cj"_s);
        // Compares the whole object, so an extra key in the body fails too. The added parentheses
        // keep the macro from splitting the braced list at its commas.
        QCOMPARE(sent.json.toObject(), (QJsonObject{{u"email"_s, u"a@b.ro"_s}, {u"judet"_s, u"cj"_s}}));
    }

    void recoveryFailureTexts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("server message") << QByteArray(R"({"success":false,"message":"Cont inexistent"})")
                                        << u"Cont inexistent"_s;
        QTest::newRow("no message") << QByteArray(R"({"success":false})") << u"Eroare la resetare."_s;
        // Only a JSON boolean true counts as success; the string "true" is treated as a failure,
        // and with no message the fallback text is used.
        QTest::newRow("success as text") << QByteArray(R"({"success":"true"})") << u"Eroare la resetare."_s;
    }
    void recoveryFailureTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_demo.server.injectFault(u"reset_password"_s, reply(body));
        try {
            awaitVoid(m_api->resetPasswordCadreElev(UserType::elev, u"a@b.ro"_s, u"1"_s, u"p"_s, u"dd"_s));
            // Reached only when the call didn't throw. An exception of another type isn't caught
            // here and fails the test as well.
            QFAIL("no failure");
        } catch (const ApiMesajError &error) {
            QCOMPARE(error.message(), text);
        }
        QCOMPARE(m_demo.server.last(u"reset_password"_s).json.toObject().value(u"token"_s).toString(), u"1"_s);
    }

    void parolaRecuperareGivesTheData()
    {
        // The masked address is read directly from the result, so callers don't unwrap a data
        // object themselves.
        const QJsonObject data = await(m_api->parolaRecuperare(u"secretar"_s, u"dd"_s, u"secretar"_s));
        QCOMPARE(data.value(u"email_mascat"_s).toString(), u"se***@scoala1-demo.ro"_s);
    }

    void attachmentTravelsOnlyWhole_data()
    {
        QTest::addColumn<bool>("withName");
        QTest::addColumn<bool>("withContent");
        QTest::newRow("both") << true << true;
        QTest::newRow("name only") << true << false;
        QTest::newRow("content only") << false << true;
        QTest::newRow("none") << false << false;
    }
    void attachmentTravelsOnlyWhole()
    {
        QFETCH(bool, withName);
        QFETCH(bool, withContent);
        m_demo.server.injectFault(u"mesaj_contact"_s, reply(R"({"success":true})"));
        await(m_api->trimiteContact(u"N"_s, u"P"_s, u"S"_s, u"e@x.ro"_s, u"M"_s,
                                    withName ? std::optional(u"a.pdf"_s) : std::nullopt,
                                    withContent ? std::optional(u"QUJD"_s) : std::nullopt));
        const QJsonObject sent = m_demo.server.last(u"mesaj_contact"_s).json.toObject();
        // Name and content go together or not at all. For "name only" the expected value is true
        // && false, so neither key may appear, while the message itself is still sent.
        QCOMPARE(sent.contains(u"atasament_nume"_s), withName && withContent);
        QCOMPARE(sent.contains(u"atasament_base64"_s), withName && withContent);
        QCOMPARE(sent.value(u"mesaj"_s).toString(), u"M"_s);
    }

    // Before sign-in: the stand-in keeps the message and refuses an attachment over 2 MB.
    void contactMessageWithoutSessionIsKeptAndSizeChecked()
    {
        const QJsonObject raspuns = await(m_api->trimiteContact(u"Ionescu"_s, u"Ana"_s, u"Școala 1"_s, u"a@x.ro"_s,
                                                                u"Nu pot intra."_s, u"a.txt"_s, u"QUJD"_s));
        QCOMPARE(raspuns.value(u"success"_s).toBool(), true);
        const QJsonArray mesaje = m_demo.server.store().list(u"contact_mesaje"_s, u"mesaje"_s);
        // The stored size counts decoded bytes: the four base64 characters QUJD decode to the
        // three bytes ABC.
        QCOMPARE(mesaje.last().toObject().value(u"atasament_marime"_s).toInt(), 3);
        QCOMPARE(mesaje.last().toObject().value(u"mesaj"_s).toString(), u"Nu pot intra."_s);

        // One byte over the limit: 2 * 1024 * 1024 + 1 = 2097153 bytes, which become 2796204
        // base64 characters.
        const QString mare = QString::fromLatin1(QByteArray(2 * 1024 * 1024 + 1, 'x').toBase64());
        const QJsonObject refuz = await(m_api->trimiteContact(u"I"_s, u"A"_s, u"S"_s, u"a@x.ro"_s, u"M"_s,
                                                              u"mare.bin"_s, mare));
        QCOMPARE(refuz.value(u"success"_s).toBool(), false);
        // mesaje was read before the oversized attempt, so an equal size proves that the refused
        // message wasn't stored.
        QCOMPARE(m_demo.server.store().list(u"contact_mesaje"_s, u"mesaje"_s).size(), mesaje.size());
    }

    void resetWithTheCodeEnforcesTheServersMinimum()
    {
        try {
            awaitVoid(m_api->parolaResetToken(u"secretar"_s, u"dd"_s, u"246810"_s, u"abc"_s, u"secretar"_s));
            QFAIL("a 3-character password was accepted");
        } catch (const ApiMesajError &error) {
            QCOMPARE(error.message(), u"Parola nouă trebuie să aibă cel puțin 4 caractere."_s);
        }
        // Snapshot of the accounts, written back at the end. The store outlives this test, and
        // readsAgainstTheStandIn() signs in with the original password.
        const QJsonObject conturi = m_demo.server.store().document(u"conturi"_s);
        // Four characters is the shortest accepted length. The same code works here after the
        // refused attempt, so a password that is too short doesn't use it up.
        awaitVoid(m_api->parolaResetToken(u"secretar"_s, u"dd"_s, u"246810"_s, u"abcd"_s, u"secretar"_s));
        // The stand-in keeps the new password: it signs in, the old one no longer does.
        const QJsonObject nou = await(m_api->loginVeridan3(u"secretar"_s, u"abcd"_s, u"dd"_s, u"secretar"_s));
        QCOMPARE(nou.value(u"success"_s), QJsonValue(true));
        const QJsonObject vechi = await(m_api->loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        QCOMPARE(vechi.value(u"success"_s), QJsonValue(false));
        m_demo.server.store().setDocument(u"conturi"_s, conturi);
    }

    void aniScolariShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");   // -1: malformed
        // The second item is a plain number and is still counted: items of this list aren't
        // checked for being objects, in contrast to getStructuri().
        QTest::newRow("list") << QByteArray(R"({"data":{"ani":[{"id_an_scolar":1},2]}})") << 2;
        // A missing ani inside data means an empty list, whereas a missing data object, as in the
        // next row, makes the reply malformed.
        QTest::newRow("no ani") << QByteArray(R"({"success":true,"data":{}})") << 0;
        QTest::newRow("failed without data") << QByteArray(R"({"success":false})") << -1;
        QTest::newRow("success is not looked at") << QByteArray(R"({"success":false,"data":{"ani":[]}})") << 0;
    }
    void aniScolariShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        m_demo.server.injectFault(u"an_scolar"_s, reply(body));
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->getAniScolari()));
            return;
        }
        QCOMPARE(await(m_api->getAniScolari()).size(), count);
    }

    void structuriRefuseItemsThatAreNotMaps()
    {
        // One bad item is enough to reject the whole reply; the valid first item isn't returned on
        // its own.
        m_demo.server.injectFault(u"structuri"_s, reply(R"({"data":{"structuri":[{"id":1},"x"]}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->getStructuri()));
    }

    void readsAgainstTheStandIn()
    {
        // An unknown token must make the read fail, which shows that the reads below succeed
        // because of the real sign-in.
        m_api->setAuth(u"nevalid"_s, u"dd"_s, UserType::veridan3);
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(m_api->getClase(5)));
        const QJsonObject login = await(m_api->loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        // The test takes the token from the reply and hands it to setAuth() itself; the reads that
        // follow depend on this step.
        m_api->setAuth(login.value(u"data"_s).toObject().value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
        QCOMPARE(await(m_api->getClase(5)).size(), 3);
        QCOMPARE(m_demo.server.last(u"clase"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        // The catalogue's pupils of the class still in it (one has left).
        QCOMPARE(await(m_api->getCatalogElevi(5011, 5)).size(), 4);
        QCOMPARE(await(m_api->getNiveluri()).size(), 2);
        QCOMPARE(await(m_api->parolaEmailGet()).value(u"email_unitate"_s).toString(), u"scoala1@demo.ro"_s);
        try {
            // The old password is deliberately wrong, so the change is refused and the server's
            // own message reaches the caller.
            awaitVoid(m_api->parolaSchimba(u"secretar"_s, u"gresita"_s, u"noua12345"_s));
            QFAIL("no failure");
        } catch (const ApiMesajError &error) {
            QCOMPARE(error.message(), u"Parola veche nu este corectă."_s);
        }
        QCOMPARE(m_demo.server.last(u"parola_schimba"_s).json.toObject().value(u"mod"_s).toString(), u"secretar"_s);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstApiConturi)
#include "tst_api_conturi.moc"
