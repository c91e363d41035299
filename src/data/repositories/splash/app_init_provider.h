#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_splash_model.h"

#include <qcoro/qcorotask.h>

namespace kivorel {

inline constexpr const char *kSplashPath = "splash";

// Seconds between two watch-position reports of the play page; the splash screen sets
// it from the home payload ("onlineplay_interval", 600 when absent). GUI thread only.
inline int globalOnlinePlayInterval = 600;

// The home payload from the decoded answer of GET "splash"; no answer throws
// json::FetchError "No response"; the reader's errors pass.
KivorelSplashModel kivorelSplashFromAnswer(const json::MaybeAnswer &answer);

// GET "splash" through the HTTP core, without the busy overlay.
QCoro::Task<KivorelSplashModel> kivorelSplashData();

// Kept for the run; the splash screen invalidates it at every bootstrap.
inline const state::FutureProvider<KivorelSplashModel> kivorelSplashDataProvider{{.name = "kivorelSplashDataProvider"},
                                                                                 [] { return kivorelSplashData(); }};

} // namespace kivorel
