/*
 * Models one page of a list, with its header, page count and titles, and can turn the page back
 * into JSON. KivorelWatchlistItemsModel nests one Data and a vector of Items, and the three
 * structs take their members from field lists. Most keys are read with optText, which accepts any
 * value as its text form, so an id or a rating sent as a number does not fail the read. Optionals
 * keep absence visible, and toJson relies on that to choose which parts to write.
 */
#pragma once

#include "core/json/record.h"
#include "data/models/kivorel_watchlists_model.h"

#include <optional>
#include <string>
#include <vector>

// One list's content ("lists?list_id=...&action=lists"): its header and its titles.
namespace kivorel::watchlist_items {

// optText comes from kivorel_watchlists_model.h, which brings it into kivorel::json; that include
// is needed for these lists although no type of that header is used here.
#define KIVOREL_WATCHLIST_HEADER_FIELDS(F, C)                                                                          \
    F(std::optional<std::string>, QString, title, "title", optText)                                                    \
    F(std::optional<std::string>, QString, content, "content", optText)                                                \
    F(std::optional<std::string>, QString, userId, "user_id", optText)                                                 \
    F(std::optional<std::string>, QString, watchlist, "watchlist", optText)

// The list's header; "watchlist" is "yes" when the signed-in user saved the list.
struct Data {
    KIVOREL_RECORD_MEMBERS(KIVOREL_WATCHLIST_HEADER_FIELDS)
    static Data fromJson(const json::Json &j);
    // The writer paired with optText gives a string, so a "user_id" that arrived as a number
    // leaves as text.
    json::Json toJson() const;
};

// "playonline" is the exception among these keys: plain opt reads it into a bool, with no text
// form in between. Its Qt type is QVariant, which can stand for no value as well as for true and
// false.
#define KIVOREL_WATCHLIST_ITEM_FIELDS(F, C)                                                                            \
    F(std::optional<std::string>, QString, postID, "postID", optText)                                                  \
    F(std::optional<std::string>, QString, type, "type", optText)                                                      \
    F(std::optional<std::string>, QString, percentLike, "percent_like", optText)                                       \
    F(std::optional<std::string>, QString, image, "image", optText)                                                    \
    F(std::optional<std::string>, QString, rate, "rate", optText)                                                      \
    F(std::optional<std::string>, QString, title, "title", optText)                                                    \
    F(std::optional<std::string>, QString, dubbed, "dubbed", optText)                                                  \
    F(std::optional<bool>, QVariant, playonline, "playonline", opt)                                                    \
    F(std::optional<std::string>, QString, votes, "votes", optText)                                                    \
    F(std::optional<std::string>, QString, release, "release", optText)                                                \
    F(std::optional<std::string>, QString, subtitle, "subtitle", optText)                                              \
    F(std::optional<std::string>, QString, part, "part", optText)                                                      \
    F(std::optional<std::string>, QString, season, "season", optText)                                                  \
    F(std::optional<std::string>, QString, online, "online", optText)                                                  \
    F(std::optional<std::string>, QString, plot, "plot", optText)

// One title of a list.
struct Items {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_WATCHLIST_ITEM_FIELDS)
    static Items fromJson(const json::Json &j);
    json::Json toJson() const;
    // Covers all fifteen fields, so two entries with the same postID but different votes are
    // unequal.
    friend bool operator==(const Items &, const Items &) = default;
};

// "items" is an optional vector and so has three states: no key, an empty list and a filled list.
// "totalpage" stays a json::Number instead of becoming text as the header's keys do.
#define KIVOREL_WATCHLIST_CONTENT_FIELDS(F, C)                                                                         \
    F(std::optional<Data>, QVariant, data, "data", opt)                                                                \
    F(std::optional<json::Number>, QString, totalpage, "totalpage", opt)                                               \
    F(std::optional<std::vector<Items>>, QVariant, items, "items", optRows)

// One page of a list. Every member is absent when its key is.
struct KivorelWatchlistItemsModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_WATCHLIST_CONTENT_FIELDS)
    static KivorelWatchlistItemsModel fromJson(const json::Json &j);
    // Has a body of its own in the .cpp, where Data and Items get theirs from a macro, because it
    // decides part by part whether a key is written.
    json::Json toJson() const;
};

} // namespace kivorel::watchlist_items

KIVOREL_RECORD_FIELDS(kivorel::watchlist_items::Data, KIVOREL_WATCHLIST_HEADER_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::watchlist_items::Items, KIVOREL_WATCHLIST_ITEM_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::watchlist_items::KivorelWatchlistItemsModel, KIVOREL_WATCHLIST_CONTENT_FIELDS)
