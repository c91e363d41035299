// The authentication service: every kind of reply against what it returns and what
// the preferences and the session store hold afterwards; the requests it sends.
#include "net_fixture.h"

#include "account/services/authentication_service.h"
#include "core/state/provider_container.h"
#include "data/repositories/dashboard/dashboard_service.h"
#include "data/repositories/user/user_detail_provider.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Gives AuthenticationService prepared replies and compares the returned result with the login
// state provider and local storage. A reply has to be set up before the call that uses it. Table
// rows start without a stored id or token, so what is found afterwards came from that row's call.
// A session needs status 200, a true flag, a numeric id and a non-empty token together; a reply
// that lacks one of them ends in an error with nothing stored. The last test then uses the stored
// id to pick the user summary that must be fetched again.
class AuthenticationServiceTest : public test::FakeNetTest {
protected:
    // Reads the provider on each call, so it gives the state the latest operation left.
    static LoginState loginState() { return state::ProviderContainer::instance().read(loginStateProvider)->state(); }
    // Removes both parts of a session, the id and the tokens. Without it the 42 of a successful
    // row would still be there when the next refused row checks that no id is stored.
    static void forgetSession()
    {
        LocalStorageCore().remove(QString::fromLatin1(LocalStorageCore::kUserId));
        JwtTokenHelper().clearJwtTokens();
    }
};

// Only for Ok200 does the body decide the result. Created201 and NoResponse, sent as 418, give the
// server error text, and CoreError, sent as 500, gives the unknown error text.
enum class Reply { Ok200, Created201, NoResponse, CoreError };
enum class Flag { True, False, Absent };
// The two spellings carry different numbers, 42 for userID and 7 for user_id, so the result shows
// which key was read.
enum class IdKey { UserID, User_id, None };
// Empty sends the key with an empty string and Absent leaves it out; neither may give a session.
enum class Token { Present, Empty, Absent };

// Sent as the message of each reply in the table, so a row that expects another text also shows
// that the message was passed over.
const char *kRefused = "رمز عبور اشتباه است";

// Crosses 2 operations, 4 replies, 3 flags, 3 id keys and 3 tokens, which makes 216 calls. Only
// four of them succeed: each operation with a 200, a true flag, a filled token and either id key.
TEST_F(AuthenticationServiceTest, EveryReplyGivesItsResultAndStoresOnlyAWholeSignIn)
{
    using Operation = std::function<QCoro::Task<AuthenicationResult>()>;
    // Kept as callables so that a request starts only when the loop has scripted its reply. The
    // name beside each one is also the path that gets scripted.
    const std::vector<std::pair<const char *, Operation>> operations = {
        {"register",
         [] { return AuthenticationService::authenticateUser("a@b.example", "man", "pw-1", "0912", "ali"); }},
        {"loginwithcaptcha", [] { return AuthenticationService::authenticateUserWithCaptcha("12345", "pw-1", "ali"); }},
    };
    for (const auto &[path, operation] : operations)
        for (Reply reply : {Reply::Ok200, Reply::Created201, Reply::NoResponse, Reply::CoreError})
            for (Flag flag : {Flag::True, Flag::False, Flag::Absent})
                for (IdKey idKey : {IdKey::UserID, IdKey::User_id, IdKey::None})
                    for (Token token : {Token::Present, Token::Empty, Token::Absent}) {
                        SCOPED_TRACE(testing::Message() << path << " reply " << int(reply) << " flag " << int(flag)
                                                        << " id " << int(idKey) << " token " << int(token));
                        forgetSession();
                        Json body = {{"message", kRefused}};
                        if (flag != Flag::Absent)
                            body["flag"] = flag == Flag::True;
                        if (idKey == IdKey::UserID)
                            body["userID"] = 42;
                        if (idKey == IdKey::User_id)
                            body["user_id"] = 7;
                        if (token != Token::Absent)
                            body["token"] = token == Token::Present ? "tok-fresh" : "";
                        const int status = reply == Reply::Ok200        ? 200
                                           : reply == Reply::Created201 ? 201
                                           : reply == Reply::NoResponse ? 418
                                                                        : 500;
                        // Scripted for a single answer, so that it is used up by this row and
                        // cannot answer the next.
                        net().script(QString::fromLatin1(path), status, body, 0, {}, 1);

                        const AuthenicationResult result = test::awaitTask(operation()).get();

                        // A true flag with user_id 7 and an empty token is not whole, for example,
                        // and has to end as an error.
                        const bool whole = flag == Flag::True && idKey != IdKey::None && token == Token::Present;
                        if (reply == Reply::Ok200 && whole) {
                            EXPECT_EQ(result.state, LoginState::success);
                            EXPECT_EQ(result.userID, idKey == IdKey::UserID ? "42" : "7");
                            EXPECT_FALSE(result.message);
                            EXPECT_EQ(LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId)),
                                      Json(idKey == IdKey::UserID ? 42 : 7));
                            EXPECT_EQ(JwtTokenHelper().getAccessToken(), "tok-fresh");
                            // The reply carries one token, and it is stored under the refresh key
                            // as well.
                            EXPECT_EQ(LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kRefreshToken)),
                                      Json("tok-fresh"));
                            EXPECT_EQ(loginState(), LoginState::success);
                            continue;
                        }
                        EXPECT_EQ(result.state, LoginState::error);
                        EXPECT_FALSE(result.userID);
                        // The status is judged before the body. A 201 with a whole body still
                        // expects the server error text, a 200 with a false or absent flag expects
                        // the reply's own message, and a 200 with a true flag but no id expects
                        // the unknown error text.
                        const QString expected = reply == Reply::CoreError ? "خطای ناشناخته از سرور"
                                                 : reply != Reply::Ok200   ? "خطای سرور"
                                                 : flag != Flag::True      ? kRefused
                                                                           : "خطای ناشناخته از سرور";
                        EXPECT_EQ(result.message, expected);
                        EXPECT_FALSE(LocalStorageCore().exist(QString::fromLatin1(LocalStorageCore::kUserId)));
                        EXPECT_FALSE(JwtTokenHelper().existJwtToken());
                        EXPECT_FALSE(LocalStorageCore().exist(QString::fromLatin1(LocalStorageCore::kRefreshToken)));
                        EXPECT_EQ(loginState(), LoginState::error);
                    }
}

TEST_F(AuthenticationServiceTest, RefusalsAndUnreadableRepliesAreErrorsWithoutSession)
{
    struct Case {
        const char *what;
        int status;
        std::string body; // raw text
        // An empty optional means that the result carries no message, which leaves the wording to
        // the caller.
        std::optional<QString> message;
    };
    // Types are not converted: the text "true" is no flag and the text "42" is no id, even with
    // the other fields in order. The last row is valid JSON but not an object.
    const std::vector<Case> cases = {
        {"flag false without message", 200, R"({"flag": false})", std::nullopt},
        {"flag as text", 200, R"({"flag": "true", "userID": 42, "token": "t"})", "خطای ناشناخته از سرور"},
        {"id as text", 200, R"({"flag": true, "userID": "42", "token": "t"})", "خطای ناشناخته از سرور"},
        {"not JSON", 200, "<html>", "خطای ناشناخته از سرور"},
        {"a list", 200, "[1]", "خطای ناشناخته از سرور"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        forgetSession();
        // Given as raw bytes, since one of the bodies is not JSON at all. The header still says
        // JSON, so it does not give the bad body away.
        net().answer(QStringLiteral("loginwithcaptcha"), {.status = c.status,
                                                          .body = QByteArray::fromStdString(c.body),
                                                          .headers = {{"Content-Type", "application/json"}},
                                                          .times = 1});
        const auto result = test::awaitTask(AuthenticationService::authenticateUserWithCaptcha("1", "pw", "ali")).get();
        EXPECT_EQ(result.state, LoginState::error);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(JwtTokenHelper().existJwtToken());
        EXPECT_FALSE(LocalStorageCore().exist(QString::fromLatin1(LocalStorageCore::kUserId)));
    }
}

TEST_F(AuthenticationServiceTest, ATransportFailureIsAnErrorAndNoStateStaysLoading)
{
    net().drop(QStringLiteral("register"));
    const auto result = test::awaitTask(AuthenticationService::authenticateUser("", "woman", "", "", "")).get();
    EXPECT_EQ(result.state, LoginState::error);
    EXPECT_EQ(result.message, "خطای ناشناخته از سرور");
    // The provider must have moved on to error although no reply came; a state left at loading
    // would keep its watchers waiting.
    EXPECT_EQ(loginState(), LoginState::error);
    EXPECT_EQ(toString(LoginState::loading), "LoginState.loading");
}

TEST_F(AuthenticationServiceTest, SendsTheFieldsAsTypedWithTheSessionOfASignedInUser)
{
    // Both replies refuse, so neither call replaces the session that is set between them.
    net().script(QStringLiteral("register"), 200, {{"flag", false}});
    net().script(QStringLiteral("loginwithcaptcha"), 200, {{"flag", false}});
    test::awaitTask(AuthenticationService::authenticateUser("", "woman", " pw ", "0912", "  ")).get();
    // Signed in after the sign-up has gone out, so only the captcha sign-in has a session to send
    // along.
    signIn(QStringLiteral("tok-old"), 9);
    test::awaitTask(AuthenticationService::authenticateUserWithCaptcha("4321", "pw", "sara")).get();

    const auto signUp = net().requestsOf("register");
    ASSERT_EQ(signUp.size(), 1u);
    EXPECT_EQ(signUp[0]["method"], "POST");
    // The spaces in the name and password and the empty e-mail must arrive untrimmed. Comparing
    // parsed objects leaves the order of the keys out of it.
    EXPECT_EQ(Json::parse(signUp[0]["body"].get<std::string>()),
              (Json{{"username", "  "}, {"password", " pw "}, {"email", ""}, {"mobile", "0912"}, {"gender", "woman"}}));
    // From here on the name means the recorded requests and hides the fixture's signIn method.
    const auto signIn = net().requestsOf("loginwithcaptcha");
    ASSERT_EQ(signIn.size(), 1u);
    // The stored session travels in the body, with the id 9 sent as the text "9".
    EXPECT_EQ(
        Json::parse(signIn[0]["body"].get<std::string>()),
        (Json{{"username", "sara"}, {"password", "pw"}, {"captcha", "4321"}, {"token", "tok-old"}, {"user_id", "9"}}));
}

// The refresh after an account action: the summary under the stored id's text, or
// under "null" without one, is fetched again.
class UserSummaryRefresh : public test::FakeNetTest { };

TEST_F(UserSummaryRefresh, ReloadsTheSummaryOfTheStoredIdOrOfNullWithoutOne)
{
    net().script(QStringLiteral("user"), 200, {{"userID", 42}, {"display_name", "سارا"}});
    signIn(QStringLiteral("tok-summary"), 42);
    auto &c = state::ProviderContainer::instance();
    const auto fetches = [this] { return int(net().requestsOf("user").size()); };
    // The order matters: the first pass needs the stored id, and the second removes it for good.
    for (const QString key : {QStringLiteral("42"), QStringLiteral("null")}) {
        SCOPED_TRACE(key.toStdString());
        if (key == QLatin1String("null"))
            LocalStorageCore().remove(QString::fromLatin1(LocalStorageCore::kUserId));
        auto watch = c.watch(kivorelUserDetailDataProvider(key));
        ASSERT_TRUE(test::waitUntil([&] { return watch.state().hasValue(); }, 5s));
        // Counted once the first value is there, so the initial load is not taken for the refresh.
        // After one request, for example, the wait below ends at two.
        const int before = fetches();
        DashboardService::refreshUserDetailProvider();
        // hasValue alone would already hold from the first load, so the request count has to rise
        // as well.
        ASSERT_TRUE(test::waitUntil([&] { return fetches() == before + 1 && watch.state().hasValue(); }, 5s));
        EXPECT_EQ(watch.state().value().displayName, "سارا");
    }
}

} // namespace
