/*
 * Sends a new password to the service and, once it is accepted, ends the session on this device
 * and restarts the interface. change() starts the coroutine changePassword(), which reports each
 * refusal as an error message and stops there.
 */
#include "account/profile/password_change_controller.h"

#include "account/profile/profile_controller.h"
#include "account/services/sign_in_session.h"
#include "core/app/velmorin_app.h"
#include "core/json/api_answer.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"

#include <QPointer>

namespace kivorel::account {

PasswordChangeController::PasswordChangeController(QObject *parent) : QObject(parent) { }

void PasswordChangeController::change(const QString &newPassword, const QString &repeated)
{
    spawn(changePassword(newPassword, repeated), QStringLiteral("password change"));
}

QCoro::Task<void> PasswordChangeController::changePassword(QString newPassword, QString repeated)
{
    // The page may be destroyed while a request is pending, so members are touched after a wait
    // only once this pointer is checked.
    QPointer<PasswordChangeController> self(this);
    // The texts are not trimmed, so one made of spaces counts as filled in.
    if (newPassword.isEmpty() || repeated.isEmpty()) {
        SnackMixin::instance().showError(ProfileController::requiredText());
        co_return;
    }
    BusyOverlay::instance().show();
    auto request = apiPost("changePass", json::Json{{"new_password", newPassword.toStdString()},
                                                    {"re_new_password", repeated.toStdString()}});
    const json::MaybeAnswer answer = co_await std::move(request);
    if (!self)
        co_return;
    if (!answer || !answer->body.is_object()) {
        SnackMixin::instance().showError(ProfileController::unknownErrorText());
        co_return;
    }
    const json::Json &body = answer->body;
    const auto message = body.find("message");
    const QString text = message != body.end() && message->is_string()
                             ? QString::fromStdString(message->get<std::string>())
                             : QString();
    const auto flag = body.find("flag");
    // Only a boolean true is acceptance; a missing flag or the string "true" is handled as a
    // refusal.
    if (flag == body.end() || !flag->is_boolean() || !flag->get<bool>()) {
        SnackMixin::instance().showError(text.isEmpty() ? SnackMixin::unexpectedErrorText() : text);
        co_return;
    }
    SnackMixin::instance().showSuccess(text);
    // Two changes can be in flight at once; the flag, set before the wait and never reset, lets
    // only the first accepted one end the session.
    if (m_ending)
        co_return;
    m_ending = true;
    auto end = endSessionOnDevice();
    co_await std::move(end); // a failed step is ignored: the session is gone either way
    // Both forms restart: a shell left without the service address would fail every request.
    if (self)
        VelmorinApp::restart();
}

} // namespace kivorel::account
