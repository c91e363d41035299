/*
 * Builds a watch report, sends it in a coroutine nobody waits for, and applies the reply to the
 * page only if it is still the same opening. report() hands send() the current opening number, and
 * newOpening() raises that number, so a late reply can be told from a current one. The periodic
 * side is a one-shot timer that re-arms itself and emits due(); the listener then has to call
 * report() with the place. release() is final: after it no timer starts again.
 */
#include "playback/play/watch_reporter.h"

#include "core/log/app_logger.h"
#include "core/state/provider_container.h"
#include "core/storage/jwt_token_helper.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/watchlist/seen_notifier.h"

#include <stdexcept>

namespace kivorel {

WatchReporter::WatchReporter(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) { }

WatchReporter::~WatchReporter() { stop(); }

void WatchReporter::newOpening()
{
    ++m_opening;
    stop();
}

void WatchReporter::report(const WatchPlace &place)
{
    // The body is built and logged before the session check, so the log shows the values even when
    // nothing is sent.
    nlohmann::ordered_json body = watchReportBody(place);
    AppLogger::instance().log(QStringLiteral("Sync values: ") + QString::fromStdString(body.dump()));
    if (!JwtTokenHelper().existJwtToken())
        return;
    // The coroutine can outlive this object, hence the QPointer and the static send(). The
    // position goes along in whole seconds, so 61500 ms is later announced as 61.
    spawn(send(QPointer<WatchReporter>(this), m_opening, std::move(body), place.positionMs / 1000),
          QStringLiteral("watch report"));
}

QCoro::Task<void> WatchReporter::send(QPointer<WatchReporter> self, quint64 opening, nlohmann::ordered_json body,
                                      qint64 positionSec)
{
    auto &logger = AppLogger::instance();
    try {
        auto request = apiPostOrdered("firstsaveplay", std::move(body));
        const json::MaybeAnswer answer = co_await std::move(request);
        if (!answer)
            co_return;
        if (!answer->body.is_object())
            throw std::runtime_error("the reply is not a JSON object");
        const auto success = answer->body.find("success");
        logger.log(QStringLiteral("Sync response: ")
                   + QString::fromStdString(success == answer->body.end() ? std::string("null") : success->dump()));
        const WatchReply reply = readWatchReply(answer->body);
        // A closed page (the closing report) refreshes nothing; a later opening keeps its own values.
        if (!self || self->m_released)
            co_return;
        // Read before any signal goes out, so a slot that opens another media cannot change the
        // outcome for this reply.
        const bool current = self->m_opening == opening;
        if (reply.stored) {
            if (current)
                emit self->stored(positionSec);
            auto &c = state::ProviderContainer::instance();
            // A stored report of an earlier opening still changes the history, so the refresh does
            // not depend on `current`.
            c.invalidate(seenProvider);
            spawn(c.read(seenProvider)->fetchData(1), QStringLiteral("seen list refresh"));
        }
        // self is tested again because a slot of stored() may have deleted the reporter. A stale
        // reply must not stop the timer of the newer opening.
        if (self && !reply.keepAlive && current && self->m_timer) {
            self->stop();
            logger.log(QStringLiteral("firstsaveplay keep_alive=false, schedulePeriodicTask cancelled"));
        }
    } catch (const std::exception &e) {
        // A failed report leaves the timer running, so the next period tries again.
        logger.log(QStringLiteral("Error syncing video with server: ") + QString::fromUtf8(e.what()));
    }
}

void WatchReporter::schedule(int seconds)
{
    // The old timer goes first, or two chains of ticks would run side by side.
    stop();
    if (m_released)
        return;
    m_period = reportInterval(seconds);
    scheduleTick();
}

void WatchReporter::scheduleTick()
{
    m_timer = m_scheduler.schedule(m_period, [this] {
        // This timer has fired, so its id is cleared before anything could try to cancel it.
        m_timer = 0;
        if (m_released)
            return;
        // Re-armed before due() goes out, so a slot that calls stop() cancels the new timer. In
        // the other order the tick would start again after the stop.
        scheduleTick();
        emit due();
    });
}

void WatchReporter::stop()
{
    if (m_timer) {
        m_scheduler.cancel(m_timer);
        m_timer = 0;
    }
}

void WatchReporter::release()
{
    m_released = true;
    stop();
}

} // namespace kivorel
