#pragma once

#include "core/json/json_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// The search arguments behind a home row's "more" action.
struct HomeWidgetSArgs {
    std::optional<std::string> page;
    std::optional<std::string> perPage;
    std::optional<std::string> sorder;
    std::optional<std::string> suggestions;
    std::optional<std::string> searchPosttype;
    std::optional<std::string> searchStatus;
    std::optional<std::string> advsgenre;
    std::optional<std::string> advscountry;
    std::optional<std::string> advscountryNot;
    std::optional<std::string> dubbing;

    static HomeWidgetSArgs fromJson(const json::Json &j);
    // The ten keys in their fixed order; an empty field is null.
    nlohmann::ordered_json toJson() const;
};

// One poster of a home row.
struct HomeWidgetBodyItem {
    std::optional<json::Json> postID; // any value, as it came
    std::optional<std::string> image;
    std::optional<std::string> cover;
    std::optional<std::string> rate; // text form of any value
    std::optional<std::string> title;
    std::optional<std::string> release;
    std::optional<std::string> dubbed;
    std::optional<std::string> subtitle;
    std::optional<std::string> percentLike; // text form of any value
    std::optional<std::string> online;
    std::optional<std::string> plot;
    std::optional<std::string> season;
    std::optional<std::string> part;

    static HomeWidgetBodyItem fromJson(const json::Json &j);
};

// One server-defined home row.
struct HomeWidget {
    std::optional<std::string> title;
    std::int64_t isLandscape = 0;
    std::optional<HomeWidgetSArgs> sArgs;
    std::optional<std::vector<HomeWidgetBodyItem>> body; // absent: no list

    static HomeWidget fromJson(const json::Json &j);
    // null 0; integer itself; real truncated; an integer numeral; anything else 0.
    static std::int64_t parseInt(const json::Json &value);
};

} // namespace kivorel
