import QtQuick
import Kivorel.Core

// A row of labels, the chosen one on the accent colour.
Row {
    id: choices
    property var labels: []
    property int current: 0
    property string prefix
    signal picked(int index)
    spacing: 4
    Repeater {
        model: choices.labels
        delegate: Rectangle {
            required property string modelData
            required property int index
            objectName: choices.prefix + index
            width: label.implicitWidth + 24
            height: 36
            radius: 10
            color: choices.current === index ? StyleConstants.orange : "transparent"
            Text {
                id: label
                anchors.centerIn: parent
                text: modelData
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanDescriptionBold
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: choices.picked(index)
            }
        }
    }
}
