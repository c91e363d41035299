/*
 * Drives the player's on-screen controls with a clock moved by hand and a fake player, so that
 * limits of seconds are checked to the millisecond without waiting. The overlay state sets its
 * timers on that clock, passes clicks, seeks, volume and speed to the player, and takes position
 * and duration reports back from it. Whether the controls show is kept in the PlayerFlags
 * singleton, which outlives each test and must be reset before a new one. Quality tiles, duration
 * text and the cursor hider are tested at the end without the fixture.
 */
#include "fake_player.h"
#include "playback/player/controls_overlay_state.h"
#include "playback/player/cursor_hider.h"
#include "playback/player/player_flags.h"
#include "playback/player/player_format.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;
using kivorel::ControlsOverlayState;
using kivorel::FakeScheduler;
using kivorel::PlayerFlags;
using kivorel::test::FakePlayer;

namespace {

class ControlsOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An earlier test may have left the flag set; the disposal test ends with it on.
        PlayerFlags::instance().setShowControls(false);
        state.setPlayer(&player);
    }
    bool shown() const { return PlayerFlags::instance().showControls(); }

    // The clock and the player are declared before the state that uses them. Members are destroyed
    // in reverse order, so both outlive it.
    FakeScheduler clock;
    FakePlayer player;
    ControlsOverlayState state{clock};
};

TEST_F(ControlsOverlayTest, ControlsHideSixSecondsAfterTheLastWake)
{
    EXPECT_FALSE(shown());
    state.pointerEntered();
    EXPECT_TRUE(shown());
    clock.advance(5999ms);
    EXPECT_TRUE(shown());
    clock.advance(1ms);
    EXPECT_FALSE(shown());
}

TEST_F(ControlsOverlayTest, ActivityRestartsTheCount)
{
    state.toggleControls();
    clock.advance(4000ms);
    // Toggling while the controls show does not hide them but starts the six seconds anew. They
    // stay until 4000 + 6000 = 10000 ms.
    state.toggleControls();
    clock.advance(5999ms);
    EXPECT_TRUE(shown());
    clock.advance(1ms);
    EXPECT_FALSE(shown());
    // Nothing is left waiting: the timer of the first toggle was replaced, not left to run beside
    // the second.
    EXPECT_EQ(clock.pending(), 0);
}

TEST_F(ControlsOverlayTest, HoverWakesAtMostOncePer200Ms)
{
    struct Case {
        int gapMs;
        bool restarts;
    };
    // With a gap of 199 ms the second hover is ignored and the controls hide at 6000. With 200 ms
    // it counts: they are still shown at 6000 and hide at 6200.
    for (const Case c : {Case{199, false}, Case{200, true}}) {
        SCOPED_TRACE(c.gapMs);
        // A new clock and state for each row make its first hover a first movement again, with no
        // earlier wake to be measured against.
        FakeScheduler localClock;
        ControlsOverlayState local(localClock);
        PlayerFlags::instance().setShowControls(false);
        local.wakeFromHover(); // the first movement always wakes
        EXPECT_TRUE(shown());
        localClock.advance(std::chrono::milliseconds(c.gapMs));
        local.wakeFromHover();
        // Hidden 6 s after the first wake, unless the second one restarted the count.
        localClock.advance(std::chrono::milliseconds(6000 - c.gapMs));
        EXPECT_EQ(shown(), c.restarts);
        localClock.advance(std::chrono::milliseconds(c.gapMs));
        EXPECT_FALSE(shown());
    }
}

// Hover comes again, at the same place, when the controls hide from under a resting
// pointer (left on a button): only a pointer that moved since shows them again.
TEST_F(ControlsOverlayTest, OnlyAPointerThatMovedSinceTheyHidWakesTheControls)
{
    struct Case {
        const char *name;
        std::optional<QPointF> movedTo;
        bool entering;
        bool wakes;
    };
    // The place is what counts, not the event: entering or reporting the same point again wakes
    // nothing, while a difference of a single pixel is enough.
    for (const Case c : {Case{"hover again, resting", std::nullopt, false, false},
                         Case{"entering again, resting", std::nullopt, true, false},
                         Case{"a move to where it rests", QPointF(300, 200), false, false},
                         Case{"moved a pixel", QPointF(301, 200), false, true},
                         Case{"moved, entering", QPointF(5, 200), true, true}}) {
        SCOPED_TRACE(c.name);
        FakeScheduler localClock;
        ControlsOverlayState local(localClock);
        PlayerFlags::instance().setShowControls(false);
        // The position is reported before the controls hide, because the place where the pointer
        // rests at that moment is what later ones are compared with.
        local.pointerMovedTo({300, 200});
        local.pointerEntered();
        ASSERT_TRUE(shown());
        localClock.advance(6s);
        ASSERT_FALSE(shown());
        if (c.movedTo)
            local.pointerMovedTo(*c.movedTo);
        if (c.entering)
            local.pointerEntered();
        else
            local.wakeFromHover();
        EXPECT_EQ(shown(), c.wakes);
    }
}

TEST_F(ControlsOverlayTest, PanelsFollowTheirButtonsAndCloseWhenControlsHide)
{
    // The clock stands still during these toggles, so the six seconds below end the showing that
    // starts here.
    state.toggleControls();
    state.toggleQualityPanel();
    state.toggleSpeedPanel(); // the speed button closes the quality panel
    EXPECT_TRUE(state.speedPanelOpen());
    EXPECT_FALSE(state.qualityPanelOpen());
    state.toggleQualityPanel(); // the quality button leaves the speed panel open
    EXPECT_TRUE(state.speedPanelOpen());
    EXPECT_TRUE(state.qualityPanelOpen());

    clock.advance(6s);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(state.speedPanelOpen());
    EXPECT_FALSE(state.qualityPanelOpen());
    // Showing the controls again must not bring the panels back: hiding them closed the panels for
    // good, not just from view.
    state.toggleControls();
    EXPECT_FALSE(state.speedPanelOpen());
    EXPECT_FALSE(state.qualityPanelOpen());

    state.toggleQualityPanel();
    state.chooseQuality(QStringLiteral("720 Dubbed"));
    EXPECT_FALSE(state.qualityPanelOpen());
}

TEST_F(ControlsOverlayTest, LockSwallowsWakesAndTheHintHidesAfterThreeSeconds)
{
    // While locked, hovering and entering leave the controls hidden. A click gets through, but
    // brings up the unlock hint in place of the controls.
    state.lock();
    state.wakeFromHover();
    state.pointerEntered();
    EXPECT_FALSE(shown());

    state.surfaceClicked();
    EXPECT_TRUE(state.unlockHintVisible());
    EXPECT_FALSE(player.playing()); // a click while locked does not play
    clock.advance(2999ms);
    EXPECT_TRUE(state.unlockHintVisible());
    clock.advance(1ms);
    EXPECT_FALSE(state.unlockHintVisible());

    // A second tap within the 3 s hides it, and the old timer is gone.
    state.surfaceClicked();
    clock.advance(1000ms);
    // If the first tap's timer were still pending, it could end a later hint too early.
    state.surfaceClicked();
    EXPECT_FALSE(state.unlockHintVisible());
    EXPECT_EQ(clock.pending(), 0);

    // Unlock shows the controls; locking again within 3 s shows the hint at once.
    state.surfaceClicked();
    // Unlocking does not end the hint that this click began. Locking alone shows none, so the hint
    // seen after the next lock() is still that one, and it ends with its 3 s.
    state.unlock();
    EXPECT_TRUE(shown());
    state.lock();
    EXPECT_TRUE(state.unlockHintVisible());
    clock.advance(3s);
    EXPECT_FALSE(state.unlockHintVisible());
}

// A click on the video plays or pauses only once no second click can follow;
// the first click of a double click leaves playback alone.
TEST_F(ControlsOverlayTest, SurfaceClickWaitsOutTheDoubleClick)
{
    // The interval is read from the class, so the edges tested below move with it.
    const auto interval = ControlsOverlayState::doubleClickInterval();
    struct Case {
        const char *name;
        bool secondClick;
        bool playingAfter;
    };
    for (const Case c : {Case{"single click", false, true}, Case{"double click", true, false}}) {
        SCOPED_TRACE(c.name);
        FakeScheduler localClock;
        FakePlayer localPlayer;
        ControlsOverlayState local(localClock);
        local.setPlayer(&localPlayer);
        // The click only starts a timer. One millisecond before the interval is over nothing has
        // happened yet; the last one starts playback unless a second click has called it off.
        local.surfaceClicked();
        localClock.advance(interval - 1ms);
        EXPECT_FALSE(localPlayer.playing());
        if (c.secondClick)
            local.surfaceDoubleClicked();
        localClock.advance(1ms);
        EXPECT_EQ(localPlayer.playing(), c.playingAfter);
        EXPECT_EQ(localClock.pending(), 0);
    }
}

TEST_F(ControlsOverlayTest, CentreSeekButtonsWorkOnWholeSeconds)
{
    struct Case {
        qint64 position;
        bool forward;
        std::optional<qint64> target;
    };
    // The position is cut to whole seconds before ten are added or taken away: 25300 counts as 25
    // s and gives 15000 or 35000, not 15300 or 35300.
    const Case cases[] = {
        {10700, false, std::nullopt}, // target 0 s: nothing
        {25300, false, 15000},
        {25300, true, 35000},
        {0, true, 10000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // The fake player collects its seeks, so those of the row before have to go first.
        player.seeks.clear();
        player.reportPosition(c.position);
        c.forward ? state.seekForward() : state.seekBackward();
        if (c.target)
            EXPECT_EQ(player.seeks, QList<qint64>{*c.target});
        else
            EXPECT_TRUE(player.seeks.isEmpty());
    }
}

TEST_F(ControlsOverlayTest, MuteForgetsTheEarlierVolume)
{
    player.setVolume(35);
    state.toggleMute();
    EXPECT_EQ(player.volume(), 0);
    // Unmuting goes to full volume: the 35 set above is not remembered.
    state.toggleMute();
    EXPECT_EQ(player.volume(), 100);
}

TEST_F(ControlsOverlayTest, PositionRedrawsOncePerWholeSecondAndDragOverridesTheElapsedTime)
{
    player.reportDuration(3600000);
    // The spy is attached after the duration report, so that report is not counted. 1100 opens
    // second 1, 1900 is still in it and 2000 opens second 2, which makes two signals.
    QSignalSpy changed(&state, &ControlsOverlayState::changed);
    player.reportPosition(1100);
    player.reportPosition(1900);
    player.reportPosition(2000);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(state.positionMs(), 2000);
    EXPECT_EQ(state.durationText(), QStringLiteral("01:00:00"));
    EXPECT_EQ(state.elapsedText(), QStringLiteral("00:02"));

    // During a drag the elapsed text follows the handle, here 61 s. When the drag ends it returns
    // to the last reported position, as no new one has come from the player.
    state.seekStarted();
    state.setDragPosition(61000);
    EXPECT_EQ(state.elapsedText(), QStringLiteral("01:01"));
    state.seekEnded();
    EXPECT_EQ(state.elapsedText(), QStringLiteral("00:02"));
}

TEST_F(ControlsOverlayTest, DisposalStopsTimersAndReportsButKeepsTheSharedFlag)
{
    state.toggleControls();
    state.lock();
    state.toggleLock();
    // Disposal has to cancel the timers that the calls above may have left pending, since one that
    // fired later would act on a page that is gone.
    state.dispose();
    EXPECT_EQ(clock.pending(), 0);
    EXPECT_TRUE(shown()); // the next page starts with the controls shown
    QSignalSpy changed(&state, &ControlsOverlayState::changed);
    // Reports and toggles that arrive after disposal must neither emit a signal nor start a timer.
    player.reportDuration(50000);
    player.reportPosition(7000);
    state.toggleControls();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(clock.pending(), 0);
    state.dispose(); // twice is harmless
}

TEST_F(ControlsOverlayTest, SpeedStaysChosenEvenWhenRefused)
{
    // The player turns the speed down, yet the state keeps showing the choice and does not fall
    // back to the earlier value.
    player.acceptSpeed = false;
    state.chooseSpeed(2.0);
    EXPECT_EQ(state.playbackSpeed(), 2.0);
    EXPECT_EQ(player.speed(), 2.0);
}

TEST(QualityTiles, SubtitledFirstAndBothDubbedSpellingsMatch)
{
    // "1080" names neither kind and gets no tile, so four entries make three tiles. The subtitled
    // ones keep their order and the dubbed one moves behind them.
    const QStringList entries{QStringLiteral("480 Subtitle"), QStringLiteral("720 Dubbed"),
                              QStringLiteral("720 Subtitle"), QStringLiteral("1080")};
    for (const QString &playType : {QStringLiteral("dubled"), QStringLiteral("Dubbed")}) {
        SCOPED_TRACE(playType.toStdString());
        const auto tiles = kivorel::buildQualityTiles(entries, QStringLiteral("720"), playType);
        ASSERT_EQ(tiles.size(), 3);
        EXPECT_EQ(tiles[0].entry, QStringLiteral("480 Subtitle"));
        EXPECT_EQ(tiles[1].entry, QStringLiteral("720 Subtitle"));
        EXPECT_EQ(tiles[2].entry, QStringLiteral("720 Dubbed"));
        EXPECT_FALSE(tiles[1].current);
        // A tile is current when both its quality and its kind match what is playing. Two tiles
        // have 720 here, and the play type decides between them.
        EXPECT_TRUE(tiles[2].current);
        EXPECT_TRUE(tiles[2].dubbed);
        EXPECT_FALSE(tiles[0].dubbed);
    }
    const auto subtitled = kivorel::buildQualityTiles(entries, QStringLiteral("720"), QStringLiteral("subtitle"));
    EXPECT_TRUE(subtitled[1].current);
    EXPECT_FALSE(subtitled[2].current);
}

TEST(FormatDuration, MinutesBelowAnHourHoursFromOne)
{
    // The input is in seconds, not milliseconds: 247 is 4 x 60 + 7. Hours may take more than two
    // digits, as 442800 / 3600 = 123, and a negative value reads as zero.
    const std::pair<qint64, const char *> cases[] = {
        {0, "00:00"},       {247, "04:07"},        {3599, "59:59"}, {3600, "01:00:00"},
        {3723, "01:02:03"}, {442800, "123:00:00"}, {-5, "00:00"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(kivorel::formatDuration(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(CursorHider, HidesAfterOneSecondOfRest)
{
    FakeScheduler clock;
    kivorel::CursorHider hider(clock);
    hider.start();
    clock.advance(999ms);
    EXPECT_TRUE(hider.cursorVisible());
    // The move at 999 ms restarts the second of rest, so the cursor stays visible up to 1998 ms
    // and hides at 1999.
    hider.mouseMoved();
    clock.advance(999ms);
    EXPECT_TRUE(hider.cursorVisible());
    clock.advance(1ms);
    EXPECT_FALSE(hider.cursorVisible());
    hider.mouseMoved();
    EXPECT_TRUE(hider.cursorVisible());
    // The move just above began a new count. Stopping drops it, so the cursor is still visible 5 s
    // later.
    hider.stop();
    clock.advance(5s);
    EXPECT_TRUE(hider.cursorVisible());
}

} // namespace
