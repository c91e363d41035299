/*
 * Registers two GET and two POST routes that share one path: take a post id from the request, look
 * it up with find, and hand the title to a builder that makes the JSON. The catalogue is loaded
 * before the routes are registered, since each handler starts with that lookup. The handlers keep
 * no state of their own; what varies by user comes from the session user read on each request.
 */
#include "demo_service.h"
#include "title_data.h"

// A title's page: its record, streaming record, download links and comments, all for
// every title of the demo catalogue. Unknown post ids answer 404.
KIVOREL_DEMO_FEATURE(title_details)
{
    using nlohmann::json;
    demo::titles::load();

    // Handlers run after this function has returned, so they capture this lambda and bodyId by
    // copy; only the service is held by reference and must outlive them.
    auto notFound = [](httplib::Response &res) {
        demo::DemoService::sendJson(res, {{"status", false}, {"message", "عنوان پیدا نشد"}}, 404);
    };
    // The id of a POST body: the client sends it as text.
    auto bodyId = [](const httplib::Request &req) {
        const json body = demo::DemoService::jsonBody(req);
        if (!body.is_object() || !body.contains("post_id"))
            return std::string();
        // A numeric id is turned into text, so 42 and "42" both reach find as 42. Calling get on a
        // number would throw.
        return body["post_id"].is_string() ? body["post_id"].get<std::string>() : body["post_id"].dump();
    };

    service.get("single", [&service, notFound](const httplib::Request &req, httplib::Response &res) {
        const auto *title = demo::titles::find(req.get_param_value("post_id"));
        if (!title)
            return notFound(res);
        demo::DemoService::sendJson(res, demo::titles::titleRecord(*title, demo::titles::baseOf(req),
                                                                   service.sessionUser(req)));
    });

    // Streaming needs a session: the play button asks for one first.
    service.post(
        "getonlineplay",
        [&service, notFound, bodyId](const httplib::Request &req, httplib::Response &res) {
            const auto *title = demo::titles::find(bodyId(req));
            if (!title)
                return notFound(res);
            demo::DemoService::sendJson(res, demo::titles::onlinePlay(*title, demo::titles::baseOf(req),
                                                                      service.sessionUser(req)));
        },
        demo::Access::Session);

    service.post("getdllinks", [&service, notFound, bodyId](const httplib::Request &req, httplib::Response &res) {
        const auto *title = demo::titles::find(bodyId(req));
        if (!title)
            return notFound(res);
        // Only whether a session user exists is passed on, so the links can't depend on who it is.
        demo::DemoService::sendJson(res, demo::titles::downloadLinks(*title, demo::titles::baseOf(req),
                                                                     service.sessionUser(req).has_value()));
    });

    service.get("comments", [](const httplib::Request &req, httplib::Response &res) {
        const auto *title = demo::titles::find(req.get_param_value("post_id"));
        if (!title) {
            // An unknown title gives an empty list here, not the 404 of the other routes.
            demo::DemoService::sendJson(res, json::array());
            return;
        }
        long long page = 1, perPage = 5;
        try {
            // The order matters: a missing or non-numeric page throws before per_page is read, so
            // per_page=20 alone still gives page 1 with 5 comments, while page=3 alone gives page
            // 3 with 5.
            page = std::stoll(req.get_param_value("page"));
            perPage = std::stoll(req.get_param_value("per_page"));
        } catch (...) {
        }
        demo::DemoService::sendJson(res, demo::titles::comments(*title, page, perPage));
    });
}
