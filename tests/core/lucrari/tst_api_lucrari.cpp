/*
 * Runs the client's operations on works over HTTP against the demo server, and checks both the
 * request that was sent and what came back. The tests share one client and one server; init() puts
 * the stored document, the recorded requests, the faults, the time limits and the signed-in
 * account back before each test, so the ids used here refer to the initial document. Scripted
 * replies are set with injectFault() before the call they answer. Expected refusals go through
 * mesajApiLucrari(), which turns the exception into a text that can be compared.
 */
#include "core/api/api_conturi.h"
#include "core/api/api_lucrari.h"
#include "platform/net/transport_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class TestApiLucrari final : public ApiLucrari, public ApiConturi
{
public:
    // ApiCore is a virtual base, so this most derived class must construct it itself. Both groups
    // of operations therefore use the same address, session and limits.
    explicit TestApiLucrari(QString base) : ApiCore(std::move(base)) {}
};

// A signed-in account of the stand-in with this user and mode (the inspectorate's when id 0).
QString sesiuneApiLucrari(demo::DemoServer &server, const QString &utilizator, const QString &mod, int idUnitate = 0,
                          const QString &tip = u"veridan3"_s)
{
    // The session is opened on the server object, without going through a login; the caller passes
    // the token to setAuth().
    demo::Session s;
    s.judet = u"dd"_s;
    s.tip = tip;
    s.mod = mod;
    s.idUnitate = idUnitate;
    s.cont = QJsonObject{{u"utilizator"_s, utilizator}};
    return server.openSession(s).token;
}

// Runs the task for its error and drops its value. When nothing is thrown it returns a marker
// text, so an unexpected success shows up as a readable difference. Exceptions other than
// AppError, such as a timeout, pass through and fail the test.
template<typename T>
QString mesajApiLucrari(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

// Tasks without a value need awaitVoid(), hence the second version; being an ordinary function, it
// is preferred to the template for them.
QString mesajApiLucrari(QCoro::Task<> &&task)
{
    try {
        awaitVoid(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return u"(nicio eroare)"_s;
}

// Returns the first work with this id, or an empty object when the list does not have it, which is
// how a test checks that a work is hidden. The list names the id id_lucrari0, while the requests
// use id_lucrare.
QJsonObject lucrareDinLista(const QJsonObject &data, int id)
{
    for (const QJsonValue &v : data.value(u"lucrari"_s).toArray())
        if (v.toObject().value(u"id_lucrari0"_s).toInt() == id)
            return v.toObject();
    return {};
}

} // namespace

// The works operations against the stand-in: what each sends, how the files are read, the
// long limits, and the stand-in's own rules (lifecycle, freezing, appends, access).
class TstApiLucrari : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed first and the client goes away before the server
    // it talks to.
    std::unique_ptr<TestApiLucrari> m_api;
    // The document as it was before any test; it is copied back and must never be changed itself.
    QJsonObject m_docInitial;

    // Changes the account on the shared client by giving it the token of a new session; init()
    // returns to "mru" before the next test.
    void ca(const QString &utilizator, const QString &mod = u"mru"_s)
    {
        m_api->setAuth(sesiuneApiLucrari(m_demo.server, utilizator, mod), u"dd"_s, UserType::veridan3);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_api = std::make_unique<TestApiLucrari>(m_demo.baseUrl());
        // Has to be read before the first test runs, because the tests delete, archive and publish
        // works.
        m_docInitial = m_demo.server.store().document(u"lucrari"_s);
    }
    // Without these steps a test would see the works changed by the one before it, find its
    // requests through last(), or run with the shortened limits.
    void init()
    {
        m_demo.server.store().setDocument(u"lucrari"_s, m_docInitial);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_api->limiteFisiere = {};
        ca(u"mru"_s);
    }

    // Each envelope row: its method, action, query or body.
    void sendsEachRequestAsItsRowSays()
    {
        // last() looks up the latest request of an action, so each check stands right after the
        // call it belongs to.
        const QJsonObject lista = await(m_api->mruLucrari(5));
        QCOMPARE(m_demo.server.last(u"mru_lucrari"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(lista.value(u"lucrari"_s).toArray().size(), 6);
        QCOMPARE(lista.value(u"total_unitati"_s).toInt(), 11);

        QVERIFY(!await(m_api->mruLucrariModele()).isEmpty());
        QCOMPARE(m_demo.server.last(u"mru_lucrari_modele"_s).method, QByteArray("GET"));

        QJsonObject noua{{u"id_lucrare"_s, 0}, {u"id_an_scolar"_s, 5}, {u"lucrare"_s, u" Nouă "_s}, {u"mesaj"_s, u""_s}};
        const int id = await(m_api->mruLucrareSalveaza(noua));
        QVERIFY(id > 0);
        // The body arrives exactly as given, with the blanks around " Nouă " still there: the
        // client does not trim.
        QCOMPARE(m_demo.server.last(u"mru_lucrare_salveaza"_s).json.toObject(), noua);

        awaitVoid(m_api->mruLucrareStare(2, u"blocat"_s, false));
        const QJsonObject stare = m_demo.server.last(u"mru_lucrare_stare"_s).json.toObject();
        QCOMPARE(stare, (QJsonObject{{u"id_lucrare"_s, 2}, {u"camp"_s, u"blocat"_s}, {u"valoare"_s, 0}}));
        // The bool argument must travel as the number 0, not as JSON false.
        QVERIFY(stare.value(u"valoare"_s).isDouble());

        // Deletes the work created above; its id is known only from the reply.
        awaitVoid(m_api->mruLucrareSterge(id));
        QCOMPARE(m_demo.server.last(u"mru_lucrare_sterge"_s).json.toObject(), (QJsonObject{{u"id_lucrare"_s, id}}));

        QVERIFY(await(m_api->mruLucrareStructura(3)).contains(u"coloane"_s));
        QCOMPARE(m_demo.server.last(u"mru_lucrare_structura"_s).query.queryItemValue(u"id_lucrare"_s), u"3"_s);

        const QJsonObject date = await(m_api->mruLucrareDate(1));
        QCOMPARE(date.value(u"total_randuri"_s).toInt(), 10);
        QCOMPARE(m_demo.server.last(u"mru_lucrare_date"_s).query.queryItemValue(u"id_lucrare"_s), u"1"_s);

        const QJsonObject unitati = await(m_api->mruLucrareUnitati(1));
        QCOMPARE(unitati.value(u"unitati"_s).toArray().size(), 12);
        QCOMPARE(unitati.value(u"lucrare"_s).toObject().value(u"vizibil"_s).toInt(), 1);
    }

    void savesANewWorkWithoutAnIdAsZero()
    {
        // A scripted reply with status 200 and no id in its data: the call reports 0 and does not
        // fail.
        m_demo.server.injectFault(u"mru_lucrare_salveaza"_s, fault(200, R"({"success":true,"data":{}})"));
        const QJsonObject noua{{u"id_lucrare"_s, 0}, {u"lucrare"_s, u"X"_s}};
        QCOMPARE(await(m_api->mruLucrareSalveaza(noua)), 0);
    }

    void archivesAndServesTheZip()
    {
        // Work 2 is already locked, which archiving requires. The reply says how much went into
        // the archive, 3 rows from 3 units.
        const QJsonObject raspuns = await(m_api->mruLucrareArhiveaza(2));
        QCOMPARE(m_demo.server.last(u"mru_lucrare_arhiveaza"_s).method, QByteArray("POST"));
        QCOMPARE(m_demo.server.last(u"mru_lucrare_arhiveaza"_s).json.toObject(), (QJsonObject{{u"id_lucrare"_s, 2}}));
        QCOMPARE(raspuns.value(u"randuri"_s).toInt(), 3);
        QCOMPARE(raspuns.value(u"unitati"_s).toInt(), 3);
        // The rows are gone from the data, the work stays locked, with its archive.
        QCOMPARE(await(m_api->mruLucrareDate(2)).value(u"total_randuri"_s).toInt(), 0);
        const QJsonObject lucrare = lucrareDinLista(await(m_api->mruLucrari(5)), 2);
        QVERIFY(lucrare.value(u"arhiva"_s).isObject());
        QCOMPARE(lucrare.value(u"blocat"_s).toInt(), 1);
        // Archiving is final: the work cannot be unlocked again, since its rows are no longer
        // there to edit.
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareStare(2, u"blocat"_s, false)),
                 u"O lucrare arhivată nu se mai poate debloca."_s);

        // Zip files start with "PK", and an xlsx workbook is itself a zip, so the same check
        // serves both downloads.
        const QByteArray zip = await(m_api->mruLucrareArhiva(2));
        QVERIFY(zip.startsWith("PK"));
        QCOMPARE(m_demo.server.last(u"mru_lucrare_arhiva"_s).query.queryItemValue(u"id_lucrare"_s), u"2"_s);
        QVERIFY(await(m_api->mruLucrareXlsx(1)).startsWith("PK"));
    }

    // Both files: a 200 is handed back as it came unless it is the server's refusal; any other
    // status is the server's error.
    void readsTheFilesByTheirStatus_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("mesaj");
        // Both downloads must follow the same rules, so each case is added twice, with the action
        // at the start of the row name to keep the names distinct.
        for (const QString &a : {u"mru_lucrare_arhiva"_s, u"mru_lucrare_xlsx"_s}) {
            const QByteArray n = a.toUtf8();
            // The escape \x04 ends at the "z", which is not a hexadecimal digit; a letter from a
            // to f there would become part of it.
            QTest::newRow(QByteArray(n + " 200 zip").constData()) << a << 200 << QByteArray("PK\x03\x04zip") << QString();
            QTest::newRow(QByteArray(n + " 200 json error").constData()) << a << 200
                                                 << QByteArray(R"({"success":false,"message":"Arhiva lipsește."})")
                                                 << u"Arhiva lipsește."_s;
            // JSON alone is not a refusal: without "success": false the body is returned as the
            // file, like the plain text in the next row.
            QTest::newRow(QByteArray(n + " 200 json success").constData()) << a << 200 << QByteArray(R"({"success":true})")
                                                   << QString();
            QTest::newRow(QByteArray(n + " 200 text").constData()) << a << 200 << QByteArray("nu e zip") << QString();
            QTest::newRow(QByteArray(n + " 500 envelope").constData()) << a << 500 << QByteArray(R"({"success":false,"message":"Cădere."})")
                                               << u"Cădere."_s;
            // With no body to take a message from, the error is made from the status number.
            QTest::newRow(QByteArray(n + " 404 empty").constData()) << a << 404 << QByteArray() << u"Eroare server (HTTP 404)."_s;
        }
    }
    void readsTheFilesByTheirStatus()
    {
        QFETCH(QString, actiune);
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, mesaj);
        m_demo.server.injectFault(actiune, fault(status, corp));
        // Called once, in the branch that applies, so the scripted reply meets a single request.
        // An empty message in the table means that the body must come back byte for byte.
        auto cere = [&] {
            return actiune == u"mru_lucrare_arhiva"_s ? m_api->mruLucrareArhiva(6) : m_api->mruLucrareXlsx(6);
        };
        if (mesaj.isEmpty())
            QCOMPARE(await(cere()), corp);
        else
            QCOMPARE(mesajApiLucrari(cere()), mesaj);
    }

    void stopsAtTheShortenedLimits_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::newRow("archiving") << u"mru_lucrare_arhiveaza"_s;
        QTest::newRow("archive") << u"mru_lucrare_arhiva"_s;
        QTest::newRow("workbook") << u"mru_lucrare_xlsx"_s;
    }
    void stopsAtTheShortenedLimits()
    {
        QFETCH(QString, actiune);
        // The client gives up after 300 ms, while the reply is held back for 3000 ms, a gap wide
        // enough for a slow machine.
        const std::chrono::milliseconds scurt(300);
        m_api->limiteFisiere.arhivare = scurt;
        m_api->limiteFisiere.arhivaDescarcare = scurt;
        m_api->limiteFisiere.dateXlsx = scurt;
        m_demo.server.injectFault(actiune, fault(200, "PK", 3000));
        try {
            if (actiune == u"mru_lucrare_arhiveaza"_s)
                await(m_api->mruLucrareArhiveaza(2));
            else if (actiune == u"mru_lucrare_arhiva"_s)
                await(m_api->mruLucrareArhiva(6));
            else
                await(m_api->mruLucrareXlsx(1));
            QFAIL("a stalled reply must time out");
        } catch (const net::TransportError &e) {
            // A timeout is a TransportError and not an AppError, so the helper used for server
            // messages would not catch it.
            QCOMPARE(e.kind(), net::TransportError::Kind::ReceiveTimeout);
        }
        // The held reply is still due about 2.7 seconds after the client gave up; it is waited for
        // here so that it does not run into the next test.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // 15 minutes for archiving, 6 for each of the two downloads and 3 for the report. init()
    // returns to these values by assigning an empty LimiteFisiere.
    void theLongLimitsDefaultToTheServersTimes()
    {
        const ApiCore::LimiteFisiere l;
        QCOMPARE(l.arhivare, std::chrono::milliseconds(900'000));
        QCOMPARE(l.arhivaDescarcare, std::chrono::milliseconds(360'000));
        QCOMPARE(l.dateXlsx, std::chrono::milliseconds(360'000));
        QCOMPARE(l.raportXlsx, std::chrono::milliseconds(180'000));
    }

    // Saving numbers the columns 1..n and gives new lists their ids; making the work visible
    // freezes them, after which only appends go through, folded against what is there.
    void columnsFreezeOnceVisibleAndAppendsFold()
    {
        // An id_baza0 of 0 marks a column that is not stored yet. The second column is a list with
        // two values, which the appends below build on.
        QJsonArray coloane{QJsonObject{{u"id_baza0"_s, 0}, {u"descriere"_s, u" Nume "_s}, {u"tip"_s, u"Text"_s},
                                       {u"valori"_s, QJsonArray()}},
                           QJsonObject{{u"id_baza0"_s, 0}, {u"descriere"_s, u"Funcția"_s}, {u"tip"_s, u"Lista"_s},
                                       {u"valori"_s, QJsonArray{u"Profesor"_s, u"Învățător"_s}}}};
        const QJsonObject salvata = await(m_api->mruLucrareStructuraSalveaza(4, coloane));
        QCOMPARE(m_demo.server.last(u"mru_lucrare_structura_salveaza"_s).json.toObject(),
                 (QJsonObject{{u"id_lucrare"_s, 4}, {u"coloane"_s, coloane}}));
        QVERIFY(salvata.value(u"editabila"_s).toBool());
        const QJsonArray inapoi = salvata.value(u"coloane"_s).toArray();
        QCOMPARE(inapoi.size(), 2);
        QCOMPARE(inapoi.at(0).toObject().value(u"ordine"_s).toInt(), 1);
        QCOMPARE(inapoi.at(1).toObject().value(u"ordine"_s).toInt(), 2);
        QCOMPARE(inapoi.at(0).toObject().value(u"descriere"_s).toString(), u" Nume "_s);
        // The id given to the list on saving; the append further down needs it to say which column
        // it extends.
        const int lista = inapoi.at(1).toObject().value(u"id_baza0"_s).toInt();
        QVERIFY(lista > 0);

        // Has to come after the columns are saved, because a work without columns cannot be made
        // visible.
        awaitVoid(m_api->mruLucrareStare(4, u"vizibil"_s, true));
        const QJsonObject inghetata = await(m_api->mruLucrareStructura(4));
        // Compared as a JSON value, since toBool() would also give false if the key were missing.
        QCOMPARE(inghetata.value(u"editabila"_s), QJsonValue(false));
        QVERIFY(!inghetata.value(u"motiv"_s).toString().isEmpty());
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareStructuraSalveaza(4, coloane)),
                 u"Coloanele unei lucrări vizibile nu se mai pot modifica."_s);
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareStare(4, u"vizibil"_s, false)),
                 u"O lucrare vizibilă nu mai poate fi ascunsă."_s);
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareSterge(4)), u"O lucrare vizibilă unităților nu se poate șterge."_s);

        // Case, diacritics and outer blanks are ignored when values are compared. "INVATATOR"
        // matches the stored "Învățător", "Director" is new, and "director " matches the value
        // added just before it: 1 added, 2 already there.
        const QJsonObject adaugare = await(m_api->mruLucrareListaAdauga(4, lista, {u"INVATATOR"_s, u"Director"_s,
                                                                                  u"director "_s}));
        QCOMPARE(m_demo.server.last(u"mru_lucrare_lista_adauga"_s).json.toObject(),
                 (QJsonObject{{u"id_lucrare"_s, 4}, {u"id_baza0"_s, lista},
                              {u"valori"_s, QJsonArray{u"INVATATOR"_s, u"Director"_s, u"director "_s}}}));
        QCOMPARE(adaugare.value(u"adaugate"_s).toInt(), 1);
        QCOMPARE(adaugare.value(u"existau"_s).toInt(), 2);
        const QJsonArray valori = adaugare.value(u"structura"_s).toObject().value(u"coloane"_s).toArray().at(1)
                                      .toObject().value(u"valori"_s).toArray();
        // The stored spelling wins over the one sent later, and new values go to the end of the
        // list.
        QCOMPARE(valori, (QJsonArray{u"Profesor"_s, u"Învățător"_s, u"Director"_s}));
    }

    void refusesWhatTheLifecycleNeverOffers_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<bool>("valoare");
        QTest::addColumn<QString>("mesaj");
        // Work 4 has no columns in the initial document, which init() has just restored, whatever
        // the test above saved to it.
        QTest::newRow("visible without columns") << 4 << u"vizibil"_s << true << u"Lucrarea nu are coloane."_s;
        QTest::newRow("lock a draft") << 3 << u"blocat"_s << true << u"Doar o lucrare vizibilă se poate bloca."_s;
        // A work does have a key named arhiva, but mruLucrareStare() can set just its own flags.
        QTest::newRow("unknown flag") << 1 << u"arhiva"_s << true << u"Câmp necunoscut."_s;
    }
    void refusesWhatTheLifecycleNeverOffers()
    {
        QFETCH(int, id);
        QFETCH(QString, camp);
        QFETCH(bool, valoare);
        QFETCH(QString, mesaj);
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareStare(id, camp, valoare)), mesaj);
    }

    void refusesToArchiveAnOpenOrUnfilledWork()
    {
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareArhiveaza(1)), u"Doar o lucrare blocată se poate arhiva."_s);
        // Work 5 gets past the lock check that stops work 1 and is refused for the next reason,
        // that no unit has sent anything.
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareArhiveaza(5)),
                 u"Nicio unitate nu a trimis date: nu este nimic de arhivat."_s);
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareArhiva(1)), u"Lucrarea nu este arhivată."_s);
    }

    // Naming model 1 in the request gives the new work its six columns. The rest is not copied:
    // the work starts as a hidden draft with nothing filled in.
    void aModelsColumnsAreCopiedIntoANewDraft()
    {
        QJsonObject noua{{u"id_lucrare"_s, 0}, {u"id_an_scolar"_s, 5}, {u"lucrare"_s, u"Copie"_s}, {u"mesaj"_s, u""_s},
                         {u"model"_s, 1}};
        const int id = await(m_api->mruLucrareSalveaza(noua));
        const QJsonObject lucrare = lucrareDinLista(await(m_api->mruLucrari(5)), id);
        QCOMPARE(lucrare.value(u"nr_coloane"_s).toInt(), 6);
        QCOMPARE(lucrare.value(u"vizibil"_s).toInt(), 0);
        QCOMPARE(lucrare.value(u"completat"_s).toInt(), 0);
    }

    void capsTheRowsAtItsLimit()
    {
        // A copy, so the limit of 4 is set for this test alone and m_docInitial stays as it was.
        QJsonObject doc = m_docInitial;
        doc.insert(u"limita"_s, 4);
        m_demo.server.store().setDocument(u"lucrari"_s, doc);
        const QJsonObject date = await(m_api->mruLucrareDate(1));
        // The rows are cut to 4, but the totals still count all 10 rows and 5 units, so a caller
        // can tell that it does not have everything.
        QCOMPARE(date.value(u"randuri"_s).toArray().size(), 4);
        QCOMPARE(date.value(u"total_randuri"_s).toInt(), 10);
        QCOMPARE(date.value(u"total_unitati"_s).toInt(), 5);
        QCOMPARE(date.value(u"limita"_s).toInt(), 4);
    }

    // Another service's work, a school or a teacher: 403, whatever the action.
    void onlyTheOwningInspectorateServiceGetsIn()
    {
        ca(u"curriculum"_s, u"curriculum"_s);
        QCOMPARE(lucrareDinLista(await(m_api->mruLucrari(5)), 9).value(u"lucrare"_s).toString(),
                 u"Opționale aprobate"_s);
        // A work of another service is left out of the list, and asking for it by its id is
        // refused as well.
        QVERIFY(lucrareDinLista(await(m_api->mruLucrari(5)), 1).isEmpty());
        QCOMPARE(mesajApiLucrari(m_api->mruLucrareDate(1)), u"Lucrarea aparține altui serviciu al inspectoratului."_s);

        const QString scoala = sesiuneApiLucrari(m_demo.server, u"secretar"_s, u"secretar"_s, 101);
        const QString profesor = sesiuneApiLucrari(m_demo.server, u""_s, u""_s, 101, u"cadre"_s);
        // The client keeps the same UserType for both, so the refusal depends on the session
        // behind the token.
        for (const QString &token : {scoala, profesor}) {
            m_api->setAuth(token, u"dd"_s, UserType::veridan3);
            QCOMPARE(mesajApiLucrari(m_api->mruLucrari(5)),
                     u"Lucrările sunt disponibile doar serviciilor inspectoratului."_s);
            // A file download gives the same message as the list, so the refusal is read from the
            // reply and not returned as a file.
            QCOMPARE(mesajApiLucrari(m_api->mruLucrareArhiva(6)),
                     u"Lucrările sunt disponibile doar serviciilor inspectoratului."_s);
        }
    }
};

// Starts a core application without a graphical interface; the network calls need its event loop
// but no window.
QTEST_GUILESS_MAIN(TstApiLucrari)
#include "tst_api_lucrari.moc"
