/*
 * Checks the number, text and filter rules that the machete, detalii, taburi_judet and
 * AniInspectorat code applies to JSON records. Two helpers turn literals into the objects and
 * lists that the calls take, and the tests share no state, so their order doesn't matter. A slot
 * ending in _data fills a table of named rows; Qt Test then runs the slot of the same name once
 * per row, and QFETCH reads the columns back by name.
 */
#include "core/mru/ani_inspectorat.h"
#include "core/mru/detalii_logic.h"
#include "core/mru/machete_logic.h"
#include "core/mru/taburi_judet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject obiectMru(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Text that fails to parse yields an empty list, not an error, so a typo in a literal shows up as
// missing rows.
QList<QJsonObject> listaMru(const char *text)
{
    QList<QJsonObject> r;
    for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray(text)).array())
        r.append(v.toObject());
    return r;
}

} // namespace

// The rules behind the HR service's templates view, its block tables, drill-downs and
// county tabs, and the inspectorate's year choice.
class TstMruLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A whole number loses its decimals, another gets two and a comma: 12.0 gives 12, 12.5 gives
    // 12,50. Numeric text is read as a number first, so "7.5" gives 7,50, while other text passes
    // through unchanged and an absent value gives an empty string.
    void formatsEveryFigure_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QJsonValue() << QString();
        QTest::newRow("whole real") << QJsonValue(12.0) << u"12"_s;
        QTest::newRow("large whole") << QJsonValue(250.0) << u"250"_s;
        QTest::newRow("half") << QJsonValue(12.5) << u"12,50"_s;
        QTest::newRow("third") << QJsonValue(0.333) << u"0,33"_s;
        QTest::newRow("negative") << QJsonValue(-1.25) << u"-1,25"_s;
        QTest::newRow("text whole") << QJsonValue(u"7"_s) << u"7"_s;
        QTest::newRow("text real") << QJsonValue(u"7.5"_s) << u"7,50"_s;
        QTest::newRow("text not a number") << QJsonValue(u"de completat"_s) << u"de completat"_s;
        QTest::newRow("zero") << QJsonValue(0) << u"0"_s;
    }
    void formatsEveryFigure()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, text);
        QCOMPARE(machete::nr(valoare), text);
    }

    void roundsAsTheFixedPointTextReads()
    {
        // 2.675 has no exact double; the nearest one lies just below it, so two decimals give
        // 2.67, not 2.68. The rounded number and the printed text must agree, or a figure and its
        // label could differ by 0,01.
        QCOMPARE(machete::rotunjit2(2.675), 2.67);
        QCOMPARE(machete::nr(machete::rotunjit2(2.675)), u"2,67"_s);
        QCOMPARE(machete::rotunjit2(-1.499), -1.5);
    }

    void countsABlocksRows()
    {
        const QList<QJsonObject> randuri = listaMru(
            R"([{"rand":1,"total":2.5},{"rand":2,"total":"0"},{"rand":3,"total":"x"},{"rand":4},{"rand":5,"total":"1.5"}])");
        // Rows 1 and 5 carry figures: 2.5 + 1.5 = 4.0. The texts "0" and "x" and the missing total
        // add 0, and those three rows don't count as having data. They are left out of the
        // displayed rows unless either flag is true.
        QCOMPARE(machete::totalBloc(randuri), 4.0);
        QCOMPARE(machete::randuriCuDate(randuri), 2);
        QCOMPARE(machete::randuriAfisate(randuri, false, false).size(), 2);
        QCOMPARE(machete::randuriAfisate(randuri, true, false).size(), 5);
        QCOMPARE(machete::randuriAfisate(randuri, false, true).size(), 5);
        QCOMPARE(machete::subtitluBloc(randuri), u"Total bloc: 4 norme · 2 din 5 rânduri cu date"_s);
        QCOMPARE(machete::numar(QJsonValue(u"12a"_s)), 0);
        QCOMPARE(machete::numar(QJsonValue(u"12"_s)), 12);
    }

    void theTotalsCardNamesItsFinalRow()
    {
        // The row flagged final wins even when it is not the last: here it comes first and gives
        // 3. Without a flag the second of the two rows gives 1, and an empty list gives a value
        // that prints as nothing.
        QCOMPARE(machete::subtitluTotaluri(listaMru(R"([{"total":3,"final":true},{"total":1}])")).left(22),
                 u"Totalul final: 3 norme"_s);
        QCOMPARE(machete::nr(machete::totalFinal(listaMru(R"([{"total":3},{"total":1}])"))), u"1"_s);
        QCOMPARE(machete::nr(machete::totalFinal({})), QString());
    }

    void sizesTheRowArea_data()
    {
        QTest::addColumn<int>("fereastra");
        QTest::addColumn<int>("randuri");
        QTest::addColumn<int>("inaltime");
        QTest::newRow("low window") << 300 << 5 << 200;
        QTest::newRow("tall window") << 5000 << 100 << 700;
        // Three rows get 120, so 40 each. Thirty would need 1200, but a window of 1000 holds them
        // to 550, and even a window of 5000 stops at 700.
        QTest::newRow("three rows") << 1000 << 3 << 120;
        QTest::newRow("middle") << 1000 << 30 << 550;
        QTest::newRow("no rows") << 1000 << 0 << 0;
    }
    void sizesTheRowArea()
    {
        QFETCH(int, fereastra);
        QFETCH(int, randuri);
        QFETCH(int, inaltime);
        QCOMPARE(machete::inaltimeZona(fereastra, randuri), inaltime);
    }

    void showsValueCellsSafely()
    {
        const QJsonObject rand = obiectMru(R"({"urban":[0, 2.5], "rural":[1]})");
        // A zero shows as a dot, so it can be told from an empty cell, which stands for null or no
        // value.
        QCOMPARE(machete::textValoare(rand, u"urban"_s, 0), u"·"_s);
        QCOMPARE(machete::textValoare(rand, u"urban"_s, 1), u"2,50"_s);
        // A short or missing list shows empty cells, never reads past its end.
        QCOMPARE(machete::textValoare(rand, u"rural"_s, 1), QString());
        QCOMPARE(machete::textValoare(QJsonObject(), u"rural"_s, 0), QString());
        QCOMPARE(machete::textValoare(obiectMru(R"({"urban":[null]})"), u"urban"_s, 0), QString());
    }

    void placesRowsInBlocks_data()
    {
        QTest::addColumn<QJsonObject>("bloc");
        QTest::addColumn<QList<int>>("randuri");
        QTest::newRow("edges inclusive") << obiectMru(R"({"de_la_rand":2,"la_rand":4})") << QList<int>{2, 3, 4};
        QTest::newRow("overlapping block") << obiectMru(R"({"de_la_rand":"4","la_rand":"5"})") << QList<int>{4, 5};
        QTest::newRow("no row") << obiectMru(R"({"de_la_rand":9,"la_rand":12})") << QList<int>{};
        // Bounds that can't be read count as 0 to 0, and the row number "x" also reads as 0, so
        // that row is the one found.
        QTest::newRow("unreadable bounds") << obiectMru(R"({"de_la_rand":"a","la_rand":"b"})") << QList<int>{0};
    }
    void placesRowsInBlocks()
    {
        QFETCH(QJsonObject, bloc);
        QFETCH(QList<int>, randuri);
        const QJsonArray toate = QJsonDocument::fromJson(R"([{"rand":1},{"rand":2},{"rand":3},{"rand":4},{"rand":5},{"rand":"x"}])").array();
        QList<int> gasite;
        for (const QJsonObject &r : machete::randuriBloc(toate, bloc))
            gasite.append(machete::numar(r.value(u"rand"_s)));
        QCOMPARE(gasite, randuri);
    }

    void blockTexts()
    {
        const QJsonObject bloc = obiectMru(R"({"de_la_rand":10,"la_rand":12,"eticheta":"Primar","de_la":"D","la":"I"})");
        QCOMPARE(machete::titluBloc(bloc), u"Rândurile 10–12: Primar"_s);
        QCOMPARE(machete::etichetaCopiere(bloc), u"Copiază D10:I12"_s);
        QCOMPARE(machete::locCopiere(bloc, u"CL.2"_s), u"celula D10 din foaia CL.2"_s);
    }

    void tellsDifferencesFromRoundings_data()
    {
        QTest::addColumn<QJsonValue>("macheta");
        QTest::addColumn<QJsonValue>("incadrare");
        QTest::addColumn<bool>("difera");
        QTest::addColumn<QString>("text");
        QTest::newRow("below") << QJsonValue(12.5) << QJsonValue(12.504) << false << QString();
        QTest::newRow("above") << QJsonValue(12.5) << QJsonValue(12.506) << true << u"+0,01"_s;
        // A gap of exactly 0.005 still counts as equal; 0.006 is a difference, printed as +0,01.
        // Starting from 0 makes the subtraction exact, so this row tests the limit itself. The
        // sign is incadrare minus macheta: 3 against 1.5 reads -1,50.
        QTest::newRow("at the tolerance") << QJsonValue(0) << QJsonValue(0.005) << false << QString();
        QTest::newRow("fall") << QJsonValue(3) << QJsonValue(1.5) << true << u"-1,50"_s;
        QTest::newRow("texts") << QJsonValue(u"3"_s) << QJsonValue(u"4"_s) << true << u"+1"_s;
        QTest::newRow("not numbers count 0") << QJsonValue(u"x"_s) << QJsonValue() << false << QString();
    }
    void tellsDifferencesFromRoundings()
    {
        QFETCH(QJsonValue, macheta);
        QFETCH(QJsonValue, incadrare);
        QFETCH(bool, difera);
        QFETCH(QString, text);
        const QJsonObject u{{u"macheta"_s, macheta}, {u"incadrare"_s, incadrare}};
        QCOMPARE(detalii::diferaT4(u), difera);
        QCOMPARE(detalii::textDiferenta(machete::valoare(macheta), machete::valoare(incadrare)), text);
    }

    void aUnitsDifferenceFromRoundingsOnly()
    {
        // The unit's gap of 0.02 is over the tolerance, yet each of its five catedre is off by
        // 0.004, which is within it: 5 × 0.004 = 0.02. A catedra off by 1.5 makes the answer
        // false, and so does a unit with no difference to explain.
        const QJsonObject rotunjiri = obiectMru(
            R"({"macheta":3,"incadrare":3.02,"catedre":[{"macheta":0.6,"incadrare":0.604},{"macheta":0.6,"incadrare":0.604},
                {"macheta":0.6,"incadrare":0.604},{"macheta":0.6,"incadrare":0.604},{"macheta":0.6,"incadrare":0.604}]})");
        QVERIFY(detalii::doarRotunjiri(rotunjiri));
        QVERIFY(!detalii::doarRotunjiri(obiectMru(R"({"macheta":3,"incadrare":1.5,"catedre":[{"macheta":3,"incadrare":1.5}]})")));
        QVERIFY(!detalii::doarRotunjiri(obiectMru(R"({"macheta":3,"incadrare":3})")));
    }

    void sumsCategoriesOverUnits()
    {
        const QList<QJsonObject> unitati = listaMru(R"([
            {"macheta":1,"incadrare":1,"categorii":[{"cat":3,"eticheta":"Prof","macheta":1,"incadrare":"1.5"}]},
            {"macheta":"2","incadrare":2,"categorii":[{"cat":"1","eticheta":"Ed","macheta":2,"incadrare":2},
                                                     {"cat":3,"eticheta":"Profesori","macheta":"0.5","incadrare":0}]},
            {"categorii":[{"cat":"x","eticheta":"Fără număr","macheta":4}]},
            {"macheta":"n/a"}])");
        // Unit totals come from the units' own fields, with a missing or unreadable figure as 0: 1
        // + "2" = 3. Categories are merged by number and come out ascending, 0, 1, 3, although 3
        // is read first; "x" counts as category 0. Category 3 gets 1 + 0.5 = 1.5.
        const detalii::SumeT4 s = detalii::sumeT4(unitati);
        QCOMPARE(s.macheta, 3.0);
        QCOMPARE(s.incadrare, 3.0);
        const QList<detalii::CategorieT4> cat = detalii::categoriiT4(unitati);
        QCOMPARE(cat.size(), 3);
        QCOMPARE(cat.at(0).cat, 0);
        QCOMPARE(cat.at(0).sume.macheta, 4.0);
        QCOMPARE(cat.at(1).cat, 1);
        QCOMPARE(cat.at(2).eticheta, u"Profesori"_s);   // the label read last
        QCOMPARE(cat.at(2).sume.macheta, 1.5);
        QCOMPARE(cat.at(2).sume.incadrare, 1.5);
        QVERIFY(detalii::categoriiT4(listaMru(R"([{"macheta":1}])")).isEmpty());
    }

    void filtersAndCopiesTheCheckedUnits()
    {
        const QList<QJsonObject> unitati = listaMru(R"([
            {"unitate":"Școala Nr. 1","mediu":"urban","macheta":3,"incadrare":1.5},
            {"unitate":"Scoala Nr. 2","mediu":"rural","macheta":2,"incadrare":2},
            {"unitate":"Liceul\tNr. 3","mediu":"urban\n","macheta":1,"incadrare":1.2}])");
        QCOMPARE(detalii::filtreazaT4(unitati, true, QString()).size(), 2);
        QCOMPARE(detalii::filtreazaT4(unitati, false, u"ȘCOALA"_s).size(), 1);   // diacritics kept, case ignored
        QCOMPARE(detalii::filtreazaT4(unitati, true, u"scoala"_s).size(), 0);
        QCOMPARE(detalii::unitatiCuDiferente(unitati), 2);
        // Tabs and line breaks inside a value become blanks, since either would split a cell or a
        // row when pasted. Unlike textDiferenta, a gain has no plus sign here: 1.2 against 1 gives
        // 0,20.
        QCOMPARE(detalii::tsvT4(detalii::filtreazaT4(unitati, true, QString())),
                 u"Unitatea\tMediu\tMachetă\tÎncadrare\tDiferență\n"
                 "Școala Nr. 1\turban\t3\t1,50\t-1,50\n"
                 "Liceul Nr. 3\turban \t1\t1,20\t0,20\n"_s);
    }

    void matchesCellSourcesByUnitOrPerson()
    {
        const QJsonObject unitate = obiectMru(
            R"({"unitate":"Școala Nr. 1","randuri":[{"nume":"Ionescu Ana"},{"nume":"Pop Dan"}]})");
        QVERIFY(detalii::potrivireSursa(unitate, QString()));
        QVERIFY(detalii::potrivireSursa(unitate, u"școala"_s));
        QVERIFY(detalii::potrivireSursa(unitate, u"POP"_s));
        QVERIFY(!detalii::potrivireSursa(unitate, u"scoala"_s));
        // A match on the unit's own name leaves it closed, while a match on a person inside opens
        // it. With the flag set it starts open even without a search.
        QVERIFY(!detalii::deschisLaStart(unitate, u"Școala"_s, false));
        QVERIFY(detalii::deschisLaStart(unitate, u"pop"_s, false));
        QVERIFY(detalii::deschisLaStart(unitate, QString(), true));
        QVERIFY(detalii::numePotrivit(obiectMru(R"({"nume":"Pop Dan"})"), u"pop"_s));
        QVERIFY(!detalii::numePotrivit(obiectMru(R"({"nume":"Pop Dan"})"), QString()));
        QCOMPARE(detalii::randuriTotale({unitate, QJsonObject()}), 2);
    }

    void copiesTheSourcesWithTheNames()
    {
        const QList<QJsonObject> coloane = listaMru(R"([{"k":"nume","e":"Nume"},{"k":"ore","e":"Ore","n":true}])");
        const QList<QJsonObject> unitati = listaMru(R"([
            {"unitate":"Școala Nr. 1","mediu":"urban","randuri":[{"nume":"Pop\tDan","ore":18},{"nume":"Ana"}]}])");
        // One line per person repeats the unit and its mediu; the rest follows the column list, k
        // naming the field and e the heading. A missing field still gets its empty cell, which
        // keeps the columns aligned.
        QCOMPARE(detalii::tsvSursa(unitati, coloane),
                 u"Unitatea\tMediu\tNume\tOre\nȘcoala Nr. 1\turban\tPop Dan\t18\nȘcoala Nr. 1\turban\tAna\t\n"_s);
        QCOMPARE(detalii::tsvSursa(unitati, {}), u"Unitatea\tMediu\t\nȘcoala Nr. 1\turban\t\nȘcoala Nr. 1\turban\t\n"_s);
    }

    void foldsAndGroupsTheCountyTabs()
    {
        QVERIFY(!taburi_judet::listaDeschisa(0));
        QVERIFY(taburi_judet::listaDeschisa(1));
        QVERIFY(taburi_judet::listaDeschisa(30));
        QVERIFY(!taburi_judet::listaDeschisa(31));
        const QList<taburi_judet::GrupFinantator> g = taburi_judet::grupuri(listaMru(R"([
            {"unitate":"A","grup":"CL","subgrup":"","mediu":"urban"},
            {"unitate":"B","grup":"CJ","subgrup":"special","mediu":"rural"},
            {"unitate":"C","grup":"XX","mediu":"urban"},
            {"unitate":"D","grup":"CL","mediu":"rural"}])"));
        // The ME group is returned though no unit belongs to it, and the unit marked XX lands in
        // none. The empty group starts open although listaDeschisa(0) is false, so the two fold
        // rules are separate.
        QCOMPARE(g.size(), 3);
        QCOMPARE(g.at(0).linii, (QStringList{u"A  ·  urban"_s, u"D  ·  rural"_s}));
        QCOMPARE(g.at(1).linii, QStringList{u"B  ·  special  ·  rural"_s});
        QVERIFY(g.at(2).linii.isEmpty());
        QCOMPARE(g.at(2).titlu(), u"ME — finanțate de Ministerul Educației (ISJ, CCD, palate, CSS, CEX) — 0 unități"_s);
        QVERIFY(!g.at(0).deschis && g.at(1).deschis && g.at(2).deschis);
    }

    void choosesTheInspectoratesYear()
    {
        const AniInspectorat ani(listaMru(R"([
            {"id_an_scolar":"3","an_scolar":"2023-2024","anterior":"1"},
            {"id_an_scolar":5,"an_scolar":"2025-2026","an_scolar_simplu":"2025/26","an_curent":"1"},
            {"id_an_scolar":"6","an_scolar":"2026-2027","avertisment":"Provizoriu"}])"));
        // Ids match whether sent as text or as a number. eticheta takes the given text first, then
        // an_scolar_simplu, then an_scolar; etichetaCurent shows an_scolar even though this year
        // has the short form.
        QCOMPARE(ani.idStart(), 5);
        QCOMPARE(ani.idCurent(), 5);
        QCOMPARE(ani.etichetaCurent(), u"2025-2026"_s);
        QVERIFY(ani.anterior(3));
        QVERIFY(!ani.anterior(5));
        QCOMPARE(ani.avertisment(6), u"Provizoriu"_s);
        QCOMPARE(ani.avertisment(std::nullopt), QString());
        QCOMPARE(ani.eticheta(5), u"2025/26"_s);
        QCOMPARE(ani.eticheta(3), u"2023-2024"_s);
        QCOMPARE(ani.eticheta(5, u"din raspuns"_s), u"din raspuns"_s);
        QCOMPARE(ani.eticheta(99), QString());

        const AniInspectorat faraCurent(listaMru(R"([{"id_an_scolar":"8"},{"id_an_scolar":"9","an_curent":1}])"));
        QCOMPARE(faraCurent.idStart(), 9);   // 1 as a number still reads as "1"
        const AniInspectorat primul(listaMru(R"([{"id_an_scolar":"8"},{"id_an_scolar":"9"}])"));
        // With no current year the start falls back to the first entry, while idCurent stays
        // empty, so a caller can tell the two cases apart.
        QCOMPARE(primul.idStart(), 8);
        QCOMPARE(primul.idCurent(), std::nullopt);
        QCOMPARE(AniInspectorat().idStart(), std::nullopt);
        QCOMPARE(AniInspectorat(listaMru(R"([{"id_an_scolar":"x"}])")).idStart(), std::nullopt);
    }
};

// The class is defined in a .cpp, so the output of moc has to be included after it for the
// Q_OBJECT code to be built and linked.
QTEST_GUILESS_MAIN(TstMruLogic)
#include "tst_mru_logic.moc"
