#pragma once

#include "core/json/json_reader.h"

#include <optional>
#include <string>
#include <vector>

namespace kivorel::notifications {

// One notification. Every key optional; a value of another kind fails the whole answer.
struct Items {
    std::optional<std::string> id; // "ID"
    std::optional<std::string> title;
    std::optional<std::string> date;
    std::optional<std::string> content;
    std::optional<bool> seen;

    static Items fromJson(const json::Json &j);
};

} // namespace kivorel::notifications

namespace kivorel {

// The answer of GET "notifications".
struct KivorelNotificationsModel {
    std::optional<std::string> avatar;
    std::optional<json::Number> count;
    std::optional<std::vector<notifications::Items>> items; // absent: none, not an empty list

    static KivorelNotificationsModel fromJson(const json::Json &j);
};

} // namespace kivorel

template <>
struct kivorel::json::Fields<kivorel::notifications::Items> {
    using R = kivorel::notifications::Items;
    static constexpr auto list = std::tuple{opt("ID", &R::id), opt("title", &R::title), opt("date", &R::date),
                                            opt("content", &R::content), opt("seen", &R::seen)};
};

template <>
struct kivorel::json::Fields<kivorel::KivorelNotificationsModel> {
    using R = kivorel::KivorelNotificationsModel;
    static constexpr auto list = std::tuple{opt("avatar", &R::avatar), opt("count", &R::count),
                                            optRows("items", &R::items)};
};
