/*
 * Runs the captcha dialog with two coroutines: one fetches the image address, the other sends the
 * typed code and, after a failure, runs the first again. The dialog may close or the object be
 * destroyed while either waits for the service, so on resuming they check a QPointer and m_closed
 * before touching members. Loads may also overlap, and m_loadSerial lets only the latest one write
 * its outcome.
 */
#include "account/signin/captcha_login_controller.h"

#include "account/services/authentication_service.h"
#include "core/net/api_base_core.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"

#include <QDateTime>
#include <QPointer>

#include <stdexcept>

namespace kivorel::account {

CaptchaLoginController::CaptchaLoginController(QObject *parent) : QObject(parent) { }

void CaptchaLoginController::setCaptcha(const QString &captcha)
{
    if (captcha == m_captcha)
        return;
    m_captcha = captcha;
    emit captchaChanged();
}

void CaptchaLoginController::loadCaptcha() { spawn(runLoadCaptcha(), QStringLiteral("captcha")); }

void CaptchaLoginController::submit() { spawn(runSubmit(), QStringLiteral("captcha sign-in")); }

void CaptchaLoginController::close() { m_closed = true; }

// Takes the longer of the two limits, not their sum: counts of 5000 and 8000 give 8000.
int CaptchaLoginController::imageTimeoutMs()
{
    const ApiOptions &o = ApiBaseCore::opts();
    return int(std::max(o.connectTimeout, o.receiveTimeout).count());
}

QCoro::Task<void> CaptchaLoginController::runLoadCaptcha()
{
    if (m_closed)
        co_return;
    QPointer<CaptchaLoginController> self(this);
    // Each load takes the next number. If load 2 starts while load 1 waits, the member holds 2 and
    // the reply to load 1 is dropped, whichever arrives first.
    const quint64 serial = ++m_loadSerial;
    m_loading = true;
    m_errorText.clear();
    m_imageUrl.clear();
    emit changed();

    std::optional<QString> address;
    bool failed = false;
    try {
        auto api = ApiBaseCore::create();
        // The current time in milliseconds makes the query differ between loads, so a cache keyed
        // by address does not hand back an earlier captcha.
        auto fetch = api.getHTTP(QStringLiteral("captcha"),
                                 {{QStringLiteral("t"), QString::number(QDateTime::currentMSecsSinceEpoch())}});
        const auto response = co_await std::move(fetch);
        if (response && response->json.is_object() && response->json.contains("image")) {
            const auto &image = response->json["image"];
            // A null image counts as no image and ends in noImageText; any other value that is not
            // text throws and ends as the unknown error.
            if (image.is_string())
                address = QString::fromStdString(image.get<std::string>());
            else if (!image.is_null())
                throw std::runtime_error("captcha image is not text");
        }
    } catch (...) {
        failed = true;
    }
    // A newer load, or the dialog gone, has the last word.
    if (!self || self->m_closed || serial != self->m_loadSerial)
        co_return;
    self->m_loading = false;
    if (failed) {
        self->m_errorText = unknownErrorText();
    } else if (address && !address->isEmpty()) {
        self->m_imageUrl = QUrl(*address);
        // The typed code belonged to the earlier picture. A failed load does not come here and
        // keeps the text.
        self->setCaptcha({});
    } else {
        self->m_errorText = noImageText();
    }
    emit self->changed();
}

QCoro::Task<void> CaptchaLoginController::runSubmit()
{
    const QString code = m_captcha.trimmed();
    if (code.isEmpty()) {
        SnackMixin::instance().showError(emptyCodeText());
        co_return;
    }
    // A second press while a sign-in is pending is dropped, so one code is not sent twice at once.
    if (m_closed || m_submitting)
        co_return;
    QPointer<CaptchaLoginController> self(this);
    m_submitting = true;
    emit changed();
    BusyOverlay::instance().show();

    auto signIn = AuthenticationService::authenticateUserWithCaptcha(code, m_password, m_userName);
    const AuthenicationResult result = co_await std::move(signIn);
    if (!self || self->m_closed)
        co_return;
    BusyOverlay::instance().dismiss();
    self->m_submitting = false;
    emit self->changed();

    if (result.state == LoginState::success && result.userID) {
        self->m_closed = true; // reported once
        emit self->succeeded(*result.userID);
        co_return;
    }
    SnackMixin::instance().showError(result.message.value_or(wrongCodeText()));
    // m_submitting is already false here, so the user can submit again while the new picture is
    // loading.
    auto reload = self->runLoadCaptcha();
    co_await std::move(reload);
}

} // namespace kivorel::account
