/*
 * Computes a hover animation from the clock instead of storing its progress. setHovered() records
 * a start value, start time and target; value() derives the position from them, and the curve
 * getters reshape it for the views. tick() emits the change signals and keeps the frame timer
 * going until the target is reached.
 */
#include "core/ui/cover_badge_controller.h"

#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace kivorel {

CoverBadgeController::CoverBadgeController(QObject *parent) : CoverBadgeController(Scheduler::system(), parent) { }

CoverBadgeController::CoverBadgeController(Scheduler &clock, QObject *parent) : QObject(parent), m_clock(&clock) { }

qreal CoverBadgeController::value() const
{
    const double elapsed = double(m_clock->now().count()) - m_startMs;
    const double step = elapsed / kDurationMs;
    // A full run takes 420 ms and a partial one proportionally less: leaving at 0.6, after 105 ms
    // the value is 0.6 - 0.25 = 0.35. min and max stop it at the target.
    return m_target > m_from ? std::min<qreal>(m_target, m_from + step) : std::max<qreal>(m_target, m_from - step);
}

// qFuzzyCompare is unreliable against zero, so both sides are shifted by 1.
bool CoverBadgeController::running() const { return !qFuzzyCompare(1.0 + value(), 1.0 + m_target); }

void CoverBadgeController::setHovered(bool hovered)
{
    const qreal target = hovered ? 1 : 0;
    if (target == m_target)
        return;
    // Must come before the next two assignments, as value() reads the fields they overwrite.
    m_from = value(); // reverse from where it is
    m_startMs = double(m_clock->now().count());
    m_target = target;
    emit hoveredChanged();
    tick();
}

void CoverBadgeController::pointer(bool over, QQuickItem *badge)
{
    const bool asking = over && !m_gate.shown();
    setHovered(m_gate.report(over, asking && HoverGate::pointerMoving(), asking && HoverGate::listMoving(badge)));
}

void CoverBadgeController::tick()
{
    emit valueChanged();
    const bool now = running();
    if (now && !m_frames.isActive())
        m_frames.start(16, Qt::PreciseTimer, this);
    else if (!now)
        m_frames.stop();
    if (now != m_wasRunning) {
        m_wasRunning = now;
        emit runningChanged();
    }
}

void CoverBadgeController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_frames.timerId())
        tick();
    else
        QObject::timerEvent(event);
}

qreal CoverBadgeController::interval(qreal t, qreal begin, qreal end)
{
    // Needs end > begin. For content(), a value of 0.675 gives (0.675 - 0.35) / 0.65 = 0.5.
    return std::clamp((t - begin) / (end - begin), qreal(0), qreal(1));
}
qreal CoverBadgeController::easeOutCubic(qreal t) { return 1 - std::pow(1 - t, 3); }
// The standard ease-out curve (cubic Bezier 0, 0, 0.58, 1).
qreal CoverBadgeController::easeOut(qreal t)
{
    if (t <= 0 || t >= 1)
        return std::clamp(t, qreal(0), qreal(1));
    // Solve x(s) = t for the Bezier parameter, then take y(s).
    auto bx = [](double s) { return 3 * (1 - s) * s * s * 0.58 + s * s * s; };
    auto by = [](double s) { return 3 * (1 - s) * s * s * 1.0 + s * s * s; };
    // bx rises with s, so bisection closes in on t; 40 halvings leave an interval below 1e-12.
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bx(mid) < t ? lo : hi) = mid;
    }
    return by((lo + hi) / 2);
}
qreal CoverBadgeController::easeOutBack(qreal t)
{
    const double c1 = 1.70158, c3 = c1 + 1;
    // Overshoots before settling: t = 0.5 gives about 1.088, while 0 and 1 map to 0 and 1.
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

qreal CoverBadgeController::blurReveal() const { return easeOutCubic(interval(value(), 0.0, 0.5)); }
qreal CoverBadgeController::blurFade() const { return easeOut(interval(value(), 0.0, 0.55)); }
qreal CoverBadgeController::content() const { return easeOutCubic(interval(value(), 0.35, 1.0)); }
qreal CoverBadgeController::contentOpacity() const { return std::clamp(easeOut(content()), qreal(0), qreal(1)); }
qreal CoverBadgeController::contentScale() const { return easeOutBack(content()); }

} // namespace kivorel
