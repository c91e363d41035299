#pragma once

#include "playback/engine/media_player.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kivorel {

enum class KeyOutcome { Ignored, Handled };

// The play page's keys (key presses only; repeats are ignored):
// right/left ±10 s within the media, space play/pause, Enter full screen,
// up/down volume ±10 within 0..100.
// toggleFullScreen is called for Enter.
KeyOutcome handlePlayerKey(MediaPlayer &player, int key, bool autoRepeat,
                           const std::function<void()> &toggleFullScreen);

class PlayerKeyboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    using QObject::QObject;
    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);

    // True when the key was handled.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);

signals:
    void playerChanged();
    void fullScreenToggleRequested();
    void playStateChanged();

private:
    QPointer<MediaPlayer> m_player;
};

} // namespace kivorel
