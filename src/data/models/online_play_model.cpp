/*
 * Maps the streaming records to and from JSON through tables. Each Fields specialization ties a
 * type's keys to its members, and the fromJson and toJson bodies at the end hand the work to
 * json::read and json::write, which look up the table for the type. A table has to stand before
 * the first code that uses it, so the nested records come before OnlinePlayModel and the bodies
 * come last. Only "last_seen" leaves this path: it has its own lenient reader, and
 * OnlinePlayModel::toJson settles it by hand.
 */
#include "data/models/online_play_model.h"

namespace kivorel::json {

template <>
struct Fields<MoviesOnlinePlayData> {
    using R = MoviesOnlinePlayData;
    // The subtitle keys are "fa_vtt" and "en_vtt" here but "faVtt" and "enVtt" in the series
    // record, although the members share their names; the two tables can't be merged.
    static constexpr auto list = std::tuple{opt("file", &R::file),       opt("url", &R::url),
                                            opt("quality", &R::quality), opt("postID", &R::postID),
                                            opt("fa_vtt", &R::faVtt),    opt("en_vtt", &R::enVtt),
                                            opt("type", &R::type),       opt("season", &R::season),
                                            opt("part", &R::part),       opt("access", &R::access)};
};

template <>
struct Fields<PlayLinkData> {
    using R = PlayLinkData;
    static constexpr auto list = std::tuple{opt("episode", &R::episode),
                                            opt("episode_id", &R::episodeId),
                                            opt("seen", &R::seen),
                                            opt("current_time", &R::currentTime),
                                            opt("duration", &R::duration),
                                            opt("percent", &R::percent),
                                            opt("url", &R::url)};
};

// The writing half of the custom subtitle entries below; an empty list is written as an empty
// array, not as null.
static Json writeTexts(const std::vector<std::string> &v) { return v; }

template <>
struct Fields<SeriesOnlinePlayData> {
    using R = SeriesOnlinePlayData;
    // The two subtitle lists need custom entries because a null element has to read as the empty
    // text instead of failing the whole read.
    static constexpr auto list = std::tuple{opt("seasonName", &R::seasonName),
                                            opt("seasonQuality", &R::seasonQuality),
                                            opt("type", &R::type),
                                            opt("playLink", &R::playLink),
                                            custom("faVtt", &R::faVtt, &readTextsNullAsEmpty, &writeTexts),
                                            custom("enVtt", &R::enVtt, &readTextsNullAsEmpty, &writeTexts),
                                            opt("access", &R::access),
                                            opt("seen", &R::seen)};
};

template <>
struct Fields<AccessData> {
    using R = AccessData;
    static constexpr auto list = std::tuple{opt("movieplayonline", &R::movieplayonline),
                                            opt("seriesplayonline", &R::seriesplayonline)};
};

template <>
struct Fields<LastSeenData> {
    using R = LastSeenData;
    static constexpr auto list = std::tuple{opt("season", &R::season), opt("part", &R::part),
                                            opt("current_time", &R::currentTime), opt("duration", &R::duration)};
};

// Any kind but an object, such as [] or false, leaves `out` as it was, so the read goes on and the
// record stays empty. An object first gets a default record through emplace and is then read by
// LastSeenData's table, so {} gives a present record of zeros, which is not the same as none.
static void readLastSeen(const Json &v, std::optional<LastSeenData> &out, const Path &where)
{
    if (v.is_object())
        readValue(v, out.emplace(), where);
}

template <>
struct Fields<OnlinePlayModel> {
    using R = OnlinePlayModel;
    // "last_seen" is given a reader but no writer; toJson below decides what is written for it.
    static constexpr auto list = std::tuple{opt("ok", &R::ok),
                                            opt("post_id", &R::postId),
                                            opt("movies_online_play", &R::moviesOnlinePlay),
                                            opt("movie_online_play_current_time", &R::movieOnlinePlayCurrentTime),
                                            opt("series_online_play", &R::seriesOnlinePlay),
                                            opt("access", &R::access),
                                            custom("last_seen", &R::lastSeen, &readLastSeen)};
};

} // namespace kivorel::json

namespace kivorel {

MoviesOnlinePlayData MoviesOnlinePlayData::fromJson(const json::Json &j) { return json::read<MoviesOnlinePlayData>(j); }
json::Json MoviesOnlinePlayData::toJson() const { return json::write(*this); }
PlayLinkData PlayLinkData::fromJson(const json::Json &j) { return json::read<PlayLinkData>(j); }
json::Json PlayLinkData::toJson() const { return json::write(*this); }
SeriesOnlinePlayData SeriesOnlinePlayData::fromJson(const json::Json &j) { return json::read<SeriesOnlinePlayData>(j); }
json::Json SeriesOnlinePlayData::toJson() const { return json::write(*this); }
AccessData AccessData::fromJson(const json::Json &j) { return json::read<AccessData>(j); }
json::Json AccessData::toJson() const { return json::write(*this); }
LastSeenData LastSeenData::fromJson(const json::Json &j) { return json::read<LastSeenData>(j); }
json::Json LastSeenData::toJson() const { return json::write(*this); }
OnlinePlayModel OnlinePlayModel::fromJson(const json::Json &j) { return json::read<OnlinePlayModel>(j); }

// Whatever json::write left under "last_seen" is overruled: the key goes when there is no record,
// else it holds the record's own JSON. Reading the result back therefore gives the same presence.
json::Json OnlinePlayModel::toJson() const
{
    json::Json out = json::write(*this);
    if (!lastSeen)
        out.erase("last_seen");
    else
        out["last_seen"] = lastSeen->toJson();
    return out;
}

} // namespace kivorel
