/*
 * Checks the client call that brings the bell's calendar from the school server, then feeds the
 * reply to a bell service to see what it would ring. One demo server and one client serve the
 * whole class; init clears recorded requests and injected faults and signs in again before each
 * test. The tests cover the request sent, a programme saved through the timetable calls and read
 * back as a calendar, refusals by role and unit, and the messages made from bad replies.
 */
#include "clopotel_fixtura.h"

#include "core/api/api_gen_orar.h"
#include "platform/system/app_error.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class ApiGenOrarTest final : public ApiGenOrar
{
public:
    // ApiCore is a virtual base, so the most derived class has to construct it; the address could
    // not be passed through ApiGenOrar.
    explicit ApiGenOrarTest(QString base) : ApiCore(std::move(base)) {}
};

} // namespace

class TstClopotelCalendarApi : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiGenOrarTest> m_api;

    // The client is set to veridan3 whatever tip says; what varies is the session behind the
    // token, which is how a test presents another role or unit with the same call.
    void signIn(const QString &tip, int idUnitate)
    {
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = tip;
        session.idUnitate = idUnitate;
        m_api->setAuth(m_demo.server.openSession(session).token, u"dd"_s, UserType::veridan3);
    }

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<ApiGenOrarTest>(m_demo.baseUrl()); }
    void init()
    {
        // The server outlives each test, so last() could otherwise return an earlier test's
        // request, and a leftover fault could answer the wrong one.
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        signIn(u"veridan3"_s, 101);
    }

    void calendarOfTheUnit()
    {
        const test_fixture::AziFixat azi(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), m_demo.server);
        const QJsonObject data = await(m_api->genOrarClopotelCalendar(7));
        const auto sent = m_demo.server.last(u"clopotel_calendar"_s);
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, u"/cataloage/api/veridan3/gen_orar/gen_orar_api.php"_s);
        QCOMPARE(sent.query.queryItemValue(u"id_an_scolar"_s), u"7"_s);
        QCOMPARE(sent.header("X-Judet"), QByteArray("dd"));
        QCOMPARE(data.value(u"program"_s).toArray().size(), 2);
        QCOMPARE(data.value(u"interval_zile"_s).toArray().size(), 5);

        // What the bell makes of it: the main seat has a long break after lesson 3, today lies
        // inside the first module, the gap before the second is a holiday.
        ClopotelFixtura f;
        // The same moment as the one given to azi, so that the server's data and the bell agree on
        // what today is.
        f.acum = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
        awaitVoid(f.s().actualizeazaCalendar(data));
        QCOMPARE(f.s().variante().size(), 2);
        QCOMPARE(f.s().pauzaMareDupaOra(), 3);
        // nullopt means there is no reason to stay silent on that day; a silent day gives its
        // reason as text.
        QCOMPARE(f.s().motivFaraSunet(QDate(2026, 3, 10)), std::nullopt);
        QCOMPARE(f.s().motivFaraSunet(QDate(2026, 4, 14)), std::optional(u"vacanță"_s));
    }

    // The bell reads the school's own records: the programme as the timetable builder saved it
    // and the attendance book's free days.
    void theProgrammeSavedInTheTimetableBuilderRings()
    {
        const test_fixture::AziFixat azi(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), m_demo.server);
        // The programme as it stood, kept so it can be put back on the shared server.
        const QJsonArray inainte = await(m_api->genOrarProgramLista(7)).value(u"program"_s).toArray();
        QCOMPARE(inainte.size(), 2);
        // With 45-minute lessons and 5-minute breaks, a start at 07:30 puts the second lesson at
        // 07:30 + 50 minutes = 08:20; nr_ore_max 6 gives the six lessons checked below.
        const QJsonArray program{QJsonObject{{u"structura"_s, QString()}, {u"schimb"_s, 1}, {u"ora_start"_s, u"07:30"_s},
                                             {u"durata_ora"_s, 45}, {u"pauza_min"_s, 5}, {u"nr_ore_max"_s, 6}}};
        await(m_api->genOrarProgramSalveaza(7, {}, 22, 12, 2, 9, program));
        const QJsonObject data = await(m_api->genOrarClopotelCalendar(7));
        // Restored before the checks that follow, because a failing QCOMPARE returns from the test
        // at once and would leave the changed programme behind for later calls.
        await(m_api->genOrarProgramSalveaza(7, {}, 22, 12, 2, 9, inainte));
        QCOMPARE(data.value(u"program"_s).toArray(), program);

        const QJsonArray libere = data.value(u"zile_libere"_s).toArray();
        // A single free day has the same date as start and stop.
        QVERIFY(libere.contains(QJsonObject{{u"start"_s, u"2025-12-25"_s}, {u"stop"_s, u"2025-12-25"_s}, {u"motiv"_s, u"Crăciunul"_s}}));

        ClopotelFixtura f;
        f.acum = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
        awaitVoid(f.s().actualizeazaCalendar(data));
        QCOMPARE(f.s().ore().size(), 6);
        QCOMPARE(ClopotelService::hhmm(f.s().ore().first().start), u"07:30"_s);
        QCOMPARE(ClopotelService::hhmm(f.s().ore().at(1).start), u"08:20"_s);
        // The reason joins a fixed prefix with the free day's own motiv.
        QCOMPARE(f.s().motivFaraSunet(QDate(2026, 1, 6)), std::optional(u"zi liberă — Boboteaza"_s));
    }

    void outsideItsScopeIsRefused()
    {
        // A unit that does have a bell, but a role that may not read it; the next sign-in has the
        // right role and no unit.
        signIn(u"cadre"_s, 101);
        QVERIFY_THROWS_EXCEPTION(ApiMesajError, await(m_api->genOrarClopotelCalendar(7)));
        signIn(u"veridan3"_s, 0);   // the inspectorate has no bell
        try {
            await(m_api->genOrarClopotelCalendar(7));
            // Reached only if the call returned normally; without it a missing refusal would pass
            // unnoticed.
            QFAIL("no refusal");
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), u"Programul clopoțelului este doar al unităților școlare."_s);
        }
    }

    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");   // empty: an empty map
        QTest::newRow("data null") << 200 << QByteArray(R"({"success":true,"data":null})") << QString();
        QTest::newRow("refused with message") << 200 << QByteArray(R"({"success":false,"message":"Fără program"})")
                                              << u"Fără program"_s;
        // With no message in the reply, the client makes one from the HTTP status; a body that is
        // not JSON gets a different wording, as in the next row.
        QTest::newRow("refused without message") << 500 << QByteArray(R"({"success":false})")
                                                 << u"Eroare generator orar (HTTP 500)."_s;
        QTest::newRow("not JSON") << 502 << QByteArray("<html>Bad gateway</html>")
                                  << u"Eroare server (HTTP 502) la generatorul de orar."_s;
    }
    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        // A body that does not begin with a brace is served as text/html, so the last row looks
        // like a gateway's error page.
        m_demo.server.injectFault(u"clopotel_calendar"_s,
                                  body.startsWith('{') ? fault(status, body) : fault(status, body, "text/html"));
        try {
            const QJsonObject data = await(m_api->genOrarClopotelCalendar(1));
            // Both outcomes are checked: a row that expects a message fails here if nothing was
            // thrown, and the row that expects an empty map fails in the catch if something was.
            QVERIFY(mesaj.isEmpty());
            QVERIFY(data.isEmpty());
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), mesaj);
        }
    }
};

QTEST_GUILESS_MAIN(TstClopotelCalendarApi)
#include "tst_clopotel_calendar_api.moc"
