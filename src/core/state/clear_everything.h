#pragma once

#include "core/state/provider.h"

namespace kivorel {

namespace state::detail {
// While true, invalidation drops watched elements too instead of rebuilding them.
void setDropWatched(bool drop);
} // namespace state::detail

// Throws away every provider bound to the signed-in user, at sign-in, sign-out
// and account changes; the next watcher fetches anew with the session as it is
// then. Watched providers refetch at once (not with dropAll). Only providers that joined with a
// clear rank (ProviderOptions::clearRank) are touched. Make a new one for each use.
class ClearEverything {
public:
    explicit ClearEverything(state::ProviderContainer &container = state::ProviderContainer::instance())
        : m_container(container)
    {
    }

    void invalidateAll();
    // The same, but watched providers are dropped rather than fetched again: the
    // session has ended and the view tree is about to restart, so the pages still
    // watching would only ask the service without a session.
    void dropAll();

private:
    state::ProviderContainer &m_container;
};

} // namespace kivorel
