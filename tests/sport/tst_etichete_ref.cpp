/*
 * Tests the reference a screen reads its labels through: the first read subscribes the screen to
 * label changes, later changes call its redraw callback, and the subscription ends with either the
 * screen or the reference. All tests drive the one notifier returned by etichetePod(), whose
 * county outlives a single test.
 */
#include "sport/etichete_ref.h"

#include "sport/etichete.h"
#include "support/demo_fixture.h"

#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// A screen that words itself through the reference and counts its redraws.
class EcranDeProba : public QObject
{
public:
    EcranDeProba() : etichete(this, [this] { ++redesenari; }) {}
    EticheteRef etichete;
    int redesenari = 0;
};

class TestEticheteRef : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    // Sends QStandardPaths to test locations, apart from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Returns the shared notifier to the built-in labels. A county left by the previous test would
    // break the "elevi" checks, and choosing that same county again would bring no change to
    // redraw for.
    void init() { awaitVoid(etichetePod().pentruJudet(QString())); }

    void readsTheHeldWording()
    {
        EcranDeProba ecran;
        QCOMPARE(ecran.etichete.t(u"elev.pl"_s), u"elevi"_s);
        QCOMPARE(ecran.etichete.tc(u"elev.pl"_s), u"Elevi"_s);
        QVERIFY(!ecran.etichete.eSportiv());

        awaitVoid(etichetePod().pentruJudet(u"ss"_s));
        // The same reference follows the change: it reads the current labels at each call instead
        // of keeping a copy.
        QCOMPARE(ecran.etichete.t(u"elev.pl"_s), u"sportivi"_s);
        QCOMPARE(ecran.etichete.tc(u"elev.pl"_s), u"Sportivi"_s);
        QVERIFY(ecran.etichete.eSportiv());
    }

    void firstReadSubscribes_data()
    {
        QTest::addColumn<int>("citire");
        QTest::newRow("t") << 0;
        QTest::newRow("tc") << 1;
        QTest::newRow("eSportiv") << 2;
    }
    void firstReadSubscribes()
    {
        QFETCH(int, citire);
        EcranDeProba ecran;
        awaitVoid(etichetePod().pentruJudet(u"bc"_s));
        QCOMPARE(ecran.redesenari, 0);   // nothing read yet: not watching
        QVERIFY(!ecran.etichete.abonat());

        // Each row makes a different method the first read, since any of the three has to
        // subscribe on its own.
        if (citire == 0)
            ecran.etichete.t(u"clasa.sg"_s);
        else if (citire == 1)
            ecran.etichete.tc(u"clasa.sg"_s);
        else
            ecran.etichete.eSportiv();
        // Reading again while redrawing does not subscribe twice.
        ecran.etichete.t(u"clasa.pl"_s);
        QVERIFY(ecran.etichete.abonat());

        awaitVoid(etichetePod().pentruJudet(u"ss"_s));
        // Two reads came before this single change; one subscription per read would have given 2.
        QCOMPARE(ecran.redesenari, 1);
        awaitVoid(etichetePod().pentruJudet(QString()));
        QCOMPARE(ecran.redesenari, 2);
    }

    void noRedrawAfterTheScreenGoes()
    {
        // The counter lives outside the screen so that it can still be checked after the screen is
        // destroyed.
        int redesenari = 0;
        auto ecran = std::make_unique<QObject>();
        EticheteRef ref(ecran.get(), [&redesenari] { ++redesenari; });
        ref.t(u"elev.sg"_s);
        ecran.reset();
        awaitVoid(etichetePod().pentruJudet(u"ss"_s));
        QCOMPARE(redesenari, 0);
        // Reading after the screen went does not subscribe again.
        QCOMPARE(ref.t(u"elev.pl"_s), u"sportivi"_s);
        QVERIFY(!ref.abonat());
    }

    void noRedrawAfterTheReferenceGoes()
    {
        QObject ecran;
        int redesenari = 0;
        // Held by pointer so that the reference can be destroyed while the screen is still alive,
        // the reverse of the previous test.
        auto ref = std::make_unique<EticheteRef>(&ecran, [&redesenari] { ++redesenari; });
        ref->t(u"elev.sg"_s);
        ref.reset();
        awaitVoid(etichetePod().pentruJudet(u"ss"_s));
        QCOMPARE(redesenari, 0);
    }
};

QTEST_MAIN(TestEticheteRef)
#include "tst_etichete_ref.moc"
