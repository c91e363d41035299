#include "catalogue/catalogue.h"
#include "demo_service.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

// Title search over the demo catalogue ("search_fast" for a plain text, "search"
// with filters) and the posters drawn at build time.
namespace {

namespace cat = demo::catalogue;

std::string baseUrl(const httplib::Request &req) { return "http://" + req.get_header_value("Host") + "/"; }

std::string lower(std::string s)
{
    for (auto &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool matchesText(const cat::Title &t, const std::string &text)
{
    if (text.empty())
        return true;
    const std::string needle = lower(text);
    return t.title.find(text) != std::string::npos || lower(t.titleEn).find(needle) != std::string::npos ||
           t.imdbId == needle;
}

int intParam(const httplib::Request &req, const char *key, int fallback)
{
    if (!req.has_param(key))
        return fallback;
    try {
        return std::stoi(req.get_param_value(key));
    } catch (...) {
        return fallback;
    }
}

double numberParam(const httplib::Request &req, const char *key, double fallback)
{
    if (!req.has_param(key) || req.get_param_value(key).empty())
        return fallback;
    try {
        return std::stod(req.get_param_value(key));
    } catch (...) {
        return fallback;
    }
}

bool filterOk(const cat::Title &t, const httplib::Request &req)
{
    const std::string posttype = req.has_param("search_posttype") ? req.get_param_value("search_posttype") : "";
    if (posttype == "movie" && !t.isMovie())
        return false;
    if (posttype == "serie" && t.isMovie())
        return false;
    const std::string genre = req.has_param("advsgenre") ? req.get_param_value("advsgenre") : "";
    if (!genre.empty()) {
        bool any = false;
        for (const auto &g : cat::genres())
            if (g.slug == genre || g.name == genre)
                for (const auto &s : t.genres)
                    any = any || s == g.slug;
        if (!any)
            return false;
    }
    const double rate = std::stod(t.rate);
    if (rate < numberParam(req, "minadvsimdbrate", 0) || rate > numberParam(req, "maxadvsimdbrate", 10))
        return false;
    if (t.year < numberParam(req, "yearsofmin", 0) || t.year > numberParam(req, "yearsofmax", 9999))
        return false;
    if (req.has_param("dubbing") && req.get_param_value("dubbing") == "on" && !t.dubbed)
        return false;
    if (req.has_param("subtitle") && req.get_param_value("subtitle") == "on" && !t.subtitle)
        return false;
    if (req.has_param("online") && req.get_param_value("online") == "on" && !t.online)
        return false;
    return true;
}

void answerPage(const httplib::Request &req, httplib::Response &res, const std::string &text, bool filters)
{
    const int page = std::max(1, intParam(req, "page", 1));
    const int perPage = std::clamp(intParam(req, "per_page", 18), 1, 100);
    std::vector<const cat::Title *> hits;
    for (const auto &t : cat::titles())
        if (matchesText(t, text) && (!filters || filterOk(t, req)))
            hits.push_back(&t);
    nlohmann::json results = nlohmann::json::array();
    const std::size_t from = std::size_t(page - 1) * std::size_t(perPage);
    for (std::size_t i = from; i < hits.size() && i < from + std::size_t(perPage); ++i)
        results.push_back(cat::toSearchResult(*hits[i], baseUrl(req)));
    const int total = std::max<int>(1, int((hits.size() + std::size_t(perPage) - 1) / std::size_t(perPage)));
    demo::DemoService::sendJson(res, {{"totalpage", total}, {"results", results}});
}

std::string postersDir()
{
    if (const char *env = std::getenv("KIVOREL_DEMO_POSTERS"))
        return env;
    return KIVOREL_DEMO_POSTERS;
}

} // namespace

KIVOREL_DEMO_FEATURE(catalogue_search)
{
    service.get("search_fast", [](const httplib::Request &req, httplib::Response &res) {
        answerPage(req, res, req.has_param("text") ? req.get_param_value("text") : "", false);
    });
    service.get("search", [](const httplib::Request &req, httplib::Response &res) {
        answerPage(req, res, req.has_param("txt") ? req.get_param_value("txt") : "", true);
    });
    for (const auto &t : cat::titles()) {
        const std::string file = postersDir() + "/" + std::to_string(t.postId) + ".jpg";
        service.get(t.posterPath(), [file](const httplib::Request &, httplib::Response &res) {
            std::ifstream in(file, std::ios::binary);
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
