/*
 * Keeps one visible/error/message state for the whole process and announces changes to it through
 * a single signal. A pending m_errorTimer marks an error on screen: show() cancels it and takes
 * over, while dismiss() leaves it to run out.
 */
#include "core/ui/busy_overlay.h"

#include <QQmlEngine>

namespace kivorel {

BusyOverlay::BusyOverlay(QObject *parent) : QObject(parent) { }

BusyOverlay &BusyOverlay::instance()
{
    static BusyOverlay *overlay = new BusyOverlay; // lives for the process, across restarts
    return *overlay;
}

BusyOverlay *BusyOverlay::create(QQmlEngine *, QJSEngine *)
{
    auto *overlay = &instance();
    // Without this the QML engine would own the factory's result and delete it, leaving instance()
    // with a dangling pointer.
    QQmlEngine::setObjectOwnership(overlay, QQmlEngine::CppOwnership);
    return overlay;
}

void BusyOverlay::configure(int indicatorSize, int radius)
{
    m_indicatorSize = indicatorSize;
    m_radius = radius;
}

void BusyOverlay::set(bool visible, bool error, const QString &message)
{
    if (m_visible == visible && m_error == error && m_message == message)
        return;
    m_visible = visible;
    m_error = error;
    m_message = message;
    emit changed();
}

void BusyOverlay::show(const QString &status)
{
    if (m_errorTimer) {
        scheduler().cancel(m_errorTimer);
        m_errorTimer = 0;
    }
    set(true, false, status);
}

void BusyOverlay::showError(const QString &message)
{
    if (m_errorTimer)
        scheduler().cancel(m_errorTimer);
    set(true, true, message);
    m_errorTimer = scheduler().schedule(kErrorDuration, [this] {
        // Zeroed before set(), because a changed() handler that calls dismiss() would otherwise be
        // turned away.
        m_errorTimer = 0;
        set(false, false, {});
    });
}

void BusyOverlay::dismiss()
{
    if (m_errorTimer)
        return; // the error message ends on its own
    set(false, false, {});
}

} // namespace kivorel
