// The play page's watch reports, the move to the next episode or season, and the
// captions it follows, on a recording player and the in-process network.
#include "playback/play/next_episode.h"
#include "playback/play/play_page_state.h"
#include "playback/play/watch_report.h"

#include "core/json/record.h"
#include "core/pages/page_registry.h"
#include "core/state/provider_container.h"
#include "core/util/scheduler.h"
#include "data/models/kivorel_detail_model.h"
#include "data/repositories/splash/app_init_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "net_fixture.h"
#include "recording_player.h"
#include "test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::test;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// ---------------------------------------------------------------- body and reply

TEST(WatchReportBody, FilmAndEpisode)
{
    struct Case {
        const char *name;
        WatchPlace place;
        const char *body; // keys in the order the service reads them
    };
    // Times go in as milliseconds and come out as whole seconds in text, cut and not rounded:
    // 125'900 gives "125" and 900 gives "0". Season and part appear just for an episode, the
    // season as text and the part as a number. The comparison is on dumped text, so key order
    // counts; a plain nlohmann::json would sort the keys and put current_time first.
    const Case cases[] = {
        {"film at 125.9 s",
         {QStringLiteral("77"), 125'900, 5'400'400, {}, {}},
         R"({"post_id":"77","current_time":"125","duration":"5400"})"},
        {"episode at 0.4 s",
         {QStringLiteral("78"), 400, 900, QStringLiteral("1"), 3},
         R"({"post_id":"78","current_time":"0","duration":"0","season":"1","part":3})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(watchReportBody(c.place).dump(), c.body);
    }
}

TEST(WatchReportBody, ReplyTable)
{
    struct Case {
        Json reply;
        bool stored;
        bool keepAlive;
    };
    // The two flags are read independently and strictly. Stored needs the number 1, where 1.0
    // counts but true and "1" don't; keepAlive needs the boolean true, where 1 and "true" don't
    // count. A reply that isn't an object gives false for both.
    const Case cases[] = {
        {{{"success", 1}, {"keep_alive", true}}, true, true},
        {{{"success", 1}}, true, false},
        {{{"success", 1.0}, {"keep_alive", false}}, true, false},
        {{{"success", true}, {"keep_alive", true}}, false, true},
        {{{"success", "1"}, {"keep_alive", "true"}}, false, false},
        {{{"success", 0}, {"keep_alive", 1}}, false, false},
        {Json::array({1}), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.dump());
        const WatchReply r = readWatchReply(c.reply);
        EXPECT_EQ(r.stored, c.stored);
        EXPECT_EQ(r.keepAlive, c.keepAlive);
    }
    // Zero and negative intervals fall back to 600 s, so a missing setting can't turn into a timer
    // that fires without pause.
    EXPECT_EQ(reportInterval(0), 600s);
    EXPECT_EQ(reportInterval(-5), 600s);
    EXPECT_EQ(reportInterval(45), 45s);
}

// ---------------------------------------------------------------- next episode

TEST(NextEpisode, PlaceAfterACompletedEpisode)
{
    struct Case {
        const char *name;
        SeriesPlace done;
        int episodes, seasons;
        std::optional<SeriesPlace> next;
    };
    // Places are zero-based {season, episode}; episodes is the count in the finished season and
    // seasons the count in the title. From {0, 2} with 3 episodes, index 3 is out of range, so the
    // next season opens at {1, 0}. A count of 0 episodes also moves on to the next season, and a
    // season index beyond the count ends the series.
    const Case cases[] = {
        {"within the season", {0, 0}, 3, 2, SeriesPlace{0, 1}},
        {"last of a season", {0, 2}, 3, 2, SeriesPlace{1, 0}},
        {"last of the series", {1, 1}, 2, 2, std::nullopt},
        {"no title record", {0, 2}, 3, 0, std::nullopt},
        {"a season without addresses", {0, 0}, 0, 2, SeriesPlace{1, 0}},
        {"a season past the record's", {4, 0}, 1, 2, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeAfter(c.done, c.episodes, c.seasons), c.next);
    }
}

TEST(NextEpisode, CompletionsWithin5sAreOneEnd)
{
    FakeScheduler clock;
    CompletionGuard guard(clock);
    EXPECT_TRUE(guard.take());
    EXPECT_FALSE(guard.take());
    // The refused take at 4.9 s must not restart the window: 5 s are counted from the accepted
    // one, so 100 ms later the guard opens again.
    clock.advance(4900ms);
    EXPECT_FALSE(guard.take());
    clock.advance(100ms);
    EXPECT_TRUE(guard.take());
    guard.stop();
    EXPECT_TRUE(guard.take()) << "a stopped guard holds nothing back";
    // The one pending timer belongs to the latest take. A second one would mean that stop() left
    // its timer behind, free to end a later window too early.
    EXPECT_EQ(clock.pending(), 1);
}

// ---------------------------------------------------------------- the page

KivorelDetailRef readTitle(const char *name)
{
    const QString text = readFile(QStringLiteral(KIVOREL_TEST_DATA_DIR "/play/") + QLatin1String(name));
    return std::make_shared<KivorelDetailModel>(KivorelDetailModel::fromJson(Json::parse(text.toStdString())));
}

// Runs a real page state against a recording player and the in-process network. Two kinds of time
// are in play: the report timer and the completion guard move only when clock is advanced, while
// network replies need real time, which settle() and waitUntil() give them.
class PageReports : public FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // The provider container is shared by the whole process, so watch history loaded by an
        // earlier test is invalidated here.
        state::ProviderContainer::instance().invalidate(seenProvider);
        // Also a process-wide value, set before the page opens and put back to 600 in TearDown.
        // Ticks in these tests are therefore 60 s apart.
        globalOnlinePlayInterval = 60;
        // The default reply stores the report and keeps the timer alive; tests that need another
        // outcome script their own.
        net().serve(QStringLiteral("firstsaveplay"), [](const Json &) {
            return FakeNetwork::jsonAnswer(200, {{"success", 1}, {"keep_alive", true}});
        });
        net().serve(QStringLiteral("getViewsv2"), [](const Json &) {
            return FakeNetwork::jsonAnswer(200, {{"results", Json::array()}, {"totalpage", 1}});
        });
        state.setPlayer(&player);
        state.captions()->setNetwork(&net());
    }
    void TearDown() override
    {
        // Releasing can send a closing report, so it comes before the base class tears its part
        // down.
        state.release();
        globalOnlinePlayInterval = 600;
        FakeNetTest::TearDown();
    }

    // The start place is text in whole seconds, as the reports send it, and the setters have to
    // run before start().
    void openFilm(const QVariant &startFrom = QVariant())
    {
        const auto title = readTitle("film.json");
        state.setData(record::toQml<QVariantList>(title->moviesOnlinePlay));
        state.setAllData(QVariant::fromValue(title));
        state.setPostID(QStringLiteral("900"));
        state.setStartFrom(startFrom);
        state.start();
    }
    // Both indexes are zero-based. The season goes in as text and the episode as a number, the
    // same types the report body shows.
    void openEpisode(int season, int episode)
    {
        const auto title = readTitle("series.json");
        state.setData(record::toQml<QVariantList>(title->seriesOnlinePlay[std::size_t(season)]));
        state.setAllData(QVariant::fromValue(title));
        state.setPostID(QStringLiteral("901"));
        state.setStartIndex(episode);
        state.setSeasonIndex(QString::number(season));
        state.setPreferences(QStringLiteral("1"), QStringLiteral("subtitle"));
        state.start();
    }
    std::vector<Json> reports() { return net().requestsOf("firstsaveplay"); }
    // The recorded request carries its body as JSON text. Parsing it loses the key order, so a
    // test of the order has to look at the text itself.
    static Json bodyOf(const Json &request) { return Json::parse(request["body"].get<std::string>()); }
    // Lets the replies of the in-process network arrive.
    static void settle() { spin(60ms); }

    // Declared before state because members are destroyed in reverse order: the page holds on to
    // the clock and the player and has to go first.
    FakeScheduler clock;
    RecordingPlayer player;
    PlayPageState state{clock};
};

TEST_F(PageReports, FirstReportAfterTheSeekHasLandedThenTicksAndTheClosingReport)
{
    signIn(QStringLiteral("tok"));
    openFilm(QStringLiteral("754"));
    player.reportPosition(0, 5'400'000);
    player.reportBuffered(1000);
    // The start place "754" is in seconds and the player seeks in milliseconds, hence 754'000, and
    // just once.
    EXPECT_EQ(player.seeks, QList<qint64>{754'000});
    player.reportPosition(300, 5'400'000); // the seek has not landed yet
    settle();
    EXPECT_TRUE(reports().empty()) << "nothing reported at the media's start";
    // At 754'100 the position has reached the seek target, which releases the first report. Sent
    // any earlier, it would have overwritten the saved place with the start of the film.
    player.reportPosition(754'100, 5'400'000);
    settle();
    ASSERT_EQ(reports().size(), 1u);
    const Json first = bodyOf(reports()[0]);
    EXPECT_EQ(first["post_id"], "900");
    EXPECT_EQ(first["current_time"], "754");
    EXPECT_EQ(first["duration"], "5400");
    EXPECT_FALSE(first.contains("season") || first.contains("part")) << "a film has three keys of its own";
    EXPECT_EQ(first["token"], "tok") << "the HTTP core adds the session";
    EXPECT_TRUE(waitUntil([&] { return !net().requestsOf("getViewsv2").empty(); }, 2s))
        << "a stored report reloads the first page of the watch history";

    // The tick sends the position last reported by the player, cut to 800 s, and the same value
    // becomes the page's own start place.
    player.reportPosition(800'900, 5'400'000);
    clock.advance(60s);
    settle();
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(bodyOf(reports()[1])["current_time"], "800");
    EXPECT_EQ(state.startFrom(), QVariant(QStringLiteral("800")));

    // The closing report goes out at release without waiting for a tick. The 120 s after it would
    // cover two more ticks if the timer were still running.
    state.release();
    settle();
    ASSERT_EQ(reports().size(), 3u) << "the closing report";
    clock.advance(120s);
    settle();
    EXPECT_EQ(reports().size(), 3u) << "no tick after closing";
}

// No report of a place never played, and none for a visitor.
TEST_F(PageReports, NothingReportedBeforeTheFirstBufferedReportWithoutADurationOrSignedOut)
{
    struct Case {
        const char *name;
        bool signedIn;
        bool buffered;
        qint64 duration;
    };
    // Each row breaks one condition and keeps the other two, so a report sent in a row points at
    // the condition that was ignored.
    const Case cases[] = {
        {"signed out", false, true, 5'400'000},
        {"never buffered", true, false, 5'400'000},
        {"no duration", true, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        net().reset();
        // The vault is a singleton, so a sign-in has to be cleared before the next row. The reset
        // state is loaded first and the sign-in comes after it.
        SessionVault::instance().resetForTests();
        awaitTask(SessionVault::instance().load()).get();
        if (c.signedIn)
            signIn(QStringLiteral("tok"));
        // Each row gets a page, player and clock of its own, so no timer or playback state carries
        // over from the row before.
        FakeScheduler pageClock;
        RecordingPlayer pagePlayer;
        PlayPageState page(pageClock);
        page.setPlayer(&pagePlayer);
        page.captions()->setNetwork(&net());
        page.setData(record::toQml<QVariantList>(readTitle("film.json")->moviesOnlinePlay));
        page.setPostID(QStringLiteral("900"));
        page.start();
        pagePlayer.reportPosition(0, c.duration);
        if (c.buffered)
            pagePlayer.reportBuffered(500);
        pagePlayer.reportPosition(3'000, c.duration);
        // Ten intervals of 60 s, followed by release(), try both the periodic and the closing
        // report; neither may go out.
        pageClock.advance(600s);
        page.release();
        settle();
        EXPECT_TRUE(net().requestsOf("firstsaveplay").empty());
    }
}

// A reopening stops the timer first: a tick while the next media starts must not
// save its position 0 as the place.
TEST_F(PageReports, AReopeningStopsTheTimerAndAReplyWithoutKeepAliveStopsIt)
{
    signIn(QStringLiteral("tok"));
    openFilm();
    player.reportPosition(83'600, 5'400'000);
    player.reportBuffered(1000);
    settle();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_TRUE(state.reports()->running());

    state.updateQuality(QStringLiteral("720 Subtitle"));
    EXPECT_FALSE(state.reports()->running());
    // The new media starts at 0 while the timer is stopped, so ten intervals pass without a report
    // and the start place keeps the 83 s taken from 83'600 ms.
    player.reportPosition(0, 5'400'000);
    clock.advance(600s);
    settle();
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(state.startFrom(), QVariant(QStringLiteral("83")));

    // This reply is stored but has no keep_alive, which readWatchReply reads as false.
    net().script(QStringLiteral("firstsaveplay"), 200, {{"success", 1}}, 0, {}, 1);
    player.reportBuffered(1000);
    // The reopened media has landed at its 83 s start place, and from here the timer runs again.
    // By the end of the next interval exactly one more report has gone out, and its reply stops
    // the timer.
    player.reportPosition(83'300, 5'400'000);
    EXPECT_TRUE(state.reports()->running());
    clock.advance(60s);
    settle();
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_FALSE(state.reports()->running()) << "no keep_alive: the periodic report stops";
    clock.advance(600s);
    settle();
    EXPECT_EQ(reports().size(), 2u);
}

TEST_F(PageReports, ARefusedReportLeavesTheHistoryAlone)
{
    signIn(QStringLiteral("tok"));
    // A boolean true isn't the number 1, so the report counts as not stored, while keep_alive
    // still holds the timer. The two effects must stay separate: no history reload, but further
    // ticks.
    net().script(QStringLiteral("firstsaveplay"), 200, {{"success", true}, {"keep_alive", true}}, 0, {}, 1);
    openFilm();
    player.reportPosition(2'000, 5'400'000);
    player.reportBuffered(1000);
    settle();
    ASSERT_EQ(reports().size(), 1u);
    // Gives a wrongly started history request extra real time to show up before its absence is
    // checked.
    spin(100ms);
    EXPECT_TRUE(net().requestsOf("getViewsv2").empty());
    EXPECT_TRUE(state.reports()->running());
}

TEST_F(PageReports, EpisodeBodyAndTwoCompletionsWithin5sMoveOneEpisode)
{
    signIn(QStringLiteral("tok"));
    openEpisode(0, 0);
    player.reportPosition(0, 2'700'000);
    player.reportBuffered(1000);
    settle();
    ASSERT_EQ(reports().size(), 1u);
    // Sent in the report's own key order, the session's keys after it.
    const std::string sent = reports()[0]["body"].get<std::string>();
    // rfind with position 0 tests for a prefix. It runs on the raw text because the parsed body no
    // longer shows the order, and it stops at the token key, whose value doesn't matter here.
    EXPECT_EQ(sent.rfind(R"({"post_id":"901","current_time":"0","duration":"2700","season":"0","part":0,"token":)", 0),
              0u)
        << sent;
    EXPECT_EQ(bodyOf(reports()[0])["season"], "0");
    EXPECT_EQ(bodyOf(reports()[0])["part"], 0);

    // Both signals come at the same clock time, so the guard lets one through and the index goes
    // from 0 to 1, not 2.
    emit player.completed();
    emit player.completed();
    EXPECT_EQ(state.startIndex(), QVariant(1));
    EXPECT_EQ(player.opened.last().toString(), QStringLiteral("http://127.0.0.1/s/720s-2.mp4"));
    // A new opening has to sync again before it may report, or the place of the old episode could
    // be sent for the new one.
    EXPECT_FALSE(state.firstSyncDone());
    clock.advance(5s);
    emit player.completed();
    EXPECT_EQ(state.startIndex(), QVariant(2)) << "the guard lasts 5 s";
    player.reportBuffered(1000);
    settle();
    EXPECT_EQ(bodyOf(reports().back())["part"], 2);
}

TEST_F(PageReports, TheLastEpisodeOfASeasonOpensTheNextSeasonAndOfTheSeriesNothing)
{
    // Index 2 is the last episode of the first season in the test data, so its end moves to season
    // 1, episode 0, and the start place goes back to "0".
    openEpisode(0, 2);
    emit player.completed();
    EXPECT_EQ(state.seasonIndex(), QVariant(QStringLiteral("1")));
    EXPECT_EQ(state.startIndex(), QVariant(0));
    EXPECT_EQ(state.startFrom(), QVariant(QStringLiteral("0")));
    EXPECT_EQ(player.opened.last().toString(), QStringLiteral("http://127.0.0.1/s/2-1.mp4"));

    // Lets the guard of the first completion run out. Otherwise it could swallow the second one,
    // and the check would pass without reaching the end of the series.
    clock.advance(5s);
    state.nextEpisode();
    const auto opened = player.opened.size();
    emit player.completed();
    EXPECT_EQ(player.opened.size(), opened) << "the end of the series opens nothing";
    EXPECT_EQ(state.seasonIndex(), QVariant(QStringLiteral("1")));
    EXPECT_EQ(state.startIndex(), QVariant(1));
}

// Captions of an opening arrive after the fetch; a later opening drops them, and a
// backward seek shows the earlier cue at once.
TEST_F(PageReports, CaptionsFollowTheCurrentOpeningOnly)
{
    const QByteArray vtt = "WEBVTT\n\n00:01.000 --> 00:03.000\none\n\n00:05.000 --> 00:07.000\ntwo\n";
    net().answer(QStringLiteral("f/480s.fa.vtt"), {.status = 200, .body = vtt, .delayMs = 30});
    const auto title = readTitle("film.json");
    // Works on a copy in which each source that already has a caption address points to the
    // in-process network; sources without one stay without.
    auto data = title->moviesOnlinePlay;
    for (auto &item : data)
        if (item.faVtt.is_string() && !item.faVtt.get<std::string>().empty())
            item.faVtt = (FakeNetwork::baseUrl() + QStringLiteral("f/480s.fa.vtt")).toStdString();
    state.setData(record::toQml<QVariantList>(data));
    state.start();
    QSignalSpy changed(state.captions(), &PlayCaptions::textChanged);
    // The position comes before the file, which takes 30 ms. No further position is reported
    // before the text is checked, so arriving cues have to be matched against the last known one:
    // 1'500 ms lies within the first cue, 1 to 3 s.
    player.reportPosition(1'500, 10'000);
    ASSERT_TRUE(waitUntil([&] { return !state.captions()->tracker().cues().empty(); }, 2s));
    EXPECT_EQ(state.captions()->text(), "one");
    player.reportPosition(5'200, 10'000);
    EXPECT_EQ(state.captions()->text(), "two");
    player.reportPosition(1'200, 10'000);
    EXPECT_EQ(state.captions()->text(), "one") << "a backward seek";

    // Reopened before the file came: the late cues belong to no opening.
    state.updateQuality(QStringLiteral("480 Subtitle"));
    EXPECT_EQ(state.captions()->text(), QString());
    state.updateQuality(QStringLiteral("720 Subtitle"));
    // Real time well past the 30 ms delay, so the file requested by the 480 opening has had time
    // to arrive and be dropped.
    spin(100ms);
    EXPECT_TRUE(state.captions()->tracker().cues().empty());
    // 5'600 ms lies within the second cue, so any text here would come from the abandoned opening.
    player.reportPosition(5'600, 10'000);
    EXPECT_EQ(state.captions()->text(), QString());
}

} // namespace
