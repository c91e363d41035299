#pragma once

#include "json/json_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivorel {

struct PaymentResult {
    std::string amount;
    std::string statusText;
    std::string statusColor;
    std::string code;
    std::string date;

    static PaymentResult fromJson(const json::Json &j);
};

// One page of the payment history; both keys required.
struct KivorelTransactionsModel {
    std::int64_t totalpage = 0;
    std::vector<PaymentResult> results;

    static KivorelTransactionsModel fromJson(const json::Json &j);
};

} // namespace kivorel
