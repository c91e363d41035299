// The profile pages without a window: the form, the save and its answers, the token
// renewal, and both password forms.
#include "account_fixture.h"

#include "account/profile/password_change_controller.h"
#include "account/profile/profile_controller.h"
#include "data/repositories/profile/user_profile_provider.h"
#include "data/repositories/splash/app_init_provider.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Drives the profile and password controllers against a scripted network and checks the request
// body, the notice bar and the stored session. A row of a table clears the network, scripts
// replies by path, awaits the controller's task and then reads what was recorded. The app, the
// provider container and the token storage are shared by the whole process, so the tests put them
// into a known state first. This record is the complete one; rows copy it and erase keys to
// describe absent values.
const Json kProfile = {{"email", "sara@example.com"}, {"first_name", "سارا"}, {"last_name", "محمدی"},
                       {"display_name", "سارا م"},    {"gender", "man"},      {"mobile", "0912"},
                       {"user_name", "sara.m"}};

class Profile : public test::FakeNetTest {
protected:
    // The app is one object for the whole process, so it is built here only when nothing before
    // this suite has built it.
    static void SetUpTestSuite()
    {
        if (!VelmorinApp::instance().hasBuilt())
            VelmorinApp::instance().build();
    }
    void SetUp() override
    {
        FakeNetTest::SetUp();
        signIn(QStringLiteral("profile-token"));
        // The container outlives a test: dropping the provider's state keeps a profile read
        // earlier from standing in for the scripted one.
        state::ProviderContainer::instance().invalidate(userProfileProvider);
    }
    // Scripts the reply, opens the page and waits for both the request and the end of loading. The
    // state alone is not enough, as a page that has not begun to load is not loading either. A
    // function that returns a value cannot use ASSERT_TRUE, so a timeout is recorded as a failure
    // and the controller is still returned.
    std::unique_ptr<ProfileController> open(const Json &profile)
    {
        net().script(QStringLiteral("getUserData"), 200, profile, 0, {}, 1);
        auto p = std::make_unique<ProfileController>();
        p->open();
        EXPECT_TRUE(test::waitUntil([&] { return net().requestsOf("getUserData").size() > 0 && !p->loading(); }));
        return p;
    }
    static QString accessToken() { return JwtTokenHelper().getAccessToken(); }
};

} // namespace

// What is sent for a record: absent values as empty texts, a gender other than "man" as
// "woman"; only the display name is required, so a record without e-mail or mobile saves.
TEST_F(Profile, SaveSendsTheForm)
{
    // `gender` is the value expected in the request, not the record's own. With `sent` false it is
    // not compared, because that row leaves the loop before a body is parsed.
    struct Case {
        const char *name;
        Json profile;
        const char *gender;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"full, a man", kProfile, "man", true},
        {"no gender",
         [] {
             // The copy is edited in a lambda called on the spot, so kProfile stays whole for the
             // other rows. With the key erased the body must say "woman", although the full record
             // says "man".
             Json j = kProfile;
             j.erase("gender");
             return j;
         }(),
         "woman", true},
        {"no e-mail nor mobile",
         [] {
             Json j = kProfile;
             j.erase("email");
             j.erase("mobile");
             return j;
         }(),
         "man", true},
        {"no display name",
         [] {
             Json j = kProfile;
             j.erase("display_name");
             return j;
         }(),
         "man", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Forgets the earlier row's requests; the count of "changeUserData" below must be this
        // row's alone.
        net().reset();
        test::Witness witness;
        const auto p = open(k.profile);
        // Scripted before the save starts: the answer to the save, a second read of the profile,
        // and the splash payload that can carry a renewed token.
        net().script(QStringLiteral("changeUserData"), 200, {{"message", "ذخیره شد"}}, 0, {}, 1);
        net().script(QStringLiteral("getUserData"), 200, k.profile, 0, {}, 1);
        net().script(QStringLiteral("splash"), 200, Json::object());
        ASSERT_TRUE(test::awaitTask(p->saveProfile()).done);
        const auto sent = net().requestsOf("changeUserData");
        // Must stop the test on a mismatch, since sent[0] is read below. A count of 0 also shows
        // that a missing display name is refused before anything goes out.
        ASSERT_EQ(sent.size(), k.sent ? 1u : 0u);
        if (!k.sent) {
            EXPECT_TRUE(witness.bars.contains(QStringLiteral("error: ") + ProfileController::requiredText()));
            continue;
        }
        const Json body = Json::parse(sent[0]["body"].get<std::string>());
        EXPECT_EQ(body["gender"], k.gender);
        EXPECT_EQ(body["email"], k.profile.value("email", ""));
        EXPECT_EQ(body["mobile"], k.profile.value("mobile", ""));
        EXPECT_EQ(body["display_name"], k.profile.value("display_name", ""));
        EXPECT_TRUE(witness.bars.contains(QStringLiteral("success: ذخیره شد")));
    }
}

// Edits survive anything but a new profile: a second open of the page, other edits.
TEST_F(Profile, EditsSurviveUntilAProfileArrives)
{
    const auto p = open(kProfile);
    EXPECT_EQ(p->displayName(), QStringLiteral("سارا م"));
    EXPECT_EQ(p->genderIndex(), 0);
    p->setDisplayName(QStringLiteral("نام تازه"));
    p->setGenderIndex(1);
    p->open(); // the page redrawn: no new load
    // A load that must not happen cannot be waited for, so the event loop runs for 50 ms, time for
    // an unwanted one to start and overwrite the edits.
    test::spin(50ms);
    EXPECT_EQ(p->displayName(), QStringLiteral("نام تازه"));
    EXPECT_EQ(p->genderIndex(), 1);
    EXPECT_EQ(net().requestsOf("getUserData").size(), 1u);
}

// A "changeUserData" object with "flag" or "status" false is an error with its message;
// without either it is a success; a non-object is unreadable. The renewed token is
// stored only when the payload carries one that is not empty.
TEST_F(Profile, SaveAnswersAndTokenRenewal)
{
    struct Case {
        const char *name;
        Json reply;
        Json splash;
        const char *bar;
        const char *token; // afterwards
    };
    // The three failing rows offer the token "x" in their splash payload. A renewal after a failed
    // save would therefore leave "x" in the storage where "profile-token" is expected.
    const std::vector<Case> cases = {
        {"success, new token", {{"message", "ذخیره شد"}}, {{"token", "renewed-1"}}, "success: ذخیره شد", "renewed-1"},
        {"success, empty token",
         {{"status", true}, {"message", "ذخیره شد"}},
         {{"token", ""}},
         "success: ذخیره شد",
         "profile-token"},
        {"success, no token", Json::object(), Json::object(), "success: ", "profile-token"},
        {"flag false",
         {{"flag", false}, {"message", "نام تکراری است"}},
         {{"token", "x"}},
         "error: نام تکراری است",
         "profile-token"},
        {"status false, no message",
         {{"status", false}},
         {{"token", "x"}},
         "error: An unexpected error occurred",
         "profile-token"},
        {"a list", Json::array(), {{"token", "x"}}, "error: خطای ناشناخته از سرور", "profile-token"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().reset();
        // The first row leaves "renewed-1" stored; without a new sign-in the later rows would find
        // that instead of "profile-token".
        signIn(QStringLiteral("profile-token"));
        test::Witness witness;
        const auto p = open(kProfile);
        net().script(QStringLiteral("changeUserData"), 200, k.reply, 0, {}, 1);
        net().script(QStringLiteral("getUserData"), 200, kProfile, 0, {}, 1);
        net().script(QStringLiteral("splash"), 200, k.splash);
        ASSERT_TRUE(test::awaitTask(p->saveProfile()).done);
        // The list is searched for a whole entry, so the row without a message needs a bar that
        // reads exactly "success: ".
        EXPECT_TRUE(witness.bars.contains(QString::fromUtf8(k.bar))) << witness.bars.join(" | ").toStdString();
        test::spin(100ms); // the renewal is not awaited
        EXPECT_EQ(accessToken(), QString::fromUtf8(k.token));
        EXPECT_FALSE(witness.leaked(QStringLiteral("renewed-1")));
    }
}

// Both password forms: empty fields send nothing; "flag" false shows the message and keeps
// the session; success ends it on this device and restarts once.
TEST_F(Profile, PasswordChange)
{
    struct Case {
        const char *name;
        QString first, second;
        int status;
        Json reply;
        const char *bar;
        bool ended;
    };
    // Unlike the profile save, a reply without "flag" is a refusal here. The rows with "a1" and
    // "b2" are still sent: two different passwords are for the service to judge, while one empty
    // field is enough to stop the form.
    const std::vector<Case> cases = {
        {"empty",
         {},
         QStringLiteral("x"),
         200,
         Json::object(),
         "error: فیلد های خواسته شده را مجدد بررسی نمایید",
         false},
        {"refused",
         QStringLiteral("a1"),
         QStringLiteral("b2"),
         200,
         {{"flag", false}, {"message", "یکسان نیست"}},
         "error: یکسان نیست",
         false},
        {"refused without message",
         QStringLiteral("a1"),
         QStringLiteral("b2"),
         200,
         {{"flag", false}},
         "error: An unexpected error occurred",
         false},
        {"no flag", QStringLiteral("a1"), QStringLiteral("a1"), 200, {{"message", "?"}}, "error: ?", false},
        {"unreadable", QStringLiteral("a1"), QStringLiteral("a1"), 200, Json::array(), "error: خطای ناشناخته از سرور",
         false},
        {"accepted",
         QStringLiteral("n3w-pass"),
         QStringLiteral("n3w-pass"),
         200,
         {{"flag", true}, {"message", "تغییر کرد"}},
         "success: تغییر کرد",
         true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().reset();
        signIn(QStringLiteral("profile-token"));
        test::Witness witness;
        net().script(QStringLiteral("changePass"), k.status, k.reply, 0, {}, 1);
        // Attached before the change starts and new for each row, so its count is this row's
        // restarts only.
        QSignalSpy rebuilt(&VelmorinApp::instance(), &VelmorinApp::rebuildRequested);
        PasswordChangeController form;
        ASSERT_TRUE(test::awaitTask(form.changePassword(k.first, k.second)).done);
        EXPECT_TRUE(witness.bars.contains(QString::fromUtf8(k.bar))) << witness.bars.join(" | ").toStdString();
        EXPECT_EQ(rebuilt.count(), k.ended ? 1 : 0);
        // The end of the session is read in two places, the token and the stored "appURL"; a
        // refusal must leave both.
        EXPECT_EQ(JwtTokenHelper().existJwtToken(), !k.ended);
        EXPECT_EQ(LocalStorageCore().exist(QStringLiteral("appURL")), !k.ended);
        if (k.first.isEmpty() || k.second.isEmpty()) {
            EXPECT_TRUE(net().requestsOf("changePass").empty());
        } else {
            const Json body = Json::parse(net().requestsOf("changePass").back()["body"].get<std::string>());
            EXPECT_EQ(body["new_password"], k.first.toStdString());
            EXPECT_EQ(body["re_new_password"], k.second.toStdString());
        }
        EXPECT_FALSE(witness.leaked(QStringLiteral("n3w-pass")));
        // The accepted row has removed the service's address. The storage outlives the test, so
        // the address is put back for whatever runs next.
        if (k.ended)
            LocalStorageCore().save(LocalStorageCore::kAppUrl, test::FakeNetwork::baseUrl().toStdString());
    }
}
