#include "account/watchlist/watchlist_page_controller.h"

#include "core/util/spawn.h"
#include "data/models/record_list_assign.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

namespace kivorel::account {

WatchlistPageController::WatchlistPageController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_cards([this](bool) {
          // While a load runs its view covers the cards: they change once, when it ends.
          if (!m_loading)
              showLoaded();
          emit changed();
      })
{
}

void WatchlistPageController::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit changed();
}

bool WatchlistPageController::empty() const { return !m_loading && m_rows.rows().empty(); }

QVariant WatchlistPageController::cardAt(int index) const
{
    if (index < 0 || index >= int(m_rows.rows().size()))
        return {};
    // As a map: QML reads the card's members by name.
    return record::toMap(m_rows.rows()[std::size_t(index)]);
}

void WatchlistPageController::showLoaded()
{
    const auto &notifier = m_cards.get();
    assignRows(m_rows, notifier ? notifier->state().results : std::vector<watchlists::Results>{});
    m_totalPages = notifier ? notifier->state().totalPage : 1;
}

void WatchlistPageController::open() { spawn(load(true), QStringLiteral("watchlists load")); }

void WatchlistPageController::pageChosen() { spawn(load(false), QStringLiteral("watchlists load")); }

void WatchlistPageController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    if (!loading)
        showLoaded();
    m_loading = loading;
    emit changed();
}

QCoro::Task<void> WatchlistPageController::load(bool reset)
{
    QPointer<WatchlistPageController> self(this);
    const quint64 ticket = m_page.begin(reset);
    setLoading(true);
    auto loading = FreshNotifier<WatchlistNotifier>::load(
        this, m_cards, *m_container, watchlistProvider(m_path),
        [path = m_path, page = m_page.page()](WatchlistNotifier &n) { return n.fetchData(path, page); },
        [this, ticket] { return m_page.latest(ticket); }, [this] { setLoading(false); });
    if (!co_await std::move(loading))
        co_return;
    // On the page's own timer, not in this coroutine: a page closed meanwhile, or a run
    // that ends, leaves nothing waiting.
    if (self)
        QTimer::singleShot(std::chrono::milliseconds(100), this, [this, ticket] {
            if (m_page.latest(ticket))
                emit scrollToTop();
        });
}

} // namespace kivorel::account
