#pragma once

// One suite's whole program against the demo service in the real root window, with the
// hand's helpers: wait for an item on the window, click its middle, type keys, grab the
// window. Each suite (the template's argument) has its own program.
#include "core/state/screens.h"
#include "core/storage/session_vault.h"
#include "demo_app_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kivorel::test {

template <class Suite>
class AppWindow : public ::testing::Test {
protected:
    // The demo and a documents folder, before the program starts (a suite may listen first).
    static void makeApp()
    {
        s_boot = new DemoBootstrap;
        ASSERT_TRUE(s_boot->start());
        s_docs = new QTemporaryDir;
        s_engine = new QQmlApplicationEngine;
    }
    static void showApp(const QString &token) { startAppAgainstDemo(*s_boot, *s_docs, *s_engine, s_window, token); }
    static void startApp(const QString &token)
    {
        makeApp();
        if (!::testing::Test::HasFatalFailure())
            showApp(token);
    }
    static void closeApp()
    {
        delete s_engine;
        delete s_docs;
        delete s_boot;
        SessionVault::instance().resetForTests();
    }
    static void TearDownTestSuite() { closeApp(); }

    static QQuickItem *root() { return s_window->contentItem(); }
    static QQuickItem *item(const QString &name) { return findItem(root(), name); }
    static bool onWindow(QQuickItem *it)
    {
        if (!it || !it->isVisible() || it->opacity() < 0.99)
            return false;
        const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        return c.x() > 0 && c.y() > 0 && c.x() < s_window->width() && c.y() < s_window->height();
    }
    // The first item of that name, searched through visible items only (screens beneath
    // the top one keep theirs, hidden), that `there` accepts: by default, on the window.
    static QQuickItem *shownItem(const QString &name, QQuickItem *from = nullptr,
                                 bool (*there)(QQuickItem *) = &AppWindow::onWindow)
    {
        QQuickItem *start = from ? from : root();
        if (!start || !start->isVisible())
            return nullptr;
        if (start->objectName() == name && there(start))
            return start;
        for (QQuickItem *child : start->childItems())
            if (QQuickItem *found = shownItem(name, child, there))
                return found;
        return nullptr;
    }
    // A hand clicks where the item is drawn once it has come to rest (see clickResting).
    static void click(QQuickItem *it)
    {
        ASSERT_TRUE(onWindow(it)) << (it ? it->objectName().toStdString() : std::string("(none)"));
        clickResting(it);
    }
    // Waits for the item to show; a miss leaves a picture of the window beside the others.
    static void click(const QString &name)
    {
        using namespace std::chrono_literals;
        const bool shown = waitUntil([&] { return onWindow(item(name)); }, 15s);
        if (!shown)
            shoot(QStringLiteral("debug_") + name + QStringLiteral(".png"));
        ASSERT_TRUE(shown) << name.toStdString();
        clickResting([&] { return onWindow(item(name)) ? item(name) : nullptr; });
    }
    static void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(s_window, c.toLatin1());
    }
    // Waits for the window to draw nothing more before a picture; an animation that never
    // ends (a message's countdown) only makes the picture wait its time-out.
    static void settleForPicture()
    {
        using namespace std::chrono_literals;
        waitIdle(s_window, 250ms, 3s);
    }
    // Waits for the window to take a new size and draw at it.
    static bool resizeTo(QSize size)
    {
        s_window->resize(size);
        const bool taken = waitUntil([&] { return s_window->size() == size; }, std::chrono::seconds(5));
        waitFrames(s_window);
        return taken;
    }
    // What was just done has been handled and drawn: for checks that it set nothing off.
    static void letItSettle()
    {
        waitFrames(s_window, 3);
        turnEventLoop(20);
    }
    static void shoot(const QString &name)
    {
        QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
        const QImage shot = s_window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        shot.save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/") + name);
    }
    static ScreensNotifier &screens() { return *state::ProviderContainer::instance().read(screensProvider); }
    // Back buttons until the home screen is alone on the stack.
    static void backToHome()
    {
        while (screens().lenghtOfScreens() > 1) {
            const int before = screens().lenghtOfScreens();
            click(QStringLiteral("backButton"));
            ASSERT_TRUE(waitUntil([&] { return screens().lenghtOfScreens() == before - 1; }));
        }
    }

    static inline DemoBootstrap *s_boot = nullptr;
    static inline QTemporaryDir *s_docs = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    static inline QQuickWindow *s_window = nullptr;
};

} // namespace kivorel::test
