import QtQuick
import Kivorel.Core

// Fades its content to half opacity in 100 ms while hovered; clicks pass through.
Item {
    id: root
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: 1.0 - 0.5 * root.progress
    }

    property real progress: hover.hovered ? 1 : 0
    Behavior on progress  {
        NumberAnimation {
            duration: 100 * Math.abs(root.progress - (hover.hovered ? 1 : 0)) + 1
        }
    }

    HoverHandler {
        id: hover
    }
}
