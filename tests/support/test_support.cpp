#include "test_support.h"

#include "core/pages/page_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace kivorel::test {

namespace {

// As a running event loop does: deleteLater() is not carried out by processEvents()
// called outside an event loop, so closed pages would otherwise never go.
void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeout.count())
            return pred();
        pumpEvents();
        QThread::msleep(1);
    }
    return true;
}

void spin(std::chrono::milliseconds duration)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) {
        pumpEvents();
        QThread::msleep(1);
    }
}

namespace {

bool anyMoving(QQuickItem *item)
{
    if (item->property("moving").toBool())
        return true;
    for (QQuickItem *child : item->childItems())
        if (anyMoving(child))
            return true;
    return false;
}

} // namespace

bool waitMovesEnded(QQuickItem *root, std::chrono::milliseconds timeout)
{
    QPointer<QQuickItem> target(root);
    return waitUntil([&] { return target && !anyMoving(target); }, timeout);
}

void turnEventLoop(int turns)
{
    for (int i = 0; i < turns; ++i)
        pumpEvents();
}

bool waitFrames(QQuickWindow *window, int frames, std::chrono::milliseconds timeout)
{
    if (!window)
        return false;
    // Frames are swapped in the render thread; the count's own context drops a count
    // still queued when this returns (see restingPoint).
    int drawn = 0;
    QObject counter;
    QObject::connect(window, &QQuickWindow::frameSwapped, &counter, [&drawn] { ++drawn; });
    QPointer<QQuickWindow> target(window);
    return waitUntil(
        [&] {
            if (target && drawn < frames)
                target->update();
            return drawn >= frames;
        },
        timeout);
}

bool waitIdle(QQuickWindow *window, std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    if (!window)
        return false;
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    QObject counter;
    QObject::connect(window, &QQuickWindow::frameSwapped, &counter, [&sinceFrame] { sinceFrame.restart(); });
    return waitUntil([&] { return sinceFrame.elapsed() >= quiet.count(); }, timeout);
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

double changedShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    int changed = 0, total = 0;
    for (int y = 0; y < a.height(); y += 4) {
        for (int x = 0; x < a.width(); x += 4) {
            ++total;
            if (a.pixel(x, y) != b.pixel(x, y))
                ++changed;
        }
    }
    return double(changed) / total;
}

QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

std::optional<QPoint> restingPoint(const std::function<QQuickItem *()> &find, std::optional<QPointF> local,
                                   std::chrono::milliseconds timeout)
{
    QPointF last(-1, -1);
    QElapsedTimer still;
    // Positioners and anchors settle when a frame is made: an item is at rest only once two
    // frames have been drawn since it last moved (the first may have been under way), so an
    // unlaid page is never taken at its word.
    int frames = 0;
    QPointer<QQuickWindow> window;
    // The frame count's context: frames are swapped in the render thread, so each count
    // reaches this thread as a posted call, and one may still be queued when this returns.
    // Destroying the context drops it; with the window as context it ran later, counting
    // into a stack frame long gone (a test crashed in the event loop of its next click).
    QObject counter;
    QMetaObject::Connection counting;
    const bool resting = waitUntil(
        [&] {
            QQuickItem *target = find();
            QQuickWindow *now = target && target->isVisible() ? target->window() : nullptr;
            if (now != window) {
                QObject::disconnect(counting);
                window = now;
                if (window)
                    counting = QObject::connect(window, &QQuickWindow::frameSwapped, &counter, [&frames] { ++frames; });
            }
            const QPointF p = window ? target->mapToScene(local ? *local
                                                                : QPointF(target->width() / 2, target->height() / 2))
                                     : QPointF(-1, -1);
            if (p.x() < 0 || p.y() < 0 || !window || p.x() >= window->width() || p.y() >= window->height()) {
                last = QPointF(-1, -1);
                return false;
            }
            if (p != last) {
                last = p;
                still.start();
                frames = 0;
                return false;
            }
            if (frames < 2)
                window->update();
            return frames >= 2 && still.elapsed() >= 60;
        },
        timeout);
    QObject::disconnect(counting);
    if (!resting)
        return std::nullopt;
    return QPoint(int(last.x()), int(last.y()));
}

bool waitStill(const std::function<QQuickItem *()> &find, std::chrono::milliseconds quiet,
               std::chrono::milliseconds timeout)
{
    QPointF last;
    bool seen = false;
    QElapsedTimer still;
    return waitUntil(
        [&] {
            QQuickItem *target = find();
            if (!target) {
                seen = false;
                return false;
            }
            const QPointF p = target->mapToScene(QPointF(0, 0));
            if (!seen || p != last) {
                seen = true;
                last = p;
                still.start();
                return false;
            }
            return still.elapsed() >= quiet.count();
        },
        timeout);
}

void clickResting(const std::function<QQuickItem *()> &find, std::optional<QPointF> local)
{
    const std::optional<QPoint> at = restingPoint(find, local);
    QQuickItem *item = find();
    ASSERT_TRUE(at.has_value() && item) << (item ? item->objectName().toStdString() : std::string("the item"))
                                        << " never came to rest on the window";
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, *at);
}

void clickResting(QQuickItem *item, std::optional<QPointF> local)
{
    QPointer<QQuickItem> target(item);
    clickResting([target] { return target.data(); }, local);
}

void registerHomePageStandIn()
{
    pages::PageRegistry::instance().add(
        {.route = QStringLiteral("/home"), .page = QUrl(QStringLiteral("qrc:/stand-in/HomePage.qml")), .args = {}});
}

} // namespace kivorel::test
