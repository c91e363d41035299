/*
 * Keeps the state behind the player's controls and turns clicks, hover and button presses into
 * player calls. Showing the controls sets a flag in PlayerFlags and starts a timer that clears it
 * again; the flag's change signal comes back here and records where the pointer rested. Position
 * and duration come from the player's signals, with the player itself asked until both are known.
 * Clicks wait in a timer of their own so that a double click can take them back. After dispose()
 * the actions return early, and no timer is left to call into the object.
 */
#include "playback/player/controls_overlay_state.h"

#include "playback/player/player_flags.h"
#include "playback/player/player_format.h"

#include <QDebug>
#include <QGuiApplication>
#include <QStyleHints>
#include <QVariantMap>

namespace kivorel {

namespace {

// Brings both spellings to "dubled": " Dubbed " is trimmed, lowered and then replaced. Other kinds
// are only trimmed and lowered.
QString normalisedKind(QString kind)
{
    kind = kind.trimmed().toLower();
    return kind == QLatin1String("dubbed") ? QStringLiteral("dubled") : kind;
}

} // namespace

bool isDubbedKind(const QString &playType) { return normalisedKind(playType) == QLatin1String("dubled"); }

QList<QualityTile> buildQualityTiles(const QStringList &entries, const QString &qualityLabel, const QString &playType)
{
    QList<QualityTile> tiles;
    // One pass over the entries for each marker gives the order: "720 Dubbed", "1080 Subtitle"
    // comes out as 1080 first, then 720. The match is case-sensitive.
    auto add = [&](const QString &marker) {
        for (const QString &entry : entries) {
            if (!entry.contains(marker))
                continue;
            const QStringList parts = entry.split(QLatin1Char(' '));
            QualityTile tile;
            tile.entry = entry;
            // value() gives an empty string when the part is missing, so an entry without a space
            // does not read past the list.
            tile.height = parts.value(0);
            tile.kind = parts.value(1);
            tile.dubbed = tile.kind.contains(QLatin1String("Dubbed")) || tile.kind.contains(QLatin1String("dubled"));
            // Height and kind must both match: with the label "720" and the play type "dubled",
            // "720 Dubbed" is current but "720 Subtitle" is not.
            tile.current = tile.height == qualityLabel && normalisedKind(tile.kind) == normalisedKind(playType);
            tiles.append(tile);
        }
    };
    add(QStringLiteral("Subtitle"));
    add(QStringLiteral("Dubbed"));
    return tiles;
}

ControlsOverlayState::ControlsOverlayState(QObject *parent) : ControlsOverlayState(Scheduler::system(), parent) { }

ControlsOverlayState::ControlsOverlayState(Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler),
      m_moves(new WindowMouseMoves([this](QPointF scenePos) { pointerMovedTo(scenePos); }, this))
{
    connect(&PlayerFlags::instance(), &PlayerFlags::showControlsChanged, this, [this] {
        // Remembers where the pointer was as the controls hid. Hover at that same place is then
        // taken for a resting pointer and does not wake them. With no position known yet, nothing
        // is held back.
        if (!PlayerFlags::instance().showControls())
            m_restingAt = m_pointer;
        emit controlsVisibleChanged();
    });
}

ControlsOverlayState::~ControlsOverlayState() { dispose(); }

void ControlsOverlayState::setPlayer(MediaPlayer *player)
{
    if (player == m_player || m_disposed)
        return;
    // The former player must be cut off, or its positions would mix with those of the new one.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player) {
        connect(m_player, &MediaPlayer::positionChanged, this, &ControlsOverlayState::onPosition);
        connect(m_player, &MediaPlayer::durationChanged, this, &ControlsOverlayState::onDuration);
        connect(m_player, &MediaPlayer::playingChanged, this, &ControlsOverlayState::changed);
        connect(m_player, &MediaPlayer::volumeChanged, this, &ControlsOverlayState::changed);
    }
    emit playerChanged();
    emit changed();
}

bool ControlsOverlayState::controlsVisible() const { return PlayerFlags::instance().showControls(); }

void ControlsOverlayState::setFullScreen(bool on)
{
    if (m_disposed || on == m_fullScreen)
        return;
    m_fullScreen = on;
    emit changed();
}

// Until the player has reported both, the snapshot stands in, so the times
// read 00:00 rather than nothing.
qint64 ControlsOverlayState::durationMs() const
{
    // The same test stands in positionMs(), so the two getters switch from the player to the
    // stored values together.
    if ((m_durationMs == 0 || m_positionMs == 0) && m_player)
        return m_player->duration();
    return m_durationMs;
}

qint64 ControlsOverlayState::positionMs() const
{
    if ((m_durationMs == 0 || m_positionMs == 0) && m_player)
        return m_player->position();
    return m_positionMs;
}

QString ControlsOverlayState::durationText() const { return formatDuration(durationMs() / 1000); }

QString ControlsOverlayState::elapsedText() const
{
    // During a drag the text follows the handle, not the playback, which goes on reporting its own
    // position.
    return formatDuration((m_dragging ? m_dragPosition : positionMs()) / 1000);
}

void ControlsOverlayState::setQualityLabel(const QString &label)
{
    if (label == m_qualityLabel)
        return;
    m_qualityLabel = label;
    emit configChanged();
}

void ControlsOverlayState::setPlayType(const QString &type)
{
    if (type == m_playType)
        return;
    m_playType = type;
    emit configChanged();
}

void ControlsOverlayState::setQualities(const QStringList &qualities)
{
    if (qualities == m_qualities)
        return;
    m_qualities = qualities;
    emit configChanged();
}

QVariantList ControlsOverlayState::qualityTileMaps() const
{
    QVariantList list;
    // The tiles are built anew on each read. They depend on the qualities, the label and the play
    // type, whose setters emit configChanged().
    for (const QualityTile &tile : buildQualityTiles(m_qualities, m_qualityLabel, m_playType)) {
        list.append(QVariantMap{{QStringLiteral("entry"), tile.entry},
                                {QStringLiteral("label"), tile.height + QLatin1Char('p')},
                                {QStringLiteral("dubbed"), tile.dubbed},
                                {QStringLiteral("current"), tile.current}});
    }
    return list;
}

void ControlsOverlayState::onPosition(qint64 ms)
{
    if (m_disposed)
        return;
    const qint64 second = ms / 1000;
    // Lets one report per second through: after 61200 ms, 61900 is dropped and 62000 passes. The
    // initial -1 lets second 0 through too.
    if (second == m_lastPositionSecond)
        return;
    m_lastPositionSecond = second;
    m_positionMs = ms;
    emit changed();
}

void ControlsOverlayState::onDuration(qint64 ms)
{
    if (m_disposed)
        return;
    m_durationMs = ms;
    emit changed();
}

// Despite the name it never hides: it shows the controls and replaces the pending hide timer, so
// repeated calls push the hiding further away.
void ControlsOverlayState::toggleControls()
{
    if (m_disposed)
        return;
    PlayerFlags::instance().setShowControls(true);
    if (m_hideTimer)
        m_scheduler.cancel(*m_hideTimer);
    m_hideTimer = m_scheduler.schedule(kHideDelay, [this] { hideNow(); });
}

void ControlsOverlayState::hideNow()
{
    // The timer has fired, so its id is dropped before a later toggleControls() could cancel it.
    m_hideTimer.reset();
    PlayerFlags::instance().setShowControls(false);
    // The panels close with the controls, so they are not still open when the controls come back.
    if (m_qualityPanel || m_speedPanel) {
        m_qualityPanel = false;
        m_speedPanel = false;
        emit changed();
    }
}

void ControlsOverlayState::wakeFromHover()
{
    if (m_disposed || m_locked || restingSinceHidden())
        return;
    const Scheduler::Millis now = m_scheduler.now();
    // Only a wake that went through moves the mark: after one at 1000 ms, a movement at 1150 is
    // ignored and one at 1200 wakes again.
    if (m_lastHoverWake && now - *m_lastHoverWake < kHoverGuard)
        return;
    m_lastHoverWake = now;
    toggleControls();
}

void ControlsOverlayState::pointerEntered()
{
    // Entering is not held to the 200 ms limit and does not move its mark. toggleControls() itself
    // checks for disposal.
    if (!m_locked && !restingSinceHidden())
        toggleControls();
}

void ControlsOverlayState::watchPointerIn(QQuickItem *item) { m_moves->setItem(item); }

void ControlsOverlayState::pointerMovedTo(QPointF scenePos) { m_pointer = scenePos; }

Scheduler::Millis ControlsOverlayState::doubleClickInterval()
{
    // With a plain QCoreApplication the cast gives null, and there are no style hints to ask.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Scheduler::Millis(app->styleHints()->mouseDoubleClickInterval());
    return Scheduler::Millis(400);
}

void ControlsOverlayState::surfaceClicked()
{
    if (m_disposed)
        return;
    // A click while locked switches the unlock hint and leaves playback and the lock alone.
    if (m_locked) {
        toggleLock();
        return;
    }
    // The first click of a double click must not touch playback, so the
    // toggle waits until no second click can follow.
    dropPendingClick();
    m_pendingClick = m_scheduler.schedule(doubleClickInterval(), [this] {
        // Cleared before the toggle, so the id of a fired timer is not cancelled by the next
        // click.
        m_pendingClick.reset();
        togglePlayPause();
    });
}

void ControlsOverlayState::surfaceDoubleClicked() { dropPendingClick(); }

void ControlsOverlayState::dropPendingClick()
{
    if (m_pendingClick)
        m_scheduler.cancel(*m_pendingClick);
    m_pendingClick.reset();
}

void ControlsOverlayState::togglePlayPause()
{
    if (m_disposed || !m_player)
        return;
    m_player->playOrPause();
    emit changed();
}

void ControlsOverlayState::seekForward()
{
    if (m_disposed || !m_player)
        return;
    // Counted from the whole second: 12700 ms is cut to 12000 and leads to 22000.
    m_player->seek((m_player->position() / 1000) * 1000 + 10000);
}

void ControlsOverlayState::seekBackward()
{
    if (m_disposed || !m_player)
        return;
    const qint64 target = (m_player->position() / 1000) * 1000 - 10000;
    // From 12700 ms the target is 2000. Below 11000 ms the target is 0 or less and no seek is
    // made.
    if (target > 0)
        m_player->seek(target);
}

void ControlsOverlayState::lock()
{
    if (m_disposed || m_locked)
        return;
    // The lock is a flag read by the hover and click handlers; playback goes on, and the controls
    // hide when their timer runs out.
    m_locked = true;
    emit changed();
}

void ControlsOverlayState::unlock()
{
    if (m_disposed || !m_locked)
        return;
    m_locked = false;
    emit changed();
    // Comes after the flag is cleared and gives the controls a full new hide delay.
    toggleControls();
}

void ControlsOverlayState::toggleLock()
{
    if (m_disposed)
        return;
    // Switches the hint, not the lock; unlock() is what clears m_locked. A hint that is shown gets
    // a fresh 3 s timer, and one switched off by a click leaves none behind.
    m_unlockHint = !m_unlockHint;
    if (m_lockHintTimer)
        m_scheduler.cancel(*m_lockHintTimer);
    m_lockHintTimer.reset();
    if (m_unlockHint)
        m_lockHintTimer = m_scheduler.schedule(kLockHintDelay, [this] { clearLockHint(); });
    emit changed();
}

void ControlsOverlayState::clearLockHint()
{
    m_lockHintTimer.reset();
    m_unlockHint = false;
    emit changed();
}

void ControlsOverlayState::toggleSpeedPanel()
{
    if (m_disposed)
        return;
    m_speedPanel = !m_speedPanel;
    // The speed panel takes the place of the quality panel, so this one closes either way.
    m_qualityPanel = false;
    emit changed();
}

void ControlsOverlayState::toggleQualityPanel()
{
    if (m_disposed)
        return;
    m_qualityPanel = !m_qualityPanel;
    emit changed();
}

void ControlsOverlayState::closeSpeedPanel()
{
    if (m_disposed || !m_speedPanel)
        return;
    m_speedPanel = false;
    emit changed();
}

void ControlsOverlayState::closeQualityPanel()
{
    if (m_disposed || !m_qualityPanel)
        return;
    m_qualityPanel = false;
    emit changed();
}

void ControlsOverlayState::chooseQuality(const QString &entry)
{
    if (m_disposed)
        return;
    // The choice is only announced. The current tile moves when the label or the play type is set
    // from outside.
    emit qualitySelected(entry);
    closeQualityPanel();
}

void ControlsOverlayState::chooseSpeed(double speed)
{
    if (m_disposed)
        return;
    // Stored before the player is asked, so playbackSpeed() shows the choice even without a
    // player.
    m_speed = speed;
    emit changed();
    if (m_player && m_player->setSpeed(speed))
        qDebug().noquote() << "Playback speed set to" << speed;
    else
        qDebug().noquote() << "Failed to set playback speed:" << (m_player ? "refused" : "no player");
}

void ControlsOverlayState::toggleMute()
{
    if (m_disposed || !m_player)
        return;
    // The former level is not kept: a volume of 35 goes to 0, and the next call asks for 100.
    m_player->setVolume(m_player->volume() != 0 ? 0 : 100);
    emit changed();
}

void ControlsOverlayState::setVolume(double volume)
{
    if (m_disposed || !m_player)
        return;
    m_player->setVolume(volume);
    emit changed();
}

void ControlsOverlayState::setVolumeHover(bool inside)
{
    if (m_disposed || m_volumeButtonHover == inside)
        return;
    m_volumeButtonHover = inside;
    emit changed();
}

void ControlsOverlayState::setVolumeSliderHover(bool inside)
{
    if (m_disposed || m_volumeSliderHover == inside)
        return;
    m_volumeSliderHover = inside;
    emit changed();
}

void ControlsOverlayState::seekStarted()
{
    if (m_disposed)
        return;
    // From here elapsedText() reads m_dragPosition. None of the drag methods seeks the player;
    // that is left to the caller.
    m_dragging = true;
    emit changed();
}

void ControlsOverlayState::seekEnded()
{
    if (m_disposed)
        return;
    m_dragging = false;
    emit changed();
}

void ControlsOverlayState::setDragPosition(qint64 ms)
{
    if (m_disposed)
        return;
    m_dragPosition = ms;
    emit changed();
}

bool ControlsOverlayState::toggleFullScreen(bool windowIsFullScreen)
{
    // Decided from the window's real state, not from m_fullScreen, which could differ if the
    // window was changed by other means. The target is returned even after dispose().
    const bool target = !windowIsFullScreen;
    setFullScreen(target);
    return target;
}

void ControlsOverlayState::dispose()
{
    if (m_disposed)
        return;
    // Set first and never cleared, so a second call, such as the destructor's, does nothing.
    m_disposed = true;
    m_moves->setItem(nullptr);
    // The callbacks hold a bare `this`, so a timer left pending would run on a destroyed object.
    // The waiting click below is dropped for the same reason.
    if (m_hideTimer)
        m_scheduler.cancel(*m_hideTimer);
    if (m_lockHintTimer)
        m_scheduler.cancel(*m_lockHintTimer);
    m_hideTimer.reset();
    m_lockHintTimer.reset();
    dropPendingClick();
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
}

} // namespace kivorel
