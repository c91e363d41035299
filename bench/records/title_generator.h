#pragma once

#include <string>

namespace kivorel::bench {

// A title answer as the service sends it for a long-running series: seasons of episodes in
// several qualities and versions, download groups per season, cast, related titles, rows.
// Deterministic, Persian texts of our own.
std::string seriesTitleJson(int seasons, int episodesPerSeason);

} // namespace kivorel::bench
