/*
 * Runs the libmpv player on clips fetched from a test server, without showing video or playing
 * sound. The player reports through signals, so the tests wait for a state to be reached, and
 * where something must not happen they let some time pass and then look. One server is shared by
 * the fixture's tests, while each test makes its own player. The last test stays outside the
 * fixture because it must see the process before any player exists.
 */
#include "clip_server.h"
#include "playback/engine/mpv_library.h"
#include "playback/engine/mpv_player.h"
#include "test_support.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <clocale>
#include <dlfcn.h>

using namespace std::chrono_literals;
using kivorel::MpvPlayer;
using kivorel::MpvPlayerOptions;
using kivorel::test::waitUntil;

namespace {

// Owns the shared server from the first test of the suite to the last.
class MpvPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The engine refuses to start under a locale with a decimal comma.
        std::setlocale(LC_NUMERIC, "C");
        const QString clips = kivorel::test::ensureClips();
        // A failure here returns before the server is made. The pointer stays null, and SetUp then
        // fails each test instead of letting it use a null server.
        ASSERT_FALSE(clips.isEmpty());
        server = new kivorel::test::ClipServer(clips);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server && server->running()); }

    static MpvPlayerOptions headless()
    {
        MpvPlayerOptions options;
        options.title = QStringLiteral("test");
        options.videoToItem = false;
        options.audioOutput = false;
        return options;
    }
    static QUrl clip(const char *name) { return server->url(QString::fromLatin1(name)); }

    static inline kivorel::test::ClipServer *server = nullptr;
};

TEST_F(MpvPlayerTest, OpeningReportsBufferedDurationAndPlays)
{
    MpvPlayer player(headless());
    QSignalSpy buffered(&player, &MpvPlayer::bufferedChanged);
    ASSERT_TRUE(player.open(clip("clip_720.mp4")));
    ASSERT_TRUE(waitUntil([&] { return buffered.count() > 0; }));
    // Positions and durations are in milliseconds. A position past 300 shows that the clip really
    // advances; its length of about six seconds is checked with a tolerance of 150.
    ASSERT_TRUE(waitUntil([&] { return player.duration() > 0 && player.position() > 300; }));
    EXPECT_NEAR(double(player.duration()), 6000.0, 150.0);
    EXPECT_TRUE(player.playing());
}

TEST_F(MpvPlayerTest, SeekMovesThePositionAndNegativeTargetsClampToZero)
{
    MpvPlayer player(headless());
    QSignalSpy buffered(&player, &MpvPlayer::bufferedChanged);
    ASSERT_TRUE(player.open(clip("clip_480.mp4")));
    // The seek waits for the first buffer report, a sign that the media has been loaded.
    ASSERT_TRUE(waitUntil([&] { return buffered.count() > 0; }));
    // Paused so that playback does not carry the position out of the ranges checked below.
    player.pause();
    player.seek(4000);
    // A seek may land slightly before its target, so 100 ms below 4000 is accepted.
    ASSERT_TRUE(waitUntil([&] { return player.position() >= 3900 && player.position() < 5000; })) << player.position();
    player.seek(-5000);
    ASSERT_TRUE(waitUntil([&] { return player.position() < 500; })) << player.position();
    EXPECT_FALSE(player.isCompleted());
}

TEST_F(MpvPlayerTest, TheEndCompletesOnce)
{
    MpvPlayer player(headless());
    QSignalSpy completed(&player, &MpvPlayer::completed);
    ASSERT_TRUE(player.open(clip("short.mp4")));
    ASSERT_TRUE(waitUntil([&] { return completed.count() > 0; }));
    // Leaves time for a second completion to arrive, which the count of exactly one would reveal.
    kivorel::test::spin(500ms);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(player.isCompleted());
    EXPECT_FALSE(player.playing());

    // The next media may complete again, once.
    ASSERT_TRUE(player.open(clip("short.mp4")));
    // Checked right after open() without waiting: the completed state is reset by the call itself.
    EXPECT_FALSE(player.isCompleted());
    ASSERT_TRUE(waitUntil([&] { return completed.count() == 2; }));
}

TEST_F(MpvPlayerTest, ReplacingAMediaNeverCompletesAndItsLateReportsAreDropped)
{
    MpvPlayer player(headless());
    QSignalSpy completed(&player, &MpvPlayer::completed);
    QSignalSpy durations(&player, &MpvPlayer::durationChanged);
    ASSERT_TRUE(player.open(clip("short.mp4")));
    // The short clip lasts about 2000 ms, so at 1200 its end is close and a late end report could
    // mix with the new media.
    ASSERT_TRUE(waitUntil([&] { return player.position() > 1200; }));
    // Replaced near its end, paused first: the new one plays anyway.
    player.pause();
    ASSERT_TRUE(player.open(clip("clip_480.mp4")));
    // Position and duration are back to zero as soon as open() returns, before the new media has
    // reported anything.
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.duration(), 0);
    // Forgets the reports made so far, among them the short clip's own duration, so that the loop
    // below judges only what arrives after the replacement.
    durations.clear();
    ASSERT_TRUE(waitUntil([&] { return player.position() > 2500; })); // past the old media's end
    EXPECT_EQ(completed.count(), 0);
    for (const QList<QVariant> &args : durations)
        EXPECT_NE(args.at(0).toLongLong(), 2000) << "a duration of the replaced media";
    EXPECT_NEAR(double(player.duration()), 6000.0, 150.0);
}

// Only reaching the end completes a media (a replacement is covered above).
TEST_F(MpvPlayerTest, EndReasonsThatCompleteAndThoseThatDoNot)
{
    // Each case states how many completions are expected and whether an error is; no case here
    // expects both.
    struct Case {
        const char *name;
        const char *clip;
        bool seekPastTheEnd;
        int completions;
        bool error;
        double cutAt = 0; // share of the file after which every connection drops
    };
    const Case cases[] = {
        {"an address that fails", "missing.mp4", false, 0, true},
        {"a seek past the end", "clip_480.mp4", true, 1, false},
        // The engine reaches the end of what it got and calls it the end of the file.
        {"a connection cut early", "clip_720.mp4", false, 0, true, 0.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MpvPlayer player(headless());
        QSignalSpy completed(&player, &MpvPlayer::completed);
        QSignalSpy errors(&player, &MpvPlayer::errorOccurred);
        QSignalSpy buffered(&player, &MpvPlayer::bufferedChanged);
        // For the missing clip the size is 0, which does no harm because it is used only when
        // cutAt is set. With 0.2 the connection drops after the first fifth of the file.
        const qint64 size = QFileInfo(kivorel::test::ensureClips() + "/" + c.clip).size();
        ASSERT_TRUE(player.open(c.cutAt > 0 ? server->cutUrl(c.clip, qint64(size * c.cutAt)) : clip(c.clip)));
        if (c.seekPastTheEnd) {
            ASSERT_TRUE(waitUntil([&] { return buffered.count() > 0; }));
            player.seek(60000);
        }
        // Either outcome ends the wait, so a wrong one is reported by the checks below and does
        // not have to run into the timeout.
        EXPECT_TRUE(waitUntil([&] { return completed.count() > 0 || errors.count() > 0; }, std::chrono::seconds(60)));
        // Gives the other signal time to follow, for example a completion after the error of the
        // cut connection.
        kivorel::test::spin(300ms);
        EXPECT_EQ(completed.count(), c.completions);
        EXPECT_EQ(player.isCompleted(), c.completions > 0);
        EXPECT_EQ(errors.count() > 0, c.error);
        EXPECT_FALSE(player.playing());
    }
}

TEST_F(MpvPlayerTest, OnlyNetworkAddressesOpenUnlessTestsAllowFiles)
{
    MpvPlayer player(headless());
    const QString file = kivorel::test::ensureClips() + QStringLiteral("/short.mp4");
    // Refused in turn for being a local file, for a scheme other than HTTP and for having no host.
    EXPECT_FALSE(player.open(QUrl::fromLocalFile(file)));
    EXPECT_FALSE(player.open(QUrl(QStringLiteral("ftp://127.0.0.1/short.mp4"))));
    EXPECT_FALSE(player.open(QUrl(QStringLiteral("http:///nohost"))));

    MpvPlayerOptions options = headless();
    options.allowLocalFiles = true;
    MpvPlayer local(options);
    QSignalSpy completed(&local, &MpvPlayer::completed);
    ASSERT_TRUE(local.open(QUrl::fromLocalFile(file)));
    EXPECT_TRUE(waitUntil([&] { return completed.count() == 1; }));
}

TEST_F(MpvPlayerTest, DisposeTwiceIsSafeAndSilencesThePlayer)
{
    MpvPlayer player(headless());
    QSignalSpy buffered(&player, &MpvPlayer::bufferedChanged);
    ASSERT_TRUE(player.open(clip("clip_480.mp4")));
    ASSERT_TRUE(waitUntil([&] { return buffered.count() > 0; }));
    player.dispose();
    player.dispose();
    EXPECT_TRUE(player.isDisposed());
    EXPECT_FALSE(player.playing());
    // The spy is attached after dispose(), so it counts only what a disposed player still emits.
    QSignalSpy positions(&player, &MpvPlayer::positionChanged);
    kivorel::test::spin(300ms);
    EXPECT_EQ(positions.count(), 0);
    EXPECT_FALSE(player.open(clip("clip_480.mp4")));
    // These calls have no result to check: on a disposed player they must simply return without
    // crashing.
    player.seek(1000);
    player.play();
    player.setVolume(50);
}

TEST_F(MpvPlayerTest, VolumeAndSpeedAreCachedAndClamped)
{
    MpvPlayer player(headless());
    // No media is open here, so the values read back are those the player keeps itself. The volume
    // is held within 0 to 100.
    player.setVolume(140);
    EXPECT_EQ(player.volume(), 100);
    player.setVolume(-3);
    EXPECT_EQ(player.volume(), 0);
    EXPECT_TRUE(player.setSpeed(1.5));
    EXPECT_EQ(player.speed(), 1.5);
    // A speed of zero is refused, and the earlier 1.5 stays in force.
    EXPECT_FALSE(player.setSpeed(0));
    EXPECT_EQ(player.speed(), 1.5);
}

} // namespace

// libmpv and the libraries it brings are not in the process until a player is made,
// though this program links the playback library as the application does; the first
// player loads it and plays.
TEST(MediaEngineLoading, TheLibraryComesWithTheFirstPlayerOnly)
{
    // Once another test has loaded the library, its absence can no longer be observed in this
    // process.
    if (kivorel::mpv_library::loaded())
        GTEST_SKIP() << "another suite of this process made a player: run this suite on its own, as ctest does";
    // RTLD_NOLOAD makes dlopen return a handle only if the library is already loaded, so the check
    // does not load it itself.
    const auto inProcess = [] { return dlopen(kivorel::mpv_library::fileName(), RTLD_NOW | RTLD_NOLOAD) != nullptr; };
    ASSERT_FALSE(inProcess()) << "loaded before any player";

    // The fixture's setup does not run for this test, so it sets the locale itself before making a
    // player.
    std::setlocale(LC_NUMERIC, "C");
    MpvPlayerOptions options;
    options.videoToItem = false;
    options.audioOutput = false;
    MpvPlayer player(options);
    player.play(); // makes the engine
    EXPECT_TRUE(kivorel::mpv_library::loaded());
    EXPECT_TRUE(inProcess());
    // One play() makes exactly one handle, and dispose() releases it at once, without waiting for
    // the player's destructor.
    EXPECT_EQ(kivorel::MpvHandle::liveCount(), 1);
    player.dispose();
    EXPECT_EQ(kivorel::MpvHandle::liveCount(), 0);
}
