#include "ui/cover_badge_controller.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

TEST(CoverBadge, RunsIn420msAndReversesFromWhereItIs)
{
    FakeScheduler clock;
    CoverBadgeController c(clock);
    EXPECT_EQ(c.value(), 0);
    EXPECT_EQ(c.contentOpacity(), 0);
    c.setHovered(true);
    clock.advance(210ms);
    EXPECT_NEAR(c.value(), 0.5, 1e-9);
    EXPECT_NEAR(c.blurReveal(), 1.0, 1e-9) << "the overlay is full height at 210 ms";
    clock.advance(21ms);
    EXPECT_NEAR(c.blurFade(), 1.0, 1e-6) << "full blur at 231 ms";
    clock.advance(189ms);
    EXPECT_NEAR(c.value(), 1.0, 1e-9);
    EXPECT_FALSE(c.running());

    // Leaving 100 ms into a new hover shrinks back from there.
    c.setHovered(false);
    clock.advance(420ms);
    c.setHovered(true);
    clock.advance(100ms);
    const double at = c.value();
    EXPECT_NEAR(at, 100.0 / 420, 1e-9);
    c.setHovered(false);
    EXPECT_NEAR(c.value(), at, 1e-9) << "no jump on reversal";
    clock.advance(50ms);
    EXPECT_NEAR(c.value(), at - 50.0 / 420, 1e-9);
    clock.advance(100ms);
    EXPECT_EQ(c.value(), 0);
}

TEST(CoverBadge, ContentStartsAt147msAndOvershootsBeforeSettling)
{
    FakeScheduler clock;
    CoverBadgeController c(clock);
    c.setHovered(true);
    clock.advance(147ms);
    EXPECT_NEAR(c.contentOpacity(), 0.0, 1e-9);
    clock.advance(200ms);
    EXPECT_GT(c.contentScale(), 1.0);
    clock.advance(73ms);
    EXPECT_NEAR(c.contentScale(), 1.0, 1e-9);
    EXPECT_NEAR(c.contentOpacity(), 1.0, 1e-9);
}

} // namespace
