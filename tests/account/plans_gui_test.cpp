// The purchase road and the title requests in the real root window under Xvfb, against the
// demo service, by clicks: the top bar opens the plans, "خرید" the checkout, "KIVOREL20"
// is applied, a gateway chosen and "پرداخت و خرید" hands the payment page to the URL
// opener, which plays the browser: it fetches the page, follows "پرداخت" and hands the
// return link over as a second start of the program would. The dashboard opens, the
// payment heads the purchase history, and a new title request shows in its table.
// Screenshots go to build/screenshots/.
#include "account/plans/checkout_controller.h"
#include "app_window_fixture.h"
#include "core/log/app_logger.h"
#include "core/platform/deep_links.h"
#include "core/state/screens.h"
#include "core/storage/session_vault.h"
#include "core/ui/snack_mixin.h"
#include "demo_shell_fixture.h"
#include "shell/routes/navigator.h"
#include "test_support.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <future>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// A GET without following redirects: the status, the Location and the body.
struct Fetched {
    int status = 0;
    QString location;
    QString body;
};
Fetched fetch(const QUrl &url)
{
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = net.get(request);
    test::waitUntil([reply] { return reply->isFinished(); }, 10s);
    Fetched out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QString::fromUtf8(reply->rawHeader("Location")), QString::fromUtf8(reply->readAll())};
    reply->deleteLater();
    return out;
}

class PlansWindow : public test::AppWindow<PlansWindow> {
protected:
    static void SetUpTestSuite()
    {
        makeApp();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The running program listens for links of later starts, as main() has it.
        s_linkServer = s_docs->filePath(QStringLiteral("links"));
        ASSERT_TRUE(DeepLinks::instance().listen(s_linkServer));
        showApp(QStringLiteral("tok-plans"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The browser: the page as a person sees it, "پرداخت" followed, the return link
        // handed to the running program by a second start.
        account::CheckoutController::setOpener([](const QUrl &url) {
            s_opened << url;
            QTimer::singleShot(0, [url] { browse(url); });
            return true;
        });
    }
    static void browse(const QUrl &url)
    {
        const Fetched page = fetch(url);
        static const QRegularExpression pay(QStringLiteral("<a id=\"pay\" href=\"([^\"]+)\">پرداخت</a>"));
        const auto m = pay.match(page.body);
        s_paymentPage = page.body;
        if (page.status != 200 || !m.hasMatch())
            return;
        const Fetched done = fetch(url.resolved(QUrl(m.captured(1))));
        s_returnLink = done.location;
        // A second start of the program hands its link to the running one and exits; this
        // one waits for the running copy's answer, so it runs beside the event loop.
        const QString server = s_linkServer;
        s_forwarded = std::async(std::launch::async,
                                 [link = done.location, server] { return DeepLinks::forwardToRunning(link, server); });
    }
    static void TearDownTestSuite()
    {
        account::CheckoutController::setOpener({});
        if (s_forwarded.valid())
            s_forwarded.wait();
        DeepLinks::instance().stopListening();
        closeApp();
    }

    // The texts of the visible Text items under `it`, in tree order.
    static QStringList texts(QQuickItem *it)
    {
        QStringList out;
        if (!it || !it->isVisible())
            return out;
        if (it->inherits("QQuickText"))
            out << it->property("text").toString();
        for (QQuickItem *child : it->childItems())
            out << texts(child);
        return out;
    }
    static QString topUrl() { return screens().state().empty() ? QString() : screens().state().back().url.toString(); }

    static inline QString s_linkServer;
    static inline QList<QUrl> s_opened;
    static inline QString s_paymentPage;
    static inline QString s_returnLink;
    static inline std::future<bool> s_forwarded;
};

// A link another local program hands to the running copy is no payment: no success
// bar, the screens stay, and the log says it was ignored.
TEST_F(PlansWindow, AForgedPaymentLinkShowsNoSuccess)
{
    const auto ignored = [] {
        AppLogger::instance().flush();
        return test::readFile(AppLogger::instance().path()).count(QStringLiteral("[deep link] ignored"));
    };
    const int screensBefore = screens().lenghtOfScreens();
    const char *const forged[] = {
        "kivorel://fake/?status=succesful",
        // The keys of a real return, but no checkout opened a payment page.
        "kivorel://payment?status=succesful&action=buy_subscriptions_application&plan=12&userID=42",
    };
    for (const char *link : forged) {
        SCOPED_TRACE(link);
        const int before = ignored();
        auto sent = std::async(std::launch::async, [link = QString::fromLatin1(link)] {
            // A loaded machine's running copy may take seconds to turn its loop and answer.
            return DeepLinks::forwardToRunning(link, s_linkServer, 20000);
        });
        ASSERT_TRUE(test::waitUntil([&] { return sent.wait_for(0s) == std::future_status::ready; }, 70s));
        EXPECT_TRUE(sent.get()) << "the running copy did not take the link";
        ASSERT_TRUE(test::waitUntil([&] { return ignored() == before + 1; }, 10s));
        EXPECT_FALSE(SnackMixin::instance().isVisible() && !SnackMixin::instance().isError())
            << SnackMixin::instance().text().toStdString();
        EXPECT_EQ(screens().lenghtOfScreens(), screensBefore);
    }
}

TEST_F(PlansWindow, BuyingAPlanWithACodeEndsOnTheDashboardWithThePaymentListed)
{
    ASSERT_TRUE(s_boot->demo.reset());
    click(QStringLiteral("buyPlanButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("planCard1"))); }, 15s));
    // The offer's countdown ticks.
    QQuickItem *countdown = test::findItem(item(QStringLiteral("planCard1")), QStringLiteral("offerCountdown"));
    ASSERT_TRUE(onWindow(countdown));
    const QStringList first = texts(countdown);
    ASSERT_TRUE(test::waitUntil([&] { return texts(countdown) != first; }, 3s));
    EXPECT_EQ(first.mid(0, 2), (QStringList{QStringLiteral("03"), QStringLiteral("روز")}));
    EXPECT_TRUE(onWindow(item(QStringLiteral("vipMessage"))));
    shoot(QStringLiteral("plans_countdown.png"));

    click(test::findItem(item(QStringLiteral("planCard1")), QStringLiteral("buyButton")));
    ASSERT_TRUE(test::waitUntil([] { return topUrl().endsWith(QStringLiteral("CheckoutPage.qml")); }, 10s));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("payButton"))); }, 10s));

    // Two gateways: paying is refused until one is chosen.
    click(QStringLiteral("payButton"));
    ASSERT_TRUE(test::waitUntil(
        [] { return SnackMixin::instance().text() == QStringLiteral("لطفا درگاه پرداخت را انتخاب کنید"); }, 5s));
    EXPECT_TRUE(s_opened.isEmpty());

    click(QStringLiteral("couponField"));
    type(QStringLiteral("KIVOREL20"));
    click(QStringLiteral("applyCouponButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("couponMessage"))); }, 10s));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("discountRow"))); }, 5s));
    const QStringList summary = texts(item(QStringLiteral("priceSummaryCard")));
    EXPECT_TRUE(summary.contains(QStringLiteral("330,000 تومان"))) << summary.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("66,000 تومان")));
    EXPECT_TRUE(summary.contains(QStringLiteral("264,000 تومان")));
    click(QStringLiteral("gateway1"));
    settleForPicture();
    shoot(QStringLiteral("checkout_discount.png"));

    click(QStringLiteral("payButton"));
    ASSERT_TRUE(test::waitUntil([] { return !s_opened.isEmpty(); }, 10s));
    const QUrl opened = s_opened.back();
    EXPECT_EQ(
        opened.query(QUrl::FullyEncoded),
        QStringLiteral(
            "source=app&action=buy_subscriptions_application&plan=12&userID=42&gateway_key=demo-b&code=KIVOREL20"));
    ASSERT_TRUE(test::waitUntil([] { return s_forwarded.valid(); }, 10s)) << s_paymentPage.toStdString();
    EXPECT_TRUE(s_paymentPage.contains(QStringLiteral("264,000")));
    EXPECT_EQ(s_returnLink,
              QStringLiteral(
                  "kivorel://payment?status=succesful&action=buy_subscriptions_application&plan=12&userID=42"));
    EXPECT_TRUE(s_paymentPage.contains(QStringLiteral("درگاه نمایشی ب")));

    // The return link: the success bar, a clean stack and the dashboard above home.
    ASSERT_TRUE(test::waitUntil([] { return topUrl().endsWith(QStringLiteral("DashboardPage.qml")); }, 15s));
    EXPECT_EQ(screens().lenghtOfScreens(), 2);
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("purchasesCard"))); }, 15s));
    ASSERT_TRUE(
        test::waitUntil([] { return texts(item(QStringLiteral("purchasesCard"))).contains(QStringLiteral("46")); },
                        10s))
        << texts(item(QStringLiteral("purchasesCard"))).join(QLatin1Char('|')).toStdString();

    click(test::findItem(item(QStringLiteral("purchasesCard")), QStringLiteral("showAllButton")));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("transactionRow0"))); }, 15s));
    const QStringList row = texts(item(QStringLiteral("transactionRow0")));
    EXPECT_EQ(row.value(0), QStringLiteral("1"));
    EXPECT_EQ(row.value(1), QStringLiteral("264000"));
    EXPECT_EQ(row.value(3), QStringLiteral("پرداخت موفق"));
    EXPECT_TRUE(onWindow(item(QStringLiteral("numberPaginator"))));
    shoot(QStringLiteral("transactions.png"));

    // Page 2 after scrolling down: its own rows, numbered from 1, shown from the top of
    // the same table (the rows change in place, so stale texts or the old scroll would stay).
    QQuickItem *list = item(QStringLiteral("transactionsList"));
    ASSERT_TRUE(list);
    const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    for (int i = 0; i < 20 && list->property("contentY").toReal() < 100; ++i) {
        test::wheelNotch(s_window, over);
        test::waitMovesEnded(list, 5s);
    }
    ASSERT_TRUE(test::waitUntil([&] { return !list->property("moving").toBool(); }));
    ASSERT_GE(list->property("contentY").toReal(), 100) << "the wheel scrolls the table";
    const QString firstCode = row.value(2);
    click(item(QStringLiteral("pageButton-2")));
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QStringList now = texts(item(QStringLiteral("transactionRow0")));
            return !now.isEmpty() && now.value(2) != firstCode;
        },
        15s));
    const QStringList second = texts(item(QStringLiteral("transactionRow0")));
    EXPECT_EQ(second.value(0), QStringLiteral("1"));
    EXPECT_FALSE(second.value(2).isEmpty());
    EXPECT_NEAR(list->property("contentY").toReal(), list->property("originY").toReal(), 0.5);
    EXPECT_TRUE(onWindow(item(QStringLiteral("transactionRow0"))));
    const QStringList last = texts(item(QStringLiteral("transactionRow19")));
    EXPECT_TRUE(last.isEmpty() || last.value(0) == QStringLiteral("20")) << last.join(QLatin1Char('|')).toStdString();
}

TEST_F(PlansWindow, ATitleRequestShowsInTheTable)
{
    ASSERT_TRUE(s_boot->demo.reset());
    screens().clearAllAndGoToHome();
    screens().addScreen(ScreenSpec::route(QStringLiteral("DashboardPage")), false);
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("requestsCard"))); }, 15s));
    click(test::findItem(item(QStringLiteral("requestsCard")), QStringLiteral("showAllButton")));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("requestRow0"))); }, 15s));
    // The row without a name keeps its cell empty: its status sits under "وضعیت".
    EXPECT_EQ(texts(item(QStringLiteral("requestRow3"))).value(0), QString());
    EXPECT_EQ(texts(item(QStringLiteral("requestRow2"))).value(1), QStringLiteral("لینک ارجاع"));

    click(QStringLiteral("openRequestDialog"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("requestTitleField"))); }, 10s));
    ASSERT_TRUE(test::waitStill([] { return item(QStringLiteral("requestTitleField")); })) << "the dialog's entrance";
    click(QStringLiteral("requestTitleField"));
    type(QStringLiteral("Blade Runner"));
    click(QStringLiteral("requestReleaseField"));
    type(QStringLiteral("1982"));
    click(QStringLiteral("segment0")); // "سریال"
    click(QStringLiteral("sendRequestButton"));
    ASSERT_TRUE(test::waitUntil([] { return !item(QStringLiteral("requestTitleField")); }, 10s));
    ASSERT_TRUE(test::waitUntil(
        [] { return texts(item(QStringLiteral("requestRow0"))).value(0) == QStringLiteral("Blade Runner"); }, 10s));
    bool sentSeries = false;
    for (const auto &r : s_boot->demo.requests())
        if (r.value("path", std::string()) == "createRequest")
            sentSeries = nlohmann::json::parse(r.value("body", std::string("{}")), nullptr, false).value("type", "")
                         == "1";
    EXPECT_TRUE(sentSeries);
    settleForPicture();
    shoot(QStringLiteral("requests.png"));
}

} // namespace
