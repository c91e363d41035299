/*
 * Tells an attached item's animations when they are worth running. One flag joins the item's
 * visibility with its window's state; the second also needs recent input. The item, its window and
 * the application-wide input watcher report changes by signal, and these end in a comparison with
 * the stored state, so listeners hear real turns and nothing is polled. Both flags stay false
 * until the queued lookup in the constructor has found an item.
 */
#include "core/ui/showing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace kivorel {

namespace {

QQuickItem *nearestItem(QObject *object)
{
    for (QObject *o = object; o; o = o->parent())
        if (auto *item = qobject_cast<QQuickItem *>(o))
            return item;
    return nullptr;
}

} // namespace

Showing::Showing(QObject *attachee) : QObject(attachee)
{
    // An animation's parent is set once its item is complete; look when the event loop turns.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_item = nearestItem(parent());
            if (!m_item)
                return;
            connect(m_item, &QQuickItem::visibleChanged, this, &Showing::update);
            connect(m_item, &QQuickItem::windowChanged, this, &Showing::watchWindow);
            // windowChanged reports later moves only, so the window the item already has is taken
            // by hand; this also does the first update.
            watchWindow(m_item->window());
        },
        Qt::QueuedConnection);
    connect(&UserActivity::instance(), &UserActivity::activeChanged, this, [this] {
        if (m_shown)
            emit livelyChanged();
    });
}

Showing *Showing::qmlAttachedProperties(QObject *object) { return new Showing(object); }

bool Showing::lively() const { return m_shown && UserActivity::instance().active(); }

void Showing::watchWindow(QQuickWindow *window)
{
    // Without this, a window the item has left would go on triggering updates.
    QObject::disconnect(m_windowConnection);
    m_window = window;
    if (window)
        m_windowConnection = connect(window, &QWindow::visibilityChanged, this, &Showing::update);
    update();
}

void Showing::update()
{
    // An item without a window counts as hidden.
    const QWindow::Visibility visibility = m_window ? m_window->visibility() : QWindow::Hidden;
    const bool shown = m_item && m_item->isVisible() && visibility != QWindow::Hidden
                       && visibility != QWindow::Minimized;
    if (shown == m_shown)
        return;
    // lively() reads m_shown, so the old answer must be taken before the assignment below; later,
    // the two answers could not differ.
    const bool wasLively = lively();
    m_shown = shown;
    emit shownChanged();
    if (wasLively != lively())
        emit livelyChanged();
}

UserActivity &UserActivity::instance()
{
    static UserActivity *activity = new UserActivity; // lives for the run
    return *activity;
}

UserActivity::UserActivity()
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(Showing::kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        m_active = false;
        emit activeChanged();
    });
    // The application object must exist by now, so the first call of instance() has to come after
    // its construction.
    QCoreApplication::instance()->installEventFilter(this);
}

bool UserActivity::eventFilter(QObject *watched, QEvent *event)
{
    // Only what reaches a window once: an event is also filtered on its way to each item.
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        if (watched->isWindowType()) {
            // Starting a running timer restarts it: input at 0 and at 3000 ms lets it fire at 8000
            // ms, not at 5000.
            m_idle.start();
            if (!m_active) {
                m_active = true;
                emit activeChanged();
            }
        }
        break;
    default:
        break;
    }
    // False lets the event travel on to its receiver.
    return false;
}

} // namespace kivorel
