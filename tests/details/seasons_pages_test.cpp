// The seasons and episodes pages' controllers: tiles, the episode's "/player" arguments
// and the "lastEpisode" jumps.
#include "details/seasons/seasons_controller.h"

#include "core/json/record.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "details/details_module.h"
#include "title_fixture.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::details;
using namespace kivorel::test;

namespace {

// Every test in the process shares this one container, so screens opened by an earlier test
// outlive it. The screen counts of 2 below hold because SetUp starts each test from home alone.
state::ProviderContainer &seasonsContainer() { return state::ProviderContainer::instance(); }

// A season as the routes carry it: SeriesOnlinePlay gadgets.
QVariantList seasonVariant(const Json &versions)
{
    // A season is a list with one entry per version, each entry carrying that version's own
    // episodes. No versions gives an empty list, which the tests use as a season without records.
    QVariantList out;
    for (const auto &v : versions)
        out.push_back(QVariant::fromValue(title::SeriesOnlinePlay::fromJson(v)));
    return out;
}

// Watches two ways out of the pages: the seasons controller adds a screen to the notifier, read
// through screens(), while the episodes controller pushes a route, which lands in m_pushed. A test
// can thus tell opening a season from playing an episode.
class SeasonsPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        details::install();
        test::registerHomePageStandIn();
        screens().addScreen(ScreenSpec::home(), true);
        // The hook sits in a singleton but captures this fixture, so it must be taken out again in
        // TearDown; left in place, a later push would write into a destroyed m_pushed.
        pages::Navigation::instance().push = [this](const QString &name, const QVariant &args) {
            m_pushed.push_back({name, args.toMap()});
            return true;
        };
        m_record = std::make_shared<KivorelDetailModel>(KivorelDetailModel::fromJson(titleJson()));
    }
    void TearDown() override { pages::Navigation::instance().push = {}; }
    static ScreensNotifier &screens() { return *seasonsContainer().read(screensProvider); }

    struct Pushed {
        QString route;
        QVariantMap args;
    };
    std::vector<Pushed> m_pushed;
    // A shared pointer, so the comparisons with "allData" below check that the very same record
    // travels along, not an equal copy.
    KivorelDetailRef m_record;
};

} // namespace

TEST_F(SeasonsPagesTest, SeasonTilesAndTheEpisodesPageTheyOpen)
{
    SeasonsPageController seasons;
    // Three kinds of season in one list: two versions marked seen, one version, and no version.
    // The empty one still takes its tile, so the index of a tile stays the index of its season.
    seasons.setSeries({seasonVariant(season(4, "اول", 2, {}, true)), seasonVariant(season(3, "دوم")), QVariantList{}});
    seasons.setProperty("movieName", QStringLiteral("Dark"));
    seasons.setProperty("coverURL", QStringLiteral("http://kivorel.fake/c.jpg"));
    seasons.setProperty("imageURL", QStringLiteral("http://kivorel.fake/i.jpg"));
    seasons.setProperty("postID", QStringLiteral("77"));
    seasons.setProperty("allData", QVariant::fromValue(m_record));

    const auto &tiles = seasons.tiles()->rows();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].name, "اول");
    EXPECT_TRUE(tiles[0].seen) << "the darker layer and the watched mark";
    EXPECT_FALSE(tiles[1].seen) << "\"seen\" false or absent: the lighter one";
    EXPECT_EQ(tiles[2].name, "") << "a season without records";

    seasons.openSeason(1);
    ASSERT_EQ(screens().lenghtOfScreens(), 2);
    const QVariantMap args = screens().state().back().arguments;
    EXPECT_EQ(args.value("seasonIndex").toString(), "1");
    EXPECT_FALSE(args.value("lastEpisode").toBool());
    EXPECT_EQ(args.value("movieName").toString(), "Dark");
    EXPECT_EQ(args.value("coverURL").toString(), "http://kivorel.fake/c.jpg");
    EXPECT_EQ(args.value("postID").toString(), "77");
    // One entry because season 1 was built with a single version; the size counts versions, not
    // the three episodes.
    EXPECT_EQ(args.value("series").toList().size(), 1);
    EXPECT_EQ(recordOfVariant(args.value("allData")), m_record);
    EXPECT_TRUE(m_pushed.empty()) << "the seasons page never plays";

    seasons.openSeason(2);
    EXPECT_TRUE(screens().state().back().arguments.value("series").toList().isEmpty())
        << "an empty season gets an empty episodes page";
}

// Clicking the third episode of the second season; an episode at 754 seconds.
TEST_F(SeasonsPagesTest, EpisodeOpensThePlayerAtItsPlace)
{
    EpisodesPageController episodes;
    // The list gives a place in seconds for each episode, so only the third, index 2, has one to
    // resume from.
    episodes.setSeries(seasonVariant(season(3, "دوم", 2, {0, 0, 754}, false)));
    episodes.setProperty("movieName", QStringLiteral("Dark"));
    episodes.setProperty("postID", QStringLiteral("77"));
    episodes.setProperty("seasonIndex", QStringLiteral("1"));
    episodes.setProperty("allData", QVariant::fromValue(m_record));
    EXPECT_EQ(episodes.title(), "Dark - فصل دوم");
    const auto &tiles = episodes.tiles()->rows();
    ASSERT_EQ(tiles.size(), 3u);
    // Labels count from 1 and indexes from 0: the tile at index 2 reads 3, while "startIndex"
    // below stays 2.
    EXPECT_EQ(tiles[2].label, "قسمت 3");
    EXPECT_TRUE(tiles[0].seen);
    EXPECT_FALSE(tiles[1].seen);

    episodes.playEpisode(2);
    ASSERT_EQ(m_pushed.size(), 1u);
    EXPECT_EQ(m_pushed[0].route, "/player");
    const QVariantMap &a = m_pushed[0].args;
    EXPECT_EQ(a.value("startIndex").toLongLong(), 2);
    EXPECT_EQ(a.value("seasonIndex").toString(), "1");
    EXPECT_EQ(a.value("startFrom").toString(), "754");
    EXPECT_EQ(a.value("movieName").toString(), "Dark");
    EXPECT_EQ(a.value("postID").toString(), "77");
    EXPECT_EQ(a.value("data").toList().size(), 2) << "the whole season, every version";
    EXPECT_TRUE(a.contains("forceURL"));
    EXPECT_EQ(a.value("allData").value<KivorelDetailRef>(), m_record);

    episodes.playEpisode(1);
    EXPECT_EQ(m_pushed.back().args.value("startFrom").toString(), "0") << "no current_time";
    // Index 3 is one past the last of three episodes and is ignored, so the count stays at the two
    // plays before it.
    episodes.playEpisode(3);
    EXPECT_EQ(m_pushed.size(), 2u) << "no such episode";
}

TEST_F(SeasonsPagesTest, LastEpisodeJumps)
{
    // Seasons: straight to the last season's episodes, which wait for a click.
    SeasonsPageController seasons;
    seasons.setSeries({seasonVariant(season(2, "1")), seasonVariant(season(2, "2")), seasonVariant(season(2, "3"))});
    seasons.setProperty("lastEpisode", true);
    seasons.setProperty("allData", QVariant::fromValue(m_record));
    seasons.start();
    // The second start() must do nothing, or the same season would be stacked again and the count
    // would be 3.
    seasons.start();
    ASSERT_EQ(screens().lenghtOfScreens(), 2) << "once";
    EXPECT_EQ(screens().state().back().arguments.value("seasonIndex").toString(), "2");
    // The flag is not handed on. If it were, the episodes page would start playing by itself, as
    // the last part of this test shows.
    EXPECT_FALSE(screens().state().back().arguments.value("lastEpisode").toBool());
    EXPECT_TRUE(m_pushed.empty());

    SeasonsPageController none;
    none.setProperty("lastEpisode", true);
    none.start();
    EXPECT_EQ(screens().lenghtOfScreens(), 2) << "no season opens nothing";

    // Episodes: the last of 10 plays without a click.
    EpisodesPageController episodes;
    // Ten episodes with only the last one begun: the jump has to pick index 9 and take its 33
    // seconds along.
    episodes.setSeries(seasonVariant(season(10, "1", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 33})));
    episodes.setProperty("seasonIndex", QStringLiteral("0"));
    episodes.setProperty("lastEpisode", true);
    episodes.start();
    ASSERT_EQ(m_pushed.size(), 1u);
    EXPECT_EQ(m_pushed[0].args.value("startIndex").toLongLong(), 9);
    EXPECT_EQ(m_pushed[0].args.value("startFrom").toString(), "33");

    EpisodesPageController empty;
    empty.setSeries({});
    empty.setProperty("lastEpisode", true);
    empty.start();
    EXPECT_EQ(m_pushed.size(), 1u) << "a season without episodes opens nothing";
    EXPECT_EQ(empty.tiles()->rowCount(), 0);
    // With neither a movie name nor a season to name, just the fixed middle part of the title
    // remains.
    EXPECT_EQ(empty.title(), " - فصل ");
}

TEST_F(SeasonsPagesTest, SeasonsFromMapsAsTheServiceSendsThem)
{
    QVariantList maps;
    for (const auto &v : season(2, "اول"))
        maps.push_back(record::toVariant(v));
    // An entry that is not a map is dropped without failing the rest: two entries go in, one
    // season version comes out.
    maps.push_back(QStringLiteral("not a season"));
    const auto s = seasonFromVariant(maps);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].seasonName, "اول");
    EXPECT_EQ(s[0].playLink.size(), 2u);
    // A variant holding something other than a record gives null, so callers have to check before
    // using it.
    EXPECT_EQ(recordOfVariant(QVariant(5)), nullptr);
}
