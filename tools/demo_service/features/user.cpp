#include "account_state.h"
#include "purchases.h"
#include "user_marks.h"
#include "watchlists.h"

// The signed-in user's summary for the side bar's user box and the dashboard: the
// fixture's subscription, with the name, the e-mail state and the counts of the
// account's state.
KIVOREL_DEMO_FEATURE(user)
{
    service.get(
        "user",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            nlohmann::json body = service.fixture("user.json");
            demo::account::with(service, userId, [&body, userId](demo::account::State &s) {
                body["userID"] = userId;
                if (!s.displayName.empty())
                    body["display_name"] = s.displayName;
                body["status_email_confirm"] = s.emailConfirmed ? "active" : "pending";
                body["req_count"] = s.reqCount;
                body["count_watchlist"] = std::to_string(demo::watchlists::ownCount(userId));
                body["count_transactions"] = std::to_string(s.transactionsCount);
                body["count_wishlist"] = std::to_string(demo::marks::wishlist(userId).size());
            });
            demo::purchases::applyToUser(service, userId, body);
            demo::DemoService::sendJson(res, body);
        },
        demo::Access::Session);
}
