/*
 * Checks how the pupil side's records are read from reply rows and how their names and yes/no
 * answers are derived. Raw JSON rows pass through the test_fixture helper into fromJson, and QTEST
 * compares the resulting fields and method results with the table's columns. Most of the rows look
 * at loose input: numbers sent as text, text sent as numbers, nulls, empty strings and missing
 * keys. Unlike a failing record, such input is expected to end in 0, an empty string or an empty
 * optional, depending on the field.
 */
#include "models/elev_models.h"
#include "services/pdf_carnet_elev_service.h"
#include "support/json_fixture.h"

#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

const int kLipsaElev = -999;   // the column's marker for "absent"

// Folds an optional into an int so that a table column can tell an absent value from a real 0, a
// difference the absence rows depend on.
int sauLipsa(const std::optional<int> &value)
{
    return value.value_or(kLipsaElev);
}

} // namespace

// The pupil side's records read from reply rows: whole numbers by their text form, texts,
// optional values and the derived names.
class TstElevModels final : public QObject
{
    Q_OBJECT
private slots:
    // Done once, ahead of the tests, to keep standard paths away from the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void anScolar_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("anull");
        QTest::addColumn<QString>("displayName");
        // The shown name is built from anull and the year after it, so 2024 gives "2024 / 2025";
        // it does not come from the reply.
        QTest::newRow("numbers") << QByteArray(R"({"id_an_scolar": 12, "anull": 2024})") << 12 << 2024 << u"2024 / 2025"_s;
        QTest::newRow("texts") << QByteArray(R"({"id_an_scolar": "12", "anull": "2024"})") << 12 << 2024 << u"2024 / 2025"_s;
        // A fraction is refused and not cut down: "12.5" gives 0, not 12, and the rest of the row
        // is still read.
        QTest::newRow("fraction text") << QByteArray(R"({"id_an_scolar": "12.5", "anull": 2024})") << 0 << 2024 << u"2024 / 2025"_s;
        QTest::newRow("fraction number") << QByteArray(R"({"id_an_scolar": 12.5, "anull": 2024})") << 0 << 2024 << u"2024 / 2025"_s;
        // The reader keeps no point of 12.0, so it reads as 12 (the project's rule).
        QTest::newRow("number with point") << QByteArray(R"({"id_an_scolar": 12.0, "anull": 2024})") << 12 << 2024 << u"2024 / 2025"_s;
        QTest::newRow("empty text") << QByteArray(R"({"id_an_scolar": "", "anull": 2024})") << 0 << 2024 << u"2024 / 2025"_s;
        // A missing year reads as 0, and the same formula then gives "0 / 1".
        QTest::newRow("no anull") << QByteArray(R"({"id_an_scolar": 3})") << 3 << 0 << u"0 / 1"_s;
        QTest::newRow("null") << QByteArray(R"({"id_an_scolar": null, "anull": null})") << 0 << 0 << u"0 / 1"_s;
    }
    void anScolar()
    {
        QFETCH(QByteArray, row);
        const AnScolar an = AnScolar::fromJson(obj(row.constData()));
        // QTEST fetches the named column and compares it, so the name must match the one in the
        // table exactly.
        QTEST(an.idAnScolar, "id");
        QTEST(an.anull, "anull");
        QTEST(an.displayName(), "displayName");
    }

    void detaliiElev_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("numeComplet");
        // The initial gets a point after it. When it is missing, empty or null, as in the rows
        // below, the point and its space go with it, leaving one space between the names.
        QTest::newRow("with initial") << QByteArray(R"({"nume": "POPESCU", "initiala_tata": "I", "prenume": "ANA"})")
                                      << u"POPESCU I. ANA"_s;
        QTest::newRow("without initial") << QByteArray(R"({"nume": "POPESCU", "prenume": "ANA"})") << u"POPESCU ANA"_s;
        QTest::newRow("empty initial") << QByteArray(R"({"nume": "POPESCU", "initiala_tata": "", "prenume": "ANA"})")
                                       << u"POPESCU ANA"_s;
        QTest::newRow("null initial") << QByteArray(R"({"nume": "POPESCU", "initiala_tata": null, "prenume": "ANA"})")
                                      << u"POPESCU ANA"_s;
    }
    void detaliiElev()
    {
        QFETCH(QByteArray, row);
        QTEST(DetaliiElev::fromJson(obj(row.constData())).numeComplet(), "numeComplet");
    }

    void detaliiElevTexteDinCheiLor()
    {
        // Reads one record with several keys filled to show that each text lands in its own field.
        // The CNP is a bare number of thirteen digits, well below 2^53, so it is exact even when
        // held as a double.
        const DetaliiElev d = DetaliiElev::fromJson(obj(
            R"({"nume": "A", "initiala_tata": "B", "prenume": "C", "cnp_elev": 6090315047891, "data_nastere": "2009-03-15",
                "sex": "F", "nationalitate": "română", "cetatenie": null, "clasa": "a V-a A", "unitate": "Școala"})"));
        // A CNP sent as a number keeps all its digits.
        QCOMPARE(d.cnpElev, u"6090315047891"_s);
        QCOMPARE(d.dataNastere, u"2009-03-15"_s);
        // A null text becomes an empty string.
        QCOMPARE(d.cetatenie, QString());
        QCOMPARE(d.clasa, u"a V-a A"_s);
        QCOMPARE(d.unitate, u"Școala"_s);
        // An empty object must equal a default record field for field, so a default that fromJson
        // alone sets would show up here.
        QCOMPARE(DetaliiElev::fromJson({}), DetaliiElev{});
    }

    void carnetEntry_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<int>("absente");
        QTest::addColumn<int>("motivate");
        QTest::addColumn<QString>("media");
        // The raw string leaves the backslash and n for the JSON parser, which turns them into a
        // line break. One text can thus hold two marks, 9 and 10, on separate lines.
        QTest::newRow("full") << QByteArray(R"({"discipline_notare": "Mate", "nota": "9\n10", "numar_absente": 5,
                                   "numar_absente_motivate": 2, "media_note": "9.50", "profesor": "X"})")
                              << u"9\n10"_s << 5 << 2 << u"9.50"_s;
        QTest::newRow("counts as texts") << QByteArray(R"({"numar_absente": "3", "numar_absente_motivate": "1"})")
                                         << QString() << 3 << 1 << QString();
        QTest::newRow("empty texts") << QByteArray(R"({"numar_absente": "", "numar_absente_motivate": ""})")
                                     << QString() << 0 << 0 << QString();
        // Counts that are not whole become 0; "2.5" is not rounded to 2 or 3.
        QTest::newRow("not whole") << QByteArray(R"({"numar_absente": "2.5", "numar_absente_motivate": "x"})")
                                   << QString() << 0 << 0 << QString();
        // Numbers are turned into their shortest text, 9 into "9" and 9.5 into "9.5", while the
        // text "9.50" in the first row keeps its final zero.
        QTest::newRow("number mark and average") << QByteArray(R"({"nota": 9, "media_note": 9.5})") << u"9"_s << 0 << 0
                                                 << u"9.5"_s;
        QTest::newRow("missing") << QByteArray("{}") << QString() << 0 << 0 << QString();
    }
    void carnetEntry()
    {
        QFETCH(QByteArray, row);
        const CarnetEntry e = CarnetEntry::fromJson(obj(row.constData()));
        QTEST(e.note, "nota");
        QTEST(e.numarAbsente, "absente");
        QTEST(e.numarAbsenteMotivate, "motivate");
        QTEST(e.media, "media");
    }

    void notaCatalog_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("esteNota");
        QTest::addColumn<int>("absenta");
        QTest::addColumn<int>("motivata");
        QTest::addColumn<bool>("esteAbsenta");
        QTest::newRow("mark as number") << QByteArray(R"({"nota": 9})") << true << kLipsaElev << kLipsaElev << false;
        QTest::newRow("mark as text") << QByteArray(R"({"nota": "FB"})") << true << kLipsaElev << kLipsaElev << false;
        // An empty mark is no mark, the same as null.
        QTest::newRow("empty mark") << QByteArray(R"({"nota": ""})") << false << kLipsaElev << kLipsaElev << false;
        QTest::newRow("null mark") << QByteArray(R"({"nota": null})") << false << kLipsaElev << kLipsaElev << false;
        QTest::newRow("absence number") << QByteArray(R"({"absenta": 1, "motivata": 0})") << false << 1 << 0 << true;
        QTest::newRow("absence text") << QByteArray(R"({"absenta": "1", "motivata": "1"})") << false << 1 << 1 << true;
        // Empty text leaves the optionals unset, while the counts in carnetEntry_data() turn it
        // into 0.
        QTest::newRow("absence empty text") << QByteArray(R"({"absenta": "", "motivata": ""})") << false << kLipsaElev
                                            << kLipsaElev << false;
        // The 0 is kept as a value, yet it does not make the row an absence: esteAbsenta() needs
        // more than the key being there.
        QTest::newRow("absence zero") << QByteArray(R"({"absenta": 0})") << false << 0 << kLipsaElev << false;
    }
    void notaCatalog()
    {
        QFETCH(QByteArray, row);
        const NotaCatalog n = NotaCatalog::fromJson(obj(row.constData()));
        QTEST(n.esteNota(), "esteNota");
        QTEST(sauLipsa(n.absenta), "absenta");
        QTEST(sauLipsa(n.motivata), "motivata");
        QTEST(n.esteAbsenta(), "esteAbsenta");
    }

    void notaCatalogTexte()
    {
        // The mark 9 comes as a number and is kept as the text "9". The tip "teza" is what
        // esteTeza() answers to, and "oral" below does not count.
        const NotaCatalog n = NotaCatalog::fromJson(obj(R"({"disciplina": "Mate", "data": "2024-10-07", "nota": 9, "tip": "teza"})"));
        QCOMPARE(n.nota, std::optional<QString>(u"9"_s));
        QVERIFY(n.esteTeza());
        QVERIFY(!NotaCatalog::fromJson(obj(R"({"tip": "oral"})")).esteTeza());
        // With no keys at all, disciplina is an empty string, whereas tip and nota stay unset, so
        // for these two "not sent" remains visible.
        const NotaCatalog gol = NotaCatalog::fromJson({});
        QCOMPARE(gol.disciplina, QString());
        QVERIFY(!gol.tip && !gol.nota);
    }
};

// Starts the application object and runs the slots. The .moc include below supplies the
// meta-object code of the class declared above.
QTEST_MAIN(TstElevModels)
#include "tst_elev_models.moc"
