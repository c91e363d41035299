#pragma once

// Helpers of the benches that drive a Qt Quick window; header-only, as only those
// benches link Qt Quick.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace kivorel::bench {

// Runs an event loop until done() holds or ms pass; returns done(). A running loop, as
// the application's: processEvents() outside one never carries out deleteLater(), so
// closed pages would pile up and be measured.
template <class P>
bool waitFor(P done, int ms = 30000)
{
    if (done())
        return true;
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        held = done();
        if (held || t.elapsed() > ms)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return held;
}

// The bench's window from its QML text; null, with the reason on stderr, when it does
// not build.
inline std::unique_ptr<QQuickWindow> createWindow(QQmlEngine &engine, const char *qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return window;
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

// Milliseconds from `start` to the swap of the first frame synchronized after `ready`
// first holds; -1 when it never does. A frame already synchronized when `ready` holds
// does not show the change, even when it is swapped later.
inline double frameAfter(QQuickWindow *window, const std::function<void()> &start, const std::function<bool()> &ready)
{
    // From a window at rest: a frame still in flight (the one asked for at the end of the
    // last change, say) would hold back the first frame of this one.
    {
        QElapsedTimer quiet;
        quiet.start();
        // A swap still queued when the wait ends dies with this context, not on its locals.
        QObject scope;
        QObject::connect(window, &QQuickWindow::frameSwapped, &scope, [&] { quiet.restart(); });
        QElapsedTimer cap;
        cap.start();
        waitFor([&] { return quiet.elapsed() >= 50 || cap.elapsed() > 1000; }, 2000);
    }
    QElapsedTimer t;
    t.start();
    std::atomic<bool> seen = false;
    std::atomic<long> rendered = 0; // frames rendered since the start
    std::atomic<long> carrying = 0; // the first of them synchronized after `ready`, from 1
    long swapped = 0;
    double at = -1;
    // The handlers' context: a swap still queued on return dies with it instead of reaching
    // this function's locals later.
    QObject scope;
    // While the scene is synchronized the window's thread waits, so these read no state of it.
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, &scope,
        [&] {
            if (seen && carrying == 0)
                carrying = rendered + 1;
        },
        Qt::DirectConnection);
    // Asked again just before each frame is synchronized, so a change made between two
    // turns of the wait is not left for the frame after.
    QObject::connect(window, &QQuickWindow::afterAnimating, &scope, [&] {
        if (!seen && ready())
            seen = true;
    });
    QObject::connect(
        window, &QQuickWindow::afterRendering, &scope, [&] { ++rendered; }, Qt::DirectConnection);
    // Every frame rendered is swapped, and its swap reaches this thread in order; the swap
    // of a frame rendered before these connections is not one of them.
    QObject::connect(window, &QQuickWindow::frameSwapped, &scope, [&] {
        swapped = std::min(swapped + 1, long(rendered));
        if (at < 0 && carrying > 0 && swapped >= carrying)
            at = double(t.nsecsElapsed()) / 1e6;
    });
    start();
    bool asked = false;
    waitFor([&] {
        if (!seen && ready())
            seen = true;
        if (seen && !asked) {
            asked = true;
            window->update();
        }
        return at >= 0;
    });
    return at;
}

} // namespace kivorel::bench
