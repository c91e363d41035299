/*
 * Keeps the recovery accounts in one mutex-guarded list that is searched linearly. `load` replaces
 * the whole list, and lookups return copies, so a caller can use a result after the lock is gone
 * without seeing later password changes.
 */
#include "features/accounts_store.h"

namespace demo {

AccountsStore &AccountsStore::instance()
{
    static AccountsStore store;
    return store;
}

void AccountsStore::load(const nlohmann::json &fixture)
{
    std::lock_guard lock(m_mutex);
    m_accounts.clear();
    for (const auto &a : fixture.at("accounts"))
        m_accounts.push_back({a.at("user_id").get<long long>(), a.at("username").get<std::string>(),
                              a.at("email").get<std::string>(), a.at("password").get<std::string>()});
}

std::optional<AccountsStore::Account> AccountsStore::find(const std::string &nameOrEmail) const
{
    std::lock_guard lock(m_mutex);
    // Without the emptiness test, an empty input would match an account stored with an empty
    // e-mail.
    for (const auto &a : m_accounts)
        if (!nameOrEmail.empty() && (a.username == nameOrEmail || a.email == nameOrEmail))
            return a;
    return std::nullopt;
}

std::optional<AccountsStore::Account> AccountsStore::byId(long long userId) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &a : m_accounts)
        if (a.userId == userId)
            return a;
    return std::nullopt;
}

bool AccountsStore::checkPassword(const std::string &nameOrEmail, const std::string &password) const
{
    // `find` takes the non-recursive mutex itself, so it must not be held here.
    const auto account = find(nameOrEmail);
    return account && account->password == password;
}

void AccountsStore::setPassword(long long userId, const std::string &password)
{
    std::lock_guard lock(m_mutex);
    // An unknown id changes nothing, and nothing is reported to the caller.
    for (auto &a : m_accounts)
        if (a.userId == userId)
            a.password = password;
}

} // namespace demo
