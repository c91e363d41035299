#pragma once

#include "core/json/json_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivorel {

// One pre-roll video advert of GET "ads?post_id=".
struct AdModel {
    std::int64_t id = 0;
    std::string name;
    std::int64_t status = 0;
    std::int64_t skip = 0;
    std::string referral;
    std::string video;
    std::int64_t count = 0;
    std::string type = "all";
    std::string platform = "tv";
    std::int64_t views = 0;
    std::string method = "permanent";

    bool isActive() const { return status == 1; }
    bool isSkippable() const { return skip == 1; }

    static AdModel fromJson(const json::Json &j);
    // Every element must be an object; throws json::ReadError, no partial list.
    static std::vector<AdModel> listFromJson(const json::Json &list);
    // The eleven keys in their fixed order (the advert service's debug log).
    nlohmann::ordered_json toJson() const;
    std::string toString() const;
};

} // namespace kivorel
