/*
 * Checks the class-staff and mailing calls through one client object that also has the account
 * operations, so a single login serves them all. Before each test that client logs in over HTTP as
 * the dd secretary; the test about foreign ids logs in again as bc. Some tests inject canned
 * replies to look only at the request or at odd data, while others let the demo server do its work
 * and then read the result or its store. Init does not put the store back, so a change made by one
 * test can be seen by later ones.
 */
#include "core/api/api_cadre_clase.h"
#include "core/api/api_conturi.h"
#include "core/api/api_corespondenta.h"
#include "core/cadre_clase/cadre_clase_logic.h"
#include "demo_server/multipart.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The three bases share one virtual ApiCore, so the token set after a login through ApiConturi
// also serves the staff and mailing calls. With separate cores, each would need its own address
// and token.
class ApiCadreClaseTest final : public ApiConturi, public ApiCadreClase, public ApiCorespondenta
{
public:
    explicit ApiCadreClaseTest(QString base) : ApiCore(std::move(base)) {}
};

using test_fixture::fault;

// The Content-Type header is needed along with the body, because it names the boundary that
// separates the parts.
QList<demo::FormField> formular(const demo::RecordedRequest &sent)
{
    return demo::parseMultipart(sent.body, sent.header("Content-Type"));
}

// Keeps the order in which the parts were sent, and duplicates too, so comparing the list also
// catches a field sent twice or out of place.
QStringList numeCampuri(const QList<demo::FormField> &form)
{
    QStringList nume;
    for (const demo::FormField &f : form)
        nume.append(f.name);
    return nume;
}

} // namespace

// The class-staff and mailing operations against the stand-in, signed in as the demo unit.
class TstApiCadreClase : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiCadreClaseTest> m_api;

    // Logs in with a real request and stores the token found under data. loginVeridan3 takes the
    // user and password before the county, unlike this helper. The login lands in the request log
    // as well, so tests look up requests by action.
    void signIn(const QString &judet, const QString &user, const QString &parola)
    {
        const QJsonObject r = await(m_api->loginVeridan3(user, parola, judet, u"secretar"_s));
        m_api->setAuth(r.value(u"data"_s).toObject().value(u"token"_s).toString(), judet, UserType::veridan3);
    }
    // Gives the AppError text of a task, or an empty string on success. An exception raised inside
    // a task comes out when it is awaited, so the await has to be inside the try block.
    template<typename T>
    QString failure(QCoro::Task<T> &&task)
    {
        try {
            await(std::move(task));
        } catch (const AppError &e) {
            return e.message();
        }
        return {};
    }
    // A task without a value needs awaitVoid, hence this twin of failure().
    QString failureVoid(QCoro::Task<> &&task)
    {
        try {
            awaitVoid(std::move(task));
        } catch (const AppError &e) {
            return e.message();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<ApiCadreClaseTest>(m_demo.baseUrl()); }
    void init()
    {
        m_demo.server.clearRequests();
        // Done before signing in, so that a fault left by an earlier test cannot answer the login.
        m_demo.server.clearFaults();
        signIn(u"dd"_s, u"secretar"_s, u"demo1234"_s);
    }

    // Each row's action, method and what travels; flags go as the integers 1 and 0.
    void rowsSendTheirActionAndKeys()
    {
        // One expected request. The query leaves out the action, which is checked separately, and
        // the body counts only for POST.
        struct Rand
        {
            QString action;
            std::function<void()> apel;
            QByteArray metoda;
            QList<std::pair<QString, QString>> query;
            QJsonObject body;
        };
        ApiCadreClaseTest &api = *m_api;
        // The flags show the conversion: true for diriginte must arrive as 1 and false for valid
        // as 0, so a JSON boolean would fail. A lot id of 0 is sent as it is, not left out, and
        // the objects given to the save and add calls go out unchanged, including their empty
        // strings.
        const QList<Rand> randuri{
            {u"cadrecat_lista"_s, [&] { await(api.cadreCatLista(201, 5)); }, "GET",
             {{u"id_cadre"_s, u"201"_s}, {u"id_an_scolar"_s, u"5"_s}}, {}},
            {u"cadrecat_clase"_s, [&] { await(api.cadreCatClase(5)); }, "GET", {{u"id_an_scolar"_s, u"5"_s}}, {}},
            {u"cadrecat_cadre_asociate"_s, [&] { await(api.cadreCatCadreAsociate(5)); }, "GET",
             {{u"id_an_scolar"_s, u"5"_s}}, {}},
            {u"cadrecat_cauta_cadru"_s, [&] { await(api.cadreCatCauta(u"popa"_s)); }, "GET", {{u"q"_s, u"popa"_s}}, {}},
            {u"cadrecat_get_cadru"_s, [&] { await(api.cadreCatGetCadru(202)); }, "GET", {{u"id_cadre"_s, u"202"_s}}, {}},
            {u"cadrecat_raport_clase"_s, [&] { await(api.cadreCatRaportClase(5)); }, "GET",
             {{u"id_an_scolar"_s, u"5"_s}}, {}},
            {u"cadrecat_set_denumire"_s, [&] { awaitVoid(api.cadreCatSetDenumire(503, u"V A"_s)); }, "POST", {},
             test_fixture::obj(R"({"id_cadre_cat":503,"clasa":"V A"})")},
            {u"cadrecat_set_diriginte"_s, [&] { awaitVoid(api.cadreCatSetDiriginte(503, true)); }, "POST", {},
             test_fixture::obj(R"({"id_cadre_cat":503,"diriginte":1})")},
            {u"cadrecat_set_valid"_s, [&] { awaitVoid(api.cadreCatSetValid(503, false)); }, "POST", {},
             test_fixture::obj(R"({"id_cadre_cat":503,"valid":0})")},
            {u"cadrecat_sterge"_s, [&] { awaitVoid(api.cadreCatSterge(506)); }, "POST", {},
             test_fixture::obj(R"({"id_cadre_cat":506})")},
            {u"cadrecat_reset_parola"_s, [&] { awaitVoid(api.cadreCatResetParola(207)); }, "POST", {},
             test_fixture::obj(R"({"id_cadre":207})")},
            {u"cadrecat_asociaza"_s,
             [&] { awaitVoid(api.cadreCatAsociaza(test_fixture::obj(
                       R"({"id_cadre":207,"id_clasa":12,"clasa":"VI A","id_an_scolar":5})"))); },
             "POST", {}, test_fixture::obj(R"({"id_cadre":207,"id_clasa":12,"clasa":"VI A","id_an_scolar":5})")},
            {u"cadrecat_save_cadru"_s,
             [&] { awaitVoid(api.cadreCatSaveCadru(test_fixture::obj(
                       R"({"id_cadre":207,"numele":"VLAD","i_tata":"S","prenumele":"GHEORGHE","email":"","tel_mobil":"","adresa":""})"))); },
             "POST", {},
             test_fixture::obj(R"({"id_cadre":207,"numele":"VLAD","i_tata":"S","prenumele":"GHEORGHE","email":"","tel_mobil":"","adresa":""})")},
            {u"cadrecat_add_cadru"_s,
             [&] { await(api.cadreCatAddCadru(test_fixture::obj(
                       R"({"cnp":"1860808041119","numele":"NOU","i_tata":"","prenumele":"CADRU"})"))); },
             "POST", {}, test_fixture::obj(R"({"cnp":"1860808041119","numele":"NOU","i_tata":"","prenumele":"CADRU"})")},
            {u"email_lot_inchide"_s, [&] { await(api.emailLotInchide(0)); }, "POST", {},
             test_fixture::obj(R"({"id_lot":0})")},
            {u"email_destinatari"_s, [&] { await(api.emailDestinatari(5)); }, "GET", {{u"id_an_scolar"_s, u"5"_s}}, {}},
        };
        for (const Rand &rand : randuri) {
            // The canned success makes the request the only thing under test, so an id such as lot
            // 0 need not exist.
            m_demo.server.injectFault(rand.action, fault(200, R"({"success":true,"data":{}})"));
            rand.apel();
            const demo::RecordedRequest sent = m_demo.server.last(rand.action);
            // The action is printed on failure, since the loop would not otherwise tell which row
            // broke.
            QVERIFY2(sent.method == rand.metoda, qPrintable(rand.action));
            QCOMPARE(sent.path, u"/cataloage/api/veridan3/api.php"_s);
            QCOMPARE(sent.query.queryItemValue(u"action"_s), rand.action);
            for (const auto &[cheie, valoare] : rand.query)
                QCOMPARE(sent.query.queryItemValue(cheie), valoare);
            // The extra one is the action itself. cadrecat_lista has two keys, so three items are
            // expected; a POST row has none, so just the action may stand in its query.
            QCOMPARE(sent.query.queryItems().size(), rand.query.size() + 1);
            if (rand.metoda == "POST")
                QCOMPARE(sent.json.toObject(), rand.body);
        }
    }

    // A null search text drops the key instead of sending it empty, and the server then answers
    // with the whole staff of the unit.
    void searchWithoutTextSendsNoQ()
    {
        const QJsonArray toti = await(m_api->cadreCatCauta(QString()));
        QVERIFY(!m_demo.server.last(u"cadrecat_cauta_cadru"_s).query.hasQueryItem(u"q"_s));
        QCOMPARE(toti.size(), 7); // the unit's teachers only
    }

    // A success without the expected key gives an empty list or an empty object, while a body with
    // "success": false throws. That last body has no message, so the general text is expected.
    void missingListKeysGiveEmptyResults()
    {
        m_demo.server.injectFault(u"cadrecat_lista"_s, fault(200, R"({"success":true,"data":{}})"));
        QVERIFY(await(m_api->cadreCatLista(201, 5)).isEmpty());
        m_demo.server.injectFault(u"cadrecat_get_cadru"_s, fault(200, R"({"success":true,"data":{}})"));
        QVERIFY(await(m_api->cadreCatGetCadru(201)).isEmpty());
        m_demo.server.injectFault(u"cadrecat_raport_clase"_s, fault(500, R"({"success":false})"));
        QCOMPARE(failure(m_api->cadreCatRaportClase(5)), u"Eroare server"_s);
    }

    void sendingAMessageLeavesOutWhatIsNotGiven_data()
    {
        // cuClasa switches three arguments together: the class id, the class name and the subject.
        QTest::addColumn<bool>("cuClasa");
        QTest::addColumn<bool>("cuBytes");
        QTest::addColumn<bool>("cuNume");
        QTest::addColumn<QStringList>("campuri");
        QTest::newRow("all given") << true << true << true
                                   << QStringList{u"id_lot"_s, u"id_cadre"_s, u"id_clasa"_s, u"clasa"_s, u"subiect"_s, u"fisier"_s};
        // The file part needs both its bytes and its name: with only one of them, here or in the
        // next row, fisier is left out and the message is still sent.
        QTest::newRow("bytes without a name") << true << true << false
                                              << QStringList{u"id_lot"_s, u"id_cadre"_s, u"id_clasa"_s, u"clasa"_s, u"subiect"_s};
        QTest::newRow("a name without bytes") << false << false << true << QStringList{u"id_lot"_s, u"id_cadre"_s};
        QTest::newRow("nothing optional") << false << false << false << QStringList{u"id_lot"_s, u"id_cadre"_s};
    }
    void sendingAMessageLeavesOutWhatIsNotGiven()
    {
        QFETCH(bool, cuClasa);
        QFETCH(bool, cuBytes);
        QFETCH(bool, cuNume);
        QFETCH(QStringList, campuri);
        // A real mailing is opened for each row because emailTrimite is answered by the server
        // itself here and needs a lot that is open.
        const int lot = await(m_api->emailLotStart(u"corp"_s, 5, u"Subiect"_s, u"raport_diriginti"_s));
        QVERIFY(lot > 0);
        // The optional arguments are positional: class id, class name, subject, bytes, file name.
        // std::nullopt stands for a value that is not given, which differs from an empty text.
        const QJsonObject r = await(m_api->emailTrimite(
            lot, 201, cuClasa ? std::optional<int>(11) : std::nullopt,
            cuClasa ? std::optional<QString>(u"a V-a A"_s) : std::nullopt,
            cuClasa ? std::optional<QString>(u"S — clasa a V-a A"_s) : std::nullopt,
            cuBytes ? std::optional<QByteArray>("%PDF-1.4 x") : std::nullopt,
            cuNume ? std::optional<QString>(u"f.pdf"_s) : std::nullopt));
        QCOMPARE(r.value(u"stare"_s).toString(), u"trimis"_s);
        const QList<demo::FormField> form = formular(m_demo.server.last(u"email_trimite"_s));
        QCOMPARE(numeCampuri(form), campuri);
        QCOMPARE(demo::formText(form, u"id_lot"_s), QString::number(lot));
        QCOMPARE(demo::formText(form, u"id_cadre"_s), u"201"_s);
        // formFile gives null when there is no such part, so these checks run only for the row
        // with both bytes and name. The field list compared above already shows whether the part
        // should be there.
        if (const demo::FormField *f = demo::formFile(form, u"fisier"_s)) {
            QCOMPARE(*f->fileName, u"f.pdf"_s);
            QCOMPARE(f->value, QByteArray("%PDF-1.4 x"));
        }
    }

    void openingAMailingSendsItsFields()
    {
        // The arguments come as text, year, subject and type, while the form sends type, year,
        // subject and text. Three of them are strings, so the distinct values are what would
        // reveal a swap.
        const int lot = await(m_api->emailLotStart(u"Textul"_s, 5, u"Subiectul"_s, u"informare"_s, QByteArray("abc"),
                                                   u"a.txt"_s));
        QVERIFY(lot > 0);
        const QList<demo::FormField> form = formular(m_demo.server.last(u"email_lot_start"_s));
        QCOMPARE(numeCampuri(form), (QStringList{u"tip"_s, u"id_an_scolar"_s, u"subiect"_s, u"corp"_s, u"fisier"_s}));
        QCOMPARE(demo::formText(form, u"tip"_s), u"informare"_s);
        QCOMPARE(demo::formText(form, u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(demo::formText(form, u"corp"_s), u"Textul"_s);
        // A fractional id is cut, not rounded: 7.9 gives 7. QJsonValue::toInt() returns its
        // default for a number that is not whole, so it would not give this result by itself.
        m_demo.server.injectFault(u"email_lot_start"_s, fault(200, R"({"success":true,"data":{"id_lot":7.9}})"));
        QCOMPARE(await(m_api->emailLotStart(u"c"_s, 5, u"s"_s, u"informare"_s)), 7);
        // A success without an id gives 0, which is why the other tests take a lot above 0 as the
        // sign of an opened mailing.
        m_demo.server.injectFault(u"email_lot_start"_s, fault(200, R"({"success":true,"data":{}})"));
        QCOMPARE(await(m_api->emailLotStart(u"c"_s, 5, u"s"_s, u"informare"_s)), 0);
    }

    // The stand-in keeps each message's outcome with its mailing, and refuses a closed one.
    void mailingKeepsItsMessagesUntilClosed()
    {
        const int lot = await(m_api->emailLotStart(u"c"_s, 5, u"s"_s, u"informare"_s));
        // A skipped or failed message is an ordinary answer with its outcome in stare; nothing is
        // thrown. Teacher 203 is skipped and 204 fails, while 201 is sent in the test of optional
        // fields.
        QCOMPARE(await(m_api->emailTrimite(lot, 203)).value(u"stare"_s).toString(), u"sarit"_s);
        QCOMPARE(await(m_api->emailTrimite(lot, 204)).value(u"stare"_s).toString(), u"esuat"_s);
        await(m_api->emailLotInchide(lot));
        // 201 can normally receive mail, so the refusal here is due to the closed lot alone.
        QCOMPARE(failure(m_api->emailTrimite(lot, 201)), u"Lotul de email este închis."_s);
        for (const QJsonValue &v : m_demo.server.store().document(u"cadre_clase"_s).value(u"loturi"_s).toArray()) {
            if (v.toObject().value(u"id_lot"_s).toInt() == lot) {
                QCOMPARE(v.toObject().value(u"stare"_s).toString(), u"inchis"_s);
                // Two are kept, the skipped one and the failed one; the attempt after closing adds
                // nothing.
                QCOMPARE(v.toObject().value(u"mesaje"_s).toArray().size(), 2);
            }
        }
    }

    void standInRefusalsCarryTheirWords()
    {
        // Teacher 201 already has class 11 in year 5. The class name differs from the stored one
        // only to show that the ids decide.
        const QJsonObject asociere = test_fixture::obj(R"({"id_cadre":201,"id_clasa":11,"clasa":"x","id_an_scolar":5})");
        QVERIFY(failureVoid(m_api->cadreCatAsociaza(asociere)).contains(u"deja asociat"_s));
        // 501 has grades: the deletion is refused and the association stays.
        QVERIFY(failureVoid(m_api->cadreCatSterge(501)).contains(u"note"_s));
        // Still two associations for 201, so neither the refused duplicate nor the refused
        // deletion changed the list.
        QCOMPARE(await(m_api->cadreCatLista(201, 5)).size(), 2);
        // The name is new, so the match has to come from the cnp.
        const QJsonObject dublura = test_fixture::obj(R"({"cnp":"1750314041014","numele":"X","i_tata":"","prenumele":"Y"})");
        QVERIFY(failure(m_api->cadreCatAddCadru(dublura)).contains(u"Există deja"_s));
    }

    void resetPasswordIsTheOneTheTextsShow()
    {
        awaitVoid(m_api->cadreCatResetParola(206));
        for (const QJsonValue &v : m_demo.server.store().document(u"cadre_clase"_s).value(u"cadre"_s).toArray()) {
            // Ties the password stored by the server to the constant in cadre_clase, so the two
            // must change together. The constant is UTF-16 text, hence the conversion before
            // comparing.
            if (v.toObject().value(u"id_cadre"_s).toInt() == 206)
                QCOMPARE(v.toObject().value(u"parola"_s).toString(), QString::fromUtf16(cadre_clase::kParolaResetare));
        }
    }

    // Ids of another unit are refused whatever the action.
    void idsOutsideTheUnitAreRefused()
    {
        // Replaces the token on the shared client; init signs in as dd again before the next test.
        signIn(u"bc"_s, u"secretar"_s, u"test1234"_s);
        // The foreign ids are of several kinds: school years 3 and 4, teacher 201, associations
        // 501 and 506, class 11 and mailing 1001. Year 5 is accepted for this unit further down,
        // so in the cadrecat_lista entry it is the teacher that gets refused.
        const QList<std::pair<QString, std::function<void()>>> apeluri{
            {u"cadrecat_cadre_asociate"_s, [&] { await(m_api->cadreCatCadreAsociate(3)); }},
            {u"cadrecat_lista"_s, [&] { await(m_api->cadreCatLista(201, 5)); }},
            {u"cadrecat_get_cadru"_s, [&] { await(m_api->cadreCatGetCadru(201)); }},
            {u"cadrecat_set_valid"_s, [&] { awaitVoid(m_api->cadreCatSetValid(501, false)); }},
            {u"cadrecat_sterge"_s, [&] { awaitVoid(m_api->cadreCatSterge(506)); }},
            {u"cadrecat_asociaza"_s, [&] { awaitVoid(m_api->cadreCatAsociaza(test_fixture::obj(
                                              R"({"id_cadre":301,"id_clasa":11,"clasa":"x","id_an_scolar":5})"))); }},
            {u"email_destinatari"_s, [&] { await(m_api->emailDestinatari(4)); }},
            {u"email_trimite"_s, [&] { await(m_api->emailTrimite(1001, 301)); }},
        };
        for (const auto &[action, apel] : apeluri) {
            QVERIFY_THROWS_EXCEPTION(AppError, apel());
            // The last logged request must carry the action, which proves that the refusal came
            // from the server and that the client did not stop the call before sending it.
            QVERIFY2(m_demo.server.last(action).action == action, qPrintable(action));
        }
        // The same session can still read its own data, so the refusals above concern the ids and
        // not the login. Its staff list has one teacher, against seven for the dd unit.
        QCOMPARE(await(m_api->cadreCatCadreAsociate(5)).size(), 1);
        QCOMPARE(await(m_api->cadreCatCauta(QString())).size(), 1);
    }
};

QTEST_MAIN(TstApiCadreClase)
#include "tst_api_cadre_clase.moc"
