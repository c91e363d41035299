/*
 * Serves two signed-in endpoints over an in-memory list of title requests for each user: one
 * answers the whole list, the other checks a new request and puts it at the front. A user's list
 * is made from the sample entries on first use, through listOf, and a service reset drops the
 * lists so that the samples come back. The map is touched only under its mutex. A stored request
 * also raises the request count in the account state, which happens after that mutex is released.
 */
#include "account_state.h"
#include "catalogue/catalogue.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <mutex>

// The user's title requests: three states, one title already added, one request without a
// name; a new request joins the run's list unless the catalogue has the title already.
namespace {

using nlohmann::json;

struct Requests {
    std::mutex mutex;
    std::map<long long, json> byUser; // newest first
};

json seed()
{
    return json::array({
        {{"ID", "301"},
         {"name", "Arrival"},
         {"type", "2"},
         {"postID", ""},
         {"message", ""},
         {"type_text", "فیلم"},
         {"release", "2016"},
         {"status", "0"},
         {"status_text", "در انتظار بررسی"},
         {"date", "1403/08/02"}},
        {{"ID", "302"},
         {"name", "The Expanse"},
         {"type", "1"},
         {"postID", ""},
         {"message", "این عنوان فعلا قابل انتشار نیست"},
         {"type_text", "سریال"},
         {"release", "2015"},
         {"status", "2"},
         {"status_text", "رد شد"},
         {"date", "1403/07/19"}},
        {{"ID", "303"},
         {"name", "سفر به ماه"},
         {"type", "2"},
         {"postID", "1234500"},
         {"message", "به سایت اضافه شد"},
         {"type_text", "فیلم"},
         {"release", "2020"},
         {"status", "1"},
         {"status_text", "قرار داده شد"},
         {"date", "1403/06/30"}},
        {{"ID", "304"},
         {"type", "2"},
         {"postID", ""},
         {"message", ""},
         {"type_text", "فیلم"},
         {"release", "2019"},
         {"status", "0"},
         {"status_text", "در انتظار بررسی"},
         {"date", "1403/06/11"}},
    });
}

std::string lower(std::string s)
{
    // tolower is undefined for negative values, so each char is passed as unsigned. In the default
    // C locale the bytes of Persian UTF-8 text come through unchanged.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Compares whole names with both title and titleEn, ignoring ASCII case: "ARRIVAL" equals
// "Arrival", but "Arriv" does not.
bool inCatalogue(const std::string &name)
{
    const std::string wanted = lower(name);
    for (const auto &t : demo::catalogue::titles())
        if (lower(t.title) == wanted || lower(t.titleEn) == wanted)
            return true;
    return false;
}

} // namespace

KIVOREL_DEMO_FEATURE(title_requests)
{
    // Being static, it is reached by the handlers without a capture, and it is never deleted, so
    // it stays valid for them until the process ends.
    static Requests *requests = new Requests;
    service.onReset([] {
        std::lock_guard lock(requests->mutex);
        requests->byUser.clear();
    });
    // The caller must hold the mutex for as long as it uses the returned reference, because a
    // reset clears the map it points into.
    const auto listOf = [](long long user) -> json & {
        auto it = requests->byUser.find(user);
        if (it == requests->byUser.end())
            it = requests->byUser.emplace(user, seed()).first;
        return it->second;
    };

    service.get(
        "getRequestsv2",
        [&service, listOf](const httplib::Request &req, httplib::Response &res) {
            const long long user = service.sessionUser(req).value_or(0);
            std::lock_guard lock(requests->mutex);
            demo::DemoService::sendJson(res, {{"status", true}, {"message", ""}, {"items", listOf(user)}});
        },
        demo::Access::Session);

    service.post(
        "createRequest",
        [&service, listOf](const httplib::Request &req, httplib::Response &res) {
            const long long user = service.sessionUser(req).value_or(0);
            const json body = demo::DemoService::jsonBody(req);
            // A missing key or a value that is not text gives an empty string, so a release sent
            // as the number 2016 fails the length check below.
            const auto text = [&body](const char *key) {
                const auto it = body.find(key);
                return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            const std::string title = text("title");
            const std::string type = text("type") == "1" ? "1" : "2";
            if (title.size() < 3 || text("release").size() < 2) {
                demo::DemoService::sendJson(res,
                                            {{"flag", false}, {"message", "فیلد های خواسته شده را مجدد بررسی نمایید"}});
                return;
            }
            if (inCatalogue(title)) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "این عنوان در سایت موجود است"}});
                return;
            }
            json stored;
            {
                std::lock_guard lock(requests->mutex);
                json &list = listOf(user);
                // With the four samples in place the first new request gets "404" and the next
                // "405". The list only grows until a reset, so an ID does not repeat within one
                // user's list.
                stored = {{"ID", std::to_string(400 + list.size())},
                          {"name", title},
                          {"type", type},
                          {"postID", ""},
                          {"message", ""},
                          {"type_text", type == "1" ? "سریال" : "فیلم"},
                          {"release", text("release")},
                          {"status", "0"},
                          {"status_text", "در انتظار بررسی"},
                          {"date", "1403/09/26"}};
                list.insert(list.begin(), stored);
            }
            // The user endpoint reports this count as req_count, so it has to rise with each
            // stored request.
            demo::account::with(service, user, [](demo::account::State &s) { ++s.reqCount; });
            demo::DemoService::sendJson(res, {{"flag", true},
                                              {"message", "درخواست شما با موفقیت ثبت شد"},
                                              {"request", stored}});
        },
        demo::Access::Session);
}
