/*
 * Sends either request of password recovery and turns its outcome into a ForgotPasswordResult, so
 * callers need not catch request or parsing errors. The same outcome is published through
 * forgotStateProvider, which goes to loading first and then to success or error. The two steps are
 * linked by recoveryUserID, so the first must succeed before the second is sent.
 */
#include "account/recovery/forget_password_service.h"

#include "data/models/kivorel_user_model.h"
#include "data/repositories/api_call.h"

#include <QDebug>

namespace kivorel::account {

// Empty until a reply with a true flag arrives; a failed request leaves the earlier id in place.
QString recoveryUserID;

QString forgotStateText(ForgotState state)
{
    switch (state) {
    case ForgotState::idle:
        return QStringLiteral("ForgotState.idle");
    case ForgotState::loading:
        return QStringLiteral("ForgotState.loading");
    case ForgotState::success:
        return QStringLiteral("ForgotState.success");
    case ForgotState::error:
        return QStringLiteral("ForgotState.error");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QCoro::Task<ForgotPasswordResult> ForgetPasswordService::forgotPassUser(state::ProviderContainer &ref, bool isSubmit,
                                                                        QString email, QString code,
                                                                        QString newPassword, QString reNewPassword)
{
    // Holds the container by reference across the wait, so the container must outlive the
    // coroutine.
    const auto setState = [&ref](ForgotState s) { ref.read(forgotStateProvider)->set(s); };
    setState(ForgotState::loading);
    json::Json body = {{"email", email.toStdString()}};
    if (isSubmit) {
        body["code"] = code.toStdString();
        body["user_id"] = recoveryUserID.toStdString();
        body["new_password"] = newPassword.toStdString();
        body["re_new_password"] = reNewPassword.toStdString();
    }
    json::MaybeAnswer answer;
    try {
        auto request = apiPost(isSubmit ? "forgetPassSubmit" : "forgetPass", std::move(body));
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        // Only the failure's kind: the body held the password.
        qDebug().noquote() << "Password recovery request failed:" << QString::fromUtf8(e.what());
        setState(ForgotState::error);
        co_return ForgotPasswordResult{ForgotState::error, unknownErrorText()};
    }
    // With any status but 200 the body is not read, so a message inside it is not passed on.
    if (!answer || answer->status != 200) {
        setState(ForgotState::error);
        co_return ForgotPasswordResult{ForgotState::error, serverErrorText()};
    }
    ForgotPasswordModel reply;
    try {
        reply = ForgotPasswordModel::fromJson(answer->body);
    } catch (const std::exception &) {
        setState(ForgotState::error);
        co_return ForgotPasswordResult{ForgotState::error, unknownErrorText()};
    }
    // A missing flag counts as false and ends as an error.
    if (reply.flag.value_or(false)) {
        setState(ForgotState::success);
        recoveryUserID = reply.userId ? QString::fromStdString(*reply.userId) : QStringLiteral("0");
        co_return ForgotPasswordResult{ForgotState::success, std::nullopt};
    }
    setState(ForgotState::error);
    // An absent message stays absent, which leaves the choice of a fallback text to the caller.
    co_return ForgotPasswordResult{ForgotState::error, reply.message
                                                           ? std::optional(QString::fromStdString(*reply.message))
                                                           : std::nullopt};
}

} // namespace kivorel::account
