#include "core/api_service.h"
#include "support/demo_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

class TestVersionGate : public QObject
{
    Q_OBJECT
private:
    DemoFixture m_demo;

private slots:
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_demo.server.setUpdateDemanded(false);
    }

    void asksWithTheBuildNumberAndNoSessionHeaders()
    {
        const QJsonObject data = await(ApiService::checkVersiune(m_demo.baseUrl(), 38));
        QCOMPARE(data.value(u"needs_update"_s), QJsonValue(false));
        const auto request = m_demo.server.last(u"check_versiune"_s);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.query.queryItemValue(u"judet"_s), u"bc"_s);
        QCOMPARE(request.query.queryItemValue(u"versiune"_s), u"38"_s);
        QVERIFY(!request.hasHeader("X-Judet"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(!request.hasHeader("Content-Type"));
    }

    void theSwitchDemandsAnUpdate()
    {
        m_demo.server.setUpdateDemanded(true);
        const QJsonObject data = await(ApiService::checkVersiune(m_demo.baseUrl(), 38));
        QCOMPARE(data.value(u"needs_update"_s), QJsonValue(true));
        QCOMPARE(data.value(u"versiune_server"_s).toInt(), 40);
    }

    void failuresMeanNoUpdate_data()
    {
        QTest::addColumn<demo::Fault>("fault");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("data is a list") << demo::Fault{.status = 200, .body = R"({"data":[1]})"}
                                        << QByteArray(R"({"needs_update":false})");
        QTest::newRow("no data") << demo::Fault{.status = 200, .body = R"({"success":true})"} << QByteArray("{}");
        QTest::newRow("server error") << demo::Fault{.status = 500, .body = R"({"data":{"needs_update":true}})"}
                                      << QByteArray(R"({"needs_update":false})");
        QTest::newRow("not json") << demo::Fault{.status = 200, .body = "<html>", .contentType = "text/html"}
                                  << QByteArray(R"({"needs_update":false})");
        QTest::newRow("dropped") << demo::Fault{.drop = true, .times = 3} << QByteArray(R"({"needs_update":false})");
    }
    void failuresMeanNoUpdate()
    {
        QFETCH(demo::Fault, fault);
        m_demo.server.injectFault(u"check_versiune"_s, fault);
        const QJsonObject data = await(ApiService::checkVersiune(m_demo.baseUrl(), 38));
        QTEST(QJsonDocument(data).toJson(QJsonDocument::Compact), "expected");
    }

    void unreachableServer()
    {
        const QJsonObject data = await(ApiService::checkVersiune(u"http://127.0.0.1:1"_s, 38));
        QCOMPARE(data, (QJsonObject{{u"needs_update"_s, false}}));
    }

    void downloadsTheInstaller()
    {
        const auto bytes = await(ApiService::downloadUpdate(m_demo.baseUrl()));
        QVERIFY(bytes.has_value());
        QVERIFY(bytes->startsWith("MZ"));
        const auto request = m_demo.server.last(u"download_update"_s);
        QCOMPARE(request.query.queryItemValue(u"platforma"_s), u"windows"_s);
        QCOMPARE(request.query.queryItemValue(u"judet"_s), u"bc"_s);
    }

    void downloadFailures()
    {
        m_demo.server.injectFault(u"download_update"_s, {.status = 404, .body = "nu"});
        QVERIFY(!await(ApiService::downloadUpdate(m_demo.baseUrl())).has_value());
        m_demo.server.injectFault(u"download_update"_s, {.status = 200, .body = ""});
        const auto empty = await(ApiService::downloadUpdate(m_demo.baseUrl()));
        QVERIFY(empty.has_value());
        QVERIFY(empty->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVersionGate)
#include "tst_version_gate.moc"
