/*
 * Checks, on a clock moved by hand, how the cover badge's values follow a hover and its reversal,
 * then which pointer reports open and close the hover gate, and last that the blur matches a
 * Gaussian curve. The badge tests share one pattern: build the controller on a FakeScheduler,
 * switch the hover, advance the time and read the values at chosen instants, with no real waiting.
 * The gate tests feed rows of reports to a stateful gate, so the order within a row matters. The
 * blur test compares a picture with an answer computed from the normal distribution.
 */
#include "core/images/blurred_copy.h"
#include "core/ui/cover_badge_controller.h"
#include "core/ui/hover_gate.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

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
    // The value is linear in time: 210 of 420 ms is exactly half.
    EXPECT_NEAR(c.value(), 0.5, 1e-9);
    EXPECT_NEAR(c.blurReveal(), 1.0, 1e-9) << "the overlay is full height at 210 ms";
    clock.advance(21ms);
    // 210 + 21 = 231 ms, which is 0.55 of the run.
    EXPECT_NEAR(c.blurFade(), 1.0, 1e-6) << "full blur at 231 ms";
    // 210 + 21 + 189 = 420 ms, so the run has just ended and the controller must have stopped.
    clock.advance(189ms);
    EXPECT_NEAR(c.value(), 1.0, 1e-9);
    EXPECT_FALSE(c.running());

    // Leaving 100 ms into a new hover shrinks back from there.
    c.setHovered(false);
    // A full run backwards brings the value to 0, so the next hover starts from a known point.
    clock.advance(420ms);
    c.setHovered(true);
    clock.advance(100ms);
    const double at = c.value();
    EXPECT_NEAR(at, 100.0 / 420, 1e-9);
    c.setHovered(false);
    EXPECT_NEAR(c.value(), at, 1e-9) << "no jump on reversal";
    clock.advance(50ms);
    EXPECT_NEAR(c.value(), at - 50.0 / 420, 1e-9);
    // Just 50 ms of the way back are left, so 100 ms overshoots it. The value must stop at exactly
    // 0 and not go negative.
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
    // 347 ms in, the content is larger than its final size. The remaining 73 ms complete the 420
    // ms and bring it back to 1.
    clock.advance(200ms);
    EXPECT_GT(c.contentScale(), 1.0);
    clock.advance(73ms);
    EXPECT_NEAR(c.contentScale(), 1.0, 1e-9);
    EXPECT_NEAR(c.contentOpacity(), 1.0, 1e-9);
}

// Content moving under a resting pointer starts no hover, nor does a pointer moving over
// a list that scrolls; the pointer's own move over a card at rest does, and leaving ends it.
TEST(HoverGate, OnlyThePointersOwnMoveOverAStillListStartsAHover)
{
    struct Report {
        bool over;
        bool pointerMoving;
        bool listMoving;
        bool shown;
    };
    const struct {
        const char *name;
        std::vector<Report> reports;
    } cases[] = {
        {"the pointer moving onto a card at rest", {{true, true, false, true}}},
        {"a card moved under the resting pointer", {{true, false, false, false}}},
        {"the pointer moving over a scrolling list", {{true, true, true, false}}},
        {"the list stops under the resting pointer, which then moves",
         {{true, false, true, false}, {true, false, false, false}, {true, true, false, true}}},
        {"a hover under way stays while its list starts moving",
         {{true, true, false, true}, {true, false, true, true}}},
        {"leaving ends it", {{true, true, false, true}, {false, false, false, false}}},
        {"coming back needs a move again",
         {{true, true, false, true}, {false, false, false, false}, {true, false, false, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The gate remembers the last state, so each case needs a fresh one.
        HoverGate gate;
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            const Report &r = c.reports[i];
            EXPECT_EQ(gate.report(r.over, r.pointerMoving, r.listMoving), r.shown) << "report " << i;
            EXPECT_EQ(gate.shown(), r.shown);
        }
    }
}

} // namespace

// Across a black-to-white edge, along either axis, a Gaussian blur of σ 3.5 follows
// the normal distribution's curve; the image's own edges repeat, so no dark frame appears.
TEST(CoverBlur, AStepBlursAlongTheGaussianCurveOfSigmaThreeAndAHalf)
{
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "edge across x" : "edge across y");
        const QSize size = across ? QSize(40, 12) : QSize(12, 40);
        QImage step(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < step.height(); ++y)
            for (int x = 0; x < step.width(); ++x)
                step.setPixel(x, y, (across ? x : y) < 20 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        const QImage blurred = kivorel::gaussianBlur(step, 3.5);
        ASSERT_EQ(blurred.size(), step.size());
        const auto normalCdf = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
        for (int line : {0, 6, 11}) { // the first and last lines too: edges repeat
            for (int along = 0; along < 40; ++along) {
                // Pixel 19 has its centre at -0.5 and pixel 20 at +0.5, which gives about 113 and
                // 142 of 255.
                const double distance = along + 0.5 - 20; // from the edge to the pixel's centre
                const double expected = 255 * normalCdf(distance / 3.5);
                const QRgb p = across ? blurred.pixel(along, line) : blurred.pixel(line, along);
                EXPECT_NEAR(qRed(p), expected, 3) << "at " << along << ", line " << line;
                EXPECT_EQ(qAlpha(p), 255) << "at " << along << ", line " << line;
            }
        }
        // The corners lie 19.5 pixels, over five sigmas, from the edge, so nothing of the other
        // colour reaches them.
        EXPECT_EQ(qRed(blurred.pixel(0, 0)), 0);
        EXPECT_EQ(qRed(blurred.pixel(size.width() - 1, size.height() - 1)), 255);
        EXPECT_EQ(kivorel::gaussianBlur(step, 0), step);
    }
}
