// The captcha dialog's logic against the demo service: the code check, a refused
// code with its new captcha, replies without an image, failing requests, a dialog
// closed while it signs in, and the user id reported once.
#include "net_fixture.h"

#include "account/signin/captcha_login_controller.h"
#include "core/ui/snack_mixin.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// Drives one CaptchaLoginController against the demo service and checks its properties, its
// succeeded signal, the snack messages and the requests the demo recorded. A test loads a captcha,
// waits until loading ends, sets a code and submits; the outcome arrives through the event loop,
// so checks on it follow a wait. A failed sign-in shows a snack and loads another captcha, while a
// successful one stores the session and emits the user id. The snack instance is shared beyond the
// fixture, so it is emptied before and after each test.
class CaptchaLogin : public test::NetTest {
protected:
    void SetUp() override
    {
        test::NetTest::SetUp();
        // One dismissal may bring up the next waiting message, so this repeats until none is
        // visible.
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        controller.setProperty("userName", QStringLiteral("sara.m"));
        controller.setProperty("password", QStringLiteral("demo-pass-2026"));
    }
    void TearDown() override
    {
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        test::NetTest::TearDown();
    }

    // Call it after loadCaptcha. It only tells that loading has ended, which a failed load does
    // too, and it returns false after ten seconds for the caller to assert on.
    bool loaded()
    {
        return test::waitUntil([this] { return !controller.loading(); }, 10s);
    }
    // Compares the whole path, so "captcha" does not count the "loginwithcaptcha" requests.
    static int requestsOf(const std::string &path)
    {
        int n = 0;
        for (const auto &r : requests())
            n += r["path"] == path;
        return n;
    }
    // A fixed code could happen to be the right one. 00000 is used unless the captcha reads just
    // that, and then 11111.
    static QString wrongCode()
    {
        const QString right = demo().captchaText();
        return right == QLatin1String("00000") ? QStringLiteral("11111") : QStringLiteral("00000");
    }

    CaptchaLoginController controller;
};

TEST_F(CaptchaLogin, ACodeOfSpacesIsEmptyAndSendsNothing)
{
    controller.loadCaptcha();
    ASSERT_TRUE(loaded());
    // A null string, spaces, and a tab with a space all count as empty once trimmed.
    for (const QString code : {QString(), QStringLiteral("   "), QStringLiteral("\t ")}) {
        controller.setCaptcha(code);
        controller.submit();
        EXPECT_EQ(SnackMixin::instance().text(), "کد امنیتی را وارد کنید");
        EXPECT_FALSE(controller.submitting());
        // Dismissed so that the text checked in the next round comes from its own submit.
        SnackMixin::instance().dismissCurrent();
    }
    // Lets queued events run, so that a request started by submit would have the chance to show in
    // the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsOf("loginwithcaptcha"), 0);
}

TEST_F(CaptchaLogin, ARefusedCodeShowsTheMessageAndEmptiesTheFieldOnlyWhenTheNewCaptchaArrives)
{
    controller.loadCaptcha();
    ASSERT_TRUE(loaded());
    const QUrl first = controller.imageUrl();
    ASSERT_FALSE(first.isEmpty());
    // The next captcha answers late, so the moment between refusal and new image shows.
    ASSERT_TRUE(demo().script("captcha", 200, {{"image", demo().baseUrl().toStdString() + "captcha_image?id=late"}},
                              600, "GET", 1));
    // wrongCode looks at the demo's current captcha, so it has to follow the finished load.
    controller.setCaptcha(wrongCode());
    const QString typed = controller.captcha();
    controller.submit();
    ASSERT_TRUE(test::waitUntil([] { return SnackMixin::instance().isVisible(); }, 10s));
    EXPECT_EQ(SnackMixin::instance().text(), "کد امنیتی اشتباه است");
    // The snack comes at once but the next captcha takes 600 ms, so loading is still true here and
    // the typed code must still be in the field.
    EXPECT_TRUE(controller.loading());
    EXPECT_EQ(controller.captcha(), typed);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(controller.captcha(), QString());
    EXPECT_NE(controller.imageUrl(), first);
    EXPECT_FALSE(controller.submitting());
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
}

TEST_F(CaptchaLogin, RepliesWithoutAnImageAndFailingRequestsShowTheirTextsInTheBox)
{
    struct Case {
        const char *what;
        int status;
        Json body;
        QString text;
    };
    // A missing, null or empty image and a reply that is a list ask the user to try again. An
    // image of the wrong type and an error status give the general server text instead.
    const std::vector<Case> cases = {
        {"no image", 200, Json::object(), "تصویر کد امنیتی دریافت نشد. دوباره تلاش کنید."},
        {"null image", 200, {{"image", nullptr}}, "تصویر کد امنیتی دریافت نشد. دوباره تلاش کنید."},
        {"empty image", 200, {{"image", ""}}, "تصویر کد امنیتی دریافت نشد. دوباره تلاش کنید."},
        {"a list", 200, Json::array(), "تصویر کد امنیتی دریافت نشد. دوباره تلاش کنید."},
        {"image not text", 200, {{"image", 5}}, "خطای ناشناخته از سرور"},
        {"server error", 500, Json::object(), "خطای ناشناخته از سرور"},
        {"not found", 404, Json::object(), "خطای ناشناخته از سرور"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each reply serves one GET only, so the reload after the table gets a real captcha from
        // the demo again.
        ASSERT_TRUE(demo().script("captcha", c.status, c.body, 0, "GET", 1));
        // Typed before the load, so that a load that wrongly emptied the field would be noticed.
        controller.setCaptcha(QStringLiteral("123"));
        controller.loadCaptcha();
        ASSERT_TRUE(loaded());
        EXPECT_EQ(controller.errorText(), c.text);
        EXPECT_TRUE(controller.imageUrl().isEmpty());
        EXPECT_EQ(controller.captcha(), "123"); // kept: no new captcha came
    }
    // The reload fetches again and clears the text.
    controller.loadCaptcha();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(controller.errorText(), QString());
    EXPECT_FALSE(controller.imageUrl().isEmpty());
}

TEST_F(CaptchaLogin, AFailedSignInClearsTheSubmittingFlagAndFetchesANewCaptcha)
{
    struct Case {
        const char *what;
        int status;
        Json body;
        QString message;
    };
    // A refusal without a message gets the dialog's own wording. The last row has a complete body,
    // yet its status 201 makes it a failure.
    const std::vector<Case> cases = {
        {"core error", 503, Json::object(), "خطای ناشناخته از سرور"},
        {"bad request", 400, Json::object(), "خطای ناشناخته از سرور"},
        {"flag true without id", 200, {{"flag", true}, {"token", "tok-half"}}, "خطای ناشناخته از سرور"},
        {"flag true with empty token", 200, {{"flag", true}, {"userID", 42}, {"token", ""}}, "خطای ناشناخته از سرور"},
        {"flag false without message", 200, {{"flag", false}}, "کد اشتباه است!"},
        {"status 201", 201, {{"flag", true}, {"userID", 42}, {"token", "t"}}, "خطای سرور"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        controller.loadCaptcha();
        ASSERT_TRUE(loaded());
        // Counted after this row's own load, so only the captcha fetched because of the failure
        // can raise it.
        const int captchas = requestsOf("captcha");
        ASSERT_TRUE(demo().script("loginwithcaptcha", c.status, c.body, 0, "POST", 1));
        // A new spy for each row starts its count at zero.
        QSignalSpy succeeded(&controller, &CaptchaLoginController::succeeded);
        // The code need not match the captcha, since the reply is scripted.
        controller.setCaptcha(QStringLiteral("12345"));
        controller.submit();
        // Loading is false until the failure starts a new fetch, so waiting for that alone could
        // end too early. The count must rise first.
        ASSERT_TRUE(test::waitUntil([&] { return requestsOf("captcha") > captchas && !controller.loading(); }, 10s));
        EXPECT_FALSE(controller.submitting());
        EXPECT_EQ(SnackMixin::instance().text(), c.message);
        EXPECT_EQ(succeeded.count(), 0);
        EXPECT_FALSE(JwtTokenHelper().existJwtToken());
        EXPECT_FALSE(LocalStorageCore().exist(QString::fromLatin1(LocalStorageCore::kUserId)));
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
    }
}

TEST_F(CaptchaLogin, ClosedWhileSigningInReportsAndShowsNothingButTheSessionIsStored)
{
    controller.loadCaptcha();
    ASSERT_TRUE(loaded());
    // The 400 ms delay keeps the reply away until close has been called.
    ASSERT_TRUE(demo().script("loginwithcaptcha", 200, {{"flag", true}, {"userID", 42}, {"token", "tok-late"}}, 400,
                              "POST", 1));
    QSignalSpy succeeded(&controller, &CaptchaLoginController::succeeded);
    controller.setCaptcha(QStringLiteral("12345"));
    controller.submit();
    EXPECT_TRUE(controller.submitting());
    controller.close();
    // The token turns up after the close, which shows that the request ran on to its end.
    ASSERT_TRUE(test::waitUntil([] { return JwtTokenHelper().existJwtToken(); }, 10s));
    // The condition is never true, so this simply keeps events running for 200 ms, time enough for
    // a stray signal or snack to show. The result does not matter.
    test::waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(succeeded.count(), 0);
    EXPECT_FALSE(SnackMixin::instance().isVisible());
    // Just the load at the start: a closed dialog fetches no further captcha.
    EXPECT_EQ(requestsOf("captcha"), 1);
}

TEST_F(CaptchaLogin, TheDemoAccountSignsInOnceWithTheCodeOfTheImage)
{
    controller.loadCaptcha();
    ASSERT_TRUE(loaded());
    QSignalSpy succeeded(&controller, &CaptchaLoginController::succeeded);
    // The spaces around the code must be trimmed before it is sent, or the demo would refuse it.
    controller.setCaptcha(QStringLiteral("  ") + demo().captchaText() + QStringLiteral(" "));
    controller.submit();
    controller.submit(); // the Enter key again while the first is under way
    ASSERT_TRUE(test::waitUntil([&] { return succeeded.count() > 0; }, 10s));
    // Waits on after the first signal, so that a second one from the repeated submit would be
    // counted too.
    test::waitUntil([] { return false; }, 200ms);
    ASSERT_EQ(succeeded.count(), 1);
    // The signal carries the id as text, while the storage checked below keeps the number 42.
    EXPECT_EQ(succeeded.at(0).at(0).toString(), "42");
    // Two submits but one request: the second is ignored while the first is running.
    EXPECT_EQ(requestsOf("loginwithcaptcha"), 1);
    EXPECT_EQ(LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId)), Json(42));
    // The fresh token is a session the service accepts.
    auto user = test::awaitTask(ApiBaseCore::create().getHTTP(QStringLiteral("user"))).get();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->status, 200);
}

} // namespace
