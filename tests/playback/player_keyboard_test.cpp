/*
 * Checks what a key press does to a player, using a fake one that records its seeks, so neither
 * video nor window is needed. A table drives handlePlayerKey() through the arrow keys and their
 * limits, and a second test goes through PlayerKeyboard for play, pause and full screen. Handled
 * and Ignored are tested apart from the effect, because a key at its limit is still handled
 * although nothing changes.
 */
#include "fake_player.h"
#include "playback/player/player_keyboard.h"

#include <gtest/gtest.h>

using kivorel::KeyOutcome;
using kivorel::test::FakePlayer;

namespace {

// The rows below fill these fields by position, so a reordered field needs its rows changed too.
struct KeyCase {
    const char *name;
    int key;
    qint64 position;
    double volume;
    bool autoRepeat;
    // Empty means that no seek may be made at all, which differs from a seek to 0.
    std::optional<qint64> seek;
    double volumeAfter;
    KeyOutcome outcome;
};

TEST(PlayerKeyboard, KeyTable)
{
    // Right adds 10 s if the result stays below this: 49999 goes to 59999, while 50000 would reach
    // 60000 and stays put.
    const qint64 duration = 60000;
    const KeyCase cases[] = {
        {"right seeks ahead", Qt::Key_Right, 20000, 50, false, 30000, 50, KeyOutcome::Handled},
        {"right just before the end", Qt::Key_Right, 49999, 50, false, 59999, 50, KeyOutcome::Handled},
        {"right in the last 10 s", Qt::Key_Right, 50000, 50, false, std::nullopt, 50, KeyOutcome::Handled},
        {"left seeks back", Qt::Key_Left, 20000, 50, false, 10000, 50, KeyOutcome::Handled},
        {"left just after 10 s", Qt::Key_Left, 10001, 50, false, 1, 50, KeyOutcome::Handled},
        {"left at 10 s", Qt::Key_Left, 10000, 50, false, std::nullopt, 50, KeyOutcome::Handled},
        {"left early", Qt::Key_Left, 3000, 50, false, std::nullopt, 50, KeyOutcome::Handled},
        {"up 95", Qt::Key_Up, 0, 95, false, std::nullopt, 100, KeyOutcome::Handled},
        {"up 100", Qt::Key_Up, 0, 100, false, std::nullopt, 100, KeyOutcome::Handled},
        {"up 40", Qt::Key_Up, 0, 40, false, std::nullopt, 50, KeyOutcome::Handled},
        {"down 5", Qt::Key_Down, 0, 5, false, std::nullopt, 0, KeyOutcome::Handled},
        {"down 0", Qt::Key_Down, 0, 0, false, std::nullopt, 0, KeyOutcome::Handled},
        {"held key repeats", Qt::Key_Right, 20000, 50, true, std::nullopt, 50, KeyOutcome::Ignored},
        {"other keys", Qt::Key_A, 20000, 50, false, std::nullopt, 50, KeyOutcome::Ignored},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new player for a row, so seeks and volume do not carry over.
        FakePlayer player;
        player.reportDuration(duration);
        // The handler works from the reported duration and position, so both are set before the
        // key.
        player.reportPosition(c.position);
        player.setVolume(c.volume);
        bool fullScreen = false;
        const KeyOutcome outcome = kivorel::handlePlayerKey(player, c.key, c.autoRepeat, [&] { fullScreen = true; });
        EXPECT_EQ(outcome, c.outcome);
        // Comparing the whole list also catches a second seek.
        if (c.seek)
            EXPECT_EQ(player.seeks, QList<qint64>{*c.seek});
        else
            EXPECT_TRUE(player.seeks.isEmpty());
        // Steps are 10 and stop at the ends: 95 goes to 100, and 5 goes to 0.
        EXPECT_EQ(player.volume(), c.volumeAfter);
        EXPECT_FALSE(fullScreen);
    }
}

TEST(PlayerKeyboard, SpaceTogglesAndEnterAsksForFullScreen)
{
    FakePlayer player;
    kivorel::PlayerKeyboard keyboard;
    keyboard.setPlayer(&player);
    int fullScreenRequests = 0;
    // Counted instead of noted as a flag, so that two presses must give two requests.
    QObject::connect(&keyboard, &kivorel::PlayerKeyboard::fullScreenToggleRequested, [&] { ++fullScreenRequests; });
    EXPECT_TRUE(keyboard.handleKey(Qt::Key_Space, false));
    EXPECT_TRUE(player.playing());
    EXPECT_TRUE(keyboard.handleKey(Qt::Key_Space, false));
    EXPECT_FALSE(player.playing());
    EXPECT_TRUE(keyboard.handleKey(Qt::Key_Return, false));
    EXPECT_TRUE(keyboard.handleKey(Qt::Key_Enter, false));
    EXPECT_EQ(fullScreenRequests, 2);
    // A held key must not flip the window back and forth, so the repeat is refused and the count
    // stays at 2.
    EXPECT_FALSE(keyboard.handleKey(Qt::Key_Return, true));
    EXPECT_EQ(fullScreenRequests, 2);
}

} // namespace
