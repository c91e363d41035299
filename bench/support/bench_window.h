#pragma once

// Helpers of the benches that drive a Qt Quick window; header-only, as only those
// benches link Qt Quick.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace kivorel::bench {

// Runs the event loop until done() holds or ms pass; returns done().
template<class P>
bool waitFor(P done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// Depth-first search of the visual item tree by objectName.
inline QQuickItem *find(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *f = find(child, name))
            return f;
    return nullptr;
}

// Milliseconds from `start` to the frame after `ready` first holds; -1 when it never does.
inline double frameAfter(QQuickWindow *window, const std::function<void()> &start, const std::function<bool()> &ready)
{
    QElapsedTimer t;
    t.start();
    start();
    bool seen = false;
    double at = -1;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        if (seen && at < 0)
            at = double(t.nsecsElapsed()) / 1e6;
    });
    waitFor([&] {
        if (!seen && ready()) {
            seen = true;
            window->update();
        }
        return at >= 0;
    });
    QObject::disconnect(c);
    return at;
}

} // namespace kivorel::bench
