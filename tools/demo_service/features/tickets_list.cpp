/*
 * Answers "Tickets" with one page of the signed-in user's tickets, in the order the account state
 * holds them.
 */
#include "account_state.h"

#include <algorithm>

// The user's support tickets, newest first, paged.
KIVOREL_DEMO_FEATURE(tickets_list)
{
    service.get(
        "Tickets",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            long long page = 1, perPage = 10;
            try {
                // Read in order: a page that is missing or not a number leaves both defaults,
                // while a bad per_page leaves only its own. Values below 1 become 1.
                page = std::max(1LL, std::stoll(req.get_param_value("page")));
                perPage = std::max(1LL, std::stoll(req.get_param_value("per_page")));
            } catch (...) {
            }
            const auto rows = demo::account::with(service, userId, [page, perPage](demo::account::State &s) {
                nlohmann::json out = nlohmann::json::array();
                const long long total = static_cast<long long>(s.tickets.size());
                // With 12 tickets and 10 a page, page 2 covers n = 10 and 11. Page 3 would start
                // at 20, past the total, and gives an empty array.
                for (long long n = (page - 1) * perPage; n < std::min(total, page * perPage); ++n) {
                    const auto &t = s.tickets[std::size_t(n)];
                    out.push_back({{"ID", t.id},
                                   {"title", t.title},
                                   {"status", t.status},
                                   {"date", t.date},
                                   {"status_text", {{"text", t.statusText}, {"status_code", t.statusCode}}},
                                   {"depart", t.depart},
                                   {"depart_name", t.departName}});
                }
                return out;
            });
            demo::DemoService::sendJson(res, rows);
        },
        demo::Access::Session);
}
