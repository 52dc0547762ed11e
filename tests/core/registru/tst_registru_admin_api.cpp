/*
 * Drives the registry client's administration calls against the fixture's server and checks both
 * directions of the traffic. A test signs in, usually through semneaza, calls the session's api()
 * and waits for the result with await. It then looks at the returned value, at the last request
 * the server recorded, or at the error text that mesajAdminApi makes from an exception. Replies
 * set with injectFault before a call let a test choose the answer itself. The expected ids,
 * e-mails and counts belong to the fixture's starting data, so the tests depend on init giving
 * them a fresh one.
 */
#include "core/registru/registru_sesiune.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_jurnalAdminApi;
// Holds what qInstallMessageHandler returns, used both to pass messages on and to put the earlier
// handler back.
QtMessageHandler g_handlerAnteriorAdminApi = nullptr;

void retineJurnalAdminApi(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_jurnalAdminApi.append(text);
    // The new handler is active before the old one has been stored, so a message in that gap can
    // find null here; it is kept in the list but not forwarded.
    if (g_handlerAnteriorAdminApi)
        g_handlerAnteriorAdminApi(type, context, text);
}

// Turns a refusal into text that can be compared. An empty result means f ended without a
// RegistruException; other exception types pass through.
QString mesajAdminApi(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RegistruException &e) {
        // Status 401 gives "401 Email sau parolă greșită.". The space is added even when the
        // message is empty, so a failure cannot look like the empty text of success.
        return QString::number(e.status()) + u' ' + e.message();
    }
    return QString();
}

// Builds the body of an account save. Role, e-mail and the new-person flag vary between tests; the
// rest is fixed, with the phone sent as an empty string rather than left out.
QJsonObject corpContAdminApi(const QString &rol, const QString &email, bool persoanaNoua = false)
{
    return {{u"rol"_s, rol},         {u"nume"_s, u"Pop"_s},   {u"prenume"_s, u"Dan"_s},
            {u"email"_s, email},     {u"telefon"_s, QString()}, {u"valid"_s, true},
            {u"persoana_noua"_s, persoanaNoua}};
}

// The result points into c.conturi, so c must be a named object that outlives it. A role without a
// slot gives nullptr.
const ContRegistru *slotAdminApi(const ConturiRegistru &c, const QString &rol)
{
    for (const ContRegistru &s : c.conturi)
        if (s.rol == rol)
            return &s;
    return nullptr;
}

} // namespace

// The registry's administration actions, from the request layer to the stand-in and back.
class TestRegistruAdminApi : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoFixture> fixture;

    // A refused sign-in leaves here as an exception, which is how anotherPersonClosesTheAccount
    // can wrap the call in mesajAdminApi. The address comes from the current fixture, so init must
    // have run.
    std::unique_ptr<RegistruSesiune> semneaza(const QString &email, const QString &parola = u"demo1234"_s)
    {
        auto sesiune = std::make_unique<RegistruSesiune>(fixture->baseUrl());
        awaitVoid(sesiune->login(email, parola));
        return sesiune;
    }

private Q_SLOTS:
    // Moves the QStandardPaths locations to test directories, so a run does not touch the user's
    // own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // QTest calls this before each test function and each data row, so an account closed or a year
    // opened in one run is gone in the next.
    void init() { fixture = std::make_unique<DemoFixture>(); }
    void cleanup() { fixture.reset(); }

    void saveKeepsMessageAndOnlyATextPassword_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("parola");
        QTest::newRow("text") << QByteArray(R"({"parola_temporara": "Ab3x"})") << u"Ab3x"_s;
        QTest::newRow("empty text") << QByteArray(R"({"parola_temporara": ""})") << QString();
        // A JSON number is not converted: 1234 must not come out as the password "1234". The next
        // two rows do the same for data that is a list or null instead of an object.
        QTest::newRow("a number") << QByteArray(R"({"parola_temporara": 1234})") << QString();
        QTest::newRow("data a list") << QByteArray(R"(["Ab3x"])") << QString();
        QTest::newRow("no data") << QByteArray("null") << QString();
    }
    void saveKeepsMessageAndOnlyATextPassword()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, parola);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The row's bytes are spliced in as the value of "data", so "no data" produces {"success":
        // true, "message": "Salvat.", "data": null}.
        fixture->server.injectFault(u"registru_cont_salveaza"_s,
                                    test_fixture::fault(200, R"({"success": true, "message": "Salvat.", "data": )" + data + "}"));
        const QJsonObject corp = corpContAdminApi(u"director"_s, u"x@y.ro"_s);
        const ContSalvat salvat = await(sesiune->api().salveazaCont(corp));
        QCOMPARE(salvat.mesaj, u"Salvat."_s);
        // value_or turns a missing password into an empty string, which lets the rows write
        // QString() for "none".
        QCOMPARE(salvat.parolaTemporara.value_or(QString()), parola);
        // The server records the request even though the reply is injected, so this proves that
        // the body arrived unchanged.
        QCOMPARE(fixture->server.last(u"registru_cont_salveaza"_s).json.toObject(), corp);
    }

    // A reset that brings no password is a failure, not an account with a password nobody knows.
    void resetWithoutPasswordFails()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        fixture->server.injectFault(u"registru_utilizator_parola"_s,
                                    test_fixture::fault(200, R"({"success": true, "data": {"parola_temporara": ""}})"));
        // The reply is HTTP 200 with success true, yet the expected status is 0: the client itself
        // rejects it. Refusals that the server words itself show up elsewhere in these tests as
        // "200 ...".
        QVERIFY(mesajAdminApi([&] { await(sesiune->api().reseteazaParolaUtilizator(3)); }).startsWith(u"0 "_s));
        QCOMPARE(fixture->server.last(u"registru_utilizator_parola"_s).json.toObject(),
                 (QJsonObject{{u"id_users"_s, 3}}));
    }

    void slotsAndOldAccounts()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const ConturiRegistru c = await(sesiune->api().conturi());
        QStringList roluri;
        // Joining role and state into one text, such as "secretar+" for an active slot and
        // "director-" for an inactive one, checks order, number and state of the slots in a single
        // comparison.
        for (const ContRegistru &s : c.conturi)
            roluri.append(s.rol + (s.activat ? u"+"_s : u"-"_s));
        QCOMPARE(roluri, (QStringList{u"secretar+"_s, u"secretar2+"_s, u"director-"_s, u"director_adjunct-"_s,
                                      u"contabil+"_s, u"administrator-"_s}));
        // In the account list parolaTemporara is a yes/no mark; in the result of a save it is the
        // password text itself, or nothing.
        QCOMPARE(slotAdminApi(c, u"secretar2"_s)->parolaTemporara, true);
        QCOMPARE(slotAdminApi(c, u"secretar"_s)->nrDocumente, 126);
        QCOMPARE(c.faraRol.size(), 2);
        QCOMPARE(c.faraRol.at(0).email, u"fost@scoala1-demo.ro"_s);
    }

    void activationGivesARandomTemporaryPasswordNeverLogged()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        g_jurnalAdminApi.clear();
        // Installed after the sign-in and removed before the first QVERIFY. A failed QVERIFY
        // returns from the function at once and would otherwise leave the capturing handler in
        // place for later tests.
        g_handlerAnteriorAdminApi = qInstallMessageHandler(retineJurnalAdminApi);
        // The capitals are deliberate input: the sign-in further down uses dan.pop@ in lower case
        // and must reach the same account.
        const QJsonObject corp = corpContAdminApi(u"director"_s, u"Dan.Pop@scoala1-demo.ro"_s);
        const ContSalvat salvat = await(sesiune->api().salveazaCont(corp));
        const QString reset = await(sesiune->api().reseteazaParolaUtilizator(3));
        qInstallMessageHandler(g_handlerAnteriorAdminApi);
        QVERIFY(salvat.parolaTemporara);
        QVERIFY(salvat.parolaTemporara->size() >= 8);
        // Two passwords made one after the other must differ, which a fixed default would not
        // pass.
        QVERIFY(reset != *salvat.parolaTemporara);
        for (const QString &linie : std::as_const(g_jurnalAdminApi)) {
            QVERIFY(!linie.contains(*salvat.parolaTemporara));
            QVERIFY(!linie.contains(reset));
        }
        // Both accounts must choose a new password at their next sign-in.
        RegistruSesiune nou(fixture->baseUrl());
        awaitVoid(nou.login(u"dan.pop@scoala1-demo.ro"_s, *salvat.parolaTemporara));
        QVERIFY(nou.trebuieParolaNoua());
        RegistruSesiune resetat(fixture->baseUrl());
        awaitVoid(resetat.login(u"utilizator@scoala1-demo.ro"_s, reset));
        QVERIFY(resetat.trebuieParolaNoua());
        // The reset must also end the old password: demo1234, valid in the fixture's starting
        // data, is now answered with 401.
        QCOMPARE(mesajAdminApi([&] { awaitVoid(sesiune->login(u"utilizator@scoala1-demo.ro"_s, u"demo1234"_s)); }),
                 u"401 Email sau parolă greșită."_s);
    }

    void oldAccountComesBackWithoutPassword()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The spaces and capitals must still match fost@scoala1-demo.ro, which starts among the
        // accounts without a role. The save then revives that account instead of creating another.
        const QJsonObject corp = corpContAdminApi(u"administrator"_s, u" FOST@scoala1-demo.ro "_s);
        const ContSalvat salvat = await(sesiune->api().salveazaCont(corp));
        QVERIFY(!salvat.parolaTemporara);
        const ConturiRegistru c = await(sesiune->api().conturi());
        // Id 5 shows that the old account was reused, and the list without a role drops from 2 to
        // 1. The sign-in below succeeds with the account's earlier password, which is why no
        // temporary one was issued.
        QCOMPARE(slotAdminApi(c, u"administrator"_s)->idUsers, std::optional<int>(5));
        QCOMPARE(c.faraRol.size(), 1);
        QCOMPARE(semneaza(u"fost@scoala1-demo.ro"_s, u"vechi1234"_s)->profil()->rolNume, u"Administrator"_s);
    }

    void anotherPersonClosesTheAccount()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // With the last argument true the slot passes to a new account, which gets a temporary
        // password. The former holder is kept without a role, so that list grows from 2 to 3.
        const QJsonObject corp = corpContAdminApi(u"contabil"_s, u"alt@scoala1-demo.ro"_s, true);
        QVERIFY(await(sesiune->api().salveazaCont(corp)).parolaTemporara);
        const ConturiRegistru c = await(sesiune->api().conturi());
        QCOMPARE(slotAdminApi(c, u"contabil"_s)->email, u"alt@scoala1-demo.ro"_s);
        QCOMPARE(c.faraRol.size(), 3);
        QCOMPARE(c.faraRol.at(0).email, u"utilizator@scoala1-demo.ro"_s);
        // The password is still right, so the answer is 403 for a closed account and not the 401
        // of a wrong password.
        QCOMPARE(mesajAdminApi([&] { semneaza(u"utilizator@scoala1-demo.ro"_s); }).left(4), u"403 "_s);
    }

    void emailsAreUnique_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("persoanaNoua");
        // The capital U shows that the comparison ignores case. The next row takes an address from
        // scoala2, so uniqueness reaches beyond the administrator's own school.
        QTest::newRow("activation, a slot's e-mail") << u"director"_s << u"Utilizator@scoala1-demo.ro"_s << false;
        QTest::newRow("activation, another unit's") << u"director"_s << u"registru@scoala2-demo.ro"_s << false;
        QTest::newRow("change, a slot's e-mail") << u"contabil"_s << u"nou@scoala1-demo.ro"_s << false;
        // Asking for another person while giving the current holder's address is refused too,
        // since that address is still in use.
        QTest::newRow("another person, the same one") << u"contabil"_s << u"utilizator@scoala1-demo.ro"_s << true;
    }
    void emailsAreUnique()
    {
        QFETCH(QString, rol);
        QFETCH(QString, email);
        QFETCH(bool, persoanaNoua);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const QJsonObject corp = corpContAdminApi(rol, email, persoanaNoua);
        // The refusal travels in the body of an HTTP 200 reply, hence the prefix 200 rather than
        // an error status.
        QCOMPARE(mesajAdminApi([&] { await(sesiune->api().salveazaCont(corp)); }),
                 u"200 Emailul este deja folosit de alt cont."_s);
    }

    // The stand-in checks what the hidden buttons only suggest.
    void rightsAndPresentationAccount_data()
    {
        QTest::addColumn<QString>("email");
        // Whether the account may read the account list; both accounts must be refused the
        // administration writes.
        QTest::addColumn<bool>("citeste");
        QTest::newRow("no administration right") << u"utilizator@scoala1-demo.ro"_s << false;
        QTest::newRow("presentation account") << u"demo@scoala2-demo.ro"_s << true;
    }
    void rightsAndPresentationAccount()
    {
        QFETCH(QString, email);
        QFETCH(bool, citeste);
        auto sesiune = semneaza(email);
        RegistruApi &api = sesiune->api();
        const QString lectura = mesajAdminApi([&] { await(api.conturi()); });
        QCOMPARE(lectura.isEmpty(), citeste);
        // The lambdas run later, from the loop. The password change must stay last, because the
        // loop leaves out the last entry for the ordinary user.
        const QList<std::function<void()>> scrieri{
            [&] { await(api.salveazaCont(corpContAdminApi(u"director"_s, u"z@z.ro"_s))); },
            [&] { await(api.reseteazaParolaUtilizator(4)); },
            [&] { awaitVoid(api.salveazaInLista(u"compartimente"_s, u"Nou"_s, 0)); },
            [&] { awaitVoid(api.stergeDinLista(u"compartimente"_s, 3)); },
            [&] { awaitVoid(api.salveazaAn(11, false)); },
            [&] { awaitVoid(api.deschideAn(2027, 1)); },
            [&] { await(api.schimbaParola(u"demo1234"_s, u"altaparola"_s)); }};
        // With citeste true all 7 calls must give 403; with false the bound is 6, so nothing is
        // asked about an ordinary user changing their own password.
        for (qsizetype i = 0; i < scrieri.size() - (citeste ? 0 : 1); ++i)
            QVERIFY2(mesajAdminApi(scrieri.at(i)).startsWith(u"403 "_s), qPrintable(QString::number(i)));
    }

    void listsRefuseUsedAndDuplicateItems()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruApi &api = sesiune->api();
        Liste liste = await(api.liste());
        QCOMPARE(liste.compartimente.at(0).folosit, true);
        QCOMPARE(liste.compartimente.at(1).folosit, true); // id 3 is used by every third entry
        // Id 0 adds an item, while an existing id changes that item.
        awaitVoid(api.salveazaInLista(u"destinatar"_s, u"Primărie"_s, 0));
        liste = await(api.liste());
        QCOMPARE(liste.destinatar.size(), 2);
        QCOMPARE(liste.destinatar.at(1).folosit, false);
        const int id = liste.destinatar.at(1).id;
        // The duplicate is found although "ISJ" is stored in capitals, and the message quotes the
        // text as typed.
        QCOMPARE(mesajAdminApi([&] { awaitVoid(api.salveazaInLista(u"destinatar"_s, u"isj"_s, 0)); }),
                 u"200 Lista are deja „isj”."_s);
        // Item 2 can be neither saved again nor deleted. The unused item added above accepts both,
        // using the id read back from the list.
        QVERIFY(!mesajAdminApi([&] { awaitVoid(api.salveazaInLista(u"destinatar"_s, u"ISJ"_s, 2)); }).isEmpty());
        QVERIFY(!mesajAdminApi([&] { awaitVoid(api.stergeDinLista(u"destinatar"_s, 2)); }).isEmpty());
        awaitVoid(api.salveazaInLista(u"destinatar"_s, u"Primăria Demo"_s, id));
        awaitVoid(api.stergeDinLista(u"destinatar"_s, id));
        QCOMPARE(await(api.liste()).destinatar.size(), 1);
        QCOMPARE(fixture->server.last(u"registru_lista_sterge"_s).json.toObject(),
                 (QJsonObject{{u"tip"_s, u"destinatar"_s}, {u"id"_s, id}}));
    }

    void yearsHideAndOpen()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruApi &api = sesiune->api();
        // 2028 is refused while 2027 is accepted just below.
        QCOMPARE(mesajAdminApi([&] { awaitVoid(api.deschideAn(2028, 1)); }).left(4), u"200 "_s);
        awaitVoid(api.deschideAn(2027, 250));
        QCOMPARE(fixture->server.last(u"registru_an_deschide"_s).json.toObject(),
                 (QJsonObject{{u"anul"_s, 2027}, {u"nr_start"_s, 250}}));
        awaitVoid(api.salveazaAn(5, false));
        QCOMPARE(fixture->server.last(u"registru_an_salveaza"_s).json.toObject().value(u"valid"_s), QJsonValue(false));
        const auto ani = await(api.ani());
        QCOMPARE(ani.second, std::nullopt);
        // The administrator still gets the hidden year, so there are 3 with the new one, whose
        // next number is the 250 it was opened with.
        QCOMPARE(ani.first.size(), 3);
        QCOMPARE(ani.first.last().nrNou, 250);
        // An ordinary user no longer sees the hidden year.
        QCOMPARE(await(semneaza(u"utilizator@scoala1-demo.ro"_s)->api().ani()).first.size(), 2);
        // A year that is already open cannot be opened a second time with another start number.
        QCOMPARE(mesajAdminApi([&] { awaitVoid(api.deschideAn(2027, 1)); }).left(4), u"200 "_s);
    }

    // The sign-in password stays in memory until the change, the exit or the end of the session.
    void currentPasswordCleared_data()
    {
        QTest::addColumn<int>("cum");
        QTest::newRow("exit") << 0;
        QTest::newRow("401") << 1;
        QTest::newRow("change") << 2;
    }
    void currentPasswordCleared()
    {
        QFETCH(int, cum);
        RegistruSesiune sesiune(fixture->baseUrl());
        awaitVoid(sesiune.login(u"nou@scoala1-demo.ro"_s, u"temp1234"_s));
        QCOMPARE(sesiune.parolaCurenta(), std::optional<QString>(u"temp1234"_s));
        if (cum == 0) {
            sesiune.iesire();
        } else if (cum == 1) {
            fixture->server.injectFault(u"registru_parola_schimba"_s,
                                        test_fixture::fault(401, R"({"success": false, "message": "Expirat."})"));
            // The 401 must both reach the caller as an error and clear the stored password. The
            // password used at sign-in goes second here, while the schimbaParola call above passes
            // it first.
            QVERIFY(!mesajAdminApi([&] { awaitVoid(sesiune.parolaNoua(u"nouaParola1"_s, u"temp1234"_s)); }).isEmpty());
        } else {
            awaitVoid(sesiune.parolaNoua(u"nouaParola1"_s, u"temp1234"_s));
        }
        QVERIFY(!sesiune.parolaCurenta());
    }
};

// Creates this program's main. The .moc include must follow, because a Q_OBJECT class defined in a
// .cpp file has its meta-object code compiled in that way.
QTEST_MAIN(TestRegistruAdminApi)
#include "tst_registru_admin_api.moc"
