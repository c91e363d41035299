/*
 * Answers a vote on a title with the user's resulting status and the title's like figures. The
 * request is checked first, then the shared marks store applies the toggle, and the figures are
 * read last.
 */
#include "demo_service.h"
#include "title_data.h"
#include "user_marks.h"

// The signed-in user's vote on a title: the same vote again takes it back.
KIVOREL_DEMO_FEATURE(title_votes)
{
    service.get(
        "likeDisLikePost",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const auto *title = demo::titles::find(req.get_param_value("postID"));
            const std::string act = req.get_param_value("act");
            if (!title || (act != "like" && act != "dislike")) {
                demo::DemoService::sendJson(res, {{"status", false}, {"message", "درخواست نامعتبر است"}});
                return;
            }
            const long long user = *service.sessionUser(req);
            // Any act but "dislike" counts as a like in vote, so the check above must refuse other
            // words. Voting before the figures are computed lets them take the new vote in.
            const std::string status = demo::marks::vote(user, title->postID, act);
            demo::DemoService::sendJson(res, {{"status", true},
                                              {"data",
                                               {{"like_status", status},
                                                {"percent_like", demo::titles::percentLike(*title)},
                                                {"count_total", demo::titles::likeDisCount(*title)}}}});
        },
        demo::Access::Session);
}
