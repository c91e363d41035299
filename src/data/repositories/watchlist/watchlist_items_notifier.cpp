/*
 * Fetches one watchlist's titles and keeps them in three forms: a list that grows page by page, a
 * header held as loading, data or error, and the editor's whole set. Free functions build the
 * path, send the GET and parse the answer. The notifiers await them, catch what they throw, and
 * test a guard taken before the wait, because the notifier can be gone when the answer arrives.
 * Changed state is built apart and handed over through setState.
 */
#include "data/repositories/watchlist/watchlist_items_notifier.h"

#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/query_encoding.h"

#include <QDebug>

#include <charconv>

namespace kivorel {

namespace {
// Rethrows the stored exception to get its type back, so `error` must hold one: a null pointer
// here is undefined behaviour.
void printFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
    } catch (...) {
        qDebug().noquote() << "Error fetching data: unknown error";
    }
}
} // namespace

std::string kivorelWatchListItemsPath(const QString &listId, int page, int perPage)
{
    return "lists?list_id=" + encodeQueryValue(listId.toStdString()) + "&page=" + std::to_string(page)
           + "&per_page=" + std::to_string(perPage) + "&action=lists";
}

watchlist_items::KivorelWatchlistItemsModel kivorelWatchListItemsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        return {};
    return watchlist_items::KivorelWatchlistItemsModel::fromJson(answer->body);
}

QCoro::Task<watchlist_items::KivorelWatchlistItemsModel> kivorelWatchListItemsData(QString listId, int page)
{
    const auto answer = co_await apiGet(kivorelWatchListItemsPath(listId, page));
    co_return kivorelWatchListItemsFromAnswer(answer);
}

QCoro::Task<watchlist_items::KivorelWatchlistItemsModel> kivorelEditPublicWatchListItemsData(QString listId, int page)
{
    const auto answer = co_await apiGet(kivorelWatchListItemsPath(listId, page, 100));
    co_return kivorelWatchListItemsFromAnswer(answer);
}

std::optional<int> totalPagesOf(const watchlist_items::KivorelWatchlistItemsModel &model)
{
    if (!model.totalpage)
        return std::nullopt;
    const std::string text = model.totalpage->text();
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. "12" gives 12; "12.5" parses 12 but stops at the dot, so `end` falls
    // short and the result is none. Empty text, a leading space or a number too large for int sets
    // `ec`.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

QCoro::Task<void> WatchlistItemsNotifier::fetchData(QString listId, int page)
{
    const auto alive = guard();
    std::exception_ptr failure;
    watchlist_items::KivorelWatchlistItemsModel answer;
    try {
        auto fetch = kivorelWatchListItemsData(listId, page);
        answer = co_await std::move(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    // Up to the guard test below only locals are touched, so a failed or unreadable answer can be
    // printed even when the notifier no longer exists.
    if (failure) {
        printFailure(failure);
        co_return;
    }
    const auto total = totalPagesOf(answer);
    if (!total) {
        qDebug().noquote() << "Error fetching data: \"totalpage\" is not a whole number";
        co_return;
    }
    if (!alive)
        co_return;
    // The state is read after the wait, so it includes what other loads added meanwhile. Nothing
    // removes duplicates: asking for the same page twice lists its titles twice.
    auto results = state().results;
    if (answer.items) {
        results.insert(results.end(), answer.items->begin(), answer.items->end());
        // The row model gets the same titles as `results`, in the same order; appending to only
        // one of them would let the two drift apart.
        m_model.append(*answer.items);
    }
    setState(state().copyWith(std::move(results), *total));
}

QCoro::Task<void> KivorelWatchListItemsDataProvider::load()
{
    const auto alive = guard();
    // A reload drops the previous header at once, so setWatchlist does nothing until the new
    // answer is in.
    setState(state::AsyncValue<watchlist_items::KivorelWatchlistItemsModel>::loading());
    std::optional<watchlist_items::KivorelWatchlistItemsModel> answer;
    std::exception_ptr failure;
    try {
        auto fetch = kivorelWatchListItemsData(std::get<0>(m_key), std::get<1>(m_key));
        answer = co_await std::move(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure)
        setState(state::AsyncValue<watchlist_items::KivorelWatchlistItemsModel>::error(failure));
    else
        setState(state::AsyncValue<watchlist_items::KivorelWatchlistItemsModel>::data(std::move(*answer)));
}

void KivorelWatchListItemsDataProvider::start() { spawn(load(), QStringLiteral("watchlist header")); }

void KivorelWatchListItemsDataProvider::setWatchlist(const QString &value)
{
    // While loading or after a failed load there is no header to change, and the call is ignored.
    if (!state().hasValue())
        return;
    auto record = state().value();
    if (!record.data)
        return;
    record.data->watchlist = value.toStdString();
    setState(state::AsyncValue<watchlist_items::KivorelWatchlistItemsModel>::data(std::move(record)));
}

QCoro::Task<void> EditPublicWatchlistItemsNotifier::fetchData(QString listID)
{
    const auto alive = guard();
    // The stored id starts empty and so differs from any list id: the first load clears the state
    // too. Loading the same list again keeps its titles and appends.
    if (m_lastListId != listID) {
        setState({});
        m_lastListId = listID;
    }
    m_loadFailed = false;
    int page = 1;
    int total = 1;
    std::vector<watchlist_items::Items> answered;
    do {
        std::exception_ptr failure;
        watchlist_items::KivorelWatchlistItemsModel answer;
        try {
            auto fetch = apiGet(kivorelWatchListItemsPath(listID, page, 100));
            const auto reply = co_await std::move(fetch);
            // Read as a list without titles elsewhere; here saving it would wipe the list.
            if (!reply || !reply->body.is_object())
                throw std::runtime_error("Expected a map");
            answer = kivorelWatchListItemsFromAnswer(reply);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return;
        if (failure) {
            printFailure(failure);
            m_loadFailed = true;
            co_return;
        }
        // A list of more than one page says how many; a page without the count ends it.
        if (page == 1)
            total = totalPagesOf(answer).value_or(1);
        const auto items = answer.items.value_or(std::vector<watchlist_items::Items>{});
        answered.insert(answered.end(), items.begin(), items.end());
        // Holds this load's titles alone, without what the state had before it. A load that fails
        // on its first page leaves the previous value in place.
        m_lastAnswer = answered;
        // Copied afresh for every page, because the editor may have changed the selection in place
        // during the wait; a copy from before the loop would undo that.
        auto next = state();
        next.insert(next.end(), items.begin(), items.end());
        setState(std::move(next));
        ++page;
    } while (page <= total);
}

} // namespace kivorel
