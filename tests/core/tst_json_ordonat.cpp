/*
 * Compares what JsonOrdonat writes byte for byte with literal JSON, so a change in key order,
 * number form or escaping fails here. One data-driven slot covers single reals; the other two
 * build objects with chained set() calls and examine them through keys(), scrie() and
 * toJsonValue().
 */
#include "core/json_ordonat.h"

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
        // A real written with an exponent gets no added ".0", unlike 1.0 above.
        QTest::newRow("large") << 1e21 << QByteArray("1e+21");
        // JSON has no notation for NaN, so null takes its place.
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
        // The keys are out of alphabetical order on purpose: a QJsonObject would sort them to
        // action, alfa, zeta.
        o.set(u"zeta"_s, 1).set(u"action"_s, u"x"_s).set(u"alfa"_s, true);
        o.set(u"zeta"_s, u"inlocuit"_s);   // keeps its place
        QCOMPARE(o.keys(), (QStringList{u"zeta"_s, u"action"_s, u"alfa"_s}));
        QCOMPARE(o.scrie(), QByteArray(R"({"zeta":"inlocuit","action":"x","alfa":true})"));
    }

    void textesiImbricate()
    {
        JsonOrdonat o = JsonOrdonat::obiect();
        o.set(u"t"_s, u"ghilimele \" și \\ linie\nnouă"_s);
        o.set(u"gol"_s, JsonOrdonat());
        o.set(u"lista"_s, JsonOrdonat::lista({JsonOrdonat::real(2), QJsonValue(QJsonArray{1, u"a"_s})}));
        // QJsonObject has already sorted its keys, so "a" is written first although "b" was
        // inserted first.
        o.set(u"qt"_s, QJsonObject{{u"b"_s, 2}, {u"a"_s, 1}});
        const QByteArray scris = o.scrie();
        QCOMPARE(scris, QByteArray("{\"t\":\"ghilimele \\\" și \\\\ linie\\nnouă\",\"gol\":null,"
                                   "\"lista\":[2.0,[1,\"a\"]],\"qt\":{\"a\":1,\"b\":2}}"));
        // QJsonObject comparison ignores key order, so this checks content alone.
        QCOMPARE(QJsonDocument::fromJson(scris).object(), o.toJsonValue().toObject());
    }
};

QTEST_MAIN(TstJsonOrdonat)
#include "tst_json_ordonat.moc"
