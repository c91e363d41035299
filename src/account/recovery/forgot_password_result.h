#pragma once

#include <QString>

#include <optional>

namespace kivorel::account {

// Where the recovery flow stands; no view reads it.
enum class ForgotState { idle, loading, success, error };

// "ForgotState." followed by the value's name.
QString forgotStateText(ForgotState state);

// The outcome of one recovery step: never an exception.
struct ForgotPasswordResult {
    ForgotState state = ForgotState::error;
    std::optional<QString> message; // the failure's message; none on success
};

} // namespace kivorel::account
