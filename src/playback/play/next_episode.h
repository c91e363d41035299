#pragma once

#include "core/util/scheduler.h"

#include <optional>

namespace kivorel {

// A place in a series, both from 0.
struct SeriesPlace {
    int season = 0;
    int episode = 0;
    friend bool operator==(const SeriesPlace &, const SeriesPlace &) = default;
};

// Where a series goes after a completed episode: the next episode of its season, else
// the first of the next season; none at the end of the series.
std::optional<SeriesPlace> placeAfter(SeriesPlace done, int episodesInSeason, int seasons);

// The media's completion may be reported more than once at its end: after one is taken,
// others within 5 s are the same end.
class CompletionGuard {
public:
    explicit CompletionGuard(Scheduler &scheduler) : m_scheduler(scheduler) { }
    ~CompletionGuard() { stop(); }
    CompletionGuard(const CompletionGuard &) = delete;
    CompletionGuard &operator=(const CompletionGuard &) = delete;

    // True when this completion is a new end, to be handled.
    bool take();
    void stop();

private:
    Scheduler &m_scheduler;
    Scheduler::TimerId m_timer = 0;
};

} // namespace kivorel
