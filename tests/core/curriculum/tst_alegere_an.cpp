/*
 * Drives AlegereAn in memory: seteazaAni loads the years and picks a start, alege and
 * deschideInAltAn move the choice, and reincarca keeps it. The label, the warning and the
 * earlier-year flag all follow from the chosen record. The identity joins a prefix, the chosen id
 * and a counter. Each slot builds its own object, so no choice or counter carries over.
 */
#include "core/curriculum/alegere_an.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

// The inspectorate's year choice: where a service starts, what the chosen year is called and
// warns of, and when the embedded panel is made anew.
class TstAlegereAn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnTheCurrentYear()
    {
        AlegereAn a;
        // Ids and flags come as text here and as bare numbers in the next slot; both forms must be
        // read.
        a.seteazaAni({obj(R"({"id_an_scolar":"3","an_scolar":"2023-2024","anterior":"1","avertisment":"Închis"})"),
                      obj(R"({"id_an_scolar":"5","an_scolar":"2025-2026","an_scolar_simplu":"2025/2026","an_curent":"1"})"),
                      obj(R"({"id_an_scolar":"6","an_scolar":"2026-2027","avertisment":""})")});
        QCOMPARE(a.idAles(), 5);
        // The label prefers an_scolar_simplu, while the list entry keeps an_scolar. Year 3 has no
        // simple form, so its label falls back to an_scolar.
        QCOMPARE(a._anEticheta(), u"2025/2026"_s);
        QCOMPARE(a.intrari().at(1).text, u"2025-2026"_s);
        QVERIFY(!a._anterior());
        QCOMPARE(a._avertisment(), QString());
        QCOMPARE(a.identitate(u"rap"_s), u"rap-5-0"_s);

        a.alege(3);
        QVERIFY(a._anterior());
        QCOMPARE(a._avertisment(), u"Închis"_s);
        QCOMPARE(a._anEticheta(), u"2023-2024"_s);
        a.alege(6);
        QCOMPARE(a._avertisment(), QString());
        // An id outside the list matches no record, so label and record turn empty instead of
        // staying on year 6.
        a.alege(42);
        QCOMPARE(a._anAles(), QJsonObject{});
        QCOMPARE(a._anEticheta(), QString());
    }

    void withoutACurrentYearStartsOnTheFirst()
    {
        AlegereAn a;
        a.seteazaAni({obj(R"({"id_an_scolar":3,"an_scolar":"2023-2024"})"), obj(R"({"id_an_scolar":"4"})")});
        QCOMPARE(a.idAles(), 3);
        QCOMPARE(a._anCurent(), QJsonObject{});
        QVERIFY(!a.ani().idCurent());
        QCOMPARE(a.ani().etichetaCurent(), QString());

        AlegereAn gol;
        gol.seteazaAni({});
        QVERIFY(gol.fara());
        QVERIFY(!gol.idAles());
        // With no year chosen the identity is wholly empty, without even its prefix.
        QCOMPARE(gol.identitate(u"lucr"_s), QString());
    }

    void reloadsKeepTheWorkAPickForgetsIt()
    {
        AlegereAn a;
        a.seteazaAni({obj(R"({"id_an_scolar":"5","an_curent":"1"})"), obj(R"({"id_an_scolar":"6"})")});
        a.deschideInAltAn(6, 77);
        QCOMPARE(a.identitate(u"lucr"_s), u"lucr-6-1"_s);
        QCOMPARE(a.lucrareInitiala(), 77);
        a.reincarca();
        QCOMPARE(a.identitate(u"lucr"_s), u"lucr-6-2"_s);
        QCOMPARE(a.lucrareInitiala(), 77);
        a.alege(5);
        QVERIFY(!a.lucrareInitiala());
        // The pick leaves the counter at 2; the year alone takes the identity from 6-2 to 5-2.
        QCOMPARE(a.identitate(u"rap"_s), u"rap-5-2"_s);
    }
};

QTEST_MAIN(TstAlegereAn)
#include "tst_alegere_an.moc"
