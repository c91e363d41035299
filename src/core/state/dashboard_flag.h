#pragma once

#include "core/state/provider.h"

namespace kivorel {

// The landing shell's dashboard flag, false at start and kept across restarts of the
// view tree; reset by several shell actions and by sign-out.
inline const state::StateProvider<bool> showDashboardWidgetProvider{{.name = "showDashboardWidgetProvider"}, false};

} // namespace kivorel
