import QtQuick
import QtQuick.Layouts
import Kivorel.Core
import Kivorel.Playback

// The top bar of the player's controls: lock, settings, episode, title and back.
RowLayout {
    id: bar
    required property ControlsOverlayState controls
    property string title
    property string episodeLabel
    property bool isTrailer: false

    signal settingsClicked

    height: 40
    spacing: 16
    layer.enabled: true
    OverlayIconButton {
        visible: !bar.isTrailer
        icon: "lock-outline"
        onClicked: bar.controls.lock()
    }
    OverlayIconButton {
        objectName: "overlaySettings"
        visible: !bar.isTrailer
        icon: "settings-2-outline"
        onClicked: bar.settingsClicked()
    }
    Rectangle {
        visible: bar.episodeLabel !== ""
        width: 2
        height: 20
        color: StyleConstants.divider
    }
    OverlayGlyph {
        text: bar.episodeLabel
        font.pixelSize: 20
        font.bold: true
    }
    OverlayGlyph {
        text: bar.title
        font.pixelSize: 20
        font.bold: true
        elide: Text.ElideRight
        Layout.fillWidth: true
        // At the end of the line, beside the back button.
        horizontalAlignment: Text.AlignRight
    }
    OverlayIconButton {
        id: back
        objectName: "overlayBack"
        icon: "arrow-forward-outline"
        onClicked: bar.controls.back()
    }
}
