#pragma once

#include "core/json/json_reader.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

// The watch history's records (GET "getViewsv2"). Every scalar is kept as the text
// form of whatever value came; absent or null gives no value.
namespace kivorel::seen {

// One playable file of a film in the history.
struct MoviesLink {
    std::optional<std::string> file;
    std::optional<std::string> quality;
    std::optional<std::string> postID;
    std::optional<std::string> enVtt;
    std::optional<std::string> faVtt;
    std::optional<std::string> type;
    std::optional<std::string> season;
    std::optional<std::string> part;
    std::optional<bool> access;

    static MoviesLink fromJson(const json::Json &j);
    json::Json toJson() const;
    friend bool operator==(const MoviesLink &, const MoviesLink &) = default;
};

// One season of a series in the history: the seen list's own record, not the title
// record's namesake.
struct SeriesOnlinePlay {
    std::optional<std::string> seasonName;
    std::optional<std::string> seasonQuality;
    std::optional<std::string> type;
    std::vector<std::string> playLink; // a null element reads "null"
    std::vector<std::string> faVtt;
    std::optional<bool> access;

    static SeriesOnlinePlay fromJson(const json::Json &j);
    json::Json toJson() const;
    friend bool operator==(const SeriesOnlinePlay &, const SeriesOnlinePlay &) = default;
};

// One history entry.
struct Result {
    std::optional<std::string> title;
    std::optional<std::string> release;
    std::optional<std::string> image;
    std::optional<std::string> currentTime;
    std::optional<std::string> duration;
    std::optional<std::string> currentUrl;
    std::optional<std::string> postID;
    std::optional<std::string> season;
    std::optional<std::string> part;
    std::optional<std::string> postType;
    std::vector<MoviesLink> moviesLinks;
    std::vector<std::vector<SeriesOnlinePlay>> seriesOnlinePlay; // one list per season

    static Result fromJson(const json::Json &j);
    json::Json toJson() const;
    friend bool operator==(const Result &, const Result &) = default;
};

size_t qHash(const MoviesLink &r, size_t seed = 0);
size_t qHash(const SeriesOnlinePlay &r, size_t seed = 0);
size_t qHash(const Result &r, size_t seed = 0);

} // namespace kivorel::seen
