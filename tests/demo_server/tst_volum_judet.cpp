// The volume mode's county: as many units as asked up to a county's 400, and the HR service,
// the inspectorate's accounts and the orders read them through the client's operations.

#include "core/api_service.h"
#include "core/mru/unitati_mru.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/demo_store.h"
#include "demo_server/volum/volum.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts the entries of the county list in the "mru_machete" document. A document without that
// list counts as 0, since an absent value turns into an empty array.
qsizetype unitatiJudetVolum(const demo::DemoStore &store)
{
    return store.document(u"mru_machete"_s).value(u"unitati_judet"_s).toArray().size();
}

} // namespace

class TstVolumJudet : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    // "n" is what volumJudet is asked for and "adaugate" what it must add: the two agree up to
    // 400, and 5000 still adds 400.
    void theCountyGrowsUpToFourHundredUnits_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("adaugate");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("fewer than a county") << 37 << 37;
        QTest::newRow("a county") << 400 << 400;
        QTest::newRow("a school's size") << 5000 << 400;
    }
    void theCountyGrowsUpToFourHundredUnits()
    {
        QFETCH(int, n);
        QFETCH(int, adaugate);
        // Each row gets a store of its own, so the units of one row don't count in the next or in
        // the server's store used below.
        demo::DemoStore store;
        // Both counts are taken before the growth because the checks are on the difference; what
        // the store holds from the start doesn't matter.
        const qsizetype inainte = unitatiJudetVolum(store);
        const qsizetype conturi = store.list(u"isj_admin"_s, u"utilizatori"_s).size();
        demo::volumJudet(store, n);
        QCOMPARE(unitatiJudetVolum(store), inainte + adaugate);
        QCOMPARE(store.list(u"isj_admin"_s, u"utilizatori"_s).size(), conturi + adaugate);
        // Every unit once, in the list and in the register.
        QSet<int> ids;
        const QJsonObject registru = store.document(u"mru_unitati"_s).value(u"unitati"_s).toObject();
        for (const QJsonValue &v : store.document(u"mru_machete"_s).value(u"unitati_judet"_s).toArray()) {
            const int id = v.toObject().value(u"id_unit_sc"_s).toInt();
            ids.insert(id);
            // Ids below 2000 still count for uniqueness but are not looked up in the register.
            if (id >= 2000)
                QVERIFY2(registru.contains(QString::number(id)), qPrintable(QString::number(id)));
        }
        // A set drops repeats, so equal sizes prove that no id comes twice.
        QCOMPARE(ids.size(), unitatiJudetVolum(store));
    }

    void theServicesReadTheCountyAtItsSize()
    {
        // This is the running server's own store, by reference, so the units added here are what
        // the client then reads.
        demo::DemoStore &store = m_demo.server.store();
        const qsizetype inainte = unitatiJudetVolum(store);
        demo::volumJudet(store, 400);
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        const QList<QJsonObject> unitati = await(ApiService::instance().mruUnitati(5));
        QCOMPARE(unitati.size(), inainte + 400);
        int blocate = 0;
        int cuCatedre = 0;
        for (const QJsonObject &u : unitati) {
            if (unitati_mru::idUnitate(u) < 2000)
                continue;
            blocate += unitati_mru::flag(u, u"blocat");
            // An active unit has two to four chairs this year, an inactive one none.
            const int catedre = unitati_mru::catedre(u);
            // A unit must match its own flag, so the count of units with chairs below is also the
            // count of active ones.
            QVERIFY(unitati_mru::flag(u, u"valid") ? catedre >= 2 && catedre <= 4 : catedre == 0);
            cuCatedre += catedre > 0;
        }
        // 400 / 3 is 133.3; 134 means the count starts with the first unit: positions 0, 3, ...
        // 399.
        QCOMPARE(blocate, 134);                // every third
        // 400 / 25 = 16 inactive units, which leaves 384 with chairs.
        QCOMPARE(cuCatedre, 400 - 16);         // one in 25 is inactive
        // The allocations' list leaves out the inactive units without chairs.
        int listate = 0;
        for (const QJsonObject &u : unitati_mru::listaIncadrari(unitati, false, QString()))
            listate += unitati_mru::idUnitate(u) >= 2000;
        QCOMPARE(listate, 400 - 16);

        // The accounts and orders are read under the isjAdmin module, so a second login comes
        // before them.
        QVERIFY(await(authProvider().loginDirect(u"isjadmin"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::isjAdmin)));
        const QList<QJsonObject> conturi = await(ApiService::instance().isjAdminUtilizatori());
        QSet<QString> utilizatori;
        for (const QJsonObject &c : conturi)
            utilizatori.insert(c.value(u"userul2"_s).toString());
        // Two accounts with the same user name, or two without one, would make the set smaller
        // than the list.
        QCOMPARE(utilizatori.size(), conturi.size());
        QVERIFY(conturi.size() >= 400);
        const QJsonObject comenzi = await(ApiService::instance().isjAdminActeComenzi());
        // 800 is two orders for each of the 400 added units; a lower bound leaves room for others.
        QVERIFY(comenzi.value(u"comenzi"_s).toArray().size() >= 800);
    }
};

QTEST_MAIN(TstVolumJudet)
#include "tst_volum_judet.moc"
