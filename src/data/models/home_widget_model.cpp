/*
 * Reads home rows from JSON through three key tables, one per record. HomeWidget's table names the
 * search arguments and the posters as members, so reading a row brings in the nested records
 * through their own tables. Keys whose values may come in several JSON kinds go through custom
 * readers, the others through opt. Only the search arguments are written back, by hand, so a new
 * argument needs a row in the table and a line in toJson.
 */
#include "data/models/home_widget_model.h"

#include "data/models/queries_model.h"

#include <charconv>
#include <cmath>

namespace kivorel::json {

namespace {
void readDynamicStr(const Json &value, std::optional<std::string> &out, const Path &)
{
    out = QueriesModel::fromDynamicStr(value);
}
// parseInt turns an unusable value into 0 instead of throwing, so a malformed isLandscape does not
// fail the row.
void readLandscape(const Json &value, std::int64_t &out, const Path &) { out = HomeWidget::parseInt(value); }
} // namespace

template <>
struct Fields<HomeWidgetSArgs> {
    using R = HomeWidgetSArgs;
    static constexpr auto list = std::tuple{
        custom("page", &R::page, &readDynamicStr),
        custom("per_page", &R::perPage, &readDynamicStr),
        custom("sorder", &R::sorder, &readDynamicStr),
        custom("suggestions", &R::suggestions, &readDynamicStr),
        opt("search_posttype", &R::searchPosttype),
        opt("search_status", &R::searchStatus),
        opt("advsgenre", &R::advsgenre),
        opt("advscountry", &R::advscountry),
        opt("advscountry_not", &R::advscountryNot),
        opt("dubbing", &R::dubbing),
    };
};

template <>
struct Fields<HomeWidgetBodyItem> {
    using R = HomeWidgetBodyItem;
    static constexpr auto list = std::tuple{
        opt("postID", &R::postID),
        opt("image", &R::image),
        opt("cover", &R::cover),
        custom("rate", &R::rate, &readOptionalTextForm),
        opt("title", &R::title),
        opt("release", &R::release),
        opt("dubbed", &R::dubbed),
        opt("subtitle", &R::subtitle),
        custom("percent_like", &R::percentLike, &readOptionalTextForm),
        opt("online", &R::online),
        opt("plot", &R::plot),
        opt("season", &R::season),
        opt("part", &R::part),
    };
};

template <>
struct Fields<HomeWidget> {
    using R = HomeWidget;
    static constexpr auto list = std::tuple{
        opt("title", &R::title),
        custom("isLandscape", &R::isLandscape, &readLandscape),
        opt("s_args", &R::sArgs),
        opt("body", &R::body),
    };
};

} // namespace kivorel::json

namespace kivorel {

HomeWidgetSArgs HomeWidgetSArgs::fromJson(const json::Json &j) { return json::read<HomeWidgetSArgs>(j); }

nlohmann::ordered_json HomeWidgetSArgs::toJson() const
{
    // An unset field becomes JSON null and its key stays in the output; a set but empty text stays
    // "".
    auto v = [](const std::optional<std::string> &s) { return s ? nlohmann::ordered_json(*s) : nullptr; };
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["page"] = v(page);
    o["per_page"] = v(perPage);
    o["sorder"] = v(sorder);
    o["suggestions"] = v(suggestions);
    o["search_posttype"] = v(searchPosttype);
    o["search_status"] = v(searchStatus);
    o["advsgenre"] = v(advsgenre);
    o["advscountry"] = v(advscountry);
    o["advscountry_not"] = v(advscountryNot);
    o["dubbing"] = v(dubbing);
    return o;
}

HomeWidgetBodyItem HomeWidgetBodyItem::fromJson(const json::Json &j) { return json::read<HomeWidgetBodyItem>(j); }

HomeWidget HomeWidget::fromJson(const json::Json &j) { return json::read<HomeWidget>(j); }

std::int64_t HomeWidget::parseInt(const json::Json &value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
        const double d = std::trunc(value.get<double>());
        // Casting a double outside the int64 range is undefined behaviour. The bound sits just
        // under 2^63, about 9.223e18, and the first test catches NaN and the infinities.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return 0;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_string()) {
        const auto &s = value.get_ref<const std::string &>();
        std::int64_t out = 0;
        const char *first = s.data();
        const char *last = s.data() + s.size();
        // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over:
        // "+5" gives 5.
        if (first != last && *first == '+')
            ++first;
        // The whole text must be the number. "12px" stops at the p and " 7" fails on the space, so
        // both give 0, as does a numeral too large for int64, which sets an error code.
        const auto r = std::from_chars(first, last, out);
        if (r.ec == std::errc() && r.ptr == last && first != last)
            return out;
    }
    // Booleans end here too, since JSON true is not a number: true gives 0, not 1.
    return 0;
}

} // namespace kivorel
