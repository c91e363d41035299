#include "watchlist/watchlist_page_controller.h"

#include "util/spawn.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace kivorel::account {

WatchlistPageController::WatchlistPageController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance())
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
    return !m_loading && (!m_notifier || m_notifier->state().results.empty());
}

int WatchlistPageController::totalPages() const
{
    return m_notifier ? m_notifier->state().totalPage : 1;
}

QAbstractItemModel *WatchlistPageController::cards() const
{
    return m_notifier ? &m_notifier->model() : nullptr;
}

QVariant WatchlistPageController::cardAt(int index) const
{
    // The rows the view was told of (they may come before the state's change).
    if (!m_notifier || index < 0 || index >= int(m_notifier->model().rows().size()))
        return {};
    // As a map: QML reads the card's members by name.
    return record::toMap(m_notifier->model().rows()[std::size_t(index)]);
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
    // A fresh notifier for this directory; what it held before is thrown away.
    m_watch.release();
    m_notifier.reset();
    m_container->invalidate(watchlistProvider(m_path));
    m_watch = m_container->watch(watchlistProvider(m_path), [this] {
        if (m_watch.state() != m_notifier) {
            m_notifier = m_watch.state();
            emit cardsChanged();
        }
        emit changed();
    });
    m_notifier = m_watch.state();
    emit cardsChanged();
    emit changed();
    auto notifier = m_notifier;
    auto fetch = notifier->fetchData(m_path, m_page.page());
    co_await std::move(fetch);
    if (!self || !m_page.latest(ticket))
        co_return;
    setLoading(false);
    co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    if (self && m_page.latest(ticket))
        emit scrollToTop();
}

} // namespace kivorel::account
