/*
 * Drives a registry session against the fixture's demo server and checks both ends: what the
 * session object holds afterwards and which requests the server recorded. A test that needs a
 * special answer injects a fault under the action's name before making the call that should meet
 * it. Refused or broken replies come out of the await helpers as RegistruException, carrying a
 * message, an HTTP status and a new-password flag. Tests build their own RegistruSesiune, so what
 * they share is the server and the stored year, and both are cleaned before each run.
 */
#include "core/registru/registru_sesiune.h"
#include "support/demo_fixture.h"

#include "platform/system/app_settings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestRegistruSesiune : public QObject
{
    Q_OBJECT

    DemoFixture fixture;

private Q_SLOTS:
    // Runs once, ahead of the first init(), so paths looked up through QStandardPaths from then on
    // fall in Qt's test directories instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls this before each test function and again before each data row, so a fault or
    // recorded request left by one row cannot reach the next.
    void init()
    {
        fixture.server.clearRequests();
        fixture.server.clearFaults();
        // The chosen year is kept in the application settings and outlives the session object.
        // Left in place, a year saved by one test would be picked by a later login that expects
        // the first year.
        platform::appSettings().remove(u"registru_an_ales"_s);
    }

    // The server offers two years, id 9 first and id 5 second. A saved 5 is found and wins; a
    // saved 7 matches neither and "abc" is no id, so both fall back to 9.
    void loginTrimsEmailAndLoadsYears_data()
    {
        QTest::addColumn<QVariant>("salvat");
        QTest::addColumn<int>("ales");
        QTest::newRow("no saved year: first") << QVariant() << 9;
        QTest::newRow("saved year present") << QVariant(5) << 5;
        QTest::newRow("saved year gone: first") << QVariant(7) << 9;
        QTest::newRow("saved value of another type") << QVariant(u"abc"_s) << 9;
    }
    void loginTrimsEmailAndLoadsYears()
    {
        QFETCH(QVariant, salvat);
        QFETCH(int, ales);
        // An invalid QVariant means the row writes no key at all, which is a different case from a
        // saved value of the wrong type.
        if (salvat.isValid())
            platform::appSettings().setValue(u"registru_an_ales"_s, salvat);
        RegistruSesiune sesiune(fixture.baseUrl());
        // Attached before the login so that the count of 1 at the end covers all of it: profile,
        // years and lists are announced by a single signal, not one for each load.
        QSignalSpy changed(&sesiune, &RegistruSesiune::changed);
        awaitVoid(sesiune.login(u"  registru@scoala1-demo.ro  "_s, u"demo1234"_s));

        const demo::RecordedRequest login = fixture.server.last(u"registru_login"_s);
        const QJsonObject body = login.json.toObject();
        QCOMPARE(body.value(u"email"_s).toString(), u"registru@scoala1-demo.ro"_s);
        QCOMPARE(body.value(u"aplicatie"_s).toString(), u"veridan3"_s);
        // No token exists yet when the login is sent, so the request must carry no Authorization
        // header. The county header is absent here and on the years' request as well.
        QVERIFY(!login.hasHeader("Authorization"));
        QVERIFY(!login.hasHeader("X-Judet"));
        QCOMPARE(login.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(login.header("Accept"), QByteArray("application/json"));
        // The whole query string is compared, so an extra parameter would fail the test too.
        QCOMPARE(login.query.query(), u"action=registru_login"_s);

        const demo::RecordedRequest ani = fixture.server.last(u"registru_ani"_s);
        // The years are requested with the token the login has just returned, which shows that it
        // reaches the client before the follow-up loads start.
        QVERIFY(ani.header("Authorization").startsWith("Bearer "));
        // The body has to be an empty JSON object; a missing body would fail isObject().
        QVERIFY(ani.json.isObject() && ani.json.toObject().isEmpty());
        QVERIFY(!ani.hasHeader("X-Judet"));

        QVERIFY(sesiune.profil());
        QCOMPARE(sesiune.profil()->numeComplet(), u"Popescu Maria"_s);
        QVERIFY(sesiune.profil()->drepturi.administreaza);
        QVERIFY(!sesiune.trebuieParolaNoua());
        QCOMPARE(sesiune.ani().size(), 2);
        QCOMPARE(sesiune.anDeDeschis(), std::optional<int>(2027));
        QVERIFY(sesiune.anAles());
        QCOMPARE(sesiune.anAles()->idAnul, ales);
        QVERIFY(sesiune.liste());
        QCOMPARE(sesiune.liste()->motiveAnulare.size(), 2);
        QCOMPARE(changed.count(), 1);
    }

    // An account with a temporary password signs in, but the session stops before loading the
    // years. They arrive only after the password change succeeds.
    void mustChangePasswordLoadsNothing()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        awaitVoid(sesiune.login(u"nou@scoala1-demo.ro"_s, u"temp1234"_s));
        QVERIFY(sesiune.trebuieParolaNoua());
        // The typed password is held while the change is pending, so it can be passed on as the
        // old one, and it is dropped once the change succeeds.
        QCOMPARE(sesiune.parolaCurenta(), std::optional<QString>(u"temp1234"_s));
        QVERIFY(sesiune.ani().isEmpty());
        // An empty action is what last() gives when nothing was recorded under that name. This
        // relies on init() having cleared the requests of earlier tests.
        QCOMPARE(fixture.server.last(u"registru_ani"_s).action, QString());

        // Dereferencing the optional is fine here because the comparison above leaves the test
        // when it is empty.
        awaitVoid(sesiune.parolaNoua(u"nouaParola1"_s, *sesiune.parolaCurenta()));
        const QJsonObject body = fixture.server.last(u"registru_parola_schimba"_s).json.toObject();
        QCOMPARE(body.value(u"parola_veche"_s).toString(), u"temp1234"_s);
        QVERIFY(!sesiune.trebuieParolaNoua());
        QVERIFY(!sesiune.parolaCurenta());
        // Going from no years to two shows that the password change itself runs the load that the
        // login skipped.
        QCOMPARE(sesiune.ani().size(), 2);
    }

    void failedLoginKeepsSessionAndCarriesMessage()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        try {
            awaitVoid(sesiune.login(u"registru@scoala1-demo.ro"_s, u"gresit"_s));
            // Reached only when the login returns normally; the expected exception jumps straight
            // to the handler.
            QFAIL("a wrong password must fail");
        } catch (const RegistruException &error) {
            QCOMPARE(error.message(), u"Email sau parolă greșită."_s);
            QCOMPARE(error.status(), 401);
        }
        QVERIFY(!sesiune.profil());
    }

    // Rows pair a raw reply with the message, status and flag the exception must carry. Only a
    // JSON true counts as success, and a general text fills in when the reply has no usable
    // message.
    void replyCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("parolaNoua");
        QTest::newRow("success 1 is a failure") << 200 << QByteArray(R"({"success":1})")
                                                << u"Operația nu a reușit. Încercați din nou."_s << false;
        // The text "true" is not the JSON value true, so this reply is a failure and its own
        // message is passed on.
        QTest::newRow("success text true is a failure") << 200 << QByteArray(R"({"success":"true","message":"Nu"})")
                                                        << u"Nu"_s << false;
        // A body that is not a JSON object gives the server-unavailable text whatever the status:
        // HTML with 502 here, a list or broken UTF-8 with 200 further down.
        QTest::newRow("not JSON") << 502 << QByteArray("<html>gateway</html>")
                                  << u"Serverul nu poate răspunde acum. Încercați din nou peste câteva minute."_s << false;
        QTest::newRow("403 with schimba_parola true")
            << 403 << QByteArray(R"({"success":false,"message":"Parolă nouă","data":{"schimba_parola":true}})")
            << u"Parolă nouă"_s << true;
        // The flag is as strict as success: true raises it, 1 does not. Data of the wrong shape,
        // as in the next row, leaves it down without disturbing the message.
        QTest::newRow("403 with schimba_parola 1")
            << 403 << QByteArray(R"({"success":false,"message":"X","data":{"schimba_parola":1}})") << u"X"_s << false;
        QTest::newRow("data as list")
            << 403 << QByteArray(R"({"success":false,"message":"X","data":[1]})") << u"X"_s << false;
        // Written with escapes because a raw literal would not turn \xff into the single byte
        // 0xFF, which can never occur in UTF-8.
        QTest::newRow("body not UTF-8")
            << 200 << QByteArray("{\"success\":true,\"data\":{\"a\":\"\xff\"}}")
            << u"Serverul nu poate răspunde acum. Încercați din nou peste câteva minute."_s << false;
        QTest::newRow("a JSON list") << 200 << QByteArray(R"([{"success":true}])")
                                     << u"Serverul nu poate răspunde acum. Încercați din nou peste câteva minute."_s
                                     << false;
        // A number is turned into text, so 12 is shown as "12", while the null in the next row
        // counts as no message at all.
        QTest::newRow("message as a number") << 400 << QByteArray(R"({"success":false,"message":12})") << u"12"_s
                                             << false;
        QTest::newRow("null message") << 200 << QByteArray(R"({"success":false,"message":null})")
                                      << u"Operația nu a reușit. Încercați din nou."_s << false;
    }
    // No login is needed: the request for a reset code goes through api() directly, and the checks
    // concern only how its reply is judged.
    void replyCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        QFETCH(bool, parolaNoua);
        RegistruSesiune sesiune(fixture.baseUrl());
        demo::Fault fault;
        fault.status = status;
        fault.body = body;
        fixture.server.injectFault(u"registru_parola_recuperare"_s, fault);
        try {
            awaitVoid(sesiune.api().cereCodResetare(u"a@b.ro"_s));
            QFAIL("must fail");
        } catch (const RegistruException &error) {
            QCOMPARE(error.message(), mesaj);
            // The exception keeps the HTTP status as received, so a failure may well carry 200.
            QCOMPARE(error.status(), status);
            QCOMPARE(error.trebuieParolaNoua(), parolaNoua);
        }
    }

    // The body outranks the status: a JSON true makes the call succeed even with a 500.
    void status500WithSuccessIsSuccess()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        demo::Fault fault;
        fault.status = 500;
        fault.body = R"({"success":true,"data":{}})";
        fixture.server.injectFault(u"registru_parola_recuperare"_s, fault);
        // Counted before the call and compared as a difference, so exactly one new request is
        // required whatever was recorded earlier.
        const int inainte = fixture.server.count(u"registru_parola_recuperare"_s);
        awaitVoid(sesiune.api().cereCodResetare(u"a@b.ro"_s)); // throws on a failure
        // The one request took the 500 and was not sent again.
        QCOMPARE(fixture.server.count(u"registru_parola_recuperare"_s), inainte + 1);
        QCOMPARE(fixture.server.last(u"registru_parola_recuperare"_s).json.toObject().value(u"email"_s).toString(),
                 u"a@b.ro"_s);
    }

    // A passing reply without the object an operation builds from is still a registry failure.
    void successWithoutDataFailsAnObjectOperation()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        fixture.server.injectFault(u"registru_liste"_s, test_fixture::fault(200, R"({"success":true})"));
        // Only the throw matters; the returned lists are discarded.
        QVERIFY_THROWS_EXCEPTION(RegistruException, (void)await(sesiune.api().liste()));
    }

    void connectionDropIsNoConnection()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        demo::Fault fault;
        fault.drop = true;
        // Armed for two requests, so that a second attempt after the first drop would be dropped
        // as well.
        fault.times = 2;
        fixture.server.injectFault(u"registru_parola_recuperare"_s, fault);
        try {
            awaitVoid(sesiune.api().cereCodResetare(u"a@b.ro"_s));
            QFAIL("must fail");
        } catch (const RegistruException &error) {
            // Status 0 marks a failure without any HTTP reply, which tells it apart from the
            // refusals above.
            QCOMPARE(error.status(), 0);
            QCOMPARE(error.message(),
                     u"Nu există conexiune la internet. Verificați conexiunea și încercați din nou."_s);
        }
    }

    // A 401 on a later call does two things: the caller gets the exception, and the session
    // empties itself down to the client's token. The server's message stays readable until
    // iesire() clears it.
    void unauthorizedCallEndsSession()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        awaitVoid(sesiune.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        // Taken after the login and compared at the end, because losing the session must not count
        // as a change of registry data.
        const int versiune = sesiune.versiune();
        demo::Fault fault;
        fault.status = 401;
        fault.body = R"({"success":false,"message":"Sesiune expirată."})";
        fixture.server.injectFault(u"registru_liste"_s, fault);
        QVERIFY_THROWS_EXCEPTION(RegistruException, awaitVoid(sesiune.reincarcaListe()));
        QVERIFY(!sesiune.profil());
        QVERIFY(sesiune.ani().isEmpty());
        QVERIFY(!sesiune.anAles());
        QVERIFY(!sesiune.liste());
        QVERIFY(!sesiune.api().client().token());
        QCOMPARE(sesiune.mesaj(), std::optional<QString>(u"Sesiune expirată."_s));
        QCOMPARE(sesiune.versiune(), versiune);
        sesiune.iesire();
        QVERIFY(!sesiune.mesaj());
    }

    // Only a 403 that demands a new password touches the session, and it keeps the user.
    void forbiddenCallsThroughTheSession()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        awaitVoid(sesiune.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        // Created after the login, so the login's own signal is not counted.
        QSignalSpy changed(&sesiune, &RegistruSesiune::changed);
        fixture.server.injectFault(u"registru_liste"_s,
                                   test_fixture::fault(403, R"({"success":false,"message":"Nu aveți dreptul."})"));
        QVERIFY_THROWS_EXCEPTION(RegistruException, awaitVoid(sesiune.reincarcaListe()));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!sesiune.trebuieParolaNoua());
        QVERIFY(sesiune.profil() && sesiune.liste());

        // The same status with the flag set is handled differently: one signal and a pending
        // password change, while the profile and the token remain.
        fixture.server.injectFault(u"registru_liste"_s,
                                   test_fixture::fault(403, R"({"success":false,"message":"Schimbați parola.",)"
                                                            R"("data":{"schimba_parola":true}})"));
        try {
            awaitVoid(sesiune.reincarcaListe());
            QFAIL("must fail");
        } catch (const RegistruException &error) {
            QCOMPARE(error.message(), u"Schimbați parola."_s);
        }
        QCOMPARE(changed.count(), 1);
        QVERIFY(sesiune.trebuieParolaNoua());
        QVERIFY(sesiune.profil());
        QVERIFY(sesiune.api().client().token());
    }

    // After a change the chosen year is found again by its id, else the first, else none; a
    // failed reload keeps the old years but still moves the counter and tells the watchers.
    void changeReloadsYears()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        awaitVoid(sesiune.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        // The second year is chosen on purpose. With the first one, a reload that wrongly fell
        // back to the start of the list would go unnoticed.
        sesiune.alegeAn(sesiune.ani().at(1));
        const int ales = sesiune.anAles()->idAnul;
        QSignalSpy changed(&sesiune, &RegistruSesiune::changed);
        int versiune = sesiune.versiune();

        awaitVoid(sesiune.schimbat());
        QCOMPARE(sesiune.anAles()->idAnul, ales);
        // The local counter is raised inside the comparison, so each schimbat() must move the
        // session's counter by exactly one.
        QCOMPARE(sesiune.versiune(), ++versiune);

        // A refused reload does not throw out of schimbat(); the await returns normally and the
        // two years stay as they were.
        fixture.server.injectFault(u"registru_ani"_s, test_fixture::fault(200, R"({"success":false,"message":"X"})"));
        awaitVoid(sesiune.schimbat());
        QCOMPARE(sesiune.ani().size(), 2);
        QCOMPARE(sesiune.anAles()->idAnul, ales);
        QCOMPARE(sesiune.versiune(), ++versiune);
        QCOMPARE(changed.count(), 2);

        // The chosen id 5 is missing from the new list of 3 and 4, so the first, 3, takes over.
        // The reply names no year to open, and the earlier value must not survive it.
        fixture.server.injectFault(u"registru_ani"_s,
                                   test_fixture::fault(200, R"({"success":true,"data":{"ani":[{"id_anul":3,"anul":2020},)"
                                                            R"({"id_anul":4,"anul":2021}]}})"));
        awaitVoid(sesiune.schimbat());
        QCOMPARE(sesiune.anAles()->idAnul, 3);
        QVERIFY(!sesiune.anDeDeschis());

        // A null list is read as an empty one, not as a failed reload, so here the old years and
        // the choice do go away.
        fixture.server.injectFault(u"registru_ani"_s,
                                   test_fixture::fault(200, R"({"success":true,"data":{"ani":null,"an_de_deschis":"2027"}})"));
        awaitVoid(sesiune.schimbat());
        QVERIFY(sesiune.ani().isEmpty());
        QVERIFY(!sesiune.anAles());
        QVERIFY(!sesiune.anDeDeschis()); // a text is not the integer the reply must give
    }

    // An empty list of years is a valid answer: the login succeeds with nothing chosen, and the
    // lists load even so.
    void signInWithoutYears()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        fixture.server.injectFault(u"registru_ani"_s,
                                   test_fixture::fault(200, R"({"success":true,"data":{"ani":[]}})"));
        awaitVoid(sesiune.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        QVERIFY(sesiune.profil());
        QVERIFY(sesiune.ani().isEmpty());
        QVERIFY(!sesiune.anAles());
        QVERIFY(sesiune.liste());
    }

    void choosingYearStoresIt()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        awaitVoid(sesiune.login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s));
        const int versiune = sesiune.versiune();
        sesiune.alegeAn(sesiune.ani().at(1));
        // Choosing a year moves the counter by one, as a change of data does.
        QCOMPARE(sesiune.versiune(), versiune + 1);
        // The id is saved under the same key that the next login reads, which is how the choice
        // carries over to a new session.
        QCOMPARE(platform::appSettings().value(u"registru_an_ales"_s).toInt(), 5);
    }

    // A three-letter password must end in an exception, while the longer one is accepted. The
    // recorded body must be that of the second call.
    void resetPasswordPolicy()
    {
        RegistruSesiune sesiune(fixture.baseUrl());
        QVERIFY_THROWS_EXCEPTION(RegistruException,
                                 awaitVoid(sesiune.api().reseteazaParola(u"registru@scoala1-demo.ro"_s, u"135790"_s, u"abc"_s)));
        awaitVoid(sesiune.api().reseteazaParola(u"registru@scoala1-demo.ro"_s, u"135790"_s, u"parolaNoua"_s));
        const QJsonObject body = fixture.server.last(u"registru_parola_reset"_s).json.toObject();
        QCOMPARE(body.value(u"cod"_s).toString(), u"135790"_s);
        QCOMPARE(body.value(u"parola_noua"_s).toString(), u"parolaNoua"_s);
    }

    void recordConversions()
    {
        // Whole numbers are accepted as text too, so "7" gives 7. Fractions are not rounded: 12.5
        // and "12.0" both give 0.
        QCOMPARE(registru::_int(QJsonValue(u"7"_s)), 7);
        QCOMPARE(registru::_int(QJsonValue(12.5)), 0);
        QCOMPARE(registru::_int(QJsonValue(u"12.0"_s)), 0);
        // Record fields are read more loosely than the reply's own flags: 1 and "1" both count as
        // true here, though the text "true" does not.
        QVERIFY(registru::_bool(QJsonValue(u"1"_s)));
        QVERIFY(registru::_bool(QJsonValue(1)));
        QVERIFY(!registru::_bool(QJsonValue(u"true"_s)));
        const Profil fara = Profil::fromJson(QJsonObject{{u"secretar"_s, false}, {u"unitate"_s, QJsonObject{}}});
        QCOMPARE(fara.rolNume, u"Utilizator"_s);
        QVERIFY(!fara.drepturi.vedeTot);
        // A secretary gets the rights the record leaves out, but a stated one wins: administreaza
        // is false here and stays false.
        const Profil sef = Profil::fromJson(QJsonObject{{u"secretar"_s, true},
                                                        {u"drepturi"_s, QJsonObject{{u"administreaza"_s, false}}},
                                                        {u"unitate"_s, QJsonObject{}}});
        QVERIFY(sef.drepturi.vedeTot && sef.drepturi.printeaza && !sef.drepturi.administreaza);
        const Profil ana = Profil::fromJson(QJsonObject{{u"prenume"_s, u"Ana"_s}, {u"unitate"_s, QJsonObject{}}});
        // With no family name the full name is the first name alone, without a stray space.
        QCOMPARE(ana.numeComplet(), u"Ana"_s);
        QVERIFY_THROWS_EXCEPTION(RegistruException, Profil::fromJson(QJsonObject{{u"unitate"_s, 3}}));
    }
};

// The guiless main gives a QCoreApplication, enough for the event loop the awaits need, so no
// display is required.
QTEST_GUILESS_MAIN(TestRegistruSesiune)
#include "tst_registru_sesiune.moc"
