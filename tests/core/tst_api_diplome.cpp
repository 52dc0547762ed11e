/*
 * Checks ApiDiplome over HTTP against the demo server that DemoFixture owns, using one signed-in
 * client for the whole run. Most tests first inject a canned reply, call the client, then look at
 * the value or exception that comes out and at the request the server recorded. The last three
 * tests inject nothing and rely on what the demo server itself stores, so their steps build on
 * each other. Recorded requests and injected replies are cleared before each test function and
 * data row, while the client and its login stay. Table-driven tests use an empty expected message
 * to mean that the call must succeed.
 */
#include "core/api/api_diplome.h"
#include "support/demo_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class TestApiDiplome final : public ApiDiplome
{
public:
    // ApiCore can be initialised here, although it is not a direct base, because it is a virtual
    // base: the most derived class has to construct it. Without this initialiser the base URL
    // would never reach ApiCore.
    explicit TestApiDiplome(QString base) : ApiCore(std::move(base)) {}
};

enum class FelDoc { Diploma, Atestat };

// Turns a failure into a comparable string. When the call succeeds it returns a marker text, so a
// QCOMPARE against the expected message fails visibly instead of passing by accident. Exceptions
// outside the ApiMesajError family, such as a net::TransportError unrelated to it, are not caught
// and travel on to the test.
QString mesajulEsecului(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ApiMesajError &error) {
        return error.message();
    }
    return u"<fără eșec>"_s;
}

} // namespace

// Has to stand at global scope, outside the anonymous namespace, because the macro specialises a
// Qt template. It lets FelDoc be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(FelDoc)

class TstApiDiplome : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Created in initTestCase, once the server's base URL can be asked for. Declared after m_demo,
    // so it is destroyed first and the client never outlives the server it talks to.
    std::unique_ptr<TestApiDiplome> m_api;

    // Lets one test body drive both PDF calls. It waits for the bytes, and whatever exception the
    // call raises passes through to the caller.
    QByteArray pdf(FelDoc fel, CererePdfOverprint cerere)
    {
        return fel == FelDoc::Diploma ? await(m_api->diplomaPdfBytes(cerere)) : await(m_api->atestatPdfBytes(cerere));
    }
    // Logs in by hand with a raw request instead of a client login call, then hands the token to
    // the client. The same judet goes into setJudet, the request body and setAuth, so the three
    // agree. It takes the client as a parameter because the last test signs in a second one.
    void signIn(TestApiDiplome &api, const QString &judet, const QString &parola)
    {
        auto *conturi = static_cast<ApiCore *>(&api);
        net::HttpRequest request;
        request.method = net::HttpRequest::Method::Post;
        request.query = net::Query{{u"action"_s, u"login"_s}};
        request.json = QJsonObject{{u"utilizator"_s, u"secretar"_s}, {u"parola"_s, parola},
                                   {u"judet"_s, judet}, {u"mod"_s, u"secretar"_s}};
        conturi->setJudet(judet);
        const net::HttpReply reply = await(conturi->scoalaDio().send(request));
        // The token is read from data.token in the reply. Qt's JSON lookups give an empty string
        // when either level is missing, so a refused login would first show in the calls that
        // follow.
        conturi->setAuth(reply.object().value(u"data"_s).toObject().value(u"token"_s).toString(), judet,
                         UserType::veridan3);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test runs this once, before the first test. All later tests share this client and its
        // session.
        m_api = std::make_unique<TestApiDiplome>(m_demo.baseUrl());
        signIn(*m_api, u"dd"_s, u"demo1234"_s);
    }
    void init()
    {
        // Qt Test calls init before each test function and again before each data row. A reply
        // injected for one row therefore cannot answer the next, and last() cannot return a
        // request left from an earlier row.
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // One decimal is the minimum, not a limit: 10.0 gives "10.0", while 1.25 keeps both of its
    // decimals.
    void millimetresKeepOneDecimal_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0.0"_s;
        // Negative zero compares equal to zero but carries a sign bit that number formatting can
        // print. The request text must be "0.0", whereas a true negative such as -0.5 keeps its
        // sign.
        QTest::newRow("negative zero") << -0.0 << u"0.0"_s;
        QTest::newRow("half") << 2.5 << u"2.5"_s;
        QTest::newRow("whole") << 10.0 << u"10.0"_s;
        QTest::newRow("negative") << -0.5 << u"-0.5"_s;
        QTest::newRow("two decimals") << 1.25 << u"1.25"_s;
    }
    void millimetresKeepOneDecimal()
    {
        QFETCH(double, mm);
        QFETCH(QString, text);
        QCOMPARE(ApiDiplome::mmInCerere(mm), text);
    }

    // Every case runs for both document kinds, which must behave alike. A body is accepted when it
    // starts with the five bytes "%PDF-". Otherwise the error message is the trimmed body cut to
    // 400 characters, or a fixed text when the body is an HTML page or blank.
    void pdfCheck_data()
    {
        QTest::addColumn<FelDoc>("fel");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("mesaj"); // empty: accepted
        for (const auto &[fel, nume] : {std::pair{FelDoc::Diploma, "diploma"}, std::pair{FelDoc::Atestat, "atestat"}}) {
            // The kind is streamed into the row here, so each call below supplies just the other
            // four columns, in the order they were added: status, body, contentType, mesaj.
            const auto row = [&](const char *caz) -> QTestData & { return QTest::addRow("%s: %s", nume, caz) << fel; };
            // The shortest body that passes: the signature alone is enough, and nothing after it
            // is examined.
            row("5 bytes are a PDF") << 200 << QByteArray("%PDF-") << QByteArray("application/pdf") << QString();
            // One byte short of the signature, so the body is treated as text and becomes the
            // message itself.
            row("4 bytes are not") << 200 << QByteArray("%PDF") << QByteArray("application/pdf") << u"%PDF"_s;
            row("404 HTML page") << 404 << QByteArray("<html><body>Not found</body></html>")
                                 << QByteArray("text/html") << u"Răspuns invalid de la server (nu este PDF)."_s;
            // The JSON is not parsed on this path: the outer spaces and the newline are trimmed,
            // but the message field is not picked out, so the user sees the whole object and not
            // just "Interzis".
            row("403 JSON shown as it came") << 403 << QByteArray("  {\"success\":false,\"message\":\"Interzis\"}\n")
                                             << QByteArray("application/json")
                                             << u"{\"success\":false,\"message\":\"Interzis\"}"_s;
            // Three spaces trim to nothing, and an empty message would tell the user nothing, so
            // the fixed text is expected.
            row("empty body") << 200 << QByteArray("   ") << QByteArray("text/plain")
                              << u"Răspuns invalid de la server (nu este PDF)."_s;
            row("long text cut at 400") << 200 << QByteArray(600, 'e') << QByteArray("text/plain")
                                        << QString(400, u'e');
        }
    }
    void pdfCheck()
    {
        QFETCH(FelDoc, fel);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, mesaj);
        // PDF requests carry no action parameter in their query, unlike the API calls, so the
        // reply is registered under an empty action.
        m_demo.server.injectFault(QString(), fault(status, body, contentType));
        // Accepted bytes must come back unchanged. For the other rows the failure has to be an
        // ApiMesajError with exactly this text.
        if (mesaj.isEmpty())
            QCOMPARE(pdf(fel, {}), body);
        else
            QCOMPARE(mesajulEsecului([&] { pdf(fel, {}); }), mesaj);
    }

    // Unlike the 403 and 404 rows above, a 503 is not turned into a message for the user. It
    // surfaces as net::TransportError, which keeps a server that is down apart from a server that
    // answered with a refusal.
    void pdf503IsATransportError()
    {
        m_demo.server.injectFault(QString(), fault(503, "busy"));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, pdf(FelDoc::Atestat, {}));
    }

    void pdfQueryCarriesOnlyTheSwitchesThatAreOn()
    {
        m_demo.server.injectFault(QString(), fault(200, "%PDF-1.4", QByteArray("application/pdf")));
        // The values are id, fata, the two offsets, then three switches. The comparison below is
        // on the whole query string, so parameter order counts: 2.5 and 0 must be written
        // "ox=2.5&oy=0.0", and switches that are off must be absent, not sent as 0.
        pdf(FelDoc::Diploma, {7, 2, 2.5, 0, false, false, false});
        auto sent = m_demo.server.last();
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/diplome/diplome_pdf.php"_s);
        QCOMPARE(sent.query.toString(), u"id=7&fata=2&ox=2.5&oy=0.0"_s);

        m_demo.server.injectFault(QString(), fault(200, "%PDF-1.4", QByteArray("application/pdf")));
        // With every switch on, bg, grid and upper follow as 1, and the whole number -1 is written
        // "-1.0".
        pdf(FelDoc::Atestat, {3, 1, -1, 0.5, true, true, true});
        sent = m_demo.server.last();
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/atestat_profesional/atestat_profesional_pdf.php"_s);
        QCOMPARE(sent.query.toString(), u"id=3&fata=1&ox=-1.0&oy=0.5&bg=1&grid=1&upper=1"_s);
    }

    // The two kinds report an unusable reply differently. Diploma quotes the HTTP status and the
    // first 250 characters of the body, while atestat gives one fixed text. A message sent by the
    // server replaces the diploma text, even with status 500.
    void layoutSave_data()
    {
        QTest::addColumn<FelDoc>("fel");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("mesaj"); // empty: saved
        // The page is 12 + 300 + 14 = 326 characters long, more than the 250 quoted, so the
        // diploma row really tests the cut: it ends inside the run of x characters.
        const QByteArray html = "<html><body>" + QByteArray(300, 'x') + "</body></html>";
        QTest::newRow("diploma: 502 HTML") << FelDoc::Diploma << 502 << html << QByteArray("text/html")
                                           << u"Răspuns invalid (HTTP 502): "_s + QString::fromLatin1(html.left(250));
        QTest::newRow("atestat: 502 HTML") << FelDoc::Atestat << 502 << html << QByteArray("text/html")
                                           << u"Eroare salvare layout."_s;
        QTest::newRow("diploma: server message at 500") << FelDoc::Diploma << 500
                                                        << QByteArray(R"({"success":false,"message":"Câmp necunoscut"})")
                                                        << QByteArray("application/json") << u"Câmp necunoscut"_s;
        // A valid JSON refusal without a message is quoted like an unreadable reply. The body has
        // 17 characters, so it appears whole.
        QTest::newRow("diploma: refused without message")
            << FelDoc::Diploma << 200 << QByteArray(R"({"success":false})") << QByteArray("application/json")
            << u"Răspuns invalid (HTTP 200): {\"success\":false}"_s;
        // Only the JSON boolean true counts as success. The text "true" is a failure, even with
        // status 200.
        QTest::newRow("atestat: success as text") << FelDoc::Atestat << 200 << QByteArray(R"({"success":"true"})")
                                                  << QByteArray("application/json") << u"Eroare salvare layout."_s;
        QTest::newRow("diploma: saved") << FelDoc::Diploma << 200 << QByteArray(R"({"success":true})")
                                        << QByteArray("application/json") << QString();
    }
    void layoutSave()
    {
        QFETCH(FelDoc, fel);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"layout_save"_s, fault(status, body, contentType));
        // JsonOrdonat is used because the server must receive exact bytes. A QJsonObject sorts its
        // keys, which would put campuri before fata, and writes a whole double as 10 and not 10.0.
        JsonOrdonat camp = JsonOrdonat::obiect();
        camp.set(u"camp"_s, u"nume"_s);
        camp.set(u"xl"_s, JsonOrdonat::real(10.0));
        const QList<JsonOrdonat> campuri{camp};
        const auto save = [&] {
            awaitVoid(fel == FelDoc::Diploma ? m_api->diplomeLayoutSave(2, campuri) : m_api->atestatLayoutSave(2, campuri));
        };
        // In the success rows there is no value to compare: the row passes when save returns
        // without throwing.
        if (mesaj.isEmpty())
            save();
        else
            QCOMPARE(mesajulEsecului(save), mesaj);
        // Checked for the refused rows too, since the request leaves before the reply decides the
        // outcome. The body must be the same for both kinds.
        const auto sent = m_demo.server.last(u"layout_save"_s);
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.body, QByteArray(R"({"fata":2,"campuri":[{"camp":"nume","xl":10.0}]})"));
    }

    // The status alone picks the exception type: 409 gives ApiAdaugaExista whatever the body
    // holds, and any other refusal here gives ApiMesajError. The text is chosen separately, from
    // the server's message if there is one, else the client's own.
    void adaugaTellsTheListedPupilApart_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("exista");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("409 with message") << 409 << QByteArray(R"({"success":false,"message":"Deja pe listă"})") << true
                                          << u"Deja pe listă"_s;
        QTest::newRow("409 without message") << 409 << QByteArray(R"({"success":false})") << true
                                             << u"Eroare la adăugare."_s;
        QTest::newRow("409 HTML") << 409 << QByteArray("<html/>") << true << u"Eroare la adăugare."_s;
        QTest::newRow("400 with message") << 400 << QByteArray(R"({"success":false,"message":"CNP greșit"})") << false
                                          << u"CNP greșit"_s;
        // A null message counts as missing, so the fallback text is used, and a refusal with
        // status 200 is still a failure.
        QTest::newRow("200 refused") << 200 << QByteArray(R"({"success":false,"message":null})") << false
                                     << u"Eroare la adăugare."_s;
    }
    void adaugaTellsTheListedPupilApart()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, exista);
        QFETCH(QString, mesaj);
        // The content type follows from the first byte: a body starting with '<' is sent as HTML,
        // the others as JSON.
        m_demo.server.injectFault(u"adauga"_s, fault(status, body, QByteArray(body.startsWith('<') ? "text/html" : "application/json")));
        // Handlers are tried in order, so the more specific ApiAdaugaExista must come first. If it
        // is also an ApiMesajError, swapping the two would hide the distinction this test is
        // about.
        try {
            await(m_api->atestatAdauga(u"123"_s, 5, QString()));
            QFAIL("no failure");
        } catch (const ApiAdaugaExista &error) {
            QVERIFY(exista);
            QCOMPARE(error.message(), mesaj);
        } catch (const ApiMesajError &error) {
            QVERIFY(!exista);
            QCOMPARE(error.message(), mesaj);
        }
        const QJsonObject sent = m_demo.server.last(u"adauga"_s).json.toObject();
        // An empty session is still sent, as an empty string. atestatTemplateApply differs: it
        // leaves the key out.
        QCOMPARE(sent, (QJsonObject{{u"cnp"_s, u"123"_s}, {u"id_an_scolar"_s, 5}, {u"sesiunea"_s, QString()}}));
    }

    // Each row names the action to intercept, the call to make and the text the client must use
    // when the server refuses without a message. A new operation that tests the success flag needs
    // a row here.
    void testedOperationsFallBackToTheirOwnText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::function<void(ApiDiplome &)>>("call");
        QTest::addColumn<QString>("mesaj");
        using Call = std::function<void(ApiDiplome &)>;
        // The call takes the client as an argument because rows are built without one; the test
        // body passes in m_api.
        const auto row = [](const char *nume, const char16_t *action, Call call, const char16_t *mesaj) {
            QTest::newRow(nume) << QString::fromUtf16(action) << call << QString::fromUtf16(mesaj);
        };
        row("diplomeImport", u"import", [](ApiDiplome &a) { await(a.diplomeImport(u"UEs="_s, 5, u"s"_s)); }, u"Eroare la import.");
        row("diplomeCampuriDiploma", u"campuri_diploma", [](ApiDiplome &a) { await(a.diplomeCampuriDiploma(1)); },
            u"Eroare la citirea câmpurilor.");
        row("diplomeUpdate", u"update", [](ApiDiplome &a) { awaitVoid(a.diplomeUpdate({})); }, u"Eroare la salvare.");
        row("diplomeSterge", u"sterge", [](ApiDiplome &a) { awaitVoid(a.diplomeSterge(1)); }, u"Eroare la ștergere.");
        row("diplomeTemplateSet", u"template_set", [](ApiDiplome &a) { awaitVoid(a.diplomeTemplateSet(5, {})); },
            u"Eroare salvare date comune.");
        row("diplomeLayoutReset", u"layout_reset", [](ApiDiplome &a) { awaitVoid(a.diplomeLayoutReset(1)); },
            u"Eroare reset layout.");
        row("diplomeCalibrareSet", u"calibrare_set", [](ApiDiplome &a) { awaitVoid(a.diplomeCalibrareSet({})); },
            u"Eroare salvare calibrare.");
        // Shares its action name with diplomeCampuriDiploma but has a shorter fallback text.
        // Injected replies are keyed by action alone, so the same key works for both kinds.
        row("atestatCampuri", u"campuri_diploma", [](ApiDiplome &a) { await(a.atestatCampuri(1)); }, u"Eroare câmpuri.");
        row("atestatCautaElev", u"cauta_elev", [](ApiDiplome &a) { await(a.atestatCautaElev(u"x"_s)); }, u"Eroare căutare.");
        row("atestatTemplateApply", u"template_apply", [](ApiDiplome &a) { await(a.atestatTemplateApply(5)); },
            u"Eroare aplicare date comune.");
        row("atestatUpdate", u"update", [](ApiDiplome &a) { awaitVoid(a.atestatUpdate({})); }, u"Eroare la salvare.");
        row("atestatSterge", u"sterge", [](ApiDiplome &a) { awaitVoid(a.atestatSterge(1)); }, u"Eroare la ștergere.");
        row("atestatTemplateSet", u"template_set", [](ApiDiplome &a) { awaitVoid(a.atestatTemplateSet(5, {})); },
            u"Eroare salvare date comune.");
        row("atestatLayoutReset", u"layout_reset", [](ApiDiplome &a) { awaitVoid(a.atestatLayoutReset(2)); },
            u"Eroare reset layout.");
        row("atestatCalibrareSet", u"calibrare_set", [](ApiDiplome &a) { awaitVoid(a.atestatCalibrareSet({})); },
            u"Eroare salvare calibrare.");
    }
    void testedOperationsFallBackToTheirOwnText()
    {
        QFETCH(QString, action);
        QFETCH(std::function<void(ApiDiplome &)>, call);
        QFETCH(QString, mesaj);
        // Each operation runs twice: first refused with no message, which must give the client's
        // text, then with a message, which must take precedence over it.
        m_demo.server.injectFault(action, fault(200, R"({"success":false})"));
        QCOMPARE(mesajulEsecului([&] { call(*m_api); }), mesaj);
        m_demo.server.injectFault(action, fault(200, R"({"success":false,"message":"De la server"})"));
        QCOMPARE(mesajulEsecului([&] { call(*m_api); }), u"De la server"_s);
    }

    // Loading calibration does not fail on a refusal: data is read although success is false. Here
    // ox1 is the text "2.5" and becomes 0, oy1 is 3, ox2 is -1.5, and the absent oy2 becomes 0.
    // With no data at all the result is the default calibration.
    void calibrationReadsOnlyNumbers()
    {
        m_demo.server.injectFault(u"calibrare_get"_s, fault(200, R"({"success":false,"data":{"ox1":"2.5","oy1":3,"ox2":-1.5}})"));
        const CalibrareOverprint c = await(m_api->diplomeCalibrareGet());
        QCOMPARE(c, (CalibrareOverprint{0, 3, -1.5, 0}));
        m_demo.server.injectFault(u"calibrare_get"_s, fault(200, R"({"success":true})"));
        QCOMPARE(await(m_api->atestatCalibrareGet()), CalibrareOverprint{});
    }

    void calibrationSetSendsTheFourNumbers()
    {
        m_demo.server.injectFault(u"calibrare_set"_s, fault(200, R"({"success":true})"));
        // The four values are positional, in the order ox1, oy1, ox2, oy2. The key-by-key
        // comparison below would catch two of them being swapped.
        awaitVoid(m_api->atestatCalibrareSet({1.5, -2, 0, 0.5}));
        const auto sent = m_demo.server.last(u"calibrare_set"_s);
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/atestat_profesional/atestat_profesional_api.php"_s);
        QCOMPARE(sent.json.toObject(),
                 (QJsonObject{{u"ox1"_s, 1.5}, {u"oy1"_s, -2}, {u"ox2"_s, 0}, {u"oy2"_s, 0.5}}));
    }

    // Lists also ignore the success flag and use data if it is there. Session entries that are not
    // strings are turned into text, so 2024 becomes "2024" and null becomes "null" instead of
    // being dropped.
    void listsReadDataWhateverSuccessSays()
    {
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"success":false,"data":{"diplome":[{"id":1}],"sesiuni":["iunie 2025",2024,null]}})"));
        const ListaOverprint lista = await(m_api->atestatLista(5, u""_s));
        QCOMPARE(lista.inregistrari.size(), 1);
        QCOMPARE(lista.sesiuni, (QStringList{u"iunie 2025"_s, u"2024"_s, u"null"_s}));
        const auto sent = m_demo.server.last(u"lista"_s);
        // An empty session means no filter, and the parameter must be absent rather than sent
        // empty.
        QVERIFY(!sent.query.hasQueryItem(u"sesiunea"_s));
        QCOMPARE(sent.query.queryItemValue(u"id_an_scolar"_s), u"5"_s);

        // A record that is not a JSON object makes the whole reply invalid; it is not skipped, so
        // the caller cannot mistake a damaged list for a shorter one.
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"data":{"diplome":[1]}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->diplomeLista(5, u"august 2025"_s)));
        QCOMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"sesiunea"_s), u"august 2025"_s);
    }

    // A missing part yields an empty default, but a part of the wrong type throws
    // ApiRaspunsInvalid: no date key gives an empty object, while an array under date is an error.
    // Layouts follow the same rule for their instances.
    void commonDataAndLayoutReadsGiveDefaults()
    {
        m_demo.server.injectFault(u"template_get"_s, fault(200, R"({"data":{"campuri":["cif"]}})"));
        const DateComuneOverprint comune = await(m_api->diplomeTemplateGet(5));
        QVERIFY(comune.date.isEmpty());
        QCOMPARE(comune.campuri, QStringList{u"cif"_s});
        m_demo.server.injectFault(u"template_get"_s, fault(200, R"({"data":{"date":[]}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->atestatTemplateGet(5)));

        m_demo.server.injectFault(u"layout_get"_s, fault(200, R"({"success":false})"));
        const LayoutFata gol = await(m_api->diplomeLayoutGet(1));
        QVERIFY(gol.tipuri.isEmpty() && gol.instante.isEmpty());
        m_demo.server.injectFault(u"layout_get"_s, fault(200, R"({"data":{"instante":["x"]}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->atestatLayoutGet(1)));
    }

    void templateApplyTruncatesTheCount()
    {
        // The fraction is dropped, not rounded: 3.7 gives 3. A missing data object and a null
        // count both give 0 further down.
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":true,"data":{"randuri":3.7}})"));
        QCOMPARE(await(m_api->atestatTemplateApply(5, u"iunie"_s)), 3);
        QCOMPARE(m_demo.server.last(u"template_apply"_s).json.toObject().value(u"sesiunea"_s).toString(), u"iunie"_s);
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":true})"));
        QCOMPARE(await(m_api->atestatTemplateApply(5, u""_s)), 0);
        QVERIFY(!m_demo.server.last(u"template_apply"_s).json.toObject().contains(u"sesiunea"_s));
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":true,"data":{"randuri":null}})"));
        QCOMPARE(await(m_api->atestatTemplateApply(5)), 0);
        // A count no integer holds is a reply that cannot be read, not a number made up.
        for (const char *mare : {R"({"success":true,"data":{"randuri":2147483648}})",
                                 R"({"success":true,"data":{"randuri":-1e19}})"}) {
            m_demo.server.injectFault(u"template_apply"_s, fault(200, mare));
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->atestatTemplateApply(5)));
        }
        // The upper edge of the range: 2147483647.9 exceeds the largest int, yet its whole part
        // fits and must be accepted, whereas 2147483648 above is refused. A check made on the raw
        // value before truncation would break this.
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":true,"data":{"randuri":2147483647.9}})"));
        QCOMPARE(await(m_api->atestatTemplateApply(5)), 2147483647);
    }

    void importTravelsWithTheLongTimeOutsAndCounts()
    {
        // The payload is just a short signature and the word demo, not a real workbook, so the
        // count of 4 comes from the demo server and not from rows in the file.
        const QString xlsx = QString::fromLatin1(QByteArray("PK\x03\x04 demo").toBase64());
        const QJsonObject prima = await(m_api->diplomeImport(xlsx, 5, u"august 2025"_s));
        QCOMPARE(prima.value(u"inserati"_s).toInt(), 4);
        // Importing the same file again must add nothing: the 4 records come back as duplicates,
        // and the list below still holds 4.
        const QJsonObject repetat = await(m_api->diplomeImport(xlsx, 5, u"august 2025"_s));
        QCOMPARE(repetat.value(u"inserati"_s).toInt(), 0);
        QCOMPARE(repetat.value(u"duplicate"_s).toInt(), 4);
        QCOMPARE(mesajulEsecului([&] { await(m_api->diplomeImport(u"bm90IGEgemlw"_s, 5, u"x"_s)); }),
                 u"Fișierul nu este un registru .xlsx."_s);
        const ListaOverprint lista = await(m_api->diplomeLista(5));
        QCOMPARE(lista.inregistrari.size(), 4);
        QCOMPARE(lista.sesiuni, QStringList{u"august 2025"_s});
        // Records belong to the year id they were imported under, so year 6 stays empty.
        QVERIFY(await(m_api->diplomeLista(6)).inregistrari.isEmpty());
    }

    void standInKeepsLayoutsCalibrationAndCommonData()
    {
        // The untouched layout is kept as the reference for the comparisons below. It must be
        // non-empty, or the check after the reset would prove nothing.
        const LayoutFata implicit = await(m_api->diplomeLayoutGet(1));
        QVERIFY(!implicit.tipuri.isEmpty());
        QVERIFY(!implicit.instante.isEmpty());
        const QList<JsonOrdonat> campuri{QJsonObject{{u"camp"_s, u"cnp"_s}, {u"xl"_s, 20.5}, {u"yl"_s, 30}}};
        awaitVoid(m_api->diplomeLayoutSave(1, campuri));
        const LayoutFata salvat = await(m_api->diplomeLayoutGet(1));
        QCOMPARE(salvat.instante.size(), 1);
        // The saved field had no eticheta, so this label was added by the server.
        QCOMPARE(salvat.instante.first().value(u"eticheta"_s).toString(), u"CNP"_s);
        // Saving the diploma layout must leave the atestat one alone. This comparison also relies
        // on both kinds having equally many default instances.
        QCOMPARE(await(m_api->atestatLayoutGet(1)).instante.size(), implicit.instante.size());
        awaitVoid(m_api->diplomeLayoutReset(1));
        QCOMPARE(await(m_api->diplomeLayoutGet(1)).instante.size(), implicit.instante.size());

        awaitVoid(m_api->diplomeCalibrareSet({1.5, 0, -2, 0.5}));
        QCOMPARE(await(m_api->diplomeCalibrareGet()), (CalibrareOverprint{1.5, 0, -2, 0.5}));
        // The atestat calibration is still the default because the earlier calibration test was
        // answered by an injected reply, so the demo server stored nothing from it.
        QCOMPARE(await(m_api->atestatCalibrareGet()), CalibrareOverprint{});

        awaitVoid(m_api->atestatTemplateSet(5, QJsonObject{{u"cif"_s, u"123"_s}}));
        QCOMPARE(await(m_api->atestatTemplateGet(5)).date.value(u"cif"_s).toString(), u"123"_s);
        QVERIFY(await(m_api->diplomeTemplateGet(5)).date.isEmpty());
    }

    void standInAddsCertificatesOnceAndRefusesOtherUnits()
    {
        const QList<QJsonObject> elevi = await(m_api->atestatCautaElev(u"dobre"_s));
        QCOMPARE(elevi.size(), 1);
        const QString cnp = elevi.first().value(u"cnp"_s).toString();
        const QJsonObject adaugat = await(m_api->atestatAdauga(cnp, 5, u"iunie 2025"_s));
        // The id of the new record is used by all the steps below, so they cannot be reordered
        // before this call.
        QVERIFY(adaugat.value(u"id"_s).toInt() > 0);
        QVERIFY_THROWS_EXCEPTION(ApiAdaugaExista, await(m_api->atestatAdauga(cnp, 5, u"iunie 2025"_s)));
        const int id = adaugat.value(u"id"_s).toInt();

        const QByteArray doc = pdf(FelDoc::Atestat, {id, 1, 0, 0, true, true, true});
        QVERIFY(doc.startsWith("%PDF"));
        // The name is searched for in the raw PDF bytes, which works because the demo document
        // holds it as plain text.
        QVERIFY(doc.contains("DOBRE ELENA"));
        QCOMPARE(mesajulEsecului([&] { pdf(FelDoc::Atestat, {999999, 1}); }),
                 u"Răspuns invalid de la server (nu este PDF)."_s);

        // A second client on the same server, signed in under another judet. It must neither list,
        // delete nor print the record the first client has just added.
        TestApiDiplome strain(m_demo.baseUrl());
        signIn(strain, u"bc"_s, u"test1234"_s);
        QVERIFY(await(strain.atestatLista(5)).inregistrari.isEmpty());
        QVERIFY_THROWS_EXCEPTION(net::TransportError, awaitVoid(strain.atestatSterge(id)));
        // The PDF path passes a JSON refusal on as text, so the raw success field is visible in
        // the message.
        QVERIFY(mesajulEsecului([&] { await(strain.atestatPdfBytes({id, 1})); }).contains(u"\"success\":false"_s));
        // The owner deletes last, because the refusals above need the record to exist. The loop
        // then confirms that this id is gone without assuming the list is empty.
        awaitVoid(m_api->atestatSterge(id));
        for (const QJsonObject &rec : await(m_api->atestatLista(5)).inregistrari)
            QVERIFY(rec.value(u"id"_s).toInt() != id);
    }
};

// Starts a QCoreApplication without any GUI, which still provides the event loop network replies
// need. The moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstApiDiplome)
#include "tst_api_diplome.moc"
