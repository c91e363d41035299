#pragma once

// Right-to-left reading checks on the real geometry of laid-out items, in window
// coordinates: what a person reads first stands further right.

#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

namespace kivorel::test {

inline QRectF windowRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

inline QString describe(const QQuickItem *item)
{
    const QRectF r = windowRect(item);
    const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                      : item->objectName();
    return QStringLiteral("%1 [%2..%3]").arg(name).arg(r.left()).arg(r.right());
}

// `first` comes before `second` when read right to left: its middle lies to the right of
// the other's and it does not start left of the other's start.
inline ::testing::AssertionResult readsBefore(const QQuickItem *first, const QQuickItem *second)
{
    if (!first || !second)
        return ::testing::AssertionFailure() << "item missing";
    const QRectF a = windowRect(first);
    const QRectF b = windowRect(second);
    if (a.center().x() > b.center().x() && a.right() >= b.right())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(first).toStdString() << " should read before (stand right of) "
                                         << describe(second).toStdString();
}

// The item starts at the container's right: its right edge lies within `margin` of the
// container's right edge, and not outside it.
inline ::testing::AssertionResult startsAtRight(const QQuickItem *item, const QQuickItem *container, qreal margin)
{
    if (!item || !container)
        return ::testing::AssertionFailure() << "item missing";
    const qreal gap = windowRect(container).right() - windowRect(item).right();
    if (gap >= -0.5 && gap <= margin)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(item).toStdString() << " ends " << gap << " px from the right of "
                                         << describe(container).toStdString() << " (allowed 0.." << margin << ")";
}

} // namespace kivorel::test
