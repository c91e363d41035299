#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace demo {

// The demo's accounts that can recover a password: one process-wide list, loaded
// from fixtures/recovery_accounts.json. A password set here holds for the run.
class AccountsStore {
public:
    struct Account {
        long long userId = 0;
        std::string username;
        std::string email;
        std::string password;
    };

    static AccountsStore &instance();
    void load(const nlohmann::json &fixture);

    // By user name or e-mail address, exactly as typed.
    std::optional<Account> find(const std::string &nameOrEmail) const;
    std::optional<Account> byId(long long userId) const;
    bool checkPassword(const std::string &nameOrEmail, const std::string &password) const;
    void setPassword(long long userId, const std::string &password);

private:
    mutable std::mutex m_mutex;
    std::vector<Account> m_accounts;
};

} // namespace demo
