#pragma once

#include "state/provider.h"

namespace kivorel {

// Throws away every provider bound to the signed-in user, at sign-in, sign-out
// and account changes; the next watcher fetches anew with the session as it is
// then. Watched providers refetch at once. Only providers that joined with a
// clear rank (ProviderOptions::clearRank) are touched. Make a new one for each use.
class ClearEverything {
public:
    explicit ClearEverything(state::ProviderContainer &container = state::ProviderContainer::instance())
        : m_container(container) {}

    void invalidateAll();

private:
    state::ProviderContainer &m_container;
};

} // namespace kivorel
