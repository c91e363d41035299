#pragma once

#include "core/state/provider_container.h"

namespace kivorel {

// What several pages run after an action that changes the signed-in user's counts.
class DashboardService {
public:
    // Makes the user summary of the stored "userID" (its JSON text, "null" when none)
    // load afresh. Errors go to the debug console only.
    static void refreshUserDetailProvider(state::ProviderContainer &container = state::ProviderContainer::instance());
};

} // namespace kivorel
