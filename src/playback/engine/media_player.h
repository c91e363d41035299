#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// What the play page, the trailer page and the controls need of a media player.
// Every getter returns a cached value, so views never wait on the engine.
// Times are milliseconds; volume is 0..100.
class MediaPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MediaPlayer is an interface")
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(qint64 buffered READ buffered NOTIFY bufferedChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(bool completedFlag READ isCompleted NOTIFY completedChanged)

public:
    using QObject::QObject;

    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    // How far the media is buffered, as a playback position.
    virtual qint64 buffered() const = 0;
    virtual bool playing() const = 0;
    virtual bool buffering() const = 0;
    virtual double volume() const = 0;
    virtual double speed() const = 0;
    // The current media reached its end.
    virtual bool isCompleted() const = 0;

    // Replaces the current media and starts playing it. False when the address
    // is refused (not http/https) or the player is disposed.
    Q_INVOKABLE virtual bool open(const QUrl &url) = 0;
    Q_INVOKABLE virtual void play() = 0;
    Q_INVOKABLE virtual void pause() = 0;
    // Targets below zero seek to zero.
    Q_INVOKABLE virtual void seek(qint64 positionMs) = 0;
    Q_INVOKABLE virtual void setVolume(double volume) = 0;
    // False when the player refused the rate at once.
    Q_INVOKABLE virtual bool setSpeed(double rate) = 0;
    // Cover fills the view and crops; contain shows the whole picture.
    Q_INVOKABLE virtual void setCoverFit(bool cover) = 0;
    // Releases the engine; safe to call twice. Every call after it does nothing.
    Q_INVOKABLE virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;

    Q_INVOKABLE void playOrPause()
    {
        if (playing())
            pause();
        else
            play();
    }

signals:
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void bufferedChanged(qint64 bufferedMs);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void volumeChanged(double volume);
    void speedChanged(double speed);
    void completedChanged(bool completed);
    // The media ended by reaching its end (once per opened media); a media
    // replaced or stopped never completes.
    void completed();
    void errorOccurred(const QString &message);
};

} // namespace kivorel
