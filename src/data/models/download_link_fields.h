/*
 * Holds macros that together produce five record structs, their key tables and their read and
 * write entries for a given namespace. Nothing is declared until they are expanded, in three
 * steps: the records inside the namespace, once Text and Truth exist there; the field lists at
 * global scope after them; the readers in a .cpp. One row list feeds both the struct members and
 * the key table, so an edit to a row reaches both, in each namespace that expands it. Other and
 * StickySubtitle share a list yet stay distinct types, so one cannot be assigned to the other.
 */
#pragma once

// The field lists of the download-link records. The title record and the download-links
// answer each have their own classes of these shapes, declared from these lists; each
// namespace gives them its own Text and Truth (optional text and truth).

#include "core/json/record.h"

// Other and StickySubtitle.
#define KIVOREL_FILE_LINK_FIELDS(F, C)                                                                                 \
    F(Truth, QVariant, access, "access", opt)                                                                          \
    F(Text, QString, dubledSound, "dubled_sound", opt)                                                                 \
    F(Text, QString, encoder, "encoder", opt)                                                                          \
    F(Text, QString, linkdl, "linkdl", opt)                                                                            \
    F(Text, QString, quality, "quality", opt)                                                                          \
    F(Text, QString, resolution, "resolution", opt)                                                                    \
    F(Text, QString, screenshot, "screenshot", opt)                                                                    \
    F(Text, QString, size, "size", opt)                                                                                \
    F(Text, QString, subtitleType, "subtitle_type", opt)

// Starts with the nine file-link rows by passing F and C on, then adds four, which makes thirteen
// fields. A row added to the shared list therefore lands in Dubled too, and a member name used
// there must not be repeated here, or the struct would declare it twice. Each title and link is a
// separate member and each is opt by itself: nothing ties link 1 to title 1, so code that shows a
// pair has to check both. A third pair would need two more rows. The keys mix the spellings
// "dubled" and "dubbed"; they are names in the JSON, so tidying one would stop it matching.
#define KIVOREL_DUBLED_FIELDS(F, C)                                                                                    \
    KIVOREL_FILE_LINK_FIELDS(F, C)                                                                                     \
    F(Text, QString, dubbedSoundTitle1, "dubbed_sound_title_1", opt)                                                   \
    F(Text, QString, dubbedSoundTitle2, "dubbed_sound_title_2", opt)                                                   \
    F(Text, QString, dubbedSoundLink1, "dubbed_sound_link_1", opt)                                                     \
    F(Text, QString, dubbedSoundLink2, "dubbed_sound_link_2", opt)

// The three element types are written without a namespace, so they resolve to the records of
// whichever namespace expands the list. That is why the records macro declares Other,
// StickySubtitle and Dubled before MoviesLinks; moving MoviesLinks up would leave these names
// undeclared. The order of the rows here is independent of that order. The members are plain
// vectors, not optionals, so the record has no separate state for a missing list: a size of 0 is
// all it can say. The Qt side sees each one as a QVariantList, since the elements are records and
// not texts.
#define KIVOREL_MOVIES_LINKS_FIELDS(F, C)                                                                              \
    F(std::vector<StickySubtitle>, QVariantList, stickySubtitle, "sticky_subtitle", opt)                               \
    F(std::vector<Dubled>, QVariantList, dubled, "dubled", opt)                                                        \
    F(std::vector<Other>, QVariantList, other, "other", opt)

// Seven rows are single texts and three are lists of strings, which the Qt side sees as
// QStringList. The average size and the part count are texts as well, so code that wants to
// calculate with them must convert them and cope with an absent or non-numeric value. The three
// dllink lists are read independently and their lengths are not compared here: with 10 links and 9
// titles, a loop that indexes both by the link count would run past the titles, so each size needs
// its own check. This list does not include the file-link rows; its subtitle_type row is separate,
// and changing one leaves the other alone.
#define KIVOREL_SERIES_LINK_FIELDS(F, C)                                                                               \
    F(Text, QString, avgsizeseason, "avgsizeseason", opt)                                                              \
    F(Text, QString, countpartseason, "countpartseason", opt)                                                          \
    F(std::vector<std::string>, QStringList, dllinkdub, "dllinkdub", opt)                                              \
    F(std::vector<std::string>, QStringList, dllinkpart, "dllinkpart", opt)                                            \
    F(std::vector<std::string>, QStringList, dllinktitle, "dllinktitle", opt)                                          \
    F(Text, QString, dubbing, "dubbing", opt)                                                                          \
    F(Text, QString, nameseason, "nameseason", opt)                                                                    \
    F(Text, QString, qulityseason, "qulityseason", opt)                                                                \
    F(Text, QString, subtitle, "subtitle", opt)                                                                        \
    F(Text, QString, subtitleType, "subtitle_type", opt)

// The download-link records of one namespace, each with its reader and writer.
#define KIVOREL_DOWNLOAD_LINK_RECORDS                                                                                  \
    struct Other {                                                                                                     \
        KIVOREL_RECORD_MEMBERS(KIVOREL_FILE_LINK_FIELDS)                                                               \
        static Other fromJson(const json::Json &j);                                                                    \
        json::Json toJson() const;                                                                                     \
    };                                                                                                                 \
    struct StickySubtitle {                                                                                            \
        KIVOREL_RECORD_MEMBERS(KIVOREL_FILE_LINK_FIELDS)                                                               \
        static StickySubtitle fromJson(const json::Json &j);                                                           \
        json::Json toJson() const;                                                                                     \
    };                                                                                                                 \
    struct Dubled {                                                                                                    \
        KIVOREL_RECORD_MEMBERS(KIVOREL_DUBLED_FIELDS)                                                                  \
        static Dubled fromJson(const json::Json &j);                                                                   \
        json::Json toJson() const;                                                                                     \
    };                                                                                                                 \
    struct MoviesLinks {                                                                                               \
        KIVOREL_RECORD_MEMBERS(KIVOREL_MOVIES_LINKS_FIELDS)                                                            \
        static MoviesLinks fromJson(const json::Json &j);                                                              \
        json::Json toJson() const;                                                                                     \
    };                                                                                                                 \
    struct SeriesLink {                                                                                                \
        KIVOREL_RECORD_MEMBERS(KIVOREL_SERIES_LINK_FIELDS)                                                             \
        static SeriesLink fromJson(const json::Json &j);                                                               \
        json::Json toJson() const;                                                                                     \
    };

// Their field lists, for namespace NS; at global scope, after the records.
#define KIVOREL_DOWNLOAD_LINK_FIELDS(NS)                                                                               \
    KIVOREL_RECORD_FIELDS(NS::Other, KIVOREL_FILE_LINK_FIELDS)                                                         \
    KIVOREL_RECORD_FIELDS(NS::StickySubtitle, KIVOREL_FILE_LINK_FIELDS)                                                \
    KIVOREL_RECORD_FIELDS(NS::Dubled, KIVOREL_DUBLED_FIELDS)                                                           \
    KIVOREL_RECORD_FIELDS(NS::MoviesLinks, KIVOREL_MOVIES_LINKS_FIELDS)                                                \
    KIVOREL_RECORD_FIELDS(NS::SeriesLink, KIVOREL_SERIES_LINK_FIELDS)

// Their reading and writing entries; in the .cpp, at global scope.
#define KIVOREL_DOWNLOAD_LINK_READERS(NS)                                                                              \
    KIVOREL_RECORD_READ_WRITE(NS::Other)                                                                               \
    KIVOREL_RECORD_READ_WRITE(NS::StickySubtitle)                                                                      \
    KIVOREL_RECORD_READ_WRITE(NS::Dubled)                                                                              \
    KIVOREL_RECORD_READ_WRITE(NS::MoviesLinks)                                                                         \
    KIVOREL_RECORD_READ_WRITE(NS::SeriesLink)
