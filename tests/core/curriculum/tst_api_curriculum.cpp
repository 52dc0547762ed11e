/*
 * Sends the calls of ApiCurriculum and ApiMru to a local demo server and checks both ends: the
 * recorded query or body, and the parsed answer or error. One client with a curriculum session
 * serves the slots, except the last, which opens a session for each row. Injected faults replace
 * the server's own answer where a refusal, an odd body or a delay is needed. Requests, faults and
 * time limits are reset before each slot, so the slots do not lean on one another.
 */
#include "core/api/api_curriculum.h"
#include "core/api/api_mru.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Joins the two request groups in one client. Naming ApiCore in the initialiser list works because
// it is a virtual base: both groups share a single core, so one setAuth call serves the curriculum
// and the mru requests alike.
class TestApiCurriculum final : public ApiCurriculum, public ApiMru
{
public:
    explicit TestApiCurriculum(QString base) : ApiCore(std::move(base)) {}
};

// Opens a session and returns only its token. County and user type are fixed; mod alone varies,
// and it decides which actions the server answers, as the last slot shows.
QString sesiuneCurriculum(demo::DemoServer &server, const QString &mod)
{
    demo::Session s;
    s.judet = u"dd"_s;
    s.tip = u"veridan3"_s;
    s.mod = mod;
    return server.openSession(s).token;
}

// Awaits the task and turns its outcome into text: the message of an AppError, or a fixed marker
// when nothing was thrown. The task's value is dropped, and an exception of another kind passes
// through and fails the slot.
template<typename T>
QString mesajApiCurriculum(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

} // namespace

// The curriculum service's requests as they leave and how the stand-in answers them.
class TstApiCurriculum : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<TestApiCurriculum> m_api;

    // Reads from the server's record, so it must be called after the await that sent the request;
    // with several requests of one action it gives the latest.
    demo::RecordedRequest ultima(const QString &action) { return m_demo.server.last(action); }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiCurriculum>(m_demo.baseUrl());
        m_api->setAuth(sesiuneCurriculum(m_demo.server, u"curriculum"_s), u"dd"_s, UserType::veridan3);
    }
    // Without this reset an unused fault, or the 300 ms limit set in waitsItsLimits, would reach
    // the next slot. Assigning {} brings back the default limits, which waitsItsLimits compares
    // first.
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_api->limiteFisiere = {};
    }

    void readsTheNomenclatureTheCatalogueAndTheYears()
    {
        const QJsonObject d = await(m_api->curriculumDiscipline());
        QVERIFY(d.value(u"discipline"_s).toArray().size() >= 6);
        QVERIFY(d.value(u"clasificari"_s).isArray());
        QCOMPARE(await(m_api->curriculumRapoarte()).size(), 3);
        QCOMPARE(await(m_api->mruAni()).size(), 3);
    }

    void aReportSendsTheIdsJoined()
    {
        const QJsonObject r = await(m_api->curriculumRaport(5, u"ore_discipline"_s, {12, 15, 30}, false));
        const demo::RecordedRequest cerere = ultima(u"curriculum_raport"_s);
        // FullyDecoded turns a percent-encoded comma back into a plain one, so the check does not
        // depend on how the list was encoded.
        QCOMPARE(cerere.query.queryItemValue(u"discipline"_s, QUrl::FullyDecoded), u"12,15,30"_s);
        QCOMPARE(cerere.query.queryItemValue(u"raport"_s), u"ore_discipline"_s);
        QCOMPARE(cerere.query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        // Only the rows of the disciplines asked for, and a total in the summary.
        for (const QJsonValue &v : r.value(u"randuri"_s).toArray())
            QVERIFY(QList<int>({12, 15, 30}).contains(v.toObject().value(u"id_disciplina"_s).toInt()));
        const QJsonArray sumar = r.value(u"sumar"_s).toObject().value(u"randuri"_s).toArray();
        // The total is the last summary row, told from the others by its _total flag.
        QVERIFY(sumar.last().toObject().value(u"_total"_s).toBool());
    }

    void theFrameworkPlanGoesToTheAllocationScript()
    {
        // The final true sends the report to another script, under the action
        // mru_plan_cadru_judet. The action already says which report is meant, so raport is left
        // out of the query.
        const QJsonObject r = await(m_api->curriculumRaport(5, u"plan_cadru"_s, {12}, true));
        const demo::RecordedRequest cerere = ultima(u"mru_plan_cadru_judet"_s);
        QVERIFY(cerere.path.endsWith(u"incadrare/incadrare_api.php"_s));
        QVERIFY(!cerere.query.hasQueryItem(u"raport"_s));
        QCOMPARE(cerere.query.queryItemValue(u"discipline"_s, QUrl::FullyDecoded), u"12"_s);
        QCOMPARE(r.value(u"randuri"_s).toArray().size(), 1);
        // An empty id list still sends the discipline key with an empty value. Both checks are
        // needed, because queryItemValue returns an empty string for a missing key as well.
        await(m_api->curriculumRaport(5, u"plan_cadru"_s, {}, true));
        QVERIFY(ultima(u"mru_plan_cadru_judet"_s).query.hasQueryItem(u"discipline"_s));
        QCOMPARE(ultima(u"mru_plan_cadru_judet"_s).query.queryItemValue(u"discipline"_s, QUrl::FullyDecoded), QString());
    }

    void aReportReadsAFailedReplyOfAnyStatus()
    {
        // The status is 500, yet the caller sees the message of the JSON body and no text about
        // the status.
        m_demo.server.injectFault(u"curriculum_raport"_s, fault(500, R"({"success":false,"message":"Indisponibil."})"));
        QCOMPARE(mesajApiCurriculum(m_api->curriculumRaport(5, u"x"_s, {12}, false)), u"Indisponibil."_s);
    }

    // A 200 is the file as it came, whatever it holds, unless the server refused.
    void filesAreHandedBackUnlessRefused()
    {
        const QJsonObject corp{{u"titlu"_s, u"T"_s}, {u"coloane"_s, QJsonArray{QJsonObject{{u"k"_s, u"nume"_s}}}},
                               {u"randuri"_s, QJsonArray{}}};
        QVERIFY(await(m_api->curriculumRaportFisier(corp, u"pdf"_s)).startsWith("%PDF-"));
        // The report body must reach the server unchanged, as JSON; only the action name carries
        // the format.
        QCOMPARE(ultima(u"curriculum_raport_pdf"_s).json.toObject(), corp);
        QVERIFY(await(m_api->curriculumRaportFisier(corp, u"xlsx"_s)).startsWith("PK"));
        // With status 200 only the body can reveal a refusal. success false gives the reply's own
        // message, or Eroare server when it has none.
        m_demo.server.injectFault(u"curriculum_raport_pdf"_s, fault(200, R"({"success":false,"message":"Fără date."})"));
        QCOMPARE(mesajApiCurriculum(m_api->curriculumRaportFisier(corp, u"pdf"_s)), u"Fără date."_s);
        m_demo.server.injectFault(u"curriculum_raport_xlsx"_s, fault(200, R"({"success":false})"));
        QCOMPARE(mesajApiCurriculum(m_api->curriculumRaportFisier(corp, u"xlsx"_s)), u"Eroare server"_s);
        // The bytes are not matched against the format asked for: a PDF body comes back from an
        // xlsx request as it is, and so does JSON that says success true.
        m_demo.server.injectFault(u"curriculum_raport_xlsx"_s, fault(200, "%PDF-1.4"));
        QCOMPARE(await(m_api->curriculumRaportFisier(corp, u"xlsx"_s)), QByteArray("%PDF-1.4"));
        m_demo.server.injectFault(u"curriculum_raport_pdf"_s, fault(200, R"({"success":true})"));
        QCOMPARE(await(m_api->curriculumRaportFisier(corp, u"pdf"_s)), QByteArray(R"({"success":true})"));
        // An empty body offers no message, so the text is built from the status, here 502.
        m_demo.server.injectFault(u"curriculum_raport_pdf"_s, fault(502, ""));
        QCOMPARE(mesajApiCurriculum(m_api->curriculumRaportFisier(corp, u"pdf"_s)), u"Eroare server (HTTP 502)."_s);
    }

    void waitsItsLimits()
    {
        QCOMPARE(m_api->limiteFisiere.curriculumRaport, std::chrono::seconds(360));
        QCOMPARE(m_api->limiteFisiere.curriculumFisier, std::chrono::seconds(180));
        // The limit of 300 ms lies far below the delay of 3000 given to the fault, so the limit
        // runs out first and the error is a receive timeout.
        m_api->limiteFisiere.curriculumFisier = std::chrono::milliseconds(300);
        m_demo.server.injectFault(u"curriculum_raport_pdf"_s, fault(200, "%PDF-", 3000));
        try {
            await(m_api->curriculumRaportFisier(QJsonObject{}, u"pdf"_s));
            QFAIL("a stalled file must time out");
        } catch (const net::TransportError &e) {
            QCOMPARE(e.kind(), net::TransportError::Kind::ReceiveTimeout);
        }
        // Waits for the server to finish the stalled reply, so the delay does not run on into the
        // next slot.
        QTRY_VERIFY(m_demo.server.stallsOver());
    }

    void eachServiceReadsOnlyItsOwnActions_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<bool>("raspunde");
        QTest::newRow("hr reads no curriculum") << u"mru"_s << u"curriculum_discipline"_s << false;
        QTest::newRow("curriculum reads no hr reports") << u"curriculum"_s << u"mru_rapoarte"_s << false;
        QTest::newRow("accounting reads the years") << u"contabilitate"_s << u"mru_ani"_s << true;
        QTest::newRow("a school reads no curriculum") << u"secretar"_s << u"curriculum_rapoarte"_s << false;
    }
    void eachServiceReadsOnlyItsOwnActions()
    {
        QFETCH(QString, mod);
        QFETCH(QString, actiune);
        QFETCH(bool, raspunde);
        // Each row needs its own session, and changing the login of m_api would leave the other
        // slots with the wrong one.
        TestApiCurriculum api(m_demo.baseUrl());
        api.setAuth(sesiuneCurriculum(m_demo.server, mod), u"dd"_s, UserType::veridan3);
        QString mesaj;
        if (actiune == u"curriculum_discipline")
            mesaj = mesajApiCurriculum(api.curriculumDiscipline());
        else if (actiune == u"curriculum_rapoarte")
            mesaj = mesajApiCurriculum(api.curriculumRapoarte());
        else if (actiune == u"mru_rapoarte")
            mesaj = mesajApiCurriculum(api.mruRapoarte());
        else
            mesaj = mesajApiCurriculum(api.mruAni());
        // Compares only whether an error came, so a row does not depend on the wording of the
        // refusal.
        QCOMPARE(mesaj == u"(nicio eroare)"_s, raspunde);
    }
};

QTEST_GUILESS_MAIN(TstApiCurriculum)
#include "tst_api_curriculum.moc"
