/*
 * Checks how a seek bar turns pointer gestures into seeks, and the arithmetic of stepped sliders.
 * The bar tests share a player and a bar attached to it: the test reports positions and durations
 * through the player, sends press, move, release or cancel to the bar, then reads the recorded
 * seeks. A gesture seeks on release, not while the pointer moves.
 */
#include "fake_player.h"
#include "playback/player/player_format.h"
#include "playback/player/seek_bar_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using kivorel::SeekBarState;
using kivorel::test::FakePlayer;

namespace {

// The player is declared first, so it outlives the bar that points to it. The 20000 ms duration is
// set before the bar is attached, so the bar must cope with a duration it was never told about.
class SeekBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player.reportDuration(20000);
        bar.setPlayer(&player);
    }
    FakePlayer player;
    SeekBarState bar;
};

// 5000 of 20000 is 0.25; 30000 of 20000 would be 1.5 and is held at 1.
TEST_F(SeekBarTest, SharesAreClampedAndEmptyWithoutADuration)
{
    player.reportPosition(5000);
    player.reportBuffered(30000);
    EXPECT_DOUBLE_EQ(bar.positionPercent(), 0.25);
    EXPECT_DOUBLE_EQ(bar.bufferPercent(), 1.0);
    player.reportDuration(0);
    EXPECT_DOUBLE_EQ(bar.positionPercent(), 0.0);
    EXPECT_DOUBLE_EQ(bar.bufferPercent(), 0.0);
}

// The press lands at 25 of 100, so the target is 0.25 * 20000 = 5000.
TEST_F(SeekBarTest, ATapSeeksOnceToItsPlace)
{
    QSignalSpy reported(&bar, &SeekBarState::positionReported);
    QSignalSpy started(&bar, &SeekBarState::seekStarted);
    QSignalSpy ended(&bar, &SeekBarState::seekEnded);
    bar.press(25, 100);
    EXPECT_TRUE(bar.seeking());
    bar.release();
    EXPECT_EQ(player.seeks, QList<qint64>{5000});
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.at(0).at(0).toLongLong(), 5000);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(bar.positionMs(), 5000);
    bar.release(); // a stray release seeks nothing
    EXPECT_EQ(player.seeks.size(), 1);
}

// Pointer 50 of 200 gives 0.25; had the report of 19000 got through, the fraction would be 0.95.
// Pointers outside the bar are held to 0 and 1.
TEST_F(SeekBarTest, ADragFollowsThePointerIgnoresReportsAndSeeksOnRelease)
{
    QSignalSpy reported(&bar, &SeekBarState::positionReported);
    bar.press(10, 200);
    bar.move(50, 200);
    player.reportPosition(19000); // playback goes on underneath
    EXPECT_DOUBLE_EQ(bar.playedFraction(), 0.25);
    bar.move(-40, 200);
    EXPECT_DOUBLE_EQ(bar.seekFraction(), 0.0);
    bar.move(500, 200);
    EXPECT_DOUBLE_EQ(bar.seekFraction(), 1.0);
    EXPECT_TRUE(player.seeks.isEmpty());
    bar.release();
    EXPECT_EQ(player.seeks, QList<qint64>{20000});
    EXPECT_EQ(reported.last().at(0).toLongLong(), 20000);
    EXPECT_FALSE(bar.seeking());
}

TEST_F(SeekBarTest, WithoutADurationAClickSeeksToZero)
{
    player.reportDuration(0);
    bar.press(80, 100);
    bar.release();
    EXPECT_EQ(player.seeks, QList<qint64>{0});
}

// No new position is reported, so the bar has to reset itself on the signal.
TEST_F(SeekBarTest, CompletionReturnsThePlayedPartToTheStart)
{
    player.reportPosition(20000);
    EXPECT_DOUBLE_EQ(bar.playedFraction(), 1.0);
    emit player.completed();
    EXPECT_DOUBLE_EQ(bar.playedFraction(), 0.0);
}

TEST_F(SeekBarTest, ACancelledGestureDoesNotSeek)
{
    bar.press(50, 100);
    bar.cancel();
    bar.release();
    EXPECT_TRUE(player.seeks.isEmpty());
}

// The 5 counts the gaps, giving six values 0.5 apart. For 1.97, (1.97 - 0.5) / 0.5 = 2.94 rounds
// to step 3, which is 2.0; values outside the range snap to its ends.
TEST(LabeledSliderArithmetic, SixSpeedStepsAndExactSnaps)
{
    const QList<double> steps = kivorel::sliderSteps(0.5, 3.0, 5);
    EXPECT_EQ(steps, (QList<double>{0.5, 1.0, 1.5, 2.0, 2.5, 3.0}));
    QStringList labels;
    for (double s : steps)
        labels << kivorel::speedLabel(s);
    EXPECT_EQ(labels.join(' '), QStringLiteral("0.5x 1.0x 1.5x 2.0x 2.5x 3.0x"));
    EXPECT_EQ(kivorel::snapToStep(1.97, 0.5, 3.0, 5), 2.0);
    EXPECT_EQ(kivorel::snapToStep(9, 0.5, 3.0, 5), 3.0);
    EXPECT_EQ(kivorel::snapToStep(-1, 0.5, 3.0, 5), 0.5);
}

} // namespace
