#include "repositories/watchlist/seen_play_helper.h"

#include "json/record.h"
#include "pages/page_registry.h"
#include "repositories/details/online_play_fetch.h"

#include <QDebug>

namespace kivorel {

namespace {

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

} // namespace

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
        applyOnlinePlayToTitle(play, *title);
        result.outcome = Outcome::Copied;
        if (!seasonIndex || !episodeIndex)
            return result;
        // The caller's indexes may come from another list than the one just copied.
        const auto &seasons = title->seriesOnlinePlay;
        const bool seasonOk = *seasonIndex >= 0 && std::size_t(*seasonIndex) < seasons.size();
        const bool episodeOk = seasonOk && !seasons[std::size_t(*seasonIndex)].empty() && *episodeIndex >= 0
                               && std::size_t(*episodeIndex) < seasons[std::size_t(*seasonIndex)].front().playLink.size();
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
