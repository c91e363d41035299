#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_user_profile.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel {

// The profile from a decoded answer: no answer or a body that is not an object throws
// json::FetchError; a key of the wrong kind throws the reader's error.
UserProfiles userProfileFromAnswer(const json::MaybeAnswer &answer);

// GET "getUserData" through the HTTP core; the core's exceptions pass.
QCoro::Task<UserProfiles> kivorelUserProfileData();

// The profile the summary and the editor show; empty until fetched.
class UserProfileNotifier : public state::StateNotifier<UserProfiles> {
public:
    UserProfileNotifier() = default;
    explicit UserProfileNotifier(const QString &) { }
    // Never throws: a failure is printed and the profile stays as it was.
    QCoro::Task<void> fetchUserProfile();
};

// Cleared after the lists: the next account never sees this profile.
inline constexpr int kProfileClearRank = state::ClearRank::Wishlist + 10;

// Kept for the run per key (the pages use "1") until invalidated; sign-in and sign-out
// drop it with the other user-bound providers.
inline const state::NotifierFamily<UserProfileNotifier, QString> userProfileProvider{
    {.name = "userProfileProvider", .clearRank = kProfileClearRank}};

} // namespace kivorel
