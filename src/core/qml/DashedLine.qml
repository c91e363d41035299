import QtQuick
import Kivorel.Core

// The vertical dashed line joining a comment to its replies.
Item {
    id: line
    property real dashHeight: 3.0
    property real lineHeight: 35.0
    property color dashColor: Theme.white70
    implicitWidth: 1
    implicitHeight: lineHeight

    readonly property int dashes: Formatting.dashCount(height, dashHeight)

    Repeater {
        model: line.dashes
        Rectangle {
            width: 1
            height: line.dashHeight
            color: line.dashColor
            // Equal gaps: the first dash touches the top, the last the bottom.
            y: line.dashes > 1 ? index * (line.height - line.dashHeight) / (line.dashes - 1) : 0
        }
    }
}
