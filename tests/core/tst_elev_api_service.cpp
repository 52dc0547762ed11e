/*
 * Drives the pupils' endpoint client against the demo server that the fixture holds, and checks
 * both the requests recorded there and the client's reading of each reply. One sign-in serves the
 * whole run. A test then either calls the server's real handlers or injects a reply body, and the
 * outcome is folded into one short text that a row can compare. The fixture, the session and the
 * stored data live on from test to test, while faults and recorded requests are cleared before
 * each one. So a test that changes the store, the password or the shared credentials has to put
 * them back.
 */
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/elev/elev_api_provider.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The first sign-in and the two after the logout must name the same account, so the number is kept
// in one place.
const QString kCnpElevApi = u"6090315047891"_s;

// How a call ended: "OK" and the result in short, or the failure's class and text.
template<typename T, typename Show>
QString sfarsitElev(QCoro::Task<T> &&task, Show show)
{
    // The await stands inside the try because a failure in the coroutine surfaces there as an
    // exception. An exception of another class than the three caught here leaves the function and
    // reaches the test.
    try {
        // The caller's function runs only on success and picks what to show, for example a list's
        // length, so that two years read as "OK 2".
        return u"OK "_s + show(await(std::move(task)));
    } catch (const ApiMesajError &error) {
        // The text is kept, since the tests tell the server's own message from the client's fixed
        // ones by it.
        return u"mesaj: "_s + error.message();
    } catch (const net::TransportError &error) {
        return u"transport: "_s + error.kindWord();
    } catch (const ApiRaspunsInvalid &) {
        // No text is added: a reply of the wrong shape is told from a refusal by its class alone.
        return u"invalid"_s;
    }
}

// The order of the keys of a request's JSON body, as sent.
QStringList cheiCorp(const QByteArray &body)
{
    // The raw bytes are scanned because QJsonObject keeps its keys sorted: a parsed body would
    // give an_scolar before judet, whatever was sent. The scan expects compact JSON, with the
    // colon right after the key's closing quote, and texts without escaped quotes.
    QStringList chei;
    qsizetype i = 0;
    // Keys are the texts that a colon follows at the top level of a flat object.
    while ((i = body.indexOf('"', i)) >= 0) {
        // For {"judet":"dd","an_scolar":5} the first pass takes judet and jumps past "dd". The
        // second takes an_scolar; its value has no quote, so the next search finds nothing and the
        // loop ends.
        const qsizetype end = body.indexOf('"', i + 1);
        if (end < 0)
            break;
        if (end + 1 < body.size() && body.at(end + 1) == ':')
            chei.append(QString::fromUtf8(body.mid(i + 1, end - i - 1)));
        // The position now stands on the colon after a key, which is what the check for a text
        // value below looks at.
        i = end + 1;
        // Skip the value when it is a text.
        if (i < body.size() && body.at(i) == ':' && i + 1 < body.size() && body.at(i + 1) == '"')
            i = body.indexOf('"', i + 2) + 1;
    }
    return chei;
}

// Takes any container with size(), so the same helper serves years, record book lines and
// catalogue events.
QString lungime(const auto &items)
{
    return QString::number(items.size());
}

} // namespace

// The pupils' endpoint client against the stand-in: the bodies it sends (order, token,
// county), how it reads each reply, its fixed texts, and the stand-in's own rules.
class TstElevApiService final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

    // QTest runs the slots on one object, so this is the same server, with the same store, for the
    // whole run.
    demo::DemoServer &server() { return fixture.server; }
    // The provider is asked at each use, so no pointer to a service is held across the logout and
    // the new sign-in in parolaSiEmailulSuntPastrate.
    std::shared_ptr<ElevApiService> api() { return elevApiProvider(); }

    // Status 200 takes the client past the transport checks, so that the body alone decides the
    // outcome. transportPropagat injects a 500 itself to get the other path.
    void fault(const QString &action, const QByteArray &body)
    {
        server().injectFault(action, test_fixture::fault(200, body));
    }

private slots:
    void initTestCase()
    {
        // Must come before the sign-in: from here on QStandardPaths gives test locations, so
        // nothing stored through it lands in the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // The later tests read state().session without checking it, so they need this sign-in.
        // When a check fails in initTestCase, QTest does not run the test functions.
        QVERIFY(await(authProvider().loginDirect(kCnpElevApi, u"demo1234"_s, u"dd"_s, UserType::elev)));
    }

    // Runs before each test and before each row of a data-driven one. It also drops the requests
    // left by the sign-in, so that judetDeDouaOri can count exactly three.
    void init()
    {
        server().clearFaults();
        server().clearRequests();
    }

    void corpulCuCheileInOrdine()
    {
        const QList<AnScolar> ani = await(api()->getAniScolari());
        QCOMPARE(ani.size(), 2);
        QCOMPARE(ani.first().displayName(), u"2025 / 2026"_s);
        const demo::RecordedRequest cerere = server().last(u"aniScolari"_s);
        QCOMPARE(cerere.method, QByteArray("POST"));
        QCOMPARE(cerere.path, u"/cataloage/api_elev/api.php"_s);
        // These reads carry the action and the county in the body, unlike the profile and password
        // calls, which put them in the address.
        QVERIFY(cerere.query.isEmpty());
        QCOMPARE(cheiCorp(cerere.body), (QStringList{u"action"_s, u"judet"_s, u"token"_s}));
        // Taken from the live session, since the server issues the token at sign-in. It must turn
        // up twice, in the body and in the header.
        const QString token = authProvider().state().session->token;
        QCOMPARE(cerere.json[u"token"_s].toString(), token);
        QCOMPARE(cerere.header("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(cerere.header("X-Judet"), QByteArray("dd"));

        // The year's key follows the common ones; one of the same name replaces it in place.
        await(api()->getNoteAbsente(5));
        QCOMPARE(cheiCorp(server().last(u"noteAbsente"_s).body),
                 (QStringList{u"action"_s, u"judet"_s, u"token"_s, u"an_scolar"_s}));
        QCOMPARE(server().last(u"noteAbsente"_s).json[u"an_scolar"_s].toInt(), 5);
        // The county given here differs from the session's "dd", so the value received shows which
        // one won. Iterating the object gives an_scolar before judet, yet judet keeps its second
        // place and an_scolar goes to the end.
        QJsonObject extra{{u"judet"_s, u"xx"_s}, {u"an_scolar"_s, 4}};
        // Goes straight to _post because getDetaliiElev takes only a year and could not send a
        // second judet.
        await(api()->_post(u"detaliiElev"_s, extra));
        const demo::RecordedRequest inlocuit = server().last(u"detaliiElev"_s);
        QCOMPARE(cheiCorp(inlocuit.body), (QStringList{u"action"_s, u"judet"_s, u"token"_s, u"an_scolar"_s}));
        QCOMPARE(inlocuit.json[u"judet"_s].toString(), u"xx"_s);
    }

    void faraSesiuneBcSiFaraToken()
    {
        // The connection stays the pupil's; only the service is built without a session.
        ElevApiService fara(QString(), std::nullopt);
        // With an empty county the service falls back to "bc", and the body sent below carries
        // that same value.
        QCOMPARE(fara.judet(), u"bc"_s);
        await(fara.getAniScolari());
        const demo::RecordedRequest cerere = server().last(u"aniScolari"_s);
        // A token of std::nullopt leaves the key out altogether, where an empty string keeps it.
        QCOMPARE(cheiCorp(cerere.body), (QStringList{u"action"_s, u"judet"_s}));
        QCOMPARE(cerere.json[u"judet"_s].toString(), u"bc"_s);
        // A session without a token still sends an empty one.
        ElevApiService gol(u"dd"_s, QString());
        await(gol.getAniScolari());
        // Compared as a QJsonValue on purpose: a missing key gives an undefined value, which
        // differs from an empty text, while toString() would give an empty string for both.
        QCOMPARE(server().last(u"aniScolari"_s).json[u"token"_s], QJsonValue(u""_s));
    }

    // A null "data" with a true "success" counts as an empty result wherever the result has an
    // empty form: no items, an empty object, or the day's object with both lists filled in. The
    // pupil's details have no such form, so there it is an invalid reply.
    void dataNull_data()
    {
        QTest::addColumn<QString>("operatie");
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("situatieAzi") << u"situatieAzi"_s << u"OK {\"absente\":[],\"note\":[]}"_s;
        QTest::newRow("aniScolari") << u"aniScolari"_s << u"OK 0"_s;
        QTest::newRow("carnetElev") << u"carnetElev"_s << u"OK 0"_s;
        QTest::newRow("noteAbsente") << u"noteAbsente"_s << u"OK 0"_s;
        QTest::newRow("detaliiElev") << u"detaliiElev"_s << u"invalid"_s;
        QTest::newRow("profile") << u"profile"_s << u"OK {}"_s;
    }
    void dataNull()
    {
        QFETCH(QString, operatie);
        fault(operatie, R"({"success": true, "data": null})");
        // QTEST compares with the named column of the current row, so "rezultat" needs no QFETCH.
        QTEST(apel(operatie), "rezultat");
    }

    // "success" given as text, a number or left out is a refusal, with the operation's fixed text.
    void succesNumaiTrue_data()
    {
        QTest::addColumn<QString>("operatie");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("rezultat");
        // Without a message from the server the reads through the common path say "Eroare
        // necunoscută", while the profile, password and e-mail calls say "Eroare".
        QTest::newRow("text true, five reads") << u"aniScolari"_s << QByteArray(R"({"success": "true", "data": []})")
                                               << u"mesaj: Eroare necunoscută"_s;
        QTest::newRow("1") << u"situatieAzi"_s << QByteArray(R"({"success": 1, "data": {}})") << u"mesaj: Eroare necunoscută"_s;
        // The server's message, when there is one, wins over the fixed text.
        QTest::newRow("missing, message") << u"carnetElev"_s << QByteArray(R"({"message": "Sesiune expirată"})")
                                          << u"mesaj: Sesiune expirată"_s;
        QTest::newRow("text true, profile") << u"profile"_s << QByteArray(R"({"success": "true", "data": {}})")
                                            << u"mesaj: Eroare"_s;
        QTest::newRow("false, password") << u"change_password"_s << QByteArray(R"({"success": false})") << u"mesaj: Eroare"_s;
        QTest::newRow("false, e-mail") << u"profile_put"_s << QByteArray(R"({"success": false, "message": "Nu"})")
                                       << u"mesaj: Nu"_s;
        // From here on the shape is wrong, not the answer: the outcome is "invalid", with no
        // message, even though "success" is true in the two rows below.
        QTest::newRow("not an object") << u"aniScolari"_s << QByteArray(R"([1, 2])") << u"invalid"_s;
        // One bad element spoils the whole list; it is not skipped to return the good ones.
        QTest::newRow("element not an object") << u"noteAbsente"_s << QByteArray(R"({"success": true, "data": [{}, 3]})")
                                               << u"invalid"_s;
        QTest::newRow("profile data a list") << u"profile"_s << QByteArray(R"({"success": true, "data": []})") << u"invalid"_s;
    }
    void succesNumaiTrue()
    {
        QFETCH(QString, operatie);
        QFETCH(QByteArray, corp);
        // "profile_put" is a name used only by these tests. The e-mail change goes out as a PUT
        // under the action "profile", so the fault has to be set for that action.
        fault(operatie == u"profile_put" ? u"profile"_s : operatie, corp);
        QTEST(apel(operatie), "rezultat");
    }

    void transportPropagat()
    {
        // The body would be refused too, having no "success". The expected text shows that the
        // status is judged first and that the client lets the transport error through unchanged.
        server().injectFault(u"aniScolari"_s, test_fixture::fault(500, "{}"));
        QCOMPARE(apel(u"aniScolari"_s), u"transport: badResponse"_s);
    }

    // A write that succeeds returns a text to show: the server's message, or the operation's fixed
    // one when the reply has none.
    void textePentruScrieri_data()
    {
        QTest::addColumn<QString>("operatie");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("password, server text") << u"change_password"_s << QByteArray(R"({"success": true, "message": "Gata"})")
                                               << u"OK Gata"_s;
        QTest::newRow("password, fixed text") << u"change_password"_s << QByteArray(R"({"success": true})")
                                              << u"OK Parola a fost schimbată"_s;
        QTest::newRow("e-mail, fixed text") << u"profile_put"_s << QByteArray(R"({"success": true})") << u"OK Email actualizat"_s;
    }
    void textePentruScrieri()
    {
        QFETCH(QString, operatie);
        QFETCH(QByteArray, corp);
        fault(operatie == u"profile_put" ? u"profile"_s : operatie, corp);
        QTEST(apel(operatie), "rezultat");
    }

    // The writes name the county twice, in the address and in the body; the profile read
    // carries the token only in the header.
    void judetDeDouaOri()
    {
        fault(u"change_password"_s, R"({"success": true})");
        fault(u"profile"_s, R"({"success": true})");
        apel(u"change_password"_s);
        apel(u"profile_put"_s);
        // Replaces the profile reply only after the PUT has been answered, because both calls
        // share the action and the read needs "data".
        fault(u"profile"_s, R"({"success": true, "data": {"email": "a@b.ro"}})");
        QCOMPARE(apel(u"profile"_s), u"OK {\"email\":\"a@b.ro\"}"_s);
        const QList<demo::RecordedRequest> cereri = server().requests();
        // Checked before the indexing below: a failed QCOMPARE leaves the test, so the list is not
        // read past its end.
        QCOMPARE(cereri.size(), 3);
        const QString token = authProvider().state().session->token;
        QCOMPARE(cereri[0].method, QByteArray("POST"));
        QCOMPARE(cereri[0].query.toString(), u"action=change_password&judet=dd"_s);
        // In the writes the call's own fields come first and the county and token last, the
        // reverse of the reads, where the common keys lead.
        QCOMPARE(cheiCorp(cereri[0].body), (QStringList{u"parola_veche"_s, u"parola_noua"_s, u"judet"_s, u"token"_s}));
        QCOMPARE(cereri[0].json[u"judet"_s].toString(), u"dd"_s);
        QCOMPARE(cereri[1].method, QByteArray("PUT"));
        QCOMPARE(cereri[1].query.toString(), u"action=profile&judet=dd"_s);
        QCOMPARE(cheiCorp(cereri[1].body), (QStringList{u"email"_s, u"judet"_s, u"token"_s}));
        QCOMPARE(cereri[2].method, QByteArray("GET"));
        QCOMPARE(cereri[2].query.toString(), u"action=profile&judet=dd"_s);
        QVERIFY(cereri[2].body.isEmpty());
        QCOMPARE(cereri[2].header("Authorization"), "Bearer " + token.toUtf8());
    }

    // ---- the stand-in

    void anulAltuiaEsteRefuzat()
    {
        // Years 4 and 5 are the pupil's, each with its own class; year 3 is not, and the refusal
        // arrives as a transport error and not as a message.
        QCOMPARE(apelAn(u"carnetElev"_s, 3), u"transport: badResponse"_s);
        QCOMPARE(apelAn(u"detaliiElev"_s, 4), u"OK a IV-a A"_s);
        QCOMPARE(apelAn(u"detaliiElev"_s, 5), u"OK a V-a A"_s);
    }

    void contulNuEsteAlElevului()
    {
        // A teacher's token on the pupils' endpoint.
        demo::Session profesor;
        profesor.judet = u"dd"_s;
        profesor.tip = u"cadre"_s;
        profesor.cnp = u"2810309044566"_s;
        // The session is opened on the server directly, without a sign-in, so the provider still
        // holds the pupil's session to go back to.
        const QString token = server().openSession(profesor).token;
        ElevApiService strain(u"dd"_s, token);
        // The service's token only reaches the body; the header comes from the shared ApiService,
        // so both must carry the teacher's token.
        ApiService::instance().setAuth(token, u"dd"_s, UserType::elev);
        // The outcome is kept and compared only after the credentials are put back. A failing
        // QCOMPARE returns at once and would leave the teacher's token in place for the tests that
        // follow.
        const QString rezultat = sfarsitElev(strain.getAniScolari(), [](const auto &a) { return lungime(a); });
        ApiService::instance().setAuth(authProvider().state().session->token, u"dd"_s, UserType::elev);
        QCOMPARE(rezultat, u"transport: badResponse"_s);
    }

    void carnetulAnuluiCurentDinCatalog()
    {
        const QList<CarnetEntry> linii = await(api()->getCarnetElev(5));
        // Guards first() below, which must not be called on an empty list.
        QVERIFY(!linii.isEmpty());
        const CarnetEntry engleza = linii.first();
        QCOMPARE(engleza.disciplina, u"Limba engleză"_s);
        // A discipline's marks come as one text with a line for each, so three parts mean at least
        // three marks.
        QVERIFY(engleza.note.split(u'\n').size() >= 3);
        QCOMPARE(engleza.profesor, u"Ionescu Andreea"_s);
        const QList<NotaCatalog> evenimente = await(api()->getNoteAbsente(5));
        QVERIFY(std::any_of(evenimente.begin(), evenimente.end(), [](const NotaCatalog &n) { return n.esteTeza(); }));
        QVERIFY(std::any_of(evenimente.begin(), evenimente.end(), [](const NotaCatalog &n) { return n.esteAbsenta(); }));
    }

    void oNotaDeAziApareInSituatie()
    {
        // The store's own day is used, not the machine's clock, so the new mark falls on the day
        // the server takes for today.
        const QDate azi = server().store().azi();
        QJsonArray note = server().store().list(u"cadre_catalog"_s, u"note"_s);
        // The mark is added as a catalogue row, so the day's reply has to be worked out from the
        // catalogue. Exactly one mark is expected, which holds because the demo data has none for
        // that day.
        note.append(QJsonObject{{u"id_note_catalog"_s, 999}, {u"id_elevi_siiir"_s, 1}, {u"id_disciplina"_s, 22},
                                {u"disciplina"_s, u"Limba franceză"_s}, {u"id_nota"_s, 11}, {u"nota"_s, u"10"_s},
                                {u"data"_s, azi.toString(Qt::ISODate)}});
        server().store().setList(u"cadre_catalog"_s, u"note"_s, note);
        const QJsonObject zi = await(api()->getSituatieAzi());
        QCOMPARE(zi[u"note"_s].toArray().size(), 1);
        QCOMPARE(zi[u"note"_s].toArray().first()[u"nota"_s].toString(), u"10"_s);
        // The list is a local copy, so taking the last row off and storing it again brings the
        // catalogue back to what it was.
        note.removeLast();
        server().store().setList(u"cadre_catalog"_s, u"note"_s, note);
    }

    void parolaSiEmailulSuntPastrate()
    {
        // The steps depend on each other: two refusals that must leave the password as it was,
        // then the change, then sign-ins that prove it was stored.
        QCOMPARE(sfarsitElev(api()->changePassword(u"gresita"_s, u"parolanoua1"_s), [](const QString &t) { return t; }),
                 u"mesaj: Parola actuală nu este corectă."_s);
        // "scurta" has six characters: enough for verificaParolaNoua, which asks for four, but not
        // for the server, which asks for eight.
        QCOMPARE(sfarsitElev(api()->changePassword(u"demo1234"_s, u"scurta"_s), [](const QString &t) { return t; }),
                 u"mesaj: Parola nouă trebuie să aibă cel puțin 8 caractere."_s);
        QVERIFY(sfarsitElev(api()->changePassword(u"demo1234"_s, u"parolanoua1"_s), [](const QString &t) { return t; })
                    .startsWith(u"OK "_s));
        QCOMPARE(sfarsitElev(api()->updateEmail(u"ana@exemplu.ro"_s), [](const QString &t) { return t; }),
                 u"OK Email actualizat cu succes."_s);
        QCOMPARE(json::text(await(api()->getProfile()), u"email"), u"ana@exemplu.ro"_s);

        // The next sign-in takes the new password, not the old one.
        awaitVoid(authProvider().logout());
        // A refused sign-in comes back as a false result, not as an exception, so it can be
        // negated here.
        QVERIFY(!await(authProvider().loginDirect(kCnpElevApi, u"demo1234"_s, u"dd"_s, UserType::elev)));
        QVERIFY(await(authProvider().loginDirect(kCnpElevApi, u"parolanoua1"_s, u"dd"_s, UserType::elev)));
        // Puts the demo password back. It needs the sign-in above, since the change is made in the
        // pupil's session.
        QVERIFY(sfarsitElev(api()->changePassword(u"parolanoua1"_s, u"demo1234"_s), [](const QString &t) { return t; })
                    .startsWith(u"OK "_s));
    }

private:
    // Maps a row's operation to a call with fixed arguments, so that the tables hold only text. A
    // name that matches none of the branches ends in updateEmail, which is how "profile_put" gets
    // there.
    QString apel(const QString &operatie)
    {
        // QJsonObject writes its keys sorted, so the expected texts must list "absente" before
        // "note".
        const auto obiect = [](const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); };
        const auto text = [](const QString &t) { return t; };
        const auto numar = [](const auto &l) { return lungime(l); };
        if (operatie == u"situatieAzi")
            return sfarsitElev(api()->getSituatieAzi(), obiect);
        if (operatie == u"aniScolari")
            return sfarsitElev(api()->getAniScolari(), numar);
        if (operatie == u"carnetElev")
            return sfarsitElev(api()->getCarnetElev(5), numar);
        if (operatie == u"noteAbsente")
            return sfarsitElev(api()->getNoteAbsente(5), numar);
        if (operatie == u"detaliiElev")
            return sfarsitElev(api()->getDetaliiElev(5), [](const DetaliiElev &d) { return d.clasa; });
        if (operatie == u"profile")
            return sfarsitElev(api()->getProfile(), obiect);
        if (operatie == u"change_password")
            return sfarsitElev(api()->changePassword(u"demo1234"_s, u"parolanoua1"_s), text);
        return sfarsitElev(api()->updateEmail(u"a@b.ro"_s), text);
    }

    // As apel, but with the year chosen by the test; a name other than "carnetElev" reads the
    // details.
    QString apelAn(const QString &operatie, int an)
    {
        if (operatie == u"carnetElev")
            return sfarsitElev(api()->getCarnetElev(an), [](const auto &l) { return lungime(l); });
        return sfarsitElev(api()->getDetaliiElev(an), [](const DetaliiElev &d) { return d.clasa; });
    }
};

// The class has Q_OBJECT in a .cpp, so the .moc include below must stay: it brings in the
// meta-object through which QTest finds the slots.
QTEST_MAIN(TstElevApiService)
#include "tst_elev_api_service.moc"
