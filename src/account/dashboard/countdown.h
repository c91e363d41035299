#pragma once

#include "core/util/scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel::account {

// The parts a countdown shows for the time left: the time rounded up to whole minutes,
// then split into days, hours within the day and minutes within the hour, each of at
// least two digits. 59 m 30 s gives 00 : 01 : 00; nothing left gives zeros.
struct CountdownParts {
    QString days;
    QString hours;
    QString minutes;
    friend bool operator==(const CountdownParts &, const CountdownParts &) = default;
};
CountdownParts countdownParts(qint64 remainingMs);

// The subscription's time left, counting down once a second from when it starts until
// its end; an end not in the future shows zeros and keeps no timer.
class Countdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString days READ days NOTIFY changed)
    Q_PROPERTY(QString hours READ hours NOTIFY changed)
    Q_PROPERTY(QString minutes READ minutes NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)

public:
    explicit Countdown(QObject *parent = nullptr);
    ~Countdown() override;

    QString days() const { return m_parts.days; }
    QString hours() const { return m_parts.hours; }
    QString minutes() const { return m_parts.minutes; }
    bool running() const { return m_timer != 0; }

    // Counts down to now + the given time; a second start replaces the first.
    void start(qint64 days, qint64 hours, qint64 minutes, qint64 seconds);
    void stop();

    // Tests drive the ticks on a fake clock; null is the real one.
    static void setScheduler(Scheduler *scheduler);

signals:
    void changed();

private:
    void tick(bool wasRunning);
    Scheduler &clock() const;

    Scheduler *m_scheduler;
    Scheduler::Millis m_end{0};
    Scheduler::TimerId m_timer = 0;
    CountdownParts m_parts{QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")};
};

} // namespace kivorel::account
