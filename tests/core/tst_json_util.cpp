#include "core/json_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// The shared real reader that the reports, the staff allocation, the contracts' records and
// the satisfaction workbook read their figures with.
class TstJsonUtil final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void real_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<std::optional<double>>("asteptat");
        QTest::newRow("number") << QJsonValue(12.5) << std::optional<double>(12.5);
        QTest::newRow("whole number") << QJsonValue(7) << std::optional<double>(7);
        QTest::newRow("text with blanks") << QJsonValue(u" 3.25 "_s) << std::optional<double>(3.25);
        QTest::newRow("negative text") << QJsonValue(u"-4"_s) << std::optional<double>(-4);
        QTest::newRow("exponent text") << QJsonValue(u"1e3"_s) << std::optional<double>(1000);
        QTest::newRow("comma is not a point") << QJsonValue(u"2,5"_s) << std::optional<double>();
        QTest::newRow("empty text") << QJsonValue(u""_s) << std::optional<double>();
        QTest::newRow("words") << QJsonValue(u"abc"_s) << std::optional<double>();
        QTest::newRow("infinite text") << QJsonValue(u"inf"_s) << std::optional<double>();
        QTest::newRow("nan text") << QJsonValue(u"nan"_s) << std::optional<double>();
        QTest::newRow("true") << QJsonValue(true) << std::optional<double>();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<double>();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << std::optional<double>();
        QTest::newRow("list of a number") << QJsonValue(QJsonArray{5}) << std::optional<double>();
        QTest::newRow("object") << QJsonValue(QJsonObject{{u"a"_s, 1}}) << std::optional<double>();
    }
    void real()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(std::optional<double>, asteptat);
        QCOMPARE(json::real(valoare), asteptat);
    }
};

QTEST_MAIN(TstJsonUtil)
#include "tst_json_util.moc"
