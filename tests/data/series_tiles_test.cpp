// The season and episode tiles of every series view, from the title record as the
// streaming record leaves it.
#include "data/models/kivorel_detail_model.h"
#include "data/models/online_play_model.h"
#include "data/models/series_tiles.h"
#include "data/repositories/details/online_play_fetch.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace kivorel;
using Json = nlohmann::json;

namespace {

// One version of a season: its first `seen` episodes watched.
Json tileSeason(const char *name, int episodes, int seen = 0, bool seasonSeen = false)
{
    // An episode counts as watched while its index is below the count, so tileSeason("یک", 4, 2)
    // marks episodes 0 and 1 and leaves 2 and 3 unwatched.
    Json links = Json::array();
    for (int e = 0; e < episodes; ++e)
        links.push_back({{"url", "http://kivorel.fake/" + std::to_string(e) + ".mp4"}, {"seen", e < seen}});
    // A season is a list of versions, here with one entry, so the result nests straight into a
    // record's list of seasons. The season's own mark is passed apart from the episode marks, and
    // the two may disagree.
    return Json::array({{{"seasonName", name}, {"type", "subtitle"}, {"playLink", links}, {"seen", seasonSeen}}});
}

struct Tiles {
    std::vector<QString> seasons; // names; "*" marks a watched season, "^" the one playing
    std::vector<int> episodes; // the episode tiles of each season
    std::vector<bool> firstSeen; // the first episode tile's mark, per season with episodes
};

// Runs both tile builders over one record and flattens the result into plain lists that a case can
// spell out. What holds for all tiles, such as the cover handed through unchanged, is checked here
// and not in the table.
Tiles tilesOf(const KivorelDetailModel &record, int current)
{
    Tiles out;
    for (const SeriesTile &t : seasonTiles(record.seriesOnlinePlay, QStringLiteral("i.jpg"), current)) {
        EXPECT_EQ(t.cover, "i.jpg");
        // The watched mark is written before the playing one, so a season that is both would read
        // as its name followed by "*^".
        out.seasons.push_back(t.name + (t.seen ? "*" : "") + (t.current ? "^" : ""));
    }
    for (const auto &s : record.seriesOnlinePlay) {
        const auto episodes = episodeTiles(s, QStringLiteral("c.jpg"));
        out.episodes.push_back(int(episodes.size()));
        for (std::size_t e = 0; e < episodes.size(); ++e) {
            // Labels count from 1 while the index counts from 0: the tile at index 0 carries the
            // number 1.
            EXPECT_EQ(episodes[e].label, QStringLiteral("قسمت ") + QString::number(e + 1));
            EXPECT_EQ(episodes[e].cover, "c.jpg");
            EXPECT_TRUE(episodes[e].name.isEmpty() && !episodes[e].current);
        }
        // A season without episodes adds nothing here, so this list can be shorter than the list
        // of counts: counts {2, 0} go with a single mark.
        if (!episodes.empty())
            out.firstSeen.push_back(episodes.front().seen);
    }
    return out;
}

TEST(SeriesTiles, SeasonsAndEpisodesFromTheRecords)
{
    struct Case {
        const char *name;
        Json title; // the title record's seasons
        std::optional<Json> streaming; // the streaming record's, once it came
        // Zero-based position of the season playing. An index past the last season is allowed and
        // marks no tile, as with 2 for one season or 5 for two.
        int current;
        std::vector<QString> seasons;
        std::vector<int> episodes;
        std::vector<bool> firstSeen;
    };
    // The first case has a season marked as watched with one of its three episodes seen, which
    // shows that the tile takes the season's own mark and does not derive it from the episodes.
    const Case cases[] = {
        {"no streaming record: the title record's own seasons",
         Json::array({tileSeason("اول", 3, 1, true), tileSeason("دوم", 2)}),
         std::nullopt,
         1,
         {"اول*", "دوم^"},
         {3, 2},
         {true, false}},
        {"an empty season: a tile without a name and no episode",
         Json::array({tileSeason("اول", 2), Json::array()}),
         std::nullopt,
         0,
         {"اول^", ""},
         {2, 0},
         {false}},
        {"a season without episodes", Json::array({tileSeason("اول", 0)}), std::nullopt, 0, {"اول^"}, {0}, {}},
        {"fewer seasons in the streaming record than in the title record",
         Json::array({tileSeason("1", 2), tileSeason("2", 2), tileSeason("3", 2)}),
         Json::array({tileSeason("یک", 4, 2)}),
         2,
         {"یک"},
         {4},
         {true}},
        {"more seasons in the streaming record",
         Json::array({tileSeason("1", 2)}),
         Json::array({tileSeason("1", 2), tileSeason("2", 1, 0, true)}),
         5,
         {"1", "2*"},
         {2, 1},
         {false, false}},
        {"no seasons at all", Json::array(), std::nullopt, 0, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KivorelDetailModel record = KivorelDetailModel::fromJson(
            {{"postID", 77}, {"title", "t"}, {"type", "series"}, {"series_online_play", c.title}});
        // The streaming seasons replace the title's list as a whole, with no merging by position:
        // three title seasons and one streaming season leave one tile.
        if (c.streaming)
            applyOnlinePlayToTitle(OnlinePlayModel::fromJson({{"ok", true}, {"series_online_play", *c.streaming}}),
                                   record);
        const Tiles t = tilesOf(record, c.current);
        EXPECT_EQ(t.seasons, c.seasons);
        EXPECT_EQ(t.episodes, c.episodes);
        EXPECT_EQ(t.firstSeen, c.firstSeen);
    }
}

// Showing new tiles changes only the rows that differ: the view keeps the others.
TEST(SeriesTiles, ShowingTilesChangesRowsNeverResets)
{
    SeriesTilesModel model;
    // The spies are attached before the first tiles are shown, so a reset during the initial
    // filling would be counted too.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    const Json three = Json::array({tileSeason("1", 1), tileSeason("2", 1), tileSeason("3", 1)});
    const auto record = KivorelDetailModel::fromJson(
        {{"postID", 77}, {"title", "t"}, {"type", "series"}, {"series_online_play", three}});
    showTiles(model, seasonTiles(record.seriesOnlinePlay, {}, 0));
    showTiles(model, seasonTiles(record.seriesOnlinePlay, {}, 0));
    EXPECT_EQ(changed.size(), 0) << "the same tiles again";
    showTiles(model, seasonTiles(record.seriesOnlinePlay, {}, 1));
    // The spy counts signals, not rows, so the two rows must be announced by two separate signals.
    // Season 0 loses its mark and season 1 gains it, while season 2 stays silent.
    EXPECT_EQ(changed.size(), 2) << "the season playing moved: its old and new tiles";
    showTiles(model, {});
    // Three signals for three rows: the rows leave one at a time.
    EXPECT_EQ(removed.size(), 3);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(resets.size(), 0);
}

} // namespace
