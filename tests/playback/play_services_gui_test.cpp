// The play page's services in a real window under Xvfb against the demo service: an
// episode resumed through the resume helper shows its caption, lifted while the
// controls show; the side panels open another season's episode at its saved place;
// the clip's end opens the next episode; the service stored the reports.
#include "await_task.h"
#include "catalogue/catalogue.h"
#include "core/state/provider_container.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "data/repositories/api_call.h"
#include "data/repositories/details/detail_fetch.h"
#include "data/repositories/details/online_play_provider.h"
#include "data/repositories/watchlist/seen_play_helper.h"
#include "play_route.h"
#include "playback/engine/mpv_player.h"
#include "playback/play/play_page_state.h"
#include "playback/player/player_flags.h"
#include "shell/routes/navigator.h"
#include "test_support.h"
#include "window_pointer.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using kivorel::Navigator;
using kivorel::test::awaitTask;
using kivorel::test::centreOf;
using kivorel::test::moveTo;
using kivorel::test::spin;
using kivorel::test::waitUntil;
using Json = nlohmann::json;

namespace {

// This one text is stored as both client tokens and registered with the demo through addSession(),
// so the two sides agree on who is signed in.
const QString kToken = QStringLiteral("play-services-token");
constexpr long long kUser = 42;

// Saves a grab of the window when KIVOREL_SCREENSHOT_DIR names a folder.
void screenshot(QQuickWindow &window, const char *name)
{
    // An unset variable reads as an empty string, so an ordinary run saves nothing. The folder has
    // to exist already, since saving an image creates no folders.
    const QString dir = qEnvironmentVariable("KIVOREL_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grabWindow().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// One demo service is shared by the whole suite, while preferences, session and window are made
// anew in SetUp(). The order there matters: storage and vault first, then the address and tokens,
// then the service's session, and last the window, whose page reads all of these.
class PlayServices : public ::testing::Test {
protected:
    // Runs once, before the fixture object of a test exists, so a failure is kept in s_error and
    // SetUp() turns it into a failed assertion.
    static void SetUpTestSuite()
    {
        // Process-wide preparation and fonts come before the first player or window is made.
        kivorel::MpvPlayer::prepareProcess();
        kivorel::StyleConstants::loadFonts();
        const QString clips = kivorel::test::longClipFolder();
        if (clips.isEmpty()) {
            s_error = QStringLiteral("the clips could not be made");
            return;
        }
        // Made after the clip check, so a failed clip leaves the pointer null. A service that
        // fails to start still keeps its object here, and TearDownTestSuite() deletes it.
        s_demo = new kivorel::test::DemoServiceProcess;
        if (!s_demo->start({QStringLiteral("--clips"), clips}))
            s_error = QStringLiteral("the demo service did not start");
    }
    static void TearDownTestSuite()
    {
        // Deleting null does nothing, which covers a suite that stopped before the service was
        // made.
        delete s_demo;
        s_demo = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body but still run TearDown(),
        // so the body may rely on a signed-in client and a ready window.
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        ASSERT_TRUE(dir.isValid());
        // The client's own preferences and session, signed in at the demo.
        kivorel::LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
        // The vault is a process-wide singleton, so whatever an earlier test left in it is dropped
        // before loading.
        kivorel::SessionVault::instance().resetForTests();
        // Switched off before load() and before the tokens are saved, so neither step runs with
        // the keychain on.
        kivorel::SessionVault::instance().setKeychainEnabled(false);
        awaitTask(kivorel::SessionVault::instance().load()).get();
        // The address is known once the service has started, so it is written for this run;
        // requests made below depend on it.
        kivorel::LocalStorageCore().save(kivorel::LocalStorageCore::kAppUrl, s_demo->baseUrl().toStdString());
        ASSERT_TRUE(awaitTask(kivorel::JwtTokenHelper().saveNewJwtTokens(kToken, kToken)).get());
        kivorel::LocalStorageCore().save(kivorel::LocalStorageCore::kUserId, kUser);
        ASSERT_TRUE(s_demo->addSession(kToken, kUser));
        // The provider's state sits in the process-wide container and would outlive a test, so it
        // is invalidated before a page can read it.
        kivorel::onlinePlayProvider.invalidateIn(kivorel::state::ProviderContainer::instance());

        host = std::make_unique<kivorel::test::RouteWindow>(QSize(1100, 620));
        QString why;
        // The reason is streamed after the wait has ended, so it holds what the last ready() call
        // wrote.
        ASSERT_TRUE(waitUntil([&] { return host->ready(&why); })) << why.toStdString();
    }
    void TearDown() override
    {
        // The window and its pages go first, so no page is left running when the session under it
        // is cleared.
        host.reset();
        kivorel::SessionVault::instance().resetForTests();
    }

    QQuickWindow &window() { return host->window(); }

    // Waits for a settled play page that is not the one passed in, and gives null if none comes
    // within 10 s. Without `other`, a page about to be replaced would be taken for the new one
    // while it is still current.
    QQuickItem *pushedPlayPage(QQuickItem *other = nullptr)
    {
        QQuickItem *page = nullptr;
        waitUntil(
            [&] {
                page = host->currentPage();
                return page && page != other && page->objectName() == QLatin1String("playPage") && host->settled();
            },
            10s);
        // The wait may have timed out with some other page current, so the page's identity is
        // tested again before it is returned.
        return page && page != other && page->objectName() == QLatin1String("playPage") ? page : nullptr;
    }
    static kivorel::PlayPageState *stateOf(QQuickItem *page)
    {
        // A missing property, or one of another type, converts to a null pointer. The page itself
        // must not be null; callers assert that first.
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
    // The centre is worked out once, at the click. An item still sliding would be missed, so the
    // panels below are waited on until they stand still.
    void click(QQuickItem *item) { QTest::mouseClick(&window(), Qt::LeftButton, {}, centreOf(item)); }
    // The controls shown by moving the pointer over the video, as a hand does.
    bool showControls(QQuickItem *page)
    {
        moveTo(window(), QPoint(300, 200));
        return waitUntil(
            [&] {
                // Both the item and the shared flag are tested: the flag alone could be set before
                // the button is on screen.
                QQuickItem *back = itemOf(page, "overlayBack");
                return back && back->isVisible() && kivorel::PlayerFlags::instance().showControls();
            },
            3s);
    }

    // The demo's reports in order, their bodies.
    static std::vector<Json> reports()
    {
        std::vector<Json> out;
        // The service's log is read afresh at each call and keeps the order of arrival, which the
        // test relies on for its order checks.
        for (const auto &r : s_demo->requests())
            if (r["path"] == "firstsaveplay")
                out.push_back(r["body"].is_string() ? Json::parse(r["body"].get<std::string>()) : r["body"]);
        return out;
    }

    // GoogleTest makes a new fixture object for a test, so this folder and the preferences file in
    // it are not shared between tests.
    QTemporaryDir dir;
    std::unique_ptr<kivorel::test::RouteWindow> host;
    static inline kivorel::test::DemoServiceProcess *s_demo = nullptr;
    static inline QString s_error;
};

// Walks one series through three places: season 0 part 1 by resuming, season 1 part 2 by the
// panels, and season 1 part 3 by the clip running out. The reports are then searched for these
// three in that order.
TEST_F(PlayServices, ResumedEpisodeCaptionsPanelsNextEpisodeAndReports)
{
    // Stays null if no title fits, and the assertion below stops the test before it is used.
    const demo::catalogue::Title *series = nullptr;
    // Season index 1 needs at least two seasons, and part 3 needs at least four episodes, since
    // both count from 0.
    for (const auto &t : demo::catalogue::titles())
        if (!t.isMovie() && t.online && t.subtitle && t.seasons >= 2 && t.episodesPerSeason >= 4 && t.seasons < 10) {
            series = &t;
            break;
        }
    ASSERT_TRUE(series);
    // Kept as text because the reports carry post_id as a string and are compared with it further
    // down.
    const std::string postID = std::to_string(series->postId);

    // A saved place in the second season, as an earlier evening's report left it.
    auto saved = awaitTask(kivorel::apiPost("firstsaveplay", {{"post_id", postID},
                                                              {"current_time", "12"},
                                                              {"duration", "30"},
                                                              {"season", "1"},
                                                              {"part", 2}}));
    // A missing success field counts as 0 and fails here, instead of surfacing much later as an
    // episode opened at the wrong second.
    ASSERT_TRUE(saved.get() && saved.get()->body.value("success", 0) == 1);
    // ... and the newest one where the history resumes: the second episode of the first season.
    saved = awaitTask(kivorel::apiPost("firstsaveplay", {{"post_id", postID},
                                                         {"current_time", "4"},
                                                         {"duration", "30"},
                                                         {"season", "0"},
                                                         {"part", 1}}));
    // This report has to come second: resuming goes to the newest place, so with the two swapped
    // the third episode of season 1 would open first.
    ASSERT_TRUE(saved.get());
    ASSERT_TRUE(s_demo->reset()) << "the log starts here; stored places stay";

    // Fetched after both places are stored, so the answer cannot predate them.
    auto answer = awaitTask(kivorel::apiGet(kivorel::kivorelDetailPath(postID))).get();
    const kivorel::KivorelDetailRef title = kivorel::kivorelDetailFromAnswer(std::move(answer));
    QString message;
    awaitTask(kivorel::SeenPlayHelper::continueWatchFromSeen(title,
                                                             kivorel::seen::Result::fromJson({{"postID", postID}}),
                                                             [&](const QString &m) { message = m; }))
        .get();
    // The helper tells of trouble through the callback, so an empty message means it raised none.
    // The page itself is checked next.
    ASSERT_TRUE(message.isEmpty()) << message.toStdString();

    QQuickItem *page = pushedPlayPage();
    ASSERT_TRUE(page);
    kivorel::PlayPageState *state = stateOf(page);
    kivorel::MpvPlayer *player = playerOf(page);
    // The season index is text and the episode index a number, both counted from 0: "0" and 1 are
    // the second episode of the first season.
    EXPECT_EQ(state->seasonIndex(), QVariant(QStringLiteral("0")));
    EXPECT_EQ(state->startIndex(), QVariant(1));
    // The saved place is 4 s and the position is in milliseconds, so passing 4000 shows playback
    // running beyond the place it resumed at.
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && player->position() > 4000; }, 20s));

    // The episode's captions (tags removed, two lines) show at the bottom centre.
    QQuickItem *box = itemOf(page, "captionBox");
    QQuickItem *label = itemOf(page, "captionLabel");
    ASSERT_TRUE(box && label);
    // The label can be empty between two captions, so the text is read once the box is visible and
    // filled.
    ASSERT_TRUE(waitUntil([&] { return box->isVisible() && !label->property("text").toString().isEmpty(); }, 10s));
    const QString text = label->property("text").toString();
    // The words between the two ends are left out of the comparison; the newline checks that the
    // second line survived the removal of tags.
    EXPECT_TRUE(text.startsWith(QStringLiteral("زیرنویس ")) && text.endsWith(QStringLiteral("\nسطر دوم")))
        << text.toStdString();
    // Distance from the box's lower edge to the window's bottom, measured anew at each call. With
    // a height of 620, a gap of 100 puts the edge at y 520 and a gap of 24 puts it at 596.
    const auto gap = [&] { return window().height() - box->mapToScene(QPointF(0, box->height())).y(); };
    // The pointer left resting over the middle button, as a hand leaves it: once the
    // controls hide (as their count does), they stay hidden and the captions go down.
    moveTo(window(), QPoint(window().width() / 2, window().height() / 2));
    ASSERT_TRUE(waitUntil([&] { return qAbs(gap() - 100) < 1; }, 3s)) << gap();
    // Set directly instead of waiting for the countdown that would hide them.
    kivorel::PlayerFlags::instance().setShowControls(false);
    ASSERT_TRUE(waitUntil([&] { return qAbs(gap() - 24) < 1; }, 3s)) << gap();
    // Time for a false hover from the item moving under the still pointer to take effect before
    // the flag is read.
    kivorel::test::spin(400ms);
    EXPECT_FALSE(kivorel::PlayerFlags::instance().showControls()) << "shown again by the resting pointer";
    ASSERT_TRUE(showControls(page));
    EXPECT_TRUE(waitUntil([&] { return qAbs(gap() - 100) < 1; }, 3s)) << "lifted above the controls: " << gap();
    screenshot(window(), "play_caption");

    // Panels: seasons, then the second season's episodes; the third episode there.
    QQuickItem *seasons = itemOf(page, "seasonsButton");
    ASSERT_TRUE(seasons && seasons->isVisible());
    click(seasons);
    QQuickItem *seasonTile = nullptr;
    // Looked up at each poll, because the panel's tiles may not exist until it opens. The
    // assignment keeps the last item found for the click.
    ASSERT_TRUE(waitUntil([&] { return (seasonTile = itemOf(page, "seasonTile_1")) && seasonTile->isVisible(); }, 3s));
    ASSERT_TRUE(kivorel::test::waitStill([&] { return itemOf(page, "seasonTile_1"); })) << "the panel's slide";
    click(seasonTile);
    QQuickItem *episodeTile = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (episodeTile = itemOf(page, "episodeTile_2")) && episodeTile->isVisible(); }, 3s));
    // The heading counts seasons from 1 while the tile names count from 0, so tile 1 leads to the
    // heading with 2.
    EXPECT_EQ(itemOf(page, "episodePanel")->findChild<QQuickItem *>(QStringLiteral("panelTitle"))->property("text"),
              QVariant(QStringLiteral("فصل 2")));
    ASSERT_TRUE(kivorel::test::waitStill([&] { return itemOf(page, "episodeTile_2"); })) << "the panel's slide";
    kivorel::test::waitFrames(&window());
    screenshot(window(), "play_episode_panel");
    // Becomes null when the page is deleted, which a plain pointer could not show.
    QPointer<QQuickItem> first = page;
    click(episodeTile);

    // The old page is passed by address for comparison and is not read, so it may be deleted
    // during this wait.
    QQuickItem *second = pushedPlayPage(page);
    ASSERT_TRUE(second);
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }, 5s)) << "the episode replaced the page";
    // A single player route shows that the new episode took the old one's place and was not
    // stacked on top of it.
    EXPECT_EQ(Navigator::instance().routes(), (QStringList{"/home", "/player"}));
    // State and player belong to a page, so both are taken from the new one; the old pointers died
    // with the first page.
    state = stateOf(second);
    player = playerOf(second);
    EXPECT_EQ(state->seasonIndex(), QVariant(QStringLiteral("1")));
    EXPECT_EQ(state->startIndex(), QVariant(2));
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && player->position() >= 12000; }, 20s))
        << "at its saved place";

    // The clip's end (30 s) opens the next episode at 0.
    ASSERT_TRUE(waitUntil([&] { return state->startIndex() == QVariant(3); }, 30s));
    // Season index 1 and episode index 3 become s=2 and e=4 in the address.
    EXPECT_TRUE(state->currentUrl().toString().endsWith(QStringLiteral("s=2&e=4"))) << "the demo counts from 1";
    // The new episode's first report is waited for here; reading the log straight after the index
    // changed could miss it.
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && state->firstSyncDone(); }, 20s));
    spin(500ms);

    // The service stored what was watched, in order.
    const auto log = reports();
    // Gives the index of the first report at or after `from` that matches season, part and title.
    // The fallbacks "" and -1 match none of the searches, so a report lacking a field is passed
    // over.
    const auto has = [&](std::size_t from, const char *season, int part) -> std::optional<std::size_t> {
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].value("season", "") == season && log[i].value("part", -1) == part
                && log[i].value("post_id", "") == postID)
                return i;
        return std::nullopt;
    };
    const auto resumed = has(0, "0", 1);
    ASSERT_TRUE(resumed) << Json(log).dump();
    // Times travel as text in whole seconds and are turned into numbers first, since compared as
    // text "12" would sort before "4".
    EXPECT_GE(std::stoi(log[*resumed]["current_time"].get<std::string>()), 4);
    // Starting one past the previous match is what proves the order; a search from 0 would accept
    // the reports in any order.
    const auto chosen = has(*resumed + 1, "1", 2);
    ASSERT_TRUE(chosen) << Json(log).dump();
    EXPECT_GE(std::stoi(log[*chosen]["current_time"].get<std::string>()), 12);
    const auto next = has(*chosen + 1, "1", 3);
    ASSERT_TRUE(next) << Json(log).dump();
    for (const auto &r : log)
        EXPECT_NE(r.value("duration", ""), "0") << "no report of a place never played";

    // Tells when the page is really destroyed, not merely off the route stack.
    QPointer<QQuickItem> alive = second;
    QMetaObject::invokeMethod(
        second->findChild<QObject *>(QStringLiteral("controls"))->property("controls").value<QObject *>(), "back");
    // deleteLater() is carried out only by a running event loop: do it here as one would.
    EXPECT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull() && host->settled();
        },
        5s));
    // Destroying the page must also release its player; the count is process-wide, so it covers
    // the first page's player too.
    EXPECT_TRUE(waitUntil([] { return kivorel::MpvHandle::liveCount() == 0; }, 5s));
}

} // namespace
