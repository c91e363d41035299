// Password recovery: the service's two requests and every way a reply can end, and
// the page's steps (first step, sheet, resend, submit) without a window.
#include "account/account_module.h"
#include "account_fixture.h"

#include "account/recovery/forget_password_service.h"
#include "account/recovery/forgot_password_controller.h"
#include "core/state/screens.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;

namespace {

// Tests password recovery at two levels against a scripted network. The service tests run both
// requests and check the returned result, the shared state and the global recoveryUserID, which
// carries the id from the first reply to the second request. The controller tests check what the
// page makes of an outcome: the sheet's signals, the bars, the busy overlay and the depth of the
// screen stack. These two texts are the expected messages when the service's own is not used:
// kServer for a status 201, kUnknown for unreadable replies, error statuses and a dropped
// connection.
const QString kUnknown = QStringLiteral("خطای ناشناخته از سرور");
const QString kServer = QStringLiteral("خطای سرور");

class RecoveryService : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // No scripted reply contains this text, so finding it afterwards proves that the id was
        // not written.
        recoveryUserID = QStringLiteral("untouched");
        // The state lives in the process-wide container and would otherwise still hold an earlier
        // test's last outcome.
        container().read(forgotStateProvider)->set(ForgotState::idle);
    }
    static state::ProviderContainer &container() { return state::ProviderContainer::instance(); }
    static ForgotState stateNow() { return container().read(forgotStateProvider)->state(); }
    // One call serves both steps, and `submit` chooses between "forgetPass" and
    // "forgetPassSubmit". The code and the passwords are handed over in either case, though the
    // first step's body holds only the e-mail field.
    ForgotPasswordResult run(bool submit, const QString &email = QStringLiteral("sara.m"))
    {
        auto outcome = test::awaitTask(
            ForgetPasswordService::forgotPassUser(container(), submit, email, QStringLiteral("1234"),
                                                  QStringLiteral("new-pass-9"), QStringLiteral("new-pass-9")));
        EXPECT_TRUE(outcome.done);
        return outcome.get();
    }
};

// Both steps read a reply the same way: success needs status 200 and "flag" true;
// the HTTP core's errors and unreadable replies end as errors too, never "loading".
TEST_F(RecoveryService, EveryReplyEndsInAResultAndAState)
{
    // Reply is scripted as parsed JSON and Text as a raw body that need not be JSON; for Drop the
    // row's status and body are not used.
    enum Kind { Reply, Text, Drop };
    struct Case {
        const char *name;
        Kind kind;
        int status;
        const char *body;
        ForgotState state;
        // No value means that the service passes no text on, which is not the same as an empty
        // one; the controller then shows its own general message.
        std::optional<QString> message;
        QString userId; // recoveryUserID afterwards
    };
    // A success drops the reply's message: "sent" is expected nowhere. An id is stored only on
    // success, so the "9" of a refusal leaves "untouched", and a success without an id stores "0".
    // The id must be a text: the number 15 makes the whole reply unreadable, even with "flag"
    // true. The text "bad" sent with status 400 is not passed on either.
    const std::vector<Case> cases = {
        {"flag true with id", Reply, 200, R"({"flag": true, "user_id": "15", "message": "sent"})", ForgotState::success,
         std::nullopt, "15"},
        {"flag true without id", Reply, 200, R"({"flag": true})", ForgotState::success, std::nullopt, "0"},
        {"flag false", Reply, 200, R"({"flag": false, "message": "کاربر یافت نشد", "user_id": "9"})",
         ForgotState::error, QStringLiteral("کاربر یافت نشد"), "untouched"},
        {"flag absent", Reply, 200, R"({"message": "no flag"})", ForgotState::error, QStringLiteral("no flag"),
         "untouched"},
        {"flag false, no message", Reply, 200, R"({"flag": false})", ForgotState::error, std::nullopt, "untouched"},
        {"status 201", Reply, 201, R"({"flag": true, "user_id": "15"})", ForgotState::error, kServer, "untouched"},
        {"numeric user_id", Reply, 200, R"({"flag": true, "user_id": 15})", ForgotState::error, kUnknown, "untouched"},
        {"not an object", Reply, 200, R"([true])", ForgotState::error, kUnknown, "untouched"},
        {"not JSON", Text, 200, "<html>ok</html>", ForgotState::error, kUnknown, "untouched"},
        {"status 400", Reply, 400, R"({"message": "bad"})", ForgotState::error, kUnknown, "untouched"},
        {"status 404", Reply, 404, R"({})", ForgotState::error, kUnknown, "untouched"},
        {"status 500", Reply, 500, R"({})", ForgotState::error, kUnknown, "untouched"},
        {"status 503", Reply, 503, R"({})", ForgotState::error, kUnknown, "untouched"},
        {"connection dropped", Drop, 0, "", ForgotState::error, kUnknown, "untouched"},
    };
    // The 14 rows run once for each step, 28 runs in all. The second step is held to the same ids,
    // so a successful submit also writes recoveryUserID.
    for (bool submit : {false, true}) {
        const QString path = submit ? QStringLiteral("forgetPassSubmit") : QStringLiteral("forgetPass");
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (submit ? " (second step)" : " (first step)"));
            net().reset();
            // A successful row leaves "15" or "0" behind, which the next failing row would take
            // for a write of its own.
            recoveryUserID = QStringLiteral("untouched");
            if (c.kind == Reply)
                net().script(path, c.status, Json::parse(c.body), 0, {}, 1);
            else if (c.kind == Text)
                net().scriptText(path, c.status, QString::fromUtf8(c.body));
            else
                net().drop(path);
            const ForgotPasswordResult r = run(submit);
            EXPECT_EQ(r.state, c.state);
            EXPECT_EQ(r.message, c.message);
            // The shared state must agree with the returned one; a run that returned an error but
            // left the state at "loading" fails here.
            EXPECT_EQ(stateNow(), c.state) << forgotStateText(stateNow()).toStdString();
            EXPECT_EQ(recoveryUserID, c.userId);
            // Exactly one request also for 500, 503 and a dropped connection: a failure is not
            // retried.
            EXPECT_EQ(net().requestsOf(path.toStdString()).size(), 1u);
        }
    }
}

// The first step sends the field as typed, an empty one too; the second sends the
// code, the id of the first reply ("0" when it had none) and one password twice.
TEST_F(RecoveryService, SendsTheFieldAsTypedAndTheFirstRepliesId)
{
    // The empty field is not stopped on the device: the request goes out, and the refusal shown is
    // the service's own.
    net().script(QStringLiteral("forgetPass"), 200, Json{{"flag", false}, {"message", "empty"}}, 0, {}, 1);
    EXPECT_EQ(run(false, QString()).message, QStringLiteral("empty"));
    // The whole body is compared, so a code or password slipping into the first step would fail.
    EXPECT_EQ(Json::parse(net().requestsOf("forgetPass").back()["body"].get<std::string>()), Json({{"email", ""}}));

    struct Case {
        Json firstReply;
        std::string sentId;
    };
    // The order matters: recoveryUserID still holds "77" when the second case begins, so that case
    // shows that a reply without an id replaces the old one with "0" instead of keeping it.
    for (const Case &c : {Case{{{"flag", true}, {"user_id", "77"}}, "77"}, Case{{{"flag", true}}, "0"}}) {
        SCOPED_TRACE(c.sentId);
        net().reset();
        net().script(QStringLiteral("forgetPass"), 200, c.firstReply, 0, {}, 1);
        net().script(QStringLiteral("forgetPassSubmit"), 200, Json{{"flag", true}}, 0, {}, 1);
        // The spaces around the name must reach both bodies untrimmed. The first step has to
        // succeed before the second runs, because it supplies the id.
        ASSERT_EQ(run(false, QStringLiteral(" sara.m ")).state, ForgotState::success);
        ASSERT_EQ(run(true, QStringLiteral(" sara.m ")).state, ForgotState::success);
        EXPECT_EQ(Json::parse(net().requestsOf("forgetPassSubmit").back()["body"].get<std::string>()),
                  Json({{"email", " sara.m "},
                        {"code", "1234"},
                        {"user_id", c.sentId},
                        {"new_password", "new-pass-9"},
                        {"re_new_password", "new-pass-9"}}));
    }
}

// The text is the type's name, a dot and the value's name; the service test above prints it when a
// state differs.
TEST(ForgotStateText, NamesTheValue)
{
    EXPECT_EQ(forgotStateText(ForgotState::idle), QStringLiteral("ForgotState.idle"));
    EXPECT_EQ(forgotStateText(ForgotState::loading), QStringLiteral("ForgotState.loading"));
    EXPECT_EQ(forgotStateText(ForgotState::error), QStringLiteral("ForgotState.error"));
}

// The page's steps: where each outcome shows, and what happens to the sheet.
class RecoverySteps : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        account::install();
        test::registerHomePageStandIn();
        // Leaves the home page alone on the stack, and the push then makes two screens. The submit
        // test relies on this: 2 means still on the recovery page, 1 means it was left.
        screens().clearAllAndGoToHome();
        screens().addScreen(ScreenSpec::route(QStringLiteral("/forgot")), false);
    }
    static ScreensNotifier &screens() { return *state::ProviderContainer::instance().read(screensProvider); }
    // A fatal failure in a helper ends the helper, not its caller: an unfinished task is recorded
    // and the test goes on to its checks.
    void step(QCoro::Task<void> &&task) { ASSERT_TRUE(test::awaitTask(std::move(task)).done); }
};

TEST_F(RecoverySteps, FirstStepOpensTheSheetOrShowsTheRefusalInABar)
{
    // An empty `bar` means that no bar at all may appear, not one with an empty text.
    struct Case {
        const char *name;
        int status;
        Json reply;
        bool opens;
        QString bar;
    };
    const std::vector<Case> cases = {
        {"accepted", 200, {{"flag", true}, {"user_id", "42"}}, true, {}},
        {"refused",
         200,
         {{"flag", false}, {"message", "کاربری یافت نشد"}},
         false,
         QStringLiteral("error: کاربری یافت نشد")},
        {"refused without a message",
         200,
         {{"flag", false}},
         false,
         QStringLiteral("error: An unexpected error occurred")},
        {"status 201", 201, {{"flag", true}}, false, QStringLiteral("error: خطای سرور")},
        {"status 500", 500, Json::object(), false, QStringLiteral("error: خطای ناشناخته از سرور")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::Witness seen;
        ForgotPasswordController page;
        // A spy counts only what is emitted after it is attached, so it precedes the step.
        QSignalSpy opened(&page, &ForgotPasswordController::openSheet);
        net().script(QStringLiteral("forgetPass"), c.status, c.reply, 0, {}, 1);
        step(page.sendFirstStep(QStringLiteral("sara.m"), false));
        EXPECT_EQ(opened.count(), c.opens ? 1 : 0);
        // Compares the whole list, so a second bar beside the expected one fails too.
        EXPECT_EQ(seen.bars, c.bar.isEmpty() ? QStringList() : QStringList{c.bar});
        // An overlay showing an error may stay; one that is still busy after the task has ended
        // may not.
        EXPECT_FALSE(BusyOverlay::instance().isVisible() && !BusyOverlay::instance().isError());
    }
}

// Resend replaces the sheet on success; a refusal shows only while the sheet is up.
TEST_F(RecoverySteps, ResendReplacesTheSheetAndReportsOnlyWhileItIsShown)
{
    test::Witness seen;
    ForgotPasswordController page;
    QSignalSpy opened(&page, &ForgotPasswordController::openSheet);
    QSignalSpy closed(&page, &ForgotPasswordController::closeSheet);
    // The controller does not see the sheet itself; it is told here, as the rest of the test
    // depends on it.
    page.setSheetShown(true);
    net().script(QStringLiteral("forgetPass"), 200, Json{{"flag", true}, {"user_id", "42"}}, 0, {}, 1);
    step(page.sendFirstStep(QStringLiteral("sara.m"), true));
    // The resend closes the old sheet once and opens a new one once.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(opened.count(), 1);

    net().script(QStringLiteral("forgetPass"), 200, Json{{"flag", false}, {"message", "دیر شد"}}, 0, {}, 1);
    step(page.sendFirstStep(QStringLiteral("sara.m"), true));
    EXPECT_EQ(seen.bars, QStringList{QStringLiteral("error: دیر شد")});

    page.setSheetShown(false); // the user dismissed it
    seen.nextBar();
    // Emptied so that an empty list below means the third resend raised no bar.
    seen.bars.clear();
    // The same refusal as before: only the sheet's state differs, so that alone decides whether
    // the bar shows.
    net().script(QStringLiteral("forgetPass"), 200, Json{{"flag", false}, {"message", "دیر شد"}}, 0, {}, 1);
    step(page.sendFirstStep(QStringLiteral("sara.m"), true));
    EXPECT_TRUE(seen.bars.isEmpty());
    // Still the one opening from the successful resend; neither refusal opened a sheet.
    EXPECT_EQ(opened.count(), 1);
}

// A refused second step shows its message in the busy overlay and keeps the sheet and
// the page; a success closes the sheet, pops the page and shows the green bar.
TEST_F(RecoverySteps, SubmitRefusedStaysAndSuccessLeavesThePage)
{
    test::Witness seen;
    ForgotPasswordController page;
    QSignalSpy closed(&page, &ForgotPasswordController::closeSheet);
    page.setSheetShown(true);
    net().script(QStringLiteral("forgetPassSubmit"), 200, Json{{"flag", false}, {"message", "کد اشتباه است"}}, 0, {},
                 1);
    step(page.sendSecondStep(QStringLiteral("sara.m"), QStringLiteral("9999"), QStringLiteral("pw-typed-1")));
    EXPECT_EQ(seen.overlayErrors, QStringList{QStringLiteral("کد اشتباه است")});
    EXPECT_EQ(closed.count(), 0);
    // The home page and the recovery page are both still there, so the user can correct the code
    // and submit again.
    EXPECT_EQ(screens().lenghtOfScreens(), 2);
    EXPECT_TRUE(seen.bars.isEmpty());

    net().script(QStringLiteral("forgetPassSubmit"), 404, Json::object(), 0, {}, 1);
    step(page.sendSecondStep(QStringLiteral("sara.m"), QStringLiteral("9999"), QStringLiteral("pw-typed-1")));
    // The overlay's errors add up over the test, so the newest one is read. A 404 keeps the page
    // as a refusal does, but with the general text.
    EXPECT_EQ(seen.overlayErrors.back(), QStringLiteral("خطای ناشناخته از سرور"));
    EXPECT_EQ(screens().lenghtOfScreens(), 2);

    net().script(QStringLiteral("forgetPassSubmit"), 200, Json{{"flag", true}, {"user_id", "42"}}, 0, {}, 1);
    step(page.sendSecondStep(QStringLiteral("sara.m"), QStringLiteral("1234"), QStringLiteral("pw-typed-1")));
    // The count covers all three submits: the two failures closed nothing, the success closed the
    // sheet once.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(screens().lenghtOfScreens(), 1);
    EXPECT_EQ(seen.bars, QStringList{QStringLiteral("success: رمز عبور با موفقیت بروز شد")});
    // Neither the password typed in all three submits nor the code of the two refused ones may
    // turn up in what the witness has seen.
    EXPECT_FALSE(seen.leaked(QStringLiteral("pw-typed-1")));
    EXPECT_FALSE(seen.leaked(QStringLiteral("9999")));
}

} // namespace
