#include "models/kivorel_dllinks_model.h"
#include "models/download_link_fields.h"

namespace kivorel::json {
using namespace kivorel::dllinks;

template <> struct Fields<Other> { static constexpr auto list = fileFields<Other>(); };
template <> struct Fields<StickySubtitle> { static constexpr auto list = fileFields<StickySubtitle>(); };
template <> struct Fields<Dubled> { static constexpr auto list = dubledFields<Dubled>(); };
template <> struct Fields<MoviesLinks> { static constexpr auto list = moviesLinksFields<MoviesLinks>(); };
template <> struct Fields<SeriesLink> { static constexpr auto list = seriesLinkFields<SeriesLink>(); };

template <> struct Fields<KivorelDlLinksModel> {
    using R = KivorelDlLinksModel;
    static constexpr auto list = std::tuple{
        opt("seriesLinks", &R::seriesLinks), opt("moviesLinks", &R::moviesLinks),
        opt("seriesLinksSeasonsText", &R::seriesLinksSeasonsText)};
};

} // namespace kivorel::json

namespace kivorel::dllinks {

Other Other::fromJson(const json::Json &j) { return json::read<Other>(j); }
json::Json Other::toJson() const { return json::write(*this); }
StickySubtitle StickySubtitle::fromJson(const json::Json &j) { return json::read<StickySubtitle>(j); }
json::Json StickySubtitle::toJson() const { return json::write(*this); }
Dubled Dubled::fromJson(const json::Json &j) { return json::read<Dubled>(j); }
json::Json Dubled::toJson() const { return json::write(*this); }
MoviesLinks MoviesLinks::fromJson(const json::Json &j) { return json::read<MoviesLinks>(j); }
json::Json MoviesLinks::toJson() const { return json::write(*this); }
SeriesLink SeriesLink::fromJson(const json::Json &j) { return json::read<SeriesLink>(j); }
json::Json SeriesLink::toJson() const { return json::write(*this); }

KivorelDlLinksModel KivorelDlLinksModel::fromJson(const json::Json &j)
{
    auto out = json::read<KivorelDlLinksModel>(j);
    // A read object always gives both lists, empty when absent.
    if (!out.seriesLinks)
        out.seriesLinks.emplace();
    if (!out.seriesLinksSeasonsText)
        out.seriesLinksSeasonsText.emplace();
    return out;
}

json::Json KivorelDlLinksModel::toJson() const
{
    json::Json out = json::Json::object();
    out["seriesLinks"] = seriesLinks ? json::writeValue(*seriesLinks) : json::Json::array();
    out["moviesLinks"] = moviesLinks ? moviesLinks->toJson() : json::Json();
    out["seriesLinksSeasonsText"] = seriesLinksSeasonsText ? json::Json(*seriesLinksSeasonsText) : json::Json::array();
    return out;
}

} // namespace kivorel::dllinks
