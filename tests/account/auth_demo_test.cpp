// The demo service's accounts: sign-up and captcha sign-in with their Persian
// refusals, one attempt per captcha, a fresh token per sign-in accepted as a
// session; and no password, captcha text or token anywhere after the flows: not in
// the log file, the console, the diagnostics lines or the demo's request log.
#include "net_fixture.h"

#include "account/services/authentication_service.h"
#include "account/signin/captcha_login_controller.h"
#include "core/log/app_logger.h"
#include "core/net/api_diagnostics.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// Runs the account calls against the demo service and checks their results, the stored token and
// what gets recorded. A fresh sign-in first fetches a captcha and then reads its text through the
// control interface, so the fetch must come before the read. A successful call leaves its token in
// the storage behind JwtTokenHelper, which tests clear before they sign in again. The last test
// also gathers console lines in a global list through its own message handler, then searches that
// list, the log file and the recorded requests for the values it collected on the way.
class DemoAccounts : public test::NetTest {
protected:
    // A captcha fetched as the dialog does, and its text from the control interface.
    static QString freshCaptcha()
    {
        auto fetched = test::awaitTask(ApiBaseCore::create().getHTTP(QStringLiteral("captcha"),
                                                                     {{QStringLiteral("t"), QStringLiteral("1")}}))
                           .get();
        // An EXPECT, since an ASSERT returns void and cannot stand in a function that returns a
        // QString. The && keeps a failed fetch from being dereferenced.
        EXPECT_TRUE(fetched && fetched->json.contains("image"));
        return demo().captchaText();
    }
    static AuthenicationResult captchaSignIn(const QString &captcha, const QString &password, const QString &user)
    {
        return test::awaitTask(AuthenticationService::authenticateUserWithCaptcha(captcha, password, user)).get();
    }
};

TEST_F(DemoAccounts, CaptchaSignInRefusesInPersianAndTakesOneAttemptPerCaptcha)
{
    struct Case {
        const char *what;
        bool rightCode;
        QString user;
        QString password;
        QString message;
    };
    // Only the first row sends a wrong code. The other three send the right one, so their refusals
    // come from the name, the password or the state of the account.
    const std::vector<Case> cases = {
        {"wrong code", false, "sara.m", "demo-pass-2026", "کد امنیتی اشتباه است"},
        {"unknown user", true, "nobody", "demo-pass-2026", "کاربری با این نام کاربری یافت نشد"},
        {"wrong password", true, "sara.m", "nope", "رمز عبور اشتباه است"},
        {"locked account", true, "locked.user", "locked-pass-2026", "حساب کاربری شما مسدود شده است"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fetched anew for each row, because the row before has used up its own captcha.
        const QString code = freshCaptcha();
        // An x in front makes the code differ from the right one whatever text was drawn.
        const auto result = captchaSignIn(c.rightCode ? code : QStringLiteral("x") + code, c.password, c.user);
        EXPECT_EQ(result.state, LoginState::error);
        EXPECT_EQ(result.message, c.message);
        // The captcha is spent: even the right code fails now.
        EXPECT_EQ(captchaSignIn(code, "demo-pass-2026", "sara.m").message,
                  "کد امنیتی منقضی شده است. کد جدید دریافت کنید.");
    }
    // Four rows with two refused calls each: none of the eight may have left a token.
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());

    const auto first = captchaSignIn(freshCaptcha(), "demo-pass-2026", "sara.m");
    ASSERT_EQ(first.state, LoginState::success);
    EXPECT_EQ(first.userID, "42");
    const QString firstToken = JwtTokenHelper().getAccessToken();
    // Cleared so that the next read can only give what the second sign-in stored, and so that
    // sign-in does not go out with the first session.
    JwtTokenHelper().clearJwtTokens();
    ASSERT_EQ(captchaSignIn(freshCaptcha(), "demo-pass-2026", "sara.m").state, LoginState::success);
    const QString secondToken = JwtTokenHelper().getAccessToken();
    EXPECT_NE(firstToken, secondToken);
    // Both tokens are tried, the older one too: the second sign-in must not end the first session.
    for (const QString &token : {firstToken, secondToken}) {
        storeSession(token, 42);
        auto user = test::awaitTask(ApiBaseCore::create().getHTTP(QStringLiteral("user"))).get();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->status, 200);
    }
}

TEST_F(DemoAccounts, SignUpRefusesTakenNamesAndEmailsAndSignsTheNewUserIn)
{
    struct Case {
        const char *what;
        QString user;
        QString email;
        QString password;
        QString message;
    };
    // The second row pairs a taken name with a new e-mail and the third a new name with a taken
    // e-mail, so each has a single cause for its refusal.
    const std::vector<Case> cases = {
        {"empty fields", "", "", "", "نام کاربری، ایمیل و رمز عبور را وارد کنید"},
        {"taken name", "sara.m", "new@kivorel.example", "pw-12345", "این نام کاربری قبلا ثبت شده است"},
        {"taken e-mail", "newcomer", "sara.m@kivorel.example", "pw-12345", "این ایمیل قبلا ثبت شده است"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The arguments run e-mail, gender, password, mobile, user name. The mobile is empty in
        // each row, and no expected message complains of it.
        const auto result =
            test::awaitTask(AuthenticationService::authenticateUser(c.email, "man", c.password, "", c.user)).get();
        EXPECT_EQ(result.state, LoginState::error);
        EXPECT_EQ(result.message, c.message);
    }
    const auto made = test::awaitTask(AuthenticationService::authenticateUser("nima@kivorel.example", "man",
                                                                              "pw-nima-1", "0912", "nima"))
                          .get();
    ASSERT_EQ(made.state, LoginState::success);
    ASSERT_TRUE(made.userID);
    // The id is text. toLongLong gives 0 for text that is not a number, so such an id fails this
    // bound too.
    EXPECT_GE(made.userID->toLongLong(), 1000);
    // The new account signs in later with its password.
    JwtTokenHelper().clearJwtTokens();
    // made.userID is known to hold a value here, so a sign-in that returned no id cannot compare
    // equal.
    EXPECT_EQ(captchaSignIn(freshCaptcha(), "pw-nima-1", "nima").userID, made.userID);
}

// Guards g_lines, since Qt may call a message handler from any thread.
QMutex g_linesMutex;
QStringList g_lines;
// The handler that was in place before keepLine, which passes messages on to it and gives way to
// it at the end.
QtMessageHandler g_previous = nullptr;

void keepLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        // Held for the append only. The mutex is not recursive, so a message logged from inside
        // the previous handler would otherwise block on it.
        QMutexLocker lock(&g_linesMutex);
        g_lines << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

TEST_F(DemoAccounts, NoPasswordCaptchaOrTokenReachesAnyLogOrTheDemosRequestLog)
{
    QTemporaryDir docs;
    AppLogger::instance().init(docs.path());
    QLoggingCategory::setFilterRules(QStringLiteral("kivorel.api.diagnostics.debug=true"));
    // Installed after the logger's init, so a handler in place by then still gets each message
    // through g_previous.
    g_previous = qInstallMessageHandler(keepLine);

    // New values go on the end, so indexes 0 to 2 stay the three passwords. Two tokens and two
    // captcha texts join them, which makes seven to search for.
    QStringList secrets = {QStringLiteral("pw-secret-signup"), QStringLiteral("demo-pass-2026"),
                           QStringLiteral("wrong-pass-77")};
    // Sign-up (kept), a refused sign-in, then the demo account through the dialog's logic.
    ASSERT_EQ(test::awaitTask(
                  AuthenticationService::authenticateUser("s@kivorel.example", "woman", secrets[0], "", "secret.user"))
                  .get()
                  .state,
              LoginState::success);
    secrets << JwtTokenHelper().getAccessToken();
    JwtTokenHelper().clearJwtTokens();
    const QString refusedCode = freshCaptcha();
    secrets << refusedCode;
    EXPECT_EQ(captchaSignIn(refusedCode, secrets[2], "sara.m").state, LoginState::error);

    CaptchaLoginController dialog;
    dialog.setProperty("userName", QStringLiteral("sara.m"));
    dialog.setProperty("password", secrets[1]);
    QSignalSpy succeeded(&dialog, &CaptchaLoginController::succeeded);
    dialog.loadCaptcha();
    ASSERT_TRUE(test::waitUntil([&] { return !dialog.loading(); }, 10s));
    // Read once loading has ended, so that it is the text of the captcha the dialog now holds.
    secrets << demo().captchaText();
    dialog.setCaptcha(secrets.last());
    dialog.submit();
    ASSERT_TRUE(test::waitUntil([&] { return succeeded.count() == 1; }, 10s));
    secrets << JwtTokenHelper().getAccessToken();

    // Put back before g_lines is joined, so that new messages no longer add to the list.
    qInstallMessageHandler(g_previous);
    QLoggingCategory::setFilterRules(QString());

    QFile logFile(AppLogger::instance().path());
    const QString logText = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : QString();
    const QString console = g_lines.join(QLatin1Char('\n'));
    const QString demoLog = QString::fromStdString(requests().dump());
    EXPECT_TRUE(console.contains(QLatin1String("loginwithcaptcha"))); // the diagnostics did write
    // Shows that the request log covers the sign-in, so the searches below do not pass on an empty
    // log.
    EXPECT_TRUE(demoLog.contains(QLatin1String("loginwithcaptcha")));
    for (const QString &secret : secrets) {
        SCOPED_TRACE(secret.toStdString());
        // Any string contains the empty string, so an empty value would fail the searches below
        // without a leak.
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(logText.contains(secret));
        EXPECT_FALSE(console.contains(secret));
        EXPECT_FALSE(demoLog.contains(secret));
    }
}

} // namespace
