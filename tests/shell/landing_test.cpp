// The shell's logic without a window: deep links, back button, signed-out
// clicks, the user box's session, minimise and the close confirmation.
#include "net_fixture.h"

#include "core/platform/deep_links.h"
#include "core/state/clear_everything.h"
#include "core/ui/snack_mixin.h"
#include "core/util/scheduler.h"
#include "data/repositories/splash/app_init_provider.h"
#include "playback/downloads/download_manager.h"
#include "playback/store/database_helper.h"
#include "shell/landing/landing_controller.h"
#include "shell/landing/landing_deep_links.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace kivorel;

namespace {

// Stands in for the real window. Commands are noted in order and change the two flags, which the
// queries then report, so the shell sees the effect of its own earlier commands. Queries are not
// noted.
class FakeWindow : public ShellWindow {
public:
    // A test may set this directly to begin with a minimised window, without a "minimize" among
    // the calls.
    bool minimized = false;
    bool full = false;
    // Tests clear this just before the part they check and then compare the whole list, so an
    // extra call fails as surely as a missing one.
    QStringList calls;
    bool isMinimized() const override { return minimized; }
    bool isFullScreen() const override { return full; }
    void setFullScreen(bool on) override
    {
        // Both directions have their own word, so a test can check that leaving full screen comes
        // before minimising.
        calls << (on ? "fullscreen" : "leave-fullscreen");
        full = on;
    }
    void minimize() override
    {
        calls << "minimize";
        minimized = true;
    }
    void restore() override
    {
        calls << "restore";
        minimized = false;
    }
    void focus() override { calls << "focus"; }
    // Only noted: the test goes on after the shell has closed its window.
    void close() override { calls << "close"; }
    void startDrag() override { calls << "drag"; }
};

// The window, snack bar and download manager are process-wide, so each test gets them set to known
// objects first and has them released afterwards.
class Shell : public test::NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // Must happen before a test creates its LandingController, which then talks to the fake.
        ShellWindow::setForTests(&m_window);
        SnackMixin::instance().setScheduler(&m_clock);
        m_clock.advance(std::chrono::seconds(60)); // bars of earlier tests are gone
        DownloadManager::instance().clear();
        // Gives the shell the download manager to ask when it closes; TearDown withdraws it again.
        ShellDownloads::install(&DownloadManager::instance());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The fake window and clock are members of the fixture, so the
        // process-wide objects must let go of them before the fixture is destroyed.
        ShellDownloads::install(nullptr);
        DownloadManager::instance().clear();
        SnackMixin::instance().setScheduler(nullptr);
        ShellWindow::setForTests(nullptr);
        NetTest::TearDown();
    }

    // Read from the shared container, the one the shell changes, so tests see the shell's real
    // stack.
    static ScreensNotifier &screens() { return *state::ProviderContainer::instance().read(screensProvider); }
    // The route names of the stack, bottom first ("/home", "SignInUpPage", ...).
    static QStringList routes()
    {
        QStringList out;
        for (const Screen &s : screens().state())
            out << s.name;
        return out;
    }

    FakeWindow m_window;
    FakeScheduler m_clock;
};

// A stale screen is put on the stack first, so the test shows that creating the shell replaces
// what was there and does not merely add home to it.
TEST_F(Shell, StartsWithExactlyTheHomeScreenAndShowsBackOnlyAboveIt)
{
    screens().addScreen(ScreenSpec{QUrl(QStringLiteral("qrc:/x.qml")), {}, QStringLiteral("stale")});
    LandingController shell;
    EXPECT_EQ(routes(), QStringList{"/home"});
    EXPECT_FALSE(shell.backVisible());
    shell.open("/casts");
    EXPECT_TRUE(shell.backVisible());
    shell.open("ArchivePage");
    EXPECT_EQ(routes(), (QStringList{"/home", "/casts", "ArchivePage"}));
    // Two steps back undo two opens: the first leaves /casts on top, where back still shows, and
    // the second leaves home alone.
    shell.back();
    EXPECT_TRUE(shell.backVisible());
    shell.back();
    EXPECT_FALSE(shell.backVisible());
    shell.open("/casts");
    shell.goHome();
    EXPECT_EQ(routes(), QStringList{"/home"});
}

// Runs the same clicks twice with one shell, signed out and then signed in. Signed out, each must
// end on the sign-in page; signed in, each on its own route.
TEST_F(Shell, ClicksThatNeedASessionOpenSignInWhenSignedOut)
{
    struct Click {
        const char *what;
        std::function<void(LandingController &)> click;
        // The route expected above home once signed in; signed out, it is SignInUpPage for each
        // row.
        QString signedInRoute;
    };
    const std::vector<Click> clicks = {
        {"notifications", [](LandingController &s) { s.open("/notifications"); }, "/notifications"},
        {"buy plan", [](LandingController &s) { s.open("/buy-plan"); }, "/buy-plan"},
        {"seen", [](LandingController &s) { s.open("SeenPage"); }, "SeenPage"},
        {"user box", [](LandingController &s) { s.userBoxClicked(); }, "DashboardPage"},
        {"profile", [](LandingController &s) { s.footButton("/edit-userprofile"); }, "/edit-userprofile"},
        {"easy login", [](LandingController &s) { s.footButton("EasyLoginPage"); }, "EasyLoginPage"},
    };
    LandingController shell;
    for (const Click &c : clicks) {
        // Removes the screen the previous click opened, so each stack is compared from the same
        // start.
        shell.goHome();
        c.click(shell);
        EXPECT_EQ(routes(), (QStringList{"/home", "SignInUpPage"})) << c.what;
    }
    shell.goHome();
    // Settings open as an overlay and not as a route, so two things are checked: the sign-in page
    // is pushed and no overlay appears.
    shell.openSettingsOverlay();
    EXPECT_EQ(routes(), (QStringList{"/home", "SignInUpPage"}));
    EXPECT_FALSE(settingsOverlayEntry().inserted());

    // Asked afresh at each click: signing in changes the next one.
    signIn("tok-clicks");
    for (const Click &c : clicks) {
        shell.goHome();
        c.click(shell);
        EXPECT_EQ(routes(), (QStringList{"/home", c.signedInRoute})) << c.what;
    }
    shell.openSettingsOverlay();
    EXPECT_TRUE(settingsOverlayEntry().inserted());
    // The overlay entry is reached through a global function and outlives this test's shell, so it
    // is taken out by hand.
    settingsOverlayEntry().remove();
    EXPECT_FALSE(settingsOverlayEntry().inserted());
}

TEST_F(Shell, TapOutsideClosesMenuSearchAndDashboardFlagsButNotTheSideBar)
{
    LandingController shell;
    shell.toggleSideBar();
    shell.toggleCategories();
    // Search is switched on through its provider, not through the shell, which must pick it up all
    // the same.
    state::ProviderContainer::instance().read(showSearchWidgetProvider)->set(true);
    // All three must be on first, or the checks for closed flags below would prove nothing.
    EXPECT_TRUE(shell.showCategories() && shell.showSearch() && shell.sideBarOpen());
    shell.tapOutside();
    EXPECT_FALSE(shell.showCategories());
    EXPECT_FALSE(shell.showSearch());
    EXPECT_TRUE(shell.sideBarOpen());
    // The flags outlive the shell (a restart of the view tree).
    LandingController next;
    EXPECT_TRUE(next.sideBarOpen());
    // The first shell sees a change made through the second, so neither works from a private copy
    // of the flag.
    next.toggleSideBar();
    EXPECT_FALSE(shell.sideBarOpen());
}

// Each row sends one link with a given session and window state and checks all its effects: window
// calls, bar, stack and busy overlay. Checking all four also shows that an ignored link does
// nothing but bring the window forward.
TEST_F(Shell, DeepLinkTable)
{
    struct Case {
        const char *link;
        bool signedIn;
        bool minimized;
        // The exact calls in order; a minimised window has to be restored before it is focused.
        QStringList windowCalls;
        QString bar; // empty: no bar
        bool barIsError;
        QStringList stack;
        bool busy;
    };
    // The stack the loop builds before each link. A row that expects it back says that the link
    // moved nowhere.
    const QStringList pushed{"/home", "/casts"};
    // Taken from the functions the shell uses, so the rows check which message appears and not its
    // wording.
    const QString signInFirst = LandingDeepLinks::signInFirstText();
    const QString success = LandingDeepLinks::paymentSuccessText();
    // The return of the payment page the checkout opened: its action, plan and user.
#define KIVOREL_RETURN "kivorel://payment?action=buy_subscriptions_application&plan=12&userID=42&status="
    // Only the exact status "succesful", spelled and cased like this, counts, and a further
    // result=failed overrules it. Rows that differ from the expected return in plan, user or path
    // are ignored. A non-empty link focuses the window even when ignored; the empty one does not
    // even restore it.
    const std::vector<Case> cases = {
        {KIVOREL_RETURN "succesful", true, false, {"focus"}, success, false, {"/home", "DashboardPage"}, true},
        {KIVOREL_RETURN "succesful",
         true,
         true,
         {"restore", "focus"},
         success,
         false,
         {"/home", "DashboardPage"},
         true},
        {KIVOREL_RETURN "unsuccesful", true, false, {"focus"}, "", false, pushed, false},
        {KIVOREL_RETURN "succesful&result=failed", true, false, {"focus"}, "", false, pushed, false},
        {KIVOREL_RETURN "successful", true, false, {"focus"}, "", false, pushed, false},
        {KIVOREL_RETURN "SUCCESFUL", true, false, {"focus"}, "", false, pushed, false},
        {KIVOREL_RETURN "succesful", false, true, {"restore", "focus"}, signInFirst, true, pushed, false},
        // Links any local program can send: not what the checkout opened.
        {"kivorel://fake/?status=succesful", true, false, {"focus"}, "", false, pushed, false},
        {"kivorel://payment?status=succesful", true, false, {"focus"}, "", false, pushed, false},
        {"kivorel://payment?action=buy_subscriptions_application&plan=13&userID=42&status=succesful",
         true,
         false,
         {"focus"},
         "",
         false,
         pushed,
         false},
        {"kivorel://payment?action=buy_subscriptions_application&plan=12&userID=7&status=succesful",
         true,
         false,
         {"focus"},
         "",
         false,
         pushed,
         false},
        {"kivorel://payment/elsewhere?action=buy_subscriptions_application&plan=12&userID=42&status=succesful",
         true,
         false,
         {"focus"},
         "",
         false,
         pushed,
         false},
        {"", true, true, {}, "", false, pushed, false},
    };
#undef KIVOREL_RETURN
    LandingController shell;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.signedIn ? " signed in" : " signed out"));
        // A row that was signed in would otherwise leave its session to the next one.
        JwtTokenHelper().clearJwtTokens();
        if (c.signedIn)
            signIn("tok-links");
        shell.goHome();
        shell.open("/casts");
        m_clock.advance(std::chrono::seconds(60));
        // A successful return leaves the overlay showing, which would spoil the next row's busy
        // check.
        BusyOverlay::instance().dismiss();
        // Cleared after the navigation above, so that only the link's own calls are compared.
        m_window.calls.clear();
        m_window.minimized = c.minimized;
        DeepLinks::instance().forgetPaymentReturnsForTests();
        // Registered anew for each row, after forgetting the old ones, because a successful link
        // uses it up. The three values are action, plan and user, which a link must all match.
        DeepLinks::instance().expectPaymentReturn({"buy_subscriptions_application", "12", "42"});

        // Waits for the handling to finish, so the checks below see its final state.
        test::awaitTask(shell.processDeepLink(QString::fromUtf8(c.link))).get();

        EXPECT_EQ(m_window.calls, c.windowCalls);
        EXPECT_EQ(SnackMixin::instance().isVisible(), !c.bar.isEmpty());
        if (!c.bar.isEmpty()) {
            EXPECT_EQ(SnackMixin::instance().text(), c.bar);
            EXPECT_EQ(SnackMixin::instance().isError(), c.barIsError);
        }
        EXPECT_EQ(routes(), c.stack);
        EXPECT_EQ(BusyOverlay::instance().isVisible(), c.busy);
        // Dismissing one bar may bring up another that was waiting, so this goes on until none
        // shows.
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
    }
    // A return counts once: the same link again is ignored.
    DeepLinks::instance().forgetPaymentReturnsForTests();
    // Registered once for two deliveries: the first uses it up, and the second finds nothing to
    // match.
    DeepLinks::instance().expectPaymentReturn({"buy_subscriptions_application", "12", "42"});
    const QString link = QStringLiteral(
        "kivorel://payment?action=buy_subscriptions_application&plan=12&userID=42&status=succesful");
    test::awaitTask(shell.processDeepLink(link)).get();
    ASSERT_EQ(SnackMixin::instance().text(), success);
    // The bar is dismissed and the stack sent home so that any effect of the second delivery would
    // be visible.
    SnackMixin::instance().dismissCurrent();
    shell.goHome();
    test::awaitTask(shell.processDeepLink(link)).get();
    EXPECT_FALSE(SnackMixin::instance().isVisible());
    EXPECT_EQ(routes(), QStringList{"/home"});
    // Still showing from the first, successful delivery; it is shared and would stay for later
    // tests.
    BusyOverlay::instance().dismiss();
}

// The link is delivered before a shell exists, so it must be held and then handled by the shell
// created next.
TEST_F(Shell, LinksDeliveredThroughTheStreamReachTheShell)
{
    signIn("tok-stream");
    // Has to come before the delivery, or the link would match no expected return.
    DeepLinks::instance().expectPaymentReturn({"buy_subscriptions_application", "12", "42"});
    DeepLinks::instance().deliver(QStringLiteral(
        "kivorel://payment?action=buy_subscriptions_application&plan=12&userID=42&status=succesful")); // waits for a
                                                                                                       // shell
    LandingController shell;
    // Nothing here can be awaited directly, as the shell takes the link up by itself; the test
    // polls for the resulting stack.
    ASSERT_TRUE(test::waitUntil([] { return routes() == QStringList{"/home", "DashboardPage"}; }));
    BusyOverlay::instance().dismiss();
}

// The order matters in the first call; the second shows that a window no longer in full screen is
// minimised without a needless "leave-fullscreen".
TEST_F(Shell, MinimiseLeavesFullScreenFirst)
{
    LandingController shell;
    shell.toggleFullScreen();
    EXPECT_TRUE(shell.fullScreen());
    m_window.calls.clear();
    shell.minimize();
    EXPECT_EQ(m_window.calls, (QStringList{"leave-fullscreen", "minimize"}));
    EXPECT_FALSE(shell.fullScreen());
    m_window.calls.clear();
    shell.minimize();
    EXPECT_EQ(m_window.calls, QStringList{"minimize"});
}

// The status is handed in directly, so a task can count as running without any transfer being
// started.
std::shared_ptr<DownloadTask> task(const char *url, DownloadTask::Status status)
{
    DownloadTaskModel m;
    m.url = QString::fromLatin1(url);
    return std::make_shared<DownloadTask>(m, status);
}

// Goes through the three ways a close can end: at once without tasks, cancelled with nothing
// changed, and confirmed, where tasks are paused and stored before the window closes.
TEST_F(Shell, ClosingAsksOnlyWhileDownloadTasksExistAndPausesOnlyRunningOnes)
{
    LandingController shell;
    shell.requestClose();
    EXPECT_EQ(m_window.calls, QStringList{"close"}); // no task: at once
    EXPECT_FALSE(shell.askingToClose());

    // A new shell, as the first has already closed its window.
    LandingController second;
    auto running = task("http://127.0.0.1/a.mp4", DownloadTask::Status::Running);
    auto paused = task("http://127.0.0.1/b.mp4", DownloadTask::Status::Paused);
    auto finished = task("http://127.0.0.1/c.mp4", DownloadTask::Status::Finished);
    // The stored records are expected in this order below.
    for (const auto &t : {running, paused, finished})
        DownloadManager::instance().addTask(t);
    m_window.calls.clear();

    second.requestClose();
    EXPECT_TRUE(second.askingToClose());
    EXPECT_TRUE(m_window.calls.isEmpty());
    // Cancelling must leave the downloads alone, hence the check that the running task still runs.
    second.cancelClose();
    EXPECT_FALSE(second.askingToClose());
    EXPECT_EQ(running->status(), DownloadTask::Status::Running);

    // Confirming writes the tasks to the database, so it is opened first, in the test's own
    // folder.
    DatabaseHelper::instance().setDocumentsFolder(m_dir.path() + QLatin1Char('/'));
    test::awaitTask(DatabaseHelper::instance().initializeDatabase()).get();
    second.requestClose();
    second.confirmClose();
    // Confirming finishes later, so the test waits. The list was cleared above and asking or
    // cancelling adds nothing, so it must hold this one call. The checks that follow rely on the
    // tasks being stored before the window is closed.
    ASSERT_TRUE(test::waitUntil([&] { return m_window.calls == QStringList{"close"}; }));
    // Every task is stored; the finished one stays finished, not paused.
    QStringList stored;
    for (const auto &record : DatabaseHelper::instance().getAllTasks())
        stored << record->url + (record->isPaused ? " paused" : " not paused");
    EXPECT_EQ(stored, (QStringList{"http://127.0.0.1/a.mp4 paused", "http://127.0.0.1/b.mp4 paused",
                                   "http://127.0.0.1/c.mp4 not paused"}));
    // The task in memory must agree with its stored record, not only the record.
    EXPECT_EQ(running->status(), DownloadTask::Status::Paused);
    EXPECT_TRUE(running->toModel().isPaused);
    EXPECT_EQ(paused->status(), DownloadTask::Status::Paused);
    EXPECT_EQ(finished->status(), DownloadTask::Status::Finished);
    EXPECT_FALSE(finished->toModel().isPaused);
}

// Each stage makes its own shell, the way a restart of the view tree does, and compares the
// session it reads on creation.
TEST_F(Shell, UserBoxFollowsSignInAndSignOutAcrossRestarts)
{
    {
        LandingController shell;
        EXPECT_FALSE(shell.signedInShown());
        EXPECT_EQ(shell.userId(), QString());
    }
    signIn("tok-box", 42);
    {
        // Sign-in restarts the view tree: the new shell reads the new session.
        LandingController shell;
        EXPECT_TRUE(shell.signedInShown());
        EXPECT_EQ(shell.userId(), QStringLiteral("42"));
    }
    JwtTokenHelper().clearJwtTokens();
    // The user id is stored apart from the tokens, so signing out by hand means removing both.
    LocalStorageCore().remove(QString::fromLatin1(LocalStorageCore::kUserId));
    LandingController shell;
    EXPECT_FALSE(shell.signedInShown());
    EXPECT_EQ(shell.userId(), QString());
}

} // namespace

// The message shows only when the answer holds a non-empty string. A missing field, an empty one
// and a number such as 5 all give an empty banner and no error.
TEST_F(Shell, HomeBannerShowsOnlyAPresentNonEmptyMessage)
{
    const struct {
        const char *name;
        nlohmann::json payload;
        QString banner;
    } cases[] = {
        {"message", {{"message_home_page", "به نسخه نمایشی خوش آمدید"}}, QStringLiteral("به نسخه نمایشی خوش آمدید")},
        {"absent", nlohmann::json::object(), QString()},
        {"empty", {{"message_home_page", ""}}, QString()},
        {"wrong kind", {{"message_home_page", 5}}, QString()},
    };
    auto &container = state::ProviderContainer::instance();
    for (const auto &c : cases) {
        ASSERT_TRUE(demo().script("splash", 200, c.payload));
        // Drops the answer of the previous row so that the next read fetches again. The scripted
        // answer must be in place before this.
        container.invalidate(kivorelSplashDataProvider);
        LandingController shell;
        ASSERT_TRUE(test::waitUntil([&] { return !container.read(kivorelSplashDataProvider).isLoading(); })) << c.name;
        EXPECT_EQ(shell.homeBanner(), c.banner) << c.name;
        // Takes the scripted answer back, so that neither the next row nor a later test receives
        // it.
        ASSERT_TRUE(demo().reset());
    }
}
