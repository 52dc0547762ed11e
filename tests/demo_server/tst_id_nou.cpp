// The stand-in's id allocator: a new record's id is above every id its kind's records hold,
// wherever the document keeps them, and is never given twice.

#include "demo_server/demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

class TstIdNou : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newIdIsAboveTheRecordsHeld_data()
    {
        QTest::addColumn<QJsonValue>("inregistrari");
        QTest::addColumn<int>("primul");
        QTest::addColumn<int>("asteptat");

        const auto rec = [](const QJsonValue &id) { return QJsonObject{{u"id_x"_s, id}}; };
        QTest::newRow("none held: the kind's first id") << QJsonValue(QJsonArray{}) << 1001 << 1001;
        QTest::newRow("held below the first id") << QJsonValue(QJsonArray{rec(3), rec(7)}) << 1001 << 1001;
        // The volume's records follow the demo's own, past the first id.
        QTest::newRow("held above the first id") << QJsonValue(QJsonArray{rec(7), rec(2400), rec(12)}) << 1001 << 2401;
        QTest::newRow("an id sent as text") << QJsonValue(QJsonArray{rec(u"5000"_s)}) << 1001 << 5001;
        QTest::newRow("records kept per unit")
            << QJsonValue(QJsonObject{{u"101"_s, QJsonObject{{u"lista"_s, QJsonArray{rec(1500)}}}},
                                      {u"102"_s, QJsonObject{{u"lista"_s, QJsonArray{rec(3000)}}}}})
            << 1 << 3001;
        // A record's own id is what counts, not a record of another kind it nests under the same key.
        QTest::newRow("a nested record of another kind")
            << QJsonValue(QJsonArray{QJsonObject{{u"id_x"_s, 4}, {u"randuri"_s, QJsonArray{rec(90000)}}}}) << 1 << 5;
    }

    void newIdIsAboveTheRecordsHeld()
    {
        QFETCH(QJsonValue, inregistrari);
        QFETCH(int, primul);
        QFETCH(int, asteptat);
        demo::DemoStore store;
        QCOMPARE(store.nextId(u"x"_s, inregistrari, u"id_x"_s, primul), asteptat);
    }

    void anIdIsNeverGivenTwice()
    {
        demo::DemoStore store;
        const QJsonArray una{QJsonObject{{u"id_x"_s, 1500}}};
        QCOMPARE(store.nextId(u"x"_s, una, u"id_x"_s), 1501);
        // The record that had it is gone: its id is not given again.
        QCOMPARE(store.nextId(u"x"_s, una, u"id_x"_s), 1502);
        QCOMPARE(store.nextId(u"x"_s, QJsonArray{}, u"id_x"_s), 1503);
        // Each kind counts on its own.
        QCOMPARE(store.nextId(u"y"_s, QJsonArray{}, u"id_y"_s), 1001);
    }
};

QTEST_MAIN(TstIdNou)
#include "tst_id_nou.moc"
