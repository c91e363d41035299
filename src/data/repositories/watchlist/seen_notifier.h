#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_seen_model.h"
#include "data/repositories/watchlist/seen_init_provider.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kivorel {

// What the views of the watch history show: the page last loaded.
struct SeenResultState {
    std::vector<seen::Result> results;
    int totalPage = 1;
    bool canFetchMore = true; // the last page was full (18 entries or more)
    bool isLoaded = false; // a load has succeeded

    SeenResultState copyWith(std::vector<seen::Result> nextResults, std::optional<int> nextTotalPage = {},
                             std::optional<bool> nextCanFetchMore = {}, std::optional<bool> nextIsLoaded = {}) const;
};

// Holds one page of the watch history for the home row, the title page, the play page
// and the seen page. It never loads by itself: a view invalidates seenProvider, then
// calls fetchData on the new notifier.
class SeenNotifier : public state::StateNotifier<SeenResultState> {
public:
    static constexpr int kPageSize = 18;

    // Replaces the entries with that page; a failure is printed and keeps the state.
    QCoro::Task<void> fetchData(int page, SeenFilters filters = {});
    // Removes one entry without asking the service; an index out of range does nothing.
    void removeResultAt(int index);
    // Removes the first entry of that post id; false when there is none.
    bool removeByPostId(const QString &postID);
};

// The one watch history of the run; sign-in and sign-out throw it away.
inline const state::NotifierProvider<SeenNotifier> seenProvider{
    {.name = "seenProvider", .clearRank = state::ClearRank::Seen}};

// A history card's delete (the home row and the seen page): busy overlay, POST
// "removeFromViewList"; "status" true removes the entry of that post id from the notifier
// of the moment (wherever it stands now), without a reload; else the answer's "message",
// or "خطای ناشناخته از سرور" for no answer. Nothing follows once `caller` is gone.
QCoro::Task<void> removeFromViewList(state::ProviderContainer &container, QString postID, QPointer<QObject> caller);

// The home page has fetched the watch history in this run; the sign-out clears it.
// GUI thread only.
inline bool seenMoviesLoaded = false;

} // namespace kivorel
