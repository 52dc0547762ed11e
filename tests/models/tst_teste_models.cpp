/*
 * Checks how the questionnaire records read JSON and how two of them write it back. The conversion
 * tests put one raw value under a key, read it through several records and compare the fields,
 * since records differ in how much they accept: some take text for a number or 1 for true, the AI
 * ones are stricter. Other tests read whole objects to cover defaults, alternative keys and nested
 * lists. The writing tests compare exact bytes, because the order of the keys and the form of the
 * numbers are part of the result.
 */
#include "foundation/api_errors.h"
#include "models/teste_models.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// A record read from `{"<key>": <value>}`; an empty value leaves the key out.
QJsonObject cuCheie(const char *key, const QByteArray &value)
{
    // Returning early keeps an empty value from producing {"id":}, which is not valid JSON. Any
    // other value goes in raw, so a row has to bring its own quotes to be read as text.
    if (value.isEmpty())
        return {};
    return QJsonDocument::fromJson("{\"" + QByteArray(key) + "\":" + value + "}").object();
}

} // namespace

// The questionnaire records: conversions of loosely typed values, defaults, lists and the
// order in which the AI records write themselves back.
class TstTesteModels final : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of the tests, and sends QStandardPaths to test directories instead of the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void intregi_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << QByteArray("12") << 12;
        QTest::newRow("text") << QByteArray("\"12\"") << 12;
        QTest::newRow("text with blanks and sign") << QByteArray("\" -7 \"") << -7;
        // The whole text must be a number; leading digits are not taken, so this gives 0 and not
        // 12.
        QTest::newRow("text 12a") << QByteArray("\"12a\"") << 0;
        QTest::newRow("text 12.5") << QByteArray("\"12.5\"") << 0;
        // Not whole, so it gives 0 instead of being cut to 12.
        QTest::newRow("real 12.5") << QByteArray("12.5") << 0;
        // Qt keeps no difference between 12.0 and 12.
        QTest::newRow("real 12.0") << QByteArray("12.0") << 12;
        QTest::newRow("true") << QByteArray("true") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
        QTest::newRow("absent") << QByteArray() << 0;
    }
    void intregi()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QCOMPARE(Chestionar::fromJson(cuCheie("id", value)).id, expected);
        QCOMPARE(Trimitere::fromJson(cuCheie("nr_destinatari", value)).nr_destinatari, expected);
        QCOMPARE(ClasaLansare::fromJson(cuCheie("id_clasa", value)).id_clasa, expected);
    }

    void numarIntrebari()
    {
        // Presence decides, not the value: a 0 under nr_intrebari is kept although the other key
        // says 7. The second key is used when the first is missing or null, as the next lines
        // show.
        QCOMPARE(Chestionar::fromJson(obj(R"({"nr_intrebari": 0, "numar_intrebari": 7})")).nr_intrebari, 0);
        QCOMPARE(Chestionar::fromJson(obj(R"({"numar_intrebari": "7"})")).nr_intrebari, 7);
        QCOMPARE(Chestionar::fromJson(obj(R"({"nr_intrebari": null, "numar_intrebari": 4})")).nr_intrebari, 4);
        QCOMPARE(Chestionar::fromJson({}).nr_intrebari, 0);
    }

    // One value has four expected results because the four records treat it differently. The two
    // scores always hold a number and fall back to 1.0; the two satisfaction scores are optional,
    // and -1, which no row uses as input, stands for no value.
    void reale_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("punctajIntrebare");     // IntrebareDB, defaulting to 1
        QTest::addColumn<double>("punctajAi");            // IntrebareAI: numbers only
        QTest::addColumn<double>("satisfactieOptiune");   // -1: absent
        QTest::addColumn<double>("satisfactieVarianta");  // -1: absent
        QTest::newRow("absent") << QByteArray() << 1.0 << 1.0 << -1.0 << -1.0;
        QTest::newRow("null") << QByteArray("null") << 1.0 << 1.0 << -1.0 << -1.0;
        // An unreadable text is where the optional readers part: OptiuneDB gives 1.0 because the
        // key is present, while VariantaAI leaves the score without a value.
        QTest::newRow("letters") << QByteArray("\"abc\"") << 1.0 << 1.0 << 1.0 << -1.0;
        // The decimal comma is not accepted, so "2,5" is handled like letters, neither as 2.5 nor
        // as 2.
        QTest::newRow("decimal comma") << QByteArray("\"2,5\"") << 1.0 << 1.0 << 1.0 << -1.0;
        // IntrebareAI takes numbers only, so a readable text still leaves its score at 1.0, while
        // the other three read 2.5.
        QTest::newRow("text 2.5") << QByteArray("\"2.5\"") << 2.5 << 1.0 << 2.5 << 2.5;
        QTest::newRow("text 4") << QByteArray("\"4\"") << 4.0 << 1.0 << 4.0 << 4.0;
        QTest::newRow("integer 3") << QByteArray("3") << 3.0 << 3.0 << 3.0 << 3.0;
        QTest::newRow("real 2.5") << QByteArray("2.5") << 2.5 << 2.5 << 2.5 << 2.5;
        // A boolean is not a number for any of the four. The 1.0 values are the fallback and not
        // true converted to 1, as the missing score of VariantaAI shows.
        QTest::newRow("true") << QByteArray("true") << 1.0 << 1.0 << 1.0 << -1.0;
    }
    void reale()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, punctajIntrebare);
        QFETCH(double, punctajAi);
        QFETCH(double, satisfactieOptiune);
        QFETCH(double, satisfactieVarianta);
        QCOMPARE(IntrebareDB::fromJson(cuCheie("punctaj_intrebare", value)).punctaj_intrebare, punctajIntrebare);
        QCOMPARE(IntrebareAI::fromJson(cuCheie("punctaj", value)).punctaj, punctajAi);
        QCOMPARE(OptiuneDB::fromJson(cuCheie("punctaj_satisfactie", value)).punctaj_satisfactie.value_or(-1),
                 satisfactieOptiune);
        QCOMPARE(VariantaAI::fromJson(cuCheie("punctaj_satisfactie", value)).punctaj_satisfactie.value_or(-1),
                 satisfactieVarianta);
    }

    // The column larg holds the result for the fields that accept 1 as well as true; strict is for
    // the AI records, which accept only true. The text "1" sets neither.
    void flaguri_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("larg");
        QTest::addColumn<bool>("strict");
        QTest::newRow("true") << QByteArray("true") << true << true;
        QTest::newRow("integer 1") << QByteArray("1") << true << false;
        QTest::newRow("text 1") << QByteArray("\"1\"") << false << false;
        QTest::newRow("integer 0") << QByteArray("0") << false << false;
        QTest::newRow("false") << QByteArray("false") << false << false;
        QTest::newRow("absent") << QByteArray() << false << false;
    }
    void flaguri()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, larg);
        QFETCH(bool, strict);
        QCOMPARE(Trimitere::fromJson(cuCheie("este_activa", value)).este_activa, larg);
        QCOMPARE(OptiuneDB::fromJson(cuCheie("este_corecta", value)).este_corecta, larg);
        QCOMPARE(OptiuneDB::fromJson(cuCheie("necesita_text", value)).necesita_text, larg);
        QCOMPARE(IntrebareDB::fromJson(cuCheie("are_imagine", value)).are_imagine, larg);
        QCOMPARE(VariantaAI::fromJson(cuCheie("este_corecta", value)).este_corecta, strict);
        QCOMPARE(IntrebareAI::fromJson(cuCheie("are_formula", value)).are_formula, strict);
        QCOMPARE(IntrebareAI::fromJson(cuCheie("necesita_diagrama", value)).necesita_diagrama, strict);
    }

    void unitati_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QList<int>>("ids");
        // The text is split at commas, blanks around a part are ignored, and only numbers above
        // zero are kept in their order: 0 and x are dropped without an error, leaving 3 and 7.
        QTest::newRow("mixed") << QByteArray("\"3, 0, x,7\"") << QList<int>{3, 7};
        // A bare number is read like a text with a single part.
        QTest::newRow("one number") << QByteArray("12") << QList<int>{12};
        QTest::newRow("negative dropped") << QByteArray("\"-2,5\"") << QList<int>{5};
        QTest::newRow("empty") << QByteArray("\"\"") << QList<int>{};
        QTest::newRow("absent") << QByteArray() << QList<int>{};
    }
    void unitati()
    {
        QFETCH(QByteArray, value);
        QFETCH(QList<int>, ids);
        QCOMPARE(Trimitere::fromJson(cuCheie("unitati_ids", value)).unitati_ids, ids);
    }

    void textesiImplicite()
    {
        // Text fields here convert other kinds of value instead of refusing them: 15 becomes "15"
        // and true becomes "true". A null leaves the optional field without a value.
        const Trimitere t = Trimitere::fromJson(obj(R"({"titlu_afisat": 15, "parola": null, "clase": true})"));
        QCOMPARE(t.titlu_afisat, u"15"_s);
        QCOMPARE(t.parola, std::nullopt);
        QCOMPARE(t.clase, std::optional<QString>(u"true"_s));
        QCOMPARE(t.tip_chestionar, u"test_cunostinte"_s);
        QCOMPARE(IntrebareDB::fromJson({}).tip_intrebare, u"radio"_s);
        QCOMPARE(IntrebareAI::fromJson({}).tip_intrebare, u"radio"_s);
        // An empty text is still a value, so the optional is set; only the missing key on the next
        // line leaves it unset.
        QCOMPARE(Chestionar::fromJson(obj(R"({"descriere": ""})")).descriere, std::optional<QString>(QString()));
        QCOMPARE(Chestionar::fromJson({}).descriere, std::nullopt);
    }

    void liste()
    {
        const IntrebareDB q = IntrebareDB::fromJson(
            obj(R"({"id": "5", "optiuni": [{"id": 1, "eticheta": "A", "este_corecta": 1}, {"id": 2, "valoare": 3}]})"));
        QCOMPARE(q.optiuni.size(), 2);
        QCOMPARE(q.optiuni[0].eticheta, u"A"_s);
        QVERIFY(q.optiuni[0].este_corecta);
        QCOMPARE(q.optiuni[1].valoare, std::optional<QString>(u"3"_s));
        // A null or missing list reads as an empty one, whereas a value of another kind throws, as
        // checked below.
        QVERIFY(IntrebareDB::fromJson(obj(R"({"optiuni": null})")).optiuni.isEmpty());
        QVERIFY(IntrebareAI::fromJson(obj(R"({})")).variante.isEmpty());
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, IntrebareDB::fromJson(obj(R"({"optiuni": {"id": 1}})")));
        // Every entry must be an object. The first is acceptable, yet the 3 after it fails the
        // whole record, so no shortened list is returned.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, IntrebareAI::fromJson(obj(R"({"variante": [{}, 3]})")));
    }

    void clasaLansareToJson()
    {
        ClasaLansare c = ClasaLansare::fromJson(obj(
            R"({"id_clase": 4, "anull": "5", "id_unit_sc": 101, "id_judet": 9, "id_clasa": 5011, "nume_clasa": "a V-a A", "nr_elevi": 20})"));
        // The selection is set to show that it is not written. The name and the number of pupils
        // are read but also left out of the output.
        c.selectata = true;
        // The year arrived as the text "5" and leaves as the number 5, and id_clasa comes second
        // although it was read later. Comparing bytes catches a changed order, which comparing
        // QJsonObject values would not.
        QCOMPARE(c.toJson().scrie(), QByteArray(R"({"id_clase":4,"id_clasa":5011,"anull":5,"id_unit_sc":101,"id_judet":9})"));
    }

    void intrebareAiToJson()
    {
        // Read without a score it writes 1.0; a variant without a satisfaction score writes no key.
        const IntrebareAI q = IntrebareAI::fromJson(obj(
            R"({"enunt": "E", "are_formula": 1, "tip_intrebare": "checkbox", "variante": [{"text": "a", "este_corecta": true}, {"text": "b", "punctaj_satisfactie": 4}]})"));
        // The input had are_formula as 1, which the strict rule reads as false, so false is
        // written. Scores keep a decimal even when whole, 1.0 and 4.0, and texts that were never
        // set are written as empty.
        QCOMPARE(q.toJson().scrie(),
                 QByteArray(R"({"enunt":"E","are_formula":false,"formula_latex":"","necesita_diagrama":false,)"
                            R"("descriere_diagrama":"","svg_diagrama":"","tip_intrebare":"checkbox","punctaj":1.0,)"
                            R"("variante":[{"text":"a","are_formula":false,"formula_latex":"","este_corecta":true},)"
                            R"({"text":"b","are_formula":false,"formula_latex":"","este_corecta":false,"punctaj_satisfactie":4.0}]})"));
        // What is read back is what was written.
        const QJsonObject inapoi = QJsonDocument::fromJson(q.toJson().scrie()).object();
        // This holds only while each default that is written reads back as the same default, and
        // while a score left out of a variant reads back as no value.
        QCOMPARE(IntrebareAI::fromJson(inapoi), q);
    }
};

// The moc include that follows is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TstTesteModels)
#include "tst_teste_models.moc"
