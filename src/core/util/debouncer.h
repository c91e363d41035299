#pragma once

#include "core/util/scheduler.h"

#include <functional>

namespace kivorel {

// Runs an action once after a quiet period; each call cancels the pending one.
// A pending action dies with its owner's debouncer rather than firing into it.
class Debouncer {
public:
    explicit Debouncer(Scheduler::Millis quiet, Scheduler &scheduler = Scheduler::system())
        : m_quiet(quiet), m_scheduler(&scheduler)
    {
    }
    ~Debouncer() { cancel(); }
    Debouncer(const Debouncer &) = delete;
    Debouncer &operator=(const Debouncer &) = delete;

    void call(std::function<void()> action)
    {
        cancel();
        m_pending = m_scheduler->schedule(m_quiet, [this, action = std::move(action)] {
            m_pending = 0;
            action();
        });
    }
    void operator()(std::function<void()> action) { call(std::move(action)); }

    void cancel()
    {
        if (m_pending)
            m_scheduler->cancel(m_pending);
        m_pending = 0;
    }
    bool isPending() const { return m_pending != 0; }
    Scheduler::Millis quietPeriod() const { return m_quiet; }

private:
    Scheduler::Millis m_quiet;
    Scheduler *m_scheduler;
    Scheduler::TimerId m_pending = 0;
};

} // namespace kivorel
