#pragma once

#include "core/util/scheduler.h"
#include "playback/engine/media_player.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kivorel {

// The pre-roll advert overlay's state: opens the advert in its own player, counts
// down 5 to 0 once it plays with a duration (skippable adverts), allows the skip on
// the sixth tick, follows the progress every 50 ms and reports one view when the
// advert ends or is skipped. An advert that fails to open, or that neither plays nor
// fails within 15 s, ends without a report.
class AdsOverlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::MediaPlayer *player READ player WRITE setPlayer NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QUrl video READ video WRITE setVideo NOTIFY changed)
    Q_PROPERTY(bool skippable READ skippable WRITE setSkippable NOTIFY changed)
    Q_PROPERTY(bool videoReady READ videoReady NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(double adProgress READ adProgress NOTIFY progressChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY progressChanged)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)

public:
    static constexpr Scheduler::Millis kTick{1000};
    static constexpr Scheduler::Millis kProgress{50};
    static constexpr Scheduler::Millis kGiveUp{15000};

    explicit AdsOverlayState(QObject *parent = nullptr);
    explicit AdsOverlayState(Scheduler &scheduler, QObject *parent = nullptr);
    ~AdsOverlayState() override;

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QUrl video() const { return m_video; }
    void setVideo(const QUrl &video);
    bool skippable() const { return m_skippable; }
    void setSkippable(bool skippable);

    bool videoReady() const { return m_videoReady; }
    bool loadFailed() const { return m_loadFailed; }
    bool canSkip() const { return m_canSkip; }
    int secondsLeft() const { return m_secondsLeft; }
    double adProgress() const { return m_progress; }
    QString timeText() const;
    bool ended() const { return m_ended; }

    // "mm:ss", minutes without the hours.
    static QString formatDuration(qint64 ms);

    // The view report; AdsService::trackAdView unless a test gives its own.
    void setReporter(std::function<void(const QString &)> reporter) { m_reporter = std::move(reporter); }

    // Opens the advert and follows its player.
    Q_INVOKABLE void start();
    // The skip button: nothing before the countdown has ended.
    Q_INVOKABLE void skip();
    // Stops the timers and releases the advert's player (the page removes the overlay).
    Q_INVOKABLE void release();

signals:
    void changed();
    void progressChanged();
    void completed();
    void skipped();

private:
    void tryStartVideoReady();
    void tick();
    void progressTick();
    void handleComplete(bool report);
    void stopTimers();
    void report();

    Scheduler &m_scheduler;
    QPointer<MediaPlayer> m_player;
    QString m_name;
    QUrl m_video;
    bool m_skippable = false;
    bool m_started = false;
    bool m_videoReady = false;
    bool m_loadFailed = false;
    bool m_canSkip = false;
    bool m_countdownStarted = false;
    bool m_ended = false;
    int m_secondsLeft = 5;
    double m_progress = 0;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    Scheduler::TimerId m_skipTimer = 0;
    Scheduler::TimerId m_progressTimer = 0;
    Scheduler::TimerId m_giveUpTimer = 0;
    std::function<void(const QString &)> m_reporter;
    QMetaObject::Connection m_connections[5];
};

} // namespace kivorel
