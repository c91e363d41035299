#pragma once

#include "core/state/provider.h"

#include <QString>

#include <optional>

namespace kivorel::account {

enum class LoginState { idle, loading, success, error };

// "LoginState." followed by the value's name.
QString toString(LoginState state);

// What a sign-in or sign-up ended with; the services return it instead of throwing.
struct AuthenicationResult {
    LoginState state = LoginState::error;
    std::optional<QString> message; // absent on success
    std::optional<QString> userID; // decimal text, on success
};

// Set by the authentication service while it works; no view reads it.
inline const state::StateProvider<LoginState> loginStateProvider{{.name = "loginStateProvider"}, LoginState::idle};

} // namespace kivorel::account
