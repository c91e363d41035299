#pragma once

#include "models/kivorel_detail_model.h"
#include "models/kivorel_seen_model.h"
#include "models/online_play_model.h"

#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kivorel {

// Turns a title's streaming record into the play page's arguments and opens "/player";
// resumes a title from the watch history.
struct SeenPlayHelper {
    using OnError = std::function<void(const QString &message)>;
    using ContinueWatch = std::function<QCoro::Task<void>(KivorelDetailRef title, seen::Result entry, OnError onError)>;
    // Resumes a title from the watch history at its saved position, above the title page
    // just pushed. The player's resume step fills the hook; until then a resume stops at
    // the title page.
    static inline ContinueWatch continueWatchFromSeen;

    static QString noAccessText() { return QStringLiteral("برای دسترسی به این بخش نیاز به اشتراک می باشد"); }

    // What applyOnlinePlayAndNavigate decided; the arguments are those pushed.
    enum class Outcome { Nothing, NoAccess, Copied, Opened, OutOfRange };
    struct Result {
        Outcome outcome = Outcome::Nothing;
        QVariantMap arguments;
    };

    // Copies a granted streaming record into the title record and, for a film or for a
    // series with both indexes, pushes "/player". The indexes are checked against the
    // copied seasons: a season or episode the streaming record does not hold opens nothing.
    static Result applyOnlinePlayAndNavigate(const KivorelDetailRef &title, const OnError &onError,
                                             const OnlinePlayModel &play, const QString &postID,
                                             const std::optional<QString> &startFrom,
                                             std::optional<int> seasonIndex, std::optional<int> episodeIndex);

    // The "/player" arguments of one episode of the title record's seasons.
    static QVariantMap episodeArguments(const KivorelDetailRef &title, int seasonIndex, int episodeIndex,
                                        const QString &startFrom, const QString &postID);
};

} // namespace kivorel
