#pragma once

#include "playback/engine/mpv_player.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// Draws the picture of an MpvPlayer into the scene (OpenGL scene graph only:
// MpvPlayer::prepareProcess chooses it). The render context is made and freed
// on the render thread; it holds the engine core until it is freed.
class MpvVideoItem : public QQuickFramebufferObject, public LiveCount<MpvVideoItem> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::MpvPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool cover READ cover WRITE setCover NOTIFY coverChanged)

public:
    explicit MpvVideoItem(QQuickItem *parent = nullptr);

    MpvPlayer *player() const { return m_player; }
    void setPlayer(MpvPlayer *player);
    bool cover() const { return m_cover; }
    void setCover(bool cover);

    Renderer *createRenderer() const override;
    // Renderers not yet destroyed: each belongs to an item's render node and may hold
    // a render context with its engine and frames.
    static int liveRenderers();

signals:
    void playerChanged();
    void coverChanged();

private:
    QPointer<MpvPlayer> m_player;
    bool m_cover = false;
};

} // namespace kivorel
