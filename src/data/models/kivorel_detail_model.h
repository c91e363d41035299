/*
 * Reads a film or series page from JSON into one large record with smaller ones nested in it, and
 * writes most of it back. Each field list feeds both a struct and the matching
 * KIVOREL_RECORD_FIELDS line at the end. A required key missing deep inside, such as in one Item
 * of a collection, fails the read of the whole title. The nested records are gadgets for QML,
 * while the title itself is passed around as a KivorelDetailRef. isSeries is also false when the
 * type is absent, so false does not prove a film.
 */
#pragma once

#include "data/models/download_link_fields.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The title record of "single?post_id=" and its nested records. Several of these names
// also exist elsewhere as separate records (the download-links answer, the seen list),
// hence the namespace.
namespace kivorel::title {

using Text = std::optional<std::string>;
using Whole = std::optional<std::int64_t>;
using Truth = std::optional<bool>;

// The columns are the C++ type, the Qt type, the member, the JSON key and the way it is read:
// termId is a Whole filled from "term_id". Since all of them are read with opt, an entry that
// lacks some keys is still accepted.
#define KIVOREL_CAST_FIELDS(F, C)                                                                                      \
    F(Text, QString, image, "image", opt)                                                                              \
    F(Text, QString, name, "name", opt)                                                                                \
    F(Text, QString, slug, "slug", opt)                                                                                \
    F(Text, QString, taxonomy, "taxonomy", opt)                                                                        \
    F(Whole, QVariant, termId, "term_id", opt)

// One type serves two fields of the title, director and cast, so a key added for one of them is
// read in the other as well.
struct Cast {
    // Q_GADGET gives this plain value a static meta-object, through which QML reads the fields by
    // name; no QObject and no change signals are involved.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_CAST_FIELDS)
    static Cast fromJson(const json::Json &j);
    // Uses the keys of the list, so termId goes out as "term_id". Reading and writing share that
    // list and cannot drift apart in spelling.
    json::Json toJson() const;
};

// "image" is read but never written.
#define KIVOREL_GENRE_FIELDS(F, C)                                                                                     \
    F(Whole, QVariant, count, "count", opt)                                                                            \
    F(Text, QString, description, "description", opt)                                                                  \
    F(Text, QString, filter, "filter", opt)                                                                            \
    F(Text, QString, name, "name", opt)                                                                                \
    F(Whole, QVariant, parent, "parent", opt)                                                                          \
    F(Text, QString, slug, "slug", opt)                                                                                \
    F(Text, QString, taxonomy, "taxonomy", opt)                                                                        \
    F(Text, QString, image, "image", readOnly)                                                                         \
    F(Whole, QVariant, termGroup, "term_group", opt)                                                                   \
    F(Whole, QVariant, termId, "term_id", opt)                                                                         \
    F(Whole, QVariant, termTaxonomyId, "term_taxonomy_id", opt)

// Fills both genre and release of the title, so a release is a list of records with a name and a
// slug, not a plain text. parent is optional, which keeps a missing parent apart from a parent of
// 0.
struct Genre {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_GENRE_FIELDS)
    static Genre fromJson(const json::Json &j);
    // A round trip loses the image: a genre read with a name and an image is written with the name
    // alone, and reading that output leaves image absent.
    json::Json toJson() const;
};

// A user list that holds the title; the list card reads `title` and `id` by name.
#define KIVOREL_LIST_ELEMENT_FIELDS(F, C)                                                                              \
    F(Text, QString, id, "ID", opt)                                                                                    \
    F(Whole, QVariant, count, "count", opt)                                                                            \
    F(Text, QString, date, "date", opt)                                                                                \
    F(std::vector<std::string>, QStringList, images, "images", opt)                                                    \
    F(Text, QString, title, "title", opt)                                                                              \
    F(Text, QString, type, "type", opt)                                                                                \
    F(Text, QString, userId, "user_id", opt)                                                                           \
    F(Text, QString, userName, "user_name", opt)

// images is a plain vector, so a missing "images" and an empty list look the same afterwards. The
// other fields are optional and keep that difference.
struct ListElement {
    // The card finds the properties at run time. A renamed member still compiles in C++ and turns
    // up as undefined in QML.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_LIST_ELEMENT_FIELDS)
    static ListElement fromJson(const json::Json &j);
    // The id is written as "ID" in capitals, the same as it is read; JSON keys are case-sensitive,
    // so "id" would be another key.
    json::Json toJson() const;
};

// Close to KIVOREL_ITEM_FIELDS but not interchangeable with it: here no key is required, "part"
// and "season" are kept, "votes" exists and "status" does not. postID is a Whole and must be
// tested before use, while Item has a plain number.
#define KIVOREL_RELATED_FIELDS(F, C)                                                                                   \
    F(Whole, QVariant, postID, "postID", opt)                                                                          \
    F(Text, QString, type, "type", opt)                                                                                \
    F(Text, QString, image, "image", opt)                                                                              \
    F(Text, QString, rate, "rate", opt)                                                                                \
    F(Text, QString, votes, "votes", opt)                                                                              \
    F(Text, QString, title, "title", opt)                                                                              \
    F(Text, QString, dubbed, "dubbed", opt)                                                                            \
    F(Text, QString, online, "online", opt)                                                                            \
    F(Text, QString, percentLike, "percent_like", opt)                                                                 \
    F(Text, QString, subtitle, "subtitle", opt)                                                                        \
    F(Text, QString, part, "part", opt)                                                                                \
    F(Text, QString, season, "season", opt)                                                                            \
    F(Text, QString, release, "release", opt)                                                                          \
    F(Text, QString, plot, "plot", opt)

// A row of just {"postID":5} is accepted, with everything else absent, so a card must cope with a
// missing title or image. The title keeps these rows in a plain vector, where no "related" key and
// an empty list both mean no rows.
struct Related {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_RELATED_FIELDS)
    static Related fromJson(const json::Json &j);
    // Related rows therefore survive a write of the title, while the Item rows of a collection or
    // of the suggestions do not.
    json::Json toJson() const;
};

// A poster of a collection or suggestion row; poster cards read it by member name.
// Every key is required; "part" and "season" are checked, not kept.
#define KIVOREL_ITEM_FIELDS(F, C)                                                                                      \
    F(std::int64_t, qlonglong, postID, "postID", req)                                                                  \
    F(std::string, QString, type, "type", req)                                                                         \
    F(std::string, QString, image, "image", req)                                                                       \
    F(std::string, QString, rate, "rate", req)                                                                         \
    F(std::string, QString, title, "title", req)                                                                       \
    F(std::string, QString, dubbed, "dubbed", req)                                                                     \
    F(std::string, QString, release, "release", req)                                                                   \
    F(std::string, QString, subtitle, "subtitle", req)                                                                 \
    C(checkReq<R>("part", Kind::Text))                                                                                 \
    C(checkReq<R>("season", Kind::Text))                                                                               \
    F(std::string, QString, online, "online", req)                                                                     \
    F(std::string, QString, percentLike, "percent_like", req)                                                          \
    F(std::string, QString, plot, "plot", req)                                                                         \
    F(std::string, QString, status, "status", req)

// Fourteen keys are demanded and twelve are kept. checkReq still insists on the kind of the other
// two: a row whose "season" is the number 2 fails although no member would hold it. One such row
// fails its whole collection or suggestion row.
struct Item {
    // postID can be a qlonglong for QML: the key is required, so there is no absent state that
    // would call for a QVariant.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_ITEM_FIELDS)
    static Item fromJson(const json::Json &j);
};

// The title's collection row and its row of suggested titles: the same keys, two
// records. When present every key is required.
#define KIVOREL_TITLE_ROW_FIELDS(F, C)                                                                                 \
    F(std::string, QString, title, "title", req)                                                                       \
    F(std::string, QString, taxonomy, "taxonomy", req)                                                                 \
    C(checkReq<R>("archiveID", Kind::Text))                                                                            \
    F(std::vector<Item>, QVariantList, items, "items", req)

// The title holds this by value and not as an optional. Without a "collection" key the member
// stays as default-built, with empty title, taxonomy and items, so test items before showing the
// row. A row that is present must also carry a text "archiveID", which is then dropped.
struct Collection {
    // No toJson is declared for this record or for Item, which fits the readOnly mark that
    // "collection" has in KIVOREL_TITLE_FIELDS.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_TITLE_ROW_FIELDS)
    static Collection fromJson(const json::Json &j);
};

// Shares its field list with Collection, so a change to KIVOREL_TITLE_ROW_FIELDS alters both. They
// are still unrelated types in C++: a function that takes a Collection does not accept a
// Suggestions.
struct Suggestions {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_TITLE_ROW_FIELDS)
    static Suggestions fromJson(const json::Json &j);
};

// Brings the download-link records into this namespace, among them SeriesLink and MoviesLinks,
// which the title's fields use. It has to stand above KivorelDetailModel, because an optional
// MoviesLinks member needs the complete type. Two more macros belong to it:
// KIVOREL_DOWNLOAD_LINK_FIELDS at the end of this header and KIVOREL_DOWNLOAD_LINK_READERS in the
// .cpp, both given kivorel::title.
KIVOREL_DOWNLOAD_LINK_RECORDS

// One playable file of a film; the play page reads `quality`, `type`, `file`, `faVtt`.
// "en_vtt", "fa_vtt" and "file" keep any value unchanged; null when absent.
#define KIVOREL_MOVIES_ONLINE_PLAY_FIELDS(F, C)                                                                        \
    F(Truth, QVariant, access, "access", opt)                                                                          \
    F(json::Json, QVariant, enVtt, "en_vtt", opt)                                                                      \
    F(json::Json, QVariant, faVtt, "fa_vtt", opt)                                                                      \
    F(json::Json, QVariant, file, "file", opt)                                                                         \
    F(Text, QString, part, "part", opt)                                                                                \
    F(Whole, QVariant, postID, "postID", opt)                                                                          \
    F(Text, QString, quality, "quality", opt)                                                                          \
    F(Text, QString, season, "season", opt)                                                                            \
    F(Text, QString, type, "type", opt)

struct MoviesOnlinePlay {
    // enVtt, faVtt and file are raw JSON, so a text, a list or an object there passes the read.
    // Code that uses them must check the kind first. access is an optional bool: testing the
    // optional itself is true even for a sent false, so look at its value as well.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_MOVIES_ONLINE_PLAY_FIELDS)
    static MoviesOnlinePlay fromJson(const json::Json &j);
    // A missing "file" is already null in the record, so it can no longer be told from a "file"
    // that was sent as null. The same holds for both subtitle values.
    json::Json toJson() const;
};

// One episode.
#define KIVOREL_PLAY_LINK_FIELDS(F, C)                                                                                 \
    F(Truth, QVariant, seen, "seen", opt)                                                                              \
    F(Text, QString, url, "url", opt)                                                                                  \
    F(Whole, QVariant, currentTime, "current_time", opt)

// seen has three states. if (link.seen) asks only whether the key was there and holds for a sent
// false; link.seen.value_or(false) gives the answer with absent taken as not seen. currentTime
// likewise keeps a missing position apart from position 0.
struct PlayLink {
    // url is optional too. An episode without one is still read and keeps its place in playLink,
    // so the indexes of the episodes after it do not shift.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_PLAY_LINK_FIELDS)
    static PlayLink fromJson(const json::Json &j);
    // Needed beyond this struct: SeriesOnlinePlay is written as well, and its playLink field is a
    // list of these.
    json::Json toJson() const;
};

// One version of one season; the play page reads `seasonQuality`, `type`, `playLink`.
#define KIVOREL_SERIES_ONLINE_PLAY_FIELDS(F, C)                                                                        \
    F(Text, QString, seasonName, "seasonName", opt)                                                                    \
    F(Text, QString, seasonQuality, "seasonQuality", opt)                                                              \
    F(Text, QString, type, "type", opt)                                                                                \
    F(std::vector<PlayLink>, QVariantList, playLink, "playLink", opt)                                                  \
    F(std::vector<std::string>, QStringList, faVtt, "faVtt", opt)                                                      \
    F(Truth, QVariant, access, "access", opt)                                                                          \
    F(Truth, QVariant, seen, "seen", opt)                                                                              \
    F(Whole, QVariant, currentTime, "current_time", opt)                                                               \
    F(std::vector<std::string>, QStringList, enVtt, "enVtt", opt)

// The title holds these as a list of lists, so an episode is reached through three indexes:
// seriesOnlinePlay[i][j].playLink[k]. With the versions [[a,b],[c]], seriesOnlinePlay[1][0] is c.
// A list at any of the three levels may be empty, so check the size before indexing.
struct SeriesOnlinePlay {
    // faVtt and enVtt are lists of text under camel-case keys here, while MoviesOnlinePlay reads
    // "fa_vtt" and "en_vtt" as raw JSON; code for one does not fit the other. Nothing ties the
    // length of these lists to playLink, so check the bounds before using an episode's index on
    // them.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_SERIES_ONLINE_PLAY_FIELDS)
    static SeriesOnlinePlay fromJson(const json::Json &j);
    // seen and currentTime exist here and again in each PlayLink. They are separate values, and
    // changing one leaves the other as it was, so code that updates progress before a write must
    // set each one it means to change.
    json::Json toJson() const;
};

// The title record: 54 keys read into 53 fields ("play_url" is checked, not kept). The
// record holds them; KivorelDetailView shows the same list to QML. "collection" and
// "suggestions" are read, never written.
#define KIVOREL_TITLE_FIELDS(F, C)                                                                                     \
    F(Text, QString, age, "age", opt)                                                                                  \
    C(check<R>("play_url", Kind::Text))                                                                                \
    F(Text, QString, chanel, "chanel", opt)                                                                            \
    F(std::vector<Cast>, QVariantList, director, "director", opt)                                                      \
    F(Collection, QVariantMap, collection, "collection", readOnly)                                                     \
    F(Suggestions, QVariantMap, suggestions, "suggestions", readOnly)                                                  \
    F(Text, QString, commentCount, "comment_count", opt)                                                               \
    F(Text, QString, country, "country", opt)                                                                          \
    F(Text, QString, dubbingAgents, "dubbing_agents", opt)                                                             \
    F(Text, QString, cover, "cover", opt)                                                                              \
    F(Text, QString, dubbed, "dubbed", opt)                                                                            \
    F(Text, QString, endDlrowText, "end_dlrow_text", opt)                                                              \
    F(Text, QString, faTitle, "fa_title", opt)                                                                         \
    F(Text, QString, image, "image", opt)                                                                              \
    F(Text, QString, imdbid, "imdbid", opt)                                                                            \
    F(Text, QString, updateStatus, "update_status", opt)                                                               \
    F(Text, QString, language, "language", opt)                                                                        \
    F(Whole, QVariant, likeDisCount, "like_dis_count", opt)                                                            \
    F(Text, QString, notifText, "notif_text", opt)                                                                     \
    F(std::vector<ListElement>, QVariantList, lists, "lists", opt)                                                     \
    F(Text, QString, metacriticRate, "metacritic_rate", opt)                                                           \
    F(std::vector<MoviesOnlinePlay>, QVariantList, moviesOnlinePlay, "movies_online_play", opt)                        \
    F(Text, QString, notif, "notif", opt)                                                                              \
    F(Text, QString, online, "online", opt)                                                                            \
    F(Text, QString, part, "part", opt)                                                                                \
    F(Text, QString, percentLike, "percent_like", opt)                                                                 \
    F(Text, QString, plot, "plot", opt)                                                                                \
    F(Whole, QVariant, postID, "postID", opt)                                                                          \
    F(Text, QString, quality, "quality", opt)                                                                          \
    F(Text, QString, rate, "rate", opt)                                                                                \
    F(Text, QString, rottenTomatoes, "rotten_tomatoes", opt)                                                           \
    F(Text, QString, runtime, "runtime", opt)                                                                          \
    F(Text, QString, season, "season", opt)                                                                            \
    F(std::vector<std::vector<SeriesLink>>, QVariantList, seriesLinks, "seriesLinks", opt)                             \
    F(std::vector<std::vector<SeriesOnlinePlay>>, QVariantList, seriesOnlinePlay, "series_online_play", opt)           \
    F(Text, QString, status, "status", opt)                                                                            \
    F(Truth, QVariant, subscriber, "subscriber", opt)                                                                  \
    F(Text, QString, subtitle, "subtitle", opt)                                                                        \
    F(Text, QString, title, "title", opt)                                                                              \
    F(Text, QString, top250, "top250", opt)                                                                            \
    F(Text, QString, trailer, "trailer", opt)                                                                          \
    F(Text, QString, type, "type", opt)                                                                                \
    F(Text, QString, vote, "vote", opt)                                                                                \
    F(Whole, QVariant, movieOnlinePlayCurrentTime, "movie_online_play_current_time", opt)                              \
    F(Text, QString, watchlist, "watchlist", opt)                                                                      \
    F(std::string, QString, likeStatus, "like_status", textForm, "none")                                               \
    F(Text, QString, kivorelRate, "kivorelRate", opt)                                                                  \
    F(Text, QString, kivorelRateCount, "kivorelRateCount", opt)                                                        \
    F(std::vector<Cast>, QVariantList, cast, "cast", opt)                                                              \
    F(std::vector<Genre>, QVariantList, genre, "genre", opt)                                                           \
    F(std::optional<MoviesLinks>, QVariant, moviesLinks, "moviesLinks", opt)                                           \
    F(std::vector<Genre>, QVariantList, release, "release", opt)                                                       \
    F(std::vector<std::string>, QStringList, seriesLinksSeasonsText, "seriesLinksSeasonsText", opt)                    \
    F(std::vector<Related>, QVariantList, related, "related", opt)

// One record is shared by all its holders (KivorelDetailRef); the title page and the
// playback code change some fields in place and every holder sees the change.
struct KivorelDetailModel {
    // Fields of type Text, Whole and Truth start out absent and the vectors start out empty, while
    // likeStatus is a plain text that falls back to "none" and needs no test for absence. Copying
    // a KivorelDetailRef shares the record, but copying the struct makes a separate one that
    // misses later changes. The shared_ptr guards only its own count, so threads that change
    // fields of one record need their own locking.
    KIVOREL_RECORD_MEMBERS(KIVOREL_TITLE_FIELDS)

    bool isSeries() const { return type && *type == "series"; }

    // Throws json::ReadError; the rvalue form moves the answer's texts into the record.
    static KivorelDetailModel fromJson(const json::Json &j);
    // Chosen only for a temporary or for std::move: fromJson(parsed) with a named value takes the
    // overload above and leaves parsed as it was, while fromJson(std::move(parsed)) may empty it.
    // Do not read parsed after the second form.
    static KivorelDetailModel fromJson(json::Json &&j);
    // The output is not a full copy of the answer. Reading it again gives a title whose collection
    // and suggestions are empty and whose genre and release entries have no image, so keep the
    // first record where those are still needed.
    json::Json toJson() const; // without "play_url", "collection", "suggestions"
};

using KivorelDetailRef = std::shared_ptr<KivorelDetailModel>;

} // namespace kivorel::title

namespace kivorel {
using title::KivorelDetailModel;
using title::KivorelDetailRef;
} // namespace kivorel

// These lines stand at global scope with full names, nested records before their holders: Item
// before Collection and Suggestions, PlayLink before SeriesOnlinePlay, and the title last.
// Collection and Suggestions name the same list but need a line each, because the link is made per
// type. A record added above also needs its line in the .cpp, or its declared fromJson has no
// definition.
KIVOREL_RECORD_FIELDS(kivorel::title::Cast, KIVOREL_CAST_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::Genre, KIVOREL_GENRE_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::ListElement, KIVOREL_LIST_ELEMENT_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::Related, KIVOREL_RELATED_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::Item, KIVOREL_ITEM_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::Collection, KIVOREL_TITLE_ROW_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::Suggestions, KIVOREL_TITLE_ROW_FIELDS)
KIVOREL_DOWNLOAD_LINK_FIELDS(kivorel::title)
KIVOREL_RECORD_FIELDS(kivorel::title::MoviesOnlinePlay, KIVOREL_MOVIES_ONLINE_PLAY_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::PlayLink, KIVOREL_PLAY_LINK_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::SeriesOnlinePlay, KIVOREL_SERIES_ONLINE_PLAY_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::title::KivorelDetailModel, KIVOREL_TITLE_FIELDS)
