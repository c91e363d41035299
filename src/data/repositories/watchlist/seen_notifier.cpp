/*
 * Holds one loaded page of the watch history and takes deleted entries out of it. A load replaces
 * the entries as a whole; a delete asks the service first and, once that has agreed, removes the
 * entry from both history notifiers through removeByPostId and removeResultAt. The code after each
 * request runs only if its notifier or caller still exists.
 */
#include "data/repositories/watchlist/seen_notifier.h"

#include "core/state/provider_container.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "data/repositories/api_call.h"
#include "data/repositories/watchlist/seen_page_provider.h"
#include "data/repositories/watchlist/seen_play_helper.h"

#include <QDebug>

namespace kivorel {

// The entries are replaced on every call, while a field left out keeps its value. That is how a
// delete leaves the page count and both flags as the last load set them.
SeenResultState SeenResultState::copyWith(std::vector<seen::Result> nextResults, std::optional<int> nextTotalPage,
                                          std::optional<bool> nextCanFetchMore, std::optional<bool> nextIsLoaded) const
{
    return SeenResultState{std::move(nextResults), nextTotalPage.value_or(totalPage),
                           nextCanFetchMore.value_or(canFetchMore), nextIsLoaded.value_or(isLoaded)};
}

QCoro::Task<void> SeenNotifier::fetchData(int page, SeenFilters filters)
{
    auto alive = guard();
    SeenListResponse answer;
    try {
        auto fetch = kivorelSeenListData(page, std::move(filters));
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
    // Counted before the next line moves the results away: 18 entries allow another page, 17 do
    // not.
    const bool full = int(answer.results.size()) >= kPageSize;
    setState(state().copyWith(std::move(answer.results), answer.totalPage, full, true));
}

void SeenNotifier::removeResultAt(int index)
{
    if (index < 0 || index >= int(state().results.size()))
        return;
    // Edits a copy, so that the change reaches the state through setState.
    auto next = state().results;
    next.erase(next.begin() + index);
    setState(state().copyWith(std::move(next)));
}

bool SeenNotifier::removeByPostId(const QString &postID)
{
    const std::string id = postID.toStdString();
    const auto &results = state().results;
    // An entry without a post id is compared as if it were empty. The loop ends with the removal,
    // since its index and bounds belong to the list before it.
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].postID.value_or(std::string()) == id) {
            removeResultAt(int(i));
            return true;
        }
    }
    return false;
}

// The id and the pointer are held by value across the request, but the container is a reference
// and has to outlive it.
QCoro::Task<void> removeFromViewList(state::ProviderContainer &container, QString postID, QPointer<QObject> caller)
{
    BusyOverlay::instance().show();
    json::MaybeAnswer answer;
    try {
        auto request = apiPost("removeFromViewList", {{"postID", postID.toStdString()}});
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Delete from history failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    if (!caller)
        co_return;
    if (!answer || !answer->body.is_object()) {
        SnackMixin::instance().showError(SeenPlayHelper::unknownErrorText());
        co_return;
    }
    const auto &body = answer->body;
    const auto status = body.find("status");
    // Only a JSON boolean counts: the text "true" or the number 1 leads to the error message
    // below.
    if (status != body.end() && status->is_boolean() && status->get<bool>()) {
        // The entry of that post id, not the one at the card's old place: an earlier
        // delete may have moved it.
        // Both views of the history lose it: the home row's and the seen page's.
        container.read(seenProvider)->removeByPostId(postID);
        container.read(seenPageProvider)->removeByPostId(postID);
        co_return;
    }
    const auto message = body.find("message");
    SnackMixin::instance().showError(message != body.end() && message->is_string()
                                         ? QString::fromStdString(message->get<std::string>())
                                         : SnackMixin::unexpectedErrorText());
}

} // namespace kivorel
