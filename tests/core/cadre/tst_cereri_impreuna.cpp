/*
 * Checks how several requests started together share one error report. A fake request answers or
 * throws after a chosen delay, a loader passes three of them through one CereriImpreuna, and the
 * table test compares the three lists and the error told. A failed request must give an empty list
 * without stopping the ones after it.
 */
#include "core/cadre/cereri_impreuna.h"

#include "foundation/api_errors.h"
#include "platform/system/app_error.h"
#include "support/demo_fixture.h"

#include <QList>
#include <QStandardPaths>
#include <QTest>

#include <chrono>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// One request of a load: after `ms` (0: at once) its numbers, or the failure named by `esec`
// ("app:…" a message to show, "invalid:…" an unreadable reply).
QCoro::Task<QList<int>> cerereImpreuna(int ms, QList<int> valoare, QString esec)
{
    // With 0 the coroutine does not suspend, so the request has already answered or failed by the
    // time it is awaited.
    if (ms > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    // The text after the prefix is the message: 4 characters are dropped for "app:" and 8 for
    // "invalid:".
    if (esec.startsWith(u"app:"_s))
        throw AppError(esec.mid(4));
    if (esec.startsWith(u"invalid:"_s))
        throw ApiRaspunsInvalid(esec.mid(8));
    co_return valoare;
}

struct RezultatImpreuna
{
    // One list per request, in the order awaited; a failed request leaves its list empty.
    QList<QList<int>> valori;
    std::optional<QString> eroare;
};

// Starts the three requests together, then awaits them in order, as the screens do.
QCoro::Task<RezultatImpreuna> incarcaImpreuna(QList<int> intarzieri, QStringList esecuri)
{
    // QCoro tasks start running when called, so the three delays overlap. Awaiting each one on its
    // own line here would turn this into a sequential load.
    auto a = cerereImpreuna(intarzieri.at(0), {1}, esecuri.at(0));
    auto b = cerereImpreuna(intarzieri.at(1), {2, 2}, esecuri.at(1));
    auto c = cerereImpreuna(intarzieri.at(2), {3, 3, 3}, esecuri.at(2));
    cadre::CereriImpreuna cereri;
    RezultatImpreuna r;
    // The order of these awaits, not the order of failing, decides which error is kept.
    QList<int> va = co_await cereri.valoare(std::move(a));
    QList<int> vb = co_await cereri.valoare(std::move(b));
    QList<int> vc = co_await cereri.valoare(std::move(c));
    r.valori = {va, vb, vc};
    // Read after the last await, or a failure of the third request would be missed.
    r.eroare = cereri.eroare();
    co_return r;
}

} // namespace

class TstCereriImpreuna final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void primaEroare_data()
    {
        QTest::addColumn<QList<int>>("intarzieri");
        QTest::addColumn<QStringList>("esecuri");
        QTest::addColumn<QList<QList<int>>>("valori");
        QTest::addColumn<QString>("eroare");   // empty: none told

        // The lists differ in length (1, 2 and 3 items), so values swapped between requests would
        // show.
        const QList<int> deIndata{0, 0, 0};
        QTest::newRow("all answer") << deIndata << QStringList{{}, {}, {}}
                                    << QList<QList<int>>{{1}, {2, 2}, {3, 3, 3}} << QString();
        QTest::newRow("the middle one fails: the others keep their values")
            << deIndata << QStringList{{}, u"app:Clasa nu mai există."_s, {}}
            << QList<QList<int>>{{1}, {}, {3, 3, 3}} << u"Clasa nu mai există."_s;
        QTest::newRow("two fail: the first is told")
            << deIndata << QStringList{u"app:Sesiune expirată."_s, {}, u"app:Eroare de server."_s}
            << QList<QList<int>>{{}, {2, 2}, {}} << u"Sesiune expirată."_s;
        // Told in the order the load reads them, not the order they fail in.
        QTest::newRow("the first fails last: still the one told")
            << QList<int>{40, 0, 0} << QStringList{u"app:Prima."_s, u"app:A doua."_s, {}}
            << QList<QList<int>>{{}, {}, {3, 3, 3}} << u"Prima."_s;
        QTest::newRow("an unreadable reply is worded as one")
            << deIndata << QStringList{{}, {}, u"invalid:\"note\" nu este o listă"_s}
            << QList<QList<int>>{{1}, {2, 2}, {}} << u"Răspuns invalid de la server: \"note\" nu este o listă"_s;
    }
    void primaEroare()
    {
        QFETCH(QList<int>, intarzieri);
        QFETCH(QStringList, esecuri);
        QFETCH(QList<QList<int>>, valori);
        QFETCH(QString, eroare);
        const RezultatImpreuna r = await(incarcaImpreuna(intarzieri, esecuri));
        QCOMPARE(r.valori, valori);
        QCOMPARE(r.eroare.value_or(QString()), eroare);
        // The comparison above treats no error and an empty message alike; this one tells them
        // apart.
        QCOMPARE(r.eroare.has_value(), !eroare.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCereriImpreuna)
#include "tst_cereri_impreuna.moc"
