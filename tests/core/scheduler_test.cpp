/*
 * Checks firing order, nested scheduling and cancelling on FakeScheduler, whose time is moved by
 * advance(), and then cancelling on the system scheduler with a real event loop.
 */
#include "core/util/scheduler.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using kivorel::FakeScheduler;
using kivorel::Scheduler;

TEST(FakeScheduler, FiresDueTimersInOrderAndHonoursCancel)
{
    FakeScheduler s;
    std::vector<int> fired;
    s.schedule(300ms, [&] { fired.push_back(3); });
    auto cancelled = s.schedule(200ms, [&] { fired.push_back(2); });
    s.schedule(100ms, [&] {
        fired.push_back(1);
        s.schedule(50ms, [&] { fired.push_back(15); });
    });
    s.cancel(cancelled);
    // The nested timer is due at 100 + 50 = 150 ms, within this step, so one advance() must also
    // run timers that were added while it was firing others.
    s.advance(299ms);
    EXPECT_EQ(fired, (std::vector<int>{1, 15}));
    EXPECT_EQ(s.now(), 299ms);
    s.advance(1ms);
    EXPECT_EQ(fired, (std::vector<int>{1, 15, 3}));
    s.cancel(cancelled); // already gone: nothing happens
    EXPECT_EQ(s.pending(), 0);
}

TEST(SystemScheduler, RunsOnTheEventLoop)
{
    auto &s = Scheduler::system();
    bool ran = false, cancelledRan = false;
    s.schedule(10ms, [&] { ran = true; });
    auto id = s.schedule(10ms, [&] { cancelledRan = true; });
    s.cancel(id);
    EXPECT_TRUE(kivorel::test::waitUntil([&] { return ran; }, 2s));
    // Leaves the cancelled timer, also due at 10 ms, ample time to fire if cancelling had failed.
    kivorel::test::spin(30ms);
    EXPECT_FALSE(cancelledRan);
}
