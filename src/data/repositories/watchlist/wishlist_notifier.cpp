/*
 * Loads the user's wishlist page by page, with filters added to the query, and takes titles out of
 * the loaded state on request. Parsing goes through the shared page reader, with the total count
 * read separately as text. Removal works on the local state only and sends nothing to the server.
 */
#include "data/repositories/watchlist/wishlist_notifier.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"
#include "data/repositories/paging/results_page.h"
#include "data/repositories/watchlist/filter_query_builder.h"

#include <QDebug>

namespace kivorel {

std::string kivorelWishListPath(int page, const WishlistFilters &filters)
{
    return "PrivateWatchListv2?page=" + std::to_string(page) + "&per_page=20&action=wishlist"
           + FilterQueryBuilder(filters).tail();
}

wishlist::KivorelWishlistModel kivorelWishListFromAnswer(const json::MaybeAnswer &answer)
{
    auto page = readResultsPage<wishlist::KivorelWishlistModel>(answer);
    // Dereferencing is sound only after the page reader has run: it throws when there is no
    // answer.
    const json::Json &body = answer->body;
    const auto count = body.find("count");
    // An absent or null count leaves the model's own default.
    if (count != body.end() && !count->is_null())
        page.count = json::textForm(*count);
    return page;
}

QCoro::Task<wishlist::KivorelWishlistModel> kivorelWishListData(int page, WishlistFilters filters)
{
    const auto answer = co_await apiGet(kivorelWishListPath(page, filters));
    co_return kivorelWishListFromAnswer(answer);
}

QCoro::Task<void> WishlistNotifier::fetchData(int page, WishlistFilters filters)
{
    const auto alive = guard();
    wishlist::KivorelWishlistModel answer;
    try {
        auto fetch = kivorelWishListData(page, std::move(filters));
        answer = co_await std::move(fetch);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << "Error fetching data: unknown error";
        co_return;
    }
    // The failure branches above touch no member, so the guard is needed only from here on.
    if (!alive)
        co_return;
    auto results = state().results;
    results.insert(results.end(), answer.results.begin(), answer.results.end());
    setState(state().copyWith(std::move(results), answer.totalpage, QString::fromStdString(answer.count)));
}

int WishlistNotifier::removeAllOf(const QString &postID)
{
    const std::string id = postID.toStdString();
    auto results = state().results;
    const auto gone = std::erase_if(results, [&id](const wishlist::Results &r) {
        // An entry without a post id compares as empty text, so an empty `postID` removes those
        // entries.
        return r.postID.value_or(std::string()) == id;
    });
    // When nothing matched, setState is skipped and the state stays untouched.
    if (gone > 0)
        setState(state().copyWith(std::move(results), state().totalPage, state().count));
    return int(gone);
}

} // namespace kivorel
