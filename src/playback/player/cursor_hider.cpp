/*
 * Shows the cursor on each movement and hides it once kDelay passes without another. Movements
 * reach mouseMoved() directly, or from m_moves through windowMouseMoved(), which lets through only
 * points inside the visible area. Both routes restart the single pending timer kept in m_timer.
 */
#include "playback/player/cursor_hider.h"

#include <QQuickItem>

namespace kivorel {

CursorHider::CursorHider(QObject *parent) : CursorHider(Scheduler::system(), parent) { }

CursorHider::CursorHider(Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler),
      m_moves(new WindowMouseMoves([this](QPointF scene) { windowMouseMoved(scene); }, this))
{
}

CursorHider::~CursorHider() { stop(); }

QQuickItem *CursorHider::area() const { return m_moves->item(); }

void CursorHider::setArea(QQuickItem *area) { m_moves->setItem(area); }

void CursorHider::windowMouseMoved(QPointF scenePos)
{
    QQuickItem *area = m_moves->item();
    if (area && area->isVisible() && area->contains(area->mapFromScene(scenePos)))
        mouseMoved();
}

void CursorHider::start()
{
    // Cancelling first keeps at most one hide pending; otherwise an earlier timer could hide the
    // cursor too soon.
    stop();
    m_timer = m_scheduler.schedule(kDelay, [this] {
        m_timer.reset();
        if (m_visible) {
            m_visible = false;
            emit cursorVisibleChanged();
        }
    });
}

void CursorHider::mouseMoved()
{
    if (!m_visible) {
        m_visible = true;
        emit cursorVisibleChanged();
    }
    start();
}

// Cancels only the pending hide; a hidden cursor stays hidden.
void CursorHider::stop()
{
    if (m_timer)
        m_scheduler.cancel(*m_timer);
    m_timer.reset();
}

} // namespace kivorel
