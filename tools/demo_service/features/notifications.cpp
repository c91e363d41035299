/*
 * Lists a user's messages with an unread count and marks single messages as read. The messages
 * themselves are constants; only the read flags change, kept per user in a map under one mutex.
 * Both handlers find the user from the session, take the lock and reach the flags through the same
 * lookup, so a mark shows in that user's next list.
 */
#include "demo_service.h"

#include <map>
#include <mutex>

// The signed-in user's notifications and their mark-as-read. Every user starts with
// the same messages, two of them read; a mark lasts until the service stops.
namespace {

using nlohmann::json;

struct Message {
    const char *id;
    const char *title;
    const char *date;
    const char *content;
    bool seen;
};

constexpr Message kMessages[] = {
    {"901", "فصل تازه منتشر شد", "1403/08/21", "فصل دوم سریال «دریا» اکنون با زیرنویس فارسی در دسترس است.", false},
    {"902", "تمدید اشتراک", "1403/08/18",
     "اشتراک شما تا ده روز دیگر به پایان می رسد؛ برای تمدید به بخش خرید اشتراک بروید.", false},
    {"903", "پخش آنلاین با کیفیت بالاتر", "1403/08/10", "اکنون می توانید فیلم ها را با کیفیت ۱۰۸۰ تماشا کنید.", true},
    {"904", "فیلم های دوبله هفته", "1403/08/02", "پنج فیلم دوبله تازه به آرشیو افزوده شد.", false},
    {"905", "خوش آمدید", "1403/07/28", "از اینکه به ما پیوستید سپاسگزاریم. تماشای خوبی داشته باشید!", true},
};

std::mutex g_notificationsMutex;
std::map<long long, std::map<std::string, bool>> g_seen; // user -> id -> read

// Call with g_notificationsMutex held, and use the result only while it is. A user's first call
// copies the starting flags from kMessages, so 903 and 905 begin as read. Adding other users later
// does not move the entry, as std::map keeps references valid.
std::map<std::string, bool> &seenOf(long long user)
{
    auto it = g_seen.find(user);
    if (it == g_seen.end()) {
        std::map<std::string, bool> flags;
        for (const auto &m : kMessages)
            flags[m.id] = m.seen;
        it = g_seen.emplace(user, std::move(flags)).first;
    }
    return it->second;
}

} // namespace

KIVOREL_DEMO_FEATURE(notifications)
{
    service.get(
        "notifications",
        [&service](const httplib::Request &req, httplib::Response &res) {
            // The dereference needs a session, which is why the route is registered with
            // Access::Session.
            const long long user = *service.sessionUser(req);
            std::lock_guard lock(g_notificationsMutex);
            const auto &flags = seenOf(user);
            json items = json::array();
            int unread = 0;
            for (const auto &m : kMessages) {
                // at() finds an entry for each message because seenOf() fills the map from this
                // same array. A new user gets a count of 3: 901, 902 and 904.
                const bool seen = flags.at(m.id);
                unread += seen ? 0 : 1;
                items.push_back(
                    {{"ID", m.id}, {"title", m.title}, {"date", m.date}, {"content", m.content}, {"seen", seen}});
            }
            demo::DemoService::sendJson(res, {{"avatar", nullptr}, {"count", unread}, {"items", items}});
        },
        demo::Access::Session);

    service.post(
        "notification_read",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long user = *service.sessionUser(req);
            const json body = demo::DemoService::jsonBody(req);
            // value() throws on anything but an object, hence the test first. A missing id becomes
            // null and is refused below.
            const json id = body.is_object() ? body.value("notification_id", json()) : json();
            std::lock_guard lock(g_notificationsMutex);
            auto &flags = seenOf(user);
            // Ids are compared as text, so the number 901 is refused while "901" is found. find()
            // is used because operator[] would add an entry for an unknown id.
            const auto it = id.is_string() ? flags.find(id.get<std::string>()) : flags.end();
            if (it == flags.end()) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "اعلان مورد نظر پیدا نشد"}});
                return;
            }
            // Marking a message that is already read succeeds again and changes nothing.
            it->second = true;
            demo::DemoService::sendJson(res, {{"flag", true}, {"message", "اعلان خوانده شد"}});
        },
        demo::Access::Session);
}
