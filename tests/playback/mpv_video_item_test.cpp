/*
 * Plays a clip from a local server in a QML scene, with the controls laid over the video item, and
 * judges the result from window grabs. Two grabs taken once playback is under way must differ, and
 * the later one must not be a single flat colour. The item is then switched to cover fit and the
 * player disposed while the window goes on drawing.
 */
#include "clip_server.h"
#include "playback/engine/mpv_player.h"
#include "playback/engine/mpv_video_item.h"
#include "playback/player/player_flags.h"
#include "test_support.h"

#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using kivorel::test::changedShare;
using kivorel::test::waitUntil;

namespace {

// Compares every eighth pixel each way with the top-left one, so a 480 by 270 image takes 60 by 34
// samples and a plain black one gives false. The image must not be empty, since pixel (0, 0) is
// read first.
bool hasPicture(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// The video item under the controls, as a page lays them out.
TEST(MpvVideoItem, ShowsAPlayingClipUnderTheControls)
{
    kivorel::MpvPlayer::prepareProcess();
    const QString clips = kivorel::test::ensureClips();
    ASSERT_FALSE(clips.isEmpty());
    kivorel::test::ClipServer server(clips);
    ASSERT_TRUE(server.running());

    kivorel::MpvPlayerOptions options;
    options.title = QStringLiteral("clip");
    options.audioOutput = false;
    // Declared before the view, so it is destroyed after the QML that refers to it.
    kivorel::MpvPlayer player(options);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    // Set before the source loads, because the bindings look up testPlayer as the scene is
    // created.
    view.rootContext()->setContextProperty(QStringLiteral("testPlayer"), &player);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral(
        "data:text/plain,"
        "import QtQuick\n"
        "import Kivorel.Playback\n"
        "Rectangle { width: 480; height: 270; color: 'black'\n"
        "  MpvVideoItem { objectName: 'video'; id: video; anchors.fill: parent; player: testPlayer }\n"
        "  ControlsOverlay { anchors.fill: parent; player: testPlayer; videoItem: video; title: 'clip';\n"
        "    Component.onCompleted: controls.toggleControls();\n"
        "    qualities: ['480 Subtitle', '720 Dubbed']; qualityLabel: '480'; playType: 'subtitle' }\n"
        "}\n")));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.isExposed(); }));
    auto *item = view.rootObject()->findChild<kivorel::MpvVideoItem *>(QStringLiteral("video"));
    ASSERT_TRUE(item);

    ASSERT_TRUE(player.open(server.url(QStringLiteral("clip_480.mp4"))));
    ASSERT_TRUE(waitUntil([&] { return player.position() > 800; }, 20s))
        << "duration " << player.duration() << " buffered " << player.buffered() << " playing " << player.playing();

    const QImage first = view.grabWindow();
    // The next frames of the clip, however slowly a loaded machine draws them.
    QImage second;
    // The result is not checked here: after a timeout the last grab stays in second and the
    // expectations below report it.
    waitUntil(
        [&] {
            kivorel::test::waitFrames(&view, 1, 1s);
            second = view.grabWindow();
            return changedShare(first, second) > 0.01;
        },
        10s);
    EXPECT_TRUE(hasPicture(second));
    EXPECT_GT(changedShare(first, second), 0.01);

    // Cover fit and disposal with the item still on screen.
    item->setCover(true);
    kivorel::test::waitFrames(&view);
    player.dispose();
    // Frames drawn with the player gone.
    kivorel::test::waitFrames(&view, 3);
    kivorel::test::turnEventLoop();
    view.close();
}

} // namespace
