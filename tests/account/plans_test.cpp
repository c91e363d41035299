// The plans page and the checkout without a window: the countdown arithmetic, what each
// card shows, the order summary, the discount request and the payment address.
#include "account_fixture.h"

#include "account/account_module.h"
#include "account/plans/buy_plan_controller.h"
#include "account/plans/checkout_controller.h"
#include "account/plans/plan_services.h"
#include "core/state/screens.h"
#include "data/repositories/dashboard/plans_provider.h"

#include <QDateTime>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Builds a plan through fromJson from a full set of defaults, with the fields in `extra` laid over
// them. The defaults give a full price of 500 and a reduced price of 400, with an offer at 350
// that stays unused while "offer" is false, so a case names only what differs.
Plans plan(Json extra = Json::object())
{
    // Some figures are numbers and others text, such as the offer price "350"; the cases with
    // "offer" switched on count on that text being read as the amount 350.
    Json j = {{"ID", "12"},      {"name", "x"},    {"time", "30"},         {"price", 500},      {"disprice", 400},
              {"plan_top", "0"}, {"offer", false}, {"offer_price", "350"}, {"offer_date", "0"}, {"enable", true}};
    // A key already present is replaced and a new one is added, so {"disprice", 0} takes away the
    // reduced price and leaves the other nine fields as they are.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        j[it.key()] = it.value();
    return Plans::fromJson(j);
}

// Makes gateways from key and name pairs, again through fromJson. The key may be empty, which the
// payment address cases use.
std::vector<Gateways> gateways(std::initializer_list<std::pair<const char *, const char *>> list)
{
    std::vector<Gateways> out;
    for (const auto &[key, name] : list)
        out.push_back(Gateways::fromJson({{"key", key}, {"name", name}}));
    return out;
}

} // namespace

TEST(PlanServices, TimeRemaining)
{
    struct Case {
        const char *what;
        qint64 ahead;
        TimeRemaining expected;
    };
    // The first case is 90061 seconds, which splits into one of each unit; 86399 is 23 * 3600 + 59
    // * 60 + 59, the largest value that still shows zero days. A target at or before now gives
    // zeros, not negative parts.
    const Case cases[] = {
        {"a day, an hour, a minute and a second", 86400 + 3600 + 60 + 1, {1, 1, 1, 1}},
        {"now", 0, {0, 0, 0, 0}},
        {"past", -3600, {0, 0, 0, 0}},
        {"one second short of a day", 86399, {0, 23, 59, 59}},
    };
    // Now is passed in as a fixed second, so the expected parts do not depend on when the test
    // runs.
    const qint64 now = 1'800'000'000;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(calculateTimeRemaining(now + k.ahead, now), k.expected);
    }
    // The clock's own form: a target long past gives zeros.
    EXPECT_EQ(calculateTimeRemaining(1000), TimeRemaining{});
}

TEST(PlanServices, ColumnsAndPictures)
{
    // The step to five columns lies just above 1500: that width itself still has four, and so has
    // 800.
    EXPECT_EQ(planColumns(1500), 4);
    EXPECT_EQ(planColumns(1501), 5);
    EXPECT_EQ(planColumns(800), 4);
    // The result is random, so only its range can be checked: both ends, 1 and 4, are allowed. The
    // draws do not prove that each number turns up.
    for (int i = 0; i < 200; ++i) {
        const int n = getRandomNumber();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 4);
    }
}

TEST(PlanServices, Cards)
{
    struct Case {
        const char *what;
        Json plan;
        QString struck;
        QString price;
        QString button;
        bool enabled;
        bool suggested;
    };
    // The lowest level that applies is the price shown: the offer's 350 goes before the reduced
    // 400, and that before the full 500. The full price is struck through only when a lower one is
    // shown. A plan that is not available keeps its prices and changes just the button, and 1200.0
    // is written without a decimal part.
    const Case cases[] = {
        {"no reduced price", {{"disprice", 0}}, "", "500", "خرید", true, false},
        {"reduced to 400", Json::object(), "500", "400", "خرید", true, false},
        {"on offer at 350", {{"offer", true}}, "500", "350", "خرید", true, false},
        {"not available", {{"enable", false}}, "500", "400", "ناموجود", false, false},
        {"suggested", {{"plan_top", "1"}}, "500", "400", "خرید", true, true},
        {"fractional price", {{"disprice", 0}, {"price", 1200.0}}, "", "1200", "خرید", true, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The picture number is handed in, not drawn here, so the expected picture address is the
        // same for each case.
        const PlanCard card = planCard(plan(k.plan), 3);
        EXPECT_EQ(card.struckPrice, k.struck);
        EXPECT_EQ(card.price, k.price);
        EXPECT_EQ(card.buttonText, k.button);
        EXPECT_EQ(card.enabled, k.enabled);
        EXPECT_EQ(card.suggested, k.suggested);
        EXPECT_EQ(card.picture, QStringLiteral("qrc:/assets/image/plans_3.svg"));
    }
}

// The message keeps only plain formatting: no picture loads and no link is live.
TEST(PlanServices, VipMessageKeepsOnlyPlainFormatting)
{
    struct Case {
        const char *what;
        QString html;
        QString shown;
    };
    // Tags go in different ways: an image vanishes whole, a link loses its tags but keeps its
    // words, a script loses its content too, and a span stays without its attributes. A lone "<"
    // is escaped, so that a rich text view does not take it for the start of a tag.
    const Case cases[] = {
        {"bold kept", "تخفیف <b>ویژه</b>", "تخفیف <b>ویژه</b>"},
        {"remote image dropped", "<p>a<img src=\"http://evil.example/x.png\">b</p>", "<p>ab</p>"},
        {"link becomes text", "<a href=\"https://x.example\">برو</a>", "برو"},
        {"attributes dropped", "<span style=\"background:url(http://x)\" onclick=\"y\">s</span>", "<span>s</span>"},
        {"script hidden", "a<script>alert(1)</script>b", "ab"},
        {"stray brackets as text", "1 < 2", "1 &lt; 2"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(vipMessageText(k.html), k.shown);
    }
}

TEST(PlanServices, OfferCountdownTicksToZeroAndStops)
{
    // Time moves only through advance(), so no second is really waited for. The clock is declared
    // before the countdowns that are given it and is therefore destroyed after them.
    FakeScheduler clock;
    // The start is 61 seconds. One tick leaves 01:00 and the next must borrow from the minutes to
    // reach 00:59.
    OfferCountdown c(TimeRemaining{0, 0, 1, 1}, clock);
    EXPECT_EQ(c.minutes(), QStringLiteral("01"));
    EXPECT_EQ(c.seconds(), QStringLiteral("01"));
    clock.advance(1s);
    EXPECT_EQ(c.minutes(), QStringLiteral("01"));
    EXPECT_EQ(c.seconds(), QStringLiteral("00"));
    clock.advance(1s);
    EXPECT_EQ(c.minutes(), QStringLiteral("00"));
    EXPECT_EQ(c.seconds(), QStringLiteral("59"));
    // Only 59 seconds are left, so this goes one past the end: the countdown has to stay at zero,
    // not run below it.
    clock.advance(60s);
    EXPECT_EQ(c.shown(), TimeRemaining{});
    EXPECT_FALSE(c.running());
    // Nothing may be left in the scheduler, or a finished countdown would go on being woken.
    EXPECT_EQ(clock.pending(), 0);

    // An offer that has ended shows zeros and keeps no timer.
    OfferCountdown ended(calculateTimeRemaining(10, 20), clock);
    EXPECT_FALSE(ended.running());
    // The four two-digit parts are joined, so one comparison also checks that each zero is padded
    // to "00".
    EXPECT_EQ(ended.days() + ended.hours() + ended.minutes() + ended.seconds(), QStringLiteral("00000000"));
}

TEST(Checkout, FormatToman)
{
    EXPECT_EQ(formatToman(0), QStringLiteral("0"));
    // The fraction is cut off, not rounded; rounding would give 1,000 here.
    EXPECT_EQ(formatToman(999.9), QStringLiteral("999"));
    EXPECT_EQ(formatToman(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(formatToman(1000), QStringLiteral("1,000"));
    // A fixed hash: the same ID gives the same picture in every run.
    EXPECT_EQ(fnv1a(QString()), 2166136261u);
    // The letter goes into the hash as a single step. Hashing both bytes of its UTF-16 unit would
    // give another number.
    EXPECT_EQ(fnv1a(QStringLiteral("a")), 0xe40c292cu);
}

// Runs the checkout steps for a signed-in user against scripted answers. The opener is replaced by
// one that only records the address, so a test reads from `opened` what would have gone to the
// browser.
class CheckoutSteps : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // The ID 42 comes back as "user_id" in the discount request and as "userID" in the payment
        // address.
        signIn(QStringLiteral("checkout-token"), 42);
        // The opener is set on the class, not on one controller, so it serves each controller a
        // test makes. Returning true reports the page as opened.
        CheckoutController::setOpener([this](const QUrl &url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture, so it has to go before the fixture does; a
        // later call would otherwise write into a destroyed object.
        CheckoutController::setOpener({});
        FakeNetTest::TearDown();
    }
    // Scripts one discount answer, types the code and waits for the request to end. The controller
    // must have had its setUp() first. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void applied(CheckoutController &c, const Json &answer, const QString &code = QStringLiteral("KIVOREL20"))
    {
        net().script(QStringLiteral("discount"), 200, answer, 0, {}, 1);
        c.setCouponText(code);
        ASSERT_TRUE(test::awaitTask(c._applyCoupon()).done);
    }
    // The three amounts of the order summary. The comparison is exact, which holds for the whole
    // numbers used here, and an absent discount differs from a discount of 0.
    struct Figures {
        std::optional<double> original;
        std::optional<double> discount;
        double final = 0;
        bool operator==(const Figures &) const = default;
    };
    static Figures figures(const CheckoutController &c)
    {
        return {c._getOriginalPrice(), c._getDiscount(), c._getDisplayPrice()};
    }
    std::vector<QUrl> opened;
};

TEST_F(CheckoutSteps, OrderSummaryFigures)
{
    struct Case {
        const char *what;
        Json plan;
        std::optional<Json> answer;
        Figures expected;
        bool showOriginal;
        bool showDiscount;
    };
    // Without a coupon the discount is the full price less the one in force: 500 - 400 = 100, or
    // 500 - 350 = 150 on offer. An answer with only "newamount" sets the final price to 300 and
    // leaves the discount at the plan's own 100. Without any reduction the original is 0 and its
    // row stays hidden.
    const Case cases[] = {
        {"no reduced price", {{"disprice", 0}}, std::nullopt, {0.0, std::nullopt, 500}, false, false},
        {"reduced to 400", Json::object(), std::nullopt, {500.0, 100.0, 400}, true, true},
        {"offer at 350 given as text", {{"offer", true}}, std::nullopt, {500.0, 150.0, 350}, true, true},
        {"applied 300 and 200",
         {{"disprice", 0}},
         Json{{"success", true}, {"newamount", 300}, {"newdiscount", 200}},
         {500.0, 200.0, 300},
         true,
         true},
        {"applied amount only",
         Json::object(),
         Json{{"success", true}, {"newamount", 300}},
         {500.0, 100.0, 300},
         true,
         true},
        {"refused answer counts for nothing",
         Json::object(),
         Json{{"success", false}, {"newamount", 1}, {"newdiscount", 2}},
         {500.0, 100.0, 400},
         true,
         true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        test::Witness seen;
        // A new controller for each case, so no coupon carries over from the one before.
        CheckoutController c;
        c.setUp(plan(k.plan), QStringLiteral("https://pay.example/p?x=1"), std::nullopt);
        if (k.answer)
            applied(c, *k.answer);
        EXPECT_EQ(figures(c), k.expected);
        EXPECT_EQ(c.showOriginal(), k.showOriginal);
        EXPECT_EQ(c.showDiscount(), k.showDiscount);
    }
}

TEST_F(CheckoutSteps, DiscountRequestAndAnswers)
{
    struct Case {
        const char *what;
        int status;
        Json answer;
        bool applied;
        QString bar;
    };
    // A code counts as applied only with status 200 and a "success" of true or the text "true";
    // the number 1 is a refusal, and so is 201 even with true in the body. When the answer brings
    // no message, a built-in one is shown for success and another for failure.
    const Case cases[] = {
        {"nested under data",
         200,
         {{"data", {{"newamount", 900}, {"success", true}, {"message", "اعمال شد"}}}},
         true,
         "success: اعمال شد"},
        {"success as text",
         200,
         {{"success", "true"}, {"newamount", 900}},
         true,
         "success: کد تخفیف با موفقیت اعمال شد"},
        {"success as 1 is a refusal", 200, {{"success", 1}, {"message", "نامعتبر"}}, false, "error: نامعتبر"},
        {"status 201", 201, {{"success", true}}, false, "error: خطای ناشناخته از سرور"},
        {"status 500", 500, Json::object(), false, "error: خطای ناشناخته از سرور"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        test::Witness seen;
        CheckoutController c;
        c.setUp(plan(), QStringLiteral("https://pay.example/p?x=1"), std::nullopt);
        net().reset();
        net().script(QStringLiteral("discount"), k.status, k.answer, 0, {}, 1);
        // Spaces and tabs are taken out inside the code as well as around it, and already when the
        // text is set, so the field and the request hold the same code.
        c.setCouponText(QStringLiteral(" KIV OREL\t20 "));
        EXPECT_EQ(c.couponText(), QStringLiteral("KIVOREL20"));
        ASSERT_TRUE(test::awaitTask(c._applyCoupon()).done);
        EXPECT_EQ(c.isCouponApplied(), k.applied);
        // The busy state must end after a refusal too, not only after success.
        EXPECT_FALSE(c.isApplyingCoupon());
        EXPECT_TRUE(seen.bars.contains(k.bar)) << seen.bars.join(QLatin1Char('|')).toStdString();
        // The body is compared as a whole, so an extra field fails as well as a missing one. Both
        // IDs are sent as text.
        Json body = Json::parse(lastRequest()["body"].get<std::string>());
        body.erase("token"); // the HTTP core's own
        EXPECT_EQ(body, Json({{"code", "KIVOREL20"}, {"user_id", "42"}, {"planID", "12"}}));
        EXPECT_FALSE(seen.leaked(QStringLiteral("KIVOREL20")));
        EXPECT_FALSE(seen.leaked(QStringLiteral("discount"))) << "the call reached the diagnostics lines";
    }
    // "data" is used only when the outer object has neither lower-case amount key.
    {
        test::Witness seen;
        CheckoutController c;
        c.setUp(plan({{"disprice", 0}}), QStringLiteral("https://pay.example/p?x=1"), std::nullopt);
        // "newAmount" with a capital A is not one of those keys, so the 900 is passed over and the
        // nested 800 becomes the price.
        applied(c, {{"newAmount", 900}, {"success", true}, {"data", {{"newamount", 800}, {"success", true}}}});
        EXPECT_EQ(c._getDisplayPrice(), 800);
    }
}

TEST_F(CheckoutSteps, EmptyCodeAndRemovingSendNothing)
{
    test::Witness seen;
    CheckoutController c;
    c.setUp(plan(), QStringLiteral("https://pay.example/p?x=1"), std::nullopt);
    // Blanks are stripped, so this code is empty and is refused before any request is made.
    c.setCouponText(QStringLiteral("   "));
    ASSERT_TRUE(test::awaitTask(c._applyCoupon()).done);
    EXPECT_EQ(seen.bars, QStringList{QStringLiteral("error: کد تخفیف را وارد کنید")});
    EXPECT_TRUE(requests().empty());

    applied(c, {{"success", true}, {"newamount", 300}, {"newdiscount", 200}});
    ASSERT_TRUE(c.isCouponApplied());
    // Counted after the coupon's own request, so the later comparison shows that removing it sends
    // nothing more.
    const auto sent = requests().size();
    // The same call that applies a coupon removes one already applied. It is not awaited: the
    // checks follow at once, so the removal must be done when the call returns.
    c.applyCoupon(); // the button reads "حذف" now
    EXPECT_FALSE(c.isCouponApplied());
    EXPECT_TRUE(c.couponText().isEmpty());
    // The plan's own figures are back, with nothing left of the applied 300 and 200.
    EXPECT_EQ(figures(c), (Figures{500.0, 100.0, 400}));
    EXPECT_EQ(requests().size(), sent);
}

TEST_F(CheckoutSteps, PaymentAddress)
{
    struct Case {
        const char *what;
        QString domain;
        std::optional<std::vector<Gateways>> gateways;
        QString choose; // a gateway picked before paying
        std::optional<Json> answer;
        // The pairs after the domain's own, or nothing opened.
        std::optional<QString> added;
        QString bar;
    };
    const QString base = QStringLiteral("action=buy_subscriptions_application&plan=12&userID=42");
    // A sole gateway needs no choice, and an empty key leaves "gateway_key" out. The code comes
    // from the server's answer, not from the typed text: an answer without one adds no "code"
    // although KIVOREL20 was typed. Plain http passes only for the loopback address.
    const Case cases[] = {
        {"one gateway chosen for the user",
         "https://pay.example/p?x=1",
         gateways({{"zp", "زرین"}}),
         {},
         std::nullopt,
         base + "&gateway_key=zp",
         {}},
        {"one gateway with an empty key",
         "https://pay.example/p?x=1",
         gateways({{"", "زرین"}}),
         {},
         std::nullopt,
         base,
         {}},
        {"no gateways", "https://pay.example/p?x=1", std::nullopt, {}, std::nullopt, base, {}},
        {"two gateways, none chosen",
         "https://pay.example/p?x=1",
         gateways({{"a", "A"}, {"b", "B"}}),
         {},
         std::nullopt,
         std::nullopt,
         "error: لطفا درگاه پرداخت را انتخاب کنید"},
        {"two gateways, the second chosen",
         "https://pay.example/p?x=1",
         gateways({{"a", "A"}, {"b", "B"}}),
         "b",
         std::nullopt,
         base + "&gateway_key=b",
         {}},
        {"applied answer without a code",
         "https://pay.example/p?x=1",
         gateways({{"zp", "Z"}}),
         {},
         Json{{"success", true}, {"newamount", 300}},
         base + "&gateway_key=zp",
         {}},
        {"echoed code is encoded",
         "https://pay.example/p?x=1",
         gateways({{"zp", "Z"}}),
         {},
         Json{{"success", true}, {"newamount", 300}, {"code", "a&b#c"}},
         base + "&gateway_key=zp&code=a%26b%23c",
         {}},
        {"loopback http", "http://127.0.0.1:8080/payment?source=app", std::nullopt, {}, std::nullopt, base, {}},
        {"file address refused",
         "file:///x",
         std::nullopt,
         {},
         std::nullopt,
         std::nullopt,
         "error: خطای ناشناخته از سرور"},
        {"plain http elsewhere refused",
         "http://pay.example/p?x=1",
         std::nullopt,
         {},
         std::nullopt,
         std::nullopt,
         "error: خطای ناشناخته از سرور"},
        {"empty domain refused", "", std::nullopt, {}, std::nullopt, std::nullopt, "error: خطای ناشناخته از سرور"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        CheckoutController c;
        c.setUp(plan(), k.domain, k.gateways);
        if (k.answer)
            applied(c, *k.answer);
        if (!k.choose.isEmpty())
            c.selectGateway(k.choose);
        // The list belongs to the fixture and is shared by the cases, so it is emptied before each
        // payment.
        opened.clear();
        // Made only after the coupon step, so that step's success bar is not among the bars
        // checked below.
        test::Witness seen;
        ASSERT_TRUE(test::awaitTask(c._proceedToPayment()).done);
        if (!k.added) {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(seen.bars.contains(k.bar)) << seen.bars.join(QLatin1Char('|')).toStdString();
            continue;
        }
        // An ASSERT, since the first address is read straight after it.
        ASSERT_EQ(opened.size(), 1u);
        const QString query = opened[0].query(QUrl::FullyEncoded);
        const QString own = QUrl(k.domain).query(QUrl::FullyEncoded);
        // The domain's own pairs stay in front, so "x=1" gives "x=1&action=...".
        EXPECT_EQ(query, own.isEmpty() ? *k.added : own + "&" + *k.added);
        EXPECT_TRUE(seen.bars.isEmpty());
        // The code adds exactly one pair, whatever it holds.
        if (k.answer && k.answer->contains("code")) {
            // Left raw, the "&" in "a&b#c" would start another pair and the "#" would cut off the
            // rest as a fragment. Splitting the query again shows one "code" pair that decodes to
            // the whole text.
            const QUrlQuery pairs(opened[0]);
            EXPECT_EQ(pairs.allQueryItemValues(QStringLiteral("code"), QUrl::FullyDecoded),
                      QStringList{QStringLiteral("a&b#c")});
            EXPECT_FALSE(opened[0].hasFragment());
        }
    }
}

// Runs the plans page on scripted catalogues, with the countdowns on a clock that moves only when
// a test says so.
class PlansPage : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        account::install();
        test::registerHomePageStandIn();
        // The container is shared by the whole process, so a catalogue kept from an earlier test
        // is dropped before the page asks for its own.
        state::ProviderContainer::instance().invalidate(kivorelPlansDataProvider);
        BuyPlanController::setScheduler(&clock);
    }
    void TearDown() override
    {
        // The controller class was given the address of this fixture's clock, so it is taken back
        // before the clock is destroyed.
        BuyPlanController::setScheduler(nullptr);
        FakeNetTest::TearDown();
    }
    static ScreensNotifier &screens() { return *state::ProviderContainer::instance().read(screensProvider); }
    FakeScheduler clock;
};

// Cards are made once per catalogue: their pictures stay put; only a plan that can be
// bought opens its checkout, with the catalogue's domain and gateways.
TEST_F(PlansPage, CardsAndBuying)
{
    // The five spare seconds let real time pass before the countdown is worked out; with exactly
    // three days, one second of delay would already show "02".
    const qint64 end = QDateTime::currentSecsSinceEpoch() + 3 * 86400 + 5;
    // Row 0 has no offer, row 1 is on offer and row 2 is not available. The IDs start at 1 and the
    // rows at 0, so row 1 is plan "2".
    Json catalogue = {{"plans",
                       {{{"ID", "1"}, {"time", "30"}, {"price", 500}, {"disprice", 0}, {"enable", true}},
                        {{"ID", "2"},
                         {"time", "90"},
                         {"price", 900},
                         {"disprice", 700},
                         {"offer", true},
                         {"offer_price", "650"},
                         {"offer_date", std::to_string(end)},
                         {"enable", true}},
                        {{"ID", "3"}, {"time", "365"}, {"price", 2000}, {"disprice", 0}, {"enable", false}}}},
                      {"domain", "https://pay.example/p?x=1"},
                      {"gateways", {{{"key", "zp"}, {"name", "Z"}}}},
                      {"vip_message", "<b>ویژه</b><img src=\"http://x/y.png\">"}};
    net().script(QStringLiteral("buyPlans"), 200, catalogue);
    BuyPlanController page;
    page.open();
    ASSERT_TRUE(test::waitUntil([&] { return page.status() != BuyPlanController::Status::Loading; }));
    ASSERT_EQ(page.status(), BuyPlanController::Status::Ready);
    EXPECT_EQ(page.vipMessage(), QStringLiteral("<b>ویژه</b>"));
    auto *model = page.plans();
    ASSERT_EQ(model->count(), 3);
    // Returns a copy of the row as it stands at the call, so each use reads the model anew.
    const auto row = [&](int i) { return model->rows()[std::size_t(i)]; };
    const QString picture = row(1).picture;
    EXPECT_EQ(row(0).countdown, nullptr);
    // The cast gives null for an object of another type, so the next check covers the type as well
    // as the presence.
    auto *countdown = qobject_cast<OfferCountdown *>(row(1).countdown);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->days(), QStringLiteral("03"));
    clock.advance(1s);
    EXPECT_EQ(row(1).picture, picture);

    screens().clearAllAndGoToHome();
    const auto before = screens().state().size();
    // buy() takes the row, not the plan's ID: row 2 is plan "3", which is not enabled, so the
    // stack must stay as it was.
    page.buy(2); // "ناموجود"
    EXPECT_EQ(screens().state().size(), before);
    page.buy(1);
    ASSERT_EQ(screens().state().size(), before + 1);
    const Screen &top = screens().state().back();
    EXPECT_TRUE(top.url.toString().endsWith(QStringLiteral("CheckoutPage.qml")));
    EXPECT_EQ(top.arguments.value(QStringLiteral("domain")).toString(), QStringLiteral("https://pay.example/p?x=1"));
    // value<T>() gives a default object when the stored type differs, so finding ID "2" here, and
    // one gateway below, also shows that both were passed on in their own types.
    EXPECT_EQ(top.arguments.value(QStringLiteral("plan")).value<Plans>().id, "2");
    EXPECT_EQ(top.arguments.value(QStringLiteral("gateways")).value<std::vector<Gateways>>().size(), 1u);
}

TEST_F(PlansPage, CatalogueWithoutPlansShowsTheEmptyView)
{
    // The answer is a bare empty list where the other test sends an object; it must end as an
    // empty catalogue, with no message for the page to show.
    net().script(QStringLiteral("buyPlans"), 200, Json::array());
    BuyPlanController page;
    page.open();
    ASSERT_TRUE(test::waitUntil([&] { return page.status() != BuyPlanController::Status::Loading; }));
    EXPECT_EQ(page.status(), BuyPlanController::Status::Empty);
    EXPECT_FALSE(page.hasVipMessage());
}
