#pragma once

#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_seen_model.h"
#include "data/models/online_play_model.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// What the title page shows of a title record, worked out apart from any view.
namespace kivorel::details {

// "title", a blank and the first release's name; the title alone without a release.
QString headingOf(const KivorelDetailModel &record);

// The comments badge: none for an absent or empty count, "99+" from 100, else the
// whole number (0 for a text that is not one).
std::optional<QString> commentBadge(const title::Text &count);

struct MenuRow {
    QString label;
    QString icon;
    int section = 0;
    int position = 0; // entrance order; hidden rows keep their place
    std::optional<QString> badge;
};
// The menu in its order; collection and users' lists only when they have content.
std::vector<MenuRow> menuRows(const KivorelDetailModel &record);

struct Rating {
    QString value;
    QString suffix;
    QString caption;
};
Rating imdbRating(const KivorelDetailModel &record);
Rating serviceRating(const KivorelDetailModel &record);

struct ActionRow {
    bool play = false;
    QString playLabel;
    bool continueWatching = false;
    bool newEpisode = false;
    bool inWishlist = false;
};
ActionRow actionRow(const KivorelDetailModel &record, bool hasHistoryEntry);

// The first seven suggestions, each a card: {film, item}.
QVariantList suggestionCards(const KivorelDetailModel &record);
QVariantList collectionCards(const KivorelDetailModel &record);

// The category the genre page gets for a genre chip.
QString genreCategory(const title::Genre &genre);

// The information section: fact cells three to a line, then the people and the dubbing staff.
struct FactCell {
    QString label;
    QString value; // cut to 10 characters and "..."
    QString icon;
};
struct Information {
    std::vector<std::vector<FactCell>> lines; // each line has 3 cells; empty cells have no label
    bool director = false;
    bool cast = false;
    QString dubbingAgents; // empty: no row
};
QString cutValue(const QString &value);
Information informationOf(const KivorelDetailModel &record);

// Where continue watching resumes a series: season and episode indexes of the streaming
// record, and the start as text. Throws std::runtime_error when the history's season
// or part is not a whole number, or the chosen season has no version or no episode.
struct ResumePlace {
    int season = 0;
    int episode = 0;
    QString startFrom;
};
ResumePlace resumePlace(const OnlinePlayModel &play, const std::optional<seen::Result> &entry);

// The newest episode of the record's last season; none when there is no season or the
// first version of the last season has no episode link.
struct EpisodePlace {
    int season = 0;
    int episode = 0;
};
std::optional<EpisodePlace> newestEpisode(const KivorelDetailModel &record);

// The saved place of an episode of the record's seasons as decimal text, "0" without one.
QString episodeStart(const std::vector<title::SeriesOnlinePlay> &season, int episode);

} // namespace kivorel::details
