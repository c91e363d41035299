#pragma once

#include "core/state/dashboard_flag.h"
#include "core/state/provider.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"

#include <QString>

namespace kivorel {

// The landing shell's process-wide flags, false at start and kept across
// restarts of the view tree. QML reads them from LandingController; the inline
// search, the poster cards and the categories menu set theirs here.
inline const state::StateProvider<bool> showSearchWidgetProvider{{.name = "showSearchWidgetProvider"}, false};
inline const state::StateProvider<bool> showCategoriesWidgetProvider{{.name = "showCategoriesWidgetProvider"}, false};
inline const state::StateProvider<bool> sideBarIsOpenProvider{{.name = "sideBarIsOpenProvider"}, false};

// The user box's view of the session. Both are recomputed when the session
// changes (sign-in, sign-out, forced logout), see ShellSession.
inline const state::Provider<bool> jwtTokenProvider{{.name = "jwtTokenProvider"},
                                                    [] { return JwtTokenHelper().existJwtToken(); }};

// The stored "userID" as text while signed in; empty otherwise.
QString storedUserIdText();
inline const state::Provider<QString> loggedInUserIDProvider{{.name = "loggedInUserIDProvider"}, [](state::Ref ref) {
                                                                 if (!ref.watch(jwtTokenProvider))
                                                                     return QString();
                                                                 return storedUserIdText();
                                                             }};

} // namespace kivorel
