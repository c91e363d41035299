import QtQuick
import Kivorel.Core

// The header of the player settings panels: the back arrow and the title.
Row {
    id: header
    signal back
    spacing: 16

    Item {
        objectName: "settingsBack"
        width: 40
        height: 40
        Image {
            anchors.fill: parent
            sourceSize: Qt.size(80, 80)
            source: "qrc:/assets/image/settings-arrow-left.svg"
            mirror: true
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: header.back()
        }
    }
    Text {
        objectName: "settingsTitle"
        anchors.verticalCenter: parent.verticalCenter
        text: "تنظیمات پخش"
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textYekanTitleBoldLight
    }
}
