/*
 * Trades short codes for sessions. issueCode() puts a code with its user and end time into a
 * shared map, called either for a signed-in user or from the control endpoint. "loginbyQr" looks
 * the code up, removes it, makes a random token and registers that as a session before it answers.
 * One mutex guards both the map and the random generator.
 */
#include "demo_service.h"
#include "features/auth.h"

#include <chrono>
#include <map>
#include <mutex>
#include <random>

// Sign-in by code. "generateLoginQr" gives the signed-in user a code for another
// device; "loginbyQr?code=" exchanges a code for a fresh session. The control
// endpoint "login_code" makes a code as the service's web site would.
namespace {

using Clock = std::chrono::steady_clock;

struct Issued {
    long long userId = 0;
    // A steady clock time, so setting the system clock does not lengthen or shorten a code's life.
    Clock::time_point expires;
};

// Also guards the engine behind generator(), which is not made for use by several threads at once.
// issueCode() and freshToken() lock it themselves, so a caller must not hold it.
std::mutex g_easyLoginMutex;
std::map<std::string, Issued> g_codes;

// Seeded once, on the first call. Callers hold g_easyLoginMutex while they draw from it.
std::mt19937 &generator()
{
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

// Six characters without look-alikes (no 0/O, 1/I).
std::string issueCode(long long userId)
{
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::lock_guard lock(g_easyLoginMutex);
    // sizeof counts the closing zero: 32 characters give 33, and 33 - 2 = 31 is the last valid
    // index.
    std::uniform_int_distribution<int> pick(0, int(sizeof(kAlphabet)) - 2);
    std::string code;
    // Draws again while the code is still in the map. The lock is held from this test to the
    // insert, so two requests cannot end up with the same code.
    do {
        code.clear();
        for (int i = 0; i < 6; ++i)
            code += kAlphabet[pick(generator())];
    } while (g_codes.count(code));
    g_codes[code] = {userId, Clock::now() + std::chrono::minutes(5)};
    return code;
}

std::string freshToken()
{
    std::lock_guard lock(g_easyLoginMutex);
    std::uniform_int_distribution<int> hex(0, 15);
    std::string token = "demo-qr-";
    for (int i = 0; i < 32; ++i)
        token += "0123456789abcdef"[hex(generator())];
    return token;
}

} // namespace

KIVOREL_DEMO_FEATURE(easy_login)
{
    service.get(
        "generateLoginQr",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const auto user = service.sessionUser(req);
            demo::DemoService::sendJson(res, {{"flag", true}, {"code", issueCode(*user)}, {"message", ""}});
        },
        demo::Access::Session);

    service.get("loginbyQr", [&service](const httplib::Request &req, httplib::Response &res) {
        const std::string code = req.get_param_value("code");
        long long userId = 0;
        {
            // The block ends the lock before freshToken() is called, which takes the same mutex;
            // locking it twice in one thread would hang or worse.
            std::lock_guard lock(g_easyLoginMutex);
            const auto it = g_codes.find(code);
            if (it == g_codes.end() || it->second.expires < Clock::now()) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "کد وارد شده معتبر نیست"}});
                return;
            }
            // Copied out first, because erase() makes the iterator invalid. Lookup and removal
            // share one lock, so two devices sending the same code cannot both get in.
            userId = it->second.userId;
            g_codes.erase(it); // one use
        }
        const std::string token = freshToken();
        service.issueSession(token, userId);
        const auto account = demo::auth::Accounts::of(service).byId(userId);
        // A user id without an account still gets a login name, such as "user7" for 7.
        const std::string login = account ? account->username : "user" + std::to_string(userId);
        demo::DemoService::sendJson(res, {{"flag", true},
                                          {"userID", userId},
                                          {"token", token},
                                          {"user",
                                           {{"ID", userId},
                                            {"roles", {"subscriber"}},
                                            {"data", {{"ID", std::to_string(userId)}, {"user_login", login}}}}}});
    });

    // {"user_id"} -> {"code"}: a code as the service's web site gives its signed-in user.
    service.controlPost("login_code", [](const httplib::Request &req, httplib::Response &res) {
        const auto in = demo::DemoService::jsonBody(req);
        // Checks the type of the id but not whether such an account exists.
        if (!in.is_object() || !in.contains("user_id") || !in["user_id"].is_number_integer()) {
            demo::DemoService::sendJson(res, {{"ok", false}}, 400);
            return;
        }
        demo::DemoService::sendJson(res, {{"code", issueCode(in["user_id"].get<long long>())}});
    });
}
