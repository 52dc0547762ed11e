/*
 * Checks how server JSON becomes the chapter tables of the statistics forms, on screen and in the
 * exported workbook. The same kinds of JSON go through the table builders, which give a header,
 * rows and a text for the empty case, and through tabelExport, which gives plain values that
 * scrieTabelXlsx writes to a file. The tests also fix the key under which each chapter's data is
 * asked for and the names of the exported files. No state is shared between the tests; formCod and
 * capCod only look up the form definitions.
 */
#include "core/statistici/export_capitol.h"
#include "core/statistici/tabele_capitole.h"

#include "platform/docs/xlsx_reader.h"
#include "support/sample_file.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace statistici;

namespace {

// Text that does not parse gives an empty object here, so a slip in a test's JSON shows up as
// zeros or an empty table and not as a parse error.
QJsonObject jsonTabel(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

QStringList textRand(const ContinutTabel &t, int rand)
{
    QStringList out;
    for (const CelulaTabel &c : t.randuri.at(rand).celule)
        out.append(c.text);
    return out;
}

// An unknown code falls back to the first form, so a mistyped one shows up in the comparison that
// follows. The reference points into the list formulare() gives and is good only while that list
// lives.
const _Form &formCod(const QString &cod)
{
    for (const _Form &f : formulare())
        if (f.cod == cod)
            return f;
    return formulare().first();
}

// Falls back to the first chapter like formCod. The result refers into form, so form must outlive
// it.
const _Cap &capCod(const _Form &form, const QString &cod)
{
    for (const _Cap &c : form.capitole)
        if (c.cod == cod)
            return c;
    return form.capitole.first();
}

} // namespace

class TstTabeleCapitole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formsHaveTwelveTablesWithTheirKeys()
    {
        // Chapters without a table have an empty key and are passed over. The list has 12 keys and
        // the set made of it also 12, so no two chapters share a key.
        QStringList chei;
        for (const _Form &f : formulare())
            for (const _Cap &c : f.capitole)
                if (!cheieDate(f, c).isEmpty())
                    chei.append(cheieDate(f, c));
        QCOMPARE(chei.size(), 12);
        QCOMPARE(QSet<QString>(chei.begin(), chei.end()).size(), 12);
        // A key joins the kind of table with what selects its data. Sc.4.1 asks for the moment
        // "inceput" and Sc.4.2 for "sfarsit", so equal chapters of the two must not end up with
        // one key.
        QCOMPARE(cheieDate(formCod(u"Sc.4.1"_s), capCod(formCod(u"Sc.4.1"_s), u"Cap.5"_s)),
                 u"dim|nationalitate|liceal|inceput"_s);
        QCOMPARE(cheieDate(formCod(u"Sc.4.2"_s), capCod(formCod(u"Sc.4.2"_s), u"Cap.2"_s)),
                 u"dim|nationalitate|liceal|sfarsit"_s);
        QCOMPARE(cheieDate(formCod(u"Sc.4.1"_s), capCod(formCod(u"Sc.4.1"_s), u"Cap.3"_s)), u"varste|liceal|inceput"_s);
        QCOMPARE(cheieDate(formCod(u"Sc.4.2"_s), capCod(formCod(u"Sc.4.2"_s), u"Cap.3"_s)), u"bacdim|specializare"_s);
        QCOMPARE(cheieDate(formCod(u"Sc.2.2"_s), capCod(formCod(u"Sc.2.2"_s), u"Cap.2"_s)),
                 u"dim|nationalitate|primargimn|sfarsit"_s);
        QCOMPARE(formCod(u"Sc.2.2"_s).eticheta(), u"Sc.2.2\nPrimar+Gimnazial"_s);
    }

    void countsReadOnlyNumbers()
    {
        // Reals are cut toward zero, so 12.9 gives 12 and -3.7 gives -3. A text is not parsed,
        // even when it holds digits, and counts as 0 like null and an absent key.
        const QJsonObject o = jsonTabel(R"({"a":12.9,"b":-3.7,"c":"7","d":null})");
        QCOMPARE(_v(o, u"a"), 12);
        QCOMPARE(_v(o, u"b"), -3);
        QCOMPARE(_v(o, u"c"), 0);
        QCOMPARE(_v(o, u"d"), 0);
        QCOMPARE(_v(o, u"lipsa"), 0);
    }

    void chapterOneMarksGirlsZeroAndTotalRow()
    {
        const ContinutTabel t = tabelCap1(jsonTabel(R"({"randuri":[
            {"clasa":"a V-a A","cod":0,"inceput_t":26,"inceput_f":0,"prom_t":24,"prom_f":12},
            {"clasa":"TOTAL","cod":1,"inceput_t":26,"inceput_f":0}]})"));
        // The class column and seven pairs of total and girls: 1 + 7 * 2 = 15. Columns 11 and 12
        // are therefore one pair, the 24 and 12 checked below.
        QCOMPARE(t.antet.size(), 15);
        QCOMPARE(t.antet.at(1).text, u"Înscriși\nla început\nT"_s);
        QCOMPARE(t.antet.at(2).text, u"Înscriși\nla început\nf"_s);
        QVERIFY(t.antet.at(2).roz);
        QCOMPARE(textRand(t, 0).mid(0, 3), (QStringList{u"a V-a A"_s, u"26"_s, u"·"_s}));
        QCOMPARE(textRand(t, 0).at(4), u"·"_s); // a missing count is a zero too
        QCOMPARE(textRand(t, 0).at(11), u"24"_s);
        QCOMPARE(textRand(t, 0).at(12), u"12"_s);
        QVERIFY(!t.randuri.at(0).total);
        QVERIFY(t.randuri.at(1).total);
        // In the total row the label and the total are bold, but the girls' cell beside them is
        // not.
        QVERIFY(t.randuri.at(1).celule.at(0).bold && t.randuri.at(1).celule.at(1).bold);
        QVERIFY(!t.randuri.at(1).celule.at(2).bold);
        QCOMPARE(tabelCap1(jsonTabel(R"({"randuri":[]})")).textGol, u"Nu sunt date."_s);
    }

    void dimensionTableHasItsTotalFirst()
    {
        // The TOTAL row is put in front even when the JSON has no "total", with zeros that are not
        // summed from the rows: it shows 0 above a row of 3.
        const ContinutTabel faraTotal = tabelDim(jsonTabel(R"({"randuri":[{"valoare":"română","total":3,"feminin":2}]})"));
        QCOMPARE(textRand(faraTotal, 0), (QStringList{u"TOTAL"_s, u"0"_s, u"0"_s}));
        QVERIFY(faraTotal.randuri.at(0).total);
        QCOMPARE(textRand(faraTotal, 1), (QStringList{u"română"_s, u"3"_s, u"2"_s}));
        // Without rows the table shows its empty text, although a total of 5 was sent.
        QCOMPARE(tabelDim(jsonTabel(R"({"randuri":[],"total":{"total":5}})")).textGol,
                 u"Nu sunt date importate pe acest nivel."_s);
    }

    void bacSummaryAlwaysHasTwoRows()
    {
        // Even an empty object gives both rows filled with zeros, so this table needs no empty
        // text, unlike tabelBacDim below.
        const ContinutTabel t = tabelBacCap5({});
        QCOMPARE(t.randuri.size(), 2);
        QCOMPARE(textRand(t, 0), (QStringList{u"TOTAL"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
        QCOMPARE(textRand(t, 1).first(), u"din care: din anul curent"_s);
        QCOMPARE(tabelBacDim(jsonTabel(R"({"randuri":[]})")).textGol, u"Nu sunt date bac importate."_s);
    }

    void agesTableNeverReadsPastItsLists()
    {
        const ContinutTabel t = tabelVarsteNivel(jsonTabel(R"({"coloane":["IX","X","XI"],
            "randuri":[{"varsta":15,"celule":[{"t":4,"f":2}],"total":{"t":4,"f":2}}],
            "total_col":[{"t":4,"f":2},{"t":0,"f":0},{"t":0,"f":0},{"t":9,"f":9}],"total_general":{"t":4,"f":2}})"));
        // Age, three classes and the total make 5 columns, and each row is brought to that width.
        // The age row has one cell for three classes, so columns 2 and 3 stay empty; the column
        // totals have four entries, and the fourth is dropped.
        QCOMPARE(t.antet.size(), 5);
        QCOMPARE(t.randuri.at(0).celule.size(), 5);
        QCOMPARE(t.randuri.at(0).celule.at(0).text, u"15 ani"_s);
        QCOMPARE(t.randuri.at(0).celule.at(1).totalFete, std::make_optional(std::make_pair(4, 2)));
        QVERIFY(!t.randuri.at(0).celule.at(2).totalFete); // fewer cells than columns: empty
        QCOMPARE(t.randuri.at(1).celule.size(), 5);          // more totals than columns: cut
        QVERIFY(t.randuri.at(1).total);

        ModelTabelCapitol model(t);
        // The tester walks the model as soon as it is built and reports broken rules of the model
        // interface as failures of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 5);
        // The pair travels through the role as a point, the total in x and the girls in y.
        QCOMPARE(model.data(model.index(0, 1), ModelTabelCapitol::RolTotalFete).toPoint(), QPoint(4, 2));
        QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), kFondTotal);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Vârstă"_s);
    }

    void exportRowsPerKind()
    {
        // The export keeps a zero as the number 0, where the screen shows a dot, and its headings
        // stand on one line. Without rows only the heading row is left, so the size is 1.
        const TabelExport cap1 = tabelExport(TipTabel::Cap1, jsonTabel(R"({"randuri":[{"clasa":"a V-a A","cod":1,"inceput_t":26,"inceput_f":0}]})"));
        QCOMPARE(cap1.size(), 2);
        QCOMPARE(cap1.at(0).size(), 15);
        QCOMPARE(cap1.at(0).at(1).toString(), u"Înscriși la început (T)"_s);
        QCOMPARE(cap1.at(1).mid(0, 3), (QList<QVariant>{u"a V-a A"_s, 26, 0}));
        QCOMPARE(tabelExport(TipTabel::Cap1, jsonTabel(R"({"randuri":[]})")).size(), 1);

        // Here the TOTAL row is written even without rows, so the export has two lines where the
        // screen table shows its empty text.
        const TabelExport dim = tabelExport(TipTabel::Dim, jsonTabel(R"({"randuri":[]})"));
        QCOMPARE(dim, (TabelExport{{u"Valoare"_s, u"Total"_s, u"din care feminin"_s}, {u"TOTAL"_s, 0, 0}}));

        const TabelExport bac = tabelExport(TipTabel::BacDim, jsonTabel(R"({"randuri":[{"valoare":"Filologie","reusiti_t":3}],"total":{"prezentati_t":5}})"));
        QCOMPARE(bac.at(1), (QList<QVariant>{u"TOTAL"_s, 5, 0, 0, 0}));
        QCOMPARE(bac.at(2), (QList<QVariant>{u"Filologie"_s, 0, 0, 3, 0}));
        QCOMPARE(tabelExport(TipTabel::BacCap5, {}).size(), 3);

        // Two classes give 1 + 2 * 2 + 2 = 7 columns. The absent cell for X is exported as two
        // empty values, since it has no data, while a total cell that only lacks "f" gets 0 there.
        // The TOTAL row comes last, not first as in the other kinds.
        const TabelExport varste = tabelExport(TipTabel::VarsteNivel, jsonTabel(R"({"coloane":["IX","X"],
            "randuri":[{"varsta":15,"celule":[{"t":4,"f":2}],"total":{"t":4,"f":2}}],"total_col":[{"t":4,"f":2},{"t":0}],
            "total_general":{"t":4,"f":2}})"));
        QCOMPARE(varste.at(0), (QList<QVariant>{u"Vârstă"_s, u"IX (T)"_s, u"IX (f)"_s, u"X (T)"_s, u"X (f)"_s,
                                                u"Total (T)"_s, u"Total (f)"_s}));
        QCOMPARE(varste.at(1), (QList<QVariant>{u"15 ani"_s, 4, 2, QVariant(), QVariant(), 4, 2}));
        QCOMPARE(varste.at(2), (QList<QVariant>{u"TOTAL"_s, 4, 2, 0, 0, 4, 2}));
    }

    void exportWorkbookHoldsPlainCells()
    {
        // Rows and columns are counted from 0 when read back, so cell(1, 1) is the 7 beside TOTAL.
        // A whole number has to come back as an integer, and the empty value must not shift the
        // 2.5 out of its column.
        const QByteArray xlsx = scrieTabelXlsx({{u"Valoare"_s, u"Total"_s}, {u"TOTAL"_s, 7}, {QVariant(), 2.5}});
        saveSample(u"Capitol_statistic.xlsx"_s, xlsx);
        const platform::XlsxReader reader = platform::XlsxReader::fromBytes(xlsx);
        QCOMPARE(reader.sheetNames(), QStringList{u"Sheet1"_s});
        const platform::XlsxSheetData foaie = reader.readSheet();
        QCOMPARE(foaie.cell(1, 1).type, platform::XlsxCellType::Integer);
        QCOMPARE(foaie.cell(1, 1).toInteger(), 7);
        QCOMPARE(foaie.cell(2, 1).number, 2.5);
        QCOMPARE(foaie.cell(0, 0).text, u"Valoare"_s);
    }

    // The codes lose their dots, so Sc.4.2 and Cap.1 become Sc42_Cap1. Letters with diacritics are
    // not turned into plain ones: an underscore takes their place, at the end of the name too.
    void exportFileNames_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("nume");
        QTest::newRow("Sc.4.2 Cap.1") << u"Sc.4.2"_s << u"Cap.1"_s << u"Sc42_Cap1_Elevi_dup_situa_ia_colar_"_s;
        QTest::newRow("Sc.4.2 Cap.5") << u"Sc.4.2"_s << u"Cap.5"_s << u"Sc42_Cap5_Rezultatele_examenului_de_bacalaureat"_s;
        QTest::newRow("Sc.4.1 Cap.3") << u"Sc.4.1"_s << u"Cap.3"_s << u"Sc41_Cap3_Elevi_pe_v_rste_i_clase"_s;
    }
    void exportFileNames()
    {
        QFETCH(QString, form);
        QFETCH(QString, cap);
        QFETCH(QString, nume);
        const _Form &f = formCod(form);
        QCOMPARE(numeFisierExport(f, capCod(f, cap)), nume);
    }

    void longNamesAreCutAndExtensionsKept()
    {
        // Copies, so that the long title does not change the form definitions the other tests
        // read.
        _Form f = formCod(u"Sc.4.1"_s);
        _Cap c = capCod(f, u"Cap.2"_s);
        c.titlu = QString(100, u'a');
        // The prefix "Sc41_Cap2_" has 10 characters, so with the title the name would be 110 long;
        // the limit of 80 covers the whole name.
        QCOMPARE(numeFisierExport(f, c).size(), 80);
        // The ending is compared without regard to case and then left as typed. Any other ending
        // stays part of the name, so .xls gets .xlsx after it.
        QCOMPARE(cuExtensieXlsx(u"/tmp/raport.XLSX"_s), u"/tmp/raport.XLSX"_s);
        QCOMPARE(cuExtensieXlsx(u"/tmp/raport"_s), u"/tmp/raport.xlsx"_s);
        QCOMPARE(cuExtensieXlsx(u"/tmp/raport.xls"_s), u"/tmp/raport.xls.xlsx"_s);
    }
};

QTEST_MAIN(TstTabeleCapitole)
#include "tst_tabele_capitole.moc"
