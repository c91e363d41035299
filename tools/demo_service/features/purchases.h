#pragma once

// The payments made on the demo's payment page in this run, per user, newest first, and
// what they change of the user's summary. A reset of the harness forgets them.

#include "demo_service.h"

#include <string>
#include <vector>

namespace demo::purchases {

struct Payment {
    std::string amount;
    std::string statusText;
    std::string statusColor; // "green", "yellow" or another word
    std::string code;
    std::string date; // "HH:MM - yyyy/mm/dd"
    long long days = 0; // the plan's length
};

void record(DemoService &service, long long userId, Payment payment);
std::vector<Payment> recorded(DemoService &service, long long userId);

// The summary of GET "user" after this run's payments: the count and the subscription.
void applyToUser(DemoService &service, long long userId, nlohmann::json &body);

} // namespace demo::purchases
