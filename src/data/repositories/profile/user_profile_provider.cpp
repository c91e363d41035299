/*
 * Fetches the user's profile and publishes it through the notifier. The free coroutine throws on
 * failure; the notifier's method catches everything, prints it and returns early, so setState is
 * reached only with a completely read profile.
 */
#include "data/repositories/profile/user_profile_provider.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"

#include <QDebug>

namespace kivorel {

UserProfiles userProfileFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        throw json::FetchError::expectedMap();
    return UserProfiles::fromJson(answer->body);
}

QCoro::Task<UserProfiles> kivorelUserProfileData()
{
    auto request = apiGet("getUserData");
    const json::MaybeAnswer answer = co_await std::move(request);
    co_return userProfileFromAnswer(answer);
}

QCoro::Task<void> UserProfileNotifier::fetchUserProfile()
{
    const auto alive = guard();
    UserProfiles fetched;
    try {
        auto task = kivorelUserProfileData();
        fetched = co_await std::move(task);
    } catch (const std::exception &e) {
        qDebug().noquote() << QString::fromUtf8(e.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << "An unexpected error occurred";
        co_return;
    }
    // Tested after the await, since the notifier may have been dropped meanwhile; the fetched
    // profile is then discarded.
    if (alive)
        setState(std::move(fetched));
}

} // namespace kivorel
