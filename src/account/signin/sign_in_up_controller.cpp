/*
 * Drives the sign-in and sign-up page. The tab and the gender live in providers, not in this
 * object: the select methods write there, and the watches turn each change into a Qt signal.
 * submit branches on the tab: sign-in emits captchaRequested and expects the dialog's result in
 * captchaFinished, while signUp sends the form and calls captchaFinished itself on success. Both
 * ways therefore end in finishSignIn.
 */
#include "account/signin/sign_in_up_controller.h"

#include "account/services/authentication_service.h"
#include "account/services/sign_in_session.h"
#include "account/signin/sign_in_providers.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"

#include <QPointer>

namespace kivorel::account {

namespace {

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

void push(const QString &route, const QVariantMap &arguments = {})
{
    container().read(screensProvider)->addScreen(ScreenSpec::route(route, arguments), false);
}

} // namespace

SignInUpController::SignInUpController(QObject *parent) : QObject(parent)
{
    // The callbacks hold a bare this, so the watches must not outlive the controller; as members
    // they are destroyed with it.
    m_tabWatch = container().watch(initialSignProvider, [this] { emit tabChanged(); });
    m_genderWatch = container().watch(selectedGenderProvider, [this] { emit genderChanged(); });
}

int SignInUpController::initialIndex() const { return m_tabWatch.state()->state(); }

int SignInUpController::gender() const { return m_genderWatch.state()->state(); }

// Only negative values are corrected: -1 becomes 0, while an index above 0 is kept and counts as
// sign-up.
void SignInUpController::selectTab(int index) { m_tabWatch.state()->set(index < 0 ? 0 : index); }

// Any value but 0 is stored as 1, so 2 and -1 both select the second gender.
void SignInUpController::selectGender(int gender) { m_genderWatch.state()->set(gender == 0 ? 0 : 1); }

void SignInUpController::submit()
{
    // The check for empty fields further down covers the sign-in tab only; the sign-up form goes
    // out as typed.
    if (!isSignIn()) {
        spawn(signUp(), QStringLiteral("sign-up"));
        return;
    }
    // As typed: a user name of spaces is the server's to judge.
    if (m_userName.isEmpty() || m_password.isEmpty()) {
        SnackMixin::instance().showError(checkFieldsText());
        return;
    }
    emit captchaRequested(m_userName, m_password);
}

QCoro::Task<void> SignInUpController::signUp()
{
    // The page may be destroyed while the request waits. self is null then, and neither the
    // restart nor a message follows.
    QPointer<SignInUpController> self(this);
    BusyOverlay::instance().show();
    auto sent = AuthenticationService::authenticateUser(m_email,
                                                        gender() != 0 ? QStringLiteral("woman") : QStringLiteral("man"),
                                                        m_password, m_mobile, m_userName);
    const AuthenicationResult result = co_await std::move(sent);
    if (!self)
        co_return;
    if (result.state == LoginState::success && result.userID) {
        self->captchaFinished(*result.userID);
        co_return;
    }
    SnackMixin::instance().showError(result.message.value_or(SnackMixin::unexpectedErrorText()));
}

void SignInUpController::captchaFinished(const QString &userId)
{
    bool ok = false;
    // The id arrives as decimal text: "42" gives 42, while text that is no number clears ok and
    // leaves the page as it is.
    const qint64 id = userId.toLongLong(&ok);
    if (userId.isEmpty() || !ok)
        return;
    // Last: the restart throws this page away.
    finishSignIn(id);
}

void SignInUpController::openForgotPassword() { push(QStringLiteral("/forgot")); }

void SignInUpController::openEasyLogin()
{
    push(QStringLiteral("EasyLoginPage"), {{QStringLiteral("isLoggedIn"), JwtTokenHelper().existJwtToken()}});
}

} // namespace kivorel::account
