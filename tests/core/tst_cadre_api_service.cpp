#include "core/api/api_errors.h"
#include "core/api_service.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"

#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kCnp = u"2810309044566"_s;

using test_fixture::fault;

QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// How a call ended: its result in short, "M:" and the message, "T" for a transport
// failure, "X" for a reply that cannot be read.
template<typename T, typename Show>
QString outcome(QCoro::Task<T> &&task, Show show)
{
    try {
        return show(await(std::move(task)));
    } catch (const ApiMesajError &error) {
        return u"M:"_s + error.message();
    } catch (const net::TransportError &) {
        return u"T"_s;
    } catch (const ApiRaspunsInvalid &) {
        return u"X"_s;
    }
}

QCoro::Task<bool> done(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

int headerCount(const demo::RecordedRequest &r, const QByteArray &name)
{
    int count = 0;
    for (const auto &[key, value] : r.headers)
        count += key.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

ClassRoom clasaDemo()
{
    return ClassRoom{11, u"a V-a A"_s, 101, 5, 99, 5011, 4, u"Școala Gimnazială Nr. 1 Demo"_s};
}

} // namespace

class TstCadreApiService final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;   // before anything reaches ApiService::instance()
    QString m_token;
    std::unique_ptr<CadreApiService> m_api;

    demo::DemoServer &server() { return fixture.server; }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = u"cadre"_s;
        session.cnp = kCnp;
        session.idUnitate = 101;
        session.cont = QJsonObject{{u"parola"_s, u"demo1234"_s}, {u"email"_s, u"a@demo.ro"_s}};
        m_token = server().openSession(session).token;
        ApiService::instance().setAuth(m_token, u"dd"_s, UserType::cadre);
        m_api = std::make_unique<CadreApiService>(u"dd"_s, m_token, kCnp);
    }

    void init()
    {
        server().clearFaults();
        server().clearRequests();
    }

    void readingWays_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QByteArray refuz = R"({"success": false, "message": "M"})";
        QTest::newRow("lenient refused") << u"lenient"_s << 200 << refuz << u"N=0"_s;
        QTest::newRow("lenient read") << u"lenient"_s << 200
            << QByteArray(R"({"success": true, "data": {"grades": [{"id_note_catalog": 1, "nota": "9"}]}})") << u"N=1"_s;
        QTest::newRow("lenient record that cannot be read") << u"lenient"_s << 200
            << QByteArray(R"({"success": true, "data": {"grades": [{"nota": 9}]}})") << u"X"_s;
        QTest::newRow("lenient element not an object") << u"lenient"_s << 200
            << QByteArray(R"({"success": true, "data": {"grades": [3]}})") << u"X"_s;
        QTest::newRow("lenient not JSON") << u"lenient"_s << 200 << QByteArray("<html>eroare</html>") << u"X"_s;
        QTest::newRow("lenient error status") << u"lenient"_s << 500 << refuz << u"T"_s;

        QTest::newRow("plain without data") << u"plain"_s << 200 << QByteArray(R"({"success": true})") << u"X"_s;
        QTest::newRow("plain ignores success") << u"plain"_s << 200
            << QByteArray(R"({"success": false, "data": {"classes": [{"numar_clasa": 5}, {"numar_clasa": -3}, {}]}})")
            << u"N=2"_s;

        QTest::newRow("strict success") << u"strict"_s << 200 << QByteArray(R"({"success": true})")
                                        << u"Parola a fost schimbată"_s;
        QTest::newRow("strict message") << u"strict"_s << 200 << QByteArray(R"({"success": true, "message": "Gata"})")
                                        << u"Gata"_s;
        QTest::newRow("strict refused") << u"strict"_s << 200 << QByteArray(R"({"success": false})") << u"M:Eroare"_s;
        QTest::newRow("strict refused with message") << u"strict"_s << 200 << refuz << u"M:M"_s;
        QTest::newRow("strict success as 1") << u"strict"_s << 200 << QByteArray(R"({"success": 1})") << u"M:Eroare"_s;

        QTest::newRow("script success") << u"script"_s << 200 << QByteArray(R"({"success": true})") << u"Șters"_s;
        QTest::newRow("script message") << u"script"_s << 200 << QByteArray(R"({"success": true, "message": "OK"})")
                                        << u"OK"_s;
        QTest::newRow("script refused") << u"script"_s << 200 << QByteArray(R"({"success": false})") << u"M:Eroare"_s;
        QTest::newRow("script not JSON") << u"script"_s << 200 << QByteArray("Fatal error") << u"M:Eroare"_s;
        QTest::newRow("script error status") << u"script"_s << 500 << refuz << u"T"_s;

        const QByteArray respinse =
            R"({"success": false, "message": "M", "data": {"respinse": [{"motiv": "A"}, {"motiv": "A"}, {"motiv": "B"}, {}]}})";
        QTest::newRow("work group 422 with reasons") << u"gv"_s << 422 << respinse << u"M:M: A, B"_s;
        QTest::newRow("work group 200 refused") << u"gv"_s << 200 << respinse << u"M:M"_s;
        QTest::newRow("work group 500 not JSON") << u"gv"_s << 500 << QByteArray("oops")
                                                 << u"M:Serverul a răspuns cu eroare (HTTP 500)."_s;
        QTest::newRow("work group not JSON") << u"gv"_s << 200 << QByteArray("oops") << u"M:Eroare"_s;
        QTest::newRow("work group read") << u"gv"_s << 200
            << QByteArray(R"({"success": true, "data": {"grupe": [{"id": 1}, {"id": 2}]}})") << u"N=2"_s;

        QTest::newRow("raw empty body") << u"raw"_s << 200 << QByteArray() << u"{}"_s;
        QTest::newRow("raw refusal is a result") << u"raw"_s << 200 << QByteArray(R"({"success":false})")
                                                 << u"{\"success\":false}"_s;
        QTest::newRow("raw not an object") << u"raw"_s << 200 << QByteArray("[1]") << u"X"_s;

        // Writes that the teachers' endpoint refuses are failures, never shown as done.
        QTest::newRow("grade refused") << u"write"_s << 200 << QByteArray(R"({"success": false, "message": "Catalog închis"})")
                                       << u"M:Catalog închis"_s;
        QTest::newRow("grade saved") << u"write"_s << 200 << QByteArray(R"({"success": true, "data": {"id": 4}})")
                                     << u"{\"id\":4}"_s;
        QTest::newRow("grade without success") << u"write"_s << 200 << QByteArray(R"({"data": {"id": 4}})")
                                               << u"M:Eroare"_s;
        QTest::newRow("grade success 0") << u"write"_s << 200 << QByteArray(R"({"success": 0, "data": {"id": 4}})")
                                         << u"M:Eroare"_s;
        QTest::newRow("grade success \"0\"") << u"write"_s << 200 << QByteArray(R"({"success": "0", "message": "Nu"})")
                                             << u"M:Nu"_s;
        QTest::newRow("grade success \"false\"") << u"write"_s << 200 << QByteArray(R"({"success": "false"})")
                                                 << u"M:Eroare"_s;
        QTest::newRow("grade html page") << u"write"_s << 200 << QByteArray("<html><body>Eroare</body></html>")
                                         << u"X"_s;
    }
    void readingWays()
    {
        QFETCH(QString, way);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server().injectFault(QString(), fault(status, body));

        const auto count = [](const auto &list) -> QString { return u"N="_s + QString::number(list.size()); };
        const auto text = [](const QString &t) { return t; };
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
        QCOMPARE(got, expected);
    }

    void workGroupWithoutConnection()
    {
        demo::Fault drop;
        drop.drop = true;
        drop.times = 3;
        server().injectFault(QString(), drop);
        const QString got = outcome(m_api->getGrupeVirtuale(), [](const auto &) { return QString(); });
        QVERIFY(got.startsWith(u"M:"));
        QVERIFY(got.size() > 2);
    }

    void scriptHeadersOfTheSession()
    {
        await(m_api->checkDiriginte());
        const demo::RecordedRequest r = server().last();
        QCOMPARE(r.path, u"/cataloage/api_cadre/diriginte.php"_s);
        QCOMPARE(headerCount(r, "X-Cnp"), 1);
        QCOMPARE(r.header("X-Cnp"), kCnp.toUtf8());
        QCOMPARE(r.header("X-Judet"), QByteArray("dd"));
        QCOMPARE(r.header("Authorization"), "Bearer " + m_token.toUtf8());
        QCOMPARE(r.query.queryItemValue(u"judet"_s), u"dd"_s);
    }

    void withoutSession()
    {
        CadreApiService api(QString(), std::nullopt, std::nullopt);
        QCOMPARE(api.judet(), u"bc"_s);
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(api.checkDiriginte()));
        const demo::RecordedRequest r = server().last();
        QCOMPARE(r.header("X-Judet"), QByteArray("bc"));
        QVERIFY(!r.hasHeader("X-Cnp"));
        QVERIFY(!r.hasHeader("Authorization"));
        QCOMPARE(await(api.getMesajCadre()), std::nullopt);
    }

    void refusesAnotherTeacherAndForeignClasses()
    {
        CadreApiService strain(u"dd"_s, m_token, u"1800101000000"_s);
        try {
            await(strain.checkDiriginte());
            QFAIL("expected a refusal");
        } catch (const net::TransportError &error) {
            QCOMPARE(error.status(), 403);
        }
        try {
            await(m_api->getStudents(5, 101, 99, 9999));
            QFAIL("expected a refusal");
        } catch (const net::TransportError &error) {
            QCOMPARE(error.status(), 403);
        }
    }

    void classesAndPupilsOfTheDemoTeacher()
    {
        const QList<ClassRoom> toate = await(m_api->getClasses(true));
        QCOMPARE(toate.size(), 5);   // three classes and two work groups
        QCOMPARE(await(m_api->getClasses()).size(), 3);
        QCOMPARE(server().last(u"classes"_s).query.queryItemValue(u"judet"_s), u"dd"_s);
        const QList<Student> elevi = await(m_api->getStudents(clasaDemo()));
        QCOMPARE(elevi.size(), 4);
        QCOMPARE(elevi.at(0).displayName(), u"GEORGESCU M. ANA"_s);
        QVERIFY(elevi.at(2).blocat);
        const QUrlQuery q = server().last(u"students"_s).query;
        QCOMPARE(q.queryItemValue(u"judet_id"_s), u"99"_s);
        QCOMPARE(q.queryItemValue(u"numar_clasa"_s), u"5011"_s);
        QCOMPARE(await(m_api->getGrupeVirtuale()).at(0).nr_elevi, 3);
    }

    void classWithoutValuesSendsZeros()
    {
        ClassRoom gol;
        try {
            await(m_api->getStudents(gol));
        } catch (const net::TransportError &) {
        }
        const QUrlQuery q = server().last(u"students"_s).query;
        for (const QString &key : {u"anull"_s, u"id_unit_sc"_s, u"judet_id"_s, u"numar_clasa"_s})
            QCOMPARE(q.queryItemValue(key), u"0"_s);
    }

    void writesSendTheirBodies()
    {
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
        QVERIFY(body.value(u"id_disciplina"_s).isNull());
        QVERIFY(!body.contains(u"simultan"_s));
        await(m_api->saveGrupaVirtuala(id, 21, u"Cerc"_s, false));
        body = server().last(u"save"_s).json.toObject();
        QCOMPARE(body.value(u"id"_s), QJsonValue(id));
        QCOMPARE(body.value(u"simultan"_s), QJsonValue(0));

        QCOMPARE(await(m_api->setGrupaMembri(id, {})), 0);
        QCOMPARE(server().last(u"membri_set"_s).json.toObject().value(u"id_elevi_siiir"_s), QJsonValue(QJsonArray()));
        QVERIFY(await(done(m_api->deleteGrupaVirtuala(id))));
    }

    // What the writes send; the stand-in's own rules are left out of it.
    void examMarks()
    {
        const QByteArray ok = R"({"success": true})";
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
        ClassRoom faraValori;
        faraValori.numar_clasa = 5011;
        await(m_api->deleteCorigenta(faraValori, 1, 3));
        body = server().last(u"delete"_s).json.toObject();
        QVERIFY(body.value(u"anull"_s).isNull());
        server().injectFault(QString(), fault(200, R"({"success": true})"));
        QVERIFY(await(m_api->getCorigenteClase(5, 101)).isEmpty());
    }

    void mesajCadre_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");   // "-": nothing
        QTest::newRow("blank text") << QByteArray(R"({"data": {"activ": true, "text": "  "}})") << u"-"_s;
        QTest::newRow("active as 1") << QByteArray(R"({"data": {"activ": 1, "text": "T"}})") << u"-"_s;
        QTest::newRow("no link") << QByteArray(R"({"data": {"activ": true, "text": " T "}})") << u"T|"_s;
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
        QCOMPARE(mesaj ? mesaj->text + u'|' + mesaj->link : u"-"_s, expected);
    }

    void absenceSummary_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("oricand");
        QTest::addColumn<int>("count");
        QTest::newRow("true is not 1") << QByteArray(R"({"success": true, "data": {"intro_absent_oricand": true}})") << false << 0;
        QTest::newRow("1") << QByteArray(R"({"success": true, "data": {"intro_absent_oricand": 1, "absences": [{"id_absenta": 3}]}})")
                           << true << 1;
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
        QCOMPARE(outcome(m_api->changePassword(u"gresita"_s, u"parolanoua1"_s), text), u"M:Parola actuală nu este corectă."_s);
        QCOMPARE(outcome(m_api->changePassword(u"demo1234"_s, u"parolanoua1"_s), text),
                 u"Parola a fost schimbată cu succes"_s);
        QCOMPARE(outcome(m_api->updateEmail(u"andreea@exemplu.ro"_s), text), u"Email actualizat cu succes"_s);
        QCOMPARE(await(m_api->getProfile()).value(u"email"_s).toString(), u"andreea@exemplu.ro"_s);

        QVERIFY(!await(authProvider().loginDirect(kCnp, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        QVERIFY(await(authProvider().loginDirect(kCnp, u"parolanoua1"_s, u"dd"_s, UserType::cadre)));
        awaitVoid(authProvider().logout());
        ApiService::instance().setAuth(m_token, u"dd"_s, UserType::cadre);
        QCOMPARE(outcome(m_api->changePassword(u"parolanoua1"_s, u"demo1234"_s), text),
                 u"Parola a fost schimbată cu succes"_s);
    }

    void catalogOrderWrites_data()
    {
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
        QVERIFY(!server().last(u"delete_profesor"_s).query.hasQueryItem(u"clasa"_s));
    }

    // The texts a refusal carries when the server sends no message, and the replies that
    // cannot be read as the operation expects.
    void ownFailureTexts_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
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
        QTest::newRow("observations without data") << u"observatii"_s << QByteArray(R"({"success": true})") << u"X"_s;
        QTest::newRow("observations refused") << u"observatii"_s << refuz << u"N=0"_s;
        QTest::newRow("observation refused") << u"addObservatie"_s << refuz << u"M:Eroare server"_s;
        QTest::newRow("remarks refused") << u"mentiuni"_s << refuz << u"M:Eroare"_s;
        QTest::newRow("classes with groups") << u"claseCuGrupe"_s
            << QByteArray(R"({"success": true, "data": {"classes": [{"numar_clasa": 5}, {"numar_clasa": -3}, {}]}})")
            << u"N=3"_s;
        QTest::newRow("catalogue PDF flag 1") << u"catalogPdf"_s
            << QByteArray(R"({"success": true, "data": {"exista_fisier": 1}})") << u"1|0|"_s;
        QTest::newRow("catalogue PDF refused") << u"catalogPdf"_s
            << QByteArray(R"({"success": false, "message": "Lipsă", "data": {"exista_fisier": true}})") << u"0|1|Lipsă"_s;
    }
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
                return QString::number(i.success) + u'|' + QString::number(i.exista_fisier) + u'|' + i.message;
            });
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TstCadreApiService)
#include "tst_cadre_api_service.moc"
