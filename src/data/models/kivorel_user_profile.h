/*
 * Holds the editable profile as eight optional texts. One field list supplies the members, their
 * Qt types and their reading rules; fromJson fills a profile, and the defaulted comparison tells
 * two profiles apart.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>

namespace kivorel {

// The editable profile, from GET "getUserData". Every key is an optional text: absent
// or null gives nothing, any other kind than a string fails the read.
#define KIVOREL_USER_PROFILES_FIELDS(F, C)                                                                             \
    F(std::optional<std::string>, QString, email, "email", opt)                                                        \
    F(std::optional<std::string>, QString, firstName, "first_name", opt)                                               \
    F(std::optional<std::string>, QString, lastName, "last_name", opt)                                                 \
    F(std::optional<std::string>, QString, displayName, "display_name", opt)                                           \
    F(std::optional<std::string>, QString, gender, "gender", opt)                                                      \
    F(std::optional<std::string>, QString, description, "description", opt)                                            \
    F(std::optional<std::string>, QString, mobile, "mobile", opt)                                                      \
    F(std::optional<std::string>, QString, userName, "user_name", opt)

struct UserProfiles {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_USER_PROFILES_FIELDS)
public:
    static UserProfiles fromJson(const json::Json &j);
    // Compares member by member, and an absent text differs from an empty one: a profile read from
    // {} is not equal to one read from {"email": ""}.
    friend bool operator==(const UserProfiles &, const UserProfiles &) = default;
};

} // namespace kivorel

// Takes the list that also declared the members, so a new key is added in one place only.
KIVOREL_RECORD_FIELDS(kivorel::UserProfiles, KIVOREL_USER_PROFILES_FIELDS)
