// The download-links box, the downloads screen and the player's panels read right to left,
// place by place, in the real window; the seek bar's times and the caption size strip
// stay left to right. Opened by the pointer from the home page against the demo.
#include "playback/play/play_page_state.h"
#include "reading_order_fixture.h"

using namespace kivorel;
using namespace kivorel::test;
using Check = ReadingCheck;

namespace {

// Catalogue places of the demo: a dubbed, subtitled film; a dubbed series.
constexpr std::size_t kDubbedFilm = 0;
constexpr std::size_t kDubbedSeries = 1;

// Adds nothing to the fixture; it gives the test a suite name of its own. The free helpers below
// are not members, so they reach the fixture's statics by qualified name.
class PlaybackReadingOrder : public ReadingOrderApp { };

// Looks the page up on each call, so one function serves as the search root for the film's title
// page and later for the series' page, with no pointer kept between them.
QQuickItem *boxTitle() { return ReadingOrderApp::titlePage(); }
// Null when there is no play page and also when the page holds no item of that name. The closing
// waits further down read that null as "the panel is gone".
QQuickItem *inPlayer(const char *name)
{
    QQuickItem *player = ReadingOrderApp::playPage();
    return player ? kivorel::test::findItem(player, QString::fromLatin1(name)) : nullptr;
}
// The controls show while the pointer moves over the video.
void wakeControls()
{
    // Two different points, 20 pixels apart each way: wherever the pointer rested before, at least
    // one of the two moves changes its position.
    QTest::mouseMove(ReadingOrderApp::s_window, QPoint(600, 300));
    QTest::mouseMove(ReadingOrderApp::s_window, QPoint(620, 320));
    // ASSERT_TRUE needs a function returning void, and a timeout here leaves only this helper, not
    // its caller.
    ASSERT_TRUE(waitUntil([] { return ReadingOrderApp::onWindow(inPlayer("overlayBack")); }));
}

} // namespace

// One long test, because the places build on each other: film links, series links, downloads
// screen, then the player opened from that same series. Moving an entry means moving the steps
// that later entries rely on.
TEST_F(PlaybackReadingOrder, TheLinksBoxTheDownloadsScreenAndThePlayerReadRightToLeft)
{
    const char *card = "movieCard_1080p WEB-DL";
    // An entry holds a label, the steps that open the place, the item to read within, its checks
    // and, for some, a screenshot name. Empty steps mean the entry reads what the one before left
    // open: the film card needs the first entry's scroll, the bottom bar the player as the speed
    // entry leaves it.
    const std::vector<ReadingPlace> places = {
        {"links box: film group header",
         [] {
             openTitle(kDubbedFilm);
             click(QStringLiteral("menuItem_1"), boxTitle);
             // The card is sought only after its group header has been settled and clicked, so the
             // order of these three steps matters.
             settle(QStringLiteral("movieGroup_subtitle"), boxTitle);
             click(QStringLiteral("movieGroup_subtitle"), boxTitle);
             scrollTo(QStringLiteral("movieCard_1080p WEB-DL"), boxTitle);
         },
         boxTitle,
         {{Check::AtRight, "movieGroup_subtitle/groupIcon", "movieGroup_subtitle", 24},
          {Check::Before, "movieGroup_subtitle/groupIcon", "movieGroup_subtitle/groupName"},
          {Check::Before, "movieGroup_subtitle/groupName", "movieGroup_subtitle/groupBadge"},
          {Check::Before, "movieGroup_subtitle/groupBadge", "movieGroup_subtitle/groupToggle"}}},
        {"links box: film card",
         {},
         [card] { return item(QString::fromLatin1(card), boxTitle()); },
         {{Check::AtRight, "directLink", card, 24},
          {Check::Before, "directLink", "copyButton"},
          {Check::Before, "copyButton", "qualityText"},
          {Check::LeftToRight, "versionBadge", "qualityText"},
          {Check::Apart, "versionBadge", "copyButton"},
          {Check::Apart, "versionBadge", "directLink"},
          {Check::Apart, "qualityText", "directLink"},
          {Check::Apart, "sizeLine", "directLink"}},
         "reading_links_film.png"},
        {"links box: season and group headers, episodes, group buttons",
         [] {
             // From here the open title is the series, and it stays so until the end: the player
             // entries start from this page.
             openTitle(kDubbedSeries);
             click(QStringLiteral("menuItem_1"), boxTitle);
             // Works inwards one level at a time: the season is clicked before its group is looked
             // for, and the group before its buttons are scrolled to.
             settle(QStringLiteral("season_0"), boxTitle);
             click(QStringLiteral("season_0"), boxTitle);
             settle(QStringLiteral("group_0_0"), boxTitle);
             click(QStringLiteral("group_0_0/groupQuality"), boxTitle);
             scrollTo(QStringLiteral("group_0_0/downloadAll"), boxTitle);
         },
         boxTitle,
         {{Check::AtRight, "season_0/seasonChip", "season_0", 24},
          {Check::Before, "season_0/seasonChip", "season_0/seasonToggle"},
          {Check::AtRight, "group_0_0/groupIcon", "group_0_0", 24},
          {Check::Before, "group_0_0/groupQuality", "group_0_0/groupBadge"},
          {Check::Before, "group_0_0/groupBadge", "group_0_0/groupToggle"},
          {Check::Before, "episode_0_0_0", "episode_0_0_1"},
          {Check::AtRight, "episode_0_0_0/episodeTitle", "episode_0_0_0", 16},
          {Check::Before, "episode_0_0_0/episodeTitle", "episode_0_0_0/episodeCopy"},
          {Check::AtRight, "group_0_0/copyAll", "group_0_0", 24},
          {Check::Before, "group_0_0/copyAll", "group_0_0/downloadAll"}},
         "reading_links_series.png"},
        {"downloads screen: title at the right, then the search and the filters",
         [] {
             // No search root is passed, unlike the clicks on the title page: the button is not
             // looked up inside that page.
             click(QStringLiteral("downloadsButton"));
             settle(QStringLiteral("filter_3"));
         },
         [] { return item(QStringLiteral("downloadStatusWidget")); },
         {{Check::AtRight, "downloadsTitle", "downloadStatusWidget", 32},
          {Check::Before, "downloadsTitle", "downloadsSearchBox"},
          {Check::Before, "downloadsSearchBox", "filter_0"},
          {Check::Before, "filter_0", "filter_1"},
          {Check::Before, "filter_2", "filter_3"}},
         "reading_downloads_screen.png"},
        {"player: quality panel",
         [] {
             // Leaves the downloads screen. The series' title page must be found again before
             // anything in it can be scrolled to or clicked.
             click(QStringLiteral("backButton"));
             ASSERT_TRUE(waitUntil([] { return boxTitle() != nullptr; }));
             scrollTo(QStringLiteral("playButton"), boxTitle);
             click(QStringLiteral("playButton"), boxTitle);
             // The title being played is a series, so a season and then an episode are picked
             // before the player opens; tile 0 is taken in both choosers.
             click(QStringLiteral("seasonChooser/seasonTile_0"));
             click(QStringLiteral("episodeChooser/episodeTile_0"));
             const auto player = [] {
                 return playPage() ? playPage()->property("player").value<QObject *>() : nullptr;
             };
             // Waits for loading to end and for playback to run, so the key below meets a moving
             // video. The page, state and player are looked up afresh on each try, and a missing
             // one counts as not yet.
             ASSERT_TRUE(waitUntil(
                 [&] {
                     auto *state = playPage() ? playPage()->property("playState").value<PlayPageState *>() : nullptr;
                     return state && !state->isLoading() && player() && player()->property("playing").toBool();
                 },
                 std::chrono::seconds(20)));
             // Paused by its key, so the short demo episode does not end under the panels.
             QTest::keyClick(s_window, Qt::Key_Space);
             // Proves the pause only because playback was seen running just before; a player that
             // had not started could read as not playing too.
             ASSERT_TRUE(waitUntil([&] { return !player()->property("playing").toBool(); }));
             wakeControls();
             click(QStringLiteral("qualityButton"), playPage);
             settle(QStringLiteral("qualityTile_1"), playPage);
         },
         [] { return inPlayer("qualityPanel"); },
         {{Check::AtRight, "qualityHeading", "qualityPanel", 32},
          {Check::Before, "qualityTile_0", "qualityTile_1"},
          {Check::AtRight, "qualityTile_0", "qualityPanel", 32}},
         "reading_player_quality.png"},
        {"player: speed panel, its slider left to right",
         [] {
             // No step closes the quality panel first; the speed button is clicked from the state
             // the quality entry left.
             wakeControls();
             click(QStringLiteral("speedButton"), playPage);
             settle(QStringLiteral("speedStep_1"), playPage);
         },
         [] { return inPlayer("speedPanel"); },
         {{Check::AtRight, "speedHeading", "speedPanel", 24}, {Check::LeftToRight, "speedStep_0", "speedStep_1"}},
         "reading_player_speed.png"},
        {"player: bottom bar, the seek bar's times left to right",
         {},
         [] { return inPlayer("controls"); },
         {{Check::LeftToRight, "elapsedTime", "totalTime"}, {Check::LeftToRight, "elapsedTime", "seekBar"}}},
        {"player: settings panel, its size strip left to right",
         [] {
             wakeControls();
             click(QStringLiteral("overlaySettings"), playPage);
             settle(QStringLiteral("sizeLabel_1"), playPage);
         },
         [] { return inPlayer("playSettingsPage"); },
         {{Check::AtRight, "settingsBody", "playSettingsPage", 1},
          {Check::AtRight, "settingsBack", "settingsBody", 32},
          {Check::Before, "settingsBack", "settingsTitle"},
          {Check::AtRight, "captionsRow/rowIcon", "captionsRow", 4},
          {Check::Before, "captionsRow/rowLabel", "captionsRow/captions_persian"},
          {Check::Before, "captions_persian", "captions_nosubtitle"},
          {Check::Before, "kind_subtitle", "kind_dubled"},
          {Check::Before, "color_#ffffff", "color_#FFFF00"},
          {Check::LeftToRight, "sizeLabel_0", "sizeLabel_1"}},
         "reading_player_settings.png"},
        {"player: season panel",
         [] {
             // The settings page is left by its own arrow and must be gone from the player before
             // the controls are woken for the seasons button.
             click(QStringLiteral("settingsBack"), playPage);
             ASSERT_TRUE(waitUntil([] { return !inPlayer("playSettingsPage"); }));
             wakeControls();
             click(QStringLiteral("seasonsButton"), playPage);
             settle(QStringLiteral("seasonTile_0"), playPage);
         },
         [] { return inPlayer("seasonPanel"); },
         {{Check::AtRight, "panelBody", "seasonPanel", 1},
          {Check::AtRight, "panelBack", "panelBody", 24},
          {Check::Before, "panelBack", "panelTitle"}},
         "reading_player_season_panel.png"},
    };
    // Until this call the table is only data: none of the clicks in its lambdas has happened. The
    // season panel comes last and is still open afterwards, which the steps below count on.
    run(places);

    // Out of the panel and the player by their own arrows.
    click(QStringLiteral("panelBack"), playPage);
    ASSERT_TRUE(waitUntil([] { return !inPlayer("seasonPanel"); }));
    wakeControls();
    click(QStringLiteral("overlayBack"), playPage);
    // Closing the player leads back to the title page it was opened from, not to the home page, so
    // one more step home follows once the route has changed.
    ASSERT_TRUE(waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); }));
    backHome();
}
