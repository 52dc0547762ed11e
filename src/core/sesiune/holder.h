#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Application-wide state lives in holders. A holder publishes one immutable state value
// and tells its watchers when it changes; screens read `state()` and redraw in `watch`.
//
//     struct ContorState { int valoare = 0; };
//     class ContorNotifier final : public Holder<ContorState>
//     {
//     public:
//         void creste() { publish({state().valoare + 1}); }
//     };
//     ContorNotifier &contorProvider() { return appHolder<ContorNotifier>(); }
//
//     // in a screen: the connection ends with the screen
//     contorProvider().watch(this, [this](const ContorState &s) { m_eticheta->setNum(s.valoare); });
//
// A holder whose state depends on an argument comes from a `HolderFamily`: every screen
// that watches the same argument shares one holder, dropped when the last one lets go.
// `invalidate` makes a holder (or a family's, by argument or all) build its state anew.
//
// Holders run on the UI thread. A holder's own coroutine that outlives a co_await checks
// a QPointer to the holder first (a family's holder may be gone by then).
class HolderBase : public QObject
{
    Q_OBJECT
public:
    ~HolderBase() override;

Q_SIGNALS:
    void changed();

protected:
    HolderBase() = default;
};

template<typename State>
class Holder : public HolderBase
{
public:
    const State &state() const { return m_state; }
    // The state before the last change (the initial state until then).
    const State &previous() const { return m_previous; }

    // Calls `onChange` with each new state for as long as `context` lives.
    QMetaObject::Connection watch(const QObject *context, std::function<void(const State &)> onChange) const
    {
        return connect(this, &HolderBase::changed, context,
                       [this, onChange = std::move(onChange)] { onChange(m_state); });
    }

    // Forgets the state and builds it anew: back to the initial state, then `build()`. The
    // watchers stay connected and see both. A load still running from before is stale: its
    // holder compares `generation()` after its co_await and drops the reply.
    void invalidate()
    {
        ++m_generation;
        publish(m_initial);
        build();
    }

protected:
    explicit Holder(State initial = {}) : m_state(initial), m_previous(initial), m_initial(std::move(initial)) {}

    // Where a holder that loads its state starts loading; runs again at each invalidation.
    virtual void build() {}
    // Counts the invalidations: a load notes it when it starts.
    quint64 generation() const { return m_generation; }

    void publish(State next)
    {
        m_previous = std::move(m_state);
        m_state = std::move(next);
        Q_EMIT changed();
    }

private:
    State m_state;
    State m_previous;
    State m_initial;
    quint64 m_generation = 0;
};

// The one holder of its kind for the whole process, built on first use, never dropped.
template<typename H>
H &appHolder()
{
    static H *holder = new H; // lives for the process, like the connections it serves
    return *holder;
}

// Holders by argument, shared while watched and dropped with their last watcher.
//
//     HolderFamily<int, ClasaNotifier> clasaFamily([](int id) { return std::make_unique<ClasaNotifier>(id); });
//     m_clasa = clasaFamily.watch(idClasa);   // a std::shared_ptr member of the screen
template<typename Key, typename H>
class HolderFamily
{
public:
    using Factory = std::function<std::unique_ptr<H>(const Key &)>;
    explicit HolderFamily(Factory make) : m_make(std::move(make)) {}

    std::shared_ptr<H> watch(const Key &key)
    {
        std::erase_if(m_live, [](const auto &entry) { return entry.second.expired(); });
        if (auto alive = m_live[key].lock())
            return alive;
        std::shared_ptr<H> fresh(m_make(key));
        m_live[key] = fresh;
        return fresh;
    }

    // Whether someone still watches the holder of this argument.
    bool holds(const Key &key) const
    {
        const auto it = m_live.find(key);
        return it != m_live.end() && !it->second.expired();
    }

    // The watched holder of this argument builds its state anew (after a save that changed
    // it, say); nothing happens when no one watches it, since the next watch builds afresh.
    void invalidate(const Key &key)
    {
        const auto it = m_live.find(key);
        if (it == m_live.end())
            return;
        if (const std::shared_ptr<H> alive = it->second.lock())
            alive->invalidate();
    }

    // Every watched holder of the family builds anew.
    void invalidateAll()
    {
        // Held first: a watcher may watch another argument or let go of its holder while
        // it redraws, which changes the map under a running loop.
        std::vector<std::shared_ptr<H>> alive;
        for (const auto &entry : m_live)
            if (auto holder = entry.second.lock())
                alive.push_back(std::move(holder));
        for (const std::shared_ptr<H> &holder : alive)
            holder->invalidate();
    }

private:
    Factory m_make;
    std::map<Key, std::weak_ptr<H>> m_live;
};
