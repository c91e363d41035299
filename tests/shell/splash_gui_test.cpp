// The splash screen in the real root window under Xvfb, against the demo service.
#include "core/app/velmorin_app.h"
#include "core/log/app_logger.h"
#include "core/platform/window_manager.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "shell/app/startup.h"
#include "shell/routes/navigator.h"
#include "splash_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Runs the whole splash in one window that the suite's tests share. The first test builds the view
// tree and the later ones restart it, so window, service and storage carry over from test to test.
// A test that stops the service has to start it again before it ends.
class SplashWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_boot = new test::DemoBootstrap;
        // The service starts first because it provides the preferences path and the installation
        // settings which the rest of the set-up relies on.
        ASSERT_TRUE(s_boot->start());
        LocalStorageCore::setFilePath(s_boot->preferencesPath());
        SessionVault::instance().resetForTests();
        SessionVault::instance().setKeychainEnabled(false);
        // The session is loaded to its end here, so the bootstrap does not have to wait for it.
        test::awaitTask(SessionVault::instance().load()).get();
        s_docs = new QTemporaryDir;
        AppLogger::instance().init(s_docs->path());
        s_engine = new QQmlApplicationEngine;
        s_window = startup::createWindow(*s_engine);
        ASSERT_NE(s_window, nullptr);
        startup::setUpWindow(s_window);
        startup::configLoading();
    }
    static void TearDownTestSuite()
    {
        // The engine is deleted before the directory with the log and before the service, so both
        // still exist while the QML objects go.
        delete s_engine;
        delete s_docs;
        delete s_boot;
    }

    // Looks the page up anew on each call, since a restart or a route change replaces it. Returns
    // null while there is no navigator or no current item, which the polling callers have to
    // expect.
    static QQuickItem *page()
    {
        QQuickItem *nav = test::findItem(s_window->contentItem(), QStringLiteral("navigator"));
        return nav ? nav->property("currentItem").value<QQuickItem *>() : nullptr;
    }
    static void shoot(const QString &name)
    {
        test::waitIdle(s_window, 250ms, 3s); // before the picture, the window at rest
        QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
        const QImage shot = s_window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        shot.save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/") + name);
    }
    static bool at(const QString &route)
    {
        // the route is current and its page, not the splash, is on top
        QQuickItem *top = page();
        // Only the splash carries versionText, so finding it on top means the route has changed
        // but the page has not yet.
        return Navigator::instance().currentRoute() == route && top
               && !test::findItem(top, QStringLiteral("versionText"));
    }

    static inline test::DemoBootstrap *s_boot = nullptr;
    static inline QTemporaryDir *s_docs = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    static inline QQuickWindow *s_window = nullptr;
};

} // namespace

TEST_F(SplashWindow, ShowsTheSplashThenTheLandingShell)
{
    // A slow home payload keeps the splash on screen for the picture.
    ASSERT_TRUE(s_boot->demo.script(QStringLiteral("splash"), 200, {{"version_app", "15"}}, 2500, {}, 1));

    VelmorinApp::instance().build();
    ASSERT_TRUE(test::waitUntil([] { return s_window->isExposed(); }));
    ASSERT_TRUE(test::waitUntil([] { return test::findItem(s_window->contentItem(), QStringLiteral("versionText")); }));
    QQuickItem *version = test::findItem(s_window->contentItem(), QStringLiteral("versionText"));
    // The label shows the version with a dot, 1.5, while the payload's version_app is the whole
    // number 15.
    EXPECT_EQ(version->property("text").toString(), QStringLiteral("ورژن 1.5"));
    shoot(QStringLiteral("splash.png"));

    ASSERT_TRUE(test::waitUntil([] { return at(QStringLiteral("/landing")); }, 30s));
    shoot(QStringLiteral("splash_to_landing.png"));
    // A single entry shows that the splash was replaced; had the landing page been pushed, the
    // splash would still lie beneath it.
    EXPECT_EQ(Navigator::instance().routes(), QStringList{QStringLiteral("/landing")});
    EXPECT_EQ(test::requestsFor(s_boot->demo, "splash"), 1);
}

TEST_F(SplashWindow, StoppedServiceShowsNoConnectionAndRetryStartsOver)
{
    // Stopped before the restart, so the new bootstrap finds no service at its first request.
    s_boot->demo.stop();
    VelmorinApp::restart();
    ASSERT_TRUE(test::waitUntil([] { return at(QStringLiteral("/noInternet")); }, 30s));
    shoot(QStringLiteral("no_internet.png"));

    // The service has to be back before the button is used, or the retry would end on the same
    // page again.
    ASSERT_TRUE(s_boot->start());
    QQuickItem *retry = test::findItem(page(), QStringLiteral("retryButton"));
    ASSERT_NE(retry, nullptr);
    // Emits the button's signal directly, so this checks what the retry does and not whether the
    // mouse can reach it.
    QMetaObject::invokeMethod(retry, "clicked");
    ASSERT_TRUE(test::waitUntil([] { return at(QStringLiteral("/landing")); }, 30s));
    EXPECT_EQ(test::requestsFor(s_boot->demo, "api.php/"), 1);
}

TEST_F(SplashWindow, AVersionThatIsNotAWholeNumberShowsTheServerErrorAndRetryStartsOver)
{
    // "1.6" is not a whole number, so the version gate ends in the error view instead of a dialog.
    ASSERT_TRUE(s_boot->demo.script(QStringLiteral("splash"), 200, {{"version_app", "1.6"}}, 0, {}, 1));
    VelmorinApp::restart();
    QQuickItem *error = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            // During the restart there may be no page at all, hence the null check inside the
            // poll.
            error = page() ? test::findItem(page(), QStringLiteral("splashError")) : nullptr;
            return error && error->isVisible();
        },
        30s));
    // The children come in the order they are declared; the message is expected first, and the
    // index below needs at least two of them.
    const QList<QQuickItem *> parts = error->childItems();
    ASSERT_GE(parts.size(), 2);
    EXPECT_EQ(parts.at(0)->property("text").toString(), QStringLiteral("خطای ناشناخته از سرور"));
    QQuickItem *retry = test::findItem(error, QStringLiteral("retryButton"));
    ASSERT_NE(retry, nullptr);
    // The label is read from the button's contentItem, so it is the text as drawn.
    EXPECT_EQ(retry->property("contentItem").value<QQuickItem *>()->property("text").toString(),
              QStringLiteral("تلاش مجدد"));
    EXPECT_FALSE(at(QStringLiteral("/landing")));
    shoot(QStringLiteral("splash_version_error.png"));

    // The retry runs the bootstrap again; the service now sends a whole number.
    QTest::mouseClick(s_window, Qt::LeftButton, {},
                      retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
    ASSERT_TRUE(test::waitUntil([] { return at(QStringLiteral("/landing")); }, 30s));
}

// Every screen before the landing shell can be left: the frameless window's strip is
// there, and its close button, clicked, closes the window (the version gate's dialog
// leaves it in reach).
TEST_F(SplashWindow, ScreensBeforeTheLandingCloseByTheStripsButton)
{
    WindowManager::instance().setWindow(s_window);
    // Each row has two parts: reach prepares the service before the restart, and shown is polled
    // afterwards until the screen is there.
    struct Screen {
        const char *name;
        std::function<void()> reach;
        std::function<bool()> shown;
    };
    // Looks in the current page only, so it cannot find items in the window's overlay.
    const auto visible = [](const char *name) {
        QQuickItem *it = page() ? test::findItem(page(), QString::fromLatin1(name)) : nullptr;
        return it && it->isVisible();
    };
    const Screen screens[] = {
        {"no connection", [] { s_boot->demo.stop(); }, [] { return at(QStringLiteral("/noInternet")); }},
        {"server error",
         [] {
             // The assertion leaves only this lambda; the row would then fail at the wait for its
             // screen.
             ASSERT_TRUE(s_boot->demo.script(QStringLiteral("splash"), 200, {{"version_app", "1.6"}}, 0, {}, 1));
         },
         [&] { return visible("splashError"); }},
        {"compulsory update",
         [] {
             ASSERT_TRUE(s_boot->demo.script(QStringLiteral("splash"), 200, {{"version_app", "16"}, {"show_update", 1}},
                                             0, {}, 1));
         },
         [] {
             // The dialog lives in the window's overlay, not in the page.
             QQuickItem *later = test::findItem(s_window->contentItem(), QStringLiteral("laterButton"));
             return later && later->isVisible();
         }},
    };
    for (const Screen &s : screens) {
        SCOPED_TRACE(s.name);
        // The "no connection" row leaves the service stopped, and the next row has to script it,
        // so it is started again first.
        if (!s_boot->demo.isRunning())
            ASSERT_TRUE(s_boot->start());
        // The service must be prepared before the restart, because the restarted tree begins its
        // requests on its own.
        s.reach();
        VelmorinApp::restart();
        ASSERT_TRUE(test::waitUntil(s.shown, 30s));
        QQuickItem *close = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            close = test::findItem(page(), QStringLiteral("stripClose"));
            return close && close->isVisible();
        }));
        EXPECT_TRUE(test::findItem(page(), QStringLiteral("stripMinimize")));
        // Only the dialog's row is pictured, to show the strip together with the dialog.
        if (QByteArray(s.name) == "compulsory update")
            shoot(QStringLiteral("splash_update_with_strip.png"));
        // A real click at the button: a dialog that covered the strip would catch it and the
        // window would stay open.
        test::clickResting(close);
        EXPECT_TRUE(test::waitUntil([] { return !s_window->isVisible(); })) << "the close button left the window open";
        // Closing only hides the window here, so the same object is shown again for the next row
        // and for later tests.
        s_window->show();
        ASSERT_TRUE(test::waitUntil([] { return s_window->isExposed(); }));
    }
    // The present last row leaves the service running; the check keeps the suite's shared service
    // up even if the "no connection" row is moved to the end.
    if (!s_boot->demo.isRunning())
        ASSERT_TRUE(s_boot->start());
}
