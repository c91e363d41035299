#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_notifications_model.h"

#include <QVariant>
#include <qcoro/qcorotask.h>

namespace kivorel {

inline constexpr const char *kNotificationsPath = "notifications";

// The record from the decoded answer of GET "notifications". No answer or a body that
// is not an object throws json::FetchError, so a failed fetch is an error the next
// notifications page asks again for, never a kept empty list; the reader's errors pass.
KivorelNotificationsModel kivorelNotificationsFromAnswer(const json::MaybeAnswer &answer);

// GET "notifications" (the HTTP core adds the session, so the answer is the user's).
QCoro::Task<KivorelNotificationsModel> kivorelNotificationsData();

// Kept for the run; the notifications page refetches after a confirmed mark-as-read.
// The messages are the signed-in user's: sign-in and sign-out throw them away.
inline const state::FutureProvider<KivorelNotificationsModel> kivorelNotificationsDataProvider{
    {.name = "kivorelNotificationsDataProvider", .clearRank = state::ClearRank::UserDetails},
    &kivorelNotificationsData};

} // namespace kivorel
