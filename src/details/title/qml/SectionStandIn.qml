import QtQuick
import Kivorel.Core

// A section whose view lands with its own issue: its name on a panel.
Rectangle {
    property alias text: label.text
    x: 16
    width: (parent ? parent.width : 600) - 32
    height: 160
    radius: 32
    color: StyleConstants.panel
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: StyleConstants.alpha("white", 0.7)
        font: StyleConstants.textYekanNormalLight
    }
}
