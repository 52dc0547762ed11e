/*
 * Checks the MRU and staff-allocation API clients against an in-process demo server, looking both
 * at the request that leaves and at what comes back to the caller. One client, signed in once for
 * county dd, serves nearly all the tests. Each test awaits a call, then reads the request the
 * server recorded for that action, or turns the thrown AppError into its text and compares it.
 * Tests change the client's working unit, its time limits and the server's faults, so these are
 * reset before every test and every data row.
 */
#include "core/api/api_incadrare.h"
#include "core/api/api_mru.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Joins both API halves in one object. Initialising ApiCore from here, though it is not a direct
// base, requires it to be a virtual base, so the two halves share a single core: one setAuth and
// one idUnitateLucru serve the mru and the incadrare calls alike.
class TestApiMru final : public ApiMru, public ApiIncadrare
{
public:
    explicit TestApiMru(QString base) : ApiCore(std::move(base)) {}
};

// Opens the session directly on the demo server and hands back its token. The caller must give
// setAuth the same county as here, as the tests do with dd and bc.
QString sesiuneMru(demo::DemoServer &server, const QString &judet = u"dd"_s)
{
    demo::Session s;
    s.judet = judet;
    s.tip = u"veridan3"_s;
    s.mod = u"mru"_s;
    return server.openSession(s).token;
}

// Runs a call for its error text alone and drops any result. The parameter is a plain rvalue
// reference to a Task, so it takes a temporary straight from the API call. Only AppError is
// caught; another exception passes through and fails the test.
template<typename T>
QString mesajApiMru(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    // This marker stands in for "nothing was thrown", so a comparison with an expected message
    // fails readably. aDownloadStopsAtItsLimit compares with the same text, so the two must change
    // together.
    return u"(nicio eroare)"_s;
}

} // namespace

// The HR service's requests as they leave, and how their replies are read.
class TstApiMru : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Built in initTestCase because it needs the server's address. Declared after m_demo, it is
    // destroyed first, while the server still exists.
    std::unique_ptr<TestApiMru> m_api;

    demo::RecordedRequest ultima(const QString &action) { return m_demo.server.last(action); }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiMru>(m_demo.baseUrl());
        m_api->setAuth(sesiuneMru(m_demo.server), u"dd"_s, UserType::veridan3);
    }
    // QTest calls this before each test and each data row. Without it a unit such as 101 left in
    // idUnitateLucru, or a fault injected for an action, would reach the next test.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_api->limiteFisiere = {};
        m_api->idUnitateLucru.reset();
    }

    void readsTheYearsAndTheTemplates()
    {
        const QList<QJsonObject> ani = await(m_api->mruAni());
        QCOMPARE(ani.size(), 3);
        QCOMPARE(ani.at(1).value(u"an_curent"_s).toString(), u"1"_s);
        const QJsonObject rez = await(m_api->mruRezultate(5));
        QCOMPARE(ultima(u"mru_rezultate"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QVERIFY(rez.value(u"fisiere"_s).isArray());
        QCOMPARE(rez.value(u"an_scolar"_s).toString(), u"2025/2026"_s);
    }

    void sendsOnlyTheCellKeysGiven_data()
    {
        // 0 and an empty column stand for a key not given.
        QTest::addColumn<int>("cat");
        // The order of chei matters, because the test compares lists and not sets: cat must come
        // before mediu.
        QTest::addColumn<QString>("col");
        QTest::addColumn<int>("mediu");
        QTest::addColumn<QStringList>("chei");
        const QStringList baza{u"action"_s, u"id_an_scolar"_s, u"macheta"_s, u"foaie"_s, u"rand"_s};
        QTest::newRow("whole row") << 0 << QString() << 0 << baza;
        QTest::newRow("matrix cell") << 2 << QString() << 1 << baza + QStringList{u"cat"_s, u"mediu"_s};
        QTest::newRow("row-sheet cell") << 0 << u"E"_s << 0 << baza + QStringList{u"col"_s};
    }
    void sendsOnlyTheCellKeysGiven()
    {
        QFETCH(int, cat);
        QFETCH(QString, col);
        QFETCH(int, mediu);
        QFETCH(QStringList, chei);
        // Turns the table's 0 and empty column into absent optionals. For "matrix cell", cat is 2,
        // col is absent and mediu is 1, so the expected keys are the five base ones followed by
        // cat and mediu.
        CelulaMacheta c{u"T1"_s, u"CL.2"_s, 10, cat ? std::optional<int>(cat) : std::nullopt,
                        col.isEmpty() ? std::nullopt : std::optional<QString>(col),
                        mediu ? std::optional<int>(mediu) : std::nullopt};
        await(m_api->mruCelulaDetaliu(5, c));
        // The unit is set only after the first call, as it is the allocation request that must
        // carry it.
        m_api->idUnitateLucru = 101;
        await(m_api->incadrareMacheteCelula(5, c));
        QCOMPARE(ultima(u"machete_celula"_s).query.queryItemValue(u"id_unit_sc"_s), u"101"_s);
        for (const QString &action : {u"mru_celula_detaliu"_s, u"machete_celula"_s}) {
            const QUrlQuery q = ultima(action).query;
            QStringList trimise;
            for (const auto &[k, v] : q.queryItems()) {
                // The unit key is checked separately above; leaving it out here lets both actions
                // be held to the same key list.
                if (k != u"id_unit_sc")
                    trimise.append(k);
            }
            QCOMPARE(trimise, chei);
            QCOMPARE(q.queryItemValue(u"rand"_s), u"10"_s);
            if (cat)
                QCOMPARE(q.queryItemValue(u"cat"_s), QString::number(cat));
        }
        QVERIFY(ultima(u"machete_celula"_s).path.endsWith(u"incadrare/incadrare_api.php"_s));
    }

    void checksARowOfTotal4()
    {
        // Rows 60 and 61 differ so that neither check can pass on the other call's value.
        await(m_api->mruT4Detaliu(5, 60));
        QCOMPARE(ultima(u"mru_t4_detaliu"_s).query.queryItemValue(u"rand"_s), u"60"_s);
        m_api->idUnitateLucru = 102;
        await(m_api->incadrareMacheteT4(5, 61));
        const QUrlQuery q = ultima(u"machete_t4_detaliu"_s).query;
        QCOMPARE(q.queryItemValue(u"rand"_s), u"61"_s);
        QCOMPARE(q.queryItemValue(u"id_unit_sc"_s), u"102"_s);
        QCOMPARE(q.queryItemValue(u"id_an_scolar"_s), u"5"_s);
    }

    void downloadsOneWorkbookOrTheZip()
    {
        // An xlsx workbook is itself a ZIP archive, so both downloads begin with "PK". An empty
        // template name asks for the whole archive and must leave the fisier key out. Entry names
        // are stored uncompressed in a ZIP, which is why the raw bytes can be searched for one.
        const QByteArray xlsx = await(m_api->mruDescarca(5, u"T2"_s));
        QVERIFY(xlsx.startsWith("PK"));
        QCOMPARE(ultima(u"mru_descarca"_s).query.queryItemValue(u"fisier"_s), u"T2"_s);
        const QByteArray zip = await(m_api->mruDescarca(5, QString()));
        QVERIFY(zip.startsWith("PK"));
        QVERIFY(zip.contains("T4_total4.xlsx"));
        QVERIFY(!ultima(u"mru_descarca"_s).query.hasQueryItem(u"fisier"_s));
    }

    // A 200 is the file as it came unless the server refused; the other statuses are errors.
    void readsADownloadReplyByItsStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("mesaj");
        // A null mesaj marks a row whose body must be returned unchanged; any other row names the
        // error expected. With no envelope to read, as in the 404 row, the message is built from
        // the status.
        QTest::newRow("500 envelope") << 500 << QByteArray(R"({"success":false,"message":"Macheta lipsește."})")
                                      << u"Macheta lipsește."_s;
        QTest::newRow("404 empty") << 404 << QByteArray() << u"Eroare server (HTTP 404)."_s;
        QTest::newRow("200 refused") << 200 << QByteArray(R"({"success":false,"message":"An blocat."})")
                                     << u"An blocat."_s;
        QTest::newRow("200 not an archive") << 200 << QByteArray("<html>") << QString();
    }
    void readsADownloadReplyByItsStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(u"mru_descarca"_s, fault(status, corp));
        if (mesaj.isNull())
            QCOMPARE(await(m_api->mruDescarca(5, u"T1"_s)), corp);
        else
            QCOMPARE(mesajApiMru(m_api->mruDescarca(5, u"T1"_s)), mesaj);
    }

    void aDownloadStopsAtItsLimit()
    {
        // The reply itself would be acceptable, status 200 and a "PK" body, so an error can come
        // only from the 300 ms limit. The error's wording is left open.
        m_api->limiteFisiere.mruDescarca = std::chrono::milliseconds(300);
        m_demo.server.injectFault(u"mru_descarca"_s, fault(200, "PK", 3000));
        QVERIFY(mesajApiMru(m_api->mruDescarca(5, QString())) != u"(nicio eroare)"_s);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    void theCountyPlanGoesToTheAllocationScriptWithoutAUnit()
    {
        // A unit is set on purpose, to prove that the county plan leaves it out. The report name
        // c_plan_cadru selects a different action and script and is not sent as raport, whereas
        // cadre_varsta below travels as that parameter.
        m_api->idUnitateLucru = 101;
        await(m_api->mruRaport(5, u"c_plan_cadru"_s));
        const demo::RecordedRequest plan = ultima(u"mru_plan_cadru_judet"_s);
        QVERIFY(plan.path.endsWith(u"incadrare/incadrare_api.php"_s));
        QVERIFY(!plan.query.hasQueryItem(u"id_unit_sc"_s));
        QVERIFY(!plan.query.hasQueryItem(u"raport"_s));
        QCOMPARE(plan.query.queryItemValue(u"id_an_scolar"_s), u"5"_s);

        const QJsonObject raport = await(m_api->mruRaport(5, u"cadre_varsta"_s));
        QCOMPARE(ultima(u"mru_raport"_s).query.queryItemValue(u"raport"_s), u"cadre_varsta"_s);
        QVERIFY(raport.value(u"randuri"_s).isArray());
        QCOMPARE(await(m_api->mruRapoarte()).size(), 5);
        QCOMPARE(await(m_api->mruRaportDetaliu(5, u"2810309044566"_s)).size(), 1);
        QCOMPARE(ultima(u"mru_raport_detaliu"_s).query.queryItemValue(u"cnp"_s), u"2810309044566"_s);
    }

    void aReportReadsAFailedReplyOfAnyStatus()
    {
        // The server's own message must win over a generic one even though the status is 500.
        m_demo.server.injectFault(u"mru_raport"_s, fault(500, R"({"success":false,"message":"Raport indisponibil."})"));
        QCOMPARE(mesajApiMru(m_api->mruRaport(5, u"x"_s)), u"Raport indisponibil."_s);
    }

    void onlyTheCountysMruAccountIsAnswered()
    {
        // Both clients claim the same user type as m_api, so the refusals follow from the session
        // behind the token: first a school's, then another county's. Separate clients keep m_api's
        // sign-in intact.
        TestApiMru scoala(m_demo.baseUrl());
        scoala.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
        QCOMPARE(mesajApiMru(scoala.mruAni()), u"Doar serviciul MRU al județului are acces."_s);
        TestApiMru altJudet(m_demo.baseUrl());
        altJudet.setAuth(sesiuneMru(m_demo.server, u"bc"_s), u"bc"_s, UserType::veridan3);
        QCOMPARE(mesajApiMru(altJudet.mruRezultate(5)), u"Doar serviciul MRU al județului are acces."_s);
    }

    void aSchoolReadsOnlyItsOwnTemplates()
    {
        TestApiMru scoala(m_demo.baseUrl());
        scoala.setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
        // With no working unit set the request names none, yet templates come back for the
        // school's session. Naming unit 102 with the session of 101 is refused.
        const QJsonObject proprii = await(scoala.incadrareMachete(5));
        QVERIFY(!proprii.value(u"fisiere"_s).toArray().isEmpty());
        QVERIFY(!ultima(u"machete_mec"_s).query.hasQueryItem(u"id_unit_sc"_s));
        scoala.idUnitateLucru = 102;
        QCOMPARE(mesajApiMru(scoala.incadrareMachete(5)), u"Unitatea nu este a contului."_s);
    }

    void unitsLocksAndSignatoriesTravelAsTheServerReadsThem()
    {
        const QList<QJsonObject> unitati = await(m_api->mruUnitati(5));
        QCOMPARE(ultima(u"mru_unitati"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(unitati.size(), 12);
        // Chairs come from the staff allocation of that year.
        const auto catedre = [&](int id) {
            for (const QJsonObject &u : unitati)
                if (u.value(u"id_unit_sc"_s).toInt() == id)
                    return u.value(u"nr_catedre"_s).toInt();
            // A unit missing from the list gives -1, which keeps it distinct from one listed with
            // 0 chairs.
            return -1;
        };
        QCOMPARE(catedre(101), 6);
        QCOMPARE(catedre(102), 1);
        QCOMPARE(catedre(103), 0);

        await(m_api->mruBlocareSeteaza(6, u"verificat"_s, true, {103, 104}));
        const QJsonObject corp = ultima(u"mru_blocare_seteaza"_s).json.toObject();
        QCOMPARE(corp.value(u"id_an_scolar"_s), QJsonValue(6));
        QCOMPARE(corp.value(u"camp"_s), QJsonValue(u"verificat"_s));
        // The bool argument travels as the number 1 or 0, not as a JSON true or false.
        QCOMPARE(corp.value(u"valoare"_s), QJsonValue(1));
        QCOMPARE(corp.value(u"unitati"_s), QJsonValue(QJsonArray{103, 104}));
        // Kept per year: the other year is untouched.
        int verificate6 = 0;
        // Units 103 and 104 add 1 each, giving 2. toInt yields 0 for a JSON string, so the field
        // has to arrive as a number, unlike an_curent, which is read as text.
        for (const QJsonObject &u : await(m_api->mruUnitati(6)))
            verificate6 += u.value(u"verificat"_s).toInt();
        QCOMPARE(verificate6, 2);
        await(m_api->mruBlocareSeteaza(6, u"verificat"_s, false, {103, 104}));
        QCOMPARE(ultima(u"mru_blocare_seteaza"_s).json.toObject().value(u"valoare"_s), QJsonValue(0));
        QCOMPARE(mesajApiMru(m_api->mruBlocareSeteaza(6, u"blocat"_s, true, {999})),
                 u"Unitatea nu aparține județului."_s);

        // The type of date depends on the data: an array when the year has no row, an object when
        // it has one. Code reading it must allow for both.
        QVERIFY(await(m_api->mruDateAn(6)).value(u"date"_s).isArray());   // no row yet
        QCOMPARE(await(m_api->mruDateAn(5)).value(u"date"_s).toObject().value(u"general"_s).toString(),
                 u"Popescu Maria"_s);
        QCOMPARE(ultima(u"mru_date_an"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        // Blank fields are sent as empty strings and not dropped, since the whole object is
        // compared with what the server received. Reading year 3 back then shows that the row was
        // stored.
        const QJsonObject rand{{u"id_an_scolar"_s, 3}, {u"general"_s, u"A"_s}, {u"general1"_s, u""_s},
                               {u"general2"_s, u""_s},  {u"mru"_s, u""_s},     {u"presedinte"_s, u"B"_s},
                               {u"vice"_s, u""_s},      {u"secretar"_s, u""_s}, {u"data1"_s, u"2023-09-02"_s},
                               {u"data2"_s, u""_s}};
        awaitVoid(m_api->mruDateAnSalveaza(rand));
        QCOMPARE(ultima(u"mru_date_an_salveaza"_s).json.toObject(), rand);
        QCOMPARE(await(m_api->mruDateAn(3)).value(u"date"_s).toObject().value(u"data1"_s).toString(), u"2023-09-02"_s);
    }

    void theHrServiceReadsAndPrintsOnlyTheCountysUnits()
    {
        // Unit 104 can be read by this account, but deleting a chair there is refused; unit 999
        // cannot even be read.
        m_api->idUnitateLucru = 104;
        QVERIFY(await(m_api->incadrareCatedre(5)).value(u"catedre"_s).isArray());
        QCOMPARE(mesajApiMru(m_api->incadrareCatedraSterge(5, 601, true)),
                 u"Inspectoratul vede încadrarea unităţii doar pentru citire."_s);
        m_api->idUnitateLucru = 999;
        QCOMPARE(mesajApiMru(m_api->incadrareCatedre(5)), u"Unitatea nu aparţine judeţului dvs."_s);
        // The PDF call takes its unit as an argument, so the working unit is cleared to show that
        // it is not needed.
        m_api->idUnitateLucru.reset();
        QVERIFY(await(m_api->getIncadrarePdfBytes(5, 105, u"incadrare_vacante"_s)).startsWith("%PDF"));
        QCOMPARE(mesajApiMru(m_api->getIncadrarePdfBytes(5, 999, u"incadrare_fisa"_s)),
                 u"Unitatea sau judeţul nu sunt ale contului."_s);
    }
};

// The tests need an event loop for the network but no windows, so the GUI-less main is enough. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstApiMru)
#include "tst_api_mru.moc"
