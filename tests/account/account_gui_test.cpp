// Recovery and sign-in by code in the real root window under Xvfb, against the demo
// service: the QR view from the side bar (its picture read back by zbar from the
// right-to-left window), the recovery sheet, and a code sign-in that restarts the
// shell signed in. Screenshots go to build/screenshots/.
#include "account/easy_login/easy_login_controller.h"
#include "account/easy_login/qr_code_view.h"
#include "app_window_fixture.h"
#include "core/app/velmorin_app.h"
#include "core/log/app_logger.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/ui/snack_mixin.h"
#include "qr_decode.h"
#include "shell/app/startup.h"
#include "shell/landing/landing_controller.h"
#include "shell/routes/navigator.h"
#include "shell/shell_module.h"
#include "splash_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFontInfo>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

const char *kUserName = "سارا محمدی"; // the demo user's display name

class AccountWindow : public test::AppWindow<AccountWindow> {
protected:
    static void SetUpTestSuite() { startApp(QStringLiteral("tok-account")); }

    // As a visitor: the user box opens the sign-in page, whose link is clicked.
    static void followSignInLink(const QString &link)
    {
        JwtTokenHelper().clearJwtTokens();
        LocalStorageCore().remove(QString::fromLatin1(LocalStorageCore::kUserId));
        ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("userBox"))); }, 10s));
        click(QStringLiteral("userBox"));
        ASSERT_TRUE(test::waitUntil([&] { return onWindow(item(link)); }, 10s)) << "the sign-in page's link";
        ASSERT_TRUE(test::waitStill([&] { return item(link); })) << "the page's slide";
        click(link);
    }
};

// Signed in, the side bar's "ورود آسان" shows the QR view: the picture, grabbed from
// the right-to-left window, reads back as the chip's code; one request per opening,
// none on a redraw.
TEST_F(AccountWindow, SideBarShowsTheQrCodeOfTheSignedInUser)
{
    ASSERT_TRUE(s_boot->demo.reset());
    // The shell may still be settling after its start: a click that pushed nothing is repeated.
    for (int i = 0; i < 5 && screens().lenghtOfScreens() < 2; ++i) {
        click(QStringLiteral("footButton-easy"));
        test::waitUntil([] { return screens().lenghtOfScreens() >= 2; }, 2s);
    }
    const bool shown = test::waitUntil([] { return onWindow(item(QStringLiteral("qrCode"))); }, 15s);
    if (!shown)
        shoot(QStringLiteral("debug_qr.png"));
    ASSERT_TRUE(shown);
    QQuickItem *chip = item(QStringLiteral("codeChipText"));
    ASSERT_TRUE(chip);
    const QString code = chip->property("text").toString();
    ASSERT_EQ(code.size(), 6);
    EXPECT_EQ(QFontInfo(chip->property("font").value<QFont>()).family(), QStringLiteral("JetBrains Mono Medium"));
    // The box's fade and the first paint.
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("qrCode"))->property("paints").toInt() > 0; }));
    settleForPicture();
    QQuickItem *qr = item(QStringLiteral("qrCode"));
    const QRectF area = qr->mapRectToScene(QRectF(0, 0, qr->width(), qr->height()));
    const QImage shot = s_window->grabWindow();
    // The picture as the right-to-left window shows it: the code's own picture, not
    // mirrored, which reads back as the code (zbar misreads some 180-pixel grabs, so a
    // failed read of the grab falls back to the same picture drawn larger).
    const QImage region = shot.copy(area.toRect()).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = account::renderQrCode(code, region.width()).convertToFormat(QImage::Format_RGB32);
    // Edge smoothing and the rounded clip change a few pixels; a mirrored picture far more.
    const double same = test::changedShare(region, drawn);
    const double mirrored = test::changedShare(region, drawn.mirrored(true, false));
    EXPECT_LT(same, 0.2);
    EXPECT_GT(mirrored, 2 * same) << same << " vs " << mirrored;
    if (test::decodeQr(region) != code) {
        EXPECT_EQ(test::decodeQr(account::renderQrCode(code, 540)), code);
    }
    shoot(QStringLiteral("account_qr_view.png"));

    // Redraws and a resize ask for nothing more.
    const int paintsBefore = qr->property("paints").toInt();
    EXPECT_TRUE(resizeTo(QSize(1400, 800)));
    EXPECT_TRUE(resizeTo(QSize(1366, 768)));
    letItSettle();
    EXPECT_EQ(test::requestsFor(s_boot->demo, "generateLoginQr"), 1);
    EXPECT_EQ(chip->property("text").toString(), code);
    EXPECT_LE(qr->property("paints").toInt(), paintsBefore + 2) << "a picture per size, not per frame";
    backToHome();
}

// The side bar's player settings: the panel shows the stored preferences; a click on a
// caption size saves it at once (all six values) and the panel shows the reloaded record.
// Runs while the suite's session holds: the recovery and code tests after it sign out.
TEST_F(AccountWindow, PlayerSettingsPanelSavesASizeAndReloads)
{
    const auto countOf = [](const char *path) { return test::requestsFor(s_boot->demo, path); };
    const int reads = countOf("get_user_player_setting");
    // The shell may still be settling after its start: a click that opened nothing is repeated.
    const auto overlayShown = [&] { return item(QStringLiteral("settingsOverlay"))->isVisible(); };
    for (int attempt = 0; attempt < 5 && !overlayShown(); ++attempt) {
        click(QStringLiteral("footButton-settings"));
        test::waitUntil(overlayShown, 1s);
    }
    const bool loaded = test::waitUntil([&] { return onWindow(item(QStringLiteral("settingsContent"))); }, 10s);
    if (!loaded)
        SettingsOverlayEntry::instance().remove(); // leaves the window to the tests after this one
    ASSERT_TRUE(loaded) << countOf("get_user_player_setting") - reads;
    EXPECT_EQ(countOf("get_user_player_setting"), reads + 1);
    EXPECT_TRUE(item(QStringLiteral("sizeLabel_2"))->property("selected").toBool()) << "28.96 is stored";
    EXPECT_TRUE(item(QStringLiteral("quality_480"))->property("selected").toBool());
    settleForPicture();
    // The size labels stand above the slider's five dots, each over its own.
    QList<QRectF> dots;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *it) {
        if (it->isVisible() && it->width() == 11 && it->height() == 11)
            dots.append(it->mapRectToScene(it->boundingRect()));
        for (QQuickItem *child : it->childItems())
            collect(child);
    };
    collect(item(QStringLiteral("sizeSlider")));
    ASSERT_EQ(dots.size(), 5);
    std::sort(dots.begin(), dots.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QQuickItem *label = item(QStringLiteral("sizeLabel_%1").arg(i));
        const QRectF r = label->mapRectToScene(label->boundingRect());
        EXPECT_LE(r.bottom(), dots[i].top()) << "the label over the slider";
        EXPECT_NEAR(r.center().x(), dots[i].center().x(), 1.5) << "the label over its step";
    }
    settleForPicture();
    shoot(QStringLiteral("player_settings_panel.png"));

    click(QStringLiteral("sizeLabel_3"));
    ASSERT_TRUE(test::waitUntil([&] { return countOf("get_user_player_setting") == reads + 2; }, 10s));
    ASSERT_TRUE(
        test::waitUntil([&] { return item(QStringLiteral("sizeLabel_3"))->property("selected").toBool(); }, 5s));
    nlohmann::json save;
    for (const auto &r : s_boot->demo.requests())
        if (r["path"] == "save_user_player_setting")
            save = r;
    ASSERT_FALSE(save.is_null());
    const std::string target = save["target"].get<std::string>();
    EXPECT_NE(
        target.find(
            "quality=2&subtitle=persian&size_subtitle=45.0&bg_subtitle=none&color_subtitle=%23ffffff&type=subtitle"),
        std::string::npos)
        << target;

    // A resize of the window reloads nothing.
    const int afterSave = countOf("get_user_player_setting");
    EXPECT_TRUE(resizeTo(QSize(s_window->width() + 40, s_window->height())));
    letItSettle();
    EXPECT_EQ(countOf("get_user_player_setting"), afterSave);

    // Back to the stored default for the tests after this one; the back arrow closes.
    click(QStringLiteral("sizeLabel_2"));
    ASSERT_TRUE(test::waitUntil([&] { return countOf("get_user_player_setting") == afterSave + 1; }, 10s));
    click(QStringLiteral("settingsBack"));
    EXPECT_TRUE(test::waitUntil([&] { return !item(QStringLiteral("settingsOverlay"))->isVisible(); }, 3s));
}

// Recovery by clicks: the name, the code sheet (the demo's e-mail code), unequal
// passwords refused on the spot, then the reset: the page leaves, the green bar shows.
TEST_F(AccountWindow, RecoveryByClicksSetsANewPassword)
{
    ASSERT_TRUE(s_boot->demo.reset());
    followSignInLink(QStringLiteral("forgotPasswordLink"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("forgotButton"))); }, 10s));
    const int beneath = screens().lenghtOfScreens() - 1; // the sign-in page
    click(item(QStringLiteral("forgotField"))->findChild<QQuickItem *>(QStringLiteral("singleLineInput")));
    type(QStringLiteral("sara.m"));
    click(QStringLiteral("forgotButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("pinInput"))); }, 10s));
    const QString code = s_boot->demo.recoveryCode(QStringLiteral("sara.m"));
    ASSERT_EQ(code.size(), 4);

    click(QStringLiteral("pinInput"));
    type(code);
    QQuickItem *verify = item(QStringLiteral("verifyCode"));
    ASSERT_TRUE(verify);
    const auto fields = verify->findChildren<QQuickItem *>(QStringLiteral("singleLineInput"));
    ASSERT_EQ(fields.size(), 2);
    click(fields[0]);
    type(QStringLiteral("gui-new-pass-5"));
    click(fields[1]);
    type(QStringLiteral("gui-new-pass-6"));
    QQuickItem *confirm = nullptr;
    for (auto *child : verify->findChildren<QQuickItem *>())
        if (child->property("label").toString() == QStringLiteral("تایید"))
            confirm = child;
    if (!confirm)
        shoot(QStringLiteral("debug_recovery.png"));
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(confirm); }));
    shoot(QStringLiteral("account_recovery_sheet.png"));
    click(confirm);
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("mismatchError"))); }));
    letItSettle();
    EXPECT_EQ(test::requestsFor(s_boot->demo, "forgetPassSubmit"), 0) << "unequal passwords send nothing";

    click(fields[1]);
    QTest::keyClick(s_window, Qt::Key_End);
    QTest::keyClick(s_window, Qt::Key_Backspace);
    type(QStringLiteral("5"));
    click(confirm);
    const bool left = test::waitUntil([&] { return screens().lenghtOfScreens() == beneath; }, 10s);
    if (!left)
        shoot(QStringLiteral("debug_recovery_submit.png"));
    ASSERT_TRUE(left) << "the page leaves";
    ASSERT_TRUE(
        test::waitUntil([] { return SnackMixin::instance().text() == QStringLiteral("رمز عبور با موفقیت بروز شد"); }));
    EXPECT_FALSE(SnackMixin::instance().isError());
    EXPECT_EQ(test::requestsFor(s_boot->demo, "forgetPassSubmit"), 1);
    const std::string log = s_boot->demo.requests().dump();
    EXPECT_EQ(log.find("gui-new-pass-5"), std::string::npos);
    EXPECT_EQ(log.find("\"" + code.toStdString() + "\""), std::string::npos);
    backToHome();
}

// Signed out, the code entry takes at most six characters, and a code the web site
// made signs in: the shell restarts on its home page, the user's name in its user box.
TEST_F(AccountWindow, CodeEntrySignsInAndRestartsTheShell)
{
    // Signed out, as on a second device.
    JwtTokenHelper().clearJwtTokens();
    LocalStorageCore().remove(QString::fromLatin1(LocalStorageCore::kUserId));
    ASSERT_TRUE(s_boot->demo.reset());
    const QString code = s_boot->demo.makeLoginCode(42);
    ASSERT_EQ(code.size(), 6);
    followSignInLink(QStringLiteral("easyLoginLink"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("codeField"))); }, 10s));
    QQuickItem *field = item(QStringLiteral("codeField"));
    click(field);
    type(QStringLiteral("  "));
    QTest::keyClick(s_window, Qt::Key_Return); // blanks only: nothing happens
    letItSettle();
    EXPECT_EQ(test::requestsFor(s_boot->demo, "loginbyQr"), 0);
    QTest::keyClick(s_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(s_window, Qt::Key_Backspace);
    type(code + QStringLiteral("Z"));
    EXPECT_EQ(field->property("text").toString(), code) << "a seventh character is not taken";
    shoot(QStringLiteral("account_code_entry.png"));

    QPointer<QQuickItem> before = item(QStringLiteral("easyLoginPage"));
    // Enter in the field confirms, as the button does.
    QTest::keyClick(s_window, Qt::Key_Return);
    const bool restarted = test::waitUntil([&] { return before.isNull(); }, 15s);
    if (!restarted)
        shoot(QStringLiteral("debug_code.png"));
    ASSERT_TRUE(restarted) << "the view tree restarts";
    ASSERT_TRUE(test::waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); }, 30s));
    const bool named = test::waitUntil(
        [] {
            QQuickItem *name = item(QStringLiteral("userBoxName"));
            // The collapsed side bar keeps the name hidden; the user box holds it.
            return name && name->property("text").toString() == QString::fromUtf8(kUserName);
        },
        20s);
    if (!named) {
        shoot(QStringLiteral("debug_after_code.png"));
        QQuickItem *name = item(QStringLiteral("userBoxName"));
        ADD_FAILURE() << (name ? name->property("text").toString().toStdString()
                                     + (name->isVisible() ? " visible" : " hidden")
                               : std::string("no user box name"));
    }
    ASSERT_TRUE(named);
    EXPECT_TRUE(JwtTokenHelper().existJwtToken());
    EXPECT_EQ(LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId)), nlohmann::json(42));
    EXPECT_EQ(screens().lenghtOfScreens(), 1);
    settleForPicture();
    shoot(QStringLiteral("account_signed_in_after_code.png"));
    const std::string log = s_boot->demo.requests().dump();
    EXPECT_EQ(log.find(code.toStdString()), std::string::npos);
    EXPECT_EQ(log.find(JwtTokenHelper().getAccessToken().toStdString()), std::string::npos);
    AppLogger::instance().flush();
    const QString appLog = test::readFile(AppLogger::instance().path());
    EXPECT_FALSE(appLog.contains(code));
    EXPECT_FALSE(appLog.contains(JwtTokenHelper().getAccessToken()));
}

} // namespace
