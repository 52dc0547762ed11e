// The canteen's stand-in answers a school unit's own account only, and only about the
// unit's own records, so that the client's refusals are tested against refusals.

#include "cantina_stand_in_fixture.h"
#include "demo_server/handlers/cantina_bani.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks which accounts reach the canteen's payers, how payers are saved, searched, deleted and
// reported, and how amounts are read into bani. Each test asks tokenCantina for its own account
// and passes the token to cere, which sends one action. There is no init, so the store in
// m_fixture lives on from one test to the next, in the order they are declared. A test that counts
// records must therefore reset the store or rely on what the earlier ones left.
class TstCantinaStandIn : public QObject
{
    Q_OBJECT
    DemoFixture m_fixture;

    // A unit of 0 means an account with no unit. The cnp is passed for teacher and pupil accounts
    // and stays empty for the others.
    QString tokenCantina(const QString &tip, int unitate, const QString &cnp = {})
    {
        return cantina_stand_in::token(m_fixture, tip, unitate, cnp);
    }

    net::HttpReply cere(const QString &token, const QString &action, const QJsonObject &body = {})
    {
        return cantina_stand_in::cere(m_fixture, token, action, body);
    }

    // Missing keys turn into empty objects and arrays, so a refusal and an empty list look the
    // same to the caller.
    QJsonArray clientiCantina(const QString &token, const QJsonObject &filtre = {})
    {
        return cere(token, u"cantina_clienti"_s, filtre).object().value(u"data"_s).toObject().value(u"clienti"_s).toArray();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void onlyASchoolUnitReachesTheCanteen_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("unitate");
        QTest::addColumn<QString>("cnp");
        // The same account type that is accepted with unit 101 is refused without a unit; the next
        // two rows have the unit but another type.
        QTest::newRow("inspectorate") << u"veridan3"_s << 0 << QString();
        QTest::newRow("teacher") << u"cadre"_s << 101 << u"2810309044566"_s;
        QTest::newRow("pupil") << u"elev"_s << 101 << u"6090315047891"_s;
    }
    void onlyASchoolUnitReachesTheCanteen()
    {
        QFETCH(QString, tip);
        QFETCH(int, unitate);
        QFETCH(QString, cnp);
        const QString t = tokenCantina(tip, unitate, cnp);
        for (const QString &action : {u"cantina_clienti"_s, u"cantina_client_get"_s, u"cantina_client_save"_s,
                                      u"cantina_client_del"_s, u"cantina_elevi_cauta"_s, u"cantina_propunere"_s,
                                      u"cantina_raport_clienti_elevi"_s}) {
            // One body serves the whole list, with a payer id, a search text and a message, so
            // that the actions reading these can't blame a missing field for the refusal.
            const QJsonObject body{{u"id_client"_s, 1}, {u"q"_s, u"Io"_s}, {u"mesaj"_s, u"x"_s}};
            QCOMPARE(cere(t, action, body).status, 403);
        }
    }

    // Another unit's payer is refused, whatever the action; its pupils are not found.
    void anotherUnitsRecordsAreRefused()
    {
        const QString t = tokenCantina(u"veridan3"_s, 101);
        QCOMPARE(cere(t, u"cantina_client_get"_s, {{u"id_client"_s, 9}}).status, 403);
        QCOMPARE(cere(t, u"cantina_client_del"_s, {{u"id_client"_s, 9}}).status, 403);
        // The body is otherwise complete for a person, which leaves the foreign id as the reason
        // for the refusal.
        QCOMPARE(cere(t, u"cantina_client_save"_s, {{u"id_client"_s, 9}, {u"tip"_s, u"PF"_s}, {u"nume"_s, u"X"_s},
                                                    {u"adresa"_s, u"Y"_s}}).status, 403);
        // There is no id_client, so this would add a new payer to the unit; the pupil from another
        // unit is what refuses it.
        const QJsonObject legareStraina{{u"tip"_s, u"PF"_s}, {u"nume"_s, u"X"_s}, {u"adresa"_s, u"Y"_s},
                                        {u"elevi"_s, QJsonArray{QJsonObject{{u"id_elev_siiir"_s, 4001}}}}};
        QCOMPARE(cere(t, u"cantina_client_save"_s, legareStraina).status, 403);
        // A search isn't refused for a foreign pupil; it just finds nothing.
        const QJsonArray elevi = cere(t, u"cantina_elevi_cauta"_s, {{u"q"_s, u"Lungu"_s}}).object()
                                     .value(u"data"_s).toObject().value(u"elevi"_s).toArray();
        QVERIFY(elevi.isEmpty());
        for (const QJsonValue &c : clientiCantina(t))
            QVERIFY(c.toObject().value(u"id_client"_s).toInt() != 9);
    }

    // A save names a person, replaces the links; a delete keeps the record out of the lists.
    void savesReplaceLinksAndDeletesHide()
    {
        const QString t = tokenCantina(u"veridan3"_s, 101);
        // For a person the sent denumire is dropped and the name is built from nume, initiala and
        // prenume, giving "Enache T. Vlad" below.
        const QJsonObject nou{{u"tip"_s, u"PF"_s}, {u"nume"_s, u"Enache"_s}, {u"initiala"_s, u"T."_s},
                              {u"prenume"_s, u"Vlad"_s}, {u"adresa"_s, u"Str. 1"_s}, {u"denumire"_s, u"ignorat"_s},
                              {u"elevi"_s, QJsonArray{QJsonObject{{u"id_elev_siiir"_s, 5}}, QJsonObject{{u"id_elev_siiir"_s, 6}}}}};
        const int id = cere(t, u"cantina_client_save"_s, nou).object().value(u"data"_s).toObject().value(u"id_client"_s).toInt();
        QVERIFY(id > 0);
        QJsonObject relegat = nou;
        relegat.insert(u"id_client"_s, id);
        // The first save linked pupils 5 and 6. Sending only 5 must remove 6, so the array is the
        // full new set, not an addition.
        relegat.insert(u"elevi"_s, QJsonArray{QJsonObject{{u"id_elev_siiir"_s, 5}}});
        QCOMPARE(cere(t, u"cantina_client_save"_s, relegat).status, 200);
        const QJsonObject get = cere(t, u"cantina_client_get"_s, {{u"id_client"_s, id}}).object().value(u"data"_s).toObject();
        QCOMPARE(get.value(u"denumire"_s).toString(), u"Enache T. Vlad"_s);
        QCOMPARE(get.value(u"elevi"_s).toArray().size(), 1);
        // Only the pupil's id was sent; the server looks the name up.
        QCOMPARE(get.value(u"elevi"_s).toArray().at(0).toObject().value(u"elev_nume"_s).toString(), u"Dinu C. Andrei"_s);

        // Lower-case text finds the capitalised name. A single hit also shows that the second save
        // updated the payer instead of adding another.
        QCOMPARE(clientiCantina(t, {{u"q"_s, u"enache"_s}}).size(), 1);
        QCOMPARE(cere(t, u"cantina_client_del"_s, {{u"id_client"_s, id}}).status, 200);
        QVERIFY(clientiCantina(t, {{u"q"_s, u"enache"_s}}).isEmpty());
        QCOMPARE(cere(t, u"cantina_client_get"_s, {{u"id_client"_s, id}}).status, 404);
        QCOMPARE(clientiCantina(t, {{u"tip"_s, u"PJ"_s}}).size(), 1);
    }

    // The pupils-per-payer report: every payer of the unit with its pupils, or the one asked
    // for; another unit's payer is refused and a deleted one is not found.
    void pupilsPerPayerReport()
    {
        // The earlier tests have written to the shared store, and the totals below hold for the
        // demo data alone.
        m_fixture.server.store() = demo::DemoStore();
        const QString t = tokenCantina(u"veridan3"_s, 101);
        const QJsonObject toti = cere(t, u"cantina_raport_clienti_elevi"_s).object().value(u"data"_s).toObject();
        QCOMPARE(toti.value(u"total_clienti"_s).toInt(), 3);
        QCOMPARE(toti.value(u"total_elevi"_s).toInt(), 3);
        const QJsonArray clienti = toti.value(u"clienti"_s).toArray();
        QCOMPARE(clienti.size(), 3);
        const QJsonObject pf = clienti.at(1).toObject();
        QCOMPARE(pf.value(u"tip"_s).toString(), u"PF"_s);
        QCOMPARE(pf.value(u"nume_afisat"_s).toString(), u"Vasilescu Elena"_s);
        QCOMPARE(pf.value(u"identificator"_s).toString(), u"2880415041128"_s);
        QCOMPARE(pf.value(u"elevi"_s).toArray().size(), 2);
        for (const QString &cheie : {u"elev_nume"_s, u"elev_clasa"_s, u"elev_cnp"_s})
            QVERIFY(!pf.value(u"elevi"_s).toArray().at(0).toObject().value(cheie).toString().isEmpty());
        const QJsonObject pj = clienti.at(2).toObject();
        QCOMPARE(pj.value(u"tip"_s).toString(), u"PJ"_s);
        QCOMPARE(pj.value(u"nume_afisat"_s).toString(), u"Demo Catering SRL"_s);
        // A payer without pupils is still listed and counted: 3 payers, though this one adds none
        // to total_elevi.
        QVERIFY(pj.value(u"elevi"_s).toArray().isEmpty());

        const QJsonObject unul =
            cere(t, u"cantina_raport_clienti_elevi"_s, {{u"id_client"_s, 1}}).object().value(u"data"_s).toObject();
        QCOMPARE(unul.value(u"total_clienti"_s).toInt(), 1);
        QCOMPARE(unul.value(u"clienti"_s).toArray().at(0).toObject().value(u"nume_afisat"_s).toString(),
                 u"Ionescu C. Andrei"_s);
        QCOMPARE(cere(t, u"cantina_raport_clienti_elevi"_s, {{u"id_client"_s, 9}}).status, 403);
        QCOMPARE(cere(t, u"cantina_client_del"_s, {{u"id_client"_s, 3}}).status, 200);
        // The deleted payer is now 404, and the full report goes from 3 payers to 2.
        QCOMPARE(cere(t, u"cantina_raport_clienti_elevi"_s, {{u"id_client"_s, 3}}).status, 404);
        QCOMPARE(cere(t, u"cantina_raport_clienti_elevi"_s).object().value(u"data"_s).toObject()
                     .value(u"total_clienti"_s).toInt(), 2);
    }

    void anEmptyProposalIsRefused()
    {
        const QString t = tokenCantina(u"veridan3"_s, 101);
        // Spaces and line breaks alone count as an empty message. The subject is the same in both
        // calls, so the message alone decides.
        const net::HttpReply gol = cere(t, u"cantina_propunere"_s, {{u"subiect"_s, u"Altă propunere"_s}, {u"mesaj"_s, u" \n "_s}});
        // The default of true makes a reply without a success key fail here instead of passing as
        // a refusal.
        QCOMPARE(gol.object().value(u"success"_s).toBool(true), false);
        QCOMPARE(cere(t, u"cantina_propunere"_s, {{u"subiect"_s, u"Altă propunere"_s}, {u"mesaj"_s, u"Banca X"_s}}).status, 200);
        // Only the accepted proposal is stored. The count needs a store with no proposals in it,
        // so a test that adds one must not run earlier without a reset.
        QCOMPARE(m_fixture.server.store().list(u"cantina"_s, u"propuneri"_s).size(), 1);
    }

    void exactBani_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<qint64>("bani");
        QTest::newRow("comma") << QJsonValue(u"12,5"_s) << qint64(1250);
        // As a double, 1.005 is slightly less than 1.005, and times 100 it gives
        // 100.49999999999999, which rounds to 100. Getting 101 takes rounding by the decimal
        // digits.
        QTest::newRow("double 1.005") << QJsonValue(1.005) << qint64(101);
        QTest::newRow("negative") << QJsonValue(u"-3"_s) << qint64(-300);
        QTest::newRow("unreadable") << QJsonValue(u"abc"_s) << qint64(-1);
    }
    void exactBani()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(qint64, bani);
        // An amount that can't be read comes back without a value and is shown here as -1. That is
        // also what -0.01 lei would give, so a row with that amount could not be told apart.
        QCOMPARE(demo::cantina_bani::bani(valoare).value_or(-1), bani);
        // The way back must lose nothing: 1250 bani become 12.5 lei and 1250 again. Negative rows
        // are skipped, since -1 may stand for no amount.
        if (bani >= 0)
            QCOMPARE(qRound64(demo::cantina_bani::lei(bani).toDouble() * 100), bani);
    }
};

QTEST_GUILESS_MAIN(TstCantinaStandIn)
#include "tst_cantina_stand_in.moc"
