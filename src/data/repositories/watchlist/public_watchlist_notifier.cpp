/*
 * Loads the user's lists page by page and keeps them joined in the notifier's state. A page number
 * becomes a path, the answer becomes parsed rows, and those are compared with the page before and
 * appended. None of the paging fields changes before a page has been read, so after a failed
 * request the same page can be asked for again.
 */
#include "data/repositories/watchlist/public_watchlist_notifier.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"

#include <QDebug>

namespace kivorel {

std::string kivorelPublicWatchListPath(int page)
{
    return "publicWatchList?page=" + std::to_string(page) + "&per_page=20";
}

std::vector<KivorelPublicWatchlistModel> kivorelPublicWatchListFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_array())
        throw json::FetchError::expectedList();
    json::checkRows(answer->body, json::Path{});
    std::vector<KivorelPublicWatchlistModel> out;
    out.reserve(answer->body.size());
    for (const auto &element : answer->body)
        out.push_back(KivorelPublicWatchlistModel::fromJson(element));
    return out;
}

QCoro::Task<std::vector<KivorelPublicWatchlistModel>> kivorelPublicWatchListData(int page)
{
    const auto answer = co_await apiGet(kivorelPublicWatchListPath(page));
    co_return kivorelPublicWatchListFromAnswer(answer);
}

QCoro::Task<void> PublicWatchlistNotifier::fetchData()
{
    if (!m_hasMore) {
        qDebug().noquote() << "Cannot fetch more data.";
        co_return;
    }
    // Taken before the await, because the notifier may be gone when the answer arrives and its
    // members must not be touched then.
    const auto alive = guard();
    std::vector<KivorelPublicWatchlistModel> lists;
    try {
        auto fetch = kivorelPublicWatchListData(m_nextPage);
        lists = co_await std::move(fetch);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << "Error fetching data: unknown error";
        co_return;
    }
    if (!alive)
        co_return;
    // A service that ignores "page" answers the same page again: the lists end there.
    if (!lists.empty() && lists == m_lastPage) {
        m_hasMore = false;
        co_return;
    }
    // An empty page is short too: with exactly 40 lists, pages 1 and 2 come back full, and page 3
    // has 0 rows and ends the paging.
    if (lists.size() < 20)
        m_hasMore = false;
    m_lastPage = lists;
    ++m_nextPage;
    auto next = state();
    next.insert(next.end(), lists.begin(), lists.end());
    setState(std::move(next));
}

QCoro::Task<void> PublicWatchlistNotifier::fetchAll()
{
    const auto alive = guard();
    while (alive && m_hasMore) {
        // fetchData swallows its errors, so comparing the page number before and after is how this
        // loop learns whether a page was added.
        const int before = m_nextPage;
        auto fetch = fetchData();
        co_await std::move(fetch);
        // A failed page leaves the page number: stop rather than ask again forever.
        if (!alive || m_nextPage == before)
            co_return;
    }
}

} // namespace kivorel
