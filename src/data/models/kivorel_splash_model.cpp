/*
 * Reads the home payload into the splash records. One table per record ties JSON keys to members,
 * and the lists in the main record are read through the tables of their element types. Poster rows
 * join a shared set of entries with their own few, while the home widgets go through a reader of
 * their own. The tables stand before the fromJson bodies because json::read needs the table of the
 * type it builds. Data flows one way only: nothing here writes JSON.
 */
#include "data/models/kivorel_splash_model.h"

namespace kivorel::json {
using namespace kivorel::splash;

namespace {
// The entries point to members of PosterCore, and such pointers also work on any struct derived
// from it. That lets one set serve every poster row, so a key added here is read for all of them.
constexpr auto posterCore()
{
    using P = PosterCore;
    return std::tuple{opt("postID", &P::postID),
                      opt("image", &P::image),
                      opt("rate", &P::rate),
                      opt("title", &P::title),
                      opt("release", &P::release),
                      opt("dubbed", &P::dubbed),
                      opt("subtitle", &P::subtitle),
                      opt("percent_like", &P::percentLike),
                      opt("playonline", &P::playonline)};
}
} // namespace

// Puts the shared entries first and appends the row's own. Suggestions, for example, ends up with
// nine plus three, or twelve entries. A member declared in a row's struct is read only if it is
// also listed in its line below.
#define KIVOREL_POSTER_ROW(R, ...)                                                                                     \
    template <>                                                                                                        \
    struct Fields<R> {                                                                                                 \
        static constexpr auto list = std::tuple_cat(posterCore(), std::tuple{__VA_ARGS__});                            \
    };

// The row's own entries are spelled out with the derived type, since cover, online and the like
// are declared there and not in PosterCore.
KIVOREL_POSTER_ROW(Suggestions, opt("cover", &Suggestions::cover), opt("online", &Suggestions::online),
                   opt("plot", &Suggestions::plot))
KIVOREL_POSTER_ROW(UpdatedSeries, opt("season", &UpdatedSeries::season), opt("part", &UpdatedSeries::part),
                   opt("online", &UpdatedSeries::online), opt("plot", &UpdatedSeries::plot))
KIVOREL_POSTER_ROW(NewMovies, opt("online", &NewMovies::online), opt("plot", &NewMovies::plot))
KIVOREL_POSTER_ROW(DubbedSeries, opt("season", &DubbedSeries::season), opt("part", &DubbedSeries::part),
                   opt("online", &DubbedSeries::online))
KIVOREL_POSTER_ROW(SubtitleSeries, opt("season", &SubtitleSeries::season), opt("part", &SubtitleSeries::part),
                   opt("online", &SubtitleSeries::online))
KIVOREL_POSTER_ROW(KoreanTvSeries, opt("season", &KoreanTvSeries::season), opt("part", &KoreanTvSeries::part),
                   opt("online", &KoreanTvSeries::online))
KIVOREL_POSTER_ROW(DubbedMovies, opt("online", &DubbedMovies::online))
KIVOREL_POSTER_ROW(Animations, opt("online", &Animations::online))
KIVOREL_POSTER_ROW(IndianMovies, opt("online", &IndianMovies::online))
KIVOREL_POSTER_ROW(MovieWithOnlineplay, opt("online", &MovieWithOnlineplay::online))
KIVOREL_POSTER_ROW(Animes, opt("season", &Animes::season), opt("part", &Animes::part))
#undef KIVOREL_POSTER_ROW

template <>
struct Fields<SeriesGenre> {
    using R = SeriesGenre;
    // The keys match those of PostGenre, but the tables cannot be shared: the structs are
    // unrelated, and count is a whole number here and a general Number there.
    static constexpr auto list = std::tuple{opt("image", &R::image),       opt("term_id", &R::termId),
                                            opt("taxonomy", &R::taxonomy), opt("slug", &R::slug),
                                            opt("name", &R::name),         opt("count", &R::count),
                                            opt("icon", &R::icon)};
};
template <>
struct Fields<PostGenre> {
    using R = PostGenre;
    static constexpr auto list = std::tuple{opt("image", &R::image),       opt("term_id", &R::termId),
                                            opt("taxonomy", &R::taxonomy), opt("slug", &R::slug),
                                            opt("name", &R::name),         opt("count", &R::count),
                                            opt("icon", &R::icon)};
};
template <>
struct Fields<Parts> {
    using R = Parts;
    // count looks like the genres' key of the same name, yet its member is a text, so the two do
    // not accept the same values.
    static constexpr auto list = std::tuple{opt("name", &R::name), opt("count", &R::count), opt("slug", &R::slug),
                                            opt("search", &R::search)};
};

namespace {
// Used in place of a plain opt entry because HomeWidget brings its own fromJson. One bad element
// fails the whole list; none is skipped.
void readHomeWidgets(const Json &value, std::optional<std::vector<HomeWidget>> &out, const Path &where)
{
    if (!value.is_array())
        failKind(where, Kind::List, value);
    // Engages the optional before the loop, so an empty array gives an empty list, while a missing
    // key leaves no list at all.
    auto &list = out.emplace();
    list.reserve(value.size());
    std::size_t i = 0;
    for (const auto &element : value) {
        // The index is taken before it is advanced, so the first element is reported as 0 and the
        // third as 2.
        const Path here{&where, nullptr, i++};
        // Checked here because fromJson receives only the element and not its path. For an object
        // followed by a null, the error names index 1.
        if (!element.is_object())
            failKind(here, Kind::Object, element);
        list.push_back(HomeWidget::fromJson(element));
    }
}
} // namespace

template <>
struct Fields<KivorelSplashModel> {
    using R = KivorelSplashModel;
    // Each entry names both its key and its member, so the order here need not follow the struct.
    // A new setting needs a member there and an entry here; without the entry it simply stays
    // none. The last entry passes a reader but no writer, as this record is never written.
    static constexpr auto list = std::tuple{
        opt("version_app", &R::versionApp),
        opt("dllink_app", &R::dllinkApp),
        opt("avatar", &R::avatar),
        opt("message_home_page", &R::messageHomePage),
        opt("discount_message", &R::discountMessage),
        opt("update_message", &R::updateMessage),
        opt("image_home_app", &R::imageHomeApp),
        opt("token", &R::token),
        opt("show_update", &R::showUpdate),
        opt("playonlinesub", &R::playonlinesub),
        opt("onlineplay_interval", &R::onlineplayInterval),
        opt("years_min", &R::yearsMin),
        opt("years_max", &R::yearsMax),
        opt("suggestions", &R::suggestions),
        opt("updated_series", &R::updatedSeries),
        opt("new_movies", &R::newMovies),
        opt("dubbed_series", &R::dubbedSeries),
        opt("dubbed_movies", &R::dubbedMovies),
        opt("subtitle_series", &R::subtitleSeries),
        opt("animations", &R::animations),
        opt("indian_movies", &R::indianMovies),
        opt("animes", &R::animes),
        opt("korean_tv_series", &R::koreanTvSeries),
        opt("movie_with_onlineplay", &R::movieWithOnlineplay),
        opt("series_genre", &R::seriesGenre),
        opt("post_genre", &R::postGenre),
        opt("parts", &R::parts),
        custom("home_widgets", &R::homeWidgets, &readHomeWidgets),
    };
};

} // namespace kivorel::json

namespace kivorel::splash {
// R serves as both the return type and the class name, so the argument must be a plain type name
// visible in this namespace. No path is handed to json::read, so error positions count from the
// value given.
#define KIVOREL_FROM_JSON(R)                                                                                           \
    R R::fromJson(const json::Json &j) { return json::read<R>(j); }
// Every record that declares fromJson in the header needs its line here, or a call to it would not
// link.
KIVOREL_FROM_JSON(Suggestions)
KIVOREL_FROM_JSON(UpdatedSeries)
KIVOREL_FROM_JSON(NewMovies)
KIVOREL_FROM_JSON(DubbedSeries)
KIVOREL_FROM_JSON(SubtitleSeries)
KIVOREL_FROM_JSON(KoreanTvSeries)
KIVOREL_FROM_JSON(DubbedMovies)
KIVOREL_FROM_JSON(Animations)
KIVOREL_FROM_JSON(IndianMovies)
KIVOREL_FROM_JSON(MovieWithOnlineplay)
KIVOREL_FROM_JSON(Animes)
KIVOREL_FROM_JSON(SeriesGenre)
KIVOREL_FROM_JSON(PostGenre)
KIVOREL_FROM_JSON(Parts)
KIVOREL_FROM_JSON(KivorelSplashModel)
#undef KIVOREL_FROM_JSON
} // namespace kivorel::splash
