/*
 * Draws a player's picture into an OpenGL framebuffer object on the scene graph's render thread.
 * The renderer fetches the engine core from the item's player in synchronize(), makes the render
 * context in the first render() that has a core, and frees it in release() when the core changes
 * or the renderer goes. What the render and engine threads have to tell the item or the player
 * travels as queued calls on qApp, so it runs on the GUI thread.
 */
#include "playback/engine/mpv_video_item.h"

#include "playback/engine/mpv_library.h"

#include <QCoreApplication>
#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

namespace kivorel {

namespace {

// Looks up OpenGL functions for the engine in whichever context is current on the calling thread;
// without one it answers null.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *ctx = QOpenGLContext::currentContext();
    return ctx ? reinterpret_cast<void *>(ctx->getProcAddress(QByteArray(name))) : nullptr;
}

// Lives on the render thread.
class MpvRenderer final : public QQuickFramebufferObject::Renderer, public LiveCount<MpvRenderer> {
public:
    ~MpvRenderer() override { release(); }

protected:
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        return new QOpenGLFramebufferObject(size, format);
    }

    // The GUI thread is blocked here, so the item and its player can be read.
    void synchronize(QQuickFramebufferObject *fbo) override
    {
        auto *item = static_cast<MpvVideoItem *>(fbo);
        m_item = item;
        MpvPlayer *player = item->player();
        std::shared_ptr<MpvHandle> core = player ? player->sharedHandle() : nullptr;
        // A new core, or none, ends the old context here, and the next render() makes any
        // successor. After a failed create() m_core is null, so a later synchronize() sees a
        // difference again and the creation is retried.
        if (core != m_core) {
            release();
            m_core = std::move(core);
            // Set after release(), which still has to tell the previous player that its context is
            // gone.
            m_player = player;
        }
    }

    void render() override
    {
        if (m_core && !m_context)
            create();
        if (!m_context)
            return;
        QOpenGLFramebufferObject *target = framebufferObject();
        mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
        int flip = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flip},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpvApi().render_context_render(m_context, params);
        // The engine leaves its own OpenGL state behind, and the scene graph could draw the rest
        // of the window wrongly with it.
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    void create()
    {
        mpv_opengl_init_params gl{procAddress, nullptr};
        // No advanced control: the engine must never wait on this thread.
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (int err = mpvApi().render_context_create(&m_context, m_core->get(), params); err < 0) {
            qWarning().noquote() << "[mpv] render context failed:" << mpvApi().error_string(err);
            m_context = nullptr;
            m_core.reset();
            return;
        }
        // Called on an engine thread; only queue a repaint on the GUI thread.
        m_updateTarget = new QPointer<MpvVideoItem>(m_item);
        // The engine keeps the bare pointer, so the QPointer sits on the heap until release() has
        // freed the context and no more callbacks can come.
        mpvApi().render_context_set_update_callback(
            m_context,
            [](void *ctx) {
                // Copied here because the box may be gone by the time the queued call runs.
                QPointer<MpvVideoItem> item = *static_cast<QPointer<MpvVideoItem> *>(ctx);
                QMetaObject::invokeMethod(
                    qApp,
                    [item] {
                        if (item)
                            item->update();
                    },
                    Qt::QueuedConnection);
            },
            m_updateTarget);
        QMetaObject::invokeMethod(
            qApp,
            [player = m_player] {
                if (player)
                    player->setRenderContextReady(true);
            },
            Qt::QueuedConnection);
    }

    // The context goes first; only then may the core it holds be destroyed.
    void release()
    {
        if (m_context) {
            mpvApi().render_context_free(m_context);
            m_context = nullptr;
            QMetaObject::invokeMethod(
                qApp,
                [player = m_player] {
                    if (player)
                        player->setRenderContextReady(false);
                },
                Qt::QueuedConnection);
        }
        delete m_updateTarget;
        m_updateTarget = nullptr;
        m_core.reset();
    }

    QPointer<MpvVideoItem> m_item;
    QPointer<MpvPlayer> m_player;
    std::shared_ptr<MpvHandle> m_core;
    mpv_render_context *m_context = nullptr;
    QPointer<MpvVideoItem> *m_updateTarget = nullptr;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem *parent) : QQuickFramebufferObject(parent) { }

void MpvVideoItem::setPlayer(MpvPlayer *player)
{
    if (player == m_player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player) {
        // The player may arrive after the cover setting was chosen, so it is passed on now.
        m_player->setCoverFit(m_cover);
        // Both ends of a player ask for a frame, because it is synchronize() that notices the core
        // is gone and lets the context go.
        connect(m_player, &MpvPlayer::released, this, &QQuickItem::update);
        connect(m_player, &QObject::destroyed, this, &QQuickItem::update);
    }
    emit playerChanged();
    update();
}

void MpvVideoItem::setCover(bool cover)
{
    if (cover == m_cover)
        return;
    m_cover = cover;
    if (m_player)
        m_player->setCoverFit(cover);
    emit coverChanged();
}

QQuickFramebufferObject::Renderer *MpvVideoItem::createRenderer() const { return new MpvRenderer; }

int MpvVideoItem::liveRenderers() { return MpvRenderer::liveCount(); }

} // namespace kivorel
