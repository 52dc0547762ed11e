/*
 * Checks how the school-year notifier turns the server's list into state: sorted by id from high
 * to low, with one year selected and labelled. The tests inject a reply for the years' action,
 * await load() and read state(). A load picks the selection afresh, taking the year marked current
 * or else the highest id, while failed loads leave the earlier state usable. The API object is
 * shared by all tests, but each run gets a new notifier.
 */
#include "core/api/api_conturi.h"
#include "core/sesiune/an_scolar_provider.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class AniScolariApi final : public ApiConturi
{
public:
    // ApiCore is a virtual base, so the most derived class has to construct it; ApiConturi cannot
    // pass the address on.
    explicit AniScolariApi(QString base) : ApiCore(std::move(base)) {}
};

// The stand-in's answer to the years' read with these records.
demo::Fault aniRaspuns(const QByteArray &ani)
{
    // The caller gives only the JSON array; the two closing braces end the data object and the
    // reply around it.
    return test_fixture::fault(200, R"({"success":true,"data":{"ani":)" + ani + "}}");
}

// Ids become numbers in list order. A text "12" gives 12 and a missing id gives 0, which is why
// one row expects a 0.
QList<int> iduri(const AnScolarState &state)
{
    QList<int> out;
    for (const QJsonObject &an : state.ani)
        out.append(an.value(u"id_an_scolar"_s).toVariant().toInt());
    return out;
}

} // namespace

class TstAnScolarProvider : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<AniScolariApi> m_api;
    // Declared after the API object it is built on, so it is destroyed first.
    std::unique_ptr<AnScolarNotifier> m_ani;

    // The fault has to be in place before the load, which then consumes it.
    void incarca(const QByteArray &ani)
    {
        m_demo.server.injectFault(u"an_scolar"_s, aniRaspuns(ani));
        awaitVoid(m_ani->load());
    }

private Q_SLOTS:
    void initTestCase() { m_api = std::make_unique<AniScolariApi>(m_demo.baseUrl()); }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        // A new notifier for each row keeps the selection of one row from showing up in the next.
        m_ani = std::make_unique<AnScolarNotifier>(*m_api);
    }

    void sortsAndSelects_data()
    {
        QTest::addColumn<QByteArray>("ani");
        QTest::addColumn<QList<int>>("ordine");
        QTest::addColumn<int>("selectat");
        QTest::addColumn<int>("an");
        QTest::addColumn<bool>("deschis");
        QTest::addColumn<QString>("eticheta");
        // Ids 5, 7, 6 are sorted to 7, 6, 5. Id 6 carries the mark and is selected over 7, and its
        // year 2024 gives the label 2024/2025.
        QTest::newRow("the current year, not the highest")
            << QByteArray(R"([{"id_an_scolar":5,"an":2025,"an_curent":0},)"
                          R"({"id_an_scolar":7,"an":2026},{"id_an_scolar":6,"an":2024,"an_curent":1,"catalog_deschis":1}])")
            << QList<int>{7, 6, 5} << 6 << 2024 << true << u"2024/2025"_s;
        QTest::newRow("no current year: the highest id")
            << QByteArray(R"([{"id_an_scolar":3,"an":2023},{"id_an_scolar":4,"an":2024}])")
            << QList<int>{4, 3} << 4 << 2024 << false << u"2024/2025"_s;
        // Ids are compared as numbers: as texts, "7" would come before "12" in this order. The
        // current mark is accepted as the text "1", but catalog_deschis as text reads as closed.
        QTest::newRow("ids and the current mark as texts")
            << QByteArray(R"([{"id_an_scolar":"7","an":"2025","an_curent":"1","catalog_deschis":"1"},)"
                          R"({"id_an_scolar":"12","an":"2026"}])")
            << QList<int>{12, 7} << 7 << 2025 << false << u"2025/2026"_s;
        // The missing id counts as 0, so it sorts below 2 and is not selected.
        QTest::newRow("a missing id sorts last")
            << QByteArray(R"([{"an":2020},{"id_an_scolar":2,"an":2021}])")
            << QList<int>{2, 0} << 2 << 2021 << false << u"2021/2022"_s;
    }
    void sortsAndSelects()
    {
        QFETCH(QByteArray, ani);
        QFETCH(QList<int>, ordine);
        QFETCH(int, selectat);
        QFETCH(int, an);
        QFETCH(bool, deschis);
        QFETCH(QString, eticheta);
        incarca(ani);
        const AnScolarState &s = m_ani->state();
        QCOMPARE(iduri(s), ordine);
        QCOMPARE(s.idSelectat, selectat);
        QCOMPARE(s.anSelectat, an);
        QCOMPARE(s.catalogDeschis, deschis);
        QCOMPARE(s.labelSelectat(), eticheta);
        QVERIFY(!s.isLoading);
        QCOMPARE(m_demo.server.last(u"an_scolar"_s).method, QByteArray("GET"));
    }

    // A reload picks the current year again over the user's earlier choice; other keys pass on.
    void reloadSelectsTheCurrentYearAgain()
    {
        const QByteArray ani = R"([{"id_an_scolar":2,"an":2024,"an_curent":1,"x":"y"},{"id_an_scolar":3,"an":2025}])";
        incarca(ani);
        // After sorting, the first entry is id 3, not the 2 that comes first in the reply.
        m_ani->selectAn(m_ani->state().ani.first());
        QCOMPARE(m_ani->state().idSelectat, 3);
        incarca(ani);
        QCOMPARE(m_ani->state().idSelectat, 2);
        QCOMPARE(m_ani->state().ani.last().value(u"x"_s).toString(), u"y"_s);
    }

    // Overlapping loads both land: the one that finishes last wins, and it re-selects over
    // a year chosen while it ran.
    void theLoadThatFinishesLastWins()
    {
        m_demo.server.injectFault(u"an_scolar"_s,
                                  test_fixture::fault(200, R"({"success":true,"data":{"ani":[{"id_an_scolar":8,"an":2027}]}})", 300));
        m_demo.server.injectFault(u"an_scolar"_s, aniRaspuns(R"([{"id_an_scolar":2,"an":2021},{"id_an_scolar":3,"an":2022}])"));
        QCoro::Task<> lent = m_ani->load();
        // Waits until the server is holding the slow request. Without this the second load could
        // arrive first and take the delayed answer meant for the other.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        awaitVoid(m_ani->load());
        QCOMPARE(iduri(m_ani->state()), (QList<int>{3, 2}));
        m_ani->selectAn(m_ani->state().ani.last());
        QCOMPARE(m_ani->state().idSelectat, 2);
        // A QCoro task can only be moved, so awaiting the stored one hands it over.
        awaitVoid(std::move(lent));
        QCOMPARE(iduri(m_ani->state()), QList<int>{8});
        QCOMPARE(m_ani->state().idSelectat, 8);
        QCOMPARE(m_ani->state().labelSelectat(), u"2027/2028"_s);
        QVERIFY(!m_ani->state().isLoading);
    }

    void failuresKeepTheListAndTheSelection_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty list") << 200 << QByteArray(R"({"success":true,"data":{"ani":[]}})");
        QTest::newRow("error status") << 500 << QByteArray(R"({"success":false})");
        // One bad element spoils the whole reply: the valid record with id 9 is not taken over
        // either.
        QTest::newRow("an element that is not a record")
            << 200 << QByteArray(R"({"success":true,"data":{"ani":[{"id_an_scolar":9,"an":2030},3]}})");
    }
    void failuresKeepTheListAndTheSelection()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        incarca(R"([{"id_an_scolar":4,"an":2024,"an_curent":1}])");
        m_demo.server.injectFault(u"an_scolar"_s, test_fixture::fault(status, body));
        // The load reports no exception for any of these rows; what shows the outcome is the
        // state, with the loading flag down again.
        awaitVoid(m_ani->load());
        const AnScolarState &s = m_ani->state();
        QCOMPARE(s.idSelectat, 4);
        QCOMPARE(s.labelSelectat(), u"2024/2025"_s);
        QVERIFY(!s.isLoading);
        // The empty list replaces the years, the selection stays; a failure keeps both.
        QCOMPARE(s.ani.size(), status == 200 && body.contains("[]") ? 0 : 1);
    }

    // Without any earlier year an empty list leaves the id at 0 and the label at a dash.
    void nothingSelectedShowsADash()
    {
        incarca("[]");
        QCOMPARE(m_ani->state().idSelectat, 0);
        QCOMPARE(m_ani->state().labelSelectat(), u"—"_s);
    }
};

QTEST_GUILESS_MAIN(TstAnScolarProvider)
#include "tst_an_scolar_provider.moc"
