#pragma once

#include "models/kivorel_detail_model.h"
#include "player/media_choice.h"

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

// "startFrom": whole seconds as decimal text. None when absent or not a whole number >= 0.
std::optional<qint64> startFromSeconds(const QVariant &value, bool *malformed = nullptr);

} // namespace kivorel
