#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_public_watchlist_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace kivorel {

// "publicWatchList?page=<page>&per_page=20".
std::string kivorelPublicWatchListPath(int page = 1);
// No answer or a body that is not an array: "Expected a list"; an element that is not an
// object throws the reader's error.
std::vector<KivorelPublicWatchlistModel> kivorelPublicWatchListFromAnswer(const json::MaybeAnswer &answer);
QCoro::Task<std::vector<KivorelPublicWatchlistModel>> kivorelPublicWatchListData(int page = 1);

// The user's own lists. Each fetch asks for the next page of 20 and appends it; a page
// of fewer than 20 ends the paging.
class PublicWatchlistNotifier : public state::StateNotifier<std::vector<KivorelPublicWatchlistModel>> {
public:
    PublicWatchlistNotifier() = default;
    explicit PublicWatchlistNotifier(const QString &) { }
    QCoro::Task<void> fetchData();
    // Fetches page after page while they come back full.
    QCoro::Task<void> fetchAll();
    bool hasMore() const { return m_hasMore; }

private:
    bool m_hasMore = true;
    int m_nextPage = 1;
    std::vector<KivorelPublicWatchlistModel> m_lastPage;
};

// Keyed by a text; every caller uses "1".
inline const state::NotifierFamily<PublicWatchlistNotifier, QString> publicWatchlistProvider{
    {.name = "publicWatchlistProvider", .clearRank = state::ClearRank::Watchlists}};

inline const QString kPublicWatchlistKey = QStringLiteral("1");

} // namespace kivorel
