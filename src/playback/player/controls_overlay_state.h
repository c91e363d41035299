#pragma once

#include "core/util/scheduler.h"
#include "playback/engine/media_player.h"
#include "playback/player/window_mouse_moves.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace kivorel {

// One tile of the quality panel.
struct QualityTile {
    QString entry; // as given, e.g. "720 Dubbed"
    QString height; // "720"
    QString kind; // "Dubbed", "Subtitle" or ""
    bool dubbed = false;
    bool current = false;
};

// Subtitled entries first, then dubbed ones, each in their order; entries with
// neither are left out. "dubbed" and "dubled" are one kind on both sides.
QList<QualityTile> buildQualityTiles(const QStringList &entries, const QString &qualityLabel, const QString &playType);
// The quality button turns green for either spelling of the dubbed kind.
bool isDubbedKind(const QString &playType);

// State, timers and actions of the controls overlay. Whether the controls show
// lives in PlayerFlags::showControls; everything else lives and dies here.
class ControlsOverlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(bool unlockHintVisible READ unlockHintVisible NOTIFY changed)
    Q_PROPERTY(bool volumeSliderVisible READ volumeSliderVisible NOTIFY changed)
    Q_PROPERTY(bool qualityPanelOpen READ qualityPanelOpen NOTIFY changed)
    Q_PROPERTY(bool speedPanelOpen READ speedPanelOpen NOTIFY changed)
    Q_PROPERTY(double playbackSpeed READ playbackSpeed NOTIFY changed)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString qualityLabel READ qualityLabel WRITE setQualityLabel NOTIFY configChanged)
    Q_PROPERTY(QString playType READ playType WRITE setPlayType NOTIFY configChanged)
    Q_PROPERTY(QStringList qualities READ qualities WRITE setQualities NOTIFY configChanged)
    Q_PROPERTY(QVariantList qualityTiles READ qualityTileMaps NOTIFY configChanged)
    Q_PROPERTY(bool dubbedKind READ dubbedKind NOTIFY configChanged)

public:
    static constexpr Scheduler::Millis kHideDelay{6000};
    static constexpr Scheduler::Millis kHoverGuard{200};
    static constexpr Scheduler::Millis kLockHintDelay{3000};
    // The platform's double-click interval (400 ms without a GUI application).
    static Scheduler::Millis doubleClickInterval();

    explicit ControlsOverlayState(QObject *parent = nullptr);
    explicit ControlsOverlayState(Scheduler &scheduler, QObject *parent = nullptr);
    ~ControlsOverlayState() override;

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);

    bool controlsVisible() const;
    bool locked() const { return m_locked; }
    bool unlockHintVisible() const { return m_unlockHint; }
    bool volumeSliderVisible() const { return m_volumeButtonHover || m_volumeSliderHover; }
    bool qualityPanelOpen() const { return m_qualityPanel; }
    bool speedPanelOpen() const { return m_speedPanel; }
    double playbackSpeed() const { return m_speed; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    bool dragging() const { return m_dragging; }
    qint64 durationMs() const;
    qint64 positionMs() const;
    QString durationText() const;
    QString elapsedText() const;
    QString qualityLabel() const { return m_qualityLabel; }
    void setQualityLabel(const QString &label);
    QString playType() const { return m_playType; }
    void setPlayType(const QString &type);
    QStringList qualities() const { return m_qualities; }
    void setQualities(const QStringList &qualities);
    QVariantList qualityTileMaps() const;
    bool dubbedKind() const { return isDubbedKind(m_playType); }

    // Shows the controls and restarts the 6 s count.
    Q_INVOKABLE void toggleControls();
    // Pointer movement: wakes the controls at most once per 200 ms; not while locked.
    Q_INVOKABLE void wakeFromHover();
    // Pointer entering the video surface.
    Q_INVOKABLE void pointerEntered();
    // Watches the pointer's own movement over the window of `item`. Hover comes again,
    // at the same place, when items change under a resting pointer: once the controls
    // hide from under it, the hover above wakes them only after the pointer has moved.
    Q_INVOKABLE void watchPointerIn(QQuickItem *item);
    // The pointer moved to scenePos (window coordinates).
    void pointerMovedTo(QPointF scenePos);
    // Click on the video surface: the unlock hint at once while locked; otherwise
    // play/pause once the double-click interval has passed without a second click.
    Q_INVOKABLE void surfaceClicked();
    // Double click on the video surface: drops the waiting click, so only full
    // screen changes.
    Q_INVOKABLE void surfaceDoubleClicked();
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void seekForward();
    Q_INVOKABLE void seekBackward();
    Q_INVOKABLE void lock();
    Q_INVOKABLE void unlock();
    Q_INVOKABLE void toggleLock();
    Q_INVOKABLE void toggleSpeedPanel();
    Q_INVOKABLE void toggleQualityPanel();
    Q_INVOKABLE void closeSpeedPanel();
    Q_INVOKABLE void closeQualityPanel();
    Q_INVOKABLE void chooseQuality(const QString &entry);
    Q_INVOKABLE void chooseSpeed(double speed);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void setVolume(double volume);
    // The pointer over the volume button, and over the slider's place. Kept
    // apart: moving from one onto the other, the window reports the entry
    // before the leave.
    Q_INVOKABLE void setVolumeHover(bool inside);
    Q_INVOKABLE void setVolumeSliderHover(bool inside);
    Q_INVOKABLE void seekStarted();
    Q_INVOKABLE void seekEnded();
    Q_INVOKABLE void setDragPosition(qint64 ms);
    // Full-screen button and double click: returns the state to ask the window for.
    Q_INVOKABLE bool toggleFullScreen(bool windowIsFullScreen);
    Q_INVOKABLE void back() { emit backRequested(); }
    // Cancels both timers and the player's reports; showControls keeps its value.
    Q_INVOKABLE void dispose();

signals:
    void playerChanged();
    void controlsVisibleChanged();
    void changed();
    void configChanged();
    void qualitySelected(const QString &entry);
    void backRequested();

private:
    void onPosition(qint64 ms);
    void onDuration(qint64 ms);
    void hideNow();
    bool restingSinceHidden() const { return m_restingAt && m_pointer == m_restingAt; }
    void clearLockHint();
    void dropPendingClick();

    Scheduler &m_scheduler;
    QPointer<MediaPlayer> m_player;
    bool m_disposed = false;
    std::optional<Scheduler::TimerId> m_hideTimer;
    std::optional<Scheduler::TimerId> m_lockHintTimer;
    std::optional<Scheduler::TimerId> m_pendingClick;
    std::optional<Scheduler::Millis> m_lastHoverWake;
    WindowMouseMoves *m_moves;
    std::optional<QPointF> m_pointer;
    std::optional<QPointF> m_restingAt;
    bool m_locked = false;
    bool m_unlockHint = false;
    bool m_volumeButtonHover = false;
    bool m_volumeSliderHover = false;
    bool m_qualityPanel = false;
    bool m_speedPanel = false;
    double m_speed = 1.0;
    bool m_fullScreen = false;
    bool m_dragging = false;
    qint64 m_dragPosition = 0;
    qint64 m_durationMs = 0;
    qint64 m_positionMs = 0;
    qint64 m_lastPositionSecond = -1;
    QString m_qualityLabel;
    QString m_playType;
    QStringList m_qualities;
};

} // namespace kivorel
