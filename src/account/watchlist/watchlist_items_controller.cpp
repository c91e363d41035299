/*
 * Shows one list's titles a page at a time and toggles whether the list is saved. open() watches
 * the header record and starts a load from the first page, while pageChosen() loads the page
 * stored since. Each load takes a ticket from m_page, so one that a newer load overtook does not
 * scroll the view. runToggle() posts the change and writes the answer into the header notifier
 * that saved() reads. The setters only store and announce, so the list id has to be set before
 * open().
 */
#include "account/watchlist/watchlist_items_controller.h"

#include "core/storage/jwt_token_helper.h"
#include "core/ui/busy_overlay.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/watchlist/watchlists_notifier.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace kivorel::account {

WatchlistItemsController::WatchlistItemsController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_items([this](bool renewed) {
          // items() points into the notifier that m_items holds, so a renewed one needs
          // itemsChanged for the view to fetch the new pointer.
          if (renewed)
              emit itemsChanged();
          emit changed();
      })
{
}

void WatchlistItemsController::setListId(const QString &id)
{
    if (m_listId == id)
        return;
    m_listId = id;
    emit argumentsChanged();
}

void WatchlistItemsController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit argumentsChanged();
}

void WatchlistItemsController::setOutsideSavedLists(bool outside)
{
    if (m_outside == outside)
        return;
    m_outside = outside;
    emit argumentsChanged();
}

QString WatchlistItemsController::heading() const { return m_title.isEmpty() ? QStringLiteral("لیست تماشا") : m_title; }

bool WatchlistItemsController::empty() const
{
    // False while a load runs, so the empty view does not show before the answer; with no notifier
    // and no load it is true.
    return !m_loading && (!m_items.get() || m_items.get()->state().results.empty());
}

int WatchlistItemsController::totalPages() const { return m_items.get() ? m_items.get()->state().totalPage : 1; }

QAbstractItemModel *WatchlistItemsController::items() const
{
    return m_items.get() ? &m_items.get()->model() : nullptr;
}

QVariant WatchlistItemsController::itemAt(int index) const
{
    // With 20 rows, index 19 is the last that gives a title; 20 or -1 gives an invalid QVariant.
    if (!m_items.get() || index < 0 || index >= int(m_items.get()->model().rows().size()))
        return {};
    return QVariant::fromValue(m_items.get()->model().rows()[std::size_t(index)]);
}

bool WatchlistItemsController::toggleShown() const
{
    // saved() relies on this check before it calls value() on the header's state.
    return m_headerNotifier && m_headerNotifier->state().hasValue() && !m_headerNotifier->state().hasError();
}

bool WatchlistItemsController::saved() const
{
    if (!toggleShown())
        return false;
    const auto &record = m_headerNotifier->state().value();
    return record.data && record.data->watchlist == std::optional<std::string>("yes");
}

void WatchlistItemsController::watchHeader()
{
    // Kept for the run per list: a list opened again shows its last state at once.
    m_header = m_container->watch(kivorelWatchListItemsDataProvider({m_listId, 1}), [this] {
        m_headerNotifier = m_header.state();
        emit headerChanged();
    });
    m_headerNotifier = m_header.state();
    emit headerChanged();
}

void WatchlistItemsController::open()
{
    watchHeader();
    spawn(load(true), QStringLiteral("watchlist items load"));
}

void WatchlistItemsController::pageChosen() { spawn(load(false), QStringLiteral("watchlist items load")); }

void WatchlistItemsController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

QCoro::Task<void> WatchlistItemsController::load(bool reset)
{
    // The controller may be destroyed while the load is suspended; after the co_await only this
    // pointer tells whether its members can still be used.
    QPointer<WatchlistItemsController> self(this);
    const quint64 ticket = m_page.begin(reset);
    setLoading(true);
    auto loading = FreshNotifier<WatchlistItemsNotifier>::load(
        this, m_items, *m_container, watchListItemsProvider(m_listId),
        [id = m_listId, page = m_page.page()](WatchlistItemsNotifier &n) { return n.fetchData(id, page); },
        [this, ticket] { return m_page.latest(ticket); }, [this] { setLoading(false); });
    if (!co_await std::move(loading))
        co_return;
    // On the page's own timer, not in this coroutine: a page closed meanwhile, or a run
    // that ends, leaves nothing waiting.
    if (self)
        QTimer::singleShot(std::chrono::milliseconds(100), this, [this, ticket] {
            // Checked again after the 100 ms: if another page was chosen at 50 ms, its load holds
            // the newer ticket and does the scrolling.
            if (m_page.latest(ticket))
                emit scrollToTop();
        });
}

void WatchlistItemsController::toggleSave() { spawn(runToggle(), QStringLiteral("watchlist save toggle")); }

QCoro::Task<void> WatchlistItemsController::runToggle()
{
    if (!JwtTokenHelper().existJwtToken()) {
        BusyOverlay::instance().showError(signInFirstText());
        co_return;
    }
    QPointer<WatchlistItemsController> self(this);
    // The header outlives the page: the answer is written into it even after a back.
    auto header = m_headerNotifier;
    auto *container = m_container;
    // Copied, like the container and the header, because members cannot be read after the co_await
    // if the page is gone.
    const bool outside = m_outside;
    BusyOverlay::instance().show();
    auto request = apiPost("removeAddListWish", json::Json{{"ListID", m_listId.toStdString()}});
    const auto answer = co_await std::move(request);
    if (!answer || !answer->body.is_object())
        co_return;
    if (!outside) {
        // The saved-lists view under this page shows the change, at its own page.
        int page = 1;
        // Taken before the invalidate, while the old state still holds it: a view at page 3 is
        // fetched again at page 3, and a view not opened yet gets page 1.
        if (auto element = watchlistProvider(kSavedListsPath).lookup(*container, false))
            page = std::max(1, element->state->lastPage());
        container->invalidate(watchlistProvider(kSavedListsPath));
        auto saved = container->read(watchlistProvider(kSavedListsPath));
        // The lambda takes its values as parameters, which the coroutine frame keeps; captures
        // would die with the temporary lambda at the first suspension.
        spawn(
            [](std::shared_ptr<WatchlistNotifier> n, int p) -> QCoro::Task<void> {
                try {
                    co_await n->fetchData(kSavedListsPath, p);
                } catch (...) {
                    qDebug() << "wtf?";
                }
            }(saved, page),
            QStringLiteral("saved lists refresh"));
    }
    // Only a boolean true means saved: a missing flag or the text "true" writes "no".
    const auto flag = answer->body.find("flag");
    const bool on = flag != answer->body.end() && flag->is_boolean() && flag->get<bool>();
    if (header)
        header->setWatchlist(on ? QStringLiteral("yes") : QStringLiteral("no"));
    if (self)
        emit headerChanged();
}

} // namespace kivorel::account
