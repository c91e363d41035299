#pragma once

#include "core/util/scheduler.h"
#include "playback/play/watch_report.h"

#include <QObject>
#include <QPointer>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

namespace kivorel {

// The play page's watch reports: each sent without waiting, and the periodic one's
// timer. A stored report reloads the first page of the watch history; a reply without
// keep_alive stops the timer. Replies of an earlier opening leave the page's place and
// timer alone, and after the release a reply changes nothing.
class WatchReporter : public QObject {
    Q_OBJECT
public:
    explicit WatchReporter(Scheduler &scheduler, QObject *parent = nullptr);
    ~WatchReporter() override;

    // A new media opens: the timer stops and replies of the last one are stale.
    void newOpening();
    // One report of this place; without a session nothing is sent.
    void report(const WatchPlace &place);
    // (Re)starts the periodic report; 0 or less means 600 s. Each period emits due().
    void schedule(int seconds);
    void stop();
    bool running() const { return m_timer != 0; }
    // The page closed: no more ticks, and replies still on their way change nothing.
    void release();

signals:
    // Time for the periodic report.
    void due();
    // The service stored a report of the current opening at this place.
    void stored(qint64 positionSec);

private:
    void scheduleTick();
    static QCoro::Task<void> send(QPointer<WatchReporter> self, quint64 opening, nlohmann::ordered_json body,
                                  qint64 positionSec);

    Scheduler &m_scheduler;
    quint64 m_opening = 0;
    bool m_released = false;
    Scheduler::TimerId m_timer = 0;
    std::chrono::milliseconds m_period{600000};
};

} // namespace kivorel
