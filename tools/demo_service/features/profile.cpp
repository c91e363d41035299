/*
 * Reads and changes an account's profile, and replaces its password. The handlers take the user
 * from the session; the two for the profile then work on the account state inside a callback given
 * to demo::account::with. Input is checked before anything is stored, so a refused request leaves
 * the account as it was. A refusal is told by a false "status" or "flag" in the body.
 */
#include "account_state.h"
#include "auth.h"

// The profile editor: the account's profile, its changes and the password change,
// which ends the session that asked for it.
KIVOREL_DEMO_FEATURE(profile)
{
    service.get(
        "getUserData",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            // The JSON is built inside the callback, so a finished copy leaves it and no reference
            // to the state does.
            const auto body = demo::account::with(service, userId, [](demo::account::State &s) {
                return nlohmann::json{{"email", s.email},        {"first_name", s.firstName},
                                      {"last_name", s.lastName}, {"display_name", s.displayName},
                                      {"gender", s.gender},      {"description", s.description},
                                      {"mobile", s.mobile},      {"user_name", s.userName}};
            });
            demo::DemoService::sendJson(res, body);
        },
        demo::Access::Session);
    service.post(
        "changeUserData",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            const auto in = demo::DemoService::jsonBody(req);
            // Reads a missing field, or one that is not text, as empty. A body that is not an
            // object has no keys either, so it ends in the refusal below.
            const auto text = [&in](const char *key) {
                return in.contains(key) && in[key].is_string() ? in[key].get<std::string>() : std::string();
            };
            if (text("display_name").empty()) {
                demo::DemoService::sendJson(res, {{"status", false}, {"message", "نام نمایشی نمی تواند خالی باشد"}});
                return;
            }
            // Replaces all four fields together: a request without "first_name" stores an empty
            // one. Email, mobile, description and user name are not touched. The returned 0 is not
            // used.
            demo::account::with(service, userId, [&](demo::account::State &s) {
                s.firstName = text("first_name");
                s.lastName = text("last_name");
                s.displayName = text("display_name");
                // Only two values are ever stored here; anything other than "man", a missing field
                // included, becomes "woman".
                s.gender = text("gender") == "man" ? "man" : "woman";
                return 0;
            });
            demo::DemoService::sendJson(res, {{"status", true}, {"message", "اطلاعات حساب با موفقیت ذخیره شد"}});
        },
        demo::Access::Session);
    service.post(
        "changePass",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            const auto in = demo::DemoService::jsonBody(req);
            const std::string first = in.value("new_password", std::string());
            const std::string second = in.value("re_new_password", std::string());
            // Two empty passwords would be equal, so emptiness needs its own test.
            if (first.empty() || first != second) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "رمز عبور و تکرار آن یکسان نیست"}});
                return;
            }
            // The user id was taken at the start, before the session goes, so the password is
            // stored for the right account. The client has to sign in again afterwards, as the
            // token it sent is the one being ended.
            demo::auth::Accounts::of(service).setPassword(userId, first);
            service.endSession(demo::account::param(req, "token"));
            demo::DemoService::sendJson(res, {{"flag", true}, {"message", "رمز عبور با موفقیت تغییر کرد"}});
        },
        demo::Access::Session);
}
