/*
 * Turns an end time into the days, hours and minutes left, re-reading the clock about once a
 * second. start() fixes the end and runs the first tick at once; each tick schedules the next
 * while time is left, and stop() breaks the chain. Because the end is a point in time, a late tick
 * adds no drift.
 */
#include "account/dashboard/countdown.h"

namespace kivorel::account {

namespace {

Scheduler *s_scheduler = nullptr;

QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

CountdownParts countdownParts(qint64 remainingMs)
{
    if (remainingMs <= 0)
        return {QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")};
    // Adding 59 999 rounds up: 61 000 ms gives 2 minutes and 1 ms gives 1, so zeros appear only
    // when the time is up.
    const qint64 totalMinutes = (remainingMs + 60'000 - 1) / 60'000;
    return {twoDigits(totalMinutes / (24 * 60)), twoDigits(totalMinutes % (24 * 60) / 60),
            twoDigits(totalMinutes % 60)};
}

Countdown::Countdown(QObject *parent) : QObject(parent), m_scheduler(s_scheduler) { }

Countdown::~Countdown() { stop(); }

// Reaches only countdowns made afterwards, as the constructor copies the pointer.
void Countdown::setScheduler(Scheduler *scheduler) { s_scheduler = scheduler; }

Scheduler &Countdown::clock() const { return m_scheduler ? *m_scheduler : Scheduler::system(); }

void Countdown::start(qint64 days, qint64 hours, qint64 minutes, qint64 seconds)
{
    // Taken before tick() resets m_timer, so that a change of running() is still noticed.
    const bool wasRunning = running();
    if (m_timer != 0)
        clock().cancel(m_timer);
    const qint64 total = ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
    m_end = clock().now() + std::chrono::seconds(total);
    tick(wasRunning);
}

void Countdown::stop()
{
    if (m_timer == 0)
        return;
    clock().cancel(m_timer);
    m_timer = 0;
    emit changed();
}

void Countdown::tick(bool wasRunning)
{
    m_timer = 0;
    const qint64 left = (m_end - clock().now()).count();
    const CountdownParts parts = countdownParts(left);
    if (left > 0)
        m_timer = clock().schedule(std::chrono::seconds(1), [this] { tick(true); });
    // The parts change once a minute: the seconds between, and a record fetched again
    // with the same time left, change nothing the page shows.
    if (parts == m_parts && running() == wasRunning)
        return;
    m_parts = parts;
    emit changed();
}

} // namespace kivorel::account
