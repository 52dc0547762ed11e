/*
 * Gives the client one reply body per table row through the demo server's fault injection, then
 * checks how the reply presents it. The body is registered under the word "corp" and the request
 * sends the same word as its action, so the two have to stay equal. The status is 200 throughout,
 * which leaves the body as the only thing that varies.
 */
#include "platform/net/http_client.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enum be stored in a QVariant, as a table column and QFETCH need. The macro has to stand
// at global scope.
Q_DECLARE_METATYPE(net::HttpReply::BodyKind)

// How the client reads a body the server declares as JSON: objects, arrays and bare values
// arrive decoded, anything that does not parse as one value arrives as its text.
class TestHttpReplyBody : public QObject
{
    Q_OBJECT
private:
    DemoFixture m_demo;

    QString endpoint() const { return m_demo.baseUrl() + u"/cataloage/api/veridan3/api.php"_s; }

private slots:
    void jsonBodies_data()
    {
        using Kind = net::HttpReply::BodyKind;
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<net::HttpReply::BodyKind>("kind");
        QTest::addColumn<QJsonValue>("json");
        QTest::newRow("object") << QByteArray(R"({"a":1})") << Kind::Json << QJsonValue(QJsonObject{{u"a"_s, 1}});
        // Blanks and line ends around the value are allowed and do not turn it into text.
        QTest::newRow("array after blanks") << QByteArray(" \r\n\t[1,\"ș\"]\n") << Kind::Json
                                            << QJsonValue(QJsonArray{1, u"ș"_s});
        QTest::newRow("number") << QByteArray("42") << Kind::Json << QJsonValue(42);
        QTest::newRow("text") << QByteArray(R"( "da" )") << Kind::Json << QJsonValue(u"da"_s);
        // A valid value in its own right, so the kind is Json and not Text.
        QTest::newRow("null") << QByteArray("null") << Kind::Json << QJsonValue(QJsonValue::Null);
        // For Text rows the last column is only a filler; the test does not compare it.
        QTest::newRow("two values") << QByteArray("1,2") << Kind::Text << QJsonValue();
        QTest::newRow("two objects") << QByteArray("{},{}") << Kind::Text << QJsonValue();
        QTest::newRow("object cut short") << QByteArray(R"({"a":)") << Kind::Text << QJsonValue();
        QTest::newRow("garbage after") << QByteArray("[1] x") << Kind::Text << QJsonValue();
    }
    void jsonBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(net::HttpReply::BodyKind, kind);
        QFETCH(QJsonValue, json);
        m_demo.server.injectFault(u"corp"_s, {.status = 200, .body = body});
        net::HttpClient client({.baseUrl = endpoint()});
        const net::HttpReply reply = await(client.send({.query = {{u"action"_s, u"corp"_s}}}));
        QCOMPARE(reply.kind, kind);
        // The raw bytes are kept unchanged for both kinds, surrounding blanks included.
        QCOMPARE(reply.raw, body);
        if (kind == net::HttpReply::BodyKind::Json)
            QCOMPARE(reply.json, json);
        else
            QCOMPARE(reply.text, QString::fromUtf8(body));
    }
};

QTEST_GUILESS_MAIN(TestHttpReplyBody)
#include "tst_http_reply_body.moc"
