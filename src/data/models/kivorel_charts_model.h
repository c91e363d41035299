/*
 * Describes a chart entry and its genres as values that are read from JSON, written back, compared
 * and shown in QML. An Items holds its genres as Genre records, so a fault in one genre fails the
 * entry around it.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>
#include <vector>

// One entry of a top-250 chart ("chart"). Every key is optional; a present value of
// another kind fails the whole page.
namespace kivorel::charts {

// The numeric id reaches QML as text, so a strict comparison (===) with a number is false there.
#define KIVOREL_CHART_GENRE_FIELDS(F, C)                                                                               \
    F(std::optional<json::Number>, QString, id, "id", opt)                                                             \
    F(std::optional<std::string>, QString, name, "name", opt)

struct Genre {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_CHART_GENRE_FIELDS)
    static Genre fromJson(const json::Json &j);
    json::Json toJson() const;
    // Items depends on this: its own defaulted == compares vectors of Genre and would be deleted
    // if Genre had none.
    friend bool operator==(const Genre &, const Genre &) = default;
};

// Keys are matched as spelled: "imdbRate" has no underscore although "imdb_id" has one.
#define KIVOREL_CHART_ITEM_FIELDS(F, C)                                                                                \
    F(std::optional<std::string>, QString, postId, "post_id", opt)                                                     \
    F(std::optional<std::string>, QString, imdbId, "imdb_id", opt)                                                     \
    F(std::optional<std::string>, QString, title, "title", opt)                                                        \
    F(std::optional<std::string>, QString, imdbRate, "imdbRate", opt)                                                  \
    F(std::optional<std::string>, QString, release, "release", opt)                                                    \
    F(std::optional<std::string>, QString, poster, "poster", opt)                                                      \
    F(std::optional<std::string>, QString, votes, "votes", opt)                                                        \
    F(std::optional<std::string>, QString, plot, "plot", opt)                                                          \
    F(std::optional<std::vector<Genre>>, QVariant, genre, "genre", opt)

struct Items {
    // genre reaches QML as a QVariant, so this flag tells directly whether a list was read. An
    // entry with "genre":[] gives true and an empty list; an entry without the key gives false.
    Q_GADGET
    Q_PROPERTY(bool hasGenre READ hasGenre)
    KIVOREL_GADGET(KIVOREL_CHART_ITEM_FIELDS)
    bool hasGenre() const { return genre.has_value(); }
    static Items fromJson(const json::Json &j);
    json::Json toJson() const;
    // Genres are compared in order, so the same two genres swapped make two entries unequal.
    friend bool operator==(const Items &, const Items &) = default;
};

} // namespace kivorel::charts

KIVOREL_RECORD_FIELDS(kivorel::charts::Genre, KIVOREL_CHART_GENRE_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::charts::Items, KIVOREL_CHART_ITEM_FIELDS)
