#pragma once

#include "core/state/provider.h"

namespace kivorel::account {

// The sign-in page's tab (0 sign-in, 1 sign-up) and the sign-up gender (0 man,
// 1 woman); both live for the run, a restart of the view tree included.
inline const state::StateProvider<int> initialSignProvider{{.name = "initialSignProvider"}, 0};
inline const state::StateProvider<int> selectedGenderProvider{{.name = "selectedGenderProvider"}, 0};

} // namespace kivorel::account
