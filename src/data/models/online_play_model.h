#pragma once

#include "core/json/json_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// The streaming record of "getonlineplay". Every key has a default that an absent key or
// null gives; a present value of another kind fails the whole read.

struct MoviesOnlinePlayData {
    std::string file;
    std::string url;
    std::string quality;
    std::int64_t postID = 0;
    std::string faVtt;
    std::string enVtt;
    std::string type;
    std::string season;
    std::string part;
    bool access = false;

    static MoviesOnlinePlayData fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct PlayLinkData {
    std::int64_t episode = 0;
    std::int64_t episodeId = 0;
    bool seen = false;
    std::int64_t currentTime = 0;
    std::int64_t duration = 0;
    double percent = 0.0;
    std::string url;

    static PlayLinkData fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct SeriesOnlinePlayData {
    std::string seasonName;
    std::string seasonQuality;
    std::string type;
    std::vector<PlayLinkData> playLink;
    std::vector<std::string> faVtt; // a null element reads as the empty text
    std::vector<std::string> enVtt;
    bool access = false;
    bool seen = false;

    static SeriesOnlinePlayData fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct AccessData {
    bool movieplayonline = false;
    bool seriesplayonline = false;

    static AccessData fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct LastSeenData {
    std::int64_t season = 0; // index from 0
    std::int64_t part = 0; // episode index in the season, from 0
    std::int64_t currentTime = 0;
    std::int64_t duration = 0;

    static LastSeenData fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct OnlinePlayModel {
    bool ok = false;
    std::int64_t postId = 0;
    std::vector<MoviesOnlinePlayData> moviesOnlinePlay;
    std::int64_t movieOnlinePlayCurrentTime = 0;
    std::vector<std::vector<SeriesOnlinePlayData>> seriesOnlinePlay;
    AccessData access;
    std::optional<LastSeenData> lastSeen; // only from a JSON object; anything else leaves it empty

    static OnlinePlayModel fromJson(const json::Json &j);
    json::Json toJson() const; // "last_seen" only when present
};

} // namespace kivorel
