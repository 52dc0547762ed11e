/*
 * Drives the statistics calls of a demo server through an API client and checks what is stored,
 * counted and deleted. Rows parsed from demo registers go in through the import calls, for bac by
 * session and for the 400 report by moment; the status, report and delete calls then work on what
 * was imported. The tests share one server, so init() empties the stored imports and builds a new
 * client before each of them. Within a test the order of calls matters, as later counts rest on
 * earlier imports.
 */
#include "core/api/api_conturi.h"
#include "core/api/api_rapoarte.h"
#include "core/statistici/cititor_import.h"
#include "support/demo_fixture.h"
#include "support/registre_statistici.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Joins two API parts in one client, so a test can import and ask for reports under the same
// session.
class ApiStatisticiTest final : public ApiConturi, public ApiRapoarte
{
public:
    // ApiCore is a virtual base of both parts, so this most derived class has to construct it; the
    // address reaches the one core they share.
    explicit ApiStatisticiTest(QString base) : ApiCore(std::move(base)) {}
};

QList<JsonOrdonat> eleviBac(int n)
{
    return import_stat::citesteBac(test_fixture::registruBacDemo(n)).valide;
}

QList<JsonOrdonat> elevi400(int n)
{
    return import_stat::citesteStat400(test_fixture::registru400Demo(n)).valide;
}

// Runs f and gives the message of the AppError it throws, or an empty text if it throws none.
// Other exceptions pass through and fail the test.
QString textErStandIn(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The stand-in keeps the imports per unit, year and session or moment, and counts them.
class TstStatisticiStandIn : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo, so it is destroyed first and the client never outlives the server it
    // talks to.
    std::unique_ptr<ApiStatisticiTest> m_api;

private Q_SLOTS:
    // QTest calls this before each test function. The document is read, only its "importuri" is
    // replaced by an empty object, and the whole is written back, so its other keys survive.
    void init()
    {
        m_demo.server.store().setDocument(u"statistici"_s, [this] {
            QJsonObject doc = m_demo.server.store().document(u"statistici"_s);
            doc.insert(u"importuri"_s, QJsonObject());
            return doc;
        }());
        m_api = std::make_unique<ApiStatisticiTest>(m_demo.baseUrl());
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }

    void bacSessionsAreKeptAndDeleted()
    {
        QJsonObject status = await(m_api->statBacStatus(5));
        QCOMPARE(status.value(u"sesiuni"_s).toArray().size(), 0);
        QCOMPARE(status.value(u"total"_s).toInt(), 0);
        // With nothing imported the report is refused with a message, while the status above
        // answers with zeros.
        QCOMPARE(textErStandIn([this] { await(m_api->getStatBacCap5(5, QString())); }),
                 u"Nu există rezultate bac importate pe acest an."_s);

        const QJsonObject importat = await(m_api->statBacImport(5, u"iulie"_s, eleviBac(6)));
        QCOMPARE(importat.value(u"imported"_s).toInt(), 6);
        QCOMPARE(importat.value(u"errors"_s).toArray().size(), 0);
        await(m_api->statBacImport(5, u"august"_s, eleviBac(2)));
        // Replacing a session keeps one import of it.
        await(m_api->statBacImport(5, u"august"_s, eleviBac(3)));
        // The total is 6 for July plus 3 for August; the first August import of 2 is gone. August
        // is listed first although July was imported first.
        status = await(m_api->statBacStatus(5));
        QCOMPARE(status.value(u"total"_s).toInt(), 9);
        QCOMPARE(status.value(u"sesiuni"_s).toArray().at(0).toObject(), (QJsonObject{{u"sesiunea"_s, u"august"_s}, {u"nr"_s, 3}}));
        QCOMPARE(await(m_api->statBacStatus(4)).value(u"total"_s).toInt(), 0);

        // The August candidates sat in July too: each counts once.
        const QJsonObject cap5 = await(m_api->getStatBacCap5(5, QString()));
        QCOMPARE(cap5.value(u"prezentati"_s).toObject().value(u"total"_s).toInt(), 5);
        QCOMPARE(cap5.value(u"reusiti"_s).toObject().value(u"total"_s).toInt(), 4);
        const QJsonObject dim = await(m_api->getStatBacDim(u"specializare"_s, QString(), 5));
        QCOMPARE(dim.value(u"randuri"_s).toArray().size(), 3);

        // A delete returns how many rows it removed: 6 for July leaves 3, and no session at all
        // removes what is left of the year.
        QCOMPARE(await(m_api->statBacSterge(5, u"iulie"_s)), 6);
        QCOMPARE(await(m_api->statBacStatus(5)).value(u"total"_s).toInt(), 3);
        QCOMPARE(await(m_api->statBacSterge(5, std::nullopt)), 3);
        QCOMPARE(await(m_api->statBacStatus(5)).value(u"sesiuni"_s).toArray().size(), 0);
    }

    void report400MomentsCountByLevelAndStructure()
    {
        QJsonObject status = await(m_api->stat400Status(5));
        QCOMPARE(status.value(u"momente"_s).toObject().value(u"inceput"_s).toObject().value(u"nr"_s).toInt(), 0);
        // A moment without an import has the count 0 and no "ultim" key at all, so its absence is
        // checked, not an empty text.
        QVERIFY(!status.value(u"momente"_s).toObject().value(u"inceput"_s).toObject().contains(u"ultim"_s));

        QList<JsonOrdonat> elevi = elevi400(9);
        elevi.append(elevi.first()); // a repeated CNP is an error of its row
        const QJsonObject importat = await(m_api->stat400Import(5, elevi, u"inceput"_s));
        QCOMPARE(importat.value(u"imported"_s).toInt(), 9);
        QCOMPARE(importat.value(u"errors"_s).toArray().size(), 1);
        status = await(m_api->stat400Status(5));
        const QJsonObject inceput = status.value(u"momente"_s).toObject().value(u"inceput"_s).toObject();
        QCOMPARE(inceput.value(u"nr"_s).toInt(), 9);
        QVERIFY(!inceput.value(u"ultim"_s).toString().isEmpty());
        QCOMPARE(status.value(u"momente"_s).toObject().value(u"sfarsit"_s).toObject().value(u"nr"_s).toInt(), 0);

        const QJsonObject toti = await(m_api->getStatDim(u"nationalitate"_s, QString(), 5, u"inceput"_s, u"primargimn"_s));
        QCOMPARE(toti.value(u"total"_s).toObject().value(u"total"_s).toInt(), 9);
        // The structure's name narrows the count to its own pupils, 3 of the 9.
        const QJsonObject sat = await(m_api->getStatDim(u"nationalitate"_s, u"Structura Sat Nou"_s, 5, u"inceput"_s,
                                                        u"primargimn"_s));
        QCOMPARE(sat.value(u"total"_s).toObject().value(u"total"_s).toInt(), 3);
        // A level without pupils gives an empty table, but a moment that was never imported is an
        // error, as the next check shows.
        const QJsonObject liceal = await(m_api->getStatDim(u"nationalitate"_s, QString(), 5, u"inceput"_s, u"liceal"_s));
        QCOMPARE(liceal.value(u"randuri"_s).toArray().size(), 0);
        QCOMPARE(textErStandIn([this] {
                     await(m_api->getStatDim(u"nationalitate"_s, QString(), 5, u"sfarsit"_s, u"primargimn"_s));
                 }),
                 u"Raportul 400 nu a fost importat pentru acest an și moment."_s);
        const QJsonObject varste = await(m_api->getStatVarsteNivel(QString(), 5, u"inceput"_s, u"primargimn"_s));
        QCOMPARE(varste.value(u"coloane"_s).toArray().size(), 9);
        QCOMPARE(varste.value(u"total_general"_s).toObject().value(u"t"_s).toInt(), 9);

        // Deleting a moment that holds nothing returns 0 and raises no error.
        QCOMPARE(await(m_api->stat400StergeAn(5, u"sfarsit"_s)), 0);
        QCOMPARE(await(m_api->stat400StergeAn(5, u"inceput"_s)), 9);
        QCOMPARE(await(m_api->stat400Status(5)).value(u"momente"_s).toObject().value(u"inceput"_s).toObject()
                     .value(u"nr"_s).toInt(), 0);
    }

    void largeImportsAreAccepted()
    {
        // Each of the 5000 rows carries 40 filler columns, to make the request body large.
        QList<JsonOrdonat> elevi;
        const JsonOrdonat model = elevi400(1).first();
        for (int i = 0; i < 5000; ++i) {
            JsonOrdonat e = model;
            for (int k = 0; k < 40; ++k)
                e.set(u"col_"_s + QString::number(k), u"valoare de umplutură"_s);
            // Birth days repeat after 3000 rows, and 3000 is a multiple of 1000, so rows 0 and
            // 3000 would get the same number; the added 7 parts them, as 0 and 7 on the same day.
            e.set(u"cnp"_s, test_fixture::cnpValid(5, QDate(2010, 1, 1).addDays(i % 3000), i % 1000 + (i / 3000) * 7));
            elevi.append(e);
        }
        const QJsonObject importat = await(m_api->stat400Import(5, elevi, u"sfarsit"_s));
        QVERIFY(importat.value(u"imported"_s).toInt() > 4000);
    }

    void otherUnitsAreRefused()
    {
        // Replaces the session set by init() with one of unit 401. The import must fail, and the
        // store that init() emptied must still be empty, so a refusal leaves nothing behind.
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 401, u"bc"_s), u"bc"_s, UserType::veridan3);
        QVERIFY(!textErStandIn([this] { await(m_api->statBacImport(5, u"iulie"_s, eleviBac(1))); }).isEmpty());
        QCOMPARE(m_demo.server.store().document(u"statistici"_s).value(u"importuri"_s).toObject().size(), 0);
    }
};

QTEST_MAIN(TstStatisticiStandIn)
#include "tst_statistici_stand_in.moc"
