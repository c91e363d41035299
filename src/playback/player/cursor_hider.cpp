#include "player/cursor_hider.h"

namespace kivorel {

CursorHider::CursorHider(QObject *parent) : CursorHider(Scheduler::system(), parent) {}

CursorHider::CursorHider(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

CursorHider::~CursorHider()
{
    stop();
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
