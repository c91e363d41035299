#pragma once

#include "state/provider.h"

namespace kivorel::state {

// Where a user-bound provider stands in ClearEverything's order. A provider
// joins by naming its rank in its options:
//
//     inline const state::FutureProvider<SeenPage> seenProvider{
//         {.name = "seenProvider", .clearRank = state::ClearRank::Seen}, &fetchSeen};
namespace ClearRank {
inline constexpr int TitleRecords = 10;
inline constexpr int Seen = 20;
inline constexpr int Tickets = 30;
inline constexpr int Watchlists = 40;
inline constexpr int TitleRequests = 50;
inline constexpr int UserDetails = 60;
inline constexpr int Wishlist = 70;
} // namespace ClearRank

} // namespace kivorel::state

namespace kivorel {

// Throws away every provider bound to the signed-in user, at sign-in, sign-out
// and account changes; the next watcher fetches anew with the session as it is
// then. Watched providers refetch at once. Make a new one for each use.
class ClearEverything {
public:
    explicit ClearEverything(state::ProviderContainer &container = state::ProviderContainer::instance())
        : m_container(container) {}

    void invalidateAll();

private:
    state::ProviderContainer &m_container;
};

} // namespace kivorel
