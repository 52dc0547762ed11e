/*
 * Checks how a JSON answer with pupils, observations and school modules becomes typed data.
 * Literals go through parse() into SituatieDate::fromJson(), or straight into ObsElev and
 * ObsSituatie for a single record. Together the tests fix three degrees of tolerance: a missing
 * list is empty, a module with unusable values is dropped, and a list or item of the wrong JSON
 * type throws AppError.
 */
#include "core/diriginte/situatie_elevi_logic.h"
#include "platform/system/app_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Malformed text gives a null document and so an empty object, without an error. A typing slip in
// a literal therefore looks like an empty answer to the test that uses it.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// Qt Test runs initTestCase() once before the tests. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestObservatiiSituatie : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the standard paths to separate test locations, away from the user's own
    // files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void raspunsGol()
    {
        const SituatieDate s = SituatieDate::fromJson({});
        QVERIFY(s.elevi.isEmpty());
        QVERIFY(s.observatii.isEmpty());
        QVERIFY(s.module.isEmpty());
    }

    // Two of the five records survive. Number 2 has no stop, number 3 has a start that is no date,
    // and "x" is no number. The record with "4" stays: its number may come as text, and the time
    // part is cut from both dates whether a blank or a "T" precedes it.
    void module()
    {
        const SituatieDate s = SituatieDate::fromJson(parse(R"({"module": [
            {"nr": 1, "start": "2025-09-08", "stop": "2025-10-24"},
            {"nr": 2, "start": "2025-11-03"},
            {"nr": 3, "start": "luni", "stop": "2026-02-06"},
            {"nr": "x", "start": "2026-02-16", "stop": "2026-04-03"},
            {"nr": "4", "start": "2026-04-15 00:00:00", "stop": "2026-06-19T00:00:00"}
        ]})"));
        QCOMPARE(s.module.size(), 2);
        QCOMPARE(s.module[0].nr, 1);
        QCOMPARE(s.module[0].start, QDate(2025, 9, 8));
        QCOMPARE(s.module[0].stop, QDate(2025, 10, 24));
        // The dropped records leave no gap, so index 1 holds module 4.
        QCOMPARE(s.module[1].nr, 4);
        QCOMPARE(s.module[1].start, QDate(2026, 4, 15));
        QCOMPARE(s.module[1].stop, QDate(2026, 6, 19));
    }

    // A pupil without a status counts as active. Once the field is there, only 1 does, as a number
    // or as text; a word such as "retras" means inactive.
    void elevActiv_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("activ");
        QTest::newRow("missing") << QByteArray(R"({"cnp": "6050312400010"})") << true;
        QTest::newRow("number 1") << QByteArray(R"({"status_elev": 1})") << true;
        QTest::newRow("text 1") << QByteArray(R"({"status_elev": "1"})") << true;
        QTest::newRow("number 0") << QByteArray(R"({"status_elev": 0})") << false;
        QTest::newRow("text 0") << QByteArray(R"({"status_elev": "0"})") << false;
        QTest::newRow("other") << QByteArray(R"({"status_elev": "retras"})") << false;
    }

    void elevActiv()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, activ);
        QCOMPARE(ObsElev::fromJson(parse(json.constData())).activ, activ);
    }

    void numereCaText()
    {
        // The 13-digit number is too large for a 32-bit integer but below 2^53, so a JSON double
        // holds it exactly. It must come out with all its digits, not in exponent form.
        const ObsElev e = ObsElev::fromJson(parse(R"({"cnp": 5050101400013, "nume": "Albu Bogdan", "clasa": 7})"));
        QCOMPARE(e.cnp, u"5050101400013"_s);
        QCOMPARE(e.nume, u"Albu Bogdan"_s);
        QCOMPARE(e.clasa, u"7"_s);
    }

    void observatie()
    {
        const ObsSituatie plina = ObsSituatie::fromJson(parse(R"({"id": 9, "elev_cnp": "6050312400010",
            "tip": "pozitiv", "emoji": "👍", "categorie": "Activitate", "mesaj": "Bravo!",
            "profesor": "Ionescu Dan", "disciplina": "Matematică", "data": "2026-03-15 10:30:00"})"));
        // The JSON key is elev_cnp, while the field it fills is cnpDestinatar.
        QCOMPARE(plina.cnpDestinatar, u"6050312400010"_s);
        QCOMPARE(plina.tip, u"pozitiv"_s);
        QCOMPARE(plina.emoji, u"👍"_s);
        QCOMPARE(plina.categorie, u"Activitate"_s);
        QCOMPARE(plina.mesaj, u"Bravo!"_s);
        QCOMPARE(plina.profesor, u"Ionescu Dan"_s);
        QCOMPARE(plina.disciplina, u"Matematică"_s);
        QVERIFY(plina.data.has_value());
        QCOMPARE(*plina.data, QDateTime(QDate(2026, 3, 15), QTime(10, 30)));

        // A date that can't be read leaves the optional empty and does not reject the observation.
        const ObsSituatie goala = ObsSituatie::fromJson(parse(R"({"data": "ieri"})"));
        QCOMPARE(goala.tip, u"mesaj"_s);
        // Sent as null, the kind is missing too: a message, not an empty kind.
        QCOMPARE(ObsSituatie::fromJson(parse(R"({"tip": null})")).tip, u"mesaj"_s);
        // An empty kind that was really sent is kept; only a missing or null one falls back to
        // "mesaj".
        QCOMPARE(ObsSituatie::fromJson(parse(R"({"tip": ""})")).tip, QString());
        QVERIFY(!goala.data.has_value());
        QVERIFY(goala.mesaj.isEmpty());
        QVERIFY(!ObsSituatie::fromJson({}).data.has_value());
    }

    // The pupils arrive as "2", "1" and must stay so: the lists keep the order of the answer and
    // are not sorted.
    void ordineaRaspunsului()
    {
        const SituatieDate s = SituatieDate::fromJson(parse(R"({
            "elevi": [{"cnp": "2"}, {"cnp": "1"}],
            "observatii": [{"mesaj": "b"}, {"mesaj": "a"}, {"mesaj": "c"}]})"));
        QCOMPARE(s.elevi.size(), 2);
        QCOMPARE(s.elevi[0].cnp, u"2"_s);
        QCOMPARE(s.observatii.size(), 3);
        QCOMPARE(s.observatii[2].mesaj, u"c"_s);
    }

    // Each row breaks one thing only, either the list itself or an item inside it, so a failure
    // points at the check concerned.
    void tipGresit_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("module object") << QByteArray(R"({"module": {}})");
        QTest::newRow("elevi text") << QByteArray(R"({"elevi": "x"})");
        QTest::newRow("observatii number") << QByteArray(R"({"observatii": 3})");
        QTest::newRow("pupil not a map") << QByteArray(R"({"elevi": [1]})");
        QTest::newRow("observation not a map") << QByteArray(R"({"observatii": [[]]})");
    }

    void tipGresit()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(AppError, SituatieDate::fromJson(parse(json.constData())));
    }
};

QTEST_MAIN(TestObservatiiSituatie)
#include "tst_observatii_situatie.moc"
