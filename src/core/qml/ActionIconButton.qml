import QtQuick
import Kivorel.Core

// The orange call-to-action button; without a press handler it ignores clicks.
Rectangle {
    id: button
    property string label
    property bool interactive: true
    signal pressed

    implicitWidth: 220
    implicitHeight: content.implicitHeight + 16
    radius: 16
    color: Theme.accent

    Row {
        id: content
        anchors.fill: parent
        anchors.margins: 8
        spacing: 0
        Item {
            width: 8
            height: 1
        }
        StyledText {
            width: content.width - 8 - arrow.width
            anchors.verticalCenter: parent.verticalCenter
            textStyle: "textButton"
            text: button.label
            elide: Text.ElideRight
        }
        Image {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/assets/image/arrow_left.svg"
            sourceSize: Qt.size(24, 24)
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: button.interactive
        cursorShape: Qt.PointingHandCursor
        onClicked: button.pressed()
    }
}
