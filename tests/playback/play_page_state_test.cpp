/*
 * Drives PlayPageState with a recording player and a scheduler moved by hand, then checks what was
 * opened, sought, signalled and left pending. JSON titles go through readTitle, then filmData or
 * seasonData, into the variant list handed to setData. Preferences, data and indexes are set
 * before start(), and the results of the choice are read after it. The timeline tests go on by
 * feeding buffered and position reports through the player, so no real media or waiting is
 * involved. The release tests check that closing, releasing and destroying the page add up to one
 * disposal and leave no timer behind.
 */
#include "core/log/app_logger.h"
#include "core/util/scheduler.h"
#include "data/models/kivorel_detail_model.h"
#include "playback/play/play_items.h"
#include "playback/play/play_page_state.h"
#include "recording_player.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace kivorel;
using kivorel::test::RecordingPlayer;
using namespace std::chrono_literals;

namespace {

// Text that is empty or malformed makes nlohmann::json::parse throw, so a bad data file ends the
// test with an exception instead of running it on an empty title.
KivorelDetailModel readTitle(const char *name)
{
    const QString text = kivorel::test::readFile(QStringLiteral(KIVOREL_TEST_DATA_DIR "/play/") + QLatin1String(name));
    return KivorelDetailModel::fromJson(nlohmann::json::parse(text.toStdString()));
}

// The route's "data" as the title page builds it: the record's own gadgets.
QVariantList filmData(const KivorelDetailModel &title)
{
    QVariantList list;
    for (const auto &film : title.moviesOnlinePlay)
        list.append(QVariant::fromValue(film));
    return list;
}

// Each element is one quality and kind of the season, holding its own list of episode links, so
// the length of the list is not the number of episodes. A season out of range throws from at(); a
// negative one becomes a huge index in the cast and throws too.
QVariantList seasonData(const KivorelDetailModel &title, int season)
{
    QVariantList list;
    for (const auto &entry : title.seriesOnlinePlay.at(std::size_t(season)))
        list.append(QVariant::fromValue(entry));
    return list;
}

// The order of the members matters: clock and player are built before state and destroyed after
// it. PlayPageState releases the player when it is destroyed, so both must still exist at that
// moment.
struct Page {
    FakeScheduler clock;
    RecordingPlayer player;
    PlayPageState state{clock};

    Page() { state.setPlayer(&player); }
    // The last address handed to the player, or an empty string when nothing was opened, so a
    // failed opening shows as a mismatch instead of calling last() on an empty list.
    QString opened() const { return player.opened.isEmpty() ? QString() : player.opened.last().toString(); }
};

// code and type are the preferences going in, and a null type means no wanted kind. file is the
// stem of the address that must be opened, and codeAfter is the preferred quality once the choice
// is made.
struct FilmCase {
    const char *code;
    const char *type;
    const char *file;
    const char *codeAfter;
};

// The wanted quality and kind, the dubbed then subtitled fallback within that
// quality, and the first item when that quality is missing.
TEST(PlayPageChoice, PicksTheFilmFileOfTheRecord)
{
    const KivorelDetailModel title = readTitle("film.json");
    // In these cases "0" stands for 1080, "1" for 720 and "2" for 480. For {"0", "subtitle"} the
    // quality wins over the kind: 1080d plays, although subtitled files exist in 720 and 480. For
    // "7" no quality matches, so the first item, 480s, plays and the preferred code changes from
    // "7" to "2".
    const FilmCase cases[] = {
        {"2", "subtitle", "480s", "2"},  {"1", "subtitle", "720s", "1"}, {"1", "dubbed", "720d", "1"},
        {"0", "subtitle", "1080d", "0"}, // no subtitled 1080: the dubbed one, never "other"
        {"0", "dubbed", "1080d", "0"},   {"2", "dubbed", "480s", "2"}, // no dubbed 480: the subtitled one
        {"7", nullptr, "480s", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + (c.type ? c.type : "none"));
        // A new page for each row, so neither the rewritten preference nor an earlier opening
        // carries over into the next one.
        Page page;
        page.state.setPreferences(QString::fromLatin1(c.code),
                                  c.type ? std::optional<QString>(QString::fromLatin1(c.type)) : std::nullopt);
        page.state.setData(filmData(title));
        page.state.start();
        EXPECT_FALSE(page.state.isSeries());
        EXPECT_EQ(page.opened(), QStringLiteral("http://127.0.0.1/f/%1.mp4").arg(QLatin1String(c.file)));
        EXPECT_EQ(page.state.preferredQualityCode(), QString::fromLatin1(c.codeAfter));
        // The same list is expected for every row, so it depends on the data alone and not on the
        // preference or on what was picked.
        EXPECT_EQ(page.state.availableQualities(),
                  QStringList({"480 Subtitle", "720 Subtitle", "720 Dubbed", "1080 Dubbed"}));
    }
}

TEST(PlayPageChoice, FilmCaptionsOnlyForANonEmptyAddress)
{
    const KivorelDetailModel title = readTitle("film.json");
    // Code "2" picks the 480 subtitled file, which has a caption address, and "1" the 720 one, for
    // which no request may be sent.
    for (const auto &[code, captions] : {std::pair{"2", true}, std::pair{"1", false}}) {
        Page page;
        // The spy has to be in place before start(), because the request is counted straight after
        // that call, with no event loop run in between.
        QSignalSpy requested(&page.state, &PlayPageState::captionsRequested);
        page.state.setPreferences(QString::fromLatin1(code), QStringLiteral("subtitle"));
        page.state.setData(filmData(title));
        page.state.start();
        EXPECT_EQ(requested.count(), captions ? 1 : 0) << code;
    }
}

// startIndex is what the route asks for and may lie outside the entry. indexAfter is the episode
// that plays, and the page must report that one afterwards.
struct EpisodeCase {
    const char *type;
    int startIndex;
    const char *url;
    int indexAfter;
    bool captions;
};

TEST(PlayPageChoice, StartIndexIsClampedIntoTheChosenEntry)
{
    const KivorelDetailModel title = readTitle("series.json");
    // The subtitled 720 entry has three episodes, so 9 becomes 2 and -3 becomes 0. The dubbed
    // entry has one, so 2 becomes 0. The limit comes from the entry that was chosen, which means
    // quality and kind have to be settled before the index is clamped.
    const EpisodeCase cases[] = {
        {"subtitle", 0, "720s-1", 0, true},  {"subtitle", 1, "720s-2", 1, false}, // empty caption entry
        {"subtitle", 2, "720s-3", 2, false}, // no caption entry at all
        {"subtitle", 9, "720s-3", 2, false}, {"subtitle", -3, "720s-1", 0, true},
        {"dubbed", 2, "720d-1", 0, false}, // the dubbed entry has one episode
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.startIndex));
        Page page;
        QSignalSpy requested(&page.state, &PlayPageState::captionsRequested);
        page.state.setPreferences(QStringLiteral("1"), QString::fromLatin1(c.type));
        page.state.setData(seasonData(title, 0));
        page.state.setStartIndex(c.startIndex);
        page.state.setSeasonIndex(QStringLiteral("0"));
        page.state.start();
        EXPECT_TRUE(page.state.isSeries());
        EXPECT_EQ(page.opened(), QStringLiteral("http://127.0.0.1/s/%1.mp4").arg(QLatin1String(c.url)));
        EXPECT_EQ(page.state.startIndex(), QVariant(c.indexAfter));
        EXPECT_EQ(requested.count(), c.captions ? 1 : 0);
        // The label is built from the clamped index, so a request for episode 9 is labelled as the
        // third episode, the one on screen.
        EXPECT_EQ(page.state.episodeLabel(), episodeLabel(0, c.indexAfter));
    }
}

// Code "2" matches nothing here, so the first entry plays, still at episode index 1. Of the
// qualities only the subtitled 720 remains: it has three links, while the dubbed 720 has one (1 >
// 1 fails) and the 1080 has none.
TEST(PlayPageChoice, SeriesQualitiesAndFallbackToTheFirstEntry)
{
    const KivorelDetailModel title = readTitle("series.json");
    Page page;
    page.state.setPreferences(QStringLiteral("2"), QStringLiteral("subtitle")); // no 480 in this season
    page.state.setData(seasonData(title, 0));
    page.state.setStartIndex(1);
    page.state.setSeasonIndex(QStringLiteral("0"));
    page.state.start();
    EXPECT_EQ(page.opened(), QStringLiteral("http://127.0.0.1/s/720s-2.mp4"));
    EXPECT_EQ(page.state.preferredQualityCode(), QStringLiteral("1")); // the overlay shows what plays
    EXPECT_EQ(page.state.qualityLabel(), QStringLiteral("720"));
    // Only entries with more links than the episode index count.
    EXPECT_EQ(page.state.availableQualities(), QStringList({"720 Subtitle"}));
    // Index 1 of three links has a neighbour on both sides; the checks look at the entry being
    // played, not at the other qualities.
    EXPECT_TRUE(page.state.hasNextEpisode());
    EXPECT_TRUE(page.state.hasPreviousEpisode());
}

// The data holds only the links of one season and does not say which, so the season number reaches
// the panels and the label through setSeasonIndex. Episode 0 has no previous episode, even though
// another season comes before this one.
TEST(PlayPageChoice, SecondSeasonSetsThePanelSeason)
{
    const KivorelDetailModel title = readTitle("series.json");
    Page page;
    page.state.setData(seasonData(title, 1));
    page.state.setStartIndex(0);
    page.state.setSeasonIndex(QStringLiteral("1"));
    page.state.start();
    EXPECT_EQ(page.state.panels()->seasonIndex(), 1);
    EXPECT_EQ(page.opened(), QStringLiteral("http://127.0.0.1/s/2-1.mp4"));
    EXPECT_EQ(page.state.episodeLabel(), episodeLabel(1, 0));
    EXPECT_FALSE(page.state.hasPreviousEpisode());

    // A film is given no season index: the panels then stay at season 0 and the label is empty
    // rather than naming a first episode.
    Page film;
    film.state.setData(filmData(readTitle("film.json")));
    film.state.start();
    EXPECT_EQ(film.state.panels()->seasonIndex(), 0);
    EXPECT_TRUE(film.state.episodeLabel().isEmpty());
}

// An entry without links leaves no index to clamp to, so the page must stop before it opens
// anything. It is well formed all the same, so the loading layer goes away here, unlike with the
// broken items in the next test.
TEST(PlayPageChoice, EntryWithoutLinksEndsTheLoadingAndPlaysNothing)
{
    KivorelDetailModel title = readTitle("series.json");
    Page page;
    QVariantList data{QVariant::fromValue(title.seriesOnlinePlay[0][2])}; // 1080, no links
    page.state.setPreferences(QStringLiteral("0"), QStringLiteral("subtitle"));
    page.state.setData(data);
    page.state.setStartIndex(0);
    page.state.start();
    EXPECT_TRUE(page.player.opened.isEmpty());
    EXPECT_FALSE(page.state.isLoading());
}

// Broken arguments: a clear log line, the loading layer stays with its way back.
TEST(PlayPageChoice, BrokenItemsKeepTheLoadingLayer)
{
    const KivorelDetailModel film = readTitle("film.json");
    // startIndex is passed on only when it has a value, since setting one at all makes the page
    // expect episodes. refuse makes the recording player reject the opening.
    struct Case {
        const char *name;
        QVariantList data;
        std::optional<int> startIndex;
        bool refuse;
    };
    // The rows fail at different stages: the list is empty, its entry is of an unknown type, its
    // items do not fit the start index, the address is no text, or the player itself says no. The
    // outcome has to be the same for all of them.
    const Case cases[] = {
        {"address not text",
         {QVariant::fromValue(film.moviesOnlinePlay[0]), QVariant::fromValue(film.moviesOnlinePlay[1])},
         {},
         false},
        {"empty", {}, {}, false},
        {"unknown entry", {QVariant(42)}, {}, false},
        {"films given as an episode", filmData(film), 0, false},
        {"player refuses", filmData(film), {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        page.player.refuse = c.refuse;
        QSignalSpy failed(&page.state, &PlayPageState::openingFailed);
        QVariantList data = c.data;
        // This row builds its own list, with the number 17 as the file. The match is by name:
        // renaming the row in the table alone would send two valid films instead, and the expected
        // failure would not come.
        if (std::string(c.name) == "address not text") {
            auto broken = film.moviesOnlinePlay[0];
            broken.file = 17;
            data = {QVariant::fromValue(broken)};
        }
        page.state.setData(data);
        if (c.startIndex)
            page.state.setStartIndex(*c.startIndex);
        page.state.start();
        EXPECT_EQ(failed.count(), 1);
        EXPECT_TRUE(page.state.isLoading());
        // A late buffered report normally ends the loading. After a failed opening it must not, or
        // the layer and its way back would vanish over an empty page.
        page.player.reportBuffered(1000);
        EXPECT_TRUE(page.state.isLoading());
    }
}

// Maps as the route may carry them from QML read like the gadgets.
TEST(PlayPageChoice, ReadsMapsKeyedAsTheService)
{
    // The keys tell the two shapes apart: "quality" with "file" is a film, "seasonQuality" with
    // "playLink" an entry of a season. "dubled" is the spelling used in the data, so it must not
    // be corrected here.
    const QVariantList data{
        QVariantMap{{"quality", "480"}, {"type", "subtitle"}, {"file", "http://127.0.0.1/m/480.mp4"}},
        QVariantMap{{"quality", "720"}, {"type", "dubled"}, {"file", "http://127.0.0.1/m/720.mp4"}},
    };
    const PlayItemsResult read = playItemsFromVariant(data);
    // ASSERT rather than EXPECT, because the lines below index into the result and would read past
    // the end of an empty list.
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_FALSE(read.items.series);
    ASSERT_EQ(read.items.films.size(), 2u);
    EXPECT_EQ(filmAddress(read.items.films[1]), QStringLiteral("http://127.0.0.1/m/720.mp4"));

    const QVariantList season{
        QVariantMap{{"seasonQuality", "720"},
                    {"type", "subtitle"},
                    {"playLink", QVariantList{QVariantMap{{"url", "http://a/1.mp4"}}, QVariantMap{}}}}};
    const PlayItemsResult seasons = playItemsFromVariant(season);
    ASSERT_TRUE(seasons.error.isEmpty()) << seasons.error.toStdString();
    EXPECT_TRUE(seasons.items.series);
    // The second link is a map without a "url" and is dropped, which leaves one address out of two
    // links.
    EXPECT_EQ(episodeUrls(seasons.items.seasons[0]), QStringList{"http://a/1.mp4"});
    // A film and a season entry in one list are refused as a whole, since the result is either a
    // series or a film.
    EXPECT_FALSE(playItemsFromVariant({data[0], season[0]}).error.isEmpty());
}

// Gives each test a fresh page and open(), which loads the film with a given resume place. Tests
// that need several pages or a series build their own and leave this one unstarted.
class PlayPageTimeline : public ::testing::Test {
protected:
    void open(const QVariant &startFrom)
    {
        page.state.setData(filmData(readTitle("film.json")));
        page.state.setStartFrom(startFrom);
        page.state.start();
    }
    Page page;
};

TEST_F(PlayPageTimeline, FirstBufferedReportSeeksOnceAndEndsTheLoading)
{
    struct Case {
        QVariant startFrom;
        QList<qint64> seeks;
    };
    // The resume place is text in whole seconds and the player seeks in milliseconds, so "754"
    // becomes 754000. "0" still causes a seek, to 0, while an unset, unreadable or negative value
    // causes none.
    const Case cases[] = {
        {QVariant(), {}},
        {QStringLiteral("0"), {0}},
        {QStringLiteral("754"), {754000}},
        {QStringLiteral("12abc"), {}}, // plays from the start instead of loading for ever
        {QStringLiteral("-4"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startFrom.toString().toStdString());
        Page fresh;
        fresh.state.setData(filmData(readTitle("film.json")));
        fresh.state.setStartFrom(c.startFrom);
        QSignalSpy firstReport(&fresh.state, &PlayPageState::firstReportDue);
        fresh.state.start();
        EXPECT_TRUE(fresh.state.isLoading());
        // start() alone must not seek: the place is kept until the player reports buffered media.
        EXPECT_TRUE(fresh.player.seeks.isEmpty());
        fresh.player.reportBuffered(2000);
        // The second report checks that the seek is used up by the first; repeating it would throw
        // the viewer back to the resume place during play.
        fresh.player.reportBuffered(4000);
        EXPECT_FALSE(fresh.state.isLoading());
        EXPECT_EQ(fresh.player.seeks, c.seeks);
        // The first report waits for a seek past the start to land.
        const bool waits = !c.seeks.isEmpty() && c.seeks.last() > 0;
        // With "754" the count stays 0 until a position of 754040 arrives, just past the target.
        // Without a seek, or with one to 0, there is nothing to wait for and the report is due at
        // once.
        EXPECT_EQ(firstReport.count(), waits ? 0 : 1);
        if (waits)
            fresh.player.reportPosition(c.seeks.last() + 40, 900'000);
        EXPECT_EQ(firstReport.count(), 1);
    }
}

TEST_F(PlayPageTimeline, AMediaThatFailsWhilePlayingShowsTheLoadingLayerAgain)
{
    QSignalSpy failed(&page.state, &PlayPageState::openingFailed);
    QSignalSpy completed(&page.state, &PlayPageState::mediaCompleted);
    open(QVariant());
    page.player.reportBuffered(1000);
    page.player.reportPosition(670, 6000);
    ASSERT_FALSE(page.state.isLoading());
    // The failure comes at 670 of 6000 ms. It must count as a failed opening and not as a
    // completed media, or an interrupted film would be taken for one watched to its end.
    emit page.player.errorOccurred(QStringLiteral("the media ended before its end"));
    EXPECT_TRUE(page.state.isLoading());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(completed.count(), 0);
}

// The position of 83600 ms is kept as the whole seconds "83", so the new file is sought to 83000
// and 600 ms play again. Loading starts afresh for the new file, but the first report already went
// out for this film and its count stays at 1.
TEST_F(PlayPageTimeline, QualityChangeReopensAtThePositionWithoutANewFirstReport)
{
    QSignalSpy firstReport(&page.state, &PlayPageState::firstReportDue);
    open(QVariant());
    page.player.reportBuffered(1000);
    page.player.reportPosition(83'600, 600'000);
    page.state.updateQuality(QStringLiteral("720 Dubbed"));
    EXPECT_EQ(page.opened(), QStringLiteral("http://127.0.0.1/f/720d.mp4"));
    EXPECT_EQ(page.state.startFrom(), QVariant(QStringLiteral("83")));
    EXPECT_EQ(page.state.qualityLabel(), QStringLiteral("720"));
    EXPECT_EQ(page.state.playType(), QStringLiteral("dubled"));
    EXPECT_TRUE(page.state.isLoading());
    page.player.reportBuffered(1000);
    EXPECT_EQ(page.player.seeks.last(), 83'000);
    EXPECT_FALSE(page.state.isLoading());
    EXPECT_EQ(firstReport.count(), 1);
}

// The resume place of 500 s belongs to the first episode only, so both changes seek to 0. The
// first report of episode one waits for the position 500020; the other two come with their
// buffered report, which makes three.
TEST_F(PlayPageTimeline, NextAndPreviousEpisodesStartAtZeroWithAFirstReportEach)
{
    Page series;
    QSignalSpy firstReport(&series.state, &PlayPageState::firstReportDue);
    series.state.setData(seasonData(readTitle("series.json"), 0));
    series.state.setStartIndex(0);
    series.state.setStartFrom(QStringLiteral("500"));
    series.state.start();
    series.player.reportBuffered(1);
    series.player.reportPosition(500'020, 600'000); // the seek to 500 s landed
    series.state.nextEpisode();
    EXPECT_EQ(series.opened(), QStringLiteral("http://127.0.0.1/s/720s-2.mp4"));
    series.player.reportBuffered(1);
    series.state.previousEpisode();
    EXPECT_EQ(series.opened(), QStringLiteral("http://127.0.0.1/s/720s-1.mp4"));
    series.player.reportBuffered(1);
    EXPECT_EQ(series.player.seeks, QList<qint64>({500'000, 0, 0}));
    EXPECT_EQ(firstReport.count(), 3);
}

// Rest is counted from the last movement. The second move comes 600 ms after the first, so 600 ms
// later the cursor still shows although 1200 ms have passed since the first; another 400 ms
// complete the second of rest.
TEST_F(PlayPageTimeline, CursorHidesAfterOneSecondOfRest)
{
    open(QVariant());
    EXPECT_TRUE(page.state.cursorVisible());
    page.clock.advance(999ms);
    EXPECT_TRUE(page.state.cursorVisible());
    page.clock.advance(1ms);
    EXPECT_FALSE(page.state.cursorVisible());
    page.state.mouseMoved();
    EXPECT_TRUE(page.state.cursorVisible());
    page.clock.advance(600ms);
    page.state.mouseMoved();
    page.clock.advance(600ms);
    EXPECT_TRUE(page.state.cursorVisible());
    page.clock.advance(400ms);
    EXPECT_FALSE(page.state.cursorVisible());
}

TEST_F(PlayPageTimeline, ReleaseRunsOnceAndReportsFirst)
{
    open(QVariant());
    page.player.reportBuffered(1000);
    page.player.reportPosition(61'900, 5'400'000);
    page.player.play();
    EXPECT_TRUE(page.state.displayKeptAwake());

    QList<std::pair<qint64, qint64>> reports;
    // The final report has to come before the disposal, because position and duration are read
    // from the player. Both arrive in whole seconds: 61900 ms gives 61 and 5400000 ms gives 5400.
    QObject::connect(&page.state, &PlayPageState::finalReportDue, [&](qint64 pos, qint64 dur) {
        EXPECT_EQ(page.player.disposals, 0); // read before the release
        reports.append({pos, dur});
    });
    QSignalSpy close(&page.state, &PlayPageState::closeRequested);
    // Closing, releasing and closing again must add up to one report, one disposal and one close
    // signal, whichever call comes first.
    page.state.requestClose();
    page.state.release();
    page.state.requestClose();
    EXPECT_EQ(page.player.disposals, 1);
    EXPECT_EQ(reports, (QList<std::pair<qint64, qint64>>{{61, 5400}}));
    EXPECT_EQ(close.count(), 1); // a second press must not close the page below
    EXPECT_FALSE(page.state.displayKeptAwake());
    // A timer still pending, such as the one that hides the cursor, could fire into a page that is
    // already gone.
    EXPECT_EQ(page.clock.pending(), 0);

    // Nothing reopens or seeks after the release.
    page.state.updateQuality(QStringLiteral("720 Subtitle"));
    page.state.nextEpisode();
    page.player.reportBuffered(3000);
    // The single opening is the one made by open(), before the release.
    EXPECT_EQ(page.player.opened.size(), 1);
    EXPECT_TRUE(page.player.seeks.isEmpty());
}

// Opening a file is not enough to keep the display awake; it follows the player's play and pause.
TEST_F(PlayPageTimeline, DisplayStaysAwakeOnlyWhilePlaying)
{
    open(QVariant());
    EXPECT_FALSE(page.state.displayKeptAwake());
    page.player.play();
    EXPECT_TRUE(page.state.displayKeptAwake());
    page.player.pause();
    EXPECT_FALSE(page.state.displayKeptAwake());
}

// Clock and player live outside the inner block so they can be read after the page is gone. The
// explicit release comes first, so the destructor must find the work done and not dispose a second
// time. No data is set: a page that opened nothing has to release as well.
TEST(PlayPageRelease, DestructionReleasesOnce)
{
    FakeScheduler clock;
    RecordingPlayer player;
    {
        PlayPageState state(clock);
        state.setPlayer(&player);
        state.start();
        state.release();
    }
    EXPECT_EQ(player.disposals, 1);
    EXPECT_EQ(clock.pending(), 0);
}

// A failing release is logged and closing goes on: a player found already
// released says so, any other failure is logged by its text.
TEST(PlayPageRelease, DisposeFailuresAreLoggedAndClosingGoesOn)
{
    // The logger is one object for the whole process, so its folder is static and outlives this
    // test; a local one would be deleted while the logger still points to it.
    static QTemporaryDir docs;
    AppLogger::instance().init(docs.path());
    struct Case {
        const char *name;
        bool disposedBefore;
        std::string error;
        QString line;
    };
    // The second text starts at the separator before the message, so the check covers the error's
    // own words and not what the line says before them.
    const Case cases[] = {
        {"released before the page closed",
         true,
         {},
         QStringLiteral("Player already disposed: the player was released before its page closed")},
        {"the release throws", false, "render context still bound", QStringLiteral(" | render context still bound")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeScheduler clock;
        RecordingPlayer player;
        PlayPageState state(clock);
        state.setPlayer(&player);
        state.start();
        player.play();
        if (c.disposedBefore)
            player.dispose();
        // Set after the early dispose(), so the error can only come from the disposal that the
        // page itself makes.
        player.disposeError = c.error;
        QSignalSpy close(&state, &PlayPageState::closeRequested);
        state.requestClose();
        // The close signal, the display state and the timers must all be dealt with even though
        // the disposal failed; otherwise the viewer would be stuck on a page without a player.
        EXPECT_EQ(close.count(), 1);
        EXPECT_FALSE(state.displayKeptAwake());
        EXPECT_EQ(clock.pending(), 0);
        // Lines may still be waiting in the logger, so they are flushed before the file is read.
        AppLogger::instance().flush();
        const QString log = kivorel::test::readFile(AppLogger::instance().path());
        EXPECT_TRUE(log.contains(c.line)) << log.right(400).toStdString();
    }
}

} // namespace
