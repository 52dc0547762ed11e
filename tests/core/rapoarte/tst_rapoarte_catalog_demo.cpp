/*
 * Runs the report calls of the client against a demo server held by the fixture and compares the
 * replies with the demo records. initTestCase signs in once as the secretary, and the later slots
 * reuse that token, either through m_api or through cere. The typed calls show a refusal as an
 * AppError, while cere hands back the raw status, so a 403 can be checked as such. The slots share
 * one server and its store, so a test that changes the store's date has to put it back.
 */
#include "core/api/api_conturi.h"
#include "core/api/api_rapoarte.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/net/http_client.h"
#include "platform/system/app_error.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One object that can both sign in and ask for reports, so the token given to setAuth serves the
// calls of both base classes.
class ApiRapoarteDemo final : public ApiConturi, public ApiRapoarte
{
public:
    // ApiCore is a virtual base shared by the two API classes, so the most derived class has to
    // construct it; the address reaches both through this one initialiser.
    explicit ApiRapoarteDemo(QString base) : ApiCore(std::move(base)) {}
};

// The demo unit and county of the secretary.
constexpr int kUnitateDemo = 101;
// The county travels in two forms: this number as a request parameter, and the code "dd" at
// sign-in and in the X-Judet header.
constexpr int kJudetDemo = 99;

// Going through QVariant turns numbers and strings alike into text, so nr_corigenti can be
// compared as "1". A missing key gives an empty text and keeps its place in the list.
QStringList valori(const QList<QJsonObject> &lista, const QString &cheie)
{
    QStringList out;
    for (const QJsonObject &o : lista)
        out.append(o.value(cheie).toVariant().toString());
    return out;
}

} // namespace

// Lets a test row carry a call as a value. The macro has to stand at global scope, before the
// first addColumn that uses the type.
Q_DECLARE_METATYPE(std::function<void(ApiRapoarteDemo &)>)

// The stand-in of the report script: what it counts from the demo records, and the requests
// outside the token's unit that it refuses.
class TstRapoarteCatalogDemo : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Created in initTestCase, once the server's address can be read. Declared after m_demo, it is
    // destroyed first, so the client does not outlive its server.
    std::unique_ptr<ApiRapoarteDemo> m_api;
    QString m_token;

    // A request as it leaves any client: the reply's status and body, whatever they are.
    net::HttpReply cere(const QString &script, const QString &token, const QList<std::pair<QString, QString>> &query)
    {
        // The status rule accepts any status, so a refusal comes back as an ordinary reply whose
        // status the test can compare.
        net::HttpClient client({.baseUrl = m_demo.baseUrl() + script, .statusRule = [](int) { return true; }});
        net::HttpRequest request;
        for (const auto &[cheie, valoare] : query)
            request.query.set({cheie, valoare});
        request.headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"X-Judet", "dd"}};
        return await(client.send(request));
    }
    // The defaults describe a request the secretary may make. A caller changes just the part that
    // should be refused, which ties the refusal to that part.
    static QList<std::pair<QString, QString>> observatii(const QString &clasa, int unitate = kUnitateDemo,
                                                         int judet = kJudetDemo)
    {
        return {{u"raport"_s, u"observatii_clasa"_s}, {u"format"_s, u"json"_s},
                {u"id_unitate"_s, QString::number(unitate)}, {u"id_an_scolar"_s, u"5"_s},
                {u"id_judet"_s, QString::number(judet)}, {u"id_clasa_siiir"_s, clasa}};
    }

private Q_SLOTS:
    // Qt Test runs this before the test slots, and they rely on it: it fills m_api and m_token,
    // and setAuth makes the later typed calls carry the token.
    void initTestCase()
    {
        m_api = std::make_unique<ApiRapoarteDemo>(m_demo.baseUrl());
        const QJsonObject body = await(m_api->loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        m_token = body.value(u"data"_s).toObject().value(u"token"_s).toString();
        m_api->setAuth(m_token, u"dd"_s, UserType::veridan3);
    }

    void listsComeFromTheDemoRecords()
    {
        const QList<QJsonObject> corig = await(m_api->getCorigenteClase(5, kJudetDemo, kUnitateDemo));
        QCOMPARE(valori(corig, u"cod"_s), (QStringList{u"5011"_s, u"5012"_s}));
        QCOMPARE(valori(corig, u"nr_corigenti"_s), (QStringList{u"1"_s, u"1"_s}));
        const QList<QJsonObject> cadre = await(m_api->getRapoarteCadre(5, kJudetDemo, kUnitateDemo));
        QCOMPARE(cadre.size(), 7);
        QVERIFY(valori(cadre, u"nume"_s).contains(u"POPA ION"_s));
        QCOMPARE(await(m_api->getModulePerioade(5, u"5011"_s, kJudetDemo, kUnitateDemo)).size(), 5);
        // The same class has five periods in year 5 and none in year 4. A year without data is an
        // empty list, not an error.
        QVERIFY(await(m_api->getModulePerioade(4, u"5011"_s, kJudetDemo, kUnitateDemo)).isEmpty());
    }

    void absencesAreCountedFromTheStore()
    {
        // Without dates the totals cover the store's absences for the year: 12 excused and 22
        // unexcused make the 34 expected.
        QJsonObject r = await(m_api->getAbsenteScoala(std::nullopt, std::nullopt, 5, kJudetDemo, kUnitateDemo));
        QCOMPARE(r.value(u"totaluri"_s).toObject(),
                 (QJsonObject{{u"total"_s, 34}, {u"motivate"_s, 12}, {u"nemotivate"_s, 22}}));
        QCOMPARE(r.value(u"elevi"_s).toArray().size(), 9);
        // The same day as both bounds still finds 3 absences, so the two ends belong to the
        // period.
        r = await(m_api->getAbsenteScoala(u"2026-10-12"_s, u"2026-10-12"_s, 5, kJudetDemo, kUnitateDemo));
        QCOMPARE(r.value(u"totaluri"_s).toObject().value(u"total"_s).toInt(), 3);

        r = await(m_api->getAbsenteZiIntreaga(u"2026-10-01"_s, u"2026-10-31"_s, 5, kJudetDemo, kUnitateDemo));
        // A class listed under fara_orar is reported by name instead of being left out silently.
        QCOMPARE(r.value(u"fara_orar"_s).toArray(), (QJsonArray{QJsonObject{{u"clasa"_s, u"a II-a B"_s}}}));
        QCOMPARE(r.value(u"totaluri"_s).toObject(), (QJsonObject{{u"elevi"_s, 3}, {u"zile"_s, 4}}));
        const QJsonObject v = r.value(u"clase"_s).toArray().first().toObject();
        // October 2026 begins on a Thursday and has 22 weekdays, which is the number expected for
        // the first class.
        QCOMPARE(v.value(u"zile_curs"_s).toInt(), 22);
        const QJsonObject dinu = v.value(u"elevi"_s).toArray().first().toObject();
        // The day counts because the absences equal the hours, 3 out of 3. The whole object is
        // compared, so an extra or renamed key would also fail.
        QCOMPARE(dinu.value(u"zile"_s).toArray().first().toObject(),
                 (QJsonObject{{u"data"_s, u"2026-10-15"_s}, {u"ore"_s, 3}, {u"absente"_s, 3}, {u"stare"_s, u"mixt"_s}}));
        // A missed hour is not a missed day: Țurcanu's Tuesday in December does not count.
        r = await(m_api->getAbsenteZiIntreaga(u"2026-12-08"_s, u"2026-12-08"_s, 5, kJudetDemo, kUnitateDemo));
        QCOMPARE(r.value(u"totaluri"_s).toObject().value(u"zile"_s).toInt(), 0);
        // One day, missed whole: the pupil missed the whole period.
        r = await(m_api->getAbsenteZiIntreaga(u"2026-12-07"_s, u"2026-12-07"_s, 5, kJudetDemo, kUnitateDemo));
        // The pupil is in the second class of the reply, hence the index 1.
        QCOMPARE(r.value(u"clase"_s).toArray()[1].toObject().value(u"nr_elevi_toata_perioada"_s).toInt(), 1);
    }

    void filesAreTheDemoFilesOrNothing()
    {
        const QByteArray pdf = await(m_api->getRaportBytes(u"pdf"_s, 5, kJudetDemo, kUnitateDemo, std::nullopt,
                                                           std::nullopt, u"note_medii"_s, {u"5011"_s}));
        QVERIFY(pdf.startsWith("%PDF"));
        // A report for the whole unit names its classes in a list, where the other calls of this
        // test pass a single class.
        OptiuniRaport scoala;
        scoala.clase = QStringList{u"5011"_s, u"5012"_s, u"5013"_s};
        // 20 and 2 are the thresholds, which the other calls leave unset. They are the same
        // numbers BursaPrefs gives when nothing is stored.
        const QByteArray xlsx = await(m_api->getRaportBytes(u"xlsx"_s, 5, kJudetDemo, kUnitateDemo, 20, 2,
                                                            u"bursa_risc"_s, scoala));
        QCOMPARE(platform::XlsxReader::fromBytes(xlsx).sheetNames().size(), 1);
        // When there is no file for a class, the reply is empty bytes and not an exception.
        // Callers must check for this, as verificaBytes does for the hub.
        QVERIFY(await(m_api->getRaportBytes(u"xlsx"_s, 5, kJudetDemo, kUnitateDemo, std::nullopt, std::nullopt,
                                            u"toti_elevii"_s, {u"4011"_s}))
                    .isEmpty());
    }

    // The teachers' observations of a class, in the envelope, from the same demo records as
    // the form tutor's own view of that class.
    void observationsOfAClassAreTheTutors()
    {
        // Pins the store's idea of today, so the result does not change with the calendar. The
        // last line of this test releases it again for the slots that follow.
        m_demo.server.store().setAzi(QDate(2026, 12, 10));
        const QJsonObject date = await(m_api->getSituatieObservatiiClasa(5, u"5011"_s, kJudetDemo, kUnitateDemo));
        QCOMPARE(date.value(u"unitate"_s).toString(), u"Școala Gimnazială Nr. 1 Demo"_s);
        QCOMPARE(date.value(u"diriginte"_s).toString(), u"Ionescu Andreea"_s);
        QCOMPARE(date.value(u"an_scolar"_s).toString(), u"2025-2026"_s);
        QCOMPARE(date.value(u"clase"_s).toArray().first().toObject().value(u"clasa_denumire"_s).toString(), u"a V-a A"_s);
        QCOMPARE(date.value(u"module"_s).toArray().size(), 2);
        const QJsonArray elevi = date.value(u"elevi"_s).toArray();
        QCOMPARE(elevi.size(), 5);
        QStringList plecati;
        // The list of five includes a pupil whose status_elev is "0". The reply keeps such pupils
        // and marks them, so a caller must look at the status.
        for (const QJsonValue &e : elevi)
            if (e.toObject().value(u"status_elev"_s).toString() == u"0")
                plecati.append(e.toObject().value(u"nume"_s).toString());
        QCOMPARE(plecati, QStringList{u"STAN ELENA"_s});
        QSet<QString> tipuri;
        // Each flag turns true as soon as one observation lacks that field. The test wants all
        // three true, so that the demo data keeps covering observations without an emoji, a
        // discipline or a date.
        bool faraEmoji = false, faraDisciplina = false, faraData = false;
        for (const QJsonValue &v : date.value(u"observatii"_s).toArray()) {
            const QJsonObject o = v.toObject();
            tipuri.insert(o.value(u"tip"_s).toString());
            faraEmoji = faraEmoji || o.value(u"emoji"_s).toString().isEmpty();
            faraDisciplina = faraDisciplina || o.value(u"disciplina"_s).toString().isEmpty();
            // For the date the key itself must be missing, while the two checks above also accept
            // an empty text.
            faraData = faraData || !o.contains(u"data"_s);
            QVERIFY(!o.contains(u"zile_in_urma"_s));
        }
        QCOMPARE(tipuri, (QSet<QString>{u"pozitiv"_s, u"negativ"_s, u"mesaj"_s}));
        QVERIFY(faraEmoji && faraDisciplina && faraData);

        // The session is opened directly on the server, without a sign-in, and gives a token for
        // the teacher who leads class 5011.
        demo::Session tutore;
        tutore.tip = u"cadre"_s;
        tutore.judet = u"dd"_s;
        tutore.idUnitate = kUnitateDemo;
        tutore.cnp = u"2810309044566"_s;
        const QString token = m_demo.server.openSession(tutore).token;
        const net::HttpReply aleTutorelui =
            cere(u"/cataloage/api_cadre/diriginte_date.php"_s, token, {{u"action"_s, u"observatii"_s}});
        const QJsonObject dateTutore = aleTutorelui.object().value(u"data"_s).toObject();
        // Whole arrays are compared, so the secretary and the tutor must get the same records with
        // the same fields in the same order.
        QCOMPARE(dateTutore.value(u"elevi"_s), date.value(u"elevi"_s));
        QCOMPARE(dateTutore.value(u"observatii"_s), date.value(u"observatii"_s));

        // A class the demo tutor does not lead: its roster and the observations its teachers
        // sent, without a tutor.
        const QJsonObject alta = await(m_api->getSituatieObservatiiClasa(5, u"5012"_s, kJudetDemo, kUnitateDemo));
        QCOMPARE(alta.value(u"elevi"_s).toArray().size(), 2);
        QCOMPARE(alta.value(u"observatii"_s).toArray().size(), 1);
        QCOMPARE(alta.value(u"diriginte"_s).toString(), QString());
        m_demo.server.store().setAzi(std::nullopt);
    }

    // Each row departs from the valid request in one way: the class, the unit, the county or, in
    // the last row, just the token.
    void observationsOutsideTheTokensScopeAre403_data()
    {
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<int>("unitate");
        QTest::addColumn<int>("judet");
        QTest::addColumn<bool>("profesor");
        QTest::newRow("a class of another unit") << u"7021"_s << kUnitateDemo << kJudetDemo << false;
        // An empty class is refused; it is not read as a request for every class.
        QTest::newRow("no class") << QString() << kUnitateDemo << kJudetDemo << false;
        QTest::newRow("another unit") << u"5011"_s << 102 << kJudetDemo << false;
        QTest::newRow("another county") << u"5011"_s << kUnitateDemo << 4 << false;
        // The parameters are in order here. The refusal comes from the kind of session, since a
        // tutor's token may not use the secretary's script, even for the tutor's own class.
        QTest::newRow("the class's tutor") << u"5011"_s << kUnitateDemo << kJudetDemo << true;
    }
    void observationsOutsideTheTokensScopeAre403()
    {
        QFETCH(QString, clasa);
        QFETCH(int, unitate);
        QFETCH(int, judet);
        QFETCH(bool, profesor);
        QString token = m_token;
        if (profesor) {
            demo::Session s;
            s.tip = u"cadre"_s;
            s.judet = u"dd"_s;
            s.idUnitate = kUnitateDemo;
            s.cnp = u"2810309044566"_s;
            token = m_demo.server.openSession(s).token;
        }
        const QString script = u"/cataloage/api/veridan3/catalog_pdf.php"_s;
        QCOMPARE(cere(script, token, observatii(clasa, unitate, judet)).status, 403);
        // The control request: the same script with the secretary's token and valid parameters
        // answers 200, so the 403 above comes from the changed part and not from a broken script
        // or an expired session.
        QCOMPARE(cere(script, m_token, observatii(u"5011"_s)).status, 200);
    }

    // The lambdas are wrapped in Apel because Qt Test compares the type of each value with the
    // type of its column, and a bare lambda has a type of its own.
    void requestsOutsideTheUnitAreRefused_data()
    {
        using Apel = std::function<void(ApiRapoarteDemo &)>;
        QTest::addColumn<Apel>("apel");
        QTest::newRow("another unit") << Apel([](ApiRapoarteDemo &api) {
            await(api.getCorigenteClase(5, kJudetDemo, 102));
        });
        QTest::newRow("another county") << Apel([](ApiRapoarteDemo &api) {
            await(api.getAbsenteScoala(std::nullopt, std::nullopt, 5, 4, kUnitateDemo));
        });
        QTest::newRow("a class of another unit") << Apel([](ApiRapoarteDemo &api) {
            await(api.getModulePerioade(5, u"7021"_s, kJudetDemo, kUnitateDemo));
        });
        // 5011 belongs to the unit and 7021 does not. One foreign class is enough to refuse the
        // whole request; the list is not cut down to the permitted classes.
        QTest::newRow("a class list with a stranger") << Apel([](ApiRapoarteDemo &api) {
            OptiuniRaport o;
            o.clase = QStringList{u"5011"_s, u"7021"_s};
            await(api.getRaportBytes(u"pdf"_s, 5, kJudetDemo, kUnitateDemo, std::nullopt, std::nullopt,
                                     u"corigente_pv"_s, o));
        });
        QTest::newRow("a teacher of another unit") << Apel([](ApiRapoarteDemo &api) {
            OptiuniRaport o;
            o.cnp = u"1770228041099"_s;
            await(api.getRaportBytes(u"xlsx"_s, 5, kJudetDemo, kUnitateDemo, std::nullopt, std::nullopt,
                                     u"analiza_cadru"_s, o));
        });
    }
    void requestsOutsideTheUnitAreRefused()
    {
        using Apel = std::function<void(ApiRapoarteDemo &)>;
        QFETCH(Apel, apel);
        // The row passes only if the call throws an AppError; a normal return or another type of
        // exception fails it. The calls go out with the secretary's valid token, so what is
        // refused is the scope.
        QVERIFY_THROWS_EXCEPTION(AppError, apel(*m_api));
    }
};

QTEST_MAIN(TstRapoarteCatalogDemo)
#include "tst_rapoarte_catalog_demo.moc"
