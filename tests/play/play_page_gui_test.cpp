/*
 * Loads the film and trailer pages from their QML resources into a real window, plays clips from a
 * test server and drives the pages with keys, clicks and method calls. The clips and the server
 * are shared by the whole suite, while each test gets its own engine and window. A test creates a
 * page with the arguments a route would pass, then reads the state and player objects through the
 * page's properties. Playback runs asynchronously, so results are polled with a time limit. Pages
 * are closed by tying their `closeRequested` signal to `deleteLater` and waiting until the object
 * is gone.
 */
#include "clip_server.h"
#include "engine/mpv_player.h"
#include "engine/mpv_video_item.h"
#include "models/kivorel_detail_model.h"
#include "play/play_page_state.h"
#include "style/style_constants.h"
#include "test_support.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <memory>

// Statically linked QML plugins have to be referenced from the program, or the linker may drop
// them and the pages' imports fail to resolve.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

using namespace std::chrono_literals;
using kivorel::test::spin;
using kivorel::test::changedShare;
using kivorel::test::waitUntil;

namespace {

// deleteLater from outside any event loop only runs when deferred deletes are sent.
bool waitGone(const QPointer<QQuickItem> &item)
{
    // The pointer clears itself when the item is destroyed. Deferred deletes are sent on every
    // poll, since the request may be posted after waiting has begun.
    return waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return item.isNull();
    }, 5s);
}

// Tests share one X display and its focus; keys go straight to the video item,
// which holds the page's keyboard focus, rather than through the window.
void pressKey(QQuickItem *page, int key)
{
    auto *video = page->findChild<QQuickItem *>(QStringLiteral("video"));
    // A fatal assertion in a helper leaves the helper only; the calling test carries on.
    ASSERT_TRUE(video);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    // `sendEvent` delivers at once and does not take ownership, so events on the stack are fine
    // here.
    QCoreApplication::sendEvent(video, &press);
    QCoreApplication::sendEvent(video, &release);
}

class PlayPageWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kivorel::MpvPlayer::prepareProcess();
        kivorel::StyleConstants::loadFonts(); // as start-up does: the overlay's icons
        clips = kivorel::test::ensureClips();
        // Without clips no server is made; `SetUp` then fails every test with a message.
        if (!clips.isEmpty())
            server = std::make_unique<kivorel::test::ClipServer>(clips);
    }
    // As a static member the server would otherwise live until the program's static objects are
    // destroyed.
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        // Checked before the server, whose pointer is null when there are no clips.
        ASSERT_FALSE(clips.isEmpty());
        ASSERT_TRUE(server->running());
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(960, 540);
        window.setColor(Qt::black);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
        window.requestActivate();
        // The result is not checked: another test may hold the display's focus, and `pressKey`
        // works without an active window. Exposure above is required, since the tests grab and
        // click the window.
        waitUntil([&] { return window.isActive(); }, 2s);
    }

    // The arguments the route table passes for a film: the title record's gadgets.
    QVariantMap filmArguments(const QString &startFrom) const
    {
        // The order matters: the page opens the first entry, so tests expect 480_subtitle at the
        // start.
        QVariantList data;
        for (const char *name : {"480_subtitle", "720_subtitle", "480_dubled"}) {
            kivorel::title::MoviesOnlinePlay film;
            const QString file = QString::fromLatin1(name);
            film.file = server->url(QStringLiteral("clips/%1.mp4").arg(file)).toString().toStdString();
            // The file name is split at the underscore: "480_subtitle" gives quality "480" and
            // type "subtitle".
            film.quality = file.section(QLatin1Char('_'), 0, 0).toStdString();
            film.type = file.section(QLatin1Char('_'), 1).toStdString();
            data.append(QVariant::fromValue(film));
        }
        return {{"data", data},
                {"movieName", QStringLiteral("فیلم آزمایشی")},
                {"startFrom", startFrom},
                {"postID", QStringLiteral("7001")}};
    }

    // Gives null after recording a failure when the page cannot be built, so callers have to
    // assert the result before using it.
    QQuickItem *create(const QString &file, const QVariantMap &arguments)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Kivorel/Playback/play/qml/") + file));
        QObject *object = component.createWithInitialProperties(arguments);
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item)
            return nullptr;
        // This sets the visual parent only. The window does not own the page, which is why tests
        // delete it themselves.
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        item->forceActiveFocus();
        return item;
    }

    // Null when the page lacks the property or it holds another type.
    static kivorel::PlayPageState *stateOf(QQuickItem *page)
    {
        return page->property("playState").value<kivorel::PlayPageState *>();
    }
    static kivorel::MpvPlayer *playerOf(QQuickItem *page)
    {
        return page->property("player").value<kivorel::MpvPlayer *>();
    }

    inline static QString clips;
    inline static std::unique_ptr<kivorel::test::ClipServer> server;
    // Declared before the window and therefore destroyed after it, so the engine outlasts the
    // scene.
    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(PlayPageWindow, PlaysAnswersKeysAndClosesTwentyTimes)
{
    QQuickItem *page = create(QStringLiteral("PlayPageKit.qml"), filmArguments(QStringLiteral("1")));
    ASSERT_TRUE(page);
    kivorel::PlayPageState *state = stateOf(page);
    kivorel::MpvPlayer *player = playerOf(page);
    ASSERT_TRUE(state && player);
    EXPECT_EQ(state->currentUrl().path(), QStringLiteral("/clips/480_subtitle.mp4"));

    ASSERT_TRUE(waitUntil([&] { return !state->isLoading(); }, 20s))
        << "duration " << player->duration() << " position " << player->position() << " playing " << player->playing();
    // Positions are in milliseconds while `startFrom` is in seconds: 1500 is half a second past
    // the requested start.
    ASSERT_TRUE(waitUntil([&] { return player->position() > 1500; }, 20s)) << "started at 1 s";
    if (auto *controls = page->findChild<QObject *>(QStringLiteral("controls")))
        QMetaObject::invokeMethod(controls->property("controls").value<QObject *>(), "toggleControls");
    // Two grabs 700 ms apart must differ in more than 1% of the picture, which shows that frames
    // reach the window and not just that the position advances.
    const QImage first = window.grabWindow();
    spin(700ms);
    const QImage second = window.grabWindow();
    EXPECT_GT(changedShare(first, second), 0.01);
    second.save(QStringLiteral(KIVOREL_BINARY_DIR "/play_page_shot.png"));

    // Down leads to 90 and Up later back to 100, so a step is 10. Each effect is awaited before
    // the next key, as Space toggles and a second press sent too early could not be told from the
    // first.
    pressKey(page, Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return player->volume() == 90; }, 3s));
    pressKey(page, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !player->playing(); }, 3s));
    pressKey(page, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return player->playing(); }, 3s));
    pressKey(page, Qt::Key_Up);
    EXPECT_TRUE(waitUntil([&] { return player->volume() == 100; }, 3s));

    // Quality change reopens the other clip at the position.
    state->updateQuality(QStringLiteral("480 Dubbed"));
    // The address changes at once, while loading needs a wait. Two of the clips have quality 480,
    // so the "Dubbed" part of the label has to pick the right one.
    EXPECT_EQ(state->currentUrl().path(), QStringLiteral("/clips/480_dubled.mp4"));
    EXPECT_TRUE(waitUntil([&] { return !state->isLoading(); }, 20s));

    bool closeAsked = false;
    // The string form of connect is used because the signal is looked up on the page at run time;
    // `QQuickItem` itself has no `closeRequested`.
    QObject::connect(page, SIGNAL(closeRequested()), page, SLOT(deleteLater()));
    QObject::connect(state, &kivorel::PlayPageState::closeRequested, [&] { closeAsked = true; });
    state->requestClose();
    EXPECT_TRUE(closeAsked);
    // The page still exists here: `deleteLater` has only posted its request, so the pointer can be
    // set after the close.
    QPointer<QQuickItem> gone = page;
    EXPECT_TRUE(waitGone(gone));

    // Open, wait for the picture, close through the page's own back action.
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        QQuickItem *again = create(QStringLiteral("PlayPageKit.qml"), filmArguments(QStringLiteral("0")));
        ASSERT_TRUE(again);
        QPointer<QQuickItem> alive = again;
        QObject::connect(again, SIGNAL(closeRequested()), again, SLOT(deleteLater()));
        kivorel::PlayPageState *s = stateOf(again);
        ASSERT_TRUE(waitUntil([&] { return !s->isLoading(); }, 20s));
        // Odd cycles send a key right before the close without waiting for its effect, so closing
        // is tried both from steady playback and just after input.
        if (cycle % 2)
            pressKey(again, Qt::Key_Right);
        QMetaObject::invokeMethod(s, "requestClose");
        ASSERT_TRUE(waitGone(alive));
    }
    // Lets events left over from the last page run while the window and engine still exist.
    spin(200ms);
}

TEST_F(PlayPageWindow, LoadingLayerBackWorksForAnAddressThatNeverPlays)
{
    QVariantMap arguments = filmArguments(QString());
    kivorel::title::MoviesOnlinePlay missing;
    missing.file = server->url(QStringLiteral("clips/missing.mp4")).toString().toStdString();
    missing.quality = "480";
    missing.type = "subtitle";
    // Replaces the three working clips, so there is no other quality to play.
    arguments[QStringLiteral("data")] = QVariantList{QVariant::fromValue(missing)};
    QQuickItem *page = create(QStringLiteral("PlayPageKit.qml"), arguments);
    ASSERT_TRUE(page);
    QPointer<QQuickItem> alive = page;
    QObject::connect(page, SIGNAL(closeRequested()), page, SLOT(deleteLater()));
    spin(500ms);
    EXPECT_TRUE(stateOf(page)->isLoading());
    auto *layer = page->findChild<QQuickItem *>(QStringLiteral("loadingLayer"));
    ASSERT_TRUE(layer && layer->isVisible());
    auto *back = page->findChild<QQuickItem *>(QStringLiteral("loadingBack"));
    ASSERT_TRUE(back);
    // A click needs window coordinates, so the button's centre is mapped through the scene. Unlike
    // the keys, it goes through the window and would miss if another item covered the button.
    const QPointF centre = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_TRUE(waitGone(alive));
}

TEST_F(PlayPageWindow, TrailerLeavesTheLoadingLayerOnceItMoves)
{
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The trailer page takes one address as text, not a list of films.
        QQuickItem *page = create(QStringLiteral("VideoTrailerPage.qml"),
                                  {{"data", server->url(QStringLiteral("clips/trailer.mp4")).toString()},
                                   {"movieName", QStringLiteral("پیش‌نمایش")}});
        ASSERT_TRUE(page);
        QPointer<QQuickItem> alive = page;
        QObject::connect(page, SIGNAL(closeRequested()), page, SLOT(deleteLater()));
        auto *player = playerOf(page);
        ASSERT_TRUE(player && player->pitchCorrection());
        EXPECT_TRUE(page->property("isLoading").toBool());
        ASSERT_TRUE(waitUntil([&] { return !page->property("isLoading").toBool(); }, 20s));
        EXPECT_GT(player->position(), 0);
        // No keyboard of its own.
        const double volume = player->volume();
        // Found by type, not by object name as in `pressKey`.
        auto *video = page->findChild<kivorel::MpvVideoItem *>();
        ASSERT_TRUE(video);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(video, &press);
        spin(50ms);
        // Down lowers the volume on the film page; here the same key must change nothing, even
        // after time to act.
        EXPECT_EQ(player->volume(), volume);
        // The trailer is closed by the page's own method, without going through a play state.
        QMetaObject::invokeMethod(page, "close");
        ASSERT_TRUE(waitGone(alive));
    }
}

} // namespace
