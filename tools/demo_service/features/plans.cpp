/*
 * Answers three requests around paying: the plans on offer, the price after a discount code and a
 * paged payment history. The plan list and the discount both read prices from the same fixture, so
 * their amounts agree. The history joins the purchases recorded for the user with generated rows,
 * which depend only on their position and so come out the same on each call.
 */
#include "demo_service.h"
#include "purchases.h"
#include "title_data.h"

#include <cmath>
#include <ctime>

// Subscription plans, discount codes and the payment history of the demo accounts.
KIVOREL_DEMO_FEATURE(plans)
{
    using nlohmann::json;

    service.get("buyPlans", [&service](const httplib::Request &req, httplib::Response &res) {
        // The changes below go into this local value, so they do not build up from one request to
        // the next.
        json plans = service.fixture("plans.json");
        // The payment page's address; the checkout appends "&action=...&plan=...".
        plans["domain"] = demo::titles::baseOf(req) + "payment?source=app";
        // The offer ends three days and five hours from now, in epoch seconds.
        for (auto &p : plans["plans"])
            if (p.value("offer", false))
                p["offer_date"] = std::to_string(std::time(nullptr) + 3 * 86400 + 5 * 3600);
        // The session is optional here: without one the plans are still sent, just without the
        // subscription fields.
        if (service.sessionUser(req)) {
            plans["subscription_message"] = "اشتراک شما تا ۱۲ روز دیگر فعال است";
            plans["subscription_date"] = "1403/03/01";
            plans["subscription_status"] = "active";
        }
        demo::DemoService::sendJson(res, plans);
    });

    // Codes: "KIVOREL20" takes 20% off the chosen plan; anything else is refused.
    service.post(
        "discount",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const json body = demo::DemoService::jsonBody(req);
            const std::string code = body.value("code", std::string());
            const std::string planId = body.value("planID", std::string());
            if (code != "KIVOREL20") {
                demo::DemoService::sendJson(res, {{"success", false}, {"message", "کد تخفیف معتبر نیست"}});
                return;
            }
            // Stays 0 if no plan has the requested ID, and both amounts are then "0".
            long long price = 0;
            const json catalogue = service.fixture("plans.json");
            for (const auto &p : catalogue["plans"]) {
                if (p.value("ID", std::string()) == planId)
                    price = std::llround(p["price"].get<double>());
            }
            // A fifth is the 20 percent reported below. Whole-number division rounds the discount
            // down, and the new amount is the remainder, so the two add up to the price: 99999
            // gives 19999 and 80000.
            const long long discount = price / 5;
            // The service wraps the payload in "data" and sends the amounts as text.
            demo::DemoService::sendJson(res, {{"data",
                                               {{"success", "true"},
                                                {"newamount", std::to_string(price - discount)},
                                                {"newdiscount", std::to_string(discount)},
                                                {"code", code},
                                                {"percentage", 20},
                                                {"message", "کد تخفیف با موفقیت اعمال شد"}}}});
        },
        demo::Access::Session);

    // This run's payments first, then 45 older ones for the fixture account; 20 a page.
    service.get(
        "getUserTransactions",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long user = service.sessionUser(req).value_or(0);
            long long page = 1, perPage = 20;
            // The order matters when a value is missing or unreadable. A bad "page" skips the
            // second line too, leaving page 1 with 20 rows; a bad "per_page" keeps the page
            // already read.
            try {
                page = std::max(1LL, std::stoll(req.get_param_value("page")));
                perPage = std::max(1LL, std::stoll(req.get_param_value("per_page")));
            } catch (...) {
            }
            json all = json::array();
            for (const auto &p : demo::purchases::recorded(service, user))
                all.push_back({{"amount", p.amount},
                               {"status_text", p.statusText},
                               {"status_color", p.statusColor},
                               {"code", p.code},
                               {"date", p.date}});
            const long long older = user == 42 ? 45 : 0;
            static const char *kStates[][2] = {{"پرداخت موفق", "green"},
                                               {"در انتظار تایید", "yellow"},
                                               {"ناموفق", "red"}};
            for (long long n = 0; n < older; ++n) {
                // In each run of six rows the first four are paid, the fifth is waiting and the
                // sixth failed. The 45 rows hold 31, 7 and 7 of them.
                const auto &state = kStates[n % 6 == 5 ? 2 : n % 6 == 4 ? 1 : 0];
                char date[32];
                // Spreads the rows over hours 8 to 21, twelve months and days 1 to 28. Row 0 reads
                // "08:00 - 1403/01/01" and row 13 "21:31 - 1403/02/14"; these 18 characters fit
                // the buffer.
                std::snprintf(date, sizeof date, "%02lld:%02lld - 1403/%02lld/%02lld", 8 + n % 14, (n * 7) % 60,
                              1 + n % 12, 1 + n % 28);
                // Amounts repeat every four rows: 120000, 225000, 330000, 435000.
                all.push_back({{"amount", std::to_string(120000 + (n % 4) * 105000)},
                               {"status_text", state[0]},
                               {"status_color", state[1]},
                               {"code", "KV-" + std::to_string(880000 + n)},
                               {"date", date}});
            }
            const long long total = static_cast<long long>(all.size());
            json rows = json::array();
            // With 45 rows and 20 a page, page 3 covers indexes 40 to 44. A page past the end
            // yields no rows.
            for (long long n = (page - 1) * perPage; n < std::min(total, page * perPage); ++n)
                rows.push_back(all[std::size_t(n)]);
            // Rounds up, so 45 rows make 3 pages. An empty history has 0 pages.
            const long long pages = (total + perPage - 1) / perPage;
            demo::DemoService::sendJson(res, {{"totalpage", pages}, {"results", rows}});
        },
        demo::Access::Session);
}
