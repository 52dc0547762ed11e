/*
 * Fixes the rules of the lower and upper secondary registers: which study year a class name means,
 * how archive averages become table rows, how rows are stored and read back, and how entries are
 * filtered, ordered, checked and exported. The level object from gimN or licN supplies the column
 * keys, so the same functions serve both registers. A row is a map from column key to text; it is
 * built from an archive or by hand, written by sitJson and read by citesteSituatie, and the round
 * trip must not change the stored text.
 */
#include "core/registre/registru_nivel.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/app_error.h"
#include "services/date_servicii.h"
#include "support/json_fixture.h"
#include "support/sample_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

const NivelRegistru &gimN()
{
    return NivelRegistru::pentruGimnazial();
}

const NivelRegistru &licN()
{
    return NivelRegistru::pentruLiceal();
}

// The CNP ends in 10 + id, so entry 1 gets 5080101040011; it stays at 13 digits for ids up to 89.
QJsonObject intrareN(int id, const QString &nume, const QString &prenume, const QString &clasa,
                     const QString &status = u"activ"_s)
{
    return {{u"id"_s, id}, {u"nume"_s, nume}, {u"prenume"_s, prenume}, {u"ultima_clasa"_s, clasa},
            {u"status_elev"_s, status}, {u"cnp"_s, QString(u"50801010400"_s + QString::number(10 + id))}};
}

// Keys that are not given are missing from the row, not empty, so tests can feed rows with gaps. A
// key given twice keeps its last value.
RandSituatieAnuala randN(std::initializer_list<std::pair<QString, QString>> valori)
{
    RandSituatieAnuala r;
    for (const auto &[k, v] : valori)
        r.insert(k, v);
    return r;
}

} // namespace

class TstRegistruNivel final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void studyYearOfAClass_data()
    {
        // Each class name is read by both registers. -1 means the class does not belong to that
        // register and 0 is the preparatory year, so 0 must never be taken for "none".
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<int>("gimnazial");
        QTest::addColumn<int>("liceal");
        QTest::newRow("a VIII-a B") << u"a VIII-a B"_s << 8 << -1;
        QTest::newRow("preparatory with diacritics") << u"Clasa pregătitoare A"_s << 0 << -1;
        QTest::newRow("5A") << u"5A"_s << 5 << -1;
        QTest::newRow("a IX-a C") << u"a IX-a C"_s << -1 << 9;
        QTest::newRow("a X-a") << u"a X-a"_s << -1 << 10;
        // XIII begins with XII and XI, so a reader that tried the shorter numerals first by prefix
        // would give the wrong year.
        QTest::newRow("XIII before XII and XI") << u"a XIII-a A"_s << -1 << 13;
        QTest::newRow("XII") << u"XII B"_s << -1 << 12;
        QTest::newRow("XI") << u"a XI-a"_s << -1 << 11;
        QTest::newRow("group") << u"Grupa mare"_s << -1 << -1;
        // The 2 must not make this a second class: a kindergarten group is ruled out before digits
        // are read.
        QTest::newRow("kindergarten without diacritic") << u"Gradinita 2"_s << -1 << -1;
        // The name contains "pregătitoare" but must not be read as the preparatory year.
        QTest::newRow("pre-preparatory") << u"Antepregătitoare"_s << -1 << -1;
        QTest::newRow("CP") << u"CP-A"_s << 0 << -1;
        QTest::newRow("P alone") << u"P B"_s << 0 << -1;
        QTest::newRow("IV is not I nor V") << u"a IV-a A"_s << 4 << -1;
        QTest::newRow("VII before VI") << u"vii c"_s << 7 << -1;
        QTest::newRow("I") << u"Clasa I"_s << 1 << -1;
        QTest::newRow("no whole word inside a word") << u"VIVA 3"_s << 3 << -1;
        // The underscore counts as part of the word, so IV does not stand alone here and the 6 is
        // used.
        QTest::newRow("underscore joins a word") << u"IV_A 6"_s << 6 << -1;
        // Neither register claims it: the 1 is part of a longer number, so the lower register does
        // not read it as class I, and the upper register knows only Roman numerals.
        QTest::newRow("10 standing alone") << u"10 B"_s << -1 << -1;
        QTest::newRow("0 standing alone") << u"0 A"_s << 0 << -1;
        QTest::newRow("a number of two digits is not a digit") << u"Clasa 25"_s << -1 << -1;
        // A digit may touch a letter, just not another digit, so the 2 in "S2" wins over the later
        // 7.
        QTest::newRow("first lone digit") << u"S2 7"_s << 2 << -1;
        // For word limits only plain letters, digits and the underscore count, so the V between
        // two diacritic letters stands alone and gives 5.
        QTest::newRow("diacritic letters separate") << u"ăVă"_s << 5 << -1;
        QTest::newRow("empty") << QString() << -1 << -1;
        QTest::newRow("upper register reads no digits") << u"11 A"_s << -1 << -1;
    }
    void studyYearOfAClass()
    {
        QFETCH(QString, clasa);
        QFETCH(int, gimnazial);
        QFETCH(int, liceal);
        QCOMPARE(nivelClasaGimnazial(clasa), gimnazial);
        QCOMPARE(nivelClasaLiceal(clasa), liceal);
    }

    void studyYearLabels()
    {
        QCOMPARE(etichetaAnStudiu(0), u"Pregătitoare"_s);
        QCOMPARE(etichetaAnStudiu(1), u"Clasa I"_s);
        QCOMPARE(etichetaAnStudiu(8), u"a VIII-a"_s);
        QCOMPARE(etichetaAnStudiu(13), u"a XIII-a"_s);
        // Outside 0 to 13 there is no name to give, so the number itself is the label, negative
        // ones included.
        QCOMPARE(etichetaAnStudiu(14), u"14"_s);
        QCOMPARE(etichetaAnStudiu(-1), u"-1"_s);
    }

    void rowBuilder_data()
    {
        QTest::addColumn<bool>("liceal");
        QTest::addColumn<QJsonObject>("procesat");
        QTest::addColumn<QStringList>("discipline");
        QTest::addColumn<QStringList>("valori"); // "disc:key=value" checks
        // Conduct and the general average are added only to a list that has disciplines; an
        // archive without any stays empty.
        QTest::newRow("no discipline adds nothing") << false << QJsonObject{} << QStringList{} << QStringList{};
        QTest::newRow("not a list") << false << obj(R"({"discipline":"x"})") << QStringList{} << QStringList{};
        QTest::newRow("lower columns from medii, conduct and average added")
            << false
            << obj(R"({"discipline":[{"disciplina":"Matematică","medii":{"1_media":"FB","4_media":"B","5_media_numeric":"9.50","8_media_numeric":"7","5_media":"X"}}]})")
            << QStringList{u"Matematică"_s, u"PURTAREA"_s, u"MEDIA GENERALĂ"_s}
            << QStringList{u"Matematică:1=FB"_s, u"Matematică:4=B"_s, u"Matematică:5=9.50"_s, u"Matematică:8=7"_s,
                           u"Matematică:2="_s, u"Matematică:dif="_s, u"PURTAREA:5="_s};
        QTest::newRow("element without medii is its own source")
            << false << obj(R"({"discipline":[{"disciplina":"Istorie","6_media_numeric":8}]})")
            << QStringList{u"Istorie"_s, u"PURTAREA"_s, u"MEDIA GENERALĂ"_s} << QStringList{u"Istorie:6=8"_s};
        // Conduct and average rows are recognised whatever their case, outer blanks or missing
        // diacritics, so no second pair is added. Their names are kept exactly as the archive
        // wrote them.
        QTest::newRow("archive conduct and average rows are kept, PURTARE is no conduct row")
            << false
            << obj(R"({"discipline":[{"disciplina":" purtarea "},{"disciplina":"Media generala"},{"disciplina":"PURTARE"}]})")
            << QStringList{u" purtarea "_s, u"Media generala"_s, u"PURTARE"_s} << QStringList{};
        QTest::newRow("PURTARE alone still gets PURTAREA")
            << false << obj(R"({"discipline":[{"disciplina":"Purtare"}]})")
            << QStringList{u"Purtare"_s, u"PURTAREA"_s, u"MEDIA GENERALĂ"_s} << QStringList{};
        // The upper register reads 9 to 13 only, so the average of class 8 is dropped. "6,5" shows
        // that the text is copied and not turned into a number.
        QTest::newRow("upper columns")
            << true << obj(R"({"discipline":[{"disciplina":"Fizică","medii":{"9_media_numeric":"10","13_media_numeric":"6,5","8_media_numeric":"5"}}]})")
            << QStringList{u"Fizică"_s, u"PURTAREA"_s, u"MEDIA GENERALĂ"_s}
            << QStringList{u"Fizică:9=10"_s, u"Fizică:13=6,5"_s};
    }
    void rowBuilder()
    {
        QFETCH(bool, liceal);
        QFETCH(QJsonObject, procesat);
        QFETCH(QStringList, discipline);
        QFETCH(QStringList, valori);
        const QList<RandSituatieAnuala> randuri = liceal ? construiesteRanduriMediiLiceal(procesat)
                                                   : construiesteRanduriMediiGimnazial(procesat);
        QStringList nume;
        for (const RandSituatieAnuala &r : randuri) {
            nume.append(r.value(u"disc"_s));
            // Each row has a key for every class column, 5 or 8 of them, plus "disc" and "dif",
            // whether or not there is a value.
            QCOMPARE(r.keys().size(), (liceal ? 5 : 8) + 2);
        }
        QCOMPARE(nume, discipline);
        for (const QString &v : valori) {
            // For "Matematică:5=9.50" the part before the colon is the discipline, the part up to
            // the equals sign is the key "5", and the rest, "9.50", is the value. Nothing after
            // the equals sign means an empty cell is expected.
            const QString disc = v.section(u':', 0, 0);
            const QString cheie = v.section(u':', 1).section(u'=', 0, 0);
            const QString valoare = v.section(u'=', 1);
            const auto it = std::find_if(randuri.cbegin(), randuri.cend(),
                                         [&](const RandSituatieAnuala &r) { return r.value(u"disc"_s) == disc; });
            QVERIFY2(it != randuri.cend(), qPrintable(v));
            // A missing key also reads as an empty string, so without this check an expected empty
            // cell would pass even if the column were absent.
            QVERIFY2(it->contains(cheie), qPrintable(v));
            QCOMPARE(it->value(cheie), valoare);
        }
    }

    // Rows of a real archive: conduct from position 25, the general average of classes V+.
    void rowsFromRawArchive()
    {
        const QList<RandSituatieAnuala> randuri = randuriDinBrute(fixture(u"fm_brute_gim.json"_s), gimN());
        QVERIFY(!randuri.isEmpty());
        // Conduct and the general average are the last two rows, in this order, so conduct is
        // found by counting back from the end.
        const RandSituatieAnuala purtare = randuri.at(randuri.size() - 2);
        QCOMPARE(purtare.value(u"disc"_s), u"PURTAREA"_s);
        QCOMPARE(purtare.value(u"5"_s), u"10"_s);
        const RandSituatieAnuala media = randuri.last();
        QCOMPARE(media.value(u"disc"_s), u"MEDIA GENERALĂ"_s);
        QVERIFY(!media.value(u"5"_s).isEmpty());
        QCOMPARE(media.value(u"1"_s), QString());
        QVERIFY(randuriDinBrute(QJsonObject{}, gimN()).isEmpty());
        // An empty archive simply has no rows, but one of the wrong type raises an error, so
        // damaged data is not shown as an empty table.
        QVERIFY_THROWS_EXCEPTION(AppError, randuriDinBrute(obj(R"({"arhiva":"x"})"), gimN()));
    }

    void storedTextOfRows()
    {
        const QStringList chei = licN().chei;
        QCOMPARE(sitJson({}, chei), QString());
        // Rows holding only blanks or empty cells count as nothing, and the result is an empty
        // string, not a list with no elements.
        const QList<RandSituatieAnuala> goale{randN({{u"disc"_s, u"  "_s}}), randN({{u"9"_s, u""_s}})};
        QCOMPARE(sitJson(goale, chei), QString());
        // "extra" is not a key of this level and is dropped. The second row is blank and
        // disappears, while the third has no discipline but does have a mark, so it stays.
        const QList<RandSituatieAnuala> randuri{randN({{u"dif"_s, u" examen "_s}, {u"disc"_s, u" Română "_s}, {u"9"_s, u"9.50"_s},
                                                 {u"extra"_s, u"x"_s}}),
                                          randN({{u"disc"_s, u""_s}}), randN({{u"13"_s, u"ț"_s}})};
        // Keys in their order (not Qt's sorted order), values trimmed, non-ASCII as it is.
        QCOMPARE(sitJson(randuri, chei),
                 uR"({"discipline":[{"disc":"Română","9":"9.50","10":"","11":"","12":"","13":"","dif":"examen"},)"
                 uR"({"disc":"","9":"","10":"","11":"","12":"","13":"ț","dif":""}]})"_s);
        // Quotes and backslashes must be escaped in the stored text; reading it back with Qt's
        // parser proves that it is valid JSON and that the name survives unchanged.
        const QString cuGhilimele = sitJson({randN({{u"disc"_s, u"a\"b\\c"_s}})}, gimN().chei);
        QCOMPARE(QJsonDocument::fromJson(cuGhilimele.toUtf8())[u"discipline"_s][0][u"disc"_s].toString(), u"a\"b\\c"_s);
    }

    void readingStoredRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("randuri");
        QTest::addColumn<bool>("completa");
        // An empty text is a valid, complete situation without rows. "completa" turns false only
        // when part of the stored text could not be read, so a caller can tell nothing stored from
        // something lost.
        QTest::newRow("empty") << QString() << 0 << true;
        QTest::newRow("no discipline") << u"{}"_s << 0 << true;
        QTest::newRow("two rows") << uR"({"discipline":[{"disc":"A","9":"10"},{"disc":"B"}]})"_s << 2 << true;
        QTest::newRow("not JSON") << u"{oops"_s << 0 << false;
        QTest::newRow("not an object") << u"[1]"_s << 0 << false;
        QTest::newRow("discipline not a list") << uR"({"discipline":{}})"_s << 0 << false;
        // The first row is kept, reading ends at the 3, and the good row after it is not read
        // either. The false flag is the only sign that the rows are partial.
        QTest::newRow("stops at an element that is not an object")
            << uR"({"discipline":[{"disc":"A"},3,{"disc":"C"}]})"_s << 1 << false;
    }
    void readingStoredRows()
    {
        QFETCH(QString, text);
        QFETCH(int, randuri);
        QFETCH(bool, completa);
        const SituatieCitita s = citesteSituatie(text, licN().chei);
        QCOMPARE(s.randuri.size(), randuri);
        QCOMPARE(s.completa, completa);
    }

    void readRowsKeepOnlyLevelKeys()
    {
        // The number 7 becomes the text "7". "9" is a valid column in the upper register but not
        // in this one, so it is dropped just like "extra".
        const SituatieCitita s = citesteSituatie(uR"({"discipline":[{"disc":"A","5":7,"9":"x","extra":"y"}]})"_s,
                                                 gimN().chei);
        QCOMPARE(s.randuri.size(), 1);
        const RandSituatieAnuala r = s.randuri.first();
        QCOMPARE(r.value(u"5"_s), u"7"_s);
        QCOMPARE(r.value(u"1"_s), QString());
        QVERIFY(!r.contains(u"9"_s));
        QVERIFY(!r.contains(u"extra"_s));
        // Read and written back unchanged: the stored text compares equal, nothing is re-sent.
        QCOMPARE(sitJson(s.randuri, gimN().chei),
                 uR"({"discipline":[{"disc":"A","1":"","2":"","3":"","4":"","5":"7","6":"","7":"","8":"","dif":""}]})"_s);
    }

    void changedFieldRecord()
    {
        const QMap<QString, QString> incarcate{{u"nume"_s, u"Pop"_s}, {u"pagina"_s, u"12"_s}, {u"volum"_s, u"I"_s}};
        // Unchanged, changed back, a trailing blank, a field missing at load.
        const QList<std::pair<QString, QString>> actuale{
            {u"volum"_s, u"I"_s}, {u"nume"_s, u"Pop "_s}, {u"pagina"_s, u"13"_s}, {u"mentiuni"_s, QString()}};
        // Only real differences are sent, next to the id. "Pop " differs from "Pop" and goes out
        // with its blank, while "mentiuni", missing at load and empty now, counts as unchanged.
        // The last two arguments are the current and the loaded situation; they are equal, so it
        // is left out.
        const QJsonObject r = campuriSchimbate(7, actuale, incarcate, u"x"_s, u"x"_s);
        QCOMPARE(r, (QJsonObject{{u"id"_s, 7}, {u"nume"_s, u"Pop "_s}, {u"pagina"_s, u"13"_s}}));
        // A situation that was emptied is still a change, so the key is sent with an empty text;
        // leaving it out would keep the old rows.
        QCOMPARE(campuriSchimbate(7, {{u"volum"_s, u"I"_s}}, incarcate, QString(), u"{..}"_s),
                 (QJsonObject{{u"id"_s, 7}, {u"note_anuale_json"_s, QString()}}));
        QCOMPARE(campuriSchimbate(7, {}, incarcate, QString(), QString()), (QJsonObject{{u"id"_s, 7}}));
    }

    void filteredListAndChoices()
    {
        // The list mixes repeated classes, a group without a study year and three statuses, so
        // each filter below leaves a different set of ids.
        const QList<QJsonObject> intrari{intrareN(1, u"A"_s, u"a"_s, u"a VIII-a B"_s), intrareN(2, u"B"_s, u"b"_s, u"a VIII-a A"_s, u"plecat"_s),
                                         intrareN(3, u"C"_s, u"c"_s, u"Grupa mare"_s), intrareN(4, u"D"_s, u"d"_s, u"a V-a A"_s),
                                         intrareN(5, u"E"_s, u"e"_s, u"a VIII-a B"_s, u"absolvent"_s)};
        const auto ids = [](const QList<QJsonObject> &l) {
            QList<int> r;
            for (const QJsonObject &e : l)
                r.append(idIntrare(e));
            return r;
        };
        QCOMPARE(ids(listaFiltrata(intrari, {}, gimN())), (QList<int>{1, 2, 3, 4, 5}));
        // The three conditions are the class, the study year and the status, and an absent one
        // filters nothing. Year 8 gathers both VIII classes, whatever the status.
        QCOMPARE(ids(listaFiltrata(intrari, {std::nullopt, 8, std::nullopt}, gimN())), (QList<int>{1, 2, 5}));
        QCOMPARE(ids(listaFiltrata(intrari, {u"a VIII-a B"_s, 8, u"absolvent"_s}, gimN())), (QList<int>{5}));
        // The class is compared whole, so "a VIII-a" does not match "a VIII-a B".
        QCOMPARE(ids(listaFiltrata(intrari, {u"a VIII-a"_s, std::nullopt, std::nullopt}, gimN())), QList<int>{});
        // The level decides what a class name means: the upper register finds no year in these
        // names, so year 8 matches nothing.
        QCOMPARE(ids(listaFiltrata(intrari, {std::nullopt, 8, std::nullopt}, licN())), QList<int>{});
        // Years come out ascending and without repeats, and the group, which has none, is left
        // out. The class list below keeps the order of the entries and does include the group.
        QCOMPARE(aniStudiuPrezenti(intrari, gimN()), (QList<int>{5, 8}));
        QCOMPARE(clasePrezente(intrari), (QStringList{u"a VIII-a B"_s, u"a VIII-a A"_s, u"Grupa mare"_s, u"a V-a A"_s}));
    }

    void entryReadings()
    {
        // An id stored as text is still read. Unreadable or missing ids give 0, so 0 cannot tell
        // one such entry from another.
        QCOMPARE(idIntrare(obj(R"({"id":"12"})")), 12);
        QCOMPARE(idIntrare(obj(R"({"id":"x"})")), 0);
        QCOMPARE(idIntrare(obj(R"({})")), 0);
        QVERIFY(intrareBlocata(obj(R"({"blocat":"1"})")));
        QVERIFY(intrareBlocata(obj(R"({"blocat":1})")));
        // Only 1, as a number or as text, means locked; a JSON true does not.
        QVERIFY(!intrareBlocata(obj(R"({"blocat":true})")));
        QVERIFY(!intrareBlocata(obj(R"({})")));
    }

    // By character code and case: every plain capital, then the lower-case initials, then the
    // initials with a diacritic; equal names keep the list's order.
    void volumeOrder()
    {
        QList<QJsonObject> intrari{intrareN(1, u"Ștefan"_s, u"A"_s, {}), intrareN(2, u"Avram"_s, u"Ion"_s, {}),
                                   intrareN(3, u"Ăvram"_s, u"B"_s, {}), intrareN(4, u"avram"_s, u"Ana"_s, {}),
                                   intrareN(5, u"Zet"_s, u"Z"_s, {}), intrareN(6, u"Avram"_s, u"Ana"_s, {}),
                                   intrareN(7, u"Avram"_s, u"Ion"_s, {}), obj(R"({"id":8,"prenume":"Fără"})")};
        sorteazaPentruVolum(intrari);
        QList<int> ordine;
        for (const QJsonObject &e : intrari)
            ordine.append(idIntrare(e));
        // Entry 8 has no surname, which reads as empty and comes first. Avram Ana (6) precedes the
        // two Avram Ion entries, 2 and 7, which stay in list order. Zet comes before the
        // lower-case avram, and Ă (U+0102) before Ș (U+0218).
        QCOMPARE(ordine, (QList<int>{8, 6, 2, 7, 5, 4, 3, 1}));
    }

    void volumeHeaderFromArchive()
    {
        const QMap<QString, QString> antet = antetVolum(fixture(u"fm_brute_gim.json"_s));
        QCOMPARE(antet.value(u"minister"_s), u"MINISTERUL EDUCAȚIEI"_s);
        // The unit is checked by its beginning only and "antet" only for being filled, so the rest
        // of their text may change with the fixture.
        QVERIFY(antet.value(u"unitate"_s).startsWith(u"ȘCOALA GIMNAZIALĂ NR. 1"_s));
        QVERIFY(!antet.value(u"antet"_s).isEmpty());
        QCOMPARE(antetVolum({}).value(u"minister"_s), QString());
    }

    void ledgerReadsBack()
    {
        QList<QJsonObject> intrari{intrareN(1, u"  Pop "_s, u" Ana  "_s, {}), obj(R"({"cnp":5080101040011,"nume":"Ion"})"),
                                   obj(R"({"prenume":"Fără"})")};
        // A CNP with leading zeros shows why the column has to be text: as a number the zeros
        // would be lost.
        intrari[0].insert(u"cnp"_s, u"0012345678901"_s);
        const QByteArray carte = borderouXlsx(intrari);
        saveSample(u"Borderou.xlsx"_s, carte);
        const platform::XlsxReader reader = platform::XlsxReader::fromBytes(carte);
        QCOMPARE(reader.sheetNames(), QStringList{u"Borderou"_s});
        const platform::XlsxSheetData foaie = reader.readSheet();
        const QStringList antet{u"CNP"_s, u"Nume și prenume"_s, u"Seria"_s, u"Nr. diplomă"_s, u"Data eliberării"_s};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(foaie.cell(0, c).text, antet.at(c));
        QCOMPARE(foaie.cell(1, 0).type, platform::XlsxCellType::Text);
        QCOMPARE(foaie.cell(1, 0).text, u"0012345678901"_s);
        // Both parts are trimmed and joined by a single blank. When one part is missing, as in the
        // next two rows, no stray blank is left on either side.
        QCOMPARE(foaie.cell(1, 1).text, u"Pop Ana"_s);
        // This CNP came as a JSON number and is still written as a text cell, with all 13 digits.
        QCOMPARE(foaie.cell(2, 0).type, platform::XlsxCellType::Text);
        QCOMPARE(foaie.cell(2, 0).text, u"5080101040011"_s);
        QCOMPARE(foaie.cell(2, 1).text, u"Ion"_s);
        QCOMPARE(foaie.cell(3, 0).text, QString());
        QCOMPARE(foaie.cell(3, 1).text, u"Fără"_s);
        // One header row and three entries. An empty list, checked next, still gives a workbook
        // with its header.
        QCOMPARE(foaie.rows.size(), 4);
        const platform::XlsxSheetData gol = platform::XlsxReader::fromBytes(borderouXlsx({})).readSheet();
        QCOMPARE(gol.rows.size(), 1);
    }

    // Only a figure mistyped (a word mixing digits with letters) is named, the first in table
    // order with its discipline (or row) and class; the archive's words and the free "dif" pass.
    void firstWrongSituationValue()
    {
        const QStringList antete{u"I"_s, u"a II-a"_s, u"a III-a"_s, u"a IV-a"_s,
                                 u"a V-a"_s, u"a VI-a"_s, u"a VII-a"_s, u"a VIII-a"_s};
        QList<RandSituatieAnuala> randuri{{{u"disc"_s, u"Română"_s}, {u"1"_s, u"FB"_s}, {u"5"_s, u"9,50"_s},
                                           {u"6"_s, u"Scutit"_s}, {u"7"_s, u"abs."_s}, {u"dif"_s, u"Examen 8a"_s}},
                                          {{u"disc"_s, u" "_s}, {u"2"_s, u"fb"_s}, {u"4"_s, u"0"_s}, {u"7"_s, u"-"_s}}};
        QVERIFY(!primaGresealaSituatie(randuri, gimN().chei, antete));
        randuri[1].insert(u"8"_s, u"1O"_s);
        // Column 8 was spoiled first, yet column 3 is the one reported, because the search goes by
        // table order. The message quotes the value without its outer blanks.
        randuri[1].insert(u"3"_s, u" 9,5x "_s);
        const std::optional<GresealaSituatie> g = primaGresealaSituatie(randuri, gimN().chei, antete);
        QVERIFY(g);
        QCOMPARE(g->rand, 1);
        QCOMPARE(g->cheie, u"3"_s);
        // The discipline is blank, so the message names the row instead, counting from 1 while
        // g->rand counts from 0.
        QCOMPARE(g->mesaj, u"Rândul 2, clasa a III-a: „9,5x” amestecă cifre cu litere."_s);
        // An error in an earlier row takes over. The whole cell is quoted, although only its
        // second word mixes digits and letters.
        randuri[0].insert(u"6"_s, u"Scutit 1O"_s);
        QCOMPARE(primaGresealaSituatie(randuri, gimN().chei, antete)->mesaj,
                 u"Română, clasa a VI-a: „Scutit 1O” amestecă cifre cu litere."_s);
    }

    // The marks, the points, the page and the year refuse only a figure mistyped; every other
    // field, the dates included, is free text.
    void entryFieldRules_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("text");
        // An empty reason means the text is accepted.
        QTest::addColumn<QString>("motiv");
        QTest::newRow("mark") << u"bac_nota_ec"_s << u"9,45"_s << QString();
        QTest::newRow("mark with a letter") << u"bac_nota_ec"_s << u"9,4S"_s << u"„9,4S” amestecă cifre cu litere."_s;
        QTest::newRow("a word for a mark") << u"atestat_media"_s << u"Scutit"_s << QString();
        // The check goes word by word: "9,50", "nouă" and "50" are each fine on their own, even
        // though the text as a whole has both digits and letters.
        QTest::newRow("a figure in words") << u"bac_media"_s << u"9,50 (nouă 50)"_s << QString();
        QTest::newRow("points with a letter") << u"comp_digitale_puncte"_s << u"7O"_s << u"„7O” amestecă cifre cu litere."_s;
        // Marks are also limited to 10, with 10 itself allowed; the points below have no such
        // limit, so 72,5 passes there.
        QTest::newRow("mark above ten") << u"bac_nota_ea"_s << u"10,50"_s << u"„10,50” nu este o medie: o medie e cel mult 10."_s;
        QTest::newRow("ten") << u"bac_media"_s << u"10,00"_s << QString();
        QTest::newRow("points above ten are points") << u"comp_digitale_puncte"_s << u"72,5"_s << QString();
        QTest::newRow("page") << u"pagina"_s << u" 12 "_s << QString();
        QTest::newRow("page with a letter") << u"pagina"_s << u"l2"_s << u"„l2” amestecă cifre cu litere."_s;
        QTest::newRow("year with a letter") << u"an_absolvire"_s << u"2O26"_s << u"„2O26” amestecă cifre cu litere."_s;
        QTest::newRow("empty mark") << u"comp_prof_media"_s << QString() << QString();
        QTest::newRow("a register number is free") << u"nr_matricol"_s << u"12A"_s << QString();
        QTest::newRow("a day that does not exist is free") << u"data_nasterii"_s << u"31.02.2010"_s << QString();
        QTest::newRow("a series is free") << u"elib_diploma_serie"_s << u"AB12"_s << QString();
    }
    void entryFieldRules()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        QCOMPARE(motivCampRegistru(cheie, text), motiv);
    }

    void fileNames()
    {
        // A fixed moment keeps the names predictable; it is written as 20250612_0931, without the
        // colon that file names may not allow.
        const QDateTime moment(QDate(2025, 6, 12), QTime(9, 31));
        QCOMPARE(numeFisierBorderou(gimN(), 2026), u"borderou_diplome_gimnaziu_2026.xlsx"_s);
        // Without a year its place stays empty, which leaves the underscore before the extension.
        QCOMPARE(numeFisierBorderou(licN(), std::nullopt), u"borderou_diplome_.xlsx"_s);
        QCOMPARE(numeFisierVolum(gimN(), 2026, moment), u"Registru_matricol_gimnazial_2026_20250612_0931.pdf"_s);
        QCOMPARE(numeFisierVolum(licN(), std::nullopt, moment), u"Registru_matricol_liceal__20250612_0931.pdf"_s);
        // When a class is chosen it names the file and the search text is not used.
        QCOMPARE(numeFisierRegistruMatricol(u"a IX-a B"_s, u"pop"_s, moment), u"Registru_matricol_a_IX-a_B_20250612_0931.pdf"_s);
        // Each character that does not fit becomes one underscore: the Ș, the blank and the slash
        // give three in all.
        QCOMPARE(cuvantDomeniu(u"Ș 1/2"_s, {}), u"__1_2"_s);
        // Without a class the word tells only whether a search was active: a blank one counts as
        // none and gives the whole school, while any real one gives "filtrat", without the text
        // itself.
        QCOMPARE(cuvantDomeniu(std::nullopt, u"  "_s), u"toata_scoala"_s);
        QCOMPARE(cuvantDomeniu(std::nullopt, u" pop"_s), u"filtrat"_s);
    }
};

// These tests need only a core application, so they run without a display. Code under test that
// began to use fonts or pixmaps would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TstRegistruNivel)
#include "tst_registru_nivel.moc"
