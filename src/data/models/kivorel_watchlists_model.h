#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>
#include <vector>

// The directories of users' lists: the archive ("archive_list") and the lists the
// signed-in user saved ("PrivateWatchListv2?action=lists").
namespace kivorel::watchlists {

// Every image read as its text form; absent or null gives an empty list.
void readImageTexts(const json::Json &value, std::vector<std::string> &out, const json::Path &where);
json::Json writeImageTexts(const std::vector<std::string> &images);
json::Json writeOptionalText(const std::optional<std::string> &text);

#define KIVOREL_WATCHLIST_CARD_FIELDS(F, C)                                                                            \
    F(std::optional<std::string>, QString, id, "ID", optText)                                                          \
    F(std::optional<std::string>, QString, userName, "user_name", optText)                                             \
    F(std::optional<std::string>, QString, title, "title", optText)                                                    \
    F(std::optional<std::string>, QString, userId, "user_id", optText)                                                 \
    F(std::optional<json::Number>, QString, count, "count", opt)                                                       \
    F(std::optional<std::string>, QString, date, "date", optText)                                                      \
    F(std::optional<std::string>, QString, type, "type", optText)                                                      \
    F(std::vector<std::string>, QStringList, images, "images", imageTexts)

// One list card.
struct Results {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_WATCHLIST_CARD_FIELDS)
    static Results fromJson(const json::Json &j);
    json::Json toJson() const;
    friend bool operator==(const Results &, const Results &) = default;
};

// One page of a directory; built by the fetch, not read whole.
struct KivorelWatchlistsModel {
    int totalpage = 1;
    std::vector<Results> results;

    json::Json toJson() const;
};

// Text reading of a list's keys: any value as its text form, absent or null none.
template <class R>
constexpr json::Custom<R, std::optional<std::string>> optText(const char *key, std::optional<std::string> R::*member)
{
    return json::custom(key, member, &json::readOptionalTextForm, &writeOptionalText);
}
template <class R>
constexpr json::Custom<R, std::vector<std::string>> imageTexts(const char *key, std::vector<std::string> R::*member)
{
    return json::custom(key, member, &readImageTexts, &writeImageTexts);
}

} // namespace kivorel::watchlists

namespace kivorel::json {
using watchlists::imageTexts;
using watchlists::optText;
} // namespace kivorel::json

KIVOREL_RECORD_FIELDS(kivorel::watchlists::Results, KIVOREL_WATCHLIST_CARD_FIELDS)
