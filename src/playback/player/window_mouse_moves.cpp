/*
 * Keeps an event filter on whichever window currently holds the item and passes each mouse move
 * there to the callback in scene coordinates. setItem follows the item, and watchWindow moves the
 * filter when the item's window changes.
 */
#include "playback/player/window_mouse_moves.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace kivorel {

WindowMouseMoves::WindowMouseMoves(Callback onMove, QObject *parent) : QObject(parent), m_onMove(std::move(onMove)) { }

WindowMouseMoves::~WindowMouseMoves() { setItem(nullptr); }

QQuickItem *WindowMouseMoves::item() const { return m_item; }

void WindowMouseMoves::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    // The former item must no longer move the filter when it changes windows.
    QObject::disconnect(m_windowConnection);
    m_item = item;
    watchWindow(item ? item->window() : nullptr);
    // An item may have no window yet; this signal then brings the filter in later.
    if (item)
        m_windowConnection = connect(item, &QQuickItem::windowChanged, this, &WindowMouseMoves::watchWindow);
}

void WindowMouseMoves::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool WindowMouseMoves::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::MouseMove)
        m_onMove(static_cast<QMouseEvent *>(event)->scenePosition());
    // False lets the event go on to the window.
    return false;
}

} // namespace kivorel
