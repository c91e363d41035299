// The sign-in answer, the password-recovery answer and the user summary, read
// strictly; the summary's provider and what ClearEverything does to it.
#include "net_fixture.h"

#include "core/json/fetch_error.h"
#include "core/state/clear_everything.h"
#include "data/models/kivorel_user_model.h"
#include "data/repositories/user/user_detail_provider.h"
#include "shell/landing/user_box_controller.h"

#include <gtest/gtest.h>

using namespace kivorel;
using Json = nlohmann::json;

namespace {

// Checks the user data from the raw JSON up to the name shown in the user box. The first tests
// hand literal bodies to the models and expect either exact values or an exception. The later ones
// sign in to the demo service, watch the summary's provider through a container and count the
// requests that reach the service, which shows when a result was cached, fetched again or dropped.
// Tests that use the container from instance() share its cache, so they invalidate the provider
// family before they start and again at the end.
TEST(KivorelUserModel, ReadsTheSignInAnswerAndDropsItsCredentials)
{
    struct Case {
        const char *body;
        bool fails;
        std::optional<std::int64_t> userID;
    };
    // user_id is a fallback, read only when userID is absent or null: in the fourth row its wrong
    // kind goes unnoticed because 42 was already found. Numbers are not converted, so "42" and 4.5
    // both fail. The password and the activation key must still be text, although neither is kept.
    const std::vector<Case> cases = {
        {R"({"userID": 42})", false, 42},
        {R"({"userID": null, "user_id": 7})", false, 7},
        {R"({"user_id": 7})", false, 7},
        {R"({"userID": 42, "user_id": "x"})", false, 42},
        {R"({})", false, std::nullopt},
        {R"({"userID": "42"})", true, std::nullopt},
        {R"({"userID": 4.5})", true, std::nullopt},
        {R"({"user": {"data": {"user_pass": 12}}})", true, std::nullopt},
        {R"({"user": {"data": {"user_activation_key": false}}})", true, std::nullopt},
        {R"({"user": {"roles": "subscriber"}})", true, std::nullopt},
        {R"({"user": {"caps": []}})", true, std::nullopt},
        {R"([1, 2])", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const Json body = Json::parse(c.body);
        if (c.fails) {
            EXPECT_THROW(KivorelUserModel::fromJson(body), json::ReadError);
            // Another parse of a failing body would throw outside EXPECT_THROW and end the test.
            continue;
        }
        EXPECT_EQ(KivorelUserModel::fromJson(body).userID, c.userID);
    }

    const Json full = Json::parse(R"({
        "user": {"data": {"ID": "42", "user_login": "sara", "user_pass": "$P$Bsecrethash",
                          "user_registered": "2024", "user_activation_key": "1700:secretkey",
                          "display_name": "سارا"},
                 "ID": 42, "caps": {"subscriber": true}, "allcaps": {"level_0": true, "subscriber": true},
                 "filter": null},
        "userID": 42, "token": "t", "flag": true})");
    const KivorelUserModel m = KivorelUserModel::fromJson(full);
    ASSERT_TRUE(m.user && m.user->data);
    EXPECT_EQ(m.user->data->displayName, "سارا");
    EXPECT_EQ(m.user->roles, std::vector<std::string>{}); // absent: empty
    EXPECT_TRUE(m.user->caps->subscriber.value());
    EXPECT_TRUE(m.user->allcaps->level0.value());
    EXPECT_EQ(m.token, "t");
    EXPECT_TRUE(m.flag.value());
    // Nothing of the hash or key is held anywhere in the record.
    static_assert(sizeof(user_model::Data) == 8 * sizeof(std::optional<std::string>));
    // An empty user object is accepted and leaves data unset.
    EXPECT_FALSE(KivorelUserModel::fromJson(Json::parse(R"({"user": {}})")).user->data.has_value());
}

TEST(ForgotPasswordModel, ReadsFlagAndTextUserId)
{
    const auto ok = ForgotPasswordModel::fromJson(Json::parse(R"({"flag": true, "user_id": "15"})"));
    EXPECT_TRUE(ok.flag.value());
    EXPECT_EQ(ok.userId, "15");
    // Here the id must be text, the reverse of the sign-in answer, where it must be a whole
    // number.
    EXPECT_THROW(ForgotPasswordModel::fromJson(Json::parse(R"({"flag": true, "user_id": 15})")), json::ReadError);
    EXPECT_THROW(ForgotPasswordModel::fromJson(Json::parse(R"("text")")), json::ReadError);
}

// A complete summary answer; with a null status the subscription_status key is left out
// altogether, which is not the same as an empty text.
Json summary(const char *status)
{
    Json j = Json::parse(R"({"userID": 42, "login_name": "sara.m", "subscription_message": "m",
        "subscription_date": "2027-01-15", "subscription_date_timestamps": 1799971200,
        "user_expiration_time": {"d": 1, "h": 2, "m": 3, "s": 4, "time": 5},
        "subscription_percentage": 64, "start_vip": 9, "count_wishlist": "3", "count_comments": 3})");
    if (status)
        j["subscription_status"] = status;
    return j;
}

TEST(KivorelUserDetailModel, ExpiryFieldsStayOnlyForAnActiveSubscription)
{
    // The cast gives the list a single element type; a bare nullptr beside string literals would
    // not compile.
    for (const char *status : {"active", "Active", "expired", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(status ? status : "no status");
        const auto m = kivorelUserDetailFromAnswer(json::ApiAnswer{200, summary(status)});
        // The match is exact and case-sensitive, so "Active" loses the expiry fields just as
        // "expired" and a missing status do.
        const bool active = status && std::string(status) == "active";
        EXPECT_EQ(m.userExpirationTime.has_value(), active);
        EXPECT_EQ(m.subscriptionDate.has_value(), active);
        EXPECT_EQ(m.subscriptionDateTimestamps.has_value(), active);
        EXPECT_EQ(m.subscriptionMessage, "m");
        EXPECT_EQ(m.subscriptionPercentage, 64);
        EXPECT_EQ(m.startVip, 9);
        EXPECT_EQ(m.countWishlist, "3");
        EXPECT_EQ(m.countComments, 3);
    }
    Json wrongKind = summary("active");
    wrongKind["count_comments"] = "3";
    EXPECT_THROW(kivorelUserDetailFromAnswer(json::ApiAnswer{200, wrongKind}), json::ReadError);
    // A wrong kind inside an expiry that is dropped does not matter.
    Json dropped = summary("expired");
    dropped["user_expiration_time"] = "soon";
    EXPECT_NO_THROW(kivorelUserDetailFromAnswer(json::ApiAnswer{200, dropped}));
    // An answer that is no object, or no answer at all, is a failed fetch and not a read error,
    // even with status 200.
    EXPECT_THROW(kivorelUserDetailFromAnswer(json::ApiAnswer{200, Json::array()}), json::FetchError);
    EXPECT_THROW(kivorelUserDetailFromAnswer(std::nullopt), json::FetchError);
}

TEST(KivorelUserDetailModel, UserBoxNameIsDisplayNameElseLoginName)
{
    struct Case {
        const char *body;
        QString name;
    };
    const std::vector<Case> cases = {
        {R"({"display_name": "سارا محمدی", "login_name": "sara.m"})", QStringLiteral("سارا محمدی")},
        {R"({"login_name": "sara.m"})", QStringLiteral("sara.m")},
        {R"({"display_name": null, "login_name": "sara.m"})", QStringLiteral("sara.m")},
        {R"({})", QString()},
    };
    for (const Case &c : cases) {
        const auto m = KivorelUserDetailModel::fromJson(Json::parse(c.body));
        // The name is checked twice, on the model and in the map made for QML, since both have to
        // follow the same rule.
        EXPECT_EQ(m.shownName(), c.name) << c.body;
        EXPECT_EQ(userDetailForQml(m).value(QStringLiteral("shownName")).toString(), c.name) << c.body;
    }
}

class UserDetails : public test::NetTest {
protected:
    // Counts the requests the demo service has recorded for exactly the path "user"; a record
    // without a path counts as none.
    static int userRequests()
    {
        int n = 0;
        for (const auto &r : demo().requests())
            n += r.value("path", std::string()) == "user" ? 1 : 0;
        return n;
    }
};

TEST_F(UserDetails, DemoServiceAnswersThePersianNameAndTheFamilyCachesPerId)
{
    signIn("tok-user", 42);
    state::ProviderContainer c;
    auto first = c.watch(kivorelUserDetailDataProvider(QStringLiteral("12")));
    // Watched before the first answer is in, so it has to join the running fetch rather than start
    // its own.
    auto again = c.watch(kivorelUserDetailDataProvider(QStringLiteral("12")));
    ASSERT_TRUE(test::waitUntil([&] { return !first.state().isLoading(); }));
    ASSERT_TRUE(first.state().hasValue()) << first.state().errorText().toStdString();
    EXPECT_EQ(first.state().value().shownName(), QStringLiteral("سارا محمدی"));
    EXPECT_EQ(first.element(), again.element());
    auto other = c.watch(kivorelUserDetailDataProvider(QStringLiteral("13")));
    ASSERT_TRUE(test::waitUntil([&] { return !other.state().isLoading(); }));
    // Three watches but two ids: "12" is fetched once for both of its watchers, "13" once.
    EXPECT_EQ(userRequests(), 2);
}

TEST_F(UserDetails, SignedOutTheFetchFailsAndTheBoxShowsNoName)
{
    state::ProviderContainer c;
    auto w = c.watch(kivorelUserDetailDataProvider(QStringLiteral("42")));
    ASSERT_TRUE(test::waitUntil([&] { return !w.state().isLoading(); }));
    EXPECT_TRUE(w.state().hasError());
}

TEST_F(UserDetails, InvalidateAllRefetchesExactlyTheWatchedUserBoundProviders)
{
    signIn("tok-clear", 42);
    // invalidateAll() is handed no container, so its effect is looked for in the shared one and
    // not in a local one as above.
    auto &c = state::ProviderContainer::instance();
    c.invalidate(kivorelUserDetailDataProvider);
    auto watched = c.watch(kivorelUserDetailDataProvider(QStringLiteral("42")));
    {
        // Fetched once, then nobody watches it: it is dropped, not refetched.
        auto once = c.watch(kivorelUserDetailDataProvider(QStringLiteral("99")));
        ASSERT_TRUE(test::waitUntil([&] { return !once.state().isLoading(); }));
    }
    ASSERT_TRUE(test::waitUntil([&] { return !watched.state().isLoading(); }));
    // Starts the count afresh, so that only requests made by invalidateAll() are seen: 1 for the
    // watched "42", where a refetch of "99" would make it 2.
    ASSERT_TRUE(demo().reset());

    ClearEverything().invalidateAll();
    ASSERT_TRUE(test::waitUntil([&] { return !watched.state().isLoading(); }));
    // Leaves time for a surplus request to arrive; counting at once could miss it.
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(userRequests(), 1);
    EXPECT_TRUE(watched.state().hasValue());
    EXPECT_FALSE(c.contains(kivorelUserDetailDataProvider(QStringLiteral("99"))));
    // Released before the family is invalidated, because an entry still watched would be fetched
    // again.
    watched.release();
    c.invalidate(kivorelUserDetailDataProvider);
}

// The box watches the summary only while signed in with a user id. A reload keeps
// the name row (with no name), an error drops it; every change is told to QML.
TEST_F(UserDetails, TheUserBoxShowsTheNameOfTheSignedInUserOnly)
{
    auto &c = state::ProviderContainer::instance();
    c.invalidate(kivorelUserDetailDataProvider);
    signIn("tok-box", 42);
    // The next two summaries come a moment late: the loopback service can answer before
    // the request call returns, and the states in between would then never be seen.
    ASSERT_TRUE(demo().script(QStringLiteral("user"), 200, {{"display_name", "سارا محمدی"}, {"login_name", "sara.m"}},
                              150, {}, 2));
    UserBoxController box;
    std::pair<bool, QString> told;
    // Records what a listener would read at the moment of the signal. Comparing told with shown()
    // proves both that the last change was announced and that the getters already held the new
    // values by then.
    QObject::connect(&box, &UserBoxController::detailsChanged, [&] { told = {box.showsName(), box.userName()}; });
    const auto shown = [&] { return std::pair(box.showsName(), box.userName()); };
    const std::pair<bool, QString> nothing{false, QString()};
    const std::pair<bool, QString> name{true, QStringLiteral("سارا محمدی")};

    // Tries each half alone: an id without a sign-in, then a sign-in without an id.
    box.setUserId(QStringLiteral("42"));
    box.setUserId(QString());
    box.setSignedIn(true);
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(userRequests(), 0) << "half a session asks nothing";
    EXPECT_EQ(shown(), nothing);

    box.setUserId(QStringLiteral("42"));
    // Read before the event loop turns again, while the delayed answer is still on its way.
    EXPECT_EQ(shown(), nothing) << "loading";
    ASSERT_TRUE(test::waitUntil([&] { return shown() == name; }));
    EXPECT_EQ(told, name);

    // The namespace is needed: inside this test the plain name means the fixture class.
    kivorel::UserDetails::refresh(QStringLiteral("42"));
    EXPECT_EQ(shown(), std::pair(true, QString())) << "reloading";
    EXPECT_EQ(told, shown());
    ASSERT_TRUE(test::waitUntil([&] { return shown() == name; }));
    EXPECT_EQ(told, name);
    // One request for the first load and one for the refresh, which uses up both scripted answers.
    EXPECT_EQ(userRequests(), 2);

    box.setSignedIn(false);
    EXPECT_EQ(shown(), nothing);
    EXPECT_EQ(told, nothing);

    // Without a session on the service the fetch fails: no name row.
    JwtTokenHelper().clearJwtTokens();
    // A new id, so the summary already loaded for "42" cannot supply a name.
    box.setUserId(QStringLiteral("43"));
    box.setSignedIn(true);
    // Waits on the provider and not on the box, which shows nothing both while loading and after
    // an error and so cannot tell when the fetch has ended.
    ASSERT_TRUE(
        test::waitUntil([&] { return !c.read(kivorelUserDetailDataProvider(QStringLiteral("43"))).isLoading(); }));
    EXPECT_EQ(shown(), nothing);
    EXPECT_EQ(told, nothing);
    c.invalidate(kivorelUserDetailDataProvider);
}

} // namespace
