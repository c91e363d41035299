/*
 * Builds lists of film and series posters for a home screen answer, in one of two shapes chosen by
 * the layout name. Titles are picked in catalogue order, turned into poster objects, then adjusted
 * by an optional callback per list, so the lists differ in which fields they carry and in whether
 * a value is text or a number. Nothing is kept between calls: the result goes into the JSON object
 * the caller passes in.
 */
#include "home_rows.h"

#include "catalogue/catalogue.h"

#include <functional>
#include <vector>

namespace demo::home {
namespace {

namespace cat = demo::catalogue;
using nlohmann::json;

// Takes the first `count` titles that `keep` accepts, after passing over `skip` accepted ones;
// rejected titles do not use up the skip. pick(films, 15, 3) gives films 4 to 18, or fewer when
// the catalogue runs out. `count` must be at least 1, because the size is compared after a push.
// The pointers lead into the container behind cat::titles(), which has to outlive them.
std::vector<const cat::Title *> pick(const std::function<bool(const cat::Title &)> &keep, std::size_t count,
                                     std::size_t skip = 0)
{
    std::vector<const cat::Title *> out;
    for (const auto &t : cat::titles()) {
        if (!keep(t))
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        out.push_back(&t);
        if (out.size() == count)
            break;
    }
    return out;
}

bool films(const cat::Title &t) { return t.isMovie(); }
bool series(const cat::Title &t) { return !t.isMovie(); }
bool any(const cat::Title &) { return true; }
const char *onOff(bool on) { return on ? "on" : ""; }

// A poster as the home rows send it; `textId` sends the post id as text, as some rows do.
json poster(const cat::Title &t, const std::string &base, bool textId = false)
{
    // Both branches are wrapped in json so that the conditional has a single type.
    json p = {{"postID", textId ? json(std::to_string(t.postId)) : json(t.postId)},
              {"image", base + t.posterPath()},
              {"rate", t.rate},
              {"title", t.title},
              {"release", std::to_string(t.year)},
              {"dubbed", onOff(t.dubbed)},
              {"subtitle", onOff(t.subtitle)},
              {"percent_like", std::to_string(t.percentLike)},
              {"online", onOff(t.online)},
              {"plot", t.plot}};
    // Films get neither key, so a reader has to test for them before use.
    if (!t.isMovie()) {
        p["season"] = std::to_string(t.seasons);
        p["part"] = std::to_string(t.episodesPerSeason);
    }
    return p;
}

json body(const std::vector<const cat::Title *> &titles, const std::string &base,
          const std::function<void(json &, const cat::Title &)> &edit = {})
{
    json out = json::array();
    for (const auto *t : titles) {
        json p = poster(*t, base);
        // An empty std::function tests false, and calling it would throw. The edit runs on the
        // complete poster, so it can replace or erase what poster() set.
        if (edit)
            edit(p, *t);
        out.push_back(std::move(p));
    }
    return out;
}

json serverRows(const std::string &base)
{
    json rows = json::array();
    rows.push_back({{"title", "پیشنهاد ویژه"},
                    {"isLandscape", 0},
                    {"s_args", {{"page", 1}, {"per_page", 24}, {"sorder", 7}, {"suggestions", 1}}},
                    {"body", body(pick(any, 16), base)}});
    // Long titles, a cover on every other card and chips from season and episode.
    rows.push_back({{"title", "سریال‌های محبوب"},
                    {"isLandscape", 1},
                    {"s_args", {{"page", 1}, {"per_page", 24}, {"sorder", 6}, {"search_posttype", "serie"}}},
                    {"body", body(pick(series, 15), base, [&base](json &p, const cat::Title &t) {
                         p["title"] = t.title + " - " + t.titleEn;
                         // Odd post ids get a cover and even numbers of seasons lose "part": id 7
                         // with 2 seasons has a cover and "season" alone.
                         if (t.postId % 2 == 1)
                             p["cover"] = base + t.posterPath();
                         if (t.seasons % 2 == 0)
                             p.erase("part");
                     })}});
    // A row without a title.
    rows.push_back({{"s_args", {{"per_page", 24}, {"sorder", 1}, {"advsgenre", "درام"}}},
                    {"body", body(pick(films, 15, 3), base)}});
    // The landscape flag as text, and no search arguments.
    rows.push_back({{"title", "دوبله فارسی"},
                    {"isLandscape", "1"},
                    {"body", body(pick([](const cat::Title &t) { return t.dubbed; }, 15), base)}});
    // Skipping 8 gives films 9 to 24, so films 9 to 18 also stand in the untitled row, which
    // covers 4 to 18.
    rows.push_back(
        {{"title", "تازه‌ترین‌ها"},
         {"isLandscape", 2},
         {"s_args",
          {{"page", 1}, {"per_page", 24}, {"sorder", 1}, {"search_posttype", "movie"}, {"search_status", "publish"}}},
         {"body", body(pick(films, 16, 8), base)}});
    rows.push_back({{"title", "پرطرفدارترین‌ها"},
                    {"s_args", {{"per_page", "18"}, {"sorder", "5"}, {"dubbing", "yes"}}},
                    {"body", body(pick(any, 15, 20), base, [](json &p, const cat::Title &t) {
                         // Turns the usual types round: the id becomes text, while the rate and
                         // the like percent become numbers. std::stod throws on a rate that is not
                         // numeric.
                         p["postID"] = std::to_string(t.postId);
                         p["rate"] = std::stod(t.rate);
                         p["percent_like"] = t.percentLike;
                     })}});
    // Rows that show nothing: an empty body and none at all.
    rows.push_back({{"title", "به زودی"}, {"isLandscape", 0}, {"body", json::array()}});
    rows.push_back({{"title", "ردیف بدون فیلم"}, {"isLandscape", 1}});
    return rows;
}

} // namespace

void applyLayout(json &splash, const std::string &layout, const std::string &base)
{
    // Any layout name other than "fixed", an empty one included, gets "home_widgets".
    if (layout == "fixed") {
        splash.erase("home_widgets");
        // Titles 31 to 46, films and series mixed. Erasing "season" and "part" does nothing on
        // films, which lack them. `base` may be captured by reference because body() has run the
        // callback before it returns.
        json suggestions = body(pick(any, 16, 30), base, [&base](json &p, const cat::Title &t) {
            p["cover"] = base + t.posterPath();
            p["playonline"] = t.online;
            p.erase("season");
            p.erase("part");
        });
        json updated = body(pick(series, 15, 4), base,
                            [](json &p, const cat::Title &t) { p["playonline"] = t.online; });
        json newest = body(pick(films, 16, 12), base, [](json &p, const cat::Title &t) { p["playonline"] = t.online; });
        splash["suggestions"] = std::move(suggestions);
        splash["updated_series"] = std::move(updated);
        splash["new_movies"] = std::move(newest);
        return;
    }
    splash["home_widgets"] = serverRows(base);
}

} // namespace demo::home
