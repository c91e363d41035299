/*
 * Reads the streaming answer, keeps the state of one title's fetch and copies a finished record
 * into the title. A fetch runs begin(), then finish() with the answer or fail() with an exception;
 * both check the ticket before they touch m_value. finish() hands a reader's error to fail(), so a
 * bad answer ends as the Error state and does not reach the caller.
 */
#include "data/repositories/details/online_play_fetch.h"

#include "core/json/fetch_error.h"

namespace kivorel {

json::Json onlinePlayBody(std::string_view postId) { return json::Json{{"post_id", std::string(postId)}}; }

OnlinePlayModel onlinePlayFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        throw json::FetchError(kOnlinePlayFailed);
    return OnlinePlayModel::fromJson(answer->body);
}

// Makes earlier tickets stale: after two calls the tickets are 1 and 2, and finish(1, answer)
// returns false without a change.
FetchTicket::Id OnlinePlayState::begin()
{
    m_value = Loading{};
    return m_tickets.begin();
}

bool OnlinePlayState::finish(FetchTicket::Id ticket, const json::MaybeAnswer &answer)
{
    if (!m_tickets.isCurrent(ticket))
        return false;
    try {
        m_value = onlinePlayFromAnswer(answer);
    } catch (...) {
        return fail(ticket, std::current_exception());
    }
    return true;
}

// The error must hold an exception, because rethrowing a null pointer is undefined. Rethrowing
// gives access to what(); an exception not derived from std::exception keeps the text "unknown
// error".
bool OnlinePlayState::fail(FetchTicket::Id ticket, std::exception_ptr error)
{
    if (!m_tickets.isCurrent(ticket))
        return false;
    std::string text = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = e.what();
    } catch (...) {
    }
    m_value = Error{std::move(error), std::move(text)};
    return true;
}

// Fills one side only, chosen by isSeries(): a series leaves the movie items as they were, a film
// the series items. The lists are cleared first, so applying a record twice gives no duplicates.
void applyOnlinePlayToTitle(const OnlinePlayModel &play, KivorelDetailModel &title)
{
    if (title.isSeries()) {
        title.seriesOnlinePlay.clear();
        title.seriesOnlinePlay.reserve(play.seriesOnlinePlay.size());
        for (const auto &season : play.seriesOnlinePlay) {
            // Added even for a season without versions, so that season indexes stay the same in
            // both records.
            auto &versions = title.seriesOnlinePlay.emplace_back();
            versions.reserve(season.size());
            for (const auto &v : season) {
                title::SeriesOnlinePlay item{.seasonName = v.seasonName,
                                             .seasonQuality = v.seasonQuality,
                                             .type = v.type,
                                             .playLink = {},
                                             .faVtt = v.faVtt,
                                             .access = v.access,
                                             .seen = v.seen,
                                             .currentTime = {},
                                             .enVtt = v.enVtt};
                item.playLink.reserve(v.playLink.size());
                for (const auto &p : v.playLink)
                    item.playLink.push_back({.seen = p.seen, .url = p.url, .currentTime = p.currentTime});
                versions.push_back(std::move(item));
            }
        }
        return;
    }
    title.moviesOnlinePlay.clear();
    title.moviesOnlinePlay.reserve(play.moviesOnlinePlay.size());
    for (const auto &m : play.moviesOnlinePlay)
        title.moviesOnlinePlay.push_back({.access = m.access,
                                          .enVtt = m.enVtt,
                                          .faVtt = m.faVtt,
                                          .file = m.file,
                                          .part = m.part,
                                          .postID = m.postID,
                                          .quality = m.quality,
                                          .season = m.season,
                                          .type = m.type});
    title.movieOnlinePlayCurrentTime = play.movieOnlinePlayCurrentTime;
}

} // namespace kivorel
