/*
 * Describes a page of payment history as a page count and a row of payments, each payment being
 * five texts. The amount is a text too, so arithmetic on it needs a conversion first. No member is
 * optional, so a filled model cannot record that a key was missing.
 */
#pragma once

#include "core/json/record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivorel {

#define KIVOREL_PAYMENT_RESULT_FIELDS(F, C)                                                                            \
    F(std::string, QString, amount, "amount", req)                                                                     \
    F(std::string, QString, statusText, "status_text", req)                                                            \
    F(std::string, QString, statusColor, "status_color", req)                                                          \
    F(std::string, QString, code, "code", req)                                                                         \
    F(std::string, QString, date, "date", req)

struct PaymentResult {
    // Q_GADGET gives the payment a Qt meta-object without making it a QObject, so it stays a
    // copyable value that fits in a vector.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_PAYMENT_RESULT_FIELDS)
    static PaymentResult fromJson(const json::Json &j);
};

// One page of the payment history; both keys required.
#define KIVOREL_TRANSACTIONS_FIELDS(F, C)                                                                              \
    F(std::int64_t, qlonglong, totalpage, "totalpage", req)                                                            \
    F(std::vector<PaymentResult>, QVariantList, results, "results", reqRows)

// An empty results vector means a page without payments, not a missing key.
struct KivorelTransactionsModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_TRANSACTIONS_FIELDS)
    static KivorelTransactionsModel fromJson(const json::Json &j);
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::PaymentResult, KIVOREL_PAYMENT_RESULT_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::KivorelTransactionsModel, KIVOREL_TRANSACTIONS_FIELDS)
