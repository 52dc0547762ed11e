/*
 * Runs the forum client against a demo server held by the fixture and checks both what the client
 * sends and how it words what comes back. A test either lets the server answer from its own forum
 * data or injects a fixed reply for one action, then awaits the call and compares the outcome, the
 * recorded request or both. Injected replies, recorded requests and forum data are state shared by
 * the tests, so init() clears them before each data row. sfarsitForum turns the end of a call into
 * one text, which lets successes and failures sit in the same table.
 */
#include "foundation/api_errors.h"
#include "core/forum/forum_api_provider.h"
#include "core/forum/forum_detaliu.h"
#include "demo_server/multipart.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;

namespace {

// These must match people in the demo server's forum data, since its refusals depend on who calls.
// The first signs in as a teacher, the other three as pupils.
const QString kProfForum = u"2810309044566"_s;
const QString kAnaForum = u"6090315047891"_s;
const QString kMateiForum = u"5081112043216"_s;
const QString kDinuForum = u"5091203044567"_s;   // deactivated on topic 1

using ApelForum = std::function<QCoro::Task<>(ForumApiService &)>;

// How a call ended: "OK", or the failure's text ("HTTP <status>" for a transport error).
QString sfarsitForum(QCoro::Task<> &&task)
{
    // Handlers are tried in order, so the transport's type stands before the general one; its
    // errors then give the status code instead of a message.
    try {
        awaitVoid(std::move(task));
        return u"OK"_s;
    } catch (const net::TransportError &error) {
        return u"HTTP "_s + QString::number(error.status());
    } catch (const std::exception &error) {
        return mesajEroare(error);
    }
}

QByteArray bytesPng()
{
    // The eight-byte PNG signature is followed by 32 filler bytes, 40 in all. The filler is no
    // real image, so a check that accepts this content looks no further than the opening bytes.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(32, 'x');
}

} // namespace

// Data columns carry their values through Qt's meta-type system, which learns of the function type
// here. The macro belongs at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ApelForum)

// The forum service against the stand-in: the defaults without a session, what each form
// sends, how the verified form and the upload word their failures, and the stand-in's
// refusals by identity and right.
class TstForumApiService final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Deleted with its contents when the test object goes. Files stay for the whole run, and
    // writing a name again replaces the earlier content.
    QTemporaryDir dir;

    demo::DemoServer &server() { return fixture.server; }

    // Opens a session on the demo server and returns a client carrying its token. The token
    // belongs to cnp, while cnpAntet changes just the identity the client claims in its headers,
    // so one person's token can be sent under another's CNP. Without cnpAntet both are the same.
    std::unique_ptr<ForumApiService> service(const QString &cnp, bool elev, std::optional<QString> cnpAntet = {})
    {
        demo::Session s;
        s.judet = u"dd"_s;
        // The session calls a teacher "cadre", while the client's identity below says "cadru", the
        // word expected in X-Tip.
        s.tip = elev ? u"elev"_s : u"cadre"_s;
        s.cnp = cnp;
        s.idUnitate = 101;
        const QString token = server().openSession(s).token;
        IdentitateForum id{u"dd"_s, cnpAntet.value_or(cnp), elev ? u"elev"_s : u"cadru"_s, token};
        return std::make_unique<ForumApiService>(fixture.baseUrl(), id);
    }

    QString fisier(const QString &nume, const QByteArray &continut)
    {
        QFile f(dir.filePath(nume));
        // A file that cannot be opened gives an empty path; the test is not failed at this point.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(continut);
        // The file object is destroyed on return, which flushes and closes it, so the content is
        // on disk before the caller uses the path.
        return f.fileName();
    }

private slots:
    // Test mode points Qt's standard locations at separate test folders, away from the user's own
    // data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls this before each slot and each data row. A fault set for two uses may have one
    // left over, and an old recorded request could be found by last() in the next test.
    void init()
    {
        server().clearFaults();
        server().clearRequests();
        // Undoes what earlier writes left behind, such as a created topic or a posted reply. The
        // tests still count on initial data afterwards, for example on two categories.
        server().store().setDocument(u"forum"_s, {});
    }

    // Nobody signed in: the request still goes, as the defaults name the caller, and the
    // server answers it.
    void faraSesiunePleacaCuImplicite_data()
    {
        // One call for each way of sending: a read, a plain write and the verified form.
        QTest::addColumn<ApelForum>("apel");
        QTest::addColumn<QString>("action");
        QTest::newRow("read") << ApelForum([](ForumApiService &s) -> QCoro::Task<> { co_await s.getCategorii(); })
                              << u"categorii"_s;
        QTest::newRow("write") << ApelForum([](ForumApiService &s) -> QCoro::Task<> { co_await s.temaControl(1, u"pin"_s); })
                               << u"tema_control"_s;
        QTest::newRow("verified")
            << ApelForum([](ForumApiService &s) -> QCoro::Task<> { co_await s.raporteazaRaspuns(3, u"spam"_s); })
            << u"raspuns_raporteaza"_s;
    }
    void faraSesiunePleacaCuImplicite()
    {
        QFETCH(ApelForum, apel);
        QFETCH(QString, action);
        ForumApiService s(fixture.baseUrl(), identitateForum(nullptr));
        // The call has to end before the request is looked up. That it is refused does not matter
        // here, because the request is recorded all the same.
        QVERIFY(sfarsitForum(apel(s)) != u"OK"_s);   // the stand-in knows no such caller
        const demo::RecordedRequest r = server().last(action);
        // The fixture's sessions use "dd", so "bc" can come just from the default identity.
        QCOMPARE(r.header("X-Judet"), QByteArray("bc"));
        QCOMPARE(r.header("X-Tip"), QByteArray("cadru"));
        // An empty value alone would not tell whether the header was sent, so its presence is
        // asked for separately.
        QVERIFY(r.hasHeader("X-Cnp"));
        QCOMPARE(r.header("X-Cnp"), QByteArray());
        QCOMPARE(r.header("Authorization"), QByteArray());
    }
    void uploadFaraSesiune()
    {
        // The injected success replaces the server's own answer to an unknown caller, so the
        // upload can end in "OK" and the header be examined.
        server().injectFault(u"fisier_upload"_s, test_fixture::fault(200, R"({"success": true})"));
        ForumApiService s(fixture.baseUrl(), identitateForum(nullptr));
        const QString cale = fisier(u"anonim.png"_s, bytesPng());
        // The path is a parameter taken by value because a coroutine keeps its parameters in its
        // own frame. A captured path would live in the temporary lambda object instead. The
        // service is passed by reference and outlives the awaited call.
        QCOMPARE(sfarsitForum([](ForumApiService &f, QString c) -> QCoro::Task<> { co_await f.uploadFisier(1, c); }(s, cale)),
                 u"OK"_s);
        QCOMPARE(server().last(u"fisier_upload"_s).header("X-Tip"), QByteArray("cadru"));
    }

    void antete()
    {
        const ForumApiService fara(fixture.baseUrl(), identitateForum(nullptr));
        // The whole map is compared: without a token there must be no Authorization key at all,
        // not even an empty one.
        QCOMPARE(fara.authHeaders(), (QMap<QString, QString>{{u"X-Cnp"_s, QString()}, {u"X-Judet"_s, u"bc"_s},
                                                              {u"X-Tip"_s, u"cadru"_s}}));
        auto elev = service(kAnaForum, true);
        QVERIFY(await(elev->getCategorii()).size() == 2);
        const demo::RecordedRequest r = server().last(u"categorii"_s);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("X-Cnp"), kAnaForum.toUtf8());
        QCOMPARE(r.header("X-Tip"), QByteArray("elev"));
        QCOMPARE(r.header("X-Judet"), QByteArray("dd"));
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        // The JSON content type goes out on a GET as well, though it has no body to describe.
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    }

    void interogareaTemelor_data()
    {
        // A filter is sent when it says something: no category and category 0 give the same bare
        // query, and so does a name made of blanks. With both set, "  Ana " and 2 become
        // id_categorie=2 followed by elev=Ana. The query is compared as one text, so the order of
        // its parts counts too.
        QTest::addColumn<QString>("elev");
        QTest::addColumn<std::optional<int>>("categorie");
        QTest::addColumn<QString>("query");
        QTest::newRow("nothing") << QString() << std::optional<int>() << u"action=teme_lista"_s;
        QTest::newRow("category 0") << QString() << std::optional<int>(0) << u"action=teme_lista"_s;
        QTest::newRow("blanks") << u"   "_s << std::optional<int>() << u"action=teme_lista"_s;
        QTest::newRow("both, trimmed") << u"  Ana "_s << std::optional<int>(2)
                                       << u"action=teme_lista&id_categorie=2&elev=Ana"_s;
    }
    void interogareaTemelor()
    {
        QFETCH(QString, elev);
        QFETCH(std::optional<int>, categorie);
        QFETCH(QString, query);
        auto s = service(kProfForum, false);
        await(s->getTeme(elev, categorie));
        QCOMPARE(server().last(u"teme_lista"_s).query.toString(QUrl::FullyDecoded), query);
    }

    void corpulJson()
    {
        auto s = service(kProfForum, false);
        // Nothing is injected here, so the message and the 4 participants below come from the demo
        // server's own answer and depend on its data.
        const TemaCreata creata = await(s->creareTema(101, 5, 11, 2, u"Titlu"_s, u"Text"_s));
        const demo::RecordedRequest r = server().last(u"tema_creare"_s);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.query.queryItemValue(u"action"_s), u"tema_creare"_s);
        const QJsonObject body = r.json.toObject();
        // The ids must leave as JSON numbers; the same digits sent as text would fail isDouble.
        for (const QString &cheie : {u"id_unit_sc"_s, u"anull"_s, u"id_clasa"_s, u"id_categorie"_s})
            QVERIFY2(body.value(cheie).isDouble(), qPrintable(cheie));
        QCOMPARE(body.value(u"titlu"_s), QJsonValue(u"Titlu"_s));
        QCOMPARE(creata.mesaj, u"Tema a fost creată."_s);
        QCOMPARE(creata.nrParticipanti.toInt(), 4);
    }

    // A success without "mesaj" reads the service's own word.
    void mesajImplicit()
    {
        // The injected replies carry an id and no message, so the texts compared below can come
        // just from the client. They differ from the server's wording, which is "Tema a fost
        // creată." for a new topic.
        server().injectFault(u"tema_creare"_s, test_fixture::fault(200, R"({"id_tema": 9})"));
        auto s = service(kProfForum, false);
        const TemaCreata creata = await(s->creareTema(101, 5, 11, 0, u"T"_s, u"C"_s));
        QCOMPARE(creata.mesaj, u"Tema creata"_s);
        QCOMPARE(creata.idTema, QJsonValue(9));
        server().injectFault(u"raspuns_postare"_s, test_fixture::fault(200, R"({"id_raspuns": 4})"));
        QCOMPARE(await(s->postareRaspuns(1, u"x"_s)).mesaj, u"Raspuns postat"_s);
    }

    void formaVerificata_data()
    {
        // No row ends in "OK": the verified form wants "success" to be exactly true, so a missing
        // key, the number 1 and a reply that is not an object are failures. The text is taken from
        // "error" first, then from "message", and last from the fallback.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("expected");
        const QString fallback = u"Raportarea nu a putut fi trimisă acum. Încearcă din nou peste câteva minute."_s;
        QTest::newRow("refused, no words") << 200 << QByteArray(R"({"success": false})") << false << fallback;
        QTest::newRow("error over message") << 200 << QByteArray(R"({"success": false, "error": "E", "message": "M"})")
                                            << false << u"E"_s;
        QTest::newRow("message") << 200 << QByteArray(R"({"message": "M"})") << false << u"M"_s;
        QTest::newRow("success 1 is not true") << 200 << QByteArray(R"({"success": 1})") << false << fallback;
        QTest::newRow("not an object") << 200 << QByteArray(R"([1])") << false << fallback;
        // The body of a failed status is still read here: an object gives its own words, and
        // anything else the fallback, with no HTTP status shown.
        QTest::newRow("status 500 with object") << 500 << QByteArray(R"({"error": "Server căzut"})") << false
                                                << u"Server căzut"_s;
        QTest::newRow("status 500 without object") << 500 << QByteArray("oops") << false << fallback;
        QTest::newRow("no connection") << 0 << QByteArray() << true << fallback;
    }
    void formaVerificata()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        demo::Fault f = test_fixture::fault(status, body);
        f.drop = drop;
        // A dropped connection is tried again, and the second try must meet the same fault instead
        // of the server's own answer.
        f.times = 2;
        server().injectFault(u"raspuns_raporteaza"_s, f);
        auto s = service(kAnaForum, true);
        QTEST(sfarsitForum(s->raporteazaRaspuns(3, u"spam"_s)), "expected");
    }

    // The plain writes: an answer that says nothing of "success" is done, a "success" other
    // than true is refused with its words, and the transport's failures reach the caller as
    // the transport worded them. Only the writes that read the answer need an object.
    void scrierileSimple_data()
    {
        QTest::addColumn<ApelForum>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("expected");
        // One plain write with what sets it apart in the table: fallback is the text for a refusal
        // without words, and citesteObiect tells whether the call needs an object in the reply,
        // which decides how the "[1]" case must end.
        struct Scriere
        {
            const char *nume;
            QString action;
            QString fallback;
            bool citesteObiect;
            ApelForum apel;
        };
        // Eight writes with seven replies each make 56 rows. The arguments need not fit the
        // forum's data, since an injected fault answers each call. The lambdas capture nothing, so
        // a started coroutine does not depend on the function object that holds them.
        const QList<Scriere> scrieri{
            {"create", u"tema_creare"_s, u"Tema nu a putut fi creată."_s, true,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.creareTema(101, 5, 11, 0, u"T"_s, u"C"_s); }},
            {"post", u"raspuns_postare"_s, u"Răspunsul nu a putut fi trimis."_s, true,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.postareRaspuns(1, u"x"_s); }},
            {"edit reply", u"raspuns_editare"_s, u"Răspunsul nu a putut fi actualizat."_s, false,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.editareRaspuns(1, u"x"_s); }},
            {"edit topic", u"tema_editare"_s, u"Tema nu a putut fi actualizată."_s, false,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.editareTema(1, u"T"_s, u"x"_s); }},
            {"delete file", u"fisier_sterge"_s, u"Fișierul nu a putut fi șters."_s, true,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.stergeFisier(1); }},
            {"control", u"tema_control"_s, u"Comanda nu a putut fi aplicată temei."_s, false,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.temaControl(1, u"pin"_s); }},
            {"participant", u"participant_control"_s, u"Participantul nu a putut fi modificat."_s, false,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.participantControl(1, u"1"_s, u"activeaza"_s); }},
            {"add", u"participant_adauga"_s, u"Participantul nu a putut fi adăugat."_s, false,
             [](ForumApiService &s) -> QCoro::Task<> { co_await s.adaugaParticipant(1, u"1"_s, u"A"_s); }},
        };
        const QString invalid = u"Răspuns invalid de la server: răspunsul forumului nu este un obiect"_s;
        for (const Scriere &w : scrieri) {
            // Names a row from the write and the case, such as "create, no success", and returns
            // the row itself so that the values can be streamed into it.
            const auto rand = [&](const char *caz) -> QTestData & { return QTest::addRow("%s, %s", w.nume, caz); };
            rand("no success") << w.apel << w.action << 200 << QByteArray(R"({"mesaj": "gata"})") << false << u"OK"_s;
            rand("refused, no words") << w.apel << w.action << 200 << QByteArray(R"({"success": false})") << false
                                      << w.fallback;
            rand("refused, error over message")
                << w.apel << w.action << 200 << QByteArray(R"({"success": false, "error": "E", "message": "M"})")
                << false << u"E"_s;
            rand("success 0") << w.apel << w.action << 200 << QByteArray(R"({"success": 0, "message": "M"})") << false
                              << u"M"_s;
            // Unlike the verified form, a plain write does not use the server's words from a
            // failed status: "Server căzut" is dropped for the transport's sentence. The "T:" is
            // put there by the test's own catch, to tell a transport error from a refusal with the
            // same text.
            rand("status 500 with words") << w.apel << w.action << 500 << QByteArray(R"({"error": "Server căzut"})")
                                          << false << u"T:Serverul a răspuns cu eroare (HTTP 500)."_s;
            rand("no connection") << w.apel << w.action << 0 << QByteArray() << true << u"T:drop"_s;
            // An array has no "success" to refuse with, so the writes that ignore the reply count
            // it as done, while those that read fields from it complain.
            rand("not an object") << w.apel << w.action << 200 << QByteArray("[1]") << false
                                  << (w.citesteObiect ? invalid : u"OK"_s);
        }
    }
    void scrierileSimple()
    {
        QFETCH(ApelForum, apel);
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, expected);
        demo::Fault f = test_fixture::fault(status, body);
        f.drop = drop;
        f.times = 2;   // a dropped connection is tried once more
        server().injectFault(action, f);
        auto s = service(kProfForum, false);
        QString rezultat;
        // sfarsitForum would reduce a transport error to its status. The transport's own sentence
        // matters here, so the handlers are written out.
        try {
            awaitVoid(apel(*s));
            rezultat = u"OK"_s;
        } catch (const net::TransportError &error) {
            // A dropped connection: whatever the transport calls it, never a fallback of ours.
            rezultat = u"T:"_s + (drop ? u"drop"_s : error.message());
        } catch (const std::exception &error) {
            rezultat = mesajEroare(error);
        }
        QCOMPARE(rezultat, expected);
    }

    void detaliuCuCheiLipsa()
    {
        // The reply has the topic and two flags of the wrong type. The number 1 and the text
        // "true" are not the JSON value true, so both rights stay off, and the lists left out read
        // as empty.
        server().injectFault(u"tema_detaliu"_s,
                             test_fixture::fault(200, R"({"tema": {"id_tema": 1}, "poate_edita_tema": 1,
                                                          "raportare_activa": "true"})"));
        auto s = service(kProfForum, false);
        const ForumTemaDetaliu d = await(s->getTemaDetaliu(1));
        QCOMPARE(d.tema.idTema, 1);
        QVERIFY(d.raspunsuri.isEmpty() && d.fisiereTema.isEmpty() && d.motiveRaportare.isEmpty());
        QVERIFY(!d.poateEditaTema);
        QVERIFY(!d.raportareActiva);
        // Without a "tema" object there is no topic to return, so the detail call throws. The list
        // call below gets the same reply and gives an empty list instead.
        server().injectFault(u"tema_detaliu"_s, test_fixture::fault(200, R"({"success": true})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(s->getTemaDetaliu(1)));
        server().injectFault(u"teme_lista"_s, test_fixture::fault(200, R"({"success": true})"));
        QVERIFY(await(s->getTeme({}, {})).isEmpty());
    }

    // A topic opened from the list is the one its row showed: a reply about another topic, or
    // one that does not say which, is refused before anything is shown or done on it.
    void detaliulAltuiTemeEsteRefuzat_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::newRow("another topic") << QByteArray(R"({"tema": {"id_tema": 2, "titlu": "Alta"}})");
        QTest::newRow("no topic id") << QByteArray(R"({"tema": {"titlu": "Alta"}})");
    }
    void detaliulAltuiTemeEsteRefuzat()
    {
        QFETCH(QByteArray, raspuns);
        server().injectFault(u"tema_detaliu"_s, test_fixture::fault(200, raspuns));
        auto s = service(kProfForum, false);
        // Topic 1 is asked for in both rows, while the replies name topic 2 or no topic; either
        // way the refusal has the same text.
        const ApelForum detaliu = [](ForumApiService &f) -> QCoro::Task<> { co_await f.getTemaDetaliu(1); };
        QCOMPARE(sfarsitForum(detaliu(*s)), u"Înregistrarea primită nu este cea cerută."_s);
    }

    // The topics' list read from the reply's bytes gives what the whole reply gave: the
    // topics, an empty list for a refusal without them, the refused status with its decoded
    // reply, and the whole reply's complaint about a broken or misshapen one.
    void temeDinRaspuns_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<QString>("expected");
        const QByteArray json = "application/json; charset=utf-8";
        // The first title contains an escaped quote followed by "]}". A reader that looked for
        // closing brackets without minding strings would end the list inside that title. The key
        // "n" after the list must not disturb it either.
        QTest::newRow("topics among other keys")
            << 200 << QByteArray("{\"success\":true,\"teme\":[{\"id_tema\":1,\"titlu\":\"Ă \\\"]}\"},{\"id_tema\":2,\"titlu\":\"B\"}],\"n\":2}")
            << json << u"OK: Ă \"]}|B"_s;
        QTest::newRow("no topics") << 200 << QByteArray(R"({"success":true,"teme":[]})") << json << u"OK: "_s;
        // A refusal sent with status 200 looks to the caller like a forum without topics; its
        // message is not reported.
        QTest::newRow("refusal without a list")
            << 200 << QByteArray(R"({"success":false,"message":"Nu aveți acces."})") << json << u"OK: "_s;
        QTest::newRow("refused status") << 403 << QByteArray(R"({"success":false,"message":"Interzis"})") << json
                                        << u"HTTP 403 Interzis"_s;
        // The comma before the closing bracket makes the whole reply invalid JSON. The topic
        // before it must not be returned on its own.
        QTest::newRow("broken reply") << 200 << QByteArray(R"({"success":true,"teme":[{"id_tema":1},]})") << json
                                      << u"răspunsul forumului nu este un obiect"_s;
        QTest::newRow("an element not an object") << 200 << QByteArray(R"({"teme":[{"id_tema":1},7]})") << json
                                                  << u"un element din \"teme\" nu este un obiect"_s;
        // One unreadable topic fails the whole list, even though the one before it reads well.
        QTest::newRow("an unreadable topic") << 200 << QByteArray(R"({"teme":[{"id_tema":1},{"profesor":5}]})") << json
                                             << u"\"profesor\" nu este text"_s;
        QTest::newRow("the list is a map") << 200 << QByteArray(R"({"teme":{"id_tema":1}})") << json
                                           << u"\"teme\" nu este o listă"_s;
        // The body would read as a list of topics, but it is declared as text/html and so is not
        // taken for JSON.
        QTest::newRow("declared as text") << 200 << QByteArray(R"({"teme":[{"id_tema":1}]})") << QByteArray("text/html")
                                          << u"răspunsul forumului nu este un obiect"_s;
        // Three bytes stand before the opening brace, and the reply is refused for them; they are
        // not skipped.
        QTest::newRow("byte-order mark") << 200 << QByteArray("\xEF\xBB\xBF{\"teme\":[{\"id_tema\":1}]}") << json
                                         << u"răspunsul forumului nu este un obiect"_s;
    }
    void temeDinRaspuns()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QByteArray, tip);
        QFETCH(QString, expected);
        server().injectFault(u"teme_lista"_s, test_fixture::fault(status, corp, tip));
        auto s = service(kProfForum, false);
        QString rezultat;
        try {
            QStringList titluri;
            for (const ForumTema &t : await(s->getTeme({}, {})))
                titluri.append(t.titlu);
            rezultat = u"OK: "_s + titluri.join(u'|');
        } catch (const net::TransportError &error) {
            // The error must still hold the decoded reply of the refused status. This is checked
            // first because the next statement reads the message through it.
            QVERIFY(error.reply() && error.reply()->isObject());
            rezultat = u"HTTP "_s + QString::number(error.status()) + u' '
                       + error.reply()->object().value(u"message"_s).toString();
        } catch (const ApiRaspunsInvalid &error) {
            // detail() gives the cause alone, without the "Răspuns invalid de la server:" that
            // mesajEroare puts before it.
            rezultat = error.detail();
        }
        QCOMPARE(rezultat, expected);
    }

    void parteaMultipart_data()
    {
        // The type follows the file's extension in either letter case, and an extension with no
        // type of its own, such as .tiff here, goes as application/octet-stream.
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("tip");
        QTest::newRow("Poza.JPG") << u"Poza.JPG"_s << QByteArray("image/jpeg");
        QTest::newRow("scan.tiff") << u"scan.tiff"_s << QByteArray("application/octet-stream");
        QTest::newRow("Fisa.pdf") << u"Fisa.pdf"_s << QByteArray("application/pdf");
    }
    void parteaMultipart()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, tip);
        server().injectFault(u"fisier_upload"_s, test_fixture::fault(200, R"({"success": true, "id_fisier": 7})"));
        auto s = service(kProfForum, false);
        // The content "abc" fits none of the three names, so the declared type can come just from
        // the name. The last argument, 42, must arrive as the field id_raspuns.
        const QJsonObject o = await(s->uploadFisier(1, fisier(nume, "abc"), 42));
        QCOMPARE(o.value(u"id_fisier"_s).toInt(), 7);
        const demo::RecordedRequest r = server().last(u"fisier_upload"_s);
        QCOMPARE(r.query.queryItemValue(u"action"_s), u"fisier_upload"_s);
        QVERIFY(r.header("Content-Type").startsWith("multipart/form-data"));
        const QList<demo::FormField> form = demo::parseMultipart(r.body, r.header("Content-Type"));
        QCOMPARE(demo::formText(form, u"id_tema"_s), u"1"_s);
        QCOMPARE(demo::formText(form, u"id_raspuns"_s), u"42"_s);
        QCOMPARE(demo::formFile(form, u"file"_s)->fileName, nume);
        QVERIFY(r.body.contains(QByteArray("Content-Type: " + tip)));
        // Backslashes count as separators too, so a Windows path is cut to its last part.
        QCOMPARE(ForumApiService::numeFisier(u"C:\\Poze\\Poza.JPG"_s), u"Poza.JPG"_s);
    }

    void esecuriUpload_data()
    {
        // At status 500 an object gives its own words, an empty one the client's text with the
        // status in brackets, and a body that is no object leaves the transport error as it is. At
        // status 200 the client's text carries no number.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("500, not an object") << 500 << QByteArray("oops") << u"HTTP 500"_s;
        QTest::newRow("500, message") << 500 << QByteArray(R"({"message": "Disc plin"})") << u"Disc plin"_s;
        QTest::newRow("500, empty object") << 500 << QByteArray("{}") << u"Eroare la upload (500)"_s;
        QTest::newRow("refused, no words") << 200 << QByteArray(R"({"success": false})") << u"Eroare la upload"_s;
        QTest::newRow("refused, error") << 200 << QByteArray(R"({"success": false, "error": "Nu"})") << u"Nu"_s;
        QTest::newRow("not an object") << 200 << QByteArray("[]")
                                       << u"Răspuns neașteptat de la server la upload"_s;
    }
    void esecuriUpload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        server().injectFault(u"fisier_upload"_s, test_fixture::fault(status, body));
        auto s = service(kProfForum, false);
        // The service is moved into the coroutine's parameters, so the running upload owns it and
        // keeps it alive until it ends.
        QTEST(sfarsitForum([](std::unique_ptr<ForumApiService> s, QString cale) -> QCoro::Task<> {
                  co_await s->uploadFisier(1, cale);
              }(std::move(s), fisier(u"a.png"_s, bytesPng()))),
              "expected");
    }

    // The stand-in's rights: identity from the token, teachers' and pupils' own actions.
    void refuzuriStandIn_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<bool>("elev");
        // An empty text means that the header carries the same CNP as the session.
        QTest::addColumn<QString>("cnpAntet");
        QTest::addColumn<ApelForum>("apel");
        QTest::addColumn<QString>("expected");
        const ApelForum detaliu = [](ForumApiService &s) -> QCoro::Task<> { co_await s.getTemaDetaliu(1); };
        // The token belongs to the teacher while the header names a pupil. The server must refuse
        // the mismatch and not trust the header.
        QTest::newRow("X-Cnp of another") << kProfForum << false << kAnaForum << detaliu << u"HTTP 403"_s;
        QTest::newRow("deactivated pupil reads") << kDinuForum << true << QString() << detaliu << u"HTTP 403"_s;
        QTest::newRow("pupil pins") << kAnaForum << true << QString()
                                    << ApelForum([](ForumApiService &s) -> QCoro::Task<> { co_await s.temaControl(1, u"pin"_s); })
                                    << u"HTTP 403"_s;
        // Reply 2 is this pupil's own, which is why it is also the one another pupil tries to edit
        // further down. The verified form shows the server's words, where the plain calls in this
        // table mostly end in a bare status.
        QTest::newRow("pupil reports own reply")
            << kAnaForum << true << QString()
            << ApelForum([](ForumApiService &s) -> QCoro::Task<> { co_await s.raporteazaRaspuns(2, u"spam"_s); })
            << u"Poți raporta doar mesajele colegilor."_s;
        QTest::newRow("teacher reports") << kProfForum << false << QString()
                                         << ApelForum([](ForumApiService &s) -> QCoro::Task<> {
                                                co_await s.raporteazaRaspuns(3, u"spam"_s);
                                            })
                                         << u"Doar elevii pot raporta mesaje."_s;
        // Class 99 is not one of this teacher's; the same call with class 11 succeeds in
        // corpulJson.
        QTest::newRow("class not taught") << kProfForum << false << QString()
                                          << ApelForum([](ForumApiService &s) -> QCoro::Task<> {
                                                 co_await s.creareTema(101, 5, 99, 1, u"T"_s, u"C"_s);
                                             })
                                          << u"HTTP 403"_s;
        QTest::newRow("edit another's reply") << kMateiForum << true << QString()
                                              << ApelForum([](ForumApiService &s) -> QCoro::Task<> {
                                                     co_await s.editareRaspuns(2, u"x"_s);
                                                 })
                                              << u"HTTP 403"_s;
        // Topic 2 is locked in the initial data. The refusal arrives as words and not as an HTTP
        // status, though this is a plain write.
        QTest::newRow("post on a locked topic") << kProfForum << false << QString()
                                                << ApelForum([](ForumApiService &s) -> QCoro::Task<> {
                                                       co_await s.postareRaspuns(2, u"x"_s);
                                                   })
                                                << u"Tema este blocată."_s;
    }
    void refuzuriStandIn()
    {
        QFETCH(QString, cnp);
        QFETCH(bool, elev);
        QFETCH(QString, cnpAntet);
        QFETCH(ApelForum, apel);
        // An empty column becomes no value, since an empty text passed on would be sent as an
        // empty X-Cnp.
        auto s = service(cnp, elev, cnpAntet.isEmpty() ? std::nullopt : std::optional<QString>(cnpAntet));
        QTEST(sfarsitForum(apel(*s)), "expected");
    }

    void uploadRefuzatDeStandIn_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QString>("expected");
        // 1.5 MB is 1.5 x 1024 x 1024 = 1572864 bytes. With the 40 bytes of bytesPng in front the
        // file has 1572904, just over the limit.
        QTest::newRow("over 1.5 MB") << u"mare.png"_s << bytesPng() + QByteArray(1572864, 'x')
                                     << u"Fișierul depășește 1,5 MB."_s;
        // The name ends in .png but the bytes open as a GIF, so the server has to look at the
        // content and not just at the extension.
        QTest::newRow("png that is not one") << u"fals.png"_s << QByteArray("GIF89a....") 
                                             << u"Sunt acceptate doar fișiere PDF, JPG sau PNG."_s;
        QTest::newRow("text file") << u"note.txt"_s << QByteArray("salut")
                                   << u"Sunt acceptate doar fișiere PDF, JPG sau PNG."_s;
        QTest::newRow("a png") << u"bun.png"_s << bytesPng() << u"OK"_s;
    }
    void uploadRefuzatDeStandIn()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, continut);
        QTEST(sfarsitForum([](std::unique_ptr<ForumApiService> s, QString cale) -> QCoro::Task<> {
                  co_await s->uploadFisier(1, cale);
              }(service(kProfForum, false), fisier(nume, continut))),
              "expected");
    }

    // With text, the attachment goes to the new reply; a refused post uploads nothing; a post
    // without a readable id sends the file to the topic.
    void postareApoiUpload_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("raspunsPostare");   // empty: the stand-in's own answer
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("idRaspunsTrimis");     // "-": no upload, "": upload without one
        // Nothing is injected for the post, so 100 is the id the demo server itself gives the new
        // reply, and the upload must carry it on.
        QTest::newRow("text and file") << u"Rezolvarea"_s << QByteArray() << u"OK"_s << u"100"_s;
        // A text of blanks counts as no text, so the file belongs to the topic and goes without a
        // reply id.
        QTest::newRow("file only") << u"  "_s << QByteArray() << u"OK"_s << QString();
        QTest::newRow("post refused") << u"Rezolvarea"_s << QByteArray(R"({"success": false, "error": "Nu"})")
                                      << u"Nu"_s << u"-"_s;
        QTest::newRow("post without id") << u"Rezolvarea"_s << QByteArray(R"({"success": true})") << u"OK"_s
                                         << QString();
        // "x" does not read as an id and is treated like a missing one, while "3" in the next row
        // is text that does read as a number and is used.
        QTest::newRow("id not a number") << u"Rezolvarea"_s << QByteArray(R"({"success": true, "id_raspuns": "x"})")
                                         << u"OK"_s << QString();
        QTest::newRow("id as text") << u"Rezolvarea"_s << QByteArray(R"({"success": true, "id_raspuns": "3"})")
                                    << u"OK"_s << u"3"_s;
    }
    void postareApoiUpload()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, raspunsPostare);
        QFETCH(QString, idRaspunsTrimis);
        // A fault is injected just for the rows that give a reply; the others let the server
        // create a real one.
        if (!raspunsPostare.isEmpty())
            server().injectFault(u"raspuns_postare"_s, test_fixture::fault(200, raspunsPostare));
        // Ana owns reply 3 in no seed; the reply id's own check is not what this case looks at.
        server().injectFault(u"fisier_upload"_s, test_fixture::fault(200, R"({"success": true})"));
        std::shared_ptr<ForumApiService> s = service(kAnaForum, true);
        QTEST(sfarsitForum(forum_detaliu::trimiteRaspuns(s, 1, text, fisier(u"poza.png"_s, bytesPng()))), "expected");
        // The recorded requests are searched before last() is used, because after a refused post
        // there is no upload to look up.
        bool aIncarcat = false;
        for (const demo::RecordedRequest &r : server().requests())
            aIncarcat = aIncarcat || r.action == u"fisier_upload"_s;
        QCOMPARE(aIncarcat, idRaspunsTrimis != u"-"_s);
        if (aIncarcat) {
            const demo::RecordedRequest r = server().last(u"fisier_upload"_s);
            const QList<demo::FormField> form = demo::parseMultipart(r.body, r.header("Content-Type"));
            // A form without the field gives no value, which is compared as an empty text, so an
            // upload to the topic matches the empty column.
            QCOMPARE(demo::formText(form, u"id_raspuns"_s).value_or(QString()), idRaspunsTrimis);
        }
    }
};

QTEST_MAIN(TstForumApiService)
#include "tst_forum_api_service.moc"
