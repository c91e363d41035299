import QtQuick
import Kivorel.Core

// A row of choice pills on a dark rounded strip; the selected one is orange.
Rectangle {
    id: pills
    property var options: []
    property string namePrefix: "pill"
    signal chosen(string value, int index)

    height: 40
    width: row.implicitWidth + 8
    radius: height / 2
    color: StyleConstants.pillsBackground

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: pills.options
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: pills.namePrefix + "_" + modelData.value
                width: label.implicitWidth + 28
                height: pills.height - 8
                radius: height / 2
                color: modelData.selected ? StyleConstants.orange : "transparent"
                property bool selected: modelData.selected
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: modelData.name
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textNote
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: pills.chosen(modelData.value, index)
                }
            }
        }
    }
}
