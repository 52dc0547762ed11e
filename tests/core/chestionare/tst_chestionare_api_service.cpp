#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/chestionare_http.h"
#include "core/chestionare/satisfactie_api_provider.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kCnpProfesor = u"2810309044566"_s;
using Antete = QList<std::pair<QByteArray, QByteArray>>;
using test_fixture::fault;

// How a call ended: "ok", "M:" and the message, "T" for a transport failure, "X" for a
// reply that cannot be read.
template<typename T>
QString cumSeTermina(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
        return u"ok"_s;
    } catch (const ApiMesajError &error) {
        return u"M:"_s + error.message();
    } catch (const net::TransportError &) {
        return u"T"_s;
    } catch (const ApiRaspunsInvalid &) {
        return u"X"_s;
    }
}

QString cumSeTermina(QCoro::Task<> &&task)
{
    return cumSeTermina(finishedTask(std::move(task)));
}

} // namespace

// The two questionnaire services against the stand-in: headers, time-outs, the reading of
// replies and the bodies they send, in order.
class TstChestionareApiService final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    QString m_token;
    std::unique_ptr<ChestionareApiService> m_api;
    std::unique_ptr<SatisfactieApiService> m_satisfactie;

    demo::DemoServer &server() { return fixture.server; }
    QByteArray trimis(const QString &action) { return server().last(action).body; }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = u"cadre"_s;
        session.cnp = kCnpProfesor;
        session.idUnitate = 101;
        m_token = server().openSession(session).token;
        ApiService::instance();   // reads the stand-in's address
        m_api = std::make_unique<ChestionareApiService>(u"dd"_s, m_token, kCnpProfesor, std::nullopt);
        m_satisfactie = std::make_unique<SatisfactieApiService>(u"dd"_s, m_token, kCnpProfesor, std::nullopt);
    }

    void init()
    {
        server().clearFaults();
        server().clearRequests();
    }

    void antete()
    {
        const Antete cuSesiune{{"Content-Type", "application/json"},
                               {"X-Cnp", kCnpProfesor.toUtf8()},
                               {"X-Judet", "dd"},
                               {"Authorization", "Bearer " + m_token.toUtf8()}};
        QCOMPARE(m_api->authHeaders(), cuSesiune);
        QCOMPARE(m_satisfactie->authHeaders(), cuSesiune);
        // Nobody signed in: "bc", an empty CNP and no Authorization.
        const std::shared_ptr<ChestionareApiService> faraSesiune = chestionareApiProvider();
        QCOMPARE(faraSesiune->judet(), u"bc"_s);
        QCOMPARE(faraSesiune->authHeaders(),
                 (Antete{{"Content-Type", "application/json"}, {"X-Cnp", ""}, {"X-Judet", "bc"}}));
        QCOMPARE(satisfactieApiProvider()->authHeaders(), faraSesiune->authHeaders());
        // An empty token still gives the header.
        QCOMPARE(ChestionareApiService(u"dd"_s, QString(), QString(), std::nullopt).authHeaders().last(),
                 (std::pair<QByteArray, QByteArray>("Authorization", "Bearer ")));

        // On the wire, in that order.
        QCOMPARE(cumSeTermina(faraSesiune->getDiscipline()), u"M:Sesiune invalidă. Autentificați-vă din nou."_s);
        const demo::RecordedRequest r = server().last(u"get_discipline"_s);
        QVERIFY(r.hasHeader("X-Cnp"));
        QCOMPARE(r.header("X-Cnp"), QByteArray());
        QCOMPARE(r.header("X-Judet"), QByteArray("bc"));
        QVERIFY(!r.hasHeader("Authorization"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    }

    void timpiPerOperatie()
    {
        QList<std::pair<QString, qint64>> vazute;
        chestionare_http::setObservatorPentruTeste(
            [&vazute](const QString &action, std::chrono::milliseconds timp) { vazute.append({action, timp.count()}); });
        ChestionareApiService &a = *m_api;
        cumSeTermina(a.getBiblioteca());
        cumSeTermina(a.getChestionarDetaliu(1));
        cumSeTermina(a.getDiscipline());
        cumSeTermina(a.getCapitole(1));
        cumSeTermina(a.getTrimiteri());
        cumSeTermina(a.getClaseLansare());
        cumSeTermina(a.getRezultateTrimmitere(1));
        cumSeTermina(a.getEleviClasa(1, 2, 3, 4));
        cumSeTermina(a.genereaza(u"t"_s, u"Clasa a V-a"_s, 5, u"Matematică"_s, u"mix"_s));
        cumSeTermina(a.salveaza(u"Matematică"_s, QString(), u"T"_s, {}));
        cumSeTermina(a.lansareChestionar(1, u"t"_s, QString(), QString(), QString(), false, QString(), {}, {}));
        cumSeTermina(a.addDisciplina(QString()));
        cumSeTermina(a.updateDisciplina(1, QString()));
        cumSeTermina(a.deleteDisciplina(999));
        cumSeTermina(a.addCapitol(999, QString()));
        cumSeTermina(a.updateCapitol(999, QString()));
        cumSeTermina(a.deleteCapitol(999));
        cumSeTermina(a.updateChestionar(1, QString(), QString()));
        cumSeTermina(a.deleteChestionar(999));
        cumSeTermina(a.addIntrebare(1, QString(), u"radio"_s, 1));
        cumSeTermina(a.updateIntrebare(1, QString(), 1, u"radio"_s));
        cumSeTermina(a.deleteIntrebare(1));
        cumSeTermina(a.addOptiune(1, QString(), false, false));
        cumSeTermina(a.updateOptiune(1, QString(), false, false));
        cumSeTermina(a.deleteOptiune(1));
        cumSeTermina(a.uploadImagineIntrebare(1, QString(), QString(), QString()));
        cumSeTermina(a.deleteImagineIntrebare(1));
        cumSeTermina(a.uploadImagineOptiune(1, QString(), QString(), QString()));
        cumSeTermina(a.deleteImagineOptiune(1));
        cumSeTermina(a.exportChestionar(1));
        cumSeTermina(a.importChestionar({}));
        cumSeTermina(a.deleteTriimitere(1));
        cumSeTermina(a.prelungesteTriimitere(1, QString()));
        cumSeTermina(a.editTriimitere(1, JsonOrdonat::obiect()));
        SatisfactieApiService &sat = *m_satisfactie;
        cumSeTermina(sat.genereaza(u"t"_s, u"Clasa a V-a"_s, u"Matematică"_s, 5));
        cumSeTermina(sat.salveaza(u"Matematică"_s, QString(), u"T"_s, {}));
        cumSeTermina(sat.genereazaRaport(1));
        cumSeTermina(sat.getDateCentralizator(1));
        chestionare_http::setObservatorPentruTeste({});

        const QList<std::pair<QString, qint64>> asteptate{
            {u"get_biblioteca"_s, 30000}, {u"get_chestionar_detaliu"_s, 30000}, {u"get_discipline"_s, 30000},
            {u"get_capitole"_s, 30000}, {u"get_trimiteri"_s, 30000}, {u"get_clase_lansare"_s, 30000},
            {u"get_rezultate_trimitere"_s, 30000}, {u"get_elevi_clasa"_s, 30000}, {u"genereaza"_s, 120000},
            {u"salveaza"_s, 120000}, {u"lansare_chestionar"_s, 30000}, {u"add_disciplina"_s, 30000},
            {u"update_disciplina"_s, 30000}, {u"delete_disciplina"_s, 30000}, {u"add_capitol"_s, 30000},
            {u"update_capitol"_s, 30000}, {u"delete_capitol"_s, 30000}, {u"update_chestionar"_s, 30000},
            {u"delete_chestionar"_s, 30000}, {u"add_intrebare"_s, 30000}, {u"update_intrebare"_s, 30000},
            {u"delete_intrebare"_s, 30000}, {u"add_optiune"_s, 30000}, {u"update_optiune"_s, 30000},
            {u"delete_optiune"_s, 30000}, {u"upload_imagine_intrebare"_s, 30000},
            {u"upload_imagine_intrebare"_s, 30000}, {u"upload_imagine_optiune"_s, 30000},
            {u"upload_imagine_optiune"_s, 30000}, {u"export_chestionar"_s, 120000},
            {u"import_chestionar"_s, 120000}, {u"delete_trimitere"_s, 30000}, {u"prelungeste_trimitere"_s, 30000},
            {u"edit_trimitere"_s, 30000}, {u"genereaza"_s, 180000}, {u"salveaza"_s, 180000},
            {u"genereaza_raport"_s, 180000}, {u"get_date_centralizator"_s, 180000}};
        QCOMPARE(vazute, asteptate);
        // Every call went out under its own action, to its own script.
        QCOMPARE(server().requests().size(), asteptate.size());
        QCOMPARE(server().last(u"get_date_centralizator"_s).path, u"/cataloage/api_cadre/ai_chestionar_satisfactie.php"_s);
        QCOMPARE(server().last(u"get_biblioteca"_s).path, u"/cataloage/api_cadre/ai_chestionar_v3.php"_s);
    }

    void citireChestionare_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");
        const QByteArray json = "application/json";
        QTest::newRow("empty JSON body") << 200 << QByteArray() << json << u"M:Eroare server"_s;
        QTest::newRow("success 1") << 200 << QByteArray(R"({"success": 1, "message": "Nu e adevărat"})") << json
                                   << u"M:Nu e adevărat"_s;
        QTest::newRow("refusal without message") << 200 << QByteArray(R"({"success": false})") << json
                                                 << u"M:Eroare server"_s;
        QTest::newRow("500 with message") << 500 << QByteArray(R"({"success": false, "message": "Baza e jos"})")
                                          << json << u"M:Baza e jos"_s;
        QTest::newRow("404 without message") << 404 << QByteArray(R"({"success": false})") << json
                                             << u"M:Eroare server (404)"_s;
        QTest::newRow("502 HTML") << 502 << QByteArray("<html>Bad gateway</html>") << QByteArray("text/html") << u"T"_s;
        QTest::newRow("200 HTML") << 200 << QByteArray("<html></html>") << QByteArray("text/html") << u"X"_s;
        QTest::newRow("a list") << 200 << QByteArray("[]") << json << u"X"_s;
        QTest::newRow("chapters not a list") << 200 << QByteArray(R"({"success": true, "data": {"discipline": {}}})")
                                             << json << u"X"_s;
        QTest::newRow("data missing") << 200 << QByteArray(R"({"success": true})") << json << u"X"_s;
        QTest::newRow("an element not an object")
            << 200 << QByteArray(R"({"success": true, "data": {"discipline": [1]}})") << json << u"X"_s;
    }
    void citireChestionare()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        server().injectFault(u"get_discipline"_s, fault(status, body, contentType));
        QCOMPARE(cumSeTermina(m_api->getDiscipline()), expected);
    }

    void citireSatisfactie_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");
        const QByteArray json = "application/json";
        QTest::newRow("empty JSON body") << 200 << QByteArray() << json << u"M:Server gol. Verifică conexiunea."_s;
        QTest::newRow("HTML page") << 200 << QByteArray("  <!DOCTYPE html><html>404</html>") << QByteArray("text/html")
                                   << u"M:Endpointul de satisfacție nu răspunde. Verifică dacă fișierul "
                                      "ai_chestionar_satisfactie.php e publicat pe server."_s;
        QTest::newRow("empty text body") << 200 << QByteArray("  \n") << QByteArray("text/plain")
                                         << u"M:Răspuns invalid: "_s;
        QTest::newRow("PHP warning") << 200 << QByteArray("Warning: include failed\n") << QByteArray("text/plain")
                                     << u"M:Răspuns invalid: Warning: include failed"_s;
        QTest::newRow("a list") << 200 << QByteArray("[1]") << json << u"M:Răspuns neașteptat de la server."_s;
        QTest::newRow("message a number") << 200 << QByteArray(R"({"success": false, "message": 7})") << json
                                          << u"M:7"_s;
        QTest::newRow("refusal without message") << 200 << QByteArray(R"({"success": "true"})") << json
                                                 << u"M:Eroare server"_s;
        QTest::newRow("500 with message") << 500 << QByteArray(R"({"message": "AI indisponibil"})") << json
                                          << u"M:AI indisponibil"_s;
        QTest::newRow("502 HTML") << 502 << QByteArray("<html></html>") << QByteArray("text/html") << u"T"_s;
        QTest::newRow("data not an object") << 200 << QByteArray(R"({"success": true, "data": []})") << json << u"X"_s;
    }
    void citireSatisfactie()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        server().injectFault(u"genereaza_raport"_s, fault(status, body, contentType));
        QCOMPARE(cumSeTermina(m_satisfactie->genereazaRaport(4)), expected);
    }

    // The detail is read as it comes, whatever id it carries; only a "data" that is no object fails.
    void detaliulChestionarului_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("titlu");
        QTest::newRow("another id") << QByteArray(R"({"success": true, "data": {"id": 5, "titlu": "Alt test"}})")
                                    << u"Alt test"_s;
        QTest::newRow("id as text") << QByteArray(R"({"success": true, "data": {"id": "4", "titlu": "Test"}})")
                                    << u"Test"_s;
        QTest::newRow("no id") << QByteArray(R"({"success": true, "data": {"titlu": "Fara id"}})") << u"Fara id"_s;
        QTest::newRow("data a list") << QByteArray(R"({"success": true, "data": []})") << QString();
    }
    void detaliulChestionarului()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, titlu);
        server().injectFault(u"get_chestionar_detaliu"_s, fault(200, raspuns, "application/json"));
        if (titlu.isEmpty()) {
            QCOMPARE(cumSeTermina(m_api->getChestionarDetaliu(4)), u"X"_s);
            return;
        }
        QCOMPARE(await(m_api->getChestionarDetaliu(4)).value(u"titlu"_s).toString(), titlu);
    }

    // A discipline or chapter added is its integer id; a reply without one fails the add.
    void adaugareCuId_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("expected");
        for (const QString &action : {u"add_disciplina"_s, u"add_capitol"_s}) {
            const QByteArray a = action.toUtf8();
            QTest::newRow(QByteArray(a + " id").constData()) << action << QByteArray(R"({"success": true, "data": {"id": 12}})") << u"12"_s;
            QTest::newRow(QByteArray(a + " no id").constData()) << action << QByteArray(R"({"success": true, "data": {}})") << u"X"_s;
            QTest::newRow(QByteArray(a + " id as text").constData()) << action << QByteArray(R"({"success": true, "data": {"id": "12"}})")
                                             << u"X"_s;
            QTest::newRow(QByteArray(a + " id a fraction").constData()) << action << QByteArray(R"({"success": true, "data": {"id": 1.5}})")
                                                << u"X"_s;
            QTest::newRow(QByteArray(a + " data missing").constData()) << action << QByteArray(R"({"success": true})") << u"X"_s;
        }
    }
    void adaugareCuId()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, expected);
        server().injectFault(action, fault(200, raspuns, "application/json"));
        auto cerere = [&] {
            return action == u"add_disciplina"_s ? m_api->addDisciplina(u"Chimie"_s) : m_api->addCapitol(1, u"Acizi"_s);
        };
        if (expected == u"X"_s)
            QCOMPARE(cumSeTermina(cerere()), expected);
        else
            QCOMPARE(QString::number(await(cerere())), expected);
    }

    void rezultateFaraData()
    {
        server().injectFault(u"get_rezultate_trimitere"_s, fault(200, R"({"success": true, "data": []})", "application/json"));
        const QJsonObject r = await(m_api->getRezultateTrimmitere(3));
        QCOMPARE(r, (QJsonObject{{u"info"_s, QJsonValue::Null}, {u"rezultate"_s, QJsonArray()}}));
    }

    void corpImport()
    {
        const QByteArray ok = R"({"success": true, "data": {"chestionar_id": 9}})";
        const QJsonObject pachet{{u"format"_s, u"veridan3_chestionar"_s}};
        server().injectFault(u"import_chestionar"_s, fault(200, ok, "application/json"));
        await(m_api->importChestionar(pachet, 3, QString(), std::nullopt, std::nullopt, QString()));
        QCOMPARE(trimis(u"import_chestionar"_s),
                 QByteArray(R"({"action":"import_chestionar","pachet":{"format":"veridan3_chestionar"},"disciplina_id":3})"));
        // A chosen discipline id goes out beside a new name.
        server().injectFault(u"import_chestionar"_s, fault(200, ok, "application/json"));
        await(m_api->importChestionar(pachet, 3, u"Chimie"_s, 8, u"Acizi"_s, u"Titlu"_s));
        QCOMPARE(trimis(u"import_chestionar"_s),
                 QByteArray(R"({"action":"import_chestionar","pachet":{"format":"veridan3_chestionar"},)"
                            R"("disciplina_id":3,"disciplina_noua":"Chimie","capitol_id":8,"capitol_noua":"Acizi","titlu":"Titlu"})"));
    }

    void corpOptiune()
    {
        const QByteArray ok = R"({"success": true, "data": {"optiune_id": 5}})";
        server().injectFault(u"add_optiune"_s, fault(200, ok, "application/json"));
        QCOMPARE(await(m_api->addOptiune(7, u"Da"_s, true, false)), 5);
        QCOMPARE(trimis(u"add_optiune"_s),
                 QByteArray(R"({"action":"add_optiune","intrebare_id":7,"eticheta":"Da","este_corecta":1,"necesita_text":0})"));
        server().injectFault(u"add_optiune"_s, fault(200, ok, "application/json"));
        await(m_api->addOptiune(7, u"Da"_s, false, true, 2.0, u"v"_s));
        QCOMPARE(trimis(u"add_optiune"_s),
                 QByteArray(R"({"action":"add_optiune","intrebare_id":7,"eticheta":"Da","este_corecta":0,)"
                            R"("necesita_text":1,"punctaj_satisfactie":2.0,"valoare":"v"})"));
        // An id that is not an integer is a reply of the wrong shape.
        server().injectFault(u"add_optiune"_s, fault(200, R"({"success": true, "data": {"optiune_id": "5"}})", "application/json"));
        QCOMPARE(cumSeTermina(m_api->addOptiune(7, u"Da"_s, true, false)), u"X"_s);
    }

    void corpEditTrimitere()
    {
        server().injectFault(u"edit_trimitere"_s, fault(200, R"({"success": true})", "application/json"));
        JsonOrdonat campuri = JsonOrdonat::obiect();
        campuri.set(u"titlu_afisat"_s, u"Nou"_s).set(u"trimitere_id"_s, 99);
        awaitVoid(m_api->editTriimitere(4, campuri));
        QCOMPARE(trimis(u"edit_trimitere"_s),
                 QByteArray(R"({"action":"edit_trimitere","trimitere_id":99,"titlu_afisat":"Nou"})"));
    }

    void salveazaIntrebari()
    {
        IntrebareAI q;
        q.enunt = u"Cât face 1+1?"_s;
        q.variante = {VariantaAI{u"2"_s, false, QString(), true, std::nullopt}};
        const int id = await(m_api->salveaza(u"Matematică"_s, u"Ecuații"_s, u"Test"_s, {q}));
        QVERIFY(id > 0);
        const QByteArray body = trimis(u"salveaza"_s);
        QVERIFY2(body.startsWith(R"({"action":"salveaza","disciplina":"Matematică","capitol":"Ecuații","titlu":"Test","intrebari":[{"enunt")"),
                 body.constData());
        QVERIFY(body.contains(R"("punctaj":1.0)"));
        QCOMPARE(server().last(u"salveaza"_s).header("Content-Type"), QByteArray("application/json"));
        // The satisfaction service sends no question kind to the AI.
        const QList<IntrebareAI> drafts = await(m_satisfactie->genereaza(u"Clima clasei"_s, u"Clasa a VI-a"_s, u"Dirigenție"_s, 3));
        QCOMPARE(trimis(u"genereaza"_s),
                 QByteArray(R"({"action":"genereaza","tema":"Clima clasei","nivel":"Clasa a VI-a","disciplina":"Dirigenție","nr_intrebari":3})"));
        QCOMPARE(drafts.size(), 3);
    }

    void standInPerProfesor()
    {
        // Another teacher's CNP beside this token, another teacher's discipline.
        ChestionareApiService strain(u"dd"_s, m_token, u"1750101123456"_s, std::nullopt);
        QCOMPARE(cumSeTermina(strain.getDiscipline()), u"M:CNP-ul nu corespunde sesiunii."_s);
        QCOMPARE(cumSeTermina(m_api->getCapitole(3)), u"M:Nu aveți acces la această înregistrare."_s);
        QCOMPARE(cumSeTermina(m_api->deleteDisciplina(3)), u"M:Nu aveți acces la această înregistrare."_s);
        // In use: refused with a message, and kept.
        QCOMPARE(cumSeTermina(m_api->deleteDisciplina(1)),
                 u"M:Disciplina are chestionare asociate și nu poate fi ștearsă."_s);
        const int id = await(m_api->addDisciplina(u"Biologie"_s));
        QVERIFY(id > 0);
        QCOMPARE(cumSeTermina(m_api->addDisciplina(u"biologie"_s)), u"M:Disciplina există deja."_s);
        QVERIFY(await(m_api->addCapitol(id, u"Celula"_s)) > 0);
        QCOMPARE(await(m_api->getCapitole(id)).size(), 1);
        awaitVoid(m_api->deleteDisciplina(id));   // its chapters go with it
        QStringList nume;
        for (const QJsonObject &d : await(m_api->getDiscipline()))
            nume.append(d.value(u"denumire"_s).toString());
        QCOMPARE(nume, (QStringList{u"Matematică"_s, u"Limba engleză"_s}));

        // Drafts sized by the request: radio and checkbox, a formula, a diagram.
        const QList<IntrebareAI> drafts =
            await(m_api->genereaza(u"Ecuații"_s, u"Clasa a VIII-a"_s, 10, u"Matematică"_s, u"mix"_s));
        QCOMPARE(drafts.size(), 10);
        QCOMPARE(drafts[0].tip_intrebare, u"radio"_s);
        QCOMPARE(drafts[1].tip_intrebare, u"checkbox"_s);
        QVERIFY(drafts[1].are_formula && !drafts[1].formula_latex.isEmpty());
        QVERIFY(drafts[2].necesita_diagrama && drafts[2].svg_diagrama.startsWith(u"<svg"_s));
        const QList<IntrebareAI> likert = await(m_satisfactie->genereaza(u"Clima"_s, u"Clasa a V-a"_s, u"Dirigenție"_s, 2));
        QList<double> scoruri;
        for (const VariantaAI &v : likert.first().variante)
            scoruri.append(v.punctaj_satisfactie.value_or(0));
        QCOMPARE(scoruri, (QList<double>{1, 2, 3, 4, 5}));
    }

    void imagini()
    {
        QCOMPARE(m_api->imagineIntrebareUrl(12),
                 server().baseUrl() + u"/cataloage/api_cadre/imagine_blob_v3.php?tip=enunt&id=12"_s);
        QCOMPARE(m_api->imagineOptiuneUrl(3),
                 server().baseUrl() + u"/cataloage/api_cadre/imagine_blob_v3.php?tip=optiune&id=3"_s);
    }
};

QTEST_MAIN(TstChestionareApiService)
#include "tst_chestionare_api_service.moc"
