// The dashboard and the profile editor in the real root window under Xvfb, against the
// demo service, by clicks: the user box opens the dashboard (banner, gauge, tickets),
// the e-mail is confirmed with the demo's code, "پروفایل" saves a display name, and
// "خروج از حساب" ends signed out. Screenshots go to build/screenshots/.
#include "app_window_fixture.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/ui/snack_mixin.h"
#include "shell/routes/navigator.h"
#include "test_support.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

class DashboardWindow : public test::AppWindow<DashboardWindow> {
protected:
    static void SetUpTestSuite()
    {
        makeApp();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // This start's home payload carries no "token": the stored session must stay.
        ASSERT_TRUE(s_boot->demo.script(QStringLiteral("splash"), 200, {{"version_app", "15"}}, 0, {}, 1));
        showApp(QStringLiteral("tok-dashboard"));
    }

    static QString snackText()
    {
        return SnackMixin::instance().isVisible() ? SnackMixin::instance().text() : QString();
    }
};

// A home payload without "token" leaves the session as it was: still signed in, the
// user box opens the dashboard, not the sign-in page.
TEST_F(DashboardWindow, ASplashPayloadWithoutATokenKeepsTheSession)
{
    ASSERT_EQ(test::requestsFor(s_boot->demo, "splash"), 1);
    EXPECT_EQ(JwtTokenHelper().getAccessToken(), QStringLiteral("tok-dashboard"));
    for (int i = 0; i < 5 && screens().lenghtOfScreens() < 2; ++i) {
        click(QStringLiteral("userBox"));
        test::waitUntil([] { return screens().lenghtOfScreens() >= 2; }, 2s);
    }
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("logoutButton"))); }, 15s))
        << "signed out by the home payload";
    EXPECT_FALSE(onWindow(item(QStringLiteral("signInUpPage"))));
    backToHome();
}

// The user box opens the dashboard with the banner, the gauge and the tickets; the
// banner's button mails a code, five characters cannot be sent, the sixth confirms, and
// the banner goes with the refreshed record.
TEST_F(DashboardWindow, UserBoxOpensTheDashboardAndTheEmailIsConfirmed)
{
    ASSERT_TRUE(s_boot->demo.reset());
    for (int i = 0; i < 5 && screens().lenghtOfScreens() < 2; ++i) {
        click(QStringLiteral("userBox"));
        test::waitUntil([] { return screens().lenghtOfScreens() >= 2; }, 2s);
    }
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("emailBanner"))); }, 15s));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("ticketCard0"))); }, 15s));
    EXPECT_TRUE(onWindow(item(QStringLiteral("subscriptionGauge"))));
    EXPECT_EQ(item(QStringLiteral("gaugeLabel"))->property("text").toString(), QStringLiteral("64 %"));
    EXPECT_EQ(item(QStringLiteral("countdownNumber0"))->property("text").toString(), QStringLiteral("30"));
    EXPECT_EQ(test::requestsFor(s_boot->demo, "Tickets"), 1);
    settleForPicture(); // the gauge's sweep
    shoot(QStringLiteral("dashboard_home.png"));

    click(QStringLiteral("confirmEmailButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("emailPinInput"))); }, 10s));
    ASSERT_TRUE(test::waitStill([] { return item(QStringLiteral("emailPinInput")); })) << "the sheet's slide";
    click(QStringLiteral("emailPinInput"));
    type(QStringLiteral("K7R2Q"));
    {
        // Dimmed below six characters; a press on it sends nothing.
        QQuickItem *confirm = item(QStringLiteral("emailCodeConfirm"));
        ASSERT_TRUE(confirm);
        EXPECT_LT(confirm->opacity(), 0.99);
        QTest::mouseClick(s_window, Qt::LeftButton, {},
                          confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
    }
    letItSettle();
    EXPECT_EQ(test::requestsFor(s_boot->demo, "approveEmail"), 0) << "five characters are not sent";
    type(QStringLiteral("9"));
    shoot(QStringLiteral("dashboard_code_sheet.png"));
    click(QStringLiteral("emailCodeConfirm"));
    ASSERT_TRUE(test::waitUntil([] { return snackText() == QStringLiteral("ایمیل با موفقیت تایید شد"); }, 10s));
    ASSERT_TRUE(test::waitUntil([] { return !onWindow(item(QStringLiteral("emailBanner"))); }, 10s))
        << "the refreshed record says \"active\"";
    EXPECT_FALSE(onWindow(item(QStringLiteral("emailPinInput"))));
    const std::string log = s_boot->demo.requests().dump();
    EXPECT_EQ(log.find("K7R2Q9"), std::string::npos) << "the code is masked in the service's log";

    // A resize fetches nothing more.
    const int fetches = test::requestsFor(s_boot->demo, "user");
    EXPECT_TRUE(resizeTo(QSize(1400, 800)));
    EXPECT_TRUE(resizeTo(QSize(1366, 768)));
    letItSettle();
    EXPECT_EQ(test::requestsFor(s_boot->demo, "user"), fetches);
    backToHome();
}

// "پروفایل" opens the editor, filled from the service; a new display name is saved.
TEST_F(DashboardWindow, ProfileSavesADisplayName)
{
    ASSERT_TRUE(s_boot->demo.reset());
    click(QStringLiteral("footButton-profile"));
    ASSERT_TRUE(test::waitUntil(
        [] {
            QQuickItem *f = item(QStringLiteral("userNameField"));
            return onWindow(f) && f->property("text").toString() == QStringLiteral("sara.m");
        },
        15s));
    QQuickItem *field =
        item(QStringLiteral("displayNameField"))->findChild<QQuickItem *>(QStringLiteral("singleLineInput"));
    ASSERT_TRUE(field);
    click(field);
    QTest::keyClick(s_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(s_window, Qt::Key_Backspace);
    type(QStringLiteral("Sara M"));
    settleForPicture(); // the fades
    shoot(QStringLiteral("profile_editor.png"));
    click(QStringLiteral("saveProfileButton"));
    ASSERT_TRUE(test::waitUntil([] { return snackText() == QStringLiteral("اطلاعات حساب با موفقیت ذخیره شد"); }, 10s));
    ASSERT_EQ(test::requestsFor(s_boot->demo, "changeUserData"), 1);
    for (const auto &r : s_boot->demo.requests())
        if (r.value("path", std::string()) == "changeUserData") {
            const auto body = nlohmann::json::parse(r.value("body", std::string("{}")));
            EXPECT_EQ(body.value("display_name", std::string()), "Sara M");
            EXPECT_EQ(body.value("gender", std::string()), "woman");
        }
    ASSERT_TRUE(test::waitUntil([] { return test::requestsFor(s_boot->demo, "getUserData") == 2; }));
    EXPECT_EQ(item(QStringLiteral("displayNameField"))->property("text").toString(), QStringLiteral("Sara M"));
    EXPECT_TRUE(JwtTokenHelper().existJwtToken()) << "the renewed token keeps the session";
    backToHome();
}

// "خروج از حساب" ends the session on this device: the app starts again signed out.
TEST_F(DashboardWindow, LogoutEndsSignedOut)
{
    ASSERT_TRUE(s_boot->demo.reset());
    click(QStringLiteral("userBox"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("logoutButton"))); }, 15s));
    click(QStringLiteral("logoutButton"));
    ASSERT_TRUE(test::waitUntil([] { return !JwtTokenHelper().existJwtToken(); }, 10s));
    ASSERT_TRUE(test::waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); }, 30s));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("userBox"))); }, 15s));
    test::waitFrames(s_window, 3); // the fresh shell's first frames
    // The pages still on the stack while the session ended ask for nothing without it.
    for (const auto &r : s_boot->demo.requests()) {
        const std::string path = r.value("path", std::string());
        if (path != "user" && path != "single" && path != "lists")
            continue;
        const bool withToken = r.contains("params") && r["params"].contains("token");
        EXPECT_TRUE(withToken) << path << " was asked for without a session: " << r.dump();
    }
    EXPECT_FALSE(LocalStorageCore().exist(QString::fromLatin1(LocalStorageCore::kUserId)));
    EXPECT_EQ(screens().lenghtOfScreens(), 1);
    // Signed out, the user box opens the sign-in page.
    click(QStringLiteral("userBox"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("signInUpPage"))); }, 15s))
        << "the user box asks to sign in";
    shoot(QStringLiteral("dashboard_signed_out.png"));
}

} // namespace
