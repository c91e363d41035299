#include "list_filters.h"

#include <algorithm>

// The catalogue filters and orders the search and the user's lists share.
namespace demo::listing {

namespace cat = demo::catalogue;

namespace {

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

std::string param(const httplib::Request &req, const char *key)
{
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

// A switch filter is on as the client sends it ("yes"); presets send "1" for online.
bool switchOn(const httplib::Request &req, const char *key)
{
    const std::string v = param(req, key);
    return v == "yes" || v == "on" || v == "1";
}

} // namespace

bool filterOk(const cat::Title &t, const httplib::Request &req)
{
    const std::string posttype = param(req, "search_posttype");
    if (posttype == "movie" && !t.isMovie())
        return false;
    if (posttype == "serie" && t.isMovie())
        return false;
    const std::string genre = param(req, "advsgenre");
    if (!genre.empty()) {
        bool any = false;
        for (const auto &g : cat::genres())
            if (g.slug == genre || g.name == genre)
                for (const auto &s : t.genres)
                    any = any || s == g.slug;
        if (!any)
            return false;
    }
    // A country matches its value or its Persian name, whole or its first word ("کره").
    const auto inCountry = [&t](const std::string &c) {
        return c == t.countryValue || c == t.country || t.country.rfind(c + " ", 0) == 0;
    };
    const std::string country = param(req, "advscountry");
    if (!country.empty() && !inCountry(country))
        return false;
    const std::string notCountry = param(req, "advscountry_not");
    if (!notCountry.empty() && inCountry(notCountry))
        return false;
    const std::string language = param(req, "search_language");
    if (!language.empty() && language != t.language)
        return false;
    const double rate = std::stod(t.rate);
    if (rate < numberParam(req, "minadvsimdbrate", 0) || rate > numberParam(req, "maxadvsimdbrate", 10))
        return false;
    if (t.year < numberParam(req, "yearsofmin", 0) || t.year > numberParam(req, "yearsofmax", 9999))
        return false;
    if (switchOn(req, "dubbing") && !t.dubbed)
        return false;
    if (switchOn(req, "subtitle") && !t.subtitle)
        return false;
    if (switchOn(req, "online") && !t.online)
        return false;
    if (switchOn(req, "4k") && !t.fourK)
        return false;
    if (switchOn(req, "3d") && !t.threeD)
        return false;
    // The suggested list: titles rated 7 or more; online_play: playable online.
    if (!param(req, "suggestions").empty() && std::stod(t.rate) < 7.0)
        return false;
    if (switchOn(req, "online_play") && !t.online)
        return false;
    return true;
}

// "sorder": 0 the catalogue's order, 1 newest on the service, 2 most liked, 3 most
// IMDb votes, 4 highest IMDb rate, 5 newest release, 6 most liked of the newest
// years, 7 the suggested order (rate times like percent).
void sortHits(std::vector<const cat::Title *> &hits, const std::string &order)
{
    const auto by = [&hits](auto key) {
        std::stable_sort(hits.begin(), hits.end(),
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
    else if (order == "6")
        by([](const cat::Title &t) { return t.year * 1000 + t.percentLike; });
    else if (order == "7")
        by([](const cat::Title &t) { return std::stod(t.rate) * t.percentLike; });
}

} // namespace demo::listing
