// The play page's season and episode panels, without a page or a player.
#include "playback/play/play_panels.h"

#include "core/pages/page_registry.h"
#include "data/models/kivorel_detail_model.h"
#include "test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;

namespace {

// Returns a shared reference because that is what openSeasons takes; a null one there means that
// no title record is known.
KivorelDetailRef panelsTitle(const char *name)
{
    const QString text = test::readFile(QStringLiteral(KIVOREL_TEST_DATA_DIR "/play/") + QLatin1String(name));
    return std::make_shared<KivorelDetailModel>(
        KivorelDetailModel::fromJson(nlohmann::json::parse(text.toStdString())));
}

// Replaces the process-wide navigation hook with one that records the route and its arguments and
// accepts them. The hook captures this fixture, so TearDown has to clear it, or a later test could
// call into a destroyed object.
class PlayPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages::Navigation::instance().replace = [this](const QString &name, const QVariant &args) {
            route = name;
            arguments = args.toMap();
            return true;
        };
    }
    void TearDown() override { pages::Navigation::instance().replace = {}; }

    PlayPanels panels;
    QString route;
    QVariantMap arguments;
};

TEST_F(PlayPanelsTest, PanelsListTheRecordAndAnEpisodeTileReplacesTheRoute)
{
    panels.openSeasons({panelsTitle("series.json"), 0, QStringLiteral("Series"), QStringLiteral("901")});
    EXPECT_TRUE(panels.seasonPanelOpen());
    const auto &seasons = panels.seasonTiles()->rows();
    ASSERT_EQ(seasons.size(), 2u);
    EXPECT_TRUE(seasons[0].current);
    EXPECT_FALSE(seasons[1].current);

    // The record has two seasons, so index 5 is ignored and no episode panel opens.
    panels.chooseSeason(5); // out of range
    EXPECT_FALSE(panels.episodePanelOpen());
    panels.chooseSeason(1);
    EXPECT_TRUE(panels.episodePanelOpen());
    EXPECT_TRUE(panels.seasonPanelOpen());
    // The title counts from one: season index 1 is shown as 2.
    EXPECT_EQ(panels.episodePanelTitle(), QStringLiteral("فصل 2"));
    ASSERT_EQ(panels.episodeTiles()->rowCount(), 2);
    // Two tiles make 1 the last valid index; 2 is refused with false.
    EXPECT_FALSE(panels.chooseEpisode(2));
    ASSERT_TRUE(panels.chooseEpisode(1));
    EXPECT_EQ(route, QStringLiteral("/player"));
    EXPECT_EQ(arguments[QStringLiteral("startIndex")].toLongLong(), 1);
    EXPECT_EQ(arguments[QStringLiteral("seasonIndex")].toString(), QStringLiteral("1"));
    EXPECT_EQ(arguments[QStringLiteral("startFrom")].toString(), QStringLiteral("0")) << "a link without a saved place";
    EXPECT_EQ(arguments[QStringLiteral("postID")].toString(), QStringLiteral("901"));
    EXPECT_EQ(arguments[QStringLiteral("movieName")].toString(), QStringLiteral("Series"));
    EXPECT_EQ(arguments[QStringLiteral("data")].toList().size(), 1);
}

// Without the title record there is nothing to list; once the page is released nothing
// opens, and without a route stack an episode opens nothing.
TEST_F(PlayPanelsTest, NoRecordReleasedOrNoRouteStack)
{
    panels.openSeasons({nullptr, 0, {}, {}});
    EXPECT_TRUE(panels.seasonPanelOpen()) << "the panel opens, empty";
    EXPECT_EQ(panels.seasonTiles()->rowCount(), 0);
    panels.chooseSeason(0);
    EXPECT_FALSE(panels.episodePanelOpen());
    panels.closeSeasonPanel();

    panels.openSeasons({panelsTitle("series.json"), 1, {}, {}});
    panels.chooseSeason(0);
    // Clearing the hook stands for an application without a route stack; the episode exists, but
    // choosing it returns false.
    pages::Navigation::instance().replace = {};
    EXPECT_FALSE(panels.chooseEpisode(0));

    panels.release();
    // Attached after release(), so it counts only what the calls below emit.
    QSignalSpy changed(&panels, &PlayPanels::changed);
    panels.closeEpisodePanel();
    panels.closeSeasonPanel();
    panels.openSeasons({panelsTitle("series.json"), 0, {}, {}});
    panels.chooseSeason(1);
    EXPECT_FALSE(panels.seasonPanelOpen());
    EXPECT_FALSE(panels.chooseEpisode(0));
    // Each closing still emits a change after the release, while openSeasons and chooseSeason are
    // ignored without one.
    EXPECT_EQ(changed.size(), 2) << "only the two closings";
}

} // namespace
