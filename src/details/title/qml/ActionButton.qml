import QtQuick
import Kivorel.Core

// A button of the header's action row: the accent box for play, dark boxes otherwise.
Rectangle {
    id: button
    property bool accent: false
    property string icon
    property string label
    signal clicked

    width: row.implicitWidth + 32
    height: 48
    radius: StyleConstants.buttonRadius
    color: accent ? StyleConstants.orange : StyleConstants.panelLight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            sourceSize: Qt.size(44, 44)
            source: button.icon
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textCardHeading
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
