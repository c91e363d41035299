/*
 * Runs both sides of signing in by code: a signed-in user gets a code to show, and a visitor
 * submits one and receives a session. setIsLoggedIn() chooses the side and has to come before
 * open(), which fixes it and fetches a code only for the signed-in side. The coroutines guard the
 * controller with a QPointer, since the page can close while a request runs; a sign-in that
 * succeeds is kept even then.
 */
#include "account/easy_login/easy_login_controller.h"

#include "account/services/sign_in_session.h"
#include "account/services/user_id_notifier.h"
#include "core/json/json_reader.h"
#include "core/state/clear_everything.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/models/kivorel_user_model.h"
#include "data/repositories/api_call.h"

#include <QDebug>
#include <QPointer>
#include <QUrl>

#include <stdexcept>

namespace kivorel::account {

namespace {

// A reply that does not have the expected form; its text names no value of the reply.
struct LoginDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

EasyLoginController::EasyLoginController(QObject *parent) : QObject(parent) { }

void EasyLoginController::setIsLoggedIn(bool signedIn)
{
    if (m_opened || signedIn == m_isLoggedIn)
        return; // the face is fixed once the page has opened
    m_isLoggedIn = signedIn;
    emit isLoggedInChanged();
}

// Sets all three values before the one signal, so no listener sees an old code beside a new
// status.
void EasyLoginController::setQr(QrStatus status, QString code, QString failure)
{
    m_qrStatus = status;
    m_code = std::move(code);
    m_failureText = std::move(failure);
    emit qrChanged();
}

void EasyLoginController::setSubmitting(bool on)
{
    if (on == m_submitting)
        return;
    m_submitting = on;
    emit submittingChanged();
}

void EasyLoginController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    if (m_isLoggedIn)
        spawn(fetchLoginData(), QStringLiteral("sign-in code"));
}

// Ends in one of three states: Ready with a code, Empty after a refusal or an empty code, or
// Failed when the request throws or the reply lacks the expected form.
QCoro::Task<void> EasyLoginController::fetchLoginData()
{
    QPointer<EasyLoginController> self(this);
    QString code;
    bool refused = false;
    QString refusal;
    try {
        auto request = apiGet("generateLoginQr");
        const json::MaybeAnswer answer = co_await std::move(request);
        // Thrown so that a missing answer or another status ends in the same handler as a
        // malformed reply.
        if (!answer || answer->status != 200)
            throw LoginDataError(loadFailedText().toStdString());
        const json::Json &body = answer->body;
        if (!body.is_object())
            throw LoginDataError("the reply is not an object");
        const auto flag = body.find("flag");
        if (flag == body.end() || !flag->is_boolean())
            throw LoginDataError("the reply has no \"flag\"");
        if (flag->get<bool>()) {
            const auto found = body.find("code");
            if (found == body.end() || !found->is_string())
                throw LoginDataError("the reply's \"code\" is not a text");
            code = QString::fromStdString(found->get<std::string>());
        } else {
            // A false flag is a valid answer, so it does not throw: its message goes to the snack
            // bar and the QR state becomes Empty, not Failed.
            refused = true;
            const auto message = body.find("message");
            refusal = message != body.end() && message->is_string()
                          ? QString::fromStdString(message->get<std::string>())
                          : SnackMixin::unexpectedErrorText();
        }
    } catch (const std::exception &e) {
        const QString failure = QStringLiteral("Something went wrong ") + QString::fromUtf8(e.what());
        qDebug().noquote() << "Sign-in code request failed:" << QString::fromUtf8(e.what());
        if (self)
            self->setQr(QrStatus::Failed, {}, failure);
        co_return;
    }
    // The controller may have been destroyed during the await, and code and refusal are locals so
    // that nothing touched it until here.
    if (!self)
        co_return;
    if (refused) {
        SnackMixin::instance().showError(refusal);
        self->setQr(QrStatus::Empty, {}, {});
        co_return;
    }
    self->setQr(code.isEmpty() ? QrStatus::Empty : QrStatus::Ready, code, {});
}

void EasyLoginController::submitCode(const QString &text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return;
    setSubmitting(true);
    QPointer<EasyLoginController> self(this);
    // The lambda captures nothing and takes its values as parameters: a coroutine keeps copies of
    // those in its own frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    spawn(
        [](QPointer<EasyLoginController> self, QString code) -> QCoro::Task<void> {
            auto run = self->loginCodeByWebsite(code);
            co_await std::move(run);
            if (self)
                self->setSubmitting(false);
        }(self, code),
        QStringLiteral("sign-in by code"));
}

// Exchanges the code for a user id and token, stores them and finishes the sign-in. Each failure
// on the way ends in fail() and returns, so nothing is stored before the reply has passed all
// checks.
QCoro::Task<void> EasyLoginController::loginCodeByWebsite(QString code)
{
    QPointer<EasyLoginController> self(this);
    // Capturing self by reference holds across the awaits because both live in this coroutine's
    // frame.
    const auto fail = [&self](const QString &message) {
        if (!self)
            return;
        BusyOverlay::instance().dismiss();
        SnackMixin::instance().showError(message);
    };
    BusyOverlay::instance().show();
    json::MaybeAnswer answer;
    try {
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(code));
        auto request = apiGet("loginbyQr?code=" + encoded.toStdString());
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Sign-in by code failed:" << QString::fromUtf8(e.what());
        fail(unknownErrorText());
        co_return;
    }
    // The status is not looked at: any object body goes on to be judged by its flag.
    if (!answer || !answer->body.is_object()) {
        fail(unknownErrorText());
        co_return;
    }
    KivorelUserModel reply;
    try {
        reply = KivorelUserModel::fromJson(answer->body);
    } catch (const std::exception &) {
        fail(unknownErrorText());
        co_return;
    }
    // A missing flag counts as a refusal, the same as false.
    if (!reply.flag.value_or(false)) {
        fail(wrongCodeText());
        co_return;
    }
    // A success without an id or a token is no session: nothing is kept.
    if (!reply.userID || !reply.token || reply.token->empty()) {
        fail(unknownErrorText());
        co_return;
    }
    const qint64 userId = *reply.userID;
    auto stored = storeSignIn(userId, QString::fromStdString(*reply.token));
    // The session has to be stored before the sign-in is finished; if storing fails, the user sees
    // an error and stays on the page.
    if (!co_await std::move(stored)) {
        fail(unknownErrorText());
        co_return;
    }
    if (self) {
        finishSignIn(userId);
        co_return;
    }
    // The page has gone: the session is kept, the view tree is left as it is.
    ClearEverything().invalidateAll();
    state::ProviderContainer::instance().read(userIDProvider)->set(static_cast<int>(userId));
}

} // namespace kivorel::account
