/*
 * Confirms an address in two steps that share the account's State. The send step sets codeSent
 * without mailing anything here, and the approve step accepts the code only while that flag is
 * set, then clears it. Both steps first compare the "user_id" parameter with the session's user,
 * so a request can change only its own account.
 */
#include "account_state.h"

// The dashboard's e-mail confirmation: a send marks the account's code as mailed; the
// one code (account_state.h) then confirms the address.
KIVOREL_DEMO_FEATURE(dashboard)
{
    service.get(
        "sendConfirmEmail",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            // Compared as text, so for user 42 the parameter "042" is refused.
            if (demo::account::param(req, "user_id") != std::to_string(userId)) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "کاربر نامعتبر است"}});
                return;
            }
            const bool sent = demo::account::with(service, userId, [](demo::account::State &s) {
                // An address that is confirmed already, or not set, leaves codeSent as it was.
                if (s.emailConfirmed || s.email.empty())
                    return false;
                s.codeSent = true;
                return true;
            });
            demo::DemoService::sendJson(res,
                                        sent ? nlohmann::json{{"flag", true}, {"message", "کد تایید ارسال شد"}}
                                             : nlohmann::json{{"flag", false}, {"message", "ایمیل قابل تایید نیست"}});
        },
        demo::Access::Session);
    service.get(
        "approveEmail",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            const std::string code = demo::account::param(req, "approve_code");
            // The state is not touched when the user does not match, because && stops before
            // with() is called.
            const bool ok = demo::account::param(req, "user_id") == std::to_string(userId)
                            && demo::account::with(service, userId, [&code](demo::account::State &s) {
                                   // The right code fails too if no send came before it. A wrong
                                   // code leaves codeSent set, so the user can try again without a
                                   // new send.
                                   if (!s.codeSent || code != demo::account::kEmailCode)
                                       return false;
                                   s.emailConfirmed = true;
                                   // Uses up the send: repeating the same request is then refused,
                                   // although the address stays confirmed.
                                   s.codeSent = false;
                                   return true;
                               });
            demo::DemoService::sendJson(res, ok ? nlohmann::json{{"flag", true}, {"message", "ایمیل تایید شد"}}
                                                : nlohmann::json{{"flag", false}, {"message", "کد تایید اشتباه است"}});
        },
        demo::Access::Session);
    service.secretKeys("approveEmail", {"approve_code"});
}
