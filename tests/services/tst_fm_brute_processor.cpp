/*
 * Runs raw school records through FmBruteProcessor and checks the transcript JSON that comes out:
 * the master block, the page 1 rows and the disciplines with their averages. Small inline records
 * isolate one rule at a time, a fixture then exercises many of them together, and the last cases
 * feed wrong JSON types that must throw. The helpers parse a record and process it with a fixed
 * title and no register data, so a case names just its record and its level. The level decides
 * which classes count, so one record can give different results.
 */
#include "core/foi_matricole/fm_brute_processor.h"
#include "platform/system/app_error.h"
#include "services/date_servicii.h"

#include <QStandardPaths>
#include <QTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Text that does not parse gives an empty object, not an error, so a typo in an inline record
// shows up as missing data in the result.
QJsonObject obj(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// The two nullopt arguments leave the register number and date unset; emptyRecord passes real
// values there and finds them in nr_registru and data_registru.
QJsonObject proceseaza(const QJsonObject &brut, NivelFM nivel)
{
    return FmBruteProcessor(brut, nivel, std::nullopt, std::nullopt, u"FOAIE MATRICOLĂ"_s).proceseaza();
}

} // namespace

class TestFmBruteProcessor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // With no input at all the output must still be complete: text fields are empty, mentions are
    // a dash, and page 1 has a row for each class of the level.
    void emptyRecord()
    {
        const QJsonObject r =
            FmBruteProcessor({}, NivelFM::lic, 12, u"2025-06-30"_s, u"ADEVERINȚĂ DE STUDII"_s).proceseaza();
        const QJsonObject m = r.value(u"master"_s).toObject();
        QCOMPARE(m.value(u"cnp"_s).toDouble(), 0.0);
        QCOMPARE(m.value(u"nr_registru"_s).toInt(), 12);
        QCOMPARE(m.value(u"data_registru"_s).toString(), u"2025-06-30"_s);
        QCOMPARE(m.value(u"adeve_matrico"_s).toString(), u"ADEVERINȚĂ DE STUDII"_s);
        QCOMPARE(m.value(u"mentiuni"_s).toString(), u"-"_s);
        for (const QString &k : {u"nume"_s, u"prenume"_s, u"nr_matricol"_s, u"data_si_locul_nasterii"_s, u"cif"_s})
            QCOMPARE(m.value(k).toString(), QString());
        const QJsonArray pag1 = r.value(u"pag1"_s).toArray();
        QCOMPARE(pag1.size(), 5); // IX to XIII
        for (const QJsonValue &v : pag1) {
            QCOMPARE(v[u"anul_scolar"_s].toString(), u"-"_s);
            QCOMPARE(v[u"unitatea"_s].toString(), u"-"_s);
            QCOMPARE(v[u"matricol"_s].toString(), u"-"_s);
            QCOMPARE(v[u"observatii"_s].toString(), QString());
        }
        QVERIFY(r.value(u"discipline"_s).toArray().isEmpty());
    }

    void birthDateFromCnp_data()
    {
        QTest::addColumn<QJsonValue>("cnp");
        QTest::addColumn<QString>("loc");
        QTest::addColumn<QString>("expected");
        // The digits after the first are year, month and day: 5 030917 gives 17.09.2003, with 5
        // choosing the 2000s. Thirteen digits fit exactly in a double, so the CNP loses nothing as
        // a JSON number.
        QTest::newRow("2000s") << QJsonValue(5030917401239.0) << u"Iași"_s << u"17.09.2003, Iași"_s;
        QTest::newRow("1900s with 1") << QJsonValue(1980315400206.0) << QString() << u"15.03.1998"_s;
        QTest::newRow("7 is 1900s") << QJsonValue(7980315400206.0) << QString() << u"15.03.1998"_s;
        QTest::newRow("9 is 1900s") << QJsonValue(9980315400206.0) << QString() << u"15.03.1998"_s;
        QTest::newRow("3 is 1800s") << QJsonValue(3980315400206.0) << QString() << u"15.03.1898"_s;
        // Only twelve digits, so the leading digit of the padded CNP is 0, which names no century.
        // The date is dropped and the place stands alone, without a comma.
        QTest::newRow("first digit 0") << QJsonValue(980315400206.0) << u"Iași"_s << u"Iași"_s;
        QTest::newRow("no cnp, no place") << QJsonValue(QJsonValue::Null) << QString() << QString();
    }
    void birthDateFromCnp()
    {
        QFETCH(QJsonValue, cnp);
        QFETCH(QString, loc);
        QFETCH(QString, expected);
        QJsonObject brut;
        brut.insert(u"cnp"_s, cnp);
        // Rows without a place leave date_personale out altogether, so they also cover a record
        // that lacks the object.
        if (!loc.isEmpty())
            brut.insert(u"date_personale"_s, QJsonObject{{u"locul_nasterii"_s, loc}});
        QCOMPARE(proceseaza(brut, NivelFM::gim)[u"master"_s][u"data_si_locul_nasterii"_s].toString(), expected);
    }

    void classFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("clasa"); // -1 for none
        QTest::newRow("IX B") << u"IX B"_s << 9;
        // The class letter may follow the numeral directly, after a blank or after a hyphen. VIIA
        // must therefore read as 7 with letter A, while VX and I1 yield no class.
        QTest::newRow("VIIA") << u"VIIA"_s << 7;
        QTest::newRow("XA") << u"XA"_s << 10;
        QTest::newRow("PREG") << u"PREG"_s << 0;
        QTest::newRow("xiii lower case") << u" xiii c"_s << 13;
        QTest::newRow("VX") << u"VX"_s << -1;
        QTest::newRow("IV-A") << u"IV-A"_s << 4;
        QTest::newRow("0 A") << u"0 A"_s << 0;
        QTest::newRow("I1") << u"I1"_s << -1;
        QTest::newRow("unknown") << u"Grupa mare"_s << -1;
    }
    void classFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, clasa);
        // Class 0 is a valid result, so "none" is mapped to -1 and not to 0.
        QCOMPARE(FmBruteProcessor::_clasaFmDinNumeClasa(name).value_or(-1), clasa);
        QVERIFY(!FmBruteProcessor::_clasaFmDinNumeClasa(std::nullopt));
    }

    void mentions_data()
    {
        QTest::addColumn<QString>("istoric");
        QTest::addColumn<QString>("expected");
        // Rows arrive newest first and must be ordered by anull. Each mention is trimmed, prefixed
        // with its an_scolar and joined to the next with " : ".
        QTest::newRow("sorted by year")
            << uR"([{"anull": 2023, "NUME_CLASA": "VI A", "an_scolar": "2023-2024", "mentiuni": " Transfer "},
                   {"anull": 2022, "NUME_CLASA": "V A", "an_scolar": "2022-2023", "mentiuni": "Premiu"}])"_s
            << u"2022-2023 - Premiu : 2023-2024 - Transfer"_s;
        // The V A row takes 2022 even though its mention is empty, so the Transfer of the V B row
        // is not printed and the dash remains.
        QTest::newRow("first row of a year claims it")
            << uR"([{"anull": 2022, "NUME_CLASA": "V A", "mentiuni": ""},
                   {"anull": 2022, "NUME_CLASA": "V B", "mentiuni": "Transfer"}])"_s
            << u"-"_s;
        // The year is text here and there is no an_scolar; the text is accepted as a year and
        // doubles as the label.
        QTest::newRow("label falls back to the year number")
            << uR"([{"anull": "2022", "NUME_CLASA": "V A", "mentiuni": "Amânare"}])"_s << u"2022 - Amânare"_s;
        // Each row fails for its own reason: class IV lies outside this level, a dash is no
        // mention, and the last row has no year.
        QTest::newRow("classes outside the level and a dash are skipped")
            << uR"([{"anull": 2019, "NUME_CLASA": "IV A", "mentiuni": "Primar"},
                   {"anull": 2020, "NUME_CLASA": "V A", "mentiuni": "-"},
                   {"NUME_CLASA": "VI A", "mentiuni": "Fără an"}])"_s
            << u"-"_s;
    }
    void mentions()
    {
        QFETCH(QString, istoric);
        QFETCH(QString, expected);
        QJsonObject brut;
        brut.insert(u"istoric_clase"_s, QJsonDocument::fromJson(istoric.toUtf8()).array());
        QCOMPARE(proceseaza(brut, NivelFM::gim)[u"master"_s][u"mentiuni"_s].toString(), expected);
    }

    void wholeRecord()
    {
        const QJsonObject r = FmBruteProcessor(fixture(u"fm_brute_gim.json"_s), NivelFM::gim, std::nullopt,
                                               std::nullopt, u"FOAIE MATRICOLĂ"_s)
                                  .proceseaza();
        const QJsonObject m = r.value(u"master"_s).toObject();
        QCOMPARE(m.value(u"cnp"_s).toDouble(), 5090603401118.0);
        QCOMPARE(m.value(u"nume"_s).toString(), u"POPESCU"_s);
        QCOMPARE(m.value(u"prenume"_s).toString(), u"ANDREI MIHAI"_s);
        // The same register, volume and page are written in another form in the page 1 rows, so
        // the two formats have to be kept apart.
        QCOMPARE(m.value(u"nr_matricol"_s).toString(), u"nr. 17 / vol. II / pag. 45"_s);
        QCOMPARE(m.value(u"data_si_locul_nasterii"_s).toString(), u"03.06.2009, Iași"_s);
        QCOMPARE(m.value(u"tata"_s).toString(), u"Ion"_s);
        QCOMPARE(m.value(u"cif"_s).toString(), u"RO 4541580"_s);
        QCOMPARE(m.value(u"mentiuni"_s).toString(),
                 u"2021-2022 - Premiul I la olimpiada de matematică : 2022-2023 - Amânare medicală"_s);

        const QJsonArray pag1 = r.value(u"pag1"_s).toArray();
        QCOMPARE(pag1.size(), 4);
        QCOMPARE(pag1[0][u"anul_forma"_s].toString(), u"a V-a, ZI"_s);
        QCOMPARE(pag1[0][u"matricol"_s].toString(), u"17 /vol. II /pag. 45"_s);
        // A repeated class shows its first year on page 1.
        QCOMPARE(pag1[2][u"anul_scolar"_s].toString(), u"2022-2023"_s);
        // Class VIII has no data in the result but keeps its row and its order, with dashes in the
        // other columns.
        QCOMPARE(pag1[3][u"ordine"_s].toInt(), 4);
        QCOMPARE(pag1[3][u"anul_scolar"_s].toString(), u"-"_s);
        QCOMPARE(pag1[3][u"anul_forma"_s].toString(), u"-"_s);

        const QJsonArray disc = r.value(u"discipline"_s).toArray();
        QCOMPARE(disc.size(), 3);
        // Spellings with and without diacritics (comma and cedilla) merge; the accented one is printed.
        QCOMPARE(disc[0][u"disciplina"_s].toString(), u"LIMBA ȘI LITERATURA ROMÂNĂ"_s);
        QCOMPARE(disc[0][u"ordine"_s].toInt(), 1);
        const QJsonObject romana = disc[0][u"medii"_s].toObject();
        // Averages are text with a decimal comma. A fractional one keeps two decimals, a whole one
        // has none: 9,50 but 9.
        QCOMPARE(romana.value(u"5_media_numeric"_s).toString(), u"9,50"_s);
        QCOMPARE(romana.value(u"6_media_numeric"_s).toString(), u"9"_s);
        QCOMPARE(romana.value(u"7_media_numeric"_s).toString(), u"7"_s); // the later archive row wins
        QCOMPARE(disc[1][u"disciplina"_s].toString(), u"MATEMATICĂ"_s);
        QCOMPARE(disc[1][u"medii"_s][u"6_media_numeric"_s].toString(), u"6"_s); // re-examination mark
        QCOMPARE(disc[2][u"disciplina"_s].toString(), u"EDUCAȚIE FIZICĂ"_s);
        QCOMPARE(disc[2][u"medii"_s][u"7_media_numeric"_s].toString(), u"8,25"_s);
        // isNull() is false for an absent key, so the key itself must be written, with a null
        // value.
        QVERIFY(disc[2][u"diferente"_s].isNull());

        // Feeds the result to the model that the PDF service uses, which proves that the keys
        // written here are the ones read there. The CNP leaves as a JSON number and must come back
        // as the same integer.
        const DocumentComplet doc = DocumentComplet::fromJson(FmBruteProcessor::caDocument(r, NivelFM::gim));
        QCOMPARE(doc.discipline.size(), 3);
        QCOMPARE(doc.mediaGeneralaPeClasa(u"5_media_numeric"_s).value_or(0), 8.75);
        QCOMPARE(doc.master.cnp, 5090603401118LL);
    }

    void combinedLevelDropsClassZero()
    {
        // Each discipline list is tied to an archive row by a key holding its ids, with year 2015
        // and class 2 in the first one. Within a list, ordine selects the mark: in the 2016 row
        // ordine 1 reads media1, so the result is FB.
        const QJsonObject brut = obj(uR"({"arhiva": [
            {"id_unit_sc": 1, "id_an_scol": 2015, "id_judetul": 1, "id_clasa_s": 2, "media1": "FB", "media2": "B"},
            {"id_unit_sc": 1, "id_an_scol": 2016, "id_judetul": 1, "id_clasa_s": 3, "media1": "FB"}],
            "discipline_per_arh": {
              "1|2015|1|2": [{"ordine": 2, "clasa_fm": "0", "disciplina": "Dezvoltare personală"},
                             {"ordine": 1, "clasa_fm": "0", "disciplina": "Comunicare în limba română"}],
              "1|2016|1|3": [{"ordine": 1, "clasa_fm": "1", "disciplina": "Comunicare in limba romana"}]}})"_s);
        const QJsonArray disc = proceseaza(brut, NivelFM::combinat).value(u"discipline"_s).toArray();
        QCOMPARE(disc.size(), 2);
        // Class I gives the order and its column; class 0 has no column in this level.
        QCOMPARE(disc[0][u"disciplina"_s].toString(), u"COMUNICARE IN LIMBA ROMANA"_s);
        // Comparing the whole object, not one key, proves that no class 0 column slipped in.
        QCOMPARE(disc[0][u"medii"_s].toObject(), (QJsonObject{{u"1_media"_s, u"FB"_s}}));
        // Met only in class 0: no averages, no order, the merge key as its name, last.
        QCOMPARE(disc[1][u"disciplina"_s].toString(), u"DEZVOLTARE PERSONALA"_s);
        QCOMPARE(disc[1][u"ordine"_s].toInt(), 0);
        QVERIFY(disc[1][u"medii"_s].toObject().isEmpty());

        // The same record at the primary level keeps class 0, so the column is dropped because of
        // the level and not because of the data.
        const QJsonArray prim = proceseaza(brut, NivelFM::primar).value(u"discipline"_s).toArray();
        QCOMPARE(prim[0][u"medii"_s].toObject().value(u"0_media"_s).toString(), u"FB"_s);
    }

    void diacriticsFold()
    {
        // Folded letters come out in upper case even when the input is lower case, while the plain
        // x keeps its case. Comma and cedilla forms of S and T give the same letter, which lets
        // both spellings share a merge key.
        QCOMPARE(FmBruteProcessor::_normalizeazaDiacritice(u"ĂÂÎȘȚăâîșțŞŢşţ x"_s), u"AAISTAAISTSTST x"_s);
        // The three are ş, â and ă; the cedilla form counts too.
        QCOMPARE(FmBruteProcessor::numarDiacritice(u"Limba şi literatura română"_s), 3);
    }

    // A missing field is tolerated, as emptyRecord shows, but a present one of the wrong type must
    // throw. The CNP is refused even as numeric text, unlike the year in mentions.
    void wrongTypes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("arhiva an object") << u"{\"arhiva\": {}}"_s;
        QTest::newRow("cnp as text") << u"{\"cnp\": \"123\"}"_s;
        QTest::newRow("date_personale a list") << u"{\"date_personale\": []}"_s;
        QTest::newRow("unitate_pj a list") << u"{\"unitate_pj\": []}"_s;
        QTest::newRow("registru a number") << u"{\"registru_matricol\": 3}"_s;
    }
    void wrongTypes()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(AppError, proceseaza(obj(json), NivelFM::gim));
    }
};

// No window system is needed, so the tests run on a core application. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFmBruteProcessor)
#include "tst_fm_brute_processor.moc"
