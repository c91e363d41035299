#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace kivorel::test {

// The centre of an item, in window coordinates.
inline QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Moves the pointer to the point, as a hand does, through a neighbouring point
// first: the platform drops a move to where the pointer already is, and the
// last test's window may have left it there.
inline void moveTo(QQuickWindow &window, QPoint point)
{
    QTest::mouseMove(&window, point + QPoint(1, 1));
    QTest::mouseMove(&window, point);
}

} // namespace kivorel::test
