#pragma once

// The demo's accounts and captchas, shared by the sign-in, sign-up and recovery features.

#include "demo_service.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace demo::auth {

struct Account {
    long long userId = 0;
    std::string username;
    std::string password;
    std::string email;
    std::string mobile;
    std::string gender; // "man" or "woman"
    std::string displayName;
    bool locked = false;
};

// fixtures/accounts.json at start, then every sign-up; a changed password holds
// until the service stops.
class Accounts {
public:
    static Accounts &of(const DemoService &service);

    std::optional<Account> byUsername(const std::string &name) const;
    std::optional<Account> byEmail(const std::string &email) const;
    std::optional<Account> byId(long long userId) const;
    // Adds the account under a new id and returns it.
    long long add(Account account);
    bool setPassword(long long userId, const std::string &password);

private:
    mutable std::mutex m_mutex;
    std::vector<Account> m_accounts;
    long long m_nextId = 1000;
};

// A random session token, new for each sign-in.
std::string freshToken();

// The sign-in answer for the account, with a fresh token the service accepts from now on.
nlohmann::json signedIn(DemoService &service, const Account &account, const std::string &message,
                        const char *idKey = "userID");

// The captcha issued last: one attempt, for five minutes.
enum class CaptchaCheck { Accepted, Wrong, Expired };
CaptchaCheck consumeCaptcha(const std::string &typed);

} // namespace demo::auth
