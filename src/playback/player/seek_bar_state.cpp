/*
 * Turns pointer places on the bar into playback times, and the player's reports into shares the
 * bar can draw. A press opens a gesture in which only m_fraction follows the pointer; release
 * turns that fraction into one seek, and cancel drops it. Outside a gesture, move, release and
 * cancel return at once, so stray pointer events have no effect.
 */
#include "playback/player/seek_bar_state.h"

#include <algorithm>
#include <cmath>

namespace kivorel {

SeekBarState::SeekBarState(QObject *parent) : QObject(parent) { }

void SeekBarState::setPlayer(MediaPlayer *player)
{
    if (player == m_player)
        return;
    // Without this the old player would go on writing its times into the bar beside the new one's.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player) {
        // The signals only tell of later changes, so the current values are copied first.
        m_position = m_player->position();
        m_duration = m_player->duration();
        m_buffer = m_player->buffered();
        connect(m_player, &MediaPlayer::positionChanged, this, [this](qint64 ms) {
            // During a gesture the reported position is dropped, so m_position keeps its value
            // from before the press for a cancel to fall back to.
            if (!m_seeking) {
                m_position = ms;
                emit changed();
            }
        });
        connect(m_player, &MediaPlayer::durationChanged, this, [this](qint64 ms) {
            m_duration = ms;
            emit changed();
        });
        connect(m_player, &MediaPlayer::bufferedChanged, this, [this](qint64 ms) {
            m_buffer = ms;
            emit changed();
        });
        connect(m_player, &MediaPlayer::completed, this, [this] {
            m_position = 0;
            emit changed();
        });
    }
    emit playerChanged();
    emit changed();
}

double SeekBarState::share(qint64 value) const
{
    if (value <= 0 || m_duration <= 0)
        return 0.0;
    return std::clamp(double(value) / double(m_duration), 0.0, 1.0);
}

double SeekBarState::fractionOf(double x, double width)
{
    // The negated comparison also catches a NaN width. With width 400, x 100 gives 0.25 and x 450
    // is held at 1.
    if (!(width > 0) || !std::isfinite(x))
        return 0.0;
    return std::clamp(x / width, 0.0, 1.0);
}

void SeekBarState::press(double x, double width)
{
    emit seekStarted();
    m_seeking = true;
    m_fraction = fractionOf(x, width);
    emit changed();
    emit positionReported(qint64(std::llround(double(m_duration) * m_fraction)));
}

void SeekBarState::move(double x, double width)
{
    if (!m_seeking)
        return;
    m_fraction = fractionOf(x, width);
    emit changed();
    const qint64 duration = m_player ? m_player->duration() : m_duration;
    if (duration != 0)
        emit positionReported(qint64(std::llround(double(duration) * m_fraction)));
}

void SeekBarState::release()
{
    if (!m_seeking)
        return;
    emit seekEnded();
    m_seeking = false;
    // Set before the seek, so the bar stays at the release point without waiting for the player's
    // next report: 0.25 of 120000 ms gives 30000.
    m_position = qint64(std::llround(double(m_duration) * m_fraction));
    emit changed();
    if (m_player)
        m_player->seek(m_position);
}

void SeekBarState::cancel()
{
    if (!m_seeking)
        return;
    m_seeking = false;
    emit seekEnded();
    emit changed();
}

} // namespace kivorel
