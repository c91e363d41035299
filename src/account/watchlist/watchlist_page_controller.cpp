#include "watchlist/watchlist_page_controller.h"

#include "util/spawn.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace kivorel::account {

WatchlistPageController::WatchlistPageController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_cards([this](bool renewed) {
          if (renewed)
              emit cardsChanged();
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

bool WatchlistPageController::empty() const
{
    return !m_loading && (!m_cards.get() || m_cards.get()->state().results.empty());
}

int WatchlistPageController::totalPages() const
{
    return m_cards.get() ? m_cards.get()->state().totalPage : 1;
}

QAbstractItemModel *WatchlistPageController::cards() const
{
    return m_cards.get() ? &m_cards.get()->model() : nullptr;
}

QVariant WatchlistPageController::cardAt(int index) const
{
    // The rows the view was told of (they may come before the state's change).
    if (!m_cards.get() || index < 0 || index >= int(m_cards.get()->model().rows().size()))
        return {};
    // As a map: QML reads the card's members by name.
    return record::toMap(m_cards.get()->model().rows()[std::size_t(index)]);
}

void WatchlistPageController::open()
{
    spawn(load(true), QStringLiteral("watchlists load"));
}

void WatchlistPageController::pageChosen()
{
    spawn(load(false), QStringLiteral("watchlists load"));
}

void WatchlistPageController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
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
    co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    if (self && m_page.latest(ticket))
        emit scrollToTop();
}

} // namespace kivorel::account
