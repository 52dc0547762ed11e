/*
 * Tests the texts a county's screens are worded with: the built-in labels, the overrides a tenant
 * reply lays over them, and what an EticheteNotifier holds after replies that succeed, fail or
 * arrive late. The network tests await pentruJudet() and then read state() and judetCod(). Their
 * replies come from the shared demo server, either from its own data or from a fault injected
 * before the request.
 */
#include "support/demo_fixture.h"
#include "sport/etichete.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

demo::Fault reply(int status, const QByteArray &body, int stallMs = 0)
{
    demo::Fault f;
    f.status = status;
    f.body = body;
    f.stallMs = stallMs;
    return f;
}

} // namespace

class TstEtichete : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so injected replies do not
    // leak into the next case and request counts start from zero.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void builtInWording_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("app.titlu") << u"app.titlu"_s << u"VERIDAN III"_s;
        QTest::newRow("app.subtitlu") << u"app.subtitlu"_s << u"Sistem informatic inspectorat școlar"_s;
        QTest::newRow("elev.art") << u"elev.art"_s << u"elevul"_s;
        QTest::newRow("cadru.pl") << u"cadru.pl"_s << u"cadre didactice"_s;
        QTest::newRow("an_scolar.sg") << u"an_scolar.sg"_s << u"an școlar"_s;
        QTest::newRow("unitate.pl") << u"unitate.pl"_s << u"unități"_s;
        QTest::newRow("scoala.sg") << u"scoala.sg"_s << u"școală"_s;
        // A key with no label comes back as itself, so a missing text shows up as its key rather
        // than as a blank.
        QTest::newRow("unknown key") << u"nu.exista"_s << u"nu.exista"_s;
    }
    void builtInWording()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(Etichete{}.t(key), text);
    }

    void defaults()
    {
        const Etichete e;
        // Adding or removing a built-in label means changing this count too.
        QCOMPARE(Etichete::implicite().size(), 25);
        QCOMPARE(e.tc(u"elev.pl"_s), u"Elevi"_s);
        // tc() raises only the first letter of the whole text: "an școlar" becomes "An școlar",
        // not "An Școlar".
        QCOMPARE(e.tc(u"an_scolar.sg"_s), u"An școlar"_s);
        QVERIFY(!e.eSportiv());
        QVERIFY(!e.eAscuns(u"contracte"_s));
        QCOMPARE(e.toString(), u"Etichete(scolar, VERIDAN, 0 suprascrieri, 0 ascunse)"_s);
    }

    void tenantOverridesFromTheStandIn()
    {
        EticheteNotifier pod;
        awaitVoid(pod.pentruJudet(u"ss"_s));
        const Etichete &e = pod.state();
        QCOMPARE(pod.judetCod(), u"ss"_s);
        QCOMPARE(e.t(u"elev.pl"_s), u"sportivi"_s);
        QCOMPARE(e.tc(u"clasa.pl"_s), u"Grupe"_s);
        QCOMPARE(e.t(u"nota.sg"_s), u"notă"_s);
        QVERIFY(e.eSportiv());
        QVERIFY(e.eAscuns(u"contracte"_s));
        QVERIFY(!e.eAscuns(u"isj"_s));
        const auto sent = m_demo.server.last();
        QCOMPARE(sent.query.queryItemValue(u"judet"_s), u"ss"_s);
        // The county code travels twice, in the query and in this header, and the request carries
        // no login.
        QCOMPARE(sent.header("X-Judet"), QByteArray("ss"));
        QVERIFY(!sent.hasHeader("Authorization"));
    }

    void codeIsNormalisedAndNotAskedTwice()
    {
        EticheteNotifier pod;
        awaitVoid(pod.pentruJudet(u"  BC "_s));
        QCOMPARE(pod.judetCod(), u"bc"_s);
        QVERIFY(pod.state().eAscuns(u"contracte"_s));
        // The trimmed, lower-cased code equals the one already held, so no request goes out and
        // the count stays at 1.
        awaitVoid(pod.pentruJudet(u"bc"_s));
        QCOMPARE(m_demo.server.countPath(u"/cataloage/api/tenant.php"_s), 1);
        awaitVoid(pod.pentruJudet(QString()));
        QCOMPARE(pod.judetCod(), QString());
        QCOMPARE(pod.state(), Etichete{});
        // The empty code dropped the held county, so bc has to be fetched again and the count
        // rises to 2.
        awaitVoid(pod.pentruJudet(u"bc"_s));
        QCOMPARE(m_demo.server.countPath(u"/cataloage/api/tenant.php"_s), 2);
    }

    void failuresGiveTheDefault_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("data null") << 200 << QByteArray(R"({"success":true,"data":null})");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
        QTest::newRow("data a list") << 200 << QByteArray(R"({"data":[1]})");
        // The body would switch the profile to sportiv if it were read, so getting the default
        // shows that an error status discards it.
        QTest::newRow("HTTP error") << 500 << QByteArray(R"({"data":{"profil":"sportiv"}})");
    }
    void failuresGiveTheDefault()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_demo.server.injectFault(QString(), reply(status, body));
        EticheteNotifier pod;
        awaitVoid(pod.pentruJudet(u"cj"_s));
        QCOMPARE(pod.state(), Etichete{});
        // The default is then held for the county.
        QCOMPARE(pod.judetCod(), u"cj"_s);
    }

    void valuesAreReadByTheirText()
    {
        // Each entry tries one kind of value: null leaves the built-in text, an empty string is a
        // real override, the number 10 becomes "10". In the hidden list 7 becomes "7" and null is
        // dropped.
        m_demo.server.injectFault(QString(), reply(200, R"({"data":{
            "etichete":{"elev.pl":"cursanți","clasa.sg":null,"cadru.sg":"","nota.sg":10},
            "ascunse":["burse",7,null],"profil":null,"denumire_produs":"X"}})"));
        EticheteNotifier pod;
        awaitVoid(pod.pentruJudet(u"cj"_s));
        const Etichete &e = pod.state();
        QCOMPARE(e.t(u"elev.pl"_s), u"cursanți"_s);
        QCOMPARE(e.t(u"clasa.sg"_s), u"clasă"_s);
        QCOMPARE(e.t(u"cadru.sg"_s), QString());
        QCOMPARE(e.tc(u"cadru.sg"_s), QString());
        QCOMPARE(e.t(u"nota.sg"_s), u"10"_s);
        QCOMPARE(e.ascunse, (QSet<QString>{u"burse"_s, u"7"_s}));
        QCOMPARE(e.profil, u"scolar"_s);
        QCOMPARE(e.denumireProdus, u"X"_s);
        // The three overrides are elev.pl, cadru.sg and nota.sg; clasa.sg was null and is not
        // counted.
        QCOMPARE(e.toString(), u"Etichete(scolar, X, 3 suprascrieri, 2 ascunse)"_s);
    }

    void aLateReplyNeverReplacesANewerChoice()
    {
        m_demo.server.injectFault(QString(), reply(200, R"({"data":{"profil":"sportiv"}})", 150));
        EticheteNotifier pod;
        // The task starts running when called, so the cj request takes the delayed reply before bc
        // is asked for; bc then gets the server's own data.
        QCoro::Task<> first = pod.pentruJudet(u"cj"_s);
        awaitVoid(pod.pentruJudet(u"bc"_s));
        // Waits for the 150 ms reply to come in. Without this the checks below could pass before
        // the late answer had any chance to overwrite bc.
        awaitVoid(std::move(first));
        QCOMPARE(pod.judetCod(), u"bc"_s);
        QVERIFY(!pod.state().eSportiv());
        QVERIFY(pod.state().eAscuns(u"contracte"_s));
    }
};

QTEST_GUILESS_MAIN(TstEtichete)
#include "tst_etichete.moc"
