#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// A hover that only the pointer starts: content moving under a resting pointer (a list
// scrolled by the wheel or an animation) would otherwise start the effect of every card
// it carries past it. A hover starts while the window delivers a pointer move and no
// list holding the item moves; it ends when the pointer leaves.
class HoverGate {
public:
    HoverGate();

    // The pointer's latest report for the item; true while its hover shows.
    bool report(bool over, bool pointerMoving, bool listMoving);
    bool shown() const { return m_shown; }

    // Whether a flickable holding `item` is moving.
    static bool listMoving(const QQuickItem *item);
    // Whether a window is being handed a pointer move now, rather than Qt Quick
    // re-sending the resting pointer's hover after content moved.
    static bool pointerMoving();

private:
    bool m_shown = false;
};

// The gate for QML: a HoverHandler reports to it, the effect follows `hovered`.
class GatedHover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
public:
    using QObject::QObject;
    bool hovered() const { return m_gate.shown(); }
    Q_INVOKABLE void report(bool over, QQuickItem *item);

signals:
    void hoveredChanged();

private:
    HoverGate m_gate;
};

} // namespace kivorel
