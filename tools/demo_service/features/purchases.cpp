/*
 * Serves a browser payment flow and remembers its outcome for each user. The "payment" page puts
 * the plan, user, code and gateway into its two links; "paymentDone" works the amount out again
 * from them and records a payment, "paymentCancel" records nothing, and both redirect to the app
 * with a status. Payments sit in one Store per service, guarded by its mutex and emptied by the
 * service's reset. recorded() hands out a copy, which applyToUser() folds into a user's summary.
 */
#include "purchases.h"

#include "account_state.h"
#include "title_data.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <mutex>

namespace demo::purchases {

namespace {

// The mutex guards byUser. Each list is newest first, because record() inserts at the front.
struct Store {
    std::mutex mutex;
    std::map<long long, std::vector<Payment>> byUser;
};

// Finds or makes the service's Store. The guard covers only the table of stores, so callers still
// lock the returned store's own mutex before they touch byUser.
Store &store(DemoService &service)
{
    static std::map<DemoService *, Store *> stores;
    static std::mutex guard;
    std::lock_guard lock(guard);
    auto &s = stores[&service];
    if (!s) {
        s = new Store;
        Store *made = s;
        // Registered in the branch that makes the store, so once per service. It empties the store
        // in place, since references handed out earlier point at the same object.
        service.onReset([made] {
            std::lock_guard l(made->mutex);
            made->byUser.clear();
        });
    }
    return *s;
}

// Formats in the process's local time zone. The text must fit 64 bytes with its end mark, which
// the formats used here do. localtime_r fills a local tm, so request threads don't share
// localtime's static buffer.
std::string stamp(const char *format, std::time_t t)
{
    char out[64];
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(out, sizeof out, format, &tm);
    return out;
}

// The price the payment page charges: the code's 20 % off the full price, else the
// reduced or offer price the plans page shows.
long long amountOf(const nlohmann::json &plan, const std::string &code)
{
    const long long price = std::llround(plan.value("price", 0.0));
    // The fifth is a whole-number division, so the discount is rounded down: 99 gives 99 - 19 =
    // 80.
    if (code == "KIVOREL20")
        return price - price / 5;
    // Zero or a missing value means no reduced price, and then the offer isn't looked at either.
    const long long disprice = std::llround(plan.value("disprice", 0.0));
    if (disprice == 0)
        return price;
    if (plan.value("offer", false)) {
        // The offer price is stored as text. Text that doesn't start with a number makes stoll
        // throw, and a JSON number makes value() throw; both fall back to the reduced price.
        try {
            return std::stoll(plan.value("offer_price", std::string("0")));
        } catch (...) {
            return disprice;
        }
    }
    return disprice;
}

std::string query(const httplib::Request &req, const char *key)
{
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

// Makes text fit for element content and double-quoted attributes. Single quotes pass unchanged,
// so don't use it inside a single-quoted attribute.
std::string escape(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Percent-encodes byte by byte, so a space becomes %20 and a two-byte UTF-8 letter becomes two
// groups. The unsigned char matters: a negative char would be invalid for isalnum and would give a
// negative index into hex.
std::string encode(const std::string &text)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Puts a comma where the digits left are a multiple of three: 1234567 has 6 left at i = 1 and 3 at
// i = 4, giving 1,234,567. The test i > 0 keeps 123456 from starting with a comma. Expects zero or
// more, as a minus sign would count as a digit.
std::string withCommas(long long v)
{
    std::string digits = std::to_string(v);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

void record(DemoService &service, long long userId, Payment payment)
{
    auto &s = store(service);
    std::lock_guard lock(s.mutex);
    auto &list = s.byUser[userId];
    list.insert(list.begin(), std::move(payment));
}

// Copies the list under the lock, so the caller can walk it freely. It uses find, so that asking
// about a user without payments adds no entry.
std::vector<Payment> recorded(DemoService &service, long long userId)
{
    auto &s = store(service);
    std::lock_guard lock(s.mutex);
    const auto it = s.byUser.find(userId);
    return it == s.byUser.end() ? std::vector<Payment>{} : it->second;
}

// Expects an object, and leaves it untouched when the user has no payments. An already active
// subscription keeps its dates, and only its count grows.
void applyToUser(DemoService &service, long long userId, nlohmann::json &body)
{
    const auto paid = recorded(service, userId);
    if (paid.empty())
        return;
    long long count = 0;
    try {
        count = std::stoll(body.value("count_transactions", std::string("0")));
    } catch (...) {
    }
    body["count_transactions"] = std::to_string(count + static_cast<long long>(paid.size()));
    long long days = 0;
    for (const auto &p : paid)
        days += p.days;
    // The days of all payments add up, so plans of 30 and 90 days end 120 days after this call.
    if (body.value("subscription_status", std::string()) != "active") {
        const std::time_t end = std::time(nullptr) + std::time_t(days * 86400);
        body["subscription_status"] = "active";
        body["subscription_message"] = "اشتراک شما فعال است";
        body["subscription_date"] = stamp("%Y-%m-%d %H:%M:%S", end);
        body["subscription_date_timestamps"] = (long long)end;
        // "time" is the whole span in seconds, 2592000 for 30 days. The smaller units are zero
        // because plans are counted in whole days.
        body["user_expiration_time"] = {{"d", days}, {"h", 0}, {"m", 0}, {"s", 0}, {"time", days * 86400}};
        body["subscription_percentage"] = 100;
    }
}

} // namespace demo::purchases

// The payment page the checkout opens in the browser: the plan, the amount and the gateway,
// with "پرداخت", which records the payment and returns to the app, and "انصراف".
KIVOREL_DEMO_FEATURE(payment_page)
{
    using namespace demo::purchases;
    using nlohmann::json;
    service.get("payment", [&service](const httplib::Request &req, httplib::Response &res) {
        const std::string planId = query(req, "plan");
        const std::string gatewayKey = query(req, "gateway_key");
        const std::string code = query(req, "code");
        // The const catalogue is indexed below without a check, so plans.json must have both
        // "plans" and "gateways".
        const json catalogue = service.fixture("plans.json");
        // Stays null when no ID matches, which the 404 below relies on. The loop runs to the end,
        // so the last of several equal IDs counts.
        json plan;
        for (const auto &p : catalogue["plans"])
            if (p.value("ID", std::string()) == planId)
                plan = p;
        std::string gateway = gatewayKey;
        for (const auto &g : catalogue["gateways"])
            if (g.value("key", std::string()) == gatewayKey)
                gateway = g.value("name", gatewayKey);
        if (plan.is_null() || query(req, "action") != "buy_subscriptions_application") {
            res.status = 404;
            res.set_content("<html dir=\"rtl\"><body><h1>پلن یافت نشد</h1></body></html>", "text/html; charset=utf-8");
            return;
        }
        // Shared by both links. Encoding keeps an "&" or "=" inside a value from splitting the
        // query.
        const std::string pass = "plan=" + encode(planId) + "&userID=" + encode(query(req, "userID"))
                                 + "&code=" + encode(code) + "&gateway_key=" + encode(gatewayKey);
        std::string page = "<!doctype html><html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
                           "<title>پرداخت اشتراک</title></head><body style=\"font-family:sans-serif\">"
                           "<h1>پرداخت اشتراک کیورل</h1>";
        page += "<p>پلن: <span id=\"plan\">" + escape(plan.value("name", std::string())) + " ("
                + escape(plan.value("time", std::string())) + " روزه)</span></p>";
        page += "<p>مبلغ: <span id=\"amount\">" + withCommas(amountOf(plan, code)) + "</span> تومان</p>";
        page += "<p>درگاه: <span id=\"gateway\">" + escape(gateway.empty() ? "درگاه پیش‌فرض" : gateway)
                + "</span></p>";
        page += "<p><a id=\"pay\" href=\"paymentDone?" + pass
                + "\">پرداخت</a> "
                  "<a id=\"cancel\" href=\"paymentCancel?"
                + pass + "\">انصراف</a></p></body></html>";
        res.set_content(page, "text/html; charset=utf-8");
    });

    // The return names what the checkout opened the page for, so the app knows it as its own.
    const auto returnLink = [](const httplib::Request &req, const char *status) {
        return std::string("kivorel://payment?status=") + status + "&action=buy_subscriptions_application&plan="
               + encode(query(req, "plan")) + "&userID=" + encode(query(req, "userID"));
    };
    // returnLink is captured by copy because the function that declares it has ended by the time a
    // request arrives.
    service.get("paymentDone", [&service, returnLink](const httplib::Request &req, httplib::Response &res) {
        long long userId = 0;
        try {
            // Text that isn't a number leaves 0, which the loop skips for every plan, so the
            // request ends as unsuccessful.
            userId = std::stoll(query(req, "userID"));
        } catch (...) {
        }
        const json catalogue = service.fixture("plans.json");
        for (const auto &p : catalogue["plans"]) {
            if (p.value("ID", std::string()) != query(req, "plan") || !p.value("enable", false) || userId == 0)
                continue;
            const std::time_t now = std::time(nullptr);
            long long days = 0;
            try {
                days = std::stoll(p.value("time", std::string("0")));
            } catch (...) {
            }
            // The code's number runs from 990000 to 999999 and follows the clock: a time ending in
            // 3200 gives KV-993200. Payments in the same second share it, so it can't serve as a
            // key.
            record(service, userId,
                   {std::to_string(amountOf(p, query(req, "code"))), "پرداخت موفق", "green",
                    "KV-" + std::to_string(990000 + now % 10000), stamp("%H:%M - %Y/%m/%d", now), days});
            res.set_redirect(returnLink(req, "succesful"));
            return;
        }
        res.set_redirect(returnLink(req, "unsuccesful"));
    });

    service.get("paymentCancel", [returnLink](const httplib::Request &req, httplib::Response &res) {
        res.set_redirect(returnLink(req, "unsuccesful"));
    });
}
