// A new user signs in in the real root window under Xvfb against the demo service:
// the side bar's user box opens the sign-in page, the captcha dialog takes the code
// (read through the demo's control interface), the view tree restarts from the
// splash screen and the user box shows the demo user's name. Screenshots go to
// build/screenshots/.
#include "core/app/velmorin_app.h"
#include "core/log/app_logger.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "demo_app_fixture.h"
#include "shell/app/startup.h"
#include "shell/routes/navigator.h"
#include "shell/shell_module.h"
#include "splash_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

QQuickWindow *s_window = nullptr;

QQuickItem *item(const QString &name) { return test::findItem(s_window->contentItem(), name); }
bool shown(QQuickItem *it)
{
    if (!it || !it->isVisible() || it->opacity() <= 0)
        return false;
    const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    return c.x() > 0 && c.y() > 0 && c.x() < s_window->width() && c.y() < s_window->height();
}
void click(const QString &name)
{
    ASSERT_TRUE(test::waitUntil([&] { return shown(item(name)); }, 15s)) << name.toStdString();
    test::clickResting(item(name));
}
void typeInto(const QString &field, const QString &text)
{
    ASSERT_TRUE(test::waitUntil([&] { return shown(item(field)); }, 10s)) << field.toStdString();
    QQuickItem *input = test::findItem(item(field), QStringLiteral("singleLineInput"));
    if (!input)
        input = item(field);
    test::clickResting(input);
    ASSERT_TRUE(test::waitUntil([input] { return input->hasActiveFocus(); }, 2s)) << field.toStdString();
    for (const QChar c : text)
        QTest::keyClick(s_window, c.toLatin1());
}
// The home page's entrance has run to its end.
bool homeSettled()
{
    QQuickItem *page = item(QStringLiteral("homePage"));
    return page && page->property("heroScale").toReal() == 1 && page->property("sectionOpacity").toReal() == 1
           && page->property("sectionRise").toReal() == 0;
}
// Waits for the window to draw nothing more before a picture; an animation that never
// ends only makes the picture wait its time-out.
void settleForPicture() { test::waitIdle(s_window, 250ms, 3s); }
void shoot(const QString &name)
{
    QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
    const QImage shot = s_window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/") + name);
}

TEST(SignInWindow, ANewUserSignsInThroughTheCaptchaAndTheShellRestartsSignedIn)
{
    test::DemoBootstrap boot;
    ASSERT_TRUE(boot.start());
    QTemporaryDir docs;
    QQmlApplicationEngine engine;
    test::startAppAgainstDemo(boot, docs, engine, s_window);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_FALSE(JwtTokenHelper().existJwtToken());
    // The shell settles on its home page after its first frame.
    ASSERT_TRUE(test::waitUntil(homeSettled, 20s));

    // A visitor: the user box invites to sign in and opens the sign-in page.
    click(QStringLiteral("userBox"));
    ASSERT_TRUE(test::waitUntil([] { return shown(item(QStringLiteral("signInUpPage"))); }, 10s));
    settleForPicture(); // the entrance fades
    shoot(QStringLiteral("signin_page.png"));

    typeInto(QStringLiteral("userNameField"), QStringLiteral("sara.m"));
    typeInto(QStringLiteral("passwordField"), QStringLiteral("demo-pass-2026"));
    QTest::keyClick(s_window, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([] { return shown(item(QStringLiteral("captchaBox"))); }, 10s));
    QQuickItem *image = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            image = item(QStringLiteral("captchaImage"));
            return image && image->property("status").toInt() == 1;
        },
        15s));
    const QString code = boot.demo.captchaText();
    ASSERT_EQ(code.size(), 5);
    typeInto(QStringLiteral("captchaField"), code);
    settleForPicture();
    shoot(QStringLiteral("captcha_dialog.png"));
    const int generation = VelmorinApp::instance().generation();
    click(QStringLiteral("captchaConfirm"));

    // The tree restarts: splash, bootstrap, landing, signed in as the demo user.
    ASSERT_TRUE(test::waitUntil([&] { return VelmorinApp::instance().generation() > generation; }, 15s));
    ASSERT_TRUE(test::waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); }, 30s));
    EXPECT_TRUE(JwtTokenHelper().existJwtToken());
    EXPECT_EQ(LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId)), nlohmann::json(42));
    // The side bar opened shows the demo user's name in the user box.
    ASSERT_TRUE(test::waitUntil(homeSettled, 20s));
    click(QStringLiteral("sideBarToggle"));
    ASSERT_TRUE(test::waitUntil(
        [] {
            QQuickItem *name = item(QStringLiteral("userBoxName"));
            return shown(name) && name->property("text").toString() == QStringLiteral("سارا محمدی");
        },
        20s));
    EXPECT_EQ(state::ProviderContainer::instance().read(screensProvider)->lenghtOfScreens(), 1);
    settleForPicture();
    shoot(QStringLiteral("signed_in_shell.png"));

    // Neither the typed password nor the code reached the log file or the demo's log.
    QFile log(AppLogger::instance().path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    const QString demoLog = QString::fromStdString(boot.demo.requests().dump());
    for (const QString &secret : {QStringLiteral("demo-pass-2026"), code, JwtTokenHelper().getAccessToken()}) {
        EXPECT_FALSE(logText.contains(secret));
        EXPECT_FALSE(demoLog.contains(secret));
    }
    s_window = nullptr;
}

} // namespace
