/*
 * Sends the two requests of the e-mail confirmation and reduces each reply to yes or no. Both show
 * the busy overlay, build the query, await the reply, log its status and then judge it. They read
 * "flag" differently: sending needs it to be true, while approving fails only when it is false.
 */
#include "account/dashboard/email_service.h"

#include "core/net/api_base_core.h"
#include "core/ui/busy_overlay.h"

#include <QDebug>
#include <QUrl>

namespace kivorel::account {

namespace {

// Keeps reserved characters from splitting the query: "a&b" is sent as "a%26b".
QString encoded(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// Only the status goes to the console: the reply may carry the user's address or code.
void printResponse(const std::optional<ApiResponse> &response)
{
    qDebug().noquote() << "response " + (response ? QString::number(response->status) : QStringLiteral("null"));
}

} // namespace

QCoro::Task<bool> EmailService::sendConfirmationEmail(QString userId)
{
    BusyOverlay::instance().show();
    ApiBaseCore api = ApiBaseCore::create();
    auto request = api.getHTTP(QStringLiteral("sendConfirmEmail?user_id=") + encoded(userId)
                               + QStringLiteral("&user_email="));
    const std::optional<ApiResponse> response = co_await std::move(request);
    printResponse(response);
    if (!response || response->status != 200 || !response->json.is_object())
        co_return false;
    const auto flag = response->json.find("flag");
    // A flag that is missing or not a boolean, such as 1 or "true", counts as not sent.
    co_return flag != response->json.end() && flag->is_boolean() && flag->get<bool>();
}

QCoro::Task<bool> EmailService::verifyConfirmationCode(QString code, QString userId)
{
    BusyOverlay::instance().show();
    ApiBaseCore api = ApiBaseCore::create();
    auto request = api.getHTTP(QStringLiteral("approveEmail?user_id=") + encoded(userId)
                               + QStringLiteral("&approve_code=") + encoded(code));
    const std::optional<ApiResponse> response = co_await std::move(request);
    printResponse(response);
    if (!response || response->status != 200)
        co_return false;
    // A refusal the service states in the body is a refusal, whatever the status says.
    if (response->json.is_object()) {
        // Without a boolean flag the status 200 decides: {} is accepted, {"flag": false} is
        // refused.
        const auto flag = response->json.find("flag");
        if (flag != response->json.end() && flag->is_boolean() && !flag->get<bool>())
            co_return false;
    }
    co_return true;
}

} // namespace kivorel::account
