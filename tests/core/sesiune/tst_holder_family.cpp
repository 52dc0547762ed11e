#include "core/sesiune/holder.h"
#include "support/demo_fixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// What the server holds per class; a load reads it when it starts and answers later.
struct Catalog
{
    std::map<int, QString> names;
    int loads = 0;
};

struct ClassState
{
    bool loading = true; // nothing loaded yet
    QString name;
};

class ClassNotifier final : public Holder<ClassState>
{
public:
    ClassNotifier(int id, Catalog &catalog) : m_id(id), m_catalog(catalog) { build(); }

protected:
    void build() override
    {
        ++m_catalog.loads;
        publish({true, {}});
        const QString name = m_catalog.names[m_id];
        const quint64 started = generation();
        QTimer::singleShot(20, this, [this, name, started] {
            if (started != generation())
                return; // a newer build superseded this load
            publish({false, name});
        });
    }

private:
    int m_id;
    Catalog &m_catalog;
};

// A holder that does not load: invalidating it only returns it to where it started.
struct CounterState
{
    int value = 7;
};
class CounterNotifier final : public Holder<CounterState>
{
public:
    void add() { publish({state().value + 1}); }
};

} // namespace

class TstHolderFamily : public QObject
{
    Q_OBJECT

    Catalog m_catalog;
    std::unique_ptr<HolderFamily<int, ClassNotifier>> m_family;

    static bool loaded(const std::shared_ptr<ClassNotifier> &h) { return !h->state().loading; }

private Q_SLOTS:
    void init()
    {
        m_catalog = Catalog{{{1, u"5A"_s}, {2, u"6B"_s}, {3, u"7C"_s}}, 0};
        m_family = std::make_unique<HolderFamily<int, ClassNotifier>>(
            [this](const int &id) { return std::make_unique<ClassNotifier>(id, m_catalog); });
    }

    void oneKeyReloadsInPlace()
    {
        auto first = m_family->watch(1);
        auto second = m_family->watch(2);
        QTRY_VERIFY(loaded(first) && loaded(second));
        QStringList seen;
        QObject screen;
        first->watch(&screen, [&seen](const ClassState &s) { seen << (s.loading ? u"…"_s : s.name); });

        m_catalog.names[1] = u"5A redenumită"_s;
        m_catalog.names[2] = u"6B redenumită"_s;
        m_family->invalidate(1);
        QTRY_VERIFY(loaded(first));
        // The same holder, so a screen keeps its pointer and its connection.
        QCOMPARE(m_family->watch(1), first);
        QCOMPARE(first->state().name, u"5A redenumită"_s);
        QCOMPARE(seen.last(), u"5A redenumită"_s);
        QVERIFY(seen.contains(u"…"_s));
        // Only that argument: the other class keeps what it had, without a new load.
        QCOMPARE(second->state().name, u"6B"_s);
        QCOMPARE(m_catalog.loads, 3);
    }

    void allKeysReload()
    {
        auto first = m_family->watch(1);
        auto second = m_family->watch(2);
        {
            auto dropped = m_family->watch(3);
        }
        QVERIFY(!m_family->holds(3));
        QTRY_VERIFY(loaded(first) && loaded(second));
        m_catalog.names = {{1, u"X"_s}, {2, u"Y"_s}, {3, u"Z"_s}};
        m_family->invalidateAll();
        QTRY_VERIFY(loaded(first) && loaded(second));
        QCOMPARE(first->state().name, u"X"_s);
        QCOMPARE(second->state().name, u"Y"_s);
        // No one watched 3: nothing was built for it; the next watch starts afresh.
        QCOMPARE(m_catalog.loads, 5);
        QVERIFY(!m_family->holds(3));
        m_family->invalidate(3);
        QCOMPARE(m_catalog.loads, 5);
    }

    // A load that was under way when the holder was invalidated must not land after it.
    void aStaleLoadIsDropped()
    {
        auto holder = m_family->watch(1);
        QStringList seen;
        holder->watch(this, [&seen](const ClassState &s) {
            if (!s.loading)
                seen << s.name;
        });
        m_catalog.names[1] = u"nou"_s;
        m_family->invalidate(1); // the first load, which read "5A", is still waiting
        QTRY_VERIFY(loaded(holder));
        QVERIFY(test_fixture::dupaPauza(std::chrono::milliseconds(20)));
        QCOMPARE(seen, QStringList{u"nou"_s});
        QCOMPARE(holder->state().name, u"nou"_s);
    }

    // Watchers redraw during the invalidation: one lets go of its holder, one watches another
    // argument. The family's loop must survive both.
    void watchersChangeTheFamilyWhileItInvalidates()
    {
        auto first = m_family->watch(1);
        auto second = m_family->watch(2);
        std::shared_ptr<ClassNotifier> third;
        QObject screen;
        first->watch(&screen, [&](const ClassState &) {
            second.reset();
            if (!third)
                third = m_family->watch(3);
        });
        m_family->invalidateAll();
        QVERIFY(!m_family->holds(2));
        QVERIFY(m_family->holds(3));
        QTRY_VERIFY(loaded(first) && loaded(third));
        QCOMPARE(third->state().name, u"7C"_s);
    }

    void aHolderWithoutLoadingGoesBackToItsStart()
    {
        CounterNotifier counter;
        counter.add();
        counter.add();
        QSignalSpy changes(&counter, &HolderBase::changed);
        counter.invalidate();
        QCOMPARE(counter.state().value, 7);
        QCOMPARE(counter.previous().value, 9);
        QCOMPARE(changes.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstHolderFamily)
#include "tst_holder_family.moc"
