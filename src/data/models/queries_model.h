#pragma once

#include "core/json/json_reader.h"

#include <optional>
#include <string>

namespace kivorel {

// A search preset: loaded into the global search filters before a results page opens.
struct QueriesModel {
    std::optional<std::string> perPage;
    std::optional<std::string> searchPosttype;
    std::optional<std::string> advscountry;
    std::optional<std::string> advscountryNot;
    std::optional<std::string> subtitle;
    std::optional<std::string> sorder;
    std::optional<std::string> online;
    std::optional<std::string> advsgenre;
    std::optional<std::string> dubbing;
    std::optional<std::string> suggestions;
    std::optional<std::string> onlinePlay;

    // From a row's search arguments (HomeWidgetSArgs::toJson). "page" and
    // "search_status" are dropped; a text key holding another kind throws json::ReadError.
    static QueriesModel fromSArgs(const nlohmann::ordered_json &map);
    // Nothing for null, else the value's text form.
    static std::optional<std::string> fromDynamicStr(const json::Json &value);
};

} // namespace kivorel
