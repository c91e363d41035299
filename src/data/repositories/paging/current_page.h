#pragma once

#include "core/state/provider.h"

namespace kivorel {

// The page the number paginator shows: 1 at first, kept for the run. Each numbered
// list sets it to its own page when it loads or comes back on top.
inline const state::StateProvider<int> currentPageProvider{{.name = "currentPageProvider"}, 1};

} // namespace kivorel
