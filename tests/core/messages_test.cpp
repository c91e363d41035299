/*
 * Checks the text chosen for an error, the geometry and queue of the snack bar, and how long the
 * busy overlay stays up. The bar and the overlay are process-wide singletons, so each timed test
 * installs its own FakeScheduler, moves time with advance, leaves nothing on screen and takes the
 * scheduler out again before the local clock is destroyed. The last test provokes a QML warning
 * and expects the failure it causes.
 */
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"

#include "qml_warnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

TEST(SnackMixin, ChoosesTheErrorText)
{
    using J = nlohmann::json;
    EXPECT_EQ(SnackMixin::extractErrorMessage(QStringLiteral("متن خطا")), QStringLiteral("متن خطا"));
    EXPECT_EQ(SnackMixin::extractErrorMessage(ClientErrorInfo{J{{"message", "پیام سرور"}}, "client"}),
              QStringLiteral("پیام سرور"));
    EXPECT_EQ(SnackMixin::extractErrorMessage(ClientErrorInfo{std::nullopt, "Connection refused"}),
              QStringLiteral("Connection refused"));
    // A "message" that is not text is passed over for the second field; with no usable text in
    // either, as in the next check, the general error text is shown.
    EXPECT_EQ(SnackMixin::extractErrorMessage(ClientErrorInfo{J{{"message", 5}}, "client"}), QStringLiteral("client"));
    EXPECT_EQ(SnackMixin::extractErrorMessage(ClientErrorInfo{J::array(), ""}), SnackMixin::unexpectedErrorText());
    // The exception's own "not found" is not shown to the user.
    EXPECT_EQ(SnackMixin::extractErrorMessage(std::make_exception_ptr(std::runtime_error("not found"))),
              QStringLiteral("An unexpected error occurred"));
}

TEST(SnackMixin, BarGeometryFromTheWindowWidth)
{
    const auto error = SnackMixin::errorBar(1366, "x");
    // The error bar runs from 1092.8 to 1350, so it is 257.2 wide and leaves 16 at the right edge.
    EXPECT_DOUBLE_EQ(error.x, 1366 * 0.8);
    EXPECT_DOUBLE_EQ(error.x + error.width, 1366 - 16);
    EXPECT_DOUBLE_EQ(error.bottomMargin, 32);
    const auto success = SnackMixin::successBar(1366, "x");
    // A third of the window: 1366 / 3 = 455.33.
    EXPECT_NEAR(success.width, 455.33, 0.01);
    EXPECT_DOUBLE_EQ(success.x + success.width / 2, 683); // centred
}

TEST(SnackMixin, BarsQueueAndEachShowsForItsFullTime)
{
    FakeScheduler clock;
    auto &snack = SnackMixin::instance();
    snack.setScheduler(&clock);
    snack.showSuccess("یک");
    clock.advance(1000ms);
    snack.showSuccess("دو");
    snack.showError("سه");
    EXPECT_EQ(snack.text(), "یک");
    clock.advance(1500ms); // the first leaves at 2500
    EXPECT_EQ(snack.text(), "دو");
    // The second bar's time starts when it appears at 2500, not when it was queued at 1000, so it
    // leaves at 5000.
    clock.advance(2499ms);
    EXPECT_EQ(snack.text(), "دو");
    clock.advance(1ms);
    EXPECT_EQ(snack.text(), "سه");
    EXPECT_TRUE(snack.isError());
    EXPECT_EQ(snack.color(), QColor::fromRgba(SnackMixin::kErrorColor));
    // An error stays for 4500 ms, against 2500 ms for a success.
    clock.advance(4499ms);
    EXPECT_TRUE(snack.isVisible());
    clock.advance(1ms);
    EXPECT_FALSE(snack.isVisible());
    // An absent message is an empty green bar, not an error.
    snack.showSuccess(QString());
    EXPECT_TRUE(snack.isVisible());
    EXPECT_FALSE(snack.isError());
    clock.advance(2500ms);
    EXPECT_FALSE(snack.isVisible());
    snack.setScheduler(nullptr);
}

// A message already up or waiting is not queued again, however often it is asked for.
TEST(SnackMixin, TheSameMessageIsNotQueuedTwice)
{
    FakeScheduler clock;
    auto &snack = SnackMixin::instance();
    snack.setScheduler(&clock);
    const QString added = QStringLiteral("فیلم یا سریال قبلا اضافه شده");
    for (int i = 0; i < 10; ++i)
        snack.showError(added);
    snack.showSuccess(QStringLiteral("یک"));
    snack.showSuccess(QStringLiteral("یک"));
    snack.showSuccess(added); // a success of the same words is another message
    // The error on screen is not counted; one "یک" and the success with the error's words are
    // waiting.
    EXPECT_EQ(snack.queued(), 2);
    clock.advance(4500ms);
    EXPECT_EQ(snack.text(), QStringLiteral("یک"));
    snack.showError(added); // gone from the screen: it may show again
    // "یک" has left the queue for the screen, and the success and the new error wait behind it.
    EXPECT_EQ(snack.queued(), 2);
    // The remaining bars need 2500 + 2500 + 4500 = 9500 ms, which three steps of 4500 cover.
    for (int i = 0; i < 3; ++i)
        clock.advance(4500ms);
    EXPECT_FALSE(snack.isVisible());
    snack.setScheduler(nullptr);
}

TEST(BusyOverlay, ErrorMessageOutlivesAnEarlyDismissForTwoSeconds)
{
    FakeScheduler clock;
    auto &overlay = BusyOverlay::instance();
    overlay.setScheduler(&clock);
    overlay.show();
    EXPECT_TRUE(overlay.isVisible());
    overlay.dismiss();
    EXPECT_FALSE(overlay.isVisible());

    overlay.showError("اینترنت خود را بررسی کنید");
    // Unlike the spinner above, a showing error ignores dismiss and leaves by its own timer.
    overlay.dismiss();
    EXPECT_TRUE(overlay.isVisible());
    clock.advance(1999ms);
    EXPECT_EQ(overlay.message(), "اینترنت خود را بررسی کنید");
    clock.advance(1ms);
    EXPECT_FALSE(overlay.isVisible());

    // A new request's spinner replaces a showing error.
    overlay.showError("x");
    overlay.show();
    EXPECT_FALSE(overlay.isError());
    // This goes past the 2000 ms of the replaced error, whose timer must not hide the new spinner.
    clock.advance(3000ms);
    EXPECT_TRUE(overlay.isVisible());
    overlay.dismiss();
    overlay.setScheduler(nullptr);
}

// The tests' guard: a QML warning printed while a test runs fails it.
TEST(QmlWarningGuard, AWarningOfADocumentFailsTheRunningTest)
{
    // Width and height depend on each other, so creating the item makes the engine print a binding
    // loop warning.
    EXPECT_NONFATAL_FAILURE(
        {
            QQmlEngine engine;
            QQmlComponent loop(&engine);
            loop.setData("import QtQuick\nItem { width: height + 1; height: width + 1 }", QUrl("qrc:/test/Loop.qml"));
            delete loop.create();
        },
        "QML warning while the test ran");
    // The logging category decides: "qml" counts as a warning of a document, "default" does not.
    EXPECT_TRUE(kivorel::test::isQmlWarning("qml", QStringLiteral("hello from console.warn")));
    EXPECT_FALSE(kivorel::test::isQmlWarning("default", QStringLiteral("[main] 6. Window ready and shown")));
}
