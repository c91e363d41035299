#pragma once

#include "playback/engine/live_count.h"
#include "playback/engine/media_player.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

class DisplayKeeper;

// The trailer page's state: opens the trailer, lifts the loading layer once
// playback has moved, keeps the display awake while it plays and releases the
// player once at closing. Set the address and the player, then call start().
class TrailerPageState : public QObject, public LiveCount<TrailerPageState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool released READ released NOTIFY changed)
    Q_PROPERTY(bool displayKeptAwake READ displayKeptAwake NOTIFY changed)

public:
    explicit TrailerPageState(QObject *parent = nullptr);
    ~TrailerPageState() override;

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);
    QString address() const { return m_address; }
    void setAddress(const QString &address);

    bool isLoading() const { return m_isLoading; }
    bool released() const { return m_released; }
    bool displayKeptAwake() const;

    // Opens the address; false when the player refused it (the loading layer stays).
    Q_INVOKABLE bool start();
    // "بازگشت" and the overlay's back action: releases and asks the host, once, to close.
    Q_INVOKABLE void requestClose();
    // Closing step; runs once however often it is called.
    Q_INVOKABLE void release();

signals:
    void playerChanged();
    void addressChanged();
    void changed();
    void closeRequested();

private:
    void onPosition(qint64 ms);
    void updateDisplayKeeper();

    QPointer<MediaPlayer> m_player;
    DisplayKeeper *m_keeper;
    QString m_address;
    bool m_isLoading = true;
    bool m_started = false;
    bool m_released = false;
    bool m_closeRequested = false;
    QMetaObject::Connection m_positionConnection;
    QMetaObject::Connection m_playingConnection;
};

} // namespace kivorel
