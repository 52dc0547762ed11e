/*
 * Drives the accounting client, ApiContabilitate, against a demo server and checks both ends of
 * each exchange. A case awaits a client call, looks at the request the server recorded for that
 * action, and often reads the register again to see what was kept. Refusals are compared by their
 * message, and replies the server would not give by itself are injected before the call that
 * should meet them. The server and the logged-in client are shared members, rebuilt before every
 * case and every data row, so a change made by one does not reach the next.
 */
#include "core/api/api_contabilitate.h"
#include "core/contabilitate/proiecte_logic.h"
#include "core/contabilitate/situatii_logic.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class TestApiContabilitate final : public ApiContabilitate
{
public:
    // ApiCore can be initialised from here only because it is a virtual base: the most derived
    // class constructs it, so the address has to be passed at this level and not through
    // ApiContabilitate.
    explicit TestApiContabilitate(QString base) : ApiCore(std::move(base)) {}
};

// Opens a session on the given server and returns its token, to be handed to setAuth with the same
// county and user type. With idUnitate left at 0 the session belongs to no unit; a unit's id there
// is enough for the accounting calls to be refused.
QString sesiuneContabilitate(demo::DemoServer &server, const QString &mod, int idUnitate = 0)
{
    demo::Session s;
    s.judet = u"dd"_s;
    s.tip = u"veridan3"_s;
    s.mod = mod;
    s.idUnitate = idUnitate;
    return server.openSession(s).token;
}

// Runs a call that is expected to fail and gives back the text of its AppError, so a refusal can
// be compared in one line. Exceptions outside the AppError type are not caught here and end the
// case.
template<typename T>
QString mesajApiContabilitate(QCoro::Task<T> &&task)
{
    try {
        // A task without a result needs its own waiting function; the choice is made at compile
        // time, so the branch that does not suit T is never instantiated.
        if constexpr (std::is_void_v<T>)
            awaitVoid(std::move(task));
        else
            await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    // A call that succeeds yields this text and not an empty one, so a comparison with an expected
    // refusal fails and shows why.
    return u"(nicio eroare)"_s;
}

// Finds a unit by its id_unit_sc. An absent unit becomes an empty object, whose fields then read
// as 0 or as empty lists, so a case that must tell absent from empty asks unitateAleasa itself.
QJsonObject unitateApi(const QJsonObject &registru, int idUnitSc)
{
    return contabilitate::unitateAleasa(registru, idUnitSc).value_or(QJsonObject{});
}

} // namespace

// The accounting service's requests as they leave and how the stand-in keeps and refuses them.
class TstApiContabilitate : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoFixture> m_demo;
    // Declared after m_demo, so it is destroyed first, while the server it talks to still exists.
    std::unique_ptr<TestApiContabilitate> m_api;

    // Gives the latest request recorded under that action, so it has to be read before another
    // call of the same action takes its place.
    demo::RecordedRequest ultima(const QString &action) { return m_demo->server.last(action); }
    // Asks the server again on each call, which is how a case sees the effect of a change it has
    // just sent.
    QJsonObject registru() { return await(m_api->contabilitateProiecte()).date; }

private Q_SLOTS:
    void init()
    {
        // Every case starts from the stand-in's own records.
        m_demo = std::make_unique<DemoFixture>();
        // The server has to exist first, since its address is read here; the token below must then
        // come from this same server.
        m_api = std::make_unique<TestApiContabilitate>(m_demo->baseUrl());
        m_api->setAuth(sesiuneContabilitate(m_demo->server, u"contabilitate"_s), u"dd"_s, UserType::veridan3);
    }

    void theRegisterHasWhatTheScreensRead()
    {
        const QJsonObject r = registru();
        QCOMPARE(ultima(u"contabilitate_proiecte"_s).method, QByteArray("GET"));
        QVERIFY(r.value(u"unitati"_s).toArray().size() >= 3);
        QVERIFY(!r.value(u"unitati_de_ales"_s).toArray().isEmpty());
        QVERIFY(!r.value(u"coordonatori"_s).toArray().isEmpty());
        QCOMPARE(r.value(u"nomenclatoare"_s).toObject().size(), 5);
        // The periods are fetched by a call of their own, contabilitateProiectePerioade, and must
        // not travel with the register.
        QVERIFY(!r.contains(u"perioade"_s));
    }

    // The lists' keys come in the order the server wrote them (Qt's object sorts them): the
    // stand-in's own, kept after a value of one list changed, and whatever a reply writes.
    void theNomenclaturesKeepTheServersOrder()
    {
        // Sorted by key the five would be acord, agent, componenta, fond, reforma. Starting with
        // fond shows that the order was taken from the reply's text and not from the parsed
        // object.
        const QStringList aStandIn{u"fond"_s, u"agent"_s, u"acord"_s, u"componenta"_s, u"reforma"_s};
        QCOMPARE(await(m_api->contabilitateProiecte()).ordineNomenclatoare, aStandIn);
        // Id 0 adds a value to the acord list. The new entry must come last in its list while the
        // order of the lists stays as it was.
        await(m_api->contabilitateProiecteSalveaza(
            u"nomenclator"_s, contabilitate::corpValoare(contabilitate::rezultatValoare({u"Alt acord"_s, true}), u"acord"_s, 0)));
        const RegistruProiecte dupa = await(m_api->contabilitateProiecte());
        QCOMPARE(dupa.ordineNomenclatoare, aStandIn);
        QCOMPARE(dupa.date.value(u"nomenclatoare"_s).toObject().value(u"acord"_s).toObject().value(u"valori"_s).toArray().last()
                     .toObject().value(u"denumire"_s).toString(),
                 u"Alt acord"_s);
        // The keys are neither ascending nor descending: sorted they would be alfa, mu, zeta. No
        // sort could therefore produce the expected zeta, alfa, mu.
        m_demo->server.injectFault(u"contabilitate_proiecte"_s,
                                   fault(200, R"({"success":true,"data":{"unitati":[],"nomenclatoare":)"
                                              R"({"zeta":{"titlu":"Z"},"alfa":{"titlu":"A"},"mu":{"titlu":"M"}}}})"));
        const RegistruProiecte scris = await(m_api->contabilitateProiecte());
        QCOMPARE(scris.ordineNomenclatoare, (QStringList{u"zeta"_s, u"alfa"_s, u"mu"_s}));
        QCOMPARE(scris.date.value(u"nomenclatoare"_s).toObject().size(), 3);
        // No map of lists: no order, and nothing to show.
        m_demo->server.injectFault(u"contabilitate_proiecte"_s, fault(200, R"({"success":true,"data":{"nomenclatoare":[]}})"));
        QCOMPARE(await(m_api->contabilitateProiecte()).ordineNomenclatoare, QStringList{});
    }

    // Takes one unit through its whole life: added, made invalid, deleted. The register is read
    // again after each step, since the save returns no more than an id.
    void addsAUnitAndTheIdComesBackAsText()
    {
        const int id = await(m_api->contabilitateProiecteSalveaza(u"unitate"_s, contabilitate::corpUnitateNoua(505)));
        QVERIFY(id > 0);
        const demo::RecordedRequest cerere = ultima(u"contabilitate_proiecte_unitate_salveaza"_s);
        QCOMPARE(cerere.method, QByteArray("POST"));
        // The whole body is compared, so a key too many fails as surely as one missing.
        QCOMPARE(cerere.json.toObject(), contabilitate::corpUnitateNoua(505));
        const QJsonObject r = registru();
        // toInt gives 0 for anything that is not a JSON number and id is above 0, so the register
        // must carry the id as a number.
        QCOMPARE(unitateApi(r, 505).value(u"id"_s).toInt(), id);
        // A unit that has joined the register is no longer offered for adding, so searching for
        // its name among the units to choose finds nothing.
        QCOMPARE(contabilitate::unitatiDeAles(r, u"colegiul național demo"_s).size(), 0);
        // Invalid, then removed (it has no project).
        await(m_api->contabilitateProiecteSalveaza(u"unitate"_s, contabilitate::corpUnitateValid(id, false)));
        QVERIFY(!contabilitate::_da(unitateApi(registru(), 505).value(u"valid"_s)));
        awaitVoid(m_api->contabilitateProiecteSterge(u"unitate"_s, contabilitate::corpSterge(id)));
        QCOMPARE(ultima(u"contabilitate_proiecte_unitate_sterge"_s).json.toObject(), contabilitate::corpSterge(id));
        // Asked without unitateApi, which would hide the difference between a deleted unit and an
        // empty one.
        QVERIFY(!contabilitate::unitateAleasa(registru(), 505));
    }

    // A whole number, or text holding one, gives the id. A fraction, other text or a missing field
    // gives 0 and raises no error, so a caller cannot take 0 for a saved id.
    void theSavedIdIsReadFromItsTextForm_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<int>("id");
        QTest::newRow("number") << QByteArray(R"({"success":true,"data":{"id":12}})") << 12;
        QTest::newRow("text") << QByteArray(R"({"success":true,"data":{"id":"12"}})") << 12;
        QTest::newRow("a fraction") << QByteArray(R"({"success":true,"data":{"id":12.5}})") << 0;
        QTest::newRow("not a number") << QByteArray(R"({"success":true,"data":{"id":"x"}})") << 0;
        QTest::newRow("missing") << QByteArray(R"({"success":true,"data":{}})") << 0;
    }
    void theSavedIdIsReadFromItsTextForm()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(int, id);
        // The reply is injected, so the body sent does not matter and an empty object will do.
        m_demo->server.injectFault(u"contabilitate_proiecte_proiect_salveaza"_s, fault(200, raspuns));
        QCOMPARE(await(m_api->contabilitateProiecteSalveaza(u"proiect"_s, QJsonObject{})), id);
    }

    // Follows the chain unit, project, contract, fund. Creation goes downwards because the
    // contract's body carries the project's id; deletion goes the other way, because a project
    // with contracts and a fund used by one are both refused.
    void projectsAndContractsAreKept()
    {
        contabilitate::FormularProiect p;
        p.denumire = u"Proiect nou de test"_s;
        p.start = u"2025-01-01"_s;
        // Id 0 asks for a new project; 503 is the unit it goes under.
        const QJsonObject corp = contabilitate::corpProiect(contabilitate::rezultatProiect(p), 0, 503);
        const int idProiect = await(m_api->contabilitateProiecteSalveaza(u"proiect"_s, corp));
        QCOMPARE(ultima(u"contabilitate_proiecte_proiect_salveaza"_s).json.toObject(), corp);
        QJsonObject proiect = unitateApi(registru(), 503).value(u"proiecte"_s).toArray().first().toObject();
        QCOMPARE(proiect.value(u"id"_s).toInt(), idProiect);
        // Only the start was given, so the open end is shown as an ellipsis.
        QCOMPARE(contabilitate::_perioada(proiect), u"01.01.2025 – …"_s);

        // With no contract to edit, the form starts with nothing chosen; only the number and the
        // fund are filled in here.
        contabilitate::FormularContract c = contabilitate::formularContract(std::nullopt);
        c.nr = u"CF-9"_s;
        c.alese[0] = 3; // an invalid fund, kept as chosen
        const int idContract = await(m_api->contabilitateProiecteSalveaza(
            u"contract"_s, contabilitate::corpContract(contabilitate::rezultatContract(c), 0, idProiect)));
        QCOMPARE(ultima(u"contabilitate_proiecte_contract_salveaza"_s).json.toObject().value(u"id_denumire_proiect"_s).toInt(),
                 idProiect);
        const QJsonObject r = registru();
        proiect = unitateApi(r, 503).value(u"proiecte"_s).toArray().first().toObject();
        const QJsonObject contract = proiect.value(u"contracte"_s).toArray().first().toObject();
        QCOMPARE(contract.value(u"id"_s).toInt(), idContract);
        // The other choices were sent as 0 and no dates were set, so the fund is the only part
        // left on the line.
        QCOMPARE(contabilitate::linieContract(r, contract), u"Fond: Buget local demo"_s);
        // The fund is now in use: its delete is refused.
        QCOMPARE(mesajApiContabilitate(m_api->contabilitateProiecteSterge(
                     u"nomenclator"_s, contabilitate::corpStergeValoare(u"fond"_s, 3))),
                 u"Valoarea „Buget local demo” este folosită în contracte și nu se poate șterge."_s);
        // A project with contracts stays; the contract goes, then the project.
        QCOMPARE(mesajApiContabilitate(m_api->contabilitateProiecteSterge(u"proiect"_s, contabilitate::corpSterge(idProiect))),
                 u"Proiectul are contracte: se poate doar face invalid."_s);
        awaitVoid(m_api->contabilitateProiecteSterge(u"contract"_s, contabilitate::corpSterge(idContract)));
        awaitVoid(m_api->contabilitateProiecteSterge(u"proiect"_s, contabilitate::corpSterge(idProiect)));
        QVERIFY(unitateApi(registru(), 503).value(u"proiecte"_s).toArray().isEmpty());
        // And the fund is free again.
        awaitVoid(m_api->contabilitateProiecteSterge(u"nomenclator"_s, contabilitate::corpStergeValoare(u"fond"_s, 3)));
        QCOMPARE(ultima(u"contabilitate_proiecte_nomenclator_sterge"_s).json.toObject(),
                 contabilitate::corpStergeValoare(u"fond"_s, 3));
    }

    // Deletion is refused from the top down: a unit by its projects, a project by its contracts, a
    // contract by the amounts entered on it. An id the server does not know gets a message of its
    // own.
    void theServerRefuses_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("a unit with projects") << u"unitate"_s << 1 << u"Unitatea are proiecte: se poate doar face invalidă."_s;
        QTest::newRow("a project with contracts") << u"proiect"_s << 11
                                                  << u"Proiectul are contracte: se poate doar face invalid."_s;
        QTest::newRow("a contract with amounts")
            << u"contract"_s << 101 << u"Unitatea a introdus sume pe acest contract: se poate doar face invalid."_s;
        QTest::newRow("an unknown contract") << u"contract"_s << 999 << u"Contractul nu există."_s;
    }
    void theServerRefuses()
    {
        QFETCH(QString, tip);
        QFETCH(int, id);
        QFETCH(QString, mesaj);
        QCOMPARE(mesajApiContabilitate(m_api->contabilitateProiecteSterge(tip, contabilitate::corpSterge(id))), mesaj);
        // The type is part of the action's name: "unitate" gives
        // contabilitate_proiecte_unitate_sterge. Finding the request recorded shows that it was
        // sent, and that the refusal is the server's answer and not a check in the client.
        QCOMPARE(ultima(u"contabilitate_proiecte_"_s + tip + u"_sterge"_s).json.toObject(), contabilitate::corpSterge(id));
    }

    void aContractFlaggedTrueIsNotOneWithAmounts()
    {
        // "are_sume": true reads as not set; the stand-in lets it go too, and it is gone after.
        awaitVoid(m_api->contabilitateProiecteSterge(u"contract"_s, contabilitate::corpSterge(103)));
        QCOMPARE(ultima(u"contabilitate_proiecte_contract_sterge"_s).json.toObject(), (QJsonObject{{u"id"_s, 103}}));
        // Deleting it again shows that it is gone: the answer is the one an unknown id gets.
        QCOMPARE(mesajApiContabilitate(m_api->contabilitateProiecteSterge(u"contract"_s, contabilitate::corpSterge(103))),
                 u"Contractul nu există."_s);
    }

    // The id decides what a save does: 1 renames the existing fund, 0 adds a new value to the list
    // named in the body.
    void valuesAreRenamedAndAddedUnderTheirList()
    {
        contabilitate::FormularValoare v{u"PNRR redenumit"_s, false};
        await(m_api->contabilitateProiecteSalveaza(u"nomenclator"_s,
                                                   contabilitate::corpValoare(contabilitate::rezultatValoare(v), u"fond"_s, 1)));
        // The value was also saved as invalid, yet its name is still found: looking up a name does
        // not depend on the flag.
        QCOMPARE(contabilitate::_nume(registru(), u"fond"_s, 1), u"PNRR redenumit"_s);
        const int id = await(m_api->contabilitateProiecteSalveaza(
            u"nomenclator"_s, contabilitate::corpValoare(contabilitate::rezultatValoare({u"Nou"_s, true}), u"agent"_s, 0)));
        QCOMPARE(contabilitate::_nume(registru(), u"agent"_s, id), u"Nou"_s);
        // "nou" clashes with the "Nou" added above, so duplicates are found without regard to
        // case, and the message quotes the text as it was sent.
        QCOMPARE(mesajApiContabilitate(m_api->contabilitateProiecteSalveaza(
                     u"nomenclator"_s,
                     contabilitate::corpValoare(contabilitate::rezultatValoare({u"nou"_s, true}), u"agent"_s, 0))),
                 u"Valoarea „nou” există deja în listă."_s);
    }

    void situationsCarryTheirKeysInTheQuery()
    {
        const QJsonObject per = await(m_api->contabilitateProiectePerioade());
        for (const contabilitate::Fel &fel : contabilitate::feluri()) {
            const QList<contabilitate::Perioada> p = contabilitate::perioade(per, fel.valoare);
            QVERIFY2(!p.isEmpty(), qPrintable(fel.valoare));
            // The first period of each kind is enough: parametriTabel joins the kind with the
            // period's own parameters, and the loop below looks for each of them in the recorded
            // query.
            const QJsonObject s =
                await(m_api->contabilitateProiecteSituatie(contabilitate::parametriTabel(fel.valoare, p.first())));
            const demo::RecordedRequest cerere = ultima(u"contabilitate_proiecte_situatie"_s);
            QCOMPARE(cerere.query.queryItemValue(u"tip"_s), fel.valoare);
            for (const net::QueryItem &i : p.first().parametri.items())
                QCOMPARE(cerere.query.queryItemValue(i.key), i.value);
            QVERIFY(!s.value(u"randuri"_s).toArray().isEmpty());
            QVERIFY(s.value(u"coloane"_s).toArray().size() >= 5);
        }
        const net::Query q{{u"tip"_s, u"executii_an"_s}, {u"anul"_s, u"2025"_s}};
        // An xlsx workbook is a ZIP archive, and those begin with the letters PK.
        QVERIFY(await(m_api->contabilitateProiecteSituatieXlsx(q)).startsWith("PK"));
        QCOMPARE(ultima(u"contabilitate_proiecte_situatie_xlsx"_s).query.queryItemValue(u"anul"_s), u"2025"_s);
    }

    // A 200 is the workbook as it came unless the server refused; it waits its own limit.
    void theWorkbookIsReadByItsStatusAndWaitsItsLimit()
    {
        const net::Query q{{u"tip"_s, u"trimestru"_s}, {u"anul"_s, u"2025"_s}, {u"trimestru"_s, u"1"_s}};
        // Status 200 alone does not make a workbook: a JSON body with success false is turned into
        // an error carrying its message.
        m_demo->server.injectFault(u"contabilitate_proiecte_situatie_xlsx"_s,
                                   fault(200, R"({"success":false,"message":"Nicio situație."})"));
        QCOMPARE(mesajApiContabilitate(m_api->contabilitateProiecteSituatieXlsx(q)), u"Nicio situație."_s);
        // Bytes that are not a workbook still come back unchanged, so the client does not judge
        // the content's format.
        m_demo->server.injectFault(u"contabilitate_proiecte_situatie_xlsx"_s, fault(200, "%PDF-1.4"));
        QCOMPARE(await(m_api->contabilitateProiecteSituatieXlsx(q)), QByteArray("%PDF-1.4"));
        // With an empty body there is no message to show, so the text is built from the status.
        m_demo->server.injectFault(u"contabilitate_proiecte_situatie_xlsx"_s, fault(502, ""));
        QCOMPARE(mesajApiContabilitate(m_api->contabilitateProiecteSituatieXlsx(q)), u"Eroare server (HTTP 502)."_s);
        // The default is checked before it is replaced, then cut to 300 ms so that the stalled
        // reply below outlasts it without holding the run for minutes.
        QCOMPARE(m_api->limiteFisiere.situatieXlsx, std::chrono::seconds(180));
        m_api->limiteFisiere.situatieXlsx = std::chrono::milliseconds(300);
        m_demo->server.injectFault(u"contabilitate_proiecte_situatie_xlsx"_s, fault(200, "PK", 3000));
        // Caught by hand because the kind of the transport error matters here, while
        // mesajApiContabilitate returns only a text.
        try {
            await(m_api->contabilitateProiecteSituatieXlsx(q));
            QFAIL("a stalled workbook must time out");
        } catch (const net::TransportError &e) {
            QCOMPARE(e.kind(), net::TransportError::Kind::ReceiveTimeout);
        }
        // Waits, with events still running, until the server has finished stalling, so that the
        // fixture is not replaced while a reply is pending.
        QTRY_VERIFY(m_demo->server.stallsOver());
    }

    // Access takes both conditions: the accounting mode and no unit. The last row has the right
    // mode but belongs to unit 501, and is refused like the others.
    void onlyTheAccountingServiceIsServed_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<int>("idUnitate");
        QTest::newRow("hr") << u"mru"_s << 0;
        QTest::newRow("curriculum") << u"curriculum"_s << 0;
        QTest::newRow("a school") << u"secretar"_s << 501;
        QTest::newRow("accounting of a unit") << u"contabilitate"_s << 501;
    }
    void onlyTheAccountingServiceIsServed()
    {
        QFETCH(QString, mod);
        QFETCH(int, idUnitate);
        // A second client with its own session on the same server; m_api keeps its accounting
        // login and is not used here.
        TestApiContabilitate api(m_demo->baseUrl());
        api.setAuth(sesiuneContabilitate(m_demo->server, mod, idUnitate), u"dd"_s, UserType::veridan3);
        const QString refuz = u"Doar serviciul de contabilitate al județului are acces."_s;
        QCOMPARE(mesajApiContabilitate(api.contabilitateProiecte()), refuz);
        QCOMPARE(mesajApiContabilitate(api.contabilitateProiecteSterge(u"unitate"_s, contabilitate::corpSterge(3))), refuz);
        QCOMPARE(mesajApiContabilitate(api.contabilitateProiectePerioade()), refuz);
        QCOMPARE(mesajApiContabilitate(api.contabilitateProiecteSituatieXlsx({{u"tip"_s, u"executii_an"_s}})), refuz);
    }
};

// Starts a QCoreApplication, whose event loop the network calls need, without a GUI. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstApiContabilitate)
#include "tst_api_contabilitate.moc"
