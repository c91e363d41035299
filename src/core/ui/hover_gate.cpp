#include "core/ui/hover_gate.h"

#include <QCoreApplication>
#include <QEvent>

namespace kivorel {

namespace {

// Counts the events handed to windows; a pointer move is "being delivered" until the
// next one (a frame, a wheel turn, the next move).
class PointerWatch : public QObject {
public:
    static PointerWatch &instance()
    {
        static auto *watch = [] {
            auto *w = new PointerWatch;
            if (QCoreApplication::instance())
                QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }
    bool moving() const { return m_move != 0 && m_move == m_serial; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWindowType()) {
            ++m_serial;
            if (event->type() == QEvent::MouseMove)
                m_move = m_serial;
        }
        return false;
    }

private:
    quint64 m_serial = 0;
    quint64 m_move = 0;
};

} // namespace

HoverGate::HoverGate()
{
    PointerWatch::instance(); // watching before the first move reaches an item
}

bool HoverGate::report(bool over, bool pointerMoving, bool listMoving)
{
    if (!over)
        m_shown = false;
    else if (!m_shown && pointerMoving && !listMoving)
        m_shown = true;
    return m_shown;
}

bool HoverGate::listMoving(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem())
        if (it->inherits("QQuickFlickable") && it->property("moving").toBool())
            return true;
    return false;
}

bool HoverGate::pointerMoving() { return PointerWatch::instance().moving(); }

void GatedHover::report(bool over, QQuickItem *item)
{
    const bool before = m_gate.shown();
    // Only a pointer arriving over the item asks the rest.
    const bool asking = over && !before;
    if (m_gate.report(over, asking && HoverGate::pointerMoving(), asking && HoverGate::listMoving(item)) != before)
        emit hoveredChanged();
}

} // namespace kivorel
