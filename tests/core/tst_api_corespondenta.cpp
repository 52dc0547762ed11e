/*
 * Runs the mailing, announcement and catalogue printout calls against the demo server under a
 * signed-in secretariat account. Some tests plant a reply and check the request or how the status
 * is read; the others let the server answer from its own store and follow a record from creation
 * to its later listing. The store is shared by the whole run and init() does not reset it, so
 * tests look up their records by id or title. What init() does renew before each test is the
 * session, the recorded requests and the planted replies.
 */
#include "core/api/api_catalog_ordine.h"
#include "core/api/api_conturi.h"
#include "core/api/api_corespondenta.h"
#include "core/api/api_rapoarte.h"
#include "demo_server/multipart.h"
#include "support/demo_fixture.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// The four families share one virtual ApiCore, which is why this class can and must construct it
// itself. Thanks to that, a sign-in made through the account calls also covers the mailing,
// catalogue and report calls.
class ApiCorespondentaTest final : public ApiConturi, public ApiCorespondenta, public ApiCatalogOrdine, public ApiRapoarte
{
public:
    explicit ApiCorespondentaTest(QString base) : ApiCore(std::move(base)) {}
};

// Lists the names of the form parts in the order they were sent, so a test can pin the order too.
// The parser needs the Content-Type header because it carries the boundary between the parts.
QStringList campuriCoresp(const demo::RecordedRequest &sent)
{
    QStringList nume;
    for (const demo::FormField &f : demo::parseMultipart(sent.body, sent.header("Content-Type")))
        nume.append(f.name);
    return nume;
}

} // namespace

// The correspondence rows against the stand-in, signed in as the demo unit's secretariat.
class TstApiCorespondenta : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after the fixture, so it is destroyed first, while the server still exists.
    std::unique_ptr<ApiCorespondentaTest> m_api;

    // Awaits a task that is expected to fail and returns the text of the error. An empty result
    // means that the call succeeded. The "malformed: " prefix keeps an unreadable reply apart from
    // a refusal with a message, and other exceptions pass through and fail the test.
    template<typename T>
    QString esec(QCoro::Task<T> &&task)
    {
        try {
            await(std::move(task));
        } catch (const AppError &e) {
            return e.message();
        } catch (const ApiRaspunsInvalid &e) {
            return u"malformed: "_s + e.detail();
        }
        return {};
    }
    // Opens a mailing whose shared attachment is the given bytes and returns its id, which the
    // calls for sending, closing and listing take.
    int lotCuAtasament(const QByteArray &bytes)
    {
        return await(m_api->emailLotStart(u"Corp"_s, 5, u"Subiect"_s, u"informare"_s, bytes, u"plan.pdf"_s));
    }

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<ApiCorespondentaTest>(m_demo.baseUrl()); }
    // Signs in anew each time, since anotherUnitsIdsAreRefused swaps the token of the shared API
    // object. Planted replies are cleared before the login, so a leftover one cannot answer it.
    // The login itself is recorded after the clearing, which is why tests ask for the last request
    // of a named action.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        const QJsonObject r = await(m_api->loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        m_api->setAuth(r.value(u"data"_s).toObject().value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
    }

    // Each row's action, method and keys; both histories ask for year 0.
    void rowsSendTheirActionAndKeys()
    {
        // One expected request. The query holds the keys besides action, and the body is compared
        // just for POST rows.
        struct RandCoresp
        {
            QString action;
            std::function<void()> apel;
            QByteArray metoda;
            QList<std::pair<QString, QString>> query;
            QJsonObject body;
        };
        ApiCorespondentaTest &api = *m_api;
        const QList<RandCoresp> randuri{
            {u"email_test"_s, [&] { await(api.emailTest(u"eu@demo.ro"_s)); }, "POST", {},
             QJsonObject{{u"email"_s, u"eu@demo.ro"_s}}},
            {u"email_istoric"_s, [&] { await(api.emailIstoric()); }, "GET", {{u"id_an_scolar"_s, u"0"_s}}, {}},
            {u"email_istoric_destinatari"_s, [&] { await(api.emailIstoricDestinatari(7)); }, "GET",
             {{u"id_lot"_s, u"7"_s}}, {}},
            {u"email_atasament"_s, [&] { await(api.emailAtasament(7, 0)); }, "GET",
             {{u"id_lot"_s, u"7"_s}, {u"id_destinatar"_s, u"0"_s}}, {}},
            {u"informare_clase"_s, [&] { await(api.informareClase(5)); }, "GET", {{u"id_an_scolar"_s, u"5"_s}}, {}},
            {u"informare_istoric"_s, [&] { await(api.informareIstoric()); }, "GET", {{u"id_an_scolar"_s, u"0"_s}}, {}},
            {u"catord_simultan_lista"_s, [&] { await(api.catOrdineSimultanLista(5)); }, "GET",
             {{u"id_an_scolar"_s, u"5"_s}}, {}},
        };
        // The planted empty data keeps the rows independent of the store. The attachment call
        // returns the body as bytes, so the same JSON serves it as well.
        for (const RandCoresp &rand : randuri) {
            m_demo.server.injectFault(rand.action, fault(200, R"({"success":true,"data":{}})"));
            rand.apel();
            const demo::RecordedRequest sent = m_demo.server.last(rand.action);
            QVERIFY2(sent.method == rand.metoda, qPrintable(rand.action));
            QCOMPARE(sent.path, u"/cataloage/api/veridan3/api.php"_s);
            for (const auto &[cheie, valoare] : rand.query)
                QCOMPARE(sent.query.queryItemValue(cheie), valoare);
            // The one extra item is the action. The attachment row has two keys and so must send
            // three items; a stray parameter would pass the loop above but fail here.
            QCOMPARE(sent.query.queryItems().size(), rand.query.size() + 1);
            if (rand.metoda == "POST")
                QCOMPARE(sent.json.toObject(), rand.body);
        }
    }

    // A reply that succeeds but lacks the list is read as an empty list and not as a malformed
    // reply, so a screen can show an empty history.
    void listsDefaultToEmptyWhenTheirKeyIsMissing()
    {
        for (const char16_t *a : {u"email_istoric", u"email_istoric_destinatari", u"informare_istoric"})
            m_demo.server.injectFault(QString::fromUtf16(a), fault(200, R"({"success":true,"data":{}})"));
        QVERIFY(await(m_api->emailIstoric()).isEmpty());
        QVERIFY(await(m_api->emailIstoricDestinatari(1)).isEmpty());
        QVERIFY(await(m_api->informareIstoric()).isEmpty());
    }

    // Without a PDF the file part is left out, not sent empty. The order of the names is part of
    // the check, with the file last.
    void theAnnouncementTravelsAsAMultipartForm_data()
    {
        QTest::addColumn<bool>("cuPdf");
        QTest::addColumn<QStringList>("campuri");
        QTest::newRow("with a PDF") << true
                                    << QStringList{u"id_an_scolar"_s, u"titlu"_s, u"continut"_s, u"id_clase"_s, u"fisier"_s};
        QTest::newRow("without") << false << QStringList{u"id_an_scolar"_s, u"titlu"_s, u"continut"_s, u"id_clase"_s};
    }
    void theAnnouncementTravelsAsAMultipartForm()
    {
        QFETCH(bool, cuPdf);
        QFETCH(QStringList, campuri);
        const QByteArray pdf = "%PDF-1.4 anunt";
        // No reply is planted, so the server reads the form and answers from its store. The class
        // ids travel as JSON text in one field: 11 and 13 become [11,13], and the answer counts
        // two classes.
        const QJsonObject r = await(m_api->informareTrimite(cuPdf ? std::optional<QByteArray>(pdf) : std::nullopt,
                                                            u"Text"_s, u"anunt.pdf"_s, 5, {11, 13}, u"Titlu"_s));
        const demo::RecordedRequest sent = m_demo.server.last(u"informare_trimite"_s);
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(campuriCoresp(sent), campuri);
        const QList<demo::FormField> form = demo::parseMultipart(sent.body, sent.header("Content-Type"));
        QCOMPARE(demo::formText(form, u"id_clase"_s), u"[11,13]"_s);
        QCOMPARE(demo::formText(form, u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(r.value(u"nr_clase"_s).toInt(), 2);
        // The pupils the catalogue holds in both classes: four and two.
        QCOMPARE(r.value(u"nr_elevi"_s).toInt(), 6);
        QCOMPARE(r.contains(u"pdf"_s), cuPdf);
        QCOMPARE(ApiCorespondenta::listaIdJson({3, 7}), u"[3,7]"_s);
        // An empty list still gives valid JSON, not an empty string.
        QCOMPARE(ApiCorespondenta::listaIdJson({}), u"[]"_s);
    }

    // 200 gives the bytes; any other status is read as an envelope, whose body must be UTF-8.
    void attachmentDownloadsReadTheirStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("asteptat");
        // An empty expected text marks success: a 200 without content is an empty file and not an
        // error.
        QTest::newRow("200 empty") << 200 << QByteArray() << QString();
        QTest::newRow("404 envelope") << 404 << QByteArray(R"({"success":false,"message":"Nu mai există."})")
                                      << u"Nu mai există."_s;
        QTest::newRow("502 empty") << 502 << QByteArray() << u"Eroare server (HTTP 502)."_s;
        // The status outweighs the flag: with 500, even success true ends in an error, worded with
        // the status because the envelope has no message.
        QTest::newRow("500 success true") << 500 << QByteArray(R"({"success":true})") << u"Eroare server (HTTP 500)."_s;
        // These first bytes cannot occur in UTF-8, so the body is not decoded into a garbled
        // message; the reply is reported as malformed.
        QTest::newRow("500 not UTF-8") << 500 << QByteArray("\xff\xfe eroare")
                                       << u"malformed: Răspunsul serverului (HTTP 500) nu este text UTF-8 valid."_s;
    }
    void attachmentDownloadsReadTheirStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, asteptat);
        // The content type is the same in all the rows, so the different endings come from the
        // status and the body alone.
        m_demo.server.injectFault(u"email_atasament"_s, fault(status, corp, QByteArray("application/octet-stream")));
        if (asteptat.isEmpty())
            QCOMPARE(await(m_api->emailAtasament(1, 0)), QByteArray());
        else
            QCOMPARE(esec(m_api->emailAtasament(1, 0)), asteptat);
    }

    // The mailings are kept with their attachments; the test message stays out of the history.
    void theHistoryComesFromTheKeptMailings()
    {
        // Together with the 9 bytes put in front, the attachment has 300009 bytes. The history
        // must report that size, and the download must give back the same bytes.
        QByteArray mare(300000, 'x');
        mare.prepend("%PDF-1.4\n");
        const int lot = lotCuAtasament(mare);
        const QJsonObject r1 = await(m_api->emailTrimite(lot, 201));
        QCOMPARE(r1.value(u"stare"_s).toString(), u"trimis"_s);
        // This recipient brings an attachment of its own. It is later listed as "sarit", so it
        // adds to neither the sent nor the failed count: the mailing shows 1 and 0 although it has
        // two recipients.
        await(m_api->emailTrimite(lot, 203, 13, u"a II-a B"_s, std::nullopt, QByteArray("propriu"), u"../x/al meu.txt"_s));
        await(m_api->emailLotInchide(lot));
        await(m_api->emailTest(u"proba@demo.ro"_s));

        // Earlier tests leave mailings in the same store, so the one made here is found by its id
        // and not by its place in the list.
        QJsonObject gasit;
        for (const QJsonValue &v : await(m_api->emailIstoric()))
            if (v.toObject().value(u"id_lot"_s).toInt() == lot)
                gasit = v.toObject();
        QVERIFY(!gasit.isEmpty());
        QCOMPARE(gasit.value(u"nr_trimise"_s).toInt(), 1);
        QCOMPARE(gasit.value(u"nr_esuate"_s).toInt(), 0);
        QCOMPARE(gasit.value(u"atasament_marime"_s).toInt(), mare.size());
        QCOMPARE(gasit.value(u"stare"_s).toString(), u"inchis"_s);
        // The list gives the size of the attachment but not its content, which has to be fetched
        // separately.
        QVERIFY(!gasit.contains(u"atasament_b64"_s));
        QVERIFY(!QJsonDocument(await(m_api->emailIstoric())).toJson().contains("proba@demo.ro"));

        const QJsonArray dest = await(m_api->emailIstoricDestinatari(lot));
        QCOMPARE(dest.size(), 2);
        QCOMPARE(dest.at(1).toObject().value(u"stare"_s).toString(), u"sarit"_s);
        // Recipient id 0 asks for the attachment shared by the whole mailing; a real recipient id
        // asks for that recipient's own. There is no fallback from one to the other, as the 404
        // for the first recipient shows.
        QCOMPARE(await(m_api->emailAtasament(lot, 0)), mare);
        const int idPropriu = dest.at(1).toObject().value(u"id_destinatar"_s).toInt();
        QCOMPARE(await(m_api->emailAtasament(lot, idPropriu)), QByteArray("propriu"));
        // A recipient without an attachment of its own: a 404 envelope.
        QCOMPARE(esec(m_api->emailAtasament(lot, dest.at(0).toObject().value(u"id_destinatar"_s).toInt())),
                 u"Atașamentul nu mai există pe server."_s);
    }

    void anotherUnitsIdsAreRefused()
    {
        // The demo unit's mailing, asked by another unit's account.
        const int lot = lotCuAtasament("%PDF-1.4");
        // Gives a token for unit 401, which replaces the secretariat's on the shared API object
        // until the next init(). The mailing has to be created before the switch, or it would
        // belong to the wrong unit.
        const QString strain = test_fixture::sesiuneUnitate(m_demo.server, 401);
        m_api->setAuth(strain, u"dd"_s, UserType::veridan3);
        QCOMPARE(esec(m_api->emailIstoricDestinatari(lot)), u"Acces interzis: înregistrarea nu aparține unității."_s);
        QCOMPARE(esec(m_api->emailAtasament(lot, 0)), u"Acces interzis: înregistrarea nu aparține unității."_s);
        QCOMPARE(esec(m_api->informareTrimite(std::nullopt, u"t"_s, std::nullopt, 5, {11}, u"T"_s)),
                 u"Acces interzis: înregistrarea nu aparține unității."_s);
        // The history is not refused but filtered: the other unit gets an empty list, although the
        // demo unit has at least the mailing made above.
        QVERIFY(await(m_api->emailIstoric()).isEmpty());
        QVERIFY(esec(m_api->checkCatalogPdf(5, u"5011"_s, 99, 101)).contains(u"403"_s));
    }

    void announcementsKeepTheirPdfUnderAnUnguessableAddress()
    {
        const QByteArray pdf = "%PDF-1.4 informare demo";
        await(m_api->informareTrimite(pdf, u"Text"_s, u"anunt.pdf"_s, 5, {11}, u"Cu PDF"_s));
        // Picks the announcement by its title, since other tests send announcements too and the
        // store keeps them.
        QJsonObject ultima;
        for (const QJsonValue &v : await(m_api->informareIstoric()))
            if (v.toObject().value(u"titlu"_s).toString() == u"Cu PDF")
                ultima = v.toObject();
        QCOMPARE(ultima.value(u"pdf_nume"_s).toString(), u"anunt.pdf"_s);
        QCOMPARE(ultima.value(u"nr_clase"_s).toInt(), 1);
        const QString url = ultima.value(u"pdf_url"_s).toString();
        QVERIFY(url.startsWith(m_demo.baseUrl() + u"/cataloage/fisiere/"_s));
        // Sections counted from the end: -1 is the file name and -2 the folder that holds it. The
        // folder name must have at least 16 characters, because the file is given out to a client
        // that holds no session.
        QVERIFY(url.section(u'/', -2, -2).size() >= 16);
        // Served without a session.
        net::HttpClient simplu({});
        net::HttpRequest cerere;
        cerere.url = url;
        cerere.responseType = net::ResponseType::Bytes;
        QCOMPARE(await(simplu.send(cerere)).raw, pdf);
        // A renamed file is refused by the server too.
        QCOMPARE(esec(m_api->informareTrimite(QByteArray("<html>"), u"Text"_s, u"x.pdf"_s, 5, {11}, u"T"_s)),
                 u"Se acceptă doar fișiere PDF."_s);
    }

    // A stored printout turns out of date once the catalogue changes.
    void theCatalogueCheckFollowsChanges()
    {
        // Relies on no printout of class 5012 having been made before in this run.
        const QJsonObject inainte = await(m_api->checkCatalogPdf(5, u"5012"_s, 99, 101));
        QCOMPARE(inainte.value(u"pdf_exists"_s), QJsonValue(false));
        // Making a printout also stores it, which is what the next check finds. Without a format
        // the plain A4 file is made; the a3bis call adds a second file, fetched at the end under
        // the same name with _bis.
        const QByteArray a4 = await(m_api->getCatalogPdfBytes(std::nullopt, 5, u"5012"_s, 99, 101));
        QVERIFY(a4.startsWith("%PDF-"));
        await(m_api->getCatalogPdfBytes(u"a3bis"_s, 5, u"5012"_s, 99, 101));
        QJsonObject dupa = await(m_api->checkCatalogPdf(5, u"5012"_s, 99, 101));
        QCOMPARE(dupa.value(u"pdf_exists"_s), QJsonValue(true));
        QCOMPARE(dupa.value(u"needs_update"_s), QJsonValue(false));
        const QString url = dupa.value(u"pdf_url"_s).toString();
        QVERIFY(url.endsWith(u"/Catalog_5012.pdf"_s));

        // Adds a mark to the stored catalogue. The JSON objects are values, so the changed list
        // must be put back into the catalogue, and the catalogue back into the store, before the
        // server can see it.
        demo::DemoStore &store = m_demo.server.store();
        QJsonObject catalog = store.document(u"cadre_catalog"_s);
        QJsonArray note = catalog.value(u"note"_s).toArray();
        note.append(QJsonObject{{u"id_note_catalog"_s, 999}, {u"id_elevi_siiir"_s, 3}, {u"nota"_s, u"7"_s}});
        catalog.insert(u"note"_s, note);
        store.setDocument(u"cadre_catalog"_s, catalog);
        dupa = await(m_api->checkCatalogPdf(5, u"5012"_s, 99, 101));
        QCOMPARE(dupa.value(u"needs_update"_s), QJsonValue(true));

        net::HttpClient simplu({});
        net::HttpRequest cerere;
        // Drops the 4 characters of ".pdf" and adds the new ending, so Catalog_5012.pdf becomes
        // Catalog_5012_bis.pdf.
        cerere.url = url.left(url.size() - 4) + u"_bis.pdf"_s;
        cerere.responseType = net::ResponseType::Bytes;
        QVERIFY(await(simplu.send(cerere)).raw.startsWith("%PDF-"));
    }

    // Follows one group through its states: listed without a printout, then with one, and at last
    // with the whole feature switched off in the store.
    void simultaneousGroupsComeFromTheMarkedWorkGroups()
    {
        QJsonObject date = await(m_api->catOrdineSimultanLista(5));
        QCOMPARE(date.value(u"simultan_disponibil"_s).toInt(), 1);
        QStringList nume;
        for (const QJsonValue &g : date.value(u"grupe"_s).toArray())
            nume.append(g.toObject().value(u"nume"_s).toString());
        // Another unit's group stays out; the teacher's unmarked groups too.
        QCOMPARE(nume, (QStringList{u"Simultan a II-a B + a IV-a B"_s, u"Simultan a VI-a A"_s}));
        const QJsonObject prima = date.value(u"grupe"_s).toArray().at(0).toObject();
        QCOMPARE(prima.value(u"poate_genera"_s).toInt(), 1);
        QCOMPARE(prima.value(u"clase"_s).toArray().size(), 2);

        // The combined printout shows in the list once generated.
        const QStringList clase{u"5013"_s, u"5024"_s};
        // Generating the A4 printout must raise the A4 flag and leave the A3 one at 0. The file
        // name joins the class ids in the order given: Simultan_5013_5024.pdf.
        QVERIFY(await(m_api->getCatalogSimultanPdfBytes(clase, std::nullopt, 5, 99, 101, u"T"_s)).startsWith("%PDF-"));
        date = await(m_api->catOrdineSimultanLista(5));
        const QJsonObject generata = date.value(u"grupe"_s).toArray().at(0).toObject();
        QCOMPARE(generata.value(u"sim_a4_exista"_s).toInt(), 1);
        QCOMPARE(generata.value(u"sim_a3_exista"_s).toInt(), 0);
        QCOMPARE(generata.value(u"sim_fisier"_s).toString(), u"Simultan_5013_5024.pdf"_s);

        // The availability flag is read from the stored document on each request, so a change
        // shows at once. It is set back to 1 by hand at the end because init() does not restore
        // the store.
        QJsonObject grupe = m_demo.server.store().document(u"cadre_grupe"_s);
        grupe.insert(u"simultan_disponibil"_s, 0);
        m_demo.server.store().setDocument(u"cadre_grupe"_s, grupe);
        QCOMPARE(await(m_api->catOrdineSimultanLista(5)).value(u"simultan_disponibil"_s).toInt(), 0);
        grupe.insert(u"simultan_disponibil"_s, 1);
        m_demo.server.store().setDocument(u"cadre_grupe"_s, grupe);
    }
};

QTEST_MAIN(TstApiCorespondenta)
#include "tst_api_corespondenta.moc"
