#include "account/account_module.h"

#include "core/pages/page_registry.h"
#include "data/data_module.h"

namespace kivorel::account {

void install()
{
    data::install();
    using K = pages::ArgKind;
    auto &r = pages::PageRegistry::instance();
    r.add({.route = QStringLiteral("SignInUpPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/signin/qml/SignInUpPage.qml")),
           .takesMap = false,
           .args = {},
           .needsSession = false,
           .screenOnly = true});
    // Opened from the sign-in page's link and by its route.
    r.add({.route = QStringLiteral("/forgot"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/recovery/qml/ForgotPasswordPage.qml")),
           .takesMap = false,
           .args = {}});
    // The side bar opens it for a signed-in user (the QR view); the sign-in page's
    // link opens it with the session test's answer (the code entry for a visitor).
    r.add({.route = QStringLiteral("EasyLoginPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/easy_login/qml/EasyLoginPage.qml")),
           .args = {{"isLoggedIn", K::Truth}},
           .needsSession = true,
           .screenOnly = true});
    // The user box and the payment link open the dashboard.
    r.add({.route = QStringLiteral("DashboardPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/dashboard/qml/DashboardPage.qml")),
           .args = {},
           .needsSession = true,
           .screenOnly = true});
    // The dashboard's purchases card.
    r.add({.route = QStringLiteral("TransactionsPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/transactions/qml/TransactionsPage.qml")),
           .args = {},
           .needsSession = true,
           .screenOnly = true});
    // The top bar's buy action; a plan's buy button opens its checkout.
    r.add({.route = QStringLiteral("/buy-plan"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/plans/qml/BuyPlanPage.qml")),
           .args = {},
           .needsSession = true});
    r.add({.route = QStringLiteral("/checkout"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/plans/qml/CheckoutPage.qml")),
           .takesMap = true,
           .args = {{"plan", K::Plan}, {"domain", K::Text}, {"gateways", K::GatewayList, true}}});
    // The dashboard's requests card.
    r.add({.route = QStringLiteral("/request-movies"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/requests/qml/RequestMovie.qml")),
           .args = {}});
    // The profile pages: named routes, and the side bar's "پروفایل" pushes the editor.
    r.add({.route = QStringLiteral("/userprofile"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/profile/qml/UserProfile.qml")),
           .args = {}});
    r.add({.route = QStringLiteral("/edit-userprofile"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/profile/qml/EditUserProfile.qml")),
           .args = {},
           .needsSession = true});
    // The support desk: the dashboard opens it with the tapped ticket (initialTicketID)
    // or without one; the named route builds it without one.
    r.add({.route = QStringLiteral("/tickets"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/tickets/qml/TicketsPage.qml")),
           .args = {{"initialTicketID", K::Text, true}},
           .needsSession = true});
    r.add({.route = QStringLiteral("/chat"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/tickets/qml/ChatPage.qml")),
           .takesMap = true,
           .args = {{"ticketID", K::Text, false, QString()},
                    {"userID", K::Text, false, QString()},
                    {"canSendMessage", K::Truth, false, false},
                    {"departmentName", K::Text, true}}});
    r.add({.route = QStringLiteral("/edit-password"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/profile/qml/EditPass.qml")),
           .args = {}});
    // The side bar's users' lists, a list's titles, the user's own public lists and their editor.
    r.add({.route = QStringLiteral("WatchlistPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/watchlist/qml/WatchlistPage.qml")),
           .args = {{"isPublic", K::Truth, false, false}},
           .screenOnly = true});
    // The side bar's watch history and wishlist, given the session test's answer.
    r.add({.route = QStringLiteral("SeenPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/seen/qml/SeenPage.qml")),
           .args = {{"isLoggedIn", K::Truth}},
           .needsSession = true,
           .screenOnly = true});
    r.add({.route = QStringLiteral("WishlistPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/wishlist/qml/WishlistPage.qml")),
           .args = {{"isLoggedIn", K::Truth}},
           .needsSession = true,
           .screenOnly = true});
    r.add({.route = QStringLiteral("WatchlistItemsPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/watchlist/qml/WatchlistItemsPage.qml")),
           .args = {{"listId", K::Text},
                    {"title", K::Text, false, QString()},
                    {"outsideSavedLists", K::Truth, false, true}},
           .screenOnly = true});
    r.add({.route = QStringLiteral("/public-watchlist"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/watchlist/qml/PublicWatchlistPage.qml")),
           .args = {}});
    r.add({.route = QStringLiteral("/edit-public-watchlist"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/watchlist/qml/EditPublicWatchlistItemsPage.qml")),
           .takesMap = true,
           .args = {{"listID", K::Text, true},
                    {"searchType", K::Text, true},
                    {"title", K::Text, true},
                    {"description", K::Text, true}}});
}

} // namespace kivorel::account
