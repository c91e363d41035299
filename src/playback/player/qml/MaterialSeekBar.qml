import QtQuick
import Kivorel.Core
import Kivorel.Playback

// Seek bar of the controls: buffered and played parts over a track, a knob,
// one seek per tap or drag (the arithmetic is SeekBarState's).
Item {
    id: root
    property MediaPlayer player
    signal seekStarted
    signal seekEnded
    signal positionReported(real positionMs)

    implicitHeight: 15
    // A seek bar runs left to right, as time does on it.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    SeekBarState {
        id: bar
        player: root.player
        onSeekStarted: root.seekStarted()
        onSeekEnded: root.seekEnded()
        onPositionReported: ms => root.positionReported(ms)
    }

    Item {
        id: track
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        Rectangle {
            id: base
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 8
            radius: 4
            color: StyleConstants.alpha("white", 0.24)
        }
        Rectangle {
            anchors.verticalCenter: base.verticalCenter
            width: track.width * bar.bufferPercent
            height: 8
            radius: 4
            color: StyleConstants.alpha(StyleConstants.orange, 0.4)
        }
        Rectangle {
            anchors.verticalCenter: base.verticalCenter
            width: track.width * bar.playedFraction
            height: 8
            radius: 4
            color: StyleConstants.orange
        }
        Rectangle {
            x: track.width * bar.playedFraction - 7.5
            y: base.y + base.height + 4 - height
            width: 17
            height: 17
            radius: 7.5
            color: StyleConstants.orange
        }
        MouseArea {
            anchors.fill: parent
            anchors.topMargin: -6
            anchors.bottomMargin: -6
            cursorShape: Qt.PointingHandCursor
            preventStealing: true
            onPressed: mouse => bar.press(mouse.x, width)
            onPositionChanged: mouse => {
                if (pressed)
                    bar.move(mouse.x, width);
            }
            onReleased: bar.release()
            onCanceled: bar.cancel()
        }
    }
}
