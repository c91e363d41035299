#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_watchlists_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace kivorel {

inline const QString kArchiveListPath = QStringLiteral("archive_list");
inline const QString kSavedListsPath = QStringLiteral("PrivateWatchListv2");

// "<path>?page=<page>&per_page=18&action=lists".
std::string kivorelWatchListPath(int page, const QString &path);
// No answer, or no "results" list: "Expected a list and total page info"; a body that is
// not an object, a card that is not one, a "count" that is not a number or a "totalpage"
// that is not a JSON integer throws the reader's error.
watchlists::KivorelWatchlistsModel kivorelWatchListFromAnswer(const json::MaybeAnswer &answer);
QCoro::Task<watchlists::KivorelWatchlistsModel> kivorelWatchListData(int page, QString path);

struct WatchListResultState {
    std::vector<watchlists::Results> results;
    int totalPage = 1;

    WatchListResultState copyWith(std::vector<watchlists::Results> nextResults, int nextTotalPage) const
    {
        return {std::move(nextResults), nextTotalPage};
    }
};

// Holds one directory's loaded cards; it never loads by itself.
class WatchlistNotifier : public state::StateNotifier<WatchListResultState> {
public:
    WatchlistNotifier() = default;
    explicit WatchlistNotifier(const QString &) { }
    // Appends one page; a failure is printed and keeps the state.
    QCoro::Task<void> fetchData(QString path, int page);
    // The page the last fetch asked for (0 before any): a refresh reloads the same page.
    int lastPage() const { return m_lastPage; }

private:
    int m_lastPage = 0;
};

// Keyed by the directory's path, so the archive and the saved lists never show each
// other's cards. Sign-in and sign-out throw the whole family away.
inline const state::NotifierFamily<WatchlistNotifier, QString> watchlistProvider{
    {.name = "watchlistProvider", .clearRank = state::ClearRank::Watchlists}};

} // namespace kivorel
