/*
 * Runs a two-step password reset around a map of pending codes. "forgetPass" finds the account and
 * stores a new code with its expiry; "forgetPassSubmit" checks the account, the user id, the
 * passwords and the code, in that order, then uses the code up and sets the password.
 * "recovery_code" only reads the map. One mutex guards the map, and account lookups and the
 * password change happen outside it.
 */
#include "demo_service.h"
#include "features/auth.h"

#include <chrono>
#include <map>
#include <mutex>
#include <random>

// Password recovery: "forgetPass" mails (here: keeps) a 4-digit code for the account,
// "forgetPassSubmit" sets the new password with it. The control endpoint
// "recovery_code?user=" gives tests the code the e-mail would carry.
namespace {

using Clock = std::chrono::steady_clock;

// The expiry uses the steady clock, so setting the system time neither shortens nor extends a
// code's life.
struct Pending {
    std::string code;
    Clock::time_point expires;
};

std::mutex g_recoveryMutex;
// One entry per account: asking again replaces the earlier code and starts its ten minutes afresh.
std::map<long long, Pending> g_pending; // by user id

// A missing key and a value that isn't text both read as empty, so the handlers need only one
// test.
std::string recoveryText(const nlohmann::json &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Builds the code as text, digit by digit, so leading zeros survive, as in "0042". The generator
// is shared and not made for parallel use; the caller holds g_recoveryMutex.
std::string fourDigits()
{
    static std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < 4; ++i)
        code += char('0' + digit(gen));
    return code;
}

// By user name or e-mail address, exactly as typed.
std::optional<demo::auth::Account> findAccount(const demo::DemoService &service, const std::string &nameOrEmail)
{
    auto &accounts = demo::auth::Accounts::of(service);
    // The user name goes first, so a text that is one account's name and another's e-mail finds
    // the former.
    if (auto account = accounts.byUsername(nameOrEmail))
        return account;
    return accounts.byEmail(nameOrEmail);
}

} // namespace

KIVOREL_DEMO_FEATURE(recovery)
{
    service.post("forgetPass", [&service](const httplib::Request &req, httplib::Response &res) {
        const auto body = demo::DemoService::jsonBody(req);
        const std::string name = body.is_object() ? recoveryText(body, "email") : std::string();
        if (name.empty()) {
            demo::DemoService::sendJson(res, {{"flag", false}, {"message", "نام کاربری یا ایمیل را وارد کنید"}});
            return;
        }
        const auto account = findAccount(service, name);
        if (!account) {
            demo::DemoService::sendJson(res,
                                        {{"flag", false}, {"message", "کاربری با این نام کاربری یا ایمیل یافت نشد"}});
            return;
        }
        {
            std::lock_guard lock(g_recoveryMutex);
            g_pending[account->userId] = {fourDigits(), Clock::now() + std::chrono::minutes(10)};
        }
        demo::DemoService::sendJson(res, {{"flag", true},
                                          {"user_id", std::to_string(account->userId)},
                                          {"message", "کد بازیابی به ایمیل شما ارسال شد"}});
    });

    service.post("forgetPassSubmit", [&service](const httplib::Request &req, httplib::Response &res) {
        const auto body = demo::DemoService::jsonBody(req);
        const auto refuse = [&res](const char *message) {
            demo::DemoService::sendJson(res, {{"flag", false}, {"message", message}});
        };
        if (!body.is_object())
            return refuse("درخواست نامعتبر است");
        const auto account = findAccount(service, recoveryText(body, "email"));
        if (!account)
            return refuse("کاربری با این نام کاربری یا ایمیل یافت نشد");
        // Compared as text with the id that "forgetPass" answered. An id sent as a JSON number
        // reads as empty and is refused.
        if (recoveryText(body, "user_id") != std::to_string(account->userId))
            return refuse("درخواست بازیابی نامعتبر است");
        const std::string password = recoveryText(body, "new_password");
        // Checked before the code is touched, so a mistyped password doesn't cost the user the
        // code.
        if (password.empty() || password != recoveryText(body, "re_new_password"))
            return refuse("رمز عبور وارد شده یکسان نیست");
        {
            // Finding, comparing and erasing share one lock, so two submissions at once can't both
            // use the same code. A wrong code leaves the entry in place for another try until it
            // expires.
            std::lock_guard lock(g_recoveryMutex);
            const auto it = g_pending.find(account->userId);
            if (it == g_pending.end() || it->second.expires < Clock::now()
                || it->second.code != recoveryText(body, "code"))
                return refuse("کد وارد شده اشتباه است");
            g_pending.erase(it);
        }
        demo::auth::Accounts::of(service).setPassword(account->userId, password);
        demo::DemoService::sendJson(res, {{"flag", true},
                                          {"user_id", std::to_string(account->userId)},
                                          {"message", "رمز عبور با موفقیت تغییر کرد"}});
    });

    // Tests read the code that the e-mail would carry: {"code"}, or 404 when none is pending.
    service.controlGet("recovery_code", [&service](const httplib::Request &req, httplib::Response &res) {
        const auto account = findAccount(service, req.get_param_value("user"));
        std::lock_guard lock(g_recoveryMutex);
        // An unknown account gives end() too, so it gets the same 404 as an account without a
        // code. The lock must be held already, since end() belongs to the shared map.
        const auto it = account ? g_pending.find(account->userId) : g_pending.end();
        if (it == g_pending.end()) {
            demo::DemoService::sendJson(res, {{"ok", false}}, 404);
            return;
        }
        demo::DemoService::sendJson(res, {{"code", it->second.code}});
    });
}
