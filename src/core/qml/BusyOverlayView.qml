import QtQuick
import QtQuick.Controls
import Kivorel.Core

// Spinner box or short message above the current page; never takes input.
Item {
    id: root
    anchors.fill: parent
    visible: BusyOverlay.visible
    enabled: false

    Rectangle {
        anchors.centerIn: parent
        radius: BusyOverlay.radius
        color: "white"
        width: Math.max(BusyOverlay.indicatorSize + 40, label.implicitWidth + 40)
        height: column.implicitHeight + 40

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !BusyOverlay.error
                running: root.visible && !BusyOverlay.error
                width: BusyOverlay.indicatorSize
                height: BusyOverlay.indicatorSize
            }
            Text {
                id: label
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                text: BusyOverlay.message
                textFormat: Text.PlainText
                color: "black"
                font.pixelSize: 15
            }
        }
    }
}
