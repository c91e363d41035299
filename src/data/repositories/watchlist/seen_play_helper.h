#pragma once

#include "models/kivorel_detail_model.h"
#include "models/kivorel_seen_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kivorel {

// Resumes a title from the watch history at its saved position, above the title page
// just pushed. The resume helper of the player fills the hook; until then a resume
// stops at the title page.
struct SeenPlayHelper {
    using OnError = std::function<void(const QString &message)>;
    using ContinueWatch = std::function<QCoro::Task<void>(KivorelDetailRef title, seen::Result entry, OnError onError)>;
    static inline ContinueWatch continueWatchFromSeen;
};

} // namespace kivorel
