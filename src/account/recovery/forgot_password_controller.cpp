/*
 * Drives the recovery page: it runs the two steps of ForgetPasswordService and tells the page
 * through signals when to open or close the code sheet. The page reports the sheet's visibility
 * back through sheetShown, and the coroutines check it after each wait to drop results that no
 * longer matter.
 */
#include "account/recovery/forgot_password_controller.h"

#include "core/state/screens.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"

#include <QPointer>

namespace kivorel::account {

ForgotPasswordController::ForgotPasswordController(QObject *parent) : QObject(parent) { }

void ForgotPasswordController::setSheetShown(bool shown)
{
    if (shown == m_sheetShown)
        return;
    m_sheetShown = shown;
    emit sheetShownChanged();
}

void ForgotPasswordController::requestCode(const QString &email)
{
    spawn(sendFirstStep(email, false), QStringLiteral("password recovery"));
}

void ForgotPasswordController::resend(const QString &email)
{
    spawn(sendFirstStep(email, true), QStringLiteral("password recovery resend"));
}

void ForgotPasswordController::submit(const QString &email, const QString &code, const QString &password)
{
    spawn(sendSecondStep(email, code, password), QStringLiteral("password recovery submit"));
}

QCoro::Task<void> ForgotPasswordController::sendFirstStep(QString email, bool fromSheet)
{
    // The controller may be destroyed during the wait, so its members are reached only through
    // this pointer afterwards.
    QPointer<ForgotPasswordController> self(this);
    BusyOverlay::instance().show();
    auto step = ForgetPasswordService::forgotPassUser(state::ProviderContainer::instance(), false, email);
    const ForgotPasswordResult result = co_await std::move(step);
    // Stands before the early returns, so the overlay goes away even if the page or the sheet is
    // gone.
    BusyOverlay::instance().dismiss();
    if (!self)
        co_return;
    if (fromSheet && !self->m_sheetShown)
        co_return; // the sheet was dismissed meanwhile: nothing to replace or report on
    if (result.state == ForgotState::success) {
        // The old sheet closes before the new one opens; in the reverse order the close signal
        // could hit the new sheet.
        if (fromSheet)
            emit self->closeSheet();
        emit self->openSheet();
        co_return;
    }
    SnackMixin::instance().showError(result.message.value_or(SnackMixin::unexpectedErrorText()));
}

QCoro::Task<void> ForgotPasswordController::sendSecondStep(QString email, QString code, QString password)
{
    QPointer<ForgotPasswordController> self(this);
    BusyOverlay::instance().show();
    // The password fills both fields, as the sheet submits only when its two entries are equal.
    auto step = ForgetPasswordService::forgotPassUser(state::ProviderContainer::instance(), true, email, code, password,
                                                      password);
    const ForgotPasswordResult result = co_await std::move(step);
    if (result.state != ForgotState::success) {
        // The busy overlay's error display shows whether or not the sheet is still up.
        BusyOverlay::instance().showError(result.message.value_or(QString()));
        co_return;
    }
    BusyOverlay::instance().dismiss();
    // If the sheet was dismissed meanwhile, the password has changed but the user gets no message,
    // and no screen is removed, since another one might be on top by now.
    if (!self || !self->m_sheetShown)
        co_return;
    emit self->closeSheet();
    state::ProviderContainer::instance().read(screensProvider)->removeScreen();
    SnackMixin::instance().showSuccess(successText());
}

} // namespace kivorel::account
