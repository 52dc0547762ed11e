/*
 * Checks how a timetable workbook is turned into an AscOrar, by writing small workbooks in memory
 * and parsing their bytes. Most workbooks hold a list of disciplines, a sheet of teaching loads
 * and a day-by-hour grid named after a discipline; the parser matches the classes in the grid with
 * the loads to find the teachers. The tests go from refused workbooks through the text rules for
 * cells, names, weeks and sheets to the kinds of cell, the summary, the sorting and the background
 * run. Tables of rows feed the slots that share a name with a _data function.
 */
#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include "asc_caiet.h"
#include "core/orar/asc_import_service.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/app_error.h"
#include "platform/system/background_worker.h"
#include "support/demo_fixture.h"

#include <qcoro/qcorotask.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace asc_caiet;

namespace {

// The discipline list, the loads and the name of the grid sheet must agree on this text for a cell
// to find its load, so they share one constant.
const QString kMate = u"Matematică"_s;

// A workbook with one discipline sheet holding `celule` at Monday, hour 1, and the loads given.
QByteArray caietSimplu(const QList<Rand> &sarcini, const QList<Rand> &grilaMate, const QList<Foaie> &inPlus = {})
{
    // Two disciplines are listed though just one has a grid, so a load or an extra sheet can name
    // the second and still refer to a known discipline.
    QList<Foaie> foi{discipline({kMate, u"Limba română"_s}), ore(sarcini), grila(kMate, grilaMate)};
    foi.append(inPlus);
    return caiet(foi);
}

// Turns the outcome of a parse into text so that refusals and successes fit one table. Exceptions
// other than AppError pass through and fail the test.
QString mesajEroare(const QByteArray &bytes)
{
    try {
        AscImportService::parse(bytes);
    } catch (const AppError &e) {
        return e.message();
    }
    // A visible marker rather than an empty string, so that a success cannot be mistaken for an
    // error with an empty message.
    return u"<fără eroare>"_s;
}

// Flattens each cell to class:kind:teachers, in the order the parser returned them, for example "9
// A:grupe:Pop Ana+Ion Dan". A cell without teachers ends in a colon.
QStringList tipuri(const AscOrar &o)
{
    QStringList t;
    for (const AscCelula &c : o.celule)
        t.append(c.clasa + u':' + c.tip + u':' + c.profesori.join(u'+'));
    return t;
}

} // namespace

// The reader over small workbooks written here with the project's XLSX writer.
class TestAscImportService : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after each test function and each data row; waiting for the pool keeps a
    // background parse from running on into the next one.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    void esecuri_data();
    void esecuri();
    void esecuriAleCititorului();
    void textulCelulelor_data();
    void textulCelulelor();
    void reguliDeNume_data();
    void reguliDeNume();
    void saptamana_data();
    void saptamana();
    void foaieCatreDisciplina_data();
    void foaieCatreDisciplina();
    void felurileCelulelor_data();
    void felurileCelulelor();
    void oreCandidatSiSaptamana();
    void rezumatulSeAduna();
    void foiSariteSiAvertismente();
    void coloaneleOrelorStauSubAntet();
    void sortareSiTriplete();
    void inFundal();
};

// Each failing workbook lacks one thing the parser needs, with the rest kept sound, so the message
// can be traced to that lack.
void TestAscImportService::esecuri_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mesaj");
    const Rand sarcina{u"Pop Ana"_s, u"9 A"_s, kMate, 4};
    const Foaie grilaBuna = grila(kMate, {{u"Luni"_s, 1, u"9 A"_s}});

    QTest::newRow("fără Discipline") << caiet({ore({sarcina}), grilaBuna})
                                     << u"Lipsește foaia „Discipline” — nu pare un export aSc Orare."_s;
    // The sheet is there but has no rows, which must be reported just like a missing one.
    QTest::newRow("Discipline goală") << caiet({{u"Discipline"_s, {}}, ore({sarcina}), grilaBuna})
                                      << u"Lipsește foaia „Discipline” — nu pare un export aSc Orare."_s;
    QTest::newRow("fără Ore") << caiet({discipline({kMate}), grilaBuna})
                              << u"Lipsește foaia „Ore” (sarcinile profesorilor)."_s;
    QTest::newRow("Ore fără coloana Clasa")
        << caiet({discipline({kMate}), {u"Ore"_s, {{u"Profesor"_s, u"Disciplina"_s}, {u"Pop Ana"_s, kMate}}}, grilaBuna})
        << u"Foaia „Ore” nu are coloanele Profesor / Clasa / Disciplina."_s;
    // The only load has an empty class cell. Such a row does not count as a lesson, so the sheet
    // is refused although its header is complete.
    QTest::newRow("Ore fără lecții") << caiet({discipline({kMate}), ore({{u"Pop Ana"_s, QVariant(), kMate}}), grilaBuna})
                                     << u"Foaia „Ore” nu conține nicio lecție."_s;
    QTest::newRow("fără grilă") << caiet({discipline({kMate}), ore({sarcina})})
                                << u"Nu am găsit nicio foaie de disciplină cu grila Ziua × Ora."_s;
    // A sound workbook of another kind: the first missing sheet is named.
    QTest::newRow("alt fel de caiet") << caiet({{u"Elevi"_s, {{u"Nume"_s, u"CNP"_s}, {u"Pop Ana"_s, u"2900101123456"_s}}}})
                                      << u"Lipsește foaia „Discipline” — nu pare un export aSc Orare."_s;
    // Sheet names are found whatever their case and diacritics.
    QTest::newRow("nume de foi altfel scrise")
        << caiet({{u"DISCIPLINE"_s, {{u"x"_s}, {kMate}}}, {u"ore"_s, {antetOre(), sarcina}}, grilaBuna})
        << u"<fără eroare>"_s;
}

void TestAscImportService::esecuri()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mesaj);
    QCOMPARE(mesajEroare(bytes), mesaj);
}

void TestAscImportService::esecuriAleCititorului()
{
    // What the spreadsheet reader refuses passes with its own message, as an AppError.
    const QByteArray bun = caietSimplu({{u"Pop Ana"_s, u"9 A"_s, kMate, 4}}, {{u"Luni"_s, 1, u"9 A"_s}});
    // An xlsx file is a zip archive with its directory at the end, so cutting it in half loses the
    // directory. The other two cases are plain text and no bytes at all.
    const QList<std::pair<const char *, QByteArray>> cazuri{
        {"trunchiat", bun.left(bun.size() / 2)},
        {"text redenumit", QByteArray("Profesor;Clasa\nPop Ana;9 A\n")},
        {"gol", QByteArray()}};
    // The expected message is taken from the reader itself, so this test holds whatever the
    // reader's wording; what matters is that parse() passes it on unchanged.
    for (const auto &[nume, bytes] : cazuri) {
        QString alCititorului;
        try {
            platform::XlsxReader::fromBytes(bytes).sheetNames();
        } catch (const AppError &e) {
            alCititorului = e.message();
        }
        // Without this check, a reader that accepted the bytes would leave an empty expectation
        // and a less clear failure below; here the case is named.
        QVERIFY2(!alCititorului.isEmpty(), nume);
        QCOMPARE(mesajEroare(bytes), alCititorului);
    }
}

void TestAscImportService::textulCelulelor_data()
{
    // The class named in "Clase" as each kind of cell, and the class it reads as.
    QTest::addColumn<QVariant>("celula");
    // An empty expectation means that the cell yields no class at all.
    QTest::addColumn<QString>("clasa");
    // The time is written as a fraction of a day, 9 / 24 = 0.375, so this row and the plain 0.375
    // below hold the same number and differ in format. Hour 9 on the dot reads as class "9 A".
    QTest::newRow("ora 09:00") << QVariant(QTime(9, 0)) << u"9 A"_s;
    // Written as 45544.375: the days since 30 December 1899 plus the same fraction. The date part
    // is dropped in the class name.
    QTest::newRow("dată și oră 09:00") << QVariant(QDateTime(QDate(2024, 9, 9), QTime(9, 0))) << u"9 A"_s;
    QTest::newRow("zecimal 0.375") << QVariant(0.375) << u"9 A"_s;
    // A real time cell off the hour names no class and is left out, while the text "9:30" further
    // down is kept as it was typed.
    QTest::newRow("ora 09:30") << QVariant(QTime(9, 30)) << QString();
    QTest::newRow("dată și oră 09:30") << QVariant(QDateTime(QDate(2024, 9, 9), QTime(9, 30))) << QString();
    QTest::newRow("text 09:00:00") << QVariant(u"09:00:00"_s) << u"9 A"_s;
    QTest::newRow("text 10:00") << QVariant(u" 10:00 "_s) << u"10 A"_s;
    QTest::newRow("text 9:30") << QVariant(u"9:30"_s) << u"9:30"_s;
    QTest::newRow("întreg") << QVariant(7) << u"7"_s;
    // A whole real loses its decimals, so it reads the same as an integer cell.
    QTest::newRow("real 2.0") << QVariant(2.0) << u"2"_s;
    QTest::newRow("real 2.5") << QVariant(2.5) << u"2.5"_s;
    // 0.4 of a day is 9.6 hours, not a whole hour, so the value stays a number instead of becoming
    // a class.
    QTest::newRow("zecimal sub 1, nu pe oră") << QVariant(0.4) << u"0.4"_s;
    // A date without a time is a whole number of days and reads as day.month.year.
    QTest::newRow("dată") << QVariant(QDate(2024, 3, 15)) << u"15.03.2024"_s;
    QTest::newRow("adevărat") << QVariant(true) << u"ADEVĂRAT"_s;
    QTest::newRow("text cu blancuri") << QVariant(u"  5 B  "_s) << u"5 B"_s;
}

void TestAscImportService::textulCelulelor()
{
    QFETCH(QVariant, celula);
    QFETCH(QString, clasa);
    // Class "12 Z" carries the load and the grid cell that parse() insists on. The cell under test
    // sits apart in the extra "Clase" sheet, where its text becomes a class name.
    const AscOrar o = AscImportService::parse(
        caietSimplu({{u"Pop Ana"_s, u"12 Z"_s, kMate, 4}}, {{u"Luni"_s, 1, u"12 Z"_s}},
                    {{u"Clase"_s, {{u"Clasa"_s}, {celula}}}}));
    QStringList altele = o.clase;
    // With the class that made the workbook valid taken out, what is left came from the cell under
    // test.
    altele.removeAll(u"12 Z"_s);
    QCOMPARE(altele, clasa.isEmpty() ? QStringList() : QStringList{clasa});
}

// Sets two rules side by side on one input: norm gives the form used for comparing, fixClasa the
// class name to keep.
void TestAscImportService::reguliDeNume_data()
{
    QTest::addColumn<QString>("intrare");
    QTest::addColumn<QString>("norm");
    QTest::addColumn<QString>("clasa");
    // norm trims, lowers the case, drops the diacritics and turns the slash into a space; fixClasa
    // merely trims here.
    QTest::newRow("antet") << u" Ore/săptămână "_s << u"ore saptamana"_s << u"Ore/săptămână"_s;
    QTest::newRow("zi") << u"Marți"_s << u"marti"_s << u"Marți"_s;
    // The older cedilla letters fold to the same plain s and t as the comma-below ones, and the
    // hyphen becomes a space. fixClasa leaves the spelling alone.
    QTest::newRow("sedilă") << u"ŞŢ-ăâî"_s << u"st aai"_s << u"ŞŢ-ăâî"_s;
    QTest::newRow("oră cu secunde") << u"09:00:00"_s << u"09 00 00"_s << u"9 A"_s;
    // An hour has at most two digits, so this is not taken for a time and keeps its text.
    QTest::newRow("trei cifre nu") << u"100:00"_s << u"100 00"_s << u"100:00"_s;
}

void TestAscImportService::reguliDeNume()
{
    QFETCH(QString, intrare);
    QFETCH(QString, norm);
    QFETCH(QString, clasa);
    QCOMPARE(AscImportService::norm(intrare), norm);
    QCOMPARE(AscImportService::fixClasa(intrare), clasa);
}

// The cycle text maps to one of three values: "impara", "para" or "toate", with an empty cell
// meaning all weeks.
void TestAscImportService::saptamana_data()
{
    QTest::addColumn<QString>("ciclu");
    QTest::addColumn<QString>("saptamana");
    QTest::newRow("gol") << QString() << u"toate"_s;
    QTest::newRow("Săptămâna A") << u"Săptămâna A"_s << u"impara"_s;
    QTest::newRow("săpt. impară") << u"săpt. impară"_s << u"impara"_s;
    QTest::newRow("B") << u"B"_s << u"para"_s;
    QTest::newRow("2") << u"2"_s << u"para"_s;
    // The phrase is full of the letter a, yet must not be read as week A; the same goes for
    // "anual" in the next row.
    QTest::newRow("toate săptămânile") << u"toate săptămânile"_s << u"toate"_s;
    QTest::newRow("cuvânt care doar conține a") << u"anual"_s << u"toate"_s;
}

void TestAscImportService::saptamana()
{
    QFETCH(QString, ciclu);
    QFETCH(QString, saptamana);
    QCOMPARE(AscImportService::saptamanaDin(ciclu), saptamana);
}

// Sheet names cannot hold a slash and are limited to 31 characters in Excel, so a sheet may carry
// a shortened or altered form of its discipline. An empty result means that no discipline was
// chosen.
void TestAscImportService::foaieCatreDisciplina_data()
{
    QTest::addColumn<QString>("foaie");
    QTest::addColumn<QStringList>("discipline");
    QTest::addColumn<QString>("disciplina");
    const QStringList d{u"Matematica"_s, u"TIC/Informatică"_s, u"Limba și literatura română"_s, u"Educație fizică"_s};
    QTest::newRow("exact") << u"Matematica"_s << d << u"Matematica"_s;
    QTest::newRow("punct final") << u"Matematica."_s << d << u"Matematica"_s;
    QTest::newRow("litere mici") << u"matematica"_s << d << u"Matematica"_s;
    QTest::newRow("cratimă pentru bară") << u"TIC-Informatică"_s << d << u"TIC/Informatică"_s;
    // "Limba și literatura " with its final space is 20 characters, followed by a digit; the part
    // before the digit is enough to find the discipline.
    QTest::newRow("20 de caractere și cifre") << u"Limba și literatura 2"_s << d << u"Limba și literatura română"_s;
    QTest::newRow("primele 20 și cifre") << u"Limba și literatura r12"_s << d << u"Limba și literatura română"_s;
    // "Educație" has 8 letters, the shortest start accepted before digits in these rows;
    // "Educați1" below, with 7, finds nothing.
    QTest::newRow("început de 8 cu cifre") << u"Educație1"_s << d << u"Educație fizică"_s;
    // Matches once case, diacritics and the hyphen are evened out: both sides become "educatie
    // fizica".
    QTest::newRow("după formă") << u"EDUCATIE-FIZICA"_s << d << u"Educație fizică"_s;
    QTest::newRow("început de 7 nu") << u"Educați1"_s << d << QString();
    // The added discipline also starts with "Educație", so two would fit and neither is picked.
    QTest::newRow("început ambiguu") << u"Educație1"_s << (QStringList(d) << u"Educație muzicală"_s) << QString();
    QTest::newRow("nimic") << u"Chimie"_s << d << QString();
}

void TestAscImportService::foaieCatreDisciplina()
{
    QFETCH(QString, foaie);
    QFETCH(QStringList, discipline);
    QFETCH(QString, disciplina);
    QCOMPARE(AscImportService::foaieCatreDisciplina(foaie, discipline), disciplina);
}

// Each row gives the loads, the text of one grid cell and the cells expected from it. The grid is
// always the mathematics sheet.
void TestAscImportService::felurileCelulelor_data()
{
    QTest::addColumn<QList<Rand>>("sarcini");
    QTest::addColumn<QString>("celula");
    QTest::addColumn<QStringList>("asteptat");   // class:kind:teachers
    // One load with one teacher gives "simplu"; the next row names two teachers in one load, which
    // makes it "grupe".
    QTest::newRow("simplu") << QList<Rand>{{u"Pop Ana"_s, u"9 A"_s, kMate, 4}} << u"9 A"_s
                            << QStringList{u"9 A:simplu:Pop Ana"_s};
    QTest::newRow("grupe") << QList<Rand>{{u"Pop Ana, Ion Dan"_s, u"9 A"_s, kMate, 4}} << u"9 A"_s
                           << QStringList{u"9 A:grupe:Pop Ana+Ion Dan"_s};
    // Two loads naming the same teachers in another order count as one group, not as a choice
    // between two. The names keep the order of the first load.
    QTest::newRow("aceiași profesori, altă ordine")
        << QList<Rand>{{u"Pop Ana,Ion Dan"_s, u"9 A"_s, kMate, 2}, {u"Ion Dan,Pop Ana"_s, u"9 A"_s, kMate, 2}} << u"9 A"_s
        << QStringList{u"9 A:grupe:Pop Ana+Ion Dan"_s};
    // Here the loads are separate and name different teachers, so the grid alone cannot tell who
    // teaches; both are kept as candidates.
    QTest::newRow("ambiguu") << QList<Rand>{{u"Pop Ana"_s, u"9 A"_s, kMate, 2}, {u"Ion Dan"_s, u"9 A"_s, kMate, 2}}
                             << u"9 A"_s << QStringList{u"9 A:ambiguu:Pop Ana+Ion Dan"_s};
    // The space after the comma in the load is cleaned away, so it matches the grid's "9A,9B". One
    // shared lesson gives one cell for each class.
    QTest::newRow("comun, părți curățate") << QList<Rand>{{u"Pop Ana"_s, u"9A, 9B"_s, kMate, 1}} << u"9A,9B"_s
                                           << QStringList{u"9A:comun:Pop Ana"_s, u"9B:comun:Pop Ana"_s};
    // The order of classes does count, unlike that of teachers: "9B,9A" is not found for "9A,9B",
    // and both classes come out without a load.
    QTest::newRow("comun în altă ordine") << QList<Rand>{{u"Pop Ana"_s, u"9B,9A"_s, kMate, 1}} << u"9A,9B"_s
                                          << QStringList{u"9A:fara_sarcina:"_s, u"9B:fara_sarcina:"_s};
    // The class has a load, but for another discipline than the one the grid sheet stands for, so
    // the teacher is not borrowed.
    QTest::newRow("fără sarcină") << QList<Rand>{{u"Pop Ana"_s, u"9 A"_s, u"Limba română"_s, 4}} << u"9 A"_s
                                  << QStringList{u"9 A:fara_sarcina:"_s};
    // The load holds a time cell and the grid the text "09:00"; both must come to "9 A" before
    // they are matched.
    QTest::newRow("clasa scrisă ca oră") << QList<Rand>{{u"Pop Ana"_s, QVariant(QTime(9, 0)), kMate, 4}} << u"09:00"_s
                                         << QStringList{u"9 A:simplu:Pop Ana"_s};
}

void TestAscImportService::felurileCelulelor()
{
    QFETCH(QList<Rand>, sarcini);
    QFETCH(QString, celula);
    QFETCH(QStringList, asteptat);
    // The same cell twice on a row and once more on the next row makes one grid key.
    const AscOrar o = AscImportService::parse(caietSimplu(sarcini, {{u"Luni"_s, 1, celula, celula}, {u"luni"_s, 1, celula}}));
    QCOMPARE(tipuri(o), asteptat);
    for (const AscCelula &c : o.celule) {
        // The rows say "Luni" and "luni"; one normalized day is what lets the repeats fall
        // together.
        QCOMPARE(c.ziua, u"luni"_s);
        QCOMPARE(c.ora, 1);
        QCOMPARE(c.disciplina, kMate);
        // The list of shared classes has two or more entries exactly when the grid cell named
        // several classes; the rows with one expected cell must stay below that.
        QCOMPARE(c.claseComune.size() >= 2, asteptat.size() >= 2);
    }
}

void TestAscImportService::oreCandidatSiSaptamana()
{
    // 1,5 hours count 1, an empty hours cell counts 1; a teacher named in both rows sums them.
    const AscOrar o = AscImportService::parse(caietSimplu(
        {{u"Pop Ana"_s, u"9 A"_s, kMate, u"1,5"_s, u"Săptămâna B"_s}, {u"Pop Ana, Ion Dan"_s, u"9 A"_s, kMate, QVariant(), u"A"_s},
         {u"Ion Dan"_s, u"9 A"_s, kMate, 3}},
        {{u"Luni"_s, 1, u"9 A"_s}}));
    // Three loads fit this class and discipline, yet the grid has one lesson, so one cell comes
    // out.
    QCOMPARE(o.celule.size(), 1);
    const AscCelula &c = o.celule.first();
    QCOMPARE(c.tip, u"ambiguu"_s);
    // Pop Ana has 1 from "1,5" and 1 from the empty cell, which makes 2; Ion Dan has the same 1
    // from the empty cell plus 3, which makes 4.
    QCOMPARE(c.oreCandidat, (QMap<QString, int>{{u"Pop Ana"_s, 2}, {u"Ion Dan"_s, 4}}));
    QCOMPARE(c.saptamana, u"para"_s);   // the first load's week

    // Without an hours column every row counts 1.
    const QByteArray faraOre = caiet({discipline({kMate}),
                                      {u"Ore"_s, {{u"Profesor"_s, u"Clasa"_s, u"Disciplina"_s},
                                                  {u"Pop Ana"_s, u"9 A"_s, kMate}, {u"Ion Dan"_s, u"9 A"_s, kMate}}},
                                      grila(kMate, {{u"Luni"_s, 1, u"9 A"_s}})});
    QCOMPARE(AscImportService::parse(faraOre).celule.first().oreCandidat,
             (QMap<QString, int>{{u"Pop Ana"_s, 1}, {u"Ion Dan"_s, 1}}));
}

// The summary line counts lessons in the grid, while the list holds one cell per class, so the two
// totals differ on purpose.
void TestAscImportService::rezumatulSeAduna()
{
    const AscOrar o = AscImportService::parse(caietSimplu(
        {{u"Pop Ana"_s, u"9 A"_s, kMate, 4}, {u"Pop Ana, Ion Dan"_s, u"9 B"_s, kMate, 2}, {u"Rus Eva"_s, u"10 A,10 B"_s, kMate, 1},
         {u"Rus Eva"_s, u"11 A"_s, kMate, 1}, {u"Ion Dan"_s, u"11 A"_s, kMate, 1}},
        {{u"Luni"_s, 1, u"9 A"_s, u"9 B"_s, u"10 A,10 B"_s},
         {u"MARTI"_s, 2, u"11 A"_s, u"12 A"_s, u"12 B,12 C"_s},
         {u"Sâmbătă"_s, 1, u"9 A"_s},          // a sixth day is skipped
         {u"Joi"_s, u"a doua"_s, u"9 A"_s},    // an hour that is not a number too
         {u"Vineri"_s, 3}}));                  // and a row of two texts
    // Monday gives 9 A (simple), 9 B (groups) and 10 A,10 B (shared); Tuesday gives 11 A
    // (ambiguous), then 12 A and 12 B,12 C (no load): 6 lessons in all.
    QCOMPARE(o.avertismente.first(),
             u"Ore citite: 6 (simple 1, pe grupe 1, comune mai multor clase 1, ambigue 1, fără sarcină în „Ore” 2)."_s);
    // The two lessons with two classes each count twice here: 1 + 1 + 2 + 1 + 1 + 2 = 8.
    QCOMPARE(o.celule.size(), 8);
    // Monday fills indexes 0 to 3, so index 4 is 11 A, whose day was written "MARTI" without the
    // diacritic.
    QCOMPARE(o.celule[4].ziua, u"marti"_s);
}

void TestAscImportService::foiSariteSiAvertismente()
{
    // Five rows stand above the day and hour header, too many for the sheet to be taken as a grid,
    // although its name is a known discipline.
    QList<Rand> ziuaPrea_jos{{u"titlu"_s}, {u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}, {u"Ziua"_s, u"Ora"_s}, {u"Luni"_s, 1, u"9 A"_s}};
    const AscOrar o = AscImportService::parse(caietSimplu(
        {{u"Pop Ana"_s, u"9 A"_s, kMate, 4}}, {{u"Luni"_s, 1, u"9 A"_s}},
        {{u"Limba română"_s, ziuaPrea_jos}, grila(u"Chimie"_s, {{u"Luni"_s, 2, u"9 A"_s}}),
         {u"Profesori"_s, {{u"Ziua"_s, u"Ora"_s}, {u"Luni"_s, 3, u"9 A"_s}}}}));
    // One of the three extra sheets earns a warning: "Chimie" looks like a grid but matches no
    // discipline. "Limba română", with its low header, and "Profesori" are passed over silently.
    QCOMPARE(o.avertismente,
             (QStringList{u"Ore citite: 1 (simple 1, pe grupe 0, comune mai multor clase 0, ambigue 0, fără sarcină în „Ore” 0)."_s,
                          u"Foaia „Chimie” nu corespunde niciunei discipline din foaia „Discipline” — sărită."_s}));
}

void TestAscImportService::coloaneleOrelorStauSubAntet()
{
    // The header starts in the second column; a row whose teacher cell is empty is skipped
    // instead of reading its class as the teacher.
    const QByteArray b = caiet({discipline({kMate}),
                                {u"Ore"_s, {{QVariant(), u"Profesor"_s, u"Clasa"_s, u"Disciplina"_s, u"Ore"_s},
                                            {QVariant(), u"Pop Ana"_s, u"9 A"_s, kMate, 4},
                                            {QVariant(), QVariant(), u"9 B"_s, kMate, 3},
                                            {u"notă"_s, u"Ion Dan"_s, u"10 A"_s, kMate, 1}}},
                                grila(kMate, {{u"Luni"_s, 1, u"9 A"_s, u"9 B"_s, u"10 A"_s}})});
    // The last load has a note in the column before the header; it must not shift the reading of
    // the teacher, class and discipline.
    const AscOrar o = AscImportService::parse(b);
    QCOMPARE(o.profesori, (QStringList{u"Ion Dan"_s, u"Pop Ana"_s}));
    // The grid holds 9 B, but its load was skipped for want of a teacher, so the cell is left
    // without one.
    QCOMPARE(tipuri(o), (QStringList{u"9 A:simplu:Pop Ana"_s, u"9 B:fara_sarcina:"_s, u"10 A:simplu:Ion Dan"_s}));
    // Being in the grid does not add a class to the list; 9 B had no usable load and no "Clase"
    // sheet names it.
    QVERIFY(!o.clase.contains(u"9 B"_s));
}

// "10A" and "10 A" are deliberately both present: the spelling is kept, so they are two classes,
// and just the second is in the grid.
void TestAscImportService::sortareSiTriplete()
{
    const AscOrar o = AscImportService::parse(caietSimplu(
        {{u"Țurcanu Ion"_s, u"10A"_s, kMate, 1}, {u"Stan Ana"_s, u"IX C"_s, kMate, 1}, {u"Ana Pop, Stan Ana"_s, u"10 A"_s, kMate, 1},
         {u"Zaharia Ion"_s, u"9 B"_s, kMate, 1}, {u"Stan Ana"_s, u"9 B"_s, kMate, 1}},
        {{u"Luni"_s, 1, u"10 A"_s, u"9 B"_s}, {u"Luni"_s, 2, u"10 A"_s, u"9 B"_s}},
        {{u"Clase"_s, {{u"Clasa"_s}, {u"5 A"_s}, {u"9 B"_s}}}}));
    // Classes go by their leading number, so 5 and 9 come before 10, which plain text order would
    // reverse. "IX C" has no such number and goes last.
    QCOMPARE(o.clase, (QStringList{u"5 A"_s, u"9 B"_s, u"10 A"_s, u"10A"_s, u"IX C"_s}));
    // Names are ordered by their characters, which puts "Ț" after "Z", and not by the Romanian
    // alphabet.
    QCOMPARE(o.profesori, (QStringList{u"Ana Pop"_s, u"Stan Ana"_s, u"Zaharia Ion"_s, u"Țurcanu Ion"_s}));
    // Two classes in two hours make four cells with two teachers each, eight combinations; the
    // repeats of the second hour drop out and four remain, in order of first appearance.
    QList<QJsonObject> t = o.tripleteUnice();
    QStringList chei;
    for (const QJsonObject &x : t)
        chei.append(x.value(u"clasa"_s).toString() + u'|' + x.value(u"profesor"_s).toString() + u'|'
                    + x.value(u"disciplina"_s).toString());
    QCOMPARE(chei, (QStringList{u"10 A|Ana Pop|Matematică"_s, u"10 A|Stan Ana|Matematică"_s,
                                u"9 B|Zaharia Ion|Matematică"_s, u"9 B|Stan Ana|Matematică"_s}));
    const QJsonObject j = o.celule.first().toJson();
    // QJsonObject returns its keys sorted, so the list is alphabetical. The candidate hours are
    // not among the exported keys.
    QCOMPARE(j.keys(), (QStringList{u"clasa"_s, u"clase_comune"_s, u"disciplina"_s, u"ora"_s, u"profesori"_s,
                                    u"saptamana"_s, u"tip"_s, u"ziua"_s}));
    // The first cell is 10 A, whose load names two teachers.
    QCOMPARE(j.value(u"profesori"_s).toArray().size(), 2);
}

// The same parse run through a worker: a result, an error and a cancelled run must each bring the
// task to an end.
void TestAscImportService::inFundal()
{
    const QByteArray bun = caietSimplu({{u"Pop Ana"_s, u"9 A"_s, kMate, 4}}, {{u"Luni"_s, 1, u"9 A"_s}});
    // Stands in for the screen that owns the worker; declared first, so it is destroyed after the
    // worker.
    QObject ecran;
    platform::BackgroundWorker worker(&ecran);
    const AscOrar o = await(AscImportService::parseInIsolate(worker, bun));
    QCOMPARE(o.celule.size(), 1);

    try {
        await(AscImportService::parseInIsolate(worker, caiet({discipline({kMate})})));
        // Reached only if the await above returned normally, which would mean that the parser's
        // error was lost on its way back.
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), u"Lipsește foaia „Ore” (sarcinile profesorilor)."_s);
    }

    // A cancelled worker ends the task without a result instead of leaving it waiting.
    auto sarcina = AscImportService::parseInIsolate(worker, bun);
    worker.cancel();
    // The cancelled run shows up as an AppError at the await. The task is moved in, so it cannot
    // be awaited again.
    QVERIFY_THROWS_EXCEPTION(AppError, await(std::move(sarcina)));
}

// Supplies main() with an application object, whose event loop the background tasks need to
// deliver their results.
QTEST_MAIN(TestAscImportService)
#include "tst_asc_import_service.moc"
