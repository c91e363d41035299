/*
 * Stands in for a real player in tests of the logic that drives one. The test plays the engine's
 * part through the report methods, which store a value before emitting its signal, so a slot that
 * reads the getter sees the new value. Nothing moves by itself: time passes only when the test
 * reports it.
 */
#pragma once

#include "playback/engine/media_player.h"

#include <QList>

namespace kivorel::test {

// A player whose state the test sets; it records what the logic asks of it.
class FakePlayer final : public MediaPlayer {
public:
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    qint64 buffered() const override { return m_buffered; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return false; }
    double volume() const override { return m_volume; }
    double speed() const override { return m_speed; }
    bool isCompleted() const override { return false; }

    bool open(const QUrl &) override { return !m_disposed; }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    // Only recorded: position() keeps its value until the test calls reportPosition.
    void seek(qint64 ms) override { seeks.append(ms); }
    void setVolume(double v) override
    {
        m_volume = v;
        emit volumeChanged(v);
    }
    bool setSpeed(double rate) override
    {
        m_speed = rate;
        return acceptSpeed;
    }
    void setCoverFit(bool) override { }
    void dispose() override { m_disposed = true; }
    bool isDisposed() const override { return m_disposed; }

    void reportPosition(qint64 ms)
    {
        m_position = ms;
        emit positionChanged(ms);
    }
    void reportDuration(qint64 ms)
    {
        m_duration = ms;
        emit durationChanged(ms);
    }
    void reportBuffered(qint64 ms)
    {
        m_buffered = ms;
        emit bufferedChanged(ms);
    }
    void setPlaying(bool on)
    {
        // Emitted even when the value is unchanged, so two play() calls give two signals.
        m_playing = on;
        emit playingChanged(on);
    }

    QList<qint64> seeks;
    // Set to false to make setSpeed report a refusal.
    bool acceptSpeed = true;

private:
    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffered = 0;
    bool m_playing = false;
    double m_volume = 100;
    double m_speed = 1;
    bool m_disposed = false;
};

} // namespace kivorel::test
