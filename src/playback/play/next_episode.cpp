/*
 * Works out the episode after a finished one, and turns repeated completion reports into one until
 * a timer runs out or is stopped.
 */
#include "playback/play/next_episode.h"

#include <chrono>

namespace kivorel {

std::optional<SeriesPlace> placeAfter(SeriesPlace done, int episodesInSeason, int seasons)
{
    if (done.episode < episodesInSeason - 1)
        return SeriesPlace{done.season, done.episode + 1};
    // Seasons count from 0: with 2 seasons, season 1 is the last.
    if (done.season + 1 < 0 || done.season + 1 >= seasons)
        return std::nullopt;
    return SeriesPlace{done.season + 1, 0};
}

bool CompletionGuard::take()
{
    if (m_timer)
        return false;
    m_timer = m_scheduler.schedule(std::chrono::seconds(5), [this] { m_timer = 0; });
    return true;
}

void CompletionGuard::stop()
{
    if (m_timer) {
        m_scheduler.cancel(m_timer);
        m_timer = 0;
    }
}

} // namespace kivorel
