import QtQuick
import Kivorel.Core

// A row of 35-pixel colour circles; the chosen one has an orange ring.
Rectangle {
    id: swatches
    property var options: []
    property string namePrefix: "swatch"
    property bool strip: false
    signal chosen(string value)
    signal hovered(string name)
    signal pointerLeft

    height: 45
    width: row.implicitWidth + 16
    radius: 8
    color: strip ? StyleConstants.alpha(StyleConstants.orange, 0.3) : "transparent"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: swatches.options
            delegate: Rectangle {
                required property var modelData
                objectName: swatches.namePrefix + "_" + modelData.value
                property bool selected: modelData.selected
                property color fill: modelData.color
                width: 35
                height: 35
                radius: 17.5
                color: modelData.color
                border.width: 2
                border.color: modelData.selected ? StyleConstants.orange : "white"
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onEntered: swatches.hovered(modelData.name)
                    onExited: swatches.pointerLeft()
                    onClicked: swatches.chosen(modelData.value)
                }
            }
        }
    }
}
