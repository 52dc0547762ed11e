/*
 * Runs the contracts client against a demo server that records requests and can be told to answer
 * wrongly. A main session is opened first, then exchanged through the bridge for a back-office
 * token, which the list, write and image calls carry. The tests read back both what the client
 * returned and what the server received. Sign-in state, the service instance and the server's
 * records outlive a single test, so tests that leave an unusual session or token clean up after
 * themselves. Reply parsing, value conversion and folder paths are checked without the server.
 */
#include "foundation/api_errors.h"
#include "core/contracte/api_service.h"
#include "core/contracte/auth_service.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/platform_paths.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/standard_folders.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <algorithm>
#include <functional>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using ApiContracte = contracte::ApiService;
using contracte::ContracteAdminService;
using contracte::ContracteService;
using test_fixture::fault;

namespace {

// One instance is shared by the whole run, so a token held by it carries over from one test to the
// next until it is cleared or the main session ends.
ContracteAdminService &adminApi()
{
    return ContracteAdminService::_instance();
}

// Waits for the bridge and turns an AppError into its message. An empty result stands for success,
// and other kinds of exception pass through to the test.
QString mesajBridgeApi(QCoro::Task<> task)
{
    try {
        awaitVoid(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

// Encodes a real 4 by 3 picture in memory, since the demo server refuses uploads that are not PNG
// or JPEG.
QByteArray pngApi()
{
    QImage img(4, 3, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return out;
}

// Builds a reply by hand so that the parsing functions can be tested with exact bytes and headers,
// without a request.
net::HttpReply raspunsApi(int status, const QByteArray &body, const QByteArray &contentType)
{
    net::HttpReply reply;
    reply.status = status;
    reply.raw = body;
    reply.headers = {{"content-type", contentType}};
    return reply;
}

// Reads the body with JsonOrdonat because QJsonObject sorts its keys and would hide the order they
// were sent in. A body that does not parse gives an empty list.
QStringList cheiTrimiseApi(const demo::RecordedRequest &r)
{
    const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(r.body);
    return corp ? corp->keys() : QStringList();
}

} // namespace

// The contracts module's back-office client and request layer against the stand-in.
class TstContracteApi final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Brings both sessions to a known state: the main one for the given user, then the back-office
    // one bridged from it. If that user is already signed in, the main session is reused, and the
    // bridge is asked again only if its token is gone.
    void conecteaza(const QString &utilizator = u"secretar"_s)
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        // The user name alone is compared, not the county. A test that signs in the same name
        // elsewhere has to sign out before it ends, or the next test would go on in the wrong
        // county.
        if (!s || s->utilizator != utilizator) {
            if (s)
                awaitVoid(authProvider().logout());
            QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        }
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(adminApi().ensureLoggedIn(sesiune.token, sesiune.judetCod));
        QVERIFY(adminApi().token());
    }
    // Reads the session without checking it, so the caller must be signed in.
    QString tokenPrincipal() const { return authProvider().state().session->token; }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. Request counts
    // therefore start from zero per row and an unused fault does not leak, but the sign-in is
    // kept.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // The bridge sends the main token and the county; its token goes on every later request.
    void bridgeKeepsTokenAndSubscriber()
    {
        conecteaza();
        const demo::RecordedRequest bridge = m_demo.server.last(u"login_from_veridan3"_s);
        QCOMPARE(bridge.path, u"/contracte_admin/api/auth.php"_s);
        QCOMPARE(bridge.header("Authorization"), "Bearer " + tokenPrincipal().toUtf8());
        // The whole body is compared: the county is the only thing sent, and the main token
        // travels in the header alone.
        QCOMPARE(bridge.json.toObject(), test_fixture::obj(R"({"judet": "dd"})"));
        QVERIFY(contracte::AuthService::abonat()->esteUnitateScolara);
        QCOMPARE(contracte::AuthService::abonat()->denumire, u"Școala Gimnazială Nr. 1 Demo"_s);

        const contracte::Lista<Client> clienti = await(ContracteService::getClienti());
        QVERIFY(!clienti.eroare);
        // From here on the header carries the back-office token, no longer the main one used for
        // the bridge.
        QCOMPARE(m_demo.server.last(u"list"_s).header("Authorization"), "Bearer " + adminApi().token()->toUtf8());
        // Only the subscriber's own records (its staff and two firms), none of another's.
        QCOMPARE(clienti.items.size(), 6);
        for (const Client &c : clienti.items)
            QVERIFY(c.denumire != u"Stoica Ioana"_s);

        // The same main session again: no new bridge.
        const int inainte = m_demo.server.count(u"login_from_veridan3"_s);
        awaitVoid(adminApi().ensureLoggedIn(tokenPrincipal(), u"dd"_s));
        QCOMPARE(m_demo.server.count(u"login_from_veridan3"_s), inainte);
    }

    void bridgeFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");   // empty: the HTTP client's own text
        const QByteArray json = "application/json";
        // An empty token is treated like a missing one, although the reply says success.
        QTest::newRow("empty token") << 200 << QByteArray(R"({"success":true,"data":{"token":"","abonat":{}}})") << json
                                     << u"Token contracte_admin lipsă din răspuns"_s;
        QTest::newRow("no token") << 200 << QByteArray(R"({"success":true,"data":{}})") << json
                                  << u"Token contracte_admin lipsă din răspuns"_s;
        // A refusal without a message gets the client's own text; the next row shows that a
        // message from the server wins over it.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})") << json << u"Bridge eșuat"_s;
        QTest::newRow("401 with a message") << 401 << QByteArray(R"({"success":false,"message":"X"})") << json
                                            << u"X"_s;
        QTest::newRow("200 html") << 200 << QByteArray("<html><body>Eroare</body></html>") << QByteArray("text/html")
                                  << u"Răspuns API non-JSON (200)"_s;
        // With an error status the text comes from the HTTP layer, so its wording is left open: it
        // must exist and must not be the non-JSON message used for a page sent with 200.
        QTest::newRow("502 html") << 502 << QByteArray("<html><body>Bad gateway</body></html>")
                                  << QByteArray("text/html") << QString();
    }
    // A failed bridge keeps nothing, and a retry sends the request again.
    void bridgeFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        if (!authProvider().state().signedIn())
            QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // With a token still held, ensureLoggedIn would return without a request and the injected
        // fault would not be met.
        adminApi().clearAuth();
        m_demo.server.injectFault(u"login_from_veridan3"_s, fault(status, body, contentType));
        const QString mesaj = mesajBridgeApi(adminApi().ensureLoggedIn(tokenPrincipal(), u"dd"_s));
        if (expected.isEmpty()) {
            QVERIFY(!mesaj.isEmpty());
            QVERIFY2(!mesaj.startsWith(u"Răspuns API non-JSON"_s), qPrintable(mesaj));
        } else {
            QCOMPARE(mesaj, expected);
        }
        // Token and subscriber go together: neither may be left over from the failed reply.
        QVERIFY(!adminApi().token());
        QVERIFY(!adminApi().abonat());
        awaitVoid(adminApi().ensureLoggedIn(tokenPrincipal(), u"dd"_s));
        // One failed request and one repeated by the test. A higher count would mean that the
        // client had resent the bridge by itself.
        QCOMPARE(m_demo.server.count(u"login_from_veridan3"_s), 2);
        QVERIFY(adminApi().token());
    }

    // The token is taken as text: a number is kept as its digits, with the subscriber.
    void bridgeTakesANumericToken()
    {
        if (!authProvider().state().signedIn())
            QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // Forces a real bridge request, as a held token would be reused for the same main session.
        adminApi().clearAuth();
        m_demo.server.injectFault(u"login_from_veridan3"_s,
                                  fault(200, R"({"success":true,"data":{"token":12345,"abonat":{"denumire":"N"}}})"));
        awaitVoid(adminApi().ensureLoggedIn(tokenPrincipal(), u"dd"_s));
        QCOMPARE(adminApi().token(), std::optional<QString>(u"12345"_s));
        QCOMPARE(contracte::AuthService::abonat()->denumire, u"N"_s);
        // The static AuthService reads the same state as the instance, so the token taken by the
        // bridge shows up in its headers straight away.
        const auto antete = contracte::AuthService::authHeaders();
        QVERIFY(std::find(antete.cbegin(), antete.cend(), std::pair<QByteArray, QByteArray>("Authorization", "Bearer 12345"))
                != antete.cend());
        // The server does not know the token 12345. Left in place, it would be reused by the next
        // test that enters with the same main session.
        adminApi().clearAuth();
    }

    // The stand-in's bridge needs a main session of the body's county.
    void bridgeNeedsTheMainSession()
    {
        // Clearing comes before both attempts so that the server, not a held token, decides. The
        // first has an unknown main token, the second a valid one with another county's code.
        adminApi().clearAuth();
        QCOMPARE(mesajBridgeApi(adminApi().ensureLoggedIn(u"necunoscut"_s, u"dd"_s)),
                 u"Sesiune VERIDAN3 invalidă pentru acest județ."_s);
        conecteaza();
        adminApi().clearAuth();
        QCOMPARE(mesajBridgeApi(adminApi().ensureLoggedIn(tokenPrincipal(), u"bc"_s)),
                 u"Sesiune VERIDAN3 invalidă pentru acest județ."_s);
    }

    // A new main session drops the held one at once; the next entry bridges with the new token.
    void newMainSessionBridgesAgain()
    {
        conecteaza();
        // A copy is taken because the sign-out below drops the held token.
        const QString vechi = *adminApi().token();
        awaitVoid(authProvider().logout());
        // Nothing is called on the back-office side in between: the end of the main session alone
        // clears its token and subscriber.
        QVERIFY(!adminApi().token());
        QVERIFY(!contracte::AuthService::abonat());
        conecteaza(u"firma"_s);
        QVERIFY(*adminApi().token() != vechi);
        QCOMPARE(m_demo.server.last(u"login_from_veridan3"_s).header("Authorization"),
                 "Bearer " + tokenPrincipal().toUtf8());
        // The two users map to different kinds of subscriber: "firma" is a superadmin and no
        // school, while "secretar" is a school.
        QVERIFY(contracte::AuthService::abonat()->isSuperadmin);
        QVERIFY(!contracte::AuthService::abonat()->esteUnitateScolara);
        contracte::AuthService::logout();
        QVERIFY(!contracte::AuthService::token());
        // Without a token there is no Authorization entry, and a single header remains.
        QCOMPARE(contracte::AuthService::authHeaders().size(), 1);
    }

    // The second county's school is a subscriber of its own: it sees its records only.
    void secondSchoolSeesItsOwn()
    {
        // Both counties have a user named "secretar", so the current session is ended whoever
        // holds it.
        if (authProvider().state().signedIn())
            awaitVoid(authProvider().logout());
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"test1234"_s, u"bc"_s, UserType::veridan3)));
        awaitVoid(adminApi().ensureLoggedIn(tokenPrincipal(), u"bc"_s));
        QCOMPARE(contracte::AuthService::abonat()->denumire, u"Liceul Teoretic Test Bacău"_s);
        QVERIFY(contracte::AuthService::abonat()->esteUnitateScolara);
        const contracte::Lista<Client> clienti = await(ContracteService::getClienti());
        QCOMPARE(clienti.items.size(), 1);
        QCOMPARE(clienti.items.at(0).denumire, u"Lungu Ana"_s);
        QVERIFY(await(ContracteService::getContracte()).items.isEmpty());
        // Ends the session of this county. Otherwise conecteaza() would see the expected user name
        // and keep it for the following tests.
        awaitVoid(authProvider().logout());
    }

    void parseResponse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rawStatus");   // -1: absent
        // Tags are removed and runs of blanks and line breaks shrink to one blank. For a page that
        // is not JSON, the status is also kept under "_raw_status".
        QTest::newRow("html 500") << 500 << QByteArray("<h1>Eroare   internă\n\n  a   serverului</h1>")
                                  << QByteArray("text/html; charset=utf-8") << u"Server 500: Eroare internă a serverului"_s << 500;
        // A JSON error body is passed on as it is, with the server's message and without
        // "_raw_status", even though the status is 403.
        QTest::newRow("json 403") << 403 << QByteArray(R"({"success":false,"message":"Refuzat de server"})")
                                  << QByteArray("application/json") << u"Refuzat de server"_s << -1;
        QTest::newRow("json 500") << 500 << QByteArray(R"({"success":false,"message":"Baza de date"})")
                                  << QByteArray("application/json; charset=utf-8") << u"Baza de date"_s << -1;
        // Valid JSON is not enough: the top level must be an object, so an array ends in the same
        // message as broken text. The rest of that message is not compared.
        QTest::newRow("array") << 200 << QByteArray("[1,2]") << QByteArray("application/json")
                               << u"Răspuns JSON invalid: "_s << -1;
        QTest::newRow("broken json") << 200 << QByteArray(R"({"success":)") << QByteArray("application/json")
                                     << u"Răspuns JSON invalid: "_s << -1;
        // The content decides here, not the declared type: a body that starts with a brace after
        // leading blanks is read as JSON.
        QTest::newRow("json as plain text") << 200 << QByteArray("  \n {\"success\":false,\"message\":\"text\"}")
                                            << QByteArray("text/plain") << u"text"_s << -1;
    }
    void parseResponse()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, message);
        QFETCH(int, rawStatus);
        conecteaza();
        m_demo.server.injectFault(u"get_stampila"_s, fault(status, body, contentType));
        const QJsonObject r = await(ApiContracte::get(ContracteService::url(u"auth.php"_s), {{u"action"_s, u"get_stampila"_s}}));
        QCOMPARE(r.value(u"success"_s), QJsonValue(false));
        QVERIFY2(r.value(u"message"_s).toString().startsWith(message), qPrintable(r.value(u"message"_s).toString()));
        // The default of -1 makes a missing key equal to the -1 in the data rows.
        QCOMPARE(r.value(u"_raw_status"_s).toInt(-1), rawStatus);
    }

    void bytesReadAsTheirCharsetSays_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("message");
        const QByteArray scoala = u"Școală"_s.toUtf8();
        const QByteArray json = "{\"success\":true,\"message\":\"" + scoala + "\"}";
        QTest::newRow("utf-8 json") << json << QByteArray("application/json") << u"Școală"_s;
        // The charset name may be quoted and in capitals; the next row uses the spelling "utf8"
        // without the hyphen.
        QTest::newRow("named utf-8, quoted") << json << QByteArray("application/json; charset=\"UTF-8\"") << u"Școală"_s;
        QTest::newRow("json as plain utf-8 text") << "\r\n " + json << QByteArray("text/plain; charset=utf8") << u"Școală"_s;
        // The single byte E9 is é in Latin-1 but an incomplete sequence in UTF-8, so this passes
        // only if the named charset is followed.
        QTest::newRow("named latin-1") << QByteArray("{\"success\":true,\"message\":\"\xE9\"}")
                                       << QByteArray("application/json; charset=ISO-8859-1") << u"é"_s;
        // The UTF-8 bytes are then read one character per byte, so the two bytes of Ș become two
        // characters.
        QTest::newRow("an unknown charset reads as latin-1") << json << QByteArray("application/json; charset=klingon")
                                                             << QString::fromLatin1(scoala);
        // The literal is split before "b" because the compiler would otherwise read that letter as
        // another hex digit of \xFE.
        QTest::newRow("a broken sequence is replaced") << QByteArray("{\"success\":true,\"message\":\"a\xFF\xFE" "b\"}")
                                                       << QByteArray("application/json") << QString::fromUtf8("a\xFF\xFE" "b");
    }
    // A reply's text is what its charset makes of its bytes, whichever way it is parsed.
    void bytesReadAsTheirCharsetSays()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, message);
        const net::HttpReply reply = raspunsApi(200, body, contentType);
        const QJsonObject r = ApiContracte::_parseResponse(reply);
        QCOMPARE(r.value(u"success"_s), QJsonValue(true));
        QCOMPARE(r.value(u"message"_s).toString(), message);
    }

    // A list read element by element from its body gives what reading the whole reply gives:
    // the records, the refusal or the exception. `separat`: the elements were kept apart.
    void listaDinCorp_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("separat");
        const QByteArray json("application/json");
        QTest::newRow("plain") << QByteArray(R"({"success":true,"data":[{"id":1,"tip":"A"},{"id":2,"tip":"B"}]})") << json
                               << true;
        // Written without a raw string: moc reads a raw string's escapes as a plain string's.
        QTest::newRow("texts with brackets, quotes and escapes")
            << QByteArray(" {\"message\":\"a]}\",\"data\" : [ {\"id\":1,\"tip\":\"x\\\"]}\\\\\",\"obiect\":\"{[,\"} ,\n"
                          "  {\"id\":\"2\",\"descriere\":null,\"extra\":{\"l\":[1,{\"a\":\"]\"}]},\"tip\":\"\\u0218\"}] ,"
                          " \"success\":true } ")
            << QByteArray("application/json; charset=utf-8") << true;
        // An empty list still counts as split: there are simply no elements to keep.
        QTest::newRow("empty list") << QByteArray(R"({"success":true,"data":[]})") << json << true;
        // Splitting does not look at "success"; the refusal is handled later, when the list is
        // read.
        QTest::newRow("refused, with a list") << QByteArray(R"({"success":false,"message":"Nu","data":[{"id":1}]})")
                                              << json << true;
        QTest::newRow("an element not an object") << QByteArray(R"({"success":true,"data":[{"id":1},2]})") << json
                                                  << true;
        // The splitter finds where elements begin and end without checking them. The bad value is
        // noticed when its element is read, and must then give the same failure as the whole
        // reply.
        QTest::newRow("a broken element") << QByteArray(R"({"success":true,"data":[{"id":1},{"id":tru}]})") << json
                                          << true;
        QTest::newRow("a record that cannot be read") << QByteArray(R"({"success":true,"data":[{"id":1,"tip":[]}]})")
                                                      << json << true;
        // Damage outside the list means that the body as a whole is invalid, so the split is given
        // up and the ordinary parse reports it.
        QTest::newRow("broken after the list") << QByteArray(R"({"success":true,"data":[{"id":1}],"x":})") << json
                                               << false;
        QTest::newRow("unclosed") << QByteArray(R"({"success":true,"data":[{"id":1})") << json << false;
        // The escape spells "data", but the split does not take the key for it. The ordinary parse
        // decodes it and still finds the list.
        QTest::newRow("escaped key") << QByteArray(R"({"success":true,"d\u0061ta":[{"id":1}]})") << json << false;
        // Two lists under one key leave it open which one counts, so the choice is left to the
        // ordinary parse.
        QTest::newRow("two lists") << QByteArray(R"({"success":true,"data":[{"id":1}],"data":[{"id":2}]})") << json
                                   << false;
        QTest::newRow("data not a list") << QByteArray(R"({"success":true,"data":{"id":1}})") << json << false;
        // These bytes need decoding before they are JSON, so the list is not cut out of the raw
        // body.
        QTest::newRow("latin-1") << QByteArray("{\"success\":true,\"data\":[{\"id\":1,\"tip\":\"\xE9\"}]}")
                                 << QByteArray("application/json; charset=ISO-8859-1") << false;
        QTest::newRow("html") << QByteArray("<h1>Oops</h1>") << QByteArray("text/html") << false;
    }
    void listaDinCorp()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, separat);
        const net::HttpReply reply = raspunsApi(200, body, contentType);
        using Citire = std::function<contracte::Lista<CategorieContract>()>;
        // Flattens an outcome to one string: the refusal or "-", then the JSON of each record, or
        // "throws" with the detail. One comparison then covers records, their order, the refusal
        // and the exception's text.
        const auto rezultat = [](const Citire &citeste) -> QString {
            try {
                const contracte::Lista<CategorieContract> l = citeste();
                QStringList out{l.eroare.value_or(u"-"_s)};
                for (const CategorieContract &c : l.items)
                    out.append(QString::fromUtf8(c.toJson().scrie()));
                return out.join(u'|');
            } catch (const ApiRaspunsInvalid &e) {
                return u"throws "_s + e.detail();
            }
        };
        const ApiContracte::ListaBruta lista = ApiContracte::_listaDinRaspuns(reply);
        QCOMPARE(lista.separat, separat);
        // The ordinary parse is the yardstick: the split reading must match it, whatever it gives
        // for the row.
        const QString intreg =
            rezultat([&] { return ContracteService::_citesteLista<CategorieContract>(ApiContracte::_parseResponse(reply)); });
        QCOMPARE(rezultat([&] { return ContracteService::_citesteLista<CategorieContract>(lista); }), intreg);
        // Putting the pieces together again must also give the same object as parsing the reply in
        // one go.
        QCOMPARE(QJsonDocument(lista.intreg()).toJson(), QJsonDocument(ApiContracte::_parseResponse(reply)).toJson());
    }

    // A long page is cut to 200 characters, then its extract to 120 and "...".
    void longBodiesAreCut()
    {
        // 3 + 200 + 4 + 800 characters. The first 200 are the opening tag and 197 letters "a", so
        // the closing tag and the "b" part are gone before the extract is made.
        const QString text = u"<p>"_s + QString(200, u'a') + u"</p>"_s + QString(800, u'b');
        QCOMPARE(text.size(), 1007);
        const net::HttpReply reply = raspunsApi(500, text.toUtf8(), "text/html");
        const QString mesaj = ApiContracte::_parseResponse(reply).value(u"message"_s).toString();
        QCOMPARE(mesaj, u"Server 500: "_s + QString(120, u'a') + u"..."_s);
        // A tag cut open by the 200 characters stays as text.
        QCOMPARE(ApiContracte::_scurtExtract(u"<b>x</b>  <spa"_s), u"x <spa"_s);
        // 120 is the last length kept whole; the dots are added beyond it.
        QCOMPARE(ApiContracte::_scurtExtract(QString(120, u'z')), QString(120, u'z'));
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        QTest::newRow("json without charset") << QByteArray("\xC8\x98") << QByteArray("application/json") << u"Ș"_s;
        QTest::newRow("named latin-1") << QByteArray("\xE9") << QByteArray("text/html; charset=ISO-8859-1") << u"é"_s;
        QTest::newRow("named utf-8") << QByteArray("\xC8\x98") << QByteArray("text/html; charset=utf-8") << u"Ș"_s;
        // Without a content type the bytes are read as Latin-1, so C8 98 becomes two characters
        // instead of Ș.
        QTest::newRow("no type") << QByteArray("\xC8\x98") << QByteArray() << u"\u00C8\u0098"_s;
    }
    void charsets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        QCOMPARE(ApiContracte::_decodeaza(bytes, contentType), text);
    }

    // A given query key wins over the address's own.
    void getMergesTheQuery()
    {
        conecteaza();
        // The address asks for a delete while the given query asks for a list, so a wrong merge
        // would show at once in what the server runs.
        const QString adresa = ContracteService::url(u"categorii.php"_s) + u"?action=delete&extra=1"_s;
        const QJsonObject r = await(ApiContracte::get(adresa, {{u"action"_s, u"list"_s}}));
        QCOMPARE(r.value(u"success"_s), QJsonValue(true));
        const demo::RecordedRequest cerere = m_demo.server.last(u"list"_s);
        QCOMPARE(cerere.query.queryItemValue(u"action"_s), u"list"_s);
        // The old value must be replaced, not joined by a second one, since a server could pick
        // either of two.
        QCOMPARE(cerere.query.allQueryItemValues(u"action"_s).size(), 1);
        QCOMPARE(cerere.query.queryItemValue(u"extra"_s), u"1"_s);
    }

    // Failures are reply maps, never exceptions; list reads keep their reason.
    void failuresAreReplies()
    {
        conecteaza();
        demo::Fault cade;
        cade.drop = true;
        // The fault covers four requests in a row, so that a resend by the network layer meets it
        // as well.
        cade.times = 4;
        m_demo.server.injectFault(u"delete"_s, cade);
        const QJsonObject r = await(ContracteService::deleteContract(1));
        QCOMPARE(r.value(u"success"_s), QJsonValue(false));
        QVERIFY2(r.value(u"message"_s).toString().startsWith(u"Eroare rețea: "_s), qPrintable(r.value(u"message"_s).toString()));
        // This request goes to a port outside the demo server. The failed connection comes back as
        // a map with the same prefix as the dropped one.
        const QJsonObject departe = await(ApiContracte::post(u"http://127.0.0.1:1/contracte_admin/api/x.php"_s, JsonOrdonat::obiect()));
        QVERIFY(departe.value(u"message"_s).toString().startsWith(u"Eroare rețea: "_s));

        m_demo.server.injectFault(u"list"_s, fault(500, "<h1>Oops</h1>", QByteArray("text/html")));
        const contracte::Lista<CategorieContract> lista = await(ContracteService::getCategorii());
        QVERIFY(lista.items.isEmpty());
        // The list is empty in this case as well, so callers have to look at "eroare" to tell a
        // failure from having no records.
        QCOMPARE(lista.eroare, std::optional<QString>(u"Server 500: Oops"_s));

        // A reply that claims success but has the wrong shape is not reported through "eroare": it
        // throws. Here "data" is an object; in the next case a document record has nothing but its
        // id.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":{"a":1}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(ContracteService::getServicii()));
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":[{"id":1}]})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(ContracteService::getDocumente(1)));
        // A number where a text belongs fails the whole list, naming the key.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":[{"id":1,"numar_contract":"1"},{"id":2,"numar_contract":12}]})"));
        // The first record is fine and the second is not, yet no partial list is returned. QFAIL
        // is reached only if the call does not throw.
        try {
            await(ContracteService::getContracte());
            QFAIL("a contract numbered by a JSON number was read");
        } catch (const ApiRaspunsInvalid &e) {
            QVERIFY2(e.detail().contains(u"numar_contract"_s), qPrintable(e.detail()));
        }
    }

    void imageAndContentReads()
    {
        conecteaza(u"firma"_s);
        QVERIFY(await(ContracteService::getSemnatura())->startsWith("\x89PNG"));
        m_demo.server.injectFault(u"get_semnatura"_s, fault(200, R"({"success":true,"data":{"imagine":null}})"));
        // A null picture means that none is stored, while the empty text below gives a picture of
        // zero bytes. The optional keeps the two apart.
        QVERIFY(!await(ContracteService::getSemnatura()));
        m_demo.server.injectFault(u"get_semnatura"_s, fault(200, R"({"success":true,"data":{"imagine":""}})"));
        QCOMPARE(await(ContracteService::getSemnatura()), std::optional<QByteArray>(QByteArray()));
        m_demo.server.injectFault(u"get_semnatura"_s, fault(200, R"({"success":true,"data":{"imagine":"@@"}})"));
        // "@@" is not Base64. It must fail and not pass for an empty picture.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(ContracteService::getSemnatura()));

        QVERIFY(!await(ContracteService::getContractContent(1)));   // nothing saved: null
        m_demo.server.injectFault(u"get_content"_s, fault(200, R"({"success":true,"data":[]})"));
        // A saved but empty content is a list without elements, different from the missing value
        // above.
        QCOMPARE(await(ContracteService::getContractContent(1)), std::optional<QList<QJsonObject>>(QList<QJsonObject>{}));
    }

    // Any bytes leave the client; the back office refuses what it does not take and keeps the rest.
    void uploadsLeaveTheBytesToTheServer()
    {
        conecteaza(u"firma"_s);
        const QJsonObject refuz = await(ContracteService::uploadStampila(QByteArray("GIF89a...")));
        // The recorded request shows that the client checks nothing itself: the bytes arrive in
        // Base64 under "imagine", and the refusal is the server's reply.
        QCOMPARE(m_demo.server.last(u"upload_stampila"_s).json.toObject().value(u"imagine"_s).toString(),
                 QString::fromLatin1(QByteArray("GIF89a...").toBase64()));
        QCOMPARE(refuz.value(u"success"_s), QJsonValue(false));
        QCOMPARE(refuz.value(u"message"_s).toString(), u"Imagine invalidă: se acceptă doar PNG sau JPEG."_s);

        const QByteArray png = pngApi();
        QCOMPARE(await(ContracteService::uploadStampila(png)).value(u"success"_s), QJsonValue(true));
        QCOMPARE(m_demo.server.last(u"upload_stampila"_s).json.toObject().value(u"imagine"_s).toString(),
                 QString::fromLatin1(png.toBase64()));
        // The bytes read back equal those sent, so the picture is neither encoded again nor cut on
        // the way.
        QCOMPARE(await(ContracteService::getStampila()), std::optional<QByteArray>(png));
        QCOMPARE(await(ContracteService::deleteStampila()).value(u"success"_s), QJsonValue(true));
        QVERIFY(!await(ContracteService::getStampila()));
        // A second delete is answered with a message, not treated as done.
        const QJsonObject iar = await(ContracteService::deleteStampila());
        QCOMPARE(iar.value(u"message"_s).toString(), u"Nu există o imagine de șters."_s);
    }

    // The bodies as the stand-in got them, keys in order; writes are kept per subscriber.
    void writeBodies()
    {
        conecteaza(u"firma"_s);
        Client client;
        client.tipPersoana = TipPersoana::pf;
        client.denumire = u"Vlad Sorin"_s;
        client.salariuBrut = 4000;
        const QJsonObject adaugat = await(ContracteService::addClient(client));
        QCOMPARE(adaugat.value(u"success"_s), QJsonValue(true));
        const demo::RecordedRequest add = m_demo.server.last(u"add"_s);
        QCOMPARE(add.path, u"/contracte_admin/api/clienti.php"_s);
        const QStringList cheiAdd = cheiTrimiseApi(add);
        QCOMPARE(cheiAdd.first(), u"tip_persoana"_s);
        // Checked on the raw bytes because parsed JSON no longer tells 4000 from 4000.0. The
        // salary goes out as a real number.
        QVERIFY(add.body.contains(R"("salariu_brut":4000.0)"));
        // The id is known only from the server's reply, and the update needs it.
        client.id = contracte_json::intreg(adaugat.value(u"data"_s).toObject().value(u"id"_s));
        QVERIFY(client.id);
        QCOMPARE(await(ContracteService::updateClient(client)).value(u"success"_s), QJsonValue(true));
        // An update sends the id first and then the same keys in the same order as the add.
        QCOMPARE(cheiTrimiseApi(m_demo.server.last(u"update"_s)), QStringList{u"id"_s} + cheiAdd);

        QCOMPARE(await(ContracteService::addModul(ModulContract{})).value(u"success"_s), QJsonValue(true));
        // A new module has no id, and the key is left out instead of being sent as null.
        QVERIFY(!m_demo.server.last(u"add"_s).json.toObject().contains(u"id"_s));

        const QJsonObject contract = await(ContracteService::addContract(Contract{}));
        const QJsonObject trimis = m_demo.server.last(u"add"_s).json.toObject();
        // Flags that were not set are sent as false, so the server finds the keys in the body of a
        // default contract.
        QCOMPARE(trimis.value(u"regenerare_automata"_s), QJsonValue(false));
        QCOMPARE(trimis.value(u"aplica_semnatura"_s), QJsonValue(false));
        const qint64 idContract = contracte_json::intreg(contract.value(u"data"_s).toObject().value(u"id"_s)).value_or(0);

        // The order differs from that of the ids, so a list sorted by id on the way would show.
        const QList<QJsonObject> module{{{u"modul_id"_s, 3}, {u"ordine"_s, 0}}, {{u"modul_id"_s, 1}, {u"ordine"_s, 1}}};
        QCOMPARE(await(ContracteService::setContractModule(idContract, module)).value(u"success"_s), QJsonValue(true));
        // Compared byte for byte: "contract_id" comes before "module", and the ids are written as
        // numbers.
        QCOMPARE(m_demo.server.last(u"set_module"_s).body,
                 QByteArray(R"({"contract_id":)") + QByteArray::number(idContract)
                     + R"(,"module":[{"modul_id":3,"ordine":0},{"modul_id":1,"ordine":1}]})");
        const QJsonArray legate = await(ContracteService::getContractModule(idContract)).value(u"data"_s).toArray();
        QCOMPARE(legate.size(), 2);
        // Module 3 was given order 0, so its title must come first.
        QCOMPARE(legate.at(0).toObject().value(u"titlu"_s).toString(), u"Prețul și plata"_s);

        // What another subscriber holds is refused, not changed.
        conecteaza();
        // The id belongs to the subscriber of "firma", while the session is now the school's. The
        // refusal must name the owner as the reason, not a missing record.
        const QJsonObject strain = await(ContracteService::deleteContract(idContract));
        QCOMPARE(strain.value(u"success"_s), QJsonValue(false));
        QCOMPARE(strain.value(u"message"_s).toString(), u"Înregistrarea aparține altui abonat."_s);
        const contracte::Lista<Contract> aleScolii = await(ContracteService::getContracte());
        for (const Contract &c : aleScolii.items)
            QVERIFY(c.id != idContract);
    }

    // Without the bridge's token the back office answers JSON 401.
    void backOfficeNeedsItsToken()
    {
        // Drops the back-office token while the call below is still made. The request goes out
        // without an Authorization header and the refusal arrives as a list error.
        contracte::AuthService::logout();
        const contracte::Lista<Client> lista = await(ContracteService::getClienti());
        QVERIFY(lista.items.isEmpty());
        QVERIFY(lista.eroare->startsWith(u"Neautorizat"_s));
        QVERIFY(!m_demo.server.last(u"list"_s).hasHeader("Authorization"));

        // And its token opens nothing on the school endpoint.
        conecteaza();
        try {
            // The school endpoint expects the main token. Its failures come as an ApiMesajError
            // with the server's text, unlike the list reads, which return the reason.
            await(adminApi().fetchDateUnitatePentruDocumente(*adminApi().token(), u"dd"_s));
            QFAIL("the back-office token was taken as a main session");
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), u"Sesiune invalidă. Autentificați-vă din nou."_s);
        }
    }

    // The school endpoint's calls carry the main credentials and answer for the token's unit.
    void schoolEndpointCalls()
    {
        conecteaza();
        const QMap<QString, QString> valori = await(adminApi().fetchDateUnitatePentruDocumente(tokenPrincipal(), u"dd"_s));
        // The values meant for documents are texts under keys in capitals, while the raw read
        // below keeps the number and the key in small letters.
        QCOMPARE(valori.value(u"SIRUES"_s), u"123456"_s);
        // QMap::value gives an empty text both for an empty entry and for a missing key, so this
        // check accepts either.
        QCOMPARE(valori.value(u"FAX"_s), QString());
        const demo::RecordedRequest cerere = m_demo.server.last(u"date_unitate_pentru_documente"_s);
        QCOMPARE(cerere.header("X-Judet"), QByteArray("dd"));
        QCOMPARE(cerere.header("Authorization"), "Bearer " + tokenPrincipal().toUtf8());
        QCOMPARE(await(adminApi().fetchDateUnitateRaw(tokenPrincipal(), u"dd"_s)).value(u"sirues"_s), QJsonValue(123456));

        const QList<QJsonObject> cadre = await(adminApi().fetchCadreFromVeridan3(tokenPrincipal(), u"dd"_s));
        QCOMPARE(cadre.size(), 4);
        const QJsonObject sync = await(adminApi().syncCadrePf(cadre));
        // How many were already stored depends on the server's data, so the sum is checked: 4
        // staff records less the one in error leave 3.
        QCOMPARE(sync.value(u"existau"_s).toInt() + sync.value(u"inserate"_s).toInt(), 3);
        QCOMPARE(sync.value(u"erori"_s).toArray().size(), 1);   // the one without a CNP
        QCOMPARE(m_demo.server.last(u"sync_cadre_pf"_s).header("Authorization"), "Bearer " + adminApi().token()->toUtf8());
        // Repeating the sync finds the same 3 already there, so sending the list twice adds no
        // duplicates.
        QCOMPARE(await(adminApi().syncCadrePf(cadre)).value(u"existau"_s).toInt(), 3);

        m_demo.server.injectFault(u"cadre_pentru_contracte"_s, fault(200, R"({"success":true,"data":{}})"));
        // Here an object in place of the list reads as no staff and does not throw, unlike the
        // lists of ContracteService.
        QVERIFY(await(adminApi().fetchCadreFromVeridan3(tokenPrincipal(), u"dd"_s)).isEmpty());
        m_demo.server.injectFault(u"date_unitate_raw"_s, fault(200, R"({"success":false})"));
        try {
            await(adminApi().fetchDateUnitateRaw(tokenPrincipal(), u"dd"_s));
            QFAIL("a refusal was read");
        } catch (const ApiMesajError &e) {
            // The refusal has no message, so the client's own text is used.
            QCOMPARE(e.message(), u"Fetch raw eșuat"_s);
        }
    }

    void valoriText_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Numbers become their digits and null becomes an empty text.
        QTest::newRow("number and null") << QByteArray(R"({"a": 5, "b": null})") << u"5"_s << QString();
        QTest::newRow("texts") << QByteArray(R"({"a": "x", "b": ""})") << u"x"_s << QString();
        QTest::newRow("real and flag") << QByteArray(R"({"a": 2.5, "b": true})") << u"2.5"_s << u"true"_s;
    }
    void valoriText()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, a);
        QFETCH(QString, b);
        const QMap<QString, QString> v = ContracteAdminService::_valoriText(test_fixture::obj(data.constData()));
        QCOMPARE(v.value(u"a"_s), a);
        QCOMPARE(v.value(u"b"_s), b);
        // The key must be present even for null. value() alone could not show this, as it also
        // returns an empty text for a missing key.
        QVERIFY(v.contains(u"b"_s));
    }

    void homeDir_data()
    {
        QTest::addColumn<QStringList>("env");   // NAME=value
        QTest::addColumn<QString>("home");
        // The profile wins even with a drive set. Without it, drive and path are joined; a drive
        // alone gets a backslash, and with none of them the result is C:\.
        QTest::newRow("profile") << QStringList{u"USERPROFILE=C:\\Users\\ana"_s, u"HOMEDRIVE=D:"_s} << u"C:\\Users\\ana"_s;
        QTest::newRow("drive and path") << QStringList{u"HOMEDRIVE=D:"_s, u"HOMEPATH=\\Users\\ana"_s} << u"D:\\Users\\ana"_s;
        QTest::newRow("drive only") << QStringList{u"HOMEDRIVE=D:"_s} << u"D:\\"_s;
        // HOME is not consulted, so a value there does not change the result.
        QTest::newRow("nothing") << QStringList{u"HOME=/home/ana"_s} << u"C:\\"_s;
    }
    void homeDir()
    {
        QFETCH(QStringList, env);
        QFETCH(QString, home);
        QProcessEnvironment e;
        // The first part ends at the first equals sign and the second takes the rest, so a value
        // could itself contain one.
        for (const QString &pereche : env)
            e.insert(pereche.section(u'=', 0, 0), pereche.section(u'=', 1));
        QCOMPARE(contracte::PlatformPaths::homeDir(e), home);
    }

    // Tests write into the test mode's home, never the user's Desktop.
    void desktopAndDocumentsInTheHome()
    {
        QCOMPARE(contracte::PlatformPaths::inAcasa(u"/h"_s, u"Desktop"_s), QDir::toNativeSeparators(u"/h/Desktop"_s));
        // A slash at the end of the home folder must not be doubled in the result.
        QCOMPARE(contracte::PlatformPaths::inAcasa(u"/h/"_s, u"Documents"_s), QDir::toNativeSeparators(u"/h/Documents"_s));
        // A Desktop the system names elsewhere (a redirected one) is not followed.
        const QString acasa = platform::userProfileFolder();
        QCOMPARE(contracte::PlatformPaths::documentsDir(), QDir::toNativeSeparators(QDir(acasa).filePath(u"Documents"_s)));
        // Removes the folder so that ensureDesktop has to create it. rmdir takes away empty
        // folders only, so with files inside the folder would stay.
        QDir(acasa).rmdir(u"Desktop"_s);
        const QString desktop = contracte::PlatformPaths::ensureDesktop();
        // Guards the user's own files: the path must lie in the test home before the tests below
        // rely on it.
        QVERIFY2(desktop.contains(u"veridan3-test-home"_s), qPrintable(desktop));
        QCOMPARE(desktop, QDir::toNativeSeparators(QDir(acasa).filePath(u"Desktop"_s)));
        QVERIFY(QDir(desktop).exists());
        QCOMPARE(contracte::PlatformPaths::desktopFile(u"Contract_1_2026.pdf"_s),
                 QDir(desktop).filePath(u"Contract_1_2026.pdf"_s));
    }
};

// Creates the application object before the tests run, which Qt's networking needs for the
// requests made here.
QTEST_MAIN(TstContracteApi)
#include "tst_contracte_api.moc"
