#pragma once

#include "core/util/scheduler.h"
#include "playback/player/window_mouse_moves.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace kivorel {

// The play page's mouse cursor: hidden after 1 s without movement.
// With an area set, it follows every pointer movement over that area at the
// window, before any item of the page can take the event; the page's mouse
// areas take their cursor shape from cursorVisible.
class CursorHider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool cursorVisible READ cursorVisible NOTIFY cursorVisibleChanged)

public:
    static constexpr Scheduler::Millis kDelay{1000};

    explicit CursorHider(QObject *parent = nullptr);
    explicit CursorHider(Scheduler &scheduler, QObject *parent = nullptr);
    ~CursorHider() override;

    bool cursorVisible() const { return m_visible; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void mouseMoved();
    Q_INVOKABLE void stop();

    QQuickItem *area() const;
    void setArea(QQuickItem *area);

signals:
    void cursorVisibleChanged();

private:
    void windowMouseMoved(QPointF scenePos);

    Scheduler &m_scheduler;
    WindowMouseMoves *m_moves;
    std::optional<Scheduler::TimerId> m_timer;
    bool m_visible = true;
};

} // namespace kivorel
