#pragma once

#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_seen_model.h"
#include "data/models/online_play_model.h"

#include <QObject>
#include <QPointer>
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

    static QString noAccessText() { return QStringLiteral("برای دسترسی به این بخش نیاز به اشتراک می باشد"); }
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }
    static QString checkConnectionText() { return QStringLiteral("اتصال اینترنت خود را بررسی نمایید"); }

    // Where a series resumes: the streaming record's "last_seen", else the history
    // entry's "season" and "part" (text that is not a whole number reads 0), each
    // clamped into the seasons and the first version's episodes. `playable` is false
    // when the chosen season has no version or no episode: nothing opens then.
    struct ContinuePosition {
        int episode = 0;
        int season = 0;
        QString startFrom = QStringLiteral("0");
        bool playable = true;
    };
    static ContinuePosition resolveContinuePosition(const KivorelDetailModel &title, const OnlinePlayModel &play,
                                                    const seen::Result &entry);

    // Resumes a title from the watch history at its saved position, above the title page
    // the caller has just pushed: fetches the streaming record (busy overlay meanwhile)
    // and opens "/player". A failed fetch gives onError the connection message. Nothing
    // happens after the fetch once `caller` (when given) is gone.
    static QCoro::Task<void> continueWatchFromSeen(KivorelDetailRef title, seen::Result entry, OnError onError,
                                                   QPointer<QObject> caller = {});

    // A history card's resume (the home row and the seen page): busy overlay, GET "single"
    // of the entry's post id; a title record pushes the title page (`openDetails`) and
    // resumes above it; anything else shows "خطای ناشناخته از سرور". Nothing follows once
    // `caller` is gone.
    static QCoro::Task<void> goToMovieOrSeries(seen::Result entry,
                                               std::function<void(const QString &postID)> openDetails,
                                               QPointer<QObject> caller);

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
                                             const std::optional<QString> &startFrom, std::optional<int> seasonIndex,
                                             std::optional<int> episodeIndex);

    // The "/player" arguments of one episode of the title record's seasons.
    static QVariantMap episodeArguments(const KivorelDetailRef &title, int seasonIndex, int episodeIndex,
                                        const QString &startFrom, const QString &postID);
};

} // namespace kivorel
