import QtQuick
import Kivorel.Core

// The card of a form dialog; with `glow`, a faint orange glow beneath it.
Rectangle {
    id: card
    property bool glow: false
    color: StyleConstants.panel
    radius: 16
    border.width: 1
    border.color: StyleConstants.dialogBorder

    Rectangle {
        visible: card.glow
        z: -1
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: -8
        radius: 16
        color: "transparent"
        border.width: 16
        border.color: StyleConstants.alpha(StyleConstants.orange, 0.05)
    }
}
