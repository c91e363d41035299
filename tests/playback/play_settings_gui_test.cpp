// The advert and the in-player settings panel in a real window under Xvfb against the
// demo service, driven by pointer clicks: a skippable advert skipped after its
// countdown hands over to the main video with one view report; the panel's caption
// switch applies without reopening and another kind reopens at the same second.
#include "await_task.h"
#include "catalogue/catalogue.h"
#include "core/state/provider_container.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "data/repositories/details/online_play_provider.h"
#include "play_route.h"
#include "playback/engine/mpv_player.h"
#include "playback/play/play_page_state.h"
#include "playback/player/ads_overlay_state.h"
#include "playback/player/player_flags.h"
#include "shell/routes/navigator.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using kivorel::Navigator;
using kivorel::test::awaitTask;
using kivorel::test::spin;
using kivorel::test::waitUntil;
using Json = nlohmann::json;

namespace {

// Stored as both client tokens and registered with the demo after a reset, in SetUp() and again in
// openFilm().
const QString kSettingsToken = QStringLiteral("play-settings-token");
constexpr long long kSettingsUser = 42;

// Saves a grab of the window when KIVOREL_SCREENSHOT_DIR names a folder.
void settingsScreenshot(QQuickWindow &window, const char *name)
{
    const QString dir = qEnvironmentVariable("KIVOREL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grabWindow().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The demo gives, from place 40 on, places 6k + 4 a skippable advert and 6k + 5 a fixed
// one; a film with an advert, or one without.
int filmPlace(bool withAdvert, bool dubbed)
{
    const auto &titles = demo::catalogue::titles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const auto &t = titles[i];
        // Place 40 gives 40 % 6 = 4 and counts as a skippable advert. Place 41 gives 5, so neither
        // flag is set and the film is passed over in both modes. Place 42 gives 0 and counts as
        // having none.
        const bool advert = i >= 40 && i % 6 == 4;
        const bool none = i < 40 || i % 6 < 4;
        // Asking for dubbed demands a dubbed version; not asking accepts films with or without
        // one.
        if (t.isMovie() && t.online && t.subtitle && (!dubbed || t.dubbed) && (withAdvert ? advert : none))
            return int(i);
    }
    // No place is negative, so the tests assert on 0 or more before opening anything.
    return -1;
}

// The demo service lives for the suite; the client's storage, session and window are rebuilt for a
// test. Tests go through openFilm(), which empties the service's log, so that count() sees what
// the page itself asked for.
class PlaySettingsWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kivorel::MpvPlayer::prepareProcess();
        kivorel::StyleConstants::loadFonts();
        const QString clips = kivorel::test::longClipFolder();
        // An assertion here could not fail a test by itself, so the reason is stored and SetUp()
        // reports it.
        if (clips.isEmpty()) {
            s_error = QStringLiteral("the clips could not be made");
            return;
        }
        s_demo = new kivorel::test::DemoServiceProcess;
        if (!s_demo->start({QStringLiteral("--clips"), clips}))
            s_error = QStringLiteral("the demo service did not start");
    }
    static void TearDownTestSuite()
    {
        // The pointer is null if the clips could not be made, and deleting null does nothing.
        delete s_demo;
        s_demo = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, while TearDown() still runs;
        // resetting an empty host is harmless.
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        ASSERT_TRUE(dir.isValid());
        kivorel::LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
        // Reset, keychain off, then load: the vault outlives a test, and the load must run with
        // the new settings.
        kivorel::SessionVault::instance().resetForTests();
        kivorel::SessionVault::instance().setKeychainEnabled(false);
        awaitTask(kivorel::SessionVault::instance().load()).get();
        kivorel::LocalStorageCore().save(kivorel::LocalStorageCore::kAppUrl, s_demo->baseUrl().toStdString());
        ASSERT_TRUE(awaitTask(kivorel::JwtTokenHelper().saveNewJwtTokens(kSettingsToken, kSettingsToken)).get());
        kivorel::LocalStorageCore().save(kivorel::LocalStorageCore::kUserId, kSettingsUser);
        // The reset comes before the session is added, the order openFilm() repeats.
        ASSERT_TRUE(s_demo->reset());
        ASSERT_TRUE(s_demo->addSession(kSettingsToken, kSettingsUser));
        // The shared container outlives the window, so the provider is invalidated before a new
        // page reads it.
        kivorel::onlinePlayProvider.invalidateIn(kivorel::state::ProviderContainer::instance());

        host = std::make_unique<kivorel::test::RouteWindow>(QSize(1100, 620));
        QString why;
        ASSERT_TRUE(waitUntil([&] { return host->ready(&why); })) << why.toStdString();
    }
    void TearDown() override
    {
        // The window goes before the vault, so its pages are gone when the session is cleared.
        host.reset();
        kivorel::SessionVault::instance().resetForTests();
    }

    QQuickWindow &window() { return host->window(); }

    // Fetches the film at a place from filmPlace(), clears the log, pushes the player route and
    // waits for the settled page. Gives null if the film, the route or the page does not come, so
    // callers assert on the result.
    QQuickItem *openFilm(int place)
    {
        QString error;
        auto film = kivorel::test::fetchDemoFilm(*s_demo, &error, place);
        EXPECT_TRUE(film) << error.toStdString();
        // EXPECT does not stop the function, so the empty case leaves here before the film is
        // used.
        if (!film)
            return nullptr;
        // Drops the requests made while fetching the film; otherwise they would be mixed into the
        // counts. The session is registered again after the reset.
        s_demo->reset();
        s_demo->addSession(kSettingsToken, kSettingsUser);
        if (!Navigator::instance().pushNamed(QStringLiteral("/player"), film->player))
            return nullptr;
        QQuickItem *page = nullptr;
        waitUntil(
            [&] {
                page = host->currentPage();
                return page && page->objectName() == QLatin1String("playPage") && host->settled();
            },
            10s);
        // The wait's own result is not used, so the current page is tested once more here.
        return page && page->objectName() == QLatin1String("playPage") ? page : nullptr;
    }
    static kivorel::PlayPageState *stateOf(QQuickItem *page)
    {
        return page->property("playState").value<kivorel::PlayPageState *>();
    }
    static kivorel::MpvPlayer *playerOf(QQuickItem *page)
    {
        return page->property("player").value<kivorel::MpvPlayer *>();
    }
    static QQuickItem *itemOf(QQuickItem *root, const char *name)
    {
        return kivorel::test::findItem(root, QString::fromLatin1(name));
    }
    // Accepts null, so it can wrap a lookup that may find nothing yet. The opacity limit holds
    // back until a fade-in is practically over; a half-faded item can already be visible.
    static bool shown(QQuickItem *item) { return item && item->isVisible() && item->opacity() > 0.99; }
    void click(QQuickItem *item)
    {
        // Mapped to scene coordinates, because the mouse event takes a point in the window and not
        // in the item.
        QTest::mouseClick(&window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void clickAt(QPoint point) { QTest::mouseClick(&window(), Qt::LeftButton, {}, point); }

    // Requests since the last reset whose path equals the whole text, so "ads" does not include
    // "adsViews".
    static int count(const char *path)
    {
        int n = 0;
        for (const auto &r : s_demo->requests())
            if (r["path"] == path)
                ++n;
        return n;
    }

    QTemporaryDir dir;
    std::unique_ptr<kivorel::test::RouteWindow> host;
    static inline kivorel::test::DemoServiceProcess *s_demo = nullptr;
    static inline QString s_error;
};

// Takes the advert from its countdown to the skip. Input is tried during the countdown and must
// change nothing; afterwards the overlay must be gone, the film playing and a single view
// reported.
TEST_F(PlaySettingsWindow, SkippableAdvertIsSkippedAfterItsCountdownAndTheFilmPlays)
{
    const int place = filmPlace(true, false);
    ASSERT_GE(place, 0) << "the demo has no film with a skippable advert";
    QQuickItem *page = openFilm(place);
    ASSERT_TRUE(page);
    kivorel::PlayPageState *state = stateOf(page);
    kivorel::MpvPlayer *player = playerOf(page);

    QQuickItem *overlay = nullptr;
    // The overlay is looked up at each poll, since it is not there until the advert arrives.
    ASSERT_TRUE(waitUntil([&] { return shown(overlay = itemOf(page, "adsOverlay")); }, 15s));
    // The state is found as a QObject child by type and name, because itemOf() returns visual
    // items.
    auto *ad = overlay->findChild<kivorel::AdsOverlayState *>(QStringLiteral("adsState"));
    ASSERT_TRUE(ad);
    // Once the advert's video is ready the countdown is checked on screen; before that there would
    // be nothing to click.
    ASSERT_TRUE(waitUntil([&] { return ad->videoReady(); }, 15s));
    QQuickItem *countdown = itemOf(page, "adCountdown");
    ASSERT_TRUE(shown(countdown));
    // A click on the countdown does nothing.
    click(countdown);
    // Frames and events are let through first. Reading the state at once would pass even if the
    // click had started something.
    kivorel::test::waitFrames(&window(), 3);
    kivorel::test::turnEventLoop();
    EXPECT_TRUE(state->advert()->showing());
    EXPECT_FALSE(player->playing()) << "the film waits paused below the advert";
    // The page's keys do nothing while the advert shows. The film below may still be
    // opening and moving to where it was left: read its place once it is there and still.
    const qint64 resumeAt = state->startFrom().toString().toLongLong() * 1000;
    // A reported position of 0 or more differs from -1, so the first poll takes the restart branch
    // and starts the timer before its elapsed time is read.
    qint64 before = -1;
    QElapsedTimer still;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The timer restarts while the duration is unknown, the position moves, or it is more
            // than 1.5 s short of the resume point. Resuming at 12 s, for example, needs 10500 ms
            // or more, unchanged over 300 ms of polling.
            if (player->duration() <= 0 || player->position() != before || player->position() < resumeAt - 1500) {
                before = player->position();
                still.start();
                return false;
            }
            return still.elapsed() >= 300;
        },
        15s));
    QTest::keyClick(&window(), Qt::Key_Space);
    kivorel::test::waitFrames(&window(), 3);
    kivorel::test::turnEventLoop();
    EXPECT_FALSE(player->playing());
    // `before` holds the last steady position, so equality shows that the key neither played nor
    // moved the film.
    EXPECT_EQ(player->position(), before);
    settingsScreenshot(window(), "advert_countdown");

    QQuickItem *skip = itemOf(page, "adSkip");
    ASSERT_TRUE(waitUntil([&] { return shown(skip); }, 10s));
    // The button may still be moving although it is opaque, and the click aims at its centre at
    // that moment.
    ASSERT_TRUE(kivorel::test::waitStill([&] { return itemOf(page, "adSkip"); })) << "the entrance animation";
    kivorel::test::waitFrames(&window());
    settingsScreenshot(window(), "advert_skip");
    click(skip);

    // Both sides are waited for: the state stops showing the advert and the overlay item leaves
    // the scene.
    ASSERT_TRUE(waitUntil([&] { return !state->advert()->showing() && !itemOf(page, "adsOverlay"); }, 5s));
    // Passing half a second shows the film really advancing, not just marked as playing.
    EXPECT_TRUE(waitUntil([&] { return !state->isLoading() && player->playing() && player->position() > 500; }, 15s))
        << "the film plays after the advert";
    // First waits for at least one report, then gives a second one time to turn up before the
    // exact count is checked.
    ASSERT_TRUE(waitUntil([&] { return count("adsViews") >= 1; }, 5s));
    kivorel::test::waitFrames(&window(), 3);
    kivorel::test::turnEventLoop(20);
    EXPECT_EQ(count("adsViews"), 1);
    EXPECT_EQ(count("ads"), 1);
    for (const auto &r : s_demo->requests())
        if (r["path"] == "adsViews") {
            // The body is logged as JSON text here, so it is parsed before its fields are read.
            const Json body = Json::parse(r["body"].get<std::string>());
            EXPECT_EQ(body["ads_name"], "تبلیغ اشتراک ویژه");
            EXPECT_EQ(body["platform"], "windows");
        }
}

// Uses one film for two visits to the panel. Captions off must keep the file that is playing,
// while another kind must open a new file at the current second. The request counts taken at the
// start are checked again at the end.
TEST_F(PlaySettingsWindow, PanelSwitchesCaptionsOffWithoutReopeningThenReopensDubbedAtTheSameSecond)
{
    // Without an advert the film starts directly, so no overlay lies over the controls; a dubbed
    // version is needed for the kind row.
    const int place = filmPlace(false, true);
    ASSERT_GE(place, 0) << "the demo has no dubbed film without an advert";
    QQuickItem *page = openFilm(place);
    ASSERT_TRUE(page);
    kivorel::PlayPageState *state = stateOf(page);
    kivorel::MpvPlayer *player = playerOf(page);
    // Past 3 s, so the place kept on reopening can be told apart from a start at 0.
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && player->playing() && player->position() > 3000; }, 20s));
    // Baseline for the last two checks: opening the page costs one request of each.
    EXPECT_EQ(count("get_user_player_setting"), 1);
    EXPECT_EQ(count("ads"), 1);
    // Kept to show later that switching captions off left the address as it was.
    const QUrl subtitled = state->currentUrl();
    EXPECT_FALSE(subtitled.toString().contains(QLatin1String("dub=1")));

    // The overlay's settings button, shown by moving the pointer over the video.
    QTest::mouseMove(&window(), QPoint(301, 201));
    // Two places one pixel apart make sure the pointer really moves, wherever it was; a move to
    // the place it already holds may produce no event.
    QTest::mouseMove(&window(), QPoint(300, 200));
    QQuickItem *settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return shown(settings = itemOf(page, "overlaySettings")); }, 3s));
    click(settings);
    QQuickItem *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return shown(panel = itemOf(page, "playSettingsPage")); }, 3s));
    ASSERT_TRUE(shown(itemOf(panel, "kindRow"))) << "the film has a dubbed version";
    // The film opened subtitled, so the later choice of dubbed is a real change.
    EXPECT_TRUE(itemOf(panel, "kind_subtitle")->property("selected").toBool());
    // Rows are clicked at their current centres, so the panel has to finish its entrance first.
    ASSERT_TRUE(kivorel::test::waitStill([&] { return itemOf(page, "playSettingsPage"); })) << "the panel's entrance";
    kivorel::test::waitFrames(&window());
    settingsScreenshot(window(), "in_player_settings");

    // Captions off: the three rows hide, and the film goes on without reopening.
    click(itemOf(panel, "captions_nosubtitle"));
    // Waits for one row to hide; the other two are then checked without a wait.
    ASSERT_TRUE(waitUntil([&] { return !itemOf(panel, "sizeRow")->isVisible(); }, 2s));
    EXPECT_FALSE(itemOf(panel, "colorRow")->isVisible());
    EXPECT_FALSE(itemOf(panel, "backgroundRow")->isVisible());
    clickAt(QPoint(100, 300)); // outside the panel
    // The choice takes effect on closing, so the captions are read once the panel's state says it
    // is closed.
    ASSERT_TRUE(waitUntil([&] { return !state->settingsPanelOpen(); }, 2s));
    EXPECT_FALSE(state->captions()->shown());
    // Not loading and an unchanged address together show that the file was not reopened.
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->currentUrl(), subtitled);

    // The kind "دوبله": reopens on the dubbed file at the second the panel closed.
    QTest::mouseMove(&window(), QPoint(301, 201));
    QTest::mouseMove(&window(), QPoint(300, 200));
    // Button and panel are looked up again instead of reusing pointers from the first visit, whose
    // items may be gone.
    ASSERT_TRUE(waitUntil([&] { return shown(settings = itemOf(page, "overlaySettings")); }, 3s));
    click(settings);
    ASSERT_TRUE(waitUntil([&] { return shown(panel = itemOf(page, "playSettingsPage")); }, 3s));
    click(itemOf(panel, "kind_dubled"));
    ASSERT_TRUE(waitUntil([&] { return itemOf(panel, "kind_dubled")->property("selected").toBool(); }, 2s));
    // Read before the panel closes while the film plays on. With 7990 ms here this is 7, and a
    // close at 8010 ms gives 8, hence the allowance of one second below.
    const qint64 second = player->position() / 1000;
    click(itemOf(panel, "settingsBack"));
    // The new address marks the reopening as begun; the start second is read after it.
    ASSERT_TRUE(waitUntil([&] { return state->currentUrl().toString().contains(QLatin1String("dub=1")); }, 5s));
    EXPECT_EQ(state->playType(), QStringLiteral("dubled"));
    const qint64 from = state->startFrom().toString().toLongLong();
    EXPECT_GE(from, second);
    EXPECT_LE(from, second + 1);
    // The position may come up to a second before the requested start, since a seek need not land
    // exactly on it.
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && player->position() >= from * 1000 - 1000; }, 20s));
    EXPECT_EQ(count("get_user_player_setting"), 1) << "a reopening reads no preferences";
    EXPECT_EQ(count("ads"), 1) << "nor asks for an advert";
}

} // namespace
