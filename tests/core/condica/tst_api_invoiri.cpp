/*
 * Runs the client calls for teachers' leave and for the hourly-pay sheet against a demo server
 * inside the test process. Some tests inject a prepared reply and examine the recorded request or
 * the resulting error, while others let the server answer from its own store and follow the state
 * over several calls. One client acts for the school's secretariat during the whole run, and
 * teacher clients are opened when needed. Requests and faults are cleared before each test, but
 * the store is not, so a test must leave behind what later ones expect.
 */
#include "core/api/api_cadre_clase.h"
#include "core/api/api_condica.h"
#include "demo_server/handlers/handlers.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Joins two groups of calls in one client. ApiCore is their shared virtual base, so this most
// derived class has to construct it, and a single setAuth serves both groups.
class TestApiInvoiri final : public ApiCondica, public ApiCadreClase
{
public:
    explicit TestApiInvoiri(QString base) : ApiCore(std::move(base)) {}
};

using ApelInv = std::function<void(TestApiInvoiri &)>;

// Turns the outcome of a call into text, so that success, a refusal and a malformed reply can be
// compared in one column. An exception of neither listed kind passes through and fails the test.
QString mesajInv(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AppError &error) {
        return error.message();
    } catch (const ApiRaspunsInvalid &) {
        return u"<invalid>"_s;
    }
    return u"<fără eșec>"_s;
}

// Text that does not parse gives an empty object without any warning, so a typing mistake in a
// literal shows up only as a mismatch later.
QJsonObject obiectInv(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Gives an empty object when the id is absent. A status read from it is then an empty string, and
// isEmpty tells that the entry is gone.
QJsonObject invoireDupaId(const QJsonArray &lista, int id)
{
    for (const QJsonValue &v : lista)
        if (v.toObject().value(u"id_invoire"_s).toInt() == id)
            return v.toObject();
    return {};
}

// The teacher whom cadru() uses by default; the tests below expect her to have paid hours in unit
// 101.
const QString kProfesoara = u"2810309044566"_s;

} // namespace

Q_DECLARE_METATYPE(ApelInv)

class TstApiInvoiri : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The clients are declared after the server fixture and are therefore destroyed before it.
    std::unique_ptr<TestApiInvoiri> m_api;
    std::unique_ptr<TestApiInvoiri> m_cadru;
    const QString m_pontaj = demo::scriptPath(u"condica_electronica/condica_pontaj_pdf.php");

    // Opens a teacher's session directly in the server, without a login request that would be
    // recorded. Every call replaces m_cadru, so a reference returned earlier must not be used
    // after the next call.
    TestApiInvoiri &cadru(const QString &cnp = kProfesoara, int idUnitate = 101)
    {
        demo::Session s;
        s.judet = u"dd"_s;
        s.tip = u"cadre"_s;
        s.cnp = cnp;
        s.idUnitate = idUnitate;
        m_cadru = std::make_unique<TestApiInvoiri>(m_demo.baseUrl());
        m_cadru->setAuth(m_demo.server.openSession(s).token, u"dd"_s, UserType::cadre);
        return *m_cadru;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the server's current day, so that a leave "in progress" does not depend on when
        // the tests run.
        m_demo.server.store().setAzi(QDate(2025, 10, 8));
        m_api = std::make_unique<TestApiInvoiri>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        // Runs before every row of a table as well. Without it, last() could return the request of
        // an earlier row, and an unused fault could answer the wrong call.
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void leaveRequests_data()
    {
        QTest::addColumn<ApelInv>("apel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        QTest::newRow("lista") << ApelInv([](TestApiInvoiri &a) { await(a.invoiriLista(5)); }) << u"invoiri_lista"_s
                               << false << u"id_an_scolar=5"_s << QString();
        QTest::newRow("context") << ApelInv([](TestApiInvoiri &a) { await(a.invoiriTitularContext(201, 5)); })
                                 << u"invoiri_titular_context"_s << false << u"id_cadre=201&id_an_scolar=5"_s
                                 << QString();
        QTest::newRow("jurnal") << ApelInv([](TestApiInvoiri &a) { await(a.invoiriJurnal(1)); }) << u"invoiri_jurnal"_s
                                << false << u"id_invoire=1"_s << QString();
        QTest::newRow("anuleaza") << ApelInv([](TestApiInvoiri &a) { awaitVoid(a.invoiriAnuleaza(77)); })
                                  << u"invoiri_anuleaza"_s << true << QString() << uR"({"id_invoire":77})"_s;
        QTest::newRow("sterge") << ApelInv([](TestApiInvoiri &a) { awaitVoid(a.invoiriSterge(78)); })
                                << u"invoiri_sterge"_s << true << QString() << uR"({"id_invoire":78})"_s;
        // The unknown key "x" must arrive too: the client passes the body on without picking
        // fields from it.
        QTest::newRow("salveaza, body unchanged") << ApelInv([](TestApiInvoiri &a) {
            await(a.invoiriSalveaza(obiectInv(R"({"id_an_scolar":5,"x":[1]})")));
        }) << u"invoiri_salveaza"_s << true << QString() << uR"({"id_an_scolar":5,"x":[1]})"_s;
        QTest::newRow("cadre asociate") << ApelInv([](TestApiInvoiri &a) { await(a.cadreCatCadreAsociate(5)); })
                                        << u"cadrecat_cadre_asociate"_s << false << u"id_an_scolar=5"_s << QString();
    }
    void leaveRequests()
    {
        QFETCH(ApelInv, apel);
        QFETCH(QString, action);
        QFETCH(bool, post);
        QFETCH(QString, query);
        QFETCH(QString, body);
        // Every reply is answered alike here: only what was sent matters.
        m_demo.server.injectFault(action, fault(200, R"({"success":true,"data":{}})"));
        apel(*m_api);
        const demo::RecordedRequest r = m_demo.server.last(action);
        QCOMPARE(r.path, QString::fromUtf16(demo::kScoala));
        QCOMPARE(r.method, post ? QByteArray("POST") : QByteArray("GET"));
        QCOMPARE(r.query.queryItemValue(u"action"_s), action);
        // Looks up each pair by itself, so the order of the keys is not checked here, nor would an
        // extra key be noticed. sheetRequests below compares the whole query.
        for (const QString &kv : query.split(u'&', Qt::SkipEmptyParts))
            QCOMPARE(r.query.queryItemValue(kv.section(u'=', 0, 0)), kv.section(u'=', 1));
        // Compared as JSON objects, so the order of keys in the body does not matter. An empty
        // column means that the body is not examined.
        if (!body.isEmpty())
            QCOMPARE(r.json.toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
    }

    // The family reads every status; a refusal carries its message.
    void familyReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("refusal") << 200 << QByteArray(R"({"success":false,"message":"Nu."})") << u"Nu."_s;
        // Without a message from the server a general text takes its place.
        QTest::newRow("refusal, no message") << 200 << QByteArray(R"({"success":false})") << u"Eroare server"_s;
        QTest::newRow("403 with message") << 403 << QByteArray(R"({"success":false,"message":"Interzis."})")
                                          << u"Interzis."_s;
        // A page that is not JSON is quoted in the message, while an empty body, as in the next
        // row, leaves only the status to report.
        QTest::newRow("500 page") << 500 << QByteArray("<h1>Fatal</h1>") << u"Eroare server: <h1>Fatal</h1>"_s;
        QTest::newRow("empty 502") << 502 << QByteArray() << u"Eroare server (HTTP 502)."_s;
        // A successful reply without the list reads as an empty list and not as a failure.
        QTest::newRow("missing key") << 200 << QByteArray(R"({"success":true,"data":{}})") << u"<fără eșec>"_s;
    }
    void familyReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        // A list, a journal and a command stand for the family. QVERIFY inside a lambda leaves
        // only that lambda, and it is reached only if await has not thrown.
        for (const auto &[action, apel] :
             {std::pair{u"invoiri_lista"_s, ApelInv([](TestApiInvoiri &a) { QVERIFY(await(a.invoiriLista(5)).isEmpty()); })},
              std::pair{u"invoiri_jurnal"_s, ApelInv([](TestApiInvoiri &a) { QVERIFY(await(a.invoiriJurnal(1)).isEmpty()); })},
              std::pair{u"invoiri_sterge"_s, ApelInv([](TestApiInvoiri &a) { awaitVoid(a.invoiriSterge(1)); })}}) {
            // The JSON replies are labelled text/plain on purpose: the expected messages show that
            // the content type does not decide how the body is read.
            m_demo.server.injectFault(action, fault(status, body, QByteArray("text/plain")));
            QCOMPARE(mesajInv([&] { apel(*m_api); }), mesaj);
        }
    }

    // The two leave lists: missing or null reads as empty, any other kind is a broken reply.
    void leaveListsOfTheWrongKind_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("cheie");
        QTest::newRow("lista") << u"invoiri_lista"_s << u"invoiri"_s;
        QTest::newRow("jurnal") << u"invoiri_jurnal"_s << u"jurnal"_s;
    }
    void leaveListsOfTheWrongKind()
    {
        QFETCH(QString, action);
        QFETCH(QString, cheie);
        // Both calls return a JSON array, which lets one loop below serve the two actions.
        const auto citeste = [&] {
            return action == u"invoiri_lista" ? await(m_api->invoiriLista(5)) : await(m_api->invoiriJurnal(1));
        };
        // The value is raw JSON placed into the reply. For "invoiri" and null the body is
        // {"success":true,"data":{"invoiri":null}}.
        const struct
        {
            const char *valoare;
            QString mesaj;
        } cazuri[] = {
            {"null", u"<fără eșec>"_s},
            {"[{\"id_invoire\":3}]", u"<fără eșec>"_s},
            {"{\"id_invoire\":3}", u"<invalid>"_s},
            {"\"\"", u"<invalid>"_s},
            {"0", u"<invalid>"_s},
        };
        for (const auto &caz : cazuri) {
            const QByteArray corp = uR"({"success":true,"data":{"%1":%2}})"_s.arg(cheie, QLatin1String(caz.valoare)).toUtf8();
            m_demo.server.injectFault(action, fault(200, corp));
            // Declared anew for each case, so a list from the previous case cannot pass for this
            // one's result.
            QJsonArray lista;
            QCOMPARE(mesajInv([&] { lista = citeste(); }), caz.mesaj);
            // A value that starts with a bracket holds one entry, and null holds none. Failing
            // cases have no list to measure.
            if (caz.mesaj == u"<fără eșec>")
                QCOMPARE(lista.size(), caz.valoare[0] == '[' ? 1 : 0);
        }
    }

    // Save with a warning, cancel, a refused deletion, a journal, against the stand-in's state.
    void leaveLifecycle()
    {
        // The counts below start from the two leaves that the server holds at this point, so a
        // test placed earlier must not save a leave for real.
        const QJsonArray inainte = await(m_api->invoiriLista(5));
        QCOMPARE(inainte.size(), 2);   // the other unit's leave is not listed
        QCOMPARE(invoireDupaId(inainte, 1).value(u"status"_s).toString(), u"activ"_s);
        QCOMPARE(invoireDupaId(inainte, 1).value(u"in_desfasurare"_s).toInt(), 1);
        QCOMPARE(invoireDupaId(inainte, 2).value(u"status"_s).toString(), u"anulat"_s);
        QCOMPARE(invoireDupaId(inainte, 1).value(u"cnp_titular"_s).toString(), u"1750314041014"_s);

        // The context has three class and discipline pairs but only two classes, so a class may
        // occur in more than one pair.
        const QJsonObject ctx = await(m_api->invoiriTitularContext(201, 5));
        QCOMPARE(ctx.value(u"perechi"_s).toArray().size(), 3);
        QCOMPARE(ctx.value(u"clase"_s).toArray().size(), 2);
        QCOMPARE(ctx.value(u"portofoliu"_s).toArray().size(), 2);

        // Two pairs in one request: the server stores a separate leave for each of them.
        const QJsonObject corp = obiectInv(R"({"id_an_scolar":5,"id_cadre_titular":201,"id_cadre_inlocuitor":204,
            "data_start":"2025-10-13","data_sfarsit":"2025-10-14","perechi":[
            {"id_clasa":11,"denumire_clasa":"a V-a A","id_disciplina":301,"denumire_disciplina":"Matematică"},
            {"id_clasa":12,"denumire_clasa":"a VI-a A","id_disciplina":302,"denumire_disciplina":"Informatică"}]})");
        QVERIFY(await(m_api->invoiriSalveaza(corp)).value(u"avertizari"_s).toArray().isEmpty());
        // Saving the same period and pairs again overlaps the first save. That yields one warning
        // but does not prevent the save.
        const QJsonObject suprapus = await(m_api->invoiriSalveaza(corp));
        QCOMPARE(suprapus.value(u"avertizari"_s).toArray().size(), 1);
        const QJsonArray dupa = await(m_api->invoiriLista(5));
        // Two leaves from before plus two saves of two pairs each make six.
        QCOMPARE(dupa.size(), 6);
        // New leaves follow the existing ones, so index 2 is the first entry created by the first
        // save.
        const int nou = dupa.at(2).toObject().value(u"id_invoire"_s).toInt();
        QCOMPARE(dupa.at(2).toObject().value(u"status"_s).toString(), u"activ"_s);
        QCOMPARE(dupa.at(2).toObject().value(u"cnp_inlocuitor"_s).toString(), u"1790509041047"_s);

        // Cancelling keeps the entry under the status "anulat"; deleting, two lines below, removes
        // it from the list.
        awaitVoid(m_api->invoiriAnuleaza(nou));
        QCOMPARE(invoireDupaId(await(m_api->invoiriLista(5)), nou).value(u"status"_s).toString(), u"anulat"_s);
        awaitVoid(m_api->invoiriSterge(nou));
        QVERIFY(invoireDupaId(await(m_api->invoiriLista(5)), nou).isEmpty());

        // Leave 1 cannot be deleted because the substitute has already acted under it. Only the
        // start of the message is compared.
        QVERIFY(mesajInv([&] { awaitVoid(m_api->invoiriSterge(1)); }).startsWith(u"Înlocuitorul a operat deja"_s));
        const QJsonArray jurnal = await(m_api->invoiriJurnal(1));
        QCOMPARE(jurnal.size(), 2);
        QCOMPARE(jurnal.at(1).toObject().value(u"operatie"_s).toString(), u"stergere"_s);
    }

    void leaveScope_data()
    {
        QTest::addColumn<ApelInv>("apel");
        // Leave 3, teacher 301 and year 99 do not belong to unit 101. All of these calls have to
        // end in the same refusal, which does not reveal which record was asked for.
        QTest::newRow("cancel another unit's leave")
            << ApelInv([](TestApiInvoiri &a) { awaitVoid(a.invoiriAnuleaza(3)); });
        QTest::newRow("journal of another unit's leave")
            << ApelInv([](TestApiInvoiri &a) { await(a.invoiriJurnal(3)); });
        QTest::newRow("context of another unit's teacher")
            << ApelInv([](TestApiInvoiri &a) { await(a.invoiriTitularContext(301, 5)); });
        // The titular teacher 201 is valid here and only the substitute is foreign, so a check of
        // the titular alone would let this through. The 301 inside "perechi" is a discipline, not
        // the teacher.
        QTest::newRow("save with another unit's substitute") << ApelInv([](TestApiInvoiri &a) {
            await(a.invoiriSalveaza(obiectInv(R"({"id_an_scolar":5,"id_cadre_titular":201,"id_cadre_inlocuitor":301,
                "data_start":"2025-10-09","data_sfarsit":"2025-10-10","perechi":[{"id_clasa":11,"id_disciplina":301}]})")));
        });
        QTest::newRow("another unit's year") << ApelInv([](TestApiInvoiri &a) { await(a.invoiriLista(99)); });
    }
    void leaveScope()
    {
        QFETCH(ApelInv, apel);
        // No fault is injected, so the refusal comes from the server's own check of the unit.
        QCOMPARE(mesajInv([&] { apel(*m_api); }), u"Acces interzis: înregistrarea nu aparține unității."_s);
    }

    // Query keys in order, as the hourly-pay script reads them.
    void sheetRequests_data()
    {
        QTest::addColumn<ApelInv>("apel");
        QTest::addColumn<QByteArray>("metoda");
        QTest::addColumn<QString>("query");
        // The choice of hours has three states: true sends "sursa=semnate", false sends
        // "sursa=orar" and an empty optional sends no key, which leaves the choice to the school's
        // stored setting.
        QTest::newRow("json, all choices") << ApelInv([](TestApiInvoiri &a) {
            await(a.condicaPontajPlataCuOra(2025, u"1780312400010"_s, true, 5, 10));
        }) << QByteArray("GET") << u"id_an_scolar=5&an=2025&luna=10&out=json&cnp=1780312400010&sursa=semnate"_s;
        // An empty CNP is left out of the query, exactly like an absent one.
        QTest::newRow("json, empty CNP, timetable") << ApelInv([](TestApiInvoiri &a) {
            await(a.condicaPontajPlataCuOra(2025, QString(), false, 5, 10));
        }) << QByteArray("GET") << u"id_an_scolar=5&an=2025&luna=10&out=json&sursa=orar"_s;
        QTest::newRow("json, setting unread") << ApelInv([](TestApiInvoiri &a) {
            await(a.condicaPontajPlataCuOra(2025, std::nullopt, std::nullopt, 5, 10));
        }) << QByteArray("GET") << u"id_an_scolar=5&an=2025&luna=10&out=json"_s;
        // The PDF call takes its arguments in another order than the JSON call, sends no "out" key
        // and adds "fise=1" for individual sheets. When sheets are not asked for, as in the next
        // row, the key is missing rather than 0.
        QTest::newRow("pdf, sheets") << ApelInv([](TestApiInvoiri &a) {
            await(a.condicaPontajPlataCuOraPdf(2025, true, 5, 10, u"1780312400010"_s, false));
        }) << QByteArray("GET") << u"id_an_scolar=5&an=2025&luna=10&cnp=1780312400010&fise=1&sursa=orar"_s;
        QTest::newRow("pdf, summary") << ApelInv([](TestApiInvoiri &a) {
            await(a.condicaPontajPlataCuOraPdf(2025, false, 5, 10));
        }) << QByteArray("GET") << u"id_an_scolar=5&an=2025&luna=10"_s;
        QTest::newRow("setting read") << ApelInv([](TestApiInvoiri &a) { await(a.condicaPontajDoarSemnate()); })
                                      << QByteArray("GET") << u"out=setare"_s;
        // The save is a POST, yet its value travels in the query and the body stays empty. The
        // value false is sent as 0, not left out.
        QTest::newRow("setting saved as 0")
            << ApelInv([](TestApiInvoiri &a) { await(a.condicaPontajSalveazaDoarSemnate(false)); }) << QByteArray("POST")
            << u"out=setare&doar_semnate=0"_s;
    }
    void sheetRequests()
    {
        QFETCH(ApelInv, apel);
        QFETCH(QByteArray, metoda);
        QFETCH(QString, query);
        apel(*m_api);
        // These requests have no action key, so the latest request of any kind is taken. It has to
        // be the only one made since init().
        const demo::RecordedRequest r = m_demo.server.last();
        QCOMPARE(r.path, m_pontaj);
        QCOMPARE(r.method, metoda);
        // Compares the complete decoded query, so a changed order, an extra key or a missing one
        // fails.
        QCOMPARE(r.query.toString(QUrl::FullyDecoded), query);
        QVERIFY(r.body.isEmpty());
    }

    // The setting is the school's: what a save returns is what the server holds.
    void settingIsKept()
    {
        // Relies on the setting still being false. The earlier row that saves it writes 0, which
        // leaves it so.
        QCOMPARE(await(m_api->condicaPontajDoarSemnate()), false);
        QCOMPARE(await(m_api->condicaPontajSalveazaDoarSemnate(true)), true);
        QCOMPARE(m_demo.server.last().query.queryItemValue(u"doar_semnate"_s), u"1"_s);
        QCOMPARE(await(m_api->condicaPontajDoarSemnate()), true);
        // No source is passed, so the sheet has to follow the setting just saved and report
        // "semnate".
        const QJsonObject foaie = await(m_api->condicaPontajPlataCuOra(2025, std::nullopt, std::nullopt, 5, 10));
        QCOMPARE(foaie.value(u"sursa"_s).toString(), u"semnate"_s);
        // The server may keep another value than the one sent.
        m_demo.server.injectFault(QString(), fault(500, R"({"success":true,"data":{"doar_semnate":true}})"));
        QCOMPARE(await(m_api->condicaPontajSalveazaDoarSemnate(false)), true);
        // The fault is used up, so this call reaches the server. It also puts the setting back to
        // false for the tests that follow.
        QCOMPARE(await(m_api->condicaPontajSalveazaDoarSemnate(false)), false);
    }

    // October 2025: Wednesdays and Thursdays, the autumn vacation days left out.
    void sheetComputed()
    {
        // The source is passed as false, so the timetable is used whatever the stored setting is.
        const QJsonObject foaie = await(m_api->condicaPontajPlataCuOra(2025, std::nullopt, false, 5, 10));
        const QJsonArray cadre = foaie.value(u"cadre"_s).toArray();
        QCOMPARE(cadre.size(), 4);
        const QJsonObject albu = cadre.at(0).toObject();
        // Wednesdays 1, 8, 15, 22, 29 and Thursdays 2, 9, 16, 23, 30 (2 h): the 29th and 30th are vacation.
        QCOMPARE(albu.value(u"total_ore"_s).toInt(), 4 + 8);
        // One of the Wednesday hours is not signed, which leaves 3 + 8.
        QCOMPARE(albu.value(u"total_semnate"_s).toInt(), 3 + 8);
        // When a teacher has no name the key is left out, so readers must not count on it being
        // there.
        QVERIFY(!cadre.at(2).toObject().contains(u"nume"_s));
        QCOMPARE(foaie.value(u"zile"_s).toArray().size(), 5);
        // With a CNP the same month is narrowed from four teachers to one.
        const QJsonObject unul = await(m_api->condicaPontajPlataCuOra(2025, u"2800715400024"_s, false, 5, 10));
        QCOMPARE(unul.value(u"cadre"_s).toArray().size(), 1);
    }

    void sheetReadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("calcul");
        QTest::addColumn<QString>("citire");
        QTest::addColumn<QString>("salvare");
        // The three text columns belong to the calculation, the reading of the setting and its
        // saving, in that order. A message from the server takes the place of all three fallback
        // texts.
        QTest::newRow("refusal with message") << 200 << QByteArray(R"({"success":false,"message":"Fără orar."})")
                                              << u"Fără orar."_s << u"Fără orar."_s << u"Fără orar."_s;
        // Success must be a JSON boolean. The text "true" counts as a failure, and each call then
        // reports its own fallback.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","data":{}})")
                                         << u"Eroare la calculul pontajului."_s << u"Setarea nu a putut fi citită."_s
                                         << u"Setarea nu a putut fi salvată."_s;
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << u"Eroare la calculul pontajului."_s
                                       << u"Setarea nu a putut fi citită."_s << u"Setarea nu a putut fi salvată."_s;
        // The two reading calls treat the status 403 as a transport failure and do not look at the
        // body, while the save takes the message from it.
        QTest::newRow("403, the save reads it") << 403 << QByteArray(R"({"success":false,"message":"Interzis."})")
                                                << u"transport"_s << u"transport"_s << u"Interzis."_s;
    }
    void sheetReadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, calcul);
        QFETCH(QString, citire);
        QFETCH(QString, salvare);
        // Injects the fault anew for each call, because one injection answers a single request.
        const auto mesaj = [&](const std::function<void()> &apel) {
            m_demo.server.injectFault(QString(), fault(status, body));
            try {
                // TransportError is caught before AppError because handlers are tried in order;
                // listed second, it would be hidden if it derived from AppError.
                apel();
            } catch (const net::TransportError &) {
                return u"transport"_s;
            } catch (const AppError &error) {
                return error.message();
            }
            return u"<fără eșec>"_s;
        };
        QCOMPARE(mesaj([&] { await(m_api->condicaPontajPlataCuOra(2025, std::nullopt, std::nullopt, 5, 10)); }), calcul);
        QCOMPARE(mesaj([&] { await(m_api->condicaPontajDoarSemnate()); }), citire);
        QCOMPARE(mesaj([&] { await(m_api->condicaPontajSalveazaDoarSemnate(true)); }), salvare);
    }

    void sheetPdfReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("200 JSON message") << 200 << QByteArray(R"({"success":false,"message":"Nicio oră."})")
                                          << u"Nicio oră."_s;
        // A PDF is accepted with the status 200 only. Here the body is right but 201 is not, so
        // the error names the status.
        QTest::newRow("201 whole PDF") << 201 << QByteArray("%PDF-1.4 ...") << u"Eroare server (HTTP 201)."_s;
        // The signature is "%PDF-" with its hyphen; the first four bytes alone are not enough.
        QTest::newRow("four bytes") << 200 << QByteArray("%PDF") << u"Eroare server (HTTP 200)."_s;
        QTest::newRow("403 message") << 403 << QByteArray(R"({"message":"Interzis."})") << u"Interzis."_s;
        // A message is used only if it is text. A number, a body that is not JSON and invalid
        // UTF-8 all lead to the general error with the status.
        QTest::newRow("message a number") << 403 << QByteArray(R"({"message":7})") << u"Eroare server (HTTP 403)."_s;
        QTest::newRow("not JSON") << 500 << QByteArray("<html>") << u"Eroare server (HTTP 500)."_s;
        QTest::newRow("bad UTF-8") << 400 << QByteArray("{\"message\":\"\xff\"}") << u"Eroare server (HTTP 400)."_s;
    }
    void sheetPdfReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        // The type is neither JSON nor PDF, so the client has to judge the reply by its status and
        // bytes.
        m_demo.server.injectFault(QString(), fault(status, body, QByteArray("application/octet-stream")));
        QCOMPARE(mesajInv([&] { await(m_api->condicaPontajPlataCuOraPdf(2025, false, 5, 10)); }), mesaj);
    }

    void sheetPdfIsAPdf()
    {
        // Answered by the server itself, so the start of a generated document is checked here, not
        // a prepared reply.
        QVERIFY(await(m_api->condicaPontajPlataCuOraPdf(2025, false, 5, 10)).startsWith("%PDF-"));
        // A month without paid hours is the server's refusal, with its message.
        QCOMPARE(mesajInv([&] { await(m_api->condicaPontajPlataCuOraPdf(2025, true, 5, 7, u"0000000000000"_s)); }),
                 u"Nu există ore marcate „plata cu ora” pentru luna aleasă."_s);
    }

    // A teacher reaches only "are" and his own sheet.
    void teacherScope()
    {
        TestApiInvoiri &t = cadru();
        QVERIFY(await(t.condicaArePlataCuOra()));
        // No CNP is passed, so the server has to take the teacher from the session. The school
        // year 0 is sent as it is, as the query below shows.
        QVERIFY(await(t.condicaPontajPlataCuOraPdf(2025, true, 0, 12)).startsWith("%PDF-"));
        const demo::RecordedRequest r = m_demo.server.last();
        QCOMPARE(r.query.toString(QUrl::FullyDecoded), u"id_an_scolar=0&an=2025&luna=12&fise=1"_s);
        const QString interzis = u"Nu aveți acces la pontajul acestei unități."_s;
        // Naming another teacher's CNP is refused, and so is the summary in the next call, which
        // would cover the whole school.
        QCOMPARE(mesajInv([&] { await(t.condicaPontajPlataCuOraPdf(2025, true, 0, 12, u"1780312400010"_s)); }), interzis);
        QCOMPARE(mesajInv([&] { await(t.condicaPontajPlataCuOraPdf(2025, false, 0, 12)); }), interzis);
        // The reading calls turn the refusal into a TransportError without its message, unlike the
        // save below, so these cannot go through mesajInv for comparison.
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(t.condicaPontajPlataCuOra(2025, {}, {}, 0, 12)));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(t.condicaPontajDoarSemnate()));
        QCOMPARE(mesajInv([&] { await(t.condicaPontajSalveazaDoarSemnate(true)); }), interzis);
        // A teacher without paid hours, and one of another unit.
        QVERIFY(!await(cadru(u"1750314041014"_s).condicaArePlataCuOra()));
        // The same teacher, but with a session in unit 401: paid hours count for the unit of the
        // session, not for the person alone.
        TestApiInvoiri &strain = cadru(kProfesoara, 401);
        QVERIFY(!await(strain.condicaArePlataCuOra()));
        QCOMPARE(mesajInv([&] { await(strain.condicaPontajPlataCuOraPdf(2025, true, 0, 12)); }), interzis);
        // The school's secretariat gets no "are".
        QVERIFY(!await(m_api->condicaArePlataCuOra()));
    }

    void hasHourlyPayNeverFails_data()
    {
        QTest::addColumn<demo::Fault>("defect");
        QTest::addColumn<bool>("are");
        demo::Fault inchis;
        // The connection is dropped for two requests, so a second attempt after the first failure
        // would be dropped as well.
        inchis.drop = true;
        inchis.times = 2;
        // True needs all three together: status 200, success as a boolean and are_ore as a
        // boolean. The rows below break one condition at a time and must give false without
        // throwing.
        QTest::newRow("both true") << fault(200, R"({"success":true,"data":{"are_ore":true}})") << true;
        QTest::newRow("connection dropped") << inchis << false;
        // Unlike the saving of the setting, this call does not trust a good body under the status
        // 500.
        QTest::newRow("HTTP 500") << fault(500, R"({"success":true,"data":{"are_ore":true}})") << false;
        // The number 1 is not accepted as true.
        QTest::newRow("are_ore 1") << fault(200, R"({"success":true,"data":{"are_ore":1}})") << false;
        QTest::newRow("success \"true\"") << fault(200, R"({"success":"true","data":{"are_ore":true}})") << false;
        QTest::newRow("not JSON") << fault(200, "ok") << false;
    }
    void hasHourlyPayNeverFails()
    {
        QFETCH(demo::Fault, defect);
        QFETCH(bool, are);
        // Opening the teacher's session in cadru() sends no request, so this fault is still there
        // for the call being tested.
        m_demo.server.injectFault(QString(), defect);
        QCOMPARE(await(cadru().condicaArePlataCuOra()), are);
        const demo::RecordedRequest r = m_demo.server.last();
        // Checked for failed replies too: the question must have been sent, even when the answer
        // is false.
        QCOMPARE(r.query.toString(QUrl::FullyDecoded), u"fise=1&out=are"_s);
    }

    // The time-out path: a reply slower than the request's own limit gives false too.
    void hasHourlyPayTimesOut()
    {
        // The delayed body would mean true, so the false expected below can come only from giving
        // up the wait.
        m_demo.server.injectFault(QString(), fault(200, R"({"success":true,"data":{"are_ore":true}})", 31000));
        QVERIFY(!await(cadru().condicaArePlataCuOra()));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }
};

// The guiless variant creates a QCoreApplication, which provides the event loop for the network
// calls without needing a display.
QTEST_GUILESS_MAIN(TstApiInvoiri)
#include "tst_api_invoiri.moc"
