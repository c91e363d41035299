#pragma once

#include "core/json/json_reader.h"

#include <optional>
#include <string>
#include <vector>

// The wishlist's records (GET "PrivateWatchListv2?action=wishlist"). Every entry value is
// kept as the text form of whatever came; absent or null gives no value.
namespace kivorel::wishlist {

// One title in the wishlist.
struct Results {
    std::optional<std::string> postID;
    std::optional<std::string> type;
    std::optional<std::string> image;
    std::optional<std::string> rate;
    std::optional<std::string> title;
    std::optional<std::string> dubbed;
    std::optional<std::string> status;
    std::optional<std::string> release;
    std::optional<std::string> subtitle;
    std::optional<std::string> part;
    std::optional<std::string> season;
    std::optional<std::string> percentLike;
    std::optional<std::string> online;
    std::optional<std::string> plot;

    static Results fromJson(const json::Json &j);
    // The fourteen keys, "release" before "status".
    nlohmann::ordered_json toJson() const;
    friend bool operator==(const Results &, const Results &) = default;
};

// One page of the wishlist.
struct KivorelWishlistModel {
    int totalpage = 1;
    std::vector<Results> results;
    std::string count = "1";

    nlohmann::ordered_json toJson() const;
};

} // namespace kivorel::wishlist
