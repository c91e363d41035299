#pragma once

#include "core/state/provider.h"

namespace kivorel::account {

// The signed-in user's id for this run; every successful sign-in sets it. Like every
// provider of the container it outlives a restart of the view tree.
inline const state::StateProvider<int> userIDProvider{{.name = "userIDProvider"}, 0};

} // namespace kivorel::account
