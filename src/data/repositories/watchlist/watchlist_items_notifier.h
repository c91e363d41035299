#pragma once

#include "core/json/api_answer.h"
#include "core/state/async_value.h"
#include "core/state/provider.h"
#include "data/models/kivorel_watchlist_items_model.h"
#include "data/models/record_list_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kivorel {

// "lists?list_id=<id>&page=<page>&per_page=<perPage>&action=lists", the id encoded.
std::string kivorelWatchListItemsPath(const QString &listId, int page, int perPage = 20);
// An answer that is an object is read (its read errors pass); anything else, or no
// answer, gives the empty model.
watchlist_items::KivorelWatchlistItemsModel kivorelWatchListItemsFromAnswer(const json::MaybeAnswer &answer);
QCoro::Task<watchlist_items::KivorelWatchlistItemsModel> kivorelWatchListItemsData(QString listId, int page);
// One page of 100 titles, for the editor.
QCoro::Task<watchlist_items::KivorelWatchlistItemsModel> kivorelEditPublicWatchListItemsData(QString listId,
                                                                                             int page = 1);
// The text form of "totalpage" as a decimal integer; none when absent or not whole.
std::optional<int> totalPagesOf(const watchlist_items::KivorelWatchlistItemsModel &model);

struct WatchItemsListResultState {
    std::vector<watchlist_items::Items> results;
    int totalPage = 1;

    WatchItemsListResultState copyWith(std::vector<watchlist_items::Items> nextResults, int nextTotalPage) const
    {
        return {std::move(nextResults), nextTotalPage};
    }
};

// One page of a list's titles; it never loads by itself.
class WatchlistItemsNotifier : public state::StateNotifier<WatchItemsListResultState> {
public:
    WatchlistItemsNotifier() = default;
    explicit WatchlistItemsNotifier(const QString &) { }
    // Appends the page's titles; no readable "totalpage" fails the load, which is printed
    // and keeps the state.
    QCoro::Task<void> fetchData(QString listId, int page);
    RecordListModel<watchlist_items::Items> &model() { return m_model; }

private:
    RecordListModel<watchlist_items::Items> m_model;
};

// Keyed by list id: an items page over another list's page never empties it.
inline const state::NotifierFamily<WatchlistItemsNotifier, QString> watchListItemsProvider{
    {.name = "watchListItemsProvider"}};

// The header of a list (its first page), fetched once per list and kept for the run;
// the save toggle writes the user's new choice into it.
class KivorelWatchListItemsDataProvider
    : public state::StateNotifier<state::AsyncValue<watchlist_items::KivorelWatchlistItemsModel>> {
public:
    using Key = std::tuple<QString, int>; // (list id, page)
    explicit KivorelWatchListItemsDataProvider(Key key) : m_key(std::move(key)) { }
    const Key &key() const { return m_key; }
    QCoro::Task<void> load();
    // Starts load() unawaited (the family's create step).
    void start();
    // "yes" or "no" into the header's "watchlist"; a record without a header stays as it is.
    void setWatchlist(const QString &value);

private:
    Key m_key;
};

// Bound to the user (the saved flag is theirs): it joins ClearEverything.
inline const state::NotifierFamily<KivorelWatchListItemsDataProvider, KivorelWatchListItemsDataProvider::Key>
    kivorelWatchListItemsDataProvider{{.name = "kivorelWatchListItemsDataProvider",
                                       .clearRank = state::ClearRank::Watchlists},
                                      [](const KivorelWatchListItemsDataProvider::Key &key) {
                                          auto n = std::make_shared<KivorelWatchListItemsDataProvider>(key);
                                          n->start();
                                          return n;
                                      }};

// The editor's titles. The editor changes selection() in place; loads append.
class EditPublicWatchlistItemsNotifier : public state::StateNotifier<std::vector<watchlist_items::Items>> {
public:
    explicit EditPublicWatchlistItemsNotifier(std::vector<watchlist_items::Items> initial = {})
        : StateNotifier(std::vector<watchlist_items::Items>{}), m_lastAnswer(std::move(initial))
    {
    }
    explicit EditPublicWatchlistItemsNotifier(const std::optional<QString> &) { }

    // Another list than the last one empties the state first. Then every page of 100 up
    // to "totalpage" is appended; a failure is printed, marks the load failed and keeps
    // what was appended before it.
    QCoro::Task<void> fetchData(QString listID);

    std::vector<watchlist_items::Items> &selection() { return mutableState(); }
    void changed() { notifyListeners(); }
    const std::optional<QString> &lastListId() const { return m_lastListId; }
    const std::vector<watchlist_items::Items> &lastAnswer() const { return m_lastAnswer; }
    // The last load did not bring the whole list: saving it would drop titles.
    bool loadFailed() const { return m_loadFailed; }

private:
    // The state object is this notifier's own; only its reader hands it out const.
    std::vector<watchlist_items::Items> &mutableState()
    {
        return const_cast<std::vector<watchlist_items::Items> &>(state());
    }
    std::optional<QString> m_lastListId;
    std::vector<watchlist_items::Items> m_lastAnswer;
    bool m_loadFailed = false;
};

// Keyed by an optional id; the editor uses none. Bound to the user's lists.
inline const state::NotifierFamily<EditPublicWatchlistItemsNotifier, std::optional<QString>>
    editPublicWatchListItemsProvider{
        {.name = "editPublicWatchListItemsProvider", .clearRank = state::ClearRank::Watchlists}};

} // namespace kivorel
