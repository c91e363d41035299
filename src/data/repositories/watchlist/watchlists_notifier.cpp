/*
 * Loads directories of watchlists, one page of cards at a time. The path selects the directory, a
 * GET brings the page, the shared page reader parses it or throws, and the notifier appends the
 * cards to its state. Failures end in the log.
 */
#include "data/repositories/watchlist/watchlists_notifier.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"
#include "data/repositories/paging/results_page.h"

#include <QDebug>

namespace kivorel {

// The path must come without a query of its own, since "?page=" is added as it stands.
std::string kivorelWatchListPath(int page, const QString &path)
{
    return path.toStdString() + "?page=" + std::to_string(page) + "&per_page=18&action=lists";
}

watchlists::KivorelWatchlistsModel kivorelWatchListFromAnswer(const json::MaybeAnswer &answer)
{
    return readResultsPage<watchlists::KivorelWatchlistsModel>(answer);
}

QCoro::Task<watchlists::KivorelWatchlistsModel> kivorelWatchListData(int page, QString path)
{
    const auto answer = co_await apiGet(kivorelWatchListPath(page, path));
    co_return kivorelWatchListFromAnswer(answer);
}

QCoro::Task<void> WatchlistNotifier::fetchData(QString path, int page)
{
    const auto alive = guard();
    // Set before the wait, so a page whose fetch fails is still the one a refresh asks for.
    m_lastPage = page;
    watchlists::KivorelWatchlistsModel answer;
    try {
        auto fetch = kivorelWatchListData(page, path);
        answer = co_await std::move(fetch);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << "Error fetching data: unknown error";
        co_return;
    }
    if (!alive)
        co_return;
    auto results = state().results;
    results.insert(results.end(), answer.results.begin(), answer.results.end());
    // The newest page's total replaces the earlier one, while the cards accumulate.
    setState(state().copyWith(std::move(results), answer.totalpage));
}

} // namespace kivorel
