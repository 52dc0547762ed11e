/*
 * Checks the logic of two absence reports on fixed JSON rows: one lists pupils with their totals,
 * the other lists whole days missed, grouped by class. Rows pass through the filters, and the
 * result goes to a table model or to an xlsx export whose bytes are read back cell by cell. Label,
 * colour, file name and default period helpers are checked directly. The builders in the anonymous
 * namespace return fresh data on each call, so a test can change its copy freely. Many expected
 * counts and positions follow from the order of that data, so editing a fixture row affects
 * several tests.
 */
#include "core/rapoarte/absente_raport.h"
#include "platform/docs/xlsx_reader.h"
#include "support/sample_file.h"
#include "support/xlsx_coloane.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace absente_raport;

namespace {

// Each row serves an edge case: no unmotivated absences, a class starting with a non-ASCII letter,
// an empty class, a missing class with missing counts, and fractional counts. The filter tests
// compare names in this order.
QList<QJsonObject> randuriAbsente()
{
    const QByteArray json = R"([
        {"clasa":"a V-a A","nume":"Georgescu Ana","cnp":"6090315047891","total":5,"motivate":5,"nemotivate":0},
        {"clasa":"a V-a A","nume":"Vasile Matei","cnp":"5081112043216","total":12,"motivate":1,"nemotivate":11},
        {"clasa":"Ă-clasa","nume":"Țurcanu Ștefan","cnp":"5000229040052","total":25,"motivate":3,"nemotivate":22},
        {"clasa":"","nume":"Fără Clasă","cnp":"6100104047899","total":1,"motivate":0,"nemotivate":1},
        {"nume":"Fără Nemotivate","cnp":"1"},
        {"clasa":"B","nume":"Bianca","cnp":"2","total":2.9,"motivate":0,"nemotivate":2.9}
    ])";
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        out.append(v.toObject());
    return out;
}

// Hours and absences are both 6, so the day is missed in full; tests vary the date and the state.
QJsonObject ziAbs(const QString &data, const QString &stare)
{
    return QJsonObject{{u"data"_s, data}, {u"ore"_s, 6}, {u"absente"_s, 6}, {u"stare"_s, stare}};
}

QJsonObject elevZi(const QString &nume, const QString &cnp, const QList<QJsonObject> &zile)
{
    QJsonArray z;
    for (const QJsonObject &zi : zile)
        z.append(zi);
    return QJsonObject{{u"nume"_s, nume}, {u"cnp"_s, cnp}, {u"zile"_s, z}};
}

QJsonObject clasaZi(int cod, const QString &nume, const QList<QJsonObject> &elevi)
{
    QJsonArray e;
    for (const QJsonObject &elev : elevi)
        e.append(elev);
    // "nr_elevi" and the other numbers are fixed and unrelated to the pupils passed in. The
    // summary checks expect 2 pupils and 3 days for the first class, which match the "elevi" array
    // and not these fields.
    return QJsonObject{{u"cod"_s, cod}, {u"clasa"_s, nume}, {u"nr_elevi"_s, 25}, {u"zile_curs"_s, 20},
                       {u"nr_elevi_toata_perioada"_s, 0}, {u"elevi"_s, e}};
}

// Four days in all: three in class 11, one in class 12 with a date that cannot be parsed and an
// empty state, and none in class 13, which has no pupils. The row numbers and day totals checked
// below rest on this.
QList<QJsonObject> claseZi()
{
    return {clasaZi(11, u"a V-a A"_s,
                    {elevZi(u"Vasile Matei"_s, u"508"_s, {ziAbs(u"2026-03-09"_s, u"nemotivat"_s),
                                                          ziAbs(u"2026-03-10"_s, u"mixt"_s)}),
                     elevZi(u"Georgescu Ana"_s, u"609"_s, {ziAbs(u"2026-03-11"_s, u"motivat"_s)})}),
            clasaZi(12, u"a VI-a A"_s, {elevZi(u"Țurcanu Ștefan"_s, u"500"_s, {ziAbs(u"nu e o dată, zi"_s, u""_s)})}),
            clasaZi(13, u"a II-a B"_s, {})};
}

// Reducing pupils to names lets one comparison check both who was kept and in what order.
QStringList numeElevi(const QList<QJsonObject> &elevi)
{
    QStringList out;
    for (const QJsonObject &e : elevi)
        out.append(e.value(u"nume"_s).toString());
    return out;
}

} // namespace

// The absence reports' filters, default period and workbooks, without their windows.
class TstAbsenteRaportLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schoolFilters_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QString>("clasa");   // empty: every class
        QTest::addColumn<int>("prag");
        QTest::addColumn<QStringList>("nume");
        const QStringList toti{u"Georgescu Ana"_s, u"Vasile Matei"_s, u"Țurcanu Ștefan"_s, u"Fără Clasă"_s,
                               u"Fără Nemotivate"_s, u"Bianca"_s};
        // Threshold 0 lets through a row that has no "nemotivate" field at all.
        QTest::newRow("no filter keeps a row without counts") << QString() << QString() << 0 << toti;
        // Georgescu Ana has 0 and "Fără Nemotivate" has no count, so both fall below 1.
        QTest::newRow("threshold 1 drops rows with none")
            << QString() << QString() << 1
            << QStringList{u"Vasile Matei"_s, u"Țurcanu Ștefan"_s, u"Fără Clasă"_s, u"Bianca"_s};
        QTest::newRow("threshold 20") << QString() << QString() << 20 << QStringList{u"Țurcanu Ștefan"_s};
        // Bianca's 2.9 is cut to 2, below the threshold of 3. Rounding would give 3 and keep her.
        QTest::newRow("a count is truncated") << QString() << u"B"_s << 3 << QStringList{};
        QTest::newRow("class exactly") << QString() << u"a V-a A"_s << 0
                                       << QStringList{u"Georgescu Ana"_s, u"Vasile Matei"_s};
        // The search looks inside the CNP as well as the name: 5000229040052 contains 0229.
        QTest::newRow("part of a CNP") << u"0229"_s << QString() << 0 << QStringList{u"Țurcanu Ștefan"_s};
        // Blanks around the search text are trimmed and letter case is ignored.
        QTest::newRow("a name in other case") << u"  vASILE "_s << QString() << 0 << QStringList{u"Vasile Matei"_s};
        QTest::newRow("blanks are no filter") << u"   "_s << QString() << 0 << toti;
        // The conditions add up: the class leaves Ana and Vasile, both names contain "a", and the
        // threshold drops Ana with her 0.
        QTest::newRow("all three") << u"a"_s << u"a V-a A"_s << 1 << QStringList{u"Vasile Matei"_s};
    }
    void schoolFilters()
    {
        QFETCH(QString, cautare);
        QFETCH(QString, clasa);
        QFETCH(int, prag);
        FiltreScoala f;
        f.cautare = cautare;
        // An empty column leaves f.clasa at its default, which means no class filter.
        if (!clasa.isEmpty())
            f.clasa = clasa;
        f.pragNemotivate = prag;
        // QTEST compares with the "nume" column of the current row, so that column needs no
        // QFETCH.
        QTEST(numeElevi(filtrate(randuriAbsente(), f)), "nume");
    }

    // The two "a V-a A" rows give one entry. Code point order also puts capital "B" (66) before
    // small "a" (97), unlike a dictionary.
    void schoolClassesInCodePointOrder()
    {
        // Empty and missing classes are not offered; "Ă" sorts after every ASCII letter.
        QCOMPARE(claseDistincte(randuriAbsente()), (QStringList{u"B"_s, u"a V-a A"_s, u"Ă-clasa"_s}));
    }

    void schoolTableModel()
    {
        AbsenteScoalaModel model;
        // Attached before the first setRanduri, so the tester also watches the model's signals
        // while rows are replaced. QtTest mode turns a broken model rule into a failure of this
        // test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        FiltreScoala f;
        f.pragNemotivate = 1;
        model.setRanduri(filtrate(randuriAbsente(), f));
        // Threshold 1 leaves Vasile, Țurcanu, "Fără Clasă" and Bianca, in that order; the row
        // indexes below rely on it.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(0, AbsenteScoalaModel::Nr)).toInt(), 1);
        QCOMPARE(model.data(model.index(3, AbsenteScoalaModel::Nr)).toInt(), 4);
        QCOMPARE(model.data(model.index(0, AbsenteScoalaModel::Nemotivate)).toInt(), 11);
        // Row 3 is Bianca, whose total of 2.9 is shown truncated, the same way the filter counts
        // it.
        QCOMPARE(model.data(model.index(3, AbsenteScoalaModel::Total)).toInt(), 2);
        QCOMPARE(model.data(model.index(0, AbsenteScoalaModel::Nemotivate), Qt::ForegroundRole).value<QColor>(),
                 QColor(0xD3, 0x2F, 0x2F));
        // The new rows replace the old ones, so row 0 is now Georgescu Ana. With 0 unmotivated
        // absences her cell has no colour of its own, and the role returns an invalid QVariant.
        model.setRanduri(randuriAbsente());
        QVERIFY(!model.data(model.index(0, AbsenteScoalaModel::Nemotivate), Qt::ForegroundRole).isValid());
        QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), u"Nemotivate"_s);
    }

    void schoolWorkbookReadsBack()
    {
        FiltreScoala f;
        f.clasa = u"a V-a A"_s;
        const QByteArray bytes = exportScoala(filtrate(randuriAbsente(), f));
        saveSample(u"Absente_toti_elevii.xlsx"_s, bytes);
        const platform::XlsxReader carte = platform::XlsxReader::fromBytes(bytes);
        QCOMPARE(carte.sheetNames(), QStringList{u"Absențe"_s});
        const platform::XlsxSheetData foaie = carte.readSheet();
        // A header row plus the two pupils of the class.
        QCOMPARE(foaie.rows.size(), 3);
        QCOMPARE(foaie.cell(0, 4).text, u"Total absențe"_s);
        QCOMPARE(foaie.cell(2, 0).type, platform::XlsxCellType::Integer);
        // The running number starts at 1 in row 1, so Vasile in row 2 has number 2.
        QCOMPARE(foaie.cell(2, 0).toInteger(), 2);
        QCOMPARE(foaie.cell(2, 2).text, u"Vasile Matei"_s);
        QCOMPARE(foaie.cell(2, 3).type, platform::XlsxCellType::Text);   // a CNP stays text
        QCOMPARE(foaie.cell(2, 3).text, u"5081112043216"_s);
        QCOMPARE(foaie.cell(2, 6).toInteger(), 11);
        QVERIFY(!foaie.cell(2, 6).bold);
        // The name takes the time down to the minute: 09:05:59 gives 0905, with the seconds
        // dropped, not rounded up.
        QCOMPARE(numeFisierScoala(5, QDateTime(QDate(2026, 3, 2), QTime(9, 5, 59))),
                 u"Absente_toti_elevii_5_20260302_0905.xlsx"_s);
    }

    // Counts are numbers a spreadsheet sums; names, CNPs and the day as it came stay text, so
    // an ISO day is not turned into a date cell nor a CNP into a number.
    void workbookColumnsKeepTheirKind_data()
    {
        using T = platform::XlsxCellType;
        // Must run before the first newRow, because QTest needs the columns declared before rows
        // are added. Each row then gives the workbook bytes, the sheet name and the expected cell
        // kinds from left to right.
        test_fixture::coloaneTipuriXlsx();
        QTest::newRow("school absences") << exportScoala(randuriAbsente()) << u"Absențe"_s
                                         << QList<T>{T::Integer, T::Text, T::Text, T::Text, T::Integer, T::Integer,
                                                     T::Integer};
        // A null pointer is accepted for the day count when the caller has no use for it. Both
        // rows below read different sheets of this one workbook.
        const QByteArray zi = exportZi(claseZi(), QString(), u"toate"_s, nullptr);
        QTest::newRow("whole days") << zi << u"Zile întregi"_s
                                    << QList<T>{T::Integer, T::Text, T::Text, T::Text, T::Text, T::Text, T::Integer,
                                                T::Integer, T::Text};
        QTest::newRow("summary by class")
            << zi << u"Sumar pe clase"_s
            << QList<T>{T::Text, T::Integer, T::Integer, T::Integer, T::Integer, T::Integer};
    }

    // An empty result means no column differs. Comparing strings instead of a bool puts the
    // returned text in the failure output.
    void workbookColumnsKeepTheirKind() { QCOMPARE(test_fixture::coloaneAltfel(), QString()); }

    void dayHelpers()
    {
        QCOMPARE(ziRo(u"2024-10-07"_s), u"luni, 7 octombrie"_s);
        QCOMPARE(ziRo(u"2026-03-15"_s), u"duminică, 15 martie"_s);
        // Text that is not an ISO date comes back unchanged instead of empty.
        QCOMPARE(ziRo(u"ieri, poate"_s), u"ieri, poate"_s);
        QCOMPARE(stareText(u"motivat"_s), u"motivat"_s);
        QCOMPARE(stareText(u"nemotivat"_s), u"nemotivat"_s);
        QCOMPARE(stareText(u"mixt"_s), u"parțial motivat"_s);
        // An empty state shares the label of "mixt", although the kind filters treat the two
        // differently.
        QCOMPARE(stareText(QString()), u"parțial motivat"_s);
        QCOMPARE(stareColor(u"motivat"_s), QColor(0x38, 0x8E, 0x3C));
        QCOMPARE(stareColor(u"nemotivat"_s), QColor(0xD3, 0x2F, 0x2F));
        QCOMPARE(stareColor(u"mixt"_s), QColor(0xEF, 0x6C, 0x00));
    }

    void partlyMotivatedDaysStayForBothKinds()
    {
        const QJsonObject clasa = claseZi().first();
        // An empty search with "toate" keeps both pupils, in their loaded order.
        QCOMPARE(numeElevi(eleviDin(clasa, QString(), u"toate"_s)), (QStringList{u"Vasile Matei"_s, u"Georgescu Ana"_s}));
        const QList<QJsonObject> motivate = eleviDin(clasa, QString(), u"motivat"_s);
        // Vasile's unmotivated day goes, his "mixt" day stays; Ana's motivated day stays.
        QCOMPARE(numeElevi(motivate), (QStringList{u"Vasile Matei"_s, u"Georgescu Ana"_s}));
        // The days that pass the filter travel on the returned pupil under "_zile_filtrate", next
        // to the full "zile" list.
        QCOMPARE(motivate[0].value(u"_zile_filtrate"_s).toArray().size(), 1);
        QCOMPARE(motivate[0].value(u"_zile_filtrate"_s).toArray()[0].toObject().value(u"stare"_s).toString(), u"mixt"_s);
        const QList<QJsonObject> nemotivate = eleviDin(clasa, QString(), u"nemotivat"_s);
        QCOMPARE(numeElevi(nemotivate), QStringList{u"Vasile Matei"_s});
        // Both of Vasile's days count here, the unmotivated one and the "mixt" one. Ana has no
        // matching day left, so she drops out of the list entirely.
        QCOMPARE(zileFiltrate(nemotivate), 2);
        // As in the school report, the search text may match the CNP instead of the name.
        QCOMPARE(numeElevi(eleviDin(clasa, u"609"_s, u"toate"_s)), QStringList{u"Georgescu Ana"_s});
        // The loaded data keeps its own days.
        QVERIFY(!clasa.value(u"elevi"_s).toArray()[0].toObject().contains(u"_zile_filtrate"_s));
        QCOMPARE(claseFiltrate(claseZi(), u"a VI-a A"_s).size(), 1);
        // std::nullopt means every class, so class 13 is returned although it has no pupils.
        QCOMPARE(claseFiltrate(claseZi(), std::nullopt).size(), 3);
    }

    void allClassesOpenAtThreeOrFewer()
    {
        QList<QJsonObject> clase = claseZi();
        // The result holds class codes as strings. Class 13 has no pupils and is left out.
        QCOMPARE(claseDeschise(clase, QString(), u"toate"_s), (QSet<QString>{u"11"_s, u"12"_s}));
        // Under a filter only the classes it leaves pupils in count and open (an empty state is
        // not "mixt": it stays only without a kind filter).
        QCOMPARE(claseDeschise(clase, QString(), u"motivat"_s), QSet<QString>{u"11"_s});
        QCOMPARE(claseDeschise(clase, u"Vasile"_s, u"toate"_s), QSet<QString>{u"11"_s});
        // This is the third class with pupils. The list now has four classes, but the empty one
        // does not count towards the limit, so all three still open.
        clase.append(clasaZi(14, u"a VII-a"_s, {elevZi(u"X"_s, u"1"_s, {ziAbs(u"2026-03-12"_s, u"motivat"_s)})}));
        QCOMPARE(claseDeschise(clase, QString(), u"toate"_s).size(), 3);
        clase.append(clasaZi(15, u"a VIII-a"_s, {elevZi(u"Y"_s, u"2"_s, {ziAbs(u"2026-03-13"_s, u"motivat"_s)})}));
        // With four classes that have pupils the limit is passed, and none opens, not just the
        // first three.
        QVERIFY(claseDeschise(clase, QString(), u"toate"_s).isEmpty());
    }

    void defaultPeriod_data()
    {
        QTest::addColumn<QList<QJsonObject>>("module");
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("stop");
        // Module 2 is listed first on purpose: the period must take the earliest start and the
        // latest stop, not the first and last entries.
        const QList<QJsonObject> module{QJsonObject{{u"nr"_s, 2}, {u"start"_s, u"2025-11-03"_s}, {u"stop"_s, u"2026-06-20"_s}},
                                        QJsonObject{{u"nr"_s, 1}, {u"start"_s, u"2025-09-09"_s}, {u"stop"_s, u"2025-10-24"_s}}};
        QTest::newRow("the modules when the year is over")
            << module << QDate(2026, 8, 1) << QDate(2025, 9, 9) << QDate(2026, 6, 20);
        QTest::newRow("while the year runs the end is today")
            << module << QDate(2026, 3, 2) << QDate(2025, 9, 9) << QDate(2026, 3, 2);
        // For school year 2025 the fallback runs from 1 September 2025 to 31 August 2026.
        QTest::newRow("no modules: the school year")
            << QList<QJsonObject>{} << QDate(2027, 1, 1) << QDate(2025, 9, 1) << QDate(2026, 8, 31);
        QTest::newRow("no modules, capped at today")
            << QList<QJsonObject>{} << QDate(2025, 12, 1) << QDate(2025, 9, 1) << QDate(2025, 12, 1);
        // Capping at today would give 20 August, before the start, so the end is raised to the
        // start and the range is never reversed.
        QTest::newRow("before the start: a single day")
            << QList<QJsonObject>{} << QDate(2025, 8, 20) << QDate(2025, 9, 1) << QDate(2025, 9, 1);
        QTest::newRow("before the first module: a single day")
            << module << QDate(2025, 9, 5) << QDate(2025, 9, 9) << QDate(2025, 9, 9);
        // "20 iunie" is not an ISO date, so no module offers a usable stop. The valid start of 9
        // September is then dropped too, and the whole school year is used.
        QTest::newRow("starts without any stop leave the year")
            << QList<QJsonObject>{QJsonObject{{u"start"_s, u"2025-09-09"_s}, {u"stop"_s, u"20 iunie"_s}}}
            << QDate(2027, 1, 1) << QDate(2025, 9, 1) << QDate(2026, 8, 31);
    }
    void defaultPeriod()
    {
        QFETCH(QList<QJsonObject>, module);
        QFETCH(QDate, azi);
        // 2025 is the year in which the school year begins, in line with the dates in the rows.
        const std::pair<QDate, QDate> p = limiteAn(2025, module, azi);
        QTEST(p.first, "start");
        QTEST(p.second, "stop");
    }

    void wholeDayWorkbookReadsBack()
    {
        int zile = 0;
        const QByteArray bytes = exportZi(claseZi(), QString(), u"toate"_s, &zile);
        saveSample(u"Absenti_ziua_intreaga.xlsx"_s, bytes);
        // The count is of days, not pupils: 2 for Vasile, 1 for Ana and 1 for Țurcanu.
        QCOMPARE(zile, 4);
        const platform::XlsxReader carte = platform::XlsxReader::fromBytes(bytes);
        QCOMPARE(carte.sheetNames(), (QStringList{u"Zile întregi"_s, u"Sumar pe clase"_s}));
        const platform::XlsxSheetData foaie = carte.readSheet(u"Zile întregi"_s);
        // A header plus one row per day, so a pupil with two days takes two rows.
        QCOMPARE(foaie.rows.size(), 5);
        QCOMPARE(foaie.cell(0, 6).text, u"Ore în orar"_s);
        QCOMPARE(foaie.cell(1, 4).text, u"2026-03-09"_s);
        QCOMPARE(foaie.cell(1, 5).text, u"luni"_s);
        QCOMPARE(foaie.cell(2, 8).text, u"parțial motivat"_s);
        // The running number goes on across classes; a day that is not a date stays as it came.
        QCOMPARE(foaie.cell(4, 0).toInteger(), 4);
        QCOMPARE(foaie.cell(4, 1).text, u"a VI-a A"_s);
        QCOMPARE(foaie.cell(4, 4).text, u"nu e o dată, zi"_s);
        // The weekday cell holds what comes before the comma, as "luni" does in "luni, 9 martie".
        // The unparsed day has a comma of its own and is cut there too.
        QCOMPARE(foaie.cell(4, 5).text, u"nu e o dată"_s);
        QCOMPARE(foaie.cell(4, 6).type, platform::XlsxCellType::Integer);
        const platform::XlsxSheetData sumar = carte.readSheet(u"Sumar pe clase"_s);
        QCOMPARE(sumar.rows.size(), 4);   // a class without pupils left still has its row
        // Class 11 has 2 pupils in column 3 and 3 days in column 5.
        QCOMPARE(sumar.cell(1, 3).toInteger(), 2);
        QCOMPARE(sumar.cell(1, 5).toInteger(), 3);
        QCOMPARE(sumar.cell(3, 0).text, u"a II-a B"_s);
        QCOMPARE(sumar.cell(3, 3).toInteger(), 0);

        // The same variable is passed again, and the export replaces the 4 with the new count
        // instead of adding to it.
        const QByteArray filtrat = exportZi(claseZi(), QString(), u"nemotivat"_s, &zile);
        QCOMPARE(zile, 2);
        // Row 2 is class 12, whose single day has an empty state. The filter removes that pupil,
        // yet the class keeps its row with 0.
        QCOMPARE(platform::XlsxReader::fromBytes(filtrat).readSheet(u"Sumar pe clase"_s).cell(2, 3).toInteger(), 0);
        QCOMPARE(numeFisierZi(5, QDateTime(QDate(2026, 12, 1), QTime(14, 7))),
                 u"Absenti_ziua_intreaga_5_20261201_1407.xlsx"_s);
    }
};

QTEST_MAIN(TstAbsenteRaportLogic)
#include "tst_absente_raport_logic.moc"
