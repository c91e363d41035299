/*
 * Plays media through a libmpv engine while views read cached values. Requests go out mostly as
 * asynchronous commands and property changes; the engine's wakeup callback queues drainEvents(),
 * which passes events to handleEvent(), and that updates the cache and emits the signals.
 * ensureCore() makes the engine on first need, and open() either loads at once or leaves the
 * address for setRenderContextReady(). m_pendingStarts counts loads the engine has accepted but
 * not started, which keeps events of a replaced media from being taken for the new one's.
 */
#include "playback/engine/mpv_player.h"

#include "playback/engine/mpv_library.h"

#include <QDebug>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <clocale>
#include <cmath>
#include <malloc.h>

namespace kivorel {

namespace {

// Given to observe_property and handed back as reply_userdata, by which handleEvent() tells the
// properties apart.
enum Observed : uint64_t {
    ObsTimePos = 1,
    ObsDuration,
    ObsCacheTime,
    ObsPause,
    ObsVolume,
    ObsSpeed,
    ObsPausedForCache,
};

// Marks replies to commands and property changes. A failed ReplyLoad must reach the user and
// correct m_pendingStarts; a failed ReplyOther is only logged.
enum ReplyId : uint64_t {
    ReplyLoad = 100,
    ReplyOther,
};

// NaN, infinite and negative times become 0, and the rest is rounded: 12.3456 s gives 12346 ms.
qint64 secondsToMs(double s)
{
    if (!std::isfinite(s) || s < 0)
        return 0;
    return qint64(std::llround(s * 1000.0));
}

// A refused option is logged and the set-up goes on, so an engine that lacks one of the options
// can still be made.
void setOpt(mpv_handle *h, const char *name, const QByteArray &value)
{
    if (int err = mpvApi().set_option_string(h, name, value.constData()); err < 0)
        qWarning().noquote() << "[mpv] option" << name << "refused:" << mpvApi().error_string(err);
}

std::atomic<int> g_liveEngines{0};

} // namespace

MpvHandle::MpvHandle(mpv_handle *handle) : m_handle(handle) { ++g_liveEngines; }

// Runs when the last shared owner lets go, be it the player or a holder of sharedHandle(). libmpv
// wants a render context freed before its engine is destroyed, so such a holder must free its
// context first.
MpvHandle::~MpvHandle()
{
    if (m_handle)
        mpvApi().terminate_destroy(m_handle);
    --g_liveEngines;
    // The engine's threads freed their caches into malloc arenas of their own, which
    // keep the pages: without this every play leaves the process a little larger.
    malloc_trim(0);
}

int MpvHandle::liveCount() { return g_liveEngines.load(); }

MpvPlayer::MpvPlayer(QObject *parent) : MpvPlayer(MpvPlayerOptions{}, parent) { }

MpvPlayer::MpvPlayer(MpvPlayerOptions options, QObject *parent) : MediaPlayer(parent), m_options(std::move(options))
{
    // A page makes its player before it asks the service what to play: the engine
    // loads meanwhile.
    mpv_library::loadInBackground();
}

// Needed even if nobody called dispose(): the engine holds a raw pointer to this object for its
// wakeup callback.
MpvPlayer::~MpvPlayer() { dispose(); }

// Call it after the application object is made, because Qt then sets the locale from the
// environment and libmpv refuses to create an engine unless LC_NUMERIC is "C". Call it before the
// first Quick window, as the graphics API cannot change after that.
void MpvPlayer::prepareProcess()
{
    std::setlocale(LC_NUMERIC, "C");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void MpvPlayer::setTitle(const QString &title)
{
    if (title == m_options.title)
        return;
    // Stored even without an engine; ensureCore() passes it on when it makes one.
    m_options.title = title;
    if (m_core)
        mpvApi().set_property_string(m_core->get(), "force-media-title", title.toUtf8().constData());
    emit titleChanged();
}

void MpvPlayer::setPitchCorrection(bool on)
{
    if (on == m_options.pitchCorrection)
        return;
    m_options.pitchCorrection = on;
    if (m_core)
        mpvApi().set_property_string(m_core->get(), "audio-pitch-correction", on ? "yes" : "no");
    emit pitchCorrectionChanged();
}

// The core is made on first use, so QML can set the title and pitch first.
bool MpvPlayer::ensureCore()
{
    if (m_core)
        return true;
    // A failure is final for this player: errorOccurred is emitted at the first attempt, and later
    // calls just return false.
    if (m_disposed || m_failed)
        return false;
    QString missing;
    // Waits here if the background load is still running.
    if (!mpv_library::load(&missing)) {
        m_failed = true;
        qWarning().noquote() << "[mpv] the media engine could not be loaded:" << missing;
        emit errorOccurred(QStringLiteral("media engine unavailable"));
        return false;
    }
    mpv_handle *h = mpvApi().create();
    if (!h) {
        m_failed = true;
        qWarning() << "[mpv] could not create the engine (is LC_NUMERIC \"C\"?)";
        emit errorOccurred(QStringLiteral("media engine unavailable"));
        return false;
    }
    // The media comes from the service: nothing on this machine configures or
    // scripts the engine, and nothing but network media is opened.
    setOpt(h, "config", "no");
    setOpt(h, "load-scripts", "no");
    setOpt(h, "load-stats-overlay", "no");
    setOpt(h, "load-osd-console", "no");
    setOpt(h, "load-auto-profiles", "no");
    setOpt(h, "ytdl", "no");
    setOpt(h, "osc", "no");
    setOpt(h, "osd-level", "0");
    setOpt(h, "input-default-bindings", "no");
    setOpt(h, "input-vo-keyboard", "no");
    setOpt(h, "terminal", "no");
    // Keeps the engine alive with no file open, so it can wait for the first loadfile and for the
    // next one after a media ends.
    setOpt(h, "idle", "yes");
    // The file must be unloaded at its end: completion is worked out from the END_FILE event that
    // follows.
    setOpt(h, "keep-open", "no");
    setOpt(h, "load-unsafe-playlists", "no");
    setOpt(h, "tls-verify", "yes");
    // The list covers the layers beneath too: https runs over tls and tcp, while crypto and data
    // serve encrypted and inline parts of streams.
    QByteArray protocols = "http,https,tcp,tls,crypto,data";
    if (m_options.allowLocalFiles)
        protocols += ",file";
    // The brackets keep the commas inside the list from being read as separators between options.
    setOpt(h, "demuxer-lavf-o", "protocol_whitelist=[" + protocols + "]");
    setOpt(h, "cache", "yes");
    // 32 MiB (32 * 1024 * 1024) of data read ahead.
    setOpt(h, "demuxer-max-bytes", "33554432");
    setOpt(h, "hwdec", "auto-safe");
    setOpt(h, "sub-auto", "no");
    setOpt(h, "sid", "no");
    setOpt(h, "sub-visibility", "no");
    setOpt(h, "mute", "no");
    setOpt(h, "audio-pitch-correction", m_options.pitchCorrection ? "yes" : "no");
    // "libmpv" draws through a render context that the video item supplies; "null" shows no
    // picture and so needs no item.
    setOpt(h, "vo", m_options.videoToItem ? "libmpv" : "null");
    // The sound servers and devices only: SDL's audio is one per process, and two
    // engines starting and stopping it at once (no device found, as on a machine
    // without sound) can leave its device watcher running for good, with the engine's
    // teardown, and so the window's close, waiting on it.
    setOpt(h, "ao", m_options.audioOutput ? "pipewire,pulse,alsa,jack" : "null");
    if (!m_options.title.isEmpty())
        setOpt(h, "force-media-title", m_options.title.toUtf8());

    if (int err = mpvApi().initialize(h); err < 0) {
        // No MpvHandle owns the engine yet, so it has to be destroyed by hand.
        mpvApi().terminate_destroy(h);
        m_failed = true;
        qWarning().noquote() << "[mpv] initialisation failed:" << mpvApi().error_string(err);
        emit errorOccurred(QString::fromUtf8(mpvApi().error_string(err)));
        return false;
    }
    mpvApi().request_log_messages(h, "error");
    // Observing a property also makes the engine report its current value, so the cache is filled
    // without a separate query.
    mpvApi().observe_property(h, ObsTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(h, ObsDuration, "duration", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(h, ObsCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(h, ObsPause, "pause", MPV_FORMAT_FLAG);
    mpvApi().observe_property(h, ObsVolume, "volume", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(h, ObsSpeed, "speed", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(h, ObsPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);

    // From here the handle owns the engine; destroying it by hand as above would free it twice.
    m_core = std::make_shared<MpvHandle>(h);
    // Called on an engine thread: only queue a drain on the event loop.
    mpvApi().set_wakeup_callback(
        h,
        [](void *ctx) {
            auto *self = static_cast<MpvPlayer *>(ctx);
            // A burst of wakeups queues one drain, which then reads all the events waiting.
            if (self->m_drainQueued.exchange(true))
                return;
            QMetaObject::invokeMethod(self, &MpvPlayer::drainEvents, Qt::QueuedConnection);
        },
        this);
    // Events queued before the callback was set.
    QMetaObject::invokeMethod(this, &MpvPlayer::drainEvents, Qt::QueuedConnection);
    qDebug() << "The initialization is complete.";
    return true;
}

// Null before the engine is made and after dispose(). A caller that keeps the pointer keeps the
// engine alive.
std::shared_ptr<MpvHandle> MpvPlayer::sharedHandle() { return m_disposed ? nullptr : m_core; }

void MpvPlayer::setRenderContextReady(bool ready)
{
    m_renderReady = ready;
    if (ready && !m_deferred.isEmpty() && !m_disposed) {
        // Emptied before loading, so a second "ready" does not load the same address again.
        const QString address = std::exchange(m_deferred, QString());
        loadNow(address);
    }
}

bool MpvPlayer::open(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // An address without a host is refused even when its scheme fits.
    const bool network = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
    const bool local = m_options.allowLocalFiles && url.isLocalFile();
    if (!network && !local) {
        qWarning().noquote() << "[mpv] refused media address with scheme" << scheme;
        return false;
    }
    if (!ensureCore())
        return false;

    // Reset before the new load: with m_loaded false, late reports of the old media are dropped,
    // and with m_completed false the new one can complete once.
    m_completed = false;
    m_seekTarget = 0;
    m_bufferReported = false;
    m_loaded = false;
    emit completedChanged(false);
    setPosition(0);
    setDuration(0);
    // Not forced, so m_bufferReported stays false and the new media's first report is emitted even
    // if it is 0 too.
    setBuffered(0, false);
    setBuffering(false);
    // libmpv keeps "pause" across files; an opened media plays.
    play();

    const QString address = local ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    if (m_options.videoToItem && !m_renderReady) {
        // Without a render context the engine would give up on the video
        // track, so the load waits for the video item.
        m_deferred = address;
        return true;
    }
    // Drops an older address still waiting, which would otherwise replace this media later.
    m_deferred.clear();
    loadNow(address);
    return true;
}

void MpvPlayer::loadNow(const QString &address)
{
    const QByteArray utf8 = address.toUtf8();
    const char *cmd[] = {"loadfile", utf8.constData(), "replace", nullptr};
    // Only accepted loads are counted, since a refused one brings no START_FILE to count down. Two
    // quick loads make 2; the first start leaves 1 and is ignored, the second leaves 0 and marks
    // the media loaded.
    if (mpvApi().command_async(m_core->get(), ReplyLoad, cmd) >= 0)
        ++m_pendingStarts;
}

void MpvPlayer::play()
{
    if (!ensureCore())
        return;
    // MPV_FORMAT_FLAG reads an int; a bool's address would be too small for it.
    int flag = 0;
    mpvApi().set_property_async(m_core->get(), ReplyOther, "pause", MPV_FORMAT_FLAG, &flag);
    m_paused = false;
    // Without a media loaded, loading or waiting, the engine is unpaused but there is nothing to
    // play.
    setPlaying(m_loaded || m_pendingStarts > 0 || !m_deferred.isEmpty());
}

void MpvPlayer::pause()
{
    if (!ensureCore())
        return;
    int flag = 1;
    mpvApi().set_property_async(m_core->get(), ReplyOther, "pause", MPV_FORMAT_FLAG, &flag);
    m_paused = true;
    setPlaying(false);
}

bool MpvPlayer::reachedTheEnd() const
{
    // Position reports come a few times a second; a seek to the end may not report one.
    constexpr qint64 kSlackMs = 1500;
    // For 60000 ms the end counts from 58500. A seek to 60000 is enough even if the last report
    // said 40000. An unknown duration (0) never counts as reached.
    return m_duration > 0 && std::max(m_position, m_seekTarget) >= m_duration - kSlackMs;
}

void MpvPlayer::seek(qint64 positionMs)
{
    // Unlike play() or setVolume(), this does not make an engine: with none there is no media to
    // seek in.
    if (!m_core || m_disposed)
        return;
    m_seekTarget = std::max<qint64>(0, positionMs);
    const double seconds = double(std::max<qint64>(0, positionMs)) / 1000.0;
    // Fixed notation with a point, whatever the locale: 83456 ms becomes "83.456".
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    const char *cmd[] = {"seek", target.constData(), "absolute", nullptr};
    mpvApi().command_async(m_core->get(), ReplyOther, cmd);
}

void MpvPlayer::setVolume(double volume)
{
    if (!ensureCore())
        return;
    // NaN is replaced first, because std::clamp would let it through; 140 becomes 100.
    volume = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 100.0);
    // Setting a volume also lifts a mute, so the change can be heard.
    int mute = 0;
    mpvApi().set_property_async(m_core->get(), ReplyOther, "mute", MPV_FORMAT_FLAG, &mute);
    mpvApi().set_property_async(m_core->get(), ReplyOther, "volume", MPV_FORMAT_DOUBLE, &volume);
    // Updated without waiting for the engine; its own report then carries the same value and emits
    // nothing more.
    if (volume != m_volume) {
        m_volume = volume;
        emit volumeChanged(volume);
    }
}

bool MpvPlayer::setSpeed(double rate)
{
    // The rate is tested first, so a bad one does not cause an engine to be made.
    if (!std::isfinite(rate) || rate <= 0 || !ensureCore())
        return false;
    // Only a refusal at once gives false. One that comes later arrives as a property reply and is
    // logged.
    if (mpvApi().set_property_async(m_core->get(), ReplyOther, "speed", MPV_FORMAT_DOUBLE, &rate) < 0)
        return false;
    if (rate != m_speed) {
        m_speed = rate;
        emit speedChanged(rate);
    }
    return true;
}

void MpvPlayer::setCoverFit(bool cover)
{
    if (!ensureCore())
        return;
    // 1.0 crops the picture until it fills the view, 0.0 fits all of it inside.
    double panscan = cover ? 1.0 : 0.0;
    mpvApi().set_property_async(m_core->get(), ReplyOther, "panscan", MPV_FORMAT_DOUBLE, &panscan);
}

void MpvPlayer::dispose()
{
    if (m_disposed)
        return;
    // Set before any signal goes out, so a slot that calls back in finds the player already
    // disposed.
    m_disposed = true;
    m_deferred.clear();
    if (m_core) {
        mpv_handle *h = m_core->get();
        // After this returns no engine thread calls back into this object.
        mpvApi().set_wakeup_callback(h, nullptr, nullptr);
        // A render context may keep the core alive a little longer; it must
        // not go on playing meanwhile.
        const char *cmd[] = {"stop", nullptr};
        mpvApi().command_async(h, ReplyOther, cmd);
        // Destroys the engine here unless someone else still holds the handle.
        m_core.reset();
    }
    setPlaying(false);
    emit released();
}

void MpvPlayer::drainEvents()
{
    // Cleared before reading: an event that arrives during the loop can then queue another drain.
    // Cleared afterwards, that wakeup would be lost.
    m_drainQueued = false;
    // Tested again for each event, because a slot called from handleEvent() may dispose the
    // player.
    while (m_core && !m_disposed) {
        // A timeout of 0 returns at once, so the event loop is not blocked. The event stays valid
        // only until the next wait_event call.
        mpv_event *event = mpvApi().wait_event(m_core->get(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        if (m_pendingStarts > 0)
            --m_pendingStarts;
        // Above 0, a newer load is still to start, and this one is about to be replaced.
        if (m_pendingStarts == 0) {
            m_loaded = true;
            setPlaying(!m_paused);
        }
        break;
    case MPV_EVENT_END_FILE: {
        if (m_pendingStarts > 0)
            break; // the media that was replaced
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        // Cleared before the signals below, so their slots see a stopped player and may open the
        // next media.
        m_loaded = false;
        setPlaying(false);
        setBuffering(false);
        // Without a sound device the picture still plays to its end, and the end is
        // reported as the audio output's failure.
        const bool silentEnd = end->reason == MPV_END_FILE_REASON_ERROR && end->error == MPV_ERROR_AO_INIT_FAILED
                               && reachedTheEnd();
        if ((end->reason == MPV_END_FILE_REASON_EOF || silentEnd) && !m_completed) {
            // A dropped connection also ends the file, early: only an end near the
            // duration counts as watched.
            if (reachedTheEnd()) {
                m_completed = true;
                emit completedChanged(true);
                emit completed();
            } else {
                // An end at 1200000 of 3600000 ms comes here: it is reported as an error and not
                // as watched.
                qWarning().noquote() << "[mpv] media ended early at" << m_position << "of" << m_duration << "ms";
                emit errorOccurred(QStringLiteral("the media ended before its end"));
            }
        } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
            const QString message = QString::fromUtf8(mpvApi().error_string(end->error));
            qWarning().noquote() << "[mpv] media failed:" << message;
            emit errorOccurred(message);
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (event.error < 0) {
            qWarning().noquote() << "[mpv] command failed:" << mpvApi().error_string(event.error);
            if (event.reply_userdata == ReplyLoad && m_pendingStarts > 0) {
                // No start will follow a failed load. Left counted, it would make the reports of
                // the next media look late and be dropped.
                --m_pendingStarts;
                emit errorOccurred(QString::fromUtf8(mpvApi().error_string(event.error)));
            }
        }
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.error < 0)
            qWarning().noquote() << "[mpv] property refused:" << mpvApi().error_string(event.error);
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *msg = static_cast<const mpv_event_log_message *>(event.data);
        qWarning().noquote() << "[mpv]" << msg->prefix << QString::fromUtf8(msg->text).trimmed();
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *prop = static_cast<const mpv_event_property *>(event.data);
        // A property with no value at the moment arrives without data, so both format and pointer
        // are checked before reading.
        const bool isDouble = prop->format == MPV_FORMAT_DOUBLE && prop->data;
        const bool isFlag = prop->format == MPV_FORMAT_FLAG && prop->data;
        const double d = isDouble ? *static_cast<double *>(prop->data) : 0.0;
        const bool f = isFlag && *static_cast<int *>(prop->data) != 0;
        // These three belong to the engine and not to one media, so they are handled before late
        // reports are filtered out.
        switch (event.reply_userdata) {
        case ObsPause:
            if (isFlag) {
                m_paused = f;
                // An idle engine may be unpaused too; that alone is not playing.
                setPlaying(!f && m_loaded);
            }
            return;
        case ObsVolume:
            if (isDouble && d != m_volume) {
                m_volume = d;
                emit volumeChanged(d);
            }
            return;
        case ObsSpeed:
            if (isDouble && d != m_speed) {
                m_speed = d;
                emit speedChanged(d);
            }
            return;
        default:
            break;
        }
        // Media reports: late ones of a replaced media are dropped.
        if (m_pendingStarts > 0 || !m_loaded)
            return;
        switch (event.reply_userdata) {
        case ObsTimePos:
            if (isDouble) {
                setPosition(secondsToMs(d));
                setPlaying(!m_paused);
            }
            break;
        case ObsDuration:
            if (isDouble)
                setDuration(secondsToMs(d));
            break;
        case ObsCacheTime:
            if (isDouble)
                setBuffered(secondsToMs(d), !m_bufferReported);
            break;
        case ObsPausedForCache:
            // Also ends buffering when the property has no value, since f is then false.
            setBuffering(f);
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void MpvPlayer::setPosition(qint64 ms)
{
    if (ms == m_position)
        return;
    // Stored before the signal, so a slot that calls the getter reads the new value. The other
    // setters below keep this order too.
    m_position = ms;
    emit positionChanged(ms);
}

void MpvPlayer::setDuration(qint64 ms)
{
    if (ms == m_duration)
        return;
    m_duration = ms;
    emit durationChanged(ms);
}

void MpvPlayer::setBuffered(qint64 ms, bool force)
{
    if (ms == m_buffered && !force)
        return;
    m_buffered = ms;
    // Marks the first report as sent; from then on only changed values are emitted.
    if (force)
        m_bufferReported = true;
    emit bufferedChanged(ms);
}

void MpvPlayer::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit playingChanged(playing);
}

void MpvPlayer::setBuffering(bool buffering)
{
    if (buffering == m_buffering)
        return;
    m_buffering = buffering;
    emit bufferingChanged(buffering);
}

} // namespace kivorel
