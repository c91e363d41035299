#pragma once

#include "json/json_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivorel::search {

// One hit of the title search. Every key is optional; a present value of another
// kind fails the whole answer.
struct Results {
    std::optional<json::Number> postID;
    std::optional<std::string> type;
    std::optional<std::string> image;
    std::optional<std::string> rate;
    std::optional<std::string> votes;
    std::optional<std::string> title;
    std::optional<std::string> dubbed;
    std::optional<std::string> subtitle;
    std::optional<std::string> percentLike;
    std::optional<std::string> release;
    std::optional<std::string> online;
    std::optional<std::string> plot;
    std::optional<std::string> status;

    static Results fromJson(const json::Json &j);
    json::Json toJson() const;
    friend bool operator==(const Results &, const Results &) = default;
};

// The answer of "search" and "search_fast".
struct KivorelSearchResponseModel {
    std::int64_t totalpage = 1;
    std::vector<Results> results;

    static KivorelSearchResponseModel fromJson(const json::Json &j);
    json::Json toJson() const;
};

// A post id in its integer form: 1234567 and 1234567.0 both give "1234567"; a
// fraction keeps its digits. Empty when absent.
std::string postIdText(const std::optional<json::Number> &id);

} // namespace kivorel::search

template <>
struct kivorel::json::Fields<kivorel::search::Results> {
    using R = kivorel::search::Results;
    static constexpr auto list = std::tuple{
        json::opt("postID", &R::postID),         json::opt("type", &R::type),
        json::opt("image", &R::image),           json::opt("rate", &R::rate),
        json::opt("votes", &R::votes),           json::opt("title", &R::title),
        json::opt("dubbed", &R::dubbed),         json::opt("subtitle", &R::subtitle),
        json::opt("percent_like", &R::percentLike), json::opt("release", &R::release),
        json::opt("online", &R::online),         json::opt("plot", &R::plot),
        json::opt("status", &R::status),
    };
};

template <>
struct kivorel::json::Fields<kivorel::search::KivorelSearchResponseModel> {
    using R = kivorel::search::KivorelSearchResponseModel;
    static constexpr auto list = std::tuple{
        json::opt("totalpage", &R::totalpage),
        json::req("results", &R::results),
    };
};
