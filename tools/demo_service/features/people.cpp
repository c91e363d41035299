/*
 * Answers a filtered directory of people, a single person's page with films and series paged
 * apart, and requests for their photos. The list handlers read the query with fallbacks, collect
 * pointers into the catalogue, then cut out one page and turn just that part into JSON. Photo
 * routes are set up once, one per person in the catalogue, while the image files are read anew on
 * request. The handlers change no shared state, so they need no lock.
 */
#include "catalogue/catalogue.h"
#include "demo_service.h"

#include <algorithm>
#include <fstream>
#include <sstream>

// The people directory ("cast"), a person's page with films and series in pages
// ("actors") and their photos drawn at build time.
namespace {

namespace cat = demo::catalogue;

// Uses the host the client asked for, so image links lead back to the same address. The closing
// slash is needed because paths are appended directly.
std::string peopleBaseUrl(const httplib::Request &req) { return "http://" + req.get_header_value("Host") + "/"; }

std::string peopleParam(const httplib::Request &req, const char *key)
{
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

// Empty text, words and numbers too large for int make std::stoi throw and give the fallback.
// Trailing text is ignored: "12abc" reads as 12.
int peopleIntParam(const httplib::Request &req, const char *key, int fallback)
{
    try {
        return req.has_param(key) ? std::stoi(req.get_param_value(key)) : fallback;
    } catch (...) {
        return fallback;
    }
}

// Rounds up and reports at least one page, even for an empty list: with 18 a page, 0 and 18
// entries give 1, and 19 give 2. `perPage` must be above zero; the callers clamp it.
int pages(std::size_t count, int perPage)
{
    return std::max(1, int((count + std::size_t(perPage) - 1) / std::size_t(perPage)));
}

// The six orders of a person's works: 0 catalogue order, 1 newest on the service,
// 2 most liked, 3 most IMDb votes, 4 highest IMDb rate, 5 newest release.
void sortWorks(std::vector<const cat::Title *> &works, const std::string &order)
{
    // Sorts from high to low by the given key. The sort is stable, so works with equal keys stay
    // in the order they came in, and an empty or unknown `order` leaves the list untouched.
    const auto by = [&works](auto key) {
        std::stable_sort(works.begin(), works.end(),
                         [&key](const cat::Title *a, const cat::Title *b) { return key(*a) > key(*b); });
    };
    if (order == "1")
        by([](const cat::Title &t) { return t.postId; });
    else if (order == "2")
        by([](const cat::Title &t) { return t.percentLike; });
    else if (order == "3")
        by([](const cat::Title &t) { return std::stol(t.votes); });
    else if (order == "4")
        by([](const cat::Title &t) { return std::stod(t.rate); });
    else if (order == "5")
        by([](const cat::Title &t) { return t.year; });
}

nlohmann::json pageOf(const std::vector<const cat::Title *> &works, int page, int perPage, const std::string &base)
{
    nlohmann::json out = nlohmann::json::array();
    // Pages count from 1 and lower numbers are read as 1. Page 3 with 10 a page covers indexes 20
    // to 29; a page past the end gives an empty array.
    const std::size_t from = std::size_t(std::max(1, page) - 1) * std::size_t(perPage);
    for (std::size_t i = from; i < works.size() && i < from + std::size_t(perPage); ++i) {
        auto hit = cat::toSearchResult(*works[i], base);
        // Series gain their season and episode counts as text, while films lose the "status" that
        // toSearchResult() may have set.
        if (!works[i]->isMovie()) {
            hit["season"] = std::to_string(works[i]->seasons);
            hit["part"] = std::to_string(works[i]->episodesPerSeason);
        } else {
            hit.erase("status");
        }
        out.push_back(hit);
    }
    return out;
}

void answerCast(const httplib::Request &req, httplib::Response &res)
{
    const int page = std::max(1, peopleIntParam(req, "page", 1));
    // Keeps the page size between 1 and 100: 0 becomes 1 and 500 becomes 100. pages() divides by
    // it.
    const int perPage = std::clamp(peopleIntParam(req, "per_page", 18), 1, 100);
    const std::string name = peopleParam(req, "actor_name");
    const std::string gender = peopleParam(req, "gender");
    const std::string profession = peopleParam(req, "profession");
    std::vector<const cat::Person *> matched;
    // An empty filter lets everybody through. The name matches any part of a person's name, with
    // letter case counting, while gender and profession must be equal.
    for (const auto &p : cat::people())
        if ((name.empty() || p.name.find(name) != std::string::npos) && (gender.empty() || p.gender == gender)
            && (profession.empty() || p.profession == profession))
            matched.push_back(&p);
    nlohmann::json results = nlohmann::json::array();
    const std::size_t from = std::size_t(page - 1) * std::size_t(perPage);
    for (std::size_t i = from; i < matched.size() && i < from + std::size_t(perPage); ++i) {
        const auto &p = *matched[i];
        // The id is 500 plus the person's place in the whole catalogue, so the first is 500 and
        // the third 502 whatever the filter or page. This works only while `matched` points into
        // the same contiguous container that people() returns here.
        const long long id = 500 + (&p - cat::people().data());
        results.push_back({{"CastID", id},
                           {"term", id},
                           {"taxonomy", p.profession},
                           {"name", p.name},
                           {"slug", p.slug},
                           {"count", cat::worksOf(p).size()},
                           {"image", peopleBaseUrl(req) + p.photoPath()}});
    }
    demo::DemoService::sendJson(res, {{"totalpage", pages(matched.size(), perPage)}, {"results", results}});
}

void answerActor(const httplib::Request &req, httplib::Response &res)
{
    const cat::Person *p = cat::findPerson(peopleParam(req, "actor_slug"));
    // An unknown slug gets an ordinary answer with null data and empty lists, so both list keys
    // are present either way.
    if (!p) {
        demo::DemoService::sendJson(res, {{"data", nullptr},
                                          {"posts", nlohmann::json::array()},
                                          {"series", nlohmann::json::array()}});
        return;
    }
    const int perPage = std::clamp(peopleIntParam(req, "per_page", 10), 1, 100);
    std::vector<const cat::Title *> films, series;
    for (const auto *t : cat::worksOf(*p))
        (t->isMovie() ? films : series).push_back(t);
    sortWorks(films, peopleParam(req, "sorder"));
    sortWorks(series, peopleParam(req, "sorder"));
    // A list's own page number wins over the shared "paged": with paged=3 and paged_movie=2, films
    // show page 2 and series page 3.
    const int filmPage = peopleIntParam(req, "paged_movie", peopleIntParam(req, "paged", 1));
    const int seriesPage = peopleIntParam(req, "paged_series", peopleIntParam(req, "paged", 1));
    const std::string base = peopleBaseUrl(req);
    demo::DemoService::sendJson(res, {
                                         {"data",
                                          {{"name", p->name},
                                           {"image", base + p->photoPath()},
                                           {"imdb_id", p->imdbId},
                                           {"current_page_movie", filmPage},
                                           {"current_page_series", seriesPage},
                                           {"count", films.size() + series.size()},
                                           {"total_page_movie", pages(films.size(), perPage)},
                                           {"total_page_series", pages(series.size(), perPage)}}},
                                         {"posts", pageOf(films, filmPage, perPage, base)},
                                         {"series", pageOf(series, seriesPage, perPage, base)},
                                     });
}

std::string peoplePostersDir()
{
    // The environment variable takes precedence over the folder compiled in. It is read while the
    // routes are registered, so changing it later has no effect on them.
    if (const char *env = std::getenv("KIVOREL_DEMO_POSTERS"))
        return env;
    return KIVOREL_DEMO_POSTERS;
}

} // namespace

KIVOREL_DEMO_FEATURE(people)
{
    service.get("cast", answerCast);
    service.get("actors", answerActor);
    for (const auto &p : cat::people()) {
        const std::string file = peoplePostersDir() + "/" + p.photoPath();
        // The path is captured by value because the loop's string is gone by the time a request
        // arrives.
        service.get(p.photoPath(), [file](const httplib::Request &, httplib::Response &res) {
            std::ifstream in(file, std::ios::binary);
            // A missing photo shows up only here, as a 404 for that one picture; registration does
            // not check the files.
            if (!in) {
                res.status = 404;
                return;
            }
            std::ostringstream data;
            data << in.rdbuf();
            res.set_content(data.str(), "image/jpeg");
        });
    }
}
