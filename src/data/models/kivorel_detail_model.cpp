#include "models/kivorel_detail_model.h"
#include "models/download_link_fields.h"

#include <QStringList>

namespace kivorel::json {
using namespace kivorel::title;

template <> struct Fields<Cast> {
    using R = Cast;
    static constexpr auto list = std::tuple{
        opt("image", &R::image), opt("name", &R::name), opt("slug", &R::slug),
        opt("taxonomy", &R::taxonomy), opt("term_id", &R::termId)};
};

template <> struct Fields<Genre> {
    using R = Genre;
    static constexpr auto list = std::tuple{
        opt("count", &R::count), opt("description", &R::description), opt("filter", &R::filter),
        opt("name", &R::name), opt("parent", &R::parent), opt("slug", &R::slug),
        opt("taxonomy", &R::taxonomy), opt("image", &R::image).readOnly(),
        opt("term_group", &R::termGroup), opt("term_id", &R::termId),
        opt("term_taxonomy_id", &R::termTaxonomyId)};
};

template <> struct Fields<ListElement> {
    using R = ListElement;
    static constexpr auto list = std::tuple{
        opt("ID", &R::id), opt("count", &R::count), opt("date", &R::date), opt("images", &R::images),
        opt("title", &R::title), opt("type", &R::type), opt("user_id", &R::userId),
        opt("user_name", &R::userName)};
};

template <> struct Fields<Related> {
    using R = Related;
    static constexpr auto list = std::tuple{
        opt("postID", &R::postID), opt("type", &R::type), opt("image", &R::image), opt("rate", &R::rate),
        opt("votes", &R::votes), opt("title", &R::title), opt("dubbed", &R::dubbed),
        opt("online", &R::online), opt("percent_like", &R::percentLike), opt("subtitle", &R::subtitle),
        opt("part", &R::part), opt("season", &R::season), opt("release", &R::release),
        opt("plot", &R::plot)};
};

template <> struct Fields<Item> {
    using R = Item;
    static constexpr auto list = std::tuple{
        req("postID", &R::postID), req("type", &R::type), req("image", &R::image), req("rate", &R::rate),
        req("title", &R::title), req("dubbed", &R::dubbed), req("release", &R::release),
        req("subtitle", &R::subtitle), checkReq<R>("part", Kind::Text), checkReq<R>("season", Kind::Text),
        req("online", &R::online), req("percent_like", &R::percentLike), req("plot", &R::plot),
        req("status", &R::status)};
};

template <> struct Fields<Collection> {
    using R = Collection;
    static constexpr auto list = std::tuple{
        req("title", &R::title), req("taxonomy", &R::taxonomy), checkReq<R>("archiveID", Kind::Text),
        req("items", &R::items)};
};

template <> struct Fields<Suggestions> {
    using R = Suggestions;
    static constexpr auto list = std::tuple{
        req("title", &R::title), req("taxonomy", &R::taxonomy), checkReq<R>("archiveID", Kind::Text),
        req("items", &R::items)};
};

template <> struct Fields<Other> { static constexpr auto list = fileFields<Other>(); };
template <> struct Fields<StickySubtitle> { static constexpr auto list = fileFields<StickySubtitle>(); };
template <> struct Fields<Dubled> { static constexpr auto list = dubledFields<Dubled>(); };
template <> struct Fields<MoviesLinks> { static constexpr auto list = moviesLinksFields<MoviesLinks>(); };
template <> struct Fields<SeriesLink> { static constexpr auto list = seriesLinkFields<SeriesLink>(); };

template <> struct Fields<MoviesOnlinePlay> {
    using R = MoviesOnlinePlay;
    static constexpr auto list = std::tuple{
        opt("access", &R::access), opt("en_vtt", &R::enVtt), opt("fa_vtt", &R::faVtt), opt("file", &R::file),
        opt("part", &R::part), opt("postID", &R::postID), opt("quality", &R::quality),
        opt("season", &R::season), opt("type", &R::type)};
};

template <> struct Fields<PlayLink> {
    using R = PlayLink;
    static constexpr auto list = std::tuple{
        opt("seen", &R::seen), opt("url", &R::url), opt("current_time", &R::currentTime)};
};

template <> struct Fields<SeriesOnlinePlay> {
    using R = SeriesOnlinePlay;
    static constexpr auto list = std::tuple{
        opt("seasonName", &R::seasonName), opt("seasonQuality", &R::seasonQuality), opt("type", &R::type),
        opt("playLink", &R::playLink), opt("faVtt", &R::faVtt), opt("access", &R::access),
        opt("seen", &R::seen), opt("current_time", &R::currentTime), opt("enVtt", &R::enVtt)};
};

static Json writeLikeStatus(const std::string &s) { return s; }

template <> struct Fields<KivorelDetailModel> {
    using R = KivorelDetailModel;
    static constexpr auto list = std::tuple{
        opt("age", &R::age), check<R>("play_url", Kind::Text), opt("chanel", &R::chanel),
        opt("director", &R::director), opt("collection", &R::collection).readOnly(),
        opt("suggestions", &R::suggestions).readOnly(), opt("comment_count", &R::commentCount),
        opt("country", &R::country), opt("dubbing_agents", &R::dubbingAgents), opt("cover", &R::cover),
        opt("dubbed", &R::dubbed), opt("end_dlrow_text", &R::endDlrowText), opt("fa_title", &R::faTitle),
        opt("image", &R::image), opt("imdbid", &R::imdbid), opt("update_status", &R::updateStatus),
        opt("language", &R::language), opt("like_dis_count", &R::likeDisCount),
        opt("notif_text", &R::notifText), opt("lists", &R::lists), opt("metacritic_rate", &R::metacriticRate),
        opt("movies_online_play", &R::moviesOnlinePlay), opt("notif", &R::notif), opt("online", &R::online),
        opt("part", &R::part), opt("percent_like", &R::percentLike), opt("plot", &R::plot),
        opt("postID", &R::postID), opt("quality", &R::quality), opt("rate", &R::rate),
        opt("rotten_tomatoes", &R::rottenTomatoes), opt("runtime", &R::runtime), opt("season", &R::season),
        opt("seriesLinks", &R::seriesLinks), opt("series_online_play", &R::seriesOnlinePlay),
        opt("status", &R::status), opt("subscriber", &R::subscriber), opt("subtitle", &R::subtitle),
        opt("title", &R::title), opt("top250", &R::top250), opt("trailer", &R::trailer), opt("type", &R::type),
        opt("vote", &R::vote), opt("movie_online_play_current_time", &R::movieOnlinePlayCurrentTime),
        opt("watchlist", &R::watchlist), custom("like_status", &R::likeStatus, &readTextForm, &writeLikeStatus),
        opt("kivorelRate", &R::kivorelRate), opt("kivorelRateCount", &R::kivorelRateCount),
        opt("cast", &R::cast), opt("genre", &R::genre), opt("moviesLinks", &R::moviesLinks),
        opt("release", &R::release), opt("seriesLinksSeasonsText", &R::seriesLinksSeasonsText),
        opt("related", &R::related)};
};

} // namespace kivorel::json

namespace kivorel::title {

QVariant qv(const json::Json &any)
{
    if (any.is_null())
        return {};
    if (any.is_string())
        return QString::fromStdString(any.get<std::string>());
    return QVariant::fromValue(QString::fromStdString(any.dump()));
}

QStringList qsl(const std::vector<std::string> &texts)
{
    QStringList out;
    out.reserve(qsizetype(texts.size()));
    for (const auto &t : texts)
        out.push_back(QString::fromStdString(t));
    return out;
}

QVariantList SeriesOnlinePlay::qmlPlayLink() const
{
    QVariantList out;
    out.reserve(qsizetype(playLink.size()));
    for (const auto &p : playLink)
        out.push_back(QVariant::fromValue(p));
    return out;
}

#define KIVOREL_READER(T)                                                                                    \
    T T::fromJson(const json::Json &j) { return json::read<T>(j); }
#define KIVOREL_READER_WRITER(T)                                                                             \
    KIVOREL_READER(T)                                                                                        \
    json::Json T::toJson() const { return json::write(*this); }

KIVOREL_READER_WRITER(Cast)
KIVOREL_READER_WRITER(Genre)
KIVOREL_READER_WRITER(ListElement)
KIVOREL_READER_WRITER(Related)
KIVOREL_READER(Item)
KIVOREL_READER(Collection)
KIVOREL_READER(Suggestions)
KIVOREL_READER_WRITER(Other)
KIVOREL_READER_WRITER(StickySubtitle)
KIVOREL_READER_WRITER(Dubled)
KIVOREL_READER_WRITER(MoviesLinks)
KIVOREL_READER_WRITER(SeriesLink)
KIVOREL_READER_WRITER(MoviesOnlinePlay)
KIVOREL_READER_WRITER(PlayLink)
KIVOREL_READER_WRITER(SeriesOnlinePlay)
KIVOREL_READER_WRITER(KivorelDetailModel)

KivorelDetailModel KivorelDetailModel::fromJson(json::Json &&j)
{
    return json::read<KivorelDetailModel>(std::move(j));
}

} // namespace kivorel::title
