#pragma once

#include "playback/engine/live_count.h"
#include "playback/engine/media_player.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

struct mpv_handle;
struct mpv_event;

namespace kivorel {

// Owns one libmpv core. Shared so that a render context made on the render
// thread can keep the core alive until the context is freed.
class MpvHandle {
public:
    explicit MpvHandle(mpv_handle *handle);
    ~MpvHandle();
    MpvHandle(const MpvHandle &) = delete;
    MpvHandle &operator=(const MpvHandle &) = delete;
    mpv_handle *get() const { return m_handle; }
    // Engines made and not yet destroyed in this process: a closed page must
    // leave none behind (its video item's render context holds one a little longer).
    static int liveCount();

private:
    mpv_handle *m_handle;
};

struct MpvPlayerOptions {
    QString title;
    bool pitchCorrection = false;
    // Video goes to an MpvVideoItem; off means no video output at all.
    bool videoToItem = true;
    bool audioOutput = true;
    // Tests only: lets open() take file addresses as well as http/https.
    bool allowLocalFiles = false;
};

// The libmpv player. Engine events are drained on the event loop and turned
// into the signals of MediaPlayer; every value is cached.
class MpvPlayer : public MediaPlayer, public LiveCount<MpvPlayer> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool pitchCorrection READ pitchCorrection WRITE setPitchCorrection NOTIFY pitchCorrectionChanged)

public:
    explicit MpvPlayer(QObject *parent = nullptr);
    explicit MpvPlayer(MpvPlayerOptions options, QObject *parent = nullptr);
    ~MpvPlayer() override;

    // Once per process, before the first window and the first player: the engine
    // needs the C numeric locale (QGuiApplication resets it, so call this after
    // the application object exists) and an OpenGL scene graph for its picture.
    static void prepareProcess();

    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    qint64 buffered() const override { return m_buffered; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return m_buffering; }
    double volume() const override { return m_volume; }
    double speed() const override { return m_speed; }
    bool isCompleted() const override { return m_completed; }

    bool open(const QUrl &url) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void setVolume(double volume) override;
    bool setSpeed(double rate) override;
    void setCoverFit(bool cover) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }

    QString title() const { return m_options.title; }
    void setTitle(const QString &title);
    bool pitchCorrection() const { return m_options.pitchCorrection; }
    void setPitchCorrection(bool on);

    // For the video item's renderer (render thread, while the GUI thread waits).
    std::shared_ptr<MpvHandle> sharedHandle();
    // The video item has a render context; opening may proceed.
    void setRenderContextReady(bool ready);

signals:
    void titleChanged();
    void pitchCorrectionChanged();
    // dispose() ran; a video item lets go of the engine at its next frame.
    void released();

private:
    bool ensureCore();
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void loadNow(const QString &address);
    void setPosition(qint64 ms);
    bool reachedTheEnd() const;
    void setDuration(qint64 ms);
    void setBuffered(qint64 ms, bool force);
    void setPlaying(bool playing);
    void setBuffering(bool buffering);

    MpvPlayerOptions m_options;
    std::shared_ptr<MpvHandle> m_core;
    bool m_failed = false;
    bool m_disposed = false;
    std::atomic<bool> m_drainQueued{false};

    // Loads issued whose start the engine has not reported yet; until it has,
    // every report belongs to the media being replaced and is ignored.
    int m_pendingStarts = 0;
    bool m_loaded = false;
    bool m_bufferReported = false;
    bool m_renderReady = false;
    QString m_deferred;

    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffered = 0;
    bool m_paused = false;
    bool m_playing = false;
    bool m_buffering = false;
    double m_volume = 100.0;
    double m_speed = 1.0;
    bool m_completed = false;
    qint64 m_seekTarget = 0; // the last seek of this media
};

} // namespace kivorel
