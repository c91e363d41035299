/*
 * Resumes a title from its history entry: fetches the title record, opens the details, fetches the
 * streaming data, picks the place to start and pushes the player page. goToMovieOrSeries hands
 * over to continueWatchFromSeen, which asks resolveContinuePosition for a series and ends in
 * applyOnlinePlayAndNavigate. The streaming data is copied into the title first, and the player's
 * arguments are then built from that title. A step that fails ends the run there, some with a
 * message and some with only a log line or nothing.
 */
#include "data/repositories/watchlist/seen_play_helper.h"

#include "core/json/record.h"
#include "core/pages/page_registry.h"
#include "core/state/provider_container.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "data/repositories/api_call.h"
#include "data/repositories/details/detail_fetch.h"
#include "data/repositories/details/online_play_fetch.h"
#include "data/repositories/details/online_play_provider.h"

#include <QDebug>

#include <algorithm>

namespace kivorel {

namespace {

// Returns false when no route function is installed; the caller then reports Copied instead of
// Opened, as the title has its streaming data by that time.
bool push(const QVariantMap &arguments)
{
    const auto &navigation = pages::Navigation::instance();
    if (!navigation.push) {
        qDebug().noquote() << "No route stack to open the play page";
        return false;
    }
    return navigation.push(QStringLiteral("/player"), arguments);
}

QString titleText(const KivorelDetailModel &title) { return QString::fromStdString(title.title.value_or("")); }

// A history value as a whole number; absent or anything else reads 0.
long long wholeOr0(const std::optional<std::string> &text)
{
    if (!text)
        return 0;
    bool ok = false;
    // toLongLong accepts no fraction: "12" gives 12, while "12.5" and an empty text give 0.
    const long long n = QString::fromStdString(*text).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// The inner max keeps the range valid for an empty list, where `last` is -1: std::clamp is
// undefined when the upper bound lies below the lower one. The value is narrowed to int only after
// it has been limited, so a huge stored number cannot wrap. A value of 7 with a last index of 3
// gives 3.
int clampTo(long long value, long long last)
{
    return int(std::clamp<long long>(value, 0, std::max<long long>(0, last)));
}

} // namespace

// The title must be set and `seasonIndex` must lie within its seriesOnlinePlay, as neither is
// checked here; applyOnlinePlayAndNavigate does so before it calls. "data" carries the whole
// season and "startIndex" the episode in it. The season index travels as text, the episode index
// as a number.
QVariantMap SeenPlayHelper::episodeArguments(const KivorelDetailRef &title, int seasonIndex, int episodeIndex,
                                             const QString &startFrom, const QString &postID)
{
    const auto &season = title->seriesOnlinePlay[std::size_t(seasonIndex)];
    return {{QStringLiteral("data"), record::toQml<QVariantList>(season)},
            {QStringLiteral("startIndex"), qlonglong(episodeIndex)},
            {QStringLiteral("movieName"), titleText(*title)},
            {QStringLiteral("forceURL"), QVariant()},
            {QStringLiteral("startFrom"), startFrom},
            {QStringLiteral("seasonIndex"), QString::number(seasonIndex)},
            {QStringLiteral("postID"), postID},
            {QStringLiteral("allData"), QVariant::fromValue(title)}};
}

// The place comes from one source as a whole: the streaming record's lastSeen if there is one,
// otherwise the history entry. Season and episode are never mixed from both. Indexes beyond the
// lists are pulled back instead of refused: with 3 seasons, a stored season of 5 becomes 2. The
// start time is passed on unchanged.
SeenPlayHelper::ContinuePosition SeenPlayHelper::resolveContinuePosition(const KivorelDetailModel &title,
                                                                         const OnlinePlayModel &play,
                                                                         const seen::Result &entry)
{
    ContinuePosition place;
    const auto &seasons = play.seriesOnlinePlay;
    if (!title.isSeries() || seasons.empty())
        return place;
    const long long lastSeason = static_cast<long long>(seasons.size()) - 1;
    // Counts the episodes of the season's first version; a season without versions has 0. The
    // index is not checked, so the season has to be clamped before this is called.
    const auto episodesOf = [&seasons](int season) -> long long {
        const auto &versions = seasons[std::size_t(season)];
        return versions.empty() ? 0 : static_cast<long long>(versions.front().playLink.size());
    };
    if (play.lastSeen) {
        place.season = clampTo(play.lastSeen->season, lastSeason);
        // The season is settled first, because its episode count limits the part. With 8 episodes
        // a stored part of 12 becomes 7.
        place.episode = clampTo(play.lastSeen->part, episodesOf(place.season) - 1);
        place.startFrom = QString::number(play.lastSeen->currentTime);
    } else {
        place.season = clampTo(wholeOr0(entry.season), lastSeason);
        place.episode = clampTo(wholeOr0(entry.part), episodesOf(place.season) - 1);
        place.startFrom = entry.currentTime ? QString::fromStdString(*entry.currentTime) : QStringLiteral("0");
    }
    // An episode index of 0 can mean the first episode or none at all; this flag tells the two
    // apart.
    place.playable = episodesOf(place.season) > 0;
    return place;
}

// Takes its arguments by value, since the entry, the callback and the pointer are still needed
// after the request has been awaited.
QCoro::Task<void> SeenPlayHelper::goToMovieOrSeries(seen::Result entry,
                                                    std::function<void(const QString &postID)> openDetails,
                                                    QPointer<QObject> caller)
{
    const QString postID = entry.postID ? QString::fromStdString(*entry.postID) : QString();
    BusyOverlay::instance().show();
    json::MaybeAnswer answer;
    try {
        auto request = apiGet(kivorelDetailPath(postID.toStdString()));
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        // The HTTP core has shown what it shows for its own errors.
        qDebug().noquote() << "Resume failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    // A caller is required here: one that was null from the start ends the run as well, unlike in
    // continueWatchFromSeen.
    if (!caller)
        co_return;
    // Stays null for a missing answer, a body that is not an object and a record that cannot be
    // read, so one error branch serves all three.
    KivorelDetailRef title;
    if (answer && answer->body.is_object()) {
        try {
            title = kivorelDetailFromAnswer(std::move(answer));
        } catch (const std::exception &e) {
            qDebug().noquote() << "Title record refused: " + QString::fromUtf8(e.what());
        }
    }
    if (!title) {
        BusyOverlay::instance().dismiss();
        SnackMixin::instance().showError(unknownErrorText());
        co_return;
    }
    // Runs before the streaming data is fetched, so the details are opened even when there turns
    // out to be nothing to resume.
    openDetails(postID);
    auto resume = continueWatchFromSeen(
        title, std::move(entry), [](const QString &message) { SnackMixin::instance().showError(message); }, caller);
    co_await std::move(resume);
}

QCoro::Task<void> SeenPlayHelper::continueWatchFromSeen(KivorelDetailRef title, seen::Result entry, OnError onError,
                                                        QPointer<QObject> caller)
{
    // Tells a call made without a caller, which runs to its end, from one whose caller vanished
    // during the fetch, which stops.
    const bool hadCaller = !caller.isNull();
    const QString postID = entry.postID ? QString::fromStdString(*entry.postID) : QString();
    BusyOverlay::instance().show();
    // The shared pointer keeps the notifier alive during the await and for as long as `state`
    // below refers into it.
    const std::shared_ptr<OnlinePlayNotifier> notifier = state::ProviderContainer::instance().read(
        onlinePlayProvider(postID));
    auto fetch = notifier->fetchOnlinePlayData();
    co_await std::move(fetch);
    // Comes ahead of the checks, so none of the returns below leaves the overlay up.
    BusyOverlay::instance().dismiss();
    if ((hadCaller && !caller) || !title)
        co_return;
    const auto &state = notifier->state();
    // The fetch hands back no result, so its outcome is read from the state. An error is reported
    // to the user; a state still loading or without a value ends the run silently.
    if (state.hasError()) {
        qDebug().noquote() << "Error fetching online play data: " + state.errorText();
        if (onError)
            onError(checkConnectionText());
        co_return;
    }
    if (state.isLoading() || !state.hasValue())
        co_return;
    // A copy, so that a later change of the notifier's state cannot alter the data while the title
    // is filled and the page opened.
    const OnlinePlayModel play = state.value();
    if (title->isSeries()) {
        const ContinuePosition place = resolveContinuePosition(*title, play, entry);
        if (!place.playable) {
            // A season without episodes: nothing to open, and nothing wrong with the network.
            qDebug().noquote() << "No episode to resume in season" << place.season;
            co_return;
        }
        applyOnlinePlayAndNavigate(title, onError, play, postID, place.startFrom, place.season, place.episode);
        co_return;
    }
    const QString start = entry.currentTime ? QString::fromStdString(*entry.currentTime) : QStringLiteral("0");
    applyOnlinePlayAndNavigate(title, onError, play, postID, start, std::nullopt, std::nullopt);
}

// Checks run from data to access to range. An empty streaming list returns the untouched result
// before access is looked at, so no access message appears then, and a refused access leaves the
// title as it was. The outcome tells the caller how far the call got.
SeenPlayHelper::Result SeenPlayHelper::applyOnlinePlayAndNavigate(const KivorelDetailRef &title, const OnError &onError,
                                                                  const OnlinePlayModel &play, const QString &postID,
                                                                  const std::optional<QString> &startFrom,
                                                                  std::optional<int> seasonIndex,
                                                                  std::optional<int> episodeIndex)
{
    Result result;
    if (!title)
        return result;
    if (title->isSeries()) {
        if (play.seriesOnlinePlay.empty())
            return result;
        if (!play.access.seriesplayonline) {
            if (onError)
                onError(noAccessText());
            result.outcome = Outcome::NoAccess;
            return result;
        }
        // The title is changed from here on, whichever outcome follows. Without both indexes the
        // call stops after this copy and opens no player.
        applyOnlinePlayToTitle(play, *title);
        result.outcome = Outcome::Copied;
        if (!seasonIndex || !episodeIndex)
            return result;
        // The caller's indexes may come from another list than the one just copied.
        const auto &seasons = title->seriesOnlinePlay;
        // Each test guards the next: the season index is proven before it is used, and the season
        // must have a version before front() is called. With 8 episodes in the first version,
        // index 7 passes and 8 ends as OutOfRange.
        const bool seasonOk = *seasonIndex >= 0 && std::size_t(*seasonIndex) < seasons.size();
        const bool episodeOk = seasonOk && !seasons[std::size_t(*seasonIndex)].empty() && *episodeIndex >= 0
                               && std::size_t(*episodeIndex)
                                      < seasons[std::size_t(*seasonIndex)].front().playLink.size();
        if (!episodeOk) {
            qDebug().noquote() << "No episode" << *episodeIndex << "of season" << *seasonIndex << "to play";
            result.outcome = Outcome::OutOfRange;
            return result;
        }
        result.arguments = episodeArguments(title, *seasonIndex, *episodeIndex, startFrom.value_or(QStringLiteral("0")),
                                            postID);
        result.outcome = push(result.arguments) ? Outcome::Opened : Outcome::Copied;
        return result;
    }
    // The film branch keeps the order of the series branch but needs no indexes: the whole film
    // list is passed, with a null "startIndex" and no "seasonIndex".
    if (play.moviesOnlinePlay.empty())
        return result;
    if (!play.access.movieplayonline) {
        if (onError)
            onError(noAccessText());
        result.outcome = Outcome::NoAccess;
        return result;
    }
    applyOnlinePlayToTitle(play, *title);
    // A film starts at the streaming record's own saved place, whatever the caller passed.
    result.arguments = {{QStringLiteral("data"), record::toQml<QVariantList>(title->moviesOnlinePlay)},
                        {QStringLiteral("startIndex"), QVariant()},
                        {QStringLiteral("movieName"), titleText(*title)},
                        {QStringLiteral("forceURL"), QVariant()},
                        {QStringLiteral("startFrom"), QString::number(play.movieOnlinePlayCurrentTime)},
                        {QStringLiteral("postID"), postID},
                        {QStringLiteral("allData"), QVariant::fromValue(title)}};
    result.outcome = push(result.arguments) ? Outcome::Opened : Outcome::Copied;
    return result;
}

} // namespace kivorel
