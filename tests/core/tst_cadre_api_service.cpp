/*
 * Drives CadreApiService against an in-process demo server and checks two things: how each reply
 * is turned into a result or an error, and what exactly goes out in queries, headers and bodies.
 * One session is opened at the start, and its token is shared by the client under test and by the
 * global ApiService. Most tests plan a server reply with injectFault, make one call, reduce its
 * end to a short string through outcome, and compare that with the expected column of a table.
 * Tests of outgoing data read the server's record of the last request instead. Some tests plan no
 * reply and rely on the demo server's own data, so they depend on the session opened first and on
 * the counts that data holds.
 */
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"

#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The session, the client and the direct sign-in tests must agree on this number: the same token
// used with another number is answered with 403, as refusesAnotherTeacherAndForeignClasses shows.
const QString kCnp = u"2810309044566"_s;

using test_fixture::fault;

// QJsonObject keeps its keys sorted, so this text says nothing about the order in which keys
// arrived. It serves for results with few keys; tests about order compare the recorded bytes of
// the body instead.
QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// How a call ended: its result in short, "M:" and the message, "T" for a transport
// failure, "X" for a reply that cannot be read.
template<typename T, typename Show>
QString outcome(QCoro::Task<T> &&task, Show show)
{
    // The three failures get different letters, so a table row can tell a refusal with a text from
    // a lost call and from an unreadable reply. An exception of another type passes through to the
    // test.
    try {
        // The show function runs for a normal result alone, and what it returns must convert to
        // QString. A void task has nothing to hand it, which is why such calls are wrapped in done
        // first.
        return show(await(std::move(task)));
    } catch (const ApiMesajError &error) {
        return u"M:"_s + error.message();
    } catch (const net::TransportError &) {
        return u"T"_s;
    } catch (const ApiRaspunsInvalid &) {
        return u"X"_s;
    }
}

// Turns a task without a value into one that yields true, so that outcome has a result to show. An
// exception from the inner task passes through the co_await unchanged and still reaches the
// handlers in outcome.
QCoro::Task<bool> done(QCoro::Task<> task)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame and stays valid
    // while the inner call is suspended.
    co_await std::move(task);
    co_return true;
}

// Counts instead of fetching, because reading one header by name cannot show that it was sent
// twice. Names are compared without regard to case, as HTTP header names are, so "x-cnp" and
// "X-Cnp" together count as 2.
int headerCount(const demo::RecordedRequest &r, const QByteArray &name)
{
    int count = 0;
    for (const auto &[key, value] : r.headers)
        count += key.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

// The class used wherever a call takes a ClassRoom. The values are positional, so their order must
// follow the struct. In the requests 101 turns up as id_unit_sc, 5 as anull, 99 as judet_id, and
// 5011 as id_clasa or numar_clasa depending on the call.
ClassRoom clasaDemo()
{
    return ClassRoom{11, u"a V-a A"_s, 101, 5, 99, 5011, 4, u"Școala Gimnazială Nr. 1 Demo"_s};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, all on one object. The server,
// the token and the client therefore live through the whole run, and a test that changes the demo
// data leaves the change for the tests after it unless it undoes it.
class TstCadreApiService final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;   // before anything reaches ApiService::instance()
    // Kept apart from the client because tests also look for it in bodies and headers, replace it
    // with T before comparing, and build a second client with it.
    QString m_token;
    // Built in initTestCase and not in the constructor, since it needs the token that opening the
    // session yields.
    std::unique_ptr<CadreApiService> m_api;

    demo::DemoServer &server() { return fixture.server; }

private slots:
    // Runs once, before the first test. The steps depend on each other: the session gives the
    // token, and both the global service and the client are then set up with it.
    void initTestCase()
    {
        // Points QStandardPaths at separate test locations, so that a run does not touch the
        // user's own settings and data. It has to come before code that asks for those paths.
        QStandardPaths::setTestModeEnabled(true);
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = u"cadre"_s;
        session.cnp = kCnp;
        // The same unit as in clasaDemo, so that requests for that class belong to this session.
        session.idUnitate = 101;
        // passwordAndEmailAreKept starts from this password and sets it again at its end; a change
        // here has to be made there too.
        session.cont = QJsonObject{{u"parola"_s, u"demo1234"_s}, {u"email"_s, u"a@demo.ro"_s}};
        m_token = server().openSession(session).token;
        // The sign-in provider and the global service are separate from m_api.
        // passwordAndEmailAreKept repeats this call after signing out, to bring the shared state
        // back.
        ApiService::instance().setAuth(m_token, u"dd"_s, UserType::cadre);
        m_api = std::make_unique<CadreApiService>(u"dd"_s, m_token, kCnp);
    }

    // Qt Test calls this before each test and before each row of a table. Without it, a planned
    // reply that a call did not use up would meet the next row's request, and last() could return
    // a request recorded by an earlier test.
    void init()
    {
        server().clearFaults();
        server().clearRequests();
    }

    // The way column names a family of calls that read replies by the same rule, and one method
    // stands for each. Expected texts are those of outcome: "N=" with a list's size, "M:" with a
    // message, T or X, or the result itself.
    void readingWays_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QByteArray refuz = R"({"success": false, "message": "M"})";
        // A refusal on a lenient read is not an error: the message is dropped and the caller gets
        // an empty list. The same body makes the strict way throw with "M".
        QTest::newRow("lenient refused") << u"lenient"_s << 200 << refuz << u"N=0"_s;
        QTest::newRow("lenient read") << u"lenient"_s << 200
            << QByteArray(R"({"success": true, "data": {"grades": [{"id_note_catalog": 1, "nota": "9"}]}})") << u"N=1"_s;
        // This record has no id_note_catalog and gives the grade as a number. One record that
        // cannot be read ends the whole call; it is not skipped with the rest kept.
        QTest::newRow("lenient record that cannot be read") << u"lenient"_s << 200
            << QByteArray(R"({"success": true, "data": {"grades": [{"nota": 9}]}})") << u"X"_s;
        QTest::newRow("lenient element not an object") << u"lenient"_s << 200
            << QByteArray(R"({"success": true, "data": {"grades": [3]}})") << u"X"_s;
        QTest::newRow("lenient not JSON") << u"lenient"_s << 200 << QByteArray("<html>eroare</html>") << u"X"_s;
        // A reply that says it succeeded must bring its "data" object; only the key may be missing.
        QTest::newRow("lenient success without data") << u"lenient"_s << 200 << QByteArray(R"({"success": true})")
                                                      << u"X"_s;
        QTest::newRow("lenient data null") << u"lenient"_s << 200 << QByteArray(R"({"success": true, "data": null})")
                                           << u"X"_s;
        QTest::newRow("lenient data a list") << u"lenient"_s << 200 << QByteArray(R"({"success": true, "data": []})")
                                             << u"X"_s;
        QTest::newRow("lenient key missing") << u"lenient"_s << 200 << QByteArray(R"({"success": true, "data": {}})")
                                             << u"N=0"_s;
        // The body is the same refusal that reads as an empty list with status 200. With 500 the
        // status decides first and the body's message is not shown.
        QTest::newRow("lenient error status") << u"lenient"_s << 500 << refuz << u"T"_s;

        QTest::newRow("plain without data") << u"plain"_s << 200 << QByteArray(R"({"success": true})") << u"X"_s;
        // Two things in one row: "success": false is passed over because the data is there, and
        // the class with the negative number is dropped. Of 5, -3 and a class without a number,
        // two remain, hence N=2.
        QTest::newRow("plain ignores success") << u"plain"_s << 200
            << QByteArray(R"({"success": false, "data": {"classes": [{"numar_clasa": 5}, {"numar_clasa": -3}, {}]}})")
            << u"N=2"_s;

        // Without a message from the server the caller gets the client's own text; the next row
        // shows that a message, when sent, takes its place.
        QTest::newRow("strict success") << u"strict"_s << 200 << QByteArray(R"({"success": true})")
                                        << u"Parola a fost schimbată"_s;
        QTest::newRow("strict message") << u"strict"_s << 200 << QByteArray(R"({"success": true, "message": "Gata"})")
                                        << u"Gata"_s;
        QTest::newRow("strict refused") << u"strict"_s << 200 << QByteArray(R"({"success": false})") << u"M:Eroare"_s;
        QTest::newRow("strict refused with message") << u"strict"_s << 200 << refuz << u"M:M"_s;
        // The strict way wants a JSON true. The number 1 is taken as a refusal, and since no
        // message came with it the general text is used. The plain writes further down accept the
        // same 1.
        QTest::newRow("strict success as 1") << u"strict"_s << 200 << QByteArray(R"({"success": 1})") << u"M:Eroare"_s;

        QTest::newRow("script success") << u"script"_s << 200 << QByteArray(R"({"success": true})") << u"Șters"_s;
        QTest::newRow("script message") << u"script"_s << 200 << QByteArray(R"({"success": true, "message": "OK"})")
                                        << u"OK"_s;
        QTest::newRow("script refused") << u"script"_s << 200 << QByteArray(R"({"success": false})") << u"M:Eroare"_s;
        // A body that is not JSON is treated here as a refusal with the general text, not as an
        // unreadable reply. Callers of this way therefore get something to show instead of X.
        QTest::newRow("script not JSON") << u"script"_s << 200 << QByteArray("Fatal error") << u"M:Eroare"_s;
        QTest::newRow("script error status") << u"script"_s << 500 << refuz << u"T"_s;

        // Four refused entries with the reasons A, A, B and none. With status 422 they become "M:
        // A, B": the message, then each different reason once in order of appearance, and the
        // entry without a reason adds nothing.
        const QByteArray respinse =
            R"({"success": false, "message": "M", "data": {"respinse": [{"motiv": "A"}, {"motiv": "A"}, {"motiv": "B"}, {}]}})";
        QTest::newRow("work group 422 with reasons") << u"gv"_s << 422 << respinse << u"M:M: A, B"_s;
        // The same body with status 200 gives the message alone; the reasons are added for the 422
        // reply.
        QTest::newRow("work group 200 refused") << u"gv"_s << 200 << respinse << u"M:M"_s;
        // The body offers no message here, so the text is made from the status. With status 200
        // the same unreadable body gives the general text instead, as the next row shows.
        QTest::newRow("work group 500 not JSON") << u"gv"_s << 500 << QByteArray("oops")
                                                 << u"M:Serverul a răspuns cu eroare (HTTP 500)."_s;
        QTest::newRow("work group not JSON") << u"gv"_s << 200 << QByteArray("oops") << u"M:Eroare"_s;
        QTest::newRow("work group read") << u"gv"_s << 200
            << QByteArray(R"({"success": true, "data": {"grupe": [{"id": 1}, {"id": 2}]}})") << u"N=2"_s;

        // The raw way hands back the whole reply object. An empty body counts as an empty object,
        // but a body holding something other than an object is X.
        QTest::newRow("raw empty body") << u"raw"_s << 200 << QByteArray() << u"{}"_s;
        QTest::newRow("raw refusal is a result") << u"raw"_s << 200 << QByteArray(R"({"success":false})")
                                                 << u"{\"success\":false}"_s;
        QTest::newRow("raw not an object") << u"raw"_s << 200 << QByteArray("[1]") << u"X"_s;

        // The plain writes do not read "success": a write the server made is never shown as
        // failed. Only a plain "success": false is the server's refusal.
        QTest::newRow("grade refused") << u"write"_s << 200 << QByteArray(R"({"success": false, "message": "Catalog închis"})")
                                       << u"M:Catalog închis"_s;
        QTest::newRow("grade refused without message") << u"write"_s << 200 << QByteArray(R"({"success": false})")
                                                       << u"M:Eroare"_s;
        // A write returns the "data" object alone, without the envelope around it.
        QTest::newRow("grade saved") << u"write"_s << 200 << QByteArray(R"({"success": true, "data": {"id": 4}})")
                                     << u"{\"id\":4}"_s;
        QTest::newRow("grade without success") << u"write"_s << 200 << QByteArray(R"({"data": {"id_note_catalog": 4}})")
                                               << u"{\"id_note_catalog\":4}"_s;
        QTest::newRow("grade success 1") << u"write"_s << 200 << QByteArray(R"({"success": 1, "data": {"id": 4}})")
                                         << u"{\"id\":4}"_s;
        QTest::newRow("grade success 0") << u"write"_s << 200 << QByteArray(R"({"success": 0, "data": {"id": 4}})")
                                         << u"{\"id\":4}"_s;
        // The text "false" is not the JSON value false, so the write counts as done. There is no
        // "data" either, and that gives an empty object; it is X when "data" is present but is a
        // list, as two rows below.
        QTest::newRow("grade success \"false\"") << u"write"_s << 200 << QByteArray(R"({"success": "false"})")
                                                 << u"{}"_s;
        QTest::newRow("grade data not an object") << u"write"_s << 200 << QByteArray(R"({"data": [4]})") << u"X"_s;
        QTest::newRow("grade html page") << u"write"_s << 200 << QByteArray("<html><body>Eroare</body></html>")
                                         << u"X"_s;
        // The status outweighs the body: even a body that claims success is a transport failure
        // when it comes with 500.
        QTest::newRow("grade error status") << u"write"_s << 500 << QByteArray(R"({"success": true})") << u"T"_s;
        // The deletion returns no value, so the server's message is not passed on; "gata" comes
        // from this test's own lambda and means that nothing was thrown.
        QTest::newRow("deletion answered") << u"delete"_s << 200 << QByteArray(R"({"message": "Șters"})") << u"gata"_s;
        QTest::newRow("deletion empty object") << u"delete"_s << 200 << QByteArray("{}") << u"gata"_s;
        QTest::newRow("deletion refused") << u"delete"_s << 200
                                          << QByteArray(R"({"success": false, "message": "Absență motivată"})")
                                          << u"M:Absență motivată"_s;
        // An unreadable page is X here, while deleteMediePrimar turns the same text into the
        // general refusal. The two kinds of deletion must not be merged without choosing one of
        // these rules.
        QTest::newRow("deletion not JSON") << u"delete"_s << 200 << QByteArray("Fatal error") << u"X"_s;
    }
    // Plans the row's reply, makes the one call that belongs to the way, and compares how it
    // ended. The plain and lenient reads share the count lambda, the text results share the other.
    void readingWays()
    {
        QFETCH(QString, way);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // With no action named, the planned reply meets the next request whatever it asks for.
        // That lets one line serve all the branches below.
        server().injectFault(QString(), fault(status, body));

        // The return type is spelled out so that the lambda yields a real QString even in a build
        // where adding strings gives a lazy expression instead.
        const auto count = [](const auto &list) -> QString { return u"N="_s + QString::number(list.size()); };
        const auto text = [](const QString &t) { return t; };
        // Stays empty when no branch matches. Since no row expects an empty text, a new way
        // without a branch here fails at the comparison.
        QString got;
        if (way == u"lenient")
            got = outcome(m_api->getGrades(1), count);
        else if (way == u"plain")
            got = outcome(m_api->getClasses(), count);
        else if (way == u"strict")
            got = outcome(m_api->changePassword(u"a"_s, u"b"_s), text);
        else if (way == u"script")
            got = outcome(m_api->deleteMediePrimar(clasaDemo(), 1, 3), text);
        else if (way == u"gv")
            got = outcome(m_api->getGrupeVirtuale(), count);
        else if (way == u"raw")
            got = outcome(m_api->checkDiriginte(), compact);
        else if (way == u"write")
            got = outcome(m_api->addGrade(u"2026-12-01"_s, 21, 1, 10), compact);
        else if (way == u"delete")
            got = outcome(done(m_api->deleteAbsence(7)), [](bool) { return u"gata"_s; });
        QCOMPARE(got, expected);
    }

    // Every list read of the endpoint follows the same rule, not only the one the table above uses.
    void listReadsNeedData_data()
    {
        // Five reads with three replies each make fifteen rows, and two more follow. The rule they
        // pin: a refusal is an empty list, success without "data" is X, and a "data" object
        // without the list's key is an empty list again.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        for (const QString &op : {u"subjects"_s, u"grade_values"_s, u"students"_s, u"grades"_s, u"discipline"_s}) {
            // addRow formats its arguments in the printf manner, so the QString has to be turned
            // into a char pointer first. The operation in the name tells the rows apart when one
            // fails.
            QTest::addRow("%s refused", qPrintable(op)) << op << QByteArray(R"({"success": false})") << u"N=0"_s;
            QTest::addRow("%s without data", qPrintable(op)) << op << QByteArray(R"({"success": true})") << u"X"_s;
            QTest::addRow("%s empty data", qPrintable(op)) << op << QByteArray(R"({"success": true, "data": {}})")
                                                           << u"N=0"_s;
        }
        QTest::newRow("discipline listed") << u"discipline"_s
                                           << QByteArray(R"({"success": true, "data": {"discipline": [{"id": 1}, {"id": 2}]}})")
                                           << u"N=2"_s;
        // A pupil's whole record keeps its own rule: missing "data" is an empty object.
        QTest::newRow("all grades without data") << u"all_grades"_s << QByteArray(R"({"success": true})") << u"{}"_s;
    }
    // The last branch takes whatever the others do not name, at present all_grades. A new
    // operation needs its own branch before it, or it would silently test getStudentAllGrades.
    void listReadsNeedData()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server().injectFault(QString(), fault(200, body));
        const auto count = [](const auto &list) -> QString { return u"N="_s + QString::number(list.size()); };
        QString got;
        if (op == u"subjects")
            got = outcome(m_api->getSubjects(), count);
        else if (op == u"grade_values")
            got = outcome(m_api->getGradeValues(), count);
        else if (op == u"students")
            got = outcome(m_api->getStudents(clasaDemo()), count);
        else if (op == u"grades")
            got = outcome(m_api->getGrades(1), count);
        else if (op == u"discipline")
            got = outcome(m_api->getDiscipline(), count);
        else
            got = outcome(m_api->getStudentAllGrades(1), compact);
        QCOMPARE(got, expected);
    }

    // The bodies go out exactly so, keys in this order (the token shown as T).
    void bodiesInOrder_data()
    {
        // The expected column holds the raw bytes of the body as text. Key order matters here, so
        // a key added to a request must be added at the same place in its row.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("expected");
        // The call gives a date, a discipline, a pupil and a grade; semestrul, judet and token are
        // added by the client.
        QTest::newRow("add grade") << u"addGrade"_s
            << uR"({"id_elevi_siiir":1,"disciplina":21,"nota":10,"data":"2026-12-01","semestrul":1,"judet":"dd","token":"T"})"_s;
        // Session fields come first here and the changed values last, the opposite of adding a
        // grade. The grade's id, 4 in the call, is not part of the body.
        QTest::newRow("change grade") << u"updateGrade"_s << uR"({"judet":"dd","token":"T","nota":11,"data":"2026-12-02"})"_s;
        QTest::newRow("add absence") << u"addAbsence"_s
            << uR"({"id_elevi_siiir":1,"disciplina":21,"semestrul":1,"judet":"dd","data":"2026-12-01","token":"T"})"_s;
        // An empty date leaves the key out altogether instead of sending an empty text or null.
        QTest::newRow("add absence, no date") << u"addAbsenceFaraData"_s
            << uR"({"id_elevi_siiir":1,"disciplina":21,"semestrul":1,"judet":"dd","token":"T"})"_s;
        QTest::newRow("add discipline") << u"addDisciplina"_s << uR"({"denumire":"Robotică","judet":"dd","token":"T"})"_s;
        QTest::newRow("rename discipline") << u"renameDisciplina"_s
                                           << uR"({"judet":"dd","token":"T","denumire":"Robotică"})"_s;
        // A field passed as nullopt is not sent, so withdrawing a discipline does not touch its
        // name, and renaming it in the row above does not send "valid".
        QTest::newRow("withdraw discipline") << u"withdrawDisciplina"_s << uR"({"judet":"dd","token":"T","valid":0})"_s;
        QTest::newRow("password") << u"changePassword"_s << uR"({"parola_veche":"a","parola_noua":"b","judet":"dd"})"_s;
        QTest::newRow("e-mail") << u"updateEmail"_s << uR"({"email":"a@b.ro","judet":"dd"})"_s;
        // The observation calls name their action inside the body and carry neither the county nor
        // the token there. Their query has no county either, which the last check of bodiesInOrder
        // allows for.
        QTest::newRow("observations") << u"getObservatii"_s << uR"({"action":"get_observatii","elev_cnp":"C"})"_s;
        // The optional values were not given in the call, yet all three keys are sent: emoji and
        // mesaj as empty texts and tip as "neutru". The next row gives all three and they replace
        // the defaults in place.
        QTest::newRow("new observation, defaults") << u"addObservatie"_s
            << uR"({"action":"add_observatie","elev_cnp":"C","elev_nume":"POP ANA","id_clasa":5011,"id_unit_sc":101,"anull":5,"categorie":"Lăudat","emoji":"","tip":"neutru","mesaj":""})"_s;
        QTest::newRow("new observation, given") << u"addObservatieCu"_s
            << uR"({"action":"add_observatie","elev_cnp":"C","elev_nume":"POP ANA","id_clasa":5011,"id_unit_sc":101,"anull":5,"categorie":"Lăudat","emoji":"e","tip":"pozitiv","mesaj":"Bravo"})"_s;
        QTest::newRow("delete observation") << u"deleteObservatie"_s << uR"({"action":"delete_observatie","observatie_id":8})"_s;
        // The mark stays text with its decimal comma and goes out as it was given; turning it into
        // a number would change the body.
        QTest::newRow("re-sit mark") << u"saveCorigenta"_s
            << uR"({"anull":5,"id_unit_sc":101,"id_clasa":5011,"ordine":3,"id_elevi_siiir":1,"valoare":"5,50","judet":"dd","token":"T"})"_s;
        QTest::newRow("re-sit deletion") << u"deleteCorigenta"_s
            << uR"({"anull":5,"id_unit_sc":101,"id_clasa":5011,"ordine":3,"id_elevi_siiir":1,"judet":"dd","token":"T"})"_s;
        // The call is saveMediePrimar(c, 1, 2, 3): pupil 1, value 2, position 3. The value stands
        // before the position in the arguments but after it in the body, so the two integers are
        // easy to swap.
        QTest::newRow("primary average") << u"saveMediePrimar"_s
            << uR"({"anull":5,"id_unit_sc":101,"id_clasa":5011,"ordine":3,"id_elevi_siiir":1,"medie_calificativ":2,"judet":"dd","token":"T"})"_s;
        QTest::newRow("primary average deletion") << u"deleteMediePrimar"_s
            << uR"({"anull":5,"id_unit_sc":101,"id_clasa":5011,"ordine":3,"id_elevi_siiir":1,"judet":"dd","token":"T"})"_s;
        QTest::newRow("thesis") << u"saveTeza"_s
            << uR"({"id_elevi_siiir":1,"disciplina":21,"nota":10,"data":"2026-06-01","judet":"dd","token":"T"})"_s;
        QTest::newRow("thesis deletion") << u"deleteTeza"_s << uR"({"id_elevi_siiir":1,"disciplina":21,"judet":"dd","token":"T"})"_s;
        // The body holds nothing but the ids, in the order given; the county is still expected in
        // the query.
        QTest::newRow("excusing") << u"motiveaza"_s << uR"({"absente":[5,9]})"_s;
    }
    // Makes the call for its request alone. Reply, result and errors are ignored, and the server's
    // record is read afterwards.
    void bodiesInOrder()
    {
        QFETCH(QString, op);
        QFETCH(QString, expected);
        // One neutral reply for all operations. It does not suit each of them: getObservatii, for
        // one, finds no "data" in it and throws. The calls go through outcome for that reason,
        // which catches the error after the request has been recorded.
        server().injectFault(QString(), fault(200, R"({"success": true})"));
        const auto ignora = [](const auto &) { return QString(); };
        const ClassRoom c = clasaDemo();
        if (op == u"addGrade")
            outcome(m_api->addGrade(u"2026-12-01"_s, 21, 1, 10), ignora);
        else if (op == u"updateGrade")
            outcome(done(m_api->updateGrade(4, u"2026-12-02"_s, 11)), ignora);
        else if (op == u"addAbsence")
            outcome(m_api->addAbsence(u"2026-12-01"_s, 21, 1), ignora);
        else if (op == u"addAbsenceFaraData")
            outcome(m_api->addAbsence(QString(), 21, 1), ignora);
        else if (op == u"addDisciplina")
            outcome(m_api->addDisciplina(u"Robotică"_s), ignora);
        else if (op == u"renameDisciplina")
            outcome(done(m_api->updateDisciplina(21, u"Robotică"_s, std::nullopt)), ignora);
        else if (op == u"withdrawDisciplina")
            outcome(done(m_api->updateDisciplina(21, std::nullopt, 0)), ignora);
        else if (op == u"changePassword")
            outcome(m_api->changePassword(u"a"_s, u"b"_s), ignora);
        else if (op == u"updateEmail")
            outcome(m_api->updateEmail(u"a@b.ro"_s), ignora);
        else if (op == u"getObservatii")
            outcome(m_api->getObservatii(u"C"_s), ignora);
        else if (op == u"addObservatie")
            outcome(done(m_api->addObservatie(5, u"Lăudat"_s, u"C"_s, u"POP ANA"_s, 5011, 101)), ignora);
        else if (op == u"addObservatieCu")
            outcome(done(m_api->addObservatie(5, u"Lăudat"_s, u"C"_s, u"POP ANA"_s, 5011, 101,
                                              {u"e"_s, u"pozitiv"_s, u"Bravo"_s})),
                    ignora);
        else if (op == u"deleteObservatie")
            outcome(done(m_api->deleteObservatie(8)), ignora);
        else if (op == u"saveCorigenta")
            outcome(m_api->saveCorigenta(c, 1, 3, u"5,50"_s), ignora);
        else if (op == u"deleteCorigenta")
            outcome(m_api->deleteCorigenta(c, 1, 3), ignora);
        else if (op == u"saveMediePrimar")
            outcome(m_api->saveMediePrimar(c, 1, 2, 3), ignora);
        else if (op == u"deleteMediePrimar")
            outcome(m_api->deleteMediePrimar(c, 1, 3), ignora);
        else if (op == u"saveTeza")
            outcome(m_api->saveTeza(u"2026-06-01"_s, 21, 1, 10), ignora);
        else if (op == u"deleteTeza")
            outcome(m_api->deleteTeza(21, 1), ignora);
        else if (op == u"motiveaza")
            outcome(m_api->motiveazaAbsente({5, 9}), ignora);
        // Taken after the call has ended, so that the last recorded request is the one this row
        // made.
        const demo::RecordedRequest r = server().last();
        // The token belongs to the session opened for this run, so it is replaced by T before the
        // texts are compared.
        QCOMPARE(QString::fromUtf8(r.body).replace(m_token, u"T"_s), expected);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        // getObservatii is named separately because it ends in "ii" and so does not contain
        // "Observatie", which catches the add and delete calls. A query without the key gives an
        // empty value, equal to the QString() expected for these four.
        QCOMPARE(r.query.queryItemValue(u"judet"_s), op == u"getObservatii" || op.contains(u"Observatie") ? QString()
                                                                                                          : u"dd"_s);
    }

    void workGroupIds_data()
    {
        // Both operations return a number taken from "data": the group's id or the count of its
        // members.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected");
        // The id is accepted as text as well as a number: "31" gives 31 and 32 gives 32.
        QTest::newRow("id as text") << u"save"_s << QByteArray(R"({"success": true, "data": {"id": "31"}})") << 31;
        QTest::newRow("id as number") << u"save"_s << QByteArray(R"({"success": true, "data": {"id": 32}})") << 32;
        // Without an id the result is 0 and nothing is thrown, even when "data" itself is absent.
        // A caller that needs the id has to check for 0.
        QTest::newRow("no id") << u"save"_s << QByteArray(R"({"success": true, "data": {}})") << 0;
        QTest::newRow("no data") << u"save"_s << QByteArray(R"({"success": true})") << 0;
        QTest::newRow("members as text") << u"membri_set"_s << QByteArray(R"({"success": true, "data": {"nr_elevi": "4"}})")
                                         << 4;
        QTest::newRow("members missing") << u"membri_set"_s << QByteArray(R"({"success": true, "data": {}})") << 0;
    }
    void workGroupIds()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        server().injectFault(QString(), fault(200, body));
        // The calls are awaited directly, without outcome, as no row expects an error; one that
        // came would end the test. The nullopt in front means that no existing group is named, so
        // a new one is saved.
        const int got = op == u"save" ? await(m_api->saveGrupaVirtuala(std::nullopt, 21, u"Cerc"_s, std::nullopt))
                                      : await(m_api->setGrupaMembri(3, {1, 2}));
        QCOMPARE(got, expected);
    }

    // The first half compares two answers of the demo server with each other: the member list must
    // be as long as the count shown in the group list. The second half plans a refusal.
    void workGroupMembers()
    {
        const QList<GrupaVirtuala> grupe = await(m_api->getGrupeVirtuale());
        // Needed before at(0), which requires an entry. QVERIFY leaves the test when it fails, so
        // an empty list is reported and not indexed.
        QVERIFY(!grupe.isEmpty());
        const QList<GrupaMembru> membri = await(m_api->getGrupaMembri(grupe.at(0).id));
        QCOMPARE(membri.size(), grupe.at(0).nr_elevi);
        const demo::RecordedRequest r = server().last(u"membri"_s);
        QCOMPARE(r.query.queryItemValue(u"id"_s), QString::number(grupe.at(0).id));
        QCOMPARE(r.method, QByteArray("GET"));
        // A refusal throws here with the server's text, unlike the lenient reads, where it would
        // look like a group without members.
        server().injectFault(QString(), fault(200, R"({"success": false, "message": "Grupa nu există"})"));
        QCOMPARE(outcome(m_api->getGrupaMembri(99), [](const auto &) { return QString(); }), u"M:Grupa nu există"_s);
    }

    void mesajCadreWithoutConnection()
    {
        // Three requests in a row lose their connection, so a client that tries again finds it
        // gone on the second and third try as well. The message is optional to the caller, so the
        // result is nothing rather than an error.
        demo::Fault drop;
        drop.drop = true;
        drop.times = 3;
        server().injectFault(QString(), drop);
        QCOMPARE(await(m_api->getMesajCadre()), std::nullopt);
    }

    // The address and register saves do not judge their reply: only a plain false refuses, so
    // a write the server made never shows as failed.
    void formTutorSaves_data()
    {
        // Ten replies for each of the two saves, twenty rows. "Salvat" is the client's own text
        // for a reply that brings no usable message.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        for (const QString &op : {u"adresa"_s, u"registru"_s}) {
            QTest::addRow("%s message only", qPrintable(op))
                << op << QByteArray(R"({"message": "Adresa a fost salvată."})") << u"Adresa a fost salvată."_s;
            QTest::addRow("%s empty object", qPrintable(op)) << op << QByteArray("{}") << u"Salvat"_s;
            QTest::addRow("%s success 0", qPrintable(op)) << op << QByteArray(R"({"success": 0, "message": "Gata"})")
                                                          << u"Gata"_s;
            QTest::addRow("%s refused", qPrintable(op)) << op << QByteArray(R"({"success": false, "message": "Refuzat"})")
                                                        << u"M:Refuzat"_s;
            QTest::addRow("%s refused bare", qPrintable(op)) << op << QByteArray(R"({"success": false})") << u"M:Eroare"_s;
            // A message that is a number is shown as text, 5 as "5", while a null message in the
            // next row counts as absent.
            QTest::addRow("%s message not text", qPrintable(op)) << op << QByteArray(R"({"message": 5})") << u"5"_s;
            QTest::addRow("%s message null", qPrintable(op)) << op << QByteArray(R"({"message": null})") << u"Salvat"_s;
            // With status 200, a page, an empty body or a list all count as saved. The grade
            // writes treat an unreadable page as X, so the two reading rules have to stay apart.
            QTest::addRow("%s not JSON", qPrintable(op)) << op << QByteArray("<html>") << u"Salvat"_s;
            QTest::addRow("%s empty body", qPrintable(op)) << op << QByteArray() << u"Salvat"_s;
            QTest::addRow("%s a list", qPrintable(op)) << op << QByteArray("[1]") << u"Salvat"_s;
        }
    }
    void formTutorSaves()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server().injectFault(QString(), fault(200, body));
        const auto text = [](const QString &t) { return t; };
        // Built anew for each row, because the save writes the county and the token into the pairs
        // it is given, as bodiesKeepTheirOrder shows.
        json::PerechiOrdonate corp{{u"cnp"_s, u"1"_s}};
        const QString got = op == u"adresa" ? outcome(m_api->saveDiriginteAdresa(corp), text)
                                            : outcome(m_api->saveDiriginteRegistru(corp), text);
        QCOMPARE(got, expected);
    }
    // An HTTP failure stays a failure.
    void formTutorSavesFailOnHttpError()
    {
        // The body's message equals the text of a successful save on purpose: the result must
        // still be T, which shows that the status is judged before the message is read.
        server().injectFault(QString(), fault(500, R"({"message": "Salvat"})"));
        QCOMPARE(outcome(m_api->saveDiriginteAdresa(json::PerechiOrdonate{{u"cnp"_s, u"1"_s}}),
                         [](const QString &t) { return t; }),
                 u"T"_s);
    }

    // The bodies go out in the caller's order: "judet" takes the county code where it stands
    // (a form's own "judet" included), "token" or "clasa" go last; the caller sees the result,
    // the remark works on a copy.
    void bodiesKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("sent");     // the body's bytes, the token as T
        QTest::addColumn<QString>("caller");   // the caller's pairs afterwards
        // From cnp, judet "Bacău" and zona: the county is overwritten in its second place and the
        // token is added after zona. The same text serves both columns, as these three saves
        // change the caller's own pairs.
        const QString dupa = uR"({"cnp":"1","judet":"dd","zona":"x","token":"T"})"_s;
        QTest::newRow("address") << u"adresa"_s << dupa << dupa;
        QTest::newRow("register") << u"registru"_s << dupa << dupa;
        QTest::newRow("contact") << u"contact"_s << dupa << dupa;
        // The class goes last, as a number, and no token is added to the body.
        QTest::newRow("catalogue header") << u"antet"_s << uR"({"cnp":"1","judet":"dd","zona":"x","clasa":7})"_s
                                          << uR"({"cnp":"1","judet":"dd","zona":"x","clasa":7})"_s;
        QTest::newRow("catalogue column, no class") << u"profesor"_s << uR"({"cnp":"1","judet":"dd","zona":"x"})"_s
                                                    << uR"({"cnp":"1","judet":"dd","zona":"x"})"_s;
        // The county code goes out in the body, but the caller's pairs keep "Bacău"; the same
        // holds for the remark below, which also sends a token.
        QTest::newRow("all classes") << u"toate"_s << uR"({"cnp":"1","judet":"dd","zona":"x"})"_s
                                     << uR"({"cnp":"1","judet":"Bacău","zona":"x"})"_s;
        QTest::newRow("remark") << u"mentiune"_s << dupa << uR"({"cnp":"1","judet":"Bacău","zona":"x"})"_s;
    }
    void bodiesKeepTheirOrder()
    {
        QFETCH(QString, op);
        QFETCH(QString, sent);
        QFETCH(QString, caller);
        // The reply has no message, so the text returned is the client's default. That lets the
        // comparison after the calls tell "Creat" from "Salvat".
        server().injectFault(QString(), fault(200, R"({"success": true})"));
        // The county stands in the middle so that overwriting it in place can be told from
        // removing it and adding it at the end. The pairs are not const, since most of the calls
        // write into them.
        json::PerechiOrdonate date{{u"cnp"_s, u"1"_s}, {u"judet"_s, u"Bacău"_s}, {u"zona"_s, u"x"_s}};
        const auto text = [](const QString &t) { return t; };
        QString got;
        if (op == u"adresa")
            got = outcome(m_api->saveDiriginteAdresa(date), text);
        else if (op == u"registru")
            got = outcome(m_api->saveDiriginteRegistru(date), text);
        else if (op == u"contact")
            got = outcome(m_api->saveDiriginteContact(date), text);
        else if (op == u"antet")
            got = outcome(m_api->saveCatalogHeader(date, 7), text);
        else if (op == u"profesor")
            got = outcome(m_api->saveCatalogProfesor(date, std::nullopt), text);
        else if (op == u"toate")
            got = outcome(m_api->creeazaCatalogToate(date), text);
        else
            got = outcome(m_api->saveMentiune(date), text);
        QCOMPARE(got, op == u"toate" ? u"Creat"_s : u"Salvat"_s);
        QCOMPARE(QString::fromUtf8(server().last().body).replace(m_token, u"T"_s), sent);
        // Read after the call and written out in the order of the pairs, so it shows both which
        // values the call changed for its caller and where it put new ones.
        QCOMPARE(QString::fromUtf8(json::obiectOrdonat(date)).replace(m_token, u"T"_s), caller);
    }

    // "clasa" goes into the catalogue writes' query and body only when a class is named.
    void catalogueWritesNameTheClassOnlyWhenGiven_data()
    {
        // Each operation has one row without a class and one with class 7, which differ in the
        // trailing "clasa" alone.
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("clasa");   // 0: none
        QTest::addColumn<QString>("expected");
        QTest::newRow("header, no class") << u"antet"_s << 0 << uR"({"titlu":"X","judet":"dd"})"_s;
        QTest::newRow("header, class 7") << u"antet"_s << 7 << uR"({"titlu":"X","judet":"dd","clasa":7})"_s;
        QTest::newRow("column, no class") << u"profesor"_s << 0 << uR"({"titlu":"X","judet":"dd"})"_s;
        QTest::newRow("column, class 7") << u"profesor"_s << 7 << uR"({"titlu":"X","judet":"dd","clasa":7})"_s;
        QTest::newRow("deletion, no class") << u"sterge"_s << 0 << uR"({"id":3})"_s;
        QTest::newRow("deletion, class 7") << u"sterge"_s << 7 << uR"({"id":3,"clasa":7})"_s;
    }
    void catalogueWritesNameTheClassOnlyWhenGiven()
    {
        QFETCH(QString, op);
        QFETCH(int, clasa);
        QFETCH(QString, expected);
        server().injectFault(QString(), fault(200, R"({"success": true})"));
        // The table's column is a plain int, so 0 is turned into nullopt here; 7 is passed on as
        // it is.
        const std::optional<int> c = clasa ? std::optional<int>(clasa) : std::nullopt;
        // Const, and copied for each call, because the save adds keys to the pairs it receives.
        const json::PerechiOrdonate antet{{u"titlu"_s, u"X"_s}};
        if (op == u"antet")
            await(m_api->saveCatalogHeader(json::PerechiOrdonate(antet), c));
        else if (op == u"profesor")
            await(m_api->saveCatalogProfesor(json::PerechiOrdonate(antet), c));
        else
            await(m_api->deleteCatalogProfesor(3, c));
        const demo::RecordedRequest r = server().last();
        QCOMPARE(QString::fromUtf8(r.body), expected);
        // An absent key and an empty value look alike through queryItemValue. The check after it
        // asks for the key itself, so that a "clasa=" with nothing after it would fail.
        QCOMPARE(r.query.queryItemValue(u"clasa"_s), clasa ? QString::number(clasa) : QString());
        QCOMPARE(r.query.hasQueryItem(u"clasa"_s), clasa != 0);
    }

    void pupilListsOfTheClass_data()
    {
        // The three lists may stand under "data" or at the top level of the reply; the rows settle
        // which place wins and what happens when neither has them.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");   // the "n" of each pupil
        QTest::newRow("top level only") << QByteArray(R"({"elevi": [{"n": "A"}]})") << u"A"_s;
        // Both places hold a list and the one under "data" is used. In the next row "data" is
        // there but lacks the key, and the top level serves as the fallback.
        QTest::newRow("data before top level") << QByteArray(R"({"data": {"elevi": [{"n": "B"}]}, "elevi": [{"n": "A"}]})")
                                               << u"B"_s;
        QTest::newRow("data without the key") << QByteArray(R"({"data": {}, "elevi": [{"n": "A"}]})") << u"A"_s;
        // "success" plays no part in these reads: both pupils are returned although the reply says
        // false.
        QTest::newRow("refusal is not read") << QByteArray(R"({"success": false, "elevi": [{"n": "A"}, {"n": "C"}]})")
                                             << u"A,C"_s;
        QTest::newRow("nothing") << QByteArray(R"({"success": true})") << QString();
        QTest::newRow("element not an object") << QByteArray(R"({"elevi": [1]})") << u"X"_s;
        QTest::newRow("not JSON") << QByteArray("<html>") << u"X"_s;
    }
    // Sends the same body through all three reads, so each row checks that they share one rule.
    void pupilListsOfTheClass()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        for (const QString &action : {u"adrese"_s, u"registru"_s, u"contacte"_s}) {
            // Inside the loop, because a planned reply is used up by one request and each of the
            // three calls needs its own.
            server().injectFault(QString(), fault(200, body));
            // Joins the pupils' "n" with commas, which shows both how many came and in what order.
            // An empty list gives an empty text, as the row without pupils expects.
            const auto nume = [](const QList<QJsonObject> &elevi) {
                QStringList out;
                for (const QJsonObject &e : elevi)
                    out.append(e.value(u"n"_s).toString());
                return out.join(u',');
            };
            QString got;
            if (action == u"adrese")
                got = outcome(m_api->getDiriginteAdrese(), nume);
            else if (action == u"registru")
                got = outcome(m_api->getDiriginteRegistru(), nume);
            else
                got = outcome(m_api->getDiriginteContacte(), nume);
            QCOMPARE(got, expected);
            // The three replies are identical, so the result cannot tell the methods apart; the
            // action in the query shows that each one asked for its own list.
            QCOMPARE(server().last().query.queryItemValue(u"action"_s), action);
        }
    }

    void workGroupWithoutConnection()
    {
        // A lost connection reaches the caller of the work group calls as an error with a text,
        // not as a transport failure. "M:" is two characters, so a size above 2 means that the
        // text is not empty; its wording is left open.
        demo::Fault drop;
        drop.drop = true;
        drop.times = 3;
        server().injectFault(QString(), drop);
        const QString got = outcome(m_api->getGrupeVirtuale(), [](const auto &) { return QString(); });
        QVERIFY(got.startsWith(u"M:"));
        QVERIFY(got.size() > 2);
    }

    // Uses the demo server's own reply, since what matters is the request: the path, the session
    // headers and the county, which is sent both as a header and in the query.
    void scriptHeadersOfTheSession()
    {
        await(m_api->checkDiriginte());
        const demo::RecordedRequest r = server().last();
        QCOMPARE(r.path, u"/cataloage/api_cadre/diriginte.php"_s);
        // Counted first, because the comparison of the value below would not show a second copy of
        // the header.
        QCOMPARE(headerCount(r, "X-Cnp"), 1);
        QCOMPARE(r.header("X-Cnp"), kCnp.toUtf8());
        QCOMPARE(r.header("X-Judet"), QByteArray("dd"));
        QCOMPARE(r.header("Authorization"), "Bearer " + m_token.toUtf8());
        QCOMPARE(r.query.queryItemValue(u"judet"_s), u"dd"_s);
    }

    // An empty county falls back to "bc", and with no number and no token their headers are left
    // out instead of being sent empty.
    void withoutSession()
    {
        CadreApiService api(QString(), std::nullopt, std::nullopt);
        QCOMPARE(api.judet(), u"bc"_s);
        // The failure must be a refused request and not a check made beforehand, since the lines
        // after it read the headers that reached the server.
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(api.checkDiriginte()));
        const demo::RecordedRequest r = server().last();
        QCOMPARE(r.header("X-Judet"), QByteArray("bc"));
        QVERIFY(!r.hasHeader("X-Cnp"));
        QVERIFY(!r.hasHeader("Authorization"));
        // The same client without a session gets nothing from this call, where checkDiriginte
        // threw.
        QCOMPARE(await(api.getMesajCadre()), std::nullopt);
    }

    void refusesAnotherTeacherAndForeignClasses()
    {
        // A valid token together with a different number: the server compares the two, so the
        // token alone is not enough.
        CadreApiService strain(u"dd"_s, m_token, u"1800101000000"_s);
        // Written as a try block because the status has to be looked at as well. QFAIL leaves the
        // test, so if the first call is not refused, the second is not made.
        try {
            await(strain.checkDiriginte());
            QFAIL("expected a refusal");
        } catch (const net::TransportError &error) {
            QCOMPARE(error.status(), 403);
        }
        try {
            // Year, unit and county are those of clasaDemo; the class number, 9999 in place of
            // 5011, is what differs.
            await(m_api->getStudents(5, 101, 99, 9999));
            QFAIL("expected a refusal");
        } catch (const net::TransportError &error) {
            QCOMPARE(error.status(), 403);
        }
    }

    void classesAndPupilsOfTheDemoTeacher()
    {
        // With true the work groups are listed along with the classes: 5 entries against 3 from
        // the call without an argument, the difference being the two groups.
        const QList<ClassRoom> toate = await(m_api->getClasses(true));
        QCOMPARE(toate.size(), 5);   // three classes and two work groups
        QCOMPARE(await(m_api->getClasses()).size(), 3);
        QCOMPARE(server().last(u"classes"_s).query.queryItemValue(u"judet"_s), u"dd"_s);
        const QList<Student> elevi = await(m_api->getStudents(clasaDemo()));
        QCOMPARE(elevi.size(), 4);
        QCOMPARE(elevi.at(0).displayName(), u"GEORGESCU M. ANA"_s);
        QVERIFY(elevi.at(2).blocat);
        // The pupils' query is built from the ClassRoom: its 99 goes out as judet_id and its 5011
        // as numar_clasa.
        const QUrlQuery q = server().last(u"students"_s).query;
        QCOMPARE(q.queryItemValue(u"judet_id"_s), u"99"_s);
        QCOMPARE(q.queryItemValue(u"numar_clasa"_s), u"5011"_s);
        QCOMPARE(await(m_api->getGrupeVirtuale()).at(0).nr_elevi, 3);
    }

    void classWithoutValuesSendsZeros()
    {
        ClassRoom gol;
        // Whether the server accepts such a class is of no interest here, so a transport failure
        // is swallowed and the recorded query is checked either way.
        try {
            await(m_api->getStudents(gol));
        } catch (const net::TransportError &) {
        }
        const QUrlQuery q = server().last(u"students"_s).query;
        // Values the class does not have are sent as 0, and the keys stay in the query.
        // deleteCorigenta treats them differently and sends null, as examMarks shows.
        for (const QString &key : {u"anull"_s, u"id_unit_sc"_s, u"judet_id"_s, u"numar_clasa"_s})
            QCOMPARE(q.queryItemValue(key), u"0"_s);
    }

    void writesSendTheirBodies()
    {
        // The demo server's own replies are used in this test, so the bodies must be ones it
        // accepts, and the group saved below really exists until the last line deletes it.
        await(m_api->addAbsence(QString(), 21, 1));
        QJsonObject body = server().last(u"absences"_s).json.toObject();
        QVERIFY(!body.contains(u"data"_s));
        QCOMPARE(body.value(u"semestrul"_s), QJsonValue(1));
        QCOMPARE(body.value(u"token"_s).toString(), m_token);

        await(m_api->addGrade(u"2026-12-01"_s, 21, 1, 10));
        body = server().last(u"grades"_s).json.toObject();
        QCOMPARE(body.value(u"data"_s).toString(), u"2026-12-01"_s);
        QCOMPARE(body.value(u"nota"_s), QJsonValue(10));

        const int id = await(m_api->saveGrupaVirtuala(std::nullopt, std::nullopt, u"Cerc"_s, std::nullopt));
        QVERIFY(id > 0);   // the stand-in sends the id as text
        body = server().last(u"save"_s).json.toObject();
        QVERIFY(!body.contains(u"id"_s));
        // The two missing values are handled differently: the discipline is sent as an explicit
        // null, while simultan is not sent at all. An absent key would read as undefined, for
        // which isNull() is false, so this line does require the null.
        QVERIFY(body.value(u"id_disciplina"_s).isNull());
        QVERIFY(!body.contains(u"simultan"_s));
        // The id from the first save makes this a change to that group. The given false goes out
        // as the number 0.
        await(m_api->saveGrupaVirtuala(id, 21, u"Cerc"_s, false));
        body = server().last(u"save"_s).json.toObject();
        QCOMPARE(body.value(u"id"_s), QJsonValue(id));
        QCOMPARE(body.value(u"simultan"_s), QJsonValue(0));

        // An empty list must still be sent, as an empty array, because it is what clears the
        // group; the count returned is then 0.
        QCOMPARE(await(m_api->setGrupaMembri(id, {})), 0);
        QCOMPARE(server().last(u"membri_set"_s).json.toObject().value(u"id_elevi_siiir"_s), QJsonValue(QJsonArray()));
        // Takes the group out again, so that it does not stay in the data the following tests
        // share.
        QVERIFY(await(done(m_api->deleteGrupaVirtuala(id))));
    }

    // What the writes send; the stand-in's own rules are left out of it.
    void examMarks()
    {
        const QByteArray ok = R"({"success": true})";
        // One planned reply for each of the two saves below. saveTeza and saveCorigenta use the
        // same action name, so last(u"save") returns whichever ran most recently and must be read
        // between them.
        for (int i = 0; i < 2; ++i)
            server().injectFault(u"save"_s, fault(200, ok));
        server().injectFault(u"delete"_s, fault(200, ok));
        await(m_api->saveTeza(QString(), 21, 1, 10));
        QJsonObject body = server().last(u"save"_s).json.toObject();
        QVERIFY(!body.contains(u"data"_s));
        QCOMPARE(body.value(u"token"_s).toString(), m_token);
        await(m_api->saveCorigenta(clasaDemo(), 1, 3, u"5,50"_s));
        body = server().last(u"save"_s).json.toObject();
        QCOMPARE(body.value(u"valoare"_s), QJsonValue(u"5,50"_s));
        QCOMPARE(body.value(u"id_clasa"_s), QJsonValue(5011));
        // Has the class number alone, so the year is unset; the deletion must send it as null and
        // not invent a value.
        ClassRoom faraValori;
        faraValori.numar_clasa = 5011;
        await(m_api->deleteCorigenta(faraValori, 1, 3));
        body = server().last(u"delete"_s).json.toObject();
        QVERIFY(body.value(u"anull"_s).isNull());
        // Success without "data" reads as no entries here, while the list reads of
        // listReadsNeedData answer the same body with X.
        server().injectFault(QString(), fault(200, R"({"success": true})"));
        QVERIFY(await(m_api->getCorigenteClase(5, 101)).isEmpty());
    }

    void mesajCadre_data()
    {
        // Expected texts are the message and its link joined by a bar. "T|" is a message without a
        // link, which is different from "-", no message at all.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");   // "-": nothing
        QTest::newRow("blank text") << QByteArray(R"({"data": {"activ": true, "text": "  "}})") << u"-"_s;
        // The flag must be a JSON true; the number 1 leaves the message switched off.
        QTest::newRow("active as 1") << QByteArray(R"({"data": {"activ": 1, "text": "T"}})") << u"-"_s;
        QTest::newRow("no link") << QByteArray(R"({"data": {"activ": true, "text": " T "}})") << u"T|"_s;
        // The backslashes are part of the JSON, which allows a slash to be escaped; the raw string
        // keeps them for the parser. Spaces around the link are cut off, as they are around the
        // text in the row above.
        QTest::newRow("with link") << QByteArray(R"({"data": {"activ": true, "text": "T", "link": " https:\/\/x.ro "}})")
                                   << u"T|https://x.ro"_s;
        QTest::newRow("not JSON") << QByteArray("<html>") << u"-"_s;
    }
    void mesajCadre()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server().injectFault(QString(), fault(200, body));
        const std::optional<MesajCadre> mesaj = await(m_api->getMesajCadre());
        // The optional is tested before it is read, so the rows that expect nothing do not touch
        // an empty value.
        QCOMPARE(mesaj ? mesaj->text + u'|' + mesaj->link : u"-"_s, expected);
    }

    void absenceSummary_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("oricand");
        QTest::addColumn<int>("count");
        // The opposite of the message flag above: here the number 1 means yes and a JSON true does
        // not count.
        QTest::newRow("true is not 1") << QByteArray(R"({"success": true, "data": {"intro_absent_oricand": true}})") << false << 0;
        QTest::newRow("1") << QByteArray(R"({"success": true, "data": {"intro_absent_oricand": 1, "absences": [{"id_absenta": 3}]}})")
                           << true << 1;
        // On a refusal the data is passed over, even though its flag is 1; the caller gets a
        // summary with the flag off and no absences, and no error.
        QTest::newRow("refused") << QByteArray(R"({"success": false, "data": {"intro_absent_oricand": 1}})") << false << 0;
    }
    void absenceSummary()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, oricand);
        QFETCH(int, count);
        server().injectFault(QString(), fault(200, body));
        const AbsenteSumar sumar = await(m_api->getAbsences(1));
        QCOMPARE(sumar.intro_absent_oricand, oricand);
        QCOMPARE(sumar.absences.size(), count);
    }

    void formTutorContactsAcceptErrorStatuses()
    {
        // An error status with a readable body gives the server's message instead of T, so the
        // caller can show what was wrong with the contact data. When the 500 page below cannot be
        // read, the client puts its own sentence in its place.
        server().injectFault(QString(), fault(400, R"({"success": false, "message": "Telefon invalid"})"));
        QCOMPARE(outcome(m_api->saveDiriginteContact({}), [](const QString &t) { return t; }), u"M:Telefon invalid"_s);
        server().injectFault(QString(), fault(500, "Fatal", "text/html"));
        QCOMPARE(outcome(m_api->saveDiriginteContact({}), [](const QString &t) { return t; }),
                 u"M:Datele de contact nu au fost salvate. Încercați din nou."_s);
        server().injectFault(QString(), fault(200, R"({"success": false, "message": "Refuzat"})"));
        QCOMPARE(outcome(m_api->saveDiriginteAdresa({}), [](const QString &t) { return t; }), u"M:Refuzat"_s);
    }

    // The teacher's new password is the next sign-in's; the recovery e-mail is read back.
    void passwordAndEmailAreKept()
    {
        const auto text = [](const QString &t) { return t; };
        // The order of this test matters: a wrong current password is refused first and must leave
        // the old one valid, or the change on the next line would fail.
        QCOMPARE(outcome(m_api->changePassword(u"gresita"_s, u"parolanoua1"_s), text), u"M:Parola actuală nu este corectă."_s);
        QCOMPARE(outcome(m_api->changePassword(u"demo1234"_s, u"parolanoua1"_s), text),
                 u"Parola a fost schimbată cu succes"_s);
        QCOMPARE(outcome(m_api->updateEmail(u"andreea@exemplu.ro"_s), text), u"Email actualizat cu succes"_s);
        // Read back through a separate call, which shows that the address was stored and not
        // merely confirmed.
        QCOMPARE(await(m_api->getProfile()).value(u"email"_s).toString(), u"andreea@exemplu.ro"_s);

        // The old password must no longer sign in, and the new one must; the two lines together
        // show that the change reached the sign-in.
        QVERIFY(!await(authProvider().loginDirect(kCnp, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        QVERIFY(await(authProvider().loginDirect(kCnp, u"parolanoua1"_s, u"dd"_s, UserType::cadre)));
        // The successful sign-in above changed the global state, so it is signed out and the first
        // session's token is put back. After that the original password is restored, which the
        // rest of the run can then count on.
        awaitVoid(authProvider().logout());
        ApiService::instance().setAuth(m_token, u"dd"_s, UserType::cadre);
        QCOMPARE(outcome(m_api->changePassword(u"parolanoua1"_s, u"demo1234"_s), text),
                 u"Parola a fost schimbată cu succes"_s);
    }

    void catalogOrderWrites_data()
    {
        // The rule is that of formTutorSaves, checked on deleting a catalogue column: anything but
        // a JSON false counts as done, with "Șters" as the text when the server sends none.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("success") << QByteArray(R"({"success": true})") << u"Șters"_s;
        QTest::newRow("success with message") << QByteArray(R"({"success": true, "message": "Făcut"})") << u"Făcut"_s;
        // Only "success": false refuses; any other reply is the done write.
        QTest::newRow("no success") << QByteArray(R"({"message": "Făcut"})") << u"Făcut"_s;
        QTest::newRow("no success, no message") << QByteArray(R"({"data": {}})") << u"Șters"_s;
        QTest::newRow("success 0") << QByteArray(R"({"success": 0})") << u"Șters"_s;
        QTest::newRow("success \"false\"") << QByteArray(R"({"success": "false"})") << u"Șters"_s;
        QTest::newRow("refused") << QByteArray(R"({"success": false})") << u"M:Eroare"_s;
        QTest::newRow("refused with message") << QByteArray(R"({"success": false, "message": "Blocat"})") << u"M:Blocat"_s;
        QTest::newRow("empty") << QByteArray() << u"Șters"_s;
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>") << u"Șters"_s;
    }
    void catalogOrderWrites()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server().injectFault(QString(), fault(200, body));
        QCOMPARE(outcome(m_api->deleteCatalogProfesor(3, std::nullopt), [](const QString &t) { return t; }), expected);
        // No class was named, so the key must be absent from the query; hasQueryItem would also
        // notice one sent with an empty value.
        QVERIFY(!server().last(u"delete_profesor"_s).query.hasQueryItem(u"clasa"_s));
    }

    // The texts a refusal carries when the server sends no message, and the replies that
    // cannot be read as the operation expects.
    void ownFailureTexts_data()
    {
        // For a call that returns nothing, the lambda's "gata" would be the result of a success;
        // the rows for such calls all expect a refusal.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Has no message, so the text expected in each row that uses it is the client's own. The
        // wording differs from call to call, and the row "Are note" shows the server's message
        // taking its place.
        const QByteArray refuz = R"({"success": false})";
        QTest::newRow("progress") << u"progress"_s << refuz << u"M:Eroare încărcare progres"_s;
        QTest::newRow("profile") << u"profile"_s << refuz << u"M:Eroare"_s;
        QTest::newRow("add discipline") << u"addDisciplina"_s << refuz << u"M:Eroare adăugare disciplină"_s;
        QTest::newRow("rename discipline") << u"updateDisciplina"_s << refuz << u"M:Eroare actualizare disciplină"_s;
        QTest::newRow("delete discipline") << u"deleteDisciplina"_s << refuz << u"M:Eroare ștergere disciplină"_s;
        QTest::newRow("discipline with message") << u"deleteDisciplina"_s
                                                 << QByteArray(R"({"success": false, "message": "Are note"})")
                                                 << u"M:Are note"_s;
        QTest::newRow("e-mail saved") << u"email"_s << QByteArray(R"({"success": true})") << u"Email actualizat"_s;
        QTest::newRow("e-mail refused") << u"email"_s << refuz << u"M:Eroare"_s;
        // Success without "data" cannot be read, while the refusal in the next row is an empty
        // list. The remarks two rows further on throw on the same refusal.
        QTest::newRow("observations without data") << u"observatii"_s << QByteArray(R"({"success": true})") << u"X"_s;
        QTest::newRow("observations refused") << u"observatii"_s << refuz << u"N=0"_s;
        QTest::newRow("observation refused") << u"addObservatie"_s << refuz << u"M:Eroare server"_s;
        QTest::newRow("remarks refused") << u"mentiuni"_s << refuz << u"M:Eroare"_s;
        // The same three classes as in the plain row of readingWays, where two were left. With
        // groups asked for, the one numbered -3 is kept, hence 3.
        QTest::newRow("classes with groups") << u"claseCuGrupe"_s
            << QByteArray(R"({"success": true, "data": {"classes": [{"numar_clasa": 5}, {"numar_clasa": -3}, {}]}})")
            << u"N=3"_s;
        // The three parts are success, whether a file exists, and the message. The number 1 is not
        // taken as true for the file, so the middle part is 0.
        QTest::newRow("catalogue PDF flag 1") << u"catalogPdf"_s
            << QByteArray(R"({"success": true, "data": {"exista_fisier": 1}})") << u"1|0|"_s;
        // A refusal is returned as a value and not thrown: success is 0, the message is kept, and
        // the file flag is still read from the data.
        QTest::newRow("catalogue PDF refused") << u"catalogPdf"_s
            << QByteArray(R"({"success": false, "message": "Lipsă", "data": {"exista_fisier": true}})") << u"0|1|Lipsă"_s;
    }
    // The lambdas match the kinds of result: a list's size, a text, a call that returns nothing,
    // and a JSON object through compact.
    void ownFailureTexts()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server().injectFault(QString(), fault(200, body));
        const auto count = [](const auto &list) -> QString { return u"N="_s + QString::number(list.size()); };
        const auto text = [](const QString &t) { return t; };
        const auto gol = [](bool) { return u"gata"_s; };
        QString got;
        if (op == u"progress")
            got = outcome(m_api->getStudentProgress(1, 21), compact);
        else if (op == u"profile")
            got = outcome(m_api->getProfile(), compact);
        else if (op == u"addDisciplina")
            got = outcome(m_api->addDisciplina(u"Robotică"_s), compact);
        else if (op == u"updateDisciplina")
            got = outcome(done(m_api->updateDisciplina(21, u"Robotică"_s, std::nullopt)), gol);
        else if (op == u"deleteDisciplina")
            got = outcome(done(m_api->deleteDisciplina(21)), gol);
        else if (op == u"email")
            got = outcome(m_api->updateEmail(u"a@b.ro"_s), text);
        else if (op == u"observatii")
            got = outcome(m_api->getObservatii(kCnp), count);
        else if (op == u"addObservatie")
            got = outcome(done(m_api->addObservatie(5, u"Lăudat"_s, kCnp, u"Elev"_s, 5011, 101)), gol);
        else if (op == u"mentiuni")
            got = outcome(m_api->getMentiuni(), count);
        else if (op == u"claseCuGrupe")
            got = outcome(m_api->getClasses(true), count);
        else if (op == u"catalogPdf")
            got = outcome(m_api->getCatalogOrdinePdf(std::nullopt), [](const CatalogPdfInfo &i) -> QString {
                // The flags are turned into 1 and 0 by QString::number, so all three fields fit
                // into one text that a table row can hold.
                return QString::number(i.success) + u'|' + QString::number(i.exista_fisier) + u'|' + i.message;
            });
        QCOMPARE(got, expected);
    }
};

// Starts the tests with a QCoreApplication and no GUI, which still provides the event loop that
// the network calls need. The moc file is included after it because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCadreApiService)
#include "tst_cadre_api_service.moc"
