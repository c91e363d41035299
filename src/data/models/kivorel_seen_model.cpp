/*
 * Reads, writes and hashes the watch history records. A table per record ties each JSON key to a
 * member, and json::read and json::write work from these tables. Scalars go through a text form,
 * while text lists and the nested season lists have their own readers and writers. The hashes are
 * built from toJson, so a field left out of a table would be compared by operator== but missing
 * from the hash.
 */
#include "data/models/kivorel_seen_model.h"

#include <QHashFunctions>

namespace kivorel::seen {
namespace {

using json::Json;
using json::Path;
using Text = std::optional<std::string>;

// No value is written as an explicit null, so the key stays in the output.
Json writeText(const Text &t) { return t ? Json(*t) : Json(nullptr); }

void readTextList(const Json &value, std::vector<std::string> &out, const Path &where)
{
    if (!value.is_array())
        json::failKind(where, json::Kind::List, value);
    out.clear();
    out.reserve(value.size());
    // textForm accepts elements of any kind, so the array 1, "a", null gives the texts "1", "a"
    // and "null".
    for (const auto &e : value)
        out.push_back(json::textForm(e));
}
Json writeTextList(const std::vector<std::string> &list) { return Json(list); }

// Declared early because the table of Result names both functions. Their bodies come after the
// tables, since they read and write SeriesOnlinePlay through its own table.
void readSeasons(const Json &value, std::vector<std::vector<SeriesOnlinePlay>> &out, const Path &where);
Json writeSeasons(const std::vector<std::vector<SeriesOnlinePlay>> &seasons);

// Builds a table entry for a text member, pairing the tolerant reader with writeText so that both
// directions treat it alike.
template <class R>
constexpr json::Custom<R, Text> text(const char *key, Text R::*member)
{
    return json::custom(key, member, &json::readOptionalTextForm, &writeText);
}

} // namespace
} // namespace kivorel::seen

template <>
struct kivorel::json::Fields<kivorel::seen::MoviesLink> {
    using R = kivorel::seen::MoviesLink;
    // A season sent as the number 2 is kept as "2". access is the exception: it is a bool and
    // takes the plain opt entry.
    static constexpr auto list = std::tuple{
        seen::text("file", &R::file),     seen::text("quality", &R::quality), seen::text("postID", &R::postID),
        seen::text("en_vtt", &R::enVtt),  seen::text("fa_vtt", &R::faVtt),    seen::text("type", &R::type),
        seen::text("season", &R::season), seen::text("part", &R::part),       opt("access", &R::access),
    };
};

template <>
struct kivorel::json::Fields<kivorel::seen::SeriesOnlinePlay> {
    using R = kivorel::seen::SeriesOnlinePlay;
    static constexpr auto list = std::tuple{
        seen::text("seasonName", &R::seasonName),
        seen::text("seasonQuality", &R::seasonQuality),
        seen::text("type", &R::type),
        custom("playLink", &R::playLink, &seen::readTextList, &seen::writeTextList),
        custom("faVtt", &R::faVtt, &seen::readTextList, &seen::writeTextList),
        opt("access", &R::access),
    };
};

template <>
struct kivorel::json::Fields<kivorel::seen::Result> {
    using R = kivorel::seen::Result;
    static constexpr auto list = std::tuple{
        seen::text("title", &R::title),
        seen::text("release", &R::release),
        seen::text("image", &R::image),
        seen::text("current_time", &R::currentTime),
        seen::text("duration", &R::duration),
        seen::text("current_url", &R::currentUrl),
        seen::text("postID", &R::postID),
        seen::text("season", &R::season),
        seen::text("part", &R::part),
        seen::text("postType", &R::postType),
        opt("moviesLinks", &R::moviesLinks),
        custom("series_online_play", &R::seriesOnlinePlay, &seen::readSeasons, &seen::writeSeasons),
    };
};

namespace kivorel::seen {

namespace {
void readSeasons(const Json &value, std::vector<std::vector<SeriesOnlinePlay>> &out, const Path &where)
{
    if (!value.is_array())
        json::failKind(where, json::Kind::List, value);
    out.clear();
    // resize, not reserve: every season gets an empty list up front, to be filled by index. For
    // three seasons with a null in the middle, the second list stays empty and the third keeps its
    // place.
    out.resize(value.size());
    std::size_t i = 0;
    for (const auto &season : value) {
        // Points to its parent on the stack, so it is valid only during this call. It puts the
        // season's index into the path of an error.
        const Path here{&where, nullptr, i};
        if (!season.is_null())
            json::readValue(season, out[i], here);
        // Must also advance past a null season, or the later ones would land one slot too early.
        ++i;
    }
}
Json writeSeasons(const std::vector<std::vector<SeriesOnlinePlay>> &seasons) { return json::writeValue(seasons); }
} // namespace

MoviesLink MoviesLink::fromJson(const json::Json &j) { return json::read<MoviesLink>(j); }
json::Json MoviesLink::toJson() const { return json::write(*this); }
SeriesOnlinePlay SeriesOnlinePlay::fromJson(const json::Json &j) { return json::read<SeriesOnlinePlay>(j); }
json::Json SeriesOnlinePlay::toJson() const { return json::write(*this); }
Result Result::fromJson(const json::Json &j) { return json::read<Result>(j); }
json::Json Result::toJson() const { return json::write(*this); }

// Equal records write the same JSON, so its text is a hash of every field.
size_t qHash(const MoviesLink &r, size_t seed) { return ::qHash(QByteArray::fromStdString(r.toJson().dump()), seed); }
// The leading :: selects Qt's own hash for the byte array instead of the overloads of this
// namespace.
size_t qHash(const SeriesOnlinePlay &r, size_t seed)
{
    return ::qHash(QByteArray::fromStdString(r.toJson().dump()), seed);
}
size_t qHash(const Result &r, size_t seed) { return ::qHash(QByteArray::fromStdString(r.toJson().dump()), seed); }

} // namespace kivorel::seen
