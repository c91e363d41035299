/*
 * Runs one-shot callbacks, either on Qt timers or on a clock moved by hand. Both schedulers keep
 * pending entries in a map by increasing id, and take an entry out before its callback runs. A
 * callback may therefore schedule new work or cancel its own id without touching a live entry.
 */
#include "core/util/scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <limits>
#include <memory>

namespace kivorel {

namespace {

class SystemScheduler final : public Scheduler {
public:
    SystemScheduler() { m_clock.start(); }

    TimerId schedule(Millis delay, std::function<void()> fn) override
    {
        const TimerId id = m_next++;
        auto *timer = new QTimer(&m_owner);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id, fn = std::move(fn)] {
            auto it = m_timers.find(id);
            if (it == m_timers.end())
                return;
            // The timer is still emitting and its connection holds fn, so deletion has to wait for
            // the event loop.
            it->second->deleteLater();
            m_timers.erase(it);
            fn();
        });
        m_timers.emplace(id, timer);
        timer->start(delay);
        return id;
    }

    void cancel(TimerId id) override
    {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        it->second->stop();
        it->second->deleteLater();
        m_timers.erase(it);
    }

    Millis now() const override { return Millis(m_clock.elapsed()); }

private:
    QObject m_owner;
    QElapsedTimer m_clock;
    TimerId m_next = 1;
    std::map<TimerId, QTimer *> m_timers;
};

} // namespace

Scheduler &Scheduler::system()
{
    // Each thread has its own timers and its own ids, so an id must be cancelled on the thread
    // that scheduled it.
    static thread_local SystemScheduler scheduler;
    return scheduler;
}

Scheduler::TimerId FakeScheduler::schedule(Millis delay, std::function<void()> fn)
{
    const TimerId id = m_next++;
    // A negative delay counts as zero; even then the callback waits for advance().
    m_timers.emplace(id, Entry{m_now + std::max(delay, Millis(0)), std::move(fn)});
    return id;
}

void FakeScheduler::cancel(TimerId id) { m_timers.erase(id); }

void FakeScheduler::advance(Millis by)
{
    const Millis target = m_now + by;
    // The search starts afresh after each callback, which may have added or removed timers. In
    // advance(10) from 0, a timer due at 4 that schedules another 5 ms ahead sees that one fire
    // too, at 9.
    for (;;) {
        // Earliest due timer; ties fire in the order they were scheduled.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        // The clock stands at the due time while fn runs, so delays scheduled inside count from
        // there.
        m_now = next->second.due;
        auto fn = std::move(next->second.fn);
        m_timers.erase(next);
        fn();
    }
    m_now = target;
}

} // namespace kivorel
