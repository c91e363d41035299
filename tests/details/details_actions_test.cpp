// The title page's playback actions against the demo service: which buttons show, what
// each click opens, and every message on the way.
#include "details/title/details_page_controller.h"

#include "await_task.h"
#include "catalogue/catalogue.h"
#include "core/pages/page_registry.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/scheduler.h"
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

// One container serves the whole process, so provider state left by one test would reach the next.
// SetUp therefore invalidates the providers these tests depend on.
state::ProviderContainer &actionsContainer() { return state::ProviderContainer::instance(); }

// Looks the id up by position, so the constants below follow a changed postId but not a changed
// order of the catalogue.
QString idOf(std::size_t index) { return QString::number(demo::catalogue::titles()[index].postId); }

// Demo titles by their place in the catalogue.
const QString kFilm = idOf(0); // online, not in the history
const QString kSeries = idOf(1); // 2 seasons of 7, in the history
const QString kOffline = idOf(4); // a film that does not play online, in the history
const QString kWithheld = idOf(10); // online play refused to every user
const QString kHistoryFilm = idOf(16); // online, in the history

// Expected in two situations: when the service refuses the play grant and when a title's trailer
// is empty.
const QString kSubscription = QStringLiteral("برای دسترسی به این بخش نیاز به اشتراک می باشد");

// Runs the real controller and replaces only the last step, navigation: whatever the page would
// open is recorded in m_pushed instead. A test then reads three results, namely m_pushed, the
// visible message through error(), and the requests the service logged.
class DetailsActionsTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        kivorelDetailDataProvider.invalidateIn(actionsContainer());
        seenProvider.invalidateIn(actionsContainer());
        onlinePlayProvider.invalidateIn(actionsContainer());
        commentsProvider.invalidateIn(actionsContainer());
        // A plain flag outside the container, so invalidating seenProvider does not reset it.
        seenMoviesLoaded = false;
        // Loops because one dismissal may leave another message showing. A leftover would make
        // error() report an earlier test's text.
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        m_pushed.clear();
        // Returning true tells the caller that the navigation succeeded. The lambda captures the
        // fixture, so it must not stay installed once the fixture is gone; TearDown replaces it.
        pages::Navigation::instance().push = [this](const QString &name, const QVariant &args) {
            // toMap() gives an empty map for arguments that are not a map, so such a push is still
            // counted but shows no arguments.
            m_pushed.push_back({name, args.toMap()});
            return true;
        };
    }
    void TearDown() override
    {
        pages::Navigation::instance().push = {};
        NetTest::TearDown();
    }

    // signedIn sets only the page's own flag; the session comes from signIn(), which a test calls
    // separately. The id and the flag are set before open(), which starts the loading. The
    // expectations here do not stop the test, so the page is returned even when it failed to load.
    std::unique_ptr<DetailsPageController> openPage(const QString &postID, bool signedIn)
    {
        auto page = std::make_unique<DetailsPageController>();
        page->setPostID(postID);
        page->setIsLoggedIn(signedIn);
        page->open();
        // Waits for either outcome, so a failed load ends the wait at once and is reported by the
        // next line.
        EXPECT_TRUE(waitUntil([&] { return page->ready() || page->failed(); }));
        EXPECT_TRUE(page->ready());
        return page;
    }
    // Blocks until page 1 of the history has arrived. Tests that need the continue button call it
    // before opening the page.
    void loadHistory() { awaitTask(actionsContainer().read(seenProvider)->fetchData(1)).get(); }
    // An empty string stands for no message, which lets tables compare the silent cases and the
    // failing ones with the same line.
    static QString error() { return SnackMixin::instance().isVisible() ? SnackMixin::instance().text() : QString(); }
    // Waits until the click has run its course: the busy overlay is gone again.
    static void settle()
    {
        // Gives the click time to raise the overlay. Without this pause the wait below could
        // succeed before the overlay had appeared.
        spin(200ms);
        // The result is dropped, so an overlay that never goes away does not fail here; a test
        // that cares has to check the overlay itself.
        waitUntil([] { return !BusyOverlay::instance().isVisible(); });
        spin(50ms);
    }

    struct Pushed {
        QString route;
        QVariantMap args;
    };
    // In order of navigation. Tests assert its size before they index it or call front().
    std::vector<Pushed> m_pushed;
};

} // namespace

// Checks the buttons over both conditions that matter: whether the title plays online and whether
// the history holds it. One history load serves all the rows, because the container keeps it
// between pages.
TEST_F(DetailsActionsTest, ButtonTable)
{
    signIn(QStringLiteral("tok-buttons"));
    loadHistory();
    struct Case {
        const char *name;
        QString id;
        bool play, continueWatching, newEpisode;
        // Compared even where play is false: the offline film still carries the ordinary film
        // label.
        QString label;
    };
    const std::vector<Case> cases = {
        {"film without history: play and wishlist only", kFilm, true, false, false, "تماشای آنلاین"},
        {"film with history", kHistoryFilm, true, true, false, "تماشای آنلاین"},
        {"series with history", kSeries, true, true, true, "تماشای کل"},
        {"not online: wishlist only", kOffline, false, false, false, "تماشای آنلاین"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        auto page = openPage(k.id, true);
        // The button depends on the history as well as the title, so it may settle after the page
        // is ready. Where false is expected the wait can pass at the first look, so it does not
        // prove that the button stays hidden later.
        ASSERT_TRUE(
            waitUntil([&] { return page->actions().value("continueWatching").toBool() == k.continueWatching; }));
        const QVariantMap a = page->actions();
        EXPECT_EQ(a.value("play").toBool(), k.play);
        EXPECT_EQ(a.value("newEpisode").toBool(), k.newEpisode);
        EXPECT_EQ(a.value("playLabel").toString(), k.label);
        EXPECT_FALSE(a.value("inWishlist").toBool());
    }
}

TEST_F(DetailsActionsTest, FilmOpensThePlayerAtTheStreamingRecordsPlace)
{
    signIn(QStringLiteral("tok-film"));
    auto page = openPage(kFilm, true);
    page->play();
    settle();
    ASSERT_EQ(m_pushed.size(), 1u) << error().toStdString();
    const auto &p = m_pushed.front();
    EXPECT_EQ(p.route, "/player");
    EXPECT_EQ(p.args.value("startFrom").toString(), "4") << "the demo's saved place of a film";
    // An invalid QVariant means the key is absent: a film has no episode index, and sending 0
    // would fail here.
    EXPECT_FALSE(p.args.value("startIndex").isValid());
    EXPECT_EQ(p.args.value("data").toList().size(), 6);
    EXPECT_EQ(p.args.value("postID").toString(), kFilm);
    // The player receives the record as a shared reference inside the variant. value() yields a
    // null reference if the type does not match, hence the assertion before it is dereferenced.
    const auto record = p.args.value("allData").value<KivorelDetailRef>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->moviesOnlinePlay.size(), 6u) << "the helper filled the record in place";
    EXPECT_EQ(record->movieOnlinePlayCurrentTime, 4);
    EXPECT_FALSE(page->seasonChooserOpen());
}

// The session is created only after the page was opened as signed out. The click must neither open
// anything nor ask the service for a streaming record.
TEST_F(DetailsActionsTest, SignedOutPlayAsksToSignInFirst)
{
    auto page = openPage(kFilm, false);
    // Even if a session appears meanwhile, the page's own flag decides.
    signIn(QStringLiteral("tok-late"));
    page->play();
    settle();
    EXPECT_EQ(error(), "ابتدا وارد حساب کاربری خود شوید");
    EXPECT_TRUE(m_pushed.empty());
    // Copied once so that begin() and end() below belong to the same object.
    const Json log = requests();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const Json &r) { return r["path"] == "getonlineplay"; }));
}

TEST_F(DetailsActionsTest, NoGrantShowsTheSubscriptionMessage)
{
    signIn(QStringLiteral("tok-grant"));
    auto film = openPage(kWithheld, true);
    film->play();
    settle();
    EXPECT_EQ(error(), kSubscription);
    EXPECT_TRUE(m_pushed.empty());
    EXPECT_FALSE(film->seasonChooserOpen());

    while (SnackMixin::instance().isVisible())
        SnackMixin::instance().dismissCurrent();
    auto series = openPage(kSeries, true);
    // The refused answer lists one season while the title record has two, so the two tiles
    // expected below can only come from the title record.
    Json refused = onlinePlayJson(Json::array({season(3, "فصل اول")}), false);
    ASSERT_TRUE(demo().script(QStringLiteral("getonlineplay"), 200, refused));
    series->play();
    settle();
    EXPECT_EQ(error(), kSubscription);
    EXPECT_TRUE(series->seasonChooserOpen()) << "the chooser opens for a series all the same";
    EXPECT_EQ(series->seasonTiles()->rowCount(), 2) << "with the title record's own seasons";
}

// A server error and a time-out must look alike to the user. The same page is clicked both times,
// which also shows that a failed request does not block the next attempt.
TEST_F(DetailsActionsTest, StreamingRecordFailuresAskToCheckTheConnection)
{
    signIn(QStringLiteral("tok-fail"));
    auto page = openPage(kFilm, true);
    ASSERT_TRUE(demo().script(QStringLiteral("getonlineplay"), 500, Json::object(), 0, {}, 1));
    page->play();
    settle();
    EXPECT_EQ(error(), "اتصال اینترنت خود را بررسی نمایید");
    EXPECT_TRUE(m_pushed.empty());

    // A time-out.
    while (SnackMixin::instance().isVisible())
        SnackMixin::instance().dismissCurrent();
    // The client's time-outs run on this hand-moved clock, so the test can step past one without
    // really waiting for it.
    FakeScheduler clock;
    ApiBaseCore::setScheduler(&clock);
    ASSERT_TRUE(demo().script(QStringLiteral("getonlineplay"), 200, Json::object(), 5000, {}, 1));
    page->play();
    // The first click's failed request is still in the log, so the second click's request is the
    // one that brings the count to 2.
    ASSERT_TRUE(waitUntil([this] {
        const auto log = requests();
        return std::count_if(log.begin(), log.end(), [](const Json &r) { return r["path"] == "getonlineplay"; }) == 2;
    }));
    spin(100ms);
    // Moved only after the service has seen the request; a jump made before the request started
    // would not count towards its time-out.
    clock.advance(31s);
    ASSERT_TRUE(waitUntil([] { return SnackMixin::instance().isVisible(); }));
    EXPECT_EQ(error(), "اتصال اینترنت خود را بررسی نمایید");
    EXPECT_TRUE(m_pushed.empty());
    ApiBaseCore::setScheduler(nullptr);
}

TEST_F(DetailsActionsTest, EpisodeClickClosesBothChoosersAndPlaysAtItsPlace)
{
    signIn(QStringLiteral("tok-episode"));
    auto page = openPage(kSeries, true);
    page->play();
    ASSERT_TRUE(waitUntil([&] { return page->seasonChooserOpen(); }));
    // The chooser can open while the streaming request is still running, so the click must finish
    // before the empty m_pushed means anything.
    settle();
    EXPECT_TRUE(m_pushed.empty());
    page->showEpisodeChooser(0);
    ASSERT_EQ(page->episodeTiles()->rowCount(), 7);
    page->chooseEpisode(1);
    // Checked with no wait after the click: both choosers close within chooseEpisode itself,
    // before the player opens.
    EXPECT_FALSE(page->seasonChooserOpen());
    EXPECT_FALSE(page->episodeChooserOpen());
    settle();
    ASSERT_EQ(m_pushed.size(), 1u) << error().toStdString();
    const auto &p = m_pushed.front().args;
    EXPECT_EQ(p.value("startIndex").toLongLong(), 1);
    // The two indexes travel in different forms, the season as text and the episode as a number.
    // Both count from 0, so this is the second episode of the first season.
    EXPECT_EQ(p.value("seasonIndex").toString(), "0");
    EXPECT_EQ(p.value("startFrom").toString(), "4") << "the episode's current_time, copied from the streaming record";
    EXPECT_EQ(p.value("movieName").toString(), QString::fromStdString(demo::catalogue::titles()[1].titleEn));
}

TEST_F(DetailsActionsTest, ContinueWatching)
{
    signIn(QStringLiteral("tok-continue"));
    loadHistory();
    struct Case {
        const char *name;
        Json streaming; // null: the demo's own
        // Season index, then episode index, both from 0. No value means that the player must not
        // open.
        std::optional<std::pair<int, int>> opened;
        QString start;
        QString message;
    };
    // Seasons of 3, 4 and 5 episodes, unequal so that a limit taken from the wrong season shows.
    // Season 7 is brought down to index 2, the last, and part 9 to index 4, the last of that
    // season's five. Part -1 is raised to 0.
    const Json three = Json::array({season(3, "1"), season(4, "2"), season(5, "3")});
    const std::vector<Case> cases = {
        {"the demo's last_seen", nullptr, std::pair{0, 1}, "4", ""},
        {"last_seen season 7 of 3", onlinePlayJson(three, true, {{"season", 7}, {"part", 9}, {"current_time", 60}}),
         std::pair{2, 4}, "60", ""},
        {"last_seen part -1", onlinePlayJson(three, true, {{"season", 1}, {"part", -1}, {"current_time", 0}}),
         std::pair{1, 0}, "0", ""},
        {"an empty season",
         onlinePlayJson(Json::array({season(3, "1"), Json::array()}), true,
                        {{"season", 1}, {"part", 0}, {"current_time", 0}}),
         std::nullopt, "", "اتصال اینترنت خود را بررسی نمایید"},
        {"no grant", onlinePlayJson(three, false, {{"season", 0}, {"part", 0}, {"current_time", 0}}), std::nullopt, "",
         kSubscription},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        m_pushed.clear();
        // Makes each row ask for its streaming record again instead of reusing the previous row's
        // answer.
        onlinePlayProvider.invalidateIn(actionsContainer());
        if (!k.streaming.is_null())
            ASSERT_TRUE(demo().script(QStringLiteral("getonlineplay"), 200, k.streaming, 0, {}, 1));
        auto page = openPage(kSeries, true);
        ASSERT_TRUE(waitUntil([&] { return page->actions().value("continueWatching").toBool(); }));
        page->continueWatching();
        settle();
        EXPECT_EQ(error(), k.message);
        EXPECT_FALSE(page->seasonChooserOpen()) << "a season index was given";
        // An assertion rather than an expectation, since the block below indexes m_pushed[0].
        ASSERT_EQ(m_pushed.size(), k.opened ? 1u : 0u);
        if (k.opened) {
            EXPECT_EQ(m_pushed[0].args.value("seasonIndex").toString(), QString::number(k.opened->first));
            EXPECT_EQ(m_pushed[0].args.value("startIndex").toLongLong(), k.opened->second);
            EXPECT_EQ(m_pushed[0].args.value("startFrom").toString(), k.start);
        }
    }
}

// The history entry's own place, when the streaming record has no last_seen: a season
// that is not a whole number cannot be read.
TEST_F(DetailsActionsTest, ContinueWatchingFromAnUnreadableHistoryEntry)
{
    signIn(QStringLiteral("tok-entry"));
    ASSERT_TRUE(demo().script(QStringLiteral("getViewsv2"), 200,
                              {{"results", Json::array({{{"title", "t"},
                                                         {"postID", kSeries.toStdString()},
                                                         {"season", "x"},
                                                         {"part", "1"},
                                                         {"postType", "series"}}})},
                               {"totalpage", 1}}));
    loadHistory();
    // Granted, with a season of three episodes, so the answer itself gives no reason to refuse.
    // The failure can only come from the entry's season "x".
    ASSERT_TRUE(demo().script(QStringLiteral("getonlineplay"), 200, onlinePlayJson(Json::array({season(3, "1")}), true),
                              0, {}, 1));
    auto page = openPage(kSeries, true);
    ASSERT_TRUE(waitUntil([&] { return page->actions().value("continueWatching").toBool(); }));
    page->continueWatching();
    settle();
    EXPECT_EQ(error(), "اتصال اینترنت خود را بررسی نمایید");
    EXPECT_TRUE(m_pushed.empty());
    // settle() ignores its own time-out, so the overlay is checked here: the early exit must still
    // take it down.
    EXPECT_FALSE(BusyOverlay::instance().isVisible());
}

// New episode takes its indexes from the title record; the streaming record may hold
// fewer seasons or episodes: nothing opens then, and nothing is read out of range.
TEST_F(DetailsActionsTest, NewEpisodeWithAgreeingAndDisagreeingRecords)
{
    signIn(QStringLiteral("tok-new"));
    auto page = openPage(kSeries, true);
    page->newEpisode();
    // Ends on a message too, so a failure is reported with its text by the size assertion instead
    // of by a bare time-out.
    ASSERT_TRUE(waitUntil([&] { return !m_pushed.empty() || !error().isEmpty(); }));
    settle();
    ASSERT_EQ(m_pushed.size(), 1u) << error().toStdString();
    // The title record has 2 seasons of 7 episodes, so the newest episode is season index 1,
    // episode index 6.
    EXPECT_EQ(m_pushed[0].args.value("seasonIndex").toString(), "1");
    EXPECT_EQ(m_pushed[0].args.value("startIndex").toLongLong(), 6);
    EXPECT_EQ(m_pushed[0].args.value("startFrom").toString(), "0");
    page.reset(); // each case below reads the record afresh: a play rewrites it in place

    struct Case {
        const char *name;
        Json seasons;
    };
    // Each answer lacks season 1, episode 6 in its own way: no second season at all, a second
    // season whose last index is 2, and a second season that is empty.
    const std::vector<Case> cases = {
        {"fewer seasons", Json::array({season(7, "1")})},
        {"fewer episodes", Json::array({season(7, "1"), season(3, "2")})},
        {"the last season without versions", Json::array({season(7, "1"), Json::array()})},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        m_pushed.clear();
        auto fresh = openPage(kSeries, true);
        ASSERT_TRUE(demo().script(QStringLiteral("getonlineplay"), 200, onlinePlayJson(k.seasons), 0, {}, 1));
        fresh->newEpisode();
        settle();
        // Only the absence of a navigation is required; which message appears, if any, is left
        // open.
        EXPECT_TRUE(m_pushed.empty());
        EXPECT_FALSE(fresh->seasonChooserOpen());
    }
}

TEST_F(DetailsActionsTest, Trailer)
{
    auto page = openPage(kFilm, false);
    page->trailer();
    // Checked straight after the call: the address is already in the title record, so no request
    // has to finish first. The page is signed out, so a trailer needs no session.
    ASSERT_EQ(m_pushed.size(), 1u);
    EXPECT_EQ(m_pushed[0].route, "/trailer");
    // Only the end is compared, because the front of the address depends on where the service
    // runs.
    EXPECT_TRUE(m_pushed[0].args.value("data").toString().endsWith("media/clips/short.mp4"));
    EXPECT_EQ(m_pushed[0].args.value("movieName").toString(),
              QString::fromStdString(demo::catalogue::titles()[0].titleEn));

    // An empty trailer: the subscription message, nothing opens.
    m_pushed.clear();
    kivorelDetailDataProvider.invalidateIn(actionsContainer());
    // Scripted by path and not by id, so the title 77 opened next need not be in the catalogue.
    ASSERT_TRUE(demo().script(QStringLiteral("single"), 200, titleJson({{"trailer", ""}})));
    auto empty = openPage(QStringLiteral("77"), false);
    empty->trailer();
    EXPECT_EQ(error(), kSubscription);
    EXPECT_TRUE(m_pushed.empty());
}

// Counted by the service: a title opened twice asks for its record once, each page asks
// for page 1 of its comments afresh, and a second title stacked between them keeps its own.
TEST_F(DetailsActionsTest, StackedTitlesAndOneTitleTwiceCountedByTheService)
{
    signIn(QStringLiteral("tok-twice"));
    // Fetches the log anew on every call, so it can be polled inside waitUntil. A request without
    // post_id counts as an empty id and matches no title here.
    const auto ofPath = [](const char *path, const QString &postID) {
        int n = 0;
        for (const auto &r : requests())
            n += r["path"] == path && r["params"].value("post_id", std::string()) == postID.toStdString();
        return n;
    };
    auto first = openPage(kSeries, true);
    auto other = openPage(kFilm, true);
    auto again = openPage(kSeries, true);
    ASSERT_TRUE(waitUntil([&] { return ofPath("comments", kSeries) == 2 && ofPath("comments", kFilm) == 1; }));
    // The counts below must be exact, so a surplus request gets time to arrive before they are
    // taken.
    spin(100ms);
    EXPECT_EQ(ofPath("single", kSeries), 1) << "the second page shares the first one's record";
    EXPECT_EQ(ofPath("single", kFilm), 1);
    for (const auto &r : requests())
        if (r["path"] == "comments")
            EXPECT_EQ(r["params"].value("page", std::string()), "1");
    EXPECT_EQ(again->heading(), first->heading());
    EXPECT_NE(other->heading(), first->heading());
    const QString film = other->heading();
    again.reset();
    spin(30ms);
    EXPECT_EQ(other->heading(), film) << "going back shows the film's record unchanged";
    // Still 1 after the page above it closed: returning to the film does not load its record
    // again.
    EXPECT_EQ(ofPath("single", kFilm), 1);
}
