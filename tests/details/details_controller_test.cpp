// The title page's controller over canned answers: what it watches, what it requests,
// and its choosers.
#include "details/title/details_page_controller.h"

#include "await_task.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "core/ui/snack_mixin.h"
#include "data/repositories/details/comments_provider.h"
#include "data/repositories/details/detail_provider.h"
#include "data/repositories/details/online_play_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "net_fixture.h"
#include "title_fixture.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::details;
using namespace kivorel::test;
using namespace std::chrono_literals;

namespace {

// The controllers read from this container too, which lets a test look up the very notifier or
// record that a page is using.
state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

// Replaces the service with canned answers, so a test decides exactly what each record holds.
// Titles come from m_titles, comments are an empty list, and other paths have to be served by the
// test that needs them. Navigation through push is recorded in m_pushed, while genre and person
// pages land on the screens stack.
class DetailsControllerTest : public FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // The stack set up at the end of this method begins with the home screen, so its page has
        // to be registered first.
        test::registerHomePageStandIn();
        kivorelDetailDataProvider.invalidateIn(container());
        seenProvider.invalidateIn(container());
        onlinePlayProvider.invalidateIn(container());
        commentsProvider.invalidateIn(container());
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        m_pushed.clear();
        pages::Navigation::instance().push = [this](const QString &name, const QVariant &args) {
            m_pushed.push_back({name, args.toMap()});
            return true;
        };
        // m_titles is searched when a request arrives, not now, so a test may fill it after SetUp
        // as long as it does so before opening the page. An id that is not in the map is answered
        // with 404 and its page fails.
        net().serve(QStringLiteral("single"), [this](const Json &request) {
            const std::string id = request["params"].value("post_id", std::string());
            const auto it = m_titles.find(id);
            return it == m_titles.end() ? FakeNetwork::jsonAnswer(404, Json::object())
                                        : FakeNetwork::jsonAnswer(200, it->second);
        });
        net().serve(QStringLiteral("comments"),
                    [](const Json &) { return FakeNetwork::jsonAnswer(200, Json::array()); });
        // Home is the bottom of the stack and counts as one screen in the lengths tested below.
        container().read(screensProvider)->addScreen(ScreenSpec::home(), true);
    }
    void TearDown() override
    {
        pages::Navigation::instance().push = {};
        FakeNetTest::TearDown();
    }

    // Does not insist on ready(), because some tests open titles that must fail. signedIn sets the
    // page's flag only; tests that need a session call signIn() first.
    std::unique_ptr<DetailsPageController> openPage(const QString &postID, bool signedIn = true)
    {
        auto page = std::make_unique<DetailsPageController>();
        page->setPostID(postID);
        page->setIsLoggedIn(signedIn);
        page->open();
        EXPECT_TRUE(waitUntil([&] { return page->ready() || page->failed(); }));
        // Lets the work that follows the record, such as the request for comments, get under way
        // before the test looks.
        spin(30ms);
        return page;
    }
    int requestsOf(const std::string &path) const { return int(m_net.requestsOf(path).size()); }
    static QString error() { return SnackMixin::instance().isVisible() ? SnackMixin::instance().text() : QString(); }

    // Keyed by the post_id of the request. The value is sent as the body unchanged, so a test can
    // also store something that is not a record.
    std::map<std::string, Json> m_titles;
    struct Pushed {
        QString route;
        QVariantMap args;
    };
    std::vector<Pushed> m_pushed;
};

// A history of one entry on a single page. Season, part and times are text here, and the part is
// compared as text later.
Json historyPage(const char *postID)
{
    return {{"results", Json::array({{{"title", "t"},
                                      {"postID", postID},
                                      {"current_time", "30"},
                                      {"duration", "60"},
                                      {"season", "1"},
                                      {"part", "2"},
                                      {"postType", "series"}}})},
            {"totalpage", 1}};
}

} // namespace

TEST_F(DetailsControllerTest, ShowsTheRecordOrTheEmptyPlaceholder)
{
    m_titles["77"] = titleJson({{"online", "on"},
                                {"cover", "http://kivorel.fake/c.jpg"},
                                {"genre", Json::array({{{"name", "درام"}, {"taxonomy", "seriegenre"}}})},
                                {"rate", "8.0"},
                                {"comment_count", "150"}});
    auto page = openPage(QStringLiteral("77"));
    ASSERT_TRUE(page->ready());
    EXPECT_FALSE(page->failed());
    EXPECT_EQ(page->heading(), "Arrival");
    EXPECT_EQ(page->cover(), "http://kivorel.fake/c.jpg");
    EXPECT_EQ(page->imdb().value("value").toString(), "8.0");
    EXPECT_EQ(page->menu().size(), 5);
    // The record has 150 comments; the badge stops at 99 and adds a plus sign.
    EXPECT_EQ(page->menu()[3].toMap().value("badge").toString(), "99+");
    // An item with nothing to count has no badge key at all, rather than an empty or zero one.
    EXPECT_FALSE(page->menu()[0].toMap().contains("badge"));
    EXPECT_TRUE(page->actions().value("play").toBool());
    // The title plays online, but no history has been loaded, so there is no place to continue
    // from.
    EXPECT_FALSE(page->actions().value("continueWatching").toBool());
    EXPECT_EQ(page->selectedSection(), 0) << "the page opens on the suggestions";

    m_titles["78"] = Json::array(); // not a record
    auto broken = openPage(QStringLiteral("78"));
    EXPECT_TRUE(broken->failed());
    EXPECT_FALSE(broken->ready());
    // Here 404 is just an id missing from m_titles. The HTTP error must end in the same failed
    // state as the malformed body above.
    auto missing = openPage(QStringLiteral("404"));
    EXPECT_TRUE(missing->failed());
}

// Each page keeps the record of its own id, so closing the upper page must not disturb the title
// shown below it.
TEST_F(DetailsControllerTest, TwoTitlesStackedKeepTheirRecords)
{
    m_titles["1"] = titleJson({{"postID", 1}, {"title", "One"}});
    m_titles["2"] = titleJson({{"postID", 2}, {"title", "Two"}});
    auto first = openPage(QStringLiteral("1"));
    auto second = openPage(QStringLiteral("2"));
    EXPECT_EQ(first->heading(), "One");
    EXPECT_EQ(second->heading(), "Two");
    second.reset();
    spin(30ms);
    EXPECT_EQ(first->heading(), "One") << "going back shows the first record unchanged";
}

// The same title twice: one "single" request, and page 1 of the comments afresh each time.
TEST_F(DetailsControllerTest, SameTitleTwiceSharesTheRecordAndResetsComments)
{
    m_titles["77"] = titleJson();
    auto first = openPage(QStringLiteral("77"));
    ASSERT_TRUE(waitUntil([&] { return requestsOf("comments") == 1; }));
    // A later page of comments loaded by the first page.
    auto notifier = container().read(commentsProvider(QStringLiteral("77")));
    auto second = openPage(QStringLiteral("77"));
    ASSERT_TRUE(waitUntil([&] { return requestsOf("comments") == 2; }));
    EXPECT_EQ(requestsOf("single"), 1);
    // Both pages ask for page 1: the second opening starts the comments over instead of continuing
    // where the first had got to.
    for (const auto &r : m_net.requestsOf("comments")) {
        EXPECT_EQ(r["params"]["page"], "1");
        EXPECT_EQ(r["params"]["post_id"], "77");
    }
    EXPECT_NE(container().read(commentsProvider(QStringLiteral("77"))), notifier)
        << "the member was reset: a fresh notifier";
}

// The history arrives while the page is already open, so the button can appear only if the
// controller follows the history provider instead of reading it once at opening.
TEST_F(DetailsControllerTest, ContinueWatchingShowsOnceTheHistoryHoldsTheTitle)
{
    signIn(QStringLiteral("tok"));
    m_titles["77"] = titleJson({{"online", "on"}});
    net().serve(QStringLiteral("getViewsv2"),
                [](const Json &) { return FakeNetwork::jsonAnswer(200, historyPage("77")); });
    auto page = openPage(QStringLiteral("77"));
    // Opening the page does not load the history itself, so both the button and the entry are
    // missing until the fetch below.
    EXPECT_FALSE(page->actions().value("continueWatching").toBool());
    EXPECT_FALSE(page->historyEntry().has_value());
    awaitTask(container().read(seenProvider)->fetchData(1)).get();
    ASSERT_TRUE(waitUntil([&] { return page->actions().value("continueWatching").toBool(); }));
    ASSERT_TRUE(page->historyEntry().has_value());
    EXPECT_EQ(page->historyEntry()->part, "2");
}

TEST_F(DetailsControllerTest, GenresAndPeopleOpenTheirPages)
{
    // The second genre has no name and the second person has neither slug nor taxonomy, so both
    // clicks meet absent fields.
    m_titles["77"] = titleJson(
        {{"genre", Json::array({{{"name", "درام"}, {"taxonomy", "seriegenre"}}, {{"taxonomy", "genre"}}})},
         {"cast", Json::array({{{"name", "ایمی"}, {"slug", "amy"}, {"taxonomy", "cast"}}, {{"name", "بی نام"}}})}});
    auto page = openPage(QStringLiteral("77"));
    auto &screens = *container().read(screensProvider);
    struct Case {
        std::function<void()> click;
        QVariantMap args;
    };
    // The catalogue's genre and person pages, which this program does not link, as it registers them.
    using K = pages::ArgKind;
    pages::PageRegistry::instance().add({.route = QStringLiteral("/genre-details"),
                                         .page = QUrl(QStringLiteral("qrc:/stand-in/GenrePage.qml")),
                                         .takesMap = true,
                                         .args = {{"genreSlug", K::Text, false, QString()},
                                                  {"genreCategory", K::Text, false, QString()},
                                                  {"genreImage", K::Text, false, {}, false}}});
    pages::PageRegistry::instance().add(
        {.route = QStringLiteral("ActorPage"),
         .page = QUrl(QStringLiteral("qrc:/stand-in/ActorPage.qml")),
         .args = {{"slug", K::Text, false, QString()}, {"role", K::Text, false, QString()}},
         .screenOnly = true});
    // The genre's name is passed as genreSlug, and the taxonomy picks the category: "seriegenre"
    // gives "serie" and "genre" gives "movie". Absent fields are passed as empty text, so the page
    // still opens.
    const std::vector<Case> cases = {
        {[&] { page->openGenre(0); }, {{"genreSlug", "درام"}, {"genreCategory", "serie"}}},
        {[&] { page->openGenre(1); }, {{"genreSlug", ""}, {"genreCategory", "movie"}}},
        {[&] { page->openPerson(false, 0); }, {{"slug", "amy"}, {"role", "cast"}}},
        {[&] { page->openPerson(false, 1); }, {{"slug", ""}, {"role", ""}}},
    };
    for (const auto &k : cases) {
        const int before = screens.lenghtOfScreens();
        k.click();
        ASSERT_EQ(screens.lenghtOfScreens(), before + 1) << "pushed without clearing";
        // Compares the whole map, so an extra argument would fail too; genreImage, for one, must
        // not be sent.
        EXPECT_EQ(screens.state().back().arguments, k.args);
    }
    // Neither index exists, as there is no director and only two genres. Both calls must do
    // nothing.
    page->openPerson(true, 0); // no director
    page->openGenre(5);
    // Home plus the four pushes of the table; the two calls above added none.
    EXPECT_EQ(screens.lenghtOfScreens(), 5);
}

TEST_F(DetailsControllerTest, SectionsAreChosenAgainAndAgain)
{
    m_titles["77"] = titleJson();
    auto page = openPage(QStringLiteral("77"));
    int chosen = 0;
    QObject::connect(page.get(), &DetailsPageController::sectionChosen, [&] { ++chosen; });
    page->selectSection(2);
    page->selectSection(2);
    // There is no section 9, so the call neither moves the selection nor emits the signal. That
    // leaves 2 as the selection and two signals from the calls before it.
    page->selectSection(9);
    EXPECT_EQ(page->selectedSection(), 2);
    EXPECT_EQ(chosen, 2) << "the chosen item again restarts the animation and scroll too";
    // The call both asks and records: it returns true once and false from then on, so a repeated
    // call cannot replay the entrance.
    EXPECT_TRUE(page->startEntrance());
    EXPECT_FALSE(page->startEntrance()) << "the entrance plays once per page";
}

// Choosers: a season click opens the episodes on top; an episode click closes both and
// plays with that episode's saved place; a season without records gets an empty tile.
TEST_F(DetailsControllerTest, SeasonAndEpisodeChoosers)
{
    signIn(QStringLiteral("tok"));
    // Seasons of 2, 3 and 0 episodes. The second is marked as seen and its three episodes have the
    // saved places 0, 0 and 754, so only a click on its last episode can start at 754.
    const Json seasons = Json::array({season(2, "اول"), season(3, "دوم", 1, {0, 0, 754}, true), Json::array()});
    m_titles["77"] = titleJson({{"type", "series"},
                                {"online", "on"},
                                {"image", "http://kivorel.fake/i.jpg"},
                                {"cover", "http://kivorel.fake/c.jpg"},
                                {"series_online_play", seasons}});
    // The streaming answer repeats the title record's seasons, so an index chosen from the tiles
    // means the same episode in both.
    net().serve(QStringLiteral("getonlineplay"),
                [seasons](const Json &) { return FakeNetwork::jsonAnswer(200, onlinePlayJson(seasons)); });
    auto page = openPage(QStringLiteral("77"));

    page->play();
    ASSERT_TRUE(waitUntil([&] { return page->seasonChooserOpen(); }));
    EXPECT_TRUE(m_pushed.empty()) << "a series plays from the choosers";
    const auto &tiles = page->seasonTiles()->rows();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[1].name, "دوم");
    EXPECT_TRUE(tiles[1].seen);
    EXPECT_EQ(tiles[2].name, "") << "a season without records";
    // Season tiles show the title's image while episode tiles show its cover; the two addresses
    // differ so that a mix-up is noticed.
    EXPECT_EQ(tiles[0].cover, "http://kivorel.fake/i.jpg");
    page->showSeasonChooser(); // at most one
    // Showing an open chooser again must not add its rows a second time.
    EXPECT_EQ(page->seasonTiles()->rowCount(), 3);

    page->showEpisodeChooser(2);
    EXPECT_EQ(page->episodeTiles()->rowCount(), 0) << "the empty season lists no episode";
    page->hideEpisodeChooser();
    EXPECT_TRUE(page->seasonChooserOpen()) << "closing the episodes leaves the seasons";

    page->showEpisodeChooser(1);
    ASSERT_EQ(page->episodeTiles()->rowCount(), 3);
    EXPECT_EQ(page->episodeTiles()->rows()[2].cover, "http://kivorel.fake/c.jpg");
    page->chooseEpisode(2);
    EXPECT_FALSE(page->seasonChooserOpen());
    EXPECT_FALSE(page->episodeChooserOpen());
    ASSERT_TRUE(waitUntil([&] { return !m_pushed.empty(); }));
    EXPECT_EQ(m_pushed.back().route, "/player");
    // The third episode of the second season, both counted from 0, which is the one saved at 754.
    EXPECT_EQ(m_pushed.back().args.value("startIndex").toLongLong(), 2);
    EXPECT_EQ(m_pushed.back().args.value("seasonIndex").toString(), "1");
    EXPECT_EQ(m_pushed.back().args.value("startFrom").toString(), "754");
    EXPECT_EQ(m_pushed.back().args.value("postID").toString(), "77");
    EXPECT_EQ(m_pushed.back().args.value("data").toList().size(), 1);
}

// A reply arriving after the page closed opens nothing and shows nothing.
TEST_F(DetailsControllerTest, ClosingWhileTheStreamingRecordIsOnItsWay)
{
    signIn(QStringLiteral("tok"));
    m_titles["77"] = titleJson({{"online", "on"}});
    // The answer is held back long enough for the page to close first. It contains one film file
    // and a saved place, so applying it would leave a visible change in the record.
    net().answer(QStringLiteral("getonlineplay"),
                 FakeNetwork::jsonAnswer(200,
                                         onlinePlayJson(Json::array(), true, nullptr, Json::array({filmFile("1080")}),
                                                        40),
                                         400));
    auto page = openPage(QStringLiteral("77"));
    // Held by the test so that the record can still be examined after the page is gone. Playing a
    // title fills this same object in place.
    const KivorelDetailRef record = container().read(kivorelDetailDataProvider(QStringLiteral("77"))).value().record;
    page->play();
    // The page may close only once the request is out; closing earlier would not exercise a late
    // reply.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("getonlineplay") == 1; }));
    page.reset();
    // Longer than the delay of the answer, so the reply has had its chance to arrive before the
    // checks.
    spin(700ms);
    EXPECT_TRUE(m_pushed.empty());
    EXPECT_EQ(error(), QString());
    EXPECT_TRUE(record->moviesOnlinePlay.empty()) << "the record is left as it was";
}
