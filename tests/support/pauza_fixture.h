#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace test_fixture {

// The pause a holder or a screen waits before it sends (typing, repeated presses): a running
// timer of that interval among `owner`'s children. A test waits for it to fire instead of
// sleeping, checks that the request did not leave before it, and that nothing else is
// waiting once it has gone.
class Pauza
{
public:
    Pauza(const QObject *owner, int intervalMs) : m_owner(owner), m_interval(intervalMs) { m_ceas.start(); }

    bool ruleaza() const
    {
        for (const QTimer *timer : m_owner->findChildren<QTimer *>())
            if (timer->isActive() && timer->interval() == m_interval)
                return true;
        return false;
    }
    // At least the pause since this object was made (a coarse timer may fire 5% early); a
    // loaded machine only makes it later.
    bool aTrecut() const { return m_ceas.elapsed() >= m_interval * 95 / 100; }
    qint64 trecut() const { return m_ceas.elapsed(); }

private:
    const QObject *m_owner;
    int m_interval;
    QElapsedTimer m_ceas;
};

} // namespace test_fixture
