// The play and trailer pages in a real window under Xvfb, opened and closed through
// the application's route stack and Navigator, against the demo service.
#include "engine/mpv_player.h"
#include "models/kivorel_detail_model.h"
#include "play/play_page_state.h"
#include "play_route.h"
#include "routes/navigator.h"
#include "style/style_constants.h"
#include "test_support.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

using namespace std::chrono_literals;
using kivorel::MpvHandle;
using kivorel::Navigator;
using kivorel::test::changedShare;
using kivorel::test::spin;
using kivorel::test::waitUntil;

namespace {

const QStringList kHome{QStringLiteral("/home")};

// Keys go to the window, which hands them to its focused item, as typing does.
// The shared display's input focus is not relied on: tests run side by side on it.
void pressKey(QQuickWindow &window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QCoreApplication::sendEvent(&window, &release);
}

bool holdsFocus(QQuickWindow &window, QQuickItem *page)
{
    QQuickItem *focused = window.activeFocusItem();
    return focused && (focused == page || page->isAncestorOf(focused));
}

void click(QQuickWindow &window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

class PageRoutes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kivorel::MpvPlayer::prepareProcess();
        kivorel::StyleConstants::loadFonts(); // as start-up does: the overlay's icons
        const QString clips = kivorel::test::longClipFolder();
        if (clips.isEmpty()) {
            s_error = QStringLiteral("the clips could not be made");
            return;
        }
        s_demo = new kivorel::test::DemoServiceProcess;
        if (!s_demo->start({QStringLiteral("--clips"), clips})) {
            s_error = QStringLiteral("the demo service did not start");
            return;
        }
        QString error;
        if (auto film = kivorel::test::fetchDemoFilm(*s_demo, &error))
            s_film = new kivorel::test::DemoFilm(*film);
        else
            s_error = error;
    }
    static void TearDownTestSuite()
    {
        delete s_film;
        s_film = nullptr;
        delete s_demo;
        s_demo = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        host = std::make_unique<kivorel::test::RouteWindow>();
        QString why;
        ASSERT_TRUE(waitUntil([&] { return host->ready(&why); })) << why.toStdString();
    }
    void TearDown() override { host.reset(); }

    static const kivorel::test::DemoFilm &film() { return *s_film; }
    QQuickWindow &window() { return host->window(); }

    // The page the last push put on top, once its transition has ended.
    QQuickItem *pushed(const char *objectName)
    {
        QQuickItem *page = nullptr;
        waitUntil([&] {
            page = host->currentPage();
            return page && page->objectName() == QLatin1String(objectName) && host->settled();
        }, 5s);
        return page && page->objectName() == QLatin1String(objectName) ? page : nullptr;
    }
    // Closed by the navigator: the page is gone, the stack and Navigator agree,
    // and no engine is left.
    ::testing::AssertionResult closedTo(const QPointer<QQuickItem> &page, const QStringList &routes)
    {
        if (!waitUntil([&] { return page.isNull() && host->settled(); }, 5s))
            return ::testing::AssertionFailure() << "the page is still there";
        if (Navigator::instance().routes() != routes || host->depth() != routes.size())
            return ::testing::AssertionFailure()
                   << "routes " << Navigator::instance().routes().join(QLatin1Char(' ')).toStdString() << ", depth "
                   << host->depth();
        if (!waitUntil([] { return MpvHandle::liveCount() == 0; }, 5s))
            return ::testing::AssertionFailure() << MpvHandle::liveCount() << " engines left";
        return ::testing::AssertionSuccess();
    }

    static kivorel::PlayPageState *stateOf(QQuickItem *page)
    {
        return page->property("playState").value<kivorel::PlayPageState *>();
    }
    static kivorel::MpvPlayer *playerOf(QQuickItem *page)
    {
        return page->property("player").value<kivorel::MpvPlayer *>();
    }
    static QObject *controlsOf(QQuickItem *page)
    {
        QObject *overlay = page->findChild<QObject *>(QStringLiteral("controls"));
        return overlay ? overlay->property("controls").value<QObject *>() : nullptr;
    }

    std::unique_ptr<kivorel::test::RouteWindow> host;
    static inline kivorel::test::DemoServiceProcess *s_demo = nullptr;
    static inline kivorel::test::DemoFilm *s_film = nullptr;
    static inline QString s_error;
};

TEST_F(PageRoutes, FilmPlaysAnswersKeysAndClosesByItsBackButton)
{
    ASSERT_TRUE(Navigator::instance().pushNamed(QStringLiteral("/player"), film().player));
    QQuickItem *page = pushed("playPage");
    ASSERT_TRUE(page);
    QPointer<QQuickItem> alive = page;
    kivorel::PlayPageState *state = stateOf(page);
    kivorel::MpvPlayer *player = playerOf(page);
    ASSERT_TRUE(state && player);
    EXPECT_EQ(state->currentUrl().path(), QStringLiteral("/media/clips/clip_480.mp4"));
    EXPECT_EQ(Navigator::instance().routes(), (QStringList{"/home", "/player"}));

    ASSERT_TRUE(waitUntil([&] { return !state->isLoading(); }, 20s));
    ASSERT_TRUE(waitUntil([&] { return player->position() > 4300; }, 20s)) << "resumes at the saved 4 s";
    EXPECT_TRUE(holdsFocus(window(), page)) << "the keyboard stays with the page below";
    const QImage first = window().grabWindow();
    spin(700ms);
    const QImage second = window().grabWindow();
    EXPECT_GT(changedShare(first, second), 0.01);

    pressKey(window(), Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return player->volume() == 90; }, 3s));
    pressKey(window(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !player->playing(); }, 3s));
    pressKey(window(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return player->playing(); }, 3s));
    pressKey(window(), Qt::Key_Up);
    EXPECT_TRUE(waitUntil([&] { return player->volume() == 100; }, 3s));
    qint64 before = player->position();
    pressKey(window(), Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&] { return player->position() > before + 8000; }, 5s)) << before;
    before = player->position();
    pressKey(window(), Qt::Key_Left);
    EXPECT_TRUE(waitUntil([&] { return player->position() < before - 8000; }, 5s)) << before;

    // Quality change reopens the other file at the position.
    state->updateQuality(QStringLiteral("720 Subtitle"));
    EXPECT_EQ(state->currentUrl().path(), QStringLiteral("/media/clips/clip_720.mp4"));
    EXPECT_TRUE(waitUntil([&] { return !state->isLoading(); }, 20s));

    QObject *controls = controlsOf(page);
    ASSERT_TRUE(controls);
    QMetaObject::invokeMethod(controls, "toggleControls");
    auto *back = page->findChild<QQuickItem *>(QStringLiteral("overlayBack"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(waitUntil([&] { return back->isVisible(); }, 2s));
    click(window(), back);
    EXPECT_TRUE(closedTo(alive, kHome));
}

TEST_F(PageRoutes, TwentyOpensAndClosesLeaveNoEngine)
{
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(Navigator::instance().pushNamed(QStringLiteral("/player"), film().player));
        QQuickItem *page = pushed("playPage");
        ASSERT_TRUE(page);
        QPointer<QQuickItem> alive = page;
        kivorel::PlayPageState *state = stateOf(page);
        ASSERT_TRUE(waitUntil([&] { return !state->isLoading(); }, 20s));
        ASSERT_TRUE(holdsFocus(window(), page));
        if (cycle % 2) {
            pressKey(window(), Qt::Key_Space);
            EXPECT_FALSE(playerOf(page)->playing());
        }
        QMetaObject::invokeMethod(controlsOf(page), "back");
        ASSERT_TRUE(closedTo(alive, kHome));
    }
}

TEST_F(PageRoutes, LoadingLayerBackClosesOnceForAnAddressThatNeverPlays)
{
    QVariantMap arguments = film().player;
    kivorel::title::MoviesOnlinePlay missing;
    missing.file = (s_demo->baseUrl() + QStringLiteral("media/clips/missing.mp4")).toStdString();
    missing.quality = "480";
    missing.type = "subtitle";
    arguments[QStringLiteral("data")] = QVariantList{QVariant::fromValue(missing)};
    ASSERT_TRUE(Navigator::instance().pushNamed(QStringLiteral("/casts")));
    ASSERT_TRUE(Navigator::instance().pushNamed(QStringLiteral("/player"), arguments));
    QQuickItem *page = pushed("playPage");
    ASSERT_TRUE(page);
    QPointer<QQuickItem> alive = page;
    spin(500ms);
    EXPECT_TRUE(stateOf(page)->isLoading());
    auto *layer = page->findChild<QQuickItem *>(QStringLiteral("loadingLayer"));
    ASSERT_TRUE(layer && layer->isVisible());
    auto *back = page->findChild<QQuickItem *>(QStringLiteral("loadingBack"));
    ASSERT_TRUE(back);
    // A second press while the page leaves must not close the page below.
    click(window(), back);
    click(window(), back);
    EXPECT_TRUE(closedTo(alive, QStringList{"/home", "/casts"}));
}

TEST_F(PageRoutes, TrailerHoldsTheKeyboardWithoutShortcutsAndClosesThroughTheNavigator)
{
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(Navigator::instance().pushNamed(QStringLiteral("/trailer"), film().trailer));
        QQuickItem *page = pushed("trailerPage");
        ASSERT_TRUE(page);
        QPointer<QQuickItem> alive = page;
        kivorel::MpvPlayer *player = playerOf(page);
        ASSERT_TRUE(player && player->pitchCorrection());
        ASSERT_TRUE(waitUntil([&] { return !page->property("isLoading").toBool(); }, 20s));
        EXPECT_GT(player->position(), 0);
        EXPECT_TRUE(holdsFocus(window(), page)) << "the keyboard stays with the page below";
        // No keyboard shortcuts of its own.
        const double volume = player->volume();
        pressKey(window(), Qt::Key_Down);
        pressKey(window(), Qt::Key_Space);
        spin(50ms);
        EXPECT_EQ(player->volume(), volume);
        if (cycle == 0) {
            QObject *controls = controlsOf(page);
            ASSERT_TRUE(controls);
            QMetaObject::invokeMethod(controls, "toggleControls");
            auto *back = page->findChild<QQuickItem *>(QStringLiteral("overlayBack"));
            ASSERT_TRUE(back);
            ASSERT_TRUE(waitUntil([&] { return back->isVisible(); }, 2s));
            click(window(), back);
        } else {
            QMetaObject::invokeMethod(controlsOf(page), "back");
        }
        ASSERT_TRUE(closedTo(alive, kHome));
    }
}

} // namespace
