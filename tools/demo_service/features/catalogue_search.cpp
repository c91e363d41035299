/*
 * Answers the two search routes through one function that walks the catalogue, keeps pointers to
 * the matching titles, orders them, cuts out the wanted page and turns just that page into JSON.
 * The filter dialog's lists are built anew for each request from the catalogue's own lists. Poster
 * routes are made once, at registration, one for each title, and read their image file when asked.
 * Nothing here is kept from one request to the next.
 */
#include "catalogue/catalogue.h"
#include "demo_service.h"
#include "list_filters.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Title search over the demo catalogue ("search_fast" for a plain text, "search"
// with every filter the client sends), the filter dialog's pick lists and the
// posters drawn at build time.
namespace {

namespace cat = demo::catalogue;

std::string baseUrl(const httplib::Request &req) { return "http://" + req.get_header_value("Host") + "/"; }

// Changes ASCII letters and nothing else. The bytes of a Persian letter in UTF-8 all lie outside A
// to Z, so such text comes back unchanged.
std::string lower(std::string s)
{
    for (auto &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// Tries three fields with three rules: title must contain the text exactly as typed, titleEn may
// differ in ASCII case, and imdbId must equal the whole lowered text. So "TT0123" finds an id
// stored as "tt0123", but "tt01" does not. Empty text matches every title, which lets a search run
// on filters alone.
bool matchesText(const cat::Title &t, const std::string &text)
{
    if (text.empty())
        return true;
    const std::string needle = lower(text);
    return t.title.find(text) != std::string::npos || lower(t.titleEn).find(needle) != std::string::npos
           || t.imdbId == needle;
}

int intParam(const httplib::Request &req, const char *key, int fallback)
{
    if (!req.has_param(key))
        return fallback;
    try {
        // stoi reads the leading digits, so "12abc" gives 12. Text without a number, or a number
        // too large for int, throws and ends in the fallback.
        return std::stoi(req.get_param_value(key));
    } catch (...) {
        return fallback;
    }
}

std::string param(const httplib::Request &req, const char *key)
{
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

bool filterOk(const cat::Title &t, const httplib::Request &req) { return demo::listing::filterOk(t, req); }
void sortHits(std::vector<const cat::Title *> &hits, const std::string &order) { demo::listing::sortHits(hits, order); }

// The bench asks for more pages than the catalogue has: the hits repeat this often.
int repeatHits()
{
    const char *env = std::getenv("KIVOREL_DEMO_SEARCH_REPEAT");
    // atoi gives 0 for text that is not a number, and the clamp lifts that to 1; "250" comes down
    // to 100.
    return env ? std::clamp(std::atoi(env), 1, 100) : 1;
}

void answerPage(const httplib::Request &req, httplib::Response &res, const std::string &text, bool filters)
{
    const int page = std::max(1, intParam(req, "page", 1));
    const int perPage = std::clamp(intParam(req, "per_page", 18), 1, 100);
    // These pointers lead into the container behind cat::titles(), so it must stay in place until
    // the answer is built.
    std::vector<const cat::Title *> matched;
    for (const auto &t : cat::titles())
        if (matchesText(t, text) && (!filters || filterOk(t, req)))
            matched.push_back(&t);
    // Sorting comes before repeating, so the repeats read A B C A B C and not A A B B C C.
    if (filters)
        sortHits(matched, param(req, "sorder"));
    std::vector<const cat::Title *> hits;
    for (int r = repeatHits(); r > 0; --r)
        hits.insert(hits.end(), matched.begin(), matched.end());
    nlohmann::json results = nlohmann::json::array();
    // With 18 per page, page 2 covers indexes 18 to 35. Both factors are widened before the
    // multiplication, so a high page number does not overflow int; a page past the end just gives
    // an empty list.
    const std::size_t from = std::size_t(page - 1) * std::size_t(perPage);
    for (std::size_t i = from; i < hits.size() && i < from + std::size_t(perPage); ++i)
        results.push_back(cat::toSearchResult(*hits[i], baseUrl(req)));
    // Rounds up: 37 hits at 18 per page give (37 + 17) / 18 = 3 pages. No hits still count as one
    // page.
    const int total = std::max<int>(1, int((hits.size() + std::size_t(perPage) - 1) / std::size_t(perPage)));
    demo::DemoService::sendJson(res, {{"totalpage", total}, {"results", results}});
}

// The pick lists of the filter dialog.
nlohmann::json searchOptions()
{
    // The callers pass how to read label and value, because the lists hold different types: pairs
    // here, catalogue entries with a name and a value or slug there.
    const auto options = [](const auto &list, auto label, auto value) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto &o : list)
            out.push_back({{"label", label(o)}, {"value", value(o)}});
        return out;
    };
    const std::vector<std::pair<std::string, std::string>> orders = {{"0", "پیشفرض"},
                                                                     {"1", "جدیدترین های کیورل"},
                                                                     {"2", "بیشترین رای کاربران"},
                                                                     {"3", "بیشترین رای imdb"},
                                                                     {"4", "بالاترین امتیاز imdb"},
                                                                     {"5", "جدیدترین ها"}};
    const auto first = [](const auto &p) { return p.first; };
    const auto second = [](const auto &p) { return p.second; };
    std::vector<std::pair<std::string, std::string>> scores;
    // Runs from "10" to "90" in steps of ten; the value is the bare number and the label puts a
    // word before it.
    for (int i = 1; i <= 9; ++i)
        scores.push_back({std::to_string(i * 10), "بالای " + std::to_string(i * 10)});
    // options() takes the label reader before the value reader, so for the pairs second comes
    // before first. Swapping them would send the display text as the value.
    return {
        {"search_order", options(orders, second, first)},
        {"search_language",
         options(
             cat::languages(), [](const auto &o) { return o.name; }, [](const auto &o) { return o.value; })},
        {"advscountry",
         options(
             cat::countries(), [](const auto &o) { return o.name; }, [](const auto &o) { return o.value; })},
        {"advsgenre", options(
                          cat::genres(), [](const auto &g) { return g.name; }, [](const auto &g) { return g.slug; })},
        {"metascore", options(scores, second, first)},
    };
}

std::string postersDir()
{
    // The environment variable wins over the path set at build time by the macro of the same name.
    if (const char *env = std::getenv("KIVOREL_DEMO_POSTERS"))
        return env;
    return KIVOREL_DEMO_POSTERS;
}

} // namespace

KIVOREL_DEMO_FEATURE(catalogue_search)
{
    service.get("advancedSearchData", [](const httplib::Request &, httplib::Response &res) {
        demo::DemoService::sendJson(res, searchOptions());
    });
    service.get("search_fast", [](const httplib::Request &req, httplib::Response &res) {
        answerPage(req, res, req.has_param("text") ? req.get_param_value("text") : "", false);
    });
    service.get("search", [](const httplib::Request &req, httplib::Response &res) {
        answerPage(req, res, req.has_param("txt") ? req.get_param_value("txt") : "", true);
    });
    // The folder is read here, at registration, so a later change of the environment variable has
    // no effect on these routes. Each handler keeps its own copy of the path, since the loop's
    // string is gone by the time a request comes.
    for (const auto &t : cat::titles()) {
        const std::string file = postersDir() + "/" + std::to_string(t.postId) + ".jpg";
        service.get(t.posterPath(), [file](const httplib::Request &, httplib::Response &res) {
            std::ifstream in(file, std::ios::binary);
            // The file is opened on each request, so a missing poster costs a 404 for that title
            // alone and a replaced one shows without a restart.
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
