/*
 * Pins down the exact text, order and JSON that the raport_tabel functions return for small
 * hand-made reports. A slot with a _data twin runs once for each named row; the others build a
 * Filtru, change it step by step and check after each change, so the order of statements inside
 * them matters. Rows are plain JSON objects, read through column descriptions whose "tip" decides
 * how a field is written, searched and sorted. The test class has no fields, so slots share
 * nothing and can run in any order.
 */
#include "core/rapoarte/raport_tabel.h"
#include "support/json_fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// The types matter as much as the keys: the search test relies on "cnp" not being text, and the
// sort tests on "norma" being a number column.
QList<QJsonObject> coloaneTabel()
{
    return {obj(R"({"k":"nume","t":"Nume","tip":"text"})"), obj(R"({"k":"unitate","t":"Unitatea","tip":"text"})"),
            obj(R"({"k":"cnp","t":"CNP","tip":"int"})"), obj(R"({"k":"norma","t":"Normă","tip":"nr"})")};
}

// Reduces rows to their names in list order, so a single comparison checks both which rows are
// left and how they are sorted. A row without a name would show up as an empty string.
QStringList numeTabel(const QList<QJsonObject> &randuri)
{
    QStringList n;
    for (const QJsonObject &r : randuri)
        n.append(r.value(u"nume"_s).toString());
    return n;
}

} // namespace

// How both county report viewers filter, search, sort and write rows, and what they export.
class TstRaportTabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "zec" is the largest number of decimals, not a fixed width: with 2, the value 2.50 gives
    // "2,5" and 3.0 gives "3".
    void writesNumbers_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("zec");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QJsonValue(3.0) << 2 << u"3"_s;
        QTest::newRow("trailing zero") << QJsonValue(2.50) << 2 << u"2,5"_s;
        // The fifth decimal, 6, rounds the fourth up from 5 to 6.
        QTest::newRow("four decimals") << QJsonValue(1.23456) << 4 << u"1,2346"_s;
        QTest::newRow("two decimals") << QJsonValue(2.456) << 2 << u"2,46"_s;
        QTest::newRow("third") << QJsonValue(1.0 / 3) << 4 << u"0,3333"_s;
        QTest::newRow("negative") << QJsonValue(-1.25) << 2 << u"-1,25"_s;
        // Rounding comes before the trailing zeros are dropped: 1.999 becomes 2.00, then "2" with
        // no comma left behind.
        QTest::newRow("rounds to whole") << QJsonValue(1.999) << 2 << u"2"_s;
        // Text holding a number with a point is written like a number, so the point turns into a
        // comma.
        QTest::newRow("text number") << QJsonValue(u"7.5"_s) << 2 << u"7,5"_s;
        QTest::newRow("comma is not a point") << QJsonValue(u"7,5"_s) << 2 << u"7,5"_s;
        // Text that is no number comes through as received instead of turning into 0 or an empty
        // cell.
        QTest::newRow("not a number") << QJsonValue(u"n/a"_s) << 2 << u"n/a"_s;
        QTest::newRow("empty text") << QJsonValue(u""_s) << 2 << QString();
        // A default-built QJsonValue holds JSON null, which is written as empty text, not as "0".
        QTest::newRow("absent") << QJsonValue() << 2 << QString();
    }
    void writesNumbers()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(int, zec);
        QFETCH(QString, text);
        QCOMPARE(raport_tabel::nr(valoare, zec), text);
    }

    void writesCellsByType_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("zec");
        QTest::addColumn<QString>("text");
        // The same value and type give different text in these two rows, because the number of
        // decimals comes from the caller and not from the column.
        QTest::newRow("nr HR") << u"nr"_s << QJsonValue(2.456) << 4 << u"2,456"_s;
        QTest::newRow("nr curriculum") << u"nr"_s << QJsonValue(2.456) << 2 << u"2,46"_s;
        QTest::newRow("int") << u"int"_s << QJsonValue(12) << 4 << u"12"_s;
        QTest::newRow("int absent") << u"int"_s << QJsonValue() << 4 << QString();
        QTest::newRow("date") << u"data"_s << QJsonValue(u"2025-09-03"_s) << 4 << u"03.09.2025"_s;
        // The time of day is dropped and the day is written the same way as for a plain date.
        QTest::newRow("date-time") << u"data"_s << QJsonValue(u"2025-09-03T10:20:00"_s) << 4 << u"03.09.2025"_s;
        QTest::newRow("not a date") << u"data"_s << QJsonValue(u"septembrie"_s) << 4 << u"septembrie"_s;
        // An unknown type falls back to the plain text of the value, so the decimal point stays a
        // point here, unlike in a "nr" column.
        QTest::newRow("other type") << u"ciudat"_s << QJsonValue(2.5) << 4 << u"2.5"_s;
    }
    void writesCellsByType()
    {
        QFETCH(QString, tip);
        QFETCH(QJsonValue, valoare);
        QFETCH(int, zec);
        QFETCH(QString, text);
        QCOMPARE(raport_tabel::celula(QJsonObject{{u"k"_s, u"x"_s}, {u"tip"_s, tip}}, valoare, zec), text);
    }

    void thresholdKeepsItsBounds_data()
    {
        QTest::addColumn<QString>("sens");
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<bool>("trece");
        // The limit is 10 in each row. 10.0000000005 is over it by 5e-10 and still passes, while
        // 10.01 does not, so the tolerance covers floating-point noise but not a difference a user
        // could type.
        QTest::newRow("at most, just over by rounding") << u"<="_s << QJsonValue(10.0000000005) << true;
        QTest::newRow("at most, over") << u"<="_s << QJsonValue(10.01) << false;
        QTest::newRow("at most, text number") << u"<="_s << QJsonValue(u"9.5"_s) << true;
        // A value that is no number must fail. If it counted as 0 it would slip under "at most
        // 10"; the same goes for the null value below.
        QTest::newRow("at most, not a number") << u"<="_s << QJsonValue(u"abc"_s) << false;
        QTest::newRow("at most, absent") << u"<="_s << QJsonValue() << false;
        // The tolerance works on the other side too: 5e-10 under the limit passes, 0.01 under does
        // not.
        QTest::newRow("at least, just under by rounding") << u">="_s << QJsonValue(9.9999999995) << true;
        QTest::newRow("at least, under") << u">="_s << QJsonValue(9.99) << false;
    }
    void thresholdKeepsItsBounds()
    {
        QFETCH(QString, sens);
        QFETCH(QJsonValue, valoare);
        QFETCH(bool, trece);
        // The definition carries only the field and the direction; the limit itself is passed
        // apart, as the 10 given to treceDePrag. The optional is checked first because it is
        // dereferenced below.
        const auto prag = raport_tabel::prag(QJsonObject{{u"k"_s, u"v"_s}, {u"sens"_s, sens}});
        QVERIFY(prag);
        QJsonObject rand;
        if (!valoare.isUndefined())
            rand.insert(u"v"_s, valoare);
        QCOMPARE(raport_tabel::treceDePrag(*prag, 10, rand), trece);
    }

    void thresholdDefinitionAndField()
    {
        // A definition has to be an object; a bare string yields no threshold at all.
        QVERIFY(!raport_tabel::prag(QJsonValue(u"<="_s)));
        // A default of 0 is read as no default, exactly like a missing "implicit", so the filter
        // does not start out hiding rows above 0.
        QVERIFY(!raport_tabel::prag(obj(R"({"k":"v","implicit":0})"))->implicit);
        QVERIFY(!raport_tabel::prag(obj(R"({"k":"v"})"))->implicit);
        QCOMPARE(raport_tabel::prag(obj(R"({"k":"v","implicit":0.5})"))->implicit, 0.5);
        // Typed limits may use a comma or a point and may have blanks around them. Empty or
        // unreadable text gives no value, which is different from a limit of 0.
        QCOMPARE(raport_tabel::pragDinText(u" 2,5 "_s), 2.5);
        QCOMPARE(raport_tabel::pragDinText(u"3.25"_s), 3.25);
        QVERIFY(!raport_tabel::pragDinText(QString()));
        QVERIFY(!raport_tabel::pragDinText(u"abc"_s));
    }

    void searchesTheTextColumnsFolded_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QStringList>("gasite");
        // The search is split into words, and each may match in a different text column of the
        // same row: "Ștefan" is found in the name STEFAN and "ion" in the unit "Ionescu, Școala
        // 1".
        QTest::newRow("diacritics and case across columns")
            << u"  Ștefan   ion "_s << QStringList{u"STEFAN"_s};
        QTest::newRow("cedilla form") << u"şcoala"_s << QStringList{u"STEFAN"_s, u"Țurcanu"_s};
        // The digits do occur in the first row, but only in "cnp", whose type is not text, so
        // nothing is found.
        QTest::newRow("only numeric column") << u"1780101"_s << QStringList{};
        // One word is in the second row and the other in the first; no single row has both.
        QTest::newRow("every word needed") << u"turcanu ionescu"_s << QStringList{};
        // Blanks alone leave no words to look for, so the search filters nothing.
        QTest::newRow("blank") << u"   "_s << QStringList{u"STEFAN"_s, u"Țurcanu"_s, u"Pop"_s};
    }
    void searchesTheTextColumnsFolded()
    {
        QFETCH(QString, cautare);
        QFETCH(QStringList, gasite);
        const QList<QJsonObject> randuri{
            obj(R"({"nume":"STEFAN","unitate":"Ionescu, Școala 1","cnp":"1780101"})"),
            obj(R"({"nume":"Țurcanu","unitate":"Școala 2","cnp":"2800101"})"),
            obj(R"({"nume":"Pop","unitate":"Liceul 3"})"),
        };
        raport_tabel::Filtru f;
        f.cautare = cautare;
        QCOMPARE(numeTabel(raport_tabel::calculeazaVizibile(randuri, coloaneTabel(), f)), gasite);
    }

    void sortsNumbersWithNonNumbersLowest()
    {
        const QList<QJsonObject> randuri{
            obj(R"({"nume":"a","norma":0.5})"), obj(R"({"nume":"b","norma":"n/a"})"), obj(R"({"nume":"c","norma":"1.25"})"),
            obj(R"({"nume":"d"})"), obj(R"({"nume":"e","norma":2})"),
        };
        raport_tabel::Filtru f;
        // The first toggle of a number column starts with the largest value on top, while a text
        // column starts ascending, as the next test shows.
        raport_tabel::comutaSortare(f, coloaneTabel(), u"norma"_s);
        QVERIFY(f.descrescator);
        // Descending gives 2, then the text "1.25" read as a number, then 0.5. "n/a" and the
        // missing value rank below the numbers and stay in the order received.
        QCOMPARE(numeTabel(raport_tabel::calculeazaVizibile(randuri, coloaneTabel(), f)),
                 (QStringList{u"e"_s, u"c"_s, u"a"_s, u"b"_s, u"d"_s}));
        // Toggling the same column again only flips the direction. b and d are equal in rank, and
        // b stays before d both ways, so one order is not simply the reverse of the other.
        raport_tabel::comutaSortare(f, coloaneTabel(), u"norma"_s);
        QVERIFY(!f.descrescator);
        QCOMPARE(numeTabel(raport_tabel::calculeazaVizibile(randuri, coloaneTabel(), f)),
                 (QStringList{u"b"_s, u"d"_s, u"a"_s, u"c"_s, u"e"_s}));
        // The rows as received keep their order.
        QCOMPARE(numeTabel(randuri), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
    }

    void sortsTextFoldedAndUnknownKeysAsText()
    {
        const QList<QJsonObject> randuri{obj(R"({"nume":"Ștef"})"), obj(R"({"nume":"Sima"})"), obj(R"({"nume":"Radu"})")};
        raport_tabel::Filtru f;
        raport_tabel::comutaSortare(f, coloaneTabel(), u"nume"_s);
        QVERIFY(!f.descrescator);
        // Compared without diacritics, "Ștef" falls after "Sima" because t comes after i.
        QCOMPARE(numeTabel(raport_tabel::calculeazaVizibile(randuri, coloaneTabel(), f)),
                 (QStringList{u"Radu"_s, u"Sima"_s, u"Ștef"_s}));
        // A key that no column describes is accepted and treated as text, so it starts ascending.
        // Sorting by it must not lose rows, though none of them has the field.
        raport_tabel::comutaSortare(f, coloaneTabel(), u"lipsa"_s);
        QCOMPARE(f.sortare, u"lipsa"_s);
        QVERIFY(!f.descrescator);
        QCOMPARE(raport_tabel::calculeazaVizibile(randuri, coloaneTabel(), f).size(), 3);
    }

    void theCacheKeyFollowsWhatTheRowsDependOn()
    {
        const QList<QJsonObject> randuri{obj(R"({"nume":"a","norma":1})"), obj(R"({"nume":"b","norma":3})")};
        raport_tabel::CacheVizibile hr(true);
        raport_tabel::Filtru f;
        f.prag = raport_tabel::prag(obj(R"({"k":"norma","sens":"<="})"));
        f.valoarePrag = 2;
        // The parts are the empty search, the threshold 2, the empty sort key, the direction and
        // the second argument. A setting that changes the visible rows but is left out of the key
        // would make the cache return stale rows.
        QCOMPARE(hr.cheie(f, 2), u"|2||false|2"_s);
        QCOMPARE(hr.vizibile(randuri, coloaneTabel(), f).size(), 1);
        // The same filter on the same rows gives the same key, so this call is served from the
        // cache and the count stays at 1.
        hr.vizibile(randuri, coloaneTabel(), f);
        QCOMPARE(hr.calcule(), 1);
        // The definition stays in f.prag; without a value it filters nothing, so b with 3 comes
        // back, and the changed key forces a second computation.
        f.valoarePrag.reset();
        QCOMPARE(hr.vizibile(randuri, coloaneTabel(), f).size(), 2);
        QCOMPARE(hr.calcule(), 2);
        // Emptying the cache forces a new computation even though the key has not changed.
        hr.goleste();
        hr.vizibile(randuri, coloaneTabel(), f);
        QCOMPARE(hr.calcule(), 3);

        // Curriculum reports have no threshold, in the key or in the rows.
        raport_tabel::CacheVizibile cur(false);
        f.valoarePrag = 2;
        f.sortare = u"norma"_s;
        f.descrescator = true;
        // The filter still carries both the threshold and its value 2, yet the key skips them, and
        // row b with 3 is kept.
        QCOMPARE(cur.cheie(f, 2), u"|norma|true|2"_s);
        QCOMPARE(cur.vizibile(randuri, coloaneTabel(), f).size(), 2);
    }

    void theHrExportSendsTheVisibleColumnsOnly()
    {
        const QJsonObject raport = obj(R"({"titlu":"Norme","coloane":[{"k":"nume","t":"Nume"},{"k":"norma","t":"Normă"}]})");
        // "cnp" is not among the report's columns and must not reach the export. The second row
        // lacks "norma" and gets an explicit null, so both exported rows have the same keys.
        const QList<QJsonObject> vizibile{obj(R"({"nume":"b","norma":3,"cnp":"x"})"), obj(R"({"nume":"a"})")};
        raport_tabel::Filtru f;
        QJsonObject corp = raport_tabel::corpExportMru(raport, vizibile, u"2025/2026"_s, f);
        QCOMPARE(corp.value(u"titlu"_s).toString(), u"Norme"_s);
        QCOMPARE(corp.value(u"subtitlu"_s).toString(), u"anul școlar 2025/2026"_s);
        QCOMPARE(corp.value(u"coloane"_s).toArray().size(), 2);
        const QJsonArray randuri = corp.value(u"randuri"_s).toArray();
        QCOMPARE(randuri.at(0).toObject(), obj(R"({"nume":"b","norma":3})"));
        QCOMPARE(randuri.at(1).toObject(), obj(R"({"nume":"a","norma":null})"));

        f.prag = raport_tabel::prag(obj(R"({"k":"norma","t":"Normă cel mult"})"));
        f.valoarePrag = 0.5;
        f.cautare = u"  pop  "_s;
        // Without a title the export is called "Raport". The subtitle joins the year, the
        // threshold with its label and the trimmed search, in that order; the parts that are not
        // set are left out, as in the first call.
        corp = raport_tabel::corpExportMru(QJsonObject{}, {}, u"2025/2026"_s, f);
        QCOMPARE(corp.value(u"titlu"_s).toString(), u"Raport"_s);
        QCOMPARE(corp.value(u"subtitlu"_s).toString(), u"anul școlar 2025/2026 · Normă cel mult 0,5 · căutare „pop”"_s);
    }

    void theCurriculumFileSendsWholeRows()
    {
        // Each field tests a fallback: the title is missing, so the one passed in is used; 12 is
        // not text and is sent as "12"; "sumar" is not an object and becomes an empty one;
        // "pdf_coloane" is missing and becomes an empty list.
        const QJsonObject raport = obj(R"({"discipline":["Fizică",12],"coloane":[{"k":"nume"}],
            "sumar":"nu","explicatie":"E"})");
        const QList<QJsonObject> vizibile{obj(R"({"nume":"a","ore":2,"id_disciplina":31})")};
        // The last argument is the search. A blank one must leave "filtru" out of the body
        // altogether, not send a sentence with nothing quoted.
        QJsonObject corp = raport_tabel::corpFisierCurriculum(raport, u"Din catalog"_s, vizibile, u"2025/2026"_s, u" "_s);
        QCOMPARE(corp.value(u"titlu"_s).toString(), u"Din catalog"_s);
        QCOMPARE(corp.value(u"an_scolar"_s).toString(), u"2025/2026"_s);
        QCOMPARE(corp.value(u"discipline"_s).toArray(), (QJsonArray{u"Fizică"_s, u"12"_s}));
        // The whole row goes out, "ore" and "id_disciplina" included, although "coloane" lists
        // only the name. The HR export differs in this.
        QCOMPARE(corp.value(u"randuri"_s).toArray().at(0).toObject(), vizibile.first());
        QCOMPARE(corp.value(u"sumar"_s).toObject(), QJsonObject{});
        QCOMPARE(corp.value(u"pdf_coloane"_s).toArray(), QJsonArray{});
        QVERIFY(!corp.contains(u"filtru"_s));
        corp = raport_tabel::corpFisierCurriculum(raport, u"x"_s, vizibile, u"a"_s, u" rom "_s);
        QCOMPARE(corp.value(u"filtru"_s).toString(), u"Doar rândurile care conțin „rom”."_s);
    }

    void suggestedNamesNeverMakeFolders_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("an");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("nume");
        QTest::newRow("year with a slash") << u"Cadre pe vârste"_s << u"2025/2026"_s << u"xlsx"_s
                                           << u"Cadre_pe_vârste_2025_2026.xlsx"_s;
        // In the title the slash, colon and dots are removed and the blank becomes an underscore,
        // so "../" cannot survive as a path.
        QTest::newRow("title with a slash and dots") << u"Ore/discipline: ../x"_s << u"2025-2026"_s << u"pdf"_s
                                                      << u"Orediscipline_x_2025-2026.pdf"_s;
        QTest::newRow("year with a dot and a blank kept") << u"Norme"_s << u"2024.2025 bis"_s << u"xlsx"_s
                                                          << u"Norme_2024.2025 bis.xlsx"_s;
        // In the year each refused character becomes its own underscore instead of being removed:
        // the star and the backslash side by side give two.
        QTest::newRow("year with refused characters") << u"Norme"_s << u"20:24*\\25?"_s << u"pdf"_s
                                                      << u"Norme_20_24__25_.pdf"_s;
        QTest::newRow("cedilla letter dropped") << u"Şcoli"_s << u"2024"_s << u"xlsx"_s << u"coli_2024.xlsx"_s;
    }
    void suggestedNamesNeverMakeFolders()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, an);
        QFETCH(QString, ext);
        QFETCH(QString, nume);
        QCOMPARE(raport_tabel::numeSugerat(titlu, an, ext), nume);
    }

    void sumsANorm()
    {
        // The last post has no norm: it adds 0 to the sums but still counts as a post. That gives
        // 1 + 0.25 = 1.25 over three posts, and two units, because 101 appears twice.
        const QList<QJsonObject> catedre{
            obj(R"({"id_unit_sc":101,"tip":"bază","norma":1})"),
            obj(R"({"id_unit_sc":102,"tip":"plata cu ora","norma":0.25})"),
            obj(R"({"id_unit_sc":101,"tip":"bază"})"),
        };
        const raport_tabel::SumeNorma s = raport_tabel::sumeNorma(catedre);
        QCOMPARE(s.total, 1.25);
        QCOMPARE(s.baza, 1.0);
        QCOMPARE(s.plataCuOra, 0.25);
        QCOMPARE(s.catedre, 3);
        QCOMPARE(s.unitati, 2);
        QVERIFY(raport_tabel::textSume(s).contains(u"3 catedre în 2 unități"_s));
        QVERIFY(raport_tabel::textSume(s).startsWith(u"Normă totală: 1,25"_s));
    }

    void aLargeReportSearchesAndSortsThroughTheCache()
    {
        QList<QJsonObject> randuri;
        randuri.reserve(20000);
        for (int i = 0; i < 20000; ++i) {
            // Since 37 and 1000 share no factor, the norms run through 0 to 9.99 in scattered
            // order and repeat every 1000 rows, so the sort meets both disorder and many equal
            // values.
            randuri.append(QJsonObject{{u"nume"_s, u"Profesor %1 Ștefănescu"_s.arg(i)},
                                       {u"unitate"_s, u"Școala %1"_s.arg(i % 300)},
                                       {u"norma"_s, (i * 37 % 1000) / 100.0}});
        }
        raport_tabel::CacheVizibile cache(true);
        raport_tabel::Filtru f;
        QElapsedTimer ceas;
        // The clock starts after the rows are built, so only the searching and sorting are timed.
        ceas.start();
        f.cautare = u"stefanescu 1"_s;
        const int gasite = int(cache.vizibile(randuri, coloaneTabel(), f).size());
        raport_tabel::comutaSortare(f, coloaneTabel(), u"norma"_s);
        const QList<QJsonObject> sortate = cache.vizibile(randuri, coloaneTabel(), f);
        // Nothing in the filter has changed since the call above, so this one must come from the
        // cache; otherwise the count below would be 3.
        cache.vizibile(randuri, coloaneTabel(), f);
        const qint64 ms = ceas.elapsed();
        qInfo("20000 rows: one search and one sort in %lld ms", ms);
        QCOMPARE(cache.calcule(), 2);
        QVERIFY(gasite > 0);
        QCOMPARE(sortate.size(), gasite);
        QVERIFY(sortate.first().value(u"norma"_s).toDouble() >= sortate.last().value(u"norma"_s).toDouble());
        // Generous for a loaded, sanitized build: a keystroke must not stall the screen.
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after it, for
// the Q_OBJECT code to be built.
QTEST_MAIN(TstRaportTabel)
#include "tst_raport_tabel.moc"
