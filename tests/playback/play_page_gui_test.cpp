// The play and trailer pages in a real window under Xvfb, opened and closed through
// the application's route stack and Navigator, against the demo service.
#include "core/style/style_constants.h"
#include "data/models/kivorel_detail_model.h"
#include "play_route.h"
#include "playback/engine/mpv_player.h"
#include "playback/play/play_page_state.h"
#include "playback/player/controls_overlay_state.h"
#include "playback/player/player_flags.h"
#include "shell/routes/navigator.h"
#include "test_support.h"
#include "window_pointer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;
using kivorel::MpvHandle;
using kivorel::Navigator;
using kivorel::test::centreOf;
using kivorel::test::changedShare;
using kivorel::test::moveTo;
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

void click(QQuickWindow &window, QQuickItem *item) { QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item)); }

// An item's rectangle in window coordinates.
QRectF windowRect(QQuickItem *item)
{
    return QRectF(item->mapToScene(QPointF(0, 0)), QSizeF(item->width(), item->height()));
}

void shoot(QQuickWindow &window, const QString &name)
{
    const QString dir = QStringLiteral(KIVOREL_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    window.grabWindow().save(dir + QLatin1Char('/') + name);
}

// The window's drawn colour at a point, and whether it is the active orange.
QColor drawnAt(const QImage &shot, QPointF at)
{
    return shot.pixelColor(int(at.x() * shot.devicePixelRatio()), int(at.y() * shot.devicePixelRatio()));
}
bool isOrange(const QColor &c)
{
    const QColor o = kivorel::StyleConstants::orange();
    return std::abs(c.red() - o.red()) < 24 && std::abs(c.green() - o.green()) < 24
           && std::abs(c.blue() - o.blue()) < 24;
}
// The first item under `root` of that class.
QQuickItem *firstOf(QQuickItem *root, const char *className)
{
    if (root->inherits(className))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = firstOf(child, className))
            return found;
    return nullptr;
}
// The visible text item under `root` that shows `text`.
QQuickItem *textItem(QQuickItem *root, const QString &text)
{
    if (root->isVisible() && root->inherits("QQuickText") && root->property("text").toString() == text)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = textItem(child, text))
            return found;
    return nullptr;
}

// Stands in for the desktop's screen saver on the session bus, counting only the
// inhibitions of this program: other test programs may play videos meanwhile.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    static inline const QString kName = QStringLiteral("org.freedesktop.ScreenSaver");
    QList<uint> held;
    uint next = 70;

public slots:
    uint Inhibit(const QString &, const QString &)
    {
        ++next;
        if (ours())
            held.append(next);
        return next;
    }
    void UnInhibit(uint cookie) { held.removeAll(cookie); }

private:
    bool ours() const
    {
        const QString sender = calledFromDBus() ? message().service() : QString();
        return sender.isEmpty() || sender == QDBusConnection::sessionBus().baseService();
    }
};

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
        waitUntil(
            [&] {
                page = host->currentPage();
                return page && page->objectName() == QLatin1String(objectName) && host->settled();
            },
            5s);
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
    static bool controlsShown(QQuickItem *page)
    {
        QQuickItem *back = itemOf(page, "overlayBack");
        return back && back->isVisible();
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
    static QQuickItem *itemOf(QQuickItem *page, const char *objectName)
    {
        return kivorel::test::findItem(page, QString::fromLatin1(objectName));
    }
    // A page of the route, pushed with the controls hidden and the media playing.
    QQuickItem *openPlaying(const QString &route)
    {
        kivorel::PlayerFlags::instance().setShowControls(false);
        const bool trailer = route == QLatin1String("/trailer");
        if (!Navigator::instance().pushNamed(route, trailer ? film().trailer : film().player))
            return nullptr;
        QQuickItem *page = pushed(trailer ? "trailerPage" : "playPage");
        if (!page)
            return nullptr;
        kivorel::MpvPlayer *player = playerOf(page);
        const bool ready = waitUntil(
            [&] {
                return !page->property("isLoading").toBool() && (!stateOf(page) || !stateOf(page)->isLoading())
                       && player->playing() && player->position() > 0;
            },
            20s);
        return ready ? page : nullptr;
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
    QImage second;
    waitUntil(
        [&] {
            kivorel::test::waitFrames(&window(), 1, 1s);
            second = window().grabWindow();
            return changedShare(first, second) > 0.01;
        },
        10s);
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
    // A quick second press on the same spot, as an impatient hand gives, lands on
    // whatever is there by then and must not close the page below.
    const QPoint spot = centreOf(back);
    QTest::mouseClick(&window(), Qt::LeftButton, {}, spot);
    QTest::mouseClick(&window(), Qt::LeftButton, {}, spot);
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
        kivorel::test::waitFrames(&window());
        kivorel::test::turnEventLoop();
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

// Moving the pointer over the video shows the controls and restarts their 6 s;
// the cursor hides after a second at rest; the volume button reveals its slider,
// which stays while the pointer moves onto it and shows alone over its place
// while the controls are hidden.
TEST_F(PageRoutes, PointerMovementShowsTheControlsTheSliderAndHidesTheCursor)
{
    QQuickItem *page = openPlaying(QStringLiteral("/player"));
    ASSERT_TRUE(page);
    QPointer<QQuickItem> alive = page;
    QQuickItem *slider = itemOf(page, "volumeSlider");
    ASSERT_TRUE(slider);
    const auto sliderShown = [&] { return slider->opacity() > 0.99; };
    const auto sliderHidden = [&] { return slider->opacity() < 0.01; };
    ASSERT_TRUE(waitUntil([&] { return !controlsShown(page); }, 7s)) << "the controls start hidden";

    moveTo(window(), QPoint(240, 270));
    ASSERT_TRUE(waitUntil([&] { return controlsShown(page); }, 2s)) << "movement over the video shows the controls";
    EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(waitUntil([&] { return window().cursor().shape() == Qt::BlankCursor; }, 3s))
        << "the cursor hides after a second at rest";
    moveTo(window(), QPoint(250, 260));
    EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor) << "movement shows the cursor again";

    QQuickItem *volume = itemOf(page, "volumeButton");
    ASSERT_TRUE(volume && volume->isVisible());
    EXPECT_TRUE(sliderHidden());
    moveTo(window(), centreOf(volume));
    EXPECT_TRUE(waitUntil(sliderShown, 2s)) << "hovering the volume button reveals the slider";
    {
        // Its level and thumb are drawn in the active orange.
        QQuickItem *track = firstOf(slider, "QQuickSlider");
        ASSERT_TRUE(track);
        auto *thumb = track->property("handle").value<QQuickItem *>();
        auto *line = track->property("background").value<QQuickItem *>();
        ASSERT_TRUE(thumb && line);
        kivorel::test::waitFrames(&window());
        const QImage shot = window().grabWindow();
        const QRectF t = windowRect(thumb);
        const QRectF l = windowRect(line);
        EXPECT_TRUE(isOrange(drawnAt(shot, QPointF(l.center().x(), (t.bottom() + l.bottom()) / 2)))) << "the level";
        EXPECT_TRUE(isOrange(drawnAt(shot, t.center()))) << "the thumb";
        shoot(window(), QStringLiteral("player_volume_slider.png"));
    }
    moveTo(window(), centreOf(slider));
    spin(400ms);
    EXPECT_TRUE(sliderShown()) << "the slider stays while the pointer is on it";
    moveTo(window(), QPoint(240, 270));
    EXPECT_TRUE(waitUntil(sliderHidden, 2s));

    // Movement restarts the count: 4 s after one move and 3 s after the next the
    // controls still show; they go within the following seconds.
    spin(4s);
    moveTo(window(), QPoint(260, 250));
    spin(3s);
    EXPECT_TRUE(controlsShown(page)) << "the second movement restarted the 6 s";
    EXPECT_TRUE(waitUntil([&] { return !controlsShown(page); }, 4s));

    // Hidden controls: the slider's place still reveals the slider, alone.
    moveTo(window(), centreOf(slider));
    EXPECT_TRUE(waitUntil(sliderShown, 2s)) << "the slider's place reveals it while the controls hide";
    EXPECT_FALSE(controlsShown(page));

    QMetaObject::invokeMethod(controlsOf(page), "back");
    EXPECT_TRUE(closedTo(alive, kHome));
}

// A single click on the video plays or pauses; a double click changes full
// screen only, its first click leaving playback as it was.
TEST_F(PageRoutes, ClickPlaysOrPausesAndDoubleClickOnlyTogglesFullScreen)
{
    QQuickItem *page = openPlaying(QStringLiteral("/player"));
    ASSERT_TRUE(page);
    QPointer<QQuickItem> alive = page;
    kivorel::MpvPlayer *player = playerOf(page);
    QObject *controls = controlsOf(page);
    ASSERT_TRUE(controls);
    const QPoint onVideo(240, 270);
    // The hand comes to the video and the controls answer before it clicks: a double
    // click sent the instant the page's first pointer move arrived was now and then
    // lost whole on two loaded cores.
    moveTo(window(), onVideo);
    ASSERT_TRUE(waitUntil([&] { return controlsShown(page); }, 2s));

    struct Case {
        const char *name;
        bool doubleClick;
    };
    const Case cases[] = {{"double click", true},
                          {"double click back", true},
                          {"single click", false},
                          {"single click back", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool playing = player->playing();
        const bool fullScreen = controls->property("fullScreen").toBool();
        if (c.doubleClick)
            QTest::mouseDClick(&window(), Qt::LeftButton, {}, onVideo);
        else
            QTest::mouseClick(&window(), Qt::LeftButton, {}, onVideo);
        // A double click toggles full screen on its second click, which also drops the first
        // click's play or pause still waiting; a single click plays or pauses once the
        // double-click interval has passed without a second one.
        if (c.doubleClick)
            EXPECT_TRUE(waitUntil([&] { return controls->property("fullScreen").toBool() != fullScreen; }, 10s));
        else
            EXPECT_TRUE(waitUntil([&] { return player->playing() != playing; }, 10s));
        kivorel::test::waitFrames(&window());
        kivorel::test::turnEventLoop();
        EXPECT_EQ(player->playing(), c.doubleClick ? playing : !playing);
        EXPECT_EQ(controls->property("fullScreen").toBool(), c.doubleClick ? !fullScreen : fullScreen);
        EXPECT_EQ(window().visibility() == QWindow::FullScreen, c.doubleClick ? !fullScreen : fullScreen);
        // Past the double-click interval before the next case: no click of this one is left.
        kivorel::test::waitFrames(&window());
    }

    QMetaObject::invokeMethod(controls, "back");
    EXPECT_TRUE(closedTo(alive, kHome));
}

// The speed and quality panels stand their distance from the window's right
// edge and the volume slider its 100 from the left, though the page runs right to left.
TEST_F(PageRoutes, PanelsStandAtTheirWindowEdges)
{
    QQuickItem *page = openPlaying(QStringLiteral("/player"));
    ASSERT_TRUE(page);
    QPointer<QQuickItem> alive = page;
    moveTo(window(), QPoint(240, 270));
    ASSERT_TRUE(waitUntil([&] { return controlsShown(page); }, 2s));
    QQuickItem *speedButton = itemOf(page, "speedButton");
    QQuickItem *qualityButton = itemOf(page, "qualityButton");
    ASSERT_TRUE(speedButton && qualityButton);
    click(window(), speedButton);
    click(window(), qualityButton);

    const qreal width = window().width();
    const qreal height = window().height();
    struct Case {
        const char *name;
        bool fromRight;
        qreal side;
        qreal bottom;
    };
    const Case cases[] = {
        {"speedPanel", true, 120, 100},
        {"qualityPanel", true, 160, 106},
        {"volumeSlider", false, 100, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *panel = itemOf(page, c.name);
        ASSERT_TRUE(panel);
        EXPECT_TRUE(waitUntil([&] { return panel->isVisible(); }, 2s));
        // The page may still be sliding in under load: measure where it comes to rest.
        const auto edge = [&] {
            const QRectF r = windowRect(panel);
            return c.fromRight ? width - r.right() : r.left();
        };
        waitUntil([&] { return qFuzzyCompare(edge(), c.side); }, 2s);
        const QRectF at = windowRect(panel);
        if (c.fromRight)
            EXPECT_DOUBLE_EQ(width - at.right(), c.side) << "x " << at.x();
        else
            EXPECT_DOUBLE_EQ(at.left(), c.side);
        EXPECT_DOUBLE_EQ(height - at.bottom(), c.bottom);
    }

    QMetaObject::invokeMethod(controlsOf(page), "back");
    EXPECT_TRUE(closedTo(alive, kHome));
}

// The speed panel shows its six labels above the slider, each over its step, the chosen
// one on the orange ground with the marker under it; a click on a step moves the speed,
// the ground and the thumb there.
TEST_F(PageRoutes, SpeedLabelsStandOverTheirSteps)
{
    QQuickItem *page = openPlaying(QStringLiteral("/player"));
    ASSERT_TRUE(page);
    QPointer<QQuickItem> alive = page;
    QObject *controls = controlsOf(page);
    moveTo(window(), QPoint(240, 270));
    ASSERT_TRUE(waitUntil([&] { return controlsShown(page); }, 2s));
    click(window(), itemOf(page, "speedButton"));
    QQuickItem *panel = itemOf(page, "speedPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }, 2s));
    ASSERT_TRUE(kivorel::test::waitStill([&] { return panel; }));
    QQuickItem *slider = firstOf(panel, "QQuickSlider");
    ASSERT_TRUE(slider);
    auto *handle = slider->property("handle").value<QQuickItem *>();
    ASSERT_TRUE(handle);
    const QRectF box = windowRect(panel);
    const QStringList speeds{"0.5x", "1.0x", "1.5x", "2.0x", "2.5x", "3.0x"};

    // The label's ground is drawn orange for the chosen speed only, the marker below it.
    const auto checkChosen = [&](int chosen) {
        SCOPED_TRACE(speeds[chosen].toStdString());
        kivorel::test::waitFrames(&window());
        const QImage shot = window().grabWindow();
        qreal lastX = 0;
        for (int i = 0; i < speeds.size(); ++i) {
            SCOPED_TRACE(speeds[i].toStdString());
            QQuickItem *label = textItem(panel, speeds[i]);
            ASSERT_TRUE(label) << "the label shows";
            const QRectF r = windowRect(label);
            EXPECT_TRUE(box.contains(r)) << "inside the panel";
            EXPECT_LE(r.bottom() + 5, windowRect(handle).top()) << "the labels stand above the slider";
            EXPECT_GT(r.center().x(), lastX) << "left to right";
            lastX = r.center().x();
            // Just left of the text, on its ground.
            EXPECT_EQ(isOrange(drawnAt(shot, QPointF(r.left() - 2, r.center().y()))), i == chosen);
            if (i != chosen)
                continue;
            EXPECT_NEAR(r.center().x(), windowRect(handle).center().x(), 1.5) << "the label stands over the thumb";
            bool marker = false;
            for (qreal y = r.bottom() + 3; y < windowRect(handle).top() && !marker; y += 1)
                marker = isOrange(drawnAt(shot, QPointF(r.center().x(), y)));
            EXPECT_TRUE(marker) << "the marker points at the slider";
        }
    };
    checkChosen(1);
    shoot(window(), QStringLiteral("player_speed_panel.png"));

    // A click on the slider under "2.0x" chooses that step.
    const QRectF two = windowRect(textItem(panel, speeds[3]));
    QTest::mouseClick(&window(), Qt::LeftButton, {},
                      QPoint(qRound(two.center().x()), qRound(windowRect(slider).center().y())));
    ASSERT_TRUE(waitUntil([&] { return qFuzzyCompare(controls->property("playbackSpeed").toDouble(), 2.0); }, 2s));
    ASSERT_TRUE(kivorel::test::waitStill([&] { return handle; }));
    checkChosen(3);
    QTest::mouseClick(&window(), Qt::LeftButton, {},
                      QPoint(qRound(windowRect(slider).left() + 1), qRound(box.top() + 4)));
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }, 2s));

    QMetaObject::invokeMethod(controls, "back");
    EXPECT_TRUE(closedTo(alive, kHome));
}

// Both pages keep the display awake while the video plays: the screen saver
// holds one inhibition of this program while playing, none once paused by the
// overlay's button and none after the page closed.
TEST_F(PageRoutes, PagesKeepTheDisplayAwakeWhilePlaying)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(FakeScreenSaver::kName).value())
        GTEST_SKIP() << "a real screen saver runs";
    FakeScreenSaver saver;
    ASSERT_TRUE(
        bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(FakeScreenSaver::kName));

    for (const QString &route : {QStringLiteral("/player"), QStringLiteral("/trailer")}) {
        SCOPED_TRACE(route.toStdString());
        QQuickItem *page = openPlaying(route);
        ASSERT_TRUE(page);
        QPointer<QQuickItem> alive = page;
        kivorel::MpvPlayer *player = playerOf(page);
        EXPECT_TRUE(waitUntil([&] { return saver.held.size() == 1; }, 5s)) << saver.held.size();

        QQuickItem *playPause = itemOf(page, "centrePlayPause");
        QQuickItem *back = itemOf(page, "overlayBack");
        ASSERT_TRUE(playPause && back);
        moveTo(window(), QPoint(240, 270));
        ASSERT_TRUE(waitUntil([&] { return controlsShown(page); }, 2s));
        click(window(), playPause);
        ASSERT_TRUE(waitUntil([&] { return !player->playing(); }, 3s));
        EXPECT_TRUE(waitUntil([&] { return saver.held.isEmpty(); }, 5s)) << "paused";
        click(window(), playPause);
        ASSERT_TRUE(waitUntil([&] { return player->playing(); }, 3s));
        EXPECT_TRUE(waitUntil([&] { return saver.held.size() == 1; }, 5s)) << "playing again";

        moveTo(window(), QPoint(250, 260));
        ASSERT_TRUE(waitUntil([&] { return controlsShown(page); }, 2s));
        click(window(), back);
        ASSERT_TRUE(closedTo(alive, kHome));
        EXPECT_TRUE(waitUntil([&] { return saver.held.isEmpty(); }, 5s)) << "closed";
    }

    bus.unregisterService(FakeScreenSaver::kName);
    bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

} // namespace

#include "play_page_gui_test.moc"
