#pragma once

#include <QString>
#include <QTemporaryDir>

class QImage;
class QQuickItem;

#include <chrono>
#include <functional>

namespace kivorel::test {

// Runs the event loop until pred() holds or the timeout passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs the event loop for a while.
void spin(std::chrono::milliseconds duration);

QString readFile(const QString &path);

// Share of sampled pixels (every fourth row and column) that differ between two frames.
double changedShare(const QImage &a, const QImage &b);

// Depth-first search of the visual item tree by objectName.
QQuickItem *findItem(QQuickItem *root, const QString &objectName);

} // namespace kivorel::test
