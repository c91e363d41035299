import QtQuick
import QtQuick.Layouts
import Kivorel.Core
import Kivorel.Playback

// The bottom bar of the player's controls: fit, full screen, speed, quality,
// seasons, the times around the seek bar, volume, episodes and play/pause.
Rectangle {
    id: bar
    required property ControlsOverlayState controls
    property MediaPlayer player
    property MpvVideoItem videoItem
    property string qualityLabel
    property bool isSeries: false
    property bool hasNextEpisode: false
    property bool hasPreviousEpisode: false
    property bool isTrailer: false

    signal fitClicked
    signal fullScreenClicked
    signal seasonsClicked
    signal nextEpisodeClicked
    signal previousEpisodeClicked

    height: Math.max(48, bottomRow.implicitHeight + 16)
    radius: 16
    color: "transparent"
    clip: true

    // Frosted: the picture behind the bar, sampled small and drawn
    // smooth (a cheap blur), under a grey at 10 %.
    ShaderEffectSource {
        anchors.fill: parent
        visible: bar.videoItem !== null
        sourceItem: bar.videoItem
        sourceRect: bar.videoItem ? Qt.rect(bar.x, bar.y, bar.width, bar.height) : Qt.rect(0, 0, 0, 0)
        textureSize: Qt.size(Math.max(1, bar.width / 10), Math.max(1, bar.height / 10))
        smooth: true
        live: true
        hideSource: false
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: StyleConstants.bottomBarTint
    }

    RowLayout {
        id: bottomRow
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8
        OverlayIconButton {
            visible: !bar.isTrailer
            size: 20
            icon: PlayerFlags.coverFit ? "minimize-outline" : "maximize-outline"
            onClicked: bar.fitClicked()
        }
        OverlayIconButton {
            size: 20
            icon: bar.controls.fullScreen ? "collapse-outline" : "expand-outline"
            onClicked: bar.fullScreenClicked()
        }
        OverlayIconButton {
            objectName: "speedButton"
            visible: !bar.isTrailer
            size: 16
            glyph: PlayerFormat.speed(bar.controls.playbackSpeed)
            onClicked: bar.controls.toggleSpeedPanel()
        }
        OverlayIconButton {
            objectName: "qualityButton"
            visible: !bar.isTrailer
            size: 16
            glyph: bar.qualityLabel + "p"
            glyphColor: bar.controls.dubbedKind ? StyleConstants.green : "white"
            onClicked: bar.controls.toggleQualityPanel()
        }
        OverlayIconButton {
            objectName: "seasonsButton"
            visible: bar.isSeries
            icon: "list-outline"
            onClicked: bar.seasonsClicked()
        }
        Item {
            visible: !bar.isTrailer
            width: 8
            height: 1
        }
        OverlayGlyph {
            objectName: "totalTime"
            width: 56
            height: 24
            text: bar.controls.durationText
            font.pixelSize: 16
            clip: true
            // A time beside the left-to-right seek bar: aligned as drawn, against the bar.
            LayoutMirroring.enabled: false
            horizontalAlignment: Text.AlignRight
        }
        MaterialSeekBar {
            id: seekBar
            objectName: "seekBar"
            Layout.fillWidth: true
            Layout.minimumWidth: 40
            player: bar.player
            onSeekStarted: bar.controls.seekStarted()
            onSeekEnded: bar.controls.seekEnded()
            onPositionReported: ms => bar.controls.setDragPosition(ms)
        }
        Row {
            id: tail
            spacing: 8
            OverlayGlyph {
                objectName: "elapsedTime"
                width: 56
                height: 24
                text: bar.controls.elapsedText
                font.pixelSize: 16
                clip: true
                // A time beside the left-to-right seek bar: aligned as drawn, against the bar.
                LayoutMirroring.enabled: false
                horizontalAlignment: Text.AlignLeft
            }
            Item {
                visible: !bar.isTrailer
                width: 16
                height: 1
            }
            OverlayIconButton {
                objectName: "volumeButton"
                icon: !bar.player || bar.player.volume === 0 ? "volume-off-outline" : (bar.player.volume < 50 ? "volume-down-outline" : "volume-up-outline")
                onClicked: bar.controls.toggleMute()
                onHoveredChanged: bar.controls.setVolumeHover(hovered)
            }
            OverlayIconButton {
                visible: bar.hasNextEpisode
                size: 20
                icon: "skip-forward-outline"
                onClicked: bar.nextEpisodeClicked()
            }
            OverlayIconButton {
                size: 28
                icon: bar.player && bar.player.playing ? "pause-circle-outline" : "play-circle-outline"
                onClicked: bar.controls.togglePlayPause()
            }
            OverlayIconButton {
                visible: bar.hasPreviousEpisode
                size: 20
                icon: "skip-back-outline"
                onClicked: bar.previousEpisodeClicked()
            }
        }
    }
}
