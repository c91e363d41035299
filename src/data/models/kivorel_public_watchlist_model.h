/*
 * Describes a public list by one field table, from which the gadget's members and its JSON form
 * both follow. Most rows use the plain text rule; count and images need their own reader and
 * writer, which looseCount and optImages bundle into a json::Custom entry. Those two helpers must
 * be declared ahead of the struct, since the table names them as rules.
 */
#pragma once

#include "core/json/record.h"
#include "data/models/kivorel_watchlists_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivorel {

namespace public_watchlist {
// A JSON integer as is; anything else by its text form as a decimal integer, none when
// that fails (so 4.0 and "abc" give none, "4" gives 4).
void readLooseCount(const json::Json &value, std::optional<std::int64_t> &out, const json::Path &where);
// No count becomes null, so the key itself stays in the output.
json::Json writeCount(const std::optional<std::int64_t> &count);
// Absent or null: none; otherwise every element as its text form.
void readOptionalImages(const json::Json &value, std::optional<std::vector<std::string>> &out, const json::Path &where);
// No list becomes null, which the model's toJson then takes out; an empty list stays as [].
json::Json writeOptionalImages(const std::optional<std::vector<std::string>> &images);

// Has the same call shape as the built-in rules, a key and a member pointer, so it can stand in
// the rule column of the table. R is deduced from the member pointer.
template <class R>
constexpr json::Custom<R, std::optional<std::int64_t>> looseCount(const char *key,
                                                                  std::optional<std::int64_t> R::*member)
{
    return json::custom(key, member, &readLooseCount, &writeCount);
}
// Pairs the image reader and writer in the same way, for any record with an optional list of
// strings.
template <class R>
constexpr json::Custom<R, std::optional<std::vector<std::string>>>
optImages(const char *key, std::optional<std::vector<std::string>> R::*member)
{
    return json::custom(key, member, &readOptionalImages, &writeOptionalImages);
}
} // namespace public_watchlist

// The rule column decides how a value is read, so changing a row's stored type means changing its
// rule too: looseCount accepts only an optional 64-bit member and optImages only an optional
// vector of strings.
#define KIVOREL_PUBLIC_WATCHLIST_FIELDS(F, C)                                                                          \
    F(std::optional<std::string>, QString, id, "ID", optText)                                                          \
    F(std::optional<std::string>, QString, title, "title", optText)                                                    \
    F(std::optional<std::string>, QString, userId, "user_id", optText)                                                 \
    F(std::optional<std::string>, QString, content, "content", optText)                                                \
    F(std::optional<std::string>, QString, userName, "userName", optText)                                              \
    F(std::optional<std::string>, QString, typeName, "type_name", optText)                                             \
    F(std::optional<std::string>, QString, type, "type", optText)                                                      \
    F(std::optional<std::int64_t>, QVariant, count, "count", public_watchlist::looseCount)                             \
    F(std::optional<std::string>, QString, date, "date", optText)                                                      \
    F(std::optional<std::vector<std::string>>, QVariant, images, "images", public_watchlist::optImages)

// One public list the signed-in user owns.
struct KivorelPublicWatchlistModel {
    // Makes the record a value type with a meta-object but no QObject base, which is what lets it
    // be copied and compared.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_PUBLIC_WATCHLIST_FIELDS)
    static KivorelPublicWatchlistModel fromJson(const json::Json &j);
    // Unlike the read-only models, this one can be turned back into JSON, so a new custom rule
    // needs a writer as well as a reader.
    json::Json toJson() const;
    // Compares member by member, so a record without images differs from one whose image list is
    // empty.
    friend bool operator==(const KivorelPublicWatchlistModel &, const KivorelPublicWatchlistModel &) = default;
};

} // namespace kivorel

// Uses the same table as the struct, which keeps the members and the JSON keys in step.
KIVOREL_RECORD_FIELDS(kivorel::KivorelPublicWatchlistModel, KIVOREL_PUBLIC_WATCHLIST_FIELDS)
