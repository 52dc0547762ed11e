/*
 * Feeds small JSON replies to the free functions and the table class of the situations screen and
 * compares the exact texts, widths and row indexes they give back. The helpers in the unnamed
 * namespace build the shared fixtures: a set of periods and a three-row table. Most tests are
 * table driven, with a _data method filling rows that the method of the same name fetches.
 * Fixtures are rebuilt for each use, so a search in one test leaves nothing behind for another. No
 * window or network is involved.
 */
#include "core/contabilitate/situatii_logic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace contabilitate;

namespace {

// A text that does not parse gives an empty object here instead of a failure, so a typo in a
// fixture shows up as missing columns or periods in the test that uses it.
QJsonObject obiectSituatii(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Years and quarters come both as numbers and as strings on purpose: 2025 and "2025" must lead to
// the same period texts.
QJsonObject perioadeSituatii()
{
    return obiectSituatii(R"({"trimestre":[{"anul":2025,"trimestru":2},{"anul":"2025","trimestru":"1"}],
                              "luni":[{"anul":2025,"luna":5,"nume":"Mai"},{"anul":2024,"luna":12,"nume":"Decembrie"}],
                              "ani_executii":[2025,"2024"]})");
}

// The gaps matter: the second row has no "b", the third has no "test", and three columns have no
// "w", so absent cells and the default width are exercised too.
QJsonObject situatieMica()
{
    return obiectSituatii(R"({"titlu":"T","coloane":[
        {"k":"unitate","t":"Unitatea","w":200},{"k":"proiect","t":"Proiect"},
        {"k":"a","t":"A","tip":"nr","g":"Sume"},{"k":"b","t":"B","tip":"nr","w":90,"g":"Sume"},
        {"k":"test","t":"Test"}],
      "randuri":[
        {"unitate":"Școala Nr. 1","proiect":"Lab","a":10.5,"b":-2,"test":"CORECT"},
        {"unitate":"Liceul Demo","proiect":"Digital","a":1000000,"test":"GREȘIT"},
        {"unitate":"Școala Nr. 2","proiect":"Lab 2","a":0.25,"b":3}]})");
}

// Returns indexes into the original rows, not the matching rows themselves, so a result of 2 means
// the third row of situatieMica().
QList<int> vizibileDupa(const QString &cautare)
{
    TabelSituatieDate t(situatieMica());
    t.cauta(cautare);
    return t._vizibile();
}

} // namespace

// The situations' money format, periods, header runs, search and totals.
class TstSituatiiLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void money_data()
    {
        QTest::addColumn<double>("suma");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0,00"_s;
        QTest::newRow("groups") << 1234567.891 << u"1.234.567,89"_s;
        // The minus is U+2212, not the ASCII hyphen, so a comparison with a typed "-5,00" would
        // fail.
        QTest::newRow("negative") << -5.0 << u"\u22125,00"_s;
        QTest::newRow("negative grouped") << -1234.5 << u"\u22121.234,50"_s;
        // Rounding has to come before grouping: 999.999 becomes 1000.00 first and then gains its
        // point.
        QTest::newRow("rounds up across the groups") << 999.999 << u"1.000,00"_s;
        QTest::newRow("three digits, no point") << 999.0 << u"999,00"_s;
        QTest::newRow("exactly a thousand") << 1000.0 << u"1.000,00"_s;
        // The sign depends on the rounded amount. -0.001 rounds to zero, so no minus may stay in
        // front of "0,00".
        QTest::newRow("a minus that rounds away") << -0.001 << u"0,00"_s;
        QTest::newRow("large") << 12345678901.2 << u"12.345.678.901,20"_s;
        // 0.125 is exact in binary, so this is a true tie: it goes up to 0,13, where rounding half
        // to even would give 0,12.
        QTest::newRow("half a ban") << 0.125 << u"0,13"_s;
    }
    void money()
    {
        QFETCH(double, suma);
        QFETCH(QString, text);
        QCOMPARE(lei(suma), text);
    }

    void periodsOfEachKind_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QStringList>("valori");
        QTest::addColumn<QStringList>("etichete");
        QTest::addColumn<QString>("parametri");
        QTest::newRow("quarters") << u"trimestru"_s << QStringList{u"2025-2"_s, u"2025-1"_s}
                                  << QStringList{u"Trimestrul 2 / 2025"_s, u"Trimestrul 1 / 2025"_s}
                                  << u"tip=trimestru&anul=2025&trimestru=2"_s;
        // Estimates and executions by month read the same "luni" list; the two kinds differ in the
        // "tip" they send.
        QTest::newRow("monthly estimate") << u"luna_estimare"_s << QStringList{u"2025-5"_s, u"2024-12"_s}
                                          << QStringList{u"Mai 2025"_s, u"Decembrie 2024"_s}
                                          << u"tip=luna_estimare&anul=2025&luna=5"_s;
        QTest::newRow("monthly execution") << u"luna_executie"_s << QStringList{u"2025-5"_s, u"2024-12"_s}
                                           << QStringList{u"Mai 2025"_s, u"Decembrie 2024"_s}
                                           << u"tip=luna_executie&anul=2025&luna=5"_s;
        QTest::newRow("years") << u"executii_an"_s << QStringList{u"2025"_s, u"2024"_s}
                               << QStringList{u"Anul 2025"_s, u"Anul 2024"_s} << u"tip=executii_an&anul=2025"_s;
    }
    void periodsOfEachKind()
    {
        QFETCH(QString, fel);
        QFETCH(QStringList, valori);
        QFETCH(QStringList, etichete);
        QFETCH(QString, parametri);
        const QList<Perioada> p = perioade(perioadeSituatii(), fel);
        QStringList v, e;
        for (const Perioada &x : p) {
            v.append(x.valoare);
            e.append(x.eticheta);
        }
        QCOMPARE(v, valori);
        QCOMPARE(e, etichete);
        QStringList q;
        // The request is checked for the first period. Joining its items as key=value also fixes
        // their order, "tip" first.
        const net::Query cerere = parametriTabel(fel, p.first());
        for (const net::QueryItem &i : cerere.items())
            q.append(i.key + u'=' + i.value);
        QCOMPARE(q.join(u'&'), parametri);
        // The identity joins kind and period value, for example "trimestru|2025-2", so the two
        // monthly kinds stay apart for the same month.
        QCOMPARE(identitateTabel(fel, p.first()), fel + u'|' + valori.first());
        QVERIFY(perioade(QJsonObject{}, fel).isEmpty());
    }

    void theRememberedPeriod()
    {
        const QList<Perioada> luni = perioade(perioadeSituatii(), u"luna_estimare"_s);
        QCOMPARE(perioadaAleasa(luni, u"2024-12"_s)->valoare, u"2024-12"_s);
        // A remembered value that is no longer offered falls back to the first period of the list,
        // as does having none remembered. An empty list gives no period, even with a value
        // remembered.
        QCOMPARE(perioadaAleasa(luni, u"2023-1"_s)->valoare, u"2025-5"_s);
        QCOMPARE(perioadaAleasa(luni, std::nullopt)->valoare, u"2025-5"_s);
        QVERIFY(!perioadaAleasa({}, u"2025-5"_s));
    }

    void headerRuns_data()
    {
        // Widths add up from the left: the "Nr." cell takes 50, and a column without "w" takes
        // 120. A header is 68 high, split into two bands of 34 where a column has a group.
        QTest::addColumn<QByteArray>("coloane");
        // text@x,y,w,h
        QTest::addColumn<QStringList>("celule");
        QTest::newRow("no groups") << QByteArray(R"([{"k":"a","t":"A"},{"k":"b","t":"B","w":80}])")
                                   << QStringList{u"Nr.@0,0,50,68"_s, u"A@50,0,120,68"_s, u"B@170,0,80,68"_s};
        // The group cell comes after its members and spans them: it starts at 50 and is 100 + 60 =
        // 160 wide, which puts the ungrouped C at 210.
        QTest::newRow("two of a group share a cell")
            << QByteArray(R"([{"k":"a","t":"A","g":"G","w":100},{"k":"b","t":"B","g":"G","w":60},{"k":"c","t":"C","w":40}])")
            << QStringList{u"Nr.@0,0,50,68"_s, u"A@50,34,100,34"_s, u"B@150,34,60,34"_s, u"G@50,0,160,34"_s,
                           u"C@210,0,40,68"_s};
        QTest::newRow("another group starts a new cell")
            << QByteArray(R"([{"k":"a","t":"A","g":"G"},{"k":"b","t":"B","g":"H"}])")
            << QStringList{u"Nr.@0,0,50,68"_s, u"A@50,34,120,34"_s, u"G@50,0,120,34"_s, u"B@170,34,120,34"_s,
                           u"H@170,0,120,34"_s};
        // Runs are made of neighbours. The ungrouped B between them splits G into two cells, at 50
        // and at 70, each 10 wide.
        QTest::newRow("the same group again after a break is a second run")
            << QByteArray(R"([{"k":"a","t":"A","g":"G","w":10},{"k":"b","t":"B","w":10},{"k":"c","t":"C","g":"G","w":10}])")
            << QStringList{u"Nr.@0,0,50,68"_s, u"A@50,34,10,34"_s, u"G@50,0,10,34"_s, u"B@60,0,10,68"_s,
                           u"C@70,34,10,34"_s, u"G@70,0,10,34"_s};
        QTest::newRow("an empty group is none") << QByteArray(R"([{"k":"a","t":"A","g":""}])")
                                                << QStringList{u"Nr.@0,0,50,68"_s, u"A@50,0,120,68"_s};
    }
    void headerRuns()
    {
        QFETCH(QByteArray, coloane);
        QFETCH(QStringList, celule);
        QList<QJsonObject> c;
        for (const QJsonValue &v : QJsonDocument::fromJson(coloane).array())
            c.append(v.toObject());
        QStringList gasite;
        for (const CelulaCap &x : _cap(c))
            gasite.append(u"%1@%2,%3,%4,%5"_s.arg(x.text).arg(x.x).arg(x.y).arg(x.latime).arg(x.inaltime));
        QCOMPARE(gasite, celule);
    }

    void theSearch_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<int>>("vizibile");
        QTest::newRow("empty") << u"   "_s << QList<int>{0, 1, 2};
        // Outer blanks are trimmed and case is ignored, diacritics included: "ȘCOALA" finds
        // "Școala".
        QTest::newRow("a unit in capitals") << u" ȘCOALA NR. 1 "_s << QList<int>{0};
        QTest::newRow("diacritics must match") << u"scoala"_s << QList<int>{};
        // The text columns of a row are joined with a blank before matching, so "nr. 2 lab" runs
        // from the end of "Școala Nr. 2" into "Lab 2".
        QTest::newRow("across columns with a blank") << u"nr. 2 lab"_s << QList<int>{2};
        QTest::newRow("the test column is text") << u"greșit"_s << QList<int>{1};
        // The first row holds 10.5 under "a", but columns of type "nr" stay out of the searched
        // text.
        QTest::newRow("amounts are not searched") << u"10.5"_s << QList<int>{};
        QTest::newRow("nothing") << u"zzz"_s << QList<int>{};
    }
    void theSearch()
    {
        QFETCH(QString, cautare);
        QFETCH(QList<int>, vizibile);
        QCOMPARE(vizibileDupa(cautare), vizibile);
    }

    void totalsFollowTheSearch()
    {
        TabelSituatieDate t(situatieMica());
        QCOMPARE(t.textNumar(), u"3 din 3 rânduri"_s);
        QCOMPARE(t.textTotal(0), u"TOTAL"_s);
        QCOMPARE(t.textTotal(1), QString());
        // 10.5 + 1000000 + 0.25. In the next column the missing cell of the second row counts as
        // zero, so -2 + 3 gives 1,00.
        QCOMPARE(t.textTotal(2), u"1.000.010,75"_s);
        QCOMPARE(t.textTotal(3), u"1,00"_s);
        QCOMPARE(t.textTotal(4), QString());
        // An index past the last column gives an empty text, the same as a text column other than
        // the first.
        QCOMPARE(t.textTotal(9), QString());
        t.cauta(u"școala"_s);
        QCOMPARE(t.textNumar(), u"2 din 3 rânduri"_s);
        // Totals cover the visible rows: 10.5 + 0.25, without the million of the hidden row.
        QCOMPARE(t.textTotal(2), u"10,75"_s);
        QCOMPARE(t.textTotal(3), u"1,00"_s);
        t.cauta(u"zzz"_s);
        QCOMPARE(t.textNumar(), u"0 din 3 rânduri"_s);
        QCOMPARE(t.textTotal(2), u"0,00"_s);
        // No rows list at all: nothing to show, nothing summed.
        TabelSituatieDate gol(obiectSituatii(R"({"coloane":[{"k":"a","tip":"nr"}]})"));
        QCOMPARE(gol.textNumar(), u"0 din 0 rânduri"_s);
        // A numeric first column shows its sum where a text one shows "TOTAL".
        QCOMPARE(gol.textTotal(0), u"0,00"_s);
    }

    void cells()
    {
        const QJsonObject suma{{u"k"_s, u"a"_s}, {u"tip"_s, u"nr"_s}};
        const QJsonObject text{{u"k"_s, u"b"_s}};
        QCOMPARE(textCelula(suma, -1234.5), u"\u22121.234,50"_s);
        // A missing amount stays blank instead of becoming "0,00", and a text in a numeric column
        // is shown as it came.
        QCOMPARE(textCelula(suma, QJsonValue(QJsonValue::Undefined)), QString());
        QCOMPARE(textCelula(suma, u"n/a"_s), u"n/a"_s);
        QCOMPARE(textCelula(text, 12), u"12"_s);
        QCOMPARE(textCelula(text, QJsonValue()), QString());
        // 50 for the row number, 120 for the column without "w", 80 for the other.
        QCOMPARE(latimeTabel({suma, QJsonObject{{u"w"_s, 80}}}), 50 + 120 + 80);
    }

    void theWorkbookName_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("nume");
        QTest::newRow("plain") << u"Estimare trimestrială 2025-2"_s << u"Estimare_trimestrială_2025-2.xlsx"_s;
        // Dots, slashes and the colon are dropped and the blank becomes an underscore, so the
        // title cannot name another folder.
        QTest::newRow("no folders, no dots") << u"../a/b: c.d"_s << u"ab_cd.xlsx"_s;
        // Ş and ţ with cedilla are dropped, while ș with comma below is kept. The two blanks
        // around the lost ţ leave two underscores.
        QTest::newRow("cedillas are not the Romanian letters") << u"Şcoala ţ ș"_s << u"coala__ș.xlsx"_s;
        QTest::newRow("no title") << QString() << u"Situatie.xlsx"_s;
        // The fallback name is chosen after the cleaning, so a title made of dropped characters
        // counts as no title.
        QTest::newRow("nothing left") << u"///"_s << u"Situatie.xlsx"_s;
    }
    void theWorkbookName()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, nume);
        QCOMPARE(numeFisierSituatie(titlu), nume);
    }
};

QTEST_GUILESS_MAIN(TstSituatiiLogic)
#include "tst_situatii_logic.moc"
