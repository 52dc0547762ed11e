/*
 * Exercises sign-in and sign-out through the application-wide auth notifier, with the demo server
 * answering and an in-memory store holding the secrets. A successful sign-in must reach four
 * places, and a sign-out must clear them again: the auth state, the API service, the credential
 * store and the settings. Failed attempts are checked for the text shown to the user and for
 * leaving no trace. Since the notifier outlives each test, init() signs out first and then resets
 * the store and the server.
 */
#include "core/api_service.h"
#include "core/documente_word/word_editor.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/credential_store.h"
#include "support/demo_fixture.h"

#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Covers status and body only; tests that drop the connection fill in a Fault themselves.
demo::Fault reply(int status, const QByteArray &body)
{
    demo::Fault f;
    f.status = status;
    f.body = body;
    return f;
}

// Bundles the arguments of one sign-in. Tests fill it by position, and the first three fields are
// all strings, so swapping them would still compile.
struct Cont
{
    QString utilizator;
    QString parola;
    QString judet;
    UserType tip;
    Veridan3Mod mod;
};

} // namespace

class TstAuthProvider : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;   // before anything touches ApiService::instance()
    // Does not own the store: ownership passes to the platform layer in initTestCase(), and this
    // pointer lets the tests look inside and switch it off.
    platform::MemoryCredentialStore *m_store = nullptr;
    // Holds the generated documents of this run, so the clean-up that sign-in starts works on a
    // directory removed together with the test object.
    QTemporaryDir m_docx;

    // The same notifier comes back on every call, so its session and error carry over from one
    // test to the next unless init() signs out.
    AuthNotifier &auth() { return authProvider(); }
    bool signIn(const Cont &c)
    {
        return await(auth().loginDirect(c.utilizator, c.parola, c.judet, c.tip, c.mod));
    }

private Q_SLOTS:
    void initTestCase()
    {
        auto store = std::make_unique<platform::MemoryCredentialStore>();
        // The raw pointer must be taken before the move, which leaves the unique_ptr empty.
        m_store = store.get();
        platform::setCredentialStoreForTests(std::move(store));
        WordEditor::setTempDirForTests(m_docx.path());
    }
    // m_store is not used after this call, since it points to the store given to the platform
    // layer earlier.
    void cleanupTestCase() { platform::setCredentialStoreForTests(nullptr); }
    void init()
    {
        // Signing out comes first and the clearing last, so a request it may send is not mistaken
        // for one made by the test.
        awaitVoid(auth().logout());
        // One test switches the store off and leaves it so; this turns it on again.
        m_store->available = true;
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // For school staff accounts the home page follows the chosen module. For the cadre and elev
    // types it follows the user type, and the module given in the row is only a filler. The last
    // row uses the same user name in another county and must give another person.
    void roundTripForEveryAccount_data()
    {
        QTest::addColumn<QString>("utilizator");
        QTest::addColumn<QString>("judet");
        QTest::addColumn<UserType>("tip");
        QTest::addColumn<Veridan3Mod>("mod");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("numePrenume");
        const QString secretara = u"Popescu Maria"_s;
        QTest::newRow("secretar") << u"secretar"_s << u"dd"_s << UserType::veridan3 << Veridan3Mod::secretar
                                  << u"/meniu"_s << secretara;
        QTest::newRow("catalog") << u"secretar"_s << u"dd"_s << UserType::veridan3 << Veridan3Mod::catalog
                                 << u"/administrare-catalog"_s << secretara;
        QTest::newRow("biblioteca") << u"secretar"_s << u"dd"_s << UserType::veridan3 << Veridan3Mod::biblioteca
                                    << u"/biblioteca"_s << secretara;
        QTest::newRow("cantina") << u"secretar"_s << u"dd"_s << UserType::veridan3 << Veridan3Mod::cantina
                                 << u"/cantina"_s << secretara;
        QTest::newRow("mru") << u"mru"_s << u"dd"_s << UserType::veridan3 << Veridan3Mod::mru << u"/mru"_s
                             << u"Stan Elena"_s;
        QTest::newRow("curriculum") << u"curriculum"_s << u"dd"_s << UserType::veridan3 << Veridan3Mod::curriculum
                                    << u"/curriculum"_s << u"Dobre Mihai"_s;
        QTest::newRow("contabilitate") << u"contabilitate"_s << u"dd"_s << UserType::veridan3
                                       << Veridan3Mod::contabilitate << u"/contabilitate"_s << u"Radu Ioana"_s;
        QTest::newRow("isjAdmin") << u"isjadmin"_s << u"dd"_s << UserType::veridan3 << Veridan3Mod::isjAdmin
                                  << u"/isj-admin"_s << u"Marin Sorin"_s;
        QTest::newRow("cadre") << u"2810309044566"_s << u"dd"_s << UserType::cadre << Veridan3Mod::secretar
                               << u"/cadre"_s << u"Ionescu Andreea"_s;
        QTest::newRow("elev") << u"6090315047891"_s << u"dd"_s << UserType::elev << Veridan3Mod::secretar
                              << u"/elev"_s << u"Georgescu Ana"_s;
        QTest::newRow("bc") << u"secretar"_s << u"bc"_s << UserType::veridan3 << Veridan3Mod::secretar << u"/meniu"_s
                            << u"Lungu Ana"_s;
    }
    void roundTripForEveryAccount()
    {
        QFETCH(QString, utilizator);
        QFETCH(QString, judet);
        QFETCH(UserType, tip);
        QFETCH(Veridan3Mod, mod);
        QFETCH(QString, home);
        QFETCH(QString, numePrenume);
        // The demo account in county bc has a password of its own.
        const QString parola = judet == u"bc" ? u"test1234"_s : u"demo1234"_s;

        QList<bool> loadingSeen;
        // Records the loading flag on each notification during the sign-in. Exactly two are
        // expected, true and then false, so an extra notification in between would fail the test.
        auto connection = auth().watch(this, [&](const AuthState &s) { loadingSeen.append(s.isLoading); });
        QVERIFY(signIn({utilizator, parola, judet, tip, mod}));
        // Disconnected here so that the sign-out further down does not add to the list.
        QObject::disconnect(connection);
        QCOMPARE(loadingSeen, (QList<bool>{true, false}));

        const AuthState &state = auth().state();
        QVERIFY(state.session);
        QVERIFY(!state.error);
        QCOMPARE(state.session->utilizator, utilizator);
        QCOMPARE(state.session->numePrenume, numePrenume);
        QCOMPARE(state.session->userType, tip);
        // The module has a meaning only for the veridan3 type; other accounts must end up with the
        // secretar value.
        QCOMPARE(state.session->mod, tip == UserType::veridan3 ? mod : Veridan3Mod::secretar);
        QCOMPARE(state.session->idAnScolar, 5);
        QCOMPARE(AuthNotifier::homePath(*state.session), home);
        QVERIFY(!state.session->token.isEmpty());

        ApiService &api = apiServiceProvider();
        QVERIFY(api.esteAutentificat());
        QCOMPARE(api.judet(), judet);
        QCOMPARE(api.userType(), std::optional(tip));
        // The token goes to the credential store, while the county and the user type go to the
        // plain settings.
        QCOMPARE(m_store->secrets.value(u"token"_s), state.session->token);
        QSettings &settings = platform::appSettings();
        QCOMPARE(settings.value(u"judet_cod"_s).toString(), judet);
        QCOMPARE(settings.value(u"user_type"_s).toString(), AuthNotifier::userTypeWire(tip));

        // Limited to the staff type, because the read below belongs to the school endpoint.
        if (tip == UserType::veridan3) {
            // The session's headers open the school endpoint's reads.
            QCOMPARE(await(api.getAniScolari()).size(), 3);
            const auto sent = m_demo.server.last(u"an_scolar"_s);
            QCOMPARE(sent.header("Authorization"), "Bearer " + state.session->token.toUtf8());
            QCOMPARE(sent.header("X-Judet"), judet.toUtf8());
        }

        // The same places that were filled above are checked once more, this time for being empty.
        awaitVoid(auth().logout());
        QVERIFY(!auth().state().session);
        QVERIFY(!auth().state().isLoading);
        QVERIFY(!api.esteAutentificat());
        QVERIFY(!m_store->secrets.contains(u"token"_s));
        QVERIFY(!settings.contains(u"judet_cod"_s));
        QVERIFY(!settings.contains(u"user_type"_s));
    }

    // Each row gives a failing reply and the text the user must see. The server's message comes
    // first; otherwise the status decides between the wrong-password text and the connection text.
    void failureTexts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const QString wrong = u"Utilizator sau parolă incorectă!"_s;
        QTest::newRow("server message") << u"login"_s << 200 << QByteArray(R"({"success":false,"message":"Cont blocat"})")
                                        << u"Cont blocat"_s;
        // With status 200 an empty message is kept as it is, so the error is set but blank. With
        // 400, further down, an empty message gives way to the standard text.
        QTest::newRow("empty message kept") << u"login"_s << 200 << QByteArray(R"({"success":false,"message":""})")
                                            << QString();
        QTest::newRow("no message") << u"login"_s << 200 << QByteArray(R"({"success":false})") << wrong;
        // Success must be a JSON true. The text "true" and the number 1 are both refusals, and the
        // latter shows that a message sent along is still used.
        QTest::newRow("success as text") << u"login"_s << 200 << QByteArray(R"({"success":"true","data":{}})") << wrong;
        QTest::newRow("success as 1") << u"login"_s << 200 << QByteArray(R"({"success":1,"message":"m"})") << u"m"_s;
        QTest::newRow("401 without body") << u"login"_s << 401 << QByteArray() << wrong;
        QTest::newRow("400 empty message") << u"login"_s << 400 << QByteArray(R"({"message":""})") << wrong;
        QTest::newRow("403 with message") << u"mru_login"_s << 403 << QByteArray(R"({"message":"Acces suspendat"})")
                                          << u"Acces suspendat"_s;
        // A server error without a readable message is worded as a connection problem, not as a
        // wrong password.
        QTest::newRow("500 without message") << u"login"_s << 500 << QByteArray("oops")
                                             << u"Verificați conexiunea la internet."_s;
        // Success is reported but the data cannot be used: neither a list in place of the object
        // nor a text in place of the user may open a session.
        QTest::newRow("data not an object") << u"login"_s << 200 << QByteArray(R"({"success":true,"data":[1]})")
                                            << u"Răspuns neașteptat de la server la autentificare."_s;
        QTest::newRow("user not an object") << u"login"_s << 200
                                            << QByteArray(R"({"success":true,"data":{"user":"x","token":"T"}})")
                                            << u"Răspuns neașteptat de la server la autentificare."_s;
    }
    void failureTexts()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        m_demo.server.injectFault(action, reply(status, body));
        // The module decides which login action is called, so it has to match the action that
        // carries the fault; otherwise the fault would never be met.
        const Veridan3Mod mod = action == u"mru_login" ? Veridan3Mod::mru : Veridan3Mod::secretar;
        QVERIFY(!signIn({u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, mod}));
        // The placeholder separates no error at all from an error with empty text, which one of
        // the rows expects.
        QCOMPARE(auth().state().error.value_or(u"<none>"_s), error);
        QVERIFY(!auth().state().isLoading);
        QVERIFY(!auth().state().session);
        QVERIFY(!apiServiceProvider().esteAutentificat());
        // A refused sign-in must write nothing: neither a secret in the store nor a county in the
        // settings.
        QVERIFY(m_store->secrets.isEmpty());
        QVERIFY(!platform::appSettings().contains(u"judet_cod"_s));
    }

    // No fault is injected, so the text comes from the demo server. It ends in a full stop where
    // the application's own wording has an exclamation mark, which shows that the server's text
    // was used.
    void wrongPasswordAgainstTheStandIn()
    {
        QVERIFY(!signIn({u"6090315047891"_s, u"gresit"_s, u"dd"_s, UserType::elev, Veridan3Mod::secretar}));
        QCOMPARE(auth().state().error, std::optional(u"Utilizator sau parolă incorectă."_s));
    }

    void noConnection()
    {
        demo::Fault drop;
        drop.drop = true;
        // Three requests in a row are dropped, so a repeated attempt would not get through to a
        // working login.
        drop.times = 3;
        m_demo.server.injectFault(u"login"_s, drop);
        QVERIFY(!signIn({u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre, Veridan3Mod::secretar}));
        QCOMPARE(auth().state().error, std::optional(u"Verificați conexiunea la internet."_s));
    }

    // The kind travels as an int and is cast back in the test. The bad certificate has its own
    // advice about the clock; a time-out gets the plain connection text.
    void failureWording_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("text");
        const QString conexiune = u"Verificați conexiunea la internet."_s;
        QTest::newRow("certificate") << int(net::TransportError::Kind::BadCertificate) << u"cause"_s
                                     << u"Legătura securizată cu serverul nu a putut fi verificată pe acest calculator. "
                                        u"Verificați data și ora calculatorului, apoi încercați din nou."_s;
        QTest::newRow("time-out") << int(net::TransportError::Kind::ReceiveTimeout) << u"cause"_s << conexiune;
        // A code inside a quoted address (port, path) is not the server's answer.
        QTest::newRow("port 40312 in the address")
            << int(net::TransportError::Kind::ConnectionError)
            << u"Error transferring http://127.0.0.1:40312/api.php?action=login - server replied: Internal Server Error"_s
            << conexiune;
        // A status in the words outside an address does count: 401 gives the wrong-password text.
        // In the row above, port 40312 starts with 403 and must be ignored.
        QTest::newRow("401 in the words") << int(net::TransportError::Kind::BadResponse)
                                          << u"server replied: 401 Unauthorized"_s
                                          << u"Utilizator sau parolă incorectă!"_s;
    }
    void failureWording()
    {
        QFETCH(int, kind);
        QFETCH(QString, cause);
        QFETCH(QString, text);
        const net::TransportError error(static_cast<net::TransportError::Kind>(kind), cause);
        // eroareLogin() is called on a hand-made error, so neither the server nor the notifier's
        // state takes part.
        QCOMPARE(AuthNotifier::eroareLogin(error), text);
    }

    // A failed attempt sets the error but leaves the earlier session and its token in place, so a
    // set error does not mean that nobody is signed in.
    void aNewSignInKeepsTheOldSessionUntilItSucceeds()
    {
        QVERIFY(signIn({u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, Veridan3Mod::secretar}));
        const QString token = auth().state().session->token;
        QVERIFY(!signIn({u"secretar"_s, u"gresit"_s, u"dd"_s, UserType::veridan3, Veridan3Mod::secretar}));
        QVERIFY(auth().state().session);
        QCOMPARE(auth().state().session->token, token);
        QVERIFY(auth().state().error);
    }

    void unavailableCredentialStoreDoesNotFailSignIn()
    {
        // With the store off the sign-in must still succeed and save the county in the settings.
        // The sign-out has to work as well, before init() turns the store on again.
        m_store->available = false;
        QVERIFY(signIn({u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, Veridan3Mod::catalog}));
        QVERIFY(auth().state().session);
        QCOMPARE(platform::appSettings().value(u"judet_cod"_s).toString(), u"dd"_s);
        awaitVoid(auth().logout());
        QVERIFY(!auth().state().session);
    }

    // Plants an old document, signs in and waits for the file to disappear, which shows that the
    // clean-up is started by the sign-in.
    void signInStartsTheDocxCleanUp()
    {
        // The number in the name is a time in milliseconds, and the modification time set below
        // lies 30000 ms, or 30 seconds, after it.
        const QString old = m_docx.filePath(u"Decizie_t42_1600000000000.docx"_s);
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Qt can set a file's time only while the file is open, so this has to come before
        // close().
        QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(1600000030000), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(signIn({u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, Veridan3Mod::mru}));
        // The file is polled for rather than checked once, because the deletion may finish after
        // the sign-in has returned.
        QTRY_VERIFY(!QFile::exists(old));
    }

    // Sign-out leaves the loaded years and the selection until the next menu loads them.
    void signOutKeepsTheSchoolYears()
    {
        QVERIFY(signIn({u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, Veridan3Mod::secretar}));
        // The years live in their own shared provider, apart from the auth state, so they have to
        // be loaded explicitly here.
        awaitVoid(anScolarProvider().load());
        QCOMPARE(anScolarProvider().state().ani.size(), 3);
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
        awaitVoid(auth().logout());
        QVERIFY(!auth().state().session);
        QCOMPARE(anScolarProvider().state().ani.size(), 3);
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
        // init() signs out but does not touch the years, so without this reset they would remain
        // for whatever runs next.
        anScolarProvider().reset();
    }
};

QTEST_GUILESS_MAIN(TstAuthProvider)
#include "tst_auth_provider.moc"
