/*
 * Flattens seasons and episodes into tiles for the list views. The first record of a season stands
 * for the whole season: it gives the name, the seen mark and the episode links. showTiles then
 * hands the tiles to assignRows, which compares them with the rows on show and touches only those
 * that differ.
 */
#include "data/models/series_tiles.h"

#include "data/models/record_list_assign.h"

namespace kivorel {

namespace {
QString textOf(const title::Text &t) { return t ? QString::fromStdString(*t) : QString(); }
} // namespace

std::vector<SeriesTile> seasonTiles(const SeasonList &seasons, const QString &cover, int current)
{
    std::vector<SeriesTile> out;
    out.reserve(seasons.size());
    for (std::size_t i = 0; i < seasons.size(); ++i) {
        // A season without records still gets a tile, unnamed and unseen, so that a tile's row
        // stays equal to its season index.
        const title::SeriesOnlinePlay *first = seasons[i].empty() ? nullptr : &seasons[i].front();
        SeriesTile tile;
        tile.name = first ? textOf(first->seasonName) : QString();
        tile.seen = first && first->seen.value_or(false);
        tile.cover = cover;
        // The default of -1 equals no index, so no tile is marked.
        tile.current = int(i) == current;
        out.push_back(std::move(tile));
    }
    return out;
}

std::vector<SeriesTile> episodeTiles(const std::vector<title::SeriesOnlinePlay> &season, const QString &cover)
{
    std::vector<SeriesTile> out;
    if (season.empty())
        return out;
    const auto &links = season.front().playLink;
    out.reserve(links.size());
    for (std::size_t e = 0; e < links.size(); ++e) {
        SeriesTile tile;
        // Numbered by position from 1: the link at index 0 is labelled "قسمت 1".
        tile.label = QStringLiteral("قسمت ") + QString::number(e + 1);
        tile.seen = links[e].seen.value_or(false);
        tile.cover = cover;
        out.push_back(std::move(tile));
    }
    return out;
}

void showTiles(SeriesTilesModel &model, std::vector<SeriesTile> tiles) { assignRows(model, std::move(tiles)); }

} // namespace kivorel
