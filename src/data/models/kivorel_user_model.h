#pragma once

#include "core/json/json_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// The answer of sign-in, sign-up and sign-in by code. It has no writer: it is
// never stored or logged whole; callers keep only userID and token. The
// account row's password hash and activation key are checked and dropped.
namespace user_model {

struct Caps {
    std::optional<bool> subscriber;
};

struct Allcaps {
    std::optional<bool> level0;
    std::optional<bool> subscriber;
    static Allcaps fromJson(const json::Json &j);
};

struct Data {
    std::optional<std::string> id;
    std::optional<std::string> userLogin;
    std::optional<std::string> userNicename;
    std::optional<std::string> userEmail;
    std::optional<std::string> userUrl;
    std::optional<std::string> userRegistered;
    std::optional<std::string> userStatus;
    std::optional<std::string> displayName;
};

struct User {
    std::optional<Data> data;
    std::optional<json::Number> id;
    std::optional<Caps> caps;
    std::optional<std::string> capKey;
    std::vector<std::string> roles;
    std::optional<Allcaps> allcaps;
    std::optional<json::Json> filter;
    static User fromJson(const json::Json &j);
};

} // namespace user_model

struct KivorelUserModel {
    std::optional<user_model::User> user;
    std::optional<std::int64_t> userID;
    std::optional<std::string> gender;
    std::optional<std::string> avatar;
    std::optional<std::string> token;
    std::optional<bool> flag;
    std::optional<std::string> message;

    static KivorelUserModel fromJson(const json::Json &j);
};

// The answer of both password-recovery steps.
struct ForgotPasswordModel {
    std::optional<bool> flag;
    std::optional<std::string> userId;
    std::optional<std::string> message;

    static ForgotPasswordModel fromJson(const json::Json &j);
};

} // namespace kivorel
