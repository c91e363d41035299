// Recovery and sign-in by code against the demo service: the whole road of each, and
// what the demo's request log keeps of the secrets that travelled.
#include "account_fixture.h"

#include "account/easy_login/easy_login_controller.h"
#include "account/recovery/forget_password_service.h"
#include "account/services/user_id_notifier.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;

namespace {

class AccountDemo : public test::NetTest {
protected:
    static void SetUpTestSuite()
    {
        NetTest::SetUpTestSuite();
        if (!VelmorinApp::instance().hasBuilt())
            VelmorinApp::instance().build();
    }
    static ForgotPasswordResult step(bool submit, const QString &email, const QString &code = {},
                                     const QString &password = {})
    {
        auto outcome = test::awaitTask(ForgetPasswordService::forgotPassUser(state::ProviderContainer::instance(),
                                                                             submit, email, code, password, password));
        EXPECT_TRUE(outcome.done);
        return outcome.get();
    }
    // No request of the log shows `secret`, in its target, query or body.
    static void expectMasked(const QStringList &secrets)
    {
        const std::string log = requests().dump();
        for (const QString &s : secrets)
            EXPECT_EQ(log.find(s.toStdString()), std::string::npos) << s.toStdString() << " in " << log;
    }
};

// A code is issued per request; a wrong code, a stale code after a resend and unequal
// passwords are refused; the right code sets the password, which a second reset
// with the used code cannot undo.
TEST_F(AccountDemo, RecoveryFromNameToNewPassword)
{
    test::Witness seen;
    EXPECT_EQ(step(false, QString()).state, ForgotState::error);
    const auto unknown = step(false, QStringLiteral("nobody"));
    EXPECT_EQ(unknown.state, ForgotState::error);
    EXPECT_TRUE(unknown.message && !unknown.message->isEmpty());

    ASSERT_EQ(step(false, QStringLiteral("sara.m")).state, ForgotState::success);
    EXPECT_EQ(recoveryUserID, QStringLiteral("42"));
    const QString first = demo().recoveryCode(QStringLiteral("sara.m"));
    ASSERT_EQ(first.size(), 4);
    // A resend issues a new code (the e-mail's); the older one no longer works unless equal.
    ASSERT_EQ(step(false, QStringLiteral("sara.m")).state, ForgotState::success);
    const QString code = demo().recoveryCode(QStringLiteral("sara.m"));
    ASSERT_EQ(code.size(), 4);
    const QString wrong = code == QLatin1String("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
    EXPECT_EQ(step(true, QStringLiteral("sara.m"), wrong, QStringLiteral("fresh-pass-77")).state, ForgotState::error);
    EXPECT_EQ(step(true, QStringLiteral("sara.m"), code, QString()).state, ForgotState::error);
    ASSERT_EQ(step(true, QStringLiteral("sara.m"), code, QStringLiteral("fresh-pass-77")).state, ForgotState::success);
    EXPECT_EQ(step(true, QStringLiteral("sara.m"), code, QStringLiteral("other-pass-88")).state, ForgotState::error)
        << "a used code";

    expectMasked({code, first, wrong, QStringLiteral("fresh-pass-77"), QStringLiteral("other-pass-88")});
    for (const QString &s : {code, QStringLiteral("fresh-pass-77"), QStringLiteral("other-pass-88")})
        EXPECT_FALSE(seen.leaked(s)) << s.toStdString();
    const auto sent = requests();
    ASSERT_FALSE(sent.empty());
    const Json body = Json::parse(sent.back()["body"].get<std::string>());
    EXPECT_EQ(body["email"], "sara.m");
    EXPECT_EQ(body["user_id"], "42");
    EXPECT_EQ(body["new_password"], "***");
}

// The QR face's code, typed on a signed-out device, signs that device in with a
// fresh session the service accepts; the code works once.
TEST_F(AccountDemo, ACodeFromOneDeviceSignsInAnother)
{
    test::Witness seen;
    signIn(QStringLiteral("tok-device-one"), 42);
    EasyLoginController qr;
    qr.setIsLoggedIn(true);
    qr.open();
    ASSERT_TRUE(test::waitUntil([&] { return qr.qrStatus() != EasyLoginController::QrStatus::Waiting; }));
    ASSERT_EQ(qr.qrStatus(), EasyLoginController::QrStatus::Ready) << qr.failureText().toStdString();
    const QString code = qr.code();
    ASSERT_EQ(code.size(), 6);

    // The other device: signed out.
    ASSERT_TRUE(test::awaitTask(LocalStorageCore().clear()).get());
    LocalStorageCore().save(LocalStorageCore::kAppUrl, demo().baseUrl().toStdString());
    QSignalSpy rebuilt(&VelmorinApp::instance(), &VelmorinApp::rebuildRequested);
    EasyLoginController entry;
    entry.submitCode(code);
    ASSERT_TRUE(test::waitUntil([&] { return !entry.submitting(); }));
    EXPECT_EQ(rebuilt.count(), 1);
    const auto stored = test::StoredSession::read();
    EXPECT_EQ(stored.userId, Json(42));
    ASSERT_FALSE(stored.access.isEmpty());
    EXPECT_NE(stored.access, QStringLiteral("tok-device-one"));
    EXPECT_EQ(state::ProviderContainer::instance().read(userIDProvider)->state(), 42);
    // The new session is one the service accepts.
    const auto user = get(QStringLiteral("user"));
    ASSERT_TRUE(user.done && user.value && *user.value);
    EXPECT_EQ((*user.value)->status, 200);

    // Used once: the same code again is refused.
    EasyLoginController again;
    again.submitCode(code);
    ASSERT_TRUE(test::waitUntil([&] { return !again.submitting(); }));
    EXPECT_EQ(seen.bars.back(), QStringLiteral("error: کد اشتباه است!"));

    // A code the web site made works the same way.
    const QString site = demo().makeLoginCode(42);
    ASSERT_EQ(site.size(), 6);
    EasyLoginController fromSite;
    fromSite.submitCode(site);
    ASSERT_TRUE(test::waitUntil([&] { return !fromSite.submitting(); }));
    EXPECT_EQ(rebuilt.count(), 2);

    // Device one's session was made by the test, not issued by a sign-in: only what the
    // service issued and what a person typed is masked.
    expectMasked({code, site, stored.access});
    for (const QString &s : {code, site, stored.access, test::StoredSession::read().access})
        EXPECT_FALSE(seen.leaked(s)) << "leaked";
}

} // namespace
