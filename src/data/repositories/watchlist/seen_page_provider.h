#pragma once

#include "data/repositories/watchlist/seen_notifier.h"

namespace kivorel {

// The seen page's own view of the watch history, with the page's filters and page
// number: the home row and the title page's resume keep reading the whole history
// (seenProvider). A delete leaves both without the entry.
inline const state::NotifierProvider<SeenNotifier> seenPageProvider{
    {.name = "seenPageProvider", .clearRank = state::ClearRank::Seen}};

} // namespace kivorel
