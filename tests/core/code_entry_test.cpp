/*
 * Checks the state objects behind code entry: the resend countdown, the rules for confirming, the
 * cutting of pasted text and the hiding of passwords. A FakeScheduler drives the countdown, and
 * signal spies count what the states send out.
 */
#include "core/ui/code_entry.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Resend depends on the count reading exactly 60. One second gives 59, sixty give 0 with resend
// still disabled, and the next tick wraps to 60 and ends the ticking.
TEST(VerifyCodeTest, CountdownOffersResendOnlyAt60AndRestartsOnResend)
{
    FakeScheduler clock;
    VerifyCodeState sheet(clock);
    QSignalSpy resent(&sheet, &VerifyCodeState::resendRequested);
    EXPECT_TRUE(sheet.resendEnabled()) << "before the first tick";
    clock.advance(1s);
    EXPECT_EQ(sheet.countdown(), 59);
    EXPECT_FALSE(sheet.resendEnabled());
    sheet.resend();
    EXPECT_EQ(resent.size(), 0) << "disabled while counting";
    clock.advance(59s);
    EXPECT_EQ(sheet.countdown(), 0);
    EXPECT_FALSE(sheet.resendEnabled());
    clock.advance(1s);
    EXPECT_EQ(sheet.countdown(), 60);
    EXPECT_TRUE(sheet.resendEnabled());
    EXPECT_EQ(clock.pending(), 0) << "ticking ended";

    sheet.resend();
    EXPECT_EQ(resent.size(), 1);
    clock.advance(1s);
    EXPECT_EQ(sheet.countdown(), 59);
    sheet.startTimer(); // replaces the running timer
    // One pending tick means the old timer is gone; two would make the count drop twice as fast.
    EXPECT_EQ(clock.pending(), 1);
    sheet.stop();
    clock.advance(5s);
    EXPECT_EQ(sheet.countdown(), 59) << "closing the sheet stops the count";
}

TEST(VerifyCodeTest, ConfirmNeedsTheFullCodeAndAnEqualNonEmptyPair)
{
    FakeScheduler clock;
    VerifyCodeState sheet(clock);
    QSignalSpy submitted(&sheet, &VerifyCodeState::submitted);
    sheet.setCode("123");
    EXPECT_FALSE(sheet.canConfirm());
    sheet.setCode("1234");
    EXPECT_TRUE(sheet.canConfirm());
    sheet.setCode("123");
    EXPECT_FALSE(sheet.canConfirm());
    sheet.setCode("1234");

    sheet.confirm("secret1", "secret2");
    EXPECT_TRUE(sheet.mismatch());
    // Two empty strings are equal, so the mismatch check lets them through and a separate flag has
    // to stop them.
    sheet.confirm("", "");
    EXPECT_FALSE(sheet.mismatch());
    EXPECT_TRUE(sheet.emptyPassword()) << "an empty new password is never sent";
    EXPECT_EQ(submitted.size(), 0);
    sheet.confirm("secret", "secret");
    EXPECT_FALSE(sheet.mismatch());
    EXPECT_FALSE(sheet.emptyPassword());
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted[0][0].toString(), "1234");
    EXPECT_EQ(submitted[0][1].toString(), "secret");
}

TEST(CodeEntryTest, EmailCodeAndPasteCutAndPasswordToggle)
{
    VerifyEmailCodeState email;
    QSignalSpy submitted(&email, &VerifyEmailCodeState::submitted);
    email.setCode("12345");
    email.confirm();
    EXPECT_FALSE(email.canConfirm());
    email.setCode("123456");
    email.confirm();
    // Counts both confirms: the one with five digits sent nothing.
    EXPECT_EQ(submitted.size(), 1);

    // Spaces are trimmed before the cut; cutting to four characters first would leave only "12".
    EXPECT_EQ(pinPasteText("  1234567890 \n", 4), "1234");
    EXPECT_EQ(pinPasteText("1234567890", 6), "123456");
    EXPECT_EQ(pinPasteText("   ", 4), "");
    EXPECT_EQ(pinPasteText("", 6), "");

    TextFieldState field;
    EXPECT_FALSE(field.hidden()) << "plain fields show their text";
    field.setPassword(true);
    EXPECT_TRUE(field.hidden());
    field.toggle();
    EXPECT_FALSE(field.hidden());
    field.toggle();
    EXPECT_TRUE(field.hidden());
}

} // namespace
