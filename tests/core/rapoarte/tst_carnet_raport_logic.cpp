/*
 * Checks the rules behind the class record-book report without a window or a server. Rows travel
 * as JSON objects from carnetRanduri into free functions that summarise, filter, group and format
 * them, then into the workbook, the PDF records and the table model. Most tests begin with the
 * seven rows of carnetClasa, which are built afresh on each call, so a test can change its copy
 * without affecting another. A slot ending in _data fills a table, and Qt Test runs the slot of
 * the same name once for each row. The test class has no members, so the slots do not depend on
 * their order.
 */
#include "core/rapoarte/carnet_raport.h"
#include "platform/docs/xlsx_reader.h"
#include "support/sample_file.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace carnet_raport;

// Test columns are stored in QVariant, so Filtre has to be a known metatype before filters_data
// and QFETCH use it. The macro must stand at global scope, which is why the type is written with
// its namespace.
Q_DECLARE_METATYPE(carnet_raport::Filtre)

namespace {

// Text that is not a JSON array gives an empty list and not an error, because QJsonDocument then
// returns an empty array. A typing mistake in a fixture therefore shows up as a wrong size in the
// tests.
QList<QJsonObject> carnetRanduri(const QByteArray &json)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        out.append(v.toObject());
    return out;
}

// Three pupils: Ana with 3 absences (only the one marked true excused, not the one marked 1),
// Matei with 1, Ion without any.
QList<QJsonObject> carnetClasa()
{
    // Tests address these rows by position: 0 and 1 are Matei's, 2 to 5 Ana's, 6 Ion's. The odd
    // values are there on purpose: an unreadable date, a teacher's name padded with blanks, a
    // grade that is text, and motivat given as a number in some rows and a boolean in others. A
    // new row changes the expected counts below, and one placed before the end also shifts the
    // positions.
    return carnetRanduri(R"([
        {"tip":"nota","nume":"Vasile Matei","cnp":"5081112043216","disciplina":"Matematică","nota":8,"data":"2026-10-12","prof_nume":"Popa","prof_prenume":"Ion","prof_cnp":"1750314041014"},
        {"tip":"absenta","nume":"Vasile Matei","cnp":"5081112043216","disciplina":"Matematică","data":"2026-11-03","motivat":0},
        {"tip":"nota","nume":"Ana Georgescu","cnp":"6090315047891","disciplina":"Engleză","nota":10,"data":"2026-10-01","prof_nume":" Ionescu ","prof_prenume":"Maria"},
        {"tip":"absenta","nume":"Ana Georgescu","cnp":"6090315047891","disciplina":"Engleză","data":"2026-11-04","motivat":1},
        {"tip":"absenta","nume":"Ana Georgescu","cnp":"6090315047891","disciplina":"Engleză","data":"2026-11-05","motivat":true},
        {"tip":"absenta","nume":"Ana Georgescu","cnp":"6090315047891","disciplina":"Engleză","data":"bad","motivat":false},
        {"tip":"nota","nume":"Ion Ene","cnp":"5100101040011","disciplina":"Istorie","nota":"FB","data":"2026-12-01"}
    ])");
}

} // namespace

class TstCarnetRaportLogic : public QObject
{
    Q_OBJECT
private slots:
    // Marks are given as JSON text so that a row can hold numbers and strings side by side; the
    // difference matters to the rule being tested.
    void summaryFailingRule_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<int>("corigente");
        // The mean (4+5)/2 = 4.5 rounds up to 5 and passes. In the next row (4+4.98)/2 = 4.49
        // rounds to 4, so the discipline counts as failed.
        QTest::newRow("4 and 5 pass") << QByteArray("[4,5]") << 0;
        QTest::newRow("4 and 4.98 fail") << QByteArray("[4,4.98]") << 1;
        // Text grades do not enter the mean, so nothing can fail, yet both are still counted: the
        // test expects note to be 2 for this row.
        QTest::newRow("grade as text never fails") << QByteArray(R"(["3","2"])") << 0;
        QTest::newRow("one 4") << QByteArray("[4]") << 1;
        // The mean itself is rounded to a whole mark, not to two decimals first.
        QTest::newRow("4.4999 fails") << QByteArray("[4.4999]") << 1;
        QTest::newRow("4.5 passes") << QByteArray("[4.5]") << 0;
    }
    void summaryFailingRule()
    {
        QFETCH(QByteArray, note);
        QFETCH(int, corigente);
        QList<QJsonObject> randuri;
        // Each mark becomes a row with the same CNP and the same discipline, so any number of
        // marks must collapse into one pupil with one discipline.
        for (const QJsonValue &n : QJsonDocument::fromJson(note).array())
            randuri.append(QJsonObject{{u"tip"_s, u"nota"_s}, {u"cnp"_s, u"1"_s}, {u"nume"_s, u"A"_s},
                                       {u"disciplina"_s, u"Mate"_s}, {u"nota"_s, n}});
        const QList<ElevSumar> s = studentSummary(randuri);
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].corigente, corigente);
        QCOMPARE(s[0].note, static_cast<int>(randuri.size()));
        QCOMPARE(s[0].nrDiscipline, 1);
    }

    // The input order is Matei, Ana, Ion, while the summary comes back sorted by name, as Ana,
    // Ion, Vasile Matei. The indexes below follow the sorted order.
    void summaryCountsAndOrder()
    {
        const QList<ElevSumar> s = studentSummary(carnetClasa());
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].nume, u"Ana Georgescu"_s);
        QCOMPARE(s[1].nume, u"Ion Ene"_s);
        // Only true is excused; 1, false and 0 are not.
        QCOMPARE(s[0].abs, 3);
        QCOMPARE(s[0].mot, 1);
        // Ana's absences carry 1, true and false. One is excused and two are not, and the two
        // counts add up to abs.
        QCOMPARE(s[0].nem, 2);
        QCOMPARE(s[2].nem, 1);
        QCOMPARE(s[1].note, 1);
        // Ion's single grade is the text "FB". It counts as a grade but gives no mean, so it
        // cannot make him fail.
        QCOMPARE(s[1].corigente, 0);
    }

    // Today's date is a column, so the expected periods do not depend on the day the tests run.
    void periods_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("stop");
        // The previous month of January lies in the previous year, so the year has to step back
        // along with the month.
        QTest::newRow("January: December before") << u"luna_trecuta"_s << QDate(2027, 1, 15) << QDate(2026, 12, 1)
                                                  << QDate(2026, 12, 31);
        // February 2027 has no 31st day. The period must still be the whole of February and must
        // not spill over into March.
        QTest::newRow("31 March: February") << u"luna_trecuta"_s << QDate(2027, 3, 31) << QDate(2027, 2, 1)
                                            << QDate(2027, 2, 28);
        // The current month stops at today, not at its last day, so on the 1st the period is a
        // single day.
        QTest::newRow("this month on the 1st") << u"luna_aceasta"_s << QDate(2027, 3, 1) << QDate(2027, 3, 1)
                                               << QDate(2027, 3, 1);
        // Module 2 runs until 20 February, but today is 20 January, so the stop is cut to today.
        // The module in the next row has already ended and keeps its own stop.
        QTest::newRow("module ending in the future") << u"modul2"_s << QDate(2027, 1, 20) << QDate(2027, 1, 8)
                                                     << QDate(2027, 1, 20);
        QTest::newRow("past module") << u"modul1"_s << QDate(2027, 1, 20) << QDate(2026, 9, 8)
                                     << QDate(2026, 10, 24);
    }
    void periods()
    {
        QFETCH(QString, cheie);
        QFETCH(QDate, azi);
        QFETCH(QDate, start);
        QFETCH(QDate, stop);
        // The third record has a number that is text and the fourth an unreadable start date. Both
        // are dropped, which leaves the two modules counted below.
        const QList<Modul> m = module(carnetRanduri(R"([
            {"nr":1,"start":"2026-09-08","stop":"2026-10-24"},
            {"nr":2,"start":"2027-01-08","stop":"2027-02-20"},
            {"nr":"x","start":"2027-03-01","stop":"2027-03-20"},
            {"nr":4,"start":"nu","stop":"2027-03-20"}
        ])"));
        QCOMPARE(m.size(), 2);
        const auto p = perioada(cheie, m, azi);
        // A failed QVERIFY leaves the test at once, so the empty optional is not dereferenced on
        // the next lines.
        QVERIFY(p);
        QCOMPARE(p->first, start);
        QCOMPARE(p->second, stop);
    }

    // A chosen module that is missing from the new list falls back to the previous month. A module
    // still present keeps its key, and so does a key that names no module, even when the list is
    // empty. Asked directly for a missing module, perioada gives no period.
    void periodFallsBackAfterReload()
    {
        const QList<Modul> m{{1, QDate(2026, 9, 8), QDate(2026, 10, 24)}};
        QCOMPARE(cheieDupaModule(u"modul2"_s, m), u"luna_trecuta"_s);
        QCOMPARE(cheieDupaModule(u"modul1"_s, m), u"modul1"_s);
        QCOMPARE(cheieDupaModule(u"alta"_s, {}), u"alta"_s);
        QVERIFY(!perioada(u"modul2"_s, m, QDate(2027, 1, 1)));
    }

    // The same variable serves each row, so it is reset to {} in between; a criterion left over
    // would narrow the next result. The expected numbers count rows out of the seven, not pupils.
    void filters_data()
    {
        QTest::addColumn<Filtre>("filtre");
        QTest::addColumn<int>("randuri");
        Filtre f;
        f.dataDe = QDate(2026, 11, 4);
        // The rows of 4 and 5 November and 1 December remain. The row dated "bad" cannot be
        // compared, so a date bound hides it.
        QTest::newRow("from date, undated row hidden") << f << 3;
        f = {};
        f.dataPana = QDate(2026, 10, 12);
        QTest::newRow("until date, bound included") << f << 2;
        f = {};
        f.cnp = u" 1112 "_s;
        // The blanks around the value are trimmed, and 1112 is then found inside 5081112043216,
        // which keeps Matei's two rows.
        QTest::newRow("CNP matched inside") << f << 2;
        f = {};
        f.absMin = u"2"_s;
        // The limit applies to the pupil's total, not to the row. Ana has 3 absences, so her grade
        // row stays beside them and makes 4.
        QTest::newRow("min absences keeps the pupil's grades") << f << 4;
        f = {};
        f.absMax = u"0"_s;
        // With at most 0 absences only Ion is left, and he has a single row.
        QTest::newRow("max absences") << f << 1;
        f = {};
        f.absMin = u"doi"_s;
        // A limit that cannot be read as a number is treated as not set, so the seven rows remain.
        QTest::newRow("non-number ignored") << f << 7;
        f = {};
        f.profesor = u"ionescu m"_s;
        // The text is matched without regard to case against surname and first name joined, so it
        // can span both: "ionescu m" finds Ionescu Maria.
        QTest::newRow("teacher by name") << f << 1;
        f = {};
        f.profesor = u"175031"_s;
        f.tip = u"nota"_s;
        QTest::newRow("teacher by CNP, grades only") << f << 1;
        f = {};
        f.materie = u"Engleză"_s;
        f.nume = u"ANA"_s;
        // Criteria are combined, so a row must meet each one that is set. Ana's four rows are in
        // Engleză, and her name matches in capitals.
        QTest::newRow("discipline and name") << f << 4;
        f = {};
        f.dataDe = QDate(2026, 12, 1);
        f.dataPana = QDate(2026, 11, 1);
        // Reversed bounds are not swapped; they simply match nothing.
        QTest::newRow("from after until") << f << 0;
    }
    void filters()
    {
        QFETCH(Filtre, filtre);
        QFETCH(int, randuri);
        QCOMPARE(filtered(carnetClasa(), filtre).size(), randuri);
    }

    // Disciplines come back without repeats and in alphabetical order, not in the order of the
    // rows. Ana's undated absence is included in her 3.
    void distinctAndCounts()
    {
        QCOMPARE(materiiDistinct(carnetClasa()), (QStringList{u"Engleză"_s, u"Istorie"_s, u"Matematică"_s}));
        QCOMPARE(absPerCnp(carnetClasa()).value(u"6090315047891"_s), 3);
    }

    // Numbers get two decimals and a decimal comma, except zero, which stays a bare "0". Text
    // passes through as it came, point included, and a null value gives an empty string.
    void fmtMedie_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QJsonValue() << QString();
        QTest::newRow("zero") << QJsonValue(0) << u"0"_s;
        QTest::newRow("9.5") << QJsonValue(9.5) << u"9,50"_s;
        QTest::newRow("10") << QJsonValue(10) << u"10,00"_s;
        QTest::newRow("text") << QJsonValue(u"9.33"_s) << u"9.33"_s;
    }
    void fmtMedie()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, text);
        // Inside this class the slot of the same name hides the function, so the call needs its
        // namespace.
        QCOMPARE(carnet_raport::fmtMedie(valoare), text);
    }

    void readingConventions()
    {
        const QList<QJsonObject> r = carnetClasa();
        QCOMPARE(fmtData(r[0]), u"12.10.2026"_s);
        QCOMPARE(fmtData(r[5]), u"bad"_s);
        // The padded " Ionescu " is trimmed before the two names are joined. A row without a
        // teacher gives an empty string and not a lone blank.
        QCOMPARE(profNume(r[2]), u"Ionescu Maria"_s);
        QCOMPARE(profNume(r[6]), QString());
    }

    void workbookCellTypes()
    {
        QList<QJsonObject> r = carnetClasa();
        // With 9.5 here the grade column holds a fraction, a whole number (10) and a text (FB),
        // one for each cell type checked below.
        r[0].insert(u"nota"_s, 9.5);
        const QByteArray carte = exportExcel(r);
        saveSample(u"Note_absente_carnet.xlsx"_s, carte);
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromBytes(carte).readSheet();
        QCOMPARE(foaie.name, u"Note și absențe"_s);
        // Seven records and a header. Because of the header, record n of the list is found in
        // sheet row n + 1.
        QCOMPARE(foaie.rows.size(), 8);
        QCOMPARE(foaie.cell(0, 10).text, u"CNP profesor"_s);
        QCOMPARE(foaie.cell(1, 5).type, platform::XlsxCellType::Real);
        QCOMPARE(foaie.cell(3, 5).type, platform::XlsxCellType::Integer);
        QCOMPARE(foaie.cell(7, 5).type, platform::XlsxCellType::Text);
        // Sheet row 2 is an absence, so its grade cell is empty. In the same way the grade in
        // sheet row 1 has an empty cell for the excuse.
        QCOMPARE(foaie.cell(2, 5).text, QString());
        QCOMPARE(foaie.cell(2, 4).text, u"Absență"_s);
        QCOMPARE(foaie.cell(4, 7).text, u"Nemotivată"_s);   // 1 is not excused
        QCOMPARE(foaie.cell(5, 7).text, u"Motivată"_s);     // true is
        QCOMPARE(foaie.cell(1, 7).text, QString());
        QCOMPARE(foaie.cell(1, 6).text, u"12.10.2026"_s);
        QCOMPARE(foaie.cell(1, 2).type, platform::XlsxCellType::Text);
    }

    void recordBookGrouping()
    {
        QList<QJsonObject> r = carnetClasa();
        // A grade without a discipline must not be lost: it is expected under "Necunoscută", the
        // last of the three groups.
        r.append(QJsonObject{{u"tip"_s, u"nota"_s}, {u"cnp"_s, u"6090315047891"_s}, {u"nota"_s, 8.5},
                             {u"data"_s, u"2026-10-02"_s}});
        // This row has a discipline but no grade value. The discipline still gets a group, with an
        // empty list of grades.
        r.append(QJsonObject{{u"tip"_s, u"nota"_s}, {u"cnp"_s, u"6090315047891"_s}, {u"disciplina"_s, u"Desen"_s}});
        const QJsonArray g = grupeCarnet(r, u"6090315047891"_s);
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0][u"disciplina"].toString(), u"Desen"_s);
        QVERIFY(g[0][u"note"].toArray().isEmpty());
        QCOMPARE(g[1][u"disciplina"].toString(), u"Engleză"_s);
        // Grades are handed over as text in their shortest form, 10 as "10" and 8.5 as "8.5", with
        // a point and not the comma used by fmtMedie.
        QCOMPARE(g[1][u"note"].toArray().at(0)[u"nota"].toString(), u"10"_s);
        const QJsonArray abs = g[1][u"absente"].toArray();
        QCOMPARE(abs.size(), 3);
        QCOMPARE(abs.at(0)[u"motivat"], QJsonValue(false));   // 1
        QCOMPARE(abs.at(1)[u"motivat"], QJsonValue(true));
        QCOMPARE(abs.at(2)[u"motivat"], QJsonValue(false));
        QCOMPARE(g[2][u"disciplina"].toString(), u"Necunoscută"_s);
        QCOMPARE(g[2][u"note"].toArray().at(0)[u"nota"].toString(), u"8.5"_s);
    }

    // The averages document: unnamed numbers left out (unlike the grid), the summary's order,
    // values as the screen writes them; a pupil missing from the averages has empty cells.
    void averagesDocumentRecords()
    {
        const QList<ElevSumar> sumar = studentSummary(carnetClasa());
        QHash<QString, QJsonObject> elevi;
        // Averages are keyed by CNP and, within a pupil, by discipline number as text. Only Ana
        // has an entry, which leaves the other two pupils to test the empty cells.
        elevi.insert(u"6090315047891"_s,
                     QJsonObject{{u"medii"_s, QJsonObject{{u"1"_s, 9.5}, {u"3"_s, 0}, {u"4"_s, 7}}},
                                 {u"media_generala"_s, 0}});
        // Number 2 has a blank name and number 4, for which Ana has an average, has none, so
        // neither becomes a column. Number 26 is named and is expected to be left out too.
        const QMap<int, QString> discipline{{1, u" Engleză "_s}, {2, u"  "_s}, {3, u"Istorie"_s}, {26, u"Sport"_s}};
        const CarnetMediiPdf d = mediiPdf(sumar, elevi, discipline, u"a V-a A"_s, u"2026/2027"_s);
        QCOMPARE(d.discipline, (QStringList{u"Engleză"_s, u"Istorie"_s}));
        QCOMPARE(d.elevi.size(), 3);
        QCOMPARE(d.elevi[0].nume, u"Ana Georgescu"_s);
        // Values stand in the order of the discipline list: 9.5 under Engleză and 0 under Istorie.
        // Ana's 7 has no named discipline and does not appear.
        QCOMPARE(d.elevi[0].medii, (QStringList{u"9,50"_s, u"0"_s}));
        QCOMPARE(d.elevi[0].mediaGenerala, u"0"_s);
        // A pupil without averages still gets one empty text per discipline, so the cells stay in
        // line with the columns.
        QCOMPARE(d.elevi[1].medii, (QStringList{QString(), QString()}));
        QCOMPARE(d.elevi[1].mediaGenerala, QString());
        QVERIFY(mediiPdf(sumar, elevi, {}, {}, {}).discipline.isEmpty());

        const CarnetSumarPdf s = sumarPdf(sumar, elevi, u"a V-a A"_s, u"2026/2027"_s);
        QCOMPARE(s.elevi.size(), 3);
        QCOMPARE(s.elevi[0].abs, 3);
        QCOMPARE(s.elevi[0].mot, 1);
        QCOMPARE(s.elevi[0].mediaGenerala, u"0"_s);
        QCOMPARE(s.elevi[2].cnp, u"5081112043216"_s);
    }

    void detailModel()
    {
        CarnetDetaliuModel model;
        // The tester follows the model's signals from here on, so it must exist before the first
        // setRanduri to check that change too. Being declared after the model, it is also
        // destroyed before it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRanduri(carnetClasa());
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(model.columnCount(), int(CarnetDetaliuModel::NB_COLUMNS));
        QCOMPARE(model.headerData(CarnetDetaliuModel::CnpProfesor, Qt::Horizontal).toString(), u"CNP profesor"_s);
        const auto celula = [&model](int r, int c) { return model.index(r, c).data().toString(); };
        QCOMPARE(celula(0, CarnetDetaliuModel::Tip), u"Notă"_s);
        QCOMPARE(celula(0, CarnetDetaliuModel::Nota), u"8"_s);
        QCOMPARE(celula(0, CarnetDetaliuModel::Data), u"12.10.2026"_s);
        QCOMPARE(celula(0, CarnetDetaliuModel::Motivat), QString());
        QCOMPARE(celula(0, CarnetDetaliuModel::Profesor), u"Popa Ion"_s);
        QCOMPARE(celula(3, CarnetDetaliuModel::Motivat), u"Nemotivată"_s);   // 1
        QCOMPARE(celula(4, CarnetDetaliuModel::Motivat), u"Motivată"_s);     // true
        QCOMPARE(celula(5, CarnetDetaliuModel::Motivat), u"Nemotivată"_s);
        QCOMPARE(celula(5, CarnetDetaliuModel::Data), u"bad"_s);
        QCOMPARE(celula(6, CarnetDetaliuModel::Nota), u"FB"_s);
        QCOMPARE(model.index(1, CarnetDetaliuModel::Tip).data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x57, 0x22));
        // Replacing the rows with an empty list must clear the table, again under the tester's
        // watch.
        model.setRanduri({});
        QCOMPARE(model.rowCount(), 0);
    }

    void fileNameParts()
    {
        QCOMPARE(parteNume(u"IX A"_s), u"IX_A"_s);
        // The letter outside ASCII becomes a single underscore, while the hyphens in the other
        // cases are kept.
        QCOMPARE(parteNume(u"Ștefan"_s), u"_tefan"_s);
        QCOMPARE(clasaFaraPrefix(u"Clasa a IX-a A"_s), u"a IX-a A"_s);
        // The prefix has to be removed before the name is cleaned. Cleaned directly, as on the
        // next line, the word stays in the file name.
        QCOMPARE(parteNume(clasaFaraPrefix(u"Clasa a IX-a A"_s)), u"a_IX-a_A"_s);
        QCOMPARE(parteNume(u"Clasa a IX-a A"_s), u"Clasa_a_IX-a_A"_s);
        QCOMPARE(clasaFaraPrefix(u"a V-a"_s), u"a V-a"_s);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
QTEST_MAIN(TstCarnetRaportLogic)
#include "tst_carnet_raport_logic.moc"
