/*
 * Builds a ranked chart anew for each request: it picks the titles of one kind, sorts them by
 * rating and goes round that list again and again until the places on the asked page are filled.
 * entry() then turns a title and its place into JSON. No state is kept, so the pages fit together
 * because the order comes out the same each time.
 */
#include "catalogue/catalogue.h"
#include "demo_service.h"

#include <algorithm>

// The two top-250 charts ("chart?action=topmovies|topseries"): 250 ranked entries
// made from the catalogue's films or series, in pages of "per_page".
namespace {

namespace cat = demo::catalogue;

int chartsIntParam(const httplib::Request &req, const char *key, int fallback)
{
    try {
        return req.has_param(key) ? std::stoi(req.get_param_value(key)) : fallback;
    } catch (...) {
        return fallback;
    }
}

nlohmann::json entry(const cat::Title &t, int rank, const std::string &base)
{
    nlohmann::json genres = nlohmann::json::array();
    // The id is 10 plus the genre's index in cat::genres(), so the genre at index 3 gets id 13 and
    // reordering that list changes the ids. A slug that is not in the list adds nothing.
    for (const auto &slug : t.genres)
        for (std::size_t g = 0; g < cat::genres().size(); ++g)
            if (cat::genres()[g].slug == slug)
                genres.push_back({{"id", 10 + int(g)}, {"name", cat::genres()[g].name}});
    nlohmann::json e = {{"post_id", std::to_string(t.postId)},
                        {"imdb_id", t.imdbId},
                        {"title", t.title + " " + std::to_string(rank)},
                        {"imdbRate", t.rate},
                        {"release", std::to_string(t.year)},
                        {"poster", base + t.posterPath()},
                        {"votes", t.votes},
                        {"plot", t.plot}};
    // Every seventh entry has no genre list.
    if (rank % 7 != 0)
        e["genre"] = genres;
    return e;
}

} // namespace

KIVOREL_DEMO_FEATURE(charts)
{
    service.get("chart", [](const httplib::Request &req, httplib::Response &res) {
        const std::string action = req.has_param("action") ? req.get_param_value("action") : "";
        if (action != "topmovies" && action != "topseries") {
            demo::DemoService::sendJson(res, {{"items", nlohmann::json::array()}});
            return;
        }
        std::vector<const cat::Title *> kind;
        // For "topmovies" the right side is true and films pass; for "topseries" it is false and
        // everything else passes.
        for (const auto &t : cat::titles())
            if (t.isMovie() == (action == "topmovies"))
                kind.push_back(&t);
        // Ratings are stored as text and must be compared as numbers, or "10.0" would sort below
        // "9.5". Equal ratings keep their catalogue order, so pages fetched one by one do not
        // overlap.
        std::stable_sort(kind.begin(), kind.end(), [](const cat::Title *a, const cat::Title *b) {
            return std::stod(a->rate) > std::stod(b->rate);
        });
        const int page = std::max(1, chartsIntParam(req, "page", 1));
        const int perPage = std::clamp(chartsIntParam(req, "per_page", 30), 1, 100);
        const std::string base = "http://" + req.get_header_value("Host") + "/";
        nlohmann::json items = nlohmann::json::array();
        // With 30 per page, page 9 covers i = 240 to 249 and so has ten entries, and page 10 is
        // empty. If there are 40 titles, i = 40 takes the first one again, with rank 41.
        for (int i = (page - 1) * perPage; i < 250 && i < page * perPage; ++i)
            items.push_back(entry(*kind[std::size_t(i) % kind.size()], i + 1, base));
        demo::DemoService::sendJson(res, {{"items", items}});
    });
}
