#pragma once

#include "json/json_reader.h"

#include <optional>
#include <string>
#include <vector>

// The answer of "getdllinks". Its nested records share names and shapes with the title
// record's download-link records but are classes of their own.
namespace kivorel::dllinks {

using Text = std::optional<std::string>;
using Truth = std::optional<bool>;

struct Other {
    Truth access;
    Text dubledSound;
    Text encoder;
    Text linkdl;
    Text quality;
    Text resolution;
    Text screenshot;
    Text size;
    Text subtitleType;

    static Other fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct StickySubtitle {
    Truth access;
    Text dubledSound;
    Text encoder;
    Text linkdl;
    Text quality;
    Text resolution;
    Text screenshot;
    Text size;
    Text subtitleType;

    static StickySubtitle fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct Dubled {
    Truth access;
    Text dubledSound;
    Text encoder;
    Text linkdl;
    Text quality;
    Text resolution;
    Text screenshot;
    Text size;
    Text subtitleType;
    Text dubbedSoundTitle1;
    Text dubbedSoundTitle2;
    Text dubbedSoundLink1;
    Text dubbedSoundLink2;

    static Dubled fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct MoviesLinks {
    std::vector<StickySubtitle> stickySubtitle;
    std::vector<Dubled> dubled;
    std::vector<Other> other;

    static MoviesLinks fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct SeriesLink {
    Text avgsizeseason;
    Text countpartseason;
    std::vector<std::string> dllinkdub;
    std::vector<std::string> dllinkpart;
    std::vector<std::string> dllinktitle;
    Text dubbing;
    Text nameseason;
    Text qulityseason;
    Text subtitle;
    Text subtitleType;

    static SeriesLink fromJson(const json::Json &j);
    json::Json toJson() const;
};

struct KivorelDlLinksModel {
    // Empty (no list at all) only in the empty record the fetch gives for an unusable
    // answer; any read object gives lists, empty ones included.
    std::optional<std::vector<std::vector<SeriesLink>>> seriesLinks;
    std::optional<MoviesLinks> moviesLinks;
    std::optional<std::vector<std::string>> seriesLinksSeasonsText;

    bool isEmptyRecord() const { return !seriesLinks && !moviesLinks && !seriesLinksSeasonsText; }

    static KivorelDlLinksModel fromJson(const json::Json &j);
    json::Json toJson() const;
};

} // namespace kivorel::dllinks

namespace kivorel {
using dllinks::KivorelDlLinksModel;
}
