/*
 * Drives the fm* operations of ApiFoiMatricole against the demo server held by the fixture and
 * checks both the request that leaves and the value or exception that comes back. One signed-in
 * client serves most slots; init() clears recorded requests and injected faults before each row
 * but leaves the server's data alone, so what one slot writes or deletes is still there for the
 * next. Replies are either the demo server's own answers or canned ones, set with injectFault
 * under the action's name just before the call.
 */
#include "core/api/api_foi_matricole.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class ApiFmTest final : public ApiFoiMatricole
{
public:
    // The constructor names ApiCore directly because it is a virtual base: the most derived class
    // has to initialize it, whatever ApiFoiMatricole does.
    explicit ApiFmTest(QString base) : ApiCore(std::move(base)) {}
};

using OperatieFm = std::function<QCoro::Task<>(ApiFmTest &)>;

// Hides the result type T, so operations that return maps, lists or flags fit in one table. The
// result is awaited and dropped; only the request matters to the caller.
template<typename T>
OperatieFm opFm(std::function<QCoro::Task<T>(ApiFmTest &)> op)
{
    // The coroutine reads op through the closure, not from a copy in its own frame, so the closure
    // must outlive the task. It does here, because the table that holds it is static; a temporary
    // OperatieFm would not be enough.
    return [op](ApiFmTest &api) -> QCoro::Task<> { co_await op(api); };
}

// One row of the request table: a call to make and the request it must produce.
struct CerereFm
{
    const char *nume;
    OperatieFm operatie;
    // Used twice: to find the recorded request on the server and to compare with the "action" key
    // in its query.
    QString action;
    // Also decides where the parameters are looked for: the query for "GET", the JSON body for
    // anything else.
    QByteArray method;
    // GET: the query's keys besides "action" with their values; POST: the body.
    QList<std::pair<QString, QString>> asteptat;
};

// Thirteen digits do not fit a 32-bit int, but they stay well below 2^53, so the value survives
// the trip through a JSON double exactly.
constexpr qint64 kCnpFm = 5090101401001;

// Turns a body value into the text form that CerereFm::asteptat uses, so GET and POST parameters
// can be compared in the same way. The JSON type is lost on the way: 5 and "5" both give "5".
QString valoareJson(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    // Going through qint64 prints all the digits. QString::number on the double itself would use
    // six significant digits and an exponent, and a CNP would no longer match. A fraction would be
    // cut off.
    if (v.isDouble())
        return QString::number(static_cast<qint64>(v.toDouble()));
    // A QJsonDocument holds only an array or an object at its top, so the value is wrapped in an
    // array first. That is why an array gains a second pair of brackets: [1] comes out as "[[1]]".
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
}

// The table is built on the first call and then kept, so the reference and the indexes handed out
// by sendsEachOperationsRequest_data() stay valid for the whole run.
const QList<CerereFm> &cereriFm()
{
    // The expected keys are complete, so a key left out on purpose is tested too: fmLista drops
    // "q" and "tip" when they are empty, while fmCautaElev and fmBazaCauta send "q" even then. The
    // page size is never passed by these calls, yet 50 or 100 must appear in the request.
    static const QList<CerereFm> cazuri{
        {"fmLista without search or kind", opFm<QJsonObject>([](ApiFmTest &a) { return a.fmLista(u"gim"_s, 2); }),
         u"fm_lista"_s, "GET", {{u"nivel"_s, u"gim"_s}, {u"page"_s, u"2"_s}, {u"per_page"_s, u"50"_s}}},
        {"fmLista with empty search and kind",
         opFm<QJsonObject>([](ApiFmTest &a) { return a.fmLista(u"lic"_s, 1, u""_s, u""_s); }), u"fm_lista"_s, "GET",
         {{u"nivel"_s, u"lic"_s}, {u"page"_s, u"1"_s}, {u"per_page"_s, u"50"_s}}},
        {"fmLista with search and kind",
         opFm<QJsonObject>([](ApiFmTest &a) { return a.fmLista(u"primar"_s, 1, u"ava"_s, u"FOAIE MATRICOLĂ"_s); }),
         u"fm_lista"_s, "GET",
         {{u"nivel"_s, u"primar"_s}, {u"page"_s, u"1"_s}, {u"per_page"_s, u"50"_s}, {u"q"_s, u"ava"_s},
          {u"tip"_s, u"FOAIE MATRICOLĂ"_s}}},
        {"fmListaCombinata has no level",
         opFm<QJsonObject>([](ApiFmTest &a) { return a.fmListaCombinata(3, u"x"_s); }), u"fm_lista_combinata"_s,
         "GET", {{u"page"_s, u"3"_s}, {u"per_page"_s, u"50"_s}, {u"q"_s, u"x"_s}}},
        {"fmObtine", opFm<QJsonObject>([](ApiFmTest &a) { return a.fmObtine(801, u"gim"_s); }), u"fm_obtine"_s,
         "GET", {{u"id"_s, u"801"_s}, {u"nivel"_s, u"gim"_s}}},
        {"fmObtineCombinat sends the CNP's digits",
         opFm<QJsonObject>([](ApiFmTest &a) { return a.fmObtineCombinat(kCnpFm); }), u"fm_obtine_combinat"_s, "GET",
         {{u"cnp"_s, u"5090101401001"_s}}},
        {"fmBruteData sends the CNP's digits",
         opFm<QJsonObject>([](ApiFmTest &a) { return a.fmBruteData(kCnpFm); }), u"fm_brute_data"_s, "GET",
         {{u"cnp"_s, u"5090101401001"_s}}},
        {"fmTemplateObtine", opFm<QJsonObject>([](ApiFmTest &a) { return a.fmTemplateObtine(3); }),
         u"fm_template_obtine"_s, "GET", {{u"id_template"_s, u"3"_s}}},
        {"fmTemplateSalveaza sends the payload unchanged", opFm<QJsonObject>([](ApiFmTest &a) {
             // The payload's keys must become the top-level keys of the body, with no wrapper
             // around them.
             return a.fmTemplateSalveaza(QJsonObject{{u"denumire"_s, u"T"_s}, {u"nivel"_s, u"gim"_s}});
         }),
         u"fm_template_salveaza"_s, "POST", {{u"denumire"_s, u"T"_s}, {u"nivel"_s, u"gim"_s}}},
        {"fmBazaImport sends every row at once", opFm<QJsonObject>([](ApiFmTest &a) {
             // Both rows must arrive in one request under "elevi". The outer brackets in the
             // expected text come from valoareJson(), not from the body.
             return a.fmBazaImport(QJsonArray{QJsonObject{{u"cnp"_s, 1}}, QJsonObject{{u"cnp"_s, 2}}});
         }),
         u"fm_baza_import"_s, "POST", {{u"elevi"_s, u"[[{\"cnp\":1},{\"cnp\":2}]]"_s}}},
        {"fmBazaCreeaza sends the record unchanged",
         opFm<QJsonObject>([](ApiFmTest &a) { return a.fmBazaCreeaza(QJsonObject{{u"cnp"_s, kCnpFm}}); }),
         u"fm_baza_creeaza"_s, "POST", {{u"cnp"_s, u"5090101401001"_s}}},
        {"fmBazaEditeaza sends the record unchanged",
         opFm<QJsonObject>([](ApiFmTest &a) { return a.fmBazaEditeaza(QJsonObject{{u"id_baza"_s, 5000}}); }),
         u"fm_baza_editeaza"_s, "POST", {{u"id_baza"_s, u"5000"_s}}},
        {"fmSterge", opFm<bool>([](ApiFmTest &a) { return a.fmSterge(9999, u"lic"_s); }), u"fm_sterge"_s, "POST",
         {{u"id"_s, u"9999"_s}, {u"nivel"_s, u"lic"_s}}},
        {"fmCautaElev sends an empty search too", opFm<QList<JsonOrdonat>>([](ApiFmTest &a) { return a.fmCautaElev({}); }),
         u"fm_cauta_elev"_s, "GET", {{u"q"_s, u""_s}}},
        {"fmTemplateLista without level",
         opFm<QList<QJsonObject>>([](ApiFmTest &a) { return a.fmTemplateLista(); }), u"fm_template_lista"_s, "GET",
         {}},
        {"fmTemplateLista with level",
         opFm<QList<QJsonObject>>([](ApiFmTest &a) { return a.fmTemplateLista(u"lic"_s); }),
         u"fm_template_lista"_s, "GET", {{u"nivel"_s, u"lic"_s}}},
        {"fmTemplateSterge", opFm<bool>([](ApiFmTest &a) { return a.fmTemplateSterge(77); }),
         u"fm_template_sterge"_s, "POST", {{u"id_template"_s, u"77"_s}}},
        {"fmBazaLista pages by 100", opFm<QJsonObject>([](ApiFmTest &a) { return a.fmBazaLista(2); }),
         u"fm_baza_lista"_s, "GET", {{u"page"_s, u"2"_s}, {u"per_page"_s, u"100"_s}}},
        {"fmBazaCauta sends an empty search too", opFm<QJsonArray>([](ApiFmTest &a) { return a.fmBazaCauta({}); }),
         u"fm_baza_cauta"_s, "GET", {{u"q"_s, u""_s}}},
        {"fmBazaSterge", opFm<bool>([](ApiFmTest &a) { return a.fmBazaSterge(1); }), u"fm_baza_sterge"_s, "POST",
         {{u"id_baza"_s, u"1"_s}}},
        {"fmDateSuplimentareGet", opFm<QJsonObject>([](ApiFmTest &a) { return a.fmDateSuplimentareGet(); }),
         u"fm_date_suplimentare_get"_s, "GET", {}},
        {"fmDateSuplimentareSave takes named texts", opFm<QJsonObject>([](ApiFmTest &a) {
             // Each field gets a different letter, so two texts swapped on their way to the body
             // would show up in the comparison.
             return a.fmDateSuplimentareSave({.director = u"D"_s, .secretar = u"S"_s, .antet = u"A"_s,
                                              .minister = u"M"_s, .cif = u"C"_s});
         }),
         u"fm_date_suplimentare_save"_s, "POST",
         {{u"director"_s, u"D"_s}, {u"secretar"_s, u"S"_s}, {u"antet"_s, u"A"_s}, {u"minister"_s, u"M"_s},
          {u"cif"_s, u"C"_s}}},
    };
    return cazuri;
}

} // namespace

// The order of the slots matters, since Qt Test runs them as declared: the "gim" list has to hold
// 60 documents in standInKeepsDocumentsPerUnit() and 59 after standInDeletesInCascade(). A new
// slot that adds or removes documents must undo that or come later.
class TstApiFoiMatricole final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo and therefore destroyed before it, so the client never outlives the
    // server it talks to.
    std::unique_ptr<ApiFmTest> m_api;

    demo::DemoServer &server() { return m_demo.server; }

    // Gives the session text that setAuth() takes first. With another unit and county a test can
    // act as a second school beside m_api.
    QString deschideSesiune(int unitate, const QString &judet)
    {
        return test_fixture::sesiuneUnitate(server(), unitate, judet);
    }

    // Runs a task that should fail and returns the failure's text, for comparison in one line. The
    // task is moved into await(), so it can't be used again by the caller.
    template<typename T>
    QString esecFm(QCoro::Task<T> &&task)
    {
        try {
            await(std::move(task));
        } catch (const std::exception &e) {
            return mesajEroare(e);
        }
        // A marker rather than an empty text: an unexpected success then can't be mistaken for a
        // failure without a message.
        return u"(fără eroare)"_s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<ApiFmTest>(m_demo.baseUrl());
        // The county given here is the one that sendsEachOperationsRequest() expects back in the
        // X-Judet header.
        m_api->setAuth(deschideSesiune(101, u"dd"_s), u"dd"_s, UserType::veridan3);
    }
    // Qt Test calls this before every data row, not just once for each slot.
    void init()
    {
        // Without this, last(action) could return a request left by an earlier row, and a call
        // that sent nothing would still pass.
        server().clearRequests();
        // A fault that was set but not used up, for example because a check failed first, would
        // otherwise answer a call in a later row.
        server().clearFaults();
    }

    // Only the index travels through the test data; the row itself, with its std::function, is
    // read in place from cereriFm().
    void sendsEachOperationsRequest_data()
    {
        QTest::addColumn<int>("caz");
        for (int i = 0; i < cereriFm().size(); ++i)
            QTest::newRow(cereriFm()[i].nume) << i;
    }
    void sendsEachOperationsRequest()
    {
        QFETCH(int, caz);
        const CerereFm &c = cereriFm()[caz];
        try {
            // The call has to finish before last() is asked, since the request is recorded while
            // it runs.
            awaitVoid(c.operatie(*m_api));
        } catch (const std::exception &) {
            // a refusal of the stand-in does not matter here: the request does
        }
        const demo::RecordedRequest sent = server().last(c.action);
        QCOMPARE(sent.method, c.method);
        // Every operation goes to the same script; the "action" key alone tells them apart.
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/api.php"_s);
        QCOMPARE(sent.query.queryItemValue(u"action"_s), c.action);
        // Only the seven characters of the scheme are compared, because the token depends on the
        // session.
        QCOMPARE(sent.header("Authorization").left(7), QByteArray("Bearer "));
        QCOMPARE(sent.header("X-Judet"), QByteArray("dd"));
        QList<std::pair<QString, QString>> primit;
        if (c.method == "GET") {
            // Full decoding turns percent-encoded text back into plain text, so "FOAIE MATRICOLĂ"
            // can be compared as written in the table. "action" is skipped because it was checked
            // above and is not listed in asteptat.
            for (const auto &[k, v] : sent.query.queryItems(QUrl::FullyDecoded))
                if (k != u"action")
                    primit.append({k, v});
        } else {
            // In a POST the action must be the only query item; the other parameters belong in the
            // body.
            QCOMPARE(sent.query.queryItems().size(), 1);
            const QJsonObject body = sent.json.toObject();
            for (auto it = body.constBegin(); it != body.constEnd(); ++it)
                primit.append({it.key(), valoareJson(it.value())});
        }
        // Sorting makes the order of the keys irrelevant, while a missing, extra or repeated key
        // still changes the list and fails the comparison.
        auto sortat = [](QList<std::pair<QString, QString>> l) {
            std::sort(l.begin(), l.end());
            return l;
        };
        QCOMPARE(sortat(primit), sortat(c.asteptat));
    }

    // The two actions take the same arguments and must produce the same body, so one test serves
    // both.
    void cnpTravelsAsJsonNumber_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("school-year rows") << u"fm_actualizeaza_pag1"_s;
        QTest::newRow("discipline rows") << u"fm_actualizeaza_discipline"_s;
    }
    // Checks the JSON types that valoareJson() flattens in the request table: the CNP and the ids
    // to delete have to be numbers, not texts.
    void cnpTravelsAsJsonNumber()
    {
        QFETCH(QString, action);
        // A row's keys go in the order the row was built with, not sorted.
        JsonOrdonat rand = JsonOrdonat::obiect();
        // "ordine" is put in before "anul_forma" on purpose: sorted by name they would change
        // places, so the check on the raw body below can tell the two orders apart.
        rand.set(u"ordine"_s, 1);
        rand.set(u"anul_forma"_s, u"IX"_s);
        const QList<JsonOrdonat> randuri{rand};
        if (action == u"fm_actualizeaza_pag1")
            await(m_api->fmActualizeazaPag1(kCnpFm, u"gim"_s, randuri, {11, 12}));
        else
            await(m_api->fmActualizeazaDiscipline(kCnpFm, u"gim"_s, randuri, {11, 12}));
        const QJsonObject body = server().last(action).json.toObject();
        QVERIFY(body.value(u"cnp"_s).isDouble());
        QCOMPARE(static_cast<qint64>(body.value(u"cnp"_s).toDouble()), kCnpFm);
        QCOMPARE(body.value(u"nivel"_s).toString(), u"gim"_s);
        // QJsonObject compares without regard to key order, so this proves the content only.
        QCOMPARE(body.value(u"randuri"_s).toArray(),
                 (QJsonArray{QJsonObject{{u"ordine"_s, 1}, {u"anul_forma"_s, u"IX"_s}}}));
        // The raw bytes are needed to prove the order: parsing into a QJsonObject loses it.
        QVERIFY2(server().last(action).body.contains(R"({"ordine":1,"anul_forma":"IX"})"),
                 server().last(action).body.constData());
        QCOMPARE(body.value(u"sterge_ids"_s).toArray(), (QJsonArray{11, 12}));
        QVERIFY(body.value(u"sterge_ids"_s).toArray().at(0).isDouble());
    }

    // The call names "gim" as an argument and "lic" among the fields; the body must carry "lic",
    // while the id, which the fields do not have, comes from the argument.
    void masterFieldsWinOverTheArguments()
    {
        // The canned reply makes the outcome independent of whether a document with id 5 exists.
        server().injectFault(u"fm_actualizeaza_master"_s, fault(200, R"({"success":true,"data":{"ok":1}})"));
        const QJsonObject campuri{{u"nivel"_s, u"lic"_s}, {u"tata"_s, u"Ion"_s}};
        const QJsonObject data = await(m_api->fmActualizeazaMaster(campuri, 5, u"gim"_s));
        QCOMPARE(data.value(u"ok"_s).toInt(), 1);
        const QJsonObject body = server().last(u"fm_actualizeaza_master"_s).json.toObject();
        QCOMPARE(body.value(u"nivel"_s).toString(), u"lic"_s);
        QCOMPARE(body.value(u"id"_s).toInt(), 5);
        QVERIFY(body.value(u"id"_s).isDouble());
        QCOMPARE(body.value(u"tata"_s).toString(), u"Ion"_s);
        // "id" and "nivel" lead; a field of the same name takes the place of the operation's own.
        QCOMPARE(server().last(u"fm_actualizeaza_master"_s).body, R"({"id":5,"nivel":"lic","tata":"Ion"})"_ba);
    }

    // Checks that each part of a DocumentBrut lands under its own key and that the "id" in the
    // reply's data reaches the caller.
    void insertBrutSendsNamedParts()
    {
        server().injectFault(u"fm_insert_brut"_s, fault(200, R"({"success":true,"data":{"id":3}})"));
        ApiFoiMatricole::DocumentBrut doc;
        doc.nivel = u"primar"_s;
        doc.master = QJsonObject{{u"cnp"_s, kCnpFm}};
        doc.pag1 = QJsonArray{QJsonObject{{u"ordine"_s, 1}}};
        // The second, empty record must be sent as well: the comparison below is against the whole
        // array, so dropping it would fail.
        doc.discipline = QJsonArray{QJsonObject{{u"disciplina"_s, u"Matematică"_s}}, QJsonObject{}};
        QCOMPARE(await(m_api->fmInsertBrut(doc)).value(u"id"_s).toInt(), 3);
        const QJsonObject body = server().last(u"fm_insert_brut"_s).json.toObject();
        QCOMPARE(body.value(u"nivel"_s).toString(), u"primar"_s);
        QCOMPARE(body.value(u"master"_s).toObject(), doc.master);
        QCOMPARE(body.value(u"pag1"_s).toArray(), doc.pag1);
        QCOMPARE(body.value(u"discipline"_s).toArray(), doc.discipline);
    }

    // How a map result reads the reply: data, missing data, wrong data, refusals.
    void readsMapReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("asteptat"); // the data's "x", or the failure's text
        QTest::newRow("data") << 200 << QByteArray(R"({"success":true,"data":{"x":"da"}})") << u"da"_s;
        // A reply without "data", or with a null one, counts as an empty map and not as an error;
        // reading "x" from it then gives an empty text.
        QTest::newRow("missing data is empty") << 200 << QByteArray(R"({"success":true})") << u""_s;
        QTest::newRow("null data is empty") << 200 << QByteArray(R"({"data":null})") << u""_s;
        QTest::newRow("array data is malformed")
            << 200 << QByteArray(R"({"success":true,"data":[]})")
            << u"Răspuns invalid de la server: \"data\" nu este un obiect"_s;
        QTest::newRow("not an object") << 200 << QByteArray(R"([1])")
                                       << u"Răspuns invalid de la server: răspunsul nu este un obiect"_s;
        QTest::newRow("success false with 200 fails with its message")
            << 200 << QByteArray(R"({"success":false,"message":"Nu aveți drept."})") << u"Nu aveți drept."_s;
        // With no message from the server, the text shown is the class's own refusal text, taken
        // from textRefuzFm() so that the wording lives in one place.
        QTest::newRow("success false without message")
            << 200 << QByteArray(R"({"success":false})") << ApiFoiMatricole::textRefuzFm();
        // Only the JSON value false refuses. A 0 does not, nor does a missing "success", as the
        // null data row shows.
        QTest::newRow("success 0 is not a refusal") << 200 << QByteArray(R"({"success":0,"data":{"x":"y"}})")
                                                    << u"y"_s;
    }
    void readsMapReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, asteptat);
        // One action is a GET and the other a POST, so both ways of calling are held to the same
        // reading rules.
        for (const QString &action : {u"fm_obtine"_s, u"fm_date_suplimentare_save"_s}) {
            // Set again on each pass because a fault belongs to one action.
            server().injectFault(action, fault(status, body));
            QString rezultat;
            try {
                const QJsonObject data = action == u"fm_obtine"
                                             ? await(m_api->fmObtine(801, u"gim"_s))
                                             : await(m_api->fmDateSuplimentareSave({}));
                rezultat = data.value(u"x"_s).toString();
            } catch (const std::exception &e) {
                // The failure's text goes into the same variable as the data, so one expected
                // column covers both outcomes.
                rezultat = mesajEroare(e);
            }
            QCOMPARE(rezultat, asteptat);
        }
    }

    // A status such as 422 raises TransportError, not the message error that a refusal with status
    // 200 gives, and the server's reply stays readable through it.
    void httpFailureCarriesTheStatus()
    {
        server().injectFault(u"fm_lista"_s, fault(422, R"({"success":false,"message":"Nivel invalid."})"));
        try {
            await(m_api->fmLista(u"gim"_s, 1));
            QFAIL("no failure");
        } catch (const net::TransportError &e) {
            // Guards the next lines, which dereference the reply: a failure check returns from the
            // test here.
            QVERIFY(e.reply());
            QCOMPARE(e.reply()->status, 422);
            QCOMPARE(e.reply()->object().value(u"message"_s).toString(), u"Nivel invalid."_s);
        }
    }

    // For an operation with a flag as its result, "success" is the answer itself: false is
    // returned, not thrown as it is for the map operations.
    void flagOperationsKeepTheirFlag_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("asteptat"); // 1, 0, or -1 for a malformed reply
        QTest::newRow("true whatever data holds") << QByteArray(R"({"success":true,"data":[]})") << 1;
        QTest::newRow("false with a message") << QByteArray(R"({"success":false,"message":"nu"})") << 0;
        QTest::newRow("missing") << QByteArray(R"({"data":{}})") << 0;
        QTest::newRow("null") << QByteArray(R"({"success":null})") << 0;
        // A text is not read as a flag, even when it says "true"; the reply counts as malformed.
        QTest::newRow("a text") << QByteArray(R"({"success":"true"})") << -1;
    }
    void flagOperationsKeepTheirFlag()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, asteptat);
        server().injectFault(u"fm_sterge"_s, fault(200, body));
        // Stays -1 when the call throws ApiRaspunsInvalid. Any other exception is not caught and
        // fails the row.
        int rezultat = -1;
        try {
            rezultat = await(m_api->fmSterge(1, u"gim"_s)) ? 1 : 0;
        } catch (const ApiRaspunsInvalid &) {
        }
        QCOMPARE(rezultat, asteptat);
    }

    // The list sits in a different place for each action: "data" itself for pupils, "rows" inside
    // it for the own base, "templates" inside it for templates. In each case a missing list means
    // zero elements, and a wrong type is an error.
    void readsListReplies_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("numar"); // -1: malformed, -2: refused
        QTest::newRow("pupils: data is the list") << u"fm_cauta_elev"_s << QByteArray(R"({"data":[{},{}]})") << 2;
        QTest::newRow("pupils: missing data") << u"fm_cauta_elev"_s << QByteArray(R"({"success":true})") << 0;
        QTest::newRow("pupils: data an object") << u"fm_cauta_elev"_s << QByteArray(R"({"data":{}})") << -1;
        QTest::newRow("pupils: refused") << u"fm_cauta_elev"_s << QByteArray(R"({"success":false})") << -2;
        QTest::newRow("own base: rows") << u"fm_baza_cauta"_s << QByteArray(R"({"data":{"rows":[{}]}})") << 1;
        QTest::newRow("own base: no rows") << u"fm_baza_cauta"_s << QByteArray(R"({"data":{}})") << 0;
        QTest::newRow("templates") << u"fm_template_lista"_s << QByteArray(R"({"data":{"templates":[{}]}})") << 1;
        QTest::newRow("templates: missing") << u"fm_template_lista"_s << QByteArray(R"({"data":{}})") << 0;
        QTest::newRow("templates: not a list") << u"fm_template_lista"_s
                                               << QByteArray(R"({"data":{"templates":{}}})") << -1;
        // The elements are checked as well, so one number among the maps spoils the whole reply.
        QTest::newRow("templates: an element not a map")
            << u"fm_template_lista"_s << QByteArray(R"({"data":{"templates":[3]}})") << -1;
    }
    void readsListReplies()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, body);
        QFETCH(int, numar);
        server().injectFault(action, fault(200, body));
        int rezultat = 0;
        try {
            if (action == u"fm_cauta_elev")
                rezultat = static_cast<int>(await(m_api->fmCautaElev(u"ab"_s)).size());
            else if (action == u"fm_baza_cauta")
                rezultat = static_cast<int>(await(m_api->fmBazaCauta(u"ab"_s)).size());
            else
                rezultat = static_cast<int>(await(m_api->fmTemplateLista()).size());
        } catch (const ApiRaspunsInvalid &) {
            // Malformed and refused replies throw different types, and the separate codes keep a
            // mix-up between them from passing.
            rezultat = -1;
        } catch (const ApiMesajError &) {
            rezultat = -2;
        }
        QCOMPARE(rezultat, numar);
    }

    // The stand-in: state per unit, scope, cascade delete.
    void standInKeepsDocumentsPerUnit()
    {
        const QJsonObject lista = await(m_api->fmLista(u"gim"_s, 1));
        // Pages hold 50 rows, so 60 documents give 50 on the first page and the remaining 10 on
        // the second.
        QCOMPARE(lista.value(u"total"_s).toInt(), 60);
        QVERIFY(lista.value(u"total"_s).isDouble());
        QCOMPARE(lista.value(u"rows"_s).toArray().size(), 50);
        const QJsonObject pagina2 = await(m_api->fmLista(u"gim"_s, 2));
        QCOMPARE(pagina2.value(u"rows"_s).toArray().size(), 10);
        const QJsonObject combinat = await(m_api->fmListaCombinata(1));
        QVERIFY(combinat.value(u"total"_s).toInt() > 0);
        const QJsonObject primul = combinat.value(u"rows"_s).toArray().first().toObject();
        QVERIFY(primul.contains(u"id_gim"_s));
        // The CNP is taken from the list's own row, which ties the two actions together: what the
        // combined list shows can also be opened.
        const QJsonObject doc = await(m_api->fmObtineCombinat(static_cast<qint64>(primul.value(u"cnp"_s).toDouble())));
        for (const QString &k : {u"master"_s, u"pag1_prim"_s, u"pag1_gim"_s, u"disc_prim"_s, u"disc_gim"_s, u"medii_ref"_s})
            QVERIFY2(doc.contains(k), qPrintable(k));
    }

    // Both a read and a delete of a foreign document must answer 403.
    void standInRefusesAnotherUnitsDocument()
    {
        // 875 to 877 belong to the "bc" school.
        for (int i = 0; i < 2; ++i) {
            try {
                if (i == 0)
                    await(m_api->fmObtine(875, u"gim"_s));
                else
                    await(m_api->fmSterge(875, u"gim"_s));
                QFAIL("no failure");
            } catch (const net::TransportError &e) {
                QCOMPARE(e.reply()->status, 403);
            }
        }
        ApiFmTest bc(m_demo.baseUrl());
        bc.setAuth(deschideSesiune(401, u"bc"_s), u"bc"_s, UserType::veridan3);
        // The owner still sees all three documents, so the refused delete removed nothing.
        QCOMPARE(await(bc.fmLista(u"gim"_s, 1)).value(u"total"_s).toInt(), 3);
    }

    void standInDeletesInCascade()
    {
        const QJsonObject doc = await(m_api->fmObtine(850, u"gim"_s));
        // Makes sure there are dependent rows to begin with; deleting a document without any would
        // prove little.
        QVERIFY(!doc.value(u"pag1"_s).toArray().isEmpty());
        QVERIFY(await(m_api->fmSterge(850, u"gim"_s)));
        try {
            await(m_api->fmObtine(850, u"gim"_s));
            QFAIL("still there");
        } catch (const net::TransportError &e) {
            // 404 rather than 403: the document no longer exists, instead of merely belonging to
            // someone else.
            QCOMPARE(e.reply()->status, 404);
        }
        QCOMPARE(await(m_api->fmLista(u"gim"_s, 1)).value(u"total"_s).toInt(), 59);
    }

    // A pupil without archived data is refused with a message; one found by name is then used for
    // the successful case.
    void standInRawRecordWithoutArchiveIsARefusal()
    {
        QCOMPARE(esecFm(m_api->fmBruteData(1234567890123)), u"Elevul nu are date în arhiva catalogului."_s);
        const QList<JsonOrdonat> gasiti = await(m_api->fmCautaElev(u"STOICA"_s));
        QCOMPARE(gasiti.size(), 1);
        const QJsonObject brut =
            await(m_api->fmBruteData(static_cast<qint64>(gasiti.first().toJsonValue().toObject().value(u"cnp"_s).toDouble())));
        QVERIFY(brut.value(u"date_unitate"_s).isObject());
    }

    void standInUnitDataInsertsThenUpdates()
    {
        // the other school: its row has not been written by the tests above
        ApiFmTest bc(m_demo.baseUrl());
        bc.setAuth(deschideSesiune(401, u"bc"_s), u"bc"_s, UserType::veridan3);
        // Nothing saved yet reads as an empty map, not as a failure.
        QVERIFY(await(bc.fmDateSuplimentareGet()).isEmpty());
        // Filled by position, in the order director, secretar, antet, minister, cif; the last one
        // is read back below.
        ApiFoiMatricole::DateUnitate date{u"D"_s, u"S"_s, u"A"_s, u"M"_s, u"RO1"_s};
        QCOMPARE(await(bc.fmDateSuplimentareSave(date)).value(u"mod"_s).toString(), u"insert"_s);
        QCOMPARE(await(bc.fmDateSuplimentareSave(date)).value(u"mod"_s).toString(), u"update"_s);
        QCOMPARE(await(bc.fmDateSuplimentareGet()).value(u"cif"_s).toString(), u"RO1"_s);
    }

    // A printed transcript is signed: what its header leaves empty comes from the unit's data
    // (the school's own people until the unit saves others), a header's own value stays, and
    // another school's document never borrows the demo school's names.
    void standInHeaderCarriesTheUnitsSignatories()
    {
        const auto master = [](const QJsonObject &doc) { return doc.value(u"master"_s).toObject(); };
        // An empty row must behave as if no names had been saved, so the school's own people are
        // expected below.
        await(m_api->fmDateSuplimentareSave({}));   // the unit's own row, all empty
        // The same pupil is reached in two ways, by document id and by CNP, and both must fill the
        // header alike.
        for (const QJsonObject &m : {master(await(m_api->fmObtine(801, u"gim"_s))),
                                     master(await(m_api->fmObtineCombinat(kCnpFm)))}) {
            QCOMPARE(m.value(u"director"_s).toString(), u"Prof. Marinescu Ioan"_s);
            QCOMPARE(m.value(u"secretar"_s).toString(), u"Popescu Maria"_s);
            QCOMPARE(m.value(u"cif"_s).toString(), u"12345678"_s);
            QCOMPARE(m.value(u"numele_prenumele"_s).toString(), u"AVRAM ANDREI"_s);
        }

        await(m_api->fmDateSuplimentareSave(
            {.director = u"Prof. Ana Pop"_s, .secretar = u"Ionescu Dan"_s, .antet = u"Str. Nouă 2"_s}));
        QJsonObject m = master(await(m_api->fmObtine(802, u"gim"_s)));
        QCOMPARE(m.value(u"director"_s).toString(), u"Prof. Ana Pop"_s);
        QCOMPARE(m.value(u"secretar"_s).toString(), u"Ionescu Dan"_s);
        QCOMPARE(m.value(u"antet"_s).toString(), u"Str. Nouă 2"_s);
        QCOMPARE(m.value(u"cif"_s).toString(), u"12345678"_s);   // left empty in the save
        // Empties the row again; otherwise the director saved above would appear in document 803,
        // where the school's own is expected.
        await(m_api->fmDateSuplimentareSave({}));

        // Writes the secretary into the document's own header. That value must win, while the
        // director, left alone, is still filled in.
        await(m_api->fmActualizeazaMaster(QJsonObject{{u"secretar"_s, u"Vlad Irina"_s}}, 803, u"gim"_s));
        m = master(await(m_api->fmObtine(803, u"gim"_s)));
        QCOMPARE(m.value(u"secretar"_s).toString(), u"Vlad Irina"_s);
        QCOMPARE(m.value(u"director"_s).toString(), u"Prof. Marinescu Ioan"_s);

        ApiFmTest bc(m_demo.baseUrl());
        bc.setAuth(deschideSesiune(401, u"bc"_s), u"bc"_s, UserType::veridan3);
        m = master(await(bc.fmObtine(875, u"gim"_s)));
        // isNull() is false for a missing key, so the key has to be there and hold null.
        QVERIFY(m.value(u"director"_s).isNull());
        QVERIFY(m.value(u"secretar"_s).isNull());
    }

    // Every average the demo transcripts hold is on the 1 to 10 scale, the catalogue's
    // reference averages included.
    void standInAveragesStayOnTheScale()
    {
        // Counts the averages actually compared, for the check at the end.
        int citite = 0;
        for (const QString &nivel : {u"gim"_s, u"lic"_s}) {
            for (int pagina = 1;; ++pagina) {
                const QJsonArray rows = await(m_api->fmLista(nivel, pagina)).value(u"rows"_s).toArray();
                // Ends the loop when the number of documents is an exact multiple of 50, in which
                // case the last full page is followed by an empty one.
                if (rows.isEmpty())
                    break;
                for (const QJsonValue &rand : rows) {
                    const int id = rand.toObject().value(u"_id"_s).toInt();
                    const QJsonObject doc = await(m_api->fmObtine(id, nivel));
                    QStringList medii;
                    for (const QJsonValue &d : doc.value(u"discipline"_s).toArray()) {
                        const QJsonObject disciplina = d.toObject();
                        // The averages are found by the ending of their key, so every such column
                        // is covered without being named.
                        for (auto it = disciplina.begin(); it != disciplina.end(); ++it)
                            if (it.key().endsWith(u"_media_numeric"_s))
                                medii << it.value().toString();
                    }
                    for (const QJsonValue &ref : doc.value(u"medii_ref"_s).toObject())
                        medii << ref.toObject().value(u"media"_s).toString();
                    for (const QString &text : std::as_const(medii)) {
                        bool ok = false;
                        const double medie = QString(text).replace(u',', u'.').toDouble(&ok);
                        if (!ok)
                            continue;   // "-" or empty
                        QVERIFY2(medie > 0 && medie <= 10, qPrintable(u"document %1: %2"_s.arg(id).arg(text)));
                        ++citite;
                    }
                }
                // A page that is not full is the last one; 59 documents end after the second page,
                // with 9 rows.
                if (rows.size() < 50)
                    break;
            }
        }
        // Without a lower limit the test would also pass if a renamed key or an unreadable format
        // left nothing to compare.
        QVERIFY(citite > 1000);
    }

    // Three spellings of 7 March 2011. Day and month could both be months, so reading the day
    // second would give 2011-07-03 and fail.
    void standInOwnBaseAcceptsThreeDateForms_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("yyyy-MM-dd") << u"2011-03-07"_s;
        QTest::newRow("dd-MM-yyyy") << u"07-03-2011"_s;
        QTest::newRow("dd.MM.yyyy") << u"07.03.2011"_s;
    }
    void standInOwnBaseAcceptsThreeDateForms()
    {
        QFETCH(QString, data);
        // Static because the function starts anew for every row: each row takes the next CNP. A
        // fourth data row would need a fourth entry in cnps.
        static int n = 0;
        const qint64 cnps[] = {6110307400012, 6110307400020, 6110307400039};
        const QJsonObject body{{u"cnp"_s, cnps[n++]}, {u"nume"_s, u"TEST"_s}, {u"prenume1"_s, u"ANA"_s},
                               {u"data_nasterii"_s, data}};
        const int id = await(m_api->fmBazaCreeaza(body)).value(u"id_baza"_s).toInt();
        QVERIFY(id > 0);
        const QJsonArray gasiti = await(m_api->fmBazaCauta(QString::number(body.value(u"cnp"_s).toInteger())));
        QCOMPARE(gasiti.size(), 1);
        // Whatever form was sent, the base gives the date back as yyyy-MM-dd.
        QCOMPARE(gasiti.first().toObject().value(u"data_nasterii"_s).toString(), u"2011-03-07"_s);
        // Removes the record again, so standInOwnBaseTotalIsText() still counts 120.
        QVERIFY(await(m_api->fmBazaSterge(id)));
    }

    void standInOwnBaseTotalIsText()
    {
        const QJsonObject data = await(m_api->fmBazaLista(1));
        // toString() gives an empty text for a number, so this fails if the total stops being a
        // text.
        QCOMPARE(data.value(u"total"_s).toString(), u"120"_s);
        QCOMPARE(data.value(u"rows"_s).toArray().size(), 100);
    }
};

// Runs with a QCoreApplication, which provides the event loop without a GUI. The .moc include
// below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstApiFoiMatricole)
#include "tst_api_foi_matricole.moc"
