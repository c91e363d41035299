#pragma once

// One state per demo account for the run, shared by the features that show or change
// it ("user", the profile, the e-mail confirmation, the tickets). A reset of the harness
// (POST /__control/reset) starts every account afresh.

#include "demo_service.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace demo::account {

// The one e-mail confirmation code the demo mails (README).
inline constexpr const char *kEmailCode = "K7R2Q9";

struct Ticket {
    std::string id;
    std::string title;
    int status = 1; // 4: closed, takes no answer
    std::string statusCode; // "u-answer", "answer", "closed"
    std::string statusText;
    std::string date;
    std::string depart;
    std::string departName;
};

struct State {
    long long userId = 0;
    bool emailConfirmed = false;
    bool codeSent = false;
    std::string userName;
    std::string email;
    std::string mobile;
    std::string firstName;
    std::string lastName;
    std::string displayName;
    std::string gender;
    std::string description;
    long long reqCount = 0;
    long long watchlistCount = 0;
    long long transactionsCount = 0;
    std::vector<Ticket> tickets;
};

// Runs `fn` on the state of the user, made from the account and the fixtures on first use.
template <class F>
auto with(DemoService &service, long long userId, F fn);

class States {
public:
    static States &of(DemoService &service);
    std::mutex mutex;
    State &get(long long userId);
    void reset();

private:
    explicit States(DemoService &service) : m_service(service) { }
    DemoService &m_service;
    std::vector<State> m_states;
};

template <class F>
auto with(DemoService &service, long long userId, F fn)
{
    auto &states = States::of(service);
    std::lock_guard lock(states.mutex);
    return fn(states.get(userId));
}

// The query value of a request, or the JSON body's for a POST.
std::string param(const httplib::Request &req, const char *key);

} // namespace demo::account
