/*
 * Builds satisfaction survey workbooks from JSON, reads them back and checks the cells, fills and
 * merged ranges of their five sheets. Most of the sheet tests share the data of dateExcel(), so a
 * change there shifts expected numbers in several of them. CarteCitita does the reading and lets a
 * test address cells as "B7". The sheets treat the same answers by different rules, for repeated
 * answers, blanks and questions without a kind, and the tests pin down those differences. The last
 * test writes a real file under a redirected home with a fixed clock, both reset by cleanup().
 */
#include "core/ceas.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"
#include "services/satisfactie_excel_service.h"
#include "support/demo_fixture.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;
using platform::XlsxReader;
using platform::XlsxSheetData;

namespace {

// Passed in as the time of generation, so that the printed "05.03.2026 08:30" does not depend on
// when the test runs.
const QDateTime kMomentExcel(QDate(2026, 3, 5), QTime(8, 30));

// One character more than the 80 that a question heading on the "Raspunsuri" sheet may take.
QString text81()
{
    return u"x"_s.repeated(81);
}

// Undefined leaves the key out, while Null writes it with a null value, so a test can tell a
// missing field from an empty one. The status key is written in either case.
QJsonObject elevExcel(const QJsonValue &lucrare, const QJsonValue &nume, const QJsonValue &clasa, const QJsonValue &status)
{
    QJsonObject o{{u"lucrare_id"_s, lucrare}, {u"status"_s, status}};
    if (!nume.isUndefined())
        o.insert(u"elev_nume_prenume"_s, nume);
    if (!clasa.isUndefined())
        o.insert(u"clasa"_s, clasa);
    return o;
}

QJsonObject raspunsExcel(const QJsonValue &lucrare, int intrebare, const QJsonValue &optiune, const QString &text = {})
{
    QJsonObject o{{u"lucrare_id"_s, lucrare}, {u"intrebare_id"_s, intrebare}, {u"optiune_id"_s, optiune}};
    // The default argument is a null string and leaves the key out; an empty but non-null string
    // would still be written.
    if (!text.isNull())
        o.insert(u"valoare_text"_s, text);
    return o;
}

// Four pupils of a class written " 9A" and "9A", one of 9B and one without a class; a Likert
// question answered twice by the first pupil, one without a kind, one free-text question and
// a Likert question whose wording is 81 characters long.
QJsonObject dateExcel()
{
    // Question "2" has its id as a string, while the answers point to it as the number 2. The
    // sheets must match the two.
    const QJsonArray intrebari{
        QJsonObject{{u"id"_s, 1}, {u"enunt"_s, u"  Îți plac orele?  "_s}, {u"tip_intrebare"_s, u"radio"_s}},
        QJsonObject{{u"id"_s, u"2"_s}, {u"enunt"_s, u"Fără tip"_s}},
        QJsonObject{{u"id"_s, 3}, {u"enunt"_s, u"Ce ai schimba?"_s}, {u"tip_intrebare"_s, u"text"_s}},
        QJsonObject{{u"id"_s, 4}, {u"enunt"_s, text81()}, {u"tip_intrebare"_s, u"radio"_s}}};
    // Scores come as whole numbers, as the string "4.6" and as the fraction 2.5, and option 15 has
    // none. All of these forms have to be accepted.
    const QJsonArray optiuni{
        QJsonObject{{u"id"_s, 11}, {u"eticheta"_s, u"Deloc"_s}, {u"punctaj_satisfactie"_s, 1}},
        QJsonObject{{u"id"_s, 12}, {u"eticheta"_s, u"Mult"_s}, {u"punctaj_satisfactie"_s, 4}},
        QJsonObject{{u"id"_s, 13}, {u"eticheta"_s, u"Foarte"_s}, {u"punctaj_satisfactie"_s, u"4.6"_s}},
        QJsonObject{{u"id"_s, 14}, {u"eticheta"_s, u"Neutru"_s}, {u"punctaj_satisfactie"_s, 2.5}},
        QJsonObject{{u"id"_s, 15}, {u"eticheta"_s, u"Fără scor"_s}}};
    // Work "102" is a string here and a number in the answers. The last entry has work 0: it
    // counts as a pupil, but its answer is not tied to it in the figures per class.
    const QJsonArray elevi{elevExcel(101, u"Pop Ana"_s, u" 9A"_s, u"trimisa"_s),
                           elevExcel(u"102"_s, u"Ionescu Dan"_s, u"9A"_s, u"in_desfasurare"_s),
                           elevExcel(103, QJsonValue::Null, u"9B"_s, u"trimisa"_s),
                           elevExcel(104, u"Zamfir Ion"_s, QJsonValue::Undefined, u""_s),
                           elevExcel(0, u"Fără lucrare"_s, u"9B"_s, u"anulata"_s)};
    // The order matters: pupil 101 answers question 1 with option 11 and then with option 12, and
    // where one answer per pupil is kept, the later one wins.
    const QJsonArray raspunsuri{raspunsExcel(101, 1, 11), raspunsExcel(101, 1, 12), raspunsExcel(101, 2, 13),
                                raspunsExcel(101, 3, 0, u"  Mai multe jocuri  "_s), raspunsExcel(102, 1, 14),
                                raspunsExcel(102, 4, 15), raspunsExcel(103, 3, QJsonValue::Null, u"   "_s),
                                raspunsExcel(103, 4, 13), raspunsExcel(0, 1, 12)};
    return {{u"info"_s, QJsonObject{{u"chestionar_titlu"_s, u"Satisfacție la română"_s}, {u"disciplina"_s, u"Română"_s}}},
            {u"intrebari"_s, intrebari},
            {u"optiuni"_s, optiuni},
            {u"elevi"_s, elevi},
            {u"raspunsuri"_s, raspunsuri}};
}

// Reads the workbook back and names its cells as the sheets do: "B7" on a named sheet.
struct CarteCitita
{
    QStringList foi;
    QHash<QString, XlsxSheetData> date;

    // Keeps a sample of the workbook on each construction, then loads the sheets by name, so the
    // checks afterwards need no reader.
    explicit CarteCitita(const QByteArray &bytes)
    {
        saveSample(u"Centralizator_satisfactie.xlsx"_s, bytes);
        const XlsxReader r = XlsxReader::fromBytes(bytes);
        foi = r.sheetNames();
        for (const QString &f : foi)
            date.insert(f, r.readSheet(f));
    }

    // Turns a cell name into a zero-based row and column: "B7" gives row 7 - 1 = 6 and column 'B'
    // - 'A' = 1. Only the first character is taken as the column, so the names must stay within A
    // to Z.
    static std::pair<int, int> loc(const QString &a1)
    {
        const int col = a1.at(0).unicode() - u'A';
        return {a1.mid(1).toInt() - 1, col};
    }
    // The sheet must be one of those listed in foi, because the lookup result is used without a
    // check for a missing key.
    const platform::XlsxCell &c(const QString &foaie, const QString &a1) const
    {
        const auto [r, col] = loc(a1);
        return date.constFind(foaie)->cell(r, col);
    }
    QString s(const QString &foaie, const QString &a1) const { return c(foaie, a1).toString(); }
    // The first `n` cells of a row (from 1), as read.
    QStringList rand(const QString &foaie, int r, int n) const
    {
        QStringList out;
        for (int col = 0; col < n; ++col)
            out << date.constFind(foaie)->cell(r - 1, col).toString();
        return out;
    }
    QRgb fill(const QString &foaie, const QString &a1) const { return c(foaie, a1).fill; }
    // Looks for a merged range with exactly these corners; a larger range that covers them does
    // not count.
    bool merged(const QString &foaie, const QString &de, const QString &pana) const
    {
        const auto [r0, c0] = loc(de);
        const auto [r1, c1] = loc(pana);
        return date.constFind(foaie)->merged.contains(platform::XlsxRange{r0, c0, r1, c1});
    }
};

} // namespace

class TestSatisfactieExcel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Only salvare() sets the clock and the folders, but the reset runs after each test, so it
    // also happens when a check there fails halfway.
    void cleanup()
    {
        ceas::setAcumPentruTeste(std::nullopt);
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    // Each band includes its lower edge: 1.49 still has the first colour and 1.5 already has the
    // second. Scores outside 1 to 5 take the nearest end colour, so 0 is coloured as the lowest
    // band and 7 as the highest.
    void culoareScor_data()
    {
        QTest::addColumn<double>("scor");
        QTest::addColumn<QString>("fill");
        QTest::newRow("0") << 0.0 << u"#FFCDD2"_s;
        QTest::newRow("1.49") << 1.49 << u"#FFCDD2"_s;
        QTest::newRow("1.5") << 1.5 << u"#FFE0B2"_s;
        QTest::newRow("2.5") << 2.5 << u"#FFF9C4"_s;
        QTest::newRow("3.5") << 3.5 << u"#DCEDC8"_s;
        QTest::newRow("4.5") << 4.5 << u"#A5D6A7"_s;
        QTest::newRow("7") << 7.0 << u"#A5D6A7"_s;
    }

    void culoareScor()
    {
        QFETCH(double, scor);
        QFETCH(QString, fill);
        QCOMPARE(SatisfactieExcelService::_culoareHexPentruScor(scor), fill);
    }

    void ordineaFoilor()
    {
        const CarteCitita x(SatisfactieExcelService::xlsx(dateExcel(), kMomentExcel));
        // The names are compared as a list, so a sheet in the wrong place fails just as a missing
        // one does.
        QCOMPARE(x.foi, (QStringList{u"Dashboard"_s, u"Raspunsuri"_s, u"Statistici"_s, u"Per clasa"_s, u"Comentarii"_s}));
    }

    // Only the later of two answers to one question; labels with their rounded score.
    void raspunsuri()
    {
        const CarteCitita x(SatisfactieExcelService::xlsx(dateExcel(), kMomentExcel));
        const QString f = u"Raspunsuri"_s;
        QCOMPARE(x.s(f, u"A1"_s), u"CHESTIONAR:"_s);
        QCOMPARE(x.s(f, u"B1"_s), u"Satisfacție la română"_s);
        QCOMPARE(x.s(f, u"B3"_s), QString());
        QCOMPARE(x.s(f, u"B4"_s), u"05.03.2026 08:30"_s);
        // Row 5 stays blank between the details of the survey and the table, whose headings are in
        // row 6 and whose first pupil is in row 7.
        QVERIFY(x.c(f, u"A5"_s).isEmpty());
        // The wording is trimmed in this heading, unlike on the "Statistici" sheet, where the
        // blanks around it remain.
        QCOMPARE(x.s(f, u"E6"_s), u"Îți plac orele?"_s);
        // 81 characters are too many, so 77 are kept and three dots added: 77 + 3 = 80.
        QCOMPARE(x.s(f, u"H6"_s), u"x"_s.repeated(77) + u"..."_s);
        QVERIFY(x.c(f, u"E6"_s).bold);
        QCOMPARE(x.fill(f, u"A6"_s), qRgb(0xE0, 0xF2, 0xF1));
        // Pupil 101 chose option 11 and then 12, so only "Mult (4)" shows, and the string score
        // "4.6" is rounded to 5. The class and the free answer keep their blanks, and the dash
        // stands for question 4, left unanswered.
        const QStringList rand7{u"1"_s, u"Pop Ana"_s, u" 9A"_s, u"Trimisă"_s, u"Mult (4)"_s, u"Foarte (5)"_s,
                                u"  Mai multe jocuri  "_s, u"—"_s};
        QCOMPARE(x.rand(f, 7, int(rand7.size())), rand7);
        // The comparison above is made on text, so the cell's numeric type needs a check of its
        // own.
        QVERIFY(x.c(f, u"A7"_s).isNumber());
        QCOMPARE(x.fill(f, u"E7"_s), qRgb(0xDC, 0xED, 0xC8));
        QCOMPARE(x.fill(f, u"F7"_s), qRgb(0xA5, 0xD6, 0xA7));
        // A zero colour means no fill: a free answer has no score to colour.
        QCOMPARE(x.fill(f, u"G7"_s), QRgb(0));
        // 2.5 rounds half up to 3; an option without a score shows its label alone.
        QCOMPARE(x.s(f, u"E8"_s), u"Neutru (3)"_s);
        QCOMPARE(x.fill(f, u"E8"_s), qRgb(0xFF, 0xF9, 0xC4));
        QCOMPARE(x.s(f, u"H8"_s), u"Fără scor"_s);
        QCOMPARE(x.fill(f, u"H8"_s), QRgb(0));
        // This pupil's work id is the string "102", so the answers found in this row also show
        // that ids are matched across JSON types.
        QCOMPARE(x.s(f, u"D8"_s), u"În desfășurare"_s);
        // A null name, a blank free answer kept as it is, a missing class and status.
        QCOMPARE(x.s(f, u"B9"_s), u"—"_s);
        QCOMPARE(x.s(f, u"G9"_s), u"   "_s);
        QCOMPARE(x.s(f, u"C10"_s), u"—"_s);
        QCOMPARE(x.s(f, u"D10"_s), u"Neparticipat"_s);
        QCOMPARE(x.s(f, u"E10"_s), u"—"_s);
        QCOMPARE(x.s(f, u"D11"_s), u"Anulată"_s);
    }

    // Every answer counts, repeated ones and those without a work; a question without a kind
    // is Likert here.
    void statistici()
    {
        const CarteCitita x(SatisfactieExcelService::xlsx(dateExcel(), kMomentExcel));
        const QString f = u"Statistici"_s;
        QCOMPARE(x.s(f, u"A1"_s), u"STATISTICI CHESTIONAR SATISFACȚIE"_s);
        QCOMPARE(x.s(f, u"J3"_s), u"Foarte mult"_s);
        // Question 1: scores 1, 4, 2.5 and 4 (the answer without a work).
        QCOMPARE(x.s(f, u"B4"_s), u"  Îți plac orele?  "_s);
        QCOMPARE(x.s(f, u"C4"_s), u"Likert"_s);
        // The scores add up to 11.5 and 11.5 / 4 = 2.875. The cell has to hold the rounded 2.88
        // itself, not the full value with a display format.
        QCOMPARE(x.c(f, u"D4"_s).number, 2.88);
        QVERIFY(x.c(f, u"D4"_s).bold);
        QCOMPARE(x.fill(f, u"D4"_s), qRgb(0xFF, 0xF9, 0xC4));
        // Columns E to J hold the number of scored answers and then how many fall on each step
        // from 1 to 5. The 2.5 counts under 3 and the two 4s under 4, giving 4, then 1, 0, 1, 2,
        // 0.
        const QStringList numere4{u"4"_s, u"1"_s, u"0"_s, u"1"_s, u"2"_s, u"0"_s};
        for (int c = 0; c < numere4.size(); ++c)
            QCOMPARE(x.c(f, QChar(u'E' + c) + u"4"_s).toString(), numere4[c]);
        // Question 2 (no kind): 4.6 counts under "Foarte mult".
        QCOMPARE(x.s(f, u"C5"_s), u"Likert"_s);
        QCOMPARE(x.s(f, u"E5"_s), u"1"_s);
        QCOMPARE(x.s(f, u"J5"_s), u"1"_s);
        // Question 3, free text.
        QCOMPARE(x.s(f, u"C6"_s), u"text"_s);
        QCOMPARE(x.s(f, u"D6"_s), u"—"_s);
        // Two answers carry text for this question, but neither has a scored option, so the count
        // stays at 0.
        QCOMPARE(x.s(f, u"E6"_s), u"0"_s);
        QCOMPARE(x.s(f, u"F6"_s), u"—"_s);
        // Question 4: an option without a score does not count.
        QCOMPARE(x.s(f, u"E7"_s), u"1"_s);
        // Only the 4.6 enters the mean. Taking the option without a score as 0 would halve it to
        // 2.3.
        QCOMPARE(x.c(f, u"D7"_s).number, 4.6);
    }

    void dashboard()
    {
        const CarteCitita x(SatisfactieExcelService::xlsx(dateExcel(), kMomentExcel));
        const QString f = u"Dashboard"_s;
        QCOMPARE(x.s(f, u"A1"_s), u"CENTRALIZATOR CHESTIONAR DE SATISFACȚIE"_s);
        QVERIFY(x.merged(f, u"A1"_s, u"D1"_s) && x.merged(f, u"A2"_s, u"D2"_s));
        QVERIFY(x.c(f, u"A2"_s).italic);
        QCOMPARE(x.s(f, u"A2"_s), u"Satisfacție la română"_s);
        // Scores 1, 4, 4.6, 2.5, 4.6, 4: mean 3.45, global 61.2 (61.2499… as the sum falls).
        const QList<std::tuple<QString, QString, QString, QRgb>> carduri{
            {u"A6"_s, u"SCOR GLOBAL SATISFACȚIE"_s, u"61.2%"_s, qRgb(0xFF, 0xF9, 0xC4)},
            {u"C6"_s, u"MEDIE LIKERT"_s, u"3.45 / 5"_s, qRgb(0xFF, 0xF9, 0xC4)},
            {u"A10"_s, u"RATĂ PARTICIPARE"_s, u"40%"_s, qRgb(0xFF, 0xF9, 0xC4)},
            {u"C10"_s, u"LUCRĂRI TRIMISE"_s, u"2 / 5"_s, qRgb(0xE1, 0xF5, 0xFE)},
            {u"A14"_s, u"ÎNTREBĂRI LIKERT"_s, u"2"_s, qRgb(0xE0, 0xF2, 0xF1)},
            {u"C14"_s, u"ÎNTREBĂRI TEXT"_s, u"1"_s, qRgb(0xF3, 0xE5, 0xF5)},
            {u"A18"_s, u"RĂSPUNSURI TEXT"_s, u"1"_s, qRgb(0xF3, 0xE5, 0xF5)},
            // " 9A", "9A" and "9B": the dashboard does not trim.
            {u"C18"_s, u"CLASE ANALIZATE"_s, u"3"_s, qRgb(0xFF, 0xF3, 0xE0)}};
        // The expected values above follow from the shared data. The global score maps the mean
        // from 1-5 to 0-100: (3.45 - 1) / 4 = 61.25 %. Two of the five pupils have submitted,
        // hence 40 %. Only questions 1 and 4 count as Likert here, because question 2 has no kind,
        // although its score is in the mean. The blank free answer is not counted as a text
        // answer.
        for (const auto &[loc, eticheta, valoare, fill] : carduri) {
            const auto [r, c] = CarteCitita::loc(loc);
            // loc() gives zero-based rows while cell names start at 1, so the label is in row r +
            // 1 and its value in r + 2. For "A6", r is 5 and the card is made of A6:B6 and A7:B7.
            const QString jos = QChar(u'A' + c) + QString::number(r + 2);
            const QString dreaptaSus = QChar(u'A' + c + 1) + QString::number(r + 1);
            const QString dreaptaJos = QChar(u'A' + c + 1) + QString::number(r + 2);
            QCOMPARE(x.s(f, loc), eticheta);
            QCOMPARE(x.s(f, jos), valoare);
            // Values are written as text, even plain counts such as "2".
            QCOMPARE(x.c(f, jos).type, platform::XlsxCellType::Text);
            QVERIFY(x.c(f, loc).bold && x.c(f, jos).bold);
            QCOMPARE(x.fill(f, loc), fill);
            QCOMPARE(x.fill(f, jos), fill);
            QVERIFY(x.merged(f, loc, dreaptaSus));
            QVERIFY(x.merged(f, jos, dreaptaJos));
        }
        // The five steps of the scale follow in rows 23 to 27, so step 3 is in A25 and the colour
        // of step 5 in A27.
        QCOMPARE(x.s(f, u"A22"_s), u"LEGENDA LIKERT (scală 1-5)"_s);
        QCOMPARE(x.s(f, u"A25"_s), u"3 — Neutru / Nu știu"_s);
        QCOMPARE(x.fill(f, u"A27"_s), qRgb(0xA5, 0xD6, 0xA7));
        QVERIFY(x.merged(f, u"A23"_s, u"B23"_s));
        QCOMPARE(x.s(f, u"A29"_s), u"Generat 05.03.2026 08:30"_s);
        QVERIFY(x.c(f, u"A29"_s).italic);
    }

    // Classes trimmed into one group; only the Likert questions of kind "radio".
    void perClasa()
    {
        const CarteCitita x(SatisfactieExcelService::xlsx(dateExcel(), kMomentExcel));
        const QString f = u"Per clasa"_s;
        // Columns are numbered by position among the questions shown, not by id: question 4
        // appears as "Î2". Question 2 has no kind and gets no column, so H3 is empty.
        QCOMPARE(x.s(f, u"F3"_s), u"Î1"_s);
        QCOMPARE(x.s(f, u"G3"_s), u"Î2"_s);
        QVERIFY(x.c(f, u"H3"_s).isEmpty());
        // "9A" (Pop Ana: 4 on Î1; Ionescu Dan: 2.5 on Î1), "9B" (4.6 on Î2), "—".
        const QStringList a4{u"9A"_s, u"2"_s, u"1"_s, u"50"_s, u"3.25"_s, u"3.25"_s, u"—"_s};
        // The columns are class, pupils, submitted, percentage, mean, then one mean per question.
        // The later answer of Pop Ana is the one that counts: (4 + 2.5) / 2 = 3.25, where both of
        // hers would give 7.5 / 3 = 2.5. The dash under "Î2" comes from an option without a score.
        QCOMPARE(x.rand(f, 4, int(a4.size())), a4);
        QVERIFY(x.c(f, u"E4"_s).bold);
        QCOMPARE(x.fill(f, u"E4"_s), qRgb(0xFF, 0xF9, 0xC4));
        QCOMPARE(x.fill(f, u"F4"_s), qRgb(0xFF, 0xF9, 0xC4));
        QCOMPARE(x.fill(f, u"G4"_s), QRgb(0));
        // The entry with work 0 makes 9B two pupils, one of whom has submitted. Its answer of 4 to
        // question 1 is not taken over, so "Î1" shows a dash and the mean is the 4.6 alone.
        const QStringList a5{u"9B"_s, u"2"_s, u"1"_s, u"50"_s, u"4.6"_s, u"—"_s, u"4.6"_s};
        QCOMPARE(x.rand(f, 5, int(a5.size())), a5);
        QCOMPARE(x.s(f, u"A6"_s), u"—"_s);
        // A group without scores gets a numeric 0 as its mean, with neither bold type nor a fill,
        // so that it does not look like a very low score.
        QCOMPARE(x.c(f, u"E6"_s).number, 0.0);
        QVERIFY(!x.c(f, u"E6"_s).bold);
        QCOMPARE(x.fill(f, u"E6"_s), QRgb(0));
        // One blank row follows the last of the three groups, which puts the legend title in row
        // 8. With no groups it moves up to row 5, as faraDate() checks.
        QVERIFY(x.c(f, u"A7"_s).isEmpty());
        QCOMPARE(x.s(f, u"A8"_s), u"Legendă întrebări Likert:"_s);
        QCOMPARE(x.s(f, u"B9"_s), u"  Îți plac orele?  "_s);
        QCOMPARE(x.s(f, u"A10"_s), u"Î2"_s);
        // The legend gives the full 81 characters, which the column headings of "Raspunsuri" cut
        // short.
        QCOMPARE(x.s(f, u"B10"_s), text81());
    }

    void comentarii()
    {
        const CarteCitita x(SatisfactieExcelService::xlsx(dateExcel(), kMomentExcel));
        const QString f = u"Comentarii"_s;
        QCOMPARE(x.s(f, u"A3"_s), u"Ce ai schimba?"_s);
        QVERIFY(x.merged(f, u"A3"_s, u"D3"_s));
        QCOMPARE(x.fill(f, u"A3"_s), qRgb(0xE0, 0xF2, 0xF1));
        QCOMPARE(x.s(f, u"D4"_s), u"Răspuns"_s);
        QCOMPARE(x.fill(f, u"D4"_s), qRgb(0xF5, 0xF5, 0xF5));
        // The answer is trimmed here, while the class keeps its leading blank. On the "Raspunsuri"
        // sheet the same answer keeps its blanks.
        const QStringList rand5{u"1"_s, u"Pop Ana"_s, u" 9A"_s, u"Mai multe jocuri"_s};
        QCOMPARE(x.rand(f, 5, int(rand5.size())), rand5);
        // The blank answer of 9B is left out.
        QVERIFY(x.c(f, u"A6"_s).isEmpty());
        // The title, the question, the column headings and one answer end at row 5, so nothing may
        // be written below.
        QCOMPARE(x.date[f].rows.size(), 5);
    }

    // No pupils, no answers, no free-text question.
    void faraDate()
    {
        QJsonObject date{{u"intrebari"_s, QJsonArray{QJsonObject{{u"id"_s, 1}, {u"enunt"_s, u"Q"_s},
                                                                 {u"tip_intrebare"_s, u"radio"_s}}}}};
        const CarteCitita x(SatisfactieExcelService::xlsx(date, kMomentExcel));
        // Without pupils the sheet ends with its headings in row 6.
        QCOMPARE(x.date[u"Raspunsuri"_s].rows.size(), 6);
        // No scores must give 0.0 %. The usual formula applied to a mean of 0 would give (0 - 1) /
        // 4 = -25 %.
        QCOMPARE(x.s(u"Dashboard"_s, u"A7"_s), u"0.0%"_s);
        QCOMPARE(x.s(u"Dashboard"_s, u"C7"_s), u"0.00 / 5"_s);
        QCOMPARE(x.fill(u"Dashboard"_s, u"A7"_s), qRgb(0xFF, 0xCD, 0xD2));
        QCOMPARE(x.s(u"Dashboard"_s, u"A11"_s), u"0%"_s);
        QCOMPARE(x.fill(u"Dashboard"_s, u"A11"_s), qRgb(0xFF, 0xCD, 0xD2));
        // With no pupils the share is 0 / 0, so the percentage checked above has to be settled
        // without dividing.
        QCOMPARE(x.s(u"Dashboard"_s, u"C11"_s), u"0 / 0"_s);
        const QString pc = u"Per clasa"_s;
        QCOMPARE(x.s(pc, u"A3"_s), u"Clasa"_s);
        QVERIFY(x.c(pc, u"A4"_s).isEmpty());
        QCOMPARE(x.s(pc, u"A5"_s), u"Legendă întrebări Likert:"_s);
        QCOMPARE(x.s(u"Comentarii"_s, u"A3"_s), u"Nu există întrebări de tip text în acest chestionar."_s);
        QCOMPARE(x.date[u"Comentarii"_s].rows.size(), 3);
    }

    // A mean of 5 is 100 %; a text question nobody answered says so.
    void scorMaximSiFaraRaspuns()
    {
        QJsonObject date{
            {u"intrebari"_s, QJsonArray{QJsonObject{{u"id"_s, 1}, {u"tip_intrebare"_s, u"radio"_s}},
                                        QJsonObject{{u"id"_s, 2}, {u"enunt"_s, u"Altceva?"_s}, {u"tip_intrebare"_s, u"text"_s}}}},
            {u"optiuni"_s, QJsonArray{QJsonObject{{u"id"_s, 7}, {u"punctaj_satisfactie"_s, 5}}}},
            {u"elevi"_s, QJsonArray{elevExcel(1, u"A"_s, u"5A"_s, u"trimisa"_s)}},
            {u"raspunsuri"_s, QJsonArray{raspunsExcel(1, 1, 7)}}};
        const CarteCitita x(SatisfactieExcelService::xlsx(date, kMomentExcel));
        // (5 - 1) / 4 = 1, hence 100.0 %. The global score shows one decimal and the participation
        // below shows none.
        QCOMPARE(x.s(u"Dashboard"_s, u"A7"_s), u"100.0%"_s);
        QCOMPARE(x.s(u"Dashboard"_s, u"A11"_s), u"100%"_s);
        // The notice takes the row where the first answer would stand, with a dash in place of its
        // number.
        QCOMPARE(x.s(u"Comentarii"_s, u"A5"_s), u"—"_s);
        QCOMPARE(x.s(u"Comentarii"_s, u"B5"_s), u"Niciun răspuns primit"_s);
        QVERIFY(x.c(u"Comentarii"_s, u"B5"_s).italic);
        // A label that is missing leaves the score alone.
        QCOMPARE(x.s(u"Raspunsuri"_s, u"E7"_s), u" (5)"_s);
    }

    // Each case gives one part the wrong JSON type and leaves the others out. Missing parts are
    // accepted, as faraDate() shows, so the error has to come from the type.
    void formaGresita_data()
    {
        QTest::addColumn<QJsonObject>("date");
        QTest::newRow("info a list") << QJsonObject{{u"info"_s, QJsonArray()}};
        QTest::newRow("pupils a map") << QJsonObject{{u"elevi"_s, QJsonObject()}};
        QTest::newRow("answer not a map") << QJsonObject{{u"raspunsuri"_s, QJsonArray{1}}};
    }

    void formaGresita()
    {
        QFETCH(QJsonObject, date);
        QVERIFY_THROWS_EXCEPTION(AppError, SatisfactieExcelService::xlsx(date, kMomentExcel));
    }

    // Documents/Rapoarte, made with its parents; the base name cleaned to ASCII.
    void salvare()
    {
        QTemporaryDir acasa;
        // Only "Documents" is made beforehand, so the service has to create "Rapoarte" itself.
        QVERIFY(QDir(acasa.path()).mkpath(u"Documents"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        // The file name carries the time, so the clock is fixed before the call to make the
        // expected stamp 20260305_083000.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 5), QTime(8, 30, 0)));
        const QString cale = await(SatisfactieExcelService::genereaza(dateExcel(), u"satisfactie_Chestionar satisfacție"_s));
        // The space and the "ț" each become one underscore, so "Chestionar satisfacție" turns into
        // "Chestionar_satisfac_ie".
        QCOMPARE(cale, platform::documentsFolder() + u"/Rapoarte/satisfactie_Chestionar_satisfac_ie_20260305_083000.xlsx"_s);
        QVERIFY(QFileInfo(cale).size() > 0);
        QCOMPARE(XlsxReader::fromFile(cale).sheetNames().first(), u"Dashboard"_s);
        // Saving has to refuse badly shaped data as well: here the pupils are a number instead of
        // a list.
        QVERIFY_THROWS_EXCEPTION(AppError, await(SatisfactieExcelService::genereaza(
                                               QJsonObject{{u"elevi"_s, 3}}, u"x"_s)));
    }
};

QTEST_MAIN(TestSatisfactieExcel)
#include "tst_satisfactie_excel.moc"
