/*
 * Acts as a media player in tests without playing anything: it stores the urls and seek targets it
 * is given and emits signals when the test tells it to. A test calls reportPosition,
 * reportBuffered or setPlaying in the role of the engine, then reads opened, seeks and disposals
 * to see what the page asked for. A seek does not move the position; that takes a reportPosition
 * call.
 */
#pragma once

#include "playback/engine/media_player.h"

#include <QList>
#include <QUrl>

#include <stdexcept>
#include <string>

namespace kivorel::test {

// A player that records what the page asks of it; the test reports its state.
class RecordingPlayer final : public MediaPlayer {
public:
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    qint64 buffered() const override { return 0; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return false; }
    double volume() const override { return 100; }
    double speed() const override { return 1; }
    bool isCompleted() const override { return false; }

    // A refused url is not added to opened.
    bool open(const QUrl &url) override
    {
        if (m_disposed || refuse)
            return false;
        opened.append(url);
        return true;
    }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    void seek(qint64 ms) override { seeks.append(ms); }
    void setVolume(double) override { }
    bool setSpeed(double) override { return true; }
    void setCoverFit(bool) override { }
    // The count and the flag are set before the throw, so a failing dispose still leaves
    // isDisposed() true and later opens refused.
    void dispose() override
    {
        ++disposals;
        m_disposed = true;
        if (!disposeError.empty())
            throw std::runtime_error(disposeError);
    }
    bool isDisposed() const override { return m_disposed; }

    void reportBuffered(qint64 ms) { emit bufferedChanged(ms); }
    void reportPosition(qint64 ms, qint64 duration)
    {
        m_position = ms;
        m_duration = duration;
        emit positionChanged(ms);
    }
    void setPlaying(bool on)
    {
        m_playing = on;
        emit playingChanged(on);
    }

    QList<QUrl> opened;
    QList<qint64> seeks;
    int disposals = 0;
    bool refuse = false;
    std::string disposeError; // thrown by dispose() when set

private:
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_playing = false;
    bool m_disposed = false;
};

} // namespace kivorel::test
