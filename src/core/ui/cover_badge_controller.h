#pragma once

#include "core/ui/hover_gate.h"
#include "core/util/scheduler.h"

#include <QBasicTimer>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// The hover animation of a cover badge: a value running 0 -> 1 in 420 ms while the
// pointer is over the badge and back to 0 when it leaves, always from where it is.
// Three curved views of it drive the overlay's height, its blur and the content.
class CoverBadgeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(qreal value READ value NOTIFY valueChanged)
    Q_PROPERTY(qreal blurReveal READ blurReveal NOTIFY valueChanged)
    Q_PROPERTY(qreal blurFade READ blurFade NOTIFY valueChanged)
    Q_PROPERTY(qreal contentOpacity READ contentOpacity NOTIFY valueChanged)
    Q_PROPERTY(qreal contentScale READ contentScale NOTIFY valueChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    static constexpr double kDurationMs = 420.0;

    explicit CoverBadgeController(QObject *parent = nullptr);
    CoverBadgeController(Scheduler &clock, QObject *parent = nullptr);

    bool hovered() const { return m_target > 0.5; }
    void setHovered(bool hovered);
    // The badge's HoverHandler reports here: the hover starts only by the pointer's own
    // move over a badge whose list stands still, never as content moves under it.
    Q_INVOKABLE void pointer(bool over, QQuickItem *badge);
    // The controller's value now.
    qreal value() const;
    bool running() const;
    // Called on every frame while running, by the controller's own frame timer.
    Q_INVOKABLE void tick();

    qreal blurReveal() const; // 0.0..0.5 of the run, ease-out cubic
    qreal blurFade() const; // 0.0..0.55, ease-out
    qreal content() const; // 0.35..1.0, ease-out cubic
    qreal contentOpacity() const;
    qreal contentScale() const;

    static qreal interval(qreal t, qreal begin, qreal end);
    static qreal easeOutCubic(qreal t);
    static qreal easeOut(qreal t);
    static qreal easeOutBack(qreal t);

protected:
    void timerEvent(QTimerEvent *event) override;

signals:
    void hoveredChanged();
    void valueChanged();
    void runningChanged();

private:
    Scheduler *m_clock;
    qreal m_from = 0; // value when the current run started
    qreal m_target = 0; // 0 or 1
    double m_startMs = 0; // clock time of that start
    bool m_wasRunning = false;
    HoverGate m_gate;
    QBasicTimer m_frames; // a frame's worth while running; no object per badge
};

} // namespace kivorel
