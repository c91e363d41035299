/*
 * Turns a sign-up or a captcha sign-in into one POST and reduces its outcome to an
 * AuthenicationResult. The two public methods only choose a path and build a JSON body; send does
 * the rest: it marks the shared login state as loading, awaits the reply, checks it in stages and
 * stores the session before it reports success. A check that fails leaves through failure, which
 * sets the state to error and returns a result without a user id. Both operations write the same
 * state, so overlapping calls overwrite each other's value.
 */
#include "account/services/authentication_service.h"

#include "account/services/sign_in_session.h"
#include "core/net/api_base_core.h"
#include "core/state/provider_container.h"
#include "data/models/kivorel_user_model.h"

namespace kivorel::account {

QString toString(LoginState state)
{
    switch (state) {
    case LoginState::idle:
        return QStringLiteral("LoginState.idle");
    case LoginState::loading:
        return QStringLiteral("LoginState.loading");
    case LoginState::success:
        return QStringLiteral("LoginState.success");
    case LoginState::error:
        break;
    }
    return QStringLiteral("LoginState.error");
}

namespace {

void setLoginState(LoginState state) { state::ProviderContainer::instance().read(loginStateProvider)->set(state); }

// Sets the shared state and builds the result in one place, so the two agree wherever send gives
// up. A nullopt message leaves the wording to the caller, which fills it in with value_or.
AuthenicationResult failure(std::optional<QString> message)
{
    setLoginState(LoginState::error);
    return {LoginState::error, std::move(message), std::nullopt};
}

// Keeps absent apart from empty: no value stays nullopt, while an empty string becomes an empty
// QString that value_or in a caller does not replace.
std::optional<QString> text(const std::optional<std::string> &value)
{
    if (!value)
        return std::nullopt;
    return QString::fromStdString(*value);
}

// The common steps: POST, read, and store an accepted sign-in.
QCoro::Task<AuthenicationResult> send(QString path, nlohmann::json body)
{
    setLoginState(LoginState::loading);
    std::optional<ApiResponse> response;
    try {
        // A named local lives in the coroutine frame, so api is still there when the request
        // resumes after the suspension.
        auto api = ApiBaseCore::create();
        auto call = api.postHTTP(path, body);
        response = co_await std::move(call);
    } catch (...) {
        // The core has shown its own message for a time-out; the caller shows this one.
        co_return failure(AuthenticationService::unknownErrorText());
    }
    // No response and any status but 200, such as 201 or 404, end here before the body is looked
    // at.
    if (!response || response->status != 200)
        co_return failure(AuthenticationService::serverErrorText());

    KivorelUserModel answer;
    try {
        answer = KivorelUserModel::fromJson(response->json);
    } catch (...) {
        co_return failure(AuthenticationService::unknownErrorText());
    }
    // Only a flag equal to true passes; otherwise the service's own message is handed on, or none
    // if it sent none.
    if (answer.flag != true)
        co_return failure(text(answer.message));
    // An accepted sign-in without an id or a token would store a session that is none.
    if (!answer.userID || !answer.token || answer.token->empty())
        co_return failure(AuthenticationService::unknownErrorText());

    // Awaited before the state turns to success, so whoever sees success can count on the stored
    // id and token.
    auto stored = storeSignIn(*answer.userID, QString::fromStdString(*answer.token));
    if (!co_await std::move(stored))
        co_return failure(AuthenticationService::unknownErrorText());
    setLoginState(LoginState::success);
    co_return AuthenicationResult{LoginState::success, std::nullopt, QString::number(*answer.userID)};
}

} // namespace

// All five parameters are QString, so swapped arguments would still compile; their order differs
// from that of the JSON keys below.
QCoro::Task<AuthenicationResult> AuthenticationService::authenticateUser(QString email, QString gender,
                                                                         QString password, QString mobile,
                                                                         QString username)
{
    return send(QStringLiteral("register"), {{"username", username.toStdString()},
                                             {"password", password.toStdString()},
                                             {"email", email.toStdString()},
                                             {"mobile", mobile.toStdString()},
                                             {"gender", gender.toStdString()}});
}

QCoro::Task<AuthenicationResult> AuthenticationService::authenticateUserWithCaptcha(QString captcha, QString password,
                                                                                    QString username)
{
    return send(QStringLiteral("loginwithcaptcha"), {{"username", username.toStdString()},
                                                     {"password", password.toStdString()},
                                                     {"captcha", captcha.toStdString()}});
}

} // namespace kivorel::account
