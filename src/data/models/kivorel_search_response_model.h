/*
 * Models the answer of a title search: a page count and a list of hits. fromJson turns the body
 * into records and toJson turns them back into JSON. Each hit is a value type that QML can read
 * directly, and its field list feeds both the struct and the key table at the end. postIdText
 * gives C++ callers the text of a hit's numeric id.
 */
#pragma once

#include "core/json/record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivorel::search {

// One hit of the title search. Every key is optional; a present value of another
// kind fails the whole answer. QML reads postID in its integer form (postIdText).
#define KIVOREL_SEARCH_RESULT_FIELDS(F, C)                                                                             \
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
    F(std::optional<std::string>, QString, plot, "plot", opt)                                                          \
    F(std::optional<std::string>, QString, status, "status", opt)

// A gadget rather than a QObject, so hits can be copied, stored in a vector and compared as plain
// values.
struct Results {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_SEARCH_RESULT_FIELDS)
    static Results fromJson(const json::Json &j);
    json::Json toJson() const;
    // Compares all thirteen fields, not just postID: two hits with the same id but a different
    // rate are unequal. A field that is none also differs from one holding an empty text.
    friend bool operator==(const Results &, const Results &) = default;
};

// Neither member is optional, so once read, the record cannot show whether the page count was
// sent. The two rows also follow different presence rules, opt and reqRows, so they are not
// interchangeable.
#define KIVOREL_SEARCH_RESPONSE_FIELDS(F, C)                                                                           \
    F(std::int64_t, qlonglong, totalpage, "totalpage", opt, 1)                                                         \
    F(std::vector<Results>, QVariantList, results, "results", reqRows)

// The answer of "search" and "search_fast".
struct KivorelSearchResponseModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_SEARCH_RESPONSE_FIELDS)

    static KivorelSearchResponseModel fromJson(const json::Json &j);
    // Written by the macro from the same table as fromJson, so a renamed key changes both
    // directions together.
    json::Json toJson() const;
};

// A post id in its integer form: 1234567 and 1234567.0 both give "1234567"; a
// fraction keeps its digits. Empty when absent.
std::string postIdText(const std::optional<json::Number> &id);

} // namespace kivorel::search

KIVOREL_RECORD_FIELDS(kivorel::search::Results, KIVOREL_SEARCH_RESULT_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::KivorelSearchResponseModel, KIVOREL_SEARCH_RESPONSE_FIELDS)
