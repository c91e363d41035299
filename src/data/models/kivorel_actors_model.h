/*
 * Describes two JSON answers as records: a page of people, and one person with films and series.
 * Each record has one field list that is used twice, by the struct to declare its members and by
 * KIVOREL_RECORD_FIELDS at the end to tie them to their keys, so a key is added or changed in the
 * list. Reading goes from the outer record inwards: KivorelCastListModel reads a Results for each
 * row, KivorelActorDetailModel reads a Data and the rows of Posts and Series. The row types are
 * Q_GADGET values that also compare by content.
 */
#pragma once

#include "core/json/record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The people directory ("cast") and one person's page ("actors"). Every key is
// optional unless marked; a present value of another kind fails the whole answer.
namespace kivorel::actors {

// One person of the directory.
#define KIVOREL_CAST_RESULT_FIELDS(F, C)                                                                               \
    F(std::optional<json::Number>, QString, castID, "CastID", opt)                                                     \
    F(std::optional<json::Number>, QString, term, "term", opt)                                                         \
    F(std::optional<std::string>, QString, taxonomy, "taxonomy", opt)                                                  \
    F(std::optional<std::string>, QString, name, "name", opt)                                                          \
    F(std::optional<std::string>, QString, slug, "slug", opt)                                                          \
    F(std::optional<json::Number>, QString, count, "count", opt)                                                       \
    F(std::optional<std::string>, QString, image, "image", opt)

// A row with nothing but a name is still read, with the other members empty. Test a member before
// dereferencing it; even castID may be missing.
struct Results {
    // Q_GADGET has moc build a static meta-object for a plain value type, so QML can read the
    // fields by name without Results being a QObject.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_CAST_RESULT_FIELDS)
    static Results fromJson(const json::Json &j);
    // Writes under the JSON keys, not the member names: castID goes out as "CastID".
    json::Json toJson() const;
    // Compares member by member, so a field added to the list takes part without a change here. An
    // absent field equals only another absent one: a row without "slug" differs from a row whose
    // slug is "".
    friend bool operator==(const Results &, const Results &) = default;
};

// The trailing 1 is the value totalpage takes when its key is missing, so it can be a plain
// std::int64_t. "results" is the only key in this header not read with opt: reqRows demands it. An
// answer with two rows and no "totalpage" gives totalpage 1 and two Results.
#define KIVOREL_CAST_LIST_FIELDS(F, C)                                                                                 \
    F(std::int64_t, qlonglong, totalpage, "totalpage", opt, 1)                                                         \
    F(std::vector<Results>, QVariantList, results, "results", reqRows)

// The answer of "cast".
struct KivorelCastListModel {
    // results needs no optional around it, because its key is required and there is no absent
    // state to keep.
    KIVOREL_RECORD_MEMBERS(KIVOREL_CAST_LIST_FIELDS)
    static KivorelCastListModel fromJson(const json::Json &j);
    // A record read without "totalpage" holds the same 1 as one that was sent 1, so the difference
    // is already gone when it is written.
    json::Json toJson() const;
};

// The person of the page's header.
#define KIVOREL_ACTOR_DATA_FIELDS(F, C)                                                                                \
    F(std::optional<std::string>, QString, name, "name", opt)                                                          \
    F(std::optional<std::string>, QString, image, "image", opt)                                                        \
    F(std::optional<std::string>, QString, imdbId, "imdb_id", opt)                                                     \
    F(std::optional<std::int64_t>, QVariant, currentPageMovie, "current_page_movie", opt)                              \
    F(std::optional<std::int64_t>, QVariant, currentPageSeries, "current_page_series", opt)                            \
    F(std::optional<std::int64_t>, QVariant, count, "count", opt)                                                      \
    F(std::optional<std::int64_t>, QVariant, totalPageMovie, "total_page_movie", opt)                                  \
    F(std::optional<std::int64_t>, QVariant, totalPageSeries, "total_page_series", opt)

// Films and series are paged apart, each with its own current and total page, so code that steps
// through one list must not use the numbers of the other. No fallback is given, unlike totalpage
// in the cast list: an absent total is std::nullopt, not 1.
struct Data {
    // The whole numbers go to Qt as QVariant, which can also hold no value; with qlonglong an
    // absent count would have to look like some number.
    KIVOREL_RECORD_MEMBERS(KIVOREL_ACTOR_DATA_FIELDS)
    static Data fromJson(const json::Json &j);
    json::Json toJson() const;
};

// A film of the person.
#define KIVOREL_ACTOR_POST_FIELDS(F, C)                                                                                \
    F(std::optional<json::Number>, QString, postID, "postID", opt)                                                     \
    F(std::optional<std::string>, QString, type, "type", opt)                                                          \
    F(std::optional<std::string>, QString, image, "image", opt)                                                        \
    F(std::optional<std::string>, QString, rate, "rate", opt)                                                          \
    F(std::optional<std::string>, QString, votes, "votes", opt)                                                        \
    F(std::optional<std::string>, QString, title, "title", opt)                                                        \
    F(std::optional<std::string>, QString, dubbed, "dubbed", opt)                                                      \
    F(std::optional<std::string>, QString, subtitle, "subtitle", opt)                                                  \
    F(std::optional<std::string>, QString, percentLike, "percent_like", opt)                                           \
    F(std::optional<std::string>, QString, release, "release", opt)                                                    \
    F(std::optional<std::string>, QString, online, "online", opt)                                                      \
    F(std::optional<std::string>, QString, plot, "plot", opt)

// Holds the fields of Series except part, season and status. rate and votes are text, so they must
// be converted before they are sorted or compared by size: as text, "10" comes before "9".
struct Posts {
    // QML sees the member name percentLike, not the key "percent_like". Renaming a member
    // therefore breaks bindings that the C++ compiler does not check.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_ACTOR_POST_FIELDS)
    static Posts fromJson(const json::Json &j);
    json::Json toJson() const;
    // Two rows with the same postID but different votes are unequal. To ask whether two rows stand
    // for the same film, compare postID instead.
    friend bool operator==(const Posts &, const Posts &) = default;
};

// A series of the person.
#define KIVOREL_ACTOR_SERIES_FIELDS(F, C)                                                                              \
    F(std::optional<json::Number>, QString, postID, "postID", opt)                                                     \
    F(std::optional<std::string>, QString, type, "type", opt)                                                          \
    F(std::optional<std::string>, QString, image, "image", opt)                                                        \
    F(std::optional<std::string>, QString, rate, "rate", opt)                                                          \
    F(std::optional<std::string>, QString, votes, "votes", opt)                                                        \
    F(std::optional<std::string>, QString, title, "title", opt)                                                        \
    F(std::optional<std::string>, QString, dubbed, "dubbed", opt)                                                      \
    F(std::optional<std::string>, QString, subtitle, "subtitle", opt)                                                  \
    F(std::optional<std::string>, QString, percentLike, "percent_like", opt)                                           \
    F(std::optional<std::string>, QString, part, "part", opt)                                                          \
    F(std::optional<std::string>, QString, season, "season", opt)                                                      \
    F(std::optional<std::string>, QString, status, "status", opt)                                                      \
    F(std::optional<std::string>, QString, online, "online", opt)                                                      \
    F(std::optional<std::string>, QString, release, "release", opt)                                                    \
    F(std::optional<std::string>, QString, plot, "plot", opt)

// A type of its own although twelve of its fifteen fields match Posts, so films and series cannot
// be put in one vector without a conversion. A key that both kinds gain has to be added to both
// field lists.
struct Series {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_ACTOR_SERIES_FIELDS)
    static Series fromJson(const json::Json &j);
    json::Json toJson() const;
    // part, season and status count here too: a row whose season goes from "1" to "2" becomes a
    // different value even if its postID stays.
    friend bool operator==(const Series &, const Series &) = default;
};

} // namespace kivorel::actors

namespace kivorel {

// The answer of "actors" for the page's header; an absent part stays absent.
#define KIVOREL_ACTOR_DETAIL_FIELDS(F, C)                                                                              \
    F(std::optional<actors::Data>, QVariant, data, "data", opt)                                                        \
    F(std::optional<std::vector<actors::Posts>>, QVariantList, posts, "posts", opt)                                    \
    F(std::optional<std::vector<actors::Series>>, QVariantList, series, "series", opt)

// The optional vectors keep three cases apart: key missing, empty list, and rows. Check that a
// list is there before looping over it. For example, {"data":{"name":"A"}} is read without error
// and gives a data with a name, no posts and no series.
struct KivorelActorDetailModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_ACTOR_DETAIL_FIELDS)
    static KivorelActorDetailModel fromJson(const json::Json &j);
    json::Json toJson() const;
};

using KivorelCastListModel = actors::KivorelCastListModel;

} // namespace kivorel

// These lines name the types in full and stand at global scope, after the namespaces are closed.
// Nested records come before the records that hold them, such as Posts and Series before
// KivorelActorDetailModel. A new record needs its line here and one in the .cpp; without the
// latter its declared functions have no definition and linking fails.
KIVOREL_RECORD_FIELDS(kivorel::actors::Results, KIVOREL_CAST_RESULT_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::actors::KivorelCastListModel, KIVOREL_CAST_LIST_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::actors::Data, KIVOREL_ACTOR_DATA_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::actors::Posts, KIVOREL_ACTOR_POST_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::actors::Series, KIVOREL_ACTOR_SERIES_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::KivorelActorDetailModel, KIVOREL_ACTOR_DETAIL_FIELDS)
