/*
 * Handles two posts that act for the session's user. Sending a comment checks the body's shape,
 * then the title, then the parent, and answers with a finished comment object that is not stored
 * here. Voting checks the comment and the vote type, then leaves the counting to demo::marks and
 * sends back the counts it returns. The one piece of state in this code is the counter for new
 * comment ids.
 */
#include "demo_service.h"
#include "title_data.h"
#include "user_marks.h"

#include <atomic>

// Sending a comment or a reply (held for review, so the list does not change) and the
// signed-in user's votes on comments.
KIVOREL_DEMO_FEATURE(comments)
{
    using nlohmann::json;
    // Shared by all calls of the handler and atomic, so two comments sent at the same time get
    // different ids. The first gets 900000000, the next 900000001; a refused comment uses none.
    static std::atomic<long long> nextId{900000000};

    service.post(
        "sendComment",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const json body = demo::DemoService::jsonBody(req);
            // The order of the tests matters: the body must be known to be an object before
            // contains() helps, and a key must be known to exist before it is read, since [] on a
            // const json may not be used with a missing key. "responseID" may be absent but not of
            // another type.
            const bool wellFormed = body.is_object() && body.contains("comment_content")
                                    && body["comment_content"].is_string() && body.contains("spoil")
                                    && body["spoil"].is_number_integer() && body.contains("post_id")
                                    && body["post_id"].is_string()
                                    && (!body.contains("responseID") || body["responseID"].is_string());
            // The lookup runs just for a well-formed body, so the single null test below covers
            // both a bad body and an unknown title.
            const auto *title = wellFormed ? demo::titles::find(body["post_id"].get<std::string>()) : nullptr;
            if (!title) {
                demo::DemoService::sendJson(res, {{"code", "bad_request"},
                                                  {"message", "دیدگاه ارسال نشد: اطلاعات ناقص است"}});
                return;
            }
            // Stays 0 for a comment that answers no other.
            long long parent = 0;
            if (body.contains("responseID")) {
                try {
                    parent = std::stoll(body["responseID"].get<std::string>());
                } catch (...) {
                    // Sends an id that is not a number into the same refusal as an unknown one.
                    parent = -1;
                }
                // stoll reads "12abc" as 12, so the number alone proves little; the lookup gets
                // the full text as it was sent.
                if (parent < 0 || !demo::titles::commentBaseCounts(body["responseID"].get<std::string>())) {
                    demo::DemoService::sendJson(
                        res, {{"code", "no_parent"},
                              {"message", "دیدگاهی که به آن پاسخ می‌دهید پیدا نشد"}});
                    return;
                }
            }
            // The optional is read without a test, so this route relies on being registered with
            // Access::Session.
            const long long user = *service.sessionUser(req);
            // Text and spoiler mark go back as they came, while the parent goes out as a number
            // although the request carries it as a string.
            demo::DemoService::sendJson(
                res, {
                         {"code", "comment_held"},
                         {"message",
                          "دیدگاه شما ثبت شد و پس از بررسی نمایش داده می‌شود"},
                         {"data", {{"status", 200}}},
                         {"flag", true},
                         {"comment",
                          {{"commentID", nextId++},
                           {"comment_author", user == 42 ? "سارا محمدی" : "کاربر"},
                           {"comment_content", body["comment_content"]},
                           {"comment_parent", parent},
                           {"spoil", body["spoil"]},
                           {"replayname", ""},
                           {"comment_date", "1405/09/26"},
                           {"comment_like", 0},
                           {"comment_dislike", 0},
                           {"VideoRate", 0}}},
                     });
        },
        demo::Access::Session);

    service.post(
        "commentLike",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const json body = demo::DemoService::jsonBody(req);
            // A missing id, or one that is not a string, becomes empty text and is left to the
            // lookup below to judge.
            const std::string id = body.is_object() && body.contains("comment_id") && body["comment_id"].is_string()
                                       ? body["comment_id"].get<std::string>()
                                       : std::string();
            const std::string type = body.is_object() ? body.value("type", std::string()) : std::string();
            const auto base = demo::titles::commentBaseCounts(id);
            if (!base || (type != "comment_like" && type != "comment_dislike")) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "دیدگاه پیدا نشد"}});
                return;
            }
            // The type is one of two by now, so anything but "comment_like" means a dislike. The
            // base counts go along because the returned pair holds the totals to show, not the
            // change.
            const auto [like, dislike] = demo::marks::voteComment(*service.sessionUser(req), id, type == "comment_like",
                                                                  base->first, base->second);
            demo::DemoService::sendJson(res, {{"flag", true}, {"comment_like", like}, {"comment_dislike", dislike}});
        },
        demo::Access::Session);
}
