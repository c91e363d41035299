// Every account page read as a person reads Persian, in the real root window at 1366×768
// against the demo service, signed in: the page's heading starts at its right edge, and
// of two items in a row the one read first stands on the right (tabs, filter fields,
// table headings, the first cards of a grid). One row per page; each page is opened by
// its route or by the clicks that lead to it, and a screenshot of it goes to
// build/screenshots/.
#include "app_window_fixture.h"
#include "core/state/screens.h"
#include "data/models/search_globals.h"
#include "demo_shell_fixture.h"
#include "reading_order.h"
#include "test_support.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Two named items of one row: `first` is read before `second`.
struct Pair {
    const char *first;
    const char *second;
};

struct PageRow {
    const char *name; // the test's and the screenshot's name
    const char *route; // pushed onto the shell's stack; empty when `reach` leads there
    const char *page; // the page's root item, or a dialog's card
    const char *heading; // starts at the page's right; none on a centred page
    std::vector<Pair> pairs;
    // Clicks after the route is pushed (another tab, the card or button that opens the view).
    std::function<void()> reach = {};
    const char *container = nullptr; // the heading's frame when not the page itself
};

void PrintTo(const PageRow &row, std::ostream *out) { *out << row.name; }

// How far from the frame's right edge a heading may end: the pages' margins are 16 to 32.
constexpr qreal kRightMargin = 48;

class ReadingOrder : public test::AppWindow<ReadingOrder>, public ::testing::WithParamInterface<PageRow> {
public:
    using test::AppWindow<ReadingOrder>::type;
    static void SetUpTestSuite()
    {
        makeApp();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(s_boot->demo.seedWishlist(42)); // the demo user's wishlist
        showApp(QStringLiteral("tok-reading"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        s_window->resize(1366, 768);
        ASSERT_TRUE(test::waitUntil([] { return s_window->width() == 1366 && s_window->height() == 768; }));
    }

    static QQuickItem *shown(const QString &name, QQuickItem *from = nullptr) { return shownItem(name, from); }
    static QQuickItem *waitShown(const char *name, QQuickItem *from = nullptr)
    {
        const QString n = QString::fromLatin1(name);
        if (!test::waitUntil([&] { return shown(n, from) != nullptr; }, 15s))
            return nullptr;
        return shown(n, from);
    }
    // A click on the named item, or on the one of that name inside `within`.
    static void tap(const char *name, const char *within = nullptr)
    {
        QQuickItem *from = within ? waitShown(within) : nullptr;
        ASSERT_TRUE(!within || from) << within;
        QQuickItem *it = waitShown(name, from);
        if (!it)
            shoot(QStringLiteral("debug_reading_") + QString::fromLatin1(name) + QStringLiteral(".png"));
        ASSERT_TRUE(it) << name;
        test::clickResting([&] { return shown(QString::fromLatin1(name), from); });
    }
    static void push(const char *route, const QVariantMap &arguments = {})
    {
        screens().addScreen(ScreenSpec::route(QString::fromLatin1(route), arguments), false);
    }
};

TEST_P(ReadingOrder, ReadsRightToLeft)
{
    const PageRow &row = GetParam();
    resetSearchGlobals(); // the seen page's years would narrow the wishlist
    screens().clearAllAndGoToHome();
    ASSERT_TRUE(test::waitUntil([] { return screens().lenghtOfScreens() == 1; }));
    if (*row.route)
        push(row.route);
    if (row.reach)
        row.reach();
    ASSERT_FALSE(HasFatalFailure());

    QQuickItem *page = waitShown(row.page);
    ASSERT_TRUE(page) << row.page;
    // Everything named must be up and at rest: entrances slide and fade.
    std::vector<const char *> names;
    if (row.heading)
        names.push_back(row.heading);
    for (const Pair &p : row.pairs) {
        names.push_back(p.first);
        names.push_back(p.second);
    }
    for (const char *name : names) {
        const bool up = waitShown(name) != nullptr;
        if (!up)
            shoot(QStringLiteral("debug_reading_%1.png").arg(QString::fromLatin1(row.name)));
        ASSERT_TRUE(up) << name;
        ASSERT_TRUE(test::waitStill([name] { return shown(QString::fromLatin1(name)); })) << name;
    }
    shoot(QStringLiteral("reading_%1.png").arg(QString::fromLatin1(row.name)));

    if (row.heading) {
        // A frame may reach below the window: found by name, not by being on it.
        QQuickItem *frame = row.container ? test::findItem(root(), QString::fromLatin1(row.container)) : page;
        EXPECT_TRUE(test::startsAtRight(shown(QString::fromLatin1(row.heading)), frame, kRightMargin));
    }
    for (const Pair &p : row.pairs)
        EXPECT_TRUE(test::readsBefore(shown(QString::fromLatin1(p.first)), shown(QString::fromLatin1(p.second))));
}

using R = ReadingOrder;

const PageRow kPages[] = {
    {"sign_in",
     "SignInUpPage",
     "signInUpPage",
     nullptr,
     {{"segment0", "segment1"}, {"forgotPasswordLink", "easyLoginLink"}},
     [] { R::tap("segment0"); }},
    {"sign_up",
     "SignInUpPage",
     "signInUpPage",
     nullptr,
     {{"segment0", "segment1"}, {"genderMan", "genderWoman"}},
     [] { R::tap("segment1"); }},
    {"captcha_dialog",
     "SignInUpPage",
     "captchaCard",
     "captchaTitle",
     {{"captchaTitle", "captchaCloseButton"}, {"captchaCancel", "captchaConfirm"}},
     [] {
         R::tap("segment0");
         R::tap("userNameField");
         R::type(QStringLiteral("reader"));
         R::tap("passwordField");
         R::type(QStringLiteral("secret"));
         R::tap("submitButton");
     },
     "captchaCard"},
    {"forgot_password", "/forgot", "forgotPasswordPage", "forgotTitle", {}},
    {"dashboard",
     "DashboardPage",
     "dashboardPage",
     nullptr,
     {{"subscriptionCard", "ticketsPanel"},
      {"requestsCard", "publicListsCard"},
      {"publicListsCard", "purchasesCard"},
      {"ticketsPanelTitle", "newTicketButton"}}},
    {"plans",
     "/buy-plan",
     "buyPlanPage",
     "plansTitle",
     {{"planCard0", "planCard1"}, {"planDays", "planDaysWord"}, {"priceLine", "priceUnit"}}},
    {"checkout",
     "/buy-plan",
     "checkoutPage",
     "checkoutTitle",
     {{"planSummaryCard", "priceSummaryCard"}},
     [] { R::tap("buyButton", "planCard1"); },
     "checkoutContent"},
    {"transactions",
     "TransactionsPage",
     "transactionsPage",
     "transactionsTitle",
     {{"transactionsHeading0", "transactionsHeading1"}, {"transactionsHeading4", "transactionsHeading5"}}},
    {"requests",
     "/request-movies",
     "requestMoviePage",
     "requestsTitle",
     {{"requestsHeading0", "requestsHeading1"}, {"requestsHeading2", "requestsHeading3"}}},
    {"request_dialog",
     "/request-movies",
     "requestDialogCard",
     "requestDialogTitle",
     {{"requestDialogTitle", "closeRequestDialog"}, {"cancelRequestButton", "sendRequestButton"}},
     [] { R::tap("openRequestDialog"); },
     "requestDialogCard"},
    {"profile", "/userprofile", "userProfilePage", "profileTitle", {}},
    {"edit_profile",
     "/edit-userprofile",
     "editUserProfilePage",
     "profileTitle",
     {{"userNameField", "emailField"}, {"profilePanel", "passwordPanel"}}},
    {"edit_password", "/edit-password", "editPassPage", "profileTitle", {}},
    {"tickets",
     "/tickets",
     "ticketsPage",
     "ticketsHeaderTile",
     {{"ticketsHeaderTile", "ticketsTitle"}, {"ticketsTitle", "ticketsNewTicketButton"}}},
    {"ticket_dialog",
     "/tickets",
     "ticketDialogCard",
     "ticketDialogTitle",
     {{"ticketDialogTitle", "ticketDialogClose"}, {"ticketCancelButton", "ticketSendButton"}},
     [] { R::tap("ticketsNewTicketButton"); },
     "ticketDialogCard"},
    {"watchlists", "WatchlistPage", "watchlistPage", "watchlistTitle", {{"watchlistCard-0", "watchlistCard-1"}}},
    {"watchlist_items",
     "WatchlistPage",
     "watchlistItemsPage",
     "watchlistItemsHeading",
     {{"watchlistItem-0", "watchlistItem-1"}},
     [] { R::tap("watchlistCard-0"); }},
    {"public_lists",
     "/public-watchlist",
     "publicWatchlistPage",
     "publicListsTitle",
     {{"publicListsHeading1", "publicListsHeading2"},
      {"publicListsHeading2", "publicListsHeading3"},
      {"publicListsHeading3", "publicListsHeading4"}}},
    {"public_list_dialog",
     "/public-watchlist",
     "publicWatchlistDialogCard",
     "publicWatchlistDialogHeading",
     {{"publicWatchlistDialogHeading", "publicWatchlistDialogClose"},
      {"publicWatchlistCancel", "publicWatchlistConfirm"}},
     [] { R::tap("createWatchlistButton"); },
     "publicWatchlistDialogCard"},
    {"public_list_editor",
     "/public-watchlist",
     "editPublicWatchlistPage",
     "editorTitle",
     {{"editorSearchPane", "editorListPane"}},
     [] { R::tap("publicWatchlistAction-items-0"); }},
    // The side bar hands these two the signed-in flag.
    {"seen",
     "",
     "seenPage",
     "seenHeading",
     {{"yearMinField", "yearMaxField"}, {"seenCard-0", "seenCard-1"}},
     [] { R::tap("sideEntry-SeenPage"); }},
    {"wishlist",
     "",
     "wishlistPage",
     "wishlistTitle",
     {{"typeChip-0", "typeChip-1"}, {"countLabel", "countValue"}, {"wishlistCard-0", "wishlistCard-1"}},
     [] { R::tap("sideEntry-WishlistPage"); }},
};

INSTANTIATE_TEST_SUITE_P(Pages, ReadingOrder, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageRow> &info) { return std::string(info.param.name); });

} // namespace
