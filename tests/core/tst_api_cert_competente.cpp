/*
 * Drives the certificate operations against a demo server and checks both directions: the request
 * that leaves, and how replies become values or exceptions. One client is signed in once and
 * shared by the test functions. Most tests inject a canned reply for an action, make the call,
 * then look at the recorded request, the returned value or the error text. The last test injects
 * nothing and runs one long chain of calls, where later counts depend on what earlier steps
 * stored.
 */
#include "core/api/api_cert_competente.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class TestApiCertCompetente final : public ApiCertCompetente
{
public:
    // ApiCore is initialised here although the direct base is ApiCertCompetente: a virtual base is
    // constructed by the most derived class, so the address has to be passed on at this level.
    explicit TestApiCertCompetente(QString base) : ApiCore(std::move(base)) {}
};

// Turns a failure into text that QCOMPARE can match. A call that returns normally gives a marker
// that equals none of the expected messages, so a missing exception shows up as a mismatch.
// Exceptions other than ApiMesajError leave the helper uncaught.
QString esecCert(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ApiMesajError &error) {
        return error.message();
    }
    return u"<fără eșec>"_s;
}

// Script paths as the rows below pair them with subtypes: oral_ro goes to the first, strain to the
// second, digital to the third. The subtype picks the script and is also sent along as subtip.
constexpr char16_t kLingvistic[] = u"/cataloage/api/veridan3/cert_lingvistic/cert_lingvistic_api.php";
constexpr char16_t kModerna[] = u"/cataloage/api/veridan3/cert_limba_moderna/cert_limba_moderna_api.php";
constexpr char16_t kDigitale[] = u"/cataloage/api/veridan3/cert_competente_digitale/cert_competente_digitale_api.php";

} // namespace

using CallCert = std::function<void(ApiCertCompetente &)>;
Q_DECLARE_METATYPE(CallCert)

class TstApiCertCompetente : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Created in initTestCase. Being declared after m_demo, it is destroyed before the server it
    // talks to.
    std::unique_ptr<TestApiCertCompetente> m_api;

    // Logs in and leaves the client ready for calls that need a session. The county is set before
    // the login goes out, and setAuth then gets the token from data.token with the same county. A
    // reply lacking that path yields an empty token here, since the QJsonValue conversions return
    // empty values instead of throwing.
    void signIn(TestApiCertCompetente &api, const QString &judet, const QString &parola)
    {
        auto *core = static_cast<ApiCore *>(&api);
        net::HttpRequest request;
        request.method = net::HttpRequest::Method::Post;
        request.query = net::Query{{u"action"_s, u"login"_s}};
        request.json = QJsonObject{{u"utilizator"_s, u"secretar"_s}, {u"parola"_s, parola},
                                   {u"judet"_s, judet}, {u"mod"_s, u"secretar"_s}};
        core->setJudet(judet);
        const net::HttpReply reply = await(core->scoalaDio().send(request));
        core->setAuth(reply.object().value(u"data"_s).toObject().value(u"token"_s).toString(), judet,
                      UserType::veridan3);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiCertCompetente>(m_demo.baseUrl());
        signIn(*m_api, u"dd"_s, u"demo1234"_s);
    }
    // Runs before each test function and each data row. Dropping old requests keeps last() from
    // finding one of an earlier row, and dropping unused faults keeps them from answering a call
    // they were not meant for.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    // Every operation: its script, method, action, query and body, answered by a plain reply.
    void everyOperationsRequest_data()
    {
        QTest::addColumn<CallCert>("call");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QJsonValue>("body");
        // The literals are converted before streaming because each value must have the type its
        // column was declared with. Taking the body as QJsonValue lets a row pass an object or a
        // null value.
        const auto row = [](const char *nume, CallCert call, const char16_t *action, const char16_t *path,
                            const char *method, const QString &query, const QJsonValue &body) {
            QTest::newRow(nume) << call << QString::fromUtf16(action) << QString::fromUtf16(path) << QByteArray(method)
                                << query << body;
        };
        // An empty session leaves sesiunea out of the query altogether; the next row shows it
        // appended last when it has text.
        row("lista without session", [](ApiCertCompetente &a) { await(a.certLingLista(5, u"oral_ro"_s, u""_s)); },
            u"lista", kLingvistic, "GET", u"action=lista&id_an_scolar=5&subtip=oral_ro"_s, QJsonValue());
        row("lista with session", [](ApiCertCompetente &a) { await(a.certLingLista(5, u"strain"_s, u"iunie 2026"_s)); },
            u"lista", kModerna, "GET", u"action=lista&id_an_scolar=5&subtip=strain&sesiunea=iunie 2026"_s, QJsonValue());
        // Unlike lista, import sends sesiunea even for a null session, as an empty string. The
        // subtype travels twice, in the query and in the body.
        row("import", [](ApiCertCompetente &a) { await(a.certLingImport(u"UEs="_s, 5, QString(), u"digital"_s)); },
            u"import", kDigitale, "POST", u"action=import&subtip=digital"_s,
            QJsonObject{{u"id_an_scolar"_s, 5}, {u"subtip"_s, u"digital"_s}, {u"sesiunea"_s, QString()},
                        {u"fisier_base64"_s, u"UEs="_s}});
        row("cauta_elev", [](ApiCertCompetente &a) { await(a.certLingCautaElev(QString(), u"oral_ro"_s)); },
            u"cauta_elev", kLingvistic, "GET", u"action=cauta_elev&q=&subtip=oral_ro"_s, QJsonValue());
        row("resolve_match", [](ApiCertCompetente &a) { await(a.certLingResolveMatch(7, u"123"_s, u"strain"_s)); },
            u"resolve_match", kModerna, "POST", u"action=resolve_match&subtip=strain"_s,
            QJsonObject{{u"id"_s, 7}, {u"cnp"_s, u"123"_s}});
        row("update", [](ApiCertCompetente &a) { awaitVoid(a.certLingUpdate(QJsonObject{{u"id"_s, 3}, {u"x"_s, 1}}, u"oral_ro"_s)); },
            u"update", kLingvistic, "POST", u"action=update&subtip=oral_ro"_s, QJsonObject{{u"id"_s, 3}, {u"x"_s, 1}});
        row("sterge", [](ApiCertCompetente &a) { awaitVoid(a.certLingSterge(4, u"digital"_s)); }, u"sterge", kDigitale,
            "POST", u"action=sterge&subtip=digital"_s, QJsonObject{{u"id"_s, 4}});
        row("template_get", [](ApiCertCompetente &a) { await(a.certLingTemplateGet(5, u"strain"_s)); }, u"template_get",
            kModerna, "GET", u"action=template_get&id_an_scolar=5&subtip=strain"_s, QJsonValue());
        row("template_set",
            [](ApiCertCompetente &a) { awaitVoid(a.certLingTemplateSet(5, u"oral_ro"_s, QJsonObject{{u"cif"_s, u"1"_s}})); },
            u"template_set", kLingvistic, "POST", u"action=template_set&subtip=oral_ro"_s,
            QJsonObject{{u"id_an_scolar"_s, 5}, {u"date"_s, QJsonObject{{u"cif"_s, u"1"_s}}}});
        // With an empty session the body holds the year alone; with iunie the next row expects the
        // extra sesiunea key.
        row("template_apply without session",
            [](ApiCertCompetente &a) { await(a.certLingTemplateApply(5, u"oral_ro"_s, u""_s)); }, u"template_apply",
            kLingvistic, "POST", u"action=template_apply&subtip=oral_ro"_s, QJsonObject{{u"id_an_scolar"_s, 5}});
        row("template_apply with session",
            [](ApiCertCompetente &a) { await(a.certLingTemplateApply(5, u"oral_ro"_s, u"iunie"_s)); }, u"template_apply",
            kLingvistic, "POST", u"action=template_apply&subtip=oral_ro"_s,
            QJsonObject{{u"id_an_scolar"_s, 5}, {u"sesiunea"_s, u"iunie"_s}});
        row("supliment_data", [](ApiCertCompetente &a) { await(a.certLingSuplimentData(9, u"oral_ro"_s)); },
            u"supliment_data", kLingvistic, "GET", u"action=supliment_data&id=9&subtip=oral_ro"_s, QJsonValue());
        row("layout_get", [](ApiCertCompetente &a) { await(a.certLingLayoutGet(u"digital"_s)); }, u"layout_get",
            kDigitale, "GET", u"action=layout_get&subtip=digital"_s, QJsonValue());
        row("layout_save",
            [](ApiCertCompetente &a) { awaitVoid(a.certLingLayoutSave(u"strain"_s, {QJsonObject{{u"camp"_s, u"nume"_s}}})); },
            u"layout_save", kModerna, "POST", u"action=layout_save&subtip=strain"_s,
            QJsonObject{{u"campuri"_s, QJsonArray{QJsonObject{{u"camp"_s, u"nume"_s}}}}});
        row("layout_reset sends an empty object", [](ApiCertCompetente &a) { awaitVoid(a.certLingLayoutReset(u"oral_ro"_s)); },
            u"layout_reset", kLingvistic, "POST", u"action=layout_reset&subtip=oral_ro"_s, QJsonObject());
        // A subtype outside the three known ones reaches the cert_lingvistic script, yet subtip
        // carries the given text and is not rewritten to oral_ro.
        row("cap3_get", [](ApiCertCompetente &a) { await(a.certLingCap3Get(u"altceva"_s)); }, u"cap3_get", kLingvistic,
            "GET", u"action=cap3_get&subtip=altceva"_s, QJsonValue());
        row("cap3_set", [](ApiCertCompetente &a) { awaitVoid(a.certLingCap3Set(u"oral_ro"_s, QJsonObject{{u"titlu"_s, u"T"_s}})); },
            u"cap3_set", kLingvistic, "POST", u"action=cap3_set&subtip=oral_ro"_s,
            QJsonObject{{u"grila"_s, QJsonObject{{u"titlu"_s, u"T"_s}}}});
        row("calibrare_get", [](ApiCertCompetente &a) { await(a.certLingCalibrareGet(u"strain"_s)); }, u"calibrare_get",
            kModerna, "GET", u"action=calibrare_get&subtip=strain"_s, QJsonValue());
        // The two numbers become ox1 and oy1, here 1.5 and -2, while ox2 and oy2 are still sent,
        // as 0.
        row("calibrare_set zeroes the second face",
            [](ApiCertCompetente &a) { awaitVoid(a.certLingCalibrareSet(u"digital"_s, 1.5, -2)); }, u"calibrare_set",
            kDigitale, "POST", u"action=calibrare_set&subtip=digital"_s,
            QJsonObject{{u"ox1"_s, 1.5}, {u"oy1"_s, -2}, {u"ox2"_s, 0}, {u"oy2"_s, 0}});
    }
    void everyOperationsRequest()
    {
        QFETCH(CallCert, call);
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QString, query);
        QFETCH(QJsonValue, body);
        // The canned reply answers the call, so the rows need no existing certificate or template
        // behind the ids they use.
        m_demo.server.injectFault(action, fault(200, R"({"success":true,"data":{}})"));
        call(*m_api);
        const auto sent = m_demo.server.last(action);
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.method, method);
        // Full decoding allows the space in "iunie 2026" to be written plainly in the rows. The
        // whole text is compared, so the order of the keys counts too.
        QCOMPARE(sent.query.toString(QUrl::FullyDecoded), query);
        if (method == "POST")
            QCOMPARE(sent.json, body);
    }

    void testedOperationsFallBackToTheirOwnText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<CallCert>("call");
        QTest::addColumn<QString>("mesaj");
        const auto row = [](const char16_t *action, CallCert call, const char16_t *mesaj) {
            QTest::newRow(QString::fromUtf16(action).toLatin1().constData())
                << QString::fromUtf16(action) << call << QString::fromUtf16(mesaj);
        };
        row(u"import", [](ApiCertCompetente &a) { await(a.certLingImport(u"UEs="_s, 5, u"s"_s, u"oral_ro"_s)); },
            u"Eroare la import.");
        row(u"resolve_match", [](ApiCertCompetente &a) { await(a.certLingResolveMatch(1, u"1"_s, u"oral_ro"_s)); },
            u"Eroare legare elev.");
        row(u"update", [](ApiCertCompetente &a) { awaitVoid(a.certLingUpdate({}, u"oral_ro"_s)); }, u"Eroare la salvare.");
        row(u"sterge", [](ApiCertCompetente &a) { awaitVoid(a.certLingSterge(1, u"oral_ro"_s)); }, u"Eroare la ștergere.");
        row(u"template_set", [](ApiCertCompetente &a) { awaitVoid(a.certLingTemplateSet(5, u"oral_ro"_s, {})); },
            u"Eroare salvare date comune.");
        row(u"template_apply", [](ApiCertCompetente &a) { await(a.certLingTemplateApply(5, u"oral_ro"_s)); },
            u"Eroare aplicare date comune.");
        row(u"supliment_data", [](ApiCertCompetente &a) { await(a.certLingSuplimentData(1, u"oral_ro"_s)); },
            u"Eroare supliment.");
        row(u"layout_reset", [](ApiCertCompetente &a) { awaitVoid(a.certLingLayoutReset(u"oral_ro"_s)); },
            u"Eroare reset layout.");
        row(u"cap3_set", [](ApiCertCompetente &a) { awaitVoid(a.certLingCap3Set(u"oral_ro"_s, {})); },
            u"Eroare salvare CAP III.");
        row(u"calibrare_set", [](ApiCertCompetente &a) { awaitVoid(a.certLingCalibrareSet(u"oral_ro"_s, 0, 0)); },
            u"Eroare salvare calibrare.");
    }
    // Each row makes the same call against two refusals. Without a message the operation's own
    // text must appear; with one, the server's text takes its place. A fault serves a single call,
    // hence the second injection.
    void testedOperationsFallBackToTheirOwnText()
    {
        QFETCH(QString, action);
        QFETCH(CallCert, call);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(action, fault(200, R"({"success":false})"));
        QCOMPARE(esecCert([&] { call(*m_api); }), mesaj);
        m_demo.server.injectFault(action, fault(200, R"({"success":false,"message":"De la server"})"));
        QCOMPARE(esecCert([&] { call(*m_api); }), u"De la server"_s);
    }

    // A write whose result is nothing has succeeded once "success" is true, whatever "data"
    // holds: an empty PHP array arrives as [].
    void writesWithoutResultIgnoreTheirData_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<CallCert>("call");
        const auto row = [](const char16_t *action, CallCert call) {
            QTest::newRow(QString::fromUtf16(action).toLatin1().constData()) << QString::fromUtf16(action) << call;
        };
        // These are the operations without a result, apart from layout_save, which has its own
        // test further down.
        row(u"update", [](ApiCertCompetente &a) { awaitVoid(a.certLingUpdate({}, u"oral_ro"_s)); });
        row(u"sterge", [](ApiCertCompetente &a) { awaitVoid(a.certLingSterge(1, u"oral_ro"_s)); });
        row(u"template_set", [](ApiCertCompetente &a) { awaitVoid(a.certLingTemplateSet(5, u"oral_ro"_s, {})); });
        row(u"layout_reset", [](ApiCertCompetente &a) { awaitVoid(a.certLingLayoutReset(u"oral_ro"_s)); });
        row(u"cap3_set", [](ApiCertCompetente &a) { awaitVoid(a.certLingCap3Set(u"oral_ro"_s, {})); });
        row(u"calibrare_set", [](ApiCertCompetente &a) { awaitVoid(a.certLingCalibrareSet(u"oral_ro"_s, 0, 0)); });
    }
    void writesWithoutResultIgnoreTheirData()
    {
        QFETCH(QString, action);
        QFETCH(CallCert, call);
        // Reduces the call to yes or no: an exception of whatever type counts as a failure here.
        const auto reuseste = [&] {
            try {
                call(*m_api);
            } catch (...) {
                return false;
            }
            return true;
        };
        // Four shapes that a reader expecting a map would not find one in: an empty list, a
        // string, a filled list and no data key. QVERIFY2 prints the reply, so a failure shows
        // which shape caused it.
        for (const char *raspuns : {R"({"success":true,"data":[]})", R"({"success":true,"data":"gata"})",
                                    R"({"success":true,"data":[1,2]})", R"({"success":true})"}) {
            m_demo.server.injectFault(action, fault(200, raspuns));
            QVERIFY2(reuseste(), raspuns);
        }
        // A refusal stays a failure.
        m_demo.server.injectFault(action, fault(200, R"({"success":false,"data":[]})"));
        QVERIFY(!reuseste());
    }

    // The operations that read "data" still refuse one that is not a map.
    void readingWritesRefuseAListAsData()
    {
        m_demo.server.injectFault(u"resolve_match"_s, fault(200, R"({"success":true,"data":[]})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->certLingResolveMatch(1, u"1"_s, u"oral_ro"_s)));
    }

    // Goes through reads that do not insist on success and shows what they return for missing or
    // odd data. A missing part gives an empty value, while a list of records with an element that
    // is not an object raises ApiRaspunsInvalid. The template_apply cases at the end concern the
    // conversion of a count.
    void plainReadsGiveTheirDefaults()
    {
        m_demo.server.injectFault(u"cauta_elev"_s, fault(200, R"({"success":false})"));
        QVERIFY(await(m_api->certLingCautaElev(u"pop"_s, u"oral_ro"_s)).isEmpty());
        // The list in date reads as an empty map, and the number 2 in campuri becomes the string
        // "2", so both entries survive. There is no success key, and the reply is read all the
        // same.
        m_demo.server.injectFault(u"template_get"_s, fault(200, R"({"data":{"date":[],"campuri":["cif",2]}})"));
        const DateComuneOverprint comune = await(m_api->certLingTemplateGet(5, u"oral_ro"_s));
        QVERIFY(comune.date.isEmpty());
        QCOMPARE(comune.campuri, (QStringList{u"cif"_s, u"2"_s}));
        m_demo.server.injectFault(u"cap3_get"_s, fault(200, R"({"success":true,"data":{"grila":[]}})"));
        QVERIFY(!await(m_api->certLingCap3Get(u"oral_ro"_s)));
        m_demo.server.injectFault(u"cap3_get"_s, fault(200, R"({"success":true})"));
        QVERIFY(!await(m_api->certLingCap3Get(u"oral_ro"_s)));
        // success is false, yet the one certificate is still returned; the absent print fields and
        // sessions come back empty.
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"success":false,"data":{"certificate":[{"id":1}]}})"));
        const ListaCertificate lista = await(m_api->certLingLista(5, u"oral_ro"_s));
        QCOMPARE(lista.certificate.size(), 1);
        QVERIFY(lista.campuriPrint.isEmpty() && lista.sesiuni.isEmpty());
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"data":{"certificate":[1]}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->certLingLista(5, u"oral_ro"_s)));
        // Offsets are taken from JSON numbers only: ox1 is the string "2" and gives 0, oy1 gives
        // 3, ox2 gives 1.5, and the absent oy2 gives 0.
        m_demo.server.injectFault(u"calibrare_get"_s, fault(200, R"({"data":{"ox1":"2","oy1":3,"ox2":1.5}})"));
        QCOMPARE(await(m_api->certLingCalibrareGet(u"oral_ro"_s)), (CalibrareOverprint{0, 3, 1.5, 0}));
        m_demo.server.injectFault(u"layout_get"_s, fault(200, R"({"data":{"instante":["x"]}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->certLingLayoutGet(u"oral_ro"_s)));
        // The fraction is cut off, so 3.7 reads as 3. The next two replies probe the int range:
        // 1e10 lies above 2147483647 and is refused, while -2147483648 is exactly the smallest int
        // and is accepted.
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":true,"data":{"randuri":3.7}})"));
        QCOMPARE(await(m_api->certLingTemplateApply(5, u"oral_ro"_s)), 3);
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":true,"data":{"randuri":1e10}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->certLingTemplateApply(5, u"oral_ro"_s)));
        m_demo.server.injectFault(u"template_apply"_s, fault(200, R"({"success":true,"data":{"randuri":-2147483648}})"));
        QCOMPARE(await(m_api->certLingTemplateApply(5, u"oral_ro"_s)), std::numeric_limits<int>::min());
    }

    void supplementData()
    {
        m_demo.server.injectFault(u"supliment_data"_s,
                                  fault(200, R"({"success":true,"data":{"certificat":{"id":1},"competente":[{"k":"v"}],"cap3":{"titlu":"T"}}})"));
        DateSupliment s = await(m_api->certLingSuplimentData(1, u"oral_ro"_s));
        QCOMPARE(s.certificat.value(u"id"_s).toInt(), 1);
        QCOMPARE(s.competente.size(), 1);
        QVERIFY(s.unitate.isEmpty());
        QCOMPARE(s.cap3.value_or(QJsonObject()).value(u"titlu"_s).toString(), u"T"_s);
        // An empty list for cap3 means no grid, and absent parts do not spoil the reply. A part of
        // the wrong kind does, as the string in unitate shows next.
        m_demo.server.injectFault(u"supliment_data"_s, fault(200, R"({"success":true,"data":{"cap3":[]}})"));
        QVERIFY(!await(m_api->certLingSuplimentData(1, u"oral_ro"_s)).cap3);
        m_demo.server.injectFault(u"supliment_data"_s, fault(200, R"({"success":true,"data":{"unitate":"x"}})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(m_api->certLingSuplimentData(1, u"oral_ro"_s)));
    }

    void layoutSaveJudgesTheReply()
    {
        // The page has 6 + 300 + 7 = 313 bytes. The message quotes the first 250, which is the
        // opening tag and 244 letters, so the closing tag must not appear.
        const QByteArray html = "<html>" + QByteArray(300, 'x') + "</html>";
        m_demo.server.injectFault(u"layout_save"_s, fault(502, html, QByteArray("text/html")));
        QCOMPARE(esecCert([&] { awaitVoid(m_api->certLingLayoutSave(u"oral_ro"_s, {})); }),
                 u"Răspuns invalid (HTTP 502): "_s + QString::fromLatin1(html.left(250)));
        m_demo.server.injectFault(u"layout_save"_s, fault(200, R"({"success":true})"));
        awaitVoid(m_api->certLingLayoutSave(u"oral_ro"_s, {}));
    }

    // PDF requests carry no action, so the faults are injected under an empty one and the request
    // is read back with last() without an argument.
    void pdfQueryAndCheck()
    {
        m_demo.server.injectFault(QString(), fault(200, "%PDF-1.4", QByteArray("application/pdf")));
        QCOMPARE(await(m_api->certLingPdfBytes({7, 2.5, 0, false, false, false}, u"strain"_s)), QByteArray("%PDF-1.4"));
        auto sent = m_demo.server.last();
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/cert_limba_moderna/cert_limba_moderna_pdf.php"_s);
        // Offsets keep at least one decimal: 0 is written 0.0, and -1 becomes -1.0 below. The
        // three switches are left out when false and sent as 1 when true.
        QCOMPARE(sent.query.toString(), u"id=7&subtip=strain&ox=2.5&oy=0.0"_s);
        m_demo.server.injectFault(QString(), fault(200, "%PDF-1.4", QByteArray("application/pdf")));
        await(m_api->certLingPdfBytes({3, -1, 0.5, true, true, true}, u"oral_ro"_s));
        sent = m_demo.server.last();
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/cert_lingvistic/cert_lingvistic_pdf.php"_s);
        QCOMPARE(sent.query.toString(), u"id=3&subtip=oral_ro&ox=-1.0&oy=0.5&bg=1&grid=1&upper=1"_s);
        m_demo.server.injectFault(QString(), fault(404, "<html>nu</html>", QByteArray("text/html")));
        QCOMPARE(esecCert([&] { await(m_api->certLingPdfBytes({3}, u"digital"_s)); }),
                 u"Răspuns invalid de la server (nu este PDF)."_s);
    }

    // The stand-in: seeded lists, an import counted once, linking, editing, common data, grids.
    void standInKeepsItsStatePerSubtype()
    {
        const ListaCertificate oral = await(m_api->certLingLista(5, u"oral_ro"_s));
        QCOMPARE(oral.certificate.size(), 6);
        QCOMPARE(oral.sesiuni, (QStringList{u"iunie 2026"_s, u"august 2026"_s}));
        QVERIFY(oral.campuriPrint.contains(u"cnp"_s));
        QCOMPARE(await(m_api->certLingLista(5, u"oral_ro"_s, u"august 2026"_s)).certificate.size(), 2);
        QVERIFY(await(m_api->certLingLista(5, u"strain"_s)).campuriPrint.contains(u"limba"_s));

        // The bytes begin with the ZIP signature, which an .xlsx file has because it is a ZIP
        // archive. The space before demo matters: a hex escape takes in all hex digits that
        // follow, so d and e would otherwise become part of it.
        const QString xlsx = QString::fromLatin1(QByteArray("PK\x03\x04 demo").toBase64());
        const QJsonObject prima = await(m_api->certLingImport(xlsx, 5, u"iunie 2026"_s, u"oral_ro"_s));
        // The first import adds 2 rows. The same file again adds none and counts those 2 as
        // duplicates, so the oral_ro list then holds 6 + 2 = 8 rows, a number the last check
        // relies on.
        QCOMPARE(prima, (QJsonObject{{u"inserati"_s, 2}, {u"duplicate"_s, 0}, {u"nematch"_s, 1}}));
        const QJsonObject aDoua = await(m_api->certLingImport(xlsx, 5, u"iunie 2026"_s, u"oral_ro"_s));
        QCOMPARE(aDoua, (QJsonObject{{u"inserati"_s, 0}, {u"duplicate"_s, 2}, {u"nematch"_s, 0}}));
        QCOMPARE(esecCert([&] { await(m_api->certLingImport(u"bm90IGEgemlw"_s, 5, QString(), u"oral_ro"_s)); }),
                 u"Fișierul nu este un registru .xlsx (arhivă ZIP)."_s);
        QCOMPARE(await(m_api->certLingLista(5, u"digital"_s)).certificate.size(), 6);

        // Picks a certificate that still has to be linked by hand. The loop does not stop at a
        // match, so the last one is used, and its id runs through the steps below.
        QJsonObject manual;
        for (const QJsonObject &c : await(m_api->certLingLista(5, u"oral_ro"_s)).certificate)
            if (c.value(u"match_status"_s).toString() == u"manual")
                manual = c;
        const QList<QJsonObject> elevi = await(m_api->certLingCautaElev(manual.value(u"nume"_s).toString(), u"oral_ro"_s));
        QCOMPARE(elevi.size(), 1);
        const QString cnp = elevi.first().value(u"cnp"_s).toString();
        const QJsonObject legat = await(m_api->certLingResolveMatch(manual.value(u"id"_s).toInt(), cnp, u"oral_ro"_s));
        QCOMPARE(legat.value(u"cnp"_s).toString(), cnp);
        QVERIFY(!legat.value(u"ident"_s).toObject().value(u"data_nasterii"_s).toString().isEmpty());

        const int id = manual.value(u"id"_s).toInt();
        awaitVoid(m_api->certLingUpdate(QJsonObject{{u"id"_s, id}, {u"nivel"_s, u"avansat"_s}}, u"oral_ro"_s));
        // Common data is kept per subtype: oral_ro reads back 123, while strain still has an empty
        // map.
        awaitVoid(m_api->certLingTemplateSet(5, u"oral_ro"_s, QJsonObject{{u"cif"_s, u"123"_s}}));
        QCOMPARE(await(m_api->certLingTemplateGet(5, u"oral_ro"_s)).date.value(u"cif"_s).toString(), u"123"_s);
        QVERIFY(await(m_api->certLingTemplateGet(5, u"strain"_s)).date.isEmpty());
        QCOMPARE(await(m_api->certLingTemplateApply(5, u"oral_ro"_s, u"august 2026"_s)), 2);
        // Reads the list afresh to show that the link and the edit were stored and not merely
        // echoed: the status has moved from manual to legat, and nivel and cnp are still there
        // after template_apply.
        for (const QJsonObject &c : await(m_api->certLingLista(5, u"oral_ro"_s)).certificate) {
            if (c.value(u"id"_s).toInt() == id) {
                QCOMPARE(c.value(u"match_status"_s).toString(), u"legat"_s);
                QCOMPARE(c.value(u"nivel"_s).toString(), u"avansat"_s);
                QCOMPARE(c.value(u"cnp"_s).toString(), cnp);
            }
        }

        // Two subtypes already have a grid and digital has none. In the comparison after cap3_set,
        // value_or turns a missing grid into an empty object, which would not match.
        QVERIFY(await(m_api->certLingCap3Get(u"oral_ro"_s)));
        QVERIFY(await(m_api->certLingCap3Get(u"strain"_s)));
        QVERIFY(!await(m_api->certLingCap3Get(u"digital"_s)));
        const QJsonObject grila{{u"titlu"_s, u"T"_s}, {u"coloane"_s, QJsonArray{u"Nivel"_s}}, {u"randuri"_s, QJsonArray()}};
        awaitVoid(m_api->certLingCap3Set(u"strain"_s, grila));
        QCOMPARE(await(m_api->certLingCap3Get(u"strain"_s)).value_or(QJsonObject()), grila);

        // Another unit's secretary can neither see nor touch these certificates.
        TestApiCertCompetente altul(m_demo.baseUrl());
        // This client belongs to another county. The id it tries does exist for the first client,
        // so the refusals concern ownership and not a missing row; they surface as TransportError.
        signIn(altul, u"bc"_s, u"test1234"_s);
        QVERIFY_THROWS_EXCEPTION(net::TransportError, awaitVoid(altul.certLingSterge(id, u"oral_ro"_s)));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, awaitVoid(altul.certLingUpdate(QJsonObject{{u"id"_s, id}}, u"oral_ro"_s)));
        awaitVoid(m_api->certLingSterge(id, u"oral_ro"_s));
        // The 8 rows after the import, less the one just deleted.
        QCOMPARE(await(m_api->certLingLista(5, u"oral_ro"_s)).certificate.size(), 7);
    }
};

// Builds a main with QCoreApplication, so no display is needed. The .moc include follows because
// the Q_OBJECT class is defined in this .cpp and its generated code needs that definition.
QTEST_GUILESS_MAIN(TstApiCertCompetente)
#include "tst_api_cert_competente.moc"
