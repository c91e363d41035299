#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <map>

namespace kivorel {

// One-shot timers behind an interface, so timing logic (debouncers, auto-hide,
// countdowns) can be driven by a fake clock in tests.
class Scheduler {
public:
    using TimerId = quint64;
    using Millis = std::chrono::milliseconds;

    virtual ~Scheduler() = default;
    // Runs fn once after delay, on the thread's event loop. Ids are never reused.
    virtual TimerId schedule(Millis delay, std::function<void()> fn) = 0;
    // Cancelling an id that already fired or was cancelled does nothing.
    virtual void cancel(TimerId id) = 0;
    // Monotonic time.
    virtual Millis now() const = 0;

    // The real scheduler, backed by QTimer on the calling thread.
    static Scheduler &system();
};

// Time stands still until advance() moves it; due timers fire in order.
class FakeScheduler final : public Scheduler {
public:
    TimerId schedule(Millis delay, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    Millis now() const override { return m_now; }

    void advance(Millis by);
    int pending() const { return int(m_timers.size()); }

private:
    struct Entry {
        Millis due;
        std::function<void()> fn;
    };
    Millis m_now{0};
    TimerId m_next = 1;
    std::map<TimerId, Entry> m_timers;
};

} // namespace kivorel
