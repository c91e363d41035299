/*
 * Fetches the notifications and checks the answer before reading it. The two checks stay apart so
 * that the error tells a missing answer from one of the wrong shape.
 */
#include "data/repositories/notifications/notifications_provider.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"

namespace kivorel {

KivorelNotificationsModel kivorelNotificationsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer)
        throw json::FetchError::noResponse();
    if (!answer->body.is_object())
        throw json::FetchError::expectedMap();
    return KivorelNotificationsModel::fromJson(answer->body);
}

QCoro::Task<KivorelNotificationsModel> kivorelNotificationsData()
{
    const auto answer = co_await apiGet(kNotificationsPath);
    co_return kivorelNotificationsFromAnswer(answer);
}

} // namespace kivorel
