#pragma once

#include "core/json/json_reader.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace kivorel {

// Remaining subscription time.
struct UserExpirationTime {
    std::optional<std::int64_t> d;
    std::optional<std::int64_t> h;
    std::optional<std::int64_t> m;
    std::optional<std::int64_t> s;
    std::optional<std::int64_t> time;

    static UserExpirationTime fromJson(const json::Json &j);
};

// The signed-in user's summary and subscription, from GET "user". Only read.
struct KivorelUserDetailModel {
    std::optional<std::int64_t> userID;
    std::optional<std::string> displayName;
    std::optional<std::string> loginName;
    std::optional<std::string> avatar;
    std::optional<std::string> registerDate;
    std::optional<std::string> loginDate;
    std::optional<std::string> userIp;
    std::optional<std::string> subscriptionMessage;
    std::optional<std::string> subscriptionDate;
    std::optional<std::int64_t> subscriptionDateTimestamps;
    std::optional<std::string> subscriptionStatus;
    std::optional<UserExpirationTime> userExpirationTime;
    std::optional<std::int64_t> startVip;
    std::optional<std::string> countTransactions;
    std::optional<std::string> countWishlist;
    std::optional<std::string> countWatchlist;
    std::optional<std::int64_t> countComments;
    std::optional<std::int64_t> reqCount;
    std::optional<std::string> mobile;
    std::optional<std::string> statusEmailConfirm;
    std::optional<std::int64_t> subscriptionPercentage;

    static KivorelUserDetailModel fromJson(const json::Json &j);

    // The name the user box shows: the display name, else the login name, else nothing.
    QString shownName() const;
};

} // namespace kivorel
