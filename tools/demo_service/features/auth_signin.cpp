/*
 * Answers sign-in and sign-up requests by checking the JSON body step by step and stopping at the
 * first refusal. Both handlers end in `signedIn`, which opens the session and builds the success
 * answer. Sign-in also needs the captcha issued last, which it uses up before looking at the
 * account.
 */
#include "auth.h"

// Sign-up ("register") and sign-in with a captcha ("loginwithcaptcha"). Refusals are
// status 200 with "flag" false and a Persian message; a success carries a fresh token.
namespace {

// A missing key, a non-string value or a body that is not an object gives an empty string, so the
// handlers treat these like an empty field.
std::string text(const nlohmann::json &body, const char *key)
{
    return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>()
                                                                           : std::string();
}

void refuse(httplib::Response &res, const char *message)
{
    demo::DemoService::sendJson(res, {{"flag", false}, {"message", message}});
}

} // namespace

KIVOREL_DEMO_FEATURE(auth_signin)
{
    using namespace demo::auth;
    service.post("loginwithcaptcha", [&service](const httplib::Request &req, httplib::Response &res) {
        const auto body = demo::DemoService::jsonBody(req);
        // Checked first, so a later refusal, such as a wrong password, still costs the captcha and
        // the client needs a new one.
        switch (consumeCaptcha(text(body, "captcha"))) {
        case CaptchaCheck::Expired:
            return refuse(res, "کد امنیتی منقضی شده است. کد جدید دریافت کنید.");
        case CaptchaCheck::Wrong:
            return refuse(res, "کد امنیتی اشتباه است");
        case CaptchaCheck::Accepted:
            break;
        }
        const auto account = Accounts::of(service).byUsername(text(body, "username"));
        if (!account)
            return refuse(res, "کاربری با این نام کاربری یافت نشد");
        if (account->password != text(body, "password"))
            return refuse(res, "رمز عبور اشتباه است");
        // Comes after the password check, so the lock is revealed only to someone who knows the
        // password.
        if (account->locked)
            return refuse(res, "حساب کاربری شما مسدود شده است");
        demo::DemoService::sendJson(res, signedIn(service, *account, "با موفقیت وارد شدید"));
    });

    service.post("register", [&service](const httplib::Request &req, httplib::Response &res) {
        const auto body = demo::DemoService::jsonBody(req);
        Account account;
        account.username = text(body, "username");
        account.password = text(body, "password");
        account.email = text(body, "email");
        account.mobile = text(body, "mobile");
        // Any value other than "woman", including none, counts as "man".
        account.gender = text(body, "gender") == "woman" ? "woman" : "man";
        account.displayName = account.username;
        if (account.username.empty() || account.password.empty() || account.email.empty())
            return refuse(res, "نام کاربری، ایمیل و رمز عبور را وارد کنید");
        auto &accounts = Accounts::of(service);
        // `add` accepts duplicates, so both lookups must come before it.
        if (accounts.byUsername(account.username))
            return refuse(res, "این نام کاربری قبلا ثبت شده است");
        if (accounts.byEmail(account.email))
            return refuse(res, "این ایمیل قبلا ثبت شده است");
        // `add` works on a copy; the new id has to be stored here for `signedIn` to use it.
        account.userId = accounts.add(account);
        // Sign-up names the id "user_id", where sign-in keeps the default "userID".
        demo::DemoService::sendJson(res, signedIn(service, account, "ثبت نام با موفقیت انجام شد", "user_id"));
    });
}
