/*
 * Walks the providers that carry a clear rank and invalidates each; dropping is the same walk with
 * a process-wide flag raised.
 */
#include "core/state/clear_everything.h"

#include "core/state/provider_registry.h"

namespace kivorel {

void ClearEverything::invalidateAll()
{
    for (const state::ProviderBase *provider : state::ProviderRegistry::instance().clearable())
        provider->invalidateIn(m_container);
}

void ClearEverything::dropAll()
{
    // Lowering the flag in a destructor restores normal rebuilding even when the walk throws.
    struct Dropping {
        Dropping() { state::detail::setDropWatched(true); }
        ~Dropping() { state::detail::setDropWatched(false); }
    } dropping;
    invalidateAll();
}

} // namespace kivorel
