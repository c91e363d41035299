/*
 * Declares the home payload as one record of optional settings and lists. Poster rows extend a
 * common core with the few texts that differ between them, and each row has its own type so that
 * its keys can change alone. KivorelSplashModel::fromJson is the entry point and fills the nested
 * records in the same call. Since almost everything is optional, callers must check a field before
 * using it. Copying a row into a PosterCore by value drops the row's own fields.
 */
#pragma once

#include "core/json/json_reader.h"
#include "data/models/home_widget_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The home payload of GET "splash": global settings, banner, poster rows, genres,
// the categories menu and the server-defined home rows.
namespace kivorel::splash {

using json::Number;

// The nine keys every poster row shares.
struct PosterCore {
    // A Number rather than a fixed integer type, so the id needs converting before it is used as
    // text.
    std::optional<Number> postID;
    std::optional<std::string> image;
    // "7.5" is kept, but the bare number 7.5 fails, and with it the whole splash record, not just
    // this poster.
    std::optional<std::string> rate; // must arrive as text
    std::optional<std::string> title;
    std::optional<std::string> release;
    std::optional<std::string> dubbed;
    std::optional<std::string> subtitle;
    std::optional<std::string> percentLike;
    // A flag of its own, separate from the text member online that the rows add.
    std::optional<bool> playonline;
};

// The only row with a cover besides the usual image.
struct Suggestions : PosterCore {
    std::optional<std::string> cover, online, plot;
    static Suggestions fromJson(const json::Json &j);
};
// The only row that carries season and part as well as a plot.
struct UpdatedSeries : PosterCore {
    std::optional<std::string> season, part, online, plot;
    static UpdatedSeries fromJson(const json::Json &j);
};
struct NewMovies : PosterCore {
    std::optional<std::string> online, plot;
    static NewMovies fromJson(const json::Json &j);
};
// Has the same members as SubtitleSeries and KoreanTvSeries but is a separate type, so each keeps
// its own key table and a list of one cannot be mixed up with another.
struct DubbedSeries : PosterCore {
    std::optional<std::string> season, part, online;
    static DubbedSeries fromJson(const json::Json &j);
};
struct SubtitleSeries : PosterCore {
    std::optional<std::string> season, part, online;
    static SubtitleSeries fromJson(const json::Json &j);
};
struct KoreanTvSeries : PosterCore {
    std::optional<std::string> season, part, online;
    static KoreanTvSeries fromJson(const json::Json &j);
};
// The plainest kind of row: the core plus online. Animations, IndianMovies and MovieWithOnlineplay
// are built the same way.
struct DubbedMovies : PosterCore {
    std::optional<std::string> online;
    static DubbedMovies fromJson(const json::Json &j);
};
struct Animations : PosterCore {
    std::optional<std::string> online;
    static Animations fromJson(const json::Json &j);
};
struct IndianMovies : PosterCore {
    std::optional<std::string> online;
    static IndianMovies fromJson(const json::Json &j);
};
struct MovieWithOnlineplay : PosterCore {
    std::optional<std::string> online;
    static MovieWithOnlineplay fromJson(const json::Json &j);
};
// "online" of an "animes" element is never read.
struct Animes : PosterCore {
    std::optional<std::string> season, part, online;
    static Animes fromJson(const json::Json &j);
};

// Differs from PostGenre only in the type of count, so code meant for both has to be a template or
// convert that field.
struct SeriesGenre {
    std::optional<std::string> image;
    std::optional<Number> termId;
    std::optional<std::string> taxonomy;
    std::optional<std::string> slug;
    std::optional<std::string> name;
    std::optional<std::int64_t> count; // whole number only
    std::optional<std::string> icon;
    static SeriesGenre fromJson(const json::Json &j);
};

struct PostGenre {
    std::optional<std::string> image;
    std::optional<Number> termId;
    std::optional<std::string> taxonomy;
    std::optional<std::string> slug;
    std::optional<std::string> name;
    // May hold a fraction, so it must be converted before it is used like the integer count of
    // SeriesGenre.
    std::optional<Number> count; // any number
    std::optional<std::string> icon;
    static PostGenre fromJson(const json::Json &j);
};

// An entry of the categories menu.
struct Parts {
    std::optional<std::string> name;
    std::optional<std::string> count; // text; a number fails
    std::optional<std::string> slug;
    std::optional<std::string> search;
    static Parts fromJson(const json::Json &j);
};

// Every key optional; an absent list is no list, not an empty one.
struct KivorelSplashModel {
    std::optional<std::string> versionApp;
    std::optional<std::string> dllinkApp;
    std::optional<std::string> messageHomePage;
    std::optional<std::string> discountMessage;
    std::optional<std::string> updateMessage;
    std::optional<std::string> imageHomeApp;
    // A number and not a bool: none and 0 are different states, so test for a value first and then
    // look at it.
    std::optional<Number> showUpdate;
    std::optional<std::string> avatar;
    std::optional<std::string> token;
    std::optional<Number> playonlinesub;
    // The poster lists keep the order of the array they came from. Here and in the lists below,
    // none means the key brought no list.
    std::optional<std::vector<Suggestions>> suggestions;
    std::optional<std::vector<UpdatedSeries>> updatedSeries;
    std::optional<std::vector<NewMovies>> newMovies;
    std::optional<std::vector<DubbedSeries>> dubbedSeries;
    std::optional<std::vector<DubbedMovies>> dubbedMovies;
    std::optional<std::vector<SubtitleSeries>> subtitleSeries;
    std::optional<std::vector<Animations>> animations;
    std::optional<std::vector<IndianMovies>> indianMovies;
    std::optional<std::vector<Animes>> animes;
    std::optional<std::vector<KoreanTvSeries>> koreanTvSeries;
    std::optional<std::vector<MovieWithOnlineplay>> movieWithOnlineplay;
    std::optional<std::vector<SeriesGenre>> seriesGenre;
    std::optional<std::vector<PostGenre>> postGenre;
    // A plain integer, unlike playonlinesub, which is a Number.
    std::optional<std::int64_t> onlineplayInterval;
    std::optional<std::vector<Parts>> parts;
    // Each bound is optional on its own, so a caller must cope with one being present without the
    // other.
    std::optional<std::int64_t> yearsMin;
    std::optional<std::int64_t> yearsMax;
    // Filled by a dedicated reader that requires every element to be an object.
    std::optional<std::vector<HomeWidget>> homeWidgets;

    // The body must be an object; throws json::ReadError, no partial record.
    static KivorelSplashModel fromJson(const json::Json &j);
};

} // namespace kivorel::splash

namespace kivorel {
using splash::KivorelSplashModel;
}
