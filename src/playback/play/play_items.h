#pragma once

#include "data/models/kivorel_detail_model.h"
#include "playback/player/media_choice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace kivorel {

// The "data" argument of the play page: the film's files or one season's entries.
struct PlayItems {
    bool series = false;
    std::vector<title::MoviesOnlinePlay> films;
    std::vector<title::SeriesOnlinePlay> seasons;

    qsizetype size() const { return series ? qsizetype(seasons.size()) : qsizetype(films.size()); }
    QList<MediaVariant> variants() const;
};

// Reads the route's list: MoviesOnlinePlay / SeriesOnlinePlay gadgets, or maps
// keyed as the service's JSON. Mixed or unknown entries give an error text.
struct PlayItemsResult {
    PlayItems items;
    QString error;
};
PlayItemsResult playItemsFromVariant(const QVariantList &data);

MediaVariant variantOf(const title::MoviesOnlinePlay &film);
MediaVariant variantOf(const title::SeriesOnlinePlay &season);

// Episode addresses of a season entry in order; links without an address are left out.
QStringList episodeUrls(const title::SeriesOnlinePlay &season);

// A film's "file" as an address; none when it is not a non-empty text.
std::optional<QString> filmAddress(const title::MoviesOnlinePlay &film);

// A film's "fa_vtt" when it is a non-empty text; a season's "faVtt" entry at the episode.
std::optional<QString> filmCaptions(const title::MoviesOnlinePlay &film);
std::optional<QString> episodeCaptions(const title::SeriesOnlinePlay &season, int episode);

// The media an opening plays, chosen from the route's items by the wanted quality label
// and kind. Once a variant is chosen its quality code, kind and the qualities hold even
// when `error` then says why nothing opens.
struct MediaPick {
    QString error;
    bool chosen = false;
    QString qualityCode;
    std::optional<QString> kind;
    QStringList qualities;
    bool noLinks = false; // the episode's entry has no links: nothing to play, no fault
    std::optional<int> episode; // series: the start index clamped into the entry
    QStringList episodeUrls; // series
    QString address;
    std::optional<QString> captions;
    std::optional<QString> mediaList; // what the log lists
};
MediaPick pickMedia(const QVariantList &data, bool series, int startIndex, const QString &qualityLabel,
                    const QString &kind);

// "startFrom": whole seconds as decimal text. None when absent or not a whole number >= 0.
std::optional<qint64> startFromSeconds(const QVariant &value, bool *malformed = nullptr);

// Whether a position report shows the seek to the start place done: a seek past the end
// lands near the end, and a report or two of slack either way.
bool seekHasLanded(qint64 positionMs, qint64 targetMs, qint64 durationMs);

} // namespace kivorel
