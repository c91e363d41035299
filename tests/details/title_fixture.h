#pragma once

// Title and streaming records as the service sends them, small enough to read in a test.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kivorel::test {

using Json = nlohmann::json;

// A poster of the suggestion or collection row.
inline Json rowItem(int id, const char *type)
{
    return {{"postID", id},      {"type", type},     {"image", "http://kivorel.fake/p.jpg"},
            {"rate", "7.1"},     {"title", "t"},     {"dubbed", "off"},
            {"release", "2001"}, {"subtitle", "on"}, {"part", ""},
            {"season", ""},      {"online", "on"},   {"percent_like", "80"},
            {"plot", "p"},       {"status", ""}};
}

inline Json titleRow(const char *title, Json items)
{
    return {{"title", title}, {"taxonomy", "x"}, {"archiveID", "1"}, {"items", std::move(items)}};
}

// A season: `versions` versions of `episodes` episodes; `times[e]` the saved place of episode e.
inline Json season(int episodes, const std::string &name, int versions = 1, std::vector<int> times = {},
                   bool seen = false)
{
    Json out = Json::array();
    for (int v = 0; v < versions; ++v) {
        Json links = Json::array();
        for (int e = 0; e < episodes; ++e) {
            Json link = {{"url", "http://kivorel.fake/e" + std::to_string(e) + ".mp4"}, {"seen", e == 0}};
            if (std::size_t(e) < times.size())
                link["current_time"] = times[std::size_t(e)];
            links.push_back(link);
        }
        out.push_back({{"seasonName", name},
                       {"seasonQuality", v == 0 ? "1080" : "720"},
                       {"type", "subtitle"},
                       {"playLink", links},
                       {"faVtt", Json::array()},
                       {"enVtt", Json::array()},
                       {"access", true},
                       {"seen", seen}});
    }
    return out;
}

// A title record with the given keys over a bare one.
inline Json titleJson(Json extra = Json::object())
{
    Json j = {{"postID", 77}, {"title", "Arrival"}, {"seriesLinksSeasonsText", Json::array()}};
    j.update(extra);
    return j;
}

// A streaming record; `lastSeen` null for none.
inline Json onlinePlayJson(Json seasons, bool granted = true, Json lastSeen = nullptr, Json films = Json::array(),
                           long long filmTime = 0)
{
    Json j = {{"ok", true},
              {"post_id", 77},
              {"movies_online_play", std::move(films)},
              {"movie_online_play_current_time", filmTime},
              {"series_online_play", std::move(seasons)},
              {"access", {{"movieplayonline", granted}, {"seriesplayonline", granted}}}};
    if (!lastSeen.is_null())
        j["last_seen"] = std::move(lastSeen);
    return j;
}

inline Json filmFile(const char *quality)
{
    return {{"file", std::string("http://kivorel.fake/") + quality + ".mp4"},
            {"quality", quality},
            {"type", "subtitle"},
            {"postID", 77},
            {"access", true}};
}

} // namespace kivorel::test
