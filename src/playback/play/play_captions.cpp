/*
 * Fetches a caption file in a coroutine, hands its cues to the tracker and emits textChanged when
 * a player position changes the shown text. clear() raises the opening number and load() passes it
 * along, so fetched cues are used only while that number still stands. For a new media, clear()
 * therefore has to come before load().
 */
#include "playback/play/play_captions.h"

#include "core/util/spawn.h"
#include "playback/play/caption_loader.h"

namespace kivorel {

double PlayCaptions::fontSize() const { return captionStyleOf(m_look.size, m_look.color, m_look.background).fontSize; }

QColor PlayCaptions::color() const { return captionStyleOf(m_look.size, m_look.color, m_look.background).color; }

QColor PlayCaptions::background() const
{
    return captionStyleOf(m_look.size, m_look.color, m_look.background).background;
}

void PlayCaptions::setLook(Look look)
{
    m_look = std::move(look);
    emit styleChanged();
}

void PlayCaptions::setPlayer(MediaPlayer *player)
{
    QObject::disconnect(m_following);
    m_player = player;
}

void PlayCaptions::clear()
{
    ++m_opening;
    QObject::disconnect(m_following);
    // Read before the tracker is cleared, so textChanged goes out only when there was text to
    // remove.
    const bool shown = !m_tracker.text().isEmpty();
    m_tracker.clear();
    if (shown)
        emit textChanged();
}

void PlayCaptions::load(const QString &address) { spawn(loadTask(address, m_opening), QStringLiteral("captions")); }

QCoro::Task<void> PlayCaptions::loadTask(QString address, quint64 opening)
{
    // This object may be destroyed while the coroutine is suspended, so members are reached
    // through self afterwards.
    QPointer<PlayCaptions> self(this);
    auto load = loadCaptionFile(QUrl(address), m_network);
    std::vector<CaptionList> cues = co_await std::move(load);
    // The page may have closed or opened another media meanwhile.
    if (!self || self->m_released || self->m_opening != opening || !self->m_player)
        co_return;
    self->m_tracker.setCues(std::move(cues));
    // Shows the caption for the present place at once, without waiting for the next position
    // report.
    if (self->m_tracker.updateCaptionForPosition(self->m_player->position()))
        emit self->textChanged();
    self->follow();
}

void PlayCaptions::follow()
{
    QObject::disconnect(m_following);
    m_tracker.restart();
    if (m_player)
        m_following = connect(m_player, &MediaPlayer::positionChanged, this, &PlayCaptions::onPosition);
}

void PlayCaptions::onPosition(qint64 positionMs)
{
    if (!m_released && m_tracker.onPosition(positionMs))
        emit textChanged();
}

void PlayCaptions::release()
{
    m_released = true;
    QObject::disconnect(m_following);
}

} // namespace kivorel
