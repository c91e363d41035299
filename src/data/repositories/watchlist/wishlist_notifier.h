#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_wishlist_model.h"
#include "data/repositories/watchlist/seen_init_provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// The wishlist takes the seen list's filters, in the same order and encoding.
using WishlistFilters = SeenFilters;

// "PrivateWatchListv2?page=<page>&per_page=20&action=wishlist" and the filters present.
std::string kivorelWishListPath(int page, const WishlistFilters &filters = {});
// No answer, or no "results" list: "Expected a list and total page info"; a body that is
// not an object, an entry that is not one or a "totalpage" that is not a JSON integer
// throws the reader's error.
wishlist::KivorelWishlistModel kivorelWishListFromAnswer(const json::MaybeAnswer &answer);
// GET of that path through the HTTP core (its exceptions pass).
QCoro::Task<wishlist::KivorelWishlistModel> kivorelWishListData(int page, WishlistFilters filters = {});

// What the wishlist's views watch.
struct WishlistResultState {
    std::vector<wishlist::Results> results;
    int totalPage = 1;
    QString count = QStringLiteral("0");

    WishlistResultState copyWith(std::vector<wishlist::Results> nextResults, int nextTotalPage, QString nextCount) const
    {
        return {std::move(nextResults), nextTotalPage, std::move(nextCount)};
    }
};

// Holds the loaded wishlist; it never loads by itself.
class WishlistNotifier : public state::StateNotifier<WishlistResultState> {
public:
    WishlistNotifier() = default;
    explicit WishlistNotifier(const QString &) { }
    // Appends one page; a failure is printed and keeps the state.
    QCoro::Task<void> fetchData(int page, WishlistFilters filters = {});
    // Takes every entry of that post id out of the loaded page (a title may be there
    // twice); the count and the total pages stay. The number of entries taken out.
    int removeAllOf(const QString &postID);
};

// Keyed by a text; every caller uses "". Sign-in and sign-out throw the whole family away.
inline const state::NotifierFamily<WishlistNotifier, QString> wishlistProvider{
    {.name = "wishlistProvider", .clearRank = state::ClearRank::Wishlist}};

} // namespace kivorel
