// Sign-in by code: the code sign-in's replies and what each leaves stored, the sign-in
// code request, and the QR picture read back by a real decoder.
#include "account_fixture.h"

#include "account/easy_login/easy_login_controller.h"
#include "account/easy_login/qr_code_view.h"
#include "account/services/user_id_notifier.h"
#include "qr_decode.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;

namespace {

// The witness records a bar as its kind, a colon and its text. The table compares that whole
// string, so a change of kind fails a row just as a change of wording does.
const QString kUnknownSignInError = QStringLiteral("error: خطای ناشناخته از سرور");

// Each test starts with user id 0 in the provider, so a non-zero id found later can only come from
// the sign-in being tested.
class CodeSignIn : public test::FakeNetTest {
protected:
    // The app object is one per process, so the guard keeps this suite from building the tree
    // again if it is already built.
    static void SetUpTestSuite()
    {
        // The restart needs a built tree; counting rebuilds tells whether one ran.
        if (!VelmorinApp::instance().hasBuilt())
            VelmorinApp::instance().build();
    }
    void SetUp() override
    {
        FakeNetTest::SetUp();
        state::ProviderContainer::instance().read(userIDProvider)->set(0);
    }
    // Signed out again, still pointed at the fake network.
    void freshClient()
    {
        // Clearing is a task and has to finish before the save below, or it could wipe the address
        // just written. That address goes with the rest of the storage, hence the save. A failed
        // ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(test::awaitTask(LocalStorageCore().clear()).get());
        LocalStorageCore().save(LocalStorageCore::kAppUrl, test::FakeNetwork::baseUrl().toStdString());
        state::ProviderContainer::instance().read(userIDProvider)->set(0);
    }
    // submitCode returns before the reply is in, so the wait runs until submitting() falls back to
    // false. Callers then check storage, bars and the rebuild count without waiting again, so all
    // of these must be settled by that moment.
    void signInWith(EasyLoginController &page, const QString &typed)
    {
        page.submitCode(typed);
        ASSERT_TRUE(test::waitUntil([&] { return !page.submitting(); }));
    }
};

// Every reply of "loginbyQr": only "flag" true with an id and a non-empty token signs
// in (stored, caches cleared, restart); anything else stores nothing and says why.
TEST_F(CodeSignIn, OnlyACompleteAnswerSignsIn)
{
    // Reply parses the body as JSON before scripting it. Text sends the body raw, since a body
    // such as "flag=true" would make Json::parse throw in the test itself. Drop ignores both
    // status and body.
    enum Kind { Reply, Text, Drop };
    struct Case {
        const char *name;
        Kind kind;
        int status;
        const char *body;
        QString bar; // empty: none
        // Left empty, it means that no id is stored, that the provider still reads 0 and that no
        // restart is asked for.
        std::optional<int> id; // stored and in userIDProvider
        QString token;
    };
    // The flag is judged before the rest: "flag absent" carries a good id and token and still gets
    // the wrong-code text, not the unknown error. A null "userID" falls back to "user_id", giving
    // 7, while an id sent as the text "42" is refused rather than converted.
    const std::vector<Case> cases = {
        {"userID and token", Reply, 200, R"({"flag": true, "userID": 42, "token": "tok-qr-1"})", {}, 42, "tok-qr-1"},
        {"user_id and token",
         Reply,
         200,
         R"({"flag": true, "userID": null, "user_id": 7, "token": "tok-qr-2"})",
         {},
         7,
         "tok-qr-2"},
        {"status 201 still counts",
         Reply,
         201,
         R"({"flag": true, "userID": 9, "token": "tok-qr-3"})",
         {},
         9,
         "tok-qr-3"},
        {"no id", Reply, 200, R"({"flag": true, "token": "tok-qr-4"})", kUnknownSignInError, {}, {}},
        {"empty token", Reply, 200, R"({"flag": true, "userID": 42, "token": ""})", kUnknownSignInError, {}, {}},
        {"no token", Reply, 200, R"({"flag": true, "userID": 42})", kUnknownSignInError, {}, {}},
        {"flag false",
         Reply,
         200,
         R"({"flag": false, "message": "x"})",
         QStringLiteral("error: کد اشتباه است!"),
         {},
         {}},
        {"flag absent",
         Reply,
         200,
         R"({"userID": 42, "token": "tok-qr-5"})",
         QStringLiteral("error: کد اشتباه است!"),
         {},
         {}},
        {"id as text",
         Reply,
         200,
         R"({"flag": true, "userID": "42", "token": "tok-qr-6"})",
         kUnknownSignInError,
         {},
         {}},
        {"not an object", Reply, 200, R"([{"flag": true}])", kUnknownSignInError, {}, {}},
        {"not JSON", Text, 200, "flag=true", kUnknownSignInError, {}, {}},
        {"status 404", Reply, 404, R"({})", kUnknownSignInError, {}, {}},
        {"status 500", Reply, 500, R"({})", kUnknownSignInError, {}, {}},
        {"connection dropped", Drop, 0, "", kUnknownSignInError, {}, {}},
    };
    // SetUp runs once per test and not per row, so each pass clears the session itself. Otherwise
    // the id and token of a row that signed in would still be stored when a refusing row checks
    // for nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshClient();
        test::Witness seen;
        // The request log has to start empty for each row, because exactly one "loginbyQr" is
        // asserted after the sign-in.
        net().reset();
        if (c.kind == Reply)
            net().script(QStringLiteral("loginbyQr"), c.status, Json::parse(c.body), 0, {}, 1);
        else if (c.kind == Text)
            net().scriptText(QStringLiteral("loginbyQr"), c.status, QString::fromUtf8(c.body));
        else
            net().drop(QStringLiteral("loginbyQr"));
        EasyLoginController page;
        // The spy is connected before the code is submitted, as it counts only signals emitted
        // after its creation.
        QSignalSpy rebuilt(&VelmorinApp::instance(), &VelmorinApp::rebuildRequested);
        signInWith(page, QStringLiteral("AB12CD"));
        ASSERT_EQ(net().requestsOf("loginbyQr").size(), 1u);

        const auto stored = test::StoredSession::read();
        EXPECT_EQ(seen.bars, c.bar.isEmpty() ? QStringList() : QStringList{c.bar});
        EXPECT_EQ(rebuilt.count(), c.id ? 1 : 0);
        EXPECT_EQ(state::ProviderContainer::instance().read(userIDProvider)->state(), c.id.value_or(0));
        if (c.id) {
            EXPECT_EQ(stored.userId, Json(*c.id));
            // The reply carries a single token, and it is stored as both the access and the
            // refresh token.
            EXPECT_EQ(stored.access, c.token);
            EXPECT_EQ(stored.refresh, c.token);
        } else {
            EXPECT_FALSE(stored.userId.has_value());
            EXPECT_TRUE(stored.access.isEmpty());
            EXPECT_TRUE(stored.refresh.isEmpty());
        }
        // An overlay left up to show an error passes; one still showing as busy after the answer
        // fails.
        EXPECT_FALSE(BusyOverlay::instance().isVisible() && !BusyOverlay::instance().isError());
        // Neither the code nor a token reaches a bar or the console.
        EXPECT_FALSE(seen.leaked(QStringLiteral("AB12CD")));
        // Every row looks for all the tokens, so one from an earlier row that surfaces late is
        // caught too.
        for (const char *t : {"tok-qr-1", "tok-qr-2", "tok-qr-3", "tok-qr-4", "tok-qr-5", "tok-qr-6"})
            EXPECT_FALSE(seen.leaked(QString::fromLatin1(t))) << t;
    }
}

// Blanks around the code are dropped and the rest travels percent-encoded; a code of
// blanks alone sends nothing and says nothing.
TEST_F(CodeSignIn, TrimsTheCodeAndSendsNothingForBlanks)
{
    test::Witness seen;
    EasyLoginController page;
    page.submitCode(QStringLiteral("   \t "));
    EXPECT_FALSE(page.submitting());
    // The absence of a request cannot be waited for, so the event loop gets 50 ms in which a
    // queued one would show up.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(net().requests().empty());
    EXPECT_TRUE(seen.bars.isEmpty());

    net().script(QStringLiteral("loginbyQr"), 200, Json{{"flag", false}}, 0, {}, 1);
    signInWith(page, QStringLiteral("  a&b=c  "));
    const auto sent = net().requestsOf("loginbyQr");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["code"], "a&b=c");
    // The raw target is checked beside the decoded parameter: "&" must travel as %26 and "=" as
    // %3D, or the code would end at "a" and "b" would become a parameter of its own. rfind from
    // position 0 is a prefix test, so more parameters may follow.
    EXPECT_EQ(sent[0]["target"].get<std::string>().rfind("/loginbyQr?code=a%26b%3Dc", 0), 0u) << sent[0]["target"];
}

class QrCode : public test::FakeNetTest {
protected:
    // The signed-in face is set before opening, because a page opened without it requests no code.
    void open(EasyLoginController &page)
    {
        page.setIsLoggedIn(true);
        page.open();
        ASSERT_TRUE(test::waitUntil([&] { return page.qrStatus() != EasyLoginController::QrStatus::Waiting; }));
    }
};

// The code request's replies: a text code shows; a refusal gives its message in a bar
// and the unknown-error text; anything else the failure text.
TEST_F(QrCode, EachReplyGivesItsView)
{
    using S = EasyLoginController::QrStatus;
    // A failure of "*" asks only for the common "Something went wrong " prefix; any other value,
    // the empty one included, must match exactly.
    struct Case {
        const char *name;
        int status;
        const char *body;
        S status_;
        QString code;
        QString failure;
        QString bar;
    };
    const QString loadFailed = QStringLiteral("Something went wrong Failed to load login data");
    // A refusal and an empty code both end as Empty, and only the refusal raises a bar. A numeric
    // 482913 fails instead of being turned into text, and status 201 fails here although the code
    // sign-in accepts it.
    const std::vector<Case> cases = {
        {"a code", 200, R"({"flag": true, "code": "QX7K2M"})", S::Ready, "QX7K2M", {}, {}},
        {"an empty code", 200, R"({"flag": true, "code": ""})", S::Empty, {}, {}, {}},
        {"refused",
         200,
         R"({"flag": false, "message": "ابتدا وارد شوید"})",
         S::Empty,
         {},
         {},
         QStringLiteral("error: ابتدا وارد شوید")},
        {"a numeric code", 200, R"({"flag": true, "code": 482913})", S::Failed, {}, "*", {}},
        {"no flag", 200, R"({"code": "QX7K2M"})", S::Failed, {}, "*", {}},
        {"not an object", 200, R"(["QX7K2M"])", S::Failed, {}, "*", {}},
        {"status 201", 201, R"({"flag": true, "code": "QX7K2M"})", S::Failed, {}, loadFailed, {}},
        {"status 404", 404, R"({})", S::Failed, {}, "*", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::Witness seen;
        net().reset();
        net().script(QStringLiteral("generateLoginQr"), c.status, Json::parse(c.body), 0, {}, 1);
        EasyLoginController page;
        open(page);
        EXPECT_EQ(page.qrStatus(), c.status_);
        EXPECT_EQ(page.code(), c.code);
        if (c.failure == QLatin1String("*"))
            EXPECT_TRUE(page.failureText().startsWith(QStringLiteral("Something went wrong ")))
                << page.failureText().toStdString();
        else
            EXPECT_EQ(page.failureText(), c.failure);
        EXPECT_EQ(seen.bars, c.bar.isEmpty() ? QStringList() : QStringList{c.bar});
        // The failing rows matter here as well: a reply that could not be used must not have its
        // code quoted in an error line.
        EXPECT_FALSE(seen.leaked(QStringLiteral("QX7K2M")));
        EXPECT_FALSE(seen.leaked(QStringLiteral("482913")));
    }
}

// One request per opening: opening again, or the face being set again, asks nothing more.
TEST_F(QrCode, FetchesOncePerOpeningAndOnlySignedIn)
{
    net().script(QStringLiteral("generateLoginQr"), 200, Json{{"flag", true}, {"code", "QX7K2M"}});
    EasyLoginController signedIn;
    open(signedIn);
    signedIn.open();
    // Once the face is set, a later call is ignored: isLoggedIn() still reads true below.
    signedIn.setIsLoggedIn(false);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(net().requestsOf("generateLoginQr").size(), 1u);
    EXPECT_TRUE(signedIn.isLoggedIn());

    EasyLoginController signedOut;
    signedOut.open();
    test::spin(std::chrono::milliseconds(50));
    // The log was not reset in between, so the one request is still that of the signed-in page.
    EXPECT_EQ(net().requestsOf("generateLoginQr").size(), 1u);
}

TEST(QrPicture, DecodesToItsTextAtTheViewsSizeAndLarger)
{
    // The decoder is an external program, and without it the test fails rather than being skipped.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) << "install zbar-tools";
    // The long link needs more modules than the six-character codes, so at 180 pixels its modules
    // are the smallest drawn here.
    for (const QString &text : {QStringLiteral("QX7K2M"), QStringLiteral("482913"),
                                QStringLiteral("https://kivorel.example/login?code=QX7K2M-with-a-longer-tail")}) {
        for (int size : {180, 360, 540}) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(size));
            const QImage image = renderQrCode(text, size);
            ASSERT_EQ(image.size(), QSize(size, size));
            EXPECT_EQ(test::decodeQr(image), text);
        }
    }
}

// White quiet zone, accent orange modules, and circular eyes: the eye's corner
// (a square finder would be dark there) is white.
TEST(QrPicture, DrawsRoundEyesInAccentOnWhite)
{
    const QImage image = renderQrCode(QStringLiteral("QX7K2M"), 540);
    // The margin is an eighteenth of the side, 30 pixels here; the loop samples along its middle,
    // at 15, on the top and left edges.
    const int quiet = 540 / 18;
    for (int i = 0; i < 540; i += 7) {
        EXPECT_EQ(image.pixel(i, quiet / 2), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(quiet / 2, i), qRgb(255, 255, 255));
    }
    // Version 1 is 21 modules wide, so one module is (540 - 60) / 21, about 22.9 pixels. An eye
    // spans seven modules: 3.5 is its middle, and 0.5 falls halfway into its one-module ring,
    // which puts the first sample at pixel (41, 110).
    const double m = (540 - 2.0 * quiet) / 21; // version 1 holds six characters
    // The top-left eye: its ring on the left edge's middle, white at its corner.
    EXPECT_EQ(image.pixel(int(quiet + 0.5 * m), int(quiet + 3.5 * m)), QColor::fromRgba(0xFFE98308).rgb());
    // This is pixel (36, 36), about 4.5 modules from the eye's centre and so outside a circle of
    // radius 3.5.
    EXPECT_EQ(image.pixel(int(quiet + 0.3 * m), int(quiet + 0.3 * m)), qRgb(255, 255, 255));
    // The eye's centre disc.
    EXPECT_EQ(image.pixel(int(quiet + 3.5 * m), int(quiet + 3.5 * m)), QColor::fromRgba(0xFFE98308).rgb());
}

} // namespace
