import QtQuick
import Kivorel.Core

// The title bar of the profile pages: the title and the back arrow.
Rectangle {
    id: bar
    property string title
    width: parent ? parent.width : 0
    height: 56
    color: Theme.background
    Row {
        objectName: "profileTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        EvaIcon {
            objectName: "backArrow"
            name: "arrow-forward-outline"
            size: 24
            anchors.verticalCenter: parent.verticalCenter
            TapHandler {
                onTapped: Pages.pop()
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: bar.title
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textButton
        }
    }
}
