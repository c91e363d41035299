#pragma once

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kivorel {

// A hover that only the pointer starts: a list scrolling under a resting pointer
// would otherwise start the effect of every card it carries past it. A card that
// arrives under the pointer while its list moves stays at rest, also once the list
// has stopped, until the pointer itself moves.
class HoverGate {
public:
    // The pointer's latest report for the item; true while its hover shows.
    bool report(bool over, QPointF scenePosition, bool listMoving);
    bool shown() const { return m_shown; }

    // Whether a flickable holding `item` is moving.
    static bool listMoving(const QQuickItem *item);

private:
    bool m_shown = false;
    std::optional<QPointF> m_heldAt; // where a moving list brought the pointer over the item
};

// The gate for QML: a HoverHandler reports to it, the effect follows `hovered`.
class GatedHover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
public:
    using QObject::QObject;
    bool hovered() const { return m_gate.shown(); }
    Q_INVOKABLE void report(bool over, QPointF scenePosition, QQuickItem *item);

signals:
    void hoveredChanged();

private:
    HoverGate m_gate;
};

} // namespace kivorel
