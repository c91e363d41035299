/*
 * Maps key presses to actions on a MediaPlayer. PlayerKeyboard supplies the player and turns the
 * outcome into signals, while handlePlayerKey() does the work and leaves full screen to a
 * callback.
 */
#include "playback/player/player_keyboard.h"

#include <QDebug>

#include <algorithm>

namespace kivorel {

KeyOutcome handlePlayerKey(MediaPlayer &player, int key, bool autoRepeat, const std::function<void()> &toggleFullScreen)
{
    if (autoRepeat)
        return KeyOutcome::Ignored;
    constexpr qint64 step = 10000;
    switch (key) {
    case Qt::Key_Right: {
        // A target at or past the end is dropped, not clamped: at 55 s of 60 s nothing moves. The
        // key still counts as handled.
        const qint64 target = player.position() + step;
        if (target < player.duration())
            player.seek(target);
        return KeyOutcome::Handled;
    }
    case Qt::Key_Left: {
        // Likewise, pressing left at 8 s does not jump to the start.
        const qint64 target = player.position() - step;
        if (target > 0)
            player.seek(target);
        return KeyOutcome::Handled;
    }
    case Qt::Key_Space:
        player.playOrPause();
        return KeyOutcome::Handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (toggleFullScreen)
            toggleFullScreen();
        return KeyOutcome::Handled;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The last step is shortened to fit the range, so 95 goes to 100. At either limit
        // setVolume() is not called.
        const double volume = player.volume();
        qDebug().noquote() << volume << "volume";
        if (key == Qt::Key_Up && volume < 100)
            player.setVolume(std::min(volume + 10, 100.0));
        else if (key == Qt::Key_Down && volume > 0)
            player.setVolume(std::max(volume - 10, 0.0));
        return KeyOutcome::Handled;
    }
    default:
        return KeyOutcome::Ignored;
    }
}

void PlayerKeyboard::setPlayer(MediaPlayer *player)
{
    if (player == m_player)
        return;
    m_player = player;
    emit playerChanged();
}

bool PlayerKeyboard::handleKey(int key, bool autoRepeat)
{
    // m_player is a QPointer, so it also reads as null once the player has been destroyed.
    if (!m_player)
        return false;
    const KeyOutcome outcome = handlePlayerKey(*m_player, key, autoRepeat,
                                               [this] { emit fullScreenToggleRequested(); });
    if (outcome == KeyOutcome::Handled && key == Qt::Key_Space)
        emit playStateChanged();
    return outcome == KeyOutcome::Handled;
}

} // namespace kivorel
