/*
 * Answers two session-only endpoints over the user's marks: a POST that flips one title in the
 * wishlist, and a GET that returns a page of it. The GET passes "action=lists" on to the watch
 * lists feature before it reads paging. Otherwise it turns the stored ids into catalogue titles,
 * filters, sorts and then cuts out the page, so the totals describe the filtered list.
 */
#include "catalogue/catalogue.h"
#include "demo_service.h"
#include "list_filters.h"
#include "title_data.h"
#include "user_marks.h"
#include "watchlists.h"

// The signed-in user's wishlist: "addToWishList" puts a title in or takes it out.
KIVOREL_DEMO_FEATURE(wishlist)
{
    using nlohmann::json;
    service.post(
        "addToWishList",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const json body = demo::DemoService::jsonBody(req);
            std::string id;
            // A number and a string give the same id: 123 is dumped as "123".
            if (body.is_object() && body.contains("postID"))
                id = body["postID"].is_string() ? body["postID"].get<std::string>() : body["postID"].dump();
            const auto *title = demo::titles::find(id);
            if (!title) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "عنوان پیدا نشد"}});
                return;
            }
            // The flag is the state after the toggle, so a second identical request answers false.
            // The unchecked dereference relies on Access::Session below.
            const bool in = demo::marks::toggleWishlist(*service.sessionUser(req), title->postID);
            demo::DemoService::sendJson(res,
                                        {{"flag", in},
                                         {"message", in ? "به لیست علاقه‌مندی‌ها اضافه شد"
                                                        : "از لیست علاقه‌مندی‌ها حذف شد"}});
        },
        demo::Access::Session);

    service.get(
        "PrivateWatchListv2",
        [&service](const httplib::Request &req, httplib::Response &res) {
            if (req.get_param_value("action") == "lists") {
                demo::watchlists::savedLists(service, req, res);
                return;
            }
            // stoll throws on absent or non-numeric text, and page is read first: page=3 without
            // per_page gives 3 and 20, while a bad page leaves both defaults.
            long long page = 1, perPage = 20;
            try {
                page = std::max(1LL, std::stoll(req.get_param_value("page")));
                perPage = std::max(1LL, std::stoll(req.get_param_value("per_page")));
            } catch (...) {
            }
            const auto ids = req.get_param_value("action") == "wishlist"
                                 ? demo::marks::wishlist(*service.sessionUser(req))
                                 : std::vector<long long>{};
            const std::string base = demo::titles::baseOf(req);
            // The catalogue filters and order over the list; a title twice stays twice.
            std::vector<const demo::catalogue::Title *> kept;
            // Ids the catalogue does not know are dropped here and do not count.
            for (long long id : ids)
                if (const auto *t = demo::catalogue::find(id); t && demo::listing::filterOk(*t, req))
                    kept.push_back(t);
            if (req.has_param("sorder"))
                demo::listing::sortHits(kept, req.get_param_value("sorder"));
            json results = json::array();
            // With 31 titles and 20 per page, page 2 covers indexes 20 to 30; a page past the end
            // gives an empty array.
            for (long long i = (page - 1) * perPage; i < std::min<long long>(kept.size(), page * perPage); ++i)
                results.push_back(demo::catalogue::toSearchResult(*kept[std::size_t(i)], base));
            // Rounds up: (31 + 19) / 20 is 2. An empty list still reports one page.
            const long long total = std::max<long long>(1,
                                                        (static_cast<long long>(kept.size()) + perPage - 1) / perPage);
            demo::DemoService::sendJson(res, {{"totalpage", total},
                                              {"count", std::to_string(kept.size())},
                                              {"results", results}});
        },
        demo::Access::Session);
}
