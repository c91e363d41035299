import QtQuick
import Kivorel.Core

// A filter button of the preset lists: a small arrow and its label on a panel.
Rectangle {
    id: button
    property string label
    signal clicked
    width: row.implicitWidth + 24
    height: 36
    radius: 16 / 1.5
    color: StyleConstants.panelLight
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Image {
            source: "qrc:/assets/image/arrow_down_list.svg"
            sourceSize: Qt.size(15, 15)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.label
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanDescription
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
