#include "player/cursor_hider.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace kivorel {

CursorHider::CursorHider(QObject *parent) : CursorHider(Scheduler::system(), parent) {}

CursorHider::CursorHider(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

CursorHider::~CursorHider()
{
    stop();
    watchWindow(nullptr);
}

QQuickItem *CursorHider::area() const
{
    return m_area;
}

void CursorHider::setArea(QQuickItem *area)
{
    if (area == m_area)
        return;
    QObject::disconnect(m_windowConnection);
    m_area = area;
    watchWindow(area ? area->window() : nullptr);
    if (area)
        m_windowConnection = connect(area, &QQuickItem::windowChanged, this, &CursorHider::watchWindow);
}

void CursorHider::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool CursorHider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::MouseMove && m_area && m_area->isVisible()) {
        const QPointF scene = static_cast<QMouseEvent *>(event)->scenePosition();
        if (m_area->contains(m_area->mapFromScene(scene)))
            mouseMoved();
    }
    return false; // only watches: the page's items still get every event
}


void CursorHider::start()
{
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

void CursorHider::stop()
{
    if (m_timer)
        m_scheduler.cancel(*m_timer);
    m_timer.reset();
}

} // namespace kivorel
