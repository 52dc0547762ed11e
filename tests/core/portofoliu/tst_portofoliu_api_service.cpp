/*
 * Drives the portfolio client against a local demo server and checks both sides: the bytes of the
 * requests and the result or message the caller gets. A test sets the server's job mode or injects
 * faults for an action, awaits the call, and turns its end into one short string to compare. The
 * server, its token and its request log are shared by all tests, so cleanup waits for late replies
 * and clears faults and requests between rows. Long jobs run on shortened timings, which makes
 * poll counts and elapsed time part of what is checked.
 */
#include "foundation/api_errors.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The shared session is opened for this CNP and the client sends it too. The two must agree,
// because the server refuses a CNP that differs from the session's.
const QString kCnpPortofoliu = u"2810309044566"_s;

// How a call ended: "OK" and the result in short, or the failure's text.
template<typename T, typename Show>
QString sfarsitPortofoliu(QCoro::Task<T> &&task, Show show)
{
    try {
        return u"OK "_s + show(await(std::move(task)));
    } catch (const JobAnulat &) {
        return u"ANULAT"_s;
    } catch (const AppError &error) {
        return error.message();
    }
}

// The compact form keeps an unexpected success readable in a failed comparison.
QString scurtPortofoliu(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Timings of milliseconds, the rules unchanged.
TimpiJobPrograme timpiScurti()
{
    TimpiJobPrograme t;
    // This wait comes before the first poll. A main reply that arrives within it means no poll at
    // all, which the rows expecting zero polls rely on.
    t.primaAsteptare = 300ms;   // room for a loaded machine's main reply
    t.asteptare = 80ms;
    t.termen = 4000ms;
    t.limitaCerere = 8000ms;
    return t;
}

// Counts since the last clearRequests, which runs after every row, so the number belongs to the
// current row alone.
int cereriDe(const demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

} // namespace

class TstPortofoliuApiService final : public QObject
{
    Q_OBJECT
private:
    DemoFixture fixture;
    QString token;

    // Makes a new client for each call. In a one-line test the temporary pointer lives until the
    // full expression ends, and the await is inside that expression, so the client outlives its
    // task.
    std::unique_ptr<PortofoliuApiService> service(TimpiJobPrograme timpi = timpiScurti())
    {
        return std::make_unique<PortofoliuApiService>(fixture.baseUrl(), u"dd"_s, token, kCnpPortofoliu, timpi);
    }

    // A fresh library and job table, and how the stand-in's jobs go.
    void setari(const QString &mod, int intarziereMs)
    {
        fixture.server.store().setDocument(u"portofoliu"_s, {});
        fixture.server.store().setDocument(u"portofoliu_setari"_s,
                                           QJsonObject{{u"mod_job"_s, mod}, {u"intarziere_ms"_s, intarziereMs}});
    }

private slots:
    void initTestCase()
    {
        // Test mode redirects the standard paths, so the run does not write to the user's real
        // application data.
        QStandardPaths::setTestModeEnabled(true);
        demo::Session session;
        session.tip = u"cadre"_s;
        session.judet = u"dd"_s;
        session.cnp = kCnpPortofoliu;
        // The token comes from the demo server itself, so this has to run before any test builds a
        // client with a session; Qt Test calls initTestCase first.
        token = fixture.server.openSession(session).token;
    }

    // Runs after each test and each data row. Late replies are awaited before the log is cleared;
    // a request from an abandoned call that arrived afterwards would be counted in the next row.
    void cleanup()
    {
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        fixture.server.clearFaults();
        fixture.server.clearRequests();
    }

    // Identity travels in the headers only; the body holds "action" first and the keys in order.
    void headersWithAndWithoutSession_data()
    {
        QTest::addColumn<bool>("cuSesiune");
        QTest::newRow("cu sesiune") << true;
        QTest::newRow("fara sesiune") << false;
    }
    void headersWithAndWithoutSession()
    {
        QFETCH(bool, cuSesiune);
        // Without a session the county is empty and the token and CNP are absent, which is not the
        // same as an empty token: the Authorization header must then be missing altogether.
        PortofoliuApiService s(fixture.baseUrl(), cuSesiune ? u"dd"_s : QString(),
                               cuSesiune ? std::optional(token) : std::nullopt,
                               cuSesiune ? std::optional(kCnpPortofoliu) : std::nullopt, timpiScurti());
        const QString rezultat = sfarsitPortofoliu(s.programeCauta(u"IX"_s, u"Matematică"_s),
                                                   [](const QJsonObject &) { return QString(); });
        const demo::RecordedRequest r = fixture.server.last(u"programe_cauta"_s);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, u"/cataloage/api_cadre/portofoliu_api.php"_s);
        QVERIFY(r.query.isEmpty());
        // Compares raw bytes, so both the key order and the unescaped UTF-8 "ă" are fixed.
        // Comparing parsed JSON would hide a change in either.
        QCOMPARE(r.body, u"{\"action\":\"programe_cauta\",\"clasa\":\"IX\",\"disciplina\":\"Matematică\"}"_s.toUtf8());
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        // X-Cnp is sent even without a session, but empty. The county header likewise never goes
        // missing and falls back to "bc".
        QVERIFY(r.hasHeader("X-Cnp"));
        QCOMPARE(r.header("X-Cnp"), cuSesiune ? kCnpPortofoliu.toUtf8() : QByteArray());
        QCOMPARE(r.header("X-Judet"), cuSesiune ? QByteArray("dd") : QByteArray("bc"));
        QCOMPARE(r.hasHeader("Authorization"), cuSesiune);
        if (cuSesiune) {
            QCOMPARE(r.header("Authorization"), "Bearer " + token.toUtf8());
            QCOMPARE(rezultat, u"OK "_s);
        } else {
            // The request does reach the server without a session; the refusal comes back as the
            // call's error text.
            QCOMPARE(rezultat, u"Sesiune invalidă. Autentificați-vă din nou."_s);
        }
    }

    // The token is valid but belongs to another CNP, so this separates a mismatched identity from
    // the missing session tested above.
    void anotherCnpIsRefused()
    {
        PortofoliuApiService s(fixture.baseUrl(), u"dd"_s, token, u"1960101123456"_s, timpiScurti());
        QCOMPARE(sfarsitPortofoliu(s.docsList(), [](const QList<QJsonObject> &) { return QString(); }),
                 u"CNP-ul nu corespunde sesiunii."_s);
    }

    // Every way a reply can go wrong has its own text.
    void failureTexts_data()
    {
        QTest::addColumn<demo::Fault>("defect");
        QTest::addColumn<QString>("text");
        // The page is 6 + 494 = 500 bytes, long enough to be cut. The message quotes the first 300
        // and adds an ellipsis.
        const QByteArray pagina = "<html>" + QByteArray(494, 'x');
        const QString invalid = u"Răspuns server invalid (NU e JSON). Cod HTTP: 200. Primele caractere: "_s;
        const QString cauze = u". Cauze posibile: PHP NU e actualizat pe server / eroare fatală PHP / endpoint inexistent."_s;
        QTest::newRow("html 200")
            << test_fixture::fault(200, pagina, "text/html")
            << invalid + QString::fromLatin1(pagina.left(300)) + u"…"_s + cauze;
        // Exactly 300 characters fit, so no ellipsis follows. Together with the row above this
        // fixes the limit.
        QTest::newRow("html 200 de 300") << test_fixture::fault(200, pagina.left(300), "text/html")
                                         << invalid + QString::fromLatin1(pagina.left(300)) + cauze;
        QTest::newRow("corp gol") << test_fixture::fault(200, QByteArray(), "text/plain") << invalid + cauze;
        // A list is valid JSON, but the reply must be an object, so it gets the same text as a
        // page that is not JSON.
        QTest::newRow("lista json") << test_fixture::fault(200, "[1]") << invalid + u"[1]"_s + cauze;
        QTest::newRow("success false") << test_fixture::fault(200, "{\"success\":false}") << u"Eroare server"_s;
        // Only the boolean true means success. A 1 is a failure, and its message is shown to the
        // user.
        QTest::newRow("success 1") << test_fixture::fault(200, "{\"success\":1,\"message\":\"Nu.\"}") << u"Nu."_s;
        QTest::newRow("500 cu mesaj") << test_fixture::fault(500, "{\"message\":\"Baza de date\"}")
                                      << u"Baza de date"_s;
        // A message from the server is preferred even with status 500; without one the text falls
        // back to the status code and the kind of error.
        QTest::newRow("500 fara mesaj") << test_fixture::fault(500, "{\"success\":false}")
                                        << u"Eroare server (500) [badResponse]"_s;
        // Here the body is no JSON and the status is an error, so the code leads the text. 301
        // characters are one over the limit and bring the ellipsis.
        QTest::newRow("502 text") << test_fixture::fault(502, QByteArray(301, 'y'), "text/html")
                                  << u"Eroare HTTP 502: "_s + u"y"_s.repeated(300) + u"…"_s;
        demo::Fault cadere;
        cadere.drop = true;
        // The fault holds for two requests, so that a resend, should the network layer make one,
        // meets the same closed connection.
        cadere.times = 2;
        QTest::newRow("conexiune inchisa") << cadere << u"Conexiune întreruptă cu serverul."_s;
        // The reply is successful but "data" has the wrong type. That is an error, while a missing
        // "data" is not, as the next test shows.
        QTest::newRow("data nu e lista") << test_fixture::fault(200, "{\"success\":true,\"data\":{}}")
                                         << u"Răspuns server invalid: \"data\" nu este o listă."_s;
    }
    void failureTexts()
    {
        QFETCH(demo::Fault, defect);
        QFETCH(QString, text);
        // The fault is tied to one action, so requests for other actions are still answered
        // normally.
        fixture.server.injectFault(u"docs_list"_s, defect);
        QCOMPARE(sfarsitPortofoliu(service()->docsList(), [](const QList<QJsonObject> &) { return QString(); }), text);
    }

    // A success without "data" is read as nothing found: an empty list or an empty object, with no
    // exception.
    void successWithoutData()
    {
        fixture.server.injectFault(u"docs_list"_s, test_fixture::fault(200, "{\"success\":true}"));
        fixture.server.injectFault(u"template_get"_s, test_fixture::fault(200, "{\"success\":true}"));
        QCOMPARE(await(service()->docsList()).size(), 0);
        QCOMPARE(await(service()->templateGet(u"pei"_s)), QJsonObject());
    }

    // The time-out texts, each from a real fault: a silent peer, a deaf one, a stall, a closed port.
    void transportTimeoutTexts()
    {
        TimpiJobPrograme t = timpiScurti();
        // A short connect limit for the first case only. It is raised below, where connecting
        // succeeds and a later stage has to be the one that runs out.
        t.conectare = 150ms;
        t.implicit = 150ms;

        // The system accepts the TCP connection, but nothing answers the TLS handshake, so the
        // https client is stuck while still connecting and gets the connection text.
        QTcpServer tacut;
        QVERIFY(tacut.listen(QHostAddress::LocalHost));
        PortofoliuApiService tls(u"https://127.0.0.1:"_s + QString::number(tacut.serverPort()), u"dd"_s, token,
                                 kCnpPortofoliu, t);
        QCOMPARE(sfarsitPortofoliu(tls.portofoliuStadiu(), scurtPortofoliu),
                 u"Connexiune eșuată (timeout). Verifică internet."_s);

        QTcpServer surd;
        QVERIFY(surd.listen(QHostAddress::LocalHost));
        // Keeps the pointers of the accepted sockets. The sockets are children of the server and
        // stay open until it is destroyed, which keeps the upload stalled and not closed.
        QList<QTcpSocket *> pastrate;
        connect(&surd, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = surd.nextPendingConnection();
            // With a one-byte read buffer and a small receive buffer the peer stops taking data
            // almost at once. The 16 MiB body, 16 << 20 characters, cannot fit in the system's
            // buffers, so sending stalls.
            socket->setReadBufferSize(1);
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
            pastrate.append(socket);
        });
        // Clients built from here on get two seconds to connect, so the connect limit does not
        // hide the failure under test.
        t.conectare = 2000ms;
        PortofoliuApiService lent(u"http://127.0.0.1:"_s + QString::number(surd.serverPort()), u"dd"_s, token,
                                  kCnpPortofoliu, t);
        QCOMPARE(sfarsitPortofoliu(lent.docUpload(u"alt"_s, u"T"_s, std::nullopt, QString(16 << 20, u'A'),
                                                  u"application/pdf"_s, QString(), QString()),
                                   scurtPortofoliu),
                 u"Trimitere eșuată (timeout). Fișier prea mare sau conexiune slabă."_s);

        // The request is taken in full but the reply is held for 1500 ms against a limit of 150
        // ms, which leaves waiting for the answer as the only stage that can time out.
        fixture.server.injectFault(u"portofoliu_stadiu"_s, test_fixture::fault(200, "{\"success\":true}", 1500));
        PortofoliuApiService asteapta(fixture.baseUrl(), u"dd"_s, token, kCnpPortofoliu, t);
        QCOMPARE(sfarsitPortofoliu(asteapta.portofoliuStadiu(), scurtPortofoliu),
                 u"Răspuns server întârziat. Serverul procesează încă (AI cu PDF poate dura 2-3 min). Reîncearcă."_s);

        // Listening briefly and closing gives a port that was free a moment ago, so the connection
        // is refused. The number must be read before close, since a closed server reports port 0.
        QTcpServer inchis;
        QVERIFY(inchis.listen(QHostAddress::LocalHost));
        const quint16 port = inchis.serverPort();
        inchis.close();
        PortofoliuApiService nimeni(u"http://127.0.0.1:"_s + QString::number(port), u"dd"_s, token, kCnpPortofoliu, t);
        // A refused connection shares its text with one cut off in the middle; the user is not
        // told the two apart.
        QCOMPARE(sfarsitPortofoliu(nimeni.portofoliuStadiu(), scurtPortofoliu), u"Conexiune întreruptă cu serverul."_s);
    }

    // These kinds are hard to provoke with a local server, so the errors are built by hand and
    // given to the text function directly. An empty detail is replaced by the name of the kind.
    void otherTransportKinds()
    {
        using Kind = net::TransportError::Kind;
        QCOMPARE(PortofoliuApiService::textEsec(net::TransportError(Kind::BadCertificate, u"certificat expirat"_s)),
                 u"Eroare rețea: certificat expirat"_s);
        QCOMPARE(PortofoliuApiService::textEsec(net::TransportError(Kind::Unknown, QString())),
                 u"Eroare rețea: unknown"_s);
    }

    void documentTimeouts_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QJsonObject>("campuri");
        QTest::addColumn<int>("secunde");
        // The limit lies between 1000 and 1001 characters: up to 1000 the call gets 180 seconds,
        // beyond that 300.
        QTest::newRow("1000 e scurt") << u"pei"_s << QJsonObject{{u"scan_base64"_s, u"a"_s.repeated(1000)}} << 180;
        QTest::newRow("1001 e lung") << u"pei"_s << QJsonObject{{u"scan_base64"_s, u"a"_s.repeated(1001)}} << 300;
        // Length alone is not enough. 5000 characters under another key keep the short limit,
        // because only certain fields are taken for a scanned file.
        QTest::newRow("alta cheie") << u"pei"_s << QJsonObject{{u"scan"_s, u"a"_s.repeated(5000)}} << 180;
        // This type and the next get the long limit even with no fields at all, so the type alone
        // can decide.
        QTest::newRow("proiect_lectie") << u"proiect_lectie"_s << QJsonObject{} << 300;
        QTest::newRow("centralizator") << u"centralizator_examene"_s << QJsonObject{} << 300;
    }
    void documentTimeouts()
    {
        QFETCH(QString, tip);
        QFETCH(QJsonObject, campuri);
        QFETCH(int, secunde);
        QCOMPARE(PortofoliuApiService::timeoutDocument(tip, campuri).count(), secunde);
    }

    void bodiesKeepTheirKeysInOrder()
    {
        auto s = service();
        // The attachment has a name but no content, so neither goes into the body; a file name
        // without a file would mean nothing to the receiver.
        await(s->trimiteContact(u"Pop"_s, u"Ana"_s, u"Școala 1"_s, u"a@x.ro"_s, u"Mesaj"_s, u"f.pdf"_s, std::nullopt));
        QCOMPARE(fixture.server.last(u"trimite_contact"_s).body,
                 u"{\"action\":\"trimite_contact\",\"nume\":\"Pop\",\"prenume\":\"Ana\",\"scoala\":\"Școala 1\","
                 "\"email\":\"a@x.ro\",\"mesaj\":\"Mesaj\"}"_s.toUtf8());

        PortofoliuApiService::CerereDocument c;
        c.tipDocument = u"pei"_s;
        c.numarClasa = 5011;   // a class of the demo teacher's
        c.idUnitScElev = 5;
        // The type's fields in their stated order, an object inside them too; the rest after.
        c.campuriSpecifice = QJsonObject{{u"a"_s, 1}, {u"z"_s, QJsonObject{{u"b"_s, 2}, {u"y"_s, 3}}}, {u"m"_s, 4}};
        c.ordineCampuri = {u"z"_s, u"a"_s};
        c.ordineInterioara = {{u"z"_s, {u"y"_s, u"b"_s}}};
        await(s->documentGenereaza(c));
        // "z" comes before "a" as stated, and inside it "y" before "b". "m" is not in the stated
        // order and follows at the end. Fields left unset are sent as empty strings and not
        // dropped.
        QCOMPARE(fixture.server.last(u"document_genereaza"_s).body,
                 QByteArray("{\"action\":\"document_genereaza\",\"tip_document\":\"pei\",\"nume_elev\":\"\",\"clasa\":\"\","
                            "\"numar_clasa\":5011,\"anul_scolar\":\"\",\"judet_cod_elev\":\"\",\"id_unit_sc_elev\":5,"
                            "\"perioada\":\"\",\"campuri_specifice\":{\"z\":{\"y\":3,\"b\":2},\"a\":1,\"m\":4}}"));

        // The extra object repeats "an_scolar". Its value replaces the argument's but stays in the
        // original position, so the key appears once, ahead of "z".
        awaitVoid(s->saptamaniSet(7, u"2025-2026"_s, QJsonObject{{u"an_scolar"_s, u"2026-2027"_s}, {u"z"_s, 1}}));
        QCOMPARE(fixture.server.last(u"saptamani_set"_s).body,
                 QByteArray("{\"action\":\"saptamani_set\",\"id_unit_sc\":7,\"an_scolar\":\"2026-2027\",\"z\":1}"));
    }

    // The long job on short timings: how it ends and what it asked on the way.
    void longJob_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<int>("intarziere");
        QTest::addColumn<QList<demo::Fault>>("defecteAdauga");
        QTest::addColumn<QList<demo::Fault>>("defecteStare");
        QTest::addColumn<QString>("sfarsit");
        QTest::addColumn<int>("minimSondaje");
        QTest::addColumn<int>("maximSondaje");
        QTest::addColumn<QStringList>("pasi");   // the steps reported
        using F = QList<demo::Fault>;
        using test_fixture::fault;
        const auto stare = [](const QByteArray &data) {
            return fault(200, "{\"success\":true,\"data\":" + data + "}");
        };
        const QString lung = u"Adăugarea programei durează neobișnuit de mult. Reîncearcă peste câteva minute."_s;

        // The main reply comes at once, within the 300 ms before the first poll, so its result is
        // used and nothing is polled.
        QTest::newRow("principala inainte de sondaj")
            << QString() << 0 << F{} << F{} << u"OK true Fizică — clasa a IX-a"_s << 0 << 0 << QStringList{};
        // "gata" without a programme is not an end, so polling goes on. The second poll brings the
        // programme and finishes the job long before the main reply, due after 3 seconds.
        QTest::newRow("gata fara programa, apoi cu")
            << QString() << 3000 << F{}
            << F{stare("{\"stare\":\"gata\"}"), stare("{\"stare\":\"gata\",\"programa\":{\"eticheta\":\"Din sondaj\"}}")}
            << u"OK true Din sondaj"_s << 2 << 2 << QStringList{};
        // Three "necunoscut" answers end the job with the takes-too-long text. The range allows a
        // fourth for a poll answered while the main request was still open, since such answers do
        // not count.
        QTest::newRow("trei necunoscut dupa esec")
            << u"necunoscut"_s << 0 << F{} << F{}
            << lung << 3 << 4 << QStringList{};
        // An unreadable main reply says nothing about the job, so it is not reported as a failure;
        // polling decides the outcome.
        QTest::newRow("trei necunoscut, principala fara rezultat")
            << u"necunoscut"_s << 0 << F{fault(200, "ok", "text/plain")} << F{} << lung << 3 << 4 << QStringList{};
        // Three unknown answers arrive while the main request is still running, and the job must
        // not give up. Polls start at 300 ms and come about every 80 ms, so at most some 16 fit
        // before the reply at 1500 ms.
        QTest::newRow("necunoscut inainte de sfarsitul principalei nu conteaza")
            << QString() << 1500 << F{} << F{stare("{\"stare\":\"necunoscut\"}"), stare("{\"stare\":\"necunoscut\"}"),
                                         stare("{\"stare\":\"necunoscut\"}")}
            << u"OK true Fizică — clasa a IX-a"_s << 3 << 25 << QStringList{u"*"_s};   // room for three polls under load
        // An empty step and a missing one are both passed over, so the caller is told only
        // "Citesc" from three polls in progress.
        QTest::newRow("pas gol")
            << QString() << 3000 << F{}
            << F{stare("{\"stare\":\"in_lucru\",\"pas\":\"\"}"), stare("{\"stare\":\"in_lucru\",\"pas\":\"Citesc\"}"),
                 stare("{\"stare\":\"in_lucru\"}"), stare("{\"stare\":\"gata\",\"programa\":{\"eticheta\":\"P\"}}")}
            << u"OK true P"_s << 4 << 4 << QStringList{u"Citesc"_s};
        // A failed poll, whether a 500 or a page that is not JSON, is ignored. The main reply
        // after 500 ms still decides.
        QTest::newRow("sondaje esuate")
            << QString() << 500 << F{} << F{fault(500, "{\"message\":\"x\"}"), fault(200, "nu e json", "text/html")}
            << u"OK true Fizică — clasa a IX-a"_s << 2 << 12 << QStringList{u"*"_s};
        // An error state without a message gets a fixed text. The refusal of the main request
        // below has a different one, without the advice to retry.
        QTest::newRow("eroare fara mesaj")
            << QString() << 3000 << F{} << F{stare("{\"stare\":\"eroare\",\"mesaj\":\"\"}")}
            << u"Programa nu a putut fi adăugată. Reîncearcă."_s << 1 << 1 << QStringList{};
        QTest::newRow("eroare cu mesaj")
            << QString() << 3000 << F{} << F{stare("{\"stare\":\"eroare\",\"mesaj\":\"Site-ul nu răspunde.\"}")}
            << u"Site-ul nu răspunde."_s << 1 << 1 << QStringList{};
        QTest::newRow("refuz fara mesaj")
            << QString() << 0 << F{fault(200, "{\"success\":false}")} << F{} << u"Programa nu a putut fi adăugată."_s
            << 0 << 0 << QStringList{};
        QTest::newRow("eroare de la stand-in") << u"eroare"_s << 0 << F{} << F{}
                                              << u"Site-ul oficial nu răspunde acum. Reîncearcă peste câteva minute."_s
                                              << 0 << 0 << QStringList{};
        // The poll says the class is not covered, but the result is still true: after a poll the
        // flag is not taken from its data. The next row shows that the main reply's flag is read.
        QTest::newRow("gata din sondaj: acopera_clasa din sondaj nu se citeste")
            << QString() << 3000 << F{}
            << F{stare("{\"stare\":\"gata\",\"acopera_clasa\":false,\"programa\":{\"eticheta\":\"P\"}}")}
            << u"OK true P"_s << 1 << 1 << QStringList{};
        QTest::newRow("alte clase")
            << u"alte_clase"_s << 0 << F{} << F{} << u"OK false Fizică — clasa a IX-a"_s << 0 << 0 << QStringList{};
    }
    void longJob()
    {
        QFETCH(QString, mod);
        QFETCH(int, intarziere);
        QFETCH(QList<demo::Fault>, defecteAdauga);
        QFETCH(QList<demo::Fault>, defecteStare);
        QFETCH(QString, sfarsit);
        QFETCH(int, minimSondaje);
        QFETCH(int, maximSondaje);
        QFETCH(QStringList, pasi);
        setari(mod, intarziere);
        for (const demo::Fault &f : defecteAdauga)
            fixture.server.injectFault(u"programe_adauga"_s, f);
        // Each poll uses up one queued fault, in the order of the list. When they run out, the
        // server answers with its own job state.
        for (const demo::Fault &f : defecteStare)
            fixture.server.injectFault(u"programe_stare"_s, f);
        QStringList primiti;
        auto s = service();
        // 0905: Fizică, clasa a IX-a, of the synthetic official list.
        const QString rezultat = sfarsitPortofoliu(
            s->programeAdauga(u"0905"_s, u"IX"_s, [&](const QString &p) { primiti.append(p); }, AnulareJob()),
            [](const QJsonObject &r) -> QString {
                return (r.value(u"acopera_clasa"_s).toBool() ? u"true "_s : u"false "_s)
                    + r.value(u"programa"_s).toObject().value(u"eticheta"_s).toString();
            });
        QCOMPARE(rezultat, sfarsit);
        const int sondaje = cereriDe(fixture.server, u"programe_stare"_s);
        QVERIFY2(sondaje >= minimSondaje && sondaje <= maximSondaje, qPrintable(QString::number(sondaje)));
        // "*": the stand-in's own steps came between, whatever they were.
        if (pasi != QStringList{u"*"_s})
            QCOMPARE(primiti, pasi);
        const demo::RecordedRequest principala = fixture.server.last(u"programe_adauga"_s);
        const QString ref = principala.json.toObject().value(u"ref"_s).toString();
        // The client makes up the reference itself. It differs between runs, so only its first
        // letter and a minimum length are checked here, and the body is compared just up to it.
        QVERIFY(ref.startsWith(u'p') && ref.size() > 14);
        QVERIFY(principala.body.startsWith("{\"action\":\"programe_adauga\",\"id_catalog\":\"0905\",\"clasa\":\"IX\",\"ref\":"));
        // The polls must carry the reference of the main request, or the server could not tell
        // which job is meant.
        if (sondaje > 0)
            QCOMPARE(fixture.server.last(u"programe_stare"_s).body,
                     "{\"action\":\"programe_stare\",\"ref\":\"" + ref.toUtf8() + "\"}");
        setari(QString(), 0);
    }

    void deadlineWithoutOutcome()
    {
        setari(QString(), 3000);
        TimpiJobPrograme t = timpiScurti();
        // The deadline equals the first wait and lies far below the server's 3 seconds, so the job
        // ends with neither a main reply nor a finished poll.
        t.termen = 300ms;
        QElapsedTimer ceas;
        ceas.start();
        auto s = service(t);
        QCOMPARE(sfarsitPortofoliu(s->programeAdauga(u"0905"_s, u"IX"_s, {}, AnulareJob()), scurtPortofoliu),
                 u"Adăugarea programei durează neobișnuit de mult. Reîncearcă peste câteva minute."_s);
        // Below the 3 seconds of the main reply, which proves that the call did not simply wait
        // for it.
        QVERIFY(ceas.elapsed() < 2500);
        setari(QString(), 0);
    }

    // "Renunță": the wait under way ends at once and no poll follows.
    void cancelStopsWaitingAndPolling()
    {
        setari(QString(), 2000);
        TimpiJobPrograme t = timpiScurti();
        // One poll goes out after 300 ms, then a wait of 5 seconds begins. The cancel at 900 ms
        // falls inside that wait, while the main request, due after 2 seconds, is still open.
        t.asteptare = 5000ms;
        auto s = service(t);
        AnulareJob anulare;
        // The lambda holds its own copy of the cancel object. Copies share one state, so
        // cancelling this one reaches the copy given to the job.
        QTimer::singleShot(900, this, [anulare] { anulare.anuleaza(); });
        QElapsedTimer ceas;
        ceas.start();
        QCOMPARE(sfarsitPortofoliu(s->programeAdauga(u"0905"_s, u"IX"_s, {}, anulare), scurtPortofoliu),
                 u"ANULAT"_s);
        QVERIFY(ceas.elapsed() < 4000);   // the next wait alone would be 5 s
        QCOMPARE(cereriDe(fixture.server, u"programe_stare"_s), 1);
        setari(QString(), 0);
    }

    void uploadSendsTheFile()
    {
        // Empties the library first, so the search at the end can expect exactly one programme.
        setari(QString(), 0);
        const QString base64 = QString::fromLatin1(QByteArray("%PDF-1.4 programa").toBase64());
        const QJsonObject r =
            await(service()->programeIncarca(base64, u"X"_s, u"CDS robotica.pdf"_s, {}, AnulareJob()));
        // The label comes from the file name without its ".pdf" ending, while the request still
        // sends the full name.
        QCOMPARE(r.value(u"programa"_s).toObject().value(u"eticheta"_s).toString(), u"CDS robotica"_s);
        // The expected start of the body stops at the "p" of the reference, because the rest of it
        // is new in each run.
        const QByteArray inceput = "{\"action\":\"programe_incarca\",\"base64\":\"" + base64.toLatin1()
            + "\",\"nume\":\"CDS robotica.pdf\",\"clasa\":\"X\",\"ref\":\"p";
        QVERIFY(fixture.server.last(u"programe_incarca"_s).body.startsWith(inceput));
        // Kept in the library: the next search lists it.
        const QJsonObject cautare = await(service()->programeCauta(u"X"_s, u"CDS"_s));
        QCOMPARE(cautare.value(u"biblioteca"_s).toArray().size(), 1);
    }
};

// Networking and timers need an event loop but no display, so a core application without GUI is
// enough.
QTEST_GUILESS_MAIN(TstPortofoliuApiService)
#include "tst_portofoliu_api_service.moc"
