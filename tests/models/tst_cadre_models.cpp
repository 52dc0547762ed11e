/*
 * Checks how JSON values and records are turned into the client's model types, and which malformed
 * input is refused. A slot ending in _data fills a table, and Qt Test then runs the slot of the
 * same name once for each row, which parses the JSON text, calls the reader and compares the
 * fields. Absent optional values are folded into a marker number so that one int column can
 * express both outcomes. Input that breaks a record is expected to throw ApiRaspunsInvalid, while
 * softer problems end in a default or an empty optional. The tests share no data, so they can be
 * run singly.
 */
#include "foundation/api_errors.h"
#include "support/json_fixture.h"
#include "models/cadre_models.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a test with its table by name.
// Renaming one slot of a pair leaves the other without its rows, and QFETCH then has nothing to
// fetch.
class TstCadreModels final : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test and moves QStandardPaths to its test locations, so a path
    // asked for during the run does not point into the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void intreg_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");   // -999: no value
        QTest::newRow("number") << QByteArray("12") << 12;
        QTest::newRow("text") << QByteArray("\"12\"") << 12;
        // Blanks around the digits are dropped before the text is read, and the sign is kept.
        QTest::newRow("blanks and sign") << QByteArray("\" -7 \"") << -7;
        QTest::newRow("plus sign") << QByteArray("\"+3\"") << 3;
        // Null counts as zero, not as "no value"; the rows below, which hold something unreadable,
        // give the empty optional instead.
        QTest::newRow("null") << QByteArray("null") << 0;
        QTest::newRow("word") << QByteArray("\"abc\"") << -999;
        QTest::newRow("fraction") << QByteArray("1.5") << -999;
        // Text must have the form of a whole number, so "12.0" is refused although the bare number
        // 12.0 in the last row is accepted.
        QTest::newRow("text with point") << QByteArray("\"12.0\"") << -999;
        QTest::newRow("true") << QByteArray("true") << -999;
        // The JSON reader keeps no difference between 12.0 and 12.
        QTest::newRow("number with point") << QByteArray("12.0") << 12;
    }
    void intreg()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // A Qt JSON document has an array or an object at its root, so the bare value is wrapped
        // in brackets and taken out again: 12 becomes [12], and first() gives 12.
        const QJsonValue v = QJsonDocument::fromJson("[" + value + "]").array().first();
        const std::optional<int> got = cadre_citire::intreg(v);
        // The marker stands for the empty optional, so no row may expect a real -999.
        QCOMPARE(got.value_or(-999), expected);
        // Looking up a key that is not there gives an undefined value, which reads as 0 just like
        // null. The check does not depend on the row and simply repeats.
        QCOMPARE(cadre_citire::intreg(QJsonObject().value(u"lipsa")), std::optional<int>(0));
    }

    void flag_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        // Text is not accepted as a flag, unlike in intreg(), where "12" and 12 mean the same.
        QTest::newRow("text 1") << QByteArray("\"1\"") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void flag()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        QCOMPARE(cadre_citire::flag(QJsonDocument::fromJson("[" + value + "]").array().first()), expected);
    }

    void clasa_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<int>("numarClasa");   // -999: no value
        QTest::addColumn<int>("idGrupa");
        QTest::addColumn<QString>("numeGrupa");
        // A negative class number marks a work group: -7 gives group id 7, and numeGrupa() drops
        // the "Grupă: " prefix while nume_clasa keeps it.
        QTest::newRow("work group") << QByteArray(R"({"numar_clasa": -7, "nume_clasa": "Grupă: Robotică"})")
                                    << u"Grupă: Robotică"_s << -7 << 7 << u"Robotică"_s;
        QTest::newRow("number as text") << QByteArray(R"({"numar_clasa": "12", "nume_clasa": "a V-a"})")
                                        << u"a V-a"_s << 12 << 0 << u"a V-a"_s;
        // The letter serves as the name when nume_clasa is missing.
        QTest::newRow("letter in place of name") << QByteArray(R"({"litera": "B", "numar_clasa": 3})")
                                                 << u"B"_s << 3 << 0 << u"B"_s;
        // A missing class number becomes 0, while the unreadable "abc" in the next row leaves the
        // optional empty. The group id is 0 in both cases.
        QTest::newRow("no class number") << QByteArray(R"({"nume_clasa": "X"})") << u"X"_s << 0 << 0 << u"X"_s;
        QTest::newRow("word as class number") << QByteArray(R"({"nume_clasa": "X", "numar_clasa": "abc"})")
                                              << u"X"_s << -999 << 0 << u"X"_s;
        // The sign alone decides the group id, so -4 gives 4 even without the prefix, and the name
        // then comes back unchanged.
        QTest::newRow("negative without prefix") << QByteArray(R"({"nume_clasa": "Cerc", "numar_clasa": -4})")
                                                 << u"Cerc"_s << -4 << 4 << u"Cerc"_s;
        QTest::newRow("nothing") << QByteArray("{}") << QString() << 0 << 0 << QString();
    }
    void clasa()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, nume);
        QFETCH(int, numarClasa);
        QFETCH(int, idGrupa);
        QFETCH(QString, numeGrupa);
        const ClassRoom c = ClassRoom::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(c.nume_clasa, nume);
        QCOMPARE(c.numar_clasa.value_or(-999), numarClasa);
        QCOMPARE(c.idGrupa(), idGrupa);
        QCOMPARE(c.numeGrupa(), numeGrupa);
    }

    void clasaCuNumeNumericEsueaza()
    {
        // A number or a list under a text key is not converted to text; the whole record is
        // refused.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ClassRoom::fromJson(obj(R"({"nume_clasa": 5})")));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, ClassRoom::fromJson(obj(R"({"nume_clasa": [1]})")));
    }

    void elev_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("numeComplet");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("blocat");
        // An empty nume_complet counts as missing, so the name is built from its parts, with a
        // point added after the initial.
        QTest::newRow("with initial") << QByteArray(R"({"nume_complet": "", "nume": "POP", "initiala_tata": "I", "prenume": "ANA"})")
                                      << u"POP I. ANA"_s << u"POP I. ANA"_s << false;
        QTest::newRow("empty initial") << QByteArray(R"({"nume": "POP", "initiala_tata": "", "prenume": "ANA"})")
                                       << u"POP ANA"_s << u"POP ANA"_s << false;
        // A full name that is present wins over the parts: "Pop Ana Maria" is kept and "POP" is
        // not used.
        QTest::newRow("given full name") << QByteArray(R"({"nume_complet": "Pop Ana Maria", "nume": "POP", "blocat": 1})")
                                         << u"Pop Ana Maria"_s << u"Pop Ana Maria"_s << true;
        // The stored name is trimmed of the gap left by the missing surname.
        QTest::newRow("first name only") << QByteArray(R"({"prenume": "ANA", "blocat": true})")
                                         << u"ANA"_s << u"ANA"_s << true;
        // The two names differ here: the stored one is empty, while displayName() gives a single
        // space. The text "1" does not set blocat.
        QTest::newRow("none of the parts") << QByteArray(R"({"blocat": "1"})") << QString() << u" "_s << false;
    }
    void elev()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, numeComplet);
        QFETCH(QString, displayName);
        QFETCH(bool, blocat);
        const Student s = Student::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(s.nume_complet, numeComplet);
        QCOMPARE(s.displayName(), displayName);
        QCOMPARE(s.blocat, blocat);
    }

    void notaSiAbsenta()
    {
        // One object covers several rules: an id sent as text is read as 501, the missing
        // disciplina stays an empty optional, and the null data becomes an empty string.
        const Grade g = Grade::fromJson(obj(R"({"id_note_catalog": "501", "nota": "9", "id_nota": 10, "data": null})"));
        QCOMPARE(g.id_note_catalog, 501);
        QCOMPARE(g.nota, std::optional<QString>(u"9"_s));
        QCOMPARE(g.disciplina, std::nullopt);
        QCOMPARE(g.data, QString());
        // A mark in Grade must be text, so the number 9 fails the record; GradeValue, tested
        // further down, accepts a number.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, Grade::fromJson(obj(R"({"nota": 9})")));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, Grade::fromJson(obj(R"({"nota": "9", "data_format": 12})")));

        // The two flags show the strict rule side by side: the integer 1 sets motivat, but the
        // text "1" does not set este_azi.
        const Absence a = Absence::fromJson(obj(R"({"id_absenta": 8, "motivat": 1, "este_azi": "1", "data": "2026-11-04"})"));
        QCOMPARE(a.id_absenta, 8);
        QVERIFY(a.motivat);
        QVERIFY(!a.este_azi);
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, Absence::fromJson(obj(R"({"disciplina": {}})")));
    }

    void observatie_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");   // -1: fails
        QTest::newRow("integer") << QByteArray(R"({"id": 15})") << 15;
        QTest::newRow("text") << QByteArray(R"({"id": "15"})") << 15;
        // The id is required here: a missing one fails the record instead of becoming 0 as it does
        // in intreg().
        QTest::newRow("missing") << QByteArray(R"({"titlu": "x"})") << -1;
        QTest::newRow("word") << QByteArray(R"({"id": "abc"})") << -1;
        QTest::newRow("fraction") << QByteArray(R"({"id": 1.5})") << -1;
    }
    void observatie()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        // A negative expectation selects the failing branch. The return is needed because a passed
        // check goes on to the next statement, where fromJson would throw again outside the macro.
        if (id < 0) {
            QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, Observatie::fromJson(o));
            return;
        }
        QCOMPARE(Observatie::fromJson(o).id, id);
    }

    void grupa_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("simultan");
        QTest::addColumn<int>("idDisciplina");   // -1: none
        QTest::newRow("text 1") << QByteArray(R"({"simultan": "1", "id_disciplina": 21})") << true << 21;
        QTest::newRow("number 1") << QByteArray(R"({"simultan": 1, "id_disciplina": "21"})") << true << 21;
        // simultan follows its own rule: 1 and "1" set it, but JSON true does not, the reverse of
        // what flag() does with "1" and true. An empty id_disciplina gives no id and no failure.
        QTest::newRow("true") << QByteArray(R"({"simultan": true, "id_disciplina": ""})") << false << -1;
        QTest::newRow("missing") << QByteArray(R"({})") << false << -1;
        QTest::newRow("word discipline") << QByteArray(R"({"id_disciplina": "x"})") << false << -1;
    }
    void grupa()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, simultan);
        QFETCH(int, idDisciplina);
        const GrupaVirtuala g = GrupaVirtuala::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(g.simultan, simultan);
        QCOMPARE(g.id_disciplina.value_or(-1), idDisciplina);
    }

    void membru_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("inClase");
        // A missing key means true, and so does 0 two rows below; of these rows just the JSON
        // value false turns it off.
        QTest::newRow("missing") << QByteArray(R"({"nume": "A"})") << true;
        QTest::newRow("false") << QByteArray(R"({"in_clasele_mele": false})") << false;
        QTest::newRow("0") << QByteArray(R"({"in_clasele_mele": 0})") << true;
        QTest::newRow("with class") << QByteArray(R"({"clasa": {"nume_clasa": "a V-a"}})") << true;
    }
    void membru()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, inClase);
        QCOMPARE(GrupaMembru::fromJson(QJsonDocument::fromJson(json).object()).in_clasele_mele, inClase);
    }

    void membruCuClasaCareNuEObiect()
    {
        // A clasa that is present must be an object, since it is read as a nested class record;
        // plain text fails the whole member.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, GrupaMembru::fromJson(obj(R"({"clasa": "a V-a"})")));
        QCOMPARE(GrupaMembru::fromJson(obj(R"({"clasa": {"nume_clasa": "a V-a"}})")).clasa.nume_clasa, u"a V-a"_s);
    }

    void scalaSiDisciplina()
    {
        // The mark 10 arrives as a number and is kept as the text "10", and an unreadable ordine
        // is dropped without failing the record.
        const GradeValue v = GradeValue::fromJson(obj(R"({"id_nota": "11", "nota": 10, "ordine": "x"})"));
        QCOMPARE(v.id_nota, 11);
        QCOMPARE(v.nota, u"10"_s);
        QCOMPARE(v.ordine, std::nullopt);
        const Subject s = Subject::fromJson(obj(R"({"id_disciplina": 21, "nume_disciplina": "Limba engleză"})"));
        QCOMPARE(s.id_disciplina, 21);
        QCOMPARE(s.nume_disciplina, u"Limba engleză"_s);
    }
};

// This main creates a QCoreApplication, so the test needs no display. The .moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TstCadreModels)
#include "tst_cadre_models.moc"
