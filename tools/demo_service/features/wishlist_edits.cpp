#include "catalogue/catalogue.h"
#include "demo_service.h"
#include "user_marks.h"
#include "watchlists.h"

// The wishlist page's delete ("removeFromWatchList") and, for tests and the demo, a
// wishlist of 30 titles with one of them listed twice on the first page.
namespace {

long long wishlistPostId(const nlohmann::json &body)
{
    const nlohmann::json id = body.is_object() ? body.value("postID", nlohmann::json()) : nlohmann::json();
    try {
        return id.is_string() ? std::stoll(id.get<std::string>()) : id.is_number_integer() ? id.get<long long>() : 0;
    } catch (...) {
        return 0;
    }
}

std::vector<long long> seededWishlist()
{
    namespace cat = demo::catalogue;
    std::vector<long long> ids;
    for (std::size_t i = 0; ids.size() < 30; ++i)
        ids.push_back(cat::titles()[(i * 5 + 2) % cat::titles().size()].postId);
    // The service sometimes lists one title twice.
    ids.insert(ids.begin() + 4, ids[1]);
    return ids;
}

} // namespace

KIVOREL_DEMO_FEATURE(wishlist_edits)
{
    using nlohmann::json;
    service.post(
        "removeFromWatchList",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long postId = wishlistPostId(demo::DemoService::jsonBody(req));
            if (!demo::marks::removeFromWishlist(*service.sessionUser(req), postId)) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "این عنوان در لیست نشان شده ها نیست"}});
                return;
            }
            demo::DemoService::sendJson(res, {{"flag", true}, {"message", "از لیست نشان شده ها حذف شد"}});
        },
        demo::Access::Session);

    // {"user": id}: that user's wishlist becomes the seeded one, and the user has saved
    // five of the users' lists.
    service.controlPost("seed_wishlist", [](const httplib::Request &req, httplib::Response &res) {
        const json body = demo::DemoService::jsonBody(req);
        const long long user = body.is_object() ? body.value("user", 0LL) : 0LL;
        demo::marks::setWishlist(user, seededWishlist());
        demo::watchlists::saveArchiveLists(user, 5);
        demo::DemoService::sendJson(res, {{"ok", true}});
    });
}
