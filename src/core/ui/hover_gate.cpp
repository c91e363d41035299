#include "ui/hover_gate.h"

#include <QQuickItem>

namespace kivorel {

bool HoverGate::report(bool over, QPointF scenePosition, bool listMoving)
{
    if (!over) {
        m_shown = false;
        m_heldAt.reset();
    } else if (!m_shown) {
        if (listMoving)
            m_heldAt = scenePosition;
        else if (!m_heldAt || *m_heldAt != scenePosition) {
            m_shown = true;
            m_heldAt.reset();
        }
    }
    return m_shown;
}

bool HoverGate::listMoving(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem())
        if (it->inherits("QQuickFlickable") && it->property("moving").toBool())
            return true;
    return false;
}

void GatedHover::report(bool over, QPointF scenePosition, QQuickItem *item)
{
    const bool before = m_gate.shown();
    // Only a pointer over the item asks whether its list moves.
    if (m_gate.report(over, scenePosition, over && !before && HoverGate::listMoving(item)) != before)
        emit hoveredChanged();
}

} // namespace kivorel
