/*
 * Places the main window on a screen and drives its state for QML and C++ callers. placeOnScreen
 * gets a geometry from fit, shows the window and hooks its screenChanged signal, so that
 * refitOnScreen runs when the window lands on another screen. The state, focus, drag and close
 * calls act on the window last given to setWindow; it is held by a QPointer, so they do nothing
 * before one is set or after it is destroyed. Window states are read from the window on demand;
 * only those from before full screen are remembered.
 */
#include "core/platform/window_manager.h"

#include <QQmlEngine>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace kivorel {

WindowManager &WindowManager::instance()
{
    static WindowManager *manager = new WindowManager;
    return *manager;
}

WindowManager *WindowManager::create(QQmlEngine *, QJSEngine *)
{
    auto *manager = &instance();
    // Without this the engine would treat the object as its own and could delete it on teardown,
    // while instance() goes on returning the same pointer.
    QQmlEngine::setObjectOwnership(manager, QQmlEngine::CppOwnership);
    return manager;
}

WindowManager::Fit WindowManager::fit(const QRect &available, QSize preferred, QSize minimum)
{
    Fit out;
    const QSize room = available.size();
    out.minimum = minimum.boundedTo(room);
    // The minimum is cut to the room first, so growing to it cannot overflow the screen. In a room
    // of 1000x700 with minimum 900x600, a preferred 1280x720 gives 1000x700 and a preferred
    // 800x500 gives 900x600.
    const QSize size = preferred.boundedTo(room).expandedTo(out.minimum);
    const QPoint centred = available.topLeft()
                           + QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2);
    out.geometry = QRect(QPoint(std::max(centred.x(), available.left()), std::max(centred.y(), available.top())), size);
    return out;
}

namespace {

// On another screen the window keeps its size where it fits; where it does not, it
// takes the largest that does, centred.
void refitOnScreen(QWindow *window, QSize minimum)
{
    // A full screen or minimised window has no normal geometry to refit, so its minimum is left
    // alone too.
    if (!window->screen() || (window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect area = window->screen()->availableGeometry();
    const QRect now = window->geometry();
    const WindowManager::Fit f = WindowManager::fit(area, now.size(), minimum);
    // Worked out from the minimum first asked for, not the current one, so a limit lowered on a
    // small screen rises again on a larger one.
    window->setMinimumSize(f.minimum);
    if (now.width() <= area.width() && now.height() <= area.height()) {
        // Whole on the new screen: only pulled in where an edge hangs off.
        QPoint at = now.topLeft();
        // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a window
        // 800 wide at x 1500 moves to 1920 - 800 = 1120. The size test above keeps the upper bound
        // from falling below the lower one, which std::clamp requires.
        at.setX(std::clamp(at.x(), area.left(), area.right() + 1 - now.width()));
        at.setY(std::clamp(at.y(), area.top(), area.bottom() + 1 - now.height()));
        if (at != now.topLeft())
            window->setPosition(at);
        return;
    }
    window->resize(f.geometry.size());
    window->setPosition(f.geometry.topLeft());
}

} // namespace

void WindowManager::placeOnScreen(QWindow *window, QSize preferred, QSize minimum)
{
    const QRect area = window->screen() ? window->screen()->availableGeometry() : QRect(QPoint(), preferred);
    const Fit f = fit(area, preferred, minimum);
    window->setMinimumSize(f.minimum);
    window->resize(f.geometry.size());
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->requestActivate();
    window->setPosition(f.geometry.topLeft());
    // The window is also the context object, so the connection ends with it and the captured
    // pointer cannot outlive it.
    QObject::connect(window, &QWindow::screenChanged, window, [window, minimum] { refitOnScreen(window, minimum); });
}

void WindowManager::setWindow(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window)
        connect(window, &QWindow::windowStateChanged, this, &WindowManager::stateChanged);
    emit stateChanged();
}

bool WindowManager::isFullScreen() const { return m_window && (m_window->windowStates() & Qt::WindowFullScreen); }

bool WindowManager::isMinimized() const { return m_window && (m_window->windowStates() & Qt::WindowMinimized); }

void WindowManager::setFullScreen(bool on)
{
    if (!m_window || on == isFullScreen())
        return;
    if (on) {
        // Setting full screen replaces the other flags, so a maximised state is saved here for the
        // way back. Minimised is masked out, or leaving full screen would hide the window.
        m_beforeFullScreen = m_window->windowStates() & ~Qt::WindowMinimized;
        m_window->setWindowStates(Qt::WindowFullScreen);
    } else {
        m_window->setWindowStates(m_beforeFullScreen);
    }
}

bool WindowManager::toggleFullScreen()
{
    const bool on = !isFullScreen();
    setFullScreen(on);
    return on;
}

void WindowManager::minimize()
{
    // Adding the flag keeps maximised or full screen set beside it, and restore() returns to that
    // state by clearing this flag alone.
    if (m_window)
        m_window->setWindowStates(m_window->windowStates() | Qt::WindowMinimized);
}

void WindowManager::restore()
{
    if (m_window && isMinimized()) {
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
        m_window->show();
    }
}

void WindowManager::focus()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->requestActivate();
}

void WindowManager::bringToFront()
{
    restore();
    focus();
}

void WindowManager::startDrag()
{
    if (m_window)
        m_window->startSystemMove();
}

void WindowManager::close()
{
    if (m_window)
        m_window->close();
}

} // namespace kivorel
