/*
 * Pins the bytes JsonOrdonat writes and the input its reader accepts or refuses. Values are built
 * with real, obiect, lista and set, or read with citeste, and then compared as compact text from
 * scrie, as indented text from scrieIndentat, or as Qt values from toJsonValue. The text
 * comparisons matter because QJsonObject sorts its keys, so comparing Qt objects could not show a
 * lost order.
 */
#include "foundation/json_ordonat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <QtNumeric>

using namespace Qt::StringLiterals;

// The ordered writer: keys in insertion order, reals with a point, Qt's escapes.
class TstJsonOrdonat final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void reale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("one") << 1.0 << QByteArray("1.0");
        QTest::newRow("negative whole") << -3.0 << QByteArray("-3.0");
        QTest::newRow("half") << 2.5 << QByteArray("2.5");
        QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
        // The exponent already marks the number as a real, so no ".0" is added after it.
        QTest::newRow("large") << 1e21 << QByteArray("1e+21");
        // JSON has no spelling for NaN, so null is expected and the output stays parseable.
        QTest::newRow("not a number") << qQNaN() << QByteArray("null");
    }
    void reale()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(JsonOrdonat::real(value).scrie(), expected);
    }

    void ordineSiInlocuire()
    {
        JsonOrdonat o = JsonOrdonat::obiect();
        o.set(u"zeta"_s, 1).set(u"action"_s, u"x"_s).set(u"alfa"_s, true);
        // The new value is also of another kind, text over a number, and "zeta" still comes first.
        o.set(u"zeta"_s, u"inlocuit"_s);   // keeps its place
        QCOMPARE(o.keys(), (QStringList{u"zeta"_s, u"action"_s, u"alfa"_s}));
        QCOMPARE(o.scrie(), QByteArray(R"({"zeta":"inlocuit","action":"x","alfa":true})"));
    }

    void textesiImbricate()
    {
        JsonOrdonat o = JsonOrdonat::obiect();
        o.set(u"t"_s, u"ghilimele \" și \\ linie\nnouă"_s);
        o.set(u"gol"_s, JsonOrdonat());
        // The two ways in differ: real(2) keeps its point and writes 2.0, while the integer 1
        // inside the Qt array writes 1.
        o.set(u"lista"_s, JsonOrdonat::lista({JsonOrdonat::real(2), QJsonValue(QJsonArray{1, u"a"_s})}));
        // The QJsonObject has sorted its keys before set receives it, so "a" is written before "b"
        // although "b" is listed first here.
        o.set(u"qt"_s, QJsonObject{{u"b"_s, 2}, {u"a"_s, 1}});
        const QByteArray scris = o.scrie();
        QCOMPARE(scris, QByteArray("{\"t\":\"ghilimele \\\" și \\\\ linie\\nnouă\",\"gol\":null,"
                                   "\"lista\":[2.0,[1,\"a\"]],\"qt\":{\"a\":1,\"b\":2}}"));
        // Qt's parser reads the text back, which shows that the escapes are valid JSON. Key order
        // plays no part in this comparison.
        QCOMPARE(QJsonDocument::fromJson(scris).object(), o.toJsonValue().toObject());
    }
    // The exchange file's form: order as read, two blanks a level, empty {} and [], letters
    // as they are, no final line break.
    void citireSiFormaFisier()
    {
        const QByteArray intrare = "{\"zeta\": \"Română ăîșț\", \"alfa\": {\"z\": [], \"a\": {}}, \"lista\": [1, 2.0, -0.5e1,\n"
                                   " {\"b\": null, \"a\": true}], \"gol\": \"\", \"text\": \"ghilimele \\\" \\\\ \\u00e9\"}";
        const std::optional<JsonOrdonat> citit = JsonOrdonat::citeste(intrare);
        // QVERIFY leaves the test on failure, so the dereferences below are reached only with a
        // value.
        QVERIFY(citit);
        QCOMPARE(citit->keys(), (QStringList{u"zeta"_s, u"alfa"_s, u"lista"_s, u"gol"_s, u"text"_s}));
        const QByteArray asteptat = "{\n"
                                    "  \"zeta\": \"Română ăîșț\",\n"
                                    "  \"alfa\": {\n"
                                    "    \"z\": [],\n"
                                    "    \"a\": {}\n"
                                    "  },\n"
                                    "  \"lista\": [\n"
                                    "    1,\n"
                                    "    2.0,\n"
                                    "    -5.0,\n"
                                    "    {\n"
                                    "      \"b\": null,\n"
                                    "      \"a\": true\n"
                                    "    }\n"
                                    "  ],\n"
                                    "  \"gol\": \"\",\n"
                                    "  \"text\": \"ghilimele \\\" \\\\ é\"\n"
                                    "}";
        QCOMPARE(citit->scrieIndentat(), asteptat);
        // Read again, the same text: nothing is added or reordered.
        QCOMPARE(JsonOrdonat::citeste(asteptat)->scrieIndentat(), asteptat);
        QCOMPARE(JsonOrdonat::obiect().scrieIndentat(), QByteArray("{}"));
    }

    void citireRefuzata_data()
    {
        QTest::addColumn<QByteArray>("intrare");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blanks") << QByteArray("  \n");
        QTest::newRow("two values") << QByteArray("1, 2");
        QTest::newRow("cut") << QByteArray(R"({"a": [1, 2)");
        QTest::newRow("trailing garbage") << QByteArray(R"({"a": 1} x)");
        // 0xC3 opens a two-byte character, but 0x28 is "(" and cannot continue it.
        QTest::newRow("bad UTF-8") << QByteArray("{\"a\": \"\xC3\x28\"}");
        QTest::newRow("lone continuation byte") << QByteArray("{\"a\": \"\x80\"}");
    }
    void citireRefuzata()
    {
        QFETCH(QByteArray, intrare);
        // Refusal is an empty optional, not an exception.
        QVERIFY(!JsonOrdonat::citeste(intrare));
    }

    void citireScalari()
    {
        QCOMPARE(JsonOrdonat::citeste("\"ș\"")->toJsonValue(), QJsonValue(u"ș"_s));
        // A bare scalar is a whole document, and the blanks around it are skipped. Having no point
        // in the source, 12 gets none when written.
        QCOMPARE(JsonOrdonat::citeste(" 12 ")->scrie(), QByteArray("12"));
        QCOMPARE(JsonOrdonat::citeste("[1.0]")->scrie(), QByteArray("[1.0]"));
        // A repeated key keeps its first place and its last value, as Qt reads it.
        QCOMPARE(JsonOrdonat::citeste(R"({"a":1,"b":2,"a":3})")->scrie(), QByteArray(R"({"a":3,"b":2})"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so the .moc must be included after it; without that
// the meta-object code is missing at link time.
QTEST_MAIN(TstJsonOrdonat)
#include "tst_json_ordonat.moc"
