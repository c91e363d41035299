#include "catalogue/catalogue.h"
#include "demo_service.h"
#include "list_filters.h"
#include "title_data.h"

#include <algorithm>
#include <map>
#include <mutex>

// The signed-in user's watch history ("getViewsv2", with the catalogue filters and order)
// and its delete ("removeFromViewList"). Each user starts with the same 220 entries, the
// catalogue's titles over and over after the first few (all but the first); a delete takes the title out
// and lasts until the service stops.
namespace {

namespace cat = demo::catalogue;
using nlohmann::json;

constexpr std::size_t kHistoryLength = 220;

std::mutex g_historyMutex;
std::map<long long, std::vector<long long>> g_history; // user -> post ids, newest first

std::vector<long long> &historyOf(long long user)
{
    auto it = g_history.find(user);
    if (it == g_history.end()) {
        std::vector<long long> ids;
        for (std::size_t i : {1u, 4u, 7u, 10u, 13u, 16u, 19u, 22u})
            ids.push_back(cat::titles()[i].postId);
        // Then the catalogue round and round: never one title twice within 18 entries.
        // The first title is never watched: it stands for a film without history.
        for (std::size_t i = 1; ids.size() < kHistoryLength; ++i) {
            const std::size_t index = (i * 7) % cat::titles().size();
            if (index == 0)
                continue;
            const long long id = cat::titles()[index].postId;
            const auto recent = ids.end() - std::ptrdiff_t(std::min<std::size_t>(ids.size(), 17));
            if (std::find(recent, ids.end(), id) == ids.end())
                ids.push_back(id);
        }
        it = g_history.emplace(user, std::move(ids)).first;
    }
    return it->second;
}

// The entry with the user's newest stored place of the title, when there is one.
json withStoredPlace(json e, const cat::Title &t, long long user)
{
    const auto saved = demo::titles::lastPlace(user, t.postId);
    if (!saved)
        return e;
    e["current_time"] = std::to_string(saved->currentTime);
    e["duration"] = std::to_string(saved->duration);
    if (saved->season >= 0) {
        e["season"] = std::to_string(saved->season);
        e["part"] = std::to_string(saved->part);
    }
    return e;
}

json entryOf(const cat::Title &t, std::size_t place, const std::string &base)
{
    // Positions spread over the length; some values come as numbers, as the service sends them.
    const int duration = t.isMovie() ? 5400 + int(place) * 300 : 2700;
    const int current = duration * int(place % 4 + 1) / 5;
    json e = {{"title", t.title},
              {"release", std::to_string(t.year)},
              {"image", base + t.posterPath()},
              {"current_time", std::to_string(current)},
              {"duration", place % 3 == 2 ? json(duration) : json(std::to_string(duration))},
              {"current_url", base + "media/clips/clip_480.mp4"},
              {"postID", place % 2 ? json(t.postId) : json(std::to_string(t.postId))},
              {"postType", t.isMovie() ? "movie" : "series"},
              {"moviesLinks", json::array()}};
    if (!t.isMovie()) {
        e["season"] = std::to_string(1 + place % std::max(1, t.seasons));
        if (place != 3) // one series entry without its episode
            e["part"] = std::to_string(1 + place % std::max(1, t.episodesPerSeason));
    }
    return e;
}

std::string historyBaseUrl(const httplib::Request &req) { return "http://" + req.get_header_value("Host") + "/"; }

} // namespace

KIVOREL_DEMO_FEATURE(watch_history)
{
    service.get(
        "getViewsv2",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long user = *service.sessionUser(req);
            int page = 1;
            int perPage = 18;
            try {
                page = std::max(1, std::stoi(req.get_param_value("page")));
                perPage = std::clamp(std::stoi(req.get_param_value("per_page")), 1, 100);
            } catch (...) {
            }
            std::lock_guard lock(g_historyMutex);
            auto &ids = historyOf(user);
            // A title watched since comes first, as the service lists the newest first.
            const auto reported = demo::titles::reportedTitles(user);
            for (auto r = reported.rbegin(); r != reported.rend(); ++r) {
                if (!cat::find(*r))
                    continue;
                ids.erase(std::remove(ids.begin(), ids.end(), *r), ids.end());
                ids.insert(ids.begin(), *r);
            }
            // The catalogue filters and order over the entries, each keeping its place in the
            // history (its saved position and form follow the place).
            std::vector<std::size_t> places;
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (demo::listing::filterOk(*cat::find(ids[i]), req))
                    places.push_back(i);
            const std::string order = req.has_param("sorder") ? req.get_param_value("sorder") : std::string();
            if (!order.empty() && order != "0") {
                std::vector<const cat::Title *> titles;
                for (std::size_t i : places)
                    titles.push_back(cat::find(ids[i]));
                std::vector<const cat::Title *> sorted = titles;
                demo::listing::sortHits(sorted, order);
                std::vector<std::size_t> reordered;
                std::vector<bool> used(places.size(), false);
                for (const cat::Title *t : sorted)
                    for (std::size_t k = 0; k < places.size(); ++k)
                        if (!used[k] && titles[k] == t) {
                            used[k] = true;
                            reordered.push_back(places[k]);
                            break;
                        }
                places = std::move(reordered);
            }
            json results = json::array();
            for (std::size_t k = std::size_t(page - 1) * std::size_t(perPage);
                 k < places.size() && results.size() < std::size_t(perPage); ++k) {
                const std::size_t i = places[k];
                results.push_back(
                    withStoredPlace(entryOf(*cat::find(ids[i]), i, historyBaseUrl(req)), *cat::find(ids[i]), user));
            }
            const int total = std::max<int>(1, int((places.size() + std::size_t(perPage) - 1) / std::size_t(perPage)));
            demo::DemoService::sendJson(res, {{"results", results}, {"totalpage", total}});
        },
        demo::Access::Session);

    service.post(
        "removeFromViewList",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long user = *service.sessionUser(req);
            const json body = demo::DemoService::jsonBody(req);
            const json id = body.is_object() ? body.value("postID", json()) : json();
            long long postId = 0;
            try {
                postId = id.is_string()           ? std::stoll(id.get<std::string>())
                         : id.is_number_integer() ? id.get<long long>()
                                                  : 0;
            } catch (...) {
            }
            std::lock_guard lock(g_historyMutex);
            auto &ids = historyOf(user);
            // The title leaves the history wherever it stands.
            if (std::erase(ids, postId) == 0) {
                demo::DemoService::sendJson(res, {{"status", false}, {"message", "این عنوان در فهرست مشاهده ها نیست"}});
                return;
            }
            demo::DemoService::sendJson(res, {{"status", true}, {"message", "از فهرست مشاهده ها حذف شد"}});
        },
        demo::Access::Session);
}
