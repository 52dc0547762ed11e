/*
 * Feeds small JSON records and form structs to the canteen stock functions and compares the texts,
 * numbers and JSON bodies that come back, with no window and no network. The table tests come in
 * pairs: a slot ending in _data fills the rows, and Qt Test runs the slot of the same name once
 * per row. The cases follow a record both ways, from a reply into a form whose fields are text as
 * typed, and from the form into the body to send. Trimming, turning a decimal comma into a point
 * and dropping unusable lines are checked on the way out, not while the form is filled. The tests
 * share no state, so they can run alone or in any order.
 */
#include "core/cantina/cantina_stoc_logic.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

// The stock's plain rules: the suppliers' texts and body, the ingredients' rows and body,
// what an entry or recipe form starts with from a reply, the kept lines, the totals and
// the saved bodies.
class TstCantinaStocLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The subtitle may carry the register number after the code, while the picker text stops at
    // the code. A missing code shows as a dash in both.
    void supplierRowsNameTheirCode_data()
    {
        // The column names are looked up while the test runs, so a name changed here must also
        // change in the QFETCH and QTEST calls of the paired slot.
        QTest::addColumn<QString>("furnizor");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QString>("picker");
        QTest::newRow("company") << uR"({"tip":"PJ","cui":"RO1","nr_reg_com":"J1/2/3"})"_s << u"PJ"_s << u"CUI RO1 · J1/2/3"_s
                                 << u"CUI RO1"_s;
        // With no register number the separator goes too, so the subtitle equals the picker text.
        QTest::newRow("company without a code or register") << uR"({"tip":"PJ"})"_s << u"PJ"_s << u"CUI —"_s << u"CUI —"_s;
        QTest::newRow("missing kind is a company") << uR"({"cui":"RO9"})"_s << u"PJ"_s << u"CUI RO9"_s << u"CUI RO9"_s;
        // The record holds a register number on purpose: a person's subtitle must leave it out.
        QTest::newRow("person") << uR"({"tip":"PF","cnp":"1790612041127","nr_reg_com":"x"})"_s << u"PF"_s
                                << u"CNP 1790612041127"_s << u"CNP 1790612041127"_s;
        QTest::newRow("person without a CNP") << uR"({"tip":"PF"})"_s << u"PF"_s << u"CNP —"_s << u"CNP —"_s;
    }
    void supplierRowsNameTheirCode()
    {
        QFETCH(QString, furnizor);
        // The UTF-8 copy is a temporary that lives until the end of this statement. Keeping its
        // constData pointer for a later line would leave it dangling.
        const QJsonObject f = obj(furnizor.toUtf8().constData());
        // QTEST compares with the named column of the current row, so the expected texts need no
        // QFETCH.
        QTEST(cantina::tipFurnizor(f), "tip");
        QTEST(cantina::subtitluFurnizor(f), "subtitlu");
        QTEST(cantina::subtitluFurnizorPicker(f), "picker");
    }

    // The body is built from three sources: the kind comes from the argument, the id from the
    // record and the texts from the edited hash.
    void supplierBodySendsElevenTrimmedTexts()
    {
        // The id is text and cod_caen a number, the reverse of what goes out, so both conversions
        // are exercised.
        const QJsonObject record = obj(R"({"id_furnizor":"7","tip":"PJ","denumire":"Ferma","cod_caen":5629})");
        QHash<QString, QString> campuri = cantina::campuriFurnizor(record);
        QCOMPARE(campuri.value(u"cod_caen"_s), u"5629"_s);   // a number shows as its text
        campuri.insert(u"nume"_s, u"  Pop "_s);
        const QJsonObject corp = cantina::corpFurnizor(u"PF"_s, record, campuri);
        // Eleven texts plus tip and id_furnizor make 13 keys. A text field added to the form
        // changes this count.
        QCOMPARE(corp.size(), 13);
        QCOMPARE(corp.value(u"id_furnizor"_s), QJsonValue(7));
        // The kind passed in wins over the record's own PJ.
        QCOMPARE(corp.value(u"tip"_s), QJsonValue(u"PF"_s));
        QCOMPARE(corp.value(u"cod_caen"_s), QJsonValue(u"5629"_s));
        QCOMPARE(corp.value(u"nume"_s), QJsonValue(u"Pop"_s));
        QCOMPARE(corp.value(u"denumire"_s), QJsonValue(u"Ferma"_s));   // company texts kept for a person
        // The record has no banca, yet the key is sent with an empty text instead of being left
        // out.
        QCOMPARE(corp.value(u"banca"_s), QJsonValue(u""_s));
        // An empty record stands for a new supplier: there is no id to send, so the key must be
        // absent and not null or 0.
        QVERIFY(!cantina::corpFurnizor(u"PJ"_s, {}, {}).contains(u"id_furnizor"_s));
        QCOMPARE(cantina::textStergereFurnizor(obj(R"({"denumire":"Ferma"})")),
                 u"Ștergi „Ferma\"? (rămâne în istoricul intrărilor existente)"_s);
    }

    // Stock is written with three decimals and price with two, whether the reply holds numbers or
    // numeric texts.
    void ingredientRowsShowStockAndPrice_data()
    {
        QTest::addColumn<QString>("ingredient");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("negativ");
        QTest::newRow("numbers") << uR"({"um":"kg","stoc_curent":12.5,"pret_referinta":4.5})"_s
                                 << u"Stoc: 12.500 kg · preț ref. 4.50 lei/kg"_s << u"Stoc 12.500 · preț 4.50"_s << false;
        // The text "-0.5" must be read as a number before the sign is tested, otherwise the
        // below-zero flag would stay false.
        QTest::newRow("numeric texts, below 0") << uR"({"um":"l","stoc_curent":"-0.5","pret_referinta":"2"})"_s
                                                << u"Stoc: -0.500 l · preț ref. 2.00 lei/l"_s << u"Stoc -0.500 · preț 2.00"_s
                                                << true;
        // Without a unit the stock side leaves its place empty, hence the two blanks before the
        // dot, while the price side falls back to UM.
        QTest::newRow("no unit, nothing known") << uR"({})"_s << u"Stoc: 0.000  · preț ref. 0.00 lei/UM"_s
                                                << u"Stoc 0.000 · preț 0.00"_s << false;
        // The boundary case: the flag needs a stock strictly under 0.
        QTest::newRow("zero is not below") << uR"({"stoc_curent":0})"_s << u"Stoc: 0.000  · preț ref. 0.00 lei/UM"_s
                                           << u"Stoc 0.000 · preț 0.00"_s << false;
    }
    void ingredientRowsShowStockAndPrice()
    {
        QFETCH(QString, ingredient);
        const QJsonObject i = obj(ingredient.toUtf8().constData());
        const cantina::RandIngredient rand = cantina::randIngredient(i);
        QTEST(rand.subtitlu, "subtitlu");
        // The second argument switches the subtitle to the shorter picker form.
        QTEST(cantina::randIngredient(i, true).subtitlu, "picker");
        QTEST(rand.stocNegativ, "negativ");
    }

    // Stock is taken from the form when the ingredient is created. On an edit it is left out, so
    // saving a name or price cannot overwrite the current stock with an outdated figure.
    void ingredientBodySendsStockOnlyForANewOne()
    {
        // An empty record means a new ingredient. The texts are trimmed, and "4,5" and "2,25" go
        // out as the numbers 4.5 and 2.25.
        const QJsonObject nou = cantina::corpIngredient({}, u" Ulei "_s, u" l "_s, u"4,5"_s, u"2,25"_s);
        QCOMPARE(nou, obj(R"({"denumire":"Ulei","um":"l","pret_referinta":4.5,"stoc_curent":2.25})"));
        // Neither the stock 8 in the record nor the 9 typed in the form may reach the body, and
        // the unreadable price "abc" becomes 0.
        const QJsonObject editat =
            cantina::corpIngredient(obj(R"({"id_ingredient":3,"stoc_curent":8})"), u"Ulei"_s, u"l"_s, u"abc"_s, u"9"_s);
        // Comparing whole objects also fails on an extra key, which is what proves that
        // stoc_curent is absent. The order of keys does not matter here.
        QCOMPARE(editat, obj(R"({"id_ingredient":3,"denumire":"Ulei","um":"l","pret_referinta":0})"));
    }

    void entryFormStartsFromTheReply_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("idFurnizor");   // -1: none
        QTest::addColumn<QString>("furnizor");
        QTest::addColumn<QStringList>("linii");   // name|unit|quantity|price, "-" for no ingredient
        // Both name keys are present, so this row fixes that furnizor_nume wins over furnizor. The
        // number 2.5 becomes text, the text "6.20" keeps its final zero and a null price becomes
        // empty. The second line has an id but no name, so it starts with an empty part and not
        // with a dash.
        QTest::newRow("whole") << uR"({"intrare":{"data":"2026-12-01","id_furnizor":"4","furnizor_nume":"Ferma",
                                     "furnizor":"Vechi","document":"F1"},
                                     "linii":[{"id_ingredient":2,"denumire":"Lapte","um":"l","cantitate":2.5,
                                     "pret_unitar":"6.20"},{"id_ingredient":3,"cantitate":3,"pret_unitar":null}]})"_s
                               << u"2026-12-01"_s << 4 << u"Ferma"_s << QStringList{u"Lapte|l|2.5|6.20"_s, u"||3|"_s};
        // With no date in the reply the form takes the date passed by the caller, and an empty
        // list of lines still gives one blank line to type in.
        QTest::newRow("the older name key") << uR"({"intrare":{"furnizor":"Vechi"},"linii":[]})"_s << u"2026-12-16"_s << -1
                                            << u"Vechi"_s << QStringList{u"-|||"_s};
        // Here the list of lines is missing altogether, which gives the same single blank line as
        // an empty list.
        QTest::newRow("no name, the id kept") << uR"({"intrare":{"id_furnizor":5}})"_s << u"2026-12-16"_s << 5 << u""_s
                                              << QStringList{u"-|||"_s};
        QTest::newRow("nothing at all") << uR"({})"_s << u"2026-12-16"_s << -1 << u""_s << QStringList{u"-|||"_s};
    }
    void entryFormStartsFromTheReply()
    {
        QFETCH(QString, raspuns);
        QFETCH(int, idFurnizor);
        QFETCH(QStringList, linii);
        const cantina::IntrareForm f = cantina::intrareDinRaspuns(obj(raspuns.toUtf8().constData()), u"2026-12-16"_s);
        QTEST(f.data, "data");
        // The id is optional in the form; -1 is just this table's way of writing that there is
        // none.
        QCOMPARE(f.idFurnizor.value_or(-1), idFurnizor);
        QTEST(f.furnizorNume, "furnizor");
        QStringList citite;
        // Each line is flattened to one text so that a whole list can be compared at once. A line
        // without an ingredient id gets a dash in place of its name.
        for (const cantina::_LinieIntrare &l : f.linii)
            citite.append(l.idIngredient ? QStringList{l.denumire, l.um, l.cantitate, l.pretUnitar}.join(u'|')
                                         : u"-|"_s + l.um + u'|' + l.cantitate + u'|' + l.pretUnitar);
        QCOMPARE(citite, linii);
    }

    // The total and the saved body treat a line without an ingredient differently: it adds to the
    // total but is not sent.
    void entryKeepsOnlyLinesWithIngredientAndQuantity()
    {
        cantina::IntrareForm f;
        f.data = u" 2026-12-02 "_s;
        f.linii = {{2, u"Lapte"_s, u"l"_s, u"2,5"_s, u"4"_s},
                   {std::nullopt, {}, {}, u"1"_s, u"3,5"_s},    // no ingredient: counted, not saved
                   {3, u"Ulei"_s, u"l"_s, u"0"_s, u"9"_s},      // no quantity: neither saved
                   {1, u"Cartofi"_s, u"kg"_s, u"2"_s, QString()}};
        // The sum is 2.5 × 4 + 1 × 3.5 + 0 × 9 + 2 × 0 = 13.50, where the last line has an empty
        // price that counts as 0.
        QCOMPARE(_bani(cantina::_total(f.linii)), u"13.50"_s);
        // Without an entry id the body has no id_intrare, as for a new entry.
        const std::optional<QJsonObject> corp = cantina::corpIntrare(std::nullopt, f);
        QVERIFY(corp);
        // Quantities and prices leave as texts, with "2,5" changed to "2.5". The empty price stays
        // empty, and with no supplier chosen there is no id_furnizor key.
        QCOMPARE(*corp, obj(R"({"data":"2026-12-02","furnizor":"","document":"",
                               "linii":[{"id_ingredient":2,"cantitate":"2.5","pret_unitar":"4"},
                                        {"id_ingredient":1,"cantitate":"2","pret_unitar":""}]})"));
        f.idFurnizor = 4;
        f.furnizorNume = u"Ferma "_s;
        // Dereferencing needs a body to exist, which holds because f still has its usable lines at
        // this point.
        const QJsonObject cuFurnizor = *cantina::corpIntrare(9, f);
        QCOMPARE(cuFurnizor.value(u"id_intrare"_s), QJsonValue(9));
        QCOMPARE(cuFurnizor.value(u"id_furnizor"_s), QJsonValue(4));
        QCOMPARE(cuFurnizor.value(u"furnizor"_s), QJsonValue(u"Ferma"_s));

        // One line has an ingredient but an unreadable quantity, the other a quantity but no
        // ingredient, so neither can be saved.
        f.linii = {{3, u"Ulei"_s, u"l"_s, u"abc"_s, u"9"_s}, {std::nullopt, {}, {}, u"5"_s, u"1"_s}};
        // With no usable line there is no body at all, so the caller must test the result before
        // sending.
        QVERIFY(!cantina::corpIntrare(std::nullopt, f));
    }

    void aChosenIngredientFillsOnlyAnEmptyPrice()
    {
        // The id is text here and must arrive in the line as the number 2.
        const QJsonObject lapte = obj(R"({"id_ingredient":"2","denumire":"Lapte","um":"l","pret_referinta":6.2})");
        cantina::_LinieIntrare gol;
        cantina::alegeIngredient(gol, lapte);
        QCOMPARE(gol.idIngredient, std::optional<int>(2));
        // The reference price is copied as 6.2, without the two decimals used for display.
        QCOMPARE(gol.pretUnitar, u"6.2"_s);
        cantina::_LinieIntrare tastat{std::nullopt, {}, {}, u"1"_s, u"5"_s};
        cantina::alegeIngredient(tastat, lapte);
        // A price already typed survives the choice of an ingredient.
        QCOMPARE(tastat.pretUnitar, u"5"_s);
        cantina::_LinieIntrare faraPret;
        cantina::alegeIngredient(faraPret, obj(R"({"id_ingredient":3,"denumire":"Sare"})"));
        // A missing reference price leaves the field empty instead of writing 0. This comparison
        // does not tell a null text from an empty one.
        QCOMPARE(faraPret.pretUnitar, QString());
        QCOMPARE(cantina::etichetaIngredient(faraPret.denumire, faraPret.um), u"Sare ()"_s);
        QCOMPARE(cantina::etichetaIngredient({}, {}), u"Alege ingredient"_s);
    }

    void recipeFormStartsFromTheReply_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::addColumn<QString>("portii");
        QTest::addColumn<QString>("foodCost");
        QTest::addColumn<QStringList>("cantitati");
        // The total is a numeric text and the portion cost a number; both must show with two
        // decimals. The null quantity becomes an empty field and its line is kept.
        QTest::newRow("whole") << uR"({"reteta":{"denumire":"Supă","portii_baza":4,"observatii":"Fierbe"},
                                     "cost_total":"32.5","cost_portie":3.25,
                                     "linii":[{"id_ingredient":1,"cantitate":3},{"id_ingredient":2,"cantitate":null}]})"_s
                               << u"4"_s << u"Food cost: 3.25 RON/porție · total 32.50 RON"_s << QStringList{u"3"_s, QString()};
        // A missing portion count starts at 1, an unreadable cost counts as 0, and a recipe
        // without lines gets one blank line.
        QTest::newRow("no portions, unreadable cost") << uR"({"reteta":{"denumire":"Supă"},"cost_total":"n/a"})"_s << u"1"_s
                                                      << u"Food cost: 0.00 RON/porție · total 0.00 RON"_s
                                                      << QStringList{QString()};
    }
    void recipeFormStartsFromTheReply()
    {
        QFETCH(QString, raspuns);
        QFETCH(QStringList, cantitati);
        const cantina::RetetaForm f = cantina::retetaDinRaspuns(obj(raspuns.toUtf8().constData()));
        QTEST(f.portiiBaza, "portii");
        QTEST(cantina::linieFoodCost(f.costPortie, f.costTotal), "foodCost");
        QStringList citite;
        for (const cantina::_LinieReteta &l : f.linii)
            citite.append(l.cantitate);
        QCOMPARE(citite, cantitati);
    }

    // Portions must be a whole number once the blanks around it are removed. Anything else in the
    // table falls back to 1 and is not rounded.
    void recipeBodyReadsWholePortions_data()
    {
        QTest::addColumn<QString>("portii");
        QTest::addColumn<int>("trimis");
        QTest::newRow("whole") << u"12"_s << 12;
        QTest::newRow("blanks around") << u" 4 "_s << 4;
        // "12,5" gives 1, not 12: the text is refused as a whole and its leading digits are not
        // used.
        QTest::newRow("a decimal comma") << u"12,5"_s << 1;
        // Even a point followed by zero is refused, so "2.0" gives 1 and not 2.
        QTest::newRow("a decimal point") << u"2.0"_s << 1;
        QTest::newRow("empty") << u""_s << 1;
    }
    void recipeBodyReadsWholePortions()
    {
        QFETCH(QString, portii);
        QFETCH(int, trimis);
        const QJsonObject corp = cantina::corpReteta(std::nullopt, u"Supă"_s, portii, {}, {});
        QCOMPARE(corp.value(u"portii_baza"_s), QJsonValue(trimis));
    }

    void recipeBodyKeepsUsableLinesOrNone()
    {
        const QList<cantina::_LinieReteta> linii{{1, u"Cartofi"_s, u"kg"_s, u"0,75"_s},
                                                 {std::nullopt, {}, {}, u"2"_s},
                                                 {2, u"Lapte"_s, u"l"_s, u"abc"_s}};
        // Portions go out as a number, but a line's quantity goes out as text with a decimal
        // point, so "0,75" becomes "0.75".
        QCOMPARE(cantina::corpReteta(5, u" Piure "_s, u"10"_s, u" fierbe "_s, linii),
                 obj(R"({"id_reteta":5,"denumire":"Piure","portii_baza":10,"observatii":"fierbe",
                         "linii":[{"id_ingredient":1,"cantitate":"0.75"}]})"));
        // Unlike an entry, a recipe with no usable line still has a body, and its list is sent
        // empty instead of being left out.
        const QJsonObject gol = cantina::corpReteta(std::nullopt, u"Piure"_s, u"10"_s, {}, {linii.at(1), linii.at(2)});
        QCOMPARE(gol.value(u"linii"_s), QJsonValue(QJsonArray()));
        QVERIFY(!gol.contains(u"id_reteta"_s));
    }

    void listTextsAndTheProductionMessage()
    {
        // The portion cost comes first whatever the key order in the record, and the numeric text
        // "32.5" is padded to 32.50.
        QCOMPARE(cantina::randReteta(obj(R"({"cost_portie":3.25,"cost_total":"32.5"})")).subtitlu,
                 u"Cost/porție: 3.25 RON · total 32.50"_s);
        QCOMPARE(cantina::randReteta(obj(R"({"denumire":"Supă","portii_baza":10})")).titlu, u"Supă (10 porții)"_s);
        QCOMPARE(cantina::titluIntrare(obj(R"({"data":"2026-12-02","total":10})")), u"2026-12-02 · 10.00 RON"_s);
        QCOMPARE(cantina::subtitluIntrare(obj(R"({"furnizor":"Ferma","document":"F1"})")), u"Ferma · F1"_s);
        // An empty document and a missing supplier give one dash, with no separator left over.
        QCOMPARE(cantina::subtitluIntrare(obj(R"({"document":""})")), u"—"_s);
        QCOMPARE(cantina::mesajProductie(obj(R"({"portii":20,"cost_total":65})")),
                 u"Producție: 20 porții, cost 65.00 RON. Stoc consumat."_s);
        // An empty text holds no number, so the second argument comes back.
        QCOMPARE(cantina::intregSau(QString(), 0), 0);
    }
};

// Runs with a core application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstCantinaStocLogic)
#include "tst_cantina_stoc_logic.moc"
