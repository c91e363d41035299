/*
 * Reads the signed-in user's summary and prepares it for QML. The request's answer passes through
 * kivorelUserDetailFromAnswer, which strips the expiry fields of a subscription that is not active
 * before the model is read. refresh drops a cached summary from the provider.
 */
#include "data/repositories/user/user_detail_provider.h"

#include "core/json/fetch_error.h"
#include "core/net/api_base_core.h"

namespace kivorel {

KivorelUserDetailModel kivorelUserDetailFromAnswer(json::MaybeAnswer answer)
{
    if (!answer || !answer->body.is_object())
        throw json::FetchError::expectedMap();
    json::Json &body = answer->body;
    const auto status = body.find("subscription_status");
    // The type is tested before the text is read, because get on a non-string value throws; a
    // missing or non-text status thus counts as not active.
    const bool active = status != body.end() && status->is_string() && status->get<std::string>() == "active";
    if (!active) {
        // The answer was taken by value, so erasing changes this function's own body, and erasing
        // an absent key does nothing.
        body.erase("user_expiration_time");
        body.erase("subscription_date");
        body.erase("subscription_date_timestamps");
    }
    return KivorelUserDetailModel::fromJson(body);
}

QCoro::Task<KivorelUserDetailModel> kivorelUserDetailData()
{
    ApiBaseCore api = ApiBaseCore::create();
    const std::optional<ApiResponse> response = co_await api.getHTTP(QString::fromLatin1(kUserDetailPath));
    json::MaybeAnswer answer;
    // A body that did not parse leaves the answer empty, so it ends in the same "Expected a map"
    // error as no response.
    if (response && !response->json.is_discarded())
        answer = json::ApiAnswer{response->status, response->json};
    co_return kivorelUserDetailFromAnswer(std::move(answer));
}

QVariantMap userDetailForQml(const KivorelUserDetailModel &model)
{
    // Absent values reach QML in two forms: text gives an empty string, while number and optText
    // give an invalid QVariant, which QML sees as undefined. A count of 0 therefore stays distinct
    // from a missing one.
    auto text = [](const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); };
    auto number = [](const std::optional<std::int64_t> &v) { return v ? QVariant(qlonglong(*v)) : QVariant(); };
    auto optText = [](const std::optional<std::string> &v) {
        return v ? QVariant(QString::fromStdString(*v)) : QVariant();
    };
    return {{QStringLiteral("shownName"), model.shownName()},
            {QStringLiteral("displayName"), text(model.displayName)},
            {QStringLiteral("loginName"), text(model.loginName)},
            {QStringLiteral("avatar"), text(model.avatar)},
            {QStringLiteral("userID"), number(model.userID)},
            {QStringLiteral("statusEmailConfirm"), optText(model.statusEmailConfirm)},
            {QStringLiteral("subscriptionStatus"), optText(model.subscriptionStatus)},
            {QStringLiteral("subscriptionPercentage"), number(model.subscriptionPercentage)},
            {QStringLiteral("subscriptionDate"), optText(model.subscriptionDate)},
            {QStringLiteral("reqCount"), number(model.reqCount)},
            {QStringLiteral("countWatchlist"), optText(model.countWatchlist)},
            {QStringLiteral("countTransactions"), optText(model.countTransactions)}};
}

void UserDetails::refresh(const QString &userId)
{
    state::ProviderContainer::instance().invalidate(kivorelUserDetailDataProvider(userId));
}

} // namespace kivorel
