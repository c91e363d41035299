import QtQuick
import Kivorel.Core

// A dark rounded box with an icon and a line of text.
Rectangle {
    id: box
    property string icon
    property string text
    width: Math.min(parent ? parent.width : 600, row.implicitWidth + 32)
    height: row.implicitHeight + 20
    radius: 12
    color: StyleConstants.panel
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            sourceSize: Qt.size(44, 44)
            source: box.icon
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, (box.parent ? box.parent.width : 600) - 80)
            text: box.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font: StyleConstants.textIranSansDescriptionNormal
        }
    }
}
