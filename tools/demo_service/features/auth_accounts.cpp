/*
 * Holds the accounts for sign-in and sign-up, and creates the session tokens. `Accounts::of` fills
 * the list from the fixture on first use; after that, lookups hand out copies and changes go
 * through `add` and `setPassword`, all under the object's mutex. `signedIn` ties the two halves
 * together: it draws a token, registers it with the service and builds the answer around it.
 */
#include "auth.h"

#include <random>

namespace demo::auth {

namespace {

std::mt19937_64 &generator()
{
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}
// Guards `generator()`, whose engine changes state on each draw and can't be shared between
// threads unlocked.
std::mutex s_randomMutex;

} // namespace

Accounts &Accounts::of(const DemoService &service)
{
    // Runs once, with the first caller's service. If the fixture throws, the static stays
    // uninitialized and the next call tries again.
    static Accounts *accounts = [&service] {
        auto *a = new Accounts;
        const nlohmann::json rows = service.fixture("accounts.json").at("accounts");
        for (const auto &row : rows) {
            Account account;
            account.userId = row.at("user_id").get<long long>();
            account.username = row.at("username").get<std::string>();
            account.password = row.at("password").get<std::string>();
            account.email = row.value("email", std::string());
            account.mobile = row.value("mobile", std::string());
            account.gender = row.value("gender", std::string("man"));
            // Falls back on the user name, so that must be read first.
            account.displayName = row.value("display_name", account.username);
            account.locked = row.value("locked", false);
            a->m_accounts.push_back(std::move(account));
        }
        return a;
    }();
    return *accounts;
}

std::optional<Account> Accounts::byUsername(const std::string &name) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &a : m_accounts)
        if (a.username == name)
            return a;
    return std::nullopt;
}

std::optional<Account> Accounts::byEmail(const std::string &email) const
{
    std::lock_guard lock(m_mutex);
    // Accounts may lack an e-mail and store it as empty; an empty search must not match them.
    for (const auto &a : m_accounts)
        if (!email.empty() && a.email == email)
            return a;
    return std::nullopt;
}

std::optional<Account> Accounts::byId(long long userId) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &a : m_accounts)
        if (a.userId == userId)
            return a;
    return std::nullopt;
}

long long Accounts::add(Account account)
{
    std::lock_guard lock(m_mutex);
    // Overwrites whatever id the caller set: the first sign-up gets 1000, the next 1001. Duplicate
    // names or e-mails are not checked here, so callers look them up first.
    account.userId = m_nextId++;
    m_accounts.push_back(account);
    return account.userId;
}

bool Accounts::setPassword(long long userId, const std::string &password)
{
    std::lock_guard lock(m_mutex);
    for (auto &a : m_accounts) {
        if (a.userId == userId) {
            a.password = password;
            return true;
        }
    }
    return false;
}

std::string freshToken()
{
    static const char *hex = "0123456789abcdef";
    std::lock_guard lock(s_randomMutex);
    std::string token = "demo-";
    // Each digit takes the low four bits of one draw, giving 37 characters with the prefix.
    for (int i = 0; i < 32; ++i)
        token += hex[generator()() % 16];
    return token;
}

nlohmann::json signedIn(DemoService &service, const Account &account, const std::string &message, const char *idKey)
{
    const std::string token = freshToken();
    // Registered before the answer is built, so the client can use the token as soon as it
    // arrives.
    service.issueSession(token, account.userId);
    const std::string id = std::to_string(account.userId);
    // The user id appears as a number under `idKey` and "user"."ID", but as a string inside
    // "data".
    return {{"flag", true},
            {idKey, account.userId},
            {"token", token},
            {"message", message},
            {"gender", account.gender},
            {"avatar", ""},
            {"user",
             {{"ID", account.userId},
              {"data",
               {{"ID", id},
                {"user_login", account.username},
                {"user_nicename", account.username},
                {"user_email", account.email},
                {"display_name", account.displayName}}},
              {"roles", {"subscriber"}}}}};
}

} // namespace demo::auth
