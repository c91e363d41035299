// The in-app downloader in the real root window under Xvfb against the demo service:
// the switch on the downloads screen, a series' download-links box on its title page,
// episodes downloaded into a temporary folder, paused, continued and finished, each
// state seen on its card. Screenshots go to build/screenshots/.
#include "../playback/download_test_util.h"
#include "app_window_fixture.h"
#include "core/app/velmorin_app.h"
#include "core/state/screens.h"
#include "core/storage/session_vault.h"
#include "demo_app_fixture.h"
#include "demo_shell_fixture.h"
#include "playback/downloads/dialog_folder_chooser.h"
#include "playback/downloads/download_manager.h"
#include "playback/engine/mpv_player.h"
#include "playback/play/play_page_state.h"
#include "shell/routes/navigator.h"
#include "splash_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Drives the complete application window as a user would, with clicks, wheel turns and typed keys,
// and compares a download's task in DownloadManager with its card on the screen and its file on
// disk. The tests share one running application, its manager and the chooser in s_chooser, so the
// switch and the tasks can outlast the test that set them. The helpers find items by object name,
// and the tests wait for a condition before the step that depends on it. One test answers folder
// prompts from a script, the other through the drawn dialog, after which the scripted chooser is
// put back.
class DownloadsWindow : public test::AppWindow<DownloadsWindow> {
protected:
    static void SetUpTestSuite()
    {
        startApp(QStringLiteral("tok-downloads"));
        // A fatal assertion inside startApp returns from startApp alone; this check stops the
        // set-up here as well, before it builds on an application that did not start.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        s_chooser = new test::ScriptedChooser;
        DownloadManager::instance().setFolderChooser(s_chooser);
    }
    static void TearDownTestSuite()
    {
        DownloadManager::instance().clearAllTasks();
        // The manager holds a plain pointer to the chooser, so it has to let go of it before the
        // delete on the next line.
        DownloadManager::instance().setFolderChooser(nullptr);
        delete s_chooser;
        closeApp();
    }

    static QQuickItem *root() { return s_window->contentItem(); }
    // A null `in` searches the whole window, also when it comes from an inner lookup that found
    // nothing. Wait for the parent item first where the name occurs more than once, as with the
    // buttons on the cards.
    static QQuickItem *item(const QString &name, QQuickItem *in = nullptr)
    {
        return test::findItem(in ? in : root(), name);
    }
    // An item counts as on the window when it is visible and its centre lies strictly inside. An
    // item 100 px high with its top at y = -60 has its centre at -10 and does not count; at y =
    // -40 the centre is at 10 and it does. Null gives false, so lookups can be passed in
    // unchecked.
    static bool onWindow(QQuickItem *it)
    {
        if (!it || !it->isVisible())
            return false;
        const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        return c.x() > 0 && c.y() > 0 && c.x() < s_window->width() && c.y() < s_window->height();
    }
    static void click(QQuickItem *it)
    {
        ASSERT_TRUE(onWindow(it)) << (it ? it->objectName().toStdString() : std::string("(none)"));
        test::clickResting(it);
    }
    static void click(const QString &name, QQuickItem *in = nullptr)
    {
        ASSERT_TRUE(test::waitUntil([&] { return onWindow(item(name, in)); })) << name.toStdString();
        // Hands over a lookup instead of a pointer, so an item that was rebuilt or moved off the
        // window since the wait is judged afresh.
        test::clickResting([&] { return onWindow(item(name, in)) ? item(name, in) : nullptr; });
    }
    // Wheels over `over` until the item shows.
    static void scrollTo(const QString &name, QQuickItem *over)
    {
        // Gives up quietly after 40 notches; a target that was not reached shows up as a failure
        // in the click or wait that follows.
        for (int i = 0; i < 40 && !onWindow(item(name)); ++i) {
            QQuickItem *target = item(name);
            // An item whose top is above the window, say at y = -300, needs a turn back up (120).
            // One further down, or one the view has not created yet, gets -120, so the search for
            // an unknown item goes downwards.
            const int dir = target && target->mapToScene(QPointF(0, 0)).y() < 0 ? 120 : -120;
            test::wheelNotch(s_window, over->mapToScene(QPointF(over->width() / 2, over->height() / 2)), dir);
            test::waitMovesEnded(over);
        }
        test::waitMovesEnded(over);
        test::waitFrames(s_window);
    }
    static void shoot(const QString &name)
    {
        QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
        const QImage shot = s_window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        shot.save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/") + name);
    }
    // Null while any other page is on top of the navigator, which lets callers poll it until the
    // player has opened.
    static QQuickItem *playPage()
    {
        QQuickItem *nav = item(QStringLiteral("navigator"));
        auto *top = nav ? nav->property("currentItem").value<QQuickItem *>() : nullptr;
        return top && top->objectName() == QLatin1String("playPage") ? top : nullptr;
    }
    // Screens below the top one can hold items of the same names, so searches start from the item
    // of the last entry: id 3 is found as "screen-3".
    static QQuickItem *topScreen()
    {
        const auto screens = state::ProviderContainer::instance().read(screensProvider)->state();
        return item(QStringLiteral("screen-%1").arg(screens.back().id));
    }
    // The history's series opens its title page and resumes above it; back from the player.
    static void openSeriesTitle()
    {
        ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("historyCard-0")) != nullptr; }, 20s));
        QQuickItem *card = item(QStringLiteral("historyCard-0"));
        QQuickItem *list = item(QStringLiteral("homeList"));
        for (int i = 0; i < 20 && !onWindow(item(QStringLiteral("historyPoster"), card)); ++i) {
            test::wheelNotch(s_window, list->mapToScene(QPointF(list->width() / 2, list->height() / 2)));
            test::waitMovesEnded(list);
        }
        click(QStringLiteral("historyPoster"), card);
        // The first play page loads the media engine; two loaded cores take long over it.
        ASSERT_TRUE(test::waitUntil(
            [] {
                QQuickItem *page = playPage();
                auto *state = page ? page->property("playState").value<PlayPageState *>() : nullptr;
                return state && !state->isLoading();
            },
            60s));
        // Two different positions with a frame between them make sure the pointer really moves
        // over the player, even if it already rested at the first one, before the back button is
        // clicked.
        QTest::mouseMove(s_window, QPoint(600, 300));
        test::waitFrames(s_window);
        QTest::mouseMove(s_window, QPoint(620, 320));
        click(QStringLiteral("overlayBack"), playPage());
        // Two steps have to complete: the navigator returns from the player to the landing route,
        // and within it the top screen is the title page.
        ASSERT_TRUE(test::waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); }));
        ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("detailsPage"), topScreen()) != nullptr; }));
        // The title page's entrance has run to its end.
        ASSERT_TRUE(test::waitUntil(
            [] {
                QQuickItem *page = item(QStringLiteral("detailsPage"), topScreen());
                // The four values must be exactly 1. A property that does not exist reads as 0, so
                // renaming one in the page makes this wait time out instead of passing too early.
                for (const char *progress : {"heroProgress", "contentProgress", "menuProgress", "sectionProgress"})
                    if (!page || page->property(progress).toReal() != 1)
                        return false;
                return true;
            },
            10s));
    }
    // Returns the first task whose file name contains the part, or null, so it can be polled
    // before the task exists. The manager's list holds finished tasks too, which the wait for E02
    // relies on.
    static std::shared_ptr<DownloadTask> taskNamed(const QString &part)
    {
        for (const auto &t : DownloadManager::instance().activeDownloads())
            if (t->fileName().contains(part))
                return t;
        return nullptr;
    }
    // The name is built from the task's full file name. The result is null when the list has no
    // card for it, which is how the filter and delete steps see a card disappear.
    static QQuickItem *card(const std::shared_ptr<DownloadTask> &t)
    {
        return item(QStringLiteral("downloadCard_") + t->fileName());
    }

    // Searches depth first, a parent before its children, and returns the first match; use it for
    // items that are known by a property and not by an object name.
    static QQuickItem *findWhere(QQuickItem *in, const std::function<bool(QQuickItem *)> &pred)
    {
        if (!in)
            return nullptr;
        if (pred(in))
            return in;
        for (QQuickItem *child : in->childItems())
            if (QQuickItem *found = findWhere(child, pred))
                return found;
        return nullptr;
    }
    // The folder dialog drawn on the window, answered as a person does: the parent
    // folder's path typed into its location bar, the folder clicked in its list, Open.
    static void pickInFolderDialog(const QString &parent, const QString &name)
    {
        ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("fileDialogListView"))); }, 10s))
            << "the folder dialog opens on the window";
        // Becomes null by itself if the dialog is destroyed while closing, so the last wait can
        // accept both a destroyed list and a hidden one.
        const QPointer<QQuickItem> list = item(QStringLiteral("fileDialogListView"));
        QTest::keyClick(s_window, Qt::Key_L, Qt::ControlModifier);
        // Selects the path already standing in the location bar, so the typed one replaces it
        // instead of being added to it.
        QTest::keyClick(s_window, Qt::Key_A, Qt::ControlModifier);
        // Keys are sent as single chars, so the parent path has to be plain ASCII.
        for (const QChar c : parent)
            QTest::keyClick(s_window, c.toLatin1());
        QTest::keyClick(s_window, Qt::Key_Return);
        // Looked up anew at each call, since the list's entries change when the dialog moves to
        // the typed folder.
        const auto entry = [&] {
            QQuickItem *found = findWhere(list,
                                          [&](QQuickItem *it) { return it->property("fileName").toString() == name; });
            return onWindow(found) ? found : nullptr;
        };
        ASSERT_TRUE(test::waitUntil([&] { return entry() != nullptr; })) << "the folder is listed";
        test::clickResting(entry);
        const auto open = [] {
            QQuickItem *button = findWhere(root(), [](QQuickItem *it) {
                // The class is checked by name, which needs no private Qt Quick header. The label
                // is compared in English, so the dialog must not be translated for this to match.
                return it->inherits("QQuickAbstractButton") && it->property("text").toString() == QLatin1String("Open");
            });
            return onWindow(button) ? button : nullptr;
        };
        test::clickResting(open);
        ASSERT_TRUE(test::waitUntil([&] { return !list || !onWindow(list); })) << "the dialog closes";
    }

    static inline test::ScriptedChooser *s_chooser = nullptr;
};

} // namespace

// The order of the clicks serves to bring three tasks into three states on one screen: E01 to be
// paused, E02 finished and E03 still running.
TEST_F(DownloadsWindow, SwitchOnDownloadEpisodesPauseContinueFinish)
{
    QTemporaryDir folder;
    // The downloads screen from the top bar; the switch turns the in-app downloader on.
    click(QStringLiteral("downloadsButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("downloadStatusWidget"))); }));
    // Expects the switch as the application starts with it, off. A test that turns it on must
    // therefore not run before this one in the same application.
    EXPECT_EQ(item(QStringLiteral("inAppSwitchText"))->property("text").toString(),
              QStringLiteral("دانلود درون برنامهای: غیر فعال"));
    click(QStringLiteral("inAppSwitch"));
    ASSERT_TRUE(test::waitUntil([] {
        return item(QStringLiteral("inAppSwitchText"))->property("text").toString()
               == QStringLiteral("دانلود درون برنامهای: فعال");
    }));
    click(QStringLiteral("backButton"));
    ASSERT_TRUE(test::waitUntil([] { return !onWindow(item(QStringLiteral("downloadStatusWidget"))); }));

    // The series' box: its first season, its first group, three episodes.
    openSeriesTitle();
    QQuickItem *page = item(QStringLiteral("detailsPage"), topScreen());
    click(QStringLiteral("menuItem_1"), page);
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("season_0"), page) != nullptr; }, 10s));
    scrollTo(QStringLiteral("season_0"), page);
    click(QStringLiteral("season_0"), page);
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("group_0_0"), page) != nullptr; }));
    scrollTo(QStringLiteral("group_0_0"), page);
    click(QStringLiteral("group_0_0"), page);
    // Seasons, groups and episodes are numbered from 0, so episode_0_0_2 is the third episode,
    // E03. Items of an inner level are waited for after the click on the level above.
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("episode_0_0_2"), page) != nullptr; }));
    scrollTo(QStringLiteral("episode_0_0_2"), page);
    shoot(QStringLiteral("download_box.png"));

    auto &demo = s_boot->demo;
    s_chooser->answers = {folder.path(), folder.path()}; // the first enqueue asks twice
    // The rate is set before the click that starts the transfer, and has to leave E01 unfinished
    // until its card is paused.
    ASSERT_TRUE(demo.scriptDownload({{"rate", 300000}}));
    click(QStringLiteral("episode_0_0_0"), page);
    ASSERT_TRUE(test::waitUntil(
        [] { return taskNamed(QStringLiteral("E01")) && taskNamed(QStringLiteral("E01"))->downloadedBytes() > 0; },
        10s));
    EXPECT_EQ(s_chooser->prompts.size(), 2);
    // Assigning replaces the list, so no answer left over from the first enqueue is carried into
    // this one.
    s_chooser->answers = {folder.path()};
    click(QStringLiteral("episode_0_0_1"), page);
    ASSERT_TRUE(test::waitUntil(
        [] { return taskNamed(QStringLiteral("E02")) && taskNamed(QStringLiteral("E02"))->isFinished(); }, 10s));
    // Set once E02 has finished, and half the earlier rate: E03 has to keep running through the
    // pause, filter and continue steps until it is deleted.
    ASSERT_TRUE(demo.scriptDownload({{"rate", 150000}}));
    s_chooser->answers = {folder.path()};
    click(QStringLiteral("episode_0_0_2"), page);
    ASSERT_TRUE(test::waitUntil(
        [] { return taskNamed(QStringLiteral("E03")) && taskNamed(QStringLiteral("E03"))->downloadedBytes() > 0; },
        10s));
    // These shared pointers keep the tasks readable after the manager drops them; the save path of
    // the third is still needed once its card has gone.
    const auto first = taskNamed(QStringLiteral("E01"));
    const auto second = taskNamed(QStringLiteral("E02"));
    const auto third = taskNamed(QStringLiteral("E03"));
    // The added slash keeps a neighbouring folder from matching: "/tmp/ab/file" starts with
    // "/tmp/a" but not with "/tmp/a/".
    EXPECT_TRUE(first->savePath().startsWith(folder.path() + QLatin1Char('/')));

    // The downloads screen: running, paused and finished cards.
    click(QStringLiteral("downloadsButton"));
    ASSERT_TRUE(
        test::waitUntil([&] { return onWindow(card(first)) && onWindow(card(second)) && onWindow(card(third)); }));
    click(QStringLiteral("pauseButton"), card(first));
    ASSERT_TRUE(test::waitUntil([&] { return first->isPaused(); }));
    // The icon shows what a click would do next, so a paused card carries "continue" and a running
    // one "pause". The task changes state first and the card follows, hence a wait of its own.
    ASSERT_TRUE(test::waitUntil([&] {
        return item(QStringLiteral("pauseButton"), card(first))
            ->property("source")
            .toString()
            .contains(QStringLiteral("continue"));
    }));
    EXPECT_TRUE(item(QStringLiteral("completeIcon"), card(second))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("pauseButton"), card(second))->isVisible());
    // The card can read "0 MB/s" until a speed has been measured; another figure shows that the
    // running task reports to its card.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return item(QStringLiteral("speedText"), card(third))->property("text").toString()
                   != QStringLiteral("0 MB/s");
        },
        5s));
    EXPECT_TRUE(item(QStringLiteral("pauseButton"), card(third))
                    ->property("source")
                    .toString()
                    .contains(QStringLiteral("pause")));
    test::waitFrames(s_window); // the cards' last figures drawn
    shoot(QStringLiteral("downloads_screen.png"));

    // The filter "متوقف شده" shows only the paused one.
    click(QStringLiteral("filter_2"));
    ASSERT_TRUE(
        test::waitUntil([&] { return card(second) == nullptr && card(third) == nullptr && onWindow(card(first)); }));
    // Back to the unfiltered list, because the later steps need the cards of the other two tasks
    // again.
    click(QStringLiteral("filter_0"));
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(card(second)); }));

    // Continue: it finishes with the source's bytes.
    click(QStringLiteral("pauseButton"), card(first));
    ASSERT_TRUE(test::waitUntil([&] { return first->isFinished(); }, 20s));
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("completeIcon"), card(first))->isVisible(); }));
    const qint64 size = *first->totalBytes();
    // Comparing the content from offset 0, and not just the size, shows that the part fetched
    // after the pause joins the first part with no gap or repeat.
    EXPECT_EQ(test::fileBytes(first->savePath()), test::demoBytes(0, std::uint64_t(size)));
    EXPECT_EQ(test::fileBytes(second->savePath()), test::demoBytes(0, std::uint64_t(*second->totalBytes())));

    // Delete the running one through its dialog: its card and file go.
    click(QStringLiteral("deleteButton"), card(third));
    // Searched in the whole window, not inside the card, since the confirmation belongs to a
    // dialog.
    click(QStringLiteral("confirmDelete"));
    ASSERT_TRUE(test::waitUntil([&] { return card(third) == nullptr; }));
    EXPECT_FALSE(QFileInfo::exists(third->savePath()));
    shoot(QStringLiteral("downloads_screen_done.png"));
}

// A film's direct link with the in-app downloader on, its folder picked in the real
// folder dialog: the task shows on the downloads screen; the connection drops, so its
// card shows the failure with its reason; the retry continues with a range and the file
// is the service's, byte for byte. Every request names the installation's Referer.
TEST_F(DownloadsWindow, AFilmsDirectLinkThroughTheFolderDialogFailsAndIsRetried)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("films"));
    // The folder must exist before the dialog opens, as it is picked from the dialog's list and
    // not created there.
    ASSERT_TRUE(QDir().mkpath(folder));
    DialogFolderChooser dialogs(s_engine, s_window);
    DownloadManager::instance().setFolderChooser(&dialogs);
    // Declared after `dialogs`, so it runs before that object is destroyed, also when an assertion
    // leaves the test early. The manager thus does not keep a pointer to a chooser that has gone.
    const auto restore = qScopeGuard([] { DownloadManager::instance().setFolderChooser(s_chooser); });

    // From the home page, wherever an earlier test left the shell.
    auto screens = state::ProviderContainer::instance().read(screensProvider);
    // Each click takes one screen off, for example 3 to 2 to 1. Without the wait inside the loop
    // the old count would be read again and a second click sent too soon.
    while (screens->lenghtOfScreens() > 1) {
        const int before = screens->lenghtOfScreens();
        click(QStringLiteral("backButton"));
        ASSERT_TRUE(test::waitUntil([&] { return screens->lenghtOfScreens() == before - 1; }));
    }
    click(QStringLiteral("downloadsButton"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("inAppSwitch"))); }));
    // The click toggles, so it is made only when the text does not say the downloader is on; after
    // an earlier test it may already be.
    if (item(QStringLiteral("inAppSwitchText"))->property("text").toString()
        != QStringLiteral("دانلود درون برنامهای: فعال"))
        click(QStringLiteral("inAppSwitch"));
    ASSERT_TRUE(test::waitUntil([] {
        return item(QStringLiteral("inAppSwitchText"))->property("text").toString()
               == QStringLiteral("دانلود درون برنامهای: فعال");
    }));
    click(QStringLiteral("backButton"));
    ASSERT_TRUE(test::waitUntil([] { return !onWindow(item(QStringLiteral("downloadStatusWidget"))); }));

    // A film from the home page's first row, its download box, its first group.
    const auto film = [] {
        return findWhere(item(QStringLiteral("rowList-0")), [](QQuickItem *it) {
            // Most items in the row do not declare filmCard, so its presence is tested before its
            // value. Series are passed over because the steps below need a film's download box.
            return it->metaObject()->indexOfProperty("filmCard") >= 0 && it->property("filmCard").toBool()
                   && onWindow(it);
        });
    };
    ASSERT_TRUE(test::waitUntil([&] { return film() != nullptr; }, 20s)) << "a film on the home page";
    test::clickResting(film);
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("detailsPage"), topScreen()) != nullptr; }, 10s));
    QQuickItem *page = item(QStringLiteral("detailsPage"), topScreen());
    click(QStringLiteral("menuItem_1"), page);
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("movieGroup_subtitle"), page) != nullptr; }, 10s));
    scrollTo(QStringLiteral("movieGroup_subtitle"), page);
    click(QStringLiteral("movieGroup_subtitle"), page);
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("directLink"), page) != nullptr; }));
    scrollTo(QStringLiteral("directLink"), page);

    auto &demo = s_boot->demo;
    // Clears the rates an earlier test may have scripted, so that the drop after 400000 bytes is
    // the one condition set for this transfer.
    ASSERT_TRUE(demo.resetDownloadScripts());
    ASSERT_TRUE(demo.scriptDownload({{"drop_after", 400000}}));
    // Tasks of an earlier test can still be listed, so the new one is recognised by the count
    // growing by one.
    const std::size_t before = DownloadManager::instance().activeDownloads().size();
    click(QStringLiteral("directLink"), page);
    // The first download of a run asks for the folder, then for access to it.
    pickInFolderDialog(parent.path(), QStringLiteral("films"));
    // Decides whether a second dialog has to be answered. After another download in the same run
    // one dialog is enough and the task soon appears with "/films/" in its path; run alone, this
    // test meets the second prompt, no such task appears within 2 s, and the folder is picked
    // again.
    if (!test::waitUntil(
            [] {
                return DownloadManager::instance().activeDownloads().size() > 0
                       && DownloadManager::instance().activeDownloads().back()->savePath().contains(
                           QStringLiteral("/films/"));
            },
            2s))
        pickInFolderDialog(parent.path(), QStringLiteral("films"));
    ASSERT_TRUE(test::waitUntil([&] { return DownloadManager::instance().activeDownloads().size() == before + 1; }));
    const auto task = DownloadManager::instance().activeDownloads().back();
    EXPECT_TRUE(task->savePath().startsWith(folder + QLatin1Char('/'))) << task->savePath().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return task->isFailed(); }, 10s));

    // The downloads screen: the card says it failed, and why.
    click(QStringLiteral("downloadsButton"));
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(card(task)); }));
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(item(QStringLiteral("failedState"), card(task))); }));
    EXPECT_EQ(item(QStringLiteral("failureText"), card(task))->property("text").toString(), task->lastError());
    // Without this the comparison above would also pass with two empty texts.
    EXPECT_FALSE(task->lastError().isEmpty());
    EXPECT_FALSE(item(QStringLiteral("speedText"), card(task))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("pauseButton"), card(task))
                    ->property("source")
                    .toString()
                    .contains(QStringLiteral("retry")));
    shoot(QStringLiteral("downloads_failed.png"));

    // Retry: the rest by a range, the file the service's.
    click(QStringLiteral("pauseButton"), card(task));
    ASSERT_TRUE(test::waitUntil([&] { return task->isFinished(); }, 20s)) << task->lastError().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("completeIcon"), card(task))->isVisible(); }));
    EXPECT_FALSE(item(QStringLiteral("failedState"), card(task))->isVisible());
    EXPECT_EQ(test::fileBytes(task->savePath()), test::demoBytes(0, std::uint64_t(*task->totalBytes())));
    std::vector<nlohmann::json> transfers;
    for (const auto &r : demo.requests())
        if (r.value("path", std::string()).rfind("dl/", 0) == 0
            && QUrl(task->url()).path().endsWith(QString::fromStdString(r.value("path", std::string()))))
            transfers.push_back(r);
    // Qt itself may send the first request once more when the service cuts it before the
    // answer's head was read; the retry asks once, by a range from where the file ends.
    ASSERT_GE(transfers.size(), 2u);
    EXPECT_LE(transfers.size(), 3u);
    // Covers all but the last request: index 0 of two, 0 and 1 of three. Writing i + 1 < size
    // avoids the wrap-around that size - 1 has on an empty list.
    for (std::size_t i = 0; i + 1 < transfers.size(); ++i)
        EXPECT_EQ(transfers[i]["range"], "") << i;
    // The first 400000 bytes occupy offsets 0 to 399999, so the retry has to ask from 400000
    // onwards.
    EXPECT_EQ(transfers.back()["range"], "bytes=400000-");
    for (const auto &r : transfers)
        EXPECT_EQ(r["referer"], "https://dl.kivorel-demo.invalid/");
    shoot(QStringLiteral("downloads_retried.png"));
}
