#pragma once

#include <QString>
#include <QTemporaryDir>

class QImage;
class QQuickItem;
class QQuickWindow;

#include <QPointF>

#include <chrono>
#include <functional>
#include <optional>

namespace kivorel::test {

// Waits until no list or page under `root` moves any more (a drag's flick, a wheel's
// glide, a rebound): every item with a `moving` property has it false.
bool waitMovesEnded(QQuickItem *root, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs the event loop until pred() holds or the timeout passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs the event loop for a while.
void spin(std::chrono::milliseconds duration);

// Turns the event loop `turns` times (posted events and deferred deletes each time), for
// checks that something does not happen in answer to what was just done.
void turnEventLoop(int turns = 10);

// Waits until the window has drawn `frames` more frames, asking for them: whatever was
// just changed, laid out or hidden is then on screen.
bool waitFrames(QQuickWindow *window, int frames = 2, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Waits until the window has drawn no frame for `quiet`: its animations and transitions
// have ended (a page at rest draws nothing).
bool waitIdle(QQuickWindow *window, std::chrono::milliseconds quiet = std::chrono::milliseconds(250),
              std::chrono::milliseconds timeout = std::chrono::seconds(15));

QString readFile(const QString &path);

// Share of sampled pixels (every fourth row and column) that differ between two frames.
double changedShare(const QImage &a, const QImage &b);

// Depth-first search of the visual item tree by objectName.
QQuickItem *findItem(QQuickItem *root, const QString &objectName);

// Where a person clicks an item: a point of it (its middle by default) once that point is
// on the window and has stopped moving. Pages slide in, and a click made on the way falls
// where the item was, or outside the window. `find` is asked again each turn, as a page
// made anew replaces the one the item was found on. Nothing if it never came to rest.
std::optional<QPoint> restingPoint(const std::function<QQuickItem *()> &find,
                                   std::optional<QPointF> local = std::nullopt,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Waits until the found item's place in the window has not changed for `quiet`: a list
// still gliding after a wheel turn, a page still laying out what just arrived.
bool waitStill(const std::function<QQuickItem *()> &find,
               std::chrono::milliseconds quiet = std::chrono::milliseconds(100),
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// A left click at restingPoint(); fails the test if the item never came to rest.
void clickResting(const std::function<QQuickItem *()> &find, std::optional<QPointF> local = std::nullopt);
void clickResting(QQuickItem *item, std::optional<QPointF> local = std::nullopt);

// The catalogue's home page under its route name, for a program that does not link
// the catalogue: the screen stack's home screen opens it there (its file is never loaded).
void registerHomePageStandIn();

} // namespace kivorel::test
