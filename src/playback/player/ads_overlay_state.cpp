/*
 * Runs one advert from opening to its end and makes sure that the end is handled once. start()
 * opens the video and connects to the player; the duration and playing signals both lead to
 * tryStartVideoReady(), which starts the skip countdown. The advert ends through handleComplete()
 * or skip(), and m_ended, set by whichever comes first, turns the other away. The timers are
 * one-shot: the tick functions re-arm themselves, and stopTimers() cancels what is pending.
 */
#include "playback/player/ads_overlay_state.h"

#include "core/util/spawn.h"
#include "data/repositories/ads_service.h"

#include <QDebug>

namespace kivorel {

AdsOverlayState::AdsOverlayState(QObject *parent) : AdsOverlayState(Scheduler::system(), parent) { }

AdsOverlayState::AdsOverlayState(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
    // The name is a parameter of the coroutine, not a capture: parameters are kept in the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    m_reporter = [](const QString &name) {
        spawn(
            [](QString n) -> QCoro::Task<void> {
                auto track = AdsService::trackAdView(std::move(n));
                co_await std::move(track);
            }(name),
            QStringLiteral("advert view report"));
    };
}

AdsOverlayState::~AdsOverlayState() { release(); }

void AdsOverlayState::setPlayer(MediaPlayer *player)
{
    if (m_player == player)
        return;
    // Only the pointer changes here. start() connects to the player held at that moment, so the
    // player has to be set before it.
    m_player = player;
    emit changed();
}

void AdsOverlayState::setName(const QString &name)
{
    m_name = name;
    emit changed();
}

void AdsOverlayState::setVideo(const QUrl &video)
{
    m_video = video;
    emit changed();
}

void AdsOverlayState::setSkippable(bool skippable)
{
    m_skippable = skippable;
    emit changed();
}

QString AdsOverlayState::formatDuration(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Hours are dropped, not added to the minutes: 3725000 ms is 3725 s, 62 min and 1 h, which
    // gives "02:05".
    return two(minutes - 60 * hours) + QLatin1Char(':') + two(seconds - 60 * minutes);
}

QString AdsOverlayState::timeText() const
{
    return formatDuration(m_position) + QStringLiteral(" / ") + formatDuration(m_duration);
}

void AdsOverlayState::start()
{
    if (m_started || m_ended)
        return;
    // Set before the opening is tried, so a failed start is not repeated by a second call.
    m_started = true;
    if (!m_player || m_player->isDisposed() || !m_player->open(m_video)) {
        qDebug().noquote() << "AdsOverlay: Error initializing ad player - the advert could not be opened:"
                           << m_video.toString();
        m_loadFailed = true;
        emit changed();
        handleComplete(false);
        return;
    }
    m_connections[0] = connect(m_player, &MediaPlayer::durationChanged, this, [this](qint64 d) {
        m_duration = d;
        emit progressChanged();
        tryStartVideoReady();
    });
    // Duration and playing may arrive in either order, so both signals try, and the later one
    // succeeds.
    m_connections[1] = connect(m_player, &MediaPlayer::playingChanged, this, [this](bool playing) {
        if (playing)
            tryStartVideoReady();
    });
    m_connections[2] = connect(m_player, &MediaPlayer::positionChanged, this, [this](qint64 p) {
        m_position = p;
        emit progressChanged();
    });
    m_connections[3] = connect(m_player, &MediaPlayer::completed, this, [this] { handleComplete(true); });
    m_connections[4] = connect(m_player, &MediaPlayer::errorOccurred, this, [this](const QString &message) {
        // Once the advert has played, an error no longer ends it here; completed or the skip does.
        if (m_videoReady)
            return;
        qDebug().noquote() << "AdsOverlay: Error initializing ad player - " << message;
        m_loadFailed = true;
        emit changed();
        handleComplete(false);
    });
    m_progressTimer = m_scheduler.schedule(kProgress, [this] { progressTick(); });
    m_giveUpTimer = m_scheduler.schedule(kGiveUp, [this] {
        // The fired timer's id is cleared first, so that stopTimers() inside handleComplete() does
        // not cancel it.
        m_giveUpTimer = 0;
        if (!m_videoReady && !m_ended) {
            qDebug().noquote() << "AdsOverlay: the advert neither played nor failed in time";
            handleComplete(false);
        }
    });
}

void AdsOverlayState::tryStartVideoReady()
{
    if (m_ended || !m_player || m_player->duration() <= 0 || !m_player->playing())
        return;
    if (!m_videoReady) {
        m_videoReady = true;
        if (m_giveUpTimer) {
            m_scheduler.cancel(m_giveUpTimer);
            m_giveUpTimer = 0;
        }
        emit changed();
    }
    // Separate from m_videoReady, so an advert made skippable after it became ready can still
    // start its countdown on a later signal, and no second countdown starts.
    if (m_skippable && !m_countdownStarted) {
        m_countdownStarted = true;
        m_skipTimer = m_scheduler.schedule(kTick, [this] { tick(); });
    }
}

void AdsOverlayState::tick()
{
    m_skipTimer = 0;
    if (m_ended)
        return;
    // Five ticks take the count from 5 to 0. The sixth finds 0 and allows the skip, about 6 s
    // after the advert became ready.
    if (m_secondsLeft < 1) {
        m_canSkip = true;
        emit changed();
        return;
    }
    --m_secondsLeft;
    emit changed();
    m_skipTimer = m_scheduler.schedule(kTick, [this] { tick(); });
}

void AdsOverlayState::progressTick()
{
    m_progressTimer = 0;
    if (m_ended)
        return;
    // No division until a duration is known; the timer keeps running meanwhile. At 15000 of 60000
    // ms the progress is 0.25.
    if (m_duration > 0) {
        m_progress = double(m_position) / double(m_duration);
        emit progressChanged();
    }
    m_progressTimer = m_scheduler.schedule(kProgress, [this] { progressTick(); });
}

void AdsOverlayState::stopTimers()
{
    for (Scheduler::TimerId *t : {&m_skipTimer, &m_progressTimer, &m_giveUpTimer})
        if (*t) {
            m_scheduler.cancel(*t);
            *t = 0;
        }
}

void AdsOverlayState::report()
{
    // Calling an empty std::function throws, and setReporter() accepts one.
    if (m_reporter)
        m_reporter(m_name);
}

void AdsOverlayState::handleComplete(bool reportView)
{
    if (m_ended)
        return;
    // Set before the report and the signals, so a slot that calls skip() or causes another
    // completion finds the advert already ended.
    m_ended = true;
    stopTimers();
    if (reportView)
        report();
    emit changed();
    emit completed();
}

void AdsOverlayState::skip()
{
    // Unlike handleComplete(), a skip always asks for a report, since it is possible only after
    // the countdown.
    if (!m_canSkip || m_ended)
        return;
    m_ended = true;
    stopTimers();
    report();
    emit changed();
    emit skipped();
}

void AdsOverlayState::release()
{
    stopTimers();
    // Disconnected before dispose(), so whatever the player emits while closing cannot end the
    // advert or send a report. No completed() or skipped() comes from here.
    for (auto &c : m_connections)
        QObject::disconnect(c);
    if (m_player && !m_player->isDisposed())
        m_player->dispose();
}

} // namespace kivorel
