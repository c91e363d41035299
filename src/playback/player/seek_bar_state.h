#pragma once

#include "playback/engine/media_player.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// The seek bar's arithmetic. A press starts a gesture at the pointer's place,
// moves follow it, and the release seeks once to the last place, so a tap and
// a drag each give exactly one seek.
class SeekBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool seeking READ seeking NOTIFY changed)
    Q_PROPERTY(double seekFraction READ seekFraction NOTIFY changed)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY changed)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(qint64 bufferMs READ bufferMs NOTIFY changed)
    Q_PROPERTY(double positionPercent READ positionPercent NOTIFY changed)
    Q_PROPERTY(double bufferPercent READ bufferPercent NOTIFY changed)
    // Share of the bar drawn as played: the pointer's while seeking.
    Q_PROPERTY(double playedFraction READ playedFraction NOTIFY changed)

public:
    explicit SeekBarState(QObject *parent = nullptr);

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);

    bool seeking() const { return m_seeking; }
    double seekFraction() const { return m_fraction; }
    qint64 positionMs() const { return m_position; }
    qint64 durationMs() const { return m_duration; }
    qint64 bufferMs() const { return m_buffer; }
    double positionPercent() const { return share(m_position); }
    double bufferPercent() const { return share(m_buffer); }
    double playedFraction() const { return m_seeking ? m_fraction : positionPercent(); }

    // x is the pointer's place inside a bar of the given width.
    Q_INVOKABLE void press(double x, double width);
    Q_INVOKABLE void move(double x, double width);
    Q_INVOKABLE void release();
    // The gesture was taken away (pointer grab lost): no seek.
    Q_INVOKABLE void cancel();

signals:
    void playerChanged();
    void changed();
    void seekStarted();
    void seekEnded();
    // The time under the pointer during a gesture.
    void positionReported(qint64 positionMs);

private:
    double share(qint64 value) const;
    static double fractionOf(double x, double width);

    QPointer<MediaPlayer> m_player;
    bool m_seeking = false;
    double m_fraction = 0.0;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffer = 0;
};

} // namespace kivorel
