/*
 * Runs the wishlist page: it fetches one server page, then narrows and orders it locally into
 * poster cards. load() renews the provider, watches it and fetches under the stored filters, and
 * the watch rebuilds the cards when the state changes. A type chip or a sort pick only calls
 * rebuildCards(), with no request, except for the saved lists, which a controller of their own
 * loads. The signed-in flag guards the loads and deletes, so it has to be set before open().
 */
#include "account/wishlist/wishlist_controller.h"

#include "core/state/screens.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/models/search_globals.h"
#include "data/repositories/api_call.h"
#include "data/repositories/dashboard/dashboard_service.h"
#include "data/repositories/watchlist/filter_query_builder.h"
#include "data/repositories/watchlist/watchlists_notifier.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kivorel::account {

namespace {

QString textOf(const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); }

int wholeOr0(const std::optional<std::string> &v)
{
    bool ok = false;
    // "87" gives 87; "87.5", an empty text or a missing value gives 0.
    const int n = textOf(v).toInt(&ok);
    return ok ? n : 0;
}

double decimalOr0(const std::optional<std::string> &v)
{
    bool ok = false;
    const double d = textOf(v).toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

template <class Key>
void sortDescending(std::vector<wishlist::Results> &list, Key key)
{
    // Swapping the arguments gives the descending order and still keeps entries of equal key in
    // the server's order, which reversing an ascending sort would not.
    std::stable_sort(list.begin(), list.end(),
                     [&key](const wishlist::Results &a, const wishlist::Results &b) { return key(b) < key(a); });
}

} // namespace

std::vector<wishlist::Results> filteredAndSortedWishlist(const std::vector<wishlist::Results> &loaded, int typeIndex,
                                                         const QString &sortValue)
{
    std::vector<wishlist::Results> out;
    out.reserve(loaded.size());
    // Index 3, the saved lists, also ends at nullptr and so narrows nothing.
    const char *type = typeIndex == 1 ? "Movies" : typeIndex == 2 ? "Series" : nullptr;
    for (const auto &r : loaded)
        if (!type || r.type == std::optional<std::string>(type))
            out.push_back(r);
    // Compared as text, which orders years of four digits rightly: "2021" comes before "1999".
    if (sortValue == QLatin1String("1"))
        sortDescending(out, [](const wishlist::Results &r) { return textOf(r.release); });
    else if (sortValue == QLatin1String("2"))
        sortDescending(out, [](const wishlist::Results &r) { return wholeOr0(r.percentLike); });
    else if (sortValue == QLatin1String("3") || sortValue == QLatin1String("4") || sortValue == QLatin1String("5")
             || sortValue == QLatin1String("6"))
        sortDescending(out, [](const wishlist::Results &r) { return decimalOr0(r.rate); });
    return out;
}

WishlistCard WishlistCard::from(const wishlist::Results &e)
{
    WishlistCard c;
    c.postID = textOf(e.postID);
    c.type = textOf(e.type);
    c.film = e.type == std::optional<std::string>("Movies");
    c.image = textOf(e.image);
    // The rate keeps the difference between absent (null) and empty, while the other texts become
    // empty in both cases.
    c.rate = e.rate ? QVariant(textOf(e.rate)) : QVariant();
    c.title = textOf(e.title);
    c.dubbed = textOf(e.dubbed);
    c.status = textOf(e.status);
    c.release = textOf(e.release);
    c.subtitle = textOf(e.subtitle);
    c.part = textOf(e.part);
    c.season = textOf(e.season);
    c.percentLike = textOf(e.percentLike);
    c.online = textOf(e.online);
    c.plot = textOf(e.plot);
    return c;
}

WishlistController::WishlistController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_filters(new ListFilters(this)),
      m_cards(new RecordListModel<WishlistCard>(this)), m_savedLists(new WatchlistPageController(this))
{
    m_savedLists->setPath(kSavedListsPath);
    m_filters->setLocalSort(true);
    connect(m_filters, &ListFilters::reloadWanted, this, &WishlistController::reload);
    // A sort pick reorders the page already loaded; only reloadWanted goes to the server.
    connect(m_filters, &ListFilters::sortPicked, this, [this](const QString &value) {
        m_sortValue = value;
        emit viewChanged();
        rebuildCards();
    });
}

WishlistController::~WishlistController() = default;

void WishlistController::setContainer(state::ProviderContainer &container)
{
    // The filters and the saved lists get the same container, or they would go on using the global
    // one.
    m_container = &container;
    m_filters->setContainer(container);
    m_savedLists->setContainer(container);
}

void WishlistController::setIsSignedIn(bool signedIn)
{
    if (m_signedIn == signedIn)
        return;
    m_signedIn = signedIn;
    emit changed();
}

bool WishlistController::emptyPage() const
{
    // Judged by the loaded page, not by the cards shown: 20 films under the series chip give no
    // cards, yet this stays false.
    return !m_loading && (!m_notifier || m_notifier->state().results.empty());
}

int WishlistController::totalPages() const { return m_notifier ? m_notifier->state().totalPage : 1; }

QString WishlistController::count() const { return m_notifier ? m_notifier->state().count : QStringLiteral("0"); }

QVariantList WishlistController::types() const
{
    // The order is fixed by the indexes chooseType() takes: 1 and 2 must match
    // filteredAndSortedWishlist(), and 3 must match kSavedListsType.
    static const std::pair<const char *, const char *> chips[] = {{"همه", "all"},
                                                                  {"فیلم", "Movies"},
                                                                  {"سریال", "Series"},
                                                                  {"لیست تماشا کاربران", "watchlist"}};
    QVariantList out;
    for (const auto &[label, value] : chips)
        out.push_back(QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)},
                                  {QStringLiteral("value"), QString::fromUtf8(value)}});
    return out;
}

void WishlistController::signIn()
{
    m_container->read(screensProvider)->addScreen(ScreenSpec::route(QStringLiteral("SignInUpPage")), false);
}

void WishlistController::open() { reload(); }

void WishlistController::reload()
{
    // Signed out nothing is sent: a refused request would end the session.
    if (m_signedIn)
        spawn(load(true), QStringLiteral("wishlist load"));
}

void WishlistController::pageChosen()
{
    if (!m_signedIn)
        return;
    if (m_typeIndex == kSavedListsType)
        m_savedLists->pageChosen();
    else
        spawn(load(false), QStringLiteral("wishlist load"));
}

void WishlistController::shownAgain()
{
    if (!m_signedIn)
        return;
    if (m_typeIndex == kSavedListsType)
        m_savedLists->shownAgain();
    else
        m_page.showOnBar();
}

void WishlistController::chooseType(int index)
{
    if (index < 0 || index > kSavedListsType)
        return;
    // Read before m_typeIndex is overwritten, as it tells whether the bar still marks a page of
    // the saved lists.
    const bool wasLists = m_typeIndex == kSavedListsType;
    m_typeIndex = index;
    emit viewChanged();
    if (index == kSavedListsType) {
        if (m_signedIn)
            m_savedLists->open();
        return;
    }
    // Back from the saved lists: the page loaded before shows again, and the bar marks it.
    if (wasLists && m_signedIn)
        m_page.showOnBar();
    rebuildCards();
}

void WishlistController::deleteItem(const QString &postID)
{
    if (m_signedIn)
        spawn(removeFromWatchList(postID), QStringLiteral("wishlist delete"));
}

// The id is taken by value: the coroutine outlives the caller's string, and the id is needed again
// after the answer.
QCoro::Task<void> WishlistController::removeFromWatchList(QString postID)
{
    QPointer<WishlistController> self(this);
    BusyOverlay::instance().show();
    json::MaybeAnswer answer;
    try {
        auto request = apiPost("removeFromWatchList", {{"postID", postID.toStdString()}});
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Wishlist delete failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    // Without the page, m_container cannot be read, so an answer that comes after its end changes
    // nothing here.
    if (!self || !answer || !answer->body.is_object())
        co_return;
    const auto &body = answer->body;
    const auto flag = body.find("flag");
    if (flag != body.end() && flag->is_boolean() && flag->get<bool>()) {
        // Every entry of the title, wherever the list stands now.
        m_container->read(wishlistProvider(QString()))->removeAllOf(postID);
        DashboardService::refreshUserDetailProvider(*m_container);
        co_return;
    }
    // A refusal shows the server's own message if it is a text, else the general error.
    const auto message = body.find("message");
    SnackMixin::instance().showError(message != body.end() && message->is_string()
                                         ? QString::fromStdString(message->get<std::string>())
                                         : SnackMixin::unexpectedErrorText());
}

QVariant WishlistController::cardAt(int index) const
{
    const auto &rows = m_cards->rows();
    if (index < 0 || index >= int(rows.size()))
        return {};
    return QVariant::fromValue(rows[std::size_t(index)]);
}

void WishlistController::rebuildCards()
{
    // Starts from the full loaded page each time, so a chip hides entries without losing them: 20
    // loaded, 6 under series, 20 again under all.
    const auto loaded = m_notifier ? m_notifier->state().results : std::vector<wishlist::Results>{};
    const auto shown = filteredAndSortedWishlist(loaded, m_typeIndex, m_sortValue);
    std::vector<WishlistCard> next;
    next.reserve(shown.size());
    for (const auto &e : shown)
        next.push_back(WishlistCard::from(e));
    m_cards->clear();
    m_cards->append(std::move(next));
}

void WishlistController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

QCoro::Task<void> WishlistController::load(bool reset)
{
    QPointer<WishlistController> self(this);
    // Stored first, because the request below builds its filters from the globals.
    FilterQueryBuilder::storeYears(m_filters->yearMin(), m_filters->yearMax());
    m_page.begin(reset);
    // With two loads running, the first holds ticket 1 and the second 2; when the first ends, 1 no
    // longer equals m_ticket, so the loading view stays until the second is done.
    const quint64 ticket = ++m_ticket;
    setLoading(true);
    // The old watch goes before the invalidate, so its callback is out of the way when the
    // provider is renewed.
    m_watch.release();
    m_container->invalidate(wishlistProvider(QString()));
    m_watch = m_container->watch(wishlistProvider(QString()), [this] {
        m_notifier = m_watch.state();
        rebuildCards();
        emit changed();
    });
    // Set here too, since the fetch below needs the notifier at once and the cards must match the
    // renewed state.
    m_notifier = m_watch.state();
    rebuildCards();
    emit changed();
    // This copy keeps the notifier alive through the fetch, even if a newer load replaces
    // m_notifier or the page is destroyed.
    auto notifier = m_notifier;
    auto fetch = notifier->fetchData(m_page.page(), FilterQueryBuilder::fromGlobals().filters());
    co_await std::move(fetch);
    // Of overlapping loads only the newest ends the loading view.
    if (!self || ticket != m_ticket)
        co_return;
    setLoading(false);
    // On the page's own timer, not in this coroutine: a page closed meanwhile, or a run
    // that ends, leaves nothing waiting.
    if (self)
        QTimer::singleShot(std::chrono::milliseconds(100), this, [this, ticket] {
            // A load begun within the 100 ms has raised m_ticket, and the scroll is left to it.
            if (ticket == m_ticket)
                emit scrollToTop();
        });
}

} // namespace kivorel::account
