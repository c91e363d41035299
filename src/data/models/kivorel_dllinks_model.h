#pragma once

#include "data/models/download_link_fields.h"

#include <optional>
#include <string>
#include <vector>

// The answer of "getdllinks". Its nested records share names and shapes with the title
// record's download-link records but are classes of their own.
namespace kivorel::dllinks {

using Text = std::optional<std::string>;
using Truth = std::optional<bool>;

KIVOREL_DOWNLOAD_LINK_RECORDS

#define KIVOREL_DL_LINKS_FIELDS(F, C)                                                                                  \
    F(std::optional<std::vector<std::vector<SeriesLink>>>, QVariant, seriesLinks, "seriesLinks", opt)                  \
    F(std::optional<MoviesLinks>, QVariant, moviesLinks, "moviesLinks", opt)                                           \
    F(std::optional<std::vector<std::string>>, QVariant, seriesLinksSeasonsText, "seriesLinksSeasonsText", opt)

// Empty (no list at all) only in the empty record the fetch gives for an unusable answer;
// any read object gives lists, empty ones included. Written with every key, lists empty
// rather than absent.
struct KivorelDlLinksModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_DL_LINKS_FIELDS)

    bool isEmptyRecord() const { return !seriesLinks && !moviesLinks && !seriesLinksSeasonsText; }

    static KivorelDlLinksModel fromJson(const json::Json &j);
    json::Json toJson() const;
};

} // namespace kivorel::dllinks

KIVOREL_DOWNLOAD_LINK_FIELDS(kivorel::dllinks)
KIVOREL_RECORD_FIELDS(kivorel::dllinks::KivorelDlLinksModel, KIVOREL_DL_LINKS_FIELDS)

namespace kivorel {
using dllinks::KivorelDlLinksModel;
}
