/*
 * Declares the pick lists of the search filters as one record of ten optional lists. The option
 * types are stamped from a single field list, so they share a layout and JSON keys yet stay
 * distinct C++ types. Each field list is used twice: inside a struct to declare its members, and
 * at the end of the header to tie the type to its keys. A row added to a list therefore reaches
 * both places at once.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>
#include <vector>

namespace kivorel::search {

// One option of a search pick list: the text shown and the value stored into the
// filter. Both keys are read strictly: a number fails the whole record.
#define KIVOREL_SEARCH_OPTION_FIELDS(F, C)                                                                             \
    F(std::optional<std::string>, QString, label, "label", opt)                                                        \
    F(std::optional<std::string>, QString, value, "value", opt)

// Only declares the struct and its two conversions; their bodies come from
// KIVOREL_RECORD_READ_WRITE in the .cpp. A new option type needs a line in three places: here, in
// that list and among the KIVOREL_RECORD_FIELDS lines below.
#define KIVOREL_SEARCH_OPTION(Name)                                                                                    \
    struct Name {                                                                                                      \
        KIVOREL_RECORD_MEMBERS(KIVOREL_SEARCH_OPTION_FIELDS)                                                           \
        static Name fromJson(const json::Json &j);                                                                     \
        json::Json toJson() const;                                                                                     \
    };

// These must stay above KivorelSearchDataModel, whose vectors name them. The same object, say
// label "New" and value "new", reads into any of them, but a SearchOrder cannot be passed where an
// Agecat is wanted.
KIVOREL_SEARCH_OPTION(SearchOrder)
KIVOREL_SEARCH_OPTION(SearchPosttype)
KIVOREL_SEARCH_OPTION(SearchNetwork)
KIVOREL_SEARCH_OPTION(SearchLanguage)
KIVOREL_SEARCH_OPTION(Advsgenre)
KIVOREL_SEARCH_OPTION(Advsqulity)
KIVOREL_SEARCH_OPTION(Agecat)
KIVOREL_SEARCH_OPTION(Advscountry)
KIVOREL_SEARCH_OPTION(Metascore)
KIVOREL_SEARCH_OPTION(SearchEncoder)

// The answer of "advancedSearchData": ten option lists, each none when its key is
// absent or null (an empty array stays an empty list).
#define KIVOREL_SEARCH_DATA_FIELDS(F, C)                                                                               \
    F(std::optional<std::vector<SearchOrder>>, QVariant, searchOrder, "search_order", opt)                             \
    F(std::optional<std::vector<SearchPosttype>>, QVariant, searchPosttype, "search_posttype", opt)                    \
    F(std::optional<std::vector<SearchNetwork>>, QVariant, searchNetwork, "search_network", opt)                       \
    F(std::optional<std::vector<SearchLanguage>>, QVariant, searchLanguage, "search_language", opt)                    \
    F(std::optional<std::vector<Advsgenre>>, QVariant, advsgenre, "advsgenre", opt)                                    \
    F(std::optional<std::vector<Advsqulity>>, QVariant, advsqulity, "advsqulity", opt)                                 \
    F(std::optional<std::vector<Agecat>>, QVariant, agecat, "agecat", opt)                                             \
    F(std::optional<std::vector<Advscountry>>, QVariant, advscountry, "advscountry", opt)                              \
    F(std::optional<std::vector<Metascore>>, QVariant, metascore, "metascore", opt)                                    \
    F(std::optional<std::vector<SearchEncoder>>, QVariant, searchEncoder, "search_encoder", opt)

struct KivorelSearchDataModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_SEARCH_DATA_FIELDS)
    static KivorelSearchDataModel fromJson(const json::Json &j);
    // Drops the lists that are none instead of writing them as null. With agecat empty and the
    // other nine none, the result holds just "agecat" with an empty array.
    json::Json toJson() const;
};

} // namespace kivorel::search

// Each line must name the field list its struct was built from, or keys and members would no
// longer match. The lines follow the structs because they need the types declared.
KIVOREL_RECORD_FIELDS(kivorel::search::SearchOrder, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::SearchPosttype, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::SearchNetwork, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::SearchLanguage, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::Advsgenre, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::Advsqulity, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::Agecat, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::Advscountry, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::Metascore, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::SearchEncoder, KIVOREL_SEARCH_OPTION_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::search::KivorelSearchDataModel, KIVOREL_SEARCH_DATA_FIELDS)
