#include "platform/window_manager.h"

#include <QQmlEngine>
#include <QWindow>

namespace kivorel {

WindowManager &WindowManager::instance()
{
    static WindowManager *manager = new WindowManager;
    return *manager;
}

WindowManager *WindowManager::create(QQmlEngine *, QJSEngine *)
{
    auto *manager = &instance();
    QQmlEngine::setObjectOwnership(manager, QQmlEngine::CppOwnership);
    return manager;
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

bool WindowManager::isFullScreen() const
{
    return m_window && (m_window->windowStates() & Qt::WindowFullScreen);
}

bool WindowManager::isMinimized() const
{
    return m_window && (m_window->windowStates() & Qt::WindowMinimized);
}

void WindowManager::setFullScreen(bool on)
{
    if (!m_window || on == isFullScreen())
        return;
    if (on) {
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
