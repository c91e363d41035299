#pragma once

#include "data/models/kivorel_detail_model.h"
#include "data/models/record_list_model.h"

#include <QString>

#include <vector>

namespace kivorel {

// One tile of a season or an episode list: the title page's choosers, the play page's
// panels and the seasons and episodes pages all draw these. A tile's place is its row.
struct SeriesTile {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool seen MEMBER seen)
    Q_PROPERTY(QString cover MEMBER cover)
    Q_PROPERTY(bool current MEMBER current)
public:
    QString name; // a season's name; empty for a season without records
    QString label; // an episode's "قسمت N"
    bool seen = false;
    QString cover;
    bool current = false; // the season playing

    friend bool operator==(const SeriesTile &, const SeriesTile &) = default;
};

using SeriesTilesModel = RecordListModel<SeriesTile>;
using SeasonList = std::vector<std::vector<title::SeriesOnlinePlay>>;

// One tile per season, named and marked by its first record; `current` is the index of
// the season playing (none when out of range).
std::vector<SeriesTile> seasonTiles(const SeasonList &seasons, const QString &cover = {}, int current = -1);

// One tile per episode of a season's first record; none for a season without records.
std::vector<SeriesTile> episodeTiles(const std::vector<title::SeriesOnlinePlay> &season, const QString &cover = {});

// The model shows these tiles: rows that stay keep their delegates.
void showTiles(SeriesTilesModel &model, std::vector<SeriesTile> tiles);

} // namespace kivorel
