#include "demo_service.h"
#include "title_data.h"

#include <map>
#include <mutex>
#include <string>

// The player preferences stored per account, the pre-roll adverts of the titles and
// the adverts' view reports.
namespace {

using nlohmann::json;

struct Store {
    std::mutex mutex;
    std::map<long long, json> byUser; // the preferences each user saved last
};

Store &store()
{
    static Store s;
    return s;
}

const char *const kSaveKeys[] = {"quality", "subtitle", "size_subtitle", "bg_subtitle", "color_subtitle", "type"};

std::string withBase(std::string text, const std::string &base)
{
    for (std::size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}", at + base.size()))
        text.replace(at, 6, base);
    return text;
}

} // namespace

namespace demo::ads {

// Which advert a title gets, by its place in the catalogue: from place 40 on, places
// 6k + 4 a skippable one and 6k + 5 a non-skippable one for its kind; none otherwise, so
// the titles the home rows and the history open first play at once.
constexpr int kFirstWithAdverts = 40;
enum class Kind { None, Skippable, Fixed };
Kind kindOf(const demo::titles::Title &t)
{
    if (t.index < kFirstWithAdverts)
        return Kind::None;
    if (t.index % 6 == 4)
        return Kind::Skippable;
    if (t.index % 6 == 5)
        return Kind::Fixed;
    return Kind::None;
}

} // namespace demo::ads

KIVOREL_DEMO_FEATURE(player_settings)
{
    service.post(
        "get_user_player_setting",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long user = *service.sessionUser(req);
            json body = service.fixture("get_user_player_setting.json");
            {
                std::lock_guard lock(store().mutex);
                if (const auto it = store().byUser.find(user); it != store().byUser.end())
                    for (const auto &[key, value] : it->second.items())
                        body[key] = value;
            }
            demo::DemoService::sendJson(res, body);
        },
        demo::Access::Session);

    // Every change sends all six values; one missing is refused, so nothing half-stored.
    service.get(
        "save_user_player_setting",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long user = *service.sessionUser(req);
            json saved = json::object();
            for (const char *key : kSaveKeys) {
                if (!req.has_param(key)) {
                    demo::DemoService::sendJson(res, {{"flag", false},
                                                      {"message", std::string("مقدار ") + key + " فرستاده نشده است"}});
                    return;
                }
                saved[key] = req.get_param_value(key);
            }
            const std::string quality = saved["quality"];
            if (quality != "0" && quality != "1" && quality != "2") {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "کیفیت انتخاب شده معتبر نیست"}});
                return;
            }
            {
                std::lock_guard lock(store().mutex);
                store().byUser[user] = saved;
            }
            demo::DemoService::sendJson(res, {{"flag", true}, {"message", "تنظیمات ذخیره شد"}});
        },
        demo::Access::Session);

    service.onReset([] {
        std::lock_guard lock(store().mutex);
        store().byUser.clear();
    });

    service.get("ads", [&service](const httplib::Request &req, httplib::Response &res) {
        if (!req.has_param("post_id")) {
            demo::DemoService::sendJson(res, {{"status", false}, {"message", "شناسه عنوان لازم است"}}, 400);
            return;
        }
        const auto *title = demo::titles::find(req.get_param_value("post_id"));
        const auto kind = title ? demo::ads::kindOf(*title) : demo::ads::Kind::None;
        if (kind == demo::ads::Kind::None) {
            demo::DemoService::sendJson(res, json::array());
            return;
        }
        // The letter case of a typed advert differs from the client's content type on purpose.
        std::string text = withBase(service.fixture("ads.json").dump(), demo::titles::baseOf(req));
        const std::string typeMark = "{type}";
        if (const auto at = text.find(typeMark); at != std::string::npos)
            text.replace(at, typeMark.size(), title->isSeries() ? "Series" : "Movie");
        const json all = json::parse(text);
        json out = json::array();
        if (kind == demo::ads::Kind::Skippable) {
            out.push_back(all[1]); // inactive, never shown
            out.push_back(all[0]);
        } else {
            out.push_back(all[2]);
            out.push_back(all[0]); // fits too, but comes later
        }
        demo::DemoService::sendJson(res, out);
    });

    service.post(
        "adsViews",
        [](const httplib::Request &req, httplib::Response &res) {
            const json body = demo::DemoService::jsonBody(req);
            if (!body.is_object() || !body.contains("ads_name") || !body["ads_name"].is_string()) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "نام تبلیغ لازم است"}}, 400);
                return;
            }
            demo::DemoService::sendJson(res, {{"flag", true}});
        },
        demo::Access::Session);
}
