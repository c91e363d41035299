#include "demo_service.h"
#include "title_data.h"

#include <cmath>

// Subscription plans, discount codes and the payment history of the demo accounts.
KIVOREL_DEMO_FEATURE(plans)
{
    using nlohmann::json;

    service.get("buyPlans", [&service](const httplib::Request &req, httplib::Response &res) {
        json plans = service.fixture("plans.json");
        // The payment page's address; the checkout appends "&action=...&plan=...".
        plans["domain"] = demo::titles::baseOf(req) + "payment?source=app";
        if (service.sessionUser(req)) {
            plans["subscription_message"] = "اشتراک شما تا ۱۲ روز دیگر فعال است";
            plans["subscription_date"] = "1403/03/01";
            plans["subscription_status"] = "active";
        }
        demo::DemoService::sendJson(res, plans);
    });

    // Codes: "KIVOREL20" takes 20% off the chosen plan; anything else is refused.
    service.post("discount", [&service](const httplib::Request &req, httplib::Response &res) {
        const json body = demo::DemoService::jsonBody(req);
        const std::string code = body.value("code", std::string());
        const std::string planId = body.value("planID", std::string());
        if (code != "KIVOREL20") {
            demo::DemoService::sendJson(res, {{"success", false}, {"message", "کد تخفیف معتبر نیست"}});
            return;
        }
        long long price = 0;
        const json catalogue = service.fixture("plans.json");
        for (const auto &p : catalogue["plans"]) {
            if (p.value("ID", std::string()) == planId)
                price = std::llround(p["price"].get<double>());
        }
        const long long discount = price / 5;
        // The service wraps the payload in "data" and sends the amounts as text.
        demo::DemoService::sendJson(res, {{"data",
                                           {{"success", "true"},
                                            {"newamount", std::to_string(price - discount)},
                                            {"newdiscount", std::to_string(discount)},
                                            {"code", code},
                                            {"percentage", 20},
                                            {"message", "کد تخفیف با موفقیت اعمال شد"}}}});
    }, demo::Access::Session);

    // 45 payments for the fixture account, none for the others; 20 a page.
    service.get("getUserTransactions", [&service](const httplib::Request &req, httplib::Response &res) {
        const long long user = service.sessionUser(req).value_or(0);
        const long long total = user == 42 ? 45 : 0;
        long long page = 1, perPage = 20;
        try {
            page = std::max(1LL, std::stoll(req.get_param_value("page")));
            perPage = std::max(1LL, std::stoll(req.get_param_value("per_page")));
        } catch (...) {
        }
        json rows = json::array();
        for (long long n = (page - 1) * perPage; n < std::min(total, page * perPage); ++n) {
            const bool paid = n % 6 != 5;
            rows.push_back({{"amount", std::to_string(120000 + (n % 4) * 105000)},
                            {"status_text", paid ? "پرداخت موفق" : "ناموفق"},
                            {"status_color", paid ? "#25AC2C" : "#E53935"},
                            {"code", "KV-" + std::to_string(880000 + n)},
                            {"date", "1403/" + std::to_string(1 + n % 12) + "/" + std::to_string(1 + n % 28)}});
        }
        const long long pages = (total + perPage - 1) / perPage;
        demo::DemoService::sendJson(res, {{"totalpage", pages}, {"results", rows}});
    }, demo::Access::Session);
}
