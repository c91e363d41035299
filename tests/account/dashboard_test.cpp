// The dashboard home without a window: the countdown on a fake clock, what the page
// shows for each user record, the e-mail confirmation's requests and sign-out.
#include "account_fixture.h"

#include "account/dashboard/countdown.h"
#include "account/dashboard/dashboard_controller.h"
#include "account/dashboard/email_service.h"
#include "core/net/api_exceptions.h"
#include "core/state/dashboard_flag.h"
#include "core/state/screens.h"
#include "data/repositories/tickets/tickets_provider.h"
#include "data/repositories/user/user_detail_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

Json userRecord(Json extra = Json::object())
{
    Json j = {{"userID", 42},
              {"display_name", "سارا محمدی"},
              {"subscription_status", "active"},
              {"subscription_date", "2027-01-15 00:00:00"},
              {"user_expiration_time", {{"d", 1}, {"h", 2}, {"m", 3}, {"s", 10}}},
              {"subscription_percentage", 42},
              {"status_email_confirm", "active"},
              {"req_count", 2},
              {"count_watchlist", "1"},
              {"count_transactions", "45"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().is_null())
            j.erase(it.key());
        else
            j[it.key()] = it.value();
    }
    return j;
}

QString shown(const Countdown &c)
{
    return c.days() + QStringLiteral(" : ") + c.hours() + QStringLiteral(" : ") + c.minutes();
}

class Dashboard : public test::FakeNetTest {
protected:
    static void SetUpTestSuite()
    {
        if (!VelmorinApp::instance().hasBuilt())
            VelmorinApp::instance().build();
    }
    void SetUp() override
    {
        FakeNetTest::SetUp();
        Countdown::setScheduler(&clock);
        signIn(QStringLiteral("dash-token"));
        auto &c = state::ProviderContainer::instance();
        c.invalidate(kivorelUserDetailDataProvider);
        c.invalidate(ticketsProvider);
        net().script(QStringLiteral("Tickets"), 200, Json::array());
    }
    void TearDown() override
    {
        Countdown::setScheduler(nullptr);
        FakeNetTest::TearDown();
    }
    // A dashboard opened over the record given; ready once the record is shown.
    std::unique_ptr<DashboardController> open(const Json &record)
    {
        net().script(QStringLiteral("user"), 200, record, 0, {}, 1);
        auto d = std::make_unique<DashboardController>();
        d->open();
        EXPECT_TRUE(test::waitUntil([&] { return d->status() != DashboardController::Status::Loading; }));
        return d;
    }

    FakeScheduler clock;
};

} // namespace

// Rounded up to whole minutes, then split; past ends show zeros and keep no timer.
TEST(Countdown, PartsAndTicksOnAFakeClock)
{
    struct Case {
        const char *name;
        qint64 d, h, m, s;
        const char *first;
        bool running;
    };
    const std::vector<Case> cases = {
        {"1 d 2 h 3 m 10 s", 1, 2, 3, 10, "01 : 02 : 04", true},
        {"59 m 30 s", 0, 0, 59, 30, "00 : 01 : 00", true},
        {"3 m", 0, 0, 3, 0, "00 : 00 : 03", true},
        {"nothing left", 0, 0, 0, 0, "00 : 00 : 00", false},
        {"already past", 0, 0, 0, -5, "00 : 00 : 00", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        FakeScheduler clock;
        Countdown::setScheduler(&clock);
        Countdown c;
        c.start(k.d, k.h, k.m, k.s);
        EXPECT_EQ(shown(c), QString::fromUtf8(k.first));
        EXPECT_EQ(c.running(), k.running);
        EXPECT_EQ(clock.pending(), k.running ? 1 : 0);
        Countdown::setScheduler(nullptr);
    }
}

// A tick a second; the last one shows zeros and leaves no timer.
TEST(Countdown, LastTickStops)
{
    FakeScheduler clock;
    Countdown::setScheduler(&clock);
    {
        Countdown c;
        c.start(0, 0, 1, 30); // 90 s: two minutes rounded up
        EXPECT_EQ(shown(c), QStringLiteral("00 : 00 : 02"));
        clock.advance(31s);
        EXPECT_EQ(shown(c), QStringLiteral("00 : 00 : 01"));
        clock.advance(58s);
        EXPECT_EQ(shown(c), QStringLiteral("00 : 00 : 01"));
        EXPECT_TRUE(c.running());
        clock.advance(1s);
        EXPECT_EQ(shown(c), QStringLiteral("00 : 00 : 00"));
        EXPECT_FALSE(c.running());
        EXPECT_EQ(clock.pending(), 0);
        c.start(0, 0, 5, 0);
        EXPECT_EQ(clock.pending(), 1);
    }
    EXPECT_EQ(clock.pending(), 0) << "the timer ends with the countdown";
    Countdown::setScheduler(nullptr);
}

// The banner shows unless the e-mail is "active"; the gauge and its label read the
// percentage, 0 when absent; an unreadable date shows empty; nothing throws.
TEST_F(Dashboard, RecordTable)
{
    struct Case {
        const char *name;
        Json extra;
        bool banner;
        bool active;
        double percentage;
        const char *label;
        bool expiryEmpty;
        const char *countdown;
    };
    const std::vector<Case> cases = {
        {"confirmed, 42 %", Json::object(), false, true, 42, "42 %", false, "01 : 02 : 04"},
        {"empty e-mail state", {{"status_email_confirm", ""}}, true, true, 42, "42 %", false, "01 : 02 : 04"},
        {"no e-mail state", {{"status_email_confirm", nullptr}}, true, true, 42, "42 %", false, "01 : 02 : 04"},
        {"pending",
         {{"status_email_confirm", "pending"}, {"subscription_percentage", 0}},
         true,
         true,
         0,
         "0 %",
         false,
         "01 : 02 : 04"},
        {"no percentage", {{"subscription_percentage", nullptr}}, false, true, 0, "0 %", false, "01 : 02 : 04"},
        {"no time left", {{"user_expiration_time", nullptr}}, false, true, 42, "42 %", false, "00 : 00 : 00"},
        {"unreadable date", {{"subscription_date", "soon"}}, false, true, 42, "42 %", true, "01 : 02 : 04"},
        {"inactive drops the expiry",
         {{"subscription_status", "expired"}},
         false,
         false,
         42,
         "42 %",
         true,
         "00 : 00 : 00"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        state::ProviderContainer::instance().invalidate(kivorelUserDetailDataProvider);
        const auto d = open(userRecord(k.extra));
        ASSERT_EQ(d->status(), DashboardController::Status::Ready);
        EXPECT_EQ(d->showBanner(), k.banner);
        EXPECT_EQ(d->subscriptionActive(), k.active);
        EXPECT_EQ(d->percentage(), k.percentage);
        EXPECT_EQ(d->percentageLabel(), QString::fromUtf8(k.label));
        EXPECT_EQ(d->expiryDate().isEmpty(), k.expiryEmpty) << d->expiryDate().toStdString();
        EXPECT_EQ(shown(*d->countdown()), QString::fromUtf8(k.countdown));
        EXPECT_EQ(d->countdown()->running(), QString::fromUtf8(k.countdown) != QStringLiteral("00 : 00 : 00"));
    }
    EXPECT_EQ(open(userRecord())->requestsCount(), QStringLiteral("2"));
}

// Shown, the page fetches the record afresh even when one is cached; a reload of the
// same page fetches nothing more.
TEST_F(Dashboard, FetchedWhenShownOnly)
{
    const auto first = open(userRecord());
    const auto userRequests = [this] { return int(net().requestsOf("user").size()); };
    EXPECT_EQ(userRequests(), 1);
    first->open();
    test::spin(50ms);
    EXPECT_EQ(userRequests(), 1) << "a second open of the same page";
    // The first page still watches: the second shows the cached record at once, fetches it
    // afresh once its tickets are in, and shows the fresh one when it arrives.
    const auto second = open(userRecord({{"req_count", 9}}));
    EXPECT_EQ(second->requestsCount(), QStringLiteral("2")) << "the cached record";
    EXPECT_TRUE(test::waitUntil([&] { return userRequests() == 2; }));
    EXPECT_TRUE(test::waitUntil([&] { return second->requestsCount() == QStringLiteral("9"); }));
}

// A record that cannot be read shows the empty placeholder.
TEST_F(Dashboard, UnreadableRecordFails)
{
    net().script(QStringLiteral("user"), 200, Json::array(), 0, {}, 1);
    DashboardController d;
    d.open();
    ASSERT_TRUE(test::waitUntil([&] { return d.status() == DashboardController::Status::Failed; }));
}

// The first ten tickets of "1", fetched afresh at every opening.
TEST_F(Dashboard, FirstTicketsPage)
{
    net().reset();
    Json page = Json::array();
    for (int i = 0; i < 10; ++i)
        page.push_back({{"ID", std::to_string(i)}, {"title", "t"}, {"status", 1}});
    net().script(QStringLiteral("Tickets"), 200, page, 0, {}, 1);
    const auto d = open(userRecord());
    ASSERT_TRUE(test::waitUntil([&] { return !d->ticketsEmpty(); }));
    EXPECT_EQ(d->tickets()->rowCount(), 10);
    EXPECT_EQ(net().requestsOf("Tickets").back()["params"]["per_page"], "10");
}

// The send: only 200 with "flag" true opens the sheet; the core's own errors pass.
TEST_F(Dashboard, SendConfirmationEmail)
{
    struct Case {
        const char *name;
        int status;
        Json body;
        bool sheet;
        bool errorBar;
    };
    const std::vector<Case> cases = {
        {"200 flag true", 200, {{"flag", true}}, true, false},
        {"200 flag false", 200, {{"flag", false}}, false, true},
        {"200 no flag", 200, Json::object(), false, true},
        {"201 flag true", 201, {{"flag", true}}, false, true},
        {"500 passes to the error hook", 500, Json::object(), false, false},
    };
    const auto d = open(userRecord({{"status_email_confirm", "pending"}}));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        test::Witness witness;
        net().script(QStringLiteral("sendConfirmEmail"), k.status, k.body, 0, {}, 1);
        QSignalSpy sheet(d.get(), &DashboardController::openSheet);
        const auto outcome = test::awaitTask(d->sendConfirmationEmail(QStringLiteral("42")));
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(bool(outcome.error), k.status == 500);
        EXPECT_EQ(sheet.count(), k.sheet ? 1 : 0);
        EXPECT_EQ(witness.bars.contains(QStringLiteral("error: ") + DashboardController::sendFailedText()), k.errorBar);
        const Json sent = net().requestsOf("sendConfirmEmail").back();
        EXPECT_EQ(sent["params"]["user_id"], "42");
        EXPECT_TRUE(sent["params"].contains("user_email"));
        EXPECT_EQ(sent["params"]["user_email"], "");
        // The console shows the status only.
        const QStringList printed = test::Witness::lines().filter(QStringLiteral("response "));
        if (k.status == 500)
            EXPECT_TRUE(printed.isEmpty());
        else
            EXPECT_EQ(printed, QStringList{QStringLiteral("default response ") + QString::number(k.status)});
    }
    // No reply at all (a status the core gives nothing for).
    test::Witness witness;
    net().script(QStringLiteral("sendConfirmEmail"), 409, Json::object(), 0, {}, 1);
    ASSERT_TRUE(test::awaitTask(d->sendConfirmationEmail(QStringLiteral("42"))).done);
    EXPECT_TRUE(witness.bars.contains(QStringLiteral("error: ") + DashboardController::sendFailedText()));
}

// The code: 200 succeeds unless "flag" is false; other statuses fail and keep the sheet;
// the core's 404 passes; five characters are not sent; values are percent-encoded.
TEST_F(Dashboard, VerifyConfirmationCode)
{
    struct Case {
        const char *name;
        int status;
        Json body;
        bool verified;
        bool errorBar;
    };
    const std::vector<Case> cases = {
        {"200 flag true", 200, {{"flag", true}}, true, false},
        {"200 no flag", 200, Json::object(), true, false},
        {"200 flag false", 200, {{"flag", false}}, false, true},
        {"404 passes to the error hook", 404, Json::object(), false, false},
    };
    const auto d = open(userRecord({{"status_email_confirm", "pending"}}));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        test::Witness witness;
        d->setSheetShown(true);
        net().script(QStringLiteral("approveEmail"), k.status, k.body, 0, {}, 1);
        const int userFetches = int(net().requestsOf("user").size());
        QSignalSpy closed(d.get(), &DashboardController::closeSheet);
        const auto outcome = test::awaitTask(d->verifyConfirmationCode(QStringLiteral("42"), QStringLiteral("A b&C1")));
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(bool(outcome.error), k.status == 404);
        EXPECT_EQ(closed.count(), k.verified ? 1 : 0);
        EXPECT_EQ(witness.bars.contains(QStringLiteral("success: ") + DashboardController::verifiedText()), k.verified);
        EXPECT_EQ(witness.bars.contains(QStringLiteral("error: ") + DashboardController::verifyFailedText()),
                  k.errorBar);
        if (k.verified) {
            EXPECT_TRUE(test::waitUntil([&] { return int(net().requestsOf("user").size()) == userFetches + 1; }))
                << "the record is fetched again";
        }
        const Json sent = net().requestsOf("approveEmail").back();
        EXPECT_EQ(sent["params"]["approve_code"], "A b&C1");
        EXPECT_NE(sent["target"].get<std::string>().find("approve_code=A%20b%26C1"), std::string::npos);
    }
    // Five characters: nothing is sent; a dismissed sheet takes no answer.
    const int before = int(net().requestsOf("approveEmail").size());
    d->submitCode(QStringLiteral("ABCDE"));
    test::spin(50ms);
    EXPECT_EQ(int(net().requestsOf("approveEmail").size()), before);
    test::Witness witness;
    d->setSheetShown(false);
    net().script(QStringLiteral("approveEmail"), 200, {{"flag", true}}, 0, {}, 1);
    ASSERT_TRUE(test::awaitTask(d->verifyConfirmationCode(QStringLiteral("42"), QStringLiteral("ABCDEF"))).done);
    EXPECT_TRUE(witness.bars.isEmpty());
}

// Sign-out: no preference and no token are left, the user-bound providers are dropped,
// the home page will load the seen list again, and the tree restarts once.
TEST_F(Dashboard, LogoutLeavesNothing)
{
    net().reset();
    Json page = Json::array();
    page.push_back({{"ID", "1"}, {"title", "t"}, {"status", 1}});
    net().script(QStringLiteral("Tickets"), 200, page, 0, {}, 1);
    LocalStorageCore().save(QStringLiteral("downloadPath"), "/tmp/x");
    seenMoviesLoaded = true;
    auto &c = state::ProviderContainer::instance();
    c.read(showDashboardWidgetProvider)->set(true);
    const auto d = open(userRecord());
    ASSERT_TRUE(test::waitUntil([&] { return !d->ticketsEmpty(); }));
    QSignalSpy rebuilt(&VelmorinApp::instance(), &VelmorinApp::rebuildRequested);
    d->logout();
    d->logout(); // a second press restarts nothing more
    ASSERT_TRUE(test::waitUntil([&] { return rebuilt.count() >= 1; }));
    test::spin(50ms);
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
    for (const char *key : {"appURL", "userID", "downloadPath", "accessTokenKey", "refreshTokenKey"})
        EXPECT_FALSE(LocalStorageCore().exist(QLatin1String(key))) << key;
    EXPECT_FALSE(seenMoviesLoaded);
    EXPECT_FALSE(c.read(showDashboardWidgetProvider)->state());
    EXPECT_TRUE(c.read(ticketsProvider(QStringLiteral("1")))->state().empty()) << "the tickets were dropped";
    EXPECT_EQ(net().requestsOf("logout").size(), 0u);
}
